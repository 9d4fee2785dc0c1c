/*
 * Works out the first periods, the from-date limits, the timeline zoom and the chart buckets by
 * plain date arithmetic, with no shared state. Callers pass today in, and its time of day is cut
 * off before any comparison.
 */
#include "views/data/DataPageDates.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// 1 October 2012: the follow-up page shows nothing older.
constexpr TDateTime kFollowUpEarliest = 41183;

}  // namespace

std::pair<TDateTime, TDateTime> ExploreInitialPeriod(TDateTime Today)
{
  const TDateTime end = DateOf(Today);
  TDateTime start = StartOfMonth(end);
  // On 10 March the difference is 9, so the period starts on 1 February; on 15 March it is 14 and
  // 1 March stays.
  if (end - start < 14) start = IncMonth(start, -1);
  return {start, end};
}

TDateTime FollowUpInitialFromDate(TDateTime Today)
{
  const TDateTime today = DateOf(Today);
  const TDateTime first = StartOfMonth(today);
  // Here today is at most the 7th, so ten days back always lands in the previous month.
  return today - first < 7 ? StartOfMonth(IncDay(today, -10)) : first;
}

TDateTime FollowUpClampFromDate(TDateTime FromDate, TDateTime Today)
{
  TDateTime from = DateOf(FromDate);
  const TDateTime today = DateOf(Today);
  // Stepping back a day first keeps the result before today even on a Monday, which then gives the
  // Monday a week earlier.
  if (from >= today) from = StartOfWeek(IncDay(today, -1));
  if (from < kFollowUpEarliest) from = kFollowUpEarliest;
  return from;
}

TTimelineZoom TimelineInitialZoom(float Width, int NumberOfDays)
{
  TTimelineZoom zoom;
  const int days = std::max(1, NumberOfDays);
  zoom.PixelsPerDay = std::clamp(Width / static_cast<float>(days), 1.0F, 20.0F);
  const float full = static_cast<float>(days) * zoom.PixelsPerDay;
  // With a width of 800, 1000 days clamp to 1 pixel each and pan by 200; 10 days clamp to 20, fill
  // only 200 and need no pan.
  zoom.PanOffset = full > Width ? full - Width : 0.0F;
  return zoom;
}

std::vector<TDateTime> DiagramWeekStarts(TDateTime Start, TDateTime End)
{
  std::vector<TDateTime> starts;
  const TDateTime monday = StartOfWeek(DateOf(Start));
  // An End exactly on a Monday adds no bucket for that day; an End at or before the first Monday
  // gives an empty list.
  const auto weeks = static_cast<int64_t>(std::ceil((End - monday) / 7.0));
  for (int64_t k = 0; k < weeks; ++k) starts.push_back(IncDay(monday, 7 * k));
  return starts;
}

std::vector<TDateTime> DiagramMonthStarts(TDateTime Start, TDateTime End)
{
  std::vector<TDateTime> starts;
  for (TDateTime first = StartOfMonth(DateOf(Start)); first < End; first = IncMonth(first, 1)) starts.push_back(first);
  return starts;
}

}  // namespace quillon
