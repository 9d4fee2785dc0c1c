// The data-management dialog with real widgets over SQLite and PostgreSQL: an operation without
// steps completes at once; the counts and the deletion both take the reports strictly before the
// date; a user deletion runs its steps in order; a merge after a reassignment takes only the
// reassigned reports and leaves the receiving person's own; closing is refused while a step runs; a person
// that is gone fails the step; a viewer without rights is refused before anything shows. On
// PostgreSQL: the login of a user whose name holds a quote and a blank is dropped, and a step whose
// backend is killed shows that step's message, keeps the earlier steps and closes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include <QLabel>

#include "core/accounts/NorvaneRoles.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/work/TNorvaneReportedData.h"
#include "settings/managedata/TManageDataDialogForm.h"
#include "settings/support/SettingsPageTestSupport.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;

TDateTime D(int Year, int Month, int Day) { return EncodeDate(Year, Month, Day); }

class ManageDataDialogTest : public SettingsPageTest {
 protected:
  void TearDown() override {
    if (station_) station_->WaitForBackgroundWork();
    SettingsPageTest::TearDown();
  }
  struct TEntry {
    TDateTime Date;
    float Hours;
    std::string Comment;
  };
  void Report(const std::shared_ptr<INorvanePersonsItem>& Person, const std::vector<std::pair<TDateTime, float>>& Entries) {
    std::vector<TEntry> entries;
    for (const auto& [date, hours] : Entries) entries.push_back({date, hours, {}});
    ReportWithComments(Person, entries);
  }
  void ReportWithComments(const std::shared_ptr<INorvanePersonsItem>& Person, const std::vector<TEntry>& Entries) {
    if (!project_) {
      project_ = Registry().NewProjectsItem(Person);
      act_ = Registry().NewActItem(project_, "Survey", Person, Registry().GetWorkTypeItem(1), nullptr);
      ASSERT_TRUE(Registry().SaveToStorageBlocking());
    }
    TNorvaneReportedData& reported = *Registry().GetReportedData();
    auto list = reported.GetNewEntryList();
    for (const auto& [date, hours, comment] : Entries) {
      auto entry = reported.GetNewEntry(Person->GetPersonID(), act_->GetActId(), 0, date);
      entry->SetPrjId(project_->GetPrjID());
      entry->SetTime(hours);
      entry->SetComment(comment);
      entry->SetComitted(true);
      list->push_back(entry);
    }
    if (!list->empty()) {
      ASSERT_TRUE(reported.SaveEntries(list, nullptr));
    }
  }
  // Date, hours and comment of every stored report of one person, in date order.
  std::vector<std::tuple<TDateTime, float, std::string>> StoredOf(const std::shared_ptr<INorvanePersonsItem>& Person) {
    TNorvaneReportedData& reported = *ReadAgain()->GetReportedData();
    auto list = reported.GetNewEntryList();
    EXPECT_TRUE(reported.GetEntryData(0, Person->GetPersonID(), 0, 0, list, 0, 0, false));
    std::vector<std::tuple<TDateTime, float, std::string>> rows;
    for (const auto& entry : *list) rows.emplace_back(DateOf(entry->GetDate()), entry->GetTime(), entry->GetComment());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Person id and date of every stored report, in date order.
  // Read on a session of its own, as another workstation sees the database.
  std::vector<std::pair<int32_t, TDateTime>> Stored() {
    TNorvaneReportedData& reported = *ReadAgain()->GetReportedData();
    auto list = reported.GetNewEntryList();
    EXPECT_TRUE(reported.GetEntryData(0, 0, 0, 0, list, 0, 0, false));
    std::vector<std::pair<int32_t, TDateTime>> rows;
    for (const auto& entry : *list) rows.emplace_back(entry->GetPersonId(), DateOf(entry->GetDate()));
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return rows;
  }
  // Runs the dialog's execution and waits until it has closed; its result.
  int Execute(TManageDataDialogForm& Dialog) {
    Dialog.open();
    Dialog.ExecuteOperationClick();
    EXPECT_TRUE(SpinUntil([&] { return !Dialog.isVisible(); }));
    Spin();
    return Dialog.result();
  }
  std::vector<QString> Messages() {
    std::vector<QString> texts;
    for (const auto& m : messages_->Shown()) texts.push_back(m.Text);
    return texts;
  }
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvaneActItem> act_;
};

TEST_P(ManageDataDialogTest, WithoutStepsTheOperationCompletesAtOnce) {
  LoginAs(TSettingsLogin::Administrator);
  int completions = 0;
  TManageDataDialogForm dialog;
  TQuillonManageDataDefinition d;
  d.DateCond = D(2024, 1, 1);
  dialog.Prepare(d, Store(), [&] { ++completions; });
  EXPECT_TRUE(dialog.OperationLines().isEmpty());
  EXPECT_EQ(Execute(dialog), QDialog::Accepted);
  EXPECT_EQ(dialog.ProgressTitle(), QStringLiteral("OPERATION COMPLETED"));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Messages(), (std::vector<QString>{QStringLiteral("Operation Completed")}));
}

TEST_P(ManageDataDialogTest, CountsAndDeletionTakeOnlyReportsStrictlyBeforeTheDate) {
  const auto admin = LoginAs(TSettingsLogin::Administrator);
  const auto worker = AddPerson("WO", "Wanda", "Worker");
  // Tuesday 9, Wednesday 10 and Thursday 11 January 2024; the condition is the 10th.
  Report(worker, {{D(2024, 1, 9), 2}, {D(2024, 1, 10), 3}, {D(2024, 1, 11), 4}});
  TQuillonManageDataDefinition d;
  d.Target = MDT_TIMEREPORTS;
  d.DateCond = D(2024, 1, 10);
  d.UserCond = worker->GetPersonID();
  d.OpDelete = true;
  TManageDataDialogForm dialog;
  dialog.Prepare(d, Store(), {});
  ASSERT_FALSE(dialog.AffectLines().isEmpty());
  EXPECT_EQ(dialog.AffectLines()[0], QStringLiteral("1 Time Reports with 2 h of reported time."));
  EXPECT_EQ(dialog.OperationLines(), QStringList{QStringLiteral("Delete time reports")});
  EXPECT_EQ(Execute(dialog), QDialog::Accepted);
  EXPECT_EQ(Stored(), (std::vector<std::pair<int32_t, TDateTime>>{{worker->GetPersonID(), D(2024, 1, 10)},
                                                                  {worker->GetPersonID(), D(2024, 1, 11)}}));
  (void)admin;
}

TEST_P(ManageDataDialogTest, AUserDeletionRunsResponsibilitiesReassignmentMergeAndDeletionInOrder) {
  LoginAs(TSettingsLogin::Administrator);
  const auto leaving = AddPerson("LE", "Lee", "Leaving");
  const auto heir = AddPerson("HE", "Hal", "Heir");
  // Two reports in March 2024 merge into one on the first of the month; the program's first use (its
  // first status report) was on 2 March 2024.
  Report(leaving, {{D(2024, 3, 5), 2}, {D(2024, 3, 19), 3}});
  Registry().AddActReportToBeStored(D(2024, 3, 2), act_->GetActId(), leaving->GetPersonID(), leaving->GetPersonID(),
                                    project_->GetPrjID(), 0, 0, 1, 1, 1, "");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  station_->Exec("UPDATE quillon.actreport SET creationtimestamp = '2024-03-02 08:00:00';",
                 "UPDATE actreport SET creationtimestamp = '2024-03-02 08:00:00';");
  ASSERT_EQ(DateOf(Registry().GetFirstUseDate()), D(2024, 3, 2));
  TQuillonManageDataDefinition d;
  d.Target = MDT_DELETEUSER;
  d.UserCond = leaving->GetPersonID();
  d.OpResponsibilities = heir->GetPersonID();
  d.OpReassignTime = heir->GetPersonID();
  d.OpMergeTime = MDM_MONTH;
  TManageDataDialogForm dialog;
  dialog.Prepare(d, Store(), {});
  EXPECT_EQ(dialog.OperationLines(),
            (QStringList{QStringLiteral("Reassign responsibilities to Hal Heir"), QStringLiteral("Reassign time reports to Hal Heir"),
                         QStringLiteral("Merge time reports to months"), QStringLiteral("Delete user Lee Leaving")}));
  EXPECT_EQ(Execute(dialog), QDialog::Accepted);
  for (const auto step : {MDS_RESPONSIBILITIES, MDS_REASSIGNTIME, MDS_MERGETIME, MDS_DELETEOBJECT})
    EXPECT_EQ(dialog.Step(step)->Progress(), 1.0f) << ManageDataStepCaption(step);
  EXPECT_EQ(Stored(), (std::vector<std::pair<int32_t, TDateTime>>{{heir->GetPersonID(), D(2024, 3, 1)}}));
  auto again = ReadAgain();
  EXPECT_EQ(again->GetActItem(act_->GetActId())->GetDeveloperId(), heir->GetPersonID());
  const auto gone = again->GetPersonsItem(leaving->GetPersonID());
  EXPECT_TRUE(gone == nullptr || gone->GetIsDeleted());
}

// A merge after a reassignment takes only the reports that were reassigned: the receiving person's
// own daily entries and comments stay as they were, for a user deletion and for the time-reports
// tool with a user chosen.
TEST_P(ManageDataDialogTest, AMergeAfterAReassignmentLeavesTheReceivingPersonsOwnEntries) {
  LoginAs(TSettingsLogin::Administrator);
  struct TCase {
    const char* Name;
    TQuillonManageDataTargets Target;
    TQuillonManageDataMerge Merge;
    TDateTime Merged;  // the day the leaving person's reports merge into
  };
  const TCase cases[] = {{"DeleteUserByMonths", MDT_DELETEUSER, MDM_MONTH, D(2024, 3, 1)},
                         {"TimeReportsOfAUserByWeeks", MDT_TIMEREPORTS, MDM_WEEK, D(2024, 3, 4)}};
  const auto owner = AddPerson("OW", "Olga", "Owner");
  Report(owner, {});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto leaving = AddPerson("LE", "Lee", "Leaving");
    const auto heir = AddPerson("HE", "Hal", "Heir");
    ASSERT_TRUE(Registry().SaveToStorageBlocking());
    // Tuesday 5 and Thursday 7 March 2024 (one week); the heir's own reports on Wednesday 6 and
    // Friday 8 in the same week, and on Wednesday 20.
    Report(leaving, {{D(2024, 3, 5), 2}, {D(2024, 3, 7), 3}});
    ReportWithComments(heir, {{D(2024, 3, 6), 1, "own morning"}, {D(2024, 3, 8), 1.5f, "own call"},
                              {D(2024, 3, 20), 4, "own review"}});
    TQuillonManageDataDefinition d;
    d.Target = c.Target;
    d.UserCond = leaving->GetPersonID();
    d.DateCond = c.Target == MDT_TIMEREPORTS ? D(2024, 4, 1) : 0;
    d.OpReassignTime = heir->GetPersonID();
    d.OpMergeTime = c.Merge;
    TManageDataDialogForm dialog;
    dialog.Prepare(d, Store(), {});
    ASSERT_EQ(Execute(dialog), QDialog::Accepted);
    using TRow = std::tuple<TDateTime, float, std::string>;
    EXPECT_EQ(StoredOf(heir), (std::vector<TRow>{{c.Merged, 5.0f, " -- MERGED ENTRY --"},
                                                 {D(2024, 3, 6), 1.0f, "own morning"},
                                                 {D(2024, 3, 8), 1.5f, "own call"},
                                                 {D(2024, 3, 20), 4.0f, "own review"}}));
    EXPECT_TRUE(StoredOf(leaving).empty());
  }
}

TEST_P(ManageDataDialogTest, ClosingIsRefusedWhileAStepRunsAndAMissingPersonFailsTheStep) {
  LoginAs(TSettingsLogin::Administrator);
  const auto worker = AddPerson("WO", "Wanda", "Worker");
  const auto heir = AddPerson("HE", "Hal", "Heir");
  Report(worker, {{D(2024, 1, 9), 2}});
  TQuillonManageDataDefinition d;
  d.Target = MDT_TIMEREPORTS;
  d.DateCond = D(2024, 2, 1);
  d.OpReassignTime = heir->GetPersonID();
  TManageDataDialogForm running;
  running.Prepare(d, Store(), {});
  running.open();
  running.ExecuteOperationClick();
  ASSERT_TRUE(running.Running());
  running.close();
  running.reject();
  EXPECT_TRUE(running.isVisible());
  ASSERT_TRUE(SpinUntil([&] { return !running.isVisible(); }));
  EXPECT_EQ(running.result(), QDialog::Accepted);

  TQuillonManageDataDefinition gone;
  gone.Target = MDT_DELETEUSER;
  gone.UserCond = 99999;
  TManageDataDialogForm failing;
  failing.Prepare(gone, Store(), {});
  messages_->ClearShown();
  EXPECT_EQ(Execute(failing), TManageDataDialogForm::kAbort);
  EXPECT_EQ(Messages(), (std::vector<QString>{QStringLiteral("Error: No user defined.")}));
}

TEST_P(ManageDataDialogTest, AViewerWithoutRightsIsRefusedBeforeAnythingShows) {
  LoginAs(TSettingsLogin::Manager);
  TQuillonManageDataDefinition d;
  d.OpDelete = true;
  d.DateCond = D(2030, 1, 1);
  EXPECT_FALSE(Quillon_ManageData_ShowDialog(d, Store(), {}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ManageDataDialogTest,
                         ::testing::Values(db::Dialect::SQLite, db::Dialect::PostgreSQL),
                         [](const auto& Info) { return test::DialectName(Info.param); });

class ManageDataPostgresTest : public ManageDataDialogTest {};

TEST_P(ManageDataPostgresTest, DeletingAUserWhoseNameHoldsAQuoteAndABlankDropsTheLogin) {
  const auto admin = LoginAs(TSettingsLogin::Administrator);
  const std::string database = db_->Params().database;
  db::Query& q = station_->Module->GetQuery();
  CreateDatabaseRoles(q, database, station_->Module->GetRegisteredData());
  const std::string userName = "o'Brien \"x\" y";
  const std::string login = MakeDatabaseUserName(userName, database);
  CreateDatabaseUser(q, database, login, "secret-derived", NDROLE_USER);
  const auto leaving = AddPerson("OB", "Ola", "Brien");
  leaving->SetUserName(userName);
  const auto heir = AddPerson("HE", "Hal", "Heir");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  ASSERT_TRUE(PgRoleExists(q, login));
  TQuillonManageDataDefinition d;
  d.Target = MDT_DELETEUSER;
  d.UserCond = leaving->GetPersonID();
  d.OpResponsibilities = heir->GetPersonID();
  TManageDataDialogForm dialog;
  dialog.Prepare(d, Store(), {});
  EXPECT_EQ(Execute(dialog), QDialog::Accepted);
  EXPECT_FALSE(PgRoleExists(q, login));
  (void)admin;
}

TEST_P(ManageDataPostgresTest, AKilledBackendFailsThatStepKeepsTheEarlierOneAndCloses) {
  LoginAs(TSettingsLogin::Administrator);
  const auto leaving = AddPerson("LE", "Lee", "Leaving");
  const auto heir = AddPerson("HE", "Hal", "Heir");
  Report(leaving, {{D(2024, 3, 5), 2}});
  // Any change of reported work kills the backend that makes it.
  station_->Exec(
      "CREATE FUNCTION quillon.kill_me() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$; "
      "CREATE TRIGGER kill_me BEFORE UPDATE ON quillon.reportedwork FOR EACH ROW EXECUTE FUNCTION quillon.kill_me();",
      "");
  TQuillonManageDataDefinition d;
  d.Target = MDT_DELETEUSER;
  d.UserCond = leaving->GetPersonID();
  d.OpResponsibilities = heir->GetPersonID();
  d.OpReassignTime = heir->GetPersonID();
  TManageDataDialogForm dialog;
  dialog.Prepare(d, Store(), {});
  EXPECT_EQ(Execute(dialog), TManageDataDialogForm::kAbort);
  EXPECT_EQ(Messages(), (std::vector<QString>{QStringLiteral("Error: Reassign time reports failed.")}));
  EXPECT_EQ(dialog.Step(MDS_RESPONSIBILITIES)->Progress(), 1.0f);
  station_->Exec("DROP TRIGGER kill_me ON quillon.reportedwork;", "");
  auto again = ReadAgain();
  EXPECT_EQ(again->GetActItem(act_->GetActId())->GetDeveloperId(), heir->GetPersonID());
  ASSERT_NE(again->GetPersonsItem(leaving->GetPersonID()), nullptr);
  EXPECT_FALSE(again->GetPersonsItem(leaving->GetPersonID())->GetIsDeleted());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ManageDataPostgresTest, ::testing::Values(db::Dialect::PostgreSQL),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
