#pragma once

// The sample portfolio with the window's scheduler over it, a priority-page controller and a list
// population on a real host widget, as the priority page has them after Init.

#include <QLayout>
#include <QWidget>

#include <memory>

#include "core/Clock.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/priority/TPrioPageController.h"
#include "views/priority/TQuillon_PrioListPopulation.h"

namespace quillon::test {

struct PrioListRig {
    explicit PrioListRig(TPrioReorderRights Rights = {false, true, false},
                         TPrioDragReorder Policy = TPrioDragReorder::NeedsRight, bool StartRuns = false)
    {
        scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(station.Station->Registry, station.Tree(), Today());
        TPrioPageServices services;
        services.Rights = [this] { return rights; };
        services.ScenarioLevel = [] { return 0; };
        services.StartRuns = StartRuns;
        rights = Rights;
        controller = std::make_unique<TPrioPageController>(Policy, services);
        controller->SetModel(scheduler.get(), station.Station->Registry, station.Tree());
        // As the page's Init: the reached milestones first, then the points.
        UpdateMilestonesReached(station.Tree().get(), station.Tree()->GetMark() + 1);
        controller->PreparePrioPoints();
        host.resize(600, 800);
        list = new TQuillon_PrioListPopulation(&host, controller.get());
        list->MarkScheduledByDependents();
        list->UpdateVisual();
        host.show();
        host.layout()->activate();
    }

    SampleDataWorkstation station;
    TPrioReorderRights rights;
    std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler;
    std::unique_ptr<TPrioPageController> controller;
    QWidget host;
    TQuillon_PrioListPopulation* list = nullptr;
};

}  // namespace quillon::test
