/*
 * Puts together a page with a row list on the left and a timeline on the right, both showing the
 * same population of rows. Init hands over scheduler, store and tree and has the rows built in the
 * background; the selector buttons change the kind of rows, their colours or the extra
 * information. Scheduler runs report back through SchedulerProgress, and a reload ends in
 * ReloadDone, which rebuilds the rows. The views share two pieces of state: the scroll bar's value
 * for the vertical position and baseInfo_ for the time axis. Builds still running are waited for
 * before the tree or its milestones change.
 */
#include "views/resources/TLumioFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "core/MainThreadDispatcher.h"
#include "dialogs/analysis/NorvaneBottleneckDialog.h"
#include "dialogs/analysis/NorvaneCriticalityDialog.h"
#include "dialogs/analysis/NorvaneKeyPersondialog.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "dialogs/plan/NorvaneActGroupDialog.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/plan/INorvaneActItem.h"
#include "core/data/INorvaneDataItem.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/resources/TLumioPageController.h"
#include "views/resources/TLumioTimelineNavigation.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "views/resources/TQuillon_LumioRowListView.h"
#include "views/resources/TQuillon_LumioTimelineView.h"
#include "widgets/GlobalStateGlow.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/MessageService.h"
#include "widgets/NorvanePrint.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/TQuillon_SearchTool.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TWorkScheduleHintBubble.h"

namespace quillon {

namespace {

// The colour buttons in their order: people, project, activity group, one colour.
constexpr std::array<TQuillon_LumioElementColor, 4> kLumioColorModes{LECOLOR_PERSON, LECOLOR_PROJECT, LECOLOR_GROUP,
                                                                     LECOLOR_FIXED};

// The bands stack from the top: 50 for the title bar, 50 for the selectors and 47 for the headers,
// so the body starts at y = 147.
constexpr int kLumioTopBarHeight = 50;
constexpr int kLumioSelectorHeight = 50;
constexpr int kLumioHeaderHeight = 47;
constexpr int kLumioListWidth = 450;
constexpr int kLumioListMinWidth = 300;
constexpr int kLumioSearchFieldMinWidth = 80;
constexpr int kLumioScrollBarWidth = 12;
constexpr uint32_t kLumioDividerColour = 0xFF76767E;
constexpr qreal kLumioDimmed = 0.5;

// The picture is 4 pixels smaller than the button on both axes, so a 33 pixel button holds a 29
// pixel picture. The hint is also the accessible name, because the button has no text of its own.
// Parent owns the button.
TNorvanePathIcon* MakeLumioButton(QWidget* Parent, const char* Icon, const char* Name, const QString& Hint, int Size,
                                  int Tag)
{
    auto* button = new TNorvanePathIcon(Parent);
    button->setObjectName(QLatin1String(Name));
    button->SetPicture(QStringLiteral(":/views/resources/%1.svg").arg(QLatin1String(Icon)), QColor(), QColor(),
                       QSize(Size - 4, Size - 4), TPathIconWrapMode::Fit);
    button->setFixedSize(Size, Size);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("tag", Tag);
    button->setToolTip(Hint);
    button->setAccessibleName(Hint);
    return button;
}

// Offered or not: a button that may not be used stays visible, dimmed, and takes no clicks.
void SetOffered(TNorvanePathIcon* Button, bool Offered)
{
    Button->SetOpacity(Offered ? 1.0 : kLumioDimmed);
    // The button stays enabled and merely lets the mouse through, so this state is separate from
    // the setEnabled calls that a reload makes on the whole bar.
    Button->setAttribute(Qt::WA_TransparentForMouseEvents, !Offered);
}

QLabel* MakeSelectorLabel(QWidget* Parent, const QString& Text, int X)
{
    auto* label = new QLabel(Text, Parent);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->move(X, 2);
    // No layout manages the selector bar, so the label has to take the size of its text itself.
    label->adjustSize();
    return label;
}

// The frame round an analysis button whose result colours the rows; takes no clicks.
class TLumioAnalysisMarker final : public QWidget {
public:
    TLumioAnalysisMarker(QWidget* Parent, QColor Colour) : QWidget(Parent), colour_(Colour)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour_, 2));
        p.setBrush(Qt::NoBrush);
        // The inset of 1 keeps the outer half of the 2 pixel pen inside the widget; without it the
        // frame would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }

private:
    QColor colour_;
};

// The date header over the timeline: painted by the page.
class TLumioHeaderBox final : public QWidget {
public:
    // Paint is called on every repaint, after the background has been filled, and must hold a
    // function.
    TLumioHeaderBox(QWidget* Parent, std::function<void(QPainter&)> Paint) : QWidget(Parent), paint_(std::move(Paint))
    {
        setObjectName(QStringLiteral("TimelineHeaderScrollBox"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        paint_(p);
    }

private:
    std::function<void(QPainter&)> paint_;
};

}  // namespace

// The order of the parts matters. The hint bubble takes timeline_, which BuildBody creates, and
// the bubble and the flash are made after the views so that they lie above them.
TLumioFrame::TLumioFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Lumio View"), Parent)
{
    setObjectName(QStringLiteral("TLumioFrame"));
    SetShowsTitle(false);
    GlobalStyleConfig().CheckInit();
    controller_ = new TLumioPageController(TLumioPageServices{}, this);
    controller_->OnProgress = [this](float Value, const TNorvaneTimeDataReferenceArray* Expected) {
        SchedulerProgress(Value, Expected);
    };
    // These three values give the axis a valid state before the first Init, which sets them again.
    baseInfo_.StartDate = Today();
    baseInfo_.PixelsPerDay = kLumioStartPixelsPerDay;
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    BuildTopBar();
    BuildSelectorBar();
    BuildBody();
    hintBubble_ = new TWorkScheduleHintBubble(this);
    hintBubble_->setObjectName(QStringLiteral("HintBubble"));
    // The bubble gets the address of the page's own axis data, so it works with the present pan
    // and zoom without being told of a change.
    hintBubble_->BaseInfo = &baseInfo_;
    hintBubble_->TimelineContainer = timeline_;
    hintBubble_->OnFadeInFinished = [this] { UpdateHintBubbleText(); };
    hintBubble_->hide();
    flash_ = new QWidget(this);
    flash_->setObjectName(QStringLiteral("FlashRectangle"));
    flash_->setAttribute(Qt::WA_TransparentForMouseEvents);
    flash_->setStyleSheet(QStringLiteral("background: white;"));
    flash_->hide();
    SetSubTitle();
}

// The rows are cleared while the list and the timeline still exist; the child widgets go later, in
// the base class destructor.
TLumioFrame::~TLumioFrame()
{
    if (population_)
        population_->ClearPopulation(true);
}

// Creates the parts without placing them: PlaceTopBar does that at every resize and in Init. The
// progress indicator itself is added to progressLayout_ by the first Init.
void TLumioFrame::BuildTopBar()
{
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("TopLayout"));
    title_ = new QLabel(QStringLiteral("Lumio View"), topBar_);
    title_->setObjectName(QStringLiteral("Text_Title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    QFont font = title_->font();
    font.setPixelSize(20);
    font.setBold(true);
    title_->setFont(font);
    subTitle_ = new QLabel(QStringLiteral("View type subheader"), topBar_);
    subTitle_->setObjectName(QStringLiteral("Text_SubHeader"));
    subTitle_->setTextFormat(Qt::PlainText);
    subTitle_->setAlignment(Qt::AlignCenter);
    QFont small = subTitle_->font();
    small.setPixelSize(11);
    subTitle_->setFont(small);
    // The subtitle gives way to the run's progress and fades back in when the progress goes.
    subTitleOpacity_ = new QGraphicsOpacityEffect(subTitle_);
    subTitleOpacity_->setOpacity(1);
    subTitle_->setGraphicsEffect(subTitleOpacity_);
    subTitleFadeIn_ = new QPropertyAnimation(subTitleOpacity_, "opacity", this);
    subTitleFadeIn_->setObjectName(QStringLiteral("TextOpacityAnimation"));
    subTitleFadeIn_->setStartValue(0.0);
    subTitleFadeIn_->setEndValue(1.0);
    subTitleFadeIn_->setDuration(3000);
    progressLayout_ = new QWidget(topBar_);
    progressLayout_->setObjectName(QStringLiteral("ProgressLayout"));
    progressLayout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    progressOpacity_ = new QGraphicsOpacityEffect(progressLayout_);
    progressOpacity_->setOpacity(0);
    progressLayout_->setGraphicsEffect(progressOpacity_);
    // A pause of 1 second and a fade of 3 seconds, so the final progress stays readable for a
    // moment. SchedulerProgress starts this together with the subtitle's fade in.
    progressHide_ = new QSequentialAnimationGroup(this);
    progressHide_->addAnimation(new QPauseAnimation(1000, progressHide_));
    auto* fade = new QPropertyAnimation(progressOpacity_, "opacity", progressHide_);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(3000);
    progressHide_->addAnimation(fade);

    randomBtn_ = MakeLumioButton(topBar_, "random", "iRandom", QStringLiteral("Run a single randomized sheduler"), 33, 0);
    printBtn_ = MakeLumioButton(topBar_, "print", "iPrintBtn", QStringLiteral("Print"), 33, 4);
    copyBtn_ = MakeLumioButton(topBar_, "copy-image", "iCopyImgBtn", QStringLiteral("Copy image to clipboard"), 33, 5);
    recalcBtn_ = MakeLumioButton(topBar_, "run-scheduler", "iRecalcBtn", QStringLiteral("Run Scheduler [CTRL+S]"), 33, 6);
    reloadBtn_ = MakeLumioButton(topBar_, "reload", "iReloadBtn", QStringLiteral("Update data from server [CTRL+R]"), 33, 7);
    connect(randomBtn_, &TNorvanePathIcon::clicked, this, [this] { ShowRandomSchedule(); });
    connect(printBtn_, &TNorvanePathIcon::clicked, this, [this] { PrintClick(); });
    connect(copyBtn_, &TNorvanePathIcon::clicked, this, [this] { CopyImageClick(); });
    connect(recalcBtn_, &TNorvanePathIcon::clicked, this, [this] { RecalcClick(); });
    connect(reloadBtn_, &TNorvanePathIcon::clicked, this, [this] { ReloadClick(); });
    reloadRotation_ = new QVariantAnimation(this);
    reloadRotation_->setStartValue(0.0);
    reloadRotation_->setEndValue(360.0);
    reloadRotation_->setDuration(500);
    reloadRotation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(reloadRotation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& Angle) { reloadBtn_->SetRotation(Angle.toReal()); });
    connect(reloadRotation_, &QVariantAnimation::finished, this, [this] {
        // The turn in progress ends; the next one starts only while the reload still runs.
        if (reloading_)
            reloadRotation_->start();
        else
            reloadBtn_->SetRotation(0);
    });
}

// x carries the left edge from group to group. A group takes 33 pixels per button plus 32 of
// space: Type starts at 10, Color at 10 + 131 = 141, Information at 305 and Analysis at 469.
void TLumioFrame::BuildSelectorBar()
{
    selectorBar_ = new QWidget(this);
    selectorBar_->setObjectName(QStringLiteral("SelectorLayout"));
    const QColor outline = QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink);
    int x = 10;
    MakeSelectorLabel(selectorBar_, QStringLiteral("Type"), x)->setObjectName(QStringLiteral("lTypeSelectorLabel"));
    static constexpr std::array<std::array<const char*, 3>, 3> kTypes{{
        {"type-priopoint", "iTypePrioPoint", "Organize by PrioPoints"},
        {"type-person", "iTypePerson", "Organize by People"},
        {"type-project", "iTypePrioProject", "Organize by Projects"},
    }};
    typeSelector_ = new Quillon_ImageButtonSelectorFrame_Radio(selectorBar_);
    typeSelector_->Init(outline, 32, 5, 2, -2, -2);
    for (size_t i = 0; i < kTypes.size(); ++i) {
        // The tag is the button's position in its table, and the change handlers use it as an
        // index into the button arrays, so the tables and the arrays must keep the same order.
        typeButtons_[i] = MakeLumioButton(selectorBar_, kTypes[i][0], kTypes[i][1], QString::fromLatin1(kTypes[i][2]), 29, int(i));
        typeButtons_[i]->move(x + int(i) * 33, 17);
        typeSelector_->Watch(typeButtons_[i]);
    }
    x += 3 * 33 + 32;
    MakeSelectorLabel(selectorBar_, QStringLiteral("Color"), x);
    static constexpr std::array<std::array<const char*, 3>, 4> kColors{{
        {"color-person", "iColorPerson", "Color by People"},
        {"color-project", "iColorProject", "Color by Project"},
        {"color-group", "iColorGroup", "Color by Activity Groups"},
        {"color-fixed", "iColorDefault", "Use one Color"},
    }};
    colorSelector_ = new Quillon_ImageButtonSelectorFrame_Radio(selectorBar_);
    colorSelector_->Init(outline, 32, 5, 2, -2, -2);
    for (size_t i = 0; i < kColors.size(); ++i) {
        colorButtons_[i] = MakeLumioButton(selectorBar_, kColors[i][0], kColors[i][1], QString::fromLatin1(kColors[i][2]), 29, int(i));
        colorButtons_[i]->move(x + int(i) * 33, 17);
        colorSelector_->Watch(colorButtons_[i]);
    }
    x += 4 * 33 + 32;
    MakeSelectorLabel(selectorBar_, QStringLiteral("Information"), x);
    static constexpr std::array<std::array<const char*, 3>, 4> kInfos{{
        {"info-boxplot", "iInformationBoxPlot", "Show Uncertainty as Boxplot"},
        {"info-hide-done", "iInformationShowDone", "Hide Completed"},
        {"info-availability", "iInformationShowAvailability", "Show Availability Probability for People"},
        {"info-probplot", "iInformationShowProbPlot", "Show Milstone Cumulative Probability Distribution"},
    }};
    for (size_t i = 0; i < kInfos.size(); ++i) {
        infoButtons_[i] = MakeLumioButton(selectorBar_, kInfos[i][0], kInfos[i][1], QString::fromLatin1(kInfos[i][2]), 29, int(i));
        infoButtons_[i]->move(x + int(i) * 33, 17);
        infoMarkers_[i] = new Quillon_ImageButtonSelectorFrame_Check(selectorBar_);
        infoMarkers_[i]->Init(outline, 32, 5, 2, -2, -2);
        infoMarkers_[i]->Watch(infoButtons_[i]);
        infoMarkers_[i]->SetSelected(infoButtons_[i], false);
        infoMarkers_[i]->OnChange = [this](int Tag, bool Active) { InformationSelectorChanged(Tag, Active); };
    }
    // The page starts with priority points as rows; TypeSelectorChanged offers the availability
    // button when people are chosen.
    SetOffered(infoButtons_[2], false);
    x += 4 * 33 + 32;
    MakeSelectorLabel(selectorBar_, QStringLiteral("Analysis"), x)->setObjectName(QStringLiteral("lAnalysis"));
    static constexpr std::array<std::array<const char*, 4>, 3> kAnalyses{{
        {"analyse-criticality", "iAnalyseCriticality", "Activity Criticality Analysis for PrioPoint", "rAnalyseCriticality"},
        {"analyse-bottleneck", "iAnalyseBottleneck", "Bottleneck Analysis for PrioPoint", "rAnalyseBottleneck"},
        {"analyse-keyperson", "iAnalyseKeyPerson", "Key Person Analysis for PrioPoint", "rAnalyzeKeyPerson"},
    }};
    const QColor markerColour = QColor::fromRgba(0xFFB88AC6);
    // The marker is created before its button and so lies beneath it. It begins 2 pixels further
    // left and up and is 32 by 32, so it shows as a frame round the 30 by 29 button.
    for (size_t i = 0; i < kAnalyses.size(); ++i) {
        auto* marker = new TLumioAnalysisMarker(selectorBar_, markerColour);
        marker->setObjectName(QLatin1String(kAnalyses[i][3]));
        marker->setGeometry(x + int(i) * 33 - 2, 15, 32, 32);
        marker->hide();
        analysisMarkers_[i] = marker;
        analysisButtons_[i] =
            MakeLumioButton(selectorBar_, kAnalyses[i][0], kAnalyses[i][1], QString::fromLatin1(kAnalyses[i][2]), 29, 3);
        analysisButtons_[i]->setFixedSize(30, 29);
        analysisButtons_[i]->move(x + int(i) * 33, 17);
        // The loop index becomes the analysis kind, so the table has to follow the order of
        // TLumioAnalysis. AnalysisMarkerShown uses the same order to index the markers.
        const auto kind = static_cast<TLumioAnalysis>(i);
        connect(analysisButtons_[i], &TNorvanePathIcon::clicked, this, [this, kind] { OpenAnalysis(kind); });
    }
    // The first choice is made before the handlers are attached, so it cannot call them while the
    // page is still being built.
    typeSelector_->SetSelected(typeButtons_[0]);
    colorSelector_->SetSelected(colorButtons_[0]);
    typeSelector_->OnChange = [this](int Tag) { TypeSelectorChanged(Tag); };
    colorSelector_->OnChange = [this](int Tag) { ColorSelectorChanged(Tag); };
}

// Creates the list, the timeline, its header and the scroll bar. Neither view keeps a scroll
// position that the user changes directly: wheel and drag go through the event filter to the bar.
void TLumioFrame::BuildBody()
{
    listHeader_ = new QWidget(this);
    listHeader_->setObjectName(QStringLiteral("LumioElementHeaderScrollBox"));
    collapseAllBtn_ = MakeLumioButton(listHeader_, "collapse-all", "iCollapseAll", QStringLiteral("Collapse All"), 33, 0);
    expandAllBtn_ = MakeLumioButton(listHeader_, "expand-all", "iExpandAll", QStringLiteral("Expand All"), 33, 0);
    collapseAllBtn_->move(6, 6);
    expandAllBtn_->move(45, 6);
    connect(collapseAllBtn_, &TNorvanePathIcon::clicked, this, [this] {
        // Collapsing and expanding change the height of the content, so the scroll range has to be
        // worked out again afterwards.
        if (population_)
            population_->CollapseAll(true);
        UpdateScrollRange();
    });
    connect(expandAllBtn_, &TNorvanePathIcon::clicked, this, [this] {
        if (population_)
            population_->CollapseAll(false);
        UpdateScrollRange();
    });
    searchTool_ = new TQuillon_SearchTool(listHeader_);
    searchTool_->Init();
    // The list is 300 pixels wide at the window's minimum size: the field gives way so the search
    // stays there, with all its buttons.
    searchTool_->setMinimumSize(0, 0);
    if (auto* field = searchTool_->findChild<QLineEdit*>(QStringLiteral("eSearchText")))
        field->setMinimumWidth(kLumioSearchFieldMinWidth);
    searchTool_->OnSearch = [this](const QString& Text, bool Contains, bool Backwards, bool Step) {
        // Without a population the search reports that nothing was found.
        return population_ && population_->FindAndSelect(Text.toStdString(), Contains, Backwards, Step);
    };

    rowList_ = new TQuillon_LumioRowListView(this);
    rowList_->setObjectName(QStringLiteral("LumioElementScrollBox"));
    rowList_->installEventFilter(this);
    connect(rowList_, &TQuillon_LumioRowListView::RowContextRequested, this,
            [this](TQuillon_LumioElement* Row, QPoint At) { ShowDescriptionOverlay(Row, At); });
    connect(rowList_, &TQuillon_LumioRowListView::RowDoubleClicked, this, &TLumioFrame::RowDoubleClick);
    connect(rowList_, &TQuillon_LumioRowListView::RightSymbolClicked, this, &TLumioFrame::RightSymbolClick);
    // The header reads the pan and the scale from baseInfo_ when it paints, so it lines up with
    // the timeline as long as it is repainted after each change. Its vertical offset is 0, because
    // it does not scroll with the rows.
    timelineHeader_ = new TLumioHeaderBox(this, [this](QPainter& Painter) {
        if (!dr_)
            return;
        QPainterTimeLineCanvas canvas(Painter, timelineHeader_->size());
        const auto rules = dr_->GetScheduleRulesList();
        PaintTimeLineHeader(canvas, QPointF(baseInfo_.PanOffset, 0), rules, baseInfo_.StartDate, baseInfo_.PixelsPerDay,
                            *GetFormatSettings());
    });
    timeline_ = new TQuillon_LumioTimelineView(this);
    timeline_->setObjectName(QStringLiteral("TimelineScrollBox"));
    // Without mouse tracking, moves with no button pressed would not arrive, and the hint bubble
    // could not follow the pointer.
    timeline_->setMouseTracking(true);
    timeline_->installEventFilter(this);
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    vScroll_->setObjectName(QStringLiteral("LumioElementScrollBar"));
    // Passes the bar's value to both views and to the population, which keeps the rows and their
    // bars at the same height.
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int Value) {
        rowList_->SetVerticalScroll(float(Value));
        timeline_->SetVerticalScroll(float(Value));
        if (population_)
            population_->SetViewportTop(Value);
    });
}

// Places the buttons from the right edge inwards. At a width of 800 they land at 761, 722, 683 and
// 644, which leaves x at 638. The side margin is then 162 and the title gets 476 pixels, centred
// on the page.
void TLumioFrame::PlaceTopBar()
{
    topBar_->setGeometry(0, 0, width(), kLumioTopBarHeight);
    randomBtn_->move(6, 8);
    int x = width() - 6;
    for (TNorvanePathIcon* button : {reloadBtn_, recalcBtn_, copyBtn_, printBtn_}) {
        x -= 33;
        button->move(x, 8);
        x -= 6;
    }
    // The title stays centred on the page while there is room beside the buttons.
    const int side = std::max(45, width() - x);
    title_->setGeometry(side, 0, std::max(0, width() - 2 * side), 32);
    subTitle_->setGeometry(side, 32, std::max(0, width() - 2 * side), 16);
    progressLayout_->setGeometry(side, 34, std::max(0, width() - 2 * side), 14);
    // The indicator does not exist before the first Init, while a resize can come earlier.
    if (progress_ != nullptr)
        progress_->move(std::max(0, (progressLayout_->width() - progress_->width()) / 2), (14 - progress_->height()) / 2);
    selectorBar_->setGeometry(0, kLumioTopBarHeight, width(), kLumioSelectorHeight);
}

void TLumioFrame::resizeEvent(QResizeEvent* Event)
{
    TQuillonPageFrame::resizeEvent(Event);
    PlaceTopBar();
    const int top = kLumioTopBarHeight + kLumioSelectorHeight;
    // The list takes 36 percent of the width within its limits: 1000 gives 360, 700 would give 252
    // and is raised to 300, and 1300 would give 468 and is cut to 450.
    const int listWidth = std::clamp(width() * 36 / 100, kLumioListMinWidth, kLumioListWidth);
    const int bodyTop = top + kLumioHeaderHeight;
    const int bodyHeight = std::max(0, height() - bodyTop);
    listHeader_->setGeometry(0, top, listWidth, kLumioHeaderHeight);
    // The search tool sits right of the two header tools and ends 6 pixels before the divider.
    const int searchX = 84;
    searchTool_->setGeometry(searchX, 3, std::max(60, listWidth - searchX - 6), kLumioHeaderHeight - 6);
    rowList_->setGeometry(0, bodyTop, listWidth, bodyHeight);
    // The 2 pixels left between list and timeline are where paintEvent draws the vertical divider.
    const int tlX = listWidth + 2;
    const int tlWidth = std::max(0, width() - tlX - kLumioScrollBarWidth);
    // The header also covers the width of the scroll bar, which begins below it.
    timelineHeader_->setGeometry(tlX, top, tlWidth + kLumioScrollBarWidth, kLumioHeaderHeight - 1);
    timeline_->setGeometry(tlX, bodyTop, tlWidth, bodyHeight);
    vScroll_->setGeometry(tlX + tlWidth, bodyTop, kLumioScrollBarWidth, bodyHeight);
    flash_->setGeometry(0, top, width(), bodyTop - top + bodyHeight);
    // Comes last because the range depends on the list's new height.
    UpdateScrollRange();
}

// Draws the backgrounds and the dividers that show in the gaps between the child widgets, so its
// positions must match those in resizeEvent.
void TLumioFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.fillRect(QRect(0, kLumioTopBarHeight, width(), kLumioSelectorHeight), Qt::white);
    const QColor divider = QColor::fromRgba(kLumioDividerColour);
    p.fillRect(QRect(0, kLumioTopBarHeight, width(), 1), divider);
    p.fillRect(QRectF(0, kLumioTopBarHeight + kLumioSelectorHeight, width(), 1.5), divider);
    p.fillRect(QRect(0, kLumioTopBarHeight + kLumioSelectorHeight + kLumioHeaderHeight - 1, width(), 1), divider);
    p.fillRect(QRect(rowList_->geometry().right() + 1, kLumioTopBarHeight + kLumioSelectorHeight, 2, height()), divider);
}

// Can be called again, with the same model or another one. The chosen row type and colour are kept
// in typeTag_ and colorTag_ and applied to the new rows, while the zoom goes back to its start
// value.
void TLumioFrame::Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageRootNode& RootNode)
{
    GlobalStyleConfig().CheckInit();
    setUpdatesEnabled(false);
    // Has to be compared before the members take the new values.
    const bool modelChanged = ModelStore != dr_ || RootNode != root_ || SchedulerInstance != scheduler_;
    scheduler_ = SchedulerInstance;
    dr_ = ModelStore;
    root_ = RootNode;
    controller_->SetModel(SchedulerInstance, ModelStore, RootNode);
    baseInfo_.StartDate = Today();
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    baseInfo_.PixelsPerDay = kLumioStartPixelsPerDay;
    // The pan is kept from before, so it is brought back within the limits of the new axis.
    LumioClampPan(baseInfo_);
    // A build still running reads the tree that UpdateConnectedToPrioPoint works on next.
    LetBuildsFinish();
    if (root_ && dr_)
        UpdateConnectedToPrioPoint(root_.get(), *dr_);

    // These steps register buttons with shared services or create widgets, so repeating them at a
    // later Init would double them.
    if (!firstInitDone_) {
        firstInitDone_ = true;
        RegisterGlobalStateGlow(ControlHandle(recalcBtn_), NorvaneGlobalState_RECALC);
        RegisterGlobalStateGlow(ControlHandle(reloadBtn_), NorvaneGlobalState_RELOAD);
        const TQuillon_StyleConfig& style = GlobalStyleConfig();
        // The configured ball count and diameter are raised to at least 1, and the width below to
        // at least 16, so a setting of 0 still gives an indicator that can be drawn.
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
                                static_cast<QWidget*>(randomBtn_)})
            TNorvaneImageButtonEffect::Instance().RegisterImageButton(button);
    }
    // A population is tied to the store, tree and scheduler it was made with. Deleting it leaves
    // population_ null, which is what makes EnsurePopulation create another.
    if (modelChanged && population_) {
        population_->ClearPopulation(true);
        delete population_.data();
    }
    EnsurePopulation();
    // Another page may have stored new planned work since: it is read again.
    if (population_)
        population_->ClearPopulation(true);
    // The number goes up with each handover of rules, here and in ReloadDone, so that two
    // handovers do not carry the same one.
    ++rulesGeneration_;
    if (dr_)
        timeline_->SetRules(dr_->GetScheduleRulesList(), rulesGeneration_);
    // Called with the present type to start the build of the rows, not to change the type.
    TypeSelectorChanged(typeTag_);
    PlaceTopBar();
    SetSubTitle();
    UpdateAnalysisMarkers();
    setUpdatesEnabled(true);
    AxisChanged();
}

// Does nothing when a population exists or when the store or the tree is missing, so the other
// methods have to test population_ before using it. The scheduler may be null.
void TLumioFrame::EnsurePopulation()
{
    if (population_ || !dr_ || !root_)
        return;
    population_ = new TQuillon_LumioElementPopulation(dr_, root_, scheduler_, this);
    // The new population takes over the colour choice that the selector shows.
    population_->ViewSettings().ColorMode = kLumioColorModes[size_t(colorTag_)];
    rowList_->SetPopulation(population_);
    timeline_->SetPopulation(population_);
    connect(population_, &TQuillon_LumioElementPopulation::RedrawRequest, this, [this] {
        timeline_->update();
        UpdateScrollRange();
    });
    // The range is updated first: the bar clamps to its range, so a row that has just come into
    // the list could not be reached with the old one.
    connect(population_, &TQuillon_LumioElementPopulation::ScrollRequest, this, [this](double Y) {
        UpdateScrollRange();
        SetRowScroll(float(Y));
    });
}

// Rebuilds the rows for the given type, for a click as well as for Init and ReloadDone. The rows
// arrive later through the callback, so code after this call cannot count on them.
void TLumioFrame::TypeSelectorChanged(int Tag)
{
    typeTag_ = std::clamp(Tag, 0, 2);
    // On a call from code the selector may show another button, so it is brought into line with
    // the tag.
    if (typeSelector_->SelectedTag != typeTag_) {
        typeSelector_->SetSelected(typeButtons_[size_t(typeTag_)]);
        typeSelector_->SelectedTag = typeTag_;
    }
    if (!population_)
        return;
    // Holding the node rather than the row lets the selection outlive the old rows; the callback
    // looks for the row that shows it in the new set.
    const std::shared_ptr<INorvanePTNode> selected = population_->GetSelectedNode();
    switch (typeTag_) {
    case 0:
        SetOffered(colorButtons_[2], true);
        SetOffered(infoButtons_[2], false);
        LogUIEvent(TQuillonUIEvent::QVUIE_LumioTypePP);
        break;
    case 1:
        // Colouring by activity group is not offered for people.
        if (colorTag_ == 2)
            ColorSelectorChanged(1);
        SetOffered(colorButtons_[2], false);
        SetOffered(infoButtons_[2], true);
        LogUIEvent(TQuillonUIEvent::QVUIE_LumioTypeDev);
        break;
    default:
        SetOffered(colorButtons_[2], true);
        SetOffered(infoButtons_[2], false);
        LogUIEvent(TQuillonUIEvent::QVUIE_LumioTypePrj);
        break;
    }
    // The timeline stays disabled until RowsPlaced, and during that time TimelineMove does not
    // bring up the hint bubble.
    timeline_->setEnabled(false);
    // The build ends later, when the page may be gone; the guarded pointer lets the callback
    // notice that.
    QPointer<TLumioFrame> self(this);
    population_->MakePopulationAsync(static_cast<TQuillon_LumioPopulationType>(typeTag_), [self, selected] {
        if (!self)
            return;
        // Must come before the selection is restored, because it scrolls to the top.
        self->RowsPlaced();
        if (selected && self->population_)
            self->population_->FindAndSelectNode(selected.get());
    });
    // New rows show the expected schedule, so the random mark goes and SetSubTitle, which reads
    // it, follows.
    population_->SetIsRandomSim(false);
    SetSubTitle();
    timeline_->update();
}

// The common end of both asynchronous builds. It updates the range for the new rows and starts at
// the top; a caller that wants another position scrolls afterwards.
void TLumioFrame::RowsPlaced()
{
    timeline_->setEnabled(true);
    UpdateScrollRange();
    SetRowScroll(0);
    rowList_->update();
    timeline_->update();
}

// Recolours the rows that exist without rebuilding them. Before the first Init just the choice is
// stored, and EnsurePopulation applies it later.
void TLumioFrame::ColorSelectorChanged(int Tag)
{
    colorTag_ = std::clamp(Tag, 0, 3);
    if (colorSelector_->SelectedTag != colorTag_) {
        colorSelector_->SetSelected(colorButtons_[size_t(colorTag_)]);
        colorSelector_->SelectedTag = colorTag_;
    }
    if (!population_)
        return;
    population_->ViewSettings().ColorMode = kLumioColorModes[size_t(colorTag_)];
    population_->ViewSettingsChanged();
    population_->UpdateDisplay();
    rowList_->update();
    timeline_->update();
}

void TLumioFrame::InformationSelectorChanged(int Tag, bool Active)
{
    if (!population_)
        return;
    auto& settings = population_->ViewSettings();
    // Availability and probability are figures from simulations, so switching them on starts a run
    // if the scheduler has not had one yet. Switching them off does not.
    const bool needsRun = scheduler_ != nullptr && !scheduler_->HasBeenRun();
    switch (Tag) {
    case 0: settings.DrawActBoxPlot = Active; break;
    case 1: settings.HideReadyElements = Active; break;
    case 2:
        settings.ShowAvailability = Active;
        if (Active && needsRun)
            RecalcClick();
        break;
    case 3: {
        settings.ShowProbabilityPlot = Active;
        if (Active && needsRun)
            RecalcClick();
        if (Active) {
            // The row at the top of the view stays there while the milestone rows grow.
            double distance = 0;
            // The item is remembered and not the row pointer. The new row heights and the scroll
            // range have to be in place before TryToShowItemAt can bring the item back near the
            // top.
            TQuillon_LumioElement* top = population_->FindElementAt(distance, rowList_->VerticalScroll() + 16);
            const std::shared_ptr<INorvaneDataItem> item = top != nullptr ? top->Item() : nullptr;
            population_->ViewSettingsChanged();
            population_->UpdateShorthandCalculation();
            population_->UpdateDisplay();
            UpdateScrollRange();
            if (item)
                population_->TryToShowItemAt(item.get(), false, 2);
        }
        break;
    }
    default: break;
    }
    // Every choice ends here, because the settings affect row heights and texts as well as the
    // drawing.
    population_->ViewSettingsChanged();
    population_->UpdateDisplay();
    UpdateScrollRange();
    rowList_->update();
    timeline_->update();
}

// Takes the priority point from the selected node. Without one the user is asked to select a
// point; when the analysis may not open or there is no store, it returns without a message.
void TLumioFrame::OpenAnalysis(TLumioAnalysis Kind)
{
    const std::shared_ptr<INorvanePTMilestoneNode> prioPoint =
        LumioAnalysisPrioPoint(Kind, population_ ? population_->GetSelectedNode() : nullptr);
    if (!prioPoint) {
        ShowOkMessage(TQuillonMessageKind::Information, QStringLiteral("Please select a Prio Point to analyze first."),
                      window());
        return;
    }
    if (!LumioAnalysisMayOpen(*prioPoint) || !dr_)
        return;
    const QPointer<TLumioFrame> self(this);
    // The dialogs get this callback to bring the rows and the markers up to date with a result. It
    // checks the page first, since it may be called after the page has gone.
    auto refresh = [self] {
        if (!self)
            return;
        if (self->population_)
            self->population_->UpdateDisplay();
        self->UpdateAnalysisMarkers();
        self->rowList_->update();
        self->timeline_->update();
    };
    switch (Kind) {
    case TLumioAnalysis::Criticality:
        NorvaneCriticalityDialog_ShowForPrioPoint(prioPoint, dr_, refresh, window());
        break;
    case TLumioAnalysis::Bottleneck:
        NorvaneBottleneckDialog_ShowForPrioPoint(
            prioPoint, dr_, refresh,
            [self](const std::shared_ptr<INorvanePTActNode>& Node) {
                // A node reported by the bottleneck dialog is selected in the page's rows,
                // provided page, population and node still exist.
                if (self && self->population_ && Node)
                    self->population_->FindAndSelectNode(Node.get());
            },
            window());
        break;
    case TLumioAnalysis::KeyPerson:
        NorvaneKeyPersondialog_ShowForPrioPoint(prioPoint, dr_, refresh, window());
        break;
    }
    UpdateAnalysisMarkers();
}

// The first two markers depend on the latest analysis type, so at most one of them shows. The key
// person marker follows a result of its own and can show next to either.
void TLumioFrame::UpdateAnalysisMarkers()
{
    const TNorvaneAnalysisType latest = NorvaneAnalysis_GetLatestAnalysisType();
    analysisMarkers_[0]->setVisible(latest == NAT_CRITICALITY);
    analysisMarkers_[1]->setVisible(latest == NAT_BOTTLENECK);
    const auto& keyPerson = ActiveKeyPersonAnalysis.PrioPointNode;
    analysisMarkers_[2]->setVisible(keyPerson && NorvaneAnalysis_HasKeyPersonResult(keyPerson.get()));
}

bool TLumioFrame::AnalysisMarkerShown(TLumioAnalysis Kind) const
{
    // isHidden asks for the marker's own state, so the answer is also right while the page itself
    // is not on screen.
    return !analysisMarkers_[size_t(Kind)]->isHidden();
}

QString TLumioFrame::SubTitle() const { return subTitle_->text(); }

TQuillon_LumioElementPopulation* TLumioFrame::Population() const { return population_.data(); }

// Reads the random mark from the population, so it has to be called after SetIsRandomSim.
void TLumioFrame::SetSubTitle()
{
    const bool random = population_ && population_->IsRandomSim();
    subTitle_->setText(random ? QStringLiteral("Random simulation") : QStringLiteral("Expectancy simulation"));
}

// Runs one random schedule and puts its dates into the rows that exist. If the controller does not
// run it, the page stays as it was.
void TLumioFrame::ShowRandomSchedule()
{
    if (!population_)
        return;
    TNorvaneTimeDataReferenceArray random;
    LetBuildsFinish();
    if (!controller_->RunRandomSchedule(random))
        return;
    // Set before the rows get the new dates, so that subtitle and rows speak of the same
    // simulation.
    population_->SetIsRandomSim(true);
    SetSubTitle();
    population_->UpdateFutureArray(random);
    UpdateScrollRange();
    rowList_->update();
    timeline_->update();
}

// Starts a run and returns; results come back through SchedulerProgress, which also stops the
// stopwatch started here. Without a scheduler nothing happens.
void TLumioFrame::RecalcClick()
{
    if (scheduler_ == nullptr)
        return;
    StartScheduleStopwatch();
    if (population_)
        population_->SetIsRandomSim(false);
    SetSubTitle();
    // The run numbers the priority points on the milestones, which a build reads.
    LetBuildsFinish();
    controller_->StartRun();
}

// Receives every progress report of a run. Expected is set when there is new planned work for the
// rows and null otherwise. The run state read from Value decides whether the indicator is shown or
// faded out.
void TLumioFrame::SchedulerProgress(float Value, const TNorvaneTimeDataReferenceArray* Expected)
{
    baseInfo_.NumberOfDays = NorvaneScheduler_GetScheduleLength();
    const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Value);
    if (progress_ != nullptr) {
        const bool active = state == TNorvaneSchedulerRunState::Running;
        progress_->SetActive(active);
        progress_->SetValue(Value);
        // Value is a fraction: 0.426 shows as 43 percent.
        progress_->setToolTip(active ? QStringLiteral("MonteCarlo simulation %1 %").arg(std::lround(Value * 100)) : QString());
        if (active) {
            // A new run may begin while the indicator of the last one is fading, so both
            // animations are stopped before the opacities are set.
            progressHide_->stop();
            progressOpacity_->setOpacity(1);
            subTitleFadeIn_->stop();
            subTitleOpacity_->setOpacity(0);
        } else if (progressOpacity_->opacity() >= 1) {
            // Starts from full opacity alone: at 0 no run has been shown, and between 0 and 1 the
            // fade is already on its way, so a further report does not start it again.
            progressHide_->start();
            subTitleFadeIn_->start();
        }
        progress_->update();
    }
    if (population_) {
        if (Expected != nullptr)
            population_->UpdateFutureArray(*Expected);
        population_->SetIsRandomSim(false);
        // The condensed figures are worked out once, with the report that ends the run, not at
        // each step.
        if (Value == kLumioRunComplete)
            population_->UpdateShorthandCalculation();
        // While the run goes on the rows read none of its results, so their texts stay as they are;
        // new planned work has refreshed them already.
        const bool runGoesOn = Value > kLumioRunExpectedDone && state == TNorvaneSchedulerRunState::Running;
        if (!runGoesOn && Expected == nullptr)
            population_->UpdateDisplay();
    }
    SetSubTitle();
    // Applies to every state other than running, so the stopwatch also ends when a run does not
    // complete.
    if (state != TNorvaneSchedulerRunState::Running)
        StopScheduleStopwatch();
    UpdateScrollRange();
    rowList_->update();
    timeline_->update();
}

// The reload button stays enabled during the reload, so reloading_ is what stops a second click.
// List, selectors and the buttons that start a calculation are disabled until ReloadDone.
void TLumioFrame::ReloadClick()
{
    if (reloading_ || !dr_)
        return;
    reloading_ = true;
    reloadRotation_->start();
    if (population_)
        population_->SetIsRandomSim(false);
    SetSubTitle();
    SetGlobalState(NorvaneGlobalState_LOADING, true);
    for (QWidget* w : {static_cast<QWidget*>(listHeader_), static_cast<QWidget*>(rowList_),
                       static_cast<QWidget*>(selectorBar_), static_cast<QWidget*>(randomBtn_),
                       static_cast<QWidget*>(recalcBtn_)})
        w->setEnabled(false);
    StartReloadStopwatch();
    // The run in progress is told to stop before the data it was started with is read anew.
    if (scheduler_ != nullptr)
        scheduler_->AbortRunInBackground();
    ReloadFromStorage(*dr_, [this](bool) { ReloadDone(); });
}

// Order matters: the rows go first, then running builds are waited for, and then the tree is
// updated from the store. The reached milestones and the links to priority points are worked out
// from the updated tree, and the rows are built last.
void TLumioFrame::ReloadDone()
{
    SetGlobalState(NorvaneGlobalState_LOADING, false);
    // The turning icon is not stopped here: its current turn ends, and the finished handler then
    // sees the false flag and sets the angle to 0.
    reloading_ = false;
    if (root_ && dr_) {
        // The old rows point into the tree that is rebuilt now.
        if (population_)
            population_->ClearPopulation(true);
        LetBuildsFinish();
        root_->UpdateFrom(*dr_, {});
        LoadSystemConfig(*dr_);
        UpdateMilestonesReachedFromRoot(root_.get());
        UpdateConnectedToPrioPoint(root_.get(), *dr_);
        ++rulesGeneration_;
        timeline_->SetRules(dr_->GetScheduleRulesList(), rulesGeneration_);
    }
    TypeSelectorChanged(typeTag_);
    // Has to name the same widgets that ReloadClick disables, or one of them would stay locked.
    for (QWidget* w : {static_cast<QWidget*>(listHeader_), static_cast<QWidget*>(rowList_),
                       static_cast<QWidget*>(selectorBar_), static_cast<QWidget*>(randomBtn_),
                       static_cast<QWidget*>(recalcBtn_)})
        w->setEnabled(true);
    StopReloadStopwatch();
    AxisChanged();
}

// The picture can have more pixels than the page has units on a high-density screen, so the cut is
// scaled. A page 600 high with a picture 1200 high gives s = 2 and a cut at 200, which leaves out
// title bar and selectors.
QImage TLumioFrame::PagePicture()
{
    const QImage shot = grab().toImage();
    const double s = height() > 0 ? double(shot.height()) / height() : 1.0;
    const int top = int(std::lround(s * (kLumioTopBarHeight + kLumioSelectorHeight)));
    return shot.copy(0, top, shot.width(), std::max(0, shot.height() - top));
}

// The picture is taken before the flash is shown, so the white sheet is not in it. The flash then
// fades within 200 milliseconds and is hidden again.
void TLumioFrame::CopyImageClick()
{
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setImage(PagePicture());
    auto* effect = new QGraphicsOpacityEffect(flash_);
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

void TLumioFrame::PrintClick() { PrintControl(PagePicture(), this); }

// Returns true when the row's node was handed to the overlay.
bool TLumioFrame::ShowDescriptionOverlay(const TQuillon_LumioElement* Row, QPoint GlobalPosition)
{
    // The description overlay hooks in here; until it is set, a right click opens nothing.
    if (!OnShowDescription || Row == nullptr || !Row->PTNode)
        return false;
    OnShowDescription(Row->PTNode, GlobalPosition);
    return true;
}

namespace {

// Gives 0 for an item that has no parent id, the same value RowDoubleClick uses for a node outside
// an activity group, so the two can be compared.
int32_t LumioItemParentId(const INorvanePTNode& Node)
{
    const auto* item = dynamic_cast<const INorvaneProjectsSubItem*>(Node.GetNodeItem().get());
    return item != nullptr ? item->GetParentId() : 0;
}

// Walks the whole tree of rows in display order. Child rows are searched whether or not their
// parent is selected.
void LumioCollectSelectedActivities(const TQuillon_LumioElementList& Rows,
                                    std::vector<std::shared_ptr<INorvaneActItem>>& Activities)
{
    for (const auto& row : Rows) {
        if (row->Selected() && row->Kind() == LET_ACT)
            if (auto act = std::dynamic_pointer_cast<INorvaneActItem>(row->Item()))
                Activities.push_back(std::move(act));
        LumioCollectSelectedActivities(row->ChildElements, Activities);
    }
}

}  // namespace

void TLumioFrame::RowDoubleClick(TQuillon_LumioElement* Row)
{
    if (Row == nullptr || !Row->PTNode || !dr_ || !population_)
        return;
    // Shared pointers to node and item keep both alive even if the row is deleted while a dialog
    // is open.
    const std::shared_ptr<INorvanePTNode> node = Row->PTNode;
    const std::shared_ptr<INorvaneDataItem> item = Row->Item();
    // The row's height within the visible part: a top of 500 with a scroll of 420 gives 80. After
    // a rebuild the item is put back at this height.
    const double y = Row->Top - rowList_->VerticalScroll();
    const auto parent = node->Parent();
    // The group before the edit, or 0 when the parent is something else, so that a move can be
    // noticed after the dialog.
    const int32_t oldGroup = parent != nullptr && parent->GetNodeType() == NPTNODE_ACTGROUP ? parent->GetNodeId() : 0;
    const auto user = GetCurrentUser();
    const auto type = node->GetNodeType();
    // The dialogs run their own event loop: the row may be gone when they return, so only the node
    // and the item are used from here on.
    switch (type) {
    case NPTNODE_PROJECT:
        NorvaneProjectDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTProjectNode>(node), dr_, user, false);
        break;
    case NPTNODE_ACTGROUP: NorvaneActGroupDialog_ShowEditDialog(node, dr_, user, false); break;
    case NPTNODE_ACT:
        NorvaneActivityDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTActNode>(node), dr_, user, false, window());
        break;
    case NPTNODE_MILESTONE:
        NorvaneMilestoneDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTMilestoneNode>(node), dr_, user, false);
        break;
    case NPTNODE_EXTACT:
        NorvaneExtActDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTExtActivityNode>(node), dr_, user, false);
        break;
    case NPTNODE_DISCRISK:
        NorvaneDiscRiskDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTDiscRiskNode>(node), dr_, user, false);
        break;
    // For other node types no dialog opens, so there is nothing to refresh either.
    default: return;
    }
    bool moved = false;
    // A dialog can change the group stored in the item, but the tree node still hangs under the
    // old one. ChangeParent brings the tree into line, for example from group 12 to 0. Projects
    // are left out, as they do not sit in a group.
    if (type != NPTNODE_PROJECT) {
        const int32_t newGroup = LumioItemParentId(*node);
        if (newGroup != oldGroup) {
            node->ChangeParent(newGroup);
            moved = true;
        }
    }
    // A moved node needs new rows, while any other edit is served by new texts in the present
    // ones.
    if (moved)
        RebuildAndShowLater(item, y);
    else
        RefreshAfterEdit(true);
}

// Reassigns all selected activities, not just the clicked one. If none is selected, or OnReassign
// returns false, nothing is refreshed.
void TLumioFrame::RightSymbolClick(TQuillon_LumioElement* Row)
{
    if (Row == nullptr || Row->Kind() != LET_ACT || !population_ || !OnReassign)
        return;
    const std::shared_ptr<INorvaneDataItem> item = Row->Item();
    const double y = Row->Top - rowList_->VerticalScroll();
    std::vector<std::shared_ptr<INorvaneActItem>> activities;
    LumioCollectSelectedActivities(population_->LumioElements(), activities);
    if (activities.empty() || !OnReassign(activities))
        return;
    // Grouped by person, a reassigned activity changes rows; otherwise its figures only.
    if (typeTag_ == int(POPTYPE_DEVELOPER))
        RebuildAndShowLater(item, y);
    else
        RefreshAfterEdit(false);
}

// Waits for the next turn of the event loop, so the row whose click led here has finished its
// handler before the rows are replaced. With the page as context the call is dropped if the page
// is deleted first.
void TLumioFrame::RebuildAndShowLater(std::shared_ptr<INorvaneDataItem> Item, double Y)
{
    QTimer::singleShot(0, this, [this, Item = std::move(Item), Y] { RebuildAndShow(Item, Y); });
}

// The figures are worked out before the display that shows them. The name reference is renewed
// when the edit may have changed a name, which a reassignment does not.
void TLumioFrame::RefreshAfterEdit(bool NamesChanged)
{
    if (!population_)
        return;
    population_->UpdateShorthandCalculation();
    population_->UpdateDisplay();
    if (NamesChanged)
        population_->MakeNameReference();
    rowList_->update();
    timeline_->update();
}

// Builds the rows as TypeSelectorChanged does, but ends by putting one item back at its former
// height instead of restoring the selected node.
void TLumioFrame::RebuildAndShow(std::shared_ptr<INorvaneDataItem> Item, double Y)
{
    if (!population_)
        return;
    timeline_->setEnabled(false);
    QPointer<TLumioFrame> self(this);
    population_->MakePopulationAsync(static_cast<TQuillon_LumioPopulationType>(typeTag_), [self, Item, Y] {
        if (!self)
            return;
        self->RowsPlaced();
        // The rebuild shows the expected schedule again; the title says so.
        self->SetSubTitle();
        // Must follow RowsPlaced, which scrolls to the top and would undo the position.
        if (self->population_)
            self->population_->TryToShowItemAt(Item.get(), true, Y);
        self->rowList_->update();
        self->timeline_->update();
    });
}

// Blocks until the population's builds are done. Call it before changing the tree or the
// milestones that a build reads.
void TLumioFrame::LetBuildsFinish()
{
    if (population_)
        population_->WaitForRunningBuilds();
}

// Has to follow every change of baseInfo_: the timeline gets it passed in, and the header picks it
// up at its next paint. Without it the dates above would no longer fit the bars below.
void TLumioFrame::AxisChanged()
{
    timeline_->SetTimeLine(baseInfo_);
    timeline_->update();
    timelineHeader_->update();
}

// Leaves 8 pixels below the last row. Content of 1000.5 in a list 600 high gives 1001 - 600 + 8 =
// 409, while content of 590 gives -2 and so a range of 0.
void TLumioFrame::UpdateScrollRange()
{
    const float content = population_ ? population_->ContentHeight() : 0;
    vScroll_->setRange(0, std::max(0, int(std::ceil(content)) - rowList_->height() + 8));
    vScroll_->setPageStep(std::max(1, rowList_->height()));
    vScroll_->setSingleStep(34);
}

// The views are set here as well, because the bar sends no change signal when its value stays the
// same, as it does at the end of the range.
void TLumioFrame::SetRowScroll(float Y)
{
    vScroll_->setValue(int(std::lround(Y)));
    // The bar clamps; the views follow its value.
    rowList_->SetVerticalScroll(float(vScroll_->value()));
    timeline_->SetVerticalScroll(float(vScroll_->value()));
    if (population_)
        population_->SetViewportTop(vScroll_->value());
}

bool TLumioFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == rowList_ && Event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(Event);
        // One wheel notch is 120 units and moves the rows by 34 * 3 = 102 pixels; turning it away
        // from the user lowers the value and so scrolls up.
        SetRowScroll(float(vScroll_->value() - wheel->angleDelta().y() / 120.0 * 34 * 3));
        return true;
    }
    if (Watched != timeline_)
        return TQuillonPageFrame::eventFilter(Watched, Event);
    switch (Event->type()) {
    // Press and move are used up here, while release and leave end the pan and are still passed on
    // to the timeline.
    case QEvent::MouseButtonPress: TimelinePress(static_cast<QMouseEvent*>(Event)); return true;
    case QEvent::MouseMove: TimelineMove(static_cast<QMouseEvent*>(Event)); return true;
    case QEvent::MouseButtonRelease: isPaning_ = false; return false;
    case QEvent::Leave:
        isPaning_ = false;
        // A bubble locked by a right click stays when the pointer leaves the timeline.
        if (!hintBubble_->HintLocked)
            hintBubble_->hide();
        return false;
    case QEvent::MouseButtonDblClick: TimelineDoubleClick(); return true;
    case QEvent::Wheel:
        // Over the timeline the wheel zooms instead of scrolling. The bubble is hidden because its
        // place no longer belongs to the same date.
        LumioWheelZoom(baseInfo_, static_cast<QWheelEvent*>(Event)->angleDelta().y());
        HideHintBubble();
        AxisChanged();
        return true;
    default: return TQuillonPageFrame::eventFilter(Watched, Event);
    }
}

void TLumioFrame::TimelinePress(QMouseEvent* Event)
{
    const QPointF pos = Event->position();
    if (Event->button() == Qt::RightButton) {
        // The lock and the full opacity are set before the text is asked for: UpdateHintBubbleText
        // does nothing while the bubble is transparent, and here there is no fade in to wait for.
        hintBubble_->SetPosition(true, float(pos.x()), float(pos.y()));
        hintBubble_->HintLocked = true;
        hintBubble_->StopFade();
        hintBubble_->SetOpacity(1);
        UpdateHintBubbleText();
    } else if (Event->button() == Qt::LeftButton) {
        HideHintBubble();
        // Serves as the start of a pan and also as the place that TimelineDoubleClick uses to find
        // its row.
        paningStart_ = pos;
        isPaning_ = true;
    }
}

void TLumioFrame::TimelineMove(QMouseEvent* Event)
{
    const QPointF pos = Event->position();
    if (!isPaning_) {
        if (!hintBubble_->HintLocked && timeline_->isEnabled())
            hintBubble_->SetPosition(false, float(pos.x()), float(pos.y()));
        return;
    }
    // Dragging from x = 200 to 190 adds 10 to the pan, so the content follows the pointer.
    // Vertically, dragging up raises the scroll value in the same way.
    baseInfo_.PanOffset += float(paningStart_.x() - pos.x());
    LumioClampPan(baseInfo_);
    SetRowScroll(float(vScroll_->value() - (pos.y() - paningStart_.y())));
    // The start moves along with each event, so each step adds just its own distance. Distance
    // beyond the limits is lost and not saved up for the way back.
    paningStart_ = pos;
    hintBubble_->hide();
    AxisChanged();
}

// Also takes the lock off, so the bubble can follow the pointer again at the next move.
void TLumioFrame::HideHintBubble()
{
    hintBubble_->HintLocked = false;
    hintBubble_->StopFade();
    hintBubble_->hide();
}

// Fills the bubble for the row and date under it: with the row's own text if it has one, else with
// the description of the day. It runs when the fade in ends and after a right click.
void TLumioFrame::UpdateHintBubbleText()
{
    if (hintBubble_->isHidden() || hintBubble_->Opacity() <= 0 || !dr_)
        return;
    const TDateTime date = hintBubble_->MarkedDate;
    auto dayLines = [&](const std::shared_ptr<INorvaneScheduleRuleItem>& Rule) {
        std::string caption, name, comment;
        NorvaneWorkSchedule_DayDescription(Rule, caption, name, comment);
        hintBubble_->HintLabel(3)->setText(QString::fromStdString(caption));
        hintBubble_->HintLabel(4)->setText(QString::fromStdString(name));
        hintBubble_->HintLabel(5)->setText(QString::fromStdString(comment));
    };
    const std::shared_ptr<INorvaneScheduleRuleItem> general = NorvaneWorkSchedule_FindRuleForDate(0, *dr_, date);
    double distance = 0;
    // MouseY counts from the top of the page, so the timeline's offset is taken off and the scroll
    // added: 200 - 147 + 300 = 353 in the content.
    const float y = hintBubble_->MouseY - float(timeline_->y()) + float(vScroll_->value());
    TQuillon_LumioElement* row = population_ ? population_->FindElementAt(distance, y) : nullptr;
    if (row == nullptr) {
        dayLines(general);
    } else {
        std::shared_ptr<INorvaneScheduleRuleItem> rule = general;
        if (row->ElementType == LET_PERSON) {
            const auto& person = row->PersonItem;
            hintBubble_->HintLabel(2)->setText(
                person ? QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()) : QString());
            if (person) {
                // A person's own day rule gives way to a holiday of the general schedule.
                auto own = NorvaneWorkSchedule_FindRuleForDate(person->GetPersonID(), *dr_, date);
                const bool holiday = general && general->GetRuleType() >= int32_t(TNWS_DOWHOLIDAY);
                // The holiday takes precedence when the person's rule is at most
                // TNWS_RULEDMODIFIER. A rule of a higher type stays in force on a holiday as well,
                // and without an own rule the general one applies.
                if (own && !(own->GetRuleType() <= int32_t(TNWS_RULEDMODIFIER) && holiday))
                    rule = std::move(own);
            }
        }
        std::vector<std::string> lines;
        if (population_->GetBubbleText(row, &lines, date, baseInfo_.PixelsPerDay)) {
            // The four lines go into labels 2 to 5, replacing a person's name set above. Labels
            // without a line are emptied so that the text of an earlier row does not remain.
            for (int i = 0; i < 4; ++i)
                hintBubble_->HintLabel(i + 2)->setText(size_t(i) < lines.size() ? QString::fromStdString(lines[size_t(i)])
                                                                                 : QString());
        } else {
            dayLines(rule);
        }
    }
    // Comes after all labels are set, whichever branch filled them.
    hintBubble_->UpdateAfterChangedText();
}

void TLumioFrame::TimelineDoubleClick()
{
    if (!population_)
        return;
    double distance = 0;
    // The position comes from the left press that began the double click. It is relative to the
    // timeline, so adding the scroll is enough here.
    TQuillon_LumioElement* row = population_->FindElementAt(distance, paningStart_.y() + vScroll_->value());
    if (row == nullptr)
        return;
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    // Hands the row to RowClick with the Shift and Control state, so the modifiers count on the
    // timeline too.
    population_->RowClick(row, mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier));
    rowList_->update();
    timeline_->update();
}

// LumioTimelineKey changes baseInfo_ itself and reports what else has to follow. False means the
// key was not handled, so the caller can use it otherwise.
bool TLumioFrame::KeyDownHandler(QKeyEvent* Event)
{
    const QString text = Event->text();
    const bool locked = hintBubble_->HintLocked && !hintBubble_->isHidden();
    const TLumioKeyOutcome out =
        LumioTimelineKey(baseInfo_, Event->key(), text.isEmpty() ? u'\0' : char16_t(text.at(0).unicode()), locked);
    if (!out.Handled)
        return false;
    // With a locked bubble in view the key moves its date by this many days, and axis and list
    // stay where they are.
    if (out.BubbleDays != 0) {
        hintBubble_->MoveToDate(hintBubble_->MarkedDate + out.BubbleDays);
        return true;
    }
    if (out.AxisChanged)
        HideHintBubble();
    if (out.ListScroll != 0)
        SetRowScroll(float(vScroll_->value()) + out.ListScroll);
    if (out.AxisChanged)
        AxisChanged();
    return true;
}

// During a reload the test on recalcBtn_ stops Ctrl+S. The reload button is not disabled then, so
// a second Ctrl+R is stopped by reloading_ in ReloadClick.
void TLumioFrame::HandleShortCut(const QString& Text)
{
    // A shortcut acts only on a button that is fully there (not disabled by a reload).
    if (Text == QLatin1String("Ctrl+R") && reloadBtn_->isEnabled())
        ReloadClick();
    else if (Text == QLatin1String("Ctrl+S") && recalcBtn_->isEnabled())
        RecalcClick();
}

}  // namespace quillon
