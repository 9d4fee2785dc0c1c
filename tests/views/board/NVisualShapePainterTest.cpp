#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "views/board/scene/NVisualPlanModelTheme.h"
#include "views/board/symbols/NVisualShapePainter.h"

namespace quillon::test {
namespace {

TEST(NVisualShapePainterTest, BoxStrokesFixTheBoxButAreNotDrawn) {
  const QPainterPath diamond =
      NVisualFitPath("M0,0 L1,0 M0,0 L0,1 M0.5,0 L1,0.5 L0.5,1 L0,0.5 Z", QRectF(10, 20, 100, 50));
  EXPECT_EQ(diamond.boundingRect(), QRectF(10, 20, 100, 50));
  EXPECT_EQ(QPointF(diamond.elementAt(0)), QPointF(60, 20));  // the first drawn point is the diamond's top
  // A quarter margin around the unit box: the glyph fills the middle two thirds.
  const QPainterPath marked =
      NVisualFitPath("M-0.25,-0.25 L1.25,-0.25 M-0.25,-0.25 L-0.25,1.25 M0,0 L1,0 L1,1 Z", QRectF(0, 0, 150, 150));
  EXPECT_EQ(marked.boundingRect(), QRectF(25, 25, 100, 100));
}

TEST(NVisualShapePainterTest, EmptyOrBrokenDataDrawsNothing) {
  EXPECT_TRUE(NVisualFitPath("", QRectF(0, 0, 10, 10)).isEmpty());
  EXPECT_TRUE(NVisualFitPath("M0,0 L1,0 M0,0 L0,1", QRectF(0, 0, 10, 10)).isEmpty());
  EXPECT_TRUE(NVisualFitPath("M0,0 Lx", QRectF(0, 0, 10, 10)).isEmpty());
  TNVisualPlanModelStyle style;
  EXPECT_TRUE(NVisualShapePath(style, TNVisualShapeKey::None, QRectF(0, 0, 10, 10)).isEmpty());
}

TEST(NVisualShapePainterTest, PenAndBrushFollowTheLook) {
  TNVisualShapeLook look;
  EXPECT_EQ(NVisualPen(look).style(), Qt::NoPen);
  EXPECT_EQ(NVisualBrush(look).style(), Qt::NoBrush);
  look = {.Fill = TNVisualFill::Solid, .FillColour = 0x80FF0000, .Stroke = true, .StrokeColour = 0xFF00FF00,
          .StrokeWidth = 3, .Dash = TNVisualDash::Dashed};
  EXPECT_EQ(NVisualPen(look).style(), Qt::DashLine);
  EXPECT_DOUBLE_EQ(NVisualPen(look).widthF(), 3);
  EXPECT_EQ(NVisualPen(look).color().rgba(), 0xFF00FF00U);
  EXPECT_EQ(NVisualBrush(look).color().rgba(), 0x80FF0000U);
}

TEST(NVisualShapePainterTest, PaintsTheFillInsideTheOutline) {
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  NVisualPaintShape(painter, NVisualFitPath("M0,0 L1,0 L1,1 L0,1 Z", QRectF(10, 10, 20, 20)),
                    {.Fill = TNVisualFill::Solid, .FillColour = 0xFF0000FF});
  painter.end();
  EXPECT_EQ(image.pixel(20, 20), 0xFF0000FFU);
  EXPECT_EQ(image.pixel(5, 5), 0xFFFFFFFFU);
}

// Every outline of both shipped symbol styles parses and draws something.
TEST(NVisualShapePainterTest, EveryShippedOutlineDraws) {
  for (const char* name : {"Mind", "Wide"}) {
    const TNVisualPlanModelStyle style = ReadNVisualPlanModelTheme(false, name).Style;
    for (int key = static_cast<int>(TNVisualShapeKey::ActShape); key <= static_cast<int>(TNVisualShapeKey::UnitSquare);
         ++key) {
      const QPainterPath path = NVisualShapePath(style, static_cast<TNVisualShapeKey>(key), QRectF(0, 0, 50, 50));
      EXPECT_FALSE(path.isEmpty()) << name << " shape key " << key;
      EXPECT_TRUE(QRectF(-0.01, -0.01, 50.02, 50.02).contains(path.boundingRect())) << name << " shape key " << key;
    }
  }
}

// The top layer of an external activity is drawn in the label's colour: a ring, never a lid over
// the layers below it.
TEST(NVisualShapePainterTest, ExternalActivitysTopLayersLeaveItsMiddleOpen) {
  for (const char* name : {"Mind", "Wide"}) {
    const TNVisualPlanModelStyle style = ReadNVisualPlanModelTheme(false, name).Style;
    for (const auto key : {TNVisualShapeKey::ExtActShape4, TNVisualShapeKey::ExtActShapeDone4,
                           TNVisualShapeKey::ExtActShapeStarted4}) {
      const QPainterPath path = NVisualShapePath(style, key, QRectF(0, 0, 100, 100));
      EXPECT_FALSE(path.contains(QPointF(50, 50))) << name << " shape key " << static_cast<int>(key);
      EXPECT_TRUE(path.contains(QPointF(50, 3))) << name << " shape key " << static_cast<int>(key);
    }
  }
}

// The board paints tall translucent shapes in bands of rows (to keep the raster engine's blending
// on the painting thread): the picture must be the very same as when painted in one go, whatever
// the zoom, the turn, an earlier clip or the shape.
TEST(NVisualShapePainterTest, PaintingInBandsGivesTheSamePixels) {
  const QPainterPath diamond = NVisualFitPath("M0.5,0 L1,0.5 L0.5,1 L0,0.5 Z", QRectF(20, 10, 160, 150));
  QPainterPath ring;
  ring.addEllipse(QRectF(30, 30, 120, 140));
  ring.addEllipse(QRectF(60, 60, 60, 80));
  const TNVisualShapeLook translucent{.Fill = TNVisualFill::Solid, .FillColour = 0x8040A0C0, .Stroke = true,
                                      .StrokeColour = 0xC0203040, .StrokeWidth = 3.5, .Dash = TNVisualDash::Dashed};
  const TNVisualShapeLook opaque{.Fill = TNVisualFill::Solid, .FillColour = 0xFFE0A040, .Stroke = true,
                                 .StrokeColour = 0xFF000000, .StrokeWidth = 1.25, .Dash = TNVisualDash::Solid};
  struct Case {
    const char* Name;
    QPainterPath Path;
    TNVisualShapeLook Look;
    QTransform World;
    bool Clipped;
  };
  const Case cases[] = {
      {"translucent diamond", diamond, translucent, QTransform(), false},
      {"opaque ring, zoomed in and shifted by part of a pixel", ring, opaque,
       QTransform::fromTranslate(-40.3, -20.7).scale(2.37, 2.37), false},
      {"translucent ring, zoomed out", ring, translucent, QTransform::fromScale(0.61, 0.61), false},
      {"translucent diamond, turned", diamond, translucent, QTransform().translate(100, 0).rotate(23), false},
      {"translucent diamond, under an earlier clip", diamond, translucent, QTransform(), true},
  };
  for (const Case& c : cases) {
    auto paint = [&](bool Banded) {
      QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
      image.fill(0xFFF0F0F0);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.fillRect(QRect(0, 120, 400, 60), QColor(0xFF30A050));  // something below to blend onto
      if (c.Clipped) painter.setClipRect(QRectF(35.5, 17.25, 120, 101));
      painter.setWorldTransform(c.World);
      if (Banded) {
        NVisualPaintShape(painter, c.Path, c.Look);
      } else {
        painter.setPen(NVisualPen(c.Look));
        painter.setBrush(NVisualBrush(c.Look));
        painter.drawPath(c.Path);
      }
      return image;
    };
    const QImage banded = paint(true);
    EXPECT_TRUE(banded == paint(false)) << c.Name;
    EXPECT_NE(banded.pixel(0, 0), banded.pixel(banded.width() / 2, 160)) << c.Name << ": nothing painted";
  }

  // A selected symbol's glow: a wide, translucent stroke round its outline, in bands.
  auto glow = [&](bool Banded) {
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x20, 0x80, 0xF0, 46), 9.5);
    pen.setJoinStyle(Qt::RoundJoin);
    if (Banded)
      NVisualPaintInBands(painter, diamond.controlPointRect().adjusted(-10, -10, 10, 10),
                          [&] { painter.strokePath(diamond, pen); });
    else
      painter.strokePath(diamond, pen);
    return image;
  };
  EXPECT_TRUE(glow(true) == glow(false));

  // A long, wide, slanted bar, as a dependency paints it, in bands.
  auto bar = [](bool Banded) {
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x90, 0x20, 0x20, 0xA0), 7.5, Qt::SolidLine, Qt::FlatCap));
    const QLineF line(12.5, 280.25, 270.75, 18.5);
    if (Banded)
      NVisualPaintInBands(painter, QRectF(line.p1(), line.p2()).normalized().adjusted(-8, -8, 8, 8),
                          [&] { painter.drawLine(line); });
    else
      painter.drawLine(line);
    return image;
  };
  // A band's clip moves where the engine's line scanner starts, which rounds the bar's partly
  // covered pixels a shade differently: no more than a few levels of 255.
  const QImage banded = bar(true);
  const QImage whole = bar(false);
  int largest = 0;
  int painted = 0;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      const QRgb a = banded.pixel(x, y);
      const QRgb b = whole.pixel(x, y);
      painted += b != 0xFFFFFFFF;
      largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(largest, 4);
  EXPECT_GT(painted, 1000);
}

// Bands only on images, and only for what is taller than a band: a printout or a recorded picture
// gets its shape in one piece, and a small symbol is painted once.
TEST(NVisualShapePainterTest, OnlyTallShapesOnImagesArePaintedInBands) {
  struct Case {
    const char* Name;
    bool Picture;
    QRectF Bounds;
    bool InBands;
  };
  const Case cases[] = {
      {"tall shape on an image", false, QRectF(0, 0, 50, 200), true},
      {"small symbol on an image", false, QRectF(0, 0, 50, 12), false},
      {"tall shape in a picture", true, QRectF(0, 0, 50, 200), false},
  };
  for (const Case& c : cases) {
    QImage image(100, 300, QImage::Format_ARGB32_Premultiplied);
    QPicture picture;
    QPainter painter;
    if (c.Picture)
      painter.begin(&picture);
    else
      painter.begin(&image);
    int draws = 0;
    NVisualPaintInBands(painter, c.Bounds, [&] { ++draws; });
    EXPECT_EQ(draws > 1, c.InBands) << c.Name << ": " << draws << " draws";
    EXPECT_GE(draws, 1) << c.Name;
    EXPECT_FALSE(painter.hasClipping()) << c.Name << ": the bands' clip must not stay";
  }
}

}  // namespace
}  // namespace quillon::test
