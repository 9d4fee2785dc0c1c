#pragma once

// The warning symbol every main page lays over its run-scheduler button while the last scheduler
// run could not place all work (the global signal NorvaneGlobalState_SCHEDULEERROR), and the modal
// "SCHEDULER WARNINGS" dialog a click on it opens.
//
// Main thread only (the global-signal service calls its callbacks there). The symbol is owned by
// its host and lives as long as it.

#include <QWidget>

#include <memory>

namespace quillon {

class INorvaneModelStore;

// Lays a symbol over Host (the host's size), following the signal from its current value on.
void Quillon_SchedulerErrorGlobalSymbol_AddTo(QWidget* Host, std::shared_ptr<INorvaneModelStore> DR);

// Builds, shows modally and frees the warnings dialog for the whole plan.
void ShowSchedulerWarnings(const std::shared_ptr<INorvaneModelStore>& DR, QWidget* Parent);

}  // namespace quillon
