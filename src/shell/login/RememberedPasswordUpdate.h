#pragma once

// After people change their own password: every remembered login of that user name whose password
// is remembered gets the new one, sealed again (NorvaneUserEncrypt.h), so that the next start logs
// in instead of failing with the old one. Logins whose password is not remembered stay as they are;
// when the new password cannot be sealed, the remembered one is dropped (the login form then asks
// for it) rather than left stale. The file is saved only when a login changed.
//
// Main thread (the keyring answers through a short local event loop); blocking file I/O.

#include <QString>

#include <string>

namespace quillon {

class TNorvaneLocalConfig;
class TNorvaneUserEncrypt;

// True when a remembered login changed and the settings file was saved.
bool RememberChangedPassword(TNorvaneLocalConfig& Config, TNorvaneUserEncrypt& Passwords, const std::string& UserName,
                             const QString& NewPassword);

}  // namespace quillon
