#pragma once

// The activity-status page's event list: the status event list of the progress views behind the
// page's slot interface. The page uses it unless its services name another factory.
//
// Main thread only.

#include "views/time/status/ActStatusEventListSlot.h"

namespace quillon {

// Builds the list into Container, which must be a QScrollArea (the page's list scroll box); nullptr
// for any other container.
TActStatusEventListFactory ActStatusStatusEventListFactory();

}  // namespace quillon
