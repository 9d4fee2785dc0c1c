#pragma once

// The progress timeline of a project, activity group or activity: the reported work growing day by
// day (green bars), the work the scheduler still plans on top of it (yellow), and behind them bands
// of how the estimate of the total work evolved (the certain part in green, the 25/50/70/90 %
// levels in fading orange), over a date axis that pans and zooms, with a value axis in hours on the
// right and today's column marked. The progress card creates it with its header
// (TQuillon_ProgressTimeLinePlotHeader) and calls UpdateData with the node it shows.
//
// Coordinates: a date d lies at x = (d - StartDate) x PixelsPerDay - PanOffset (logical pixels);
// the date header takes the top 28 pixels; a value v lies at y = Height - v x VScale. Painting walks
// the estimate points and the days of work once per repaint.
//
// Threads: UpdateData reads the stores on the main thread and shows the work at once; the estimate
// points of groups and projects (a Monte-Carlo each) are computed on a thread of their own from
// plain inputs and handed back through the main-thread dispatcher, only while the plot lives and
// only when no newer UpdateData came since. The pan animation and the copy's blink are children
// and single-shot timers of the plot, so neither outlives it.
//
// Mouse and keys: drag to pan; wheel, + and - (w, s, Up, Down) zoom around the mouse; Left/Right
// (a, d) pan by 20 pixels; Home resets zoom and pan; Page Up/Down (q, e) pan to the first or last
// update; Ctrl+C copies the plot as an image.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <QWidget>

#include "core/DateTime.h"
#include "views/overlay/progress/QuillonProgressTimeLineData.h"
#include "widgets/timeline/TQuillon_TimeLineBaseInfo.h"

class QPropertyAnimation;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class INorvaneScheduleRuleItem;

// What the plot's header buttons call. Main thread.
class IQuillon_ProgressTimeLinePlotThing {
 public:
  virtual ~IQuillon_ProgressTimeLinePlotThing() = default;
  virtual void PanToEnd(QObject* Sender) = 0;
  virtual void PanToStart(QObject* Sender) = 0;
  virtual void ZoomDefault(QObject* Sender) = 0;
  virtual void CopyImageToClippboard(QObject* Sender) = 0;
  // The object whose lifetime the header watches before it calls.
  virtual QObject* ThingObject() = 0;
};

class TQuillon_ProgressTimeLinePlot final : public QWidget, public IQuillon_ProgressTimeLinePlotThing {
  Q_OBJECT
  Q_PROPERTY(float AnimationProgress READ AnimationProgress WRITE SetAnimationProgress)

 public:
  // DR: the data store the plot reads (must not be null).
  TQuillon_ProgressTimeLinePlot(QWidget* parent, std::shared_ptr<INorvaneDataStore> DR);
  ~TQuillon_ProgressTimeLinePlot() override;

  // Reads the node's reports, work and risk reports and sets the axes; repaints. Nodes other than
  // projects, groups and activities show only the header, today and the axis.
  void UpdateData(const std::shared_ptr<INorvanePTNode>& Node);

  void PanToEnd(QObject* Sender) override;
  void PanToStart(QObject* Sender) override;
  void ZoomDefault(QObject* Sender) override;
  void CopyImageToClippboard(QObject* Sender) override;
  QObject* ThingObject() override { return this; }

  float AnimationProgress() const { return animationProgress_; }
  void SetAnimationProgress(float Value);

  // The day marked with a triangle under the header; 0 for none.
  TDateTime IndicateDate = 0;

  // The generator seed of the next estimate simulation (tests fix it; random otherwise).
  void SetRandomSeed(uint64_t Seed) { randomSeed_ = Seed; }
  // Whether estimate points are still being computed.
  bool IsEstimating() const { return estimating_; }

  const TQuillon_TimeLineBaseInfo& BaseInfo() const { return baseInfo_; }
  TQuillon_TimeLineBaseInfo& BaseInfo() { return baseInfo_; }
  TDateTime MaxDate() const { return maxDate_; }
  float MaxVal() const { return maxVal_; }
  float RangeVal() const { return rangeVal_; }
  float RefVal() const { return refVal_; }
  const std::vector<float>& ScaleTicks() const { return scaleTicks_; }
  const std::vector<TNorvaneActReportWorkSum>& EntrySumList() const { return entrySumList_; }
  const std::vector<TNorvaneCalcHistoricTimeDist_Estimate>& EstPointList() const { return estPointList_; }
  const std::vector<TQuillon_ProgressTimeLine_CumulativeWork>& CumulativeWorkList() const { return cumulativeWorkList_; }
  const TQuillon_ProgressGroupSet& GroupIndexSet() const { return groupIndexSet_; }
  QPropertyAnimation* PanAnimator() const { return panAnimator_; }
  // The zoom that shows everything: (Width - 32) / (MaxDate - StartDate + 7), within 1 .. 20.
  float DefaultPixelsPerDay() const;
  // The pan that puts MaxDate at the right edge (before the axis) at that zoom; 0 when it fits.
  float EndPanOffset(float PixelsPerDay) const;
  // The width of the value axis at the plot's right edge: 40 from 10000 hours on, else 32.
  float ValueAxisWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void StartAnimation(float TargetPixelsPerDay, float TargetPanOffset);
  void Zoom(bool In);
  void ApplyEstimates(std::vector<TNorvaneCalcHistoricTimeDist_Estimate> Points);
  void UpdateMaxVal();
  float X(TDateTime Date) const;

  std::shared_ptr<INorvaneDataStore> dr_;
  TQuillon_TimeLineBaseInfo baseInfo_;
  bool isPaning_ = false;
  QPointF paningStart_;
  QPointF lastKnownMousePosition_;
  float maxVal_ = 0;
  float rangeVal_ = 40;
  float refVal_ = 40;
  float vScale_ = 1;
  TDateTime maxDate_ = 0;
  std::vector<TNorvaneActReportWorkSum> entrySumList_;
  std::vector<TNorvaneCalcHistoricTimeDist_Estimate> estPointList_;
  std::vector<TQuillon_ProgressTimeLine_CumulativeWork> cumulativeWorkList_;
  TQuillon_ProgressGroupSet groupIndexSet_;
  std::vector<float> scaleTicks_;
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> rules_;
  QPropertyAnimation* panAnimator_ = nullptr;
  float animationProgress_ = 0;
  float targetPixelsPerDay_ = 0;
  float targetPanOffset_ = 0;
  float startPixelsPerDay_ = 0;
  float startPanOffset_ = 0;
  float opacity_ = 1;  // 0 while the copy blinks
  uint64_t randomSeed_;
  uint64_t generation_ = 0;  // the UpdateData whose estimates are awaited
  bool estimating_ = false;
};

}  // namespace quillon
