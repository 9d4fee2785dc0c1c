#pragma once

// The time tab's second sub-page, "Update Activity Status", as the tab host takes it: the
// activity-status page, opening the description overlay through ShowDescription.
//
// Main thread only.

#include <functional>
#include <memory>

#include <QPoint>

#include "views/time/TTimeFrame.h"

namespace quillon {

class INorvanePTNode;

TTimeStatusPageSlot TimeActivityStatusPageSlot(
    std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint At, std::function<void()> OnChange)>
        ShowDescription);

}  // namespace quillon
