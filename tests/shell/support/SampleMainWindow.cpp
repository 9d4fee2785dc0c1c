/*
 * Builds one sample portfolio per test program, gives each test its own copy and starts the main
 * window on it in three separate Init steps. SetUp prepares what the window depends on, the test
 * then calls OpenWindow, and TearDown removes the window before those things. OpenWindow checks
 * with ASSERT macros, which only leave OpenWindow itself, so after a failure the calling test goes
 * on unless it checks for it.
 */
#include "shell/support/SampleMainWindow.h"

#include <QTest>

#include <filesystem>
#include <mutex>

#include "core/MainThreadDispatcher.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace quillon::test {
namespace {

// The sample portfolio, built once per test program and only copied after that.
const std::filesystem::path& SampleFile()
{
    static std::unique_ptr<TempSqliteFile> folder;
    static std::filesystem::path path;
    static std::once_flag once;
    // If building throws, the flag stays unset and the next test tries again in a new folder.
    std::call_once(once, [] {
        folder = std::make_unique<TempSqliteFile>();
        path = folder->Folder() / "sample.db";
        sample::BuildSamplePortfolio(path.string());
    });
    return path;
}

}  // namespace

void SampleMainWindowFixture::SetUp()
{
    fontWarnings = std::make_unique<TQtFontWarningCheck>();
    InstallQtMainThreadDispatcher();
    messageGuard = std::make_unique<TMessageServiceGuard>(messages);
    file = std::make_unique<TempSqliteFile>();
    std::filesystem::copy_file(SampleFile(), file->Params().file, std::filesystem::copy_options::overwrite_existing);
    SetCurrentLogin("Demo User", "sample", false);
}

void SampleMainWindowFixture::TearDown()
{
    // The window goes first, while the user, message service, file and dispatcher it was started
    // with still exist.
    window.reset();
    SetScenarioLevel(0);
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
    messageGuard.reset();
    file.reset();
    MainThreadDispatcher::Install(nullptr);
    fontWarnings.reset();
}

void SampleMainWindowFixture::OpenWindow(TNorvaniaGetNewsAgent* Agent, bool Show)
{
    window = std::make_unique<TQuillonMainForm>();
    window->SetTerminateHandler([this] { ++terminateCalls; });
    // A restart would start the test program again: it is recorded instead.
    window->SetRestartStarter([this](const QString&, const QStringList&) {
        ++restartCalls;
        return true;
    });
    if (Agent != nullptr)
        window->SetNewsAgent(Agent);
    window->PrepareDataModule(file->Params());
    ASSERT_TRUE(window->DataModule()->Connect()) << window->DataModule()->ConnectionErrorMsg();
    window->Init(true, false, false);
    ASSERT_FALSE(window->IsTerminating());
    window->Init(false, true, false);
    // The persons are there only after the load step, and the start-up step below needs the
    // current user set. The loop has no break, so the last person named "Demo" wins.
    for (const auto& person : window->Registry()->GetPersonsList()) {
        if (person && person->GetFirstName() == "Demo")
            SetCurrentUser(person);
    }
    ASSERT_NE(GetCurrentUser(), nullptr);
    window->Init(false, false, true);
    ASSERT_TRUE(window->IsInitialised());
    if (Show) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
}

}  // namespace quillon::test
