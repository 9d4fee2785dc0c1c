#pragma once

// Where the maker's web service is: its host and the two access tokens. They are settings of the
// installation, empty by default; with no host the program makes no request at all and links to
// the maker's pages are not offered. Read from "TheQuillon/WebService.ini" in the user's
// configuration folder (~/.config), falling back to the system-wide one (/etc/xdg):
//
//   Host=www.example.org          (https only; a host name, optionally with ":port")
//   NewsToken=abcdefghijkl        (news and help requests)
//   ReleaseToken=ABCDE            (matching-release requests)
//   DownloadPublicKey=<Base64>    (the maker's Ed25519 key that signs upgrade installers; without it
//                                  no installer is downloaded and only the release page is offered)
//   WebClientHost=https://web.example      (the web client's address)
//   WebClientPublicKey=<Base64>            (the web client's crypto_box public key)
//   WebClientDatabasePublicKey=<Base64>    (this database's crypto_box key pair, which seals the
//   WebClientDatabaseSecretKey=<Base64>     users page's web-client login links)
//   SocialNetworkPage=https://...          (the maker's pages a logo of the About column opens;
//   BusinessNetworkPage=https://...         a logo shows only with its https address)
//   VideoPage=https://...
// Without all four web-client entries the users page offers no web-client login link. The secret key is taken only
// from a file that neither the group nor others may read; otherwise it is left out (and logged
// without its value), so that the link is not offered.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <string>

namespace quillon {

struct TQuillonWebServiceSettings {
  QString Host;
  QString NewsToken;
  QString ReleaseToken;
  QByteArray DownloadPublicKey;
  QString WebClientHost;
  std::string WebClientPublicKey;
  std::string WebClientDatabasePublicKey;
  std::string WebClientDatabaseSecretKey;
  QUrl SocialNetworkPage;
  QUrl BusinessNetworkPage;
  QUrl VideoPage;
  // "https" normally; tests that talk to a server on 127.0.0.1 use "http".
  QString Scheme = QStringLiteral("https");

  bool IsConfigured() const { return !Host.isEmpty(); }
  // The address of `path` (beginning with "/") on the host; an empty URL when no host is set or
  // the host is no plain host name.
  QUrl PageUrl(const QString& path) const;
  // True when `url` is an address on the configured host with the configured scheme.
  bool IsOwnAddress(const QUrl& url) const;
};

TQuillonWebServiceSettings LoadQuillonWebServiceSettings();
// The same from a given settings file (tests, and the function above).
TQuillonWebServiceSettings LoadQuillonWebServiceSettingsFrom(const QString& FileName);

}  // namespace quillon
