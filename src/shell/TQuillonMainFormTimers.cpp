// The main window's timers: the debug caption, the periodic news request, the new-data check with
// its restart question, and the relayout after resizing.

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <string>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/TMainTabSelect.h"
#include "shell/TQuillonMainForm.h"
#include "shell/login/QuillonDatabaseKey.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/board/page/TZephraFrame.h"
#include "widgets/CheckMarkAnimator.h"
#include "widgets/MessageService.h"
#include "widgets/OpenUrlUtil.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {

void TQuillonMainForm::DebugInfoTimerTimer()
{
    QString caption = kCaptionBase;
    if (IsServiceLogin()) {
        caption += QString::fromStdString(GetCurrentUserName());
    } else if (const auto user = GetCurrentUser()) {
        caption += QString::fromStdString(user->GetFirstName()) + u' ' + QString::fromStdString(user->GetLastName());
    }
    const auto& pool = ADM->GetConnectionPool();
    caption += QStringLiteral(" @ ") + QString::fromStdString(ADM->GetConnection()->Params().database) +
               QString(26, u' ') + QString::number(pool->CountBusy()) + u'/' + QString::number(pool->CountFree());
    setWindowTitle(caption);
}

void TQuillonMainForm::GetNewsTimerTimer()
{
    RequestNews(false);
}

void TQuillonMainForm::RequestNews(bool StartUp)
{
    if (!newsAgent_)
        return;
    // The installation facts are the About page's too: gathered with or without a web service.
    if (StartUp) {
        const db::ConnectionParams& params = ADM->GetConnection()->Params();
        newsAgent_->PrepareInformation(*DR, QString::fromStdString(params.database),
                                       QString::fromStdString(params.host));
        newsAgent_->DatabaseKey = QString::fromStdString(ReadDatabaseIdentityKey(ADM->GetQuery()));
    }
    if (!newsAgent_->IsConfigured())
        return;
    // The agent queues the answer on itself; the window may be gone by then.
    const QPointer<TQuillonMainForm> self(this);
    newsAgent_->GetNews(
        [self](TNorvaniaGetNewsAgent& agent) {
            if (self)
                self->NewsArrived(agent);
        },
        StartUp);
}

void TQuillonMainForm::NewsArrived(TNorvaniaGetNewsAgent& Agent)
{
    // Every answer goes to the home page, news or not: it also tells of releases and updates.
    if (homeFrame_ != nullptr)
        homeFrame_->UpdateNews(Agent.Answer());
}

void TQuillonMainForm::CheckForNewDataInBackground()
{
    checkDataTimer_->stop();
    if (shutDown_ || !stepThreeDone_)
        return;
    // One check at a time: a request while one runs makes it run once more when it ends.
    if (checkRunning_) {
        checkRequestedAgain_ = true;
        return;
    }
    if (checkThread_.joinable())
        checkThread_.join();
    checkRunning_ = true;
    // The thread keeps the registry and the pool alive; it reaches the window only through a
    // queued call, and the window joins the thread before it goes.
    const std::shared_ptr<TNorvaneDataRegistry> registry = DR;
    const std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool = ADM->GetConnectionPool();
    const TNorvaneWriteLogCategories categories = interestingDataCategories_;
    checkThread_ = std::thread([this, registry, pool, categories] {
        bool newData = false;
        bool failed = false;
        try {
            newData = registry->CheckForNewData(categories);
            if (!newData) {
                pool->CalcMaxPoolSize(registry->GetServerInfoUsedConnections(true));
                pool->AdjustPool();
            }
        } catch (const std::exception& e) {
            failed = true;
            LogPrint(std::string("The check for new data failed: ") + e.what(), LogPrintLevel_Error);
        } catch (...) {
            failed = true;
            LogPrint("The check for new data failed", LogPrintLevel_Error);
        }
        QMetaObject::invokeMethod(this, [this, newData, failed] { CheckEnded(newData, failed); },
                                  Qt::QueuedConnection);
    });
}

void TQuillonMainForm::CheckEnded(bool NewData, bool Failed)
{
    checkRunning_ = false;
    ++completedChecks_;
    if (Failed)
        ++failedChecks_;
    if (shutDown_)
        return;
    if (NewData)
        NewDataFound();
    else
        checkDataTimer_->start();  // also after a failure: polling goes on
    if (checkRequestedAgain_) {
        checkRequestedAgain_ = false;
        CheckForNewDataInBackground();
    }
}

void TQuillonMainForm::NewDataFound()
{
    SetGlobalState(NorvaneGlobalState_RELOAD, true);
    checkDataTimer_->start();
    if (DR->CompareSWandActualDBVersion() >= 0 || !restartThrottle_.ShouldAsk())
        return;
    const bool restart = AskYesNo(
        TQuillonMessageKind::Warning,
        QStringLiteral("The database has been updated by a service user and is no longer compatible with this "
                       "version of The Quillon. It is recomended that you restart and update The Quillon to a "
                       "compatible version. Restart Now?"),
        this);
    restartThrottle_.QuestionAnswered();
    if (restart) {
        hide();
        if (restartStarter_)
            restartStarter_(QCoreApplication::applicationFilePath(), {});
        else
            OpenUrlUtil_StartProgram(QCoreApplication::applicationFilePath(), {});
        CloseProgram();
    }
}

void TQuillonMainForm::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    overlayLayout_->setGeometry(rect());
    overlayLayout_->raise();
    SkAPB_CheckMark->setGeometry(rect().adjusted(120, 120, -120, -120));
    if (SkAPB_CheckMark->isVisible())
        SkAPB_CheckMark->raise();
    // The help button sits in the bottom-left corner, under the tab bar's buttons.
    iHelp->move((mainTabSelect_->width() - iHelp->width()) / 2, rWindow->height() - iHelp->height() - 10);
    iHelp->raise();
    if (zephraFrame_ != nullptr && selectedTab_ == QZK_TAB_ZEPHRA)
        zephraFrame_->HandleResizedWindow(width(), height());
    if (GraphicsSwitches().VulkanSwitch) {
        resizeTimer_->stop();
        resizeTimer_->start();
    }
}

void TQuillonMainForm::ResizeTimerTimer()
{
    resizeTimer_->stop();
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    move(x() + 1, y());
    move(x() - 1, y());
}

}  // namespace quillon
