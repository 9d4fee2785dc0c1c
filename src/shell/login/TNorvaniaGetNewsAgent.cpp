/*
 * Builds request addresses from facts about the installation, sends them, and turns the replies
 * into member fields or a browser page. PrepareInformation must run before GetNews, or zero counts
 * and empty names are sent. The Make functions only build addresses; when one comes back invalid,
 * its sender returns without effect. News and release requests share one callback and one path:
 * Send, OnReply, ApplyReply, then the queued callback. Help replies go through OnHelpReply
 * instead, and tour reports bypass Send because their answer is not used.
 */
#include "shell/login/TNorvaniaGetNewsAgent.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include "core/AppVersion.h"
#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"

namespace quillon {

namespace {

// Replies larger than this are cut; the service's replies are a few lines.
constexpr qint64 kMaxReplyBytes = 64 * 1024;
// Lies above the person flags in UserTypeFlags, whose sum is at most 127, so a service login
// cannot be confused with a person.
constexpr int kServiceUserType = 256;

// Builds a query in a fixed field order with every value percent-encoded.
class QueryBuilder {
 public:
  // Only the value is encoded: "a&b" is sent as "a%26b" and cannot start a new field. The name
  // goes in as it stands, so it must need no encoding.
  void Add(const char* name, const QString& value) {
    if (!query_.isEmpty()) query_ += '&';
    query_ += name;
    query_ += '=';
    query_ += QUrl::toPercentEncoding(value);
  }
  void Add(const char* name, qint64 value) { Add(name, QString::number(value)); }
  QByteArray Text() const { return query_; }

 private:
  QByteArray query_;
};

// The query text is plain ASCII after the encoding in Add, so the Latin-1 conversion loses
// nothing.
QUrl WithQuery(QUrl url, const QueryBuilder& query) {
  url.setQuery(QString::fromLatin1(query.Text()), QUrl::StrictMode);
  return url;
}

// One bit for each property: a regular developer who is also an administrator gives 4 + 16 + 64 =
// 84. Without a current user the result is 0.
int UserTypeFlags() {
  if (IsServiceLogin()) return kServiceUserType;
  const std::shared_ptr<INorvanePersonsItem> person = GetCurrentUser();
  if (!person) return 0;
  return (person->GetVacant() ? 1 : 0) | (person->GetTeam() ? 2 : 0) | (person->GetRegular() ? 4 : 0) |
         (person->GetImaginary() ? 8 : 0) | (person->GetDeveloper() ? 16 : 0) | (person->GetManager() ? 32 : 0) |
         (person->GetAdmin() ? 64 : 0);
}

QString UserId() { return IsServiceLogin() ? QStringLiteral("0") : QString::number(GetCurrentUserId()); }

void AddUsage(QueryBuilder& query) {
  const TQuillonUIEventStatistics stats = GetUIEventStatistics();
  query.Add("EventCount", stats.EventCount);
  query.Add("UsageMask", QString::number(stats.UsageMask));
  query.Add("RunningTime", stats.RunningTime);
  query.Add("Scheduler", stats.ScheduleTime);
  query.Add("Update", stats.ReloadTime);
  query.Add("EventLog", QString::fromStdString(GetUIEventLogString()));
}

// name=value lines; names compared without regard to case, the first line of a name wins.
QString ReplyValue(const QStringList& lines, const QString& name) {
  // A line is split at its first "=", so a value may itself contain one: "DownloadLink=p?a=1"
  // gives "p?a=1". Trimming also removes the carriage return of a CRLF line end. A missing name
  // and an empty value both give an empty string.
  for (const QString& line : lines) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0 && line.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.mid(equals + 1).trimmed();
  }
  return {};
}

}  // namespace

struct TNorvaniaGetNewsAgent::TVersionParts {
  QStringList parts;
  // Fields "MajorVersion", "DBVersion", "Release", "Build", each only when the version has it.
  void AddTo(QueryBuilder& query) const {
    static const char* const kNames[] = {"MajorVersion", "DBVersion", "Release", "Build"};
    // Version "3.120.45" sends three fields and no "Build"; parts after the fourth are ignored.
    for (qsizetype i = 0; i < 4 && i < parts.size(); ++i) query.Add(kNames[i], parts[i]);
  }
};

// OpenUrl is a replaceable member, so a caller can catch the pages instead of starting a browser.
// The network manager is a child of the agent and is deleted with it.
TNorvaniaGetNewsAgent::TNorvaniaGetNewsAgent(TQuillonWebServiceSettings settings, QObject* parent)
    : QObject(parent),
      AppVersion(QString::fromStdString(GetAppVersion())),
      RunNumber(static_cast<int>(QRandomGenerator::global()->bounded(2147483647u))),
      OpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      settings_(std::move(settings)),
      network_(new QNetworkAccessManager(this)) {}

TNorvaniaGetNewsAgent::~TNorvaniaGetNewsAgent() = default;

TNorvaniaGetNewsAgent::TVersionParts TNorvaniaGetNewsAgent::VersionParts() const {
  return {AppVersion.split(QLatin1Char('.'))};
}

void TNorvaniaGetNewsAgent::PrepareInformation(const INorvaneModelStore& DR, const QString& DBName,
                                               const QString& Server) {
  ServerAdress = Server;
  DataBaseName = DBName;
  NoOfProjects = static_cast<int>(DR.GetProjectsList().size());
  NoOfActs = static_cast<int>(DR.GetActList().size());
  const TDateTime now = Now();
  // The counters start again at zero, so a repeated call recounts instead of adding up.
  NoOfActivePrioPoints = 0;
  for (const auto& milestone : DR.GetMilestonesList()) {
    // A priority point counts as active while it is neither deleted nor reached and its expected
    // date is still ahead; an overdue one is left out. All are compared with the same moment,
    // taken before the loop.
    if (milestone && milestone->GetPriopoint() && !milestone->GetIsDeleted() && !milestone->GetMilestoneReached() &&
        milestone->GetDateDone_Exp() > now)
      ++NoOfActivePrioPoints;
  }
  NoOfDevs = 0;
  NoOfUsers = 0;
  for (const auto& person : DR.GetPersonsList()) {
    // Imaginary persons count neither as users nor as developers, so NoOfDevs is never above
    // NoOfUsers.
    if (!person || person->GetImaginary()) continue;
    ++NoOfUsers;
    if (person->GetDeveloper()) ++NoOfDevs;
  }
}

QUrl TNorvaniaGetNewsAgent::MakeRequestString(bool FirstRequest) const {
  const QUrl base = settings_.PageUrl(QStringLiteral("/NorvaniaGetNews/getnews.php"));
  if (!base.isValid()) return {};
  QueryBuilder query;
  query.Add("magic", settings_.NewsToken);
  query.Add("Product", Product);
  VersionParts().AddTo(query);
  query.Add("dbkey", DatabaseKey);
  query.Add("ServerAdress", ServerAdress);
  query.Add("DBName", DataBaseName);
  query.Add("NoOfProjects", NoOfProjects);
  query.Add("NoOfActs", NoOfActs);
  query.Add("NoOfActivePP", NoOfActivePrioPoints);
  query.Add("NoOfDevs", NoOfDevs);
  query.Add("NoOfUsers", NoOfUsers);
  query.Add("UserID", UserId());
  query.Add("UserType", UserTypeFlags());
  query.Add("OSVersion", QSysInfo::prettyProductName());
  // Without a screen both screen fields are left out, whereas a missing main window is still
  // reported below, as "0x0".
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize size = screen->size();
    query.Add("ScreenSize", QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height()));
    query.Add("ScreenScale", QLocale().toString(screen->devicePixelRatio()));
  }
  const QSize window = MainWindow ? MainWindow->size() : QSize(0, 0);
  query.Add("WinSize", QString::number(window.width()) + QLatin1Char('x') + QString::number(window.height()));
  // The first request has StartUpTime in place of the usage statistics; later ones send the
  // statistics gathered so far.
  if (FirstRequest) {
    query.Add("StartUpTime", GetUIEventStatistics().StartUpTime);
  } else {
    AddUsage(query);
  }
  return WithQuery(base, query);
}

QUrl TNorvaniaGetNewsAgent::MakeReleaseRequestString(int DBVersion) const {
  const QUrl base = settings_.PageUrl(QStringLiteral("/NorvaniaGetNews/getmatchingrelease.php"));
  if (!base.isValid()) return {};
  QueryBuilder query;
  query.Add("magic", settings_.ReleaseToken);
  query.Add("Product", Product);
  query.Add("DBVersion", DBVersion);
  query.Add("Format", QStringLiteral("nJSON"));
  return WithQuery(base, query);
}

QUrl TNorvaniaGetNewsAgent::MakeHelpRequestString(const QString& TabName, const QString& Topic) const {
  const QUrl base = settings_.PageUrl(QStringLiteral("/NorvaniaGetNews/gethelp.php"));
  if (!base.isValid()) return {};
  QueryBuilder query;
  // Must stay the first field: OpenHelpInBrowser takes the token out of its log line with a
  // pattern tied to the start of the query.
  query.Add("magic", settings_.NewsToken);
  query.Add("Product", Product);
  query.Add("TabName", TabName);
  query.Add("Topic", Topic);
  VersionParts().AddTo(query);
  query.Add("dbkey", DatabaseKey);
  query.Add("ServerAdress", ServerAdress);
  query.Add("DBName", DataBaseName);
  query.Add("UserID", UserId());
  query.Add("UserType", UserTypeFlags());
  AddUsage(query);
  return WithQuery(base, query);
}

QUrl TNorvaniaGetNewsAgent::MakeWuboMetricsRequestString(const QString& Action, int StepId) const {
  if (settings_.NewsToken.isEmpty()) return {};
  const QUrl base = settings_.PageUrl(QStringLiteral("/NorvaniaGetNews/wubo.php"));
  if (!base.isValid()) return {};
  QueryBuilder query;
  query.Add("magic", settings_.NewsToken);
  query.Add("snr", RunNumber);
  const QStringList version = VersionParts().parts;
  // The build is the fourth part of the version, so a version of three parts sends no such field.
  if (version.size() > 3) query.Add("build", version[3]);
  query.Add("db", DatabaseKey);
  query.Add("action", Action);
  query.Add("stepid", StepId);
  return WithQuery(base, query);
}

void TNorvaniaGetNewsAgent::WuboMetricsLog(const QString& Action, int StepId) {
  const QUrl url = MakeWuboMetricsRequestString(Action, StepId);
  if (!url.isValid()) return;
  QNetworkRequest request(url);
  // A redirect is followed only within the same scheme, host and port; one that leads elsewhere
  // ends the request with an error.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setTransferTimeout(30000);
  QNetworkReply* reply = network_->get(request);
  // Nothing else keeps this reply, so it deletes itself when finished, whether it succeeded or
  // failed.
  connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void TNorvaniaGetNewsAgent::Send(const QUrl& url, bool help) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setTransferTimeout(30000);
  QNetworkReply* reply = network_->get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply, help] {
    // deleteLater takes effect only after control is back in the event loop, so the handlers
    // called next can still read the reply. The finished signal also comes after errors and
    // time-outs, which is why both handlers look at the HTTP status.
    reply->deleteLater();
    if (help) OnHelpReply(reply);
    else OnReply(reply);
  });
}

void TNorvaniaGetNewsAgent::GetNews(TResponseCallback ResponseCallback, bool FirstRequest) {
  const QUrl url = MakeRequestString(FirstRequest);
  if (!url.isValid()) return;
  // Stored only once the address is known to be valid, so a call that sends nothing leaves an
  // earlier pending callback in place.
  getNewsUpdateCallback_ = std::move(ResponseCallback);
  Send(url, false);
}

// Uses the same callback member and reply fields as GetNews. If both requests are under way, each
// reply runs the callback that was stored last.
void TNorvaniaGetNewsAgent::GetCompatibleVersion(int DBVersion, TResponseCallback ResponseCallback) {
  const QUrl url = MakeReleaseRequestString(DBVersion);
  if (!url.isValid()) return;
  getNewsUpdateCallback_ = std::move(ResponseCallback);
  Send(url, false);
}

void TNorvaniaGetNewsAgent::OpenHelpInBrowser(const QString& TabName, const QString& Topic) {
  const QUrl url = MakeHelpRequestString(TabName, Topic);
  if (!url.isValid()) return;
  QUrl logged = url;
  QString query = logged.query(QUrl::FullyEncoded);
  // Turns "magic=T&Product=P" into "Product=P" for the log only; the request below is sent with
  // the unchanged address.
  query.replace(QRegularExpression(QStringLiteral("^magic=[^&]*&?")), QString());
  logged.setQuery(query, QUrl::StrictMode);
  LogPrint("OpenHelp: " + logged.toString(QUrl::FullyEncoded).toStdString(), LogPrintLevel_Event);
  Send(url, true);
}

void TNorvaniaGetNewsAgent::OnReply(QNetworkReply* reply) {
  // A request that failed without any reply changes nothing and calls nothing.
  if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
  ApplyReply(reply->read(kMaxReplyBytes));
  if (getNewsUpdateCallback_) {
    // The lambda holds its own copy, so a callback that starts another request, and thereby
    // replaces the member, does not destroy the function that is running.
    QTimer::singleShot(0, this, [this, callback = getNewsUpdateCallback_] { callback(*this); });
  }
}

void TNorvaniaGetNewsAgent::ApplyReply(const QByteArray& body) {
  LastUpdate = QDateTime::currentDateTime();
  RetreivedString = QString::fromUtf8(body);
  const QStringList lines = RetreivedString.split(QLatin1Char('\n'));
  const QStringList version = VersionParts().parts;
  bool releaseIsNumber = false;
  const int release = ReplyValue(lines, QStringLiteral("ReleaseNumber")).toInt(&releaseIsNumber);
  bool ownIsNumber = false;
  // The release is the third part of the version: 45 in "3.120.45". A shorter version or a part
  // that is no number counts as 0.
  const int ownRelease = version.size() > 2 ? version[2].toInt(&ownIsNumber) : 0;
  // With an own release of 45, a reply of 46 sets both flags from its lines; 45, or text that is
  // no number, leaves them as they were.
  if (releaseIsNumber && release > ownRelease) {
    NewRelease = ReplyValue(lines, QStringLiteral("NewVersion")) == QStringLiteral("true");
    NewUpdate = ReplyValue(lines, QStringLiteral("Update")) == QStringLiteral("true");
  }
  // The comparison is exact, so "True" or "1" counts as false. From here on each field is
  // overwritten, and a name the reply lacks empties its field.
  News = ReplyValue(lines, QStringLiteral("News")) == QStringLiteral("true");
  DownloadLink = ReplyValue(lines, QStringLiteral("DownloadLink"));
  NewsLink = ReplyValue(lines, QStringLiteral("NewsLink"));
  NewsText = ReplyValue(lines, QStringLiteral("NewsText"));
  NewsDate = ReplyValue(lines, QStringLiteral("NewsDate"));
  VersionNumber = ReplyValue(lines, QStringLiteral("VersionNumber"));
  DBVersion = ReplyValue(lines, QStringLiteral("DBVersion"));
}

TNorvaniaNews TNorvaniaGetNewsAgent::Answer() const {
  // The values are matched by position, and several neighbours are strings, so a swapped pair
  // would still compile.
  return {LastUpdate, News, NewRelease, NewUpdate, NewsText, NewsLink, NewsDate, DownloadLink, VersionNumber, DBVersion};
}

void TNorvaniaGetNewsAgent::OnHelpReply(QNetworkReply* reply) {
  // Without an HTTP answer the status becomes 0, so unlike OnReply this handler still acts and
  // opens the general help page.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QString body = QString::fromUtf8(reply->read(kMaxReplyBytes)).trimmed();
  LogPrint("HelpRequestCompletedHandler: " + std::to_string(status) + " \"" + body.toStdString() + "\"",
           LogPrintLevel_Event);
  // The whole trimmed body has to be one address.
  const QUrl page(body, QUrl::StrictMode);
  // Only an address on the maker's own host is opened; anything else gets the general help page.
  if (status == 200 && !body.isEmpty() && settings_.IsOwnAddress(page)) {
    OpenUrl(page);
  } else {
    OpenUrl(settings_.PageUrl(QStringLiteral("/help/")));
  }
}

}  // namespace quillon
