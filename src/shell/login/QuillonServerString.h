#pragma once

// The server string: one connection setting as text, read from the command line and the clipboard
// and written to the clipboard by the login form, so that an administrator can hand the settings
// of a database to a colleague. The password is never part of it.
//
//   thequillon:TheQuillon;<server>;<port>;<database>;<user>;[Service;]
//
// Reading also accepts the prefix "thequillon://" and a text without any prefix. Pure functions;
// any thread.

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
// service login.
std::optional<TQuillonServerSetting> ParseQuillonServerString(const QString& text);

// "thequillon:TheQuillon;" + server + ";" + port + ";" + database + ";" + user + ";", followed by
// "Service;" for a service login.
QString MakeQuillonServerString(const TQuillonServerSetting& setting);

}  // namespace quillon
