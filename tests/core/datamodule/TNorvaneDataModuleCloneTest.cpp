/*
 * Checks what a data module made from another one takes over and what it keeps for itself. A
 * module from Clone gets the source's pool settings and works on the same database, but with
 * sessions, registrations and a log callback slot of its own; one from CloneSharingSessions keeps
 * the source's connection and pool as well. Tests that move data register a second table object,
 * built on the clone's query, for the same table, so a change reaches the other side only when one
 * module saves and the other reads. THeldRead stops a bulk read at a known point, which makes
 * waiting between the two modules visible.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/datamodule/DataModuleTestFixture.h"
#include "core/datamodule/DataModuleTestSupport.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/DatabaseError.h"

// A clone of the data module (the live project window's) works on sessions of its own: its reads
// never wait for the source's pool, and it may go while the source goes on.

namespace quillon {
namespace {

using test::DataModuleTest;
using test::kCallbackWait;
using test::TGadgetsData;
using test::TProbeData;

// A table object whose read runs a statement on its query, says so, and then holds the read until
// the test lets it go.
class THeldRead final : public TProbeData {
 public:
  explicit THeldRead(std::shared_future<void> release) : TProbeData("HeldRead"), release_(std::move(release)) {}
  int32_t ReadData(db::Query& q) override {
    // The statement comes before the signal, so once Entered is ready the holder's session has
    // already been used by the read.
    q.OpenSQL("SELECT 1 AS One;");
    // A promise can be set only once, so one object serves one read: a second ReadData would throw
    // std::future_error here.
    entered_.set_value();
    release_.wait();
    return TProbeData::ReadData(q);
  }
  // May be called once for each object, because a promise hands out its future a single time.
  std::future<void> Entered() { return entered_.get_future(); }

 private:
  std::promise<void> entered_;
  std::shared_future<void> release_;
};

// The server's id of the session under the query (PostgreSQL).
int32_t BackendPid(db::Query& q) {
  q.OpenSQL("SELECT pg_backend_pid() AS Pid;");
  return q.FieldByName("Pid").AsInteger();
}

TEST_P(DataModuleTest, ACloneHasItsOwnSessionsAndPoolWithTheSourcesSettings) {
  const auto pool = module_->GetConnectionPool();
  pool->SetMaxConnections(5);
  pool->SetServerMaxConnections(77);
  pool->SetFreeQueryTimeOut(12345);
  module_->SetBulkWaitTimeOut(23456);
  // Set on the source only to show further down that the clone starts without a callback.
  module_->AddWriteLogCategorty = [](TNorvaneWriteLogCategories) {};
  RegisterGadgets(1, 1);

  const auto clone = TNorvaneDataModule::Clone(module_);
  ASSERT_NE(clone->GetConnection(), module_->GetConnection());
  EXPECT_TRUE(clone->GetConnection()->IsOpen()) << "the source's main session is open";
  ASSERT_NE(clone->GetConnectionPool(), pool);
  EXPECT_EQ(clone->GetConnectionPool()->GetMaxConnections(), 5);
  EXPECT_EQ(clone->GetConnectionPool()->GetServerMaxConnections(), 77);
  EXPECT_EQ(clone->GetConnectionPool()->GetFreeQueryTimeOut(), 12345);
  EXPECT_EQ(clone->GetBulkWaitTimeOut(), 23456);
  EXPECT_TRUE(clone->GetRegisteredData().empty());
  EXPECT_FALSE(clone->AddWriteLogCategorty);
  EXPECT_EQ(module_->GetRegisteredData().size(), 1u);

  // Sessions are separate: a temporary table lives in its own session only.
  module_->GetQuery().ExecSQL("CREATE TEMPORARY TABLE SessionMark (X INTEGER);");
  // The table was made on the source's main session. If the clone ran on that session, the
  // statement would succeed and nothing would be thrown.
  EXPECT_THROW(clone->GetQuery().OpenSQL("SELECT COUNT(*) AS N FROM SessionMark;"), db::DatabaseError);
  // Both pooled queries stay taken until the end of the checks, so the sessions compared below are
  // all open at the same time.
  const std::shared_ptr<db::Query> sourcePooled = pool->GetFreeQuery();
  const std::shared_ptr<db::Query> clonePooled = clone->GetConnectionPool()->GetFreeQuery();
  EXPECT_NE(clonePooled->SharedConnection(), sourcePooled->SharedConnection());
  EXPECT_NE(clonePooled->SharedConnection(), clone->GetConnection());
  if (GetParam() == db::Dialect::PostgreSQL) {
    // A set drops equal ids, so two queries on one server session would leave fewer than four
    // entries.
    const std::set<int32_t> pids{BackendPid(module_->GetQuery()), BackendPid(clone->GetQuery()),
                                 BackendPid(*sourcePooled), BackendPid(*clonePooled)};
    EXPECT_EQ(pids.size(), 4u) << "four server sessions";
    // The pool's search-path routine runs on the clone's main session and on its pooled ones.
    for (db::Query* q : {&clone->GetQuery(), clonePooled.get()}) {
      q->OpenSQL("SHOW search_path;");
      EXPECT_EQ(q->Fields(0).AsString(), "quillon, public");
    }
  }
  // Each query goes back to the pool it was taken from.
  pool->ReturnQuery(sourcePooled);
  clone->GetConnectionPool()->ReturnQuery(clonePooled);
  // The one session is that of sourcePooled. Had the clone drawn from this pool while that query
  // was taken, the count would be 2.
  EXPECT_EQ(pool->GetTotalConnectionCount(), 1) << "the clone's sessions are not the source's";
}

TEST_P(DataModuleTest, ACloneReadsAndWritesTheSameDatabaseAsItsSource) {
  const auto tables = RegisterGadgets(1, 3);
  ASSERT_TRUE(module_->ReadAllData(true));
  const auto clone = TNorvaneDataModule::Clone(module_);
  // Same table name, but a separate object on the clone's query, so its rows are not those of
  // tables[0].
  auto mirror = std::make_shared<TGadgetsData>(clone->GetQuery(), "Gadgets1");
  clone->RegisterData(mirror);

  tables[0]->Row(2)->SetName("from the source");
  ASSERT_TRUE(module_->UpdateAllData(true));
  ASSERT_TRUE(clone->ReadAllData(true));
  ASSERT_NE(mirror->Row(2), nullptr);
  EXPECT_EQ(mirror->Row(2)->GetName(), "from the source");

  mirror->Row(3)->SetName("from the clone");
  // The way back runs with false, the sequential mode, after the parallel save and read above, so
  // both modes carry a change across.
  ASSERT_TRUE(clone->UpdateAllData(false));
  ASSERT_TRUE(module_->ReadAllData(false));
  EXPECT_EQ(tables[0]->Row(3)->GetName(), "from the clone");
}

// While one module's bulk read is held inside a table object, the other module reads and saves:
// the two never share a gate or a pooled session.
TEST_P(DataModuleTest, ABulkReadHeldOnOneSideNeverHoldsUpTheOther) {
  const auto tables = RegisterGadgets(1, 3);
  const auto clone = TNorvaneDataModule::Clone(module_);
  auto mirror = std::make_shared<TGadgetsData>(clone->GetQuery(), "Gadgets1");
  clone->RegisterData(mirror);

  struct TCase {
    const char* Name;
    bool CloneHolds;
  };
  const TCase cases[] = {
      {"the clone holds a long read", true},
      {"the source holds a long read", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The roles change with the case, so waiting is looked for in both directions with the same
    // steps.
    TNorvaneDataModule& holder = c.CloneHolds ? *clone : *module_;
    TNorvaneDataModule& other = c.CloneHolds ? *module_ : *clone;
    std::promise<void> release;
    // Built anew for each case, since its promise can be set only once.
    auto held = std::make_shared<THeldRead>(release.get_future().share());
    std::future<void> entered = held->Entered();
    holder.RegisterData(held);

    auto longRead = std::async(std::launch::async, [&holder] { return holder.ReadAllData(true); });
    // From here on the long read is known to be inside the table object; without this wait the
    // other module might finish before the read had begun.
    ASSERT_EQ(entered.wait_for(kCallbackWait), std::future_status::ready);
    auto otherWork = std::async(std::launch::async, [&other] {
      // The steps stop at the first failure. The last one is sequential, so the other module's
      // main query is tried as well as its pooled ones.
      return other.ReadAllData(true) && other.UpdateAllData(true) && other.ReadAllData(false);
    });
    // Taken before the release: afterwards the other work could finish even if it had been waiting
    // for the held read.
    const bool otherDone = otherWork.wait_for(kCallbackWait) == std::future_status::ready;
    EXPECT_TRUE(otherDone) << "the other module waited for the held read";
    // Has to come before longRead.get(), which would otherwise wait for a read that nobody lets
    // go.
    release.set_value();
    EXPECT_TRUE(otherWork.get());
    EXPECT_TRUE(longRead.get());
    EXPECT_EQ(held->Reads.load(), 1);
    // The clone holds in the first case and is the other module in the second. Left registered,
    // the first held object would be read again there and set its promise twice.
    EXPECT_TRUE(holder.UnregisterData(held));
  }
  EXPECT_EQ(mirror->Items().size(), 3u);
  EXPECT_EQ(tables[0]->Items().size(), 3u);
}

TEST_P(DataModuleTest, TheSourceWorksOnAfterItsCloneHasGone) {
  const auto tables = RegisterGadgets(2, 3);
  ASSERT_TRUE(module_->ReadAllData(true));
  // Taken before the clone exists and kept until it has gone, so a source session closed along
  // with the clone's would show in the statement run on it below.
  const std::shared_ptr<db::Query> sourcePooled = module_->GetConnectionPool()->GetFreeQuery();
  {
    auto clone = TNorvaneDataModule::Clone(module_);
    auto mirror = std::make_shared<TGadgetsData>(clone->GetQuery(), "Gadgets2");
    clone->RegisterData(mirror);
    ASSERT_TRUE(clone->ReadAllData(true));
    // Gives the clone's pool several sessions to clear away, not just those its read needed.
    clone->GetConnectionPool()->PreparePool(3);
    ASSERT_TRUE(clone->GetConnectionPool()->WaitForPendingCreations(20000));
    // Fetched while the clone can still be asked for it; the handle is used after the reset.
    const auto work = clone->GetConnectionPool()->BackgroundWork();
    clone.reset();
    // The source is checked only after the clone's background work has ended, so that work can no
    // longer disturb it unnoticed.
    ASSERT_TRUE(work->WaitIdle(60000));
  }
  EXPECT_TRUE(module_->GetConnection()->IsOpen());
  sourcePooled->OpenSQL("SELECT 1 AS One;");
  EXPECT_EQ(sourcePooled->FieldByName("One").AsInteger(), 1) << "a pooled session of the source";
  module_->GetConnectionPool()->ReturnQuery(sourcePooled);
  tables[1]->Row(1)->SetName("after the clone");
  EXPECT_TRUE(module_->UpdateAllData(true));
  EXPECT_EQ(StoredName(*tables[1], 1), "after the clone");
  EXPECT_TRUE(module_->ReadAllData(true));
  EXPECT_TRUE(module_->ReadAllData(false)) << "the main session too";
}

// The sharing variant keeps one pool and one gate: its bulk operations take turns with the source's.
TEST_P(DataModuleTest, AModuleSharingSessionsSharesConnectionPoolAndGateButNotItsRegistrations) {
  RegisterGadgets(1, 1);
  module_->AddWriteLogCategorty = [](TNorvaneWriteLogCategories) {};
  const auto shared = TNorvaneDataModule::CloneSharingSessions(module_);
  EXPECT_EQ(shared->GetConnection(), module_->GetConnection());
  EXPECT_EQ(shared->GetConnectionPool(), module_->GetConnectionPool());
  // The connection is shared but the query object is not, so each module has its own main query on
  // the one session.
  EXPECT_NE(&shared->GetQuery(), &module_->GetQuery());
  EXPECT_TRUE(shared->GetRegisteredData().empty());
  // Only identity and registrations are checked here;
  // TwoBulkOperationsFromTwoThreadsOnOnePoolNeverOverlap runs the bulk operations against each
  // other.
  EXPECT_FALSE(shared->AddWriteLogCategorty);
  EXPECT_EQ(module_->GetRegisteredData().size(), 1u);
}

}  // namespace
}  // namespace quillon
