/*
 * Filters projects, picks one report for each that remains and sorts the picks; further helpers
 * order a report's elements, name their kinds and read their stored text. The project ids returned
 * beside the reports have the form UsedElementTypes takes, so both can work on the same selection.
 * No state is kept between calls, and null list entries are skipped.
 */
#include "presentation/overview/NorvanePrjReportOverviewList.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "reports/NorvaneProjectReportFunctions.h"

namespace quillon {
namespace {

// Reduces a difference to -1, 0 or 1, so priorities, dates and ids can share one int result in the
// comparison below.
template <typename T>
int Sign(T Value) {
  return (Value > T(0)) - (Value < T(0));
}

}  // namespace

TPrjReportOverviewList SelectOverviewReports(const std::vector<std::shared_ptr<INorvaneProjectsItem>>& Projects,
                                            const std::vector<std::shared_ptr<INorvaneProjectReportItem>>& Reports,
                                            const TPrjReportOverviewFilter& Filter) {
  TPrjReportOverviewList Result;
  for (const auto& Project : Projects) {
    if (!Project || Project->GetIsDeleted()) continue;
    const int Status = static_cast<int>(Project->GetPrjStatus());
    // The default mask 1u << 2 is 4 and passes only status 2. The range test stands first because
    // shifting by the width of the type or more is undefined.
    if (Status > 7 || !(Filter.IncludePrjStatus & (1u << Status))) continue;
    if (Filter.UseExcludedProjects && Filter.ExcludedProjects.contains(Project->GetPrjID())) continue;
    // The id is listed even if the project turns out to have no report.
    Result.PrjIdList.push_back(Project->GetPrjID());
  }
  for (const auto& Report : Reports) {
    if (!Report || Report->GetIsDeleted()) continue;
    if (std::find(Result.PrjIdList.begin(), Result.PrjIdList.end(), Report->GetPrjId()) == Result.PrjIdList.end()) continue;
    if (Report->GetReportDate() < Filter.ExcludeReportBefore) continue;
    const auto Same = std::find_if(Result.Reports.begin(), Result.Reports.end(),
                                   [&](const auto& Kept) { return Kept->GetPrjId() == Report->GetPrjId(); });
    if (Same == Result.Reports.end()) {
      Result.Reports.push_back(Report);
    } else if (Report->GetReportDate() > (*Same)->GetReportDate()) {
      Result.Reports.erase(Same);
      Result.Reports.push_back(Report);
    }
  }
  auto Compare = [](const INorvaneProjectReportItem& L, const INorvaneProjectReportItem& R) {
    // Widened to long long because the difference of two 32-bit values can overflow an int.
    int S = Sign(static_cast<long long>(L.GetPriority()) - R.GetPriority());
    // Priorities 2 and 5 give -1, so 2 comes first. For 5 and 0 the sign 1 is flipped to -1 and 5
    // comes first; for 0 and -1 it is flipped likewise and 0 comes first.
    if (!(L.GetPriority() > 0 && R.GetPriority() > 0)) S = -S;
    if (S == 0) S = Sign(L.GetReportDate() - R.GetReportDate());
    if (S == 0) S = Sign(static_cast<long long>(L.GetPrjRepId()) - R.GetPrjRepId());
    return S;
  };
  std::stable_sort(Result.Reports.begin(), Result.Reports.end(),
                   [&](const auto& L, const auto& R) { return Compare(*L, *R) < 0; });
  return Result;
}

std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> OverviewReportElements(
    const std::vector<std::shared_ptr<INorvaneProjectReportElementItem>>& Elements, std::int32_t PrjRepId) {
  std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> Result;
  for (const auto& Element : Elements) {
    if (Element && !Element->GetIsDeleted() && Element->GetPrjRepId() == PrjRepId) Result.push_back(Element);
  }
  // Comparing tuples moves on to the next field only when the earlier ones are equal; the id
  // settles elements that share sort order and kind.
  std::stable_sort(Result.begin(), Result.end(), [](const auto& A, const auto& B) {
    return std::make_tuple(A->GetSortOrder(), A->GetElementType(), A->GetPrjRepElementId()) <
           std::make_tuple(B->GetSortOrder(), B->GetElementType(), B->GetPrjRepElementId());
  });
  return Result;
}

QString OverviewElementTypeName(const INorvaneProjectReportElementItem& Element) {
  return QString::fromStdString(
      NorvaneProjectReportFunctions_GetElementTypeNameOf(Element.GetElementType(), Element.GetUsageType()));
}

bool ShownInPresentation(const INorvaneProjectReportElementItem& Element) {
  return !(Element.GetElementType() == 1 && Element.GetUsageType() == "Notes");
}

std::set<QString> UsedElementTypes(const std::vector<std::shared_ptr<INorvaneProjectReportElementItem>>& Elements,
                                   const std::vector<std::int32_t>& PrjIdList) {
  std::set<QString> Used;
  for (const auto& Element : Elements) {
    if (!Element) continue;
    if (std::find(PrjIdList.begin(), PrjIdList.end(), Element->GetPrjId()) == PrjIdList.end()) continue;
    const QString Name = OverviewElementTypeName(*Element);
    if (Name != QLatin1String("Notes") && !Name.isEmpty()) Used.insert(Name);
  }
  // Reached also when the listed projects have nothing but "Notes" elements, so the result is
  // never empty.
  if (Used.empty()) {
    Used = {QStringLiteral("Info"), QStringLiteral("Summary"), QStringLiteral("Report"), QStringLiteral("Headline"),
            QStringLiteral("Milestones")};
  }
  return Used;
}

TPrjReportElementText ReadElementText(const std::string& Data) {
  TPrjReportElementText Result;
  if (Data.empty()) return Result;
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(QByteArray::fromStdString(Data), &Error);
  // Valid JSON whose top level is an array is turned down here too, and Parsed stays false.
  if (Error.error != QJsonParseError::NoError || !Document.isObject()) return Result;
  const QJsonObject Object = Document.object();
  // A missing or non-string value gives an empty text while Parsed still becomes true, so a caller
  // can tell an empty text from unreadable data.
  Result.PlainText = Object.value(QStringLiteral("PlainText")).toString();
  Result.Monospaced = Object.value(QStringLiteral("Monospaced")).toBool(false);
  Result.Parsed = true;
  return Result;
}

}  // namespace quillon
