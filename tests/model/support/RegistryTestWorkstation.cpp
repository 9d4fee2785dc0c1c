/*
 * Gives registry tests a temporary database and a connected workstation on it. RegistryDatabase
 * owns one of two temporary databases, chosen by dialect, and forwards each request to the one it
 * made. A workstation connects its module, puts a registry on it and, for a new schema, makes the
 * tables from the module's registered data, so the registry comes before that step. The change log
 * is prepared last, and the destructor waits for the pool while the module still exists.
 */
#include "model/support/RegistryTestWorkstation.h"

#include <stdexcept>

#include "core/schema/NorvaneTableVersions.h"

namespace quillon::test {

RegistryDatabase::RegistryDatabase(db::Dialect dialect) {
  if (dialect == db::Dialect::PostgreSQL) {
    pg_ = std::make_unique<TempPgDatabase>();
  } else {
    sqlite_ = std::make_unique<TempSqliteFile>();
  }
}

// The constructor sets exactly one of the two pointers, so a null pg_ means the SQLite file is
// there.
const db::ConnectionParams& RegistryDatabase::Params() const { return pg_ ? pg_->Params() : sqlite_->Params(); }

std::shared_ptr<db::Connection> RegistryDatabase::Connect() const { return pg_ ? pg_->Connect() : sqlite_->Connect(); }

std::string DialectName(db::Dialect dialect) { return dialect == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite"; }

RegistryTestWorkstation::RegistryTestWorkstation(const db::ConnectionParams& params, TSchema schema, int32_t personId,
                                                 int32_t dbVersion) {
  Module = TNorvaneDataModule::Create(params);
  // Set before Connect, so the hook is in place when the pool starts opening sessions.
  Module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
  if (!Module->Connect()) throw std::runtime_error("cannot connect: " + Module->ConnectionErrorMsg());
  const bool full = params.dialect == db::Dialect::PostgreSQL;
  // Needed only for a PostgreSQL schema made here; a workstation on an existing schema just sets
  // its search path.
  if (full && schema == TSchema::Create) NorvaneTableVersions_MoveToSchema(Module->GetQuery(), {});
  NorvaneTableVersions_SetSearchPath(Module->GetQuery());
  Registry = TNorvaneDataRegistry::Create(Module);
  if (schema == TSchema::Create) NorvaneTableVersions_CreateTable(Module->GetQuery(), Module->GetRegisteredData());
  Registry->Tables().NorvaneWriteLogData->PrepareUpdate(personId, dbVersion);
}

RegistryTestWorkstation::~RegistryTestWorkstation() {
  // Sessions still being opened are waited for first, then other work; Module is released only
  // after this body ends.
  Module->GetConnectionPool()->WaitForPendingCreations(30000);
  Module->GetConnectionPool()->WaitForBackgroundWork(30000);
}

void RegistryTestWorkstation::WaitForBackgroundWork() const {
  Module->GetConnectionPool()->WaitForBackgroundWork(30000);
}

void RegistryTestWorkstation::Exec(const std::string& fullSql, const std::string& demoSql) const {
  // The connection's own dialect picks the text, so fullSql is ignored on SQLite.
  Module->GetConnection()->ExecuteScript(Module->GetConnection()->GetDialect() == db::Dialect::PostgreSQL ? fullSql
                                                                                                          : demoSql);
}

TOneActivityPlan MakeOneActivityPlan(TNorvaneDataRegistry& registry, const std::string& initials,
                                     const std::string& actName) {
  TOneActivityPlan plan;
  plan.Person = registry.NewPersonsItem(initials);
  plan.Project = registry.NewProjectsItem(plan.Person);
  plan.Act = registry.NewActItem(plan.Project, actName, plan.Person, registry.GetWorkTypeItem(1), nullptr);
  return plan;
}

}  // namespace quillon::test
