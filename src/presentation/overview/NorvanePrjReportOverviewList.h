#pragma once

// Which project reports the presentation's report overview lists, in which order, and which of
// their elements it shows: pure functions over the registry's lists, so the page only lays out
// their results. Main thread (the rows are the registry's).

#include <QString>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/DateTime.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reports/INorvaneProjectReportElementItem.h"
#include "model/reports/INorvaneProjectReportItem.h"

namespace quillon {

struct TPrjReportOverviewFilter {
  // One bit per project status (bit number = the status's ordinal); Active only at first.
  std::uint32_t IncludePrjStatus = 1u << 2;
  std::set<std::int32_t> ExcludedProjects;
  // Hidden projects are left out while set.
  bool UseExcludedProjects = true;
  // Reports dated earlier are left out; 0: no limit.
  TDateTime ExcludeReportBefore = 0;
};

struct TPrjReportOverviewList {
  std::vector<std::int32_t> PrjIdList;
  std::vector<std::shared_ptr<INorvaneProjectReportItem>> Reports;
};

// The latest report of every project that passes the filter (deleted projects and reports never
// do), ordered by priority (positive ones first, smallest first; then the others, largest first),
// then report date, then report id.
TPrjReportOverviewList SelectOverviewReports(const std::vector<std::shared_ptr<INorvaneProjectsItem>>& Projects,
                                            const std::vector<std::shared_ptr<INorvaneProjectReportItem>>& Reports,
                                            const TPrjReportOverviewFilter& Filter);

// The live elements of one report by sort order, kind, then id.
std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> OverviewReportElements(
    const std::vector<std::shared_ptr<INorvaneProjectReportElementItem>>& Elements, std::int32_t PrjRepId);

// The element's kind name ("Info", a text's usage tag, "Milestones", ...).
QString OverviewElementTypeName(const INorvaneProjectReportElementItem& Element);
// Text elements used as "Notes" (exactly) never show in presentation mode.
bool ShownInPresentation(const INorvaneProjectReportElementItem& Element);
// The kind names the listed projects' elements use ("Notes" left out); a fixed five when none.
std::set<QString> UsedElementTypes(const std::vector<std::shared_ptr<INorvaneProjectReportElementItem>>& Elements,
                                   const std::vector<std::int32_t>& PrjIdList);

// "PlainText" and "Monospaced" of one element's stored data, parsed on its own: data that is empty
// or no JSON object gives an empty text.
struct TPrjReportElementText {
  QString PlainText;
  bool Monospaced = false;
  bool Parsed = false;
};
TPrjReportElementText ReadElementText(const std::string& Data);

}  // namespace quillon
