/*
 * Gathers the plan rows that the active scenario changed, created or deleted, describes each in
 * words and symbols, and shows them as a sorted list. Fill calls ScenarioModeChangeList_Collect,
 * which picks rows from eight store lists, gives each its sort keys and display info, and returns
 * them in order. The widget keeps that result in changes_ and adds one row per change in the same
 * order, so a row's position is also its index in changes_. Selection, the Space key and the right
 * click all rely on this match, so the rows must not be reordered or removed on their own.
 */
#include "views/scenario/ScenarioModeChangeList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/ScenarioMode.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/scenario/ScenarioCompareText.h"
#include "widgets/DisplayDate.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {

namespace {

// With the format settings' decimal separator, as every number shown to people.
QString Num(double Value, int Decimals) { return QString::fromStdString(FormatFloat(Value, Decimals)); }
QString Id(int32_t Value) { return QString::number(Value); }
QString Str(const std::string& Text) { return QString::fromStdString(Text); }

// A person the store does not find gives "-", which keeps the sentences built around the initials
// complete.
QString ChangeInitials(const INorvaneModelStore& DR, int32_t PersonId)
{
  const auto person = DR.GetPersonsItem(PersonId);
  return person != nullptr ? Str(person->GetInitials()) : QStringLiteral("-");
}

// Null stands for three cases alike: no tree, a type that has no node, and an id that is not in
// the tree. Callers therefore need a single test.
std::shared_ptr<INorvanePTNode> FindNode(INorvanePTNode* Tree, int32_t Id, TNorvanePTNodeType Type)
{
  std::shared_ptr<INorvanePTNode> node;
  if (Tree == nullptr || Type == NPTNODE_EMPTY || !Tree->FindChild(Id, Type, node)) return nullptr;
  return node;
}

// Empty means that the node was not found, and callers then write their own fallback. A found node
// with an empty name still gives a text, since " in " and the path are added.
QString PlacedName(INorvanePTNode* Tree, const std::string& Name, int32_t Id, TNorvanePTNodeType Type)
{
  if (const auto node = FindNode(Tree, Id, Type)) return Str(Name) + QStringLiteral(" in ") + Str(node->GetNamePath(false));
  return QString();
}

// Several dependency types lead to the same kind of node: start and completion both belong to an
// activity, and the three risk types to one discrete risk. An unlisted type gives NPTNODE_EMPTY,
// for which FindNode answers null without searching.
TNorvanePTNodeType DependencyEndNodeType(TNorvaneDependencyType Type)
{
  switch (Type) {
    case DEPENDENCY_ACT_COMPLETE:
    case DEPENDENCY_ACT_START: return NPTNODE_ACT;
    case DEPENDENCY_EXTACT: return NPTNODE_EXTACT;
    case DEPENDENCY_MILESTONE: return NPTNODE_MILESTONE;
    case DEPENDENCY_RISK:
    case DEPENDENCY_RISKRESOLVED:
    case DEPENDENCY_RISKFAILED: return NPTNODE_DISCRISK;
    default: return NPTNODE_EMPTY;
  }
}

const QString kRemoved = QStringLiteral("removed in scenario");

void MakeProjectInfo(const INorvaneProjectsItem& Prj, const INorvaneModelStore& DR, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementHint = QStringLiteral("Project");
  Info.ElementName = Str(Prj.GetPrjName());
  QString status;
  // The symbol follows the status even for a deleted project; deletion replaces just the status
  // word further down.
  switch (Prj.GetPrjStatus()) {
    case PRJSTATUS_IDEA: Info.ElementSymbolIndex = TVI_PROJECT_IDEA; status = QStringLiteral("Idea"); break;
    case PRJSTATUS_PLANNED: Info.ElementSymbolIndex = TVI_PROJECT_PLANNED; status = QStringLiteral("Planned"); break;
    case PRJSTATUS_ACTIVE: Info.ElementSymbolIndex = TVI_PROJECT_ACTIVE; status = QStringLiteral("Active"); break;
    case PRJSTATUS_PAUSED: Info.ElementSymbolIndex = TVI_PROJECT_PAUSED; status = QStringLiteral("Paused"); break;
    case PRJSTATUS_DONE: Info.ElementSymbolIndex = TVI_PROJECT_DONE; status = QStringLiteral("Completed"); break;
    case PRJSTATUS_ONGOING: Info.ElementSymbolIndex = TVI_PROJECT_ONGOING; status = QStringLiteral("Ongoing"); break;
    case PRJSTATUS_CLOSED: Info.ElementSymbolIndex = TVI_PROJECT_CLOSED; status = QStringLiteral("Closed"); break;
    default: Info.ElementSymbolIndex = TVI_PROJECT_WARNING; status = QStringLiteral("Unknown "); break;
  }
  // A deleted project still names its manager, for example "removed in scenario, manager AB".
  Info.ElementInfo = (Prj.GetIsDeleted() ? kRemoved : status) + QStringLiteral(", manager ") + ChangeInitials(DR, Prj.GetAdministrator());
}

void MakeGroupInfo(const INorvaneActGroupsItem& Grp, INorvanePTNode* Tree, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementHint = QStringLiteral("Group");
  Info.ElementSymbolIndex = TVI_GROUP;
  Info.ElementName = PlacedName(Tree, Grp.GetGrpName(), Grp.GetActGrpId(), NPTNODE_ACTGROUP);
  // Keeps the row recognisable by name and id when the tree has no node for the group.
  if (Info.ElementName.isEmpty())
    Info.ElementName = Str(Grp.GetGrpName()) + QStringLiteral("  -- not found -- ") + Id(Grp.GetActGrpId()) + QStringLiteral(" --");
  QString info;
  if (!Grp.GetPrefix().empty()) info = QStringLiteral("Prefix ") + Str(Grp.GetPrefix()) + QStringLiteral(", ");
  // The covariation is held as a fraction: 0.25 is shown as "25 %".
  info += QStringLiteral("Group covariation ") + Num(Grp.GetCovariation() * 100, 0) + QStringLiteral(" %");
  if (Grp.GetBillable()) info += QStringLiteral(" Billable default TRUE");
  Info.ElementInfo = info;
}

void MakeActivityInfo(const INorvaneActItem& Act, const INorvaneModelStore& DR, INorvanePTNode* Tree, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementHint = QStringLiteral("Activity");
  Info.ElementName = PlacedName(Tree, Act.GetActName(), Act.GetActId(), NPTNODE_ACT);
  if (Info.ElementName.isEmpty())
    Info.ElementName = Str(Act.GetActName()) + QStringLiteral("  -- not found -- ") + Id(Act.GetActId()) + QStringLiteral(" --");
  // The same amount is taken off both estimates. With estimates of 8 and 20 and 5 to take off, the
  // text speaks of at least 3 h and less than 15 h.
  const double lowValue = Act.GetTimeEst_P1() - Act.GetPostReportWork();
  double highValue = Act.GetTimeEst_P2() - Act.GetPostReportWork();
  // Written as a negated test so that a value that is not a number becomes 0 as well, not just a
  // negative one.
  if (!(highValue > 0)) highValue = 0;
  // One decimal is used for amounts below 1 that are not 0, so that 0.4 h does not read as 0 h,
  // while 3 h stays without decimals.
  const QString low = Num(lowValue, (std::fabs(lowValue) < 1 && lowValue != 0) ? 1 : 0);
  const QString high = Num(highValue, (highValue > 0 && highValue < 1) ? 1 : 0);
  const QString initials = ChangeInitials(DR, Act.GetDeveloperId());
  QString info;
  // Chooses symbol and sentence together. A completed activity needs neither hours nor initials,
  // and one completed with risk mentions the upper amount alone.
  switch (Act.GetStatus()) {
    case ACTSTATUS_COMPLETED:
      Info.ElementSymbolIndex = TVI_ACT_COMPLETED;
      info = QStringLiteral("Completed");
      break;
    case ACTSTATUS_COMPLEBUTRISK:
      Info.ElementSymbolIndex = TVI_ACT_COMPLEBUTRISK;
      info = QStringLiteral("Completed with risk of more work, resonable sure less than ") + high + QStringLiteral(" h. Assigned to ") +
             initials + QStringLiteral(".");
      break;
    case ACTSTATUS_ONGOING:
      Info.ElementSymbolIndex = TVI_ACT_ONGOING;
      info = QStringLiteral("Ongoing with at least ") + low + QStringLiteral(" h and less than ") + high +
             QStringLiteral(" h left, with resonable certainty. Assigned to ") + initials + QStringLiteral(".");
      break;
    case ACTSTATUS_HIDDEN:
      Info.ElementSymbolIndex = TVI_ACT_HIDDEN;
      info = QStringLiteral("Hidden. Assigned to ") + initials + QStringLiteral(".");
      break;
    default:
      Info.ElementSymbolIndex = TVI_ACT_NORMAL;
      info = QStringLiteral("At least ") + low + QStringLiteral(" h and less than ") + high +
             QStringLiteral(" h left, with resonable certainty. Assigned to ") + initials + QStringLiteral(".");
      break;
  }
  // Deletion replaces the sentence but leaves the symbol of the last status in place.
  Info.ElementInfo = Act.GetIsDeleted() ? kRemoved : info;
}

void MakeExtActivityInfo(const INorvaneExtActivityItem& Ext, INorvanePTNode* Tree, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementHint = QStringLiteral("External Activity");
  Info.ElementSymbolIndex = TVI_OLD_EXTACT;
  Info.ElementName = PlacedName(Tree, Ext.GetExtActName(), Ext.GetExtActId(), NPTNODE_EXTACT);
  if (Info.ElementName.isEmpty()) Info.ElementName = QStringLiteral("  -- not found -- ") + Id(Ext.GetExtActId()) + QStringLiteral(" --");
  // The first match wins: a removed activity says so even when it was ready, and a ready one reads
  // "Done" even though it has a start date. A start date of 0 or less counts as not started and
  // leads to the remaining time in hours.
  if (Ext.GetIsDeleted())
    Info.ElementInfo = kRemoved;
  else if (Ext.GetReady())
    Info.ElementInfo = QStringLiteral("Done");
  else if (Ext.GetStartDate() > 0)
    Info.ElementInfo = QStringLiteral("Started ") + DisplayDate(Ext.GetStartDate()) + QStringLiteral(" expected ") + DisplayDate(Ext.GetDateDone_Exp());
  else
    Info.ElementInfo = QStringLiteral("Expected time ") + Num(Ext.GetTimeLeft_Exp(), 0) + QStringLiteral(" h");
}

void MakeDiscRiskInfo(const INorvaneDiscRiskItem& Risk, const INorvaneModelStore& DR, INorvanePTNode* Tree, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementHint = QStringLiteral("Discrete Risk");
  Info.ElementSymbolIndex = TVI_DISCRISK;
  Info.ElementName = PlacedName(Tree, Risk.GetDiscRiskName(), Risk.GetDiscRiskId(), NPTNODE_DISCRISK);
  if (Info.ElementName.isEmpty()) Info.ElementName = QStringLiteral("  -- not found -- ") + Id(Risk.GetDiscRiskId()) + QStringLiteral(" --");
  // A true risk result means that the risk came true, hence "Fail". The probability is already in
  // percent, so 30 is shown as "30 %", unlike the group covariation, which is multiplied by 100.
  if (Risk.GetIsDeleted())
    Info.ElementInfo = kRemoved;
  else if (Risk.GetRiskResolved())
    Info.ElementInfo = Risk.GetRiskResult() ? QStringLiteral("Resolved as Fail ") : QStringLiteral("Resolved as Success ");
  else
    Info.ElementInfo = QStringLiteral("Risk probability ") + Num(Risk.GetRiskProbability(), 0) + QStringLiteral(" %, manager ") +
                       ChangeInitials(DR, Risk.GetRiskManager());
}

void MakeMilestoneInfo(const INorvaneMilestonesItem& M, INorvanePTNode* Tree, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementName = PlacedName(Tree, M.GetMilestoneName(), M.GetMilestoneId(), NPTNODE_MILESTONE);
  if (Info.ElementName.isEmpty())
    Info.ElementName = QStringLiteral("  -- not found -- ") + Id(M.GetMilestoneId()) + QStringLiteral(" ") + Str(M.GetMilestoneName()) +
                       QStringLiteral("--");
  const QString date = DisplayDate(M.GetDeadlineDate());
  const QString priority = QStringLiteral(" priority ") + Id(M.GetPriority());
  // The flags are tested in a fixed order, so a row with several of them is described by the
  // first: start point, deadline, tollgate, then plain milestone or prio point.
  if (M.GetStartpoint()) {
    Info.ElementHint = QStringLiteral("Start Point");
    Info.ElementSymbolIndex = TVI_STARTPOINT_WAIT;
    Info.ElementInfo = M.GetIsDeleted() ? kRemoved : QStringLiteral("Start date ") + date;
  } else if (M.GetDeadline()) {
    Info.ElementHint = M.GetPriopoint() ? QStringLiteral("Deadline Priopoint") : QStringLiteral("Deadline");
    // Reached is tested before the date, so a deadline that was met is not called late once its
    // date has passed.
    if (M.GetMilestoneReached()) {
      Info.ElementSymbolIndex = TVI_DEADLINE_REACHED;
      Info.ElementInfo = QStringLiteral("Deadline reached");
    } else if (M.GetDeadlineDate() < Now()) {
      Info.ElementSymbolIndex = TVI_DEADLINE_LATE;
      Info.ElementInfo = QStringLiteral("Deadline date ") + date + QStringLiteral(" (late)");
    } else {
      Info.ElementSymbolIndex = TVI_DEADLINE;
      Info.ElementInfo = QStringLiteral("Deadline date ") + date;
    }
    // Added to whichever deadline text was chosen above, for example "Deadline reached priority
    // 3". Without the scheduled flag the priority is left out.
    if (M.GetPriopoint() && M.GetScheduled()) Info.ElementInfo += priority;
  } else if (M.GetTollgate()) {
    // Reached and passed are separate flags and give four texts. This test for both has to come
    // first, because the two after it look at one flag each.
    if (M.GetMilestoneReached() && M.GetTollgatePassed()) {
      Info.ElementSymbolIndex = TVI_TOLLGATE_REACHED;
      Info.ElementInfo = QStringLiteral("Tollgate reached and passed");
    } else if (M.GetMilestoneReached()) {
      Info.ElementSymbolIndex = TVI_TOLLGATE_WAITOK;
      Info.ElementInfo = QStringLiteral("Tollgate reached but not passed");
    } else if (M.GetTollgatePassed()) {
      Info.ElementSymbolIndex = TVI_TOLLGATE_CHECKED;
      Info.ElementInfo = QStringLiteral("Tollgate passed, but not reached");
    } else {
      Info.ElementSymbolIndex = TVI_TOLLGATE;
      Info.ElementInfo = QStringLiteral("Tollgate");
    }
  } else {
    // The symbol depends on reached alone, whereas the hint depends on the prio point flag.
    Info.ElementSymbolIndex = M.GetMilestoneReached() ? TVI_MILESTONE_REACHED : TVI_MILESTONE;
    Info.ElementHint = M.GetPriopoint() ? QStringLiteral("Prio point") : QStringLiteral("Milestone");
    if (M.GetMilestoneReached())
      Info.ElementInfo = QStringLiteral("Milestone reached");
    else if (M.GetPriopoint())
      Info.ElementInfo = QStringLiteral("PrioPoint ") + (M.GetScheduled() ? priority : QString());
    else
      Info.ElementInfo = QStringLiteral("Milestone");
  }
}

void MakeDependencyInfo(const INorvaneDependenciesItem& Dep, INorvanePTNode* Tree, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementHint = QStringLiteral("Dependency");
  Info.ElementSymbolIndex = TVI_DEPENDENCY;
  // An end is found by its id together with the node type, as the tree search needs both.
  const auto source = FindNode(Tree, Dep.GetSourceId(), DependencyEndNodeType(Dep.GetSourceType()));
  const auto target = FindNode(Tree, Dep.GetTargetId(), DependencyEndNodeType(Dep.GetTargetType()));
  const QString id = Id(Dep.GetDependencyId());
  Info.ElementName = QStringLiteral("Dependency ") + id + (target ? QStringLiteral(" ") + Str(target->GetNamePath(true)) : QString());
  // Reads as target DEPENDS ON source, in that order. An end without a node is replaced by the
  // dependency's id between dashes, so the sentence keeps both sides.
  Info.ElementInfo = (target ? Str(target->GetNamePath(true)) : QStringLiteral("  -- ") + id + QStringLiteral(" --")) +
                     QStringLiteral(" DEPENDS ON ") +
                     (source ? Str(source->GetNamePath(true)) : QStringLiteral("  --  ") + id + QStringLiteral(" --"));
}

void MakeScheduleRuleInfo(const INorvaneScheduleRuleItem& Rule, const INorvaneModelStore& DR, TScenarioModeChangeListItemInfo& Info)
{
  Info.ElementHint = QStringLiteral("Schedule Rule");
  Info.ElementSymbolIndex = TVI_CALENDAR;
  if (const auto person = DR.GetPersonsItem(Rule.GetPersonId()))
    Info.ElementName = Str(person->GetInitials()) + QStringLiteral(": ") + Str(Rule.GetName());
  const auto type = NorvaneWorkSchedule_IntToRuleType(Rule.GetRuleType());
  // The rule type decides which fields of the row carry meaning; a field that is not among its
  // arguments is not shown.
  const auto arguments = NorvaneWorkSchedule_RuleArguments(type);
  QString info = Str(NorvaneWorkSchedule_RuleTypeName(type));
  // One Effect field serves two units: the type's arguments tell whether it is a percentage, shown
  // without decimals, or hours, shown with one.
  if (arguments.Contains(TNWSARG_PERCENT)) info += QStringLiteral(" ") + Num(Rule.GetEffect(), 0) + QStringLiteral(" %");
  if (arguments.Contains(TNWSARG_HOURS)) info += QStringLiteral(" ") + Num(Rule.GetEffect(), 1) + QStringLiteral(" h");
  if (arguments.Contains(TNWSARG_DATEA)) info += QStringLiteral(" ") + DisplayDate(Rule.GetConditionDateA());
  // A second date that is equal to or before the first is left out, so a rule for a single day
  // shows one date instead of a span.
  if (arguments.Contains(TNWSARG_DATEB) && Rule.GetConditionDateB() > Rule.GetConditionDateA())
    info += QStringLiteral(" to ") + DisplayDate(Rule.GetConditionDateB());
  // QLocale numbers the days from 1 for Monday to 7 for Sunday, the rule from 0 to 6: 0 gives
  // Monday and 6 Sunday. The clamp turns a stray value such as 9 into 6, as dayName gives an empty
  // text outside its range.
  if (arguments.Contains(TNWSARG_DOW))
    info += QStringLiteral(" on ") + QLocale().dayName(std::clamp(Rule.GetConditionDoW(), 0, 6) + 1, QLocale::LongFormat);
  Info.ElementInfo = info;
}

// The sort keys of one change.
struct TChangeKeys {
  // Stays 0 for schedule rules, which places them before the changes of projects with a positive
  // id.
  int32_t Project = 0;
  int32_t Parent = 0;
  // The rank among rows of the same project and parent: 1 project, 2 group, 3 milestone, 4
  // activity, 5 discrete risk, 6 external activity, 7 dependency; 0 for schedule rules.
  int Kind = 0;
  std::string Name;
  // The last key, which gives rows with equal names a fixed order.
  int32_t PrimaryId = 0;
};

// Fields that a kind does not have keep their defaults, and these take part in the order. A
// project has parent 0 and kind 1, so it heads its own changes. Dependencies have parent 0 and no
// name, so they follow the other rows with parent 0, sorted by primary id, and precede rows under
// a parent with a positive id.
TChangeKeys KeysOf(const INorvaneDataItem& Element)
{
  TChangeKeys k;
  if (const auto* c = dynamic_cast<const INorvaneCascadedItemInterface*>(&Element)) k.PrimaryId = c->GetPrimaryId();
  if (const auto* p = dynamic_cast<const INorvaneProjectsItem*>(&Element)) {
    k.Project = p->GetPrjID(), k.Kind = 1, k.Name = p->GetPrjName();
  } else if (const auto* d = dynamic_cast<const INorvaneDependenciesItem*>(&Element)) {
    k.Project = d->GetPrjId(), k.Kind = 7;
  } else if (const auto* r = dynamic_cast<const INorvaneScheduleRuleItem*>(&Element)) {
    k.Name = r->GetName();
  } else if (const auto* s = dynamic_cast<const INorvaneProjectsSubItem*>(&Element)) {
    k.Project = s->GetPrjId(), k.Parent = s->GetParentId();
    if (const auto* g = dynamic_cast<const INorvaneActGroupsItem*>(&Element)) k.Kind = 2, k.Name = g->GetGrpName();
    else if (const auto* m = dynamic_cast<const INorvaneMilestonesItem*>(&Element)) k.Kind = 3, k.Name = m->GetMilestoneName();
    else if (const auto* a = dynamic_cast<const INorvaneActItem*>(&Element)) k.Kind = 4, k.Name = a->GetActName();
    else if (const auto* x = dynamic_cast<const INorvaneDiscRiskItem*>(&Element)) k.Kind = 5, k.Name = x->GetDiscRiskName();
    else if (const auto* e = dynamic_cast<const INorvaneExtActivityItem*>(&Element)) k.Kind = 6, k.Name = e->GetExtActName();
  }
  return k;
}

// Compares key by key and stops at the first difference, which gives the strict order the sort
// needs. The parent comes before the kind, so the children of one group stay together. "Test" and
// "test" count as the same name here, and the primary id decides between them.
bool ChangeBefore(const TChangeKeys& A, const TChangeKeys& B)
{
  if (A.Project != B.Project) return A.Project < B.Project;
  if (A.Parent != B.Parent) return A.Parent < B.Parent;
  if (A.Kind != B.Kind) return A.Kind < B.Kind;
  if (const int c = ScenarioCompareText(A.Name, B.Name); c != 0) return c < 0;
  return A.PrimaryId < B.PrimaryId;
}

template <typename TList>
void TakeChanges(const TList& Rows, int32_t Level, std::vector<std::shared_ptr<INorvaneDataItem>>& Taken)
{
  for (const auto& row : Rows) {
    const auto* cascaded = dynamic_cast<const INorvaneCascadedItemInterface*>(row.get());
    // Passes over a null row too, since a cast of a null pointer gives null.
    if (cascaded == nullptr) continue;
    // A shadowed row is taken even when deleted, as that is a change to the plan below. A row that
    // belongs to this scenario and shadows nothing is taken only while it lives: made and deleted
    // within scenario 7, it leaves nothing to report. At level 0 the second part is off, so that
    // ordinary rows of the main plan are not listed as created.
    if (cascaded->IsShadowed() || (Level > 0 && row->GetScenarioId() == Level && !row->GetIsDeleted())) Taken.push_back(row);
  }
}

}  // namespace

QString ScenarioModeChangeStateHint(TScenarioModeChangeState State)
{
  switch (State) {
    case TScenarioModeChangeState::Deleted: return QStringLiteral("Deleted in scenario");
    case TScenarioModeChangeState::Changed: return QStringLiteral("Changed in scenario");
    case TScenarioModeChangeState::Created: return QStringLiteral("Created in scenario");
  }
  // Reached only for a value outside the enumeration.
  return {};
}

TScenarioModeChangeListItemInfo MakeElementInfo(const std::shared_ptr<INorvaneDataItem>& Element, const INorvaneModelStore& DR,
                                                INorvanePTNode* Tree)
{
  TScenarioModeChangeListItemInfo info;
  if (Element == nullptr) return info;
  const auto* cascaded = dynamic_cast<const INorvaneCascadedItemInterface*>(Element.get());
  // Deletion is tested first, so a shadowed row that was deleted counts as Deleted and not as
  // Changed. Created is simply what remains, so an untouched row passed in would be called created
  // too; TakeChanges filters those out for the list.
  info.ElementShadowState = Element->GetIsDeleted()                        ? TScenarioModeChangeState::Deleted
                            : (cascaded != nullptr && cascaded->IsShadowed()) ? TScenarioModeChangeState::Changed
                                                                              : TScenarioModeChangeState::Created;
  const INorvaneDataItem* e = Element.get();
  // The first matching type fills in the rest. An element of some other type keeps the state
  // alone, with empty name and info.
  if (const auto* p = dynamic_cast<const INorvaneProjectsItem*>(e)) MakeProjectInfo(*p, DR, info);
  else if (const auto* g = dynamic_cast<const INorvaneActGroupsItem*>(e)) MakeGroupInfo(*g, Tree, info);
  else if (const auto* a = dynamic_cast<const INorvaneActItem*>(e)) MakeActivityInfo(*a, DR, Tree, info);
  else if (const auto* x = dynamic_cast<const INorvaneExtActivityItem*>(e)) MakeExtActivityInfo(*x, Tree, info);
  else if (const auto* r = dynamic_cast<const INorvaneDiscRiskItem*>(e)) MakeDiscRiskInfo(*r, DR, Tree, info);
  else if (const auto* m = dynamic_cast<const INorvaneMilestonesItem*>(e)) MakeMilestoneInfo(*m, Tree, info);
  else if (const auto* d = dynamic_cast<const INorvaneDependenciesItem*>(e)) MakeDependencyInfo(*d, Tree, info);
  else if (const auto* s = dynamic_cast<const INorvaneScheduleRuleItem*>(e)) MakeScheduleRuleInfo(*s, DR, info);
  return info;
}

std::vector<TScenarioModeChange> ScenarioModeChangeList_Collect(const INorvaneModelStore& DR, INorvanePTNode* Tree)
{
  // Read once, so that the eight lists are judged by the same level.
  const int32_t level = GetScenarioLevel();
  std::vector<std::shared_ptr<INorvaneDataItem>> taken;
  TakeChanges(DR.GetProjectsList(), level, taken);
  TakeChanges(DR.GetActGroupsList(), level, taken);
  TakeChanges(DR.GetActList(), level, taken);
  TakeChanges(DR.GetExtActivityList(), level, taken);
  TakeChanges(DR.GetDiscRiskList(), level, taken);
  TakeChanges(DR.GetMilestonesList(), level, taken);
  TakeChanges(DR.GetDependenciesList(), level, taken);
  TakeChanges(DR.GetScheduleRulesList(), level, taken);

  // The keys are worked out once per row and kept beside the change, because finding them takes
  // several casts and a copy of the name that the sort would otherwise repeat for each comparison.
  std::vector<std::pair<TChangeKeys, TScenarioModeChange>> keyed;
  keyed.reserve(taken.size());
  for (auto& element : taken) {
    TChangeKeys keys = KeysOf(*element);
    TScenarioModeChange change;
    change.Info = MakeElementInfo(element, DR, Tree);
    change.ProjectId = keys.Project;
    // Has to stay the last use of element: after the move the pointer is empty, while KeysOf and
    // MakeElementInfo above still read through it.
    change.Element = std::move(element);
    keyed.emplace_back(std::move(keys), std::move(change));
  }
  // Rows whose keys are equal throughout keep the order in which the lists were taken above.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& A, const auto& B) { return ChangeBefore(A.first, B.first); });
  std::vector<TScenarioModeChange> changes;
  changes.reserve(keyed.size());
  for (auto& [keys, change] : keyed) changes.push_back(std::move(change));
  return changes;
}

// --- The list ---

TScenarioModeChangeList::TScenarioModeChangeList(QWidget* Parent) : QTreeWidget(Parent)
{
  setObjectName(QStringLiteral("lbChangedElements"));
  setAccessibleName(QStringLiteral("Changes in the scenario"));
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  // Ctrl and Shift with a click select several changes, also of different projects.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The first two columns hold a symbol each, for the element type and for the state of the
  // change, and are just wide enough for the 16 pixel icons set below.
  setColumnCount(4);
  setHeaderLabels({QStringLiteral("Type"), QString(), QStringLiteral("Element Name"), QStringLiteral("Info")});
  header()->setStretchLastSection(true);
  setColumnWidth(0, 28);
  setColumnWidth(1, 28);
  setColumnWidth(2, 312);
  setIconSize(QSize(16, 16));
}

void TScenarioModeChangeList::Fill(const INorvaneModelStore& DR, INorvanePTNode* Tree)
{
  // Holds back repaints until the new rows are in, so the emptied list does not flash up.
  setUpdatesEnabled(false);
  // The old rows go before changes_ is replaced. In the other order a handler of the selection
  // signal that calls SelectedChanges could look up an old row in a shorter new list, and at()
  // would throw.
  clearSelection();
  clear();
  changes_ = ScenarioModeChangeList_Collect(DR, Tree);
  auto& icons = TNorvaneIconStore::Instance();
  QList<QTreeWidgetItem*> rows;
  for (size_t i = 0; i < changes_.size(); ++i) {
    const auto& info = changes_[i].Info;
    auto* row = new QTreeWidgetItem;
    row->setIcon(0, icons.Icon(QString::fromLatin1(NorvaneTreeViewIconList), static_cast<int>(info.ElementSymbolIndex)));
    row->setToolTip(0, info.ElementHint);
    // The state's number is the index of its picture, so the order of the values in
    // TScenarioModeChangeState has to match the pictures in ScenarioIcons16.
    row->setIcon(1, icons.Icon(QStringLiteral("ScenarioIcons16"), static_cast<int>(info.ElementShadowState)));
    row->setToolTip(1, ScenarioModeChangeStateHint(info.ElementShadowState));
    row->setText(2, info.ElementName);
    row->setText(3, info.ElementInfo);
    row->setToolTip(2, info.ElementName);
    row->setToolTip(3, info.ElementInfo);
    // Lets the right click find the change from the row itself.
    row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    rows.push_back(row);
  }
  // Adds the rows in one step; from here on the tree owns them and deletes them in clear().
  addTopLevelItems(rows);
  setUpdatesEnabled(true);
}

// Answers in the order of the list, not in the order of the clicks. The result holds copies that
// share their elements with changes_, so it stays usable after the next Fill.
std::vector<TScenarioModeChange> TScenarioModeChangeList::SelectedChanges() const
{
  std::vector<TScenarioModeChange> selected;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) selected.push_back(changes_.at(static_cast<size_t>(i)));
  return selected;
}

void TScenarioModeChangeList::SelectChangesOfSameProject()
{
  // Several rows are selected below, which a single selection mode would not allow.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  const int current = currentItem() != nullptr ? indexOfTopLevelItem(currentItem()) : -1;
  // The current row has to be selected as well: when the key press has just deselected it, the
  // release adds nothing.
  if (current < 0 || !currentItem()->isSelected()) return;
  const int32_t project = changes_.at(static_cast<size_t>(current)).ProjectId;
  // Schedule rules carry project 0; without this test one of them would select every other rule.
  if (project <= 0) return;
  // Silences the selection model for the loop, so the list does not react row by row. Listeners to
  // the selection signals are not told of the added rows either and have to ask SelectedChanges.
  const QSignalBlocker block(selectionModel());
  // Adds to the selection: rows of other projects that were selected before stay so.
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (changes_.at(static_cast<size_t>(i)).ProjectId == project) topLevelItem(i)->setSelected(true);
  // Needed because the blocked signals would otherwise have caused the repaint of the newly
  // selected rows.
  viewport()->update();
}

// Acts on the release, when the base class has already handled the press of Space and settled
// whether the current row is selected.
void TScenarioModeChangeList::keyReleaseEvent(QKeyEvent* Event)
{
  QTreeWidget::keyReleaseEvent(Event);
  if (Event->key() == Qt::Key_Space) SelectChangesOfSameProject();
}

}  // namespace quillon

namespace quillon {

// Gives nodes for activities, milestones, discrete risks and external activities. Projects,
// groups, dependencies and schedule rules give null, as does an element that the tree does not
// contain, so callers have to test the answer.
std::shared_ptr<INorvanePTNode> TScenarioModeChangeList::NodeOfChange(const TScenarioModeChange& Change,
                                                                      INorvanePTNode* Tree)
{
  if (Tree == nullptr || !Change.Element) return nullptr;
  int32_t id = 0;
  TNorvanePTNodeType type = NPTNODE_EMPTY;
  if (const auto* act = dynamic_cast<const INorvaneActItem*>(Change.Element.get())) {
    id = act->GetActId();
    type = NPTNODE_ACT;
  } else if (const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(Change.Element.get())) {
    id = milestone->GetMilestoneId();
    type = NPTNODE_MILESTONE;
  } else if (const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(Change.Element.get())) {
    id = risk->GetDiscRiskId();
    type = NPTNODE_DISCRISK;
  } else if (const auto* extAct = dynamic_cast<const INorvaneExtActivityItem*>(Change.Element.get())) {
    id = extAct->GetExtActId();
    type = NPTNODE_EXTACT;
  } else {
    return nullptr;
  }
  std::shared_ptr<INorvanePTNode> found;
  return Tree->FindChild(id, type, found) ? found : nullptr;
}

void TScenarioModeChangeList::mouseReleaseEvent(QMouseEvent* Event)
{
  // The base class goes first, so the list has finished its own handling of the click before the
  // callback runs.
  QTreeWidget::mouseReleaseEvent(Event);
  if (Event->button() != Qt::RightButton || !OnRightClick) return;
  // The event's position is relative to the viewport, which is what itemAt expects. A click below
  // the last row finds no row and ends here.
  const QTreeWidgetItem* row = itemAt(Event->position().toPoint());
  if (row == nullptr) return;
  const auto index = size_t(row->data(0, Qt::UserRole).toULongLong());
  // The callback gets the entry in changes_ itself, together with the screen position, which suits
  // a popup menu. A handler that holds a reference to the entry must not use it after a Fill,
  // which replaces changes_.
  if (index < changes_.size()) OnRightClick(changes_[index], Event->globalPosition().toPoint());
}

}  // namespace quillon
