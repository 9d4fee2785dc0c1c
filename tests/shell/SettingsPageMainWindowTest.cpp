// The settings page in the main window over the sample portfolio: Ctrl+8 opens it on About, every
// tab shows, a category renamed there is read back from the database, Ctrl+M reaches the work-type
// tab, and a second Ctrl+R during a reload is ignored. The first day of week stored among the user
// preferences lays out Report Time's week from the start, and so does one chosen on the page once
// the program starts anew.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/GlobalStates.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "model/reference/NorvaneCategory.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "settings/categories/TQuillonCategoriesSettingsFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "settings/system/SystemSettingsRows.h"
#include "settings/users/TQuillonUserSettingsFrame.h"
#include "settings/system/TQuillonSystemSettingsFrame.h"
#include "shell/support/SampleMainWindow.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/TTimeFrame.h"

namespace quillon::test {
namespace {

using SettingsPageInMainWindow = SampleMainWindowFixture;
using TTab = TQuillonSettingsFrame::TTab;

// Where a key the user types arrives: the focused control, else the window.
QWidget* KeyTarget(QWidget* Window) {
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Window;
}

TEST_F(SettingsPageInMainWindow, OpensWithCtrl8ShowsEveryTabStoresARenameAndReloadsOnce)
{
    OpenWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The sample's user is a manager; the settings are changed by an administrator.
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, Qt::Key_8);
    TQuillonSettingsFrame* page = window->SettingsFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->ActiveTab(), TTab::About);

    for (int i = 0; i < TQuillonSettingsFrame::kTabCount; ++i) {
        page->SelectTab(static_cast<TTab>(i));
        EXPECT_TRUE(page->MainTabControl()->currentWidget()->isVisible()) << i;
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("Text_Header"))->text(), page->MainTabControl()->tabText(i));
    }

    // A rename on the categories tab reaches the database.
    page->SelectTab(TTab::Categories);
    auto* categories = page->CategoriesPage();
    ASSERT_FALSE(categories->Rows().empty());
    auto* row = categories->Rows().front();
    const int32_t id = row->CategoryItem()->GetCategoryId();
    row->NameEdit()->setText(QStringLiteral("Renamed in settings"));
    row->NameEdit()->setModified(true);
    emit row->NameEdit()->editingFinished();
    {
        RegistryTestWorkstation reader(file->Params(), RegistryTestWorkstation::TSchema::Existing);
        ASSERT_TRUE(reader.Registry->UpdateFromStorage(false));
        EXPECT_EQ(reader.Registry->GetCategoryItem(id)->GetCategoryName(), "Renamed in settings");
    }

    // The main window forwards Ctrl+M to the work-type tab.
    page->SelectTab(TTab::WorkTypes);
    auto newTypes = [&] {
        int n = 0;
        for (const auto& w : window->Registry()->GetWorkTypeList())
            if (!w->GetIsDeleted() && w->GetWorkTypeName() == "New Work Type") ++n;
        return n;
    };
    const int before = newTypes();
    QTest::keyClick(KeyTarget(window.get()), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(newTypes(), before + 1);

    // A second Ctrl+R while the reload runs starts nothing.
    QTest::keyClick(KeyTarget(window.get()), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(page->IsReloading());
    QTest::keyClick(KeyTarget(window.get()), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading(); }, 60000));
    EXPECT_TRUE(page->MainTabControl()->isEnabled());
    EXPECT_EQ(page->ActiveTab(), TTab::WorkTypes);
}

// The first day of week stored before the start, the one chosen on the settings page, and the
// weekday Report Time's week starts on after the next start.
struct TFirstDayCase {
  const char* Name;
  int32_t Stored;
  const char* Chosen;
  Qt::DayOfWeek WeekStart;
};

class FirstDayOfWeekPreference : public SampleMainWindowFixture,
                                 public ::testing::WithParamInterface<TFirstDayCase> {
 protected:
  void TearDown() override {
    SampleMainWindowFixture::TearDown();
    // A new program starts with every signal down.
    SetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK, false);
  }

  // Opens the window as the demo does: made, then handed the user's settings read from Home.
  void Start(TNorvaneLocalConfig& Config) {
    OpenWindow(nullptr, false);
    ASSERT_TRUE(window);
    window->SetLocalConfig(&Config);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // The weekday of the first day of the week Report Time shows.
  Qt::DayOfWeek ReportTimeWeekStart() {
    PressPageKey(*window, Qt::Key_2);
    TTimeFrame* time = window->TimeFrame();
    if (time == nullptr || time->ReportTimeFrame() == nullptr) return Qt::DayOfWeek(0);
    return Qt::DayOfWeek(time->ReportTimeFrame()->WeekDateEditStart()->date().dayOfWeek());
  }

  QTemporaryDir home;
};

TEST_P(FirstDayOfWeekPreference, LaysOutReportTimeFromTheStart) {
  const TFirstDayCase& c = GetParam();
  {
    TNorvaneLocalConfig stored(home.path().toStdString());
    stored.Load();
    stored.UsedFirstDayOfWeek = c.Stored;
    ASSERT_TRUE(stored.Save().Ok);
  }
  TNorvaneLocalConfig config(home.path().toStdString());
  config.Load();
  Start(config);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ReportTimeWeekStart(), c.Stored == 7 ? Qt::Sunday : Qt::Monday) << "as stored";

  PressPageKey(*window, Qt::Key_8);
  TQuillonSettingsFrame* page = window->SettingsFrame();
  ASSERT_NE(page, nullptr);
  page->SelectTab(TTab::SystemSettings);
  QComboBox* choice = nullptr;
  for (auto* row : page->SystemSettingsPage()->PreferenceRows())
    if (row->PreferenceValue() == QZKUP_FirstDayOfWeek) choice = row->ComboBox();
  ASSERT_NE(choice, nullptr);
  // Chosen with the keyboard: the list focused, Up or Down to the day.
  choice->setFocus();
  const int wanted = choice->findText(QString::fromLatin1(c.Chosen));
  ASSERT_GE(wanted, 0);
  while (choice->currentIndex() != wanted)
    QTest::keyClick(choice, choice->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
  // The week already on Report Time stays as it was laid out; the next start lays out the choice.

  // The program ends and starts again on the same settings.
  window.reset();
  SetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK, false);
  TNorvaneLocalConfig reread(home.path().toStdString());
  reread.Load();
  Start(reread);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ReportTimeWeekStart(), c.WeekStart) << "after the start";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FirstDayOfWeekPreference,
    ::testing::Values(TFirstDayCase{"SundayChosen", 1, "Sunday", Qt::Sunday},
                      TFirstDayCase{"MondayChosenAfterSunday", 7, "Monday", Qt::Monday}),
    [](const ::testing::TestParamInfo<TFirstDayCase>& Info) { return std::string(Info.param.Name); });

// The side tabs show every caption whole down the page, at the window's least size ("Manage Data",
// not "e Data" beside scroll arrows) as at a large one.
TEST_F(SettingsPageInMainWindow, EverySideTabShowsItsCaptionWhole)
{
  OpenWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_8);
  TQuillonSettingsFrame* page = window->SettingsFrame();
  ASSERT_NE(page, nullptr);
  QTabBar* bar = page->MainTabControl()->tabBar();
  for (const QSize size : {QSize(1600, 1000), window->minimumSize()}) {
    const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
    window->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 10000)) << when;
    QApplication::processEvents();
    for (int i = 0; i < bar->count(); ++i) {
      EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << when << ": " << bar->tabText(i).toStdString();
      // Down the side, the caption runs along the tab's height.
      EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->tabText(i)), bar->tabRect(i).height())
          << when << ": " << bar->tabText(i).toStdString();
    }
  }
}

// The demo's database has no name to give: the settings export proposes no title rather than
// "Settings from " with nothing after it.
TEST_F(SettingsPageInMainWindow, TheDemosSettingsExportProposesNoHalfTitle)
{
    OpenWindow();
    ASSERT_TRUE(window);
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, Qt::Key_8);
    TQuillonSettingsFrame* page = window->SettingsFrame();
    ASSERT_NE(page, nullptr);
    page->SelectTab(TTab::Categories);
    auto* exportButton = page->CategoriesPage()->findChild<QToolButton*>(QStringLiteral("rExportButton"));
    ASSERT_NE(exportButton, nullptr);
    QString proposed = QStringLiteral("(no dialog)");
    WhenDialogOpens([&](TNorvaneObjectDialog& Dialog) {
        proposed = Dialog.findChild<QWidget*>(QStringLiteral("TemplateTitle"))->findChild<QLineEdit*>()->text();
    });
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposed == QString(); }, 10000));
}

// The Users tab's Cost column shows each person's hour-cost category and cost whole ("Senior
// engineer (¤ 10" was cut at the column's 120 pixels), under a caption as wide as the column.
TEST_F(SettingsPageInMainWindow, TheUsersCostColumnShowsEveryCostWhole)
{
    OpenWindow();
    ASSERT_TRUE(window);
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, Qt::Key_8);
    TQuillonSettingsFrame* page = window->SettingsFrame();
    ASSERT_NE(page, nullptr);
    page->SelectTab(TTab::Users);
    TQuillonUserSettingsFrame* users = page->UsersPage();
    ASSERT_NE(users, nullptr);
    int withCost = 0;
    for (int i = 0; i < users->List()->count(); ++i) {
        TUserListBoxItem* row = users->RowAt(i);
        ASSERT_NE(row, nullptr);
        auto* cost = row->findChild<QLabel*>(QStringLiteral("Cost"));
        if (cost->text().isEmpty()) continue;
        ++withCost;
        EXPECT_LE(cost->fontMetrics().horizontalAdvance(cost->text()), cost->contentsRect().width())
            << cost->text().toStdString();
        EXPECT_GE(cost->width(), 120);
    }
    EXPECT_GT(withCost, 0) << "the sample gives people hour costs";
}

// A new category's name typed into the creation row and Tab: the category is made, and the keys
// stay in its row's comment field, so the next keys typed are its comment, not a page switch.
TEST_F(SettingsPageInMainWindow, TabAfterANewCategorysNameLeavesTheKeysInItsRow)
{
    OpenWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, Qt::Key_8);
    TQuillonSettingsFrame* page = window->SettingsFrame();
    ASSERT_NE(page, nullptr);
    page->SelectTab(TTab::Categories);
    auto* categories = page->CategoriesPage();
    const size_t before = categories->Rows().size();
    ASSERT_GE(before, 1U);
    QLineEdit* name = categories->Rows().back()->NameEdit();
    ASSERT_EQ(categories->Rows().back()->CategoryItem(), nullptr) << "the creation row";
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->isVisible(); }, 10000));
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("Research"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return categories->Rows().size() == before + 1; }, 10000));
    auto* created = categories->Rows()[before - 1];
    ASSERT_NE(created->CategoryItem(), nullptr);
    EXPECT_EQ(created->CategoryItem()->GetCategoryName(), "Research");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == static_cast<QWidget*>(created->CommentEdit()); }, 10000));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    EXPECT_TRUE(page->isVisible()) << "the page stays";
    EXPECT_EQ(created->CommentEdit()->text(), QStringLiteral("2"));
}

}  // namespace
}  // namespace quillon::test
