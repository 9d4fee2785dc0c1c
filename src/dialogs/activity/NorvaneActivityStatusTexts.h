#pragma once

// The captions, labels, hints and colours of an activity's status, as the activity dialog shows
// them; NorvaneActivityDialog_ActStatusText is the caption other views use for a status.
//
// Threads: any (constant tables).

#include <cstdint>

#include <QString>

#include "model/plan/TNorvaneActStatus.h"

namespace quillon {

// "Scheduled work", "Completed", ... ; "Hidden" also for a value outside the enumeration.
QString NorvaneActivityDialog_ActStatusText(TNorvaneActStatus Status);
// The chooser's label ("Active", "Completed", "Completed, with risk for additional work", ...).
QString NorvaneActivityDialog_ActStatusLabel(TNorvaneActStatus Status);
// The hint of the status's circle.
QString NorvaneActivityDialog_ActStatusHint(TNorvaneActStatus Status);
// ARGB colour of the status's circle.
uint32_t NorvaneActivityDialog_ActStatusColor(TNorvaneActStatus Status);

}  // namespace quillon
