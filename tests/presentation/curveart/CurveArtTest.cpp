// The curve-art background: its definition readers (dash pattern, blend mode, counts), its sizes,
// the covering picture, the glow filters, picture files with their limits, and the worker that
// delivers images to the main thread and ends with the art.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "presentation/curveart/NorvaneCubicResample.h"
#include "presentation/curveart/NorvaneCurveArtRender.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/style/INorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

TEST(CurveArtDefinition, DashPatterns) {
  struct Case {
    const char* Name;
    const char* Text;
    float Thickness;
    QChar Separator;
    std::vector<float> Expected;
  };
  const Case Rows[] = {
      {"two values at thickness 2", "4 2", 2, u'.', {8, 4}},
      {"three values", "4 2 1", 2, u'.', {}},
      {"a dash alone", "-", 2, u'.', {}},
      {"comma locale, point written", "4.5 1", 1, u',', {4.5f, 1}},
      {"comma locale, comma written", "4,5 1", 1, u',', {4.5f, 1}},
      {"point locale, comma written", "4,5 1", 1, u'.', {}},
      {"extra blanks", " 3  1 ", 1, u'.', {3, 1}},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    EXPECT_EQ(ParseDashDef(QLatin1String(Row.Text), Row.Thickness, Row.Separator), Row.Expected);
  }
}

TEST(CurveArtDefinition, BlendModesAndCounts) {
  EXPECT_EQ(BlendModeFromName("screen"), TNorvaneBlendMode::Screen);
  EXPECT_EQ(BlendModeFromName("PLUS"), TNorvaneBlendMode::Plus);
  EXPECT_EQ(BlendModeFromName("glow"), TNorvaneBlendMode::Plus);
  EXPECT_EQ(BlendModeFromName("Luminosity"), TNorvaneBlendMode::Luminosity);
  EXPECT_EQ(ToCompositionMode(TNorvaneBlendMode::Screen), QPainter::CompositionMode_Screen);

  EXPECT_EQ(CurveInterpolationCount(1.0f / 14.0f, 800, 8, 128), 57);
  EXPECT_EQ(CurveInterpolationCount(0.03f, 800, 8, 128), 24);
  EXPECT_EQ(CurveInterpolationCount(1.0f / 14.0f, 10, 8, 128), 8);
  EXPECT_EQ(CurveInterpolationCount(1.0f / 14.0f, 4000, 8, 128), 128);
  // Halves go to the even neighbour.
  EXPECT_EQ(CurveInterpolationCount(0.5f, 21, 1, 128), 10);
}

TEST(CurveArtDefinition, ReadsADefinitionAndKeepsAnEmptyBlendMode) {
  TNorvaneSvgBackgroundArt Art(nullptr, {}, TNorvaneSvgBackgroundArt::Worker::None);
  QJsonObject Def{{"BlendMode", "screen"}, {"LineThickness", 2}, {"DashDef", "4 2"}, {"UseFilter", false},
                  {"StartPath", "M0,0 L100,100"}, {"EndPath", "M0,100 L100,0"}, {"InterpolationCountVHRatio", 0.03}};
  Art.ApplyPresentationSvgArtDef(Def, {});
  auto Settings = Art.Settings();
  EXPECT_EQ(Settings.BlendMode, TNorvaneBlendMode::Screen);
  EXPECT_EQ(Settings.DashIntervals, (std::vector<float>{8, 4}));
  EXPECT_FLOAT_EQ(Settings.DashSum, 12);
  EXPECT_FALSE(Settings.UseFilter);
  EXPECT_EQ(Settings.StartPath.elementCount(), 2);
  Art.ApplyPresentationSvgArtDef(QJsonObject{{"BlendMode", ""}}, {});
  EXPECT_EQ(Art.Settings().BlendMode, TNorvaneBlendMode::Screen);
  Art.UpdateImage(1200, 800, 2);
  EXPECT_EQ(Art.Settings().InterpolationCount, 57);
}

// What the style engine hands the background control's entry; the control passes it on to its art.
class BackgroundEntry final : public INorvanePresentationStyle {
 public:
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override {
    Entry = TypeEntry;
    Defines = GlobalDefines;
  }
  QString GetTypeName() const override { return QStringLiteral("TNorvaneShaderBackground"); }
  QString GetStyleClass() const override { return QStringLiteral("Background"); }
  void SetStyleClass(const QString&) override {}
  void SetTextScale(float) override {}
  QJsonObject Entry;
  QJsonObject Defines;
};

double Luminance(QRgb C) {
  const auto Channel = [](int V) {
    const double F = V / 255.0;
    return F <= 0.03928 ? F / 12.92 : std::pow((F + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * Channel(qRed(C)) + 0.7152 * Channel(qGreen(C)) + 0.0722 * Channel(qBlue(C));
}

double ContrastRatio(QRgb A, QRgb B) {
  const double La = Luminance(A);
  const double Lb = Luminance(B);
  return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// The curve backgrounds in a style on a light ground: its lines stand out from the ground (compared
// pixel by pixel with the same art drawn without lines). The styles on dark grounds keep adding
// their lines' light to the ground.
TEST(CurveArtStyle, LinesStandOutOnALightGround) {
  TNorvanePresentationStyleRegistry Registry;
  Registry.ReadPresentationStyleRegistryFromResource(QStringLiteral("PresentationStylesMain_json"));
  struct Case {
    const char* Style;
    const char* Background;
    TNorvaneBlendMode Blend;
    // The least share of pixels that differ from the bare ground by 1.5 : 1 or more.
    double Share;
  } const Cases[] = {
      {"PlainStyle_json", "Flow", TNorvaneBlendMode::SrcOver, 0.02},
      {"PlainStyle_json", "Nexus", TNorvaneBlendMode::SrcOver, 0.01},
      {"DefaultStyle_json", "Flow", TNorvaneBlendMode::Plus, 0},
      {"RedStyle_json", "Nexus", TNorvaneBlendMode::Plus, 0},
      {"GreenStyle_json", "Flow", TNorvaneBlendMode::Plus, 0},
      {"DarkStyle_json", "Nexus", TNorvaneBlendMode::Plus, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Style) + " " + C.Background);
    TNorvanePresentationStyle Engine;
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(C.Style));
    BackgroundEntry Entry;
    Engine.AddStyleSubscriber(Entry);
    TNorvaneSvgBackgroundArt Art(nullptr, {}, TNorvaneSvgBackgroundArt::Worker::None);
    Art.ApplyPresentationStyle(Entry.Entry, Entry.Defines);
    const auto Def = Registry.GetBackgroundDef(QString::fromLatin1(C.Background));
    ASSERT_TRUE(Def && Def->CurveDef);
    Art.ApplyPresentationSvgArtDef(*Def->CurveDef, {});
    EXPECT_EQ(Art.Settings().BlendMode, C.Blend);
    if (C.Share <= 0) continue;
    TNorvaneCurveArtSettings Bare = Art.Settings();
    Bare.StartPath = QPainterPath();
    Bare.EndPath = QPainterPath();
    const QSize Size(400, 250);
    const QImage Lines = RenderCurveArt(Art.Settings(), Size);
    const QImage Ground = RenderCurveArt(Bare, Size);
    int Standing = 0;
    for (int Y = 0; Y < Size.height(); ++Y)
      for (int X = 0; X < Size.width(); ++X)
        if (ContrastRatio(Lines.pixel(X, Y), Ground.pixel(X, Y)) >= 1.5) ++Standing;
    EXPECT_GE(Standing, C.Share * Size.width() * Size.height());
  }
}

TEST(CurveArtGeometry, SizesAndTheCoveringPicture) {
  EXPECT_EQ(CurveArtImageSize(1200, 800, 2), QSize(2400, 1600));
  EXPECT_EQ(CurveArtSurfaceSize(2400, 1600, 6), QSize(2412, 1612));
  EXPECT_EQ(CurveArtImageSize(100.2, 50, 1), QSize(101, 50));
  const QRectF Cover = CoverRect(QSizeF(1000, 500), QRectF(0, 0, 1600, 1600));
  EXPECT_DOUBLE_EQ(Cover.width() / 1000, 3.2);
  EXPECT_DOUBLE_EQ(Cover.width(), 3200);
  EXPECT_DOUBLE_EQ(Cover.left(), -800);
  EXPECT_DOUBLE_EQ(Cover.right(), 2400);
  EXPECT_DOUBLE_EQ(Cover.top(), 0);
  // Width-bound: a tall picture in a wide rectangle.
  const QRectF Wide = CoverRect(QSizeF(100, 200), QRectF(0, 0, 400, 100));
  EXPECT_DOUBLE_EQ(Wide.width(), 400);
  EXPECT_DOUBLE_EQ(Wide.top(), -350);
}

TEST(CurveArtGeometry, RendersTheWholeTargetAtItsSize) {
  TNorvaneSvgBackgroundArt Art(nullptr, {}, TNorvaneSvgBackgroundArt::Worker::None);
  Art.UpdateImage(60, 40, 2);
  const QImage Image = Art.RenderNow();
  EXPECT_EQ(Image.size(), QSize(120, 80));
  // The gradient covers everything: opaque inside, and the glow's fall-off at the corners still
  // leaves them covered.
  EXPECT_EQ(qAlpha(Image.pixel(60, 40)), 255);
  for (const QPoint P : {QPoint(0, 0), QPoint(119, 79)}) EXPECT_GT(qAlpha(Image.pixel(P)), 128);
}

TEST(CurveArtFilters, BlurSpreadsEvenlyAndFadesAtTheEdges) {
  QImage Image(41, 41, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  Image.setPixel(20, 20, 0xFFFFFFFF);
  BlurImage(Image, 3);
  EXPECT_EQ(Image.pixel(17, 20), Image.pixel(23, 20));
  EXPECT_EQ(Image.pixel(20, 17), Image.pixel(20, 23));
  EXPECT_GT(qAlpha(Image.pixel(20, 20)), qAlpha(Image.pixel(24, 20)));
  EXPECT_EQ(qAlpha(Image.pixel(0, 0)), 0);

  QImage Edge(10, 10, QImage::Format_ARGB32_Premultiplied);
  Edge.fill(Qt::white);
  BlurImage(Edge, 2);
  // Outside counts as transparent, so the border loses alpha and the centre keeps it.
  EXPECT_LT(qAlpha(Edge.pixel(0, 5)), qAlpha(Edge.pixel(5, 5)));

  QImage Grey(2, 1, QImage::Format_ARGB32_Premultiplied);
  Grey.setPixel(0, 0, 0xFF303030);
  Grey.setPixel(1, 0, 0xFFC0C0C0);
  HighContrastGrey(Grey);
  EXPECT_EQ(Grey.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(Grey.pixel(1, 0), 0xFFFFFFFFu);
}

// The passes split their rows and columns over threads; the image must not show where.
TEST(CurveArtFilters, ThreadsDrawTheSameImageAsOne) {
  struct Case {
    const char* Name;
    bool UseFilter;
    float BlurRadius;
    TNorvaneBlendMode Blend;
    std::vector<float> Dash;
  };
  const Case Cases[] = {
      {"glow at half resolution", true, 6, TNorvaneBlendMode::Plus, {}},
      {"narrow glow", true, 2, TNorvaneBlendMode::Plus, {}},
      {"no glow", false, 6, TNorvaneBlendMode::Plus, {}},
      {"dashed screen lines", true, 5, TNorvaneBlendMode::Screen, {8, 4}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TNorvaneCurveArtSettings Settings;
    Settings.StartPath = SvgPathToPainterPath(QStringLiteral("M0,82 c15,10 -12,-92 40,-25 s-19,20 29,26 s18,-10 31,-58"));
    Settings.EndPath = SvgPathToPainterPath(QStringLiteral("M0,36 c20,10 30,-20 40,-30 s20,20 30,47 s10,-10 30,-1"));
    Settings.InterpolationCount = 20;
    Settings.UseFilter = C.UseFilter;
    Settings.BlurRadius = C.BlurRadius;
    Settings.BlendMode = C.Blend;
    Settings.DashIntervals = C.Dash;
    const QSize Size(301, 203);
    const QImage One = RenderCurveArt(Settings, Size, 1);
    for (const int Parts : {2, 3, 7}) {
      const QImage Many = RenderCurveArt(Settings, Size, Parts);
      ASSERT_EQ(Many.size(), Size);
      int Worst = 0;
      for (int Y = 0; Y < Size.height(); ++Y) {
        for (int X = 0; X < Size.width(); ++X) {
          const QRgb A = One.pixel(X, Y);
          const QRgb B = Many.pixel(X, Y);
          for (const int Shift : {0, 8, 16, 24}) {
            Worst = std::max(Worst, std::abs(static_cast<int>((A >> Shift) & 0xFF) - static_cast<int>((B >> Shift) & 0xFF)));
          }
        }
      }
      // Bilinear weights of the half-resolution glow may round one step apart at a band's edge.
      EXPECT_LE(Worst, 1) << Parts << " parts";
    }
  }
}

TEST(CurveArtPicture, PicturesAreScaledWithTheCubicFilter) {
  // One white pixel in black, enlarged three times: output pixel 7 lies on the source pixel's centre.
  QImage Dot(5, 5, QImage::Format_ARGB32_Premultiplied);
  Dot.fill(Qt::black);
  Dot.setPixel(2, 2, qRgb(255, 255, 255));
  const QImage Big = ScaleImageCubic(Dot, QSize(15, 15));
  ASSERT_EQ(Big.size(), QSize(15, 15));
  // The filter's weights 8/9 at the centre and 1/18 one pixel away: (8/9)² of white on the dot
  // itself, where nearest-neighbour or bilinear scaling would keep it fully white.
  EXPECT_NEAR(MitchellCubicWeight(0), 8.0 / 9.0, 1e-12);
  EXPECT_NEAR(MitchellCubicWeight(1), 1.0 / 18.0, 1e-12);
  EXPECT_EQ(MitchellCubicWeight(2), 0);
  EXPECT_NEAR(qRed(Big.pixel(7, 7)), 255.0 * 64 / 81, 1.0);
  EXPECT_NEAR(qRed(Big.pixel(4, 7)), 255.0 * 8 / 9 / 18, 1.0);
  // Smooth: brightness falls off step by step from the dot along its row, with grey in between.
  for (int X = 4; X < 7; ++X) {
    SCOPED_TRACE(X);
    EXPECT_LT(qRed(Big.pixel(X, 7)), qRed(Big.pixel(X + 1, 7)));
  }
  EXPECT_GT(qRed(Big.pixel(6, 7)), 20);
  EXPECT_LT(qRed(Big.pixel(6, 7)), 200);

  struct Case {
    const char* Name;
    QSize Picture;
    QSize Target;
  };
  const Case Rows[] = {
      {"enlarged, wide target", {100, 50}, {333, 100}},
      {"enlarged, tall target", {100, 50}, {90, 120}},
      {"shrunk below half", {400, 400}, {40, 30}},
      {"same size", {64, 64}, {64, 64}},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // Fine stripes of one pixel: a smooth scaling turns them into even grey, nearest-neighbour would
    // keep black and white.
    QImage Stripes(Row.Picture, QImage::Format_RGB32);
    for (int Y = 0; Y < Stripes.height(); ++Y) {
      for (int X = 0; X < Stripes.width(); ++X) Stripes.setPixel(X, Y, (X + Y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    const QImage Covered = CubicCoverImage(Stripes, Row.Target);
    EXPECT_EQ(Covered.size(), Row.Target);
    if (Row.Picture != Row.Target && Row.Picture.width() > 2 * Row.Target.width()) {
      const int Middle = qRed(Covered.pixel(Row.Target.width() / 2, Row.Target.height() / 2));
      EXPECT_NEAR(Middle, 128, 24);
    }
  }
  EXPECT_TRUE(CubicCoverImage(QImage(), QSize(10, 10)).isNull());
  EXPECT_TRUE(CubicCoverImage(Dot, QSize()).isNull());
}

TEST(CurveArtPicture, FilesAreCheckedBeforeTheyAreTaken) {
  QTemporaryDir Folder;
  TNorvaneSvgBackgroundArt Art(nullptr, {}, TNorvaneSvgBackgroundArt::Worker::None);
  EXPECT_FALSE(Art.SelectAndUseBGImageFile(Folder.filePath("missing.png")));
  EXPECT_FALSE(Art.IsPictureMode());

  QImage Picture(1000, 500, QImage::Format_RGB32);
  Picture.fill(Qt::green);
  const QString Good = Folder.filePath("good.png");
  ASSERT_TRUE(Picture.save(Good));
  ASSERT_TRUE(Art.SelectAndUseBGImageFile(Good));
  EXPECT_TRUE(Art.IsPictureMode());

  QFile Bad(Folder.filePath("bad.png"));
  ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
  Bad.write("\x89PNG\r\n\x1a\n garbage");
  Bad.close();
  // A file that does not decode, or is missing, changes nothing.
  EXPECT_FALSE(Art.SelectAndUseBGImageFile(Bad.fileName()));
  EXPECT_FALSE(Art.SelectAndUseBGImageFile(Folder.filePath("missing.png")));
  EXPECT_TRUE(Art.IsPictureMode());
  EXPECT_EQ(Art.PictureFile(), Good);

  // A picture claiming sides or pixel bytes beyond the limits is refused before it is decoded.
  auto WriteBmpHeader = [&](const QString& Name, quint32 Width, quint32 Height) {
    QFile Huge(Folder.filePath(Name));
    EXPECT_TRUE(Huge.open(QIODevice::WriteOnly));
    QByteArray Header(54, '\0');
    Header[0] = 'B';
    Header[1] = 'M';
    auto Put32 = [&](int At, quint32 Value) {
      for (int I = 0; I < 4; ++I) Header[At + I] = static_cast<char>((Value >> (8 * I)) & 0xFF);
    };
    Put32(2, 54);
    Put32(10, 54);
    Put32(14, 40);
    Put32(18, Width);
    Put32(22, Height);
    Header[26] = 1;
    Header[28] = 24;
    Huge.write(Header);
    return Huge.fileName();
  };
  for (const auto& [Width, Height] : {std::pair<quint32, quint32>{100000, 100000}, {12000, 12000}, {16000, 100}}) {
    SCOPED_TRACE(Width);
    EXPECT_FALSE(Art.SelectAndUseBGImageFile(WriteBmpHeader(QStringLiteral("huge.bmp"), Width, Height)));
    EXPECT_EQ(Art.PictureFile(), Good);
  }

  // The picture covers the target, cut on its long side.
  Art.UpdateImage(160, 160, 1);
  const QImage Image = Art.RenderNow();
  EXPECT_EQ(QColor(Image.pixel(0, 80)), QColor(Qt::green));

  // A curve definition turns picture mode off again.
  Art.ApplyPresentationSvgArtDef(QJsonObject(), {});
  EXPECT_FALSE(Art.IsPictureMode());
}

TEST(CurveArtWorker, DeliversImagesOnTheMainThreadAndEndsWithTheArt) {
  QObject Receiver;
  QList<QSize> Delivered;
  Qt::HANDLE MainThread = QThread::currentThreadId();
  bool OnMain = true;
  {
    TNorvaneSvgBackgroundArt Art(&Receiver, [&](const QImage& Image) {
      OnMain = OnMain && QThread::currentThreadId() == MainThread;
      Delivered << Image.size();
    });
    Art.UpdateImage(30, 20, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Delivered.isEmpty(); }, 30000));
    EXPECT_EQ(Delivered.last(), QSize(60, 40));
    Art.UpdateImage(400, 300, 1);
  }
  // The art is gone; whatever was still queued arrives harmlessly or not at all.
  QCoreApplication::processEvents();
  EXPECT_TRUE(OnMain);
}

}  // namespace
}  // namespace quillon
