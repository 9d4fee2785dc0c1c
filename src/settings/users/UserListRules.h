#pragma once

// The rules of the users tab as plain functions: the row order, the cost column, the two copied
// texts and the button availability. Pure; any thread.

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

#include "settings/data/SettingsRights.h"

namespace quillon {

// Last name, then first name, each by the locale-aware comparison (letter case counts).
bool UserRowLess(const QString& LastA, const QString& FirstA, const QString& LastB, const QString& FirstB);

// The cost column: "-" without an hour cost (id below 1 or an unknown cost), else the designation,
// " (", the amount as money with the currency symbol and ")".
QString UserCostText(int32_t HourCostId, const std::optional<std::pair<QString, QString>>& DesignationAndMoney);

// The web client's payload, made with a JSON writer so that a quote or brace in a value stays a
// value: the object {"DBKey", "IP", "Port", "User"} as compact JSON.
QString WebClientPayload(const QString& DBKey, const QString& Server, const QString& Port, const QString& UserName);
// The login link: Host + "/online/login?DBKey=..&Data=..&Nonce=.." with every value URL-encoded.
QString WebClientLoginLink(const QString& Host, const QString& DBKey, const QString& DataHex, const QString& NonceHex);

struct TUserButtons {
  bool NewUser = false;
  bool EditUser = false;
  bool ChangePassword = false;
};
// "New User" for administrators; with a selected row "Edit User" for administrators and the row's
// own person, "Change Password" likewise but never for an imaginary person.
TUserButtons UserButtonAvailability(const TSettingsViewer& Viewer, std::optional<int32_t> SelectedPersonId,
                                    bool SelectedImaginary);

// Whether the web-client icon shows on a row: a web-client host and key material are configured,
// the person has a user name, and the viewer is an administrator or the person.
bool ShowsWebClientLink(bool Configured, bool HasUserName, const TSettingsViewer& Viewer, int32_t PersonId);

}  // namespace quillon
