#pragma once

// The priority list: one row per open priority point in the scheduler's order, then the reached
// ones under the heading "Reached Milestones". It builds and updates the rows from the scheduler's
// priority points, keeps the selection (the selected row's project is marked pink on every row),
// moves a priority point when a row is dropped on another or its ring is clicked ("move up"), and
// draws the box plots, the dates table and its header on the page's timeline canvas
// (TQuillon_PrioListPopulationDrawings.cpp).
//
// Moving goes through the page controller, which checks the login's right and stops a running
// scheduler run before the points move. The rows must match the scheduler's priority points one to
// one: the page calls Refresh after every rebuild of the points.
//
// Row geometry: rows stack in the host's vertical layout, 32 high with a gap of 2; the first
// reached row is 40 higher (its heading). The drawings use the rows' positions in the host, less the
// vertical scroll the page passes.
//
// Main thread only. Owned by the host (QObject parent); the rows are children of the host and are
// deleted by Refresh. The scheduler and the controller are not owned.

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

#include "core/DateTime.h"

class QVBoxLayout;
class QWidget;

namespace quillon {

class INorvaneMilestonesItem;
class INorvanePTMilestoneNode;
class INorvanePTNode;
class ITimeLineCanvas;
class TNorvaneScheduler_SchedulerInstance;
class TPrioPageController;
class TQuillon_PrioListElement;
enum class TPrioReorderGesture : uint8_t;

class TQuillon_PrioListPopulation final : public QObject {
    Q_OBJECT

public:
    TQuillon_PrioListPopulation(QWidget* Host, TPrioPageController* Controller);
    ~TQuillon_PrioListPopulation() override;

    // Rebuilds all rows from the controller's scheduler.
    void Refresh();
    void UpdateVisual();
    void MarkScheduledByDependents();
    void DeselectAll();
    // Column headings into the header widget above the list.
    void AddHeadersTo(QWidget* Header);
    // Places the headings over the rows' columns for the header's width (the rows share the width
    // between project and milestone name).
    void LayoutHeaders(QWidget* Header);
    // Moves the point at FromIndex to ToIndex (see TPrioPageController::ReorderPrio), selects the
    // moved row and reports the change. False when nothing moved.
    bool ReorderPrio(int FromIndex, int ToIndex, TPrioReorderGesture Gesture);
    // Selects a row as a click does (fires OnSelect).
    void ElementClick(TQuillon_PrioListElement* Row);
    // The ring click of a row scheduled by a dependent: moves it up to that milestone's place.
    void PrioCircleClick(TQuillon_PrioListElement* Row);
    void SetSelectedProject(int32_t ProjectId);

    // --- Drawings (Scroll: x the timeline's pan, y the list's vertical scroll) ---
    void DrawBoxPlot(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate, float PixelsPerDay) const;
    void DrawDates(ITimeLineCanvas& Canvas, QPointF Scroll) const;
    void DrawDatesHeader(ITimeLineCanvas& Canvas, QPointF Scroll) const;
    // The share of simulations in which the person had work on the date: 0 when the scheduler does
    // not know the person or the date, -1 after a single simulation.
    float GetAvailabilityFor(int32_t PersonId, TDateTime Date) const;
    // The centre line of row Index on the canvas (before scrolling).
    float RowLine(int Index) const;

    const std::vector<TQuillon_PrioListElement*>& Rows() const { return rows_; }
    TQuillon_PrioListElement* SelectedElement() const { return selected_; }
    int32_t SelectedProject() const { return selectedProject_; }

    // A row was selected (both nodes set) or the selection cleared (both null).
    std::function<void(const std::shared_ptr<INorvanePTMilestoneNode>& Milestone,
                       const std::shared_ptr<INorvanePTNode>& Project)> OnSelect;
    std::function<void()> OnPrioChange;
    std::function<void(const std::shared_ptr<INorvanePTMilestoneNode>& Milestone)> OnDblClick;
    // A right click on a row: the description overlay of its milestone at the global screen point.
    std::function<void(int32_t MilestoneId, QPoint GlobalPosition)> OnShowDescription;

private:
    void ClearRows();
    TQuillon_PrioListElement* AddRow(int Tag);
    void SelectRow(TQuillon_PrioListElement* Row);
    void ReportSelection(TQuillon_PrioListElement* Row);
    uint32_t RingColourOf(const INorvaneMilestonesItem& Milestone) const;
    int ActiveCount() const;
    float RowTop(const TQuillon_PrioListElement& Row) const;

    QPointer<QWidget> host_;
    QVBoxLayout* layout_ = nullptr;
    TPrioPageController* controller_;
    std::vector<TQuillon_PrioListElement*> rows_;
    TQuillon_PrioListElement* selected_ = nullptr;
    std::shared_ptr<INorvaneMilestonesItem> selectedMilestone_;
    int32_t selectedProject_ = 0;
};

}  // namespace quillon
