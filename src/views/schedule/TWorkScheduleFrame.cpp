/*
 * Lays out and drives the work-schedule page: a rule list on the left, a people column, and a
 * timeline painted from the same rules. The constructor builds the widgets that need no model; the
 * first Init call with a store adds the rule list, the people list and the progress indicator, so
 * several handlers test those pointers for null. One axis record (start date, scale, pan) feeds
 * both paint boxes and the hint bubble, while the vertical position comes from the people column's
 * scroll bar. A chosen person reaches the rule list through OnPersonSelected, and edits there come
 * back as repaint requests. Adding, cleaning up and reloading disable the widgets they would
 * conflict with and enable them again from callbacks.
 */
#include "views/schedule/TWorkScheduleFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/resources/TQuillon_PrioDevListPopulation.h"
#include "views/schedule/TQuillonImportWorkScheduleHolidays.h"
#include "views/schedule/TQuillonWorkScheduleCleanupFrame.h"
#include "views/schedule/TQuillonWorkScheduleSelectTypeFrame.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkSchedulePageController.h"
#include "views/schedule/TWorkSchedulePaintBox.h"
#include "views/schedule/WorkScheduleDates.h"
#include "views/schedule/WorkScheduleRuleLogic.h"
#include "widgets/GlobalStateGlow.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/MessageService.h"
#include "widgets/NorvanePrint.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/TVertScrollBoxBarIndicator.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TWorkScheduleHintBubble.h"

namespace quillon {

namespace {

constexpr int kTopBarHeight = 50;
constexpr int kHeaderHeight = 47;
// The header widgets start at 50 and are 46 high, so the body begins at 96, directly below them,
// with neither gap nor overlap.
constexpr int kBodyTop = kTopBarHeight + kHeaderHeight - 1;
constexpr int kListWidth = 600;
constexpr int kListMinWidth = 260;
constexpr int kPeopleWidth = 100;
constexpr int kTimelineMinWidth = 240;
constexpr uint32_t kDividerColour = 0xFF76767E;
// A 100-day schedule is 100 pixels wide at the least scale, 500 at the starting one and 2000 at
// the greatest. The lower limit also keeps the scale above zero, which the conversion from pixels
// to days divides by.
constexpr float kMinPixelsPerDay = 1;
constexpr float kMaxPixelsPerDay = 20;
constexpr float kStartPixelsPerDay = 5;
constexpr qreal kDimmed = 0.3;

// Parent owns the button. The hint is used as tooltip and accessible name alike, and the 29 pixel
// picture leaves a margin of 2 pixels on each side of the 33 pixel button.
TNorvanePathIcon* MakeToolButton(QWidget* Parent, const char* Icon, const char* Name, const QString& Hint)
{
    auto* button = new TNorvanePathIcon(Parent);
    button->setObjectName(QLatin1String(Name));
    button->SetPicture(QStringLiteral(":/views/schedule/%1.svg").arg(QLatin1String(Icon)), QColor(), QColor(),
                       QSize(29, 29), TPathIconWrapMode::Fit);
    button->setFixedSize(33, 33);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(Hint);
    button->setAccessibleName(Hint);
    return button;
}

// Offered or not: a tool the user may not use stays visible, dimmed, and takes no clicks.
void SetOffered(TNorvanePathIcon* Button, bool Offered)
{
    // Being offered (rights) and being enabled (busy or not) are separate switches: this one
    // leaves isEnabled alone, so SetToolsEnabled can turn a button on again without granting a
    // right.
    Button->SetOpacity(Offered ? 1.0 : kDimmed);
    Button->setAttribute(Qt::WA_TransparentForMouseEvents, !Offered);
}

// The exact comparison works because SetOffered writes the literal 1.0 or kDimmed. Code that
// reaches a tool without a mouse click has to ask here, since the mouse attribute does not stop a
// direct call.
bool IsOffered(const TNorvanePathIcon* Button) { return Button->Opacity() == 1.0 && Button->isEnabled(); }

QScrollArea* MakeScrollBox(QWidget* Parent, const char* Name)
{
    auto* box = new QScrollArea(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setFrameShape(QFrame::NoFrame);
    // The content widget is resized with the viewport instead of keeping a size of its own.
    box->setWidgetResizable(true);
    return box;
}

// Keeps the pan within the schedule, from its first day at the left edge to its end there: 365
// days at 5 pixels allow 0 to 1825. Call it after a change of pan, scale or day count.
void ClampPan(TQuillon_TimeLineBaseInfo& Info)
{
    Info.PanOffset = std::clamp(Info.PanOffset, 0.0F, float(Info.NumberOfDays) * Info.PixelsPerDay);
}

}  // namespace

// Nothing is placed here; geometry comes from PlaceBody, called on resize and from Init. Both
// build steps must run in the constructor, because PlaceBody uses their widgets without null
// checks.
TWorkScheduleFrame::TWorkScheduleFrame(QWidget* Parent, TWorkSchedulePageServices Services)
    : TQuillonPageFrame(QStringLiteral("Work Schedule"), Parent), services_(std::move(Services))
{
    setObjectName(QStringLiteral("TWorkScheduleFrame"));
    SetShowsTitle(false);
    GlobalStyleConfig().CheckInit();
    controller_ = new TWorkSchedulePageController(this);
    controller_->OnProgress = [this](float Value) { SchedulerProgress(Value); };
    baseInfo_.StartDate = Today();
    baseInfo_.PixelsPerDay = kStartPixelsPerDay;
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    BuildTopBar();
    BuildBody();
}

TWorkScheduleFrame::~TWorkScheduleFrame() = default;

void TWorkScheduleFrame::BuildTopBar()
{
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("TopLayout"));
    title_ = new QLabel(QStringLiteral("Work Schedule"), topBar_);
    title_->setObjectName(QStringLiteral("Text_Title"));
    title_->setAlignment(Qt::AlignCenter);
    QFont font = title_->font();
    font.setPixelSize(20);
    font.setBold(true);
    title_->setFont(font);
    iImportRules_ = MakeToolButton(topBar_, "import", "iImportRules", QStringLiteral("Import holiday calendar"));
    iAddRule_ = MakeToolButton(topBar_, "add-rule", "iAddRule", QStringLiteral("Add new schedule entry"));
    iPrintBtn_ = MakeToolButton(topBar_, "print", "iPrintBtn", QStringLiteral("Print"));
    iCopyImgBtn_ = MakeToolButton(topBar_, "copy-image", "iCopyImgBtn", QStringLiteral("Copy image to clipboard"));
    iRecalcBtn_ = MakeToolButton(topBar_, "run-scheduler", "iRecalcBtn", QStringLiteral("Run Scheduler [CTRL+S]"));
    iReloadBtn_ = MakeToolButton(topBar_, "reload", "iReloadBtn", QStringLiteral("Update data from server [CTRL+R]"));
    connect(iImportRules_, &TNorvanePathIcon::clicked, this, [this] { iImportRulesClick(); });
    connect(iAddRule_, &TNorvanePathIcon::clicked, this, [this] { iAddRuleClick(); });
    connect(iPrintBtn_, &TNorvanePathIcon::clicked, this, [this] { iPrintBtnClick(); });
    connect(iCopyImgBtn_, &TNorvanePathIcon::clicked, this, [this] { iCopyImgBtnClick(); });
    connect(iRecalcBtn_, &TNorvanePathIcon::clicked, this, [this] { iRecalcBtnClick(); });
    connect(iReloadBtn_, &TNorvanePathIcon::clicked, this, [this] { iReloadBtnClick(); });
    reloadRotation_ = new QVariantAnimation(this);
    reloadRotation_->setObjectName(QStringLiteral("ReloadBtnRotateAnimation"));
    reloadRotation_->setStartValue(0.0);
    reloadRotation_->setEndValue(360.0);
    reloadRotation_->setDuration(500);
    connect(reloadRotation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& Angle) { iReloadBtn_->SetRotation(Angle.toReal()); });
    // A turn is played to its end before reloading_ is looked at again, so a reload shorter than
    // 500 ms still shows one full turn and the icon does not stop at an odd angle.
    connect(reloadRotation_, &QVariantAnimation::finished, this, [this] {
        if (reloading_)
            reloadRotation_->start();
        else
            iReloadBtn_->SetRotation(0);
    });
    progressLayout_ = new QWidget(topBar_);
    progressLayout_->setObjectName(QStringLiteral("ProgressLayout"));
    progressLayout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    progressOpacity_ = new QGraphicsOpacityEffect(progressLayout_);
    progressOpacity_->setOpacity(0);
    progressLayout_->setGraphicsEffect(progressOpacity_);
    // The indicator stays for one second after a run and then fades over three. The group animates
    // the effect's opacity, which SchedulerProgress also sets directly, so it has to be stopped
    // before a new run shows the indicator.
    progressHide_ = new QSequentialAnimationGroup(this);
    progressHide_->addAnimation(new QPauseAnimation(1000, progressHide_));
    auto* fade = new QPropertyAnimation(progressOpacity_, "opacity", progressHide_);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(3000);
    progressHide_->addAnimation(fade);
}

void TWorkScheduleFrame::BuildBody()
{
    ruleHeader_ = new QWidget(this);
    ruleHeader_->setObjectName(QStringLiteral("RuleListHeaderScrollBox"));
    ruleScroll_ = MakeScrollBox(this, "RuleListScrollBox");
    // A list narrower than a row's fields scrolls sideways to them.
    ruleScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    devHeader_ = new QWidget(this);
    devHeader_->setObjectName(QStringLiteral("DevTopScrollBox"));
    devScroll_ = MakeScrollBox(this, "DevVertScrollBox");
    devScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is hidden but still holds the range and position. Dragging the timeline and
    // the keys move it from code, and painting and hit tests read it.
    devScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    devContent_ = new QWidget(devScroll_);
    devContent_->setObjectName(QStringLiteral("DevVertScrollBoxContent"));
    devScroll_->setWidget(devContent_);
    timelineHeader_ = new TWorkSchedulePaintBox(this, QStringLiteral("TimelineHeaderScrollBox"));
    timeline_ = new TWorkSchedulePaintBox(this, QStringLiteral("TimelineScrollBox"));
    timelineHeader_->OnPaint = [this](QPainter& P) { PaintTimelineHeader(P); };
    timeline_->OnPaint = [this](QPainter& P) { PaintTimeline(P); };
    timeline_->OnMousePress = [this](QMouseEvent* E) { TimelinePress(E); };
    timeline_->OnMouseMove = [this](QMouseEvent* E) { TimelineMove(E); };
    timeline_->OnMouseRelease = [this](QMouseEvent* E) {
        isPaning_ = false;
        lastMouseUp_ = E->position();
    };
    timeline_->OnDoubleClick = [this](QMouseEvent* E) { TimelineDoubleClickAt(E->position()); };
    timeline_->OnWheel = [this](QWheelEvent* E) { TimelineWheel(E); };
    // A locked bubble stays when the pointer leaves, so that it can be read and moved by keys; an
    // unlocked one goes with the pointer.
    timeline_->OnLeave = [this] {
        isPaning_ = false;
        if (hintBubble_ != nullptr && !hintBubble_->HintLocked)
            HideBubble();
    };
    // The timeline follows the people column: its scrolling repaints it.
    connect(devScroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { timeline_->update(); });
    devBar_ = new TVertScrollBoxBarIndicator(devScroll_, QColor::fromRgba(0xFF000000), 0, 2);

    hintBubble_ = new TWorkScheduleHintBubble(this);
    // The bubble gets the address of the page's own axis record, not a copy, so a zoom or pan is
    // seen by it without a further call. The record must outlive the bubble's use of it.
    hintBubble_->BaseInfo = &baseInfo_;
    hintBubble_->TimelineContainer = timeline_;
    hintBubble_->OnFadeInFinished = [this] { FillBubbleText(); };
    flash_ = new QWidget(this);
    flash_->setObjectName(QStringLiteral("FlashRectangle"));
    flash_->setAttribute(Qt::WA_TransparentForMouseEvents);
    flash_->setStyleSheet(QStringLiteral("background: white;"));
    flash_->hide();
    typePicker_ = new TQuillonWorkScheduleSelectTypeFrame(this);
    cleanupFrame_ = new TQuillonWorkScheduleCleanupFrame(this);
}

// Also called when only the progress indicator is new, so it must give the same result when
// repeated at an unchanged width.
void TWorkScheduleFrame::PlaceTopBar()
{
    topBar_->setGeometry(0, 0, width(), kTopBarHeight);
    iImportRules_->move(8, 8);
    iAddRule_->move(47, 8);
    // Places the right-hand tools from the edge inwards. Each takes 33 pixels and a gap of 6, so
    // the reload button starts at width - 39, and after four of them x is width - 162.
    int x = width() - 6;
    for (TNorvanePathIcon* button : {iReloadBtn_, iRecalcBtn_, iCopyImgBtn_, iPrintBtn_}) {
        x -= 33;
        button->move(x, 8);
        x -= 6;
    }
    // The same margin is kept on both sides so that the title is centred on the page, not on the
    // space left over. With the four tools it is 162; the floor of 90 clears the left tools, which
    // end at 80.
    const int side = std::max(90, width() - x);
    title_->setGeometry(side, 0, std::max(0, width() - 2 * side), 32);
    progressLayout_->setGeometry(side, 32, std::max(0, width() - 2 * side), 14);
    // The indicator exists only after the first Init with a store, while resizing can happen
    // earlier.
    if (progress_ != nullptr)
        progress_->move(std::max(0, (progressLayout_->width() - progress_->width()) / 2), 0);
}

void TWorkScheduleFrame::resizeEvent(QResizeEvent* Event)
{
    TQuillonPageFrame::resizeEvent(Event);
    PlaceBody();
}

// Needs the top bar and body widgets but copes with a missing rule list, because a resize may come
// before Init.
void TWorkScheduleFrame::PlaceBody()
{
    PlaceTopBar();
    // The list gives way first as the page narrows, and the timeline keeps its 240 pixels as long
    // as it can. A page of 1000 gives the full 600, one of 800 gives 458; at 500 the list stops at
    // 260 and the timeline is left with 138.
    const int listWidth = std::clamp(width() - kPeopleWidth - 2 - kTimelineMinWidth, kListMinWidth, kListWidth);
    const int bodyHeight = std::max(0, height() - kBodyTop);
    ruleHeader_->setGeometry(0, kTopBarHeight, listWidth, kHeaderHeight - 1);
    ruleScroll_->setGeometry(0, kBodyTop, listWidth, bodyHeight);
    if (population_ != nullptr) {
        // PlaceHeader reads the header's present width, so it has to follow the setGeometry calls
        // above.
        population_->PlaceHeader();
        // The bar's width is subtracted whether or not the bar is showing, so rows do not change
        // width when a rule more or less makes it appear or vanish.
        population_->SetRowWidth(listWidth - 4 - ruleScroll_->verticalScrollBar()->sizeHint().width());
    }
    const int devX = listWidth + 2;
    devHeader_->setGeometry(devX, kTopBarHeight, kPeopleWidth, kHeaderHeight - 1);
    devScroll_->setGeometry(devX, kBodyTop, kPeopleWidth, bodyHeight);
    const int tlX = devX + kPeopleWidth;
    // Header and timeline share x and width, which lets one pan offset serve both: a day's column
    // lines up across the two.
    timelineHeader_->setGeometry(tlX, kTopBarHeight, std::max(0, width() - tlX), kHeaderHeight - 1);
    timeline_->setGeometry(tlX, kBodyTop, std::max(0, width() - tlX), bodyHeight);
    cleanupFrame_->move(std::max(0, listWidth - 41), kTopBarHeight + 9);
}

void TWorkScheduleFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QColor divider = QColor::fromRgba(kDividerColour);
    p.fillRect(QRectF(0, kBodyTop, width(), 1.5), divider);
    // QRect::right() is the last pixel inside, so a list of 600 ends at 599 and the divider fills
    // pixels 600 and 601, the gap PlaceBody leaves before the people column at 602.
    p.fillRect(QRect(ruleScroll_->geometry().right() + 1, kTopBarHeight, 2, height()), divider);
}

// May be called repeatedly. The first call with a store creates the model-dependent widgets; later
// calls refresh them and restore the list that was showing. LOADING is held during the whole
// update and released before the last repaint.
void TWorkScheduleFrame::Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore,
                              const TPageRootNode& RootNode)
{
    SetGlobalState(NorvaneGlobalState_LOADING, true);
    scheduler_ = SchedulerInstance;
    dr_ = ModelStore;
    root_ = RootNode;
    controller_->SetModel(SchedulerInstance, ModelStore);
    // Remembered before firstInitDone_ changes, because the restore step further down must be
    // skipped in the call that has just filled the lists.
    const bool first = !firstInitDone_;
    // A first call without a store builds nothing and leaves firstInitDone_ false, so the next
    // call with one still does the full setup.
    if (first && dr_) {
        firstInitDone_ = true;
        for (QWidget* button : {static_cast<QWidget*>(iImportRules_), static_cast<QWidget*>(iAddRule_),
                                static_cast<QWidget*>(iPrintBtn_), static_cast<QWidget*>(iCopyImgBtn_),
                                static_cast<QWidget*>(iRecalcBtn_), static_cast<QWidget*>(iReloadBtn_)})
            TNorvaneImageButtonEffect::Instance().RegisterImageButton(button);
        population_ = new TQuillon_WorkSchedulePopulation(this, dr_, ruleScroll_);
        population_->OnRequestRedraw = [this] {
            timeline_->update();
            timelineHeader_->update();
            if (hintBubble_->HintLocked)
                FillBubbleText();
        };
        const auto user = GetCurrentUser();
        // A developer starts with their own rules. Without a user, with a service login or with a
        // user who is no developer, the page starts with the general rules, person 0.
        const bool developer = user && !IsServiceLogin() && user->GetDeveloper();
        generalShown_ = !developer;
        population_->AddHeadersTo(ruleHeader_);
        population_->Populate(developer ? user->GetPersonID() : 0);
        population_->OnCleanupHandler = [this](TQuillon_WorkSchedulePopulation*) { StartCleanup(); };

        devList_ = new TQuillon_PrioDevListPopulation(devContent_, scheduler_, true,
                                                      developer ? user->GetPersonID() : 0);
        devList_->AddHeadersTo(devHeader_);
        devList_->OnSelect = [this](const std::shared_ptr<INorvanePersonsItem>& Person) {
            OnPersonSelected(Person ? Person->GetPersonID() : 0);
        };
        baseScheduleIcon_ = new TNorvanePathIcon(this);
        baseScheduleIcon_->setObjectName(QStringLiteral("BaseScheduleIcon"));
        baseScheduleIcon_->SetPicture(QStringLiteral(":/views/schedule/general.svg"), QColor(), QColor(), QSize(28, 28),
                                      TPathIconWrapMode::Fit);
        baseScheduleIcon_->setGeometry(10, 0, 32, 32);
        baseScheduleIcon_->setToolTip(QStringLiteral("General work schedule"));
        baseScheduleIcon_->setAccessibleName(baseScheduleIcon_->toolTip());
        baseScheduleIcon_->setCursor(Qt::PointingHandCursor);
        connect(baseScheduleIcon_, &TNorvanePathIcon::clicked, this, [this] { ShowGeneralSchedule(); });
        // The label and the frame below are created in the parent the icon has after this call, so
        // that the three share one coordinate system. The icon's position is set again afterwards
        // for the same reason.
        devList_->AddSpecialSymbolThing(baseScheduleIcon_);
        baseScheduleIcon_->move(10, 0);
        auto* general = new QLabel(QStringLiteral("General"), baseScheduleIcon_->parentWidget());
        general->setObjectName(QStringLiteral("BaseScheduleLabel"));
        general->setGeometry(44, 0, kPeopleWidth - 48, 32);
        general->setCursor(Qt::PointingHandCursor);
        general->installEventFilter(this);
        general->show();
        baseScheduleLabel_ = general;
        baseScheduleFrame_ = new QWidget(baseScheduleIcon_->parentWidget());
        baseScheduleFrame_->setObjectName(QStringLiteral("BaseScheduleFrame"));
        baseScheduleFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QColor fill = QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink);
        const QColor stroke = fill;
        // Only the fill becomes translucent, 64 of 255; the border colour was copied beforehand
        // and keeps its full strength.
        fill.setAlpha(0x40);
        baseScheduleFrame_->setStyleSheet(
            QStringLiteral("#BaseScheduleFrame { background: rgba(%1,%2,%3,%4); border: 2px solid %5; border-radius: 16px; }")
                .arg(fill.red()).arg(fill.green()).arg(fill.blue()).arg(fill.alpha()).arg(stroke.name()));
        baseScheduleFrame_->setGeometry(2, 0, kPeopleWidth - 4, 32);
        // The frame marks the general entry as selected. It goes behind icon and label, and lets
        // mouse events through, so it neither covers nor blocks them.
        baseScheduleFrame_->lower();
        baseScheduleFrame_->setVisible(generalShown_);

        RegisterGlobalStateGlow(ControlHandle(iRecalcBtn_), NorvaneGlobalState_RECALC);
        RegisterGlobalStateGlow(ControlHandle(iReloadBtn_), NorvaneGlobalState_RELOAD);
        const TQuillon_StyleConfig& style = GlobalStyleConfig();
        // The configured count, diameter and width are raised to a usable minimum, so a zero or
        // negative setting still gives an indicator that can be drawn.
        progress_ = new TQZK_ProgressIndicator(progressLayout_, std::max(1, style.ProgressIndicator_BallCount),
                                               float(std::max(1, style.ProgressIndicator_Diameter)));
        progress_->setObjectName(QStringLiteral("MonteCarloProgressIndicator"));
        progress_->resize(std::max(16, style.ProgressIndicator_Width), 16);
        progress_->SetLineWidth(float(style.ProgressIndicator_LineWidth));
        progress_->SetFrontColor(QColor::fromRgba(style.ColorQZK_Green));
        progress_->SetBGColor(QColor::fromRgba(0xFFF0F0F0));
        progress_->show();
        Quillon_SchedulerErrorGlobalSymbol_AddTo(iRecalcBtn_, dr_);
    }
    if (devList_ != nullptr) {
        // Read before the refresh, so that a selection change during it cannot alter which person
        // is restored.
        const int32_t listed = population_->PopulatedPersonId();
        devList_->Refresh(scheduler_);
        if (!first) {
            if (listed > 0 && !generalShown_)
                devList_->SelectDevId(listed);
            else
                population_->Populate(0);
        }
    }
    // In scenario mode the general rules are not edited: another list is shown instead.
    if (IsScenarioMode() && baseScheduleIcon_ != nullptr) {
        baseScheduleIcon_->SetOpacity(kDimmed);
        baseScheduleIcon_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // A person's list already showing is left alone. Otherwise a replacement is sought: the
        // current user if a developer, else the first developer in the store who is neither
        // imaginary nor deleted.
        if (generalShown_) {
            int32_t person = 0;
            const auto user = GetCurrentUser();
            if (user && !IsServiceLogin() && user->GetDeveloper())
                person = user->GetPersonID();
            for (const auto& p : dr_->GetPersonsList()) {
                if (person == 0 && p && p->GetDeveloper() && !p->GetImaginary() && !p->GetIsDeleted())
                    person = p->GetPersonID();
            }
            if (person > 0) {
                devList_->SelectDevId(person);
                // SelectDevId may already have led to OnPersonSelected through OnSelect. The list
                // is filled here only if that did not happen.
                if (population_->PopulatedPersonId() != person)
                    SelectPerson(person);
            } else {
                // With no person to show, the general rules are hidden instead. SetOpacities
                // recognises this state by the hidden list and withdraws the add button.
                ruleScroll_->hide();
            }
        }
    } else if (baseScheduleIcon_ != nullptr) {
        ruleScroll_->show();
        baseScheduleIcon_->SetOpacity(1);
        baseScheduleIcon_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    // The axis starts from today at the starting scale again, while the pan offset is kept and
    // merely brought back into the new range.
    baseInfo_.StartDate = Today();
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    baseInfo_.PixelsPerDay = kStartPixelsPerDay;
    ClampPan(baseInfo_);
    // Has to come after the scenario branch, since it depends on the listed person and on whether
    // the rule list is hidden.
    SetOpacities();
    PlaceBody();
    SetGlobalState(NorvaneGlobalState_LOADING, false);
    AxisChanged();
}

// Import follows the right to manage alone; adding also depends on whose list is showing. Call
// this after a change of listed person, generalShown_ or scenario mode.
void TWorkScheduleFrame::SetOpacities()
{
    const bool manage = WorkScheduleMayManage();
    SetOffered(iImportRules_, manage);
    bool add = manage;
    const int32_t listed = population_ != nullptr ? population_->PopulatedPersonId() : 0;
    // In a person's list, users without the managing right may still add when they are a service
    // login, an administrator or that very person.
    if (!generalShown_ && listed > 0)
        add = manage || IsServiceLogin() || CurrentUserIsAdmin() || IsCurrentUser(listed);
    // isVisible() is also false while the page itself is hidden, so the hidden list counts only
    // together with scenario mode and the general view.
    if (!ruleScroll_->isVisible() && IsScenarioMode() && generalShown_)
        add = false;
    SetOffered(iAddRule_, add);
}

// Ids of 0 and below mean the general rules. The list is filled before SetOpacities, which reads
// the listed person from it to decide on the add button.
void TWorkScheduleFrame::OnPersonSelected(int32_t PersonId)
{
    if (population_ == nullptr)
        return;
    generalShown_ = PersonId <= 0;
    population_->Populate(PersonId);
    if (baseScheduleFrame_ != nullptr)
        baseScheduleFrame_->setVisible(generalShown_);
    SetOpacities();
    timeline_->update();
}

// The people list may report the selection back through OnSelect, which fills the rule list. The
// id is compared afterwards so that the list is filled once, and also when no report came.
void TWorkScheduleFrame::SelectPerson(int32_t PersonId)
{
    if (devList_ != nullptr && PersonId > 0) {
        devList_->SelectDevId(PersonId);
        if (population_->PopulatedPersonId() != PersonId)
            OnPersonSelected(PersonId);
    }
}

void TWorkScheduleFrame::ShowGeneralSchedule()
{
    if (devList_ == nullptr)
        return;
    if (IsScenarioMode())
        return;
    devList_->DeselectAll();
    // If deselecting already switched the list to person 0, it is not built again. The lines below
    // still run, so the frame and the tools are right on either path.
    if (population_->PopulatedPersonId() != 0)
        OnPersonSelected(0);
    generalShown_ = true;
    baseScheduleFrame_->show();
    SetOpacities();
}

// Returns false exactly when Changed is true. One rule marked as updated is enough, and it may
// belong to someone other than the listed person; without a store there is nothing to lose.
bool TWorkScheduleFrame::IsItOkToLeave(bool& Changed)
{
    Changed = false;
    if (!dr_)
        return true;
    for (const auto& rule : dr_->GetScheduleRulesList()) {
        if (rule != nullptr && rule->GetIsUpdated()) {
            Changed = true;
            return false;
        }
    }
    return true;
}

// --- Tools ---

void TWorkScheduleFrame::iAddRuleClick()
{
    // Cleared even when the click is then refused, so a date from an earlier double click cannot
    // carry over to this rule. A caller with a date must set it after this method returns.
    addRuleClickedDate_ = 0;
    if (!IsOffered(iAddRule_) || population_ == nullptr || typePicker_->isVisible())
        return;
    typePicker_->move(iAddRule_->mapTo(this, QPoint(-2, -2)));
    typePicker_->raise();
    for (QWidget* w : {static_cast<QWidget*>(ruleScroll_), static_cast<QWidget*>(devScroll_),
                       static_cast<QWidget*>(timeline_), static_cast<QWidget*>(iImportRules_)})
        w->setEnabled(false);
    // The callback runs later, when a type is picked or the choice is dropped. The guarded pointer
    // turns it into a no-op if the page has been destroyed by then.
    QPointer<TWorkScheduleFrame> self(this);
    typePicker_->ShowDialog(population_->PopulatedPersonId() > 0, [self](int RuleType) {
        if (!self)
            return;
        for (QWidget* w : {static_cast<QWidget*>(self->ruleScroll_), static_cast<QWidget*>(self->devScroll_),
                           static_cast<QWidget*>(self->timeline_), static_cast<QWidget*>(self->iImportRules_)})
            w->setEnabled(true);
        // A negative type adds nothing, but the widgets are enabled again above in either case.
        // The date is read at this moment, not when the picker opened, and 0 makes the new rule
        // start today.
        if (RuleType >= 0)
            self->population_->AddNew(RuleType, self->addRuleClickedDate_);
    });
}

void TWorkScheduleFrame::iImportRulesClick()
{
    if (!WorkScheduleMayManage() || !dr_)
        return;
    // Switches to the general rules first, so the list refilled after the import is theirs. In
    // scenario mode the call changes nothing, which is why the refill uses the listed id instead
    // of 0.
    ShowGeneralSchedule();
    bool imported = false;
    // A function supplied through the services replaces the built-in dialog entirely; its result
    // is treated like that of Launch.
    if (services_.RunHolidayImport) {
        imported = services_.RunHolidayImport(this);
    } else {
        TQuillonImportWorkScheduleHolidays form(this, services_.HolidayDocumentUrl);
        imported = form.Launch(dr_);
    }
    if (imported) {
        population_->Populate(population_->PopulatedPersonId());
        SetGlobalState(NorvaneGlobalState_RECALC, true);
        timeline_->update();
        timelineHeader_->update();
    }
}

void TWorkScheduleFrame::StartCleanup()
{
    // The right is checked for the list being shown, because the handler can be called without the
    // button.
    if (population_ == nullptr || !dr_ || !WorkScheduleMayEditList(population_->PopulatedPersonId()))
        return;
    // The id is captured by value, so the deletion concerns the person for whom the dialog was
    // opened. A person no longer in the store gives an empty name.
    const int32_t personId = population_->PopulatedPersonId();
    QString name = QStringLiteral("General Work Schedule");
    if (personId > 0) {
        const auto person = dr_->GetPersonsItem(personId);
        name = person ? QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()) : QString();
    }
    typePicker_->hide();
    const std::vector<QWidget*> tools{ruleScroll_, devScroll_, timeline_, iAddRule_, iImportRules_};
    for (QWidget* w : tools)
        w->setEnabled(false);
    QPointer<TWorkScheduleFrame> self(this);
    // The widget pointers belong to the page, so the guard on the page also covers them. The
    // confirming path calls this last, and the dialog receives it as its second callback as well.
    const auto enable = [self, tools] {
        if (!self)
            return;
        for (QWidget* w : tools)
            w->setEnabled(true);
    };
    cleanupFrame_->ShowDialog(
        name, TWorkSchedulePageController::CleanupCandidates(*dr_, personId),
        [self, enable, personId](TDateTime Date) {
            if (!self)
                return;
            std::string error;
            // The candidates are collected anew at confirmation, so the deletion works on the
            // store's present rules and not on the set the dialog was opened with.
            if (!TWorkSchedulePageController::DeleteOutdated(*self->dr_, TWorkSchedulePageController::CleanupCandidates(
                                                                                 *self->dr_, personId),
                                                             Date, error))
                ShowOkMessage(TQuillonMessageKind::Error,
                              QStringLiteral("Not all old schedule entries could be deleted: %1")
                                  .arg(QString::fromStdString(error)),
                              self);
            else
                SetGlobalState(NorvaneGlobalState_RECALC, true);
            // The list is rebuilt after a failure too, because some entries may have been deleted
            // before the error.
            self->population_->Populate(self->population_->PopulatedPersonId());
            self->timelineHeader_->update();
            self->timeline_->update();
            enable();
        },
        enable);
}

void TWorkScheduleFrame::iReloadBtnClick()
{
    // The reload button is not among the widgets SetToolsEnabled turns off; this flag is what
    // stops a second reload during the first.
    if (reloading_ || !dr_)
        return;
    // A reload brings new rows: edits not yet saved would be lost without a word. They are saved
    // first; when that fails the page keeps them and does not reload.
    bool changed = false;
    if (!IsItOkToLeave(changed)) {
        if (!dr_->SaveToStorage()) {
            LogPrint("Work schedule: unsaved rules could not be saved before a reload", LogPrintLevel_Error);
            ShowOkMessage(TQuillonMessageKind::Error,
                          QStringLiteral("The changed schedule entries could not be saved, so the data was not "
                                         "reloaded. Your changes are kept."),
                          this);
            // Leaves before reloading_ is set, so the user can try again and the tools stay
            // enabled.
            return;
        }
        // The rules just saved may differ from those the last schedule was computed with, so a new
        // run is called for.
        SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
    reloading_ = true;
    reloadRotation_->start();
    // An open clean-up dialog is closed, as its entries come from the data about to be replaced.
    cleanupFrame_->hide();
    SetToolsEnabled(false);
    SetGlobalState(NorvaneGlobalState_LOADING, true);
    StartReloadStopwatch();
    ReloadFromStorage(*dr_, [this](bool) { ReloadDone(); });
}

// Runs after a failed reload as well, since the callback ignores the result; the tools must come
// back in both cases.
void TWorkScheduleFrame::ReloadDone()
{
    SetGlobalState(NorvaneGlobalState_LOADING, false);
    // Lets the rotation end: its finished handler sees the cleared flag, stops restarting and sets
    // the angle to 0.
    reloading_ = false;
    if (root_ && dr_) {
        // The tree takes over the store's new data first; the milestone update then works from
        // that refreshed root.
        root_->UpdateFrom(*dr_, {});
        LoadSystemConfig(*dr_);
        UpdateMilestonesReachedFromRoot(root_.get());
    }
    // Taken before the lists are rebuilt, so the same person can be listed and selected again
    // afterwards.
    const int32_t listed = population_ != nullptr ? population_->PopulatedPersonId() : 0;
    if (population_ != nullptr)
        population_->Populate(listed);
    SetToolsEnabled(true);
    unsetCursor();
    if (devList_ != nullptr) {
        devList_->Refresh(scheduler_);
        if (listed > 0)
            devList_->SelectDevId(listed);
    }
    SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
    StopReloadStopwatch();
    // SetToolsEnabled turned the add and import buttons on for everybody; this settles anew
    // whether the user's rights let them be offered.
    SetOpacities();
    timeline_->update();
    timelineHeader_->update();
}

void TWorkScheduleFrame::SetToolsEnabled(bool Enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(iRecalcBtn_), static_cast<QWidget*>(iAddRule_),
                       static_cast<QWidget*>(iImportRules_), static_cast<QWidget*>(devScroll_),
                       static_cast<QWidget*>(ruleScroll_), static_cast<QWidget*>(timeline_)})
        w->setEnabled(Enabled);
}

void TWorkScheduleFrame::iRecalcBtnClick()
{
    if (scheduler_ == nullptr)
        return;
    StartScheduleStopwatch();
    controller_->StartRun();
}

// Called by the controller during a run, and Value also encodes the run's state, which
// ReadProgress extracts. The schedule length is read again each time because it limits the pan and
// may change with a run.
void TWorkScheduleFrame::SchedulerProgress(float Value)
{
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Value);
    if (progress_ != nullptr) {
        const bool active = state == TNorvaneSchedulerRunState::Running;
        progress_->SetActive(active);
        progress_->SetValue(Value);
        progress_->SetBGColor(QColor::fromRgba(ScenarioBackgroundColor()));
        // While a run is active Value is a fraction: 0.42 is shown as 42 %.
        progress_->setToolTip(active ? QStringLiteral("MonteCarlo simulation ") +
                                           QString::fromStdString(FormatFloat(Value * 100.0, 0, DigitGrouping::Thousands)) +
                                           QStringLiteral(" %")
                                     : QString());
        if (active) {
            // Stop comes before setting the opacity; a fade still running from the last run would
            // otherwise overwrite the 1 with its next step.
            progressHide_->stop();
            progressOpacity_->setOpacity(1);
        } else if (progressOpacity_->opacity() >= 1) {
            // The opacity test keeps further calls after the end from restarting a fade in
            // progress, and keeps an indicator that was never shown hidden. During the one-second
            // pause the opacity is still 1, but start() on a running group has no effect.
            progressHide_->start();
        }
        progress_->update();
    }
    if (state != TNorvaneSchedulerRunState::Running)
        StopScheduleStopwatch();
    timeline_->update();
}

// A picture of the people column and timeline with their headers, without the top bar and the rule
// list.
QImage TWorkScheduleFrame::PagePicture()
{
    const QImage shot = grab().toImage();
    // The grabbed image is in device pixels while widget positions are logical, so the offsets are
    // scaled. At a ratio of 2 a page 800 high gives an image of 1600 and s = 2, and the cut moves
    // from y 50 to 100. A page of height 0 uses 1 to avoid dividing by zero.
    const double s = height() > 0 ? double(shot.height()) / height() : 1.0;
    const int left = int(std::lround(s * devHeader_->x()));
    const int top = int(std::lround(s * kTopBarHeight));
    return shot.copy(left, top, std::max(0, shot.width() - left), std::max(0, shot.height() - top));
}

void TWorkScheduleFrame::iCopyImgBtnClick()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr)
        return;
    // The icon is hidden just for the grab, so it does not appear in the copied picture, and is
    // shown again before anything else happens.
    if (baseScheduleIcon_ != nullptr)
        baseScheduleIcon_->hide();
    const QImage picture = PagePicture();
    if (baseScheduleIcon_ != nullptr)
        baseScheduleIcon_->show();
    clipboard->setImage(picture);
    // A short white flash over what was copied.
    flash_->setGeometry(devHeader_->x(), kTopBarHeight, width() - devHeader_->x(), height() - kTopBarHeight);
    auto* effect = new QGraphicsOpacityEffect(flash_);
    // QWidget takes ownership of the effect and deletes the previous one, so repeated copies do
    // not pile up effects. The animation deletes itself when it stops.
    flash_->setGraphicsEffect(effect);
    flash_->show();
    flash_->raise();
    auto* fade = new QPropertyAnimation(effect, "opacity", flash_);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(200);
    connect(fade, &QPropertyAnimation::finished, flash_, &QWidget::hide);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void TWorkScheduleFrame::iPrintBtnClick() { PrintControl(PagePicture(), this); }

// --- Timeline ---

void TWorkScheduleFrame::AxisChanged()
{
    timeline_->update();
    timelineHeader_->update();
}

// A QLabel has no clicked signal, so the release of the left button on the General label is caught
// here and treated like a click on the icon beside it. Other events go on to the base class.
bool TWorkScheduleFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == baseScheduleLabel_ && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        ShowGeneralSchedule();
        return true;
    }
    return TQuillonPageFrame::eventFilter(Watched, Event);
}

// Clearing the lock matters as much as hiding: while it is set, pointer movement does not place
// the bubble and the left and right keys step its date instead of panning.
void TWorkScheduleFrame::HideBubble()
{
    hintBubble_->HintLocked = false;
    hintBubble_->StopFade();
    hintBubble_->hide();
}

void TWorkScheduleFrame::PaintTimeline(QPainter& Painter)
{
    if (!dr_)
        return;
    QPainterTimeLineCanvas canvas(Painter, timeline_->size());
    // Horizontal position comes from the pan, vertical from the people column, so each person's
    // bar stays level with the name. The background is painted first, and the people's schedules
    // go over it.
    const QPointF scroll(baseInfo_.PanOffset, devScroll_->verticalScrollBar()->value());
    const auto rules = dr_->GetScheduleRulesList();
    PaintTimeLineBackground(canvas, scroll, rules, 0, baseInfo_.StartDate, baseInfo_.PixelsPerDay, 0);
    if (devList_ != nullptr)
        devList_->DrawWorkSchedule(canvas, scroll, *dr_, false, baseInfo_.StartDate, baseInfo_.PixelsPerDay);
}

void TWorkScheduleFrame::PaintTimelineHeader(QPainter& Painter)
{
    if (!dr_)
        return;
    QPainterTimeLineCanvas canvas(Painter, timelineHeader_->size());
    const auto rules = dr_->GetScheduleRulesList();
    // The vertical scroll is 0 here, as the date header stays in place while the people scroll.
    PaintTimeLineHeader(canvas, QPointF(baseInfo_.PanOffset, 0), rules, baseInfo_.StartDate, baseInfo_.PixelsPerDay,
                        *GetFormatSettings());
}

// Y is relative to the timeline's top. Adding the people column's scroll value turns it into a
// position in that column's content, which holds because PlaceBody gives both the same top and
// height. At a value of 68, a click at 10 looks up position 78. Returns 0 where there is no
// person.
int32_t TWorkScheduleFrame::PersonAtTimelineY(float Y) const
{
    if (devList_ == nullptr)
        return 0;
    float distance = 0;
    const auto person = devList_->FindDeveloperAt(Y + float(devScroll_->verticalScrollBar()->value()), distance);
    return person ? person->GetPersonID() : 0;
}

// Fills the bubble for its marked date and the person at its height. It does nothing at opacity 0,
// so a caller that shows the bubble has to set the opacity first.
void TWorkScheduleFrame::FillBubbleText()
{
    if (!dr_ || hintBubble_->Opacity() <= 0)
        return;
    // MouseY is brought back to timeline coordinates, which PersonAtTimelineY expects.
    const float y = hintBubble_->MouseY - float(timeline_->y());
    const int32_t personId = PersonAtTimelineY(y);
    QString name;
    if (personId > 0) {
        if (const auto person = dr_->GetPersonsItem(personId))
            name = QString::fromStdString(person->GetFirstName() + " " + person->GetLastName());
    }
    hintBubble_->HintLabel(2)->setText(name);
    const auto rule = TWorkSchedulePageController::BubbleRule(*dr_, personId, hintBubble_->MarkedDate);
    std::string caption, ruleName, comment;
    if (NorvaneWorkSchedule_DayDescription(rule, caption, ruleName, comment)) {
        hintBubble_->HintLabel(3)->setText(QString::fromStdString(caption));
        hintBubble_->HintLabel(4)->setText(QString::fromStdString(ruleName));
        hintBubble_->HintLabel(5)->setText(QString::fromStdString(comment));
    }
    hintBubble_->UpdateAfterChangedText();
}

void TWorkScheduleFrame::TimelinePress(QMouseEvent* Event)
{
    const QPointF pos = Event->position();
    if (Event->button() == Qt::RightButton) {
        hintBubble_->SetPosition(true, float(pos.x()), float(pos.y()));
        // Locking fixes the bubble at this spot: moving or leaving the timeline no longer affects
        // it, and a redraw request renews its text.
        hintBubble_->HintLocked = true;
        hintBubble_->StopFade();
        // Stops the fade once more on the next pass of the event loop, for one that was set going
        // after the direct call. With the bubble as context, the timer is dropped if the bubble is
        // destroyed first.
        QTimer::singleShot(0, hintBubble_, [bubble = hintBubble_] { bubble->StopFade(); });
        // Must precede FillBubbleText, which returns early while the bubble is fully transparent.
        hintBubble_->SetOpacity(1);
        FillBubbleText();
        return;
    }
    if (Event->button() != Qt::LeftButton)
        return;
    HideBubble();
    isPaning_ = true;
    paningStart_ = pos;
    // A date edit of the selected rule that has the focus takes the day clicked.
    if (population_ != nullptr && population_->SelectedElement() != nullptr) {
        if (QDateEdit* edit = population_->SelectedElement()->FocusedDateEdit()) {
            // Adds the pan to get the distance from the start date, turns it into days and rounds
            // down to whole ones: x 52 with a pan of 100 at 5 pixels per day is 30.4, so the 30th
            // day after the start.
            const TDateTime day =
                std::floor((pos.x() + baseInfo_.PanOffset) / baseInfo_.PixelsPerDay + baseInfo_.StartDate);
            edit->setDate(WorkScheduleQDate(day));
        }
    }
}

void TWorkScheduleFrame::TimelineMove(QMouseEvent* Event)
{
    const QPointF pos = Event->position();
    const bool dateTaking = population_ != nullptr && population_->SelectedElement() != nullptr &&
                            population_->SelectedElement()->FocusedDateEdit() != nullptr;
    timeline_->setCursor(dateTaking ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (isPaning_) {
        // Dragging left moves to later days: from x 200 to 190 adds 10 to the pan. The clamp
        // follows at once, so dragging past an end stores no surplus to be undone first.
        baseInfo_.PanOffset += float(paningStart_.x() - pos.x());
        ClampPan(baseInfo_);
        QScrollBar* bar = devScroll_->verticalScrollBar();
        // The content follows the pointer, so dragging down by 12 lowers the scroll value by 12.
        // The bar limits the value to its range itself.
        bar->setValue(bar->value() - int(std::lround(pos.y() - paningStart_.y())));
        // The start moves along because each event adds only its own step. Measured from the
        // original press, moves from 200 to 190 and then 185 would add 10 and 15 instead of 10 and
        // 5.
        paningStart_ = pos;
        HideBubble();
        AxisChanged();
        return;
    }
    if (!hintBubble_->HintLocked)
        hintBubble_->SetPosition(false, float(pos.x()), float(pos.y()));
}

void TWorkScheduleFrame::TimelineWheel(QWheelEvent* Event)
{
    const float old = baseInfo_.PixelsPerDay;
    // The two factors are reciprocals (1 / 0.95), so one step in and one step out return to the
    // same scale unless a limit was hit.
    const float factor = Event->angleDelta().y() > 0 ? 1.052631579F : 0.95F;
    baseInfo_.PixelsPerDay = std::clamp(old * factor, kMinPixelsPerDay, kMaxPixelsPerDay);
    // Scales the pan by the ratio really applied, after the limits, so the day at the left edge
    // stays put: 100 at 5 pixels is day 20, and 105.26 at 5.263 still is. At a limit the ratio is
    // 1 and nothing moves.
    baseInfo_.PanOffset *= baseInfo_.PixelsPerDay / old;
    ClampPan(baseInfo_);
    HideBubble();
    AxisChanged();
}

// Opens the rule under the pointer if there is one of a type above 8; otherwise offers a new rule
// on that day, provided the row is that of the listed person and adding is offered. In the
// remaining cases it beeps.
void TWorkScheduleFrame::TimelineDoubleClickAt(QPointF Point)
{
    addRuleClickedDate_ = 0;
    if (!dr_ || population_ == nullptr || baseInfo_.PixelsPerDay <= 0)
        return;
    const TDateTime day = std::floor((Point.x() + baseInfo_.PanOffset) / baseInfo_.PixelsPerDay + baseInfo_.StartDate);
    const int32_t personId = PersonAtTimelineY(float(Point.y()));
    if (personId > 0) {
        const auto rule = NorvaneWorkSchedule_FindRuleForDate(personId, *dr_, day);
        if (rule && rule->GetRuleType() > 8) {
            // The person's list has to be showing before FindEntry, which looks among the list's
            // present rows. It returns null for a rule without a row there, and then nothing is
            // selected.
            if (population_->PopulatedPersonId() != personId)
                SelectPerson(personId);
            if (TQuillon_WorkScheduleElement* row = population_->FindEntry(rule->GetScheduleRuleId()))
                row->OnSelect();
            return;
        }
        if (personId == population_->PopulatedPersonId() && IsOffered(iAddRule_)) {
            iAddRuleClick();
            // Set after the call, because iAddRuleClick begins by clearing it. The picker's
            // callback reads it later, when a type has been chosen.
            addRuleClickedDate_ = day;
            return;
        }
    }
    QApplication::beep();
}

// Returns true for keys it has used. Those that change the axis fall through to the common end;
// the others return on their own.
bool TWorkScheduleFrame::KeyDownHandler(QKeyEvent* Event)
{
    const int key = Event->key();
    const QString text = Event->text();
    const QChar c = text.isEmpty() ? QChar() : text.at(0);
    const float maxPan = float(baseInfo_.NumberOfDays) * baseInfo_.PixelsPerDay;
    // Comes before the panning branches, so that with a locked bubble the arrow keys move its date
    // by a day instead of shifting the timeline.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && hintBubble_->HintLocked) {
        hintBubble_->MoveToDate(hintBubble_->MarkedDate + (key == Qt::Key_Right ? 1 : -1));
        return true;
    }
    QScrollBar* people = devScroll_->verticalScrollBar();
    if (key == Qt::Key_Home || c == u'h') {
        baseInfo_.PanOffset = 0;
    } else if (c == u'+') {
        baseInfo_.PixelsPerDay = std::min(kMaxPixelsPerDay, baseInfo_.PixelsPerDay + 1);
    } else if (c == u'-') {
        baseInfo_.PixelsPerDay = std::max(kMinPixelsPerDay, baseInfo_.PixelsPerDay - 1);
    } else if (key == Qt::Key_Up || c == u'w') {
        // The timeline follows the people column, so the keys scroll that column.
        people->setValue(people->value() - 34);
        timeline_->update();
        return true;
    } else if (key == Qt::Key_Down || c == u's') {
        people->setValue(people->value() + 34);
        timeline_->update();
        return true;
    } else if (key == Qt::Key_Left || c == u'a') {
        baseInfo_.PanOffset = std::max(0.0F, baseInfo_.PanOffset - 20);
    } else if (key == Qt::Key_Right || c == u'd') {
        // The step is 20 pixels whatever the scale: four days at the starting scale, one at the
        // greatest. The limit is the schedule's end, as in ClampPan.
        baseInfo_.PanOffset = std::min(maxPan, baseInfo_.PanOffset + 20);
    } else {
        return false;
    }
    // The bubble belongs to a place on the old axis, so it is hidden and unlocked before the
    // repaint.
    HideBubble();
    AxisChanged();
    return true;
}

// Shortcuts bypass the buttons, so the offered and enabled state is checked here; during a reload
// Ctrl+S does nothing, because SetToolsEnabled has disabled that button.
void TWorkScheduleFrame::HandleShortCut(const QString& Text)
{
    if (Text == QLatin1String("Ctrl+R") && IsOffered(iReloadBtn_))
        iReloadBtnClick();
    else if (Text == QLatin1String("Ctrl+S") && IsOffered(iRecalcBtn_))
        iRecalcBtnClick();
}

}  // namespace quillon
