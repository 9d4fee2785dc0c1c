#pragma once

// One workstation of the registry tests: a connected data module over a test database of either
// dialect and a registry on it. The first workstation of a database creates every table through the
// table-version runner, in registration order, as the program does.

#include <cstdint>
#include <memory>
#include <string>

#include "core/MainThreadDispatcher.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon::test {

// A test database of one dialect; callers skip PostgreSQL cases without a server first.
class RegistryDatabase {
 public:
  explicit RegistryDatabase(db::Dialect dialect);
  const db::ConnectionParams& Params() const;
  // Another open session on the database, without the search path.
  std::shared_ptr<db::Connection> Connect() const;

 private:
  std::unique_ptr<TempPgDatabase> pg_;
  std::unique_ptr<TempSqliteFile> sqlite_;
};

// "PostgreSQL" or "SQLite", for the names of parameterised cases.
std::string DialectName(db::Dialect dialect);

// A manual main-thread dispatcher installed for one test.
class DispatcherScope {
 public:
  DispatcherScope() : dispatcher_(std::make_shared<ManualDispatcher>()) { MainThreadDispatcher::Install(dispatcher_); }
  ~DispatcherScope() { MainThreadDispatcher::Install(nullptr); }
  DispatcherScope(const DispatcherScope&) = delete;
  DispatcherScope& operator=(const DispatcherScope&) = delete;
  ManualDispatcher& operator*() const { return *dispatcher_; }
  ManualDispatcher* operator->() const { return dispatcher_.get(); }

 private:
  std::shared_ptr<ManualDispatcher> dispatcher_;
};

struct RegistryTestWorkstation {
  enum class TSchema { Create, Existing };

  // personId and dbVersion: the change log's current user and program version.
  RegistryTestWorkstation(const db::ConnectionParams& params, TSchema schema, int32_t personId = 1,
                          int32_t dbVersion = 12);
  // Waits for the pool's background work (stamps, sessions being opened) before the module goes.
  ~RegistryTestWorkstation();
  RegistryTestWorkstation(const RegistryTestWorkstation&) = delete;
  RegistryTestWorkstation& operator=(const RegistryTestWorkstation&) = delete;

  // Blocks until the background work queued so far (the change-log stamp) has ended.
  void WaitForBackgroundWork() const;
  // Runs a statement text on the main connection, with "quillon." in the full edition.
  void Exec(const std::string& fullSql, const std::string& demoSql) const;

  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<TNorvaneDataRegistry> Registry;
};

// The plan many registry tests start from: one person, a project of theirs and one activity of
// theirs of work type 1, made (not saved) on a registry that has been read.
struct TOneActivityPlan {
  std::shared_ptr<INorvanePersonsItem> Person;
  std::shared_ptr<INorvaneProjectsItem> Project;
  std::shared_ptr<INorvaneActItem> Act;
};
TOneActivityPlan MakeOneActivityPlan(TNorvaneDataRegistry& registry, const std::string& initials,
                                     const std::string& actName);

}  // namespace quillon::test
