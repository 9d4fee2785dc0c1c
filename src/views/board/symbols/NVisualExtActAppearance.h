#pragma once

// The look of an external activity on the planning board: the style's outline with three overlay
// layers that show whether it waits to start, should have started (its start date has passed and it
// is not ready) or is ready; the click area, the name label, the selection glow and the connection
// points. Only the criticality colour mode changes it; the size modes do not. A pure function of
// the row, its context, the style and the view settings.
//
// A layer colour of exactly 1 in the style stands for the label's font colour.
//
// Pure; any thread.

#include <string>

#include "model/plan/INorvaneExtActivityItem.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/NVisualSymbolLook.h"

namespace quillon {

enum class TNVisualExtActState : uint8_t { Waiting, Late, Ready };

struct TNVisualExtActAppearance {
  bool Hidden = false;  // the row is deleted
  TNVisualExtActState State = TNVisualExtActState::Waiting;
  double Width = 0;
  double Height = 0;
  TNVisualRect Placement;
  TNVisualShapeKey Shape = TNVisualShapeKey::ExtActShape;
  TNVisualShapeLook Symbol;
  TNVisualLayerLook Layer2;
  TNVisualLayerLook Layer3;
  TNVisualLayerLook Layer4;
  // The only part that takes the mouse (TNVisualShapeKey::UnitSquare), drawn fully transparent.
  TNVisualRect ClickRect;
  TNVisualLabelLook Label;
  std::string Description;
  TNVisualGlowLook Glow;
  TNVisualConnectionPointLook TopPoint;
  TNVisualConnectionPointLook BottomPoint;
};

// LastLabelY: the label's y from the previous look; the size modes leave it there.
TNVisualExtActAppearance NVisualExtActAppearance(const INorvaneExtActivityItem& Row,
                                                 const TNVisualSymbolContext& Context,
                                                 const TNVisualPlanModelStyle& Style, const TNVisualViewSettings& View,
                                                 TNVisualSelection Selection, double LastLabelY = 0);

}  // namespace quillon
