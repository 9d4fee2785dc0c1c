#pragma once

// The rules the project reports share (the report list, the report elements, the add-element
// dialog and the presentation's report overview): element kinds and their display names, a
// project's reports in their fixed order, creating a report with its snapshot of figures and its
// first elements, refreshing the snapshot, generating the content of the element kinds whose
// content comes from the plan, setting members of an element's JSON content, who may edit a
// project's reports, and the 30 value keywords (»Name«) that report texts may hold.
//
// These functions work on rows of the data registry and never touch the screen. Main thread only
// (they read and write rows the pages show). Database reads go through the registry's stores
// (reported and planned work sums, the reached date of a milestone); a store that throws passes
// its error on, with the rows changed so far kept in memory and unsaved.
//
// Priority without priority points: the snapshot writes Priority and PriorityLow 0 when the project
// has no open priority point (priority numbers start at 1), and every display treats a priority of
// 0 or less, or of 99999 or more (rows written by older versions), as "none"
// (NorvaneProjectReportFunctions_HasPriority).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/INorvaneProjectReportElementItem.h"
#include "model/reports/INorvaneProjectReportItem.h"

namespace quillon {

using TNorvaneProjectReportList = std::vector<std::shared_ptr<INorvaneProjectReportItem>>;

// Element kinds as stored in ElementType.
enum class TNorvaneProjectReportElementKind : int32_t {
  Info = 0,
  Text = 1,
  Milestones = 2,
  Progress = 3,
  Headline = 4,
  ScheduledDevelopers = 5,
};

// The 30 value keywords in their fixed order.
enum class TNorvaneProjectReportFunctions_ValueKeywords : int32_t {
  NPRF_ReportedWork = 0,
  NPRF_EstimatedTotal,
  NPRF_EstimatedTotal10,
  NPRF_EstimatedTotal25,
  NPRF_EstimatedTotal50,
  NPRF_EstimatedTotal75,
  NPRF_EstimatedTotal90,
  NPRF_EstimatedLeft,
  NPRF_EstimatedLeft10,
  NPRF_EstimatedLeft25,
  NPRF_EstimatedLeft50,
  NPRF_EstimatedLeft75,
  NPRF_EstimatedLeft90,
  NPRF_Scheduled,
  NPRF_ReportedCost,
  NPRF_EstimatedCost,
  NPRF_EstimatedCost10,
  NPRF_EstimatedCost25,
  NPRF_EstimatedCost50,
  NPRF_EstimatedCost75,
  NPRF_EstimatedCost90,
  NPRF_NrOfActivities,
  NPRF_NrOfScheduledActivities,
  NPRF_NrOfCompletedActivities,
  NPRF_NrOfCompletedButActivities,
  NPRF_NrOfRunningActivities,
  NPRF_NrOfUnresolvedRisks,
  NPRF_RiskExpectancy,
  NPRF_Priority,
  NPRF_PriorityLow,
};
inline constexpr int32_t kNorvaneProjectReportKeywordCount = 30;

// Whether to take a full snapshot even for a report not dated today.
enum class TNorvaneReportSnapshotForce : uint8_t { No, Yes };
// Whether CreateNewReport saves the registry.
enum class TNorvaneReportSave : uint8_t { No, Yes };

// The project's reports that are not deleted (ReportDate earlier than Before when Before is not 0),
// newest date first, on equal dates the higher PrjRepId first.
TNorvaneProjectReportList NorvaneProjectReportFunctions_MakeReportListForProject(
    const std::shared_ptr<INorvaneProjectsItem>& Project, INorvaneDataStore& Store, TDateTime Before);

// A new report of Project dated Date (0: today) with its snapshot (forced when not dated today)
// and its first elements (a copy of the newest older report's elements, or the five defaults).
// Null without a project or when the store makes no row. Save: SaveToStorage afterwards.
std::shared_ptr<INorvaneProjectReportItem> NorvaneProjectReportFunctions_CreateNewReport(
    const std::shared_ptr<INorvaneProjectsItem>& Project, const std::shared_ptr<INorvanePersonsItem>& Author,
    INorvaneDataStore& Store, TNorvaneReportSave Save, TDateTime Date);

// Refreshes the report's figures: a full snapshot on the report's own date (or forced), the late
// reported work for a past report, nothing for a future one. Throws std::runtime_error
// "Report / Project missmatch" when the report is not of the project (nothing changed). A past
// report refreshed without author records EditPersonId 0.
void NorvaneProjectReportFunctions_UpdateReportSnapshot(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                        const std::shared_ptr<INorvaneProjectsItem>& Project,
                                                        const std::shared_ptr<INorvanePersonsItem>& Author,
                                                        INorvaneDataStore& Store, TNorvaneReportSnapshotForce Force);

void NorvaneProjectReportFunctions_CreateDefaultElements(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                         INorvaneDataStore& Store, const TNorvaneProjectReportList& Older);

// A new element row of the report (inserted at once) of that kind and usage, with its first
// generated content. Null when the store makes no row.
std::shared_ptr<INorvaneProjectReportElementItem> NorvaneProjectReportFunctions_NewReportElement(
    const std::shared_ptr<INorvaneProjectReportItem>& Report, int32_t Kind, const std::string& Usage,
    INorvaneDataStore& Store, const TNorvaneProjectReportList& Older);

// Regenerates the generated content of the element's kind (info, milestones, progress, scheduled
// developers); Height is the milestones element's height (59 or less: 90).
void NorvaneProjectReportFunctions_UpdateElementContent(const std::shared_ptr<INorvaneProjectReportItem>& Report,
                                                        const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                        INorvaneDataStore& Store, const TNorvaneProjectReportList& Older,
                                                        int32_t Height, TNorvaneReportSnapshotForce Force);

// Set one member of the element's JSON object (content that is no object starts a new object);
// a member of that name is replaced, whatever its type, and moves to the end.
void NorvaneProjectReportFunctions_SetElementDataString(const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                        const std::string& Name, const std::string& Value);
void NorvaneProjectReportFunctions_SetElementDataInteger(const std::shared_ptr<INorvaneProjectReportElementItem>& Element,
                                                         const std::string& Name, int64_t Value);

// True without a person, for an administrator and for the project's responsible person. A person
// who is neither needs a project (false without one).
bool NorvaneProjectReportFunctions_MayEditReports(const std::shared_ptr<INorvanePersonsItem>& Person,
                                                  const std::shared_ptr<INorvaneProjectsItem>& Project);

// The element's display name: "Info", the text's usage tag ("Text" when empty), "Milestones",
// "Progress", "Headline", "Scheduled developers"; empty without element or for an unknown kind.
std::string NorvaneProjectReportFunctions_GetElementTypeName(const std::shared_ptr<INorvaneProjectReportElementItem>& Element);
std::string NorvaneProjectReportFunctions_GetElementTypeNameOf(int32_t Kind, const std::string& Usage);

// The keyword ("»ReportedWork«" ...) and its description; empty outside 0 to 29.
std::string NorvaneProjectReportFunctions_GetValueKeywordText(TNorvaneProjectReportFunctions_ValueKeywords Keyword);
std::string NorvaneProjectReportFunctions_GetValueKeywordDescription(TNorvaneProjectReportFunctions_ValueKeywords Keyword);
// The report's value of the keyword: floats as whole numbers (7 significant digits, exponent form
// beyond), integers in decimal; the installed format settings' decimal separator.
std::string NorvaneProjectReportFunctions_GetValueKeywordValue(TNorvaneProjectReportFunctions_ValueKeywords Keyword,
                                                               const INorvaneProjectReportItem& Report);
// Every keyword of the text replaced by the report's value (case-sensitive). A text without "»"
// comes back unchanged.
std::string NorvaneProjectReportFunctions_ReplaceValueKeywords(const std::string& Text,
                                                               const INorvaneProjectReportItem& Report);

// A float written as the keywords write it: 100.4 gives "100"; 12345678 gives "1.234568E7".
std::string NorvaneProjectReportFunctions_FormatWholeNumber(double Value);
// Whether a stored priority is a real priority number (not the "no priority point" sentinel).
bool NorvaneProjectReportFunctions_HasPriority(int32_t Priority);

}  // namespace quillon
