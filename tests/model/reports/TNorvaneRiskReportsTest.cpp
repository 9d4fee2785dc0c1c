/*
 * Checks risk snapshots and the daily risk reports that carry them. A snapshot maps activities to
 * risks, and risks to a percentage and a parent risk; an activity's effect is the product of the
 * percentages up the parent chain. The first tests compute effects from lists built in memory and
 * turn snapshots into JSON and back. The later ones write reports to the database in each dialect,
 * passing along the list of loaded reports that an upsert uses to choose between insert and
 * update, and read them again to check the stored rows.
 */
#include "model/reports/TNorvaneRiskReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "model/reports/NorvaneRiskSnapshot.h"
#include "model/reports/ReportTestTables.h"
#include "model/reports/TNorvaneRiskReportEntry.h"

namespace quillon::test {
namespace {

// An entry of the given day holding a snapshot whose risk table is risks and whose activity map
// sends activity 1 to risk firstRisk.
std::shared_ptr<INorvaneRiskReportEntry> Snapshot(TDateTime day, int32_t firstRisk, TNorvaneRiskInfoDict risks) {
  auto entry = std::make_shared<TNorvaneRiskReportEntry>();
  entry->SetDate(day);
  // Each entry gets dictionaries of its own. Nothing requires firstRisk to be a key of risks,
  // which the test for a missing risk makes use of.
  entry->SetDictionaries(std::make_shared<TNorvaneActRiskDict>(TNorvaneActRiskDict{{1, firstRisk}}),
                         std::make_shared<TNorvaneRiskInfoDict>(std::move(risks)));
  return entry;
}

// A whole day without a time; a test that needs a time of day adds a fraction to it.
const TDateTime kRiskDay = EncodeDate(2026, 3, 2);

TEST(RiskEffect, TheChainMultipliesThePercentages) {
  // Activity 1 leads to risk 10, then to its parents 20 and 30, where parent 0 ends the chain: 0.5
  // * 0.4 * 1.0 = 0.2. The default of 7.0 plays no part.
  const TNorvaneRiskReportEntryList list{Snapshot(kRiskDay, 10, {{10, {50, 20}}, {20, {40, 30}}, {30, {100, 0}}})};
  EXPECT_NEAR(TNorvaneRiskReports::ActRiskEffectForDate(&list, kRiskDay, 1, 7.0f), 0.2f, 1e-6f);
}

TEST(RiskEffect, ParentsReferringToEachOtherStopAfterTwentySteps) {
  // Risks 10 and 20 are each other's parent, so without a step limit the walk would never end. One
  // halving fewer would give 0.5 / 512, far outside the tolerance.
  const TNorvaneRiskReportEntryList list{Snapshot(kRiskDay, 10, {{10, {50, 20}}, {20, {100, 10}}})};
  // 0.5 for the risk itself, then 20 parents alternating 1.0 and 0.5: ten more halvings.
  EXPECT_NEAR(TNorvaneRiskReports::ActRiskEffectForDate(&list, kRiskDay, 1, 7.0f), 0.5f / 1024.0f, 1e-9f);
}

TEST(RiskEffect, MissingActivityRiskOrReportGiveTheDefault) {
  // Activity 1 points to risk 10, which the risk table lacks. An unknown activity, a day before
  // the only report and a null list return the default 7.0 as it is; for the missing risk the
  // default takes the place of the percentage and is divided by 100, giving 0.07.
  const TNorvaneRiskReportEntryList list{Snapshot(kRiskDay, 10, {{20, {40, 0}}})};
  EXPECT_FLOAT_EQ(TNorvaneRiskReports::ActRiskEffectForDate(&list, kRiskDay, 2, 7.0f), 7.0f);
  EXPECT_FLOAT_EQ(TNorvaneRiskReports::ActRiskEffectForDate(&list, kRiskDay, 1, 7.0f), 0.07f);
  EXPECT_FLOAT_EQ(TNorvaneRiskReports::ActRiskEffectForDate(&list, IncDay(kRiskDay, -1), 1, 7.0f), 7.0f);
  EXPECT_FLOAT_EQ(TNorvaneRiskReports::ActRiskEffectForDate(nullptr, kRiskDay, 1, 7.0f), 7.0f);
  std::shared_ptr<TNorvaneActRiskDict> acts;
  std::shared_ptr<TNorvaneRiskInfoDict> risks;
  TNorvaneRiskReports::DictionariesForDate(&list, kRiskDay, acts, risks);
  // The caller receives the entry's own dictionary, not a copy.
  EXPECT_EQ(acts, list[0]->GetActRiskDict());
  // Both pointers still hold the result of the call above, so the null checks show that a day
  // without a report resets them.
  TNorvaneRiskReports::DictionariesForDate(&list, IncDay(kRiskDay, -1), acts, risks);
  EXPECT_EQ(acts, nullptr);
  EXPECT_EQ(risks, nullptr);
}

TEST(RiskSnapshot, TextRoundTripAndBadShapes) {
  const TNorvaneActRiskDict acts{{3, 7}, {12, 8}};
  const TNorvaneRiskInfoDict risks{{7, {50.0f, 0}}, {8, {12.5f, 7}}};
  const std::string text = NorvaneRiskSnapshot_ToJSON(&acts, &risks);
  // Ids become JSON member names, and 3 stands before 12, where sorting the names as text would
  // put 12 first.
  EXPECT_EQ(text, R"({"ActDR":{"3":7,"12":8},"RiskLUT":{"7":{"P":50.0,"ParentDR":0},"8":{"P":12.5,"ParentDR":7}}})");
  TNorvaneActRiskDict a;
  TNorvaneRiskInfoDict r;
  EXPECT_TRUE(NorvaneRiskSnapshot_FromJSON(text, a, r));
  EXPECT_EQ(a, acts);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[8].ParentRiskId, 7);
  EXPECT_EQ(NorvaneRiskSnapshot_ToJSON(nullptr, nullptr), R"({"ActDR":{},"RiskLUT":{}})");
  // Text that is no JSON at all is accepted as an empty snapshot, and the entries left in a from
  // the round trip are cleared. Valid JSON with wrong members is refused instead, as the loop
  // below checks.
  EXPECT_TRUE(NorvaneRiskSnapshot_FromJSON("not json", a, r));
  EXPECT_TRUE(a.empty());
  // In turn: a member name that is no number, a risk id given as text, and a risk without its
  // ParentDR.
  for (const char* bad : {R"({"ActDR":{"x":1}})", R"({"ActDR":{"1":"a"}})", R"({"RiskLUT":{"1":{"P":1}}})"}) {
    EXPECT_FALSE(NorvaneRiskSnapshot_FromJSON(bad, a, r)) << bad;
    EXPECT_TRUE(a.empty() && r.empty()) << bad;
  }
}

// One faulty snapshot. The text is only the tail of the JSON: the test puts the opening and a good
// activity 1 in front of it, so each text starts inside ActDR.
struct SnapshotFaultCase {
  // Becomes part of the test's name, so it must be unique and hold only characters that GoogleTest
  // accepts there.
  const char* name;
  const char* text;
  const char* error;
  size_t kept;  // members read in all
};

class RiskSnapshotFaultTest : public ::testing::TestWithParam<SnapshotFaultCase> {};

// Each text holds one bad member next to good ones: the bad one is refused with its reason, the
// good ones are kept.
TEST_P(RiskSnapshotFaultTest, BadMemberIsRefusedAndTheRestKept) {
  // Activity 1 with risk 5 comes from this opening, and risk 9 with parent 2 from each case's
  // text, so the checks on both below hold for all cases.
  const std::string text = std::string(R"({"ActDR":{"1":5,)") + GetParam().text;
  TNorvaneActRiskDict a;
  TNorvaneRiskInfoDict r;
  std::string error;
  EXPECT_FALSE(NorvaneRiskSnapshot_FromJSON(text, a, r, &error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(a.at(1), 5);
  EXPECT_EQ(r.at(9).ParentRiskId, 2);
  EXPECT_EQ(a.size() + r.size(), GetParam().kept);
}

// The first four cases spoil activity 2, which leaves activity 1 and risk 9, so 2 are kept. The
// last two have a good activity 2 and spoil risk 8, so 3 are kept. The value 4294967297 is 2^32 +
// 1, which would turn into the plausible id 1 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RiskSnapshotFaultTest,
    ::testing::Values(
        SnapshotFaultCase{"RiskIdBeyondInt32", R"("2":1e10},"RiskLUT":{"9":{"P":5,"ParentDR":2}}})",
                          "ActDR \"2\": risk 10000000000.0 is no 32-bit integer", 2},
        SnapshotFaultCase{"FractionalRiskId", R"("2":1.5},"RiskLUT":{"9":{"P":5,"ParentDR":2}}})",
                          "ActDR \"2\": risk 1.5 is no 32-bit integer", 2},
        SnapshotFaultCase{"UnsignedBeyondInt32", R"("2":4294967297},"RiskLUT":{"9":{"P":5,"ParentDR":2}}})",
                          "ActDR \"2\": risk 4294967297 is no 32-bit integer", 2},
        SnapshotFaultCase{"NameBeyondInt32", R"("4294967297":3},"RiskLUT":{"9":{"P":5,"ParentDR":2}}})",
                          "member name \"4294967297\" is no 32-bit decimal integer", 2},
        SnapshotFaultCase{"ProbabilityBeyondFloat", R"("2":3},"RiskLUT":{"9":{"P":5,"ParentDR":2},"8":{"P":1e300,"ParentDR":0}}})",
                          "RiskLUT \"8\": P 1e+300 is no single-precision number", 3},
        SnapshotFaultCase{"ParentBeyondInt32", R"("2":3},"RiskLUT":{"9":{"P":5,"ParentDR":2},"8":{"P":1,"ParentDR":-3e9}}})",
                          "RiskLUT \"8\": ParentDR -3000000000.0 is no 32-bit integer", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RiskSnapshot, ProbabilityThatIsNotANumberReadsBack) {
  const TNorvaneActRiskDict acts{{3, 7}};
  // JSON has no number for NaN, so this value needs its own way through the text. NaN is unequal
  // even to itself, which is why the risks are checked one by one and not as a whole dictionary.
  const TNorvaneRiskInfoDict risks{{7, {std::numeric_limits<float>::quiet_NaN(), 0}}, {8, {12.5f, 7}}};
  TNorvaneActRiskDict a;
  TNorvaneRiskInfoDict r;
  EXPECT_TRUE(NorvaneRiskSnapshot_FromJSON(NorvaneRiskSnapshot_ToJSON(&acts, &risks), a, r));
  EXPECT_EQ(a, acts);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(std::isnan(r[7].RiskProbability));
  EXPECT_EQ(r[8].RiskProbability, 12.5f);
}

class RiskReportsTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<ReportTestTables>(GetParam());
    store_ = std::make_unique<TNorvaneRiskReports>(t_->Db().MainQuery());
    t_->Db().CreateTable(*store_);
  }
  int64_t Rows(const std::string& condition = "TRUE") { return t_->Db().Count("RiskReport", condition); }
  // Loads into a new list, so checks on it see the stored rows and not the entries an upsert has
  // changed in memory. Scenario 0 stands for the main plan.
  TNorvaneRiskReportEntryList Read(int32_t scenario = 0) {
    TNorvaneRiskReportEntryList list;
    store_->ReadEntryData(t_->PrjId(), 0, scenario, &list);
    return list;
  }

  const TNorvaneActRiskDict acts_{{1, 10}};
  // Risk 10 has 50 percent and no parent, so a report with this snapshot gives activity 1 an
  // effect of 0.5.
  const TNorvaneRiskInfoDict risks_{{10, {50.0f, 0}}};
  std::unique_ptr<ReportTestTables> t_;
  std::unique_ptr<TNorvaneRiskReports> store_;
};

TEST_P(RiskReportsTest, EditingOneRiskTwiceOnOneDayLeavesOneRowWithTheSecondEdit) {
  TNorvaneRiskReportEntryList list = Read();
  // True means a row was inserted. The time 0.6, or 14:24, does not count in the match: the second
  // call at midnight finds the same day's report, updates it and returns false.
  EXPECT_TRUE(store_->UpsertActivityRisk(list, kRiskDay + 0.6, 10, t_->Person(), t_->PrjId(), true, 30.0f, 0, &acts_,
                                         &risks_, "first", 0));
  EXPECT_FALSE(store_->UpsertActivityRisk(list, kRiskDay, 10, t_->Person(), t_->PrjId(), true, 60.0f, 1, &acts_, &risks_,
                                          "second", 0));
  EXPECT_EQ(Rows(), 1);
  const TNorvaneRiskReportEntryList back = Read();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->GetComment(), "second");
  EXPECT_FLOAT_EQ(back[0]->GetNewRiskLevel(), 60.0f);
  EXPECT_DOUBLE_EQ(back[0]->GetDate(), kRiskDay);
  // The effect follows the snapshot's 50 percent, not the new risk level of 60.
  EXPECT_NEAR(TNorvaneRiskReports::ActRiskEffectForDate(&back, kRiskDay, 1, 1.0f), 0.5f, 1e-6f);
}

TEST_P(RiskReportsTest, ProjectSnapshotGoesIntoTheRisksReportOfTheDay) {
  TNorvaneRiskReportEntryList list = Read();
  // Stored without dictionaries, so the snapshot can only come from the call that follows.
  store_->UpsertActivityRisk(list, kRiskDay, 10, t_->Person(), t_->PrjId(), true, 30.0f, 0, nullptr, nullptr, "", 0);
  const TNorvaneRiskInfoDict changed{{10, {80.0f, 0}}};
  // The risk's report of that day takes the snapshot, hence false and no row with DiscRiskId 0.
  // Its 80 percent gives the effect 0.8.
  EXPECT_FALSE(store_->UpsertActivityEffects(list, kRiskDay, t_->Person(), t_->PrjId(), 0, &acts_, &changed));
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Rows("DiscRiskId = 0"), 0);
  const TNorvaneRiskReportEntryList back = Read();
  EXPECT_NEAR(TNorvaneRiskReports::ActRiskEffectForDate(&back, kRiskDay, 1, 1.0f), 0.8f, 1e-6f);
  // Another day without a risk report gets a snapshot report of its own.
  EXPECT_TRUE(store_->UpsertActivityEffects(list, IncDay(kRiskDay, 1), t_->Person(), t_->PrjId(), 0, &acts_, &risks_));
  EXPECT_EQ(Rows("DiscRiskId = 0"), 1);
}

TEST_P(RiskReportsTest, ScenarioAndMainPlanReportsOfOneDayDoNotReplaceEachOther) {
  TNorvaneRiskReportEntryList list = Read(t_->Scenario());
  // The two calls share day, risk and project and differ only in the scenario, yet both insert.
  EXPECT_TRUE(store_->UpsertActivityRisk(list, kRiskDay, 10, t_->Person(), t_->PrjId(), true, 30.0f, 0, &acts_, &risks_,
                                         "main", 0));
  EXPECT_TRUE(store_->UpsertActivityRisk(list, kRiskDay, 10, t_->Person(), t_->PrjId(), true, 70.0f, 0, &acts_, &risks_,
                                         "scenario", t_->Scenario()));
  EXPECT_EQ(Rows(), 2);
  // A stale list (another workstation wrote the scenario's report): the insert fails, the project's
  // reports are read again and the report is updated.
  TNorvaneRiskReportEntryList stale;
  EXPECT_FALSE(store_->UpsertActivityRisk(stale, kRiskDay, 10, t_->Person(), t_->PrjId(), true, 90.0f, 0, &acts_, &risks_,
                                          "again", t_->Scenario()));
  EXPECT_EQ(Rows(), 2);
  // The main plan's report has NULL as its scenario, so this condition picks the single scenario
  // report.
  EXPECT_EQ(t_->Db().Scalar("SELECT Comment FROM " + t_->Db().Prefix() + "RiskReport WHERE ScenarioId IS NOT NULL;").AsText(),
            "again");
  const int32_t target = t_->Db().InsertScenario(t_->Person(), "T");
  store_->CloneScenario(t_->Db().MainQuery(), t_->Scenario(), target);
  // Only the scenario's report is copied to the target; the main plan's stays out.
  EXPECT_EQ(Rows("ScenarioId = " + std::to_string(target)), 1);
}

TEST_P(RiskReportsTest, AnUpsertWithoutPersonEndsAfterOneRetry) {
  TNorvaneRiskReportEntryList list;
  // Person 0 makes the insert fail, and reading the reports again finds none to update, so the
  // call gives up. False therefore does not prove that a row exists.
  EXPECT_FALSE(store_->UpsertActivityEffects(list, kRiskDay, 0, t_->PrjId(), 0, &acts_, &risks_));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Rows(), 0);
}

TEST_P(RiskReportsTest, AMalformedSnapshotReadsAsEmptyAndTheReadGoesOn) {
  TNorvaneRiskReportEntryList list;
  ASSERT_NE(store_->MakeNewEntry(kRiskDay, 10, t_->Person(), t_->PrjId(), true, 50, 0, &acts_, &risks_, "good", 0), nullptr);
  ASSERT_NE(store_->MakeNewEntry(IncDay(kRiskDay, 1), 10, t_->Person(), t_->PrjId(), true, 50, 0, nullptr, nullptr, "bad", 0),
            nullptr);
  // The faulty text is put in by SQL, past the store's own writing of snapshots.
  t_->Db().Exec("UPDATE " + t_->Db().Prefix() + "RiskReport SET RiskActivityInfo = '{\"ActDR\":{\"x\":1}}' WHERE Comment = 'bad';");
  ASSERT_TRUE(store_->ReadEntryData(t_->PrjId(), 0, 0, &list));
  ASSERT_EQ(list.size(), 2u);
  // The later day comes first in the list, although it was inserted last.
  EXPECT_EQ(list[0]->GetComment(), "bad");
  EXPECT_TRUE(list[0]->GetActRiskDict()->empty());
  // The faulty report leaves an empty dictionary, not a null one. Activity 1 is missing from it,
  // so the default 3.0 is returned and the older day's snapshot is not used in its place.
  EXPECT_FLOAT_EQ(TNorvaneRiskReports::ActRiskEffectForDate(&list, IncDay(kRiskDay, 1), 1, 3.0f), 3.0f);
  EXPECT_NEAR(TNorvaneRiskReports::ActRiskEffectForDate(&list, kRiskDay, 1, 3.0f), 0.5f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Dialects, RiskReportsTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

}  // namespace
}  // namespace quillon::test
