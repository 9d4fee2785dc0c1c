/*
 * Exercises the schedule-rule table on each dialect that PlanDialects() yields. Most tests edit
 * rules held in memory by one shared table object, write them to the main plan or to a scenario,
 * then check the result by counting rows or by reading through a second table object. They pin
 * down how rows relate: a main rule has a null ScenarioId and its own id in ReplacesId, a
 * scenario's copy has the main rule's id there, and a rule made inside a scenario has a ScenarioId
 * but refers to itself. The last test compares generated SQL text and needs no database.
 */
#include "model/work/TNorvaneScheduleRuleData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/db/DatabaseError.h"
#include "model/work/WorkTestTables.h"

namespace quillon::test {
namespace {

TDateTime RuleDay(int year, int month, int day) { return EncodeDate(year, month, day); }

// The flag sits on another interface of the same object, so the rule must be non-null and
// implement both.
bool Shadowed(const std::shared_ptr<INorvaneScheduleRuleItem>& rule) {
  return std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(rule)->IsShadowed();
}

class ScheduleRuleTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<WorkTestTables>(GetParam());
    pooled_ = std::make_unique<db::Query>(t_->Db().Connect());
    scenario3_ = t_->Db().InsertScenario(t_->Person(), "three");
    scenario4_ = t_->Db().InsertScenario(t_->Person(), "four");
  }
  TNorvaneScheduleRuleData& Rules() { return t_->Rules(); }
  // Starts from an empty set, so what comes back is just what this save reported. The save takes
  // no rule: it covers the whole table object, including edits pending on other rules.
  TNorvaneWriteLogCategories SaveMain(TNorvaneScheduleRuleData& rules) {
    TNorvaneWriteLogCategories categories;
    EXPECT_TRUE(rules.UpdateSQL(*pooled_, true, categories).IsEmpty());
    return categories;
  }
  void SaveScenario(int32_t scenarioId) { EXPECT_TRUE(Rules().ScenarioUpdateSQL(*pooled_, true, scenarioId).IsEmpty()); }
  // A fresh table object reading the main plan, and the scenario over it when given.
  std::unique_ptr<TNorvaneScheduleRuleData> Reload(int32_t scenarioId = 0) {
    // The query is kept by the fixture so that it outlives the table object built on it. Holding
    // it through unique_ptr keeps its address fixed when the vector grows.
    others_.push_back(std::make_unique<db::Query>(t_->Db().Connect()));
    auto rules = std::make_unique<TNorvaneScheduleRuleData>(*others_.back());
    rules->ReadData(*others_.back());
    // Must follow ReadData, because the copies are laid over the main rules: looking up the main
    // id then gives the copy's values.
    if (scenarioId > 0) rules->ReadScenarioData(*others_.back(), scenarioId);
    return rules;
  }
  // Counts in the database itself, past anything a table object holds in memory. The condition is
  // SQL text, so "TRUE" counts all rows.
  int64_t Rows(const std::string& condition) { return t_->Db().Count("ScheduleRule", condition); }
  // A main-plan rule of the person, saved with a name.
  std::shared_ptr<INorvaneScheduleRuleItem> MainRule(const std::string& name) {
    // NewItem inserts the row at once, so the id is usable before the save. The save then stores
    // the name and clears the updated mark, which lets tests start from an unmarked rule.
    auto rule = Rules().NewItem(t_->Person(), 12, 0);
    rule->SetName(name);
    SaveMain(Rules());
    return rule;
  }

  // Declared before the queries so that it is destroyed after them, while their database still
  // exists.
  std::unique_ptr<WorkTestTables> t_;
  std::unique_ptr<db::Query> pooled_;
  std::vector<std::unique_ptr<db::Query>> others_;
  int32_t scenario3_ = 0;
  int32_t scenario4_ = 0;
};

TEST_P(ScheduleRuleTest, ANewTableHasTheScenarioColumnsAndOneCopyPerRuleAndScenario) {
  EXPECT_EQ(Rules().GetVersion(), 6);
  auto rule = Rules().NewItem(t_->Person(), 9, 0);
  EXPECT_EQ(Rows("ReplacesId = ScheduleRuleId AND ScenarioId IS NULL AND FallbackPerson = 0"), 1);
  EXPECT_EQ(rule->GetReplacesId(), rule->GetScheduleRuleId());
  EXPECT_TRUE(rule->GetIsUpdated());  // PersonId and RuleType went through the setters
  const std::string p = t_->P();
  // Leaves out ScheduleRuleId, so each run draws a new row id. The second run can therefore fail
  // only on the repeated pair of ScenarioId and ReplacesId.
  const std::string copy = "INSERT INTO " + p + "ScheduleRule (RuleType, ScenarioId, ReplacesId) VALUES (1, " +
                           std::to_string(scenario3_) + ", " + std::to_string(rule->GetScheduleRuleId()) + ");";
  t_->Db().Exec(copy);
  EXPECT_THROW(t_->Db().Exec(copy), db::DatabaseError);
}

TEST_P(ScheduleRuleTest, RulesRoundTripAndAGeneralRuleHasNoPerson) {
  // Person 0 stands for no person: it is stored as NULL and reads back as 0.
  auto general = Rules().NewItem(0, 1, 0);
  auto personal = Rules().NewItem(t_->Person(), 15, 0);
  personal->SetConditionDateA(RuleDay(2024, 7, 1));
  personal->SetConditionDateB(RuleDay(2024, 7, 19));
  personal->SetConditionDoW(3);
  // 37.5 has an exact binary form, so the round trip loses nothing to rounding.
  personal->SetEffect(37.5f);
  personal->SetSortIndex(4);
  personal->SetName("Summer");
  personal->SetComment("three weeks");
  EXPECT_EQ(SaveMain(Rules()), (TNorvaneWriteLogCategories{NWLC_SCHEDULE}));
  EXPECT_FALSE(personal->GetIsUpdated());
  EXPECT_EQ(Rows("PersonId IS NULL"), 1);

  auto reloaded = Reload();
  ASSERT_EQ(reloaded->Items().size(), 2u);
  const auto g = reloaded->FindItem(general->GetScheduleRuleId());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetPersonId(), 0);
  EXPECT_EQ(g->GetRuleType(), 1);
  const auto r = reloaded->FindItem(personal->GetScheduleRuleId());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetPersonId(), t_->Person());
  EXPECT_EQ(r->GetRuleType(), 15);
  EXPECT_EQ(r->GetConditionDateA(), RuleDay(2024, 7, 1));
  EXPECT_EQ(r->GetConditionDateB(), RuleDay(2024, 7, 19));
  EXPECT_EQ(r->GetConditionDoW(), 3);
  EXPECT_FLOAT_EQ(r->GetEffect(), 37.5f);
  EXPECT_EQ(r->GetSortIndex(), 4);
  EXPECT_EQ(r->GetName(), "Summer");
  EXPECT_EQ(r->GetComment(), "three weeks");
  EXPECT_GT(r->GetLastEdit(), 0);
  EXPECT_EQ(r->GetScenarioId(), 0);
  EXPECT_EQ(r->GetReplacesId(), r->GetScheduleRuleId());
  EXPECT_FALSE(r->GetIsUpdated());
  // Only text is built here, so person 7 need not exist.
  EXPECT_EQ(Rules().GetExportUserDataSQL(7), "SELECT * FROM " + t_->P() + "ScheduleRule WHERE personid = 7;");
}

TEST_P(ScheduleRuleTest, OnlyRealChangesMarkARule) {
  auto rule = MainRule("Name");
  ASSERT_FALSE(rule->GetIsUpdated());
  rule->SetName("Name");
  // This value does differ from the stored one, yet a new LastEdit alone must not count as a
  // change to save.
  rule->SetLastEdit(RuleDay(2030, 1, 1));
  rule->SetScenarioId(0);
  EXPECT_FALSE(rule->GetIsUpdated());
  // Seeded with an unrelated category, so a save that cleared the set would show up as well as one
  // that added to it. SaveMain could not show this, since it starts empty.
  TNorvaneWriteLogCategories categories{NWLC_REPORTS};
  Rules().UpdateSQL(*pooled_, true, categories);
  EXPECT_EQ(categories, (TNorvaneWriteLogCategories{NWLC_REPORTS}));  // nothing written: untouched
  rule->SetEffect(2);
  EXPECT_TRUE(rule->GetIsUpdated());
}

TEST_P(ScheduleRuleTest, SavingAChangedRuleTwiceInAScenarioKeepsOneCopy) {
  auto rule = MainRule("Main");
  rule->SetName("First try");
  // The first save inserts the copy; the second meets the same ScenarioId and ReplacesId and must
  // update that row. The main row keeps the name 'Main' throughout, although the edited object is
  // the main rule's own item.
  SaveScenario(scenario3_);
  EXPECT_TRUE(Shadowed(rule));
  rule->SetName("Second try");
  rule->SetEffect(6);
  SaveScenario(scenario3_);
  EXPECT_EQ(Rows("ScenarioId = " + std::to_string(scenario3_)), 1);
  EXPECT_EQ(Rows("ScenarioId IS NULL AND Name = 'Main'"), 1);

  auto overlaid = Reload(scenario3_);
  const auto r = overlaid->FindItem(rule->GetScheduleRuleId());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetName(), "Second try");
  EXPECT_FLOAT_EQ(r->GetEffect(), 6);
  EXPECT_EQ(r->GetScenarioId(), scenario3_);
  EXPECT_TRUE(Shadowed(r));
  EXPECT_EQ(Reload()->FindItem(rule->GetScheduleRuleId())->GetName(), "Main");
}

TEST_P(ScheduleRuleTest, DeletingAMainRuleInsideAScenarioRemovesOnlyItsCopy) {
  auto rule = MainRule("Main");
  rule->SetName("Copy");
  SaveScenario(scenario3_);
  // Preset to the opposite of the expected answer, so the check proves that the call sets it. The
  // next test presets true for the same reason.
  bool copyDeleted = false;
  EXPECT_TRUE(Rules().DeleteScenarioItem(*pooled_, scenario3_, rule->GetScheduleRuleId(), copyDeleted));
  EXPECT_TRUE(copyDeleted);
  // The item is marked deleted although its main row survives, so this flag does not tell whether
  // the main rule is gone from the database.
  EXPECT_TRUE(rule->GetIsDeleted());
  EXPECT_FALSE(Shadowed(rule));
  EXPECT_EQ(Rows("ScenarioId = " + std::to_string(scenario3_)), 0);
  EXPECT_EQ(Rows("ScenarioId IS NULL"), 1);
}

TEST_P(ScheduleRuleTest, DeletingARuleMadeInsideAScenarioDeletesItsRow) {
  // A bystander: the final count of one main row shows that the deletion did not reach it.
  MainRule("Main");
  auto inside = Rules().NewItem(t_->Person(), 14, scenario3_);
  inside->SetName("Only here");
  SaveScenario(scenario3_);
  EXPECT_EQ(Rows("ScenarioId = " + std::to_string(scenario3_) + " AND ReplacesId = ScheduleRuleId"), 1);
  EXPECT_FALSE(Shadowed(inside));
  bool copyDeleted = true;
  EXPECT_TRUE(Rules().DeleteScenarioItem(*pooled_, scenario3_, inside->GetScheduleRuleId(), copyDeleted));
  // No copy was involved: the row removed was the rule itself, which replaces nothing but itself.
  EXPECT_FALSE(copyDeleted);
  EXPECT_EQ(Rows("ScenarioId = " + std::to_string(scenario3_)), 0);
  EXPECT_EQ(Rows("ScenarioId IS NULL"), 1);
}

TEST_P(ScheduleRuleTest, DeletingAMainRuleDeletesItsCopiesInEveryScenario) {
  auto lonely = MainRule("Lonely");
  auto rule = MainRule("Main");
  rule->SetName("In three");
  SaveScenario(scenario3_);
  rule->SetName("In four");
  SaveScenario(scenario4_);
  // One main row plus two copies makes 3; the main row counts because its ReplacesId is its own
  // id.
  EXPECT_EQ(Rows("ReplacesId = " + std::to_string(rule->GetScheduleRuleId())), 3);
  Rules().DeleteItem(rule, pooled_.get());
  EXPECT_TRUE(rule->GetIsDeleted());
  EXPECT_EQ(Rows("ReplacesId = " + std::to_string(rule->GetScheduleRuleId())), 0);
  EXPECT_TRUE(Rules().DeleteItem(lonely, pooled_.get()));
  // Deleting again reports success, while a null rule further down reports failure.
  EXPECT_TRUE(Rules().DeleteItem(lonely, pooled_.get()));  // already deleted
  EXPECT_EQ(Rows("TRUE"), 0);
  EXPECT_FALSE(Rules().DeleteItem(nullptr, pooled_.get()));
}

TEST_P(ScheduleRuleTest, CloningAScenarioCopiesCopiesAndScenarioRules) {
  auto rule = MainRule("Main");
  rule->SetName("Changed in three");
  // Both the renamed main rule and this new one are written by the single scenario save below,
  // giving the clone one row of each kind.
  auto inside = Rules().NewItem(0, 2, scenario3_);
  inside->SetName("Made in three");
  SaveScenario(scenario3_);
  Rules().CloneScenario(*pooled_, scenario3_, scenario4_);
  const std::string in4 = "ScenarioId = " + std::to_string(scenario4_);
  EXPECT_EQ(Rows(in4), 2);
  EXPECT_EQ(Rows(in4 + " AND ReplacesId = " + std::to_string(rule->GetScheduleRuleId()) + " AND Name = 'Changed in three'"), 1);
  // A cloned copy still points at the main rule, but a cloned scenario rule needs a new id and
  // must refer to that. Keeping the old ReplacesId would tie it to scenario 3's row.
  EXPECT_EQ(Rows(in4 + " AND ReplacesId = ScheduleRuleId AND Name = 'Made in three' AND ScheduleRuleId <> " +
                 std::to_string(inside->GetScheduleRuleId())),
            1);
  auto overlaid = Reload(scenario4_);
  EXPECT_EQ(overlaid->FindItem(rule->GetScheduleRuleId())->GetName(), "Changed in three");
  // Removing scenario 4's copy leaves scenario 3's.
  EXPECT_TRUE(Rules().RemoveScenarioShadow(*pooled_, scenario4_, rule->GetScheduleRuleId()));
  // Three rows carried this id: the main rule and its copies in scenarios 3 and 4. Removing the
  // last leaves 2.
  EXPECT_EQ(Rows("ReplacesId = " + std::to_string(rule->GetScheduleRuleId())), 2);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ScheduleRuleTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST(ScheduleRuleStatements, TheDemoUpsertHasItsOwnKey) {
  WorkTexts<TNorvaneScheduleRuleData> demo(db::Dialect::SQLite);
  const std::string upsert = demo->ScenarioStatements().Upsert;
  EXPECT_NE(upsert.find("INSERT INTO ScheduleRule ("), std::string::npos);
  // SQLite accepts this conflict target only if a unique index covers the same columns, which is
  // the index that the step from version 4 creates below.
  EXPECT_NE(upsert.find("ON CONFLICT (ScenarioId, ReplacesId)"), std::string::npos);
  std::vector<std::string> script;
  EXPECT_EQ(demo->GetCreateSQL(4, script), 5);
  EXPECT_EQ(script, (std::vector<std::string>{
                        "CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_scedrule ON ScheduleRule (ScenarioId, ReplacesId);"}));
  WorkTexts<TNorvaneScheduleRuleData> full(db::Dialect::PostgreSQL);
  script.clear();
  // Each call goes one step at most: 3 leads to 4, the current version 6 stays at 6, and the
  // unknown 7 gives -1. The script ends up with just the statement of the step from 3.
  EXPECT_EQ(full->GetCreateSQL(6, script), 6);
  EXPECT_EQ(full->GetCreateSQL(7, script), -1);
  EXPECT_EQ(full->GetCreateSQL(3, script), 4);
  // currval repeats the id last drawn from the sequence in this session, so a row inserted without
  // ReplacesId refers to itself, provided its own id was drawn first.
  EXPECT_EQ(script, (std::vector<std::string>{"ALTER TABLE quillon.ScheduleRule ALTER COLUMN replacesid SET DEFAULT "
                                               "currval(pg_get_serial_sequence('quillon.ScheduleRule', 'scheduleruleid'));"}));
}

}  // namespace
}  // namespace quillon::test
