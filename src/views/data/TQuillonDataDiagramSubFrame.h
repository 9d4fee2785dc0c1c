#pragma once

// The follow-up page's Diagrams tab: the work of the items selected in the follow-up tree as
// reported history (from the from date to today), scheduled future, or both joined, in hours or
// cost, summed per item ("Work"), per person ("Who") or per work type, drawn as pie, bar, weekly or
// monthly charts in up to three chart frames side by side.
//
// Charted items: the selected rows of the follow-up tree (below expanded rows only); one selected
// row with two or more child rows stands for its children; nothing selected charts the projects.
// Milestones, external activities and dependencies are never charted. What each chart shows is
// DiagramChart's (DiagramChartData.h); the chosen person narrows the charts, never what is read.
//
// Reads everyone's committed reported work from the from date to today and the planned work of
// the current scenario from the store when the from date or person changes (and the future when
// first needed); entries of projects the user may not see are left out. Main thread only.

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "model/work/NorvaneTimelineInterface.h"
#include "views/data/DiagramChartData.h"
#include "widgets/TQuillonPageTypes.h"

class QPushButton;
class QTreeView;
class QHBoxLayout;

namespace quillon {

class TQuillon_ProjectTreeViewCtrl;
class TQuillonDataChartFrame;

class TQuillonDataDiagramSubFrame final : public QWidget {
  Q_OBJECT

 public:
  using TInfo = TDiagramInfo;
  using TChartType = TDiagramChartType;

  explicit TQuillonDataDiagramSubFrame(QWidget* Parent = nullptr);

  void Populate(const TPageModelStore& DR, const TPageProjectTree& APTree, QTreeView* MainTreeView,
                TQuillon_ProjectTreeViewCtrl* TreeCtrl, TDateTime FromDate, int32_t SelectedPerson);
  void SetFromBy(int32_t SelectedPerson, bool Force, TDateTime FromDate);
  // Re-reads the tree's selection and rebuilds the charts.
  void UptadeChartsFromTreeViewSelection();

  void SetInfo(TInfo Info);
  void SetChartType(TChartType Type);
  void SetShowAsCosts(bool Cost);
  // Past, future and total charts; at least one stays on.
  void SetShown(bool Past, bool Future, bool Total);
  // Past, Future and Total, those shown, in that order.
  const std::vector<TQuillonDataChartFrame*>& Charts() const { return charts_; }
  // The items charted by the last rebuild.
  const std::vector<std::shared_ptr<INorvanePTNode>>& SelectedNodes() const { return selectedNodes_; }

 private:
  void ReadData();
  void RebuildCharts();
  // Label: the chart frame's caption; Start and End: the range of the week and month buckets.
  TQuillonDataChartFrame* MakeChart(const std::vector<TNorvaneExtendedTimeEntryReference>& Entries, const QString& Label,
                                    TDiagramRange Range, TDateTime Start, TDateTime End);

  TPageModelStore dr_;
  TPageProjectTree apTree_;
  QPointer<QTreeView> tree_;
  TQuillon_ProjectTreeViewCtrl* treeCtrl_ = nullptr;
  TDateTime fromDate_ = -1;
  int32_t person_ = 0;
  TInfo info_ = TInfo::Work;
  TChartType chartType_ = TChartType::Pie;
  bool cost_ = false;
  bool showPast_ = true;
  bool showFuture_ = false;
  bool showTotal_ = false;
  std::vector<TNorvaneExtendedTimeEntryReference> past_;
  std::vector<TNorvaneExtendedTimeEntryReference> future_;
  bool futureRead_ = false;
  std::vector<std::shared_ptr<INorvanePTNode>> selectedNodes_;
  std::vector<TQuillonDataChartFrame*> charts_;
  QWidget* chartArea_ = nullptr;
  QHBoxLayout* chartLayout_ = nullptr;
  std::array<QPushButton*, 3> infoButtons_{};
  std::array<QPushButton*, 2> costButtons_{};
  std::array<QPushButton*, 4> typeButtons_{};
  std::array<QPushButton*, 3> rangeButtons_{};
};

}  // namespace quillon
