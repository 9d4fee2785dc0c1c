/*
 * Drives the connection pool from outside: queries are taken, run and given back, and the counts
 * of free, busy and total sessions are compared along the way. The size formula is tested alone
 * with a table of numbers, the pool's ordinary life runs on a SQLite file, and the cases about
 * refused sessions need a PostgreSQL server. Pool work also runs on background threads, so a test
 * keeps the BackgroundWork object, drops the pool and then waits for that object to become idle.
 * Expected log lines are awaited through a LogCapture that is created before the step that writes
 * them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/datamodule/DataModuleTestSupport.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "core/db/DatabaseError.h"

namespace quillon {
namespace {

using test::DataModuleDatabase;
using test::LimitedRole;
using test::LogCapture;

// An upper limit for sessions being opened on background threads, not a fixed delay. Counts read
// before WaitForPendingCreations has returned true could still change.
constexpr int64_t kCreationWaitMs = 20000;

// --- The size rule ---

struct PoolSizeCase {
  // Becomes the last part of the gtest name, so it has to be unique in its table and may hold only
  // letters, digits and underscores.
  std::string Name;
  int32_t ServerMax;
  // Subtracted from ServerMax, after which Pool is added back: the sessions the pool already holds
  // count as capacity it may keep.
  int32_t ServerUsed;
  int32_t Pool;
  // Empty means that no size can be given, which differs from the smallest size 1 that a radicand
  // of 0 still yields.
  std::optional<int32_t> Expected;
};

class PoolSizeRuleTest : public ::testing::TestWithParam<PoolSizeCase> {};

TEST_P(PoolSizeRuleTest, IsTheFlooredRootOfTheFreeCapacityAtLeastOne) {
  const PoolSizeCase& c = GetParam();
  // The radicand is ServerMax - ServerUsed + Pool, and the result is its root rounded down but at
  // least 1. For 100, 20 and 12 this is 92, whose root 9.59 gives 9.
  EXPECT_EQ(NorvaneCalcPoolSize(c.ServerMax, c.ServerUsed, c.Pool), c.Expected);
}

// The pairs 3 and 4 or 99 and 100 lie on both sides of a square, so rounding up instead of down
// would show. The huge case sums to 4294967294, too much for 32 signed bits, and is only 2 below
// the square of 65536: an overflow or an imprecise root would miss 65535.
INSTANTIATE_TEST_SUITE_P(
    Radicands, PoolSizeRuleTest,
    ::testing::Values(PoolSizeCase{"Radicand0", 10, 10, 0, 1}, PoolSizeCase{"Radicand1", 10, 9, 0, 1},
                      PoolSizeCase{"Radicand3", 10, 7, 0, 1}, PoolSizeCase{"Radicand4", 10, 6, 0, 2},
                      PoolSizeCase{"Radicand99", 100, 1, 0, 9}, PoolSizeCase{"Radicand100", 100, 0, 0, 10},
                      PoolSizeCase{"Allowed100_Used20_Pool12", 100, 20, 12, 9},
                      PoolSizeCase{"Allowed100_Others36", 100, 36, 0, 8},
                      PoolSizeCase{"NegativeRadicand", 10, 30, 5, std::nullopt},
                      PoolSizeCase{"Huge", 2147483647, 0, 2147483647, 65535}),
    [](const ::testing::TestParamInfo<PoolSizeCase>& info) { return info.param.Name; });

// --- Pools on a SQLite file (fast, no server needed) ---

class PoolTest : public ::testing::Test {
 protected:
  // A fresh database and pool for each test, so counts start at zero. The background work object
  // is fetched now because TearDown needs it after the pool has gone.
  void SetUp() override {
    database_ = std::make_unique<DataModuleDatabase>(db::Dialect::SQLite);
    pool_ = TNorvaneDataModule_ConnectionPool::Create(db::Connection::Create(database_->Params()));
    work_ = pool_->BackgroundWork();
  }
  void TearDown() override {
    // The pool is dropped first so that it can start nothing more, then its threads are awaited
    // while the database still exists. A test may have reset pool_ already; resetting an empty
    // pointer does nothing.
    pool_.reset();
    EXPECT_TRUE(work_->WaitIdle(60000)) << "background threads still running";
  }
  // Declared before the pool, so it is destroyed after it: members go in reverse order.
  std::unique_ptr<DataModuleDatabase> database_;
  std::shared_ptr<TNorvaneBackgroundWork> work_;
  std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool_;
};

// Twelve is a limit, not a number of sessions opened in advance: creating the pool opens none, and
// the first request or PreparePool does.
TEST_F(PoolTest, StartsEmptyWithSizeTwelve) {
  EXPECT_EQ(pool_->GetMaxConnections(), 12);
  EXPECT_EQ(pool_->GetTotalConnectionCount(), 0);
  EXPECT_EQ(pool_->CountFree(), 0);
  EXPECT_EQ(pool_->CountBusy(), 0);
  EXPECT_EQ(pool_->GetFreeQueryTimeOut(), 30000);
}

TEST_F(PoolTest, GetFreeQueryOnAnEmptyPoolCreatesOneAndHandsItOut) {
  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->IsEmpty());
  // The new query arrives with its session open and no SQL text, so a caller can use it directly.
  EXPECT_TRUE(q->GetConnection().IsOpen());
  q->OpenSQL("SELECT 41 + 1 AS answer;");
  EXPECT_EQ(q->FieldByName("answer").AsInteger(), 42);
  EXPECT_EQ(pool_->GetTotalConnectionCount(), 1);
  EXPECT_EQ(pool_->CountBusy(), 1);
  EXPECT_EQ(pool_->CountFree(), 0);

  pool_->ReturnQuery(q);
  EXPECT_EQ(pool_->CountBusy(), 0);
  EXPECT_EQ(pool_->CountFree(), 1);
  EXPECT_TRUE(q->IsEmpty()) << "a returned query is cleared";
  // Comparing the pointers proves reuse; equal counts alone would also fit a pool that closed one
  // session and opened another.
  EXPECT_EQ(pool_->GetFreeQuery(), q) << "the free query is handed out again, no new one made";
  EXPECT_EQ(pool_->GetTotalConnectionCount(), 1);
}

// With a size of 1 and that one query held, the pool may neither hand out nor create anything, so
// the request has to wait until its time is up.
TEST_F(PoolTest, EveryBusyQueryAtTheMaximumTimesOutWithTheMessageAndTheLogLine) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  pool_->SetMaxConnections(1);
  const std::shared_ptr<db::Query> held = pool_->GetFreeQuery();
  // Shortened only after the first query was taken, so the opening of the session is not subject
  // to the 100 ms limit.
  pool_->SetFreeQueryTimeOut(100);
  const auto start = std::chrono::steady_clock::now();
  try {
    pool_->GetFreeQuery();
    FAIL() << "no exception";
  } catch (const db::DatabaseError& e) {
    EXPECT_STREQ(e.what(), "TimeOut in GetFreeQuery");
  }
  // The lower bound shows that the request really waited its full time instead of failing at once.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_TRUE(log.WaitFor("Exception: TimeOut in GetFreeQuery "));
  EXPECT_EQ(pool_->CountBusy(), 1) << "the pool is unchanged";
  EXPECT_EQ(pool_->GetTotalConnectionCount(), 1);
}

TEST_F(PoolTest, AWaiterGetsTheQueryAnotherThreadGivesBack) {
  pool_->SetMaxConnections(1);
  const std::shared_ptr<db::Query> held = pool_->GetFreeQuery();
  auto waiter = std::async(std::launch::async, [this] { return pool_->GetFreeQuery(); });
  // Still blocked after 100 ms, far less than the default limit of 30000 ms, so the waiter is
  // woken by the return below and not by a timeout.
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  pool_->ReturnQuery(held);
  // The waiter must receive the very query given back, because the size of 1 forbids a second
  // session.
  EXPECT_EQ(waiter.get(), held);
}

TEST_F(PoolTest, ReturnsAreCheckedNullAndTwiceGivenBackQueriesAreRefused) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  pool_->ReturnQuery(nullptr);
  EXPECT_TRUE(log.WaitFor("Returned Q = nil !!! "));

  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  pool_->ReturnQuery(q);
  // Were the second return accepted, the same query would lie in the free list twice and could
  // reach two callers at once.
  pool_->ReturnQuery(q);
  EXPECT_EQ(pool_->CountFree(), 1) << "a query given back twice lies in the list once";
  // Taking the only free query brings the list to zero, so a stranger wrongly accepted below would
  // show as a count of 1.
  const std::shared_ptr<db::Query> first = pool_->GetFreeQuery();
  EXPECT_EQ(pool_->CountFree(), 0);

  auto stranger = std::make_shared<db::Query>(database_->Connect());
  pool_->ReturnQuery(stranger);
  EXPECT_EQ(pool_->CountFree(), 0) << "a query the pool did not hand out is not taken in";
  EXPECT_EQ(pool_->GetTotalConnectionCount(), 1);
}

TEST_F(PoolTest, AQueryComesBackWithoutAnOpenTransaction) {
  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  q->GetConnection().ExecuteScript("CREATE TABLE t(x INTEGER);");
  // The table is created before the transaction starts and therefore survives the rollback; only
  // the inserted row depends on what ReturnQuery does with the open transaction.
  q->GetConnection().StartTransaction();
  q->ExecSQL("INSERT INTO t VALUES (1);");
  pool_->ReturnQuery(q);
  EXPECT_FALSE(q->GetConnection().InTransaction());
  EXPECT_EQ(database_->Scalar("SELECT count(*) FROM t;").AsInt32(), 0) << "the forgotten transaction was rolled back";
}

struct PrepareCase {
  std::string Name;
  int32_t Count;
  int32_t Max;
  // The smallest of Count, Max and 32, and 0 for a negative Count: 40 with 50 gives 32, 12 with 3
  // gives 3, -3 gives 0.
  int32_t Expected;
};

class PreparePoolTest : public PoolTest, public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(PreparePoolTest, OpensUpToThirtyTwoAndNeverMoreThanTheSize) {
  const PrepareCase& c = GetParam();
  pool_->SetMaxConnections(c.Max);
  // The return value tells how many creations were started. They finish on other threads, which is
  // why the counts are read only after the wait.
  EXPECT_EQ(pool_->PreparePool(c.Count), c.Expected);
  ASSERT_TRUE(pool_->WaitForPendingCreations(kCreationWaitMs));
  EXPECT_EQ(pool_->GetTotalConnectionCount(), c.Expected);
  EXPECT_EQ(pool_->CountFree(), c.Expected);
  // A second preparation never takes the pool past its size.
  pool_->PreparePool(c.Count);
  ASSERT_TRUE(pool_->WaitForPendingCreations(kCreationWaitMs));
  // In the case 40 of 50 the second call may add to the 32 sessions already there, so only the
  // upper limit of 50 is fixed, not the exact number.
  EXPECT_LE(pool_->GetTotalConnectionCount(), std::max(c.Max, c.Expected));
}

INSTANTIATE_TEST_SUITE_P(Caps, PreparePoolTest,
                         ::testing::Values(PrepareCase{"Count40_Max50", 40, 50, 32},
                                           PrepareCase{"Count12_Max3", 12, 3, 3},
                                           PrepareCase{"Count12_Max12", 12, 12, 12}, PrepareCase{"Count0", 0, 12, 0},
                                           PrepareCase{"CountNegative", -3, 12, 0}),
                         [](const ::testing::TestParamInfo<PrepareCase>& info) { return info.param.Name; });

TEST_F(PoolTest, CalcMaxPoolSizeCountsThePoolsOwnSessionsAndAdjustPoolShrinksToIt) {
  pool_->PreparePool(12);
  ASSERT_TRUE(pool_->WaitForPendingCreations(kCreationWaitMs));
  ASSERT_EQ(pool_->GetTotalConnectionCount(), 12);
  pool_->SetServerMaxConnections(100);
  // With 12 sessions of its own the radicand is 100 - 20 + 12 = 92, which gives 9. Without adding
  // its own sessions it would be 80 and give 8, so the test tells the two apart.
  ASSERT_TRUE(pool_->CalcMaxPoolSize(20));
  EXPECT_EQ(pool_->GetMaxConnections(), 9);
  // CalcMaxPoolSize only sets the limit; the sessions above it are closed here. All 12 are free,
  // so 3 can go at once and nothing has to be awaited.
  EXPECT_EQ(pool_->AdjustPool(), 9);
  EXPECT_EQ(pool_->GetTotalConnectionCount(), 9);
  EXPECT_EQ(pool_->CountFree(), 9);
}

TEST_F(PoolTest, CalcMaxPoolSizeWithANegativeRadicandKeepsTheSizeAndReports) {
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  pool_->SetMaxConnections(7);
  pool_->SetServerMaxConnections(10);
  // The pool is empty, so the radicand is 10 - 30 + 0 = -20. The earlier size 7 was chosen to
  // differ from both the default 12 and the minimum 1.
  EXPECT_FALSE(pool_->CalcMaxPoolSize(30));
  EXPECT_EQ(pool_->GetMaxConnections(), 7);
  EXPECT_TRUE(log.WaitFor("CalcMaxPoolSize"));
}

TEST_F(PoolTest, AdjustPoolWaitsForABusyQueryToComeBackWithoutSpinning) {
  pool_->SetMaxConnections(2);
  const std::shared_ptr<db::Query> a = pool_->GetFreeQuery();
  const std::shared_ptr<db::Query> b = pool_->GetFreeQuery();
  // Lowering the limit takes nothing away from callers: both queries stay busy and the pool is one
  // above its size until one comes back.
  pool_->SetMaxConnections(1);
  auto adjusted = std::async(std::launch::async, [this] { return pool_->AdjustPool(); });
  // AdjustPool has to block here, since it has no free query to remove and may not close one in
  // use.
  EXPECT_EQ(adjusted.wait_for(std::chrono::milliseconds(150)), std::future_status::timeout);
  pool_->ReturnQuery(a);
  ASSERT_EQ(adjusted.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(adjusted.get(), 1);
  EXPECT_FALSE(a->GetConnection().IsOpen()) << "the removed query's session is closed";
  // The returned query was removed instead of joining the free list, while b stays busy. Once b is
  // returned it is kept, because the pool is then within its size of 1.
  EXPECT_EQ(pool_->CountFree(), 0);
  EXPECT_EQ(pool_->CountBusy(), 1);
  pool_->ReturnQuery(b);
  EXPECT_EQ(pool_->CountFree(), 1);
}

TEST_F(PoolTest, ManyThreadsTakingAndGivingBackNeverShareAQueryOrPassTheSize) {
  pool_->SetMaxConnections(3);
  std::mutex mutex;
  std::set<db::Query*> inUse;  // guarded by mutex
  std::atomic<int> shared{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 150; ++round) {
        std::shared_ptr<db::Query> q;
        try {
          q = pool_->GetFreeQuery();
        } catch (...) {
          ++failures;
          continue;
        }
        {
          std::lock_guard lock(mutex);
          // A failed insert means that another thread holds the same query at this moment.
          if (!inUse.insert(q.get()).second) ++shared;
        }
        std::this_thread::yield();
        {
          std::lock_guard lock(mutex);
          // The entry has to be erased before ReturnQuery. In the other order a second thread
          // could receive the query and insert it first, which would count as sharing although
          // nothing was shared.
          inUse.erase(q.get());
        }
        pool_->ReturnQuery(q);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(shared.load(), 0);
  EXPECT_EQ(failures.load(), 0);
  EXPECT_LE(pool_->GetTotalConnectionCount(), 3);
  // After the join everything has been given back, so each session is free; a difference would
  // mean a query lost among the 1200 rounds.
  EXPECT_EQ(pool_->CountFree(), pool_->GetTotalConnectionCount());
  EXPECT_EQ(pool_->CountBusy(), 0);
}

TEST_F(PoolTest, SetPathRunsOnEveryNewQueryAndAFailingOneDiscardsIt) {
  std::atomic<int> calls{0};
  pool_->SetSetPath([&calls](db::Query& q) {
    ++calls;
    // A temporary table belongs to one session, so finding it later proves that the hook ran
    // there. A second run on the same session would fail because the table exists.
    q.ExecSQL("CREATE TEMP TABLE marker(x INTEGER);");
  });
  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  q->OpenSQL("SELECT count(*) AS n FROM temp.marker;");
  EXPECT_EQ(q->FieldByName("n").AsInteger(), 0) << "SetPath ran on this query's own session";
  EXPECT_EQ(calls.load(), 1);
  pool_->ReturnQuery(q);

  LogCapture log;
  ASSERT_TRUE(log.Ok());
  pool_->SetSetPath([](db::Query&) { throw std::runtime_error("no search path"); });
  pool_->SetFreeQueryTimeOut(200);
  // Takes the idle query, on which the hook is not run again, so that the next request is forced
  // to create a session and meets the failing hook.
  const std::shared_ptr<db::Query> first = pool_->GetFreeQuery();  // the existing one
  EXPECT_THROW(pool_->GetFreeQuery(), db::DatabaseError);
  EXPECT_TRUE(log.WaitFor("Exception in CreatePooledQuery: no search path"));
  EXPECT_EQ(pool_->GetTotalConnectionCount(), 1) << "a failed creation is not counted";
}

// A pending save whose confirmation is observed.
struct Confirmation {
  // Shared ownership lets the callback in the pending save keep the counter alive on its own, even
  // if this object is gone when it runs.
  std::shared_ptr<std::atomic<int>> Count = std::make_shared<std::atomic<int>>(0);
  TNorvanePendingSave Pending() const {
    return TNorvanePendingSave(1, [count = Count] { ++*count; });
  }
};

TEST_F(PoolTest, ExecuteQueryCommitsInTheBackgroundConfirmsAndGivesTheQueryBack) {
  database_->Connect()->ExecuteScript("CREATE TABLE t(x INTEGER CHECK (x >= 0));");
  Confirmation confirmation;
  std::promise<bool> done;
  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  q->SetSQL("INSERT INTO t(x) VALUES (:P0);");
  q->SetArraySize(3);
  for (int i = 0; i < 3; ++i) q->SetParam(0, db::Value(int32_t{i}), static_cast<size_t>(i));
  // Returns before the work is done; the promise carries the outcome from the background thread
  // back to the test.
  pool_->ExecuteQuery(q, confirmation.Pending(), [&done](bool success) { done.set_value(success); });
  EXPECT_TRUE(done.get_future().get());
  EXPECT_EQ(confirmation.Count->load(), 1);
  EXPECT_EQ(database_->Scalar("SELECT count(*) FROM t;").AsInt32(), 3);
  // Read right after the callback has reported, so the query must already be back in the pool when
  // the callback runs.
  EXPECT_EQ(pool_->CountBusy(), 0);
  EXPECT_EQ(pool_->CountFree(), 1);
}

TEST_F(PoolTest, AFailingExecuteQueryRollsBackKeepsTheMarksAndReports) {
  database_->Connect()->ExecuteScript("CREATE TABLE t(x INTEGER CHECK (x >= 0));");
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  Confirmation confirmation;
  std::promise<bool> done;
  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  q->SetSQL("INSERT INTO t(x) VALUES (:P0);");
  q->SetArraySize(3);
  q->SetParam(0, db::Value(int32_t{1}), 0);
  // Only the middle element breaks the CHECK. The valid one before it must disappear too, which
  // shows that the array is one transaction.
  q->SetParam(0, db::Value(int32_t{-1}), 1);
  q->SetParam(0, db::Value(int32_t{2}), 2);
  pool_->ExecuteQuery(q, confirmation.Pending(), [&done](bool success) { done.set_value(success); });
  EXPECT_FALSE(done.get_future().get());
  EXPECT_EQ(confirmation.Count->load(), 0) << "the rows stay marked";
  EXPECT_EQ(database_->Scalar("SELECT count(*) FROM t;").AsInt32(), 0) << "nothing of the array was committed";
  EXPECT_TRUE(log.WaitFor("Exception in ExecuteQuery: "));
  EXPECT_EQ(pool_->CountFree(), 1);
  EXPECT_FALSE(q->GetConnection().InTransaction());
}

TEST_F(PoolTest, ExecuteQueryWithNothingToRunGivesTheQueryBackAtOnce) {
  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  std::optional<bool> outcome;
  std::thread::id calledOn;
  // No SQL was set, so there is nothing to execute and the callback runs inside this call on the
  // calling thread. That is why plain variables suffice without a promise.
  pool_->ExecuteQuery(q, {}, [&](bool success) {
    outcome = success;
    calledOn = std::this_thread::get_id();
  });
  ASSERT_TRUE(outcome.has_value()) << "no thread was started";
  EXPECT_TRUE(*outcome);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(pool_->CountFree(), 1);
}

TEST_F(PoolTest, AQueryStillHandedOutWhenThePoolGoesStaysUsable) {
  const std::shared_ptr<db::Query> q = pool_->GetFreeQuery();
  pool_->PreparePool(3);
  // Creations started by PreparePool may still be running when the pool goes. The query keeps its
  // own session, and TearDown waits for the threads.
  pool_.reset();
  q->OpenSQL("SELECT 1 AS one;");
  EXPECT_EQ(q->FieldByName("one").AsInteger(), 1);
}

// --- On the server ---

TEST(PoolOnServerTest, PooledSessionsAreSeparateServerSessionsWithTheSearchPath) {
  QUILLON_SKIP_WITHOUT_POSTGRES();
  DataModuleDatabase database(db::Dialect::PostgreSQL);
  auto pool = TNorvaneDataModule_ConnectionPool::Create(db::Connection::Create(database.Params()));
  pool->SetSetPath([](db::Query& q) { q.ExecSQL("SET search_path TO quillon,public;"); });
  const std::shared_ptr<db::Query> a = pool->GetFreeQuery();
  const std::shared_ptr<db::Query> b = pool->GetFreeQuery();
  a->OpenSQL("SELECT pg_backend_pid() AS pid, current_setting('search_path') AS path;");
  b->OpenSQL("SELECT pg_backend_pid() AS pid;");
  EXPECT_NE(a->FieldByName("pid").AsInteger(), b->FieldByName("pid").AsInteger());
  // The server lists the path with a space after the comma, unlike the text in the hook.
  EXPECT_EQ(a->FieldByName("path").AsString(), "quillon, public");
  const auto work = pool->BackgroundWork();
  pool.reset();
  EXPECT_TRUE(work->WaitIdle(60000));
}

// --- A server that refuses sessions ---

std::shared_ptr<TNorvaneDataModule_ConnectionPool> PoolFor(const db::ConnectionParams& params) {
  auto pool = TNorvaneDataModule_ConnectionPool::Create(db::Connection::Create(params));
  pool->SetSetPath([](db::Query& q) { q.ExecSQL("SET search_path TO quillon,public;"); });
  return pool;
}

TEST(PoolOnServerTest, ARefusedSessionShrinksThePoolToWhatItHasAndTheSizeRuleGrowsItBack) {
  QUILLON_SKIP_WITHOUT_POSTGRES();
  DataModuleDatabase database(db::Dialect::PostgreSQL);
  const LimitedRole role(database, 2);
  LogCapture log;
  ASSERT_TRUE(log.Ok());
  auto pool = PoolFor(role.Params());
  // Long enough that the third request cannot time out while the test waits up to 20 seconds for
  // the log line.
  pool->SetFreeQueryTimeOut(120000);
  pool->SetSessionRetryDelay(200);
  const std::shared_ptr<db::Query> a = pool->GetFreeQuery();
  const std::shared_ptr<db::Query> b = pool->GetFreeQuery();

  // The third session is refused: the pool now counts on its two and the request waits for one
  // of them instead of for a session that cannot come.
  auto third = std::async(std::launch::async, [&pool] { return pool->GetFreeQuery(); });
  ASSERT_TRUE(log.WaitFor("the query pool keeps 2 sessions", 20000));
  EXPECT_TRUE(log.WaitFor("The server has no free connections"));
  EXPECT_EQ(pool->GetMaxConnections(), 2);
  EXPECT_EQ(pool->GetTotalConnectionCount(), 2);
  pool->ReturnQuery(a);
  EXPECT_EQ(third.get(), a);
  EXPECT_EQ(log.Count("TimeOut in GetFreeQuery"), 0u);

  // Room again on the server: once the retry delay has passed, a request that finds no free
  // session tries one more, and with it the pool has its full size again.
  role.SetLimit(5);
  // The session of b is handed out again as again, while a is still held after the third request.
  // Both are then busy, so the next request has to try for a new one.
  pool->ReturnQuery(b);
  const std::shared_ptr<db::Query> again = pool->GetFreeQuery();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::shared_ptr<db::Query> grown = pool->GetFreeQuery();
  EXPECT_NE(grown, a);
  EXPECT_NE(grown, b);
  EXPECT_EQ(pool->GetTotalConnectionCount(), 3);
  // The shortage lowered the size only for a time: a successful new session restores the earlier
  // 12.
  EXPECT_EQ(pool->GetMaxConnections(), 12);
  grown->OpenSQL("SELECT 1 AS one;");
  EXPECT_EQ(grown->FieldByName("one").AsInteger(), 1);
  log.Settle();
  EXPECT_EQ(log.Count("the query pool keeps"), 1u) << "one line for one shortage";

  // The size rule sets a size at once.
  pool->SetMaxConnections(4);
  // Three sessions are busy and the new size is 4, so one more is opened, still within the role's
  // limit of 5.
  const std::shared_ptr<db::Query> fourth = pool->GetFreeQuery();
  EXPECT_EQ(pool->GetTotalConnectionCount(), 4);
  pool->ReturnQuery(a);
  pool->ReturnQuery(again);
  pool->ReturnQuery(grown);
  pool->ReturnQuery(fourth);
  const auto work = pool->BackgroundWork();
  pool.reset();
  EXPECT_TRUE(work->WaitIdle(60000));
}

TEST(PoolOnServerTest, WithNoSessionToBeHadARequestFailsAtOnceAndSaysWhy) {
  QUILLON_SKIP_WITHOUT_POSTGRES();
  DataModuleDatabase database(db::Dialect::PostgreSQL);
  const LimitedRole role(database, 0);
  try {
    // Confirms directly, without a pool, that the role is refused and how the error reads, so that
    // the checks below rest on a known cause.
    db::Connection::Create(role.Params())->Open();
    FAIL() << "the server let the role in";
  } catch (const db::DatabaseError& e) {
    EXPECT_TRUE(e.IsServerFull()) << e.SqlState();
    EXPECT_TRUE(std::string(e.what()).starts_with("The server has no free connections")) << e.what();
  }

  auto pool = PoolFor(role.Params());
  pool->SetFreeQueryTimeOut(120000);
  const auto start = std::chrono::steady_clock::now();
  // The second attempt meets a pool already shrunk by the first. It must fail just as quickly
  // instead of waiting for a session that nobody holds.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      pool->GetFreeQuery();
      FAIL() << "a query without a session";
    } catch (const db::DatabaseError& e) {
      EXPECT_EQ(e.SqlState(), kNorvaneNoPooledSessionState);
      EXPECT_NE(std::string(e.what()).find("The server has no free connections"), std::string::npos) << e.what();
    }
  }
  // Far below the two-minute wait for a handed-out session: nothing waited for one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  EXPECT_EQ(pool->GetTotalConnectionCount(), 0);
  // The size stops at 1 rather than 0, although the pool holds no session.
  EXPECT_EQ(pool->GetMaxConnections(), 1);
  const auto work = pool->BackgroundWork();
  pool.reset();
  EXPECT_TRUE(work->WaitIdle(60000));
}

}  // namespace
}  // namespace quillon
