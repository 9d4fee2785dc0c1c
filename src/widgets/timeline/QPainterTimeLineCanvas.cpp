/*
 * Draws timeline shapes on a QPainter while changing its state as little as possible. Each drawing
 * method first sets what it needs through the Use helpers, which compare antialiasing and opacity
 * with cached copies and skip equal values. The copies must therefore match the painter: code that
 * changes either setting on the painter directly, between calls, would leave later shapes with the
 * wrong one. Scenes nest, and the outermost pair saves and restores the painter.
 */
#include "widgets/timeline/QPainterTimeLineCanvas.h"

#include <algorithm>
#include <cmath>

#include <QPixmap>
#include <QPolygonF>
#include <QRegion>

namespace quillon {

QPainterTimeLineCanvas::QPainterTimeLineCanvas(QPainter& painter, QSizeF size, BatchFill batchFill)
    : painter_(painter), size_(size), batchFill_(batchFill) {
  painter_.setRenderHint(QPainter::Antialiasing, true);
  // Starts the cached opacity from the painter's own; the antialiasing copy starts as true,
  // matching the hint set above.
  opacity_ = static_cast<float>(painter_.opacity());
  pen_.setCapStyle(Qt::FlatCap);
  pen_.setJoinStyle(Qt::MiterJoin);
  for (QFont& font : fonts_) font = painter_.font();
  fonts_[static_cast<size_t>(TimeLineFont::Style::Bold)].setBold(true);
  fonts_[static_cast<size_t>(TimeLineFont::Style::Italic)].setItalic(true);
}

void QPainterTimeLineCanvas::BeginScene() {
  if (sceneDepth_++ == 0) painter_.save();
}

void QPainterTimeLineCanvas::EndScene() {
  if (sceneDepth_ > 0 && --sceneDepth_ == 0) {
    painter_.restore();
    // The restore brought back older settings behind the cache, so both copies are read again;
    // otherwise a needed change could be skipped as already made. An EndScene without a BeginScene
    // does nothing.
    antialiasing_ = painter_.testRenderHint(QPainter::Antialiasing);
    opacity_ = static_cast<float>(painter_.opacity());
  }
}

void QPainterTimeLineCanvas::FillRect(const QRectF& rect, uint32_t colour, float opacity) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  // Axis-aligned fills need no antialiasing, and without it they take the raster engine's fast path.
  UseAntialiasing(false);
  UseOpacity(opacity);
  painter_.fillRect(rect, QColor::fromRgba(colour));
}

void QPainterTimeLineCanvas::FillRects(std::span<const QRectF> rects, uint32_t colour, float opacity) {
  pixelRects_.clear();
  for (const QRectF& rect : rects) {
    const QRect pixels = rect.toRect();
    if (!pixels.isEmpty()) pixelRects_.push_back(pixels);
  }
  if (pixelRects_.empty()) return;
  // QRegion::setRects takes only a banded list: one band (same top and height), sorted by x,
  // neither overlapping nor touching. Anything else is filled rectangle by rectangle.
  bool oneBand = pixelRects_.size() > 1 && batchFill_ == BatchFill::ClippedUnion;
  for (size_t i = 1; oneBand && i < pixelRects_.size(); ++i) {
    const QRect& previous = pixelRects_[i - 1];
    const QRect& current = pixelRects_[i];
    // QRect::right() is left + width - 1, so a rectangle at 0 with width 10 has right 9: a next
    // one at 10 touches it and is refused, one at 11 passes.
    oneBand = current.top() == previous.top() && current.height() == previous.height() &&
              current.left() > previous.right() + 1;
  }
  if (!oneBand) {
    for (const QRect& pixels : pixelRects_) FillRect(QRectF(pixels), colour, opacity);
    return;
  }
  QRegion region;
  region.setRects(pixelRects_.data(), static_cast<int>(pixelRects_.size()));
  // Set before save(), so the restore below returns to these same values and the cache stays true.
  UseAntialiasing(false);
  UseOpacity(opacity);
  painter_.save();
  painter_.setClipRegion(region, Qt::IntersectClip);
  // Fills the whole bounding box; the clip lets colour through only inside the rectangles, and
  // IntersectClip also respects a clip already in force.
  painter_.fillRect(region.boundingRect(), QColor::fromRgba(colour));
  painter_.restore();
}

void QPainterTimeLineCanvas::StrokeRect(const QRectF& rect, uint32_t colour, float thickness, float opacity) {
  UsePen(colour, thickness, opacity);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(rect);
}

void QPainterTimeLineCanvas::DrawLine(QPointF from, QPointF to, uint32_t colour, float thickness, float opacity) {
  UsePen(colour, thickness, opacity);
  painter_.drawLine(from, to);
}

void QPainterTimeLineCanvas::StrokePolygon(std::span<const QPointF> points, uint32_t colour, float thickness) {
  UsePen(colour, thickness, 1);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolygon(points.data(), static_cast<int>(points.size()));
}

void QPainterTimeLineCanvas::StrokeEllipse(QPointF centre, float radius, uint32_t colour, float thickness) {
  UsePen(colour, thickness, 1);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(centre, radius, radius);
}

void QPainterTimeLineCanvas::DrawText(const QRectF& rect, const QString& text, TimeLineTextAlign align,
                                      TimeLineFont font, uint32_t colour) {
  UseFont(font);
  UsePen(colour, 1, 1);
  const int flags = Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter |
                    (align == TimeLineTextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
  painter_.drawText(rect, flags, text);
}

void QPainterTimeLineCanvas::DrawImage(const QRectF& rect, const QPixmap& image, float opacity) {
  if (image.isNull()) return;
  UseOpacity(opacity);
  painter_.drawPixmap(rect, image, QRectF(image.rect()));
}

void QPainterTimeLineCanvas::UsePen(uint32_t colour, float thickness, float opacity) {
  pen_.setColor(QColor::fromRgba(colour));
  pen_.setWidthF(thickness);
  painter_.setPen(pen_);
  UseAntialiasing(true);
  UseOpacity(opacity);
}

void QPainterTimeLineCanvas::UseAntialiasing(bool on) {
  if (antialiasing_ == on) return;
  antialiasing_ = on;
  painter_.setRenderHint(QPainter::Antialiasing, on);
}

// The opacity replaces the painter's current one rather than multiplying with it.
void QPainterTimeLineCanvas::UseOpacity(float opacity) {
  if (opacity_ == opacity) return;
  opacity_ = opacity;
  painter_.setOpacity(opacity);
}

void QPainterTimeLineCanvas::UseFont(TimeLineFont font) {
  QFont& f = fonts_[static_cast<size_t>(font.FontStyle)];
  // QFont needs a pixel size above 0, so a size that rounds to 0, such as 0.4, becomes 1.
  const int pixels = std::max(1, static_cast<int>(std::lround(font.Size)));
  // The font of this style keeps its last size, so repeated texts of one size leave it unchanged.
  if (f.pixelSize() != pixels) f.setPixelSize(pixels);
  painter_.setFont(f);
}

}  // namespace quillon
