#pragma once

// The controller that turns a QTreeView the host page owns into the project tree shown beside the
// planning board, the time-report page and the data pages: one row per node of the project tree,
// per person or per work type (TQuillon_ProjectTreeRow in a TQuillon_ProjectTreeModel it sets on
// the view); RefreshTree keeps the rows in step with the project tree after edits without
// rebuilding them; rows are sorted in the project tree's order; rows are found by name; the
// expanded and checked rows are saved before a rebuild and restored after it; drag-and-drop
// moves are decided, checked for rights and confirmed here (DragDropRequest) and the host saves.
//
// Ownership: the host owns the tree view and the controller; the controller owns the model (a
// child of the tree view, so it lives as long as the view) and never owns the project tree or the
// registry. Node references of rows come from the project tree (GetNewNodeRef); after the host
// rebuilds the project tree it clears the view and populates again.
//
// Failures: no operation reports errors; messages of refused moves go through the message service.
// Threads: main thread only.

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTreeView>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/tree/NorvaneProjectTree.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "views/tree/QuillonProjectTreePlot.h"
#include "views/tree/QuillonProjectTreeRowPainter.h"
#include "views/tree/TQuillon_ProjectTreeColumnType.h"
#include "views/tree/TQuillon_ProjectTreeDelegate.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "views/tree/TQuillon_ProjectTreeViewMode.h"

class QWidget;

namespace quillon {

class INorvaneModelStore;
class TNorvaneScheduler_SchedulerInstance;

// One pending row move of a refresh pass; NewParentTreeItem nullptr takes the row out of the tree.
struct TQuillon_ReStructureInfo {
  TQuillon_ProjectTreeViewItem* TreeItemToMove = nullptr;
  TQuillon_ProjectTreeViewItem* NewParentTreeItem = nullptr;
};

// One saved row of the tree state.
struct TQuillon_ProjectTreeViewItemState {
  TNorvanePTNodeType NodeType = NPTNODE_EMPTY;
  int32_t NodeID = 0;
  bool Expanded = false;
  bool Checked = false;
};
using TQuillon_ProjectTreeState = std::vector<TQuillon_ProjectTreeViewItemState>;

// Members 0-6: the project statuses shown; member 7: hidden activities shown.
using TQuillon_ProjectTreeViewFilterCondition = std::bitset<256>;
inline constexpr size_t kQuillonFilterShowHiddenActivities = 7;

// Whether the tree (name) column grows or shrinks.
enum class TQuillon_ColumnWidthChange : uint8_t { Decrease, Increase };

class TQuillon_ProjectTreeViewCtrl final {
 public:
  // The tree column's width: 250 to 490 pixels in steps of 60.
  static constexpr int32_t kMinFirstColumnX = 250;
  static constexpr int32_t kMaxFirstColumnX = 490;

  TQuillon_ProjectTreeViewCtrl(QTreeView* Host, std::shared_ptr<TNorvaneProjectTree> ProjectTree,
                               std::shared_ptr<INorvaneModelStore> DR);
  ~TQuillon_ProjectTreeViewCtrl();
  TQuillon_ProjectTreeViewCtrl(const TQuillon_ProjectTreeViewCtrl&) = delete;
  TQuillon_ProjectTreeViewCtrl& operator=(const TQuillon_ProjectTreeViewCtrl&) = delete;

  QTreeView* Host() const { return host_.data(); }
  TQuillon_ProjectTreeModel* Model() const { return model_.data(); }
  const std::shared_ptr<TNorvaneProjectTree>& ProjectTree() const { return projectTree_; }
  // Replaces the project tree (after the host rebuilt it); clears the rows.
  void SetProjectTree(std::shared_ptr<TNorvaneProjectTree> ProjectTree);

  // --- Population ---
  // Rows for the children of StartNode below Parent (nullptr: the top level), recursively; node
  // types in Excluding get no row. From the root, ItemsCounter starts again at 0.
  void AddNodesToTreeView(INorvanePTNode* StartNode, TQuillon_ProjectTreeViewItem* Parent,
                          const std::vector<TNorvanePTNodeType>& Excluding = {});
  // One row per person not marked deleted (DevOnly: developers only).
  void AddPeopleToTreeView(TQuillon_ProjectTreeViewItem* Parent, bool DevOnly);
  // The work-type tree, two levels; StartNode a work-type node or nullptr for the top.
  void AddWorkTypesToTreeView(INorvanePTNode* StartNode, TQuillon_ProjectTreeViewItem* Parent);
  // Removes every row.
  void ClearTree();

  // --- Refresh and sorting ---
  // Brings the rows in line with the project tree (moves, removes, new categories, duplicates)
  // and recomputes all texts; the view hears only of the rows that changed.
  void RefreshTree();
  // Texts and headers only; with ExpandAll every row is expanded.
  void RefreshTreeSimple(bool ExpandAll);
  // Sorts below Row (nullptr: the whole view) in the project tree's order.
  void SortTreeView(TQuillon_ProjectTreeViewItem* Row);
  static int32_t CompareTreeViewItems(const TQuillon_ProjectTreeViewItem* Item1, const TQuillon_ProjectTreeViewItem* Item2);
  // Reads the planned future work of the current scenario level from the registry.
  void ReadFutureFromDB();
  void InvalidateFutureArray() { FutureArrayUpdated = false; }

  // --- Finding and tree state ---
  // Selects the next row whose name starts with (Containing: contains) SearchString, case-
  // insensitively; no wrap at either end. True when a row matched.
  bool FindAndSelect(const QString& SearchString, bool Containing, bool Backwards, bool Next);
  void FindAndSelectNode(const INorvanePTNode* Node);
  TQuillon_ProjectTreeViewItem* LookForItem(const TQuillon_ProjectTreeViewItem* TVItem, TNorvanePTNodeType NodeType,
                                            int32_t NodeId) const;
  TQuillon_ProjectTreeViewItem* SelectedRow() const;
  void SelectRow(TQuillon_ProjectTreeViewItem* Row);
  void MakeTreeStateList(TQuillon_ProjectTreeState* TreeState) const;
  void AddTreeStateItems(TQuillon_ProjectTreeState& TreeState, const TQuillon_ProjectTreeViewItem* Item) const;
  void ApplyTreeStateList(const TQuillon_ProjectTreeState* TreeState);
  // Every row in display order (depth first), whatever the populations counted.
  const std::vector<TQuillon_ProjectTreeViewItem*>& ReferenceArray();

  // --- Drag and drop ---
  // Decides, checks the user's rights, confirms and applies the move of Source onto Dest to the
  // row items (a project's category, a sub-item's parent group). True when a move was applied; the
  // host then saves and re-parents the node in the project tree.
  bool DragDropRequest(TQuillon_ProjectTreeViewItem* SourceItem, TQuillon_ProjectTreeViewItem* DestItem);

  // --- Columns, headers and splitter ---
  // Puts the seven header labels on Parent (the host's header strip): labels 1-6 over the value
  // columns, 7 over the plot.
  void AddHeadersTo(QWidget* Parent);
  // Puts the host's plot-options button at the left end of the plot header (header 7), at (3, 0),
  // where it moves with the plot. Nothing before AddHeadersTo.
  void AddPlotOptionsButton(QWidget* Icon);
  QLabel* Header(int Position) const;
  // Columns 1..6 only; a non-empty HeaderText is the column's caption (for QZK_PTCT_CUSTOM).
  void SetColumnType(int Column, TQuillon_ProjectTreeColumnType NewType, const QString& HeaderText = {});
  // Applies preset 1..6 (the view-mode menu): the splitter counts 6 columns, or 7 (free) when the
  // preset starts with an empty column.
  void ApplyPreset(int Preset);
  // The x the splitter snaps to for a drag to FromX; updates VisibleColumnsCount, SplitterPosition.
  float GetSplitterSnapX(float FromX);
  void UpdateSplitterSnapAfterChange();
  // Grows or shrinks the tree column by 60 within 250..490; answers the new width.
  int32_t ChangeTreeColumnWidth(TQuillon_ColumnWidthChange Change, bool& DecEnabled, bool& IncEnabled);
  std::array<int32_t, 6> ColumnWidths() const;
  // Opens the column menu for header Position as a click on it does (nothing for custom columns
  // and positions outside 1..6); answers the menu, or nullptr.
  QMenu* PrepareColumnMenu(int Position);
  QMenu* ColumnMenu() const { return headerPopupMenu_; }
  QMenu* ColumnsPreSelectPopupMenu() const { return columnsPreSelectPopupMenu_; }
  // Zooms the bar plot when X (the mouse's x over the tree) lies over the plot, and repaints the
  // rows and the plot header; false (nothing changed, the host leaves the wheel event alone)
  // otherwise.
  bool MouseWheelZoom(int WheelDelta, float X);
  // The context rows compute their texts with.
  TQuillon_ProjectTreeRowContext RowContext() const;
  // The row and the value column under (X, Y), a point in the host's viewport (the columns scroll
  // with the rows). PTVItem: the row there, or nullptr; ActiveColumnType: the column's type, or
  // QZK_PTCT_END when X lies on none of the six. True when both were found and the row shows a
  // text in that column.
  bool GetPositionColumnInfo(float X, float Y, TQuillon_ProjectTreeViewItem*& PTVItem,
                             TQuillon_ProjectTreeColumnType& ActiveColumnType) const;
  // X of the viewport in the rows' own coordinates (the columns start at Quillon_ProjectTreeFirstColumnX there).
  float ContentX(float X) const;

  // --- State set by hosts ---
  TQuillon_ProjectTreeViewMode ViewMode = QZK_PTVM_DEFAULT;
  TQuillon_ProjectTreeViewFilterCondition FilterCondition{0b111111};
  TQuillon_ProjectTreeColumns ColumnType = ProjectTreeColumnPreset(1).Columns;
  int32_t Quillon_ProjectTreeFirstColumnX = kMinFirstColumnX;
  int32_t VisibleColumnsCount = 6;
  float SplitterPosition = 0;
  TQuillon_ProjectTreePlotState Plot;
  TQuillon_ProjectTreeSymbolShapes Shapes;
  TNorvaneTimeDataReferenceArray FutureArray;
  bool FutureArrayUpdated = false;
  // The page's scheduler (not owned, may be null): once it has run and no run is going on, each
  // refresh takes the planned work from its results rather than from the store, where the
  // background save may not have arrived yet.
  const TNorvaneScheduler_SchedulerInstance* SchedulerInstance = nullptr;
  // Called with the x the host's splitter is to move to.
  std::function<void(float)> SplitterMoveCallback;
  TQuillon_GetCustomValueCallback GetCustomValueCallback;
  // Called when a found row was selected, as if the user had clicked it.
  std::function<void(TQuillon_ProjectTreeViewItem*)> OnClick;
  int32_t ItemsCounter = 0;

 private:
  void BuildChildRows(const INorvanePTNode& Node, TQuillon_ProjectTreeViewItem& Parent,
                      const std::vector<TNorvanePTNodeType>& Excluding);
  bool ShowsNode(const INorvanePTNode& Node) const;
  void CreateMenus();
  void UpdateAllTexts();
  // Repaints the rows below Rows whose look changed since the last refresh and marks their parents.
  void NoteChangedLooks(const std::vector<std::unique_ptr<TQuillon_ProjectTreeViewItem>>& Rows);
  void LayOutHeaders(int PlotOffset);
  void ApplyReStructure(std::vector<std::unique_ptr<TQuillon_ProjectTreeViewItem>>& Removed);
  void ReStructureDependents(TQuillon_ProjectTreeViewItem* Row, TQuillon_ProjectTreeViewItem* ProjectRow);
  void ReStructureProjects();
  void Dedupe(const TQuillon_ProjectTreeViewItem* Parent);

  QPointer<QTreeView> host_;
  QPointer<TQuillon_ProjectTreeModel> model_;
  QPointer<TQuillon_ProjectTreeDelegate> delegate_;
  QPointer<QMenu> headerPopupMenu_;
  QPointer<QMenu> columnsPreSelectPopupMenu_;
  QPointer<QObject> headerClickFilter_;
  std::array<QPointer<QLabel>, 7> headers_;
  std::shared_ptr<TNorvaneProjectTree> projectTree_;
  std::shared_ptr<INorvaneModelStore> dr_;
  std::vector<TQuillon_ReStructureInfo> treeViewItemsToReStructure_;
  std::vector<TQuillon_ProjectTreeViewItem*> referenceArray_;
  // Counts the times the rows may have changed (the depth-first list went stale): a walk that
  // calls out (checks, expansion) sees from it that its rows may be gone.
  uint64_t rowsGeneration_ = 0;
  // The parents whose children a refresh moved or changed: only those are sorted again. (What
  // each row showed after the last text recompute is kept on the row, ShownLook.)
  std::vector<TQuillon_ProjectTreeViewItem*> dirtyParents_;
  // Set by the populations and by clearing: the next refresh sorts the whole view.
  bool fullSortNeeded_ = true;
  // FutureArray's first date per activity, made once per text recompute.
  std::unordered_map<int32_t, TDateTime> firstFutureDates_;
};

}  // namespace quillon
