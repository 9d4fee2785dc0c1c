// The tour driver over the shipped definition on a plain host: what each command text does to the
// tour, that every command is reported after it ran, the settings group's switch and reset, which
// addresses a dialog may open, and the metrics report sent to a web service on 127.0.0.1.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "demo/tour/TWuboOverlay.h"
#include "demo/tour/TWuboSettingsGroup.h"
#include "demo/tour/TWuboTourDriver.h"
#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/support/LocalWebService.h"

namespace quillon::test {

// Takes the addresses the desktop is asked to open.
class WuboUrlCatcher final : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> Opened;

 public slots:
  void Open(const QUrl& url) { Opened << url; }
};

namespace {

using enum TWubo_MainState;

class WuboTourDriverFixture {
 protected:
  WuboTourDriverFixture() {
    host.resize(1300, 700);
    host.show();
    driver.OpenUrl = [this](const QUrl& url) { opened.push_back(url); };
    driver.Init(&host, [this] { ++reported; }, agent.get(), QDir(folder.path()).filePath("DemoTutorial.json").toStdString());
    driver.Overlay()->StopClock();
  }

  int ActiveStepId() { return driver.StateRecord().ActiveStep() ? driver.StateRecord().ActiveStep()->id : 0; }
  int ActiveChapterId() { return driver.StateRecord().ActiveChapter() ? driver.StateRecord().ActiveChapter()->id : 0; }

  QTemporaryDir folder;
  QWidget host;
  std::unique_ptr<TNorvaniaGetNewsAgent> agent;
  TWuboTourDriver driver;
  int reported = 0;
  std::vector<QUrl> opened;
};

struct CommandCase {
  const char* name;
  const char* command;
  int chapter;
  int step;
  TWubo_MainState state;
};

class WuboTourCommandTest : public WuboTourDriverFixture, public ::testing::TestWithParam<CommandCase> {};

// From the welcome step of chapter 1, shown by a click on the resting guide.
TEST_P(WuboTourCommandTest, ActsOnTheTourAndIsReported) {
  const CommandCase& c = GetParam();
  driver.WuboCommand("click");
  ASSERT_EQ(ActiveStepId(), 101);
  ASSERT_EQ(driver.StateRecord().MainState, WUBO_MS_ACTIVE);
  reported = 0;
  driver.WuboCommand(c.command);
  EXPECT_EQ(ActiveChapterId(), c.chapter);
  EXPECT_EQ(ActiveStepId(), c.step);
  EXPECT_EQ(driver.StateRecord().MainState, c.state);
  EXPECT_EQ(reported, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WuboTourCommandTest,
    ::testing::Values(CommandCase{"JumpWithBlank", "jump 12", 12, 600, WUBO_MS_ACTIVE},
                      CommandCase{"JumpToUnknownChapter", "jump 99", 1, 101, WUBO_MS_ACTIVE},
                      CommandCase{"JumpReadsFromTheSixthCharacter", "jump12", 2, 102, WUBO_MS_ACTIVE},
                      CommandCase{"JumpWithoutNumber", "jump x", 1, 101, WUBO_MS_ACTIVE},
                      CommandCase{"NextFinishesTheWelcome", "next", 2, 102, WUBO_MS_ACTIVE},
                      CommandCase{"CapitalNextIsUnknown", "Next", 1, 101, WUBO_MS_ACTIVE},
                      CommandCase{"ExitPutsTheGuideToRest", "exit", 1, 101, WUBO_MS_IDLE},
                      CommandCase{"SuspendToo", "suspend", 1, 101, WUBO_MS_IDLE},
                      CommandCase{"QuitSendsItAway", "quit", 1, 101, WUBO_MS_HIDE}),
    [](const auto& info) { return std::string(info.param.name); });

class WuboTourDriverTest : public WuboTourDriverFixture, public ::testing::Test {};

TEST_F(WuboTourDriverTest, MenuAtRestShowsTheContentsWithoutChangingTheState) {
  const TWubo_MainState before = driver.StateRecord().MainState;
  driver.WuboCommand("menu");
  EXPECT_EQ(driver.Overlay()->Status(), TWuboOverlayStatus::WUBO_ACTIVATING);
  driver.Overlay()->StepFrame(1);
  ASSERT_NE(driver.Overlay()->Frame().Panel.width(), 0);
  EXPECT_EQ(driver.StateRecord().MainState, before);
  // The next click resumes from rest: the first chapter to show.
  driver.WuboCommand("click");
  EXPECT_EQ(ActiveStepId(), 101);
  EXPECT_EQ(driver.StateRecord().MainState, WUBO_MS_ACTIVE);
}

TEST_F(WuboTourDriverTest, OnceTheOverlayIsGoneEventsAndCommandsDoNothing) {
  delete driver.Overlay();
  driver.UIEventHook()(6);
  driver.WuboCommand("click");
  driver.WuboEnabledClick();
  EXPECT_EQ(driver.StateRecord().ActiveStep(), nullptr);
  EXPECT_EQ(driver.StateRecord().MainState, WUBO_MS_NEW);
  EXPECT_EQ(reported, 0);
}

TEST_F(WuboTourDriverTest, OnlyWholeSecureAddressesOpen) {
  for (const char* command : {"https://www.thequillon.example/help/settings", "https:nohost", "http://www.example.org/",
                              "javascript:alert(1)"})
    driver.WuboCommand(command);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://www.thequillon.example/help/settings")));
  EXPECT_EQ(reported, 4);
}

// The desktop receives the address the driver checked, not one read again from its text (which
// would drop an encoded blank at the end of the path).
TEST(WuboTourDriverAddresses, TheDesktopOpensTheCheckedAddressItself) {
  WuboUrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
  {
    QWidget host;
    host.resize(1300, 700);
    QTemporaryDir folder;
    TWuboTourDriver driver;
    driver.Init(&host, {}, nullptr, QDir(folder.path()).filePath("DemoTutorial.json").toStdString());
    driver.Overlay()->StopClock();
    for (const char* address : {"https://a.example/p%20", "https://a.example/a%2Fb?q=%26&r=1"}) driver.WuboCommand(address);
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(catcher.Opened.size(), 2);
  EXPECT_EQ(catcher.Opened[0].toString(QUrl::FullyEncoded), QStringLiteral("https://a.example/p%20"));
  EXPECT_EQ(catcher.Opened[1].toString(QUrl::FullyEncoded), QStringLiteral("https://a.example/a%2Fb?q=%26&r=1"));
}

TEST_F(WuboTourDriverTest, SettingsGroupSwitchesTheGuideAndResetsTheHistory) {
  QWidget page;
  auto* group = static_cast<TWuboSettingsGroup*>(driver.MakeSettingsGroup(&page));
  ASSERT_NE(group, nullptr);
  page.show();
  EXPECT_TRUE(group->EnabledBox()->isChecked());
  EXPECT_EQ(group->StatsLabel()->text(), QStringLiteral("0 % Completed"));

  // A shown chapter is paused and the guide hides.
  driver.WuboCommand("click");
  driver.Overlay()->StepFrame(1.5);
  QTest::mouseClick(group->EnabledBox(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(driver.StateRecord().MainState, WUBO_MS_HIDE);
  EXPECT_EQ(driver.Overlay()->Status(), TWuboOverlayStatus::WUBO_HIDING);
  EXPECT_FALSE(group->EnabledBox()->isChecked());
  EXPECT_FALSE(group->ResetButton()->isEnabled());

  // Ticked again: the guide rests.
  QTest::mouseClick(group->EnabledBox(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(driver.StateRecord().MainState, WUBO_MS_IDLE);
  EXPECT_TRUE(group->EnabledBox()->isChecked());
  EXPECT_TRUE(group->ResetButton()->isEnabled());

  // Sent away on its only step, the welcome counts as completed.
  EXPECT_EQ(group->StatsLabel()->text(), QStringLiteral("6 % Completed"));
  QTest::mouseClick(group->ResetButton(), Qt::LeftButton);
  EXPECT_EQ(group->StatsLabel()->text(), QStringLiteral("0 % Completed"));
  EXPECT_TRUE(driver.StateRecord().ChapterStates.empty());
}

TEST(WuboTourDeveloperSourceTest, WithoutTheFileBesideTheProgramTheTourHasNoDefinitionAndHearsNothing) {
  ASSERT_FALSE(QFileInfo::exists(QString::fromStdString(WuboDeveloperDefinitionPath())));
  QWidget host;
  QTemporaryDir folder;
  TWuboTourDriver driver;
  EXPECT_FALSE(driver.Init(&host, {}, nullptr, QDir(folder.path()).filePath("DemoTutorial.json").toStdString(),
                           TWuboDefinitionSource::DeveloperFile));
  EXPECT_FALSE(driver.HasDefinition());
  driver.UIEventHook()(6);
  driver.WuboCommand("click");
  EXPECT_EQ(driver.StateRecord().EventLogUsageMask, 0u);
  EXPECT_EQ(driver.StateRecord().ActiveStep(), nullptr);
  EXPECT_EQ(driver.MakeSettingsGroup(&host), nullptr);
}

TEST(WuboJumpTargetTest, ReadsTheNumberFromTheSixthCharacter) {
  EXPECT_EQ(WuboJumpTarget("jump 12"), 12);
  EXPECT_EQ(WuboJumpTarget("jump12"), 2);
  EXPECT_EQ(WuboJumpTarget("jump 99"), 99);
  EXPECT_EQ(WuboJumpTarget("jump"), std::nullopt);
  EXPECT_EQ(WuboJumpTarget("jump 1x"), std::nullopt);
  EXPECT_EQ(WuboJumpTarget("jump  3"), std::nullopt);
}

class WuboTourMetricsTest : public ::testing::Test {
 protected:
  LocalWebService server;
};

TEST_F(WuboTourMetricsTest, ReportsEachCommandWithItsValuesEncoded) {
  ASSERT_TRUE(server.isListening());
  server.Answer(QStringLiteral("/NorvaniaGetNews/wubo.php"), "ok");
  TNorvaniaGetNewsAgent agent(server.Settings());
  agent.AppVersion = QStringLiteral("3.2.1.456");
  agent.DatabaseKey = QStringLiteral("db key&1");
  QWidget host;
  host.resize(1300, 700);
  QTemporaryDir folder;
  TWuboTourDriver driver;
  driver.OpenUrl = [](const QUrl&) {};
  driver.Init(&host, {}, &agent, QDir(folder.path()).filePath("DemoTutorial.json").toStdString());
  driver.Overlay()->StopClock();

  const std::string address = "https://www.example.org/a b?x=1&action=2";
  driver.WuboCommand(address);
  driver.WuboCommand("click");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Targets().size() >= 2; }, 10000));
  const auto field = [](const QString& target, const char* name) {
    return QUrlQuery(target.section(QLatin1Char('?'), 1)).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
  };
  QString first;   // the click's report
  QString second;  // the address's report
  for (const QString& target : server.Targets()) (field(target, "action") == QStringLiteral("click") ? first : second) = target;
  EXPECT_TRUE(second.startsWith(QStringLiteral("/NorvaniaGetNews/wubo.php?magic=")));
  EXPECT_EQ(field(second, "action"), QString::fromStdString(address));
  EXPECT_EQ(field(second, "stepid"), QStringLiteral("0"));
  EXPECT_EQ(field(second, "build"), QStringLiteral("456"));
  EXPECT_EQ(field(second, "db"), QStringLiteral("db key&1"));
  EXPECT_EQ(field(second, "snr"), QString::number(agent.RunNumber));
  EXPECT_EQ(field(second, "magic"), server.Settings().NewsToken);
  // The step the click left shown.
  EXPECT_EQ(field(first, "stepid"), QStringLiteral("101"));

  // No token, no report.
  TQuillonWebServiceSettings noToken = server.Settings();
  noToken.NewsToken.clear();
  EXPECT_FALSE(TNorvaniaGetNewsAgent(noToken).MakeWuboMetricsRequestString(QStringLiteral("next"), 1).isValid());
  TQuillonWebServiceSettings noHost = server.Settings();
  noHost.Host.clear();
  EXPECT_FALSE(TNorvaniaGetNewsAgent(noHost).MakeWuboMetricsRequestString(QStringLiteral("next"), 1).isValid());
}

}  // namespace
}  // namespace quillon::test

#include "WuboTourDriverTest.moc"
