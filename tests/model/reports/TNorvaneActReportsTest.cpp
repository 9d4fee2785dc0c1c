/*
 * Checks the store of activity reports against real tables: reports are queued, written by
 * UpdateSQL on a pooled query, then read back through the store or counted directly. Whether a
 * save adds a row or replaces one depends on the activity, the day and whether the report belongs
 * to the main plan or a scenario. Queued reports may leave the queue only once their save has
 * succeeded or been confirmed, even while another thread adds more. The last tests, on SQLite
 * alone, cover the reassignment texts, the privileges and the step from table version 5 to 6.
 */
#include "model/reports/TNorvaneActReports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/DateTime.h"
#include "core/db/DatabaseError.h"
#include "core/schema/NorvaneTableVersions.h"
#include "model/reports/ReportTestTables.h"

namespace quillon::test {
namespace {

class ActReportsTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<ReportTestTables>(GetParam());
    store_ = std::make_unique<TNorvaneActReports>(t_->Db().MainQuery());
    // The report table comes last because ReportTestTables has by now created the activities,
    // persons and projects that its rows refer to.
    t_->Db().CreateTable(*store_);
  }

  // Queues a report of the person on the activity for the day, with the given estimate and comment.
  void Queue(int32_t act, TDateTime day, float p1, const std::string& comment, int32_t scenario = 0) {
    // The other two estimates follow from the first, so 2 gives 2, 4 and 8. The person is both
    // reporter and assignee, and scenario 0 means the main plan.
    store_->AddReportToBeStored(day, act, t_->Person(), t_->Person(), t_->PrjId(), 3, 1, p1, p1 * 2, p1 * 4, comment,
                                scenario);
  }
  TNorvaneWriteLogCategories Save() {
    TNorvaneWriteLogCategories categories;
    // With true the save runs at once and nothing is left to confirm, so the returned pending save
    // must be empty.
    EXPECT_TRUE(store_->UpdateSQL(t_->Pooled(), true, categories).IsEmpty());
    return categories;
  }
  int64_t Rows(const std::string& condition = "TRUE") { return t_->Db().Count("ActReport", condition); }

  const TDateTime day_ = EncodeDate(2026, 3, 2);
  // The store works on a query owned by these tables, so they are declared first and destroyed
  // last.
  std::unique_ptr<ReportTestTables> t_;
  std::unique_ptr<TNorvaneActReports> store_;
};

TEST_P(ActReportsTest, TwoQueuedReportsOfOneActivityAndDayGiveOneRowWithTheSecond) {
  Queue(t_->Act1(), day_, 1.0f, "first");
  Queue(t_->Act1(), day_, 2.0f, "second");
  Queue(t_->Act2(), day_, 5.0f, "other");
  // Three calls leave two reports: the second one for the first activity took the place of the one
  // already queued for that day.
  EXPECT_EQ(store_->QueuedCount(), 2u);
  const TNorvaneWriteLogCategories categories = Save();
  EXPECT_TRUE(categories.Contains(NWLC_WORK));
  EXPECT_EQ(store_->QueuedCount(), 0u);
  EXPECT_EQ(Rows(), 2);
  TNorvaneActReportEntryList entries;
  ASSERT_TRUE(store_->ReadEntryData(0, t_->Act1(), 0, &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->GetComment(), "second");
  EXPECT_DOUBLE_EQ(entries[0]->GetTimeEst_P1(), 2.0);
  EXPECT_DOUBLE_EQ(entries[0]->GetDate(), day_);
  EXPECT_EQ(entries[0]->GetAssignedTo(), t_->Person());
  EXPECT_EQ(entries[0]->GetScenarioId(), 0);
}

TEST_P(ActReportsTest, AReportAssignedToNobodySavesAndReadsBackAsNobody) {
  store_->AddReportToBeStored(day_, t_->Act1(), t_->Person(), 0, t_->PrjId(), 3, 1, 1.0f, 2.0f, 4.0f, "unassigned", 0);
  Save();
  EXPECT_EQ(store_->QueuedCount(), 0u);
  // Assignee 0 is stored as null, and reading turns the null back into 0.
  EXPECT_EQ(Rows("AssignedToId IS NULL"), 1);
  TNorvaneActReportEntryList entries;
  ASSERT_TRUE(store_->ReadEntryData(0, t_->Act1(), 0, &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->GetAssignedTo(), 0);
}

TEST_P(ActReportsTest, TwoSavesOfOneActivityAndDayInTheMainPlanLeaveOneRow) {
  Queue(t_->Act1(), day_, 1.0f, "first");
  Save();
  Queue(t_->Act1(), day_, 2.0f, "second");
  Save();
  // The first report is already stored here, so the second save has to replace a row and not just
  // a queue entry.
  EXPECT_EQ(Rows(), 1);
  TNorvaneActReportEntryList entries;
  // The activity argument 0 does not filter, so this reads by project.
  ASSERT_TRUE(store_->ReadEntryData(t_->PrjId(), 0, 0, &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->GetComment(), "second");
}

TEST_P(ActReportsTest, ScenarioAndMainPlanReportsOfOneDayDoNotReplaceEachOther) {
  Queue(t_->Act1(), day_, 1.0f, "main");
  Save();
  Queue(t_->Act1(), day_, 2.0f, "scenario", t_->Scenario());
  Save();
  EXPECT_EQ(Rows(), 2);
  const int32_t scenarioRow =
      t_->Db().Scalar("SELECT ActReportId FROM " + t_->Db().Prefix() + "ActReport WHERE ScenarioId IS NOT NULL;").AsInt32();

  // A second scenario report of that day updates the scenario's row in place.
  Queue(t_->Act1(), day_, 3.0f, "scenario again", t_->Scenario());
  Save();
  EXPECT_EQ(Rows(), 2);
  // Looking the row up by the id noted before the save shows that it was updated, not deleted and
  // inserted under a new id.
  auto entry = store_->ReadEntry(scenarioRow);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetComment(), "scenario again");
  EXPECT_EQ(entry->GetScenarioId(), t_->Scenario());

  TNorvaneActReportEntryList mainOnly;
  // Scenario 0 returns main-plan reports only, whereas a scenario id, as below, returns that
  // scenario's reports together with the main plan's.
  ASSERT_TRUE(store_->ReadEntryData(0, t_->Act1(), 0, &mainOnly));
  ASSERT_EQ(mainOnly.size(), 1u);
  EXPECT_EQ(mainOnly[0]->GetComment(), "main");
  TNorvaneActReportEntryList both;
  ASSERT_TRUE(store_->ReadEntryData(0, t_->Act1(), t_->Scenario(), &both));
  EXPECT_EQ(both.size(), 2u);
  // Two rows exist, but the scenario's report is not counted.
  EXPECT_EQ(store_->CountEntryiesOfInterest(0, 0), 1);
}

TEST_P(ActReportsTest, ReportsWithoutActivityOrPersonAreNotQueued) {
  store_->AddReportToBeStored(day_, 0, t_->Person(), 0, t_->PrjId(), 0, 1, 1, 2, 3, "", 0);
  store_->AddReportToBeStored(day_, t_->Act1(), 0, 0, t_->PrjId(), 0, 1, 1, 2, 3, "", 0);
  EXPECT_EQ(store_->QueuedCount(), 0u);
  // The set starts with a category in it to show that saving an empty queue does not clear what
  // the caller had collected.
  TNorvaneWriteLogCategories categories{NWLC_REPORTS};
  EXPECT_TRUE(store_->UpdateSQL(t_->Pooled(), true, categories).IsEmpty());
  EXPECT_TRUE(categories.Contains(NWLC_REPORTS));
}

TEST_P(ActReportsTest, AFailedSaveKeepsTheQueue) {
  // No person has this assignee id, so the database rejects the row. The report must still be
  // queued afterwards, ready for another save.
  store_->AddReportToBeStored(day_, t_->Act1(), t_->Person(), 999999, t_->PrjId(), 0, 1, 1, 2, 3, "", 0);
  TNorvaneWriteLogCategories categories;
  EXPECT_THROW(store_->UpdateSQL(t_->Pooled(), true, categories), db::DatabaseError);
  EXPECT_EQ(store_->QueuedCount(), 1u);
  EXPECT_EQ(Rows(), 0);
}

TEST_P(ActReportsTest, APendingSaveEmptiesTheQueueOnlyWhenConfirmed) {
  Queue(t_->Act1(), day_, 1.0f, "x");
  TNorvaneWriteLogCategories categories;
  // With false the statement is only prepared on the pooled query and the caller runs it, so the
  // report is still queued after this call.
  const TNorvanePendingSave pending = store_->UpdateSQL(t_->Pooled(), false, categories);
  EXPECT_EQ(pending.RowCount(), 1u);
  EXPECT_EQ(store_->QueuedCount(), 1u);
  t_->Pooled().Execute();
  // Confirm comes after Execute. The other way round, a failing statement would lose reports that
  // had already left the queue.
  pending.Confirm();
  EXPECT_EQ(store_->QueuedCount(), 0u);
  EXPECT_EQ(Rows(), 1);
}

TEST_P(ActReportsTest, MakeNewEntryTwiceOnOneDay) {
  auto first = store_->MakeNewEntry(day_, t_->Act1(), t_->Person(), t_->PrjId(), 1, 1, 1, 2, 3, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->GetActRepId(), 0);
  // Without an activity no entry is made and the result is null.
  EXPECT_EQ(store_->MakeNewEntry(day_, 0, t_->Person(), t_->PrjId(), 1, 1, 1, 2, 3, 0), nullptr);
  // The dialects differ for a second main-plan entry of the same day: PostgreSQL replaces the row,
  // so the first id no longer finds anything, while SQLite refuses the insert. One row remains
  // either way.
  if (GetParam() == db::Dialect::PostgreSQL) {
    auto second = store_->MakeNewEntry(day_, t_->Act1(), t_->Person(), t_->PrjId(), 0, 1, 5, 6, 7, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(store_->ReadEntry(first->GetActRepId()), nullptr);
    EXPECT_NE(store_->ReadEntry(second->GetActRepId()), nullptr);
  } else {
    EXPECT_THROW(store_->MakeNewEntry(day_, t_->Act1(), t_->Person(), t_->PrjId(), 0, 1, 5, 6, 7, 0),
                 db::DatabaseError);
    EXPECT_EQ(Rows(), 1);
  }
  // A scenario's report of the same day is a row of its own.
  auto inScenario = store_->MakeNewEntry(day_, t_->Act1(), t_->Person(), t_->PrjId(), 1, 1, 1, 2, 3, t_->Scenario());
  ASSERT_NE(inScenario, nullptr);
  EXPECT_EQ(Rows(), 2);
  // Within a scenario a second entry for the day is refused in both dialects.
  EXPECT_THROW(store_->MakeNewEntry(day_, t_->Act1(), t_->Person(), t_->PrjId(), 1, 1, 1, 2, 3, t_->Scenario()),
               db::DatabaseError);
}

TEST_P(ActReportsTest, ReadEntryTurnsLineSeparatorsIntoLineFeeds) {
  // The comment holds the Unicode line and paragraph separators. The list read returns them
  // unchanged; only ReadEntry turns each into a line feed.
  Queue(t_->Act1(), day_, 1.0f, "a\u2028b\u2029c");
  Save();
  TNorvaneActReportEntryList entries;
  ASSERT_TRUE(store_->ReadEntryData(0, 0, 0, &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->GetComment(), "a\u2028b\u2029c");
  EXPECT_EQ(store_->ReadEntry(entries[0]->GetActRepId())->GetComment(), "a\nb\nc");
}

TEST_P(ActReportsTest, SaveEntriesRewritesRowsAndDeleteEntryRemovesOne) {
  Queue(t_->Act1(), day_, 1.0f, "x");
  Save();
  TNorvaneActReportEntryList entries;
  ASSERT_TRUE(store_->ReadEntryData(0, 0, 0, &entries));
  entries[0]->SetComment("edited");
  entries[0]->SetPersonID(t_->OtherPerson());
  EXPECT_TRUE(store_->SaveEntries(entries, false, true));
  EXPECT_FALSE(store_->SaveEntries(entries, false, false));
  auto back = store_->ReadEntry(entries[0]->GetActRepId());
  EXPECT_EQ(back->GetComment(), "edited");
  EXPECT_EQ(back->GetPersonID(), t_->OtherPerson());
  // The rewritten row now counts for the other person, which shows that the new reporter was
  // stored along with the comment.
  EXPECT_EQ(store_->CountEntryiesOfInterest(t_->OtherPerson(), t_->PrjId()), 1);
  EXPECT_TRUE(store_->DeleteEntry(entries[0]->GetActRepId()));
  // The row is already gone, so a second delete returns false.
  EXPECT_FALSE(store_->DeleteEntry(entries[0]->GetActRepId()));
}

TEST_P(ActReportsTest, ScenarioReportsAreClonedAndDeletedPerActivity) {
  const int32_t target = t_->Db().InsertScenario(t_->Person(), "T");
  Queue(t_->Act1(), day_, 1.0f, "main");
  Queue(t_->Act2(), day_, 1.0f, "s1", t_->Scenario());
  Queue(t_->Act1(), IncDay(day_, 1), 1.0f, "s2", t_->Scenario());
  Save();
  // Copies both of the scenario's reports, which brings the table from three rows to five.
  store_->CloneScenario(t_->Db().MainQuery(), t_->Scenario(), target);
  EXPECT_EQ(Rows("ScenarioId = " + std::to_string(target)), 2);
  EXPECT_TRUE(TNorvaneActReports::DeleteScenarioActReports(&t_->Db().MainQuery(), t_->Scenario(), t_->Act1()));
  // The call above removed the scenario's only report on this activity, so there is nothing left
  // to delete. Scenario 0 and a null query also return false, and the main plan's report stays.
  EXPECT_FALSE(TNorvaneActReports::DeleteScenarioActReports(&t_->Db().MainQuery(), t_->Scenario(), t_->Act1()));
  EXPECT_FALSE(TNorvaneActReports::DeleteScenarioActReports(&t_->Db().MainQuery(), 0, t_->Act1()));
  EXPECT_FALSE(TNorvaneActReports::DeleteScenarioActReports(nullptr, t_->Scenario(), t_->Act1()));
  // Three saved, two cloned and one deleted leave four.
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(Rows("ScenarioId IS NULL"), 1);
}

TEST_P(ActReportsTest, ReportsOfInterestKeepTheNewestPerActivity) {
  Queue(t_->Act1(), day_, 1.0f, "old");
  Queue(t_->Act1(), IncDay(day_, 2), 1.0f, "new");
  Queue(t_->Act2(), IncDay(day_, 1), 1.0f, "two");
  Save();
  TNorvaneActReportEntryList entries;
  // A limit of 0 entries returns false.
  EXPECT_FALSE(store_->ReadEntryiesOfInterest(t_->Person(), 0, &entries));
  ASSERT_TRUE(store_->ReadEntryiesOfInterest(t_->Person(), 10, &entries));
  ASSERT_EQ(entries.size(), 2u);
  // The newest report comes first. The older one on the first activity is left out, although the
  // limit of 10 had room for it.
  EXPECT_EQ(entries[0]->GetComment(), "new");
  EXPECT_EQ(entries[1]->GetComment(), "two");
}

TEST_P(ActReportsTest, SchemaStepsEndAtTheCurrentVersion) {
  std::vector<std::string> script;
  // Starting from the current version there is nothing to do: the same version comes back and the
  // script stays empty. A version beyond it gives -1.
  EXPECT_EQ(store_->GetCreateSQL(store_->GetVersion(), script), store_->GetVersion());
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(store_->GetCreateSQL(store_->GetVersion() + 1, script), -1);
}

TEST_P(ActReportsTest, ProgressSumsTheCommittedWorkUpToEachReport) {
  // The columns of reportedwork that the progress query reads.
  t_->Db().Exec("CREATE TABLE " + t_->Db().Prefix() +
                "reportedwork (ActId INTEGER, Time FLOAT, Comitted BOOLEAN, Date TIMESTAMP);");
  // Adds one row of reported hours for the first activity, through a connection of its own.
  auto work = [&](TDateTime date, double hours, bool committed) {
    db::Query q(t_->Db().Connect());
    q.SetSQL("INSERT INTO " + t_->Db().Prefix() + "reportedwork (ActId, Time, Comitted, Date) VALUES (:P0, :P1, :P2, :P3);");
    q.SetParam(size_t{0}, db::Value(t_->Act1()));
    q.SetParam(1, db::Value(hours));
    q.SetParam(2, db::Value(committed));
    q.SetParam(3, db::Value::FromDateTime(date));
    q.Execute();
  };
  work(day_, 2.0, true);
  work(IncDay(day_, 1), 3.0, true);
  work(IncDay(day_, 1), 100.0, false);
  // Queued before the earlier day's report, so the order of the sums checked below must come from
  // the dates and not from the order of queueing.
  Queue(t_->Act1(), IncDay(day_, 1), 1.0f, "later");
  Queue(t_->Act1(), day_, 1.0f, "first");
  Queue(t_->Act2(), day_, 1.0f, "other activity");
  Save();
  std::vector<TNorvaneActReportWorkSum> sums;
  ASSERT_TRUE(store_->GetReportProgress(t_->ActRow(t_->Act1()), &sums));
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_EQ(sums[0].ActReportEntry->GetComment(), "first");
  EXPECT_DOUBLE_EQ(sums[0].ReportedWorkSum, 2.0);
  // 2 hours from the first day plus 3 from the second make 5; the 100 hours not committed are left
  // out.
  EXPECT_DOUBLE_EQ(sums[1].ReportedWorkSum, 5.0);
  sums.clear();
  ASSERT_TRUE(store_->GetReportProgress(t_->ActRow(t_->Act2()), &sums));
  ASSERT_EQ(sums.size(), 1u);
  // A report on an activity without any work is still listed, with a sum of 0.
  EXPECT_DOUBLE_EQ(sums[0].ReportedWorkSum, 0.0);
  EXPECT_FALSE(store_->GetReportProgress(nullptr, &sums));
}

TEST_P(ActReportsTest, ReportsQueuedWhileSavesRunAreNeverLost) {
  constexpr int kReports = 200;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    for (int i = 0; i < kReports; ++i) {
      // Each report gets a day of its own, so none replaces another and all 200 must end up as
      // rows.
      store_->AddReportToBeStored(IncDay(day_, i), t_->Act1(), t_->Person(), t_->Person(), t_->PrjId(), 0, 1, 1, 2, 3,
                                  "r" + std::to_string(i), 0);
    }
    // Set only after the last report is queued. It is atomic because the saving loop reads it from
    // the other thread.
    done = true;
  });
  while (!done) Save();
  producer.join();
  // Picks up reports queued after the loop's last save had taken its share but before the flag was
  // seen.
  Save();
  EXPECT_EQ(store_->QueuedCount(), 0u);
  EXPECT_EQ(Rows(), kReports);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ActReportsTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST(ActReportsTexts, ReassignmentNeedsACondition) {
  // Texts depend on the dialect of the store's query only through the prefix; checked on SQLite.
  TempSqliteFile file;
  db::Query q(file.Connect());
  TNorvaneActReports store(q);
  // Reporter and assignee are reassigned by separate statements, joined by a single carriage
  // return.
  EXPECT_EQ(store.GetReassignResponsibilitiesSQL(5, 7, 9),
            "UPDATE ActReport SET PersonId = 9 WHERE PersonId = 5 AND PrjId = 7;\r"
            "UPDATE ActReport SET AssignedToId = 9 WHERE AssignedToId = 5 AND PrjId = 7;");
  // Without a person and a project there is no condition to write, so the text is empty instead of
  // an update of every row.
  EXPECT_EQ(store.GetReassignResponsibilitiesSQL(0, 0, 9), "");
  EXPECT_EQ(store.GetPrivileges(TNorvaneDataRoles::NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(store.GetPrivileges(TNorvaneDataRoles::NDROLE_READONLY), "");
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

// The demo table of version 5 (one report per activity and day whatever the scenario) becomes, in
// version 6, a table whose scenario reports and main-plan reports of one day coexist; rows survive.
TEST(ActReportsDemoUpgrade, VersionSixKeepsRowsAndSeparatesScenarios) {
  ReportTestTables t(db::Dialect::SQLite);
  TNorvaneActReports store(t.Db().MainQuery());
  // Climbs from an empty schema to version 5 one step at a time, each call returning the next
  // version.
  for (int32_t version = 0; version < 5; ++version) {
    std::vector<std::string> script;
    ASSERT_EQ(store.GetCreateSQL(version, script), version + 1);
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    // The lines are joined first because the rewrite and the split work on the whole script; the
    // statements then run one by one.
    for (const std::string& statement : NorvaneTableVersions_SplitScript(NorvaneTableVersions_DemoRewrite(text))) {
      t.Db().Exec(statement);
    }
  }
  // Both inserts share these values and differ only in the scenario, so the failure of the second
  // shows that version 5 ignores it.
  const std::string values = std::to_string(t.Act1()) + ", " + std::to_string(t.Person()) + ", " +
                             std::to_string(t.PrjId()) + ", '2026-03-02 00:00:00', ";
  t.Db().Exec("INSERT INTO ActReport (ActId, PersonId, PrjId, Date, ScenarioId) VALUES (" + values + "NULL);");
  EXPECT_ANY_THROW(t.Db().Exec("INSERT INTO ActReport (ActId, PersonId, PrjId, Date, ScenarioId) VALUES (" + values +
                               std::to_string(t.Scenario()) + ");"));
  // Runs the step to version 6 on a table that already holds a row, which must still be there
  // afterwards.
  NorvaneTableVersions_UpdateTable(store, 5, t.Db().MainQuery());
  EXPECT_EQ(t.Db().Count("ActReport"), 1);
  // The same activity and day that version 5 refused, now for the scenario, become a second row
  // next to the main plan's.
  store.AddReportToBeStored(EncodeDate(2026, 3, 2), t.Act1(), t.Person(), t.Person(), t.PrjId(), 0, 1, 1, 2, 3, "s",
                            t.Scenario());
  TNorvaneWriteLogCategories categories;
  store.UpdateSQL(t.Pooled(), true, categories);
  EXPECT_EQ(t.Db().Count("ActReport"), 2);
}

}  // namespace
}  // namespace quillon::test
