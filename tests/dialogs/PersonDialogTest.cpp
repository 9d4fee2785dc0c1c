// Edit permission and person drop-downs over a registry on a real SQLite file, and one edit made in
// a dialog, saved through PostgreSQL and read back by a second workstation.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;
using T = TNorvanePersonDialog_PersonTag;

// Tests the person helpers behind the dialogs: who may edit a project, which tags a person
// carries, and how a person drop-down is filled, searched and read. The fixture loads a registry,
// marks the persons it finds as deleted and adds one manager who owns one project, so the expected
// lists hold only that manager and the persons a test adds. The two parameterised suites inherit
// this state and vary roles, deputy lists or tag filters. The last test stands apart from the
// fixture: it passes a choice from combo box to project item to database, then reads it through a
// second registry.
struct TRoles {
  bool Admin = false;
  bool Manager = false;
  bool Developer = false;
  bool Regular = false;
  bool Team = false;
  bool Imaginary = false;
};

class PersonRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The station must exist before anything else here, since persons and projects are created
    // through its registry.
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), TSchema::Create);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(false));
    // Only the persons a test makes take part.
    for (const auto& p : station_->Registry->GetPersonsList()) p->SetIsDeleted(true);
    // Olga stays a live person in every fixture test, which is why "Olga Owner" turns up in
    // expected lists whose test never creates her.
    owner_ = MakePerson("OW", "Olga", "Owner", {.Manager = true});
    project_ = station_->Registry->NewProjectsItem(owner_);
    ASSERT_NE(project_, nullptr);
  }

  // Sets all six flags on the new person, so a role left out of the braces is written as false
  // instead of keeping whatever a new person starts with. The returned pointer lets a caller read
  // the id or mark the person as deleted afterwards.
  std::shared_ptr<INorvanePersonsItem> MakePerson(const std::string& initials, const std::string& first,
                                                  const std::string& last, TRoles roles) {
    auto p = station_->Registry->NewPersonsItem(initials);
    p->SetFirstName(first);
    p->SetLastName(last);
    p->SetAdmin(roles.Admin);
    p->SetManager(roles.Manager);
    p->SetDeveloper(roles.Developer);
    p->SetRegular(roles.Regular);
    p->SetTeam(roles.Team);
    p->SetImaginary(roles.Imaginary);
    return p;
  }

  static std::vector<QString> Texts(const QComboBox& combo) {
    std::vector<QString> texts;
    for (int i = 0; i < combo.count(); ++i) texts.push_back(combo.itemText(i));
    return texts;
  }

  // Members are destroyed in reverse order: project and owner first, then the station, and the
  // file last. Keep the file declared before the station that is built on its parameters.
  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> owner_;
  std::shared_ptr<INorvaneProjectsItem> project_;
};

// MayEdit and IsDeputy are separate expectations because an administrator or the project's own
// manager may edit without counting as a deputy.
struct TPermissionCase {
  const char* Name;
  TRoles Roles;
  bool IsProjectManager;
  std::vector<int32_t> Deputies;  // 0 stands for the person's own id
  bool MayEdit;
  bool IsDeputy;
};

class PermissionTest : public PersonRegistryTest, public ::testing::WithParamInterface<TPermissionCase> {};

TEST_P(PermissionTest, EditRightsAndDeputyRightsFollowRolesIdsAndMarkers) {
  const TPermissionCase& c = GetParam();
  auto person = MakePerson("PP", "Pat", "Person", c.Roles);
  std::vector<int32_t> deputies;
  // The person's id is known only after creation, so the case tables write 0 in its place: {7, 0}
  // becomes 7 followed by the new id. Negative markers pass through unchanged.
  for (int32_t d : c.Deputies) deputies.push_back(d == 0 ? person->GetPersonID() : d);
  project_->SetDeputyAdministrators(deputies);
  // Replaces Olga as the project's manager, so only the cases with this flag test the right that
  // comes from managing the project.
  if (c.IsProjectManager) project_->SetAdministrator(person->GetPersonID());
  EXPECT_EQ(NorvanePersonDialog_MayEditProject(*person, *project_), c.MayEdit);
  EXPECT_EQ(NorvanePersonDialog_IsDeputyManager(*person, *project_), c.IsDeputy);
}

// In the deputy list -1 admits managers, -2 developers, and -3 those who are both regular and
// developer. A listed id still needs a role behind it: {0} with Developer gives both rights, while
// {0} with only Regular and Team gives neither. Being imaginary takes away deputy status but not
// the edit right, as the imaginary developer listed by id shows with true and false.
INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionTest,
    ::testing::Values(
        TPermissionCase{"AdminUnlisted", {.Admin = true}, false, {}, true, false},
        TPermissionCase{"ImaginaryAdmin", {.Admin = true, .Imaginary = true}, false, {-1}, true, false},
        TPermissionCase{"AdminManagerListedByMarker", {.Admin = true, .Manager = true}, false, {-1}, true, true},
        TPermissionCase{"ProjectManagerWithoutRoles", {}, true, {0, -1}, true, false},
        TPermissionCase{"ListedDeveloper", {.Developer = true}, false, {0}, true, true},
        TPermissionCase{"ListedManager", {.Manager = true}, false, {7, 0}, true, true},
        TPermissionCase{"ListedWithoutRole", {.Regular = true, .Team = true}, false, {0}, false, false},
        TPermissionCase{"ListedImaginaryDeveloper", {.Developer = true, .Imaginary = true}, false, {0}, true,
                        false},
        TPermissionCase{"AllManagersMarker", {.Manager = true}, false, {-1}, true, true},
        TPermissionCase{"AllManagersMarkerNotForDeveloper", {.Developer = true}, false, {-1}, false, false},
        TPermissionCase{"AllDevelopersMarker", {.Developer = true}, false, {-2}, true, true},
        TPermissionCase{"AllRegularDevelopersMarker", {.Developer = true, .Regular = true}, false, {-3}, true, true},
        TPermissionCase{"RegularAloneNotEnoughForMarker3", {.Regular = true}, false, {-3, 0}, false, false},
        TPermissionCase{"DuplicatesAndOrderDoNotMatter", {.Developer = true}, false, {-1, -2, -2, -1}, true, true},
        TPermissionCase{"EmptyListNoRights", {.Manager = true, .Developer = true}, false, {}, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PersonRegistryTest, TagsFollowRolesAndReadOnlyMeansNoneOfTheThreeRights) {
  auto regular = MakePerson("RE", "Rita", "Regular", {.Regular = true, .Team = true});
  auto admin = MakePerson("AD", "Adam", "Admin", {.Admin = true, .Imaginary = true});
  const auto r = NorvanePersonDialog_PersonTags(*regular);
  // Rita has two roles but three bits, 88 in total, because ReadOnly is derived from her having
  // none of Admin, Manager and Developer. Comparing the whole value also catches a tag too many;
  // Adam's 33 has just two bits, as being an administrator keeps ReadOnly away.
  EXPECT_EQ(r.Bits(), 8 | 16 | 64);
  EXPECT_TRUE(r.Has(T::NPDPT_ReadOnly));
  EXPECT_EQ(NorvanePersonDialog_PersonTags(*admin).Bits(), 1 | 32);
}

TEST_F(PersonRegistryTest, FillingListsLivePersonsSortedByLastThenFirstNameAndSelectsNothing) {
  MakePerson("BB", "Bea", "Brown", {.Developer = true});
  MakePerson("AB", "Al", "Brown", {.Developer = true});
  MakePerson("CA", "Cy", "Adams", {.Regular = true});
  // Aaron sorts before Adams, so a deleted person slipping into the list would show up as its
  // first entry.
  MakePerson("GO", "Gone", "Aaron", {.Developer = true})->SetIsDeleted(true);
  QComboBox combo;
  NorvanePersonDialog_FillComboBox(combo, *station_->Registry, false, false, false, false, false);
  // Bea was created before Al, so this order can come only from sorting: Adams, then the two
  // Browns by first name, then Owner.
  EXPECT_EQ(Texts(combo), (std::vector<QString>{"Cy Adams", "Al Brown", "Bea Brown", "Olga Owner"}));
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(combo), -1);
}

// An empty set places no condition: nothing is required, or nothing is excluded.
struct TFilterCase {
  const char* Name;
  TNorvanePersonDialog_PersonTagSet Required;
  TNorvanePersonDialog_PersonTagSet Excluded;
  std::vector<QString> Listed;
};

class PersonFilterTest : public PersonRegistryTest, public ::testing::WithParamInterface<TFilterCase> {};

TEST_P(PersonFilterTest, ListsPersonsWithEveryRequiredTagAndNoExcludedTag) {
  MakePerson("AD", "Adam", "Admin", {.Admin = true});
  MakePerson("DE", "Dora", "Dev", {.Developer = true, .Regular = true});
  MakePerson("TE", "Tim", "Team", {.Regular = true, .Team = true});
  QComboBox combo;
  NorvanePersonDialog_FillComboBox(combo, *station_->Registry, GetParam().Required, GetParam().Excluded, false,
                                   false);
  EXPECT_EQ(Texts(combo), GetParam().Listed);
}

// Required tags must all be present: Tim is regular but no developer, so the last case lists Dora
// alone. Excluding ReadOnly drops only Tim, who has none of the three rights. Being an
// administrator does not imply the Manager tag, hence Olga alone in the second case.
INSTANTIATE_TEST_SUITE_P(
    Filters, PersonFilterTest,
    ::testing::Values(
        TFilterCase{"NoFilter", {}, {}, {"Adam Admin", "Dora Dev", "Olga Owner", "Tim Team"}},
        TFilterCase{"ManagersOnlyLeavesOutAnAdministrator", {T::NPDPT_Manager}, {}, {"Olga Owner"}},
        TFilterCase{"Developers", {T::NPDPT_Developer}, {}, {"Dora Dev"}},
        TFilterCase{"WithoutReadOnly", {}, {T::NPDPT_ReadOnly}, {"Adam Admin", "Dora Dev", "Olga Owner"}},
        TFilterCase{"RegularDevelopers", {T::NPDPT_Developer, T::NPDPT_Regular}, {}, {"Dora Dev"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PersonRegistryTest, FlagFilterBoldAndIconsShapeTheEntries) {
  MakePerson("DE", "Dora", "Dev", {.Developer = true});
  MakePerson("RE", "Rita", "Regular", {.Regular = true});
  QComboBox combo;
  NorvanePersonDialog_FillComboBox(combo, *station_->Registry, true, false, false, true, true);
  // The first flag keeps developers only, which leaves out both Rita and the manager Olga. With
  // the last two flags set the entry text itself starts with five spaces, so code comparing entry
  // texts has to allow for them.
  ASSERT_EQ(Texts(combo), (std::vector<QString>{"     Dora Dev"}));
  EXPECT_FALSE(combo.itemIcon(0).isNull());
  EXPECT_TRUE(combo.itemData(0, Qt::FontRole).value<QFont>().bold());
  // A second fill appends again.
  NorvanePersonDialog_FillComboBox(combo, *station_->Registry, true, false, false, false, false);
  EXPECT_EQ(combo.count(), 2);
}

// The two persons share a last name and have initials that differ only in case, so a lookup that
// ignored case could not tell them apart.
TEST_F(PersonRegistryTest, SelectingByIdOrInitialsKeepsTheSelectionWhenNothingMatches) {
  auto dora = MakePerson("DD", "Dora", "Dev", {.Developer = true});
  MakePerson("dd", "Dan", "Dev", {.Developer = true});
  QComboBox combo;
  NorvanePersonDialog_FillComboBox(combo, *station_->Registry, {}, {}, false, false);

  NorvanePersonDialog_SelectPerson(combo, dora->GetPersonID());
  EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(combo), dora->GetPersonID());
  // An id that is not in the list must leave Dora selected, not clear the box.
  NorvanePersonDialog_SelectPerson(combo, 987654);
  EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(combo), dora->GetPersonID());

  EXPECT_TRUE(NorvanePersonDialog_SelectPersonByInitials(combo, QStringLiteral("dd")));
  EXPECT_EQ(combo.currentText(), QStringLiteral("Dan Dev"));
  // "Dd" fits neither "DD" nor "dd", which shows that case counts, and "D" shows that a mere
  // beginning of the initials is not enough. Both calls answer false and leave Dan selected.
  EXPECT_FALSE(NorvanePersonDialog_SelectPersonByInitials(combo, QStringLiteral("Dd")));
  EXPECT_FALSE(NorvanePersonDialog_SelectPersonByInitials(combo, QStringLiteral("D")));
  EXPECT_EQ(combo.currentText(), QStringLiteral("Dan Dev"));
}

// The project manager's drop-down as a project dialog builds it: managers, bold, with symbols; a
// ":" command names the manager by initials or by the start of the name.
class TManagerElement final : public TNorvaneObjectDialogDropDownElement {
 public:
  TManagerElement(QWidget* owner, std::shared_ptr<INorvaneProjectsItem> project, const INorvaneModelStore& store)
      : TNorvaneObjectDialogDropDownElement(owner), project_(std::move(project)) {
    TextLabel->setText(QStringLiteral("Project Manager"));
    // The list is filled once, at construction, so it must be complete before Restore looks for
    // the current manager in it.
    NorvanePersonDialog_FillComboBox(*ComboBox, store, {T::NPDPT_Manager}, {}, true, true);
  }
  void Restore() override { NorvanePersonDialog_SelectPerson(*ComboBox, project_->GetAdministrator()); }
  void Apply() override { project_->SetAdministrator(NorvanePersonDialog_GetSelectedPersonId(*ComboBox)); }
  bool HandleCommand(const QString& command) override {
    // Exact initials win; the start of the name is tried only when no initials match. "NX" is
    // therefore settled by the first call, though no name here begins with it.
    return NorvanePersonDialog_SelectPersonByInitials(*ComboBox, command) || SelectStartsWidth(command);
  }

 private:
  std::shared_ptr<INorvaneProjectsItem> project_;
};

TEST(PersonDialogSaveTest, AManagerChosenInTheDialogIsSavedThroughPostgreSQLAndReadBackElsewhere) {
  // Comes first so that a skipped run creates neither a dispatcher nor a database.
  QUILLON_SKIP_WITHOUT_POSTGRES();
  test::DispatcherScope dispatcher;
  test::RegistryDatabase database(db::Dialect::PostgreSQL);
  RegistryTestWorkstation first(database.Params(), TSchema::Create);
  ASSERT_TRUE(first.Registry->UpdateFromStorage(false));
  auto owner = first.Registry->NewPersonsItem("OW");
  // The drop-down lists only managers, so without this role Restore would find no entry for the
  // owner and the first selection check would fail.
  owner->SetManager(true);
  auto next = first.Registry->NewPersonsItem("NX");
  next->SetFirstName("Nora");
  next->SetLastName("Next");
  next->SetManager(true);
  auto project = first.Registry->NewProjectsItem(owner);
  ASSERT_TRUE(first.Registry->SaveToStorageBlocking());

  TNorvaneObjectDialog dialog;
  auto* manager = new TManagerElement(&dialog, project, *first.Registry);
  dialog.AddElement(manager);
  dialog.AddStdButtons({TNorvaneObjectDialogStdButtons::NODStdButton_ABORT,
                        TNorvaneObjectDialogStdButtons::NODStdButton_SAVE});
  dialog.show();
  // qWaitFor keeps the event loop running, so the dialog's timer can fire and stop; the wait ends
  // after 30 seconds at the latest.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Timer()->isActive(); }, 30000));
  // Confirms that Restore selected the present manager, so the value read back at the end must
  // come from the choice made below.
  EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*manager->ComboBox), owner->GetPersonID());
  ASSERT_TRUE(dialog.HandleCommand(QStringLiteral("NX")));
  QTest::mouseClick(dialog.StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_SAVE), Qt::LeftButton);
  ASSERT_EQ(dialog.result(), NODResult::Applied);
  // Apply changes the project item in the first registry; this call is what the test relies on to
  // bring that change to the database.
  ASSERT_TRUE(first.Registry->SaveToStorageBlocking());

  // Opens the schema the first workstation created instead of making a new one. Its registry is
  // separate, so the new manager can reach it only through the database.
  RegistryTestWorkstation second(database.Params(), TSchema::Existing, 2);
  ASSERT_TRUE(second.Registry->UpdateFromStorage(false));
  const auto readBack = second.Registry->GetProjectsItem(project->GetPrjID());
  ASSERT_NE(readBack, nullptr);
  EXPECT_EQ(readBack->GetAdministrator(), next->GetPersonID());
}

}  // namespace
}  // namespace quillon
