#pragma once

// Where the guide overlay puts a step's parts: the dialog panel, the highlight outline, the hint's
// caption and hand-drawn arrow, the exit and menu buttons and the backdrop's holes. Positions are
// in points of the host (the main window's overlay layer). The host area of a step is the host's
// size with the width capped by the step's MaxX and the height by its MaxY when those are above 0
// (pages whose content stops growing at that width); negative positions count from that area's right
// or bottom edge.
//
// Pure functions; any thread. Painting is TWuboOverlay's (TWuboOverlay.h).

#include <optional>

#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QSizeF>

#include "demo/tour/WuboDefinitionTypes.h"

namespace quillon {

// The host size with MaxX and MaxY applied.
QSizeF WuboHostArea(QSizeF Host, const TWuboStep& Step);

// The panel's rectangle: the step's dialog size (100 by 50 while the guide grows in), at its left
// and top, where exactly -1 centres it in the host area and below -1 counts from the right (bottom)
// edge.
QRectF WuboDialogRect(QSizeF Host, const TWuboStep& Step, bool Activating);

// The panel of Dialog (from WuboDialogRect) kept inside a host smaller than the step was laid out
// for: narrowed and lowered to the host less an inset (its text then scrolls), then moved in from the
// edge it crosses, so the bubble, its exit and menu buttons and its button lines stay on screen.
// Unchanged when it fits.
QRectF WuboFitDialogRect(QSizeF Host, const QRectF& Dialog);

// The step's highlight outline with the pulse factor F (0..1): a circle or a rounded rectangle
// (radius 15) grown by the step's pulse times F. A circle whose diameter d lies between -10 and 0
// lights the whole area right of and below its centre instead, ending |d| short of the right and
// bottom edges (a rounded rectangle). nullopt when the step has no highlight.
std::optional<QPainterPath> WuboHighlightOutline(QSizeF Host, const TWuboStep& Step, double F);

// What a step asks the user to do on its highlighted control while it is shown: click it (a page's
// button, a tree's project, the tour's own switches), double-click it (a project to open) or drag in
// it (a row to reorder). None for the steps that only show and tell.
enum class TWuboStepAction : uint8_t { None, Click, DoubleClick, Drag };
TWuboStepAction WuboStepAction(const TWuboStep& Step);

// Where the step's action reaches the control under the overlay: inside its highlight at rest (the
// ring's inner half stays the overlay's, so the ring shows whole). Empty when the step asks for no
// action or has no highlight.
QRegion WuboActionRegion(QSizeF Host, const TWuboStep& Step);

// The bubble around the panel (6 points of margin, radius 15) and its pointer towards the guide.
QPainterPath WuboBubblePath(const QRectF& Panel);
QPainterPath WuboBubblePointer(const QRectF& Panel);

// The exit and menu buttons' places at the panel's top right corner (both 20 by 20).
QRectF WuboExitButtonRect(const QRectF& Panel);
QRectF WuboMenuButtonRect(const QRectF& Panel);

enum class TWuboHintSide : uint8_t { None, Right, Left };

// A hint as drawn: the arrow's point, the vector from it to the caption's end of the tail, and on
// which side of that end the caption sits ("WhiteBoardArrowR": starting there; "WhiteBoardArrowL":
// ending there). Side None: the style draws nothing.
struct TWuboHintPlacement {
  TWuboHintSide Side = TWuboHintSide::None;
  QPointF Point;
  QSizeF Vector;
  // Where the caption starts (Right) or ends (Left), and its baseline before half its measured
  // height is added.
  double CaptionX = 0;
  double CaptionTop = 0;
};
TWuboHintPlacement WuboHintPlacement(QSizeF Host, const TWuboStep& Step);

// The placement with its caption (CaptionWidth wide, Ascent above and Descent below its baseline
// once half of LineHeight is added to CaptionTop) moved inside the host less an inset where it
// would cross an edge; the arrow's point stays on the control it shows, its vector follows the
// caption.
TWuboHintPlacement WuboFitHintCaption(QSizeF Host, TWuboHintPlacement Placement, double CaptionWidth, double Ascent,
                                      double Descent, double LineHeight);

// The placement with its caption (measured as for WuboFitHintCaption) moved off the dialog's bubble
// around Panel, where a smaller host brought the two together (white on white the caption would not
// show): above the bubble or below it, whichever is the shorter move inside the host less an inset.
// Unchanged when they lie apart or neither side has room.
TWuboHintPlacement WuboKeepCaptionOffBubble(QSizeF Host, TWuboHintPlacement Placement, const QRectF& Panel,
                                            double CaptionWidth, double Ascent, double Descent, double LineHeight);

// The hand-drawn arrow: a curved tail from the caption end (Point + Vector, moved back by D) to the
// point, then a head drawn from the point, turned along the tail's end and shrunk for short arrows.
// D is 10 for a right-hand caption and -10 for a left-hand one.
QPainterPath WuboHintArrowPath(double Left, double Top, double Width, double Height, double D);

}  // namespace quillon
