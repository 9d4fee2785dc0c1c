#pragma once

// Database-wide settings: one process-wide table, SystemConfigValues, with one entry per setting
// (key, caption, description, type, default, current value as text and parsed). Filled with the
// defaults at program start, brought in line with the ConfigurationSettings rows at login and
// whenever a main page fills itself, and read directly by the rest of the program.
//
// Shared values are written locale-independently: booleans "True"/"False", integers in decimal,
// floats with a full stop, times of day as "hh:mm:ss" (24 hours). A time written by older programs
// in the locale's long time format is still read.
//
// Threads: main thread only. The table has no lock; it changes only when a load or the settings
// page runs.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/data/INorvaneConfigurationSettingsItem.h"
#include "core/data/INorvaneDataRegistryServices.h"

namespace quillon {

// The settings in table order; NSCV_First and NSCV_Last are bounds whose entries stay empty.
enum class TNorvaneSystemConfigNamedValue : uint8_t {
  NSCV_First,
  NSCV_DBVersion,
  NSCV_UseBillable,
  NSCV_Currency,
  NSCV_CurrencyAsPrefix,
  NSCV_CurrencyDecimals,
  NSCV_DayStartTime,
  NSCV_UseLongPlan,
  NSCV_ActivityReferenceSize,
  NSCV_Last
};
using enum TNorvaneSystemConfigNamedValue;

inline constexpr size_t kSystemConfigValueCount = static_cast<size_t>(NSCV_Last) + 1;

struct TNorvaneSystemConfigValue {
  // Key: the SettingName of the stored row; empty for the bounds.
  std::string Name;
  // Current value as stored.
  std::string Value;
  bool ValueAsBoolean = false;
  int32_t ValueAsInt = 0;
  // For types float and time (a time is a fraction of a day).
  double ValueAsDouble = 0.0;
  std::string Default;
  std::string Description;
  // "boolean", "integer", "float", "time" or "string".
  std::string TypeDescriptor;
  std::string GuiName;
  // SettingId of the stored row, once known; 0 before.
  int32_t ConfigId = 0;
};

using TNorvaneSystemConfigValues = std::array<TNorvaneSystemConfigValue, kSystemConfigValueCount>;

// The process-wide table, indexed by TNorvaneSystemConfigNamedValue. Main thread.
TNorvaneSystemConfigValues& SystemConfigValues();
TNorvaneSystemConfigValue& SystemConfigValue(TNorvaneSystemConfigNamedValue entry);

// Fills the table with the defaults. Runs once at program start (tests run it in their fixtures).
void InitSystemConfigDefaults();

// The DBVersion number of this program: the second dot-separated part of the application version,
// 0 when there is none or it is not a number.
int32_t NorvaneProgramDBVersion(std::string_view appVersion);

// The first configuration-setting row whose SettingName equals the name exactly, or none.
std::shared_ptr<INorvaneConfigurationSettingsItem> FindConfigurationSetting(const std::string& name,
                                                                            INorvaneDataRegistryServices& registry);

// Brings the table in line with the stored rows. A missing row is created (with the entry's value
// and type, then one save) only when the current user is a service login or an administrator;
// otherwise the built-in value stays in force. A boolean text that cannot be read throws
// std::invalid_argument out of the parse (the entries after it keep their parsed values). Returns
// false, and logs, when the save after a creation failed (the new rows stay marked changed).
// Database errors of the row creation pass on.
bool LoadSystemConfig(INorvaneDataRegistryServices& registry);

// Fills every entry's parsed field from its Value by its TypeDescriptor (see LoadSystemConfig).
void ParseSystemConfigValues();

// Writes the entry's Value from its parsed field, by its TypeDescriptor.
void ResetSystemConfigValue(TNorvaneSystemConfigNamedValue entry);

// Writes the entry's Value into its stored row; with saveNow and a changed text, saves the
// registry. Without a row nothing happens. Returns false only when a save ran and failed.
bool SaveSystemConfigValue(TNorvaneSystemConfigNamedValue entry, INorvaneDataRegistryServices& registry, bool saveNow);

// The amount with thousands separators of the format settings, 13 significant digits and the
// CurrencyDecimals decimals; with the symbol, the Currency text and a blank before it (prefix) or a
// blank and the text after it.
std::string FormatCurrencyValue(bool withSymbol, float amount, const FormatSettings& settings);
std::string FormatCurrencyValue(bool withSymbol, float amount);

// Today's date: the process clock's date-time with its time of day cut off.
TDateTime GetToday();
// Hours passed since the day start (DayStartTime) today by the process clock; 0 before it.
double GetHoursSinceDayStart();

// Time-of-day texts of the "time" type. Format: "hh:mm:ss", 24 hours. Parse: "h:mm[:ss]" and the
// older locale forms (another separator such as ".", the settings' AM/PM text as a word before or
// after the time); a fraction of a day, or nothing when the text is anything else.
std::string FormatSystemConfigTime(double dayFraction);
std::optional<double> ParseSystemConfigTime(std::string_view text, const FormatSettings& settings);

}  // namespace quillon
