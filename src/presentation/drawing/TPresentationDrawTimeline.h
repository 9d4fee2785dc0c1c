#pragma once

// The date axis the presentation's timelines share: maps days to pixels, keeps the working
// calendar's day types for the axis, draws the day backgrounds, month lines and the month, week and
// day headers, and holds the shown project's planned future work for the rows' scheduled days.
//
// Coordinates: x of date D = (D − StartDate) × PixelsPerDay + ColumnWidth + Offset.x; the header
// takes two rows (y 0 … 2 × line height); row n starts at y = line height × (n + 2) + Offset.y, line
// height being BaseLineHeight × TextScale. Owned by its drawing; main thread only.

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"

class QFont;
class QPainter;

namespace quillon {

class INorvaneScheduleRuleItem;

class TPresentationDrawTimeline final {
 public:
  // Entries kept for the scheduled days of one row (the scheduler's horizon and one more).
  static constexpr std::size_t kMaxScheduledDays = 2049;

  // Day 0 is Today's date; the axis spans HorizonDays.
  explicit TPresentationDrawTimeline(TDateTime Today, int HorizonDays = 1024);

  // The scheduler's horizon in days for the database-wide setting "UseLongPlan": 2048 while it is
  // on, else 1024. Planned work reaches this far, so an axis of a plan spans it.
  static int PlanHorizonDays();

  QPointF Offset;
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  float BaseLineHeight = 22;
  float TextScale = 1;
  float ColumnWidth = 0;
  QSizeF ControlSize;
  TNorvaneTimeDataReferenceArray FutureArray;
  int FutureVersion = 0;
  float FontSize = 12;
  QColor TextColor = QColor::fromRgba(0xFF808080);
  QColor DayTextColor = QColor::fromRgba(0xFFFF0000);
  QColor BGHolliday;
  QColor BGFree;
  QColor BGShort;
  // One work-schedule rule type per day of the axis (0 … 7 used here).
  std::vector<std::uint8_t> DaysBGColorType;

  float PixelsPerDay() const { return PixelsPerDay_; }
  // Clamped to 1 … 20.
  void SetPixelsPerDay(float Value);
  float LineHeight() const { return BaseLineHeight * TextScale; }
  double XOfDate(TDateTime Date) const { return (Date - StartDate) * PixelsPerDay_ + ColumnWidth + Offset.x(); }

  // FutureArray := the entries of Source that Condition holds for, in order; FutureVersion rises.
  void FilterTimeEntryArray(const TNorvaneTimeDataReferenceArray& Source,
                            const std::function<bool(const TNorvaneTimeEntryReference&)>& Condition);
  // Rebuilds DaysBGColorType from the rules (deleted ones and modifiers skipped; date rules beat
  // weekday rules; between two of one family the smaller type wins).
  void PrepareBackground(const std::vector<std::shared_ptr<INorvaneScheduleRuleItem>>& Rules);
  int FindFirstIndex(std::int32_t PrjId, std::int32_t ActId) const;
  int FindLastIndex(std::int32_t PrjId, std::int32_t ActId) const;
  // The sorted distinct day indices with planned work of that activity (at most kMaxScheduledDays).
  std::vector<int> BuildSheduledDaysArray(std::int32_t PrjId, std::int32_t ActId) const;
  void DrawTimelineBackground(QPainter& Canvas, const QSizeF& Size) const;
  void DrawTimelineHeaderText(QPainter& Canvas, const QSizeF& Size) const;
  // The month names the header shows in a view of Size with Font, left to right: each whole inside
  // the view (right of the name column) and clear of the one before it.
  struct TMonthLabel {
    double X = 0;
    double Width = 0;
    QString Text;
  };
  std::vector<TMonthLabel> MonthLabels(const QFont& Font, const QSizeF& Size) const;
  // Where a month's name starts: 6 past the month's first day; for a month begun left of the
  // view's Left edge, 6 past that edge, until the next month's name would meet it and pushes it out.
  // None for a name pushed out at the left or one that would run past the view's Right edge (a
  // name is shown whole or not at all).
  static std::optional<double> MonthLabelX(double MonthX, double NextMonthX, double TextWidth, double Left,
                                           double Right);
  // 20 for a date not after the start, 1 for one at or beyond the end, else what fits the span with
  // five days of margin, clamped to 1 … 20.
  void SetPixelsPerDayToFitDate(TDateTime MaxDate, const QSizeF& Size);
  // The row under Y; the two header rows give −2 and −1.
  int WhatLineIsYPixel(double Y) const;

 private:
  // The first day of the month containing the first visible day.
  TDateTime FirstVisibleMonth() const;

  float PixelsPerDay_ = 20;
};

// The box plot of five day indices d0 ≤ … ≤ d4 (10, 25, 50, 75, 90 %) in a row at Origin; nothing
// with fewer than five values.
void DrawBoxPlot(QPainter& Canvas, const QPointF& Origin, const std::vector<int>& Days, const QPen& Pen, double DayWidth,
                 double Height);

}  // namespace quillon
