/*
 * Derives a priority row's deadline text and work sums from the milestone and the project tree, by
 * fixed precedence for the text and by recursion through activity groups for the sums.
 */
#include "presentation/pages/priolist/PrioListRowFigures.h"

#include <cmath>

#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/pages/common/PresentationRiskFactor.h"

namespace quillon {

QString PrioListDeadlineStatusText(const INorvaneMilestonesItem& Milestone, TDateTime Today) {
  // A deadline that falls on Today itself is not late yet.
  if (Milestone.GetDeadlineDate() < Today) return QStringLiteral("Late");
  if (Milestone.GetDeadlineProbability() != -1)
    return QString::number(static_cast<double>(Milestone.GetDeadlineProbability()) * 100, 'f', 0) + QStringLiteral(" %");
  // Because of the rounding down, an expected date 0.4 days after the deadline reads "+0 d".
  if (Milestone.GetDateDone_Exp() > Milestone.GetDeadlineDate())
    return QStringLiteral("+") + QString::number(std::floor(Milestone.GetDateDone_Exp() - Milestone.GetDeadlineDate()), 'f', 0) +
           QStringLiteral(" d");
  return {};
}

QString PrioListHoursText(double Hours) { return QString::number(Hours, 'f', 0) + QStringLiteral(" h"); }

void PrioListAddExpectedTimeForChildren(INorvanePTNode& Node, const INorvanePTNode& MilestoneNode, TPrioListWorkSums& Sums) {
  auto* Children = Node.Children();
  if (Children == nullptr) return;
  // Null when the node cannot depend on others; ScheduledForMilestone then gets nothing.
  const auto* Milestone = MilestoneNode.AsDependentNode();
  for (const auto& Child : *Children) {
    if (!Child) continue;
    if (Child->GetNodeType() == NPTNODE_ACT) {
      const auto& Act = static_cast<const INorvanePTActNode&>(*Child).GetActItem();
      if (!Act) continue;
      // Added before the test for open activities, so work reported on deleted and completed ones
      // counts too.
      Sums.PrjWorkDone += Act->GetWorkDone();
      const bool Open = !Act->GetIsDeleted() && Act->GetStatus() != ACTSTATUS_COMPLETED;
      if (!Open) continue;
      Sums.PrjExpectedLeft += static_cast<float>(Act->GetTimeLeft_Exp()) * PresentationRiskFactorForNode(*Child);
      if (Act->GetIsConnectedToBeScheduled() && Milestone != nullptr && Milestone->IsDependentOf(Child.get()))
        Sums.ScheduledForMilestone += static_cast<float>(Act->GetTimeLeft_Exp());
    } else if (Child->GetNodeType() == NPTNODE_ACTGROUP) {
      // The same Sums is handed down, so nested groups add to the caller's totals; nothing here
      // resets them.
      PrioListAddExpectedTimeForChildren(*Child, MilestoneNode, Sums);
    }
  }
}

}  // namespace quillon
