#pragma once

// The people column: one row per person the scheduler knows (symbol, initials, full name as tool
// tip) in a vertical column beside a timeline, and the painting of one lane per row on the
// timeline that the host page owns. The priority page shows in each lane how often the person had
// scheduled work on each day over the simulation runs, the days of the expected schedule (those of
// the project chosen in the priority list highlighted), that milestone's finish-date box plot in
// the top row, and the persons' leave as bars; dragging a person row onto another moves the person
// there. The work-schedule page shows the rule marks, puts its chosen person first and leaves out
// imaginary persons.
//
// Rows keep their person; the index of the person in the scheduler's tables is looked up again on
// every paint, because another page may rebuild those tables (a person added or removed) between a
// Refresh and the next repaint. An index that does not fit the tables draws nothing.
//
// Coordinates of the drawing operations: a date D lies at x = (D - StartDate) * PixelsPerDay -
// Scroll.x; a row whose top in the column is Y at Y - Scroll.y. The host passes its horizontal pan
// and the column's vertical scroll as Scroll.
//
// Main thread only. The population is owned by its column widget (QObject parent); the rows are
// children of the column and are deleted by Refresh. The scheduler is not owned and must outlive
// the population, or be replaced by the next Refresh.

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/DateTime.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace quillon {

class INorvaneMilestonesItem;
class INorvaneModelStore;
class INorvanePersonsItem;
class INorvanePTMilestoneNode;
class ITimeLineCanvas;
class TNorvaneScheduler_SchedulerInstance;
class TQuillon_PrioDevListElement;

class TQuillon_PrioDevListPopulation final : public QObject {
    Q_OBJECT

public:
    // Column: the widget inside the host's scroll area that holds the rows (a vertical layout is
    // given to it). OnlyRealDevelopers leaves imaginary persons out; SpecialDeveloper (a person id,
    // 0 none) comes first and is selected.
    TQuillon_PrioDevListPopulation(QWidget* Column, TNorvaneScheduler_SchedulerInstance* Scheduler,
                                   bool OnlyRealDevelopers, int32_t SpecialDeveloper);
    ~TQuillon_PrioDevListPopulation() override;

    // Puts the "People" heading into the header widget above the column.
    void AddHeadersTo(QWidget* Header);
    // Rebuilds the rows from the scheduler's person tables (rebuilt first when persons changed).
    void Refresh(TNorvaneScheduler_SchedulerInstance* Scheduler = nullptr);
    void UpdateVisual();
    // Marks the persons with expected work in the project, and chooses the milestone whose box plot
    // the top row shows. Project 0 and no node clear both.
    void SetMarkedProject(int32_t ProjectId, const QString& Caption,
                          const std::shared_ptr<INorvanePTMilestoneNode>& MilestoneNode,
                          const INorvaneModelStore* Store);
    TQuillon_PrioDevListElement* FindElementForId(int32_t PersonId) const;
    // -1 without a selected row or person.
    int32_t SelectedPersonID() const;
    void SelectDevId(int32_t PersonId);
    void DeselectAll();
    // The person of the row at column position Y (strictly inside the row and the gap below it), and
    // the distance of Y from that row's centre line; null and +infinity when none.
    std::shared_ptr<INorvanePersonsItem> FindDeveloperAt(float Y, float& Distance) const;
    void AddSpecialSymbolThing(QWidget* Control);
    // Moves the person of row FromIndex to row ToIndex; the others between shift by one.
    void ReorderRows(int FromIndex, int ToIndex);

    // The busy share, the expected schedule's days and the chosen milestone's box plot.
    void DrawAvailability(ITimeLineCanvas& Canvas, QPointF Scroll, const INorvaneModelStore& Store,
                          TDateTime StartDate, float PixelsPerDay, TDateTime SimulationStart) const;
    // Each person's work-schedule rules: as bars (priority page) or marks (work-schedule page).
    void DrawWorkSchedule(ITimeLineCanvas& Canvas, QPointF Scroll, const INorvaneModelStore& Store, bool AsBars,
                          TDateTime StartDate, float PixelsPerDay) const;

    const std::vector<TQuillon_PrioDevListElement*>& Rows() const { return rows_; }
    TQuillon_PrioDevListElement* SelectedElement() const { return selected_; }
    QLabel* ProjectLabel() const { return projectLabel_; }
    int32_t MarkedProjectID() const { return markedProjectId_; }
    const std::shared_ptr<INorvaneMilestonesItem>& SelectedMilestoneItem() const { return selectedMilestone_; }

    std::function<void(const std::shared_ptr<INorvanePersonsItem>& Person)> OnSelect;
    std::function<void()> OnOrderChange;

private:
    void ClearRows();
    void RowClick(TQuillon_PrioDevListElement* Row);
    void ApplyUnselectedLook(TQuillon_PrioDevListElement* Row) const;
    // The row's person index in the scheduler's tables now, or -1.
    int ResolveDevIndex(const TQuillon_PrioDevListElement& Row) const;
    float RowBarTop(const TQuillon_PrioDevListElement& Row) const;
    void DrawMilestoneBoxPlot(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate, float PixelsPerDay) const;

    QPointer<QWidget> column_;
    QVBoxLayout* layout_ = nullptr;
    QLabel* projectLabel_ = nullptr;
    TNorvaneScheduler_SchedulerInstance* scheduler_ = nullptr;
    bool onlyRealDevelopers_ = false;
    int32_t specialDeveloper_ = 0;
    std::vector<TQuillon_PrioDevListElement*> rows_;
    TQuillon_PrioDevListElement* selected_ = nullptr;
    int32_t markedProjectId_ = 0;
    std::shared_ptr<INorvaneMilestonesItem> selectedMilestone_;
};

}  // namespace quillon
