#pragma once

// A stand-in for the data registry, for tests of code that relies on the registry's services:
// the configuration-settings table (written with the shared table-object machinery, reference-table
// rules) plus any other table objects the test registers, saved in registration order on one query.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneConfigurationSettingsItem.h"
#include "core/data/INorvaneDataRegistryServices.h"
#include "core/data/TNorvaneDataItem.h"
#include "core/data/TNorvaneTableData.h"

namespace quillon::test {

class TTestConfigurationSettingsItem final : public TNorvaneDataItem<INorvaneConfigurationSettingsItem> {
 public:
  explicit TTestConfigurationSettingsItem(int32_t id) : id_(id) {}

  void SetSettingName(const std::string& value) override { Store(name_, value); }
  void SetSettingValue(const std::string& value) override { Store(value_, value); }
  void SetTypeDescriptor(const std::string& value) override { Store(type_, value); }
  int32_t GetSettingId() const override { return id_; }
  std::string GetSettingName() const override { return name_; }
  std::string GetSettingValue() const override { return value_; }
  std::string GetTypeDescriptor() const override { return type_; }

 private:
  // Marks the row changed only when the text differs.
  void Store(std::string& field, const std::string& value) {
    if (field != value) MarkChanged();
    field = value;
  }

  int32_t id_;
  std::string name_;
  std::string value_;
  std::string type_;
};

class TTestConfigurationSettingsData final : public TNorvaneTableData<TTestConfigurationSettingsItem> {
 public:
  explicit TTestConfigurationSettingsData(db::Query& q);
  // Inserts a setting of that name at once; the row holds the name and stays unchanged.
  std::shared_ptr<INorvaneConfigurationSettingsItem> NewItem(const std::string& name);
};

class TTestRegistry final : public INorvaneDataRegistryServices {
 public:
  // q: the "data module's" query, used for NewItem and every save; it must outlive the registry.
  explicit TTestRegistry(db::Query& q);

  std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>> GetConfigurationSettingsList() const override;
  std::shared_ptr<INorvaneConfigurationSettingsItem> NewConfigurationSettingsItem(const std::string& settingName) override;
  // Saves every table on the registry's query in registration order; false when any save threw
  // (the remaining tables are still saved). Merges the written categories into SavedCategories.
  bool SaveToStorage() override;
  int32_t GetScenarioLevel() const override { return scenarioLevel_; }

  void SetScenarioLevel(int32_t scenarioId) { scenarioLevel_ = scenarioId; }
  // Registered after the settings table.
  void Register(std::shared_ptr<INorvaneDataInterface> table) { tables_.push_back(std::move(table)); }
  const std::vector<std::shared_ptr<INorvaneDataInterface>>& Tables() const { return tables_; }
  TTestConfigurationSettingsData& Settings() { return *settings_; }
  TNorvaneWriteLogCategories SavedCategories() const { return saved_; }
  int SaveCount() const { return saveCount_; }

 private:
  db::Query& q_;
  std::shared_ptr<TTestConfigurationSettingsData> settings_;
  std::vector<std::shared_ptr<INorvaneDataInterface>> tables_;
  int32_t scenarioLevel_ = 0;
  TNorvaneWriteLogCategories saved_;
  int saveCount_ = 0;
};

}  // namespace quillon::test
