// The time-entry population: construction, loading a week, building the day and week lists, the
// week totals, selection and the storing helpers every command shares.

#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/activity/TQuillonWorkTypeDialogFrame.h"
#include "dialogs/activity/TQuillon_WorkTypeDialogFrame_Directory.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneFavouriteAct.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/time/TQuillonChangeDayPanel.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesTimer.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/entries/TQuillon_TextToTimeHelper.h"
#include "views/time/entries/TimeReportWeek.h"
#include "widgets/MessageService.h"
#include "widgets/symbols/TQuillon_MarkAndShowMove.h"

namespace quillon {
namespace {

// The project statuses whose activities may be reported on: planned to ongoing.
const std::vector<int> kReportableProjectStatuses = {1, 2, 3, 4, 5};

// Builds the content widget of a scroll area and hands its layout back through Layout. The
// trailing stretch takes up the spare height so that rows stay packed at the top. ClearHost and
// the row inserts count on that stretch being the last item. The scroll area owns the box after
// setWidget.
QWidget* MakeHostBox(QScrollArea* Host, QVBoxLayout*& Layout)
{
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("RowBox"));
  Layout = new QVBoxLayout(box);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addStretch(1);
  Host->setWidget(box);
  Host->setWidgetResizable(true);
  return box;
}

// Removes every row widget of a host layout (the trailing stretch stays).
void ClearHost(QVBoxLayout* Layout)
{
  // Stops at one item, which is the stretch. Spacings are taken out as well; they have no widget,
  // so just their layout item is deleted.
  while (Layout->count() > 1) {
    QLayoutItem* item = Layout->takeAt(0);
    if (QWidget* w = item->widget()) {
      // deleteLater acts when control is back in the event loop, so the row is hidden at once. The
      // delay matters because a rebuild can be started from a signal of a widget inside that same
      // row.
      w->hide();
      w->deleteLater();
    }
    // takeAt passes the item to the caller, and deleting a layout item does not delete the widget
    // it wraps.
    delete item;
  }
}

}  // namespace

TQuillon_ReportTimeEntriesPopulation::TQuillon_ReportTimeEntriesPopulation(QWidget* Owner, QScrollArea* ListHost,
                                                                           QScrollArea* WeekHost,
                                                                           std::shared_ptr<INorvaneDataStore> DR,
                                                                           std::shared_ptr<INorvanePTNode> NPTreeRoot,
                                                                           TTimeReportServices Services)
    : QObject(Owner), owner_(Owner), listHost_(ListHost), weekHost_(WeekHost), dr_(std::move(DR)),
      root_(std::move(NPTreeRoot)), services_(std::move(Services))
{
  // Comes before the code below that calls members of services_ or copies them into the timer's
  // services.
  FillTimeReportServices(services_);
  listBox_ = MakeHostBox(ListHost, listLayout_);
  weekBox_ = MakeHostBox(WeekHost, weekLayout_);
  AddActStringsToList(allActStrings_, root_, kReportableProjectStatuses, {});
  // The directory must exist before BuildTree, because the picker keeps pointing into it.
  // LoadWeekFrom swaps it later under the same rule.
  workTypeDirectory_ = std::make_unique<TQuillon_WorkTypeDialogFrame_Directory>(*dr_);
  workTypeDialogFrame_ = new TQuillonWorkTypeDialogFrame(Owner);
  workTypeDialogFrame_->BuildTree(*workTypeDirectory_);
  workTypeDialogFrame_->hide();
  changeDayPanel_ = new TQuillonChangeDayPanel(Owner);
  listMoveMarker_ = new TQuillon_MarkAndShowMove(Owner);
  listMoveMarker_->hide();
  textToTimeHelper_ = new TQuillon_TextToTimeHelper(Owner);
  findActivityDialogFrame_ = new TQuillonFindActivityDialogFrame(Owner);
  findActivityDialogFrame_->ChangeNode = [this](const std::shared_ptr<INorvanePTNode>& Node, QObject* Row) {
    OnChangeActElementHandler(Node, Row);
  };
  TQuillon_ReportTimeEntriesTimer::TServices timerServices;
  timerServices.Now = services_.Now;
  timerServices.ScenarioMode = services_.ScenarioMode;
  timerServices.PulseOff = services_.TimerPulseOff;
  // Captures its own copy of the store pointer instead of this, so the check does not depend on
  // the population's members.
  timerServices.EntryExists = [dr = dr_](int32_t Id) {
    try {
      return dr->GetReportedData()->GetEntry(Id) != nullptr;
    } catch (const std::exception& e) {
      LogPrint(std::string("Reading the timed entry failed: ") + e.what(), LogPrintLevel_Error);
      return true;  // an unreadable store is no proof the entry went
    }
  };
  timerServices.SetTimerActive = [](bool Active) { SetGlobalState(NorvaneGlobalState_TIMERACTIVE, Active); };
  entryTimer_ = new TQuillon_ReportTimeEntriesTimer(std::move(timerServices), this);
  // One comment edit serves the whole week list. It starts as a child of weekBox_, and
  // MakeWeekSummaryList brings it back there before rows are deleted.
  weekCommentEdit_ = new TWeekCommentEdit(weekBox_);
  weekCommentEdit_->SetTextPrompt(QStringLiteral("Write a comment on what work you have done."));
  connect(weekCommentEdit_, &TNorvaneEditR::Changed, this, [this] { OnWeekEntryCommentEditChangeHandler(); });
  connect(weekCommentEdit_, &TNorvaneEditR::Exited, this, [this] { OnWeekCommentEditExit(); });
  connect(weekCommentEdit_, &TNorvaneEditR::KeyPressed, this, [this](TNorvaneEditR*, QKeyEvent* Event, bool& Handled) {
    // Escape puts the earlier text back first and then runs the normal exit handler, so the exit
    // sees the restored comment and not the abandoned one.
    if (Event->key() == Qt::Key_Escape) {
      weekCommentEdit_->SetText(weekEntryCommentBeforeText_);
      Handled = true;
      OnWeekCommentEditExit();
    }
  });
  // Sets dowOffset_ now, because UpdateWeekTotals uses it to choose the day columns.
  HandleChange();
  // The registered callback can outlive this object. The QPointer turns null on destruction, so a
  // later change of the first weekday then does nothing.
  QPointer<TQuillon_ReportTimeEntriesPopulation> self(this);
  RegisterGlobalStateCallback(NorvaneGlobalState_FIRSTDAYOFWEEK, [self](bool) {
    if (self) self->HandleChange();
  });
}

// The unique_ptr that holds the directory is released after this body has run, so the explicit
// delete here is early enough.
TQuillon_ReportTimeEntriesPopulation::~TQuillon_ReportTimeEntriesPopulation()
{
  // The work-type picker points into the directory: it goes first.
  delete workTypeDialogFrame_;
}

// Refreshes the day offset and nothing else. Lists that are already built keep their columns until
// the totals or the week are computed again.
void TQuillon_ReportTimeEntriesPopulation::HandleChange() { dowOffset_ = TimeReportDayShift(services_.SundayWeeks()); }

bool TQuillon_ReportTimeEntriesPopulation::IsDeveloper() const { return services_.CurrentUserIsDeveloper(); }

int32_t TQuillon_ReportTimeEntriesPopulation::PersonId() const { return services_.CurrentUserId(); }

// Runs Step after the current event has been handled. A step may therefore rebuild rows even when
// it was requested from a handler of one of them. With this as the context object, Qt drops the
// step if the population is destroyed first.
void TQuillon_ReportTimeEntriesPopulation::Defer(std::function<void()> Step)
{
  QTimer::singleShot(0, this, std::move(Step));
}

// Gives null for an id of zero or less, for a missing tree and for an activity the tree does not
// hold. The lists treat all three as an entry without activity and fall back on GuiRef.
std::shared_ptr<INorvanePTNode> TQuillon_ReportTimeEntriesPopulation::ActNodeOf(int32_t ActId) const
{
  std::shared_ptr<INorvanePTNode> node;
  if (ActId > 0 && root_ && root_->FindChild(ActId, NPTNODE_ACT, node)) return node;
  return nullptr;
}

// --- Loading ---

void TQuillon_ReportTimeEntriesPopulation::LoadWeekFrom(TDateTime StartDate)
{
  // Zero or less means "the same week again", which is how ReloadAndSelectNewest re-reads it. A
  // time of day is cut off, since the column arithmetic counts from midnight of the first day.
  if (StartDate > 0) loadedWeekStartDate_ = DateOf(StartDate);
  // Nothing is loaded until a first week has been set, nor for a service login.
  if (loadedWeekStartDate_ <= 0 || services_.ServiceLogin()) return;
  // The timer holds widgets of a list row, and MakeListElements is about to delete those rows.
  entryTimer_->Detach();
  timeEntryList_.clear();
  auto list = dr_->GetReportedData()->GetNewEntryList();
  try {
    // The end date is inclusive: start plus 6 covers seven days, so a week starting on the 3rd is
    // read up to the 9th.
    dr_->GetReportedData()->GetEntryData(0, PersonId(), 0, 0, list, loadedWeekStartDate_,
                                         IncDay(loadedWeekStartDate_, 6), true);
  } catch (const std::exception& e) {
    // Loading goes on after the message, so the rows of the previous week do not stay on screen
    // under the new start date.
    LogPrint(std::string("Reading the week's time entries failed: ") + e.what(), LogPrintLevel_Error);
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The time entries of the week could not be read:\n") + QString::fromUtf8(e.what()),
                  owner_);
  }
  timeEntryList_ = std::move(*list);
  // Sorting must precede MakeListElements, which creates rows in this order and compares
  // neighbours to find where a new day starts.
  SortEntries();
  MakeListElements();
  // The rows are new objects, so a running timer has to be tied to its row again. If the timed
  // entry lies outside the loaded week, no row matches and the timer stays without a list row.
  if (const int32_t running = entryTimer_->GetActiveTimeEntryId(); running > 0) {
    for (auto* row : listElements_)
      if (row->TimeReportEntry->GetTimeReportId() == running) {
        entryTimer_->Attach(row->TimeReportEntry, row->TimerSymbol, row->TimeEdit, nullptr, 7);
        break;
      }
  }
  // Must follow MakeListElements, because the week rows are derived from listElements_.
  MakeWeekSummaryList();
  entryTimer_->UpdateNow();
  // Work types may have changed. The picker lets go of the old directory before it goes.
  auto directory = std::make_unique<TQuillon_WorkTypeDialogFrame_Directory>(*dr_);
  workTypeDialogFrame_->BuildTree(*directory);
  workTypeDirectory_ = std::move(directory);
}

void TQuillon_ReportTimeEntriesPopulation::SortEntries()
{
  // Newest day first, then newest time stamp, then highest id. Two entries of one day stamped
  // 09:00 and 10:00 come out as 10:00, 09:00; with equal stamps, id 12 precedes id 11. The id
  // makes the order the same after each reload.
  std::stable_sort(timeEntryList_.begin(), timeEntryList_.end(), [](const auto& A, const auto& B) {
    const TDateTime dayA = DateOf(A->GetDate());
    const TDateTime dayB = DateOf(B->GetDate());
    if (dayA != dayB) return dayA > dayB;
    if (A->GetTimeStamp() != B->GetTimeStamp()) return A->GetTimeStamp() > B->GetTimeStamp();
    return A->GetTimeReportId() > B->GetTimeReportId();
  });
}

// Builds the column titles in HostLayout. The left block and the work type title are kept in
// members because their widths follow later changes of the header position and the type column.
void TQuillon_ReportTimeEntriesPopulation::AddListHeadersTo(QWidget* HostLayout)
{
  auto* box = new QHBoxLayout(HostLayout);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  const auto title = [HostLayout](const QString& Text) {
    auto* label = new QLabel(Text, HostLayout);
    label->setProperty("quillonColumnTitle", true);
    return label;
  };
  listHeaderLeftLayout_ = new QWidget(HostLayout);
  listHeaderLeftLayout_->setObjectName(QStringLiteral("ListHeaderLeftLayout"));
  auto* left = new QHBoxLayout(listHeaderLeftLayout_);
  left->setContentsMargins(0, 0, 0, 0);
  auto* day = title(QStringLiteral("Day"));
  day->setParent(listHeaderLeftLayout_);
  day->setFixedWidth(32);
  auto* activity = title(QStringLiteral("Activity"));
  activity->setParent(listHeaderLeftLayout_);
  left->addWidget(day);
  left->addWidget(activity, 1);
  // The width follows the week header position but stops at 532;
  // SetWeekHeaderPositionForWeekEntries applies the same limit.
  listHeaderLeftLayout_->setFixedWidth(std::min(weekHeaderPosition_, 532));
  box->addWidget(listHeaderLeftLayout_);
  auto* time = title(QStringLiteral("Time [h]"));
  time->setFixedWidth(60);
  box->addSpacing(4);
  box->addWidget(time);
  auto* comment = title(QStringLiteral("Comment"));
  box->addSpacing(12);
  box->addWidget(comment, 1);
  auto* type = title(QStringLiteral("Type of Work"));
  type->setObjectName(QStringLiteral("ListTypeOfWorkTitle"));
  // Over the type cell and the row's glyphs to its right.
  type->setFixedWidth(182 + workTypeColumnWidth_ - kWorkTypeMinWidth);
  // Kept so that ShowWorkTypeText can widen the title along with the column and MakeListElements
  // can set it back to 182.
  listTypeTitle_ = type;
  box->addWidget(type);
}

void TQuillon_ReportTimeEntriesPopulation::SetWeekHeaderPositionForWeekEntries(int XPos)
{
  // Stored first, since rows created later take the position from here through their options.
  weekHeaderPosition_ = XPos;
  // Marked rows are passed over here; they receive the stored position with the next MarkRow call.
  for (auto* row : weekElements_)
    if (!row->IsMarked) row->SetWeekHeaderPosition(XPos);
  for (auto* row : listElements_) row->SetWeekHeaderPosition(XPos);
  if (listHeaderLeftLayout_) listHeaderLeftLayout_->setFixedWidth(std::min(XPos, 532));
}

void TQuillon_ReportTimeEntriesPopulation::SetActDialogNodeMemory(const std::shared_ptr<INorvanePTNode>& Node)
{
  findActivityDialogFrame_->NodeMemory = Node;
}

// Passing true marks the planned activities as stale, so the rebuild below reads them again.
// Passing false keeps the ones already known. The flag has to be set before MakeWeekSummaryList,
// which tests it. The activity strings are rebuilt from the tree in both cases.
void TQuillon_ReportTimeEntriesPopulation::InvalidateReadNewPlan(bool LoadPlannedActivities)
{
  plannedActivitiesUpToDate_ = !LoadPlannedActivities;
  MakeWeekSummaryList();
  allActStrings_.clear();
  AddActStringsToList(allActStrings_, root_, kReportableProjectStatuses, {});
}

// Reads for the current user, starting today. A service login yields an empty list without
// touching the store.
std::vector<int32_t> TQuillon_ReportTimeEntriesPopulation::ReadPlannedActivities(db::Query* Q) const
{
  if (services_.ServiceLogin()) return {};
  return ReadPlannedActivitiesOf(dr_, PersonId(), DateOf(services_.Now()), Q);
}

std::vector<int32_t> TQuillon_ReportTimeEntriesPopulation::ReadPlannedActivitiesOf(
    const std::shared_ptr<INorvaneDataStore>& DR, int32_t PersonId, TDateTime Today, db::Query* Q)
{
  std::vector<int32_t> planned;
  auto store = DR->GetFutureData();
  auto list = store->GetNewEntryList();
  store->GetEntries(list, PersonId, 0, 0, 0, Today, IncDay(Today, 14), 0, BILLABLE_DONTCARE, Q);
  // Ordering by date, then time, then activity id makes the choice below repeatable when several
  // plans fall on one day.
  std::stable_sort(list->begin(), list->end(), [](const auto& A, const auto& B) {
    if (A->GetDate() != B->GetDate()) return A->GetDate() < B->GetDate();
    if (A->GetTime() != B->GetTime()) return A->GetTime() < B->GetTime();
    return A->GetActId() < B->GetActId();
  });
  for (const auto& entry : *list) {
    // Takes the first three distinct activities. Sorted ids 7, 7, 0, 9, 4, 5 give 7, 9, 4: the
    // repeat and the zero are skipped, and 5 is never reached.
    if (planned.size() >= 3) break;
    if (entry->GetActId() > 0 && std::find(planned.begin(), planned.end(), entry->GetActId()) == planned.end())
      planned.push_back(entry->GetActId());
  }
  return planned;
}

// Takes over a list that was read elsewhere and marks it current, so the next MakeWeekSummaryList
// uses it without a read of its own. The rows are not rebuilt here.
void TQuillon_ReportTimeEntriesPopulation::SetPlannedActivities(std::vector<int32_t> Planned)
{
  plannedActivities_ = std::move(Planned);
  plannedActivitiesUpToDate_ = true;
}

// Returns one more than the highest reference in use: 0, 2, 1 gives 3, and an empty list gives 1.
// The result is never 0, the value that rows with an activity are created with.
int32_t TQuillon_ReportTimeEntriesPopulation::GetFreeGuiRef() const
{
  int32_t highest = 0;
  for (const auto* row : weekElements_) highest = std::max(highest, row->GuiRef);
  return highest + 1;
}

// Walks the tree depth first and appends one string per activity, carrying the path down as text.
// A project starts the path and each group adds to it, so activity "Sketch" in group "Design" of
// project "Alpha" becomes "Sketch / Alpha - Design". Root and category nodes add nothing.
// ActsStrings is not cleared here; callers do that before a rebuild.
void TQuillon_ReportTimeEntriesPopulation::AddActStringsToList(TQuillon_ActStringList& ActsStrings,
                                                               const std::shared_ptr<INorvanePTNode>& Node,
                                                               const std::vector<int>& Filter,
                                                               const std::string& PathString)
{
  if (!Node) return;
  const auto children = [&](const std::string& Path) {
    TNorvanePTNodeList* list = nullptr;
    if (Node->GetChildren(list) && list)
      for (const auto& child : *list) AddActStringsToList(ActsStrings, child, Filter, Path);
  };
  switch (Node->GetNodeType()) {
    case NPTNODE_ROOT:
    case NPTNODE_CATEGORY:
      children(PathString);
      break;
    case NPTNODE_PROJECT: {
      const auto* prj = dynamic_cast<INorvanePTProjectNode*>(Node.get());
      const auto& item = prj ? prj->GetProjectItem() : nullptr;
      // A deleted project, or one whose status is not in Filter, hides its whole subtree because
      // the recursion ends here. The project name replaces the path instead of extending it.
      if (item && !item->GetIsDeleted() &&
          std::find(Filter.begin(), Filter.end(), int(item->GetPrjStatus())) != Filter.end())
        children(item->GetPrjName());
      break;
    }
    case NPTNODE_ACTGROUP: {
      const auto* grp = dynamic_cast<INorvanePTActGroupNode*>(Node.get());
      const auto& item = grp ? grp->GetActGroupItem() : nullptr;
      if (item && !item->GetIsDeleted()) children(PathString + " - " + item->GetGrpName());
      break;
    }
    case NPTNODE_ACT: {
      const auto* act = dynamic_cast<INorvanePTActNode*>(Node.get());
      const auto& item = act ? act->GetActItem() : nullptr;
      // The node is stored next to its text, so a chosen string leads back to the activity without
      // a second search.
      if (item && !item->GetIsDeleted()) ActsStrings.push_back({item->GetActName() + " / " + PathString, Node});
      break;
    }
    default:
      break;
  }
}

// --- The lists ---

void TQuillon_ReportTimeEntriesPopulation::MakeListElements()
{
  // Replaces all list rows with new ones for timeEntryList_. Pointers to old rows held elsewhere
  // are stale afterwards, so the timer must be detached before and the week summary rebuilt after.
  ClearHost(listLayout_);
  listElements_.clear();
  // The column starts again at its minimum and ShowWorkTypeText widens it as rows arrive. Without
  // the reset it could never become narrower.
  workTypeColumnWidth_ = kWorkTypeMinWidth;
  if (listTypeTitle_) listTypeTitle_->setFixedWidth(182);
  const TDateTime today = DateOf(services_.Now());
  TQuillon_ReportTimeEntries_ListElement::TOptions options;
  options.UseBillable = services_.UseBillable();
  options.Developer = IsDeveloper();
  options.WeekHeaderPosition = weekHeaderPosition_;
  // No loaded day equals -1, so the first row gets the wide spacing too.
  TDateTime previous = -1;
  for (const auto& entry : timeEntryList_) {
    options.Today = DateOf(entry->GetDate()) == today;
    auto* row = new TQuillon_ReportTimeEntries_ListElement(listBox_, entry, ActNodeOf(entry->GetActId()), options);
    ShowWorkTypeText(row);
    const TDateTime day = DateOf(entry->GetDate());
    // Inserting at count() - 1 places items just before the stretch. A new day is set off by 6
    // pixels, while rows of the same day are 2 apart.
    listLayout_->insertSpacing(listLayout_->count() - 1, day != previous ? 6 : 2);
    listLayout_->insertWidget(listLayout_->count() - 1, row);
    previous = day;
    ConnectListRow(row);
    listElements_.push_back(row);
  }
}

// Two rows belong together if they show the same activity or, when neither has one, if they share
// a GuiRef. An entry without activity and GuiRef 2 belongs to the activity-less week row 2 and not
// to row 1. FindWeekRow applies the same rule.
bool TQuillon_ReportTimeEntriesPopulation::BelongsTo(const TQuillon_ReportTimeEntries_ListElement* ListRow,
                                                     const TQuillon_ReportTimeEntries_WeekElement* WeekRow) const
{
  if (WeekRow->ActNode) return ListRow->ActNode && ListRow->ActNode->IsSame(WeekRow->ActNode);
  return !ListRow->ActNode && ListRow->TimeReportEntry->GetGuiRef() == WeekRow->GuiRef;
}

// Rebuilds the week list from the list rows, which must already match the loaded week. Rows come
// from the entries first, then from favourites and planned activities that have none. After
// sorting, the cells are linked to their entries, the totals are written and a running timer is
// attached.
void TQuillon_ReportTimeEntriesPopulation::MakeWeekSummaryList()
{
  weekCommentEdit_->hide();
  // A widget still parented to a row would be deleted along with it, so the shared edit is taken
  // back before ClearHost.
  weekCommentEdit_->setParent(weekBox_);
  ClearHost(weekLayout_);
  // ClearHost has merely scheduled the rows for deletion, so the timer can still let go of their
  // widgets here.
  entryTimer_->DetachWeek();
  weekElements_.clear();

  const TDateTime now = services_.Now();
  const TDateTime today = DateOf(now);
  TQuillon_ReportTimeEntries_WeekElement::TOptions options;
  options.Developer = IsDeveloper();
  // Seven days counted half open: the start day is in the week, start plus 7 is not.
  options.TodayInWeek = today >= loadedWeekStartDate_ && today < IncDay(loadedWeekStartDate_, 7);
  options.WeekHeaderPosition = weekHeaderPosition_;
  const auto addRow = [&](const std::shared_ptr<INorvanePTNode>& Node, int32_t GuiRef) {
    options.IsFavourite = Node && IsFavouriteAct(Node->GetNodeId());
    auto* row = new TQuillon_ReportTimeEntries_WeekElement(weekBox_, Node, GuiRef, options);
    weekElements_.push_back(row);
    return row;
  };
  for (auto* listRow : listElements_) {
    // One week row per activity, or per GuiRef where there is none, however many entries share it.
    if (!FindWeekRow(listRow->ActNode, listRow->TimeReportEntry->GetGuiRef()))
      addRow(listRow->ActNode, listRow->ActNode ? 0 : listRow->TimeReportEntry->GetGuiRef());
  }
  for (auto* weekRow : weekElements_)
    for (auto* listRow : listElements_)
      if (BelongsTo(listRow, weekRow)) weekRow->SetCommitStatus(listRow->GetCommitStatus(), false);
  const bool person = !services_.ServiceLogin();
  if (ShowFavourites && person) {
    const int32_t personId = PersonId();
    // Adds a row just for favourites that no entry has brought in yet. A favourite whose activity
    // is not in the tree is left out.
    for (const auto& fav : dr_->GetFavouriteActList()) {
      if (!fav || fav->GetIsDeleted() || fav->GetPersonId() != personId) continue;
      if (FindWeekElementForAct(fav->GetActId())) continue;
      if (auto node = ActNodeOf(fav->GetActId())) addRow(node, 0);
    }
  }
  if (!plannedActivitiesUpToDate_) {
    try {
      SetPlannedActivities(ReadPlannedActivities(nullptr));
    } catch (const std::exception& e) {
      LogPrint(std::string("Reading the planned activities failed: ") + e.what(), LogPrintLevel_Error);
      // Marked current even after a failure, so that each rebuild does not repeat the failing
      // read. The previous list stays in use until InvalidateReadNewPlan asks for a new one.
      plannedActivitiesUpToDate_ = true;
    }
  }
  // Holds for the current week and for later ones, where the difference is negative, but not for
  // past weeks. A week that began 6 days ago gives 6 and shows the plan; one that began 7 days ago
  // does not.
  if (today - loadedWeekStartDate_ < 7 && ShowFavourites && person) {
    for (const int32_t actId : plannedActivities_) {
      auto* row = FindWeekElementForAct(actId);
      if (!row) {
        auto node = ActNodeOf(actId);
        if (!node) continue;
        row = addRow(node, 0);
      }
      row->IsPlanned = true;
    }
  }
  // Higher GuiRefs come first, so lines without activity stand above the others with the latest on
  // top, as GetFreeGuiRef hands out rising numbers. Rows with an activity share GuiRef 0 and are
  // ordered by path, then by name.
  std::stable_sort(weekElements_.begin(), weekElements_.end(), [](const auto* A, const auto* B) {
    if (A->GuiRef != B->GuiRef) return A->GuiRef > B->GuiRef;
    const std::string pathA = A->ActNode ? A->ActNode->GetNamePath(false) : std::string();
    const std::string pathB = B->ActNode ? B->ActNode->GetNamePath(false) : std::string();
    if (pathA != pathB) return pathA < pathB;
    const std::string nameA = A->ActNode ? GetNodeDisplayName(A->ActNode.get()) : std::string();
    const std::string nameB = B->ActNode ? GetNodeDisplayName(B->ActNode.get()) : std::string();
    return nameA < nameB;
  });
  // The empty row, at the very top, starts a new line without activity.
  auto* empty = new TQuillon_ReportTimeEntries_WeekElement(weekBox_, nullptr, 0, options);
  empty->SetCommitStatus(-1, true);
  weekLayout_->insertSpacing(0, 2);
  weekLayout_->insertWidget(1, empty);
  for (auto* row : weekElements_) {
    weekLayout_->insertSpacing(weekLayout_->count() - 1, 2);
    weekLayout_->insertWidget(weekLayout_->count() - 1, row);
  }
  // Joins the vector after sorting, which keeps it first whatever the comparison would say.
  weekElements_.insert(weekElements_.begin(), empty);
  for (auto* row : weekElements_) ConnectWeekRow(row);

  for (auto* listRow : listElements_) {
    auto* weekRow = FindWeekRow(listRow->ActNode, listRow->TimeReportEntry->GetGuiRef());
    if (!weekRow) continue;
    // The column is the number of whole days since the week start: a date 3.4 days after it falls
    // in column 3. Anything outside 0 to 6 has no cell.
    const auto column = int(std::floor(listRow->TimeReportEntry->GetDate() - loadedWeekStartDate_));
    if (column < 0 || column > 6) continue;
    // Several entries can share one cell. The one with the latest time stamp becomes the primary
    // entry; on equal stamps the one met first stays.
    auto*& primary = weekRow->PrimaryAssociatedEntry[size_t(column)];
    if (!primary || primary->TimeReportEntry->GetTimeStamp() < listRow->TimeReportEntry->GetTimeStamp())
      primary = listRow;
  }
  int32_t timedAct = -1;
  int32_t timedGuiRef = 0;
  int timedColumn = -1;
  // The timed entry may belong to another week. Its column then becomes -1, and no week cell is
  // attached below.
  if (const auto& timed = entryTimer_->GetActiveTimeEntry(); timed && entryTimer_->GetActiveTimeEntryId() > 0) {
    timedAct = timed->GetActId();
    timedGuiRef = timed->GetGuiRef();
    timedColumn = int(std::floor(timed->GetDate() - loadedWeekStartDate_));
    if (timedColumn < 0 || timedColumn > 6) timedColumn = -1;
  }
  // Needs the primary entries set above, because they decide between "0" and a blank cell.
  UpdateWeekTotals();
  for (auto* row : weekElements_) {
    row->UpdateCommentSymbols();
    // An activity id identifies the row by itself. Id 0 is shared by all lines without activity,
    // so the GuiRef must match as well.
    if (timedColumn >= 0 && row->ActId() == timedAct && (timedAct != 0 || row->GuiRef == timedGuiRef) &&
        !row->IsEmptyRow())
      entryTimer_->AttachWeek(row->TimerSymbol, row->TimeEdits[size_t(timedColumn)]->TimeEdit, 7);
  }
}

// Computes all hours anew from the list rows and writes them to the week cells, row totals and
// hints. Nothing is carried over from an earlier call, so it can be repeated after any change to
// an entry.
void TQuillon_ReportTimeEntriesPopulation::UpdateWeekTotals()
{
  std::array<float, 7> sums{};
  float total = 0;
  for (auto* row : weekElements_) {
    row->RowTime.fill(0);
    row->EntryCount = 0;
  }
  for (auto* listRow : listElements_) {
    auto* weekRow = FindWeekRow(listRow->ActNode, listRow->TimeReportEntry->GetGuiRef());
    if (!weekRow) continue;
    // This column comes from the date and dowOffset_, whereas MakeWeekSummaryList counts from the
    // week start. The two agree as long as the week begins on the day the offset stands for. The
    // result is used as an index, and slot 7 is reserved for the row total.
    const int column = TimeReportDayColumn(listRow->TimeReportEntry->GetDate(), dowOffset_);
    weekRow->RowTime[size_t(column)] += listRow->TimeReportEntry->GetTime();
    ++weekRow->EntryCount;
    if (listRow->TimerSymbol && !listRow->TimerSymbol->toolTip().isEmpty())
      weekRow->TimerSymbol->setToolTip(listRow->TimerSymbol->toolTip());
  }
  for (auto* row : weekElements_) {
    bool anyCell = false;
    row->RowTime[7] = 0;
    for (size_t i = 0; i < 7; ++i) {
      auto* edit = row->TimeEdits[i]->TimeEdit;
      // The cell is read-only while the text is set and then gets its own former state back, so a
      // cell that was locked before stays locked.
      const bool readOnly = edit->ReadOnly();
      edit->SetReadOnly(true);
      const float time = row->RowTime[i];
      // Blank means nothing was reported, while "0" means an entry exists with no time. Entries of
      // 1.5 and 0.5 hours in one cell show the formatted sum of 2; a single entry of 0 hours shows
      // "0".
      QString text;
      if (time > 0)
        text = QString::fromStdString(FormatHours2(time));
      else if (row->PrimaryAssociatedEntry[i] || row->TimeEdits[i]->OpenDialogIcon->ImageIndex() == 1)
        text = QStringLiteral("0");
      edit->SetText(text);
      anyCell = anyCell || !text.isEmpty();
      row->RowTime[7] += time;
      sums[i] += time;
      edit->SetReadOnly(readOnly);
    }
    total += row->RowTime[7];
    // The total stays blank when all seven cells are blank, but shows a formatted zero when one of
    // them reads "0".
    if (row->Total) row->Total->setText(anyCell ? QString::fromStdString(FormatHours2(row->RowTime[7])) : QString());
    if (row->IsEmptyRow()) continue;
    const bool planned = row->IsPlanned;
    if (row->EntryCount > 0) {
      row->DeleteButton->SetOpacity(1);
      row->ComittedSymbol->SetOpacity(1);
      if (row->ActNode) {
        QString hint = row->EntryCount == 1 ? QStringLiteral("Commit entry")
                                            : QStringLiteral("Commit %1 entries").arg(row->EntryCount);
        if (row->ComittedSymbol->Status() == 1) hint = QStringLiteral("All entries comitted");
        row->ComittedSymbol->setToolTip(hint);
      }
      // Favourite and planned rows remain in the list without entries, so their hint does not
      // announce that the row will be removed.
      if (row->IsFavourite || planned)
        row->DeleteButton->setToolTip(row->EntryCount == 1 ? QStringLiteral("Delete entry")
                                                           : QStringLiteral("Delete %1 entries").arg(row->EntryCount));
      else
        row->DeleteButton->setToolTip(row->EntryCount == 1
                                          ? QStringLiteral("Delete entry and remove row")
                                          : QStringLiteral("Delete %1 entries and remove row").arg(row->EntryCount));
    } else {
      row->DeleteButton->SetOpacity(0.5);
      row->ComittedSymbol->SetOpacity(0.5);
      row->ComittedSymbol->setToolTip(QStringLiteral("No entries to commit."));
      row->DeleteButton->setToolTip(row->IsFavourite ? QStringLiteral("No entries to delete for favourite.")
                                                     : QStringLiteral("No entries to delete for planned activity."));
    }
  }
  // Reports the seven day sums and the grand total once all rows are done.
  if (UpdateSumsCallback) UpdateSumsCallback(sums, total);
}

// --- Selection and finding ---

TQuillon_ReportTimeEntries_WeekElement* TQuillon_ReportTimeEntriesPopulation::FindWeekRow(
    const std::shared_ptr<INorvanePTNode>& ActNode, int32_t GuiRef) const
{
  for (auto* row : weekElements_) {
    if (ActNode ? (row->ActNode && row->ActNode->IsSame(ActNode)) : (!row->ActNode && row->GuiRef == GuiRef))
      return row;
  }
  return nullptr;
}

TQuillon_ReportTimeEntries_WeekElement* TQuillon_ReportTimeEntriesPopulation::FindWeekElementForAct(int32_t ActId) const
{
  for (auto* row : weekElements_)
    if (row->ActNode && row->ActNode->GetNodeId() == ActId) return row;
  return nullptr;
}

// Deleted favourites and those of other persons do not count.
bool TQuillon_ReportTimeEntriesPopulation::IsFavouriteAct(int32_t ActId) const
{
  if (services_.ServiceLogin()) return false;
  const int32_t person = PersonId();
  for (const auto& fav : dr_->GetFavouriteActList())
    if (fav && !fav->GetIsDeleted() && fav->GetPersonId() == person && fav->GetActId() == ActId) return true;
  return false;
}

// Leaves a fully visible row where it is unless Force is set. With 100 to 400 visible, a row at
// 390 of height 24 ends at 414 and the bar moves to 388. The 2 pixels keep the gap above the row
// in view.
void TQuillon_ReportTimeEntriesPopulation::ScrollIntoView(QScrollArea* Host, QWidget* Row, bool Force)
{
  if (!Host || !Row) return;
  const int top = Row->y();
  const int visibleTop = Host->verticalScrollBar()->value();
  const int visibleBottom = visibleTop + Host->viewport()->height();
  if (Force || top < visibleTop || top + Row->height() > visibleBottom)
    Host->verticalScrollBar()->setValue(std::max(0, top - 2));
}

// Marks one list row and its week row. Without ReportEntry the row with the highest id is taken,
// so ids 41, 57, 50 select 57. If no row matches, the list ends up unmarked and the week rows keep
// their state.
void TQuillon_ReportTimeEntriesPopulation::SelectListEntry(const std::shared_ptr<INorvaneTimeReportEntry>& ReportEntry,
                                                           bool ScrollTo, bool Focus, bool IndicateNew)
{
  TQuillon_ReportTimeEntries_ListElement* selected = nullptr;
  for (auto* row : listElements_) {
    row->MarkRow(false, false);
    if (ReportEntry) {
      if (row->TimeReportEntry->GetTimeReportId() == ReportEntry->GetTimeReportId()) selected = row;
    } else if (!selected || row->TimeReportEntry->GetTimeReportId() > selected->TimeReportEntry->GetTimeReportId()) {
      selected = row;
    }
  }
  SelectWeekEntryForListEntry(selected, ScrollTo);
  if (!selected) return;
  if (selected->ActNode && SelectNodeCallback) SelectNodeCallback(selected->ActNode);
  // New rows have no position until the layout has run, and ScrollIntoView reads y() and height().
  if (listBox_->layout()) listBox_->layout()->activate();
  ScrollIntoView(listHost_, selected, ScrollTo);
  selected->MarkRow(true, false);
  if (Focus) selected->TimeEdit->SetFocus();
  if (IndicateNew && listMoveMarker_) listMoveMarker_->IndicateNewAndDissipate(selected);
}

// Marks the matching week row and unmarks the others in one pass. The empty row is never a match.
void TQuillon_ReportTimeEntriesPopulation::SelectWeekEntryForListEntry(TQuillon_ReportTimeEntries_ListElement* Row,
                                                                       bool ScrollTo)
{
  if (!Row) return;
  TQuillon_ReportTimeEntries_WeekElement* matched = nullptr;
  for (auto* week : weekElements_) {
    const bool match = !week->IsEmptyRow() && BelongsTo(Row, week);
    week->MarkRow(match, weekHeaderPosition_);
    if (match) matched = week;
  }
  if (matched) {
    if (weekBox_->layout()) weekBox_->layout()->activate();
    ScrollIntoView(weekHost_, matched, ScrollTo);
  }
}

void TQuillon_ReportTimeEntriesPopulation::UnSelectAllRows()
{
  for (auto* row : listElements_) row->MarkRow(false, false);
  for (auto* row : weekElements_) row->MarkRow(false, weekHeaderPosition_);
}

// Climbs the parent chain, so Sender may be the row itself or any widget nested in it. Null means
// it is not inside a list row.
TQuillon_ReportTimeEntries_ListElement* TQuillon_ReportTimeEntriesPopulation::ListRowOf(QObject* Sender) const
{
  for (QObject* o = Sender; o; o = o->parent())
    if (auto* row = qobject_cast<TQuillon_ReportTimeEntries_ListElement*>(o)) return row;
  return nullptr;
}

TQuillon_ReportTimeEntries_WeekElement* TQuillon_ReportTimeEntriesPopulation::WeekRowOf(QObject* Sender) const
{
  for (QObject* o = Sender; o; o = o->parent())
    if (auto* row = qobject_cast<TQuillon_ReportTimeEntries_WeekElement*>(o)) return row;
  return nullptr;
}

// A sender outside the week rows clears all marks. The empty row is never marked, and without an
// activity it leaves the node selection alone.
void TQuillon_ReportTimeEntriesPopulation::MarkWeekRowOfSender(QObject* Sender)
{
  auto* marked = WeekRowOf(Sender);
  for (auto* row : weekElements_) row->MarkRow(row == marked && !row->IsEmptyRow(), weekHeaderPosition_);
  if (marked && marked->ActNode && SelectNodeCallback) SelectNodeCallback(marked->ActNode);
}

// --- Storing ---

QString TQuillon_ReportTimeEntriesPopulation::TryStoreEntries(const TNorvaneTimeReportEntryList& Entries, bool WithLog)
{
  // An empty result means success, so an empty list counts as stored. Failures are logged and
  // returned without a message box, which leaves it to the caller when to tell the user.
  if (Entries.empty()) return {};
  auto store = dr_->GetReportedData();
  auto list = store->GetNewEntryList();
  *list = Entries;
  QString reason;
  try {
    if (store->SaveEntries(list, WithLog ? dr_.get() : nullptr)) return {};
    reason = QStringLiteral("The database stored nothing; the entry may have been deleted elsewhere.");
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
  }
  // An exception may carry an empty text, which callers would take for success.
  if (reason.isEmpty()) reason = QStringLiteral("The database refused the entry.");
  LogPrint("Saving time entries failed: " + reason.toStdString(), LogPrintLevel_Error);
  return reason;
}

void TQuillon_ReportTimeEntriesPopulation::TellStoreRefused(const QString& Reason)
{
  ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("Your time entry could not be saved:\n") + Reason, owner_);
}

// Stores and reports a refusal straight away. Callers that must tidy up before the message appears
// can use TryStoreEntries and TellStoreRefused separately.
bool TQuillon_ReportTimeEntriesPopulation::StoreEntries(const TNorvaneTimeReportEntryList& Entries, bool WithLog)
{
  const QString refusal = TryStoreEntries(Entries, WithLog);
  if (refusal.isEmpty()) return true;
  TellStoreRefused(refusal);
  return false;
}

// Removes the entry from the store alone; timeEntryList_ and the rows stay as they are until the
// caller updates them. "Not found" and an exception both end in a message and false.
bool TQuillon_ReportTimeEntriesPopulation::DeleteStoredEntry(int32_t TimeReportId)
{
  QString reason;
  try {
    if (dr_->GetReportedData()->DeleteEntry(TimeReportId)) return true;
    reason = QStringLiteral("The entry was not found.");
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
  }
  LogPrint("Deleting a time entry failed: " + reason.toStdString(), LogPrintLevel_Error);
  ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The time entry could not be deleted:\n") + reason, owner_);
  return false;
}

// A failure is logged and not passed on, so callers carry on as if the figures had been re-read.
void TQuillon_ReportTimeEntriesPopulation::UpdatePostReportWork()
{
  try {
    dr_->UpdatePostReportWorkBlocking();
  } catch (const std::exception& e) {
    LogPrint(std::string("Re-reading the reported work failed: ") + e.what(), LogPrintLevel_Error);
  }
}

// Copies the activity's current values into the entry. An entry without activity, or one whose
// activity is unknown to the store, is left untouched.
void TQuillon_ReportTimeEntriesPopulation::FillEntryFromActivity(INorvaneTimeReportEntry& Entry) const
{
  if (Entry.GetActId() <= 0) return;
  const auto act = dr_->GetActItem(Entry.GetActId());
  if (!act) return;
  Entry.SetActState(int32_t(act->GetStatus()));
  Entry.SetAssignedTo(act->GetDeveloperId());
  // The activity's flag counts only while the database uses billable work at all.
  Entry.SetBillable(act->GetBillable() && services_.UseBillable());
  try {
    Entry.SetProbLevel(act->CalcProbabilityLevel());
  } catch (const std::exception&) {
    // A level that cannot be calculated becomes 0 and does not stop the entry from being filled.
    Entry.SetProbLevel(0);
  }
  const auto person = dr_->GetPersonsItem(Entry.GetPersonId());
  const auto user = services_.CurrentUser();
  // When no cost item is found, the entry keeps the hour cost it already had.
  if (person && user && user->GetHourCostId() > 0)
    if (const auto cost = dr_->GetHourCostItem(user->GetHourCostId())) Entry.SetHourCost(cost->GetHourCost());
}

// Creates an entry for the current user without saving it. The date is cut to the day, while the
// time stamp is the present moment; SortEntries and the choice of a cell's primary entry depend on
// that stamp.
std::shared_ptr<INorvaneTimeReportEntry> TQuillon_ReportTimeEntriesPopulation::NewEntry(TDateTime Date, int32_t ActId,
                                                                                        int32_t WorkTypeId) const
{
  auto entry = dr_->GetReportedData()->GetNewEntry(PersonId(), ActId, WorkTypeId, DateOf(Date));
  entry->SetTimeStamp(services_.Now());
  return entry;
}

// Deferred because the reload deletes rows, possibly the one whose handler is running. The 0
// re-reads the same week and the null entry selects the highest id.
void TQuillon_ReportTimeEntriesPopulation::ReloadAndSelectNewest(bool Focus)
{
  Defer([this, Focus] {
    LoadWeekFrom(0);
    SelectListEntry(nullptr, true, Focus, false);
  });
}

// Shows the work type and widens the shared column if the text needs it, up to kWorkTypeMaxWidth.
// The column never shrinks here: at width 120, a text of 150 moves all rows to 150, and a later
// one of 130 changes nothing.
void TQuillon_ReportTimeEntriesPopulation::ShowWorkTypeText(TQuillon_ReportTimeEntries_ListElement* Row)
{
  QString description;
  Row->WorkTypeSelector->SetText(WorkTypeText(Row->TimeReportEntry->GetWorkTypeId(), description));
  Row->WorkTypeSelector->SetHintText(description);
  const int needed = std::min(Row->WorkTypeSelector->WholeTextWidth(), kWorkTypeMaxWidth);
  if (needed > workTypeColumnWidth_) {
    workTypeColumnWidth_ = needed;
    for (auto* row : listElements_) row->WorkTypeSelector->setFixedWidth(workTypeColumnWidth_);
    if (listTypeTitle_) listTypeTitle_->setFixedWidth(182 + workTypeColumnWidth_ - kWorkTypeMinWidth);
  }
  // Set separately because MakeListElements calls this before Row has joined listElements_, so the
  // loop above does not reach it.
  Row->WorkTypeSelector->setFixedWidth(workTypeColumnWidth_);
}

QString TQuillon_ReportTimeEntriesPopulation::WorkTypeText(int32_t Id, QString& Description) const
{
  // Cleared first so that an entry without work type does not keep the hint of an earlier one.
  Description.clear();
  if (Id <= 0 || !workTypeDirectory_) return QStringLiteral("(none)");
  return workTypeDirectory_->GetString(Id, Description);
}

}  // namespace quillon
