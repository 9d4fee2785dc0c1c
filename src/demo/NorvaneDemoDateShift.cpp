/*
 * Moves a demo database's dates forward by whole weeks, in the tables as well as in the JSON text
 * of report elements. The reference date in the settings gives the number of days, which then
 * drives the registry's own shift and the rewriting of each element's content. Settings and
 * elements are changed in memory first and reach the database through one save, inside the same
 * transaction as the table shift. The JSON helpers report unusable input by returning false, while
 * database failures leave as exceptions.
 */
#include "demo/NorvaneDemoDateShift.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/LogPrint.h"
#include "core/db/Connection.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/INorvaneProjectReportElementItem.h"

namespace quillon {

namespace {

constexpr int32_t kInfoElement = 0;
constexpr int32_t kMilestonesElement = 2;
constexpr int32_t kProgressElement = 3;

// The milestone entry's dates, in the order they are moved (and so end up behind the other keys).
constexpr std::string_view kMilestoneDateKeys[] = {"DeadlineDate", "DateDone_Exp", "DateDone_P10", "DateDone_P90",
                                                   "DateDone_P25", "DateDone_P75", "DateDone_P50"};

// A "YYYY-MM-DD" text as a date; nothing for anything else.
std::optional<TDateTime> ParseDay(std::string_view text) {
  // The length test also refuses a date followed by a time: "2024-03-05T10:00" has 16 characters.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return ParseIsoDateTime(text);
}

std::string CompactAscii(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/true);
}

}  // namespace

int32_t NorvaneDemo_ShiftDays(TDateTime BaseDate, TDateTime Today) {
  const auto days = static_cast<int64_t>(std::floor(DateOf(Today) - BaseDate));
  // Evaluated left to right, so the integer division drops the odd days: 41 / 7 * 7 is 35. Whole
  // weeks keep every moved date on its weekday.
  return static_cast<int32_t>(days / 7 * 7);
}

bool ShiftJSONDateValue(nlohmann::ordered_json& Entry, std::string_view Key, int32_t Days) {
  if (!Entry.is_object()) return false;
  const std::string key(Key);
  const auto found = Entry.find(key);
  if (found == Entry.end() || !found->is_string()) return false;
  const std::optional<TDateTime> date = ParseDay(found->get_ref<const std::string&>());
  if (!date || *date == 0) return false;
  // Assigning to an existing key would keep its place, so the key is erased first. That
  // invalidates found, but the date is already copied out. With 7 days,
  // {"Date":"2024-01-01","X":1} becomes {"X":1,"Date":"2024-01-08"}.
  Entry.erase(key);
  Entry[key] = FormatIsoDate(IncDay(*date, Days));
  return true;
}

bool ShiftReportElementDates(INorvaneProjectReportElementItem& Element, int32_t Days) {
  const int32_t type = Element.GetElementType();
  if (type != kInfoElement && type != kMilestonesElement && type != kProgressElement) return false;
  const std::string data = Element.GetData();
  if (data.empty()) return false;
  // With exceptions off, malformed text gives a discarded value, which is neither object nor
  // array, so the shape checks below reject it.
  nlohmann::ordered_json content = nlohmann::ordered_json::parse(data, nullptr, /*allow_exceptions=*/false);
  if (type == kInfoElement) {
    // The date of the previous report, which moved with the reports.
    if (!content.is_object()) return false;
    ShiftJSONDateValue(content, "FromDate", Days);
  } else if (type == kMilestonesElement) {
    if (!content.is_object()) return false;
    const auto milestones = content.find("Milestones");
    if (milestones != content.end() && milestones->is_array()) {
      for (nlohmann::ordered_json& entry : *milestones) {
        for (std::string_view key : kMilestoneDateKeys) ShiftJSONDateValue(entry, key, Days);
      }
    }
  } else {
    if (!content.is_array()) return false;
    for (nlohmann::ordered_json& entry : content) ShiftJSONDateValue(entry, "Date", Days);
  }
  // Reached even when no date inside was moved, so true means rewritten, not shifted.
  Element.SetData(CompactAscii(content));
  return true;
}

int32_t NorvaneDemo_PerformTimeShift(TNorvaneDataRegistry& Registry, TDateTime Today) {
  int32_t days = 0;
  for (const auto& setting : Registry.GetConfigurationSettingsList()) {
    if (!setting || setting->GetIsDeleted() || setting->GetSettingName() != kNorvaneDemoBaseDateSetting) continue;
    const std::optional<TDateTime> baseDate = ParseDay(setting->GetSettingValue());
    if (!baseDate) {
      LogPrint("Demo date shift: BaseDate \"" + setting->GetSettingValue() + "\" is not a date", LogPrintLevel_Error);
      continue;
    }
    days = NorvaneDemo_ShiftDays(*baseDate, Today);
    setting->SetSettingValue(FormatIsoDate(IncDay(*baseDate, days)));
  }
  LogPrint("Demo date shift: " + std::to_string(days) + " days", LogPrintLevel_Verbose);

  db::Connection& connection = *Registry.DataModule()->GetConnection();
  connection.StartTransaction();
  try {
    // A negative shift changes only the reference date, which the save below still writes.
    if (days > 0) {
      Registry.ShiftTime(days);
      for (const auto& element : Registry.GetProjectReportElementList()) {
        if (element && !element->GetIsDeleted()) ShiftReportElementDates(*element, days);
      }
    }
    // The changed report elements and the reference date, on the main query inside the transaction.
    if (!Registry.SaveToStorageBlocking()) throw std::runtime_error("The shifted dates could not be saved.");
    connection.Commit();
  } catch (...) {
    // Also reached by the failed save's own throw above.
    connection.Rollback();
    throw;
  }
  // Runs after the commit, so a failure here leaves the moved dates in the file.
  if (days > 0 && !Registry.UpdateFromStorage(false)) {
    throw std::runtime_error("The demo database could not be read after its dates were moved.");
  }
  return days;
}

}  // namespace quillon
