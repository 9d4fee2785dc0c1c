// The new-scenario dialog and the create operation behind it over the sample portfolio on a real
// SQLite file: who may create, which names are refused and why, the description's cut, the name
// field's keyboard focus when the dialog opens, and the stored row read back by a second
// workstation.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <string>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/NorvaneScenarioDialog.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using B = TNorvaneObjectDialogStdButtons;

// Looks a scenario up by its exact name, case included, and returns null when there is none. Rows
// flagged as deleted are passed over, so a deleted scenario with the wanted name does not count as
// found.
std::shared_ptr<INorvaneTempScenarioItem> ScenarioNamed(TNorvaneDataRegistry& DR, const std::string& Name)
{
  for (const auto& s : DR.GetTempScenarioList())
    if (s->GetName() == Name && !s->GetIsDeleted()) return s;
  return nullptr;
}

class NewScenario : public test::SampleDialogFixture {
 protected:
  // Takes the first person who is neither admin, manager nor deleted. If there is none, the
  // failure is recorded here, because the null that follows would otherwise look to the rights
  // test just like its service login.
  std::shared_ptr<INorvanePersonsItem> Developer()
  {
    for (const auto& p : Registry().GetPersonsList())
      if (!p->GetAdmin() && !p->GetManager() && !p->GetIsDeleted()) return p;
    ADD_FAILURE() << "the sample has no plain developer";
    return nullptr;
  }
  // Sets both flags explicitly on the sample's DU, so the result does not depend on the rights the
  // sample gives that person. The person itself is changed, not a copy made here, so later steps
  // of the same test see the new rights.
  std::shared_ptr<INorvanePersonsItem> ManagerOnly()
  {
    auto p = Person("DU");
    p->SetAdmin(false);
    p->SetManager(true);
    return p;
  }
};

// --- Rights, checked by the operation itself ---

enum class TWho { ServiceLogin, Developer, ManagerOnly, Admin };

struct TRightsCase {
  const char* Name;
  TWho Who;
  // Compared in full with both the error of the create operation and the message of the dialog, so
  // the two have to use the same wording.
  const char* Refusal;  // empty: allowed
};

class NewScenarioRights : public NewScenario, public ::testing::WithParamInterface<TRightsCase> {};

TEST_P(NewScenarioRights, TheOperationRefusesWhomTheDialogRefuses)
{
  const TRightsCase& c = GetParam();
  // Stays null for ServiceLogin, since none of the branches below handles that case: a missing
  // user is how the service login is expressed.
  std::shared_ptr<INorvanePersonsItem> user;
  if (c.Who == TWho::Developer) user = Developer();
  if (c.Who == TWho::ManagerOnly) user = ManagerOnly();
  // The manager flag is cleared so that the case shows the admin right to be enough by itself. The
  // comma operators keep all three steps under the one condition.
  if (c.Who == TWho::Admin) user = Person("DU"), user->SetAdmin(true), user->SetManager(false);
  // Counted before the first attempt, so for a refused user the comparison at the end covers both
  // the direct call and the dialog.
  const size_t before = Registry().GetTempScenarioList().size();

  QString error;
  const int32_t id = NorvaneScenario_Create(Registry(), user, QStringLiteral("Rights case"), QStringLiteral("d"), &error);
  EXPECT_EQ(error, QString::fromLatin1(c.Refusal));
  EXPECT_EQ(id > 0, QString::fromLatin1(c.Refusal).isEmpty());
  // Looks through the second workstation, so an allowed creation must have reached the SQLite file
  // and a refused one must have left no row there.
  EXPECT_EQ(ScenarioNamed(Reader(), "Rights case") != nullptr, id > 0);

  // The dialog refuses before anything shows, with the same text, and creates nothing.
  const int opened = test::DialogsOpened();
  // Restricted to the refused cases because an allowed user would get a real dialog, and this test
  // registers no handler to answer one.
  if (!QString::fromLatin1(c.Refusal).isEmpty()) {
    EXPECT_EQ(ShowNewScenarioDialog(Store(), user, TScenarioCloneMode::NewScenario), 0);
    EXPECT_EQ(test::DialogsOpened(), opened);
    // Fatal on purpose: calling back() on an empty list is undefined.
    ASSERT_FALSE(messages_->Shown().empty());
    EXPECT_EQ(messages_->Shown().back().Kind, TQuillonMessageKind::Error);
    EXPECT_EQ(messages_->Shown().back().Text, QString::fromLatin1(c.Refusal));
    EXPECT_EQ(Registry().GetTempScenarioList().size(), before);
  }
}

// The last argument turns Name into the suffix of the test name, so names must be unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NewScenarioRights,
                         ::testing::Values(TRightsCase{"ServiceLogin", TWho::ServiceLogin, "Service user can not create new scenarios."},
                                           TRightsCase{"Developer", TWho::Developer, "You are not authorised to create new scenarios."},
                                           TRightsCase{"ManagerOnly", TWho::ManagerOnly, ""},
                                           TRightsCase{"AdminOnly", TWho::Admin, ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- Names ---

struct TNameCase {
  const char* Name;
  QString Text;
  const char* Problem;  // empty: accepted
};

class NewScenarioNames : public NewScenario, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(NewScenarioNames, RefusedNamesSayWhy)
{
  const TNameCase& c = GetParam();
  // A deleted scenario whose name may be used again.
  auto gone = Registry().NewTempScenarioItem(Person("DU"));
  gone->SetName("Abandoned idea");
  // The NameOfADeletedScenario case rests on this flag; with a live row of the same name, the text
  // would be refused as taken.
  gone->SetIsDeleted(true);

  // The check is asked before the creation. Once an accepted name has been stored, the same
  // question would find it taken.
  const QString problem = NorvaneScenario_NameProblem(c.Text, Registry().GetTempScenarioList());
  EXPECT_EQ(problem, QString::fromLatin1(c.Problem));
  QString error;
  const int32_t id = NorvaneScenario_Create(Registry(), Person("DU"), c.Text, {}, &error);
  EXPECT_EQ(error, QString::fromLatin1(c.Problem));
  EXPECT_EQ(id > 0, problem.isEmpty());
}

// No text and three blanks get the same answer, so blanks alone do not count as a name. The
// comparison with existing names respects case. The two length cases stand on either side of the
// limit, kScenarioNameMaxLength and one more; the expected message spells the limit out as 200, so
// the two must be kept in step.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewScenarioNames,
    ::testing::Values(TNameCase{"Empty", QString(), "Give the scenario a name."},
                      TNameCase{"OnlyBlanks", QStringLiteral("   "), "Give the scenario a name."},
                      TNameCase{"TakenExactly", QStringLiteral("Second firmware engineer"), "A scenario with this name already exists."},
                      TNameCase{"TakenButOtherCase", QStringLiteral("second firmware engineer"), ""},
                      TNameCase{"NameOfADeletedScenario", QStringLiteral("Abandoned idea"), ""},
                      TNameCase{"LongestAllowed", QString(kScenarioNameMaxLength, QLatin1Char('n')), ""},
                      TNameCase{"OneTooLong", QString(kScenarioNameMaxLength + 1, QLatin1Char('n')),
                                "The name is too long: a scenario name can have at most 200 characters."}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- The dialog ---

TEST_F(NewScenario, CreateStoresTheRowWithCreatorNameAndDescription)
{
  // The handler has to be registered before the dialog is shown: ShowNewScenarioDialog returns the
  // new id, so it comes back after the dialog has been answered.
  test::WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CREATE NEW SCENARIO "));
    // The object name belongs to an outer widget, and the edit that takes the text is a child of
    // it.
    test::FindNamed<QWidget>(dialog, "ScenarioName")->findChild<QLineEdit*>()->setText(QStringLiteral("Two shifts"));
    test::FindNamed<QWidget>(dialog, "ScenarioDescription")->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("Nights too"));
    test::SaveShotIfAsked(dialog, "new_scenario_dialog");
    test::PressStdButton(dialog, B::NODStdButton_CREATE);
  });
  const int32_t id = ShowNewScenarioDialog(Store(), Person("DU"), TScenarioCloneMode::NewScenario);
  ASSERT_GT(id, 0);
  // Read back by the second workstation, so the values come from the stored row and not from the
  // registry that created it.
  const auto stored = Reader().GetTempScenarioItem(id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetName(), "Two shifts");
  EXPECT_EQ(stored->GetDescription(), "Nights too");
  EXPECT_EQ(stored->GetCreatedBy(), Person("DU")->GetPersonID());
}

TEST_F(NewScenario, TheNameHasTheKeyboardFocusWithItsTextSelectedSoTypingReplacesIt)
{
  test::WhenDialogOpens([](TNorvaneObjectDialog& dialog) {
    auto* name = test::FindNamed<QWidget>(dialog, "ScenarioName")->findChild<QLineEdit*>();
    // A failed ASSERT inside a lambda leaves the lambda, not the test. The check on the id further
    // down still runs.
    ASSERT_NE(name, nullptr);
    // For a window, focusWidget() names the child that has the focus or would get it on
    // activation, so the check does not need the test window to be the active one.
    EXPECT_EQ(dialog.focusWidget(), name);
    EXPECT_EQ(name->selectedText(), name->text());
    // Keys typed into a line edit replace its selection. Without the selection, a preset text
    // would stay in the name and the stored name would not match.
    QTest::keyClicks(name, QStringLiteral("Typed at once"));
    test::PressStdButton(dialog, B::NODStdButton_CREATE);
  });
  const int32_t id = ShowNewScenarioDialog(Store(), Person("DU"), TScenarioCloneMode::NewScenario);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Reader().GetTempScenarioItem(id)->GetName(), "Typed at once");
}

TEST_F(NewScenario, ATakenNameKeepsTheDialogOpenAndSaysWhy)
{
  bool stayedOpen = false;
  QString shown;
  test::WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    test::FindNamed<QWidget>(dialog, "ScenarioName")->findChild<QLineEdit*>()->setText(QStringLiteral("Second firmware engineer"));
    test::PressStdButton(dialog, B::NODStdButton_CREATE);
    // Read inside the handler, straight after the press, while the dialog object still exists.
    stayedOpen = dialog.isVisible();
    auto* problem = test::FindNamed<QLabel>(dialog, "ScenarioNameProblem");
    // A missing or hidden label counts as no text, so the comparison below fails readably instead
    // of dereferencing null.
    shown = problem != nullptr && !problem->isHidden() ? problem->text() : QString();
  });
  // Uses the clone mode, unlike the other tests here, so the name check is seen to work in that
  // mode too.
  EXPECT_EQ(ShowNewScenarioDialog(Store(), Person("DU"), TScenarioCloneMode::CloneScenario), 0);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(shown, QStringLiteral("A scenario with this name already exists."));
}

TEST_F(NewScenario, CancelCreatesNothing)
{
  const size_t before = Registry().GetTempScenarioList().size();
  test::WhenDialogOpens([](TNorvaneObjectDialog& dialog) { test::PressStdButton(dialog, B::NODStdButton_ABORT); });
  EXPECT_EQ(ShowNewScenarioDialog(Store(), Person("DU"), TScenarioCloneMode::NewScenario), 0);
  EXPECT_EQ(Registry().GetTempScenarioList().size(), before);
}

TEST_F(NewScenario, APastedLongDescriptionIsCutTo3000Characters)
{
  // Starts at an impossible length, so the test cannot pass if the handler never runs.
  int length = -1;
  test::WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    auto* memo = test::FindNamed<QWidget>(dialog, "ScenarioDescription")->findChild<QPlainTextEdit*>();
    // The length is read directly after the text is set: of 3500 characters 3000 must be left at
    // once, not just when the scenario is stored.
    memo->setPlainText(QString(3500, QLatin1Char('d')));
    length = static_cast<int>(memo->toPlainText().size());
    dialog.reject();
  });
  ShowNewScenarioDialog(Store(), Person("DU"), TScenarioCloneMode::NewScenario);
  EXPECT_EQ(length, 3000);
}

}  // namespace
}  // namespace quillon
