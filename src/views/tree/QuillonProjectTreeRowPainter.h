#pragma once

// Paints one row of the project tree over the view's own row drawing: the group's colour band, the
// priority-point symbol, the name, the six column texts with the person symbol, and, right of the
// columns, the bar plot of hours (work done, expected remaining work, the box plot of the remaining
// work's spread) on the grid of the shared scale.
//
// Coordinates: Rect is the row's rectangle in the painter's coordinates as the delegate gets it;
// the painter works in the row's own coordinates (Rect's top-left is (0, 0)) and restores the
// painter's state when done. Cost: no allocation besides the texts; the five symbol paths are made
// once (TQuillon_ProjectTreeSymbolShapes) and only scaled into each rectangle. Main thread.

#include <QPainterPath>
#include <cstdint>

#include "views/tree/QuillonProjectTreePlot.h"
#include "views/tree/TQuillon_ProjectTreeColumnType.h"
#include "views/tree/TQuillon_ProjectTreeViewMode.h"

class QPainter;
class QRectF;

namespace quillon {

class TQuillon_ProjectTreeViewItem;

// The symbols drawn in rows, parsed once from the style record's shape strings.
struct TQuillon_ProjectTreeSymbolShapes {
  QPainterPath PersonShape;
  QPainterPath PersonShapeTeam;
  QPainterPath PersonShapeImaginary;
  QPainterPath PersonShapeUnassigned;
  QPainterPath PrioPointShape;

  // From the program's style record (read once if not yet read).
  static TQuillon_ProjectTreeSymbolShapes FromStyle();
};

// What the painter reads besides the row and the plot scale.
struct TQuillon_ProjectTreeRowPaintOptions {
  int FirstColumnX = 250;   // x of the first value column for a top-level row
  int Indentation = 20;     // the tree view's indentation per level
  bool CheckBoxes = false;  // the view shows check boxes (the name starts 20 pixels further right)
  bool Selected = false;    // the row is the current one (its plot background is marked)
  TQuillon_ProjectTreeColumns ColumnType = ProjectTreeColumnPreset(1).Columns;
  TQuillon_ProjectTreeViewMode ViewMode = QZK_PTVM_DEFAULT;
  const TQuillon_ProjectTreeSymbolShapes* Shapes = nullptr;  // nullptr draws no symbols
};

// Paints Row into Rect. Writes Plot.PlotAreaStartX (the x where the plot begins, in the row's own
// coordinates) unless the view mode is QZK_PTVM_ONECOL.
void PaintProjectTreeRow(QPainter& Painter, const QRectF& Rect, const TQuillon_ProjectTreeViewItem& Row,
                         const TQuillon_ProjectTreeRowPaintOptions& Options, TQuillon_ProjectTreePlotState& Plot);

// Whether a row's plot background is dimmed: with the highlight option, every row that does not
// belong to the selected project (category, person and work-type rows always).
bool ProjectTreeRowPlotDimmed(const TQuillon_ProjectTreeViewItem& Row, const TQuillon_ProjectTreePlotState& Plot);

}  // namespace quillon
