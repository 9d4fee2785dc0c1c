/*
 * Runs whole bulk reads and saves through a data module and checks their result, the stored rows,
 * the marks on changed rows, the pool's counts and the log. Table objects are registered first;
 * ReadAllData and UpdateAllData then go through them, with true on pooled sessions by several
 * workers and with false on the main query. Failing tables, a pool with nothing to give, a server
 * that refuses sessions and workers that finish late are each brought about on purpose. Probe
 * objects that record when they were entered and left show that operations sharing a pool run one
 * after another.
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

// GoogleTest applies this to all DataModuleTest tests linked into the program, those in other
// source files included; another instantiation there would run them additional times.
INSTANTIATE_TEST_SUITE_P(Dialects, DataModuleTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         test::DialectName);

// --- Full reads and saves, parallel and sequential ---

enum class Mode { Parallel, Sequential };

class DataModuleReadSaveTest : public ::testing::TestWithParam<std::tuple<db::Dialect, Mode>>, protected ModuleFixture {
 protected:
  void SetUp() override {
    // The skip stands before StartModule, so no PostgreSQL module is started where the macro ends
    // SetUp.
    if (std::get<0>(GetParam()) == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    StartModule(std::get<0>(GetParam()));
  }
  // GoogleTest calls TearDown even after a SetUp that ended early, so StopModule can be reached
  // with no module started.
  void TearDown() override { StopModule(); }
  bool Parallel() const { return std::get<1>(GetParam()) == Mode::Parallel; }
};

// Two dialects times two modes give four runs, named for example PostgreSQL_Parallel. GoogleTest
// needs the names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DialectsAndModes, DataModuleReadSaveTest,
                         ::testing::Combine(::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                                            ::testing::Values(Mode::Parallel, Mode::Sequential)),
                         [](const ::testing::TestParamInfo<std::tuple<db::Dialect, Mode>>& info) {
                           return std::string(std::get<0>(info.param) == db::Dialect::PostgreSQL ? "PostgreSQL"
                                                                                                 : "SQLite") +
                                  (std::get<1>(info.param) == Mode::Parallel ? "_Parallel" : "_Sequential");
                         });

TEST_P(DataModuleReadSaveTest, ADozenTablesAreReadAndSavedAndTheirCategoriesReported) {
  const auto tables = RegisterGadgets(12, 25);
  CategorySink sink;
  module_->AddWriteLogCategorty = sink.Procedure();

  ASSERT_TRUE(module_->ReadAllData(Parallel()));
  for (const auto& table : tables) {
    EXPECT_EQ(table->Items().size(), 25u) << table->GetTableName();
    ASSERT_TRUE(table->Row(3));
    EXPECT_EQ(table->Row(3)->GetName(), "g3");
    EXPECT_EQ(table->MarkedCount(), 0u);
  }
  const auto pool = module_->GetConnectionPool();
  if (Parallel()) {
    EXPECT_GE(pool->GetTotalConnectionCount(), 1) << "the workers ran on pooled sessions";
  } else {
    EXPECT_EQ(pool->GetTotalConnectionCount(), 0) << "a sequential read uses the main query only";
  }

  for (size_t t = 0; t < tables.size(); ++t) {
    // The values depend on the table, so rows written to the wrong one would show: tables[4] gets
    // "saved 4" in row 1 and 1004 in row 2.
    tables[t]->Row(1)->SetName("saved " + std::to_string(t));
    tables[t]->Row(2)->SetAmount(1000 + static_cast<int32_t>(t));
  }
  ASSERT_TRUE(module_->UpdateAllData(Parallel()));
  for (size_t t = 0; t < tables.size(); ++t) {
    EXPECT_EQ(tables[t]->MarkedCount(), 0u) << tables[t]->GetTableName();
    // Compares what the database holds, not the object's rows, which carry the new name whether or
    // not the save worked.
    EXPECT_EQ(StoredName(*tables[t], 1), "saved " + std::to_string(t));
    EXPECT_EQ(Stored(*tables[t], "Amount", 2).AsInt32(), 1000 + static_cast<int32_t>(t));
  }
  std::lock_guard lock(sink.Mutex);
  EXPECT_EQ(sink.All, (TNorvaneWriteLogCategories{NWLC_STRUCTURAL}));
  // A worker that kept its query after the operation would still be counted here.
  EXPECT_EQ(pool->CountBusy(), 0);
}

TEST_P(DataModuleReadSaveTest, AFailingTableFailsTheSaveTheOthersAreWrittenAndUnmarked) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  const auto tables = RegisterGadgets(12, 5);
  // Always parallel, as only the save is under test in both modes.
  ASSERT_TRUE(module_->ReadAllData(true));
  for (const auto& table : tables) table->Row(1)->SetName("saved");
  // Amount must not be negative: the whole array statement of Gadgets5 fails.
  tables[4]->Row(2)->SetAmount(-1);

  EXPECT_FALSE(module_->UpdateAllData(Parallel()));
  for (size_t t = 0; t < tables.size(); ++t) {
    // Index 4 is Gadgets5, because the table names count from 1.
    if (t == 4) continue;
    EXPECT_EQ(tables[t]->MarkedCount(), 0u) << tables[t]->GetTableName();
    EXPECT_EQ(StoredName(*tables[t], 1), "saved") << tables[t]->GetTableName();
  }
  // Row 1 was renamed and row 2 given the bad amount. Both travel in one statement, so the valid
  // change to row 1 fails along with the other.
  EXPECT_EQ(tables[4]->MarkedCount(), 2u) << "both rows of the failed statement stay marked";
  EXPECT_EQ(StoredName(*tables[4], 1), "g1") << "nothing of the failed table was written";
  EXPECT_TRUE(log.WaitFor("Gadgets5 UpdateAllData Exception: "));
  EXPECT_TRUE(log.WaitFor(" UpdateAllData Failed @ "));

  // Mended, the next save sends the marked rows again.
  tables[4]->Row(2)->SetAmount(7);
  // Row 1 was not touched again; its name is stored now only because its mark outlived the failed
  // save.
  EXPECT_TRUE(module_->UpdateAllData(Parallel()));
  EXPECT_EQ(tables[4]->MarkedCount(), 0u);
  EXPECT_EQ(StoredName(*tables[4], 1), "saved");
}

TEST_P(DataModuleReadSaveTest, AFailingTableFailsTheReadTheOthersAreRead) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  const auto before = RegisterGadgets(2, 4);
  // A table object whose table does not exist.
  module_->RegisterData(std::make_shared<TGadgetsData>(module_->GetQuery(), "Missing"));
  // Registered after the missing table, so a sequential read gets here only if it goes on past the
  // failure.
  const auto last = RegisterGadgets(1, 3, "Last")[0];

  // One failing object makes the whole result false although the other three are read.
  EXPECT_FALSE(module_->ReadAllData(Parallel()));
  EXPECT_EQ(before[0]->Items().size(), 4u);
  EXPECT_EQ(before[1]->Items().size(), 4u);
  EXPECT_EQ(last->Items().size(), 3u) << "the table after the failing one is read too";
  EXPECT_TRUE(log.WaitFor("Missing ReadAllData Exception: "));
  EXPECT_TRUE(log.WaitFor(" ReadAllData Failed @ "));
}

// --- Pool slots, empty registrations, workers without a query ---

TEST_P(DataModuleTest, SurplusWorkersFindNoObjectGiveTheirQueryBackAndSayDone) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  RegisterGadgets(3, 2);
  ASSERT_TRUE(module_->ReadAllData(true));
  // The lines are counted exactly below, so late ones have to arrive first.
  log.Settle();
  // Matches whole lines such as "(7) Done @ 123" and captures the 7. The module's own "
  // ReadAllData Done @ " line does not fit the pattern and is counted separately.
  const std::regex done(R"(^\((\d+)\) Done @ \d+$)");
  int doneLines = 0;
  int beyond = 0;
  for (const std::string& line : log.Lines()) {
    std::smatch match;
    if (!std::regex_match(line, match, done)) continue;
    ++doneLines;
    // Three objects have the indexes 0 to 2, so a worker reporting 3 or more started with nothing
    // to take.
    if (std::stoi(match[1]) >= 3) ++beyond;
  }
  EXPECT_EQ(doneLines, 12) << "one worker per pool slot";
  // At most 3 of the 12 workers can start on an object, which leaves at least 9. There may be
  // more, since one quick worker can take several objects.
  EXPECT_GE(beyond, 9) << "the surplus workers' first index lies at or beyond the object count";
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0);
  EXPECT_EQ(log.Count(" ReadAllData Done @ "), 1u);
}

TEST_P(DataModuleTest, AReadWithNothingRegisteredSucceeds) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  // With no objects the parallel path is still gone through, as the log lines below show, and
  // doing nothing counts as success.
  EXPECT_TRUE(module_->ReadAllData(true));
  EXPECT_TRUE(module_->UpdateAllData(true));
  EXPECT_TRUE(module_->ReadAllData(false));
  EXPECT_TRUE(log.WaitFor(" ReadAllData Parallel @ "));
  EXPECT_TRUE(log.WaitFor(" ReadAllData Done @ "));
}

TEST_P(DataModuleTest, WhenNoWorkerGetsAQueryTheReadFailsInsteadOfReportingSuccess) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  auto first = std::make_shared<TProbeData>("First");
  auto second = std::make_shared<TProbeData>("Second");
  module_->RegisterData(first);
  module_->RegisterData(second);
  const auto pool = module_->GetConnectionPool();
  pool->SetMaxConnections(1);
  // Takes the only session the pool may have, so no worker can get a query while it is held.
  const std::shared_ptr<db::Query> held = pool->GetFreeQuery();
  // Shortened only after the test has its own query; the workers then give up soon instead of
  // waiting out a long time.
  pool->SetFreeQueryTimeOut(100);

  EXPECT_FALSE(module_->ReadAllData(true));
  EXPECT_EQ(first->Reads.load(), 0);
  EXPECT_TRUE(log.WaitFor(" Exception from ConnectionPool.GetFreeQuery"));
  // Objects that no worker took are counted, and this is what turns the result into a failure:
  // neither object failed by itself.
  EXPECT_TRUE(log.WaitFor("2 table objects not taken"));
  pool->ReturnQuery(held);
  // The limit is still 1, so a single pooled session is enough to read both objects.
  EXPECT_TRUE(module_->ReadAllData(true));
  EXPECT_EQ(first->Reads.load(), 1);
  EXPECT_EQ(second->Reads.load(), 1);
}

// --- A server that refuses most sessions ---

struct RefusingServerCase {
  std::string Name;
  int RoleLimit;  // sessions the server lets the module's role open, its main session included
};

class DataModuleOnARefusingServerTest : public ::testing::TestWithParam<RefusingServerCase> {};

TEST_P(DataModuleOnARefusingServerTest, ReadsAndSavesWithTheSessionsItGetsAndWaitsForNone) {
  QUILLON_SKIP_WITHOUT_POSTGRES();
  DataModuleDatabase database(db::Dialect::PostgreSQL);
  const test::LimitedRole role(database, GetParam().RoleLimit);
  auto module = TNorvaneDataModule::Create(role.Params());
  // Set before Connect, so the routine is in place before the main session opens.
  module->GetConnectionPool()->SetSetPath([](db::Query& q) { q.ExecSQL("SET search_path TO quillon,public;"); });
  ASSERT_TRUE(module->Connect()) << module->ConnectionErrorMsg();
  std::vector<std::shared_ptr<TGadgetsData>> tables;
  for (int t = 1; t <= 12; ++t) {
    auto table = std::make_shared<TGadgetsData>(module->GetQuery(), "Gadgets" + std::to_string(t));
    database.CreateTable(*table);
    database.FillGadgets(table->GetTableName(), 10);
    module->RegisterData(table);
    tables.push_back(table);
  }
  // PostgreSQL's grants on tables reach those that exist at that moment, hence the place after the
  // loop.
  role.Grant();
  const auto pool = module->GetConnectionPool();
  // Long enough that a worker waiting for a session that cannot come would outlast the bulk
  // operation's own wait and fail it.
  pool->SetFreeQueryTimeOut(120000);
  LogCapture log;
  ASSERT_TRUE(log.Ok());

  // The second round starts with the pool as the first left it, so settings changed after a
  // refusal must still allow a full read and save.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(module->ReadAllData(true)) << "round " << round;
    for (const auto& table : tables) EXPECT_EQ(table->Items().size(), 10u) << table->GetTableName();
    for (size_t t = 0; t < tables.size(); ++t) tables[t]->Row(1)->SetName("round " + std::to_string(round));
    ASSERT_TRUE(module->UpdateAllData(true)) << "round " << round;
    for (const auto& table : tables) {
      EXPECT_EQ(table->MarkedCount(), 0u);
      // Read through the test database, not through the module, so the check needs none of the
      // role's few sessions.
      EXPECT_EQ(database.Scalar("SELECT Name FROM quillon." + table->GetTableName() + " WHERE GadgetId = 1;").AsText(),
                "round " + std::to_string(round));
    }
  }
  // The main session uses one of the role's places: a limit of 3 leaves two for the pool, and a
  // limit of 1 leaves none, yet the reads and saves must still succeed.
  EXPECT_LE(pool->GetTotalConnectionCount(), GetParam().RoleLimit - 1);
  // The pool's maximum is expected to come down to what the server allows, with 1 as the lowest
  // bound: for a limit of 1, max(1, 0) is 1.
  EXPECT_LE(pool->GetMaxConnections(), std::max(1, GetParam().RoleLimit - 1));
  EXPECT_EQ(pool->CountBusy(), 0);
  log.Settle();
  EXPECT_EQ(log.Count("TimeOut in GetFreeQuery"), 0u);
  EXPECT_EQ(log.Count("Failed"), 0u);
  // Fetched before the module goes, then waited on, so that the pool's background work ends before
  // role and database leave scope.
  const auto work = pool->BackgroundWork();
  module.reset();
  EXPECT_TRUE(work->WaitIdle(60000));
}

INSTANTIATE_TEST_SUITE_P(Limits, DataModuleOnARefusingServerTest,
                         ::testing::Values(RefusingServerCase{"OnlyTheMainSession", 1},
                                           RefusingServerCase{"TwoPooledSessions", 3}),
                         [](const ::testing::TestParamInfo<RefusingServerCase>& info) { return info.param.Name; });

// --- Time-outs and one bulk operation at a time ---

TEST_P(DataModuleTest, ASingleUnfinishedWorkerIsATimeOutAndKeepsTheNextOperationWaiting) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  auto record = std::make_shared<TProbeRecord>();
  auto slow = std::make_shared<TProbeData>("Slow", "slow", record);
  // Far longer than the wait of 50 set below, so the read gives up while its one worker is still
  // inside the object.
  slow->SleepMs.store(400);
  module_->RegisterData(slow);
  module_->SetBulkWaitTimeOut(50);

  EXPECT_FALSE(module_->ReadAllData(true)) << "a time-out is a failure";
  EXPECT_TRUE(log.WaitFor(" ReadAllData Read Timeout @ ")) << "logged for one outstanding worker";
  slow->SleepMs.store(0);
  // With the wait of 50 still set, the save might time out as well and hide what is tested here.
  module_->SetBulkWaitTimeOut(TNorvaneDataModule::kDefaultBulkWaitTimeOut);
  // Starts only when the late worker of the read is done: never two threads in one table object.
  EXPECT_TRUE(module_->UpdateAllData(true));
  // The highest number of threads seen inside the object at once; 2 would mean that the save had
  // entered before the late read left.
  EXPECT_EQ(slow->MaxInside.load(), 1);
  std::lock_guard lock(record->Mutex);
  // One interval from the late read and one from the save. The late worker finishes its object
  // although the read has already reported failure.
  ASSERT_EQ(record->Intervals.size(), 2u);
  EXPECT_LE(record->Intervals[0].End, record->Intervals[1].Start);
}

TEST_P(DataModuleTest, TwoBulkOperationsFromTwoThreadsOnOnePoolNeverOverlap) {
  auto record = std::make_shared<TProbeRecord>();
  // Shares the source's pool and gate. A module from Clone would have its own, and its operations
  // could rightly overlap the source's.
  const auto clone = TNorvaneDataModule::CloneSharingSessions(module_);
  std::vector<std::shared_ptr<TProbeData>> probes;
  for (int i = 0; i < 4; ++i) {
    auto a = std::make_shared<TProbeData>("A" + std::to_string(i), "A", record);
    auto b = std::make_shared<TProbeData>("B" + std::to_string(i), "B", record);
    // Each visit lasts long enough for overlapping operations to show in the recorded intervals.
    a->SleepMs.store(40);
    b->SleepMs.store(40);
    module_->RegisterData(a);
    clone->RegisterData(b);
    probes.push_back(a);
    probes.push_back(b);
  }
  // Same module from two threads as well: a read and a save of the same objects.
  std::promise<void> go;
  // A shared future, because three threads wait for the same start signal.
  std::shared_future<void> start = go.get_future().share();
  auto read = std::async(std::launch::async, [&] {
    start.wait();
    return module_->ReadAllData(true);
  });
  auto save = std::async(std::launch::async, [&] {
    start.wait();
    return clone->UpdateAllData(true);
  });
  auto again = std::async(std::launch::async, [&] {
    start.wait();
    return module_->UpdateAllData(true);
  });
  go.set_value();
  EXPECT_TRUE(read.get());
  EXPECT_TRUE(save.get());
  EXPECT_TRUE(again.get());

  for (const auto& probe : probes) EXPECT_EQ(probe->MaxInside.load(), 1) << probe->GetTableName();
  std::lock_guard lock(record->Mutex);
  // Three operations over four objects each: two of module_ tagged A and one of the clone tagged
  // B.
  ASSERT_EQ(record->Intervals.size(), 12u);
  std::vector<TProbeRecord::TInterval> sorted = record->Intervals;
  // Ordered by start, so each operation fills four neighbouring places if none overlap.
  std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.Start < y.Start; });
  // Operations run one after another: once the tag changes, no interval of an earlier operation
  // may still be open, and each run of four intervals of one tag is one operation.
  for (size_t op = 0; op < 3; ++op) {
    const std::string tag = sorted[op * 4].Tag;
    auto end = sorted[op * 4].End;
    for (size_t i = op * 4; i < op * 4 + 4; ++i) {
      EXPECT_EQ(sorted[i].Tag, tag) << "interval " << i;
      // The interval that starts last need not end last, so the latest end of all four is kept.
      end = std::max(end, sorted[i].End);
    }
    // The last operation has no successor; its index would be 12, one past the end.
    if (op < 2) {
      EXPECT_LE(end, sorted[op * 4 + 4].Start) << "operation " << op << " overlaps the next";
    }
  }
}

}  // namespace
}  // namespace quillon
