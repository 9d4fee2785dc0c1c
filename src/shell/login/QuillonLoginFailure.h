#pragma once

// What the login form tells the user about a connection that could not be opened: the text of the
// error dialog and the field the animated ring marks.
//
// The server's own messages follow its language setting, so the decision is taken from the
// SQLSTATE where the server sent one (28P01/28000: account, 3D000: database) and only then from
// the text of the message, matched against the server's and libpq's English wording. Pure; any
// thread.

#include <string>

#include <QString>
#include <QStringList>

#include "shell/login/TQuillon_LoginStates.h"

namespace quillon {

struct TQuillonLoginFailure {
  TQuillon_BlameLoginFail Blame = TQuillon_BlameLoginFail::BLAME_UNKNOWN;
  // "Username or Password is invalid.", "Server not found.", "Invalid parameters.",
  // "Database not found. " followed by the server's message, or "Could not connect to database."
  QString DialogText;

  bool operator==(const TQuillonLoginFailure&) const = default;
};

TQuillonLoginFailure ClassifyLoginFailure(const std::string& sqlState, const std::string& message);

// The message split into the lines the login form lists: every ":" starts a new line, blank
// pieces are left out and each line is trimmed.
QStringList LoginErrorLines(const std::string& message);

}  // namespace quillon
