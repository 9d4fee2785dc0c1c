/*
 * Turns plan nodes and persons into the points, outlines and colours that their symbols are drawn
 * with. Dependency ends are a row's position plus a style offset, chosen by node type and end
 * kind. The stem calculation reuses that same position routine for the risk and for each source,
 * so both sides are measured alike. Person outlines come from the global style record and are
 * centred on the origin, and the path pair helper prepares an outline for morphing.
 */
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

#include <QString>

#include <algorithm>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/SvgPathData.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

TPointF SymbolRowPoint(double x, double y, TPointF offset) {
  return TPointF{static_cast<float>(x) + offset.X, static_cast<float>(y) + offset.Y};
}

QPainterPath SymbolParsedPath(std::string_view data) {
  // The size is passed along because a string_view need not end in a null character.
  return SvgPathToPainterPath(QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size())));
}

// A style outline centred on the origin and 0.8 units wide.
QPainterPath SymbolCentredPersonPath(std::string_view data) {
  QTransform transform;
  transform.scale(0.8, 0.8);
  // Added last, so applied first: the unit box is centred and then shrunk, which takes (0, 0) to
  // (-0.4, -0.4) and (1, 1) to (0.4, 0.4).
  transform.translate(-0.5, -0.5);
  return transform.map(NorvaneZephraSymbolHelper_PathFromSvg(data));
}

}  // namespace

// Picks the node interface by type, then reads the position from its row. A node without a row
// returns before anything is written, so callers must give Point a usable value beforehand.
// SourceDone is combined with its old value, so it can gather the state of several sources.
void NorvaneZephraSymbolHelper_GetNodePosition(const INorvanePTNode* Node, TNVisualPlanModel_ConnectionStartType Kind,
                                               const TNVisualPlanModelStyle& Style, TPointF& Point, bool& SourceDone) {
  if (Node == nullptr) return;
  // For activities, milestones and external activities every kind but SOURCE takes the target
  // point; only a discrete risk tells all four kinds apart.
  const bool sourceEnd = Kind == NVPMConnection_SOURCE;
  switch (Node->GetNodeType()) {
    case NPTNODE_ACT: {
      const auto* node = dynamic_cast<const INorvanePTActNode*>(Node);
      if (node == nullptr || !node->GetActItem()) return;
      const auto& row = *node->GetActItem();
      Point = SymbolRowPoint(row.GetPositionX(), row.GetPositionY(), sourceEnd ? Style.ActSourcePoint : Style.ActTargetPoint);
      const TNorvaneActStatus status = row.GetStatus();
      if (sourceEnd) SourceDone = SourceDone || status == ACTSTATUS_COMPLETED || status == ACTSTATUS_COMPLEBUTRISK;
      return;
    }
    case NPTNODE_MILESTONE: {
      const auto* node = dynamic_cast<const INorvanePTMilestoneNode*>(Node);
      if (node == nullptr || !node->GetMilestoneItem()) return;
      const auto& row = *node->GetMilestoneItem();
      Point = SymbolRowPoint(row.GetPositionX(), row.GetPositionY(),
                       sourceEnd ? Style.MilestoneSourcePoint : Style.MilestoneTargetPoint);
      if (sourceEnd) SourceDone = SourceDone || row.GetMilestoneReached();
      return;
    }
    case NPTNODE_EXTACT: {
      const auto* node = dynamic_cast<const INorvanePTExtActivityNode*>(Node);
      if (node == nullptr || !node->GetExtActivityItem()) return;
      const auto& row = *node->GetExtActivityItem();
      Point = SymbolRowPoint(row.GetPositionX(), row.GetPositionY(),
                       sourceEnd ? Style.ExtActSourcePoint : Style.ExtActTargetPoint);
      if (sourceEnd) SourceDone = SourceDone || row.GetReady();
      return;
    }
    case NPTNODE_DISCRISK: {
      const auto* node = dynamic_cast<const INorvanePTDiscRiskNode*>(Node);
      if (node == nullptr || !node->GetDiscRiskItem()) return;
      const auto& row = *node->GetDiscRiskItem();
      const TPointF source = Style.DiscRiskSourcePoint;
      const TPointF target = Style.DiscRiskTargetPoint;
      switch (Kind) {
        case NVPMConnection_SOURCE:
          Point = SymbolRowPoint(row.GetPositionX(), row.GetPositionY(), source);
          // The normal way out counts as done only when the risk is resolved with a false result;
          // the risk end below accepts either result.
          SourceDone = SourceDone || (row.GetRiskResolved() && !row.GetRiskResult());
          return;
        case NVPMConnection_TARGET:
          Point = SymbolRowPoint(row.GetPositionX(), row.GetPositionY(), target);
          return;
        case NVPMConnection_RISK:
          // The risk point mirrors the source point across the symbol's vertical axis.
          Point = SymbolRowPoint(row.GetPositionX(), row.GetPositionY(), TPointF{-source.X, source.Y});
          SourceDone = SourceDone || row.GetRiskResolved();
          return;
        case NVPMConnection_RESOLVE:
          // The stem length is part of this point, so it moves when the stem changes. With
          // target.Y = -20, source.Y = 10 and a stem of 30 it lies 20 + 20 + 30 = 70 below the
          // row.
          Point = SymbolRowPoint(row.GetPositionX(), row.GetPositionY(),
                           TPointF{target.X, -target.Y + 2 * source.Y + node->GetStemLength()});
          return;
      }
      return;
    }
    default:
      return;
  }
}

void NorvaneZephraSymbolHelper_CalcDiscRiskStemLength(INorvanePTDiscRiskNode& Node,
                                                      const TNVisualPlanModelStyle& Style) {
  TPointF resolveEnd;
  bool unused = false;
  NorvaneZephraSymbolHelper_GetNodePosition(&Node, NVPMConnection_RESOLVE, Style, resolveEnd, unused);
  // Taking the current stem off again gives a top that does not depend on it, so repeated calls do
  // not let the stem grow.
  const float top = resolveEnd.Y - Node.GetStemLength();
  // Starting at the top keeps the length from going negative. With the top at 70 and sources
  // ending at 55 and 120, the stem becomes 50.
  float lowest = top;
  for (const auto& dependency : Node.TargetDependenciesList()) {
    if (!dependency || !dependency->GetDependecyItem()) continue;
    const auto& row = *dependency->GetDependecyItem();
    // Deleted rows and dependencies that end elsewhere on the risk must not stretch the stem.
    if (row.GetTargetType() != DEPENDENCY_RISKRESOLVED || row.GetIsDeleted()) continue;
    const auto source = dependency->GetSource();
    if (!source) continue;
    // Starts at the stem's top, so a source the routine does not place adds nothing.
    TPointF sourceEnd{resolveEnd.X, top};
    NorvaneZephraSymbolHelper_GetNodePosition(source.get(), NVPMConnection_SOURCE, Style, sourceEnd, unused);
    lowest = std::max(lowest, sourceEnd.Y);
  }
  Node.SetStemLength(lowest - top);
}

QPainterPath NorvaneZephraSymbolHelper_PathFromSvg(std::string_view SvgPathData) {
  QPainterPath path = SymbolParsedPath(SvgPathData);
  path.setFillRule(Qt::OddEvenFill);
  return path;
}

std::optional<QPainterPath> NorvaneZephraSymbolHelper_PersonPath(const INorvanePersonsItem* Person) {
  if (Person == nullptr) return std::nullopt;
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Must run before the shape strings below are read.
  style.CheckInit();
  // The order decides when several flags are set: vacant wins over team, and team over imaginary.
  if (Person->GetVacant()) return SymbolCentredPersonPath(style.UnassignedPersonShape);
  if (Person->GetTeam()) return SymbolCentredPersonPath(style.TeamPersonShape);
  if (!Person->GetImaginary()) {
    QPainterPath path = SymbolParsedPath(style.PersonShapeNoCircle).translated(-0.5, -0.5);
    path.setFillRule(Qt::WindingFill);
    return path;
  }
  return SymbolCentredPersonPath(style.ImaginaryPersonShape);
}

uint32_t NorvaneZephraSymbolHelper_PersonColour(const INorvanePersonsItem& Person) {
  // Tested before the colour index, so an imaginary person's own colour has no effect. Vacant
  // persons and teams that are not imaginary still use their index.
  if (Person.GetImaginary()) return 0xA0808080U;
  return ColorFromIndex(Person.GetColor(), 0, 0.3, 0.5);
}

bool NorvaneZephraSymbolHelper_MakeInterpolatablePathPair(const QPainterPath& Path, const QTransform& Matrix,
                                                          QPainterPath& A, QPainterPath& B, Qt::FillRule FillRule) {
  // Element by element: rebuilding with moveTo/lineTo/cubicTo would drop the lines and curves of
  // length zero that shapes keep to share one structure, and A would no longer match its source.
  A = Path;
  // Starting from a copy keeps the element types and their order; the loop changes positions only.
  B = Path;
  A.setFillRule(FillRule);
  B.setFillRule(FillRule);
  // Curve control points are elements of their own, so they are mapped along with the end points.
  for (int i = 0; i < Path.elementCount(); ++i) {
    const QPainterPath::Element e = Path.elementAt(i);
    const QPointF q = Matrix.map(QPointF(e.x, e.y));
    B.setElementPositionAt(i, q.x(), q.y());
  }
  return ArePathsInterpolatable(A, B);
}

}  // namespace quillon
