// The background shader's text rewritten by the colour style, its C++ evaluation, and the frame
// budget that falls back to the still image, timed by an injected clock.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "presentation/background/NorvaneAuroraShader.h"
#include "presentation/background/NorvaneShaderText.h"
#include "presentation/background/NorvaneWeaveShader.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/curveart/NorvaneCurveArtRender.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

constexpr char kMarkedLine[] = "const vec4 lineColor = vec4(0.1, 0.2, 0.8, 1.0); //#ShaderMainColor#";

TEST(ShaderText, RewritesMarkedColourLines) {
  struct Case {
    const char* Name;
    QString Text;
    QString MarkerName;
    std::optional<QString> Expected;
  };
  const QString Marked = QString::fromLatin1(kMarkedLine);
  const Case Rows[] = {
      {"blue", Marked, QStringLiteral("ShaderMainColor"),
       QStringLiteral("const vec4 lineColor = vec4(0.1015625, 0.26171875, 0.8125, 0.99609375); //#ShaderMainColor#")},
      {"marker letter case ignored", Marked, QStringLiteral("shadermaincolor"),
       QStringLiteral("const vec4 lineColor = vec4(0.1015625, 0.26171875, 0.8125, 0.99609375); //#ShaderMainColor#")},
      {"other name", Marked, QStringLiteral("Other"), std::nullopt},
      {"no equals", QStringLiteral("const vec4 lineColor vec4(0.1, 0.2, 0.8, 1.0); //#ShaderMainColor#"),
       QStringLiteral("ShaderMainColor"), std::nullopt},
      {"bracket before equals", QStringLiteral("const vec4 c(1) = vec4(0.1, 0.2, 0.8, 1.0); //#ShaderMainColor#"),
       QStringLiteral("ShaderMainColor"), std::nullopt},
      {"number constant", QStringLiteral("const float meteorInterval = 300.0; //#meteorInterval#"),
       QStringLiteral("meteorInterval"), std::nullopt},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    EXPECT_EQ(RewriteShaderColorLine(Row.Text, Row.MarkerName, 0xFF1A43D0), Row.Expected);
  }
  EXPECT_EQ(ShaderColorComponents(0x00FF0000), QStringLiteral("0.99609375, 0, 0, 0"));
}

TEST(ShaderText, FindsMarkersAndSetsTheStarCount) {
  const QString Text = QStringLiteral("const int starCount = 100;\nx //#A# //#bC# //#1#\nconst int starCount = 100;");
  EXPECT_EQ(ShaderMarkerNames(Text), (QStringList{QStringLiteral("A"), QStringLiteral("bC")}));
  EXPECT_EQ(WithStarCount(Text, 197),
            QStringLiteral("const int starCount = 197;\nx //#A# //#bC# //#1#\nconst int starCount = 197;"));
  EXPECT_EQ(WithStarCount(QStringLiteral("const int starCount = 10;"), 197), QStringLiteral("const int starCount = 10;"));
}

TEST(ShaderBackground, TakesEachStylesMainColour) {
  struct Case {
    const char* Resource;
    const char* Components;
  };
  for (const Case& Row : {Case{"DefaultStyle_json", "0.1015625, 0.26171875, 0.8125, 0.99609375"},
                          Case{"RedStyle_json", "0.86328125, 0.25390625, 0.15625, 0.99609375"}}) {
    SCOPED_TRACE(Row.Resource);
    TNorvanePresentationStyle Engine;
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(Row.Resource));
    QWidget Window;
    TNorvaneShaderBackground Background(&Window);
    Background.SetStyleClass(QStringLiteral("Background"));
    Engine.AddStyleSubscriber(Background);
    EXPECT_TRUE(Background.PreparedShaderText().contains(
        QStringLiteral("vec4(%1); //#ShaderMainColor#").arg(QString::fromLatin1(Row.Components))));
    EXPECT_FALSE(Background.IsAnimationRunning());
  }
}

TEST(ShaderBackground, LeavesTheTextAloneWithoutAColourEntry) {
  TNorvanePresentationStyle Engine;
  Engine.ParsePresentationStyle(
      R"({"Styles": [{"StyleClass": "Background", "StyleTypes": [{"TypeName": "TNorvaneShaderBackground", "LineColor": "$FF000000"}]}]})");
  QWidget Window;
  TNorvaneShaderBackground Background(&Window);
  const QString Before = Background.ShaderText();
  Background.SetStyleClass(QStringLiteral("Background"));
  Engine.AddStyleSubscriber(Background);
  EXPECT_EQ(Background.ShaderText(), Before);
  EXPECT_TRUE(Background.PreparedShaderText().isEmpty());

  // A new text is recoloured by the last style application when it runs.
  Engine.ParsePresentationStyle(
      R"({"GlobalDefines": {"Main": "$FF000000"}, "Styles": [{"StyleClass": "Background", "StyleTypes": [{"TypeName": "TNorvaneShaderBackground", "ShaderMainColor": "Main"}]}]})");
  Background.SetShaderDefSkSL(QString::fromLatin1(kMarkedLine), false);
  EXPECT_EQ(Background.PreparedShaderText(),
            QStringLiteral("const vec4 lineColor = vec4(0, 0, 0, 0.99609375); //#ShaderMainColor#"));
  Engine.RemoveStyleSubscriber(Background);
}

// A clock that moves on by Step milliseconds whenever it is read.
struct SteppingClock {
  qint64 Time = 1000;
  qint64 Step = 0;
  qint64 operator()() {
    const qint64 Now = Time;
    Time += Step;
    return Now;
  }
};

// A 320 × 200 window filled by a background on the stepping clock, with a bare panel over it.
struct SkyWindow {
  explicit SkyWindow(QRect PanelGeometry) {
    Window.resize(320, 200);
    Background = new TNorvaneShaderBackground(&Window, [Clock = Clock] { return (*Clock)(); });
    auto* Fill = new QVBoxLayout(&Window);
    Fill->setContentsMargins(0, 0, 0, 0);
    Fill->addWidget(Background);
    Panel = new QWidget(Background);
    Panel->setGeometry(PanelGeometry);
    Window.show();
  }
  std::shared_ptr<SteppingClock> Clock = std::make_shared<SteppingClock>();
  QWidget Window;
  TNorvaneShaderBackground* Background = nullptr;
  QWidget* Panel = nullptr;
};

TEST(ShaderBackground, FallsBackToTheStillImageAfterASlowFrame) {
  struct Case {
    const char* Name;
    qint64 FrameMs;
    TNorvaneBackgroundFrame Second;
    bool RunningAfterFirst;
  };
  for (const Case& Row : {Case{"fast frames keep the shader", 20, TNorvaneBackgroundFrame::Shader, true},
                          Case{"a 150 ms frame stops it", 150, TNorvaneBackgroundFrame::StillImage, false}}) {
    SCOPED_TRACE(Row.Name);
    auto Clock = std::make_shared<SteppingClock>();
    QWidget Window;
    TNorvaneShaderBackground Background(&Window, [Clock] { return (*Clock)(); });
    QImage Still(4, 4, QImage::Format_RGB32);
    Still.fill(Qt::red);
    Background.SetStillImage(Still);
    Background.RunBGShader(true);

    QImage Canvas(80, 40, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    Clock->Step = Row.FrameMs;
    EXPECT_EQ(Background.PaintFrame(Painter, Canvas.rect(), 1.0f), TNorvaneBackgroundFrame::Shader);
    EXPECT_EQ(Background.LastFrameMs(), Row.FrameMs);
    EXPECT_EQ(Background.IsAnimationRunning(), Row.RunningAfterFirst);
    Clock->Step = 0;
    EXPECT_EQ(Background.PaintFrame(Painter, Canvas.rect(), 1.0f), Row.Second);
    Painter.end();
    EXPECT_EQ(Canvas.pixel(40, 20) == QColor(Qt::red).rgb(), Row.Second == TNorvaneBackgroundFrame::StillImage);

    Background.RestartAnimation();
    QPainter Again(&Canvas);
    EXPECT_EQ(Background.PaintFrame(Again, Canvas.rect(), 1.0f), TNorvaneBackgroundFrame::Shader);
    Background.SetBlocked(true);
    EXPECT_EQ(Background.PaintFrame(Again, Canvas.rect(), 1.0f), TNorvaneBackgroundFrame::Blocked);
  }
}

// A frame counts as slow by what drawing it cost, not by how long the program waited meanwhile:
// a frame held up by other programs keeps the animation running.
TEST(ShaderBackground, TimesAFrameByItsOwnCost) {
  struct Case {
    const char* Name;
    qint64 WaitedMs;
    qint64 CostMs;
    bool RunningAfter;
  };
  for (const Case& Row : {Case{"held up, cheap", 400, 8, true}, Case{"costly", 150, 150, false},
                          Case{"cheap", 8, 8, true}}) {
    SCOPED_TRACE(Row.Name);
    auto Now = std::make_shared<SteppingClock>();
    auto Cost = std::make_shared<SteppingClock>();
    QWidget Window;
    TNorvaneShaderBackground Background(&Window, [Now] { return (*Now)(); }, [Cost] { return (*Cost)(); });
    Background.RunBGShader(true);
    QImage Canvas(80, 40, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    Now->Step = Row.WaitedMs;
    Cost->Step = Row.CostMs;
    EXPECT_EQ(Background.PaintFrame(Painter, Canvas.rect(), 1.0f), TNorvaneBackgroundFrame::Shader);
    EXPECT_EQ(Background.LastFrameMs(), Row.CostMs);
    EXPECT_EQ(Background.IsAnimationRunning(), Row.RunningAfter);
    Background.StopAnimation();
  }
}

TEST(WeaveShader, FadesToTheTopAndBottomAndFollowsTheColour) {
  const QImage Blue = RenderWeaveShader(QSize(200, 100), 3.0f, {0.1015625f, 0.26171875f, 0.8125f, 0.99609375f});
  const QImage Red = RenderWeaveShader(QSize(200, 100), 3.0f, {0.86328125f, 0.25390625f, 0.15625f, 0.99609375f});
  ASSERT_EQ(Blue.size(), QSize(200, 100));
  // The top and bottom rows lie under the fade and far from every line.
  EXPECT_LT(qGray(Blue.pixel(100, 0)), 16);
  EXPECT_LT(qGray(Blue.pixel(100, 99)), 16);
  long BlueSum = 0;
  long RedSum = 0;
  for (int Y = 0; Y < 100; ++Y) {
    for (int X = 0; X < 200; ++X) {
      BlueSum += qBlue(Blue.pixel(X, Y)) - qRed(Blue.pixel(X, Y));
      RedSum += qRed(Red.pixel(X, Y)) - qBlue(Red.pixel(X, Y));
    }
  }
  EXPECT_GT(BlueSum, 0);
  EXPECT_GT(RedSum, 0);
  EXPECT_TRUE(RenderWeaveShader(QSize(0, 10), 0, {}).isNull());
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(ShaderBackground, LoadsBothBuiltInShaders) {
  struct Case {
    const char* Resource;
    bool HasStars;
  };
  for (const Case& Row : {Case{"", false}, Case{"aurora_sksl", true}}) {
    SCOPED_TRACE(Row.Resource);
    TNorvanePresentationStyle Engine;
    Engine.ReadPresentationStyleFromResource(QStringLiteral("DefaultStyle_json"));
    QWidget Window;
    TNorvaneShaderBackground Background(&Window);
    Background.SetStyleClass(QStringLiteral("Background"));
    Engine.AddStyleSubscriber(Background);
    ASSERT_TRUE(Background.LoadShaderResource(QString::fromLatin1(Row.Resource), false));
    const QString& Prepared = Background.PreparedShaderText();
    EXPECT_EQ(Prepared.contains(QStringLiteral("const int starCount = 197;")), Row.HasStars);
    EXPECT_FALSE(Prepared.contains(QString::fromLatin1(kShaderStarCountLine)));
    // Only the weave carries the colour marker; the aurora's sky colour stays its own.
    EXPECT_EQ(Prepared.contains(QStringLiteral("vec4(0.1015625, 0.26171875, 0.8125, 0.99609375)")), !Row.HasStars);

    QImage Canvas(64, 40, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    EXPECT_EQ(Background.PaintFrame(Painter, Canvas.rect(), 2.0f), TNorvaneBackgroundFrame::Shader);
    Engine.RemoveStyleSubscriber(Background);
  }
  QWidget Window;
  TNorvaneShaderBackground Background(&Window);
  EXPECT_THROW(Background.LoadShaderResource(QStringLiteral("missing_sksl"), false), TNorvanePresentationResourceNotFound);
  EXPECT_THROW(TNorvaneShaderBackground{nullptr}, std::invalid_argument);
  EXPECT_THROW(TNorvaneShaderBackground{&Background}, std::invalid_argument);
  // A text of no known function cannot be evaluated here: the still image shows.
  Background.SetShaderDefSkSL(QStringLiteral("void main() {}"), true);
  QImage Canvas(8, 8, QImage::Format_RGB32);
  QPainter Painter(&Canvas);
  EXPECT_EQ(Background.PaintFrame(Painter, Canvas.rect(), 0.0f), TNorvaneBackgroundFrame::StillImage);
}

// Both shaders' frames at a still time against the frames the earlier per-pixel evaluation drew
// (frames/*.png, 200 × 125, the reduced size of a 1600 × 1000 window, in the Blue style's colour):
// working out less per frame keeps the look.
TEST(ShaderFrames, KeepTheLookOfTheReferenceFrames) {
  struct Case {
    const char* File;
    bool Aurora;
    float Seconds;
  };
  const std::array<float, 4> Blue{0.1015625f, 0.26171875f, 0.8125f, 0.99609375f};
  const QDir Frames = QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(QStringLiteral("frames"));
  // 37.5 s: the weave's lines well apart from where they started; 301.3 s: the aurora with its
  // meteor in the sky and a star twinkling.
  for (const Case& Row : {Case{"weave.png", false, 37.5f}, Case{"aurora.png", true, 301.3f}}) {
    SCOPED_TRACE(Row.File);
    const QImage Reference = QImage(Frames.filePath(QString::fromLatin1(Row.File))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Reference.size(), QSize(200, 125));
    const QImage Frame = Row.Aurora ? RenderAuroraShader(Reference.size(), Row.Seconds, Blue)
                                    : RenderWeaveShader(Reference.size(), Row.Seconds, Blue);
    int Largest = 0;
    qint64 Sum = 0;
    for (int Y = 0; Y < Frame.height(); ++Y) {
      for (int X = 0; X < Frame.width(); ++X) {
        const QRgb A = Frame.pixel(X, Y);
        const QRgb B = Reference.pixel(X, Y);
        for (const int Difference : {std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)),
                                     std::abs(qBlue(A) - qBlue(B))}) {
          Largest = std::max(Largest, Difference);
          Sum += Difference;
        }
      }
    }
    EXPECT_LE(Largest, 2);
    EXPECT_LT(static_cast<double>(Sum) / (3.0 * Frame.width() * Frame.height()), 0.1);
  }
}

TEST(AuroraShader, DarkensTheHorizonAndLightsStars) {
  const std::array<float, 4> Color{0.5f, 0.6f, 0.9f, 1.0f};
  const QImage Sky = RenderAuroraShader(QSize(400, 240), 1.0f, Color);
  ASSERT_EQ(Sky.size(), QSize(400, 240));
  // Below both ridges: the line colour at 10 %.
  EXPECT_EQ(Sky.pixel(200, 239), qRgb(13, 15, 23));
  // The top rows lie above the aurora and the meteor: dark sky with stars in it.
  int Brightest = 0;
  int Darkest = 255;
  for (int Y = 0; Y < 40; ++Y) {
    for (int X = 0; X < 400; ++X) {
      Brightest = std::max(Brightest, qGray(Sky.pixel(X, Y)));
      Darkest = std::min(Darkest, qGray(Sky.pixel(X, Y)));
    }
  }
  EXPECT_LT(Darkest, 20);
  EXPECT_GT(Brightest, 60);
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// What the window shows on its screen (the offscreen platform's backing store), not a fresh render.
QImage OnScreen(QWidget& Window) { return Window.screen()->grabWindow(Window.winId()).toImage(); }

// When the background changes from the shader to the still image while only a panel over it is
// repainted, the rest of the window follows: the screen shows one background, never the old frame
// around a patch of the new one.
TEST(ShaderBackground, ChangingToTheStillImageOnAPartialRepaintRepaintsTheWholeWindow) {
  struct Case {
    const char* Name;
    std::function<void(TNorvaneShaderBackground&, SteppingClock&)> StopShader;
  };
  const Case Rows[] = {
      {"a slow frame stops the shader",
       [](TNorvaneShaderBackground& Background, SteppingClock& Clock) {
         Clock.Step = 150;
         Background.repaint();
         Clock.Step = 0;
         ASSERT_FALSE(Background.IsAnimationRunning());
       }},
      {"a shader text of no known function is set",
       [](TNorvaneShaderBackground& Background, SteppingClock&) {
         Background.SetShaderDefSkSL(QStringLiteral("void main() {}"), false);
       }},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    SkyWindow Sky(QRect(20, 20, 60, 60));
    const auto& Clock = Sky.Clock;
    QWidget& Window = Sky.Window;
    TNorvaneShaderBackground* Background = Sky.Background;
    QWidget* Panel = Sky.Panel;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    // The curve art's images arrive from its worker, the one for the window's size last; a plain
    // red one stands in for it after.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return Background->StillImage().size() ==
             CurveArtImageSize(Background->width(), Background->height(), Background->devicePixelRatioF());
    }));
    QImage Red(8, 8, QImage::Format_RGB32);
    Red.fill(Qt::red);
    Background->SetStillImage(Red);
    Clock->Step = 20;
    Background->RunBGShader(true);
    Background->repaint();
    const QRgb Shaded = OnScreen(Window).pixel(200, 150);
    ASSERT_NE(Shaded, QColor(Qt::red).rgb());

    Row.StopShader(*Background, *Clock);
    Panel->repaint();
    EXPECT_EQ(OnScreen(Window).pixel(50, 50), QColor(Qt::red).rgb());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QImage Shown = OnScreen(Window);
    EXPECT_EQ(Shown.pixel(50, 50), QColor(Qt::red).rgb());
    EXPECT_EQ(Shown.pixel(200, 150), QColor(Qt::red).rgb());
    EXPECT_EQ(Shown.pixel(5, 195), QColor(Qt::red).rgb());
    Background->StopAnimation();
  }
}

// A panel repainted between two frames of the running shader shows the sky of the frame around
// it, not a later one of its own; the next whole frame moves everything on together.
TEST(ShaderBackground, APartialRepaintShowsTheFrameAroundIt) {
  SkyWindow Sky(QRect(100, 60, 120, 80));
  const auto& Clock = Sky.Clock;
  QWidget& Window = Sky.Window;
  TNorvaneShaderBackground* Background = Sky.Background;
  QWidget* Panel = Sky.Panel;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  ASSERT_TRUE(Background->LoadShaderResource(QStringLiteral("aurora_sksl"), true));
  Background->repaint();
  const QImage Before = OnScreen(Window);
  const QRect Inside = Panel->geometry().adjusted(4, 4, -4, -4);

  // Seconds later, only the panel is repainted: it keeps the frame the rest shows.
  Clock->Time += 7000;
  Panel->repaint();
  EXPECT_EQ(OnScreen(Window).copy(Inside), Before.copy(Inside));

  // A whole frame at the later time differs there, so the check above could have failed.
  Background->repaint();
  EXPECT_NE(OnScreen(Window).copy(Inside), Before.copy(Inside));
  Background->StopAnimation();
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// A running background drops to the idle frame rate when nothing in its window is used, and goes
// back up on the pointer, the wheel or a key in that window; input in another window leaves it idle.
TEST(ShaderBackground, DropsItsFrameRateWhileTheWindowIsIdle) {
  struct Case {
    const char* Name;
    std::function<void(QWidget& Window, QWidget& Other)> Input;
    bool Wakes;
  };
  const std::vector<Case> Cases{
      {"pointer moved", [](QWidget& Window, QWidget&) { QTest::mouseMove(&Window, QPoint(40, 30)); }, true},
      {"key pressed", [](QWidget& Window, QWidget&) { QTest::keyClick(&Window, Qt::Key_Right); }, true},
      {"pointer in another window", [](QWidget&, QWidget& Other) { QTest::mouseMove(&Other, QPoint(10, 10)); },
       false},
  };
  constexpr int kIdle = TNorvaneShaderBackground::kIdleFramesPerSecond;
  constexpr int kDeadlineMs = TNorvaneShaderBackground::kIdleAfterMs + 10000;
  QWidget Window;
  Window.resize(160, 100);
  auto* Background = new TNorvaneShaderBackground(&Window);
  Background->resize(Window.size());
  QWidget Other;
  Other.setGeometry(400, 0, 80, 60);
  Window.show();
  Other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Other));
  Background->RunBGShader(true);
  EXPECT_EQ(Background->FramesPerSecond(), TNorvaneShaderBackground::kActiveFramesPerSecond);
  for (const Case& Row : Cases) {
    SCOPED_TRACE(Row.Name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Background->FramesPerSecond() == kIdle; }, kDeadlineMs));
    Row.Input(Window, Other);
    EXPECT_EQ(Background->FramesPerSecond(), Row.Wakes ? TNorvaneShaderBackground::kActiveFramesPerSecond
                                                       : kIdle);
  }
  // An idle window goes on animating, only more slowly.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Background->FramesPerSecond() == kIdle; }, kDeadlineMs));
  EXPECT_TRUE(Background->IsAnimationRunning());
}

}  // namespace
}  // namespace quillon
