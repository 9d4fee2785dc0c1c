#pragma once

// Where the description overlay puts its panels inside a host of a given size: the main panel
// alone, and the pair of panels when a side panel (project information on the left, progress on
// the right) opens beside it. Rectangles in the host's logical pixels. Pure functions, any thread.

#include <QRectF>
#include <QSizeF>

namespace quillon {

// The tallest a panel becomes; taller hosts keep it centred.
inline constexpr double kDescriptionOverlayMaxPanelHeight = 1166.4;
// Below this host width no side panel opens and the side buttons are not offered.
inline constexpr double kDescriptionOverlaySideMinWidth = 840;

// The main panel: centred, at most MaxWidth wide and 30 from either side, 5 % of the height from
// the top (or centred when the host is taller than the tallest panel). Rounded halves to even.
QRectF DescriptionOverlay_CalcMainArea(QSizeF Host, double MaxWidth);

// The pair of rectangles for a side panel: L on the left, R on the right, D the wanted width of R;
// ProjectNode widens the left one (720 instead of 600). False (L empty, R the main area of width D)
// when the host is narrower than 840.
bool DescriptionOverlay_CalcSideAreas(QSizeF Host, bool ProjectNode, double D, QRectF& L, QRectF& R);

}  // namespace quillon
