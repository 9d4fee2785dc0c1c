/*
 * Derives the deadline verdict and the project path of a priority-list row. Both tree walks climb
 * with GetParent, which yields the parent and its type in one call, and stop at the first type at
 * or below NPTNODE_PROJECT.
 */
#include "views/priority/PrioListTexts.h"

#include <cmath>

#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

std::string PrioDeadlineVerdict(const INorvaneMilestonesItem& Milestone, TDateTime Today)
{
    if (Milestone.GetTollgate() || !Milestone.GetDeadline())
        return {};
    // Today loses its time of day here, so a milestone due on the current day is not yet late at
    // noon.
    if (Milestone.GetDeadlineDate() < std::floor(Today))
        return "Late";
    const float probability = Milestone.GetDeadlineProbability();
    // The exact comparison works because -1 has an exact float value. A probability of 0.125 gives
    // 12.5, which rounds to the even neighbour: "12 %".
    if (probability != -1.0F) {
        // Three significant digits without decimals: a whole percentage, halves to even.
        return std::to_string(static_cast<int>(std::nearbyint(double(probability) * 100.0))) + " %";
    }
    const double late = Milestone.GetDateDone_Exp() - Milestone.GetDeadlineDate();
    // Part days are cut off: an expected date 1.75 days after the deadline gives "+1 d".
    if (late > 0)
        return "+" + std::to_string(static_cast<int64_t>(std::floor(late))) + " d";
    return {};
}

std::shared_ptr<INorvanePTNode> PrioProjectNodeOf(const std::shared_ptr<INorvanePTNode>& Node)
{
    std::shared_ptr<INorvanePTNode> node = Node;
    while (node) {
        std::shared_ptr<INorvanePTNode> parent;
        const TNorvanePTNodeType type = node->GetParent(parent);
        node = parent;
        if (type <= NPTNODE_PROJECT)
            return type == NPTNODE_PROJECT ? node : nullptr;
    }
    return nullptr;
}

std::string PrioProjectPath(const std::shared_ptr<INorvanePTNode>& MilestoneNode)
{
    std::string groups;
    std::shared_ptr<INorvanePTNode> node = MilestoneNode;
    while (node) {
        std::shared_ptr<INorvanePTNode> parent;
        const TNorvanePTNodeType type = node->GetParent(parent);
        node = parent;
        if (type <= NPTNODE_PROJECT) {
            if (type != NPTNODE_PROJECT)
                return {};
            const auto* project = dynamic_cast<const INorvanePTProjectNode*>(node.get());
            std::string text = project && project->GetProjectItem() ? project->GetProjectItem()->GetPrjName() : std::string();
            return groups.empty() ? text : text + " / " + groups;
        }
        if (type == NPTNODE_ACTGROUP) {
            const auto* group = dynamic_cast<const INorvanePTActGroupNode*>(node.get());
            if (group && group->GetActGroupItem()) {
                const std::string name = group->GetActGroupItem()->GetGrpName();
                // The climb meets the innermost group first, so each outer name goes in front:
                // "Frontend" becomes "Build / Frontend".
                groups = groups.empty() ? name : name + " / " + groups;
            }
        }
    }
    return {};
}

}  // namespace quillon
