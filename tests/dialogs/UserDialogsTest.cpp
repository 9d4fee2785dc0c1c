// The user dialogs driven like a user would: on PostgreSQL with the group roles and an
// administrator's login (accounts made, moved, re-passworded and dropped for real, and the session
// back to the login role afterwards), and on SQLite for the hour-cost deletion and the refusals.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/people/NorvanePersonDialogElements.h"
#include "dialogs/people/NorvaneUserDialogs.h"
#include "dialogs/people/TNorvaneUserAccounts.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogScript.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::PressStdButton;

using test::ModalDialogScript;
using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;
using B = TNorvaneObjectDialogStdButtons;

// Finds an element by object name and type. A missing one is recorded as a failure with its name,
// and null is returned; callers that use the result directly rely on the element being there.
template <typename Element>
Element* FindExpected(TNorvaneObjectDialog& dialog, const char* name) {
  auto* element = dialog.findChild<Element*>(QString::fromLatin1(name));
  EXPECT_NE(element, nullptr) << name;
  return element;
}

// Replaces the text of a field. Enabled fields get real key events, so that whatever reacts to
// typing runs as it does for a user.
void Type(TNorvaneObjectDialog& dialog, const char* element, const QString& text) {
  auto* edit = FindExpected<TNorvaneObjectDialogStringEditElement>(dialog, element)->Edit;
  edit->clear();
  // A disabled edit takes no keys; a test that forces its way past it sets the text.
  if (edit->isEnabled()) {
    QTest::keyClicks(edit, text);
  } else {
    edit->setText(text);
  }
}

// Sets the box directly instead of clicking it. That also works on a disabled box, which the test
// of a user-level login uses to force a tick.
void Check(TNorvaneObjectDialog& dialog, const char* element, bool checked) {
  FindExpected<TNorvaneObjectDialogCheckBoxElement>(dialog, element)->CheckBox->setChecked(checked);
}

// Goes through the buttons in a fixed order and leaves out those the dialog lacks, so the result
// reads Cancel, OK, Delete at most, whatever the layout.
std::vector<QString> ButtonTexts(const TNorvaneObjectDialog& dialog) {
  std::vector<QString> texts;
  for (B b : {B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_DELETE}) {
    if (QPushButton* button = dialog.StdButton(b)) texts.push_back(button->text());
  }
  return texts;
}

// Catches message boxes for the tests on the server. The messages pile up over a whole test, so a
// test with several dialogs sees those of the earlier ones too.
class MessagesFixture : public ::testing::Test {
 protected:
  MessagesFixture() : messages_(std::make_shared<TScriptedMessageService>()), guard_(messages_) {}

  std::vector<QString> Shown() const {
    std::vector<QString> texts;
    for (const auto& m : messages_->Shown()) texts.push_back(m.Text);
    return texts;
  }

  std::shared_ptr<TScriptedMessageService> messages_;
  // Declared after the service it holds, so it is built later and removed earlier.
  TMessageServiceGuard guard_;
};

// --- PostgreSQL: accounts ---

struct TRights {
  // All rights are off unless named, so {.Manager = true} means a manager who is neither
  // administrator nor developer.
  bool Admin = false;
  bool Manager = false;
  bool Developer = false;
};

// A database with the schema and group roles made by a service login, one hour cost, and an
// administrator "chief" whose own login runs the dialogs. Every role the test made is dropped.
class UserDialogsServerTest : public MessagesFixture {
 protected:
  void SetUp() override {
    // Comes before anything is made. After a skip database_ is still null, which is how TearDown
    // knows that there is nothing to clean up.
    QUILLON_SKIP_WITHOUT_POSTGRES();
    InitSystemConfigDefaults();
    database_ = std::make_unique<test::TempPgDatabase>();
    service_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    // Needs the schema from the line before, and must come before the first account, since
    // accounts are made members of these group roles.
    CreateDatabaseRoles(service_->Module->GetQuery(), Db(), service_->Module->GetRegisteredData());
    ASSERT_TRUE(service_->Registry->UpdateFromStorage(false));
    // Persons need an hour cost. It is not saved here on its own; the save in MakePersonWithLogin
    // writes the registry.
    auto cost = service_->Registry->NewHourCostItem();
    cost->SetCostCategory("Standard");
    cost->SetHourCost(80);
    chiefRow_ = MakePersonWithLogin("CH", "chief", "chief-pw", {.Admin = true});
    chief_ = LoginAs("chief", "chief-pw", chiefRow_->GetPersonID());
    // The same person as chiefRow_, but the object from the chief's own registry. The dialogs run
    // on that registry and get this one as the current user.
    chiefUser_ = chief_->Registry->GetPersonsItem(chiefRow_->GetPersonID());
    ASSERT_NE(chiefUser_, nullptr);
  }

  void TearDown() override {
    if (!database_) return;
    // The names are collected while the temporary database still exists and used after it is gone.
    std::vector<std::string> roles;
    try {
      db::Query q(database_->Connect());
      // AND binds tighter than OR: a role is taken when its name starts with the database's name
      // and "_", or when it starts with "qzk_" and ends with the database's name. The backslash
      // makes the underscore in the pattern a plain character instead of a wildcard.
      q.SetSQL("SELECT rolname FROM pg_roles WHERE starts_with(rolname, :P1) OR rolname LIKE 'qzk\\_%' AND "
               "right(rolname, length(:P2)) = :P2;");
      q.SetParam(0, db::Value(Db() + "_"));
      // P2 appears twice in the statement but is bound once.
      q.SetParam(1, db::Value(Db()));
      q.Open();
      for (q.First(); !q.Eof(); q.Next()) roles.push_back(q.FieldByName("rolname").AsString());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "listing the test's roles failed: " << e.what();
    }
    logins_.clear();
    // The pointer refers to an element of logins_, which was just destroyed.
    chief_ = nullptr;
    service_.reset();
    // The database goes before the roles, because PostgreSQL refuses to drop a role while objects
    // or privileges in a database still depend on it.
    database_.reset();
    try {
      // Roles belong to the whole server and outlive the database, so dropping them takes a
      // connection that does not use the test's database.
      auto server = db::Connection::Create(test::PostgresServerParams());
      server->Open();
      // Accounts first: they are members of the group roles.
      std::stable_partition(roles.begin(), roles.end(), [](const std::string& r) { return r.rfind("qzk_", 0) != 0; });
      for (const auto& role : roles) server->ExecuteScript("DROP ROLE IF EXISTS " + server->QuoteIdentifier(role) + ";");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "dropping the test's roles failed: " << e.what();
    }
  }

  // Unique to this test's database and part of every role name the test makes, which keeps the
  // roles apart on a shared server and lets TearDown find them.
  std::string Db() const { return database_->Name(); }
  std::string Account(const std::string& user) const { return MakeDatabaseUserName(user, Db()); }

  // A person made and saved by the service login, with an account at the level of its flags.
  std::shared_ptr<INorvanePersonsItem> MakePersonWithLogin(const std::string& initials, const std::string& user,
                                                           const std::string& password, TRights rights) {
    // The flags and the user name are set first, as the account's level is worked out from the
    // flags. Then the account is made and the row saved.
    auto p = service_->Registry->NewPersonsItem(initials);
    p->SetFirstName("First" + initials);
    p->SetLastName("Last" + initials);
    p->SetAdmin(rights.Admin);
    p->SetManager(rights.Manager);
    p->SetDeveloper(rights.Developer);
    p->SetUserName(user);
    // The service login acts here without a current user. A developer's flags, for instance, lead
    // to membership in the NDROLE_USER group.
    TNorvaneUserAccounts(service_->Module, nullptr).Create(user, password, NorvanePersonDialog_RightsLevel(*p));
    EXPECT_TRUE(service_->Registry->SaveToStorageBlocking());
    return p;
  }

  // A workstation logged in with the person's account.
  // The workstation's change log is the person's own.
  RegistryTestWorkstation* LoginAs(const std::string& user, const std::string& password, int32_t personId) {
    // A copy of the service login's parameters with only user and password replaced. Both go
    // through the same conversion functions as in CanLogIn, so the tests can use the plain names
    // and passwords a user would type.
    db::ConnectionParams params = database_->Params();
    params.user = Account(user);
    params.password = MakeDatabasePassword(password);
    auto station = std::make_unique<RegistryTestWorkstation>(params, TSchema::Existing, personId);
    EXPECT_TRUE(station->Registry->UpdateFromStorage(false));
    logins_.push_back(std::move(station));
    // The station stays owned by logins_. The returned pointer remains valid when the vector
    // grows, because only the unique_ptrs are moved, not the stations.
    return logins_.back().get();
  }

  // Tries a real connection as the user and drops it at once. Only a database error counts as
  // "no"; anything else leaves the function and fails the test.
  bool CanLogIn(const std::string& user, const std::string& password) const {
    db::ConnectionParams params = database_->Params();
    params.user = Account(user);
    params.password = MakeDatabasePassword(password);
    try {
      db::Connection::Create(params)->Open();
      return true;
    } catch (const db::DatabaseError&) {
      return false;
    }
  }

  // First column of the first row as text. The query is closed before and after, so a shared query
  // of a module can be lent to it.
  std::string Text(db::Query& q, const std::string& sql) const {
    q.Close();
    q.OpenSQL(sql);
    const std::string text = q.Fields(0).AsString();
    q.Close();
    return text;
  }

  // The group role levels the account is a member of, lowest first.
  std::vector<TNorvaneDataRoles> Levels(const std::string& user) const {
    // MEMBER counts indirect membership too, so the list can hold more groups than the account was
    // directly put into. The query runs on the service's parameters and not on the login under
    // test.
    std::vector<TNorvaneDataRoles> levels;
    db::Query q(database_->Connect());
    for (TNorvaneDataRoles level : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
      q.Close();
      q.SetSQL("SELECT pg_has_role(:P1, :P2, 'MEMBER') AS m;");
      q.SetParam(0, db::Value(Account(user)));
      q.SetParam(1, db::Value(GetDatabaseRoleName(level, Db())));
      q.Open();
      if (q.FieldByName("m").AsBoolean()) levels.push_back(level);
    }
    return levels;
  }

  // Asks over a connection of its own, so it sees committed roles and nothing that is still
  // pending in the chief's session.
  bool RoleExists(const std::string& user) const {
    db::Query q(database_->Connect());
    return PgRoleExists(q, Account(user));
  }

  // The chief's main session is its own login again, outside any transaction.
  void ExpectChiefSessionIsPlain() {
    // SET ROLE changes current_user, so a role switched to for an account statement and not
    // switched back would show up here.
    EXPECT_EQ(Text(chief_->Module->GetQuery(), "SELECT current_user;"), Account("chief"));
    // A transaction left open would hold back the chief's later changes.
    EXPECT_FALSE(chief_->Module->GetConnection()->InTransaction());
  }

  // The stored row of the person, read by a fresh workstation.
  std::shared_ptr<INorvanePersonsItem> Stored(int32_t personId) {
    fresh_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Existing);
    EXPECT_TRUE(fresh_->Registry->UpdateFromStorage(false));
    return fresh_->Registry->GetPersonsItem(personId);
  }

  std::shared_ptr<INorvanePersonsItem> StoredByUserName(const std::string& user) {
    // Called just to load fresh_; the person it returns is not used.
    Stored(0);
    for (const auto& p : fresh_->Registry->GetPersonsList()) {
      if (p->GetUserName() == user) return p;
    }
    return nullptr;
  }

  std::unique_ptr<test::TempPgDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> service_;
  std::unique_ptr<RegistryTestWorkstation> fresh_;
  std::vector<std::unique_ptr<RegistryTestWorkstation>> logins_;
  std::shared_ptr<INorvanePersonsItem> chiefRow_;
  RegistryTestWorkstation* chief_ = nullptr;
  std::shared_ptr<INorvanePersonsItem> chiefUser_;
};

// Fills in the text fields a new person needs and leaves cost, colour and flags at the dialog's
// own defaults. The password is fixed, so tests can log in with "s3cret" afterwards.
void FillNewUser(TNorvaneObjectDialog& d, const QString& user, const QString& initials) {
  Type(d, "UserName", user);
  Type(d, "Password", QStringLiteral("s3cret"));
  Type(d, "FirstName", QStringLiteral("Nina"));
  Type(d, "LastName", QStringLiteral("Newman"));
  Type(d, "Initials", initials);
}

TEST_F(UserDialogsServerTest, APersonCreatedWithALoginCanLogInAtTheLevelOfItsFlags) {
  ModalDialogScript script([](TNorvaneObjectDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("CREATE NEW USER"));
    // The dialog must open with the cursor in the first field, ready for typing.
    EXPECT_TRUE(FindExpected<TNorvanePersonDialogUserNameElement>(d, "UserName")->Edit->hasFocus());
    FillNewUser(d, QStringLiteral("nina"), QStringLiteral("NN"));
    // The one flag set here decides the level checked below: a developer's account belongs to
    // NDROLE_USER and to no other group.
    Check(d, "Developer", true);
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  NorvanePersonDialog_ShowCreateDialog(*chief_->Registry, chief_->Module, chiefUser_);
  ASSERT_TRUE(script.Ran());
  EXPECT_TRUE(Shown().empty());

  EXPECT_TRUE(CanLogIn("nina", "s3cret"));
  // Without this, the line above would also pass on a server that accepts any password.
  EXPECT_FALSE(CanLogIn("nina", "wrong"));
  EXPECT_EQ(Levels("nina"), std::vector<TNorvaneDataRoles>{NDROLE_USER});
  ExpectChiefSessionIsPlain();
  const auto stored = StoredByUserName("nina");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetInitials(), "NN");
  EXPECT_EQ(stored->GetLastName(), "Newman");
  EXPECT_TRUE(stored->GetDeveloper());
  EXPECT_FALSE(stored->GetImaginary());
  // No cost was chosen in the dialog, so the default must have been filled in and stored.
  EXPECT_NE(stored->GetHourCostId(), 0);
}

TEST_F(UserDialogsServerTest, ANameTakenByAnAccountIsRejectedAndNothingIsCreated) {
  // An account on the server without a person row. The registry does not know the name, so only a
  // look-up on the server can find it taken.
  db::Query(database_->Connect()).ExecSQL("CREATE ROLE " + std::string("\"") + Account("taken") + "\";");
  const size_t persons = chief_->Registry->GetPersonsList().size();
  bool stayedOpen = false;
  bool framed = false;
  ModalDialogScript script([&](TNorvaneObjectDialog& d) {
    FillNewUser(d, QStringLiteral("taken"), QStringLiteral("TK"));
    PressStdButton(d, B::NODStdButton_SAVE);
    // The state is copied into locals here, because after the call the dialog can no longer be
    // asked. Save must leave it open with the field framed.
    stayedOpen = d.isVisible();
    framed = FindExpected<TNorvanePersonDialogUserNameElement>(d, "UserName")->ErrorFrame->IsErrorShown();
  });
  NorvanePersonDialog_ShowCreateDialog(*chief_->Registry, chief_->Module, chiefUser_);
  ASSERT_TRUE(script.Ran());
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(framed);
  EXPECT_EQ(chief_->Registry->GetPersonsList().size(), persons);
  ExpectChiefSessionIsPlain();
}

TEST_F(UserDialogsServerTest, AFailedInsertLeavesNoOrphanLogin) {
  db::Query(database_->Connect())
      .ExecSQL("ALTER TABLE quillon.Persons ADD CONSTRAINT no_xx CHECK (Initials <> 'XX');");
  ModalDialogScript script([](TNorvaneObjectDialog& d) {
    FillNewUser(d, QStringLiteral("orphan"), QStringLiteral("XX"));
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  NorvanePersonDialog_ShowCreateDialog(*chief_->Registry, chief_->Module, chiefUser_);
  ASSERT_TRUE(script.Ran());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("The user could not be created.")));
  // Neither half is left: the login is gone as well as the row.
  EXPECT_FALSE(RoleExists("orphan"));
  EXPECT_EQ(StoredByUserName("orphan"), nullptr);
  ExpectChiefSessionIsPlain();
}

struct TLevelCase {
  const char* Name;
  TRights From;
  TRights To;
  // Exactly the groups expected after the edit, in the order Levels returns them, lowest first.
  std::vector<TNorvaneDataRoles> Levels;
};

TEST_F(UserDialogsServerTest, RightsChangesMoveTheAccountBetweenGroupRoles) {
  // The first three cases move an account down one step, down to read-only and up to
  // administrator. An administrator is found in all four groups, a manager just in NDROLE_MANAGER.
  // The last case changes no right and must leave the membership alone.
  const std::vector<TLevelCase> cases = {
      {"ManagerLosesManager", {.Manager = true, .Developer = true}, {.Developer = true}, {NDROLE_USER}},
      {"ManagerLosesBoth", {.Manager = true, .Developer = true}, {}, {NDROLE_READONLY}},
      {"DeveloperBecomesAdministrator",
       {.Developer = true},
       {.Admin = true, .Developer = true},
       {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}},
      {"UnchangedRightsLeaveTheAccount", {.Manager = true}, {.Manager = true}, {NDROLE_MANAGER}},
  };
  int n = 0;
  for (const TLevelCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case has its own person and login: the first gets "lv0" with initials L0, the second
    // "lv1" with L1. The counter moves on in the next line, after both have used it.
    const std::string user = "lv" + std::to_string(n);
    auto row = MakePersonWithLogin("L" + std::to_string(n++), user, "pw-" + user, c.From);
    // The row was saved by the service's registry, so the chief's registry has to read again
    // before it knows the person.
    ASSERT_TRUE(chief_->Registry->UpdateFromStorage(false));
    auto person = chief_->Registry->GetPersonsItem(row->GetPersonID());
    ASSERT_NE(person, nullptr);
    ModalDialogScript script([&](TNorvaneObjectDialog& d) {
      EXPECT_EQ(d.windowTitle(), QString::fromStdString("EDIT USER " + person->GetFirstName() + " " +
                                                        person->GetLastName()));
      // Changed in every case, so that the row has something to save even where the rights stay
      // the same.
      Type(d, "FirstName", QStringLiteral("Renamed"));
      Check(d, "Administrator", c.To.Admin);
      Check(d, "Manager", c.To.Manager);
      Check(d, "Developer", c.To.Developer);
      PressStdButton(d, B::NODStdButton_SAVE);
    });
    NorvanePersonDialog_ShowEditDialog(person, *chief_->Registry, chief_->Module, chiefUser_);
    ASSERT_TRUE(script.Ran());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Levels(user), c.Levels);
    ExpectChiefSessionIsPlain();
    // Checks the row as well as the account: the flags in the table and the group membership must
    // tell the same story.
    const auto stored = Stored(row->GetPersonID());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetFirstName(), "Renamed");
    EXPECT_EQ(stored->GetManager(), c.To.Manager);
    EXPECT_EQ(stored->GetAdmin(), c.To.Admin);
  }
}

TEST_F(UserDialogsServerTest, AFailedAccountStatementLeavesRowAndRightsInStep) {
  auto row = MakePersonWithLogin("GI", "gil", "gil-pw", {.Developer = true});
  // The account goes behind the program's back: moving it to another level must fail.
  TNorvaneUserAccounts(service_->Module, nullptr).Drop("gil");
  ASSERT_TRUE(chief_->Registry->UpdateFromStorage(false));
  auto gil = chief_->Registry->GetPersonsItem(row->GetPersonID());
  ModalDialogScript script([](TNorvaneObjectDialog& d) {
    // The edit has two parts, a name and a right that needs an account statement. Only the second
    // can fail here, which shows what happens to the first.
    Type(d, "LastName", QStringLiteral("Gilmore"));
    Check(d, "Manager", true);
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  NorvanePersonDialog_ShowEditDialog(gil, *chief_->Registry, chief_->Module, chiefUser_);
  ASSERT_TRUE(script.Ran());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].contains(QStringLiteral("could not be changed")));
  // The right is put back in the object the registry keeps, not just left out of the stored row.
  EXPECT_FALSE(gil->GetManager());
  ExpectChiefSessionIsPlain();
  const auto stored = Stored(row->GetPersonID());
  EXPECT_FALSE(stored->GetManager());
  // The new last name is saved although the right was refused.
  EXPECT_EQ(stored->GetLastName(), "Gilmore");
}

TEST_F(UserDialogsServerTest, AUserLevelLoginReachesNoAccountStatement) {
  auto ullaRow = MakePersonWithLogin("UL", "ulla", "ulla-pw", {.Developer = true});
  auto* ulla = LoginAs("ulla", "ulla-pw", ullaRow->GetPersonID());
  auto me = ulla->Registry->GetPersonsItem(ullaRow->GetPersonID());
  // Built on her own session with herself as the current user, just as a dialog of hers would have
  // it.
  const TNorvaneUserAccounts accounts(ulla->Module, me);
  // The four calls go past the dialogs and show that the refusal sits in the account class itself
  // and does not depend on disabled controls.
  EXPECT_THROW(accounts.Create("sneaky", "pw-sneaky", NDROLE_ADMIN), TNorvaneAccountNotAuthorised);
  EXPECT_THROW(accounts.SetLevel("ulla", NDROLE_ADMIN), TNorvaneAccountNotAuthorised);
  EXPECT_THROW(accounts.Drop("chief"), TNorvaneAccountNotAuthorised);
  EXPECT_THROW(accounts.ChangePassword(*ulla->Registry->GetPersonsItem(chiefRow_->GetPersonID()), "taken-over"),
               TNorvaneAccountNotAuthorised);

  // The create dialog opens read-only; even a forced OK creates nothing.
  ModalDialogScript create([](TNorvaneObjectDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("NEW USER"));
    EXPECT_EQ(ButtonTexts(d), std::vector<QString>{QStringLiteral("Cancel")});
    // The fields are disabled here, so Type sets their text directly.
    FillNewUser(d, QStringLiteral("sneaky"), QStringLiteral("SN"));
    // There is no OK button to press, so the step behind it is called directly.
    d.ApplyAndClose();
  });
  NorvanePersonDialog_ShowCreateDialog(*ulla->Registry, ulla->Module, me);
  ASSERT_TRUE(create.Ran());
  EXPECT_FALSE(RoleExists("sneaky"));

  // Editing herself: the rights boxes are disabled, and a forced tick does not reach the row.
  ModalDialogScript edit([](TNorvaneObjectDialog& d) {
    EXPECT_FALSE(FindExpected<TNorvaneObjectDialogCheckBoxElement>(d, "Administrator")->CheckBox->isEnabled());
    // She may change some flags about herself, but not rights or cost, so the refusal works field
    // by field and the dialog still has a Save.
    EXPECT_TRUE(FindExpected<TNorvaneObjectDialogCheckBoxElement>(d, "Team")->CheckBox->isEnabled());
    EXPECT_FALSE(FindExpected<TNorvanePersonDialogCostElement>(d, "Cost")->ComboBox->isEnabled());
    // Ticks the disabled box. Together with the allowed change of the last name it goes through
    // one Save, and only the name may arrive in the row.
    Check(d, "Administrator", true);
    Type(d, "LastName", QStringLiteral("Self-edited"));
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  NorvanePersonDialog_ShowEditDialog(me, *ulla->Registry, ulla->Module, me);
  ASSERT_TRUE(edit.Ran());
  EXPECT_FALSE(me->GetAdmin());
  EXPECT_EQ(Levels("ulla"), std::vector<TNorvaneDataRoles>{NDROLE_USER});
  EXPECT_EQ(Stored(ullaRow->GetPersonID())->GetLastName(), "Self-edited");

  // A new password typed differently the second time is not taken.
  QString renewed;
  // Stands for a caller that remembers the password. It is passed to both dialogs below and must
  // be called only after a successful change.
  auto remember = [&renewed](const QString& NewPassword) { renewed = NewPassword; };
  ModalDialogScript mistyped([](TNorvaneObjectDialog& d) {
    Type(d, "Password", QStringLiteral("ulla-new"));
    Type(d, "RepeatPassword", QStringLiteral("ulla-neu"));
    PressStdButton(d, B::NODStdButton_SAVE);
    // The two entries differ, so Save has to keep the dialog open; the abort button then closes it
    // without a change.
    EXPECT_TRUE(d.isVisible());
    PressStdButton(d, B::NODStdButton_ABORT);
  });
  NorvanePersonDialog_ShowChangePasswordDialog(me, *ulla->Registry, ulla->Module, me, nullptr, remember);
  ASSERT_TRUE(mistyped.Ran());
  EXPECT_FALSE(CanLogIn("ulla", "ulla-new"));
  EXPECT_TRUE(renewed.isEmpty());

  // Her own password she may change, in a dialog without Delete, typed twice; the caller hears of
  // it, so that a remembered password is renewed.
  ModalDialogScript password([](TNorvaneObjectDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("CHANGE PASSWORD"));
    EXPECT_EQ(ButtonTexts(d), (std::vector<QString>{QStringLiteral("Cancel"), QStringLiteral("OK")}));
    // She already has an account, so its name is fixed and only the password can be entered.
    EXPECT_FALSE(FindExpected<TNorvanePersonDialogUserNameElement>(d, "UserName")->Edit->isEnabled());
    Type(d, "Password", QStringLiteral("ulla-new"));
    Type(d, "RepeatPassword", QStringLiteral("ulla-new"));
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  NorvanePersonDialog_ShowChangePasswordDialog(me, *ulla->Registry, ulla->Module, me, nullptr, remember);
  ASSERT_TRUE(password.Ran());
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(CanLogIn("ulla", "ulla-new"));
  EXPECT_EQ(renewed, QStringLiteral("ulla-new"));
  EXPECT_EQ(Text(ulla->Module->GetQuery(), "SELECT current_user;"), Account("ulla"));
}

TEST_F(UserDialogsServerTest, AnAdministratorSetsPasswordsCreatesAndDropsLogins) {
  // Two starting points: mia has an account, the next person has a row with a flag but no user
  // name and no login.
  auto mia = MakePersonWithLogin("MI", "mia", "mia-pw", {.Manager = true});
  auto noLogin = service_->Registry->NewPersonsItem("NL");
  noLogin->SetDeveloper(true);
  ASSERT_TRUE(service_->Registry->SaveToStorageBlocking());
  ASSERT_TRUE(chief_->Registry->UpdateFromStorage(false));
  auto& registry = *chief_->Registry;

  // For a person with an account the administrator gets a third button, Delete, which the person's
  // own dialog does not have.
  ModalDialogScript change([](TNorvaneObjectDialog& d) {
    EXPECT_EQ(ButtonTexts(d), (std::vector<QString>{QStringLiteral("Cancel"), QStringLiteral("OK"),
                                                    QStringLiteral("Delete")}));
    Type(d, "Password", QStringLiteral("mia-new"));
    Type(d, "RepeatPassword", QStringLiteral("mia-new"));
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  bool heard = false;
  NorvanePersonDialog_ShowChangePasswordDialog(registry.GetPersonsItem(mia->GetPersonID()), registry, chief_->Module,
                                               chiefUser_, nullptr, [&heard](const QString&) { heard = true; });
  ASSERT_TRUE(change.Ran());
  // Another person's password: nothing of the administrator's own to renew.
  EXPECT_FALSE(heard);
  EXPECT_TRUE(CanLogIn("mia", "mia-new"));
  // The old password must stop working, otherwise the new one would just be an addition.
  EXPECT_FALSE(CanLogIn("mia", "mia-pw"));
  ExpectChiefSessionIsPlain();

  ModalDialogScript create([](TNorvaneObjectDialog& d) {
    // This person has no account yet, so the same dialog lets the name be typed and Save creates
    // the login instead of changing one.
    EXPECT_TRUE(FindExpected<TNorvanePersonDialogUserNameElement>(d, "UserName")->Edit->isEnabled());
    Type(d, "UserName", QStringLiteral("nolo"));
    Type(d, "Password", QStringLiteral("nolo-pw"));
    Type(d, "RepeatPassword", QStringLiteral("nolo-pw"));
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  NorvanePersonDialog_ShowChangePasswordDialog(registry.GetPersonsItem(noLogin->GetPersonID()), registry,
                                               chief_->Module, chiefUser_);
  ASSERT_TRUE(create.Ran());
  EXPECT_TRUE(CanLogIn("nolo", "nolo-pw"));
  // The level comes from the Developer flag already in the row; the dialog itself was given none.
  EXPECT_EQ(Levels("nolo"), std::vector<TNorvaneDataRoles>{NDROLE_USER});
  EXPECT_EQ(Stored(noLogin->GetPersonID())->GetUserName(), "nolo");

  // Deleting a login asks first, so the answer is prepared before the dialog opens.
  messages_->Answer(TQuillonMessageButton::Yes);
  ModalDialogScript drop([](TNorvaneObjectDialog& d) { PressStdButton(d, B::NODStdButton_DELETE); });
  NorvanePersonDialog_ShowChangePasswordDialog(registry.GetPersonsItem(mia->GetPersonID()), registry, chief_->Module,
                                               chiefUser_);
  ASSERT_TRUE(drop.Ran());
  // The messages of the whole test are compared, so this also shows that the two earlier dialogs
  // reported nothing.
  ASSERT_EQ(Shown(), std::vector<QString>{QStringLiteral("Permanently delete?")});
  EXPECT_FALSE(RoleExists("mia"));
  // Only the login goes. The person stays in the table with an empty user name.
  const auto stored = Stored(mia->GetPersonID());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetUserName(), "");
  ExpectChiefSessionIsPlain();
}

TEST_F(UserDialogsServerTest, AFailedAccountCreationLeavesNoLoginAndPutsTheUserNameBack) {
  auto noLogin = service_->Registry->NewPersonsItem("NL");
  noLogin->SetDeveloper(true);
  ASSERT_TRUE(service_->Registry->SaveToStorageBlocking());
  ASSERT_TRUE(chief_->Registry->UpdateFromStorage(false));
  auto person = chief_->Registry->GetPersonsItem(noLogin->GetPersonID());
  // Without the users' group role the login is made but cannot join it: the statement fails after
  // CREATE USER ran, and the transaction takes the login back.
  const std::string users = GetDatabaseRoleName(NDROLE_USER, Db());
  // The new name still begins with "qzk_" and ends with the database's name, so the query in
  // TearDown finds the renamed role and it is dropped with the others.
  db::Query(database_->Connect())
      .ExecSQL("ALTER ROLE \"" + users + "\" RENAME TO \"qzk_gone_" + Db() + "\";");
  ModalDialogScript create([](TNorvaneObjectDialog& d) {
    Type(d, "UserName", QStringLiteral("late"));
    Type(d, "Password", QStringLiteral("late-pw"));
    Type(d, "RepeatPassword", QStringLiteral("late-pw"));
    PressStdButton(d, B::NODStdButton_SAVE);
  });
  NorvanePersonDialog_ShowChangePasswordDialog(person, *chief_->Registry, chief_->Module, chiefUser_);
  ASSERT_TRUE(create.Ran());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("The database account could not be created.")));
  EXPECT_FALSE(RoleExists("late"));
  // The typed name must be taken back both in memory and in the table. A name left behind would
  // make the person look as if a login existed.
  EXPECT_EQ(person->GetUserName(), "");
  EXPECT_EQ(Stored(noLogin->GetPersonID())->GetUserName(), "");
  ExpectChiefSessionIsPlain();
}

TEST_F(UserDialogsServerTest, TheUserNameCheckGivesUpOnADeadServerWithoutFreezing) {
  // A listener that takes connections and never answers stands for a dead server.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // Zeroed, so the port is 0 and the system picks a free one when the socket is bound. getsockname
  // then reads which port it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening is enough: the system completes connections waiting in the queue without accept
  // being called, so a client connects and then waits for an answer that never comes.
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

  db::ConnectionParams params = database_->Params();
  // Only the address differs from the real server, so the look-up fails for want of an answer and
  // not because of other parameters.
  params.host = "127.0.0.1";
  params.port = std::to_string(ntohs(address.sin_port));
  auto dead = TNorvaneDataModule::Create(params);
  auto blank = chief_->Registry->GetDummyPersonItem();
  // The element is made without a dialog around it, so Verify can be called directly.
  TNorvanePersonDialogUserNameElement name(nullptr, blank, false, *chief_->Registry, dead, false);
  // Shortened so that the test does not have to sit through the usual wait.
  name.NameCheckWait = std::chrono::milliseconds(100);
  name.Edit->setText(QStringLiteral("anybody"));
  // No answer is not taken as "the name is free": the check fails, frames the field and tells the
  // user.
  EXPECT_FALSE(name.Verify(true));
  EXPECT_TRUE(name.ErrorFrame->IsErrorShown());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("The user name could not be checked")));
  // Closing the listener ends the look-up still waiting in the background.
  ::close(listener);

  // The same element on the live server answers.
  TNorvanePersonDialogUserNameElement live(nullptr, blank, false, *chief_->Registry, chief_->Module, false);
  live.Edit->setText(QStringLiteral("anybody"));
  // The name refused above is accepted here, so it was the silent server and not the name that
  // failed. "chief" has an account and is refused.
  EXPECT_TRUE(live.Verify(true));
  live.Edit->setText(QStringLiteral("chief"));
  EXPECT_FALSE(live.Verify(true));
}

}  // namespace
}  // namespace quillon
