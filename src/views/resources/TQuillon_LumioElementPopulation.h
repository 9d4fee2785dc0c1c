#pragma once

// The rows of the resource timeline: builds them per priority point, person or project, keeps the
// planned work they show, lays them out, answers which row lies at a height and which node is
// selected, searches, collapses and expands rows and paints the timeline through them.
//
// What it reads: the registry (people, projects, plan items) and the project tree, both handed in
// and outliving the population; the planned work (handed in with UpdateFutureArray, or read from the
// registry's future-data store). It writes nothing to the registry or the tree: the priority order
// of the grouping is read from the milestones, and visits are kept in the build's own set.
//
// Threads: the main thread, except the body of an asynchronous build. That body runs on a plain
// thread of its own over a snapshot of the inputs (settings, planned work, store and tree held by
// shared_ptr), makes complete rows (records, no widgets) and posts them to the main thread through
// the main-thread dispatcher. The posted call holds the population by QPointer and carries the
// build's number: a population that is gone or has started another build (or cleared its rows)
// since then drops the result. The page must not change the tree or the registry while a build runs
// (it holds the loading state); IsLoading tells it.
//
// Events: RedrawRequest when the timeline must be painted again, ScrollRequest when a row should be
// scrolled to a height, RowsReplaced after a build placed its rows.

#include <QObject>
#include <QPointF>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementType.h"
#include "views/resources/TQuillon_LumioElementViewSettings.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TimeLineSymbol.h"

class QPainter;
class QRectF;

namespace quillon {

class INorvaneModelStore;
class INorvanePTNode;
class ITimeLineCanvas;
class TimeLinePaintCache;
class TDevSchedInstance;
class TNorvaneScheduler_SchedulerInstance;

// A row's name in lower case, for the search.
struct TQuillon_LumoNameReference {
  std::string NameString;
  TQuillon_LumioElement* Element = nullptr;
};

using TQuillon_LumioElementList = std::vector<std::unique_ptr<TQuillon_LumioElement>>;

class TQuillon_LumioElementPopulation final : public QObject {
  Q_OBJECT

 public:
  // DR and NPTreeRoot outlive the population. StartDate and SimDayCount: the plan horizon of the
  // per-day arrays (the scheduler's capacity timeline).
  TQuillon_LumioElementPopulation(std::shared_ptr<INorvaneModelStore> DR, std::shared_ptr<INorvanePTNode> NPTreeRoot,
                                  TDateTime StartDate, int32_t SimDayCount, QObject* parent = nullptr);
  // The same over a scheduler instance: the plan horizon is its capacity timeline (start date and
  // length), and its results show on the rows (see SetScheduler).
  TQuillon_LumioElementPopulation(std::shared_ptr<INorvaneModelStore> DR, std::shared_ptr<INorvanePTNode> NPTreeRoot,
                                  const TNorvaneScheduler_SchedulerInstance* Scheduler, QObject* parent = nullptr);
  ~TQuillon_LumioElementPopulation() override;

  TQuillon_LumioElementViewSettings& ViewSettings() { return *viewSettings_; }
  TQuillon_LumioPopulationType PopulationType() const { return populationType_; }
  bool IsRandomSim() const { return isRandomSim_; }
  void SetIsRandomSim(bool Value);

  // --- Building (main thread) ---
  // The synchronous builder of Type with the planned work cleared (read again from the store).
  void MakePopulation(TQuillon_LumioPopulationType Type);
  void MakePrioPointPopulation(bool ClearFuture) { Build(POPTYPE_PRIO, ClearFuture); }
  void MakeDeveloperPopulation(bool ClearFuture) { Build(POPTYPE_DEVELOPER, ClearFuture); }
  void MakeProjectPopulation(bool ClearFuture) { Build(POPTYPE_PROJECT, ClearFuture); }
  // The same on a background thread, over the expected schedule held (read from the store when none
  // is held or a random one was shown): returns at once with no rows; OnPlaced runs on the main thread
  // once the rows are in place, unless another build, a clear or the population's end came first.
  void MakePopulationAsync(TQuillon_LumioPopulationType Type, std::function<void()> OnPlaced = {});
  void MakePrioPointPopulationAsync(std::function<void()> OnPlaced = {}) {
    MakePopulationAsync(POPTYPE_PRIO, std::move(OnPlaced));
  }
  void MakeDeveloperPopulationAsync(std::function<void()> OnPlaced = {}) {
    MakePopulationAsync(POPTYPE_DEVELOPER, std::move(OnPlaced));
  }
  void MakeProjectPopulationAsync(std::function<void()> OnPlaced = {}) {
    MakePopulationAsync(POPTYPE_PROJECT, std::move(OnPlaced));
  }
  // True from the start of an asynchronous build until its rows are placed (or dropped); the
  // program's loading signal (NorvaneGlobalState_LOADING) follows it.
  bool IsLoading() const { return loading_; }
  // Whether a build body still runs on its thread, also one whose result will be dropped (a
  // dropped build still reads the tree until its body ends).
  bool IsBuildRunning() const { return runningBuilds_->load() > 0; }
  // Blocks until no build body runs: for the main thread before it changes the tree (sorting,
  // rebuilding, marking) while an earlier build may still read it.
  void WaitForRunningBuilds() const;
  // Frees every row; ClearFuture also empties the planned work. Drops a running build's result.
  void ClearPopulation(bool ClearFuture);

  // --- Planned work ---
  // The store's planned work of the current scenario level.
  void ReadFutureData();
  // A copy of Array, then the rows' figures, lines and texts refreshed.
  void UpdateFutureArray(const TNorvaneTimeDataReferenceArray& Array);
  const TNorvaneTimeDataReferenceArray& FutureArray() const { return futureArray_; }

  // --- Rows ---
  const TQuillon_LumioElementList& LumioElements() const { return lumioElements_; }
  // Refreshes every row's texts and visibility and lays them out again.
  // Refreshes every row's texts, colours and visibility (and the activities' priority-point flags);
  // the row 16 pixels below the view's top stays where it was in the view (a queued scroll follows
  // it when rows above it hid or showed).
  void UpdateDisplay();
  // The content y at the top of the row list's view, kept by the page with every scroll.
  void SetViewportTop(double Y) { viewportTop_ = Y; }
  // Stacks the rows top to bottom (depth first) from 0; the content's height.
  float LayoutRows();
  float ContentHeight() const { return contentHeight_; }
  TQuillon_LumioElement* FindElementAt(double& Distance, double Y) const;
  TQuillon_LumioElement* FindElementForNode(const INorvanePTNode* Node) const;
  TQuillon_LumioElement* FindElementForItem(const INorvaneDataItem* Item) const;
  int32_t CountElements() const;
  std::shared_ptr<INorvanePTNode> GetSelectedNode() const;
  const std::vector<TQuillon_LumoNameReference>& NameReference() const { return nameReference_; }
  void MakeNameReference();

  // Refreshes every row's figures and texts from the planned work already held, and the milestones'
  // completion probabilities from the scheduler (call after every run and after switching the
  // probability curves on).
  void UpdateShorthandCalculation() { RefreshRowsAfterNewFuture(); }

  // The scheduler whose run the rows show: the milestones' daily completion probabilities, the done
  // probabilities of the hover texts and the persons' busy shares in availability mode. Null for
  // none. It must outlive the population or be replaced first. Its results are read on the main
  // thread only, and not while a run is active (the rows then show what needs no run).
  void SetScheduler(const TNorvaneScheduler_SchedulerInstance* Scheduler);
  const TNorvaneScheduler_SchedulerInstance* Scheduler() const { return scheduler_; }

  // The hover text of Row at Date (a day of the axis): adds its lines to Lines and answers whether a
  // text should be shown. Hours of the day come from the planned work; completion and busy
  // probabilities from the scheduler once it has been run (and is not running).
  bool GetBubbleText(const TQuillon_LumioElement* Row, std::vector<std::string>* Lines, TDateTime Date,
                     float PixelsPerDay) const;

  // --- Interaction ---
  // Every row collapsed (or expanded) at every level; selections and lines cleared.
  void CollapseAll(bool Collapse);
  // The expand symbol: toggles the row's collapse.
  void SymbolClick(TQuillon_LumioElement* Row);
  // A click on a row: without Shift or Control every row is deselected first; the row's selection
  // toggles; a newly selected row gets its dependency lines, a deselected one loses them.
  void RowClick(TQuillon_LumioElement* Row, bool Shift, bool Control);
  // Searches the row names (lower case) from the current hit; false when nothing matches, also when
  // there are no rows at all.
  bool FindAndSelect(const std::string& Text, bool MatchAnywhere, bool Backwards, bool Next);
  bool FindAndSelectNode(const INorvanePTNode* Node);
  // Opens the ancestors of the item's row, selects it when Select, and (queued) scrolls it to Y
  // pixels below the top. Nothing when no row shows the item.
  void TryToShowItemAt(const INorvaneDataItem* Item, bool Select, double Y);

  // --- Painting (main thread, in the host's paint handler) ---
  // The bands of every shown row and then the dependency lines of the selected ones, straight onto
  // the canvas. Scroll: (pan offset, vertical scroll of the rows).
  void DrawOnCanvas(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate, float PixelsPerDay,
                    TimeLineRules Rules) const;
  // The same through a frame cache: a row's band is painted again only when its data or look changed.
  // The frame (BeginFrame .. EndFrame) is the caller's; the lines are painted by DrawDependencyLines
  // after EndFrame.
  void DrawBands(TimeLinePaintCache& Cache, QPointF Scroll, TDateTime StartDate, float PixelsPerDay,
                 TimeLineRules Rules) const;
  void DrawDependencyLines(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate, float PixelsPerDay) const;
  // The busy counts person rows show while ViewSettings().ShowAvailability is on: a capacity
  // timeline after a run (FirstSimDate its first day), or null for the scheduler's own (see
  // SetScheduler). It must outlive the population or be replaced first.
  void SetBusySchedule(const TDevSchedInstance* Schedule, TDateTime FirstSimDate);
  // Counts changes of everything all bands show (planned work, settings, layout, rows).
  uint64_t DataGeneration() const { return dataGeneration_; }
  // Call after changing ViewSettings.
  void ViewSettingsChanged() { ++dataGeneration_; }

 signals:
  void RedrawRequest();
  // The host should scroll so that content height ContentY is at the top of its viewport.
  void ScrollRequest(double ContentY);
  void RowsReplaced();

 private:
  void Build(TQuillon_LumioPopulationType Type, bool ClearFuture);
  void PlaceRows(TQuillon_LumioElementList Rows);
  void RefreshRowsAfterNewFuture();
  void BuildDependencyInfo(TQuillon_LumioElement& Row);
  void ClearSelectionAndDependencies();
  void ExpandAncestors(TQuillon_LumioElement& Row);
  void ScrollElementTo(const TQuillon_LumioElement* Row, double Y);
  // Only top-level rows show busy counts, and only in availability mode.
  const TDevSchedInstance* BusyScheduleFor(const TQuillon_LumioElement& Row) const;
  // The busy counts to show and their first day: the handed-in capacity timeline, else the
  // scheduler's after a run that is not running any more; null when there are none.
  const TDevSchedInstance* BusyCounts(TDateTime& FirstSimDate) const;
  // The scheduler's results are there to read: it has run and no run is active.
  bool SchedulerResultsReadable() const;
  // The daily completion probabilities of the milestone rows that show their curve. Main thread.
  void PrepareMilestoneProbabilities();

  std::shared_ptr<INorvaneModelStore> dr_;
  std::shared_ptr<INorvanePTNode> npTreeRoot_;
  std::shared_ptr<TQuillon_LumioElementViewSettings> viewSettings_;
  double viewportTop_ = 0;
  TimeLineSymbol discRiskFailSymbol_;
  TimeLineSymbol discRiskResolveSymbol_;
  TimeLineSymbol startpointSymbol_;
  TimeLineSymbol deadlineSymbol_;
  const TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
  TQuillon_LumioElementList lumioElements_;
  std::vector<TQuillon_LumoNameReference> nameReference_;
  int32_t cashedReferencePosition_ = -1;
  TNorvaneTimeDataReferenceArray futureArray_;
  TQuillon_LumioPopulationType populationType_ = POPTYPE_PRIO;
  bool isRandomSim_ = false;
  bool loading_ = false;
  float contentHeight_ = 0;
  // Build bodies still running; shared with them, so it outlives the population while they run.
  std::shared_ptr<std::atomic<int>> runningBuilds_ = std::make_shared<std::atomic<int>>(0);
  uint64_t buildGeneration_ = 0;  // the number of the build whose result may still be placed
  uint64_t dataGeneration_ = 1;
  uint64_t nextSerial_ = 1;
  const TDevSchedInstance* busySchedule_ = nullptr;
  TDateTime busyFirstSimDate_ = 0;
  // The curves of the scheduler's last run by milestone id, from its first day: a single random
  // schedule rebuilds the scheduler's tree and drops the run's per-pass days, while the run is
  // still the last one; its curves stand in for them then. Another run (RunCurvesJob) drops them.
  std::map<int32_t, std::vector<float>> runCurves_;
  int32_t runCurvesJob_ = -1;
  TDateTime runCurvesFirstDay_ = 0;
};

}  // namespace quillon
