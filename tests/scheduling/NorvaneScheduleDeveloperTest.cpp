/*
 * Checks the day-by-day capacity of a plan's developers: placing hours on a person's free days,
 * asking when work would end, and restoring the rows for another pass. The fixture sets up a plan
 * with free weekends, a normal and an imaginary developer, and Make builds the rows and resets
 * them, which a schedule needs before its first placement. Placements use up free hours and answer
 * the index of the day the work ends, or -1 when it does not fit. Tables cover the worked cases,
 * while two tests with seeded random placements compare the schedule with a plain day-by-day walk
 * and with a whole copy. The rest covers busy counts, the recorded pieces of work and the
 * first-day reduction.
 */
#include "scheduling/NorvaneScheduleDeveloper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture/PlanFixture.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {
namespace {

// 2024-01-05 is a Friday: days 1 and 2 are the weekend, day 3 Monday.
const TDateTime kFriday = EncodeDate(2024, 1, 5);
// Days 0 to 19 from that Friday. The weekends fall on days 1 and 2, 8 and 9, and 15 and 16, which
// leaves 14 work days.
constexpr int32_t kLength = 20;
constexpr int32_t kAct = 501;

TPlanFixture::TPersonFields Person(const std::string& initials, int32_t id, bool developer = true) {
  TPlanFixture::TPersonFields fields;
  fields.Initials = initials;
  fields.Developer = developer;
  fields.Id = id;
  return fields;
}

// Fills one schedule rule, leaving the conditions and the effect at 0 unless given. The tests use
// person 0 for rules that are not tied to one person.
TPlanFixture::TScheduleRuleFields Rule(int32_t person, TNorvaneWorkScheduleRuleType type, TDateTime a = 0,
                                     TDateTime b = 0, int32_t dow = 0, float effect = 0) {
  TPlanFixture::TScheduleRuleFields fields;
  fields.Person = person;
  fields.RuleType = static_cast<int32_t>(type);
  fields.ConditionDateA = a;
  fields.ConditionDateB = b;
  fields.ConditionDoW = dow;
  fields.Effect = effect;
  return fields;
}

class TDevSchedInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The day-of-week values 5 and 6 are the two weekend days, so days 1 and 2 have no hours in
    // the rows below.
    plan->AddScheduleRule(Rule(0, TNWS_DOWHOLIDAY, 0, 0, 6));
    plan->AddScheduleRule(Rule(0, TNWS_DOWFFREE, 0, 0, 5));
    dev = plan->AddPerson(Person("DV", 11));
    // Placed between the two developers on purpose of the index checks: a person who is no
    // developer takes no index, so the imaginary one gets 1 and not 2.
    plan->AddPerson(Person("NO", 12, false));
    ghost = plan->AddPerson(Person("IM", 13));
    ghost->SetImaginary(true);
  }

  // A capacity with its rows made and a pass started.
  TDevSchedInstance Make(int32_t length = kLength) {
    TDevSchedInstance sched(plan, length, kFriday);
    sched.MakeBaseSchedule();
    // The reset brings the rows just made into use as free hours, so it has to follow
    // MakeBaseSchedule.
    sched.ResetDevSchedules();
    return sched;
  }

  // Copies the row. A span has no equality operator and shows later changes of the schedule, while
  // the copy can be compared and kept as a snapshot.
  static std::vector<float> Row(std::span<const float> row) { return {row.begin(), row.end()}; }

  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvanePersonsItem> dev;
  std::shared_ptr<TNorvanePersonsItem> ghost;
};

// Person ids are translated to indexes that count developers alone: 11, 12 and 13 give 0, -1 and
// 1. An unknown id gives -1 as well.
TEST_F(TDevSchedInstanceTest, PersonsAreTheDevelopersInListOrder) {
  const TDevSchedInstance sched = Make();
  EXPECT_EQ(sched.GetDevCount(), 2);
  EXPECT_EQ(sched.FindDevIndex(11), 0);
  EXPECT_EQ(sched.FindDevIndex(13), 1);
  EXPECT_EQ(sched.FindDevIndex(12), -1);  // not a developer
  EXPECT_EQ(sched.FindDevIndex(99), -1);
  EXPECT_FALSE(sched.IsDevImaginary(0));
  EXPECT_TRUE(sched.IsDevImaginary(1));
  EXPECT_EQ(sched.GetDev(0), dev);
}

TEST_F(TDevSchedInstanceTest, RowsFollowTheRules) {
  // A vacation whose first and last day are both the Monday, day 3: the end date is included, so
  // exactly that day drops to 0.
  plan->AddScheduleRule(Rule(11, TNWS_LEAVE_VACATION, kFriday + 3, kFriday + 3));
  const TDevSchedInstance sched = Make();
  EXPECT_EQ(Row(sched.GetBaseSchedule()).size(), static_cast<size_t>(kLength));
  const std::vector<float> expectedStart{8, 0, 0, 0, 8, 8};
  std::vector<float> row = Row(sched.DevScheduledAvailability(0));
  EXPECT_EQ(std::vector<float>(row.begin(), row.begin() + 6), expectedStart);
  // Before any placement the free hours equal the planned ones.
  EXPECT_EQ(Row(sched.DevAvailability(0)), row);
  // The vacation belongs to person 11, so the base schedule keeps its 8 hours on that Monday.
  EXPECT_FLOAT_EQ(sched.GetBaseSchedule()[3], 8);
}

// Schedule(hours, start day) for the 8-hour developer from a Friday with a free weekend.
struct ScheduleCase {
  std::string name;
  float hours;
  int32_t startDay;
  // The index of the day on which the last hour is done, or -1 when the hours do not fit.
  int32_t answer;
  std::vector<float> freeAfter;  // days 0..5
  // Days 0 to 5. For a normal person a day counts as busy when the placement leaves no free hours
  // on it; a partly used day stays at 0.
  std::vector<int32_t> busyAfter;
};

class TDevSchedInstanceScheduleTest : public TDevSchedInstanceTest,
                                      public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(TDevSchedInstanceScheduleTest, ConsumesTheFreeHoursDayByDay) {
  const ScheduleCase& c = GetParam();
  TDevSchedInstance sched = Make();
  EXPECT_EQ(sched.Schedule(c.hours, c.startDay, 0, kAct), c.answer);
  const std::vector<float> free = Row(sched.DevAvailability(0));
  EXPECT_EQ(std::vector<float>(free.begin(), free.begin() + 6), c.freeAfter);
  const auto busy = sched.DevBusyCount(0);
  EXPECT_EQ(std::vector<int32_t>(busy.begin(), busy.begin() + 6), c.busyAfter);
}

// Ten hours take all 8 of Friday, pass the weekend and take 2 of Monday, so the answer is 3, with
// 6 hours left there and Friday alone busy. Exactly 8 hours end on day 0 and do not run over to
// Monday. Three hours from Saturday wait for day 3, whereas zero or negative hours answer the
// start day as given, even a weekend day, and use nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDevSchedInstanceScheduleTest,
    ::testing::Values(ScheduleCase{"TenHoursFromAFridayEndOnMonday", 10, 0, 3, {0, 0, 0, 6, 8, 8}, {1, 0, 0, 0, 0, 0}},
                      ScheduleCase{"ExactlyOneDay", 8, 0, 0, {0, 0, 0, 8, 8, 8}, {1, 0, 0, 0, 0, 0}},
                      ScheduleCase{"StartingOnTheWeekend", 3, 1, 3, {8, 0, 0, 5, 8, 8}, {0, 0, 0, 0, 0, 0}},
                      ScheduleCase{"ZeroHoursAnswerTheStartDay", 0, 4, 4, {8, 0, 0, 8, 8, 8}, {0, 0, 0, 0, 0, 0}},
                      ScheduleCase{"NegativeHoursAnswerTheStartDay", -2, 2, 2, {8, 0, 0, 8, 8, 8}, {0, 0, 0, 0, 0, 0}},
                      ScheduleCase{"ANegativeStartDayCountsAsDayZero", 4, -3, 0, {4, 0, 0, 8, 8, 8}, {0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return info.param.name; });

TEST_F(TDevSchedInstanceTest, ZeroHoursAnswerTheStartDayEvenWithoutCapacity) {
  TDevSchedInstance sched = Make();
  // The 14 work days hold 112 hours, so 1000 use up the whole row and still fail.
  ASSERT_EQ(sched.Schedule(1000, 0, 0, kAct), -1);
  EXPECT_EQ(sched.Schedule(0, 5, 0, kAct), 5);
}

TEST_F(TDevSchedInstanceTest, WorkBeyondTheHorizonAnswersMinusOneAndStaysConsumed) {
  TDevSchedInstance sched = Make(7);  // Fri .. Thu: 5 work days
  // Five days of 8 hours hold 40, so the last of the 41 hours finds no place. The 40 hours already
  // taken are not given back, which is why even one hour fails afterwards.
  EXPECT_EQ(sched.Schedule(41, 0, 0, kAct), -1);
  for (float f : sched.DevAvailability(0)) EXPECT_EQ(f, 0);
  EXPECT_EQ(sched.Schedule(1, 0, 0, kAct), -1);
}

TEST_F(TDevSchedInstanceTest, NoPersonIndexPlacesNothing) {
  TDevSchedInstance sched = Make();
  EXPECT_EQ(sched.Schedule(4, 0, -1, kAct), -1);
  // With two developers the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(sched.Schedule(4, 0, 2, kAct), -1);
  EXPECT_EQ(sched.WhenWouldItBeDone(0, -1, 4), -1);
}

TEST_F(TDevSchedInstanceTest, FirstDayReductionLowersDayZeroFromTheNextPass) {
  TDevSchedInstance sched = Make();
  // The reduction is stored here and applied by the reset, so a pass under way keeps its hours.
  sched.AdjustDevSchedulesFirstDay(3);
  EXPECT_EQ(sched.DevAvailability(0)[0], 8);  // not before the reset
  sched.ResetDevSchedules();
  EXPECT_EQ(sched.DevAvailability(0)[0], 5);
  EXPECT_EQ(sched.DevScheduledAvailability(0)[0], 5);
  // This one keeps the first day's hours without the reduction: 8, where the planned row now says
  // 5.
  EXPECT_EQ(sched.DevScheduledFirstDayAvailability(0), 8);
  // Five hours go to the shortened Friday and the sixth to Monday, day 3. Without the reduction
  // the work would have ended on day 0.
  EXPECT_EQ(sched.Schedule(6, 0, 0, kAct), 3);
  sched.AdjustDevSchedulesFirstDay(10);
  sched.ResetDevSchedules();
  EXPECT_EQ(sched.DevAvailability(0)[0], 0);  // a negative remainder gives 0
  // Each call replaces the earlier reduction instead of adding to it, so 0 brings back the full 8
  // hours.
  sched.AdjustDevSchedulesFirstDay(0);
  sched.ResetDevSchedules();
  EXPECT_EQ(sched.DevAvailability(0)[0], 8);
}

TEST_F(TDevSchedInstanceTest, AnImaginaryPersonTakesOverlappingWorkAndIsBusyEveryDayItWorks) {
  TDevSchedInstance sched = Make();
  // Each activity takes 8 hours on Friday and 2 on Monday. The second ends on the same day as the
  // first because an imaginary person's free hours are not used up.
  EXPECT_EQ(sched.Schedule(10, 0, 1, kAct), 3);
  EXPECT_EQ(sched.Schedule(10, 0, 1, kAct + 1), 3);
  EXPECT_EQ(Row(sched.DevAvailability(1)), Row(sched.DevScheduledAvailability(1)));
  const auto busy = sched.DevBusyCount(1);
  // Days 0 and 3 are counted once per activity, although Monday has just 2 hours of work from
  // each. For a normal person a partly used day would not count.
  EXPECT_EQ(std::vector<int32_t>(busy.begin(), busy.begin() + 5), (std::vector<int32_t>{2, 0, 0, 2, 0}));
}

// An activity that goes on from its own earlier work on its start day (Friday, day 0).
struct GoOnCase {
  std::string name;
  int32_t person;  // 0 normal, 1 imaginary
  float hours;
  // Hours this activity has already worked on day 0, handed to Schedule by reference.
  float hoursOnStartDay;
  int32_t answer;
  // What the same variable holds afterwards: the activity's total on the answer day, including the
  // earlier hours if it ends on the start day.
  float hoursOnAnswerDay;
};

class TDevSchedInstanceGoOnTest : public TDevSchedInstanceTest, public ::testing::WithParamInterface<GoOnCase> {};

TEST_P(TDevSchedInstanceGoOnTest, NeverWorksMoreThanTheDayOnOneActivity) {
  const GoOnCase& c = GetParam();
  TDevSchedInstance sched = Make();
  // Goes in with the hours of the start day and comes back with those of the answer day, so it
  // needs a variable of its own.
  float hoursOnDay = c.hoursOnStartDay;
  EXPECT_EQ(sched.Schedule(c.hours, 0, c.person, kAct, hoursOnDay), c.answer);
  EXPECT_FLOAT_EQ(hoursOnDay, c.hoursOnAnswerDay);
}

// The imaginary person with 3 hours done has 5 left on Friday, so 10 more end on Monday with 5.
// With 8 done nothing is left, and 2 hours move to Monday. For the normal person the 3 hours are
// not taken off again: the 8 free hours of Friday are all used and 2 remain for Monday. Work that
// ends on Friday adds up instead: 3 and 4 give 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDevSchedInstanceGoOnTest,
    ::testing::Values(GoOnCase{"ImaginaryPersonsDayHoldsOnlyWhatIsLeftOfIt", 1, 10, 3, 3, 5},
                      GoOnCase{"ImaginaryPersonFinishesOnTheStartDay", 1, 4, 3, 0, 7},
                      GoOnCase{"ImaginaryPersonsFullDayGoesOnAfterTheWeekend", 1, 2, 8, 3, 2},
                      // A normal person's free hours already show the earlier work.
                      GoOnCase{"NormalPersonUsesTheFreeHours", 0, 10, 3, 3, 2},
                      GoOnCase{"NormalPersonFinishesOnTheStartDay", 0, 4, 3, 0, 7}),
    [](const ::testing::TestParamInfo<GoOnCase>& info) { return info.param.name; });

TEST_F(TDevSchedInstanceTest, FailedPlacementRecordsNoWorkButKeepsItsHoursConsumed) {
  TDevSchedInstance sched = Make(7);  // Fri .. Thu: 5 work days
  sched.StoreFuture = true;
  ASSERT_EQ(sched.Schedule(4, 0, 0, kAct), 0);
  float hoursOnDay = 4;
  // After the first 4 hours 36 are left in the row, too few for 40.
  EXPECT_EQ(sched.Schedule(40, 0, 0, kAct + 1, hoursOnDay), -1);
  // A failed placement leaves the caller's hours as they were.
  EXPECT_FLOAT_EQ(hoursOnDay, 4);
  // The pieces of the failed activity are not kept: the one record is that of the first placement,
  // although the 36 hours stay used.
  ASSERT_EQ(sched.Future.size(), 1U);
  EXPECT_EQ(sched.Future[0].ActId, kAct);
  for (float f : sched.DevAvailability(0)) EXPECT_EQ(f, 0);
}

// The free hours a placement takes, found by walking the days one by one from the start day.
int32_t PlaceByWalk(std::vector<float>& Free, float Hours, int32_t StartDay) {
  // A negative start day counts as day 0, and one past the end skips the loop and answers -1, both
  // as expected of Schedule.
  for (auto d = static_cast<size_t>(std::max(StartDay, 0)); d < Free.size(); ++d) {
    if (!(Free[d] > 0)) continue;
    // Strictly greater, so hours that fit exactly end on this day: 8 hours on a day with 8 free
    // leave 0 and answer that day, not the next work day.
    if (Hours > Free[d]) {
      Hours -= Free[d];
      Free[d] = 0;
    } else {
      Free[d] -= Hours;
      return static_cast<int32_t>(d);
    }
  }
  // The days emptied on the way stay empty, since a failed placement keeps its hours consumed.
  return -1;
}

// The capacity remembers where each person's free hours begin; whatever it remembers, every
// placement must take the hours a walk over all days would, over passes, resets and a row changed
// from outside (as the key-person test does).
TEST_F(TDevSchedInstanceTest, PlacementsTakeTheHoursADayByDayWalkTakes) {
  // A row within one word of day bits, and one across several, where runs of full days span words.
  struct TCase {
    const char* Name;
    int32_t Length;
    int32_t LastStartDay;
    int32_t Placements;
  };
  for (const TCase& c : {TCase{"short row", 60, 40, 40}, TCase{"long row", 300, 250, 150}}) {
    SCOPED_TRACE(c.Name);
    TDevSchedInstance sched = Make(c.Length);
    // A fixed seed makes the draws the same on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> startDay(0, c.LastStartDay);
    std::uniform_int_distribution<int32_t> hours(1, 30);
    for (int pass = 0; pass < 4; ++pass) {
      SCOPED_TRACE("pass " + std::to_string(pass));
      sched.ResetDevSchedules();
      if (pass == 2) {
        // Halves the free hours behind the schedule's back, so what it remembers of the row no
        // longer holds. The next pass also shows that the reset undoes this.
        for (float& f : sched.WritableDevAvailability(0)) f *= 0.5F;
      }
      // Copied after the reset and the halving, so the walk and the schedule start from equal
      // rows.
      std::vector<float> free = Row(sched.DevAvailability(0));
      int32_t failed = 0;
      for (int k = 0; k < c.Placements; ++k) {
        // Whole hours on days of 8, 4, 3 or 2 hours keep the float arithmetic exact, so the rows
        // can be compared for equality.
        const auto h = static_cast<float>(hours(random));
        const int32_t start = startDay(random);
        const int32_t expected = PlaceByWalk(free, h, start);
        if (expected < 0) ++failed;
        ASSERT_EQ(sched.Schedule(h, start, 0, kAct), expected) << "placement " << k;
        ASSERT_EQ(Row(sched.DevAvailability(0)), free) << "placement " << k;
        if (pass == 3 && k == c.Placements / 2) {
          // Hours given back to early days (and, on a long row, to days in a later word) in the
          // middle of a pass are found again.
          const std::span<float> row = sched.WritableDevAvailability(0);
          // Row and reference get the same values. By now the early days may be used up, and a
          // remembered start of the free hours must move back to find them.
          for (size_t d = 3; d < 6; ++d) row[d] = free[d] = 2;
          // The bound on the row's size skips this for the short row, which has 60 days.
          for (size_t d = 130; d < 133 && d < row.size(); ++d) row[d] = free[d] = 3;
        }
      }
      // Makes sure that the failing path was tested too. On the short row 40 placements of 15.5
      // hours on average ask for about 620 hours, while its 42 work days hold 336.
      EXPECT_GT(failed, 0);  // the row filled up
    }
  }
}

TEST_F(TDevSchedInstanceTest, ResetRestoresEveryConsumedDay) {
  TDevSchedInstance sched = Make();
  const std::vector<float> planned = Row(sched.DevScheduledAvailability(0));
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    // The placements start late, then at varying days, then at day 0, so the reset must restore
    // days before the first placement's start as well as after it.
    sched.Schedule(12, 4, 0, kAct);
    sched.Schedule(30, 2 + pass, 0, kAct);
    sched.Schedule(3, 0, 0, kAct);
    // Guards the check that follows: the placements must have changed the row, or restoring it
    // would prove nothing.
    ASSERT_NE(Row(sched.DevAvailability(0)), planned);
    sched.ResetDevSchedules();
    EXPECT_EQ(Row(sched.DevAvailability(0)), planned);
  }
  // A row changed from outside is restored whole.
  for (float& f : sched.WritableDevAvailability(0)) f *= 1.5F;
  sched.ResetDevSchedules();
  EXPECT_EQ(Row(sched.DevAvailability(0)), planned);
}

TEST_F(TDevSchedInstanceTest, MakeBaseScheduleTakesChangedRulesAtTheNextReset) {
  TDevSchedInstance sched = Make();
  plan->AddScheduleRule(Rule(11, TNWS_BASEMODIFIER, 0, 0, 0, 50));
  sched.MakeBaseSchedule();
  // The new rule, 50 per cent for person 11, turns 8 hours into 4. Making the rows again is not
  // enough; the reset puts them to use.
  sched.ResetDevSchedules();
  EXPECT_EQ(sched.DevAvailability(0)[10], 4);
  EXPECT_EQ(sched.DevAvailability(0)[0], 4);
}

TEST_F(TDevSchedInstanceTest, ACopyIsIndependent) {
  TDevSchedInstance sched = Make();
  TDevSchedInstance copy = sched;
  // Uses up the copy's Friday. The original must keep both its free hours and its busy count.
  copy.Schedule(10, 0, 0, kAct);
  EXPECT_EQ(sched.DevAvailability(0)[0], 8);
  EXPECT_EQ(copy.DevAvailability(0)[0], 0);
  EXPECT_EQ(sched.DevBusyCount(0)[0], 0);
  copy.ResetDevSchedules();
  EXPECT_EQ(Row(copy.DevAvailability(0)), Row(sched.DevAvailability(0)));
}

// Copying only the days that can differ must leave the same pass state as copying everything:
// the same rows now, and the same answers and rows for the placements and resets that follow.
TEST_F(TDevSchedInstanceTest, CopyingAPassStateMatchesAWholeCopy) {
  // Long enough for the row's day bits to span several words.
  constexpr int32_t kLong = 300;
  const TDevSchedInstance made = Make(kLong);
  std::mt19937 random(5);
  std::uniform_int_distribution<int32_t> startDay(0, 200);
  std::uniform_int_distribution<int32_t> hours(1, 40);
  std::uniform_int_distribution<int32_t> person(0, 1);
  // Target's and Source's own passes before the copy: placements, sometimes a reset or a row
  // changed from outside (as the key-person test changes one).
  const auto play = [&](TDevSchedInstance& Sched, int32_t Placements, bool Writable) {
    for (int32_t k = 0; k < Placements; ++k) {
      if (k == Placements / 3 && Writable) {
        // The factor leaves fractional hours. They can still be compared exactly, because target
        // and whole go through the same arithmetic after the copy.
        for (float& f : Sched.WritableDevAvailability(0)) f *= 1.1F;
      }
      Sched.Schedule(static_cast<float>(hours(random)), startDay(random), person(random), kAct);
    }
  };
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Source and target both start from the same made schedule and differ only by the passes
    // played on them.
    TDevSchedInstance source = made;
    TDevSchedInstance target = made;
    // The remainders vary which side has a row changed from outside (target, source or neither)
    // and which was reset just before the copy, so the days that can differ come from either side.
    play(target, 5 + trial * 7, trial % 3 == 1);
    if (trial % 4 == 2) target.ResetDevSchedules();
    play(source, 3 + trial * 5, trial % 3 == 2);
    if (trial % 5 == 3) source.ResetDevSchedules();
    TDevSchedInstance whole = made;
    // The reference: plain assignment copies everything, and the target must behave like it from
    // here on.
    whole = source;
    target.CopyPassStateFrom(source);
    for (int32_t step = 0; step < 60; ++step) {
      for (int32_t p = 0; p < 2; ++p) {
        // Checked ahead of each step, so step 0 compares the rows right after the copy and step 31
        // those right after the reset.
        ASSERT_EQ(Row(target.DevAvailability(p)), Row(whole.DevAvailability(p))) << "person " << p << ", step " << step;
      }
      if (step == 30) {
        // A reset in the middle shows that the target also knows which days to restore, not just
        // their present hours.
        target.ResetDevSchedules();
        whole.ResetDevSchedules();
        continue;
      }
      const auto h = static_cast<float>(hours(random));
      const int32_t start = startDay(random);
      const int32_t p = person(random);
      ASSERT_EQ(target.Schedule(h, start, p, kAct), whole.Schedule(h, start, p, kAct)) << "step " << step;
    }
  }
  // Schedules of another shape are refused.
  TDevSchedInstance other = Make(kLong + 64);
  TDevSchedInstance target = made;
  // The other schedule has 364 days against 300, so its rows cannot be matched day by day.
  EXPECT_THROW(target.CopyPassStateFrom(other), std::invalid_argument);
}

TEST_F(TDevSchedInstanceTest, BusyCountsAddUpAndReset) {
  TDevSchedInstance sched = Make();
  TDevSchedInstance worker = sched;
  for (int pass = 0; pass < 3; ++pass) {
    // Resetting the pass restores the free hours but keeps the busy counts, so three passes leave
    // the worker with 3 on day 0.
    worker.ResetDevSchedules();
    worker.Schedule(10, 0, 0, kAct);
  }
  sched.Schedule(8, 0, 0, kAct);
  sched.AddBusyCounts(worker);
  // Three from the worker and one from the 8 hours placed here. Day 3 stays at 0, because 2 hours
  // do not fill it.
  EXPECT_EQ(sched.DevBusyCount(0)[0], 4);
  EXPECT_EQ(sched.DevBusyCount(0)[3], 0);
  // Set by hand to show that resetting the busy counts clears this counter together with them.
  sched.DevBusySimCount = 4;
  sched.ResetBusyCounts();
  EXPECT_EQ(sched.DevBusyCount(0)[0], 0);
  EXPECT_EQ(sched.DevBusySimCount, 0);
  EXPECT_THROW(sched.AddBusyCounts(Make(kLength + 1)), std::invalid_argument);
}

TEST_F(TDevSchedInstanceTest, StoreFutureRecordsEachDaysPiece) {
  TDevSchedInstance sched = Make();
  sched.Schedule(3, 0, 0, kAct);
  // Recording is off until StoreFuture is set, so the first 3 hours leave no record.
  EXPECT_TRUE(sched.Future.empty());
  sched.StoreFuture = true;
  sched.Schedule(10, 0, 0, kAct);
  // Friday has 5 hours left after the first placement, so the 10 hours split into 5 on day 0 and 5
  // on day 3, one record each.
  ASSERT_EQ(sched.Future.size(), 2U);
  // The record names the person by id, 11, not by the index 0 used for the placement.
  EXPECT_EQ(sched.Future[0].DevId, 11);
  EXPECT_EQ(sched.Future[0].ActId, kAct);
  EXPECT_EQ(sched.Future[0].Date, kFriday);
  EXPECT_EQ(sched.Future[0].Time, 5);
  EXPECT_EQ(sched.Future[1].Date, kFriday + 3);
  EXPECT_EQ(sched.Future[1].Time, 5);
}

struct WhenCase {
  std::string name;
  int32_t startDay;
  float hours;
  int32_t assigned;    // WhenWouldItBeDone for the developer after 4 hours were placed on day 0
  // Ignores the 4 hours already placed, so it can be earlier than the answer for the developer.
  int32_t unassigned;  // WhenWouldItBeDoneUnassigned
};

class TDevSchedInstanceWhenTest : public TDevSchedInstanceTest, public ::testing::WithParamInterface<WhenCase> {};

TEST_P(TDevSchedInstanceWhenTest, AnswersWithoutConsuming) {
  const WhenCase& c = GetParam();
  TDevSchedInstance sched = Make();
  sched.Schedule(4, 0, 0, kAct);
  const std::vector<float> before = Row(sched.DevAvailability(0));
  EXPECT_EQ(sched.WhenWouldItBeDone(c.startDay, 0, c.hours), c.assigned);
  // Takes the hours first and the start day second, the other way round from WhenWouldItBeDone.
  // Swapped numbers would still compile.
  EXPECT_EQ(sched.WhenWouldItBeDoneUnassigned(c.hours, c.startDay), c.unassigned);
  EXPECT_EQ(Row(sched.DevAvailability(0)), before);
}

// Sixteen hours show the difference: the developer has 4 left on Friday, 8 on Monday and needs 4
// of Tuesday, day 4, while the unassigned answer fills Friday and Monday and ends on day 3.
// Negative hours also differ, with the start day for the developer and -1 for unassigned work.
INSTANTIATE_TEST_SUITE_P(Cases, TDevSchedInstanceWhenTest,
                         ::testing::Values(WhenCase{"ZeroHoursAnswerTheStartDay", 2, 0, 2, 2},
                                           WhenCase{"FitsTheFirstDay", 0, 4, 0, 0},
                                           WhenCase{"SpillsOverTheWeekend", 0, 10, 3, 3},
                                           WhenCase{"ExactlyTwoDays", 0, 16, 4, 3},
                                           WhenCase{"NegativeHours", 0, -1, 0, -1},
                                           WhenCase{"BeyondTheHorizon", 0, 1000, -1, -1}),
                         [](const ::testing::TestParamInfo<WhenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
