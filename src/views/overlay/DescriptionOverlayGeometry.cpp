/*
 * Computes the rectangles of the main panel and of a main and side panel pair from the host size
 * alone. Both functions share OverlayPanelTop, so panels keep the same top and height when a side
 * panel opens or closes.
 */
#include "views/overlay/DescriptionOverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
double OverlayRoundEven(double Value)
{
  return std::nearbyint(Value);
}

// Top of a panel: 5 % of the height, or the offset that centres the tallest panel.
double OverlayPanelTop(double H)
{
  double top = OverlayRoundEven(H * 0.05);
  const double centred = (H - kDescriptionOverlayMaxPanelHeight) * 0.5;
  // Centring takes over above a height of 1296. At 1400 the 5 % top is 70 and the centred one
  // 116.8, so the top becomes 117.
  if (centred > top)
    top = OverlayRoundEven(centred);
  return top;
}

}  // namespace

QRectF DescriptionOverlay_CalcMainArea(QSizeF Host, double MaxWidth)
{
  const double W = Host.width();
  const double H = Host.height();
  const double cx = OverlayRoundEven(W * 0.5);
  // The 60 keeps 30 free on either side: a host 500 wide with a larger MaxWidth gives a panel from
  // 30 to 470.
  const double w = std::min(MaxWidth, W - 60);
  const double half = OverlayRoundEven(w * 0.5);
  const double top = OverlayPanelTop(H);
  const double bottom = OverlayRoundEven(H - top);
  return QRectF(QPointF(cx - half, top), QPointF(cx + half, bottom));
}

bool DescriptionOverlay_CalcSideAreas(QSizeF Host, bool ProjectNode, double D, QRectF& L, QRectF& R)
{
  const double W = Host.width();
  const double H = Host.height();
  const double f = ProjectNode ? 720 : 600;
  if (W < kDescriptionOverlaySideMinWidth) {
    L = QRectF();
    R = DescriptionOverlay_CalcMainArea(Host, D);
    return false;
  }
  const double t = OverlayPanelTop(H);
  const double height = OverlayRoundEven(H - 2 * t);
  // Roomy host: the left panel takes spare width up to 720 and the pair is centred with a gap of
  // 20. With W = 1600, D = 700 and f = 600, the left one runs from 80 to 800 and the right one
  // from 820 to 1520.
  if (W > f + 60 + D) {
    const double rw = std::min(D, W - 60 - f);
    const double lw = std::min(std::max(f, W - rw - 60), 720.0);
    const double left = (W - rw - lw - 20) * 0.5;
    L = QRectF(left, t, lw, height);
    R = QRectF(left + lw + 20, t, rw, height);
    return true;
  }
  // Only the top and height of this main area are used; the x values are replaced below.
  R = DescriptionOverlay_CalcMainArea(Host, D);
  L = QRectF(20, R.top(), f, R.height());
  R = QRectF(L.left() + f + 20, R.top(), std::min(W - 60 - f, D), R.height());
  // A right panel under 390 is too narrow, so both share the width. With W = 1000, D = 700 and f =
  // 600 it would get 340; instead each gets 470.
  if (R.width() < 390) {
    L.setWidth((W - 60) * 0.5);
    R = QRectF(L.right() + 20, R.top(), std::min(W - 60 - L.width(), D), R.height());
  }
  return true;
}

}  // namespace quillon
