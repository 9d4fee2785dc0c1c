/*
 * Keeps the process-wide settings table in step with the stored rows and derives typed values from
 * their text. InitSystemConfigDefaults must run first, because entries without a name are skipped
 * by loading, parsing and saving. LoadSystemConfig then lays the stored texts over the defaults
 * and has ParseSystemConfigValues turn them into the typed fields that the currency and day-start
 * functions read. The way back has two steps in fixed order: ResetSystemConfigValue turns a
 * changed typed field into text, then SaveSystemConfigValue copies that text into the row.
 */
#include "core/settings/NorvaneSystemConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/AppVersion.h"
#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/NumberText.h"
#include "core/accounts/NorvaneCurrentUser.h"

namespace quillon {

namespace {

TNorvaneSystemConfigValues systemConfigValues;  // main thread only

constexpr double kDefaultDayStartTime = 8.0 / 24.0;  // 08:00

// Works byte by byte. The cast to unsigned char is required, since passing a negative char to
// std::tolower is undefined behaviour.
std::string LowerConfigText(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The result is a view into the caller's text, so that text must outlive it. Blank-only text gives
// an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Accepts the whole text or nothing: "12 h" fails because from_chars stops before the end, and a
// number beyond 64 bits fails through the error code. The leading plus is removed by hand because
// from_chars does not accept one.
std::optional<int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseFloat(std::string_view text) { return ParseNumberText(Trim(text)); }

// Reads "true" and "false" in any letter case, then falls back to a number: "0" is false and "2.5"
// is true. Unlike the other parsers it throws on unreadable text, so a caller has no empty result
// to check.
bool ParseBoolean(std::string_view text) {
  const std::string lowered = LowerConfigText(Trim(text));
  if (lowered == "true") return true;
  if (lowered == "false") return false;
  if (const std::optional<double> number = ParseFloat(text)) return *number != 0.0;
  throw std::invalid_argument("'" + std::string(text) + "' is not a valid boolean value");
}

// Stored text: read back by ParseFloat on every workstation, so never in the session's locale.
std::string FormatFloatText(double value) { return NumberTextGeneral(value, 15); }

// Sets only the texts, with Value starting as a copy of Default. The typed fields stay zero or
// false, so InitSystemConfigDefaults must set them itself wherever the default differs from that.
TNorvaneSystemConfigValue Entry(std::string name, std::string guiName, std::string description, std::string type,
                                std::string defaultText) {
  TNorvaneSystemConfigValue entry;
  entry.Name = std::move(name);
  entry.GuiName = std::move(guiName);
  entry.Description = std::move(description);
  entry.TypeDescriptor = std::move(type);
  entry.Default = std::move(defaultText);
  entry.Value = entry.Default;
  return entry;
}

bool IsConfigEntry(const TNorvaneSystemConfigValue& entry) { return !entry.Name.empty(); }

}  // namespace

TNorvaneSystemConfigValues& SystemConfigValues() { return systemConfigValues; }

TNorvaneSystemConfigValue& SystemConfigValue(TNorvaneSystemConfigNamedValue entry) {
  return systemConfigValues[static_cast<size_t>(entry)];
}

// For "3.47.2" the text after the first dot is "47.2", which is cut at the next dot to give 47.
// With "3.47" there is no second dot, and substr with npos keeps the whole rest. A number outside
// the 32-bit range gives 0, like missing or bad text.
int32_t NorvaneProgramDBVersion(std::string_view appVersion) {
  const size_t first = appVersion.find('.');
  if (first == std::string_view::npos) return 0;
  std::string_view rest = appVersion.substr(first + 1);
  rest = rest.substr(0, rest.find('.'));
  const std::optional<int64_t> number = ParseInteger(rest);
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return 0;
  return static_cast<int32_t>(*number);
}

// Builds a complete new table locally and moves it over the old one at the end, so earlier values
// and ConfigIds are all dropped. Nothing is parsed here: each typed default is written by hand and
// has to agree with its text.
void InitSystemConfigDefaults() {
  TNorvaneSystemConfigValues values{};

  const int32_t dbVersion = NorvaneProgramDBVersion(GetAppVersion());
  auto& db = values[static_cast<size_t>(NSCV_DBVersion)] =
      Entry("DBVersion", "Database Version", "Database format compability number.", "integer",
            std::to_string(dbVersion));
  db.ValueAsInt = dbVersion;

  auto& billable = values[static_cast<size_t>(NSCV_UseBillable)] =
      Entry("UseBillable", "Use Billable Flag",
            "Allow users to flag if a reported time entry is explicitly billable or not.", "boolean", "True");
  billable.ValueAsBoolean = true;
  billable.ValueAsInt = 1;
  billable.ValueAsDouble = 1.0;

  // The "string" type has no parsed field, so readers such as FormatCurrencyValue use Value
  // directly.
  values[static_cast<size_t>(NSCV_Currency)] =
      Entry("Currency", "Currency", "Currency used, max three letters.", "string", "\u00A4");

  auto& prefix = values[static_cast<size_t>(NSCV_CurrencyAsPrefix)] =
      Entry("CurrencyIsPrefix", "Currency is prefix", "True if currency symbol is placed before value.", "boolean",
            "True");
  prefix.ValueAsBoolean = true;
  prefix.ValueAsInt = 1;
  prefix.ValueAsDouble = 1.0;

  // No typed field is set because the zero-initialised ValueAsInt already matches "0"; another
  // default text would need its number set here too.
  values[static_cast<size_t>(NSCV_CurrencyDecimals)] =
      Entry("CurrencyDecimals", "Currency decimals", "Decimals used for currency values.", "integer", "0");

  auto& dayStart = values[static_cast<size_t>(NSCV_DayStartTime)] =
      Entry("DayStartTime", "Start of a typical work day",
            "The scheduler uses this to determine how much of today is remaining and can be scheduled.", "time",
            FormatSystemConfigTime(kDefaultDayStartTime));
  dayStart.ValueAsDouble = kDefaultDayStartTime;

  values[static_cast<size_t>(NSCV_UseLongPlan)] =
      Entry("UseLongPlan", "Enable Long Plans",
            "Extends the maximum schedule length from 1024 to 2048 days (> 5 years).", "boolean", "False");

  auto& reference = values[static_cast<size_t>(NSCV_ActivityReferenceSize)] =
      Entry("ActivityReferenceSize", "Activity Reference Size",
            "Defines the reference size for activities when drawn proportionally in Zephra. Default is 40 h",
            "integer", "40");
  reference.ValueAsInt = 40;
  reference.ValueAsDouble = 40.0;

  systemConfigValues = std::move(values);
}

std::shared_ptr<INorvaneConfigurationSettingsItem> FindConfigurationSetting(const std::string& name,
                                                                            INorvaneDataRegistryServices& registry) {
  for (const auto& row : registry.GetConfigurationSettingsList()) {
    if (row && row->GetSettingName() == name) return row;
  }
  return nullptr;
}

// The stored row wins over the table, and its type is taken over as well, which decides how the
// text is parsed afterwards. The loop bounds name the first and last real settings, so a setting
// added after NSCV_ActivityReferenceSize needs the upper bound moved.
bool LoadSystemConfig(INorvaneDataRegistryServices& registry) {
  bool created = false;
  for (size_t i = static_cast<size_t>(NSCV_DBVersion); i <= static_cast<size_t>(NSCV_ActivityReferenceSize); ++i) {
    TNorvaneSystemConfigValue& entry = systemConfigValues[i];
    if (!IsConfigEntry(entry)) continue;
    std::shared_ptr<INorvaneConfigurationSettingsItem> row = FindConfigurationSetting(entry.Name, registry);
    // A stored reference size of "0" is replaced in the row before the row is read below, so the
    // entry receives "40". This does not set created, so it causes no save by itself.
    if (row && row->GetSettingName() == "ActivityReferenceSize" && row->GetSettingValue() == "0") {
      row->SetSettingValue(entry.Default);
    }
    if (row) {
      entry.Value = row->GetSettingValue();
      entry.TypeDescriptor = row->GetTypeDescriptor();
      entry.ConfigId = row->GetSettingId();
      continue;
    }
    if (!CurrentUserIsAdmin()) continue;
    row = registry.NewConfigurationSettingsItem(entry.Name);
    entry.ConfigId = row->GetSettingId();
    row->SetSettingValue(entry.Value);
    row->SetTypeDescriptor(entry.TypeDescriptor);
    created = true;
  }
  // Parsing comes before the save, so the typed fields are current even when the save fails. An
  // exception from an unreadable boolean leaves the function here, before the save.
  ParseSystemConfigValues();
  // All rows created in the loop share this one save.
  if (created && !registry.SaveToStorage()) {
    LogPrint("LoadSystemConfig: saving the new settings failed", LogPrintLevel_Error);
    return false;
  }
  return true;
}

// An integer, float or time that cannot be read, or an integer outside 32 bits, leaves the typed
// field at its previous value, which is the default after start-up. Only a boolean throws, which
// ends the loop at that entry.
void ParseSystemConfigValues() {
  const std::shared_ptr<const FormatSettings> settings = GetFormatSettings();
  for (TNorvaneSystemConfigValue& entry : systemConfigValues) {
    if (!IsConfigEntry(entry)) continue;
    if (entry.TypeDescriptor == "boolean") {
      entry.ValueAsBoolean = ParseBoolean(entry.Value);
    } else if (entry.TypeDescriptor == "integer") {
      const std::optional<int64_t> number = ParseInteger(entry.Value);
      if (number && *number >= INT32_MIN && *number <= INT32_MAX) entry.ValueAsInt = static_cast<int32_t>(*number);
    } else if (entry.TypeDescriptor == "float") {
      if (const std::optional<double> number = ParseFloat(entry.Value)) entry.ValueAsDouble = *number;
    } else if (entry.TypeDescriptor == "time") {
      if (const std::optional<double> time = ParseSystemConfigTime(entry.Value, *settings)) entry.ValueAsDouble = *time;
    }
  }
}

// The inverse of ParseSystemConfigValues for one entry. "string" entries and unknown types keep
// their Value, and the stored row is not touched.
void ResetSystemConfigValue(TNorvaneSystemConfigNamedValue which) {
  TNorvaneSystemConfigValue& entry = SystemConfigValue(which);
  if (entry.TypeDescriptor == "boolean") {
    entry.Value = entry.ValueAsBoolean ? "True" : "False";
  } else if (entry.TypeDescriptor == "integer") {
    entry.Value = std::to_string(entry.ValueAsInt);
  } else if (entry.TypeDescriptor == "float") {
    entry.Value = FormatFloatText(entry.ValueAsDouble);
  } else if (entry.TypeDescriptor == "time") {
    entry.Value = FormatSystemConfigTime(entry.ValueAsDouble);
  }
}

bool SaveSystemConfigValue(TNorvaneSystemConfigNamedValue which, INorvaneDataRegistryServices& registry, bool saveNow) {
  const TNorvaneSystemConfigValue& entry = SystemConfigValue(which);
  if (!IsConfigEntry(entry)) return true;
  const std::shared_ptr<INorvaneConfigurationSettingsItem> row = FindConfigurationSetting(entry.Name, registry);
  if (!row) return true;
  // The comparison has to come before SetSettingValue, which would otherwise make both texts equal
  // and suppress the save. With saveNow false the row still gets the text, and saving the registry
  // is left to the caller.
  const bool changed = row->GetSettingValue() != entry.Value;
  row->SetSettingValue(entry.Value);
  if (changed && saveNow && !registry.SaveToStorage()) {
    LogPrint("SaveSystemConfigValue: saving " + entry.Name + " failed", LogPrintLevel_Error);
    return false;
  }
  return true;
}

std::string FormatCurrencyValue(bool withSymbol, float amount, const FormatSettings& settings) {
  // 13 significant digits first, then the decimals of the setting.
  const double rounded =
      ParseNumberText(NumberTextScientific(static_cast<double>(amount), 12)).value_or(static_cast<double>(amount));
  const std::string number = FormatFloat(rounded, SystemConfigValue(NSCV_CurrencyDecimals).ValueAsInt,
                                         DigitGrouping::Thousands, settings);
  if (!withSymbol) return number;
  const std::string& currency = SystemConfigValue(NSCV_Currency).Value;
  // With the currency "EUR" and the number "12", the prefix flag gives "EUR 12" and its absence
  // "12 EUR".
  if (SystemConfigValue(NSCV_CurrencyAsPrefix).ValueAsBoolean) return currency + " " + number;
  return number + " " + currency;
}

std::string FormatCurrencyValue(bool withSymbol, float amount) {
  return FormatCurrencyValue(withSymbol, amount, *GetFormatSettings());
}

TDateTime GetToday() { return DateOf(Now()); }

double GetHoursSinceDayStart() {
  // The clock is read once so that the date and the time of day belong to the same instant, even
  // around midnight. At 14:30 with a day start of 08:00 the result is (0.604167 - 0.333333) * 24 =
  // 6.5 hours; at 07:00 it would be -1 and becomes 0.
  const TDateTime now = Now();
  const double hours = (now - DateOf(now) - SystemConfigValue(NSCV_DayStartTime).ValueAsDouble) * 24.0;
  return hours < 0 ? 0.0 : hours;
}

std::string FormatSystemConfigTime(double dayFraction) {
  // Subtracting the floor keeps the time of day for negative values too: 1.75 and -0.25 both give
  // 0.75, written as "18:00:00".
  double fraction = dayFraction - std::floor(dayFraction);
  int64_t seconds = std::llround(fraction * 86400.0);
  // Rounding can reach a full day: 0.999999 is 86399.91 seconds and rounds to 86400. It wraps to
  // "00:00:00", because "24:00:00" would be refused by ParseSystemConfigTime.
  if (seconds >= 86400) seconds = 0;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return buffer;
}

// Strips an optional AM/PM marker, reads two or three digit groups, then applies the marker and
// checks the ranges. "1:30:00 PM" becomes 13:30:00, which is 48600 / 86400 = 0.5625.
std::optional<double> ParseSystemConfigTime(std::string_view text, const FormatSettings& settings) {
  text = Trim(text);
  // A day-period marker is a whole word before or after the time ("1:30:00 PM", "PM 1:30:00"),
  // never letters that happen to occur somewhere in the text.
  enum class DayPeriod { None, Am, Pm };
  DayPeriod period = DayPeriod::None;
  // Changes text and period through its captures. The size check skips a text that is nothing but
  // the marker and keeps both substr calls in range. Trim removes a blank between marker and time
  // if there is one, so "1:30PM" reads like "1:30 PM".
  const auto takeMarker = [&text, &period](const std::string& marker, DayPeriod which, bool atEnd) {
    if (marker.empty() || period != DayPeriod::None || text.size() <= marker.size()) return;
    const std::string_view part = atEnd ? text.substr(text.size() - marker.size()) : text.substr(0, marker.size());
    if (LowerConfigText(part) != LowerConfigText(marker)) return;
    text = Trim(atEnd ? text.substr(0, text.size() - marker.size()) : text.substr(marker.size()));
    period = which;
  };
  // The end of the text is tried before its start. The first match sets period, which turns the
  // remaining calls into no-ops, so at most one marker is removed.
  for (const bool atEnd : {true, false}) {
    takeMarker(settings.pmText, DayPeriod::Pm, atEnd);
    takeMarker(settings.amText, DayPeriod::Am, atEnd);
  }
  // "h:mm[:ss]": an hour of one or two digits, then minutes and seconds of exactly two digits each,
  // all after the same separator (":" or an older locale's, such as ".").
  int parts[3] = {0, 0, 0};
  size_t count = 0;
  size_t i = 0;
  char separator = '\0';
  while (count < 3) {
    const size_t first = i;
    while (i < text.size() && i - first < 2 && std::isdigit(static_cast<unsigned char>(text[i]))) {
      parts[count] = parts[count] * 10 + (text[i] - '0');
      ++i;
    }
    // An empty group fails, which covers empty text and "8:05:" with nothing after the separator.
    // Only the hour may have a single digit, so "8:5" is refused.
    if (i == first || (count > 0 && i - first != 2)) return std::nullopt;
    ++count;
    if (i == text.size()) break;
    const char next = text[i];
    // A third digit in a row lands here, so "123:00" is refused after "12". The NUL means that no
    // separator has been seen yet; the first one found binds the next, so "8.05.30" passes and
    // "8:05.30" does not.
    if (std::isdigit(static_cast<unsigned char>(next)) || std::isspace(static_cast<unsigned char>(next)) ||
        (separator != '\0' && next != separator)) {
      return std::nullopt;
    }
    separator = next;
    ++i;
  }
  // A lone hour such as "8" leaves the loop with a count of 1 and is refused.
  if (count < 2 || i != text.size()) return std::nullopt;
  int hour = parts[0];
  const int minute = parts[1];
  const int second = parts[2];
  // 12 is the special hour: 12 PM stays 12 and 12 AM becomes 0. An hour already past 12 is left
  // alone, so "13:00 PM" is still 13:00.
  if (period == DayPeriod::Pm && hour < 12) {
    hour += 12;
  } else if (period == DayPeriod::Am && hour == 12) {
    hour = 0;
  }
  // Two digits allow values up to 99, so the ranges are checked here, after the marker has shifted
  // the hour. The result therefore stays below 1.
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

}  // namespace quillon
