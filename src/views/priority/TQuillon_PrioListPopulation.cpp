/*
 * Builds one row widget per scheduler priority point, the open points first and the reached ones
 * after them, and keeps the rows in step with the scheduler. Refresh deletes the rows and makes
 * new ones, while UpdateVisual rewrites the texts and colours of the rows that exist.
 * MarkScheduledByDependents sets the flags that UpdateVisual then shows. A click passes through
 * SelectRow and ReportSelection, which recolours the rows of that project and calls OnSelect. A
 * position in rows_ doubles as an index into the scheduler's points, so both must keep the same
 * order.
 */
#include "views/priority/TQuillon_PrioListPopulation.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/priority/PrioListTexts.h"
#include "views/priority/TPrioPageController.h"
#include "views/priority/TQuillon_PrioListElement.h"

namespace quillon {

namespace {

// Serves both as the spacing of a layout made here and as the gap RowLine counts with, so the
// drawings follow a change of this value.
constexpr int kPrioRowGap = 2;

}  // namespace

// Controller must not be null: Refresh, called at the end, asks it for the scheduler straight
// away.
TQuillon_PrioListPopulation::TQuillon_PrioListPopulation(QWidget* Host, TPrioPageController* Controller)
    : QObject(Host), host_(Host), controller_(Controller)
{
    GlobalStyleConfig().CheckInit();
    // A vertical layout that the host already has is reused with its own margins and spacing; a
    // new one also gets a stretch at its end, which keeps the rows packed at the top.
    layout_ = qobject_cast<QVBoxLayout*>(Host->layout());
    if (layout_ == nullptr) {
        layout_ = new QVBoxLayout(Host);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(kPrioRowGap);
        layout_->addStretch(1);
    }
    Refresh();
}

TQuillon_PrioListPopulation::~TQuillon_PrioListPopulation() = default;

// The boundary between open and reached rows; without a scheduler it is 0.
int TQuillon_PrioListPopulation::ActiveCount() const
{
    const auto* scheduler = controller_->Scheduler();
    return scheduler != nullptr ? scheduler->PrioPointCount : 0;
}

// The rows are deleted at once, so selected_ must be cleared with them or it would point at a
// deleted widget. selectedMilestone_ and selectedProject_ keep their values.
void TQuillon_PrioListPopulation::ClearRows()
{
    for (TQuillon_PrioListElement* row : rows_) {
        layout_->removeWidget(row);
        delete row;
    }
    rows_.clear();
    selected_ = nullptr;
}

TQuillon_PrioListElement* TQuillon_PrioListPopulation::AddRow(int Tag)
{
    auto* row = new TQuillon_PrioListElement(host_);
    row->Tag = Tag;
    // rows_.size() is still the count before this row, so the row goes behind the existing rows
    // and in front of the stretch. The push_back has to come after it.
    layout_->insertWidget(static_cast<int>(rows_.size()), row);
    rows_.push_back(row);
    row->OnRightClick = [this](TQuillon_PrioListElement* r, QPoint At) {
        if (OnShowDescription && r->MilestoneItem)
            OnShowDescription(r->MilestoneItem->GetMilestoneId(), At);
    };
    row->show();
    return row;
}

// Tags run on from the open rows into the reached ones: with 3 open and 2 reached points the tags
// are 0 to 2 and then 3 and 4. ReportSelection and the double click compare the tag with
// PrioPointCount to tell the two kinds apart.
void TQuillon_PrioListPopulation::Refresh()
{
    if (!host_)
        return;
    // Painting is held back until the rows are complete, so the half-built list is not shown.
    host_->setUpdatesEnabled(false);
    ClearRows();
    const auto* scheduler = controller_->Scheduler();
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    if (scheduler != nullptr) {
        for (int i = 0; i < scheduler->PrioPointCount; ++i) {
            TQuillon_PrioListElement* row = AddRow(i);
            row->MilestoneItem = scheduler->PrioPoints[size_t(i)].MilestoneItem;
            row->OnClick = [this](TQuillon_PrioListElement* r) { ElementClick(r); };
            // Any button selects on the press, with the project's rings and the people column, so a
            // right click that opens the description shows the row it describes as the selected one.
            row->OnPress = [this](TQuillon_PrioListElement* r) { ElementClick(r); };
            // The scheduler is fetched again and the tag checked at the time of the click, because
            // the points may have changed since the row was made.
            row->OnDblClick = [this](TQuillon_PrioListElement* r) {
                const auto* s = controller_->Scheduler();
                if (OnDblClick && s != nullptr && r->Tag < s->PrioPointCount)
                    OnDblClick(s->PrioPoints[size_t(r->Tag)].MilestoneNode);
            };
            row->OnRingClick = [this](TQuillon_PrioListElement* r) { PrioCircleClick(r); };
            row->ReorderCallback = [this](int from, int to) { ReorderPrio(from, to, TPrioReorderGesture::Drag); };
            // The drop is judged with the same gesture that ReorderCallback passes on, so a row
            // accepts a drop under the rule that ReorderPrio checks later.
            row->AcceptsDrop = [this] { return controller_->MayReorder(TPrioReorderGesture::Drag); };
        }
        for (int j = 0; j < scheduler->ReachedPrioPointCount; ++j) {
            TQuillon_PrioListElement* row = AddRow(scheduler->PrioPointCount + j);
            row->Reached = true;
            row->MilestoneItem = scheduler->ReachedPrioPoints[size_t(j)].MilestoneItem;
            if (row->MilestoneItem && controller_->DataStore())
                row->ReachedDate = controller_->DataStore()->GetMilestoneReachedDate(row->MilestoneItem);
            // UpdateVisual leaves these three colours alone on reached rows, so they are set here
            // once.
            row->CircleArrowFill = style.Color_Reached;
            row->RingColour = style.ColorQZK_Green;
            row->RingFill = style.ColorPrioListElementBG;
        }
    }
    host_->setUpdatesEnabled(true);
    UpdateVisual();
}

// An expected date above 0 counts as scheduled and gives green; 0 or less gives orange, the case
// for which UpdateVisual writes the "not yet been scheduled" hint.
uint32_t TQuillon_PrioListPopulation::RingColourOf(const INorvaneMilestonesItem& Milestone) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    return Milestone.GetDateDone_Exp() > 0 ? style.ColorQZK_Green : style.ColorQZK_Orange;
}

void TQuillon_PrioListPopulation::UpdateVisual()
{
    const auto* scheduler = controller_->Scheduler();
    if (scheduler == nullptr)
        return;
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    const TDateTime today = Today();
    // The smaller of the two counts keeps both rows_ and PrioPoints within bounds when the points
    // have changed but the rows have not been rebuilt yet.
    const int active = std::min<int>(ActiveCount(), int(rows_.size()));
    for (int i = 0; i < active; ++i) {
        TQuillon_PrioListElement& row = *rows_[size_t(i)];
        const auto& point = scheduler->PrioPoints[size_t(i)];
        // The item is read again because a move changes the points and not the widgets: row i
        // simply shows whatever point is now at i.
        row.MilestoneItem = point.MilestoneItem;
        if (!row.MilestoneItem)
            continue;
        const INorvaneMilestonesItem& m = *row.MilestoneItem;
        row.PrioText = QString::number(i + 1);
        row.MilestoneName = QString::fromStdString(m.GetMilestoneName());
        row.WarningVisible = m.GetSchedulerError() != 0;
        // A negative error takes the deadline colour and a positive one the warning colour; 0
        // hides the sign.
        row.WarningFill = m.GetSchedulerError() < 0 ? style.DeadlineColor : style.WarningColor;
        // Without a selected row nothing turns pink here, even if selectedProject_ still holds a
        // project.
        if (selected_ != nullptr && ((selectedMilestone_ && selectedMilestone_->GetMilestoneId() == m.GetMilestoneId()) ||
                                     m.GetPrjId() == selectedProject_))
            row.RingColour = style.ColorQZK_Pink;
        else
            row.RingColour = RingColourOf(m);
        // A fill of 0 means not set yet. Other values stay, so the pink fill from
        // SetSelectedProject survives this update.
        if (row.RingFill == 0)
            row.RingFill = style.ColorPrioListElementBG;
        // Tollgate is tested first, so a milestone that is both tollgate and deadline shows as a
        // tollgate without a deadline text.
        if (m.GetTollgate()) {
            row.SymbolFill = style.TollgateColor;
            row.DeadlineText.clear();
            row.DeadlineHint = false;
        } else if (m.GetDeadline()) {
            row.SymbolFill = style.DeadlineColor;
            row.DeadlineText = QString::fromStdString(PrioDeadlineVerdict(m, today));
            row.DeadlineHint = true;
        } else {
            row.SymbolFill = style.MilestoneShapeColor;
            row.DeadlineText.clear();
            row.DeadlineHint = false;
        }
        row.ProjectName = QString::fromStdString(PrioProjectPath(point.MilestoneNode));
        if (row.IsScheduledByDependent) {
            row.CircleArrowVisible = true;
            row.CircleArrowFill = row.Selected ? 0xFFFFFFFF : row.RingColour;
            row.LeftIndent = 10;
            // The index is stored from 0 and shown from 1: a stored 2 reads "Index 3".
            row.RingHint = QStringLiteral("Milestone is scheduled by Index %1. Click to move up.").arg(row.IsScheduledByIndex + 1);
        } else {
            row.LeftIndent = 0;
            row.CircleArrowVisible = false;
            row.RingHint = m.GetDateDone_Exp() > 0 ? QString() : QStringLiteral("Milestone has not yet been scheduled.");
        }
        row.Repaint();
    }
    for (size_t k = size_t(active); k < rows_.size(); ++k) {
        TQuillon_PrioListElement& row = *rows_[k];
        // With 3 open points and 5 rows, k = 3 gives j = 0. If there are fewer rows than open
        // points, the loop does not run, so the unsigned subtraction cannot wrap.
        const size_t j = k - size_t(ActiveCount());
        if (j < scheduler->ReachedPrioPoints.size())
            row.MilestoneItem = scheduler->ReachedPrioPoints[j].MilestoneItem;
        if (!row.MilestoneItem)
            continue;
        const INorvaneMilestonesItem& m = *row.MilestoneItem;
        row.PrioText.clear();
        row.MilestoneName = QString::fromStdString(m.GetMilestoneName());
        if (j == 0 && !row.HasReachedHeader())
            row.SetReachedHeader(true);
        row.SymbolFill = m.GetTollgate() ? style.TollgateColor : m.GetDeadline() ? style.DeadlineColor : style.MilestoneShapeColor;
        row.DeadlineText.clear();
        row.DeadlineHint = false;
        row.RingHint.clear();
        if (j < scheduler->ReachedPrioPoints.size())
            row.ProjectName = QString::fromStdString(PrioProjectPath(scheduler->ReachedPrioPoints[j].MilestoneNode));
        row.LeftIndent = 0;
        row.CircleArrowVisible = true;
        row.Repaint();
    }
}

// For each open row, looks above it for the first milestone that depends on it. If the milestone
// at 0 depends on the one at 2, row 2 gets index 0. UpdateVisual must follow, since it turns the
// flags into arrow, indent and hint.
void TQuillon_PrioListPopulation::MarkScheduledByDependents()
{
    const auto* scheduler = controller_->Scheduler();
    if (scheduler == nullptr)
        return;
    const int active = std::min<int>(ActiveCount(), int(rows_.size()));
    for (int c = active - 1; c >= 0; --c) {
        TQuillon_PrioListElement& row = *rows_[size_t(c)];
        row.IsScheduledByDependent = false;
        row.IsScheduledByIndex = -1;
        const auto& source = scheduler->PrioPoints[size_t(c)].MilestoneNode;
        // A point without a node skips the search and stays unmarked.
        for (int i = 0; i < c && source; ++i) {
            const auto& dependent = scheduler->PrioPoints[size_t(i)].MilestoneNode;
            if (dependent && dependent->IsDependentOf(source.get())) {
                row.IsScheduledByDependent = true;
                row.IsScheduledByIndex = i;
                break;
            }
        }
    }
}

// The old row is reset before the new one is marked, so selecting the same row again leaves it
// selected. Row must not be null.
void TQuillon_PrioListPopulation::SelectRow(TQuillon_PrioListElement* Row)
{
    if (selected_ != nullptr) {
        selected_->Selected = false;
        selected_->CircleArrowFill = selected_->RingColour;
        selected_->Repaint();
    }
    selected_ = Row;
    selectedMilestone_ = Row->MilestoneItem;
    Row->Selected = true;
    Row->CircleArrowFill = 0xFFFFFFFF;
    Row->Repaint();
}

// A reached row has a tag at or above PrioPointCount and ends here, without a project change or
// OnSelect.
void TQuillon_PrioListPopulation::ReportSelection(TQuillon_PrioListElement* Row)
{
    const auto* scheduler = controller_->Scheduler();
    if (scheduler == nullptr || Row->Tag >= scheduler->PrioPointCount)
        return;
    const auto& point = scheduler->PrioPoints[size_t(Row->Tag)];
    SetSelectedProject(point.MilestoneItem ? point.MilestoneItem->GetPrjId() : 0);
    if (OnSelect)
        OnSelect(point.MilestoneNode, PrioProjectNodeOf(point.MilestoneNode));
}

void TQuillon_PrioListPopulation::ElementClick(TQuillon_PrioListElement* Row)
{
    // Selecting comes first, so an OnSelect handler that asks SelectedElement gets the new row.
    SelectRow(Row);
    ReportSelection(Row);
}

// Project 0 matches no row, which is how DeselectAll takes the pink off again. Reached rows are
// not recoloured.
void TQuillon_PrioListPopulation::SetSelectedProject(int32_t ProjectId)
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    selectedProject_ = ProjectId;
    const int active = std::min<int>(ActiveCount(), int(rows_.size()));
    for (int i = 0; i < active; ++i) {
        TQuillon_PrioListElement& row = *rows_[size_t(i)];
        if (!row.MilestoneItem)
            continue;
        if (ProjectId != 0 && row.MilestoneItem->GetPrjId() == ProjectId) {
            row.RingColour = style.ColorQZK_Pink;
            row.RingFill = style.ColorQZK_Pink;
            row.CircleArrowFill = 0xFFFFFFFF;
        } else {
            row.RingFill = style.ColorPrioListElementBG;
            row.RingColour = RingColourOf(*row.MilestoneItem);
            row.CircleArrowFill = row.RingColour;
        }
        row.Repaint();
    }
}

void TQuillon_PrioListPopulation::DeselectAll()
{
    if (selected_ != nullptr) {
        selected_->Selected = false;
        selected_->Repaint();
    }
    selected_ = nullptr;
    selectedMilestone_.reset();
    SetSelectedProject(0);
    if (OnSelect)
        OnSelect(nullptr, nullptr);
}

// The refusals that can be known beforehand come first and leave the selection as it is. After
// DeselectAll a refusal by the controller returns false with nothing selected.
bool TQuillon_PrioListPopulation::ReorderPrio(int FromIndex, int ToIndex, TPrioReorderGesture Gesture)
{
    if (FromIndex == ToIndex || !controller_->MayReorder(Gesture))
        return false;
    DeselectAll();
    if (!controller_->ReorderPrio(FromIndex, ToIndex, Gesture))
        return false;
    // The points have moved under the rows, so the dependents are worked out from the new order
    // before the rows are redrawn from it.
    MarkScheduledByDependents();
    UpdateVisual();
    if (ToIndex >= 0 && ToIndex < int(rows_.size()))
        ElementClick(rows_[size_t(ToIndex)]);
    if (OnPrioChange)
        OnPrioChange();
    return true;
}

// A row at 4 that is scheduled by index 1 becomes ReorderPrio(4, 1). Its present place is looked
// up in rows_.
void TQuillon_PrioListPopulation::PrioCircleClick(TQuillon_PrioListElement* Row)
{
    if (!controller_->MayReorder(TPrioReorderGesture::MoveUpClick) || !Row->IsScheduledByDependent)
        return;
    const auto it = std::find(rows_.begin(), rows_.end(), Row);
    if (it == rows_.end())
        return;
    ReorderPrio(int(it - rows_.begin()), Row->IsScheduledByIndex, TPrioReorderGesture::MoveUpClick);
}

// The object names given here are what LayoutHeaders searches for; the "Prio" heading keeps this
// fixed place.
void TQuillon_PrioListPopulation::AddHeadersTo(QWidget* Header)
{
    const auto add = [Header](const QString& Text, int X, int Width, Qt::Alignment Align, const char* Name) {
        auto* label = new QLabel(Text, Header);
        label->setObjectName(QString::fromLatin1(Name));
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        label->setAlignment(Align | Qt::AlignBottom);
        label->setGeometry(X, 0, Width, std::max(0, Header->height() - 4));
        label->show();
    };
    add(QStringLiteral("Prio"), 0, 36, Qt::AlignHCenter, "PrioHeading");
    add(QStringLiteral("Project Name"), 41, 250, Qt::AlignLeft, "ProjectNameHeading");
    add(QStringLiteral("Milestone Name"), 294, 250, Qt::AlignLeft, "MilestoneNameHeading");
}

void TQuillon_PrioListPopulation::LayoutHeaders(QWidget* Header)
{
    // The rows sit 4 pixels in from the list's left edge; their name columns are those of
    // TQuillon_PrioListElement::paintEvent.
    const QRect project = TQuillon_PrioListElement::NameColumn(Header->width() - 4, 0, 0);
    const QRect milestone = TQuillon_PrioListElement::NameColumn(Header->width() - 4, 0, 1);
    const int height = std::max(0, Header->height() - 4);
    const auto place = [&](const char* Name, const QString& Text, const QRect& Column) {
        if (auto* label = Header->findChild<QLabel*>(QString::fromLatin1(Name))) {
            label->setGeometry(Column.left() + 4, 0, Column.width(), height);
            // The text is shortened from the full caption, not from the label's present text, so a
            // wider header brings back the cut part.
            label->setText(label->fontMetrics().elidedText(Text, Qt::ElideRight, Column.width()));
        }
    };
    place("ProjectNameHeading", QStringLiteral("Project Name"), project);
    place("MilestoneNameHeading", QStringLiteral("Milestone Name"), milestone);
}

// The heading above the first reached row is part of that widget, so its height is added to reach
// the row proper.
float TQuillon_PrioListPopulation::RowTop(const TQuillon_PrioListElement& Row) const
{
    return static_cast<float>(Row.y() + Row.HeaderSpace());
}

// The offset is (32 + 2) / 2 = 17, so a row top at 34 gives a line at 51. An index out of range
// gives 0.
float TQuillon_PrioListPopulation::RowLine(int Index) const
{
    if (Index < 0 || Index >= int(rows_.size()))
        return 0;
    // The row's top plus half of its height and the gap above it.
    return RowTop(*rows_[size_t(Index)]) + (32.0F + kPrioRowGap) / 2.0F;
}

}  // namespace quillon
