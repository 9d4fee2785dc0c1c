#pragma once

// What the login needs of the main window, which owns the data module and the registry for the
// whole run and finishes its own preparation when the login asks it to. Main thread only.

#include <memory>

namespace quillon {

namespace db {
struct ConnectionParams;
}
class TNorvaneDataModule;
class TNorvaneDataRegistry;

enum class TQuillonMainInitStep {
  StepOne,    // schema and table versions: create, move or upgrade them where the login may
  StepThree,  // final preparation after the data load (scheduler, named events, pages)
};

class IQuillonLoginHost {
 public:
  virtual ~IQuillonLoginHost() = default;
  // Replaces the data module and the registry by new ones over a closed connection with these
  // parameters (the server and account the user typed). Called at every login attempt, before the
  // connection is opened; never after the final preparation step.
  virtual void PrepareDataModule(const db::ConnectionParams& params) = 0;
  virtual std::shared_ptr<TNorvaneDataModule> LoginDataModule() = 0;
  virtual std::shared_ptr<TNorvaneDataRegistry> LoginDataRegistry() = 0;
  // Runs one preparation step. False when the program is to end (the user refused an upgrade, the
  // versions do not match): the window has then asked the application to quit and the login stops.
  virtual bool InitMainWindow(TQuillonMainInitStep step) = 0;
  // Makes the main window the application's window, shows it and applies the command line.
  virtual void ShowMainWindow() = 0;
};

}  // namespace quillon
