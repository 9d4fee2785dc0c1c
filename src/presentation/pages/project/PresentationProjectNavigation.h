#pragma once

// How the viewer moves around the project page's drawing, apart from the drawing itself: the plan's
// wheel zoom about the pointer, the timeline's scale steps, the pan steps of the arrow and w, a, s, d
// keys, and the size-mode cycle of e and q. The project page applies the results to its drawing's
// state (zoom, pan, pending pan, timeline scale, size mode). Pure functions; any thread.

#include <QChar>
#include <QPointF>
#include <QSizeF>
#include <Qt>

namespace quillon {

// The plan's zoom bounds: a step is taken only from below the upper and from above the lower bound,
// so one step may pass them a little (10.3, 0.097).
inline constexpr double kPresentationPlanZoomMax = 10;
inline constexpr double kPresentationPlanZoomMin = 0.1;
inline constexpr double kPresentationPlanZoomFactor = 1.03;

struct TPresentationPlanZoom {
  double Zoom = 1;
  // The pending pan that keeps the plan point under the pointer where it was.
  QPointF PanDelta;
  bool Changed = false;
};

// One wheel notch in the plan (Delta > 0 in, < 0 out) at MousePos over a view of ViewSize whose pan
// is Pan.
TPresentationPlanZoom PresentationPlanWheelZoom(double Zoom, QPointF Pan, QPointF MousePos, QSizeF ViewSize, int Delta);

// One wheel notch in the timeline: half a step below 3 (and out from exactly 3), a whole one above;
// within 1 … 20.
double PresentationTimelineScaleStep(double Scale, int Delta);

enum class TPresentationProjectView { Plan, Timeline };

// The pan of a released key (arrows or w, a, s, d): in the plan 3 % of the page height each way, in
// the timeline a month, a week or a day across (by the scale) and a row down; Ctrl triples it. None
// with Shift held or for any other key.
QPointF PresentationProjectPanStep(TPresentationProjectView View, double PageHeight, double LumioScale,
                                   double LineHeight, int Key, QChar KeyChar, Qt::KeyboardModifiers Shift);

// The next (Direction 1, key e) or previous (-1, key q) of the five size modes, wrapping around.
int PresentationNextZephraMode(int Mode, int Direction);

}  // namespace quillon
