/*
 * Gives each test a database that disappears with the object holding it. The PostgreSQL kind is
 * created and dropped over a separate connection to the maintenance database, and the SQLite kind
 * lives in its own folder. Both fix their parameters in the constructor, and every Connect call
 * opens a new connection from them.
 */
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

#include "core/db/DatabaseError.h"
#include "core/db/Query.h"

namespace quillon::test {

namespace {

// The process id separates programs running side by side, the counter separates names within one
// program, and the salt covers a reused process id. Process 4321 with salt 1234567 first gets
// "4321_34567_0".
std::string UniqueSuffix() {
  static std::atomic<int> counter{0};
  static const unsigned salt = std::random_device{}();
  return std::to_string(::getpid()) + "_" + std::to_string(salt % 100000) + "_" + std::to_string(counter++);
}

}  // namespace

db::ConnectionParams PostgresServerParams() {
  db::ConnectionParams params;
  params.dialect = db::Dialect::PostgreSQL;
  params.database = "postgres";
  params.applicationName = "quillon-tests";
  params.connectTimeoutSeconds = 5;
  return params;
}

bool PostgresAvailable() {
  // The server is tried once per program and the answer kept, so later tests do not wait for the
  // timeout again.
  static const bool available = [] {
    try {
      auto connection = db::Connection::Create(PostgresServerParams());
      connection->Open();
      return true;
    } catch (const db::DatabaseError& error) {
      if (std::getenv("QUILLON_REQUIRE_POSTGRES") != nullptr) {
        ADD_FAILURE() << "PostgreSQL is required but not reachable: " << error.what();
      }
      return false;
    }
  }();
  // The failure above is recorded only in the test that made the attempt; this one reaches every
  // later caller as well.
  if (!available && std::getenv("QUILLON_REQUIRE_POSTGRES") != nullptr) {
    ADD_FAILURE() << "PostgreSQL is required but not reachable";
  }
  return available;
}

TempPgDatabase::TempPgDatabase() {
  params_ = PostgresServerParams();
  params_.database = "quillon_t_" + UniqueSuffix();
  auto server = db::Connection::Create(PostgresServerParams());
  server->Open();
  server->ExecuteScript("CREATE DATABASE " + server->QuoteIdentifier(params_.database) + ";");
}

TempPgDatabase::~TempPgDatabase() {
  // An exception leaving a destructor would end the whole test program.
  try {
    auto server = db::Connection::Create(PostgresServerParams());
    server->Open();
    // FORCE ends connections still open to the database, which would otherwise make the drop fail.
    server->ExecuteScript("DROP DATABASE IF EXISTS " + server->QuoteIdentifier(params_.database) + " WITH (FORCE);");
  } catch (const std::exception&) {
    // The cluster is thrown away after the run; a database left behind harms nothing.
  }
}

std::shared_ptr<db::Connection> TempPgDatabase::Connect() const {
  auto connection = db::Connection::Create(params_);
  connection->Open();
  return connection;
}

TempSqliteFile::TempSqliteFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillon_t_XXXXXX").string();
  // mkdtemp writes the real name over the X's, so the pattern must be a writable string and holds
  // the folder's path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  folder_ = pattern;
  params_.dialect = db::Dialect::SQLite;
  params_.file = (folder_ / "quillon.db").string();
}

TempSqliteFile::~TempSqliteFile() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::shared_ptr<db::Connection> TempSqliteFile::Connect() const {
  auto connection = db::Connection::Create(params_);
  connection->Open();
  return connection;
}

}  // namespace quillon::test
