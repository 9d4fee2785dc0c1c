// The QPainter canvas: a batch of rectangles paints exactly what filling them one by one paints,
// whatever their arrangement.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "widgets/timeline/QPainterTimeLineCanvas.h"

namespace quillon {
namespace {

// The list needs at least one rectangle, because the test looks up a pixel in the first.
struct BatchCase {
  const char* Name;
  std::vector<QRectF> Rects;
};

class CanvasBatchTest : public ::testing::TestWithParam<BatchCase> {};

// Paints the rectangles on a white image in one of two ways. The colour is half transparent, so a
// pixel filled twice differs from one filled once.
QImage Paint(const std::vector<QRectF>& rects, bool batched) {
  QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  QPainterTimeLineCanvas canvas(painter, QSizeF(120, 60));
  if (batched) {
    canvas.FillRects(rects, 0x80336699, 0.5f);
  } else {
    // The single fills get whole-pixel rectangles while the batch gets the raw ones, so equal
    // images also show that the batch rounds alike: a left edge of 50.4 lands on 50.
    for (const QRectF& rect : rects) canvas.FillRect(QRectF(rect.toRect()), 0x80336699, 0.5f);
  }
  // Painting has to be finished before the image is handed out.
  painter.end();
  return image;
}

TEST_P(CanvasBatchTest, PaintsWhatSingleFillsPaint) {
  const std::vector<QRectF>& rects = GetParam().Rects;
  const QImage batched = Paint(rects, true);
  EXPECT_EQ(batched, Paint(rects, false));
  // Two images left blank would be equal too; this makes sure that something was painted.
  EXPECT_NE(batched.pixel(rects.front().toRect().center()), qRgb(255, 255, 255));
}

// In the overlapping pair the columns from 20 to 30 are covered twice.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, CanvasBatchTest,
    ::testing::Values(BatchCase{"OneBandOfColumns", {QRectF(10, 5, 4, 50), QRectF(30, 5, 4, 50), QRectF(50.4, 5, 4, 50)}},
                      BatchCase{"FractionalEdges", {QRectF(9.6, 4.5, 3.2, 50.2), QRectF(20.49, 4.5, 3.2, 50.2)}},
                      BatchCase{"Overlapping", {QRectF(10, 5, 20, 20), QRectF(20, 5, 20, 20)}},
                      BatchCase{"Touching", {QRectF(10, 5, 10, 20), QRectF(20, 5, 10, 20)}},
                      BatchCase{"DifferentRows", {QRectF(10, 5, 10, 10), QRectF(30, 20, 10, 10)}},
                      BatchCase{"Unsorted", {QRectF(60, 5, 10, 10), QRectF(10, 5, 10, 10)}},
                      BatchCase{"One", {QRectF(10, 5, 10, 10)}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
