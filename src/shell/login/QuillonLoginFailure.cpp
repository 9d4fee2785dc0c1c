/*
 * Turns a failed connection attempt into a dialog text and the field to blame, and splits the raw
 * message into lines for display. The classification is a chain of tests in which the first match
 * wins, running from the SQLSTATE to ever less specific message texts.
 */
#include "shell/login/QuillonLoginFailure.h"

#include <array>
#include <string_view>

#include <QRegularExpression>
#include <QStringList>

namespace quillon {

namespace {

// The search is case-sensitive, so the needles must be spelled exactly as in the messages.
bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> needles) {
  for (std::string_view needle : needles) {
    if (text.find(needle) != std::string_view::npos) return true;
  }
  return false;
}

// A wrong password and an unknown account get the same text, so the user is not told which of the
// two it was.
TQuillonLoginFailure PasswordFailure() {
  return {TQuillon_BlameLoginFail::BLAME_PASSWORD, QStringLiteral("Username or Password is invalid.")};
}

TQuillonLoginFailure DatabaseMissing(const std::string& message) {
  return {TQuillon_BlameLoginFail::BLAME_UNKNOWN,
          QStringLiteral("Database not found. ") + QString::fromStdString(message)};
}

}  // namespace

// An empty or unlisted sqlState simply falls through to the text tests, and a message that matches
// none of them gets the general answer at the end.
TQuillonLoginFailure ClassifyLoginFailure(const std::string& sqlState, const std::string& message) {
  // Class 28: invalid authorization (wrong password, unknown account, refused by pg_hba).
  if (sqlState.starts_with("28")) return PasswordFailure();
  if (sqlState == "3D000") return DatabaseMissing(message);
  // Class 53300: every connection slot of the server (or of the account) is taken.
  if (sqlState == "53300")
    return {TQuillon_BlameLoginFail::BLAME_SERVER, QStringLiteral("The server has no free connections.")};

  // The server's refusal, in the server's English wording.
  if (ContainsAny(message, {"password authentication failed", "no password supplied", "SASL authentication failed",
                            "authentication failed for user"}))
    return PasswordFailure();
  // The name stands between the two pieces, so they are searched for separately. A message like:
  // role "anna" does not exist, lacks the first piece and ends in the general answer.
  if (message.find("database \"") != std::string::npos && message.find("does not exist") != std::string::npos)
    return DatabaseMissing(message);
  // libpq's own reasons for not reaching a server.
  if (ContainsAny(message, {"could not translate host name", "Name or service not known", "Connection refused",
                            "timeout expired", "No route to host", "Network is unreachable",
                            "server closed the connection unexpectedly", "could not connect to server",
                            "Temporary failure in name resolution"}))
    return {TQuillon_BlameLoginFail::BLAME_SERVER, QStringLiteral("Server not found.")};
  if (ContainsAny(message, {"invalid integer value", "invalid port number", "invalid connection option",
                            "missing \"=\" after", "invalid sslmode value"}))
    return {TQuillon_BlameLoginFail::BLAME_UNKNOWN, QStringLiteral("Invalid parameters.")};
  return {TQuillon_BlameLoginFail::BLAME_UNKNOWN, QStringLiteral("Could not connect to database.")};
}

// For example "connection failed: timeout expired\n" gives "connection failed" and "timeout
// expired"; the empty piece after the line break is dropped. A host with its port, such as
// db:5432, is split as well.
QStringList LoginErrorLines(const std::string& message) {
  QStringList lines;
  for (const QString& piece : QString::fromStdString(message).split(QRegularExpression(QStringLiteral("[:\\n]")))) {
    const QString line = piece.trimmed();
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

}  // namespace quillon
