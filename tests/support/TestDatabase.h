#pragma once

// Real databases for tests: a fresh PostgreSQL database on the throw-away cluster that scripts/test
// starts (reached through the standard PG* variables), or a SQLite file in a private temporary folder.

#include <filesystem>
#include <memory>
#include <string>

#include "core/db/Connection.h"

namespace quillon::test {

// True when the test cluster answers. When QUILLON_REQUIRE_POSTGRES is set (scripts/test sets it)
// an unreachable server is a failure rather than a reason to skip.
bool PostgresAvailable();

// Skips the current test when no PostgreSQL server is reachable and none is required.
#define QUILLON_SKIP_WITHOUT_POSTGRES()                                        \
  do {                                                                         \
    if (!::quillon::test::PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL"; \
  } while (false)

// A database of its own for one test, created on construction and dropped (with force) on destruction.
class TempPgDatabase {
 public:
  TempPgDatabase();
  ~TempPgDatabase();
  TempPgDatabase(const TempPgDatabase&) = delete;
  TempPgDatabase& operator=(const TempPgDatabase&) = delete;

  const db::ConnectionParams& Params() const { return params_; }
  const std::string& Name() const { return params_.database; }
  // A new open connection to the database.
  std::shared_ptr<db::Connection> Connect() const;

 private:
  db::ConnectionParams params_;
};

// A SQLite database file in a temporary folder of its own, removed with the folder on destruction.
class TempSqliteFile {
 public:
  TempSqliteFile();
  ~TempSqliteFile();
  TempSqliteFile(const TempSqliteFile&) = delete;
  TempSqliteFile& operator=(const TempSqliteFile&) = delete;

  const db::ConnectionParams& Params() const { return params_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::shared_ptr<db::Connection> Connect() const;

 private:
  std::filesystem::path folder_;
  db::ConnectionParams params_;
};

// Parameters of the maintenance database of the test cluster.
db::ConnectionParams PostgresServerParams();

}  // namespace quillon::test
