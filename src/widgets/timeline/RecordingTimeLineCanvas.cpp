/*
 * Turns canvas calls into TimeLinePrimitive values appended to primitives_, so the order of the
 * vector is the order of drawing and nothing is clipped or merged. Each primitive sets just the
 * fields its call supplies and leaves the rest at the struct's defaults. The queries filter that
 * same vector. It keeps growing until Clear is called, so a canvas reused without it holds the
 * output of both runs.
 */
#include "widgets/timeline/RecordingTimeLineCanvas.h"

#include <QString>

namespace quillon {

using PrimitiveKind = TimeLinePrimitive::Kind;

// Markers are appended without checking that they pair up, so an unbalanced scene stays visible in
// the record.
void RecordingTimeLineCanvas::BeginScene() { primitives_.push_back({.What = PrimitiveKind::BeginScene}); }

void RecordingTimeLineCanvas::EndScene() { primitives_.push_back({.What = PrimitiveKind::EndScene}); }

void RecordingTimeLineCanvas::FillRect(const QRectF& rect, uint32_t colour, float opacity) {
  primitives_.push_back({.What = PrimitiveKind::FillRect, .Rect = rect, .Colour = colour, .Opacity = opacity});
}

void RecordingTimeLineCanvas::FillRects(std::span<const QRectF> rects, uint32_t colour, float opacity) {
  for (const QRectF& rect : rects) FillRect(rect, colour, opacity);
}

void RecordingTimeLineCanvas::StrokeRect(const QRectF& rect, uint32_t colour, float thickness, float opacity) {
  primitives_.push_back(
      {.What = PrimitiveKind::StrokeRect, .Rect = rect, .Colour = colour, .Opacity = opacity, .Thickness = thickness});
}

// A line from (10, 5) to (4, 5) is kept with a width of -6, which preserves its direction. QRectF
// stores a size, so To() is a sum and can differ from the given point by rounding.
void RecordingTimeLineCanvas::DrawLine(QPointF from, QPointF to, uint32_t colour, float thickness, float opacity) {
  primitives_.push_back({.What = PrimitiveKind::Line,
                         .Rect = QRectF(from, to),
                         .Colour = colour,
                         .Opacity = opacity,
                         .Thickness = thickness});
}

// The points are copied because the span may refer to a local array, as it does in PaintArrowHead.
void RecordingTimeLineCanvas::StrokePolygon(std::span<const QPointF> points, uint32_t colour, float thickness) {
  primitives_.push_back({.What = PrimitiveKind::Polygon,
                         .Points = std::vector<QPointF>(points.begin(), points.end()),
                         .Colour = colour,
                         .Thickness = thickness});
}

void RecordingTimeLineCanvas::StrokeEllipse(QPointF centre, float radius, uint32_t colour, float thickness) {
  primitives_.push_back({.What = PrimitiveKind::Ellipse,
                         .Rect = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                         .Colour = colour,
                         .Thickness = thickness});
}

void RecordingTimeLineCanvas::DrawText(const QRectF& rect, const QString& text, TimeLineTextAlign align,
                                       TimeLineFont font, uint32_t colour) {
  primitives_.push_back({.What = PrimitiveKind::Text,
                         .Rect = rect,
                         .Colour = colour,
                         .Text = text.toStdString(),
                         .Align = align,
                         .Font = font});
}

// The pixmap is dropped, so the record tells where an image went but not which one.
void RecordingTimeLineCanvas::DrawImage(const QRectF& rect, const QPixmap&, float opacity) {
  primitives_.push_back({.What = PrimitiveKind::Image, .Rect = rect, .Opacity = opacity});
}

std::vector<TimeLinePrimitive> RecordingTimeLineCanvas::OfKind(PrimitiveKind kind) const {
  std::vector<TimeLinePrimitive> result;
  for (const TimeLinePrimitive& p : primitives_)
    if (p.What == kind) result.push_back(p);
  return result;
}

std::vector<std::string> RecordingTimeLineCanvas::Texts() const {
  std::vector<std::string> result;
  for (const TimeLinePrimitive& p : primitives_)
    if (p.What == PrimitiveKind::Text) result.push_back(p.Text);
  return result;
}

}  // namespace quillon
