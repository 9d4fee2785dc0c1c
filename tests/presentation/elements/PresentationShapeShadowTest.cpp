// The framed panel's drop shadow, cast by the panel's shape and kept between paints: it looks as
// Qt's drop shadow effect on the same panel does, and is made again only when the panel's size or
// style changes.

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"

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

int LargestDifference(const QImage& A, const QImage& B) {
  int Largest = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb P = A.pixel(x, y), Q = B.pixel(x, y);
      Largest = std::max({Largest, std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)),
                          std::abs(qBlue(P) - qBlue(Q)), std::abs(qAlpha(P) - qAlpha(Q))});
    }
  return Largest;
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

    if (Row.ShadowBelow) { EXPECT_LE(LargestDifference(Cast, Expected), 3); }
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

}  // namespace
}  // namespace quillon
