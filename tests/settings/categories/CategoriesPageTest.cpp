// The categories tab with real widgets over SQLite and PostgreSQL: gaps in the order close (and
// only an administrator writes them), a drop reorders and saves, a name typed in the creation row
// makes a category listed last, a rename reaches the database, the last category keeps its delete
// button hidden, and a read-only viewer can neither edit, drag nor import but can export.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include "model/reference/NorvaneCategory.h"
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"
#include "settings/support/SettingsPageTestSupport.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;

// The tests store a few categories, log in, populate the page and then work its rows through their
// widgets or the page's own methods. Results are checked on two sides: ShownNames reads the rows
// on screen, StoredOrders reads the categories back from storage. A creation row, where the login
// gets one, stands last in Rows() and has no CategoryItem, which is how the helpers and tests tell
// it from a category.
class CategoriesPageTest : public SettingsPageTest {
 protected:
  // Seed rows go first so that the row counts and numbers depend on the given pairs alone. It
  // returns void because ASSERT_TRUE can only be used in such a function; a failure here leaves
  // the helper but not the calling test.
  void MakeCategories(std::initializer_list<std::pair<const char*, int>> Categories) {
    RemoveSeedRows();
    for (const auto& [name, order] : Categories) Registry().NewCategoryItem(name)->SetSortOrder(order);
    ASSERT_TRUE(Registry().SaveToStorageBlocking());
  }
  std::vector<std::string> ShownNames(const TQuillonCategoriesSettingsFrame& Page) {
    std::vector<std::string> names;
    for (auto* row : Page.Rows())
      if (row->CategoryItem()) names.push_back(row->NameEdit()->text().toStdString());
    return names;
  }
  // Lists what ReadAgain finds, without deleted categories. The pairs come in the order of
  // GetCategoryList, not by sort order: after the drop test D has number 2 and is still last.
  std::vector<std::pair<std::string, int>> StoredOrders() {
    auto again = ReadAgain();
    std::vector<std::pair<std::string, int>> stored;
    for (const auto& c : again->GetCategoryList())
      if (!c->GetIsDeleted()) stored.emplace_back(c->GetCategoryName(), c->GetSortOrder());
    return stored;
  }
};

TEST_P(CategoriesPageTest, TheInstructionsShowTheirPicture) {
  LoginAs(TSettingsLogin::User);
  TQuillonCategoriesSettingsFrame page(services_);
  page.Populate(Store(), nullptr, false);
  const auto pictures = page.findChild<QWidget*>("fvsInfoText")->findChildren<QWidget*>("HtmlPicture");
  // Stops the test here unless there is exactly one picture, because the next line indexes the
  // list.
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_EQ(pictures[0]->height(), 201);
}

TEST_P(CategoriesPageTest, GapsCloseOnScreenAndOnlyAnAdministratorWritesTheNumbers) {
  MakeCategories({{"A", 1}, {"B", 5}, {"C", 9}});
  // The user must come first. The administrator's pass stores 1, 2, 3, after which the expected 1,
  // 5, 9 of the user's pass could no longer be found.
  for (const TSettingsLogin login : {TSettingsLogin::User, TSettingsLogin::Administrator}) {
    SCOPED_TRACE(test::LoginName(login));
    LoginAs(login);
    TQuillonCategoriesSettingsFrame page(services_);
    page.Populate(Store(), nullptr, false);
    std::vector<std::string> numbers;
    for (auto* row : page.Rows())
      if (row->CategoryItem()) numbers.push_back(row->findChild<QLabel*>("lPrioText")->text().toStdString());
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    // Writes out whatever Populate changed in the registry. Without this save, a change made under
    // the user login could stay in memory and go unnoticed by StoredOrders.
    ASSERT_TRUE(Registry().SaveToStorageBlocking());
    const auto stored = StoredOrders();
    if (login == TSettingsLogin::User)
      EXPECT_EQ(stored, (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 5}, {"C", 9}}));
    else
      EXPECT_EQ(stored, (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 3}}));
  }
}

TEST_P(CategoriesPageTest, DroppingTheFourthOntoTheSecondReordersAndSaves) {
  MakeCategories({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
  LoginAs(TSettingsLogin::Administrator);
  TQuillonCategoriesSettingsFrame page(services_);
  page.Populate(Store(), nullptr, false);
  page.show();
  ASSERT_EQ(page.Rows().size(), 5u);  // with the creation row
  // Rows are indexed from 0, so 3 is D and 1 is B.
  auto* dragged = page.Rows()[3];
  auto* target = page.Rows()[1];
  QMimeData data;
  // A drag carries the category id as decimal text under the row's own mime type.
  data.setData(QString::fromLatin1(kCategoryRowMimeType), QByteArray::number(dragged->CategoryItem()->GetCategoryId()));
  EXPECT_TRUE(target->AcceptsDrop(&data));
  EXPECT_FALSE(page.Rows().back()->AcceptsDrop(&data));  // the creation row
  QMimeData other;
  // Plain text is refused even when it reads like an id, since the type is missing.
  other.setText(QStringLiteral("2"));
  EXPECT_FALSE(target->AcceptsDrop(&other));
  // Calls the reorder step directly instead of simulating the mouse drag; the checks above cover
  // what a row accepts.
  ASSERT_TRUE(page.ReorderRows(*dragged, *target));
  Spin();
  EXPECT_EQ(ShownNames(page), (std::vector<std::string>{"A", "D", "B", "C"}));
  // D moves from 4 to 2, which pushes B from 2 to 3 and C from 3 to 4, while A keeps 1.
  EXPECT_EQ(StoredOrders(), (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 3}, {"C", 4}, {"D", 2}}));
  // Never onto the creation row.
  EXPECT_FALSE(page.ReorderRows(*page.Rows()[0], *page.Rows().back()));
}

TEST_P(CategoriesPageTest, ANameTypedInTheCreationRowMakesACategoryListedLast) {
  MakeCategories({{"A", 1}, {"B", 2}});
  LoginAs(TSettingsLogin::Administrator);
  TQuillonCategoriesSettingsFrame page(services_);
  page.Populate(Store(), nullptr, false);
  QLineEdit* name = page.Rows().back()->NameEdit();
  EXPECT_EQ(name->placeholderText(), QStringLiteral("New Category"));
  name->setText(QStringLiteral("Products"));
  // setText clears the modified flag and does not emit editingFinished, so the test sets the flag
  // and emits the signal itself to imitate a user's edit.
  name->setModified(true);
  emit name->editingFinished();
  Spin();
  EXPECT_EQ(ShownNames(page), (std::vector<std::string>{"A", "B", "Products"}));
  EXPECT_FALSE(page.Rows().back()->CategoryItem());  // a fresh creation row below it
  // Two categories exist already, so the new one gets number 3.
  EXPECT_EQ(StoredOrders().back(), (std::pair<std::string, int>{"Products", 3}));
}

TEST_P(CategoriesPageTest, ARenameIsReadBackAndAnEmptyNameIsNotStored) {
  MakeCategories({{"A", 1}, {"B", 2}});
  LoginAs(TSettingsLogin::Service);
  TQuillonCategoriesSettingsFrame page(services_);
  page.Populate(Store(), nullptr, false);
  QLineEdit* name = page.Rows()[0]->NameEdit();
  // The quotation marks must survive both the write to the database and the reading back.
  name->setText(QStringLiteral("Customers \"Nord\""));
  name->setModified(true);
  emit name->editingFinished();
  // The same box is emptied after the rename, so it has to fall back to the renamed text and not
  // to the first name "A".
  name->setText(QString());
  name->setModified(true);
  emit name->editingFinished();
  EXPECT_EQ(name->text(), QStringLiteral("Customers \"Nord\""));
  EXPECT_EQ(StoredOrders().front(), (std::pair<std::string, int>{"Customers \"Nord\"", 1}));
}

TEST_P(CategoriesPageTest, TheLastCategoryHasNoDeleteButton) {
  MakeCategories({{"Only", 1}});
  LoginAs(TSettingsLogin::Administrator);
  TQuillonCategoriesSettingsFrame page(services_);
  page.Populate(Store(), nullptr, false);
  // isVisible is false for every child of a window that is not shown, so without this call the
  // check below would pass whatever the page did.
  page.show();
  EXPECT_FALSE(page.Rows()[0]->DeleteButton()->isVisible());
}

TEST_P(CategoriesPageTest, AReadOnlyViewerExportsButCannotEditDragDeleteOrImport) {
  MakeCategories({{"A", 1}, {"B", 2}});
  LoginAs(TSettingsLogin::Manager);
  TQuillonCategoriesSettingsFrame page(services_);
  page.Populate(Store(), nullptr, false);
  page.show();
  ASSERT_EQ(page.Rows().size(), 2u);  // no creation row
  for (auto* row : page.Rows()) {
    EXPECT_FALSE(row->NameEdit()->isEnabled());
    EXPECT_FALSE(row->DeleteButton()->isVisible());
    EXPECT_FALSE(row->acceptDrops());
  }
  // The page methods are called directly here, past the disabled widgets, to show that the refusal
  // does not rest on the widgets alone.
  EXPECT_FALSE(page.ReorderRows(*page.Rows()[1], *page.Rows()[0]));
  page.DeleteClicked(*page.Rows()[0]);
  page.rImportButtonClick();
  EXPECT_FALSE(page.findChild<QToolButton*>("rImportButton")->isEnabled());
  QTest::mouseClick(page.findChild<QToolButton*>("rExportButton"), Qt::LeftButton);
  // Comparing the whole list also proves that the delete and import calls above recorded nothing;
  // only the export click did.
  EXPECT_EQ(calls_, (std::vector<std::string>{"export 1"}));
}

// Runs each test of the fixture once per dialect and puts the dialect's name into the test name.
INSTANTIATE_TEST_SUITE_P(Dialects, CategoriesPageTest,
                         ::testing::Values(db::Dialect::SQLite, db::Dialect::PostgreSQL),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
