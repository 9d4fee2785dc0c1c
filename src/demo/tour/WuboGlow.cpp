/*
 * Strokes an outline into a small transparent image and softens it into a halo. The glow function
 * sizes and paints the image, then hands it to the blur, which slides an averaging window along
 * the rows and then the columns, once per pass. The blur works in place, with one scratch line
 * reused throughout.
 */
#include "demo/tour/WuboGlow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPainter>
#include <QPen>

namespace quillon {
namespace {

// One box blur of one line of pixels (stride Step between them), edges held.
void BlurLine(uint32_t* pixels, int count, int step, int radius, std::vector<uint32_t>& scratch) {
  // The copy keeps the unblurred values, which the window still has to subtract after their pixels
  // have been overwritten.
  scratch.resize(count);
  for (int i = 0; i < count; ++i) scratch[i] = pixels[i * step];
  const int window = 2 * radius + 1;
  int sum[4] = {0, 0, 0, 0};
  const auto add = [&](uint32_t p, int sign) {
    for (int c = 0; c < 4; ++c) sum[c] += sign * static_cast<int>((p >> (8 * c)) & 0xFF);
  };
  const auto at = [&](int i) { return scratch[std::clamp(i, 0, count - 1)]; };
  for (int i = -radius; i <= radius; ++i) add(at(i), 1);
  for (int i = 0; i < count; ++i) {
    uint32_t out = 0;
    // Whole-number division rounds each channel down, so a premultiplied colour stays at or below
    // its alpha.
    for (int c = 0; c < 4; ++c) out |= static_cast<uint32_t>(sum[c] / window) << (8 * c);
    pixels[i * step] = out;
    add(at(i + radius + 1), 1);
    add(at(i - radius), -1);
  }
}

}  // namespace

void WuboBoxBlur(QImage& Image, int Radius, int Passes) {
  if (Radius <= 0 || Image.isNull()) return;
  if (Image.format() != QImage::Format_ARGB32_Premultiplied)
    Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = Image.width();
  const int h = Image.height();
  const int stride = static_cast<int>(Image.bytesPerLine() / 4);
  auto* bits = reinterpret_cast<uint32_t*>(Image.bits());
  std::vector<uint32_t> scratch;
  for (int pass = 0; pass < Passes; ++pass) {
    for (int y = 0; y < h; ++y) BlurLine(bits + y * stride, w, 1, Radius, scratch);
    for (int x = 0; x < w; ++x) BlurLine(bits + x, h, stride, Radius, scratch);
  }
}

TWuboGlow WuboOuterGlow(const QPainterPath& Outline, QColor Colour, double StrokeWidth, double Sigma,
                        double DevicePixelRatio) {
  TWuboGlow glow;
  if (Outline.isEmpty()) return glow;
  const double scale = DevicePixelRatio / 4;
  const double margin = 3 * Sigma + StrokeWidth;
  glow.Rect = Outline.boundingRect().adjusted(-margin, -margin, margin, margin);
  const QSize size(std::max(1, static_cast<int>(std::ceil(glow.Rect.width() * scale))),
                   std::max(1, static_cast<int>(std::ceil(glow.Rect.height() * scale))));
  glow.Image = QImage(size, QImage::Format_ARGB32_Premultiplied);
  glow.Image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the blur writes to the same pixels.
    QPainter painter(&glow.Image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(-glow.Rect.topLeft());
    painter.strokePath(Outline, QPen(Colour, StrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  // A sigma of 12 points at a device ratio of 2 gives scale 0.5 and radius 6; the minimum of 1
  // keeps a tiny sigma from skipping the blur.
  WuboBoxBlur(glow.Image, std::max(1, static_cast<int>(std::lround(Sigma * scale))), 3);
  return glow;
}

}  // namespace quillon
