#pragma once

// A database of either dialect for the table-object tests: a fresh PostgreSQL database with the
// schema "quillon" on the search path (full edition), or a fresh SQLite file (demo edition).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "support/TestDatabase.h"

namespace quillon::test {

class DataTestDatabase {
 public:
  explicit DataTestDatabase(db::Dialect dialect) : dialect_(dialect) {
    if (dialect == db::Dialect::PostgreSQL) {
      pg_ = std::make_unique<TempPgDatabase>();
    } else {
      sqlite_ = std::make_unique<TempSqliteFile>();
    }
    connection_ = Connect();
    if (dialect == db::Dialect::PostgreSQL) connection_->ExecuteScript("CREATE SCHEMA IF NOT EXISTS quillon;");
    mainQuery_ = std::make_unique<db::Query>(connection_);
  }

  db::Dialect Dialect() const { return dialect_; }
  // The data module's own query (the one table objects are constructed with).
  db::Query& MainQuery() { return *mainQuery_; }
  db::Connection& Connection() { return *connection_; }

  // Another open session, as a pooled query or another workstation has, with the search path set.
  std::shared_ptr<db::Connection> Connect() const {
    std::shared_ptr<db::Connection> connection = pg_ ? pg_->Connect() : sqlite_->Connect();
    if (pg_) connection->ExecuteScript("SET search_path TO quillon,public;");
    return connection;
  }

  // Runs the table's schema steps from version 0 up to its current version, as the table-version
  // runner does: one step at a time, the appended lines executed as one script.
  void CreateTable(INorvaneDataInterface& table) {
    int32_t version = 0;
    while (version < table.GetVersion()) {
      std::vector<std::string> script;
      const int32_t next = table.GetCreateSQL(version, script);
      ASSERT_EQ(next, version + 1) << table.GetTableName();
      std::string text;
      for (const std::string& line : script) text += line + "\n";
      if (!text.empty()) connection_->ExecuteScript(text);
      version = next;
    }
  }

  // A one-off statement on the main connection.
  void Exec(const std::string& sql) { connection_->ExecuteScript(sql); }
  // The first field of the first row of a query on the main connection.
  db::Value Scalar(const std::string& sql) {
    db::Query q(connection_);
    q.OpenSQL(sql);
    if (q.Eof()) return db::Value();
    return q.Fields(0).AsValue();
  }

  // "quillon." in the full edition, nothing in the demo edition.
  std::string Prefix() const { return dialect_ == db::Dialect::PostgreSQL ? "quillon." : ""; }

 private:
  db::Dialect dialect_;
  std::unique_ptr<TempPgDatabase> pg_;
  std::unique_ptr<TempSqliteFile> sqlite_;
  std::shared_ptr<db::Connection> connection_;
  std::unique_ptr<db::Query> mainQuery_;
};

// Test-name suffix of a dialect parameter.
inline std::string DialectName(const ::testing::TestParamInfo<db::Dialect>& info) {
  return info.param == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// Skips the test when the dialect is PostgreSQL and no server is reachable. Use in SetUp or a body.
#define QUILLON_SKIP_DIALECT_WITHOUT_SERVER(dialect)                     \
  do {                                                                   \
    if ((dialect) == ::quillon::db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES(); \
  } while (false)

}  // namespace quillon::test
