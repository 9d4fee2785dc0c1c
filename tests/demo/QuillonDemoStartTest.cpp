// The demo edition's start form with real widgets: which database it opens on the first start, the
// second start, a restore and a file named on the command line, whether it moves the dates, who is
// logged in, and the messages that end a start that cannot go on.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "demo/QuillonDemo.h"
#include "shell/TQuillonMainForm.h"
#include "widgets/MessageService.h"
#include "widgets/QtMainThreadDispatcher.h"
#include "widgets/QuillonFilePlaces.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/SampleDatabase.h"

namespace quillon::test {
namespace {

const TDateTime kSampleBase = sample::SampleBaseDate();

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Gives each test an empty folder with its own template. Tests make their forms themselves through
// MakeForm, because many first change the places, the template or the clock that the form will
// find.
class DemoStartForm : public testing::Test {
 protected:
  void SetUp() override {
    InstallQtMainThreadDispatcher();
    // Thirteen days after the base date: a fresh copy moves one week.
    SetClock(std::make_shared<FixedClock>(IncDay(kSampleBase, 13) + 0.4));
    std::filesystem::copy_file(SampleTemplate(), folder_.Path() / "TheQuillonDemo.db");
    places_.TemplateFile = Q(folder_.Path() / "TheQuillonDemo.db");
    // The personal folder is only named here and not created, as on a computer where the demo has
    // never run; the form has to make it.
    places_.PersonalFolder = Q(folder_.Path() / "data" / "TheQuillon");
    places_.HomeFolder = Q(folder_.Path() / "home");
  }
  // Resets the process-wide user, clock and dispatcher for the next test. The main window is
  // destroyed while the clock and the dispatcher are still in place.
  void TearDown() override {
    SetCurrentUser(nullptr);
    started_.reset();
    SetClock(nullptr);
    MainThreadDispatcher::Install(nullptr);
  }

  // Connects the two ways a start can end: a main window, which started_ then owns, or a request
  // to terminate, which is counted. Because the window belongs to the fixture, it outlives the
  // form, and tests can start from a temporary form. A second start replaces and deletes the
  // window before it.
  std::unique_ptr<TForm1> MakeForm(QStringList arguments = {}) {
    auto form = std::make_unique<TForm1>(places_, std::move(arguments));
    QObject::connect(form.get(), &TForm1::Started, form.get(), [this](TQuillonMainForm* window) { started_.reset(window); });
    QObject::connect(form.get(), &TForm1::TerminateRequested, form.get(), [this] { ++terminated_; });
    return form;
  }
  QString PersonalFile() const { return places_.PersonalFolder + QStringLiteral("/TheQuillonDemo.db"); }
  // The texts of the messages shown so far.
  QStringList Messages() const {
    QStringList texts;
    for (const auto& shown : messages_->Shown()) texts << shown.Text;
    return texts;
  }
  // Asks the window's open connection for its file, so it tells which database is really in use
  // and not which one was requested.
  static QString DatabaseOf(TQuillonMainForm& window) {
    return QString::fromStdString(window.DataModule()->GetConnection()->Params().file);
  }
  // Reads through the window's own query and expects the BaseDate row to exist.
  std::string BaseDateOf(TQuillonMainForm& window) {
    db::Query& q = window.DataModule()->GetQuery();
    q.OpenSQL("SELECT SettingValue FROM ConfigurationSettings WHERE SettingName = 'BaseDate';");
    return q.Fields(0).AsString();
  }
  // The assertion leaves only this helper: a missing button fails the test, but the caller's next
  // lines still run.
  void Click(TForm1& form, const char* name) {
    auto* button = form.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  TempFolder folder_;
  TQuillonDemoPlaces places_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  std::unique_ptr<TQuillonMainForm> started_;
  // A number and not a flag, so that a second request to terminate would be noticed.
  int terminated_ = 0;
};

TEST_F(DemoStartForm, FirstStartCopiesTheTemplateAndMovesItsDates) {
  auto form = MakeForm();
  // isVisible is false for a child of a hidden window, so without this the check on the restore
  // button would prove nothing.
  form->show();
  EXPECT_TRUE(QFileInfo::exists(PersonalFile())) << "copied when the form was made";
  // The permissions must be exactly those of the owner, with nothing for the group or others.
  EXPECT_EQ(std::filesystem::status(places_.PersonalFolder.toStdString()).permissions(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(form->findChild<QPushButton*>("bRestore")->isVisible());
  EXPECT_EQ(form->findChild<QPushButton*>("bStart")->toolTip(), "Start the demo.");

  Click(*form, "bStart");

  ASSERT_TRUE(started_) << Messages().join("|").toStdString();
  EXPECT_EQ(DatabaseOf(*started_), PersonalFile());
  // 13.4 days after 2026-03-02 hold one whole week, so the base date becomes 2026-03-09.
  EXPECT_EQ(BaseDateOf(*started_), FormatIsoDate(IncDay(kSampleBase, 7)));
  ASSERT_TRUE(GetCurrentUser());
  EXPECT_EQ(GetCurrentUser()->GetFirstName(), "Demo");
  EXPECT_NE(started_->SchedulerInstance(), nullptr);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(Messages().isEmpty());
}

// The first session moves the copy by a week. The second runs 33 days after that new base date,
// enough for four more weeks, so an unchanged date shows that no shift was made.
TEST_F(DemoStartForm, SecondStartKeepsTheUsersCopyAndItsDates) {
  MakeForm()->bStartClick();
  ASSERT_TRUE(started_);
  // The first session has to be closed completely, user and window, before another form opens the
  // same file.
  SetCurrentUser(nullptr);
  started_.reset();
  SetClock(std::make_shared<FixedClock>(IncDay(kSampleBase, 40)));

  auto form = MakeForm();
  form->show();
  EXPECT_TRUE(form->findChild<QPushButton*>("bRestore")->isVisible());
  EXPECT_EQ(form->findChild<QPushButton*>("bStart")->toolTip(), "Start the demo with the changes you have made previously.");
  Click(*form, "bStart");

  ASSERT_TRUE(started_);
  EXPECT_EQ(BaseDateOf(*started_), FormatIsoDate(IncDay(kSampleBase, 7))) << "not moved again";
}

// The form copies the template when it opens; closing it without a start leaves that copy behind.
// The next start still moves its dates, as for a first start; a copy that was started is not moved.
TEST_F(DemoStartForm, ACopyLeftByAFormClosedBeforeItsStartIsMovedAtTheNextStart) {
  // The form is made and destroyed without a click; its constructor alone has copied the template.
  MakeForm().reset();
  ASSERT_TRUE(QFileInfo::exists(PersonalFile()));
  SetClock(std::make_shared<FixedClock>(IncDay(kSampleBase, 30)));

  auto form = MakeForm();
  Click(*form, "bStart");

  ASSERT_TRUE(started_) << Messages().join("|").toStdString();
  EXPECT_EQ(DatabaseOf(*started_), PersonalFile());
  // 30 days hold four whole weeks, counted from the template's own date: 2026-03-02 becomes
  // 2026-03-30.
  EXPECT_EQ(BaseDateOf(*started_), FormatIsoDate(IncDay(kSampleBase, 28))) << "the template's dates, moved four weeks";
}

// A restore replaces a database that has been used, so what SQLite left beside the old file
// matters: a write-ahead log belongs to the database it was written for and must not be applied to
// the fresh copy.
TEST_F(DemoStartForm, RestoreStartsFromAFreshCopy) {
  MakeForm()->bStartClick();
  ASSERT_TRUE(started_);
  SetCurrentUser(nullptr);
  started_.reset();
  // SQLite's side files as a crashed session leaves them (appended to, never cut short: a session
  // that still maps them would fault).
  for (const char* side : {"-wal", "-shm"}) {
    // Append creates the file when it is not there and keeps its content when it is.
    QFile file(PersonalFile() + side);
    ASSERT_TRUE(file.open(QIODevice::Append));
  }
  SetClock(std::make_shared<FixedClock>(IncDay(kSampleBase, 30)));

  auto form = MakeForm();
  Click(*form, "bRestore");

  ASSERT_TRUE(started_) << Messages().join("|").toStdString();
  EXPECT_EQ(BaseDateOf(*started_), FormatIsoDate(IncDay(kSampleBase, 28))) << "the template's dates, moved four weeks";
}

// Only the first argument decides. A file name there is opened directly, and the switch after it
// changes nothing; a switch there leads to the personal copy, even with a file name behind it.
TEST_F(DemoStartForm, TheFirstArgumentChoosesTheDatabaseUnlessItIsASwitch) {
  const auto own = folder_.Path() / "own.db";
  std::filesystem::copy_file(SampleTemplate(), own);
  struct Case {
    const char* name;
    QStringList arguments;
    QString database;
    bool shifted;
  };
  // The order of the cases matters, since the second relies on the copy made by the first form.
  const Case cases[] = {
      {"a file: used in place, dates moved", {Q(own), "-log"}, Q(own), true},
      // The first form already copied the template and never started it: this start finds that copy
      // and moves it as a fresh one.
      {"a switch: the personal copy, moved", {"-log", Q(own)}, PersonalFile(), true},
  };
  for (const Case& c : cases) {
    auto form = MakeForm(c.arguments);
    form->bStartClick();
    ASSERT_TRUE(started_) << c.name;
    EXPECT_EQ(DatabaseOf(*started_), c.database) << c.name;
    EXPECT_EQ(BaseDateOf(*started_), FormatIsoDate(IncDay(kSampleBase, c.shifted ? 7 : 0))) << c.name;
    // Destroys the window before the next form is made, so that a start that fails cannot pass
    // with the old one.
    started_.reset();
  }
}

// Adds a second person with the first name Demo after the sample's own one and expects the later
// of the two to be logged in.
TEST_F(DemoStartForm, TheLastPersonNamedDemoIsTheUser) {
  const auto own = folder_.Path() / "two-demos.db";
  int32_t secondId = 0;
  {
    std::filesystem::copy_file(SampleTemplate(), own);
    db::ConnectionParams params;
    params.dialect = db::Dialect::SQLite;
    params.file = own.string();
    auto module = TNorvaneDataModule::Create(params);
    ASSERT_TRUE(module->Connect());
    auto registry = TNorvaneDataRegistry::Create(module);
    // Loads the sample first, so that the new person joins the existing ones.
    ASSERT_TRUE(registry->UpdateFromStorage(false));
    auto second = registry->NewPersonsItem("D2");
    second->SetFirstName("Demo");
    second->SetLastName("Second");
    ASSERT_TRUE(registry->SaveToStorageBlocking());
    // Read after the save, when the person has been stored.
    secondId = second->GetPersonID();
  }
  MakeForm({Q(own)})->bStartClick();
  ASSERT_TRUE(started_);
  ASSERT_TRUE(GetCurrentUser());
  EXPECT_EQ(GetCurrentUser()->GetPersonID(), secondId);
}

// A copy of the sample with some SQL run on it, in the test's folder.
std::filesystem::path ChangedSample(const std::filesystem::path& folder, const char* name, const std::string& sql) {
  const auto file = folder / name;
  std::filesystem::copy_file(SampleTemplate(), file);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = file.string();
  auto module = TNorvaneDataModule::Create(params);
  // Throws because googletest's fatal assertions work only in functions that return void. The
  // module is released on return, before a form uses the file.
  if (!module->Connect()) throw std::runtime_error("cannot open " + file.string());
  module->GetConnection()->ExecuteScript(sql);
  return file;
}

// Removing both the table and its row in tableversions imitates an older database. The start has
// to put both back, and the empty message list shows that it did so without asking.
TEST_F(DemoStartForm, TablesOlderThanTheProgramAreUpgradedWithoutAQuestion) {
  // A database from before the integration tables existed.
  const auto old = ChangedSample(folder_.Path(), "old.db",
                                 "DROP TABLE IntegrationInstance; "
                                 "DELETE FROM tableversions WHERE TableName = 'IntegrationInstance';");
  MakeForm({Q(old)})->bStartClick();
  ASSERT_TRUE(started_) << Messages().join("|").toStdString();
  EXPECT_TRUE(Messages().isEmpty());
  db::Query& q = started_->DataModule()->GetQuery();
  q.OpenSQL("SELECT Version FROM tableversions WHERE TableName = 'IntegrationInstance';");
  ASSERT_FALSE(q.Eof());
  // Any positive version will do, so the test does not change with the table's next version.
  EXPECT_GT(q.Fields(0).AsInteger(), 0);
}

// Each failure has to end the same way: no main window, exactly one message and exactly one
// request to terminate.
TEST_F(DemoStartForm, AStartThatCannotGoOnEndsWithItsMessage) {
  const auto empty = folder_.Path() / "empty.db";
  { QFile file(Q(empty)); ASSERT_TRUE(file.open(QIODevice::WriteOnly)); }
  // The new name still begins with "Demo", so only an exact match on the first name leads to the
  // expected message.
  const auto noDemo = ChangedSample(folder_.Path(), "no-demo.db",
                                    "UPDATE Persons SET FirstName = 'Demonstration' WHERE FirstName = 'Demo';");
  // One table a single version ahead is enough to refuse the whole database.
  const auto newer = ChangedSample(folder_.Path(), "newer.db",
                                   "UPDATE tableversions SET Version = Version + 1 WHERE TableName = 'Activities';");
  const auto missing = folder_.Path() / "missing.db";
  struct Case {
    const char* name;
    QStringList arguments;
    QString message;
  };
  const Case cases[] = {
      {"a named file that does not exist", {Q(missing)}, "The Quillon demo database is missing or incomplete."},
      {"a file without tables", {Q(empty)}, "The Quillon demo database is missing or incomplete."},
      {"no person named Demo", {Q(noDemo)}, "Error in Demo database file."},
      {"tables newer than the program", {Q(newer)}, "The Quillon demo database version is corrupt. (Code 2)"},
  };
  for (const Case& c : cases) {
    // Both records are cleared for each case, since the checks below expect exactly one entry.
    messages_->ClearShown();
    terminated_ = 0;
    MakeForm(c.arguments)->bStartClick();
    EXPECT_FALSE(started_) << c.name;
    EXPECT_EQ(Messages(), QStringList{c.message}) << c.name;
    EXPECT_EQ(terminated_, 1) << c.name;
  }
  // SQLite by default creates a file that it cannot find, so the start must refuse the name before
  // it connects.
  EXPECT_FALSE(std::filesystem::exists(missing)) << "no empty database is made";
}

// Without a template there is nothing to copy, so the form reports the problem by itself, with no
// click on the start button.
TEST_F(DemoStartForm, AMissingTemplateEndsTheProgram) {
  std::filesystem::remove(folder_.Path() / "TheQuillonDemo.db");
  auto form = MakeForm();
  // The spy is attached after the constructor has returned and still has to see the signal, so the
  // request must come later, from the event loop that wait runs.
  QSignalSpy terminate(form.get(), &TForm1::TerminateRequested);
  EXPECT_FALSE(form->CanStart());
  EXPECT_TRUE(terminate.wait(1000));
  EXPECT_EQ(Messages(), QStringList{"A file missing from the installation. The Quillon demo can not start. Please run "
                                   "the installation program again."});
  EXPECT_FALSE(QFileInfo::exists(PersonalFile()));
}

// The full edition's login form watches QuillonDemoPersonalDatabase for the demo's copy and starts
// the demo from the program folder: the demo's own places are those.
TEST_F(DemoStartForm, DefaultPlacesAreTheOnesTheLoginFormWatches) {
  // An unset variable and an empty one both read as an empty value, so whether it was set is kept
  // separately for restoring it.
  const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  const QByteArray previous = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(Q(folder_.Path() / "xdg")));
  // Read while the variable points into the test's folder, so the form does not write to the real
  // data folder of whoever runs the test.
  const TQuillonDemoPlaces defaults = TQuillonDemoPlaces::Default();
  // Only the personal folder is taken over; the template stays the test's own file.
  places_.PersonalFolder = defaults.PersonalFolder;
  auto form = MakeForm();
  const QString watched = QuillonDemoPersonalDatabase();
  // Restored before the checks, as soon as the form and the watched path have been worked out.
  if (hadDataHome) qputenv("XDG_DATA_HOME", previous);
  else qunsetenv("XDG_DATA_HOME");

  EXPECT_EQ(watched, Q(folder_.Path() / "xdg" / "TheQuillon" / "TheQuillonDemo.db"));
  EXPECT_EQ(form->PersonalDBFileName(), watched);
  EXPECT_TRUE(QFileInfo::exists(watched)) << "the start form copied the template there";
  EXPECT_EQ(defaults.TemplateFile, QuillonDemoDatabaseFile(QuillonDataFolder()));
}

}  // namespace
}  // namespace quillon::test
