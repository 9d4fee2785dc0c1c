// The change-person dialog on the sample portfolio with real widgets: who may assign, when the
// recalculation signal is raised, which person the combo starts on, what the rows show (also for
// rows whose person, group, project or work type is missing), and that Assign's refusal holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <optional>

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "views/board/page/TQuillon_ChangeDev.h"

namespace quillon::test {
namespace {

// What a run of the dialog showed.
struct TSeen {
  // The window title as the dialog shows. For a user without the right it also carries the refusal
  // with the first activity's name.
  QString Caption;
  bool AssignEnabled = false;
  // Stays -1 when no dialog showed during the run, so a missing dialog can't pass for a start on a
  // real person.
  int32_t StartPerson = -1;
  // One list per row, in the order activity name, group and project, person, work type. The tests
  // index the texts by these positions, 0 to 3.
  std::vector<QStringList> Rows;
};

// Fixture for the tests below. Run opens the dialog through a callback set beforehand, since the
// call that shows it doesn't return until it is closed. Whatever the callback reads is kept in
// seen_, where the test body checks it afterwards.
class ChangeDevDialogTest : public SampleDialogFixture {
 protected:
  // Runs even when an ASSERT leaves a test early, so a login set inside a case loop doesn't stay
  // behind for the next test.
  void TearDown() override {
    ClearCurrentLogin();
    SampleDialogFixture::TearDown();
  }

  // Takes the first Count undeleted activities of the project in registry order. The result may be
  // shorter than Count, so a test that depends on the number has to check the size. ProjectName
  // must name an existing project, as its node is used without a null check.
  std::vector<std::shared_ptr<INorvaneActItem>> ActsOf(const std::string& ProjectName, size_t Count) {
    const auto project = ProjectNode(ProjectName);
    std::vector<std::shared_ptr<INorvaneActItem>> acts;
    for (const auto& act : Registry().GetActList()) {
      if (acts.size() < Count && !act->GetIsDeleted() && act->GetPrjId() == project->GetNodeId()) acts.push_back(act);
    }
    return acts;
  }
  std::shared_ptr<INorvaneProjectsItem> ProjectItem(const std::string& Name) { return ProjectNode(Name)->GetProjectItem(); }
  // An administrator: the sample's own, or the marketing person made one for the test.
  std::shared_ptr<INorvanePersonsItem> Administrator() {
    for (const auto& person : Registry().GetPersonsList()) {
      if (person->GetAdmin() && !person->GetIsDeleted()) return person;
    }
    // The person is changed in the registry itself, so "RF" counts as an administrator for the
    // rest of the test, also in later searches through the person list.
    const auto person = Person("RF");
    person->SetAdmin(true);
    return person;
  }

  // Runs the dialog; Act decides what to do once it shows (default: choose Person, press Assign).
  bool Run(const std::vector<std::shared_ptr<INorvaneActItem>>& Acts, const std::shared_ptr<INorvanePersonsItem>& User,
           int32_t PresetPerson, std::optional<int32_t> Choose, std::function<void(TQuillon_ChangeDev&)> Act = nullptr) {
    // Cleared first because several tests call Run in a loop, and values of the previous case
    // would otherwise satisfy the checks if no dialog came up.
    seen_ = TSeen{};
    // Has to be set before the dialog is opened at the end of Run. Choose and Act are captured by
    // copy, so the callback doesn't depend on the parameters.
    WhenModalShows<TQuillon_ChangeDev>([this, Choose, Act](TQuillon_ChangeDev& Dialog) {
      seen_.Caption = Dialog.windowTitle();
      seen_.AssignEnabled = Dialog.ApplyButton->isEnabled();
      // Read before Choose or Act touches the combo, so this is the person the dialog itself
      // picked.
      seen_.StartPerson = NorvanePersonDialog_GetSelectedPersonId(*Dialog.cbPeople);
      for (TQuillon_ChangeDevElement* row : Dialog.Rows()) {
        QStringList texts;
        for (QLabel* label : {row->lActName, row->lPrjName, row->lDevName, row->lWorkType}) {
          // The comparison uses the label's fullText property rather than its visible text, so the
          // way the label displays a long name has no effect on the checks.
          texts << label->property("fullText").toString();
        }
        seen_.Rows.push_back(texts);
      }
      SaveShotIfAsked(Dialog, "ChangeDev");
      if (Act) {
        Act(Dialog);
      } else {
        if (Choose) NorvanePersonDialog_SelectPerson(*Dialog.cbPeople, *Choose);
        // A click on a disabled button does nothing in Qt. For a refused user the dialog therefore
        // stays open here and is closed by the reject below.
        Dialog.ApplyButton->click();
      }
      // Closes a dialog that is still open after the action. Without it the modal call would not
      // return and the test would hang.
      if (Dialog.isVisible()) Dialog.reject();
    });
    return Quillon_ChangeDevForm_ShowDialog(Acts, Store(), User, PresetPerson);
  }

  TSeen seen_;
};

TEST_F(ChangeDevDialogTest, WhoMayAssign) {
  const auto acts = ActsOf("Sensor Platform 3.0", 2);
  ASSERT_EQ(acts.size(), 2u);
  const auto project = ProjectItem("Sensor Platform 3.0");
  const auto admin = Administrator();
  ASSERT_TRUE(admin && admin->GetAdmin());
  std::shared_ptr<INorvanePersonsItem> outsider;
  for (const auto& person : Registry().GetPersonsList()) {
    // There is no break, so the last matching person wins. Administrators are left out because the
    // table expects them to be allowed on projects they don't manage.
    if (!person->GetAdmin() && !NorvanePersonDialog_MayEditProject(*person, *project)) outsider = person;
  }
  ASSERT_TRUE(outsider);
  ASSERT_FALSE(NorvanePersonDialog_MayEditProject(*outsider, *project));
  const auto manager = Registry().GetPersonsItem(project->GetAdministrator());
  ASSERT_TRUE(manager);
  const QString refused = QStringLiteral("Change Developer for Activities  (Not authorized to edit activity \"") +
                          QString::fromStdString(acts[0]->GetActName()) + QStringLiteral("\")");

  struct TCase {
    const char* Name;
    std::shared_ptr<INorvanePersonsItem> User;
    bool ServiceLogin;
    bool Allowed;
  };
  // The two cases with a null user differ just in the service login, which shows that the flag
  // alone grants the right when there is no person.
  const TCase cases[] = {
      {"the project's manager", manager, false, true},
      {"an administrator of another project", admin, false, true},
      {"a service login", nullptr, true, true},
      {"a person without the right", outsider, false, false},
      {"no person and no service login", nullptr, false, false},
  };
  for (const TCase& c : cases) {
    ClearCurrentLogin();
    SetCurrentLogin("user", "db", c.ServiceLogin);
    // Read again in each pass, because the allowed cases really reassign the activity and the next
    // case starts from their result.
    const int32_t before = acts[0]->GetDeveloperId();
    // The target must differ from the current person, or a refused and a successful run would
    // leave the same id. If the manager's case hands the activity to the outsider, the
    // administrator's case targets the manager, and the service login goes back to the outsider.
    const int32_t target = before == outsider->GetPersonID() ? manager->GetPersonID() : outsider->GetPersonID();
    const bool assigned = Run(acts, c.User, 0, target);
    EXPECT_EQ(seen_.AssignEnabled, c.Allowed) << c.Name;
    EXPECT_EQ(seen_.Caption, c.Allowed ? QStringLiteral("Change Developer for Activities") : refused) << c.Name;
    EXPECT_EQ(assigned, c.Allowed) << c.Name;
    EXPECT_EQ(acts[0]->GetDeveloperId(), c.Allowed ? target : before) << c.Name;
  }
}

TEST_F(ChangeDevDialogTest, AssignsRefusalHoldsWhenTheFormIsAcceptedOtherwise) {
  const auto acts = ActsOf("Sensor Platform 3.0", 1);
  const auto project = ProjectItem("Sensor Platform 3.0");
  std::shared_ptr<INorvanePersonsItem> outsider;
  for (const auto& person : Registry().GetPersonsList()) {
    if (!person->GetAdmin() && !NorvanePersonDialog_MayEditProject(*person, *project)) outsider = person;
  }
  ASSERT_TRUE(outsider);
  SetCurrentUser(outsider);
  const int32_t before = acts[0]->GetDeveloperId();
  // Calls accept() directly, as a route past the disabled button. The combo is preset to a valid
  // person, so the refusal can't be explained by an empty choice.
  const bool assigned = Run(acts, outsider, outsider->GetPersonID(), std::nullopt, [](TQuillon_ChangeDev& Dialog) { Dialog.accept(); });
  EXPECT_FALSE(seen_.AssignEnabled);
  EXPECT_FALSE(assigned);
  EXPECT_EQ(acts[0]->GetDeveloperId(), before);
}

TEST_F(ChangeDevDialogTest, TheRecalculationSignalOnlyForOpenActivitiesOfRunningProjectsThatChangeHands) {
  const auto admin = Administrator();
  const auto project = ProjectItem("Sensor Platform 3.0");
  struct TCase {
    const char* Name;
    TNorvaneActStatus Status;
    TNorvaneProjectStatus ProjectStatus;
    bool SamePerson;
    bool Recalc;
  };
  // The first two rows are the ones that expect the signal. Each later row departs from the first
  // in one value, either the activity's status, the project's status or the person, so a failure
  // points at the condition concerned.
  const TCase cases[] = {
      {"open activity of an active project", ACTSTATUS_NORMAL, PRJSTATUS_ACTIVE, false, true},
      {"open activity of an ongoing project", ACTSTATUS_NORMAL, PRJSTATUS_ONGOING, false, true},
      {"finished activity", ACTSTATUS_COMPLETED, PRJSTATUS_ACTIVE, false, false},
      {"idea project", ACTSTATUS_NORMAL, PRJSTATUS_IDEA, false, false},
      {"planned project", ACTSTATUS_NORMAL, PRJSTATUS_PLANNED, false, false},
      {"paused project", ACTSTATUS_NORMAL, PRJSTATUS_PAUSED, false, false},
      {"done project", ACTSTATUS_NORMAL, PRJSTATUS_DONE, false, false},
      {"closed project", ACTSTATUS_NORMAL, PRJSTATUS_CLOSED, false, false},
      {"the person it already has", ACTSTATUS_NORMAL, PRJSTATUS_ACTIVE, true, false},
  };
  const auto acts = ActsOf("Sensor Platform 3.0", 1);
  ASSERT_EQ(acts.size(), 1u);
  const auto act = acts[0];
  // Called on the spot to collect the ids of undeleted developers. Two are needed so that one of
  // them differs from whoever holds the activity.
  const auto developers = [&] {
    std::vector<int32_t> ids;
    for (const auto& person : Registry().GetPersonsList()) {
      if (person->GetDeveloper() && !person->GetIsDeleted()) ids.push_back(person->GetPersonID());
    }
    return ids;
  }();
  ASSERT_GE(developers.size(), 2u);
  for (const TCase& c : cases) {
    act->SetStatus(c.Status);
    project->SetPrjStatus(c.ProjectStatus);
    const int32_t current = act->GetDeveloperId();
    // With developers 5 and 8, an activity held by 5 goes to 8 and one held by 8 goes to 5. If
    // neither holds it, the first one is taken.
    const int32_t target = c.SamePerson ? current : (developers[0] == current ? developers[1] : developers[0]);
    // Lowered before each run, otherwise the signal raised by an earlier case would still be up
    // and hide a missing or unwanted one.
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    // True is expected for the unchanged person as well: the assignment counts as done, and just
    // the recalculation signal stays away.
    EXPECT_TRUE(Run({act}, admin, target, target)) << c.Name;
    EXPECT_EQ(act->GetDeveloperId(), target) << c.Name;
    EXPECT_EQ(Recalc(), c.Recalc) << c.Name;
  }
  // Looks the activity up through Reader() instead of the object the dialog changed, to show that
  // the new person was stored.
  EXPECT_EQ(Reader().GetActItem(act->GetActId())->GetDeveloperId(), act->GetDeveloperId()) << "saved";
}

TEST_F(ChangeDevDialogTest, TheComboStartsOnThePresetPersonOrTheFirstActivitysPerson) {
  const auto admin = Administrator();
  const auto acts = ActsOf("Sensor Platform 3.0", 3);
  ASSERT_EQ(acts.size(), 3u);
  int32_t other = 0;
  for (const auto& person : Registry().GetPersonsList()) {
    // The person has to differ from the first activity's, or the two runs below would expect the
    // same start and prove nothing about the preset.
    if (person->GetDeveloper() && person->GetPersonID() != acts[0]->GetDeveloperId()) other = person->GetPersonID();
  }
  ASSERT_NE(other, 0);
  const auto cancel = [](TQuillon_ChangeDev& Dialog) { Dialog.CancelButton->click(); };
  // Preset 0 means no preset, so the combo falls back to the person of the first activity in the
  // list.
  EXPECT_FALSE(Run(acts, admin, 0, std::nullopt, cancel));
  EXPECT_EQ(seen_.StartPerson, acts[0]->GetDeveloperId()) << "person id 0";
  EXPECT_FALSE(Run(acts, admin, other, std::nullopt, cancel));
  EXPECT_EQ(seen_.StartPerson, other) << "a preset person";
  EXPECT_EQ(seen_.Rows.size(), 3u);
}

TEST_F(ChangeDevDialogTest, RowsShowGroupAndProjectAndEmptyTextsForMissingRows) {
  const auto admin = Administrator();
  const auto acts = ActsOf("Sensor Platform 3.0", 1);
  const auto act = acts[0];
  const auto project = ProjectItem("Sensor Platform 3.0");
  // The chosen activity needs a group, because the first run expects the form "group / project".
  ASSERT_GT(act->GetParentId(), 0);
  const auto group = Registry().GetActGroupsItem(act->GetParentId());
  const auto person = Registry().GetPersonsItem(act->GetDeveloperId());
  const auto cancel = [](TQuillon_ChangeDev& Dialog) { Dialog.reject(); };

  EXPECT_FALSE(Run({act}, admin, 0, std::nullopt, cancel));
  ASSERT_EQ(seen_.Rows.size(), 1u);
  EXPECT_EQ(seen_.Rows[0][0], QString::fromStdString(act->GetActName()));
  EXPECT_EQ(seen_.Rows[0][1], QString::fromStdString(group->GetGrpName() + " / " + project->GetPrjName()));
  EXPECT_EQ(seen_.Rows[0][2], QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()));

  // Without a group only the project; a missing person, project and work type leave their texts empty.
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    QStringList Expected;
  };
  const int32_t parent = act->GetParentId();
  const int32_t prj = act->GetPrjId();
  const int32_t developer = act->GetDeveloperId();
  const int32_t workType = act->GetWorkTypeId();
  const QString name = QString::fromStdString(act->GetActName());
  // Copied now, since Run clears seen_ at the start of each later case.
  const QString personName = seen_.Rows[0][2];
  const QString workTypeName = seen_.Rows[0][3];
  const QString projectName = QString::fromStdString(project->GetPrjName());
  // The expected texts are built here from the first run, while the Change functions run later in
  // the loop. A missing group drops the separator, but a missing project keeps it: a group
  // "Design" then reads "Design / ".
  const TCase cases[] = {
      {"no group", [&] { act->SetParentId(0); }, {name, projectName, personName, workTypeName}},
      {"missing group", [&] { act->SetParentId(987654); }, {name, projectName, personName, workTypeName}},
      {"missing project", [&] { act->SetPrjId(987654); }, {name, QString::fromStdString(group->GetGrpName()) + " / ", personName, workTypeName}},
      {"missing person", [&] { act->SetDeveloperId(987654); }, {name, seen_.Rows[0][1], QString(), workTypeName}},
      {"missing work type", [&] { act->SetWorkTypeId(987654); }, {name, seen_.Rows[0][1], personName, QString()}},
  };
  for (const TCase& c : cases) {
    // All four ids are put back before each change, so a case sees its own gap and not those of
    // the cases before it.
    act->SetParentId(parent);
    act->SetPrjId(prj);
    act->SetDeveloperId(developer);
    act->SetWorkTypeId(workType);
    c.Change();
    EXPECT_FALSE(Run({act}, admin, 0, std::nullopt, cancel)) << c.Name;
    ASSERT_EQ(seen_.Rows.size(), 1u) << c.Name;
    EXPECT_EQ(seen_.Rows[0], c.Expected) << c.Name;
  }
  act->SetParentId(parent);
  act->SetPrjId(prj);
  act->SetDeveloperId(developer);
  act->SetWorkTypeId(workType);
}

TEST_F(ChangeDevDialogTest, AnEmptyListOrAnEmptyComboChangesNothing) {
  const auto admin = Administrator();
  // Called without Run, so no callback is waiting to close a dialog. The call has to return false
  // by itself.
  EXPECT_FALSE(Quillon_ChangeDevForm_ShowDialog({}, Store(), admin, 0));
  const auto acts = ActsOf("Sensor Platform 3.0", 1);
  const int32_t before = acts[0]->GetDeveloperId();
  EXPECT_FALSE(Run(acts, admin, 0, std::nullopt, [](TQuillon_ChangeDev& Dialog) {
    // Index -1 is Qt's "no current item", so Assign is pressed by an entitled user with nobody
    // chosen.
    Dialog.cbPeople->setCurrentIndex(-1);
    Dialog.ApplyButton->click();
  }));
  EXPECT_EQ(acts[0]->GetDeveloperId(), before);
}

}  // namespace
}  // namespace quillon::test
