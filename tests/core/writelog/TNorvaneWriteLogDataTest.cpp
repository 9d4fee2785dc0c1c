/*
 * Runs the change log against real temporary databases: stamps are written with WriteUpdate, and
 * other connections look for them through ReadData and CheckForUpdates. One fixture repeats the
 * shared behaviour for PostgreSQL and SQLite, a second covers what needs two PostgreSQL sessions,
 * and a last test pins what the demo edition leaves out. A workstation is a connection with its
 * own query and change-log object, so two of them share nothing but the database. The order of
 * reads and stamps matters in most checks, because a stamp counts as new by comparison with the
 * time of the last read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/writelog/SQLFieldAsDateTime.h"
#include "core/writelog/TNorvaneWriteLogData.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

// An upper limit, not a delay: a wait ends as soon as its condition holds, so the full 30 seconds
// pass just when a notification fails to arrive.
constexpr auto kPatience = std::chrono::seconds(30);

// A database of the dialect with the change log created through the table-version runner (so the
// full edition's trigger is in place), and one workstation's connection per call to Connect.
class WriteLogDatabase {
 public:
  // The schema is made on a plain connection first, because the table runner then creates WriteLog
  // inside it. Only one of pg_ and sqlite_ is filled, and Connect relies on that to pick the
  // database.
  explicit WriteLogDatabase(db::Dialect dialect) : dialect_(dialect) {
    if (dialect == db::Dialect::PostgreSQL) {
      pg_ = std::make_unique<test::TempPgDatabase>();
      pg_->Connect()->ExecuteScript("CREATE SCHEMA quillon;");
    } else {
      sqlite_ = std::make_unique<test::TempSqliteFile>();
    }
    auto connection = Connect();
    db::Query q(connection);
    NorvaneTableVersions_CreateTable(q, {std::make_shared<TNorvaneWriteLogData>(connection)});
  }

  db::Dialect Dialect() const { return dialect_; }
  // A new session with the search path set, as a workstation's main or pooled connection has.
  std::shared_ptr<db::Connection> Connect() const {
    auto connection = pg_ ? pg_->Connect() : sqlite_->Connect();
    db::Query q(connection);
    NorvaneTableVersions_SetSearchPath(q);
    return connection;
  }
  // Lets one SQL text serve both dialects: the table is quillon.WriteLog on PostgreSQL and plain
  // WriteLog on SQLite.
  std::string Prefix() const { return dialect_ == db::Dialect::PostgreSQL ? "quillon." : ""; }

 private:
  db::Dialect dialect_;
  std::unique_ptr<test::TempPgDatabase> pg_;
  std::unique_ptr<test::TempSqliteFile> sqlite_;
};

// One workstation: its connection, a query on it and its change-log object.
struct Workstation {
  explicit Workstation(const WriteLogDatabase& database)
      : Connection(database.Connect()),
        Q(std::make_unique<db::Query>(Connection)),
        WriteLog(std::make_unique<TNorvaneWriteLogData>(Connection)) {}
  // Must stay the first member: members are initialised in declaration order, and both the query
  // and the change log are built from this connection.
  std::shared_ptr<db::Connection> Connection;
  std::unique_ptr<db::Query> Q;
  std::unique_ptr<TNorvaneWriteLogData> WriteLog;
};

db::Value Scalar(const std::shared_ptr<db::Connection>& connection, const std::string& sql) {
  db::Query q(connection);
  q.OpenSQL(sql);
  // A result without rows gives a default Value, so field 0 is not touched when there is no
  // current row.
  return q.Eof() ? db::Value() : q.Fields(0).AsValue();
}

// The database's clock as the change log reads it.
TDateTime ServerNow(Workstation& station, db::Dialect dialect) {
  // SQLite's CURRENT_TIMESTAMP has whole seconds, so two calls in quick succession often return
  // the same value there.
  station.Q->OpenSQL(dialect == db::Dialect::SQLite ? "SELECT CURRENT_TIMESTAMP AS T;" : "SELECT NOW() AS T;");
  return SQLFieldAsDateTime(*station.Q, "T");
}

// ---- Shared by both editions ----

class TNorvaneWriteLogDataTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // The skip applies to the PostgreSQL parameter alone; the SQLite run of each test needs no
    // server.
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<WriteLogDatabase>(GetParam());
    station_ = std::make_unique<Workstation>(*database_);
  }
  db::Value Scalar(const std::string& sql) { return quillon::Scalar(station_->Connection, sql); }

  // Declared before station_ so that it is destroyed after it: the workstation lets go of its
  // connection before the temporary database goes.
  std::unique_ptr<WriteLogDatabase> database_;
  std::unique_ptr<Workstation> station_;
};

TEST_P(TNorvaneWriteLogDataTest, StampKeepsOneRowPerPersonAndTouchesOnlyTheGivenCategories) {
  const std::string table = database_->Prefix() + "WriteLog";
  TNorvaneWriteLogData& writeLog = *station_->WriteLog;
  writeLog.WriteUpdate(*station_->Q, {NWLC_STRUCTURAL}, 5, 12, true);
  // Kept as text so that the later comparison shows the stored value itself is untouched, without
  // a date conversion in between.
  const std::string structural = Scalar("SELECT TSStructural FROM " + table + " WHERE PersonId = 5;").AsText();
  EXPECT_FALSE(structural.empty());
  EXPECT_TRUE(Scalar("SELECT TSWork FROM " + table + " WHERE PersonId = 5;").IsNull());

  // Same person, other category, higher version: the row is updated in place, so the count stays
  // 1, TSStructural keeps its value and Version moves from 12 to 13.
  writeLog.WriteUpdate(*station_->Q, {NWLC_WORK}, 5, 13, true);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + table + ";").AsInt32(), 1);
  EXPECT_EQ(Scalar("SELECT TSStructural FROM " + table + " WHERE PersonId = 5;").AsText(), structural);
  EXPECT_FALSE(Scalar("SELECT TSWork FROM " + table + " WHERE PersonId = 5;").IsNull());
  EXPECT_EQ(Scalar("SELECT Version FROM " + table + " WHERE PersonId = 5;").AsInt32(), 13);

  // No category: the row and the version only.
  writeLog.WriteUpdate(*station_->Q, {}, 6, 13, true);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + table +
                   " WHERE PersonId = 6 AND TSStructural IS NULL AND TSSchedule IS "
                   "NULL AND TSReports IS NULL AND TSWork IS NULL AND Version = 13;")
                .AsInt32(),
            1);
}

TEST_P(TNorvaneWriteLogDataTest, ReadDataRecordsTheServerTimeAndEmptiesThePendingCategories) {
  TNorvaneWriteLogData& writeLog = *station_->WriteLog;
  writeLog.AddUpdatedCategories({NWLC_STRUCTURAL, NWLC_REPORTS});
  EXPECT_EQ(writeLog.GetLastRead(), 0);

  const TDateTime before = ServerNow(*station_, GetParam());
  EXPECT_EQ(writeLog.ReadData(*station_->Q), 1);
  const TDateTime after = ServerNow(*station_, GetParam());

  // The recorded time lies up to a millisecond before the server's clock. With SQLite's whole
  // seconds, before and after may both be 10:00:05.000; a read time of 10:00:04.999 then satisfies
  // the lower bound and is still strictly less than after.
  EXPECT_GE(writeLog.GetLastRead(), IncMilliseconds(before, -1));
  EXPECT_LT(writeLog.GetLastRead(), after);
  EXPECT_TRUE(writeLog.GetCurrentUpdatedCategories().IsEmpty());
}

TEST_P(TNorvaneWriteLogDataTest, SQLFieldAsDateTimeReadsTimeStampsTextAndNull) {
  db::Query& q = *station_->Q;
  // One row covers the cases: a leap day that parses, NULL that becomes 0, and text that is no
  // date, which throws. The lookup as "t" shows that column names match regardless of case, while
  // an unknown name throws as well.
  q.OpenSQL("SELECT '2024-02-29 13:45:10' AS T, NULL AS N, 'no date' AS X;");
  EXPECT_EQ(SQLFieldAsDateTime(q, "T"), EncodeDateTime({2024, 2, 29, 13, 45, 10, 0}));
  EXPECT_EQ(SQLFieldAsDateTime(q, "t"), EncodeDateTime({2024, 2, 29, 13, 45, 10, 0}));
  EXPECT_EQ(SQLFieldAsDateTime(q, "N"), 0);
  EXPECT_THROW(SQLFieldAsDateTime(q, "X"), db::DatabaseError);
  EXPECT_THROW(SQLFieldAsDateTime(q, "Missing"), db::DatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Dialects, TNorvaneWriteLogDataTest,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) {
                           // Becomes the suffix of the test name, so a failure shows its dialect;
                           // GoogleTest requires these suffixes to be unique and free of spaces
                           // and punctuation.
                           return info.param == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
                         });

// ---- Full edition: checks between workstations, trigger and notification ----

// Person ids the callback received, read by the test thread. Guarded by mutex.
struct Inbox {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int32_t> personIds;

  void Add(int32_t personId) {
    std::lock_guard lock(mutex);
    personIds.push_back(personId);
    changed.notify_all();
  }
  // The count is the total since the inbox was made, not the number of new arrivals, so successive
  // waits ask for 1, 2, 3. The predicate is checked before sleeping, so an id added earlier is not
  // missed; false means the time ran out.
  bool WaitFor(size_t count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kPatience, [&] { return personIds.size() >= count; });
  }
  // Returns a copy, so the caller can compare it without holding the mutex while the callback may
  // still add ids.
  std::vector<int32_t> Received() {
    std::lock_guard lock(mutex);
    return personIds;
  }
};

class TNorvaneWriteLogPgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<WriteLogDatabase>(db::Dialect::PostgreSQL);
    userA_ = std::make_unique<Workstation>(*database_);
    userB_ = std::make_unique<Workstation>(*database_);
    // The two need different person ids, since a check disregards the stamps of its own person.
    // Both start at version 12, so neither looks newer to the other.
    userA_->WriteLog->PrepareUpdate(1, 12);
    userB_->WriteLog->PrepareUpdate(2, 12);
  }
  void StampByA(TNorvaneWriteLogCategories categories, int32_t version = 12) {
    userA_->WriteLog->WriteUpdate(*userA_->Q, categories, 1, version, true);
  }
  bool CheckByB(TNorvaneWriteLogCategories categories) {
    return userB_->WriteLog->CheckForUpdates(*userB_->Q, categories);
  }
  // Sessions of this database that listen (their last statement was LISTEN).
  int32_t ListeningSessions() {
    // pg_stat_activity covers the whole server, hence the filter on the current database. The
    // counting query does not count itself, as its own text begins with SELECT.
    return Scalar(userA_->Connection,
                  "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND query LIKE 'LISTEN%';")
        .AsInt32();
  }

  std::unique_ptr<WriteLogDatabase> database_;
  std::unique_ptr<Workstation> userA_;
  std::unique_ptr<Workstation> userB_;
};

TEST_F(TNorvaneWriteLogPgTest, TheUpgradeInstallsTheTrigger) {
  TNorvaneWriteLogData& writeLog = *userA_->WriteLog;
  EXPECT_TRUE(writeLog.TriggerFunctionExist(*userA_->Q));
  EXPECT_TRUE(writeLog.TriggerExist(*userA_->Q));
  // Running the script again replaces function and trigger.
  EXPECT_TRUE(writeLog.CreateFunctionsAndTrigger(*userA_->Q));
  EXPECT_TRUE(writeLog.TriggerExist(*userA_->Q));

  // The trigger has to go first: PostgreSQL refuses to drop a function that a trigger still
  // depends on.
  userA_->Q->ExecSQL("DROP TRIGGER writelog_update_trigger ON quillon.WriteLog;");
  userA_->Q->ExecSQL("DROP FUNCTION quillon.notify_writelog_change();");
  EXPECT_FALSE(writeLog.TriggerExist(*userA_->Q));
  EXPECT_FALSE(writeLog.TriggerFunctionExist(*userA_->Q));
  EXPECT_TRUE(writeLog.CreateFunctionsAndTrigger(*userA_->Q));
  EXPECT_TRUE(writeLog.TriggerFunctionExist(*userA_->Q));
  EXPECT_TRUE(writeLog.TriggerExist(*userA_->Q));
}

TEST_F(TNorvaneWriteLogPgTest, AStampReachesTheOtherWorkstationsListenerWithThePersonId) {
  Inbox inbox;
  userB_->WriteLog->SetOnNotifyCallback([&inbox](int32_t personId) { inbox.Add(personId); });
  EXPECT_EQ(userB_->WriteLog->CheckAndReconnectNotifyConnection(), 1);

  StampByA({NWLC_STRUCTURAL});
  ASSERT_TRUE(inbox.WaitFor(1));
  // Written through A's session but for person 17, which shows that the notification carries the
  // person of the row and not the one A was prepared with.
  userA_->WriteLog->WriteUpdate(*userA_->Q, {NWLC_WORK}, 17, 12, true);
  ASSERT_TRUE(inbox.WaitFor(2));
  // A deletion names the deleted row's person.
  userA_->Q->ExecSQL("DELETE FROM quillon.WriteLog WHERE PersonId = 17;");
  ASSERT_TRUE(inbox.WaitFor(3));
  EXPECT_EQ(inbox.Received(), (std::vector<int32_t>{1, 17, 17}));

  userB_->WriteLog->SetOnNotifyCallback(nullptr);
  EXPECT_FALSE(userB_->WriteLog->HasNotifyCallback());
  // Without a callback there is nothing to listen for, so the same call that returned 1 above now
  // returns 0.
  EXPECT_EQ(userB_->WriteLog->CheckAndReconnectNotifyConnection(), 0);
}

TEST_F(TNorvaneWriteLogPgTest, SettingTheCallbackTwiceKeepsOneListener) {
  Inbox first;
  Inbox second;
  userB_->WriteLog->SetOnNotifyCallback([&first](int32_t personId) { first.Add(personId); });
  userB_->WriteLog->SetOnNotifyCallback([&second](int32_t personId) { second.Add(personId); });
  EXPECT_EQ(ListeningSessions(), 1);

  // A stamp without categories still writes the row, which is enough to notify.
  StampByA({});
  ASSERT_TRUE(second.WaitFor(1));
  EXPECT_EQ(second.Received(), (std::vector<int32_t>{1}));
  // Checked after second has its id, so an empty first inbox means the old callback was replaced
  // and not merely that the notification is still on its way.
  EXPECT_TRUE(first.Received().empty());
  userB_->WriteLog->SetOnNotifyCallback(nullptr);
}

TEST_F(TNorvaneWriteLogPgTest, AStampByAnotherUserAfterTheReadIsFoundInItsCategoryOnly) {
  // Sets the read time that later stamps are measured against; no one has stamped yet, so the
  // check that follows finds nothing.
  ASSERT_EQ(userB_->WriteLog->ReadData(*userB_->Q), 1);
  EXPECT_FALSE(CheckByB({NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK}));

  StampByA({NWLC_STRUCTURAL});
  EXPECT_TRUE(CheckByB({NWLC_STRUCTURAL}));
  // One newer category among those asked for is enough. With an empty set just the version could
  // count, and 12 is not above B's own 12.
  EXPECT_TRUE(CheckByB({NWLC_WORK, NWLC_STRUCTURAL}));
  EXPECT_FALSE(CheckByB({NWLC_WORK}));
  EXPECT_FALSE(CheckByB({}));
  const TNorvaneWriteLogStamps stamps = userB_->WriteLog->GetCheckedStamps();
  EXPECT_GT(stamps.TSStructural, userB_->WriteLog->GetLastRead());
  EXPECT_EQ(stamps.TSWork, 0);
  EXPECT_EQ(stamps.Version, 12);

  // A new read sees it; the user's own stamps never count. Time stamps are compared to the
  // millisecond, and a stamp within the read's millisecond counts as newer: let one pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  userB_->WriteLog->ReadData(*userB_->Q);
  EXPECT_FALSE(CheckByB({NWLC_STRUCTURAL}));
  // Newer than B's read and in the category asked for, yet not reported, because the row belongs
  // to person 2, who is checking.
  userB_->WriteLog->WriteUpdate(*userB_->Q, {NWLC_STRUCTURAL}, 2, 12, true);
  EXPECT_FALSE(CheckByB({NWLC_STRUCTURAL}));
}

TEST_F(TNorvaneWriteLogPgTest, AStampCommittedDuringTheReadIsFoundWhenTheReadStartWasMarked) {
  // The read takes its time at the start; A saves while B's tables are being read.
  userB_->WriteLog->MarkReadStart(*userB_->Q);
  StampByA({NWLC_SCHEDULE});
  std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the other tables take their time
  // Uses the marked time instead of the present one. With the mark at 0 ms, the stamp at 1 ms and
  // this call at 4 ms, a time taken here would lie after the stamp and hide it.
  ASSERT_EQ(userB_->WriteLog->ReadData(*userB_->Q), 1);
  EXPECT_TRUE(CheckByB({NWLC_SCHEDULE}));
  EXPECT_LT(userB_->WriteLog->GetLastRead(), userB_->WriteLog->GetCheckedStamps().TSSchedule);

  // The mark was used up: the next read takes its own time, after A's stamp (a stamp within the
  // read's millisecond would count as newer: let one pass).
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  userB_->WriteLog->ReadData(*userB_->Q);
  EXPECT_FALSE(CheckByB({NWLC_SCHEDULE}));
}

TEST_F(TNorvaneWriteLogPgTest, NewerProgramVersionCountsEvenBeforeTheFirstRead) {
  EXPECT_FALSE(CheckByB({NWLC_STRUCTURAL}));
  // No one has stamped, so the check leaves every stamp and the version at their defaults.
  EXPECT_EQ(userB_->WriteLog->GetCheckedStamps(), TNorvaneWriteLogStamps{});

  StampByA({NWLC_STRUCTURAL}, 13);
  // No read has happened and no category is asked for, so the result rests on the version alone:
  // A's stored 13 is above B's 12.
  EXPECT_TRUE(CheckByB({}));
  // The stored version is compared, not the argument.
  EXPECT_TRUE(userB_->WriteLog->CheckForUpdates(*userB_->Q, {}, 2, 99));
  // Version 0 turns the version comparison off; otherwise 13 > 0 would report an update. The
  // structural stamp does not count either, as B has not read yet.
  userB_->WriteLog->PrepareUpdate(2, 0);
  EXPECT_FALSE(CheckByB({NWLC_STRUCTURAL}));
  userB_->WriteLog->PrepareUpdate(2, 13);
  EXPECT_FALSE(CheckByB({}));
}

// ---- Demo edition ----

TEST(TNorvaneWriteLogSqliteTest, NoCheckNoTriggerNoListener) {
  WriteLogDatabase database(db::Dialect::SQLite);
  Workstation userA(database);
  Workstation userB(database);
  userB.WriteLog->PrepareUpdate(2, 12);
  userB.WriteLog->ReadData(*userB.Q);
  // Another person, a structural stamp after B's read and version 13 against 12: in the full
  // edition this would be reported on two grounds.
  userA.WriteLog->WriteUpdate(*userA.Q, {NWLC_STRUCTURAL}, 1, 13, true);

  // A marker: had the check put a statement of its own on the query, the text compared below would
  // have changed.
  userB.Q->SetSQL("SELECT 1;");
  EXPECT_FALSE(userB.WriteLog->CheckForUpdates(*userB.Q, {NWLC_STRUCTURAL}));
  EXPECT_EQ(userB.Q->SQL(), "SELECT 1;") << "the demo edition's check runs no statement";
  EXPECT_FALSE(userB.WriteLog->TriggerFunctionExist(*userB.Q));
  EXPECT_FALSE(userB.WriteLog->TriggerExist(*userB.Q));
  EXPECT_FALSE(userB.WriteLog->CreateFunctionsAndTrigger(*userB.Q));

  userB.WriteLog->SetOnNotifyCallback([](int32_t) {});
  // The callback is stored as in the full edition, but no listening connection is opened for it,
  // hence the 0 that follows.
  EXPECT_TRUE(userB.WriteLog->HasNotifyCallback());
  EXPECT_EQ(userB.WriteLog->CheckAndReconnectNotifyConnection(), 0);
  EXPECT_EQ(Scalar(userA.Connection, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger';").AsInt32(), 0);
}

}  // namespace
}  // namespace quillon
