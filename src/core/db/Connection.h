#pragma once

// One database session. PostgreSQL (full edition) over libpq and SQLite (demo edition) over sqlite3
// stand behind the same interface; queries (Query.h) run on a connection.
//
// A connection is used by one thread at a time: the query pool hands each pooled query, with its
// own connection, to one worker. Nothing here locks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/Value.h"

namespace quillon::db {

enum class Dialect : uint8_t { PostgreSQL, SQLite };

// The dialect's placeholder of the parameter at the position, counting from 0: "$1" or "?1".
std::string Placeholder(Dialect dialect, size_t position);

struct ConnectionParams {
  Dialect dialect = Dialect::PostgreSQL;
  // PostgreSQL. Empty fields fall back to libpq's defaults and the standard PG* environment variables.
  std::string host;
  std::string port;
  std::string database;
  std::string user;
  std::string password;
  std::string applicationName = "TheQuillon";
  int connectTimeoutSeconds = 10;
  // SQLite: the database file.
  std::string file;
  // SQLite: how long a statement waits for another connection's write lock, in milliseconds.
  int busyTimeoutMs = 30'000;
};

// What a statement returned: the rows of its last execution (row-major cells) and the rows it
// affected over all its executions (rows written; for a statement that only reads, rows returned).
struct ResultSet {
  std::vector<std::string> columnNames;
  std::vector<Value> cells;
  size_t rowCount = 0;
  int64_t rowsAffected = 0;

  size_t ColumnCount() const { return columnNames.size(); }
  const Value& Cell(size_t row, size_t column) const { return cells[row * columnNames.size() + column]; }
};

// A statement ready for the connection: the SQL with the dialect's own positional placeholders, the
// type of each parameter (Unknown lets the server infer it), and one vector of values per execution.
struct BoundStatement {
  std::string sql;
  std::vector<FieldType> paramTypes;
  std::vector<std::vector<Value>> rows;
};

class Connection {
 public:
  // A closed connection of the dialect the parameters name.
  static std::shared_ptr<Connection> Create(const ConnectionParams& params);

  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Dialect GetDialect() const { return params_.dialect; }
  const ConnectionParams& Params() const { return params_; }

  // Blocking. Throws DatabaseError with the server's message when the session cannot be opened.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // A new, independent session with the same parameters and the same restored hook. When this one
  // is open the clone is opened too and the hook runs on it once, so it gets the same session
  // settings (search path). Blocking. Throws DatabaseError when the new session cannot be opened.
  virtual std::shared_ptr<Connection> Clone() const = 0;

  // Asks the server whether the session is alive; a lost session is reconnected (the restored hook
  // runs). Returns false when the server cannot be reached. Never throws.
  virtual bool Ping() = 0;

  // Runs after every automatic reconnection, on the thread that reconnected, before the statement
  // that found the session lost is run again, and once on a clone's new session. Used to set the
  // search path again. It may run statements on the connection; what it throws reaches the caller
  // of the statement that reconnected.
  void SetOnRestored(std::function<void(Connection&)> hook) { onRestored_ = std::move(hook); }

  // Explicit transactions. Outside one, every statement commits on its own. StartTransaction inside
  // a transaction and Commit outside one throw DatabaseError; Rollback outside one does nothing.
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

  // Runs a text of several statements separated by ";", without parameters, in one call.
  virtual void ExecuteScript(const std::string& script) = 0;

  // The name quoted as an identifier by the driver's own rules, safe to write into SQL text.
  virtual std::string QuoteIdentifier(std::string_view name) = 0;

  // Runs a statement once per row of values (once without parameters when there are no rows). More
  // than one row runs in one round trip inside a transaction (the caller's, or one of its own that
  // is rolled back on failure). Returns the rows of the last execution and the total affected rows.
  virtual ResultSet Run(const BoundStatement& statement) = 0;

 protected:
  explicit Connection(ConnectionParams params) : params_(std::move(params)) {}
  void NotifyRestored() {
    if (onRestored_) onRestored_(*this);
  }
  const std::function<void(Connection&)>& RestoredHook() const { return onRestored_; }

 private:
  ConnectionParams params_;
  std::function<void(Connection&)> onRestored_;
};

}  // namespace quillon::db
