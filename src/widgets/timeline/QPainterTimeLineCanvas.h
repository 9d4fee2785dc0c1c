#pragma once

// The timeline canvas over a QPainter: what every timeline control paints through in its
// paintEvent. The painter keeps its device pixel ratio, so the shapes stay sharp on high-density
// screens. Pens and fonts are kept in the object and changed in place, so a repaint of many rows
// creates none per shape.
//
// Threads: the UI thread. The QPainter must outlive the canvas; the canvas restores nothing of the
// painter's state except what BeginScene saved.

#include <array>
#include <vector>

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QSizeF>

#include "widgets/timeline/TimeLineCanvas.h"

namespace quillon {

class QPainterTimeLineCanvas final : public ITimeLineCanvas {
 public:
  // How FillRects fills a batch: through one fill clipped to the rectangles' union (one pass over a
  // tall surface), or rectangle by rectangle (for a painter on a short stripe of pixel rows, where a
  // clipped fill's many spans would be handed to the raster engine's thread pool).
  enum class BatchFill : uint8_t { ClippedUnion, EachRect };

  // size: the control's drawable size in logical pixels. Lines, outlines and texts are antialiased;
  // rectangle fills are not (they are axis-aligned).
  QPainterTimeLineCanvas(QPainter& painter, QSizeF size, BatchFill batchFill = BatchFill::ClippedUnion);

  float Width() const override { return static_cast<float>(size_.width()); }
  float Height() const override { return static_cast<float>(size_.height()); }
  void BeginScene() override;
  void EndScene() override;
  void FillRect(const QRectF& rect, uint32_t colour, float opacity) override;
  // One fill clipped to the union of the rectangles (rounded to whole pixels, as unantialiased
  // fills are), so the raster engine walks the surface once instead of once per rectangle.
  void FillRects(std::span<const QRectF> rects, uint32_t colour, float opacity) override;
  void StrokeRect(const QRectF& rect, uint32_t colour, float thickness, float opacity) override;
  void DrawLine(QPointF from, QPointF to, uint32_t colour, float thickness, float opacity) override;
  void StrokePolygon(std::span<const QPointF> points, uint32_t colour, float thickness) override;
  void StrokeEllipse(QPointF centre, float radius, uint32_t colour, float thickness) override;
  void DrawText(const QRectF& rect, const QString& text, TimeLineTextAlign align, TimeLineFont font,
                uint32_t colour) override;
  void DrawImage(const QRectF& rect, const QPixmap& image, float opacity) override;

 private:
  void UsePen(uint32_t colour, float thickness, float opacity);
  void UseFont(TimeLineFont font);
  // The painter's antialiasing and opacity change only when a shape needs other values.
  void UseAntialiasing(bool on);
  void UseOpacity(float opacity);

  QPainter& painter_;
  QSizeF size_;
  QPen pen_;
  std::array<QFont, 3> fonts_;  // by style, resized in place
  std::vector<QRect> pixelRects_;  // FillRects' buffer, kept between calls
  BatchFill batchFill_;
  int sceneDepth_ = 0;
  bool antialiasing_ = true;
  float opacity_ = 1;
};

}  // namespace quillon
