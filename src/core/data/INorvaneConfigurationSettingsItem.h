#pragma once

// Row interface of a database-wide setting (table ConfigurationSettings, one row per setting).

#include <cstdint>
#include <string>

#include "core/data/INorvaneDataItem.h"

namespace quillon {

class INorvaneConfigurationSettingsItem : public INorvaneDataItem {
 public:
  // Each setter marks the row changed only when the text differs from the current one.
  virtual void SetSettingName(const std::string& value) = 0;
  virtual void SetSettingValue(const std::string& value) = 0;
  virtual void SetTypeDescriptor(const std::string& value) = 0;
  virtual int32_t GetSettingId() const = 0;
  virtual std::string GetSettingName() const = 0;
  virtual std::string GetSettingValue() const = 0;
  virtual std::string GetTypeDescriptor() const = 0;
};

}  // namespace quillon
