#pragma once

// Database roles and accounts of the full edition (PostgreSQL only). Every database has four group
// roles, one per rights level (TNorvaneDataRoles), named by the level's prefix and the lower-case
// database name; a person's login account is the lower-case database name, "_" and the user name
// as typed, and is a member of the group role of its level.
//
// Safety: role and account names enter statements only through libpq's identifier quoting or as
// bound parameters; catalogue look-ups bind the names as parameters; passwords leave the program
// only encrypted by libpq (PQencryptPasswordConn, SCRAM-SHA-256), bound as a parameter or quoted as
// a literal. No group role holds CREATEROLE: accounts are made, moved, re-passworded, renamed and
// dropped by the server-side account functions (NorvaneAccountFunctions.h), which only the
// administrator group role may run and which touch only this database's accounts. Nothing here
// logs a password or its hash.
//
// Every operation runs on the caller's thread on the query it is given (the data module's own
// query or a pooled one) and keeps no state. A statement the server refuses throws
// db::DatabaseError; statements executed before it stay done (no transaction is opened).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/data/TNorvaneDataRoles.h"
#include "core/db/Query.h"

namespace quillon {

// The level's prefix: "qzk_readonly_", "qzk_user_", "qzk_manager_", "qzk_admin_".
std::string_view GetDatabaseRolePrefix(TNorvaneDataRoles level);
// The level's prefix followed by the database name in lower case (ASCII letters lowered).
std::string GetDatabaseRoleName(TNorvaneDataRoles level, std::string_view database);
// The database name in lower case, "_", and the user name exactly as typed.
std::string MakeDatabaseUserName(std::string_view userName, std::string_view database);

// Catalogue look-ups; a look-up that finds no row gives false.
bool PgRoleExists(db::Query& Q, const std::string& roleName);
bool DatabaseRoleExists(db::Query& Q, TNorvaneDataRoles level, std::string_view database);
bool CanCreateRole(db::Query& Q, const std::string& roleName);
bool HasCreatePrivilege(db::Query& Q, const std::string& account, const std::string& database);
// Whether the database's group roles and its account functions are in place. Roles belong to the
// whole server and outlive a database dropped and made again under the same name; the functions
// live in the database, so both are looked for.
bool DatabaseRolesInstalled(db::Query& Q, std::string_view database);

// "SET ROLE" to the level's group role on Q's session. The caller must run ResetDatabaseRole before
// the session is used for anything else or goes back to the pool; TNorvaneDatabaseRoleScope does
// both.
void SetDatabaseRole(db::Query& Q, std::string_view database, TNorvaneDataRoles level);
// "RESET ROLE;" on Q's session.
void ResetDatabaseRole(db::Query& Q);

// Holds a SET ROLE for its lifetime: SetDatabaseRole on construction (throws as it does), RESET
// ROLE on destruction. When the reset fails the session is closed, so that nothing else ever runs
// on it with the raised role (the next statement fails instead). The destructor never throws.
class TNorvaneDatabaseRoleScope final {
 public:
  TNorvaneDatabaseRoleScope(db::Query& Q, std::string_view database, TNorvaneDataRoles level);
  ~TNorvaneDatabaseRoleScope();
  TNorvaneDatabaseRoleScope(const TNorvaneDatabaseRoleScope&) = delete;
  TNorvaneDatabaseRoleScope& operator=(const TNorvaneDatabaseRoleScope&) = delete;

 private:
  db::Query& q_;
};

// Creates the missing group roles and grants their privileges: connect, schema usage, SELECT on
// every table of schema quillon, default privileges, sequences by level, and each registered table
// object's GetPrivileges text per level (in registration order); then the account functions
// (InstallAccountFunctions: CREATEROLE and ADMIN OPTION given out by earlier versions are taken
// back) and the edit guards of the plan tables and hour costs (NorvaneEditGuards.h). Where a table
// object named "Persons" is registered, a trigger on that table, made from the rights table
// (NorvanePersonsGuardFunction), lets nobody who is not an administrator (member of the
// administrator role, allowed to create roles as the service login is, or the login of a person
// with Admin) add or remove persons, change another person's row (but a developer's shared notes),
// or change the rights columns (Admin, Manager, Developer, Regular), the rate or UserName of any
// row, so that an account below that level cannot raise its own rights. Where one named "WriteLog" is
// registered, a trigger there lets a session below that level write only the change-log row of its
// own person. Repeating it is harmless. Run by a service login (owner of the schema).
void CreateDatabaseRoles(db::Query& Q, std::string_view database,
                         const std::vector<std::shared_ptr<INorvaneDataInterface>>& tables);

// Account operations; each returns true whenever it returns (a refusal throws). The password is
// the derived database password (MakeDatabasePassword); it is sent encrypted (SCRAM-SHA-256).
// Each runs the account function of its name (the session must be the service login, an
// administrator's account, or under the administrator group role); a login's own password is
// changed directly, as every login may.
// An account or group-role name longer than the 63 bytes PostgreSQL keeps of a name throws
// db::DatabaseError before any statement runs, here and in the look-ups above.
bool CreateDatabaseUser(db::Query& Q, std::string_view database, const std::string& account,
                        std::string_view password, TNorvaneDataRoles level);
bool ChangeDatabaseUserPassword(db::Query& Q, const std::string& account, std::string_view password);
bool SetDatabaseUserLevel(db::Query& Q, std::string_view database, const std::string& account,
                          TNorvaneDataRoles level);
// Renames the account (its SCRAM password stays valid); the new name must be free and of this
// database too.
bool RenameDatabaseUser(db::Query& Q, const std::string& account, const std::string& newAccount);
bool DropDatabaseUser(db::Query& Q, const std::string& account);

}  // namespace quillon
