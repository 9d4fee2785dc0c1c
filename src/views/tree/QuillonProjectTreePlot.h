#pragma once

// The project tree's bar plot scale: one hour scale shared by every row, the grid step that
// follows it, the mouse-wheel zoom rule and the plot header that names the hours. The state lives
// in the controller; these functions only read and write the record handed in.
//
// Coordinates are the painted widget's logical pixels. Main thread (the header painter); the rules
// are pure and may run anywhere.

#include <cstdint>
#include <string>

#include "core/FormatSettings.h"

class QPainter;
class QRectF;

namespace quillon {

struct TQuillon_ProjectTreePlotState {
  // x where the plot begins, in the coordinates of the row painted last (written by the painter).
  float PlotAreaStartX = 0;
  float ScaleHoursToPixels = 4.0f;            // pixels per hour, 0.1 to 4.0
  float MarkHours = 8.0f;                     // hours per grid cell: 8, 40 or 160
  bool PlotShowWorkDone = false;              // bars include the work already done
  bool PlotHighlightSelectedProject = false;  // rows of other projects get a dimmed background
  int32_t SelectedProjectId = 0;
};

// The grid step that follows a new scale (at most one rule applies): a cell stays at least 16
// pixels wide, growing from a working day (8 h) to a week (40 h) to four weeks (160 h) and back.
float ProjectTreeMarkHoursForScale(float MarkHours, float ScaleHoursToPixels);

// The wheel over the tree at x: false, and nothing changed, when x lies on or left of the plot's
// start; otherwise the scale zooms in (WheelDelta >= 0, by 1/0.9 up to 4.0) or out (by 0.9 down to
// 0.1), the grid step follows, and the result is true (the host repaints and marks the event
// handled).
bool ProjectTreeMouseWheelZoom(TQuillon_ProjectTreePlotState& Plot, int WheelDelta, float X);

// The plot header's label texts from the left: label i (1, 2, ...) names i × MarkHours × 5 hours
// ("40 h", "80 h", ... at the initial scale). Pure.
std::string ProjectTreeHeaderLegendText(int I, float MarkHours, const FormatSettings& Format);

// Paints the plot header into Rect (its own coordinates, x from 0): a label right-aligned at the
// end of every five grid cells and a 2-pixel tick there. TextColor and TickColor are ARGB.
void DrawProjectTreeHeaderLegend(QPainter& Painter, const QRectF& Rect, const TQuillon_ProjectTreePlotState& Plot,
                                 uint32_t TextColor, uint32_t TickColor, const FormatSettings& Format);

}  // namespace quillon
