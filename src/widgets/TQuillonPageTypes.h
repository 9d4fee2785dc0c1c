#pragma once

// The shared model as the main window hands it to its pages. Forward declarations only: a page
// that uses a type includes its header.

#include <cstdint>
#include <memory>

#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneDataStore;
class TNorvaneDataModule;
class TNorvaneDataModule_ConnectionPool;
class TNorvaneProjectTree;
class TNorvaneScheduler_SchedulerInstance;
class TNorvaniaGetNewsAgent;

using TPageModelStore = std::shared_ptr<INorvaneDataStore>;
using TPageDataModule = std::shared_ptr<TNorvaneDataModule>;
using TPageConnectionPool = std::shared_ptr<TNorvaneDataModule_ConnectionPool>;
using TPageProjectTree = std::shared_ptr<TNorvaneProjectTree>;
using TPageRootNode = std::shared_ptr<INorvanePTNode>;
// The one scheduler instance of the window (owned by the window).
using TPageScheduler = TNorvaneScheduler_SchedulerInstance;

}  // namespace quillon
