// The manage-data tab with real widgets over SQLite: the accordion's heights, the person lists
// (the deleted user never offered, developers only for responsibilities), the definitions the
// buttons build, a regular user's notice and export of their own data only, and an export that
// writes the user's files.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "model/plan/INorvaneProjectsItem.h"
#include "settings/managedata/TQuillonSettingsManageDataFrame.h"
#include "settings/support/SettingsPageTestSupport.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;

// Runs the tab on its own, without the settings page around it. The tests reach its widgets by
// object name, so renaming a widget makes findChild return null here.
class ManageDataTabTest : public SettingsPageTest {
 protected:
  // Background work may still use the station and its database, so it has to finish before the
  // base class takes them down. The check covers a test that ended without a station.
  void TearDown() override {
    if (station_) station_->WaitForBackgroundWork();
    SettingsPageTest::TearDown();
  }
  // The entries in display order, so that tests can check the order as well as the content.
  static std::vector<std::string> Texts(QComboBox* Combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < Combo->count(); ++i) texts.push_back(Combo->itemText(i).toStdString());
    return texts;
  }
};

// Closed sections are 50 high and each open one has a height of its own. Opening section 3 shrinks
// section 1 again, a second click on an open header closes it, and 0 stands for no open section.
// The target height is read right after the click, so the test does not wait for the section to
// reach it.
TEST_P(ManageDataTabTest, OneSectionOpensAtATimeToItsHeight) {
  LoginAs(TSettingsLogin::Administrator);
  TQuillonSettingsManageDataFrame page(services_);
  page.Populate(Store(), {});
  page.lProjectsHeaderClick(1);
  EXPECT_EQ(page.SectionTargetHeight(1), 258);
  EXPECT_EQ(page.OpenSection(), 1);
  page.lProjectsHeaderClick(3);
  EXPECT_EQ(page.SectionTargetHeight(3), 318);
  EXPECT_EQ(page.SectionTargetHeight(1), 50);
  EXPECT_EQ(page.OpenSection(), 3);
  page.lProjectsHeaderClick(3);
  for (int tag = 1; tag <= 4; ++tag) EXPECT_EQ(page.SectionTargetHeight(tag), 50);
  EXPECT_EQ(page.OpenSection(), 0);
}

// One set of persons serves all the lists: Lee is a developer, Nora is not, Gil is imaginary, and
// the administrator is the viewer. Each list leaves out different ones.
TEST_P(ManageDataTabTest, PersonListsDefinitionsAndTheDeleteUserBoxes) {
  const auto admin = LoginAs(TSettingsLogin::Administrator);
  const auto leaving = AddPerson("LE", "Lee", "Leaving");
  AddPerson("NO", "Nora", "Nodev", false);
  auto ghost = AddPerson("GH", "Gil", "Ghost");
  ghost->SetImaginary(true);
  auto closed = Registry().NewProjectsItem(admin);
  closed->SetPrjName("Old");
  // The project list is expected to offer this closed project.
  closed->SetPrjStatus(PRJSTATUS_CLOSED);
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  TQuillonSettingsManageDataFrame page(services_);
  std::vector<TQuillonManageDataDefinition> shown;
  // Stands in for the real dialog: it keeps each definition for the checks below and returns
  // false, so no operation is carried out.
  page.SetShowDialog([&](const TQuillonManageDataDefinition& D, auto, auto) {
    shown.push_back(D);
    return false;
  });
  page.Populate(Store(), {});
  auto* users = page.findChild<QComboBox*>("cbDeleteUserUser");
  // Neither the viewer nor an imaginary person can be deleted; imaginary persons come first elsewhere.
  EXPECT_EQ(Texts(users), (std::vector<std::string>{"Lee Leaving", "Nora Nodev"}));
  EXPECT_EQ(Texts(page.findChild<QComboBox*>("cbTimeReportsUser")).front(), "All Users");
  EXPECT_EQ(Texts(page.findChild<QComboBox*>("cbTimeReportsAssignToUser")).front(), "Gil Ghost");
  // Picks Lee as the person to delete. The heirs are read only afterwards, because that list
  // depends on this choice.
  users->setCurrentIndex(0);
  const auto heirs = Texts(page.findChild<QComboBox*>("cbDeleteUserAssignResponsibilitiesToUser"));
  EXPECT_EQ(std::count(heirs.begin(), heirs.end(), "Lee Leaving"), 0);
  EXPECT_EQ(std::count(heirs.begin(), heirs.end(), "Nora Nodev"), 0);  // developers only
  EXPECT_EQ(Texts(page.findChild<QComboBox*>("cbProjects")), (std::vector<std::string>{"Old"}));

  // Checking "Delete all time reports" clears anonymising and merging; unchecking it anonymises again.
  auto* del = page.findChild<QCheckBox*>("cbDeleteUserDelete");
  // click() toggles the box and emits clicked, as a user's click would; setChecked would not emit
  // clicked.
  del->click();
  EXPECT_TRUE(del->isChecked());
  EXPECT_FALSE(page.findChild<QCheckBox*>("cbDeleteUserReassign")->isChecked());
  EXPECT_FALSE(page.findChild<QCheckBox*>("cbDeleteUserMergeMonths")->isChecked());
  del->click();
  EXPECT_TRUE(page.findChild<QCheckBox*>("cbDeleteUserReassign")->isChecked());

  // The boxes now stand at reassigning, not deleting, and the recorded definition must say the
  // same: a receiving person's id above zero and OpDelete false.
  page.findChild<QPushButton*>("bDeleteUserExecute")->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Target, MDT_DELETEUSER);
  EXPECT_EQ(shown[0].UserCond, leaving->GetPersonID());
  EXPECT_GT(shown[0].OpReassignTime, 0);
  EXPECT_FALSE(shown[0].OpDelete);

  // "Delete Everything" leaves the project's deletion alone.
  page.findChild<QCheckBox*>("cbDeleteProject")->click();
  // The deletion of the project is carried by the target and the project id alone. The other
  // operations must be empty, or they would add steps of their own before it.
  const TQuillonManageDataDefinition project = page.ProjectsDefinition();
  EXPECT_EQ(project.Target, MDT_DELETEPROJECT);
  EXPECT_EQ(project.PrjCond, closed->GetPrjID());
  EXPECT_EQ(project.OpResponsibilities, 0);
  EXPECT_EQ(project.OpReassignTime, 0);
  EXPECT_EQ(project.OpMergeTime, MDM_NONE);
  EXPECT_FALSE(project.OpDelete);
}

TEST_P(ManageDataTabTest, ARegularUserSeesTheNoticeAndExportsOnlyTheirOwnData) {
  AddPerson("AA", "Anna", "Aaberg");  // first in the person order
  const auto self = LoginAs(TSettingsLogin::User);
  TQuillonSettingsManageDataFrame page(services_);
  // A child widget counts as visible only when its window is shown, so the check of the notice
  // needs this call.
  page.show();
  page.Populate(Store(), {});
  EXPECT_TRUE(page.findChild<QLabel*>("lUnauthorized")->isVisible());
  for (const char* name : {"bTimeReportsExecute", "bProjectsExecute", "bDeleteUserExecute"})
    EXPECT_FALSE(page.findChild<QPushButton*>(name)->isEnabled()) << name;
  auto* exportUser = page.findChild<QComboBox*>("cbExportUser");
  auto* exportButton = page.findChild<QPushButton*>("bExport");
  ASSERT_GE(exportUser->count(), 2);
  // The second person of the order is preselected.
  EXPECT_EQ(exportUser->currentIndex(), 1);
  // Walks through every person on offer: the export button may be enabled only while the user's
  // own entry is selected.
  for (int i = 0; i < exportUser->count(); ++i) {
    exportUser->setCurrentIndex(i);
    EXPECT_EQ(exportButton->isEnabled(), exportUser->currentData().toInt() == self->GetPersonID()) << i;
  }
  // The operation asks again: another person's data is never exported.
  int asked = 0;
  // Counts how often a file is asked for. A refused export must stop before this point, so the
  // path is never used.
  services_.ChooseExportFile = [&](QWidget*) {
    ++asked;
    return QStringLiteral("/nonexistent/x");
  };
  TQuillonSettingsManageDataFrame again(services_);
  again.Populate(Store(), {});
  auto* other = again.findChild<QComboBox*>("cbExportUser");
  // Leaves the last entry that belongs to someone else selected.
  for (int i = 0; i < other->count(); ++i)
    if (other->itemData(i).toInt() != self->GetPersonID()) other->setCurrentIndex(i);
  // Calls the handler directly, since a click on the disabled button would not reach it. The
  // refusal therefore has to come from the handler itself.
  again.bExportClick();
  EXPECT_EQ(asked, 0);
}

// Covers the whole export, from the choice of a file name to the closing message, and then the
// cancelled choice.
TEST_P(ManageDataTabTest, AnExportWritesTheUsersFilesAndReportsCompletion) {
  LoginAs(TSettingsLogin::Administrator);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The name is only a stem: the files written are looked up below as export_*.csv in the same
  // folder.
  services_.ChooseExportFile = [&](QWidget*) { return folder.filePath(QStringLiteral("export")); };
  TQuillonSettingsManageDataFrame page(services_);
  page.Populate(Store(), {});
  page.bExportClick();
  // The export may still be running when the click returns, so the files are looked for only after
  // its message has appeared.
  ASSERT_TRUE(SpinUntil([&] { return !messages_->Shown().empty(); }));
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("User data export completed."));
  EXPECT_FALSE(QDir(folder.path()).entryList({QStringLiteral("export_*.csv")}).isEmpty());
  // An empty file name does nothing.
  messages_->ClearShown();
  services_.ChooseExportFile = [](QWidget*) { return QString(); };
  TQuillonSettingsManageDataFrame cancelled(services_);
  cancelled.Populate(Store(), {});
  cancelled.bExportClick();
  // Lets pending events run first, so that a message arriving late would still be noticed.
  Spin();
  EXPECT_TRUE(messages_->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ManageDataTabTest, ::testing::Values(db::Dialect::SQLite),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
