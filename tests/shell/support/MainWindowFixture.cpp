/*
 * Takes a main window through its start over a temporary database and takes everything down again
 * afterwards. SetUp prepares what the window relies on, but a test makes the window itself by
 * calling OpenWindow or OpenWindowOn. The preparation steps run one by one with checks between
 * them, so a failure shows which step broke.
 */
#include "shell/support/MainWindowFixture.h"

#include <QTest>

#include "core/MainThreadDispatcher.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace quillon::test {

void MainWindowFixture::SetUp()
{
    QUILLON_SKIP_WITHOUT_POSTGRES();
    fontWarnings = std::make_unique<TQtFontWarningCheck>();
    InstallQtMainThreadDispatcher();
    messageGuard = std::make_unique<TMessageServiceGuard>(messages);
    database = std::make_unique<TempPgDatabase>();
    SetCurrentLogin(database->Params().user.empty() ? "postgres" : database->Params().user, database->Name(), true);
}

// Also runs when SetUp ended early, so the pointers may be null. The window goes first, while the
// database, message service and dispatcher it uses still exist; the font check goes last and so
// covers the teardown too.
void MainWindowFixture::TearDown()
{
    window.reset();
    SetScenarioLevel(0);
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
    messageGuard.reset();
    database.reset();
    MainThreadDispatcher::Install(nullptr);
    fontWarnings.reset();
}

void MainWindowFixture::OpenWindow(bool Show, int32_t Person)
{
    if (Person <= 0) {
        OpenWindowOn(database->Params(), Show, {});
        return;
    }
    // The person is looked up in the window's registry, so this has to wait until the rows are
    // loaded.
    OpenWindowOn(database->Params(), Show, [this, Person] {
        SetCurrentUser(window->Registry()->GetPersonsItem(Person));
        ASSERT_NE(GetCurrentUser(), nullptr);
    });
}

void MainWindowFixture::OpenWindowOn(const db::ConnectionParams& Params, bool Show,
                                     const std::function<void()>& AfterLoad)
{
    window = std::make_unique<TQuillonMainForm>();
    // Both handlers are set before the first Init, so an end or restart asked for during the steps
    // is counted as well.
    window->SetTerminateHandler([this] { ++terminateCalls; });
    // A restart would start the test program again: it is recorded instead.
    window->SetRestartStarter([this](const QString&, const QStringList&) {
        ++restartCalls;
        return true;
    });
    window->PrepareDataModule(Params);
    ASSERT_TRUE(window->DataModule()->Connect()) << window->DataModule()->ConnectionErrorMsg();
    window->Init(true, false, false);
    ASSERT_FALSE(window->IsTerminating());
    window->Init(false, true, false);
    if (AfterLoad)
        AfterLoad();
    window->Init(false, false, true);
    ASSERT_TRUE(window->IsInitialised());
    if (Show) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
}

bool MainWindowFixture::WaitForChecks(int Count)
{
    // Reaching Count is not enough: a check still under way must finish too.
    return QTest::qWaitFor([&] { return window->CompletedChecks() >= Count && !window->IsCheckingForNewData(); },
                           20000);
}

}  // namespace quillon::test
