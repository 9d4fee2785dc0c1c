// The demo edition's news and help agent and its named events, started from the start form over
// the sample portfolio: its help buttons (the start form's and the main window's) show and work
// where a help site is configured and are hidden where none is, its requests name the demo's
// product, its news reach the home page, and its main window answers the jumps and help but
// neither "ActCompleted" nor "OpenCoOpWindow".

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/Clock.h"
#include "core/GlobalCallbacks.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "demo/QuillonDemo.h"
#include "dialogs/analysis/TNorvaneAnalysisDialog.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "shell/TMainTabSelect.h"
#include "shell/TQuillonMainForm.h"
#include "shell/support/PageChange.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/board/page/TZephraFrame.h"
#include "shell/support/LocalWebService.h"
#include "support/SampleDatabase.h"
#include "widgets/CheckMarkAnimator.h"
#include "widgets/MessageService.h"
#include "widgets/QtMainThreadDispatcher.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon::test {

// Records the addresses the desktop is asked to open.
class DemoUrlCatcher final : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> Opened;

 public slots:
  // Qt calls this by its name, given as text to setUrlHandler, so it must stay a slot with a
  // single QUrl parameter. Renaming it would still compile, but no address would be recorded.
  void Open(const QUrl& url) { Opened << url; }
};

namespace {

const QString kHelpRequestPath = QStringLiteral("/NorvaniaGetNews/gethelp.php");
const QString kNewsRequestPath = QStringLiteral("/NorvaniaGetNews/getnews.php");

// Takes what follows the first question mark and returns the named value decoded. For
// "/a?Product=X&TabName=HOME" and "TabName" that is "HOME". A missing field or a target without a
// query gives an empty string.
QString QueryField(const QString& target, const QString& name)
{
    return QUrlQuery(target.section(QLatin1Char('?'), 1)).queryItemValue(name, QUrl::FullyDecoded);
}

// Keeps the event loop running while it waits, so network replies and queued calls can arrive. A
// plain sleep would block them. It gives false once the time is up.
bool Eventually(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Each test calls MakeForm first and then Start, which needs the form. The server, the folder and
// the message service belong to the fixture, so no test sees the requests or files of another.
class DemoHelp : public ::testing::Test {
 protected:
  void SetUp() override
  {
      ASSERT_TRUE(server_.isListening());
      InstallQtMainThreadDispatcher();
      // Holds the time still at two days after the sample's base date plus 0.4 of a day, which is
      // 9 hours and 36 minutes, so results do not depend on the day of the run.
      SetClock(std::make_shared<FixedClock>(IncDay(sample::SampleBaseDate(), 2) + 0.4));
      places_.TemplateFile = QString::fromStdString((folder_.Path() / "TheQuillonDemo.db").string());
      // The test works on its own copy of the sample database in the temporary folder and leaves
      // the shared template unchanged.
      std::filesystem::copy_file(SampleTemplate(), folder_.Path() / "TheQuillonDemo.db");
      places_.PersonalFolder = QString::fromStdString((folder_.Path() / "data" / "TheQuillon").string());
      places_.HomeFolder = QString::fromStdString((folder_.Path() / "home").string());
      // Addresses with the scheme http now go to the catcher instead of a browser. Other schemes,
      // https among them, are not redirected.
      QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "Open");
  }
  void TearDown() override
  {
      // The handler refers to catcher_, which dies with the fixture, so it must be unset first.
      QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
      // The windows go before the user, the login, the clock and the dispatcher are reset, because
      // their destructors may still use them. Those four are process-wide and would otherwise
      // carry over into the next test.
      started_.reset();
      form_.reset();
      SetCurrentUser(nullptr);
      ClearCurrentLogin();
      SetClock(nullptr);
      MainThreadDispatcher::Install(nullptr);
  }

  // The start form over the places, with the local web service or without a host.
  void MakeForm(bool WithHelpSite)
  {
      // Clearing the host is the only difference between the two setups. The server listens in
      // both, so it can show that no request came.
      places_.WebService = server_.Settings();
      if (!WithHelpSite)
          places_.WebService.Host.clear();
      form_ = std::make_unique<TForm1>(places_, QStringList{});
      // The main window arrives through this signal, and started_ takes ownership of it. The
      // connection must exist before the start button's handler runs.
      QObject::connect(form_.get(), &TForm1::Started, form_.get(),
                       [this](TQuillonMainForm* window) { started_.reset(window); });
      form_->show();
  }
  void Start()
  {
      form_->bStartClick();
      ASSERT_TRUE(started_);
      started_->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(started_.get()));
  }
  QStringList TargetsOf(const QString& path) const
  {
      // Compares only the part before the question mark and keeps the order in which the requests
      // came.
      QStringList found;
      for (const QString& target : server_.Targets()) {
          if (target.section(QLatin1Char('?'), 0, 0) == path)
              found << target;
      }
      return found;
  }
  QToolButton* StartFormHelp() const { return form_->findChild<QToolButton*>(QStringLiteral("iHelp")); }

  // Members are destroyed in reverse order, so the windows declared last go first, while the
  // server, folder and message service still exist. messages_ must also stand before
  // messageGuard_, which is built from it.
  LocalWebService server_;
  TempFolder folder_;
  TQuillonDemoPlaces places_;
  DemoUrlCatcher catcher_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TQuillonMainForm> started_;
};

TEST_F(DemoHelp, WithAHelpSiteEveryHelpButtonShowsAndOpensHelpForTheDemo)
{
    const QString site = QStringLiteral("http://") + server_.Settings().Host;
    // The reply's body is itself the address that the main window must then open.
    server_.Answer(kHelpRequestPath, (site + QStringLiteral("/help/demo-home.html")).toUtf8());
    MakeForm(true);
    ASSERT_NE(StartFormHelp(), nullptr);
    EXPECT_TRUE(StartFormHelp()->isVisible());
    QTest::mouseClick(StartFormHelp(), Qt::LeftButton);
    // The start form opens the login page of the help site directly. It does not ask the server,
    // as the single help request counted further down confirms.
    EXPECT_EQ(catcher_.Opened, QList<QUrl>{QUrl(site + QStringLiteral("/helplogin/"))});

    Start();
    TNorvaniaGetNewsAgent* agent = started_->GetNewsAgent();
    ASSERT_NE(agent, nullptr);
    // As a child of the main window, the agent is deleted along with it.
    EXPECT_EQ(agent->parent(), started_.get());
    EXPECT_EQ(agent->Product, TNorvaniaGetNewsAgent::kProductDemo);
    EXPECT_TRUE(started_->HelpButton()->isVisible());

    // Without this the start form's address would still be in the list and the wait below would
    // end at once.
    catcher_.Opened.clear();
    QTest::mouseClick(started_->HelpButton(), Qt::LeftButton);
    // The main window first asks the server and opens the address only when the reply is in, so
    // the click alone is not enough.
    ASSERT_TRUE(Eventually([&] { return !catcher_.Opened.isEmpty(); }));
    EXPECT_EQ(catcher_.Opened, QList<QUrl>{QUrl(site + QStringLiteral("/help/demo-home.html"))});
    const QStringList asked = TargetsOf(kHelpRequestPath);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QueryField(asked[0], QStringLiteral("Product")), TNorvaniaGetNewsAgent::kProductDemo);
    EXPECT_EQ(QueryField(asked[0], QStringLiteral("TabName")), QStringLiteral("HOME"));

    // The activity report's help goes the same way; the analyses link to the same help pages.
    TQuillonActivityReportForm report(started_.get());
    // The report is never shown, so isVisible() would be false in either case. isHidden() tells
    // whether the button itself was hidden.
    EXPECT_FALSE(report.findChild<QToolButton*>(QStringLiteral("iHelp"))->isHidden());
    EXPECT_EQ(NorvaneAnalysisDialog_HelpUrl(QStringLiteral("criticality_analysis")).adjusted(QUrl::RemoveFragment),
              QUrl(site + QStringLiteral("/help/")));
    EXPECT_TRUE(messages_->Shown().empty());
}

// Without a help site the main window's question mark stays, for the tour's chapters of the page
// (the help step of the tour points at it); the other help buttons hide and nothing leaves.
TEST_F(DemoHelp, WithoutAHelpSiteOnlyTheToursHelpAndNothingIsSent)
{
    MakeForm(false);
    ASSERT_NE(StartFormHelp(), nullptr);
    EXPECT_FALSE(StartFormHelp()->isVisible());
    // The hidden button cannot be clicked, so its handler is called directly. It must do nothing
    // by itself and not rely on the button being out of reach.
    form_->iHelpClick();
    EXPECT_TRUE(catcher_.Opened.isEmpty());

    Start();
    ASSERT_NE(started_->GetNewsAgent(), nullptr);
    EXPECT_FALSE(started_->IsHelpAvailable());
    EXPECT_TRUE(started_->HelpButton()->isVisible());
    // Qt matches a window's shortcuts only while it is active. Without the wait F1 could go
    // unheard, and the test would pass without having tried it.
    started_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(started_.get()));
    QTest::keyClick(started_.get(), Qt::Key_F1);
    CallGlobalCallback("HelpIconClicked", 1);
    TQuillonActivityReportForm report(started_.get());
    EXPECT_TRUE(report.findChild<QToolButton*>(QStringLiteral("iHelp"))->isHidden());
    EXPECT_TRUE(NorvaneAnalysisDialog_HelpUrl(QStringLiteral("criticality_analysis")).isEmpty());
    // Nothing signals that a request was not sent, so the event loop gets 300 ms in which a late
    // one would turn up.
    QTest::qWait(300);
    EXPECT_TRUE(server_.Targets().isEmpty());
    EXPECT_TRUE(catcher_.Opened.isEmpty());
    EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(DemoHelp, TheNewsOfTheDemoReachItsHomePage)
{
    // The reply is plain text with one key=value pair per line. The checks below follow the news
    // flag, the text and the link through to the home page.
    server_.Answer(kNewsRequestPath, "News=true\nNewsText=Try the planning board\nReleaseNumber=9999\n"
                                     "NewVersion=true\nUpdate=true\nDownloadLink=https://example.org/demo\n");
    MakeForm(true);
    Start();
    ASSERT_NE(started_->HomeFrame(), nullptr);
    // A valid LastUpdate marks that the reply has been taken over. Reading the other fields
    // earlier would give their values from before the news.
    ASSERT_TRUE(Eventually([&] { return started_->HomeFrame()->News().LastUpdate.isValid(); }));
    EXPECT_TRUE(started_->HomeFrame()->News().News);
    EXPECT_EQ(started_->HomeFrame()->News().NewsText, QStringLiteral("Try the planning board"));
    EXPECT_TRUE(started_->HomeFrame()->News().NewRelease);
    EXPECT_EQ(started_->HomeFrame()->News().DownloadLink, QStringLiteral("https://example.org/demo"));
    const QStringList asked = TargetsOf(kNewsRequestPath);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QueryField(asked[0], QStringLiteral("Product")), TNorvaniaGetNewsAgent::kProductDemo);
}

TEST_F(DemoHelp, TheDemoWindowAnswersTheJumpsButNotTheCompletionOrTheLiveProjectWindow)
{
    MakeForm(false);
    Start();
    const auto acts = started_->Registry()->GetActList();
    ASSERT_FALSE(acts.empty());
    // A jump, like the tab bar, takes no page change while a page's load holds the loading mark.
    ASSERT_TRUE(WaitForLoadEnd());
    CallGlobalCallback("JumpToZephraActivity", acts.front()->GetActId());
    EXPECT_EQ(started_->SelectedTab(), QZK_TAB_ZEPHRA);
    ASSERT_NE(started_->ZephraFrame(), nullptr);
    EXPECT_EQ(started_->ZephraFrame()->ShownKind(), NPTNODE_ACT);
    EXPECT_EQ(started_->ZephraFrame()->ShownId(), acts.front()->GetActId());
    // The jump to the board starts a load of its own, so the next jump has to wait again or it
    // would be ignored.
    ASSERT_TRUE(WaitForLoadEnd());
    CallGlobalCallback("JumpToReportTime", 0);
    EXPECT_EQ(started_->SelectedTab(), QZK_TAB_TIME);

    int liveWindows = 0;
    // A handler is set on purpose. The count of 0 then shows that the event never reaches it, not
    // merely that nobody was listening.
    started_->SetOpenCoOpWindowHandler([&](int32_t) { ++liveWindows; });
    CallGlobalCallback("ActCompleted", 1);
    CallGlobalCallback("OpenCoOpWindow", 1);
    EXPECT_FALSE(started_->CheckMarkHost()->isVisible());
    EXPECT_EQ(liveWindows, 0);
}

}  // namespace
}  // namespace quillon::test

#include "DemoHelpAndEventsTest.moc"
