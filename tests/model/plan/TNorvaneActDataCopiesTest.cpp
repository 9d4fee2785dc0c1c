// The activities' scenario copies: the overlay read with the scenario's status reports, the
// insert-or-update save, the calculated save, deletion inside a scenario, shadow removal and clone,
// in both dialects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "NorvaneActTestTables.h"
#include "core/DateTime.h"
#include "core/data/NorvaneDataSQL.h"
#include "model/plan/TNorvaneActData.h"

namespace quillon::test {
namespace {

// The statements as the activities table is specified to send them (full edition).
constexpr std::string_view kUpsertText =
    "INSERT INTO quillon.Activities ( PrjId, ParentId,  ScenarioId,  ReplacesId,  DeveloperId, "
    " AutoAssign,  ActName,  Description,  PrefixNo,  WorkTypeId,  Status,  Sheduled,  TimeEst_Type, "
    " TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  DateDone_Exp,  StatisticsValid, "
    " TimeLeft_P25,  TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_P25,  DateDone_P50, "
    " DateDone_P75,  DateDone_P10,  DateDone_P90, PositionX,  PositionY,  Billable  ) VALUES (:P0, :P1, "
    ":P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18, :P19, "
    ":P20, :P21, :P22, :P23, :P24, :P25, :P26, :P27, :P28, :P29, "
    ":P30)  ON CONFLICT ON CONSTRAINT unique_scenario_act DO  UPDATE SET  PrjId = :P31, ParentId = :P32, "
    " DeveloperId = :P33,  AutoAssign = :P34,  ActName = :P35,  Description = :P36,  PrefixNo = :P37, "
    " WorkTypeId = :P38,  Status = :P39,  Sheduled = :P40,  TimeEst_Type = :P41,  TimeEst_P1 = :P42, "
    " TimeEst_P2 = :P43,  TimeEst_P3 = :P44,  TimeLeft_Exp = :P45,  DateDone_Exp = :P46, "
    " StatisticsValid = :47,  TimeLeft_P25 = :P48,  TimeLeft_P75 = :P49,  TimeLeft_P10 = :P50, "
    " TimeLeft_P90 = :P51,  DateDone_P25 = :P52,  DateDone_P50 = :P53,  DateDone_P75 = :P54, "
    " DateDone_P10 = :P55,  DateDone_P90 = :P56, PositionX = :P57,  PositionY = :P58, "
    " Billable = :P59  WHERE Activities.ReplacesId = :P60 AND Activities.ScenarioId = :P61;";
// Sets the calculated columns and leaves entered ones such as ActName alone. Rows are found by
// ReplacesId and ScenarioId together, which fits both a copy and a row made inside the scenario.
// The test compares the text character by character, so the doubled blanks count.
constexpr std::string_view kScenarioCalculatedText =
    "UPDATE quillon.Activities SET  StatisticsValid = :P0,  TimeLeft_P25 = :P1,  TimeLeft_P75 = :P2, "
    " TimeLeft_P10 = :P3,  TimeLeft_P90 = :P4,  DateDone_P25 = :P5,  DateDone_P50 = :P6, "
    " DateDone_P75 = :P7,  DateDone_P10 = :P8,  DateDone_P90 = :P9,  DateDone_Exp = :P10, "
    "TimeLeft_Exp = :P11, Sheduled     = :P12 WHERE Activities.ReplacesId = :P13 AND "
    "Activities.ScenarioId = :P14;";

// Each test gets a database of its own with one new scenario. The tests change rows through one
// table object and then look at the result with plain SQL or through a second, freshly loaded
// table object, so that values merely held in memory cannot pass for saved ones.
class ActCopiesTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // Has to come before the tables object is made, because that constructor already creates
    // tables and opens a second session.
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<NorvaneActTestTables>(GetParam());
    scenario_ = t_->Db().InsertScenario(t_->Person());
  }
  bool IsFull() const { return GetParam() == db::Dialect::PostgreSQL; }
  std::string Id(int32_t id) const { return std::to_string(id); }
  // A column of the scenario's row standing for replacesId (a copy, or a row made inside).
  db::Value CopyColumn(int32_t scenario, int32_t replacesId, const std::string& column) {
    // A copy has an ActId of its own, so it is looked up by the main-plan id in ReplacesId. A row
    // made inside the scenario holds its own id there, so the same look-up finds it.
    return t_->Db().Scalar("SELECT " + column + " FROM " + t_->P() + "Activities WHERE ScenarioId = " + Id(scenario) +
                           " AND ReplacesId = " + Id(replacesId) + ";");
  }
  db::Value MainColumn(int32_t actId, const std::string& column) {
    return t_->Db().Scalar("SELECT " + column + " FROM " + t_->P() + "Activities WHERE ActId = " + Id(actId) + ";");
  }
  // A table object that has read the main plan and, when the scenario is above 0, laid it over.
  std::shared_ptr<TNorvaneActData> Loaded(int32_t scenario) {
    // The level lives in the one TScenarioMode that all table objects of t_ share, so it stays in
    // force after this call until something sets it again. It is set before the reads so that they
    // run under the scenario asked for.
    t_->ScenarioMode().SetScenarioLevel(scenario);
    auto table = t_->OtherActs();
    table->ReadData(t_->Pooled());
    // The overlay goes onto rows that the main read has already put into the table, so this read
    // has to be the second one.
    if (scenario > 0) table->ReadScenarioData(t_->Pooled(), scenario);
    return table;
  }
  // Writes the changed rows of the table into the scenario, as the data module's save does there.
  void ScenarioSave(TNorvaneActData& table, int32_t scenario) {
    // A failing ASSERT leaves just this helper, not the calling test, which runs on to its own
    // checks.
    ASSERT_TRUE(table.ScenarioUpdateSQL(t_->Pooled(), true, scenario).IsEmpty());
  }

  std::unique_ptr<NorvaneActTestTables> t_;
  int32_t scenario_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Dialects, ActCopiesTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST_P(ActCopiesTest, SavingAMainPlanActivityTwiceInAScenarioInsertsItsCopyOnceThenUpdatesIt) {
  const auto act = t_->NewAct("Main name", true);
  t_->Save(t_->Acts());
  const int32_t id = act->GetActId();
  // Level 0 reads the main plan without the overlay, so the row starts as a plain main-plan row
  // and the first scenario save has to create the copy.
  const auto table = Loaded(0);
  const auto row = table->FindItem(id);

  row->SetActName("Scenario name");
  ScenarioSave(*table, scenario_);
  std::string upsert(kUpsertText);
  // The demo statement differs in two places: it has no schema prefix, and it names the conflict
  // columns, since SQLite has no ON CONSTRAINT form.
  if (!IsFull()) {
    upsert = NorvaneWithoutSchemaPrefix(upsert);
    const std::string constraint = "ON CONFLICT ON CONSTRAINT unique_scenario_act";
    upsert.replace(upsert.find(constraint), constraint.size(), "ON CONFLICT (ScenarioId, ReplacesId)");
  }
  // The pooled query still holds the statement of the save just made. This check must come before
  // another read or save runs on that query.
  EXPECT_EQ(t_->Pooled().SQL(), upsert);
  EXPECT_EQ(t_->CountActs("ScenarioId = " + Id(scenario_) + " AND ReplacesId = " + Id(id)), 1);
  EXPECT_EQ(CopyColumn(scenario_, id, "ActName").AsText(), "Scenario name");
  EXPECT_EQ(CopyColumn(scenario_, id, "ParentId").AsInt32(), t_->GroupId());
  EXPECT_TRUE(row->IsShadowed());
  EXPECT_FALSE(row->GetIsUpdated());

  // A second change makes the row due for saving again. The insert now meets the existing pair of
  // ScenarioId and ReplacesId and turns into an update, so the count stays at 1.
  row->SetPositionX(77);
  ScenarioSave(*table, scenario_);
  EXPECT_EQ(t_->CountActs("ScenarioId = " + Id(scenario_) + " AND ReplacesId = " + Id(id)), 1) << "updated in place";
  EXPECT_DOUBLE_EQ(CopyColumn(scenario_, id, "PositionX").AsDouble(), 77);
  EXPECT_EQ(MainColumn(id, "ActName").AsText(), "Main name") << "the main plan is untouched";
  EXPECT_DOUBLE_EQ(MainColumn(id, "PositionX").AsDouble(), 0);
  // The main-plan row and its one copy.
  EXPECT_EQ(t_->CountActs("TRUE"), 2);
}

TEST_P(ActCopiesTest, AScenarioReadLaysTheCopiesOverTheMainPlanAndAppliesTheScenariosReports) {
  const auto copied = t_->NewAct("Copied");
  const auto reported = t_->NewAct("Reported");
  t_->Save(t_->Acts());
  {
    const auto table = Loaded(0);
    table->FindItem(copied->GetActId())->SetActName("Copy");
    ScenarioSave(*table, scenario_);
  }
  // The paragraph separator is written with plain SQL, past the table object, so the later check
  // on Description tests the read alone and not what a save does to the text.
  t_->Db().Exec("UPDATE " + t_->P() + "Activities SET Description = 'a\u2029b' WHERE ScenarioId = " + Id(scenario_) +
                ";");
  // NewItem has already inserted this row, with its own id as ReplacesId. The save that follows
  // therefore meets it as a conflict and updates it, leaving two scenario rows: the copy and this
  // one.
  const auto inside = t_->NewAct("Inside", false, scenario_);
  ScenarioSave(t_->Acts(), scenario_);
  EXPECT_EQ(t_->CountActs("ScenarioId = " + Id(scenario_)), 2) << "the row made inside is updated in place";

  // The main plan has a report of 1 March with 5 and 10, the scenario a later one of 3 March with
  // 1 and 2. The work of 5 March lies after both, so its 2 hours count as work since the report in
  // the scenario too.
  const int32_t r = reported->GetActId();
  t_->InsertReport(r, EncodeDate(2024, 3, 1), ACTSTATUS_ONGOING, 5, 10);
  t_->InsertReport(r, EncodeDate(2024, 3, 3), ACTSTATUS_COMPLETED, 1, 2, scenario_);
  t_->InsertWork(r, EncodeDate(2024, 3, 5), 2, 40, true);

  t_->ScenarioMode().SetScenarioLevel(scenario_);
  const auto table = t_->OtherActs();
  // The two are "Copied" and "Reported"; "Inside" belongs to the scenario and is left out. The
  // scenario read on the next line also returns 2, but for the copy and "Inside", since "Reported"
  // has a report there and no row.
  EXPECT_EQ(table->ReadData(t_->Pooled()), 2) << "the main read sees no scenario row";
  EXPECT_EQ(table->ReadScenarioData(t_->Pooled(), scenario_), 2);

  const auto copy = table->FindItem(copied->GetActId());
  EXPECT_EQ(copy->GetActName(), "Copy");
  // The copy is reached under the main-plan id and keeps showing it, so references to the activity
  // hold inside the scenario as well.
  EXPECT_EQ(copy->GetActId(), copied->GetActId());
  EXPECT_EQ(copy->GetScenarioId(), scenario_);
  EXPECT_EQ(copy->GetReplacesId(), copied->GetActId());
  EXPECT_EQ(copy->GetDescription(), "a\u2029b") << "scenario reads take texts as stored";
  EXPECT_TRUE(copy->IsShadowed());
  EXPECT_FALSE(copy->GetIsUpdated());

  const auto own = table->FindItem(inside->GetActId());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetActName(), "Inside");
  EXPECT_EQ(own->GetScenarioId(), scenario_);
  // Shadowed means standing over a main-plan row, and a row made inside the scenario has none
  // beneath it.
  EXPECT_FALSE(own->IsShadowed());

  const auto rep = table->FindItem(r);
  EXPECT_EQ(rep->GetStatus(), ACTSTATUS_COMPLETED) << "the scenario's report is the latest";
  EXPECT_DOUBLE_EQ(rep->GetTimeEst_P1(), 1);
  EXPECT_DOUBLE_EQ(rep->GetTimeEst_P2(), 2);
  EXPECT_FLOAT_EQ(rep->GetPostReportWork(), 2) << "the work after the scenario's report";
  EXPECT_EQ(rep->GetTimeLeft_Exp(), 0);
  EXPECT_FLOAT_EQ(rep->GetWorkDone(), 2);
  // 2 hours at an hourly cost of 40.
  EXPECT_FLOAT_EQ(rep->GetReportedCost(), 80);
  EXPECT_TRUE(rep->IsShadowed()) << "a row with a report of the scenario counts as changed there";

  // The next main-plan read restores the main plan.
  const auto main = Loaded(0);
  // Loaded(0) has put the shared level back to 0, so the scenario's report no longer counts:
  // "Reported" is ongoing again with the 5 from the main plan's report.
  EXPECT_EQ(main->FindItem(copied->GetActId())->GetActName(), "Copied");
  EXPECT_FALSE(main->FindItem(copied->GetActId())->IsShadowed());
  EXPECT_EQ(main->FindItem(r)->GetStatus(), ACTSTATUS_ONGOING);
  EXPECT_DOUBLE_EQ(main->FindItem(r)->GetTimeEst_P1(), 5);
  EXPECT_FALSE(main->FindItem(r)->IsShadowed());
  EXPECT_EQ(main->FindItem(inside->GetActId()), nullptr);
}

TEST_P(ActCopiesTest, TheCalculatedSaveInAScenarioWritesItsOwnRowsAndLeavesChangeMarks) {
  const auto shadowed = t_->NewAct("Shadowed");
  const auto plain = t_->NewAct("Main only");
  t_->Save(t_->Acts());
  {
    // After this block the scenario holds a copy of "Shadowed" but nothing for "Main only". With
    // "Inside" added below, the three kinds of row the calculated save must tell apart are all
    // present.
    const auto table = Loaded(0);
    table->FindItem(shadowed->GetActId())->SetActName("Copy");
    ScenarioSave(*table, scenario_);
  }
  const auto inside = t_->NewAct("Inside", false, scenario_);
  ScenarioSave(t_->Acts(), scenario_);

  const auto table = Loaded(scenario_);
  const auto s = table->FindItem(shadowed->GetActId());
  const auto p = table->FindItem(plain->GetActId());
  const auto i = table->FindItem(inside->GetActId());
  // Each row gets a different value, so a value written to the wrong row would show. The first row
  // also gets a new name, which the calculated save must neither write nor forget.
  s->SetTimeLeft_P10(2);
  s->SetActName("pending edit");
  p->SetTimeLeft_P10(3);
  i->SetTimeLeft_P10(4);

  // A query of the test's own, so that its text and its number of bound rows can be read after the
  // save.
  db::Query q(t_->Db().Connect());
  ASSERT_TRUE(table->ScenarioUpdateCalculatedSQL(q, true, scenario_).IsEmpty());
  EXPECT_EQ(q.SQL(), IsFull() ? std::string(kScenarioCalculatedText) : NorvaneWithoutSchemaPrefix(kScenarioCalculatedText));
  // One statement is sent with two sets of values, for the shadowed row and the row made inside.
  // The row without a copy is not among them.
  EXPECT_EQ(q.ArraySize(), 2u);
  EXPECT_TRUE(s->GetIsUpdated()) << "a pending edit stays to be saved";

  EXPECT_DOUBLE_EQ(CopyColumn(scenario_, shadowed->GetActId(), "TimeLeft_P10").AsDouble(), 2);
  // The new name is still waiting in memory. Clearing the change mark here would lose it, because
  // this save does not write ActName.
  EXPECT_EQ(CopyColumn(scenario_, shadowed->GetActId(), "ActName").AsText(), "Copy");
  EXPECT_DOUBLE_EQ(CopyColumn(scenario_, inside->GetActId(), "TimeLeft_P10").AsDouble(), 4);
  EXPECT_NE(MainColumn(shadowed->GetActId(), "TimeLeft_P10").AsDouble(), 2) << "the main plan keeps its values";
  EXPECT_NE(MainColumn(plain->GetActId(), "TimeLeft_P10").AsDouble(), 3) << "an unshadowed row is not written";
}

TEST_P(ActCopiesTest, DeletingInsideAScenarioRemovesCopiesAndOwnRowsWithTheirReportsButNeverTheMainPlan) {
  const auto main = t_->NewAct("Main");
  t_->Save(t_->Acts());
  const int32_t m = main->GetActId();
  {
    const auto table = Loaded(0);
    table->FindItem(m)->SetActName("Copy");
    ScenarioSave(*table, scenario_);
  }
  const auto inside = t_->NewAct("Inside", false, scenario_);
  const int32_t c = inside->GetActId();
  // Three reports: one of the main-plan activity in the scenario, one of it in the main plan, and
  // one of the scenario's own row. The deletions below must tell the first two apart.
  t_->InsertReport(m, EncodeDate(2024, 3, 1), ACTSTATUS_ONGOING, 1, 2, scenario_);
  t_->InsertReport(m, EncodeDate(2024, 3, 2), ACTSTATUS_ONGOING, 1, 2);
  t_->InsertReport(c, EncodeDate(2024, 3, 1), ACTSTATUS_ONGOING, 1, 2, scenario_);

  const auto table = Loaded(scenario_);
  EXPECT_FALSE(table->FindItem(c)->IsShadowed()) << "a report of its own scenario leaves a row made inside unshadowed";
  EXPECT_TRUE(table->FindItem(m)->IsShadowed());
  db::Query q(t_->Db().Connect());
  // Output of DeleteScenarioItem: true when a copy was removed, false when a row of the scenario
  // itself was. The second call gets it still set to true, so the check after that call also shows
  // that it is written afresh.
  bool removedShadow = false;
  EXPECT_TRUE(table->DeleteScenarioItem(q, scenario_, m, removedShadow)) << "the copy went";
  EXPECT_TRUE(removedShadow);
  EXPECT_EQ(t_->CountActs("ActId = " + Id(m)), 1) << "the main-plan row stays";
  EXPECT_EQ(t_->CountActs("ScenarioId = " + Id(scenario_) + " AND ReplacesId = " + Id(m)), 0);
  EXPECT_EQ(t_->Db().Count("ActReport", "ActId = " + Id(m)), 1) << "only the scenario's report of it went";
  // In this table object the activity now counts as deleted, although its main-plan row is still
  // in the database.
  EXPECT_TRUE(table->FindItem(m)->GetIsDeleted());

  EXPECT_TRUE(table->DeleteScenarioItem(q, scenario_, c, removedShadow));
  EXPECT_FALSE(removedShadow);
  EXPECT_EQ(t_->CountActs("ActId = " + Id(c)), 0);
  EXPECT_EQ(t_->Db().Count("ActReport", "ActId = " + Id(c)), 0);

  // Scenario 0 is the main plan, and the call refuses it: it returns false and the one remaining
  // row stays.
  EXPECT_FALSE(table->DeleteScenarioItem(q, 0, m, removedShadow));
  EXPECT_EQ(t_->CountActs("TRUE"), 1);
}

TEST_P(ActCopiesTest, RemovingAShadowDeletesOnlyTheScenariosCopyAndItsReports) {
  const auto main = t_->NewAct("Main");
  t_->Save(t_->Acts());
  const int32_t m = main->GetActId();
  // The edit is made on the main table object but saved into the scenario alone, so the database
  // keeps "Main" in the main row and "Copy" in the copy.
  main->SetActName("Copy");
  ScenarioSave(t_->Acts(), scenario_);
  t_->InsertReport(m, EncodeDate(2024, 3, 1), ACTSTATUS_ONGOING, 1, 2, scenario_);
  db::Query q(t_->Db().Connect());

  // With scenario 0 there is no shadow to remove, so both the main row and the copy must still be
  // there.
  EXPECT_FALSE(t_->Acts().RemoveScenarioShadow(q, 0, m));
  EXPECT_EQ(t_->CountActs("TRUE"), 2);
  EXPECT_TRUE(t_->Acts().RemoveScenarioShadow(q, scenario_, m));
  EXPECT_EQ(t_->CountActs("TRUE"), 1);
  EXPECT_EQ(MainColumn(m, "ActName").AsText(), "Main");
  // The one report in this test belonged to the scenario, so none is left.
  EXPECT_EQ(t_->Db().Count("ActReport"), 0);
  EXPECT_FALSE(t_->Acts().RemoveScenarioShadow(q, scenario_, m)) << "nothing left to remove";
}

TEST_P(ActCopiesTest, CloningAScenarioCopiesItsCopiesAndGivesItsOwnRowsNewIds) {
  const auto a1 = t_->NewAct("First");
  const auto a2 = t_->NewAct("Second");
  t_->Save(t_->Acts());
  a1->SetActName("First copy");
  a2->SetActName("Second copy");
  ScenarioSave(t_->Acts(), scenario_);
  // No save is needed here: NewItem inserts the row at once, and the clone reads the database. The
  // source then holds three rows, two copies and this one.
  const auto inside = t_->NewAct("Inside", false, scenario_);
  const int32_t target = t_->Db().InsertScenario(t_->Person());

  db::Query q(t_->Db().Connect());
  t_->Acts().CloneScenario(q, scenario_, target);
  const std::string inTarget = "ScenarioId = " + Id(target);
  EXPECT_EQ(t_->CountActs(inTarget), 3);
  EXPECT_EQ(t_->CountActs(inTarget + " AND ReplacesId = " + Id(a1->GetActId())), 1);
  EXPECT_EQ(t_->CountActs(inTarget + " AND ReplacesId = " + Id(a2->GetActId())), 1);
  // The copies keep their ReplacesId, because they go on standing for the same main-plan
  // activities. A row made inside must not: with the old value it would refer to the row in the
  // source scenario, so it gets a new ActId and the same number as ReplacesId.
  EXPECT_EQ(t_->CountActs(inTarget + " AND ReplacesId = ActId AND ActName = 'Inside' AND ActId <> " +
                          Id(inside->GetActId())),
            1)
      << "the row made inside gets a new id and holds it as ReplacesId";
  EXPECT_EQ(CopyColumn(target, a1->GetActId(), "ActName").AsText(), "First copy");
  EXPECT_EQ(t_->CountActs("ScenarioId = " + Id(scenario_)), 3) << "the source stays";

  // Deleting the scenario record must take its three activity rows along; the test removes none of
  // them itself.
  t_->Db().DeleteScenario(target);
  EXPECT_EQ(t_->CountActs(inTarget), 0) << "a scenario's rows go with it";
}

}  // namespace
}  // namespace quillon::test
