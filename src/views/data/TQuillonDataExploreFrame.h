#pragma once

// The Explore sub-page of the data page: reported and scheduled work cut into a table of hours or
// cost. At the left the user picks what the rows and the columns are (project tree items, persons
// or work types, each checked in its own tree) with extra rows and columns ("SUM", totals, counts,
// status rows), the period, and the global filter (a third tree plus twelve require/exclude
// properties). At the right the grid shows the data matrix (TNorvaneDataMatrix); buttons turn the
// matrix, the selected row or the selected column into charts in windows of their own, the copy
// glyph copies the grid as text, and a double click on a cell opens the entries behind it.
//
// Reads: the registry's reported and planned work (once per reload, through the matrix), people,
// work types and the project tree. Writes nothing. Entries of projects the user may not see are
// left out of every cell, total and drill-down (the visibility rule of the project tree).
//
// Recalculation: RunCalculations is the one path. Tables below 5,000,000 entry-cells are computed on
// the main thread; larger ones in the background. A request while a background run is active
// aborts it and restarts with the latest request (the restart ORs the flags of the requests it
// replaces and applies the dates it reads then), so conditions never change under a running run.
//
// Threads: main thread only; the background run's completion arrives as a queued call the matrix
// drops once the page is gone. Owned by the data page host.

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "widgets/TQuillonPageTypes.h"
#include "views/data/matrix/TNorvaneDataMatrix.h"

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QDateEdit;
class QLabel;
class QScrollArea;
class QSplitter;
class QTableView;
class QTimer;
class QTreeView;
class QVariantAnimation;
class QPropertyAnimation;
class QPushButton;

namespace quillon {

class TQuillon_IconToolBar;
class TQuillon_ProjectTreeViewCtrl;
class TQuillonDataChartFrame;
class TQuillonExploreGridModel;
class TQuillonExploreHint;
class TQuillonExploreReportedWorkGridFrame;

enum class TQuillonDataExplore_ConditionType : uint8_t {
  DECT_PROJECTTREE = 0,
  DECT_DEVELOPER = 1,
  DECT_WORKTYPE = 2,
  DECT_NONE = 3,
};
using enum TQuillonDataExplore_ConditionType;

enum class TQuillonDataExplore_TreeToolBarOperation : uint8_t {
  DETTBO_TOGGLESIBLINGS = 0,
  DETTBO_CHKSIBLINGS,
  DETTBO_CLRSIBLINGS,
  DETTBO_CHKCHILDREN,
  DETTBO_CLRCHILDREN,
  DETTBO_CLRALL,
  DETTBO_NOTHING,
};
using enum TQuillonDataExplore_TreeToolBarOperation;

// Which selection a call means.
enum class TExploreSide : uint8_t { Rows, Columns, Global };
// The chart buttons.
enum class TExploreChart : uint8_t { MatrixBar, MatrixHorizBar, RowPie, RowBar, RowWeek, RowMonth,
                                     ColumnPie, ColumnBar, ColumnWeek, ColumnMonth };

class TQuillonDataExploreFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataExploreFrame(QWidget* Parent = nullptr);
  ~TQuillonDataExploreFrame() override;

  // Every showing: the first call builds the trees and loads the matrix; later calls with
  // ReloadRequiredFlag set rebuild the trees and reload. The flag is cleared only once the entries
  // were read again: while a background run is active the reload waits for the run to end.
  void Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR, const TPageProjectTree& APTree);
  void RunCalculations(bool UpdateGlobal, bool UpdateConditions);
  bool ReloadRequiredFlag = false;

  // --- What the controls do (tests and the host call these as the controls do) ---
  void SetConditionType(TExploreSide Side, TQuillonDataExplore_ConditionType Type);
  TQuillonDataExplore_ConditionType ConditionType(TExploreSide Side) const;
  void SetDates(TDateTime After, TDateTime Before);
  TDateTime AfterDate() const;
  TDateTime BeforeDate() const;
  void SetExtraRow(TExploreSide Side, TNorvaneDataMatrix_ExtraRowType Type, bool Checked);
  // "Show more" / "Show less" of an extra-rows panel: animates it to 250 or 80 pixels (less when the
  // side has no room). The tools of the panel's tool bar call it.
  void ShowMoreExtraRows(TExploreSide Side, bool More);
  int ExtraRowsHeight(TExploreSide Side) const;
  TQuillon_IconToolBar* ExtraRowsToolBar(TExploreSide Side) const { return Cond(Side).AdditionalTools; }
  static constexpr int kExtraRowsLessHeight = 80;
  static constexpr int kExtraRowsMoreHeight = 250;
  void SetGlobalProperty(TNorvaneDataMatrix_GlobalReqType Type, bool Checked);
  bool GlobalProperty(TNorvaneDataMatrix_GlobalReqType Type) const;
  void SetShowAsCost(bool Cost);
  void SwitchRowsAndColumns();
  void TreeOperation(TExploreSide Side, TQuillonDataExplore_TreeToolBarOperation Operation);
  // The grid as tab-separated text, as the copy glyph copies it.
  QString GridText() const;
  // The global filter panel: at least MinimumGlobalHeight (more while a filter is set); the arrow
  // (also the hint picture's circle) opens it to half the left side or closes it to the least
  // height; half a second after a resize it settles (back to the least height when nearly closed,
  // or lower when it squeezes the rows below 200 pixels).
  int MinimumGlobalHeight() const;
  // A global selection or property narrows the data.
  bool GlobalFilterSet() const;
  bool GlobalDetailsShown() const;
  void GlobalFilterArrowClick();
  QWidget* GlobalPanel() const { return globalPanel_; }
  // Puts GridText on the clipboard; the grid then fades in from transparent (0.2 s).
  void CopyGridText();
  QPropertyAnimation* CopyFlash() const { return copyFlash_; }
  TQuillonExploreHint* ExploreHint() const { return exploreHint_; }
  // The entries behind grid cell (Row, Col) in a window; nullptr for the name column and sum cells.
  TQuillonExploreReportedWorkGridFrame* OpenCellDetails(int Row, int Col);
  // A chart in a window; nullptr when the selection it needs is missing.
  TQuillonDataChartFrame* OpenChart(TExploreChart Chart);
  // The filter text of charts and details.
  QString FilterText() const;
  QString PeriodText() const;

  // The left panel's width: the rows and columns panels share it half and half and the global
  // filter's selection column is as wide as the rows panel. A click on a panel's icon (iRowsIcon,
  // iColumnsIcon) slides it back to 504 when wider, else widens it to the frame's width less 504
  // (frames up to 1174 wide) or to 670; the pointer leaving the splitter slides it to an even width.
  static constexpr int kLeftLayoutWidth = 504;
  void iRowsIconClick();
  void MainSplitterMouseLeave();
  QWidget* LeftLayout() const { return leftLayout_; }
  QSplitter* MainSplitter() const { return mainSplitter_; }
  QSplitter* ColumnsSplitter() const { return columnsSplitter_; }
  QWidget* GlobalLeftLayout() const { return globalLeftLayout_; }
  QVariantAnimation* LeftLayoutWidthAni() const { return leftLayoutWidthAni_; }

  TNorvaneDataMatrix* DataMatrix() const { return matrix_.get(); }
  QTableView* Grid() const { return grid_; }
  QTreeView* Tree(TExploreSide Side) const;
  TQuillon_ProjectTreeViewCtrl* TreeCtrl(TExploreSide Side) const;
  // Checks a tree row (by node) as a click on its box does.
  bool CheckNode(TExploreSide Side, TNorvanePTNodeType Type, int32_t Id, bool Checked);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Checks the trees' room once the frame is shown and laid out at its size.
  void showEvent(QShowEvent* Event) override;

 private:
  struct TCondition {
    TQuillonDataExplore_ConditionType Type = DECT_NONE;
    QTreeView* HostTree = nullptr;
    std::unique_ptr<TQuillon_ProjectTreeViewCtrl> Ctrl;
    TNorvaneDataMatrix_ExtraRowSet AdditionalRows;
    QWidget* AdditionalHost = nullptr;
    QScrollArea* AdditionalScroll = nullptr;
    QVariantAnimation* AdditionalAnimation = nullptr;
    TQuillon_IconToolBar* AdditionalTools = nullptr;
    std::array<QCheckBox*, kDataMatrixExtraRowCount> Boxes{};
    std::array<QPushButton*, 4> TypeButtons{};
    // The panel's title bar: the icon and title, then the type glyphs; below the title when the
    // panel is too narrow for both on one line.
    QBoxLayout* TitleBox = nullptr;
    QLabel* Heading = nullptr;
    // The extra rows' caption and their tools; the tools go under the caption in a narrow panel.
    QBoxLayout* ExtrasTitleBox = nullptr;
  };

  // Puts the type glyphs of Side's panel beside its title, or under it when the panel is too narrow
  // for the whole title and the glyphs on one line; the same for its extra rows' caption and tools.
  void FitPanelTitle(TExploreSide Side);
  // Shows the period's start and end on one line, or the end under the start in a narrow panel.
  void FitPeriodRow();
  void BuildLeft(QWidget* Left);
  void BuildRight(QWidget* Right);
  QWidget* BuildSelectionPanel(TExploreSide Side, QWidget* Parent);
  QWidget* BuildGlobalPanel(QWidget* Parent);
  TCondition& Cond(TExploreSide Side);
  const TCondition& Cond(TExploreSide Side) const;
  void BuildTree(TCondition& C, bool IgnoreGlobal);
  void UpdateTypeButtons(TCondition& C);
  void BindValueCallback(TCondition& C, bool IgnoreGlobal);
  TNorvaneDataMatrix_NodeList CheckedNodes(const TCondition& C) const;
  void ApplyRequest(bool UpdateGlobal, bool UpdateConditions);
  void RefreshValueColumns();
  void RefreshGrid();
  void RebuildGridColumns();
  void UpdatePlotButtons();
  void AnimateGlobalHeight(int Target);
  void GlobalPanelResized();
  void SettleGlobalHeight();
  // Reads the entries into the matrix; false (nothing read) while a background run is active.
  bool LoadMatrix();
  void OnCheckChanged(TExploreSide Side);
  void OnPersonChanged(bool Value);
  int SelectedRow() const;
  int SelectedColumn() const;

  TPageScheduler* scheduler_ = nullptr;
  TPageModelStore dr_;
  TPageProjectTree apTree_;
  std::unique_ptr<TNorvaneDataMatrix> matrix_;
  TCondition rowCond_;
  TCondition columnCond_;
  TCondition globalCond_;
  std::array<QCheckBox*, kDataMatrixGlobalReqCount> globalBoxes_{};
  bool suppressChecks_ = false;
  // Populate is rebuilding the trees; it reloads and calculates itself afterwards.
  bool populating_ = false;
  // Requests that arrived while a background run was active, ORed together.
  bool restartPending_ = false;
  bool pendingGlobal_ = false;
  bool pendingConditions_ = false;

  QDateEdit* afterDateEdit_ = nullptr;
  QDateEdit* beforeDateEdit_ = nullptr;
  // The period's start half and end half, side by side or one above the other.
  QBoxLayout* periodBox_ = nullptr;
  QWidget* globalDetails_ = nullptr;
  QPushButton* globalArrow_ = nullptr;
  QWidget* globalPanel_ = nullptr;
  QLabel* globalHeading_ = nullptr;
  QVariantAnimation* globalHeightAni_ = nullptr;
  QTimer* globalSettle_ = nullptr;
  QLabel* globalHelp_ = nullptr;
  QTableView* grid_ = nullptr;
  TQuillonExploreGridModel* gridModel_ = nullptr;
  TQuillonExploreHint* exploreHint_ = nullptr;
  QPropertyAnimation* copyFlash_ = nullptr;
  QPushButton* asTime_ = nullptr;
  QPushButton* asCost_ = nullptr;
  std::vector<QPushButton*> matrixButtons_;
  std::vector<QPushButton*> rowButtons_;
  std::vector<QPushButton*> columnButtons_;
  QWidget* rowToolSet_ = nullptr;
  QWidget* columnToolSet_ = nullptr;
  QWidget* secondTop_ = nullptr;
  QHBoxLayout* mainTopLayout_ = nullptr;
  QWidget* leftLayout_ = nullptr;
  QSplitter* mainSplitter_ = nullptr;
  QSplitter* columnsSplitter_ = nullptr;
  QWidget* globalLeftLayout_ = nullptr;
  QVariantAnimation* leftLayoutWidthAni_ = nullptr;

  void AnimateLeftWidth(int Width);
  void LeftLayoutResized();
  void RowsLayoutResized();
  // The tree-and-extra-rows rule of one side (ColumnsLayoutResized for the columns).
  void SideLayoutResized(TExploreSide Side);
};

}  // namespace quillon
