#pragma once

// A PostgreSQL test database on which every person works with a login of their own, as in the full
// edition: the program's schema made by a service workstation (person 0), the four group roles with
// their grants and the server's edit guards, the test's seed rows, then one login per person at the
// level given. The tests of rights (plain SQL per login, the registry's saves per login, the
// dialogs per role) build on it. Destruction drops the logins and the group roles, which outlive
// the database on the cluster; a failure there is a test failure.
//
// Callers skip without a server first (QUILLON_SKIP_WITHOUT_POSTGRES). Main thread only; sessions
// and workstations handed out are the caller's and must go before this object does.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneRoles.h"
#include "core/db/Connection.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"

namespace quillon::test {

// A person's login: the user name the program shows (made into the database's login name) and
// the level of rights it gets.
struct TRoleLogin {
  std::string User;
  TNorvaneDataRoles Level;
};

// The logins of a test's table of persons: rows with a User and a Level.
template <class Row, size_t N>
std::vector<TRoleLogin> LoginsOf(const Row (&rows)[N]) {
  std::vector<TRoleLogin> logins;
  for (const Row& row : rows) logins.push_back({row.User, row.Level});
  return logins;
}

class RoleLoginsDatabase {
 public:
  // Blocking. seedSql names the tables with "quillon."; persons come after the imaginary person
  // (id 1) that every new database has.
  RoleLoginsDatabase(const std::string& seedSql, std::vector<TRoleLogin> logins);
  ~RoleLoginsDatabase();
  RoleLoginsDatabase(const RoleLoginsDatabase&) = delete;
  RoleLoginsDatabase& operator=(const RoleLoginsDatabase&) = delete;

  const std::string& Name() const { return database_->Name(); }
  // The service workstation that made the schema: the database owner's session.
  RegistryTestWorkstation& Service() const { return *service_; }

  // The connection parameters of the user's own login.
  db::ConnectionParams ParamsOf(const std::string& user) const;
  // A standard client's open session on the user's own login.
  std::shared_ptr<db::Connection> LoginAs(const std::string& user) const;
  // A workstation of the program on the user's own login, the change log stamped with personId;
  // its registry is not read yet.
  std::unique_ptr<RegistryTestWorkstation> Workstation(const std::string& user, int32_t personId) const;
  // Adds a login after construction (dropped with the others).
  void AddLogin(const TRoleLogin& login);

  // The first field of the first row of sql, as text, read on the owner's side.
  std::string Text(const std::string& sql) const;
  // Another open session of the database owner.
  std::shared_ptr<db::Connection> Connect() const { return database_->Connect(); }

 private:
  std::vector<TRoleLogin> logins_;
  std::unique_ptr<TempPgDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> service_;
};

}  // namespace quillon::test
