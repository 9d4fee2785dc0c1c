// Behaviour both dialects share, each test run against a real PostgreSQL database and a real
// SQLite file.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "support/TestDatabase.h"

namespace quillon::db {
namespace {

struct Backend {
  Dialect dialect;
  const char* name;
};
// Found by gtest through the namespace of Backend; without it a failure would print the parameter
// as raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

// Runs each test once per dialect, on a new database with an empty items table. Exactly one of pg_
// and sqlite_ is set, and the other stays null.
class ConnectionTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam().dialect == Dialect::PostgreSQL) {
      // Must come before the temporary database is made, which needs a server.
      QUILLON_SKIP_WITHOUT_POSTGRES();
      pg_ = std::make_unique<test::TempPgDatabase>();
    } else {
      sqlite_ = std::make_unique<test::TempSqliteFile>();
    }
    connection_ = Connect();
    // One text for both dialects: SQLite accepts PostgreSQL's type names.
    connection_->ExecuteScript(
        "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, amount DOUBLE PRECISION, flag BOOLEAN, "
        "big BIGINT, at TIMESTAMP);");
  }

  // The choice rests on pg_ alone, so it works only after SetUp has created the database. Tests
  // use it to get a second session on the same data.
  std::shared_ptr<Connection> Connect() const { return pg_ ? pg_->Connect() : sqlite_->Connect(); }

  static int64_t Scalar(const std::shared_ptr<Connection>& connection, const std::string& sql) {
    Query query(connection);
    query.OpenSQL(sql);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_FALSE(query.Eof()) << sql;
    return query.Fields(0).AsLargeInt();
  }

  int64_t CountItems() const { return Scalar(connection_, "SELECT count(*) FROM items"); }

  // Inserts rows id = first .. first+count-1 with name "item <id>" and amount id/2 in one array execution.
  static void InsertItems(const std::shared_ptr<Connection>& connection, int first, int count) {
    Query insert(connection);
    insert.SetSQL("INSERT INTO items (id, name, amount) VALUES (:ID, :NAME, :AMOUNT)");
    insert.SetArraySize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const auto element = static_cast<size_t>(i);
      // The last argument selects the array element, so each element carries one complete row. The
      // division by 2.0 keeps halves: id 1 gets 0.5.
      insert.SetParam("ID", first + i, element);
      insert.SetParam("NAME", "item " + std::to_string(first + i), element);
      insert.SetParam("AMOUNT", (first + i) / 2.0, element);
    }
    insert.Execute();
    // The count covers the whole array, not just its last element.
    EXPECT_EQ(insert.RowsAffected(), count);
  }

  std::unique_ptr<test::TempPgDatabase> pg_;
  std::unique_ptr<test::TempSqliteFile> sqlite_;
  // Declared last and therefore destroyed first, so the session is released before the temporary
  // database it belongs to.
  std::shared_ptr<Connection> connection_;
};

TEST_P(ConnectionTest, BindsNamedParametersByPositionIncludingARepeatedName) {
  Query insert(connection_);
  insert.SetSQL("INSERT INTO items (id, name, big, amount) VALUES (:ID, :Name, :id, :AMOUNT)");
  // :ID and :id are one parameter, listed once in its first spelling. Setting ID to 7 therefore
  // fills both the id and the big column.
  EXPECT_EQ(insert.ParamNames(), (std::vector<std::string>{"ID", "Name", "AMOUNT"}));
  insert.SetParam("name", "first");  // names ignore case
  insert.SetParam("ID", 7);
  insert.SetParam("AMOUNT", 0.1 + 0.2);
  insert.Execute();
  EXPECT_EQ(insert.RowsAffected(), 1);

  Query select(connection_);
  select.SetSQL("SELECT id, name, big, amount FROM items WHERE name = :P0 AND id = :P1");
  select.SetParam("P0", "first");
  select.SetParam("P1", 7);
  select.Open();
  ASSERT_EQ(select.RecordCount(), 1u);
  EXPECT_EQ(select.FieldByName("ID").AsInteger(), 7);
  EXPECT_EQ(select.FieldByName("big").AsLargeInt(), 7);
  EXPECT_EQ(select.FieldByName("name").AsString(), "first");
  // The sum is 0.30000000000000004 as a double. Passing it as text with 15 digits would give 0.3
  // and fail this exact comparison.
  EXPECT_EQ(select.FieldByName("amount").AsFloat(), 0.1 + 0.2);  // full precision both ways
}

TEST_P(ConnectionTest, ParametersRightAfterAKeywordBindTheirOwnValues) {
  InsertItems(connection_, 1, 2);
  Query query(connection_);
  // The missing space in THEN:P0 and LIKE:P2 is intended: the colon must start a parameter even
  // when it directly follows a word.
  query.SetSQL("SELECT CASE WHEN id = 1 THEN:P0 ELSE :P1 END AS label FROM items WHERE name LIKE:P2 ORDER BY id");
  query.SetParam("P0", "first");
  query.SetParam("P1", "other");
  query.SetParam("P2", "item %");
  query.Open();
  ASSERT_EQ(query.RecordCount(), 2u);
  // The pattern matches both rows, so row 1 shows P0 and row 2 shows P1; swapped bindings would
  // exchange the labels.
  EXPECT_EQ(query.FieldByName("label").AsString(), "first");
  query.Next();
  EXPECT_EQ(query.FieldByName("label").AsString(), "other");
}

TEST_P(ConnectionTest, ParameterTheDialectSeesButWeDoNotIsAnError) {
  InsertItems(connection_, 1, 1);
  Query query(connection_);
  // SQLite takes "@N" as a parameter, PostgreSQL reads "$2" as one: neither may be bound silently.
  query.SetSQL(GetParam().dialect == Dialect::SQLite ? "SELECT id FROM items WHERE id = :P0 OR id = @N"
                                                     : "SELECT id FROM items WHERE id = :P0 OR id = $2");
  query.SetParam("P0", 1);
  // Setting the text and P0 succeeds; the mismatch is raised on execution. In SQLite an unbound
  // parameter would otherwise count as NULL, and the query would quietly return the row with id 1.
  EXPECT_THROW(query.Open(), DatabaseError);
}

TEST_P(ConnectionTest, ValuesOfEveryTypeRoundTrip) {
  Query insert(connection_);
  insert.SetSQL("INSERT INTO items (id, name, amount, flag, big, at) VALUES (:P0, :P1, :P2, :P3, :P4, :P5)");
  insert.SetParam("P0", -3);
  // Both kinds of quotes and non-ASCII letters have to come back unchanged, which fails if a value
  // is pasted into the SQL text without care.
  insert.SetParam("P1", "it's \"quoted\" ünïcode");
  insert.SetParam("P2", -1.0 / 3.0);
  insert.SetParam("P3", true);
  // 1099511627776 does not fit in 32 bits, so a value narrowed on the way in or out would be
  // noticed.
  insert.SetParam("P4", int64_t{1} << 40);
  insert.SetParam("P5", Value::FromDateTime(EncodeDate(2024, 2, 29)));
  insert.Execute();

  Query select(connection_);
  select.OpenSQL("SELECT id, name, amount, flag, big, at FROM items");
  ASSERT_EQ(select.RecordCount(), 1u);
  EXPECT_EQ(select.Fields(0).AsInteger(), -3);
  EXPECT_EQ(select.Fields(1).AsString(), "it's \"quoted\" ünïcode");
  EXPECT_EQ(select.Fields(2).AsFloat(), -1.0 / 3.0);
  EXPECT_TRUE(select.Fields(3).AsBoolean());
  EXPECT_EQ(select.Fields(4).AsLargeInt(), int64_t{1} << 40);
  EXPECT_EQ(select.Fields(5).AsDateTime(), EncodeDate(2024, 2, 29));
}

TEST_P(ConnectionTest, NullsOfEveryTypeBindAndReadAsZero) {
  const std::vector<FieldType> types = {FieldType::Int32, FieldType::Int64, FieldType::Double,
                                        FieldType::Bool,  FieldType::Text,  FieldType::DateTime};
  Query probe(connection_);
  for (const FieldType type : types) {
    // "$1 IS NULL" alone gives PostgreSQL nothing to infer a type from: the NULL must carry one.
    probe.SetSQL("SELECT :P0 IS NULL AS is_null");
    // The same query object is given its text anew for each type, so a type left over from the
    // previous round must not stick to the parameter.
    probe.SetParam("P0", Value::Null(type));
    probe.Open();
    EXPECT_TRUE(probe.FieldByName("is_null").AsBoolean()) << static_cast<int>(type);
  }
  probe.SetSQL("SELECT :P0 IS NULL AS is_null");
  // Gives a type but no value: the parameter still counts as bound and is sent as NULL.
  probe.SetParamType("P0", FieldType::Int32);  // left unset: binds an integer NULL
  probe.Open();
  EXPECT_TRUE(probe.FieldByName("is_null").AsBoolean());

  Query insert(connection_);
  insert.SetSQL("INSERT INTO items (id, name, amount, flag, big, at) VALUES (:P0, :P1, :P2, :P3, :P4, :P5)");
  insert.SetParam("P0", 1);
  insert.SetParam("P1", Value::Null(FieldType::Text));
  insert.SetParam("P2", Value::Null(FieldType::Double));
  insert.SetParam("P3", Value::Null(FieldType::Bool));
  insert.SetParam("P4", Value::Null(FieldType::Int64));
  insert.SetParam("P5", Value::Null(FieldType::DateTime));
  insert.Execute();

  Query select(connection_);
  select.OpenSQL("SELECT name, amount, flag, big, at FROM items");
  ASSERT_EQ(select.RecordCount(), 1u);
  // The typed readers return zero, false or an empty text for NULL instead of throwing, so only
  // IsNull tells a NULL from a real zero.
  for (size_t i = 0; i < select.FieldCount(); ++i) {
    const Field field = select.Fields(i);
    EXPECT_TRUE(field.IsNull()) << field.Name();
    EXPECT_EQ(field.AsInteger(), 0) << field.Name();
    EXPECT_EQ(field.AsFloat(), 0) << field.Name();
    EXPECT_FALSE(field.AsBoolean()) << field.Name();
    EXPECT_EQ(field.AsString(), "") << field.Name();
    EXPECT_EQ(field.AsDateTime(), 0) << field.Name();
  }
}

TEST_P(ConnectionTest, ArrayUpdatesAThousandRowsInOneCall) {
  InsertItems(connection_, 1, 1000);

  Query update(connection_);
  update.SetSQL("UPDATE items SET amount = :AMOUNT, name = :NAME WHERE id = :ID");
  update.SetArraySize(1000);
  for (size_t i = 0; i < 1000; ++i) {
    // Ids start at 1 and elements at 0: element 0 updates id 1 with amount 0, element 999 updates
    // id 1000 with amount 999.
    update.SetParam("ID", static_cast<int32_t>(i + 1), i);
    update.SetParam("AMOUNT", static_cast<double>(i), i);
    // Every other name is left unset: it binds a NULL of the type the other elements give it.
    if (i % 2 == 0) update.SetParam("NAME", "renamed", i);
  }
  update.Execute();
  EXPECT_EQ(update.RowsAffected(), 1000);
  // Started outside a transaction, an array execution opens its own and has to end it as well.
  EXPECT_FALSE(connection_->InTransaction());

  // Committed: another session sees every row.
  const auto other = Connect();
  EXPECT_EQ(Scalar(other, "SELECT count(*) FROM items WHERE name = 'renamed'"), 500);
  EXPECT_EQ(Scalar(other, "SELECT count(*) FROM items WHERE name IS NULL"), 500);
  // The amounts 0 to 999 add up to 499500. The cast lets both dialects return a whole number for
  // AsLargeInt.
  EXPECT_EQ(Scalar(other, "SELECT CAST(sum(amount) AS BIGINT) FROM items"), 999 * 1000 / 2);
}

TEST_P(ConnectionTest, ExplicitRollbackLeavesNothingBehind) {
  connection_->StartTransaction();
  EXPECT_TRUE(connection_->InTransaction());
  InsertItems(connection_, 1, 3);  // an array inside the caller's transaction stays in it
  // Read on the same session, which sees its own uncommitted rows, so this proves the insert and
  // not a commit.
  EXPECT_EQ(CountItems(), 3);
  connection_->Rollback();
  EXPECT_FALSE(connection_->InTransaction());
  EXPECT_EQ(CountItems(), 0);

  connection_->StartTransaction();
  InsertItems(connection_, 1, 3);
  connection_->Commit();
  EXPECT_EQ(CountItems(), 3);
  // Commit without an open transaction is an error, not a silent no-op, so a caller that
  // mismatches the pairs finds out.
  EXPECT_THROW(connection_->Commit(), DatabaseError);  // no transaction any more
}

TEST_P(ConnectionTest, FailingArrayExecutionCommitsNothing) {
  InsertItems(connection_, 100, 1);
  Query insert(connection_);
  insert.SetSQL("INSERT INTO items (id, name) VALUES (:P0, :P1)");
  insert.SetArraySize(5);
  for (size_t i = 0; i < 5; ++i) {
    // The ids are 1, 2, 3, 100 and 5, and 100 is already in the table. Three valid elements come
    // before the clash and one after it, so a partial commit would change the count.
    insert.SetParam("P0", i == 3 ? 100 : static_cast<int32_t>(i + 1), i);  // element 3 repeats a key
    insert.SetParam("P1", "new", i);
  }
  try {
    insert.Execute();
    FAIL() << "no DatabaseError";
  } catch (const DatabaseError& error) {
    // 23505 is PostgreSQL's state for a unique violation. It is expected from SQLite too, so
    // callers can test for one code in both dialects.
    EXPECT_EQ(error.SqlState(), "23505") << error.what();
  }
  EXPECT_FALSE(connection_->InTransaction());
  EXPECT_EQ(CountItems(), 1);

  // Inside the caller's transaction the failure is thrown and the caller rolls back.
  connection_->StartTransaction();
  InsertItems(connection_, 200, 1);
  // The query still holds its text and its five elements, so executing it again meets the same
  // duplicate key.
  EXPECT_THROW(insert.Execute(), DatabaseError);
  connection_->Rollback();
  // The rollback also removes row 200, which had been inserted successfully; only row 100 from the
  // start remains.
  EXPECT_EQ(CountItems(), 1);

  // The session goes on working.
  InsertItems(connection_, 1, 2);
  // Ids 1 and 2 could be inserted only because nothing of the failed arrays was kept; otherwise
  // they would have been duplicates.
  EXPECT_EQ(CountItems(), 3);
}

TEST_P(ConnectionTest, CloneRunsItsOwnTransaction) {
  std::atomic<int> hookRuns{0};
  // Set after connection_ was opened, so the count starts at zero and the one run comes from
  // opening the clone.
  connection_->SetOnRestored([&](Connection&) { ++hookRuns; });
  const auto clone = connection_->Clone();
  ASSERT_TRUE(clone->IsOpen());
  EXPECT_EQ(hookRuns.load(), 1);  // the clone's session gets the same session settings

  clone->StartTransaction();
  InsertItems(clone, 1, 2);
  EXPECT_FALSE(connection_->InTransaction());
  // The clone's rows are invisible here until it commits, and in SQLite this read must succeed
  // while the clone has a write transaction open.
  EXPECT_EQ(CountItems(), 0);
  clone->Commit();
  EXPECT_EQ(CountItems(), 2);

  connection_->Close();
  EXPECT_TRUE(clone->Ping());
  // Closing the original leaves the existing clone alive, but a new clone copies the closed state
  // and does not open a session by itself.
  EXPECT_FALSE(connection_->Clone()->IsOpen());  // a closed connection clones closed
}

TEST_P(ConnectionTest, ScriptOfSeveralStatementsRunsInOneCall) {
  connection_->ExecuteScript(
      "INSERT INTO items (id, name) VALUES (1, 'a');\n"
      "INSERT INTO items (id, name) VALUES (2, 'b; not a separator');\n"
      "UPDATE items SET amount = 2.5 WHERE id = 2;");
  // Two rows, not an error: the semicolon within the quoted text must not end the second
  // statement.
  EXPECT_EQ(CountItems(), 2);
  EXPECT_EQ(Scalar(connection_, "SELECT count(*) FROM items WHERE amount = 2.5"), 1);
  try {
    connection_->ExecuteScript("INSERT INTO items (id) VALUES (3); INSERT INTO nowhere (id) VALUES (4);");
    FAIL() << "no DatabaseError";
  } catch (const DatabaseError& error) {
    // Only the error text is checked here, not whether the row with id 3 was kept.
    EXPECT_NE(std::string(error.what()).find("nowhere"), std::string::npos) << error.what();
  }
}

TEST_P(ConnectionTest, DateTimesRoundTripToTheMillisecond) {
  const std::vector<TDateTime> dates = {
      0,                                               // "no date"
      EncodeDateTime({2024, 2, 29, 13, 45, 30, 123}),  // time of day with milliseconds
      EncodeDate(1999, 12, 31),
      EncodeDateTime({2099, 12, 31, 23, 59, 59, 999}),
      EncodeDateTime({1899, 12, 29, 6, 0, 0, 0}),  // before the epoch
  };
  Query insert(connection_);
  insert.SetSQL("INSERT INTO items (id, at) VALUES (:P0, :P1)");
  insert.SetArraySize(dates.size());
  for (size_t i = 0; i < dates.size(); ++i) {
    insert.SetParam("P0", static_cast<int32_t>(i), i);
    insert.SetParam("P1", Value::FromDateTime(dates[i]), i);
  }
  insert.Execute();

  Query select(connection_);
  select.OpenSQL("SELECT at FROM items ORDER BY id");
  ASSERT_EQ(select.RecordCount(), dates.size());
  for (const TDateTime expected : dates) {
    const TDateTime actual = select.Fields(0).AsDateTime();
    EXPECT_EQ(FormatIsoDateTime(actual), FormatIsoDateTime(expected));
    // The unit is a day, so 1e-9 is about 0.09 ms. That allows for rounding in the fraction but
    // not for a lost millisecond, which is about 1.2e-8.
    EXPECT_NEAR(actual, expected, 1e-9);
    select.Next();
  }
  EXPECT_TRUE(select.Eof());

  // A date-time parameter compares with the stored value.
  Query find(connection_);
  find.SetSQL("SELECT id FROM items WHERE at = :P0");
  find.SetParam("P0", Value::FromDateTime(dates[1]));
  find.Open();
  ASSERT_EQ(find.RecordCount(), 1u);
  // Element 1 was stored with id 1. Equality holds only if the parameter is written in the same
  // form as the stored value, including its 123 ms.
  EXPECT_EQ(find.Fields(0).AsInteger(), 1);
}

TEST_P(ConnectionTest, BadSqlRaisesTheServersMessage) {
  Query query(connection_);
  try {
    query.ExecSQL("SELEC 1");
    FAIL() << "no DatabaseError";
  } catch (const DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("syntax error"), std::string::npos) << error.what();
    if (GetParam().dialect == Dialect::PostgreSQL) {
      EXPECT_EQ(error.SqlState(), "42601");
    }
  }
  try {
    query.OpenSQL("SELECT * FROM nothere");
    FAIL() << "no DatabaseError";
  } catch (const DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("nothere"), std::string::npos) << error.what();
  }
  // A failed open leaves no result behind, so the query must not look as if it had records to
  // read.
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(CountItems(), 0);  // the session is still usable
}

TEST_P(ConnectionTest, ResultIsNavigatedByRecordAndField) {
  InsertItems(connection_, 1, 3);
  Query query(connection_);
  query.SetSQL("SELECT id, name AS \"Name\" FROM items WHERE id >= :P0 ORDER BY id");
  query.SetParam("P0", 2);
  query.Open();
  EXPECT_TRUE(query.Active());
  EXPECT_EQ(query.RecordCount(), 2u);
  EXPECT_EQ(query.FieldCount(), 2u);
  std::vector<std::string> names;
  // Field names ignore case: NAME finds the column called Name, whose own spelling is still
  // reported by Name() below.
  for (; !query.Eof(); query.Next()) names.push_back(query.FieldByName("NAME").AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"item 2", "item 3"}));
  EXPECT_THROW(query.FieldByName("id"), DatabaseError);  // past the last record
  // The result is kept past its end, so First makes the records readable again after the loop.
  query.First();
  EXPECT_EQ(query.Fields(0).AsInteger(), 2);
  EXPECT_EQ(query.Fields(1).Name(), "Name");
  // FindField answers a missing column with an empty optional, whereas FieldByName throws. The
  // column indexes here are 0 and 1, so 2 throws as well.
  EXPECT_FALSE(query.FindField("missing").has_value());
  EXPECT_THROW(query.FieldByName("missing"), DatabaseError);
  EXPECT_THROW(query.Fields(2), DatabaseError);

  query.SetSQL("UPDATE items SET amount = 1 WHERE id > 1");  // no rows returned: inactive, no error
  query.Open();
  EXPECT_FALSE(query.Active());
  // Rows 2 and 3 are changed. Open accepts a statement without a result, and the count is then
  // available as after Execute.
  EXPECT_EQ(query.RowsAffected(), 2);
}

TEST_P(ConnectionTest, ParallelWritersWaitForEachOther) {
  constexpr int kWriters = 4;
  constexpr int kTransactions = 20;
  constexpr int kRows = 10;
  std::mutex errorsMutex;
  std::vector<std::string> errors;  // guarded by errorsMutex
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // The clone is made on the main thread while the lambda is built, so each writer owns a
    // session and connection_ is not used by several threads.
    writers.emplace_back([&, w, connection = connection_->Clone()] {
      try {
        for (int t = 0; t < kTransactions; ++t) {
          connection->StartTransaction();
          // Each transaction gets its own ten ids: writer 1 starts at 200, and writer 3 ends at
          // 799. No two can clash on the key, so an error would come from the locking.
          InsertItems(connection, (w * kTransactions + t) * kRows, kRows);
          connection->Commit();
        }
      } catch (const std::exception& error) {
        // The text is collected instead of letting the exception leave the thread, which would end
        // the whole test program.
        std::lock_guard lock(errorsMutex);
        errors.emplace_back(error.what());
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // 4 * 20 * 10 = 800 rows: a transaction lost without an error would show here.
  EXPECT_EQ(CountItems(), kWriters * kTransactions * kRows);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ConnectionTest,
                         ::testing::Values(Backend{Dialect::PostgreSQL, "PostgreSQL"},
                                           Backend{Dialect::SQLite, "SQLite"}),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon::db

namespace quillon::db {
namespace {

// Statements shared by both editions ask the server's time with NOW(); in the demo edition the
// program's clock answers it, so a fixed clock fixes the stored stamps too.
TEST(SqliteNowTest, NowAnswersWithTheProgramClock) {
  // The 250 ms are there to show that the fraction survives, in the text as well as in the date
  // value.
  const TDateTime fixed = EncodeDateTime({2026, 12, 16, 9, 30, 15, 250});
  SetClock(std::make_shared<FixedClock>(fixed));
  test::TempSqliteFile file;
  Query query(file.Connect());
  query.OpenSQL("SELECT NOW() AS LastRead;");
  // Reset before the first ASSERT, which could leave the test early and let the fixed clock reach
  // later tests. The result has already been read by then.
  SetClock(nullptr);
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.FieldByName("LastRead").AsString(), "2026-12-16 09:30:15.250");
  EXPECT_DOUBLE_EQ(query.FieldByName("LastRead").AsDateTime(), fixed);
}

}  // namespace
}  // namespace quillon::db

namespace quillon::db {
namespace {

// Pooled sessions are opened on several threads at once; the first of them turns a fresh file to WAL.
TEST(SqliteOpenTest, SessionsOpenedTogetherOnAFreshFileAllSucceed) {
  // A race shows only sometimes, so it is tried five times, each on a new file that is not yet in
  // WAL mode.
  for (int round = 0; round < 5; ++round) {
    test::TempSqliteFile file;
    constexpr int kSessions = 12;
    std::atomic<int> opened{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kSessions; ++i) {
      threads.emplace_back([&] {
        try {
          // The session is dropped at once; only whether it could be opened matters.
          file.Connect();
          ++opened;
        } catch (const DatabaseError&) {
        }
      });
    }
    // Joining comes first so that the counter is final and no thread still uses the file when it
    // goes out of scope. A refused session is missing from the 12.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(opened.load(), kSessions) << "round " << round;
  }
}

}  // namespace
}  // namespace quillon::db
