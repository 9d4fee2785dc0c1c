#pragma once

// The login form as the login steps see it: the values typed, the message list, the busy state,
// the error ring and the error dialog. Implemented by TQuillonLoginForm.

#include <QString>

#include "shell/login/TQuillon_LoginStates.h"

namespace quillon {

struct TQuillonLoginInput {
  QString Server;
  QString Port;
  QString DatabaseName;
  QString UserName;
  QString Password;
  bool Service = false;           // the "Service Login" tab
  bool RememberMe = true;         // "Remember me"
  bool RememberPassword = false;  // "Remember password"
};

class IQuillonLoginView {
 public:
  virtual ~IQuillonLoginView() = default;
  // Main thread.
  virtual TQuillonLoginInput LoginInput() const = 0;
  // Appends one line to the message list. Any thread: queues the line to the main thread without
  // waiting; lines keep their order.
  virtual void Print(const QString& line) = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual void ShowServerDetails() = 0;
  virtual void ShowErrorMarker(TQuillon_BlameLoginFail blame) = 0;
  // A modal error dialog with an OK button.
  virtual void ShowErrorDialog(const QString& text) = 0;
  // The main window took over: the form hides for the rest of the run.
  virtual void LoginFinished() = 0;
};

}  // namespace quillon
