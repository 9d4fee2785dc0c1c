#pragma once

// Table objects with a made-up schema history, and a database of either dialect, for the tests of
// the table-version runner.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "support/TestDatabase.h"

namespace quillon::test {

// A table object whose table <Name> is created with a key, a time stamp defaulting to NOW() and a
// text column (version 1), and gains one integer column C<k+1> with every step k -> k+1. Steps
// listed in ExtraLines append those lines after the step's own; Override, when set, answers
// GetCreateSQL instead (for steps that misbehave).
class TTestTable final : public INorvaneDataInterface {
 public:
  using TOverride = std::function<int32_t(int32_t fromVersion, std::vector<std::string>& script)>;

  TTestTable(std::string name, int32_t version, db::Dialect dialect)
      : name_(std::move(name)), version_(version), dialect_(dialect) {}

  std::string Prefix() const { return dialect_ == db::Dialect::PostgreSQL ? "quillon." : ""; }

  int32_t GetVersion() const override { return version_; }
  std::string GetTableName() const override { return name_; }
  std::string GetPrivileges(TNorvaneDataRoles) const override { return ""; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    AskedFrom.push_back(fromVersion);
    if (Override) return Override(fromVersion, script);
    if (fromVersion < 0) return fromVersion;
    if (fromVersion > version_) return -1;
    if (fromVersion == version_) return version_;
    if (fromVersion == 0) {
      script.push_back("CREATE TABLE IF NOT EXISTS " + Prefix() + name_ + "(");
      script.push_back("  " + name_ + "Id INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,");
      script.push_back("  Created TIMESTAMP DEFAULT NOW(),");
      script.push_back("  Label TEXT");
      script.push_back(");");
    } else {
      script.push_back("ALTER TABLE " + Prefix() + name_ + " ADD COLUMN C" + std::to_string(fromVersion + 1) +
                       " INTEGER;");
    }
    if (fromVersion < static_cast<int32_t>(ExtraLines.size())) {
      for (const std::string& line : ExtraLines[static_cast<size_t>(fromVersion)]) script.push_back(line);
    }
    return fromVersion + 1;
  }

  // ExtraLines[k]: lines appended to the step from version k.
  std::vector<std::vector<std::string>> ExtraLines;
  TOverride Override;
  // Every fromVersion GetCreateSQL was asked for, in order.
  std::vector<int32_t> AskedFrom;

 private:
  std::string name_;
  int32_t version_;
  db::Dialect dialect_;
};

// A fresh database of the dialect: PostgreSQL with the schema "quillon" (unless told not to) and the
// search path on it, or a SQLite file. Q() is the "data module's own query".
class SchemaTestDatabase {
 public:
  SchemaTestDatabase(db::Dialect dialect, bool withSchema = true) : dialect_(dialect) {
    if (dialect == db::Dialect::PostgreSQL) {
      pg_ = std::make_unique<TempPgDatabase>();
      connection_ = pg_->Connect();
      if (withSchema) connection_->ExecuteScript("CREATE SCHEMA quillon; SET search_path TO quillon,public;");
    } else {
      sqlite_ = std::make_unique<TempSqliteFile>();
      connection_ = sqlite_->Connect();
    }
    q_ = std::make_unique<db::Query>(connection_);
  }

  db::Dialect Dialect() const { return dialect_; }
  db::Query& Q() { return *q_; }
  const std::shared_ptr<db::Connection>& Connection() const { return connection_; }
  const std::string& Name() const { return pg_->Name(); }
  // "quillon." in PostgreSQL, "" in SQLite.
  std::string Prefix() const { return dialect_ == db::Dialect::PostgreSQL ? "quillon." : ""; }

  void Exec(const std::string& sql) { connection_->ExecuteScript(sql); }
  // The first field of the first row; a NULL value when there is no row.
  db::Value Scalar(const std::string& sql) {
    db::Query q(connection_);
    q.OpenSQL(sql);
    if (q.Eof()) return db::Value();
    return q.Fields(0).AsValue();
  }
  // The first column of every row, as text.
  std::vector<std::string> Column(const std::string& sql) {
    db::Query q(connection_);
    q.OpenSQL(sql);
    std::vector<std::string> values;
    for (q.First(); !q.Eof(); q.Next()) values.push_back(q.Fields(0).AsString());
    return values;
  }
  // The version tableversions stores for the table; -1 without a row.
  int32_t StoredVersion(const std::string& table) {
    const db::Value value =
        Scalar("SELECT Version FROM " + Prefix() + "tableversions WHERE TableName = '" + table + "';");
    return value.IsNull() ? -1 : value.AsInt32();
  }

 private:
  db::Dialect dialect_;
  std::unique_ptr<TempPgDatabase> pg_;
  std::unique_ptr<TempSqliteFile> sqlite_;
  std::shared_ptr<db::Connection> connection_;
  std::unique_ptr<db::Query> q_;
};

inline std::string DialectName(const ::testing::TestParamInfo<db::Dialect>& info) {
  return info.param == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

}  // namespace quillon::test
