/*
 * Owns the demo's model objects and brings them up in two calls. Connect makes the data module and
 * the registry on top of it; InitDemo then checks the tables, loads, shifts the dates, and makes
 * the tree, the time distributions, the scheduler and the pooled connections. Later objects are
 * built from earlier ones, so the order of the calls and of the steps is fixed.
 */
#include "demo/TQuillonDemoStartup.h"

#include <stdexcept>
#include <utility>

#include "core/LogPrint.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/schema/NorvaneTableVersions.h"
#include "demo/NorvaneDemoDateShift.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon {

std::string NorvaneDemo_TableVersionMessage(TNorvaneTableVersions_Result Result) {
  switch (Result) {
    case NorvaneTV_OK:
    case NorvaneTV_UPDATE:
      return {};
    case NorvaneTV_MISSING:
      return "The Quillon demo database is missing or incomplete.";
    case NorvaneTV_NEWER:
      return "The Quillon demo database version is corrupt. (Code 2)";
    case NorvaneTV_ERROR:
      break;
  }
  return "An error occured while accessing The Quillon demo database.";
}

TQuillonDemoStartup::TQuillonDemoStartup(std::string DatabaseFile) : databaseFile_(std::move(DatabaseFile)) {}

TQuillonDemoStartup::~TQuillonDemoStartup() {
  // The scheduler's background run refers to the registry and the tree: it goes first.
  scheduler_.reset();
}

bool TQuillonDemoStartup::Connect() {
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = databaseFile_;
  params.busyTimeoutMs = 30000;
  module_ = TNorvaneDataModule::Create(params);
  // A restored session gets its foreign keys back.
  module_->OnConnectionRestored = [](db::Connection& connection) { connection.ExecuteScript("PRAGMA foreign_keys = ON; "); };
  if (!module_->Connect()) {
    // The module's text is copied so that ConnectionError can give the reason after the return.
    // The registry is not made on this path, so after a first Connect that fails InitDemo still
    // refuses to run.
    connectionError_ = module_->ConnectionErrorMsg();
    return false;
  }
  registry_ = TNorvaneDataRegistry::Create(module_);
  return true;
}

TQuillonDemoStartup::TInitResult TQuillonDemoStartup::InitDemo(bool PerformTimeShift, TDateTime Today) {
  // registry_ is set as the last step of Connect, so this test catches both a missing call and a
  // first call that returned false.
  if (!registry_) throw std::logic_error("InitDemo before Connect");
  TInitResult result;
  db::Query& q = module_->GetQuery();
  const auto tables = module_->GetRegisteredData();
  try {
    result.Versions = NorvaneTableVersions_Read(q, tables, false);
    if (result.Versions == NorvaneTV_UPDATE) {
      NorvaneTableVersions_UpgradeTables(q, tables);
      result.Versions = NorvaneTV_OK;
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("InitDemo: table versions: ") + e.what(), LogPrintLevel_Error);
    result.Versions = NorvaneTV_ERROR;
  }
  result.Message = NorvaneDemo_TableVersionMessage(result.Versions);
  // A message means the tables cannot be used, so tree_ and scheduler_ are still unset for the
  // caller here.
  if (!result.Ok()) return result;

  if (!registry_->UpdateFromStorage(false)) throw std::runtime_error("The demo database could not be read.");
  if (PerformTimeShift) result.ShiftedDays = NorvaneDemo_PerformTimeShift(*registry_, Today);

  // The tree has to be filled before the calls after it, which take it as input. The scheduler
  // comes last because it is handed both the registry and the finished tree.
  tree_ = TNorvaneProjectTree::Create(registry_);
  tree_->BuildFullTree();
  NorvaneProjectTree_SortTree(tree_.get());
  UpdateConnectedToPrioPoint(tree_.get(), *registry_);
  NorvaneCalcTimeDist_CalcAllProjects(*tree_, *registry_);
  scheduler_ = std::make_unique<TNorvaneScheduler_SchedulerInstance>(registry_, tree_, Today);

  // The pool as the full edition sizes it; the demo's module answers 100 connections, 1 in use.
  const auto& pool = module_->GetConnectionPool();
  pool->SetServerMaxConnections(registry_->GetServerInfoMaxConnections(false));
  pool->CalcMaxPoolSize(registry_->GetServerInfoUsedConnections(false));
  // Asks for the gap up to twelve free connections: with 3 already free the argument is 9, with 12
  // free it is 0.
  pool->PreparePool(12 - pool->CountFree());
  return result;
}

}  // namespace quillon
