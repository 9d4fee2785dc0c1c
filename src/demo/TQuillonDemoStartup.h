#pragma once

// The demo edition's start-up of the model, once the start form has chosen the database file: the
// table-version check (older tables are upgraded without a question), the full load, the date shift
// of a fresh copy, the project tree with its time distributions and the scheduler instance. The main
// window takes the objects over and shows them.
//
// Threads: main thread; every step blocks. The loads and saves use the data module's workers and
// wait for them, the time distributions run in parallel tasks and are awaited.
// Failures: InitDemo reports a table-version problem as a result with the message to show; database
// errors of the shift and of the model building pass on as exceptions.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/schema/TNorvaneTableVersions_Result.h"

namespace quillon {

class TNorvaneDataModule;
class TNorvaneDataRegistry;
class TNorvaneProjectTree;
class TNorvaneScheduler_SchedulerInstance;

// The message shown for a table-version result that stops the demo; empty for NorvaneTV_OK and
// NorvaneTV_UPDATE (which the start-up upgrades).
std::string NorvaneDemo_TableVersionMessage(TNorvaneTableVersions_Result Result);

class TQuillonDemoStartup final {
 public:
  // Opens nothing yet: Connect opens the file.
  explicit TQuillonDemoStartup(std::string DatabaseFile);
  ~TQuillonDemoStartup();
  TQuillonDemoStartup(const TQuillonDemoStartup&) = delete;
  TQuillonDemoStartup& operator=(const TQuillonDemoStartup&) = delete;

  // Opens the SQLite file (write-ahead log, 30 s busy time-out, foreign keys on) and registers the
  // table objects. False, with the reason in ConnectionError, when the file cannot be opened.
  bool Connect();
  const std::string& ConnectionError() const { return connectionError_; }

  // The result of the table-version check and upgrade (NorvaneTV_OK when the demo may start).
  struct TInitResult {
    TNorvaneTableVersions_Result Versions = NorvaneTV_OK;
    int32_t ShiftedDays = 0;
    // Empty when the demo started; otherwise the message for the user.
    std::string Message;
    bool Ok() const { return Message.empty(); }
  };
  // Checks and upgrades the tables, loads everything, shifts the dates to Today's week when
  // PerformTimeShift, builds the tree, the time distributions and the scheduler instance. Nothing
  // is loaded when the tables cannot be used (the result says why). Throws on a failed load, shift
  // or model building.
  TInitResult InitDemo(bool PerformTimeShift, TDateTime Today);

  const std::string& DatabaseFile() const { return databaseFile_; }
  const std::shared_ptr<TNorvaneDataModule>& DataModule() const { return module_; }
  const std::shared_ptr<TNorvaneDataRegistry>& Registry() const { return registry_; }
  // After a successful InitDemo.
  const std::shared_ptr<TNorvaneProjectTree>& ProjectTree() const { return tree_; }
  TNorvaneScheduler_SchedulerInstance* Scheduler() const { return scheduler_.get(); }

 private:
  std::string databaseFile_;
  std::string connectionError_;
  std::shared_ptr<TNorvaneDataModule> module_;
  std::shared_ptr<TNorvaneDataRegistry> registry_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler_;
};

}  // namespace quillon
