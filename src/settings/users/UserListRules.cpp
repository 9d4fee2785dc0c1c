/*
 * Decides how the users list is ordered, what a row shows and what the viewer may do with it, from
 * plain values and without state of its own. UserButtonAvailability and ShowsWebClientLink both
 * rest on MayEditPerson, so the buttons and the web-client icon follow the same right.
 */
#include "settings/users/UserListRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace quillon {

bool UserRowLess(const QString& LastA, const QString& FirstA, const QString& LastB, const QString& FirstB) {
  const int last = QString::localeAwareCompare(LastA, LastB);
  // Persons equal in both names compare false in either direction, as a sort's strict ordering
  // needs.
  if (last != 0) return last < 0;
  return QString::localeAwareCompare(FirstA, FirstB) < 0;
}

QString UserCostText(int32_t HourCostId, const std::optional<std::pair<QString, QString>>& DesignationAndMoney) {
  // Id 0 gives "-" even with a cost passed in; id 5 with "Senior" and "80.00" gives "Senior
  // (80.00)".
  if (HourCostId < 1 || !DesignationAndMoney) return QStringLiteral("-");
  return DesignationAndMoney->first + QStringLiteral(" (") + DesignationAndMoney->second + QStringLiteral(")");
}

QString WebClientPayload(const QString& DBKey, const QString& Server, const QString& Port, const QString& UserName) {
  QJsonObject object;
  object.insert(QStringLiteral("DBKey"), DBKey);
  object.insert(QStringLiteral("IP"), Server);
  object.insert(QStringLiteral("Port"), Port);
  object.insert(QStringLiteral("User"), UserName);
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString WebClientLoginLink(const QString& Host, const QString& DBKey, const QString& DataHex, const QString& NonceHex) {
  QUrl url(Host);
  // Appending keeps a path the host already has: "/app" becomes "/app/online/login".
  url.setPath(url.path() + QStringLiteral("/online/login"));
  QUrlQuery query;
  // Encoded before it joins the query, so a "&" in a value becomes "%26" and cannot start another
  // item.
  auto encoded = [](const QString& Value) { return QString::fromLatin1(QUrl::toPercentEncoding(Value)); };
  query.addQueryItem(QStringLiteral("DBKey"), encoded(DBKey));
  query.addQueryItem(QStringLiteral("Data"), encoded(DataHex));
  query.addQueryItem(QStringLiteral("Nonce"), encoded(NonceHex));
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

TUserButtons UserButtonAvailability(const TSettingsViewer& Viewer, std::optional<int32_t> SelectedPersonId,
                                    bool SelectedImaginary) {
  TUserButtons buttons;
  buttons.NewUser = MayChangeSettings(Viewer);
  // Without a selected row both person buttons keep their default of false.
  if (SelectedPersonId) {
    buttons.EditUser = MayEditPerson(Viewer, *SelectedPersonId);
    buttons.ChangePassword = buttons.EditUser && !SelectedImaginary;
  }
  return buttons;
}

bool ShowsWebClientLink(bool Configured, bool HasUserName, const TSettingsViewer& Viewer, int32_t PersonId) {
  return Configured && HasUserName && MayEditPerson(Viewer, PersonId);
}

}  // namespace quillon
