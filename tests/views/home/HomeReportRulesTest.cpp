// The reported-time panel's weeks and sums, and which status reports the latest-updates panel lists
// and in which order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/reports/TNorvaneActReportEntry.h"
#include "model/work/TNorvaneTimeReportEntry.h"
#include "views/home/rules/HomeLatestUpdatesRules.h"
#include "views/home/rules/HomeReportedTimeRules.h"

namespace quillon {
namespace {

// Checks the rules behind two home panels without widgets or a data store: where a week starts,
// which hours and time stamps a weekly sum takes in, how uncommitted hours are worded, and how
// many status reports are listed in which order. Entry and Report build the entries in memory, and
// the tests pass in the dates, so no result depends on the clock. Dates are day counts with the
// time of day as a fraction: monday + 6.7 is still Sunday, monday + 7 is the next week.
std::shared_ptr<INorvaneTimeReportEntry> Entry(int32_t Person, TDateTime Date, float Hours, TDateTime Stamp = 0)
{
  auto entry = std::make_shared<TNorvaneTimeReportEntry>();
  entry->SetPersonId(Person);
  entry->SetDate(Date);
  entry->SetTime(Hours);
  entry->SetTimeStamp(Stamp);
  return entry;
}

struct TWeekCase {
  const char* Name;
  TDateTime Today;
  // 0 starts the week on Monday and 7 on Sunday.
  int32_t FirstDayOfWeek;
  TDateTime ExpectedStart;
};

class HomeReportedTimeWeeks : public ::testing::TestWithParam<TWeekCase> {};

TEST_P(HomeReportedTimeWeeks, TodayAlwaysLiesInTheCurrentWeek)
{
  const TWeekCase& c = GetParam();
  const TDateTime start = HomeReportedTime_WeekStart(c.Today, c.FirstDayOfWeek);
  EXPECT_EQ(start, c.ExpectedStart);
  EXPECT_LE(start, c.Today);
  EXPECT_LT(c.Today, start + 7);
  // The third argument goes back whole weeks: 4 moves a start of 2 March to 2 February, 28 days
  // earlier.
  EXPECT_EQ(HomeReportedTime_WeekStart(c.Today, c.FirstDayOfWeek, 4), c.ExpectedStart - 28);
}

// Sunday 8 March shows the difference: it closes the week of 2 March when Monday comes first, but
// opens its own week when Sunday does.
const TWeekCase kWeekCases[] = {
    // 2026-03-04 is a Wednesday, 2026-03-08 a Sunday, 2026-03-02 a Monday.
    {"MondayFirstOnWednesday", EncodeDate(2026, 3, 4), 0, EncodeDate(2026, 3, 2)},
    {"MondayFirstOnSunday", EncodeDate(2026, 3, 8), 0, EncodeDate(2026, 3, 2)},
    {"SundayFirstOnWednesday", EncodeDate(2026, 3, 4), 7, EncodeDate(2026, 3, 1)},
    {"SundayFirstOnSunday", EncodeDate(2026, 3, 8), 7, EncodeDate(2026, 3, 8)},
    {"SundayFirstOnSaturday", EncodeDate(2026, 3, 7), 7, EncodeDate(2026, 3, 1)},
};

INSTANTIATE_TEST_SUITE_P(Weeks, HomeReportedTimeWeeks, ::testing::ValuesIn(kWeekCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HomeReportedTimeSums, WeekSumsCountTheirWeekOnlyAndKeepTheLatestStamp)
{
  const TDateTime monday = EncodeDate(2026, 3, 2);
  const TNorvaneTimeReportEntryList entries = {
      Entry(1, monday, 2, monday + 0.5), Entry(1, monday + 6, 3, monday + 6.7), Entry(1, monday + 7, 5, monday + 7.1),
      Entry(2, monday + 1, 4, monday + 9), Entry(1, monday - 1, 1, monday)};
  TDateTime last = 0;
  // Person 1 has 2 hours on Monday and 3 on Sunday, which makes 5. The entries at monday + 7 and
  // monday - 1 belong to the neighbouring weeks.
  EXPECT_FLOAT_EQ(HomeReportedTime_CalcSum(entries, monday, 1, last), 5.0F);
  EXPECT_DOUBLE_EQ(last, monday + 6.7);
  // Person 0 means everybody, so person 2's 4 hours bring the sum to 9. An entry is chosen by its
  // date and not its stamp, so the latest stamp may lie after the week, here at monday + 9.
  EXPECT_FLOAT_EQ(HomeReportedTime_CalcSum(entries, monday, 0, last), 9.0F);
  EXPECT_DOUBLE_EQ(last, monday + 9);
  EXPECT_FLOAT_EQ(HomeReportedTime_CalcSum(entries, monday + 14, 1, last), 0.0F);
  // An empty week resets the stamp to 0 instead of leaving the previous call's value.
  EXPECT_DOUBLE_EQ(last, 0);
}

TEST(HomeReportedTimeSums, NotCommittedShowsZeroUpToFiveHundredthsOfAnHour)
{
  // Starts as true so that the first check proves the function clears it.
  bool highlighted = true;
  EXPECT_EQ(HomeReportedTime_NotCommittedText(10.05, 10, highlighted), QStringLiteral("0"));
  EXPECT_FALSE(highlighted);
  EXPECT_EQ(HomeReportedTime_NotCommittedText(8, 10, highlighted), QStringLiteral("0"));
  EXPECT_EQ(HomeReportedTime_NotCommittedText(12.5, 10, highlighted), QStringLiteral("2.5 h"));
  EXPECT_TRUE(highlighted);
}

TEST(HomeReportedTimeSums, WeekNumberOfASundayStartIsTheFollowingMondays)
{
  // ISO 8601 puts this Sunday at the end of week 9, so a plain ISO number would be one too low for
  // a week that starts on it.
  EXPECT_EQ(HomeReportedTime_WeekNumber(EncodeDate(2026, 3, 1)), 10);  // Sunday before ISO week 10
  EXPECT_EQ(HomeReportedTime_WeekNumber(EncodeDate(2026, 3, 2)), 10);
}

// --- Latest updates ---

std::shared_ptr<INorvaneActReportEntry> Report(TDateTime Date)
{
  auto entry = std::make_shared<TNorvaneActReportEntry>();
  entry->SetDate(Date);
  return entry;
}

TEST(HomeLatestUpdates, TheNewestThreeAreListedWhateverTheirAgeThenOnlyTheLast35Days)
{
  const TDateTime today = EncodeDate(2026, 3, 4);
  EXPECT_EQ(HomeLatest_ActReportCount({Report(today - 100), Report(today - 120), Report(today - 130), Report(today - 140)},
                                      today),
            3U);
  // Counting runs from the front and ends at the first report past the third that is older than 35
  // days. today - 36 ends it at 4, and today - 2 behind it is not reached, so the list has to come
  // newest first.
  EXPECT_EQ(HomeLatest_ActReportCount({Report(today), Report(today - 1), Report(today - 35), Report(today - 35),
                                       Report(today - 36), Report(today - 2)},
                                      today),
            4U);
  EXPECT_EQ(HomeLatest_ActReportCount({}, today), 0U);
}

TEST(HomeLatestUpdates, NewestFirstEqualTimesByIdAndOneRowPerRisk)
{
  // Each key holds a time, an id, a risk flag and its original index. At time 12 the larger id 9
  // precedes 7, and the index lets a caller find the entry again after sorting.
  std::vector<THomeLatestKey> keys = {
      {10, 5, false, 0}, {12, 7, true, 1}, {12, 9, false, 2}, {11, 7, true, 3}, {9, 8, true, 4}};
  HomeLatest_Order(keys);
  std::vector<size_t> order;
  std::vector<bool> shown;
  for (const auto& key : keys) {
    order.push_back(key.Index);
    shown.push_back(key.Shown);
  }
  EXPECT_EQ(order, (std::vector<size_t>{2, 1, 3, 0, 4}));
  // The older report on risk 7 stays unseen.
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, true}));
}

}  // namespace
}  // namespace quillon
