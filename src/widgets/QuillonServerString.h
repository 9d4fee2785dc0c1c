#pragma once

// The server string: one connection setting as text, read from the command line and the clipboard
// and written to the clipboard by the login form, so that an administrator can hand the settings
// of a database to a colleague. The password is never part of it.
//
//   thequillon:TheQuillon;<server>;<port>;<database>;<user>;[Service;]
//
// Reading also accepts the prefix "thequillon://" and a text without any prefix. A ";" inside a
// field is written "%3B" and a "%" that would read as an escape "%25", so that what is copied
// pastes back unchanged (a user "bob;Service" stays a regular login of user "bob;Service"); any
// other "%" is an ordinary character, so a string without escapes reads as it always did, and a
// field without ";" is written as older versions wrote it. Pure functions; any thread.

#include <optional>

#include <QString>

namespace quillon {

// The four connection fields as typed (the port is not checked here) and the kind of login.
struct TQuillonServerSetting {
  QString Server;
  QString Port;
  QString DatabaseName;
  QString UserName;
  bool Service = false;

  bool operator==(const TQuillonServerSetting&) const = default;
};

// The setting the text describes, or nullopt when it is no server string: after removing a leading
// "thequillon://" or else "thequillon:" (both case-sensitive), the text split at every ";" must
// give at least five parts, the first exactly "TheQuillon". A sixth part "Service" selects the
// service login. In the four fields "%3B" (or "%3b") reads as ";" and "%25" as "%".
std::optional<TQuillonServerSetting> ParseQuillonServerString(const QString& text);

// "thequillon:TheQuillon;" + server + ";" + port + ";" + database + ";" + user + ";", followed by
// "Service;" for a service login, each field escaped as above. Parsing the result gives `setting`.
QString MakeQuillonServerString(const TQuillonServerSetting& setting);

}  // namespace quillon
