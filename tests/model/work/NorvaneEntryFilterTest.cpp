/*
 * Pins down the SQL texts of the work tables, and the sums that pick a largest category, by
 * comparing results instead of reading rows from a database. The filter tests are tables of cases:
 * each turns a filter into condition text and compares it exactly, spaces included. The statement
 * tests ask a WorkTexts table for one dialect and check what it writes, what it refuses and how
 * its schema steps advance. A recurring rule is that zero or negative ids mean "no condition",
 * which is why a statement left with no condition at all must be refused.
 */
#include "model/work/NorvaneEntryFilter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "model/work/TNorvaneSetAnalyse.h"
#include "model/work/WorkTestTables.h"

namespace quillon::test {
namespace {

// TDateTime counts in days with the time as a fraction, so kMay17 + 0.75 in the cases is 18:00 of
// the same day.
const TDateTime kMay17 = EncodeDate(2024, 5, 17);
const TDateTime kMay31 = EncodeDate(2024, 5, 31);

// --- Entry filter of reported work ---

struct FilterCase {
  const char* name;
  // The cases fill the filter by position: person, project, activity, work type, first date, last
  // date, billable choice, committed only. In "Everything" the ids 2, 3, 4, 5 thus become
  // PersonId, PrjId, ActId and WorkTypeId.
  TNorvaneEntryFilter filter;
  // Matters for the upper date bound: PostgreSQL gets '2024-05-31', while SQLite gets '2024-05-31
  // 23:59:59' so that a stored text with a time on that day still compares as inside the range.
  db::Dialect dialect;
  // Each condition starts with a space of its own, hence the two spaces after AND. The conditions
  // on Comitted and Billable also end with one.
  std::string expected;
};

class EntryFilterTest : public ::testing::TestWithParam<FilterCase> {};

// The order is fixed: dates, then the ids, then committed, then billable. An empty filter gives
// empty text.
TEST_P(EntryFilterTest, BuildsTheConditionsInOrderJoinedByAnd) {
  EXPECT_EQ(NorvaneEntryFilterText(GetParam().filter, GetParam().dialect), GetParam().expected);
}

// The dates case with kMay17 + 0.75 shows that the time is dropped from the lower bound, so work
// from earlier on that day is still included. The last case shows that -1 and -7 add no condition,
// just as 0 does not. The lambda turns the case name into the test name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryFilterTest,
    ::testing::Values(
        FilterCase{"Empty", {}, db::Dialect::PostgreSQL, ""},
        FilterCase{"OnlyBillable", {0, 0, 0, 0, 0, 0, BILLABLE_TRUE, false}, db::Dialect::PostgreSQL,
                   " Billable = TRUE "},
        FilterCase{"OnlyNotBillable", {0, 0, 0, 0, 0, 0, BILLABLE_FALSE, false}, db::Dialect::PostgreSQL,
                   " Billable = FALSE "},
        FilterCase{"DatesFull", {0, 0, 0, 0, kMay17, kMay31, BILLABLE_DONTCARE, false}, db::Dialect::PostgreSQL,
                   " Date >= '2024-05-17' AND  Date <= '2024-05-31'"},
        FilterCase{"DatesDemoEndOfDay", {0, 0, 0, 0, kMay17 + 0.75, kMay31, BILLABLE_DONTCARE, false},
                   db::Dialect::SQLite, " Date >= '2024-05-17' AND  Date <= '2024-05-31 23:59:59'"},
        FilterCase{"Everything", {2, 3, 4, 5, kMay17, kMay31, BILLABLE_TRUE, true}, db::Dialect::PostgreSQL,
                   " Date >= '2024-05-17' AND  Date <= '2024-05-31' AND  PersonId = 2 AND  PrjId = 3 AND  ActId = 4 "
                   "AND  WorkTypeId = 5 AND  Comitted = TRUE  AND  Billable = TRUE "},
        FilterCase{"NegativeIdsLeftOut", {-1, 0, -7, 0, 0, 0, BILLABLE_DONTCARE, true}, db::Dialect::PostgreSQL,
                   " Comitted = TRUE "}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Future filter ---

struct FutureFilterCase {
  const char* name;
  TNorvaneEntryFilter filter;
  // Zero and negative values both mean the main plan and give ISNULL; a positive id such as 3
  // gives "ScenarioId = 3".
  int32_t scenarioId;
  std::string expected;
};

class FutureFilterTest : public ::testing::TestWithParam<FutureFilterCase> {};

// The scenario condition is present even for an empty filter, so this text is never empty. It
// stands after the person and before billable, and the Billable condition has no trailing space
// here.
TEST_P(FutureFilterTest, AlwaysHasTheScenarioCondition) {
  EXPECT_EQ(NorvaneFutureFilterText(GetParam().filter, GetParam().scenarioId, db::Dialect::PostgreSQL),
            GetParam().expected);
}

// "CommittedIgnored" sets the committed flag and expects no trace of it in the planned-work
// filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, FutureFilterTest,
    ::testing::Values(
        FutureFilterCase{"MainPlanAlone", {}, 0, " ScenarioId ISNULL"},
        FutureFilterCase{"NegativeScenarioIsMainPlan", {}, -1, " ScenarioId ISNULL"},
        FutureFilterCase{"Billable", {0, 0, 0, 0, 0, 0, BILLABLE_TRUE, false}, 0, " ScenarioId ISNULL AND  Billable = TRUE"},
        FutureFilterCase{"CommittedIgnored", {0, 0, 0, 0, 0, 0, BILLABLE_FALSE, true}, 3,
                         " ScenarioId = 3 AND  Billable = FALSE"},
        FutureFilterCase{"PersonAndDate", {6, 0, 0, 0, kMay17, 0, BILLABLE_DONTCARE, false}, 0,
                         " Date >= '2024-05-17' AND  PersonId = 6 AND  ScenarioId ISNULL"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty filter becomes the condition TRUE, so a statement that places the text after WHERE
// stays valid and selects all rows. Other text passes through unchanged.
TEST(NorvaneReadFilter, AnEmptyFilterReadsEveryRow) {
  EXPECT_EQ(NorvaneReadFilter(""), " TRUE");
  EXPECT_EQ(NorvaneReadFilter(" PersonId = 1"), " PersonId = 1");
}

// --- Statements of the reported-work store ---

TEST(ReportedWorkStatements, ReassignAndDeleteRefuseAStatementWithoutCondition) {
  WorkTexts<TNorvaneReportedData> table(db::Dialect::PostgreSQL);
  // Two ways of refusing: the change of responsibility returns empty text when person and project
  // are both 0, while the two work statements below throw.
  EXPECT_EQ(table->GetReassignResponsibilitiesSQL(0, 0, 5), "");
  EXPECT_EQ(table->GetReassignResponsibilitiesSQL(3, 4, 5),
            "UPDATE quillon.reportedwork SET AssignedTo = 5 WHERE AssignedTo = 3 AND PrjId = 4;");
  EXPECT_THROW((void)table->GetReassignWorkSQL(0, 0, 5, 0), std::invalid_argument);
  // A project id of -1 counts as missing, so nothing is left to limit the delete.
  EXPECT_THROW((void)table->GetDeleteWorkSQL(0, -1, 0), std::invalid_argument);
}

TEST(ReportedWorkStatements, DatesGoInAsIsoText) {
  WorkTexts<TNorvaneReportedData> full(db::Dialect::PostgreSQL);
  // The half day is cut off and the comparison is a strict "less than", so work on 17 May itself
  // keeps its person.
  EXPECT_EQ(full->GetReassignWorkSQL(3, 0, 5, kMay17 + 0.5),
            "UPDATE quillon.reportedwork SET PersonId = 5 WHERE PersonId = 3 AND Date < '2024-05-17';");
  EXPECT_EQ(full->GetDeleteWorkSQL(0, 0, kMay17), "DELETE FROM quillon.reportedwork WHERE Date < '2024-05-17';");
  WorkTexts<TNorvaneReportedData> demo(db::Dialect::SQLite);
  // A date of 0 adds no date condition. The SQLite table name has no schema prefix.
  EXPECT_EQ(demo->GetDeleteWorkSQL(3, 4, 0), "DELETE FROM reportedwork WHERE PersonId = 3 AND PrjId = 4;");
}

TEST(ReportedWorkStatements, SchemaStepsEndAtVersionFour) {
  WorkTexts<TNorvaneReportedData> table(db::Dialect::PostgreSQL);
  std::vector<std::string> script;
  // The return value is the version reached by the step and the script receives its lines: from 0
  // the table is created at version 2, from 1 an upgrade also ends at 2, and from 3 the step ends
  // at 4. The script is cleared between calls so that each check sees the lines of one step only.
  EXPECT_EQ(table->GetCreateSQL(0, script), 2);
  EXPECT_EQ(script.front(), "CREATE TABLE IF NOT EXISTS quillon.reportedwork (");
  EXPECT_EQ(script.back(), ");");
  script.clear();
  EXPECT_EQ(table->GetCreateSQL(1, script), 2);
  ASSERT_EQ(script.size(), 4u);
  EXPECT_EQ(script[3], "ALTER TABLE quillon.reportedwork ALTER COLUMN AssignedTo DROP NOT NULL;");
  script.clear();
  EXPECT_EQ(table->GetCreateSQL(3, script), 4);
  EXPECT_EQ(script, (std::vector<std::string>{"ALTER TABLE quillon.reportedwork",
                                               "  ADD COLUMN HourCost FLOAT DEFAULT 1.0;"}));
  script.clear();
  // Version 4 is the end, so the step returns 4 and writes nothing. A higher version gives -1 and
  // a negative one comes back as it was, both without script lines.
  EXPECT_EQ(table->GetCreateSQL(4, script), 4);
  EXPECT_EQ(table->GetCreateSQL(5, script), -1);
  EXPECT_EQ(table->GetCreateSQL(-3, script), -3);
  EXPECT_TRUE(script.empty());
}

// Planned work is removed and not handed over, so the new person, 9, does not occur in the
// statement. Without an old person there is no statement at all.
TEST(FutureWorkStatements, ReassignDeletesThePersonsPlannedWorkOnly) {
  WorkTexts<TNorvaneFutureData> table(db::Dialect::PostgreSQL);
  EXPECT_EQ(table->GetReassignResponsibilitiesSQL(3, 0, 9), "DELETE FROM quillon.Future WHERE PersonId = 3;");
  EXPECT_EQ(table->GetReassignResponsibilitiesSQL(0, 0, 9), "");
  WorkTexts<TNorvaneFutureData> demo(db::Dialect::SQLite);
  EXPECT_EQ(demo->GetReassignResponsibilitiesSQL(3, 4, 9), "DELETE FROM Future WHERE PersonId = 3 AND PrjId = 4;");
}

// False is the answer in three cases: an empty list, a null list, and an asynchronous delete on a
// table that has no pool to run it.
TEST(FutureWorkStatements, AnEmptyListSavesNothingAndAsyncWithoutPoolFails) {
  WorkTexts<TNorvaneFutureData> table(db::Dialect::PostgreSQL);
  EXPECT_FALSE(table->SaveEntries(table->GetNewEntryList(), true));
  EXPECT_FALSE(table->SaveEntries(nullptr, false));
  EXPECT_FALSE(table->DeleteScenario(0, true));
}

// --- Category sums ---

TEST(TNorvaneSetAnalyse, LargestSumWinsAndTheEarlierKeyOnATie) {
  TNorvaneSetAnalyse sums(2);
  // No category has been added, and -1 says so.
  EXPECT_EQ(sums.FindLargestCategory(), -1);
  sums.Add(7, 2);
  sums.Add(9, 2);
  // 7 and 9 both have the sum 2. The tie goes to 7, which was added first.
  EXPECT_EQ(sums.FindLargestCategory(), 7);
  sums.Add(11, 1);  // past the capacity: the slots double
  EXPECT_EQ(sums.Capacity(), 4);
  // A second Add for the same key adds to its sum: 1 + 2 = 3, which beats the 2 of the others.
  // This also shows that the sums survived the growth of the slots.
  sums.Add(11, 2);
  EXPECT_EQ(sums.FindLargestCategory(), 11);
  sums.Reset();
  // A sum of zero does not win, so the answer is -1 although a category was added after the reset.
  sums.Add(4, 0);
  EXPECT_EQ(sums.FindLargestCategory(), -1);
}

}  // namespace
}  // namespace quillon::test
