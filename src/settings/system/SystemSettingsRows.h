#pragma once

// The two row kinds of the System Settings tab: a database-wide setting with its value control and
// save button, and a user preference with its two-value choice. Both are rounded rows with the
// name (bold) and the value control on top and the description (italic) below.
//
// A system-setting row takes a change into the typed value at once (in force for this run) and
// writes it to the database only on its save button; a viewer who may not change settings gets
// disabled controls, and the save does nothing for them. A preference row stores its choice in the
// per-user settings file at once. Main thread.

#include <QWidget>

#include <functional>

#include "core/settings/NorvaneSystemConfig.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace quillon {

class INorvaneDataRegistryServices;
class TNorvaneLocalConfig;

enum class TSystemSettingMode : uint8_t { Show, Take };

class TQuillon_SystemSettingsItem final : public QWidget {
  Q_OBJECT

 public:
  // Maps between the control and the setting: Show puts the typed value into the control, Take
  // the control's value into the typed value and the current text.
  using TUpdateHandler = std::function<void(TSystemSettingMode, TQuillon_SystemSettingsItem&)>;

  // Name and Description: the texts the row shows (the settings table's, as the tab gives them).
  TQuillon_SystemSettingsItem(QWidget* Parent, INorvaneDataRegistryServices& DR, TNorvaneSystemConfigNamedValue Setting,
                              const QString& Name, const QString& Description, const QStringList& Values,
                              TUpdateHandler UpdateHandler, bool Editable);

  TNorvaneSystemConfigNamedValue ConfigValue() const { return configValue_; }
  QComboBox* ComboBox() const { return cbValue; }
  QLineEdit* Edit() const { return eValue; }
  QToolButton* SaveButton() const { return gSave; }
  bool NeedsToBeSaved() const { return needsToBeSaved_; }

  void OnChangeHandler();
  void OnClickSaveHandler();

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void SetNeedsToBeSaved(bool Needs);

  INorvaneDataRegistryServices& dr_;
  TNorvaneSystemConfigNamedValue configValue_;
  TUpdateHandler updateHandler_;
  bool editable_ = false;
  bool needsToBeSaved_ = false;
  bool showing_ = false;
  QComboBox* cbValue = nullptr;
  QLineEdit* eValue = nullptr;
  QToolButton* gSave = nullptr;
};

enum class TQuillon_SystemSettingsUserPreferenceType : uint8_t {
  QZKUP_FirstDayOfWeek,
  QZKUP_ZephraDarkMode,
  QZKUP_ZephraSymbolStyleMind,
  QZKUP_TimerDisablePulseAnimation,
};
using enum TQuillon_SystemSettingsUserPreferenceType;

class TQuillon_SystemSettingsUserPreferenceItem final : public QWidget {
  Q_OBJECT

 public:
  TQuillon_SystemSettingsUserPreferenceItem(QWidget* Parent, TNorvaneLocalConfig* LocalConfig,
                                            TQuillon_SystemSettingsUserPreferenceType Preference);
  TQuillon_SystemSettingsUserPreferenceType PreferenceValue() const { return preference_; }
  QComboBox* ComboBox() const { return cbValue; }
  // Shows the stored choice (nothing is stored meanwhile).
  void Update();
  void OnChangeHandler();

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TNorvaneLocalConfig* localConfig_;
  TQuillon_SystemSettingsUserPreferenceType preference_;
  bool blockSave_ = false;
  QComboBox* cbValue = nullptr;
};

}  // namespace quillon
