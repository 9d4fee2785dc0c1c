#pragma once

// The report-time page, the "Report Time" sub-page of the time tab: the logged-in person reports
// worked time for one week at a time. At the left the project tree (planned to ongoing projects,
// with a search tool and column-width buttons); at the right an information header for the
// selected tree node, the week selector with the strip of previous weeks, the day headers with
// the week's sums, the week list and, below a splitter, the day list. The lists, their rows and
// everything stored belong to the time-entry population (TQuillon_ReportTimeEntriesPopulation);
// this page creates it, tells it which week and day are active and receives its callbacks.
//
// Reads: the project tree and the registry; through the population the reported-work store.
// Writes: only through the population (every edit is stored at once; a refused write is shown).
//
// Future weeks cannot be shown: a date in one shows the current week on its last displayed day.
// Favourites are shown in the current week only. After the day changed (returning in the morning)
// or after an hour without painting, the page moves to the current week; that step is queued, never
// done inside a paint.
//
// Threads: main thread, except UpdateAsync's read of the planned activities (a pooled query on a
// background thread). Its result is handed to the main thread in a queued step that is dropped
// when the page is gone; the page stays hidden and disabled until that step ran, also when the
// read failed.
//
// Reached by: the time tab (Populate, Update, UpdateAsync, ThingSelected, UpdateTreeAndSelectThing).

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

#include "core/DateTime.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/TQuillonPageTypes.h"
#include "views/time/TTimeReportServices.h"
#include "views/time/TWeekDayHeader.h"

class QDateEdit;
class QLabel;
class QScrollArea;
class QSplitter;
class QTimer;
class QTreeView;
class QVariantAnimation;

namespace quillon {

class QuillonReportTimeInfoPlotWidget;
class TNorvanePathIcon;
class TQuillon_ProjectTreeViewCtrl;
class TQuillon_ProjectTreeViewItem;
class TQuillon_ReportTimeEntriesPopulation;
class TQuillon_ReportTimePreviousWeeksPopulation;
class TQuillon_SearchTool;
class TTimeEntryGlyph;

class TQuillonReportTimeFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonReportTimeFrame(QWidget* Parent = nullptr, TTimeReportServices Services = {});
  ~TQuillonReportTimeFrame() override;

  void Populate(TPageScheduler* SchedulerInstance, TPageModelStore DR, TPageProjectTree APTree, TPageConnectionPool Pool);
  void Update();
  void UpdateAsync(const TPageConnectionPool& Pool);
  bool ThingSelected(TNorvanePTNodeType& Kind, int32_t& Id) const;
  void UpdateTreeAndSelectThing(TNorvanePTNodeType Kind, int32_t Id);

  void SetActiveWeek(TDateTime Date);
  void ShowFavourites(bool Show);
  void UpdateSums(const std::array<float, 7>& DaySums, float WeekTotal);
  void ShowNodeInfo(const std::shared_ptr<INorvanePTNode>& Node);
  void FrameResize(bool FromTimer);
  // The paint-time rule that moves the page to the current week.
  void UpdateActiveWeekIfIdle();

  // Tree and tool commands, as their buttons and keys do them.
  void TreeClick();
  void TreeDblClick();
  void AddSelectedActClick();
  void AddNewLineClick();
  void PreviousWeekClick();
  void NextWeekClick();
  void WeekHomeClick();
  void EditActivityClick();
  void JumpToZephraClick();

  TQuillon_ReportTimeEntriesPopulation* Population() const { return population_; }
  TQuillon_ReportTimePreviousWeeksPopulation* PreviousWeeks() const { return previousWeeks_; }
  TQuillon_ProjectTreeViewCtrl* TreeCtrl() const { return treeCtrl_.get(); }
  QTreeView* Tree() const { return tvProjects_; }
  TDateTime ActiveWeekDate() const { return activeWeekDate_; }
  TDateTime ActiveWeekDay() const { return activeWeekDay_; }
  int32_t DayShift() const;
  TWeekDayHeader* DayHeader(int Index) const { return dayHeaders_[size_t(Index)]; }
  QLabel* SumFooter(int Index) const { return sumFooters_[size_t(Index)]; }
  QLabel* WeekLabel() const { return lWeek_; }
  QLabel* MonthLabel() const { return lMonth_; }
  QDateEdit* WeekDateEditStart() const { return weekDateEditStart_; }
  QDateEdit* WeekDateEditEnd() const { return weekDateEditEnd_; }
  QLabel* InfoHeader() const { return lInfoHeader_; }
  QLabel* InfoSubHeader() const { return lInfoSubHeader_; }
  QuillonReportTimeInfoPlotWidget* InfoPlot() const { return rInfoPlot_; }
  bool InfoPlotExpanded() const { return infoPlotHintActive_; }
  QLabel* InfoNoPlot() const { return lInfoNoPlot_; }
  QWidget* LeftLayout() const { return leftLayout_; }
  QWidget* RightLayout() const { return rightLayout_; }
  TNorvanePathIcon* WeekHomeButton() const { return iWeekHome_; }
  TNorvanePathIcon* NextWeekButton() const { return iNextWeek_; }
  TTimeEntryGlyph* ShowFavouritesGlyph() const { return gShowFavourites_; }
  TDateTime ActiveWeekSetTimeStamp() const { return activeWeekSetTimeStamp_; }
  void SetInUseTimeStamp(TDateTime Stamp) { inUseTimeStamp_ = Stamp; }
  void SetActiveWeekSetTimeStamp(TDateTime Stamp) { activeWeekSetTimeStamp_ = Stamp; }
  const TTimeReportServices& Services() const { return services_; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  // Leaving the page (another page, the other sub-page, the window closing) stores a running
  // stopwatch's time.
  void hideEvent(QHideEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildForm();
  std::shared_ptr<INorvanePTNode> SelectedNode() const;
  void SelectNodeInTree(const std::shared_ptr<INorvanePTNode>& Node);
  void RefreshTreeRows();
  // The first row of that kind and id, depth first; null when none.
  TQuillon_ProjectTreeViewItem* FindRow(TNorvanePTNodeType Kind, int32_t Id) const;
  void FindClick();
  void ChangeTreeColumnWidth(bool Wider);
  void DateEditChanged(QDateEdit* Edit);
  // Full opacity and enabled, or dimmed to DimOpacity and disabled.
  static void SetEnabledLook(TNorvanePathIcon* Icon, bool Enabled, double DimOpacity = 0.5);

  TTimeReportServices services_;
  TPageScheduler* scheduler_ = nullptr;
  TPageModelStore dr_;
  TPageProjectTree apTree_;
  TPageConnectionPool pool_;
  std::unique_ptr<TQuillon_ProjectTreeViewCtrl> treeCtrl_;
  TQuillon_ReportTimeEntriesPopulation* population_ = nullptr;
  TQuillon_ReportTimePreviousWeeksPopulation* previousWeeks_ = nullptr;
  TQuillon_SearchTool* searchTool_ = nullptr;
  std::array<TWeekDayHeader*, 7> dayHeaders_{};
  TWeekDayHeader* totalHeader_ = nullptr;
  std::array<QLabel*, 8> sumFooters_{};
  TDateTime activeWeekDate_ = 0;
  TDateTime activeWeekDay_ = 0;
  TDateTime activeWeekSetTimeStamp_ = 0;
  TDateTime inUseTimeStamp_ = 0;
  bool idleStepQueued_ = false;
  // Where a press on the tree began (a drag of an activity starts from there).
  QPoint treePressAt_;
  // Checked on the main thread by UpdateAsync's queued step: gone with the page.
  std::shared_ptr<TQuillonReportTimeFrame*> self_;

  QWidget* leftLayout_ = nullptr;
  QWidget* treeHeaderLayout_ = nullptr;
  TNorvanePathIcon* iFind_ = nullptr;
  TNorvanePathIcon* rDecWidth_ = nullptr;
  TNorvanePathIcon* rIncWidth_ = nullptr;
  QTreeView* tvProjects_ = nullptr;
  QWidget* mainArea_ = nullptr;
  QWidget* rightLayout_ = nullptr;
  QLabel* lInfoHeader_ = nullptr;
  QLabel* lInfoSubHeader_ = nullptr;
  QLabel* lInfoDescription_ = nullptr;
  QuillonReportTimeInfoPlotWidget* rInfoPlot_ = nullptr;
  // The plot's place in the information header; the plot lies over it, and over the whole header
  // while the mouse rests on it (InfoPlotHintActive).
  QWidget* infoPlotSlot_ = nullptr;
  QVariantAnimation* infoPlotAni_ = nullptr;
  bool infoPlotHintActive_ = false;
  QLabel* lInfoNoPlot_ = nullptr;
  TNorvanePathIcon* iEditActivity_ = nullptr;
  TNorvanePathIcon* iJumpToZephra_ = nullptr;
  QWidget* rReportWeek_ = nullptr;
  TNorvanePathIcon* iPreviousWeek_ = nullptr;
  TNorvanePathIcon* iNextWeek_ = nullptr;
  TNorvanePathIcon* iWeekHome_ = nullptr;
  QDateEdit* weekDateEditStart_ = nullptr;
  QDateEdit* weekDateEditEnd_ = nullptr;
  QLabel* lWeekToday_ = nullptr;
  QWidget* weekPrevious_ = nullptr;
  QWidget* weekdaysHeaderLayout_ = nullptr;
  QLabel* lWeek_ = nullptr;
  QLabel* lMonth_ = nullptr;
  QWidget* todayCircle_ = nullptr;
  TNorvanePathIcon* iCommitAll_ = nullptr;
  TNorvanePathIcon* iAddNewLine_ = nullptr;
  TTimeEntryGlyph* gShowFavourites_ = nullptr;
  TNorvanePathIcon* iAddSelectedAct_ = nullptr;
  QScrollArea* weeksScrollBox_ = nullptr;
  QWidget* weekdaysFooterLayout_ = nullptr;
  QSplitter* splitterReport_ = nullptr;
  QWidget* listHeaderLayout_ = nullptr;
  QScrollArea* listScrollBox_ = nullptr;
  QTimer* resizeTimer_ = nullptr;
};

}  // namespace quillon
