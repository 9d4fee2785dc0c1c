/*
 * Loads the web service settings from an INI file, builds page addresses from them and recognises
 * addresses of the same service. PageUrl is the one place where the host setting is checked;
 * IsOwnAddress compares against its result, so both follow the same rules.
 */
#include "shell/login/QuillonWebService.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "core/LogPrint.h"

namespace quillon {

QUrl TQuillonWebServiceSettings::PageUrl(const QString& path) const {
  if (!IsConfigured()) return {};
  QUrl url;
  url.setScheme(Scheme);
  url.setAuthority(Host, QUrl::StrictMode);
  // A host setting with a path, user or query part is refused rather than guessed at.
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return {};
  url.setPath(path);
  return url;
}

// Without a usable host PageUrl returns an invalid URL, and then no address counts as own. Ports
// are compared as written, with -1 for none, so an address that spells out the default port
// differs from one that leaves it out.
bool TQuillonWebServiceSettings::IsOwnAddress(const QUrl& url) const {
  const QUrl own = PageUrl(QStringLiteral("/"));
  return own.isValid() && url.isValid() && url.scheme() == own.scheme() &&
         url.host().compare(own.host(), Qt::CaseInsensitive) == 0 && url.port(-1) == own.port(-1) &&
         url.userInfo().isEmpty();
}

TQuillonWebServiceSettings LoadQuillonWebServiceSettings() {
  // This object only works out where the per-user file lies; the values are read by the function
  // below, which takes any file name.
  const QSettings where(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TheQuillon"),
                        QStringLiteral("WebService"));
  return LoadQuillonWebServiceSettingsFrom(where.fileName());
}

TQuillonWebServiceSettings LoadQuillonWebServiceSettingsFrom(const QString& FileName) {
  const QSettings settings(FileName, QSettings::IniFormat);
  TQuillonWebServiceSettings result;
  result.Host = settings.value(QStringLiteral("Host")).toString().trimmed();
  result.NewsToken = settings.value(QStringLiteral("NewsToken")).toString().trimmed();
  result.ReleaseToken = settings.value(QStringLiteral("ReleaseToken")).toString().trimmed();
  result.DownloadPublicKey = settings.value(QStringLiteral("DownloadPublicKey")).toString().trimmed().toLatin1();
  // A missing key gives an empty text, so a missing file results in empty settings and not in an
  // error.
  const auto text = [&settings](const char* key) {
    return settings.value(QString::fromLatin1(key)).toString().trimmed().toStdString();
  };
  result.WebClientHost = QString::fromStdString(text("WebClientHost"));
  result.WebClientPublicKey = text("WebClientPublicKey");
  result.WebClientDatabasePublicKey = text("WebClientDatabasePublicKey");
  result.WebClientDatabaseSecretKey = text("WebClientDatabaseSecretKey");
  result.SocialNetworkPage = QUrl(QString::fromStdString(text("SocialNetworkPage")));
  result.BusinessNetworkPage = QUrl(QString::fromStdString(text("BusinessNetworkPage")));
  result.VideoPage = QUrl(QString::fromStdString(text("VideoPage")));
  if (!result.WebClientDatabaseSecretKey.empty()) {
    // One of these bits is enough to reject the key: mode 0644 has group and other read and drops
    // it, mode 0600 keeps it.
    const QFile::Permissions shared = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    if (QFileInfo(FileName).permissions() & shared) {
      LogPrint("WebService.ini: the web client's secret key is ignored, the file may be read by others",
               LogPrintLevel_Error);
      // Only the secret is dropped; the other settings stay in use.
      result.WebClientDatabaseSecretKey.clear();
    }
  }
  return result;
}

}  // namespace quillon
