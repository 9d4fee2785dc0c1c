#pragma once

// A timeline canvas that draws nothing and records every primitive, for tests of the painters
// (and of anything that paints through them): a test asserts which rectangles, lines, texts and
// colours a painter produced. Scenes are recorded as markers too, so a test can check that a
// painter brackets its output.
//
// Threads: one thread at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/timeline/TimeLineCanvas.h"

namespace quillon {

struct TimeLinePrimitive {
  enum class Kind : uint8_t { BeginScene, EndScene, FillRect, StrokeRect, Line, Polygon, Ellipse, Text, Image };
  Kind What = Kind::FillRect;
  // FillRect, StrokeRect, Text, Image: the rectangle. Line: from (Rect.topLeft) to (Rect.bottomRight),
  // unnormalised. Ellipse: the bounding square.
  QRectF Rect{};
  // Polygon: the points in order.
  std::vector<QPointF> Points{};
  uint32_t Colour = 0;
  float Opacity = 1;
  float Thickness = 0;
  std::string Text{};  // UTF-8
  TimeLineTextAlign Align = TimeLineTextAlign::Centre;
  TimeLineFont Font{};

  QPointF From() const { return Rect.topLeft(); }
  QPointF To() const { return Rect.bottomRight(); }
};

class RecordingTimeLineCanvas final : public ITimeLineCanvas {
 public:
  RecordingTimeLineCanvas(float width, float height) : width_(width), height_(height) {}

  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void BeginScene() override;
  void EndScene() override;
  void FillRect(const QRectF& rect, uint32_t colour, float opacity) override;
  // Recorded as one FillRect per rectangle.
  void FillRects(std::span<const QRectF> rects, uint32_t colour, float opacity) override;
  void StrokeRect(const QRectF& rect, uint32_t colour, float thickness, float opacity) override;
  void DrawLine(QPointF from, QPointF to, uint32_t colour, float thickness, float opacity) override;
  void StrokePolygon(std::span<const QPointF> points, uint32_t colour, float thickness) override;
  void StrokeEllipse(QPointF centre, float radius, uint32_t colour, float thickness) override;
  void DrawText(const QRectF& rect, const QString& text, TimeLineTextAlign align, TimeLineFont font,
                uint32_t colour) override;
  void DrawImage(const QRectF& rect, const QPixmap& image, float opacity) override;

  const std::vector<TimeLinePrimitive>& Primitives() const { return primitives_; }
  // The primitives of one kind, in drawing order.
  std::vector<TimeLinePrimitive> OfKind(TimeLinePrimitive::Kind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  void Clear() { primitives_.clear(); }

 private:
  float width_;
  float height_;
  std::vector<TimeLinePrimitive> primitives_;
};

}  // namespace quillon
