/*
 * Connects the login steps to the main window by forwarding each request to it, so the window
 * stays the one holder of the data module and the registry. Ahead of the window's first
 * preparation step it compares the database's table versions with the program's and, where the two
 * can't work together, opens the version-mismatch dialog.
 */
#include "shell/login/TQuillonMainWindowLoginHost.h"

#include <exception>

#include "core/LogPrint.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/schema/NorvaneTableVersions.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/QuillonCommandLine.h"
#include "shell/TQuillonMainForm.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/login/TQuillonLoginForm.h"
#include "shell/login/TVersionMismatch_Form.h"

namespace quillon {

TQuillonMainWindowLoginHost::TQuillonMainWindowLoginHost(TQuillonMainForm& window, TQuillonLoginForm& form,
                                                         TNorvaniaGetNewsAgent& news)
    : window_(window), form_(form), news_(news) {}

void TQuillonMainWindowLoginHost::PrepareDataModule(const db::ConnectionParams& params) {
  window_.PrepareDataModule(params);
}

std::shared_ptr<TNorvaneDataModule> TQuillonMainWindowLoginHost::LoginDataModule() { return window_.DataModule(); }

std::shared_ptr<TNorvaneDataRegistry> TQuillonMainWindowLoginHost::LoginDataRegistry() { return window_.Registry(); }

bool TQuillonMainWindowLoginHost::InitMainWindow(TQuillonMainInitStep step) {
  if (step == TQuillonMainInitStep::StepOne) OfferCompatibleVersion(window_, news_);
  // The step becomes two flags: StepOne calls Init(true, false, false), StepThree calls
  // Init(false, false, true). The version offer has to come first, because step one is where an
  // unsuitable database gets refused.
  window_.Init(step == TQuillonMainInitStep::StepOne, false, step == TQuillonMainInitStep::StepThree);
  return !window_.IsTerminating();
}

void TQuillonMainWindowLoginHost::ShowMainWindow() {
  // The window receives the settings and the password store before it is shown. Both stay owned by
  // the login form, which must therefore outlive their use here. The command line is applied last,
  // to a window already on screen.
  window_.SetLocalConfig(form_.LocalConfig());
  window_.SetStoredPasswords(form_.StoredPasswords());
  window_.show();
  window_.raise();
  window_.activateWindow();
  ProcessCommandLine(window_);
}

void OfferCompatibleVersion(TQuillonMainForm& window, TNorvaniaGetNewsAgent& news) {
  const std::shared_ptr<TNorvaneDataModule> module = window.DataModule();
  if (module->GetConnection()->GetDialect() != db::Dialect::PostgreSQL) return;
  db::Query& q = module->GetQuery();
  const db::ConnectionParams& params = module->GetConnection()->Params();
  try {
    if (!NorvaneTableVersions_SchemaExists(q)) return;
    NorvaneTableVersions_SetSearchPath(q);
    // A state of its own: the schema step's upgrade reads the versions again.
    TNorvaneTableVersionsState state;
    const TNorvaneTableVersions_Result result =
        NorvaneTableVersions_Read(q, module->GetRegisteredData(), false, state);
    const bool newer = result == NorvaneTV_NEWER;
    // An older database is a case for the dialog only if this account lacks the CREATE privilege.
    // With the privilege the function returns and the schema step does the upgrade.
    const bool olderForGood = result == NorvaneTV_UPDATE && !NorvaneTableVersions_HasCreatePrivilege(q, params.database);
    if (!newer && !olderForGood) return;
  } catch (const std::exception& e) {
    // A failed check is logged and treated as no mismatch, which leaves the decision to the schema
    // step.
    LogPrint(std::string("Version check before the schema step: ") + e.what(), LogPrintLevel_Error);
    return;
  }
  // The agent is given the registry, database and host before the dialog asks it for a matching
  // release.
  news.PrepareInformation(*window.Registry(), QString::fromStdString(params.database),
                          QString::fromStdString(params.host));
  TVersionMismatch_Form form(&window);
  form.Launch(*window.Registry(), TQuillonMainForm::GetProgramMinorVersion(), news);
}

void ConnectNewsAgent(TQuillonMainForm& window, TNorvaniaGetNewsAgent& agent) { window.SetNewsAgent(&agent); }

}  // namespace quillon
