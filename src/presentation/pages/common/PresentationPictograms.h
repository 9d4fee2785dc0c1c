#pragma once

// The small pictograms the presentation pages draw beside project names: the project (three
// circles) and the status marks laid over it, all in a 32 × 32 box. Authored for this program.
// Main thread (painter paths).

#include <QPainterPath>

#include "model/plan/TNorvaneProjectsTypes.h"

namespace quillon {

// Three circles of radius 6.5 at (7.5, 7.5), (12.5, 23.5) and (24.5, 10.5).
QPainterPath PresentationProjectPictogram();
// The status mark: a light bulb (idea), a calendar (planned), two bars (paused), a check mark
// (done), circular arrows (ongoing), a flag (closed); empty for an active project, which shows none.
QPainterPath PresentationProjectStatusMark(TNorvaneProjectStatus Status);

}  // namespace quillon
