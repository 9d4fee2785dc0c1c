#pragma once

// The home page, tab 0 of the main window (Ctrl+1) while scenario mode is off: the page a user
// lands on after login. Above, a news strip and a tool bar with the run-scheduler and reload
// buttons and the Monte-Carlo progress; below, the reported-time panel, the attention and
// latest-updates panels, the shared to-do notes and, on the right, the person and day calendars.
//
// Reads: the registry's people, plan rows, reports and planned work, the project tree, and the
// reported time (through a pooled query, off the main thread). Writes: the to-do notes (the
// person's row, saved through the registry; a failed save keeps the unsaved marker and the text),
// the planned work of a scheduler run (old and new plan in one transaction) and the run's
// calculated values.
//
// Refresh: AsyncDelayedUpdate starts one background read (after its delay) into lists of its own;
// the panels are then filled on the main thread, one after the other with short pauses between
// them so the page paints meanwhile. Every refresh has a generation number: only the newest one
// applies its results, so overlapping refreshes never race. A refresh keeps to-do notes that are
// being edited (memo, person and marker); only showing the page again drops unsaved notes.
//
// Reached by: the main window (Populate on every selection, ResolveIsItOkToLeave on leaving,
// HandleShortCut "Ctrl+R" / "Ctrl+S", UpdateNews with each news answer, RefreshCalendar through the
// calendar overlay's after-change callback, ForceScheduleClick in the demo edition). Fires
// "JumpToReportTime" and, from the attention rows, "JumpToZephra...". Opens the activity status
// form, the milestone, external-activity and risk dialogs, the limited work-schedule dialog and,
// through a slot other pages fill, the description overlay.
//
// Threads: main thread, except the refresh's background read; its results come back as queued
// calls that carry the page as context, so none reaches a destroyed page. The destructor waits for
// running reads. Ownership: the main window owns the page; the page owns its panels, calendars,
// progress indicator, splitter logic and markdown tool bar.

#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/DateTime.h"
#include "widgets/TNorvaniaNews.h"
#include "widgets/TQuillonPageTypes.h"
#include "views/home/TQuillonHomeServices.h"
#include "widgets/TQuillonPageFrame.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVariantAnimation;

namespace quillon {

class TMarkDownToolsFrame;
class THomeScrollBox;
class TNorvanePathIcon;
class TQZK_ProgressIndicator;
class TQuillon_HomeDayCalendarPopulation;
class TQuillon_HomeHomeAttentionPopulation;
class TQuillon_HomeLatestUpdatesPopulation;
class TQuillon_HomePersonCalendarPopulation;
class TQuillon_HomeReportedTimePopulation;
class TRateLimitedSplitterLogic;

enum TQuillonHomeFramePanel : uint8_t { HFP_ReportedTime = 0, HFP_Attention = 1, HFP_Projects = 2, HFP_Notes = 3 };
// A set of panels, bit n = panel n.
using TQuillonHomeFramePanels = uint8_t;
inline constexpr TQuillonHomeFramePanels HomePanelBit(TQuillonHomeFramePanel Panel) { return uint8_t(1U << Panel); }

enum class TQuillonHomeFrameCalendarMode { HFCM_None = 0, HFCM_Personal = 1, HFCM_All = 2 };

// True when Link may be opened from the news strip: an https address on Host.
bool HomeNews_IsOpenableLink(const QString& Link, const QString& Host);

class TQuillonHomeFrame : public TQuillonPageFrame {
  Q_OBJECT

 public:
  explicit TQuillonHomeFrame(QWidget* Parent = nullptr, TQuillonHomeServices Services = HomeDefaultServices());
  // Waits for running background reads (their results are dropped).
  ~TQuillonHomeFrame() override;

  // --- Called by the main window ---
  void Populate(const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree,
                TPageScheduler* SchedulerInstance, const TPageConnectionPool& Pool);
  void HandleShortCut(const QString& Text) override;
  // Asks whether changed to-do notes are to be saved; never refuses the change.
  virtual void ResolveIsItOkToLeave();
  // Takes the news agent's latest answer (a copy is kept).
  void UpdateNews(const TNorvaniaNews& News);
  // The last answer handed over (invalid LastUpdate before the first).
  const TNorvaniaNews& News() const { return news_; }
  void RefreshCalendar();
  void ForceScheduleClick();

  // --- Page operations ---
  // Starts a background refresh after DelayMs; a newer one makes older ones drop their results.
  void AsyncDelayedUpdate(int DelayMs);
  void SetActivePanels(TQuillonHomeFramePanels NewSet);
  TQuillonHomeFramePanels ActivePanels() const { return activePanels_; }
  void AdjustColumnWidths();
  void SchedulerProgressHandler(float Progress);
  void NewsLinkClickHandler();
  void rReportedTimeClick();
  void rAttentionClick();
  void rProjectsClick();
  void rNotesClick();
  void iReloadBtnClick();
  void iRecalcBtnClick();
  void iReportedTimeLinkClick();
  void SaveNotes();
  void cbNotesPeopleChange();
  void SetCalendarMode(TQuillonHomeFrameCalendarMode Mode);
  void StartCalendarModeChange(TQuillonHomeFrameCalendarMode Mode);
  void iCalendarPersonalClick();
  void iCalendarAllClick();
  void cbCalendarPersonChange();
  void deCalendarDateChange();
  void lCalendarTitleClick();
  static QString MakePlanTitle(TDateTime Date);

  // --- What tests and the main window read ---
  TQuillonHomeServices& Services() { return services_; }
  TQuillon_HomeReportedTimePopulation* ReportedTimePopulation() const { return reportedTime_; }
  TQuillon_HomeHomeAttentionPopulation* AttentionPopulation() const { return attention_; }
  TQuillon_HomeLatestUpdatesPopulation* LatestUpdatesPopulation() const { return latestUpdates_; }
  TQuillon_HomePersonCalendarPopulation* PersonCalendarPopulation() const { return personCalendar_; }
  TQuillon_HomeDayCalendarPopulation* DayCalendarPopulation() const { return dayCalendar_; }
  THomeScrollBox* ReportedTimeBodyScrollBox() const { return reportedTimeBody_; }
  THomeScrollBox* AttentionScrollBox() const { return attentionBox_; }
  THomeScrollBox* LatestUpdatesScrollBox() const { return latestUpdatesBox_; }
  THomeScrollBox* CalendarScrollBox() const { return calendarBox_; }
  QComboBox* NotesPeople() const { return cbNotesPeople_; }
  QComboBox* CalendarPeople() const { return cbCalendarPerson_; }
  QDateEdit* CalendarDate() const { return deCalendarDate_; }
  QLabel* CalendarTitle() const { return lCalendarTitle_; }
  QPlainTextEdit* NotesMemo() const { return memo_; }
  TNorvanePathIcon* NotesSaveButton() const { return gNotesSave_; }
  bool NotesChanged() const;
  int32_t NotesActivePerson() const { return notesActivePerson_; }
  TNorvanePathIcon* RecalcButton() const { return iRecalcBtn_; }
  TNorvanePathIcon* ReloadButton() const { return iReloadBtn_; }
  TNorvanePathIcon* NewsLinkButton() const { return gLink_; }
  QLabel* NewsTitle() const { return lNewsTitle_; }
  QLabel* NewsText() const { return lNewsText_; }
  QWidget* NewsStrip() const { return rNewsBG_; }
  TQZK_ProgressIndicator* ProgressIndicator() const { return progressIndicator_; }
  TQuillonHomeFrameCalendarMode CalendarMode() const { return calendarMode_; }
  QWidget* RightLayout() const { return rightLayout_; }
  QWidget* TripletLayout() const { return tripletLayout_; }
  QWidget* NotesLayout() const { return notesLayout_; }
  bool IsReloading() const;
  // Completed refreshes (their last step ran) and the newest refresh's generation.
  int CompletedRefreshes() const { return completedRefreshes_; }
  uint64_t RefreshGeneration() const { return generation_; }
  // The newest refresh is on its way: its background read has not ended, or its steps have not all
  // run. The loading signal is raised only at its first step, after the read, so a page change
  // asked for meanwhile may be refused later.
  bool IsRefreshing() const { return endedGeneration_ != generation_; }
  // The running scheduler run's last progress report (-1 before its first).
  float LastProgress() const { return lastProgress_; }
  const std::shared_ptr<INorvaneDataStore>& DR() const { return dr_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void BuildWidgets();
  void BuildNotes(QWidget* Parent);
  void BuildCalendarColumn(QWidget* Parent);
  void RunRefreshSteps(uint64_t Generation, int Step);
  void CalendarRefreshStep();
  void PopulateNotesPeople();
  void PopulateCalendarPeople();
  void FillPeople(QComboBox* Box);
  void UpdatePersonCalendar(int32_t PersonId);
  void UpdateDayCalendar();
  void ResizeTimerTimer();
  // The triplet and attention columns at their wanted widths, as far as the page's width allows.
  // Unless the attention panel is the expanded one, it leaves the latest-updates panel the width
  // of that panel's whole title.
  void ApplyClampedWidths();
  // The width the latest-updates panel needs to show its icon and its whole title.
  int ProjectsTitleWidth() const;
  // The notes heading's width on one line with the margins around it in the notes column.
  int NotesHeadingWidth() const;
  void ReapArrivedThreads();
  // Shows of the reported-time title bar what fits its width (see the definition).
  void FitReportedTimeTitleBar();
  void StartWidthAnimation(QVariantAnimation* Animation, QWidget* Target, int To);
  void Memo1ChangeTracking();
  bool IsStale(uint64_t Generation) const { return Generation != generation_; }
  TDateTime Today() const;
  int32_t ChosenPerson(QComboBox* Box) const;

  TQuillonHomeServices services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> apTree_;
  TNorvaneScheduler_SchedulerInstance* schedulerInstance_ = nullptr;
  std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool_;
  TNorvaniaNews news_;
  QString newsLink_;

  TQuillonHomeFramePanels activePanels_ = 0;
  TQuillonHomeFrameCalendarMode calendarMode_ = TQuillonHomeFrameCalendarMode::HFCM_None;
  // The mode being switched to while the switch's animation runs (calendarMode_ follows at its
  // end); what refreshes build.
  TQuillonHomeFrameCalendarMode calendarTarget_ = TQuillonHomeFrameCalendarMode::HFCM_None;
  TDateTime calendarModeTimer_ = 0;
  int32_t notesActivePerson_ = 0;
  bool blockResizing_ = false;
  bool reloading_ = false;
  bool loadingNotes_ = false;
  int updateStage_ = 0;
  int completedRefreshes_ = 0;
  float lastProgress_ = -1;
  // The widths the panel animations want (the page may give less).
  int tripletWidth_ = 650;
  int attentionWidth_ = 325;
  // Whether the attention and latest-updates panels lie one above the other (a window too narrow
  // for them side by side and the notes' heading beside them); ApplyClampedWidths decides.
  bool panelsStacked_ = false;
  // The newest refresh; main thread only.
  uint64_t generation_ = 0;
  // The newest refresh that ran its last step or whose read failed; main thread only.
  uint64_t endedGeneration_ = 0;
  // The refresh whose steps raised the loading signal and have not cleared it yet, or 0. A refresh
  // overtaken by a newer one clears the signal at its next step, so that a newer refresh whose read
  // failed never leaves the tab bar refusing every page change. Main thread only.
  uint64_t loadingHeldBy_ = 0;
  // The right column's width as the user last gave it (a splitter drag, a click on the calendar
  // title); 300 at first. AdjustColumnWidths gives it back when the window leaves room.
  int rightWidthWanted_ = 300;

  // The refresh reads: one thread each, joined once done (or by the destructor). Main thread only.
  struct TRefreshThread {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
  };
  std::vector<TRefreshThread> threads_;

  TQuillon_HomeReportedTimePopulation* reportedTime_ = nullptr;
  TQuillon_HomeHomeAttentionPopulation* attention_ = nullptr;
  TQuillon_HomeLatestUpdatesPopulation* latestUpdates_ = nullptr;
  TQuillon_HomePersonCalendarPopulation* personCalendar_ = nullptr;
  TQuillon_HomeDayCalendarPopulation* dayCalendar_ = nullptr;
  TQZK_ProgressIndicator* progressIndicator_ = nullptr;
  TRateLimitedSplitterLogic* splitterLogic_ = nullptr;
  TMarkDownToolsFrame* markDownTools_ = nullptr;

  QWidget* progressLayout_ = nullptr;
  QGraphicsOpacityEffect* progressOpacity_ = nullptr;
  QVariantAnimation* progressHideAnimation_ = nullptr;
  TNorvanePathIcon* iRecalcBtn_ = nullptr;
  TNorvanePathIcon* iReloadBtn_ = nullptr;
  QVariantAnimation* reloadRotateAnimation_ = nullptr;
  QWidget* rNewsBG_ = nullptr;
  QLabel* lNewsTitle_ = nullptr;
  QLabel* lNewsText_ = nullptr;
  TNorvanePathIcon* gLink_ = nullptr;
  QVariantAnimation* newsWidthAni_ = nullptr;
  QWidget* mainArea_ = nullptr;
  QWidget* tripletLayout_ = nullptr;
  QWidget* reportedTimeLayout_ = nullptr;
  QWidget* rReportedTime_ = nullptr;
  QWidget* reportedTimeTextLayout_ = nullptr;
  QWidget* reportedTimeBodyHeader_ = nullptr;
  THomeScrollBox* reportedTimeBody_ = nullptr;
  QWidget* attentionLayout_ = nullptr;
  QBoxLayout* pairBox_ = nullptr;
  QWidget* rAttention_ = nullptr;
  THomeScrollBox* attentionBox_ = nullptr;
  QWidget* rProjects_ = nullptr;
  // The latest-updates panel's title bar: the attention column leaves the panel its width.
  QWidget* projectsTitleBar_ = nullptr;
  THomeScrollBox* latestUpdatesBox_ = nullptr;
  QVariantAnimation* reportedTimeLayoutAni_ = nullptr;
  QVariantAnimation* attentionLayoutAni_ = nullptr;
  QVariantAnimation* trippelLayoutAni_ = nullptr;
  QVariantAnimation* rightLayoutWidthAni_ = nullptr;
  QWidget* notesLayout_ = nullptr;
  QWidget* rNotes_ = nullptr;
  QComboBox* cbNotesPeople_ = nullptr;
  TNorvanePathIcon* gNotesSave_ = nullptr;
  QWidget* layoutFTTools_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QLineEdit* dummyEdit_ = nullptr;
  QWidget* splitterLayout_ = nullptr;
  QWidget* rightLayout_ = nullptr;
  QLabel* lCalendarTitle_ = nullptr;
  TNorvanePathIcon* iCalendarPersonal_ = nullptr;
  TNorvanePathIcon* iCalendarAll_ = nullptr;
  QComboBox* cbCalendarPerson_ = nullptr;
  QDateEdit* deCalendarDate_ = nullptr;
  QVariantAnimation* aniCalendarPersonWidth_ = nullptr;
  QVariantAnimation* aniCalendarDateEditWidth_ = nullptr;
  THomeScrollBox* calendarBox_ = nullptr;
  QTimer* resizeTimer_ = nullptr;
};

}  // namespace quillon
