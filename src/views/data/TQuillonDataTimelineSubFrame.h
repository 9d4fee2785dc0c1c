#pragma once

// The follow-up page's Timeline tab: for every row the follow-up tree shows, the committed reported
// work of each day from the from date to today as day bars, aligned row by row with the tree (the
// rows scroll with it). Horizontally the timeline pans (drag) and zooms (wheel, 1 to 20 pixels a
// day). The chosen person's share is drawn over the total in the highlight colour; today's column
// is marked. A hint names the row, its hours of the day under the pointer (whole days) and the
// date; the shell may hand a hint bubble (TDataTimelineHintHooks), otherwise a tool tip shows it.
//
// Reads the committed reported work from the store once per from date; entries of projects the
// user may not see are left out. Per-day sums of a row are cached until the from date or the data
// changes. Main thread only.

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "widgets/TQuillonPageTypes.h"
#include "views/data/TQuillonDataPageServices.h"
#include "model/work/NorvaneTimelineInterface.h"

class QTreeView;

namespace quillon {

class TQuillon_ProjectTreeViewCtrl;

class TQuillonDataTimelineSubFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonDataTimelineSubFrame(QWidget* Parent = nullptr);

  void Populate(const TPageModelStore& DR, const TPageProjectTree& APTree, QTreeView* MainTreeView,
                TQuillon_ProjectTreeViewCtrl* TreeCtrl, TDateTime FromDate, int32_t SelectedPerson);
  // A new from date or person; Force reads the data again even for the same date.
  void SetFromBy(TDateTime FromDate, int32_t SelectedPerson, bool Force);
  void SetHintHooks(TDataTimelineHintHooks Hooks) { hintHooks_ = std::move(Hooks); }
  // The entries as given (committed reported work from the from date on, sorted by date), for a
  // page that read them elsewhere; the caches are cleared.
  void SetEntries(std::vector<TNorvaneExtendedTimeEntryReference> Entries);

  // Hours per day of a node from the from date (index 0) to today; Person 0: everyone.
  std::vector<float> DayHours(const std::shared_ptr<INorvanePTNode>& Node, int32_t Person);
  // The hint text for a row's node and a day.
  QString HintText(const std::shared_ptr<INorvanePTNode>& Node, TDateTime Day);
  float PixelsPerDay() const { return pixelsPerDay_; }
  float PanOffset() const { return panOffset_; }
  int NumberOfDays() const { return numberOfDays_; }
  // The wheel's zoom step around X (pixels in the timeline).
  void Zoom(int Steps, float X);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void ReadData();
  std::shared_ptr<INorvanePTNode> NodeAtY(int Y, QRect* RowRect) const;

  TPageModelStore dr_;
  TPageProjectTree apTree_;
  QPointer<QTreeView> tree_;
  TQuillon_ProjectTreeViewCtrl* treeCtrl_ = nullptr;
  TDateTime fromDate_ = 0;
  int32_t person_ = 0;
  int numberOfDays_ = 1;
  float pixelsPerDay_ = 5;
  float panOffset_ = 0;
  bool zoomSet_ = false;
  bool panning_ = false;
  QPointF panStart_;
  std::vector<TNorvaneExtendedTimeEntryReference> entries_;
  // (node, person) -> hours per day.
  std::map<std::pair<const INorvanePTNode*, int32_t>, std::vector<float>> cache_;
  TDataTimelineHintHooks hintHooks_;
};

}  // namespace quillon
