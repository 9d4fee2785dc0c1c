// The user dialogs on the demo edition's sample portfolio (SQLite, no database accounts): what each
// right sees, the refusals that keep every person on an hour cost, and the hour-cost deletion that
// moves its users first.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/people/NorvanePersonDialogElements.h"
#include "dialogs/people/NorvaneUserDialogs.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogScript.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::ModalDialogScript;
using B = TNorvaneObjectDialogStdButtons;

// Object names in the order of the dialog's columns, so that a comparison checks presence, absence
// and order at once.
std::vector<QString> ColumnNames(const TNorvaneObjectDialog& dialog) {
  std::vector<QString> names;
  for (QWidget* w : dialog.ColumnWidgets()) names.push_back(w->objectName());
  return names;
}

class UserDialogsSampleDataTest : public ::testing::Test {
 protected:
  // Installs the scripted message service, so a message box is recorded and answered from the
  // script instead of waiting for a user. The defaults are set so that settings left by other
  // tests have no influence.
  UserDialogsSampleDataTest() : messages_(std::make_shared<TScriptedMessageService>()), guard_(messages_) {
    InitSystemConfigDefaults();
  }

  TNorvaneDataRegistry& Registry() { return sample_.Registry(); }
  const std::shared_ptr<TNorvaneDataModule>& Module() { return sample_.Station->Module; }

  // Returns the first match. When nobody matches, the failure is recorded with the initials and
  // null comes back, as a fatal assertion cannot be used in a function that returns a value.
  std::shared_ptr<INorvanePersonsItem> ByInitials(const std::string& initials) {
    for (const auto& p : Registry().GetPersonsList()) {
      if (p->GetInitials() == initials) return p;
    }
    ADD_FAILURE() << "no person " << initials;
    return nullptr;
  }
  // Skips deleted persons, and like ByInitials records a failure before it returns null.
  std::shared_ptr<INorvanePersonsItem> FirstWhere(bool imaginary, bool admin) {
    for (const auto& p : Registry().GetPersonsList()) {
      if (p->GetImaginary() == imaginary && p->GetAdmin() == admin && !p->GetIsDeleted()) return p;
    }
    ADD_FAILURE() << "no such person";
    return nullptr;
  }
  // A copy of the list without the deleted definitions. The tests can go on using it while they
  // mark costs as deleted or a dialog removes one from the registry.
  std::vector<std::shared_ptr<INorvaneHourCostItem>> Costs() {
    std::vector<std::shared_ptr<INorvaneHourCostItem>> costs;
    for (const auto& c : Registry().GetHourCostList()) {
      if (!c->GetIsDeleted()) costs.push_back(c);
    }
    return costs;
  }

  // Members are built in this order and destroyed in reverse: the guard goes first, then the
  // message service it was given, and the sample data last.
  test::SampleDataWorkstation sample_;
  std::shared_ptr<TScriptedMessageService> messages_;
  TMessageServiceGuard guard_;
};

TEST_F(UserDialogsSampleDataTest, TheEditDialogShowsEveryFieldOfARealPersonAndSavesAnEdit) {
  auto sofia = ByInitials("SB");
  // The script must exist before the dialog is shown, because it runs while the dialog is open.
  // The check of Ran() afterwards is needed as well: had no dialog appeared, none of the
  // expectations in here would have been evaluated.
  ModalDialogScript script([&](TNorvaneObjectDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("EDIT USER Sofia Berg"));
    EXPECT_EQ(ColumnNames(d),
              (std::vector<QString>{"FirstName", "LastName", "Initials", "Email", "Cost", "Color", "Developer",
                                    "Manager", "Administrator", "Team", "Vacant", "Regular"}));
    auto* cost = d.findChild<TNorvanePersonDialogCostElement*>(QStringLiteral("Cost"));
    // A fatal assertion in a lambda leaves just the lambda, not the test.
    ASSERT_NE(cost->SelectedCost(), nullptr);
    EXPECT_EQ(cost->SelectedCost()->GetHourCostId(), sofia->GetHourCostId());
    auto* email = d.findChild<TNorvanePersonDialogEmailElement*>(QStringLiteral("Email"));
    EXPECT_EQ(email->Edit->text(), QStringLiteral("sofia.berg@halvorsen-marine.example"));
    test::SaveShotIfAsked(d, "edit-user");
    // A display name with the address in angle brackets must be accepted as it is and stored
    // unchanged, as checked at the end.
    email->Edit->setText(QStringLiteral("Sofia Berg <sofia@berg.example>"));
    QTest::mouseClick(d.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
  });
  // No current user is given here, and the dialog still offers every field and Save.
  NorvanePersonDialog_ShowEditDialog(sofia, Registry(), Module(), nullptr);
  ASSERT_TRUE(script.Ran());
  EXPECT_TRUE(messages_->Shown().empty());
  EXPECT_EQ(sofia->GetEMail(), "Sofia Berg <sofia@berg.example>");
  EXPECT_FALSE(sofia->GetIsUpdated());  // saved
}

TEST_F(UserDialogsSampleDataTest, AnotherUsersViewIsReadOnlyAndAnImaginaryPersonShowsOnlyNames) {
  auto viewer = ByInitials("SB");
  ModalDialogScript readOnly([](TNorvaneObjectDialog& d) {
    EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("USER ")));
    EXPECT_EQ(d.StdButton(B::NODStdButton_SAVE), nullptr);
    EXPECT_NE(d.StdButton(B::NODStdButton_ABORT), nullptr);
    EXPECT_FALSE(d.findChild<TNorvanePersonDialogFirstNameElement*>(QStringLiteral("FirstName"))->Edit->isEnabled());
    // The colour and the flags too: nothing in another person's view looks changeable.
    EXPECT_EQ(test::ChangeableEditorNames(d), std::vector<std::string>{});
  });
  // The last argument is the user who is looking. SB opens the view of DU, another person, and
  // gets the title "USER ..." without Save.
  NorvanePersonDialog_ShowEditDialog(ByInitials("DU"), Registry(), Module(), viewer);
  ASSERT_TRUE(readOnly.Ran());

  auto imaginary = FirstWhere(true, false);
  ASSERT_NE(imaginary, nullptr);
  ModalDialogScript names([](TNorvaneObjectDialog& d) {
    const auto columns = ColumnNames(d);
    // Guards the iterator arithmetic and the index 3 below, which need four columns.
    ASSERT_EQ(columns.size(), 4u);
    // The first three columns are compared by name; the fourth is a label without a field and is
    // checked by its type and text.
    EXPECT_EQ(std::vector<QString>(columns.begin(), columns.begin() + 3),
              (std::vector<QString>{"FirstName", "LastName", "Initials"}));
    auto* info = qobject_cast<TNorvaneObjectDialogLabelElement*>(d.ColumnWidgets()[3]);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TextLabel->text(), QStringLiteral("This is an imaginary user."));
    test::SaveShotIfAsked(d, "edit-imaginary-user");
  });
  NorvanePersonDialog_ShowEditDialog(imaginary, Registry(), Module(), nullptr);
  ASSERT_TRUE(names.Ran());

  ModalDialogScript password([](TNorvaneObjectDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("CHANGE PASSWORD (NOT AUTHORISED)"));
    EXPECT_EQ(d.StdButton(B::NODStdButton_SAVE), nullptr);
    EXPECT_EQ(d.StdButton(B::NODStdButton_DELETE), nullptr);
    test::SaveShotIfAsked(d, "change-password-not-authorised");
  });
  // The same imaginary person also gets no password dialog to work with: it opens, but offers
  // neither Save nor Delete.
  NorvanePersonDialog_ShowChangePasswordDialog(imaginary, Registry(), Module(), nullptr);
  ASSERT_TRUE(password.Ran());
}

TEST_F(UserDialogsSampleDataTest, DeletingAnHourCostMovesItsUsersToTheChosenReplacementFirst) {
  const auto costs = Costs();
  ASSERT_GE(costs.size(), 3u);
  // The definition with the most users goes; its users move to the dearest other one.
  std::shared_ptr<INorvaneHourCostItem> doomed;
  size_t most = 0;
  for (const auto& c : costs) {
    size_t users = 0;
    // Each comparison adds 0 or 1, so the sum is the number of persons on this cost.
    for (const auto& p : Registry().GetPersonsList()) users += p->GetHourCostId() == c->GetHourCostId();
    // Strictly greater, so the first of several equal ones is kept: with 2, 5 and 5 users the
    // second definition is chosen. A definition without users is never chosen, as the count starts
    // at 0.
    if (users > most) {
      most = users;
      doomed = c;
    }
  }
  // Shows that several persons are moved, not just one, and that a definition was found at all.
  ASSERT_GE(most, 2u);
  // The ids are noted before the deletion, since afterwards these persons carry the replacement's
  // id and could not be told apart from its earlier users.
  std::vector<int32_t> movers;
  for (const auto& p : Registry().GetPersonsList()) {
    if (p->GetHourCostId() == doomed->GetHourCostId()) movers.push_back(p->GetPersonID());
  }
  std::shared_ptr<INorvaneHourCostItem> replacement;
  // Pressing Delete asks for a confirmation, so the answer has to be waiting before the dialog
  // opens.
  messages_->Answer(TQuillonMessageButton::Yes);
  ModalDialogScript script([&](TNorvaneObjectDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("DELETE HOUR COST \"%1\"").arg(QString::fromStdString(doomed->GetCostCategory())));
    auto* memo = d.findChild<TNorvaneObjectDialogMemoElement*>(QStringLiteral("Explanation"));
    // The price is written without decimals, so a cost of 80 gives "(80 ¤)" after the quoted
    // category.
    EXPECT_EQ(memo->TextLabel->text(), QStringLiteral("Delete hour cost definition  \"%1\" (%2 \u00A4)")
                                            .arg(QString::fromStdString(doomed->GetCostCategory()))
                                            .arg(doomed->GetHourCost(), 0, 'f', 0));
    EXPECT_TRUE(memo->Memo->isReadOnly());
    EXPECT_TRUE(memo->Memo->toPlainText().endsWith(QStringLiteral("Select a cost to replace the deleted cost with.")));
    auto* list = d.findChild<TNorvanePersonDialogCostElement*>(QStringLiteral("Cost"));
    EXPECT_EQ(list->TextLabel->text(), QStringLiteral("Replacement cost"));
    // One less than the definitions in use, because the one being deleted cannot replace itself.
    ASSERT_EQ(list->ComboBox->count(), static_cast<int>(costs.size()) - 1);
    // Cheapest preselected; the user picks the dearest.
    EXPECT_EQ(list->ComboBox->currentIndex(), 0);
    for (int i = 0; i < list->ComboBox->count(); ++i) EXPECT_NE(list->CostAt(i), doomed);
    // The list runs from cheap to dear, so the last entry is the dearest. It differs from the
    // preselected one, which proves that the user's choice is used and not the default.
    list->ComboBox->setCurrentIndex(list->ComboBox->count() - 1);
    // Read before Delete is pressed, while the dialog and its list are still there.
    replacement = list->SelectedCost();
    test::SaveShotIfAsked(d, "delete-hour-cost");
    QTest::mouseClick(d.StdButton(B::NODStdButton_DELETE), Qt::LeftButton);
  });
  NorvanePersonDialog_ShowDeleteHourCostDialog(doomed, Registry(), nullptr);
  ASSERT_TRUE(script.Ran());
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(messages_->Shown().size(), 1u);  // the confirmation only

  // What the file holds now.
  test::RegistryTestWorkstation reread(sample_.File->Params(), test::RegistryTestWorkstation::TSchema::Existing);
  ASSERT_TRUE(reread.Registry->UpdateFromStorage(false));
  EXPECT_EQ(reread.Registry->GetHourCostItem(doomed->GetHourCostId()), nullptr);
  for (int32_t id : movers) {
    EXPECT_EQ(reread.Registry->GetPersonsItem(id)->GetHourCostId(), replacement->GetHourCostId()) << id;
  }
}

TEST_F(UserDialogsSampleDataTest, APersonIsNeverLeftWithoutAnHourCost) {
  const auto costs = Costs();
  ASSERT_FALSE(costs.empty());
  // Starts at 1, so that exactly one definition, costs[0], is left in use.
  for (size_t i = 1; i < costs.size(); ++i) costs[i]->SetIsDeleted(true);
  // An empty script that must not run. It spans both refusals below, and the last line of the test
  // confirms that neither opened a dialog.
  ModalDialogScript neverOpens([](TNorvaneObjectDialog&) {});
  NorvanePersonDialog_ShowDeleteHourCostDialog(costs[0], Registry(), nullptr);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_TRUE(messages_->Shown()[0].Text.contains(QStringLiteral("is the only hour cost definition")));
  EXPECT_FALSE(costs[0]->GetIsDeleted());

  // Now no definition is left, which is the case the create dialog has to refuse.
  costs[0]->SetIsDeleted(true);
  // Without this the next count would include the first refusal.
  messages_->ClearShown();
  const size_t persons = Registry().GetPersonsList().size();
  NorvanePersonDialog_ShowCreateDialog(Registry(), Module(), nullptr);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text,
            QStringLiteral("Every user needs an hour cost. Create an hour cost definition first."));
  EXPECT_EQ(Registry().GetPersonsList().size(), persons);
  EXPECT_FALSE(neverOpens.Ran());
}

TEST_F(UserDialogsSampleDataTest, TheCreateDialogMakesAPersonWithTheCheapestCostAndAFreeColour) {
  ModalDialogScript script([](TNorvaneObjectDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("CREATE NEW USER"));
    EXPECT_EQ(ColumnNames(d), (std::vector<QString>{"UserName", "Password", "FirstName", "LastName", "Initials",
                                                     "Email", "Cost", "Color", "Developer", "Manager",
                                                     "Administrator", "Team", "Vacant", "Regular"}));
    // Fields are found through the base class of the text elements, so one helper serves them all.
    // Clearing first matters because keys are added to what the field already contains.
    auto edit = [&](const char* name, const char* text) {
      auto* e = d.findChild<TNorvaneObjectDialogStringEditElement*>(QString::fromLatin1(name));
      e->Edit->clear();
      QTest::keyClicks(e->Edit, QString::fromLatin1(text));
    };
    // The space is deliberate input: the stored user name is expected to be "new_user".
    edit("UserName", "new user");
    edit("Password", "abcd");
    edit("FirstName", "Nils");
    edit("LastName", "Nyberg");
    edit("Initials", "NNYB");
    test::SaveShotIfAsked(d, "create-user");
    QTest::mouseClick(d.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
  });
  NorvanePersonDialog_ShowCreateDialog(Registry(), Module(), nullptr);
  ASSERT_TRUE(script.Ran());
  EXPECT_TRUE(messages_->Shown().empty());
  std::shared_ptr<INorvanePersonsItem> created;
  // The dialog call hands nothing back, so the new person is looked up by the initials typed
  // above.
  for (const auto& p : Registry().GetPersonsList()) {
    if (p->GetInitials() == "NNYB") created = p;
  }
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetUserName(), "new_user");
  EXPECT_EQ(created->GetLastName(), "Nyberg");
  // Starts above any real price, so the first cost replaces it. The comparison is strict, so of
  // equal prices the first in the list counts.
  double cheapest = 1e300;
  int32_t cheapestId = 0;
  for (const auto& c : Costs()) {
    if (c->GetHourCost() < cheapest) {
      cheapest = c->GetHourCost();
      cheapestId = c->GetHourCostId();
    }
  }
  EXPECT_EQ(created->GetHourCostId(), cheapestId);
  EXPECT_GE(created->GetColor(), 0x01000000);
  EXPECT_FALSE(created->GetIsUpdated());
}

}  // namespace
}  // namespace quillon
