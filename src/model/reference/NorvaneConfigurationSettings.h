#pragma once

// Database-wide settings (table ConfigurationSettings): one row per setting with its name, its
// value as text and the word naming the value's type. Only administrators may change them.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneConfigurationSettingsItem.h"
#include "core/data/TNorvaneDataItem.h"
#include "model/reference/TNorvaneReferenceTableData.h"

namespace quillon {

class TNorvaneConfigurationSettingsItem final : public TNorvaneDataItem<INorvaneConfigurationSettingsItem> {
 public:
  explicit TNorvaneConfigurationSettingsItem(int32_t id) : id_(id) {}

  // Each marks the row changed only when the text differs (case-sensitive) from the stored one.
  void SetSettingName(const std::string& value) override { Store(name_, value); }
  void SetSettingValue(const std::string& value) override { Store(value_, value); }
  void SetTypeDescriptor(const std::string& value) override { Store(typeDescriptor_, value); }
  int32_t GetSettingId() const override { return id_; }
  std::string GetSettingName() const override { return name_; }
  std::string GetSettingValue() const override { return value_; }
  std::string GetTypeDescriptor() const override { return typeDescriptor_; }

 private:
  void Store(std::string& field, const std::string& value) {
    if (field != value) MarkChanged();
    field = value;
  }

  int32_t id_;
  std::string name_;
  std::string value_;
  std::string typeDescriptor_;
};

// The table machinery for these rows is compiled once, in NorvaneConfigurationSettings.cpp.
extern template class TNorvaneTableData<TNorvaneConfigurationSettingsItem>;
extern template class TNorvaneReferenceTableData<TNorvaneConfigurationSettingsItem>;

class TNorvaneConfigurationSettingsData final : public TNorvaneReferenceTableData<TNorvaneConfigurationSettingsItem> {
 public:
  explicit TNorvaneConfigurationSettingsData(db::Query& q);

  // Inserts a setting of that name at once; the row is marked changed when the name is not empty.
  // Throws db::DatabaseError (without administrator rights, for one; nothing is added then).
  std::shared_ptr<INorvaneConfigurationSettingsItem> NewItem(const std::string& name);
};

}  // namespace quillon
