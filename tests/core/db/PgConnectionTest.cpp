// PostgreSQL-only behaviour of the connection: lost sessions, password encryption, connect errors.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/db/DatabaseError.h"
#include "core/db/PgConnection.h"
#include "core/db/Query.h"
#include "support/TestDatabase.h"

namespace quillon::db {
namespace {

class PgConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::TempPgDatabase>();
    connection_ = database_->Connect();
  }

  // Reads the first column of the first row. The check for an empty result is an EXPECT because
  // ASSERT macros cannot be used in a function that returns a value; it records a failure and
  // carries on.
  static int64_t Scalar(const std::shared_ptr<Connection>& connection, const std::string& sql) {
    Query query(connection);
    query.OpenSQL(sql);
    EXPECT_FALSE(query.Eof()) << sql;
    return query.Fields(0).AsLargeInt();
  }

  // The process id identifies the server session, so a changed value proves that the connection
  // was replaced.
  static int32_t BackendPid(const std::shared_ptr<Connection>& connection) {
    return static_cast<int32_t>(Scalar(connection, "SELECT pg_backend_pid()"));
  }

  // Ends the session of the process from another session and waits until it is gone.
  void TerminateBackend(int32_t pid) const {
    // The ASSERT below leaves only this helper when it fails; the calling test goes on. The server
    // waits up to 30000 ms for the process to end.
    Query terminate(database_->Connect());
    terminate.SetSQL("SELECT pg_terminate_backend(:P0, 30000)");
    terminate.SetParam("P0", pid);
    terminate.Open();
    ASSERT_TRUE(terminate.Fields(0).AsBoolean());
  }

  // Declared before connection_, so it is destroyed after it: the fixture lets go of its session
  // before the temporary database goes.
  std::unique_ptr<test::TempPgDatabase> database_;
  std::shared_ptr<Connection> connection_;
};

TEST_F(PgConnectionTest, ReconnectsAfterTheServerEndsTheSessionAndRunsTheRestoredHook) {
  connection_->ExecuteScript("CREATE SCHEMA quillon; CREATE TABLE quillon.items (id integer);");
  std::atomic<int> hookRuns{0};
  const auto setSearchPath = [&](Connection& connection) {
    connection.ExecuteScript("SET search_path TO quillon, public;");
    ++hookRuns;
  };
  // Called by hand because registering the hook covers later sessions only. This is run 1; the
  // reconnect below makes it 2 and the one in Ping 3.
  setSearchPath(*connection_);
  connection_->SetOnRestored(setSearchPath);

  const int32_t firstPid = BackendPid(connection_);
  TerminateBackend(firstPid);
  // The statement finds the session gone, reconnects, restores the search path and runs.
  EXPECT_EQ(Scalar(connection_, "SELECT count(*) FROM items"), 0);
  EXPECT_EQ(hookRuns.load(), 2);
  const int32_t secondPid = BackendPid(connection_);
  EXPECT_NE(secondPid, firstPid);

  // Ping notices a lost session too.
  TerminateBackend(secondPid);
  // True here means that a working session exists again, not that the old one survived.
  EXPECT_TRUE(connection_->Ping());
  EXPECT_EQ(hookRuns.load(), 3);
  EXPECT_NE(BackendPid(connection_), secondPid);
}

// The primary key makes a partly repeated batch visible: if rows of 0 to 49 were inserted twice,
// the statement would fail instead of reporting 50.
TEST_F(PgConnectionTest, ArrayExecutionRunsAgainOnANewSession) {
  connection_->ExecuteScript("CREATE TABLE items (id integer PRIMARY KEY);");
  TerminateBackend(BackendPid(connection_));
  Query insert(connection_);
  insert.SetSQL("INSERT INTO items (id) VALUES (:P0)");
  insert.SetArraySize(50);
  for (size_t i = 0; i < 50; ++i) insert.SetParam("P0", static_cast<int32_t>(i), i);
  insert.Execute();
  EXPECT_EQ(insert.RowsAffected(), 50);
  EXPECT_EQ(Scalar(connection_, "SELECT count(*) FROM items"), 50);
}

// A retry would be wrong here: row 1 vanished with the old session, so running the second insert
// on a new one would keep half of the transaction. The caller must see the loss and roll back
// before the connection is usable again.
TEST_F(PgConnectionTest, LostSessionInsideATransactionIsThrownNotRetried) {
  connection_->ExecuteScript("CREATE TABLE items (id integer);");
  int hookRuns = 0;
  connection_->SetOnRestored([&](Connection&) { ++hookRuns; });
  connection_->StartTransaction();
  Query insert(connection_);
  insert.ExecSQL("INSERT INTO items VALUES (1)");
  TerminateBackend(BackendPid(connection_));

  try {
    insert.ExecSQL("INSERT INTO items VALUES (2)");
    FAIL() << "no DatabaseError";
  } catch (const DatabaseError& error) {
    EXPECT_TRUE(error.IsConnectionLost()) << error.what() << " " << error.SqlState();
  }
  EXPECT_EQ(hookRuns, 0);
  // The transaction stays open on the client side although its session is gone, which is what
  // makes the next statement and Commit throw until Rollback.
  EXPECT_TRUE(connection_->InTransaction());
  EXPECT_THROW(insert.ExecSQL("INSERT INTO items VALUES (3)"), DatabaseError);  // until rolled back
  EXPECT_THROW(connection_->Commit(), DatabaseError);
  connection_->Rollback();
  EXPECT_FALSE(connection_->InTransaction());

  // This first statement after Rollback opens the new session, so the hook runs now. The count is
  // 0 because row 1 was never committed.
  EXPECT_EQ(Scalar(connection_, "SELECT count(*) FROM items"), 0);
  EXPECT_EQ(hookRuns, 1);
}

// PostgreSQL itself answers COMMIT in an aborted transaction with a rollback and no error, so a
// caller could believe its work was saved. Commit reports 25P02 instead. Unlike after a lost
// session, the transaction is over afterwards and no Rollback is needed.
TEST_F(PgConnectionTest, CommitOfAFailedTransactionIsAnError) {
  connection_->StartTransaction();
  Query query(connection_);
  EXPECT_THROW(query.ExecSQL("SELECT * FROM nothere"), DatabaseError);
  try {
    connection_->Commit();
    FAIL() << "no DatabaseError";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.SqlState(), "25P02");
  }
  EXPECT_FALSE(connection_->InTransaction());
}

TEST_F(PgConnectionTest, EncryptsPasswordsWithTheServersAlgorithm) {
  auto& pg = dynamic_cast<PgConnection&>(*connection_);
  const std::string verifier = pg.EncryptPassword("s3cret pass", "some user");
  // Holds when the server's password_encryption is scram-sha-256; with md5 the prefix would
  // differ.
  EXPECT_TRUE(verifier.starts_with("SCRAM-SHA-256$")) << verifier;
  EXPECT_EQ(verifier.find("s3cret"), std::string::npos);
  EXPECT_EQ(pg.QuoteLiteral("it's"), "'it''s'");
  // The server takes it as an already encrypted password. Roles belong to the cluster: the name is
  // made unique by the test's database.
  const std::string role = "quillon \"role\" " + database_->Name();
  connection_->ExecuteScript("CREATE ROLE " + connection_->QuoteIdentifier(role) + " PASSWORD " +
                             pg.QuoteLiteral(verifier) + ";");
  Query check(connection_);
  // Equality with the verifier shows that the server stored it as given; a verifier hashed again
  // as a plain password would not match. Reading pg_authid normally takes a superuser.
  check.SetSQL("SELECT rolname FROM pg_authid WHERE rolname = :P0 AND rolpassword = :P1");
  check.SetParam("P0", role);
  check.SetParam("P1", verifier);
  check.Open();
  EXPECT_EQ(check.RecordCount(), 1u);
  // A role outlives the temporary database, so it is dropped here. The check above is an EXPECT so
  // that a mismatch does not skip this step.
  connection_->ExecuteScript("DROP ROLE " + connection_->QuoteIdentifier(role) + ";");
}

TEST_F(PgConnectionTest, OpenFailureCarriesLibpqsMessage) {
  ConnectionParams params = database_->Params();
  params.host = "127.0.0.1";
  params.port = "1";
  params.connectTimeoutSeconds = 2;
  const auto connection = Connection::Create(params);
  try {
    connection->Open();
    FAIL() << "no DatabaseError";
  } catch (const DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("127.0.0.1"), std::string::npos) << error.what();
    EXPECT_TRUE(error.IsConnectionLost());
  }
  EXPECT_FALSE(connection->IsOpen());
  // Ping reports an unreachable server by returning false, whereas Open throws.
  EXPECT_FALSE(connection->Ping());
}

// A refusal by the server carries the server's SQLSTATE whatever language its message is in; the
// message reads as libpq words it by default (no code, no source position).
TEST_F(PgConnectionTest, ARefusalCarriesTheServersCode) {
  const struct {
    const char* name;
    void (*spoil)(ConnectionParams&);
    const char* sqlState;
    const char* words;
  } cases[] = {
      {"wrong password", [](ConnectionParams& p) { p.password = "not the password"; }, "28P01",
       "password authentication failed"},
      {"no such database", [](ConnectionParams& p) { p.database = "no_such_database_here"; }, "3D000",
       "does not exist"},
      {"no server", [](ConnectionParams& p) { p.port = "1"; }, "08001", "127.0.0.1"},
  };
  for (const auto& c : cases) {
    ConnectionParams params = database_->Params();
    params.host = "127.0.0.1";
    params.connectTimeoutSeconds = 5;
    if (params.user.empty()) params.user = std::getenv("PGUSER") != nullptr ? std::getenv("PGUSER") : "postgres";
    c.spoil(params);
    const auto connection = Connection::Create(params);
    try {
      connection->Open();
      // Not FAIL, which would return from the test and leave the remaining cases unchecked.
      ADD_FAILURE() << c.name << ": no DatabaseError";
    } catch (const DatabaseError& error) {
      const std::string message = error.what();
      EXPECT_EQ(error.SqlState(), c.sqlState) << c.name << ": " << message;
      EXPECT_NE(message.find(c.words), std::string::npos) << c.name << ": " << message;
      // libpq's verbose format adds a LOCATION line and puts the code before the text, as in
      // "28P01: password ...". Finding neither shows that the code did not reach SqlState at the
      // cost of a cluttered message.
      EXPECT_EQ(message.find("LOCATION"), std::string::npos) << c.name << ": " << message;
      EXPECT_EQ(message.find(std::string(c.sqlState) + ":"), std::string::npos) << c.name << ": " << message;
    }
  }
}

}  // namespace
}  // namespace quillon::db
