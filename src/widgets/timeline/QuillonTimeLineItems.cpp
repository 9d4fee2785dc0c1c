// The timeline's work, item, dependency and distribution painters (QuillonTimeLine.h). Walks over
// work entries start at the first entry of the first visible day (the entries are sorted by date)
// and end after the first matching entry right of the canvas.

#include <algorithm>
#include <array>
#include <cmath>

#include "model/plan/INorvaneDependenciesItem.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/QuillonTimeLineAxis.h"
#include "widgets/timeline/TimeLineCanvas.h"
#include "widgets/timeline/TimeLineSymbol.h"

namespace quillon {

using timeline::Axis;
using timeline::RowVisible;
using timeline::Style;

namespace {

// Half the height of a bar of `hours` in one day: 8 hours give 7 pixels.
constexpr double kWorkLoadHalfHeightPerRootHour = 2.4748;
// Half the height of a work-day bar.
constexpr double kDayHalfHeight = 7;

// The index of the first entry dated on or after the first visible day.
size_t FirstVisibleEntry(TimeLineEntries entries, const Axis& axis) {
  // The search compares only dates, so it needs entries in ascending date order. An entry dated
  // exactly on firstDay is included. When every entry is older the result is entries.size(), and
  // callers that loop while i < size then make no pass.
  const TDateTime firstDay = axis.FirstVisibleDay();
  const auto it = std::lower_bound(entries.begin(), entries.end(), firstDay,
                                   [](const TNorvaneTimeEntryReference& e, TDateTime day) { return e.Date < day; });
  return static_cast<size_t>(it - entries.begin());
}

// Draws one day's load as a bar centred on y whose height grows with the square root of the hours,
// so long days stay comparable with short ones: 8 hours give 14 pixels in all, 32 hours give 28.
// maxHeight caps the full height, not the half.
void PaintWorkLoadBar(ITimeLineCanvas& canvas, uint32_t colour, double x, double y, double pixelsPerDay,
                      float hours, float maxHeight) {
  // Leaving on zero hours also keeps the root positive, which WorkLoadColor needs as a divisor.
  // The x tests drop bars wholly left or right of the canvas, and PaintEntryWorkLoad relies on the
  // right-hand one for its last bar.
  if (hours <= 0 || x >= canvas.Width() || x + pixelsPerDay <= 0) return;
  const float root = std::sqrt(hours);
  const double half = std::min(static_cast<double>(maxHeight) / 2, root * kWorkLoadHalfHeightPerRootHour);
  canvas.FillRect(QRectF(QPointF(x, y - half), QPointF(x + pixelsPerDay, y + half)), WorkLoadColor(colour, hours, root),
                  1);
}

// Sums the matching entries of each day and draws one bar per day.
template <typename Matches>
void PaintEntryWorkLoad(const Matches& matches, uint32_t colour, ITimeLineCanvas& canvas, QPointF scroll,
                        TimeLineEntries entries, float midY, TDateTime startDate, float pixelsPerDay,
                        float maxHeight) {
  // A day's bar can be drawn only once its sum is complete, so the loop paints the previous day
  // when the first match of a later day turns up, and the last day after the loop. With matching
  // entries of 3 and 5 hours on one day and 2 on the next, sum reaches 8 and is painted, restarts
  // at 2, and that bar is painted at the end.
  const Axis axis{scroll, startDate, pixelsPerDay};
  const double y = midY - scroll.y();
  if (!axis.Usable() || !RowVisible(y, canvas.Height()) || entries.empty()) return;
  const double width = canvas.Width();
  float sum = 0;
  double dayX = 0;
  bool haveDay = false;
  for (size_t i = FirstVisibleEntry(entries, axis); i < entries.size(); ++i) {
    const TNorvaneTimeEntryReference& entry = entries[i];
    if (!matches(entry)) continue;
    const double x = axis.XDay(entry.Date);
    // A larger x marks a new day. This flush has to come before the entry's work is added, or the
    // new day's hours would count towards the old bar.
    if (haveDay && x > dayX) {
      PaintWorkLoadBar(canvas, colour, dayX, y, pixelsPerDay, sum, maxHeight);
      sum = 0;
    }
    if (!haveDay || x > dayX) dayX = x;
    haveDay = true;
    sum += entry.Work;
    // The break stands after the flush, so the last visible day is already painted. The sum left
    // over for the day beyond the edge may be incomplete, but PaintWorkLoadBar rejects its x.
    if (x > width) break;
  }
  if (haveDay) PaintWorkLoadBar(canvas, colour, dayX, y, pixelsPerDay, sum, maxHeight);
}

// Centres the image on x and places its top from the width as well, not from the height. A symbol
// 16 wide at (100, 50) starts at (92, 43), so an image as tall as it is wide is centred one pixel
// below y.
void PaintSymbolAt(ITimeLineCanvas& canvas, const TimeLineSymbol& symbol, double x, double y) {
  const double w = symbol.Width();
  canvas.DrawImage(QRectF(x - w / 2, y + 1 - w / 2, w, symbol.Height()), symbol.Image, 1);
}

// Picks the target types whose connector stops at the left edge of the target day. For the others
// PaintDependencyLines ends it at the day's centre.
bool EndsAtDayStart(TNorvaneDependencyType type) {
  switch (type) {
    case DEPENDENCY_ACT_COMPLETE:
    case DEPENDENCY_ACT_START:
    case DEPENDENCY_RISK:
    case DEPENDENCY_RISKRESOLVED:
    case DEPENDENCY_RISKFAILED:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint32_t WorkLoadColor(uint32_t Colour, float Hours, float Root) {
  const double f = std::min(1.0, 2.8 / static_cast<double>(Root));
  // The factor never exceeds 1, so a scaled channel stays within 0 to 255 and green and blue need
  // no upper limit.
  const auto scaled = [f](uint32_t channel) {
    return static_cast<uint32_t>(std::nearbyint(static_cast<double>(channel) * f));
  };
  uint32_t alpha = Colour >> 24;
  uint32_t red = scaled((Colour >> 16) & 0xFF);
  const uint32_t green = scaled((Colour >> 8) & 0xFF);
  const uint32_t blue = scaled(Colour & 0xFF);
  // Each hour adds 4 to the alpha: 128 with 8 hours becomes 160. The limit of 255 keeps the sum
  // within eight bits, since the shift by 24 would cut off anything higher. Red is limited for a
  // similar reason: an overflow would spill into the alpha bits.
  alpha = static_cast<uint32_t>(std::min(255.0, std::nearbyint(alpha + 4.0 * Hours)));
  if (Hours > 80) red = static_cast<uint32_t>(std::min(255.0, std::nearbyint(red + static_cast<double>(Hours) - 80)));
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// Paints one bar for each day on which the activity has an entry between FirstIndex and LastIndex,
// both included. The index range narrows the walk and the ActId test still decides, so the range
// may contain entries of other activities.
void PaintActivityWorkDays(int32_t ActId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                           TimeLineEntries Entries, int32_t FirstIndex, float MidY, TDateTime StartDate,
                           float PixelsPerDay, int32_t LastIndex) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  const double y = MidY - Scroll.y();
  // The empty test must come before Entries.size() - 1, which would wrap around at size zero. The
  // LastIndex test must come before its cast to size_t, which would turn a negative index into a
  // huge one.
  if (!axis.Usable() || !RowVisible(y, Canvas.Height()) || Entries.empty() || LastIndex < 0) return;
  const double width = Canvas.Width();
  const size_t last = std::min(static_cast<size_t>(LastIndex), Entries.size() - 1);
  // Starts at the later of the caller's index and the first visible day. With 10 entries, a
  // FirstIndex of -1 counts as 0 and a LastIndex of 50 is cut to 9.
  size_t i = std::max(static_cast<size_t>(std::max(FirstIndex, 0)), FirstVisibleEntry(Entries, axis));
  bool drawn = false;
  double drawnX = 0;
  for (; i <= last; ++i) {
    const TNorvaneTimeEntryReference& entry = Entries[i];
    if (entry.ActId != ActId) continue;
    const double x = axis.XDay(entry.Date);
    if (x > width) break;
    // Several entries on one day share the same x. Filling that day again would make a translucent
    // colour denser, so only the first one paints.
    if (drawn && x == drawnX) continue;
    if (x + PixelsPerDay > 0) {
      Canvas.FillRect(QRectF(QPointF(std::max(1.0, x), y - kDayHalfHeight),
                             QPointF(std::min(width, x + PixelsPerDay), y + kDayHalfHeight)),
                      Colour, 1);
      drawn = true;
      drawnX = x;
    }
  }
}

// Paints the days on which the person has entries, in one project or, with PrjId 0, in all of
// them. The hours play no part: every bar has the same height. An empty Entries needs no test of
// its own, because the loop then makes no pass.
void PaintDeveloperWorkDays(int32_t PersonId, int32_t PrjId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                            TimeLineEntries Entries, float MidY, TDateTime StartDate, float PixelsPerDay) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  const double y = MidY - Scroll.y();
  if (!axis.Usable() || !RowVisible(y, Canvas.Height())) return;
  const double width = Canvas.Width();
  double previousX = -1;
  for (size_t i = FirstVisibleEntry(Entries, axis); i < Entries.size(); ++i) {
    const TNorvaneTimeEntryReference& entry = Entries[i];
    if (entry.PersonId != PersonId || (PrjId != 0 && entry.PrjId != PrjId)) continue;
    const double x = axis.XDay(entry.Date);
    // As entries come in date order, an x that is not beyond previousX belongs to a day already
    // handled, so a day with several entries gets a single bar.
    if (x > previousX && x < width)
      Canvas.FillRect(QRectF(QPointF(x, y - kDayHalfHeight), QPointF(x + PixelsPerDay, y + kDayHalfHeight)), Colour,
                      1);
    previousX = x;
    if (x > width) break;
  }
}

// Shows how likely the person is to be busy on each simulated day, as two bands that run from the
// edge of the work-day bar out to BandHeight / 2. The opacity is the share of simulations that had
// the person busy: 25 of 100 give 0.25. BandHeight has to exceed 14 for the bands to have any
// height; 20 gives two bands of 3 pixels.
void PaintDeveloperBusyProbability(int32_t PersonId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                                   const TDevSchedInstance* Schedule, float MidY, TDateTime StartDate,
                                   float PixelsPerDay, float BandHeight, TDateTime FirstSimDate) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  const double y = MidY - Scroll.y();
  if (!axis.Usable() || !RowVisible(y, Canvas.Height()) || Schedule == nullptr || Schedule->GetDevCount() == 0) return;
  // A negative index means the schedule does not know the person. This and the simulation count
  // are checked before the counts are read and divided by that number.
  const int32_t row = Schedule->FindDevIndex(PersonId);
  if (row < 0 || Schedule->DevBusySimCount <= 0) return;  // every band would be fully transparent
  const std::span<const int32_t> counts = Schedule->DevBusyCount(row);
  // Held as a double so that the division below yields a fraction; dividing two integers would
  // give 0 for every count below the total.
  const double simulations = Schedule->DevBusySimCount;
  const double width = Canvas.Width();
  const double half = BandHeight / 2.0;
  // The first day whose right edge may be inside the canvas.
  const double daysLeftOfCanvas = std::floor(axis.Scroll.x() / PixelsPerDay - (FirstSimDate - StartDate)) - 1;
  const auto days = static_cast<int64_t>(counts.size());
  // Index 0 is FirstSimDate, not StartDate. With a scroll of 100, 10 pixels per day and a
  // simulation that starts 3 days after StartDate, the walk starts at floor(10 - 3) - 1 = 6. If
  // the simulation starts 20 days after StartDate the result is -11, and the walk starts at 0.
  for (int64_t i = std::max<int64_t>(0, static_cast<int64_t>(daysLeftOfCanvas)); i < days; ++i) {
    const double left = std::max(1.0, axis.X(FirstSimDate + static_cast<double>(i)));
    if (left >= width) break;
    const double right = axis.X(FirstSimDate + static_cast<double>(i + 1));
    const double p = counts[static_cast<size_t>(i)] / simulations;
    // The walk starts one day early, so a day can still lie wholly left of the canvas here. Days
    // without a busy simulation would be invisible and are skipped too.
    if (right <= 0 || p <= 0) continue;
    const auto opacity = static_cast<float>(p);
    Canvas.FillRect(QRectF(QPointF(left, y - half), QPointF(right, y - kDayHalfHeight)), Colour, opacity);
    Canvas.FillRect(QRectF(QPointF(left, y + kDayHalfHeight), QPointF(right, y + half)), Colour, opacity);
  }
}

// Selects by project, and by person unless PersonId is 0, which takes the entries of everyone;
// PaintEntryWorkLoad then sums them per day.
void PaintProjectWorkLoad(int32_t PrjId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                          TimeLineEntries Entries, int32_t PersonId, float MidY, TDateTime StartDate,
                          float PixelsPerDay, float MaxHeight) {
  const auto matches = [PrjId, PersonId](const TNorvaneTimeEntryReference& e) {
    return e.PrjId == PrjId && (PersonId == 0 || e.PersonId == PersonId);
  };
  PaintEntryWorkLoad(matches, Colour, Canvas, Scroll, Entries, MidY, StartDate, PixelsPerDay, MaxHeight);
}

// The same as PaintProjectWorkLoad but selected by activity, with PersonId 0 again standing for
// everyone.
void PaintActivityWorkLoad(int32_t ActId, uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                           TimeLineEntries Entries, int32_t PersonId, float MidY, TDateTime StartDate,
                           float PixelsPerDay, float MaxHeight) {
  const auto matches = [ActId, PersonId](const TNorvaneTimeEntryReference& e) {
    return e.ActId == ActId && (PersonId == 0 || e.PersonId == PersonId);
  };
  PaintEntryWorkLoad(matches, Colour, Canvas, Scroll, Entries, MidY, StartDate, PixelsPerDay, MaxHeight);
}

// Takes hours already summed per day, so there are no entries to search or add up. Element 0 sits
// at the unscrolled left end of the time axis, and the position follows from the index alone.
void PaintDailyWorkLoad(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, std::span<const float> HoursPerDay,
                        float MidY, float PixelsPerDay, float MaxHeight) {
  // The start date is 0 because no date is converted here; the axis serves only the Usable test.
  const Axis axis{Scroll, 0, PixelsPerDay};
  const double y = MidY - Scroll.y();
  if (!axis.Usable() || !RowVisible(y, Canvas.Height())) return;
  const double width = Canvas.Width();
  // Rounding down keeps a day that is partly scrolled out: a scroll of 105 at 10 pixels per day
  // starts at index 10, whose bar begins at -5. A negative scroll starts at 0, as casting a
  // negative value to size_t would not give a usable index.
  const auto first = static_cast<size_t>(std::max(0.0, std::floor(Scroll.x() / PixelsPerDay)));
  for (size_t i = first; i < HoursPerDay.size(); ++i) {
    const double x = static_cast<double>(i) * PixelsPerDay - Scroll.x();
    if (x >= width) break;
    if (x > -PixelsPerDay) PaintWorkLoadBar(Canvas, Colour, x, y, PixelsPerDay, HoursPerDay[i], MaxHeight);
  }
}

// Frames the days from DateA to DateB inclusive. One day's width is added to the end, so two equal
// whole-day dates still give a frame one day wide. The frame is cut at the canvas edges, which
// leaves a closed rectangle even when the range continues outside.
void PaintDateRangeFrame(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float MidY, TDateTime StartDate,
                         float PixelsPerDay, TDateTime DateA, TDateTime DateB) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  const double y = MidY - Scroll.y();
  if (!axis.Usable() || !RowVisible(y, Canvas.Height())) return;
  const double width = Canvas.Width();
  const double left = axis.XDay(DateA);
  const double right = std::min(width, axis.X(DateB) + PixelsPerDay);
  if (left > width || right <= 0) return;
  Canvas.StrokeRect(QRectF(QPointF(std::max(1.0, left), y - kDayHalfHeight), QPointF(right, y + kDayHalfHeight)),
                    Colour, 0.5f, 1);
}

// Draws a span as a tick at DateA, a thick line and a ring around DateB, all placed at day
// centres. The line stops 5 pixels before the centre of the ring, which is the ring's radius, so
// its inside stays empty.
void PaintDateSpanLine(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, float MidY, TDateTime StartDate,
                       float PixelsPerDay, TDateTime DateA, TDateTime DateB) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  const double y = MidY - Scroll.y();
  if (!axis.Usable() || !RowVisible(y, Canvas.Height())) return;
  const double a = axis.DayCentre(DateA);
  const double b = axis.DayCentre(DateB);
  if (a > Canvas.Width() || b < 7) return;
  Canvas.StrokeEllipse(QPointF(b, y), 5, Colour, 1);
  Canvas.DrawLine(QPointF(a, y), QPointF(b - 5, y), Colour, 4, 1);
  Canvas.DrawLine(QPointF(a, y - kDayHalfHeight), QPointF(a, y + kDayHalfHeight), Colour, 1, 1);
}

// Either symbol may be null, which leaves that end of the line bare. The line is drawn first so
// that the symbols cover its ends.
void PaintDateSpanWithSymbol(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll, const TimeLineSymbol* SymbolA,
                             const TimeLineSymbol* SymbolB, float MidY, TDateTime StartDate, float PixelsPerDay,
                             TDateTime DateA, TDateTime DateB) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  const double y = MidY - Scroll.y();
  if (!axis.Usable() || !RowVisible(y, Canvas.Height())) return;
  const double a = axis.DayCentre(DateA);
  const double b = axis.DayCentre(DateB);
  if (a > Canvas.Width() || b < -10) return;
  Canvas.DrawLine(QPointF(a, y), QPointF(b, y), Colour, 4, 1);
  // A DateA before StartDate gets no symbol although its line is still drawn. The other end is
  // tested against the right edge of the canvas instead.
  if (SymbolA != nullptr && DateA >= StartDate) PaintSymbolAt(Canvas, *SymbolA, a, y);
  if (SymbolB != nullptr && b <= Canvas.Width()) PaintSymbolAt(Canvas, *SymbolB, b, y);
}

void PaintSymbolAtDate(ITimeLineCanvas& Canvas, QPointF Scroll, const TimeLineSymbol* Symbol, float MidY,
                       TDateTime StartDate, float PixelsPerDay, TDateTime Date) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  const double y = MidY - Scroll.y();
  // Symbol is tested for null before its width is read for the horizontal limits below.
  if (Symbol == nullptr || !axis.Usable() || !RowVisible(y, Canvas.Height())) return;
  const double x = axis.DayCentre(Date);
  if (x > Canvas.Width() || x < -Symbol->Width()) return;
  PaintSymbolAt(Canvas, *Symbol, x, y);
}

// Strokes the outline of a triangle whose tip lies exactly on Tip, with its body on the side away
// from Direction. The base is 3 wide and 2.598 deep, which makes all three sides 3 long.
void PaintArrowHead(QPointF Tip, ArrowDirection Direction, uint32_t Colour, float Thickness, ITimeLineCanvas& Canvas,
                    float PixelsPerDay) {
  // With days narrower than 4 pixels no head is drawn, as it would take up most of a day's width.
  if (PixelsPerDay < 4) return;
  constexpr double kDepth = 2.598;  // the base lies this far behind the tip
  constexpr double kHalfBase = 1.5;
  const double tx = Tip.x();
  const double ty = Tip.y();
  std::array<QPointF, 3> points;
  switch (Direction) {
    case ArrowDirection::Right:
      points = {Tip, QPointF(tx - kDepth, ty - kHalfBase), QPointF(tx - kDepth, ty + kHalfBase)};
      break;
    case ArrowDirection::Left:
      points = {Tip, QPointF(tx + kDepth, ty - kHalfBase), QPointF(tx + kDepth, ty + kHalfBase)};
      break;
    case ArrowDirection::Up:
      points = {Tip, QPointF(tx - kHalfBase, ty + kDepth), QPointF(tx + kHalfBase, ty + kDepth)};
      break;
    case ArrowDirection::Down:
      points = {Tip, QPointF(tx - kHalfBase, ty - kDepth), QPointF(tx + kHalfBase, ty - kDepth)};
      break;
  }
  Canvas.StrokePolygon(points, Colour, Thickness);
}

// Connects two plan rows. Dates on the same day normally get one straight line; otherwise a
// vertical line runs from the source to the height of the target, followed by a horizontal one to
// the target's day. The row tops are in unscrolled coordinates. An item height of 0 changes the
// attach point, while other item heights are not used.
void PaintDependencyLines(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                          const INorvaneDependenciesItem& Dependency, TDateTime StartDate, float PixelsPerDay,
                          float Thickness, TDateTime FromDate, TDateTime ToDate, float FromRowTop, float ToRowTop,
                          float FromItemHeight, float ToItemHeight, float RowHeight) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  if (!axis.Usable()) return;
  double sourceTop = FromRowTop - Scroll.y();
  double targetTop = ToRowTop - Scroll.y();
  // Both rows off the same side of the canvas: nothing of the connector shows.
  const double height = Canvas.Height();
  // Both rows must be off the same side to stop here. With one row above the canvas and the other
  // below it, the line crosses the visible part and has to be painted.
  if ((sourceTop > height + 20 && targetTop > height + 20) ||
      (sourceTop + RowHeight < -20 && targetTop + RowHeight < -20))
    return;

  // Downwards the connector leaves below the source's bar and arrives above the target's; upwards
  // the other way round. sign is +1 downwards, -1 upwards.
  const bool down = targetTop > sourceTop;
  const double sign = down ? 1 : -1;
  const ArrowDirection vertical = down ? ArrowDirection::Down : ArrowDirection::Up;
  // The bar's centre lies 2 pixels below the middle of the row. For a RowHeight of 30, mid is 17
  // and the bar's edges are at 10 and 24.
  const double mid = RowHeight / 2.0 + 2;
  const double above = mid - 7;
  const double below = mid + 7;
  double sourceLeave = down ? below : above;   // distance of the source's attach point from its top
  double targetArrive = down ? above : below;  // distance of the target's attach point from its top
  // An item without height has no bar to attach to, so the connector meets it 4 pixels above the
  // row's top in either direction. The shift comes after down is settled, so it cannot turn the
  // direction round.
  if (FromItemHeight == 0) {
    sourceLeave = 0;
    sourceTop -= 4;
  }
  if (ToItemHeight == 0) {
    targetArrive = 0;
    targetTop -= 4;
  }
  const double half = PixelsPerDay / 2.0;
  const double xFrom = axis.DayCentre(FromDate);
  const double xTo = axis.DayCentre(ToDate);
  const TNorvaneDependencyType sourceType = Dependency.GetSourceType();
  const TNorvaneDependencyType targetType = Dependency.GetTargetType();
  const double targetOffset = Dependency.GetTargetOffset();
  const auto line = [&](QPointF a, QPointF b) { Canvas.DrawLine(a, b, Colour, Thickness, 1); };
  const auto arrow = [&](QPointF tip, ArrowDirection direction) {
    PaintArrowHead(tip, direction, Colour, Thickness, Canvas, PixelsPerDay);
  };

  const QPointF targetAttach(xTo, targetTop + targetArrive);
  // The whole part of a TDateTime is the day, so times within one day compare equal. A milestone
  // leading to an activity's start is left to the general path, which puts the arrow at the left
  // edge of the day rather than at its centre.
  if (std::floor(FromDate) == std::floor(ToDate) &&
      !(targetType == DEPENDENCY_ACT_START && sourceType == DEPENDENCY_MILESTONE)) {
    const QPointF sourceAttach(xFrom, sourceTop + sourceLeave);
    line(sourceAttach, targetAttach);
    arrow(sourceAttach, vertical);
    arrow(targetAttach, vertical);
    return;
  }

  QPointF start;
  // A completed activity without an offset is left from the right edge of its day at the bar's mid
  // height. Any other source is left from the day's centre, at the bar's upper or lower edge.
  if (sourceType == DEPENDENCY_ACT_COMPLETE && Dependency.GetSourceOffset() == 0) {
    start = QPointF(xFrom + half, sourceTop + mid);
    arrow(start, ArrowDirection::Right);
  } else {
    start = QPointF(xFrom, sourceTop + sourceLeave);
    arrow(start, vertical);
  }
  const bool milestoneTarget = targetType == DEPENDENCY_MILESTONE;
  // elbowY is where the vertical part turns. By default it is the middle of the target's bar,
  // entered from the left. For an offset or a milestone it stays 4 pixels short of the attach
  // point so that an arrow can arrive vertically: going down with a RowHeight of 30, the attach
  // point is 10 below the top and the elbow 6.
  double elbowY = targetTop + mid;
  if (ToItemHeight == 0)
    elbowY = targetTop;
  else if (targetOffset != 0 || milestoneTarget)
    elbowY = targetTop + targetArrive - 4 * sign;
  const double endX = EndsAtDayStart(targetType) ? xTo - half : xTo;

  line(start, QPointF(start.x(), elbowY));
  // The horizontal part is drawn only towards the right. At 20 pixels per day, a completion
  // centred at 50 starts at 60, and an activity start centred at 70 ends at 60 too, so the
  // vertical line alone reaches the arrow.
  if (endX > start.x()) line(QPointF(start.x(), elbowY), QPointF(endX, elbowY));
  const QPointF arrival(endX, targetTop + targetArrive);
  if (targetOffset > 0) {
    line(QPointF(endX, elbowY), arrival);
    arrow(arrival, vertical);
  } else if (milestoneTarget) {
    arrow(arrival, vertical);
  } else {
    arrow(QPointF(endX, elbowY), ArrowDirection::Right);
  }
}

// Draws a forecast as whiskers from P10 to P90, a box from P25 to P75 and a taller line at P50.
// The percentile dates are expected in ascending order; nothing here sorts them.
void PaintTimeLineBoxPlot(ITimeLineCanvas& Canvas, QPointF Scroll, const TimeLineSymbol* DeadlineSymbol,
                          bool ShowLeadLine, float MidY, TDateTime StartDate, float PixelsPerDay,
                          TDateTime ExpectedDate, TDateTime P10, TDateTime P25, TDateTime P50, TDateTime P75,
                          TDateTime P90, TDateTime DeadlineDate) {
  const Axis axis{Scroll, StartDate, PixelsPerDay};
  // The only early return comes before BeginScene, so a scene that is begun is also ended.
  if (!axis.Usable()) return;
  constexpr double kBoxHalf = 5;
  constexpr double kMedianHalf = 12;
  const TQuillon_StyleConfig& style = Style();
  const double y = MidY - Scroll.y();
  const auto c = [&axis](TDateTime d) { return axis.DayCentre(d); };
  Canvas.BeginScene();
  if (ShowLeadLine) Canvas.DrawLine(QPointF(3, y), QPointF(axis.XDay(P10), y), style.ColorPrioListElementBG, 3, 1);
  // The expected date is a cross that fills its whole day, from the day's left edge to its right,
  // while the percentile marks sit on day centres.
  const double xe = axis.XDay(ExpectedDate);
  Canvas.DrawLine(QPointF(xe, y - kBoxHalf), QPointF(xe + PixelsPerDay, y + kBoxHalf), style.ColorQZK_Dark, 1, 1);
  Canvas.DrawLine(QPointF(xe + PixelsPerDay, y - kBoxHalf), QPointF(xe, y + kBoxHalf), style.ColorQZK_Dark, 1, 1);

  const uint32_t ink = style.ColorQZK_Text;
  Canvas.DrawLine(QPointF(c(P10), y - kBoxHalf), QPointF(c(P10), y + kBoxHalf), ink, 1, 1);
  Canvas.DrawLine(QPointF(c(P90), y - kBoxHalf), QPointF(c(P90), y + kBoxHalf), ink, 1, 1);
  const QRectF box(QPointF(c(P25), y - kBoxHalf), QPointF(c(P75), y + kBoxHalf));
  // ShowLeadLine switches this fill as well as the lead line. The fill comes before the outline,
  // so the outline stays at full strength.
  if (ShowLeadLine) Canvas.FillRect(box, style.ColorQZK_Green, 0.5f);
  Canvas.StrokeRect(box, ink, 1, 1);
  Canvas.DrawLine(QPointF(c(P10), y), QPointF(c(P25), y), ink, 1, 1);
  Canvas.DrawLine(QPointF(c(P75), y), QPointF(c(P90), y), ink, 1, 1);
  Canvas.DrawLine(QPointF(c(P50), y - kMedianHalf), QPointF(c(P50), y + kMedianHalf), ink, 1, 1);
  // A DeadlineDate of 0 or less means there is none. The symbol is drawn last and lies over the
  // plot.
  if (DeadlineDate > 0 && DeadlineSymbol != nullptr) PaintSymbolAt(Canvas, *DeadlineSymbol, c(DeadlineDate), y);
  Canvas.EndScene();
}

// Paints one column per day, where element 0 is the unscrolled left end of the axis as in
// PaintDailyWorkLoad. A column's height is the probability's share of Height: 0.25 of 40 gives 10
// pixels above the bottom line. Grid lines mark 0, 25, 50, 75 and 100 percent and lie beneath the
// columns.
void PaintCompletionProbabilityCurve(uint32_t Colour, ITimeLineCanvas& Canvas, QPointF Scroll,
                                     std::span<const float> Probabilities, float Top, float PixelsPerDay,
                                     float Height) {
  const double y = Top - Scroll.y();
  // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
  if (!(PixelsPerDay > 0) || y < -Height || y - 2 > Canvas.Height()) return;
  const double width = Canvas.Width();
  const uint32_t grid = Style().ColorQZK_Dark;
  Canvas.BeginScene();
  for (const double at : {y, y + Height, y + Height / 2.0, y + Height / 4.0, y + 3.0 * Height / 4.0})
    Canvas.DrawLine(QPointF(1, at), QPointF(width, at), grid, 1, 1);
  const double bottom = y + Height;
  const auto first = static_cast<size_t>(std::max(0.0, std::floor(Scroll.x() / PixelsPerDay)));
  for (size_t i = first; i < Probabilities.size(); ++i) {
    const double x = static_cast<double>(i) * PixelsPerDay - Scroll.x();
    if (x >= width) break;
    const float p = Probabilities[i];
    if (x <= -PixelsPerDay || p <= 0) continue;
    const double columnTop = bottom - p * Height;
    // Once certainty is reached, a single rectangle covers the rest of the width and later
    // elements are not read, so the values are expected not to fall again. The break leaves only
    // the loop, and EndScene still runs.
    if (p >= 1) {
      Canvas.FillRect(QRectF(QPointF(x, columnTop), QPointF(width, bottom)), Colour, 0.5f);
      break;
    }
    Canvas.FillRect(QRectF(QPointF(x, columnTop), QPointF(x + PixelsPerDay, bottom)), Colour, 0.5f);
  }
  Canvas.EndScene();
}

}  // namespace quillon
