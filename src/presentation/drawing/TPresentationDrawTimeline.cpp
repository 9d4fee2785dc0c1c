/*
 * Lays out calendar days as pixel columns on a scrollable timeline and paints its day shading,
 * month lines and two header rows. StartDate is day 0 of the per-day array and of the day numbers;
 * PixelsPerDay_ and Offset turn days into screen positions. PrepareBackground sorts the schedule
 * rules into DaysBGColorType, which DrawTimelineBackground then reads, so it has to run first and
 * again when the rules change. FilterTimeEntryArray likewise fills FutureArray before the index
 * lookups and BuildSheduledDaysArray can find anything. The box plot at the end is a free function
 * that takes everything it needs as arguments.
 */
#include "presentation/drawing/TPresentationDrawTimeline.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/work/INorvaneScheduleRuleItem.h"

namespace quillon {

TPresentationDrawTimeline::TPresentationDrawTimeline(TDateTime Today, int HorizonDays)
    : StartDate(DateOf(Today)), EndDate(DateOf(Today) + HorizonDays) {
  const TQuillon_StyleConfig& Style = GlobalStyleConfig();
  // fromRgba keeps the alpha byte of the configured colour, which QColor's constructor from a QRgb
  // would drop.
  BGHolliday = QColor::fromRgba(Style.ColorTimelineBGHolliday);
  BGFree = QColor::fromRgba(Style.ColorTimelineBGFree);
  BGShort = QColor::fromRgba(Style.ColorTimelineBGShort);
}

int TPresentationDrawTimeline::PlanHorizonDays() {
  return SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean ? 2048 : 1024;
}

// The lower bound of 1 also keeps the scroll calculations, which divide by PixelsPerDay_, away
// from zero.
void TPresentationDrawTimeline::SetPixelsPerDay(float Value) { PixelsPerDay_ = std::clamp(Value, 1.0f, 20.0f); }

void TPresentationDrawTimeline::FilterTimeEntryArray(
    const TNorvaneTimeDataReferenceArray& Source,
    const std::function<bool(const TNorvaneTimeEntryReference&)>& Condition) {
  // The result is built apart and moved in at the end, so Source may be FutureArray itself, and a
  // Condition that throws leaves the old array in place.
  TNorvaneTimeDataReferenceArray Kept;
  for (const auto& Entry : Source) {
    if (Condition(Entry)) Kept.push_back(Entry);
  }
  FutureArray = std::move(Kept);
  // Goes up on every call, even when the filter keeps the same entries.
  ++FutureVersion;
}

void TPresentationDrawTimeline::PrepareBackground(const std::vector<std::shared_ptr<INorvaneScheduleRuleItem>>& Rules) {
  // A part day at the end gets its own cell, and an EndDate before StartDate gives an empty array
  // rather than a huge unsigned length.
  const auto Length = static_cast<std::size_t>(std::max(0.0, std::ceil(EndDate - StartDate)));
  DaysBGColorType.assign(Length, 0);
  const double Monday = StartOfWeek(StartDate + Offset.x() / PixelsPerDay_, Weekday::Monday);
  for (const auto& Rule : Rules) {
    if (!Rule || Rule->GetIsDeleted()) continue;
    int Type = Rule->GetRuleType();
    // Types outside 0 to 20 become 0, and 0 and 1 match neither branch below. Only 2 to 4 (weekly)
    // and 5 to 7 (a single date) mark days.
    if (Type < 0 || Type > 20) Type = 0;
    if (Type >= 8) continue;
    const auto Cell = [&](std::size_t I) -> std::uint8_t& { return DaysBGColorType[I]; };
    if (Type >= 2 && Type <= 4) {
      // Every seventh day from the rule's weekday; bounded by the array, whatever the scroll.
      for (long long I = std::llround(Monday - StartDate + Rule->GetConditionDoW());
           I < static_cast<long long>(Length); I += 7) {
        // The first index can lie before the array: with Monday three days before StartDate and a
        // condition weekday of 0 it runs -3, 4, 11, so negative steps are passed over rather than
        // ending the loop.
        if (I < 0) continue;
        std::uint8_t& Day = Cell(static_cast<std::size_t>(I));
        // Among weekly rules the lowest type wins, and a day already held by a dated rule (5 to 7)
        // is left alone. A 2 replaces a 4, but never a 5.
        if (Day <= 1 || (Day <= 4 && Type < Day)) Day = static_cast<std::uint8_t>(Type);
      }
    } else if (Type >= 5) {
      const TDateTime Date = Rule->GetConditionDateA();
      // Tested before rounding, since a date a few hours before StartDate would otherwise round to
      // day 0.
      if (Date < StartDate) continue;
      const long long I = std::llround(Date - StartDate);
      if (I < 0 || I >= static_cast<long long>(Length)) continue;
      std::uint8_t& Day = Cell(static_cast<std::size_t>(I));
      // A dated rule replaces any weekly one, and among dated rules the lowest type wins. Together
      // with the weekly test this makes the result independent of the order of Rules.
      if (Day <= 4 || Type < Day) Day = static_cast<std::uint8_t>(Type);
    }
  }
}

int TPresentationDrawTimeline::FindFirstIndex(std::int32_t PrjId, std::int32_t ActId) const {
  for (std::size_t I = 0; I < FutureArray.size(); ++I) {
    if (FutureArray[I].PrjId == PrjId && FutureArray[I].ActId == ActId) return static_cast<int>(I);
  }
  return -1;
}

int TPresentationDrawTimeline::FindLastIndex(std::int32_t PrjId, std::int32_t ActId) const {
  // The decrement sits in the condition because the index is unsigned; an empty array ends the
  // loop at once and gives -1.
  for (std::size_t I = FutureArray.size(); I-- > 0;) {
    if (FutureArray[I].PrjId == PrjId && FutureArray[I].ActId == ActId) return static_cast<int>(I);
  }
  return -1;
}

// The set returns the day offsets from StartDate in ascending order, with several entries on one
// day counted once. Offsets are negative for entries before StartDate.
std::vector<int> TPresentationDrawTimeline::BuildSheduledDaysArray(std::int32_t PrjId, std::int32_t ActId) const {
  std::set<int> Days;
  for (const auto& Entry : FutureArray) {
    if (Entry.PrjId != PrjId || Entry.ActId != ActId) continue;
    // The cap follows array order, so what is dropped are the later entries in FutureArray, not
    // necessarily the latest dates.
    if (Days.size() >= kMaxScheduledDays) break;
    Days.insert(static_cast<int>(std::llround(Entry.Date - StartDate)));
  }
  return {Days.begin(), Days.end()};
}

// The month lines and the month names both start their loops here, which keeps them on the same
// dates.
TDateTime TPresentationDrawTimeline::FirstVisibleMonth() const {
  return StartOfMonth(StartDate + Offset.x() / PixelsPerDay_);
}

void TPresentationDrawTimeline::DrawTimelineBackground(QPainter& Canvas, const QSizeF& Size) const {
  const double Line = LineHeight();
  for (std::size_t I = 0; I < DaysBGColorType.size(); ++I) {
    const double X = I * PixelsPerDay_ + ColumnWidth + Offset.x();
    if (X > Size.width()) break;
    const int Type = DaysBGColorType[I];
    // Only days wholly left of the canvas are skipped; those under the name column are still
    // filled.
    if (X <= -PixelsPerDay_ || Type < 2) continue;
    // Weekly and dated types share colours in pairs: 2 and 5, 3 and 6, and 4 and 7.
    const QColor Fill = (Type == 2 || Type == 5) ? BGHolliday : (Type == 3 || Type == 6) ? BGFree : BGShort;
    Canvas.fillRect(QRectF(X, Line, PixelsPerDay_, Size.height() - Line), Fill);
  }
  QColor LineColor = TextColor;
  LineColor.setAlpha(0x80);
  Canvas.save();
  Canvas.setPen(QPen(LineColor, 2));
  for (TDateTime D = FirstVisibleMonth(); D <= EndDate; D = IncMonth(D, 1)) {
    const double X = XOfDate(D);
    if (X > Size.width()) break;
    Canvas.drawLine(QPointF(X, 1), QPointF(X, Size.height()));
  }
  Canvas.restore();
}

std::optional<double> TPresentationDrawTimeline::MonthLabelX(double MonthX, double NextMonthX, double TextWidth,
                                                             double Left, double Right) {
  // A month that began left of the visible area keeps its name at the left edge until the next
  // month pushes it out. With Left 200 and a text 40 wide, a next month at 260 gives min(206, 214)
  // = 206; at 240 it gives 194, which is left of 200, so no label.
  const double X = MonthX >= Left ? MonthX + 6 : std::min(Left + 6, NextMonthX - 6 - TextWidth);
  if (X < Left || X + TextWidth > Right) return std::nullopt;
  return X;
}

std::vector<TPresentationDrawTimeline::TMonthLabel> TPresentationDrawTimeline::MonthLabels(const QFont& Font,
                                                                                          const QSizeF& Size) const {
  const double S = TextScale;
  const QLocale Locale;
  const QFontMetricsF Metrics(Font);
  std::vector<TMonthLabel> Labels;
  double LastEnd = -std::numeric_limits<double>::infinity();
  for (TDateTime D = FirstVisibleMonth(); D <= EndDate; D = IncMonth(D, 1)) {
    const double X = XOfDate(D);
    if (X > Size.width()) break;
    const DateTimeFields F = DecodeDateTime(D);
    QString Text;
    // The text gets shorter as days get narrower, with thresholds that grow with the text scale.
    // In the two narrower forms only January carries the year, and in the narrowest it shows the
    // year alone.
    if (PixelsPerDay_ > 5 * S) {
      Text = QString::number(F.year) + QLatin1Char(' ') + Locale.monthName(F.month, QLocale::LongFormat);
    } else if (PixelsPerDay_ > 3 * S) {
      Text = F.month == 1 ? QString::number(F.year) + QLatin1Char(' ') + Locale.monthName(1, QLocale::ShortFormat)
                          : Locale.monthName(F.month, QLocale::LongFormat);
    } else {
      Text = F.month == 1 ? QString::number(F.year) : Locale.monthName(F.month, QLocale::ShortFormat);
    }
    const double TextWidth = Metrics.horizontalAdvance(Text);
    // A name without room at either edge is left out rather than cut, and so is one that would run
    // into the name before it (narrow months at a large text size).
    const auto LabelX = MonthLabelX(X, XOfDate(IncMonth(D, 1)), TextWidth, ColumnWidth, Size.width());
    if (!LabelX || *LabelX < LastEnd + 2 * S) continue;
    Labels.push_back({*LabelX, TextWidth, Text});
    LastEnd = *LabelX + TextWidth;
  }
  return Labels;
}

void TPresentationDrawTimeline::DrawTimelineHeaderText(QPainter& Canvas, const QSizeF& Size) const {
  const double Line = LineHeight();
  const double S = TextScale;
  QFont Font = Canvas.font();
  // QFont rejects a pixel size of zero or less, hence the minimum of 1.
  Font.setPixelSize(std::max(1, static_cast<int>(std::lround(FontSize))));
  Canvas.save();
  Canvas.setFont(Font);
  Canvas.setPen(TextColor);
  // MonthLabels measures with this same Font; measuring with another would make its edge and
  // overlap checks wrong.
  for (const TMonthLabel& Label : MonthLabels(Font, Size)) Canvas.drawText(QPointF(Label.X, Line - 4), Label.Text);
  // Week numbers and day numbers that would run past the right edge are left out too.
  const QFontMetricsF Metrics(Font);
  const auto FitsRight = [&](double X, const QString& Text) { return X + Metrics.horizontalAdvance(Text) <= Size.width(); };
  if (PixelsPerDay_ > 3 * S) {
    for (TDateTime D = StartOfWeek(StartDate, Weekday::Monday); D <= EndDate; D = IncDay(D, 7)) {
      const double X = XOfDate(D);
      if (X >= Size.width()) break;
      // A week that began off the left side is kept while part of it may still show.
      if (X <= -7 * PixelsPerDay_) continue;
      const QString Week = QString::number(IsoWeekOf(D).week);
      const QString Text = PixelsPerDay_ > 7 * S ? QStringLiteral("W") + Week : Week;
      if (FitsRight(X + PixelsPerDay_, Text)) Canvas.drawText(QPointF(X + PixelsPerDay_, 2 * Line - 4), Text);
    }
  }
  // SetPixelsPerDay stops at 20, so day numbers appear only at a text scale of 1 or less, and at
  // exactly 1 only at full zoom.
  if (PixelsPerDay_ >= 20 * S) {
    Canvas.setPen(DayTextColor);
    for (TDateTime D = IncDay(StartOfWeek(StartDate + Offset.x() / PixelsPerDay_, Weekday::Monday), 7); D <= EndDate;
         D = IncDay(D, 7)) {
      // D is a Monday, so stepping back one day's width lands in the Sunday column, and the number
      // printed is that Sunday's.
      const double X = XOfDate(D) - PixelsPerDay_ + 2;
      if (X >= Size.width()) break;
      const QString Day = QString::number(DecodeDateTime(IncDay(D, -1)).day);
      if (FitsRight(X + 6, Day)) Canvas.drawText(QPointF(X + 6, 2 * Line - 4), Day);
    }
  }
  Canvas.setPen(TextColor);
  Canvas.drawLine(QPointF(1, 2 * Line), QPointF(Size.width(), 2 * Line));
  Canvas.restore();
}

void TPresentationDrawTimeline::SetPixelsPerDayToFitDate(TDateTime MaxDate, const QSizeF& Size) {
  float Value = 20;
  if (MaxDate >= EndDate) {
    Value = 1;
  } else if (MaxDate > StartDate) {
    // Five spare days are kept after MaxDate. A width of 1000 with a 200 column and a date 95 days
    // ahead gives 800 / 100 = 8. A quotient below 1 is raised to 1 by SetPixelsPerDay, and the
    // date may then not fit.
    Value = static_cast<float>(std::floor((Size.width() - ColumnWidth) / (MaxDate + 5 - StartDate)));
  }
  SetPixelsPerDay(Value);
}

// Subtracting 2 discounts the header rows, so they give negative results. With 20-pixel lines and
// no scroll, Y 50 gives 0, Y 65 gives 1 and Y 10 gives -2. The result has no upper bound, so check
// it against the row count.
int TPresentationDrawTimeline::WhatLineIsYPixel(double Y) const {
  return static_cast<int>(std::nearbyint((Y - Offset.y()) / LineHeight() - 0.5)) - 2;
}

// Days holds five ascending day offsets: whisker start, box start, middle mark, box end, whisker
// end. Fewer than five draw nothing, and further ones are ignored. End days count in full, hence
// the added DayWidth: 2, 4, 5, 7, 9 at width 10 from origin 0 give a box from 40 to 80, a mark at
// 55 and whiskers from 20 to 100.
void DrawBoxPlot(QPainter& Canvas, const QPointF& Origin, const std::vector<int>& Days, const QPen& Pen, double DayWidth,
                 double Height) {
  if (Days.size() < 5) return;
  auto X = [&](int D) { return Origin.x() + D * DayWidth; };
  auto Y = [&](double F) { return Origin.y() + F * Height; };
  Canvas.save();
  Canvas.setPen(Pen);
  Canvas.setBrush(Qt::NoBrush);
  Canvas.drawRect(QRectF(QPointF(X(Days[1]), Y(0.25)), QPointF(X(Days[3]) + DayWidth, Y(0.56818181))));
  Canvas.drawLine(QPointF(X(Days[0]), Y(0.25)), QPointF(X(Days[0]), Y(0.56818181)));
  Canvas.drawLine(QPointF(X(Days[2]) + 0.5 * DayWidth, Y(0.09090909)), QPointF(X(Days[2]) + 0.5 * DayWidth, Y(0.72727272)));
  Canvas.drawLine(QPointF(X(Days[4]) + DayWidth, Y(0.25)), QPointF(X(Days[4]) + DayWidth, Y(0.56818181)));
  Canvas.drawLine(QPointF(X(Days[0]), Y(0.4090909)), QPointF(X(Days[1]), Y(0.4090909)));
  Canvas.drawLine(QPointF(X(Days[3]) + DayWidth, Y(0.4090909)), QPointF(X(Days[4]) + DayWidth, Y(0.4090909)));
  Canvas.restore();
}

}  // namespace quillon
