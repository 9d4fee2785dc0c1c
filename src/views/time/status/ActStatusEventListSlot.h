#pragma once

// The slot of the activity-status page for the status event list (the history of reported work and
// status updates of the selected activity). The list itself is another view's; the program that
// composes the pages hands the page a factory (TActStatusPageServices::MakeEventList) that builds
// the list into the page's container widget and answers this interface. Without a factory the
// container stays empty and the sums show nothing.
//
// Main thread only. The page owns the slot object; the list's widgets belong to the container.

#include <functional>
#include <memory>

class QWidget;

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TNorvaneScheduler_SchedulerInstance;

class IActStatusEventList {
public:
    virtual ~IActStatusEventList() = default;
    // Shows the history of the node.
    virtual void ShowListFor(const std::shared_ptr<INorvanePTNode>& Node) = 0;
    // Empties the list.
    virtual void ClearView() = 0;
    // One of the five views: 0 work and updates, 1 work by date, 2 by person, 3 by comment, 4 updates.
    virtual void ChangeListViewType(int Type) = 0;

    // Set by the page: the list's totals after every change (hours and counts).
    std::function<void(double TotalSum, int TotalCount, double TotalSelected, int CountSelected, int CountReports)>
        OnSumsUpdate;
    // Set by the page: a click anywhere in the list.
    std::function<void()> OnClickedSomewhere;
};

// Builds the event list into Container (the page's list scroll box) over the registry and the tree.
using TActStatusEventListFactory = std::function<std::unique_ptr<IActStatusEventList>(
    QWidget* Container, const std::shared_ptr<INorvaneDataStore>& DR, const std::shared_ptr<INorvanePTNode>& Root,
    TNorvaneScheduler_SchedulerInstance* Scheduler)>;

}  // namespace quillon
