// The scenario page's operations over the sample portfolio on a real SQLite file, read back by a
// second workstation: who may change a scenario, using it on the main plan (and a refused apply),
// cloning, deleting and undoing one change, renaming (and a refused rename that leaves no trace).

#include <gtest/gtest.h>

#include <string>

#include "core/ScenarioMode.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneActItem.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/ScenarioModeChangeList.h"
#include "views/scenario/ScenarioModeOperations.h"

namespace quillon {
namespace {

// Runs the scenario operations against a sample registry and checks the outcome both there and
// through Reader(), which loads the stored data afresh. SetUp enters the first listed scenario by
// making its id the scenario level and reloading, so the tests start inside that scenario. The
// level is shared by both registries: it decides what the next load sees, so a test sets it before
// it reloads or calls Reader(). ScenarioOperationRights repeats one rights test for four of the
// operations, while the remaining tests follow a single operation through success or refusal.
class ScenarioOperations : public test::SampleDialogFixture {
 protected:
  void SetUp() override
  {
    test::SampleDialogFixture::SetUp();
    sample_ = Registry().GetTempScenarioList().front();
    // The level must be set before the reload below; otherwise the registry would still hold the
    // plan as read at the old level.
    SetScenarioLevel(sample_->GetTempScenarioId());
    // A fatal failure here makes gtest skip the test body, so no test runs on a half-entered
    // scenario.
    ASSERT_TRUE(Registry().UpdateFromStorage(false));
  }
  void TearDown() override
  {
    // The level lives outside the fixture, so a test that ends inside a scenario would otherwise
    // pass it on to the next test.
    SetScenarioLevel(0);
    test::SampleDialogFixture::TearDown();
  }
  // Takes the first undeleted person who is neither admin nor manager, or nullptr if there is
  // none. The tests use the result unchecked, and nullptr would count as the service login, so the
  // sample must contain such a person.
  std::shared_ptr<INorvanePersonsItem> Developer()
  {
    for (const auto& p : Registry().GetPersonsList())
      if (!p->GetAdmin() && !p->GetManager() && !p->GetIsDeleted()) return p;
    return nullptr;
  }
  // The developer of the named activity as a fresh main-plan workstation reads it.
  std::string MainPlanDeveloper(const std::string& Activity)
  {
    // Level 0 is needed only while Reader() loads. The old level is put back before the lists are
    // searched, so the caller's scenario stays active.
    const int32_t level = GetScenarioLevel();
    SetScenarioLevel(0);
    TNorvaneDataRegistry& reader = Reader();
    SetScenarioLevel(level);
    for (const auto& act : reader.GetActList())
      if (act->GetActName() == Activity) return reader.GetPersonsItem(act->GetDeveloperId())->GetInitials();
    // An unknown activity gives an empty string, which fails a comparison with initials such as
    // "SB".
    return {};
  }
  // The shared pointer keeps the item usable after its deletion, when the tests still ask it for
  // its id.
  std::shared_ptr<INorvaneTempScenarioItem> sample_;
};

enum class TOperation { Use, Delete, Undo, Rename };

// Name becomes the end of the test's name, so it must be unique within the suite and hold only
// letters and digits.
struct TRightCase {
  const char* Name;
  TOperation Operation;
};

// The fixture already derives from a gtest Test, so the parameter is added through
// WithParamInterface instead of TestWithParam.
class ScenarioOperationRights : public ScenarioOperations, public ::testing::WithParamInterface<TRightCase> {
 protected:
  // Returns the operation's error text, which is empty on success. A null User stands for the
  // service login.
  QString Run(const std::shared_ptr<INorvanePersonsItem>& User)
  {
    switch (GetParam().Operation) {
      case TOperation::Use: return ScenarioMode_UseScenario(Registry(), User);
      case TOperation::Delete: return ScenarioMode_DeleteScenario(Registry(), User, sample_);
      // Undo gets the changed items themselves, not the rows of the change list, so the Element of
      // each collected row is gathered first.
      case TOperation::Undo: {
        std::vector<std::shared_ptr<INorvaneDataItem>> elements;
        for (const auto& c : ScenarioModeChangeList_Collect(Registry(), nullptr)) elements.push_back(c.Element);
        return ScenarioMode_UndoChanges(Registry(), User, elements);
      }
      case TOperation::Rename: return ScenarioMode_Rename(Registry(), User, sample_, QStringLiteral("Renamed"), QStringLiteral("d"));
    }
    // Empty text means success, so a new TOperation value without its own case would pass as an
    // operation that worked.
    return {};
  }
};

// Both refusals come first, on untouched data, because the permitted run at the end really changes
// the scenario.
TEST_P(ScenarioOperationRights, ADeveloperOrServiceLoginChangesNothingTheOwnerMay)
{
  EXPECT_EQ(Run(nullptr), QStringLiteral("Service user can not change scenarios."));
  EXPECT_EQ(Run(Developer()), QStringLiteral("You are not authorised to change this scenario."));
  // Nothing changed: the scenario, its name and its changes are all still there.
  EXPECT_EQ(GetScenarioLevel(), sample_->GetTempScenarioId());
  // The level is still the scenario's, so this reader loads the stored scenario and not the main
  // plan.
  TNorvaneDataRegistry& reader = Reader();
  ASSERT_NE(reader.GetTempScenarioItem(sample_->GetTempScenarioId()), nullptr);
  EXPECT_EQ(reader.GetTempScenarioItem(sample_->GetTempScenarioId())->GetName(), "Second firmware engineer");
  EXPECT_EQ(MainPlanDeveloper("NMEA 2000 protocol stack"), "SB");
  EXPECT_EQ(ScenarioModeChangeList_Collect(Registry(), nullptr).size(), 2u);

  // A developer who made the scenario may change it.
  const auto owner = Developer();
  // The developer refused above now passes, since the creator has become his own id. The test does
  // not save this, so the check must read the item in the registry.
  sample_->SetCreatedBy(owner->GetPersonID());
  EXPECT_EQ(Run(owner), QString());
}

// The last argument names each case, so the third one ends in "/Undo" instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, ScenarioOperationRights,
                         ::testing::Values(TRightCase{"Use", TOperation::Use}, TRightCase{"Delete", TOperation::Delete},
                                           TRightCase{"Undo", TOperation::Undo}, TRightCase{"Rename", TOperation::Rename}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Follows one activity from developer SB to FW, read at level 0 by the second registry before and
// after the apply.
TEST_F(ScenarioOperations, UsingTheScenarioWritesItsChangesIntoTheMainPlan)
{
  EXPECT_EQ(MainPlanDeveloper("NMEA 2000 protocol stack"), "SB");
  EXPECT_EQ(ScenarioMode_UseScenario(Registry(), Person("DU")), QString());
  // A successful use also leaves the scenario; the refused one below stays in it.
  EXPECT_EQ(GetScenarioLevel(), 0);
  EXPECT_EQ(MainPlanDeveloper("NMEA 2000 protocol stack"), "FW");
  EXPECT_EQ(MainPlanDeveloper("Demo software"), "FW");
  // The scenario itself stays until the user deletes it.
  EXPECT_NE(Reader().GetTempScenarioItem(sample_->GetTempScenarioId()), nullptr);
}

TEST_F(ScenarioOperations, ARefusedApplyLeavesTheScenarioAndTheMainPlanIntact)
{
  // Exec takes two spellings of the statement, one with the quillon schema and one with the bare
  // table name. The trigger aborts an UPDATE of Activities, so the apply fails in the database,
  // after the rights check has passed.
  station_.Station->Exec("CREATE TRIGGER refuse_apply BEFORE UPDATE ON quillon.Activities BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         "CREATE TRIGGER refuse_apply BEFORE UPDATE ON Activities BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  const QString error = ScenarioMode_UseScenario(Registry(), Person("DU"));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(GetScenarioLevel(), sample_->GetTempScenarioId());
  EXPECT_EQ(MainPlanDeveloper("NMEA 2000 protocol stack"), "SB");
  EXPECT_EQ(ScenarioModeChangeList_Collect(Registry(), nullptr).size(), 2u);
  EXPECT_NE(Reader().GetTempScenarioItem(sample_->GetTempScenarioId()), nullptr);
}

TEST_F(ScenarioOperations, UndoingOneChangeLeavesTheOther)
{
  const auto changes = ScenarioModeChangeList_Collect(Registry(), nullptr);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(ScenarioMode_UndoChanges(Registry(), Person("DU"), {changes[0].Element}), QString());
  // Reloading makes the second collection reflect what was stored, not just what the undo left in
  // memory.
  ASSERT_TRUE(Registry().UpdateFromStorage(false));
  const auto left = ScenarioModeChangeList_Collect(Registry(), nullptr);
  ASSERT_EQ(left.size(), 1u);
  // Entry 0 was undone, so the one left must be the former entry 1.
  EXPECT_EQ(left[0].Info.ElementName, changes[1].Info.ElementName);
}

TEST_F(ScenarioOperations, CloningCopiesTheChangesAndDeletingRemovesTheScenario)
{
  auto target = Registry().NewTempScenarioItem(Person("DU"));
  target->SetName("Copy");
  // The new scenario is stored before its id serves as the target of the clone.
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  EXPECT_EQ(ScenarioMode_CloneChanges(Registry(), Person("DU"), sample_->GetTempScenarioId(), target->GetTempScenarioId()), QString());
  SetScenarioLevel(target->GetTempScenarioId());
  ASSERT_TRUE(Registry().UpdateFromStorage(false));
  EXPECT_EQ(ScenarioModeChangeList_Collect(Registry(), nullptr).size(), 2u);

  // The target is the active scenario here, so this deletes one that is not active, unlike the
  // Delete case of the rights test.
  EXPECT_EQ(ScenarioMode_DeleteScenario(Registry(), Person("DU"), sample_), QString());
  SetScenarioLevel(0);
  TNorvaneDataRegistry& reader = Reader();
  EXPECT_EQ(reader.GetTempScenarioItem(sample_->GetTempScenarioId()), nullptr);
  // The copy outlives its source.
  EXPECT_NE(reader.GetTempScenarioItem(target->GetTempScenarioId()), nullptr);
}

TEST_F(ScenarioOperations, RenamingRefusesATakenNameAndSavesAFreeOne)
{
  auto other = Registry().NewTempScenarioItem(Person("DU"));
  // "Other" is not saved, so the name check has to look at the registry's own list.
  other->SetName("Other");
  EXPECT_EQ(ScenarioMode_Rename(Registry(), Person("DU"), sample_, QStringLiteral("Other"), {}),
            QStringLiteral("A scenario with this name already exists."));
  // The scenario's own name does not count as taken, so a new description can be saved under the
  // old name.
  EXPECT_EQ(ScenarioMode_Rename(Registry(), Person("DU"), sample_, QStringLiteral("Second firmware engineer"), QStringLiteral("New text")),
            QString());
  EXPECT_EQ(ScenarioMode_Rename(Registry(), Person("DU"), sample_, QStringLiteral("Two engineers"), QStringLiteral("New text")), QString());
  const auto stored = Reader().GetTempScenarioItem(sample_->GetTempScenarioId());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetName(), "Two engineers");
  EXPECT_EQ(stored->GetDescription(), "New text");
}

TEST_F(ScenarioOperations, ARefusedRenameRestoresTheScenarioAndALaterSaveDoesNotStoreIt)
{
  // These are copies, so they keep the old texts whatever the rename does to the item.
  const std::string name = sample_->GetName();
  const std::string description = sample_->GetDescription();
  station_.Station->Exec("CREATE TRIGGER refuse_rename BEFORE UPDATE ON quillon.TempScenario BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         "CREATE TRIGGER refuse_rename BEFORE UPDATE ON TempScenario BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  EXPECT_EQ(ScenarioMode_Rename(Registry(), Person("DU"), sample_, QStringLiteral("Renamed"), QStringLiteral("New text")),
            QStringLiteral("The scenario's name and description could not be saved."));
  EXPECT_EQ(sample_->GetName(), name) << "the row shows what is stored";
  EXPECT_EQ(sample_->GetDescription(), description);

  // With the trigger gone a save can succeed again. Had the refused name stayed on the item as a
  // pending change, the save below would store it. The second spelling has no ON part, as SQLite
  // drops a trigger by name alone.
  station_.Station->Exec("DROP TRIGGER refuse_rename ON quillon.TempScenario;", "DROP TRIGGER refuse_rename;");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  const auto stored = Reader().GetTempScenarioItem(sample_->GetTempScenarioId());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetName(), name) << "the next unrelated save does not store the refused name";
  EXPECT_EQ(stored->GetDescription(), description);
}

}  // namespace
}  // namespace quillon
