#pragma once

// The drawing model of the team availability page: a date axis along the top, a name column 200
// wide on the left and one row per schedulable person, sorted by name. It owns pan and zoom (pixels
// per day 1 … 20; the pan is the accepted part plus a pending one that a drag or key step writes
// and ApplyPanDelta folds in within the limits), answers which row, day and project lie under a
// point, and prepares the highlight of one project (its people get a ring; an active or ongoing
// project's latest priority point shows its completion box plot above the rows). Main thread only.

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "presentation/drawing/TPresentationDrawTimeline.h"

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "presentation/pages/availability/TPresentationModeDrawAvailabilityElement.h"

class QPainter;

namespace quillon {

class INorvaneMilestonesItem;
class INorvaneModelStore;
class TNorvaneScheduler_SchedulerInstance;

class TPresentationModeDrawAvailability {
 public:
  static constexpr double kBaseLineHeight = 22;
  static constexpr double kColumnUnits = 200;
  static constexpr double kMinPixelsPerDay = 1;
  static constexpr double kMaxPixelsPerDay = 20;

  // ReadFuture gives the scheduled work last stored for the main plan (read on every data refresh).
  TPresentationModeDrawAvailability(std::shared_ptr<INorvaneModelStore> DR, TNorvaneScheduler_SchedulerInstance* Scheduler,
                                    std::function<TNorvaneTimeDataReferenceArray()> ReadFuture,
                                    TPresentationAvailabilityStyle* Style);

  // The layout always; with LayoutOnly false the data too (stored work, rows, latest day).
  void Update(bool LayoutOnly);
  // Fits the latest busy day (and five more) into the view, pan back to the start.
  void ZoomToShowAll();
  void ApplyPanDelta();
  double GetPixelsPerDay() const { return PixelsPerDay; }
  // Clamped to 1 … 20.
  void SetPixelsPerDay(double Value);
  double GetLumoLineHeight() const { return kBaseLineHeight * Style->TextScale; }
  // The date axis as last drawn: the working calendar's day backgrounds, month lines and headers.
  const TPresentationDrawTimeline& DateAxis() const { return *Axis_; }

  // The row under a point (-1: none; the name column, the header and the gaps between rows hit
  // none), the day under an x (-1 in the name column), and the first project of that row's day.
  int GetRowAt(double X, double Y) const;
  int GetDayIndexAt(double X) const;
  std::int32_t GetProjectOn(int Row, int DayIndex) const;

  // Prepares the highlight of the project (0: none); nothing when it is the one prepared last.
  void PrepareHighlight(std::int32_t HighlightPrjId);
  void DrawAvailability(QPainter& Painter, std::int32_t HighlightPrjId, QSizeF Size, double Progress);
  // The highlighted milestone's completion box plot above the rows (10 … 90 %, median tick).
  void DrawMilestoneBoxPlot(QPainter& Painter, double Progress) const;

  const std::vector<std::unique_ptr<TPresentationModeDrawAvailabilityElement>>& Elements() const { return Elements_; }
  const std::shared_ptr<INorvaneMilestonesItem>& HighlightMilestoneItem() const { return HighlightMilestone; }
  TDateTime MaxReadyDate() const { return MaxReadyDate_; }
  double ColumnWidth() const { return kColumnUnits * Style->TextScale; }
  TDateTime StartDate() const { return StartDate_; }
  TDateTime EndDate() const { return EndDate_; }
  // The highlighted project's name (none without a highlighted milestone) and, in page units
  // before the text scale, the shapes drawn for it: the project pictogram beside the name in the
  // name column's header, and the milestone's symbol beside its name above the rows.
  const QString& HighlightProjectName() const { return ProjectName; }
  const QPainterPath& ProjectSymbolShape() const { return ProjectSymbol; }
  const QPainterPath& MilestoneSymbolShape() const { return MilestoneSymbol; }
  // How often the highlight data were made (a repeated highlight of the same project makes none).
  int HighlightPreparations() const { return preparations_; }

  QSizeF HostSize;
  QPointF LumioPan;
  QPointF LumioDelta;

 private:
  void CalcMaxReadyDate();
  void FitBumps();

  std::shared_ptr<INorvaneModelStore> DR;
  TNorvaneScheduler_SchedulerInstance* Scheduler;
  std::function<TNorvaneTimeDataReferenceArray()> ReadFuture;
  TPresentationAvailabilityStyle* Style;
  TNorvaneTimeDataReferenceArray FutureReferenceArray;
  std::vector<std::unique_ptr<TPresentationModeDrawAvailabilityElement>> Elements_;
  std::int32_t PreparedHighLightPrjID = 0;
  std::shared_ptr<INorvaneMilestonesItem> HighlightMilestone;
  QString ProjectName;
  QPainterPath ProjectSymbol;
  QPainterPath MilestoneSymbol;
  double PixelsPerDay = kMaxPixelsPerDay;
  TDateTime StartDate_ = 0;
  TDateTime EndDate_ = 0;
  TDateTime MaxReadyDate_ = 0;
  int preparations_ = 0;
  std::unique_ptr<TPresentationDrawTimeline> Axis_;
};

}  // namespace quillon
