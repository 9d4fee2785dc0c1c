#pragma once

// The core's road to the main thread in the running program: every post becomes a queued call on
// the application object, run by the Qt event loop after the current event. Installed by the
// program block right after the QApplication exists; the core's tests keep their manual pump.

#include <functional>
#include <memory>

#include "core/MainThreadDispatcher.h"

namespace quillon {

class QtMainThreadDispatcher final : public MainThreadDispatcher {
 public:
  // Thread-safe; never blocks; never runs the call inline (also not when posted from the main
  // thread). A call posted after the application object is gone is dropped. An exception that a
  // call throws is logged and stops there: it never reaches the event loop.
  void post(std::function<void()> call) override;
};

// Installs a QtMainThreadDispatcher for the whole process. Needs a QCoreApplication.
void InstallQtMainThreadDispatcher();

}  // namespace quillon
