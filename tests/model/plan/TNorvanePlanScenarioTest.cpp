// The scenario-copy model of the plan tables (TNorvanePlanTableData), on the projects and activity
// groups tables of a real database of each dialect, and on a small table of the tests' own that
// has a scheduler-computed column.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/NorvaneCascade.h"
#include "model/plan/TNorvaneActGroupsData.h"
#include "model/plan/TNorvanePlanCloneIds.h"
#include "model/plan/TNorvanePlanTableData.h"
#include "model/plan/TNorvaneProjectsData.h"
#include "model/support/PlanTestDatabase.h"

namespace quillon::test {
namespace {

// The shadow flag of a row held by its row interface.
template <class Item>
bool Shadowed(const std::shared_ptr<Item>& row) {
  // The cast goes sideways from the row's own interface to the cascade interface, so the row must
  // not be null and its concrete class must implement both, as TGadgetItem below does.
  return std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(row)->IsShadowed();
}

// Each test gets a fresh database of one dialect, holding the two plan tables, one person and one
// scenario. The tests then compare two states: what projects_ and groups_ hold in memory, and what
// the database answers to direct SQL. Saves and reads run over pooled_, while deletes and clones
// run over the database's main query.
class PlanScenarioTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // A dialect that is not available ends the set-up here, before db_ exists, so a derived SetUp
    // has to test for the skip before it uses db_.
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    db_ = std::make_unique<PlanTestDatabase>(GetParam());
    projects_ = std::make_unique<TNorvaneProjectsData>(db_->MainQuery());
    groups_ = std::make_unique<TNorvaneActGroupsData>(db_->MainQuery());
    // Projects come before groups because group rows hang off project rows: deleting a project
    // takes its groups by the database's cascade.
    db_->CreateTable(*projects_);
    db_->CreateTable(*groups_);
    pooled_ = std::make_unique<db::Query>(db_->Connect());
    person_ = db_->InsertPerson("AB");
    scenario_ = db_->InsertScenario(person_, "what if");
  }

  // Creates a project, names it and saves, so the caller gets back a row with no pending edit. The
  // save writes the pending rows of the whole table, not just the new one; a test that wants an
  // edit to stay pending must therefore make its projects first and edit afterwards.
  std::shared_ptr<INorvaneProjectsItem> NewProject(const std::string& name, int32_t scenarioId = 0) {
    auto project = projects_->NewItem(PlanTestPerson::Make(person_), scenarioId);
    project->SetPrjName(name);
    if (scenarioId > 0) {
      // A scenario's own project has to go through the scenario save. The branch above 0 saves
      // projects only, while the main-plan branch also flushes pending groups.
      projects_->ScenarioUpdateSQL(*pooled_, true, scenarioId);
    } else {
      SaveMain();
    }
    return project;
  }
  // Writes the pending edits of both tables to the main plan. The flag true runs the statements at
  // once, so there is no pending save to confirm; the categories are required by the call and are
  // dropped here.
  void SaveMain() {
    TNorvaneWriteLogCategories categories;
    projects_->UpdateSQL(*pooled_, true, categories);
    groups_->UpdateSQL(*pooled_, true, categories);
  }
  // Writes the pending edits of both tables into the scenario. A changed main-plan row ends up as
  // a copy there, while a row made inside the scenario is updated in place.
  void SaveScenario(int32_t scenarioId) {
    projects_->ScenarioUpdateSQL(*pooled_, true, scenarioId);
    groups_->ScenarioUpdateSQL(*pooled_, true, scenarioId);
  }
  // A load as the data module does it while scenario is active: main plan, then the overlay.
  void LoadScenario(int32_t scenarioId) {
    // The main read has to come first for two reasons: it resets an earlier overlay, and a copy
    // can only be laid over a main-plan row that is already loaded.
    projects_->ReadData(*pooled_);
    groups_->ReadData(*pooled_);
    projects_->ReadScenarioData(*pooled_, scenarioId);
    groups_->ReadScenarioData(*pooled_, scenarioId);
  }
  std::string Text(const std::string& sql) { return db_->Scalar(sql).AsText(); }
  // The condition is pasted into the statement as it stands and should match a single row, since
  // one scalar is read. Prefix() lets the same text serve both dialects.
  std::string NameOf(const std::string& where) {
    return Text("SELECT PrjName FROM " + db_->Prefix() + "Projects WHERE " + where + ";");
  }
  // Condition for the row that stands for an id inside a scenario: InScenario(3, 7) gives
  // "ScenarioId = 3 AND ReplacesId = 7". For a copy, 7 is the id of the main-plan row; for a row
  // made inside the scenario it is that row's own id.
  std::string InScenario(int32_t scenarioId, int32_t replacesId) {
    return "ScenarioId = " + std::to_string(scenarioId) + " AND ReplacesId = " + std::to_string(replacesId);
  }
  // The main plan is NULL in the database but 0 in memory, so the condition has to ask for IS NULL
  // and not for 0.
  std::string MainRow(int32_t id) { return "PrjId = " + std::to_string(id) + " AND ScenarioId IS NULL"; }

  // The database is declared first and so destroyed last, after the tables and the extra query
  // that were built on its connections.
  std::unique_ptr<PlanTestDatabase> db_;
  std::unique_ptr<TNorvaneProjectsData> projects_;
  std::unique_ptr<TNorvaneActGroupsData> groups_;
  std::unique_ptr<db::Query> pooled_;
  int32_t person_ = 0;
  int32_t scenario_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Dialects, PlanScenarioTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST_P(PlanScenarioTest, SavingTwiceInAScenarioInsertsTheCopyThenUpdatesItAndNeverTouchesTheMainRow) {
  const auto project = NewProject("Main name");
  const int32_t id = project->GetPrjID();
  project->SetPrjName("Scenario name");
  // Zero means no category in memory; the check below expects NULL in the column, not a stored 0.
  project->SetCategory(0);
  SaveScenario(scenario_);
  EXPECT_FALSE(project->GetIsUpdated());
  EXPECT_TRUE(Shadowed(project)) << "a main-plan row written in a scenario now has a copy there";
  EXPECT_EQ(db_->Count("Projects", InScenario(scenario_, id)), 1);
  EXPECT_TRUE(db_->Scalar("SELECT Category FROM " + db_->Prefix() + "Projects WHERE " + InScenario(scenario_, id) + ";")
                  .IsNull())
      << "no category goes as NULL through the upsert";
  EXPECT_EQ(NameOf(InScenario(scenario_, id)), "Scenario name");
  EXPECT_EQ(NameOf(MainRow(id)), "Main name");

  // From here on a copy exists, so the same call has to take the other path of the upsert. A
  // second insert would show up as a count of 2 for this scenario and id.
  project->SetPrjName("Scenario name 2");
  SaveScenario(scenario_);
  EXPECT_TRUE(Shadowed(project));
  EXPECT_EQ(db_->Count("Projects", InScenario(scenario_, id)), 1) << "the second save updates the copy in place";
  EXPECT_EQ(NameOf(InScenario(scenario_, id)), "Scenario name 2");
  EXPECT_EQ(NameOf(MainRow(id)), "Main name");
  // One main-plan row and one copy, after two scenario saves.
  EXPECT_EQ(db_->Count("Projects"), 2);
}

TEST_P(PlanScenarioTest, AScenarioReadLaysCopiesOverTheMainRowsAndAddsTheScenariosOwnRows) {
  const auto project = NewProject("Main name");
  const auto untouched = NewProject("Untouched");
  const int32_t id = project->GetPrjID();
  // The escaped bytes put a non-ASCII character inside the name, so the check below shows that the
  // text comes back byte for byte.
  project->SetPrjName("Copy\xE2\x80\xA8name");
  SaveScenario(scenario_);
  const auto own = NewProject("Own", scenario_);

  // A second table object starts with no rows, so what it shows comes from the database and not
  // from the edits that projects_ still holds.
  auto other = std::make_unique<TNorvaneProjectsData>(*pooled_);
  other->ReadData(*pooled_);
  // The pointer is kept across the reads that follow, to show that callers holding a row see the
  // overlay arrive and go without looking the row up again.
  const auto held = other->FindItem(id);
  ASSERT_EQ(held->GetPrjName(), "Main name");
  EXPECT_FALSE(other->FindItem(own->GetPrjID())) << "the main-plan read never sees scenario rows";
  // Two rows are taken in: the copy of the first project and the scenario's own project. The
  // untouched project has no row in the scenario and does not count.
  EXPECT_EQ(other->ReadScenarioData(*pooled_, scenario_), 2);

  EXPECT_EQ(other->FindItem(id), held) << "the copy is laid over the main-plan row's object";
  // The copy has a key of its own in the database, but the object keeps the main-plan id;
  // otherwise look-ups and references by that id would break while the scenario is active.
  EXPECT_EQ(held->GetPrjID(), id);
  EXPECT_EQ(held->GetPrjName(), "Copy\xE2\x80\xA8name") << "scenario reads take texts as stored";
  EXPECT_TRUE(Shadowed(held));
  EXPECT_EQ(held->GetScenarioId(), scenario_);
  EXPECT_EQ(held->GetReplacesId(), id);
  EXPECT_FALSE(held->GetIsUpdated());
  const auto ownRow = other->FindItem(own->GetPrjID());
  ASSERT_TRUE(ownRow);
  EXPECT_FALSE(Shadowed(ownRow));
  EXPECT_EQ(ownRow->GetScenarioId(), scenario_);
  // A row made inside the scenario points at itself. Comparing ReplacesId with the row's own id is
  // what tells it from a copy.
  EXPECT_EQ(ownRow->GetReplacesId(), own->GetPrjID());
  EXPECT_EQ(other->FindItem(untouched->GetPrjID())->GetPrjName(), "Untouched");

  // Reading the main plan again is the way out of a scenario: the shadowed row gets its main
  // values back, and the scenario's own row, which this read does not find, is marked deleted in
  // the same object.
  other->ReadData(*pooled_);
  EXPECT_FALSE(Shadowed(held)) << "the next main-plan read resets the overlay";
  EXPECT_EQ(held->GetPrjName(), "Main name");
  EXPECT_TRUE(ownRow->GetIsDeleted());
}

TEST_P(PlanScenarioTest, ACopyWhoseMainRowIsNotLoadedIsSkipped) {
  const auto first = NewProject("First");
  const auto second = NewProject("Second");
  first->SetPrjName("First in scenario");
  second->SetPrjName("Second in scenario");
  SaveScenario(scenario_);

  TNorvaneProjectsData other(*pooled_);
  // Only the first project is loaded, although the scenario holds copies of both.
  other.ReadProjectData(*pooled_, first->GetPrjID());
  // The result counts the rows taken in, not the rows found: two copies are stored and one is laid
  // over its main row.
  EXPECT_EQ(other.ReadScenarioData(*pooled_, scenario_), 1);
  EXPECT_EQ(other.Items().size(), 1u) << "the copy of the project not loaded made no row";
  EXPECT_EQ(other.FindItem(first->GetPrjID())->GetPrjName(), "First in scenario");
  // Scenario 0 stands for the main plan, so there is no overlay to read and the result is 0.
  EXPECT_EQ(other.ReadScenarioData(*pooled_, 0), 0);
}

TEST_P(PlanScenarioTest, RemovingAShadowDeletesOnlyTheCopyAndNeedsBothIds) {
  const auto project = NewProject("Main");
  const int32_t id = project->GetPrjID();
  project->SetPrjName("Copy");
  SaveScenario(scenario_);
  ASSERT_EQ(db_->Count("Projects"), 2);

  // An id of 0 means "none". Each call leaves out one of the two ids, and the count after them
  // shows that a half-filled condition is not run against the table.
  EXPECT_FALSE(projects_->RemoveScenarioShadow(db_->MainQuery(), 0, id));
  EXPECT_FALSE(projects_->RemoveScenarioShadow(db_->MainQuery(), scenario_, 0));
  EXPECT_EQ(db_->Count("Projects"), 2) << "without both ids nothing is deleted";
  // The result tells whether a copy was deleted, so the same call repeated at the end of the test
  // returns false.
  EXPECT_TRUE(projects_->RemoveScenarioShadow(db_->MainQuery(), scenario_, id));
  EXPECT_EQ(db_->Count("Projects"), 1);
  EXPECT_EQ(NameOf(MainRow(id)), "Main");
  EXPECT_TRUE(Shadowed(project)) << "memory is the caller's to reload";
  EXPECT_FALSE(projects_->RemoveScenarioShadow(db_->MainQuery(), scenario_, id)) << "nothing left to remove";
}

TEST_P(PlanScenarioTest, DeletingTheScenarioRowDeletesAllItsRows) {
  const auto project = NewProject("Main");
  project->SetPrjName("Copy");
  SaveScenario(scenario_);
  NewProject("Own", scenario_);
  groups_->NewItem("Own group", project, nullptr, scenario_);
  // The two rows are the copy of "Main" and the scenario's own project; the main-plan row is
  // outside this count.
  ASSERT_EQ(db_->Count("Projects", "ScenarioId = " + std::to_string(scenario_)), 2);
  db_->DeleteScenario(scenario_);
  EXPECT_EQ(db_->Count("Projects", "ScenarioId IS NOT NULL"), 0);
  EXPECT_EQ(db_->Count("ActGroups", "ScenarioId IS NOT NULL"), 0);
  EXPECT_EQ(db_->Count("Projects"), 1);
}

// The fault this model mends: after a scenario read, a shadowed main-plan project carries the
// scenario's id like a project made inside the scenario; deleting it inside the scenario must not
// delete the main-plan project, and with it, by the database's cascade, its whole plan.
TEST_P(PlanScenarioTest, DeletingAShadowedProjectInsideAScenarioLeavesTheMainPlanProjectAndItsPlan) {
  const auto project = NewProject("Main");
  const int32_t id = project->GetPrjID();
  const auto group = groups_->NewItem("Group", project, nullptr, 0);
  const auto sub = groups_->NewItem("Sub", project, group, 0);
  SaveMain();
  project->SetPrjName("Copy");
  group->SetGrpName("Group copy");
  SaveScenario(scenario_);
  // The reload matters to this test: it puts the scenario's id on the main-plan objects, so the
  // delete cannot go by ScenarioId alone and has to look at the shadow flag or ReplacesId as well.
  LoadScenario(scenario_);
  ASSERT_TRUE(Shadowed(project));
  ASSERT_EQ(project->GetScenarioId(), scenario_);

  // The flag starts as the opposite of the expected answer, so the check after the call fails if
  // the call does not set it.
  bool shadowDelete = false;
  EXPECT_TRUE(projects_->DeleteScenarioItem(db_->MainQuery(), scenario_, id, shadowDelete));
  EXPECT_TRUE(shadowDelete) << "the registry records the deletion for the scenario";
  EXPECT_EQ(db_->Count("Projects", MainRow(id)), 1);
  EXPECT_EQ(db_->Count("Projects", InScenario(scenario_, id)), 0) << "the copy went";
  EXPECT_EQ(db_->Count("ActGroups", "ScenarioId IS NULL"), 2) << "the main plan's groups are intact";
  EXPECT_EQ(db_->Count("ActGroups", InScenario(scenario_, group->GetActGrpId())), 1)
      << "the scenario's group copy is the registry's to hide";
  EXPECT_TRUE(project->GetIsDeleted());
  // With the copy gone the row is no longer shadowed, while it stays marked deleted in memory for
  // the scenario.
  EXPECT_FALSE(Shadowed(project));

  // The same for a shadowed group: its main-plan row and sub-group stay.
  EXPECT_TRUE(groups_->DeleteScenarioItem(db_->MainQuery(), scenario_, group->GetActGrpId(), shadowDelete));
  EXPECT_TRUE(shadowDelete);
  EXPECT_EQ(db_->Count("ActGroups", "ScenarioId IS NULL"), 2);
  EXPECT_TRUE(group->GetIsDeleted());
  // Deleting a shadowed group marks that group alone; its sub-group keeps its state in memory as
  // well as its main-plan row.
  EXPECT_FALSE(sub->GetIsDeleted());
}

// The return value and the flag answer different questions. The return value says whether a stored
// row was deleted; shadowDelete says whether a main-plan row must be recorded as deleted in the
// scenario. Here there is no copy, so the first is false and the second true.
TEST_P(PlanScenarioTest, DeletingAMainPlanRowWithoutCopyReportsTheShadowAndDeletesNothing) {
  const auto project = NewProject("Main");
  bool shadowDelete = false;
  EXPECT_FALSE(projects_->DeleteScenarioItem(db_->MainQuery(), scenario_, project->GetPrjID(), shadowDelete))
      << "no copy was deleted";
  EXPECT_TRUE(shadowDelete);
  EXPECT_TRUE(project->GetIsDeleted());
  EXPECT_EQ(db_->Count("Projects"), 1);

  // The flag is still true from the call above, so this also shows that a call without a scenario
  // resets it instead of leaving the old answer.
  EXPECT_FALSE(projects_->DeleteScenarioItem(db_->MainQuery(), 0, project->GetPrjID(), shadowDelete));
  EXPECT_FALSE(shadowDelete);
  EXPECT_FALSE(projects_->DeleteScenarioItem(db_->MainQuery(), scenario_, 0, shadowDelete));
}

TEST_P(PlanScenarioTest, DeletingARowMadeInsideTheScenarioDeletesItWithWhatHangsUnderIt) {
  const auto mainProject = NewProject("Main");
  const auto own = NewProject("Own", scenario_);
  const auto group = groups_->NewItem("Own group", own, nullptr, scenario_);
  SaveScenario(scenario_);
  // After the reload the own project carries its own id as ReplacesId, which is the state the
  // delete has to recognise as not shadowed.
  LoadScenario(scenario_);
  EXPECT_FALSE(Shadowed(own));

  // Starts as true so that the call has to clear it.
  bool shadowDelete = true;
  EXPECT_TRUE(projects_->DeleteScenarioItem(db_->MainQuery(), scenario_, own->GetPrjID(), shadowDelete));
  EXPECT_FALSE(shadowDelete) << "a row made inside the scenario is no main-plan deletion to record";
  EXPECT_TRUE(own->GetIsDeleted());
  // The main-plan project is the one row left, so the scenario's project was really deleted and
  // not just marked.
  EXPECT_EQ(db_->Count("Projects"), 1);
  EXPECT_EQ(db_->Count("ActGroups"), 0) << "the database's cascade took the scenario group";
  EXPECT_FALSE(mainProject->GetIsDeleted());
}

TEST_P(PlanScenarioTest, ARowMadeInsideTheScenarioIsUpdatedInPlaceAndStaysUnshadowed) {
  const auto own = NewProject("Own", scenario_);
  const auto group = groups_->NewItem("Group", own, nullptr, scenario_);
  EXPECT_EQ(group->GetReplacesId(), 0) << "a new group keeps ReplacesId 0 in memory";
  group->SetPrefix("G");
  own->SetPrjName("Own renamed");
  SaveScenario(scenario_);
  EXPECT_FALSE(Shadowed(own));
  EXPECT_FALSE(Shadowed(group));
  // One row in each table shows the in-place update: had the save treated these rows as main-plan
  // rows, it would have added copies and the counts would be 2.
  EXPECT_EQ(db_->Count("Projects"), 1);
  EXPECT_EQ(db_->Count("ActGroups"), 1);
  EXPECT_EQ(NameOf("PrjId = " + std::to_string(own->GetPrjID())), "Own renamed");
  // No condition is needed here or in the next statement, because the count above has shown that
  // the table holds a single group.
  EXPECT_EQ(db_->Scalar("SELECT ReplacesId FROM " + db_->Prefix() + "ActGroups;").AsInt32(), group->GetActGrpId());
  EXPECT_EQ(db_->Scalar("SELECT ScenarioId FROM " + db_->Prefix() + "ActGroups;").AsInt32(), scenario_)
      << "stored as a row of the scenario, in the demo edition too";

  bool shadowDelete = true;
  EXPECT_TRUE(groups_->DeleteScenarioItem(db_->MainQuery(), scenario_, group->GetActGrpId(), shadowDelete))
      << "a new group with ReplacesId 0 in memory is still known as the scenario's own";
  EXPECT_FALSE(shadowDelete);
}

TEST_P(PlanScenarioTest, APreparedScenarioSaveMovesMarksAndShadowsOnlyOnConfirmation) {
  const auto project = NewProject("Main");
  project->SetPrjName("Copy");
  // With false the statement is only prepared on the query. The caller runs it and then confirms,
  // so the marks in memory stay as they were if the execution fails in between.
  const TNorvanePendingSave pending = projects_->ScenarioUpdateSQL(*pooled_, false, scenario_);
  ASSERT_EQ(pending.RowCount(), 1u);
  EXPECT_TRUE(project->GetIsUpdated());
  EXPECT_FALSE(Shadowed(project));
  pooled_->Execute();
  // Confirmation is the step that clears the change mark and sets the shadow flag; running the
  // statement alone changes nothing in memory. The order is therefore execute first, confirm
  // second.
  pending.Confirm();
  EXPECT_FALSE(project->GetIsUpdated());
  EXPECT_TRUE(Shadowed(project));

  project->SetPrjName("Again");
  EXPECT_TRUE(projects_->ScenarioUpdateSQL(*pooled_, true, 0).IsEmpty()) << "no scenario: nothing written";
  // The edit keeps its mark, so a later save with a real scenario can still write it.
  EXPECT_TRUE(project->GetIsUpdated());
  EXPECT_EQ(db_->Count("Projects"), 2);
}

TEST_P(PlanScenarioTest, CloningTwoCopiesAndOneNewRowKeepsTheCopiesAndGivesTheNewRowItsOwnId) {
  const auto a = NewProject("A");
  const auto b = NewProject("B");
  a->SetPrjName("A in S");
  b->SetPrjName("B in S");
  SaveScenario(scenario_);
  // The source scenario now has three rows of two kinds: two copies, whose ReplacesId names a
  // main-plan row, and one own row, whose ReplacesId is its own key. Cloning has to treat the
  // kinds differently.
  const auto own = NewProject("Own", scenario_);
  const int32_t target = db_->InsertScenario(person_, "clone");

  projects_->CloneScenario(db_->MainQuery(), scenario_, target);
  EXPECT_EQ(db_->Count("Projects", "ScenarioId = " + std::to_string(target)), 3);
  // A copy keeps its ReplacesId in the clone, because it still stands for the same main-plan
  // project.
  EXPECT_EQ(NameOf(InScenario(target, a->GetPrjID())), "A in S");
  EXPECT_EQ(NameOf(InScenario(target, b->GetPrjID())), "B in S");
  // The clone of the own row has a new key, so it can only be looked up by its name here.
  const int32_t cloneOfOwn =
      db_->Scalar("SELECT PrjId FROM " + db_->Prefix() + "Projects WHERE ScenarioId = " + std::to_string(target) +
                  " AND PrjName = 'Own';")
          .AsInt32();
  EXPECT_NE(cloneOfOwn, own->GetPrjID());
  EXPECT_EQ(db_->Count("Projects", InScenario(target, cloneOfOwn) + " AND PrjId = " + std::to_string(cloneOfOwn)), 1)
      << "the new row holds its own new id in ReplacesId";
  // The recorded map holds the own row alone. Copies need no entry, since references to them go by
  // the main-plan id, which is the same in both scenarios.
  EXPECT_EQ(TNorvanePlanCloneIds::Shared().Find(db_->MainQuery(), "Projects", scenario_, target),
            (TNorvaneCloneIdMap{{own->GetPrjID(), cloneOfOwn}}));
  EXPECT_EQ(db_->Count("Projects", "ScenarioId = " + std::to_string(scenario_)), 3) << "the source is unchanged";

  const int32_t again = db_->InsertScenario(person_, "no-op");
  // A source of 0 and a source equal to the target are both left alone, without an error and
  // without new rows.
  projects_->CloneScenario(db_->MainQuery(), 0, again);
  projects_->CloneScenario(db_->MainQuery(), again, again);
  EXPECT_EQ(db_->Count("Projects", "ScenarioId = " + std::to_string(again)), 0);
}

TEST_P(PlanScenarioTest, TheClonedScenarioReadsLikeTheSource) {
  const auto a = NewProject("A");
  a->SetPrjName("A in S");
  SaveScenario(scenario_);
  const auto own = NewProject("Own", scenario_);
  const int32_t target = db_->InsertScenario(person_, "clone");
  projects_->CloneScenario(db_->MainQuery(), scenario_, target);

  TNorvaneProjectsData other(*pooled_);
  other.ReadData(*pooled_);
  // Two rows again, as in the source: the copy of "A" and the clone of "Own".
  EXPECT_EQ(other.ReadScenarioData(*pooled_, target), 2);
  EXPECT_EQ(other.FindItem(a->GetPrjID())->GetPrjName(), "A in S");
  EXPECT_TRUE(other.FindItem(a->GetPrjID())->IsShadowed());
  // The main-plan project with its overlay is one object and the clone of "Own" is the other; the
  // copy adds no object of its own.
  EXPECT_EQ(other.Items().size(), 2u);
  EXPECT_FALSE(other.FindItem(own->GetPrjID())) << "the source scenario's own row is not part of the clone";
}

// The ReplacesId default of the full edition: the row's own id, for a single insert and for every
// row of a multi-row INSERT … SELECT.
TEST_P(PlanScenarioTest, TheReplacesIdDefaultIsTheRowsOwnIdForSingleAndMultiRowInserts) {
  if (!db_->IsFull()) GTEST_SKIP() << "the demo database has no such default";
  NewProject("A");
  NewProject("B");
  NewProject("C");
  // ReplacesId is left out of the column list, here and in the next statement, so that the
  // column's default has to fill it.
  db_->Exec("INSERT INTO quillon.Projects (Administrator, PrjName) VALUES (" + std::to_string(person_) + ", 'D');");
  // The SELECT finds the four main-plan rows A to D and adds four more, which makes 8. A default
  // worked out once for the whole statement would give the four new rows the same ReplacesId, and
  // the last count would fall short of 8.
  db_->Exec("INSERT INTO quillon.Projects (Administrator, PrjName, ScenarioId) (SELECT Administrator, PrjName, " +
            std::to_string(scenario_) + " FROM quillon.Projects WHERE ScenarioId IS NULL);");
  EXPECT_EQ(db_->Count("Projects"), 8);
  EXPECT_EQ(db_->Count("Projects", "ReplacesId = PrjId"), 8);
}

// --- Activity groups inside scenarios ---

TEST_P(PlanScenarioTest, GroupCopiesAreReadOverTheMainGroupsAndWrittenWithNullParents) {
  const auto project = NewProject("P");
  const auto group = groups_->NewItem("G", project, nullptr, 0);
  const auto sub = groups_->NewItem("S", project, group, 0);
  SaveMain();
  // Zero means no parent. In the scenario the sub-group moves to the top level, while its
  // main-plan row keeps its parent.
  sub->SetParentId(0);
  sub->SetColour(0xFF112233);
  SaveScenario(scenario_);
  EXPECT_TRUE(db_->Scalar("SELECT ParentId FROM " + db_->Prefix() + "ActGroups WHERE " +
                          InScenario(scenario_, sub->GetActGrpId()) + ";")
                  .IsNull());

  TNorvaneActGroupsData other(*pooled_);
  other.ReadData(*pooled_);
  // The parent is checked before the overlay too, so that the 0 found afterwards is known to come
  // from the copy.
  EXPECT_EQ(other.FindItem(sub->GetActGrpId())->GetParentId(), group->GetActGrpId());
  // Only the sub-group was edited before the scenario save, so it is the only group with a copy.
  EXPECT_EQ(other.ReadScenarioData(*pooled_, scenario_), 1);
  const auto read = other.FindItem(sub->GetActGrpId());
  // A NULL in the copy counts as a value and replaces the main-plan parent; it does not mean "take
  // the main plan's value".
  EXPECT_EQ(read->GetParentId(), 0);
  EXPECT_EQ(read->GetColour(), 0xFF112233);
  EXPECT_TRUE(Shadowed(read));
}

// Groups, and the rows under them, created inside a scenario are cloned with new ids; the children
// are moved to the clones through the mapping of old to new ids, also when names repeat.
class GroupCloneTest : public PlanScenarioTest {
 protected:
  void SetUp() override {
    PlanScenarioTest::SetUp();
    // A skip in the base SetUp returns from that function only, so without this line the code
    // below would use a database that was not created.
    if (IsSkipped()) return;
    // Both forms let the database hand out the ids, which is why AddElement gives none and rows
    // are found again by their label.
    const std::string key = db_->IsFull() ? "INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY"
                                          : "INTEGER PRIMARY KEY AUTOINCREMENT";
    // Stand-ins with the columns the re-pointing touches; the real tables are the element tables'.
    for (const auto& [table, id] : std::vector<std::pair<std::string, std::string>>{
             {"activities", "actid"}, {"extactivity", "extactid"}, {"milestones", "milestoneid"}, {"discrisk", "discriskid"}}) {
      db_->Exec("CREATE TABLE " + db_->Prefix() + table + " (" + id + " " + key +
                ", parentid INTEGER, scenarioid INTEGER, label TEXT);");
    }
  }
  // The label is put between quotes as it stands, so it must not contain a single quote.
  void AddElement(const std::string& table, int32_t parentId, int32_t scenarioId, const std::string& label) {
    db_->Exec("INSERT INTO " + db_->Prefix() + table + " (parentid, scenarioid, label) VALUES (" +
              std::to_string(parentId) + ", " + std::to_string(scenarioId) + ", '" + label + "');");
  }
  // Finds a row by scenario and label, so a label may be used once per scenario and table.
  int32_t ParentOf(const std::string& table, int32_t scenarioId, const std::string& label) {
    return db_->Scalar("SELECT parentid FROM " + db_->Prefix() + table + " WHERE scenarioid = " +
                       std::to_string(scenarioId) + " AND label = '" + label + "';")
        .AsInt32();
  }
  // The condition should match one group in the scenario. For groups with the same name the tests
  // therefore ask for Prefix and not for GrpName.
  int32_t GroupIn(int32_t scenarioId, const std::string& where) {
    return db_->Scalar("SELECT ActGrpId FROM " + db_->Prefix() + "ActGroups WHERE ScenarioId = " +
                       std::to_string(scenarioId) + " AND " + where + ";")
        .AsInt32();
  }
};

// Tests are registered under their own fixture class, so the instantiation of the base fixture
// does not cover this one.
INSTANTIATE_TEST_SUITE_P(Dialects, GroupCloneTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST_P(GroupCloneTest, ChildrenOfClonedGroupsMoveToTheClonesEvenWhenNamesRepeat) {
  const auto project = NewProject("P");
  const auto mainGroup = groups_->NewItem("Main group", project, nullptr, 0);
  SaveMain();
  // In the scenario: two groups of the same name, a sub-group of the first, and the main group
  // moved under the second.
  const auto first = groups_->NewItem("Same", project, nullptr, scenario_);
  const auto second = groups_->NewItem("Same", project, nullptr, scenario_);
  // The prefixes are the one visible difference between the two groups, so the checks can tell
  // which clone came from which source.
  first->SetPrefix("first");
  second->SetPrefix("second");
  const auto sub = groups_->NewItem("Sub", project, first, scenario_);
  mainGroup->SetParentId(second->GetActGrpId());
  // Four group rows now belong to the scenario: "first", "second" and "Sub" as its own rows, and a
  // copy of the main group whose parent is the second of them.
  SaveScenario(scenario_);
  const int32_t target = db_->InsertScenario(person_, "clone");
  // The element tables' clones, as their CloneScenario leaves them: old parents.
  AddElement("activities", first->GetActGrpId(), target, "act under first");
  AddElement("milestones", second->GetActGrpId(), target, "milestone under second");
  AddElement("discrisk", sub->GetActGrpId(), target, "risk under sub");
  AddElement("extactivity", mainGroup->GetActGrpId(), target, "ext under main group");
  // A child in the source scenario under the same old parent, to show that the move is limited to
  // the target.
  AddElement("activities", first->GetActGrpId(), scenario_, "source act");

  // The order matters. Cloning the groups creates the new ids and records old against new; the
  // second call uses that record to move the children. If "first" had id 10 and its clone 20, a
  // child in the target with parentid 10 would end up with 20.
  groups_->CloneScenario(db_->MainQuery(), scenario_, target);
  groups_->CloneScenarioMoveClonedChildren(db_->MainQuery(), scenario_, target);

  const int32_t firstClone = GroupIn(target, "Prefix = 'first'");
  const int32_t secondClone = GroupIn(target, "Prefix = 'second'");
  const int32_t subClone = GroupIn(target, "GrpName = 'Sub'");
  // Stops here when the look-up found no clone, since the comparisons below would say nothing
  // without one.
  ASSERT_GT(firstClone, 0);
  ASSERT_NE(firstClone, secondClone);
  EXPECT_EQ(db_->Count("ActGroups", "ScenarioId = " + std::to_string(target)), 4);
  EXPECT_EQ(db_->Scalar("SELECT ParentId FROM " + db_->Prefix() + "ActGroups WHERE ActGrpId = " +
                        std::to_string(subClone) + ";")
                .AsInt32(),
            firstClone);
  EXPECT_EQ(db_->Scalar("SELECT ParentId FROM " + db_->Prefix() + "ActGroups WHERE " +
                        InScenario(target, mainGroup->GetActGrpId()) + ";")
                .AsInt32(),
            secondClone)
      << "the copy of a main-plan group follows its scenario parent to the clone";
  EXPECT_EQ(ParentOf("activities", target, "act under first"), firstClone);
  EXPECT_EQ(ParentOf("milestones", target, "milestone under second"), secondClone);
  EXPECT_EQ(ParentOf("discrisk", target, "risk under sub"), subClone);
  EXPECT_EQ(ParentOf("extactivity", target, "ext under main group"), mainGroup->GetActGrpId())
      << "a main-plan parent is not touched";
  EXPECT_EQ(ParentOf("activities", scenario_, "source act"), first->GetActGrpId()) << "the source is not touched";
  // The three new groups name themselves in ReplacesId; the fourth row, the copy, still names the
  // main-plan group.
  EXPECT_EQ(db_->Count("ActGroups", "ScenarioId = " + std::to_string(target) + " AND ReplacesId = ActGrpId"), 3);
}

TEST_P(GroupCloneTest, GroupsOfAProjectMadeInsideTheScenarioBelongToTheProjectsClone) {
  const auto mainProject = NewProject("Main");
  const auto own = NewProject("Own", scenario_);
  // Both groups are made inside the scenario, but one hangs under the scenario's project and the
  // other under a main-plan project, so only the first has to change its project in the clone.
  const auto group = groups_->NewItem("In own", own, nullptr, scenario_);
  const auto mainGroup = groups_->NewItem("In main", mainProject, nullptr, scenario_);
  SaveScenario(scenario_);
  const int32_t target = db_->InsertScenario(person_, "clone");
  // Projects are cloned first, so that the new project id exists and is recorded before the groups
  // that refer to it are cloned.
  projects_->CloneScenario(db_->MainQuery(), scenario_, target);
  groups_->CloneScenario(db_->MainQuery(), scenario_, target);
  // The look-up with at() throws if the project has no entry, which fails the test instead of
  // comparing with 0.
  const int32_t ownClone = TNorvanePlanCloneIds::Shared().Find(db_->MainQuery(), "Projects", scenario_, target).at(own->GetPrjID());
  EXPECT_EQ(db_->Scalar("SELECT PrjId FROM " + db_->Prefix() + "ActGroups WHERE ScenarioId = " + std::to_string(target) +
                        " AND GrpName = 'In own';")
                .AsInt32(),
            ownClone);
  // A main-plan project has no clone and no entry in the map, so the group keeps the project id it
  // had.
  EXPECT_EQ(db_->Scalar("SELECT PrjId FROM " + db_->Prefix() + "ActGroups WHERE ScenarioId = " + std::to_string(target) +
                        " AND GrpName = 'In main';")
                .AsInt32(),
            mainProject->GetPrjID());
  EXPECT_EQ(group->GetPrjId(), own->GetPrjID()) << "memory is not touched";

  // Deleting the source scenario no longer takes the clone's groups with the source's project.
  db_->DeleteScenario(scenario_);
  // Both cloned groups survive: neither refers to a row that belonged to the deleted scenario.
  EXPECT_EQ(db_->Count("ActGroups", "ScenarioId = " + std::to_string(target)), 2);
}

TEST_P(GroupCloneTest, MovingChildrenWithoutARecordedCloneOrIdsDoesNothing) {
  const auto project = NewProject("P");
  const auto group = groups_->NewItem("G", project, nullptr, scenario_);
  const int32_t target = db_->InsertScenario(person_, "never cloned");
  AddElement("activities", group->GetActGrpId(), target, "a");
  // No clone was recorded for this pair of scenarios, so there is no old id to exchange for a new
  // one; the next call lacks the source id altogether. In both cases the child keeps its parent.
  groups_->CloneScenarioMoveClonedChildren(db_->MainQuery(), scenario_, target);
  groups_->CloneScenarioMoveClonedChildren(db_->MainQuery(), 0, target);
  EXPECT_EQ(ParentOf("activities", target, "a"), group->GetActGrpId());
}

// --- A table of the tests' own with a scheduler-computed column ---

class IGadgetItem : public INorvaneDataItem {
 public:
  virtual int32_t GetGadgetId() const = 0;
  virtual void SetName(const std::string& value) = 0;
  virtual std::string GetName() const = 0;
  virtual void SetCalc(double value) = 0;
  virtual double GetCalc() const = 0;
  virtual void SetValid(bool value) = 0;
  virtual bool GetValid() const = 0;
  virtual void SetScenarioId(int32_t value) = 0;
  virtual int32_t GetScenarioId() const = 0;
  virtual void SetReplacesId(int32_t value) = 0;
  virtual int32_t GetReplacesId() const = 0;
};

// The row class joins the two sides the scenario model needs: the data item with its change mark,
// and the cascade interface with the table name, the key and the shadow flag.
class TGadgetItem final : public TNorvaneDataItem<IGadgetItem>, public INorvaneCascadedItemInterface {
 public:
  explicit TGadgetItem(int32_t id) : id_(id) {}
  int32_t GetGadgetId() const override { return id_; }
  // The mark is what a later save looks for, so a setter for a value the user edits has to set it.
  void SetName(const std::string& value) override { name_ = value; MarkChanged(); }
  std::string GetName() const override { return name_; }
  // Computed: stored without marking.
  void SetCalc(double value) override { calc_ = value; }
  double GetCalc() const override { return calc_; }
  // Not marked either: the calculated save picks its rows by this value through the description's
  // filter, not by the change mark.
  void SetValid(bool value) override { valid_ = value; }
  bool GetValid() const override { return valid_; }
  // Neither this setter nor SetReplacesId marks the row, so filling in the scenario's identity
  // does not by itself create a pending save.
  void SetScenarioId(int32_t value) override { scenarioId_ = value; }
  int32_t GetScenarioId() const override { return scenarioId_; }
  void SetReplacesId(int32_t value) override { replacesId_ = value; }
  int32_t GetReplacesId() const override { return replacesId_; }
  std::string GetTableName() const override { return "Gadgets"; }
  int32_t GetPrimaryId() const override { return id_; }
  bool IsShadowed() const override { return shadowed_; }
  void SetShadowed(bool value) override { shadowed_ = value; }

 private:
  int32_t id_;
  std::string name_;
  double calc_ = 0;
  bool valid_ = false;
  // 0 stands for the main plan.
  int32_t scenarioId_ = 0;
  // Stays 0 for a row just made, even when the row belongs to a scenario; NewItem below does not
  // fill it in.
  int32_t replacesId_ = 0;
  bool shadowed_ = false;
};

// Builds the complete description of a small table: its columns, the statements for both editions
// and the scenario statements with their parameter lists. The table class checks the parts against
// each other when it is constructed, so a statement and its list have to be changed together.
TNorvanePlanTableDescription<TGadgetItem> GadgetsDescription() {
  using G = TGadgetItem;
  using C = TNorvaneColumns<G>;
  using P = TNorvaneScenarioParam<G>;
  TNorvanePlanTableDescription<G> d;
  d.TableName = "Gadgets";
  d.ClassName = "TGadgetsData";
  d.KeyColumn = "GadgetId";
  // The order of the columns follows the parameters of the main update, :P0 for Name to :P3 for
  // ReplacesId; the key comes last as :P4.
  d.Columns = {
      C::Text("Name", &G::SetName, &G::GetName),
      C::Float("Calc", &G::SetCalc, &G::GetCalc),
      C::Reference("ScenarioId", &G::SetScenarioId, &G::GetScenarioId),
      C::ReplacesId("ReplacesId", &G::SetReplacesId, &G::GetReplacesId, &G::GetScenarioId),
  };
  d.Id = &G::GetGadgetId;
  d.ScenarioId = &G::GetScenarioId;
  d.ReplacesId = &G::GetReplacesId;
  d.Full.QualifiedName = "quillon.Gadgets";
  d.Full.Select = "SELECT * FROM quillon.Gadgets WHERE ScenarioId ISNULL;";
  d.Full.Update = "UPDATE quillon.Gadgets SET Name = :P0, Calc = :P1, ScenarioId = :P2, ReplacesId = :P3 WHERE GadgetId = :P4;";
  // Ends before the value, so that the key can be appended.
  d.Full.DeleteWhere = "DELETE FROM quillon.Gadgets WHERE GadgetId = ";
  // This takes the texts as they are at this point, so the names and statements of the full
  // edition have to be set above it. The create steps differ between the editions and are set for
  // each one below.
  d.Demo = d.Full.WithoutSchemaPrefix();
  auto create = [](const std::string& p) {
    return std::vector<std::string>{"CREATE TABLE " + p + "Gadgets (GadgetId INTEGER GENERATED ALWAYS AS IDENTITY "
                                    "PRIMARY KEY, Name TEXT, Calc FLOAT, ScenarioId INTEGER, ReplacesId INTEGER);"};
  };
  // The table comes first and the constraint in a second step, since the constraint alters a table
  // that must already exist.
  d.Full.CreateSteps = {create("quillon."),
                        {"ALTER TABLE quillon.Gadgets ADD CONSTRAINT unique_scenario_gadgets UNIQUE(ScenarioId, ReplacesId);"}};
  // SQLite cannot add a constraint to an existing table, so a unique index of the same name guards
  // the same pair of columns.
  d.Demo.CreateSteps = {create(""), {"CREATE UNIQUE INDEX unique_scenario_gadgets ON Gadgets (ScenarioId, ReplacesId);"}};
  d.UniqueConstraint = "unique_scenario_gadgets";
  // Gadgets belong to no project, so cloning has no project column to point at a cloned project.
  d.ClonedProjectColumn.clear();
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.Gadgets WHERE ScenarioId = ";
  // Insert or update in one statement. For scenario 3 and main row 7 it first tries to insert the
  // pair (3, 7); if the unique constraint already holds that pair, the stored copy gets the new
  // Name and Calc. This is how a second save avoids a second copy.
  d.ScenarioFull.Upsert =
      "INSERT INTO quillon.Gadgets ( Name,  Calc,  ScenarioId,  ReplacesId ) VALUES (:P0, :P1, :P2, :P3)  ON CONFLICT "
      "ON CONSTRAINT unique_scenario_gadgets DO  UPDATE SET  Name = :P4,  Calc = :P5  WHERE Gadgets.ReplacesId = :P6 "
      "AND Gadgets.ScenarioId = :P7;";
  // One entry for each of :P0 to :P7, in that order. The values appear twice, once for the insert
  // and once for the update, and the key and the scenario change places in the second half because
  // the WHERE names ReplacesId first.
  d.UpsertParams = {P::Col("Name"), P::Col("Calc"), P::Scenario(), P::Key(),
                    P::Col("Name"), P::Col("Calc"), P::Key(),      P::Scenario()};
  d.ScenarioFull.UpdateCalculated =
      "UPDATE quillon.Gadgets SET  Calc = :P0 WHERE Gadgets.ReplacesId = :P1 AND Gadgets.ScenarioId = :P2;";
  // The value is doubled on purpose for the test: a Calc of 1.5 is stored as 3.0, which shows that
  // the parameter's own function was used and not the plain column.
  d.UpdateCalculatedParams = {P::Custom("Calc", db::FieldType::Double,
                                        [](const G& row, int32_t) { return db::Value(row.GetCalc() * 2); }),
                              P::Key(), P::Scenario()};
  // Rows for which this returns false are left out of the calculated save.
  d.CalculatedFilter = [](const G& row) { return row.GetValid(); };
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.Gadgets WHERE ScenarioID = ";
  // The pieces leave two gaps, for the target scenario in the SELECT list and for the source
  // scenario in the WHERE. The last condition picks copies only: a row whose ReplacesId is its own
  // key needs a new one in the clone and cannot be taken over as it is.
  d.ScenarioFull.CloneCopies = {"INSERT INTO quillon.Gadgets ( Name, Calc, ScenarioId, ReplacesId ) ( SELECT Name, Calc, ",
                                ", ReplacesId FROM quillon.Gadgets WHERE ScenarioId = ", " AND ReplacesId <> GadgetId );"};
  return d;
}

class TGadgetsData final : public TNorvanePlanTableData<TGadgetItem> {
 public:
  explicit TGadgetsData(db::Query& q) : TNorvanePlanTableData(q, GadgetsDescription()) {}
  // Inserts the row first, because the database hands out the key, and then builds the object for
  // that key.
  std::shared_ptr<TGadgetItem> NewItem(const std::string& name, int32_t scenarioId) {
    // The three statements are for the main plan, for a scenario and for the demo edition. The
    // list carries the value for :P1 only; the scenario is passed on its own.
    const int32_t id = InsertPlanRow({"INSERT INTO quillon.Gadgets(Name) VALUES (:P1) RETURNING GadgetId;",
                                      "INSERT INTO quillon.Gadgets(Name, ScenarioId) VALUES (:P1, :P2) RETURNING GadgetId;",
                                      "INSERT INTO Gadgets(Name) VALUES (:P1);"},
                                     {db::Value(name)}, scenarioId);
    auto row = AddRow(id);
    row->SetName(name);
    row->SetScenarioId(scenarioId);
    // Has to come after SetName, which marks the row. The name is already stored by the insert, so
    // the new row must not count as changed.
    row->SetIsUpdated(false);
    return row;
  }
  int removedCalls = 0;

 protected:
  void OnScenarioRowRemoved(db::Query&, int32_t, int32_t) override { ++removedCalls; }
};

TEST_P(PlanScenarioTest, TheScenarioCalculatedSaveWritesTheScenariosRowsAndLeavesPendingEditsMarked) {
  TGadgetsData gadgets(db_->MainQuery());
  db_->CreateTable(gadgets);
  // The description creates ReplacesId without a default. The full edition needs one, so that a
  // row inserted for a scenario refers to itself from the start.
  if (db_->IsFull()) {
    // The default reads the number just drawn for the key. The column name is in lower case
    // because this PostgreSQL function takes it literally, while the unquoted name in CREATE TABLE
    // was folded to lower case.
    db_->Exec("ALTER TABLE quillon.Gadgets ALTER COLUMN replacesid SET DEFAULT "
              "currval(pg_get_serial_sequence('quillon.Gadgets', 'gadgetid'));");
  }
  const auto shadowed = gadgets.NewItem("shadowed", 0);
  const auto mainOnly = gadgets.NewItem("main only", 0);
  const auto own = gadgets.NewItem("own", scenario_);
  const auto invalid = gadgets.NewItem("invalid", scenario_);
  shadowed->SetName("shadowed in S");
  // Only the renamed row is marked, so it is the only one to get a copy; the other three rows stay
  // as inserted.
  gadgets.ScenarioUpdateSQL(*pooled_, true, scenario_);
  ASSERT_TRUE(Shadowed(shadowed));
  // Three valid rows, one for each case: a main-plan row with a copy, one without, and a row of
  // the scenario's own. The fourth row gets a value but stays invalid.
  for (const auto& row : {shadowed, mainOnly, own}) {
    row->SetValid(true);
    row->SetCalc(1.5);
  }
  invalid->SetCalc(1.5);
  // Marks the row, so that the calculated save meets an edit which is not its own to save.
  own->SetName("pending edit");

  const TNorvanePendingSave pending = gadgets.ScenarioUpdateCalculatedSQL(*pooled_, true, scenario_);
  // Nothing is left to confirm although rows were written, because computed values carry no change
  // mark that would have to be cleared.
  EXPECT_TRUE(pending.IsEmpty());
  const std::string p = db_->Prefix();
  EXPECT_EQ(db_->Scalar("SELECT Calc FROM " + p + "Gadgets WHERE " + InScenario(scenario_, shadowed->GetGadgetId()) + ";")
                .AsDouble(),
            3.0);
  EXPECT_EQ(db_->Scalar("SELECT Calc FROM " + p + "Gadgets WHERE GadgetId = " + std::to_string(own->GetGadgetId()) + ";")
                .AsDouble(),
            3.0)
      << "a row made inside the scenario is found by its key, though its ReplacesId in memory is 0";
  EXPECT_TRUE(db_->Scalar("SELECT Calc FROM " + p + "Gadgets WHERE GadgetId = " + std::to_string(mainOnly->GetGadgetId()) + ";")
                  .IsNull())
      << "an unshadowed main-plan row's values stay with the main plan";
  EXPECT_TRUE(db_->Scalar("SELECT Calc FROM " + p + "Gadgets WHERE GadgetId = " + std::to_string(invalid->GetGadgetId()) + ";")
                  .IsNull())
      << "the table's filter applies";
  EXPECT_TRUE(own->GetIsUpdated()) << "the pending edit is still to be saved";

  // The ordinary save now picks up the name that the calculated save left pending.
  gadgets.ScenarioUpdateSQL(*pooled_, true, scenario_);
  EXPECT_EQ(db_->Scalar("SELECT Name FROM " + p + "Gadgets WHERE GadgetId = " + std::to_string(own->GetGadgetId()) + ";")
                .AsText(),
            "pending edit");
  // The copy of "shadowed", "own" and "invalid"; the calculated save added no row for "main only".
  EXPECT_EQ(db_->Count("Gadgets", "ScenarioId = " + std::to_string(scenario_)), 3);

  // One removal deletes the scenario's own row and the other a copy. They take different calls but
  // have to reach the same hook.
  bool shadowDelete = false;
  gadgets.DeleteScenarioItem(db_->MainQuery(), scenario_, own->GetGadgetId(), shadowDelete);
  gadgets.RemoveScenarioShadow(db_->MainQuery(), scenario_, shadowed->GetGadgetId());
  EXPECT_EQ(gadgets.removedCalls, 2) << "the per-table hook follows both removals";
}

// Needs no database: the mismatches are found while the table object is constructed, before a
// statement could run. The description is built afresh for each case, so each one contains a
// single mistake.
TEST(PlanTableDescription, AScenarioParameterListThatDoesNotMatchTheStatementIsRefused) {
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = "/nonexistent/never-opened.db";
  db::Query q(db::Connection::Create(params));
  auto description = GadgetsDescription();
  // Leaves seven entries for a statement with eight parameters, :P0 to :P7.
  description.UpsertParams.pop_back();
  EXPECT_THROW(TNorvanePlanTableData<TGadgetItem>(q, description), std::invalid_argument);
  description = GadgetsDescription();
  // The number of entries is right here, but the name is not among the description's columns.
  description.UpsertParams[0] = TNorvaneScenarioParam<TGadgetItem>::Col("NoSuchColumn");
  EXPECT_THROW(TNorvanePlanTableData<TGadgetItem>(q, description), std::invalid_argument);
  description = GadgetsDescription();
  // With = in place of <> the statement would clone the scenario's own rows and leave out the
  // copies, and the new rows would carry the ReplacesId of the source rows.
  description.ScenarioFull.CloneCopies.Tail = " AND ReplacesId = GadgetId );";
  EXPECT_THROW(TNorvanePlanTableData<TGadgetItem>(q, description), std::invalid_argument);
}

}  // namespace
}  // namespace quillon::test
