/*
 * Builds a PostgreSQL database with group roles and one login per person, and hands out sessions
 * and workstations on those logins. The service workstation makes the schema first; roles, seed
 * rows and logins follow in that order. Database login names and role names are derived from the
 * database's name, which both creation and cleanup use.
 */
#include "model/support/RoleLoginsDatabase.h"

#include <gtest/gtest.h>

#include <exception>

#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/db/Query.h"

namespace quillon::test {
namespace {

std::string Password() { return MakeDatabasePassword("pw"); }

}  // namespace

RoleLoginsDatabase::RoleLoginsDatabase(const std::string& seedSql, std::vector<TRoleLogin> logins)
    : database_(std::make_unique<TempPgDatabase>()) {
  service_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), RegistryTestWorkstation::TSchema::Create, 0);
  CreateDatabaseRoles(service_->Module->GetQuery(), Name(), service_->Module->GetRegisteredData());
  if (!seedSql.empty()) service_->Module->GetConnection()->ExecuteScript(seedSql);
  for (const TRoleLogin& login : logins) AddLogin(login);
}

RoleLoginsDatabase::~RoleLoginsDatabase() {
  // Copied because Name() reads through database_, which is released before the roles are dropped.
  const std::string name = Name();
  // Sessions close before the database goes, and the database goes before its roles: PostgreSQL
  // refuses to drop a role that still owns objects or holds privileges somewhere.
  service_.reset();
  database_.reset();
  // An exception leaving a destructor would end the whole test program, so a failure is reported
  // as a test failure.
  try {
    auto server = db::Connection::Create(PostgresServerParams());
    server->Open();
    for (const TRoleLogin& login : logins_) {
      server->ExecuteScript("DROP ROLE IF EXISTS " + server->QuoteIdentifier(MakeDatabaseUserName(login.User, name)) +
                            ";");
    }
    for (const TNorvaneDataRoles level : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
      server->ExecuteScript("DROP ROLE IF EXISTS " + server->QuoteIdentifier(GetDatabaseRoleName(level, name)) + ";");
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << "cleaning up the roles failed: " << e.what();
  }
}

void RoleLoginsDatabase::AddLogin(const TRoleLogin& login) {
  if (!CreateDatabaseUser(service_->Module->GetQuery(), Name(), MakeDatabaseUserName(login.User, Name()), Password(),
                          login.Level)) {
    ADD_FAILURE() << "the login of " << login.User << " was not made";
  }
  // Recorded even when creation failed, so cleanup still tries the name; IF EXISTS accepts a role
  // that is absent.
  logins_.push_back(login);
}

db::ConnectionParams RoleLoginsDatabase::ParamsOf(const std::string& user) const {
  db::ConnectionParams params = database_->Params();
  params.user = MakeDatabaseUserName(user, Name());
  params.password = Password();
  return params;
}

std::shared_ptr<db::Connection> RoleLoginsDatabase::LoginAs(const std::string& user) const {
  auto connection = db::Connection::Create(ParamsOf(user));
  connection->Open();
  return connection;
}

std::unique_ptr<RegistryTestWorkstation> RoleLoginsDatabase::Workstation(const std::string& user,
                                                                         int32_t personId) const {
  return std::make_unique<RegistryTestWorkstation>(ParamsOf(user), RegistryTestWorkstation::TSchema::Existing,
                                                   personId);
}

std::string RoleLoginsDatabase::Text(const std::string& sql) const {
  // Reads on a new owner session, apart from the service workstation's connection and the rights
  // of the logins under test.
  db::Query q(database_->Connect());
  q.OpenSQL(sql);
  return q.Fields(0).AsString();
}

}  // namespace quillon::test
