#pragma once

// A database of either dialect for the plan-table tests, with what the plan tables need around them.
//
//   PlanTestDatabase db(GetParam());                  // GetParam(): db::Dialect, see PlanDialects()
//   TNorvaneProjectsData projects(db.MainQuery());
//   db.CreateTable(projects);                         // its GetCreateSQL steps, as the program runs them
//   const int32_t person = db.InsertPerson("AB");
//   const int32_t scenario = db.InsertScenario(person);
//   auto project = projects.NewItem(PlanTestPerson::Make(person), 0);
//
// On construction: a fresh PostgreSQL database with the schema "quillon" on the search path (full
// edition), or a fresh SQLite file with foreign keys on (demo edition); the table tableversions;
// and the reference tables of the reporting subsystem that the plan tables' foreign keys name, in
// registration order: HourCost, Persons, Category, WorkType, TempScenario (with their seed rows:
// person 1 "Someone Imaginary", category 1 "Projects", work type 1 "Other Work", hour cost 1).
// CreateReportTables adds reportedwork and ActReport, which name Activities and so must come after
// the activities table.
//
// Every table, the fixture's own included, is created through NorvaneTableVersions_UpdateTable
// (split at ";" or "--SPLIT", the demo's identity and time-stamp rewrite, a tableversions row per
// step), so the plan tables' DDL is run exactly as the program runs it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "support/TestDatabase.h"

namespace quillon::test {

class PlanTestDatabase {
 public:
  // Skip the test first (QUILLON_SKIP_PLAN_DIALECT) when PostgreSQL may be missing.
  explicit PlanTestDatabase(db::Dialect dialect);
  ~PlanTestDatabase();
  PlanTestDatabase(const PlanTestDatabase&) = delete;
  PlanTestDatabase& operator=(const PlanTestDatabase&) = delete;

  db::Dialect Dialect() const { return dialect_; }
  bool IsFull() const { return dialect_ == db::Dialect::PostgreSQL; }
  // The data module's own query: the one table objects are constructed with.
  db::Query& MainQuery() { return *mainQuery_; }
  db::Connection& Connection() { return *connection_; }
  // Another open session with the session settings the data module gives its pooled queries
  // (search path, foreign keys): a worker's pooled query or another workstation.
  std::shared_ptr<db::Connection> Connect() const;

  // Runs the table object's schema steps from version 0 up to its version.
  void CreateTable(INorvaneDataInterface& table);
  // reportedwork and ActReport (need Activities).
  void CreateReportTables();

  // Rows of the reference tables; each returns the new id. Values are bound parameters.
  int32_t InsertPerson(const std::string& initials);
  int32_t InsertCategory(const std::string& name);
  int32_t InsertWorkType(const std::string& name);
  // A scenario row made by that person.
  int32_t InsertScenario(int32_t createdBy, const std::string& name = "");
  void DeleteScenario(int32_t scenarioId);

  // Runs a statement text (several separated by ";") on the main connection.
  void Exec(const std::string& sql);
  // The first field of the first row, or NULL without a row.
  db::Value Scalar(const std::string& sql);
  // SELECT count(*) FROM <table> WHERE <condition>, the table named with the dialect's prefix.
  int64_t Count(const std::string& table, const std::string& condition = "TRUE");
  // "quillon." in the full edition, nothing in the demo edition.
  std::string Prefix() const { return IsFull() ? "quillon." : ""; }

 private:
  // A fresh session with the session settings (see Connect).
  std::shared_ptr<db::Connection> OpenSession() const;
  int32_t InsertReturningId(const std::string& fullSql, const std::string& demoSql, const std::string& key,
                            const std::vector<db::Value>& values);

  db::Dialect dialect_;
  std::unique_ptr<TempPgDatabase> pg_;
  std::unique_ptr<TempSqliteFile> sqlite_;
  std::shared_ptr<db::Connection> connection_;
  std::unique_ptr<db::Query> mainQuery_;
};

// A person row holding only its id, for the plan tables' NewItem (which read only GetPersonID).
class PlanTestPerson final : public INorvanePersonsItem {
 public:
  explicit PlanTestPerson(int32_t id) : id_(id) {}
  static std::shared_ptr<INorvanePersonsItem> Make(int32_t id) { return std::make_shared<PlanTestPerson>(id); }

  bool GetIsUpdated() const override { return false; }
  bool GetIsDeleted() const override { return false; }
  void SetIsUpdated(bool) override {}
  void SetIsDeleted(bool) override {}
  void SetAvailability(double) override {}
  void SetDeveloper(bool) override {}
  void SetEMail(const std::string&) override {}
  void SetFirstName(const std::string&) override {}
  void SetHourCostId(int32_t) override {}
  void SetInitials(const std::string&) override {}
  void SetLastName(const std::string&) override {}
  void SetNotes(const std::string&) override {}
  void SetRegular(bool) override {}
  void SetTeam(bool) override {}
  void SetToDoNotes(const std::string&) override {}
  void SetVacant(bool) override {}
  void SetImaginary(bool) override {}
  void SetColor(int64_t) override {}
  void SetManager(bool) override {}
  void SetAdmin(bool) override {}
  void SetUserName(const std::string&) override {}
  void SetSchedulerError(int32_t) override {}
  int32_t GetPersonID() const override { return id_; }
  std::string GetFirstName() const override { return {}; }
  std::string GetLastName() const override { return {}; }
  std::string GetInitials() const override { return {}; }
  std::string GetEMail() const override { return {}; }
  std::string GetNotes() const override { return {}; }
  bool GetDeveloper() const override { return true; }
  double GetAvailability() const override { return 1.0; }
  int32_t GetHourCostId() const override { return 0; }
  bool GetRegular() const override { return true; }
  bool GetVacant() const override { return false; }
  bool GetTeam() const override { return false; }
  bool GetImaginary() const override { return false; }
  int64_t GetColor() const override { return 0; }
  std::string GetToDoNotes() const override { return {}; }
  bool GetManager() const override { return false; }
  bool GetAdmin() const override { return false; }
  std::string GetUserName() const override { return {}; }
  int32_t GetSchedulerError() const override { return 0; }

 private:
  int32_t id_;
};

// Both dialects, for INSTANTIATE_TEST_SUITE_P(Dialects, Suite, ::testing::ValuesIn(PlanDialects()), PlanDialectName).
std::vector<db::Dialect> PlanDialects();
std::string PlanDialectName(const ::testing::TestParamInfo<db::Dialect>& info);

// Skips the test when the dialect is PostgreSQL and no server is reachable (and none is required).
#define QUILLON_SKIP_PLAN_DIALECT(dialect)                                                  \
  do {                                                                                      \
    if ((dialect) == ::quillon::db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES(); \
  } while (false)

}  // namespace quillon::test
