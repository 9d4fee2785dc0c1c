// The commands of the time-entry rows: adding, copying, deleting and committing entries, moving an
// entry to another day, choosing its activity and work type, typing time and comments, the
// billable and favourite switches and the stopwatch, in the day list and the week list.

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/DateTime.h"
#include "core/LogPrint.h"
#include "dialogs/activity/TQuillonWorkTypeDialogFrame.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/time/TQuillonChangeDayPanel.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesTimer.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/entries/TQuillon_TextToTimeHelper.h"
#include "views/time/entries/TimeReportWeek.h"
#include "widgets/MessageService.h"
#include "widgets/symbols/TQuillon_MarkAndShowMove.h"
#include "widgets/text/NorvaneTextToTime.h"

namespace quillon {
namespace {

// Returns the evaluated hours alone. The other results of EvaluateTimeText are dropped here, so
// callers cannot tell which parts of the typing were used.
double EvaluateCellText(const QString& Text)
{
  std::string used;
  std::string ignored;
  double raw = 0;
  return EvaluateTimeText(Text.toStdString(), used, ignored, raw);
}

}  // namespace

// --- Wiring ---

void TQuillon_ReportTimeEntriesPopulation::ConnectListRow(TQuillon_ReportTimeEntries_ListElement* Row)
{
  // The handlers may hold Row as a plain pointer because the row and its own cells are the
  // senders, and a connection ends with its sender. Callbacks handed to the panel, the dialog or
  // the overlay have no such tie, so they take a QPointer and do nothing once the row is gone.
  const auto select = [this, Row] { SelectListEntry(Row->TimeReportEntry, false, false, false); };
  connect(Row, &TQuillon_ReportTimeEntries_ListElement::clicked, this, select);
  connect(Row->CommentEdit, &TNorvaneEditR::Entered, this, select);
  connect(Row->TimeEdit, &TNorvaneEditR::Entered, this, select);
  connect(Row->DayDateSymbol, &TQuillon_ReportTimeEntries_DayDate::clicked, this, [this, Row, select] {
    if (!IsDeveloper()) return;
    select();
    changeDayPanel_->SetDay(Row->TimeReportEntry->GetDate(),
                            TimeReportWeekStart(Row->TimeReportEntry->GetDate(), dowOffset_));
    QPointer<TQuillon_ReportTimeEntries_ListElement> row(Row);
    changeDayPanel_->ShowDialog(Row->DayDateSymbol, [this, row](QObject*, TDateTime NewDate) {
      if (row) OnChangeDayChangeHandler(row, NewDate);
    });
  });
  connect(Row->ActElement, &TQuillon_ReportTimeEntries_ActElement::clicked, this, [this, Row] { OnActElementClick(Row); });
  connect(Row->ActElement, &TQuillon_ReportTimeEntries_ActElement::activityDropped, this,
          [this, Row](const std::shared_ptr<INorvanePTNode>& Node) {
            // The drop is logged before the handler runs, so a drop that the handler turns down is
            // counted as well.
            services_.LogEvent(TQuillonUIEvent::QVUIE_RPAddDragDrop);
            OnChangeActElementHandler(Node, Row);
          });
  connect(Row->ActElement, &TQuillon_ReportTimeEntries_ActElement::rightClicked, this, [this, Row](QPoint At) {
    if (!services_.ShowDescriptionOverlay || !Row->ActNode) return;
    QPointer<TQuillon_ReportTimeEntries_ListElement> row(Row);
    // The overlay's callback is a plain function and not a connection, so it can run after this
    // object is gone. Both the list and the row are therefore tested.
    QPointer<TQuillon_ReportTimeEntriesPopulation> self(this);
    services_.ShowDescriptionOverlay(Row->ActNode, At, [self, row] {
      if (self && row) self->SelectListEntry(row->TimeReportEntry, false, false, false);
    });
  });
  if (Row->TimerSymbol)
    connect(Row->TimerSymbol, &TTimeEntryGlyph::clicked, this, [this, Row] { OnListTimerClick(Row); });
  // Typing feeds the helper alone; the entry keeps its hours until Changed reaches
  // StoreListTimeEdit.
  connect(Row->TimeEdit, &TNorvaneEditR::ChangeTracking, this, [this, Row] {
    PlaceTimeHelperAt(Row->TimeEdit);
    textToTimeHelper_->EnterText(Row->TimeEdit->Text());
  });
  connect(Row->TimeEdit, &TNorvaneEditR::DoubleClicked, this, [this, Row] {
    PlaceTimeHelperAt(Row->TimeEdit);
    textToTimeHelper_->EnterText(Row->TimeEdit->Text());
    textToTimeHelper_->show();
  });
  connect(Row->TimeEdit, &TNorvaneEditR::Changed, this, [this, Row] { StoreListTimeEdit(Row); });
  connect(Row->TimeEdit, &TQuillon_ReportTimeEntries_TimeEdit::OnEscape, this,
          [this](TQuillon_ReportTimeEntries_TimeEdit* Sender, bool Restore) { OnTimeEditEscape(Sender, Restore); });
  connect(Row->TimeEdit, &TQuillon_ReportTimeEntries_TimeEdit::OnArrrowStep, this,
          [this](bool Down, bool ToTime, TQuillon_ReportTimeEntries_TimeEdit*) { StepListRow(Down, ToTime); });
  connect(Row->TimeEdit, &TQuillon_ReportTimeEntries_TimeEdit::OnReturn, this, [Row] { Row->CommentEdit->SetFocus(); });
  if (Row->BillableSymbol)
    connect(Row->BillableSymbol, &TTimeEntryGlyph::clicked, this, [this, Row] { OnBillableClick(Row); });
  connect(Row->CommentEdit, &TNorvaneEditR::Changed, this, [this, Row] { OnCommentEditChange(Row); });
  connect(Row->CommentEdit, &TNorvaneEditR::KeyPressed, this, [this, Row](TNorvaneEditR*, QKeyEvent* Event, bool& Handled) {
    const bool undo = Event->key() == Qt::Key_Z && (Event->modifiers() & Qt::ControlModifier);
    if (Event->key() == Qt::Key_Escape || undo) {
      // The stored comment is put back before the focus is dropped. SetText resets the edit's
      // baseline, so the focus loss finds no change and nothing is stored; in the other order the
      // abandoned text would be saved.
      Row->CommentEdit->SetText(QString::fromStdString(Row->TimeReportEntry->GetComment()));
      Row->CommentEdit->Edit()->clearFocus();
      Handled = true;
    } else if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
      // Moving the focus ends the comment's editing, which fires Changed and stores the text.
      // Handled stays false, so the edit still sees the key, but by then its text equals the
      // baseline and no second Changed follows.
      Row->TimeEdit->SetFocus();
    } else if (Event->key() == Qt::Key_Down || Event->key() == Qt::Key_Up) {
      StepListRow(Event->key() == Qt::Key_Down, false);
      Handled = true;
    }
  });
  connect(Row->WorkTypeSelector, &TQuillon_ReportTimeEntries_WorkType::clicked, this, [this, Row, select] {
    if (!IsDeveloper()) return;
    select();
    QPointer<TQuillon_ReportTimeEntries_ListElement> row(Row);
    workTypeDialogFrame_->ShowDialog(Row->WorkTypeSelector, Row->TimeReportEntry->GetWorkTypeId(),
                                     [this, row](QWidget*, int32_t Id) {
                                       if (row) OnWorkTypeSelected(row, Id);
                                     });
  });
  connect(Row->CopyButton, &TTimeEntryGlyph::clicked, this, [this, Row] { OnCopyListEntryClick(Row); });
  connect(Row->DeleteButton, &TTimeEntryGlyph::clicked, this, [this, Row] { OnDeleteListEntryClick(Row); });
  connect(Row->ComittedSymbol, &TTimeEntryGlyph::clicked, this, [this, Row] { OnCommitListEntryClick(Row); });
}

void TQuillon_ReportTimeEntriesPopulation::ConnectWeekRow(TQuillon_ReportTimeEntries_WeekElement* Row)
{
  connect(Row, &TQuillon_ReportTimeEntries_WeekElement::clicked, this, [this, Row] { MarkWeekRowOfSender(Row); });
  connect(Row->FavoriteSymbol, &TTimeEntryGlyph::clicked, this, [this, Row] { OnWeekEntryFavouriteClick(Row); });
  connect(Row->ActElement, &TQuillon_ReportTimeEntries_ActElement::clicked, this, [this, Row] { OnActElementClick(Row); });
  connect(Row->ActElement, &TQuillon_ReportTimeEntries_ActElement::activityDropped, this,
          [this, Row](const std::shared_ptr<INorvanePTNode>& Node) {
            services_.LogEvent(TQuillonUIEvent::QVUIE_RPAddDragDrop);
            OnChangeActElementHandler(Node, Row);
          });
  connect(Row->ActElement, &TQuillon_ReportTimeEntries_ActElement::rightClicked, this, [this, Row](QPoint At) {
    if (!services_.ShowDescriptionOverlay || !Row->ActNode) return;
    QPointer<TQuillon_ReportTimeEntries_WeekElement> row(Row);
    QPointer<TQuillon_ReportTimeEntriesPopulation> self(this);
    services_.ShowDescriptionOverlay(Row->ActNode, At, [self, row] {
      if (self && row) self->MarkWeekRowOfSender(row);
    });
  });
  connect(Row->TimerSymbol, &TTimeEntryGlyph::clicked, this, [this, Row] { OnWeekTimerClickHandler(Row); });
  for (int column = 0; column < 7; ++column) {
    auto* cell = Row->TimeEdits[size_t(column)];
    auto* edit = cell->TimeEdit;
    connect(edit, &TNorvaneEditR::ChangeTracking, this, [this, edit] {
      // A read-only cell gets no helper while its text changes, and the Changed handler below
      // stores nothing for it.
      if (edit->ReadOnly()) return;
      PlaceTimeHelperAt(edit);
      textToTimeHelper_->EnterText(edit->Text());
    });
    connect(edit, &TNorvaneEditR::DoubleClicked, this, [this, edit] {
      PlaceTimeHelperAt(edit);
      textToTimeHelper_->EnterText(edit->Text());
      textToTimeHelper_->show();
      MarkWeekRowOfSender(edit);
    });
    connect(edit, &TNorvaneEditR::Changed, this, [this, Row, column, edit] {
      if (!edit->ReadOnly()) OnWeekTimeEditChangeHandler(Row, column);
    });
    connect(edit, &TQuillon_ReportTimeEntries_TimeEdit::OnEscape, this,
            [this](TQuillon_ReportTimeEntries_TimeEdit* Sender, bool Restore) { OnTimeEditEscape(Sender, Restore); });
    connect(edit, &TNorvaneEditR::Entered, this, [this, Row, column] {
      // The column's day is marked first; the tree selection follows only for a row that has an
      // activity.
      if (MarkDayCallback) MarkDayCallback(column);
      if (SelectNodeCallback && Row->ActNode) SelectNodeCallback(Row->ActNode);
    });
    connect(edit, &TQuillon_ReportTimeEntries_TimeEdit::OnArrrowStep, this,
            [this, Row, column](bool Down, bool, TQuillon_ReportTimeEntries_TimeEdit*) { StepWeekRow(Row, column, Down); });
    connect(cell->OpenDialogIcon, &TTimeEntryGlyph::clicked, this,
            [this, Row, column] { OnWeekCommentIconClick(Row, column); });
  }
  if (Row->DeleteButton)
    connect(Row->DeleteButton, &TTimeEntryGlyph::clicked, this, [this, Row] { OnDeleteWeekEntryClick(Row); });
  if (Row->ComittedSymbol)
    connect(Row->ComittedSymbol, &TTimeEntryGlyph::clicked, this, [this, Row] { OnCommitWeekEntryClick(Row); });
}

void TQuillon_ReportTimeEntriesPopulation::PlaceTimeHelperAt(QWidget* Edit)
{
  if (!owner_ || !Edit) return;
  // The edit sits somewhere inside the owner's child widgets, so its position goes through global
  // coordinates to become one in the owner.
  const QPoint topLeft = owner_->mapFromGlobal(Edit->mapToGlobal(QPoint(0, 0)));
  // Centres the helper on the edit and keeps it inside the owner. With an owner 400 wide, a helper
  // 100 wide and a 60 wide edit at x 370, the centred position 370 + 30 - 50 = 350 is cut to 300.
  // The inner max keeps the upper bound from going below 0 when the owner is narrower than the
  // helper, since std::clamp needs ordered bounds.
  const int x = std::clamp(topLeft.x() + Edit->width() / 2 - textToTimeHelper_->width() / 2, 0,
                           std::max(0, owner_->width() - textToTimeHelper_->width()));
  // Above the edit, or below it where the space above is too small: it never reaches under the
  // page's top bar.
  int y = topLeft.y() - textToTimeHelper_->height();
  if (y < 0) y = topLeft.y() + Edit->height();
  textToTimeHelper_->move(x, y);
}

// --- Page commands ---

void TQuillon_ReportTimeEntriesPopulation::AddNewEntryForAct(const std::shared_ptr<INorvanePTNode>& ActNode, TDateTime Date)
{
  if (!IsDeveloper()) {
    ShowOkMessage(TQuillonMessageKind::Information,
                  QStringLiteral("This user is not set as a Developer, and can not report time."), owner_);
    return;
  }
  std::shared_ptr<INorvaneTimeReportEntry> entry;
  // A null node or one that is not an activity takes the second branch and gives an entry without
  // an activity. Such an entry gets a free GuiRef to tell it from others of its kind, while an
  // entry with an activity carries 0.
  const auto* actNode = dynamic_cast<INorvanePTActNode*>(ActNode.get());
  if (actNode && actNode->GetActItem()) {
    const auto& act = actNode->GetActItem();
    entry = NewEntry(Date, act->GetActId(), act->GetWorkTypeId());
    FillEntryFromActivity(*entry);
    entry->SetPrjId(act->GetPrjId());
    entry->SetGuiRef(0);
  } else {
    entry = NewEntry(Date, 0, 0);
    entry->SetPrjId(0);
    entry->SetAssignedTo(0);
    entry->SetGuiRef(GetFreeGuiRef());
  }
  if (!StoreEntries({entry}, true)) return;
  // Loads the week that contains Date, which need not be the week on screen, so that the new entry
  // is in the list when the selection is made.
  LoadWeekFrom(TimeReportWeekStart(Date, dowOffset_));
  SelectListEntry(nullptr, true, true, true);
}

void TQuillon_ReportTimeEntriesPopulation::AddNewFavourite(const std::shared_ptr<INorvanePTNode>& ActNode)
{
  if (!ActNode || ActNode->GetNodeType() != NPTNODE_ACT || services_.ServiceLogin()) return;
  // An activity that already has a week row is just marked; the favourites are not changed.
  if (auto* row = FindWeekElementForAct(ActNode->GetNodeId())) {
    MarkWeekRowOfSender(row);
    return;
  }
  try {
    dr_->AddNewFavouriteAct(PersonId(), ActNode->GetNodeId());
  } catch (const std::exception& e) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The favourite could not be saved:\n") + QString::fromUtf8(e.what()), owner_);
    return;
  }
  LoadWeekFrom(0);
  // The deferred step keeps the id and looks the row up again, because rows found before the load
  // may have been replaced.
  const int32_t actId = ActNode->GetNodeId();
  Defer([this, actId] {
    if (auto* row = FindWeekElementForAct(actId)) MarkWeekRowOfSender(row);
  });
}

void TQuillon_ReportTimeEntriesPopulation::CommitAll()
{
  // Sorts the day list into three groups: committed already, without an activity, and to commit.
  // The two warning counts overlap and do not keep an entry out. With five rows, of which one is
  // committed, one has no activity and one of the other three has neither time nor comment, the
  // counts are 1, 1 and 3, with 1 in each warning, and all three are committed after a yes.
  TCommitAllCounts counts;
  TNorvaneTimeReportEntryList toCommit;
  for (auto* row : listElements_) {
    const auto& entry = row->TimeReportEntry;
    if (entry->GetComitted()) {
      ++counts.AlreadyCommitted;
    } else if (entry->GetActId() <= 0) {
      ++counts.WithoutActivity;
    } else {
      toCommit.push_back(entry);
      if (entry->GetTime() == 0) ++counts.ToCommitWithoutTime;
      if (entry->GetComment().empty()) ++counts.ToCommitWithoutComment;
    }
  }
  counts.ToCommit = int32_t(toCommit.size());
  const QString message = QString::fromStdString(CommitAllMessage(counts));
  if (toCommit.empty()) {
    ShowOkMessage(TQuillonMessageKind::Information, message, owner_);
    return;
  }
  if (!AskYesNo(TQuillonMessageKind::Confirmation, message, owner_)) return;
  // The flags are set first because the store writes the entries as they stand. Resetting them to
  // false after a refusal is exact, as toCommit holds only entries that were not committed.
  for (const auto& entry : toCommit) entry->SetComitted(true);
  if (!StoreEntries(toCommit, true)) {
    for (const auto& entry : toCommit) entry->SetComitted(false);
    return;
  }
  UpdatePostReportWork();
  LoadWeekFrom(0);
}

// --- Day list ---

void TQuillon_ReportTimeEntriesPopulation::StoreListTimeEdit(TQuillon_ReportTimeEntries_ListElement* Row)
{
  // Stores the cell's typed time in the row's entry, then brings the cell, the week summary and
  // the selection into line. It serves the cell's own Changed, the stopwatch click and the week
  // list, which puts its text into this cell first. Callers learn of a refusal from the cell's
  // IsNotSaved.
  const QString typed = Row->TimeEdit->Text();
  const auto& entry = Row->TimeReportEntry;
  const float before = entry->GetTime();
  entry->SetTime(float(EvaluateCellText(typed)));
  textToTimeHelper_->hide();
  // An empty text means the entry was stored; otherwise it is the reason for the refusal.
  const QString refusal = TryStoreEntries({entry}, true);
  if (!refusal.isEmpty()) {
    // The cell shows what is stored, marked "not saved": it never looks stored when it is not, and
    // the same value typed again is a change and is stored.
    entry->SetTime(before);
    Row->TimeEdit->SetText(QString::fromStdString(FormatHours2(before)));
    Row->TimeEdit->SetNotSaved(refusal);
    TellStoreRefused(refusal);
    return;
  }
  Row->TimeEdit->SetNotSaved({});
  // Replaces the typing with the stored hours in their standard format. SetText makes this the new
  // baseline, so the rewriting does not count as another change.
  Row->TimeEdit->SetText(QString::fromStdString(FormatHours2(entry->GetTime())));
  if (entry->GetComitted()) UpdatePostReportWork();
  // The row is held weakly over the rebuild of the summary and tested before each later use.
  QPointer<TQuillon_ReportTimeEntries_ListElement> row(Row);
  MakeWeekSummaryList();
  if (row) SelectWeekEntryForListEntry(row, false);
  // Moves on to the comment only while the user is still in the time cell. When the store was
  // caused by a click elsewhere, the focus stays where the user put it.
  if (row && !row->TimeEdit->ReadOnly() && !typed.isEmpty() && row->TimeEdit->IsFocused()) row->CommentEdit->SetFocus();
}

void TQuillon_ReportTimeEntriesPopulation::OnTimeEditEscape(TQuillon_ReportTimeEntries_TimeEdit* Sender, bool Restore)
{
  textToTimeHelper_->hide();
  if (auto* row = ListRowOf(Sender)) {
    // Resetting the text before the focus is cleared keeps the abandoned typing from being stored
    // when the edit loses the focus.
    if (Restore) row->TimeEdit->SetText(QString::fromStdString(FormatHours2(row->TimeReportEntry->GetTime())));
    if (Restore) Sender->Edit()->clearFocus();
    return;
  }
  if (Restore) {
    // A week cell has no entry of its own to restore from, so the cells are filled again from the
    // totals. This too must come before the focus is cleared.
    UpdateWeekTotals();
    Sender->Edit()->clearFocus();
  }
}

void TQuillon_ReportTimeEntriesPopulation::StepListRow(bool Down, bool ToTime)
{
  // Steps from the marked row, not from the one holding the focus. There is no wrapping: with
  // three rows, down from index 2 gives 3 and up from index 0 gives -1, and both end here. The
  // index must stay signed for that test, hence std::ssize.
  auto it = std::find_if(listElements_.begin(), listElements_.end(), [](auto* R) { return R->IsMarked; });
  if (it == listElements_.end()) return;
  const auto index = std::distance(listElements_.begin(), it) + (Down ? 1 : -1);
  if (index < 0 || index >= std::ssize(listElements_)) return;
  auto* next = listElements_[size_t(index)];
  SelectListEntry(next->TimeReportEntry, false, false, false);
  if (ToTime)
    next->TimeEdit->SetFocus();
  else
    next->CommentEdit->SetFocus();
}

void TQuillon_ReportTimeEntriesPopulation::StepWeekRow(TQuillon_ReportTimeEntries_WeekElement* Row, int Column, bool Down)
{
  // The caller names the starting row, so the week's marking plays no part. A row no longer in the
  // list, or a step past either end, leaves the focus where it is.
  auto it = std::find(weekElements_.begin(), weekElements_.end(), Row);
  if (it == weekElements_.end()) return;
  const auto index = std::distance(weekElements_.begin(), it) + (Down ? 1 : -1);
  if (index < 0 || index >= std::ssize(weekElements_)) return;
  weekElements_[size_t(index)]->TimeEdits[size_t(Column)]->TimeEdit->SetFocus();
}

void TQuillon_ReportTimeEntriesPopulation::OnCommentEditChange(TQuillon_ReportTimeEntries_ListElement* Row)
{
  const auto& entry = Row->TimeReportEntry;
  // A copy of the text, not a reference, since the next line overwrites the entry's comment and a
  // refusal has to bring it back.
  const std::string before = entry->GetComment();
  entry->SetComment(Row->CommentEdit->Text().toStdString());
  if (!StoreEntries({entry}, false)) {
    entry->SetComment(before);
    return;
  }
  Row->CommentEdit->setToolTip(Row->CommentEdit->Text());
  QPointer<TQuillon_ReportTimeEntries_ListElement> row(Row);
  const bool hadFocus = Row->CommentEdit->IsFocused();
  MakeWeekSummaryList();
  if (!row) return;
  SelectWeekEntryForListEntry(row, false);
  // The focus goes on to the time only if the comment box had it before and after the rebuild and
  // holds a text. A comment stored because the user went elsewhere does not pull the focus back.
  if (hadFocus && row->CommentEdit->IsFocused() && !row->CommentEdit->Text().isEmpty()) row->TimeEdit->SetFocus();
}

void TQuillon_ReportTimeEntriesPopulation::OnBillableClick(TQuillon_ReportTimeEntries_ListElement* Row)
{
  SelectListEntry(Row->TimeReportEntry, false, false, false);
  const auto& entry = Row->TimeReportEntry;
  entry->SetBillable(!entry->GetBillable());
  // A refused store flips the flag back. The image is then set from the entry in either case, so
  // it matches the flag after a success and after a refusal.
  if (!StoreEntries({entry}, false)) entry->SetBillable(!entry->GetBillable());
  if (Row->BillableSymbol) Row->BillableSymbol->SetImageIndex(entry->GetBillable() ? 10 : 9);
}

void TQuillon_ReportTimeEntriesPopulation::OnWorkTypeSelected(TQuillon_ReportTimeEntries_ListElement* Row, int32_t WorkTypeId)
{
  const auto& entry = Row->TimeReportEntry;
  const int32_t before = entry->GetWorkTypeId();
  entry->SetWorkTypeId(WorkTypeId);
  if (!StoreEntries({entry}, true)) {
    entry->SetWorkTypeId(before);
    return;
  }
  // Reached only once the work type is stored; a refusal leaves the shown text as it was.
  Row->CommentEdit->SetFocus();
  ShowWorkTypeText(Row);
}

void TQuillon_ReportTimeEntriesPopulation::OnCopyListEntryClick(TQuillon_ReportTimeEntries_ListElement* Row)
{
  if (!IsDeveloper()) return;
  // A comment being typed is stored first.
  if (Row->CommentEdit->IsFocused()) Row->CommentEdit->Edit()->clearFocus();
  const auto& source = Row->TimeReportEntry;
  // The copy goes to the marked day, or to today without that hook, and not to the source's own
  // day.
  const TDateTime day = GetMarkedDayCallback ? GetMarkedDayCallback() : DateOf(services_.Now());
  auto copy = NewEntry(day, source->GetActId(), source->GetWorkTypeId());
  // The activity's values are filled in first, so the project, comment and billable flag of the
  // source have the last word. The source's hours and committed flag are not carried over here.
  FillEntryFromActivity(*copy);
  copy->SetPrjId(source->GetPrjId());
  copy->SetGuiRef(source->GetGuiRef());
  copy->SetComment(source->GetComment());
  copy->SetBillable(source->GetBillable());
  if (!StoreEntries({copy}, true)) return;
  if (source->GetComitted()) UpdatePostReportWork();
  // The load may replace the row whose button is being handled, so it waits until this click has
  // returned.
  Defer([this] {
    LoadWeekFrom(0);
    SelectListEntry(nullptr, true, true, false);
  });
}

void TQuillon_ReportTimeEntriesPopulation::OnDeleteListEntryClick(TQuillon_ReportTimeEntries_ListElement* Row)
{
  // Selecting first shows the user which entry the question is about.
  SelectListEntry(Row->TimeReportEntry, false, false, false);
  if (!AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("Do you want to delete this entry?"), owner_)) return;
  // Read before the deletion, since it decides whether the post-report work has to be updated
  // afterwards.
  const bool committed = Row->TimeReportEntry->GetComitted();
  if (!DeleteStoredEntry(Row->TimeReportEntry->GetTimeReportId())) return;
  if (committed) UpdatePostReportWork();
  Defer([this] { LoadWeekFrom(0); });
}

void TQuillon_ReportTimeEntriesPopulation::OnCommitListEntryClick(TQuillon_ReportTimeEntries_ListElement* Row)
{
  const auto& entry = Row->TimeReportEntry;
  // A click commits an entry that has an activity and is still open. For other entries it just
  // selects the row; a committed entry is not opened again here.
  if (entry->GetActId() > 0 && !entry->GetComitted()) {
    entry->SetComitted(true);
    if (!StoreEntries({entry}, true)) {
      entry->SetComitted(false);
      return;
    }
    UpdatePostReportWork();
    Row->ComittedSymbol->SetStatus(1);
    QPointer<TQuillon_ReportTimeEntries_ListElement> row(Row);
    MakeWeekSummaryList();
    // entry refers to a member of the row, so with the row gone it must not be used for the
    // selection below.
    if (!row) return;
  }
  SelectListEntry(entry, false, false, false);
}

void TQuillon_ReportTimeEntriesPopulation::OnChangeDayChangeHandler(TQuillon_ReportTimeEntries_ListElement* Row,
                                                                   TDateTime NewDate)
{
  const auto& entry = Row->TimeReportEntry;
  const TDateTime before = entry->GetDate();
  // DateOf drops the time of day, so the entry is stored with a plain date.
  entry->SetDate(DateOf(NewDate));
  // The reload brings new row objects, so the moved entry is found again by its id.
  storedEntryId_ = entry->GetTimeReportId();
  // The marker is put on the row at its old place, before the reload moves it. Every way out from
  // here has to end the marker: a refusal, the entry found again, or the entry missing from the
  // reloaded list.
  listMoveMarker_->Mark(Row);
  if (!StoreEntries({entry}, true)) {
    entry->SetDate(before);
    listMoveMarker_->Dissipate();
    return;
  }
  if (entry->GetComitted()) UpdatePostReportWork();
  Defer([this] {
    LoadWeekFrom(0);
    for (auto* row : listElements_)
      if (row->TimeReportEntry->GetTimeReportId() == storedEntryId_) {
        SelectListEntry(row->TimeReportEntry, true, false, false);
        listMoveMarker_->MoveToAndDissipate(row);
        return;
      }
    // Reached when the reloaded list does not hold the entry, for instance after a move to a day
    // outside the loaded week.
    listMoveMarker_->Dissipate();
  });
}

// --- Activity ---

void TQuillon_ReportTimeEntriesPopulation::OnActElementClick(QObject* Sender)
{
  if (!IsDeveloper()) return;
  TQuillon_ReportTimeEntries_ActElement* cell = nullptr;
  // Both kinds of row end up as a cell to open the picker over, an activity to preselect and the
  // row the choice is for. A sender of another kind leaves cell null and is dropped below.
  int32_t selectAct = 0;
  QObject* row = nullptr;
  if (auto* listRow = qobject_cast<TQuillon_ReportTimeEntries_ListElement*>(Sender)) {
    // A row that is marked already is not selected a second time.
    if (!listRow->IsMarked) SelectListEntry(listRow->TimeReportEntry, false, false, false);
    cell = listRow->ActElement;
    selectAct = listRow->TimeReportEntry->GetActId();
    row = listRow;
  } else if (auto* weekRow = qobject_cast<TQuillon_ReportTimeEntries_WeekElement*>(Sender)) {
    cell = weekRow->ActElement;
    selectAct = weekRow->ActId();
    row = weekRow;
  }
  if (!cell || !owner_) return;
  services_.LogEvent(TQuillonUIEvent::QVUIE_RPAddFind);
  auto* picker = findActivityDialogFrame_;
  picker->PlaceOver(*cell, &allActStrings_);
  picker->ShowDialog(row, &allActStrings_, SelectNodeCallback, selectAct);
  if (auto* weekRow = qobject_cast<TQuillon_ReportTimeEntries_WeekElement*>(Sender); weekRow && weekRow->ActNode &&
                                                                                       SelectNodeCallback)
    SelectNodeCallback(weekRow->ActNode);
}

void TQuillon_ReportTimeEntriesPopulation::OnChangeActElementHandler(const std::shared_ptr<INorvanePTNode>& Node,
                                                                     QObject* Sender)
{
  const auto* actNode = dynamic_cast<INorvanePTActNode*>(Node.get());
  // Checked here as well as on the click, because a dropped activity reaches this handler without
  // passing OnActElementClick.
  if (!actNode || !actNode->GetActItem() || !IsDeveloper()) return;
  const auto& act = actNode->GetActItem();
  // Moves one entry to the chosen activity. The id is set before FillEntryFromActivity, which is
  // given nothing but the entry. GuiRef becomes 0 because the entry is now told apart by its
  // activity.
  const auto apply = [&](INorvaneTimeReportEntry& Entry) {
    Entry.SetActId(act->GetActId());
    FillEntryFromActivity(Entry);
    Entry.SetGuiRef(0);
    Entry.SetPrjId(act->GetPrjId());
    Entry.SetWorkTypeId(act->GetWorkTypeId());
  };
  if (auto* listRow = qobject_cast<TQuillon_ReportTimeEntries_ListElement*>(Sender)) {
    // A row that has left the list since the choice began is ignored.
    if (std::find(listElements_.begin(), listElements_.end(), listRow) == listElements_.end()) return;
    auto& entry = listRow->TimeReportEntry;
    apply(*entry);
    if (!StoreEntries({entry}, true)) {
      LoadWeekFrom(0);  // the stored entry is read again: nothing half-changed stays shown
      return;
    }
    if (entry->GetComitted()) UpdatePostReportWork();
    // The day list is not reloaded after a success, so each cell that depends on the activity is
    // refreshed by hand. A new cell of that kind has to be added here.
    listRow->ActNode = Node;
    listRow->ActElement->SetNode(Node);
    listRow->ComittedSymbol->SetStatus(listRow->GetCommitStatus());
    ShowWorkTypeText(listRow);
    if (listRow->BillableSymbol) listRow->BillableSymbol->SetImageIndex(entry->GetBillable() ? 10 : 9);
    listRow->TimeEdit->SetFocus();
    MakeWeekSummaryList();
    if (SelectNodeCallback) SelectNodeCallback(Node);
    return;
  }
  auto* weekRow = qobject_cast<TQuillon_ReportTimeEntries_WeekElement*>(Sender);
  if (!weekRow || std::find(weekElements_.begin(), weekElements_.end(), weekRow) == weekElements_.end()) return;
  // A week row stands for all its day entries, so they change together in one store. A row with
  // entries on Monday and Wednesday moves both to the new activity.
  TNorvaneTimeReportEntryList changed;
  for (auto* listRow : ListRowsOf(weekRow)) {
    apply(*listRow->TimeReportEntry);
    changed.push_back(listRow->TimeReportEntry);
  }
  const int32_t actId = act->GetActId();
  const auto reloadAndSelect = [this, actId] {
    Defer([this, actId] {
      LoadWeekFrom(0);
      if (auto* row = FindWeekElementForAct(actId)) {
        MarkWeekRowOfSender(row);
        ScrollIntoView(weekHost_, row, true);
      }
    });
  };
  if (!changed.empty()) {
    if (!StoreEntries(changed, true)) {
      // Several entries were changed in memory before the refusal; reading the week again discards
      // all of those changes at once.
      LoadWeekFrom(0);
      return;
    }
    UpdatePostReportWork();
    reloadAndSelect();
    return;
  }
  // The week row has no entries to change, so an entry on the marked day is created to carry the
  // activity. Without a marked day there is nothing to attach it to.
  if (!GetMarkedDayCallback) return;
  if (!CreateStoredWeekRowEntry(Node, 0, GetMarkedDayCallback())) return;
  UpdatePostReportWork();
  reloadAndSelect();
}

std::shared_ptr<INorvaneTimeReportEntry> TQuillon_ReportTimeEntriesPopulation::CreateStoredWeekRowEntry(
    const std::shared_ptr<INorvanePTNode>& Node, int32_t GuiRef, TDateTime Date)
{
  // Stores a new entry for one day and reads it back, so the caller gets the stored version; the
  // stopwatch needs this because OnTimerSave ignores ids of 0 or less. Null means that the store
  // was refused, the reading failed or no match was found. In the last two cases the entry may
  // well be stored.
  std::shared_ptr<INorvaneTimeReportEntry> entry;
  const auto* actNode = dynamic_cast<INorvanePTActNode*>(Node.get());
  int32_t usedGuiRef = GuiRef;
  if (actNode && actNode->GetActItem()) {
    const auto& act = actNode->GetActItem();
    entry = NewEntry(Date, act->GetActId(), act->GetWorkTypeId());
    FillEntryFromActivity(*entry);
    entry->SetPrjId(act->GetPrjId());
    // An activity overrides the caller's GuiRef with 0, and the search below must use the same
    // number that was stored.
    usedGuiRef = 0;
  } else {
    entry = NewEntry(Date, 0, 0);
    entry->SetPrjId(0);
    entry->SetAssignedTo(0);
  }
  entry->SetGuiRef(usedGuiRef);
  if (!StoreEntries({entry}, false)) return nullptr;
  auto store = dr_->GetReportedData();
  auto list = store->GetNewEntryList();
  try {
    // The reading is narrowed to one day by passing it as both bounds. Without an activity, the
    // project and work type are passed as 0 as well.
    store->GetEntryData(entry->GetActId() > 0 ? entry->GetPrjId() : 0, PersonId(), entry->GetActId(),
                        entry->GetActId() > 0 ? entry->GetWorkTypeId() : 0, list, DateOf(Date), DateOf(Date), true);
  } catch (const std::exception& e) {
    LogPrint(std::string("Reading the new time entry failed: ") + e.what(), LogPrintLevel_Error);
    return nullptr;
  }
  std::shared_ptr<INorvaneTimeReportEntry> newest;
  // Several entries of that day can share the GuiRef, above all the 0 of entries with an activity,
  // so the latest time stamp decides: of 09:00 and 10:30 the second is returned. On equal stamps
  // the one read first stays.
  for (const auto& stored : *list)
    if (stored->GetGuiRef() == usedGuiRef && (!newest || stored->GetTimeStamp() > newest->GetTimeStamp()))
      newest = stored;
  return newest;
}

std::vector<TQuillon_ReportTimeEntries_ListElement*> TQuillon_ReportTimeEntriesPopulation::ListRowsOf(
    const TQuillon_ReportTimeEntries_WeekElement* Row) const
{
  std::vector<TQuillon_ReportTimeEntries_ListElement*> rows;
  // An empty week row owns no entries, so callers such as commit and delete find nothing to do.
  // Otherwise the rows come in the order of the day list.
  if (Row->IsEmptyRow()) return rows;
  for (auto* listRow : listElements_)
    if (BelongsTo(listRow, Row)) rows.push_back(listRow);
  return rows;
}

TQuillon_ReportTimeEntries_ListElement* TQuillon_ReportTimeEntriesPopulation::FindListRowFor(
    const TQuillon_ReportTimeEntries_WeekElement* Row, TDateTime Date) const
{
  // With several entries for the day, the first in the day list is returned.
  for (auto* listRow : ListRowsOf(Row))
    if (DateOf(listRow->TimeReportEntry->GetDate()) == DateOf(Date)) return listRow;
  return nullptr;
}

// --- Stopwatch ---

void TQuillon_ReportTimeEntriesPopulation::OnListTimerClick(TQuillon_ReportTimeEntries_ListElement* Row)
{
  // Hours typed but not yet stored are saved first, so the stopwatch goes on from what the cell
  // shows.
  if (Row->TimeEdit->IsFocused() && Row->TimeEdit->Text() != QString::fromStdString(FormatHours2(Row->TimeReportEntry->GetTime())))
    StoreListTimeEdit(Row);
  QPointer<TQuillon_ReportTimeEntries_ListElement> row(Row);
  if (!row) return;
  entryTimer_->ClickTimer(Row->TimeReportEntry, Row->TimerSymbol, Row->TimeEdit, nullptr, nullptr,
                          [this](int32_t Id, double Hours, bool Final) { OnTimerSave(Id, Hours, Final); }, 7);
  // A copy of the pointer, not a reference into the row, because the entry is still used after the
  // summary is rebuilt.
  const auto entry = Row->TimeReportEntry;
  MakeWeekSummaryList();
  SelectListEntry(entry, false, false, false);
  if (entry->GetComitted()) UpdatePostReportWork();
}

void TQuillon_ReportTimeEntriesPopulation::OnWeekTimerClickHandler(TQuillon_ReportTimeEntries_WeekElement* Row)
{
  MarkWeekRowOfSender(Row->TimerSymbol);
  // The week row's stopwatch times today's entry, whichever day is marked.
  const TDateTime today = DateOf(services_.Now());
  const auto save = [this](int32_t Id, double Hours, bool Final) { OnTimerSave(Id, Hours, Final); };
  if (auto* listRow = FindListRowFor(Row, today)) {
    // The whole days since the start of the week give the column: 2.4 becomes 2. The floor matters
    // below zero, where -0.5 becomes -1 and is rejected, while a plain cast would give 0 and pick
    // the first day.
    const auto column = int(std::floor(listRow->TimeReportEntry->GetDate() - loadedWeekStartDate_));
    if (column < 0 || column > 6) return;
    entryTimer_->ClickTimer(listRow->TimeReportEntry, listRow->TimerSymbol, listRow->TimeEdit, Row->TimerSymbol,
                            Row->TimeEdits[size_t(column)]->TimeEdit, save, 7);
    const auto entry = listRow->TimeReportEntry;
    Defer([this, entry] {
      MakeWeekSummaryList();
      SelectListEntry(entry, false, false, false);
    });
    return;
  }
  if (!IsDeveloper()) return;
  // An activity needs no GuiRef. A row without one keeps its own number so that the new entry
  // joins it, and takes a free number if it has none yet.
  const int32_t guiRef = Row->ActNode ? 0 : (Row->GuiRef > 0 ? Row->GuiRef : GetFreeGuiRef());
  auto entry = CreateStoredWeekRowEntry(Row->ActNode, guiRef, today);
  if (!entry) return;
  // The new entry has no row on screen yet, so the timing starts without symbols or edits. The
  // deferred load then shows today's week, which may differ from the one displayed.
  entryTimer_->ClickTimer(entry, nullptr, nullptr, nullptr, nullptr, save, 7);
  entryTimer_->Detach();
  Defer([this, today] { LoadWeekFrom(TimeReportWeekStart(today, dowOffset_)); });
}

void TQuillon_ReportTimeEntriesPopulation::OnTimerSave(int32_t EntryId, double Hours, bool Final)
{
  // Nothing is written for an entry without a valid id or for a timing that has counted no time.
  if (EntryId <= 0 || Hours <= 0) return;
  std::shared_ptr<INorvaneTimeReportEntry> entry;
  try {
    // The entry is read by its id at each save, so a timing does not depend on the rows that were
    // shown when it began.
    entry = dr_->GetReportedData()->GetEntry(EntryId);
  } catch (const std::exception& e) {
    LogPrint(std::string("Reading the timed entry failed: ") + e.what(), LogPrintLevel_Error);
    return;
  }
  if (!entry) return;
  // The last save of a timing stores the hours counted while the day was still on.
  if (Final || DateOf(entry->GetDate()) == DateOf(services_.Now())) {
    entry->SetTime(float(Hours));
    // A refusal is told once and the timing goes on; the next store that succeeds ends the
    // refusal, so a later one is told again.
    const QString refusal = TryStoreEntries({entry}, true);
    if (refusal.isEmpty()) {
      timerRefusalTold_ = false;
    } else if (!timerRefusalTold_) {
      timerRefusalTold_ = true;
      TellStoreRefused(refusal);
    }
    // The rows hold their own entry pointers, so the hours are copied to the shown row with this
    // id.
    for (auto* row : listElements_)
      if (row->TimeReportEntry->GetTimeReportId() == EntryId) row->TimeReportEntry->SetTime(float(Hours));
  } else {
    // A running save on a later day than the entry's stores nothing. For an entry of the 4th and a
    // clock at 00:01 on the 5th, ClickTimer is called without an entry, and only a save with Final
    // set still writes to the 4th.
    entryTimer_->ClickTimer(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 7);
  }
}

// --- Week list ---

void TQuillon_ReportTimeEntriesPopulation::OnWeekTimeEditChangeHandler(TQuillon_ReportTimeEntries_WeekElement* Row,
                                                                       int Column)
{
  auto* edit = Row->TimeEdits[size_t(Column)]->TimeEdit;
  // Column 0 is the first day of the loaded week, so column 3 of a week starting on the 2nd is the
  // 5th.
  const TDateTime date = IncDay(loadedWeekStartDate_, Column);
  MarkWeekRowOfSender(edit);
  const QString text = edit->Text();
  // A day that has an entry is stored through the day list's cell, so both lists share the checks
  // and the refusal handling of StoreListTimeEdit. If the row has several entries that day, the
  // first one takes the value.
  if (auto* listRow = FindListRowFor(Row, date)) {
    QPointer<TQuillon_ReportTimeEntries_ListElement> target(listRow);
    QPointer<TNorvaneEditR> cell(edit);
    Defer([this, target, text, cell] {
      if (!target) return;
      // SetText fires no Changed, so the store is called directly. The typed text was captured by
      // value, as the week cell may have been rewritten by now.
      target->TimeEdit->SetText(text);
      StoreListTimeEdit(target);
      // Not stored: the week's cell shows what is stored and is marked as the day's cell is.
      if (!target || !cell || !target->TimeEdit->IsNotSaved()) return;
      UpdateWeekTotals();
      cell->SetNotSaved(target->TimeEdit->NotSavedReason());
    });
    return;
  }
  if (!IsDeveloper()) return;
  std::shared_ptr<INorvaneTimeReportEntry> entry;
  const auto* actNode = dynamic_cast<INorvanePTActNode*>(Row->ActNode.get());
  if (actNode && actNode->GetActItem()) {
    const auto& act = actNode->GetActItem();
    entry = NewEntry(date, act->GetActId(), act->GetWorkTypeId());
    FillEntryFromActivity(*entry);
    entry->SetPrjId(act->GetPrjId());
    entry->SetGuiRef(0);
  } else {
    entry = NewEntry(date, 0, 0);
    entry->SetPrjId(0);
    entry->SetAssignedTo(0);
    // A row that has a number keeps it for its new entry; otherwise a free one is taken.
    entry->SetGuiRef(Row->GuiRef > 0 ? Row->GuiRef : GetFreeGuiRef());
  }
  entry->SetTime(float(EvaluateCellText(text)));
  textToTimeHelper_->hide();
  const QString refusal = TryStoreEntries({entry}, true);
  if (!refusal.isEmpty()) {
    // The cell shows what is stored, marked "not saved"; the same hours typed again are a change.
    UpdateWeekTotals();
    edit->SetNotSaved(refusal);
    TellStoreRefused(refusal);
    return;
  }
  edit->SetNotSaved({});
  ReloadAndSelectNewest(false);
}

void TQuillon_ReportTimeEntriesPopulation::OnWeekCommentIconClick(TQuillon_ReportTimeEntries_WeekElement* Row, int Column)
{
  // One comment edit serves the whole week list: it is moved into the clicked row and laid over
  // its seven day cells. primary is the day's entry row, or null on a day without one, and the
  // change handler uses it to choose between updating and creating.
  auto* primary = Row->PrimaryAssociatedEntry[size_t(Column)];
  if (primary) {
    SelectListEntry(primary->TimeReportEntry, true, false, false);
    weekEntryCommentBeforeText_ = QString::fromStdString(primary->TimeReportEntry->GetComment());
  } else {
    weekEntryCommentBeforeText_.clear();
  }
  if (MarkDayCallback) MarkDayCallback(Column);
  // Qt hides a widget when its parent changes, which is why show follows below even if the edit
  // was visible before.
  weekCommentEdit_->setParent(Row);
  weekCommentEdit_->DayIndex = Column;
  weekCommentEdit_->ListElement = primary;
  weekCommentEdit_->WeekElement = Row;
  auto* first = Row->TimeEdits[0];
  auto* last = Row->TimeEdits[6];
  // Spans from the first cell to the last with a small margin. With the first cell at x 300 and
  // the last at 660 and 60 wide, x is 304 and the width 660 + 60 - 2 - 304 = 414. The minimum of
  // 40 covers cells that have not been laid out yet.
  const int x = first->x() + 4;
  weekCommentEdit_->setGeometry(x, 3, std::max(40, last->x() + last->width() - 2 - x), Row->height() - 5);
  weekCommentEdit_->SetText(weekEntryCommentBeforeText_);
  weekCommentEdit_->show();
  weekCommentEdit_->raise();
  weekCommentEdit_->SetFocus();
}

void TQuillon_ReportTimeEntriesPopulation::OnWeekEntryCommentEditChangeHandler()
{
  auto* row = weekCommentEdit_->WeekElement;
  // The edit keeps a plain pointer to its row, so it is compared with the live rows before
  // anything is read through it.
  if (!row || std::find(weekElements_.begin(), weekElements_.end(), row) == weekElements_.end()) return;
  const QString text = weekCommentEdit_->Text();
  if (auto* primary = weekCommentEdit_->ListElement) {
    if (text.toStdString() != primary->TimeReportEntry->GetComment()) {
      // The text goes into the day row first because OnCommentEditChange reads it from there. An
      // unchanged comment is not stored again.
      primary->CommentEdit->SetText(text);
      QPointer<TQuillon_ReportTimeEntries_ListElement> target(primary);
      Defer([this, target] {
        if (target) OnCommentEditChange(target);
      });
    }
    return;
  }
  // Leaving the box empty on a day without an entry must not create one.
  if (text.isEmpty() || !IsDeveloper()) return;
  const TDateTime date = IncDay(loadedWeekStartDate_, weekCommentEdit_->DayIndex);
  std::shared_ptr<INorvaneTimeReportEntry> entry;
  const auto* actNode = dynamic_cast<INorvanePTActNode*>(row->ActNode.get());
  if (actNode && actNode->GetActItem()) {
    const auto& act = actNode->GetActItem();
    entry = NewEntry(date, act->GetActId(), act->GetWorkTypeId());
    FillEntryFromActivity(*entry);
    entry->SetPrjId(act->GetPrjId());
  } else {
    entry = NewEntry(date, 0, 0);
    entry->SetAssignedTo(0);
    entry->SetGuiRef(row->GuiRef > 0 ? row->GuiRef : GetFreeGuiRef());
  }
  entry->SetComment(text.toStdString());
  if (!StoreEntries({entry}, false)) return;
  ReloadAndSelectNewest(false);
}

void TQuillon_ReportTimeEntriesPopulation::OnWeekCommentEditExit()
{
  // The edit fires Changed before Exited, so the typed comment has been handled by now. Clearing
  // the two pointers any earlier would make the change handler drop it; keeping them would leave
  // pointers to rows that may be rebuilt.
  weekCommentEdit_->hide();
  weekCommentEdit_->WeekElement = nullptr;
  weekCommentEdit_->ListElement = nullptr;
  // Back to the list's own box: the row it sat in may be rebuilt.
  QPointer<TWeekCommentEdit> edit(weekCommentEdit_);
  Defer([this, edit] {
    if (edit) edit->setParent(weekBox_);
  });
}

void TQuillon_ReportTimeEntriesPopulation::OnCommitWeekEntryClick(TQuillon_ReportTimeEntries_WeekElement* Row)
{
  // Entries without an activity cannot be committed, as in the day list and in CommitAll.
  if (!Row->ActNode) return;
  TNorvaneTimeReportEntryList changed;
  for (auto* listRow : ListRowsOf(Row))
    if (!listRow->TimeReportEntry->GetComitted()) {
      listRow->TimeReportEntry->SetComitted(true);
      changed.push_back(listRow->TimeReportEntry);
    }
  if (changed.empty()) return;
  if (!StoreEntries(changed, true)) {
    for (const auto& entry : changed) entry->SetComitted(false);
    return;
  }
  UpdatePostReportWork();
  Defer([this] { LoadWeekFrom(0); });
}

void TQuillon_ReportTimeEntriesPopulation::OnDeleteWeekEntryClick(TQuillon_ReportTimeEntries_WeekElement* Row)
{
  const auto rows = ListRowsOf(Row);
  if (rows.empty()) return;
  const QString question = rows.size() == 1 ? QStringLiteral("Do you want to delete this entry?")
                                            : QStringLiteral("Do you want to delete %1 entries?").arg(rows.size());
  if (!AskYesNo(TQuillonMessageKind::Confirmation, question, owner_)) return;
  // Entries are deleted one by one, and the first failure ends the loop without bringing back the
  // earlier ones. If the third of four fails, two are gone, so the update and the reload run in
  // that case too.
  for (auto* listRow : rows)
    if (!DeleteStoredEntry(listRow->TimeReportEntry->GetTimeReportId())) break;
  UpdatePostReportWork();
  Defer([this] { LoadWeekFrom(0); });
}

void TQuillon_ReportTimeEntriesPopulation::OnWeekEntryFavouriteClick(TQuillon_ReportTimeEntries_WeekElement* Row)
{
  if (services_.ServiceLogin()) return;
  // On an empty row the click adds an entry without an activity to the marked day instead of
  // changing a favourite.
  if (Row->IsEmptyRow()) {
    if (GetMarkedDayCallback) {
      const TDateTime day = GetMarkedDayCallback();
      Defer([this, day] { AddNewEntryForAct(nullptr, day); });
    }
    return;
  }
  if (!Row->ActNode) return;
  const int32_t actId = Row->ActNode->GetNodeId();
  try {
    // The symbol changes before the data is written. If writing throws, the rebuild of the summary
    // in the handler below replaces what was shown too early.
    if (Row->IsFavourite) {
      Row->SetFavouriteStatus(false);
      dr_->RemoveFavouriteAct(PersonId(), actId);
      // Removing a favourite rebuilds the week rows; adding one leaves them as they are, since the
      // row is there already.
      Defer([this] { MakeWeekSummaryList(); });
    } else {
      Row->SetFavouriteStatus(true);
      dr_->AddNewFavouriteAct(PersonId(), actId);
    }
  } catch (const std::exception& e) {
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The favourite could not be saved:\n") + QString::fromUtf8(e.what()), owner_);
    Defer([this] { MakeWeekSummaryList(); });
  }
}

}  // namespace quillon
