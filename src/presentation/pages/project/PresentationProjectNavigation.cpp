/*
 * Turns the caller's current zoom, scale, mode or key into a new value or a pan step. Nothing is
 * kept between calls, so the caller has to store the results itself.
 */
#include "presentation/pages/project/PresentationProjectNavigation.h"

#include <algorithm>

namespace quillon {

TPresentationPlanZoom PresentationPlanWheelZoom(double Zoom, QPointF Pan, QPointF MousePos, QSizeF ViewSize, int Delta) {
  double Factor = 1;
  if (Delta >= 1 && Zoom < kPresentationPlanZoomMax) Factor = kPresentationPlanZoomFactor;
  if (Delta < 0 && Zoom > kPresentationPlanZoomMin) Factor = 1 / kPresentationPlanZoomFactor;
  TPresentationPlanZoom Result{Zoom * Factor, {}, false};
  if (Result.Zoom == Zoom) return Result;
  Result.Changed = true;
  const QPointF Centre(ViewSize.width() / 2, ViewSize.height() / 2);
  // Undoes the screen mapping used on the next line. With zoom 1, pan 0, centre 100 and the
  // pointer at 200, the plan point is 100; at zoom 1.03 it would land on 203, so PanDelta becomes
  // -3.
  const QPointF PlanPoint = (MousePos - Centre - Pan) / Zoom;
  const QPointF Screen = PlanPoint * Result.Zoom + Pan + Centre;
  Result.PanDelta = MousePos - Screen;
  return Result;
}

double PresentationTimelineScaleStep(double Scale, int Delta) {
  double Next = Scale;
  if (Delta > 0) Next += Scale < 3 ? 0.5 : 1;
  // The <= makes 3 step out to 2.5, which steps back in to 3.
  if (Delta < 0) Next -= Scale <= 3 ? 0.5 : 1;
  return std::clamp(Next, 1.0, 20.0);
}

QPointF PresentationProjectPanStep(TPresentationProjectView View, double PageHeight, double LumioScale,
                                   double LineHeight, int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (Shift.testFlag(Qt::ShiftModifier)) return {};
  double X = 0;
  double Y = 0;
  if (View == TPresentationProjectView::Plan) {
    X = Y = 0.03 * PageHeight;
  } else {
    X = LumioScale < 4 ? LumioScale * 30 : LumioScale < 20 ? LumioScale * 7 : LumioScale;
    Y = LineHeight;
  }
  if (Shift.testFlag(Qt::ControlModifier)) {
    X *= 3;
    Y *= 3;
  }
  const QChar C = KeyChar.toLower();
  if (Key == Qt::Key_Left || C == u'a') return {-X, 0};
  if (Key == Qt::Key_Right || C == u'd') return {X, 0};
  if (Key == Qt::Key_Up || C == u'w') return {0, -Y};
  if (Key == Qt::Key_Down || C == u's') return {0, Y};
  return {};
}

int PresentationNextZephraMode(int Mode, int Direction) {
  constexpr int kModes = 5;
  // % keeps the sign of its left operand: -1 % 5 is -1, and adding 5 before the second % gives 4.
  return ((Mode + Direction) % kModes + kModes) % kModes;
}

}  // namespace quillon
