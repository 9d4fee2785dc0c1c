#pragma once

// The application's main window. Created hidden before the login; owns the data module, the data
// registry, the project tree and the scheduler instance for as long as the program runs; performs
// the database schema and table-version step and the final start-up step for the login state
// machine (Init); and once shown hosts the tab bar, the eight pages, the window timers with the
// new-data check, the help button, the overlay layer and the completion check mark.
//
// Pages are created on first selection and then only hidden and shown. A page change is never
// refused: leaving the home page asks about its unsaved notes, leaving the work-schedule page with
// unsaved rules saves the registry (and raises RECALC when the rules need a recalculation).
//
// Named events, registered by Init step three: the jumps to the planning board ("JumpToZephra...")
// and the time page ("JumpToReportTime"), help ("HelpIconClicked"), the completion check mark
// ("ActCompleted") and the live project window ("OpenCoOpWindow"); the demo edition answers the
// last two not at all. They reach the window that ran its start-up step last, nothing once it is
// gone. Help and news go through the window's news agent (SetNewsAgent).
//
// Threads: main thread, except the new-data check, which runs one check at a time on a thread of
// its own and reports back through a queued call that only reaches a living window. The window
// waits for a running check before it goes. On close every other window of the program closes too
// (the program then ends), the current page's unsaved work is resolved,
// the timers stop, the check and the pool's background work are waited for, a change-log stamp
// that failed is sent once more (a warning says when it still cannot be), and the scheduler goes
// before the registry and the data module.
//
// Failures: Init shows every refusal with the message service and then ends the program through
// the terminate handler (IsTerminating tells the caller). A failed background check is logged and
// polling goes on.
//
// Reloads: the window follows the registry's reload rule (TNorvaneDataRegistry.h) for what it
// owns. On the reload notice, before any page's completion runs, the scheduler instance takes the
// new rows (a run the reload interrupted raises RECALC) and the logged-in person becomes the
// registry's new row of that person (NorvaneCurrentUser.h); the page's completion rebinds the
// project tree (UpdateFrom).

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

#include "core/data/TNorvaneWriteLogCategories.h"
#include "model/registry/TNorvaneRowsReplacedNotice.h"
#include "shell/TMainTabEnum.h"
#include "shell/TRestartQuestionThrottle.h"
#include "presentation/window/TPresentationViewTab.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace quillon {

class TAnimatedPaintBox;
class TDescriptionOverlay;
class TNorvaniaGetNewsAgent;

namespace db {
struct ConnectionParams;
}

class INorvanePTNode;
class TMainTabSelect;
class TNorvaneDataModule;
class TNorvaneDataRegistry;
class TNorvaneLocalConfig;
class TNorvaneUserEncrypt;
class TNorvaneProjectTree;
class TNorvaneScheduler_SchedulerInstance;
class TQuillonPageFrame;
class TLumioFrame;
class TPrioFrame;
class TQuillonDataFrame;
class TQuillonHomeFrame;
class TQuillonSettingsFrame;
class TScenarioModeScenarioFrame;
class TTimeFrame;
class TWorkScheduleFrame;
class TZephraFrame;

// What the main window asks of the description overlay, whose content belongs to the pages.
struct TDescriptionOverlayHooks {
  std::function<bool()> IsVisible;
  // Offers a shortcut text to the open overlay; true when it handled the key.
  std::function<bool(const QString&)> HandleKey;
};

class TQuillonMainForm : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 1300;
    static constexpr int kClientHeight = 700;
    static constexpr int kMinimumWidth = 660;
    static constexpr int kMinimumHeight = 620;
    // The caption's base text: the product name followed by eleven blanks.
    static const QString kCaptionBase;

    // FormCreate: the data module (closed, default parameters), the registry, the project tree,
    // the tab bar (not yet populated), the shortcut items and the timers (all disabled).
    explicit TQuillonMainForm(QWidget* Parent = nullptr);
    ~TQuillonMainForm() override;

    // Replaces the data module, registry and project tree by new ones over a connection with
    // these parameters (closed). The login calls it before it connects; nothing may hold the old
    // ones' rows. Not after Init step three.
    void PrepareDataModule(const db::ConnectionParams& Params);

    // The login's steps: (true, false, false) in the schema state, (false, false, true) once per
    // program run in the final preparation state. Step two reloads all data synchronously.
    // When the program must end, Init hides and closes the window, calls the terminate handler
    // and returns; IsTerminating is then true.
    void Init(bool StepOne, bool StepTwo, bool StepThree);
    bool IsTerminating() const { return terminating_; }
    // Whether Init step three has run.
    bool IsInitialised() const { return stepThreeDone_; }

    // Replaces how the program ends (default: a queued QCoreApplication::quit). Tests record it.
    void SetTerminateHandler(std::function<void()> Handler) { terminateHandler_ = std::move(Handler); }
    // Replaces how the program starts itself again after the database's version moved past it
    // (default: OpenUrlUtil_StartProgram). Tests record it instead of starting a second copy.
    void SetRestartStarter(std::function<bool(const QString&, const QStringList&)> Starter)
    {
        restartStarter_ = std::move(Starter);
    }
    // The news and help agent (not owned: it lives as long as the window, or is its child). It
    // answers the help button, F1 and "HelpIconClicked", and its news reach the home page (each
    // answer) and the settings page (handed the agent). Help is offered only where its web service
    // has a host: otherwise the help button is hidden and F1 does nothing but log.
    void SetNewsAgent(TNorvaniaGetNewsAgent* Agent);
    // Demo edition: the help the window offers where no help site is set up (the guided tour's
    // chapters for the page). The help button then shows and it and F1 call ShowTours; with a help
    // site they open its page as before. Before Init step three.
    void SetFallbackHelp(std::function<void()> ShowTours);
    TNorvaniaGetNewsAgent* GetNewsAgent() const;
    bool IsHelpAvailable() const;
    void SetDescriptionOverlayHooks(TDescriptionOverlayHooks Hooks) { overlayHooks_ = std::move(Hooks); }
    // The window's description overlay over its overlay layer, made by Init step three (null
    // before). Pages open it through views/overlay/DescriptionOverlayEntry.h.
    TDescriptionOverlay* DescriptionOverlay() const;
    // "OpenCoOpWindow": opens the live project window for the project id.
    void SetOpenCoOpWindowHandler(std::function<void(int32_t ProjectId)> Handler)
    {
        coOpWindowHandler_ = std::move(Handler);
    }
    // Demo edition: the home page runs the scheduler when first created, each page change is
    // reported (its usage event code) to the guided tour, and neither "ActCompleted" nor
    // "OpenCoOpWindow" is answered. Before Init step three.
    void SetDemoEdition(std::function<void(int Code)> RegisterUIEvent);
    // Demo edition: makes the guided tour's group of the settings page (in its launcher column), once,
    // when the settings page is first made. Before that page is first selected.
    void SetTourSettingsGroup(std::function<QWidget*(QWidget* Parent)> Make) { tourSettingsGroup_ = std::move(Make); }
    // The per-user settings object the login form made (its screenshot counter); not owned. Its
    // stored preferences (first day of week, stopwatch pulse) take effect at once, as when chosen.
    void SetLocalConfig(TNorvaneLocalConfig* Config);
    // The login form's sealing of remembered passwords (not owned; outlives the window), so that
    // people who change their own password keep a remembered one that works. May stay null.
    void SetStoredPasswords(TNorvaneUserEncrypt* Passwords) { storedPasswords_ = Passwords; }
    TNorvaneLocalConfig* LocalConfig() const { return localConfig_; }
    bool IsDemoEdition() const { return demoEdition_; }

    // The shared model.
    const std::shared_ptr<TNorvaneDataModule>& DataModule() const { return ADM; }
    const std::shared_ptr<TNorvaneDataRegistry>& Registry() const { return DR; }
    const std::shared_ptr<TNorvaneProjectTree>& ProjectTree() const { return APTree; }
    std::shared_ptr<INorvanePTNode> RootNode() const;
    TNorvaneScheduler_SchedulerInstance* SchedulerInstance() const { return schedulerInstance_.get(); }

    // Parts of the window.
    TMainTabSelect* MainTabSelect() const { return mainTabSelect_; }
    // The root area under the tab bar and pages (F8 saves a picture of it).
    QWidget* WindowArea() const { return rWindow; }
    QWidget* WorkspaceLayout() const { return workspaceLayout_; }
    // The layer above everything else that holds the overlays (description, home calendar).
    QWidget* OverlayLayout() const { return overlayLayout_; }
    QMenu* ShortCutsMenu() const { return pmShortCuts; }
    QToolButton* HelpButton() const { return iHelp; }
    // The completion check mark's host over the client area ("ActCompleted"); hidden between runs.
    TAnimatedPaintBox* CheckMarkHost() const { return SkAPB_CheckMark; }

    // The page shown now, and each page frame (null until first selected).
    TMainTabEnum SelectedTab() const { return selectedTab_; }
    TQuillonPageFrame* CurrentPage() const;
    TQuillonHomeFrame* HomeFrame() const { return homeFrame_; }
    TScenarioModeScenarioFrame* ScenarioFrame() const { return scenarioFrame_; }
    TTimeFrame* TimeFrame() const { return timeFrame_; }
    TWorkScheduleFrame* WorkScheduleFrame() const { return workScheduleFrame_; }
    TZephraFrame* ZephraFrame() const { return zephraFrame_; }
    TLumioFrame* LumioFrame() const { return lumioFrame_; }
    TPrioFrame* PrioFrame() const { return prioFrame_; }
    TQuillonDataFrame* DataFrame() const { return dataFrame_; }
    TQuillonSettingsFrame* SettingsFrame() const { return settingsFrame_; }

    // The tab bar's change callback: leaves the shown page, enters NewTab (creating its frame on
    // first use), enables the new-data check's timer and starts a check when the page changed or
    // NewTab is the home page.
    void OnTabChangeHandler(TMainTabEnum NewTab);
    // What a shortcut item does with its text ("Ctrl+1" ... "Ctrl+8", "Cmd+1" ..., "F1", "Ctrl+R",
    // "Ctrl+S", "Cmd+R", "Cmd+S").
    void HandleShortCutText(const QString& Text);
    // Passes a shortcut text to the current page.
    void DispatchShortCut(const QString& Text);
    // The window's key handler (F8 screenshot, F9 to the screen origin, F10 debug caption, Ctrl
    // with D, M, N on the settings page, Ctrl with a keypad digit, R or S, the pages' key
    // handlers, which are not asked for keys typed into an editable text field or for the moving
    // keys of a focused list or tree). True when the key was used up: the focused control then does
    // not get it.
    bool FormKeyDown(QKeyEvent* Event);
    // The help button: the help of the current page.
    void iHelpClick();
    // Opens the presentation window (the one of this process) on a page, over this window's
    // scheduler, registry and tree; the priority page's and the data page's presentation buttons.
    void OpenPresentationWindow(TPresentationViewTab Page);
    // "OpenCoOpWindow": the live project window for a project the current user may see (full
    // edition); false when nothing opens.
    bool OpenLiveProjectWindow(int32_t ProjectId);
    // Chooses the project the planning board shows first.
    void ShowMostInterestingThingInZephra();

    // Starts a new-data check in the background, or, while one runs, has it followed by one more.
    void CheckForNewDataInBackground();
    bool IsCheckingForNewData() const { return checkRunning_; }
    TNorvaneWriteLogCategories InterestingDataCategories() const { return interestingDataCategories_; }
    QTimer* CheckDataTimer() const { return checkDataTimer_; }
    QTimer* DebugInfoTimer() const { return debugInfoTimer_; }
    QTimer* GetNewsTimer() const { return getNewsTimer_; }
    QTimer* ResizeTimer() const { return resizeTimer_; }
    // Number of checks that ended (found new data, found none, or failed).
    int CompletedChecks() const { return completedChecks_; }
    int FailedChecks() const { return failedChecks_; }
    // New data found: raises RELOAD, re-enables the timer, and asks to restart when a newer program
    // wrote to the database (throttled).
    void NewDataFound();

    // The caption for the logged-in user and database, with the scenario suffix in scenario mode.
    QString BuildCaption() const;

    // The application's exception handler: logs the exception and shows it; while the program is
    // terminating it ends the process at once with exit code 400.
    static void ApplicationException(const std::exception& Error);
    static void ApplicationException(const QString& Message);

    // The program's version text split at "."; the second part as an integer, 0 when missing.
    static int GetProgramMinorVersion();

signals:
    // After each completed page change (tests and the guided tour listen).
    void PageChanged(quillon::TMainTabEnum Tab);

protected:
    // The frames of the two pages with a leave check, made on their first selection (a window for
    // a test or another edition may make its own).
    virtual TQuillonHomeFrame* NewHomeFrame(QWidget* Parent);
    virtual TWorkScheduleFrame* NewWorkScheduleFrame(QWidget* Parent);

    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Building blocks (TQuillonMainForm.cpp).
    void CreateDataModule(const db::ConnectionParams& Params);
    void CreateShortCutItems();
    void CreateTimers();
    void FormShow();
    void CloseProgram();
    bool InitStepOne();
    void InitStepThree();
    void RegisterNamedEvents();
    // Makes the description overlay over the overlay layer and answers the overlay hooks with it.
    void CreateMainDescriptionOverlay();
    void OnScenarioModeChanged(bool On);
    void ShutDown();
    // Closes every other visible top-level window: nothing the pages opened outlives this window.
    void CloseSecondaryWindows();
    void SelectPage(TMainTabEnum Tab);
    // The frame of the tab (page 0: the scenario page in scenario mode); null until created.
    TQuillonPageFrame* PageFrame(TMainTabEnum Tab) const;
    void JumpToZephra(int Kind, int32_t Id);
    // Help of a page and topic through the agent; only logs when no help site is configured.
    void OpenHelp(const QString& Topic, const QString& Subtopic);
    // Hands the presentation windows' help icons this form's help.
    void SetPresentationHelp();
    // The help button and the analyses' help follow the agent's web service.
    void ApplyHelpAvailability();
    // The news request (the start-up one records the installation facts first) and its answer.
    void RequestNews(bool StartUp);
    void NewsArrived(TNorvaniaGetNewsAgent& Agent);

    // Page switching (TQuillonMainFormPages.cpp).
    void LeavePage(TMainTabEnum Tab);
    void EnterPage(TMainTabEnum Tab);
    template <class Frame>
    Frame* AddPage(Frame* Page);
    void ShortCutItemClick(QAction* Item);

    // Timers (TQuillonMainFormTimers.cpp).
    void DebugInfoTimerTimer();
    void GetNewsTimerTimer();
    void ResizeTimerTimer();
    void CheckEnded(bool NewData, bool Failed);
    // The reload notice (subscribed by Init step three).
    void RowsReplaced();

    // FormCreate's objects. The scheduler goes before the registry (it refers to it).
    std::shared_ptr<TNorvaneDataModule> ADM;
    std::shared_ptr<TNorvaneDataRegistry> DR;
    std::shared_ptr<TNorvaneProjectTree> APTree;
    std::unique_ptr<TNorvaneScheduler_SchedulerInstance> schedulerInstance_;
    TNorvaneRowsReplacedSubscription rowsReplaced_;

    QWidget* rWindow;
    TMainTabSelect* mainTabSelect_;
    QToolButton* iHelp;
    QWidget* workspaceLayout_;
    QWidget* overlayLayout_;
    QMenu* pmShortCuts;
    QTimer* debugInfoTimer_;
    QTimer* getNewsTimer_;
    QTimer* checkDataTimer_;
    QTimer* resizeTimer_;
    TAnimatedPaintBox* SkAPB_CheckMark;

    TQuillonHomeFrame* homeFrame_ = nullptr;
    TScenarioModeScenarioFrame* scenarioFrame_ = nullptr;
    TTimeFrame* timeFrame_ = nullptr;
    TWorkScheduleFrame* workScheduleFrame_ = nullptr;
    TZephraFrame* zephraFrame_ = nullptr;
    TLumioFrame* lumioFrame_ = nullptr;
    TPrioFrame* prioFrame_ = nullptr;
    TQuillonDataFrame* dataFrame_ = nullptr;
    TQuillonSettingsFrame* settingsFrame_ = nullptr;

    TMainTabEnum selectedTab_ = QZK_TAB_HOME;
    TNorvaneWriteLogCategories interestingDataCategories_;
    TRestartQuestionThrottle restartThrottle_;
    bool terminating_ = false;
    bool stepThreeDone_ = false;
    bool shownOnce_ = false;
    bool shutDown_ = false;
    bool demoEdition_ = false;

    // The new-data check: one thread at a time, joined before the window goes. Main thread only,
    // except what the thread itself reads (it copies what it needs before it starts).
    std::thread checkThread_;
    bool checkRunning_ = false;
    bool checkRequestedAgain_ = false;
    int completedChecks_ = 0;
    int failedChecks_ = 0;

    std::function<void()> terminateHandler_;
    std::function<bool(const QString&, const QStringList&)> restartStarter_;
    QPointer<TNorvaniaGetNewsAgent> newsAgent_;
    TDescriptionOverlayHooks overlayHooks_;
    QPointer<TDescriptionOverlay> descriptionOverlay_;
    std::function<void(int32_t)> coOpWindowHandler_;
    std::function<void(int)> registerUIEvent_;
    std::function<QWidget*(QWidget*)> tourSettingsGroup_;
    std::function<void()> fallbackHelp_;
    TNorvaneLocalConfig* localConfig_ = nullptr;
    TNorvaneUserEncrypt* storedPasswords_ = nullptr;
};

}  // namespace quillon
