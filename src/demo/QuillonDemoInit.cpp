/*
 * Takes a main window whose data module is already connected from a bare database to a running
 * demo: version check with upgrade, full load, optional date shift, then the window's own Init.
 * The steps build on one another, and a version result that yields a message ends the run before
 * the load. Version trouble comes back as text, while later failures leave as exceptions.
 */
#include "demo/QuillonDemoInit.h"

#include <exception>
#include <stdexcept>

#include "core/LogPrint.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/schema/NorvaneTableVersions.h"
#include "demo/NorvaneDemoDateShift.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/TQuillonMainForm.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {

std::string NorvaneDemo_TableVersionMessage(TNorvaneTableVersions_Result Result) {
  switch (Result) {
    case NorvaneTV_OK:
    case NorvaneTV_UPDATE:
      return {};
    case NorvaneTV_MISSING:
      return "The Quillon demo database is missing or incomplete.";
    case NorvaneTV_NEWER:
      return "The Quillon demo database version is corrupt. (Code 2)";
    case NorvaneTV_ERROR:
      // Goes on to the general message after the switch, which also answers a value outside the
      // listed ones.
      break;
  }
  return "An error occured while accessing The Quillon demo database.";
}

TQuillonDemoInitResult InitDemo(TQuillonMainForm& Window, bool PerformTimeShift, TDateTime Today) {
  OverrideShortDayNames();
  TNorvaneDataModule& module = *Window.DataModule();
  // A restored session gets its foreign keys back.
  module.OnConnectionRestored = [](db::Connection& connection) { connection.ExecuteScript("PRAGMA foreign_keys = ON; "); };

  TQuillonDemoInitResult result;
  db::Query& q = module.GetQuery();
  const auto tables = module.GetRegisteredData();
  try {
    result.Versions = NorvaneTableVersions_Read(q, tables, false);
    // The result becomes OK only after the upgrade has returned. An exception from the read or the
    // upgrade lands in the catch below and turns into NorvaneTV_ERROR, so the user sees the
    // general message and the log has the details.
    if (result.Versions == NorvaneTV_UPDATE) {
      NorvaneTableVersions_UpgradeTables(q, tables);
      result.Versions = NorvaneTV_OK;
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("InitDemo: table versions: ") + e.what(), LogPrintLevel_Error);
    result.Versions = NorvaneTV_ERROR;
  }
  result.Message = NorvaneDemo_TableVersionMessage(result.Versions);
  if (!result.Ok()) return result;

  if (!Window.Registry()->UpdateFromStorage(false)) throw std::runtime_error("The demo database could not be read.");
  if (PerformTimeShift) result.ShiftedDays = NorvaneDemo_PerformTimeShift(*Window.Registry(), Today);
  // The tree, the time distributions, the scheduler, the tab bar, the pool and the named events.
  Window.Init(false, false, true);
  return result;
}

}  // namespace quillon
