/*
 * Checks that project reports and their elements keep their values through inserts, saves,
 * deletions and reloads, once per database dialect. The fixture creates both tables on the main
 * query; the tests change rows through those table objects, then mostly load them over a pooled
 * connection into a fresh table object, so the values compared come from the database and not from
 * memory. A last test without a dialect parameter compares the SQL texts for reassigning persons
 * and for schema steps.
 */
#include "model/reports/TNorvaneProjectReportsData.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DateTime.h"
#include "model/reports/ReportTestTables.h"
#include "model/reports/TNorvaneProjectReportElementData.h"

namespace quillon::test {
namespace {

class ProjectReportsTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // Comes first so that a skipped dialect creates no database. The order below matters too: both
    // table objects are built on the query owned by t_, and elements refer to reports.
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<ReportTestTables>(GetParam());
    reports_ = std::make_unique<TNorvaneProjectReportsData>(t_->Db().MainQuery());
    elements_ = std::make_unique<TNorvaneProjectReportElementData>(t_->Db().MainQuery());
    t_->Db().CreateTable(*reports_);
    t_->Db().CreateTable(*elements_);
  }
  // A template because the two tables are separate classes. An empty result from UpdateSQL counts
  // as a save without errors; the categories are handed back for tests that check what was
  // written.
  template <class Table>
  TNorvaneWriteLogCategories Save(Table& table) {
    TNorvaneWriteLogCategories categories;
    EXPECT_TRUE(table.UpdateSQL(t_->Pooled(), true, categories).IsEmpty());
    return categories;
  }

  // The 31st cannot be taken for a month, so a mix-up of day and month would show in the date
  // checks.
  const TDateTime day_ = EncodeDate(2026, 12, 31);
  // Declared before the two table objects, so it is destroyed after them and its query outlives
  // them.
  std::unique_ptr<ReportTestTables> t_;
  std::unique_ptr<TNorvaneProjectReportsData> reports_;
  std::unique_ptr<TNorvaneProjectReportElementData> elements_;
};

TEST_P(ProjectReportsTest, NewReportKeepsItsDateAuthorAndAdministratorThroughASave) {
  auto report = reports_->NewItem(PlanTestPerson::Make(t_->OtherPerson()), t_->Project(), day_ + 0.75);
  ASSERT_NE(report, nullptr);
  // NewItem has already inserted the row, as the count below shows before any save, so nothing is
  // pending.
  EXPECT_FALSE(report->GetIsUpdated());
  EXPECT_EQ(report->GetAdministrator(), t_->Project()->GetAdministrator());
  EXPECT_DOUBLE_EQ(report->GetReportDate(), day_ + 0.75);
  // The date is bound, so the day stored is the day given whatever the workstation's date format.
  EXPECT_EQ(t_->Db().Count("ProjectReports", t_->Db().IsFull() ? "ReportDate = '2026-12-31'"
                                                                : "date(ReportDate) = '2026-12-31'"),
            1);

  // Changing a field makes the row pending again; the save then names NWLC_REPORTS and clears the
  // flag.
  report->SetReportedWork(12.5f);
  EXPECT_TRUE(Save(*reports_).Contains(NWLC_REPORTS));
  EXPECT_FALSE(report->GetIsUpdated());

  TNorvaneProjectReportsData other(t_->Pooled());
  EXPECT_EQ(other.ReadData(t_->Pooled()), 1);
  auto back = other.FindItem(report->GetPrjRepId());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetAdministrator(), t_->Project()->GetAdministrator());
  EXPECT_EQ(back->GetByPersonId(), t_->OtherPerson());
  EXPECT_EQ(back->GetPrjId(), t_->PrjId());
  // The report was made at day_ + 0.75, which is 18:00, but only the day is compared after the
  // reload.
  EXPECT_DOUBLE_EQ(DateOf(back->GetReportDate()), day_);
  EXPECT_FLOAT_EQ(back->GetReportedWork(), 12.5f);
  EXPECT_GT(back->GetEditTimestamp(), 0.0);
}

TEST_P(ProjectReportsTest, AReportWithoutAuthorAndItsDeletion) {
  // A project is required and its absence gives null, whereas a missing author is allowed: id 0 in
  // memory, NULL in the table.
  EXPECT_EQ(reports_->NewItem(nullptr, nullptr, day_), nullptr);
  auto report = reports_->NewItem(nullptr, t_->Project(), day_);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetByPersonId(), 0);
  EXPECT_TRUE(t_->Db().Scalar("SELECT ByPersonId FROM " + t_->Db().Prefix() + "ProjectReports;").IsNull());
  auto element = elements_->NewItem(report);
  ASSERT_NE(element, nullptr);

  // Deleted elsewhere: the next load keeps the row object, marked deleted, and saves skip it.
  t_->Db().Exec("DELETE FROM " + t_->Db().Prefix() + "ProjectReports;");
  // Set before the reload, so that the later save meets a changed row which it has to skip because
  // it is marked deleted.
  report->SetPriority(3);
  reports_->ReadData(t_->Pooled());
  EXPECT_TRUE(report->GetIsDeleted());
  EXPECT_EQ(reports_->FindItem(report->GetPrjRepId()), report);
  // The element row went with its report, though only the report was deleted.
  EXPECT_EQ(t_->Db().Count("ProjectReportElement"), 0);
  TNorvaneWriteLogCategories categories;
  EXPECT_TRUE(reports_->UpdateSQL(t_->Pooled(), true, categories).IsEmpty());
  EXPECT_FALSE(categories.Contains(NWLC_REPORTS));
  // Deleting a report whose row is already gone still counts as success.
  EXPECT_TRUE(reports_->DeleteItem(report, &t_->Db().MainQuery()));
}

TEST_P(ProjectReportsTest, ElementDataOfAnyLengthRoundTrips) {
  auto report = reports_->NewItem(PlanTestPerson::Make(t_->Person()), t_->Project(), day_);
  auto element = elements_->NewItem(report);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetPrjRepId(), report->GetPrjRepId());
  EXPECT_FALSE(element->GetIsUpdated());
  // The opening has 9 characters and each round adds 10, so the loop stops after 10000 rounds at
  // 100009.
  std::string data = "{\"text\":\"";
  while (data.size() < 100000) data += "0123456789";
  data += "\u2028end\"}";
  element->SetData(data);
  element->SetElementType(1);
  element->SetUsageType("Summary");
  Save(*elements_);

  TNorvaneProjectReportElementData other(t_->Pooled());
  EXPECT_EQ(other.ReadData(t_->Pooled()), 1);
  auto back = other.FindItem(element->GetPrjRepElementId());
  ASSERT_NE(back, nullptr);
  // The line separator U+2028 comes back as a plain newline, so the expected text is the input
  // with that one character replaced.
  std::string expected = data;
  expected.replace(expected.find("\u2028"), std::string("\u2028").size(), "\n");
  EXPECT_EQ(back->GetData(), expected);
  EXPECT_EQ(back->GetUsageType(), "Summary");
  EXPECT_EQ(back->GetElementType(), 1);
  EXPECT_TRUE(other.DeleteItem(back, &t_->Pooled()));
  EXPECT_TRUE(other.DeleteItem(back, &t_->Pooled()));
  EXPECT_EQ(t_->Db().Count("ProjectReportElement"), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ProjectReportsTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST(ProjectReportsTexts, ReassignmentAndSchemaSteps) {
  TempSqliteFile file;
  db::Query q(file.Connect());
  TNorvaneProjectReportsData reports(q);
  // Person 5 becomes 9 in each of the three person columns, one statement per column, parted by a
  // carriage return with none after the last. With 0 as the person to replace, the text is empty.
  EXPECT_EQ(reports.GetReassignResponsibilitiesSQL(5, 0, 9),
            "UPDATE ProjectReports SET ByPersonId = 9 WHERE ByPersonId = 5;\r"
            "UPDATE ProjectReports SET EditPersonId = 9 WHERE EditPersonId = 5;\r"
            "UPDATE ProjectReports SET Administrator = 9 WHERE Administrator = 5;");
  EXPECT_EQ(reports.GetReassignResponsibilitiesSQL(0, 0, 9), "");
  TNorvaneProjectReportElementData elements(q);
  std::vector<std::string> script;
  // The result is the version reached by the step: 1 leads to 2 and fills the script, while -1
  // says there is no step from 3.
  EXPECT_EQ(elements.GetCreateSQL(1, script), 2);
  EXPECT_EQ(script, (std::vector<std::string>{"ALTER TABLE ProjectReportElement", "  ADD COLUMN LastEdit\t    TIMESTAMP;"}));
  EXPECT_EQ(elements.GetCreateSQL(3, script), -1);
}

}  // namespace
}  // namespace quillon::test
