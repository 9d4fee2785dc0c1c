// The project report functions on a real registry (SQLite and PostgreSQL): a new report's snapshot
// and first elements, copies from the previous report, refreshes of past and future reports, the
// generated contents per element kind, member setters, the editing right, and the 30 keywords.

#include "reports/NorvaneProjectReportFunctions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FormatSettings.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/support/PlanTestDatabase.h"
#include "reports/support/ReportTestPlan.h"
#include "support/SessionLocale.h"

namespace quillon {
namespace {

using test::ReportTestPlan;
using K = TNorvaneProjectReportFunctions_ValueKeywords;

// Each TEST_P body runs once per dialect, and Google Test makes a fresh fixture object for every
// run. Tests may therefore pause the project, add work or clear priority points without disturbing
// one another.
class ReportFunctionsTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    plan_ = std::make_unique<ReportTestPlan>(GetParam());
  }
  TNorvaneDataRegistry& R() { return plan_->Registry(); }
  // Walks the registry's whole element list and keeps the report's rows that are not flagged as
  // deleted. The result keeps the list's order, and tests that index into it (elements[3],
  // firstElements[1]) depend on that.
  std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> ElementsOf(const std::shared_ptr<INorvaneProjectReportItem>& Report) {
    std::vector<std::shared_ptr<INorvaneProjectReportElementItem>> out;
    for (const auto& e : R().GetProjectReportElementList()) {
      if (e->GetPrjRepId() == Report->GetPrjRepId() && !e->GetIsDeleted()) out.push_back(e);
    }
    return out;
  }
  // A Date of 0 produces a report dated today, as the first test checks. Other tests pass a
  // shifted date to get a past or a future report.
  std::shared_ptr<INorvaneProjectReportItem> NewReport(TDateTime Date) {
    return NorvaneProjectReportFunctions_CreateNewReport(plan_->Project, plan_->Responsible, R(), TNorvaneReportSave::Yes, Date);
  }
  std::unique_ptr<ReportTestPlan> plan_;
};

TEST_P(ReportFunctionsTest, AFirstReportTakesItsSnapshotAndGetsTheFiveDefaultElements) {
  const auto report = NewReport(0);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetReportDate(), ReportTestPlan::Today());
  EXPECT_EQ(report->GetByPersonId(), plan_->Responsible->GetPersonID());
  EXPECT_EQ(report->GetEditPersonId(), -1);
  EXPECT_EQ(report->GetPrjStatus(), static_cast<int32_t>(PRJSTATUS_ACTIVE));
  // Reported work counts the days before the report's date only.
  EXPECT_FLOAT_EQ(report->GetReportedWork(), 8);
  // Estimated totals include the work already reported: 158 less the 8 reported leaves 150. A
  // change to the plan's reported work therefore shifts all of these totals, as the refresh test
  // shows for the 90 value.
  EXPECT_FLOAT_EQ(report->GetEstimatedTotal(), 158);
  EXPECT_FLOAT_EQ(report->GetEstimatedTotal10(), 128);
  EXPECT_FLOAT_EQ(report->GetEstimatedTotal25(), 158);
  EXPECT_FLOAT_EQ(report->GetEstimatedTotal50(), 208);
  EXPECT_FLOAT_EQ(report->GetEstimatedTotal75(), 258);
  EXPECT_FLOAT_EQ(report->GetEstimatedTotal90(), 288);
  EXPECT_FLOAT_EQ(report->GetScheduled(), 23);
  EXPECT_FLOAT_EQ(report->GetEstimatedCost(), 5000);
  // The hidden activity is not counted; the ongoing one counts as running although scheduled.
  EXPECT_EQ(report->GetNrOfActivities(), 5);
  // The four counts from here on add up to 4 while the total is 5, so they must not be read as a
  // complete split of the activities.
  EXPECT_EQ(report->GetNrOfScheduledActivities(), 1);
  EXPECT_EQ(report->GetNrOfCompletedActivities(), 1);
  EXPECT_EQ(report->GetNroOfCompletedButActivities(), 1);
  EXPECT_EQ(report->GetNrOfRunningActivities(), 1);
  EXPECT_EQ(report->GetNrOfUnresolvedRisks(), 1);
  EXPECT_FLOAT_EQ(report->GetRiskExpectancy(), 20);
  // Open priority points 3, 7 and 5; the reached one (1) is ignored.
  EXPECT_EQ(report->GetPriority(), 3);
  // The smallest open number becomes the priority and the largest the low priority, here 3 and 7.
  // Counting the reached point would have turned the first value into 1.
  EXPECT_EQ(report->GetPriorityLow(), 7);

  const auto elements = ElementsOf(report);
  ASSERT_EQ(elements.size(), 5u);
  const std::vector<std::string> names = {"Info", "Summary", "Report", "Milestones", "Progress"};
  // Sort orders start at 0 and follow the order of creation, so one index serves for both the name
  // and the sort order.
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(NorvaneProjectReportFunctions_GetElementTypeName(elements[i]), names[i]);
    EXPECT_EQ(elements[i]->GetSortOrder(), static_cast<int32_t>(i));
  }
  // The info element holds data about the previous report, and here there is none. The next test
  // shows it filled with that report's date and id.
  EXPECT_EQ(elements[0]->GetData(), "");
  // Progress data is an array with one entry per report, the new report included, so a first
  // report already has one entry.
  const auto progress = nlohmann::json::parse(elements[4]->GetData());
  ASSERT_TRUE(progress.is_array());
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0]["Date"], "2025-01-15");
  EXPECT_DOUBLE_EQ(progress[0]["LastP90"].get<double>(), 288);
  // Milestones of the report's own day: the four that are no start point, with the default height.
  const auto milestones = nlohmann::json::parse(elements[3]->GetData());
  EXPECT_EQ(milestones["Height"], 90);
  ASSERT_EQ(milestones["Milestones"].size(), 4u);
  EXPECT_EQ(milestones["Milestones"][0]["Name"], "Beta");
  EXPECT_EQ(milestones["Milestones"][0]["DateDone_P50"], "2025-03-01");
  // 1899-12-30 is day zero of TDateTime: a milestone that has not been reached is written with
  // that date, not with an empty string or null.
  EXPECT_EQ(milestones["Milestones"][0]["ReachedDate"], "1899-12-30");
}

TEST_P(ReportFunctionsTest, ASecondReportCopiesTheElementsAndOnlyTheTextsMarkedForCopying) {
  const auto first = NewReport(IncDay(ReportTestPlan::Today(), -7));
  auto firstElements = ElementsOf(first);
  ASSERT_EQ(firstElements.size(), 5u);
  // A past report gets no generated milestones (element creation never forces).
  EXPECT_EQ(firstElements[3]->GetData(), "");
  // The quotes and the umlaut make sure that the text survives being written as JSON, copied to
  // the next report and parsed again.
  NorvaneProjectReportFunctions_SetElementDataString(firstElements[1], "PlainText", "Summary \"text\" ä");
  // The marker is the string "true", not a JSON boolean. It is dropped from the copy, so the new
  // report's text starts out unmarked.
  NorvaneProjectReportFunctions_SetElementDataString(firstElements[1], "CopyText", "true");
  NorvaneProjectReportFunctions_SetElementDataString(firstElements[1], "Monospaced", "true");
  NorvaneProjectReportFunctions_SetElementDataInteger(firstElements[1], "Height", 120);
  // Without the CopyText marker the text stays behind, while display height and visibility, which
  // are fields of the element and not part of its data, are still carried over.
  NorvaneProjectReportFunctions_SetElementDataString(firstElements[2], "PlainText", "not copied");
  firstElements[2]->SetDisplayHeight(77);
  firstElements[2]->SetVisibility(1);
  // Info and Progress swap places, so that a copy which merely numbered the elements afresh from 0
  // would be noticed.
  firstElements[0]->SetSortOrder(4);
  firstElements[4]->SetSortOrder(0);
  ASSERT_TRUE(R().SaveToStorage());

  const auto second = NewReport(0);
  const auto elements = ElementsOf(second);
  ASSERT_EQ(elements.size(), 5u);
  // Looks elements up by kind name, because the swapped sort orders make positions a poor guide to
  // which element is which.
  std::map<std::string, std::shared_ptr<INorvaneProjectReportElementItem>> byName;
  for (const auto& e : elements) byName[NorvaneProjectReportFunctions_GetElementTypeName(e)] = e;
  const auto summary = nlohmann::json::parse(byName["Summary"]->GetData());
  EXPECT_EQ(summary["PlainText"], "Summary \"text\" ä");
  EXPECT_EQ(summary["Monospaced"], "true");
  EXPECT_EQ(summary["Height"], 120);
  EXPECT_FALSE(summary.contains("CopyText"));
  // Stored compactly, with every character outside ASCII escaped.
  EXPECT_NE(byName["Summary"]->GetData().find("\\u00e4"), std::string::npos);
  EXPECT_EQ(byName["Report"]->GetData(), "");
  EXPECT_EQ(byName["Report"]->GetDisplayHeight(), 77);
  EXPECT_EQ(byName["Report"]->GetVisibility(), 1);
  EXPECT_EQ(byName["Info"]->GetSortOrder(), 4);
  EXPECT_EQ(byName["Progress"]->GetSortOrder(), 0);
  const auto info = nlohmann::json::parse(byName["Info"]->GetData());
  // FromDate is the date of the previous report: 2025-01-15 less 7 days.
  EXPECT_EQ(info["FromDate"], "2025-01-08");
  EXPECT_EQ(info["LastReportId"], first->GetPrjRepId());
  const auto progress = nlohmann::json::parse(byName["Progress"]->GetData());
  // Entries run from the oldest report to the new one.
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(progress[0]["Date"], "2025-01-08");
  EXPECT_EQ(progress[1]["Date"], "2025-01-15");

  // A date of 0 sets no limit, and the newest report comes first.
  const auto list = NorvaneProjectReportFunctions_MakeReportListForProject(plan_->Project, R(), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], second);
  // The limit is exclusive: the report dated today drops out and only the one from 2025-01-08
  // remains.
  EXPECT_EQ(NorvaneProjectReportFunctions_MakeReportListForProject(plan_->Project, R(), ReportTestPlan::Today()).size(), 1u);
}

TEST_P(ReportFunctionsTest, RefreshingAPastReportAbsorbsLateWorkAndAFutureReportStaysAsItIs) {
  const TDateTime yesterday = IncDay(ReportTestPlan::Today(), -1);
  const auto past = NewReport(yesterday);
  EXPECT_FLOAT_EQ(past->GetReportedWork(), 8);
  const float total90 = past->GetEstimatedTotal90();
  // No work has come in since the report was made, so the figures stay. The person who refreshed
  // is recorded all the same.
  NorvaneProjectReportFunctions_UpdateReportSnapshot(past, plan_->Project, plan_->Other, R(), TNorvaneReportSnapshotForce::No);
  EXPECT_FLOAT_EQ(past->GetReportedWork(), 8);
  EXPECT_EQ(past->GetEditPersonId(), plan_->Other->GetPersonID());

  // With the report dated 2025-01-14, this work falls on 2025-01-13 and so lies before the
  // report's date. It counts, and 8 becomes 16.
  plan_->Report(IncDay(yesterday, -1), 8);  // reported late for the day before yesterday
  // The status change is a probe: a full new snapshot would pick up the paused status, while
  // absorbing late work must leave the old one in place.
  plan_->Project->SetPrjStatus(PRJSTATUS_PAUSED);
  NorvaneProjectReportFunctions_UpdateReportSnapshot(past, plan_->Project, plan_->Other, R(), TNorvaneReportSnapshotForce::No);
  EXPECT_FLOAT_EQ(past->GetReportedWork(), 16);
  // The total grows by the same 8 as the reported work, so the work left under this estimate does
  // not change.
  EXPECT_FLOAT_EQ(past->GetEstimatedTotal90(), total90 + 8);
  EXPECT_EQ(past->GetPrjStatus(), static_cast<int32_t>(PRJSTATUS_ACTIVE));  // no new snapshot

  const auto future = NewReport(IncDay(ReportTestPlan::Today(), 1));
  const float reported = future->GetReportedWork();
  // This work is dated before the future report's date, so a recalculation would count it. The
  // unchanged value and the editor id of -1 show that the refresh left the report alone.
  plan_->Report(ReportTestPlan::Today(), 8);
  NorvaneProjectReportFunctions_UpdateReportSnapshot(future, plan_->Project, plan_->Other, R(), TNorvaneReportSnapshotForce::No);
  EXPECT_FLOAT_EQ(future->GetReportedWork(), reported);
  EXPECT_EQ(future->GetEditPersonId(), -1);
}

TEST_P(ReportFunctionsTest, ASnapshotOfAnotherProjectIsRefusedAndChangesNothing) {
  const auto report = NewReport(0);
  auto other = R().NewProjectsItem(plan_->Responsible);
  const float before = report->GetReportedWork();
  // A try block is used instead of EXPECT_THROW so that the message can be checked too. The text
  // is compared letter by letter, so a change of its spelling where it is thrown has to be
  // repeated here. Force::Yes does not get round the refusal.
  try {
    NorvaneProjectReportFunctions_UpdateReportSnapshot(report, other, nullptr, R(), TNorvaneReportSnapshotForce::Yes);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Report / Project missmatch");
  }
  EXPECT_FLOAT_EQ(report->GetReportedWork(), before);
}

TEST_P(ReportFunctionsTest, AProjectWithoutOpenPriorityPointsHasNoPriority) {
  // Has to happen before the report is created, because the priorities are taken into the snapshot
  // at that moment.
  for (const auto& m : R().GetMilestonesList()) m->SetPriopoint(false);
  const auto report = NewReport(0);
  EXPECT_EQ(report->GetPriority(), 0);
  EXPECT_EQ(report->GetPriorityLow(), 0);
  EXPECT_FALSE(NorvaneProjectReportFunctions_HasPriority(report->GetPriority()));
  EXPECT_TRUE(NorvaneProjectReportFunctions_HasPriority(3));
  // Besides 0, the value 99999 also counts as having no priority.
  EXPECT_FALSE(NorvaneProjectReportFunctions_HasPriority(99999));
}

TEST_P(ReportFunctionsTest, GeneratedContentsFollowTheirKindsRules) {
  const auto report = NewReport(0);
  // Passing the report's own date leaves the report itself out, so the list holds only earlier
  // reports.
  const auto older = NorvaneProjectReportFunctions_MakeReportListForProject(plan_->Project, R(), report->GetReportDate());
  auto element = NorvaneProjectReportFunctions_NewReportElement(report, 2, "", R(), older);
  // Heights below 60 are replaced by the default of 90 and not raised to 60: 59 gives 90, while 60
  // and 300 are kept.
  const std::pair<int32_t, int> heights[] = {{0, 90}, {59, 90}, {60, 60}, {300, 300}};
  for (const auto& [height, stored] : heights) {
    NorvaneProjectReportFunctions_UpdateElementContent(report, element, R(), older, height, TNorvaneReportSnapshotForce::No);
    EXPECT_EQ(nlohmann::json::parse(element->GetData())["Height"], stored) << height;
  }
  // Scheduled developers: everybody with planned work in the project from the report's date.
  auto developers = NorvaneProjectReportFunctions_NewReportElement(report, 5, "", R(), older);
  const auto devs = nlohmann::json::parse(developers->GetData());
  ASSERT_EQ(devs.size(), 2u);
  EXPECT_EQ(devs[0]["Developer"], "RP");
  EXPECT_DOUBLE_EQ(devs[0]["ScheduledWork"].get<double>(), 20);
  // The colour is stored as a string holding the unsigned decimal value, here "4281558732".
  // Treated as a signed 32-bit number it would come out negative.
  EXPECT_EQ(devs[0]["Color"], std::to_string(0xFF3366CCu));
  EXPECT_EQ(devs[1]["Developer"], "OT");
  // A notes text is created visible to the responsible person only; a headline gets no content.
  auto notes = NorvaneProjectReportFunctions_NewReportElement(report, 1, "Notes", R(), older);
  // The usage name passed at creation, not the kind number alone, decides this initial visibility.
  EXPECT_EQ(notes->GetVisibility(), 1);
  auto headline = NorvaneProjectReportFunctions_NewReportElement(report, 4, "", R(), older);
  EXPECT_EQ(headline->GetData(), "");
}

// The name generator's result becomes part of each test's name, so it must be unique per dialect
// and use only characters that Google Test accepts.
INSTANTIATE_TEST_SUITE_P(Dialects, ReportFunctionsTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return test::DialectName(info.param); });

// --- Pure rules: no database needed; rows from the registry's placeholders of an in-memory plan ---

class ReportRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { plan_ = std::make_unique<ReportTestPlan>(); }
  // No snapshot function is called here, so tests set the figures they rely on themselves.
  std::shared_ptr<INorvaneProjectReportItem> Report() {
    auto report = plan_->Registry().NewProjectReportItem(nullptr, plan_->Project, ReportTestPlan::Today());
    return report;
  }
  std::unique_ptr<ReportTestPlan> plan_;
};

TEST_F(ReportRulesTest, KeywordsAreReplacedCaseSensitivelyByWholeNumbers) {
  auto report = Report();
  // The fractions are chosen to show the order of steps: 250.6 - 100.4 = 150.2 gives 150, whereas
  // rounding first would give 251 - 100 = 151.
  report->SetReportedWork(100.4f);
  report->SetEstimatedTotal(250.6f);
  report->SetPriority(3);
  struct Case {
    const char* Name;
    const char* Text;
    const char* Expected;
  };
  // Text between guillemets that matches no keyword exactly is left as it stands, guillemets
  // included, and every occurrence of a known keyword is replaced.
  const Case cases[] = {
      {"left of total", "»EstimatedLeft« of »EstimatedTotal«", "150 of 251"},
      {"twice", "»ReportedWork« and »ReportedWork«", "100 and 100"},
      {"lower case stays", "»reportedwork«", "»reportedwork«"},
      {"no keyword", "»Nothing« here", "»Nothing« here"},
      {"integer", "prio »Priority«", "prio 3"},
      {"no guillemet", "plain text", "plain text"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NorvaneProjectReportFunctions_ReplaceValueKeywords(c.Text, *report), c.Expected) << c.Name;
}

TEST_F(ReportRulesTest, LargeValuesAreWrittenInExponentFormAndTheLocaleSeparatorIsUsed) {
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(9999999), "9999999");
  // A small negative value rounds to a plain "0", without a minus sign.
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(-0.3), "0");
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(-8.4), "-8");
  // Seven significant digits are kept, so 1.2345678 is rounded to 1.234568. Exponents carry
  // neither a plus sign nor leading zeros.
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(12345678), "1.234568E7");
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(10000000), "1E7");
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(-1e9), "-1E9");
  // Trailing zeros of the mantissa are dropped, and with them the separator when nothing follows
  // it, as in "1E7".
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(12500000), "1.25E7");
  FormatSettings comma;
  comma.decimalSeparator = ",";
  // These settings outlive this call, so the reset at the end must be reached. The checks in
  // between are EXPECTs, which carry on after a failure, where an ASSERT would return early and
  // leave the comma set for later tests.
  SetFormatSettings(comma);
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(12345678), "1,234568E7");
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(1e8), "1E8");
  EXPECT_EQ(NorvaneProjectReportFunctions_FormatWholeNumber(4567), "4567");
  ResetFormatSettings();
}

TEST_F(ReportRulesTest, ThereAreThirtyKeywordsEachWithItsDescription) {
  for (int32_t k = 0; k < kNorvaneProjectReportKeywordCount; ++k) {
    const auto keyword = static_cast<K>(k);
    const std::string text = NorvaneProjectReportFunctions_GetValueKeywordText(keyword);
    // rfind with position 0 can only match at the start, so this tests that the text begins with
    // the opening guillemet.
    EXPECT_EQ(text.rfind("»", 0), 0u) << k;
    EXPECT_FALSE(NorvaneProjectReportFunctions_GetValueKeywordDescription(keyword).empty()) << k;
  }
  // Keyword texts may differ from their enumerator names, so neither can be derived from the
  // other.
  EXPECT_EQ(NorvaneProjectReportFunctions_GetValueKeywordText(K::NPRF_Scheduled), "»ScheduledWork«");
  EXPECT_EQ(NorvaneProjectReportFunctions_GetValueKeywordText(K::NPRF_NrOfRunningActivities), "»NrOfOngoingActivities«");
  // Valid values run from 0 to 29. A value on either side of that range yields an empty string.
  EXPECT_EQ(NorvaneProjectReportFunctions_GetValueKeywordText(static_cast<K>(30)), "");
  EXPECT_EQ(NorvaneProjectReportFunctions_GetValueKeywordDescription(static_cast<K>(-1)), "");
}

TEST_F(ReportRulesTest, MemberSettersStartFromAnObjectAndReplaceAMemberOfAnyType) {
  auto element = plan_->Registry().NewProjectReportElementItem(Report());
  // Data that is empty, an array or not JSON at all is replaced by a new object. Existing members
  // survive, and nlohmann::json writes keys in sorted order, which is why Height comes before
  // PlainText in the expected text although the input has them the other way round.
  const std::pair<const char*, const char*> cases[] = {
      {"", R"({"PlainText":"x"})"},
      {"[1,2]", R"({"PlainText":"x"})"},
      {"not json", R"({"PlainText":"x"})"},
      {R"({"PlainText":"old","Height":3})", R"({"Height":3,"PlainText":"x"})"},
      {R"({"PlainText":true})", R"({"PlainText":"x"})"},
  };
  for (const auto& [before, after] : cases) {
    element->SetData(before);
    NorvaneProjectReportFunctions_SetElementDataString(element, "PlainText", "x");
    EXPECT_EQ(element->GetData(), after) << before;
  }
  // The old member is a string and the new one a number: the setter replaces the type along with
  // the value.
  element->SetData(R"({"Height":"90"})");
  NorvaneProjectReportFunctions_SetElementDataInteger(element, "Height", 120);
  EXPECT_EQ(element->GetData(), R"({"Height":120})");
}

TEST_F(ReportRulesTest, ReportsMayBeEditedByAdministratorsAndTheResponsiblePersonOnly) {
  auto& r = plan_->Registry();
  auto admin = r.NewPersonsItem("AD");
  admin->SetAdmin(true);
  auto deputy = plan_->Other;
  plan_->Project->SetDeputyAdministrators({deputy->GetPersonID()});
  // Without a person the function answers yes, even though a project is given.
  EXPECT_TRUE(NorvaneProjectReportFunctions_MayEditReports(nullptr, plan_->Project));
  // An administrator is accepted without looking at a project, so a null project is allowed here.
  EXPECT_TRUE(NorvaneProjectReportFunctions_MayEditReports(admin, nullptr));
  EXPECT_TRUE(NorvaneProjectReportFunctions_MayEditReports(plan_->Responsible, plan_->Project));
  // Being listed among the project's deputy administrators does not give the right to edit
  // reports.
  EXPECT_FALSE(NorvaneProjectReportFunctions_MayEditReports(deputy, plan_->Project));
  EXPECT_FALSE(NorvaneProjectReportFunctions_MayEditReports(plan_->Responsible, nullptr));
}

TEST_F(ReportRulesTest, DisplayNamesOfTheKinds) {
  // Usage matters for kind 1 only: it becomes the name itself, or "Text" when empty. An unknown
  // kind such as 6 has an empty name.
  const std::tuple<int32_t, const char*, const char*> cases[] = {
      {0, "", "Info"},       {1, "", "Text"},           {1, "Summary", "Summary"},
      {1, "Risks", "Risks"}, {2, "", "Milestones"},     {3, "", "Progress"},
      {4, "", "Headline"},   {5, "", "Scheduled developers"}, {6, "", ""}};
  for (const auto& [kind, usage, name] : cases)
    EXPECT_EQ(NorvaneProjectReportFunctions_GetElementTypeNameOf(kind, usage), name) << kind << usage;
  EXPECT_EQ(NorvaneProjectReportFunctions_GetElementTypeName(nullptr), "");
}

}  // namespace
}  // namespace quillon
