#pragma once

// Changing a font's size relative to what it is. The program's fonts are sized in pixels (the
// default-font rule and the style records give pixel sizes), Qt's own defaults in points; a font
// has only one of the two, and the other reads -1, so adding to pointSizeF() of a pixel font gives
// a font of about one point and a QFont warning. These helpers read the size in whichever unit the
// font has and write it back in the same unit. Any thread (QFont is a value).

#include <QFont>

namespace quillon {

// The font's size in points: its point size, or its pixel size at 96 logical pixels per inch
// (0.75 points per pixel), or, with neither set, what the font resolves to.
double FontPoints(const QFont& Font);

// Font with its size set to Points x Factor + AddPoints, at least MinPoints, in the font's own unit
// (a pixel font stays a pixel font, rounded to whole pixels, at least 1).
QFont ResizedFont(QFont Font, double Factor, double AddPoints = 0, double MinPoints = 1);

}  // namespace quillon
