/*
 * Converts a connection setting to and from its one-line text. Both directions share the constants
 * below, so a changed constant affects writing and reading alike.
 */
#include "shell/login/QuillonServerString.h"

#include <QStringList>

namespace quillon {

namespace {
const QString kLongPrefix = QStringLiteral("thequillon://");
const QString kShortPrefix = QStringLiteral("thequillon:");
const QString kProduct = QStringLiteral("TheQuillon");
const QString kService = QStringLiteral("Service");
}  // namespace

// The long prefix is tested first because the short one matches its beginning too and would leave
// "//TheQuillon" as the first part.
std::optional<TQuillonServerSetting> ParseQuillonServerString(const QString& text) {
  QString rest = text;
  if (rest.startsWith(kLongPrefix)) {
    rest.remove(0, kLongPrefix.size());
  } else if (rest.startsWith(kShortPrefix)) {
    rest.remove(0, kShortPrefix.size());
  }
  // Empty parts are kept so that a blank port does not shift the later fields. The closing ";"
  // yields an empty last part: without "Service" the written text has six parts, the sixth empty.
  const QStringList parts = rest.split(QLatin1Char(';'), Qt::KeepEmptyParts);
  if (parts.size() < 5 || parts[0] != kProduct) return std::nullopt;
  TQuillonServerSetting setting;
  setting.Server = parts[1];
  setting.Port = parts[2];
  setting.DatabaseName = parts[3];
  setting.UserName = parts[4];
  setting.Service = parts.size() > 5 && parts[5] == kService;
  return setting;
}

QString MakeQuillonServerString(const TQuillonServerSetting& setting) {
  QString text = kShortPrefix + kProduct + QLatin1Char(';') + setting.Server + QLatin1Char(';') + setting.Port +
                 QLatin1Char(';') + setting.DatabaseName + QLatin1Char(';') + setting.UserName + QLatin1Char(';');
  if (setting.Service) text += kService + QLatin1Char(';');
  return text;
}

}  // namespace quillon
