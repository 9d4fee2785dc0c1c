// An edit dialog that is open while "Update data from server" replaces the registry's rows closes
// without writing anything into the replaced rows, and says why; the rows stay as the database has
// them. The plan items' dialogs, the dependency dialog, the work-type deletion and the user dialogs
// alike.

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/activity/NorvaneActivityDialog.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/activity/NorvaneWorkTypeDialog.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "dialogs/people/NorvanePersonDialogElements.h"
#include "dialogs/people/NorvaneUserDialogs.h"
#include "dialogs/support/ActivityTestNodes.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/plan/INorvaneActItem.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"

namespace quillon::test {
namespace {

// The longest wait for a reload in ReloadWhileOpen. A reload that never reports back then fails
// the assertion there and does not block the test run.
constexpr int kReloadPatienceMs = 30000;

// Shared by the tests below. Each one lets a reload finish from inside the open dialog's callback
// and then reads the messages once the dialog call has returned.
class EditDialogAfterReload : public SampleDialogFixture {
 protected:
  // Reloads the registry as Ctrl+R does and pumps the hand-over (the reload notice with it).
  void ReloadWhileOpen() {
    // Empty until the callback has run, so a reload still under way is told apart from one that
    // reported false.
    std::optional<bool> outcome;
    Store()->UpdateFromStorageNonBlocking([&outcome](bool Success) { outcome = Success; }, {});
    // A fatal assertion leaves only this helper. The calling test or dialog callback carries on
    // after a failed reload, and its own expectations run as well.
    ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kReloadPatienceMs));
    ASSERT_TRUE(*outcome);
  }
  // Searches all messages recorded so far and compares only the start of the text, so wording that
  // follows this sentence may change freely.
  bool ReloadMessageShown() const {
    for (const auto& shown : messages_->Shown())
      if (shown.Text.startsWith(QStringLiteral("The data was updated from the server while the dialog was open.")))
        return true;
    return false;
  }
};

// Plain ASCII, so fromLatin1 turns it into the same text that is later compared with the stored
// names.
const char* const kTyped = "Typed before the reload";

// The show call returns only after the dialog has closed, so the callback has to be registered
// first and does its work while the dialog is open.
TEST_F(EditDialogAfterReload, AnActivityDialogClosesWithoutSavingAndSaysSo) {
  std::vector<std::shared_ptr<INorvanePTActNode>> acts;
  for (const auto& category : *station_.Tree()->Children())
    for (const auto& project : *category->Children()) CollectActivities(project, acts);
  ASSERT_FALSE(acts.empty());
  const auto node = acts.front();
  // Id and name are copied before the reload. The node keeps holding the replaced row, and the id
  // is the way to the registry's new one.
  const int32_t id = node->GetActItem()->GetActId();
  const std::string stored = node->GetActItem()->GetActName();

  // Both flags start with the failing values. If the callback never runs, or leaves early at its
  // ASSERT_NE, the expectations after the dialog fail.
  bool byReload = false;
  bool stillOpen = true;
  WhenDialogShows([&](TNorvaneObjectDialog& Dialog) {
    auto* name = FindNamed<TNorvaneActivityDialogNameElement>(Dialog, "ActivityNameElement");
    ASSERT_NE(name, nullptr);
    // Leaves an unsaved change in the dialog. Without it the checks on the name would pass even if
    // closing wrote the fields.
    name->Edit->setText(QString::fromLatin1(kTyped));
    ReloadWhileOpen();
    byReload = Dialog.ClosedByReload();
    stillOpen = Dialog.isVisible();
    // A Save pressed now (a late key) applies nothing.
    EXPECT_FALSE(Dialog.ApplyAndClose());
  });
  const int result = NorvaneActivityDialog_ShowEditDialog(node, Store(), Person("DU"), true);
  EXPECT_TRUE(byReload);
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(result, NODResult::Cancelled);
  // The name is checked in three places: the old row that the node still holds, the registry's new
  // row with the same id, and the row read back through Reader().
  EXPECT_EQ(node->GetActItem()->GetActName(), stored) << "the replaced row took nothing either";
  EXPECT_EQ(Registry().GetActItem(id)->GetActName(), stored);
  // A set flag would show that the new row had been touched, even if its name came out the same.
  EXPECT_FALSE(Registry().GetActItem(id)->GetIsUpdated());
  // Handles events still queued after the dialog has closed, so that a notice posted late is
  // recorded before the messages are searched.
  QApplication::processEvents();
  EXPECT_TRUE(ReloadMessageShown());
  EXPECT_EQ(Reader().GetActItem(id)->GetActName(), stored);
}

// The counterpart to the other tests: with no dialog open during the reload, the later save must
// go through and no reload message may appear.
TEST_F(EditDialogAfterReload, ADialogOpenedAfterTheReloadSavesAsAlways) {
  ReloadWhileOpen();
  std::vector<std::shared_ptr<INorvanePTActNode>> acts;
  for (const auto& category : *station_.Tree()->Children())
    for (const auto& project : *category->Children()) CollectActivities(project, acts);
  const auto user = Person("DU");
  ASSERT_NE(user, nullptr);
  std::shared_ptr<INorvanePTActNode> node;
  // Keeps the first activity whose developer is the user; the test on node stops later matches
  // from replacing it.
  for (const auto& act : acts)
    if (!node && act->GetActItem()->GetDeveloperId() == user->GetPersonID()) node = act;
  ASSERT_NE(node, nullptr) << "the user is responsible for an activity";
  const int32_t id = node->GetActItem()->GetActId();
  // The tree follows the reload: its node holds the registry's new row.
  station_.Tree()->UpdateFrom(Registry(), {});
  // Compares the pointers, not the contents: the dialog must edit the very row the registry holds
  // now, or the save would go to a replaced one.
  ASSERT_EQ(node->GetActItem(), Registry().GetActItem(id));
  WhenDialogShows([&](TNorvaneObjectDialog& Dialog) {
    FindNamed<TNorvaneActivityDialogNameElement>(Dialog, "ActivityNameElement")->Edit->setText(QString::fromLatin1(kTyped));
    PressStdButton(Dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
  });
  EXPECT_EQ(NorvaneActivityDialog_ShowEditDialog(node, Store(), user, true), NODResult::Applied);
  EXPECT_FALSE(ReloadMessageShown());
  EXPECT_EQ(Reader().GetActItem(id)->GetActName(), kTyped);
}

// Nothing is typed here. The test covers the closing, the message and the refused late save.
TEST_F(EditDialogAfterReload, ADependencyDialogClosesWithoutSavingAndSaysSo) {
  std::shared_ptr<INorvanePTDependencyNode> dependency;
  for (const auto& category : *station_.Tree()->Children())
    for (const auto& project : *category->Children()) {
      auto* projectNode = dynamic_cast<INorvanePTProjectNode*>(project.get());
      TNorvanePTDependencyList* list = nullptr;
      // The first check keeps the first dependency found. The cast gives null for a child that is
      // no project node, and the list is tested for null and for being empty before front() is
      // called.
      if (dependency == nullptr && projectNode != nullptr && projectNode->GetDependencies(list) && list != nullptr &&
          !list->empty())
        dependency = list->front();
    }
  ASSERT_NE(dependency, nullptr) << "the sample has dependencies";
  bool byReload = false;
  bool stillOpen = true;
  WhenDialogShows([&](TNorvaneObjectDialog& Dialog) {
    ReloadWhileOpen();
    byReload = Dialog.ClosedByReload();
    stillOpen = Dialog.isVisible();
    EXPECT_FALSE(Dialog.ApplyAndClose()) << "a late Save applies nothing";
  });
  NorvaneDependencyDialog_ShowEditDialog(dependency, Store(), nullptr, true);
  EXPECT_TRUE(byReload);
  EXPECT_FALSE(stillOpen);
  QApplication::processEvents();
  EXPECT_TRUE(ReloadMessageShown());
}

TEST_F(EditDialogAfterReload, AWorkTypeDeletionClosesWithoutDeletingAndSaysSo) {
  std::shared_ptr<INorvaneWorkTypeItem> workType;
  // Takes the first work type that is not deleted and has a parent id above 0; later matches are
  // passed over.
  for (const auto& candidate : Registry().GetWorkTypeList())
    if (workType == nullptr && !candidate->GetIsDeleted() && candidate->GetParent() > 0) workType = candidate;
  ASSERT_NE(workType, nullptr) << "the sample has a work type below another";
  const int32_t id = workType->GetWorkTypeId();
  bool byReload = false;
  WhenDialogShows([&](TNorvaneObjectDialog& Dialog) {
    ReloadWhileOpen();
    byReload = Dialog.ClosedByReload();
    // If the reload left the dialog open, this ends it, so that the show call returns and the test
    // fails at byReload instead of waiting.
    if (Dialog.isVisible()) Dialog.CloseAbort();
  });
  NorvaneWorkTypeDialog_ShowDeleteDialog(workType, *Store());
  EXPECT_TRUE(byReload);
  QApplication::processEvents();
  EXPECT_TRUE(ReloadMessageShown());
  EXPECT_FALSE(Registry().GetWorkTypeItem(id)->GetIsDeleted());
  // Asserted apart from the flag, because a deletion could show as a missing row as well as a
  // marked one.
  const auto stored = Reader().GetWorkTypeItem(id);
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->GetIsDeleted());
}

// The user dialogs of the settings pages close in the same way: nothing typed reaches a row, no
// person is made.
struct TPersonDialogCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters, digits or underscores.
  const char* Name;
  // Opens the dialog as the users page does (Person: the sample's "DU"); returns once it has closed.
  void (*Open)(INorvaneModelStore& Store, const std::shared_ptr<TNorvaneDataModule>& Module,
               const std::shared_ptr<INorvanePersonsItem>& Person);
};

// Adds the parameter to the reload fixture, so TEST_P can use ReloadWhileOpen and GetParam
// together.
class PersonDialogAfterReload : public EditDialogAfterReload, public ::testing::WithParamInterface<TPersonDialogCase> {};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer Open.
// Whatever they need comes in as arguments.
const TPersonDialogCase kPersonDialogs[] = {
    // People edit their own row.
    {"EditUser",
     [](INorvaneModelStore& Store, const std::shared_ptr<TNorvaneDataModule>& Module,
        const std::shared_ptr<INorvanePersonsItem>& Person) {
       NorvanePersonDialog_ShowEditDialog(Person, Store, Module, Person);
     }},
    // A service login creates people.
    {"CreateUser",
     [](INorvaneModelStore& Store, const std::shared_ptr<TNorvaneDataModule>& Module,
        const std::shared_ptr<INorvanePersonsItem>&) { NorvanePersonDialog_ShowCreateDialog(Store, Module, nullptr); }},
};

// One body serves both cases. When a person is being created, "DU" is a bystander whose row must
// stay the same too.
TEST_P(PersonDialogAfterReload, ClosesWithoutSavingAndSaysSo) {
  const auto person = Person("DU");
  ASSERT_NE(person, nullptr);
  const int32_t id = person->GetPersonID();
  const std::string stored = person->GetFirstName();
  // Counted before the dialog opens, since a person made by the create dialog would show up as one
  // more entry.
  const size_t persons = Registry().GetPersonsList().size();
  bool byReload = false;
  bool stillOpen = true;
  WhenDialogShows([&](TNorvaneObjectDialog& Dialog) {
    auto* firstName = FindNamed<TNorvanePersonDialogFirstNameElement>(Dialog, "FirstName");
    ASSERT_NE(firstName, nullptr);
    firstName->Edit->setText(QString::fromLatin1(kTyped));
    ReloadWhileOpen();
    byReload = Dialog.ClosedByReload();
    stillOpen = Dialog.isVisible();
    EXPECT_FALSE(Dialog.ApplyAndClose()) << "a late Save applies nothing";
  });
  GetParam().Open(*Store(), station_.Station->Module, person);
  EXPECT_TRUE(byReload);
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(person->GetFirstName(), stored) << "the replaced row took nothing either";
  EXPECT_EQ(Registry().GetPersonsItem(id)->GetFirstName(), stored);
  EXPECT_EQ(Registry().GetPersonsList().size(), persons) << "no person was made";
  QApplication::processEvents();
  EXPECT_TRUE(ReloadMessageShown());
  TNorvaneDataRegistry& reader = Reader();
  EXPECT_EQ(reader.GetPersonsItem(id)->GetFirstName(), stored);
  // A wrongly created person would have an id the test does not know, so the typed name is looked
  // for in every row.
  for (const auto& p : reader.GetPersonsList()) EXPECT_NE(p->GetFirstName(), kTyped);
}

// The generator replaces the running index with the case's Name, giving names such as
// UsersPage/PersonDialogAfterReload.ClosesWithoutSavingAndSaysSo/EditUser.
INSTANTIATE_TEST_SUITE_P(UsersPage, PersonDialogAfterReload, ::testing::ValuesIn(kPersonDialogs),
                         [](const ::testing::TestParamInfo<TPersonDialogCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
