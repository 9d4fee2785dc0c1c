#pragma once

// What the board's scene tests look for on a shown board: the projects of the portfolio, the
// activity symbols a click can reach, the viewport point of a symbol, a pair of activities a plain
// dependency may join, and a move with the left button held.

#include <QApplication>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QPoint>

#include <memory>
#include <utility>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/symbols/TNVisualClickObject.h"

namespace quillon::test {

// The projects below Node (in categories), in tree order.
inline void CollectBoardProjects(INorvanePTNode& Node, std::vector<std::shared_ptr<INorvanePTProjectNode>>& Out) {
  TNorvanePTNodeList* children = nullptr;
  if (!Node.GetChildren(children) || !children) return;
  for (const auto& child : *children) {
    if (child->GetNodeType() == NPTNODE_PROJECT) {
      Out.push_back(std::static_pointer_cast<INorvanePTProjectNode>(child));
    } else if (child->GetNodeType() == NPTNODE_CATEGORY) {
      CollectBoardProjects(*child, Out);
    }
  }
}

// The shown activity symbols, in the board's order.
inline std::vector<TNVisualAct*> ShownActs(const TNVisualPlanModel& Model) {
  std::vector<TNVisualAct*> acts;
  for (INVisualPlanModelObject* visual : Model.Visuals()) {
    if (auto* act = dynamic_cast<TNVisualAct*>(visual); act && act->isVisible()) acts.push_back(act);
  }
  return acts;
}

// The viewport pixel at the middle of an activity's ball.
inline QPoint ActViewPoint(const TNVisualPlanHost& Host, TNVisualAct* Act) {
  const QPointF local = Act->Body->Path().boundingRect().center();
  return Host.mapFromScene(Act->mapToScene(local));
}

// The activities whose ball is the topmost item taking clicks at its middle (others may lie under
// a neighbour).
inline std::vector<TNVisualAct*> ReachableActs(const TNVisualPlanHost& Host, const TNVisualPlanModel& Model) {
  std::vector<TNVisualAct*> acts;
  for (TNVisualAct* act : ShownActs(Model)) {
    for (QGraphicsItem* item : Host.items(ActViewPoint(Host, act))) {
      if (item->acceptedMouseButtons() == Qt::NoButton) continue;
      if (item == act->Body) acts.push_back(act);
      break;
    }
  }
  return acts;
}

// Two reachable activities that the rules let a plain dependency join; nulls when there are none.
inline std::pair<TNVisualAct*, TNVisualAct*> UnconnectedActs(const TNVisualPlanHost& Host, const TNVisualPlanModel& Model) {
  const auto acts = ReachableActs(Host, Model);
  for (TNVisualAct* a : acts) {
    for (TNVisualAct* b : acts) {
      if (a == b) continue;
      const auto facts = NVisualPlan_GatherConnectFacts(TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE,
                                                        *a->ActNode, *b->ActNode);
      const auto decision = NVisualPlan_DecideConnection(facts);
      if (decision.Outcome == TNVisualPlanConnectOutcome::Create && !decision.RiskFailed && !decision.RiskFailureHandled) {
        return {a, b};
      }
    }
  }
  return {nullptr, nullptr};
}

// The pointer moved to At over the view with the left button held.
inline void MoveHeldOver(const TNVisualPlanHost& Host, QPoint At) {
  QMouseEvent move(QEvent::MouseMove, QPointF(At), Host.viewport()->mapToGlobal(QPointF(At)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Host.viewport(), &move);
}

}  // namespace quillon::test
