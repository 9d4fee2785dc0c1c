#pragma once

// The main window's demo start-up, once the start form has opened the chosen database on the
// window's data module: the table-version check (older tables are upgraded without a question),
// the full load, the date shift of a fresh copy, then the window's final start-up step (project
// tree, time distributions, scheduler instance, tab bar, query pool, named events).
//
// Threads: main thread; every step blocks. The loads and saves use the data module's workers and
// wait for them, the time distributions run in parallel tasks and are awaited.
// Failures: a table-version problem comes back as the message to show (nothing is loaded then);
// database errors of the load, the shift and the model building pass on as exceptions.

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/schema/TNorvaneTableVersions_Result.h"

namespace quillon {

class TQuillonMainForm;

// The message shown for a table-version result that stops the demo; empty for NorvaneTV_OK and
// NorvaneTV_UPDATE (which the start-up upgrades).
std::string NorvaneDemo_TableVersionMessage(TNorvaneTableVersions_Result Result);

struct TQuillonDemoInitResult {
  TNorvaneTableVersions_Result Versions = NorvaneTV_OK;
  int32_t ShiftedDays = 0;
  // Empty when the demo started; otherwise the message for the user.
  std::string Message;
  bool Ok() const { return Message.empty(); }
};

// Runs the demo start-up on Window, whose data module is connected to the demo database. With
// PerformTimeShift the stored dates move to Today's week first.
TQuillonDemoInitResult InitDemo(TQuillonMainForm& Window, bool PerformTimeShift, TDateTime Today);

}  // namespace quillon
