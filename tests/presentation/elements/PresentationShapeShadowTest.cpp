// The framed panel's drop shadow, cast by the panel's shape and kept between paints: it looks as
// Qt's drop shadow effect on the same panel does, and is made again only when the panel's size or
// style changes. The panel's own picture is kept too: a window repainting behind the panel (an
// animated background) blends it, and the panel is drawn again only when it or a child changed.

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <functional>
#include <iterator>

#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/support/LargestImageDifference.h"

namespace quillon {
namespace {

QJsonObject FrameStyle(const char* ShadowColor, double Distance, double Softness, double Opacity,
                       const char* Fill = "$A0000000", double Radius = 10) {
  return QJsonObject{{"ShadowColor", ShadowColor}, {"ShadowDistance", Distance}, {"ShadowSoftness", Softness},
                     {"ShadowOpacity", Opacity},   {"FillColor", Fill},         {"Radius", Radius},
                     {"BorderThickness", 2}};
}

// The window with the panel in it, painted onto white.
QImage Paint(QWidget& Window) {
  QImage Image(Window.size(), QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::white);
  Window.render(&Image, QPoint(), QRegion(), QWidget::DrawChildren);
  return Image;
}

bool HasShadowBeside(const QImage& Image, const QRect& Frame) {
  // Below the panel's bottom right corner, where a shadow down and to the right falls.
  return Image.pixel(Frame.center().x(), Frame.bottom() + 2) != qRgb(255, 255, 255);
}

TEST(PresentationShapeShadow, LooksAsQtsDropShadowOnTheSamePanel) {
  struct Case {
    QSize Size;
    const char* Color;
    double Distance, Softness, Opacity;
    const char* Fill;
    bool ShadowBelow;
  };
  const Case Cases[] = {
      {{200, 120}, "$FF000000", 3, 0.3, 0.6, "$A0000000", true},  // the styles' usual shadow
      {{90, 60}, "$FF3050A0", 8, 0.1, 1.0, "$FF202020", true},    // a hard, distant coloured one
      {{300, 200}, "$FF000000", 0, 0.5, 0.8, "$40B8D3B3", true},  // straight under a faint panel
      {{150, 150}, "$80204020", 12, 1.0, 0.5, "$A001010F", true}, // the softest
      {{120, 80}, "$FF000000", 0, 0, 1.0, "$A0000000", false},    // none at all (Qt's effect then
                                                                  // draws the panel displaced)
  };
  for (const Case& Row : Cases) {
    SCOPED_TRACE(testing::Message() << Row.Size.width() << "x" << Row.Size.height() << " " << Row.Color << " "
                                    << Row.Distance << " " << Row.Softness);
    QWidget Window;
    Window.resize(Row.Size + QSize(80, 80));
    auto* Panel = new TNorvanePresentationStyledFrameRectangle(&Window);
    Panel->setGeometry(QRect(QPoint(30, 30), Row.Size));
    Panel->ApplyPresentationStyle(FrameStyle(Row.Color, Row.Distance, Row.Softness, Row.Opacity, Row.Fill), {});
    Window.show();
    const QImage Cast = Paint(Window);

    // The same panel under Qt's own effect, set up as the style asks.
    const TPresentationShapeShadowEffect& Shadow = *Panel->Shadow();
    auto* Reference = new QGraphicsDropShadowEffect;
    Reference->setColor(Shadow.Color());
    Reference->setOffset(Shadow.Offset());
    Reference->setBlurRadius(Shadow.BlurRadius());
    Panel->setGraphicsEffect(Reference);
    const QImage Expected = Paint(Window);

    if (Row.ShadowBelow) { EXPECT_LE(test::LargestImageDifference(Cast, Expected), 3); }
    // The panel itself where it belongs.
    EXPECT_NE(Cast.pixel(Panel->geometry().center()), qRgb(255, 255, 255));
    EXPECT_EQ(Cast.pixel(Panel->geometry().topLeft() - QPoint(2, 2)), qRgb(255, 255, 255));
    EXPECT_EQ(HasShadowBeside(Cast, Panel->geometry()), Row.ShadowBelow);
  }
}

TEST(PresentationShapeShadow, KeepsTheShadowUntilSizeOrStyleChanges) {
  QWidget Window;
  Window.resize(400, 300);
  auto* Panel = new TNorvanePresentationStyledFrameRectangle(&Window);
  Panel->setGeometry(20, 20, 200, 150);
  Panel->ApplyPresentationStyle(FrameStyle("$FF000000", 3, 0.3, 0.6), {});
  Window.show();
  const TPresentationShapeShadowEffect& Shadow = *Panel->Shadow();

  struct Step {
    const char* What;
    std::function<void()> Change;
    int Renders;
  };
  const Step Steps[] = {
      {"first paint", [] {}, 1},
      {"repaint", [] {}, 1},
      {"same style again", [&] { Panel->ApplyPresentationStyle(FrameStyle("$FF000000", 3, 0.3, 0.6), {}); }, 1},
      {"moved", [&] { Panel->move(40, 40); }, 1},
      {"resized", [&] { Panel->resize(220, 150); }, 2},
      {"repaint after resize", [] {}, 2},
      {"shadow distance", [&] { Panel->ApplyPresentationStyle(FrameStyle("$FF000000", 6, 0.3, 0.6), {}); }, 3},
      {"shadow colour", [&] { Panel->ApplyPresentationStyle(FrameStyle("$FF102030", 6, 0.3, 0.6), {}); }, 4},
      {"panel fill", [&] { Panel->ApplyPresentationStyle(FrameStyle("$FF102030", 6, 0.3, 0.6, "$FF000000"), {}); }, 5},
      {"corner radius", [&] { Panel->ApplyPresentationStyle(FrameStyle("$FF102030", 6, 0.3, 0.6, "$FF000000", 4), {}); }, 6},
      {"repaint after style", [] {}, 6},
  };
  for (const Step& Row : Steps) {
    SCOPED_TRACE(Row.What);
    Row.Change();
    Paint(Window);
    EXPECT_EQ(Shadow.ShadowRenders(), Row.Renders);
  }
}

// A child of a panel that fills itself, lighter while the pointer is over it, and counts its paints.
class HoverBox : public QWidget {
 public:
  using QWidget::QWidget;
  static constexpr QRgb kPlain = qRgb(40, 60, 200);
  static constexpr QRgb kLit = qRgb(250, 220, 40);
  int Paints = 0;
  bool Lit = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++Paints;
    QPainter(this).fillRect(rect(), QColor(Lit ? kLit : kPlain));
  }
  void enterEvent(QEnterEvent*) override { Lit = true; update(); }
  void leaveEvent(QEvent*) override { Lit = false; update(); }
};

// A window whose whole ground changes colour at every frame, as the animated backgrounds do.
class AnimatedGround : public QWidget {
 public:
  explicit AnimatedGround(QWidget* Owner = nullptr) : QWidget(Owner) {
    connect(&Frames, &QTimer::timeout, this, [this] { ++Frame; update(); });
    Frames.start(10);
  }
  int Frame = 0;
  QTimer Frames;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromHsv(Frame * 7 % 360, 120, 90)); }
};

struct PanelInWindow {
  explicit PanelInWindow(double ShadowDistance = 3, double ShadowSoftness = 0.3) {
    Window.resize(400, 300);
    Panel = new TNorvanePresentationStyledFrameRectangle(&Window);
    Panel->setGeometry(30, 30, 260, 180);
    Panel->ApplyPresentationStyle(FrameStyle("$FF000000", ShadowDistance, ShadowSoftness, 0.6), {});
    Box = new HoverBox(Panel);
    Box->setGeometry(40, 40, 100, 60);
    Window.show();
  }
  AnimatedGround Window;
  TNorvanePresentationStyledFrameRectangle* Panel;
  HoverBox* Box;
};

TEST(PresentationPanelPicture, BackgroundFramesBlendTheKeptPictureAndAHoverShowsAtOnce) {
  PanelInWindow W;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W.Window));
  const TPresentationShapeShadowEffect& Shadow = *W.Panel->Shadow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return W.Box->Paints > 0; }, 30000));
  const int PaintsBefore = W.Box->Paints;
  const int RendersBefore = Shadow.PictureRenders();
  const int FrameBefore = W.Window.Frame;
  ASSERT_TRUE(QTest::qWaitFor([&] { return W.Window.Frame >= FrameBefore + 20; }, 20000));
  QCoreApplication::processEvents();
  // Twenty background frames later the panel's content was not painted again.
  EXPECT_EQ(W.Box->Paints, PaintsBefore);
  EXPECT_EQ(Shadow.PictureRenders(), RendersBefore);

  // The pointer over the box lights it on screen while the background keeps animating, and off again.
  const QPoint InBox = W.Box->mapTo(&W.Window, W.Box->rect().center());
  const auto ShownAt = [&](QPoint At) { return W.Window.grab().toImage().pixel(At); };
  QTest::mouseMove(&W.Window, QPoint(350, 260));
  QTest::mouseMove(&W.Window, InBox);
  ASSERT_TRUE(QTest::qWaitFor([&] { return W.Box->Lit; }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownAt(InBox) == HoverBox::kLit; }, 10000));
  QTest::mouseMove(&W.Window, QPoint(350, 260));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownAt(InBox) == HoverBox::kPlain; }, 10000));
  EXPECT_GT(Shadow.PictureRenders(), RendersBefore);
}

TEST(PresentationPanelPicture, TheKeptPictureLooksAsAFreshlyDrawnPanel) {
  struct Step {
    const char* What;
    std::function<void(PanelInWindow&)> Change;
  };
  const Step Steps[] = {
      {"as first shown", [](PanelInWindow&) {}},
      {"child lit", [](PanelInWindow& W) { W.Box->Lit = true; W.Box->update(); }},
      {"child moved", [](PanelInWindow& W) { W.Box->move(90, 70); }},
      {"child hidden", [](PanelInWindow& W) { W.Box->hide(); }},
      {"panel resized", [](PanelInWindow& W) { W.Panel->resize(300, 200); }},
      {"panel restyled", [](PanelInWindow& W) {
         W.Panel->ApplyPresentationStyle(FrameStyle("$FF000000", 0, 0, 0.6, "$80203040", 4), {});
       }},
  };
  // No shadow, so that only the panel's own picture is compared.
  PanelInWindow W(0, 0);
  W.Window.Frames.stop();
  const TPresentationShapeShadowEffect& Shadow = *W.Panel->Shadow();
  for (std::size_t Done = 0; Done < std::size(Steps); ++Done) {
    SCOPED_TRACE(Steps[Done].What);
    Steps[Done].Change(W);
    // Drawn twice: the second time from the kept picture.
    const QImage First = Paint(W.Window);
    const int Renders = Shadow.PictureRenders();
    const QImage Kept = Paint(W.Window);
    EXPECT_EQ(Shadow.PictureRenders(), Renders);
    EXPECT_EQ(test::LargestImageDifference(Kept, First), 0);

    // The same panel, changed the same way, drawn straight onto its window with no effect.
    PanelInWindow Reference(0, 0);
    Reference.Window.Frames.stop();
    for (std::size_t Step = 0; Step <= Done; ++Step) Steps[Step].Change(Reference);
    Reference.Panel->setGraphicsEffect(nullptr);
    EXPECT_LE(test::LargestImageDifference(Kept, Paint(Reference.Window)), 1);
  }
}

}  // namespace
}  // namespace quillon
