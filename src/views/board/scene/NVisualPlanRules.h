#pragma once

// The planning board's rules as pure functions: grids, zoom, pan, the moves the surface allows, the
// connection rules, the add menu's hit test and the texts the board shows. The scene model and the
// symbols call these; nothing here touches a widget, a row or the tree, so each rule can be pinned
// by a table of cases.
//
// Units: board units are centre-relative (the row's PositionX/PositionY); surface-local units have
// their origin at the paper's top-left corner (board + CenterX/CenterY); viewport pixels are the
// host's. The zoom is the paper's scale (viewport pixels per board unit).

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

#include "views/board/scene/TNVisualPlanModelTypes.h"

namespace quillon {

struct TNorvanePTRect;

// --- Grids ---

// The grid step of drops, the add menu and snapped moves (board units).
inline constexpr double kNVisualPlanGrid = 5.0;

// A snapped move: the nearest multiple of 5, halves rounded up (floor(v / 5 + 0.5) x 5).
double NVisualPlan_SnapToGrid(double Value);
// A drop or the add menu's centre: surface-local Value minus Center, on the 5-unit grid with the
// integer part taken towards zero (5 x trunc((Value - Center) / 5 + 0.5)).
double NVisualPlan_DropToGrid(double SurfaceValue, double Center);

// --- Zoom and pan ---

// The zoom that fits a project's bounding rectangle into the host, never above 1; 1 when the
// rectangle has no width or no height.
double NVisualPlan_FitZoom(const TNorvanePTRect& Bounds, double HostWidth, double HostHeight);
// One wheel step (the size of WheelDelta does not matter; below 1 zooms out): x 1.03 while the
// scale is below 10; / 1.03 while scale x SurfaceWidth x 1.05 is above HostWidth; otherwise the
// scale unchanged.
double NVisualPlan_WheelZoom(double Scale, int WheelDelta, double SurfaceWidth, double HostWidth);
// The pan that keeps the surface point Mouse in place when the scale goes from OldScale to
// NewScale.
QPointF NVisualPlan_PanAfterZoom(QPointF Pan, QPointF Mouse, double OldScale, double NewScale);
// The pan that puts the surface centre (SurfaceSize / 2) at the host's centre.
QPointF NVisualPlan_CentredPan(QSizeF SurfaceSize, QSizeF HostSize, double Scale);
// The surface-local point at the middle of the viewport, and the pan that puts Point there.
QPointF NVisualPlan_VisualCenter(QPointF Pan, QSizeF HostSize, double Scale);
QPointF NVisualPlan_PanForVisualCenter(QPointF Point, QSizeF HostSize, double Scale);
// Distances in viewport pixels from a surface-local point to the nearer left/right (x) and
// top/bottom (y) edge of the viewport; negative outside.
QPointF NVisualPlan_ViewEdgeDistance(QPointF SurfacePoint, QPointF Pan, QSizeF HostSize, double Scale);

// --- Moves ---

// Whether the bounding box of the moving positions (board units), shifted by Shift, lies strictly
// inside a surface of SurfaceSize whose centre is the board origin.
bool NVisualPlan_MoveStaysOnSurface(const QRectF& PositionsBox, QPointF Shift, QSizeF SurfaceSize);
// Whether a spacing factor is used at all (0.1 < Factor < 10, compared as singles, so that a factor
// of 0.1 given as a single is excluded too).
bool NVisualPlan_SpacingFactorApplies(float Factor);

// --- Connections ---

// What the tree says about the two ends of a connection, oriented: the new dependency would go from
// S (its source) to T (its target).
struct TNVisualPlanConnectFacts {
  TNVisualPlanModel_ConnectionStartType StartType = TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE;
  bool SIsDiscRisk = false;
  bool TIsDiscRisk = false;
  bool TIsStartPoint = false;                // T is a milestone whose row is a start point
  bool SDependsOnFailure = false;            // S waits for some risk to fail
  bool SFailureRiskIsT = false;              // ... and that risk is T
  bool TDependsOnFailure = false;            // T waits for some risk to fail
  bool TFailureRiskIsS = false;              // ... and that risk is S
  bool TConnectedToPrioPoint = false;
  bool DependencyExists = false;             // a live dependency from S to T exists
  bool TDependentOfS = false;
  bool SDependentOfT = false;
  bool SDependentOfRiskResolvedT = false;    // S's resolution waits for T
  bool FailureAndSuccessOfOneRisk = false;   // joining S and T would join one risk's two sides
};

enum class TNVisualPlanConnectOutcome : uint8_t {
  RiskFailPrioPointError,  // refuse with the risk-fail priority-point message, leave the mode, no refresh
  StayInMode,              // a start point: nothing happens, the mode stays on
  EditExisting,            // open the existing dependency's edit dialog
  LoopError,               // refuse with the loop message
  LeaveMode,               // nothing to do; leave the mode
  Create,                  // create a dependency from S to T with the two flags
};

struct TNVisualPlanConnectDecision {
  TNVisualPlanConnectOutcome Outcome = TNVisualPlanConnectOutcome::LeaveMode;
  bool RiskFailed = false;          // the source is a risk whose failure the target waits for
  bool RiskFailureHandled = false;  // the target is a risk whose failure handling waits for the source
};

TNVisualPlanConnectDecision NVisualPlan_DecideConnection(const TNVisualPlanConnectFacts& Facts);

// The end of a node the rubber band snaps to while it hovers over the node: the complement of the
// start type (source <-> target, risk -> resolve, resolve -> source), adjusted for a hovered risk
// whose failure or resolution the start node is bound to.
TNVisualPlanModel_ConnectionStartType NVisualPlan_HoverEnd(TNVisualPlanModel_ConnectionStartType StartType,
                                                           bool HoveredIsStartsFailureRisk,
                                                           bool HoveredResolutionWaitsForStart);

// --- Add menu ---

// The add menu's hit test: Pointer and Centre in the menu's coordinates, Diameter its current
// diameter. Hit is false outside the circle and in the dead ring; the centre answers ABORT with Hit
// true.
struct TZephraPieMenuHit {
  TZephraPieMenuResult Result = TZephraPieMenuResult::ZephraPie_ABORT;
  bool Hit = false;
};
TZephraPieMenuHit ZephraPieMenu_HitTest(QPointF Pointer, QPointF Centre, double Diameter);
// The add menu's keyboard letters: a, c, e, m, d/r, s; ABORT for any other character.
TZephraPieMenuResult ZephraPieMenu_ResultForKey(QChar Key);

// --- Texts ---

// The delete question: "Delete from Scenario?" in scenario mode; the reported-time warning for an
// activity with reported hours; "Permanently delete?" otherwise. DecimalSeparator: the user's.
QString NVisualPlan_DeletePrompt(bool IsActivity, double WorkAlreadyDone, bool ScenarioMode,
                                 const QString& DecimalSeparator);
// The one-line description of the modes; AnalysisCaption is the criticality or bottleneck caption
// for those colour modes (may be empty).
QString NVisualPlan_VisualModeInfoText(TNVisualPlanModelMode Mode, TNVisualPlanColorMode ColorMode,
                                       const QString& AnalysisCaption);

}  // namespace quillon
