#pragma once

// The small pieces every board symbol's look is made of: which of the style's outlines a part
// shows (TNVisualShapeKey), how a part is filled and stroked, a label, the selection glow and the
// connection points, and the view settings the rules read. The appearance rules of the four node
// symbols (NVisualActAppearance.h, NVisualMilestoneAppearance.h, NVisualDiscRiskAppearance.h,
// NVisualExtActAppearance.h) compute these from a row; the scene's items only draw them.
//
// Units: board units (the scene's surface coordinates); positions of a symbol's parts are relative
// to the symbol's top-left corner; colours are 32-bit ARGB. Plain values; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/config/TNVisualPlanModelStyle.h"
#include "views/board/scene/TNVisualPlanModelMode.h"

namespace quillon {

// Which outline a part shows: a shape field of the style record, or one of the fixed outlines of
// the symbols' click areas and the risk's diamond. NVisualShapeText gives the path data.
enum class TNVisualShapeKey : uint8_t {
  None,
  ActShape,
  XShape,
  OngoingShape,
  TriangleShape,
  MilestoneShape,
  MilestoneDoneShape,
  MilestoneMissedDeadlineShape,
  MilestoneRiskShape,
  MilestoneDoneShape2,
  MilestoneCheckShape2,
  MilestoneCheckWaitingShape2,
  MilestoneMissedDeadlineShape2,
  MilestoneMissedDeadlineShape3,
  MilestoneRiskShape2,
  MilestoneRiskShape3,
  StartPoint,
  MilestonePrioPoint,
  ExtActShape,
  ExtActShape2,
  ExtActShape3,
  ExtActShape4,
  ExtActShapeDone,
  ExtActShapeDone2,
  ExtActShapeDone3,
  ExtActShapeDone4,
  ExtActShapeStarted2,
  ExtActShapeStarted3,
  ExtActShapeStarted4,
  DiscRiskDoneShape,
  DiscRiskBorderShape,
  DiscRiskOKShape1,
  DiscRiskOKShape2,
  DiscRiskOKShape3,
  DiscRiskFailShape1,
  DiscRiskFailShape2,
  DiscRiskFailShape3,
  DiscRiskNormalShape1,
  DiscRiskNormalShape2,
  DiscRiskNormalShape3,
  HexagonXShape,
  HexsegnormShape,
  // Fixed outlines, not style fields.
  DiscRiskDiamond,      // the risk's flat diamond, three times wider than high
  MilestoneClickArea,   // where a milestone takes clicks
  StartPointClickArea,  // where a start point takes clicks
  UnitSquare,           // where an external activity takes clicks
};

// The path data of a key: the style's text for a style field (the style must outlive the view),
// the fixed text for the fixed outlines, empty for None.
std::string_view NVisualShapeText(const TNVisualPlanModelStyle& Style, TNVisualShapeKey Key);

enum class TNVisualFill : uint8_t { None, Solid };
enum class TNVisualDash : uint8_t { Solid, Dashed };

// Fill and outline of one path part.
struct TNVisualShapeLook {
  TNVisualFill Fill = TNVisualFill::None;
  uint32_t FillColour = 0;
  bool Stroke = false;  // outline drawn
  uint32_t StrokeColour = 0;
  double StrokeWidth = 1;
  TNVisualDash Dash = TNVisualDash::Solid;
  bool operator==(const TNVisualShapeLook&) const = default;
};

// An overlay layer of a symbol: shown or not, its outline and look.
struct TNVisualLayerLook {
  bool Visible = false;
  TNVisualShapeKey Shape = TNVisualShapeKey::None;
  TNVisualShapeLook Look{};
  bool operator==(const TNVisualLayerLook&) const = default;
};

// A shown layer with a solid fill of Colour and no outline.
inline TNVisualLayerLook NVisualFilledLayer(TNVisualShapeKey Shape, uint32_t Colour) {
  TNVisualLayerLook layer;
  layer.Visible = true;
  layer.Shape = Shape;
  layer.Look.Fill = TNVisualFill::Solid;
  layer.Look.FillColour = Colour;
  return layer;
}

struct TNVisualRect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  bool operator==(const TNVisualRect&) const = default;
};

// A text of a symbol: the name label, the risk's probability.
struct TNVisualLabelLook {
  bool Visible = true;
  std::string Text{};
  uint32_t Colour = 0;
  TNVisualRect Rect{};  // relative to the symbol's top-left corner
  double FontSize = 0;
  std::string FontFamily{};  // empty: keep the label's font
  TFontStyles FontStyles{};
  // When set, the text, centred in Rect as usual, never starts above this y (relative to the
  // symbol): a taller text is pushed down instead, clear of what lies above it.
  std::optional<double> TopLimit{};
  // ARGB; not 0: the text is outlined in it one board unit wide, so that it reads over a symbol of
  // any colour (a risk's name over its diamond).
  uint32_t Halo = 0;
  bool operator==(const TNVisualLabelLook&) const = default;
};

// A connection point: a circle of the style's ConnectionPointSize and ConnectionPointColor.
struct TNVisualConnectionPointLook {
  bool Visible = false;
  double X = 0;  // top-left corner, relative to the symbol's top-left corner
  double Y = 0;
  bool operator==(const TNVisualConnectionPointLook&) const = default;
};

// The selection glow (a glow effect of GlowColour).
struct TNVisualGlowLook {
  bool Enabled = false;
  uint32_t Colour = 0;
  bool operator==(const TNVisualGlowLook&) const = default;
};

// What the scene tells every symbol when it is drawn.
struct TNVisualViewSettings {
  TNVisualPlanModelMode VisualMode = NVPMMode_NORMAL;
  TNVisualPlanColorMode ColorMode = NVPCMode_NORMAL;
  // The person whose activities are drawn opaque in the person colour mode; 0 for none.
  int32_t PersonToHighLight = 0;
  // The hours an activity needs to be drawn at the normal ball size in the size modes (the
  // database-wide setting "ActivityReferenceSize"); 0 or below counts as 40.
  int32_t ActivityReferenceSize = 40;
  // The current date-time (days), for the time colour mode and the date-dependent marks.
  TDateTime Now = 0;
  // Editing allowed: a selected symbol shows its connection points.
  bool EditMode = false;
  // Half the surface's width and height: a row position (x, y) lies at (x + CenterX, y + CenterY).
  double CenterX = 0;
  double CenterY = 0;
};

// The selection state of a symbol.
struct TNVisualSelection {
  bool Selected = false;
  bool CoSelected = false;
};

// The reference hours of the size modes: ActivityReferenceSize when above 0, else 40.
double NVisualReferenceHours(int32_t ActivityReferenceSize);
// The circle diameter of a work amount: sqrt(Hours) x BallHeigth / sqrt(reference hours); 0 for
// hours that are not positive (no work, or no scheduler result yet).
double NVisualDiameterForHours(double Hours, double BallHeigth, int32_t ActivityReferenceSize);
// The colour with its alpha byte set to $FF.
constexpr uint32_t NVisualOpaque(uint32_t Colour) { return Colour | 0xFF000000U; }
// The colour's red, green and blue under the alpha byte of Alpha's top byte.
constexpr uint32_t NVisualWithAlpha(uint32_t Colour, uint8_t Alpha) {
  return (Colour & 0x00FFFFFFU) | (static_cast<uint32_t>(Alpha) << 24);
}
// The top-left corner of a symbol of size W x H whose row position is (X, Y).
TNVisualRect NVisualPlacement(double X, double Y, double W, double H, const TNVisualViewSettings& View);

}  // namespace quillon
