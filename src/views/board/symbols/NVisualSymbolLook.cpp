/*
 * Turns symbol keys and work amounts into drawable values: path text for an outline, a diameter
 * for a number of hours, and a rectangle for a row position. The functions keep no state and
 * depend only on their arguments and the fixed outlines below. The reference hours feed the
 * diameter rule, so both treat a missing setting alike.
 */
#include "views/board/symbols/NVisualSymbolLook.h"

#include <cmath>

namespace quillon {
namespace {

// Centred on the origin: x runs from -0.5 to 0.5 and y from about -1/6 to 1/6, which gives the 3
// to 1 proportion. The click areas below start from a corner instead and lie within 0 to 1.
constexpr std::string_view kDiscRiskDiamond = "M0,-0.166659995913506 L0.5,0 L0,0.166659995913506 L-0.5,0 Z";
constexpr std::string_view kMilestoneClickArea = "M0.8,0.2 L0.8,0.5 0.5,1 0.2,0.5 0.2,0.2 0.3,0.0 0.7,0.0 Z";
constexpr std::string_view kStartPointClickArea =
    "M0,0.5 L0,0.4 0.2,0.2 0.5,0.15 0.8,0.2 1,0.4 1,0.5 1,0.6 0.8,0.8 0.6,0.85 0.6,0.95 0.5,1.0 0.4,0.95 0.4,0.85 "
    "0.2,0.8 0,0.6 z";
constexpr std::string_view kUnitSquare = "M0,0 L0,1 1,1 1,0 Z";

}  // namespace

std::string_view NVisualShapeText(const TNVisualPlanModelStyle& Style, TNVisualShapeKey Key) {
  using K = TNVisualShapeKey;
  // The switch has no default, so a compiler that checks enum switches can report a key added
  // without a case. Style fields come back as views into Style, not copies, so changing or
  // destroying the style invalidates them; the fixed outlines last for the whole program.
  switch (Key) {
    case K::None: return {};
    case K::ActShape: return Style.ActShape;
    case K::XShape: return Style.XShape;
    case K::OngoingShape: return Style.OngoingShape;
    case K::TriangleShape: return Style.TriangleShape;
    case K::MilestoneShape: return Style.MilestoneShape;
    case K::MilestoneDoneShape: return Style.MilestoneDoneShape;
    case K::MilestoneMissedDeadlineShape: return Style.MilestoneMissedDeadlineShape;
    case K::MilestoneRiskShape: return Style.MilestoneRiskShape;
    case K::MilestoneDoneShape2: return Style.MilestoneDoneShape2;
    case K::MilestoneCheckShape2: return Style.MilestoneCheckShape2;
    case K::MilestoneCheckWaitingShape2: return Style.MilestoneCheckWaitingShape2;
    case K::MilestoneMissedDeadlineShape2: return Style.MilestoneMissedDeadlineShape2;
    case K::MilestoneMissedDeadlineShape3: return Style.MilestoneMissedDeadlineShape3;
    case K::MilestoneRiskShape2: return Style.MilestoneRiskShape2;
    case K::MilestoneRiskShape3: return Style.MilestoneRiskShape3;
    case K::StartPoint: return Style.StartPoint;
    case K::MilestonePrioPoint: return Style.MilestonePrioPoint;
    case K::ExtActShape: return Style.ExtActShape;
    case K::ExtActShape2: return Style.ExtActShape2;
    case K::ExtActShape3: return Style.ExtActShape3;
    case K::ExtActShape4: return Style.ExtActShape4;
    case K::ExtActShapeDone: return Style.ExtActShapeDone;
    case K::ExtActShapeDone2: return Style.ExtActShapeDone2;
    case K::ExtActShapeDone3: return Style.ExtActShapeDone3;
    case K::ExtActShapeDone4: return Style.ExtActShapeDone4;
    case K::ExtActShapeStarted2: return Style.ExtActShapeStarted2;
    case K::ExtActShapeStarted3: return Style.ExtActShapeStarted3;
    case K::ExtActShapeStarted4: return Style.ExtActShapeStarted4;
    case K::DiscRiskDoneShape: return Style.DiscRiskDoneShape;
    case K::DiscRiskBorderShape: return Style.DiscRiskBorderShape;
    case K::DiscRiskOKShape1: return Style.DiscRiskOKShape1;
    case K::DiscRiskOKShape2: return Style.DiscRiskOKShape2;
    case K::DiscRiskOKShape3: return Style.DiscRiskOKShape3;
    case K::DiscRiskFailShape1: return Style.DiscRiskFailShape1;
    case K::DiscRiskFailShape2: return Style.DiscRiskFailShape2;
    case K::DiscRiskFailShape3: return Style.DiscRiskFailShape3;
    case K::DiscRiskNormalShape1: return Style.DiscRiskNormalShape1;
    case K::DiscRiskNormalShape2: return Style.DiscRiskNormalShape2;
    case K::DiscRiskNormalShape3: return Style.DiscRiskNormalShape3;
    case K::HexagonXShape: return Style.HexagonXShape;
    case K::HexsegnormShape: return Style.HexsegnormShape;
    case K::DiscRiskDiamond: return kDiscRiskDiamond;
    case K::MilestoneClickArea: return kMilestoneClickArea;
    case K::StartPointClickArea: return kStartPointClickArea;
    case K::UnitSquare: return kUnitSquare;
  }
  // Reached only by a value that is none of the enumerators; it yields empty text, as None does.
  return {};
}

// Guards the divisor of the diameter rule: 0 or a negative setting becomes 40, so the square root
// taken from it is always of a positive number.
double NVisualReferenceHours(int32_t ActivityReferenceSize) {
  return ActivityReferenceSize > 0 ? static_cast<double>(ActivityReferenceSize) : 40.0;
}

double NVisualDiameterForHours(double Hours, double BallHeigth, int32_t ActivityReferenceSize) {
  // Not positive, or NaN: no circle rather than the square root of a negative number.
  if (!(Hours > 0)) return 0;
  // The square root makes the circle's area, not its diameter, proportional to the hours. With a
  // reference of 40, 40 hours give exactly BallHeigth, 160 hours give twice that and 10 hours give
  // half.
  return std::sqrt(Hours) * BallHeigth / std::sqrt(NVisualReferenceHours(ActivityReferenceSize));
}

TNVisualRect NVisualPlacement(double X, double Y, double W, double H, const TNVisualViewSettings& View) {
  // The row position is the symbol's centre, measured from the middle of the surface. For X = 100,
  // W = 40 and CenterX = 500 the left edge is 100 - 20 + 500 = 580.
  return TNVisualRect{X - W / 2 + View.CenterX, Y - H / 2 + View.CenterY, W, H};
}

}  // namespace quillon
