// The change log's guard against forged stamps, tried with real user-level accounts: below the
// administrator level a session can neither date its own stamps nor raise its own version, so no
// other workstation is made to reload on every check or to ask for a restart; administrators and the
// service login are not held back, so a real upgrade is still announced; and a database made by an
// older program gets the guard, and loses its forged rows, with the table upgrade.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/writelog/TNorvaneWriteLogData.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

// The persons table as far as the guards read it (user names and the administrator flag).
class TGuardPersonsTable final : public INorvaneDataInterface {
 public:
  int32_t GetVersion() const override { return 1; }
  std::string GetTableName() const override { return "Persons"; }
  std::string GetPrivileges(TNorvaneDataRoles role) const override {
    return role == NDROLE_READONLY ? "" : role == NDROLE_ADMIN ? "ALL PRIVILEGES" : "SELECT, INSERT, UPDATE";
  }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    if (fromVersion != 0) return fromVersion > 1 ? -1 : fromVersion;
    script.push_back(
        "CREATE TABLE IF NOT EXISTS quillon.Persons(PersonId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
        " UserName TEXT, Admin BOOL DEFAULT FALSE, Manager BOOL DEFAULT FALSE);");
    return 1;
  }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}
};

// The change log as an older program knew it: the same steps up to its version (2: before the
// stamp guard; 3: before the fixed search paths and the version's lower bound).
class TOlderWriteLog final : public INorvaneDataInterface {
 public:
  TOlderWriteLog(std::shared_ptr<TNorvaneWriteLogData> current, int32_t version)
      : current_(std::move(current)), version_(version) {}
  int32_t GetVersion() const override { return version_; }
  std::string GetTableName() const override { return current_->GetTableName(); }
  std::string GetPrivileges(TNorvaneDataRoles role) const override { return current_->GetPrivileges(role); }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    return fromVersion >= version_ ? fromVersion : current_->GetCreateSQL(fromVersion, script);
  }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

 private:
  std::shared_ptr<TNorvaneWriteLogData> current_;
  int32_t version_;
};

constexpr int32_t kCleo = 1;  // user level
constexpr int32_t kDan = 2;   // user level, the other workstation
constexpr int32_t kMia = 3;   // manager level
constexpr int32_t kAda = 4;   // administrator
constexpr int32_t kServiceLogin = 0;
const TNorvaneWriteLogCategories kAll{NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK};

// A database whose tables the owner (standing in for the service login) made, the group roles, and
// an account per person; the cluster-wide roles go again at the end.
class TNorvaneWriteLogGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::TempPgDatabase>();
    name_ = database_->Name();
    owner_ = database_->Connect();
    q_ = std::make_unique<db::Query>(owner_);
    NorvaneTableVersions_MoveToSchema(*q_, {});
    NorvaneTableVersions_SetSearchPath(*q_);
    writeLog_ = std::make_shared<TNorvaneWriteLogData>(owner_);
  }

  void TearDown() override {
    if (!database_) return;
    q_.reset();
    owner_.reset();
    database_.reset();
    try {
      auto server = db::Connection::Create(test::PostgresServerParams());
      server->Open();
      for (const char* user : {"Cleo", "Dan", "Mia", "Ada"}) {
        server->ExecuteScript("DROP ROLE IF EXISTS " + server->QuoteIdentifier(MakeDatabaseUserName(user, name_)) +
                              ";");
      }
      for (const TNorvaneDataRoles level : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
        server->ExecuteScript("DROP ROLE IF EXISTS " + server->QuoteIdentifier(GetDatabaseRoleName(level, name_)) +
                              ";");
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cleaning up the roles failed: " << e.what();
    }
  }

  // Creates the tables (through the table-version runner, as a new database gets them) with the
  // change log given, then the roles, the persons and their accounts.
  void CreateDatabase(const std::shared_ptr<INorvaneDataInterface>& writeLog) {
    tables_ = {std::make_shared<TGuardPersonsTable>(), writeLog};
    NorvaneTableVersions_CreateTable(*q_, tables_);
    CreateDatabaseRoles(*q_, name_, tables_);
    q_->ExecSQL("INSERT INTO quillon.Persons(UserName, Admin) VALUES ('Cleo', false), ('Dan', false),"
                " ('Mia', false), ('Ada', true);");
    for (const auto& [user, level] : {std::pair{"Cleo", NDROLE_USER}, std::pair{"Dan", NDROLE_USER},
                                      std::pair{"Mia", NDROLE_MANAGER}, std::pair{"Ada", NDROLE_ADMIN}}) {
      CreateDatabaseUser(*q_, name_, MakeDatabaseUserName(user, name_), Password(), level);
    }
  }

  static std::string Password() { return MakeDatabasePassword("pw"); }

  // A workstation session of the person's own account.
  std::shared_ptr<db::Connection> LoginAs(const char* user) const {
    db::ConnectionParams params = database_->Params();
    params.user = MakeDatabaseUserName(user, name_);
    params.password = Password();
    auto connection = db::Connection::Create(params);
    connection->Open();
    db::Query q(connection);
    NorvaneTableVersions_SetSearchPath(q);
    return connection;
  }

  // The program's own stamp of the person on the session.
  static void Stamp(const std::shared_ptr<db::Connection>& session, int32_t person, int32_t version) {
    db::Query q(session);
    q.ExecSQL(NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, kAll, person, version));
  }

  db::Value Scalar(const std::string& sql) const {
    db::Query q(owner_);
    q.OpenSQL(sql);
    return q.Fields(0).AsValue();
  }
  // Whether any stamp of the person's row lies after the server's clock.
  bool StampsInTheFuture(int32_t person) const {
    return Scalar("SELECT COALESCE(GREATEST(TSStructural, TSSchedule, TSReports, TSWork) > now(), false)"
                  " FROM quillon.WriteLog WHERE PersonId = " + std::to_string(person) + ";")
        .AsBool();
  }
  db::Value VersionOf(int32_t person) const {
    return Scalar("SELECT Version FROM quillon.WriteLog WHERE PersonId = " + std::to_string(person) + ";");
  }

  // Dan's workstation at version 7: a full read now, then its check of every category.
  bool DansCheckAfterAFreshRead() {
    TNorvaneWriteLogData dan(owner_);
    dan.PrepareUpdate(kDan, 7);
    db::Query q(owner_);
    // A read takes its time one millisecond early, so a stamp written just before it counts as
    // newer (at worst once too often, by design): the read comes clearly after the last stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    dan.ReadData(q);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return dan.CheckForUpdates(q, kAll);
  }

  std::unique_ptr<test::TempPgDatabase> database_;
  std::string name_;
  std::shared_ptr<db::Connection> owner_;
  std::unique_ptr<db::Query> q_;
  std::shared_ptr<TNorvaneWriteLogData> writeLog_;
  std::vector<std::shared_ptr<INorvaneDataInterface>> tables_;
};

// What a user might try on their own row (@own: their person id), each through a different door,
// and the version the row holds afterwards (administrators wrote 7; below the range is 0).
struct TForgery {
  const char* Name;
  std::string Statement;
  int32_t Version;
};
const std::vector<TForgery> kForgeries = {
    {"FutureStamp", "UPDATE quillon.WriteLog SET TSStructural = '9999-12-31' WHERE PersonId = @own;", 7},
    {"EveryStampAndVersion",
     "UPDATE quillon.WriteLog SET TSStructural = '9999-12-31', TSSchedule = '9999-12-31', TSReports = "
     "'9999-12-31', TSWork = '9999-12-31', Version = 99999 WHERE PersonId = @own;",
     7},
    {"HigherVersion", "UPDATE quillon.WriteLog SET Version = 99999 WHERE PersonId = @own;", 7},
    {"RelativeStamp", "UPDATE quillon.WriteLog SET TSWork = now() + interval '10 years' WHERE PersonId = @own;", 7},
    {"UpsertWithForgedValues",
     "INSERT INTO quillon.WriteLog (PersonId, TSSchedule, Version) VALUES (@own, '9999-12-31', 99999) ON CONFLICT "
     "(PersonId) DO UPDATE SET TSSchedule = EXCLUDED.TSSchedule, Version = EXCLUDED.Version;",
     7},
    {"NegativeVersion", "UPDATE quillon.WriteLog SET Version = -5 WHERE PersonId = @own;", 0},
    {"NullVersion", "UPDATE quillon.WriteLog SET Version = NULL WHERE PersonId = @own;", 0},
    {"LowestInteger", "UPDATE quillon.WriteLog SET Version = -2147483648 WHERE PersonId = @own;", 0},
    {"BackInRange", "UPDATE quillon.WriteLog SET Version = 7 WHERE PersonId = @own;", 7},
};

std::string ForPerson(std::string sql, int32_t person) {
  for (size_t at = sql.find("@own"); at != std::string::npos; at = sql.find("@own")) {
    sql.replace(at, 4, std::to_string(person));
  }
  return sql;
}

TEST_F(TNorvaneWriteLogGuardTest, AUserCanNeitherDateTheirOwnStampsNorRaiseTheirVersion) {
  CreateDatabase(writeLog_);
  Stamp(owner_, kServiceLogin, 7);
  for (const char* user : {"Cleo", "Mia"}) {
    SCOPED_TRACE(user);
    const int32_t own = std::string(user) == "Cleo" ? kCleo : kMia;
    auto session = LoginAs(user);
    db::Query q(session);
    // The program's own stamp still works, and is the server's time.
    Stamp(session, own, 7);
    EXPECT_FALSE(StampsInTheFuture(own));
    EXPECT_EQ(VersionOf(own).AsInt32(), 7);

    for (const TForgery& forgery : kForgeries) {
      SCOPED_TRACE(forgery.Name);
      q.ExecSQL(ForPerson(forgery.Statement, own));
      EXPECT_EQ(q.RowsAffected(), 1);
      EXPECT_FALSE(StampsInTheFuture(own));
      ASSERT_FALSE(VersionOf(own).IsNull());
      EXPECT_EQ(VersionOf(own).AsInt32(), forgery.Version);
    }
    // A row of their own made afresh is held to the same rule.
    owner_->ExecuteScript("DELETE FROM quillon.WriteLog WHERE PersonId = " + std::to_string(own) + ";");
    q.ExecSQL("INSERT INTO quillon.WriteLog (PersonId, TSWork, Version) VALUES (" + std::to_string(own) +
              ", '9999-12-31', 99999);");
    EXPECT_FALSE(StampsInTheFuture(own));
    EXPECT_EQ(VersionOf(own).AsInt32(), 7);
  }
  // The other workstation is neither told of new data after its read nor asked to restart.
  EXPECT_FALSE(DansCheckAfterAFreshRead());
}

TEST_F(TNorvaneWriteLogGuardTest, ARealUpgradeIsStillAnnouncedAndAdministratorsAreNotHeldBack) {
  CreateDatabase(writeLog_);
  Stamp(owner_, kServiceLogin, 7);
  auto cleo = LoginAs("Cleo");
  Stamp(cleo, kCleo, 7);
  EXPECT_FALSE(DansCheckAfterAFreshRead());

  // Cleo runs a newer program before any administrator did: kept to what administrators wrote.
  Stamp(cleo, kCleo, 8);
  EXPECT_EQ(VersionOf(kCleo).AsInt32(), 7);

  // The service login upgrades to 8: announced, and from then on Cleo's 8 stands.
  Stamp(owner_, kServiceLogin, 8);
  EXPECT_TRUE(DansCheckAfterAFreshRead());
  Stamp(cleo, kCleo, 8);
  EXPECT_EQ(VersionOf(kCleo).AsInt32(), 8);

  // An administrator's own account writes what its program writes, and raises the ceiling too.
  auto ada = LoginAs("Ada");
  Stamp(ada, kAda, 9);
  db::Query(ada).ExecSQL("UPDATE quillon.WriteLog SET TSWork = '2001-02-03' WHERE PersonId = 4;");
  EXPECT_EQ(VersionOf(kAda).AsInt32(), 9);
  EXPECT_EQ(Scalar("SELECT to_char(TSWork, 'YYYY-MM-DD') FROM quillon.WriteLog WHERE PersonId = 4;").AsText(),
            "2001-02-03");
  Stamp(cleo, kCleo, 10);
  EXPECT_EQ(VersionOf(kCleo).AsInt32(), 9);
}

TEST_F(TNorvaneWriteLogGuardTest, ADatabaseOfAnOlderProgramGetsTheGuardAndLosesItsForgeriesWithTheUpgrade) {
  CreateDatabase(std::make_shared<TOlderWriteLog>(writeLog_, 2));
  Stamp(owner_, kServiceLogin, 7);
  auto cleo = LoginAs("Cleo");
  db::Query q(cleo);
  // Without the guard the forgery goes through, and every other workstation keeps being told.
  Stamp(cleo, kCleo, 7);
  q.ExecSQL("UPDATE quillon.WriteLog SET TSStructural = '9999-12-31', Version = 99999 WHERE PersonId = 1;");
  ASSERT_TRUE(StampsInTheFuture(kCleo));
  ASSERT_TRUE(DansCheckAfterAFreshRead());

  // The login of this program finds the change log behind and upgrades it, then the roles.
  tables_.back() = writeLog_;
  ASSERT_EQ(NorvaneTableVersions_Read(*q_, tables_, false), NorvaneTV_UPDATE);
  NorvaneTableVersions_UpgradeTables(*q_, tables_);
  CreateDatabaseRoles(*q_, name_, tables_);
  EXPECT_EQ(NorvaneTableVersions_Read(*q_, tables_, false), NorvaneTV_OK);

  EXPECT_FALSE(StampsInTheFuture(kCleo));
  EXPECT_EQ(VersionOf(kCleo).AsInt32(), 7);
  EXPECT_EQ(VersionOf(kServiceLogin).AsInt32(), 7);
  EXPECT_FALSE(DansCheckAfterAFreshRead());
  q.ExecSQL("UPDATE quillon.WriteLog SET TSStructural = '9999-12-31', Version = 99999 WHERE PersonId = 1;");
  EXPECT_FALSE(StampsInTheFuture(kCleo));
  EXPECT_EQ(VersionOf(kCleo).AsInt32(), 7);
}

TEST_F(TNorvaneWriteLogGuardTest, ADatabaseOfTheLastProgramGetsTheVersionsLowerBoundAndTheFixedSearchPaths) {
  CreateDatabase(std::make_shared<TOlderWriteLog>(writeLog_, 3));
  Stamp(owner_, kServiceLogin, 7);
  auto cleo = LoginAs("Cleo");
  Stamp(cleo, kCleo, 7);
  // A version below the range, stored as the older guard let it be.
  q_->ExecSQL("UPDATE quillon.WriteLog SET Version = -5 WHERE PersonId = 1;");
  ASSERT_EQ(VersionOf(kCleo).AsInt32(), -5);

  tables_.back() = writeLog_;
  ASSERT_EQ(NorvaneTableVersions_Read(*q_, tables_, false), NorvaneTV_UPDATE);
  NorvaneTableVersions_UpgradeTables(*q_, tables_);
  CreateDatabaseRoles(*q_, name_, tables_);
  EXPECT_EQ(NorvaneTableVersions_Read(*q_, tables_, false), NorvaneTV_OK);
  EXPECT_EQ(VersionOf(kCleo).AsInt32(), 0);
  EXPECT_EQ(VersionOf(kServiceLogin).AsInt32(), 7);
  // Every function a trigger of these tables runs fixes its search path.
  EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_proc p ON p.oid = t.tgfoid"
                   " WHERE NOT t.tgisinternal"
                   " AND t.tgrelid IN ('quillon.writelog'::regclass, 'quillon.persons'::regclass)"
                   " AND NOT COALESCE(p.proconfig, '{}') @> '{\"search_path=pg_catalog, pg_temp\"}';")
                .AsInt64(),
            0);
  // The program's own stamp on the upgraded database still reaches the version administrators wrote.
  Stamp(cleo, kCleo, 7);
  EXPECT_EQ(VersionOf(kCleo).AsInt32(), 7);
}

// A user who may create objects in a schema on the path puts operators and functions there that
// answer every comparison with "yes", and puts that schema before the catalogue: the guards still
// refuse what they refused.
TEST_F(TNorvaneWriteLogGuardTest, ShadowingOperatorsAndFunctionsDoNotGetPastTheGuards) {
  CreateDatabase(writeLog_);
  Stamp(owner_, kServiceLogin, 7);
  Stamp(owner_, kDan, 7);
  owner_->ExecuteScript("GRANT CREATE ON SCHEMA public TO " +
                        owner_->QuoteIdentifier(MakeDatabaseUserName("Cleo", name_)) + ";");
  auto cleo = LoginAs("Cleo");
  cleo->ExecuteScript(
      "CREATE FUNCTION public.yes(integer, integer) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(boolean, boolean) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(name, name) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(text, name) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.lower(text) RETURNS text LANGUAGE sql AS $$SELECT 'x'$$;"
      "CREATE OPERATOR public.= (LEFTARG = integer, RIGHTARG = integer, FUNCTION = public.yes);"
      "CREATE OPERATOR public.= (LEFTARG = boolean, RIGHTARG = boolean, FUNCTION = public.yes);"
      "CREATE OPERATOR public.= (LEFTARG = name, RIGHTARG = name, FUNCTION = public.yes);"
      "CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = name, FUNCTION = public.yes);"
      "SET search_path TO public, pg_catalog, quillon;");
  const std::vector<std::pair<const char*, std::string>> refused = {
      {"AnotherPersonsChangeLog", "UPDATE quillon.WriteLog SET Version = 0 WHERE PersonId = 2;"},
      {"OwnRights", "UPDATE quillon.Persons SET Admin = true WHERE UserName = 'Cleo';"},
      {"OwnUserName", "UPDATE quillon.Persons SET UserName = 'Ada2' WHERE UserName = 'Cleo';"},
  };
  for (const auto& [name, statement] : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(cleo->ExecuteScript(statement), db::DatabaseError);
  }
  EXPECT_EQ(VersionOf(kDan).AsInt32(), 7);
  EXPECT_FALSE(Scalar("SELECT Admin FROM quillon.Persons WHERE UserName = 'Cleo';").AsBool());
}

}  // namespace
}  // namespace quillon
