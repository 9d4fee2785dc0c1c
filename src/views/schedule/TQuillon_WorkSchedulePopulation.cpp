/*
 * Fills a scroll area with one row per schedule rule of a person, or of the general list for id 0,
 * and carries out what the rows ask for. Populate rebuilds the rows from the store, sorts them and
 * lays them out; saving, adding and deleting change the store and then the rows. When a saved rule
 * changes its position, its row shrinks to 0, the end of that animation starts a short timer, and
 * Refresh rebuilds the list and lets the row grow at its new place. As rows are replaced,
 * selectedId_ and minimizedRuleId_ carry selection and movement across by rule id.
 */
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "core/Clock.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/WorkScheduleRuleLogic.h"
#include "widgets/MessageService.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/SaveFailureMessage.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {

namespace {

constexpr int kRowTopMargin = 2;
// Wider space above the first outdated row, which sets the outdated rules apart from the current
// ones.
constexpr int kOutdatedGap = 18;

// The clean-up button of the list's header: a small rounded square with the symbol, whose outline
// thickens while the mouse is over it.
class TWorkScheduleCleanUpButton final : public QWidget {
public:
    explicit TWorkScheduleCleanUpButton(QWidget* Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("rCleanUpButton"));
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Delete old schedule entries"));
        setAccessibleName(toolTip());
        auto* background = new TNorvanePathIcon(this);
        auto* symbol = new TNorvanePathIcon(this);
        SetDeleteOldEntriesIcons(background, symbol);
        const TQuillon_StyleConfig& style = GlobalStyleConfig();
        background->SetStrokeColor(QColor::fromRgba(style.ColorQZK_Grey));
        symbol->SetStrokeColor(QColor::fromRgba(style.ColorQZK_Dark));
        for (TNorvanePathIcon* icon : {background, symbol}) {
            icon->setGeometry(1, 1, 26, 26);
            // Without this the icons, which cover most of the button, would receive the mouse
            // events, and the click handling of the button would miss them.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TQuillon_StyleConfig& style = GlobalStyleConfig();
        const qreal w = hovered_ ? 1.2 : 1.0;
        p.setPen(QPen(QColor::fromRgba(style.ColorQZK_Grey), w));
        p.setBrush(QColor::fromRgba(style.ColorQZK_BG));
        // The inset is half the pen width, 0.5 or 0.6, so the thicker outline under the mouse
        // still lies inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 4, 4);
    }
    void enterEvent(QEnterEvent*) override
    {
        hovered_ = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        hovered_ = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        // The release has to be inside the button, so a press can be taken back by dragging away
        // before letting go.
        if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
            OnClick();
    }

private:
    bool hovered_ = false;
};

}  // namespace

// The owner deletes this object as its QObject parent, while the content widget and its rows
// belong to the scroll area.
TQuillon_WorkSchedulePopulation::TQuillon_WorkSchedulePopulation(QObject* Owner, std::shared_ptr<INorvaneModelStore> DR,
                                                                 QScrollArea* Host)
    : QObject(Owner), dr_(std::move(DR)), host_(Host)
{
    content_ = new QWidget(host_);
    content_->setObjectName(QStringLiteral("RuleListScrollBoxContent"));
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(4, 4, 0, 4);
    layout_->setSpacing(0);
    layout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The layout is already set on the content at this point, as QScrollArea requires of the
    // widget it is given.
    host_->setWidget(content_);
    host_->setWidgetResizable(true);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    // Each start of the running timer begins the 10 ms again, so requests in quick succession end
    // in one Refresh. The delay also lets the row that asked finish its own signal handler before
    // the list replaces it.
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, [this] { Refresh(); });
}

TQuillon_WorkSchedulePopulation::~TQuillon_WorkSchedulePopulation() = default;

// Creates and wires a row but leaves it out of elements_ and the layout; the caller adds it and
// calls Relayout. A rule with a person needs dr_ to be set, which Populate and AddNew check
// beforehand. The width is fixed before SetRule, so the first layout already uses it.
TQuillon_WorkScheduleElement* TQuillon_WorkSchedulePopulation::MakeRow(const std::shared_ptr<INorvaneScheduleRuleItem>& Rule)
{
    auto* row = new TQuillon_WorkScheduleElement(content_);
    row->setFixedWidth(rowWidth_);
    row->SetRule(Rule, Rule->GetPersonId() >= 1 ? dr_->GetPersonsItem(Rule->GetPersonId()) : nullptr);
    row->OnSaveClick = [this](TQuillon_WorkScheduleElement* Row) { OnSaveRuleClick(Row); };
    row->OnDeleteClick = [this](TQuillon_WorkScheduleElement* Row) { OnDeleteRuleClick(Row); };
    row->OnSelectCallback = [this](TQuillon_WorkScheduleElement* Row) { OnElementSelected(Row); };
    row->OnRefreshRequest = [this](TQuillon_WorkScheduleElement*) { RequestRefresh(); };
    // The handler is looked up when the row calls, so it may be assigned after the rows were
    // built.
    row->OnRequestRedraw = [this] {
        if (OnRequestRedraw)
            OnRequestRedraw();
    };
    return row;
}

// Replaces all rows, including those whose rule is unchanged. The row pointers are cleared because
// they refer to widgets about to go, while selectedId_ is left alone so that Refresh can find the
// selection again.
void TQuillon_WorkSchedulePopulation::Populate(int32_t PersonId)
{
    content_->setUpdatesEnabled(false);
    selectedElement_ = nullptr;
    firstOutdated_ = nullptr;
    for (TQuillon_WorkScheduleElement* row : elements_) {
        // An old row lives on until the event loop deletes it. With its animation cut off, it can
        // no longer reach height 0 and ask for another refresh.
        row->HeigthAnimation()->disconnect();
        row->HeigthAnimation()->stop();
        row->hide();
        // Deferred, because the request may come from a chain of calls that still has to return
        // through the row.
        row->deleteLater();
    }
    elements_.clear();
    // Deletes the layout's items, that is spacings and widget wrappers, not the rows themselves.
    while (QLayoutItem* item = layout_->takeAt(0))
        delete item;
    if (dr_) {
        for (const auto& rule : dr_->GetScheduleRulesList()) {
            // Working-from-home days (type 20) belong to the home page's calendar.
            if (rule == nullptr || rule->GetPersonId() != PersonId || rule->GetIsDeleted() || rule->GetRuleType() > 19)
                continue;
            elements_.push_back(MakeRow(rule));
        }
    }
    SortList();
    const TDateTime now = Now();
    for (TQuillon_WorkScheduleElement* row : elements_) {
        // Relies on the order made by SortList: the first match in that order is the row that gets
        // the wide gap.
        if (firstOutdated_ == nullptr && !row->RuleItem()->GetIsDeleted() &&
            NorvaneWorkSchedule_IsRuleOutdated(*row->RuleItem(), now))
            firstOutdated_ = row;
    }
    populatedPersonId_ = PersonId;
    Relayout();
    UpdateHeaderLabel();
    if (rCleanUpButton_ != nullptr)
        rCleanUpButton_->setVisible(WorkScheduleMayEditList(PersonId));
    content_->setUpdatesEnabled(true);
}

// Rebuilds the layout from elements_ and firstOutdated_, so both must be up to date beforehand. A
// row with a deleted rule is still added, but UpdateVisual gives it height 0 and it is not shown.
void TQuillon_WorkSchedulePopulation::Relayout()
{
    while (QLayoutItem* item = layout_->takeAt(0))
        delete item;
    for (TQuillon_WorkScheduleElement* row : elements_) {
        layout_->addSpacing(row == firstOutdated_ ? kOutdatedGap : kRowTopMargin);
        layout_->addWidget(row);
        row->UpdateVisual();
        if (!row->RuleItem()->GetIsDeleted())
            row->show();
    }
    // Takes up the remaining height, so a short list stays at the top.
    layout_->addStretch(1);
}

void TQuillon_WorkSchedulePopulation::SortList()
{
    // One time for the whole sort: if a rule became outdated between two comparisons, the order
    // would contradict itself, which std::stable_sort does not allow.
    const TDateTime now = Now();
    std::stable_sort(elements_.begin(), elements_.end(),
                     [now](const TQuillon_WorkScheduleElement* L, const TQuillon_WorkScheduleElement* R) {
                         return WorkScheduleCompareRules(*L->RuleItem(), *R->RuleItem(), now) < 0;
                     });
}

// Refreshes the existing rows without reading the store or sorting again, so rules added elsewhere
// appear after the next Populate.
void TQuillon_WorkSchedulePopulation::UpdateVisual()
{
    const TDateTime now = Now();
    firstOutdated_ = nullptr;
    for (TQuillon_WorkScheduleElement* row : elements_) {
        if (firstOutdated_ == nullptr && !row->RuleItem()->GetIsDeleted() &&
            NorvaneWorkSchedule_IsRuleOutdated(*row->RuleItem(), now))
            firstOutdated_ = row;
    }
    Relayout();
    if (rCleanUpButton_ != nullptr)
        rCleanUpButton_->setVisible(WorkScheduleMayEditList(populatedPersonId_));
}

TQuillon_WorkScheduleElement* TQuillon_WorkSchedulePopulation::FindEntry(int32_t ScheduleRuleId) const
{
    // In selectedId_ and minimizedRuleId_ 0 means that there is no such rule, so Refresh can pass
    // either one without asking first.
    if (ScheduleRuleId <= 0)
        return nullptr;
    for (TQuillon_WorkScheduleElement* row : elements_) {
        if (row->RuleItem() && row->RuleItem()->GetScheduleRuleId() == ScheduleRuleId)
            return row;
    }
    return nullptr;
}

// Gives a rebuilt row the state its predecessor had. OnSelect would not do, since it animates the
// height and reports back to the list.
void TQuillon_WorkSchedulePopulation::ExpandAtOnce(TQuillon_WorkScheduleElement* Row)
{
    Row->SetSelected(true);
    selectedElement_ = Row;
    Row->SetRowHeight(kWorkScheduleRowExpanded);
    Row->UpdateButtonVisual();
}

// Example: rule 12 is selected, saved and moves, so both ids are 12 and its new row grows from 0
// to 80. If another rule was selected, row 12 grows to 32 and the selected one opens at full
// height without animation.
void TQuillon_WorkSchedulePopulation::Refresh()
{
    const int32_t remembered = selectedId_;
    Populate(populatedPersonId_);
    TQuillon_WorkScheduleElement* moved = FindEntry(minimizedRuleId_);
    if (moved != nullptr) {
        // The old row ended at height 0, so the new one starts there, and the two halves look like
        // one movement.
        moved->SetRowHeight(0);
        if (moved->RuleItem()->GetScheduleRuleId() == remembered) {
            moved->SetSelected(true);
            selectedElement_ = moved;
            moved->UpdateButtonVisual();
            moved->AnimateHeightTo(kWorkScheduleRowExpanded);
        } else {
            moved->AnimateHeightTo(kWorkScheduleRowCollapsed);
        }
    }
    TQuillon_WorkScheduleElement* selected = FindEntry(remembered);
    if (selected != nullptr && selected != moved)
        ExpandAtOnce(selected);
    // If the remembered rule is no longer among the rows, no element was selected above and the id
    // is dropped too.
    selectedId_ = selectedElement_ != nullptr ? remembered : 0;
    minimizedRuleId_ = 0;
}

// Runs after the row has changed its own state. At most one row stays selected: opening a second
// one collapses the first, and closing the current one leaves none.
void TQuillon_WorkSchedulePopulation::OnElementSelected(TQuillon_WorkScheduleElement* Row)
{
    if (Row->IsSelected()) {
        if (selectedElement_ != nullptr && selectedElement_ != Row)
            selectedElement_->Deselect();
        selectedElement_ = Row;
    } else if (selectedElement_ == Row) {
        selectedElement_ = nullptr;
    }
    selectedId_ = selectedElement_ != nullptr ? selectedElement_->RuleItem()->GetScheduleRuleId() : 0;
}

// The save covers the store as a whole, so changes in other rows go with it. On success the new
// order decides what follows: an unchanged position leads straight to a refresh, a changed one
// first to folding the row away.
void TQuillon_WorkSchedulePopulation::OnSaveRuleClick(TQuillon_WorkScheduleElement* Row)
{
    if (!dr_ || Row == nullptr)
        return;
    if (!dr_->SaveToStorage()) {
        LogPrint("Saving the work-schedule rules failed", LogPrintLevel_Error);
        const bool refused = !dr_->LastSaveRefusal().empty();
        // A refusal: the registry stored what the server allows and took back only the refused
        // rules, which the rows show again. Otherwise it keeps the rows marked: the button stays a
        // save button and the next save (this one again, or leaving the page) sends them.
        ShowSaveFailure(*dr_, QStringLiteral("these schedule entries"),
                        QStringLiteral("The schedule entries could not be saved. Your changes are kept; please try again."),
                        host_);
        if (refused) {
            // Part of the changes may have been stored, so the schedule has to be calculated again
            // even though the save reports failure.
            SetGlobalState(NorvaneGlobalState_RECALC, true);
            for (TQuillon_WorkScheduleElement* shown : elements_) {
                shown->UpdateVisual();
                shown->UpdateButtonVisual();
            }
            if (OnRequestRedraw)
                OnRequestRedraw();
            return;
        }
        Row->UpdateButtonVisual();
        return;
    }
    SetGlobalState(NorvaneGlobalState_RECALC, true);
    const auto before = std::find(elements_.begin(), elements_.end(), Row) - elements_.begin();
    // Sorts elements_ but leaves the layout as it is, so the row shrinks at its old place on
    // screen. The new order becomes visible with the rebuild that follows.
    SortList();
    const auto after = std::find(elements_.begin(), elements_.end(), Row) - elements_.begin();
    if (before == after) {
        RequestRefresh();
        return;
    }
    minimizedRuleId_ = Row->RuleItem()->GetScheduleRuleId();
    // At the end of this animation the row finds its height at 0 and calls OnRefreshRequest, which
    // leads to Refresh.
    Row->AnimateHeightTo(0);
}

// Checks the right itself, because a read-only row still shows its button and passes on the click.
void TQuillon_WorkSchedulePopulation::OnDeleteRuleClick(TQuillon_WorkScheduleElement* Row)
{
    if (!dr_ || Row == nullptr || !Row->RuleItem() || !WorkScheduleMayEditList(Row->RuleItem()->GetPersonId()))
        return;
    // Holds its own reference, so the rule can still be asked for its id after the store has let
    // it go.
    const auto rule = Row->RuleItem();
    // Worked out before the deletion. An outdated rule no longer touches the schedule, so removing
    // it does not call for a new calculation.
    const bool affectsSchedule = rule->GetRuleType() > 0 && !NorvaneWorkSchedule_IsRuleOutdated(*rule, Now());
    try {
        dr_->DeleteScheduleRuleItem(rule);
    } catch (const std::exception& e) {
        LogPrint(std::string("Deleting a schedule rule failed: ") + e.what(), LogPrintLevel_Error);
        ShowOkMessage(TQuillonMessageKind::Error,
                      QStringLiteral("The schedule entry could not be deleted: %1").arg(QString::fromUtf8(e.what())),
                      host_);
        return;
    }
    if (affectsSchedule)
        SetGlobalState(NorvaneGlobalState_RECALC, true);
    // The selection is dropped here, so that a later Refresh does not look for the deleted rule.
    if (selectedId_ == rule->GetScheduleRuleId()) {
        selectedId_ = 0;
        selectedElement_ = nullptr;
    }
    Row->AnimateHeightTo(0);
    if (OnRequestRedraw)
        OnRequestRedraw();
}

void TQuillon_WorkSchedulePopulation::RequestRefresh() { timer_->start(); }

// Returns null when the user may not edit the list, when a general rule is asked for in scenario
// mode, or when the store throws. Otherwise the new row is at the top, open, with its name ready
// to be overwritten.
TQuillon_WorkScheduleElement* TQuillon_WorkSchedulePopulation::AddNew(int32_t RuleType, TDateTime Date)
{
    // The operation checks the right itself, not only the dimmed add button.
    if (!dr_ || !WorkScheduleMayEditList(populatedPersonId_) || (populatedPersonId_ == 0 && IsScenarioMode()))
        return nullptr;
    const auto person = populatedPersonId_ > 0 ? dr_->GetPersonsItem(populatedPersonId_) : nullptr;
    std::shared_ptr<INorvaneScheduleRuleItem> rule;
    try {
        rule = dr_->NewScheduleRuleItem(person, RuleType);
    } catch (const std::exception& e) {
        LogPrint(std::string("Adding a schedule rule failed: ") + e.what(), LogPrintLevel_Error);
        ShowOkMessage(TQuillonMessageKind::Error,
                      QStringLiteral("The schedule entry could not be added: %1").arg(QString::fromUtf8(e.what())),
                      host_);
        return nullptr;
    }
    const TDateTime today = Today();
    // A day in the past is replaced by today; a later moment loses its time of day, so the day
    // after tomorrow at 14:30 becomes that day.
    const TDateTime day = Date > today ? DateOf(Date) : today;
    rule->SetConditionDateA(day);
    rule->SetConditionDateB(day);
    rule->SetEffect(0);
    rule->SetName("New");
    rule->SetRuleType(RuleType);
    // Made after the rule has its first values, because SetRule fills the controls from them at
    // once.
    TQuillon_WorkScheduleElement* row = MakeRow(rule);
    row->SetRowHeight(0);
    // Goes to the top whatever its date, next to where the user is working; the next Populate
    // sorts it into its place.
    elements_.insert(elements_.begin(), row);
    content_->setUpdatesEnabled(false);
    Relayout();
    content_->setUpdatesEnabled(true);
    // The row is fresh and unselected, so the toggle opens it from height 0 and lets the list
    // collapse the row that was open before.
    row->OnSelect();
    row->NameEdit()->setFocus();
    row->NameEdit()->selectAll();
    host_->ensureWidgetVisible(row);
    if (OnRequestRedraw)
        OnRequestRedraw();
    return row;
}

// Keeps the width between 580 and 600 and remembers it, so rows made later by MakeRow match the
// present ones.
void TQuillon_WorkSchedulePopulation::SetRowWidth(int Width)
{
    rowWidth_ = std::clamp(Width, kWorkScheduleRowLeastWidth, kWorkScheduleRowWidth);
    for (TQuillon_WorkScheduleElement* row : elements_)
        row->setFixedWidth(rowWidth_);
}

void TQuillon_WorkSchedulePopulation::PlaceHeader()
{
    if (header_ == nullptr)
        return;
    // The title ends before the clean-up button, which sits at the list's right end.
    const int buttonX = std::min(562, header_->width() - 38);
    lHeaderLabel_->setGeometry(0, 0, std::max(0, buttonX - 4), std::max(0, header_->height() - 4));
    rCleanUpButton_->move(buttonX, 12);
    // A narrow list shortens the title at its end rather than cutting both sides.
    const QString full = lHeaderLabel_->toolTip();
    // Shortens from the full title in the tool tip. Starting from the displayed text would keep an
    // earlier shortening after the header has become wider.
    lHeaderLabel_->setText(lHeaderLabel_->fontMetrics().elidedText(full, Qt::ElideRight, lHeaderLabel_->width() - 8));
}

// The header owns the label and the button. header_, the label and the button must exist before
// PlaceHeader, which uses all three, and the title comes last because it is fitted to the width
// set there.
void TQuillon_WorkSchedulePopulation::AddHeadersTo(QWidget* Header)
{
    header_ = Header;
    lHeaderLabel_ = new QLabel(Header);
    lHeaderLabel_->setObjectName(QStringLiteral("lHeaderLabel"));
    lHeaderLabel_->setTextFormat(Qt::PlainText);
    lHeaderLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont font = lHeaderLabel_->font();
    font.setPixelSize(14);
    font.setBold(true);
    lHeaderLabel_->setFont(font);
    lHeaderLabel_->show();
    lHeaderLabel_->setGeometry(0, 0, std::max(0, Header->width() - 4), std::max(0, Header->height() - 4));
    auto* button = new TWorkScheduleCleanUpButton(Header);
    button->setGeometry(562, 12, 28, 28);
    button->OnClick = [this] {
        if (OnCleanupHandler)
            OnCleanupHandler(this);
    };
    rCleanUpButton_ = button;
    rCleanUpButton_->setVisible(WorkScheduleMayEditList(populatedPersonId_));
    PlaceHeader();
    UpdateHeaderLabel();
}

// May run before there is a header, as Populate calls it too; AddHeadersTo then fills the title
// for the person already populated.
void TQuillon_WorkSchedulePopulation::UpdateHeaderLabel()
{
    if (lHeaderLabel_ == nullptr)
        return;
    QString text;
    if (populatedPersonId_ > 0) {
        const auto person = dr_ ? dr_->GetPersonsItem(populatedPersonId_) : nullptr;
        text = person ? QStringLiteral("Work Schedule Entries for ") +
                            QString::fromStdString(person->GetFirstName() + " " + person->GetLastName())
                      : QStringLiteral("Unknown Person ");
    } else {
        text = QStringLiteral("General Work Schedule Entries");
    }
    // The whole title stays in the tool tip; PlaceHeader fits it to the header's width.
    lHeaderLabel_->setToolTip(text);
    lHeaderLabel_->setText(text);
    // A label of 8 pixels or less leaves no room for text, so the title is set unshortened until
    // PlaceHeader fits it.
    if (header_ != nullptr && lHeaderLabel_->width() > 8)
        lHeaderLabel_->setText(lHeaderLabel_->fontMetrics().elidedText(text, Qt::ElideRight, lHeaderLabel_->width() - 8));
}

}  // namespace quillon
