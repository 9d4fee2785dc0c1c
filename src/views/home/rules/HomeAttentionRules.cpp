/*
 * Selects the plan nodes that need one person's action and puts them in display order. The walk
 * goes down the tree, carrying the item of the enclosing project, and hands each activity,
 * milestone, external activity or risk to a yes/no rule that looks at the person, the project and
 * the dates. Sorting is a separate step that builds one key per node from its precedence, a value
 * that depends on that precedence, the name and the id. The precedence numbers tie the two sorting
 * helpers together, because they also tell which node type may be cast to. Nothing is kept between
 * calls; the caller owns the list and passes Today in.
 */
#include "views/home/rules/HomeAttentionRules.h"

#include <algorithm>

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"

namespace quillon {
namespace {

// Null counts as not running, so rules that call this before touching the project need no null
// check of their own.
bool IsRunning(const INorvaneProjectsItem* Project)
{
  return Project != nullptr &&
         (Project->GetPrjStatus() == PRJSTATUS_ACTIVE || Project->GetPrjStatus() == PRJSTATUS_ONGOING);
}

bool ActivityRule(const INorvaneActItem& Act, int32_t Person, const INorvaneProjectsItem* Project)
{
  if (Act.GetDeveloperId() != Person || Act.GetIsDeleted() || Project == nullptr) return false;
  const TNorvaneActStatus status = Act.GetStatus();
  if (status != ACTSTATUS_NORMAL && status != ACTSTATUS_COMPLEBUTRISK && status != ACTSTATUS_ONGOING) return false;
  // In an active project every activity of the person counts, in an ongoing one only those
  // connected to a priority point.
  const bool projectCounts = Project->GetPrjStatus() == PRJSTATUS_ACTIVE ||
                             (Project->GetPrjStatus() == PRJSTATUS_ONGOING && Act.GetIsConnectedToPrioPoint());
  if (!projectCounts) return false;
  // No expected time left is enough for all three statuses. The work comparison below leaves out
  // ACTSTATUS_COMPLEBUTRISK and is strict: with an estimate of 40, reported work of 40 does not
  // select the activity, 41 does.
  if (Act.GetTimeLeft_Exp() <= 0) return true;
  return (status == ACTSTATUS_NORMAL || status == ACTSTATUS_ONGOING) &&
         double(Act.GetPostReportWork()) > Act.GetTimeEst_P1();
}

bool DeadlineRule(const INorvaneMilestonesItem& Milestone, int32_t Person, const INorvaneProjectsItem* Project,
                  TDateTime Today)
{
  if (!Milestone.GetDeadline() || Milestone.GetMilestoneReached()) return false;
  // The null test must come first, since the administrator is read before IsRunning is asked.
  if (Project == nullptr || Project->GetAdministrator() != Person || !IsRunning(Project)) return false;
  // A deadline falling today already counts as due. A later one is selected only when its
  // probability is below one half; exactly 0.5 is not.
  return Milestone.GetDeadlineDate() <= Today || Milestone.GetDeadlineProbability() < 0.5F;
}

bool CheckpointRule(INorvanePTMilestoneNode& Node, const INorvaneMilestonesItem& Milestone, int32_t Person,
                    const INorvaneProjectsItem* Project)
{
  if (!Milestone.GetTollgate() || Milestone.GetTollAuthority() != Person || Milestone.GetTollgatePassed()) return false;
  if (!IsRunning(Project)) return false;
  return !Node.IsDependentOfUnfinished(Node.GetMark() + 1);
}

bool ExtActRule(const INorvaneExtActivityItem& ExtAct, int32_t Person, const INorvaneProjectsItem* Project,
                TDateTime Today)
{
  if (ExtAct.GetActManager() != Person || !IsRunning(Project) || ExtAct.GetReady()) return false;
  const TDateTime tomorrow = Today + 1;
  // A start date of 0 or less is treated as not set. Either date can select the item: with Today
  // 100, a planned start of 105 and a simulated start of 101 still answer true through the second
  // test.
  if (ExtAct.GetStartDate() > 0 && ExtAct.GetStartDate() <= tomorrow) return true;
  return ExtAct.GetSimStartDate() > 0 && ExtAct.GetSimStartDate() <= tomorrow;
}

bool RiskRule(const INorvaneDiscRiskItem& Risk, int32_t Person, const INorvaneProjectsItem* Project, TDateTime Today)
{
  if (Risk.GetRiskManager() != Person || Risk.GetRiskResolved() || !IsRunning(Project)) return false;
  return Risk.GetSimResultDate() <= Today + 1;
}

int Sign(double Value) { return Value < 0 ? -1 : (Value > 0 ? 1 : 0); }

QString NameOf(const INorvanePTNode& Node)
{
  // The node type decides the cast, so the two must stay in step. A node without an item gets an
  // empty name, which sorts ahead of named nodes of equal precedence and value.
  switch (Node.GetNodeType()) {
    case NPTNODE_ACT: {
      const auto& item = static_cast<const INorvanePTActNode&>(Node).GetActItem();
      return item ? QString::fromStdString(item->GetActName()) : QString();
    }
    case NPTNODE_MILESTONE: {
      const auto& item = static_cast<const INorvanePTMilestoneNode&>(Node).GetMilestoneItem();
      return item ? QString::fromStdString(item->GetMilestoneName()) : QString();
    }
    case NPTNODE_EXTACT: {
      const auto& item = static_cast<const INorvanePTExtActivityNode&>(Node).GetExtActivityItem();
      return item ? QString::fromStdString(item->GetExtActName()) : QString();
    }
    case NPTNODE_DISCRISK: {
      const auto& item = static_cast<const INorvanePTDiscRiskNode&>(Node).GetDiscRiskItem();
      return item ? QString::fromStdString(item->GetDiscRiskName()) : QString();
    }
    default: return {};
  }
}

// The value compared first inside a precedence (0 where names alone decide).
double SortValue(const INorvanePTNode& Node, int Precedence, const THomeActUpdateNeed& UpdateNeed)
{
  // The casts rely on the numbers given by HomeAttention_Precedence: 2 is a milestone, 3 and 5
  // external activities, 4 an activity. Renumbering there without changing this switch would cast
  // a node to the wrong type.
  switch (Precedence) {
    case 2: {
      const auto& item = static_cast<const INorvanePTMilestoneNode&>(Node).GetMilestoneItem();
      return item ? item->GetDeadlineDate() : 0;
    }
    case 3:
    case 5: {
      const auto& item = static_cast<const INorvanePTExtActivityNode&>(Node).GetExtActivityItem();
      return item ? item->GetSimReadyDate() : 0;
    }
    case 4: {
      const auto& item = static_cast<const INorvanePTActNode&>(Node).GetActItem();
      return item && UpdateNeed ? double(UpdateNeed(*item)) : 0;
    }
    default: return 0;
  }
}

}  // namespace

int HomeCompareNamesAZ(const QString& A, const QString& B)
{
  // Adding 32 turns A (65) into a (97). Other letters are left alone, so Ä and ä stay different.
  const auto fold = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  const qsizetype n = std::min(A.size(), B.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t a = fold(A[i].unicode());
    const char16_t b = fold(B[i].unicode());
    if (a != b) return a < b ? -1 : 1;
  }
  // Reached when the shared length matches: "Ab" against "abc" agrees on two characters, then the
  // shorter one gives -1.
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

int HomeCompareNamesAZ(const std::string& A, const std::string& B)
{
  return HomeCompareNamesAZ(QString::fromStdString(A), QString::fromStdString(B));
}

void HomeAttention_AddChildNodesToList(INorvanePTNode& Node, int32_t Person,
                                       const std::shared_ptr<INorvaneProjectsItem>& Project, TDateTime Today,
                                       TNorvanePTNodeList& List)
{
  TNorvanePTNodeList* children = nullptr;
  if (!Node.GetChildren(children) || children == nullptr) return;
  for (const auto& child : *children) {
    if (child == nullptr) continue;
    switch (child->GetNodeType()) {
      case NPTNODE_ROOT:
      // The project is reset to null here, and every rule rejects a null project, so items
      // directly below a root or category are not selected.
      case NPTNODE_CATEGORY: HomeAttention_AddChildNodesToList(*child, Person, nullptr, Today, List); break;
      case NPTNODE_PROJECT: {
        const auto& item = static_cast<INorvanePTProjectNode&>(*child).GetProjectItem();
        // A nested project is judged by its own status and replaces the outer one for its subtree.
        if (IsRunning(item.get())) HomeAttention_AddChildNodesToList(*child, Person, item, Today, List);
        break;
      }
      case NPTNODE_ACTGROUP: HomeAttention_AddChildNodesToList(*child, Person, Project, Today, List); break;
      case NPTNODE_ACT: {
        const auto& item = static_cast<INorvanePTActNode&>(*child).GetActItem();
        if (item && ActivityRule(*item, Person, Project.get())) List.push_back(child);
        break;
      }
      case NPTNODE_MILESTONE: {
        auto& node = static_cast<INorvanePTMilestoneNode&>(*child);
        const auto& item = node.GetMilestoneItem();
        // One condition joins both rules, so a milestone that meets both is added once.
        if (item && (DeadlineRule(*item, Person, Project.get(), Today) || CheckpointRule(node, *item, Person, Project.get())))
          List.push_back(child);
        break;
      }
      case NPTNODE_EXTACT: {
        const auto& item = static_cast<INorvanePTExtActivityNode&>(*child).GetExtActivityItem();
        if (item && ExtActRule(*item, Person, Project.get(), Today)) List.push_back(child);
        break;
      }
      case NPTNODE_DISCRISK: {
        const auto& item = static_cast<INorvanePTDiscRiskNode&>(*child).GetDiscRiskItem();
        if (item && RiskRule(*item, Person, Project.get(), Today)) List.push_back(child);
        break;
      }
      default: break;
    }
  }
}

int HomeAttention_Precedence(const INorvanePTNode& Node, TDateTime Today)
{
  switch (Node.GetNodeType()) {
    case NPTNODE_MILESTONE: {
      const auto& item = static_cast<const INorvanePTMilestoneNode&>(Node).GetMilestoneItem();
      // A checkpoint ranks 0 even when it was its deadline that selected it.
      return item && item->GetTollgate() ? 0 : 2;
    }
    case NPTNODE_DISCRISK: return 1;
    case NPTNODE_EXTACT: {
      const auto& item = static_cast<const INorvanePTExtActivityNode&>(Node).GetExtActivityItem();
      // The planned ready date picks the group, while SortValue orders inside it by the simulated
      // ready date.
      return item && item->GetReadyDate() <= Today ? 3 : 5;
    }
    case NPTNODE_ACT: return 4;
    default: return 6;
  }
}

void HomeAttention_Sort(TNorvanePTNodeList& List, TDateTime Today, const THomeActUpdateNeed& UpdateNeed)
{
  struct TKey {
    int Precedence;
    double Value;
    QString Name;
    int32_t Id;
    std::shared_ptr<INorvanePTNode> Node;
  };
  // Keys are computed once per node, so UpdateNeed is not called again during comparisons. Entries
  // must not be null, which holds for lists filled by the walk above.
  std::vector<TKey> keys;
  keys.reserve(List.size());
  for (const auto& node : List) {
    const int precedence = HomeAttention_Precedence(*node, Today);
    keys.push_back({precedence, SortValue(*node, precedence, UpdateNeed), NameOf(*node), node->GetNodeId(), node});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
    if (a.Precedence != b.Precedence) return a.Precedence < b.Precedence;
    // Equal values fall through to the names. That is always so for precedences 0 and 1, and for
    // activities when UpdateNeed is empty.
    if (const int s = Sign(a.Value - b.Value)) return s < 0;
    if (const int c = HomeCompareNamesAZ(a.Name, b.Name)) return c < 0;
    return a.Id < b.Id;
  });
  // The keys hold their own references to the nodes, so overwriting the list entries in place
  // cannot lose one.
  for (size_t i = 0; i < keys.size(); ++i) List[i] = std::move(keys[i].Node);
}

}  // namespace quillon
