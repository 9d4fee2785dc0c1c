/*
 * Holds the arithmetic of the plot's hour scale and paints the header that labels it. A wheel step
 * changes the scale first and then derives the grid step from the new value. The header reads both
 * from the same record, which keeps its labels in line with the grid.
 */
#include "views/tree/QuillonProjectTreePlot.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <algorithm>

namespace quillon {

// Seen as scales, the limits meet: 8 h turns into 40 h below 2 pixels per hour and comes back
// above 2, and 40 h and 160 h swap at 0.4. Exactly on a limit the step stays as it is, so it does
// not flip back and forth.
float ProjectTreeMarkHoursForScale(float MarkHours, float ScaleHoursToPixels) {
  const float u = MarkHours;
  const float cell = u * ScaleHoursToPixels;
  if (u <= 8 && cell < 16) return 40;
  if (u == 40 && cell > 80) return 8;
  if (u == 40 && cell < 16) return 160;
  if (u == 160 && cell > 64) return 40;
  return u;
}

bool ProjectTreeMouseWheelZoom(TQuillon_ProjectTreePlotState& Plot, int WheelDelta, float X) {
  if (X <= Plot.PlotAreaStartX) return false;
  const float s = Plot.ScaleHoursToPixels;
  // One event is one step however large the delta: from 4.0 the scale goes to 3.6, then 3.24, and
  // dividing by the same factor leads back.
  Plot.ScaleHoursToPixels = WheelDelta >= 0 ? std::min(4.0f, s / 0.9f) : std::max(0.1f, s * 0.9f);
  Plot.MarkHours = ProjectTreeMarkHoursForScale(Plot.MarkHours, Plot.ScaleHoursToPixels);
  return true;
}

std::string ProjectTreeHeaderLegendText(int I, float MarkHours, const FormatSettings& Format) {
  return FormatFloat(static_cast<double>(I) * MarkHours * 5, 0, DigitGrouping::None, Format) + " h";
}

void DrawProjectTreeHeaderLegend(QPainter& Painter, const QRectF& Rect, const TQuillon_ProjectTreePlotState& Plot,
                                 uint32_t TextColor, uint32_t TickColor, const FormatSettings& Format) {
  // At the initial 8 h and 4 pixels per hour, a label covers 160 pixels.
  double g = static_cast<double>(Plot.MarkHours) * 5 * Plot.ScaleHoursToPixels;
  // A step below half a pixel would never end the loop in reasonable time: one interval only.
  if (g < 0.5) g = 1000000;
  Painter.save();
  Painter.translate(Rect.topLeft());
  QFont font = Painter.font();
  font.setPointSizeF(12);
  Painter.setFont(font);
  const double width = Rect.width();
  const double height = Rect.height();
  int i = 1;
  for (double x = 0; x < width; x += g, ++i) {
    const double r = std::min(width, x + g);
    Painter.setPen(QColor::fromRgba(TextColor));
    // The text ends 2 pixels early to leave room for the tick.
    Painter.drawText(QRectF(QPointF(x, 0), QPointF(r - 2, height)), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(ProjectTreeHeaderLegendText(i, Plot.MarkHours, Format)));
    Painter.fillRect(QRectF(QPointF(r - 2, 0), QPointF(r, height)), QColor::fromRgba(TickColor));
  }
  Painter.restore();
}

}  // namespace quillon
