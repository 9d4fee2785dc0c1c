// The news and help agent against a web service on 127.0.0.1: the version and installation fields
// of its requests, their encoding, the reading of replies, which help replies are opened, and that
// nothing at all is sent while no host is configured.

#include <gtest/gtest.h>

#include <QUrlQuery>

#include "core/accounts/NorvaneCurrentUser.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/support/LocalWebService.h"
#include "shell/support/LoginTestSupport.h"

namespace quillon {
namespace {

using test::LocalWebService;

// None of these tests registers an answer for this path, yet NewsTarget waits for the callback of
// each request it sends. GetNews therefore has to call back whatever the server replies.
const QString kNewsPath = QStringLiteral("/NorvaniaGetNews/getnews.php");
const QString kReleasePath = QStringLiteral("/NorvaniaGetNews/getmatchingrelease.php");
const QString kHelpPath = QStringLiteral("/NorvaniaGetNews/gethelp.php");

// The query of a request target as name/value pairs in the order sent, values decoded.
QList<QPair<QString, QString>> Fields(const QString& target) {
  // Everything after the first question mark is parsed before it is decoded. An ampersand left
  // unencoded in a value therefore splits into an extra pair here and shows up in the list of
  // names.
  return QUrlQuery(target.section(QLatin1Char('?'), 1)).queryItems(QUrl::FullyDecoded);
}
QStringList Names(const QString& target) {
  QStringList names;
  for (const auto& field : Fields(target)) names << field.first;
  return names;
}
// The marker tells a field that was not sent from one sent empty: a target with "Build=" gives an
// empty text, one without Build gives "<absent>". With duplicate names the first one counts.
QString Field(const QString& target, const QString& name) {
  for (const auto& field : Fields(target)) {
    if (field.first == name) return field.second;
  }
  return QStringLiteral("<absent>");
}

// Each test gets its own listening server and an agent set up with that server's settings. The
// agent's OpenUrl is replaced, so no browser starts and the addresses collect in opened_. The
// current login lives outside the fixture, so it is cleared before and after each test; otherwise
// one test's user would turn up in the next test's request.
class NewsAgent : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test waits ten seconds for a
    // server that never listened.
    ASSERT_TRUE(server_.isListening());
    ClearCurrentLogin();
    agent_ = std::make_unique<TNorvaniaGetNewsAgent>(server_.Settings());
    agent_->OpenUrl = [this](const QUrl& url) { opened_ << url; };
  }
  void TearDown() override { ClearCurrentLogin(); }

  // Sends the news request and returns the target the server saw.
  QString NewsTarget(bool first) {
    // Once the callback has run the server has seen the request, so its first target can be read.
    // The helper suits one call per test: callbacks_ is not reset, so a second call would not
    // wait, and the first target would be returned again. If nothing arrived, value(0) gives an
    // empty text instead of reading past the end.
    agent_->GetNews([this](TNorvaniaGetNewsAgent&) { ++callbacks_; }, first);
    EXPECT_TRUE(test::WaitUntil([&] { return callbacks_ > 0; }, 10000));
    return server_.Targets().value(0);
  }

  // Declared before agent_, so the server is destroyed after the agent that talks to it.
  LocalWebService server_;
  std::unique_ptr<TNorvaniaGetNewsAgent> agent_;
  QList<QUrl> opened_;
  int callbacks_ = 0;
};

TEST_F(NewsAgent, WithoutAHostNothingIsSentAndNothingIsCalled) {
  TQuillonWebServiceSettings settings = server_.Settings();
  // The other settings stay those of the listening server, so the missing host alone decides the
  // outcome.
  settings.Host.clear();
  TNorvaniaGetNewsAgent agent(settings);
  agent.OpenUrl = [this](const QUrl& url) { opened_ << url; };
  EXPECT_FALSE(agent.MakeRequestString(true).isValid());
  agent.GetNews([this](TNorvaniaGetNewsAgent&) { ++callbacks_; }, true);
  agent.GetCompatibleVersion(57, [this](TNorvaniaGetNewsAgent&) { ++callbacks_; });
  agent.OpenHelpInBrowser(QStringLiteral("Home"), QStringLiteral("Topic"));
  // The condition never holds, so this always waits the full 300 ms, which gives a late request or
  // callback time to show. The false result is expected and ignored.
  test::WaitUntil([] { return false; }, 300);
  EXPECT_TRUE(server_.Targets().isEmpty());
  EXPECT_EQ(callbacks_, 0);
  EXPECT_TRUE(opened_.isEmpty());
}

struct VersionCase {
  const char* name;
  const char* version;
  QStringList sent;  // MajorVersion, DBVersion, Release, Build as far as present
};

// NewsAgent is already a complete test fixture, so only the parameter interface is added to it.
// The other two parameterised fixtures below are built the same way.
class NewsAgentVersion : public NewsAgent, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(NewsAgentVersion, SendsTheVersionPartsTheTextHas) {
  agent_->AppVersion = QString::fromLatin1(GetParam().version);
  const QString target = NewsTarget(true);
  const QStringList names{QStringLiteral("MajorVersion"), QStringLiteral("DBVersion"), QStringLiteral("Release"),
                          QStringLiteral("Build")};
  for (qsizetype i = 0; i < names.size(); ++i) {
    // The fallback is the same marker that Field returns. For "2.57" the list ends after two
    // entries, so Release and Build are expected as "<absent>": a missing part has to be left out,
    // not sent empty.
    EXPECT_EQ(Field(target, names[i]), GetParam().sent.value(i, QStringLiteral("<absent>"))) << names[i].toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewsAgentVersion,
                         ::testing::Values(VersionCase{"FourParts", "2.57.3.1234",
                                                       {QStringLiteral("2"), QStringLiteral("57"), QStringLiteral("3"),
                                                        QStringLiteral("1234")}},
                                           VersionCase{"TwoParts", "2.57", {QStringLiteral("2"), QStringLiteral("57")}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewsAgent, TheFirstNewsRequestCarriesTheFieldsInOrderWithEveryValueEncoded) {
  agent_->AppVersion = QStringLiteral("2.57.3.1234");
  // The values hold characters that mean something in an address. Sent raw, "db host&x=1" would
  // end the field at "db host" and add a field x, and the # in the database name would start a
  // fragment and cut off the rest of the query.
  agent_->ServerAdress = QStringLiteral("db host&x=1");
  agent_->DataBaseName = QStringLiteral("Plans #2+3");
  agent_->DatabaseKey = QStringLiteral("k/e y");
  agent_->NoOfProjects = 4;
  const QString target = NewsTarget(true);

  EXPECT_TRUE(target.startsWith(kNewsPath + QLatin1Char('?'))) << target.toStdString();
  // Comparing the whole list checks order and completeness at once: a field added to the request,
  // dropped or moved makes this fail.
  EXPECT_EQ(Names(target), (QStringList{QStringLiteral("magic"),        QStringLiteral("Product"),
                                        QStringLiteral("MajorVersion"), QStringLiteral("DBVersion"),
                                        QStringLiteral("Release"),      QStringLiteral("Build"),
                                        QStringLiteral("dbkey"),        QStringLiteral("ServerAdress"),
                                        QStringLiteral("DBName"),       QStringLiteral("NoOfProjects"),
                                        QStringLiteral("NoOfActs"),     QStringLiteral("NoOfActivePP"),
                                        QStringLiteral("NoOfDevs"),     QStringLiteral("NoOfUsers"),
                                        QStringLiteral("UserID"),       QStringLiteral("UserType"),
                                        QStringLiteral("OSVersion"),    QStringLiteral("ScreenSize"),
                                        QStringLiteral("ScreenScale"),  QStringLiteral("WinSize"),
                                        QStringLiteral("StartUpTime")}));
  EXPECT_EQ(Field(target, QStringLiteral("magic")), QStringLiteral("abcdefghijkl"));
  EXPECT_EQ(Field(target, QStringLiteral("Product")), QStringLiteral("QuillonMACx86"));
  EXPECT_EQ(Field(target, QStringLiteral("ServerAdress")), QStringLiteral("db host&x=1"));
  EXPECT_EQ(Field(target, QStringLiteral("DBName")), QStringLiteral("Plans #2+3"));
  EXPECT_EQ(Field(target, QStringLiteral("dbkey")), QStringLiteral("k/e y"));
  EXPECT_EQ(Field(target, QStringLiteral("NoOfProjects")), QStringLiteral("4"));
  // Nothing of the values leaks into the query's structure.
  EXPECT_FALSE(target.contains(QStringLiteral("x=1")));
  EXPECT_FALSE(target.contains(QLatin1Char('#')));
}

TEST_F(NewsAgent, LaterNewsRequestsCarryTheUsageStatisticsAndAServiceLoginIsUserZeroOfType256) {
  // The agent was built in SetUp while nobody was logged in, so the user fields have to come from
  // the login as it is when the request is made.
  SetCurrentLogin("postgres", "Plans", true);
  const QString target = NewsTarget(false);
  // Only the part after WinSize is compared, where a first request has StartUpTime instead.
  // Without a WinSize field indexOf gives -1, mid(0) returns the whole list and the comparison
  // fails.
  EXPECT_EQ(Names(target).mid(Names(target).indexOf(QStringLiteral("WinSize")) + 1),
            (QStringList{QStringLiteral("EventCount"), QStringLiteral("UsageMask"), QStringLiteral("RunningTime"),
                         QStringLiteral("Scheduler"), QStringLiteral("Update"), QStringLiteral("EventLog")}));
  EXPECT_EQ(Field(target, QStringLiteral("UserID")), QStringLiteral("0"));
  EXPECT_EQ(Field(target, QStringLiteral("UserType")), QStringLiteral("256"));
}

TEST_F(NewsAgent, TheReleaseRequestAndItsReplyReachTheCallback) {
  // The reply is one name=value pair per line. It has to be registered before the request goes
  // out.
  server_.Answer(kReleasePath, "DBVersion=58\nVersionNumber=2.58.1.900\nDownloadLink=https://x/inst.pkg\n"
                               "NewsLink=https://x/news\n");
  agent_->GetCompatibleVersion(58, [this](TNorvaniaGetNewsAgent& agent) {
    ++callbacks_;
    // The callback is handed the very agent that sent the request, so callers can read the reply
    // from its fields.
    EXPECT_EQ(&agent, agent_.get());
  });
  ASSERT_TRUE(test::WaitUntil([&] { return callbacks_ == 1; }, 10000));
  // The complete target is compared, so an extra field would fail too. The 58 comes from the
  // call's argument; AppVersion is not set in this test.
  EXPECT_EQ(server_.Targets().value(0), kReleasePath + QStringLiteral("?magic=ABCDE&Product=QuillonMACx86&DBVersion=58&Format=nJSON"));
  EXPECT_EQ(agent_->DBVersion, QStringLiteral("58"));
  EXPECT_EQ(agent_->VersionNumber, QStringLiteral("2.58.1.900"));
  EXPECT_EQ(agent_->DownloadLink, QStringLiteral("https://x/inst.pkg"));
  EXPECT_EQ(agent_->NewsLink, QStringLiteral("https://x/news"));
}

struct ReplyCase {
  const char* name;
  const char* release;  // the program's release part
  const char* body;
  bool newRelease, newUpdate, news;
};

class NewsAgentReply : public NewsAgent, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(NewsAgentReply, SetsTheFlagsAsTheReplySays) {
  const ReplyCase& c = GetParam();
  agent_->AppVersion = QStringLiteral("2.57.") + QString::fromLatin1(c.release) + QStringLiteral(".1");
  // Both flags start as true so that a flag the reply switches off can be told from one it leaves
  // alone.
  agent_->NewRelease = true;
  agent_->NewUpdate = true;
  agent_->ApplyReply(c.body);
  EXPECT_EQ(agent_->NewRelease, c.newRelease);
  EXPECT_EQ(agent_->NewUpdate, c.newUpdate);
  EXPECT_EQ(agent_->News, c.news);
}

// Release 4 against the program's 3 lets the reply set the flags, and "yes" does not count as
// true, so NewUpdate goes off. Release 4 against 4, or a number that cannot be read, leaves both
// flags at true although the reply says false. Field names match in any case, but the value "TRUE"
// does not switch News on.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewsAgentReply,
    ::testing::Values(ReplyCase{"NewerRelease", "3", "ReleaseNumber=4\nNewVersion=true\nUpdate=yes\n", true, false, false},
                      ReplyCase{"SameRelease", "4", "ReleaseNumber=4\nNewVersion=false\nUpdate=false\n", true, true, false},
                      ReplyCase{"NamesIgnoreCase", "3", "releasenumber=5\nnewversion=true\nUPDATE=true\nnews=true\n", true,
                                true, true},
                      ReplyCase{"NewsInCapitals", "3", "News=TRUE\n", true, true, false},
                      ReplyCase{"NotANumber", "3", "ReleaseNumber=four\nNewVersion=false\n", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct HelpCase {
  const char* name;
  int status;
  // The reply body; "{own}" stands for this server's address.
  const char* body;
  const char* opened;  // path on this server that is opened
};

class NewsAgentHelp : public NewsAgent, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(NewsAgentHelp, OpensOnlyAnAddressOnTheOwnHostAndOtherwiseTheGeneralHelp) {
  const HelpCase& c = GetParam();
  // The port is known only at run time, so the cases hold "{own}" and bare paths, which are
  // completed here.
  const QString own = QStringLiteral("http://127.0.0.1:") + QString::number(server_.serverPort());
  server_.Answer(kHelpPath, QString::fromLatin1(c.body).replace(QStringLiteral("{own}"), own).toUtf8(), c.status);
  agent_->OpenHelpInBrowser(QStringLiteral("Planning Board"), QStringLiteral("Dependencies & Risks"));
  // OpenHelpInBrowser takes no callback, so the opened address itself is the sign that the reply
  // was handled.
  ASSERT_TRUE(test::WaitUntil([&] { return !opened_.isEmpty(); }, 10000));
  EXPECT_EQ(opened_, QList<QUrl>{QUrl(own + QString::fromLatin1(c.opened))});
  const QString target = server_.Targets().value(0);
  EXPECT_EQ(Field(target, QStringLiteral("TabName")), QStringLiteral("Planning Board"));
  EXPECT_EQ(Field(target, QStringLiteral("Topic")), QStringLiteral("Dependencies & Risks"));
}

// In the last case the body is an acceptable address, so only the status 404 sends the user to
// /help/. The file address and the one on another host arrive with status 200 and are turned down
// for what they point to.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewsAgentHelp,
    ::testing::Values(HelpCase{"PageOnTheOwnHost", 200, "{own}/help/board/dependencies", "/help/board/dependencies"},
                      HelpCase{"AnotherHost", 200, "https://elsewhere.example/help", "/help/"},
                      HelpCase{"LocalFile", 200, "file:///etc/passwd", "/help/"},
                      HelpCase{"EmptyBody", 200, "", "/help/"},
                      HelpCase{"ErrorStatus", 404, "{own}/help/x", "/help/"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
