/*
 * Builds the activity-status page and keeps its two halves in step: the person's cards on the
 * left, and the selected activity with its reported work on the right. A chosen card arrives in
 * CardSelected, which fills the information panel, prepares the plot and passes the node to the
 * event list, whose totals come back through ShowSums. The selected node is the shared state:
 * buttons and overlays do nothing without it, and Deselect covers the panel when it is dropped.
 * Populate has to run before Update has an effect. After a dialog, AfterDialog rebuilds the cards
 * and animates the change.
 */
#include "views/time/status/TQuillonReportActStatusFrame.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalCallbacks.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/progress/PostReportWorkText.h"
#include "views/time/status/ActStatusEventList.h"
#include "views/time/status/ActStatusCardLogic.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardAnimaton.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"

namespace quillon {

namespace {

// The same ARGB values as the green and orange outlines in ActStatusBandFor, so the legend squares
// match the card colours only while both places are changed together.
constexpr uint32_t kActStatusGreen = 0xFFB8D3B3;
constexpr uint32_t kActStatusOrange = 0xFFF7CA88;

// The object name is more than a debugging aid here: Label() finds the value labels by it later,
// so a renamed label has to be renamed at its readers too. A point size of 0 keeps the inherited
// size.
QLabel* MakeActStatusLabel(QWidget* Parent, const char* Name, const QString& Text, int PointSize = 0, bool Bold = false)
{
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    // Names and descriptions are typed by people; as plain text, characters such as < and & appear
    // as written instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    if (PointSize > 0)
        font.setPointSize(PointSize);
    font.setBold(Bold);
    label->setFont(font);
    return label;
}

// A small painted control: the information plot, or a legend square.
class TActStatusPaintBox final : public QWidget {
public:
    // The function runs on each paint event, so it sees the data as it is at that moment. What it
    // captures must live as long as the widget.
    TActStatusPaintBox(QWidget* Parent, std::function<void(QPainter&, QRect)> Paint)
        : QWidget(Parent), paint_(std::move(Paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint_(p, rect());
    }

private:
    std::function<void(QPainter&, QRect)> paint_;
};

// A label that reports mouse releases (title and description open the overlay).
class TActStatusClickArea final : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QMouseEvent*)> OnRelease;

protected:
    // Releases over the label inside arrive here as well, because a plain QLabel ignores them and
    // Qt then offers them to the parent. The button is not filtered here; the handler decides.
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        if (OnRelease)
            OnRelease(Event);
    }
};

}  // namespace

TQuillonReportActStatusFrame::TQuillonReportActStatusFrame(QWidget* Parent, TActStatusPageServices Services)
    : QWidget(Parent), services_(std::move(Services))
{
    setObjectName(QStringLiteral("TQuillonReportActStatusFrame"));
    // From here on the page has a factory, so the test in Populate succeeds even when the services
    // named none.
    if (!services_.MakeEventList)
        services_.MakeEventList = ActStatusStatusEventListFactory();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    splitter_->setHandleWidth(4);
    splitter_->setChildrenCollapsible(false);
    outer->addWidget(splitter_, 1);
    rightSpacer_ = new QWidget(this);
    rightSpacer_->setObjectName(QStringLiteral("RightSpacerLayout"));
    rightSpacer_->setFixedWidth(1);
    outer->addWidget(rightSpacer_);
    // The left column must be built first: each builder appends its column to the splitter, and
    // ApplyColumns takes index 0 as the left one.
    BuildLeft();
    BuildRight();
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { ApplyColumns(); });
    // A child of the page rather than of a column, so it can travel from a card on the left to the
    // panel on the right. It lets mouse events through and never blocks a click while it moves.
    ghost_ = new QWidget(this);
    ghost_->setObjectName(QStringLiteral("rGostAnimation"));
    ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    ghost_->setStyleSheet(QStringLiteral("background: rgba(184, 138, 198, 102);"));
    ghost_->hide();
    cardAnimation_ = new TQuillon_ReportActStatusCardAnimaton(this);
    // Ends the case where the edited activity lost its card. The old picture of the column has to
    // go, or it would keep covering the rebuilt cards, and the panel no longer has an activity to
    // show.
    cardAnimation_->OnAnimationFinish = [this] {
        leftOverlay_->hide();
        Deselect();
    };
}

TQuillonReportActStatusFrame::~TQuillonReportActStatusFrame() = default;

void TQuillonReportActStatusFrame::BuildLeft()
{
    left_ = new QWidget(splitter_);
    left_->setObjectName(QStringLiteral("rLeftBackground"));
    // The right column keeps its 400 first (the splitter's minimum); the cards' column gives way
    // down to this on a narrow window.
    left_->setMinimumWidth(150);
    left_->setAutoFillBackground(true);
    QPalette white = left_->palette();
    white.setColor(QPalette::Window, Qt::white);
    left_->setPalette(white);
    auto* column = new QVBoxLayout(left_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    lLeftHeader_ = MakeActStatusLabel(left_, "lLeftHeader", QStringLiteral("Your Activities"), 14, true);
    lLeftHeader_->setContentsMargins(20, 0, 0, 0);
    lLeftHeader_->setFixedHeight(30);
    column->addWidget(lLeftHeader_);
    leftScroll_ = new QScrollArea(left_);
    leftScroll_->setObjectName(QStringLiteral("LeftScrollBox"));
    leftScroll_->setFrameShape(QFrame::NoFrame);
    leftScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(leftScroll_, 1);
    // Kept out of the layout so that it can lie over the whole column. It has no useful geometry
    // until AfterDialog gives it a picture and a place.
    leftOverlay_ = new QLabel(left_);
    leftOverlay_->setObjectName(QStringLiteral("iLeftScrollboxAnimationOverlay"));
    leftOverlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    leftOverlay_->hide();
    splitter_->addWidget(left_);
}

// Stacks the information panel, the list header, the list and the sums from top to bottom. The
// list alone has a stretch factor, so it takes the height the fixed parts leave. The cover and the
// view chooser are not in the column's layout; they float above it and are placed by hand.
void TQuillonReportActStatusFrame::BuildRight()
{
    right_ = new QWidget(splitter_);
    right_->setObjectName(QStringLiteral("RightLayout"));
    right_->setMinimumWidth(400);
    auto* column = new QVBoxLayout(right_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    rightTop_ = new QWidget(right_);
    rightTop_->setObjectName(QStringLiteral("rRightTopBG"));
    rightTop_->setFixedHeight(268);
    rightTop_->setAutoFillBackground(true);
    QPalette white = rightTop_->palette();
    white.setColor(QPalette::Window, Qt::white);
    rightTop_->setPalette(white);
    auto* info = new QVBoxLayout(rightTop_);
    info->setContentsMargins(8, 0, 8, 0);
    info->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    auto* titleArea = new TActStatusClickArea(rightTop_);
    auto* titleLayout = new QHBoxLayout(titleArea);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(MakeActStatusLabel(titleArea, "lActInfoTitle", QStringLiteral("Activity Information"), 14, true));
    titleArea->setFixedHeight(30);
    titleRow->addWidget(titleArea, 1);
    auto* jump = new QPushButton(QStringLiteral("Board"), rightTop_);
    jump->setObjectName(QStringLiteral("iJumpToZephra"));
    jump->setToolTip(QStringLiteral("Jump to project view"));
    auto* edit = new QPushButton(QStringLiteral("Edit"), rightTop_);
    edit->setObjectName(QStringLiteral("iEditActivity"));
    edit->setToolTip(QStringLiteral("Edit activity"));
    titleRow->addWidget(jump);
    titleRow->addWidget(edit);
    info->addLayout(titleRow);
    connect(jump, &QPushButton::clicked, this, [this] { iJumpToZephraClick(); });
    connect(edit, &QPushButton::clicked, this, [this] { bEditActClick(); });

    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(8, 0, 0, 0);
    QLabel* path = MakeActStatusLabel(rightTop_, "lActInfoPath", QString(), 0, true);
    // Ignoring the width hint lets a long project path be cut off instead of forcing the column
    // wider.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusRow->addWidget(path, 1);
    statusRow->addWidget(MakeActStatusLabel(rightTop_, "lStatusHeader", QStringLiteral("Status:")));
    QLabel* status = MakeActStatusLabel(rightTop_, "lActivityStatusValue", QString(), 0, true);
    status->setMinimumWidth(170);
    statusRow->addWidget(status);
    info->addLayout(statusRow);
    auto* description = new TActStatusClickArea(rightTop_);
    description->setCursor(Qt::WhatsThisCursor);
    auto* descriptionLayout = new QHBoxLayout(description);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    descriptionLayout->addWidget(MakeActStatusLabel(description, "lActInfoDescriptionTitle", QStringLiteral("Description:")), 0,
                                 Qt::AlignTop);
    QLabel* text = MakeActStatusLabel(description, "lActInfoDescription", QString());
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setStyleSheet(QStringLiteral("background: white; border: 1px solid #B8D3B3; border-radius: 5px; padding: 3px;"));
    descriptionLayout->addWidget(text, 1);
    description->setFixedHeight(64);
    info->addWidget(description);
    // Shared by the two click areas: the title answers only to the right button, the description
    // to whichever button was released. Without a selected activity or an overlay service the
    // click has no effect.
    const auto openOverlay = [this](QMouseEvent* Event, bool AnyButton) {
        if (!selectedActNode_ || !services_.ShowDescription)
            return;
        if (!AnyButton && Event->button() != Qt::RightButton)
            return;
        // The overlay may call back after this page is gone. The guarded pointer is null by then
        // and the call does nothing, where a captured this would dangle.
        QPointer<TQuillonReportActStatusFrame> self(this);
        services_.ShowDescription(selectedActNode_, Event->globalPosition().toPoint(), [self] {
            if (self)
                self->Update();
        });
    };
    titleArea->OnRelease = [openOverlay](QMouseEvent* E) { openOverlay(E, false); };
    description->OnRelease = [openOverlay](QMouseEvent* E) { openOverlay(E, true); };

    info->addWidget(MakeActStatusLabel(rightTop_, "lTimeLeftHeader", QStringLiteral("Time left:"), 0, true));
    auto* estimates = new QHBoxLayout;
    estimates->addWidget(new QLabel(QStringLiteral("At least"), rightTop_));
    estimates->addWidget(MakeActStatusLabel(rightTop_, "lMinVal", QStringLiteral("-"), 16, true));
    for (QLabel* value : rightTop_->findChildren<QLabel*>(QStringLiteral("lMinVal")))
        value->setMinimumSize(44, 30);
    estimates->addWidget(new QLabel(QStringLiteral("and less than"), rightTop_));
    QLabel* p70 = MakeActStatusLabel(rightTop_, "lP70Val", QStringLiteral("-"), 16, true);
    p70->setMinimumSize(44, 30);
    estimates->addWidget(p70);
    estimates->addWidget(new QLabel(QStringLiteral("hours left with reasonable certainty."), rightTop_));
    estimates->addStretch(1);
    info->addLayout(estimates);
    // Reads plot_ at paint time, so CardSelected only has to fill that member and ask for a
    // repaint. The canvas wraps the painter for this one call.
    plotBox_ = new TActStatusPaintBox(rightTop_, [this](QPainter& P, QRect R) {
        QPainterTimeLineCanvas canvas(P, R.size());
        PaintTo(plot_, canvas, QRectF(R), *GetFormatSettings());
    });
    plotBox_->setObjectName(QStringLiteral("rActInfoPlot"));
    plotBox_->setFixedHeight(20);
    info->addWidget(plotBox_);
    auto* legend = new QHBoxLayout;
    for (const auto& [colour, name] : {std::pair{kActStatusGreen, "lPostReportText"}, std::pair{kActStatusOrange, "lExpectedLeftText"}}) {
        // The colour is copied into the function, since the loop variable no longer exists when
        // the square is painted.
        auto* square = new TActStatusPaintBox(rightTop_, [c = colour](QPainter& P, QRect R) {
            P.fillRect(R, QColor::fromRgba(c));
        });
        square->setFixedSize(10, 10);
        legend->addWidget(square);
        legend->addWidget(MakeActStatusLabel(rightTop_, name, QString()), 1);
    }
    // The Update button shares the legend's row; both names stand for the same layout.
    auto* bottom = legend;
    auto* update = new QPushButton(QStringLiteral("Update"), rightTop_);
    update->setObjectName(QStringLiteral("bUpdate"));
    update->setToolTip(QStringLiteral("Create a new update to change status or estimation"));
    update->setFixedSize(104, 34);
    bottom->addWidget(update);
    info->addLayout(bottom);
    info->addStretch(1);
    connect(update, &QPushButton::clicked, this, [this] { bUpdateClick(); });
    // Covers the whole panel, buttons included, while no activity is selected. It is not in the
    // panel's layout, so resizeEvent, ApplyColumns and Deselect set its size.
    rHideInfo_ = new QWidget(rightTop_);
    rHideInfo_->setObjectName(QStringLiteral("rHideInfo"));
    rHideInfo_->setAutoFillBackground(true);
    rHideInfo_->setPalette(white);
    auto* hidden = new QVBoxLayout(rHideInfo_);
    hidden->addWidget(MakeActStatusLabel(rHideInfo_, "lActivityInfoHidden", QStringLiteral("Activity Information"), 14, true),
                      0, Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(rightTop_);

    auto* listHeader = new QWidget(right_);
    listHeader->setObjectName(QStringLiteral("rListHeader"));
    listHeader->setFixedHeight(24);
    auto* headerRow = new QHBoxLayout(listHeader);
    headerRow->setContentsMargins(8, 0, 18, 0);
    headerRow->addWidget(MakeActStatusLabel(listHeader, "lListTitle", QStringLiteral("Reported work and updates"), 0, true));
    lViewType_ = MakeActStatusLabel(listHeader, "lViewType", QString());
    headerRow->addWidget(lViewType_, 1);
    auto* selectView = new QPushButton(QStringLiteral("View"), listHeader);
    selectView->setObjectName(QStringLiteral("iSelectListView"));
    selectView->setToolTip(QStringLiteral("Select list view"));
    headerRow->addWidget(selectView);
    column->addWidget(listHeader);

    // A child of the page, so the popup can reach beyond the list header and is not clipped by the
    // right column.
    pSelectListView_ = new QWidget(this);
    pSelectListView_->setObjectName(QStringLiteral("pSelectListView"));
    pSelectListView_->setAutoFillBackground(true);
    pSelectListView_->setPalette(white);
    auto* choices = new QVBoxLayout(pSelectListView_);
    choices->addWidget(MakeActStatusLabel(pSelectListView_, "lSelectViewHeader", QStringLiteral("Select List View"), 0, true));
    static constexpr std::array<std::array<const char*, 2>, 5> kViews{{
        {"Work and Updates", "Show work and updates mixed, ordered by date."},
        {"Work by date", "Show reported work ordered by date."},
        {"Work by person", "Show reported work ordered by initials of reporter."},
        {"Work by comment", "Show reported work ordered by comment."},
        {"Updates only", "Show updates ordered by date."},
    }};
    // The tag is both the index into kViews and the view number handed to the event list. The
    // order of the rows must therefore match the five view numbers of the slot interface and the
    // captions in SelectListView.
    for (int tag = 0; tag < 5; ++tag) {
        auto* radio = new QRadioButton(QString::fromLatin1(kViews[size_t(tag)][0]), pSelectListView_);
        radio->setObjectName(QStringLiteral("rbSelectListView%1").arg(tag));
        radio->setToolTip(QString::fromLatin1(kViews[size_t(tag)][1]));
        radio->setChecked(tag == 0);
        choices->addWidget(radio);
        // clicked reports only the user's action, so setting the first button above does not
        // trigger a view change. It also comes when the checked button is clicked again, which
        // still closes the popup.
        connect(radio, &QRadioButton::clicked, this, [this, tag] { SelectListView(tag); });
    }
    pSelectListView_->adjustSize();
    pSelectListView_->hide();
    connect(selectView, &QPushButton::clicked, this, [this, selectView] {
        // Lines the popup's right edge up with the button's and puts it just below: a button 60
        // wide and a popup 160 wide give an offset of 60 - 160 = -100. The place is worked out at
        // each click because the button moves with the splitter.
        pSelectListView_->move(selectView->mapTo(this, QPoint(selectView->width() - pSelectListView_->width(),
                                                             selectView->height())));
        pSelectListView_->setVisible(!pSelectListView_->isVisible());
        pSelectListView_->raise();
    });

    // Has to be a QScrollArea: the default factory returns no list for another container.
    listScroll_ = new QScrollArea(right_);
    listScroll_->setObjectName(QStringLiteral("ListScrollBox"));
    listScroll_->setFrameShape(QFrame::NoFrame);
    column->addWidget(listScroll_, 1);

    auto* sums = new QWidget(right_);
    sums->setObjectName(QStringLiteral("rRightBottom"));
    sums->setFixedHeight(22);
    auto* sumsRow = new QHBoxLayout(sums);
    sumsRow->setContentsMargins(4, 0, 4, 0);
    QLabel* sumTitle = MakeActStatusLabel(sums, "lBotttomSumTitle", QStringLiteral("Sum:"));
    sumTitle->setFixedWidth(80);
    sumTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sumsRow->addWidget(sumTitle);
    QLabel* sumValue = MakeActStatusLabel(sums, "lButtomSumValue", QStringLiteral("-"));
    sumValue->setMinimumWidth(60);
    sumValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sumsRow->addWidget(sumValue);
    QLabel* extra = MakeActStatusLabel(sums, "lBottomSumExtraValue", QStringLiteral("h"));
    extra->setMinimumWidth(131);
    sumsRow->addWidget(extra);
    sumsRow->addWidget(MakeActStatusLabel(sums, "lBottomCountHeader", QStringLiteral("Work Entry Count:")));
    sumsRow->addWidget(MakeActStatusLabel(sums, "lBottomEntryCount", QStringLiteral("0")));
    sumsRow->addWidget(MakeActStatusLabel(sums, "lBottomReportCountHeader", QStringLiteral("Updates Count:")));
    sumsRow->addWidget(MakeActStatusLabel(sums, "lBottomReportCountVal", QStringLiteral("0")));
    sumsRow->addStretch(1);
    column->addWidget(sums);
    splitter_->addWidget(right_);
}

// Searches the whole page below this widget, at any depth. Callers use the result without a test,
// so the name must be one given in BuildRight.
QLabel* TQuillonReportActStatusFrame::Label(const char* Name) const
{
    return findChild<QLabel*>(QLatin1String(Name));
}

// Asks relative to the panel, so the answer is right even while the page itself is hidden.
bool TQuillonReportActStatusFrame::IsCovered() const { return rHideInfo_->isVisibleTo(rightTop_); }

void TQuillonReportActStatusFrame::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    rHideInfo_->setGeometry(rightTop_->rect());
    ApplyColumns();
}

// Brings the splitter and the right spacer in line with the rules in ActStatusColumns. It runs
// after a resize and after the user drags the handle, and takes the present left width as the wish
// to be corrected.
void TQuillonReportActStatusFrame::ApplyColumns()
{
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() != 2 || width() <= 0)
        return;
    if (!columnsPlaced_) {
        // The design's left column of 600, as far as the right one keeps its 400.
        columnsPlaced_ = true;
        // Sets only the wish, which is then checked like a dragged position. A page 900 wide gets
        // min(600, max(400, 500)) = 500 on the left; one 1200 wide gets 600.
        sizes[0] = std::min(600, std::max(400, width() - 400));
    }
    const TActStatusColumns columns = ActStatusColumns(width(), sizes[0]);
    // Compared with the real size, not the wish, so the first placement is carried out while an
    // unchanged width leaves the splitter alone. The handle's own width is taken off the right
    // column.
    if (columns.LeftWidth != splitter_->sizes()[0])
        splitter_->setSizes({columns.LeftWidth, std::max(0, width() - columns.LeftWidth - splitter_->handleWidth())});
    // Never below 1, the width the spacer starts with, even when the columns use the whole frame.
    rightSpacer_->setFixedWidth(std::max(1, columns.SpacerWidth));
    rHideInfo_->setGeometry(rightTop_->rect());
}

// Gives the page its data and starts without a selection. The card population and the event list
// are made once and reused by later calls, together with the registry, tree and scheduler they
// were given then.
void TQuillonReportActStatusFrame::Populate(TNorvaneScheduler_SchedulerInstance* Scheduler,
                                            std::shared_ptr<INorvaneDataStore> DR, std::shared_ptr<INorvanePTNode> Root,
                                            int32_t PersonId)
{
    pSelectListView_->hide();
    selectedActNode_.reset();
    scheduler_ = Scheduler;
    dr_ = std::move(DR);
    root_ = std::move(Root);
    personId_ = PersonId;
    if (cards_ == nullptr) {
        cards_ = new TQuillon_ReportActStatusCardPopulation(leftScroll_, dr_, root_, Scheduler);
        cards_->SelectActCard = [this](const std::shared_ptr<INorvanePTActNode>& Node, int X, int Y, int W, int H) {
            CardSelected(Node, X, Y, W, H);
        };
        cards_->OnDoubleClickCard = [this](const std::shared_ptr<INorvanePTActNode>&) { ShowUpdateDialog(); };
        cards_->OnShowDescription = [this](const std::shared_ptr<INorvanePTActNode>& Node, QPoint At,
                                           std::function<void()> OnChange) {
            if (services_.ShowDescription)
                services_.ShowDescription(Node, At, std::move(OnChange));
        };
    }
    // An id of 0 or less leaves the cards and the header as they are.
    if (PersonId > 0)
        lLeftHeader_->setText(cards_->ShowCardsFor(PersonId));
    // A factory may answer with no list. The page then works without one, and the next Populate
    // asks again.
    if (services_.MakeEventList && !eventList_) {
        eventList_ = services_.MakeEventList(listScroll_, dr_, root_, Scheduler);
        if (eventList_) {
            eventList_->OnSumsUpdate = [this](double Sum, int Count, double Selected, int CountSelected, int Reports) {
                ShowSums(Sum, Count, Selected, CountSelected, Reports);
            };
            eventList_->OnClickedSomewhere = [this] { pSelectListView_->hide(); };
        }
    }
    // The cover goes up before the first card is selected. A selection reported through
    // SelectActCard reaches CardSelected, which takes the cover away again; in the opposite order
    // the cover would hide the activity just shown. Without a card it stays.
    rHideInfo_->show();
    rHideInfo_->raise();
    cards_->SelectFirstCard();
}

void TQuillonReportActStatusFrame::Update()
{
    if (cards_ == nullptr)
        return;
    // A service login has no activities of its own, so no cards are asked for and the header says
    // so.
    if (IsServiceLogin())
        lLeftHeader_->setText(QStringLiteral("Your Activities: (You have none)"));
    else
        lLeftHeader_->setText(cards_->ShowCardsFor(GetCurrentUserId()));
    if (selectedActNode_) {
        rHideInfo_->hide();
        // A copy of its own, because selecting the card can come back through CardSelected and
        // assign selectedActNode_ while the call is still using the node.
        const std::shared_ptr<INorvanePTNode> node = selectedActNode_;
        if (!cards_->SelectCardFor(node))
            selectedActNode_.reset();
    } else {
        Deselect();
    }
}

// Returns the page to its state without an activity: panel covered, node released, list emptied.
// It can be called repeatedly, and before an event list exists.
void TQuillonReportActStatusFrame::Deselect()
{
    rHideInfo_->setGeometry(rightTop_->rect());
    rHideInfo_->show();
    rHideInfo_->raise();
    selectedActNode_.reset();
    if (eventList_)
        eventList_->ClearView();
}

// Shows an activity on the right half. X and Y are screen coordinates of the card, W and H its
// size; they serve only as the start of the ghost. A null node means that the selection was
// lifted.
void TQuillonReportActStatusFrame::CardSelected(const std::shared_ptr<INorvanePTActNode>& Node, int X, int Y, int W,
                                                int H)
{
    if (!Node) {
        Deselect();
        return;
    }
    pSelectListView_->hide();
    rHideInfo_->hide();
    // Has to be worked out before the assignment below, or it would always be false. Selecting the
    // same activity again, as Update does, refills the panel with fresh values but plays no ghost.
    const bool changed = !selectedActNode_ || !selectedActNode_->IsSame(Node.get());
    selectedActNode_ = Node;
    const std::shared_ptr<INorvaneActItem>& act = Node->GetActItem();
    if (!act)
        return;
    Label("lActInfoTitle")->setText(QString::fromStdString(act->GetActName()));
    Label("lActInfoPath")->setText(QString::fromStdString(Node->GetNamePath(false)));
    Label("lActInfoDescription")->setText(QString::fromStdString(act->GetDescription()));
    const double leftMin = ActStatusLeftMin(*act);
    const double leftP70 = ActStatusLeftP70(*act);
    // Starts from an empty record so that nothing of the previous activity remains, such as a plot
    // that was switched off.
    plot_ = TQuillonReportTimeInfoPlotData{};
    plot_.DrawPlot = true;
    plot_.Scale = 2;
    plot_.StartX = 6;
    plot_.MidY = 10;
    plot_.BarHeigth = 6;
    plot_.BoxHeight = 12;
    plot_.Completed = act->GetStatus() == ACTSTATUS_COMPLETED;
    plot_.WorkDone = act->GetPostReportWork();
    plot_.PostReportWork = act->GetPostReportWork();
    plot_.LeftExp = float(act->GetTimeLeft_Exp());
    float p50 = 0;
    // Derives the plot's spread from the two remaining estimates, which already have the reported
    // work taken off. The median is an output the call requires but the plot does not use.
    NorvaneHypoExpDist_Quantiles(float(leftMin), float(leftP70), plot_.P10, plot_.P25, p50, plot_.P75, plot_.P90);
    plot_.Act = act;
    std::shared_ptr<INorvanePTNode> up;
    std::shared_ptr<INorvanePTNode> walk = Node;
    // Climbs from the activity until it meets the nearest project, category or root. GetParent
    // fills up with the parent and returns an empty type at the top, which ends the walk. Only a
    // project can switch the plot off, and only when both it and the activity are ongoing; a
    // category or root met first leaves the plot on.
    while (walk && walk->GetParent(up) != NPTNODE_EMPTY) {
        const TNorvanePTNodeType type = up->GetNodeType();
        if (type == NPTNODE_PROJECT || type == NPTNODE_CATEGORY || type == NPTNODE_ROOT) {
            if (type == NPTNODE_PROJECT) {
                const auto project = dr_ ? dr_->GetProjectsItem(up->GetNodeId()) : nullptr;
                if (project && project->GetPrjStatus() == PRJSTATUS_ONGOING && act->GetStatus() == ACTSTATUS_ONGOING)
                    plot_.DrawPlot = false;
            }
            break;
        }
        walk = up;
    }
    Label("lActivityStatusValue")->setText(ActStatusText(*act));
    Label("lMinVal")->setText(ActStatusHoursText(leftMin));
    Label("lP70Val")->setText(ActStatusHoursText(leftP70));
    Label("lExpectedLeftText")->setText(QStringLiteral("Expected work left: ") + ActStatusHoursText(act->GetTimeLeft_Exp()) +
                                        QStringLiteral(" hours"));
    Label("lPostReportText")->setText(PostReportWorkText(ActStatusHoursText(act->GetPostReportWork()), act->GetReportDate()));
    // Asked for after the record is complete, since the paint function reads it later.
    plotBox_->update();
    if (eventList_)
        eventList_->ShowListFor(Node);
    // The ghost is left out while the page is hidden, as when it is being populated before it is
    // shown.
    if (changed && isVisible()) {
        const QPoint from = mapFromGlobal(QPoint(X, Y));
        // Both rectangles are in page coordinates, the ghost's own parent, so the target is mapped
        // from the right column.
        PlayGhost(QRect(from, QSize(W, H)), QRect(right_->mapTo(this, QPoint(0, 0)), rightTop_->size()));
    }
}

// Lets a tinted rectangle glide from one place to another while it fades, to lead the eye. It is
// used from a card to the panel and from a card's old place to its new one.
void TQuillonReportActStatusFrame::PlayGhost(QRect From, QRect To)
{
    ghost_->setGeometry(From);
    auto* effect = new QGraphicsOpacityEffect(ghost_);
    // The widget owns the effect and deletes the one set before, so each run fades an effect of
    // its own.
    ghost_->setGraphicsEffect(effect);
    auto* group = new QParallelAnimationGroup(ghost_);
    auto* move = new QPropertyAnimation(ghost_, "geometry", group);
    move->setDuration(300);
    move->setEasingCurve(QEasingCurve::InOutQuad);
    move->setStartValue(From);
    move->setEndValue(To);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    // Longer than the 300 ms of the move, so the ghost fades for another 200 ms at its target. The
    // group finishes with the longer animation, and only then is the ghost hidden.
    fade->setDuration(500);
    fade->setStartValue(0.5);
    fade->setEndValue(0.0);
    connect(group, &QParallelAnimationGroup::finished, ghost_, &QWidget::hide);
    ghost_->show();
    ghost_->raise();
    // Frees the group and its two child animations at the end; otherwise each run would leave a
    // group behind on the ghost.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void TQuillonReportActStatusFrame::SelectListView(int Tag)
{
    static constexpr std::array<const char*, 5> kCaptions{"Work and Updates", "Work by date", "Work by person",
                                                          "Work by comment", "Updates only"};
    // Guards the index into the captions and keeps unknown numbers from the list.
    if (Tag < 0 || Tag > 4)
        return;
    if (eventList_)
        eventList_->ChangeListViewType(Tag);
    pSelectListView_->hide();
    // The default view 0 has no caption; view 2 shows "(Work by person)" beside the title.
    lViewType_->setText(Tag > 0 ? QStringLiteral("(") + QLatin1String(kCaptions[size_t(Tag)]) + QStringLiteral(")")
                                : QString());
}

void TQuillonReportActStatusFrame::ShowSums(double TotalSum, int TotalCount, double TotalSelected, int CountSelected,
                                            int CountReports)
{
    const TActStatusSums sums = ActStatusSumsText(TotalSum, TotalSelected, CountSelected);
    Label("lButtomSumValue")->setText(sums.Value);
    Label("lBottomSumExtraValue")->setText(sums.Extra);
    Label("lBottomEntryCount")->setText(QString::number(TotalCount));
    Label("lBottomReportCountVal")->setText(QString::number(CountReports));
}

void TQuillonReportActStatusFrame::iJumpToZephraClick()
{
    // The page knows only the name of the callback and passes the node's id; whoever registered it
    // does the jump.
    if (selectedActNode_)
        CallGlobalCallback("JumpToZephraActivity", selectedActNode_->GetNodeId());
}

void TQuillonReportActStatusFrame::bUpdateClick() { ShowUpdateDialog(); }

// Reached from the Update button and from a double click on a card. The dialog from the services
// takes precedence over the built-in form.
void TQuillonReportActStatusFrame::ShowUpdateDialog()
{
    if (!selectedActNode_)
        return;
    const int answer = services_.ShowUpdateDialog ? services_.ShowUpdateDialog(selectedActNode_, this)
                                                  : ShowActivityReportForm(this, selectedActNode_, dr_);
    // Read after the dialog has closed, so it is the card selected now. Only the answer 1 leads to
    // a rebuild; with another answer the cards stay as they are.
    TQuillon_ReportActStatusCard* card = cards_->GetSelectedCard();
    if (answer != 1 || card == nullptr)
        return;
    // The rectangle is taken before the rebuild, because the ghost needs the card's old place when
    // the cards have already been laid out anew.
    AfterDialog(QRect(card->mapTo(this, QPoint(0, 0)), card->size()));
}

void TQuillonReportActStatusFrame::bEditActClick()
{
    if (!selectedActNode_)
        return;
    if (services_.ShowEditDialog)
        services_.ShowEditDialog(selectedActNode_, this);
    else
        NorvaneActivityDialog_ShowEditDialog(selectedActNode_, dr_, dr_ ? dr_->GetPersonsItem(personId_) : nullptr,
                                             false, this);
    // Unlike the update dialog, the edit dialog's outcome is not asked for, so the cards are
    // rebuilt however it ended.
    TQuillon_ReportActStatusCard* card = cards_->GetSelectedCard();
    if (card == nullptr)
        return;
    AfterDialog(QRect(card->mapTo(this, QPoint(0, 0)), card->size()));
}

// Refreshes the cards after a dialog and shows what became of the edited one. The work is put off
// to the next turn of the event loop, and since the timer is bound to this page it is dropped if
// the page is destroyed first.
void TQuillonReportActStatusFrame::AfterDialog(QRect CardRect)
{
    TQuillon_ReportActStatusCard* card = cards_->GetSelectedCard();
    // Done while the old card still exists, so the removal animation can start from its look and
    // place.
    if (card != nullptr)
        cardAnimation_->MatchCard(card);
    if (IsServiceLogin())
        return;
    // After the dialog has gone: the old picture of the column stays on top while the cards are
    // rebuilt, then fades; the card is followed to its new place or shrinks away.
    QTimer::singleShot(0, this, [this, CardRect] {
        // The picture has to be taken before ShowCardsFor changes the column, or it would already
        // show the new cards.
        leftOverlay_->setPixmap(left_->grab());
        leftOverlay_->setGeometry(left_->rect());
        leftOverlay_->show();
        leftOverlay_->raise();
        lLeftHeader_->setText(cards_->ShowCardsFor(GetCurrentUserId()));
        // Held locally for the same reason as in Update: the selection may be reassigned during
        // the call.
        const std::shared_ptr<INorvanePTNode> node = selectedActNode_;
        // The activity still has a card: the picture goes at once and the ghost runs from the old
        // place to the new one. Otherwise the removal animation plays over the picture, and its
        // finish handler hides the picture and clears the selection.
        if (node && cards_->SelectCardFor(node)) {
            leftOverlay_->hide();
            TQuillon_ReportActStatusCard* moved = cards_->GetSelectedCard();
            PlayGhost(CardRect, QRect(moved->mapTo(this, QPoint(0, 0)), moved->size()));
        } else {
            cardAnimation_->StartRemoveAnimation();
        }
    });
}

}  // namespace quillon
