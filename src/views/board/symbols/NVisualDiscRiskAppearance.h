#pragma once

// The look of a discrete risk on the planning board: a flat diamond with a three-part state mark
// (open, resolved OK, resolved failed), a border when outlines are off, the probability in percent
// while the risk is open, the name below, the stem down to the lowest source of a risk-resolved
// dependency, the selection glow and the four connection points (incoming, outgoing, risk and
// resolve ends). The board's colour and size modes do not change risks. A pure function of the
// row, its context (the stem length the node carries, see NorvaneZephraSymbolHelper.h), the style
// and the view settings.
//
// Pure; any thread.

#include <string>

#include "model/plan/INorvaneDiscRiskItem.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/NVisualSymbolLook.h"

namespace quillon {

class INorvanePTDiscRiskNode;

struct TNVisualDiscRiskAppearance {
  bool Hidden = false;  // the row is deleted
  double Width = 0;
  double Height = 0;
  TNVisualRect Placement;
  // The diamond (TNVisualShapeKey::DiscRiskDiamond, fitted into the symbol).
  TNVisualShapeLook Symbol;
  // The border behind the diamond, shown only while the style draws no outlines.
  TNVisualLayerLook Border;
  TNVisualLayerLook Layer2;
  TNVisualLayerLook Layer3;
  TNVisualLayerLook Layer4;
  TNVisualLabelLook Label;
  // The probability text, shown while the risk is open.
  TNVisualLabelLook RiskText;
  std::string Description;
  // The stem: 3 wide, StemLength high, at (StemX, StemY) relative to the symbol. Its length is
  // what the node must carry (0 when the style has no stems).
  bool StemVisible = false;
  uint32_t StemColour = 0;
  double StemX = 0;
  double StemY = 0;
  float StemLength = 0;
  TNVisualGlowLook Glow;
  TNVisualConnectionPointLook TopPoint;
  TNVisualConnectionPointLook BottomPoint;
  TNVisualConnectionPointLook RiskPoint;
  TNVisualConnectionPointLook ResolvePoint;
};

TNVisualDiscRiskAppearance NVisualDiscRiskAppearance(const INorvaneDiscRiskItem& Row,
                                                     const TNVisualSymbolContext& Context,
                                                     const TNVisualPlanModelStyle& Style,
                                                     const TNVisualViewSettings& View, TNVisualSelection Selection);

// Brings the node's stem length up to date before the look is made: with the style's stems the
// length reaching the lowest source of a live risk-resolved dependency
// (NorvaneZephraSymbolHelper_CalcDiscRiskStemLength), without them 0. Returns whether the length
// changed, in which case the scene re-attaches its dependency lines. Main thread.
bool NVisualUpdateDiscRiskStem(INorvanePTDiscRiskNode& Node, const TNVisualPlanModelStyle& Style);

// The probability of an open risk as the symbol shows it: the percent rounded to a whole number
// (halves away from zero) and " %", e.g. "33 %" for 33.3. Values that are not finite show "0 %".
std::string NVisualDiscRiskProbabilityText(double RiskProbability);

}  // namespace quillon
