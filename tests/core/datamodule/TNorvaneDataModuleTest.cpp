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
#include "core/datamodule/DataModuleTestSupport.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/DatabaseError.h"

namespace quillon {
namespace {

using test::DataModuleDatabase;
using test::LogCapture;
using test::TGadgetsData;
using test::TProbeData;
using test::TProbeRecord;
using test::TScenarioProbeData;

constexpr auto kCallbackWait = std::chrono::seconds(30);

// Collects the categories handed to AddWriteLogCategorty from every worker.
struct CategorySink {
  std::mutex Mutex;
  TNorvaneWriteLogCategories All;  // guarded by Mutex
  int Calls = 0;                   // guarded by Mutex
  TNorvaneDataUpdateWriteLogCategoryProcedure Procedure() {
    return [this](TNorvaneWriteLogCategories categories) {
      std::lock_guard lock(Mutex);
      All |= categories;
      ++Calls;
    };
  }
};

// A callback whose outcome a test waits for; also records the thread it ran on.
struct Outcome {
  std::shared_ptr<std::promise<bool>> Promise = std::make_shared<std::promise<bool>>();
  std::shared_future<bool> Future = Promise->get_future().share();
  std::function<void(bool)> Callback() const {
    return [promise = Promise](bool success) { promise->set_value(success); };
  }
  // The outcome, or nothing within the wait.
  std::optional<bool> Wait() const {
    if (Future.wait_for(kCallbackWait) != std::future_status::ready) return std::nullopt;
    return Future.get();
  }
};

// A fresh database of the dialect with a connected module; the scenario level is reset afterwards.
class ModuleFixture {
 protected:
  void StartModule(db::Dialect dialect) {
    database_ = std::make_unique<DataModuleDatabase>(dialect);
    module_ = database_->NewModule();
  }
  // Waits for every detached thread of the module and its pool, so none outlives the test.
  void StopModule() {
    if (!module_) return;
    const auto work = module_->GetConnectionPool()->BackgroundWork();
    module_.reset();
    EXPECT_TRUE(work->WaitIdle(60000)) << "background threads still running";
  }

  // Tables Gadgets1 … Gadgets<count> with rows g1 … g<rows>, registered in order.
  std::vector<std::shared_ptr<TGadgetsData>> RegisterGadgets(int count, int rows, const std::string& stem = "Gadgets") {
    std::vector<std::shared_ptr<TGadgetsData>> tables;
    for (int t = 1; t <= count; ++t) {
      auto table = std::make_shared<TGadgetsData>(module_->GetQuery(), stem + std::to_string(t));
      database_->CreateTable(*table);
      database_->FillGadgets(table->GetTableName(), rows);
      module_->RegisterData(table);
      tables.push_back(table);
    }
    return tables;
  }
  db::Value Stored(const TGadgetsData& table, const std::string& column, int32_t id) const {
    return database_->Scalar("SELECT " + column + " FROM " + database_->Prefix() + table.GetTableName() +
                             " WHERE GadgetId = " + std::to_string(id) + ";");
  }
  std::string StoredName(const TGadgetsData& table, int32_t id) const { return Stored(table, "Name", id).AsText(); }
  double StoredCalc(const TGadgetsData& table, int32_t id) const { return Stored(table, "Calc", id).AsDouble(); }

  std::unique_ptr<DataModuleDatabase> database_;
  std::shared_ptr<TNorvaneDataModule> module_;
};

class DataModuleTest : public ::testing::TestWithParam<db::Dialect>, protected ModuleFixture {
 protected:
  void SetUp() override {
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    StartModule(GetParam());
  }
  void TearDown() override {
    StopModule();
    SetScenarioLevel(0);
  }
};

INSTANTIATE_TEST_SUITE_P(Dialects, DataModuleTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         test::DialectName);

// --- Full reads and saves, parallel and sequential ---

enum class Mode { Parallel, Sequential };

class DataModuleReadSaveTest : public ::testing::TestWithParam<std::tuple<db::Dialect, Mode>>, protected ModuleFixture {
 protected:
  void SetUp() override {
    if (std::get<0>(GetParam()) == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    StartModule(std::get<0>(GetParam()));
  }
  void TearDown() override { StopModule(); }
  bool Parallel() const { return std::get<1>(GetParam()) == Mode::Parallel; }
};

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
    tables[t]->Row(1)->SetName("saved " + std::to_string(t));
    tables[t]->Row(2)->SetAmount(1000 + static_cast<int32_t>(t));
  }
  ASSERT_TRUE(module_->UpdateAllData(Parallel()));
  for (size_t t = 0; t < tables.size(); ++t) {
    EXPECT_EQ(tables[t]->MarkedCount(), 0u) << tables[t]->GetTableName();
    EXPECT_EQ(StoredName(*tables[t], 1), "saved " + std::to_string(t));
    EXPECT_EQ(Stored(*tables[t], "Amount", 2).AsInt32(), 1000 + static_cast<int32_t>(t));
  }
  std::lock_guard lock(sink.Mutex);
  EXPECT_EQ(sink.All, (TNorvaneWriteLogCategories{NWLC_STRUCTURAL}));
  EXPECT_EQ(pool->CountBusy(), 0);
}

TEST_P(DataModuleReadSaveTest, AFailingTableFailsTheSaveTheOthersAreWrittenAndUnmarked) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  const auto tables = RegisterGadgets(12, 5);
  ASSERT_TRUE(module_->ReadAllData(true));
  for (const auto& table : tables) table->Row(1)->SetName("saved");
  // Amount must not be negative: the whole array statement of Gadgets5 fails.
  tables[4]->Row(2)->SetAmount(-1);

  EXPECT_FALSE(module_->UpdateAllData(Parallel()));
  for (size_t t = 0; t < tables.size(); ++t) {
    if (t == 4) continue;
    EXPECT_EQ(tables[t]->MarkedCount(), 0u) << tables[t]->GetTableName();
    EXPECT_EQ(StoredName(*tables[t], 1), "saved") << tables[t]->GetTableName();
  }
  EXPECT_EQ(tables[4]->MarkedCount(), 2u) << "both rows of the failed statement stay marked";
  EXPECT_EQ(StoredName(*tables[4], 1), "g1") << "nothing of the failed table was written";
  EXPECT_TRUE(log.WaitFor("Gadgets5 UpdateAllData Exception: "));
  EXPECT_TRUE(log.WaitFor(" UpdateAllData Failed @ "));

  // Mended, the next save sends the marked rows again.
  tables[4]->Row(2)->SetAmount(7);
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
  const auto last = RegisterGadgets(1, 3, "Last")[0];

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
  log.Settle();
  const std::regex done(R"(^\((\d+)\) Done @ \d+$)");
  int doneLines = 0;
  int beyond = 0;
  for (const std::string& line : log.Lines()) {
    std::smatch match;
    if (!std::regex_match(line, match, done)) continue;
    ++doneLines;
    if (std::stoi(match[1]) >= 3) ++beyond;
  }
  EXPECT_EQ(doneLines, 12) << "one worker per pool slot";
  EXPECT_GE(beyond, 9) << "the surplus workers' first index lies at or beyond the object count";
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0);
  EXPECT_EQ(log.Count(" ReadAllData Done @ "), 1u);
}

TEST_P(DataModuleTest, AReadWithNothingRegisteredSucceeds) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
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
  const std::shared_ptr<db::Query> held = pool->GetFreeQuery();
  pool->SetFreeQueryTimeOut(100);

  EXPECT_FALSE(module_->ReadAllData(true));
  EXPECT_EQ(first->Reads.load(), 0);
  EXPECT_TRUE(log.WaitFor(" Exception from ConnectionPool.GetFreeQuery"));
  EXPECT_TRUE(log.WaitFor("2 table objects not taken"));
  pool->ReturnQuery(held);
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
  role.Grant();
  const auto pool = module->GetConnectionPool();
  // Long enough that a worker waiting for a session that cannot come would outlast the bulk
  // operation's own wait and fail it.
  pool->SetFreeQueryTimeOut(120000);
  LogCapture log;
  ASSERT_TRUE(log.Ok());

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(module->ReadAllData(true)) << "round " << round;
    for (const auto& table : tables) EXPECT_EQ(table->Items().size(), 10u) << table->GetTableName();
    for (size_t t = 0; t < tables.size(); ++t) tables[t]->Row(1)->SetName("round " + std::to_string(round));
    ASSERT_TRUE(module->UpdateAllData(true)) << "round " << round;
    for (const auto& table : tables) {
      EXPECT_EQ(table->MarkedCount(), 0u);
      EXPECT_EQ(database.Scalar("SELECT Name FROM quillon." + table->GetTableName() + " WHERE GadgetId = 1;").AsText(),
                "round " + std::to_string(round));
    }
  }
  EXPECT_LE(pool->GetTotalConnectionCount(), GetParam().RoleLimit - 1);
  EXPECT_LE(pool->GetMaxConnections(), std::max(1, GetParam().RoleLimit - 1));
  EXPECT_EQ(pool->CountBusy(), 0);
  log.Settle();
  EXPECT_EQ(log.Count("TimeOut in GetFreeQuery"), 0u);
  EXPECT_EQ(log.Count("Failed"), 0u);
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
  slow->SleepMs.store(400);
  module_->RegisterData(slow);
  module_->SetBulkWaitTimeOut(50);

  EXPECT_FALSE(module_->ReadAllData(true)) << "a time-out is a failure";
  EXPECT_TRUE(log.WaitFor(" ReadAllData Read Timeout @ ")) << "logged for one outstanding worker";
  slow->SleepMs.store(0);
  module_->SetBulkWaitTimeOut(TNorvaneDataModule::kDefaultBulkWaitTimeOut);
  // Starts only when the late worker of the read is done: never two threads in one table object.
  EXPECT_TRUE(module_->UpdateAllData(true));
  EXPECT_EQ(slow->MaxInside.load(), 1);
  std::lock_guard lock(record->Mutex);
  ASSERT_EQ(record->Intervals.size(), 2u);
  EXPECT_LE(record->Intervals[0].End, record->Intervals[1].Start);
}

TEST_P(DataModuleTest, TwoBulkOperationsFromTwoThreadsOnOnePoolNeverOverlap) {
  auto record = std::make_shared<TProbeRecord>();
  const auto clone = TNorvaneDataModule::Clone(module_);
  std::vector<std::shared_ptr<TProbeData>> probes;
  for (int i = 0; i < 4; ++i) {
    auto a = std::make_shared<TProbeData>("A" + std::to_string(i), "A", record);
    auto b = std::make_shared<TProbeData>("B" + std::to_string(i), "B", record);
    a->SleepMs.store(40);
    b->SleepMs.store(40);
    module_->RegisterData(a);
    clone->RegisterData(b);
    probes.push_back(a);
    probes.push_back(b);
  }
  // Same module from two threads as well: a read and a save of the same objects.
  std::promise<void> go;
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
  ASSERT_EQ(record->Intervals.size(), 12u);
  std::vector<TProbeRecord::TInterval> sorted = record->Intervals;
  std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.Start < y.Start; });
  // Operations run one after another: once the tag changes, no interval of an earlier operation
  // may still be open, and each run of four intervals of one tag is one operation.
  for (size_t op = 0; op < 3; ++op) {
    const std::string tag = sorted[op * 4].Tag;
    auto end = sorted[op * 4].End;
    for (size_t i = op * 4; i < op * 4 + 4; ++i) {
      EXPECT_EQ(sorted[i].Tag, tag) << "interval " << i;
      end = std::max(end, sorted[i].End);
    }
    if (op < 2) {
      EXPECT_LE(end, sorted[op * 4 + 4].Start) << "operation " << op << " overlaps the next";
    }
  }
}

// --- Non-blocking reads ---

TEST_P(DataModuleTest, ANonBlockingReadRunsTheExtraTaskThenTheCallbackOnItsThread) {
  const auto tables = RegisterGadgets(3, 4);
  std::mutex mutex;
  std::vector<std::string> order;
  std::thread::id extraThread;
  Outcome outcome;
  auto callback = outcome.Callback();
  module_->GetConnectionPool()->PreparePool(2);
  module_->GetConnectionPool()->WaitForPendingCreations(20000);
  module_->ReadAllDataNonBlocking(
      [&, callback](bool success) {
        {
          std::lock_guard lock(mutex);
          order.push_back("done");
        }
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
  pool->SetMaxConnections(1);
  const std::shared_ptr<db::Query> held = pool->GetFreeQuery();
  ASSERT_EQ(pool->CountFree(), 0);
  std::atomic<bool> extra{false};
  Outcome outcome;
  module_->ReadAllDataNonBlocking(outcome.Callback(), [&extra] { extra.store(true); });
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(true));
  EXPECT_TRUE(extra.load());
  EXPECT_EQ(tables[1]->Items().size(), 3u);
  pool->ReturnQuery(held);
}

TEST_P(DataModuleTest, AProjectReadReadsOnlyThatProjectsRows) {
  const auto tables = RegisterGadgets(2, 9);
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
  module_->AddWriteLogCategorty = sink.Procedure();
  SetScenarioLevel(7);

  for (const bool parallel : {true, false}) {
    ASSERT_TRUE(module_->UpdateAllData(parallel));
    ASSERT_TRUE(module_->ReadAllData(parallel));
  }
  EXPECT_EQ(scenario->ScenarioUpdates, (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(scenario->Updates.load(), 0) << "a scenario save never goes through UpdateSQL";
  EXPECT_EQ(plain->Updates.load(), 2) << "an object without scenario support saves through UpdateSQL";
  EXPECT_EQ(scenario->Reads.load(), 2);
  EXPECT_EQ(scenario->ScenarioReads, (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(plain->Reads.load(), 2);
  {
    std::lock_guard lock(sink.Mutex);
    EXPECT_EQ(sink.All, (TNorvaneWriteLogCategories{NWLC_REPORTS})) << "only the plain save reports categories";
  }

  Outcome outcome;
  ASSERT_TRUE(module_->UpdateCalculatedData(true, outcome.Callback()));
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
  EXPECT_EQ(scenario->ScenarioUpdates.size(), 2u);
}

TEST_P(DataModuleTest, AnAsynchronousSingleSaveUsesTheScenarioOfTheMomentOfTheCall) {
  auto scenario = std::make_shared<TScenarioProbeData>("Scenario");
  module_->RegisterData(scenario);
  Outcome outcome;
  {
    // Another bulk operation holds the pool, so the save's thread cannot start before the change.
    const auto ticket = module_->GetConnectionPool()->BulkGate().Enter();
    SetScenarioLevel(7);
    EXPECT_TRUE(module_->UpdateSpecificData(scenario, true, outcome.Callback()));
    SetScenarioLevel(0);
  }
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(true));
  EXPECT_EQ(scenario->ScenarioUpdates, (std::vector<int32_t>{7}));
  EXPECT_EQ(scenario->Updates.load(), 0);
}

TEST_P(DataModuleTest, AFailingSingleSaveReportsToItsCallbackAndTheLog) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  auto failing = std::make_shared<TProbeData>("Failing");
  failing->Fail.store(true);
  Outcome outcome;
  EXPECT_TRUE(module_->UpdateSpecificData(failing, true, outcome.Callback())) << "the call itself only starts it";
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(false));
  EXPECT_TRUE(log.WaitFor("Exception in UpdateSpecificData Failing: Failing fails on purpose"));
  EXPECT_FALSE(module_->UpdateSpecificData(failing, false));
  failing->Fail.store(false);
  EXPECT_TRUE(module_->UpdateSpecificData(failing, false));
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
  for (const auto& table : tables) table->Row(1)->SetCalc(2.5);
  tables[1]->Row(2)->SetCalc(-1);  // breaks the CHECK constraint of Gadgets2

  Outcome outcome;
  EXPECT_TRUE(module_->UpdateCalculatedData(true, outcome.Callback())) << "every statement was prepared";
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(false));
  EXPECT_EQ(tables[0]->MarkedCount(), 0u);
  EXPECT_EQ(tables[2]->MarkedCount(), 0u);
  EXPECT_EQ(tables[1]->MarkedCount(), 2u) << "the failed table's rows stay marked";
  EXPECT_DOUBLE_EQ(StoredCalc(*tables[0], 1), 2.5);
  EXPECT_DOUBLE_EQ(StoredCalc(*tables[1], 1), 0.0);
  EXPECT_TRUE(log.WaitFor("Exception in ExecuteQuery: "));
  EXPECT_TRUE(log.WaitFor("UpdateCalculatedData Failed"));
  {
    std::lock_guard lock(sink.Mutex);
    EXPECT_EQ(sink.All, (TNorvaneWriteLogCategories{NWLC_SCHEDULE}));
  }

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
  tables[2]->Row(3)->SetCalc(-1);
  EXPECT_FALSE(module_->UpdateCalculatedData(false));
  for (const auto& table : tables) {
    EXPECT_DOUBLE_EQ(StoredCalc(*table, 1), 0.0) << table->GetTableName() << ": rolled back as a whole";
    EXPECT_GE(table->MarkedCount(), 1u) << table->GetTableName() << ": stays marked";
  }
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
  const auto save = [table](db::Query& q, bool doExecute) {
    TNorvaneWriteLogCategories categories;
    return table->UpdateSQL(q, doExecute, categories);
  };

  table->Row(1)->SetName("async");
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
    EXPECT_EQ(outcome.Future.wait_for(std::chrono::milliseconds(150)), std::future_status::timeout);
    EXPECT_EQ(StoredName(*table, 1), "g1");
    EXPECT_EQ(table->MarkedCount(), 1u);
  }
  EXPECT_EQ(outcome.Wait(), std::optional<bool>(true));
  EXPECT_EQ(StoredName(*table, 1), "stamp");
  EXPECT_EQ(table->MarkedCount(), 0u);
}

TEST_P(DataModuleTest, CheckForNewDataAnswersWhatTheCheckSaysAndAlwaysGivesTheQueryBack) {
  TNorvaneWriteLogCategories seen;
  EXPECT_TRUE(module_->CheckForNewData(
      [&seen](db::Query& q, TNorvaneWriteLogCategories categories) {
        seen = categories;
        q.OpenSQL("SELECT 1 AS one;");
        return q.FieldByName("one").AsInteger() == 1;
      },
      TNorvaneWriteLogCategories{NWLC_WORK, NWLC_REPORTS}));
  EXPECT_EQ(seen, (TNorvaneWriteLogCategories{NWLC_WORK, NWLC_REPORTS}));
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
    const std::string library = database_->Scalar("SELECT sqlite_version();").AsText();
    EXPECT_EQ(module_->GetServerVersion(false), "(Demo) SQLite " + library);
    EXPECT_EQ(module_->GetServerVersion(true), "(Demo) SQLite " + library);
    EXPECT_EQ(module_->GetServerInfoMaxConnections(true), 100);
    EXPECT_EQ(module_->GetServerInfoUsedConnections(true), 1);
  } else {
    EXPECT_EQ(module_->GetServerVersion(false).rfind("PostgreSQL ", 0), 0u);
    EXPECT_EQ(module_->GetServerInfoMaxConnections(false),
              std::stoi(database_->Scalar("SHOW max_connections;").AsText()));
    EXPECT_GE(module_->GetServerInfoUsedConnections(false), 1);
    EXPECT_EQ(pool->GetTotalConnectionCount(), 0) << "the main query serves Async false";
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
  const std::filesystem::path file =
      std::filesystem::path(testing::TempDir()) / ("quillon_trace_" + std::to_string(::getpid()) + ".sql");
  std::filesystem::remove(file);
  ASSERT_TRUE(module_->EnableLogging(file.string()));
  ASSERT_TRUE(module_->ReadAllData(true));
  tables[0]->Row(1)->SetName("traced");
  ASSERT_TRUE(module_->UpdateAllData(true));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Gadgets1.ReadData\tSELECT * FROM " + database_->Prefix() + "Gadgets1;"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("Gadgets1.UpdateSQL\tUPDATE " + database_->Prefix() + "Gadgets1 SET"), std::string::npos);
  std::filesystem::remove(file);
}

TEST_P(DataModuleTest, ACloneSharesConnectionPoolAndGateButNotItsRegistrations) {
  RegisterGadgets(1, 1);
  module_->AddWriteLogCategorty = [](TNorvaneWriteLogCategories) {};
  const auto clone = TNorvaneDataModule::Clone(module_);
  EXPECT_EQ(clone->GetConnection(), module_->GetConnection());
  EXPECT_EQ(clone->GetConnectionPool(), module_->GetConnectionPool());
  EXPECT_NE(&clone->GetQuery(), &module_->GetQuery());
  EXPECT_TRUE(clone->GetRegisteredData().empty());
  EXPECT_FALSE(clone->AddWriteLogCategorty);
  EXPECT_EQ(module_->GetRegisteredData().size(), 1u);
}

TEST_P(DataModuleTest, ShiftTimeReachesTheTableObjectsOnlyInTheDemoEdition) {
  auto probe = std::make_shared<TProbeData>("Dated");
  module_->RegisterData(probe);
  module_->ShiftTime(14);
  EXPECT_EQ(probe->ShiftedDays.load(), GetParam() == db::Dialect::SQLite ? 14 : 0);
}

TEST_P(DataModuleTest, RegisterDataLogsTheTableName) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  module_->RegisterData(std::make_shared<TProbeData>("Projects"));
  EXPECT_TRUE(log.WaitFor("RegisterData Projects"));
}

}  // namespace
}  // namespace quillon
