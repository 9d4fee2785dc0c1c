// The version-mismatch form: its title and action for a program older or newer than the database,
// the release search through the web service on 127.0.0.1, and the download reports.

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/login/TVersionMismatch_Form.h"
#include "shell/support/LocalWebService.h"
#include "shell/support/LoginTestSupport.h"

namespace quillon {
namespace {

// The form's search goes through the agent, which asks for this path, so the replies of the
// release tests are registered under it.
const QString kMismatchReleasePath = QStringLiteral("/NorvaniaGetNews/getmatchingrelease.php");

// The tests call Prepare and then read the form's child widgets by object name, without ever
// showing the form. Prepare fills in the labels and starts the release search, whose end is seen
// in the text of lRow5.
class VersionMismatchForm : public ::testing::Test {
 protected:
  void SetUp() override {
    agent_ = std::make_unique<TNorvaniaGetNewsAgent>(server_.Settings());
    agent_->DataBaseName = QStringLiteral("Plans");
  }
  // The name has to exist in the form: findChild gives null for an unknown one, and the result is
  // used unchecked. Renaming a widget in the form means changing it here too.
  QString Text(const char* name) const { return form_.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
  // The form itself is never shown, so isVisible would be false for all its children. isHidden
  // tells whether the widget itself was hidden.
  bool Shown(const char* name) const { return !form_.findChild<QWidget*>(QString::fromLatin1(name))->isHidden(); }
  QToolButton* Upgrade() const { return form_.findChild<QToolButton*>(QStringLiteral("gUpgrade")); }
  bool WaitForSearchEnd() {
    // This is the form's exact waiting text. If the form's wording changed, the wait would end at
    // once, before the reply is in.
    return test::WaitUntil([&] { return Text("lRow5") != QStringLiteral("Searching for compatible version ..."); },
                           10000);
  }

  test::LocalWebService server_;
  std::unique_ptr<TNorvaniaGetNewsAgent> agent_;
  // Declared last, so the form is destroyed before the agent that Prepare was given.
  TVersionMismatch_Form form_;
};

struct TitleCase {
  const char* name;
  int program, database;
  bool shown;
  const char* title;
  const char* action;
  bool alternative;
};

class VersionMismatchTitle : public VersionMismatchForm, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(VersionMismatchTitle, SaysWhichSideIsOlderAndWhatToDo) {
  const TitleCase& c = GetParam();
  // Prepare takes the database version first and the program version second, the reverse of the
  // order in TitleCase. Its result says whether there is a mismatch to show.
  EXPECT_EQ(form_.Prepare(c.database, c.program, *agent_), c.shown);
  // Checked before the early return, because this row is filled in even when the versions are
  // equal.
  EXPECT_EQ(Text("lRow4"), QStringLiteral("Plans, version ") + QString::number(c.database));
  if (!c.shown) return;
  EXPECT_EQ(Text("lTitle"), QString::fromLatin1(c.title));
  EXPECT_EQ(Text("lUpgrade"), QString::fromLatin1(c.action));
  EXPECT_EQ(Shown("lAlternative"), c.alternative);
  EXPECT_TRUE(Text("lRow2").startsWith(QStringLiteral("QuillonMACx86 ")));
}

// Program 57 with database 58 can only be upgraded. Program 58 with database 57 also has an
// alternative, so lAlternative is shown as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionMismatchTitle,
    ::testing::Values(TitleCase{"ProgramTooOld", 57, 58, true, "Upgrade Required", "Upgrade now", false},
                      TitleCase{"DatabaseOlder", 58, 57, true, "Version Mismatch", "Install compatible version", true},
                      TitleCase{"Equal", 58, 58, false, "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReleaseCase {
  const char* name;
  const char* reply;
  bool found;
};

class VersionMismatchRelease : public VersionMismatchForm, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(VersionMismatchRelease, OffersTheReleaseOnlyWhenItMatchesTheDatabase) {
  server_.Answer(kMismatchReleasePath, GetParam().reply);
  // This handler downloads nothing; it only has to be present, since the form hides gUpgrade
  // without one.
  form_.SetDownloadAndExecute([](const QString&, auto, const QString&, const QString&) {});
  ASSERT_TRUE(form_.Prepare(58, 57, *agent_));
  ASSERT_TRUE(WaitForSearchEnd());
  if (GetParam().found) {
    EXPECT_EQ(Text("lRow5"), QStringLiteral("Compatible version available:"));
    EXPECT_EQ(Text("lRow6"), QStringLiteral("Version 2.58.1.900"));
    EXPECT_TRUE(Shown("ActionsLayout"));
    EXPECT_EQ(form_.DownloadLink, QStringLiteral("https://x/inst.pkg"));
  } else {
    EXPECT_EQ(Text("lRow5"), QStringLiteral("No compatible version found."));
    EXPECT_FALSE(Shown("ActionsLayout"));
  }
}

// The form is prepared for database 58. A reply for 59 is turned down although it is newer and has
// a download address, and a reply for 58 is turned down when that address is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionMismatchRelease,
    ::testing::Values(
        ReleaseCase{"Matching", "DBVersion=58\nVersionNumber=2.58.1.900\nDownloadLink=https://x/inst.pkg\n", true},
        ReleaseCase{"OtherDatabaseVersion", "DBVersion=59\nVersionNumber=2.59.0.1\nDownloadLink=https://x/i.pkg\n",
                    false},
        ReleaseCase{"NoDownloadAddress", "DBVersion=58\nVersionNumber=2.58.1.900\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VersionMismatchForm, WithoutAWebServiceNoSearchIsMade) {
  TNorvaniaGetNewsAgent offline{TQuillonWebServiceSettings{}};
  ASSERT_TRUE(form_.Prepare(58, 57, offline));
  // Read straight after Prepare without waiting: with no search to run, the final text is there at
  // once.
  EXPECT_EQ(Text("lRow5"), QStringLiteral("No compatible version found."));
  test::WaitUntil([] { return false; }, 200);
  EXPECT_TRUE(server_.Targets().isEmpty());
}

TEST_F(VersionMismatchForm, WithoutTheSigningKeyOnlyTheReleasePageIsOffered) {
  server_.Answer(kMismatchReleasePath, "DBVersion=58\nVersionNumber=2.58.1.900\nDownloadLink=https://x/inst.pkg\n");
  // No download handler was set before this call, unlike in the tests around it. The actions still
  // appear, but with the link alone.
  ASSERT_TRUE(form_.Prepare(58, 57, *agent_));
  ASSERT_TRUE(WaitForSearchEnd());
  EXPECT_TRUE(Shown("ActionsLayout"));
  EXPECT_FALSE(Shown("gUpgrade"));
  EXPECT_TRUE(Shown("gLink"));
}

TEST_F(VersionMismatchForm, TheDownloadReportsItsProgressAndAllowsAnotherTryWhenFinished) {
  server_.Answer(kMismatchReleasePath, "DBVersion=58\nVersionNumber=2.58.1.900\nDownloadLink=https://x/inst.pkg\n");
  // Kept outside the handler, so the test can look at the form while the download is still running
  // and report its end later.
  TVersionMismatch_Form::TDownloadReport report;
  QString requested;
  form_.SetDownloadAndExecute([&](const QString& url, TVersionMismatch_Form::TDownloadReport r, const QString&,
                                  const QString&) {
    requested = url;
    report = std::move(r);
  });
  ASSERT_TRUE(form_.Prepare(58, 57, *agent_));
  ASSERT_TRUE(WaitForSearchEnd());

  Upgrade()->click();
  EXPECT_EQ(requested, QStringLiteral("https://x/inst.pkg"));
  EXPECT_EQ(Text("lUpgrade"), QStringLiteral("Downloading upgrade installer ..."));
  // The button stays disabled until a report arrives, so a second click cannot start another
  // download meanwhile.
  EXPECT_FALSE(Upgrade()->isEnabled());
  // The report's text goes into lUpgrade unchanged, and the button is enabled again although the
  // download failed.
  report(QStringLiteral("Failed to download upgrade installer! :404"), true, true);
  EXPECT_EQ(Text("lUpgrade"), QStringLiteral("Failed to download upgrade installer! :404"));
  EXPECT_TRUE(Upgrade()->isEnabled());
}

}  // namespace
}  // namespace quillon
