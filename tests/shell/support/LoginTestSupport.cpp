/*
 * Builds the database, roles and login host that the login tests run against. LoginTestDatabase
 * fills a temporary database through a short-lived data module of its own, while TLoginTestHost
 * keeps the module and registry that the login under test works on. Roles belong to the whole
 * cluster and outlive a dropped database, so their names are collected as they come into use and
 * dropped separately at the end. Server address and superuser come from the PG environment
 * variables, with local defaults.
 */
#include "LoginTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QThread>

#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Query.h"
#include "core/schema/NorvaneTableVersions.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace quillon::test {

namespace {

// A variable that is set but empty also gives the fallback.
std::string EnvOr(const char* name, const char* fallback) {
  const QByteArray value = qgetenv(name);
  return value.isEmpty() ? fallback : value.toStdString();
}

void RunAsSuperuser(const std::string& database, const std::string& sql) {
  db::ConnectionParams params = PostgresServerParams();
  params.database = database;
  auto connection = db::Connection::Create(params);
  connection->Open();
  db::Query q(connection);
  q.ExecSQL(sql);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    // Asks once more after the deadline, so a condition met during the last pass still counts.
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

QtDispatcherScope::QtDispatcherScope() { InstallQtMainThreadDispatcher(); }
QtDispatcherScope::~QtDispatcherScope() { MainThreadDispatcher::Install(nullptr); }

TLoginTestHost::TLoginTestHost() { PrepareDataModule(TNorvaneDataModule::DefaultConnectionParams()); }

TLoginTestHost::~TLoginTestHost() { module_->Disconnect(); }

// Module and registry are replaced together, so the registry always belongs to the current module;
// the old module is disconnected first. The constructor calls this too, when there is no module
// yet.
void TLoginTestHost::PrepareDataModule(const db::ConnectionParams& params) {
  if (module_) module_->Disconnect();
  module_ = TNorvaneDataModule::Create(params);
  registry_ = TNorvaneDataRegistry::Create(module_);
  module_->GetConnectionPool()->SetSetPath(NorvaneTableVersions_SetSearchPath);
}

bool TLoginTestHost::InitMainWindow(TQuillonMainInitStep step) {
  if (step == TQuillonMainInitStep::StepThree) {
    ++stepThreeRuns;
    return true;
  }
  ++stepOneRuns;
  db::Query& q = module_->GetQuery();
  const TNorvaneTableObjects tables = module_->GetRegisteredData();
  // The schema is settled before the version table is looked for. Each part is made only when
  // missing, so a second login to the same database finds it in place.
  if (NorvaneTableVersions_SchemaExists(q)) {
    NorvaneTableVersions_SetSearchPath(q);
  } else {
    NorvaneTableVersions_MoveToSchema(q, tables);
  }
  if (!NorvaneTableVersions_TableExists(q)) NorvaneTableVersions_CreateTable(q, tables);
  return true;
}

// Connects to "postgres" because the test's own database is destroyed before this member. Each
// drop has its own try block: one failure does not stop the rest, and no std::exception leaves the
// destructor.
LoginTestDatabase::RoleCleanup::~RoleCleanup() {
  for (const std::string& role : roles) {
    try {
      RunAsSuperuser("postgres", "DROP ROLE IF EXISTS \"" + role + "\";");
    } catch (const std::exception&) {
      // A role left behind only costs a name on the throw-away cluster.
    }
  }
}

LoginTestDatabase::LoginTestDatabase(bool withSchema) {
  // Noted before the early return, because a test that starts from an empty database may have the
  // group roles created by the login itself. IF EXISTS covers those that never were.
  for (TNorvaneDataRoles level : {TNorvaneDataRoles::NDROLE_READONLY, TNorvaneDataRoles::NDROLE_USER,
                                  TNorvaneDataRoles::NDROLE_MANAGER, TNorvaneDataRoles::NDROLE_ADMIN})
    cleanup_.roles.push_back(GetDatabaseRoleName(level, Name()));
  if (!withSchema) return;

  db::ConnectionParams params = database_.Params();
  auto module = TNorvaneDataModule::Create(params);
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!module->Connect()) throw std::runtime_error(module->ConnectionErrorMsg());
  db::Query& q = module->GetQuery();
  const TNorvaneTableObjects tables = module->GetRegisteredData();
  // The order matters: the tables must exist before the group roles are set up on them, and the
  // group roles before AddAccount creates a user at administrator level.
  NorvaneTableVersions_MoveToSchema(q, tables);
  NorvaneTableVersions_CreateTable(q, tables);
  CreateDatabaseRoles(q, Name(), tables);
  module->Disconnect();
  AddAccount(kUserName, kPassword);
  // The person carries the plain user name, while the server account has the name that
  // MakeDatabaseUserName derives from it and the database name.
  Exec("INSERT INTO quillon.Persons (FirstName, Initials, Admin, Manager, UserName) VALUES ('Alice', 'AL', true, "
       "true, '" + kUserName + "');");
}

LoginTestDatabase::~LoginTestDatabase() = default;

void LoginTestDatabase::AddAccount(const std::string& userName, const std::string& password) {
  const std::string account = MakeDatabaseUserName(userName, Name());
  // Put in front so that accounts are dropped before the group roles, and noted before the account
  // is created so that a creation that fails halfway is cleaned up too.
  cleanup_.roles.insert(cleanup_.roles.begin(), account);
  auto connection = database_.Connect();
  db::Query q(connection);
  CreateDatabaseUser(q, Name(), account, MakeDatabasePassword(password), TNorvaneDataRoles::NDROLE_ADMIN);
}

void LoginTestDatabase::Exec(const std::string& sql) { RunAsSuperuser(Name(), sql); }

QString TestServer() { return QStringLiteral("127.0.0.1"); }
QString TestPort() { return QString::fromStdString(EnvOr("PGPORT", "5432")); }
QString ServiceUser() { return QString::fromStdString(EnvOr("PGUSER", "postgres")); }
QString ServicePassword() { return QString::fromStdString(EnvOr("PGPASSWORD", "")); }

QString ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  // Read before close(), after which serverPort() returns 0.
  const quint16 port = probe.serverPort();
  probe.close();
  return QString::number(port);
}

}  // namespace quillon::test
