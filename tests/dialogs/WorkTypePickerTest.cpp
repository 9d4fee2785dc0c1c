// The work-type directory and picker over a registry on a real SQLite file: the directory's texts
// and order, the tree, incremental search, choosing and closing, and the element that opens the
// picker from a dialog.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/activity/TNorvaneWorkTypeDialogWorkTypeTreeElement.h"
#include "dialogs/activity/TQuillonWorkTypeDialogFrame.h"
#include "dialogs/activity/TQuillon_WorkTypeDialogFrame_Directory.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// Roots Design (with Meeting), Support (with Bugs) and analysis, and a deleted root Old whose
// sub-type Older is still live.
class WorkTypeFixture : public ::testing::Test {
 protected:
  // Builds the types in the registry's memory and does not save them, so the tests rely on ids
  // being available as soon as a type is created.
  void SetUp() override {
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), RegistryTestWorkstation::TSchema::Create);
    TNorvaneDataRegistry& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    // Types already in the loaded registry are flagged deleted, so the exact lists expected below
    // hold just the types made here.
    for (const auto& w : r.GetWorkTypeList()) w->SetIsDeleted(true);
    // The creation order differs from the name order, so a list left in creation order would fail
    // the order checks.
    support_ = r.NewWorkTypeItem("Support", nullptr);
    design_ = r.NewWorkTypeItem("Design", nullptr);
    analysis_ = r.NewWorkTypeItem("analysis", nullptr);
    bugs_ = r.NewWorkTypeItem("Bugs", support_);
    bugs_->SetDescription("Defects reported by customers");
    meeting_ = r.NewWorkTypeItem("Meeting", design_);
    old_ = r.NewWorkTypeItem("Old", nullptr);
    older_ = r.NewWorkTypeItem("Older", old_);
    // The flag is set on the root after its sub-type was made, which gives a sub-type whose parent
    // is no longer listed.
    old_->SetIsDeleted(true);
  }

  int32_t Id(const std::shared_ptr<INorvaneWorkTypeItem>& w) const { return w->GetWorkTypeId(); }

  // Declared before the station, so the file is still there while the station is being destroyed.
  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvaneWorkTypeItem> support_, design_, analysis_, bugs_, meeting_, old_, older_;
};

using WorkTypeDirectoryTest = WorkTypeFixture;

// The directory is one flat list in which roots and sub-types mix by name: Meeting stands between
// Design and Support. By code unit "a" (97) comes after "S" (83), which puts analysis last.
TEST_F(WorkTypeDirectoryTest, ListsLiveTypesOfTwoLevelsInCodeUnitOrderWithTheirDisplayTexts) {
  TQuillon_WorkTypeDialogFrame_Directory directory(*station_->Registry);
  std::vector<std::string> names;
  for (const auto& e : directory.Entries()) names.push_back(e.Name.toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Bugs", "Design", "Meeting", "Support", "analysis"}))
      << "upper case sorts before lower case; a deleted root and its sub-type are left out";

  // Text is what a box displays: the parent's name, a space and the type's own name for a
  // sub-type, or the name alone for a root.
  struct TCase {
    const char* Name;
    int32_t Id;
    const char* Text;
    const char* Description;
  };
  const std::vector<TCase> cases = {
      {"a sub-type", Id(bugs_), "Support Bugs", "Defects reported by customers"},
      {"a root", Id(design_), "Design", ""},
      {"no work type", 0, "", ""},
      {"a sub-type of a deleted root", Id(older_), "", ""},
      {"a deleted root", Id(old_), "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts with a text that no case expects, so an id without a listed type must actively clear
    // the description and not leave the caller's old one.
    QString description = QStringLiteral("stale");
    EXPECT_EQ(directory.GetString(c.Id, description).toStdString(), c.Text);
    EXPECT_EQ(description.toStdString(), c.Description);
  }
  // The first id is the candidate and the second the possible ancestor. Bugs lies under Support
  // but not the reverse, a type counts as its own descendant, and Meeting belongs to Design.
  EXPECT_TRUE(directory.IsSelfOrDescendant(Id(bugs_), Id(support_)));
  EXPECT_TRUE(directory.IsSelfOrDescendant(Id(support_), Id(support_)));
  EXPECT_FALSE(directory.IsSelfOrDescendant(Id(meeting_), Id(support_)));
  EXPECT_FALSE(directory.IsSelfOrDescendant(Id(support_), Id(bugs_)));
}

// A picker over a plain window, opened from a control near the window's foot.
class WorkTypePickerTest : public WorkTypeFixture {
 protected:
  // The base set-up comes first because the directory reads the registry it fills.
  void SetUp() override {
    WorkTypeFixture::SetUp();
    directory_ = std::make_unique<TQuillon_WorkTypeDialogFrame_Directory>(*station_->Registry);
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 500);
    opener_ = new QLineEdit(window_.get());
    // The geometry test calculates with this position and height, so a change here changes its
    // expected rectangle.
    opener_->setGeometry(100, 400, 180, 22);
    elsewhere_ = new QLineEdit(window_.get());
    elsewhere_->setGeometry(100, 450, 180, 22);
    frame_ = new TQuillonWorkTypeDialogFrame(window_.get());
    // Fills the tree from the directory and ties each entry to its row. The directory is declared
    // before the window, so it outlives the frame that was built from it.
    frame_->BuildTree(*directory_);
    window_->show();
    window_->activateWindow();
    // Keyboard focus can be checked reliably once the window is active, so the tests wait for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  // The callback appends to reports_, which is not cleared between openings; a test that opens the
  // picker several times sees the reports of all of them.
  void Open(int32_t preselect) {
    frame_->ShowDialog(opener_, preselect, [this](QWidget* sender, int32_t id) { reports_.emplace_back(sender, id); });
  }
  // Keys are added to what the field already holds: "EeT" followed by "zzz" searches for "EeTzzz".
  void Type(const QString& text) { QTest::keyClicks(frame_->eSearch, text); }
  void Key(Qt::Key key) { QTest::keyClick(frame_->eSearch, key); }
  // Gives the row's own name, so a sub-type reads "Meeting" and not "Design Meeting". Without a
  // selection the string is empty.
  QString Selected() const {
    const auto items = frame_->tvWorkTypes->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text(0);
  }

  std::unique_ptr<TQuillon_WorkTypeDialogFrame_Directory> directory_;
  std::unique_ptr<QWidget> window_;
  // These plain pointers belong to window_, which deletes its child widgets.
  QLineEdit* opener_ = nullptr;
  QLineEdit* elsewhere_ = nullptr;
  TQuillonWorkTypeDialogFrame* frame_ = nullptr;
  std::vector<std::pair<QWidget*, int32_t>> reports_;
};

TEST_F(WorkTypePickerTest, TheTreeHoldsRootsWithTheirSubTypesInNameOrder) {
  QTreeWidget& tree = *frame_->tvWorkTypes;
  ASSERT_EQ(tree.topLevelItemCount(), 3);
  std::vector<std::string> rows;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tree.topLevelItem(i);
    rows.push_back(root->text(0).toStdString());
    // The two leading spaces record the level, so one flat comparison checks both the nesting and
    // the order.
    for (int j = 0; j < root->childCount(); ++j) rows.push_back("  " + root->child(j)->text(0).toStdString());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Design", "  Meeting", "Support", "  Bugs", "analysis"}));
  QTreeWidgetItem* bugs = frame_->ItemOf(Id(bugs_));
  ASSERT_NE(bugs, nullptr);
  EXPECT_EQ(bugs->toolTip(0), QStringLiteral("Defects reported by customers"));
  // The row carries its type's id as user data, which leads from a clicked row back to the type.
  EXPECT_EQ(bugs->data(0, Qt::UserRole).toInt(), Id(bugs_));
  // The link must hold from both sides: the entry's row and the row found by id are the same item.
  for (const auto& entry : directory_->Entries()) EXPECT_EQ(entry.TreeViewItem, frame_->ItemOf(entry.WorkTypeId));
}

TEST_F(WorkTypePickerTest, OpensOverTheControlWithTheSearchFieldOnItAndThePreselectedType) {
  Open(Id(meeting_));
  EXPECT_TRUE(frame_->isVisible());
  // The frame's foot meets the opener's foot: the top is 400 - 250 + 22 = 172, and 172 + 250 = 422
  // equals 400 + 22.
  EXPECT_EQ(frame_->geometry(), QRect(100, 400 - 250 + 22, 176, 250));
  EXPECT_EQ(frame_->eSearch->mapTo(window_.get(), QPoint(0, 0)).y(), 400) << "the search field lies on the opener";
  EXPECT_EQ(frame_->eSearch->placeholderText(), QStringLiteral("Type to text search"));
  EXPECT_EQ(Selected(), QStringLiteral("Meeting"));
  EXPECT_TRUE(frame_->eSearch->hasFocus());

  // Near the window's top the picker stays inside the window.
  opener_->move(100, 20);
  // With the opener at 20 the same sum gives 20 - 250 + 22 = -208, above the window's edge, so the
  // top is held at 0.
  Open(0);
  EXPECT_EQ(frame_->y(), 0);
  EXPECT_EQ(Selected(), QString()) << "nothing preselected for 0";
}

// The steps form one sequence, each starting from the text and selection the one before left, so
// they cannot be reordered or run singly.
TEST_F(WorkTypePickerTest, TypingSelectsTheFirstMatchAndUpAndDownStepWithoutWrapping) {
  Open(0);
  struct TStep {
    const char* Name;
    std::function<void()> Do;
    const char* Selected;
  };
  // "EeT" is found inside "Meeting" regardless of case. For "e" the matches are Design and Meeting
  // alone; Support, Bugs and analysis have no such letter, which makes Meeting the last match and
  // Design the first.
  const std::vector<TStep> steps = {
      {"mixed case finds the sub-type", [&] { Type(QStringLiteral("EeT")); }, "Meeting"},
      {"no match keeps the selection", [&] { Type(QStringLiteral("zzz")); }, "Meeting"},
      {"a new text starts from the top", [&] { frame_->eSearch->clear(); Type(QStringLiteral("e")); }, "Design"},
      {"down to the next match", [&] { Key(Qt::Key_Down); }, "Meeting"},
      {"down at the last match stays", [&] { Key(Qt::Key_Down); }, "Meeting"},
      {"up to the previous match", [&] { Key(Qt::Key_Up); }, "Design"},
      {"up at the first match stays", [&] { Key(Qt::Key_Up); }, "Design"},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Do();
    EXPECT_EQ(Selected().toStdString(), step.Selected);
  }

  // Without a selection Down takes the first match and Up the last.
  Open(0);
  // Bugs comes first by name although Design is the tree's top row, so the keys follow the
  // directory's flat order. The "e" typed earlier no longer counts, since Bugs does not contain
  // it.
  Key(Qt::Key_Down);
  EXPECT_EQ(Selected(), QStringLiteral("Bugs"));
  Open(0);
  Key(Qt::Key_Up);
  EXPECT_EQ(Selected(), QStringLiteral("analysis"));
}

TEST_F(WorkTypePickerTest, EnterReportsOnlyANewTypeAndKeepsThePickerOpenWhileADoubleClickCloses) {
  Open(Id(meeting_));
  // Meeting was preselected, so Enter on it is no change and reports nothing.
  Key(Qt::Key_Return);
  EXPECT_TRUE(reports_.empty()) << "the type current at opening was reported";

  Type(QStringLiteral("bug"));
  Key(Qt::Key_Return);
  ASSERT_EQ(reports_.size(), 1u);
  // The report names the control passed at opening, so one picker can serve several. The cast
  // gives the pair the same type as the stored one.
  EXPECT_EQ(reports_[0], std::make_pair(static_cast<QWidget*>(opener_), Id(bugs_)));
  EXPECT_TRUE(frame_->isVisible());

  QTreeWidgetItem* design = frame_->ItemOf(Id(design_));
  // The row's rectangle is in viewport coordinates, so the mouse events go to the viewport and not
  // to the tree widget.
  const QRect rect = frame_->tvWorkTypes->visualItemRect(design);
  QTest::mouseClick(frame_->tvWorkTypes->viewport(), Qt::LeftButton, {}, rect.center());
  // The click and the double click together may add one report, not two.
  QTest::mouseDClick(frame_->tvWorkTypes->viewport(), Qt::LeftButton, {}, rect.center());
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[1].second, Id(design_));
  // Closing fades out, so the frame stays visible for a while after the double click. The wait
  // ends as soon as it is hidden; 30000 ms is the upper limit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame_->isVisible(); }, 30000));
}

TEST_F(WorkTypePickerTest, EscapeAndFocusElsewhereCloseButTheTreeKeepsItOpen) {
  Open(0);
  QTest::mouseClick(frame_->tvWorkTypes->viewport(), Qt::LeftButton, {},
                    frame_->tvWorkTypes->visualItemRect(frame_->ItemOf(Id(design_))).center());
  EXPECT_TRUE(frame_->tvWorkTypes->hasFocus());
  // Lets pending events run, so that a close triggered by the focus change would have started
  // before the checks.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame_->isVisible());
  // Visibility alone proves little, since a closing picker stays visible while it fades; a forward
  // animation shows that no closing has begun.
  EXPECT_EQ(frame_->OpacityAnimation->direction(), QAbstractAnimation::Forward) << "clicking into the tree closed it";

  elsewhere_->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame_->isVisible(); }, 30000));

  Open(0);
  Key(Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame_->isVisible(); }, 30000));
  // Design was clicked in the tree earlier, yet neither losing the focus nor Escape reports the
  // selection.
  EXPECT_TRUE(reports_.empty());
}

using WorkTypeTreeElementTest = WorkTypeFixture;

TEST_F(WorkTypeTreeElementTest, TheBoxShowsTheChoiceAndThePickerChangesIt) {
  TNorvaneObjectDialog dialog;
  // Older's root is deleted, so the directory does not list it: its id is kept out of the texts
  // and is no valid choice.
  auto* unlisted = new TNorvaneWorkTypeDialogWorkTypeTreeElement(&dialog, *station_->Registry, Id(older_), false);
  EXPECT_EQ(unlisted->TypeLabel->text(), QString()) << "an unlisted type shows an empty box, not (none)";
  EXPECT_FALSE(unlisted->IsValidChoice());

  auto* element = new TNorvaneWorkTypeDialogWorkTypeTreeElement(&dialog, *station_->Registry, Id(bugs_), false);
  dialog.AddElement(unlisted);
  dialog.AddElement(element);
  EXPECT_EQ(element->TextLabel->text(), QStringLiteral("Work Type"));
  EXPECT_EQ(element->TypeLabel->text(), QStringLiteral("Support Bugs"));
  EXPECT_EQ(element->WorkTypeDialogFrame->parentWidget(), &dialog) << "the picker floats over the dialog";
  dialog.show();
  // The dialog's timer is still active just after showing; the clicks wait until it has stopped.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Timer()->isActive(); }, 30000));

  QTest::mouseClick(element->BGRect, Qt::LeftButton);
  TQuillonWorkTypeDialogFrame& picker = *element->WorkTypeDialogFrame;
  ASSERT_TRUE(picker.isVisible());
  EXPECT_EQ(picker.SelectedWorkTypeId(), Id(bugs_)) << "the picker shows the box's type selected";
  QTest::keyClicks(picker.eSearch, QStringLiteral("meet"));
  QTest::keyClick(picker.eSearch, Qt::Key_Return);
  // Enter reaches the element through the picker's callback, which updates both the stored id and
  // the text in the box.
  EXPECT_EQ(element->SelectedWorkTypeId, Id(meeting_));
  EXPECT_EQ(element->TypeLabel->text(), QStringLiteral("Design Meeting"));

  // Meeting is the current choice and lies under Design, so forbidding Design must refuse it too,
  // not just Design itself.
  element->ForbiddenID = Id(design_);
  EXPECT_FALSE(element->Verify(true)) << "a sub-type of the forbidden type was accepted";
  // Calls the picker's report handler directly. analysis is unrelated to Design, so the same check
  // now passes.
  element->WorkTypeSelected(nullptr, Id(analysis_));
  EXPECT_TRUE(element->Verify(true));
}

TEST_F(WorkTypeTreeElementTest, ThePickerOpensOnTheCurrentTypeScrolledIntoViewAndCanReportIt) {
  // Enough roots that the tree scrolls; "analysis" sorts last (lower case after upper case).
  for (int i = 1; i <= 15; ++i) station_->Registry->NewWorkTypeItem("Topic " + std::to_string(100 + i), nullptr);
  TNorvaneObjectDialog dialog;
  // The extra roots are added before the element is made, so that its picker includes them.
  auto* element = new TNorvaneWorkTypeDialogWorkTypeTreeElement(&dialog, *station_->Registry, Id(analysis_), false);
  dialog.AddElement(element);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Timer()->isActive(); }, 30000));
  TQuillonWorkTypeDialogFrame& picker = *element->WorkTypeDialogFrame;
  QTreeWidget& tree = *picker.tvWorkTypes;

  struct TStep {
    const char* Name;
    std::shared_ptr<INorvaneWorkTypeItem> Current;
  };
  // The two cases need different work from the picker: a root at the bottom has to be scrolled to,
  // while a sub-type also needs its parent expanded.
  for (const TStep& step : {TStep{"last-root-below-the-fold", analysis_}, TStep{"sub-type", meeting_}}) {
    SCOPED_TRACE(step.Name);
    // Sets the choice without the picker, so the click that follows has to take the preselection
    // from the element.
    element->WorkTypeSelected(nullptr, Id(step.Current));
    QTest::mouseClick(element->BGRect, Qt::LeftButton);
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.SelectedWorkTypeId(), Id(step.Current));
    QTreeWidgetItem* item = picker.ItemOf(Id(step.Current));
    ASSERT_NE(item, nullptr);
    // The row must be the current one as well as the selected one, since a tree tracks the two
    // separately.
    EXPECT_EQ(tree.currentItem(), item);
    if (item->parent() != nullptr) {
      EXPECT_TRUE(item->parent()->isExpanded());
    }
    // The whole row has to lie within the viewport; a partly visible one fails.
    EXPECT_TRUE(tree.viewport()->rect().contains(tree.visualItemRect(item))) << "the current type is out of view";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return picker.OpacityAnimation->state() == QAbstractAnimation::Stopped; }, 30000));
    test::SaveShotIfAsked(dialog, std::string("work-type-picker-") + step.Name);
    picker.CancelClick();
    // The picker must be hidden before the next round, or the visibility check there would pass
    // without a new opening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker.isVisible(); }, 30000));
  }

  // Still nothing is preselected: the type shown can be chosen, and is reported.
  std::vector<int32_t> reports;
  // The picker is opened with no current type and the row is marked afterwards. Marking does not
  // make Meeting the type current at opening, so Enter counts it as new and reports it, unlike a
  // type passed as the preselection.
  picker.ShowDialog(element->BGRect, 0, [&reports](QWidget*, int32_t id) { reports.push_back(id); });
  picker.MarkWorkType(Id(meeting_));
  QTest::keyClick(picker.eSearch, Qt::Key_Return);
  EXPECT_EQ(reports, std::vector<int32_t>{Id(meeting_)});
}

}  // namespace
}  // namespace quillon
