#pragma once

// The main window as the login's host, and the news agent joined to it: the login's steps run the
// window's preparation, its data module is replaced for the typed account at each attempt, and the
// window is shown with the command line applied once the login is through. Main thread only.

#include "shell/login/IQuillonLoginHost.h"

namespace quillon {

class TNorvaniaGetNewsAgent;
class TQuillonLoginForm;
class TQuillonMainForm;

class TQuillonMainWindowLoginHost final : public IQuillonLoginHost {
 public:
  // None is owned; all live for the whole run.
  TQuillonMainWindowLoginHost(TQuillonMainForm& window, TQuillonLoginForm& form, TNorvaniaGetNewsAgent& news);

  void PrepareDataModule(const db::ConnectionParams& params) override;
  std::shared_ptr<TNorvaneDataModule> LoginDataModule() override;
  std::shared_ptr<TNorvaneDataRegistry> LoginDataRegistry() override;
  bool InitMainWindow(TQuillonMainInitStep step) override;
  void ShowMainWindow() override;

 private:
  TQuillonMainForm& window_;
  TQuillonLoginForm& form_;
  TNorvaniaGetNewsAgent& news_;
};

// Before the main window's schema step refuses a database made for another program version, the
// version-mismatch form searches the matching release and offers it: when the database is newer
// than the program, or older while this account may not upgrade it. Does nothing otherwise (no
// schema yet, versions equal, upgradable). Blocking while the form is shown.
void OfferCompatibleVersion(TQuillonMainForm& window, TNorvaniaGetNewsAgent& news);

// Hands the agent to the window (TQuillonMainForm::SetNewsAgent): its help button, F1 and news
// requests go to the agent, which learns the window, the database and the installation facts at
// the first news request.
void ConnectNewsAgent(TQuillonMainForm& window, TNorvaniaGetNewsAgent& agent);

}  // namespace quillon
