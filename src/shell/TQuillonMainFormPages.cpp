// The main window's page switching, shortcuts, key handling, help and the planning board's first
// page.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "core/Clock.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/usage/QuillonUIEventLog.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "dialogs/people/NorvaneUserDialogs.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/window/PresentationViewCtrl_OpenWindow.h"
#include "presentation/window/TCoOpViewCtrl_Form.h"
#include "settings/NorvaneExportTemplateDialog.h"
#include "settings/TImportTemplateDialog.h"
#include "shell/QuillonCommandLine.h"
#include "shell/TMainTabSelect.h"
#include "shell/TQuillonMainForm.h"
#include "shell/login/QuillonDatabaseKey.h"
#include "shell/login/RememberedPasswordUpdate.h"
#include "shell/login/QuillonWebService.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "views/resources/TLumioFrame.h"
#include "views/priority/TPrioFrame.h"
#include "views/data/DataFollowUpSubFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/home/TQuillonHomeFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "views/scenario/NorvaneScenarioDialog.h"
#include "views/scenario/TScenarioModeOpenFrame.h"
#include "views/scenario/TScenarioModeScenarioFrame.h"
#include "views/time/TTimeFrame.h"
#include "views/time/TimeActivityStatusPage.h"
#include "views/time/status/ActStatusCardLogic.h"
#include "views/board/page/TQuillon_ChangeDev.h"
#include "views/board/page/TZephraFrame.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/home/THomeCalendarOverlay.h"
#include "widgets/MessageService.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {
namespace {

// What a template export names as its source: the database the login opened and the key the web
// requests send for it; the organisation is not known to the program. The demo edition names none.
TTemplateDatabaseIdentity TemplateDatabaseIdentity(bool DemoEdition, TNorvaneDataModule& DataModule) {
  // The demo edition returns before it touches the connection or runs the key query, so this path
  // works whatever state the data module is in.
  if (DemoEdition) return TTemplateDatabaseIdentity{true, {}, {}, {}};
  return TTemplateDatabaseIdentity{false, DataModule.GetConnection()->Params().database,
                                   ReadDatabaseIdentityKey(DataModule.GetQuery()), {}};
}

// One row per page, looked up with TabIndex(). The rows of the table below must therefore stand in
// the order of the tab indexes: a page added in the middle without its row would shift the events
// and categories of all pages after it.
struct TPageEntry {
  TQuillonUIEvent Event;
  // EnterPage copies this into interestingDataCategories_ each time the page is entered.
  TNorvaneWriteLogCategories Categories;
};

// Usage event and interesting change-log categories of each page (page 0 as the home page).
const TPageEntry kPageEntries[kMainTabCount] = {
    {TQuillonUIEvent::QVUIE_TabHome, {NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_WORK}},
    {TQuillonUIEvent::QVUIE_TabTime, {NWLC_STRUCTURAL}},
    {TQuillonUIEvent::QVUIE_TabSchedule, {NWLC_SCHEDULE}},
    {TQuillonUIEvent::QVUIE_TabZephra, {NWLC_STRUCTURAL, NWLC_SCHEDULE}},
    {TQuillonUIEvent::QVUIE_TabLumio, {NWLC_STRUCTURAL, NWLC_SCHEDULE}},
    {TQuillonUIEvent::QVUIE_TabPrio, {NWLC_STRUCTURAL, NWLC_SCHEDULE}},
    {TQuillonUIEvent::QVUIE_TabReports, {NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK}},
    {TQuillonUIEvent::QVUIE_TabSettings, {NWLC_STRUCTURAL}},
};

// The page a shortcut text selects: "Ctrl+1" or "Cmd+1" to "Ctrl+8" or "Cmd+8".
std::optional<TMainTabEnum> PageOfShortCut(const QString& Text)
{
    for (const QLatin1String prefix : {QLatin1String("Ctrl+"), QLatin1String("Cmd+")}) {
        // The length test admits exactly one character after the prefix. "Ctrl+3" has 6
        // characters, 5 + 1, and its last one gives index 2; "Cmd+12" fits neither prefix and
        // yields no page.
        if (Text.size() == prefix.size() + 1 && Text.startsWith(prefix)) {
            const QChar digit = Text.back();
            // '0' and '9' fall outside because the table has eight pages. The digit is one-based
            // while the tab index is zero-based, hence the subtraction.
            if (digit >= u'1' && digit <= u'8')
                return TabFromIndex(digit.unicode() - u'1');
        }
    }
    return std::nullopt;
}

// Relies on Qt numbering its digit keys consecutively: Key_1 gives 0, Key_3 gives 2 and Key_8
// gives 7. The -1 for other keys lets the caller test with ">= 0".
int DigitKeyPage(int Key)
{
    return Key >= Qt::Key_1 && Key <= Qt::Key_8 ? Key - Qt::Key_1 : -1;
}

// Whether the key belongs to the focused control rather than to the page: every key but Escape
// (which closes the page's searches) typed into an editable text field, spin box or combo box, and
// the moving keys in a list or tree, which walk its rows.
bool FocusKeepsKey(const QWidget* Focus, int Key)
{
    // Must come before the control tests, otherwise an editable text field would claim Escape and
    // the page could not close its search.
    if (Key == Qt::Key_Escape)
        return false;
    // qobject_cast yields null for a null pointer, so with no focused widget all the tests fail
    // and the key goes to the page. A read-only field does not keep its keys, since nothing can be
    // typed there.
    if (const auto* line = qobject_cast<const QLineEdit*>(Focus))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(Focus))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(Focus))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(Focus))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(Focus))
        return combo->isEditable();
    // Only the moving keys stay with a list or tree; a letter pressed there is offered to the
    // page. While a cell is being edited the focus is normally in its editor, which the tests
    // above recognise first.
    if (qobject_cast<const QAbstractItemView*>(Focus) != nullptr) {
        switch (Key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }
    return false;
}

}  // namespace

// Maps a tab to its frame. Frames are created on the first EnterPage, so the result is null for a
// page that has not been opened yet, and callers have to check it.
TQuillonPageFrame* TQuillonMainForm::PageFrame(TMainTabEnum Tab) const
{
    switch (Tab) {
    case QZK_TAB_HOME:
        // The cast gives both branches a common type; the two frames are different classes and the
        // conditional operator would not convert them to their base by itself. The home tab has
        // two frames, and the mode at the moment of the call decides between them.
        return IsScenarioMode() ? static_cast<TQuillonPageFrame*>(scenarioFrame_) : homeFrame_;
    case QZK_TAB_TIME: return timeFrame_;
    case QZK_TAB_KALENDAR: return workScheduleFrame_;
    case QZK_TAB_ZEPHRA: return zephraFrame_;
    case QZK_TAB_LUMIO: return lumioFrame_;
    case QZK_TAB_PRIO: return prioFrame_;
    case QZK_TAB_DATA: return dataFrame_;
    case QZK_TAB_SETTINGS: return settingsFrame_;
    }
    return nullptr;
}

TQuillonPageFrame* TQuillonMainForm::CurrentPage() const
{
    return PageFrame(selectedTab_);
}

// Runs a page change in a fixed order: leave the old page, enter the new one, then record it.
// Until selectedTab_ is assigned near the end, CurrentPage() still answers with the old page, so
// code called from EnterPage must not rely on it for the new one.
void TQuillonMainForm::OnTabChangeHandler(TMainTabEnum NewTab)
{
    LeavePage(selectedTab_);
    EnterPage(NewTab);
    // Starting a running QTimer restarts its interval, so the next periodic check comes a full
    // interval after the page change.
    checkDataTimer_->start();
    // Selecting the page already shown counts as no change, except for the home tab, where it
    // still checks for new data and reports the event.
    if (NewTab != selectedTab_ || NewTab == QZK_TAB_HOME) {
        CheckForNewDataInBackground();
        if (demoEdition_ && registerUIEvent_) {
            // The home tab stands for two pages, so in scenario mode its table event is replaced
            // by the scenario one. EnterPage makes the same choice for the usage log; the two must
            // stay in step.
            const bool scenarioPage = NewTab == QZK_TAB_HOME && IsScenarioMode();
            registerUIEvent_(scenarioPage ? int(TQuillonUIEvent::QVUIE_TabScenario)
                                          : int(kPageEntries[TabIndex(NewTab)].Event));
        }
    }
    selectedTab_ = NewTab;
    PlatformQuirksPageChanged();
    // Emitted last, so that a listener asking for the selected or current page already gets the
    // new one.
    emit PageChanged(NewTab);
}

// Hides the page being left and settles its pending edits first where it has some. It cannot
// refuse the change: it returns nothing, and OnTabChangeHandler goes on to EnterPage in any case.
void TQuillonMainForm::LeavePage(TMainTabEnum Tab)
{
    switch (Tab) {
    case QZK_TAB_HOME:
        // Both home tab frames are hidden whatever the mode is now. PageFrame() would name only
        // the frame of the current mode, and the other would stay visible if the mode had changed
        // since it was shown.
        if (homeFrame_ != nullptr) {
            // Pending matters of the home page are resolved while it is still visible, before it
            // is hidden.
            homeFrame_->ResolveIsItOkToLeave();
            homeFrame_->hide();
        }
        if (scenarioFrame_ != nullptr)
            scenarioFrame_->hide();
        return;
    case QZK_TAB_KALENDAR:
        if (workScheduleFrame_ != nullptr) {
            bool changed = false;
            // A false answer means there are changes to store, and it leads to a save, not to
            // staying on the page. The call also fills "changed", which is read further down.
            if (!workScheduleFrame_->IsItOkToLeave(changed)) {
                // The page change goes on; a failed save keeps the rows marked for the next save,
                // and the user hears of it.
                if (!DR->SaveToStorage()) {
                    LogPrint("Saving the work schedule's changes failed", LogPrintLevel_Error);
                    ShowOkMessage(TQuillonMessageKind::Error,
                                  QStringLiteral("The work schedule's changes could not be saved. They are kept "
                                                 "and will be saved again with the next save."),
                                  this);
                }
                // Does not depend on the save having worked: the changed rows are kept in the
                // program even when storing them failed, so the recalculation is requested either
                // way.
                if (changed)
                    SetGlobalState(NorvaneGlobalState_RECALC, true);
            }
            workScheduleFrame_->hide();
        }
        return;
    default:
        // The remaining pages have nothing to settle here. The null test covers a page that was
        // never opened, for which there is no frame to hide.
        if (TQuillonPageFrame* page = PageFrame(Tab))
            page->hide();
        return;
    }
}

// Collects the functions the home page calls back into and hands them over with the constructor.
// The defaults come first and the entries set here replace them, so an assignment moved above
// HomeDefaultServices() would be lost.
TQuillonHomeFrame* TQuillonMainForm::NewHomeFrame(QWidget* Parent)
{
    // Starts from the shared defaults; only the entries that need this window's own members are
    // set below.
    TQuillonHomeServices services = HomeDefaultServices();
    // The news links must point at the web service's own host.
    services.NewsHost = [agent = newsAgent_] { return agent ? agent->Settings().Host : QString(); };
    // Without a local configuration the answer is 0. The configuration pointer is copied into the
    // function when the page is built, so a configuration assigned to the window later would not
    // be seen here.
    services.UsedFirstDayOfWeek = [config = localConfig_] { return config != nullptr ? config->UsedFirstDayOfWeek : 0; };
    services.ShowDescriptionOverlay = [this](const std::shared_ptr<INorvanePTNode>& Node, std::function<void()> Refresh,
                                             QPointF WindowPoint) {
        // The page reports a point in window coordinates, while the overlay function takes a
        // screen position. The other pages' hooks pass their QPoint on unchanged.
        ShowDescriptionOverlay(Node, std::move(Refresh), mapToGlobal(WindowPoint.toPoint()));
    };
    // The attention panel orders activities as the activity-status page does its cards.
    services.ActUpdateNeed = [](const INorvaneActItem& Act) {
        // One activity that cannot be calculated is logged and ranked with a need of 0, so that
        // the exception does not break off the ordering of the others. The F suffix matters: both
        // returns of the lambda must have the same type.
        try {
            return CalcActUpdateNeed(Act, Now());
        } catch (const std::exception& Error) {
            LogPrint(std::string("Home page: no update need for an activity: ") + Error.what(), LogPrintLevel_Error);
            return 0.0F;
        }
    };
    return new TQuillonHomeFrame(Parent, std::move(services));
}

TWorkScheduleFrame* TQuillonMainForm::NewWorkScheduleFrame(QWidget* Parent)
{
    TWorkSchedulePageServices services;
    // The holiday calendars come from the maker's web service; with no host configured the import
    // says so and fetches nothing.
    services.HolidayDocumentUrl = [settings = LoadQuillonWebServiceSettings()](const QString& Path) {
        return settings.PageUrl(Path);
    };
    return new TWorkScheduleFrame(Parent, std::move(services));
}

// Puts a new page into the workspace's layout and shows it. It returns the pointer with its exact
// type, so that EnterPage can create, place and store a frame in one statement.
template <class Frame>
Frame* TQuillonMainForm::AddPage(Frame* Page)
{
    workspaceLayout_->layout()->addWidget(Page);
    // A widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    Page->show();
    return Page;
}

// Builds a page on its first visit and shows the existing frame on later ones, so a page keeps its
// state between visits. Services and hooks are attached only at creation; what has to be current
// on each visit must stand outside that branch or in its else part.
void TQuillonMainForm::EnterPage(TMainTabEnum Tab)
{
    const TPageEntry& entry = kPageEntries[TabIndex(Tab)];
    LogUIEvent(Tab == QZK_TAB_HOME && IsScenarioMode() ? TQuillonUIEvent::QVUIE_TabScenario : entry.Event);
    // Set before the page is filled, and so also before OnTabChangeHandler starts its background
    // check for new data.
    interestingDataCategories_ = entry.Categories;
    // A borrowed pointer; schedulerInstance_ keeps the ownership. In this switch the time and
    // Zephra pages receive it only when they are created, while the home, schedule, Lumio,
    // priority and data pages get it again on each visit.
    TNorvaneScheduler_SchedulerInstance* scheduler = schedulerInstance_.get();
    const auto& pool = ADM->GetConnectionPool();

    switch (Tab) {
    case QZK_TAB_HOME:
        if (IsScenarioMode()) {
            if (scenarioFrame_ == nullptr) {
                scenarioFrame_ = AddPage(new TScenarioModeScenarioFrame(workspaceLayout_));
                scenarioFrame_->OnShowDescription = [](const std::shared_ptr<INorvanePTNode>& Node, QPoint At) {
                    ShowDescriptionOverlay(Node, {}, At);
                };
            } else
                scenarioFrame_->show();
            // Both home tab frames are populated on each visit, not only after creation.
            scenarioFrame_->Populate(DR, APTree, scheduler);
        } else {
            // Remembered before the frame is made, because the demo edition's step further down
            // may run only for a new frame and only after Populate.
            const bool created = homeFrame_ == nullptr;
            if (created)
                homeFrame_ = AddPage(NewHomeFrame(workspaceLayout_));
            else
                homeFrame_->show();
            homeFrame_->Populate(DR, APTree, scheduler, pool);
            // The calendar overlay lies over the whole window; a change made in it refreshes the
            // home page's calendar.
            InitHomeCalendarOverlay(overlayLayout_, DR, RootNode(),
                                    [home = QPointer<TQuillonHomeFrame>(homeFrame_)] {
                                        if (home)
                                            home->RefreshCalendar();
                                    });
            if (created && demoEdition_)
                homeFrame_->ForceScheduleClick();
        }
        break;
    case QZK_TAB_TIME:
        if (timeFrame_ == nullptr) {
            timeFrame_ = AddPage(new TTimeFrame(workspaceLayout_));
            {
                // One function serves both the time page itself and its activity status sub-page,
                // so a description opened from either goes through the same overlay.
                auto describe = [](const std::shared_ptr<INorvanePTNode>& Node, QPoint At, std::function<void()> Done) {
                    ShowDescriptionOverlay(Node, std::move(Done), At);
                };
                timeFrame_->SetDescriptionOverlayHook(describe);
                timeFrame_->SetActivityStatusPage(TimeActivityStatusPageSlot(describe));
            }
            // The guided tour of the demo edition hears which sub-page is shown.
            if (demoEdition_)
                timeFrame_->RegisterUIEvent = registerUIEvent_;
            // The full population happens once, after the hooks and the status page are in place;
            // later visits only ask for an asynchronous update.
            timeFrame_->Populate(scheduler, DR, APTree, pool);
        } else {
            timeFrame_->UpdateAsync();
            timeFrame_->show();
        }
        break;
    case QZK_TAB_KALENDAR:
        if (workScheduleFrame_ == nullptr)
            workScheduleFrame_ = AddPage(NewWorkScheduleFrame(workspaceLayout_));
        else
            workScheduleFrame_->show();
        workScheduleFrame_->Init(scheduler, DR, APTree);
        break;
    case QZK_TAB_ZEPHRA:
        if (zephraFrame_ == nullptr) {
            zephraFrame_ = AddPage(new TZephraFrame(workspaceLayout_));
            // Like the other service sets, this starts from defaults and is then adjusted. It is
            // moved into Populate at the end, so an entry added after that call would not reach
            // the board.
            TZephraPageServices services = ZephraDefaultServices(DR);
            services.DemoEdition = demoEdition_;
            services.LocalConfig = localConfig_;
            // Copies DR into the function instead of going through the window, so it keeps working
            // on the data store that was current when the board was created.
            services.OpenScenarioModeFrame = [dr = DR](QWidget* Parent) { TScenarioModeOpenFrame::OpenInNewWindow(dr, Parent); };
            services.NewScenarioDialog = [dr = DR](QWidget* Parent) {
                return ShowNewScenarioDialog(dr, GetCurrentUser(), TScenarioCloneMode::NewScenario, Parent);
            };
            services.ShowDescriptionOverlay = [](QTreeView* Tree, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                                 QPointF Point, std::function<void()> Done) {
                ShowDescriptionOverlayFromTreeView(Tree, Button, Shift, Point, std::move(Done));
            };
            services.ShowNodeDescriptionOverlay = [](const std::shared_ptr<INorvanePTNode>& Node, QPoint At,
                                                     std::function<void()> Done) {
                ShowDescriptionOverlay(Node, std::move(Done), At);
            };
            services.ImportTemplate = &Quillon_ImportTemplate_ImportProject;
            // The preview is the board as it is shown when Export is chosen.
            services.ExportTemplate = [this](INorvaneDataStore& Store, const std::shared_ptr<INorvaneProjectsItem>& Project) {
                // Reads zephraFrame_, the edition and the data module through the window at the
                // moment of the export, so the database named is the one connected then.
                NorvaneExportTemplateDialog_ExportProjectTemplate(&Store, Project, zephraFrame_,
                                                                  TemplateDatabaseIdentity(demoEdition_, *ADM));
            };
            zephraFrame_->Populate(ADM, DR, APTree, std::move(services));
            zephraFrame_->SetSchedulerInstance(scheduler);
            // Has to follow Populate, since it selects a project on the board. It runs only on the
            // first visit; later the user's own selection is kept.
            ShowMostInterestingThingInZephra();
        } else {
            zephraFrame_->show();
            update();
            // Deferred to the next turn of the event loop, so that the page change can finish
            // before the refresh starts. With the board as context object, Qt drops the call if
            // the board is destroyed first.
            QTimer::singleShot(0, zephraFrame_, [board = zephraFrame_] {
                // Other code raises this flag to ask for a rebuilt tree. It is read, passed on and
                // then cleared, so one request leads to one tree update.
                const bool updateTree = GetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE);
                board->RefreshAllAsync(true, updateTree);
                SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, false);
            });
        }
        break;
    case QZK_TAB_LUMIO:
        if (lumioFrame_ == nullptr) {
            lumioFrame_ = AddPage(new TLumioFrame(workspaceLayout_));
            lumioFrame_->OnShowDescription = [](const std::shared_ptr<INorvanePTNode>& Node, QPoint At) {
                ShowDescriptionOverlay(Node, {}, At);
            };
            lumioFrame_->OnReassign = [this](const std::vector<std::shared_ptr<INorvaneActItem>>& Activities) {
                // Without a data store the dialog is not opened and the answer is false.
                return DR && Quillon_ChangeDevForm_ShowDialog(Activities, DR, GetCurrentUser(), 0, this);
            };
            lumioFrame_->Init(scheduler, DR, APTree);
        } else {
            // An existing frame is brought up to date before it is shown, so its earlier content
            // does not appear first.
            lumioFrame_->Init(scheduler, DR, APTree);
            lumioFrame_->show();
        }
        break;
    case QZK_TAB_PRIO:
        if (prioFrame_ == nullptr) {
            // Dragging reorders for anyone only in the demo program, as it is built.
            prioFrame_ = AddPage(new TPrioFrame(workspaceLayout_, demoEdition_ ? TPrioDragReorder::ForAnyone
                                                                               : TPrioDragReorder::NeedsRight));
            prioFrame_->SetOnShowDescription(
                [](int32_t MilestoneId, QPoint At) { ShowDescriptionOverlayForMilestone(MilestoneId, {}, At); });
            // Page 3 (the team overview) from the availability sub-page, the priority list otherwise.
            prioFrame_->SetOnOpenPresentation([this](int Page) {
                // Page numbers other than 3 all open the priority view.
                OpenPresentationWindow(Page == 3 ? pvtTeamOverview : pvtPrioPoints);
            });
            if (demoEdition_)
                prioFrame_->SetRegisterUIEvent(registerUIEvent_);
        } else
            prioFrame_->show();
        prioFrame_->Init(scheduler, DR, APTree);
        break;
    case QZK_TAB_DATA:
        if (dataFrame_ == nullptr) {
            dataFrame_ = AddPage(new TQuillonDataFrame(workspaceLayout_));
            TQuillonDataPageServices services;
            services.OpenPresentation = [this] { OpenPresentationWindow(pvtPrjReports); };
            if (demoEdition_)
                services.RegisterUIEvent = registerUIEvent_;
            // Set before SetServices, which takes the whole set by move.
            services.StatusAndReports = DataStatusAndReportsSubFrameHooks();
            dataFrame_->SetServices(std::move(services));
        } else {
            dataFrame_->show();
        }
        dataFrame_->Init(scheduler, DR, APTree);
        break;
    case QZK_TAB_SETTINGS:
        if (settingsFrame_ == nullptr) {
            TSettingsPageServices services = SettingsDefaultServices();
            services.DemoEdition = demoEdition_;
            services.LocalConfig = localConfig_;
            services.TourSettingsGroup = tourSettingsGroup_;
            services.DatabaseIdentity = [this] { return TemplateDatabaseIdentity(demoEdition_, *ADM); };
            // The users page's web-client login link, from the web-service settings file; without
            // all of its parts the link is not offered.
            if (newsAgent_ != nullptr) {
                const TQuillonWebServiceSettings& web = newsAgent_->Settings();
                services.WebClientHost = web.WebClientHost;
                services.SocialNetworkPage = web.SocialNetworkPage;
                services.BusinessNetworkPage = web.BusinessNetworkPage;
                services.VideoPage = web.VideoPage;
                // The database's identity key is read once, on the first question (the page asks
                // for every row); a database without one offers no link.
                auto databaseKey = std::make_shared<std::optional<QString>>();
                // The "web" entry in the capture list copies the settings although the outer name
                // is a reference, so the function does not depend on the agent's own object later.
                services.WebClientKeyMaterial = [this, web, databaseKey] {
                    // A failed read is stored as an empty string in the handler below, so it is
                    // logged once and not repeated for every row the page asks about.
                    if (!databaseKey->has_value()) {
                        try {
                            *databaseKey = QString::fromStdString(ReadDatabaseIdentityKey(ADM->GetQuery()));
                        } catch (const std::exception& e) {
                            LogPrint(std::string("Web-client link: no database key: ") + e.what(), LogPrintLevel_Error);
                            *databaseKey = QString();
                        }
                    }
                    // The optional surely holds a value here, since both the successful and the
                    // failed read assign one; that makes the double dereference valid.
                    return TSettingsWebClientKeys{**databaseKey, web.WebClientPublicKey, web.WebClientDatabasePublicKey,
                                                  web.WebClientDatabaseSecretKey};
                };
            }
            // People who change their own password keep a remembered one that works.
            services.ChangePassword = [this](const std::shared_ptr<INorvanePersonsItem>& Person, INorvaneDataStore& Store,
                                             const std::shared_ptr<TNorvaneDataModule>& Module,
                                             const std::shared_ptr<INorvanePersonsItem>& User) {
                // The name is copied now because the function passed to the dialog outlives this
                // statement. A missing person gives an empty name.
                const std::string userName = Person ? Person->GetUserName() : std::string();
                NorvanePersonDialog_ShowChangePasswordDialog(
                    Person, Store, Module, User, nullptr, [this, userName](const QString& NewPassword) {
                        // Both the configuration and the password store are needed; if either is
                        // missing, the new password is not remembered.
                        if (localConfig_ != nullptr && storedPasswords_ != nullptr)
                            RememberChangedPassword(*localConfig_, *storedPasswords_, userName, NewPassword);
                    });
            };
            services.ExportSettings = [this](INorvaneDataStore& Store, TNorvaneExportTemplateDialog_Settings Settings) {
                NorvaneExportTemplateDialog_ExportSettingsTemplate(&Store, Settings,
                                                                   TemplateDatabaseIdentity(demoEdition_, *ADM));
            };
            // The services go in with the constructor here, so they must be complete by this line.
            settingsFrame_ = AddPage(new TQuillonSettingsFrame(workspaceLayout_, std::move(services)));
            settingsFrame_->SetNewsAgent(newsAgent_);
            settingsFrame_->Populate(ADM, DR, APTree);
        } else {
            settingsFrame_->show();
            settingsFrame_->Refresh();
        }
        break;
    }
}

// --- Shortcuts and keys ---

void TQuillonMainForm::ShortCutItemClick(QAction* Item)
{
    if (Item == nullptr)
        return;
    // The action carries its shortcut text as data. This path and the key handler both end in
    // SelectPage or DispatchShortCut.
    HandleShortCutText(Item->data().toString());
}

// Offers a shortcut text in order of precedence: a visible overlay, then page selection, then
// help, then the current page. The first taker ends the search.
void TQuillonMainForm::HandleShortCutText(const QString& Text)
{
    LogPrint("ShortCutText = " + Text.toStdString(), LogPrintLevel_Verbose);
    // The two functions are tested for being set before they are called, as calling an empty
    // std::function throws. An overlay that is visible but does not handle the text lets it pass
    // on.
    if (overlayHooks_.IsVisible && overlayHooks_.HandleKey && overlayHooks_.IsVisible() &&
        overlayHooks_.HandleKey(Text))
        return;
    if (const std::optional<TMainTabEnum> page = PageOfShortCut(Text)) {
        // The time page cannot be selected in scenario mode. FormKeyDown holds the same rule for
        // Ctrl with a digit, so a change here has to be made there as well.
        if (*page == QZK_TAB_TIME && IsScenarioMode())
            return;
        SelectPage(*page);
    } else if (Text == u"F1") {
        iHelpClick();
    } else {
        DispatchShortCut(Text);
    }
}

void TQuillonMainForm::DispatchShortCut(const QString& Text)
{
    TQuillonPageFrame* page = nullptr;
    // The time page takes no shortcuts in scenario mode.
    if (!(selectedTab_ == QZK_TAB_TIME && IsScenarioMode()))
        page = CurrentPage();
    // The page is null when the time page is blocked or its frame has not been created; the
    // shortcut is then dropped.
    if (page != nullptr)
        page->HandleShortCut(Text);
}

// Handles a key for the whole window and returns true when it is used up, which keeps it from the
// focused control. The function keys come first and act on any page, then the Ctrl combinations,
// and last the page's own handler.
bool TQuillonMainForm::FormKeyDown(QKeyEvent* Event)
{
    const int key = Event->key();
    // The keypad flag is removed so that Ctrl with a digit on the numeric pad also equals plain
    // Ctrl in the comparison below. Ctrl with Shift or Alt still does not match.
    const Qt::KeyboardModifiers modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_F10) {
        if (debugInfoTimer_->isActive())
            debugInfoTimer_->stop();
        else
            debugInfoTimer_->start();
        return true;
    }
    if (key == Qt::Key_F8) {
        SaveScreenshot(rWindow, localConfig_);
        return true;
    }
    if (key == Qt::Key_F9) {
        move(x(), 0);
        move(0, y());
        return true;
    }
    const bool ctrlOnly = modifiers == Qt::ControlModifier;
    // Qt's codes for the letter keys equal the capital letters, so Key_D turns into the text
    // "Ctrl+D". On other pages these three combinations run on to the code below.
    if (selectedTab_ == QZK_TAB_SETTINGS && ctrlOnly && settingsFrame_ != nullptr &&
        (key == Qt::Key_D || key == Qt::Key_M || key == Qt::Key_N)) {
        settingsFrame_->HandleShortCut(QStringLiteral("Ctrl+") + QChar(key));
        return true;
    }
    // The plain digits and letters belong to the focused control (a text field takes "2"): a page
    // is selected, reloaded or scheduled only with Ctrl, as in the dialogs.
    if (ctrlOnly) {
        const int page = DigitKeyPage(key);
        if (page >= 0) {
            // In scenario mode Ctrl+2 is still consumed, although no page is selected; it does not
            // fall through to the focused control.
            if (!(page == TabIndex(QZK_TAB_TIME) && IsScenarioMode()))
                SelectPage(TabFromIndex(page));
            return true;
        }
        // These go through DispatchShortCut, so they obey the scenario mode rule for the time page
        // and are consumed even if the page ignores them.
        if (key == Qt::Key_R || key == Qt::Key_S) {
            DispatchShortCut(key == Qt::Key_R ? QStringLiteral("Ctrl+R") : QStringLiteral("Ctrl+S"));
            return true;
        }
    }
    // Only these five pages receive raw keys. On the home, time and settings pages an unhandled
    // key returns false and goes on to the focused control.
    switch (selectedTab_) {
    case QZK_TAB_KALENDAR:
    case QZK_TAB_ZEPHRA:
    case QZK_TAB_LUMIO:
    case QZK_TAB_PRIO:
    case QZK_TAB_DATA:
        // A key acts once: one the page acted on does not reach the focused control as well, and
        // one the focused control needs (typing, walking a list) is not offered to the page.
        if (TQuillonPageFrame* page = CurrentPage(); page != nullptr && !FocusKeepsKey(QApplication::focusWidget(), key))
            return page->KeyDownHandler(Event);
        break;
    default:
        break;
    }
    return false;
}

bool TQuillonMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Keys reach the window's handler before the focused control, as long as they are meant for
    // this window and no modal dialog is in front of it.
    if (Event->type() == QEvent::KeyPress && Watched->isWidgetType() && isVisible() && stepThreeDone_) {
        // A key the focused control ignores travels up to its parents: take it once, at its first
        // receiver.
        auto* widget = static_cast<QWidget*>(Watched);
        // With no focused widget the window itself counts as the first receiver. Otherwise the
        // filter would take the key again at each parent it travels up to.
        QWidget* first = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
        // The window test leaves keys of other top-level windows alone, and the modal test leaves
        // them to an open dialog.
        if (widget == first && widget->window() == this && QApplication::activeModalWidget() == nullptr) {
            auto* keyEvent = static_cast<QKeyEvent*>(Event);
            // Holding F8 down would otherwise save one screenshot per repeat; the repeats go to
            // the base class instead. Other keys keep repeating, so a held arrow still moves on.
            if (!keyEvent->isAutoRepeat() || keyEvent->key() != Qt::Key_F8)
                return FormKeyDown(keyEvent);
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TQuillonMainForm::iHelpClick()
{
    // The topic is the name of the selected tab. Only the time and data pages refine it with a
    // subtopic of their own; the others leave it empty.
    const QString topic = mainTabSelect_->GetSelectedTabName();
    QString subtopic;
    if (selectedTab_ == QZK_TAB_TIME && timeFrame_ != nullptr)
        subtopic = timeFrame_->GetTopic();
    else if (selectedTab_ == QZK_TAB_DATA && dataFrame_ != nullptr)
        subtopic = dataFrame_->GetTopic();
    // Comes last because scenario mode overrides any subtopic a page has supplied.
    if (IsScenarioMode())
        subtopic = QStringLiteral("ScenarioMode");
    OpenHelp(topic, subtopic);
}

// --- The planning board's first page ---

void TQuillonMainForm::ShowMostInterestingThingInZephra()
{
    if (zephraFrame_ == nullptr)
        return;
    // A service login is given 0 in place of a user id; it takes the first branch below, which
    // does not use the number.
    const int32_t person = IsServiceLogin() ? 0 : GetCurrentUserId();
    const auto milestones = DR->GetMilestonesList();
    // Starts at the largest value so that the first suitable milestone wins. A lower number is
    // more urgent.
    int32_t best = std::numeric_limits<int32_t>::max();
    std::shared_ptr<INorvaneMilestonesItem> chosen;
    // One run over the milestones, skipping deleted and reached ones, that keeps the most urgent
    // one the candidate test accepts. It updates "best" and "chosen" outside itself; a second run
    // happens only while nothing is chosen, when "best" still has its starting value.
    const auto pass = [&](const std::function<bool(const INorvaneMilestonesItem&)>& candidate) {
        for (const auto& milestone : milestones) {
            if (milestone == nullptr || milestone->GetIsDeleted() || milestone->GetMilestoneReached())
                continue;
            // With priorities 30, 10, 10 the first 10 is chosen, because an equal value does not
            // replace it. The number is compared first, which spares the project lookup for
            // milestones that could not win.
            if (milestone->GetPriority() < best && candidate(*milestone)) {
                best = milestone->GetPriority();
                chosen = milestone;
            }
        }
    };
    // Can yield null, so each test that uses the project checks it before reading from it.
    const auto projectOf = [&](const INorvaneMilestonesItem& m) { return DR->GetProjectsItem(m.GetPrjId()); };
    const auto activeOrOngoing = [](const INorvaneProjectsItem& p) {
        return p.GetPrjStatus() == PRJSTATUS_ACTIVE || p.GetPrjStatus() == PRJSTATUS_ONGOING;
    };

    // The roles are tested from the widest to the narrowest and only the first match counts: an
    // administrator who is also a manager gets the choice made for administrators.
    if (IsServiceLogin() || CurrentUserIsAdmin()) {
        pass([&](const INorvaneMilestonesItem& m) {
            const auto project = projectOf(m);
            return m.GetPriopoint() && project && activeOrOngoing(*project);
        });
    } else if (CurrentUserIsManager()) {
        // Takes the priority points of projects this person administers, whatever the project's
        // status.
        pass([&](const INorvaneMilestonesItem& m) {
            const auto project = projectOf(m);
            return m.GetPriopoint() && project && project->GetAdministrator() == person;
        });
    } else if (CurrentUserIsDeveloper()) {
        // Collected once beforehand, so the activity list is not searched again for each
        // milestone. For a developer any open milestone of such a project will do; it need not be
        // a priority point.
        std::set<int32_t> projectsWithMyWork;
        for (const auto& act : DR->GetActList()) {
            if (act != nullptr && act->GetDeveloperId() == person)
                projectsWithMyWork.insert(act->GetPrjId());
        }
        pass([&](const INorvaneMilestonesItem& m) { return projectsWithMyWork.contains(m.GetPrjId()); });
    }
    // Also reached by a user with none of the roles above, not only when a role's own run found
    // nothing.
    if (chosen == nullptr) {
        // Any open priority point of an active or ongoing project everyone may see; the most
        // urgent one, as in the other passes.
        pass([&](const INorvaneMilestonesItem& m) {
            const auto project = projectOf(m);
            return m.GetPriopoint() && project && project->GetVisibility() == PRJVISIBILITY_ALL &&
                   activeOrOngoing(*project);
        });
    }
    // With no milestone to show, the board opens at category 0 instead of a project.
    if (chosen != nullptr)
        zephraFrame_->ShowProjectAndThing(NPTNODE_PROJECT, chosen->GetPrjId());
    else
        zephraFrame_->ShowProjectAndThing(NPTNODE_CATEGORY, 0);
}

// Called before each presentation or live project window is opened, so the help function is in
// place when the window appears.
void TQuillonMainForm::SetPresentationHelp()
{
    // The presentation windows' help icons open their topic as every other help icon does.
    PresentationView_SetHelpOpener([self = QPointer<TQuillonMainForm>(this)](const QString& Topic) {
        // The opener is held outside this window and may be called after the window is gone; the
        // guarded pointer turns such a call into nothing.
        if (self)
            self->OpenHelp(Topic, QString());
    });
}

void TQuillonMainForm::OpenPresentationWindow(TPresentationViewTab Page)
{
    SetPresentationHelp();
    PresentationViewCtrl_OpenWindow(this, localConfig_, schedulerInstance_.get(), DR, RootNode(), Page);
}

// Returns true only when a window was requested. The demo edition, an unknown id and a project
// hidden from the user all give the same false, so the caller cannot tell them apart.
bool TQuillonMainForm::OpenLiveProjectWindow(int32_t ProjectId)
{
    // Only a project the user may see: the event can name any id.
    std::shared_ptr<INorvanePTNode> node;
    // The conditions build on one another: the tree must exist before it is searched, and the node
    // is read only after the search has filled it. The node type check is what makes the cast
    // below valid, as static_cast tests nothing at run time.
    if (demoEdition_ || !APTree || !APTree->FindChild(ProjectId, NPTNODE_PROJECT, node) || !node ||
        node->GetNodeType() != NPTNODE_PROJECT)
        return false;
    if (!static_cast<const INorvanePTProjectNode&>(*node).IsVisibleTo(GetCurrentUser().get()))
        return false;
    SetPresentationHelp();
    CoOpViewCtrl_CreateNewWindow(this, localConfig_, ADM, ProjectId);
    return true;
}

}  // namespace quillon
