// The week arithmetic of time reporting (which column a day falls in, where a week starts, the
// week the page shows for a wanted day) and the commit-all question, texts as people know them.

#include <gtest/gtest.h>

#include <string>

#include "core/DateTime.h"
#include "views/time/entries/TimeReportWeek.h"

namespace quillon {
namespace {

// 2026-03-08 is a Sunday, 2026-03-09 a Monday, 2026-03-14 a Saturday.
struct WeekCase {
  // Used as the test's name, so it may hold only letters, digits and underscores.
  const char* Name;
  TDateTime Date;
  bool SundayWeeks;
  TDateTime ExpectedStart;
  // Counted from 0 at the start of the week to 6 at its end.
  int ExpectedColumn;
};

class TimeReportWeekTest : public ::testing::TestWithParam<WeekCase> {};

TEST_P(TimeReportWeekTest, PutsTheDayInItsWeekAndColumn)
{
  const WeekCase& c = GetParam();
  // The shift holds the choice between Monday and Sunday weeks. Start and column must be asked
  // with the same shift, or they would describe different weeks.
  const int32_t shift = TimeReportDayShift(c.SundayWeeks);
  EXPECT_EQ(TimeReportWeekStart(c.Date, shift), c.ExpectedStart);
  EXPECT_EQ(TimeReportDayColumn(c.Date, shift), c.ExpectedColumn);
}

// The same Sunday, 8 March, is tried both ways: it ends the Monday week that began on 2 March,
// column 6, and starts its own Sunday week, column 0. In the last case 0.9 of a day is 21:36,
// which must neither move the column nor remain in the start date.
INSTANTIATE_TEST_SUITE_P(
    Days, TimeReportWeekTest,
    ::testing::Values(WeekCase{"MondayOfMondayWeek", EncodeDate(2026, 3, 9), false, EncodeDate(2026, 3, 9), 0},
                      WeekCase{"SundayEndsMondayWeek", EncodeDate(2026, 3, 8), false, EncodeDate(2026, 3, 2), 6},
                      WeekCase{"SundayStartsSundayWeek", EncodeDate(2026, 3, 8), true, EncodeDate(2026, 3, 8), 0},
                      WeekCase{"SaturdayEndsSundayWeek", EncodeDate(2026, 3, 14), true, EncodeDate(2026, 3, 8), 6},
                      WeekCase{"MondayIsSecondInSundayWeek", EncodeDate(2026, 3, 9), true, EncodeDate(2026, 3, 8), 1},
                      WeekCase{"TimeOfDayIgnored", EncodeDate(2026, 3, 11) + 0.9, false, EncodeDate(2026, 3, 9), 2}),
    [](const ::testing::TestParamInfo<WeekCase>& info) { return std::string(info.param.Name); });

TEST(TimeReportActiveWeek, AFutureWeekFallsBackToTheCurrentWeeksLastDay)
{
  const TDateTime now = EncodeDate(2026, 3, 11) + 0.5;  // a Wednesday
  // 20 March lies after the current week of 9 to 15 March, so the last day of that week is shown
  // instead: 15 March, or 14 March when the shift is -1 and the week runs from 8 to 14 March.
  const TActiveWeek week = TimeReportActiveWeek(EncodeDate(2026, 3, 20), now, 0);
  EXPECT_EQ(week.AnchorMonday, EncodeDate(2026, 3, 9));
  EXPECT_EQ(week.ActiveDay, EncodeDate(2026, 3, 15));
  EXPECT_TRUE(week.IsCurrentWeek);
  const TActiveWeek sunday = TimeReportActiveWeek(EncodeDate(2026, 3, 20), now, -1);
  EXPECT_EQ(sunday.ActiveDay, EncodeDate(2026, 3, 14)) << "Sunday weeks end on Saturday";
}

TEST(TimeReportActiveWeek, AnEarlierWeekKeepsTheWantedDay)
{
  // 25 February is a Wednesday in the week of Monday 23 February. Only future weeks are pulled
  // back, so the wanted day stays as it is.
  const TActiveWeek week = TimeReportActiveWeek(EncodeDate(2026, 2, 25), EncodeDate(2026, 3, 11), 0);
  EXPECT_EQ(week.AnchorMonday, EncodeDate(2026, 2, 23));
  EXPECT_EQ(week.ActiveDay, EncodeDate(2026, 2, 25));
  EXPECT_FALSE(week.IsCurrentWeek);
}

TEST(TimeReportActiveWeek, OnASundayWithSundayWeeksTheWeekStartsThatSunday)
{
  // The anchor is the Monday after; the shown week runs Sunday to Saturday.
  const TActiveWeek week = TimeReportActiveWeek(EncodeDate(2026, 3, 8), EncodeDate(2026, 3, 8) + 0.4, -1);
  // With Monday weeks this Sunday would belong to the week of 2 March. With the shift of -1 it
  // opens the next one, so the anchor lies one day after both the wanted day and today.
  EXPECT_EQ(week.AnchorMonday, EncodeDate(2026, 3, 9));
  EXPECT_EQ(IncDay(week.AnchorMonday, -1), EncodeDate(2026, 3, 8));
  EXPECT_TRUE(week.IsCurrentWeek);
}

struct CommitCase {
  const char* Name;
  // In order: already committed, not committable, ready to commit, ready without time, ready
  // without comment. The last two are part of the third and are not added to it.
  TCommitAllCounts Counts;
  const char* Expected;
};

class CommitAllMessageTest : public ::testing::TestWithParam<CommitCase> {};

TEST_P(CommitAllMessageTest, SaysWhatWillBeCommitted)
{
  EXPECT_EQ(CommitAllMessage(GetParam().Counts), GetParam().Expected);
}

// The question stands first, and each note that applies follows on its own line, separated by
// carriage returns. {1, 2, 3, 2, 3} gives 3 to commit, 2 without time, 3 without comment and 2
// that cannot be committed. With none ready the remaining counts choose the notice: {1, 2, 0, 0,
// 0} still has open entries and so does not say that all are committed.
INSTANTIATE_TEST_SUITE_P(
    Messages, CommitAllMessageTest,
    ::testing::Values(
        CommitCase{"TwoWithOneWithoutTimeAndOneWithoutActivity", {0, 1, 2, 1, 0},
                   "Do you want to commit 2 entires?\r\rOne entry has no time!\rThere is one entry that can not be commited!"},
        CommitCase{"AllOfThree", {0, 0, 3, 0, 0}, "Do you want to commit all entries?\r"},
        CommitCase{"One", {0, 0, 1, 0, 1}, "Do you want to commit one entry?\r\rOne entry has no comment!"},
        CommitCase{"SeveralNotes", {1, 2, 3, 2, 3},
                   "Do you want to commit 3 entires?\r\r2 of the entries have no time!\r3 of the entries have no "
                   "comment!\rThere are 2 entries that can not be commited!"},
        CommitCase{"OnlyCommitted", {4, 0, 0, 0, 0}, "All entries are already commited."},
        CommitCase{"OnlyWithoutActivity", {1, 2, 0, 0, 0}, "There are no entries ready to commit!"},
        CommitCase{"Nothing", {0, 0, 0, 0, 0}, "There are no entries to commit."}),
    [](const ::testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.Name); });

TEST(TimeReportHours, TwoDecimals)
{
  // The number of decimals is fixed, so trailing zeros stay and zero is written in full. The cells
  // of the lists show the same form.
  EXPECT_EQ(FormatHours2(1.5), "1.50");
  EXPECT_EQ(FormatHours2(0), "0.00");
  EXPECT_EQ(FormatHours1(0.5), "0.5");
}

}  // namespace
}  // namespace quillon
