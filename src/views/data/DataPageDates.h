#pragma once

// The date rules of the data page's sub-pages, as plain functions of "today" so they can be tried
// for any day. Dates are days since 1899-12-30; whole days unless said otherwise.

#include <utility>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

// The Explore view's first period: from the first of this month (of the previous month while the
// end lies less than 14 days after that first) to today.
std::pair<TDateTime, TDateTime> ExploreInitialPeriod(TDateTime Today);
// The follow-up page's first from date: the first of this month, or of the previous month while
// today lies less than 7 days after it.
TDateTime FollowUpInitialFromDate(TDateTime Today);
// A from date the user chose: today or later becomes the Monday of yesterday's week; before
// 1 October 2012 becomes that day.
TDateTime FollowUpClampFromDate(TDateTime FromDate, TDateTime Today);
// The timeline's first zoom (pixels per day, 1 to 20) and pan (pixels) so that the days from the
// start to today fill Width and today sits at the right edge.
struct TTimelineZoom {
  float PixelsPerDay = 1;
  float PanOffset = 0;
};
TTimelineZoom TimelineInitialZoom(float Width, int NumberOfDays);

// The diagrams' week buckets from Start to End: the Mondays of ceil((End - Monday of Start's week) /
// 7) weeks. A Wednesday to the Wednesday two weeks later gives three weeks.
std::vector<TDateTime> DiagramWeekStarts(TDateTime Start, TDateTime End);
// The month buckets: the first days from Start's month on that lie before End.
std::vector<TDateTime> DiagramMonthStarts(TDateTime Start, TDateTime End);

}  // namespace quillon
