// The activity-group dialogs over a registry on a real SQLite file: what they show, what OK and
// Create change, the edit permission, and a look at them on the sample portfolio.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogColorSelectElement.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"
#include "dialogs/framework/TNorvaneObjectDialogTrackBarElement.h"
#include "dialogs/plan/NorvaneActGroupDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogScript.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::ModalDialogScript;
using test::RegistryTestWorkstation;
using B = TNorvaneObjectDialogStdButtons;

// Finds an element by object name and type; a match on the name with another type counts as
// missing. It throws because a fatal GoogleTest assertion cannot be used in a function that
// returns a value, and the message names the element that was sought.
template <class T>
T& Require(TNorvaneObjectDialog& dialog, const char* name) {
  T* element = dialog.findChild<T*>(QString::fromLatin1(name));
  if (element == nullptr) throw std::runtime_error(std::string("no element ") + name);
  return *element;
}

// Reads at most count entries from the top. A shorter list gives a shorter vector, so a comparison
// fails cleanly instead of asking for items past the end.
std::vector<std::string> ComboTexts(const QComboBox& combo, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count && i < combo.count(); ++i) texts.push_back(combo.itemText(i).toStdString());
  return texts;
}

// A project owned by OW with the group Design (palette colour 0, prefix DS, covariance 0.30, holding
// the activity DS1_Sketch and the group Detail) and Detail (palette colour 1, holding DT1_Trim).
class ActGroupDialogTest : public ::testing::Test {
 protected:
  // The settings are reset before the workstation is built, so each test starts from the same
  // defaults. Items are created and saved first, then the tree is built from the registry and the
  // three nodes are looked up in it; a failed ASSERT here keeps the test body from running.
  void SetUp() override {
    InitSystemConfigDefaults();
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), RegistryTestWorkstation::TSchema::Create);
    TNorvaneDataRegistry& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    owner_ = r.NewPersonsItem("OW");
    // OW becomes manager here and administrator of the project below, while RE gets neither role.
    // The permission tests rest on this difference.
    owner_->SetManager(true);
    reader_ = r.NewPersonsItem("RE");
    auto category = r.NewCategoryItem("Houses");
    project_ = r.NewProjectsItem(owner_);
    project_->SetPrjName("Harbour House");
    project_->SetCategory(category->GetCategoryId());
    project_->SetAdministrator(owner_->GetPersonID());
    design_ = r.NewActGroupsItem("Design", project_, nullptr);
    // Design and Detail take palette entries 0 and 1, which leaves 2 as the first free colour that
    // the create test expects.
    design_->SetColour(NorvaneActGroupDialog_PaletteColor(0));
    design_->SetPrefix("DS");
    design_->SetCovariation(0.30);
    design_->SetBillable(true);
    detail_ = r.NewActGroupsItem("Detail", project_, design_);
    detail_->SetColour(NorvaneActGroupDialog_PaletteColor(1));
    detail_->SetPrefix("DT");
    sketch_ = r.NewActItem(project_, "DS1_Sketch", owner_, r.GetWorkTypeItem(1), design_);
    sketch_->SetPrefixNo(1);
    trim_ = r.NewActItem(project_, "DT1_Trim", owner_, r.GetWorkTypeItem(1), detail_);
    trim_->SetPrefixNo(1);
    // Saving here puts the starting state into the file, so a second workstation can open it and a
    // later GetIsUpdated speaks of the test's own changes.
    ASSERT_TRUE(r.SaveToStorage());
    tree_ = TNorvaneProjectTree::Create(station_->Registry);
    tree_->BuildFullTree();
    ASSERT_TRUE(tree_->FindChild(project_->GetPrjID(), NPTNODE_PROJECT, projectNode_));
    ASSERT_TRUE(tree_->FindChild(design_->GetActGrpId(), NPTNODE_ACTGROUP, designNode_));
    ASSERT_TRUE(tree_->FindChild(detail_->GetActGrpId(), NPTNODE_ACTGROUP, detailNode_));
    // The time distribution writes this; a recalculation shows as a changed value.
    project_->SetExpectedCostLeft(-1);
  }
  // Runs even when SetUp failed, hence the check for a missing station_. Background work has to
  // end before the members are destroyed, and the settings are restored because they outlive the
  // fixture: one test switches NSCV_UseBillable off.
  void TearDown() override {
    if (station_) station_->WaitForBackgroundWork();
    InitSystemConfigDefaults();
  }

  // The dialog is worked by a ModalDialogScript step that must be queued before this call. The
  // tests read the results right after it, so the step also has to close the dialog.
  void EditDesign(const std::shared_ptr<INorvanePersonsItem>& user, bool allowDelete = true) {
    NorvaneActGroupDialog_ShowEditDialog(designNode_, station_->Registry, user, allowDelete);
  }
  // True once something has replaced the -1 that SetUp, or a test case, wrote as a marker.
  bool Recalculated() const { return project_->GetExpectedCostLeft() != -1; }

  // The order of these members matters, as they are destroyed from the bottom up: nodes, tree and
  // items go before station_, and station_ before file_, whose database it uses. guard_ is built
  // from messages_ and so must follow it.
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> owner_, reader_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvaneActGroupsItem> design_, detail_;
  std::shared_ptr<INorvaneActItem> sketch_, trim_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::shared_ptr<INorvanePTNode> projectNode_, designNode_, detailNode_;
};

TEST_F(ActGroupDialogTest, TheEditDialogShowsTheGroupWithItsOwnColourAsDefaultAndOthersAsUsed) {
  ModalDialogScript script;
  script.Then([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("EDIT GROUP Design"));
    EXPECT_EQ(Require<TNorvaneObjectDialogStringEditElement>(dialog, "NameElement").Edit->text(),
              QStringLiteral("Design"));
    EXPECT_EQ(Require<TNorvaneObjectDialogStringEditElement>(dialog, "PrefixElement").Edit->text(),
              QStringLiteral("DS"));
    EXPECT_TRUE(Require<TNorvaneObjectDialogCheckBoxElement>(dialog, "BillableElement").CheckBox->isChecked());
    auto& covariance = Require<TNorvaneObjectDialogTrackBarElement>(dialog, "CovarianceElement");
    // The track bar works in whole percent, so the stored covariance 0.30 appears as 30.
    EXPECT_EQ(covariance.TrackBar->value(), 30);
    EXPECT_EQ(covariance.TextLabel->text(), QStringLiteral("Group Covariance 30 %"));
    auto& colour = Require<TNorvaneObjectDialogColorSelectElement>(dialog, "ColorElement");
    EXPECT_EQ(colour.TextLabel->text(), QStringLiteral("Group Color"));
    EXPECT_EQ(colour.ComboBox->count(), 33);
    // Design's own colour is marked as default although Design uses it; entry 1 is marked as used
    // because Detail has it.
    EXPECT_EQ(ComboTexts(*colour.ComboBox, 3), (std::vector<std::string>{"0 (default)", "1 (used)", "2"}));
    EXPECT_EQ(colour.ComboBox->currentIndex(), 0);
    EXPECT_EQ(colour.SelectedColor().rgba(), NorvaneActGroupDialog_PaletteColor(0));
    EXPECT_NE(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
    // EditDesign allows deletion by default, so the button is missing because Design still holds
    // the activity and the group Detail, not because the caller forbade it.
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_DELETE), nullptr) << "a group with live items offered Delete";
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_ABORT), Qt::LeftButton);
  });
  EditDesign(owner_);
  // Without this count the test would pass even if no dialog had opened, since the checks above
  // sit inside the step.
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_EQ(script.Leftover(), 0);
}

TEST_F(ActGroupDialogTest, APrefixMayBeEmptyOrUpToFourCharacters) {
  TNorvaneObjectDialog dialog;
  // The elements are put into a dialog that is not shown, so Verify can be called directly,
  // without a script or button clicks.
  NorvaneActGroupDialog_AddElements(dialog, *station_->Registry, design_, true, false, {}, false);
  auto& prefix = Require<TNorvaneObjectDialogStringEditElement>(dialog, "PrefixElement");
  struct TCase {
    const char* Text;
    bool Valid;
  };
  // ABCD and ABCDE lie on either side of the limit. The same field is used throughout, so the
  // valid empty text after ABCDE also shows that the error frame is taken back. The last case
  // covers a letter outside ASCII.
  for (const TCase& c : {TCase{"ABCD", true}, TCase{"ABCDE", false}, TCase{"", true}, TCase{"Ü", true}}) {
    SCOPED_TRACE(c.Text);
    prefix.Edit->setText(QString::fromUtf8(c.Text));
    EXPECT_EQ(prefix.Verify(true), c.Valid);
    EXPECT_EQ(prefix.ErrorFrame->IsErrorShown(), !c.Valid);
  }
  auto& name = Require<TNorvaneObjectDialogStringEditElement>(dialog, "NameElement");
  name.Edit->clear();
  EXPECT_FALSE(name.Verify(true)) << "a group without a name passed";
}

TEST_F(ActGroupDialogTest, ANewPrefixRenamesTheGroupsOwnActivitiesOnlyAndSaves) {
  ModalDialogScript script;
  script.Then([&](TNorvaneObjectDialog& dialog) {
    Require<TNorvaneObjectDialogStringEditElement>(dialog, "PrefixElement").Edit->setText(QStringLiteral("NEW"));
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
  });
  EditDesign(owner_);
  // Only the prefix part is replaced: DS1_Sketch keeps its number 1 and the rest of its name.
  EXPECT_EQ(sketch_->GetActName(), "NEW1_Sketch");
  EXPECT_EQ(trim_->GetActName(), "DT1_Trim") << "an activity of a nested group was renamed";
  EXPECT_FALSE(Recalculated()) << "a prefix change recalculated the time distribution";
  EXPECT_FALSE(design_->GetIsUpdated()) << "the change was not saved";

  // A second workstation on the same file reads what was really stored, not the objects in memory.
  // It opens the schema as Existing because the tables and data are already there.
  RegistryTestWorkstation other(file_.Params(), RegistryTestWorkstation::TSchema::Existing);
  ASSERT_TRUE(other.Registry->UpdateFromStorage(false));
  EXPECT_EQ(other.Registry->GetActGroupsItem(design_->GetActGrpId())->GetPrefix(), "NEW");
  EXPECT_EQ(other.Registry->GetActItem(sketch_->GetActId())->GetActName(), "NEW1_Sketch");
}

// Both cases save the dialog; they differ only in where the slider ends. Moving to 60 and back to
// 30 must count as no change, so the final value has to be compared with the starting one rather
// than each move being counted.
TEST_F(ActGroupDialogTest, OnlyAChangedCovarianceRecalculatesTheTimeDistribution) {
  struct TCase {
    const char* Name;
    std::vector<int> Moves;
    bool Recalculates;
    double Covariation;
  };
  const std::vector<TCase> cases = {
      {"moved from 30 to 35", {35}, true, 0.35},
      {"moved away and back", {60, 30}, false, 0.30},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first case leaves 0.35 and an overwritten marker behind, so both are put back before
    // each case.
    design_->SetCovariation(0.30);
    project_->SetExpectedCostLeft(-1);
    bool flagged = false;
    ModalDialogScript script;
    script.Then([&](TNorvaneObjectDialog& dialog) {
      auto& covariance = Require<TNorvaneObjectDialogTrackBarElement>(dialog, "CovarianceElement");
      for (int value : c.Moves) covariance.TrackBar->setValue(value);
      // Only %1 is a placeholder; the single percent sign after it stays in the text, giving
      // "Group Covariance 35 %" in the first case.
      EXPECT_EQ(covariance.TextLabel->text(), QStringLiteral("Group Covariance %1 %").arg(c.Moves.back()));
      QTest::mouseClick(dialog.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
      // Read after the click on Save, and copied out because the dialog reference is meant for use
      // within the step only.
      flagged = dialog.MayRequireRecalc;
    });
    EditDesign(owner_);
    EXPECT_EQ(Recalculated(), c.Recalculates);
    EXPECT_EQ(flagged, c.Recalculates);
    EXPECT_DOUBLE_EQ(design_->GetCovariation(), c.Covariation);
  }
}

TEST_F(ActGroupDialogTest, WithoutTheBillableSettingTheCheckBoxIsMissingAndTheFlagKept) {
  // Must be set before the dialog opens, as the step looks at the elements it was built with.
  // TearDown restores the default.
  SystemConfigValue(NSCV_UseBillable).ValueAsBoolean = false;
  ModalDialogScript script;
  // Starts as true so that a step that never runs makes the test fail. The search below uses
  // QWidget so that an element of another type under this name would be found as well.
  bool hasBillable = true;
  script.Then([&](TNorvaneObjectDialog& dialog) {
    hasBillable = dialog.findChild<QWidget*>(QStringLiteral("BillableElement")) != nullptr;
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
  });
  EditDesign(owner_);
  EXPECT_FALSE(hasBillable);
  // SetUp made Design billable. Saving without the check box must not be taken as an unchecked
  // box, which would turn the flag to false.
  EXPECT_TRUE(design_->GetBillable());
}

TEST_F(ActGroupDialogTest, AUserWhoMayNotEditSeesTheGroupReadOnlyAndCannotCreate) {
  ModalDialogScript script;
  script.Then([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("GROUP Design"));
    EXPECT_NE(dialog.StdButton(B::NODStdButton_ABORT), nullptr);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_DELETE), nullptr);
    EXPECT_FALSE(Require<TNorvaneObjectDialogStringEditElement>(dialog, "NameElement").Edit->isEnabled());
    EXPECT_FALSE(Require<TNorvaneObjectDialogColorSelectElement>(dialog, "ColorElement").ComboBox->isEnabled());
    EXPECT_FALSE(Require<TNorvaneObjectDialogTrackBarElement>(dialog, "CovarianceElement").TrackBar->isEnabled());
    // Covers editors that are not checked by name above, so one left changeable would show up here
    // with its name.
    EXPECT_EQ(test::ChangeableEditorNames(dialog), std::vector<std::string>{});
    // Closes the read-only dialog by keyboard, which also shows that Escape works without a Save
    // button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EditDesign(reader_);
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_EQ(script.Leftover(), 0);

  // From here on the same user tries to create a group. A message, an unchanged number of groups
  // and a callback that was never called together show that the attempt stopped before anything
  // was made.
  int added = 0;
  const size_t groupsBefore = station_->Registry->GetActGroupsList().size();
  NorvaneActGroupDialog_ShowCreateDialog(projectNode_, nullptr, station_->Registry, reader_,
                                         [&](const std::shared_ptr<INorvanePTNode>&) { ++added; });
  // ASSERT rather than EXPECT, because the next line reads the first message and needs it to
  // exist.
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, QStringLiteral("You are not authorised to create new objects in Harbour House"));
  // The one step ran for the edit dialog above, so the count has to stay at 1.
  EXPECT_EQ(script.StepsRun(), 1) << "a create dialog opened";
  EXPECT_EQ(station_->Registry->GetActGroupsList().size(), groupsBefore);
  EXPECT_EQ(added, 0);
}

TEST_F(ActGroupDialogTest, CreatingPresetsTheFirstFreeColourAndAddsTheGroupToTheTree) {
  std::vector<std::shared_ptr<INorvanePTNode>> added;
  ModalDialogScript script;
  script.Then([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CREATE GROUP "));
    EXPECT_NE(dialog.StdButton(B::NODStdButton_CREATE), nullptr);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_DELETE), nullptr);
    auto& colour = Require<TNorvaneObjectDialogColorSelectElement>(dialog, "ColorElement");
    // A new group has no colour of its own yet, so entry 0 reads as used here, where Design's edit
    // dialog marks it as default.
    EXPECT_EQ(ComboTexts(*colour.ComboBox, 3), (std::vector<std::string>{"0 (used)", "1 (used)", "2"}));
    EXPECT_EQ(colour.ComboBox->currentIndex(), 2);
    auto& name = Require<TNorvaneObjectDialogStringEditElement>(dialog, "NameElement");
    // Where no window is active, for instance on a display without a window manager, Qt reports no
    // focus widget at all; that case is accepted.
    EXPECT_TRUE(name.Edit->hasFocus() || QApplication::focusWidget() == nullptr);
    // The preset name is fully selected, so typing replaces it at once.
    EXPECT_EQ(name.Edit->selectedText(), name.Edit->text());
    // Create refuses an empty name.
    name.Edit->clear();
    // The first click must be refused and leave the dialog open. That is why a single script step
    // can go on to fill in the fields and click Create again.
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_CREATE), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(name.ErrorFrame->IsErrorShown());
    name.Edit->setText(QStringLiteral("Review"));
    Require<TNorvaneObjectDialogStringEditElement>(dialog, "PrefixElement").Edit->setText(QStringLiteral("RV"));
    Require<TNorvaneObjectDialogTrackBarElement>(dialog, "CovarianceElement").TrackBar->setValue(45);
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_CREATE), Qt::LeftButton);
  });
  // The project is passed as the place to create in and Design as the parent group, which the
  // checks on GetParentId and on the tree confirm.
  NorvaneActGroupDialog_ShowCreateDialog(projectNode_, designNode_, station_->Registry, owner_,
                                         [&](const std::shared_ptr<INorvanePTNode>& node) { added.push_back(node); });

  std::shared_ptr<INorvaneActGroupsItem> review;
  // The new group is looked up in the registry by name, independently of the node handed to the
  // callback, so that the two can be compared below.
  for (const auto& g : station_->Registry->GetActGroupsList()) {
    if (g->GetGrpName() == "Review") review = g;
  }
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->GetParentId(), design_->GetActGrpId());
  EXPECT_EQ(review->GetPrjId(), project_->GetPrjID());
  // The step never touches the colour, so this shows that the preset entry 2 is what gets stored.
  EXPECT_EQ(review->GetColour(), static_cast<int64_t>(NorvaneActGroupDialog_PaletteColor(2)));
  EXPECT_EQ(review->GetPrefix(), "RV");
  EXPECT_DOUBLE_EQ(review->GetCovariation(), 0.45);
  EXPECT_FALSE(review->GetIsUpdated()) << "the new group's values were not saved";
  ASSERT_FALSE(added.empty());
  EXPECT_EQ(added.front()->GetNodeType(), NPTNODE_ACTGROUP);
  EXPECT_EQ(added.front()->GetNodeId(), review->GetActGrpId());
  std::shared_ptr<INorvanePTNode> found;
  // The search starts at Design's node and not at the project, so a group placed directly under
  // the project would fail.
  EXPECT_TRUE(designNode_->FindChild(review->GetActGrpId(), NPTNODE_ACTGROUP, found)) << "not placed in Design";
}

TEST_F(ActGroupDialogTest, OnlyAGroupWithoutLiveItemsCanBeDeletedAndADeletedGroupDoesNotOpen) {
  // DT1_Trim is the only item in Detail. With it deleted the group has no live items left, which
  // is the condition for offering Delete.
  station_->Registry->DeleteActItem(trim_);
  ModalDialogScript script;
  bool offered = false;
  script.Then([&](TNorvaneObjectDialog& dialog) {
    offered = dialog.StdButton(B::NODStdButton_DELETE) != nullptr;
    // The answer has to be waiting before the click, because the question comes up while the click
    // is still being handled.
    messages_->Answer(TQuillonMessageButton::Yes);
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_DELETE), Qt::LeftButton);
  });
  NorvaneActGroupDialog_ShowEditDialog(detailNode_, station_->Registry, owner_, true);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(detail_->GetIsDeleted());

  // detailNode_ still refers to the deleted group. No further step is queued, so the count below
  // stays at 1 only if this call opens nothing.
  NorvaneActGroupDialog_ShowEditDialog(detailNode_, station_->Registry, owner_, true);
  EXPECT_EQ(script.StepsRun(), 1) << "a deleted group opened";
  EXPECT_EQ(script.Leftover(), 0);
}

// The dialogs and the group drop-down on the sample portfolio, for a look under Xvfb.
TEST(ActGroupDialogSampleTest, OpensOnASampleGroupAndItsProject) {
  // Declared before the workstation so that it is destroyed after it.
  test::DispatcherScope dispatcher;
  InitSystemConfigDefaults();
  test::SampleDataWorkstation station;
  std::shared_ptr<INorvanePTNode> group;
  // Searches depth first for a group that has children. It is a std::function because a lambda
  // held in an auto variable cannot call itself by name, and the check of group at the top of the
  // loop ends the search on each level once a match is found.
  std::function<void(INorvanePTNode&)> findGroup = [&](INorvanePTNode& node) {
    if (TNorvanePTNodeList* children = node.Children()) {
      for (const auto& child : *children) {
        if (group) return;
        if (child->GetNodeType() == NPTNODE_ACTGROUP && child->Children() && !child->Children()->empty()) {
          group = child;
        } else {
          findGroup(*child);
        }
      }
    }
  };
  findGroup(*station.Tree());
  ASSERT_NE(group, nullptr);
  // Climbs from the group to its project. A parent chain without a project ends in null, which the
  // ASSERT below catches before the cast.
  std::shared_ptr<INorvanePTNode> project = group;
  while (project && project->GetNodeType() != NPTNODE_PROJECT) project = project->Parent();
  ASSERT_NE(project, nullptr);
  // The project's own manager may edit it.
  const auto& projectItem = static_cast<INorvanePTProjectNode&>(*project).GetProjectItem();
  std::shared_ptr<INorvanePersonsItem> admin = station.Registry().GetPersonsItem(projectItem->GetAdministrator());
  ASSERT_NE(admin, nullptr);

  auto messages = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard(messages);
  ModalDialogScript script;
  // The steps are used in order, the first for the edit dialog and the second for the create
  // dialog, so the two calls below must keep this sequence. Both steps abort, so neither goes
  // through Save or Create.
  script
      .Then([&](TNorvaneObjectDialog& dialog) {
        EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("EDIT GROUP ")));
        test::SaveShotIfAsked(dialog, "actgroup-edit");
        dialog.CloseAbort();
      })
      .Then([&](TNorvaneObjectDialog& dialog) {
        Require<TNorvaneObjectDialogStringEditElement>(dialog, "NameElement").Edit->setText(QStringLiteral("Snagging"));
        test::SaveShotIfAsked(dialog, "actgroup-create");
        dialog.CloseAbort();
      });
  NorvaneActGroupDialog_ShowEditDialog(group, station.Station->Registry, admin, true);
  NorvaneActGroupDialog_ShowCreateDialog(project, group, station.Station->Registry, admin, {});
  EXPECT_EQ(script.StepsRun(), 2);
  // No message means that the manager was not refused, and that aborting asked nothing even though
  // the name had been changed in the second dialog.
  EXPECT_TRUE(messages->Shown().empty());
}

}  // namespace
}  // namespace quillon
