// The timeline functions over dated work entries.

#include "scheduling/NorvaneTimelineFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/Query.h"
#include "fixture/PlanFixture.h"
#include "support/TestDatabase.h"

namespace quillon::test {
namespace {

// Dates in these tests are day offsets, some with a fraction, added to this Monday, so results can
// be checked by subtracting it again.
const TDateTime kDay = EncodeDate(2024, 3, 4);

// Day is an offset from kDay, not a date. Person and project default to 1, so only the tests that
// sum or cost by them pass their own.
TNorvaneTimeEntryReference Ref(double Day, int32_t ActId, float Work, int32_t PersonId = 1, int32_t PrjId = 1) {
  TNorvaneTimeEntryReference entry;
  entry.Date = kDay + Day;
  entry.ActId = ActId;
  entry.Work = Work;
  entry.PersonId = PersonId;
  entry.PrjId = PrjId;
  return entry;
}

struct WorkSearchCase {
  std::string Name;
  bool Last;  // LastIndexWorkReaches, else FirstIndexWorkExceeds
  int32_t ActId;
  float Hours;
  int32_t Index;
};

class TimelineWorkSearchTest : public ::testing::TestWithParam<WorkSearchCase> {};

// The two searches add up from opposite ends. Forwards, activity 7 totals 4 at index 1, 8 at index
// 2 and 10 at index 4; backwards it totals 2 at index 4, 6 at index 2 and 10 at index 1. Other
// activities add nothing but still count in the index.
TEST_P(TimelineWorkSearchTest, FindsWhereTheActivitysWorkAddsUp) {
  // Activity 7: 4 h at index 1, 4 h at index 2, 2 h at index 4; activity 9 elsewhere.
  const std::vector<TNorvaneTimeEntryReference> entries = {Ref(0, 9, 8), Ref(1, 7, 4), Ref(2, 7, 4), Ref(3, 9, 8),
                                                           Ref(4, 7, 2), Ref(5, 9, 1)};
  const auto& c = GetParam();
  const int32_t index = c.Last ? NorvaneTimelineLastIndexWorkReaches(entries, c.ActId, c.Hours)
                               : NorvaneTimelineFirstIndexWorkExceeds(entries, c.ActId, c.Hours);
  EXPECT_EQ(index, c.Index);
}

// The forward search needs strictly more than the hours: 4 is not above 4 at index 1, so the
// answer is 2. The backward search accepts equality: 2 + 4 = 6 at index 2. All the work is 10
// hours, so exceeding 10 and reaching 11 both give -1. With -1 hours an empty sum is already
// larger, so index 0 comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineWorkSearchTest,
    ::testing::Values(WorkSearchCase{"FirstAboveFourHours", false, 7, 4, 2},
                      WorkSearchCase{"FirstAboveZeroHours", false, 7, 0, 1},
                      WorkSearchCase{"NegativeHoursAnswerIndexZeroEvenForAnotherActivity", false, 7, -1, 0},
                      WorkSearchCase{"NeverExceeded", false, 7, 10, -1},
                      WorkSearchCase{"LastReachingZeroIsTheActivitysLastEntry", true, 7, 0, 4},
                      WorkSearchCase{"LastReachingSixHours", true, 7, 6, 2},
                      WorkSearchCase{"NeverReached", true, 7, 11, -1}),
    [](const auto& info) { return info.param.Name; });

// Project 10 has 3 + 4 hours from two persons, and person 1 has 3 + 5 hours from two projects. An
// empty list adds up to 0.
TEST(TimelineFunctionsTest, SumsWorkPerProjectAndPerPerson) {
  const std::vector<TNorvaneTimeEntryReference> entries = {Ref(0, 1, 3, 1, 10), Ref(1, 2, 4, 2, 10),
                                                           Ref(2, 3, 5, 1, 11)};
  EXPECT_EQ(NorvaneTimelineSumWorkForProject(entries, 10), 7);
  EXPECT_EQ(NorvaneTimelineSumWorkForPerson(entries, 1), 8);
  EXPECT_EQ(NorvaneTimelineSumWorkForPerson({}, 1), 0);
}

struct MergeCase {
  std::string Name;
  std::vector<double> Reported;
  std::vector<double> Future;
  std::vector<double> Result;
};

class TimelineMergeTest : public ::testing::TestWithParam<MergeCase> {};

// The merge date, day 3, splits the two sources without overlap: reported entries are taken
// strictly before it, future entries on or after it.
TEST_P(TimelineMergeTest, ReportedBeforeTheDateThenFutureFromIt) {
  const auto& c = GetParam();
  std::vector<TNorvaneTimeEntryReference> reported;
  std::vector<TNorvaneTimeEntryReference> future;
  for (double d : c.Reported) reported.push_back(Ref(d, 1, 1));
  for (double d : c.Future) future.push_back(Ref(d, 2, 1));
  TNorvaneTimeDataReferenceArray out;
  NorvaneTimelineMergeAtDate(reported, future, out, kDay + 3);
  std::vector<double> days;
  for (const auto& entry : out) days.push_back(entry.Date - kDay);
  EXPECT_EQ(days, c.Result);
}

// In the first case reported days 1 and 2 stay while 3 and 4 go, and future day 2 goes while 3 and
// 5 stay, so day 3 comes only once. In the other two cases one source contributes nothing after
// the cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineMergeTest,
    ::testing::Values(MergeCase{"Both", {1, 2, 3, 4}, {2, 3, 5}, {1, 2, 3, 5}},
                      MergeCase{"AllReportedOnOrAfterTheDate", {3, 4}, {3, 5}, {3, 5}},
                      MergeCase{"AllFutureBeforeTheDate", {1, 2}, {0, 2}, {1, 2}}),
    [](const auto& info) { return info.param.Name; });

// Cost is hours times the person's rate, here 2 * 50 = 100. The other entries end at 0 for
// different reasons: no rate assigned, a rate on someone who is not a developer, and an id the
// plan does not have.
TEST(TimelineFunctionsTest, HourCostsComeFromLiveDevelopersOnly) {
  TPlanFixture plan;
  const int32_t cost = plan.AddHourCost({.HourCost = 50})->GetHourCostId();
  const int32_t paid = plan.AddPerson({.Initials = "PA", .HourCostId = cost})->GetPersonID();
  const int32_t free = plan.AddPerson({.Initials = "FR"})->GetPersonID();
  const int32_t notDeveloper = plan.AddPerson({.Initials = "ND", .Developer = false, .HourCostId = cost})->GetPersonID();
  std::vector<TNorvaneTimeEntryReference> entries = {Ref(0, 1, 2, paid), Ref(0, 1, 2, free), Ref(0, 1, 2, notDeveloper),
                                                     Ref(0, 1, 2, 99)};
  NorvaneTimelineApplyHourCosts(entries, plan);
  EXPECT_EQ(entries[0].Cost, 100);
  EXPECT_EQ(entries[1].Cost, 0);
  EXPECT_EQ(entries[2].Cost, 0);
  EXPECT_EQ(entries[3].Cost, 0);
}

// The cost is 3 * 10 = 30. The probability starts at 0.5 so that the check for 0 shows the call
// overwrites it.
TEST(TimelineFunctionsTest, ExtendedHourCostsTakeBillableAndAssigneeFromTheActivity) {
  TPlanFixture plan;
  const int32_t cost = plan.AddHourCost({.HourCost = 10})->GetHourCostId();
  const int32_t dev = plan.AddPerson({.Initials = "D", .HourCostId = cost})->GetPersonID();
  const int32_t prj = plan.AddProject({.Name = "P"})->GetPrjID();
  auto act = plan.AddAct({.Project = prj, .Name = "A", .Developer = dev});
  act->SetBillable(true);
  std::vector<TNorvaneExtendedTimeEntryReference> entries(2);
  entries[0].ActId = act->GetActId();
  entries[0].PersonId = dev;
  entries[0].Work = 3;
  entries[0].Probability = 0.5F;
  entries[1].ActId = 999;
  entries[1].AssignedTo = 5;
  NorvaneTimelineApplyHourCostsExtended(entries, plan);
  EXPECT_EQ(entries[0].Cost, 30);
  EXPECT_TRUE(entries[0].Billable);
  EXPECT_EQ(entries[0].AssignedTo, dev);
  EXPECT_EQ(entries[0].Probability, 0);
  EXPECT_EQ(entries[1].AssignedTo, 5);  // unknown activity: kept
}

struct FindDateCase {
  std::string Name;
  size_t Count;
  bool Last;
  // Only a hint where the search begins; it may lie outside the array and must not change the
  // answer.
  int32_t Start;
  double Day;
  int32_t Index;
};

class TimelineFindDateTest : public ::testing::TestWithParam<FindDateCase> {};

// Last asks for the last entry not after the date, otherwise the first entry not before it. Count
// may be at most 8, the length of the list of days.
TEST_P(TimelineFindDateTest, FindsTheIndexWhateverTheHint) {
  const auto& c = GetParam();
  // Days 0, 2, 2, 4, 6, 8 ... (the first entries of that list).
  const std::vector<double> days = {0, 2, 2, 4, 6, 8, 10, 12};
  std::vector<TNorvaneExtendedTimeEntryReference> entries(c.Count);
  for (size_t i = 0; i < c.Count; ++i) entries[i].Date = kDay + days[i];
  EXPECT_EQ(NorvaneTimelineFindIndexByDate(entries, c.Last, c.Start, kDay + c.Day), c.Index);
}

// Day 2 sits at indexes 1 and 2, so the last match is 2 and the first is 1. Day 5 falls between
// index 3 (day 4) and index 4 (day 6). Dates beyond either end are clamped to 0 or 7, so an index
// alone does not prove that its entry meets the condition. A single entry answers -1 even when its
// date matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineFindDateTest,
    ::testing::Values(FindDateCase{"OneEntryAnswersMinusOne", 1, true, 0, 0, -1},
                      FindDateCase{"LastNotAfterExactDuplicate", 8, true, 0, 2, 2},
                      FindDateCase{"FirstNotBeforeExactDuplicate", 8, false, 7, 2, 1},
                      FindDateCase{"LastBetween", 8, true, 7, 5, 3},
                      FindDateCase{"FirstBetween", 8, false, 0, 5, 4},
                      FindDateCase{"LastBeforeEverything", 8, true, 4, -3, 0},
                      FindDateCase{"FirstAfterEverything", 8, false, 2, 99, 7},
                      FindDateCase{"LastAfterEverything", 8, true, 0, 99, 7},
                      FindDateCase{"HintOutsideTheArray", 8, false, 50, 6, 4}),
    [](const auto& info) { return info.param.Name; });

// The columns are sort keys in order: activity first, by name and not by id, then date. The
// entries of activity 2 go in as days 5 and 2 and come out as 2 and 5 through the second key.
TEST(TimelineFunctionsTest, SortsByActivityNameThenDateWithUnnamedFirst) {
  const std::vector<TNorvaneModel_IdStringPair> names = {{1, "beta"}, {2, "Alpha"}, {3, "alpha"}};
  std::vector<TNorvaneExtendedTimeEntryReference> entries(5);
  const int32_t acts[] = {3, 1, 2, 9, 2};
  const double days[] = {1, 1, 5, 3, 2};
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].ActId = acts[i];
    entries[i].Date = kDay + days[i];
  }
  const std::vector<int32_t> columns = {static_cast<int32_t>(TNorvaneTimelineColumn::ActId),
                                        static_cast<int32_t>(TNorvaneTimelineColumn::Date)};
  NorvaneTimelineSortExtendedTimeArray(entries, columns, 1, names, 2);
  std::vector<std::pair<int32_t, double>> order;
  for (const auto& entry : entries) order.emplace_back(entry.ActId, entry.Date - kDay);
  // "Alpha" < "alpha" < "beta" by code points; activity 9 has no name and sorts first.
  const std::vector<std::pair<int32_t, double>> expected = {{9, 3}, {2, 2}, {2, 5}, {3, 1}, {1, 1}};
  EXPECT_EQ(order, expected);
}

struct CompareCase {
  std::string Name;
  TNorvaneTimelineColumn Column;
  TNorvaneExtendedTimeEntryReference A;
  TNorvaneExtendedTimeEntryReference B;
  bool WithNames;
  int32_t Result;
};

// Lets a case set single fields inside the table of values, where statements cannot stand; the
// other fields keep the type's defaults on both sides.
TNorvaneExtendedTimeEntryReference Entry(std::function<void(TNorvaneExtendedTimeEntryReference&)> Set) {
  TNorvaneExtendedTimeEntryReference entry;
  Set(entry);
  return entry;
}

class TimelineCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(TimelineCompareTest, ComparesByTheColumn) {
  const std::vector<TNorvaneModel_IdStringPair> names = {{1, "Ann"}, {2, "Bob"}};
  const auto& c = GetParam();
  EXPECT_EQ(NorvaneTimelineCompareExtendedTimeEntry(c.A, c.B, static_cast<int32_t>(c.Column), names,
                                                    c.WithNames ? 1 : -1),
            c.Result);
}

// Work runs from large to small, so 5 against 2 gives -1. An id without a name sorts before a
// named one, and two unnamed ids are equal even when they differ, as 8 and 7 do. ReportedFirst
// looks only at the future flag, so two future entries tie despite different ids. An unknown
// column such as 40 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Columns, TimelineCompareTest,
    ::testing::Values(
        CompareCase{"WorkDescending", TNorvaneTimelineColumn::Work, Entry([](auto& e) { e.Work = 5; }),
                    Entry([](auto& e) { e.Work = 2; }), false, -1},
        CompareCase{"PersonByNameWhenNamed", TNorvaneTimelineColumn::PersonId, Entry([](auto& e) { e.PersonId = 2; }),
                    Entry([](auto& e) { e.PersonId = 1; }), true, 1},
        CompareCase{"PersonByIdWithoutNames", TNorvaneTimelineColumn::PersonId, Entry([](auto& e) { e.PersonId = 2; }),
                    Entry([](auto& e) { e.PersonId = 1; }), false, 1},
        CompareCase{"OnlyANamedSortsLast", TNorvaneTimelineColumn::AssignedTo, Entry([](auto& e) { e.AssignedTo = 1; }),
                    Entry([](auto& e) { e.AssignedTo = 7; }), true, 1},
        CompareCase{"NeitherNamedIsEqual", TNorvaneTimelineColumn::EntryID, Entry([](auto& e) { e.EntryID = 8; }),
                    Entry([](auto& e) { e.EntryID = 7; }), true, 0},
        CompareCase{"BillableFalseFirst", TNorvaneTimelineColumn::Billable, Entry([](auto& e) { e.Billable = true; }),
                    Entry([](auto& e) { e.Billable = false; }), false, 1},
        CompareCase{"ReportedBeforeFuture", TNorvaneTimelineColumn::ReportedFirst,
                    Entry([](auto& e) { e.IsFuture = true; }), Entry([](auto& e) { e.IsFuture = false; }), false, 1},
        CompareCase{"TwoFutureEntriesAreEqual", TNorvaneTimelineColumn::ReportedFirst,
                    Entry([](auto& e) { e.IsFuture = true; e.EntryID = 1; }),
                    Entry([](auto& e) { e.IsFuture = true; e.EntryID = 2; }), true, 0},
        CompareCase{"UnknownColumnIsEqual", static_cast<TNorvaneTimelineColumn>(40), Entry([](auto& e) { e.Work = 5; }),
                    Entry([](auto& e) { e.Work = 2; }), false, 0}),
    [](const auto& info) { return info.param.Name; });

// Runs the same three pieces through the reference, entry and row conversions. They differ for
// unknown activity 999: the references keep that piece, the other two leave it out.
TEST(TimelineFunctionsTest, PlacedWorkBecomesFutureEntriesOfTheActivitysProject) {
  TPlanFixture plan;
  const int32_t dev = plan.AddPerson({.Initials = "D"})->GetPersonID();
  const int32_t prj = plan.AddProject({.Name = "P"})->GetPrjID();
  auto act = plan.AddAct({.Project = prj, .Name = "A", .Developer = dev, .WorkType = 4});
  act->SetBillable(true);
  const std::vector<TDevScheduleFutureEntry> placed = {{dev, act->GetActId(), kDay + 1.75, 6},
                                                       {dev, 999, kDay + 2, 1},
                                                       {dev, act->GetActId(), kDay, 2}};

  TNorvaneTimeDataReferenceArray references;
  NorvaneTimelineScheduleToFutureArray(placed, references, plan);
  ASSERT_EQ(references.size(), 3U);
  // References are ordered by date: the third piece (day 0) leads, and day 1.75 has lost its time
  // of day and reads as day 1.
  EXPECT_EQ(references[0].Date, kDay);
  EXPECT_EQ(references[1].Date, kDay + 1);
  EXPECT_EQ(references[1].PrjId, prj);
  EXPECT_EQ(references[1].Work, 6);
  EXPECT_EQ(references[2].PrjId, 0);

  // Locals are destroyed in reverse order, so the query goes before the file it was connected to.
  TempSqliteFile file;
  db::Query query(file.Connect());
  TNorvaneFutureData futureData(query, nullptr);
  TNorvaneFutureEntryList entries;
  NorvaneTimelineScheduleToFutureData(placed, entries, plan, futureData, 3);
  ASSERT_EQ(entries.size(), 2U);  // the piece of an unknown activity could not be stored
  // Unlike the references, these entries keep the placed order, so the day 1.75 piece comes first.
  EXPECT_EQ(entries[0]->GetDate(), kDay + 1);
  EXPECT_EQ(entries[0]->GetTime(), 6);
  EXPECT_EQ(entries[0]->GetPrjId(), prj);
  EXPECT_EQ(entries[0]->GetWorkTypeId(), 4);
  EXPECT_TRUE(entries[0]->GetBillable());
  EXPECT_EQ(entries[0]->GetScenarioId(), 3);

  // The insert rows carry the same values as the entries, in the same order.
  std::vector<TNorvaneFutureRow> rows;
  NorvaneTimelineScheduleToFutureRows(placed, rows, plan, 3);
  ASSERT_EQ(rows.size(), entries.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Date, entries[i]->GetDate()) << i;
    EXPECT_EQ(rows[i].Time, entries[i]->GetTime()) << i;
    EXPECT_EQ(rows[i].PersonId, entries[i]->GetPersonId()) << i;
    EXPECT_EQ(rows[i].ActId, entries[i]->GetActId()) << i;
    EXPECT_EQ(rows[i].PrjId, entries[i]->GetPrjId()) << i;
    EXPECT_EQ(rows[i].WorkTypeId, entries[i]->GetWorkTypeId()) << i;
    EXPECT_EQ(rows[i].Billable, entries[i]->GetBillable()) << i;
    EXPECT_EQ(rows[i].ScenarioId, 3) << i;
  }
}

}  // namespace
}  // namespace quillon::test
