// The main window on a real PostgreSQL database: start-up, the eight pages, page switching, the
// shortcut items, the leave checks, the minimum size and the new-data check.

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/TMainTabSelect.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/scenario/TScenarioModeScenarioFrame.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "shell/support/MainWindowFixture.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon::test {
namespace {

using MainWindow = MainWindowFixture;

// Each test starts from a fixture window on its own database and drives it by tab clicks, menu
// actions, key events or direct handler calls. It then compares what the window reports: selected
// tab, visible page frames, caption, timers and check counters. The new-data checks run in the
// background, so tests that count them first wait for the start-up check and then measure from a
// baseline. Two subclasses swap in a work-schedule page that reports edits when it is left, and
// the stored row is read back through SQL. The recalculation flag and the scenario level are set
// through global functions, so the tests that touch the flag put it back to false.
struct PageCase {
  TMainTabEnum Tab;
  const char* Title;
  TNorvaneWriteLogCategories Categories;
};

// One row per tab, with Home first because a newly opened window already shows it. The page-switch
// test relies on this when it counts the changes.
const PageCase kPages[] = {
    {QZK_TAB_HOME, "Home", {NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_WORK}},
    {QZK_TAB_TIME, "Report Time", {NWLC_STRUCTURAL}},
    {QZK_TAB_KALENDAR, "Work Schedule", {NWLC_SCHEDULE}},
    {QZK_TAB_ZEPHRA, "Zephra View", {NWLC_STRUCTURAL, NWLC_SCHEDULE}},
    {QZK_TAB_LUMIO, "Lumio View", {NWLC_STRUCTURAL, NWLC_SCHEDULE}},
    {QZK_TAB_PRIO, "Milestone Priority List", {NWLC_STRUCTURAL, NWLC_SCHEDULE}},
    {QZK_TAB_DATA, "Reports", {NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK}},
    {QZK_TAB_SETTINGS, "Settings", {NWLC_STRUCTURAL}},
};

// The search goes through the whole widget tree below the workspace, and isVisible is false while
// any ancestor is hidden. Comparing the result with a one-element list therefore proves both that
// the right page is shown and that no other page is left showing behind it.
std::vector<TQuillonPageFrame*> VisiblePages(TQuillonMainForm& window)
{
    std::vector<TQuillonPageFrame*> shown;
    for (TQuillonPageFrame* page : window.WorkspaceLayout()->findChildren<TQuillonPageFrame*>()) {
        if (page->isVisible())
            shown.push_back(page);
    }
    return shown;
}

TEST_F(MainWindow, OpensOnANewDatabaseWithTheHomePageAndServiceCaption)
{
    OpenWindow();
    // The one question of a new database: create the tables.
    ASSERT_EQ(messages->Shown().size(), 1u);
    // The size assertion just above ends the test when no message was recorded, so index 0 is
    // valid here.
    EXPECT_EQ(messages->Shown()[0].Text,
              QStringLiteral("Database does not contain Quillon tables. Do you wish to create them?"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("The Quillon            Root @ ") + QString::fromStdString(database->Name()));
    EXPECT_EQ(window->SelectedTab(), QZK_TAB_HOME);
    ASSERT_NE(window->HomeFrame(), nullptr);
    EXPECT_EQ(VisiblePages(*window), std::vector<TQuillonPageFrame*>{window->HomeFrame()});
    EXPECT_TRUE(window->MainTabSelect()->IsTabMarked(QZK_TAB_HOME));
    EXPECT_TRUE(window->GetNewsTimer()->isActive());
    EXPECT_EQ(terminateCalls, 0);
}

TEST_F(MainWindow, TabBarSwitchesEveryPageShowingOnlyThatPage)
{
    OpenWindow();
    // Attached after the window is open, so the home page chosen at start-up is not counted.
    QSignalSpy changes(window.get(), &TQuillonMainForm::PageChanged);
    // The tab bar ignores a click while a page is loading in the background (the resource view
    // builds its rows on a worker): a user's next click comes after the page has settled.
    const auto select = [&](TMainTabEnum Tab) { ASSERT_TRUE(ShowPage(*window, Tab, PageChangeBy::Click)); };
    // Home is already selected, so its row is skipped: eight rows give seven switches and seven
    // PageChanged signals.
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.Title);
        if (page.Tab == window->SelectedTab())
            continue;
        select(page.Tab);
        EXPECT_EQ(window->SelectedTab(), page.Tab);
        TQuillonPageFrame* current = window->CurrentPage();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->Title(), QString::fromLatin1(page.Title));
        EXPECT_EQ(VisiblePages(*window), std::vector<TQuillonPageFrame*>{current});
        EXPECT_EQ(window->InterestingDataCategories().Bits(), page.Categories.Bits());
        // Either state is right, depending on how far the background check has come: the timer is
        // waiting for the next check, or a check is running now.
        EXPECT_TRUE(window->CheckDataTimer()->isActive() || window->IsCheckingForNewData());
    }
    EXPECT_EQ(changes.count(), kMainTabCount - 1);
    // Coming back shows the frame made the first time.
    select(QZK_TAB_ZEPHRA);
    // The pointer is kept to prove that a page is hidden and reused rather than built again on the
    // next visit.
    TQuillonPageFrame* board = window->CurrentPage();
    select(QZK_TAB_HOME);
    select(QZK_TAB_ZEPHRA);
    EXPECT_EQ(window->CurrentPage(), board);
    EXPECT_TRUE(WaitForChecks(1));
}

TEST_F(MainWindow, ReselectingTheShownTabDoesNothingButADirectHomeCallChecksAgain)
{
    OpenWindow();
    // The start-up check has to finish first. Otherwise it could still be running at the
    // IsCheckingForNewData assertion, or raise the count after the baseline is taken.
    ASSERT_TRUE(WaitForChecks(1));
    QSignalSpy changes(window.get(), &TQuillonMainForm::PageChanged);
    const int checks = window->CompletedChecks();
    ShowPage(*window, QZK_TAB_HOME, PageChangeBy::Click);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(window->IsCheckingForNewData());

    // Calling the handler directly bypasses the tab bar, which drops a click on the selected tab.
    // The handler signals a page change and starts a check even though the tab stays the same.
    window->OnTabChangeHandler(QZK_TAB_HOME);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(WaitForChecks(checks + 1));
}

TEST_F(MainWindow, ShortcutItemsCarryTheTwentyOneTexts)
{
    OpenWindow(false);
    // Ten Ctrl items, F1 and ten Cmd items make 21. The lists are compared whole, so the order of
    // the menu matters too.
    const QStringList expected = {"Ctrl+R", "Ctrl+S", "Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5",
                                  "Ctrl+6", "Ctrl+7", "Ctrl+8", "F1",     "Cmd+R",  "Cmd+S",  "Cmd+1",
                                  "Cmd+2",  "Cmd+3",  "Cmd+4",  "Cmd+5",  "Cmd+6",  "Cmd+7",  "Cmd+8"};
    QStringList texts;
    for (QAction* item : window->ShortCutsMenu()->actions()) {
        texts << item->text();
        // The Ctrl items and F1 are keys of the window; Cmd is the same key here and keeps its text.
        if (item->text().startsWith(u"Cmd"))
            EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
        else
            EXPECT_EQ(item->shortcut(), QKeySequence(item->text())) << item->text().toStdString();
    }
    EXPECT_EQ(texts, expected);
}

struct ShortcutCase {
  const char* Name;
  const char* Text;
  bool ScenarioMode;
  // Every case starts on the work schedule page, so QZK_TAB_KALENDAR here means that the shortcut
  // left the page alone.
  TMainTabEnum Expected;
};

class MainWindowShortcuts : public MainWindowFixture, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(MainWindowShortcuts, SelectThePageTheyName)
{
    const ShortcutCase& c = GetParam();
    OpenWindow();
    ShowPage(*window, QZK_TAB_KALENDAR, PageChangeBy::Click);
    // Switched on after the work schedule page is open, so the mode affects the shortcut and not
    // the way to the start page.
    if (c.ScenarioMode)
        SetScenarioLevel(1);
    // Triggering the action itself, not a key press, also reaches the Cmd items, which have no key
    // bound to them.
    for (QAction* item : window->ShortCutsMenu()->actions()) {
        if (item->text() == QLatin1String(c.Text))
            item->trigger();
    }
    EXPECT_EQ(window->SelectedTab(), c.Expected);
}

// Ctrl+2 appears in both modes: normally it goes from the work schedule to the time page, in
// scenario mode it stays put. Ctrl+1 still works in scenario mode, so the mode does not block
// every shortcut.
INSTANTIATE_TEST_SUITE_P(
    Texts, MainWindowShortcuts,
    ::testing::Values(ShortcutCase{"Ctrl1", "Ctrl+1", false, QZK_TAB_HOME},
                      ShortcutCase{"Ctrl2", "Ctrl+2", false, QZK_TAB_TIME},
                      ShortcutCase{"Cmd4", "Cmd+4", false, QZK_TAB_ZEPHRA},
                      ShortcutCase{"Ctrl8", "Ctrl+8", false, QZK_TAB_SETTINGS},
                      ShortcutCase{"Ctrl2InScenarioMode", "Ctrl+2", true, QZK_TAB_KALENDAR},
                      ShortcutCase{"Cmd2InScenarioMode", "Cmd+2", true, QZK_TAB_KALENDAR},
                      ShortcutCase{"Ctrl1InScenarioMode", "Ctrl+1", true, QZK_TAB_HOME},
                      ShortcutCase{"ReloadStaysOnPage", "Ctrl+R", false, QZK_TAB_KALENDAR}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.Name); });

TEST_F(MainWindow, CtrlTwoOnTheKeypadInScenarioModeChangesNothing)
{
    OpenWindow();
    ShowPage(*window, QZK_TAB_PRIO, PageChangeBy::Click);
    SetScenarioLevel(1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    // True means the key was consumed, although the page stays the same. Ctrl+3 below does switch,
    // which shows that the keypad path itself works in scenario mode.
    EXPECT_TRUE(window->FormKeyDown(&key));
    EXPECT_EQ(window->SelectedTab(), QZK_TAB_PRIO);
    QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    window->FormKeyDown(&three);
    EXPECT_EQ(window->SelectedTab(), QZK_TAB_KALENDAR);
    // Without Ctrl a digit belongs to the focused control.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier);
    EXPECT_FALSE(window->FormKeyDown(&plain));
    EXPECT_EQ(window->SelectedTab(), QZK_TAB_KALENDAR);
}

// A work-schedule page holding rule changes that need a recalculation: it edits a person row when
// asked whether it may be left, as a page whose rules were edited would have.
class EditedWorkSchedule final : public TWorkScheduleFrame {
public:
    EditedWorkSchedule(QWidget* parent, std::shared_ptr<TNorvaneDataRegistry> registry)
        : TWorkScheduleFrame(parent), registry_(std::move(registry))
    {
    }
    // Returns false together with Changed set to true, the strongest objection a page can raise.
    // The edit is made in the registry and no save is asked for here, so finding it in the
    // database proves that the window saved it.
    bool IsItOkToLeave(bool& Changed) override
    {
        ++asked;
        registry_->GetPersonsItem(1)->SetFirstName("Edited");
        Changed = true;
        return false;
    }
    int asked = 0;

private:
    std::shared_ptr<TNorvaneDataRegistry> registry_;
};

class WindowWithEditedSchedule final : public TQuillonMainForm {
protected:
    // The window calls this when it needs the page. The frame is handed its parent widget, and it
    // shares the window's registry so that its edit lands in the data the window saves.
    TWorkScheduleFrame* NewWorkScheduleFrame(QWidget* parent) override
    {
        return new EditedWorkSchedule(parent, Registry());
    }
};

class MainWindowWithEditedSchedule : public MainWindowFixture {
 protected:
  // Start-up is spelled out because the window must be of the derived type. The order matters:
  // parameters, connection, Init, then show. A failed ASSERT leaves only this helper, not the
  // calling test.
  void OpenWindowWithEditedSchedule()
  {
      window = std::make_unique<WindowWithEditedSchedule>();
      window->SetTerminateHandler([this] { ++terminateCalls; });
      window->PrepareDataModule(database->Params());
      ASSERT_TRUE(window->DataModule()->Connect());
      window->Init(true, true, true);
      window->show();
  }
  // Reads through a connection of its own, so it sees what was committed and not what the window
  // holds in memory. A missing row gives a readable text instead of a failed field read.
  std::string StoredFirstNameOfPersonOne()
  {
      auto check = database->Connect();
      db::Query q(check);
      q.OpenSQL("SELECT firstname FROM quillon.persons WHERE personid = 1");
      return q.Eof() ? std::string("(no row)") : q.FieldByName("firstname").AsString();
  }
};

TEST_F(MainWindowWithEditedSchedule, LeavingTheWorkSchedulePageWithChangesSavesAndAsksForARecalculation)
{
    OpenWindowWithEditedSchedule();
    // Cleared first, so that a true value afterwards can only come from leaving the page.
    SetGlobalState(NorvaneGlobalState_RECALC, false);

    ShowPage(*window, QZK_TAB_KALENDAR, PageChangeBy::Click);
    ShowPage(*window, QZK_TAB_LUMIO, PageChangeBy::Click);

    EXPECT_EQ(window->SelectedTab(), QZK_TAB_LUMIO);  // never refused
    EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RECALC));
    EXPECT_EQ(StoredFirstNameOfPersonOne(), "Edited");
    SetGlobalState(NorvaneGlobalState_RECALC, false);
}

TEST_F(MainWindowWithEditedSchedule, ClosingTheWindowOnTheWorkSchedulePageSavesItsChangesFirst)
{
    OpenWindowWithEditedSchedule();
    ShowPage(*window, QZK_TAB_KALENDAR, PageChangeBy::Click);

    // Closing has to go through the same leave step as a tab change; otherwise the edit made in
    // IsItOkToLeave would not reach the database.
    window->close();
    EXPECT_FALSE(window->CheckDataTimer()->isActive());
    EXPECT_EQ(StoredFirstNameOfPersonOne(), "Edited");
    SetGlobalState(NorvaneGlobalState_RECALC, false);
}

TEST_F(MainWindow, NeverShrinksBelowItsMinimumSize)
{
    OpenWindow();
    // Both sides are below the minimum, so 500 x 500 becomes 660 x 620, while 900 x 700 below
    // exceeds it and is kept.
    window->resize(500, 500);
    EXPECT_EQ(window->size(), QSize(660, 620));
    window->resize(900, 700);
    EXPECT_EQ(window->size(), QSize(900, 700));
}

TEST_F(MainWindow, ACheckThatFailsOnceKeepsPolling)
{
    OpenWindow();
    ASSERT_TRUE(WaitForChecks(1));
    auto admin = database->Connect();
    // With the table renamed, the next check fails on the server while the connection itself stays
    // good.
    admin->ExecuteScript("ALTER TABLE quillon.writelog RENAME TO writelog_away;");
    const int before = window->CompletedChecks();
    window->CheckForNewDataInBackground();
    ASSERT_TRUE(WaitForChecks(before + 1));
    EXPECT_EQ(window->FailedChecks(), 1);
    EXPECT_TRUE(window->CheckDataTimer()->isActive());

    admin->ExecuteScript("ALTER TABLE quillon.writelog_away RENAME TO writelog;");
    window->CheckForNewDataInBackground();
    ASSERT_TRUE(WaitForChecks(before + 2));
    // The failure count is a running total: the successful check neither raises it nor sets it
    // back to 0.
    EXPECT_EQ(window->FailedChecks(), 1);
    EXPECT_TRUE(window->CheckDataTimer()->isActive());
}

TEST_F(MainWindow, ChecksAskedForWhileOneRunsFollowItOnceInsteadOfPilingUp)
{
    OpenWindow();
    ASSERT_TRUE(WaitForChecks(1));
    const int before = window->CompletedChecks();
    // The first call starts a check and the other four merge into one follow-up, so five requests
    // add 2 to the count, not 5.
    for (int i = 0; i < 5; ++i)
        window->CheckForNewDataInBackground();
    ASSERT_TRUE(WaitForChecks(before + 2));
    // Leaves time for a surplus third check to finish and show up in the count.
    QTest::qWait(200);
    EXPECT_EQ(window->CompletedChecks(), before + 2);
}

}  // namespace
}  // namespace quillon::test

namespace quillon::test {
namespace {

TEST_F(MainWindow, ScenarioModeChangesTheCaptionAndSwitchingItOffRebuildsTheHomePage)
{
    OpenWindow();
    SetScenarioLevel(7);  // no such scenario row
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("       SCENARIO MODE")));
    // Home is already selected, so the handler is called directly. In scenario mode the same tab
    // shows the scenario frame instead of the home frame.
    window->OnTabChangeHandler(QZK_TAB_HOME);
    ASSERT_NE(window->ScenarioFrame(), nullptr);
    EXPECT_EQ(window->CurrentPage(), static_cast<TQuillonPageFrame*>(window->ScenarioFrame()));

    QSignalSpy changes(window.get(), &TQuillonMainForm::PageChanged);
    // Level 0 ends the mode and changes the page by itself, with no tab call from the test; the
    // spy expects exactly one change.
    SetScenarioLevel(0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("SCENARIO")));
    EXPECT_EQ(VisiblePages(*window), std::vector<TQuillonPageFrame*>{window->HomeFrame()});
}

TEST_F(MainWindow, DecliningToCreateTheTablesEndsTheProgram)
{
    // The answer has to be in place before Init, which asks the question while it runs.
    messages->Answer(TQuillonMessageButton::No);
    window = std::make_unique<TQuillonMainForm>();
    window->SetTerminateHandler([this] { ++terminateCalls; });
    window->PrepareDataModule(database->Params());
    ASSERT_TRUE(window->DataModule()->Connect());
    window->Init(true, false, false);
    EXPECT_TRUE(window->IsTerminating());
    // The handler only counts, so the test process lives on and can check that the end was
    // requested exactly once.
    EXPECT_EQ(terminateCalls, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, AnExceptionThatReachesTheEventLoopIsShown)
{
    // Called without a window object. The exception's what() text must arrive unchanged as one
    // error message.
    TQuillonMainForm::ApplicationException(std::runtime_error("Lost the thread"));
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].Kind, TQuillonMessageKind::Error);
    EXPECT_EQ(messages->Shown()[0].Text, QStringLiteral("Lost the thread"));
}

}  // namespace
}  // namespace quillon::test
