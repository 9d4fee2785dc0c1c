#pragma once

// The controller behind the report-time page: it loads the logged-in person's reported work of one
// week and shows it twice, as the day list (one row per entry, newest day first) and the week list
// (one row per activity or numbered group of entries without activity, with seven day cells, a
// total, and the person's favourite and, in the current week, up to three planned activities).
// Every change made in either list is written at once to the reported-work table (no save step)
// and the lists are rebuilt from what was stored; commands that would destroy the row raising
// them defer the rebuild with a queued call tied to this object.
//
// Reads and writes: the reported-work store of the registry (blocking, main thread); favourites
// through the registry; after a change that concerns committed work the registry re-reads the
// activities' reported work (UpdatePostReportWorkBlocking).
//
// Failures: a write the database refuses (an exception of the data layer or a save that stored
// nothing) is shown to the person with the reason; the typed value stays in its cell, nothing is
// reloaded over it and no success is reported. Only the person's own entries are loaded or changed.
// A person who is not a developer cannot add entries (an information says so).
//
// Threads: main thread only, except ReadPlannedActivities, which the page runs on a background
// thread with a pooled query; it only returns a list, which the page hands back on the main thread
// (SetPlannedActivities).
//
// Ownership: the page owns the population; the rows are children of the two hosts the page gives;
// the pickers, the time-text help and the move marker are children of the owner widget.

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/work/TNorvaneTimeReportEntry.h"
#include "dialogs/activity/TQuillonWorkTypeDialogFrame.h"
#include "views/time/TQuillonFindActivityDialogFrame.h"
#include "views/time/TTimeReportServices.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quillon {

namespace db {
class Query;
}
class INorvaneDataStore;
class INorvanePTNode;
class TNorvaneEditR;
class TQuillonChangeDayPanel;
class TQuillonWorkTypeDialogFrame;
class TQuillon_MarkAndShowMove;
class TQuillon_ReportTimeEntriesTimer;
class TQuillon_ReportTimeEntries_ListElement;
class TQuillon_ReportTimeEntries_TimeEdit;
class TQuillon_ReportTimeEntries_WeekElement;
class TQuillon_TextToTimeHelper;
class TQuillon_WorkTypeDialogFrame_Directory;
class TTimeEntryGlyph;
class TWeekCommentEdit;

class TQuillon_ReportTimeEntriesPopulation : public QObject {
  Q_OBJECT

 public:
  TQuillon_ReportTimeEntriesPopulation(QWidget* Owner, QScrollArea* ListHost, QScrollArea* WeekHost,
                                       std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> NPTreeRoot,
                                       TTimeReportServices Services);
  ~TQuillon_ReportTimeEntriesPopulation() override;

  // --- Loading and building ---
  void HandleChange();
  // Loads the seven days from StartDate (0: the loaded week again) and rebuilds both lists.
  void LoadWeekFrom(TDateTime StartDate);
  void AddListHeadersTo(QWidget* HostLayout);
  void SortEntries();
  void SetWeekHeaderPositionForWeekEntries(int XPos);
  void SetActDialogNodeMemory(const std::shared_ptr<INorvanePTNode>& Node);
  void InvalidateReadNewPlan(bool LoadPlannedActivities);
  // The activities planned for the person from today to today + 14, at most three. Any thread with
  // its own query (Q null: the store's own query, main thread). Touches no state of the population.
  std::vector<int32_t> ReadPlannedActivities(db::Query* Q) const;
  // The same for any person and day, holding nothing of a population (a background thread's use).
  static std::vector<int32_t> ReadPlannedActivitiesOf(const std::shared_ptr<INorvaneDataStore>& DR, int32_t PersonId,
                                                      TDateTime Today, db::Query* Q);
  // Main thread: the result of ReadPlannedActivities becomes the current plan.
  void SetPlannedActivities(std::vector<int32_t> Planned);
  int32_t GetFreeGuiRef() const;
  static void AddActStringsToList(TQuillon_ActStringList& ActsStrings, const std::shared_ptr<INorvanePTNode>& Node,
                                  const std::vector<int>& Filter, const std::string& PathString);
  void MakeListElements();
  void MakeWeekSummaryList();
  void UpdateWeekTotals();

  // --- Commands of the page ---
  void AddNewEntryForAct(const std::shared_ptr<INorvanePTNode>& ActNode, TDateTime Date);
  void AddNewFavourite(const std::shared_ptr<INorvanePTNode>& ActNode);
  void CommitAll();

  // --- Selection ---
  void SelectListEntry(const std::shared_ptr<INorvaneTimeReportEntry>& ReportEntry, bool ScrollTo, bool Focus,
                       bool IndicateNew);
  void SelectWeekEntryForListEntry(TQuillon_ReportTimeEntries_ListElement* Row, bool ScrollTo);
  void UnSelectAllRows();
  void MarkWeekRowOfSender(QObject* Sender);
  TQuillon_ReportTimeEntries_WeekElement* FindWeekRow(const std::shared_ptr<INorvanePTNode>& ActNode, int32_t GuiRef) const;
  TQuillon_ReportTimeEntries_WeekElement* FindWeekElementForAct(int32_t ActId) const;
  bool IsFavouriteAct(int32_t ActId) const;

  // --- Row commands (wired when the rows are made; public for tests) ---
  void StoreListTimeEdit(TQuillon_ReportTimeEntries_ListElement* Row);
  void OnWeekTimeEditChangeHandler(TQuillon_ReportTimeEntries_WeekElement* Row, int Column);
  void OnTimeEditEscape(TQuillon_ReportTimeEntries_TimeEdit* Sender, bool Restore);
  void OnCommentEditChange(TQuillon_ReportTimeEntries_ListElement* Row);
  void OnBillableClick(TQuillon_ReportTimeEntries_ListElement* Row);
  void OnWorkTypeSelected(TQuillon_ReportTimeEntries_ListElement* Row, int32_t WorkTypeId);
  void OnCopyListEntryClick(TQuillon_ReportTimeEntries_ListElement* Row);
  void OnDeleteListEntryClick(TQuillon_ReportTimeEntries_ListElement* Row);
  void OnCommitListEntryClick(TQuillon_ReportTimeEntries_ListElement* Row);
  void OnChangeDayChangeHandler(TQuillon_ReportTimeEntries_ListElement* Row, TDateTime NewDate);
  void OnChangeActElementHandler(const std::shared_ptr<INorvanePTNode>& Node, QObject* Row);
  void OnActElementClick(QObject* Row);
  void OnListTimerClick(TQuillon_ReportTimeEntries_ListElement* Row);
  void OnWeekTimerClickHandler(TQuillon_ReportTimeEntries_WeekElement* Row);
  void OnTimerSave(int32_t EntryId, double Hours, bool Final);
  void OnWeekCommentIconClick(TQuillon_ReportTimeEntries_WeekElement* Row, int Column);
  void OnWeekEntryCommentEditChangeHandler();
  void OnWeekCommentEditExit();
  void OnCommitWeekEntryClick(TQuillon_ReportTimeEntries_WeekElement* Row);
  void OnDeleteWeekEntryClick(TQuillon_ReportTimeEntries_WeekElement* Row);
  void OnWeekEntryFavouriteClick(TQuillon_ReportTimeEntries_WeekElement* Row);
  void StepListRow(bool Down, bool ToTime);
  void StepWeekRow(TQuillon_ReportTimeEntries_WeekElement* Row, int Column, bool Down);

  // --- State ---
  const std::vector<TQuillon_ReportTimeEntries_ListElement*>& ListElements() const { return listElements_; }
  const std::vector<TQuillon_ReportTimeEntries_WeekElement*>& WeekElements() const { return weekElements_; }
  const TNorvaneTimeReportEntryList& TimeEntryList() const { return timeEntryList_; }
  const TQuillon_ActStringList& AllActStrings() const { return allActStrings_; }
  const std::vector<int32_t>& PlannedActivities() const { return plannedActivities_; }
  TDateTime LoadedWeekStartDate() const { return loadedWeekStartDate_; }
  int32_t DoWOffset() const { return dowOffset_; }
  int WeekHeaderPosition() const { return weekHeaderPosition_; }
  QWidget* ListHeaderLeftLayout() const { return listHeaderLeftLayout_; }
  TQuillon_ReportTimeEntriesTimer* EntryTimer() const { return entryTimer_; }
  TQuillon_TextToTimeHelper* TextToTimeHelper() const { return textToTimeHelper_; }
  TQuillonFindActivityDialogFrame* FindActivityDialogFrame() const { return findActivityDialogFrame_; }
  TQuillonChangeDayPanel* ChangeDayPanel() const { return changeDayPanel_; }
  TWeekCommentEdit* WeekCommentEdit() const { return weekCommentEdit_; }
  const TTimeReportServices& Services() const { return services_; }
  const std::shared_ptr<INorvaneDataStore>& DR() const { return dr_; }

  bool ShowFavourites = true;
  std::function<void(const std::array<float, 7>& DaySums, float WeekTotal)> UpdateSumsCallback;
  std::function<void(const std::shared_ptr<INorvanePTNode>& Node)> SelectNodeCallback;
  std::function<void(int DayIndex)> MarkDayCallback;
  std::function<TDateTime()> GetMarkedDayCallback;

 private:
  // Writes Entries (WithLog: the registry stamps the change log). On a refusal the person is told
  // why and false comes back; nothing is reloaded.
  bool StoreEntries(const TNorvaneTimeReportEntryList& Entries, bool WithLog);
  // The same without telling: the reason of a refusal (logged), or an empty text when stored.
  QString TryStoreEntries(const TNorvaneTimeReportEntryList& Entries, bool WithLog);
  void TellStoreRefused(const QString& Reason);
  bool DeleteStoredEntry(int32_t TimeReportId);
  void UpdatePostReportWork();
  void FillEntryFromActivity(INorvaneTimeReportEntry& Entry) const;
  std::shared_ptr<INorvaneTimeReportEntry> NewEntry(TDateTime Date, int32_t ActId, int32_t WorkTypeId) const;
  std::shared_ptr<INorvaneTimeReportEntry> CreateStoredWeekRowEntry(const std::shared_ptr<INorvanePTNode>& Node,
                                                                    int32_t GuiRef, TDateTime Date);
  std::shared_ptr<INorvanePTNode> ActNodeOf(int32_t ActId) const;
  // Runs Step after the current event handler returned, unless this population is gone by then.
  void Defer(std::function<void()> Step);
  void ReloadAndSelectNewest(bool Focus);
  TQuillon_ReportTimeEntries_ListElement* ListRowOf(QObject* Sender) const;
  TQuillon_ReportTimeEntries_WeekElement* WeekRowOf(QObject* Sender) const;
  TQuillon_ReportTimeEntries_ListElement* FindListRowFor(const TQuillon_ReportTimeEntries_WeekElement* Row,
                                                        TDateTime Date) const;
  std::vector<TQuillon_ReportTimeEntries_ListElement*> ListRowsOf(const TQuillon_ReportTimeEntries_WeekElement* Row) const;
  bool BelongsTo(const TQuillon_ReportTimeEntries_ListElement* ListRow,
                 const TQuillon_ReportTimeEntries_WeekElement* WeekRow) const;
  void ConnectListRow(TQuillon_ReportTimeEntries_ListElement* Row);
  void ConnectWeekRow(TQuillon_ReportTimeEntries_WeekElement* Row);
  void PlaceTimeHelperAt(QWidget* Edit);
  void ScrollIntoView(QScrollArea* Host, QWidget* Row, bool Force);
  bool IsDeveloper() const;
  int32_t PersonId() const;
  void ShowWorkTypeText(TQuillon_ReportTimeEntries_ListElement* Row);
  QString WorkTypeText(int32_t Id, QString& Description) const;

  QPointer<QWidget> owner_;
  QPointer<QScrollArea> listHost_;
  QPointer<QScrollArea> weekHost_;
  QWidget* listBox_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QWidget* weekBox_ = nullptr;
  QVBoxLayout* weekLayout_ = nullptr;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<INorvanePTNode> root_;
  TTimeReportServices services_;

  std::vector<TQuillon_ReportTimeEntries_ListElement*> listElements_;
  std::vector<TQuillon_ReportTimeEntries_WeekElement*> weekElements_;
  TQuillon_ActStringList allActStrings_;
  TNorvaneTimeReportEntryList timeEntryList_;
  std::unique_ptr<TQuillon_WorkTypeDialogFrame_Directory> workTypeDirectory_;
  QPointer<TQuillonWorkTypeDialogFrame> workTypeDialogFrame_;
  TQuillon_TextToTimeHelper* textToTimeHelper_ = nullptr;
  TQuillonFindActivityDialogFrame* findActivityDialogFrame_ = nullptr;
  TQuillon_ReportTimeEntriesTimer* entryTimer_ = nullptr;
  TQuillonChangeDayPanel* changeDayPanel_ = nullptr;
  TQuillon_MarkAndShowMove* listMoveMarker_ = nullptr;
  std::vector<int32_t> plannedActivities_;
  bool plannedActivitiesUpToDate_ = false;
  TWeekCommentEdit* weekCommentEdit_ = nullptr;
  // A store of the stopwatch was refused and the person was told; cleared by the next success.
  bool timerRefusalTold_ = false;
  int32_t dowOffset_ = 0;
  int weekHeaderPosition_ = 300;
  // The day list's "Type of Work" cells: as wide as the widest name shown (from 100 up to
  // kWorkTypeMaxWidth), the same in every row, with the column title over them.
  static constexpr int kWorkTypeMinWidth = 100;
  static constexpr int kWorkTypeMaxWidth = 240;
  int workTypeColumnWidth_ = kWorkTypeMinWidth;
  QLabel* listTypeTitle_ = nullptr;
  QWidget* listHeaderLeftLayout_ = nullptr;
  TDateTime loadedWeekStartDate_ = 0;
  QString weekEntryCommentBeforeText_;
  int32_t storedEntryId_ = 0;
};

}  // namespace quillon
