// The historic time distribution: the estimate point of a set of activities on a date, with a fixed
// seed, against the distributions the model implies (the shifted exponential: the q-quantile of
// Min + My x Exp(1) is Min - My x ln(1 - q)), for activity states, risks, nested risks and groups;
// and the simulation's independence from the thread it runs on.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

#include "model/plan/NorvaneHypoExpDist.h"
#include "model/reports/TNorvaneActReportEntry.h"
#include "model/reports/TNorvaneRiskReportEntry.h"
#include "scheduling/NorvanePRNGenerator.h"
#include "views/overlay/progress/NorvaneCalcHistoricTimeDist.h"
#include "views/overlay/progress/ProgressTestSupport.h"

namespace quillon {
namespace {

constexpr uint64_t kHistoricSeed = 20260311;

// The q-quantile of Min + Exp(mean My).
float HistoricQuantile(float Min, float My, double Q) { return Min - My * static_cast<float>(std::log(1 - Q)); }

std::shared_ptr<INorvaneActReportEntry> HistoricReport(int32_t ActId, TNorvaneActStatus State, float P1, float P2) {
  auto report = std::make_shared<TNorvaneActReportEntry>();
  report->SetActId(ActId);
  report->SetDate(test::ProbeMonday());
  report->SetNewState(static_cast<int32_t>(State));
  report->SetTimeEst_P1(P1);
  report->SetTimeEst_P2(P2);
  return report;
}

// A risk report of the probe's project whose snapshot ties ActId to risk 7 (and 7 to ParentRisk).
std::shared_ptr<INorvaneRiskReportEntry> HistoricRiskSnapshot(int32_t ActId, float Percent, int32_t ParentRisk = 0,
                                                      float ParentPercent = 0) {
  auto entry = std::make_shared<TNorvaneRiskReportEntry>();
  entry->SetDate(test::ProbeMonday() - 3);
  auto acts = std::make_shared<TNorvaneActRiskDict>();
  (*acts)[ActId] = 7;
  auto risks = std::make_shared<TNorvaneRiskInfoDict>();
  (*risks)[7] = TNorvaneDiscRiskInfo{Percent, ParentRisk};
  if (ParentRisk > 0) (*risks)[ParentRisk] = TNorvaneDiscRiskInfo{ParentPercent, 0};
  entry->SetDictionaries(acts, risks);
  return entry;
}

struct THistoricPointCase {
  const char* Name;
  TNorvaneActStatus State;
  float Work, P1, P2;
  float RiskPercent;  // below 0: no risk
  int32_t ParentRisk;
  float ParentPercent;
  // Expected P0 and whether the samples are all the work (true) or the shifted exponential.
  float P0;
  bool OnlyWork;
};

class HistoricTimeDistTest : public test::ProgressViewsFixture, public ::testing::WithParamInterface<THistoricPointCase> {};

TEST_P(HistoricTimeDistTest, GivesThePercentilesOfItsModel) {
  const THistoricPointCase& c = GetParam();
  const int32_t actId = Probe()->GetNodeId();
  TNorvaneCalcHistoricTimeDist_WorkSumSet set;
  set.Replace(MakeExtendedWorkSum({HistoricReport(actId, c.State, c.P1, c.P2), c.Work}, *Store()));
  TNorvaneRiskReportEntryList risks;
  if (c.RiskPercent >= 0) risks.push_back(HistoricRiskSnapshot(actId, c.RiskPercent, c.ParentRisk, c.ParentPercent));
  TNorvanePRNGenerator generator(kHistoricSeed);
  const auto point = CalcEstPoint(set, risks, *Store(), test::ProbeMonday(), generator);

  EXPECT_DOUBLE_EQ(point.Date, test::ProbeMonday());
  EXPECT_FLOAT_EQ(point.P0, c.P0);
  if (c.OnlyWork) {
    for (float p : {point.P25, point.P50, point.P70, point.P90}) EXPECT_FLOAT_EQ(p, c.Work);
    return;
  }
  const float min = c.Work + c.P1;
  const float my = NorvaneHypoExpDist_ExcessFromP70(c.P1, c.P2);
  // Four standard errors of the sample quantiles of 10000 draws.
  EXPECT_NEAR(point.P25, HistoricQuantile(min, my, 0.25), 0.2);
  EXPECT_NEAR(point.P50, HistoricQuantile(min, my, 0.50), 0.3);
  EXPECT_NEAR(point.P70, HistoricQuantile(min, my, 0.70), 0.5);
  EXPECT_NEAR(point.P90, HistoricQuantile(min, my, 0.90), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Points, HistoricTimeDistTest,
    ::testing::Values(
        // 10 h reported, 5 to 15 h left: P0 15, P70 about 25.
        THistoricPointCase{"OngoingActivity", ACTSTATUS_ONGOING, 10, 5, 15, -1, 0, 0, 15, false},
        THistoricPointCase{"NormalActivity", ACTSTATUS_NORMAL, 0, 8, 20, -1, 0, 0, 8, false},
        THistoricPointCase{"CompletedActivityIsItsWork", ACTSTATUS_COMPLETED, 12, 5, 15, -1, 0, 0, 12, true},
        THistoricPointCase{"HiddenActivityIsItsWork", ACTSTATUS_HIDDEN, 3, 5, 15, -1, 0, 0, 3, true},
        // Tied to a risk: P0 counts the work only; a certain risk simulates the estimate.
        THistoricPointCase{"CertainRiskSimulatesTheEstimate", ACTSTATUS_NORMAL, 10, 5, 15, 100, 0, 0, 10, false},
        THistoricPointCase{"ImpossibleRiskLeavesTheWork", ACTSTATUS_NORMAL, 10, 5, 15, 0, 0, 0, 10, true},
        // A certain risk whose parent never strikes never strikes either.
        THistoricPointCase{"RiskBehindAParentThatNeverStrikes", ACTSTATUS_NORMAL, 10, 5, 15, 100, 9, 0, 10, true},
        THistoricPointCase{"RiskBehindACertainParent", ACTSTATUS_NORMAL, 10, 5, 15, 100, 9, 100, 10, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TNorvaneCalcHistoricTimeDist_Input HistoricTwoActivitiesInAGroup(float Cov) {
  TNorvaneCalcHistoricTimeDist_Input input;
  input.Date = test::ProbeMonday();
  input.GroupCov = {Cov};
  input.Acts = {{-1, 0, 0, 10, 0}, {-1, 0, 0, 10, 0}};
  return input;
}

TEST(HistoricTimeDistGroupTest, ACovariationOfOneMovesTheGroupsActivitiesTogether) {
  TNorvanePRNGenerator generator(kHistoricSeed);
  // Both draws from one number: the total is twice one exponential of mean 10.
  const auto together = CalcEstPoint(HistoricTwoActivitiesInAGroup(1), generator);
  EXPECT_NEAR(together.P50, 2 * HistoricQuantile(0, 10, 0.5), 0.6);
  EXPECT_NEAR(together.P90, 2 * HistoricQuantile(0, 10, 0.9), 1.5);
  // Independent draws: the sum of two exponentials (median 16.78 h, 90 % at 38.90 h).
  const auto apart = CalcEstPoint(HistoricTwoActivitiesInAGroup(0), generator);
  EXPECT_NEAR(apart.P50, 16.78, 0.6);
  EXPECT_NEAR(apart.P90, 38.90, 1.5);
}

TEST(HistoricTimeDistGroupTest, TheSameSeedGivesTheSamePointOnAnyThread) {
  const auto input = HistoricTwoActivitiesInAGroup(0.5F);
  TNorvanePRNGenerator here(kHistoricSeed);
  const auto first = CalcEstPoint(input, here);
  TNorvaneCalcHistoricTimeDist_Estimate second;
  std::thread([&] {
    TNorvanePRNGenerator there(kHistoricSeed);
    second = CalcEstPoint(input, there);
  }).join();
  EXPECT_EQ(first.P25, second.P25);
  EXPECT_EQ(first.P50, second.P50);
  EXPECT_EQ(first.P90, second.P90);
}

TEST(HistoricTimeDistGroupTest, AnEmptySetGivesZeros) {
  TNorvanePRNGenerator generator(kHistoricSeed);
  TNorvaneCalcHistoricTimeDist_Input input;
  input.Date = 46000;
  const auto point = CalcEstPoint(input, generator);
  EXPECT_EQ(point.Date, 46000);
  EXPECT_EQ(point.P0 + point.P25 + point.P50 + point.P70 + point.P90, 0);
}

TEST_F(HistoricTimeDistTest, TheSetKeepsTheLatestReportPerActivityAndItsGroup) {
  const int32_t actId = Probe()->GetNodeId();
  TNorvaneCalcHistoricTimeDist_WorkSumSet set;
  set.Replace(MakeExtendedWorkSum({HistoricReport(actId, ACTSTATUS_NORMAL, 5, 10), 1}, *Store()));
  set.Replace(MakeExtendedWorkSum({HistoricReport(999999, ACTSTATUS_NORMAL, 5, 10), 1}, *Store()));
  set.Replace(MakeExtendedWorkSum({HistoricReport(actId, ACTSTATUS_NORMAL, 6, 12), 2}, *Store()));
  ASSERT_EQ(set.Entries().size(), 2u);
  EXPECT_EQ(set.Entries()[0].ParentId, 0);  // unknown activity: no group
  EXPECT_EQ(set.Entries()[1].ParentId, Probe()->GetActItem()->GetParentId());
  EXPECT_DOUBLE_EQ(set.Entries()[1].ActReportWorkSum.ReportedWorkSum, 2);
  // The probe's group is known: one group with its covariation.
  const auto input = MakeEstPointInput(set, {}, *Store(), test::ProbeMonday());
  ASSERT_EQ(input.GroupCov.size(), 1u);
  EXPECT_EQ(input.Acts[1].GrpIdx, 0);
  EXPECT_EQ(input.Acts[0].GrpIdx, -1);
}

}  // namespace
}  // namespace quillon
