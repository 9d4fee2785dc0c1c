/*
 * Checks the table of scenarios and the table that records which plan items a scenario deletes.
 * The fixture creates both in each dialect, scenarios first; rows are written on the main query or
 * a second connection and read back into fresh table objects. The tests cover saving a header,
 * recording, cloning and deleting records, and the loss of a scenario's records when the scenario
 * goes. A last test checks schema steps and privileges without a dialect parameter.
 */
#include "model/scenario/TNorvaneTempScenarioData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/scenario/TNorvaneScenarioDeletedData.h"
#include "model/support/PlanTestDatabase.h"

namespace quillon::test {
namespace {

// The scenario tables created through their own table objects' schema steps (the fixture's own
// TempScenario is replaced).
class ScenarioTablesTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    db_ = std::make_unique<PlanTestDatabase>(GetParam());
    db_->Exec("DROP TABLE " + db_->Prefix() + "TempScenario;");
    scenarios_ = std::make_unique<TNorvaneTempScenarioData>(db_->MainQuery());
    deleted_ = std::make_unique<TNorvaneScenarioDeletedData>(db_->MainQuery());
    db_->CreateTable(*scenarios_);
    db_->CreateTable(*deleted_);
    person_ = db_->InsertPerson("AB");
    // A connection of its own, so that rows read through it must have reached the database.
    pooled_ = std::make_unique<db::Query>(db_->Connect());
  }
  // Tells the dialect that records deletions from the demo edition, where NewItem on the deletion
  // table returns null.
  bool Full() const { return GetParam() == db::Dialect::PostgreSQL; }

  // Declared first and so destroyed last, after the table objects built on its query.
  std::unique_ptr<PlanTestDatabase> db_;
  std::unique_ptr<TNorvaneTempScenarioData> scenarios_;
  std::unique_ptr<TNorvaneScenarioDeletedData> deleted_;
  std::unique_ptr<db::Query> pooled_;
  int32_t person_ = 0;
};

TEST_P(ScenarioTablesTest, ScenarioHeaderRoundTrip) {
  EXPECT_EQ(scenarios_->NewItem(nullptr), nullptr);
  auto scenario = scenarios_->NewItem(PlanTestPerson::Make(person_));
  ASSERT_NE(scenario, nullptr);
  EXPECT_GT(scenario->GetTempScenarioId(), 0);
  // The row has its id already but still counts as changed, so the first save has something to
  // write.
  EXPECT_TRUE(scenario->GetIsUpdated());
  EXPECT_EQ(scenario->GetCreatedBy(), person_);

  // Starts with a category in it to show that a save leaves the caller's entries in place, and
  // that a scenario header does not add NWLC_STRUCTURAL.
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  EXPECT_TRUE(scenarios_->UpdateSQL(*pooled_, true, categories).IsEmpty());
  EXPECT_TRUE(categories.Contains(NWLC_WORK));
  EXPECT_FALSE(categories.Contains(NWLC_STRUCTURAL));
  EXPECT_FALSE(scenario->GetIsUpdated());
  EXPECT_EQ(db_->Scalar("SELECT Name FROM " + db_->Prefix() + "TempScenario;").AsText(), "");

  scenario->SetName("What if");
  scenario->SetDescription("Two more people");
  scenarios_->UpdateSQL(*pooled_, true, categories);
  TNorvaneTempScenarioData other(*pooled_);
  EXPECT_EQ(other.ReadData(*pooled_), 1);
  auto back = other.FindItem(scenario->GetTempScenarioId());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetName(), "What if");
  EXPECT_EQ(back->GetDescription(), "Two more people");
  EXPECT_EQ(back->GetCreatedBy(), person_);
  EXPECT_GT(back->GetTimeCreated(), 0.0);
  EXPECT_FALSE(back->GetIsUpdated());
}

TEST_P(ScenarioTablesTest, DeletionRecordsRoundTripCloneAndGoWithTheirScenario) {
  auto source = scenarios_->NewItem(PlanTestPerson::Make(person_));
  auto target = scenarios_->NewItem(PlanTestPerson::Make(person_));
  const int32_t s = source->GetTempScenarioId();
  const int32_t t = target->GetTempScenarioId();
  // A record needs both a scenario and an item: id 0 for either gives null in each dialect.
  EXPECT_EQ(deleted_->NewItem(0, NSDItemType_ACT, 5), nullptr);
  EXPECT_EQ(deleted_->NewItem(s, NSDItemType_ACT, 0), nullptr);

  if (Full()) {
    auto first = deleted_->NewItem(s, NSDItemType_ACT, 5);
    // The same item may be recorded twice; each call makes a row of its own.
    auto second = deleted_->NewItem(s, NSDItemType_ACT, 5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->GetIsUpdated());
    TNorvaneScenarioDeletedData other(*pooled_);
    // The result is 0 although two rows were loaded, so the number is checked on Items() instead.
    EXPECT_EQ(other.ReadData(*pooled_), 0);
    ASSERT_EQ(other.Items().size(), 2u);
    auto back = other.FindItem(first->GetItemId());
    EXPECT_EQ(back->GetItemType(), NSDItemType_ACT);
    EXPECT_EQ(back->GetDeletedItemId(), 5);
    EXPECT_EQ(back->GetTempScenarioId(), s);
    EXPECT_TRUE(deleted_->DeleteItem(first, &db_->MainQuery()));
    EXPECT_TRUE(first->GetIsDeleted());
    // A second delete finds no row, returns false and takes the deleted mark off again. Deleting a
    // scenario twice, further down, returns true both times.
    EXPECT_FALSE(deleted_->DeleteItem(first, &db_->MainQuery()));
    EXPECT_FALSE(first->GetIsDeleted());
  } else {
    // The demo edition records no deletions.
    EXPECT_EQ(deleted_->NewItem(s, NSDItemType_ACT, 5), nullptr);
    EXPECT_EQ(db_->Count("ScenarioDeleted"), 0);
    // NewItem made no row here, so SQL supplies one. Both branches thus leave exactly one record
    // for s, which the clone counts below depend on.
    db_->Exec("INSERT INTO ScenarioDeleted (TempScenarioId, ItemType, DeletedItemId) VALUES (" + std::to_string(s) +
              ", 3, 5);");
    // Even a row that is in the table is not loaded in this edition.
    EXPECT_EQ(deleted_->ReadData(*pooled_), 0);
    EXPECT_TRUE(deleted_->Items().empty());
  }
  deleted_->CloneScenario(db_->MainQuery(), t, s);  // the target has no records: nothing happens
  // The source comes before the destination: the one record of s is copied to t, while the call
  // above had the still empty t as its source.
  deleted_->CloneScenario(db_->MainQuery(), s, t);
  EXPECT_EQ(db_->Count("ScenarioDeleted", "TempScenarioId = " + std::to_string(t)), 1);

  EXPECT_TRUE(scenarios_->DeleteItem(source, &db_->MainQuery()));
  EXPECT_TRUE(scenarios_->DeleteItem(source, &db_->MainQuery()));
  // The records of s went with the scenario without a call on deleted_. Of the two rows only the
  // copy under t remains.
  EXPECT_EQ(db_->Count("ScenarioDeleted", "TempScenarioId = " + std::to_string(s)), 0);
  EXPECT_EQ(db_->Count("ScenarioDeleted"), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ScenarioTablesTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST(ScenarioTablesTexts, SchemaStepsAndPrivileges) {
  TempSqliteFile file;
  db::Query q(file.Connect());
  TNorvaneTempScenarioData scenarios(q);
  std::vector<std::string> script;
  // The step from version 1 adds the Name column and returns 2; from version 3 there is no step,
  // which gives -1.
  EXPECT_EQ(scenarios.GetCreateSQL(1, script), 2);
  EXPECT_EQ(script, (std::vector<std::string>{"ALTER TABLE TempScenario", "  ADD COLUMN Name\tTEXT;"}));
  EXPECT_EQ(scenarios.GetCreateSQL(3, script), -1);
  // Users write scenarios too (a manager on a user-level login, a scenario's creator); the scenario
  // guard decides which rows.
  EXPECT_EQ(scenarios.GetPrivileges(TNorvaneDataRoles::NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
  TNorvaneScenarioDeletedData deleted(q);
  EXPECT_EQ(deleted.GetVersion(), 1);
  EXPECT_EQ(TNorvaneScenarioDeletedData::GetDeletedItemType(nullptr), NSDItemType_NONE);
}

}  // namespace
}  // namespace quillon::test
