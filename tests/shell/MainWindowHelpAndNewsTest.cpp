// Help and news in the full edition, against a web service played on 127.0.0.1: the main window's
// help button, F1 and the "HelpIconClicked" event ask the news agent for the page's help and open
// its answer; with no help site the button is hidden, F1 does nothing visible and nothing is sent.
// Every news answer reaches the home page whole, and the settings page reads the same agent. The
// login form, the activity report form and the analyses' help follow the same rule.

#include <QDesktopServices>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>

#include "core/GlobalCallbacks.h"
#include "dialogs/analysis/TNorvaneAnalysisDialog.h"
#include "settings/NorvaneExportTemplateDialog.h"
#include "shell/TMainTabSelect.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/login/TQuillonLoginForm.h"
#include "views/home/TQuillonHomeFrame.h"
#include "settings/page/TQuillonSettingsFrame.h"
#include "widgets/TNorvanePathIcon.h"
#include "shell/support/LocalWebService.h"
#include "shell/support/LoginTestSupport.h"
#include "shell/support/SampleMainWindow.h"
#include "widgets/QuillonHelpAvailability.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon::test {

// Records the addresses the desktop is asked to open.
class UrlCatcher final : public QObject {
  Q_OBJECT

 public:
  // Addresses in the order they came in. The login test compares the whole list, so an address
  // opened twice would fail it as well.
  QList<QUrl> Opened;

 public slots:
  // QDesktopServices finds this slot by the text "Open" passed to setUrlHandler, not through a
  // pointer, so a rename here compiles and must be repeated there by hand.
  void Open(const QUrl& url) { Opened << url; }
};

namespace {

const QString kNewsPath = QStringLiteral("/NorvaniaGetNews/getnews.php");
const QString kHelpPath = QStringLiteral("/NorvaniaGetNews/gethelp.php");

// Takes what follows the first question mark and decodes it:
// "/NorvaniaGetNews/gethelp.php?TabName=TIME&Topic=ActivityReport" with the name "Topic" gives
// "ActivityReport". A field that is absent gives the same empty string as one sent empty.
QString Field(const QString& target, const QString& name)
{
    return QUrlQuery(target.section(QLatin1Char('?'), 1)).queryItemValue(name, QUrl::FullyDecoded);
}

// The requests of the server that went to Path.
QStringList TargetsOf(const LocalWebService& server, const QString& path)
{
    QStringList found;
    for (const QString& target : server.Targets()) {
        // Section 0 to 0 is the part before the question mark, or the whole target when there is
        // no query. Repeated requests stay in the list, which is what lets a size of 1 prove that
        // something was asked once.
        if (target.section(QLatin1Char('?'), 0, 0) == path)
            found << target;
    }
    return found;
}

// A test calls MakeAgent first and hands the bare pointer to OpenWindow. The window has to be gone
// before MakeAgent is called again, because that call destroys the earlier agent.
class MainWindowHelp : public SampleMainWindowFixture {
 protected:
  void SetUp() override
  {
      SampleMainWindowFixture::SetUp();
      ASSERT_TRUE(server.isListening());
      // This page is not fetched in the tests: the service returns its address as plain text and
      // the agent's OpenUrl merely records it.
      helpPage = QUrl(QStringLiteral("http://") + server.Settings().Host + QStringLiteral("/help/time.html"));
      server.Answer(kHelpPath, helpPage.toString().toUtf8());
  }

  // The agent for the window: the local service, or one without a host.
  void MakeAgent(bool WithHost)
  {
      // Works on a copy, so clearing the host leaves the server's own settings intact for the
      // addresses the tests build from them.
      TQuillonWebServiceSettings settings = server.Settings();
      if (!WithHost)
          settings.Host.clear();
      agent = std::make_unique<TNorvaniaGetNewsAgent>(settings);
      // Set before the agent reaches a window, so no help request can start a real browser.
      agent->OpenUrl = [this](const QUrl& url) { opened << url; };
  }

  // Runs the event loop a little (for requests that must not come).
  static void Spin() { WaitUntil([] { return false; }, 300); }

  // Declared before the agent and therefore destroyed after it.
  LocalWebService server;
  QUrl helpPage;
  std::unique_ptr<TNorvaniaGetNewsAgent> agent;
  // Collects over the whole test; neither MakeAgent nor a new window empties it.
  QList<QUrl> opened;
};

// A way of asking for help together with the TabName and Topic the request must then carry.
struct HelpCase {
  const char* Name;
  std::function<void(TQuillonMainForm&)> Ask;
  const char* TabName;
  const char* Topic;
};

// The window must be active for its keyboard shortcuts to be matched. A failed assertion leaves
// just this function: the key is not sent, and the caller runs on.
void PressF1(TQuillonMainForm& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
}

const HelpCase kHelpCases[] = {
    {"HelpButtonOnTheHomePage", [](TQuillonMainForm& w) { QTest::mouseClick(w.HelpButton(), Qt::LeftButton); },
     "HOME", ""},
    {"F1OnThePlanningBoard",
     [](TQuillonMainForm& w) {
         // The result needs no check of its own: on another page the request would not carry the
         // TabName "ZEPHRA".
         ShowPage(w, QZK_TAB_ZEPHRA, PageChangeBy::Click);
         PressF1(w);
     },
     "ZEPHRA", ""},
    {"HelpOfTheActivityReport", [](TQuillonMainForm&) { CallGlobalCallback("HelpIconClicked", 1); }, "TIME",
     "ActivityReport"},
    {"HelpWithoutTopic", [](TQuillonMainForm&) { CallGlobalCallback("HelpIconClicked", 0); }, "", ""},
};

// A class of its own, so that the plain tests on MainWindowHelp run once and not once per case.
class MainWindowHelpAsked : public MainWindowHelp, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(MainWindowHelpAsked, OpensTheHelpPageTheServiceNames)
{
    MakeAgent(true);
    OpenWindow(agent.get());
    EXPECT_TRUE(window->HelpButton()->isVisible());
    EXPECT_EQ(window->HelpButton()->toolTip(), QStringLiteral("Open help in web browser [F1]"));

    GetParam().Ask(*window);

    // The address arrives through a request to the service, so the event loop has to run before
    // the list can be compared.
    ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened, QList<QUrl>{helpPage});
    // Filtered by path, since opening a window with a host also sends a news request.
    const QStringList asked = TargetsOf(server, kHelpPath);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(Field(asked[0], QStringLiteral("TabName")), QString::fromLatin1(GetParam().TabName));
    EXPECT_EQ(Field(asked[0], QStringLiteral("Topic")), QString::fromLatin1(GetParam().Topic));
    EXPECT_EQ(Field(asked[0], QStringLiteral("Product")), TNorvaniaGetNewsAgent::kProductFull);
    EXPECT_TRUE(messages->Shown().empty());
}

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, MainWindowHelpAsked, ::testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowHelp, WithoutAHelpSiteTheButtonIsHiddenAndF1AndTheEventsSendNothing)
{
    // An agent without a host must behave exactly like no agent; the first round makes one but
    // does not hand it over.
    for (const bool withAgent : {false, true}) {
        SCOPED_TRACE(withAgent ? "an agent without a host" : "no agent");
        MakeAgent(false);
        OpenWindow(withAgent ? agent.get() : nullptr);
        EXPECT_FALSE(window->IsHelpAvailable());
        EXPECT_FALSE(window->HelpButton()->isVisible());
        EXPECT_FALSE(QuillonHelp_IsAvailable());
        EXPECT_TRUE(NorvaneAnalysisDialog_HelpUrl(QStringLiteral("criticality_analysis")).isEmpty());
        EXPECT_TRUE(NorvaneExportTemplateDialog_HelpUrl(QStringLiteral("export_templates")).isEmpty());

        PressF1(*window);
        window->iHelpClick();
        CallGlobalCallback("HelpIconClicked", 1);
        Spin();
        // Taken unfiltered, so a news request at start-up would fail this too.
        EXPECT_TRUE(server.Targets().isEmpty());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(messages->Shown().empty());
        // Closes the window before the next round replaces the agent it was handed.
        window.reset();
    }
}

TEST_F(MainWindowHelp, TheActivityReportAndTheAnalysesOfferHelpOnlyWithAHelpSite)
{
    MakeAgent(false);
    OpenWindow(agent.get());
    {
        // The form is on the stack but has the window as parent. The inner block ends its life
        // before the window is reset, which would otherwise delete it a second time. The test does
        // not show the form, hence isHidden, the button's own state, instead of isVisible.
        TQuillonActivityReportForm form(window.get());
        EXPECT_TRUE(form.findChild<QToolButton*>(QStringLiteral("iHelp"))->isHidden());
    }
    window.reset();

    MakeAgent(true);
    OpenWindow(agent.get());
    // The name goes into the fragment, as the next check shows with "#export_templates"; for an
    // empty name just the part before it is compared.
    EXPECT_EQ(NorvaneAnalysisDialog_HelpUrl(QString()).adjusted(QUrl::RemoveFragment),
              QUrl(QStringLiteral("http://") + server.Settings().Host + QStringLiteral("/help/")));
    EXPECT_EQ(NorvaneExportTemplateDialog_HelpUrl(QStringLiteral("export_templates")),
              QUrl(QStringLiteral("http://") + server.Settings().Host + QStringLiteral("/help/#export_templates")));
    TQuillonActivityReportForm form(window.get());
    auto* help = form.findChild<QToolButton*>(QStringLiteral("iHelp"));
    EXPECT_FALSE(help->isHidden());
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }, 10000));
    const QStringList asked = TargetsOf(server, kHelpPath);
    ASSERT_EQ(asked.size(), 1);
    // The form names its own tab: the window was not moved to the time page.
    EXPECT_EQ(Field(asked[0], QStringLiteral("TabName")), QStringLiteral("TIME"));
    EXPECT_EQ(Field(asked[0], QStringLiteral("Topic")), QStringLiteral("ActivityReport"));
}

TEST_F(MainWindowHelp, EveryNewsAnswerReachesTheHomePageWholeAndTheSettingsPageReadsIt)
{
    // One name and value per line. It must be in place before the window opens, because the
    // start-up request fetches it. NewVersion ends up in NewRelease and Update in NewUpdate.
    const QByteArray firstAnswer = "News=true\nNewsText=The spring release is out\nNewsLink=https://example.org/n\n"
                                   "NewsDate=2026-03-02\nReleaseNumber=9999\nNewVersion=true\nUpdate=true\n"
                                   "DownloadLink=https://example.org/get\nVersionNumber=2.99.9999.1\nDBVersion=99\n";
    server.Answer(kNewsPath, firstAnswer);
    MakeAgent(true);
    OpenWindow(agent.get());
    // LastUpdate stays invalid until an answer has come in, so it marks the arrival.
    ASSERT_TRUE(WaitUntil([&] { return window->HomeFrame()->News().LastUpdate.isValid(); }, 10000));

    const TNorvaniaNews& news = window->HomeFrame()->News();
    EXPECT_TRUE(news.News);
    EXPECT_TRUE(news.NewRelease);
    EXPECT_TRUE(news.NewUpdate);
    EXPECT_EQ(news.NewsText, QStringLiteral("The spring release is out"));
    EXPECT_EQ(news.NewsLink, QStringLiteral("https://example.org/n"));
    EXPECT_EQ(news.NewsDate, QStringLiteral("2026-03-02"));
    EXPECT_EQ(news.DownloadLink, QStringLiteral("https://example.org/get"));
    EXPECT_EQ(news.VersionNumber, QStringLiteral("2.99.9999.1"));
    EXPECT_EQ(news.DBVersion, QStringLiteral("99"));
    // The strip shows it; its link points away from the web service's host, so it is not offered.
    EXPECT_EQ(window->HomeFrame()->NewsTitle()->text(), QStringLiteral("News: "));
    EXPECT_EQ(window->HomeFrame()->NewsText()->text(), QStringLiteral("The spring release is out"));
    EXPECT_TRUE(window->HomeFrame()->NewsLinkButton()->isHidden());
    // The start-up request, with what the window knows of the installation.
    const QStringList asked = TargetsOf(server, kNewsPath);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(Field(asked[0], QStringLiteral("StartUpTime")).isEmpty());
    EXPECT_NE(Field(asked[0], QStringLiteral("NoOfProjects")), QStringLiteral("0"));
    EXPECT_EQ(Field(asked[0], QStringLiteral("Product")), TNorvaniaGetNewsAgent::kProductFull);

    ShowPage(*window, QZK_TAB_SETTINGS, PageChangeBy::Click);
    ASSERT_NE(window->SettingsFrame(), nullptr);
    EXPECT_EQ(window->SettingsFrame()->NewsAgent(), agent.get());
    // The settings page reads the answer from the agent it was handed.
    const auto settingsNews = [&] { return qobject_cast<TNorvaniaGetNewsAgent*>(window->SettingsFrame()->NewsAgent())->Answer(); };
    EXPECT_EQ(settingsNews(), news);

    // A later answer without news still tells of the release: the home page gets it too.
    server.Answer(kNewsPath, "News=false\nReleaseNumber=9999\nNewVersion=true\nUpdate=false\n"
                             "DownloadLink=https://example.org/get2\n");
    ShowPage(*window, QZK_TAB_HOME, PageChangeBy::Click);
    // Restarts the timer at one millisecond to bring on the next request without waiting for the
    // regular interval; it is stopped again below so that it does not go on asking during the
    // checks.
    window->GetNewsTimer()->start(1);
    ASSERT_TRUE(WaitUntil([&] { return !window->HomeFrame()->News().News; }, 10000));
    window->GetNewsTimer()->stop();
    EXPECT_TRUE(window->HomeFrame()->News().NewRelease);
    EXPECT_FALSE(window->HomeFrame()->News().NewUpdate);
    EXPECT_EQ(window->HomeFrame()->News().DownloadLink, QStringLiteral("https://example.org/get2"));
    // The second answer has no NewsText line, and the text of the first is gone: an answer
    // replaces the earlier one and is not merged into it.
    EXPECT_TRUE(window->HomeFrame()->News().NewsText.isEmpty());
    EXPECT_EQ(settingsNews().DownloadLink, QStringLiteral("https://example.org/get2"));
}

TEST_F(MainWindowHelp, WithoutAHostNoNewsAreAskedFor)
{
    MakeAgent(false);
    OpenWindow(agent.get());
    // Gives a periodic request the chance to go out within the wait, beyond the one at start-up.
    window->GetNewsTimer()->start(1);
    Spin();
    EXPECT_TRUE(server.Targets().isEmpty());
    EXPECT_FALSE(window->HomeFrame()->News().LastUpdate.isValid());
    // The About page's installation facts do not wait for a web service.
    const db::ConnectionParams& params = window->DataModule()->GetConnection()->Params();
    // The window fills these in from its connection, so they are there although no answer has
    // come.
    EXPECT_EQ(agent->DataBaseName, QString::fromStdString(params.database));
    EXPECT_EQ(agent->ServerAdress, QString::fromStdString(params.host));
    EXPECT_GT(agent->NoOfProjects, 0);
}

struct LoginHelpCase {
  const char* Name;
  // Decides the set-up and is also the visibility expected of the button.
  bool WithHost;
};

class LoginFormHelp : public ::testing::TestWithParam<LoginHelpCase> {};

TEST_P(LoginFormHelp, TheHelpButtonShowsAndWorksOnlyWithAHelpSite)
{
    LocalWebService server;
    QTemporaryDir home;
    TQuillonLoginFormOptions options;
    // A temporary folder and no keyring keep the form away from the login data of whoever runs the
    // test.
    options.HomeFolder = home.path();
    options.UseKeyring = false;
    options.WebService = server.Settings();
    if (!GetParam().WithHost)
        options.WebService.Host.clear();
    UrlCatcher catcher;
    // The handler applies to the whole process, for the http scheme.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
    {
        TQuillonLoginForm form(options);
        // A child counts as visible only once its window is shown.
        form.show();
        auto* help = form.findChild<QToolButton*>(QStringLiteral("iHelp"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->isVisible(), GetParam().WithHost);
        // Without a host the button is hidden, not disabled.
        EXPECT_TRUE(help->isEnabled());
        if (GetParam().WithHost) {
            QTest::mouseClick(help, Qt::LeftButton);
            // Compared without a wait: the login form opens a fixed address during the click and
            // does not ask the service for one first.
            EXPECT_EQ(catcher.Opened,
                      QList<QUrl>{QUrl(QStringLiteral("http://") + server.Settings().Host +
                                       QStringLiteral("/helplogin/"))});
        }
    }
    // Taken off again because the catcher is local to this test and later tests must not reach it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

INSTANTIATE_TEST_SUITE_P(Sites, LoginFormHelp,
                         ::testing::Values(LoginHelpCase{"WithAHelpSite", true}, LoginHelpCase{"WithoutOne", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test

#include "MainWindowHelpAndNewsTest.moc"
