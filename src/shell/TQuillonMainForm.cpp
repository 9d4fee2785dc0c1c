/*
 * Builds the program's main window and carries it from the login's steps to its end. The
 * constructor makes the widgets and a chain of data objects: the data module, the registry on it
 * and the project tree on that. Init then checks or creates the database tables, loads the
 * registry and lastly builds the tree, the scheduler, the tab bar's buttons and the named events.
 * FormShow runs at the first showing after that third step. Page changes asked for by named events
 * go through the tab bar, whose callback leads to OnTabChangeHandler. Closing and destroying both
 * reach ShutDown, which does its work once.
 */
#include "shell/TQuillonMainForm.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <exception>

#include "core/AppVersion.h"
#include "core/Clock.h"
#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/DatabaseError.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "dialogs/analysis/TNorvaneAnalysisDialog.h"
#include "model/reference/NorvaneConfigurationSettings.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "shell/OverlayPassThrough.h"
#include "shell/TMainTabSelect.h"
#include "shell/login/QuillonDatabaseKey.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "views/resources/TLumioFrame.h"
#include "views/priority/TPrioFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/home/TQuillonHomeFrame.h"
#include "settings/NorvaneExportTemplateDialog.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "views/scenario/TScenarioModeScenarioFrame.h"
#include "views/time/TTimeFrame.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/board/page/TZephraFrame.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/overlay/progress/TQuillon_DescriptionContent_Progress.h"
#include "widgets/CheckMarkAnimator.h"
#include "widgets/MessageService.h"
#include "widgets/PlatformQuirks.h"
#include "widgets/QuillonHelpAvailability.h"

namespace quillon {
namespace {

// Alpha comes first: FF is opaque, then red EC, green EE and blue F2. It holds until the first
// SetFill.
constexpr QRgb kWindowFill = 0xFFECEEF2;

// The background of the window's root area: the page background colour of the plan or scenario.
class TWindowArea final : public QWidget {
public:
    explicit TWindowArea(QWidget* Parent) : QWidget(Parent) { setObjectName(QStringLiteral("rWindow")); }
    // update() only schedules a repaint, so several changes within one event cost one painting.
    void SetFill(QRgb Fill)
    {
        fill_ = Fill;
        update();
    }
    QRgb Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(fill_));
    }

private:
    QRgb fill_ = kWindowFill;
};

// The layer above the pages that holds the overlays (the description overlay, the home calendar).
// It shows only while one of its children is shown, and only where they are: clicks elsewhere go
// through to the page below, and so do clicks in the region a child names in its pass-through
// property (OverlayPassThrough.h).
class TOverlayLayer final : public QWidget {
public:
    explicit TOverlayLayer(QWidget* Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("OverlayLayout"));
        // Qt must not fill the layer's background, or the page below would vanish wherever the
        // mask lets the layer show.
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    // Puts this layer's event filter on each widget that becomes its child, so that eventFilter
    // learns when the child is shown, hidden, moved or resized.
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(Event)->child()))
                child->installEventFilter(this);
        }
        // At ChildAdded the child is not fully constructed yet, so its geometry and properties are
        // read later, from the event loop. The layer is the call's context object: if it is
        // destroyed first, the call is dropped.
        if (Event->type() == QEvent::ChildAdded || Event->type() == QEvent::ChildRemoved)
            QMetaObject::invokeMethod(this, [this] { Follow(); }, Qt::QueuedConnection);
        return QWidget::event(Event);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        // A child shown while the layer itself is hidden gets no Show event, only this one.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            // The filter stays on a child that moved to another parent. The parent test keeps such
            // a widget from changing this layer.
            if (Watched->parent() == this)
                Follow();
            break;
        // A child can change its pass-through region without moving, so the mask has to be
        // computed anew here too.
        case QEvent::DynamicPropertyChange:
            if (Watched->parent() == this &&
                static_cast<QDynamicPropertyChangeEvent*>(Event)->propertyName() == kOverlayPassThroughProperty)
                Follow();
            break;
        default:
            break;
        }
        // The events are only observed: they go on to the child as usual.
        return QWidget::eventFilter(Watched, Event);
    }

private:
    // Computes the mask from the children's present state and shows or hides the layer to match.
    // Showing or hiding the layer sends events to its children and so can lead back here; the
    // children's own hidden flags stay the same, so the second pass finds the same region and
    // ends.
    void Follow()
    {
        QRegion shown;
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() tells whether the child itself was hidden. isVisible() would be false for
            // every child while the layer is hidden, and the layer could never come up again.
            if (child->isHidden())
                continue;
            QRegion area(child->geometry());
            // The region is in the child's own coordinates and is moved to the layer's. For a
            // child at (100, 50), a region of 10 × 10 at (0, 0) is cut out at (100, 50).
            const QVariant through = child->property(kOverlayPassThroughProperty);
            if (through.isValid())
                area -= through.value<QRegion>().translated(child->pos());
            shown += area;
        }
        if (shown.isEmpty()) {
            hide();
            return;
        }
        // A widget's mask bounds its mouse input as well as its drawing, which is what lets clicks
        // beside the overlays reach the page.
        setMask(shown);
        show();
        raise();
    }
};

// The window that answers the named events (see RegisterNamedEvents).
QPointer<TQuillonMainForm>& NamedEventWindow()
{
    // A QPointer turns null when the window is destroyed, so a named event that comes later finds
    // no window and does nothing.
    static QPointer<TQuillonMainForm> window;
    return window;
}

QString QStr(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// Returns an empty string if the server's answer has no row.
std::string DatabaseNameOf(TNorvaneDataModule& ADM)
{
    const std::string& configured = ADM.GetConnection()->Params().database;
    if (!configured.empty())
        return configured;
    // Without a name in the parameters libpq takes PGDATABASE or the user name: ask the server.
    db::Query& q = ADM.GetQuery();
    q.OpenSQL("SELECT current_database() AS name");
    std::string name = q.Eof() ? std::string() : q.FieldByName("name").AsString();
    q.Close();
    return name;
}

// A question mark in a ring, in the tab icons' colour, drawn for every scale of the screen.
QIcon HelpIcon()
{
    QIcon icon;
    for (const qreal scale : {1.0, 1.5, 2.0, 3.0}) {
        // At scale 1.5 the pixmap has 30 × 30 pixels, but with its device pixel ratio set the
        // painter still works in 20 × 20 points, so one set of coordinates serves all four scales.
        QPixmap pixmap(QSize(20, 20) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = QColor::fromRgba(0xFF767063);
        painter.setPen(QPen(colour, 1.5));
        // The ellipse runs from 1.75 to 18.25 and the pen of 1.5 adds 0.75 on both sides, so the
        // ring covers 1 to 19 and leaves one point free at the edges.
        painter.drawEllipse(QRectF(1.75, 1.75, 16.5, 16.5));
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// InitStepOne uses the result of NorvaneTableVersions_Read as the index here, so the order must
// follow that result's values: 0 is success, 2 an old database and 3 one that is too new.
const char* const kResultMessages[] = {
    "Ok",
    "The Quillon database is missing or incomplete.",
    "The Quillon database version is old. Do you want to update it now?",
    "The Quillon database version is to new. You need to update your version of The Quillon.",
    "An error occured while accessing The Quillon database.",
};

}  // namespace

const QString TQuillonMainForm::kCaptionBase = QStringLiteral("The Quillon           ");

// The widgets, menu and timers are children of the window or of its root area, so Qt deletes them
// with it. The overlay layer and the check mark hang on the window itself, outside the root area's
// layout, and can therefore lie over the pages. No timer is started here.
TQuillonMainForm::TQuillonMainForm(QWidget* Parent)
    : QMainWindow(Parent), rWindow(new TWindowArea(this)), mainTabSelect_(new TMainTabSelect(rWindow)),
      iHelp(new QToolButton(rWindow)), workspaceLayout_(new QWidget(rWindow)), overlayLayout_(new TOverlayLayer(this)),
      pmShortCuts(new QMenu(this)), debugInfoTimer_(new QTimer(this)), getNewsTimer_(new QTimer(this)),
      checkDataTimer_(new QTimer(this)), resizeTimer_(new QTimer(this)), SkAPB_CheckMark(new TAnimatedPaintBox(this))
{
    setObjectName(QStringLiteral("TQuillonMainForm"));
    setWindowTitle(QStringLiteral("The Quillon"));
    // "OpenCoOpWindow" opens the live project window unless a caller sets another handler.
    coOpWindowHandler_ = [this](int32_t ProjectId) { OpenLiveProjectWindow(ProjectId); };
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and may not start at (0, 0), hence its centre
        // rather than half its size. In an area of 1920 × 1040 at the origin the centre is (959,
        // 519), and a window of 1000 × 600 would go to (459, 219).
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }

    // These objects stand for the default connection; PrepareDataModule may replace them until the
    // third start-up step is done.
    CreateDataModule(TNorvaneDataModule::DefaultConnectionParams());

    // The root area: the tab bar along the left edge, the pages in the rest, the help button in
    // the bottom-left corner.
    setCentralWidget(rWindow);
    auto* rootLayout = new QHBoxLayout(rWindow);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    mainTabSelect_->setFixedWidth(61);
    mainTabSelect_->setMinimumHeight(kMinimumHeight - 25);
    rootLayout->addWidget(mainTabSelect_);
    workspaceLayout_->setObjectName(QStringLiteral("WorkspaceLayout"));
    auto* pages = new QHBoxLayout(workspaceLayout_);
    pages->setContentsMargins(0, 0, 0, 0);
    // Only the pages have a stretch factor, and the tab bar's width is fixed, so the pages take
    // all the width a larger window gains.
    rootLayout->addWidget(workspaceLayout_, 1);

    iHelp->setObjectName(QStringLiteral("iHelp"));
    iHelp->setToolTip(QStringLiteral("Open help in web browser [F1]"));
    iHelp->setAccessibleName(QStringLiteral("Help"));
    iHelp->setAutoRaise(true);
    // The button can be reached with the Tab key, but a click on it leaves the focus in the page.
    iHelp->setFocusPolicy(Qt::TabFocus);
    iHelp->setIcon(HelpIcon());
    iHelp->setIconSize(QSize(20, 20));
    iHelp->setFixedSize(26, 26);
    connect(iHelp, &QToolButton::clicked, this, &TQuillonMainForm::iHelpClick);
    // No help site until an agent with one is handed over.
    iHelp->hide();

    // The completion check mark: over everything, 120 points inside the client area (resizeEvent),
    // shown only while it plays; clicks go through it.
    SkAPB_CheckMark->setObjectName(QStringLiteral("SkAPB_CheckMark"));
    SkAPB_CheckMark->SetDuration(1500);
    SkAPB_CheckMark->SetLoop(false);
    SkAPB_CheckMark->hide();

    CreateShortCutItems();
    CreateTimers();
    // The filter sees the events of the whole application, so it goes in last, when the members it
    // may use have been built.
    qApp->installEventFilter(this);
}

TQuillonMainForm::~TQuillonMainForm()
{
    // QObject would drop the filter by itself, but only after this class's members are gone; until
    // then events could still reach a half-destroyed window.
    qApp->removeEventFilter(this);
    ShutDown();
}

// Each object is made on the one before it, so a new connection needs all three replaced: a
// registry kept from before would go on using the old module.
void TQuillonMainForm::CreateDataModule(const db::ConnectionParams& Params)
{
    ADM = TNorvaneDataModule::Create(Params);
    DR = TNorvaneDataRegistry::Create(ADM);
    APTree = TNorvaneProjectTree::Create(DR);
    // Gives the pool's queries the same search path that InitStepOne sets on the data module's own
    // query.
    ADM->GetConnectionPool()->SetSetPath([](db::Query& Q) { NorvaneTableVersions_SetSearchPath(Q); });
}

void TQuillonMainForm::PrepareDataModule(const db::ConnectionParams& Params)
{
    // From step three on, the scheduler and the description overlay hold this registry and tree.
    // New ones would split the program between two sets of data.
    if (stepThreeDone_) {
        LogPrint("PrepareDataModule after the start-up step is ignored", LogPrintLevel_Error);
        return;
    }
    CreateDataModule(Params);
}

std::shared_ptr<INorvanePTNode> TQuillonMainForm::RootNode() const
{
    return APTree;
}

void TQuillonMainForm::CreateShortCutItems()
{
    // Ctrl and Cmd are one key on this platform: the Cmd items keep their texts for the callers
    // that pass them on (the description overlay knows both), and only the Ctrl items and F1 carry
    // a key.
    static const char* const kShortCuts[] = {"Ctrl+R", "Ctrl+S", "Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5",
                                             "Ctrl+6", "Ctrl+7", "Ctrl+8", "F1",     "Cmd+R",  "Cmd+S",  "Cmd+1",
                                             "Cmd+2",  "Cmd+3",  "Cmd+4",  "Cmd+5",  "Cmd+6",  "Cmd+7",  "Cmd+8"};
    pmShortCuts->setObjectName(QStringLiteral("pmShortCuts"));
    for (const char* text : kShortCuts) {
        auto* item = new QAction(QString::fromLatin1(text), this);
        item->setData(QString::fromLatin1(text));
        if (!QByteArray(text).startsWith("Cmd+")) {
            item->setShortcut(QKeySequence(QString::fromLatin1(text)));
            item->setShortcutContext(Qt::WindowShortcut);
            // A shortcut works through the widgets its action belongs to. The popup menu alone
            // would not make the keys work while it is closed, so the action is added to the
            // window too.
            addAction(item);
        }
        pmShortCuts->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { ShortCutItemClick(item); });
    }
}

// Sets the intervals in milliseconds: half a second, ten minutes, one minute and a tenth of a
// second. The timers repeat once started, and starting them is left to others; the news timer
// starts in FormShow.
void TQuillonMainForm::CreateTimers()
{
    debugInfoTimer_->setInterval(500);
    getNewsTimer_->setInterval(600000);
    checkDataTimer_->setInterval(60000);
    resizeTimer_->setInterval(100);
    connect(debugInfoTimer_, &QTimer::timeout, this, &TQuillonMainForm::DebugInfoTimerTimer);
    connect(getNewsTimer_, &QTimer::timeout, this, &TQuillonMainForm::GetNewsTimerTimer);
    connect(checkDataTimer_, &QTimer::timeout, this, &TQuillonMainForm::CheckForNewDataInBackground);
    connect(resizeTimer_, &QTimer::timeout, this, &TQuillonMainForm::ResizeTimerTimer);
}

// A null agent is allowed and takes the help address away again. The help button then stays only
// if a fallback was set.
void TQuillonMainForm::SetNewsAgent(TNorvaniaGetNewsAgent* Agent)
{
    newsAgent_ = Agent;
    if (newsAgent_)
        newsAgent_->MainWindow = this;
    ApplyHelpAvailability();
}

TNorvaniaGetNewsAgent* TQuillonMainForm::GetNewsAgent() const
{
    return newsAgent_;
}

// Needs both an agent and settings that give a valid address for the help pages. OpenHelp relies
// on this test before it uses the agent.
bool TQuillonMainForm::IsHelpAvailable() const
{
    return newsAgent_ && newsAgent_->Settings().PageUrl(QStringLiteral("/help/")).isValid();
}

void TQuillonMainForm::SetFallbackHelp(std::function<void()> ShowTours)
{
    fallbackHelp_ = std::move(ShowTours);
    ApplyHelpAvailability();
}

// Has to run after each change of the agent or the fallback, because the button, the tool tip and
// the two dialogs' addresses are set here and not looked up when used.
void TQuillonMainForm::ApplyHelpAvailability()
{
    const bool available = IsHelpAvailable();
    // With a help site the button shows and names the browser. With only a fallback it shows and
    // offers the tours: hidden is true && false, so false. With neither it is hidden.
    iHelp->setHidden(!available && !fallbackHelp_);
    iHelp->setToolTip(available || !fallbackHelp_ ? QStringLiteral("Open help in web browser [F1]")
                                                   : QStringLiteral("Show the tours of this page [F1]"));
    QuillonHelp_SetAvailable(available);
    // The analyses' dialogs link their explanations to the same help pages.
    NorvaneAnalysisDialog_SetHelpAddress(available ? newsAgent_->Settings().PageUrl(QStringLiteral("/help/"))
                                                   : QUrl());
    // So do the template exports' "Help Chapter" texts.
    NorvaneExportTemplateDialog_SetHelpAddress(available ? newsAgent_->Settings().PageUrl(QStringLiteral("/help/"))
                                                         : QUrl());
}

// Tries the help site first, then the fallback, and otherwise only writes a log line. The fallback
// gets neither the topic nor the subtopic.
void TQuillonMainForm::OpenHelp(const QString& Topic, const QString& Subtopic)
{
    if (!IsHelpAvailable()) {
        if (fallbackHelp_) {
            fallbackHelp_();
            return;
        }
        LogPrint("Help " + Topic.toStdString() + " " + Subtopic.toStdString() + ": no help site is configured",
                 LogPrintLevel_Verbose);
        return;
    }
    newsAgent_->OpenHelpInBrowser(Topic, Subtopic);
}

void TQuillonMainForm::SetLocalConfig(TNorvaneLocalConfig* Config)
{
    // Null is allowed: the pointer is cleared and the signals keep their last values.
    localConfig_ = Config;
    if (Config == nullptr)
        return;
    // The pages read these preferences through their signals, which the settings page sets when
    // a choice changes; a stored choice holds from the start in the same way.
    SetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK, Config->UsedFirstDayOfWeek == 7);
    SetGlobalState(NorvaneGlobalState_TIMERPULSEANIMATION, Config->TimerDisablePulseAnimation);
}

// Call this before step three: RegisterNamedEvents looks at the flag to decide which events to
// register.
void TQuillonMainForm::SetDemoEdition(std::function<void(int)> RegisterUIEvent)
{
    demoEdition_ = true;
    registerUIEvent_ = std::move(RegisterUIEvent);
}

// --- The login's steps ---

void TQuillonMainForm::Init(bool StepOne, bool StepTwo, bool StepThree)
{
    // Wherever step one returns false it has called CloseProgram first, so the later steps must
    // not start on the unchecked database.
    if (StepOne && !InitStepOne())
        return;
    // Step three builds the tree and the scheduler from the registry's rows, so they are loaded
    // first.
    if (StepTwo)
        DR->UpdateFromStorage(true);
    if (StepThree && !stepThreeDone_)
        InitStepThree();
}

// Works in three stages: find or create the schema, find or create the tables, then compare their
// version and upgrade them if needed. It returns true only when the last reading gave 0; on every
// other way out the program is already closing.
bool TQuillonMainForm::InitStepOne()
{
    LogPrint("Starting NorvaneTableVersions_UpdateTables.", LogPrintLevel_Event);
    OverrideShortDayNames();
    db::Query& q = ADM->GetQuery();
    const auto tables = ADM->GetRegisteredData();
    const bool full = ADM->GetConnection()->GetDialect() == db::Dialect::PostgreSQL;
    const std::string database = full ? DatabaseNameOf(*ADM) : std::string();
    // The demo edition's file belongs to its user, who may always create tables in it.
    const bool mayCreate = !full || NorvaneTableVersions_HasCreatePrivilege(q, database);

    // Stays true past the next block only if the schema is missing, the user may not create it and
    // chose to continue anyway. The version reading needs to know this.
    bool inPublicSchema = false;
    if (full) {
        if (NorvaneTableVersions_SchemaExists(q)) {
            NorvaneTableVersions_SetSearchPath(q);
        } else {
            inPublicSchema = true;
            LogPrint("Quillon Schema does not exist.", LogPrintLevel_Event);
            if (mayCreate) {
                // The search path is set after this call, since the schema does not exist before
                // it.
                NorvaneTableVersions_MoveToSchema(q, tables);
                LogPrint("Quillon Schema has been created.", LogPrintLevel_Event);
                inPublicSchema = false;
                NorvaneTableVersions_SetSearchPath(q);
            } else {
                LogPrint("User does not have CREATE privilige on database.", LogPrintLevel_Event);
                // Answering yes helps only where the tables already exist outside the schema. If
                // they are missing too, mayCreate is still false and the test for the tables below
                // ends the program.
                if (!AskYesNo(TQuillonMessageKind::Confirmation,
                              QStringLiteral("Database user has not CREATE privilige needed to update schema. "
                                             "Continue anyway?"),
                              this)) {
                    CloseProgram();
                    return false;
                }
            }
        }
    } else {
        NorvaneTableVersions_SetSearchPath(q);
    }
    // The callback is stored in the module itself. A shared pointer in it would make the module
    // keep itself alive for ever, so it holds a weak one.
    const std::weak_ptr<TNorvaneDataModule> module = ADM;
    // The search path belongs to a database session, so a restored connection starts without it
    // and needs it set again.
    ADM->OnConnectionRestored = [module](db::Connection&) {
        if (const auto adm = module.lock())
            NorvaneTableVersions_SetSearchPath(adm->GetQuery());
    };

    // For the file database anything but "missing" counts as existing, an old version included;
    // the version is judged further down.
    const bool tablesExist = full ? NorvaneTableVersions_TableExists(q)
                                  : NorvaneTableVersions_Read(q, tables, false) != NorvaneTV_MISSING;
    if (!tablesExist) {
        if (!mayCreate) {
            ShowOkMessage(TQuillonMessageKind::Confirmation,
                          QStringLiteral("Database does not contain Quillon tables and user does not have CREATE "
                                         "privileges needed to create them. The application will close."),
                          this);
            CloseProgram();
            return false;
        }
        if (!AskYesNo(TQuillonMessageKind::Confirmation,
                      QStringLiteral("Database does not contain Quillon tables. Do you wish to create them?"), this)) {
            CloseProgram();
            return false;
        }
        // The default work-schedule rules are rows of these tables, so the tables come first.
        NorvaneTableVersions_CreateTable(q, tables);
        NorvaneWorkSchedule_CreateDefaultRules(*DR);
    }

    // Read after any creation above, so new tables pass the same check as old ones.
    int result = static_cast<int>(NorvaneTableVersions_Read(q, tables, inPublicSchema));
    // The clamp bounds only the index of the message; result keeps its value. A result of 7 would
    // show the last message and still fail the final test.
    QString message = QString::fromLatin1(kResultMessages[std::clamp(result, 0, 4)]);
    if (result != 0)
        LogPrint("NorvaneTableVersions_Read: " + message.toStdString(), LogPrintLevel_Event);
    // With 1 or 4 the tables are missing or could not be accessed, so there are no settings to
    // read. An error in here is logged and the version check goes on.
    if (result == 0 || result == 2 || result == 3) {
        try {
            DR->Tables().NorvaneConfigurationSettingsData->ReadData(q);
            try {
                LoadSystemConfig(*DR);
            } catch (const std::exception&) {
                // The database-wide settings keep their defaults.
            }
        } catch (const std::exception& e) {
            LogPrint(std::string("Reading the configuration settings failed: ") + e.what(), LogPrintLevel_Error);
        }
    }
    if (result == 2) {
        if (mayCreate) {
            // Closing the box or any answer other than Yes leaves the old tables untouched and
            // ends the program.
            if (ShowMessage(TQuillonMessageKind::Error, message,
                            {TQuillonMessageButton::Yes, TQuillonMessageButton::No}, TQuillonMessageButton::Yes,
                            this) != TQuillonMessageButton::Yes) {
                CloseProgram();
                return false;
            }
            const bool upgraded = NorvaneTableVersions_UpgradeTables(q, tables);
            // If the upgrade fails, result stays 2 and the new message is shown by the final test,
            // which closes the program.
            result = upgraded ? 0 : result;
            if (!upgraded)
                message = QStringLiteral("Database update failed.");
            if (full)
                CreateDatabaseRoles(q, database, tables);
            // A reported success is not enough: the tables are read again, and that reading
            // decides whether the start-up goes on.
            if (upgraded)
                result = static_cast<int>(NorvaneTableVersions_Read(q, tables, inPublicSchema));
        } else {
            message = QStringLiteral("The Quillon database version is too old for your version of the client. "
                                     "Ask a service user to upgrade the database.");
            ShowOkMessage(TQuillonMessageKind::Error, message, this);
            CloseProgram();
            return false;
        }
    }
    // This also catches a database newer than the program, for which there is no way on but to
    // close.
    if (result != 0) {
        LogPrint("NorvaneTableVersions_UpdateTables failed.", LogPrintLevel_Error);
        ShowOkMessage(TQuillonMessageKind::Confirmation, message, this);
        CloseProgram();
        return false;
    }
    return true;
}

// Needs the rows loaded by step two. The order matters: the tree is built and sorted and its
// priority links set before the time distribution is calculated over it, and the scheduler is made
// on the finished tree.
void TQuillonMainForm::InitStepThree()
{
    ApplyHelpAvailability();
    APTree->BuildFullTree();
    NorvaneProjectTree_SortTree(APTree.get());
    UpdateConnectedToPrioPoint(APTree.get(), *DR);
    NorvaneCalcTimeDist_CalcAllProjects(*APTree, *DR);

    schedulerInstance_ = std::make_unique<TNorvaneScheduler_SchedulerInstance>(DR, APTree, Now());
    // The subscription is kept in a member so that ShutDown can end it before the scheduler goes.
    rowsReplaced_ = DR->SubscribeRowsReplaced([this] { RowsReplaced(); });

    // The buttons must exist before FormShow selects a tab, and the callback must be set by then
    // as well.
    mainTabSelect_->PopulateSVG();
    mainTabSelect_->OnChangeTabCallback = [this](TMainTabEnum tab) { OnTabChangeHandler(tab); };

    const auto& pool = ADM->GetConnectionPool();
    try {
        pool->SetServerMaxConnections(DR->GetServerInfoMaxConnections(false));
        pool->CalcMaxPoolSize(DR->GetServerInfoUsedConnections(false));
        // Asks for as many queries as are missing to twelve free ones: with 4 free, 8 more. An
        // error while sizing the pool is logged and does not stop the start-up.
        pool->PreparePool(12 - pool->CountFree());
    } catch (const std::exception& e) {
        LogPrint(std::string("Sizing the query pool failed: ") + e.what(), LogPrintLevel_Error);
    }

    RegisterNamedEvents();
    CreateMainDescriptionOverlay();
    schedulerInstance_->HasPlanLengthSettingChanged();
    // The listener may outlive the window; the QPointer then makes the call do nothing.
    const QPointer<TQuillonMainForm> self(this);
    AddScenarioModeListener([self](bool on) {
        if (self)
            self->OnScenarioModeChanged(on);
    });
    // Set last, so an exception in any step above leaves the window marked as not started.
    // showEvent, closeEvent and PrepareDataModule depend on this flag.
    stepThreeDone_ = true;
    LogPrint("Init StepThree done.", LogPrintLevel_Event);
}

// Runs when the registry has replaced row objects, and moves the scheduler and the current user
// from the old objects to the new ones.
void TQuillonMainForm::RowsReplaced()
{
    // The tree is rebound by the completion of the page that reloaded (its UpdateFrom), after that
    // page let its own background readers of the tree finish.
    if (schedulerInstance_ && schedulerInstance_->RebindRows())
        SetGlobalState(NorvaneGlobalState_RECALC, true);
    // The logged-in person is a row too: rights and names are read from the reloaded one.
    if (const auto user = GetCurrentUser()) {
        // The person is looked up by ID and exchanged only if the object is another one. If the
        // row is gone, the old object stays as the current user.
        if (auto current = DR->GetPersonsItem(user->GetPersonID()); current != nullptr && current != user)
            SetCurrentUser(std::move(current));
    }
}

TDescriptionOverlay* TQuillonMainForm::DescriptionOverlay() const
{
    return descriptionOverlay_;
}

void TQuillonMainForm::CreateMainDescriptionOverlay()
{
    descriptionOverlay_ = CreateDescriptionOverlay(overlayLayout_, DR, APTree);
    TDescriptionOverlayServices services;
    services.ProgressCard = MakeDescriptionOverlayProgressCard;
    // The service can be called from the overlay later, so it holds the window weakly.
    const QPointer<TQuillonMainForm> self(this);
    services.OpenHelp = [self](const QString& Topic) {
        if (self)
            self->OpenHelp(Topic, QString());
    };
    descriptionOverlay_->SetServices(std::move(services));
    // A window whose owner set its own hooks keeps them.
    if (!overlayHooks_.IsVisible && !overlayHooks_.HandleKey) {
        // Both hooks are set together, and only if neither is there; an owner who set just one
        // keeps exactly that.
        overlayHooks_.IsVisible = [] { return IsDescriptionOverlayVisible(); };
        overlayHooks_.HandleKey = [](const QString& Text) { return DescriptionOverlayHandleKey(Text); };
    }
}

void TQuillonMainForm::RegisterNamedEvents()
{
    // The event list keeps the first registration of a name for the rest of the program: the
    // callbacks reach the window that ran its start-up step last, and nothing once it is gone.
    NamedEventWindow() = this;
    // The effect is a plain function pointer, so the lambdas below can capture nothing and have to
    // use the window handed to them. This keeps a destroyed window from being held in the lasting
    // event list.
    const auto add = [](const char* name, void (*effect)(TQuillonMainForm&, int32_t)) {
        RegisterGlobalCallback(name, [effect](int32_t argument) {
            if (TQuillonMainForm* window = NamedEventWindow())
                effect(*window, argument);
        });
    };
    add("JumpToZephraActivity", [](TQuillonMainForm& w, int32_t id) { w.JumpToZephra(int(NPTNODE_ACT), id); });
    add("JumpToZephraMilestone", [](TQuillonMainForm& w, int32_t id) { w.JumpToZephra(int(NPTNODE_MILESTONE), id); });
    add("JumpToZephraDiscRisk", [](TQuillonMainForm& w, int32_t id) { w.JumpToZephra(int(NPTNODE_DISCRISK), id); });
    add("JumpToZephraExtAct", [](TQuillonMainForm& w, int32_t id) { w.JumpToZephra(int(NPTNODE_EXTACT), id); });
    add("JumpToZephraProject", [](TQuillonMainForm& w, int32_t id) { w.JumpToZephra(int(NPTNODE_PROJECT), id); });
    add("JumpToZephraGroup", [](TQuillonMainForm& w, int32_t id) { w.JumpToZephra(int(NPTNODE_ACTGROUP), id); });
    add("JumpToReportTime", [](TQuillonMainForm& w, int32_t) {
        // The tab bar ignores clicks while the program is loading, so the page may not have
        // changed. The sub-page is switched only if the time page is really the selected one.
        w.SelectPage(QZK_TAB_TIME);
        // The time page opens on the sub-page last used; the jump is to Report Time.
        if (w.timeFrame_ != nullptr && w.mainTabSelect_->GetSelectedTab() == QZK_TAB_TIME &&
            w.timeFrame_->ActiveTab() != 0)
            w.timeFrame_->SetActiveTab(0);
    });
    // Argument 1 opens the chapter on reporting time; any other value opens the help without a
    // topic.
    add("HelpIconClicked", [](TQuillonMainForm& w, int32_t argument) {
        if (argument == 1)
            w.OpenHelp(QStringLiteral("TIME"), QStringLiteral("ActivityReport"));
        else
            w.OpenHelp(QString(), QString());
    });
    add("JumpToUserTab", [](TQuillonMainForm& w, int32_t) {
        // The page is selected first, and its frame is tested afterwards because it may still be
        // missing.
        w.SelectPage(QZK_TAB_SETTINGS);
        if (w.settingsFrame_ != nullptr)
            w.settingsFrame_->SelectTab(TQuillonSettingsFrame::TTab::Users);
    });
    // The demo edition answers neither of these.
    if (demoEdition_)
        return;
    add("ActCompleted", [](TQuillonMainForm& w, int32_t) {
        // The registration outlives this window and can later reach a demo window, so the edition
        // is tested again at each call.
        if (!w.demoEdition_)
            CheckMarkAnimator_Start(w.SkAPB_CheckMark, {});
    });
    add("OpenCoOpWindow", [](TQuillonMainForm& w, int32_t id) {
        if (!w.demoEdition_ && w.coOpWindowHandler_)
            w.coOpWindowHandler_(id);
    });
}

// Goes through the tab bar so that the marked button and the shown page stay in step.
void TQuillonMainForm::SelectPage(TMainTabEnum Tab)
{
    mainTabSelect_->SetSelectedTab(Tab);
}

// Selects the page, brings the tree up to date if a project is the target, and then lets the page
// show the item.
void TQuillonMainForm::JumpToZephra(int Kind, int32_t Id)
{
    SelectPage(QZK_TAB_ZEPHRA);
    // While this signal is set the tree may lack the project, for instance one just created, so it
    // is updated before the page searches it.
    if (Kind == int(NPTNODE_PROJECT) && GetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE)) {
        // The page's background refresh may be bringing the same tree up to date.
        if (zephraFrame_ != nullptr)
            zephraFrame_->WaitForAsyncRefresh();
        // The wait above has to come first: two updates must not change the same tree at once.
        APTree->UpdateFrom(*DR, {});
    }
    if (zephraFrame_ != nullptr)
        zephraFrame_->ShowProjectAndThing(static_cast<TNorvanePTNodeType>(Kind), Id);
}

// --- Showing, caption, scenario mode ---

void TQuillonMainForm::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    // A window shown before step three does not use up its first showing: FormShow then runs at
    // the next show event after that step.
    if (!shownOnce_ && stepThreeDone_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TQuillonMainForm::FormShow()
{
    LoadSystemConfig(*DR);
    // A service login stands for no person, so there are no favourites to choose; the write log
    // below gets 0 as its user for the same reason.
    if (!IsServiceLogin())
        DR->SetFavouriteActActivePerson(GetCurrentUserId());
    setWindowTitle(BuildCaption());
    selectedTab_ = QZK_TAB_HOME;
    mainTabSelect_->SetSelectedTab(QZK_TAB_HOME);
    // Home is the tab bar's initial selection, so selecting it reports no change. The page is
    // therefore opened by a direct call.
    OnTabChangeHandler(QZK_TAB_HOME);
    MarkStartUpComplete();
    RequestNews(true);
    DR->Tables().NorvaneWriteLogData->PrepareUpdate(IsServiceLogin() ? 0 : GetCurrentUserId(),
                                                     GetProgramMinorVersion());
    // The first request was made just above; the timer repeats it every ten minutes.
    getNewsTimer_->start();
}

// Puts the caption together from the base text, the user and the database, for example "First Last
// @ planning", with "Root" for a service login. In scenario mode the scenario's name follows, or
// only "SCENARIO MODE" if its row is not found. Without a current user the names stay empty.
QString TQuillonMainForm::BuildCaption() const
{
    const QString database = QStr(ADM->GetConnection()->Params().database);
    QString caption = kCaptionBase;
    if (IsServiceLogin()) {
        caption += QStringLiteral(" Root @ ") + database;
    } else {
        const auto user = GetCurrentUser();
        caption += QStringLiteral(" ") + (user ? QStr(user->GetFirstName()) : QString()) + QStringLiteral(" ") +
                   (user ? QStr(user->GetLastName()) : QString()) + QStringLiteral(" @ ") + database;
    }
    if (IsScenarioMode()) {
        const auto scenario = DR->GetTempScenarioItem(GetScenarioLevel());
        caption += scenario ? QStringLiteral("       SCENARIO: ") + QStr(scenario->GetName())
                            : QStringLiteral("       SCENARIO MODE");
    }
    return caption;
}

void TQuillonMainForm::OnScenarioModeChanged(bool On)
{
    // The cast holds because the constructor makes rWindow a TWindowArea.
    static_cast<TWindowArea*>(rWindow)->SetFill(ScenarioBackgroundColor());
    setWindowTitle(BuildCaption());
    // Leaving scenario mode on the home tab runs the tab change again, though the tab is the same,
    // so that the page is set up for the real plan.
    if (selectedTab_ == QZK_TAB_HOME && !On)
        OnTabChangeHandler(QZK_TAB_HOME);
}

// --- Ending ---

void TQuillonMainForm::CloseProgram()
{
    // Set before close(), because closeEvent reads it: a program that has to end does not ask
    // about the page's unsaved work.
    terminating_ = true;
    hide();
    close();
    // The login's steps can fail before the event loop runs, where a direct quit() has no effect.
    // The queued call waits for the loop. A handler, if set, replaces the quitting.
    if (terminateHandler_)
        terminateHandler_();
    else
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TQuillonMainForm::closeEvent(QCloseEvent* Event)
{
    // Resolve the shown page's unsaved work before anything goes: the home page asks about its
    // notes, the work-schedule page's rules are saved.
    if (stepThreeDone_ && !terminating_)
        LeavePage(selectedTab_);
    // Remembered before ShutDown sets the flag, so a second close event does not send the change
    // log or show the warning again.
    const bool firstClose = !shutDown_;
    // Comes before the change log is sent, because it waits for background work that may still be
    // saving.
    ShutDown();
    // The other workstations learn of this user's changes only from the change-log stamp: one that
    // failed (the last save's too) is sent once more, and what still cannot be sent is told.
    if (firstClose && stepThreeDone_ && DR && !DR->SendUnstampedWriteLog())
        ShowOkMessage(TQuillonMessageKind::Warning,
                      QStringLiteral("The change log could not be updated: other workstations may not see your last "
                                     "changes until you save again."),
                      this);
    QMainWindow::closeEvent(Event);
    // The windows the pages opened (charts, the entries behind a cell, ...) go with the main window,
    // so the program ends rather than running on without it.
    if (Event->isAccepted())
        CloseSecondaryWindows();
}

void TQuillonMainForm::CloseSecondaryWindows()
{
    // The list is a copy, so closing windows does not disturb the loop. This window, hidden ones
    // and any that contains this window are left alone.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !window->isAncestorOf(this))
            window->close();
    }
}

void TQuillonMainForm::ShutDown()
{
    // Reached from closeEvent and again from the destructor. The flag is set before the work
    // starts, so a nested call returns at once.
    if (shutDown_)
        return;
    shutDown_ = true;
    debugInfoTimer_->stop();
    getNewsTimer_->stop();
    checkDataTimer_->stop();
    resizeTimer_->stop();
    // Withdrawn before the join, so that the end of the running check finds no request for another
    // one.
    checkRequestedAgain_ = false;
    // Blocks until the running check has ended. Destroying a thread object that is still joinable
    // would end the whole process.
    if (checkThread_.joinable())
        checkThread_.join();
    // The scheduler's background run refers to the registry: it goes first, after the notice.
    rowsReplaced_.Reset();
    schedulerInstance_.reset();
    // Waits only after the scheduler is gone, so that it can hand the pool no new work meanwhile.
    if (ADM)
        ADM->GetConnectionPool()->WaitForBackgroundWork(ADM->GetBulkWaitTimeOut());
}

// The text is read as UTF-8; both forms end in the one below.
void TQuillonMainForm::ApplicationException(const std::exception& Error)
{
    ApplicationException(QString::fromUtf8(Error.what()));
}

void TQuillonMainForm::ApplicationException(const QString& Message)
{
    // Logged before anything else, since on the way out no message box follows.
    LogPrint("Unhandled exception: " + Message.toStdString(), LogPrintLevel_Error);
    // While the application object is being destroyed no dialog can run. _Exit leaves at once,
    // without destructors of static objects or exit handlers.
    if (QCoreApplication::closingDown())
        std::_Exit(400);
    // Without an active window the parent is null and the box stands alone.
    ShowOkMessage(TQuillonMessageKind::Error, Message, QApplication::activeWindow());
}

// Takes the second part of the version: "3.12.4" gives 12. A version without a point, or with a
// second part that is not a number, gives 0, so 0 can also mean "unknown".
int TQuillonMainForm::GetProgramMinorVersion()
{
    const QStringList parts = QString::fromStdString(GetAppVersion()).split(u'.');
    if (parts.size() < 2)
        return 0;
    bool ok = false;
    const int minor = parts[1].toInt(&ok);
    return ok ? minor : 0;
}

}  // namespace quillon
