#pragma once

// A fresh database of either dialect for the reference-table tests, with the tables created
// through the table objects' own schema steps (NorvaneTableVersions_UpdateTable), as the program
// creates them.
//
//   ReferenceTestDatabase db(GetParam());
//   ReferenceTables tables(db.MainQuery());
//   db.CreateAll(tables);
//
// CreateAll puts a small Activities table of the tests' own (ActId, ActName) where the favourites'
// foreign key needs one; tests that need the real plan tables create the reference tables one by
// one with CreateTable, and the plan tables after them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneConfigurationSettings.h"
#include "model/reference/NorvaneFavouriteAct.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/reference/NorvaneIntegration.h"
#include "model/reference/NorvanePersons.h"
#include "model/reference/NorvaneWorkType.h"
#include "support/TestDatabase.h"

namespace quillon::test {

// One table object of each reference table, on one query.
struct ReferenceTables {
  explicit ReferenceTables(db::Query& q)
      : HourCost(q), Persons(q), Category(q), WorkType(q), Favourites(q), Settings(q), IntegrationDefs(q),
        IntegrationInstances(q) {}

  TNorvaneHourCostData HourCost;
  TNorvanePersonsData Persons;
  TNorvaneCategoryData Category;
  TNorvaneWorkTypeData WorkType;
  TNorvaneFavouriteActData Favourites;
  TNorvaneConfigurationSettingsData Settings;
  TNorvaneIntegrationDefData IntegrationDefs;
  TNorvaneIntegrationInstanceData IntegrationInstances;
};

class ReferenceTestDatabase {
 public:
  // Skip first (QUILLON_SKIP_REFERENCE_DIALECT) where PostgreSQL may be missing.
  explicit ReferenceTestDatabase(db::Dialect dialect);
  ~ReferenceTestDatabase();
  ReferenceTestDatabase(const ReferenceTestDatabase&) = delete;
  ReferenceTestDatabase& operator=(const ReferenceTestDatabase&) = delete;

  bool IsFull() const { return dialect_ == db::Dialect::PostgreSQL; }
  db::Query& MainQuery() { return *mainQuery_; }
  db::Connection& Connection() { return *connection_; }
  // Another session with the search path (full) or foreign keys (demo): a worker's pooled query.
  std::shared_ptr<db::Connection> Connect() const;

  // Runs the table's schema steps from fromVersion up to its version.
  void CreateTable(INorvaneDataInterface& table, int32_t fromVersion = 0);
  // Every reference table in registration order, with a small Activities table of the tests' own
  // (ActId, ActName) between persons and favourites.
  void CreateAll(ReferenceTables& tables);

  void Exec(const std::string& sql);
  // The first field of the first row, or NULL without a row.
  db::Value Scalar(const std::string& sql);
  int64_t Count(const std::string& table, const std::string& condition = "1 = 1");
  // The version tableversions records for the table, or -1 without a row.
  int32_t StoredVersion(const std::string& table);
  std::string Prefix() const { return IsFull() ? "quillon." : ""; }
  // Adds an activity to the tests' Activities table; returns its id.
  int32_t InsertActivity(const std::string& name);

 private:
  std::shared_ptr<db::Connection> OpenSession() const;

  db::Dialect dialect_;
  std::unique_ptr<TempPgDatabase> pg_;
  std::unique_ptr<TempSqliteFile> sqlite_;
  std::shared_ptr<db::Connection> connection_;
  std::unique_ptr<db::Query> mainQuery_;
};

std::vector<db::Dialect> ReferenceDialects();
std::string ReferenceDialectName(const ::testing::TestParamInfo<db::Dialect>& info);

#define QUILLON_SKIP_REFERENCE_DIALECT(dialect)                                             \
  do {                                                                                      \
    if ((dialect) == ::quillon::db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES(); \
  } while (false)

}  // namespace quillon::test
