#pragma once

// One row of the presentation priority list: a priority point with its priority number, project,
// milestone, deadline status, milestone symbol and three work sums; and the row's completion-date
// box plot, which the timeline panel asks it to draw at the row's height. A left click asks the
// list (ClickCallBack) and shows the row selected when it answers true; a right click opens the
// milestone's description card. Main thread only.

#include <QColor>
#include <QPen>
#include <QTransform>
#include <QPainterPath>
#include <QPointF>

#include <array>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "core/config/TNVisualPlanModelStyle.h"
#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/common/PresentationScaledLabels.h"
#include "presentation/pages/priolist/PrioListRowFigures.h"

class QLabel;

namespace quillon {

class INorvaneMilestonesItem;
class INorvaneProjectsItem;

class TPresentationMode_PrioListElement final : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 32;

  TPresentationMode_PrioListElement(QWidget* Owner, std::shared_ptr<INorvaneMilestonesItem> Milestone,
                                    IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode,
                                    int Priority);

  // Recomputes the three work sums from the tree (they keep their values when a node is missing).
  void CalcStatistics();
  // The chart positions on the panel's date axis: DayZero x (pixels), pixels per day, the axis start.
  void UpdateLumio(double DayZeroX, double DayScale, TDateTime AxisStart, double LineHeight);
  // Draws the box plot and the symbol at the row's height (ScrollOffsetY: the list's scroll).
  void DrawElement(QPainter& Painter, double ScrollOffsetY) const;
  void SetAsUnselected();
  // True when the highlight changed how the row looks (its symbol opaque or not, its outline) since
  // the last call or since it was made; the row then needs a repaint, here and in the timeline.
  bool TakeHighlightChange();
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  // The row's height, its labels and its pictograms grow with the scale.
  void SetTextScale(float Scale) override;

  int Priority() const { return Priority_; }
  bool IsSelected() const { return IsSelected_; }
  const std::shared_ptr<INorvaneMilestonesItem>& MilestoneItem() const { return Milestone; }
  const std::shared_ptr<INorvanePTNode>& MilestoneNode() const { return MilestoneNode_; }
  const std::shared_ptr<INorvanePTNode>& ProjectNode() const { return ProjectNode_; }
  const TPrioListWorkSums& Sums() const { return Sums_; }
  // The deadline status label (null without a deadline or with an empty status).
  QLabel* DeadlineLabel() const { return deadlineLabel_; }
  QLabel* PriorityLabel() const { return priorityLabel_; }
  // The three work sums' figures: scheduled for the milestone, expected left and done in the project.
  std::array<QLabel*, 3> WorkSumLabels() const { return {scheduledLabel_, leftLabel_, doneLabel_}; }
  // The symbol's shapes in unit size (20 pixels wide at text scale 1, centred on the origin): the
  // base shape, the inner mark and the priority-point marker (empty when the milestone has none).
  const QPainterPath& MilestoneBaseShapePath() const { return MilestoneBaseShape; }
  const QPainterPath& MilestonePrioPointShape() const { return MilestonePrioPointShape_; }
  QColor MilestonePrioPointColor() const { return MilestonePrioPointColor_; }
  // The base shape's outline pen; none (Qt::NoPen) unless the plan style strokes milestones.
  QPen MilestoneBasePen() const;
  // Where DrawElement puts the symbol: scaled by the row's scale, at the deadline (or the expected
  // date without one) on the row's centre line.
  QTransform TimelineSymbolMatrix(double ScrollOffsetY) const;
  // Panel x of the deadline, the expected date and the 10 … 90 % dates.
  QPointF pDeadline, pExpected, p10, p25, p50, p75, p90;

  std::function<bool(TPresentationMode_PrioListElement&)> ClickCallBack;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  TPresentationScaledLabels labels_;
  void BuildSymbols(const TNVisualPlanModelStyle& V);

  std::shared_ptr<INorvaneMilestonesItem> Milestone;
  std::shared_ptr<INorvaneProjectsItem> Project;
  std::shared_ptr<INorvanePTNode> MilestoneNode_;
  std::shared_ptr<INorvanePTNode> ProjectNode_;
  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  int Priority_ = 0;
  bool IsSelected_ = false;
  // How the highlight left the row at the last TakeHighlightChange.
  bool ShownLit_ = false;
  bool ShownOutlined_ = false;
  TPrioListWorkSums Sums_;
  QPainterPath MilestoneBaseShape;
  QColor MilestoneBaseColor;
  QPainterPath MilestoneSymbolShape;
  QColor MilestoneSymbolColor;
  QPainterPath MilestonePrioPointShape_;
  QColor MilestonePrioPointColor_;
  bool MilestoneUseStroke_ = false;
  QColor FontColor = QColor::fromRgba(0xFFFFFFFF);
  QColor LineColor = QColor::fromRgba(0x80FFFFFF);
  QColor FillColor_ = QColor::fromRgba(0x40000000);
  QColor SelectedColor_ = QColor::fromRgba(0x80CA68E8);
  double DayScale = 20;
  double DayZeroX = 0;
  QLabel* priorityLabel_ = nullptr;
  QLabel* deadlineLabel_ = nullptr;
  QLabel* scheduledLabel_ = nullptr;
  QLabel* leftLabel_ = nullptr;
  QLabel* doneLabel_ = nullptr;
};

}  // namespace quillon
