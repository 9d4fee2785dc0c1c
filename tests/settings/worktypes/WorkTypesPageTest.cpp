// The work-type tab with real widgets over SQLite: the shortcuts by what is selected, the delete
// button by children, the new type selected with its name ready to be overwritten, a pending name
// stored before the selection moves, and a read-only viewer's Delete key.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "model/reference/NorvaneWorkType.h"
#include "settings/support/SettingsPageTestSupport.h"
#include "settings/worktypes/TQuillonWorkTypeSettingsFrame.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;

// Runs the work-type settings page against a registry seeded afresh for each test with the main
// type Development, its detail type Coding, and the childless main type Meetings. A test logs in
// first, then builds and populates a page, finds its widgets by object name and drives them by
// selection, shortcut or key press. Results are checked in the widgets, in the registry, and in
// calls_, which the tests compare with the actions they expect.
class WorkTypesPageTest : public SettingsPageTest {
 protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the seeding
    // would go on in a skipped test.
    if (IsSkipped()) return;
    dev_ = Registry().NewWorkTypeItem("Development", nullptr);
    Registry().NewWorkTypeItem("Coding", dev_);
    meet_ = Registry().NewWorkTypeItem("Meetings", nullptr);
    ASSERT_TRUE(Registry().SaveToStorageBlocking());
  }
  // The search is recursive because detail types such as Coding sit below their main type. The
  // first match wins, and no match gives nullptr.
  QTreeWidgetItem* ItemNamed(QTreeWidget* Tree, const QString& Name) {
    const auto found = Tree->findItems(Name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  // The assertion leaves only this helper when the name is missing; the calling test runs on with
  // its earlier selection.
  void Select(QTreeWidget* Tree, const QString& Name) {
    QTreeWidgetItem* item = ItemNamed(Tree, Name);
    ASSERT_NE(item, nullptr) << Name.toStdString();
    Tree->setCurrentItem(item);
  }
  // Parent name of every live type called "New Work Type" ("" for a main type).
  std::vector<std::string> NewTypeParents() {
    // Deleted types are left out, so types removed at the end of one shortcut case don't count in
    // the next. The order is that of the registry's list.
    std::vector<std::string> parents;
    for (const auto& w : Registry().GetWorkTypeList())
      if (!w->GetIsDeleted() && w->GetWorkTypeName() == "New Work Type")
        parents.push_back(w->GetParent() > 0 ? Registry().GetWorkTypeItem(w->GetParent())->GetWorkTypeName() : "");
    return parents;
  }
  std::shared_ptr<INorvaneWorkTypeItem> dev_, meet_;
};

TEST_P(WorkTypesPageTest, ShortcutsAddTheTypeTheSelectionAsksFor) {
  struct TCase {
    const char* Name;
    const char* Selected;
    const char* Key;
    const char* Parent;  // of the new type; "" for a main type; nullptr: nothing is added
  };
  const TCase cases[] = {
      {"CtrlDOnADetailAddsASibling", "Coding", "Ctrl+D", "Development"},
      {"CtrlDOnAMainAddsAChild", "Meetings", "Ctrl+D", "Meetings"},
      {"CtrlDWithoutSelectionAddsNothing", nullptr, "Ctrl+D", nullptr},
      {"CtrlNOnAMainAddsAMain", "Meetings", "Ctrl+N", ""},
      {"CtrlNOnADetailAddsADetail", "Coding", "Ctrl+N", "Development"},
      {"CtrlMAddsAMain", "Coding", "Ctrl+M", ""},
  };
  LoginAs(TSettingsLogin::Administrator);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new page for each case keeps the selection of one case from reaching the next, which the
    // case without a selection depends on.
    TQuillonWorkTypeSettingsFrame page(services_);
    page.Populate(Store(), nullptr);
    auto* tree = page.findChild<QTreeWidget*>("tvWorkTypes");
    if (c.Selected != nullptr) Select(tree, QString::fromLatin1(c.Selected));
    const size_t before = NewTypeParents().size();
    page.HandleShortCut(QString::fromLatin1(c.Key));
    const auto parents = NewTypeParents();
    if (c.Parent == nullptr) {
      EXPECT_EQ(parents.size(), before);
      continue;
    }
    // Fatal, so that back() is never called on an empty vector. For Ctrl+D on Coding, one more
    // entry than before is expected and the last one must read Development.
    ASSERT_EQ(parents.size(), before + 1);
    EXPECT_EQ(parents.back(), c.Parent);
    // The new type is selected and its name is ready to be overwritten.
    page.show();
    Spin();
    auto* name = page.findChild<QLineEdit*>("eName");
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("New Work Type"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("New Work Type"));
    for (const auto& w : Registry().GetWorkTypeList())
      if (w->GetWorkTypeName() == "New Work Type") Registry().DeleteWorkTypeItem(w);
  }
}

TEST_P(WorkTypesPageTest, TheInstructionsShowTheirPicture) {
  LoginAs(TSettingsLogin::User);
  TQuillonWorkTypeSettingsFrame page(services_);
  page.Populate(Store(), nullptr);
  // Searching below fvsInfoText keeps pictures elsewhere on the page out of the count.
  const auto pictures = page.findChild<QWidget*>("fvsInfoText")->findChildren<QWidget*>("HtmlPicture");
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_EQ(pictures[0]->height(), 168);
}

TEST_P(WorkTypesPageTest, NoDeleteOnAMainTypeWithDetailTypes) {
  LoginAs(TSettingsLogin::Administrator);
  TQuillonWorkTypeSettingsFrame page(services_);
  page.Populate(Store(), nullptr);
  auto* tree = page.findChild<QTreeWidget*>("tvWorkTypes");
  auto* remove = page.findChild<QPushButton*>("bDelete");
  Select(tree, QStringLiteral("Development"));
  EXPECT_FALSE(remove->isEnabled());
  Select(tree, QStringLiteral("Meetings"));
  EXPECT_TRUE(remove->isEnabled());
  QTest::keyClick(tree, Qt::Key_Delete);
  // Comparing the whole vector also fails on a second call or a different one, so one key press
  // must lead to exactly one delete.
  EXPECT_EQ(calls_, (std::vector<std::string>{"delete work type"}));
}

TEST_P(WorkTypesPageTest, AnEditedNameIsStoredBeforeTheSelectionMoves) {
  LoginAs(TSettingsLogin::Administrator);
  TQuillonWorkTypeSettingsFrame page(services_);
  page.Populate(Store(), nullptr);
  auto* tree = page.findChild<QTreeWidget*>("tvWorkTypes");
  Select(tree, QStringLiteral("Meetings"));
  auto* name = page.findChild<QLineEdit*>("eName");
  name->setText(QStringLiteral("Meetings and travel"));
  // setText clears the modified flag of a QLineEdit, so it is set by hand to make the text look
  // typed by a user.
  name->setModified(true);
  Select(tree, QStringLiteral("Coding"));
  auto again = ReadAgain();
  // Looked up by id, since the name is what changed.
  EXPECT_EQ(again->GetWorkTypeItem(meet_->GetWorkTypeId())->GetWorkTypeName(), "Meetings and travel");
  EXPECT_NE(ItemNamed(tree, QStringLiteral("Meetings and travel")), nullptr);
}

TEST_P(WorkTypesPageTest, AReadOnlyViewerBrowsesButKeysChangeNothing) {
  LoginAs(TSettingsLogin::User);
  TQuillonWorkTypeSettingsFrame page(services_);
  page.Populate(Store(), nullptr);
  auto* tree = page.findChild<QTreeWidget*>("tvWorkTypes");
  // Meetings has no detail types and an administrator can delete it, so here only the login can be
  // what holds the delete back.
  Select(tree, QStringLiteral("Meetings"));
  EXPECT_FALSE(page.findChild<QWidget*>("pEditPanel")->isEnabled());
  QTest::keyClick(tree, Qt::Key_Delete);
  for (const char* key : {"Ctrl+D", "Ctrl+M", "Ctrl+N"}) page.HandleShortCut(QString::fromLatin1(key));
  // Called directly, the handler runs even if the button is disabled, so it has to refuse by
  // itself.
  page.bDeleteClick();
  EXPECT_TRUE(NewTypeParents().empty());
  EXPECT_TRUE(calls_.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, WorkTypesPageTest, ::testing::Values(db::Dialect::SQLite),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
