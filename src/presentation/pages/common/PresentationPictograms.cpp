/*
 * Builds vector paths for the project symbol and its status marks. Both functions return a new
 * path in the same coordinates, so a caller can draw the mark straight over the symbol without
 * moving it.
 */
#include "presentation/pages/common/PresentationPictograms.h"

#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {

QPainterPath PresentationProjectPictogram() {
  QPainterPath Path;
  // The centres are more than 16 units apart and the diameter is 13, so the circles do not touch;
  // together they span 1 to 31 across and 1 to 30 down.
  Path.addEllipse(QPointF(7.5, 7.5), 6.5, 6.5);
  Path.addEllipse(QPointF(12.5, 23.5), 6.5, 6.5);
  Path.addEllipse(QPointF(24.5, 10.5), 6.5, 6.5);
  return Path;
}

QPainterPath PresentationProjectStatusMark(TNorvaneProjectStatus Status) {
  // Each mark sits in the lower right quarter of the pictogram, over its circles.
  switch (Status) {
    case PRJSTATUS_IDEA:
      return NorvaneZephraSymbolHelper_PathFromSvg(
          "M22,14 a6,6 0 1 1 6,10 v3 h-6 v-3 a6,6 0 0 1 0,-10 Z M23,28 h4 v2 h-4 Z");
    case PRJSTATUS_PLANNED:
      return NorvaneZephraSymbolHelper_PathFromSvg("M17,17 h14 v14 h-14 Z M19,21 h10 v8 h-10 Z");
    case PRJSTATUS_PAUSED:
      return NorvaneZephraSymbolHelper_PathFromSvg("M19,17 h4 v14 h-4 Z M26,17 h4 v14 h-4 Z");
    case PRJSTATUS_DONE:
      return NorvaneZephraSymbolHelper_PathFromSvg("M16,24 l3,-3 l4,4 l7,-8 l3,3 l-10,11 Z");
    case PRJSTATUS_ONGOING:
      return NorvaneZephraSymbolHelper_PathFromSvg(
          "M24,16 a8,8 0 0 1 8,8 h3 l-4,5 l-4,-5 h3 a6,6 0 0 0 -6,-6 Z "
          "M24,32 a8,8 0 0 1 -8,-8 h-3 l4,-5 l4,5 h-3 a6,6 0 0 0 6,6 Z");
    case PRJSTATUS_CLOSED:
      return NorvaneZephraSymbolHelper_PathFromSvg("M18,16 h2 v16 h-2 Z M20,16 h11 l-3,4 l3,4 h-11 Z");
    case PRJSTATUS_ACTIVE:
      break;
  }
  // Reached for an active project and for any value without a case above.
  return {};
}

}  // namespace quillon
