// The hour-cost tab: its rules as plain functions (order, initials, amounts) and the page with real
// widgets over SQLite and PostgreSQL: typing an amount into the creation row makes a definition,
// a lone cost keeps its delete button disabled, and the assignment dialog keeps people on a cost.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QApplication>

#include "core/settings/NorvaneSystemConfig.h"
#include "model/reference/NorvaneHourCost.h"
#include "settings/hourcosts/HourCostRules.h"
#include "settings/hourcosts/THourCostAssignment_Dialog.h"
#include "settings/hourcosts/TQuillonHourCostFrame.h"
#include "settings/support/SettingsPageTestSupport.h"
#include "widgets/ReadOnlyLook.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;

// The first tests call the hour-cost rules as plain functions, with no page or database. The page
// tests then store costs, log in, populate the frame or the assignment dialog, edit through the
// widgets and mostly read the result back from storage. Rows are picked by index, which relies on
// the order the rules give: the lowest amount first and, for a login that may change costs, the
// creation row last.
TEST(HourCostRules, EqualAmountsCompareDesignationsWithoutCaseOfAToZ) {
  EXPECT_TRUE(HourCostRowLess(100, "Junior", 100, "senior"));   // J before s
  EXPECT_FALSE(HourCostRowLess(100, "senior", 100, "Junior"));
  EXPECT_TRUE(HourCostRowLess(90, "Z", 100, "A"));               // the amount first
  // Equal rows must not be less than each other, as a sort needs from its comparison.
  EXPECT_FALSE(HourCostRowLess(100, "abc", 100, "ABC"));         // equal ignoring case
}

TEST(HourCostRules, InitialsAreSortedWithoutCaseAndJoinedWithABlankBeforeTheComma) {
  // The input is out of order on purpose, so joining without sorting would give "CD ,AB" and fail.
  EXPECT_EQ(JoinAssignedInitials({QStringLiteral("CD"), QStringLiteral("AB")}), QStringLiteral("AB ,CD"));
  EXPECT_EQ(JoinAssignedInitials({QStringLiteral("cd"), QStringLiteral("AB"), QStringLiteral("Bx")}),
            QStringLiteral("AB ,Bx ,cd"));
  EXPECT_EQ(JoinAssignedInitials({}), QString());
}

TEST(HourCostRules, AmountsAreReadAsDoubles) {
  struct TCase {
    const char* Text;
    double Amount;
  };
  // Blanks around a number are ignored, while text that is no number, a negative amount and an
  // empty box all count as 0.
  const TCase cases[] = {{"123.45", 123.45}, {"250", 250}, {" 80 ", 80}, {"abc", 0}, {"-5", 0}, {"", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // The C locale fixes the dot as decimal sign, whatever the machine's settings are.
    EXPECT_DOUBLE_EQ(ParseHourCostAmount(QString::fromLatin1(c.Text), QLocale::c()), c.Amount);
  }
  // Swedish writes the decimal sign as a comma, so the locale passed in has to decide how the text
  // is read.
  EXPECT_DOUBLE_EQ(ParseHourCostAmount(QStringLiteral("123,45"), QLocale(QLocale::Swedish)), 123.45);
}

class HourCostPageTest : public SettingsPageTest {};

TEST_P(HourCostPageTest, TypingAnAmountIntoTheCreationRowMakesOneAndFocusesItsDesignation) {
  RemoveSeedRows();
  auto senior = Registry().NewHourCostItem();
  // A dearer cost is there first, so the new one at 250 has to sort above it to land at index 0.
  senior->SetHourCost(500);
  senior->SetCostCategory("Senior");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  LoginAs(TSettingsLogin::Administrator);
  TQuillonHourCostFrame page(services_);
  page.Populate(Store());
  page.show();
  page.activateWindow();
  // focusWidget only reports a widget while a window of the application is active, so the focus
  // check further down needs this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  QLineEdit* cost = page.Rows().back()->CostEdit();
  EXPECT_EQ(cost->placeholderText(), QStringLiteral("Cost / h"));
  cost->setText(QStringLiteral("250"));
  // setText leaves the box unmodified and emits no editingFinished, so both are done by hand to
  // stand for typing.
  cost->setModified(true);
  emit cost->editingFinished();
  Spin();
  // The new cost at 250, the old one at 500 and a fresh creation row.
  ASSERT_EQ(page.Rows().size(), 3u);
  auto* created = page.Rows()[0];  // sorted by amount
  ASSERT_TRUE(created->CostItem());
  EXPECT_DOUBLE_EQ(created->CostItem()->GetHourCost(), 250);
  EXPECT_TRUE(created->CostItem()->GetCostCategory().empty());
  // The page remembers the new cost as its active element, and the read-back below finds the cost
  // by this id.
  EXPECT_EQ(page.ActiveElementId(), created->CostItem()->GetHourCostId());
  EXPECT_EQ(QApplication::focusWidget(), created->CommentEdit());

  // A decimal amount keeps its decimals.
  created->CostEdit()->setText(QStringLiteral("123.45"));
  created->CostEdit()->setModified(true);
  emit created->CostEdit()->editingFinished();
  Spin();
  auto again = ReadAgain();
  // Without this flag the loop would pass silently when the cost is missing from storage.
  bool found = false;
  for (const auto& h : again->GetHourCostList())
    if (!h->GetIsDeleted() && h->GetHourCostId() == page.ActiveElementId()) {
      EXPECT_DOUBLE_EQ(h->GetHourCost(), 123.45);
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST_P(HourCostPageTest, ChangingTheDesignationKeepsAnAmountTheRowShowsRounded) {
  RemoveSeedRows();
  auto cost = Registry().NewHourCostItem();
  cost->SetHourCost(123.45);
  cost->SetCostCategory("Senior");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  // With no decimals the box shows 123 for a stored 123.45, so the text on screen is no longer the
  // full amount.
  SystemConfigValue(NSCV_CurrencyDecimals).ValueAsInt = 0;
  LoginAs(TSettingsLogin::Administrator);
  TQuillonHourCostFrame page(services_);
  page.Populate(Store());
  auto* row = page.Rows()[0];
  ASSERT_TRUE(row->CostItem());
  EXPECT_EQ(row->CostEdit()->text(), QStringLiteral("123"));
  // Only the designation is edited. If the row also saved the amount from its box, 123 would
  // replace 123.45 in storage.
  row->CommentEdit()->setText(QStringLiteral("Senior engineer"));
  row->CommentEdit()->setModified(true);
  emit row->CommentEdit()->editingFinished();
  auto again = ReadAgain();
  EXPECT_DOUBLE_EQ(again->GetHourCostItem(cost->GetHourCostId())->GetHourCost(), 123.45);
  EXPECT_EQ(again->GetHourCostItem(cost->GetHourCostId())->GetCostCategory(), "Senior engineer");
}

TEST_P(HourCostPageTest, ALoneCostKeepsItsDeleteDisabledAndInitialsShowAssignedPeople) {
  RemoveSeedRows();
  auto only = Registry().NewHourCostItem();
  only->SetHourCost(100);
  only->SetCostCategory("Standard");
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  // CD is added before AB, so the expected "AB ,CD" shows that the initials are sorted and not
  // listed in order of creation.
  for (const auto& [initials, first] : {std::pair{"CD", "Cid"}, std::pair{"AB", "Abe"}}) {
    auto p = AddPerson(initials, first, "Person");
    p->SetHourCostId(only->GetHourCostId());
  }
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  LoginAs(TSettingsLogin::Administrator);
  TQuillonHourCostFrame page(services_);
  page.Populate(Store());
  ASSERT_TRUE(page.Rows()[0]->CostItem());
  EXPECT_FALSE(page.Rows()[0]->DeleteButton()->isEnabled());
  // Calls the handler past the disabled button; the empty call list shows that it stops before any
  // recorded call.
  page.DeleteClicked(*page.Rows()[0]);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(page.Rows()[0]->AssignedTo()->text(), QStringLiteral("AB ,CD"));
}

TEST_P(HourCostPageTest, APersonWithoutTheRightSeesOnlyReadOnlyBoxesAndNoDeleteButtons) {
  RemoveSeedRows();
  // Two costs keep the rule for a lone cost out of play, so the missing delete buttons come from
  // the login alone.
  for (const auto& [amount, designation] : {std::pair{100, "Standard"}, std::pair{500, "Senior"}}) {
    auto cost = Registry().NewHourCostItem();
    cost->SetHourCost(amount);
    cost->SetCostCategory(designation);
  }
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  for (const TSettingsLogin login : {TSettingsLogin::Manager, TSettingsLogin::User}) {
    LoginAs(login);
    TQuillonHourCostFrame page(services_);
    page.Populate(Store());
    ASSERT_EQ(page.Rows().size(), 2u) << "no creation row";
    // The message after << is only evaluated when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(ChangeableEditors(page).isEmpty()) << ChangeableEditors(page).front()->objectName().toStdString();
    for (TQuillonHourCostFrame_Item* row : page.Rows()) {
      EXPECT_FALSE(row->CostEdit()->isEnabled());
      // The page is not shown in this test, so isVisible would be false for each button anyway;
      // isHidden tells whether the button itself was hidden.
      EXPECT_TRUE(row->DeleteButton()->isHidden());
    }
    // Typing into a box changes nothing.
    QTest::keyClicks(page.Rows()[0]->CostEdit(), "999");
    EXPECT_NE(page.Rows()[0]->CostEdit()->text(), QStringLiteral("999"));
  }
}

TEST_P(HourCostPageTest, TheAssignmentDialogKeepsPeopleOnTheCostAndLeavesImaginaryOnesOut) {
  auto a = Registry().NewHourCostItem();
  a->SetHourCost(100);
  a->SetCostCategory("A");
  auto b = Registry().NewHourCostItem();
  b->SetHourCost(200);
  b->SetCostCategory("B");
  // The costs are saved before their ids are given to the people below.
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  auto on = AddPerson("ON", "On", "Cost");
  on->SetHourCostId(b->GetHourCostId());
  auto off = AddPerson("OF", "Off", "Cost");
  off->SetHourCostId(a->GetHourCostId());
  auto ghost = AddPerson("GH", "Ghost", "Cost");
  ghost->SetImaginary(true);
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  LoginAs(TSettingsLogin::Administrator);
  THourCostAssignment_Dialog dialog;
  // The dialog is opened for cost B: "ON" is already on it, "OF" sits on cost A and "GH" is
  // imaginary.
  dialog.Populate(Registry(), b);
  QListWidget* list = dialog.List();
  QListWidgetItem* onItem = nullptr;
  QListWidgetItem* offItem = nullptr;
  int rows = 0;
  for (int i = 0; i < list->count(); ++i) {
    // Each entry carries its person id in UserRole. Searching by id keeps the test independent of
    // the list order and of other people in it.
    const int id = list->item(i)->data(Qt::UserRole).toInt();
    if (id == on->GetPersonID()) onItem = list->item(i);
    if (id == off->GetPersonID()) offItem = list->item(i);
    EXPECT_NE(id, ghost->GetPersonID());
    ++rows;
  }
  // Both pointers are used right after this, so a person missing from the list has to end the test
  // here.
  ASSERT_NE(onItem, nullptr);
  ASSERT_NE(offItem, nullptr);
  EXPECT_EQ(onItem->checkState(), Qt::Checked);
  // The entry is ticked and disabled, so the user cannot untick it: the dialog adds people to a
  // cost but does not take them off.
  EXPECT_FALSE(onItem->flags() & Qt::ItemIsEnabled);
  offItem->setCheckState(Qt::Checked);
  // Pressing OK has to store the change, because the next line reads the person back from storage
  // and expects the move from cost A to cost B.
  dialog.bOKClick();
  EXPECT_EQ(ReadAgain()->GetPersonsItem(off->GetPersonID())->GetHourCostId(), b->GetHourCostId());
}

INSTANTIATE_TEST_SUITE_P(Dialects, HourCostPageTest, ::testing::Values(db::Dialect::SQLite, db::Dialect::PostgreSQL),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
