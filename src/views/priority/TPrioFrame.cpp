/*
 * Builds and runs the priority page: a milestone list, an optional people column and a painted
 * timeline whose three tabs share one axis, baseInfo_. Init hands over the model, and until then
 * the timeline paints nothing; a later Init refreshes the lists made by the first. Mouse, wheel
 * and key input change baseInfo_ or the row scroll bars and ask for a repaint, and the paint
 * callbacks read both back. Runs go through the controller, whose progress reports come back to
 * SchedulerProgress. A reload disables most of the page until ReloadDone has rebuilt the rows.
 */
#include "views/priority/TPrioFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QSequentialAnimationGroup>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "core/MainThreadDispatcher.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/priority/PrioAvailabilityBubbleText.h"
#include "views/priority/TBoxPlotHintBubble.h"
#include "views/priority/TPrioFrameAvailabilityHintBubble.h"
#include "views/priority/TPrioFrameTab.h"
#include "views/priority/TPrioPageController.h"
#include "views/priority/TPrioPaintBox.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "views/priority/TQuillon_PrioListPopulation.h"
#include "views/resources/TQuillon_PrioDevListPopulation.h"
#include "widgets/GlobalStateGlow.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/NorvanePrint.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/TVertScrollBoxBarIndicator.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"

namespace quillon {

namespace {

constexpr int kTopBarHeight = 50;
constexpr int kHeaderHeight = 47;
constexpr int kListWidth = 600;
constexpr int kListMinWidth = 300;
constexpr int kPeopleWidth = 130;
constexpr uint32_t kDividerColour = 0xFF76767E;

QToolButton* MakePrioButton(QWidget* Parent, const char* Name, const char* Icon, const QString& Hint)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setIcon(QIcon(QStringLiteral(":/views/priority/") + QString::fromLatin1(Icon)));
    button->setIconSize(QSize(27, 27));
    button->setFixedSize(33, 33);
    button->setAutoRaise(true);
    button->setToolTip(Hint);
    button->setAccessibleName(Hint);
    return button;
}

// Makes a frameless scroll area and hands its inner widget back through Content; the scroll area
// owns that widget after setWidget. Hiding the bars does not stop them working: the page still
// reads and sets the vertical bar's value to keep the rows and the painted timeline in step.
QScrollArea* MakeRowsBox(QWidget* Parent, const char* Name, QWidget*& Content)
{
    auto* box = new QScrollArea(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Content = new QWidget(box);
    Content->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Content"));
    box->setWidget(Content);
    return box;
}

}  // namespace

// The order matters. The bubbles need timeline_, which BuildBody creates, and they are made after
// the other children so that they lie above them. TabClick comes last because it touches the tabs,
// both bar indicators, both bubbles and the timeline.
TPrioFrame::TPrioFrame(QWidget* Parent, TPrioDragReorder DragPolicy)
    : TQuillonPageFrame(QStringLiteral("Milestone Priority List"), Parent)
{
    setObjectName(QStringLiteral("TPrioFrame"));
    SetShowsTitle(false);
    GlobalStyleConfig().CheckInit();
    controller_ = new TPrioPageController(DragPolicy, TPrioPageServices{}, this);
    controller_->OnProgress = [this](float Value) { SchedulerProgress(Value); };
    baseInfo_.StartDate = Today();
    baseInfo_.PixelsPerDay = kPrioStartPixelsPerDay;
    BuildTopBar();
    BuildBody();
    boxPlotBubble_ = new TBoxPlotHintBubble(this);
    boxPlotBubble_->BaseInfo = &baseInfo_;
    boxPlotBubble_->TimelineContainer = timeline_;
    availabilityBubble_ = new TPrioFrameAvailabilityHintBubble(this);
    availabilityBubble_->BaseInfo = &baseInfo_;
    availabilityBubble_->TimelineContainer = timeline_;
    // The person's details are looked up once, when the fade-in has ended, and not for each
    // pointer move.
    availabilityBubble_->OnFadeInDone = [this] { UpdateBubbleInfo(); };
    flash_ = new QWidget(this);
    flash_->setObjectName(QStringLiteral("FlashRectangle"));
    flash_->setAttribute(Qt::WA_TransparentForMouseEvents);
    flash_->setStyleSheet(QStringLiteral("background: white;"));
    flash_->hide();
    TabClick(PrioFramTabs_TimeLine);
}

TPrioFrame::~TPrioFrame() = default;

// Creates the title, progress area, tabs and buttons without placing them. PlaceTopBar computes
// the positions, since they depend on the page width and on which buttons show.
void TPrioFrame::BuildTopBar()
{
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("TopLayout"));
    title_ = new QLabel(QStringLiteral("Milestone Priority List"), topBar_);
    title_->setObjectName(QStringLiteral("Text_Title"));
    title_->setAlignment(Qt::AlignCenter);
    QFont font = title_->font();
    font.setPixelSize(20);
    font.setBold(true);
    title_->setFont(font);
    progressLayout_ = new QWidget(topBar_);
    progressLayout_->setObjectName(QStringLiteral("ProgressLayout"));
    // The progress area is made invisible by opacity and is not hidden, so the same effect can
    // serve the fade-out below: one second at full opacity, then three seconds down to zero.
    // SchedulerProgress starts and stops that group.
    progressOpacity_ = new QGraphicsOpacityEffect(progressLayout_);
    progressOpacity_->setOpacity(0);
    progressLayout_->setGraphicsEffect(progressOpacity_);
    progressHide_ = new QSequentialAnimationGroup(this);
    progressHide_->addAnimation(new QPauseAnimation(1000, progressHide_));
    auto* fade = new QPropertyAnimation(progressOpacity_, "opacity", progressHide_);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(3000);
    progressHide_->addAnimation(fade);

    const std::array<std::pair<const char*, const char*>, 3> tabs{{{"Timeline", "Timeline.svg"},
                                                                    {"Dates", "Dates.svg"},
                                                                    {"Availability", "Availability.svg"}}};
    static const char* const kTabNames[3] = {"sTabBoxPlot", "sTabDates", "sTabPeople"};
    for (int i = 0; i < 3; ++i) {
        tabs_[size_t(i)] = new TPrioFrameTab(topBar_, i, QString::fromLatin1(tabs[size_t(i)].first),
                                             QIcon(QStringLiteral(":/views/priority/") + QString::fromLatin1(tabs[size_t(i)].second)),
                                             QString::fromLatin1(kTabNames[i]));
        // Each tab reports its own index, which is also the TPrioFramTabs value that TabClick
        // compares with Tag. The order of the tabs array must therefore match the enum.
        tabs_[size_t(i)]->OnClick = [this](int Tag) { TabClick(static_cast<TPrioFramTabs>(Tag)); };
    }
    presentationBtn_ = MakePrioButton(topBar_, "svgPresentationView", "Presentation.svg", QStringLiteral("Open presentation mode window"));
    printBtn_ = MakePrioButton(topBar_, "iPrintBtn", "Print.svg", QStringLiteral("Print"));
    copyBtn_ = MakePrioButton(topBar_, "iCopyImgBtn", "CopyImage.svg", QStringLiteral("Copy image to clipboard"));
    recalcBtn_ = MakePrioButton(topBar_, "iRecalcBtn", "RunScheduler.svg", QStringLiteral("Run Scheduler [CTRL+S]"));
    reloadBtn_ = MakePrioButton(topBar_, "iReloadBtn", "Reload.svg", QStringLiteral("Update data from server [CTRL+R]"));
    // Stays hidden until SetOnOpenPresentation supplies a callback for it.
    presentationBtn_->hide();
    connect(presentationBtn_, &QToolButton::clicked, this, [this] {
        if (openPresentation_)
            openPresentation_(activeTab_ == PrioFramTabs_Availability ? 3 : 1);
    });
    connect(printBtn_, &QToolButton::clicked, this, [this] { PrintClick(); });
    connect(copyBtn_, &QToolButton::clicked, this, [this] { CopyImageClick(); });
    connect(recalcBtn_, &QToolButton::clicked, this, [this] { RecalcClick(); });
    connect(reloadBtn_, &QToolButton::clicked, this, [this] { ReloadClick(); });
    reloadRotation_ = new QVariantAnimation(this);
    reloadRotation_->setStartValue(0.0);
    reloadRotation_->setEndValue(360.0);
    reloadRotation_->setDuration(500);
    reloadRotation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(reloadRotation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Angle) {
        // The reload picture turns about its centre.
        const QIcon base(QStringLiteral(":/views/priority/Reload.svg"));
        const qreal ratio = reloadBtn_->devicePixelRatioF();
        // The pixmap has the screen's real pixels, so the turned picture stays sharp on a scaled
        // display, while the drawing below still uses the logical 27 by 27 square. Each step
        // starts from the unturned picture, so no blur builds up from one angle to the next.
        QPixmap turned(QSize(27, 27) * ratio);
        turned.setDevicePixelRatio(ratio);
        turned.fill(Qt::transparent);
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(13.5, 13.5);
        p.rotate(Angle.toReal());
        p.translate(-13.5, -13.5);
        base.paint(&p, QRect(0, 0, 27, 27));
        p.end();
        reloadBtn_->setIcon(QIcon(turned));
    });
    connect(reloadRotation_, &QVariantAnimation::finished, this, [this] {
        // The turn in progress ends; the next one starts only while the reload still runs.
        if (reloading_)
            reloadRotation_->start();
    });
}

// Lays out two rows, headings above contents, and three columns: list, people and timeline. Only
// the timeline column stretches. The people column is hidden by TabClick on the tabs that do not
// use it, which gives its width to the timeline.
void TPrioFrame::BuildBody()
{
    listHeader_ = new QWidget(this);
    listHeader_->setObjectName(QStringLiteral("PrioListHeaderScrollBox"));
    listHeader_->setFixedHeight(kHeaderHeight);
    listScroll_ = MakeRowsBox(this, "PrioListScrollBox", listContent_);
    listContent_->setContentsMargins(4, 4, 0, 0);
    devHeader_ = new QWidget(this);
    devHeader_->setObjectName(QStringLiteral("DevTopScrollBox"));
    devHeader_->setFixedHeight(kHeaderHeight);
    devScroll_ = MakeRowsBox(this, "DevVertScrollBox", devContent_);
    timelineHeader_ = new TPrioPaintBox(this, QStringLiteral("TimelineHeaderScrollBox"));
    timelineHeader_->setFixedHeight(kHeaderHeight);
    timeline_ = new TPrioPaintBox(this, QStringLiteral("TimelineScrollBox"));
    timeline_->setMinimumWidth(40);
    timelineHeader_->OnPaint = [this](QPainter& p) { PaintTimelineHeader(p); };
    timeline_->OnPaint = [this](QPainter& p) { PaintTimeline(p); };
    timeline_->OnMousePress = [this](QMouseEvent* e) { TimelinePress(e); };
    timeline_->OnMouseMove = [this](QMouseEvent* e) { TimelineMove(e); };
    timeline_->OnMouseRelease = [this](QMouseEvent*) { isPaning_ = false; };
    timeline_->OnWheel = [this](QWheelEvent* e) { TimelineWheel(e); };
    timeline_->OnLeave = [this] { TimelineLeave(); };

    auto* grid = new QGridLayout(this);
    // The top margin keeps room for topBar_, which is not part of the grid and is placed by hand.
    // The horizontal spacing of two pixels leaves the gaps in which paintEvent draws the vertical
    // dividers.
    grid->setContentsMargins(0, kTopBarHeight, 0, 0);
    grid->setSpacing(0);
    grid->setHorizontalSpacing(2);
    grid->addWidget(listHeader_, 0, 0);
    grid->addWidget(listScroll_, 1, 0);
    grid->addWidget(devHeader_, 0, 1);
    grid->addWidget(devScroll_, 1, 1);
    grid->addWidget(timelineHeader_, 0, 2);
    grid->addWidget(timeline_, 1, 2);
    grid->setColumnStretch(2, 1);
    devHeader_->setFixedWidth(kPeopleWidth);
    devScroll_->setFixedWidth(kPeopleWidth);
    listScroll_->setMinimumWidth(kListMinWidth);
    listHeader_->setMinimumWidth(kListMinWidth);

    // Dragging a row over the list's heading or its bottom edge scrolls the list.
    listHeader_->setAcceptDrops(true);
    // The heading and the catcher have no drag handling of their own; eventFilter sees their drag
    // events and scrolls the list.
    listHeader_->installEventFilter(this);
    bottomDragCatcher_ = new QWidget(this);
    bottomDragCatcher_->setObjectName(QStringLiteral("BottomPrioListDragDropCatcher"));
    bottomDragCatcher_->setAcceptDrops(true);
    bottomDragCatcher_->installEventFilter(this);

    // The timeline is painted by hand with the scroll values as offsets, so it must be repainted
    // when the rows scroll or its bars would no longer stand beside their rows. The header does
    // not depend on vertical scrolling and is left alone.
    connect(listScroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { RepaintTimeline(false); });
    connect(devScroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { RepaintTimeline(false); });
    listBar_ = new TVertScrollBoxBarIndicator(listScroll_, QColor::fromRgba(0xFF000000), 0, 3);
    devBar_ = new TVertScrollBoxBarIndicator(devScroll_, QColor::fromRgba(0xFF000000), 0, 3);
}

void TPrioFrame::PlaceTopBar()
{
    topBar_->setGeometry(0, 0, width(), kTopBarHeight);
    // The width resizeEvent chose (the layout applies it later).
    const int listWidth = listScroll_->minimumWidth();
    // Tabs start at the timeline's left edge and the buttons sit at the right; on a narrow page the
    // tabs get narrower (down to 100) and move left over the title, whose text is then shortened.
    const int buttons = (presentationBtn_->isVisibleTo(topBar_) ? 5 : 4) * 39;
    // A button takes 39 pixels, 33 plus a gap of 6. On an 800-pixel page with four buttons and a
    // 400-pixel list, (800 - 156 - 400) / 3 - 4 gives 77, which is raised to 100. The tabs then
    // start at 800 - 156 - 312 = 332, left of the list's edge, and the title gets 332 pixels.
    const int tabWidth = std::clamp((width() - buttons - listWidth) / 3 - 4, 100, 120);
    const int tabsX = std::max(0, std::min(listWidth - 1, width() - buttons - 3 * (tabWidth + 4)));
    for (int i = 0; i < 3; ++i) {
        TPrioFrameTab* tab = tabs_[size_t(i)];
        tab->setFixedWidth(tabWidth);
        tab->move(tabsX + (tabWidth + 4) * i, kTopBarHeight - tab->height() + 1);
        tab->raise();
    }
    const int titleWidth = std::min(listWidth + 1, tabsX);
    title_->setGeometry(0, 0, titleWidth, 32);
    // The run's progress sits under the title, clear of the tabs.
    progressLayout_->setGeometry(0, 32, titleWidth, 14);
    if (progress_ != nullptr)
        progress_->move(std::max(0, (titleWidth - progress_->width()) / 2), (14 - progress_->height()) / 2);
    // FitTitle sets only the font and text; the label's geometry has been set above. Four pixels
    // are held back so that the text does not touch the edges.
    FitTitle(std::max(0, titleWidth - 4), 32);
    int x = width() - 6;
    // Buttons are placed from the right edge inwards. Without a presentation button nothing is
    // reserved for it. isVisibleTo asks whether the button would show if the bar did, so the
    // answer is right even before the page itself is on screen.
    for (QToolButton* button : {reloadBtn_, recalcBtn_, copyBtn_, printBtn_, presentationBtn_}) {
        if (!button->isVisibleTo(topBar_) && button == presentationBtn_)
            continue;
        x -= 33;
        button->move(x, 8);
        x -= 6;
    }
}

void TPrioFrame::FitTitle(int Width, int Height)
{
    // The title keeps its words whole: 20 pixels high on one line where there is room, smaller on
    // one line, then on two lines; only a room too small for two lines of 10 pixels shortens it.
    const QString whole = QStringLiteral("Milestone Priority List");
    const QString folded = QStringLiteral("Milestone\nPriority List");
    QFont font = title_->font();
    // Each try leaves its size in the shared font. The loops below stop at the first text that
    // fits, so the font then still holds the matching size and can be given to the title as it is.
    const auto fits = [&](const QString& Text, int PixelSize) {
        font.setPixelSize(PixelSize);
        const QFontMetrics metrics(font);
        int widest = 0;
        const QStringList lines = Text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest <= Width && metrics.height() * static_cast<int>(lines.size()) <= Height;
    };
    QString text;
    for (int size = 20; size >= 14 && text.isEmpty(); --size)
        if (fits(whole, size))
            text = whole;
    for (int size = 14; size >= 10 && text.isEmpty(); --size)
        if (fits(folded, size))
            text = folded;
    if (text.isEmpty()) {
        font.setPixelSize(10);
        text = QFontMetrics(font).elidedText(whole, Qt::ElideRight, Width);
    }
    title_->setFont(font);
    title_->setText(text);
    // The tooltip carries the whole title only when the label shows it folded or shortened.
    title_->setToolTip(text == whole ? QString() : whole);
}

void TPrioFrame::resizeEvent(QResizeEvent* Event)
{
    TQuillonPageFrame::resizeEvent(Event);
    // The list takes 600 pixels where there is room, and shrinks with the page down to 300.
    const int listWidth = std::clamp(width() / 2, kListMinWidth, kListWidth);
    // These fixed widths must be set before PlaceTopBar runs, because it reads the list's width
    // back from minimumWidth, which changes at once, and not from the geometry.
    listScroll_->setFixedWidth(listWidth);
    listHeader_->setFixedWidth(listWidth);
    if (prioList_ != nullptr)
        prioList_->LayoutHeaders(listHeader_);
    PlaceTopBar();
    flash_->setGeometry(0, kTopBarHeight, width(), height() - kTopBarHeight);
    // The catcher lies over the last ten pixels of the list and is raised, since the scroll area
    // would otherwise receive the drags there.
    bottomDragCatcher_->setGeometry(1, height() - 10, listWidth, 10);
    bottomDragCatcher_->raise();
}

// Lets a dragged list row scroll the list when it is held over the heading (up) or the bottom edge
// (down). Drags of another kind are left unhandled by returning false.
bool TPrioFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    const bool header = Watched == listHeader_;
    if ((header || Watched == bottomDragCatcher_) &&
        (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove)) {
        // The cast holds for both event types, because QDragEnterEvent derives from
        // QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(Event);
        if (!drag->mimeData()->hasFormat(QString::fromLatin1(kPrioListRowMimeType)))
            return false;
        // Accepted so that drag-move events keep coming; nothing is dropped here.
        drag->accept();
        // Entering alone does not scroll. Each move event shifts the list by ten pixels, and the
        // scroll bar limits the value to its own range.
        if (Event->type() == QEvent::DragMove) {
            QScrollBar* bar = listScroll_->verticalScrollBar();
            bar->setValue(bar->value() + (header ? -10 : 10));
        }
        return true;
    }
    return TQuillonPageFrame::eventFilter(Watched, Event);
}

void TPrioFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QColor divider = QColor::fromRgba(kDividerColour);
    p.fillRect(QRect(0, kTopBarHeight, width(), 1), divider);
    p.fillRect(QRectF(0, kTopBarHeight + kHeaderHeight - 1, width(), 1.5), divider);
    // The right edge of a QRect is its last pixel, so one more is the first pixel of the two-pixel
    // gap between the columns.
    p.fillRect(QRect(listScroll_->geometry().right() + 1, kTopBarHeight, 2, height()), divider);
    if (devScroll_->isVisible())
        p.fillRect(QRect(devScroll_->geometry().right() + 1, kTopBarHeight, 2, height()), divider);
    // The active tab stands on the page: the divider under it is covered.
    for (const TPrioFrameTab* tab : tabs_)
        if (tab->IsActive())
            p.fillRect(QRect(tab->x() + 2, kTopBarHeight, tab->width() - 4, 2), QColor::fromRgba(0xFFF8F9FA));
}

// Takes over a scheduler and model and brings the whole page up to date. It may be called
// repeatedly: lists are created on the first call and refreshed later, and the axis goes back to
// today at the starting zoom. The loading state is held for the duration.
void TPrioFrame::Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageRootNode& RootNode)
{
    SetGlobalState(NorvaneGlobalState_LOADING, true);
    scheduler_ = SchedulerInstance;
    dr_ = ModelStore;
    root_ = RootNode;
    controller_->SetModel(SchedulerInstance, ModelStore, RootNode);
    // A running background job is stopped before the milestones and priority points are changed.
    if (scheduler_ != nullptr)
        scheduler_->AbortRunInBackground();
    UpdateMilestonesReachedFromRoot(root_.get());
    // The points are prepared before the list is built or refreshed below; ReloadDone and
    // PrioListDblClick keep the same order.
    controller_->PreparePrioPoints();
    GlobalStyleConfig().CheckInit();

    if (prioList_ != nullptr) {
        prioList_->Refresh();
    } else {
        prioList_ = new TQuillon_PrioListPopulation(listContent_, controller_);
        prioList_->AddHeadersTo(listHeader_);
        prioList_->LayoutHeaders(listHeader_);
    }
    if (devList_ != nullptr) {
        // The mark refers to a project and milestone node chosen before this call, so it is
        // dropped before the people list is refreshed.
        devList_->SetMarkedProject(0, QString(), nullptr, nullptr);
        devList_->Refresh(scheduler_);
    } else {
        devList_ = new TQuillon_PrioDevListPopulation(devContent_, scheduler_, false, 0);
        devList_->OnOrderChange = [this] { DevListOrderChange(); };
        devList_->AddHeadersTo(devHeader_);
    }
    prioList_->OnSelect = [this](const auto& Milestone, const auto& Project) { PrioListSelect(Milestone, Project); };
    prioList_->OnPrioChange = [this] { PrioListPrioChange(); };
    prioList_->OnDblClick = [this](const auto& Milestone) { PrioListDblClick(Milestone); };
    prioList_->OnShowDescription = [this](int32_t MilestoneId, QPoint At) {
        if (showDescription_)
            showDescription_(MilestoneId, At);
    };

    baseInfo_.StartDate = Today();
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    baseInfo_.PixelsPerDay = kPrioStartPixelsPerDay;
    // The clamp follows the new day count and zoom, since a pan offset kept from before may lie
    // outside the new axis.
    PrioClampPan(baseInfo_, activeTab_);
    // The rules may have changed on another page.
    backgroundCache_ = QPixmap();

    // Glow registration, the progress indicator, the error symbol and the button effects are
    // attached to widgets that live as long as the page, so a second pass would add them twice.
    if (!firstInitDone_) {
        firstInitDone_ = true;
        RegisterGlobalStateGlow(ControlHandle(recalcBtn_), NorvaneGlobalState_RECALC);
        RegisterGlobalStateGlow(ControlHandle(reloadBtn_), NorvaneGlobalState_RELOAD);
        const TQuillon_StyleConfig& style = GlobalStyleConfig();
        // Configured counts and sizes are raised to at least 1, and the width to at least 16, so a
        // zero in the style settings still gives an indicator that can be drawn.
        progress_ = new TQZK_ProgressIndicator(progressLayout_, std::max(1, style.ProgressIndicator_BallCount),
                                               float(std::max(1, style.ProgressIndicator_Diameter)));
        progress_->setObjectName(QStringLiteral("MonteCarloProgressIndicator"));
        progress_->resize(std::max(16, style.ProgressIndicator_Width), 16);
        progress_->SetLineWidth(float(style.ProgressIndicator_LineWidth));
        progress_->SetFrontColor(QColor::fromRgba(style.ColorQZK_Green));
        progress_->SetBGColor(QColor::fromRgba(0xFFF0F0F0));
        progress_->show();
        Quillon_SchedulerErrorGlobalSymbol_AddTo(recalcBtn_, dr_);
        for (QWidget* button : {static_cast<QWidget*>(reloadBtn_), static_cast<QWidget*>(recalcBtn_),
                                static_cast<QWidget*>(copyBtn_), static_cast<QWidget*>(printBtn_),
                                static_cast<QWidget*>(presentationBtn_)})
            TNorvaneImageButtonEffect::Instance().RegisterImageButton(button);
    }
    prioList_->MarkScheduledByDependents();
    prioList_->UpdateVisual();
    PlaceTopBar();
    RepaintTimeline(true);
    SetGlobalState(NorvaneGlobalState_LOADING, false);
}

void TPrioFrame::SetOnShowDescription(std::function<void(int32_t MilestoneId, QPoint GlobalPosition)> Show)
{
    showDescription_ = std::move(Show);
}

void TPrioFrame::SetOnOpenPresentation(std::function<void(int Page)> Open)
{
    // An empty callback hides the button again. The top bar is placed anew because a fifth button
    // takes 39 more pixels from the tabs.
    openPresentation_ = std::move(Open);
    presentationBtn_->setVisible(static_cast<bool>(openPresentation_));
    PlaceTopBar();
}

// Switches the timeline's content, shows or hides the people column and scrolls the axis back to
// its start. It also runs from the constructor, before Init, so it uses only widgets and no list
// or model.
void TPrioFrame::TabClick(TPrioFramTabs Tab)
{
    activeTab_ = Tab;
    for (TPrioFrameTab* tab : tabs_)
        tab->SetActive(tab->Tag() == int(Tab));
    baseInfo_.PanOffset = 0;
    const bool people = Tab == PrioFramTabs_Availability;
    devHeader_->setVisible(people);
    devScroll_->setVisible(people);
    // On the people tab the list no longer adjoins the timeline, and it gets a real scroll bar. On
    // the other tabs a thin indicator stands in for it, and the people column has its own.
    listScroll_->setVerticalScrollBarPolicy(people ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    listBar_->SetEnabled(!people);
    devBar_->SetEnabled(people);
    switch (Tab) {
    case PrioFramTabs_TimeLine:
        // Hiding leaves Locked as it is, so a locked bubble comes back through TimelineLeave once
        // its tab is active again.
        availabilityBubble_->hide();
        LogUIEvent(TQuillonUIEvent::QVUIE_TabPrioTime);
        break;
    case PrioFramTabs_Dates:
        availabilityBubble_->hide();
        boxPlotBubble_->hide();
        LogUIEvent(TQuillonUIEvent::QVUIE_TabPrioDate);
        break;
    case PrioFramTabs_Availability:
        boxPlotBubble_->hide();
        LogUIEvent(TQuillonUIEvent::QVUIE_TabPrioAvailability);
        break;
    }
    // The optional listener gets the same event as the log, passed as a plain int.
    if (registerUIEvent_) {
        registerUIEvent_(int(Tab == PrioFramTabs_TimeLine ? TQuillonUIEvent::QVUIE_TabPrioTime
                             : Tab == PrioFramTabs_Dates  ? TQuillonUIEvent::QVUIE_TabPrioDate
                                                          : TQuillonUIEvent::QVUIE_TabPrioAvailability));
    }
    PlaceTopBar();
    update();
    RepaintTimeline(true);
}

// The box whose rows the timeline currently stands beside; vertical panning scrolls this one.
QScrollArea* TPrioFrame::ActiveRowsBox() const
{
    return activeTab_ == PrioFramTabs_Availability ? devScroll_ : listScroll_;
}

void TPrioFrame::RepaintTimeline(bool Header)
{
    timeline_->update();
    if (Header)
        timelineHeader_->update();
}

// Paints the active tab. Both axes are offsets into a larger picture: PanOffset horizontally, and
// the scroll bar of the matching row box vertically, so that painted rows line up with the widgets
// on the left. Before Init there is neither list nor model and nothing is drawn.
void TPrioFrame::PaintTimeline(QPainter& Painter)
{
    if (prioList_ == nullptr || !dr_)
        return;
    QPainterTimeLineCanvas canvas(Painter, timeline_->size());
    const QPointF listScroll(baseInfo_.PanOffset, listScroll_->verticalScrollBar()->value());
    switch (activeTab_) {
    case PrioFramTabs_TimeLine: {
        PaintBackground(Painter);
        prioList_->DrawBoxPlot(canvas, listScroll, baseInfo_.StartDate, baseInfo_.PixelsPerDay);
        break;
    }
    case PrioFramTabs_Dates:
        prioList_->DrawDates(canvas, listScroll);
        break;
    case PrioFramTabs_Availability: {
        PaintBackground(Painter);
        // The people rows scroll independently of the milestone rows, so this tab takes its
        // vertical offset from the people box.
        const QPointF devScroll(baseInfo_.PanOffset, devScroll_->verticalScrollBar()->value());
        if (devList_ != nullptr && scheduler_ != nullptr) {
            devList_->DrawAvailability(canvas, devScroll, *dr_, baseInfo_.StartDate, baseInfo_.PixelsPerDay,
                                       scheduler_->GetStartDate());
            devList_->DrawWorkSchedule(canvas, devScroll, *dr_, true, baseInfo_.StartDate, baseInfo_.PixelsPerDay);
        }
        // Never from here directly: the controller queues the first run, once.
        if (scheduler_ != nullptr && !scheduler_->HasBeenRun())
            controller_->RequestFirstRun();
        break;
    }
    }
}

void TPrioFrame::PaintBackground(QPainter& Painter)
{
    // The days, weekends and holidays change only with the axis, the size or the rules: repaints
    // for a selection or a run's progress copy the last picture instead of painting it again.
    const qreal ratio = timeline_->devicePixelRatioF();
    // The key holds what the axis and the size contribute, but not the work-schedule rules. When
    // those may have changed, the cache must be emptied by hand, as Init and ReloadDone do.
    const TBackgroundKey key{timeline_->size(), ratio, baseInfo_.StartDate, baseInfo_.NumberOfDays,
                             baseInfo_.PixelsPerDay, baseInfo_.PanOffset};
    if (backgroundCache_.isNull() || !(key == backgroundKey_)) {
        backgroundKey_ = key;
        // At a ratio of 2 an 800 by 600 timeline needs 1600 by 1200 pixels. Setting the ratio on
        // the pixmap lets the painter go on using logical coordinates.
        backgroundCache_ = QPixmap(timeline_->size() * ratio);
        backgroundCache_.setDevicePixelRatio(ratio);
        backgroundCache_.fill(palette().color(QPalette::Base));
        QPainter cachePainter(&backgroundCache_);
        QPainterTimeLineCanvas canvas(cachePainter, timeline_->size());
        const auto rules = dr_->GetScheduleRulesList();
        PaintTimeLineBackground(canvas, QPointF(baseInfo_.PanOffset, 0), rules, 1, baseInfo_.StartDate,
                                baseInfo_.PixelsPerDay, baseInfo_.StartDate + baseInfo_.NumberOfDays);
    }
    Painter.drawPixmap(0, 0, backgroundCache_);
}

void TPrioFrame::PaintTimelineHeader(QPainter& Painter)
{
    if (prioList_ == nullptr || !dr_)
        return;
    QPainterTimeLineCanvas canvas(Painter, timelineHeader_->size());
    // The dates tab has column headings instead of a calendar, so it needs no rules and returns
    // early.
    if (activeTab_ == PrioFramTabs_Dates) {
        prioList_->DrawDatesHeader(canvas, QPointF(baseInfo_.PanOffset, 0));
        return;
    }
    const auto rules = dr_->GetScheduleRulesList();
    PaintTimeLineHeader(canvas, QPointF(baseInfo_.PanOffset, 0), rules, baseInfo_.StartDate, baseInfo_.PixelsPerDay,
                        *GetFormatSettings());
}

// Stops both fades as well as hiding, because a fade still pending would otherwise go on behind
// the hidden bubble and end by calling its callback. Without Unlock a locked bubble keeps its lock
// and can be shown again.
void TPrioFrame::HideBubbles(bool Unlock)
{
    for (TPrioCalloutBubble* bubble : {static_cast<TPrioCalloutBubble*>(boxPlotBubble_),
                                       static_cast<TPrioCalloutBubble*>(availabilityBubble_)}) {
        bubble->StopAnimation();
        bubble->hide();
        if (Unlock)
            bubble->Locked = false;
    }
}

// A right press locks the active tab's bubble on the centre of a day; a left press releases any
// lock and starts panning. The dates tab has no bubble, so a right press does nothing there.
void TPrioFrame::TimelinePress(QMouseEvent* Event)
{
    boxPlotBubble_->setVisible(activeTab_ == PrioFramTabs_TimeLine && boxPlotBubble_->Locked);
    availabilityBubble_->setVisible(activeTab_ == PrioFramTabs_Availability && availabilityBubble_->Locked);
    const QPointF pos = Event->position();
    if (Event->button() == Qt::RightButton) {
        if (activeTab_ == PrioFramTabs_TimeLine) {
            boxPlotBubble_->SetPosition(true, pos.x(), pos.y());
            boxPlotBubble_->Locked = true;
            // SetPosition has just begun a delayed fade-in from opacity 0. Stopping it and then
            // setting full opacity shows the locked bubble at once.
            boxPlotBubble_->StopAnimation();
            boxPlotBubble_->SetOpacity(1);
        } else if (activeTab_ == PrioFramTabs_Availability) {
            availabilityBubble_->SetPosition(true, pos.x(), pos.y());
            availabilityBubble_->Locked = true;
            availabilityBubble_->StopAnimation();
            availabilityBubble_->SetOpacity(1);
            // Called explicitly, because a stopped fade never reports its end. It has to follow
            // SetOpacity, as UpdateBubbleInfo returns early at opacity 0.
            UpdateBubbleInfo();
        }
        return;
    }
    if (Event->button() == Qt::LeftButton) {
        HideBubbles(true);
        paningStart_ = pos;
        isPaning_ = true;
    }
}

void TPrioFrame::TimelineMove(QMouseEvent* Event)
{
    const QPointF pos = Event->position();
    if (isPaning_) {
        // Dragging from 200 to 180 adds 20 to the pan offset, so the content follows the pointer.
        // The start point is moved along below, which makes each event contribute only its own
        // step. The clamp comes after the addition to keep the axis within its range.
        baseInfo_.PanOffset += float(paningStart_.x() - pos.x());
        PrioClampPan(baseInfo_, activeTab_, float(timeline_->width()));
        QScrollBar* bar = ActiveRowsBox()->verticalScrollBar();
        bar->setValue(bar->value() - int(pos.y() - paningStart_.y()));
        paningStart_ = pos;
        boxPlotBubble_->hide();
        RepaintTimeline(true);
        return;
    }
    // Each move sets the position anew and so restarts the fade-in. A locked bubble ignores the
    // pointer until it is released.
    if (activeTab_ == PrioFramTabs_TimeLine && !boxPlotBubble_->Locked)
        boxPlotBubble_->SetPosition(false, pos.x(), pos.y());
    else if (activeTab_ == PrioFramTabs_Availability && !availabilityBubble_->Locked)
        availabilityBubble_->SetPosition(false, pos.x(), pos.y());
}

// Ends a pan and cancels pending fades, so that no bubble appears after the pointer has gone. Only
// a locked bubble of the active tab stays visible.
void TPrioFrame::TimelineLeave()
{
    isPaning_ = false;
    for (TPrioCalloutBubble* bubble : {static_cast<TPrioCalloutBubble*>(boxPlotBubble_),
                                       static_cast<TPrioCalloutBubble*>(availabilityBubble_)})
        bubble->StopAnimation();
    boxPlotBubble_->setVisible(boxPlotBubble_->Locked && activeTab_ == PrioFramTabs_TimeLine);
    availabilityBubble_->setVisible(availabilityBubble_->Locked && activeTab_ == PrioFramTabs_Availability);
}

void TPrioFrame::TimelineWheel(QWheelEvent* Event)
{
    PrioWheelZoom(baseInfo_, Event->angleDelta().y(), activeTab_);
    // Zooming moves the days under a fixed bubble, which would then point at another date, so
    // locks are released too.
    HideBubbles(true);
    RepaintTimeline(true);
}

// Returns false for keys the timeline does not use, so the caller can handle them otherwise. A key
// without text is passed on as a null character.
bool TPrioFrame::KeyDownHandler(QKeyEvent* Event)
{
    const QString text = Event->text();
    const TPrioKeyOutcome out = PrioTimelineKey(baseInfo_, Event->key(), text.isEmpty() ? u'\0' : char16_t(text.at(0).unicode()),
                                                activeTab_);
    if (!out.Handled)
        return false;
    if (out.ListScroll != 0) {
        QScrollBar* bar = listScroll_->verticalScrollBar();
        bar->setValue(bar->value() + int(out.ListScroll));
    }
    // The bubbles are hidden but stay locked here, unlike after a wheel turn or a left press.
    HideBubbles(false);
    RepaintTimeline(out.HeaderChanged);
    return true;
}

void TPrioFrame::HandleShortCut(const QString& Text)
{
    // A shortcut acts only on a button that is fully there (not disabled by a reload).
    if (Text == QLatin1String("Ctrl+R") && reloadBtn_->isEnabled())
        ReloadClick();
    else if (Text == QLatin1String("Ctrl+S") && recalcBtn_->isEnabled())
        RecalcClick();
}

// Collects what the availability bubble needs to know about the person and day it marks and writes
// the four detail lines. It does nothing while the bubble is at opacity 0, or before Init.
void TPrioFrame::UpdateBubbleInfo()
{
    if (availabilityBubble_->Opacity() == 0 || devList_ == nullptr || !dr_)
        return;
    // MouseY is in page coordinates, while the rows are searched in content coordinates. With the
    // timeline at 97, a pointer at 197 and the rows scrolled by 40, the result is 197 - 97 + 40 =
    // 140.
    const double y = availabilityBubble_->MouseY - timeline_->mapTo(this, QPoint(0, 0)).y() +
                     devScroll_->verticalScrollBar()->value();
    TPrioAvailabilityBubbleInput input;
    input.Store = dr_.get();
    // The call also fills in Distance, which later decides whether the row's work is listed.
    input.Person = devList_->FindDeveloperAt(float(y), input.Distance);
    input.MarkedDate = availabilityBubble_->MarkedDate;
    const bool results = scheduler_ != nullptr && scheduler_->DevSched && !scheduler_->GetBGJobActive();
    // This points straight into the scheduler's results, so it is taken only while no background
    // job is active. The input lives no longer than this call, so the pointer is not kept.
    input.Future = results ? &scheduler_->DevSched->Future : nullptr;
    if (input.Person && prioList_ != nullptr)
        input.Availability = prioList_->GetAvailabilityFor(input.Person->GetPersonID(), input.MarkedDate);
    const auto lines = PrioAvailabilityBubbleLines(input);
    availabilityBubble_->SetDetailLines({lines[0], lines[1], lines[2], lines[3]});
}

void TPrioFrame::RecalcClick()
{
    if (scheduler_ == nullptr)
        return;
    // The stopwatch is stopped in SchedulerProgress, on the first report that no longer says the
    // run is going on.
    StartScheduleStopwatch();
    controller_->StartRun();
}

// Receives each progress report from the controller, during a run and at its end. The day count is
// read again and the rows and timeline are redrawn every time, so partial results show while the
// simulation continues.
void TPrioFrame::SchedulerProgress(float Value)
{
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    if (prioList_ != nullptr)
        prioList_->UpdateVisual();
    RepaintTimeline(false);
    const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Value);
    if (progress_ != nullptr) {
        const bool active = state == TNorvaneSchedulerRunState::Running;
        progress_->SetActive(active);
        progress_->SetValue(Value);
        // A value of 0.426 is shown as 43 %.
        progress_->setToolTip(active ? QStringLiteral("MonteCarlo simulation %1 %").arg(std::lround(Value * 100)) : QString());
        progress_->SetBGColor(QColor::fromRgba(0xFFF0F0F0));
        // A new run cancels a fade-out still under way and shows the indicator fully.
        if (active) {
            progressHide_->stop();
            // The fade-out starts only from full opacity. Further reports after the end therefore
            // do not restart a fade in progress, and a report without a preceding run starts none.
            progressOpacity_->setOpacity(1);
        } else if (progressOpacity_->opacity() >= 1) {
            progressHide_->start();
        }
        progress_->update();
    }
    // A locked bubble gets no new fade-in that would refresh it, so its lines are updated with the
    // results here.
    if (availabilityBubble_->Locked)
        UpdateBubbleInfo();
    if (state != TNorvaneSchedulerRunState::Running)
        StopScheduleStopwatch();
}

// Starts an asynchronous reload and disables the lists, timeline, tabs and run button until
// ReloadDone. The reload button stays enabled; reloading_ is what turns a second click away.
void TPrioFrame::ReloadClick()
{
    if (reloading_ || !dr_)
        return;
    reloading_ = true;
    reloadRotation_->start();
    SetGlobalState(NorvaneGlobalState_LOADING, true);
    for (QWidget* w : {static_cast<QWidget*>(listScroll_), static_cast<QWidget*>(devScroll_),
                       static_cast<QWidget*>(timeline_), static_cast<QWidget*>(recalcBtn_)})
        w->setEnabled(false);
    for (TPrioFrameTab* tab : tabs_)
        tab->setEnabled(false);
    StartReloadStopwatch();
    // The background run is stopped before the storage replaces the data it works on.
    if (scheduler_ != nullptr)
        scheduler_->AbortRunInBackground();
    // The flag passed to the callback is not looked at: ReloadDone restores the page for either
    // value.
    ReloadFromStorage(*dr_, [this](bool) { ReloadDone(); });
}

// Brings everything derived from the model up to date in order: tree, configuration, reached
// milestones, priority points, then the rows. The widgets are enabled again only after the
// milestone list has been rebuilt.
void TPrioFrame::ReloadDone()
{
    SetGlobalState(NorvaneGlobalState_LOADING, false);
    // With the flag cleared, the turning reload picture finishes its current turn and is not
    // started again.
    reloading_ = false;
    if (root_ && dr_) {
        root_->UpdateFrom(*dr_, {});
        LoadSystemConfig(*dr_);
    }
    // The selection goes before Refresh, since it refers to rows from before the reload.
    if (prioList_ != nullptr)
        prioList_->DeselectAll();
    // Stopped a second time, because a repaint of the people tab may have asked for a first run
    // while the reload was going on.
    if (scheduler_ != nullptr)
        scheduler_->AbortRunInBackground();
    UpdateMilestonesReachedFromRoot(root_.get());
    controller_->PreparePrioPoints();
    if (prioList_ != nullptr) {
        prioList_->Refresh();
        prioList_->MarkScheduledByDependents();
        prioList_->UpdateVisual();
    }
    for (QWidget* w : {static_cast<QWidget*>(listScroll_), static_cast<QWidget*>(devScroll_),
                       static_cast<QWidget*>(timeline_), static_cast<QWidget*>(recalcBtn_)})
        w->setEnabled(true);
    for (TPrioFrameTab* tab : tabs_)
        tab->setEnabled(true);
    SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
    StopReloadStopwatch();
    // The rules may have been reloaded and are not part of the cache key, so the background must
    // be painted again.
    backgroundCache_ = QPixmap();
    if (devList_ != nullptr)
        devList_->Refresh(scheduler_);
    RepaintTimeline(true);
}

namespace {

// The page's picture from Top (logical pixels) down, in the picture's own pixels.
QImage PrioPagePictureBelow(QWidget& Page, int Top)
{
    const QImage shot = Page.grab().toImage();
    // The grabbed picture can have more pixels than the page has logical units. A page 800 high
    // grabbed at 1600 gives a scale of 2, so a Top of 50 cuts at row 100 and 1499 rows are kept,
    // leaving out the last one. A page of height 0 uses scale 1, and the height never goes below
    // 0.
    const double s = Page.height() > 0 ? double(shot.height()) / Page.height() : 1.0;
    const int t = int(std::floor(s * Top));
    return shot.copy(0, t, shot.width(), std::max(0, int(std::floor(shot.height() - t)) - 1));
}

}  // namespace

QImage TPrioFrame::PagePicture()
{
    // The top bar (title, tabs, buttons) is left out.
    return PrioPagePictureBelow(*this, kTopBarHeight);
}

void TPrioFrame::CopyImageClick()
{
    // The picture is taken before the white flash is shown, so the flash does not end up on the
    // clipboard.
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setImage(PagePicture());
    flash_->setGeometry(0, kTopBarHeight, width(), height() - kTopBarHeight);
    auto* effect = new QGraphicsOpacityEffect(flash_);
    // The widget takes ownership of the effect and deletes the one from the previous click, so a
    // new effect and a new animation are needed each time. The animation deletes itself when it
    // stops.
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

void TPrioFrame::PrintClick()
{
    PrintControl(PagePicture(), this);
}

void TPrioFrame::PrioListSelect(const std::shared_ptr<INorvanePTMilestoneNode>& Milestone,
                                const std::shared_ptr<INorvanePTNode>& Project)
{
    if (devList_ != nullptr) {
        // A null project is fine here: the cast then gives null, and the people list's mark is
        // cleared like on a deselection.
        const auto* project = dynamic_cast<const INorvanePTProjectNode*>(Project.get());
        if (Milestone && project != nullptr && project->GetProjectItem())
            devList_->SetMarkedProject(project->GetProjectItem()->GetPrjID(), QString(), Milestone, dr_.get());
        else
            devList_->SetMarkedProject(0, QString(), nullptr, nullptr);
    }
    RepaintTimeline(false);
}

void TPrioFrame::PrioListPrioChange()
{
    RepaintTimeline(false);
    if (progress_ != nullptr) {
        // The indicator is switched on at zero right away, so the user sees a reaction before the
        // first progress report for the new order arrives.
        progress_->SetActive(true);
        progress_->SetValue(0);
    }
    controller_->ApplyNewOrder();
}

void TPrioFrame::PrioListDblClick(const std::shared_ptr<INorvanePTMilestoneNode>& Milestone)
{
    if (!Milestone || !dr_)
        return;
    NorvaneMilestoneDialog_ShowEditDialog(Milestone, dr_, GetCurrentUser(), false);
    // Saved whatever was done in the dialog, as its outcome is not looked at. The points, rows and
    // dependents are then rebuilt in the same order as in Init.
    dr_->SaveToStorage();
    controller_->PreparePrioPoints();
    if (prioList_ != nullptr) {
        prioList_->Refresh();
        prioList_->MarkScheduledByDependents();
        prioList_->UpdateVisual();
    }
    if (devList_ != nullptr)
        devList_->SetMarkedProject(0, QString(), nullptr, nullptr);
    RepaintTimeline(false);
}

void TPrioFrame::DevListOrderChange()
{
    RepaintTimeline(false);
    // After a reorder another person may stand at the locked bubble's height, so its lines are
    // looked up again.
    if (availabilityBubble_->Locked)
        UpdateBubbleInfo();
}

}  // namespace quillon
