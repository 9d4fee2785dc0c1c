#pragma once

// The follow-up page's Diagrams tab: the work of the items selected in the follow-up tree as
// reported history (from the from date to today), scheduled future, or both joined, in hours or
// cost, summed per item ("Work"), per person ("Who") or per work type, drawn as pie, bar, weekly or
// monthly charts in up to three chart frames side by side.
//
// Reads the committed reported work and the planned work of the current scenario from the store
// when the from date changes (and the future when first needed); entries of projects the user may
// not see are left out. Main thread only.

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "model/work/NorvaneTimelineInterface.h"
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
  enum class TInfo : uint8_t { Work, Who, WorkType };
  enum class TChartType : uint8_t { Pie, Bar, Week, Month };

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
  const std::vector<TQuillonDataChartFrame*>& Charts() const { return charts_; }

 private:
  void ReadData();
  void RebuildCharts();
  // Start and End: the range of the week and month buckets.
  TQuillonDataChartFrame* MakeChart(const std::vector<TNorvaneExtendedTimeEntryReference>& Entries, const QString& Title,
                                    TDateTime Start, TDateTime End);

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
