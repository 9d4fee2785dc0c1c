// The timeline's background, header, schedule-rule marks and row decorations (QuillonTimeLine.h).
// Every loop over days, weeks and months starts at the canvas's left edge and stops at its right
// edge; the rule list is walked once per call.

#include <algorithm>
#include <array>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "core/FormatSettings.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/QuillonTimeLineAxis.h"
#include "widgets/timeline/TimeLineCanvas.h"

namespace quillon {

using timeline::Axis;
using timeline::RowVisible;
using timeline::Style;

namespace {

// The header has two rows: month names from y 1 to 28, then week numbers and Sunday dates from 28
// to 46. The background also starts at 28, so the day columns run on beneath the second row.
constexpr float kHeaderLabelBottom = 28;
constexpr float kHeaderWeekBottom = 46;
constexpr TimeLineFont kHeaderBold{12, TimeLineFont::Style::Bold};
constexpr TimeLineFont kHeaderRegular{12, TimeLineFont::Style::Regular};
constexpr TimeLineFont kHeaderItalic{12, TimeLineFont::Style::Italic};

// Collects rectangles of one colour and hands them to the canvas in batches, so a canvas can fill
// many day columns in one pass. Holds no memory beyond its fixed batch.
class ColumnBatch {
 public:
  ColumnBatch(ITimeLineCanvas& canvas, uint32_t colour, float opacity)
      : canvas_(canvas), colour_(colour), opacity_(opacity) {}
  // The last, partly filled batch reaches the canvas only here, so a batch must go out of scope
  // before the EndScene of the scene it belongs to.
  ~ColumnBatch() { Flush(); }
  // A copy would hold the same pending rectangles and fill them a second time from its own
  // destructor, which shows at opacities below 1.
  ColumnBatch(const ColumnBatch&) = delete;
  ColumnBatch& operator=(const ColumnBatch&) = delete;

  void Add(const QRectF& rect) {
    // Flushing before the write keeps the index in range: the 129th rectangle first sends the 128
    // stored ones and then takes slot 0.
    if (count_ == rects_.size()) Flush();
    rects_[count_++] = rect;
  }
  void Flush() {
    // An empty batch makes no canvas call, so a loop that finds no visible column costs nothing
    // here.
    if (count_ > 0) canvas_.FillRects(std::span<const QRectF>(rects_.data(), count_), colour_, opacity_);
    count_ = 0;
  }

 private:
  ITimeLineCanvas& canvas_;
  uint32_t colour_;
  float opacity_;
  std::array<QRectF, 128> rects_;
  size_t count_ = 0;
};

// Walks the first days of months: year, month and the day number of the first.
struct MonthCursor {
  int Year;
  int Month;

  // The day and the time of the date are dropped, so a date anywhere in a month yields that month,
  // and First() may lie before the date passed in.
  explicit MonthCursor(TDateTime date) {
    const DateTimeFields fields = DecodeDateTime(date);
    Year = fields.year;
    Month = fields.month;
  }
  TDateTime First() const { return static_cast<TDateTime>(DaysFromCivil(Year, Month, 1)); }
  TDateTime NextFirst() const {
    // December has to roll into the next year: for 2024 and 12 this is 1 January 2025. The cursor
    // itself does not move.
    return Month == 12 ? static_cast<TDateTime>(DaysFromCivil(Year + 1, 1, 1))
                       : static_cast<TDateTime>(DaysFromCivil(Year, Month + 1, 1));
  }
  void Advance() {
    if (++Month > 12) {
      Month = 1;
      ++Year;
    }
  }
};

// Odd and even months alternate so that neighbouring bands differ. January has its own colour,
// which marks the start of a year, and it still lies between two even months.
uint32_t MonthColour(int month) {
  const TQuillon_StyleConfig& style = Style();
  if (month == 1) return style.ColorPrioListMonthBGJanuary;
  return month % 2 == 1 ? style.ColorPrioListMonthBGOdd : style.ColorPrioListMonthBGEven;
}

// The fill of a general schedule rule; 0 for the types that paint nothing.
uint32_t GeneralRuleColour(TNorvaneWorkScheduleRuleType type) {
  const TQuillon_StyleConfig& style = Style();
  switch (type) {
    case TNWS_DOWHOLIDAY:
    case TNWS_HOLIDAY:
      return style.ColorTimelineBGHolliday;
    case TNWS_DOWFFREE:
    case TNWS_FREEDAY:
      return style.ColorTimelineBGFree;
    case TNWS_DOWSHORT:
    case TNWS_SHORTDAY:
      return style.ColorTimelineBGShort;
    default:
      return 0;
  }
}

// Starts with the month that holds the left edge, so the first band may begin left of the canvas.
// With 1 March as StartDate, 10 pixels a day and Scroll.x 150, the left edge is 16 March and the
// March band runs from -150 to 160. Callers must have checked Usable().
void PaintMonthBands(ITimeLineCanvas& canvas, const Axis& axis, float top, bool outlined) {
  const double width = canvas.Width();
  const double bottom = canvas.Height();
  for (MonthCursor month(axis.LeftEdgeDate());; month.Advance()) {
    const double x = axis.X(month.First());
    // This is the loop's only exit. It is reached because x grows with each month, which needs a
    // positive PixelsPerDay.
    if (x >= width) break;
    const QRectF band(QPointF(x, top), QPointF(axis.X(month.NextFirst()), bottom));
    canvas.FillRect(band, MonthColour(month.Month), 1);
    if (outlined) canvas.StrokeRect(band, 0x10000000, 1, 1);
  }
}

// Rules are painted in list order with opaque fills, so where two of them meet on a day the later
// one shows. The rule's person is not looked at, only its type.
void PaintGeneralScheduleDays(ITimeLineCanvas& canvas, const Axis& axis, TimeLineRules rules, float top) {
  const double width = canvas.Width();
  const double bottom = canvas.Height();
  // The Monday of the left edge's week, so that the first weekly column can start left of the
  // canvas and a day cut by the edge is still filled.
  const TDateTime monday = StartOfWeek(axis.LeftEdgeDate(), Weekday::Monday);
  for (const auto& rule : rules) {
    if (!rule || rule->GetIsDeleted()) continue;
    const int32_t rawType = rule->GetRuleType();
    if (rawType < 2 || rawType > 7) continue;  // none, base day, and the personal modifiers
    const auto type = static_cast<TNorvaneWorkScheduleRuleType>(rawType);
    const uint32_t colour = GeneralRuleColour(type);
    if (rawType <= 4) {
      const double step = 7 * axis.PixelsPerDay;
      // The batch lives for one rule only. Its columns are therefore on the canvas before the next
      // rule paints, which keeps the list order.
      ColumnBatch columns(canvas, colour, 1);
      // The rule's weekday is added to Monday, so 0 is Monday and 5 is Saturday. With a Wednesday
      // as StartDate, no scroll and 10 pixels a day, Monday is day -2, and a value of 5 gives
      // columns at 30, 100, 170 and so on.
      for (double x = (monday - axis.StartDate + rule->GetConditionDoW()) * axis.PixelsPerDay - axis.Scroll.x();
           x < width; x += step)
        columns.Add(QRectF(x, top, axis.PixelsPerDay, bottom - top));
    } else {
      const TDateTime date = rule->GetConditionDateA();
      const double x = axis.X(date);
      if (date >= axis.StartDate && x > 0 && x < width)
        canvas.FillRect(QRectF(x, top, axis.PixelsPerDay, bottom - top), colour, 1);
    }
  }
}

// The label gets shorter as the months get narrower. Above 5 pixels a day each month reads like
// "2024 March"; above 3 only January carries the year, as in "2024 Jan" followed by "February";
// below that January is just "2024" and the others are short names like "Feb".
QString MonthLabel(const MonthCursor& month, double pixelsPerDay, const FormatSettings& format) {
  // Months count from 1 and the name arrays from 0.
  const auto index = static_cast<size_t>(month.Month - 1);
  const QString year = QString::number(month.Year);
  if (pixelsPerDay > 5) return year + u' ' + QString::fromStdString(format.longMonthNames[index]);
  if (pixelsPerDay > 3) {
    return month.Month == 1 ? year + u' ' + QString::fromStdString(format.shortMonthNames[index])
                            : QString::fromStdString(format.longMonthNames[index]);
  }
  return month.Month == 1 ? year : QString::fromStdString(format.shortMonthNames[index]);
}

// The width of Text in the header's Font as the canvases draw it (the application font at the
// font's pixel size). Main thread.
double HeaderTextWidth(const QString& Text, TimeLineFont Font) {
  QFont font;
  // Qt accepts only pixel sizes above zero, hence the lower bound of 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(Font.Size))));
  font.setBold(Font.FontStyle == TimeLineFont::Style::Bold);
  font.setItalic(Font.FontStyle == TimeLineFont::Style::Italic);
  return QFontMetricsF(font).horizontalAdvance(Text);
}

// Which shapes a person's rule of a modifier type paints.
enum class RuleShape : uint8_t { None, Block, StripAbove, StripBelow, Start, End };

// Both the detailed and the compact form take their shapes from here. The general types 2 to 7 end
// in None, so they are left to the background and never appear as marks in a person's row.
RuleShape ShapeOf(int32_t type) {
  if (type >= 10 && type <= 15) return RuleShape::Block;
  switch (type) {
    case 9:
      return RuleShape::StripAbove;
    case 16:
    case 17:
      return RuleShape::StripBelow;
    case 18:
      return RuleShape::Start;
    case 19:
      return RuleShape::End;
    default:
      return RuleShape::None;
  }
}

// Types without a case of their own get the unavailable colour, the same one the compact form uses
// for its start and end marks.
uint32_t MarkColour(int32_t type) {
  const TQuillon_StyleConfig& style = Style();
  switch (static_cast<TNorvaneWorkScheduleRuleType>(type)) {
    case TNWS_RULEDMODIFIER:
      return style.ColorTimelineAvailabilityBase;
    case TNWS_LEAVE_PREL:
      return style.ColorTimelineVacationPrel;
    case TNWS_LEAVE_REQ:
      return style.ColorTimelineVacationRequest;
    case TNWS_LEAVE_VACATION:
    case TNWS_LEAVE_PARENTAL:
    case TNWS_LEAVE_OTHER:
      return style.ColorTimelineVacation;
    case TNWS_RESERVED:
      return style.ColorTimelineReserved;
    case TNWS_PARTDAY:
      return style.ColorTimelineShort;
    case TNWS_OVERTIME:
      return style.ColorTimelineOvertime;
    default:
      return style.ColorTimelineUnavailable;
  }
}

// The start and end marks: a thin line over the days the person is away and a bar at the boundary.
void PaintStartEnd(ITimeLineCanvas& canvas, const Axis& axis, RuleShape shape, TDateTime date, double y,
                   double markHalfHeight, uint32_t colour) {
  const double width = canvas.Width();
  if (shape == RuleShape::Start) {
    // Clamping to the canvas means that a start date beyond the right edge gives a line across the
    // whole row, with the bar at the canvas edge. A start date scrolled out on the left leaves
    // nothing to draw.
    const double right = std::min(width, axis.X(date));
    if (right <= 1) return;
    canvas.FillRect(QRectF(QPointF(1, y - 2), QPointF(right, y + 2)), colour, 1);
    canvas.FillRect(QRectF(QPointF(right - 4, y - markHalfHeight), QPointF(right, y + markHalfHeight)), colour, 1);
  } else {
    // The end date still belongs to the person's time, so the line begins after that day. With the
    // date at x 200 and 10 pixels a day, the line starts at 210 and the bar covers 210 to 214.
    const double left = axis.X(date) + axis.PixelsPerDay;
    if (width <= left) return;
    canvas.FillRect(QRectF(QPointF(left, y - 2), QPointF(width, y + 2)), colour, 1);
    canvas.FillRect(QRectF(QPointF(left, y - markHalfHeight), QPointF(left + 4, y + markHalfHeight)), colour, 1);
  }
}

enum class RuleDetail : uint8_t { Marks, Bars };

// Makes one pass over the rules for both forms; the detail level decides the heights, the colours
// and which shapes are left out. The person must match exactly, so general rules, which have
// PersonId 0, are not drawn for anyone else.
void PaintPersonRules(int32_t personId, ITimeLineCanvas& canvas, const Axis& axis, TimeLineRules rules, float midY,
                      RuleDetail detail) {
  const double y = midY - axis.Scroll.y();
  // Returning before BeginScene keeps the scene calls paired.
  if (!axis.Usable() || !RowVisible(y, canvas.Height())) return;
  const double width = canvas.Width();
  // In the detailed form blocks reach 10 pixels from the centre and strips lie 11 to 14 pixels
  // away, so a strip stays readable beside a block on the same day. Change these numbers together.
  const double halfHeight = detail == RuleDetail::Marks ? 10 : 7;
  canvas.BeginScene();
  for (const auto& rule : rules) {
    if (!rule || rule->GetIsDeleted() || rule->GetPersonId() != personId) continue;
    const int32_t type = rule->GetRuleType();
    const RuleShape shape = ShapeOf(type);
    if (shape == RuleShape::None) continue;
    // The compact form has no strips, so part days, overtime and similar modifiers are dropped
    // here.
    if (detail == RuleDetail::Bars && shape != RuleShape::Block && shape != RuleShape::Start &&
        shape != RuleShape::End)
      continue;
    const uint32_t colour = detail == RuleDetail::Bars && shape == RuleShape::Block ? Style().ColorQZK_Grey
                            : detail == RuleDetail::Bars                           ? Style().ColorTimelineUnavailable
                                                                                   : MarkColour(type);
    // Start and end rules are open on one side and use only the first date, so they have to leave
    // before the second date is read below.
    if (shape == RuleShape::Start || shape == RuleShape::End) {
      PaintStartEnd(canvas, axis, shape, rule->GetConditionDateA(), y, halfHeight, colour);
      continue;
    }
    const double left = std::max(1.0, axis.X(rule->GetConditionDateA()));
    // The second date is inclusive, hence the extra day. With the axis starting on the 1st, 10
    // pixels a day and no scroll, a rule from the 3rd to the 5th covers 20 to 50, which is three
    // days.
    const double right = std::min(width, axis.X(rule->GetConditionDateB()) + axis.PixelsPerDay);
    // After clamping, this drops ranges that lie wholly off the canvas as well as those whose
    // second date is a day or more before the first.
    if (right <= left) continue;
    switch (shape) {
      case RuleShape::Block:
        canvas.FillRect(QRectF(QPointF(left, y - halfHeight), QPointF(right, y + halfHeight)), colour, 1);
        break;
      case RuleShape::StripAbove:
        canvas.FillRect(QRectF(QPointF(left, y - 14), QPointF(right, y - 11)), colour, 1);
        break;
      case RuleShape::StripBelow:
        canvas.FillRect(QRectF(QPointF(left, y + 11), QPointF(right, y + 14)), colour, 1);
        break;
      default:
        break;
    }
  }
  canvas.EndScene();
}

}  // namespace

// The order is the layering: opaque month bands first, the schedule days over them, then the
// translucent shade and the day lines, which must come last to stay visible over the filled
// columns.
void PaintTimeLineBackground(ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules, int32_t Top,
                             TDateTime StartDate, float PixelsPerDay, TDateTime ShadeFromDate) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  if (!axis.Usable()) return;
  const double width = Canvas.Width();
  const double bottom = Canvas.Height();
  const auto top = static_cast<float>(Top);
  Canvas.BeginScene();
  PaintMonthBands(Canvas, axis, top, false);
  PaintGeneralScheduleDays(Canvas, axis, Rules, top);
  if (ShadeFromDate > StartDate) {
    // When the shade date is scrolled out on the left, the shade covers the whole width.
    const double x = std::max(0.0, axis.X(ShadeFromDate));
    if (x < width) Canvas.FillRect(QRectF(QPointF(x, top), QPointF(width, bottom)), Style().ColorQZK_Dark, 0.2f);
  }
  if (PixelsPerDay >= 20) {
    // One-pixel lines at every whole multiple of the zoom (those left of the canvas are skipped),
    // filled as one-pixel columns so the canvas can draw them in one pass.
    const double first = std::max(1.0, std::floor(Scroll.x() / PixelsPerDay));
    // The block ends before EndScene, so the destructor's flush still falls inside the scene.
    ColumnBatch lines(Canvas, 0xFF000000, 0.1f);
    // The lower bound of 1 leaves out a line at the very start of the axis. At 20 pixels a day and
    // Scroll.x 50 the first multiple is 2, which gives x -10, then 10, 30 and so on. Each column
    // is centred on its day boundary.
    for (double x = first * PixelsPerDay - Scroll.x(); x < width; x += PixelsPerDay)
      lines.Add(QRectF(x - 0.5, top, 1, bottom - top));
  }
  Canvas.EndScene();
}

void PaintTimeLineDayMarker(ITimeLineCanvas& Canvas, QPointF Scroll, uint32_t Colour, int32_t Top, TDateTime StartDate,
                            float PixelsPerDay, TDateTime Date) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  if (!axis.Usable()) return;
  // This is the exact position, so a Date with a time of day moves the column to the right by that
  // part of a day.
  const double x = axis.X(Date);
  const QRectF column(QPointF(x, Top), QPointF(x + PixelsPerDay, Canvas.Height()));
  Canvas.BeginScene();
  Canvas.FillRect(column, Colour, 1);
  Canvas.StrokeRect(column, Colour, 2, 1);
  Canvas.EndScene();
}

// Paints the month cells over the full height, covers all but their top strip with the background,
// and writes the texts last so that no fill hides them. PaintTimeLineBackground opens its own
// scene while this one is open, so a canvas has to accept nested scenes.
void PaintTimeLineHeader(ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules, TDateTime StartDate,
                         float PixelsPerDay, const FormatSettings& Format, MonthLabelPlace LabelPlace) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  if (!axis.Usable()) return;
  const double width = Canvas.Width();
  const uint32_t textColour = Style().ColorQZK_Text;
  Canvas.BeginScene();
  PaintMonthBands(Canvas, axis, 1, true);
  // The 0 as shade date turns the shade off, because it is not after StartDate on an ordinary
  // calendar axis.
  PaintTimeLineBackground(Canvas, Scroll, Rules, static_cast<int32_t>(kHeaderLabelBottom), StartDate, PixelsPerDay, 0);

  // Month names: from the first month that begins right of the left edge, or in the visible part
  // of every month's cell where the name fits there.
  MonthCursor month(axis.LeftEdgeDate());
  // Skips the month that holds the left edge, whose cell is usually cut and would centre its name
  // partly off the canvas.
  if (LabelPlace == MonthLabelPlace::Cell) month.Advance();
  for (;; month.Advance()) {
    const double x = axis.X(month.First());
    if (x >= width) break;
    const QString label = MonthLabel(month, PixelsPerDay, Format);
    double from = x;
    double to = axis.X(month.NextFirst());
    if (LabelPlace == MonthLabelPlace::Visible) {
      from = std::max(from, 0.0);
      to = std::min(to, width);
      // The 4 pixels are the least spare width around a name. On a canvas 300 wide, a cell from
      // 250 to 560 has 50 visible pixels: a name 40 wide is centred between 250 and 300, one 70
      // wide is left out. The loop goes on, as a later month may have room.
      if (to - from < HeaderTextWidth(label, kHeaderBold) + 4) continue;
    }
    Canvas.DrawText(QRectF(QPointF(from, 1), QPointF(to, kHeaderLabelBottom)), label, TimeLineTextAlign::Centre,
                    kHeaderBold, textColour);
  }

  // The first Monday right of the left edge. A week cut by that edge gets no number.
  const TDateTime firstMonday = StartOfWeek(axis.LeftEdgeDate(), Weekday::Monday) + 7;
  if (PixelsPerDay > 3) {
    const bool prefixed = PixelsPerDay > 7;
    // Tests the end of the week, so a week that reaches the right edge is left out rather than
    // cut.
    for (TDateTime monday = firstMonday; axis.X(monday + 7) < width; monday += 7) {
      const int week = IsoWeekOf(monday).week;
      // At more than 7 pixels a day a week is over 49 pixels wide, which leaves room for the
      // prefix.
      const QString text = prefixed ? u'W' + QString::number(week) : QString::number(week);
      Canvas.DrawText(QRectF(QPointF(axis.X(monday), kHeaderLabelBottom), QPointF(axis.X(monday + 7), kHeaderWeekBottom)),
                      text, TimeLineTextAlign::Centre, kHeaderRegular, textColour);
    }
  }
  if (PixelsPerDay >= 20) {
    const uint32_t sundayColour = Style().ColorPrioListWeekDateSunday;
    // Steps by the Monday after each Sunday, so a date is written only where the Sunday's column
    // ends inside the canvas. It shares the row with the week number: at 20 pixels a day the
    // number is centred 70 pixels into the week, while Sunday takes 120 to 140.
    for (TDateTime monday = firstMonday; axis.X(monday) < width; monday += 7) {
      const TDateTime sunday = monday - 1;
      Canvas.DrawText(QRectF(QPointF(axis.X(sunday), kHeaderLabelBottom), QPointF(axis.X(monday), kHeaderWeekBottom)),
                      QString::number(DecodeDateTime(sunday).day), TimeLineTextAlign::Centre, kHeaderItalic,
                      sundayColour);
    }
  }
  Canvas.EndScene();
}

void PaintPersonScheduleRuleMarks(int32_t PersonId, ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules,
                                  float MidY, TDateTime StartDate, float PixelsPerDay) {
  PaintPersonRules(PersonId, Canvas, Axis{Scroll, StartDate, PixelsPerDay}, Rules, MidY, RuleDetail::Marks);
}

// Shares the rule walk with the detailed marks, so a change to ShapeOf or to the date clamping
// affects both forms.
void PaintPersonScheduleRuleBars(int32_t PersonId, ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules,
                                 float MidY, TDateTime StartDate, float PixelsPerDay) {
  PaintPersonRules(PersonId, Canvas, Axis{Scroll, StartDate, PixelsPerDay}, Rules, MidY, RuleDetail::Bars);
}

// The fill is opaque and hides what is already there, so it has to come before the row's marks and
// work. Y is the top of the band, not its centre.
void PaintRowBaseLine(ITimeLineCanvas& Canvas, QPointF Scroll, float Y, float Height) {
  const double y = Y - Scroll.y();
  const uint32_t colour = Style().DarkMode ? Style().ColorQZK_BG : 0xFFFFFFFF;
  Canvas.FillRect(QRectF(QPointF(1, y), QPointF(Canvas.Width(), y + Height)), colour, 1);
}

void PaintRowHighlight(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float Y, float Height,
                       float Opacity) {
  const double y = Y - Scroll.y();
  if (!RowVisible(y, Canvas.Height())) return;
  // With an Opacity below 1 the row's earlier content shows through, so the highlight can be laid
  // over it.
  Canvas.FillRect(QRectF(QPointF(1, y), QPointF(Canvas.Width(), y + Height)), Colour, Opacity);
}

void PaintTimeLineOutline(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float Y, float Height) {
  const double y = Y - Scroll.y();
  if (!RowVisible(y, Canvas.Height())) return;
  Canvas.StrokeRect(QRectF(QPointF(1, y), QPointF(Canvas.Width(), y + Height)), Colour, 2, 1);
}

}  // namespace quillon
