#pragma once

// The login as a chain of steps: connect and remember the server, let the main window prepare the
// schema, load all data in the background, finish the main window's preparation, verify the user
// (and for a service login the database's group roles) and hand the application to the main
// window. Each step runs as its own queued call on the main thread 100 ms after the previous one
// asked for it, so the form repaints its message list between steps; the only background work is
// the registry's data load.
//
// Failures: a connection failure is listed, shown in a dialog and marks the blamed field, and the
// user may press "Login" again; a failed load resets the form for another attempt; a failed user
// or role check is only listed and the form stays disabled. Nothing here logs or shows a password.
//
// Owned by the login form; lives as long as it. Main thread only, except OnDataLoaded.

#include <memory>
#include <vector>

#include <QObject>
#include <QTimer>

#include "shell/login/TQuillon_LoginStates.h"

namespace quillon {

class INorvanePersonsItem;
class IQuillonLoginHost;
class IQuillonLoginView;
class TNorvaneLocalConfig;
class TNorvaneUserEncrypt;

class TQuillonLoginStateMachine final : public QObject {
  Q_OBJECT

 public:
  // The view, the settings and the store outlive the machine; the host may be set later.
  TQuillonLoginStateMachine(IQuillonLoginView& view, TNorvaneLocalConfig& config, TNorvaneUserEncrypt& passwords,
                            QObject* parent = nullptr);

  void SetHost(IQuillonLoginHost* host) { host_ = host; }

  // Takes the typed values, sets up the data module's connection and starts the chain. Does
  // nothing without a host.
  void Login(bool root);
  // Stores the next step and starts the 100 ms step timer.
  void SetNextState(TQuillon_LoginStates state);
  // Runs one step (normally from the step timer).
  void ExecuteState(TQuillon_LoginStates state);
  // Completion of the background load; any thread.
  void OnDataLoaded(bool success);

  // Regular login: the first person whose user name equals the typed one (case-sensitive) becomes
  // the current user. Service login: the account may create roles and has the CREATE privilege on
  // the database; there is no current person.
  bool VerifyUser(const std::vector<std::shared_ptr<INorvanePersonsItem>>& persons);
  // Creates the database's four group roles when the administrators' group role is missing.
  void VerifyRoles();

  TQuillon_LoginStates NextState() const { return nextState_; }
  bool MainFormInited() const { return mainFormInited_; }

 signals:
  // After each step has run.
  void StateExecuted(quillon::TQuillon_LoginStates state);

 private:
  void Connect();
  void RememberServer();

  IQuillonLoginView& view_;
  TNorvaneLocalConfig& config_;
  TNorvaneUserEncrypt& passwords_;
  IQuillonLoginHost* host_ = nullptr;
  QTimer stateTimer_;
  TQuillon_LoginStates nextState_ = TQuillon_LoginStates::QZKLOGIN_CONNECT;
  bool mainFormInited_ = false;
  bool isRootUser_ = false;
};

}  // namespace quillon
