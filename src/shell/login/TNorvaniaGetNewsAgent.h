#pragma once

// Talks to the maker's web service: news and release information for the home page, the program
// release that matches a database version (the version-mismatch form), and the help page of a page
// and topic, which it opens in the browser. Every news and help request carries the program's
// version, facts about the installation (server and database name, counts of projects, activities,
// priority points and people) and the usage statistics as query fields.
//
// Nothing is sent unless the web service's host is configured (QuillonWebService.h): without it
// the requests do nothing and no callback runs. Every query value is percent-encoded. A help reply
// is opened only when it is an address on the configured host with the configured scheme; any
// other reply opens the host's general help page.
//
// The main window owns one agent for the whole run; other windows that offer help make their own.
// Main thread only: requests run on Qt's network threads and their replies arrive on the main
// thread; callbacks are queued to run after the reply handler has returned, and only while the
// agent lives. Only one news or release callback is pending: the later request's callback wins.

#include <functional>
#include <memory>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "shell/login/QuillonWebService.h"
#include "widgets/TNorvaniaNews.h"

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

namespace quillon {

class INorvaneModelStore;

class TNorvaniaGetNewsAgent final : public QObject {
  Q_OBJECT

 public:
  using TResponseCallback = std::function<void(TNorvaniaGetNewsAgent& agent)>;
  // The body of a help reply worth opening, or the general help page, goes here. Defaults to the
  // desktop's browser.
  using TUrlOpener = std::function<void(const QUrl& url)>;

  // Product identifiers sent as "Product".
  static inline const QString kProductFull = QStringLiteral("QuillonMACx86");
  static inline const QString kProductDemo = QStringLiteral("DemoQuillonMACx86");

  explicit TNorvaniaGetNewsAgent(TQuillonWebServiceSettings settings, QObject* parent = nullptr);
  ~TNorvaniaGetNewsAgent() override;

  // Records the database and counts the installation facts (registry rows, main thread).
  void PrepareInformation(const INorvaneModelStore& DR, const QString& DBName, const QString& Server);

  // The news request's address; empty when no host is configured.
  QUrl MakeRequestString(bool FirstRequest) const;
  QUrl MakeReleaseRequestString(int DBVersion) const;
  QUrl MakeHelpRequestString(const QString& TabName, const QString& Topic) const;

  // The guided tour's report of one command and the step it left shown; empty unless the settings
  // name both a host and the news token.
  QUrl MakeWuboMetricsRequestString(const QString& Action, int StepId) const;

  void GetNews(TResponseCallback ResponseCallback, bool FirstRequest);
  // Sends the tour's report; the answer is not read and failures are not reported.
  void WuboMetricsLog(const QString& Action, int StepId);
  void GetCompatibleVersion(int DBVersion, TResponseCallback ResponseCallback);
  void OpenHelpInBrowser(const QString& TabName, const QString& Topic);

  // Reads a news or release reply (name=value lines) into the fields below.
  void ApplyReply(const QByteArray& body);
  // The fields of the last answer.
  TNorvaniaNews Answer() const;

  const TQuillonWebServiceSettings& Settings() const { return settings_; }
  bool IsConfigured() const { return settings_.IsConfigured(); }

  // What the requests describe; set before the first request (defaults: this build's version, the
  // full edition, the main window unknown).
  QString AppVersion;
  QString Product = kProductFull;
  QPointer<QWidget> MainWindow;
  // Identifies the database installation, the same for every user of it (ReadDatabaseIdentityKey).
  QString DatabaseKey;
  // Drawn once when the agent is made (0 to 2147483646): tells one run's tour reports apart.
  const int RunNumber;
  TUrlOpener OpenUrl;

  // Installation facts (PrepareInformation).
  int NoOfProjects = 0;
  int NoOfActs = 0;
  int NoOfActivePrioPoints = 0;
  int NoOfDevs = 0;
  int NoOfUsers = 0;
  QString ServerAdress;
  QString DataBaseName;

  // From the replies.
  QDateTime LastUpdate;
  QString RetreivedString;
  bool NewRelease = false;
  bool NewUpdate = false;
  bool News = false;
  QString DownloadLink;
  QString NewsLink;
  QString NewsText;
  QString NewsDate;
  QString VersionNumber;
  QString DBVersion;

 private:
  struct TVersionParts;
  TVersionParts VersionParts() const;
  void Send(const QUrl& url, bool help);
  void OnReply(QNetworkReply* reply);
  void OnHelpReply(QNetworkReply* reply);

  TQuillonWebServiceSettings settings_;
  QNetworkAccessManager* network_ = nullptr;
  TResponseCallback getNewsUpdateCallback_;
};

}  // namespace quillon
