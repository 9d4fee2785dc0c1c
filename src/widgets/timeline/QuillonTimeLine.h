#pragma once

// The shared timeline painters: stateless procedures with which every page that shows time as a
// horizontal axis of days (priority list, resource timeline, work-schedule editor, progress time
// line, data timeline, activity information plot) draws its background, header, schedule rules,
// work, dependencies and distributions, so that they look the same everywhere.
//
// Coordinates (logical pixels of the canvas):
//   x(date)    = (date - StartDate) * PixelsPerDay - Scroll.x
//   xDay(date) = (floor(date) - floor(StartDate)) * PixelsPerDay - Scroll.x   (whole-day items)
//   a day's centre is xDay + PixelsPerDay / 2; a row's y is its RowY (MidY, Top) - Scroll.y.
// Scroll.x is the page's pan offset, Scroll.y the vertical scroll of its scroll box. Row painters
// skip a row whose y lies more than 20 pixels outside the canvas. Colours are ARGB; the named
// colours come from the program's style record (TQuillon_StyleConfig), loaded on first use.
//
// Cost: these run on every repaint of long scrolling timelines. Day, week and month loops start at
// the left edge and stop at the right edge of the canvas; work entries (sorted by date, as the
// stores hand them out) are searched for the first visible day and walked only up to the canvas
// end. Nothing allocates per call except the header's texts; a page takes the schedule-rule list
// once per repaint and hands it to every painter that needs it.
//
// Threads: the UI thread, inside a control's paint handler. No state is kept between calls.

#include <cstdint>
#include <memory>
#include <span>

#include <QPointF>

#include "core/DateTime.h"

namespace quillon {

class ITimeLineCanvas;
class INorvaneDependenciesItem;
class INorvaneScheduleRuleItem;
class TDevSchedInstance;
struct FormatSettings;
struct TimeLineSymbol;
struct TNorvaneTimeEntryReference;

// The registry's schedule rules (GetScheduleRulesList), general rules with PersonId 0.
using TimeLineRules = std::span<const std::shared_ptr<INorvaneScheduleRuleItem>>;
// Work entries sorted by date (reported or planned work).
using TimeLineEntries = std::span<const TNorvaneTimeEntryReference>;

// Direction of an arrowhead: where its tip points.
enum class ArrowDirection : uint8_t { Right = 0, Left = 1, Up = 2, Down = 3 };

// ---- Background, header, schedule rules, row decorations ----

// Month bands from Top to the bottom; the general schedule's weekday and dated holidays, free and
// short days (rules of types 2 to 7, whoever they belong to); from ShadeFromDate on (when after
// StartDate) a 20 % dark shade; day lines from 20 pixels a day.
void PaintTimeLineBackground(ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules, int32_t Top,
                             TDateTime StartDate, float PixelsPerDay, TDateTime ShadeFromDate);
// Date's column filled and outlined in Colour, from Top to the bottom.
void PaintTimeLineDayMarker(ITimeLineCanvas& Canvas, QPointF Scroll, uint32_t Colour, int32_t Top, TDateTime StartDate,
                            float PixelsPerDay, TDateTime Date);
// Where the header writes a month's name.
enum class MonthLabelPlace : uint8_t {
  // Centred in the month's whole cell, for each month that begins right of the left edge; a name
  // runs over the canvas' right edge where its cell does.
  Cell,
  // Centred in the part of the month's cell that lies on the canvas, for every month with such a
  // part, and only where the name fits there whole: nothing is cut at an edge (a plot whose right
  // edge meets its value axis).
  Visible,
};

// Month cells with their names (from Format), the background below y 28, ISO week numbers above
// 3 pixels a day ("W12" above 7) and Sunday dates from 20 pixels a day.
void PaintTimeLineHeader(ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules, TDateTime StartDate,
                         float PixelsPerDay, const FormatSettings& Format,
                         MonthLabelPlace LabelPlace = MonthLabelPlace::Cell);
// One person's leave, reserved time, part days, overtime, ruled modifiers, start and end, in detail.
void PaintPersonScheduleRuleMarks(int32_t PersonId, ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules,
                                  float MidY, TDateTime StartDate, float PixelsPerDay);
// The compact form: leave and reserved time in grey, start and end.
void PaintPersonScheduleRuleBars(int32_t PersonId, ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineRules Rules,
                                 float MidY, TDateTime StartDate, float PixelsPerDay);
// A full-width band in the row colour (white, or the background colour in dark mode).
void PaintRowBaseLine(ITimeLineCanvas& Canvas, QPointF Scroll, float Y, float Height);
void PaintRowHighlight(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float Y, float Height, float Opacity);
void PaintTimeLineOutline(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float Y, float Height);

// ---- Work, items, dependencies, distributions ----

// Colour darkened above 7.84 hours (Root is the square root of Hours), more opaque with more
// hours, and redder above 80 hours.
uint32_t WorkLoadColor(uint32_t Colour, float Hours, float Root);
// The days of ActId among Entries[FirstIndex .. LastIndex], 14 pixels high.
void PaintActivityWorkDays(int32_t ActId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                           TimeLineEntries Entries, int32_t FirstIndex, float MidY, TDateTime StartDate,
                           float PixelsPerDay, int32_t LastIndex);
// The days a person works (on PrjId, or on any project for 0), 14 pixels high.
void PaintDeveloperWorkDays(int32_t PersonId, int32_t PrjId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                            TimeLineEntries Entries, float MidY, TDateTime StartDate, float PixelsPerDay);
// Bands above and below the row whose opacity is the share of simulations in which the person
// works that day. Schedule may be null (nothing is drawn).
void PaintDeveloperBusyProbability(int32_t PersonId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                                   const TDevSchedInstance* Schedule, float MidY, TDateTime StartDate,
                                   float PixelsPerDay, float BandHeight, TDateTime FirstSimDate);
// Bars of a project's (or an activity's) hours per day, of one person or (PersonId 0) everyone;
// their height grows with the square root of the hours up to MaxHeight.
void PaintProjectWorkLoad(int32_t PrjId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                          TimeLineEntries Entries, int32_t PersonId, float MidY, TDateTime StartDate,
                          float PixelsPerDay, float MaxHeight);
void PaintActivityWorkLoad(int32_t ActId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                           TimeLineEntries Entries, int32_t PersonId, float MidY, TDateTime StartDate,
                           float PixelsPerDay, float MaxHeight);
// The same bars from hours per axis day (index 0 is the axis's first day).
void PaintDailyWorkLoad(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, std::span<const float> HoursPerDay,
                        float MidY, float PixelsPerDay, float MaxHeight);
void PaintDateRangeFrame(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float MidY, TDateTime StartDate,
                         float PixelsPerDay, TDateTime DateA, TDateTime DateB);
// A thick line from DateA's day to a ring at DateB's day, with a tick at DateA.
void PaintDateSpanLine(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float MidY, TDateTime StartDate,
                       float PixelsPerDay, TDateTime DateA, TDateTime DateB);
// A thick line between the two days with a symbol at either end (each may be null).
void PaintDateSpanWithSymbol(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, const TimeLineSymbol* SymbolA,
                             const TimeLineSymbol* SymbolB, float MidY, TDateTime StartDate, float PixelsPerDay,
                             TDateTime DateA, TDateTime DateB);
void PaintSymbolAtDate(ITimeLineCanvas& Canvas, QPointF Scroll, const TimeLineSymbol* Symbol, float MidY,
                       TDateTime StartDate, float PixelsPerDay, TDateTime Date);
// The elbow connector of a dependency between two rows (row tops before scrolling), from the day of
// FromDate to the day of ToDate; an item height of 0 means the end is drawn without a bar.
void PaintDependencyLines(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                          const INorvaneDependenciesItem& Dependency, TDateTime StartDate, float PixelsPerDay,
                          float Thickness, TDateTime FromDate, TDateTime ToDate, float FromRowTop, float ToRowTop,
                          float FromItemHeight, float ToItemHeight, float RowHeight);
// An outlined triangle, 3 pixels wide, with its tip at Tip; nothing below 4 pixels a day.
void PaintArrowHead(QPointF Tip, ArrowDirection Direction, uint32_t Colour, float Thickness, ITimeLineCanvas& Canvas,
                    float PixelsPerDay);
// Box plot of a completion-date distribution: cross on the expected day, box from P25 to P75,
// whiskers to P10 and P90, a tall median line, the deadline symbol (when DeadlineDate > 0).
void PaintTimeLineBoxPlot(ITimeLineCanvas& Canvas, QPointF Scroll, const TimeLineSymbol* DeadlineSymbol,
                          bool ShowLeadLine, float MidY, TDateTime StartDate, float PixelsPerDay,
                          TDateTime ExpectedDate, TDateTime P10, TDateTime P25, TDateTime P50, TDateTime P75,
                          TDateTime P90, TDateTime DeadlineDate);
// Columns of the probability of completion by each axis day (index 0 is the axis's first day) in a
// band Height high from Top, over a grid of quarters.
void PaintCompletionProbabilityCurve(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                                     std::span<const float> Probabilities, float Top, float PixelsPerDay,
                                     float Height);

}  // namespace quillon
