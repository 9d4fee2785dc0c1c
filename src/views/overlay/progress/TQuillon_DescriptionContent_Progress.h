#pragma once

// The "Progress Overview" card that the description overlay opens beside its main panel for a
// project, an activity group or an activity: a title, the estimate legend with the plot's buttons,
// the progress timeline plot (TQuillon_ProgressTimeLinePlot) and the node's history in the status
// and reports frame reduced to its event list. While the mouse rests on an entry of the list, the
// plot marks that entry's day.
//
// The overlay makes a new card each time its progress panel opens, through its factory hook, with
// the plain constructor below, frees the previous one, and calls UpdateInfo when the panel becomes
// visible. The card reads through the data store only (synchronously, on the main thread; the
// plot's estimate simulation runs on a thread of its own) and writes nothing. ExitHandler is kept
// for the overlay (it closes the whole overlay); the card itself never calls it.
//
// Threads: main thread only. The delayed repaint after a marker is cleared is a single-shot timer
// whose context is the plot, so it never reaches a freed plot.

#include <cstdint>
#include <functional>
#include <memory>

#include <QWidget>

#include "core/DateTime.h"
#include "views/overlay/TDescriptionOverlay.h"

class QLabel;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TQuillon_ProgressTimeLinePlot;
class TQuillon_ProgressTimeLinePlotHeader;
class TQuillonDataStatusAndReportsSubFrame;

class TQuillon_DescriptionContent_Progress final : public QWidget {
  Q_OBJECT

 public:
  // Node: the shown node (may be null: the card then shows nothing). DR: the data store.
  TQuillon_DescriptionContent_Progress(QWidget* parent, std::shared_ptr<INorvanePTNode> Node,
                                       std::shared_ptr<INorvaneDataStore> DR, std::function<void()> ExitHandler);
  ~TQuillon_DescriptionContent_Progress() override;

  // Fills the history (activity, group and project nodes) and the plot for the node.
  void UpdateInfo();
  // The event list's mouse-over: Show set marks Date (and remembers the entry's ids); Show clear
  // removes the mark only when it is the remembered entry that was left.
  void OnMouseOverReportIndicateDate(bool Show, int32_t WorkReportId, int32_t ReportId, int32_t RiskReportId,
                                     TDateTime Date);

  const std::shared_ptr<INorvanePTNode>& Node() const { return node_; }
  const std::function<void()>& ExitHandler() const { return exitHandler_; }
  TQuillon_ProgressTimeLinePlot* PlotScrollBox() const { return plotScrollBox_; }
  TQuillon_ProgressTimeLinePlotHeader* PlotHeader() const { return plotHeader_; }
  TQuillonDataStatusAndReportsSubFrame* DataStatusAndReports() const { return dataStatusAndReports_; }

 private:
  std::shared_ptr<INorvanePTNode> node_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::function<void()> exitHandler_;
  QLabel* txtTitle_ = nullptr;
  TQuillon_ProgressTimeLinePlotHeader* plotHeader_ = nullptr;
  TQuillonDataStatusAndReportsSubFrame* dataStatusAndReports_ = nullptr;
  TQuillon_ProgressTimeLinePlot* plotScrollBox_ = nullptr;
  int32_t indicatedWorkReportId_ = 0;
  int32_t indicatedReportId_ = 0;
  int32_t indicatedRiskReportId_ = 0;
};

// The description overlay's progress panel for Node: this card, and its UpdateInfo to run once the
// panel has opened (TDescriptionOverlayServices::ProgressCard).
TDescriptionOverlayProgressCard MakeDescriptionOverlayProgressCard(QWidget* Parent,
                                                                   const std::shared_ptr<INorvanePTNode>& Node,
                                                                   const std::shared_ptr<INorvaneDataStore>& DR,
                                                                   std::function<void()> Exit);

}  // namespace quillon
