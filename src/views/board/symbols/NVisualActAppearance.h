#pragma once

// The look of an activity on the planning board: the ball (or, in the size modes, the animated
// circle or pie), its colour by the board's colour mode, the status marks, the name label, the
// selection glow and the two connection points. A pure function of the activity's row, its
// context (NVisualSymbolContext.h), the board's style record and view settings; the scene's
// activity item draws the result and animates its circle (TNVCircle) towards Circle.
//
// Guarded cases: work figures that are not positive (a new activity without work and without a
// scheduler result) give a circle of diameter 0 and a gradient ratio of 1, never a division by
// zero or the square root of a negative number; a responsible person the registry lacks draws the
// activity in the style's DefaultColor in the person colour mode.
//
// Pure; any thread.

#include <cstdint>
#include <string>

#include "model/plan/INorvaneActItem.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/NVisualSymbolLook.h"
#include "widgets/TNVCircle.h"

namespace quillon {

// Where the status marks sit: on the symbol (normal mode) or on the circle, so that they scale
// with it (size modes).
enum class TNVisualMarkHost : uint8_t { Symbol, Circle };

// The animated circle behind the activity (TNVCircle::ChangeTo with these values).
struct TNVisualCircleLook {
  bool Visible = false;  // false: animate to the diameter, then hide (normal mode)
  TCircleFillKind Kind = TCircleFillKind::None;
  double Diameter = 0;
  double GradientRatio = 1;
  double CenterX = 0;  // relative to the symbol's top-left corner
  double CenterY = 0;
  uint32_t FillColour = 0;
  // The gradient's centre (Color1) and edge (Color) colours.
  uint32_t GradientColour1 = 0;
  uint32_t GradientColour = 0;
  bool Stroke = false;
  uint32_t StrokeColour = 0;
  double StrokeWidth = 3;
  bool operator==(const TNVisualCircleLook&) const = default;
};

// The work-left wedge of the pie mode; angles in degrees, 90 at the bottom of the circle.
struct TNVisualPieLook {
  bool Visible = false;
  double StartAngle = 0;
  double EndAngle = 0;
  TNVisualFill Fill = TNVisualFill::None;
  uint32_t FillColour = 0;
  uint32_t StrokeColour = 0;
  double StrokeWidth = 3;
  bool operator==(const TNVisualPieLook&) const = default;
};

struct TNVisualActAppearance {
  // The row is deleted: hide the symbol (and drop the scene's selection when it was selected).
  bool Hidden = false;
  // The colour the colour mode gives (C) and the dash of the symbol's outline.
  uint32_t Colour = 0;
  TNVisualDash Dash = TNVisualDash::Solid;
  // Size of the symbol; the size modes keep the size it last had.
  double Width = 0;
  double Height = 0;
  // The symbol's top-left corner on the surface.
  TNVisualRect Placement;
  // The symbol's own path (ActShape) and look. In normal mode the look is applied when the
  // circle's shrink animation has ended (SymbolLookWhenCircleDone); in the size modes at once.
  TNVisualShapeLook Symbol;
  bool SymbolLookWhenCircleDone = false;
  // Status marks: the cross (XShape), the ongoing mark (OngoingShape, inset by 5 on every side) and
  // the triangle (TriangleShape).
  TNVisualMarkHost MarkHost = TNVisualMarkHost::Symbol;
  TNVisualLayerLook Cross;
  TNVisualLayerLook Ongoing;
  TNVisualLayerLook Triangle;
  TNVisualCircleLook Circle;
  TNVisualPieLook Pie;
  TNVisualLabelLook Label;
  // The hint's source text (the item shows a preview of it).
  std::string Description;
  TNVisualGlowLook Glow;
  TNVisualConnectionPointLook TopPoint;     // incoming end
  TNVisualConnectionPointLook BottomPoint;  // outgoing end
};

// LastWidth, LastHeight: the symbol's size from its previous look, kept by the size modes; 0 (never
// drawn) stands for the style's ball size.
TNVisualActAppearance NVisualActAppearance(const INorvaneActItem& Row, const TNVisualSymbolContext& Context,
                                           const TNVisualPlanModelStyle& Style, const TNVisualViewSettings& View,
                                           TNVisualSelection Selection, double LastWidth = 0, double LastHeight = 0);

// The colour and outline dash of an activity in the view's colour mode (step one of the look).
struct TNVisualActColour {
  uint32_t Colour = 0;
  TNVisualDash Dash = TNVisualDash::Solid;
  bool operator==(const TNVisualActColour&) const = default;
};
TNVisualActColour NVisualActColour(const INorvaneActItem& Row, const TNVisualSymbolContext& Context,
                                   const TNVisualPlanModelStyle& Style, const TNVisualViewSettings& View);

}  // namespace quillon
