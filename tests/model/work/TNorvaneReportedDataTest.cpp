/*
 * Runs the reported-work table against a database in each plan dialect: saving and reading
 * entries, sums and reference arrays, reassigning and deleting, the date shift, and the merge of
 * old entries into weekly or monthly ones. The plain tests build entries, save them in one list
 * and read them back, as a save does not give the new ids to the caller's objects. The merge tests
 * are driven by a table of cases that name activities, persons and work types by small indexes,
 * which the fixture turns into database ids. Merge progress is queued on a dispatcher, so it
 * arrives only when the test pumps it.
 */
#include "model/work/TNorvaneReportedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/DateTime.h"
#include "core/MainThreadDispatcher.h"
#include "model/work/WorkTestTables.h"

namespace quillon::test {
namespace {

TDateTime ReportDay(int year, int month, int day) { return EncodeDate(year, month, day); }

// Stands in for the write log: it accepts each call, counts it and keeps the categories of the
// latest one, so a test can tell one stamp per save from one per entry.
class CountingWriteLog final : public INorvaneWriteLogInterface {
 public:
  bool UpdateWriteLog(TNorvaneWriteLogCategories categories) override {
    ++calls;
    last = categories;
    return true;
  }
  int calls = 0;
  TNorvaneWriteLogCategories last;
};

class ReportedWorkTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The dialect check comes before the tables are created for that dialect.
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<WorkTestTables>(GetParam());
  }
  TNorvaneReportedData& R() { return t_->Reported(); }
  // Makes an entry of the fixture's person and project with no work type. It is not stored until
  // the test saves its list.
  std::shared_ptr<INorvaneTimeReportEntry> Entry(int32_t act, TDateTime date, float hours, bool committed) {
    auto e = R().GetNewEntry(t_->Person(), act, 0, date);
    e->SetTime(hours);
    e->SetComitted(committed);
    e->SetPrjId(t_->Project());
    return e;
  }
  // Reads without any filter: ids and dates of 0 set no condition, so committed and uncommitted
  // rows both come back.
  std::shared_ptr<TNorvaneTimeReportEntryList> All() {
    auto list = R().GetNewEntryList();
    R().GetEntries(list, 0, 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE, nullptr);
    return list;
  }
  std::unique_ptr<WorkTestTables> t_;
};

TEST_P(ReportedWorkTest, SavesNewAndStoredEntriesAndReadsThemBack) {
  auto list = R().GetNewEntryList();
  auto full = Entry(t_->Act1(), ReportDay(2024, 5, 17), 2.5f, true);
  full->SetWorkTypeId(t_->WorkTypeA());
  full->SetBillable(true);
  // Quotes, a semicolon and SQL words must come back exactly as given, which requires the comment
  // to be stored as a value and not to be read as part of the statement.
  full->SetComment("it's \"quoted\"; DROP TABLE x");
  full->SetActState(3);
  full->SetAssignedTo(t_->OtherPerson());
  full->SetProbLevel(0.7f);
  full->SetGuiRef(42);
  full->SetHourCost(120);
  // The half day added here is gone when the stamp is read back below.
  full->SetTimeStamp(ReportDay(2024, 5, 18) + 0.5);
  list->push_back(full);
  auto bare = R().GetNewEntry(t_->Person(), 0, 0, ReportDay(2024, 5, 16));  // no activity, project or work type
  bare->SetTime(1);
  list->push_back(bare);
  ASSERT_TRUE(R().SaveEntries(list, nullptr));
  EXPECT_EQ(full->GetTimeReportId(), 0);  // callers read the rows again for the ids

  auto read = All();
  ASSERT_EQ(read->size(), 2u);
  const auto& b = *(*read)[0];  // date order
  EXPECT_EQ(b.GetDate(), ReportDay(2024, 5, 16));
  EXPECT_EQ(b.GetActId(), 0);
  EXPECT_EQ(b.GetPrjId(), 0);
  EXPECT_EQ(b.GetWorkTypeId(), 0);
  EXPECT_EQ(b.GetAssignedTo(), 0);
  // Missing references are stored as NULL and read back as 0. The getters above can show only the
  // 0, so the NULL is checked in the table itself.
  EXPECT_EQ(t_->Db().Count("reportedwork", "ActId IS NULL AND PrjId IS NULL AND WorkTypeId IS NULL AND AssignedTo IS NULL"), 1);
  // Refers to the object held by the list and not to a copy, so the later SetTime(4) changes this
  // same entry.
  const auto& f = *(*read)[1];
  EXPECT_GT(f.GetTimeReportId(), 0);
  EXPECT_EQ(f.GetDate(), ReportDay(2024, 5, 17));
  EXPECT_FLOAT_EQ(f.GetTime(), 2.5f);
  EXPECT_EQ(f.GetActId(), t_->Act1());
  EXPECT_EQ(f.GetPrjId(), t_->Project());
  EXPECT_EQ(f.GetWorkTypeId(), t_->WorkTypeA());
  EXPECT_TRUE(f.GetBillable());
  EXPECT_EQ(f.GetComment(), "it's \"quoted\"; DROP TABLE x");
  EXPECT_EQ(f.GetActState(), 3);
  EXPECT_EQ(f.GetAssignedTo(), t_->OtherPerson());
  EXPECT_FLOAT_EQ(f.GetProbLevel(), 0.7f);
  EXPECT_TRUE(f.GetComitted());
  EXPECT_EQ(f.GetGuiRef(), 42);
  EXPECT_FLOAT_EQ(f.GetHourCost(), 120);
  EXPECT_EQ(f.GetTimeStamp(), ReportDay(2024, 5, 18));  // the table keeps the day

  // A stored entry goes through the UPDATE; a new one in the same list through the INSERT.
  auto mixed = R().GetNewEntryList();
  (*read)[1]->SetTime(4);
  mixed->push_back((*read)[1]);
  mixed->push_back(Entry(t_->Act2(), ReportDay(2024, 5, 20), 1, false));
  EXPECT_TRUE(R().SaveEntries(mixed, nullptr));
  // Two rows were stored before, so a total of 3 means one insert and one update. A second insert
  // of the stored entry would make it 4.
  EXPECT_EQ(t_->Db().Count("reportedwork"), 3);
  const auto again = R().GetEntry(f.GetTimeReportId());
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->GetTime(), 4);
  EXPECT_EQ(R().GetEntry(999999), nullptr);

  EXPECT_TRUE(R().DeleteEntry(f.GetTimeReportId()));
  // The row is already gone, so the second delete returns false. An empty list to save and a null
  // list to fill also count as failures below.
  EXPECT_FALSE(R().DeleteEntry(f.GetTimeReportId()));
  EXPECT_FALSE(R().SaveEntries(R().GetNewEntryList(), nullptr));
  EXPECT_FALSE(R().GetEntries(nullptr, 0, 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE, nullptr));
  EXPECT_FALSE(R().GetEntryData(0, 0, 0, 0, nullptr, 0, 0, true));
}

// The log belongs to the whole save: uncommitted work leaves it alone, and two committed entries
// in one list give one call with the work category.
TEST_P(ReportedWorkTest, StampsTheWorkCategoryOnceOnlyForCommittedEntries) {
  CountingWriteLog log;
  auto uncommitted = R().GetNewEntryList();
  uncommitted->push_back(Entry(t_->Act1(), ReportDay(2024, 5, 17), 1, false));
  R().SaveEntries(uncommitted, &log);
  EXPECT_EQ(log.calls, 0);
  auto committed = R().GetNewEntryList();
  committed->push_back(Entry(t_->Act1(), ReportDay(2024, 5, 17), 1, true));
  committed->push_back(Entry(t_->Act1(), ReportDay(2024, 5, 18), 1, true));
  R().SaveEntries(committed, &log);
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.last, (TNorvaneWriteLogCategories{NWLC_WORK}));
}

TEST_P(ReportedWorkTest, SumsCountsAndReferenceArraysFollowTheFilter) {
  // No row matches yet, and the sum is then plain 0.
  EXPECT_EQ(R().GetWorkSum(0, 0, 0, 0, 0, ReportDay(2024, 1, 1), ReportDay(2024, 1, 31), BILLABLE_DONTCARE, false), 0.0);
  auto list = R().GetNewEntryList();
  // Three entries carry the test: 2 hours at 100 on 17 May, billable, activity 1; 3 hours at 10 on
  // 31 May, activity 2; and 5 uncommitted hours on 1 June, activity 1.
  auto billable = Entry(t_->Act1(), ReportDay(2024, 5, 17), 2, true);
  billable->SetBillable(true);
  billable->SetHourCost(100);
  billable->SetWorkTypeId(t_->WorkTypeA());
  list->push_back(billable);
  auto late = Entry(t_->Act2(), ReportDay(2024, 5, 31), 3, true);
  late->SetHourCost(10);
  late->SetComment("late");
  list->push_back(late);
  list->push_back(Entry(t_->Act1(), ReportDay(2024, 6, 1), 5, false));
  ASSERT_TRUE(R().SaveEntries(list, nullptr));

  // 2 + 3 = 5 shows that 31 May, the last day of the range, is counted. Of the sums below, the one
  // with the final flag true keeps to committed work and is 5 again; with false all 10 hours
  // count.
  EXPECT_DOUBLE_EQ(R().GetWorkSum(t_->Person(), 0, 0, 0, 0, ReportDay(2024, 5, 1), ReportDay(2024, 5, 31), BILLABLE_DONTCARE, false), 5.0);
  EXPECT_DOUBLE_EQ(R().GetWorkSum(0, 0, 0, 0, 0, 0, 0, BILLABLE_TRUE, false), 2.0);
  EXPECT_DOUBLE_EQ(R().GetWorkSum(0, 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE, true), 5.0);
  EXPECT_DOUBLE_EQ(R().GetWorkSum(0, 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE, false), 10.0);
  float total = -1;
  // Activity 1 has the 2 committed and the 5 uncommitted hours, so two rows and 7 hours are
  // counted.
  EXPECT_EQ(R().GetWorkCount(total, 0, 0, t_->Act1(), 0, 0, 0, 0, BILLABLE_DONTCARE), 2);
  EXPECT_FLOAT_EQ(total, 7);
  EXPECT_EQ(R().GetWorkCount(total, 0, 0, 0, 0, ReportDay(2025, 1, 1), 0, 0, BILLABLE_DONTCARE), 0);
  EXPECT_FLOAT_EQ(total, 0);

  auto committedOnly = R().GetNewEntryList();
  // The final false leaves the uncommitted entry of 1 June out.
  R().GetEntryData(0, 0, 0, 0, committedOnly, 0, 0, false);
  EXPECT_EQ(committedOnly->size(), 2u);

  TNorvaneTimeDataReferenceArray refs;
  // The range reaches to the end of June, yet only two references come back, because false asks
  // for committed work here. The cost is hours times hour cost: 2 x 100 = 200.
  ASSERT_TRUE(R().GetReferenceArray(0, t_->Person(), 0, 0, refs, ReportDay(2024, 5, 1), ReportDay(2024, 6, 30), false));
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_FLOAT_EQ(refs[0].Cost, 200);
  EXPECT_EQ(refs[1].Date, ReportDay(2024, 5, 31));  // the last day of the range is included
  // True selects the uncommitted work alone, not committed and uncommitted together, so just the
  // 5-hour entry is left. The array's former content is replaced.
  ASSERT_TRUE(R().GetReferenceArray(0, 0, 0, 0, refs, 0, 0, true));
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_FLOAT_EQ(refs[0].Work, 5);

  std::vector<TNorvaneExtendedTimeEntryReference> ext;
  ASSERT_TRUE(R().GetExtendedReferenceArray(t_->Project(), 0, 0, 0, ext, 0, 0, false));
  ASSERT_EQ(ext.size(), 2u);
  EXPECT_FALSE(ext[0].IsFuture);
  EXPECT_TRUE(ext[0].Billable);
  // 3 hours at 10 each.
  EXPECT_FLOAT_EQ(ext[1].Cost, 30);

  std::vector<TNorvaneModel_IdStringPair> comments(3);
  EXPECT_FALSE(R().ReadCommentsFor(ext, comments));  // fewer entries than comments
  // The caller must size the result to match the entries; with two places for two entries the same
  // request succeeds.
  comments.resize(2);
  ASSERT_TRUE(R().ReadCommentsFor({ext[1], ext[0]}, comments));
  EXPECT_EQ(comments[0].Id, ext[0].EntryID);  // ascending id, not the order asked
  EXPECT_EQ(comments[1].Text, "late");

  std::vector<TNorvaneModel_IdValuePair> sums;
  // Hours are summed per activity for days after 20 May. The 5 hours of 1 June are uncommitted and
  // do not appear, so activity 2 with its 3 hours is the only pair.
  ASSERT_TRUE(R().ReadWorkAfterBy(t_->Person(), sums, ReportDay(2024, 5, 20)));
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].Id, t_->Act2());
  EXPECT_FLOAT_EQ(sums[0].Value, 3);

  EXPECT_TRUE(R().ReplaceWorkType(t_->WorkTypeA(), t_->WorkTypeB()));
  // The first call moved the one row of the old work type, so a repeat finds nothing to change and
  // returns false.
  EXPECT_FALSE(R().ReplaceWorkType(t_->WorkTypeA(), t_->WorkTypeB()));
  EXPECT_EQ(t_->Db().Count("reportedwork", "WorkTypeId = " + std::to_string(t_->WorkTypeB())), 1);
}

TEST_P(ReportedWorkTest, WorkHistoryStatementsRunAndStayInsideTheirConditions) {
  auto list = R().GetNewEntryList();
  list->push_back(Entry(t_->Act1(), ReportDay(2024, 5, 16), 1, true));
  list->push_back(Entry(t_->Act1(), ReportDay(2024, 5, 17), 1, true));
  ASSERT_TRUE(R().SaveEntries(list, nullptr));
  // The date is an exclusive limit: only the entry of 16 May goes to the other person, and the one
  // of 17 May stays.
  t_->Db().Exec(R().GetReassignWorkSQL(t_->Person(), 0, t_->OtherPerson(), ReportDay(2024, 5, 17)));
  EXPECT_EQ(t_->Db().Count("reportedwork", "PersonId = " + std::to_string(t_->OtherPerson())), 1);
  // With date 0 the delete has no time limit, but person and project still restrict it. It removes
  // the entry of 17 May and leaves the one that was reassigned.
  t_->Db().Exec(R().GetDeleteWorkSQL(t_->Person(), t_->Project(), 0));
  EXPECT_EQ(t_->Db().Count("reportedwork"), 1);
}

TEST_P(ReportedWorkTest, TheDemoDateShiftMovesReportedAndPlannedWork) {
  auto list = R().GetNewEntryList();
  auto e = Entry(t_->Act1(), ReportDay(2024, 5, 17), 1, true);
  e->SetTimeStamp(ReportDay(2024, 5, 18));
  list->push_back(e);
  ASSERT_TRUE(R().SaveEntries(list, nullptr));
  auto planned = t_->Future().GetNewEntryList();
  auto p = t_->Future().GetNewEntry(t_->Person(), t_->Act1(), 0, ReportDay(2024, 6, 3));
  p->SetPrjId(t_->Project());
  planned->push_back(p);
  ASSERT_TRUE(t_->Future().SaveEntries(planned, false));

  R().ShiftTime(t_->Db().MainQuery(), -3);
  t_->Future().ShiftTime(t_->Db().MainQuery(), 10);
  // Serves as a factor on the expected shift. With 1, the work of 17 May moves to 14 May, its
  // stamp from 18 to 15 May, and the planned 3 June to 13 June; with 0 the same expectations
  // demand unchanged dates.
  const int days = t_->Db().IsFull() ? 0 : 1;  // the full edition never moves dates
  const auto read = All();
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0]->GetDate(), IncDay(ReportDay(2024, 5, 17), -3 * days));
  EXPECT_EQ((*read)[0]->GetTimeStamp(), IncDay(ReportDay(2024, 5, 18), -3 * days));
  TNorvaneTimeDataReferenceArray refs;
  ASSERT_TRUE(t_->Future().GetReferenceArray(0, refs));
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0].Date, IncDay(ReportDay(2024, 6, 3), 10 * days));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ReportedWorkTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

// --- Merging into weekly or monthly entries ---

struct MergeInput {
  TDateTime Date;
  int Act;  // 0 none, 1 or 2
  int Person;  // 1 or 2
  float Hours;
  bool Billable;
  int WorkType;  // 0 none, 1 A, 2 B
  float HourCost;
  // An uncommitted entry inside the range is deleted by the merge and its hours are lost to the
  // sum: 2 committed and 5 uncommitted hours give an entry of 2.
  bool Committed;
};

struct MergeOutput {
  // A merged entry is dated to the first day of its period: the Monday of the week or the first of
  // the month. Work of Sunday 9 June 2024 goes to 3 June, and work of 10 June starts the next
  // week.
  TDateTime Date;
  int Act;
  int Person;
  float Hours;
  // A merged entry is billable only if more than half of its hours are: 3 of 4 are enough, 2 of 4
  // are not.
  bool Billable;
  // The work type with the most hours wins. At 2 hours each for A and B the earlier one, A, is
  // kept.
  int WorkType;
  // The average weighted by hours: 1 hour at 100 and 3 hours at 200 give (100 + 600) / 4 = 175.
  // With no hours at all the cost is 0, so the division must not take place.
  float HourCost;
  // False marks a row the merge must leave alone, which still has its first comment.
  bool Merged;  // carries the merge comment
};

struct MergeCase {
  const char* name;
  // True merges by weeks that begin on Monday, false by calendar months.
  bool week;
  // Zero sets no start, so the merge reaches back to the earliest entries. A start equal to the
  // end changes nothing but still counts as success.
  TDateTime start;
  // Entries beyond this date stay as they are: with 30 June, the work of 2 July is untouched.
  TDateTime before;
  std::vector<MergeInput> input;
  std::vector<MergeOutput> expected;  // ordered by date, activity, person
};

// The leading space belongs to the text. The constraint and the trigger in the failure test repeat
// it literally, so the three must change together.
const char* const kMerged = " -- MERGED ENTRY --";

// Each case isolates one rule of the merge. Entries combine only if period, activity and person
// are all the same, and entries without an activity form a group of their own. The month case puts
// work on 29 February, 30 April and 31 December, where a wrong month length would move it to a
// neighbouring month. The case over several years has a Sunday, 1 June 2025, that belongs to the
// week of 26 May, so neither a month nor a yearly step may split a week.
std::vector<MergeCase> MergeCases() {
  // 3 June 2024 is a Monday.
  return {
      {"WeekSumsOneActivity", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 3), 1, 1, 2, false, 0, 0, true}, {ReportDay(2024, 6, 7), 1, 1, 3, false, 0, 0, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 5, false, 0, 0, true}}},
      {"SundayAndNextMondayAreTwoWeeks", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 9), 1, 1, 1, false, 0, 0, true}, {ReportDay(2024, 6, 10), 1, 1, 2, false, 0, 0, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 1, false, 0, 0, true}, {ReportDay(2024, 6, 10), 1, 1, 2, false, 0, 0, true}}},
      {"HalfBillableIsNotBillable", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 2, true, 0, 0, true}, {ReportDay(2024, 6, 5), 1, 1, 2, false, 0, 0, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 4, false, 0, 0, true}}},
      {"MostlyBillableIsBillable", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 3, true, 0, 0, true}, {ReportDay(2024, 6, 5), 1, 1, 1, false, 0, 0, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 4, true, 0, 0, true}}},
      {"WorkTypeTieGoesToTheEarlier", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 2, false, 1, 0, true}, {ReportDay(2024, 6, 5), 1, 1, 2, false, 2, 0, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 4, false, 1, 0, true}}},
      {"HourCostIsWeightedByHours", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 1, false, 0, 100, true}, {ReportDay(2024, 6, 5), 1, 1, 3, false, 0, 200, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 4, false, 0, 175, true}}},
      {"ZeroHoursGiveZeroCost", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 0, false, 0, 100, true}, {ReportDay(2024, 6, 5), 1, 1, 0, false, 0, 200, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 0, false, 0, 0, true}}},
      {"UncommittedIsDeletedNotMerged", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 2, false, 0, 0, true}, {ReportDay(2024, 6, 5), 1, 1, 5, false, 0, 0, false}},
       {{ReportDay(2024, 6, 3), 1, 1, 2, false, 0, 0, true}}},
      {"ActivitiesPersonsAndNoActivityStayApart", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 2, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 6, 4), 1, 2, 1, false, 0, 0, true},
        {ReportDay(2024, 6, 5), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 6, 5), 0, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 6, 6), 0, 1, 2, false, 0, 0, true}},
       {{ReportDay(2024, 6, 3), 0, 1, 3, false, 0, 0, true},
        {ReportDay(2024, 6, 3), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 6, 3), 1, 2, 1, false, 0, 0, true},
        {ReportDay(2024, 6, 3), 2, 1, 1, false, 0, 0, true}}},
      {"EntriesAfterTheRangeAreUntouched", true, 0, ReportDay(2024, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 1, false, 0, 0, true}, {ReportDay(2024, 7, 2), 1, 1, 1, false, 0, 0, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 1, false, 0, 0, true}, {ReportDay(2024, 7, 2), 1, 1, 1, false, 0, 0, false}}},
      {"MonthEndsStayInTheirMonth", false, ReportDay(2024, 1, 1), ReportDay(2024, 12, 31),
       {{ReportDay(2024, 1, 29), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 1, 31), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 2, 29), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 3, 1), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 4, 30), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 12, 31), 1, 1, 1, false, 0, 0, true}},
       {{ReportDay(2024, 1, 1), 1, 1, 2, false, 0, 0, true},
        {ReportDay(2024, 2, 1), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 3, 1), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 4, 1), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2024, 12, 1), 1, 1, 1, false, 0, 0, true}}},
      {"SeveralYearsOfWeeks", true, ReportDay(2024, 6, 3), ReportDay(2026, 6, 30),
       {{ReportDay(2024, 6, 4), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2025, 6, 1), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2025, 6, 2), 1, 1, 2, false, 0, 0, true},
        {ReportDay(2026, 6, 3), 1, 1, 3, false, 0, 0, true}},
       {{ReportDay(2024, 6, 3), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2025, 5, 26), 1, 1, 1, false, 0, 0, true},
        {ReportDay(2025, 6, 2), 1, 1, 2, false, 0, 0, true},
        {ReportDay(2026, 6, 1), 1, 1, 3, false, 0, 0, true}}},
      {"StartEqualsBeforeChangesNothing", true, ReportDay(2024, 6, 3), ReportDay(2024, 6, 3),
       {{ReportDay(2024, 6, 4), 1, 1, 1, false, 0, 0, true}},
       {{ReportDay(2024, 6, 4), 1, 1, 1, false, 0, 0, false}}},
  };
}

// Combines a dialect with a merge case, and installs a dispatcher that holds queued calls until
// the test pumps them.
class MergeTest : public ::testing::TestWithParam<std::tuple<db::Dialect, MergeCase>> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(std::get<0>(GetParam()));
    t_ = std::make_unique<WorkTestTables>(std::get<0>(GetParam()));
    dispatcher_ = std::make_shared<ManualDispatcher>();
    // Has to be in place before a merge runs, since its progress calls go through the installed
    // dispatcher.
    MainThreadDispatcher::Install(dispatcher_);
  }
  // The installed dispatcher outlives the fixture unless it is taken out, and later tests would
  // then queue calls on it.
  void TearDown() override { MainThreadDispatcher::Install(nullptr); }

  // The cases are built when the tests are registered, before a database exists, so they can hold
  // only indexes. This and the next two methods turn an index into the id of the current database.
  int32_t Act(int index) const { return index == 0 ? 0 : index == 1 ? t_->Act1() : t_->Act2(); }
  int32_t Person(int index) const { return index == 1 ? t_->Person() : t_->OtherPerson(); }
  int32_t WorkType(int index) const { return index == 0 ? 0 : index == 1 ? t_->WorkTypeA() : t_->WorkTypeB(); }

  // A failed ASSERT leaves only this method and not the calling test, which would go on with
  // missing rows and fail in its own checks.
  void Insert(const std::vector<MergeInput>& input) {
    TNorvaneReportedData& r = t_->Reported();
    auto list = r.GetNewEntryList();
    for (const MergeInput& in : input) {
      auto e = r.GetNewEntry(Person(in.Person), Act(in.Act), WorkType(in.WorkType), in.Date);
      e->SetTime(in.Hours);
      e->SetBillable(in.Billable);
      e->SetHourCost(in.HourCost);
      e->SetComitted(in.Committed);
      e->SetPrjId(t_->Project());
      // Lets the checks tell a row the merge did not touch from one it wrote.
      e->SetComment("original");
      list->push_back(e);
    }
    ASSERT_TRUE(r.SaveEntries(list, nullptr));
  }

  // Runs the merge as the registry does: on a pooled session, then the queued progress calls.
  std::vector<float> Merge(TDateTime start, TDateTime before, bool week) {
    // The merge gets a connection of its own, apart from the one the test reads with, so the rows
    // it leaves must be committed to be seen afterwards.
    db::Query pooled(t_->Db().Connect());
    std::vector<float> progress;
    t_->Reported().MergeEntriesAsync(start, before, 0, 0, week, pooled, [&progress](float p) { progress.push_back(p); });
    // Runs the queued progress calls. They write to the local vector by reference, so this has to
    // happen before the method returns.
    dispatcher_->Pump();
    return progress;
  }

  std::vector<std::shared_ptr<INorvaneTimeReportEntry>> Rows() {
    auto list = t_->Reported().GetNewEntryList();
    t_->Reported().GetEntries(list, 0, 0, 0, 0, 0, 0, 0, BILLABLE_DONTCARE, nullptr);
    // Merged rows of one period share the same date, so the date alone does not fix their order.
    // Activity and person are added to match the order of the expected rows, in which a row
    // without an activity, with id 0, comes first.
    std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
      return std::make_tuple(a->GetDate(), a->GetActId(), a->GetPersonId()) <
             std::make_tuple(b->GetDate(), b->GetActId(), b->GetPersonId());
    });
    return *list;
  }

  std::unique_ptr<WorkTestTables> t_;
  std::shared_ptr<ManualDispatcher> dispatcher_;
};

// Checks progress first and the rows afterwards: a merge that reported a failure would otherwise
// show up as nothing but wrong rows.
TEST_P(MergeTest, MergesEachActivityAndPersonPerPeriod) {
  const MergeCase& c = std::get<1>(GetParam());
  Insert(c.input);
  const std::vector<float> progress = Merge(c.start, c.before, c.week);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);
  // Values before the last must lie from 0 up to but not including 1. So 1 appears once, at the
  // end, and no failure value of -1 comes before it.
  for (size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_TRUE(progress[i] >= 0 && progress[i] < 1) << progress[i];

  const auto rows = Rows();
  // Fatal on purpose, because the loop uses the same index for both lists.
  ASSERT_EQ(rows.size(), c.expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const MergeOutput& want = c.expected[i];
    const INorvaneTimeReportEntry& got = *rows[i];
    SCOPED_TRACE("row " + std::to_string(i) + " " + FormatIsoDate(got.GetDate()));
    EXPECT_EQ(got.GetDate(), want.Date);
    EXPECT_EQ(got.GetActId(), Act(want.Act));
    EXPECT_EQ(got.GetPersonId(), Person(want.Person));
    EXPECT_FLOAT_EQ(got.GetTime(), want.Hours);
    EXPECT_EQ(got.GetBillable(), want.Billable);
    EXPECT_EQ(got.GetWorkTypeId(), WorkType(want.WorkType));
    EXPECT_FLOAT_EQ(got.GetHourCost(), want.HourCost);
    EXPECT_EQ(got.GetComment(), want.Merged ? kMerged : "original");
    // Holds for merged and untouched rows alike, since the cases place uncommitted entries only
    // inside the range, where they are deleted.
    EXPECT_TRUE(got.GetComitted());
    if (want.Merged) {
      // The merged entry has to keep the project of the entries it replaces.
      EXPECT_EQ(got.GetPrjId(), t_->Project());
    }
  }
}

// Every case runs in every plan dialect.
INSTANTIATE_TEST_SUITE_P(Cases, MergeTest, ::testing::Combine(::testing::ValuesIn(PlanDialects()), ::testing::ValuesIn(MergeCases())),
                         [](const auto& info) {
                           // PlanDialectName expects the parameter info of a plain dialect, so one
                           // is made from the first part of the tuple. The case name after it
                           // keeps the test names distinct.
                           return PlanDialectName(::testing::TestParamInfo<db::Dialect>(std::get<0>(info.param), 0)) +
                                  "_" + std::get<1>(info.param).name;
                         });

// A class of its own lets these tests reuse the merge fixture without running once per merge case.
// They insert their own rows and ignore the case in their parameter.
class MergeFailureTest : public MergeTest {};

TEST_P(MergeFailureTest, AFailureInTheSecondYearRollsBackAllAndReportsOnlyTheFailure) {
  // Two entries that merge into the week of 3 June 2024, and one a year later whose merged entry
  // would be dated 2 June 2025. The first year can thus succeed before the second is refused.
  Insert({{ReportDay(2024, 6, 4), 1, 1, 1, false, 0, 0, true},
          {ReportDay(2024, 6, 5), 1, 1, 1, false, 0, 0, true},
          {ReportDay(2025, 6, 3), 1, 1, 2, false, 0, 0, true}});
  // The database refuses merged entries of the second year.
  if (t_->Db().IsFull()) {
    // NOT VALID skips the check of rows already stored but still applies it to new ones. IS
    // DISTINCT FROM also gives a definite answer for a NULL comment. Only a merged entry dated
    // 2025 or later is refused.
    t_->Db().Exec("ALTER TABLE quillon.reportedwork ADD CONSTRAINT no_merge_2025 CHECK (Comment IS DISTINCT FROM "
                  "' -- MERGED ENTRY --' OR Date < '2025-01-01') NOT VALID;");
  } else {
    // The same refusal as a trigger. Dates are compared as ISO text, which sorts in date order,
    // and RAISE(ABORT) makes the insert fail with an error.
    t_->Db().Exec("CREATE TRIGGER no_merge_2025 BEFORE INSERT ON reportedwork WHEN NEW.Comment = ' -- MERGED ENTRY --' "
                  "AND NEW.Date >= '2025-01-01' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  const std::vector<float> progress = Merge(ReportDay(2024, 6, 3), ReportDay(2026, 6, 30), true);
  ASSERT_FALSE(progress.empty());
  // A failed merge ends with -1 as its last progress value.
  EXPECT_EQ(progress.back(), -1.0f);
  for (float p : progress) EXPECT_LT(p, 1.0f);  // no success after (or before) the failure
  const auto rows = Rows();
  // All three entries are back with their first comment, including the two of 2024 whose merge was
  // not refused, so the years must share one transaction.
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_EQ(row->GetComment(), "original");
}

// With start 0 and an empty table there is no first entry to begin from. The merge reports -1 as
// its single call, with no progress before it.
TEST_P(MergeFailureTest, NoReportedWorkAtAllIsAFailure) {
  const std::vector<float> progress = Merge(0, ReportDay(2024, 6, 30), true);
  EXPECT_EQ(progress, std::vector<float>{-1.0f});
}

// The first merge case only fills the second place of the tuple. As there is just one, the dialect
// name alone keeps the test names unique.
INSTANTIATE_TEST_SUITE_P(Dialects, MergeFailureTest,
                         ::testing::Combine(::testing::ValuesIn(PlanDialects()), ::testing::Values(MergeCases()[0])),
                         [](const auto& info) {
                           return PlanDialectName(::testing::TestParamInfo<db::Dialect>(std::get<0>(info.param), 0));
                         });

}  // namespace
}  // namespace quillon::test
