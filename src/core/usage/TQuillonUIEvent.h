#pragma once

// The codes of the usage-event log, one byte each. Codes 0 to 4 are logged by the log itself; the
// others by the page, view or button their names describe. The numbering is sent to the maker's web
// service, so values are only ever appended.

#include <cstdint>

namespace quillon {

enum class TQuillonUIEvent : uint8_t {
  QVUIE_Start,
  QVUIE_IdleMinute,
  QVUIE_IdleQuarter,
  QVUIE_BSchedule,
  QVUIE_BReload,
  QVUIE_BHelp,
  QVUIE_TabHome,
  QVUIE_TabTime,
  QVUIE_TabSchedule,
  QVUIE_TabZephra,
  QVUIE_TabLumio,
  QVUIE_TabPrio,
  QVUIE_TabReports,
  QVUIE_TabSettings,
  QVUIE_TabTimeReport,
  QVUIE_TabTimeUpdate,
  QVUIE_FnTimer,
  QVUIE_RPAddButton,
  QVUIE_RPAddButtonEmpty,
  QVUIE_RPAddDragDrop,
  QVUIE_RPAddFind,
  QVUIE_RPAddClickTree,
  QVUIE_LumioTypePP,
  QVUIE_LumioTypeDev,
  QVUIE_LumioTypePrj,
  QVUIE_TabPrioTime,
  QVUIE_TabPrioDate,
  QVUIE_TabPrioAvailability,
  QVUIE_ZephraEdit,
  QVUIE_ZephraView,
  QVUIE_ZephraExpected,
  QVUIE_ZephraUncertainty,
  QVUIE_ZephraRemaining,
  QVUIE_ZephraProgress,
  QVUIE_ZephraEstChange,
  QVUIE_ZephraColorGrp,
  QVUIE_ZephraColorDev,
  QVUIE_ZephraColorDate,
  QVUIE_ZephraDarkMode,
  QVUIE_ZephraVisualStyle,
  QVUIE_ZephraColumnsBtn,
  QVUIE_TabReportsPrjReports,
  QVUIE_TabReportsFollowUpUpdates,
  QVUIE_TabReportsFollowUpTimeLine,
  QVUIE_TabReportsFollowUpPlots,
  QVUIE_TabReportsExplore,
  QVUIE_DataExploreGridCell,
  QVUIE_DataExploreGlobalFilter,
  QVUIE_DataNewPrjReport,
  QVUIE_DataPrjReportWindow,
  QVUIE_TabScenario,
  QVUIE_ZephraAnalysisCriticality,
  QVUIE_SettingsTemplateExport,
  QVUIE_SettingsTemplateImport,
  QVUIE_ZephraTemplateExport,
  QVUIE_ZephraTemplateImport,
  QVUIE_PresentationView,
  QVUIE_LiveView,
};
using enum TQuillonUIEvent;

inline constexpr int kQuillonUIEventCount = 58;

// The letter of a code in the log string: codes 0 to 25 are "A" to "Z", 26 to 50 are "b" to "z"
// (no "a"), 51 to 57 are "1" to "7". A byte outside the enumeration gives "?".
constexpr char UIEventToChar(TQuillonUIEvent event) {
  const int code = static_cast<int>(event);
  if (code <= 25) return static_cast<char>('A' + code);
  if (code <= 50) return static_cast<char>('b' + (code - 26));
  if (code <= 57) return static_cast<char>('1' + (code - 51));
  return '?';
}

}  // namespace quillon
