/*
 * Collects the facts a symbol's appearance rules need from outside the symbol's own row. The maker
 * starts from an empty context, hands it back untouched for unsupported node kinds, then adds the
 * group colour, the score of the active colour mode and whatever belongs to the node's concrete
 * interface. Two local helpers answer with an empty optional whenever a link in their lookup is
 * absent, so callers can tell "none" from a real value.
 */
#include "views/board/symbols/NVisualSymbolContext.h"

#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysis.h"

namespace quillon {
namespace {

// The node type is tested before the cast, and a group node without an item counts as no group. An
// empty result therefore differs from a group whose colour is 0.
std::optional<uint32_t> ContextGroupColour(const INorvanePTNode& Node) {
  const auto parent = Node.Parent();
  if (!parent || parent->GetNodeType() != NPTNODE_ACTGROUP) return std::nullopt;
  const auto* group = dynamic_cast<const INorvanePTActGroupNode*>(parent.get());
  if (group == nullptr || !group->GetActGroupItem()) return std::nullopt;
  return static_cast<uint32_t>(group->GetActGroupItem()->GetColour());
}

std::optional<TNorvaneProjectStatus> ContextProjectStatus(const INorvaneModelStore& Store, int32_t PrjId) {
  const auto project = Store.GetProjectsItem(PrjId);
  if (!project) return std::nullopt;
  return project->GetPrjStatus();
}

}  // namespace

TNVisualSymbolContext MakeNVisualSymbolContext(const INorvanePTNode& Node, const INorvaneModelStore& Store,
                                               const TNVisualViewSettings& View) {
  TNVisualSymbolContext context;
  const TNorvanePTNodeType type = Node.GetNodeType();
  // An external activity passes this test but has no branch of its own below, so it ends up with
  // just the group colour and the score.
  if (type != NPTNODE_ACT && type != NPTNODE_MILESTONE && type != NPTNODE_EXTACT && type != NPTNODE_DISCRISK) {
    return context;
  }
  context.GroupColour = ContextGroupColour(Node);
  if (View.ColorMode == NVPCMode_CRITICALITY) context.Criticality = NorvaneAnalysis_GetCriticality(&Node);
  if (View.ColorMode == NVPCMode_BOTTLENECK) context.Bottleneck = NorvaneAnalysis_GetBottleneckValue(&Node);

  if (const auto* act = dynamic_cast<const INorvanePTActNode*>(&Node); act && act->GetActItem()) {
    const auto& row = *act->GetActItem();
    // Id 0 names nobody; the registry is not asked for it.
    if (row.GetDeveloperId() != 0) context.Person = Store.GetPersonsItem(row.GetDeveloperId());
    context.ProjectStatus = ContextProjectStatus(Store, row.GetPrjId());
  } else if (const auto* milestone = dynamic_cast<const INorvanePTMilestoneNode*>(&Node)) {
    // One live dependency is enough, so the search stops there. Null entries, missing items and
    // deleted items don't count.
    for (const auto& dependency : milestone->SourceDependenciesList()) {
      if (!dependency) continue;
      const auto& item = dependency->GetNodeItem();
      if (item && !item->GetIsDeleted()) {
        context.HasLiveSourceDependencies = true;
        break;
      }
    }
  } else if (const auto* risk = dynamic_cast<const INorvanePTDiscRiskNode*>(&Node)) {
    context.StemLength = risk->GetStemLength();
  }
  return context;
}

int32_t NVisualActivityReferenceSize() { return SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt; }

}  // namespace quillon
