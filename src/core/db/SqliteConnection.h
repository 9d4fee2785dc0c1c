#pragma once

// A SQLite session on one database file (demo edition).
//
// The file is created when absent and opened in WAL mode with foreign keys on. Writers on other
// connections to the same file wait up to the busy time-out of the parameters instead of failing.
// Our transactions start with BEGIN IMMEDIATE: the write lock is taken at the start, so two
// transactions never deadlock upgrading a read lock.
//
// Date-times are stored as ISO text ("YYYY-MM-DD HH:MM:SS[.mmm]") and booleans as 0/1; result
// values carry SQLite's storage class (INTEGER as Int64, REAL as Double, TEXT as Text), and the
// typed getters of Value convert.

#include <string>
#include <string_view>

#include "core/db/Connection.h"
#include "core/db/DatabaseError.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace quillon::db {

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(ConnectionParams params);
  ~SqliteConnection() override;

  void Open() override;
  void Close() override;
  bool IsOpen() const override { return db_ != nullptr; }
  std::shared_ptr<Connection> Clone() const override;
  bool Ping() override;

  void StartTransaction() override;
  void Commit() override;
  // Does nothing outside a transaction.
  void Rollback() override;
  bool InTransaction() const override;

  void ExecuteScript(const std::string& script) override;
  std::string QuoteIdentifier(std::string_view name) override;
  // The statement text must hold one statement; several throw DatabaseError (use ExecuteScript).
  ResultSet Run(const BoundStatement& statement) override;

 private:
  // SQL function NOW(): the program clock's date-time as "YYYY-MM-DD HH:MM:SS[.mmm]".
  static void NowFunction(sqlite3_context* context, int argc, sqlite3_value** argv);
  void RequireOpen() const;
  // Runs SQL without parameters or results; throws DatabaseError.
  void Exec(const char* sql);
  // The connection's last error as an exception.
  [[nodiscard]] DatabaseError LastError() const;

  sqlite3* db_ = nullptr;
};

}  // namespace quillon::db
