/*
 * Admits only the four node kinds listed and carries the point through the helper's float type and
 * back.
 */
#include "views/board/symbols/NVisualNodeEnd.h"

#include "core/config/TNVisualPlanModelStyle.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {

bool NVisualPlan_NodeEnd(const INorvanePTNode& Node, TNVisualPlanModel_ConnectionStartType End,
                         const TNVisualPlanModelStyle& Style, QPointF& Point, bool& SourceDone) {
  const auto type = Node.GetNodeType();
  if (type != NPTNODE_ACT && type != NPTNODE_MILESTONE && type != NPTNODE_EXTACT && type != NPTNODE_DISCRISK) {
    return false;
  }
  // The caller's point is passed in, not a zero one; narrowing to float leaves about seven
  // significant digits in the result.
  TPointF point{static_cast<float>(Point.x()), static_cast<float>(Point.y())};
  NorvaneZephraSymbolHelper_GetNodePosition(&Node, End, Style, point, SourceDone);
  Point = QPointF(point.X, point.Y);
  return true;
}

}  // namespace quillon
