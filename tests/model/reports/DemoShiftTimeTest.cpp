// The demo edition's date shift of the report tables: every report moves by the days given, the
// main plan's and the scenarios' alike, and nothing else changes.

#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "model/reports/ReportTestTables.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/reports/TNorvaneProjectReportsData.h"
#include "model/reports/TNorvaneRiskReports.h"

namespace quillon::test {
namespace {

// A date without a time of day, so moving it by whole days gives values that can be compared
// directly.
const TDateTime kDay = EncodeDate(2026, 3, 2);

TEST(DemoShiftTime, ReportsMoveByTheDaysGiven) {
  ReportTestTables t(db::Dialect::SQLite);
  db::Query& q = t.Db().MainQuery();
  TNorvaneActReports acts(q);
  TNorvaneRiskReports risks(q);
  TNorvaneProjectReportsData projects(q);
  t.Db().CreateTable(acts);
  t.Db().CreateTable(risks);
  t.Db().CreateTable(projects);

  acts.MakeNewEntry(kDay, t.Act1(), t.Person(), t.PrjId(), 1, 1, 1, 2, 3, 0);
  // Same activity and day as the entry above, but in the scenario, so the shift has to move both
  // kinds of row.
  acts.MakeNewEntry(kDay, t.Act1(), t.Person(), t.PrjId(), 1, 1, 1, 2, 3, t.Scenario());
  const TNorvaneActRiskDict map{{t.Act1(), 4}};
  risks.MakeNewEntry(kDay, 4, t.Person(), t.PrjId(), true, 40, 0, &map, nullptr, "c", t.Scenario());
  projects.NewItem(nullptr, t.Project(), kDay);

  acts.ShiftTime(t.Pooled(), 3);
  risks.ShiftTime(t.Pooled(), 3);
  // A negative number moves the reports back, here from 2 March to 28 February.
  projects.ShiftTime(t.Pooled(), -2);

  TNorvaneActReportEntryList entries;
  ASSERT_TRUE(acts.ReadEntryData(0, t.Act1(), t.Scenario(), &entries));
  // Reading with a scenario id returns the main plan's reports along with the scenario's, hence
  // two.
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& entry : entries) EXPECT_DOUBLE_EQ(entry->GetDate(), IncDay(kDay, 3));
  // Neither entry was given an assignee, and the shift must leave that column null.
  EXPECT_EQ(t.Db().Count("ActReport", "AssignedToId IS NULL"), 2);
  EXPECT_EQ(t.Db().Count("ActReport", "ScenarioId = " + std::to_string(t.Scenario())), 1);

  TNorvaneRiskReportEntryList riskEntries;
  ASSERT_TRUE(risks.ReadEntryData(t.PrjId(), 0, t.Scenario(), &riskEntries));
  ASSERT_EQ(riskEntries.size(), 1u);
  EXPECT_DOUBLE_EQ(riskEntries[0]->GetDate(), IncDay(kDay, 3));
  EXPECT_EQ(riskEntries[0]->GetActRiskDict()->at(t.Act1()), 4);
  EXPECT_EQ(riskEntries[0]->GetScenarioId(), t.Scenario());

  // Reads the table again, so the date checked below is the stored one and not the item made
  // earlier.
  EXPECT_EQ(projects.ReadData(t.Pooled()), 1);
  // DateOf drops any time of day in the report date, so only the day is compared.
  EXPECT_DOUBLE_EQ(DateOf(projects.Items().begin()->second->GetReportDate()), IncDay(kDay, -2));
}

}  // namespace
}  // namespace quillon::test
