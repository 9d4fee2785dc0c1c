// The group drop-down of the item dialogs over a project tree built from a registry on a real
// SQLite file: its entries, selection by id and by memo command, and its check in a dialog.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogComboBox.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/plan/TNorvaneActGroupDialog_SelectGroupElement.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using B = TNorvaneObjectDialogStdButtons;

// The selector as the item dialogs use it: bound to the group of one milestone row.
class TMilestoneGroupElement final : public TNorvaneActGroupDialog_SelectGroupElement {
 public:
  // The body reads item_, not the parameter item, because the initialiser has already moved the
  // pointer out of it. The base comes first and lists the groups, so the milestone's group can
  // then be selected by its id.
  TMilestoneGroupElement(QWidget* owner, const std::shared_ptr<INorvanePTNode>& projectNode,
                         std::shared_ptr<INorvaneMilestonesItem> item, bool readOnly)
      : TNorvaneActGroupDialog_SelectGroupElement(owner, projectNode, readOnly), item_(std::move(item)) {
    SetSelectGroup(item_->GetParentId());
  }
  // Reads the group from the row again. An id that is not in the list leaves the current selection
  // as it is, see SelectsByGroupIdAndKeepsTheSelectionForAnUnlistedId.
  void Restore() override { SetSelectGroup(item_->GetParentId()); }
  // GetSelectedGroup gives 0 both for "(no group)" and for nothing selected, so the dialog has to
  // refuse a save with an empty selection before Apply runs; otherwise the row would silently lose
  // its group.
  void Apply() override { item_->SetParentId(GetSelectedGroup()); }

 private:
  std::shared_ptr<INorvaneMilestonesItem> item_;
};

// A project with the groups Design (holding Layout, which holds Colours), Build (deleted after the
// tree was built, holding Walls) and Handover, and one milestone in Layout.
class SelectGroupElementTest : public ::testing::Test {
 protected:
  // The order matters: the rows are made first, the tree is built from them, and Build is deleted
  // last. A failing ASSERT ends SetUp and gtest then skips the test body, so the tests may use the
  // members without null checks.
  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), RegistryTestWorkstation::TSchema::Create);
    TNorvaneDataRegistry& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    auto category = r.NewCategoryItem("Houses");
    project_ = r.NewProjectsItem(r.NewPersonsItem("OW"));
    project_->SetCategory(category->GetCategoryId());
    design_ = r.NewActGroupsItem("Design", project_, nullptr);
    layout_ = r.NewActGroupsItem("Layout", project_, design_);
    colours_ = r.NewActGroupsItem("Colours", project_, layout_);
    build_ = r.NewActGroupsItem("Build", project_, nullptr);
    walls_ = r.NewActGroupsItem("Walls", project_, build_);
    handover_ = r.NewActGroupsItem("Handover", project_, nullptr);
    milestone_ = r.NewMilestonesItem(project_, "Plans signed", layout_);
    tree_ = TNorvaneProjectTree::Create(station_->Registry);
    tree_->BuildFullTree();
    // The lookup takes the node type along with the id, and hands the node back through its last
    // argument.
    ASSERT_TRUE(tree_->FindChild(project_->GetPrjID(), NPTNODE_PROJECT, projectNode_));
    // Only Build is flagged; Walls keeps its own row undeleted. As the tree already holds nodes
    // for both, the selector itself has to skip Build and must not descend into it.
    build_->SetIsDeleted(true);
  }

  // Keeps the order of the entries and their five leading blanks, so that comparing the result
  // checks sequence and indentation together.
  static std::vector<std::string> Texts(const QComboBox& combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo.count(); ++i) texts.push_back(combo.itemText(i).toStdString());
    return texts;
  }

  // Declared before station_ and therefore destroyed after it: the registry working on the file is
  // gone before the file object is.
  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvaneActGroupsItem> design_, layout_, colours_, build_, walls_, handover_;
  std::shared_ptr<INorvaneMilestonesItem> milestone_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::shared_ptr<INorvanePTNode> projectNode_;
};

// Each group is followed by its own subgroups before the next sibling, and each entry carries the
// whole path: Colours in Layout in Design reads "Design / Layout / Colours".
TEST_F(SelectGroupElementTest, ListsTheLiveGroupsDepthFirstUnderNoGroupWithNothingSelected) {
  TNorvaneActGroupDialog_SelectGroupElement element(nullptr, projectNode_, false);

  EXPECT_EQ(element.TextLabel->text(), QStringLiteral("Activity Group"));
  EXPECT_EQ(Texts(*element.ComboBox),
            (std::vector<std::string>{"     (no group)", "     Design", "     Design / Layout",
                                      "     Design / Layout / Colours", "     Handover"}))
      << "a deleted group and everything under it are left out";
  // Entries() runs parallel to the rows of the drop-down, with id 0 standing for "(no group)" in
  // front.
  std::vector<int32_t> ids;
  for (const auto& entry : element.Entries()) ids.push_back(entry.GroupId);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, design_->GetActGrpId(), layout_->GetActGrpId(), colours_->GetActGrpId(),
                                       handover_->GetActGrpId()}));
  EXPECT_EQ(element.Entries()[0].Colour, 0);
  EXPECT_EQ(element.Entries()[1].Colour, design_->GetColour());
  // A new selector has no current row, yet GetSelectedGroup already answers 0. Code that must tell
  // "nothing chosen" from "(no group)" has to look at the index, which is -1 here and 0 for the
  // entry.
  EXPECT_EQ(element.ComboBox->currentIndex(), -1);
  EXPECT_EQ(element.GetSelectedGroup(), 0);
  EXPECT_TRUE(element.ComboBox->isEnabled());

  // A null project node is accepted and leaves just the "(no group)" entry; the last argument,
  // read-only, disables the drop-down.
  TNorvaneActGroupDialog_SelectGroupElement noProject(nullptr, nullptr, true);
  EXPECT_EQ(Texts(*noProject.ComboBox), (std::vector<std::string>{"     (no group)"}));
  EXPECT_FALSE(noProject.ComboBox->isEnabled());
}

TEST_F(SelectGroupElementTest, SelectsByGroupIdAndKeepsTheSelectionForAnUnlistedId) {
  TNorvaneActGroupDialog_SelectGroupElement element(nullptr, projectNode_, false);
  struct TCase {
    const char* Name;
    int32_t Select;
    int32_t Expected;
    const char* Text;
  };
  // The cases share one element and build on each other, so their order counts. The deleted Build
  // expects Colours because the case before it selected Colours, and 999999 expects 0 because "no
  // group" came just before.
  const std::vector<TCase> cases = {
      {"a nested group", colours_->GetActGrpId(), colours_->GetActGrpId(), "     Design / Layout / Colours"},
      {"a deleted group keeps the selection", build_->GetActGrpId(), colours_->GetActGrpId(),
       "     Design / Layout / Colours"},
      {"no group", 0, 0, "     (no group)"},
      {"an unknown id keeps the selection", 999999, 0, "     (no group)"},
      {"a top group", handover_->GetActGrpId(), handover_->GetActGrpId(), "     Handover"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    element.SetSelectGroup(c.Select);
    EXPECT_EQ(element.GetSelectedGroup(), c.Expected);
    EXPECT_EQ(element.ComboBox->currentText().toStdString(), c.Text);
  }
}

// The text after the letter is compared with the start of the path, ignoring case, the blanks
// after the letter and the indentation of the entries. "design / layout" also begins the path of
// Colours, but Layout stands earlier in the list and wins. "g walls" finds nothing, since Walls
// lies under the deleted Build.
TEST_F(SelectGroupElementTest, AGCommandSelectsByTheStartOfThePathInAnyCase) {
  struct TCase {
    const char* Name;
    const char* Command;
    bool ReadOnly;
    bool Consumed;
    int32_t Expected;  // -1: nothing selected
  };
  const std::vector<TCase> cases = {
      {"lower-case path with blanks", "g  design / layout", false, true, layout_->GetActGrpId()},
      {"upper-case letter, start of a name", "GHAND", false, true, handover_->GetActGrpId()},
      {"the no-group entry", "g(no", false, true, 0},
      {"no entry starts so", "g walls", false, false, -1},
      {"another letter", "d design", false, false, -1},
      {"a read-only selector", "g design", true, false, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new element for each case starts with nothing selected, so an index of -1 after a refused
    // command proves that the command changed nothing.
    TNorvaneActGroupDialog_SelectGroupElement element(nullptr, projectNode_, c.ReadOnly);
    EXPECT_EQ(element.HandleCommand(QString::fromLatin1(c.Command)), c.Consumed);
    if (c.Consumed) {
      EXPECT_EQ(element.GetSelectedGroup(), c.Expected);
    } else {
      EXPECT_EQ(element.ComboBox->currentIndex(), -1) << "the selection changed";
    }
  }
}

TEST_F(SelectGroupElementTest, AnItemWhoseGroupWasDeletedCannotBeSavedUntilAGroupIsChosen) {
  TMessageServiceGuard guard(std::make_shared<TScriptedMessageService>());
  // Walls is not deleted itself but lies under the deleted Build, so its id is missing from the
  // list. This has to be set before the element is made, as the constructor reads the row's group.
  milestone_->SetParentId(walls_->GetActGrpId());
  TNorvaneObjectDialog dialog;
  auto* element = new TMilestoneGroupElement(&dialog, projectNode_, milestone_, false);
  dialog.AddElement(element);
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_SAVE});
  dialog.show();
  // Waits up to 30 seconds for the dialog's timer to stop before the test reads or clicks its
  // widgets.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Timer()->isActive(); }, 30000));
  EXPECT_EQ(element->ComboBox->currentIndex(), -1);

  // The first save is stopped by the element's check: the dialog stays open, the error frame
  // shows, and the row keeps the id of Walls because Apply has not run.
  QTest::mouseClick(dialog.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible()) << "saved with no group chosen";
  EXPECT_TRUE(element->ErrorFrame->IsErrorShown());
  EXPECT_EQ(milestone_->GetParentId(), walls_->GetActGrpId());

  // findText compares the whole text, so the five leading blanks belong to it. Without them it
  // would return -1 and the selection would stay empty.
  element->ComboBox->setCurrentIndex(element->ComboBox->findText(QStringLiteral("     Handover")));
  QTest::mouseClick(dialog.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), NODResult::Applied);
  EXPECT_EQ(milestone_->GetParentId(), handover_->GetActGrpId());
}

TEST_F(SelectGroupElementTest, AReadOnlySelectorShowsTheGroupAndNeverBlocks) {
  TNorvaneObjectDialog dialog;
  auto* element = new TMilestoneGroupElement(&dialog, projectNode_, milestone_, true);
  dialog.AddElement(element);
  EXPECT_EQ(element->ComboBox->currentText(), QStringLiteral("     Design / Layout"));
  // The row now points to a deleted group, which an editable selector could not offer. Verify
  // still passes, since a user who cannot change the group could never get past a refusal.
  milestone_->SetParentId(build_->GetActGrpId());
  element->Restore();
  EXPECT_TRUE(element->Verify(true));
  EXPECT_FALSE(element->ErrorFrame->IsErrorShown());
}

TEST_F(SelectGroupElementTest, ALongPathLosesItsMiddleAndShowsWholeAsTheTooltip) {
  // The name is changed after the tree was built but before the element is, and the tooltip below
  // expects the new one: the path takes the group's current name.
  colours_->SetGrpName("Colours of the walls and the ceilings in every room");
  TNorvaneActGroupDialog_SelectGroupElement element(nullptr, projectNode_, false);
  // The text is shortened to the width of the drop-down, so the element is shown first to get its
  // real size.
  element.show();
  TNorvaneObjectDialogComboBox& combo = *element.ComboBox;
  EXPECT_EQ(combo.ElideMode(), Qt::ElideMiddle);

  element.SetSelectGroup(colours_->GetActGrpId());
  const QString shown = combo.DisplayedText();
  EXPECT_NE(shown, combo.currentText());
  // U+2026 is the ellipsis put in place of the cut middle. Both ends survive, so the top group and
  // the end of the group's own name stay readable.
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("     Desi"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("room"))) << shown.toStdString();
  EXPECT_LT(combo.fontMetrics().horizontalAdvance(shown), combo.width());
  // The tooltip holds the full path without the five blanks that indent the entries.
  EXPECT_EQ(combo.toolTip(), QStringLiteral("Design / Layout / Colours of the walls and the ceilings in every room"));
  test::SaveShotIfAsked(element, "group-selector-long-path");

  // A path that fits is shown whole, without a tooltip.
  element.SetSelectGroup(design_->GetActGrpId());
  EXPECT_EQ(combo.DisplayedText(), QStringLiteral("     Design"));
  EXPECT_TRUE(combo.toolTip().isEmpty());
}

// The drop-down on the sample portfolio's largest project, open, for a look under Xvfb.
TEST(SelectGroupElementSampleTest, ListsASampleProjectsGroupsWithTheirPaths) {
  test::DispatcherScope dispatcher;
  test::SampleDataWorkstation station;
  std::shared_ptr<INorvanePTNode> project;
  // The comparison is strict, so the first of several projects with equally many entries is kept.
  // Nodes of other types under a category are passed over.
  size_t most = 0;
  for (const auto& category : *station.Tree()->Children()) {
    for (const auto& node : *category->Children()) {
      const size_t groups = NorvaneActGroupDialog_GroupEntries(node).size();
      if (node->GetNodeType() == NPTNODE_PROJECT && groups > most) {
        most = groups;
        project = node;
      }
    }
  }
  ASSERT_NE(project, nullptr);
  TNorvaneObjectDialog dialog;
  auto* element = new TNorvaneActGroupDialog_SelectGroupElement(&dialog, project, false);
  dialog.AddElement(element);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Timer()->isActive(); }, 30000));
  // More than two entries means "(no group)" and at least two real groups, which also makes
  // Entries().back() below valid.
  ASSERT_GT(element->ComboBox->count(), 2);
  bool nested = false;
  // The separator " / " joins the levels of a path, so an entry containing it is taken as a nested
  // group.
  for (const auto& entry : element->Entries()) nested = nested || entry.Text.contains(QStringLiteral(" / "));
  EXPECT_TRUE(nested) << "the sample's largest project has no nested group";
  element->SetSelectGroup(element->Entries().back().GroupId);
  test::SaveShotIfAsked(dialog, "group-selector");
  // The open list is a top-level window of its own, so the picture is taken from the view's window
  // and not from the dialog.
  element->ComboBox->showPopup();
  test::SaveShotIfAsked(*element->ComboBox->view()->window(), "group-selector-open");
  element->ComboBox->hidePopup();
}

}  // namespace
}  // namespace quillon
