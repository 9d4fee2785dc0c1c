/*
 * Runs role and account handling against a real PostgreSQL server and checks what logins of
 * different levels can and cannot do. The fixture makes a temporary database; tests install the
 * group roles with CreateDatabaseRoles, make accounts, and log in as them to try statements. The
 * owner's connection (owner_, with q_ on top of it) prepares data and reads the catalogs, while
 * separate sessions act as the accounts. Without a server, all but the naming test are skipped.
 */
#include "core/accounts/NorvaneRoles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "core/writelog/TNorvaneWriteLogData.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

// The database part is put in lower case, but the user part of an account keeps its case: "Anna"
// in "Plans" becomes plans_Anna. Code that puts such a name into SQL as an identifier must quote
// it, or PostgreSQL folds it to plans_anna.
TEST(NorvaneRoleNames, FollowTheLevelPrefixAndTheLowerCaseDatabaseName) {
  EXPECT_EQ(GetDatabaseRoleName(NDROLE_READONLY, "Plans"), "qzk_readonly_plans");
  EXPECT_EQ(GetDatabaseRoleName(NDROLE_USER, "Plans"), "qzk_user_plans");
  EXPECT_EQ(GetDatabaseRoleName(NDROLE_MANAGER, "Plans"), "qzk_manager_plans");
  EXPECT_EQ(GetDatabaseRoleName(NDROLE_ADMIN, "Plans"), "qzk_admin_plans");
  EXPECT_EQ(MakeDatabaseUserName("Anna", "Plans"), "plans_Anna");
}

// A table object that only names its table and its grants.
class TGrantTable final : public INorvaneDataInterface {
 public:
  // Holds one privilege text per level in the order read-only, user, manager, administrator.
  // GetPrivileges uses the level as an index, so the vector must have four entries; an empty text
  // stands for no grant of its own.
  TGrantTable(std::string name, std::vector<std::string> privileges)
      : name_(std::move(name)), privileges_(std::move(privileges)) {}
  int32_t GetVersion() const override { return 1; }
  std::string GetTableName() const override { return name_; }
  std::string GetPrivileges(TNorvaneDataRoles role) const override { return privileges_[static_cast<size_t>(role)]; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  // Adds no statement and hands the version back unchanged, because the fixture's own script
  // creates these tables.
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>&) override { return fromVersion; }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

 private:
  std::string name_;
  std::vector<std::string> privileges_;
};

// A database with a persons table and a notes table, the group roles made by CreateDatabaseRoles,
// and every cluster-wide role the test made dropped at the end (after the database, which holds
// their grants).
class NorvaneRolesServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
    database_ = std::make_unique<test::TempPgDatabase>();
    name_ = database_->Name();
    owner_ = database_->Connect();
    owner_->ExecuteScript(
        "CREATE SCHEMA quillon;"
        "CREATE TABLE quillon.Persons(PersonId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, UserName TEXT,"
        " Admin BOOL DEFAULT FALSE, Manager BOOL DEFAULT FALSE, ToDoNotes TEXT);"
        "CREATE TABLE quillon.Notes(NoteId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, Body TEXT);");
    // This holds for the one session, which is why LoginAs repeats it for the sessions it opens.
    owner_->ExecuteScript("SET search_path TO quillon,public;");
    q_ = std::make_unique<db::Query>(owner_);
    // The texts differ where the tests look: on Notes the user level gets INSERT but no DELETE. On
    // Persons it gets UPDATE on the whole table, so a refused change to the rights columns there
    // has to come from something other than this grant.
    tables_ = {std::make_shared<TGrantTable>("Persons", std::vector<std::string>{"", "SELECT, INSERT, UPDATE",
                                                                                 "SELECT, INSERT, UPDATE",
                                                                                 "ALL PRIVILEGES"}),
               std::make_shared<TGrantTable>("Notes", std::vector<std::string>{"", "SELECT, INSERT", "ALL PRIVILEGES",
                                                                               "ALL PRIVILEGES"})};
  }

  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when nothing was created.
    if (!database_) return;
    // The query shares the owner's connection, so both have to go before the database: PostgreSQL
    // by default refuses to drop one that still has sessions.
    q_.reset();
    owner_.reset();
    database_.reset();
    // Roles left on the server would outlive this run, so an error while dropping them is reported
    // as a test failure instead of being swallowed.
    try {
      auto server = db::Connection::Create(test::PostgresServerParams());
      server->Open();
      for (const std::string& account : accounts_) {
        // IF EXISTS covers accounts that the test dropped or renamed itself, or did not get round
        // to creating.
        server->ExecuteScript("DROP ROLE IF EXISTS " + server->QuoteIdentifier(account) + ";");
      }
      for (const TNorvaneDataRoles level : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
        server->ExecuteScript("DROP ROLE IF EXISTS " + server->QuoteIdentifier(GetDatabaseRoleName(level, name_)) +
                              ";");
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cleaning up the roles failed: " << e.what();
    }
  }

  // Notes the name for TearDown before any role exists, so the account is removed even when the
  // test fails halfway. Names built with MakeDatabaseUserName directly are not noted.
  std::string Account(const std::string& user) {
    const std::string account = MakeDatabaseUserName(user, name_);
    accounts_.push_back(account);
    return account;
  }

  // A session of the account with the password; throws DatabaseError when the login is refused.
  std::shared_ptr<db::Connection> LoginAs(const std::string& account, const std::string& password) const {
    // Copies the temporary database's parameters and changes just the login, so the session
    // reaches the same database as the owner's.
    db::ConnectionParams params = database_->Params();
    params.user = account;
    params.password = password;
    auto connection = db::Connection::Create(params);
    connection->Open();
    connection->ExecuteScript("SET search_path TO quillon,public;");
    return connection;
  }

  // Query wants a shared pointer, but the caller keeps the connection, so it is wrapped with a
  // deleter that does nothing. The connection must outlive the call, and the SQL must return a
  // row, whose first field is read.
  bool Scalar(db::Connection& connection, const std::string& sql) const {
    db::Query q(std::shared_ptr<db::Connection>(&connection, [](db::Connection*) {}));
    q.OpenSQL(sql);
    return q.Fields(0).AsBoolean();
  }
  std::string Text(db::Connection& connection, const std::string& sql) const {
    db::Query q(std::shared_ptr<db::Connection>(&connection, [](db::Connection*) {}));
    q.OpenSQL(sql);
    return q.Fields(0).AsString();
  }
  // Asks on the owner's connection, so the answer does not depend on what the account may do.
  // MEMBER also counts membership held through another role. pg_has_role raises an error for an
  // unknown role, so the account must exist when this is called.
  bool IsMember(const std::string& account, TNorvaneDataRoles level) const {
    db::Query q(owner_);
    q.SetSQL("SELECT pg_has_role(:P1, :P2, 'MEMBER') AS m;");
    q.SetParam(0, db::Value(account));
    q.SetParam(1, db::Value(GetDatabaseRoleName(level, name_)));
    q.Open();
    return q.FieldByName("m").AsBoolean();
  }

  std::unique_ptr<test::TempPgDatabase> database_;
  std::string name_;
  std::shared_ptr<db::Connection> owner_;
  std::unique_ptr<db::Query> q_;
  std::vector<std::shared_ptr<INorvaneDataInterface>> tables_;
  std::vector<std::string> accounts_;
};

TEST_F(NorvaneRolesServerTest, GroupRolesAreCreatedOnceAndGrantsRepeatWithoutError) {
  EXPECT_FALSE(DatabaseRoleExists(*q_, NDROLE_ADMIN, name_));
  CreateDatabaseRoles(*q_, name_, tables_);
  // The second run meets roles and grants that are already there; a bare CREATE ROLE would fail at
  // that point.
  CreateDatabaseRoles(*q_, name_, tables_);
  for (const TNorvaneDataRoles level : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
    EXPECT_TRUE(DatabaseRoleExists(*q_, level, name_));
  }
  // No group role may create roles, the administrators' neither.
  for (const TNorvaneDataRoles level : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
    EXPECT_FALSE(CanCreateRole(*q_, GetDatabaseRoleName(level, name_)));
  }
  // An unknown role is an ordinary "no" for both questions, not an error.
  EXPECT_FALSE(CanCreateRole(*q_, "no_such_role_anywhere"));
  EXPECT_FALSE(PgRoleExists(*q_, "no_such_role_anywhere"));
  const std::string user = GetDatabaseRoleName(NDROLE_USER, name_);
  const std::string readonly = GetDatabaseRoleName(NDROLE_READONLY, name_);
  EXPECT_TRUE(Scalar(*owner_, "SELECT has_table_privilege('" + user + "', 'quillon.notes', 'INSERT');"));
  EXPECT_FALSE(Scalar(*owner_, "SELECT has_table_privilege('" + user + "', 'quillon.notes', 'DELETE');"));
  // An empty privilege text gives no table grant: the schema-wide SELECT still covers it.
  EXPECT_FALSE(Scalar(*owner_, "SELECT has_table_privilege('" + readonly + "', 'quillon.notes', 'INSERT');"));
  EXPECT_TRUE(Scalar(*owner_, "SELECT has_table_privilege('" + readonly + "', 'quillon.notes', 'SELECT');"));
}

// Group roles belong to the server and survive a database dropped and made again under its name;
// the account functions do not, and the login must install them again.
TEST_F(NorvaneRolesServerTest, RolesLeftByAnEarlierDatabaseOfTheSameNameAreNotTakenForAnInstall) {
  EXPECT_FALSE(DatabaseRolesInstalled(*q_, name_));
  CreateDatabaseRoles(*q_, name_, tables_);
  EXPECT_TRUE(DatabaseRolesInstalled(*q_, name_));
  // Imitates a new database under surviving group roles: the roles still exist, but one account
  // function is gone. The install check must then say no although DatabaseRoleExists says yes. The
  // argument types belong to the function's identity and have to match its definition.
  q_->ExecSQL("DROP FUNCTION quillon.qzk_create_account(text, integer, text);");
  EXPECT_TRUE(DatabaseRoleExists(*q_, NDROLE_ADMIN, name_));
  EXPECT_FALSE(DatabaseRolesInstalled(*q_, name_));
  CreateDatabaseRoles(*q_, name_, tables_);
  EXPECT_TRUE(DatabaseRolesInstalled(*q_, name_));
}

TEST_F(NorvaneRolesServerTest, AnAccountIsCreatedLeveledRepasswordedAndDropped) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string account = Account("Anna");
  // The blank and the non-ASCII letter make the encoded text differ from the typed one (it starts
  // s3cret+%C3%A9), in addition to the number at the end. Logging in with the typed text must
  // therefore fail below.
  const std::string typed = "s3cret \xC3\xA9";
  const std::string derived = MakeDatabasePassword(typed);
  // ASSERT, because the steps that follow have nothing to work on without the account.
  ASSERT_TRUE(CreateDatabaseUser(*q_, name_, account, derived, NDROLE_USER));
  EXPECT_TRUE(PgRoleExists(*q_, account));
  EXPECT_TRUE(IsMember(account, NDROLE_USER));
  EXPECT_FALSE(IsMember(account, NDROLE_MANAGER));
  // Stored as the server's own hash, never the password or its md5 form.
  const std::string stored = Text(*owner_, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + account + "';");
  // rfind from position 0 gives 0 just when the text starts with the prefix. On failure the
  // message shows 14 characters, the length of that prefix, so the rest of the hash stays out of
  // the log. Reading pg_authid takes a superuser, so the owner's connection must be one.
  EXPECT_EQ(stored.rfind("SCRAM-SHA-256$", 0), 0U) << stored.substr(0, 14);

  // The derived password logs in; the typed one does not.
  auto session = LoginAs(account, derived);
  EXPECT_EQ(Text(*session, "SELECT current_user;"), account);
  session.reset();
  EXPECT_THROW(LoginAs(account, typed), db::DatabaseError);

  // The levels stack: an administrator is a member of all four group roles. Going down to
  // read-only afterwards therefore has to revoke three memberships, not just grant one.
  ASSERT_TRUE(SetDatabaseUserLevel(*q_, name_, account, NDROLE_ADMIN));
  for (const TNorvaneDataRoles level : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
    EXPECT_TRUE(IsMember(account, level));
  }
  ASSERT_TRUE(SetDatabaseUserLevel(*q_, name_, account, NDROLE_READONLY));
  EXPECT_TRUE(IsMember(account, NDROLE_READONLY));
  EXPECT_FALSE(IsMember(account, NDROLE_USER));
  EXPECT_FALSE(IsMember(account, NDROLE_MANAGER));
  EXPECT_FALSE(IsMember(account, NDROLE_ADMIN));

  const std::string renewed = MakeDatabasePassword("another one");
  ASSERT_TRUE(ChangeDatabaseUserPassword(*q_, account, renewed));
  // Both halves are needed: the new password logs in, and the one it replaced is refused.
  EXPECT_NO_THROW(LoginAs(account, renewed));
  EXPECT_THROW(LoginAs(account, derived), db::DatabaseError);

  ASSERT_TRUE(DropDatabaseUser(*q_, account));
  EXPECT_FALSE(PgRoleExists(*q_, account));
  // Dropping an account that is gone throws; it does not return false.
  EXPECT_THROW(DropDatabaseUser(*q_, account), db::DatabaseError);
}

TEST_F(NorvaneRolesServerTest, AServiceAccountNeedsRoleCreationAndDatabaseCreate) {
  const std::string owner = Text(*owner_, "SELECT current_user;");
  // The owner's login passes both checks and so could serve as the service account. An account of
  // the administrator level fails both below, since that level carries neither role creation nor
  // CREATE on the database.
  EXPECT_TRUE(CanCreateRole(*q_, owner));
  EXPECT_TRUE(HasCreatePrivilege(*q_, owner, name_));
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string account = Account("Bo");
  CreateDatabaseUser(*q_, name_, account, MakeDatabasePassword("pw"), NDROLE_ADMIN);
  EXPECT_FALSE(CanCreateRole(*q_, account));
  EXPECT_FALSE(HasCreatePrivilege(*q_, account, name_));
}

TEST_F(NorvaneRolesServerTest, AUserLevelAccountCannotRaiseItsOwnRights) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string account = Account("Cleo");
  const std::string password = MakeDatabasePassword("pw");
  CreateDatabaseUser(*q_, name_, account, password, NDROLE_USER);
  // Inserted by the owner, because Cleo's own session is to have no part in how the rows start
  // out.
  q_->ExecSQL("INSERT INTO quillon.Persons(UserName) VALUES ('Cleo'), ('Dan');");

  auto session = LoginAs(account, password);
  db::Query q(session);
  const std::string self = session->QuoteIdentifier(account);
  const std::string admin = session->QuoteIdentifier(GetDatabaseRoleName(NDROLE_ADMIN, name_));
  // The first three attempts go through the role system: joining the administrators' group,
  // switching to it, and gaining role creation. No transaction is open, so a refused statement
  // leaves the session usable for the next.
  EXPECT_THROW(q.ExecSQL("GRANT " + admin + " TO " + self + ";"), db::DatabaseError);
  EXPECT_THROW(q.ExecSQL("SET ROLE " + admin + ";"), db::DatabaseError);
  EXPECT_THROW(q.ExecSQL("ALTER ROLE " + self + " CREATEROLE;"), db::DatabaseError);
  // The table grant alone would let a user-level account run these updates, so the refusal has to
  // look at the columns and their new values. Giving Dan's row the name Cleo is refused too,
  // though it touches neither flag.
  EXPECT_THROW(q.ExecSQL("UPDATE quillon.Persons SET Admin = true WHERE UserName = 'Cleo';"), db::DatabaseError);
  EXPECT_THROW(q.ExecSQL("UPDATE quillon.Persons SET Manager = true WHERE UserName = 'Cleo';"), db::DatabaseError);
  EXPECT_THROW(q.ExecSQL("UPDATE quillon.Persons SET UserName = 'Cleo' WHERE UserName = 'Dan';"), db::DatabaseError);
  EXPECT_THROW(q.ExecSQL("INSERT INTO quillon.Persons(UserName, Admin) VALUES ('Cleo', true);"), db::DatabaseError);
  // A whole-row save that leaves the rights as they are still works.
  q.ExecSQL("UPDATE quillon.Persons SET ToDoNotes = 'buy milk', Admin = false, Manager = false, UserName = 'Cleo'"
            " WHERE UserName = 'Cleo';");
  // The count matters: if the row were hidden from Cleo, the update would also run without an
  // error but change nothing.
  EXPECT_EQ(q.RowsAffected(), 1);
  // Looks at all rows as the owner, to show that none of the refused statements left a flag
  // behind.
  EXPECT_FALSE(Scalar(*owner_, "SELECT bool_or(Admin OR Manager) FROM quillon.Persons;"));

  // An administrator may change the rights.
  const std::string chief = Account("Chief");
  CreateDatabaseUser(*q_, name_, chief, password, NDROLE_ADMIN);
  auto chiefSession = LoginAs(chief, password);
  db::Query cq(chiefSession);
  cq.ExecSQL("UPDATE quillon.Persons SET Manager = true WHERE UserName = 'Cleo';");
  EXPECT_EQ(cq.RowsAffected(), 1);
}

TEST_F(NorvaneRolesServerTest, AnAdministratorAccountCreatesAccountsThroughTheFunctionsAndTheRoleIsResetAfterwards) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string chief = Account("Chief");
  const std::string password = MakeDatabasePassword("pw");
  CreateDatabaseUser(*q_, name_, chief, password, NDROLE_ADMIN);
  const std::string newcomer = Account("Newcomer");

  auto session = LoginAs(chief, password);
  db::Query q(session);
  {
    TNorvaneDatabaseRoleScope asAdmin(q, name_, NDROLE_ADMIN);
    // SET ROLE changes current_user for the session, which makes the switch and its end visible to
    // a plain query.
    EXPECT_EQ(Text(*session, "SELECT current_user;"), GetDatabaseRoleName(NDROLE_ADMIN, name_));
    CreateDatabaseUser(q, name_, newcomer, password, NDROLE_USER);
  }
  // The scope ended with the block above, so the session must be back to the account itself.
  EXPECT_EQ(Text(*session, "SELECT current_user;"), chief);
  EXPECT_TRUE(IsMember(newcomer, NDROLE_USER));

  // A failed statement inside a transaction does not keep the role: the scope rolls back and resets.
  session->StartTransaction();
  {
    TNorvaneDatabaseRoleScope asAdmin(q, name_, NDROLE_ADMIN);
    // After this error PostgreSQL rejects further statements until the transaction is rolled back,
    // so the role cannot be reset before that. The caller's transaction is therefore gone when the
    // scope ends, as the InTransaction check shows.
    EXPECT_THROW(q.ExecSQL("SELECT no_such_function();"), db::DatabaseError);
  }
  EXPECT_FALSE(session->InTransaction());
  EXPECT_EQ(Text(*session, "SELECT current_user;"), chief);
  {
    TNorvaneDatabaseRoleScope asAdmin(q, name_, NDROLE_ADMIN);
    // Also shows that the session is still fit for work after the failed transaction.
    DropDatabaseUser(q, newcomer);
  }
  EXPECT_FALSE(PgRoleExists(*q_, newcomer));
  // The account's own membership reaches the functions too, without the group role.
  CreateDatabaseUser(q, name_, newcomer, password, NDROLE_MANAGER);
  EXPECT_TRUE(IsMember(newcomer, NDROLE_MANAGER));
  DropDatabaseUser(q, newcomer);
  EXPECT_FALSE(PgRoleExists(*q_, newcomer));
}

TEST_F(NorvaneRolesServerTest, AUserWritesOnlyTheChangeLogRowOfTheirOwnPerson) {
  auto writeLog = std::make_shared<TNorvaneWriteLogData>(owner_);
  std::vector<std::string> create;
  // Starting from version 0 collects the statements for a new table, which are joined and run as
  // one script by the owner.
  writeLog->GetCreateSQL(0, create);
  std::string script;
  for (const std::string& line : create) script += line + "\n";
  owner_->ExecuteScript(script);
  // Has to be added before CreateDatabaseRoles, which receives this list, so that the change log
  // is among the tables it sets up.
  tables_.push_back(writeLog);
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string password = MakeDatabasePassword("pw");
  for (const auto& [user, level] : {std::pair{"Cleo", NDROLE_USER}, std::pair{"Mia", NDROLE_MANAGER}}) {
    CreateDatabaseUser(*q_, name_, Account(user), password, level);
  }
  // The identity column numbers the rows in this order in the new table: Cleo 1, Dan 2, Mia 3. The
  // ids used below rest on that.
  q_->ExecSQL("INSERT INTO quillon.Persons(UserName) VALUES ('Cleo'), ('Dan'), ('Mia');");
  const TNorvaneWriteLogCategories all{NWLC_STRUCTURAL, NWLC_SCHEDULE};
  // The owner stamps Dan's row with version 7. This is the row the two accounts then try to
  // change, and it must still read 2:7 at the end.
  q_->ExecSQL(NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, all, 2, 7));

  for (const char* user : {"Cleo", "Mia"}) {
    SCOPED_TRACE(user);
    auto session = LoginAs(MakeDatabaseUserName(user, name_), password);
    db::Query q(session);
    const int32_t own = std::string(user) == "Cleo" ? 1 : 3;
    // The program's own stamp of its own person works, again and again.
    q.ExecSQL(NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, all, own, 7));
    // The first run inserts the row and this one finds it present, so both halves of the upsert
    // are tried under the account's rights.
    q.ExecSQL(NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, all, own, 7));
    // Another person's row can be neither forged, moved, changed nor removed.
    EXPECT_THROW(q.ExecSQL(NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, all, 2, 99)), db::DatabaseError);
    EXPECT_THROW(q.ExecSQL("UPDATE quillon.WriteLog SET Version = 99 WHERE PersonId = 2;"), db::DatabaseError);
    // Tries to turn Dan's row into one's own by changing its person id. The row as it stands now
    // has to be judged, since the new value alone would look like the account's own row.
    EXPECT_THROW(q.ExecSQL("UPDATE quillon.WriteLog SET PersonId = " + std::to_string(own) + " WHERE PersonId = 2;"),
                 db::DatabaseError);
    if (std::string(user) == "Mia") {
      EXPECT_THROW(q.ExecSQL("DELETE FROM quillon.WriteLog WHERE PersonId = 2;"), db::DatabaseError);
    }
    // Person 42 has no row in Persons, so inserting a stamp for an unknown person is refused as
    // well.
    EXPECT_THROW(q.ExecSQL("INSERT INTO quillon.WriteLog(PersonId, Version) VALUES (42, 99);"), db::DatabaseError);
  }
  // Read by the owner as person:version pairs. Dan's pair is unchanged and there is none for 42,
  // so the refused statements left nothing behind.
  EXPECT_EQ(Text(*owner_, "SELECT string_agg(PersonId || ':' || Version, ',' ORDER BY PersonId) FROM quillon.WriteLog;"),
            "1:7,2:7,3:7");
}

TEST_F(NorvaneRolesServerTest, NamesBeyondSixtyThreeBytesAreRefusedBeforeAnyStatement) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string password = MakeDatabasePassword("pw");
  // Two accounts that share their first 63 bytes: PostgreSQL would make them one role.
  const std::string prefix = MakeDatabaseUserName("", name_);
  // Fills the name up to exactly 63 bytes, the longest PostgreSQL keeps. With a prefix like
  // "plans_", 6 bytes, that is 57 letters. The second name is one byte longer, and the server
  // would cut it back to the first.
  const std::string first = Account(std::string(63 - prefix.size(), 'a'));
  const std::string second = first + "b";
  ASSERT_EQ(first.size(), 63u);
  CreateDatabaseUser(*q_, name_, first, password, NDROLE_USER);

  // The calls below take the long name through the helpers one by one, since a helper that let it
  // pass would act on the first account instead.
  EXPECT_THROW(CreateDatabaseUser(*q_, name_, second, password, NDROLE_USER), db::DatabaseError);
  EXPECT_THROW(PgRoleExists(*q_, second), db::DatabaseError);
  EXPECT_THROW(CanCreateRole(*q_, second), db::DatabaseError);
  EXPECT_THROW(ChangeDatabaseUserPassword(*q_, second, MakeDatabasePassword("other")), db::DatabaseError);
  // The most telling one: with the name cut to 63 bytes, this would make the first account an
  // administrator, which the IsMember check below rules out.
  EXPECT_THROW(SetDatabaseUserLevel(*q_, name_, second, NDROLE_ADMIN), db::DatabaseError);
  EXPECT_THROW(DropDatabaseUser(*q_, second), db::DatabaseError);
  // The first account is untouched: still there, still a plain user, still logging in.
  EXPECT_TRUE(PgRoleExists(*q_, first));
  EXPECT_FALSE(IsMember(first, NDROLE_ADMIN));
  EXPECT_NO_THROW(LoginAs(first, password));
  // A database name that makes the group-role names too long is refused as well.
  const std::string longDatabase(64 - GetDatabaseRolePrefix(NDROLE_READONLY).size(), 'd');
  EXPECT_THROW(CreateDatabaseRoles(*q_, longDatabase, tables_), db::DatabaseError);
}

TEST_F(NorvaneRolesServerTest, PasswordsAreStoredAsScramEvenWhenTheServerAsksForMd5) {
  CreateDatabaseRoles(*q_, name_, tables_);
  // Applies to the session behind q_, the same one that creates the account and changes its
  // password. A clear-text password sent there would now be stored in the md5 form.
  q_->ExecSQL("SET password_encryption = 'md5';");
  const std::string account = Account("Md5");
  CreateDatabaseUser(*q_, name_, account, MakeDatabasePassword("pw"), NDROLE_USER);
  ChangeDatabaseUserPassword(*q_, account, MakeDatabasePassword("pw2"));
  const std::string stored = Text(*owner_, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + account + "';");
  EXPECT_EQ(stored.rfind("SCRAM-SHA-256$", 0), 0U) << stored.substr(0, 14);
}

TEST_F(NorvaneRolesServerTest, NamesWithQuotesAreQuotedNotInjected) {
  CreateDatabaseRoles(*q_, name_, tables_);
  // The double quote would end a carelessly quoted identifier and let the rest run as a statement
  // that drops a table. The password "it's" does the same for single quotes, as the derivation
  // keeps the apostrophe.
  const std::string account = Account("x\"; DROP TABLE quillon.Notes; --");
  CreateDatabaseUser(*q_, name_, account, MakeDatabasePassword("it's"), NDROLE_USER);
  EXPECT_TRUE(PgRoleExists(*q_, account));
  // to_regclass gives NULL for a missing table instead of an error, so the check can simply ask
  // whether Notes is still there.
  EXPECT_TRUE(Scalar(*owner_, "SELECT to_regclass('quillon.notes') IS NOT NULL;"));
  auto session = LoginAs(account, MakeDatabasePassword("it's"));
  EXPECT_EQ(Text(*session, "SELECT current_user;"), account);
  session.reset();
  DropDatabaseUser(*q_, account);
  EXPECT_FALSE(PgRoleExists(*q_, account));
}

// What an administrator's own login might try, with a standard client, to become the server's
// administrator or to reach other databases' logins: all refused, with and without the
// administrator group role, and nothing changes.
TEST_F(NorvaneRolesServerTest, AnAdministratorCannotBecomeTheServersAdministrator) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string password = MakeDatabasePassword("pw");
  const std::string chief = Account("Chief");
  CreateDatabaseUser(*q_, name_, chief, password, NDROLE_ADMIN);
  // A login of another database, whose name even starts with this database's account prefix.
  const std::string otherDatabase = name_ + "_other";
  // Gives this database's prefix followed by other_victim, which is also the name of the account
  // "victim" in the other database. The name alone cannot tell whose login it is.
  const std::string victim = Account("other_victim");
  const std::string otherGroup = GetDatabaseRoleName(NDROLE_ADMIN, otherDatabase);
  // Group roles are not built by Account, so this one is noted by hand for TearDown.
  accounts_.push_back(otherGroup);
  // The owner creates these directly, without the account helpers. The victim belongs to the other
  // database's administrator group and to none of this database's group roles.
  owner_->ExecuteScript("CREATE ROLE " + owner_->QuoteIdentifier(otherGroup) + " NOLOGIN;"
                        "CREATE ROLE " + owner_->QuoteIdentifier(victim) + " LOGIN PASSWORD 'unchanged';"
                        "GRANT " + owner_->QuoteIdentifier(otherGroup) + " TO " + owner_->QuoteIdentifier(victim) + ";");
  // Kept for comparison at the end: an equal hash shows that the password was not replaced.
  const std::string victimHash = Text(*owner_, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + victim + "';");

  auto session = LoginAs(chief, password);
  const std::string self = session->QuoteIdentifier(chief);
  const std::string other = session->QuoteIdentifier(victim);
  // Covers three routes: plain role statements, membership in PostgreSQL's predefined server
  // roles, and this database's own account functions aimed at a foreign login. Level 3 in the
  // function call is a valid one, so there the refusal has to come from the account.
  const std::vector<std::pair<const char*, std::string>> refused = {
      {"CreateRole", "CREATE ROLE qzk_intruder LOGIN;"},
      {"CreateUser", "CREATE USER qzk_intruder PASSWORD 'x';"},
      {"ServerProgram", "GRANT pg_execute_server_program TO " + self + ";"},
      {"ReadServerFiles", "GRANT pg_read_server_files TO " + self + ";"},
      {"OwnCreateRole", "ALTER ROLE " + self + " CREATEROLE;"},
      {"OtherDatabasesLogin", "ALTER ROLE " + other + " PASSWORD 'taken';"},
      {"OtherDatabasesGroup", "GRANT " + session->QuoteIdentifier(otherGroup) + " TO " + self + ";"},
      {"CopyToProgram", "COPY (SELECT 1) TO PROGRAM 'true';"},
      {"FunctionOnOtherDatabasesLogin",
       "SELECT quillon.qzk_set_account_password('" + victim + "', 'SCRAM-SHA-256$4096:x');"},
      {"FunctionOnOtherDatabasesLevel", "SELECT quillon.qzk_set_account_level('" + victim + "', 3);"},
      {"FunctionDropsOtherDatabasesLogin", "SELECT quillon.qzk_drop_account('" + victim + "');"},
  };
  // Each statement runs twice, as the account itself and under the group role, because SET ROLE
  // changes which rights apply.
  for (const bool underGroupRole : {false, true}) {
    for (const auto& [name, statement] : refused) {
      SCOPED_TRACE(std::string(name) + (underGroupRole ? " under the group role" : ""));
      db::Query q(session);
      // The optional lets the same loop run with or without the scope. It is declared after the
      // query and so destroyed first, while the query it was given still exists; the role is thus
      // reset before the next statement.
      std::optional<TNorvaneDatabaseRoleScope> role;
      if (underGroupRole) role.emplace(q, name_, NDROLE_ADMIN);
      EXPECT_THROW(q.ExecSQL(statement), db::DatabaseError);
    }
  }
  // Checks the outcome as the owner, since an error seen by the client does not by itself show
  // that nothing changed.
  EXPECT_FALSE(PgRoleExists(*q_, "qzk_intruder"));
  EXPECT_FALSE(Scalar(*owner_, "SELECT pg_has_role('" + chief + "', 'pg_execute_server_program', 'MEMBER');"));
  EXPECT_FALSE(Scalar(*owner_, "SELECT pg_has_role('" + chief + "', '" + otherGroup + "', 'MEMBER');"));
  EXPECT_FALSE(CanCreateRole(*q_, chief));
  EXPECT_EQ(Text(*owner_, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + victim + "';"), victimHash);
  EXPECT_TRUE(PgRoleExists(*q_, victim));
}

// The account functions take only this database's plain accounts, encrypted passwords and the four
// levels, and nobody below the administrator level runs them.
TEST_F(NorvaneRolesServerTest, TheAccountFunctionsRefuseWhatIsNotAnAccountOfThisDatabase) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string password = MakeDatabasePassword("pw");
  const std::string chief = Account("Chief");
  const std::string cleo = Account("Cleo");
  const std::string linked = Account("Linked");
  CreateDatabaseUser(*q_, name_, chief, password, NDROLE_ADMIN);
  CreateDatabaseUser(*q_, name_, cleo, password, NDROLE_USER);
  // An account of this database that someone else also made a member of a server role.
  CreateDatabaseUser(*q_, name_, linked, password, NDROLE_USER);
  // Makes Linked differ from Cleo in one point, the membership in a server role. The case
  // AccountWithAServerRole expects this to be enough for a refusal.
  owner_->ExecuteScript("GRANT pg_read_server_files TO " + owner_->QuoteIdentifier(linked) + ";");
  const std::string owner = Text(*owner_, "SELECT current_user;");
  // A real stored hash, so that calls which pass it are refused for another reason than the
  // password's form. It also serves as the "before" value for Cleo's password.
  const std::string scram = Text(*owner_, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + cleo + "';");

  // Built without Account because this role is not meant to come into being; two checks below
  // confirm that it does not.
  const std::string fresh = MakeDatabaseUserName("Fresh", name_);
  struct TRefusal {
    const char* Name;
    std::string Sql;
  };
  // Cases are built to break one rule while the rest stays valid. ClearTextPassword uses an
  // acceptable name and level 1, and UnknownLevel pairs the same name and a real hash with level
  // 7, so the refusal points at the argument the case is named after.
  const std::vector<TRefusal> refusals = {
      {"ServiceLoginsPassword", "SELECT quillon.qzk_set_account_password('" + owner + "', '" + scram + "');"},
      {"ServiceLoginDropped", "SELECT quillon.qzk_drop_account('" + owner + "');"},
      {"GroupRoleAsAccount", "SELECT quillon.qzk_set_account_level('" + GetDatabaseRoleName(NDROLE_ADMIN, name_) +
                                 "', 3);"},
      {"GroupRoleCreated", "SELECT quillon.qzk_create_account('" + GetDatabaseRoleName(NDROLE_ADMIN, name_) +
                               "', 1, '" + scram + "');"},
      {"PrefixOnly", "SELECT quillon.qzk_create_account('" + MakeDatabaseUserName("", name_) + "', 1, '" + scram +
                         "');"},
      {"ForeignName", "SELECT quillon.qzk_create_account('someone_else', 1, '" + scram + "');"},
      {"ClearTextPassword", "SELECT quillon.qzk_create_account('" + fresh + "', 1, 'secret');"},
      {"NullPassword", "SELECT quillon.qzk_set_account_password('" + cleo + "', NULL);"},
      {"UnknownLevel", "SELECT quillon.qzk_create_account('" + fresh + "', 7, '" + scram + "');"},
      {"NegativeLevel", "SELECT quillon.qzk_set_account_level('" + cleo + "', -1);"},
      {"AccountWithAServerRole", "SELECT quillon.qzk_set_account_password('" + linked + "', '" + scram + "');"},
      {"RenameOntoAGroupRole",
       "SELECT quillon.qzk_rename_account('" + cleo + "', '" + GetDatabaseRoleName(NDROLE_USER, name_) + "');"},
      {"RenameOutOfTheDatabase", "SELECT quillon.qzk_rename_account('" + cleo + "', 'cleo_elsewhere');"},
      {"RenameOntoAnAccount", "SELECT quillon.qzk_rename_account('" + cleo + "', '" + chief + "');"},
      {"MissingAccount", "SELECT quillon.qzk_drop_account('" + fresh + "');"},
  };
  auto chiefSession = LoginAs(chief, password);
  for (const TRefusal& refusal : refusals) {
    SCOPED_TRACE(refusal.Name);
    db::Query q(chiefSession);
    // Runs as the administrator, who may call these functions, so a refusal is about the arguments
    // and not about the right to execute.
    EXPECT_THROW(q.ExecSQL(refusal.Sql), db::DatabaseError);
  }
  EXPECT_FALSE(PgRoleExists(*q_, fresh));
  // Cleo's level and hash must be what they were, since several of the refused calls name this
  // account.
  EXPECT_TRUE(IsMember(cleo, NDROLE_USER));
  EXPECT_FALSE(IsMember(cleo, NDROLE_READONLY));
  EXPECT_EQ(Text(*owner_, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + cleo + "';"), scram);

  // Below the administrator level the functions do not run at all.
  auto cleoSession = LoginAs(cleo, password);
  db::Query cq(cleoSession);
  // The same helpers that work for the administrator fail on a user-level session, whether they
  // aim at a new account, the caller's own level or someone else's account.
  EXPECT_THROW(CreateDatabaseUser(cq, name_, fresh, password, NDROLE_ADMIN), db::DatabaseError);
  EXPECT_THROW(SetDatabaseUserLevel(cq, name_, cleo, NDROLE_ADMIN), db::DatabaseError);
  EXPECT_THROW(DropDatabaseUser(cq, chief), db::DatabaseError);
  EXPECT_FALSE(PgRoleExists(*q_, fresh));
  EXPECT_FALSE(IsMember(cleo, NDROLE_ADMIN));
  // Their own password they still set themselves.
  const std::string renewed = MakeDatabasePassword("mine");
  // The one change left to an ordinary account is its own password, through the same helper that
  // administrators use.
  ChangeDatabaseUserPassword(cq, cleo, renewed);
  cleoSession.reset();
  EXPECT_NO_THROW(LoginAs(cleo, renewed));
}

TEST_F(NorvaneRolesServerTest, AnAdministratorRenamesAnAccountWhosePasswordStaysValid) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string password = MakeDatabasePassword("pw");
  const std::string chief = Account("Chief");
  const std::string before = Account("Cleo");
  // Both names are noted for TearDown, since either may be the one that exists if the test stops
  // early. The blank in the new name makes quoting necessary.
  const std::string after = Account("Cleo Moved");
  CreateDatabaseUser(*q_, name_, chief, password, NDROLE_ADMIN);
  CreateDatabaseUser(*q_, name_, before, password, NDROLE_MANAGER);
  auto session = LoginAs(chief, password);
  db::Query q(session);
  ASSERT_TRUE(RenameDatabaseUser(q, before, after));
  EXPECT_FALSE(PgRoleExists(*q_, before));
  EXPECT_TRUE(IsMember(after, NDROLE_MANAGER));
  // Works because the stored SCRAM hash does not contain the role name. PostgreSQL's md5 form is
  // salted with the name, so a rename would make such a password useless.
  EXPECT_NO_THROW(LoginAs(after, password));
}

// A database made by an earlier version: the administrator group role could create roles and
// administrators' accounts held ADMIN OPTION on the group roles. The role set-up of the upgrade
// takes both back, and the accounts made before keep working.
TEST_F(NorvaneRolesServerTest, TheUpgradeTakesRoleCreationFromTheAdministratorsOfAnOlderDatabase) {
  CreateDatabaseRoles(*q_, name_, tables_);
  const std::string password = MakeDatabasePassword("pw");
  const std::string chief = Account("Chief");
  const std::string cleo = Account("Cleo");
  const std::string admin = owner_->QuoteIdentifier(GetDatabaseRoleName(NDROLE_ADMIN, name_));
  const std::string user = owner_->QuoteIdentifier(GetDatabaseRoleName(NDROLE_USER, name_));
  // As the earlier version left it.
  CreateDatabaseUser(*q_, name_, chief, password, NDROLE_ADMIN);
  // Puts back by hand what the current set-up no longer grants: CREATEROLE on the administrators'
  // group, and ADMIN OPTION for the account on two group roles.
  owner_->ExecuteScript("ALTER ROLE " + admin + " CREATEROLE;"
                        "GRANT " + admin + ", " + user + " TO " + owner_->QuoteIdentifier(chief) +
                        " WITH ADMIN OPTION;");
  // Confirms the old state first; without it, the check for "no role creation" after the upgrade
  // would prove nothing.
  ASSERT_TRUE(CanCreateRole(*q_, GetDatabaseRoleName(NDROLE_ADMIN, name_)));

  // The same call as for a new database serves as the upgrade, so it has to take rights away as
  // well as grant them.
  CreateDatabaseRoles(*q_, name_, tables_);
  EXPECT_FALSE(CanCreateRole(*q_, GetDatabaseRoleName(NDROLE_ADMIN, name_)));
  // Looks at the account's own membership rows in the catalog, since ADMIN OPTION is kept per
  // membership and not on the role itself.
  EXPECT_FALSE(Scalar(*owner_, "SELECT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles a ON a.oid = m.member"
                               " WHERE a.rolname = '" + chief + "' AND m.admin_option);"));
  // The administrator made before still administers accounts, now through the functions.
  auto session = LoginAs(chief, password);
  db::Query q(session);
  {
    TNorvaneDatabaseRoleScope asAdmin(q, name_, NDROLE_ADMIN);
    // Under the group role a plain CREATE ROLE is refused, yet the helper on the next line creates
    // an account: the right now lies in the functions, not in the role.
    EXPECT_THROW(q.ExecSQL("CREATE ROLE qzk_intruder;"), db::DatabaseError);
    CreateDatabaseUser(q, name_, cleo, password, NDROLE_USER);
  }
  EXPECT_TRUE(IsMember(cleo, NDROLE_USER));
  EXPECT_FALSE(PgRoleExists(*q_, "qzk_intruder"));
}

}  // namespace
}  // namespace quillon
