/*
 * Builds the people column from the scheduler's person table and paints each person's load and
 * working times at the height of that person's row. Refresh creates, sorts and places the row
 * widgets; their clicks and drops come back through RowClick and ReorderRows, which pass the
 * result on through OnSelect and OnOrderChange. selected_ points into rows_, so the two have to be
 * cleared together. The draw methods take heights from the laid-out widgets and find scheduler
 * data by person id, so the column's order may differ from the table's.
 */
#include "views/resources/TQuillon_PrioDevListPopulation.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/GlobalStates.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/resources/TQuillon_PrioDevListElement.h"
#include "widgets/symbols/QuillonShapePixmap.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TimeLineCanvas.h"

namespace quillon {

namespace {

// The bar alone, without a row's top margin. The gap serves both as layout spacing and in
// FindDeveloperAt, so the hit ranges of neighbouring rows meet.
constexpr float kDevRowBarHeight = 32;
constexpr int kDevRowGap = 2;


}  // namespace

TQuillon_PrioDevListPopulation::TQuillon_PrioDevListPopulation(QWidget* Column,
                                                               TNorvaneScheduler_SchedulerInstance* Scheduler,
                                                               bool OnlyRealDevelopers, int32_t SpecialDeveloper)
    : QObject(Column), column_(Column), scheduler_(Scheduler), onlyRealDevelopers_(OnlyRealDevelopers),
      specialDeveloper_(SpecialDeveloper)
{
    // Comes first because Refresh at the end of the constructor reaches UpdateVisual, which reads
    // the style's shapes and colours.
    GlobalStyleConfig().CheckInit();
    layout_ = qobject_cast<QVBoxLayout*>(Column->layout());
    if (layout_ == nullptr) {
        layout_ = new QVBoxLayout(Column);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(kDevRowGap);
    }
    projectLabel_ = new QLabel(Column);
    projectLabel_->setObjectName(QStringLiteral("PeopleColumnProjectLabel"));
    projectLabel_->setFixedHeight(32);
    layout_->addWidget(projectLabel_);
    // The label stays at layout position 0 and the stretch last; Refresh relies on this when it
    // inserts row i at position i + 1.
    layout_->addStretch(1);
    Refresh();
}

TQuillon_PrioDevListPopulation::~TQuillon_PrioDevListPopulation() = default;

void TQuillon_PrioDevListPopulation::AddHeadersTo(QWidget* Header)
{
    auto* label = new QLabel(QStringLiteral("People"), Header);
    label->setObjectName(QStringLiteral("PeopleColumnHeading"));
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(14);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // The label is 4 pixels shorter than the header, so its bottom-aligned text ends above the
    // header's lower edge. The size is taken once, at the time of the call.
    label->setGeometry(0, 0, 98, std::max(0, Header->height() - 4));
    label->show();
}

// Deletes the rows at once, so it must not run while one of them is still handling an event.
// selected_ is reset because it would otherwise point to a deleted row.
void TQuillon_PrioDevListPopulation::ClearRows()
{
    for (TQuillon_PrioDevListElement* row : rows_) {
        layout_->removeWidget(row);
        delete row;
    }
    rows_.clear();
    selected_ = nullptr;
}

// Rebuilds the column from scratch: an order made by dragging and the current selection are lost.
// Passing nullptr keeps the scheduler already in use.
void TQuillon_PrioDevListPopulation::Refresh(TNorvaneScheduler_SchedulerInstance* Scheduler)
{
    if (Scheduler != nullptr)
        scheduler_ = Scheduler;
    if (!column_)
        return;
    // Painting is off while rows are deleted and inserted, so no half-built column appears.
    column_->setUpdatesEnabled(false);
    ClearRows();
    // Has to happen before the table and its count are read below, since it may change both.
    if (scheduler_ != nullptr && GetGlobalState(NorvaneGlobalState_PERSONCHANGED))
        scheduler_->RefreshDevSched();
    const TDevSchedInstance* sched = scheduler_ != nullptr ? scheduler_->DevSched.get() : nullptr;
    const int count = sched != nullptr ? sched->GetDevCount() : 0;
    for (int i = 0; i < count; ++i) {
        const auto& person = sched->GetDev(i);
        if (!person || (onlyRealDevelopers_ && person->GetImaginary()))
            continue;
        auto* row = new TQuillon_PrioDevListElement(column_);
        row->DeveloperItem = person;
        row->Tag = i;
        row->OnClick = [this](TQuillon_PrioDevListElement* r) { RowClick(r); };
        row->ReorderCallback = [this](int from, int to) { ReorderRows(from, to); };
        rows_.push_back(row);
    }
    const int32_t special = specialDeveloper_;
    // The special person comes first, then regular persons, then the others, by last and first
    // name in the user's locale. With special person 7, person 7 leads even when not regular; 0
    // means there is no special person. Being stable, the sort leaves persons with equal names in
    // table order.
    std::stable_sort(rows_.begin(), rows_.end(), [special](const auto* a, const auto* b) {
        const auto& pa = *a->DeveloperItem;
        const auto& pb = *b->DeveloperItem;
        const bool sa = special != 0 && pa.GetPersonID() == special;
        const bool sb = special != 0 && pb.GetPersonID() == special;
        if (sa != sb)
            return sa;
        if (pa.GetRegular() != pb.GetRegular())
            return pa.GetRegular();
        const int last = QString::fromStdString(pa.GetLastName()).localeAwareCompare(QString::fromStdString(pb.GetLastName()));
        if (last != 0)
            return last < 0;
        return QString::fromStdString(pa.GetFirstName()).localeAwareCompare(QString::fromStdString(pb.GetFirstName())) < 0;
    });
    for (size_t i = 0; i < rows_.size(); ++i) {
        TQuillon_PrioDevListElement* row = rows_[i];
        // sched cannot be null here: rows exist only when it delivered persons.
        row->Tag = sched->FindDevIndex(row->DeveloperItem->GetPersonID());
        row->Index = static_cast<int>(i);
        // Preselected directly and not through RowClick, so OnSelect is not called and the row is
        // not made draggable.
        if (special != 0 && row->DeveloperItem->GetPersonID() == special) {
            selected_ = row;
            row->SetSelectedLook(true);
            row->SetTopMargin(10);
        }
        // After the project label, before the closing stretch.
        layout_->insertWidget(static_cast<int>(i) + 1, row);
        row->show();
    }
    column_->setUpdatesEnabled(true);
    UpdateVisual();
}

// Rewrites every row from its current DeveloperItem, which is why it has to follow both a rebuild
// and a reorder. The first matching kind decides the symbol: imaginary goes before vacant, vacant
// before team.
void TQuillon_PrioDevListPopulation::UpdateVisual()
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    for (TQuillon_PrioDevListElement* row : rows_) {
        const auto& person = row->DeveloperItem;
        row->SetInitials(QString::fromStdString(person->GetInitials()));
        row->setToolTip(QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()));
        if (row == selected_) {
            // A selected row that has a shape keeps it and only turns pink; one preselected by
            // Refresh has none yet and takes PersonShape.
            row->SetSymbol(row->SymbolPath().empty() ? style.PersonShape : row->SymbolPath(), style.ColorQZK_Pink);
        } else if (person->GetImaginary()) {
            row->SetSymbol(style.ImaginaryPersonShape, style.ColorQZK_Orange);
        } else {
            const std::string& shape = person->GetVacant() ? style.UnassignedPersonShape
                                       : person->GetTeam() ? style.TeamPersonShape
                                                           : style.PersonShape;
            row->SetSymbol(shape, style.ColorQZK_Cyan);
        }
    }
}

void TQuillon_PrioDevListPopulation::ApplyUnselectedLook(TQuillon_PrioDevListElement* Row) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    Row->SetSelectedLook(false);
    Row->SetDraggable(false);
    // Passes the row's own shape back in, so only the colour changes.
    Row->SetSymbol(Row->SymbolPath(),
                   Row->DeveloperItem && Row->DeveloperItem->GetImaginary() ? style.ColorQZK_Orange : style.ColorQZK_Cyan);
}

// Puts the old selection back to its plain look first, so clicking the selected row again resets
// it, selects it anew and calls OnSelect once more. The row becomes draggable in any case, but
// takes the selected look only when OnSelect is set. It is used after OnSelect returns, so the
// callback must not delete it.
void TQuillon_PrioDevListPopulation::RowClick(TQuillon_PrioDevListElement* Row)
{
    if (selected_ != nullptr)
        ApplyUnselectedLook(selected_);
    selected_ = Row;
    Row->SetDraggable(true);
    if (OnSelect) {
        OnSelect(Row->DeveloperItem);
        Row->SetSelectedLook(true);
        Row->SetSymbol(Row->SymbolPath(), GlobalStyleConfig().ColorQZK_Pink);
    }
}

// Calls OnSelect with nullptr even when nothing was selected, so listeners have to accept a
// repeated deselection.
void TQuillon_PrioDevListPopulation::DeselectAll()
{
    if (selected_ != nullptr)
        ApplyUnselectedLook(selected_);
    selected_ = nullptr;
    if (OnSelect)
        OnSelect(nullptr);
}

int32_t TQuillon_PrioDevListPopulation::SelectedPersonID() const
{
    if (selected_ == nullptr || !selected_->DeveloperItem)
        return -1;
    return selected_->DeveloperItem->GetPersonID();
}

TQuillon_PrioDevListElement* TQuillon_PrioDevListPopulation::FindElementForId(int32_t PersonId) const
{
    for (TQuillon_PrioDevListElement* row : rows_)
        if (row->DeveloperItem && row->DeveloperItem->GetPersonID() == PersonId)
            return row;
    return nullptr;
}

// Goes through RowClick, so OnSelect is called as for a real click. An id without a row leaves the
// selection as it is.
void TQuillon_PrioDevListPopulation::SelectDevId(int32_t PersonId)
{
    if (TQuillon_PrioDevListElement* row = FindElementForId(PersonId))
        RowClick(row);
}

// Moves one person to another position and shifts those between by one. Equal positions or
// positions outside the column change nothing and report nothing.
void TQuillon_PrioDevListPopulation::ReorderRows(int FromIndex, int ToIndex)
{
    const int count = static_cast<int>(rows_.size());
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= count || ToIndex >= count)
        return;
    // The selection belongs to a row widget, and that widget is about to show another person.
    DeselectAll();
    // The rows stay where they are; the persons move between them.
    std::shared_ptr<INorvanePersonsItem> taken = rows_[FromIndex]->DeveloperItem;
    // Moving up: taken carries the displaced person on to the next row. With A B C D, from 3 to 1,
    // D goes into row 1, B into row 2 and C into row 3, giving A D B C.
    if (ToIndex < FromIndex) {
        for (int i = ToIndex; i <= FromIndex; ++i)
            std::swap(taken, rows_[i]->DeveloperItem);
    } else {
        // Moving down: the persons after the start each step up one row, then the taken one fills
        // the target. With A B C D, from 0 to 2, the result is B C A D.
        for (int i = FromIndex; i < ToIndex; ++i)
            rows_[i]->DeveloperItem = rows_[i + 1]->DeveloperItem;
        rows_[ToIndex]->DeveloperItem = taken;
    }
    const TDevSchedInstance* sched = scheduler_ != nullptr ? scheduler_->DevSched.get() : nullptr;
    // Tag follows the person, while Index and the top margin stay with the row's position.
    for (TQuillon_PrioDevListElement* row : rows_)
        row->Tag = sched != nullptr ? sched->FindDevIndex(row->DeveloperItem->GetPersonID()) : -1;
    UpdateVisual();
    // Called last, when persons, tags and symbols agree again.
    if (OnOrderChange)
        OnOrderChange();
}

// Turns the symbols pink for persons who have at least one expected schedule entry on an activity
// of the project. Without a milestone node the set stays empty, so the symbols return to orange or
// cyan, and the box plot is dropped because selectedMilestone_ becomes null.
void TQuillon_PrioDevListPopulation::SetMarkedProject(int32_t ProjectId, const QString& Caption,
                                                      const std::shared_ptr<INorvanePTMilestoneNode>& MilestoneNode,
                                                      const INorvaneModelStore* Store)
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    markedProjectId_ = ProjectId;
    projectLabel_->setText(Caption);
    selectedMilestone_ = MilestoneNode ? MilestoneNode->GetMilestoneItem() : nullptr;
    std::unordered_set<int32_t> persons;
    // While a background run is active the schedule is not read, so no person is marked.
    if (MilestoneNode && Store != nullptr && scheduler_ != nullptr && scheduler_->DevSched &&
        !scheduler_->GetBGJobActive()) {
        int32_t lastAct = 0;
        bool lastInProject = false;
        for (const TDevScheduleFutureEntry& entry : scheduler_->DevSched->Future) {
            // Remembers the last activity, so a run of entries for the same one costs a single
            // store lookup: ids 5, 5, 5, 8 need two.
            if (entry.ActId != lastAct) {
                lastAct = entry.ActId;
                const auto act = Store->GetActItem(entry.ActId);
                lastInProject = act && act->GetPrjId() == ProjectId;
            }
            if (lastInProject)
                persons.insert(entry.DevId);
        }
    }
    for (TQuillon_PrioDevListElement* row : rows_) {
        const auto& person = row->DeveloperItem;
        uint32_t fill = person->GetImaginary() ? style.ColorQZK_Orange : style.ColorQZK_Cyan;
        if (persons.count(person->GetPersonID()) != 0)
            fill = style.ColorQZK_Pink;
        row->SetSymbol(row->SymbolPath(), fill);
    }
}

// Y is in the column's coordinates. Distance is measured to the middle of the bar and stays
// infinite when no row is hit. A row at y 34 without margin covers 34 to 68 with its middle at 50,
// so Y 60 returns its person with distance 10.
std::shared_ptr<INorvanePersonsItem> TQuillon_PrioDevListPopulation::FindDeveloperAt(float Y, float& Distance) const
{
    Distance = std::numeric_limits<float>::infinity();
    for (const TQuillon_PrioDevListElement* row : rows_) {
        const float top = static_cast<float>(row->y());
        if (top < Y && Y < top + static_cast<float>(row->height() + kDevRowGap)) {
            Distance = std::fabs(RowBarTop(*row) + kDevRowBarHeight * 0.5F - Y);
            return row->DeveloperItem;
        }
    }
    return nullptr;
}

void TQuillon_PrioDevListPopulation::AddSpecialSymbolThing(QWidget* Control)
{
    // The label now owns the control and deletes it with itself. Changing the parent hides a
    // widget, hence the show that follows.
    Control->setParent(projectLabel_);
    Control->show();
}

float TQuillon_PrioDevListPopulation::RowBarTop(const TQuillon_PrioDevListElement& Row) const
{
    return static_cast<float>(Row.y() + Row.TopMargin());
}

// Finds the person's current table index by id. The range check makes the result fit for
// DevBusyCount; -1 tells the caller to skip the row.
int TQuillon_PrioDevListPopulation::ResolveDevIndex(const TQuillon_PrioDevListElement& Row) const
{
    if (scheduler_ == nullptr || !scheduler_->DevSched || !Row.DeveloperItem)
        return -1;
    const TDevSchedInstance& sched = *scheduler_->DevSched;
    const int index = sched.FindDevIndex(Row.DeveloperItem->GetPersonID());
    return index >= 0 && index < sched.GetDevCount() ? index : -1;
}

// Paints in layers: the simulated load as shading, the expected schedule as bars over it, the
// milestone's box plot on top. Rows without a current table index get no shading.
void TQuillon_PrioDevListPopulation::DrawAvailability(ITimeLineCanvas& Canvas, QPointF Scroll,
                                                      const INorvaneModelStore& Store, TDateTime StartDate,
                                                      float PixelsPerDay, TDateTime SimulationStart) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    // Turns a date into a canvas position: with StartDate 100, 20 pixels per day and a scroll of
    // 15, day 103 lies at 3 * 20 - 15 = 45.
    const auto xOf = [&](TDateTime D) { return float((D - StartDate) * PixelsPerDay - Scroll.x()); };
    Canvas.BeginScene();
    // The busy counts belong to the scheduler's coordinator while a run is active.
    const TDevSchedInstance* sched = scheduler_ != nullptr && !scheduler_->GetBGJobActive() ? scheduler_->DevSched.get()
                                                                                           : nullptr;
    if (sched != nullptr) {
        const int32_t sims = sched->DevBusySimCount;
        for (const TQuillon_PrioDevListElement* row : rows_) {
            const int dev = ResolveDevIndex(*row);
            if (dev < 0)
                continue;
            const auto busy = sched->DevBusyCount(dev);
            // Rows wholly above or below the canvas are skipped before their days are walked.
            const float top = RowBarTop(*row) - float(Scroll.y());
            if (top > Canvas.Height() || top + kDevRowBarHeight < 0)
                continue;
            const int days = static_cast<int>(busy.size());
            // Entry i stands for the day SimulationStart + i. Days run from left to right, so the
            // first one past the right edge ends the loop.
            for (int i = 0; i < days && xOf(SimulationStart + i) < Canvas.Width(); ++i) {
                const float left = std::max(xOf(SimulationStart + i), 1.0F);
                const float right = xOf(SimulationStart + i + 1);
                if (right <= 0)
                    continue;
                // The opacity is the share of simulations in which the person is busy that day: 50
                // of 200 gives 0.25. With fewer than two simulations it is 0 and nothing is
                // filled, which also avoids dividing by zero.
                const float opacity = sims >= 2 ? float(busy[size_t(i)]) / float(sims) : 0.0F;
                if (opacity > 0)
                    Canvas.FillRect(QRectF(left, top, right - left, kDevRowBarHeight), style.ColorTimelineAvailabilityBase,
                                    opacity);
            }
        }
        // The expected schedule's days: one bar per day and person, whatever the hours.
        int32_t lastPerson = std::numeric_limits<int32_t>::min();
        const TQuillon_PrioDevListElement* lastRow = nullptr;
        // Row and activity are looked up again only when their id changes from one entry to the
        // next. This matters for rows, as FindElementForId searches the whole column.
        int32_t lastAct = std::numeric_limits<int32_t>::min();
        bool lastMarked = false;
        for (const TDevScheduleFutureEntry& entry : sched->Future) {
            if (entry.DevId != lastPerson) {
                lastPerson = entry.DevId;
                lastRow = FindElementForId(entry.DevId);
            }
            if (lastRow == nullptr)
                continue;
            if (entry.ActId != lastAct) {
                lastAct = entry.ActId;
                // With no project marked the store is not asked, and every bar gets the plain
                // height and colour.
                const auto act = markedProjectId_ > 0 ? Store.GetActItem(entry.ActId) : nullptr;
                lastMarked = act && act->GetPrjId() == markedProjectId_;
            }
            const float height = lastMarked ? 16.0F : 14.0F;
            const float x = xOf(std::floor(entry.Date));
            if (x > Canvas.Width() || x + PixelsPerDay < 0)
                continue;
            // Centres the bar in the row: a height of 16 starts 8 pixels below the bar's top, a
            // height of 14 starts 9 below.
            const float top = RowBarTop(*lastRow) - float(Scroll.y()) + kDevRowBarHeight / 2 - height / 2;
            Canvas.FillRect(QRectF(x, top, PixelsPerDay, height),
                            lastMarked ? style.ColorTimelineMarkedProject : style.ColorTimelineScheduled, 1.0F);
        }
    }
    // Needs no scheduler data, so it is also painted while a run is active.
    if (selectedMilestone_)
        DrawMilestoneBoxPlot(Canvas, Scroll, StartDate, PixelsPerDay);
    Canvas.EndScene();
}

// Draws the spread of the milestone's finish date at the height of the project label. The caller
// must have checked that selectedMilestone_ is set.
void TQuillon_PrioDevListPopulation::DrawMilestoneBoxPlot(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate,
                                                          float PixelsPerDay) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    const INorvaneMilestonesItem& m = *selectedMilestone_;
    const float yc = float(projectLabel_->y() - Scroll.y() + projectLabel_->height() / 2.0);
    // xc gives the middle of a day, for the thin lines, and xe below its left edge, since the
    // cross spans the full day. With StartDate 100, 20 pixels per day and no scroll, date 103.4
    // gives 70 from xc and 60 from xe's formula.
    const auto xc = [&](TDateTime D) { return float((std::floor(D - StartDate) + 0.5) * PixelsPerDay - Scroll.x()); };
    const float xe = float(std::floor(m.GetDateDone_Exp() - StartDate) * PixelsPerDay - Scroll.x());
    const float w = Canvas.Width();
    Canvas.DrawLine({1, yc}, {w, yc}, style.ColorPrioListElementBG, 1, 1);
    Canvas.DrawLine({3, yc}, {xe, yc}, style.ColorPrioListElementBG, 3, 1);
    Canvas.DrawLine({xe, yc - 5}, {xe + PixelsPerDay, yc + 5}, style.ColorQZK_Dark, 1, 1);
    Canvas.DrawLine({xe + PixelsPerDay, yc - 5}, {xe, yc + 5}, style.ColorQZK_Dark, 1, 1);
    const uint32_t text = style.ColorQZK_Text;
    const float p10 = xc(m.GetDateDone_P10()), p25 = xc(m.GetDateDone_P25()), p50 = xc(m.GetDateDone_P50());
    const float p75 = xc(m.GetDateDone_P75()), p90 = xc(m.GetDateDone_P90());
    Canvas.DrawLine({p10, yc - 5}, {p10, yc + 5}, text, 1, 1);
    Canvas.DrawLine({p90, yc - 5}, {p90, yc + 5}, text, 1, 1);
    // The box spans P25 to P75, with whiskers out to P10 and P90. The P50 line is 24 pixels high
    // against the box's 10, so it stands out above and below.
    const QRectF box(p25, yc - 5, p75 - p25, 10);
    Canvas.FillRect(box, style.ColorQZK_Pink, 0.5F);
    Canvas.StrokeRect(box, text, 1, 1);
    Canvas.DrawLine({p10, yc}, {p25, yc}, text, 1, 1);
    Canvas.DrawLine({p75, yc}, {p90, yc}, text, 1, 1);
    Canvas.DrawLine({p50, yc - 12}, {p50, yc + 12}, text, 1, 1);
    if (m.GetDeadline()) {
        const float xd = xc(m.GetDeadlineDate());
        // Starts where the P50 line ends and runs down to the bottom of the canvas, so the
        // deadline can be compared with the bars in the rows.
        Canvas.DrawLine({xd, yc + 12}, {xd, Canvas.Height()}, style.DeadlineColor, 1, 1);
        Canvas.DrawImage(QRectF(xd - 16, yc + 1 - 16, 32, 32), QuillonDeadlinePixmap(), 1);
    }
}

void TQuillon_PrioDevListPopulation::DrawWorkSchedule(ITimeLineCanvas& Canvas, QPointF Scroll,
                                                      const INorvaneModelStore& Store, bool AsBars, TDateTime StartDate,
                                                      float PixelsPerDay) const
{
    const auto rules = Store.GetScheduleRulesList();
    for (const TQuillon_PrioDevListElement* row : rows_) {
        // Left unscrolled, with Scroll handed on beside it, whereas DrawAvailability subtracts the
        // scroll itself. A row at y 34 without margin gives 34 + 2 + 16 = 52.
        const float yc = RowBarTop(*row) + 2 + kDevRowBarHeight / 2;
        // DeveloperItem is used unchecked: Refresh creates rows only for existing persons, and
        // ReorderRows merely moves them between rows.
        if (AsBars)
            PaintPersonScheduleRuleBars(row->DeveloperItem->GetPersonID(), Canvas, Scroll, rules, yc, StartDate,
                                        PixelsPerDay);
        else
            PaintPersonScheduleRuleMarks(row->DeveloperItem->GetPersonID(), Canvas, Scroll, rules, yc, StartDate,
                                         PixelsPerDay);
    }
}

}  // namespace quillon
