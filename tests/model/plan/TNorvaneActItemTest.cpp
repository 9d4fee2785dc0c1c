/*
 * Exercises TNorvaneActItem, a row of the Activities table, purely in memory. Two parameterized
 * suites run one body over a list of cases: the first calls a single setter on an unmarked row and
 * compares the change marks and StatisticsValid, the second sets an estimate, a status and
 * reported work and compares CalcProbabilityLevel. The single tests cover a new row, the dummy
 * row, the clearing of marks, and ApplyReportData, which turns a report into an estimate and
 * remaining times. Preparing a row goes through marking setters as well, so tests that look for
 * the mark of one later call clear the marks first.
 */
#include "model/plan/TNorvaneActItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/DateTime.h"

namespace quillon {
namespace {

// What a setter does to the change marks and to StatisticsValid, from a row that is unchanged,
// with StatisticsValid and Scheduled as the case starts them.
struct MarkCase {
  // Becomes the last part of the gtest name, so it has to be unique in the suite and may hold
  // letters, digits and underscores only; hence Uminus and Vplus in the cases instead of the
  // signs.
  std::string name;
  std::function<void(INorvaneActItem&)> set;
  bool updated;
  bool updatedData;
  bool updatedPosition;
  bool validAfter;
  // True by default so that a setter which clears the flag shows up. The Vplus cases pass false,
  // because only from false does validAfter = true prove that the setter set it.
  bool validBefore = true;
  // Decides whether SetScheduled is a change: with true held, SetScheduled(false) marks the row,
  // while with false held the same call marks nothing.
  bool scheduledBefore = false;
};

class TNorvaneActItemMarksTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TNorvaneActItemMarksTest, SetterMarksAsItsColumnKindRequires) {
  const MarkCase& c = GetParam();
  TNorvaneActItem row(7);
  // The order matters. SetScheduled(false) clears StatisticsValid even when false is already held,
  // so the flag is set after it. SetIsUpdated(false) goes last, since it removes marks left by the
  // setters before it.
  row.SetScheduled(c.scheduledBefore);
  row.SetStatisticsValid(c.validBefore);
  row.SetIsUpdated(false);

  c.set(row);

  // GetIsUpdated is the overall mark and the other two say which kind of change caused it:
  // SetPositionX gives true, false, true, whereas SetActName gives true, true, false.
  EXPECT_EQ(row.GetIsUpdated(), c.updated);
  EXPECT_EQ(row.GetIsUpdatedData(), c.updatedData);
  EXPECT_EQ(row.GetIsUpdatedPosition(), c.updatedPosition);
  EXPECT_EQ(row.GetStatisticsValid(), c.validAfter);
}

// U: data change; U-: data change that clears StatisticsValid; P: position change; V+: a value the
// scheduler computes (sets StatisticsValid, no mark); plain: no mark at all.
INSTANTIATE_TEST_SUITE_P(
    Setters, TNorvaneActItemMarksTest,
    ::testing::Values(
        MarkCase{"U_ActName", [](INorvaneActItem& r) { r.SetActName("x"); }, true, true, false, true},
        MarkCase{"U_AutoAssign", [](INorvaneActItem& r) { r.SetAutoAssign(true); }, true, true, false, true},
        MarkCase{"U_Billable", [](INorvaneActItem& r) { r.SetBillable(true); }, true, true, false, true},
        MarkCase{"U_Description", [](INorvaneActItem& r) { r.SetDescription("d"); }, true, true, false, true},
        MarkCase{"U_PrefixNo", [](INorvaneActItem& r) { r.SetPrefixNo(3); }, true, true, false, true},
        MarkCase{"U_WorkTypeId", [](INorvaneActItem& r) { r.SetWorkTypeId(2); }, true, true, false, true},
        MarkCase{"U_ParentId", [](INorvaneActItem& r) { r.SetParentId(2); }, true, true, false, true},
        MarkCase{"U_PrjId", [](INorvaneActItem& r) { r.SetPrjId(2); }, true, true, false, true},
        MarkCase{"Uminus_DeveloperId", [](INorvaneActItem& r) { r.SetDeveloperId(2); }, true, true, false, false},
        MarkCase{"Uminus_ScenarioId", [](INorvaneActItem& r) { r.SetScenarioId(2); }, true, true, false, false},
        MarkCase{"Uminus_ReplacesId", [](INorvaneActItem& r) { r.SetReplacesId(2); }, true, true, false, false},
        MarkCase{"Uminus_Status", [](INorvaneActItem& r) { r.SetStatus(ACTSTATUS_ONGOING); }, true, true, false, false},
        MarkCase{"Uminus_TimeEst_Type", [](INorvaneActItem& r) { r.SetTimeEst_Type(ACTRISKTYPE_BOX); }, true, true,
                 false, false},
        MarkCase{"Uminus_TimeEst_P1", [](INorvaneActItem& r) { r.SetTimeEst_P1(1); }, true, true, false, false},
        MarkCase{"Uminus_TimeEst_P2", [](INorvaneActItem& r) { r.SetTimeEst_P2(1); }, true, true, false, false},
        MarkCase{"Uminus_TimeEst_P3", [](INorvaneActItem& r) { r.SetTimeEst_P3(1); }, true, true, false, false},
        MarkCase{"P_PositionX", [](INorvaneActItem& r) { r.SetPositionX(5); }, true, false, true, true},
        MarkCase{"P_PositionY", [](INorvaneActItem& r) { r.SetPositionY(5); }, true, false, true, true},
        MarkCase{"Vplus_TimeLeft_Exp", [](INorvaneActItem& r) { r.SetTimeLeft_Exp(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_TimeLeft_P10", [](INorvaneActItem& r) { r.SetTimeLeft_P10(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_TimeLeft_P25", [](INorvaneActItem& r) { r.SetTimeLeft_P25(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_TimeLeft_P75", [](INorvaneActItem& r) { r.SetTimeLeft_P75(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_TimeLeft_P90", [](INorvaneActItem& r) { r.SetTimeLeft_P90(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_DateDone_Exp", [](INorvaneActItem& r) { r.SetDateDone_Exp(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_DateDone_P10", [](INorvaneActItem& r) { r.SetDateDone_P10(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_DateDone_P25", [](INorvaneActItem& r) { r.SetDateDone_P25(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_DateDone_P50", [](INorvaneActItem& r) { r.SetDateDone_P50(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_DateDone_P75", [](INorvaneActItem& r) { r.SetDateDone_P75(1); }, false, false, false, true,
                 false},
        MarkCase{"Vplus_DateDone_P90", [](INorvaneActItem& r) { r.SetDateDone_P90(1); }, false, false, false, true,
                 false},
        MarkCase{"Plain_StatisticsValid", [](INorvaneActItem& r) { r.SetStatisticsValid(false); }, false, false, false,
                 false},
        MarkCase{"Plain_WorkDone", [](INorvaneActItem& r) { r.SetWorkDone(3); }, false, false, false, true},
        MarkCase{"Plain_ReportDate", [](INorvaneActItem& r) { r.SetReportDate(3); }, false, false, false, true},
        MarkCase{"Plain_PostReportWork", [](INorvaneActItem& r) { r.SetPostReportWork(3); }, false, false, false, true},
        MarkCase{"Plain_LastWorkDate", [](INorvaneActItem& r) { r.SetLastWorkDate(3); }, false, false, false, true},
        MarkCase{"Plain_ReportedCost", [](INorvaneActItem& r) { r.SetReportedCost(3); }, false, false, false, true},
        MarkCase{"Plain_CashedHourCost", [](INorvaneActItem& r) { r.SetCashedHourCost(3); }, false, false, false, true},
        MarkCase{"Plain_SchedulerError", [](INorvaneActItem& r) { r.SetSchedulerError(3); }, false, false, false, true},
        MarkCase{"Plain_ConnectedToPrioPoint", [](INorvaneActItem& r) { r.SetIsConnectedToPrioPoint(true); }, false,
                 false, false, true},
        MarkCase{"Plain_ConnectedToBeScheduled", [](INorvaneActItem& r) { r.SetIsConnectedToBeScheduled(true); }, false,
                 false, false, true},
        MarkCase{"Plain_ReportComment", [](INorvaneActItem& r) { r.SetActReportCommentForChange("c"); }, false, false,
                 false, true},
        MarkCase{"Scheduled_NewTrueKeepsValid", [](INorvaneActItem& r) { r.SetScheduled(true); }, true, true, false,
                 true},
        MarkCase{"Scheduled_NewFalseClearsValid", [](INorvaneActItem& r) { r.SetScheduled(false); }, true, true, false,
                 false, true, true},
        MarkCase{"Scheduled_SameTrueMarksNothing", [](INorvaneActItem& r) { r.SetScheduled(true); }, false, false,
                 false, true, true, true},
        MarkCase{"Scheduled_SameFalseMarksNothingButClearsValid", [](INorvaneActItem& r) { r.SetScheduled(false); },
                 false, false, false, false}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

// Guards the path where SetScheduled gets the value it already holds: it must leave the marks as
// they are, not reset them, or the rename made just before would no longer count as a change to
// save.
TEST(TNorvaneActItemTest, SetScheduledWithTheHeldValueLeavesAPendingChangeMarked) {
  TNorvaneActItem row(1);
  row.SetIsUpdated(false);
  row.SetActName("renamed");
  row.SetScheduled(false);
  EXPECT_TRUE(row.GetIsUpdated());
  EXPECT_TRUE(row.GetIsUpdatedData());
  EXPECT_EQ(row.GetActName(), "renamed");
}

// SetIsUpdated is not symmetric. Passing true leaves the two detail flags as the setters left
// them, passing false clears both along with the overall mark.
TEST(TNorvaneActItemTest, SavedMarksClearDataAndPositionFlagsOnlyWhenCleared) {
  TNorvaneActItem row(1);
  row.SetPositionX(2);
  row.SetActName("n");
  row.SetIsUpdated(true);
  EXPECT_TRUE(row.GetIsUpdatedData());
  EXPECT_TRUE(row.GetIsUpdatedPosition());
  row.SetIsUpdated(false);
  EXPECT_FALSE(row.GetIsUpdatedData());
  EXPECT_FALSE(row.GetIsUpdatedPosition());
}

TEST(TNorvaneActItemTest, ACreatedRowIsEmptyUnmarkedAndNamesItsTable) {
  TNorvaneActItem row(42);
  EXPECT_EQ(row.GetActId(), 42);
  EXPECT_EQ(row.GetPrimaryId(), 42);
  EXPECT_EQ(row.GetTableName(), "Activities");
  EXPECT_FALSE(row.GetIsUpdated());
  EXPECT_FALSE(row.GetIsDeleted());
  EXPECT_FALSE(row.IsShadowed());
  EXPECT_FALSE(row.GetStatisticsValid());
  // The estimate type of a new row is CERTAIN, which ApplyReportData refuses, so the tests of that
  // method first switch the row to GAMMA.
  EXPECT_EQ(row.GetTimeEst_Type(), ACTRISKTYPE_CERTAIN);
  EXPECT_EQ(row.GetSchedulerError(), 0);
  row.SetShadowed(true);
  EXPECT_TRUE(row.IsShadowed());
}

// Unlike a row made by the constructor, the dummy comes with a name, a work type and a full
// three-value estimate. Because that estimate passes through the setters, the dummy starts out
// marked as updated.
TEST(TNorvaneActItemTest, DummyIsAMarkedGammaPlaceholderWithIdZero) {
  const auto dummy = TNorvaneActItem::CreateDummy();
  EXPECT_EQ(dummy->GetActId(), 0);
  EXPECT_EQ(dummy->GetPrimaryId(), 0);
  EXPECT_EQ(dummy->GetTableName(), "Activities");
  EXPECT_EQ(dummy->GetTimeEst_Type(), ACTRISKTYPE_GAMMA);
  EXPECT_DOUBLE_EQ(dummy->GetTimeEst_P1(), 8.0);
  EXPECT_DOUBLE_EQ(dummy->GetTimeEst_P2(), 16.0);
  EXPECT_DOUBLE_EQ(dummy->GetTimeEst_P3(), 24.0);
  EXPECT_EQ(dummy->GetActName(), "Activity");
  EXPECT_EQ(dummy->GetWorkTypeId(), 1);
  EXPECT_FALSE(dummy->GetBillable());
  EXPECT_FALSE(dummy->GetStatisticsValid());
  EXPECT_TRUE(dummy->GetIsUpdated()) << "the estimate went through the setters";
}

// --- ApplyReportData ---

TEST(TNorvaneActItemTest, ApplyReportDataTakesTheEstimateAndSubtractsTheWorkFromEveryQuantile) {
  // SetTimeEst_Type marks the row itself, so the mark is cleared before the call; otherwise the
  // GetIsUpdated checks at the end would pass without ApplyReportData doing anything.
  TNorvaneActItem row(1);
  row.SetTimeEst_Type(ACTRISKTYPE_GAMMA);
  row.SetIsUpdated(false);
  const TDateTime reportDate = EncodeDate(2024, 3, 4);

  row.ApplyReportData(reportDate, 1.0F, 4.0, 8.0);

  EXPECT_DOUBLE_EQ(row.GetTimeEst_P1(), 4.0);
  EXPECT_DOUBLE_EQ(row.GetTimeEst_P2(), 8.0);
  EXPECT_EQ(row.GetReportDate(), reportDate);
  EXPECT_FLOAT_EQ(row.GetPostReportWork(), 1.0F);
  // With P1 = 4 and P2 = 8 the spread is 4. The expected value is 4 + 4 x 0.8305835 = 7.322334,
  // less 1 of work = 6.322334. The quantiles follow the same pattern with an exponential tail: P10
  // is 4 + 4 x 0.8305835 x -ln(0.9) = 4.3500428, less 1 = 3.3500428.
  EXPECT_NEAR(row.GetTimeLeft_Exp(), 6.322334, 1e-5);
  EXPECT_NEAR(row.GetTimeLeft_P10(), 3.3500428, 1e-5);
  EXPECT_NEAR(row.GetTimeLeft_P25(), 3.955776, 1e-5);
  EXPECT_NEAR(row.GetTimeLeft_P75(), 7.6057328, 1e-5);
  EXPECT_NEAR(row.GetTimeLeft_P90(), 10.6499568, 1e-5);
  // Shows the order inside ApplyReportData: setting P1 and P2 clears the flag, so the remaining
  // times have to be stored after the estimate for the row to end up valid.
  EXPECT_TRUE(row.GetStatisticsValid()) << "the remaining-time setters set it again";
  EXPECT_TRUE(row.GetIsUpdated()) << "the estimate setters mark the row";
  EXPECT_TRUE(row.GetIsUpdatedData());
}

// Before the work is taken off, P90 for this estimate lies at about 11.65, so 20 of work would
// make even the largest value negative. Each remaining time stops at zero instead.
TEST(TNorvaneActItemTest, ApplyReportDataWithWorkBeyondP90SetsEveryRemainingTimeToZero) {
  TNorvaneActItem row(1);
  row.SetTimeEst_Type(ACTRISKTYPE_GAMMA);
  row.ApplyReportData(EncodeDate(2024, 3, 4), 20.0F, 4.0, 8.0);
  EXPECT_EQ(row.GetTimeLeft_Exp(), 0);
  EXPECT_EQ(row.GetTimeLeft_P10(), 0);
  EXPECT_EQ(row.GetTimeLeft_P25(), 0);
  EXPECT_EQ(row.GetTimeLeft_P75(), 0);
  EXPECT_EQ(row.GetTimeLeft_P90(), 0);
}

// With P2 = 8 below P1 = 10 there is no spread to distribute, so no quantile may fall below the
// minimum through a negative spread: each one is 10 - 3 = 7.
TEST(TNorvaneActItemTest, ApplyReportDataWithP2BelowP1GivesTheMinimumLessWorkEverywhere) {
  TNorvaneActItem row(1);
  row.SetTimeEst_Type(ACTRISKTYPE_GAMMA);
  row.ApplyReportData(EncodeDate(2024, 3, 4), 3.0F, 10.0, 8.0);
  EXPECT_DOUBLE_EQ(row.GetTimeLeft_Exp(), 7);
  EXPECT_DOUBLE_EQ(row.GetTimeLeft_P10(), 7);
  EXPECT_DOUBLE_EQ(row.GetTimeLeft_P25(), 7);
  EXPECT_DOUBLE_EQ(row.GetTimeLeft_P75(), 7);
  EXPECT_DOUBLE_EQ(row.GetTimeLeft_P90(), 7);
}

// The type has to be checked before the first field is written. Every value set up here differs
// from what the report carries, so a partial update before the exception would be seen.
TEST(TNorvaneActItemTest, ApplyReportDataRefusesOtherEstimateTypesAndChangesNothing) {
  for (TNorvaneActProbType type : {ACTRISKTYPE_CERTAIN, ACTRISKTYPE_BOX}) {
    TNorvaneActItem row(1);
    row.SetTimeEst_Type(type);
    row.SetTimeEst_P1(2);
    row.SetTimeEst_P2(3);
    // Stands in for an earlier result; the report would replace it with a new remaining time if
    // the refusal came too late.
    row.SetTimeLeft_Exp(9);
    row.SetIsUpdated(false);
    try {
      row.ApplyReportData(EncodeDate(2024, 3, 4), 1.0F, 4.0, 8.0);
      // ADD_FAILURE records the failure without leaving the body, so the checks after the try
      // block still run for this type.
      ADD_FAILURE() << "no exception for type " << static_cast<int>(type);
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unhandled TimeEst_Type in TNorvaneActItem.ApplyReportData");
    }
    EXPECT_DOUBLE_EQ(row.GetTimeEst_P1(), 2);
    EXPECT_DOUBLE_EQ(row.GetTimeEst_P2(), 3);
    EXPECT_DOUBLE_EQ(row.GetTimeLeft_Exp(), 9);
    EXPECT_EQ(row.GetReportDate(), 0);
    EXPECT_FALSE(row.GetIsUpdated());
  }
}

// --- CalcProbabilityLevel ---

struct ProbabilityCase {
  std::string name;
  TNorvaneActProbType type;
  TNorvaneActStatus status;
  double p1;
  double p2;
  // Stored as PostReportWork, the amount that is compared with P1.
  float work;
  float level;
};

class TNorvaneActItemProbabilityTest : public ::testing::TestWithParam<ProbabilityCase> {};

// Only the type, the status, P1, P2 and the work since the report are set, and these are enough to
// determine the level in the cases below.
TEST_P(TNorvaneActItemProbabilityTest, GivesTheChanceThatTheActivityIsDone) {
  const ProbabilityCase& c = GetParam();
  TNorvaneActItem row(1);
  row.SetTimeEst_Type(c.type);
  row.SetStatus(c.status);
  row.SetTimeEst_P1(c.p1);
  row.SetTimeEst_P2(c.p2);
  row.SetPostReportWork(c.work);
  EXPECT_FLOAT_EQ(row.CalcProbabilityLevel(), c.level);
}

// COMPLETED and HIDDEN give 1 whatever the work, as with 0 work against P1 = 40; COMPLEBUTRISK
// does not have this effect. Otherwise work below P1 gives 0. From P1 on, a CERTAIN estimate jumps
// to 1, and so does a GAMMA estimate with P1 = P2, where the divisor M would be zero. In
// GammaBeyondMinimum M is 3.322334, and the whole work of 5 is divided by it, not just the part
// above P1, which gives about 0.778.
INSTANTIATE_TEST_SUITE_P(
    Cases, TNorvaneActItemProbabilityTest,
    ::testing::Values(
        ProbabilityCase{"GammaCompletedIsDone", ACTRISKTYPE_GAMMA, ACTSTATUS_COMPLETED, 40, 80, 0, 1},
        ProbabilityCase{"GammaHiddenIsDone", ACTRISKTYPE_GAMMA, ACTSTATUS_HIDDEN, 40, 80, 0, 1},
        ProbabilityCase{"CertainCompletedIsDone", ACTRISKTYPE_CERTAIN, ACTSTATUS_COMPLETED, 40, 80, 0, 1},
        ProbabilityCase{"GammaWithoutWorkIsNotDone", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 4, 8, 0, 0},
        ProbabilityCase{"GammaBelowMinimumIsNotDone", ACTRISKTYPE_GAMMA, ACTSTATUS_ONGOING, 4, 8, 3.5F, 0},
        ProbabilityCase{"GammaWithoutSpreadIsDoneAtMinimum", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 4, 4, 4, 1},
        // 1 - exp(-W / M) with M = (8 - 4) x 0.8305835.
        ProbabilityCase{"GammaBeyondMinimum", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 4, 8, 5,
                        static_cast<float>(1.0 - std::exp(-5.0 / (4.0 * 0.8305835)))},
        ProbabilityCase{"CertainAtMinimumIsDone", ACTRISKTYPE_CERTAIN, ACTSTATUS_NORMAL, 4, 8, 4, 1},
        ProbabilityCase{"CertainBelowMinimumIsNotDone", ACTRISKTYPE_CERTAIN, ACTSTATUS_COMPLEBUTRISK, 4, 8, 3.9F, 0}),
    [](const ::testing::TestParamInfo<ProbabilityCase>& info) { return info.param.name; });

// The status is COMPLETED on purpose: for the other types that alone gives 1, so this shows that
// an unsupported type is refused even when the status would settle the answer.
TEST(TNorvaneActItemTest, CalcProbabilityLevelRefusesABoxEstimate) {
  TNorvaneActItem row(1);
  row.SetTimeEst_Type(ACTRISKTYPE_BOX);
  row.SetStatus(ACTSTATUS_COMPLETED);
  try {
    (void)row.CalcProbabilityLevel();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unhandled TimeEst_Type in TNorvaneActItem.CalcProbabilityLevel");
  }
}

}  // namespace
}  // namespace quillon
