/*
 * Runs SQL on a SQLite database file behind the interface that the query code also uses for
 * PostgreSQL, reporting failures as DatabaseError with PostgreSQL-style SQLSTATE codes. Open
 * creates the handle and sets up the session on it, and the other methods work on that one shared
 * handle, which is null while the connection is closed. A bound statement goes through Run: it is
 * compiled, its parameter count is checked, it is executed once per row of values, and its last
 * rows are turned into a ResultSet. Transaction state is asked from SQLite each time instead of
 * being kept in a flag.
 */
#include "core/db/SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "core/Clock.h"

namespace quillon::db {

namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The SQLSTATE class PostgreSQL gives the same failure, so callers can test one code for both.
std::string SqlStateOf(int extendedCode) {
  // Expects an extended code, whose low byte is the primary code: SQLITE_CONSTRAINT_TRIGGER is
  // 1811, and 1811 & 0xff gives 19, SQLITE_CONSTRAINT, so it falls to "23000". Failures that are
  // not constraints get an empty text.
  switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return "23505";
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return "23503";
    case SQLITE_CONSTRAINT_NOTNULL:
      return "23502";
    case SQLITE_CONSTRAINT_CHECK:
      return "23514";
    default:
      return (extendedCode & 0xff) == SQLITE_CONSTRAINT ? "23000" : "";
  }
}

// Binds one value at a 1-based index. The declared type wins over the value's own type, which
// decides only when the declared one is Unknown; NULL is bound without looking at either.
void BindValue(sqlite3* db, sqlite3_stmt* statement, int index, const Value& value, FieldType type) {
  int rc = SQLITE_OK;
  if (value.IsNull()) {
    rc = sqlite3_bind_null(statement, index);
  } else {
    switch (type == FieldType::Unknown ? value.Type() : type) {
      case FieldType::Int32:
      case FieldType::Int64:
        rc = sqlite3_bind_int64(statement, index, value.AsInt64());
        break;
      case FieldType::Double:
        rc = sqlite3_bind_double(statement, index, value.AsDouble());
        break;
      case FieldType::Bool:
        rc = sqlite3_bind_int(statement, index, value.AsBool() ? 1 : 0);
        break;
      case FieldType::DateTime: {
        const std::string text = FormatIsoDateTime(value.AsDateTime());
        // SQLITE_TRANSIENT makes SQLite copy the bytes now, because the local text is gone before
        // the statement is stepped.
        rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const std::string text = value.AsText();
        rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
    }
  }
  if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(db), SqlStateOf(sqlite3_extended_errcode(db)));
}

Value ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return Value(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // The byte count is asked after the text pointer, so it measures the text form; building
      // from pointer and length also keeps embedded NUL characters.
      return Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
      // SQLite returns a null pointer for a zero-length blob, which becomes an empty string here
      // and so stays distinct from SQL NULL.
      return Value(bytes != nullptr ? std::string(bytes, size) : std::string());
    }
    default:
      return Value();
  }
}

}  // namespace

SqliteConnection::SqliteConnection(ConnectionParams params) : Connection(std::move(params)) {}

SqliteConnection::~SqliteConnection() { Close(); }

// Reads the handle's most recent error, so it must be called before another SQLite call on the
// same handle replaces it.
DatabaseError SqliteConnection::LastError() const {
  return DatabaseError(sqlite3_errmsg(db_), SqlStateOf(sqlite3_extended_errcode(db_)));
}

void SqliteConnection::RequireOpen() const {
  if (db_ == nullptr) throw DatabaseError("The connection is not open", "08003");
}

void SqliteConnection::Exec(const char* sql) {
  RequireOpen();
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is copied before sqlite3_free releases SQLite's buffer; freeing a null pointer
    // does nothing.
    const std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw DatabaseError(text, SqlStateOf(sqlite3_extended_errcode(db_)));
  }
}

void SqliteConnection::NowFunction(sqlite3_context* context, int, sqlite3_value**) {
  const std::string now = FormatIsoDateTime(quillon::Now());
  sqlite3_result_text(context, now.c_str(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
}

void SqliteConnection::Open() {
  // Opening an open connection does nothing, so the session settings below are made once per
  // handle.
  if (db_ != nullptr) return;
  const std::string& file = Params().file;
  if (file.empty()) throw DatabaseError("No database file given", "08001");
  sqlite3* db = nullptr;
  // One thread uses a connection at a time: SQLite's own connection mutex is not needed.
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite usually hands back a handle even when opening fails, and it must still be closed. The
    // message is copied first because it belongs to that handle.
    sqlite3_close(db);
    throw DatabaseError(message + ": " + file, "08001");
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, std::max(0, Params().busyTimeoutMs));
  // Statements shared with PostgreSQL ask the server's time with NOW(): here the program's own
  // clock answers, as wall-clock text like every other stored date-time.
  sqlite3_create_function_v2(db_, "NOW", 0, SQLITE_UTF8, nullptr, &NowFunction, nullptr, nullptr, nullptr);
  try {
    // Switching a fresh file to WAL takes an exclusive lock that the busy handler does not wait
    // for: sessions opened at the same moment retry for up to the busy time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Params().busyTimeoutMs);
    for (;;) {
      try {
        Exec("PRAGMA journal_mode=WAL");
        break;
      } catch (const DatabaseError&) {
        // Extended result codes are on, so the low byte is compared: SQLITE_BUSY_RECOVERY, 261,
        // gives 5, which is SQLITE_BUSY. Other errors are thrown at once. With a time-out of 0 the
        // first busy answer is already past the deadline, so there is a single attempt.
        if ((sqlite3_errcode(db_) & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    // SQLite keeps this setting per connection, not in the file, so each new session has to turn
    // it on.
    Exec("PRAGMA foreign_keys=ON");
  } catch (const DatabaseError&) {
    // Drops the half-prepared handle, so that a later Open starts afresh instead of returning
    // early.
    Close();
    throw;
  }
}

void SqliteConnection::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// The copy gets its own handle, so it does not share a transaction with this connection. It is
// opened only when this one is open.
std::shared_ptr<Connection> SqliteConnection::Clone() const {
  auto clone = std::make_shared<SqliteConnection>(Params());
  clone->SetOnRestored(RestoredHook());
  if (IsOpen()) {
    clone->Open();
    clone->NotifyRestored();
  }
  return clone;
}

bool SqliteConnection::Ping() {
  return db_ != nullptr && sqlite3_exec(db_, "SELECT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteConnection::InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

void SqliteConnection::StartTransaction() {
  RequireOpen();
  if (InTransaction()) throw DatabaseError("A transaction is already active", "25001");
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not at the first write in the middle of the transaction.
  Exec("BEGIN IMMEDIATE");
}

void SqliteConnection::Commit() {
  RequireOpen();
  if (!InTransaction()) throw DatabaseError("No transaction is active", "25P01");
  Exec("COMMIT");
}

void SqliteConnection::Rollback() {
  // Unlike Commit, this is a no-op without a transaction, so error paths can call it even after
  // SQLite has rolled back by itself.
  if (!InTransaction()) return;
  Exec("ROLLBACK");
}

// sqlite3_exec runs the statements in turn and stops at the first failure. No transaction is
// added, so earlier statements stay done unless the script or the caller opened one.
void SqliteConnection::ExecuteScript(const std::string& script) { Exec(script.c_str()); }

std::string SqliteConnection::QuoteIdentifier(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted += '"';
  for (const char c : name) {
    // An embedded quote is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

ResultSet SqliteConnection::Run(const BoundStatement& statement) {
  RequireOpen();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_, statement.sql.c_str(), static_cast<int>(statement.sql.size() + 1), &raw, &tail) !=
      SQLITE_OK) {
    throw LastError();
  }
  StatementPtr prepared(raw);
  if (tail != nullptr && *tail != '\0') {
    sqlite3_stmt* next = nullptr;
    // Compiling the remaining text tells a harmless tail from a second statement: after "SELECT 1;
    // -- done" it yields no statement and is accepted, while "SELECT 1; SELECT 2" is refused
    // before anything has run.
    const int rc = sqlite3_prepare_v2(db_, tail, -1, &next, nullptr);
    StatementPtr following(next);
    if (rc != SQLITE_OK) throw LastError();
    if (following) throw DatabaseError("The statement text holds more than one statement");
  }
  ResultSet set;
  if (!prepared) return set;  // only blanks or comments
  // A parameter SQLite sees that ours did not (or the reverse) would bind values to the wrong places.
  const int sqliteParams = sqlite3_bind_parameter_count(prepared.get());
  if (static_cast<size_t>(sqliteParams) != statement.paramTypes.size()) {
    throw DatabaseError("The statement has " + std::to_string(statement.paramTypes.size()) +
                        " parameters but SQLite counts " + std::to_string(sqliteParams));
  }

  // Query::Bind leaves the rows empty for a single run without parameters, which still means one
  // execution.
  const size_t executions = std::max<size_t>(statement.rows.size(), 1);
  // Several rows outside a transaction get one of their own, so they are stored all or none.
  // Inside the caller's transaction, rows done before a failure stay pending for the caller to
  // decide.
  const bool ownTransaction = executions > 1 && !InTransaction();
  if (ownTransaction) Exec("BEGIN IMMEDIATE");
  try {
    sqlite3_stmt* stmt = prepared.get();
    const int columns = sqlite3_column_count(stmt);
    // A statement that returns no columns leaves the names empty, which is how Query::Run knows
    // there is no result to activate.
    for (int c = 0; c < columns; ++c) set.columnNames.emplace_back(sqlite3_column_name(stmt, c));
    for (size_t e = 0; e < executions; ++e) {
      // SQLite refuses new bindings on a statement that has been stepped and not reset.
      sqlite3_reset(stmt);
      if (!statement.rows.empty()) {
        const std::vector<Value>& row = statement.rows[e];
        if (row.size() != statement.paramTypes.size()) {
          throw DatabaseError("The statement has " + std::to_string(statement.paramTypes.size()) +
                              " parameters but a row holds " + std::to_string(row.size()) + " values");
        }
        for (size_t p = 0; p < row.size(); ++p) {
          BindValue(db_, stmt, static_cast<int>(p + 1), row[p], statement.paramTypes[p]);
        }
      }
      // Only the last execution's rows are kept.
      const bool keepRows = e + 1 == executions;
      // sqlite3_changes64 keeps the count of the last write, so after an INSERT of 5 rows a SELECT
      // would still report 5. Comparing the running total shows whether this execution wrote: a
      // SELECT returning 3 rows adds 3, and three single-row inserts add up to 3.
      const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
      size_t rowsStepped = 0;
      int rc = SQLITE_OK;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rowsStepped;
        // Earlier executions are still stepped to the end, so their work is completed and their
        // rows counted.
        if (!keepRows) continue;
        for (int c = 0; c < columns; ++c) set.cells.push_back(ColumnValue(stmt, c));
      }
      if (rc != SQLITE_DONE) throw LastError();
      // Rows written count when the statement wrote; otherwise the rows it returned, as PostgreSQL counts them.
      set.rowsAffected += sqlite3_total_changes64(db_) != changesBefore ? sqlite3_changes64(db_)
                                                                       : static_cast<int64_t>(rowsStepped);
      if (keepRows) set.rowCount = rowsStepped;
    }
    sqlite3_reset(stmt);
    if (ownTransaction) Exec("COMMIT");
  } catch (...) {
    // SQLite may already have ended the transaction on a severe error, hence the check.
    // sqlite3_exec is called directly because Exec could throw and replace the original error.
    if (ownTransaction && InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return set;
}

}  // namespace quillon::db
