/*
 * Estimates the work left below a tree node, weighting each activity by the chance that it is
 * needed at all. PresentationSumExpectedWorkLeft recurses to the activities and takes each one's
 * weight from PresentationRiskFactorForNode, which follows the chain of risks upwards.
 */
#include "presentation/pages/common/PresentationRiskFactor.h"

#include <set>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

float PresentationRiskFactorForNode(const INorvanePTNode& Node) {
  float Factor = 1;
  std::set<const INorvanePTNode*> Seen{&Node};
  const INorvanePTDependentNode* Current = Node.AsDependentNode();
  while (Current != nullptr) {
    std::shared_ptr<INorvanePTDependentNode> Risk;
    if (!Current->IsDependentOfFailure(Risk) || Risk == nullptr || Risk->GetNodeType() != NPTNODE_DISCRISK) break;
    // A risk met before ends the walk, so a circular chain cannot loop forever.
    if (!Seen.insert(Risk.get()).second) break;
    const auto& Item = static_cast<const INorvanePTDiscRiskNode&>(*Risk).GetDiscRiskItem();
    if (Item == nullptr) break;
    // A resolved risk ends the chain: after open risks of 50 % and 40 % the result is 0.2 if it
    // came true, otherwise 0.
    if (Item->GetRiskResolved()) return Item->GetRiskResult() ? Factor : 0.0f;
    Factor *= static_cast<float>(Item->GetRiskProbability() * 0.01);
    Current = Risk.get();
  }
  return Factor;
}

float PresentationSumExpectedWorkLeft(INorvanePTNode& Node, int32_t PersonId, TPresentationRiskFactorMemo* Memo) {
  if (Node.GetNodeType() == NPTNODE_ACT) {
    const auto& Act = static_cast<const INorvanePTActNode&>(Node).GetActItem();
    // A PersonId of 0 or less counts everybody's activities.
    if (Act == nullptr || (PersonId > 0 && Act->GetDeveloperId() != PersonId)) return 0;
    float Factor = 0;
    if (Memo == nullptr) {
      Factor = PresentationRiskFactorForNode(Node);
    } else if (const auto Known = Memo->find(&Node); Known != Memo->end()) {
      Factor = Known->second;
    } else {
      Factor = PresentationRiskFactorForNode(Node);
      Memo->emplace(&Node, Factor);
    }
    return Factor * static_cast<float>(Act->GetTimeLeft_Exp());
  }
  float Sum = 0;
  if (auto* Children = Node.Children())
    for (const auto& Child : *Children)
      if (Child) Sum += PresentationSumExpectedWorkLeft(*Child, PersonId, Memo);
  return Sum;
}

}  // namespace quillon
