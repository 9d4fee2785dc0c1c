#pragma once

// One workstation of the registry tests: a connected data module over a test database of either
// dialect and a registry on it. The first workstation of a database creates every table through the
// table-version runner, in registration order, as the program does.

#include <cstdint>
#include <memory>
#include <string>

#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "model/registry/TNorvaneDataRegistry.h"

namespace quillon::test {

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

}  // namespace quillon::test
