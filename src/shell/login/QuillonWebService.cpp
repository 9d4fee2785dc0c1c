#include "shell/login/QuillonWebService.h"

#include <QSettings>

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

bool TQuillonWebServiceSettings::IsOwnAddress(const QUrl& url) const {
  const QUrl own = PageUrl(QStringLiteral("/"));
  return own.isValid() && url.isValid() && url.scheme() == own.scheme() &&
         url.host().compare(own.host(), Qt::CaseInsensitive) == 0 && url.port(-1) == own.port(-1) &&
         url.userInfo().isEmpty();
}

TQuillonWebServiceSettings LoadQuillonWebServiceSettings() {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TheQuillon"),
                     QStringLiteral("WebService"));
  TQuillonWebServiceSettings result;
  result.Host = settings.value(QStringLiteral("Host")).toString().trimmed();
  result.NewsToken = settings.value(QStringLiteral("NewsToken")).toString().trimmed();
  result.ReleaseToken = settings.value(QStringLiteral("ReleaseToken")).toString().trimmed();
  result.DownloadPublicKey = settings.value(QStringLiteral("DownloadPublicKey")).toString().trimmed().toLatin1();
  return result;
}

}  // namespace quillon
