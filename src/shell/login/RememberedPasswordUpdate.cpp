/*
 * Replaces the remembered password in every matching login record, sealing it afresh for each one,
 * and saves the settings once after the loop.
 */
#include "shell/login/RememberedPasswordUpdate.h"

#include <optional>

#include "core/LogPrint.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "shell/login/NorvaneUserEncrypt.h"

namespace quillon {

bool RememberChangedPassword(TNorvaneLocalConfig& Config, TNorvaneUserEncrypt& Passwords, const std::string& UserName,
                             const QString& NewPassword) {
  if (UserName.empty()) return false;
  bool changed = false;
  for (TNorvaneLocalConfig_ServerRecord& record : Config.ServerList) {
    if (record.UserName != UserName || record.PasswordHex.empty()) continue;
    const std::optional<QString> sealed = Passwords.EncryptStoredPassword(NewPassword);
    // Empty text marks a login without a remembered password, so after a failed sealing the check
    // above skips this record on later calls.
    record.PasswordHex = sealed ? sealed->toStdString() : std::string();
    changed = true;
  }
  if (!changed) return false;
  const TNorvaneLocalConfigSaveResult saved = Config.Save();
  if (!saved.Ok) LogPrint("Changed password: settings file not saved: " + saved.Error, LogPrintLevel_Error);
  return saved.Ok;
}

}  // namespace quillon
