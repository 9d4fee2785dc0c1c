/*
 * Builds the rows of a project tree: each row wraps a node, owns its child rows, and caches the
 * values, sums and column texts shown for that node. UpdateTextsAndChildren drives the work
 * bottom-up, so a parent sums children that are already fresh, then applies its own corrections
 * and writes its texts. The texts come from MakeText, which reads those cached fields as well as
 * the node's item, so it depends on an earlier update of the row and its children. The hints
 * follow the same milestone and risk states as the texts, so that a hint describes what the cell
 * shows.
 */
#include "views/tree/TQuillon_ProjectTreeViewItem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/DisplayDateText.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"

namespace quillon {
namespace {

// The texts a row writes: H (whole hours), M (money with the symbol), D (short date).
class TRowTexts {
 public:
  // Takes the caller's format when there is one and otherwise fetches the shared one. With a
  // caller's format, format_ is only a reference, so that format has to outlive this object.
  explicit TRowTexts(const TQuillon_ProjectTreeRowContext& Context)
      : owned_(Context.Format == nullptr ? GetFormatSettings() : nullptr),
        format_(Context.Format != nullptr ? *Context.Format : *owned_) {}

  // The limit of 1e15 keeps the cast within int64_t, where a larger double could overflow. NaN and
  // infinity fail the first test and go to FormatFloat. 12.0 becomes "12" without a decimal part.
  std::string H(double Value) const {
    // Most hours are whole: they are written as the integer they are, which is what rounding to no
    // decimals gives, without the general formatter's printf.
    if (std::abs(Value) < 1e15 && Value == std::trunc(Value)) return std::to_string(static_cast<int64_t>(Value));
    return FormatFloat(Value, 0, DigitGrouping::None, format_);
  }
  std::string Hours(double Value) const { return H(Value) + " h"; }
  std::string M(double Value) const { return FormatCurrencyValue(true, static_cast<float>(Value), format_); }
  std::string D(TDateTime Date) const { return FormatDisplayDate(Date, format_); }
  // D of a date that is set; empty for 0 and for the scheduler's "no date" (-1).
  std::string DateIfSet(TDateTime Date) const { return Date > 0 ? D(Date) : std::string(); }

 private:
  // Must stay declared before format_: members are initialised in declaration order, and format_
  // may bind to *owned_. It also keeps the fetched settings alive as long as the reference is
  // used.
  std::shared_ptr<const FormatSettings> owned_;
  const FormatSettings& format_;
};

// Active and ongoing projects count alike here. This test decides whether time left, dates and
// priorities of the rows below the project are shown or counted at all.
bool IsActiveStatus(TNorvaneProjectStatus Status) {
  return Status == PRJSTATUS_ACTIVE || Status == PRJSTATUS_ONGOING;
}

// The project of a node: the node itself or the first project above it; nullptr above projects.
const INorvaneProjectsItem* RowProjectOf(const INorvanePTNode* Node) {
  // Holds the current ancestor while Node points at it raw; without it, the parent returned by
  // Parent() could be gone before the next step. The project pointer returned is borrowed, as keep
  // ends with this function, so the project has to be held elsewhere while it is used.
  std::shared_ptr<INorvanePTNode> keep;
  while (Node != nullptr) {
    const TNorvanePTNodeType type = Node->GetNodeType();
    if (type == NPTNODE_PROJECT) return static_cast<const INorvanePTProjectNode*>(Node)->GetProjectItem().get();
    // Stops the climb early and relies on the order of the enum: a type with a value up to
    // NPTNODE_CATEGORY is taken to have no project above it. A new node type has to be placed in
    // the enum with this in mind.
    if (type <= NPTNODE_CATEGORY) return nullptr;
    keep = Node->Parent();
    Node = keep.get();
  }
  return nullptr;
}

// False also for a node with no project above it, since RowProjectOf then gives nullptr.
bool InActiveProject(const INorvanePTNode* Node) {
  const INorvaneProjectsItem* project = RowProjectOf(Node);
  return project != nullptr && IsActiveStatus(project->GetPrjStatus());
}

TDateTime RowToday(const TQuillon_ProjectTreeRowContext& Context) {
  // Drops the time of day, so 45000.75 becomes 45000. Dates can then be compared by whole days.
  return std::floor(Context.Now);
}

std::string RowInitialsOf(const std::shared_ptr<INorvanePersonsItem>& Person) {
  return Person ? Person->GetInitials() : std::string();
}

std::shared_ptr<INorvanePersonsItem> RowPersonOf(const TQuillon_ProjectTreeRowContext& Context, int32_t PersonId) {
  // Ids below 1 stand for no person and are not looked up. A context without a store gives nullptr
  // as well, so callers must be ready for a missing person.
  if (Context.DR == nullptr || PersonId < 1) return nullptr;
  return Context.DR->GetPersonsItem(PersonId);
}

// The colour of the group the node sits in directly; 0 when its parent is no group.
uint64_t ParentGroupColour(const INorvanePTNode& Node) {
  // The local pointer keeps the parent alive while its group is read below. Only the direct parent
  // is looked at: an activity inside a risk that lies in a group gets 0, not the group's colour.
  const std::shared_ptr<INorvanePTNode> parent = Node.Parent();
  if (!parent || parent->GetNodeType() != NPTNODE_ACTGROUP) return 0;
  const auto& group = static_cast<const INorvanePTActGroupNode*>(parent.get())->GetActGroupItem();
  return group ? static_cast<uint64_t>(group->GetColour()) : 0;
}

// The hour cost of a person: that of its hour-cost row, 0 without one.
double HourCostOf(const TQuillon_ProjectTreeRowContext& Context, const INorvanePersonsItem* Person) {
  // Each missing link, be it the store, the person, the id or the cost row, leads to 0, so the
  // expected cost of such an activity becomes 0 while its hours still count.
  if (Context.DR == nullptr || Person == nullptr || Person->GetHourCostId() < 1) return 0;
  const auto cost = Context.DR->GetHourCostItem(Person->GetHourCostId());
  return cost ? cost->GetHourCost() : 0;
}

// The caption of an activity status, converted once: every activity row shows one.
std::string TreeRowActStatusCaption(TNorvaneActStatus Status) {
  // Filled on the first call and shared by later ones. The index is the numeric value of the
  // status, so the table covers the values 0 to 4.
  static const std::array<std::string, 5> captions = [] {
    std::array<std::string, 5> texts;
    for (size_t i = 0; i < texts.size(); ++i)
      texts[i] = NorvaneActivityDialog_ActStatusText(static_cast<TNorvaneActStatus>(i)).toStdString();
    return texts;
  }();
  // A negative status turns into a very large size_t and fails the bound check, so one comparison
  // guards both ends. Values outside the table are converted on the spot.
  const auto index = static_cast<size_t>(Status);
  return index < captions.size() ? captions[index] : NorvaneActivityDialog_ActStatusText(Status).toStdString();
}

std::string ProjectStatusCaption(TNorvaneProjectStatus Status) {
  return NorvaneProjectDialog_ProjectStatusText(Status).toStdString();
}

// The five date columns in order: expected, Q1, median, Q3, P90; -1 for any other column.
int DateColumnIndex(TQuillon_ProjectTreeColumnType Type) {
  // The result serves both as a test, with -1 meaning no date column, and as the index for
  // ScheduledDate. The two switches must keep the same numbering.
  switch (Type) {
    case QZK_PTCT_DATEEXP: return 0;
    case QZK_PTCT_DATEQ1: return 1;
    case QZK_PTCT_DATEMED: return 2;
    case QZK_PTCT_DATEQ3: return 3;
    case QZK_PTCT_DATEP90: return 4;
    default: return -1;
  }
}

// A template because activities, milestones and external activities offer the same date getters,
// and their rows share this one mapping from column to date.
template <class Item>
TDateTime ScheduledDate(const Item& Scheduled, int Index) {
  // Index 4 falls under default, and so would any other number. Callers therefore check for a
  // result of at least 0 from DateColumnIndex first.
  switch (Index) {
    case 0: return Scheduled.GetDateDone_Exp();
    case 1: return Scheduled.GetDateDone_P25();
    case 2: return Scheduled.GetDateDone_P50();
    case 3: return Scheduled.GetDateDone_P75();
    default: return Scheduled.GetDateDone_P90();
  }
}

// The milestone facts the texts and hints share.
struct TMilestoneState {
  // A reference, not a copy: the state is meant for use within one call, while the node still
  // holds the milestone.
  const INorvaneMilestonesItem& Item;
  bool Active;          // the project is active or ongoing
  bool StartPassed;     // a start point dated before today
  bool AwaitsApproval;  // a reached tollgate not yet passed
  bool Reached;
};

TMilestoneState MilestoneStateOf(const INorvaneMilestonesItem& Item, bool Active,
                                 const TQuillon_ProjectTreeRowContext& Context) {
  // The values are given in the order of the fields, so reordering the struct would mix up the
  // flags without a compile error. The start date is compared with the start of today: a start
  // point dated 45000 has not passed at 45000.75, but has at 45001.0.
  return TMilestoneState{
      Item, Active, Item.GetStartpoint() && Item.GetDeadlineDate() < RowToday(Context),
      Item.GetTollgate() && Item.GetMilestoneReached() && !Item.GetTollgatePassed(), Item.GetMilestoneReached()};
}

// Shared by the cell text and its hint so that both agree on when a priority is mentioned: once
// the milestone is reached or its project is inactive, the priority is dropped.
bool ShowsPriority(const TMilestoneState& State) {
  return !State.Reached && State.Item.GetPriopoint() && State.Active;
}

// Accepts 1 to 99998. Values outside, such as 0 or 99999, are shown as " (-)" in the milestone
// text and get no priority remark in the hint.
bool PriorityInRange(int32_t Priority) {
  return Priority > 0 && Priority <= 99998;
}

// The text ends in three spaces and a zero-width space (U+200B), so code that compares or trims
// this column's text must allow for characters that do not show. A value of 12 gives "12 h" and
// then those characters.
std::string CustomText(const TRowTexts& T, float Value) {
  return T.H(Value) + " h   " + "\u200B";
}

// Columns that categories, projects, groups and discrete risks share; nullopt for the others.
std::optional<std::string> SharedContainerText(TQuillon_ProjectTreeColumnType Type,
                                               const TQuillon_ProjectTreeViewItem& Row, const TRowTexts& T) {
  // An empty string and nullopt differ here: LastWork of 0 gives an empty text that is final,
  // while nullopt sends MakeText on to its own switch for the row's type.
  switch (Type) {
    case QZK_PTCT_LASTWORK: return Row.LastWork > 0 ? T.D(Row.LastWork) : std::string();
    case QZK_PTCT_LASTREPORT: return Row.LastReport > 0 ? T.D(Row.LastReport) : std::string();
    case QZK_PTCT_POSTREPORTWORK: return Row.PostReportWork > 0 ? T.Hours(Row.PostReportWork) : std::string();
    case QZK_PTCT_UNSHEDULEDLEFTEXP:
      return Row.UnscheduledLeftExp > 0 ? T.Hours(Row.UnscheduledLeftExp) : std::string();
    case QZK_PTCT_CUSTOM: return CustomText(T, Row.CustomValue);
    default: return std::nullopt;
  }
}

}  // namespace

// try_emplace leaves an existing key alone, so the first entry per activity wins: (7, 100), (7,
// 101), (9, 100) gives 7 -> 100 and 9 -> 100. It is the earliest date only if the array runs in
// date order. The result matches what the scan of FutureArray in MakeText would find, without a
// pass over the array for each row.
std::unordered_map<int32_t, TDateTime> ProjectTreeFirstFutureDates(const TNorvaneTimeDataReferenceArray& Future) {
  std::unordered_map<int32_t, TDateTime> first;
  for (const auto& entry : Future) first.try_emplace(entry.ActId, entry.Date);
  return first;
}

// --- The rows' own tree ---

TQuillon_ProjectTreeViewItem::TQuillon_ProjectTreeViewItem(std::shared_ptr<INorvanePTNode> Node)
    : node_(std::move(Node)) {}

// Destroying a row destroys its whole subtree, because children_ owns the child rows. Plain
// pointers to rows kept elsewhere dangle from then on.
TQuillon_ProjectTreeViewItem::~TQuillon_ProjectTreeViewItem() = default;

// A row without a node reports NPTNODE_EMPTY, so callers can ask for the type without testing the
// node first.
TNorvanePTNodeType TQuillon_ProjectTreeViewItem::NodeType() const {
  return node_ ? node_->GetNodeType() : NPTNODE_EMPTY;
}

// Returns a borrowed pointer, with nullptr for an index out of range. The row stays owned by
// children_.
TQuillon_ProjectTreeViewItem* TQuillon_ProjectTreeViewItem::Child(int Index) const {
  if (Index < 0 || Index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(Index)].get();
}

// Searches the siblings by address, so the cost grows with their number. A row without a parent
// also yields 0, so 0 alone does not show that the row is a first child.
int TQuillon_ProjectTreeViewItem::IndexInParent() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  // Not reached while parent_ and children_ agree, which InsertChild and TakeChild ensure by
  // changing both together.
  return 0;
}

// Counts the row itself as 1 and adds one for each ancestor that has a node. A root without a node
// adds nothing: a project in a category under such a root has depth 2.
int TQuillon_ProjectTreeViewItem::Depth() const {
  int depth = 1;
  for (const auto* row = parent_; row != nullptr; row = row->parent_)
    if (row->node_) ++depth;
  return depth;
}

// Appends by inserting at ChildCount(). The new row takes over the node pointer, and the returned
// reference points to a row owned by this one.
TQuillon_ProjectTreeViewItem& TQuillon_ProjectTreeViewItem::AddChild(std::shared_ptr<INorvanePTNode> Node) {
  return InsertChild(ChildCount(), std::make_unique<TQuillon_ProjectTreeViewItem>(std::move(Node)));
}

TQuillon_ProjectTreeViewItem& TQuillon_ProjectTreeViewItem::InsertChild(
    int Index, std::unique_ptr<TQuillon_ProjectTreeViewItem> Row) {
  // An index out of range is moved to the nearest end instead of being refused: with 3 children,
  // -1 inserts at 0 and 10 inserts at 3.
  Index = std::clamp(Index, 0, ChildCount());
  // Has to come before the insertion, because Row is empty once it has been moved from. Row must
  // not be null.
  Row->parent_ = this;
  auto placed = children_.insert(children_.begin() + Index, std::move(Row));
  // The reference survives later insertions among the siblings: only the owning pointers move
  // inside the vector, not the rows.
  return **placed;
}

// Passes ownership to the caller, who can drop the row or insert it elsewhere with its subtree
// intact. An index out of range gives nullptr and changes nothing.
std::unique_ptr<TQuillon_ProjectTreeViewItem> TQuillon_ProjectTreeViewItem::TakeChild(int Index) {
  if (Index < 0 || Index >= ChildCount()) return nullptr;
  // The row is moved out before the erase, which then removes only an empty slot. Erasing first
  // would destroy the row and its subtree.
  auto taken = std::move(children_[static_cast<size_t>(Index)]);
  children_.erase(children_.begin() + Index);
  taken->parent_ = nullptr;
  return taken;
}

// Counts descendants at all depths, but not the row itself. A project with one activity of its own
// and a group holding two more gives 3 for NPTNODE_ACT. The recursion goes on below a child that
// matches, too.
int32_t TQuillon_ProjectTreeViewItem::CountChildrenOfTypes(std::initializer_list<TNorvanePTNodeType> NodeTypes) const {
  int32_t count = 0;
  for (const auto& child : children_) {
    if (std::find(NodeTypes.begin(), NodeTypes.end(), child->NodeType()) != NodeTypes.end()) ++count;
    count += child->CountChildrenOfTypes(NodeTypes);
  }
  return count;
}

// --- Computation ---

void TQuillon_ProjectTreeViewItem::SumChildren() {
  // The sums below are added with +=, so they must start from 0 on each update; otherwise every
  // refresh would add the children once more. With no visible children this leaves all of them at
  // 0.
  AlreadyDone = AlreadyDoneM = ExpectedLeft = ExpectedLeftM = ToBeScheduled = ToBeScheduledM = 0;
  UnscheduledLeftExp = PostReportWork = 0;
  LastWork = LastReport = 0;
  for (const auto& child : children_) {
    // A hidden child shows an item marked deleted: its last values no longer belong to the sums.
    if (!child->Visible) continue;
    // Visible children with 3 and 5 hours beside a hidden one with 4 give 8.
    AlreadyDone += child->AlreadyDone;
    AlreadyDoneM += child->AlreadyDoneM;
    ExpectedLeft += child->ExpectedLeft;
    ExpectedLeftM += child->ExpectedLeftM;
    ToBeScheduled += child->ToBeScheduled;
    ToBeScheduledM += child->ToBeScheduledM;
    UnscheduledLeftExp += child->UnscheduledLeftExp;
    PostReportWork += child->PostReportWork;
    // Dates are not added up: the latest one among the children wins, and 0 remains when no child
    // has a date.
    LastWork = std::max(LastWork, child->LastWork);
    LastReport = std::max(LastReport, child->LastReport);
  }
}

// Entry point for refreshing a row with everything below it. Only the format may be filled in
// here; the rest of the context is passed on as given.
void TQuillon_ProjectTreeViewItem::UpdateTextsAndChildren(const TQuillon_ProjectTreeRowContext& Context) {
  // The process-wide format is read once for the whole subtree, not once per text.
  if (Context.Format == nullptr) {
    // Keeps the settings alive during the whole walk, since the context carries only a plain
    // pointer to them.
    const std::shared_ptr<const FormatSettings> format = GetFormatSettings();
    // A copy, because the caller's context is const and must not be left with a pointer to
    // settings that may be released on return.
    TQuillon_ProjectTreeRowContext withFormat = Context;
    withFormat.Format = format.get();
    UpdateSubtree(withFormat);
    return;
  }
  UpdateSubtree(Context);
}

void TQuillon_ProjectTreeViewItem::UpdateSubtree(const TQuillon_ProjectTreeRowContext& Context) {
  // Children go first: UpdateTexts of this row sums their fields and needs this round's values. In
  // the opposite order each level would show sums that are one update old.
  for (auto& child : children_) child->UpdateSubtree(Context);
  UpdateTexts(Context);
}

void TQuillon_ProjectTreeViewItem::UpdateTexts(const TQuillon_ProjectTreeRowContext& Context) {
  // Cleared up front because only the milestone case sets it again.
  PrioPoint = false;
  // A row without a node has no values or texts of its own. UpdateSubtree has already handled its
  // children by this point.
  if (!node_) return;
  const auto& item = node_->GetNodeItem();
  // A node without an item counts as visible; only an item marked deleted hides the row.
  Visible = !(item && item->GetIsDeleted());
  // The walk up to the project is done once for the row, not once per column.
  const INorvaneProjectsItem* rowProject = RowProjectOf(node_.get());
  // A hidden row skips this block and keeps the values of its last visible update. The parent's
  // SumChildren leaves them out because Visible is already false.
  if (Visible) {
    ImageIndex = NorvaneTreeViewIcons_IconForNode(node_.get(), Context.Now);
    // Without a callback the custom value is 0, so the cases below can use this without testing
    // for one.
    const auto custom = [&Context](int32_t Id) {
      return Context.GetCustomValueCallback ? Context.GetCustomValueCallback(Id) : 0.0f;
    };
    switch (node_->GetNodeType()) {
      case NPTNODE_CATEGORY: {
        const auto category = std::dynamic_pointer_cast<INorvaneCategoryItem>(item);
        NodeName = category ? category->GetCategoryName() : std::string();
        GroupColor = 0;
        PersonItem = nullptr;
        // Categories, projects and groups take their hours, costs and dates wholly from the child
        // rows, which UpdateSubtree has updated before.
        SumChildren();
        break;
      }
      case NPTNODE_PROJECT: {
        const auto& project = static_cast<const INorvanePTProjectNode&>(*node_).GetProjectItem();
        NodeName = project->GetPrjName();
        GroupColor = 0;
        PersonItem = RowPersonOf(Context, project->GetAdministrator());  // the project manager
        SumChildren();
        break;
      }
      case NPTNODE_ACTGROUP: {
        const auto& group = static_cast<const INorvanePTActGroupNode&>(*node_).GetActGroupItem();
        NodeName = group->GetGrpName();
        GroupColor = static_cast<uint64_t>(group->GetColour());
        PersonItem = nullptr;
        SumChildren();
        break;
      }
      case NPTNODE_ACT: {
        const auto& act = static_cast<const INorvanePTActNode&>(*node_).GetActItem();
        NodeName = act->GetActName();
        PersonItem = RowPersonOf(Context, act->GetDeveloperId());
        GroupColor = ParentGroupColour(*node_);
        // An activity is where the sums begin: its values are read from the item, and the rows
        // above add them up through SumChildren.
        AlreadyDone = act->GetWorkDone();
        AlreadyDoneM = act->GetReportedCost();
        const INorvaneProjectsItem* project = rowProject;
        const bool active = project != nullptr && IsActiveStatus(project->GetPrjStatus());
        ToBeScheduledM = 0;
        // Time left counts only for a scheduled activity in an active or ongoing project. With 10
        // hours left and an hour cost of 50, ExpectedLeft and ToBeScheduled become 10 and
        // ExpectedLeftM becomes 500; in any other case the three are 0.
        if (active && act->GetScheduled()) {
          // Set before ExpectedLeftM, which is calculated from it.
          ExpectedLeft = static_cast<float>(act->GetTimeLeft_Exp());
          ExpectedLeftM = static_cast<float>(ExpectedLeft * HourCostOf(Context, PersonItem.get()));
          ToBeScheduled = static_cast<float>(act->GetTimeLeft_Exp());
        } else {
          ExpectedLeft = ExpectedLeftM = ToBeScheduled = 0;
        }
        LastWork = act->GetLastWorkDate();
        LastReport = act->GetReportDate();
        PostReportWork = act->GetPostReportWork();
        const TNorvaneActStatus status = act->GetStatus();
        // These two statuses mark an activity that can have work left after a report. They are
        // only the first part of the condition for UnscheduledLeftExp below.
        const bool reportedOpen = status == ACTSTATUS_COMPLEBUTRISK || status == ACTSTATUS_ONGOING;
        const bool ongoingInOngoing =
            project != nullptr && project->GetPrjStatus() == PRJSTATUS_ONGOING && status == ACTSTATUS_ONGOING;
        // Needs an active or ongoing project, one of the two open statuses and a report date. An
        // ongoing activity is left out if its project is ongoing too, but counts in a project with
        // PRJSTATUS_ACTIVE; one with ACTSTATUS_COMPLEBUTRISK counts in both.
        UnscheduledLeftExp = active && reportedOpen && act->GetReportDate() > 0 && !ongoingInOngoing
                                 ? static_cast<float>(act->GetTimeLeft_Exp())
                                 : 0;
        CustomValue = custom(act->GetActId());
        break;
      }
      case NPTNODE_MILESTONE: {
        const auto& milestone = static_cast<const INorvanePTMilestoneNode&>(*node_).GetMilestoneItem();
        NodeName = milestone->GetMilestoneName();
        // Only a tollgate has a person, namely the one who approves it. Other milestones clear the
        // field, so that no person from an earlier state stays behind.
        PersonItem = milestone->GetTollgate() ? RowPersonOf(Context, milestone->GetTollAuthority()) : nullptr;
        GroupColor = ParentGroupColour(*node_);
        PrioPoint = milestone->GetPriopoint();
        SumChildren();  // a milestone has no child rows: every sum and date becomes 0
        CustomValue = 0;
        break;
      }
      case NPTNODE_EXTACT: {
        const auto& ext = static_cast<const INorvanePTExtActivityNode&>(*node_).GetExtActivityItem();
        NodeName = ext->GetExtActName();
        PersonItem = RowPersonOf(Context, ext->GetActManager());
        GroupColor = ParentGroupColour(*node_);
        // With no child rows, this simply sets the sums and dates to 0.
        SumChildren();
        CustomValue = 0;
        break;
      }
      case NPTNODE_DISCRISK: {
        const auto& risk = static_cast<const INorvanePTDiscRiskNode&>(*node_).GetDiscRiskItem();
        NodeName = risk->GetDiscRiskName();
        PersonItem = RowPersonOf(Context, risk->GetRiskManager());
        GroupColor = ParentGroupColour(*node_);
        // Rebuilds the full sums from the children before the probability is applied. Without this
        // the weighting below would be applied again to already weighted values on each update.
        SumChildren();
        const double p = risk->GetRiskProbability();
        // A resolved risk is no longer weighted. If it did not occur, no hours remain to be done;
        // if it did, the children's full sums stand.
        if (risk->GetRiskResolved()) {
          if (!risk->GetRiskResult()) ExpectedLeft = ToBeScheduled = UnscheduledLeftExp = 0;
        } else {
          // The probability is a percentage: 40 hours in the dependent activities at 25 % leave an
          // ExpectedLeft of 10. MakeText divides by the same factor to get the 40 back, so the two
          // formulas must change together.
          ExpectedLeft = static_cast<float>(ExpectedLeft * p / 100);
          ExpectedLeftM = static_cast<float>(ExpectedLeftM * p / 100);
          // Scheduled work is taken whole or not at all, unlike the weighted values above: at 49 %
          // it becomes 0, at 50 % it stays at the full sum.
          if (p < 50) ToBeScheduled = 0;
        }
        break;
      }
      case NPTNODE_PERSON: {
        // The cast gives null for an item of another kind or no item, and the name is then empty.
        // The work type case below handles its item in the same way.
        const auto person = std::dynamic_pointer_cast<INorvanePersonsItem>(item);
        NodeName = person ? person->GetFirstName() + " " + person->GetLastName() : std::string();
        SumChildren();
        if (person && Context.GetCustomValueCallback) CustomValue = custom(person->GetPersonID());
        break;
      }
      case NPTNODE_WORKTYPE: {
        const auto workType = std::dynamic_pointer_cast<INorvaneWorkTypeItem>(item);
        NodeName = workType ? workType->GetWorkTypeName() : std::string();
        SumChildren();
        CustomValue = workType ? custom(workType->GetWorkTypeId()) : 0;
        break;
      }
      default: break;
    }
  }
  // Runs after the values are in place, as MakeText reads them. Hidden rows pass here as well and
  // get their texts from the values they kept.
  switch (node_->GetNodeType()) {
    case NPTNODE_CATEGORY:
    case NPTNODE_PROJECT:
    case NPTNODE_ACTGROUP:
    case NPTNODE_ACT:
    case NPTNODE_MILESTONE:
    case NPTNODE_EXTACT:
    case NPTNODE_DISCRISK:
    case NPTNODE_PERSON:
    case NPTNODE_WORKTYPE:
      // With one column only the first text is renewed; the others keep their former content, so
      // switching to several columns calls for a new update.
      if (Context.ViewMode == QZK_PTVM_ONECOL) {
        ColumnText[0] = MakeText(Context.ColumnType[0], Context, rowProject);
      } else {
        // ColumnText and Context.ColumnType run in parallel, entry n of one describing entry n of
        // the other, so ColumnType needs at least as many entries as ColumnText.
        for (size_t n = 0; n < ColumnText.size(); ++n) ColumnText[n] = MakeText(Context.ColumnType[n], Context, rowProject);
      }
      break;
    default: break;
  }
}

// For a single text outside an update. It finds the project itself, whereas UpdateTexts looks it
// up once and hands it to the overload below for all columns.
std::string TQuillon_ProjectTreeViewItem::MakeText(TQuillon_ProjectTreeColumnType TextType,
                                                   const TQuillon_ProjectTreeRowContext& Context) const {
  if (!node_) return {};
  return MakeText(TextType, Context, RowProjectOf(node_.get()));
}

// Expects a row with a node, as node_ is used unchecked, and Project as found by RowProjectOf for
// that node, which may be nullptr. Sums and persons come from the row's fields, so the text is as
// current as the last UpdateTexts.
std::string TQuillon_ProjectTreeViewItem::MakeText(TQuillon_ProjectTreeColumnType TextType,
                                                   const TQuillon_ProjectTreeRowContext& Context,
                                                   const INorvaneProjectsItem* Project) const {
  const TRowTexts T(Context);
  const TNorvanePTNodeType kind = node_->GetNodeType();
  const bool container =
      kind == NPTNODE_CATEGORY || kind == NPTNODE_PROJECT || kind == NPTNODE_ACTGROUP || kind == NPTNODE_DISCRISK;
  if (container) {
    // The shared columns are settled here. An empty text counts as an answer too, so the switch
    // below sees only the columns that SharedContainerText does not know.
    if (auto shared = SharedContainerText(TextType, *this, T)) return *shared;
  }
  switch (kind) {
    case NPTNODE_CATEGORY:
      switch (TextType) {
        case QZK_PTCT_DONE: return T.Hours(AlreadyDone);
        case QZK_PTCT_LEFTEXP: return T.Hours(ToBeScheduled);
        // Counts projects at any depth below the category, not just its direct children.
        case QZK_PTCT_INFO: return std::to_string(CountChildrenOfTypes({NPTNODE_PROJECT})) + " Projects";
        default: return {};
      }

    case NPTNODE_PROJECT:
    case NPTNODE_ACTGROUP: {
      const bool isProject = kind == NPTNODE_PROJECT;
      // Projects and groups differ only in where these three values come from; the switch below
      // then serves both.
      TNorvaneModelInterfaceDistArray dist{};
      float expectedCostLeft = 0;
      bool active = false;
      if (isProject) {
        const auto& project = static_cast<const INorvanePTProjectNode&>(*node_).GetProjectItem();
        dist = project->GetTimeLeftDist();
        expectedCostLeft = project->GetExpectedCostLeft();
        active = IsActiveStatus(project->GetPrjStatus());
      } else {
        const auto& group = static_cast<const INorvanePTActGroupNode&>(*node_).GetActGroupItem();
        dist = group->GetTimeLeftDist();
        expectedCostLeft = group->GetExpectedCostLeft();
        active = true;  // a group shows its values without parentheses whatever its project's status
      }
      switch (TextType) {
        case QZK_PTCT_DONE_EXP:
          // The second figure is a total that includes the work done: 10 done, 20 to be scheduled
          // and 5 unscheduled give "10 / 35 h".
          return T.H(AlreadyDone) + " / " + T.Hours(AlreadyDone + ToBeScheduled + UnscheduledLeftExp);
        case QZK_PTCT_DONE_EXP_M: return T.M(AlreadyDoneM) + " / " + T.M(AlreadyDoneM + ExpectedLeftM);
        case QZK_PTCT_DONE: return T.Hours(AlreadyDone);
        case QZK_PTCT_DONE_M: return T.M(AlreadyDoneM);
        case QZK_PTCT_EXP: {
          const std::string text = T.Hours(AlreadyDone + dist[0]);
          // Parentheses mark the expected total of a project that is neither active nor ongoing,
          // as in "(40 h)". The cost column does the same.
          return active ? text : "(" + text + ")";
        }
        case QZK_PTCT_EXP_M: {
          const std::string text = T.M(AlreadyDoneM + expectedCostLeft);
          return active ? text : "(" + text + ")";
        }
        case QZK_PTCT_LEFTP70: return dist[14] > 0 ? T.Hours(dist[14]) : std::string();
        case QZK_PTCT_LEFTP90: return dist[18] > 0 ? T.Hours(dist[18]) : std::string();
        case QZK_PTCT_LEFTEXP: return T.Hours(ToBeScheduled);
        case QZK_PTCT_PERSON: return isProject ? RowInitialsOf(PersonItem) : std::string();
        case QZK_PTCT_STATUS:
          return isProject ? ProjectStatusCaption(
                                 static_cast<const INorvanePTProjectNode&>(*node_).GetProjectItem()->GetPrjStatus())
                           : std::string();
        case QZK_PTCT_INFO: return std::to_string(CountChildrenOfTypes({NPTNODE_ACT})) + " Activities";
        default: return {};
      }
    }

    case NPTNODE_ACT: {
      const auto& act = static_cast<const INorvanePTActNode&>(*node_).GetActItem();
      const TNorvaneActStatus s = act->GetStatus();
      // The statuses for which remaining work is shown. For any other status the expected totals
      // show only what is done, and the columns for time left stay empty.
      const bool open = s == ACTSTATUS_NORMAL || s == ACTSTATUS_COMPLEBUTRISK || s == ACTSTATUS_ONGOING;
      const INorvaneProjectsItem* project = Project;
      const bool active = project != nullptr && IsActiveStatus(project->GetPrjStatus());
      // Both conditions are needed before dates are shown: an unscheduled activity, or one in an
      // inactive project, gets empty date and next-schedule cells.
      const bool datesShown = active && act->GetScheduled();
      // The five date columns are handled ahead of the switch, so that one rule covers them all.
      // DateIfSet also leaves the cell empty for a date of 0 or -1.
      if (const int date = DateColumnIndex(TextType); date >= 0)
        return datesShown ? T.DateIfSet(ScheduledDate(*act, date)) : std::string();
      switch (TextType) {
        case QZK_PTCT_DONE_EXP:
          // A completed activity repeats the work done as its total, such as "8 / 8 h", whatever
          // estimate remains on the item.
          if (s == ACTSTATUS_COMPLETED) return T.H(AlreadyDone) + " / " + T.Hours(AlreadyDone);
          // The arrow sets this status apart from the others: 8 hours done with 2 expected left
          // reads "8 -> 10 h".
          if (s == ACTSTATUS_COMPLEBUTRISK) return T.H(AlreadyDone) + " -> " + T.Hours(AlreadyDone + ExpectedLeft);
          // Uses the P2 estimate less the work done since the report, not ExpectedLeft. With 6
          // hours done, an estimate of 10 and 4 worked after the report, the text is "6 / 12 h".
          // The maximum with 0 keeps the total from falling below the work done once the estimate
          // is used up.
          if (s == ACTSTATUS_ONGOING)
            return T.H(AlreadyDone) + " / " +
                   T.Hours(AlreadyDone + std::max(0.0, act->GetTimeEst_P2() - act->GetPostReportWork()));
          return T.H(AlreadyDone) + " / " + T.Hours(AlreadyDone + ExpectedLeft);
        case QZK_PTCT_DONE_EXP_M:
          if (s == ACTSTATUS_COMPLETED) return T.M(AlreadyDoneM) + " / " + T.M(AlreadyDoneM);
          if (s == ACTSTATUS_COMPLEBUTRISK) return T.M(AlreadyDoneM) + " -> " + T.M(AlreadyDoneM + ExpectedLeftM);
          return T.M(AlreadyDoneM) + " / " + T.M(AlreadyDoneM + ExpectedLeftM);
        case QZK_PTCT_DONE: return T.Hours(AlreadyDone);
        case QZK_PTCT_DONE_M: return T.M(AlreadyDoneM);
        case QZK_PTCT_EXP: return T.Hours(open ? AlreadyDone + ExpectedLeft : AlreadyDone);
        case QZK_PTCT_EXP_M: return T.M(open ? AlreadyDoneM + ExpectedLeftM : AlreadyDoneM);
        // The estimate is reduced by the work done after the report and stops at 0: an estimate of
        // 5 with 7 hours worked since gives "0 h", not a negative time.
        case QZK_PTCT_LEFTMIN:
          return open ? T.Hours(std::max(0.0, act->GetTimeEst_P1() - act->GetPostReportWork())) : std::string();
        case QZK_PTCT_LEFTP70:
          return open ? T.Hours(std::max(0.0, act->GetTimeEst_P2() - act->GetPostReportWork())) : std::string();
        case QZK_PTCT_LEFTP90:
          return open ? T.Hours(std::max(0.0, act->GetTimeLeft_P90() - act->GetWorkDone())) : std::string();
        case QZK_PTCT_LEFTEXP:
          // Narrower than open: an ongoing activity leaves this cell empty.
          return s == ACTSTATUS_NORMAL || s == ACTSTATUS_COMPLEBUTRISK ? T.Hours(ToBeScheduled) : std::string();
        case QZK_PTCT_PERSON: return RowInitialsOf(PersonItem);
        case QZK_PTCT_STATUS:
          // Comes before the caption lookup because an unscheduled normal activity has no status
          // value of its own; it is told apart only by the scheduled flag.
          if (s == ACTSTATUS_NORMAL && !act->GetScheduled()) return "Schedulable";
          return TreeRowActStatusCaption(s);
        case QZK_PTCT_NEXTSCHEDULE:
          // When the map is present its answer is final: an activity missing from it gives an
          // empty text, and the array is not searched. The scan below serves contexts that carry
          // only the array.
          if (datesShown && Context.FirstFutureDates != nullptr) {
            const auto found = Context.FirstFutureDates->find(act->GetActId());
            return found != Context.FirstFutureDates->end() ? T.D(found->second) : std::string();
          }
          if (datesShown && Context.FutureArray != nullptr) {
            for (const auto& entry : *Context.FutureArray)
              if (entry.ActId == act->GetActId()) return T.D(entry.Date);
          }
          return {};
        case QZK_PTCT_LASTWORK: return act->GetLastWorkDate() > 0 ? T.D(act->GetLastWorkDate()) : std::string();
        case QZK_PTCT_LASTREPORT:
          return project != nullptr && project->GetPrjStatus() != PRJSTATUS_IDEA && act->GetReportDate() > 0
                     ? T.D(act->GetReportDate())
                     : std::string();
        case QZK_PTCT_POSTREPORTWORK: return T.Hours(act->GetPostReportWork());
        case QZK_PTCT_UNSHEDULEDLEFTEXP: return UnscheduledLeftExp > 0 ? T.Hours(UnscheduledLeftExp) : std::string();
        case QZK_PTCT_WORKTYPE: {
          // A dash means that no work type is assigned, while an empty text means that one is
          // assigned but could not be looked up.
          if (act->GetWorkTypeId() < 1) return "-";
          if (Context.DR == nullptr) return {};
          const auto workType = Context.DR->GetWorkTypeItem(act->GetWorkTypeId());
          if (!workType) return {};
          // Adds one level of parent at most, as in "Parent/Child". If the parent cannot be found,
          // the work type's own name is used alone.
          if (workType->GetParent() >= 1) {
            if (const auto parent = Context.DR->GetWorkTypeItem(workType->GetParent()))
              return parent->GetWorkTypeName() + "/" + workType->GetWorkTypeName();
          }
          return workType->GetWorkTypeName();
        }
        case QZK_PTCT_CUSTOM: return CustomText(T, CustomValue);
        default: return {};
      }
    }

    case NPTNODE_MILESTONE: {
      const auto& milestone = static_cast<const INorvanePTMilestoneNode&>(*node_).GetMilestoneItem();
      const INorvaneProjectsItem* project = Project;
      const TMilestoneState m = MilestoneStateOf(*milestone, project != nullptr && IsActiveStatus(project->GetPrjStatus()), Context);
      // The milestone's probability is a fraction, so 0.85 becomes "85 %". A risk's probability is
      // already a percentage and is not multiplied.
      const std::string probability = T.H(milestone->GetDeadlineProbability() * 100) + " %";
      const std::string priority = std::to_string(milestone->GetPriority());
      // The order decides: a passed start point or a reached milestone is reported even in an
      // inactive project, and only after that does inactivity empty the cell. A start point yet to
      // come shows its own date in all five columns.
      if (const int date = DateColumnIndex(TextType); date >= 0) {
        if (m.StartPassed) return "Start passed";
        if (m.Reached) return "Reached";
        if (!m.Active) return {};
        if (milestone->GetStartpoint()) return T.D(milestone->GetDeadlineDate());
        if (milestone->GetScheduled()) return T.DateIfSet(ScheduledDate(*milestone, date));
        return {};
      }
      switch (TextType) {
        // The first matching kind gives the text, so a start point shows its date even when it
        // also has a deadline or has been reached. The expected date comes last and only in an
        // active or ongoing project.
        case QZK_PTCT_DONE_EXP: {
          std::string text;
          if (milestone->GetStartpoint())
            text = T.D(milestone->GetDeadlineDate());
          else if (m.Reached)
            text = m.AwaitsApproval ? "Awaits approval" : "Reached";
          else if (milestone->GetDeadline())
            text = T.D(milestone->GetDeadlineDate()) + " @ " + probability;
          else if (m.Active && milestone->GetDateDone_Exp() > 0)
            text = T.D(milestone->GetDateDone_Exp());
          // Appended to whichever text was chosen: priority 3 gives " (3)", and one out of range
          // gives " (-)".
          if (ShowsPriority(m))
            text += PriorityInRange(milestone->GetPriority()) ? " (" + priority + ")" : std::string(" (-)");
          return text;
        }
        case QZK_PTCT_PERSON: return milestone->GetTollgate() ? RowInitialsOf(PersonItem) : std::string();
        case QZK_PTCT_STATUS:
          // The wording depends on the project: an unpassed start point is "Awaiting start" in an
          // active project but "Startpoint" otherwise. A plain milestone in an inactive project
          // shows the project's status instead of its own.
          if (m.Active) {
            if (milestone->GetStartpoint()) return m.StartPassed ? "Start passed" : "Awaiting start";
            if (m.Reached) return m.AwaitsApproval ? "Awaits approval" : "Reached";
            if (milestone->GetDeadline()) return "Deadline";
            if (milestone->GetPriopoint()) return "PrioPoint";
            return "Milestone";
          }
          if (milestone->GetStartpoint()) return m.StartPassed ? "Start passed" : "Startpoint";
          if (m.Reached) return m.AwaitsApproval ? "Not approved" : "Reached";
          return project != nullptr ? ProjectStatusCaption(project->GetPrjStatus()) : std::string();
        case QZK_PTCT_INFO:
          // In an inactive project the project's status takes precedence over everything the
          // milestone itself has to say; without a project the cell is empty.
          if (!m.Active) return project != nullptr ? ProjectStatusCaption(project->GetPrjStatus()) : std::string();
          if (milestone->GetStartpoint()) return m.StartPassed ? "Start passed" : "Awaiting start";
          if (m.Reached) return m.AwaitsApproval ? "Not approved" : "Reached";
          // The combined case must come before the two single ones, which would otherwise catch it
          // and drop half of the text. Priority 3 at 0.85 gives "Prio 3, 85 %".
          if (milestone->GetDeadline() && milestone->GetPriopoint()) return "Prio " + priority + ", " + probability;
          if (milestone->GetPriopoint()) return "Prio " + priority;
          if (milestone->GetDeadline()) return "Deadline " + probability;
          return {};
        default: return {};
      }
    }

    case NPTNODE_EXTACT: {
      const auto& ext = static_cast<const INorvanePTExtActivityNode&>(*node_).GetExtActivityItem();
      const bool active = Project != nullptr && IsActiveStatus(Project->GetPrjStatus());
      if (const int date = DateColumnIndex(TextType); date >= 0) {
        // A finished external activity shows its ready date in all five columns, and does so in an
        // inactive project too, because this test comes first.
        if (ext->GetReady()) return T.DateIfSet(ext->GetReadyDate());
        if (!active) return {};
        // Once started, the activity shows the expected date in all five columns; before that,
        // each column shows its own value from the distribution.
        return T.DateIfSet(ext->GetStartDate() > 0 ? ext->GetDateDone_Exp() : ScheduledDate(*ext, date));
      }
      switch (TextType) {
        case QZK_PTCT_PERSON: return RowInitialsOf(PersonItem);
        case QZK_PTCT_STATUS:
          // Done and started are reported whatever the project's status; only the waiting state
          // needs an active or ongoing project.
          if (ext->GetReady()) return "Done";
          if (ext->GetStartDate() > 0) return "Started";
          return active ? "Waiting" : std::string();
        default: return {};
      }
    }

    case NPTNODE_DISCRISK: {
      const auto& risk = static_cast<const INorvanePTDiscRiskNode&>(*node_).GetDiscRiskItem();
      const double p = risk->GetRiskProbability();
      const bool resolved = risk->GetRiskResolved();
      const bool failed = risk->GetRiskResult();
      const bool active = Project != nullptr && IsActiveStatus(Project->GetPrjStatus());
      switch (TextType) {
        // Three states share this column: resolved without occurring, resolved after occurring,
        // and open. They are tested in that order, as an open risk is the only one shown with its
        // probability.
        case QZK_PTCT_DONE_EXP:
          if (resolved && !failed) return "Resolved " + T.Hours(AlreadyDone);
          // Each dependent activity puts its expected remaining work into both ExpectedLeft and
          // ToBeScheduled, so adding the two would count it twice: the scheduled work stands for it,
          // as in the project's and group's totals.
          if (resolved) return T.H(AlreadyDone) + " / " + T.Hours(AlreadyDone + ToBeScheduled + UnscheduledLeftExp);
          // Also guards the division below against a probability of 0. At 25 % with 5 hours done
          // and an ExpectedLeft of 10, the result is 10 / 0.25 + 5, shown as "25 % ( 45 h)".
          if (p > 0)
            // ExpectedLeft holds p % of the dependent work; dividing by p / 100 gives the work should
            // the risk activate (adding ToBeScheduled as well would count it up to three times).
            return T.H(p) + " % ( " + T.H(ExpectedLeft / (p / 100) + AlreadyDone + UnscheduledLeftExp) + " h)";
          return "0 % risk";
        case QZK_PTCT_DONE_EXP_M:
          if (resolved && !failed) return "Resolved " + T.M(AlreadyDoneM);
          if (resolved) return T.M(AlreadyDoneM) + " / " + T.M(AlreadyDoneM + ExpectedLeftM + ToBeScheduledM);
          if (p > 0) return T.H(p) + " % ( " + T.M((ExpectedLeftM + ToBeScheduledM) / (p / 100) + AlreadyDoneM) + ")";
          return "0 % risk";
        case QZK_PTCT_DONE: return T.Hours(AlreadyDone);
        case QZK_PTCT_DONE_M: return T.M(AlreadyDoneM);
        case QZK_PTCT_EXP: {
          // ToBeScheduled is 0 for an open risk below 50 %, so the total jumps at that point: 5
          // hours done and 20 in dependent activities give "5 h" at 25 %, but "25 h" at 50 %.
          const std::string text = T.Hours(AlreadyDone + ToBeScheduled);
          return active ? text : "(" + text + ")";
        }
        case QZK_PTCT_EXP_M: {
          // Weights the cost here, because it is read from the risk item and not from the row's
          // already weighted ExpectedLeftM. A cost of 200 at 25 % with 100 already spent gives
          // 150.
          const std::string text = T.M(risk->GetExpectedCostLeft() * p / 100 + AlreadyDoneM);
          return active ? text : "(" + text + ")";
        }
        case QZK_PTCT_PERSON: return RowInitialsOf(PersonItem);
        case QZK_PTCT_STATUS:
          // A true risk result means that the risk did occur, hence "Failed"; "OK" stands for one
          // resolved without occurring.
          if (resolved) return failed ? "Failed" : "OK";
          return "Risk " + T.H(p) + " %";
        case QZK_PTCT_INFO: return std::to_string(CountChildrenOfTypes({NPTNODE_ACT})) + " Activities";
        default: return {};
      }
    }

    case NPTNODE_PERSON:
    // Person and work type rows carry a text only in the custom column; their names are kept in
    // NodeName.
    case NPTNODE_WORKTYPE: return TextType == QZK_PTCT_CUSTOM ? CustomText(T, CustomValue) : std::string();

    default: return {};
  }
}

// Supplies hints that depend on the state of the item, which only milestones and discrete risks
// have here. Other node types get an empty hint.
std::string TQuillon_ProjectTreeViewItem::GetSpecialHintText(TQuillon_ProjectTreeColumnType Column,
                                                             const TQuillon_ProjectTreeRowContext& Context) const {
  if (!node_) return {};
  const TRowTexts T(Context);
  if (node_->GetNodeType() == NPTNODE_MILESTONE) {
    const auto& milestone = static_cast<const INorvanePTMilestoneNode&>(*node_).GetMilestoneItem();
    // Finds the project by a climb of its own, as no project is passed in. The state is built by
    // the same function as in MakeText, so text and hint judge the milestone by the same rules.
    const TMilestoneState m = MilestoneStateOf(*milestone, InActiveProject(node_.get()), Context);
    if (DateColumnIndex(Column) >= 0) {
      if (milestone->GetStartpoint()) return "Start point status";
      // Matches the empty cell that MakeText gives when there is no scheduled date to explain.
      if (!m.Active || !milestone->GetScheduled()) return {};
      switch (Column) {
        case QZK_PTCT_DATEEXP: return "Statistically expected date when the milestone will be reached. ";
        case QZK_PTCT_DATEQ1:
          return "First quartile for date finished. In 25 % of simulations the milestone is reached on or earlier "
                 "than this date.";
        case QZK_PTCT_DATEMED:
          return "Median for date finished. In 50 % of simulations the milestone is reached on or earlier than this "
                 "date.";
        case QZK_PTCT_DATEQ3:
          return "Third quartile for date finished. In 75 % of simulations the milestone is reached on or earlier "
                 "than this date.";
        // Stands for the P90 column: the test on DateColumnIndex above lets only the five date
        // columns in, and the other four have their own cases.
        default:
          return "90:th percentile for date finished. In 90 % of simulations the milestone is reached on or earlier "
                 "than this date.";
      }
    }
    switch (Column) {
      // Tests the kinds in the same order as MakeText does for this column. If one order changes,
      // the other has to follow, or the hint will explain a different text from the one shown.
      case QZK_PTCT_DONE_EXP: {
        std::string hint;
        if (milestone->GetStartpoint())
          hint = "Scheduled start date for starting point.";
        else if (m.Reached)
          hint = m.AwaitsApproval
                     ? "This checkpoints is reached but awaits approval by " + RowInitialsOf(PersonItem) + "."
                     : "This milestone has been reached.";
        else if (milestone->GetDeadline())
          hint = "Deadline date and statistical probability that it will be reached in or before that date.";
        else if (m.Active)
          hint = milestone->GetDateDone_Exp() > 0 ? "Statistically expected date when milstone will be reached."
                                                  : std::string();
        else
          hint = "Milestone part of an active or ongoing project.";
        // Added only when the cell shows an actual number. A priority out of range appears as "
        // (-)" and gets no explanation.
        if (ShowsPriority(m) && PriorityInRange(milestone->GetPriority())) hint += " (Milestone priority).";
        return hint;
      }
      // Needs both the tollgate and a person that was found, so an empty cell gets no hint.
      case QZK_PTCT_PERSON:
        return PersonItem && milestone->GetTollgate() ? "Person assigned as checkpoint authority." : std::string();
      case QZK_PTCT_INFO:
        if (!m.Active) return "Status of the project this milestone is part of.";
        if (milestone->GetStartpoint())
          return m.StartPassed
                     ? "This startpoint has passed and is no longer blocking activities."
                     : "This startpoint blocks dependent activities until " + T.D(milestone->GetDeadlineDate());
        if (m.Reached)
          return m.AwaitsApproval ? "This milestone is a checkpoint. It has been reached but awaits approval."
                                  : "This Milestone has been reached.";
        // As in the text of this column, the combination is tested before the single cases, so
        // that both halves of the cell are explained.
        if (milestone->GetDeadline() && milestone->GetPriopoint())
          return "Deadline priority and statistical probability of beang reach in time.";
        if (milestone->GetPriopoint())
          return "Milestone is a priopoint with this priority. Lower number mean higher priority.";
        if (milestone->GetDeadline()) return "Statistical probability of deadline beeing reached in time.";
        return {};
      default: return {};
    }
  }
  if (node_->GetNodeType() == NPTNODE_DISCRISK) {
    const auto& risk = static_cast<const INorvanePTDiscRiskNode&>(*node_).GetDiscRiskItem();
    const bool resolved = risk->GetRiskResolved();
    const bool failed = risk->GetRiskResult();
    const double p = risk->GetRiskProbability();
    // Follows the order of the states in MakeText: resolved without occurring, resolved after
    // occurring, open with a probability, and finally 0 %.
    if (Column == QZK_PTCT_DONE_EXP) {
      if (resolved && !failed)
        return "This risk has been resolved with this amount of work done in dependent activities.";
      if (resolved) return "Work done / and sum of expected work for dependent activities for activated risk.";
      if (p > 0)
        return "Estimated probability of risk happening, and sum of expected work for dependent activities if risk "
               "activates.";
      return "This risk is estimated to never occur.";
    }
    if (Column == QZK_PTCT_DONE_EXP_M) {
      if (resolved && !failed)
        return "This risk has been resolved with this cost for work done in dependent activities.";
      if (resolved) return "Cost of reported work / sum of expected cost for dependent activities for activated risk.";
      if (p > 0)
        return "Estimated probability of risk happening, and sum of expected cost for dependent activities if risk "
               "aktivates.";
      return "This risk is estimated to never occur.";
    }
  }
  return {};
}

std::string TQuillon_ProjectTreeViewItem::HintText(TQuillon_ProjectTreeColumnType Column,
                                                   const TQuillon_ProjectTreeRowContext& Context) const {
  // The type comes from NodeType(), so a row without a node is looked up as NPTNODE_EMPTY instead
  // of failing.
  const std::string_view hint = ProjectTreeColumnHint(Column, NodeType());
  // A hint of "?" is a marker, not a text to show: it says that the hint depends on the item's
  // state and has to be made by GetSpecialHintText. Any other hint, an empty one included, is
  // returned as a copy.
  if (hint == "?") return GetSpecialHintText(Column, Context);
  return std::string(hint);
}

}  // namespace quillon
