#pragma once

// The look of a milestone on the planning board: one symbol for every kind of milestone, its
// outline and up to three overlay layers chosen by the row's flags (start point, priority point,
// tollgate passed or not, deadline missed, at risk or kept, reached), the click area, the name
// label, the selection glow and the connection points. The board's colour and size modes do not
// change milestones. A pure function of the row, its context, the style and the view settings.
//
// "Today" is the whole part of the view's Now: a deadline counts as missed from its own day on.
//
// Pure; any thread.

#include <optional>
#include <string>

#include "model/plan/INorvaneMilestonesItem.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/NVisualSymbolLook.h"

namespace quillon {

struct TNVisualMilestoneAppearance {
  bool Hidden = false;  // the row is deleted
  double Width = 0;
  double Height = 0;
  TNVisualRect Placement;
  TNVisualShapeKey Shape = TNVisualShapeKey::MilestoneShape;
  TNVisualShapeLook Symbol;
  // Second and third layer: check, waiting, done, missed-deadline and risk marks.
  TNVisualLayerLook Layer2;
  TNVisualLayerLook Layer3;
  // The priority-point star; none: leave the layer as it is (a start point does not touch it).
  std::optional<TNVisualLayerLook> Layer4;
  // The only part that takes the mouse; drawn fully transparent.
  TNVisualShapeKey ClickShape = TNVisualShapeKey::MilestoneClickArea;
  TNVisualRect ClickRect;
  TNVisualLabelLook Label;
  std::string Description;
  TNVisualGlowLook Glow;
  TNVisualConnectionPointLook TopPoint;     // never shown on a start point
  TNVisualConnectionPointLook BottomPoint;
};

TNVisualMilestoneAppearance NVisualMilestoneAppearance(const INorvaneMilestonesItem& Row,
                                                       const TNVisualSymbolContext& Context,
                                                       const TNVisualPlanModelStyle& Style,
                                                       const TNVisualViewSettings& View, TNVisualSelection Selection);

}  // namespace quillon
