// The framed panel and the text label styled from the built-in documents and from small documents
// of the test's own: fills, colour names, weights, alignment and the text scale.

#include <gtest/gtest.h>

#include <QWidget>

#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// A style document with one class whose text type carries Properties.
QByteArray TextStyle(const char* Properties) {
  // Properties is a run of JSON members without braces, such as "FontWeight": "0". It follows the
  // comma after TypeName, so it must not be empty, and the tail closes every bracket opened here.
  return QByteArray(R"({"Styles": [{"StyleClass": "T", "StyleTypes": [{"TypeName": "TNorvanePresentationStyledBaseText", )") +
         Properties + "}]}]}";
}

TEST(PresentationStyledFrame, TakesFillFromDefinedNamesAndDefaultsForDollarlessText) {
  struct Case {
    const char* StyleClass;
    QRgb Fill;
    double BorderThickness;
  };
  QWidget Window;
  TNorvanePresentationStyle Engine;
  Engine.ReadPresentationStyleFromResource(QStringLiteral("DefaultStyle_json"));
  // The thickness 2.20000004768372 has to stay written out: EXPECT_DOUBLE_EQ allows a difference
  // of 4 units in the last place only, and 2.2 is about 5e-8 away.
  for (const Case& Row : {Case{"ElementSelector", 0xA0000000, 3}, Case{"FramePanel", 0xA001010F, 2.20000004768372},
                          Case{"MilestonePriority", 0x40B8D3B3, 2}}) {
    SCOPED_TRACE(Row.StyleClass);
    TNorvanePresentationStyledFrameRectangle Panel(&Window, &Engine);
    Panel.SetStyleClass(QString::fromLatin1(Row.StyleClass));
    EXPECT_EQ(Panel.FillColor().rgba(), Row.Fill);
    EXPECT_DOUBLE_EQ(Panel.BorderThickness(), Row.BorderThickness);
    // The M picks out MilestonePriority, the one class here with a border colour of its own; the
    // other two share theirs. Its border is the colour of its fill, B8D3B3, at full alpha instead
    // of 0x40.
    EXPECT_EQ(Panel.BorderColor().rgba(), Row.StyleClass[0] == 'M' ? 0xFFB8D3B3 : 0xE26186FD);
  }
}

TEST(PresentationStyledFrame, FollowsAStyleChangeAndOutlivesItsEngine) {
  QWidget Window;
  // Held by pointer so that the engine can be destroyed while the panel lives on.
  auto Engine = std::make_unique<TNorvanePresentationStyle>();
  TNorvanePresentationStyledFrameRectangle Panel(&Window, Engine.get());
  Panel.SetStyleClass(QStringLiteral("FramePanel"));
  // The panel keeps its class and must restyle itself when the engine reads another document, with
  // no further call on the panel.
  Engine->ReadPresentationStyleFromResource(QStringLiteral("RedStyle_json"));
  EXPECT_EQ(Panel.FillColor().rgba(), 0xC0000000u);
  EXPECT_DOUBLE_EQ(Panel.BorderThickness(), 2.5);
  Engine.reset();
  // With the engine gone there is nothing to look the class up in. The call must not reach for the
  // destroyed engine, and the panel keeps the fill it had last.
  Panel.SetStyleClass(QStringLiteral("ElementSelector"));
  EXPECT_EQ(Panel.FillColor().rgba(), 0xC0000000u);
}

// FontWeight counts from 0, the thinnest, and wins over FontBold when it is in range: 6 gives
// DemiBold although FontBold is false. 11 is out of range, so FontBold decides. Numbers and
// booleans may also come as text, as "0" and "True" do.
TEST(PresentationStyledText, ReadsWeightAlignmentAndMargins) {
  struct Case {
    const char* Name;
    const char* Properties;
    int Weight;
    Qt::Alignment Horizontal;
  };
  const Case Rows[] = {
      {"bold", R"("FontBold": "True")", QFont::Bold, Qt::AlignLeft},
      {"weight six beats not bold", R"("FontBold": false, "FontWeight": 6)", QFont::DemiBold, Qt::AlignLeft},
      {"weight eleven ignored", R"("FontBold": true, "FontWeight": 11)", QFont::Bold, Qt::AlignLeft},
      {"weight zero", R"("FontWeight": "0")", QFont::Thin, Qt::AlignLeft},
      {"centre", R"("TextAlign": "Center")", QFont::Normal, Qt::AlignHCenter},
      {"right is trailing", R"("TextAlign": "Right")", QFont::Normal, Qt::AlignTrailing},
      {"left is leading", R"("TextAlign": "Left")", QFont::Normal, Qt::AlignLeading},
      {"other text keeps alignment", R"("TextAlign": "Justify")", QFont::Normal, Qt::AlignLeft},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // A new window, engine and label for each row, so that no weight or alignment is left over
    // from the row before.
    QWidget Window;
    TNorvanePresentationStyle Engine;
    Engine.ParsePresentationStyle(TextStyle(Row.Properties));
    TNorvanePresentationStyledBaseText Label(&Window, &Engine);
    Label.SetStyleClass(QStringLiteral("T"));
    EXPECT_EQ(Label.font().weight(), Row.Weight);
    // The mask drops the vertical bits but keeps AlignAbsolute. In Qt, leading and trailing have
    // the same values as left and right, so a match also shows that AlignAbsolute is not set and
    // the text will mirror in a right-to-left layout.
    EXPECT_EQ(Label.alignment() & Qt::AlignHorizontal_Mask, Row.Horizontal);
  }
}

TEST(PresentationStyledText, TakesTheBuiltInValuesAndTheTextScale) {
  QWidget Window;
  TNorvanePresentationStyle Engine;
  Engine.ReadPresentationStyleFromResource(QStringLiteral("PlainStyle_json"));
  TNorvanePresentationStyledBaseText Body(&Window, &Engine);
  Body.SetStyleClass(QStringLiteral("TextBody"));
  EXPECT_EQ(Body.FontColor().rgba(), 0xFF000000u);
  // QMargins takes left, top, right, bottom.
  EXPECT_EQ(Body.contentsMargins(), QMargins(18, 2, 6, 0));
  Engine.SetTextScale(2);
  // The style's size is 14 points, so scale 2 gives 14 * 2 = 28.
  EXPECT_DOUBLE_EQ(Body.font().pointSizeF(), 28);

  auto* Fixed = TNorvanePresentationStyledBaseText::AddTextLabel(&Window, QRect(0, 0, 80, 20), QStringLiteral("x"),
                                                                 QStringLiteral("MilestoneMinorText"), &Engine, 30,
                                                                 true, Qt::AlignRight);
  // The label was made while the scale stood at 2 and still has its plain 10 points; its own scale
  // stays 1 after the next change as well.
  EXPECT_DOUBLE_EQ(Fixed->font().pointSizeF(), 10);
  EXPECT_EQ(Fixed->font().weight(), QFont::Normal);
  EXPECT_EQ(Fixed->geometry(), QRect(0, 0, 80, 20));
  Engine.SetTextScale(3);
  EXPECT_FLOAT_EQ(Fixed->Scale(), 1);
  // Turning scaling off takes effect at once: at scale 3 the text would be 14 * 3 = 42 points, and
  // it returns to 14 without a new style class.
  Body.SetDoScale(false);
  EXPECT_DOUBLE_EQ(Body.font().pointSizeF(), 14);
}

}  // namespace
}  // namespace quillon
