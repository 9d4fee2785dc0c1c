/*
 * Exercises the data module's background reads, saves and checks, along with scenario mode, server
 * information, connecting and tracing, on a fresh database of the dialect given as the test
 * parameter. A test registers gadget tables or recording probes, starts an operation and waits on
 * an Outcome for its callback. Only then does it compare the rows in memory, their change marks
 * and the values stored in the database. Holding the pool's bulk gate or its only query forces the
 * orderings that would otherwise depend on timing. Several tests end by checking that no pooled
 * query is still busy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/ScenarioMode.h"
#include "core/datamodule/DataModuleTestFixture.h"
#include "core/datamodule/DataModuleTestSupport.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/DatabaseError.h"

namespace quillon {
namespace {

using test::CategorySink;
using test::DataModuleDatabase;
using test::DataModuleTest;
using test::kCallbackWait;
using test::LogCapture;
using test::ModuleFixture;
using test::Outcome;
using test::TGadgetsData;
using test::TProbeData;
using test::TProbeRecord;
using test::TScenarioProbeData;

// --- Non-blocking reads ---

TEST_P(DataModuleTest, ANonBlockingReadRunsTheExtraTaskThenTheCallbackOnItsThread) {
  const auto tables = RegisterGadgets(3, 4);
  std::mutex mutex;
  std::vector<std::string> order;
  std::thread::id extraThread;
  Outcome outcome;
  auto callback = outcome.Callback();
  // Both pooled sessions are opened before the read starts, so their creation does not overlap
  // with it.
  module_->GetConnectionPool()->PreparePool(2);
  module_->GetConnectionPool()->WaitForPendingCreations(20000);
  module_->ReadAllDataNonBlocking(
      [&, callback](bool success) {
        {
          std::lock_guard lock(mutex);
          order.push_back("done");
        }
        // The promise is fulfilled last and outside the lock: once the test wakes it takes the
        // mutex and may then leave the frame that holds mutex and order. The callback is captured
        // by value, so it does not depend on that frame.
        callback(success);
      },
      [&] {
        std::lock_guard lock(mutex);
        order.push_back("extra");
        extraThread = std::this_thread::get_id();
      });
  ASSERT_EQ(outcome.Wait(), std::optional<bool>(true));
  std::lock_guard lock(mutex);
  EXPECT_EQ(order, (std::vector<std::string>{"extra", "done"}));
  EXPECT_NE(extraThread, std::this_thread::get_id());
  for (const auto& table : tables) EXPECT_EQ(table->Items().size(), 4u);
}

TEST_P(DataModuleTest, ANonBlockingReadThatFailsCallsBackFalseWithoutTheExtraTask) {
  RegisterGadgets(1, 2);
  auto failing = std::make_shared<TProbeData>("Failing");
  // Makes the probe's ReadData throw, so one failing object among the registered ones is enough to
  // turn the whole read into a failure.
  failing->Fail.store(true);
  module_->RegisterData(failing);
  std::atomic<bool> extra{false};
  Outcome outcome;
  module_->ReadAllDataNonBlocking(outcome.Callback(), [&extra] { extra.store(true); });
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(false));
  EXPECT_FALSE(extra.load());
}

TEST_P(DataModuleTest, ANonBlockingReadWithEveryPooledQueryBusyReadsOnTheMainQuery) {
  const auto tables = RegisterGadgets(2, 3);
  const auto pool = module_->GetConnectionPool();
  // With a limit of one and that one query held here, the pool has nothing to hand out, and the
  // read has to succeed without it.
  pool->SetMaxConnections(1);
  const std::shared_ptr<db::Query> held = pool->GetFreeQuery();
  ASSERT_EQ(pool->CountFree(), 0);
  std::atomic<bool> extra{false};
  Outcome outcome;
  module_->ReadAllDataNonBlocking(outcome.Callback(), [&extra] { extra.store(true); });
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(true));
  EXPECT_TRUE(extra.load());
  EXPECT_EQ(tables[1]->Items().size(), 3u);
  // Given back by hand, because the test took it from the pool itself.
  pool->ReturnQuery(held);
}

TEST_P(DataModuleTest, AProjectReadReadsOnlyThatProjectsRows) {
  const auto tables = RegisterGadgets(2, 9);
  // TProbeData does not implement the per-project interface, so a project read has to pass it over
  // rather than fall back to a full read.
  auto probe = std::make_shared<TProbeData>("NoProjects");
  module_->RegisterData(probe);
  Outcome outcome;
  module_->ReadProjectDataNonBlocking(1, outcome.Callback(), {});
  ASSERT_EQ(outcome.Wait(), std::optional<bool>(true));
  for (const auto& table : tables) {
    EXPECT_EQ(table->Items().size(), 3u) << "rows 1, 4 and 7 belong to project 1";
    for (const auto& [id, row] : table->Items()) EXPECT_EQ(row->GetPrjId(), 1);
  }
  EXPECT_EQ(probe->Reads.load(), 0) << "an object without per-project reads is not read";
  // The second project is added to the rows already held: 1, 4 and 7 stay, and 2, 5 and 8 join
  // them, which makes 6.
  EXPECT_TRUE(module_->ReadProjectData(2, false));
  EXPECT_EQ(tables[0]->Items().size(), 6u);
}

// --- Scenario mode ---

TEST_P(DataModuleTest, InScenarioModeScenarioCapableObjectsUseTheirScenarioVariants) {
  auto plain = std::make_shared<TProbeData>("Plain");
  auto scenario = std::make_shared<TScenarioProbeData>("Scenario");
  module_->RegisterData(plain);
  module_->RegisterData(scenario);
  CategorySink sink;
  // The procedure keeps a plain pointer to sink, so sink has to be alive for every save that
  // reports categories.
  module_->AddWriteLogCategorty = sink.Procedure();
  // The level is not part of the module, so it would carry over into later tests; TearDown sets it
  // back to 0.
  SetScenarioLevel(7);

  // One parallel and one sequential round, which is why the counters below expect 2 and the
  // recorded scenario lists hold 7 twice.
  for (const bool parallel : {true, false}) {
    ASSERT_TRUE(module_->UpdateAllData(parallel));
    ASSERT_TRUE(module_->ReadAllData(parallel));
  }
  EXPECT_EQ(scenario->ScenarioUpdates, (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(scenario->Updates.load(), 0) << "a scenario save never goes through UpdateSQL";
  EXPECT_EQ(plain->Updates.load(), 2) << "an object without scenario support saves through UpdateSQL";
  // A read in scenario mode goes through both ReadData and ReadScenarioData of the same object,
  // whereas a save uses the scenario variant alone.
  EXPECT_EQ(scenario->Reads.load(), 2);
  EXPECT_EQ(scenario->ScenarioReads, (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(plain->Reads.load(), 2);
  {
    // ScenarioUpdateSQL has no categories parameter, so NWLC_REPORTS can only come from the plain
    // probe's UpdateSQL.
    std::lock_guard lock(sink.Mutex);
    EXPECT_EQ(sink.All, (TNorvaneWriteLogCategories{NWLC_REPORTS})) << "only the plain save reports categories";
  }

  Outcome outcome;
  ASSERT_TRUE(module_->UpdateCalculatedData(true, outcome.Callback()));
  // Waits for the background save to end before the sequential one starts, since the probe records
  // its scenarios in a plain vector without a lock.
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(true));
  ASSERT_TRUE(module_->UpdateCalculatedData(false));
  EXPECT_EQ(plain->CalculatedUpdates.load(), 0) << "skipped in scenario mode";
  EXPECT_EQ(scenario->ScenarioCalculatedUpdates, (std::vector<int32_t>{7, 7}));

  ASSERT_TRUE(module_->ReadProjectData(5, true));
  EXPECT_EQ(scenario->ProjectReads, (std::vector<int32_t>{5}));
  EXPECT_EQ(scenario->ScenarioReads.back(), 7);

  SetScenarioLevel(0);
  ASSERT_TRUE(module_->UpdateAllData(true));
  EXPECT_EQ(scenario->Updates.load(), 1) << "on the main plan the same object saves through UpdateSQL";
  // Still the two entries from the loop above, so the save at level 0 did not touch the scenario
  // variant.
  EXPECT_EQ(scenario->ScenarioUpdates.size(), 2u);
}

TEST_P(DataModuleTest, AnAsynchronousSingleSaveUsesTheScenarioOfTheMomentOfTheCall) {
  auto scenario = std::make_shared<TScenarioProbeData>("Scenario");
  module_->RegisterData(scenario);
  Outcome outcome;
  {
    // Another bulk operation holds the pool, so the save's thread cannot start before the change.
    const auto ticket = module_->GetConnectionPool()->BulkGate().Enter();
    // The level is 7 only during the call. A save that read the level when its thread got going
    // would find 0 and go through UpdateSQL, which the last check rules out.
    SetScenarioLevel(7);
    EXPECT_TRUE(module_->UpdateSpecificData(scenario, true, outcome.Callback()));
    SetScenarioLevel(0);
  }
  // Waiting has to come after the block: the ticket is released at its end, and the save cannot
  // proceed before that.
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(true));
  EXPECT_EQ(scenario->ScenarioUpdates, (std::vector<int32_t>{7}));
  EXPECT_EQ(scenario->Updates.load(), 0);
}

TEST_P(DataModuleTest, AFailingSingleSaveReportsToItsCallbackAndTheLog) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  // Never registered with the module: UpdateSpecificData works on the object it is handed.
  auto failing = std::make_shared<TProbeData>("Failing");
  failing->Fail.store(true);
  Outcome outcome;
  EXPECT_TRUE(module_->UpdateSpecificData(failing, true, outcome.Callback())) << "the call itself only starts it";
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(false));
  EXPECT_TRUE(log.WaitFor("Exception in UpdateSpecificData Failing: Failing fails on purpose"));
  // Without the asynchronous flag there is no callback, and the failure is the return value
  // itself.
  EXPECT_FALSE(module_->UpdateSpecificData(failing, false));
  failing->Fail.store(false);
  EXPECT_TRUE(module_->UpdateSpecificData(failing, false));
  // Neither the failed saves nor the successful one may keep a query.
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0);
}

// --- Calculated values and statements executed in the background ---

TEST_P(DataModuleTest, ParallelCalculatedSaveUnmarksOnlyCommittedTablesAndReportsTheFailure) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  const auto tables = RegisterGadgets(3, 4);
  ASSERT_TRUE(module_->ReadAllData(true));
  CategorySink sink;
  module_->AddWriteLogCategorty = sink.Procedure();
  // Row 1 of each table gets a valid value, so Gadgets2 ends up with one good and one bad row in
  // the same save.
  for (const auto& table : tables) table->Row(1)->SetCalc(2.5);
  tables[1]->Row(2)->SetCalc(-1);  // breaks the CHECK constraint of Gadgets2

  Outcome outcome;
  // The return value covers only the preparation. The constraint is checked when the statement
  // executes in the background, so that failure reaches the callback instead.
  EXPECT_TRUE(module_->UpdateCalculatedData(true, outcome.Callback())) << "every statement was prepared";
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(false));
  EXPECT_EQ(tables[0]->MarkedCount(), 0u);
  EXPECT_EQ(tables[2]->MarkedCount(), 0u);
  EXPECT_EQ(tables[1]->MarkedCount(), 2u) << "the failed table's rows stay marked";
  EXPECT_DOUBLE_EQ(StoredCalc(*tables[0], 1), 2.5);
  // Row 1 was valid, yet it keeps the column default of 0, because the table's rows are written or
  // rolled back together.
  EXPECT_DOUBLE_EQ(StoredCalc(*tables[1], 1), 0.0);
  EXPECT_TRUE(log.WaitFor("Exception in ExecuteQuery: "));
  EXPECT_TRUE(log.WaitFor("UpdateCalculatedData Failed"));
  {
    // Locked in a block of its own: the next save reports through the same mutex and would block
    // if the test still held it.
    std::lock_guard lock(sink.Mutex);
    EXPECT_EQ(sink.All, (TNorvaneWriteLogCategories{NWLC_SCHEDULE}));
  }

  // Replacing the bad value is enough for a retry. Both rows of Gadgets2 are still marked, so the
  // second save writes row 1 as well.
  tables[1]->Row(2)->SetCalc(4);
  Outcome second;
  EXPECT_TRUE(module_->UpdateCalculatedData(true, second.Callback()));
  EXPECT_EQ(second.Wait(), std::optional<bool>(true));
  EXPECT_EQ(tables[1]->MarkedCount(), 0u);
  EXPECT_DOUBLE_EQ(StoredCalc(*tables[1], 2), 4.0);
}

TEST_P(DataModuleTest, SequentialCalculatedSaveIsOneTransaction) {
  const auto tables = RegisterGadgets(3, 4);
  ASSERT_TRUE(module_->ReadAllData(false));
  for (const auto& table : tables) table->Row(1)->SetCalc(1.5);
  // The bad value sits in the last registered table, so the statements for the first two have
  // already run when the failure comes and must be undone with it.
  tables[2]->Row(3)->SetCalc(-1);
  EXPECT_FALSE(module_->UpdateCalculatedData(false));
  for (const auto& table : tables) {
    EXPECT_DOUBLE_EQ(StoredCalc(*table, 1), 0.0) << table->GetTableName() << ": rolled back as a whole";
    EXPECT_GE(table->MarkedCount(), 1u) << table->GetTableName() << ": stays marked";
  }
  // This save runs on the main connection, and a transaction left open there would affect whatever
  // uses it next.
  EXPECT_FALSE(module_->GetConnection()->InTransaction());

  tables[2]->Row(3)->SetCalc(3);
  EXPECT_TRUE(module_->UpdateCalculatedData(false));
  for (const auto& table : tables) {
    EXPECT_DOUBLE_EQ(StoredCalc(*table, 1), 1.5) << table->GetTableName();
    EXPECT_EQ(table->MarkedCount(), 0u) << table->GetTableName();
  }
}

TEST_P(DataModuleTest, DoAsyncUnmarksTheRowsOnlyAfterTheBackgroundCommit) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  const auto tables = RegisterGadgets(1, 3);
  const std::shared_ptr<TGadgetsData> table = tables[0];
  ASSERT_TRUE(module_->ReadAllData(true));
  // Returns the pending save instead of finishing it, so the module can clear the row marks later,
  // when the outcome of the commit is known. The lambda owns a reference to the table, which keeps
  // it alive for the background thread.
  const auto save = [table](db::Query& q, bool doExecute) {
    TNorvaneWriteLogCategories categories;
    return table->UpdateSQL(q, doExecute, categories);
  };

  table->Row(1)->SetName("async");
  // Breaks the CHECK on Amount, so the valid new name in row 1 has to be rolled back too.
  table->Row(2)->SetAmount(-5);
  Outcome failed;
  module_->DoAsync(save, failed.Callback());
  EXPECT_EQ(failed.Wait(), std::optional<bool>(false));
  EXPECT_EQ(table->MarkedCount(), 2u);
  EXPECT_EQ(StoredName(*table, 1), "g1");
  EXPECT_TRUE(log.WaitFor("Exception in ExecuteQuery: "));

  table->Row(2)->SetAmount(5);
  Outcome written;
  module_->DoAsync(save, written.Callback());
  EXPECT_EQ(written.Wait(), std::optional<bool>(true));
  EXPECT_EQ(table->MarkedCount(), 0u);
  EXPECT_EQ(StoredName(*table, 1), "async");

  // An exception from the preparing function itself is raised in the caller, unlike one from the
  // statement, which ends in the callback as false.
  EXPECT_THROW(module_->DoAsync([](db::Query&, bool) -> TNorvanePendingSave { throw std::runtime_error("no"); }),
               std::runtime_error);
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0) << "the query went back";
}

TEST_P(DataModuleTest, DoAsyncCommitsOnlyAfterTheRunningBulkOperationHasEnded) {
  const std::shared_ptr<TGadgetsData> table = RegisterGadgets(1, 2)[0];
  ASSERT_TRUE(module_->ReadAllData(true));
  table->Row(1)->SetName("stamp");
  Outcome outcome;
  {
    // A bulk operation (say a calculated-values save still committing) holds the pool.
    const auto ticket = module_->GetConnectionPool()->BulkGate().Enter();
    module_->DoAsync(
        [table](db::Query& q, bool doExecute) {
          TNorvaneWriteLogCategories categories;
          return table->UpdateSQL(q, doExecute, categories);
        },
        outcome.Callback());
    // While the ticket is held the callback must not come. DoAsync itself has already returned, so
    // the waiting happens in the background and not in the caller.
    EXPECT_EQ(outcome.Future.wait_for(std::chrono::milliseconds(150)), std::future_status::timeout);
    // Stored values are read through a fresh session of their own, so only committed data shows up
    // here.
    EXPECT_EQ(StoredName(*table, 1), "g1");
    EXPECT_EQ(table->MarkedCount(), 1u);
  }
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(true));
  EXPECT_EQ(StoredName(*table, 1), "stamp");
  EXPECT_EQ(table->MarkedCount(), 0u);
}

TEST_P(DataModuleTest, CheckForNewDataAnswersWhatTheCheckSaysAndAlwaysGivesTheQueryBack) {
  TNorvaneWriteLogCategories seen;
  // The check runs within the call, so seen can be captured by reference and compared right
  // afterwards.
  EXPECT_TRUE(module_->CheckForNewData(
      [&seen](db::Query& q, TNorvaneWriteLogCategories categories) {
        seen = categories;
        q.OpenSQL("SELECT 1 AS one;");
        return q.FieldByName("one").AsInteger() == 1;
      },
      TNorvaneWriteLogCategories{NWLC_WORK, NWLC_REPORTS}));
  EXPECT_EQ(seen, (TNorvaneWriteLogCategories{NWLC_WORK, NWLC_REPORTS}));
  // A database error inside the check is passed on to the caller instead of being turned into
  // false, and the query still has to go back to the pool.
  EXPECT_THROW(module_->CheckForNewData(
                   [](db::Query& q, TNorvaneWriteLogCategories) -> bool {
                     q.OpenSQL("SELECT * FROM no_such_table;");
                     return true;
                   },
                   {}),
               db::DatabaseError);
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0);
}

// --- Server information, connection, trace, clone, time shift ---

TEST_P(DataModuleTest, ServerInformationInEachEdition) {
  const auto pool = module_->GetConnectionPool();
  if (GetParam() == db::Dialect::SQLite) {
    // Asked from the database itself, so the expectation follows whichever SQLite library is
    // linked.
    const std::string library = database_->Scalar("SELECT sqlite_version();").AsText();
    EXPECT_EQ(module_->GetServerVersion(false), "(Demo) SQLite " + library);
    EXPECT_EQ(module_->GetServerVersion(true), "(Demo) SQLite " + library);
    EXPECT_EQ(module_->GetServerInfoMaxConnections(true), 100);
    EXPECT_EQ(module_->GetServerInfoUsedConnections(true), 1);
  } else {
    // A result of 0 from rfind with position 0 means that the text starts with this prefix.
    EXPECT_EQ(module_->GetServerVersion(false).rfind("PostgreSQL ", 0), 0u);
    EXPECT_EQ(module_->GetServerInfoMaxConnections(false),
              std::stoi(database_->Scalar("SHOW max_connections;").AsText()));
    EXPECT_GE(module_->GetServerInfoUsedConnections(false), 1);
    // Has to be checked before the next call, which opens the pool's first session and raises the
    // count to 1.
    EXPECT_EQ(pool->GetTotalConnectionCount(), 0) << "the main query serves Async false";
    // A lower bound, made up of the main session and the pooled one; further sessions on the
    // server may count as well.
    EXPECT_GE(module_->GetServerInfoUsedConnections(true), 2) << "the pooled session counts as well";
    EXPECT_EQ(pool->GetTotalConnectionCount(), 1);
  }
  EXPECT_EQ(pool->CountBusy(), 0);
}

TEST_P(DataModuleTest, ConnectReportsTheServersMessageAndReturnsFalse) {
  db::ConnectionParams params = database_->Params();
  if (GetParam() == db::Dialect::PostgreSQL) {
    params.database = "quillon_no_such_database";
  } else {
    // SQLite creates a missing file but not missing folders, so a path below a folder that does
    // not exist makes opening fail.
    params.file = (std::filesystem::path(params.file).parent_path() / "missing" / "folder" / "x.db").string();
  }
  const auto module = TNorvaneDataModule::Create(params);
  EXPECT_FALSE(module->Connect());
  EXPECT_FALSE(module->ConnectionErrorMsg().empty());
  if (GetParam() == db::Dialect::PostgreSQL) {
    EXPECT_NE(module->ConnectionErrorMsg().find("quillon_no_such_database"), std::string::npos)
        << module->ConnectionErrorMsg();
  }
  EXPECT_TRUE(module_->Disconnect());
  EXPECT_FALSE(module_->GetConnection()->IsOpen());
}

TEST_P(DataModuleTest, EnableLoggingTracesTheStatementsToTheFile) {
  const auto tables = RegisterGadgets(2, 2);
  // The process id keeps test processes that run at the same time from sharing one trace file.
  const std::filesystem::path file =
      std::filesystem::path(testing::TempDir()) / ("quillon_trace_" + std::to_string(::getpid()) + ".sql");
  std::filesystem::remove(file);
  // Switched on before the read, so that both the read and the save that follows appear in the
  // file.
  ASSERT_TRUE(module_->EnableLogging(file.string()));
  ASSERT_TRUE(module_->ReadAllData(true));
  tables[0]->Row(1)->SetName("traced");
  ASSERT_TRUE(module_->UpdateAllData(true));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // A trace entry holds the table name, the method, a tab and then the statement. The prefix is
  // "quillon." on PostgreSQL and empty on SQLite.
  EXPECT_NE(text.str().find("Gadgets1.ReadData\tSELECT * FROM " + database_->Prefix() + "Gadgets1;"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("Gadgets1.UpdateSQL\tUPDATE " + database_->Prefix() + "Gadgets1 SET"), std::string::npos);
  std::filesystem::remove(file);
}

TEST_P(DataModuleTest, ShiftTimeReachesTheTableObjectsOnlyInTheDemoEdition) {
  auto probe = std::make_shared<TProbeData>("Dated");
  module_->RegisterData(probe);
  module_->ShiftTime(14);
  // The probe adds up the days it is given, so 14 means exactly one call on SQLite, and 0 means
  // that PostgreSQL data is left alone.
  EXPECT_EQ(probe->ShiftedDays.load(), GetParam() == db::Dialect::SQLite ? 14 : 0);
}

TEST_P(DataModuleTest, RegisterDataLogsTheTableName) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  module_->RegisterData(std::make_shared<TProbeData>("Projects"));
  // The line arrives as a datagram on another thread, so the test polls for it, for up to five
  // seconds, instead of looking once.
  EXPECT_TRUE(log.WaitFor("RegisterData Projects"));
}

}  // namespace
}  // namespace quillon
