// The main window over the demo edition's SQLite file: the tables are created in the file and
// every page opens.

#include <QTest>

#include <gtest/gtest.h>

#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "shell/TMainTabSelect.h"
#include "shell/TQuillonMainForm.h"
#include "shell/support/PageChange.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"
#include "widgets/QtMainThreadDispatcher.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon::test {
namespace {

TEST(MainWindowOnSqlite, CreatesTheTablesAndOpensEveryPage)
{
    InstallQtMainThreadDispatcher();
    auto messages = std::make_shared<TScriptedMessageService>();
    TMessageServiceGuard guard(messages);
    TempSqliteFile file;
    SetCurrentLogin("demo", "", true);
    std::vector<int> tourEvents;
    {
        TQuillonMainForm window;
        window.SetTerminateHandler([] { FAIL() << "the demo edition must not end"; });
        window.SetDemoEdition([&](int code) { tourEvents.push_back(code); });
        window.PrepareDataModule(file.Params());
        ASSERT_TRUE(window.DataModule()->Connect()) << window.DataModule()->ConnectionErrorMsg();
        window.Init(true, true, true);
        ASSERT_FALSE(window.IsTerminating());
        ASSERT_EQ(messages->Shown().size(), 1u);
        window.show();
        for (int tab = 1; tab < kMainTabCount; ++tab) {
            // A page that builds its rows in the background holds the loading state, during which
            // the tab bar takes no clicks: the change waits until the page has settled.
            ASSERT_TRUE(ShowPage(window, TabFromIndex(tab), PageChangeBy::Click)) << tab;
            ASSERT_NE(window.CurrentPage(), nullptr) << tab;
            EXPECT_TRUE(window.CurrentPage()->isVisible()) << tab;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.IsCheckingForNewData(); }, 10000));
    }
    // The guided tour hears every page change: home at start-up, then the seven others; the time
    // page also tells which of its sub-pages it shows (14: report time) as it opens, and the data
    // page its first sub-page, Project Reports (41).
    EXPECT_EQ(tourEvents, (std::vector<int>{6, 14, 7, 8, 9, 10, 11, 41, 12, 13}));
    ClearCurrentLogin();
    MainThreadDispatcher::Install(nullptr);
}

}  // namespace
}  // namespace quillon::test
