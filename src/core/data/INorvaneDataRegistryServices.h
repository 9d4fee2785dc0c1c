#pragma once

// What the core relies on of the data registry: the part of the registry's interface that the
// database-wide settings, the data module and the table objects use. The registry (in the model)
// implements it as part of its full interface.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneConfigurationSettingsItem.h"

namespace quillon {

class INorvaneDataRegistryServices {
 public:
  virtual ~INorvaneDataRegistryServices() = default;

  // The configuration-setting rows held in memory, deleted rows included, in id order.
  virtual std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>> GetConfigurationSettingsList() const = 0;

  // Inserts a setting row of that name at once ("INSERT INTO quillon.ConfigurationSettings(SettingName)
  // VALUES (:P1) RETURNING SettingId;"), adds it to memory with the returned id and that name, and
  // returns it. A database error throws db::DatabaseError and adds nothing.
  virtual std::shared_ptr<INorvaneConfigurationSettingsItem> NewConfigurationSettingsItem(
      const std::string& settingName) = 0;

  // Writes every changed row of every table and stamps the user's change-log row. Blocks the
  // calling (main) thread until the write is done, so rows are not changed while they are written.
  // Returns false when any table failed; the rows not written stay marked changed.
  virtual bool SaveToStorage() = 0;

  // The active scenario's id, which new rows are made in; 0 when no scenario is active.
  virtual int32_t GetScenarioLevel() const = 0;
};

}  // namespace quillon
