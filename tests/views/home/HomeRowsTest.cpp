// The latest-updates panel's activity-report and risk filters and the attention rows' contents, on small plans made in
// memory and real row widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <functional>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "fixture/PlanFixture.h"
#include "model/reports/TNorvaneActReportEntry.h"
#include "model/reports/TNorvaneRiskReportEntry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/home/rules/HomeLatestUpdatesRules.h"
#include "views/home/TQuillonHomeServices.h"
#include "views/home/TQuillon_HomeAttentionRow.h"
#include "widgets/TElidedLabel.h"

namespace quillon {
namespace {

// Wednesday 2026-03-04.
const TDateTime kRowsToday = EncodeDate(2026, 3, 4);

// A plan with one project and one risk in which Other is administrator, manager and default
// author, while Me has no role at all. A test can then give Me a single tie and see whether that
// alone gets a report listed.
struct TRiskPlan {
  TPlanFixture Plan;
  int32_t Me = 0;
  int32_t Other = 0;
  int32_t Prj = 0;
  std::shared_ptr<TNorvaneDiscRiskItem> Risk;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  // The order follows the ids: the project needs the category and its administrator, and the risk
  // needs the project and its manager.
  explicit TRiskPlan(TNorvaneProjectStatus Status = PRJSTATUS_ACTIVE)
  {
    Me = Plan.AddPerson({.Initials = "ME"})->GetPersonID();
    Other = Plan.AddPerson({.Initials = "OT"})->GetPersonID();
    const int32_t category = Plan.AddCategory({.Name = "C"})->GetCategoryId();
    Prj = Plan.AddProject({.Name = "P", .Category = category, .Administrator = Other, .Status = Status})->GetPrjID();
    Risk = Plan.AddDiscRisk({.Project = Prj, .Name = "R", .Manager = Other});
  }
  std::shared_ptr<TNorvaneRiskReportEntry> Report(TDateTime Date, const std::string& Comment = "level down",
                                                  int32_t Author = 0)
  {
    auto entry = std::make_shared<TNorvaneRiskReportEntry>();
    entry->SetDiscRiskId(Risk->GetDiscRiskId());
    entry->SetPrjId(Prj);
    // Author 0 stands for Other, so Me counts as the author just in the test that asks for it.
    entry->SetPersonID(Author != 0 ? Author : Other);
    entry->SetDate(Date);
    entry->SetRiskChange(true);
    entry->SetComment(Comment);
    return entry;
  }
  // Builds the tree anew on each call, so activities and dependencies added to the plan between
  // two calls are taken into account. Me is the reader and kRowsToday the current day.
  bool Passes(const INorvaneRiskReportEntry& Entry)
  {
    Tree = TNorvaneProjectTree::Create(Plan.Store());
    Tree->BuildFullTree();
    return HomeLatest_RiskReportPasses(Entry, *Plan.Store(), Tree.get(), Me, kRowsToday);
  }
};

struct TActReportCase {
  const char* Name;
  const char* Comment;
  bool ReaderIsDeveloper;  // else the reader administers the project
  bool Listed;
};

class HomeLatestActReportFilter : public ::testing::TestWithParam<TActReportCase> {};

// The activity is developed by Other. The filter is given the entry, the store and the reader,
// without a tree, so none is built here.
TEST_P(HomeLatestActReportFilter, AProjectsStartIsNewsOnlyForTheActivitysDeveloper)
{
  TRiskPlan plan;
  const auto act = plan.Plan.AddAct({.Project = plan.Prj, .Name = "A", .Developer = plan.Other});
  TNorvaneActReportEntry entry;
  entry.SetActId(act->GetActId());
  entry.SetPrjId(plan.Prj);
  entry.SetComment(GetParam().Comment);
  // Other develops the activity and administers the project; Me has neither role.
  const int32_t reader = GetParam().ReaderIsDeveloper ? plan.Other : plan.Me;
  EXPECT_EQ(HomeLatest_ActReportPasses(entry, *plan.Plan.Store(), reader), GetParam().Listed);
}

// The comment has to match "Project activated" exactly to be held back. With a blank after it, it
// counts as an ordinary update and is listed for Me as well.
const TActReportCase kActReportCases[] = {
    {"ActivatedForTheAdministrator", "Project activated", false, false},
    {"ActivatedForTheDeveloper", "Project activated", true, true},
    {"AnUpdateForTheAdministrator", "Half done", false, true},
    {"AnUpdateForTheDeveloper", "Half done", true, true},
    {"ActivatedWithABlankAfterIt", "Project activated ", false, true},
};
INSTANTIATE_TEST_SUITE_P(Reports, HomeLatestActReportFilter, ::testing::ValuesIn(kActReportCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HomeLatestRiskFilter, ThirtyFiveDaysOldIsListedThirtySixIsNot)
{
  TRiskPlan plan;
  // Makes Me involved, so that the report's age is the one thing that can decide.
  plan.Risk->SetRiskManager(plan.Me);
  EXPECT_TRUE(plan.Passes(*plan.Report(kRowsToday - 35)));
  EXPECT_FALSE(plan.Passes(*plan.Report(kRowsToday - 36)));
}

TEST(HomeLatestRiskFilter, ProjectActivatedAndPausedProjectsAreNeverListed)
{
  TRiskPlan plan;
  plan.Risk->SetRiskManager(plan.Me);
  EXPECT_FALSE(plan.Passes(*plan.Report(kRowsToday, "Project activated")));
  // A second plan, because the status is given when the project is created. In both plans Me
  // manages the risk and the report is from today, which leaves the comment or the status as the
  // reason for the rejection.
  TRiskPlan paused(PRJSTATUS_PAUSED);
  paused.Risk->SetRiskManager(paused.Me);
  EXPECT_FALSE(paused.Passes(*paused.Report(kRowsToday)));
}

TEST(HomeLatestRiskFilter, InvolvedAsAuthorManagerOrThroughAnActivityThatDependsOnTheFailure)
{
  TRiskPlan plan;
  // The baseline: without a tie to the risk, even a report from today is rejected. The two checks
  // that follow each add one tie.
  EXPECT_FALSE(plan.Passes(*plan.Report(kRowsToday)));
  EXPECT_TRUE(plan.Passes(*plan.Report(kRowsToday, "mine", plan.Me)));
  auto act = plan.Plan.AddAct({.Project = plan.Prj, .Name = "Fallback", .Developer = plan.Me});
  // Me becomes involved through developing an activity that depends on the risk's failure. The
  // report itself is still written by Other, and Other still manages the risk.
  plan.Plan.AddDependency(plan.Risk, act, {.SourceType = DEPENDENCY_RISKFAILED});
  EXPECT_TRUE(plan.Passes(*plan.Report(kRowsToday)));
}

// --- Attention rows ---

struct TActRowCase {
  const char* Name;
  // P1 and P2 go into the plan as P1 and P70, and Done as the hours already worked. The left
  // circle shows P1 minus Done, the right one P2 minus Done.
  double P1, P2, Done;
  TNorvaneActStatus Status;
  const char* Left;
  const char* Right;
  const char* HintStart;
};

class HomeAttentionActRowView : public ::testing::TestWithParam<TActRowCase> {};

TEST_P(HomeAttentionActRowView, CirclesShowWhatIsLeftAndSayWhy)
{
  const TActRowCase& c = GetParam();
  TPlanFixture plan;
  const int32_t me = plan.AddPerson({.Initials = "ME"})->GetPersonID();
  const int32_t category = plan.AddCategory({.Name = "C"})->GetCategoryId();
  const int32_t prj = plan.AddProject({.Name = "Prj", .Category = category})->GetPrjID();
  auto act = plan.AddAct({.Project = prj, .Name = "Build", .P1 = c.P1, .P70 = c.P2, .Status = c.Status, .Developer = me});
  act->SetPostReportWork(float(c.Done));
  auto tree = TNorvaneProjectTree::Create(plan.Store());
  // Built after the plan is complete, since the row's node is looked up in this tree.
  tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(tree->FindChild(act->GetActId(), NPTNODE_ACT, node));
  TQuillonHomeServices services;
  // Fixes the current day, so the row does not depend on the clock.
  services.Today = [] { return kRowsToday; };
  TQuillon_HomeAttentionActRow row(services, nullptr);
  // The row draws its contents from Node, so it is set before UpdateView.
  row.Node = node;
  row.UpdateView();
  EXPECT_EQ(row.TitleLabel()->text(), QStringLiteral("Build"));
  EXPECT_EQ(row.PathLabel()->text(), QStringLiteral("Prj"));
  EXPECT_EQ(row.LeftValue()->text(), QLatin1String(c.Left));
  EXPECT_EQ(row.RightValue()->text(), QLatin1String(c.Right));
  // Compares just the beginning of the hint, and prints the whole hint when the check fails.
  EXPECT_TRUE(row.LeftCircle()->toolTip().startsWith(QLatin1String(c.HintStart))) << row.LeftCircle()->toolTip().toStdString();
  EXPECT_EQ(row.RightCircle()->toolTip(), row.LeftCircle()->toolTip());
  EXPECT_EQ(row.SymbolHint(), QStringLiteral("Click to update Activity \"Build\" in \"Prj\""));
}

// Amounts below one hour keep a decimal and others are rounded: 4 - 3.6 gives 0.4, but 8 - 3.6 =
// 4.4 gives 4, and 20 - 7.4 = 12.6 gives 13. Past the estimates the left value turns negative, 4 -
// 9 = -5, while the right one stops at 0 instead of showing -1. The status COMPLEBUTRISK sets the
// left value to 0 although 10 - 2 hours would remain, and the right one still shows 20 - 2 = 18.
const TActRowCase kActRowCases[] = {
    {"BelowOneHourShowsADecimal", 4, 8, 3.6, ACTSTATUS_NORMAL, "0.4", "4", "At least 0.4 hours remains"},
    {"NegativeBelowOneHour", 4, 8, 4.4, ACTSTATUS_NORMAL, "-0.4", "4", "This activity has with"},
    {"ExactlyZero", 4, 8, 4, ACTSTATUS_NORMAL, "0", "4", "This activity has with"},
    {"RoundsToWholeHours", 20, 30, 7.4, ACTSTATUS_NORMAL, "13", "23", "At least 13 hours"},
    {"PastTheSeventyPercentValue", 4, 8, 9, ACTSTATUS_NORMAL, "-5", "0",
     "This activity activity is estimated to be completed."},
    {"CompletedButRiskShowsZero", 10, 20, 2, ACTSTATUS_COMPLEBUTRISK, "0", "18",
     "At least 0 hours remains"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HomeAttentionActRowView, ::testing::ValuesIn(kActRowCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TMilestoneRowCase {
  const char* Name;
  TDateTime DeadlineDate;
  // A fraction from 0 to 1; a negative value means there is no result to show.
  float Probability;
  const char* Caption;
  const char* Value;
};

class HomeAttentionMilestoneRowView : public ::testing::TestWithParam<TMilestoneRowCase> {};

TEST_P(HomeAttentionMilestoneRowView, DeadlinesSayLateOrTheirChance)
{
  const TMilestoneRowCase& c = GetParam();
  TPlanFixture plan;
  const int32_t category = plan.AddCategory({.Name = "C"})->GetCategoryId();
  const int32_t prj = plan.AddProject({.Name = "Prj", .Category = category})->GetPrjID();
  auto milestone = plan.AddMilestone({.Project = prj, .Name = "Ship", .Deadline = true, .DeadlineDate = c.DeadlineDate});
  milestone->SetDeadlineProbability(c.Probability);
  auto tree = TNorvaneProjectTree::Create(plan.Store());
  tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(tree->FindChild(milestone->GetMilestoneId(), NPTNODE_MILESTONE, node));
  TQuillonHomeServices services;
  services.Today = [] { return kRowsToday; };
  TQuillon_HomeAttentionMilestoneRow row(services, nullptr);
  row.Node = node;
  row.UpdateView();
  EXPECT_EQ(row.Pair(0).first->text(), QStringLiteral("Deadline date"));
  // The expected text goes through the same FormatDate, so the test does not depend on the date
  // format in use.
  EXPECT_EQ(row.Pair(0).second->text(), QString::fromStdString(FormatDate(c.DeadlineDate)));
  EXPECT_EQ(row.Pair(1).first->text(), QLatin1String(c.Caption));
  EXPECT_EQ(row.Pair(1).second->text(), QLatin1String(c.Value));
  EXPECT_EQ(row.Pair(2).first->text(), QStringLiteral("Scheduled date"));
  // In the row's narrow columns a caption longer than its column ends in an ellipsis instead of
  // losing letters at both edges.
  row.resize(420, 60);
  row.show();
  // Showing the row posts layout events; they have to be handled before the labels have the widths
  // measured below.
  QApplication::processEvents();
  for (int i = 0; i < 3; ++i) {
    auto* caption = qobject_cast<TElidedLabel*>(row.Pair(i).first);
    // A caption that is a plain QLabel gives a null pointer here, and the test stops before using
    // it.
    ASSERT_NE(caption, nullptr);
    // A hidden caption has no meaningful width to measure.
    if (!caption->isVisible()) continue;
    // ShownText is what the label draws and text() the full caption, so the drawn one is measured
    // against the room available.
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->ShownText()), caption->contentsRect().width())
        << caption->text().toStdString();
    if (caption->ShownText() != caption->text()) {
      EXPECT_TRUE(caption->ShownText().endsWith(QChar(0x2026)));
    }
  }
}

const TMilestoneRowCase kMilestoneRowCases[] = {
    {"DueToday", kRowsToday, 0.9F, "This deadline is", "Late"},
    {"FutureWithChance", kRowsToday + 9, 0.42F, "Probability of success", "42 %"},
    {"FutureWithoutMonteCarlo", kRowsToday + 9, -1.0F, "Probability of success", "?"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HomeAttentionMilestoneRowView, ::testing::ValuesIn(kMilestoneRowCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HomeAttentionRowJump, TheJumpButtonFiresTheKindsEventWithTheNodeId)
{
  TPlanFixture plan;
  const int32_t category = plan.AddCategory({.Name = "C"})->GetCategoryId();
  const int32_t prj = plan.AddProject({.Name = "Prj", .Category = category})->GetPrjID();
  auto risk = plan.AddDiscRisk({.Project = prj, .Name = "R"});
  auto tree = TNorvaneProjectTree::Create(plan.Store());
  tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> node;
  ASSERT_TRUE(tree->FindChild(risk->GetDiscRiskId(), NPTNODE_DISCRISK, node));
  std::string fired;
  int32_t argument = 0;
  TQuillonHomeServices services;
  // The name arrives as a view, so it is copied into a string that is still valid when the checks
  // read it after the call.
  services.FireNamedEvent = [&](std::string_view Name, int32_t Argument) {
    fired = std::string(Name);
    argument = Argument;
  };
  int dialogs = 0;
  // Takes any argument list, because the test counts the dialogs and does not look at what they
  // are given.
  services.EditDiscRisk = [&](auto...) { ++dialogs; };
  TQuillon_HomeAttentionDiscRiskRow row(services, nullptr);
  row.Node = node;
  row.UpdateView();
  row.JumToZephraClickHandler();
  EXPECT_EQ(fired, "JumpToZephraDiscRisk");
  EXPECT_EQ(argument, risk->GetDiscRiskId());
  // The jump must not open the edit dialog; that belongs to the symbol, whose click below raises
  // the count to 1.
  EXPECT_EQ(dialogs, 0);
  row.SymbolClickHandler();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(row.Pair().second->text(), QStringLiteral("Resolved?"));
}

}  // namespace
}  // namespace quillon
