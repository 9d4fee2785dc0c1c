// The login steps driven through the real form against the test cluster: the messages of a
// successful login, the dialog, ring and messages of each connection failure and the retry after
// it, a login account without a person, the first administrator's service login on an empty
// database, remembering the server and its password, and a failed load followed by a second login.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/Query.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "shell/login/NorvaneUserEncrypt.h"
#include "shell/login/TNorvane_EncircleAni.h"
#include "shell/login/TQuillonLoginForm.h"
#include "shell/login/TQuillonLoginStateMachine.h"
#include "shell/support/LoginTestSupport.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::LoginTestDatabase;

// The tests log in through the form's own widgets to a database made for each test, and then look
// at the message list, the dialogs, the counters of the test host and the settings file. This list
// is the complete output of a regular login and is compared as a whole, so an extra or reordered
// line fails. A test makes the database first, optionally remembers a server, opens the form,
// types the values and clicks the login button. The steps finish while events run, so results are
// waited for and not read right after the click.
const QStringList kSuccessfulRegularLogin = {
    QStringLiteral("Connecting to 127.0.0.1..."), QStringLiteral("Connected to database."),
    QStringLiteral("Preparing ..."),               QStringLiteral("LoadingData ..."),
    QStringLiteral("Initializing..."),             QStringLiteral("Verifying user ..."),
    QStringLiteral("Starting TheQuillon ..."),
};

class LoginAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    ASSERT_TRUE(home_.isValid());
    QApplication::clipboard()->clear();
    ClearCurrentLogin();
  }
  // The form is destroyed by hand because messageGuard_ and messages_ are declared after it and
  // would otherwise be gone before it. The current login is global, so it is cleared here as well
  // as in SetUp to keep one test's user out of the next.
  void TearDown() override {
    form_.reset();
    ClearCurrentLogin();
  }

  // Has to run before RememberServer, OpenForm and TypeGoodLogin, which use database_ or host_.
  // Without the schema the database has none of the tables a regular login needs.
  void MakeDatabase(bool withSchema = true) {
    database_ = std::make_unique<LoginTestDatabase>(withSchema);
    host_ = std::make_unique<test::TLoginTestHost>();
  }

  // Remembers the test server with the test user, as an earlier login would have.
  void RememberServer(const std::string& passwordHex = {}) {
    // This writes to the same home that OpenForm hands to the form, so it must come before
    // OpenForm, whose StartUp reads the file. An empty passwordHex remembers the server without a
    // password.
    TNorvaneLocalConfig config(home_.path().toStdString());
    config.Load();
    config.SetActiveServerRecord(*TNorvaneLocalConfig_ServerRecord::Create(
        test::TestServer().toStdString(), test::TestPort().toStdString(), database_->Name(),
        LoginTestDatabase::kUserName, false, passwordHex));
    ASSERT_TRUE(config.Save().Ok);
  }

  void OpenForm() {
    TQuillonLoginFormOptions options;
    options.HomeFolder = home_.path();
    options.UseKeyring = false;
    form_ = std::make_unique<TQuillonLoginForm>(options);
    // The form gets a plain pointer, so host_ must outlive it; the host is set before StartUp so
    // that it is in place for any login.
    form_->SetHost(host_.get());
    form_->show();
    form_->StartUp();
  }

  QLineEdit* Edit(const char* name) const { return form_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  QPushButton* LoginButton() const { return form_->findChild<QPushButton*>(QStringLiteral("bLogin")); }
  QCheckBox* Check(const char* name) const { return form_->findChild<QCheckBox*>(QString::fromLatin1(name)); }

  void Type(const QString& server, const QString& port, const QString& database, const QString& user,
            const QString& password) {
    Edit("eServerAdress")->setText(server);
    Edit("ePort")->setText(port);
    Edit("eDatabaseName")->setText(database);
    Edit("eUserName")->setText(user);
    Edit("ePassword")->setText(password);
  }
  void TypeGoodLogin() {
    Type(test::TestServer(), test::TestPort(), QString::fromStdString(database_->Name()),
         QString::fromStdString(LoginTestDatabase::kUserName), QString::fromStdString(LoginTestDatabase::kPassword));
  }

  // Splitting an empty text would give a list with one empty line, so an empty message list is
  // handled apart.
  QStringList Messages() const {
    const QString text = form_->findChild<QPlainTextEdit*>(QStringLiteral("mMessages"))->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  }
  void ClearMessages() { form_->findChild<QPlainTextEdit*>(QStringLiteral("mMessages"))->clear(); }
  // The whole line must match, and a line left by an earlier attempt counts at once. A test that
  // expects the same line twice has to call ClearMessages between the attempts.
  bool WaitForLine(const QString& line) {
    return test::WaitUntil([&] { return Messages().contains(line); });
  }
  // Works for one handover per host, since the counter must be exactly 1. The last line is awaited
  // separately because the counter alone does not show that the message has reached the list.
  void LoginAndWaitUntilShown() {
    LoginButton()->click();
    ASSERT_TRUE(test::WaitUntil([&] { return host_->shown == 1; })) << Messages().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(WaitForLine(QStringLiteral("Starting TheQuillon ...")));
  }

  test::QtDispatcherScope dispatcher_;
  QTemporaryDir home_;
  std::unique_ptr<LoginTestDatabase> database_;
  std::unique_ptr<test::TLoginTestHost> host_;
  std::unique_ptr<TQuillonLoginForm> form_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
};

TEST_F(LoginAgainstServer, ARegularLoginListsEveryStepAndHandsOverToTheMainWindow) {
  MakeDatabase();
  OpenForm();
  TypeGoodLogin();
  LoginAndWaitUntilShown();

  EXPECT_EQ(Messages(), kSuccessfulRegularLogin);
  EXPECT_TRUE(messages_->Shown().empty());
  EXPECT_EQ(host_->stepOneRuns, 1);
  EXPECT_EQ(host_->stepThreeRuns, 1);
  EXPECT_FALSE(form_->isVisible());
  ASSERT_NE(GetCurrentUser(), nullptr);
  EXPECT_EQ(GetCurrentUser()->GetUserName(), LoginTestDatabase::kUserName);
  EXPECT_FALSE(IsServiceLogin());
  // "Remember me" is ticked by default: the server is now the most recent one, without a password.
  TNorvaneLocalConfig config(home_.path().toStdString());
  config.Load();
  ASSERT_FALSE(config.ServerList.empty());
  EXPECT_EQ(config.ServerList.front().DatabaseName, database_->Name());
  EXPECT_TRUE(config.ServerList.front().PasswordHex.empty());
}

// A free function, because the spoil functions are given only the form and cannot reach the
// fixture's Edit.
void SetEdit(TQuillonLoginForm& form, const char* name, const QString& text) {
  form.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
}

// One way for a connection to fail and what the form must show for it. The spoil function runs
// after the good values are typed, so what it changes is the only cause of the failure.
// dialogStart is compared with the beginning of the dialog's text only.
struct FailureCase {
  const char* name;
  // Spoils one of the good values.
  std::function<void(TQuillonLoginForm& form)> spoil;
  const char* dialogStart;
  TQuillon_BlameLoginFail blame;
  bool detailsUnfold;
};

class LoginFailure : public LoginAgainstServer, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoginFailure, ShowsTheDialogMarksTheFieldKeepsTheValuesAndAllowsARetry) {
  const FailureCase& c = GetParam();
  MakeDatabase();
  // With a remembered server the details stay folded at the start. On a first start they would
  // unfold by themselves, and the check for a height of 32 could not tell whether the failure had
  // done it.
  RememberServer();
  OpenForm();
  TypeGoodLogin();
  c.spoil(*form_);
  // Read after spoiling, so the later comparison is with what the form was actually sent, wrong
  // value included.
  const QString port = Edit("ePort")->text();
  const QString database = Edit("eDatabaseName")->text();
  const QString password = Edit("ePassword")->text();

  LoginButton()->click();
  ASSERT_TRUE(WaitForLine(QStringLiteral("Connection failed."))) << Messages().join(QLatin1Char('|')).toStdString();

  ASSERT_EQ(messages_->Shown().size(), 1u);
  const QString dialog = messages_->Shown().front().Text;
  EXPECT_EQ(messages_->Shown().front().Kind, TQuillonMessageKind::Error);
  EXPECT_TRUE(dialog.startsWith(QString::fromUtf8(c.dialogStart))) << dialog.toStdString();
  const QStringList lines = Messages();
  EXPECT_EQ(lines.front(), QStringLiteral("Connecting to 127.0.0.1..."));
  // value() gives an empty string when there is no second line, so a short list fails the
  // comparison and does not end the program.
  EXPECT_EQ(lines.value(1), QStringLiteral("ERROR:"));
  EXPECT_EQ(lines.back(), QStringLiteral("Connection failed."));
  // Every text contains the empty string, so the search makes sense only for a real password. The
  // lines are joined with a space so that "wrong one" would be found even if it were broken across
  // two lines.
  if (!password.isEmpty()) {
    EXPECT_FALSE(lines.join(QLatin1Char(' ')).contains(password));
  }
  EXPECT_EQ(Edit("ePort")->text(), port);
  EXPECT_EQ(Edit("eDatabaseName")->text(), database);
  EXPECT_EQ(Edit("ePassword")->text(), password);
  EXPECT_TRUE(LoginButton()->isEnabled());
  EXPECT_EQ(host_->stepOneRuns, 0);

  auto* details = form_->findChild<QFrame*>(QStringLiteral("rDetails"));
  if (c.detailsUnfold) {
    // The height alone may be reached while the unfolding still runs. Waiting for the property to
    // clear means the fields have stopped moving before their positions are measured for the ring.
    EXPECT_TRUE(test::WaitUntil([&] { return details->height() >= 81 && !details->property("unfolding").toBool(); }));
  } else {
    EXPECT_EQ(details->height(), 32);
  }
  // The ring may never have been created or may just be hidden; both mean that no field is marked.
  if (c.blame == TQuillon_BlameLoginFail::BLAME_UNKNOWN) {
    EXPECT_TRUE(form_->BlameCircle() == nullptr || !form_->BlameCircle()->isVisible());
  } else {
    const auto area = [&](const char* name) {
      QWidget* w = Edit(name);
      return QRect(w->mapTo(form_.get(), QPoint(0, 0)), w->size());
    };
    // The ring has to enclose a pair of fields: user name and password together, or server and
    // port together. United gives the smallest rectangle around both, in the form's coordinates,
    // which the ring's geometry uses as well.
    const QRect marked = c.blame == TQuillon_BlameLoginFail::BLAME_PASSWORD ? area("eUserName").united(area("ePassword"))
                                                                            : area("eServerAdress").united(area("ePort"));
    ASSERT_TRUE(test::WaitUntil([&] { return form_->BlameCircle() && form_->BlameCircle()->geometry().contains(marked); }));
    // The value is read as alpha, red, green, blue: E0 is an alpha of 224 out of 255, and the rest
    // is pure red.
    EXPECT_EQ(form_->BlameCircle()->Color().rgba(), 0xE0FF0000u);
    EXPECT_TRUE(Edit(c.blame == TQuillon_BlameLoginFail::BLAME_PASSWORD ? "ePassword" : "eServerAdress")->hasFocus());
  }

  // "Login" again, with the right values, goes all the way.
  ClearMessages();
  TypeGoodLogin();
  // The missing database case leaves the form on the service tab, where the regular account would
  // not go through the expected steps. For the other cases the click changes nothing.
  form_->findChild<QPushButton*>(QStringLiteral("rUserTab"))->click();
  LoginAndWaitUntilShown();
  EXPECT_EQ(Messages(), kSuccessfulRegularLogin);
}

// The cases cover each of the three kinds of blame. A wrong password leaves the details folded
// with a ring around the login fields, a closed port unfolds them with a ring around the server
// fields, and a missing database unfolds them with no ring.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginFailure,
    ::testing::Values(
        FailureCase{"WrongPassword",
                    [](TQuillonLoginForm& form) { SetEdit(form, "ePassword", QStringLiteral("wrong one")); },
                    "Username or Password is invalid.", TQuillon_BlameLoginFail::BLAME_PASSWORD, false},
        FailureCase{"NoServerAtThatPort", [](TQuillonLoginForm& form) { SetEdit(form, "ePort", test::ClosedPort()); },
                    "Server not found.", TQuillon_BlameLoginFail::BLAME_SERVER, true},
        // A regular account's name includes the database's, so only a service login reaches the
        // server's check of the database.
        FailureCase{"MissingDatabase",
                    [](TQuillonLoginForm& form) {
                      SetEdit(form, "eDatabaseName", QStringLiteral("no_such_quillon_db"));
                      SetEdit(form, "eUserName", test::ServiceUser());
                      SetEdit(form, "ePassword", test::ServicePassword());
                      form.findChild<QPushButton*>(QStringLiteral("rServiceTab"))->click();
                    },
                    "Database not found. ", TQuillon_BlameLoginFail::BLAME_UNKNOWN, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginAgainstServer, AnAccountWithoutAPersonIsRefusedAndTheFormStaysDisabled) {
  MakeDatabase();
  // The account can connect, so the refusal comes from the later check of the user and not from
  // the server. Unlike after a failed connection, the login button then stays disabled.
  database_->AddAccount("Bob", "bobs password");
  OpenForm();
  TypeGoodLogin();
  Edit("eUserName")->setText(QStringLiteral("Bob"));
  Edit("ePassword")->setText(QStringLiteral("bobs password"));
  LoginButton()->click();
  ASSERT_TRUE(WaitForLine(QStringLiteral("ERROR: User is not a Quillon user.")));
  EXPECT_EQ(host_->shown, 0);
  EXPECT_FALSE(LoginButton()->isEnabled());
  EXPECT_FALSE(Edit("ePassword")->isEnabled());
}

TEST_F(LoginAgainstServer, AServiceLoginOnAnEmptyDatabaseCreatesTheTablesAndTheGroupRoles) {
  MakeDatabase(/*withSchema=*/false);
  OpenForm();
  Type(test::TestServer(), test::TestPort(), QString::fromStdString(database_->Name()), test::ServiceUser(),
       test::ServicePassword());
  form_->findChild<QPushButton*>(QStringLiteral("rServiceTab"))->click();
  LoginAndWaitUntilShown();

  EXPECT_TRUE(Messages().contains(QStringLiteral("Checking roles ...")));
  EXPECT_TRUE(IsServiceLogin());
  // A service login has no person behind it, so success shows in IsServiceLogin while the current
  // user stays null.
  EXPECT_EQ(GetCurrentUser(), nullptr);
  db::ConnectionParams params = test::PostgresServerParams();
  params.database = database_->Name();
  // The roles are looked up over a connection of the test's own, so the answer comes from the
  // server and not from anything the form keeps.
  auto connection = db::Connection::Create(params);
  connection->Open();
  db::Query q(connection);
  for (TNorvaneDataRoles level : {TNorvaneDataRoles::NDROLE_READONLY, TNorvaneDataRoles::NDROLE_ADMIN})
    EXPECT_TRUE(DatabaseRoleExists(q, level, database_->Name()));
  TNorvaneLocalConfig config(home_.path().toStdString());
  config.Load();
  ASSERT_FALSE(config.ServerList.empty());
  EXPECT_TRUE(config.ServerList.front().Service);
}

TEST_F(LoginAgainstServer, ARememberedPasswordIsSealedAndFillsTheFormNextTime) {
  MakeDatabase();
  OpenForm();
  TypeGoodLogin();
  Check("cbRememberPass")->setChecked(true);
  LoginAndWaitUntilShown();

  TNorvaneLocalConfig config(home_.path().toStdString());
  config.Load();
  ASSERT_FALSE(config.ServerList.empty());
  const std::string sealed = config.ServerList.front().PasswordHex;
  EXPECT_FALSE(sealed.empty());
  EXPECT_EQ(QString::fromStdString(sealed).indexOf(QString::fromStdString(LoginTestDatabase::kPassword)), -1);

  // The first form is destroyed before the second is built, so the password can only come from the
  // settings file and its key.
  form_.reset();
  OpenForm();
  EXPECT_EQ(Edit("eDatabaseName")->text(), QString::fromStdString(database_->Name()));
  EXPECT_EQ(Edit("ePassword")->text(), QString::fromStdString(LoginTestDatabase::kPassword));
  EXPECT_TRUE(Check("cbRememberPass")->isChecked());
}

TEST_F(LoginAgainstServer, ALoginWithRememberMeUntickedForgetsTheServer) {
  MakeDatabase();
  // The server is remembered beforehand so that the login has a record to remove. With an empty
  // list the test would pass even if unticking merely skipped the saving.
  RememberServer();
  OpenForm();
  TypeGoodLogin();
  Check("cbRemeber")->setChecked(false);
  LoginAndWaitUntilShown();
  TNorvaneLocalConfig config(home_.path().toStdString());
  config.Load();
  EXPECT_TRUE(config.ServerList.empty());
}

TEST_F(LoginAgainstServer, AfterAFailedLoadASecondLoginPreparesTheMainWindowOnlyOnce) {
  MakeDatabase();
  // With one table renamed the connection still succeeds and only the loading fails, which takes
  // the login further than the connection failures do.
  database_->Exec("ALTER TABLE quillon.Category RENAME TO Category_away;");
  OpenForm();
  TypeGoodLogin();
  LoginButton()->click();
  ASSERT_TRUE(WaitForLine(QStringLiteral("Failed Loading Data!"))) << Messages().join(QLatin1Char('|')).toStdString();
  // The message can appear before the form is ready again, and a click on a disabled button would
  // be lost.
  ASSERT_TRUE(test::WaitUntil([&] { return LoginButton()->isEnabled(); }));
  EXPECT_EQ(host_->stepThreeRuns, 0);

  database_->Exec("ALTER TABLE quillon.Category_away RENAME TO Category;");
  LoginAndWaitUntilShown();
  // The first step runs on each attempt that connects, so it counts 2. The third runs only once
  // the data is loaded: 0 after the failure, 1 after the second login.
  EXPECT_EQ(host_->stepOneRuns, 2);
  EXPECT_EQ(host_->stepThreeRuns, 1);
}

// A settings file too large to read is moved aside before anything can overwrite it, the user is
// told where it went, and the login that follows writes a new file while the old one stays whole.
TEST_F(LoginAgainstServer, AnUnreadableSettingsFileIsKeptAsideAndSaidBeforeTheFirstLoginWritesANewOne) {
  MakeDatabase();
  RememberServer("00aa11bb");
  const QString file = home_.path() + QStringLiteral("/TheQuillon/Quillon.ini");
  {
    QFile settings(file);
    ASSERT_TRUE(settings.open(QIODevice::Append));
    // The filler alone is as long as the limit and is added to the record already there, so the
    // file is too large however short that record is.
    settings.write(QByteArray(int(TNorvaneLocalConfig::kMaxFileBytes), '#'));
  }
  // The content is taken before the form opens, because opening moves the file away. The check
  // inside is not a fatal one, since a lambda that returns a value cannot use those.
  const QByteArray bytes = [&] {
    QFile settings(file);
    EXPECT_TRUE(settings.open(QIODevice::ReadOnly));
    return settings.readAll();
  }();
  const QString aside = file + QStringLiteral(".unreadable");

  OpenForm();
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Kind, TQuillonMessageKind::Warning);
  EXPECT_TRUE(messages_->Shown()[0].Text.contains(QStringLiteral("could not be read"))) << messages_->Shown()[0].Text.toStdString();
  EXPECT_TRUE(messages_->Shown()[0].Text.contains(aside)) << messages_->Shown()[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(file));

  TypeGoodLogin();
  QTest::mouseClick(LoginButton(), Qt::LeftButton);
  ASSERT_TRUE(test::WaitUntil([&] { return host_->shown == 1; })) << Messages().join(QLatin1Char('|')).toStdString();

  QFile kept(aside);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), bytes) << "the old file stays whole";
  TNorvaneLocalConfig config(home_.path().toStdString());
  ASSERT_TRUE(config.Load().Ok);
  // Exactly one record shows that the new file holds just this login, and that Load accepts it
  // again.
  ASSERT_EQ(config.ServerList.size(), 1u);
  EXPECT_EQ(config.ServerList.front().DatabaseName, database_->Name());
}

}  // namespace
}  // namespace quillon
