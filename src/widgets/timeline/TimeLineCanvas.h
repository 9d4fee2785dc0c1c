#pragma once

// The surface the timeline painters draw on. The painters speak only this interface, so a page
// paints through QPainterTimeLineCanvas and a test records the primitives with
// RecordingTimeLineCanvas and asserts rectangles, lines, texts and colours instead of pixels.
//
// Coordinates are logical pixels of the control (x to the right, y down). Colours are ARGB in 32
// bits; an opacity multiplies the colour's own alpha. Thicknesses are pen widths in pixels.
//
// Threads: the UI thread, inside a control's paint handler. A canvas is used by one painter call at
// a time; painters keep nothing between calls.

#include <cstdint>
#include <span>

#include <QPointF>
#include <QRectF>

class QPixmap;
class QString;

namespace quillon {

// How a text sits in its cell.
enum class TimeLineTextAlign : uint8_t {
  Centre,      // centred both ways
  LeftCentre,  // left-aligned, vertically centred
};

// The font of a text: size in logical pixels and style.
struct TimeLineFont {
  enum class Style : uint8_t { Regular, Bold, Italic };
  float Size = 12;
  Style FontStyle = Style::Regular;
  bool operator==(const TimeLineFont&) const = default;
};

class ITimeLineCanvas {
 public:
  virtual ~ITimeLineCanvas() = default;

  // The drawable size in logical pixels.
  virtual float Width() const = 0;
  virtual float Height() const = 0;

  // Bracket a group of shapes that belong together (a painter's whole output). Calls nest.
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;

  virtual void FillRect(const QRectF& rect, uint32_t colour, float opacity) = 0;
  // Several rectangles of one colour in one go (day columns of a weekly rule, day lines): a canvas
  // may fill them with one pass over the surface. The result equals FillRect of each.
  virtual void FillRects(std::span<const QRectF> rects, uint32_t colour, float opacity) = 0;
  virtual void StrokeRect(const QRectF& rect, uint32_t colour, float thickness, float opacity) = 0;
  virtual void DrawLine(QPointF from, QPointF to, uint32_t colour, float thickness, float opacity) = 0;
  // A closed outline through the points (an arrowhead).
  virtual void StrokePolygon(std::span<const QPointF> points, uint32_t colour, float thickness) = 0;
  virtual void StrokeEllipse(QPointF centre, float radius, uint32_t colour, float thickness) = 0;
  // The text on one line, aligned in rect; it is not clipped (a long text may run over the cell).
  virtual void DrawText(const QRectF& rect, const QString& text, TimeLineTextAlign align, TimeLineFont font,
                        uint32_t colour) = 0;
  // The image scaled into rect.
  virtual void DrawImage(const QRectF& rect, const QPixmap& image, float opacity) = 0;
};

}  // namespace quillon
