#include "shell/support/SampleMainWindow.h"

#include <QTest>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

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
    std::call_once(once, [] {
        folder = std::make_unique<TempSqliteFile>();
        path = folder->Folder() / "sample.db";
        sample::BuildSamplePortfolio(path.string());
    });
    return path;
}

// The font warnings Qt gave while a test ran; any thread may add to them.
std::mutex fontWarningsMutex;
std::vector<std::string> fontWarnings;
QtMessageHandler handlerBefore = nullptr;

void RecordFontWarnings(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Message.contains(QLatin1String("QFont::"))) {
        std::lock_guard lock(fontWarningsMutex);
        fontWarnings.push_back(Message.toStdString());
    }
    if (handlerBefore != nullptr)
        handlerBefore(Type, Context, Message);
}

}  // namespace

void SampleMainWindowFixture::SetUp()
{
    {
        std::lock_guard lock(fontWarningsMutex);
        fontWarnings.clear();
    }
    handlerBefore = qInstallMessageHandler(RecordFontWarnings);
    previousHandler_ = handlerBefore;
    InstallQtMainThreadDispatcher();
    messageGuard = std::make_unique<TMessageServiceGuard>(messages);
    file = std::make_unique<TempSqliteFile>();
    std::filesystem::copy_file(SampleFile(), file->Params().file, std::filesystem::copy_options::overwrite_existing);
    SetCurrentLogin("Demo User", "sample", false);
}

void SampleMainWindowFixture::TearDown()
{
    window.reset();
    SetScenarioLevel(0);
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
    messageGuard.reset();
    file.reset();
    MainThreadDispatcher::Install(nullptr);
    qInstallMessageHandler(previousHandler_);
    std::lock_guard lock(fontWarningsMutex);
    for (const std::string& warning : fontWarnings)
        ADD_FAILURE() << "Qt font warning: " << warning;
    fontWarnings.clear();
}

void SampleMainWindowFixture::OpenWindow(TNorvaniaGetNewsAgent* Agent, bool Show)
{
    window = std::make_unique<TQuillonMainForm>();
    window->SetTerminateHandler([this] { ++terminateCalls; });
    if (Agent != nullptr)
        window->SetNewsAgent(Agent);
    window->PrepareDataModule(file->Params());
    ASSERT_TRUE(window->DataModule()->Connect()) << window->DataModule()->ConnectionErrorMsg();
    window->Init(true, false, false);
    ASSERT_FALSE(window->IsTerminating());
    window->Init(false, true, false);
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
