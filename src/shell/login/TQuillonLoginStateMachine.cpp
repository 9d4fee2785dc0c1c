/*
 * Runs a login as a chain of single steps driven by one timer. Login builds the connection
 * parameters and schedules the connect step; after that each step does its work in ExecuteState
 * and asks for its successor through SetNextState, so a step that asks for none ends the chain
 * where it stands. While the registry loads, the chain rests in an idle step until OnDataLoaded
 * puts it back in motion. The login kind that Login stores in isRootUser_ steers the later steps:
 * which user check runs, whether the group roles are looked at and which messages are printed.
 */
#include "shell/login/TQuillonLoginStateMachine.h"

#include <exception>

#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/DatabaseError.h"
#include "core/sealing/SodiumBox.h"
#include "core/usage/QuillonUIEventLog.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/login/IQuillonLoginHost.h"
#include "shell/login/IQuillonLoginView.h"
#include "shell/login/NorvaneUserEncrypt.h"
#include "shell/login/QuillonLoginFailure.h"

namespace quillon {

namespace {
constexpr int kStepDelayMs = 100;
}

TQuillonLoginStateMachine::TQuillonLoginStateMachine(IQuillonLoginView& view, TNorvaneLocalConfig& config,
                                                     TNorvaneUserEncrypt& passwords, QObject* parent)
    : QObject(parent), view_(view), config_(config), passwords_(passwords) {
  // Starting a running QTimer restarts it, and it fires once per start. Two requests within 100 ms
  // therefore lead to one step, the one stored last.
  stateTimer_.setSingleShot(true);
  stateTimer_.setInterval(kStepDelayMs);
  connect(&stateTimer_, &QTimer::timeout, this, [this] {
    // The step reads NextState when it runs, after the timer event has returned.
    QMetaObject::invokeMethod(this, [this] { ExecuteState(nextState_); }, Qt::QueuedConnection);
  });
}

// The fields are read from the view at each attempt, so corrected values take effect without
// resetting the machine. The step timer is started last, when the data module and the current
// login are already in place for the connect step.
void TQuillonLoginStateMachine::Login(bool root) {
  if (host_ == nullptr) return;
  RestartRunningTime();
  isRootUser_ = root;
  const TQuillonLoginInput input = view_.LoginInput();

  db::ConnectionParams params;
  params.dialect = db::Dialect::PostgreSQL;
  params.host = input.Server.toStdString();
  params.port = input.Port.toStdString();
  params.database = input.DatabaseName.toStdString();
  const std::string userName = input.UserName.toStdString();
  const std::string password = input.Password.toStdString();
  // A service login uses the typed name and password as they are. For a regular login both are
  // converted first, and the account name depends on the database name too, so the same person has
  // to be converted again for another database.
  params.user = root ? userName : MakeDatabaseUserName(userName, params.database);
  params.password = root ? password : MakeDatabasePassword(password);

  // A second attempt after a failed load starts over on a new module with the new values.
  host_->PrepareDataModule(params);
  // Keeps the typed name, not the converted account name, because VerifyUser later compares it
  // with the user names of the persons list.
  SetCurrentLogin(userName, params.database, root);

  view_.Print(QStringLiteral("Connecting to ") + input.Server + QStringLiteral("..."));
  SetNextState(TQuillon_LoginStates::QZKLOGIN_CONNECT);
}

void TQuillonLoginStateMachine::SetNextState(TQuillon_LoginStates state) {
  nextState_ = state;
  stateTimer_.start();
}

void TQuillonLoginStateMachine::ExecuteState(TQuillon_LoginStates state) {
  using enum TQuillon_LoginStates;
  if (host_ == nullptr) return;
  switch (state) {
    case QZKLOGIN_CONNECT:
      Connect();
      break;
    case QZKLOGIN_INIT_ONE:
      // The view becomes busy only here, once the connection is open. A connect step that fails
      // never gets this far and needs no matching release.
      view_.SetBusy(true);
      // False means the main window is terminating. No next step is requested, so the chain ends
      // here.
      if (!host_->InitMainWindow(TQuillonMainInitStep::StepOne)) break;
      view_.Print(QStringLiteral("LoadingData ..."));
      SetNextState(QZKLOGIN_LOAD);
      break;
    case QZKLOGIN_LOAD:
      host_->LoginDataRegistry()->UpdateFromStorageNonBlocking([this](bool success) { OnDataLoaded(success); }, {});
      // Safe against a load that completes at once: OnDataLoaded only queues its request, which
      // runs after this step has returned and replaces the idle state. Were it to set the state
      // directly, this line could overwrite it and the chain would wait forever.
      SetNextState(QZKLOGIN_IDLE);
      break;
    case QZKLOGIN_IDLE:
      break;
    case QZKLOGIN_INIT_THREE:
      // The flag is set only after step three has succeeded, so a later pass skips the
      // preparation, while one that was refused is tried again.
      if (!mainFormInited_) {
        if (!host_->InitMainWindow(TQuillonMainInitStep::StepThree)) break;
        mainFormInited_ = true;
      }
      view_.Print(QStringLiteral("Verifying user ..."));
      SetNextState(QZKLOGIN_VERIFY);
      break;
    case QZKLOGIN_VERIFY:
      if (VerifyUser(host_->LoginDataRegistry()->GetPersonsList())) {
        view_.Print(isRootUser_ ? QStringLiteral("Checking roles ...") : QStringLiteral("Starting TheQuillon ..."));
        SetNextState(isRootUser_ ? QZKLOGIN_ROLES : QZKLOGIN_CONTINUE);
      } else {
        view_.Print(isRootUser_ ? QStringLiteral("ERROR: Root user does not have enough privileges.")
                                : QStringLiteral("ERROR: User is not a Quillon user."));
      }
      break;
    case QZKLOGIN_ROLES:
      VerifyRoles();
      view_.Print(QStringLiteral("Starting TheQuillon ..."));
      SetNextState(QZKLOGIN_CONTINUE);
      break;
    case QZKLOGIN_CONTINUE:
      host_->ShowMainWindow();
      view_.LoginFinished();
      break;
    case QZKLOGIN_FAILED:
      view_.ShowErrorMarker(TQuillon_BlameLoginFail::BLAME_UNKNOWN);
      // Drops a step that may still be waiting on the timer before the view is released for
      // another attempt. This is the one step that takes back the busy state set in
      // QZKLOGIN_INIT_ONE.
      stateTimer_.stop();
      view_.SetBusy(false);
      break;
  }
  // Also emitted when the step ended the chain, so a listener can't conclude from it that another
  // step follows.
  emit StateExecuted(state);
}

// Failure arrives in two ways: Connect of the data module returns false with an error to classify,
// or something throws. Both leave connected false and request no step, so the chain starts again
// only through Login.
void TQuillonLoginStateMachine::Connect() {
  if (!SodiumLibraryAvailable()) {
    view_.ShowErrorDialog(QStringLiteral(
        "Program can not run due to missing library files files. Please run the installation program again."));
    for (const char* line : {".dylib files missing.", "(libsodium.dylib or)", "(libpq.dylib files missing)", "",
                             "Please run the installation", "program again!"})
      view_.Print(QString::fromLatin1(line));
    return;
  }

  const std::shared_ptr<TNorvaneDataModule> module = host_->LoginDataModule();
  bool connected = false;
  try {
    connected = module->Connect();
    if (!connected) {
      const std::string& message = module->ConnectionErrorMsg();
      const TQuillonLoginFailure failure = ClassifyLoginFailure(module->ConnectionError(), message);
      view_.Print(QStringLiteral("ERROR:"));
      for (const QString& line : LoginErrorLines(message)) view_.Print(line);
      // A blamed password concerns the user name and password fields, so the server details stay
      // as they are. Any other blame, including BLAME_UNKNOWN, shows them before the marker is
      // set, so that the marked fields are on view.
      if (failure.Blame != TQuillon_BlameLoginFail::BLAME_PASSWORD) view_.ShowServerDetails();
      view_.ShowErrorDialog(failure.DialogText);
      view_.ShowErrorMarker(failure.Blame);
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("Login: connection failed: ") + e.what(), LogPrintLevel_Error);
    view_.ShowErrorDialog(
        QStringLiteral("Database connection failed, likely due to missing dynamic library. Please install The "
                       "Quillon again."));
    view_.Print(QStringLiteral("Missing files:"));
    view_.Print(QStringLiteral("Please run the installation"));
    view_.Print(QStringLiteral("program again."));
  }

  if (!connected) {
    view_.Print(QStringLiteral("Connection failed."));
    return;
  }
  view_.Print(QStringLiteral("Connected to database."));
  // Runs only after the connection has opened, so a mistyped server isn't stored. It comes before
  // the user check, so a server is remembered even if VerifyUser then refuses the user.
  RememberServer();
  view_.Print(QStringLiteral("Preparing ..."));
  SetNextState(TQuillon_LoginStates::QZKLOGIN_INIT_ONE);
}

void TQuillonLoginStateMachine::RememberServer() {
  const TQuillonLoginInput input = view_.LoginInput();
  std::optional<TNorvaneLocalConfig_ServerRecord> record = TNorvaneLocalConfig_ServerRecord::Create(
      input.Server.toStdString(), input.Port.toStdString(), input.DatabaseName.toStdString(),
      input.UserName.toStdString(), isRootUser_, {});
  // The connection opened, so libpq read the port; a port text it accepts that is no plain number
  // (blanks after it) cannot be remembered and is left out.
  if (!record) return;
  if (input.RememberMe) {
    // If sealing yields nothing, PasswordHex isn't set, but the server is still remembered. The
    // plain password is never put into the record.
    if (input.RememberPassword) {
      if (std::optional<QString> sealed = passwords_.EncryptStoredPassword(input.Password))
        record->PasswordHex = sealed->toStdString();
    }
    config_.SetActiveServerRecord(*record);
  } else {
    // Logging in with "remember me" unticked also forgets an entry stored earlier for these
    // values.
    config_.RemoveServerRecord(*record);
  }
  const TNorvaneLocalConfigSaveResult saved = config_.Save();
  // An unsaved settings file is only logged; the login goes on.
  if (!saved.Ok) LogPrint("Login: settings file not saved: " + saved.Error, LogPrintLevel_Error);
}

void TQuillonLoginStateMachine::OnDataLoaded(bool success) {
  view_.Print(success ? QStringLiteral("Initializing...") : QStringLiteral("Failed Loading Data!"));
  const TQuillon_LoginStates next =
      success ? TQuillon_LoginStates::QZKLOGIN_INIT_THREE : TQuillon_LoginStates::QZKLOGIN_FAILED;
  // The completion may run on another thread, and a QTimer may only be started from its own.
  // Queuing to this object moves the call to the machine's thread.
  QMetaObject::invokeMethod(this, [this, next] { SetNextState(next); }, Qt::QueuedConnection);
}

// An empty list or one without a match returns false and leaves the current user unchanged. For a
// service login the list isn't used; the database is asked instead.
bool TQuillonLoginStateMachine::VerifyUser(const std::vector<std::shared_ptr<INorvanePersonsItem>>& persons) {
  if (isRootUser_) {
    SetCurrentUser(nullptr);
    const std::shared_ptr<TNorvaneDataModule> module = host_->LoginDataModule();
    const db::ConnectionParams& params = module->GetConnection()->Params();
    try {
      // Both rights are required, and the second query is sent only when the first right is
      // present. An error while reading them counts as a refusal.
      return CanCreateRole(module->GetQuery(), params.user) &&
             HasCreatePrivilege(module->GetQuery(), params.user, params.database);
    } catch (const std::exception& e) {
      LogPrint(std::string("Login: rights of the service account not readable: ") + e.what(), LogPrintLevel_Error);
      return false;
    }
  }
  const std::string userName = GetCurrentUserName();
  for (const std::shared_ptr<INorvanePersonsItem>& person : persons) {
    if (person && person->GetUserName() == userName) {
      SetCurrentUser(person);
      return true;
    }
  }
  return false;
}

// Has no result to return: an error is listed line by line and the caller goes on to the main
// window. When the roles are already installed nothing is created, so repeated service logins
// leave them alone.
void TQuillonLoginStateMachine::VerifyRoles() {
  const std::shared_ptr<TNorvaneDataModule> module = host_->LoginDataModule();
  const std::string& database = module->GetConnection()->Params().database;
  try {
    if (!DatabaseRolesInstalled(module->GetQuery(), database))
      CreateDatabaseRoles(module->GetQuery(), database, module->GetRegisteredData());
  } catch (const std::exception& e) {
    view_.Print(QStringLiteral("ERROR:"));
    for (const QString& line : LoginErrorLines(e.what())) view_.Print(line);
  }
}

}  // namespace quillon
