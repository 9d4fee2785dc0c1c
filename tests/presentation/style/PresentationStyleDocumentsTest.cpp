// The built-in style documents and registry as the style engine reads them: sample values of every
// colour style (so a mistyped value shows), colour notation and GlobalDefines, the text scale, the
// banned pairs and the style a window opens with.

#include <gtest/gtest.h>

#include <QColor>
#include <QJsonArray>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/style/INorvanePresentationStyle.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/NorvaneStoredPresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"

namespace quillon {
namespace {

// A styled control that only records what the engine hands it.
class RecordingSubscriber final : public INorvanePresentationStyle {
 public:
  // Log may be null and is not owned. Subscribers given the same list append to it in turn, so it
  // shows the order in which the engine served them.
  RecordingSubscriber(QString StyleClass, QString TypeName, std::vector<RecordingSubscriber*>* Log = nullptr)
      : StyleClass_(std::move(StyleClass)), TypeName_(std::move(TypeName)), Log_(Log) {}

  // Keeps copies of both objects, so a test can go on reading colours and numbers from them after
  // the engine's call has returned. Each call replaces the entry before it, while Applied keeps
  // counting.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override {
    Entry = TypeEntry;
    Defines = GlobalDefines;
    ++Applied;
    if (Log_) Log_->push_back(this);
  }
  QString GetTypeName() const override { return TypeName_; }
  QString GetStyleClass() const override { return StyleClass_; }
  void SetStyleClass(const QString& StyleClass) override { StyleClass_ = StyleClass; }
  void SetTextScale(float Scale) override { TextScale = Scale; }

  // Reads through the production reader with the entry and defines last handed over. The default
  // is a colour that no expectation here asks for, so a missing key fails the comparison instead
  // of passing by chance.
  std::uint32_t Color(const QString& Key, std::uint32_t Default = 0x12345678) const {
    return ReadStyleColor(Key, Entry, Defines, Default);
  }

  QJsonObject Entry;
  QJsonObject Defines;
  int Applied = 0;
  // Zero lies below the smallest scale the engine gives out (0.54), so it also means that no scale
  // has arrived yet.
  float TextScale = 0;

 private:
  QString StyleClass_;
  QString TypeName_;
  std::vector<RecordingSubscriber*>* Log_;
};

// Type names as the documents spell them. One style class can hold entries for several types:
// FramePanel is read below both as a frame and as a text.
constexpr char kFrame[] = "TNorvanePresentationStyledFrameRectangle";
constexpr char kText[] = "TNorvanePresentationStyledBaseText";
constexpr char kCheckBox[] = "TNorvanePresentationStyledRoundCheckBox";
constexpr char kBackground[] = "TNorvaneShaderBackground";

// One value to look up: the document, the class and type that pick the entry, the key within it
// and what must come out.
struct StyleSample {
  const char* Resource;
  const char* StyleClass;
  const char* TypeName;
  const char* Key;
  // A colour when IsColor, else the number.
  bool IsColor;
  // A double holds every 32-bit integer exactly, so a colour such as 0xFFB88AC6 survives being
  // stored here and cast back.
  double Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StyleSample. Without it a failing row would be printed as raw bytes.
void PrintTo(const StyleSample& Sample, std::ostream* Out) {
  *Out << Sample.Resource << " " << Sample.StyleClass << "/" << Sample.Key;
}

class BuiltInStyleDocument : public ::testing::TestWithParam<StyleSample> {};

// The document is read before the control subscribes, so the entry has to arrive through
// AddStyleSubscriber itself and not through a later notification.
TEST_P(BuiltInStyleDocument, GivesTheTypedValue) {
  const StyleSample& Sample = GetParam();
  TNorvanePresentationStyle Engine;
  Engine.ReadPresentationStyleFromResource(QString::fromLatin1(Sample.Resource));
  RecordingSubscriber Control(QString::fromLatin1(Sample.StyleClass), QString::fromLatin1(Sample.TypeName));
  Engine.AddStyleSubscriber(Control);
  // A class the document does not know is given the document's root, so the type is checked first;
  // otherwise the value below could come from the wrong entry.
  ASSERT_EQ(Control.Entry.value(QStringLiteral("TypeName")).toString(), QString::fromLatin1(Sample.TypeName));
  if (Sample.IsColor) {
    EXPECT_EQ(Control.Color(QString::fromLatin1(Sample.Key)), static_cast<std::uint32_t>(Sample.Expected));
  } else {
    // The default of -1 equals none of the expected numbers, so a missing key cannot pass.
    EXPECT_DOUBLE_EQ(ReadStyleNumber(QString::fromLatin1(Sample.Key), Control.Entry, -1), Sample.Expected);
  }
}

// The thickness 2.20000004768372 is 2.2 after rounding to single precision. EXPECT_DOUBLE_EQ
// allows four units in the last place, so a plain 2.2 in the document would fail. The expected
// ShadowColor of 0x00000000 still proves that the key is there, because the reader's default is
// not zero.
INSTANTIATE_TEST_SUITE_P(
    Samples, BuiltInStyleDocument,
    ::testing::Values(
        StyleSample{"DefaultStyle_json", "FramePanel", kFrame, "FillColor", true, 0xA001010F},
        StyleSample{"DefaultStyle_json", "FramePanel", kFrame, "BorderThickness", false, 2.20000004768372},
        StyleSample{"DefaultStyle_json", "ElementSelector", kCheckBox, "UncheckedPathFillColor", true, 0xB71A25B0},
        StyleSample{"DefaultStyle_json", "ProjectListItem", kFrame, "PrjIconBaseFillColor", true, 0x400C0BFE},
        StyleSample{"DefaultStyle_json", "Background", kBackground, "ShaderMainColor", true, 0xFF1A43D0},
        StyleSample{"DefaultStyle_json", "MilestoneDeadline", "TNorvanePresentationStyledPathIcon", "FillColor", true,
                    0xCDA61B3D},
        StyleSample{"RedStyle_json", "PrioListItem", kFrame, "Radius", false, 14},
        StyleSample{"RedStyle_json", "FramePanel", kFrame, "BorderColor", true, 0xF0FF6033},
        StyleSample{"RedStyle_json", "Background", kBackground, "BGColorBottom", true, 0xFF140101},
        StyleSample{"RedStyle_json", "Background", kBackground, "ContrastFactor", false, 0.1},
        StyleSample{"GreenStyle_json", "ProjectListItem", kFrame, "PrjIconBaseStrokeColor", true, 0x8097E868},
        StyleSample{"GreenStyle_json", "FramePanel", kFrame, "FillColor", true, 0xA0000000},
        StyleSample{"GreenStyle_json", "Background", kBackground, "ShaderMainColor", true, 0xFF3E573A},
        StyleSample{"DarkStyle_json", "FramePanel", kFrame, "BorderColor1", true, 0x6D1A2424},
        StyleSample{"DarkStyle_json", "Background", kBackground, "LineColor", true, 0x9A333436},
        StyleSample{"DarkStyle_json", "FramePanel", kFrame, "BorderThickness", false, 2.5},
        StyleSample{"PlainStyle_json", "ElementSelector", kCheckBox, "CheckedPathFillColor", true, 0xFFB88AC6},
        StyleSample{"PlainStyle_json", "ProjectListItem", kFrame, "BorderColor", true, 0xFFBABABA},
        StyleSample{"PlainStyle_json", "MilestonePriority", kFrame, "ShadowColor", true, 0x00000000},
        StyleSample{"PlainStyle_json", "PrjReportOverview", "TPresentationMode_PrjReportOverviewHeaderElement",
                    "LineStrokeThickness", false, 3},
        StyleSample{"PlainStyle_json", "FramePanel", kText, "FontColor", true, 0xFF000000}));

TEST(BuiltInStyleDocuments, ReadTheirBooleansAndGreenOnlyNames) {
  struct Case {
    const char* Resource;
    bool UseFilter;
    bool HasScheduleColor;
  };
  // ScheduleColor is expected among the defines of the Green and Dark rows and must be absent from
  // those of the other two.
  for (const Case& Row : {Case{"DefaultStyle_json", true, false}, Case{"GreenStyle_json", true, true},
                          Case{"DarkStyle_json", true, true}, Case{"PlainStyle_json", false, false}}) {
    SCOPED_TRACE(Row.Resource);
    TNorvanePresentationStyle Engine;
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(Row.Resource));
    RecordingSubscriber Background(QStringLiteral("Background"), QString::fromLatin1(kBackground));
    Engine.AddStyleSubscriber(Background);
    // The default is the opposite of the expected value, so a missing UseFilter fails whichever
    // way the row goes.
    EXPECT_EQ(ReadStyleBool(QStringLiteral("UseFilter"), Background.Entry, !Row.UseFilter), Row.UseFilter);
    EXPECT_EQ(Background.Defines.contains(QStringLiteral("ScheduleColor")), Row.HasScheduleColor);
    EXPECT_EQ(Background.Color(QStringLiteral("QZK_Grey")), 0xFFBABABAu);
  }
}

// Contrast of two opaque colours as screens are judged by: (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, the lighter one above.
double ContrastRatio(QColor A, QColor B) {
  const auto Luminance = [](QColor C) {
    // Undoes the sRGB transfer curve: a short linear piece near black, a power of 2.4 above it.
    // Luminance weights must be applied to linear light, not to the stored channel values.
    const auto Channel = [](double V) { return V <= 0.03928 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4); };
    return 0.2126 * Channel(C.redF()) + 0.7152 * Channel(C.greenF()) + 0.0722 * Channel(C.blueF());
  };
  const double La = Luminance(A);
  const double Lb = Luminance(B);
  // Taking the larger luminance first makes the order of the arguments irrelevant, and 0.05 keeps
  // black from dividing by zero. White has luminance 1 and black 0, so together they give 1.05 /
  // 0.05 = 21, and equal colours give 1.
  return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// Colour Over drawn over the opaque Under.
QColor Over(std::uint32_t Top, QColor Under) {
  // The alpha comes from the top byte: 0xA001010F has 160 / 255, about 0.63, so some 37 % of Under
  // remains visible. The result is opaque and can serve as the ground of the next layer.
  const QColor C = QColor::fromRgba(Top);
  const double A = C.alphaF();
  return QColor::fromRgbF(static_cast<float>(C.redF() * A + Under.redF() * (1 - A)),
                          static_cast<float>(C.greenF() * A + Under.greenF() * (1 - A)),
                          static_cast<float>(C.blueF() * A + Under.blueF() * (1 - A)));
}

// The project pictogram beside each report of the overview reads clearly on the panel it lies on,
// wherever the panel lies over the background's gradient (at least 3 : 1, as a screen's symbols
// need). Plain Bright is left out: its pale pictogram on white is as the style draws it.
TEST(BuiltInStyleDocuments, TheOverviewsProjectPictogramStandsOutFromItsPanel) {
  for (const char* Resource : {"DefaultStyle_json", "RedStyle_json", "GreenStyle_json", "DarkStyle_json"}) {
    SCOPED_TRACE(Resource);
    TNorvanePresentationStyle Engine;
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(Resource));
    RecordingSubscriber Header(QStringLiteral("PrjReportOverview"),
                               QStringLiteral("TPresentationMode_PrjReportOverviewHeaderElement"));
    RecordingSubscriber Panel(QStringLiteral("FramePanel"), QString::fromLatin1(kFrame));
    RecordingSubscriber Background(QStringLiteral("Background"), QString::fromLatin1(kBackground));
    // Three controls are needed because the picture is built from three entries: the stroke from
    // the header, the fill from the panel and the ground from the background.
    for (RecordingSubscriber* Control : {&Header, &Panel, &Background}) Engine.AddStyleSubscriber(*Control);
    for (const char* Ground : {"BGColorTop", "BGColorMid", "BGColorBottom"}) {
      SCOPED_TRACE(Ground);
      // Layers are blended from the bottom up: first the translucent panel over one stop of the
      // gradient, taken as opaque, then the stroke over that result. Comparing the raw colours
      // would ignore what shows through.
      const QColor Under = Over(Panel.Color(QStringLiteral("FillColor")),
                                QColor::fromRgb(Background.Color(QString::fromLatin1(Ground)) | 0xFF000000u));
      const QColor Stroke = Over(Header.Color(QStringLiteral("PrjIconBaseStrokeColor")), Under);
      EXPECT_GE(ContrastRatio(Stroke, Under), 3.0);
    }
  }
}

TEST(PresentationStyleColors, DollarlessTextFallsBackAndDefinedNamesResolve) {
  TNorvanePresentationStyle Engine;
  Engine.ReadPresentationStyleFromResource(QStringLiteral("DefaultStyle_json"));
  RecordingSubscriber Selector(QStringLiteral("ElementSelector"), QString::fromLatin1(kFrame));
  RecordingSubscriber Panel(QStringLiteral("FramePanel"), QString::fromLatin1(kFrame));
  Engine.AddStyleSubscriber(Selector);
  Engine.AddStyleSubscriber(Panel);
  // "D0000000" has no dollar sign and names nothing: the caller's default.
  EXPECT_EQ(Selector.Color(QStringLiteral("FillColor"), 0xA0000000), 0xA0000000u);
  // The same default goes in as above, but this entry's FillColor can be read, so the document's
  // value has to win.
  EXPECT_EQ(Panel.Color(QStringLiteral("FillColor"), 0xA0000000), 0xA001010Fu);
}

TEST(PresentationStyleColors, NumberNotation) {
  struct Case {
    const char* Text;
    std::optional<std::uint32_t> Expected;
  };
  // A dollar sign, 0x or X introduces hexadecimal digits, and without one the text is read as
  // decimal, so X10 is 16 while D0000000 is refused. 4294967295 is the largest 32-bit value and
  // one more is refused instead of wrapping. Leading blanks pass, trailing ones do not; -0 is
  // zero, but -1 has no unsigned value.
  for (const Case& Row : {Case{"$E26186FD", 0xE26186FD}, Case{"4294967295", 0xFFFFFFFF}, Case{"4294967296", {}},
                          Case{"  0xff", 255}, Case{"X10", 16}, Case{"+7", 7}, Case{"-0", 0}, Case{"-1", {}},
                          Case{"D0000000", {}}, Case{"$", {}}, Case{"12 ", {}}, Case{"", {}}}) {
    SCOPED_TRACE(Row.Text);
    EXPECT_EQ(ParseStyleColorNumber(QString::fromLatin1(Row.Text)), Row.Expected);
  }
}

TEST(PresentationStyleEngine, AppliesRootToUnknownClassesAndNothingWithoutStyles) {
  TNorvanePresentationStyle Engine;
  std::vector<RecordingSubscriber*> Log;
  RecordingSubscriber First(QStringLiteral("NoSuchClass"), QString::fromLatin1(kText), &Log);
  RecordingSubscriber Second(QStringLiteral("FramePanel"), QString::fromLatin1(kText), &Log);
  Engine.AddStyleSubscriber(First);
  Engine.AddStyleSubscriber(Second);
  // Drops whatever subscribing may have logged, so the list compared below holds just the calls
  // made by reading the document.
  Log.clear();

  Engine.ReadPresentationStyleFromResource(QStringLiteral("GreenStyle_json"));
  // Both controls are served once, in the order in which they subscribed.
  ASSERT_EQ(Log, (std::vector<RecordingSubscriber*>{&First, &Second}));
  // "Styles" is a key of the document's root, which shows that the unknown class was handed the
  // root itself.
  EXPECT_TRUE(First.Entry.contains(QStringLiteral("Styles")));
  EXPECT_EQ(First.Color(QStringLiteral("FontColor")), 0xFFFFFFFFu);

  Log.clear();
  // JSON without styles and text that is no JSON are both taken without an exception. Neither
  // reaches the subscribers, and the Green document read before does not stay in force.
  Engine.ParsePresentationStyle(R"({"GlobalDefines": {}})");
  Engine.ParsePresentationStyle("not json");
  EXPECT_TRUE(Log.empty());
  EXPECT_FALSE(Engine.HasDocument());
  RecordingSubscriber Late(QStringLiteral("FramePanel"), QString::fromLatin1(kText));
  Engine.AddStyleSubscriber(Late);
  // With no document held, subscribing hands over nothing.
  EXPECT_EQ(Late.Applied, 0);
}

TEST(PresentationStyleEngine, ForgetsAControlDestroyedWithoutUnsubscribing) {
  TNorvanePresentationStyle Engine;
  {
    QWidget Window;
    // Declared after its parent, so it is destroyed first and takes itself off the window's list
    // of children. In the other order the window would delete an object that lives on the stack.
    TNorvaneShaderBackground Background(&Window);
    Engine.AddStyleSubscriber(Background);
  }
  // Reading a document and setting the scale both go out to the subscribers, so a pointer left
  // over from the destroyed background would be used here. Getting through both calls is the whole
  // check.
  Engine.ReadPresentationStyleFromResource(QStringLiteral("RedStyle_json"));
  Engine.SetTextScale(2);
  SUCCEED();
}

TEST(PresentationStyleEngine, ClampsAndStepsTheTextScale) {
  TNorvanePresentationStyle Engine;
  RecordingSubscriber Control(QStringLiteral("FramePanel"), QString::fromLatin1(kText));
  Engine.AddStyleSubscriber(Control);
  Engine.SetTextScale(5);
  EXPECT_FLOAT_EQ(Engine.TextScale(), 3.93f);
  // The control receives the clamped scale, not the 5 that was asked for.
  EXPECT_FLOAT_EQ(Control.TextScale, 3.93f);
  Engine.IncDecTextScale(TNorvaneTextScaleAction::IncAStep);
  EXPECT_FLOAT_EQ(Engine.TextScale(), 3.93f);
  Engine.SetTextScale(0.1f);
  EXPECT_FLOAT_EQ(Engine.TextScale(), 0.54f);
  Engine.IncDecTextScale(TNorvaneTextScaleAction::ResetScale);
  // Each step up divides by 0.9, starting from 1 after the reset: seven steps give 1 / 0.9^7,
  // about 2.09. The step down then multiplies by 0.9, which leaves 1 / 0.9^6, about 1.88.
  for (int Step = 0; Step < 7; ++Step) Engine.IncDecTextScale(TNorvaneTextScaleAction::IncAStep);
  EXPECT_NEAR(Engine.TextScale(), 2.09, 0.005);
  Engine.IncDecTextScale(TNorvaneTextScaleAction::DecAStep);
  EXPECT_NEAR(Engine.TextScale(), 1.0 / (0.9 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9), 1e-4);
}

TEST(PresentationStyleRegistry, ReadsTheBuiltInRegistry) {
  TNorvanePresentationStyleRegistry Registry;
  Registry.ReadPresentationStyleRegistryFromResource(QString::fromLatin1(kPresentationStyleRegistryResource));
  ASSERT_EQ(Registry.StyleSources().size(), 5u);
  EXPECT_EQ(Registry.StyleSources()[4]->Name, QStringLiteral("Plain Bright"));
  ASSERT_TRUE(Registry.GetStyleSource(QStringLiteral("Dark")));
  EXPECT_EQ(Registry.GetStyleSource(QStringLiteral("Dark"))->IconBackgroundGradient, 0x6D1A2424u);
  EXPECT_EQ(Registry.GetStyleSource(QStringLiteral("Red"))->Resource, QStringLiteral("RedStyle_json"));
  ASSERT_EQ(Registry.Backgrounds().size(), 4u);

  const auto Nexus = Registry.GetBackgroundDef(QStringLiteral("Nexus"));
  ASSERT_TRUE(Nexus && Nexus->CurveDef);
  EXPECT_DOUBLE_EQ(ReadStyleNumber(QStringLiteral("LineThickness"), *Nexus->CurveDef, 0), 0.7);
  EXPECT_DOUBLE_EQ(ReadStyleNumber(QStringLiteral("InterpolationCountMax"), *Nexus->CurveDef, 0), 128);
  // The text that finds this definition is not its Name, which is empty, so Name cannot serve as
  // the key for looking it up again.
  const auto Picture = Registry.GetBackgroundDef(QStringLiteral("Image File"));
  ASSERT_TRUE(Picture);
  EXPECT_EQ(Picture->Type, QStringLiteral("File"));
  EXPECT_TRUE(Picture->Name.isEmpty());
  EXPECT_FALSE(Registry.GetBackgroundDef(QStringLiteral("Nowhere")));
  EXPECT_EQ(Registry.GetBackgroundDef(QStringLiteral("Aurora Night"))->Resource, QStringLiteral("aurora_sksl"));

  // A ban belongs to a pair, style first and background second. The names are compared with case,
  // so "plain bright" is not banned.
  EXPECT_TRUE(Registry.IsBlacklisted(QStringLiteral("Plain Bright"), QStringLiteral("Aurora Night")));
  EXPECT_TRUE(Registry.IsBlacklisted(QStringLiteral("Plain Bright"), QStringLiteral("Weave of the Norns")));
  EXPECT_FALSE(Registry.IsBlacklisted(QStringLiteral("plain bright"), QStringLiteral("Aurora Night")));
  EXPECT_FALSE(Registry.IsBlacklisted(QStringLiteral("Blue"), QStringLiteral("Aurora Night")));
}

TEST(PresentationStyleRegistry, SkipsNamelessElementsAndStopsAtNonObjects) {
  TNorvanePresentationStyleRegistry Registry;
  // Elements are taken in order: A is kept, the nameless one is passed over, and the number 3
  // throws before B is reached. What was read up to then stays in the registry.
  EXPECT_THROW(Registry.ParsePresentationStyleRegistry(R"({"Styles": [{"Name": "A"}, {"Resource": "x"}, 3, {"Name": "B"}]})"),
               TNorvanePresentationRegistryError);
  ASSERT_EQ(Registry.StyleSources().size(), 1u);
  EXPECT_EQ(Registry.StyleSources()[0]->Name, QStringLiteral("A"));
  // Broken JSON does not throw, unlike the non-object above, but it does empty the registry.
  Registry.ParsePresentationStyleRegistry("{");
  EXPECT_TRUE(Registry.StyleSources().empty());
  EXPECT_THROW(Registry.ReadPresentationStyleRegistryFromResource(QStringLiteral("../etc_passwd")),
               TNorvanePresentationResourceNotFound);
}

TEST(StoredPresentationStyle, OpensWithTheStoredChoiceOrTheDefault) {
  TNorvanePresentationStyleRegistry Registry;
  Registry.ReadPresentationStyleRegistryFromResource(QString::fromLatin1(kPresentationStyleRegistryResource));
  struct Case {
    const char* Stored;
    const char* Loaded;
    std::uint32_t ShaderMainColor;
  };
  // "red" does not match "Red", because case counts. The window then opens with ShaderMainColor
  // 0xFF1A43D0, the value that DefaultStyle_json has among the samples above.
  for (const Case& Row : {Case{"Red", "Red", 0xFFDD4128}, Case{"Plain Bright", "Plain Bright", 0xFF608759},
                          Case{"", "", 0xFF1A43D0}, Case{"red", "", 0xFF1A43D0}}) {
    SCOPED_TRACE(Row.Stored);
    TNorvanePresentationStyle Engine;
    RecordingSubscriber Background(QStringLiteral("Background"), QString::fromLatin1(kBackground));
    // Subscribes before loading, so the colour checked below can only have come through the
    // engine's notification.
    Engine.AddStyleSubscriber(Background);
    EXPECT_EQ(LoadStoredPresentationStyle(Engine, Registry, QString::fromUtf8(Row.Stored)), QString::fromUtf8(Row.Loaded));
    EXPECT_EQ(Background.Color(QStringLiteral("ShaderMainColor")), Row.ShaderMainColor);
  }
}

}  // namespace
}  // namespace quillon
