#pragma once

// The System Settings tab of the settings page: on the left the database-wide settings (one row
// each, with its value control and save button), on the right the four user preferences of this
// computer, stored in the per-user settings file at once. In the demo edition the guided tour's
// settings group (a slot of TSettingsPageServices) stands below the preferences.
//
// Reads and writes: the system-settings table (core/settings/NorvaneSystemConfig.h) and its
// configuration rows through the registry; a changed value is in force at once and written on its
// save button. Rights (SettingsRights.h): a viewer who may not change settings sees the values
// disabled; everybody sets their own preferences.
//
// Reached by: the settings page (Populate on every selection and after a reload). Main thread.

#include <QWidget>

#include <memory>
#include <vector>

#include "settings/page/TSettingsPageServices.h"
#include "settings/system/SystemSettingsRows.h"

class QVBoxLayout;

namespace quillon {

class INorvaneDataStore;

class TQuillonSystemSettingsFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonSystemSettingsFrame(TSettingsPageServices Services, QWidget* Parent = nullptr);

  void Populate(std::shared_ptr<INorvaneDataStore> DR);

  const std::vector<TQuillon_SystemSettingsItem*>& SystemRows() const { return systemRows_; }
  const std::vector<TQuillon_SystemSettingsUserPreferenceItem*>& PreferenceRows() const { return preferenceRows_; }
  TQuillon_SystemSettingsItem* SystemRow(TNorvaneSystemConfigNamedValue Setting) const;

 private:
  TSettingsPageServices services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::vector<TQuillon_SystemSettingsItem*> systemRows_;
  std::vector<TQuillon_SystemSettingsUserPreferenceItem*> preferenceRows_;
  QWidget* systemContent_ = nullptr;
  QVBoxLayout* systemLayout_ = nullptr;
  QWidget* preferenceContent_ = nullptr;
  QVBoxLayout* preferenceLayout_ = nullptr;
};

}  // namespace quillon
