#pragma once

// The planning-board page, tab 3 of the main window: the project tree of the whole portfolio at the
// left (TQuillon_ProjectTreeViewCtrl over a QTreeView, with its top buttons and its header tools:
// search, status filter, striped rows, column presets, plot options, column width) and the board
// canvas of one project at the right (TZephraMainFrame), with the project's name, the Monte-Carlo
// progress and the right-hand top buttons above it. A click on a tree row selects its symbol, a
// double click shows a project or edits an item, and a selection on the board selects the row.
//
// Reads and writes: through the registry and the project tree only (the dialogs save what they
// edit; the board saves moved symbols; a scheduler run stores the planned work and the calculated
// values through the page controller). A failed save is logged by the registry and keeps its rows
// marked for the next save.
//
// Rights: the top buttons follow TZephraPageController::EnabledButtons; a click or shortcut on a
// dimmed button does nothing, and the operation checks the same rule again. Jumps by id show only
// projects the logged-in person may see.
//
// Reached by: the main window (Populate once, SetSchedulerInstance, HandleShortCut "Ctrl+R" /
// "Ctrl+S", KeyDownHandler, HandleResizedWindow, RefreshAllAsync on re-selection,
// ShowProjectAndThing from the "JumpToZephra..." events). Opens the project, group, activity,
// milestone, external-activity and discrete-risk dialogs; fires "OpenCoOpWindow".
//
// Threads: main thread, except the background part of RefreshAllAsync, which only brings the
// project tree model up to date (the page is disabled meanwhile) and collects the nodes it adds;
// their symbols are made in the queued completion, which carries the page as its context. The
// scheduler's progress and the reload's completion arrive queued on the main thread, guarded the
// same way. A reload first aborts a running scheduler run and waits for it.
// Ownership: the main window owns the page; the page owns the canvas, the tree view and its
// controller, the page controller, the search tool, the hint bubble and the splitter logic.

#include <QPointF>
#include <QPointer>
#include <QSize>

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/page/TZephraPageServices.h"
#include "views/board/page/TZephraTopButtons.h"
#include "widgets/TQuillonPageFrame.h"

class QLabel;
class QMimeData;
class QListWidget;
class QPushButton;
class QTreeView;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace quillon {

class INorvaneDataStore;
class TNorvaneDataModule;
class TNorvanePathIcon;
class TNorvaneProjectTree;
class TNorvaneScheduler_SchedulerInstance;
class TQZK_ProgressIndicator;
class TQuillon_ProjectTreeViewCtrl;
class TQuillon_ProjectTreeViewItem;
class TQuillon_SearchTool;
class TRateLimitedSplitterLogic;
class TTreeViewHintBubble;
class TZephraMainFrame;
class TZephraPageController;
class TZephraWorkArea;

class TZephraFrame final : public TQuillonPageFrame {
  Q_OBJECT

 public:
  // What a drag of a tree row carries (owned by the caller until handed to a drag).
  static QMimeData* TreeRowMimeData(const INorvanePTNode& Node);
  explicit TZephraFrame(QWidget* Parent = nullptr);
  // Waits for the background part of a running asynchronous refresh (its completion is dropped).
  ~TZephraFrame() override;

  // Builds the page over the shared model; Services default to ZephraDefaultServices(DR) where a
  // required hook is empty. Called once.
  void Populate(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvaneDataStore> DR,
                std::shared_ptr<TNorvaneProjectTree> APTree, TZephraPageServices Services = {});
  // The shared scheduler instance (not owned; may be null).
  void SetSchedulerInstance(TNorvaneScheduler_SchedulerInstance* SchedulerInstance);
  TNorvaneScheduler_SchedulerInstance* SchedulerInstance() const;

  // --- Called by the main window ---
  void HandleShortCut(const QString& Text) override;
  bool KeyDownHandler(QKeyEvent* Event) override;
  // After the window was resized: a board area narrower than 230 snaps the tree column to its
  // narrowest position.
  void HandleResizedWindow(int WindowWidth, int WindowHeight);
  // Shows the node of that kind and id (project to discrete risk) in the tree and on the board,
  // when its project is visible to the logged-in person; other kinds select the first row.
  void ShowProjectAndThing(TNorvanePTNodeType Kind, int32_t Id);
  // Fits the shown project into the board as opening it does (zoom and pan), keeping the selection;
  // nothing without a shown project.
  void FitPlan();
  // The kind and id last asked for with ShowProjectAndThing (NPTNODE_EMPTY and 0 before).
  TNorvanePTNodeType ShownKind() const { return shownKind_; }
  int32_t ShownId() const { return shownId_; }
  // The refresh when the page is shown again: the board at once, the tree model in the background.
  void RefreshAllAsync(bool ReadFuture, bool Reselect);
  // Blocks until the background part of an asynchronous refresh has ended (its completion still
  // comes queued).
  void WaitForAsyncRefresh();

  // --- Page operations ---
  void RefreshAll(bool ReadFuture, bool Reselect);
  void RefreshTree();
  // The tree rows brought in line with the project tree (what RefreshTree does for the tree alone).
  void RefreshTreeRows();
  void MarkTreeRowsCurrent();
  void UpdateTreeAndSelectThing(TNorvanePTNodeType NodeType, int32_t Id);
  void UpdateTreeAndSelectNode(const std::shared_ptr<INorvanePTNode>& Node);
  // Board to tree: selects the row of Node without the click handling.
  void SelectNode(const std::shared_ptr<INorvanePTNode>& Node);
  void OnStateChangeHandler();
  void OnSchedulerUpdate(float Value);
  void TopButtonClick(TZephraTopButtons Button);
  void CoOpViewClick();
  void TreeClick();
  void TreeDblClick();
  void FindClick();
  void FilterClick();
  void FilterApplyClick();
  void PlotOptionsClick();
  void PlotOptionsApplyClick();
  void ChangeTreeColumnWidth(bool Wider);
  void UnFocus();
  // A tree row dropped on another (edit mode only): the move is asked, checked and applied after
  // the drop has returned, through the tree controller; then saved and shown.
  void TreeDragChange(TQuillon_ProjectTreeViewItem* Source, TQuillon_ProjectTreeViewItem* Target);
  // The row of Node in the tree, nullptr when it has none.
  TQuillon_ProjectTreeViewItem* RowOfNode(const std::shared_ptr<INorvanePTNode>& Node) const;

  // --- What the main window and tests read ---
  TZephraPageController* Controller() const { return controller_.get(); }
  TZephraMainFrame* Canvas() const { return canvas_; }
  QTreeView* TreeView() const { return tvProjects_; }
  TQuillon_ProjectTreeViewCtrl* TreeCtrl() const { return treeCtrl_.get(); }
  TNorvanePathIcon* TopButton(TZephraTopButtons Button) const { return topButtons_[Button]; }
  TNorvanePathIcon* CoOpViewButton() const { return svgCoOpView_; }
  QString HeaderText() const;
  QString SubHeaderText() const;
  // How often the page has brought its tree rows in line with the project tree.
  int TreeRefreshCount() const { return treeRefreshCount_; }
  QWidget* LeftColumn() const { return leftLayout_; }
  QWidget* FilterPopup() const { return rFilterSelection_; }
  QListWidget* FilterList() const { return lbFilterSelection_; }
  QWidget* PlotOptionsPopup() const { return rPlotOptions_; }
  TQuillon_SearchTool* SearchTool() const { return searchTool_; }
  TQZK_ProgressIndicator* ProgressIndicator() const { return progressIndicator_; }
  QVariantAnimation* SplitterAnimation() const { return splitterAnimation_; }
  QVariantAnimation* HeightAnimation() const { return heightAnimation_; }
  bool IsReloading() const;
  bool IsRefreshing() const { return asyncRefreshRunning_; }
  // The shown project, nullptr when none.
  std::shared_ptr<INorvanePTProjectNode> ActiveProject() const;
  std::shared_ptr<INorvanePTNode> SelectedTreeNode() const;
  static constexpr int kSplitterMinSize = 230;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void BuildWidgets();
  void PopulateTopButtons();
  void StartSplitterAnimation(int TargetWidth);
  void HeightAnimationFinish();
  void ShowHeaderFor(const std::shared_ptr<INorvanePTProjectNode>& Project, const QString& Fallback);
  void ClickRow(TQuillon_ProjectTreeViewItem* Row);
  void DblClickRow(TQuillon_ProjectTreeViewItem* Row);
  void RebuildTreeRows();
  void ApplyStyleToScene();
  void RunNewProject();
  void RunCloneProject();
  void RunNewGroup();
  void RunEditProject();
  void RunReload();
  void RunScenario();
  void AfterProjectMade(int32_t NewId);
  void AddStatusToFilter(int32_t PrjId);
  bool MayAct(TZephraTopButtons Button) const;
  void SetLoading(bool Loading);
  void RefitIfResized();
  void SetHeaderText(const QString& Text);
  // The header names the shown project from its current row, or says none is selected.
  void ShowShownProjectHeader();
  void UpdateHeaderElide();
  void TreeDropNodes(const std::shared_ptr<INorvanePTNode>& Source, const std::shared_ptr<INorvanePTNode>& Target);
  bool TreeDragEvent(QEvent* Event);
  // A tree row dragged over or dropped on the board's view: an activity, milestone, external
  // activity or discrete risk is taken as a copy while the board may be edited, and its drop opens
  // the create dialog of its kind at the drop point. True when the event was the board's.
  bool BoardDropEvent(QEvent* Event);
  // The tree row a drag carries, or nullptr.
  std::shared_ptr<INorvanePTNode> TreeRowOf(const QMimeData* Mime) const;
  void ShowProjectOnBoard(const std::shared_ptr<INorvanePTProjectNode>& Project, bool& Changed);

  std::shared_ptr<TNorvaneDataModule> adm_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> apTree_;
  std::unique_ptr<TZephraPageController> controller_;
  std::unique_ptr<TQuillon_ProjectTreeViewCtrl> treeCtrl_;

  TZephraMainFrame* canvas_ = nullptr;
  QWidget* leftLayout_ = nullptr;
  QWidget* treeHeaderLayout_ = nullptr;
  QTreeView* tvProjects_ = nullptr;
  QWidget* splitterLayout_ = nullptr;
  QWidget* mainLayout_ = nullptr;
  TZephraWorkArea* workAreaLayout_ = nullptr;
  QLabel* textProjectNameHeader_ = nullptr;
  QLabel* textProjectSubHeader_ = nullptr;
  QWidget* progressLayout_ = nullptr;
  std::array<TNorvanePathIcon*, kZephraTopButtonCount> topButtons_{};
  TNorvanePathIcon* svgCoOpView_ = nullptr;
  TNorvanePathIcon* iFind_ = nullptr;
  TNorvanePathIcon* iFilter_ = nullptr;
  TNorvanePathIcon* iStriped_ = nullptr;
  TNorvanePathIcon* iPlotOptions_ = nullptr;
  TNorvanePathIcon* iColumnsPreselect_ = nullptr;
  TNorvanePathIcon* rDecWidth_ = nullptr;
  TNorvanePathIcon* rIncWidth_ = nullptr;
  QWidget* rFilterSelection_ = nullptr;
  QListWidget* lbFilterSelection_ = nullptr;
  QWidget* rPlotOptions_ = nullptr;
  QListWidget* lbPlotOptions_ = nullptr;
  QVariantAnimation* heightAnimation_ = nullptr;
  QVariantAnimation* splitterAnimation_ = nullptr;
  QVariantAnimation* reloadRotateAnimation_ = nullptr;
  QVariantAnimation* textOpacityAnimation_ = nullptr;
  QVariantAnimation* progressHideAnimation_ = nullptr;
  QVariantAnimation* opacityFlashAnimation_ = nullptr;
  QGraphicsOpacityEffect* subHeaderOpacity_ = nullptr;
  QGraphicsOpacityEffect* progressOpacity_ = nullptr;
  QGraphicsOpacityEffect* workAreaOpacity_ = nullptr;
  TQZK_ProgressIndicator* progressIndicator_ = nullptr;
  TQuillon_SearchTool* searchTool_ = nullptr;
  TTreeViewHintBubble* hintBubble_ = nullptr;
  TRateLimitedSplitterLogic* splitterLogic_ = nullptr;

  // The header's whole text (the label may show it shortened).
  QString headerText_;
  QPointF lastMousePos_;
  // Where a drag of a tree row may begin (edit mode, left button pressed on a row).
  QPoint dragStartPos_;
  std::shared_ptr<INorvanePTNode> dragNode_;
  bool mouseIsOverTreeView_ = false;
  int heightStopValue_ = 20;
  TNorvanePTNodeType shownKind_ = NPTNODE_EMPTY;
  int32_t shownId_ = 0;
  bool asyncRefreshRunning_ = false;
  // A project was put on the board while the page was hidden (its fit zoom saw no real size): it is
  // fitted again once the page is shown.
  bool refitOnShow_ = false;
  QSize shownAtSize_;
  // The tree rows were just brought in line with the project tree and nothing has changed it since
  // (set by the population and by a refresh right before its reselection): the next selection need
  // not do it again. Reset by that selection and when the event loop runs.
  bool treeRowsCurrent_ = false;
  int treeRefreshCount_ = 0;
  // The display style last given to the scene ("B:" or "D:" and the style name).
  std::string appliedStyle_;
  // The background part of the running asynchronous refresh (invalid when none).
  std::shared_future<void> asyncRefresh_;
};

}  // namespace quillon
