#pragma once

// The guide's easing curves and the two outlines the overlay draws around a highlighted control and
// a dialog bubble. Positions are in points of the host (the main window's overlay layer); negative
// values measure from the host's right and bottom edges, so one step fits any window size.
//
// Pure functions; any thread.

#include <QPainterPath>
#include <QSizeF>

#include "demo/tour/WuboDefinitionTypes.h"

namespace quillon {

// The eased value of X in 0..1: linear X; sine sin(X·π/2); cubic in X³; cubic out 1 - (1 - X)³;
// cubic in-out 4X³ below 0.5, else 1 - (2 - 2X)³ / 2.
double WuboEase(TWuboEasing Easing, double X);

// A circle of Diameter around (CenterX, CenterY). A negative diameter fills the space right of and
// below the centre: above -10 it is that free space (the smaller of width and height) less |d|, from
// -10 down it is |d|; either way the circle sits in the middle of the free space.
QPainterPath WuboCirclePath(QSizeF Host, double CenterX, double CenterY, double Diameter);

// A clockwise rounded rectangle starting on the left edge below the top-left corner. The host's
// width (height) is capped by MaxWidth (MaxHeight) when that is above 0; a negative Width (Height)
// ends |Width| short of that right (bottom) edge. The corner radius is kept within half the smaller
// side and at least 0.
QPainterPath WuboRoundedRectPath(QSizeF Host, double MaxWidth, double MaxHeight, double Left, double Top,
                                 double Width, double Height, double CornerRadius);

}  // namespace quillon
