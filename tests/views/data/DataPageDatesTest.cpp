// The data page's date rules as named cases: the Explore view's first period, the follow-up page's
// first and clamped from dates, and the timeline's first zoom.

#include <gtest/gtest.h>

#include <string>

#include "views/data/DataPageDates.h"

namespace quillon::test {
namespace {

// Checks the date arithmetic of the data page against literal dates, so no result depends on the
// day the tests run. Three tables each feed one parameterised test, whose instantiation turns the
// row's Name into the test name; two plain tests cover the follow-up page's first from date and
// the diagrams' week and month starts. Dates are whole days, with a fraction added where the time
// of day must not matter.
struct TPeriodCase {
  const char* Name;
  TDateTime Today;
  TDateTime Start;
};

class ExploreInitialPeriodTest : public testing::TestWithParam<TPeriodCase> {};

TEST_P(ExploreInitialPeriodTest, StartsOnAFirstOfTheMonthAtLeastFourteenDaysBack) {
  // The added 0.4 is a time of day (0.4 x 24 = 9.6 hours); the end must still come out as the
  // plain day.
  const auto [start, end] = ExploreInitialPeriod(GetParam().Today + 0.4);
  EXPECT_EQ(start, GetParam().Start);
  EXPECT_EQ(end, GetParam().Today);
}

// The limit lies between the 14th and the 15th: 15 March less 14 days is 1 March, still this
// month, while 14 March less 14 is 28 February.
INSTANTIATE_TEST_SUITE_P(Days, ExploreInitialPeriodTest,
                         testing::Values(TPeriodCase{"FifthTakesThePreviousMonth", EncodeDate(2025, 3, 5), EncodeDate(2025, 2, 1)},
                                         TPeriodCase{"TwentiethTakesThisMonth", EncodeDate(2025, 3, 20), EncodeDate(2025, 3, 1)},
                                         TPeriodCase{"FourteenthTakesThePreviousMonth", EncodeDate(2025, 3, 14), EncodeDate(2025, 2, 1)},
                                         TPeriodCase{"FifteenthTakesThisMonth", EncodeDate(2025, 3, 15), EncodeDate(2025, 3, 1)},
                                         TPeriodCase{"JanuaryReachesBackAYear", EncodeDate(2025, 1, 2), EncodeDate(2024, 12, 1)}),
                         [](const testing::TestParamInfo<TPeriodCase>& Info) { return std::string(Info.param.Name); });

struct TFromCase {
  const char* Name;
  TDateTime Chosen;
  TDateTime Expected;
};

const TDateTime kToday = EncodeDate(2025, 3, 12);  // a Wednesday

class FollowUpClampTest : public testing::TestWithParam<TFromCase> {};

TEST_P(FollowUpClampTest, KeepsTheFromDateBeforeTodayAndNotBeforeOctober2012) {
  EXPECT_EQ(FollowUpClampFromDate(GetParam().Chosen, kToday), GetParam().Expected);
}

// Today and 1 April both give Monday 10 March: the week is that of yesterday, 11 March, not that
// of the chosen date.
INSTANTIATE_TEST_SUITE_P(
    Dates, FollowUpClampTest,
    testing::Values(TFromCase{"TodayBecomesMondayOfYesterdaysWeek", kToday, EncodeDate(2025, 3, 10)},
                    TFromCase{"FutureBecomesMondayOfYesterdaysWeek", EncodeDate(2025, 4, 1), EncodeDate(2025, 3, 10)},
                    TFromCase{"YesterdayStays", EncodeDate(2025, 3, 11), EncodeDate(2025, 3, 11)},
                    TFromCase{"Year2011BecomesFirstOctober2012", EncodeDate(2011, 6, 1), EncodeDate(2012, 10, 1)},
                    TFromCase{"FirstOctober2012Stays", EncodeDate(2012, 10, 1), EncodeDate(2012, 10, 1)}),
    [](const testing::TestParamInfo<TFromCase>& Info) { return std::string(Info.param.Name); });

TEST(FollowUpInitialFromDateTest, TheThirdTakesThePreviousMonthTheEighthThisOne) {
  EXPECT_EQ(FollowUpInitialFromDate(EncodeDate(2025, 3, 3)), EncodeDate(2025, 2, 1));
  // Seven days decide: 8 March less 7 is 1 March, but 7 March less 7 is 28 February, so the month
  // before is taken.
  EXPECT_EQ(FollowUpInitialFromDate(EncodeDate(2025, 3, 8)), EncodeDate(2025, 3, 1));
  // On a Monday 6 March (five days after the first) a Monday-based week would not matter: days count.
  EXPECT_EQ(FollowUpInitialFromDate(EncodeDate(2025, 3, 7)), EncodeDate(2025, 2, 1));
}

struct TZoomCase {
  const char* Name;
  float Width;
  int Days;
  float PixelsPerDay;
  float PanOffset;
};

class TimelineZoomTest : public testing::TestWithParam<TZoomCase> {};

TEST_P(TimelineZoomTest, FillsTheWidthWithTodayAtTheRightEdge) {
  const TTimelineZoom zoom = TimelineInitialZoom(GetParam().Width, GetParam().Days);
  EXPECT_FLOAT_EQ(zoom.PixelsPerDay, GetParam().PixelsPerDay);
  EXPECT_FLOAT_EQ(zoom.PanOffset, GetParam().PanOffset);
}

// 800 / 10 = 80 is cut to 20, and 200 used pixels need no offset. 1000 / 1101 is raised to 1, so
// 1101 - 1000 = 101 pixels overhang. 900 / 100 = 9 fits exactly.
INSTANTIATE_TEST_SUITE_P(Widths, TimelineZoomTest,
                         testing::Values(TZoomCase{"FewDaysCapAtTwenty", 800, 10, 20, 0},
                                         TZoomCase{"ManyDaysFloorAtOne", 1000, 1101, 1, 101},
                                         TZoomCase{"Between", 900, 100, 9, 0}),
                         [](const testing::TestParamInfo<TZoomCase>& Info) { return std::string(Info.param.Name); });

TEST(DiagramBucketsTest, AWednesdayToTheWednesdayTwoWeeksLaterHasThreeWeeks) {
  const TDateTime wednesday = EncodeDate(2025, 3, 12);
  const std::vector<TDateTime> weeks = DiagramWeekStarts(wednesday, IncDay(wednesday, 14));
  // Ends the test on a wrong count, since front() and back() are undefined on an empty vector. The
  // Mondays are 10, 17 and 24 March.
  ASSERT_EQ(weeks.size(), 3U);
  EXPECT_EQ(weeks.front(), EncodeDate(2025, 3, 10));
  EXPECT_EQ(weeks.back(), EncodeDate(2025, 3, 24)) << "the last week holds the end";
  EXPECT_EQ(DiagramMonthStarts(EncodeDate(2025, 1, 20), EncodeDate(2025, 3, 1)),
            (std::vector<TDateTime>{EncodeDate(2025, 1, 1), EncodeDate(2025, 2, 1)}))
      << "a month counts when its first day lies before the end";
}

}  // namespace
}  // namespace quillon::test
