#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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

}  // namespace
}  // namespace quillon::test
