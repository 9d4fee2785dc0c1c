/*
 * Names, creates and fills the four group roles of a database and manages the login accounts that
 * belong to them. The naming helpers build role and account names, RequireRoleName refuses the
 * ones PostgreSQL would cut, and LookUp and CallAccountFunction carry the bound statements.
 * CreateDatabaseRoles must run first: the account operations call server-side functions that it
 * installs. Each call works on the caller's Query and replaces its SQL and result set, so a caller
 * can't keep reading an earlier result across a call.
 */
#include "core/accounts/NorvaneRoles.h"

#include <array>

#include "core/LogPrint.h"
#include "core/accounts/NorvaneAccountFunctions.h"
#include "core/accounts/NorvaneEditGuards.h"
#include "core/db/DatabaseError.h"
#include "core/db/PgConnection.h"

namespace quillon {

namespace {

// Every loop over the levels uses this list. CreateDatabaseRoles also indexes a four-element array
// by the enumerator's number, so the enumerators must stay within 0 to 3; a fifth level needs both
// arrays enlarged.
constexpr std::array<TNorvaneDataRoles, 4> kLevels = {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN};

// Lowers only A to Z and leaves other bytes alone, so UTF-8 names stay intact and the result does
// not depend on the locale.
std::string AsciiLower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return AsciiLower(a) == AsciiLower(b); }

// Quoting goes through the connection in use. A quoted identifier keeps its letter case on the
// server, so the caller must pass the name exactly as it is stored.
std::string Quoted(db::Query& Q, std::string_view name) { return Q.GetConnection().QuoteIdentifier(name); }

// PostgreSQL cuts longer names silently, so two long names sharing their first 63 bytes would be
// one role: refused before any statement runs.
constexpr size_t kMaxRoleNameBytes = 63;

// The size is counted in bytes, not characters: an accented letter in UTF-8 takes two. A name of
// exactly 63 bytes passes, one of 64 throws.
void RequireRoleName(std::string_view name) {
  if (name.size() > kMaxRoleNameBytes) {
    throw db::DatabaseError("The account or role name \"" + std::string(name) + "\" is " +
                            std::to_string(name.size()) + " bytes long; the database allows at most " +
                            std::to_string(kMaxRoleNameBytes));
  }
}

// The driver-encrypted form of the password (a SCRAM-SHA-256 verifier). PostgreSQL only.
std::string EncryptedPassword(db::Query& Q, std::string_view password, const std::string& account) {
  // The pointer form of the cast gives null for another kind of connection, which becomes a
  // DatabaseError that callers already handle.
  auto* pg = dynamic_cast<db::PgConnection*>(&Q.GetConnection());
  if (pg == nullptr) throw db::DatabaseError("Database accounts need a PostgreSQL connection");
  return pg->EncryptPassword(password, account);
}

// Runs one of the account functions with its arguments bound in order.
void CallAccountFunction(db::Query& Q, const std::string& sql, const std::vector<db::Value>& arguments) {
  // Closing first drops a result set left open by earlier use of the same Query.
  Q.Close();
  Q.SetSQL(sql);
  for (size_t i = 0; i < arguments.size(); ++i) Q.SetParam(i, arguments[i]);
  // The functions are called through SELECT, so the statement is opened like a query and its
  // result is discarded. A refusal by the server leaves here as an exception.
  Q.Open();
  Q.Close();
}

// Opens a one-row look-up with the names bound in order and returns its boolean column, false when
// there is no row.
bool LookUp(db::Query& Q, const std::string& sql, const std::vector<std::string>& names, std::string_view column) {
  Q.Close();
  Q.SetSQL(sql);
  // Binding goes by position: index 0 is the first marker, whether the caller's SQL calls it :P0
  // or :P1.
  for (size_t i = 0; i < names.size(); ++i) Q.SetParam(i, db::Value(names[i]));
  Q.Open();
  // The order of the tests matters: the column is read only once a row is known to be there.
  const bool answer = Q.Active() && !Q.Eof() && Q.FieldByName(column).AsBoolean();
  Q.Close();
  return answer;
}

// The guard of the change log: below the administrator level a session writes only the row of its
// own person (the persons row whose user name makes its account name), so nobody can forge another
// workstation's stamps or version.
constexpr std::string_view kWriteLogOwnerGuardFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_writelog_owner() RETURNS trigger LANGUAGE plpgsql\n"
    "SET search_path = pg_catalog, pg_temp AS $guard$\n"
    "BEGIN\n"
    "  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND (rolsuper OR rolcreaterole))\n"
    "     OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = 'qzk_admin_' || lower(current_database())\n"
    "                AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER')) THEN\n"
    "    RETURN COALESCE(NEW, OLD);\n"
    "  END IF;\n"
    "  IF (TG_OP <> 'INSERT' AND NOT EXISTS (SELECT 1 FROM quillon.Persons p WHERE p.PersonId = OLD.PersonId\n"
    "                 AND lower(current_database()) || '_' || p.UserName = current_user))\n"
    "     OR (TG_OP <> 'DELETE' AND NOT EXISTS (SELECT 1 FROM quillon.Persons p WHERE p.PersonId = NEW.PersonId\n"
    "                 AND lower(current_database()) || '_' || p.UserName = current_user)) THEN\n"
    "    RAISE EXCEPTION 'Not authorised to write the change log of another person.' USING ERRCODE = '42501';\n"
    "  END IF;\n"
    "  RETURN COALESCE(NEW, OLD);\n"
    "END\n"
    "$guard$;";

// Installs `function` (named `functionName`) as a row trigger before the `events` on the table.
void InstallTableGuard(db::Query& Q, const std::string& tableName, std::string_view function,
                       std::string_view functionName, std::string_view events) {
  const std::string qualified = "quillon." + tableName;
  // to_regclass gives NULL for an unknown table instead of an error, so a table not created yet
  // simply gets no trigger. The name is unquoted, so PostgreSQL folds it to lower case:
  // "quillon.Persons" finds quillon.persons.
  if (!LookUp(Q, "SELECT to_regclass(:P1) IS NOT NULL AS present;", {qualified}, "present")) return;
  // The function has to exist before CREATE TRIGGER can refer to it. The trigger takes the same
  // name, so functionName must match the name inside the function text.
  Q.ExecSQL(std::string(function));
  const std::string name(functionName);
  // CREATE TRIGGER fails when the table already has a trigger of that name; dropping it first lets
  // the installation be repeated.
  Q.ExecSQL("DROP TRIGGER IF EXISTS " + name + " ON " + qualified + ";");
  // A BEFORE row trigger that returns null silently skips the row. That is why the change-log
  // guard returns COALESCE(NEW, OLD): on DELETE there is no NEW, and OLD lets the deletion go on.
  Q.ExecSQL("CREATE TRIGGER " + name + " BEFORE " + std::string(events) + " ON " + qualified +
            " FOR EACH ROW EXECUTE FUNCTION quillon." + name + "();");
}

// The persons table's guard, made from the rights table (NorvanePersonsGuardFunction).
void InstallPersonRightsGuard(db::Query& Q, const std::string& tableName) {
  InstallTableGuard(Q, tableName, NorvanePersonsGuardFunction(), "qzk_guard_person_rights",
                    "INSERT OR UPDATE OR DELETE");
}

}  // namespace

std::string_view GetDatabaseRolePrefix(TNorvaneDataRoles level) {
  switch (level) {
    case NDROLE_READONLY:
      return "qzk_readonly_";
    case NDROLE_USER:
      return "qzk_user_";
    case NDROLE_MANAGER:
      return "qzk_manager_";
    case NDROLE_ADMIN:
      return "qzk_admin_";
  }
  // Reached only by a value outside the enumeration, which gets the prefix of the lowest level.
  return "qzk_readonly_";
}

// For example, NDROLE_MANAGER and "Plant" give "qzk_manager_plant". The longest prefix has 13
// bytes, so a database name over 50 bytes fails RequireRoleName for the read-only level.
std::string GetDatabaseRoleName(TNorvaneDataRoles level, std::string_view database) {
  return std::string(GetDatabaseRolePrefix(level)) + AsciiLower(database);
}

// For example, "Anna" in "Plant" becomes "plant_Anna". The change-log trigger rebuilds this name
// in SQL from the database and Persons.UserName, so both must change together.
std::string MakeDatabaseUserName(std::string_view userName, std::string_view database) {
  return AsciiLower(database) + "_" + std::string(userName);
}

bool PgRoleExists(db::Query& Q, const std::string& roleName) {
  RequireRoleName(roleName);
  return LookUp(Q, "SELECT EXISTS(SELECT 1 FROM pg_roles WHERE rolname = :P1);", {roleName}, "exists");
}

bool DatabaseRoleExists(db::Query& Q, TNorvaneDataRoles level, std::string_view database) {
  return PgRoleExists(Q, GetDatabaseRoleName(level, database));
}

// The administrator role stands for all four and one function for the whole set.
// CreateDatabaseRoles makes the roles before the functions and grants the table privileges after
// them, so true does not prove that those later grants were completed.
bool DatabaseRolesInstalled(db::Query& Q, std::string_view database) {
  return DatabaseRoleExists(Q, TNorvaneDataRoles::NDROLE_ADMIN, database) &&
         LookUp(Q, "SELECT to_regprocedure(:P1) IS NOT NULL AS present;",
                {"quillon.qzk_create_account(text,integer,text)"}, "present");
}

bool CanCreateRole(db::Query& Q, const std::string& roleName) {
  RequireRoleName(roleName);
  return LookUp(Q, "SELECT rolcreaterole FROM pg_catalog.pg_roles WHERE rolname = :P0;", {roleName}, "rolcreaterole");
}

// PostgreSQL raises an error for an account or database it does not know, so that case throws
// instead of giving false.
bool HasCreatePrivilege(db::Query& Q, const std::string& account, const std::string& database) {
  return LookUp(Q, "SELECT has_database_privilege(:P1, :P2, 'CREATE');", {account, database},
                "has_database_privilege");
}

void SetDatabaseRole(db::Query& Q, std::string_view database, TNorvaneDataRoles level) {
  RequireRoleName(GetDatabaseRoleName(level, database));
  Q.ExecSQL("SET ROLE " + Quoted(Q, GetDatabaseRoleName(level, database)) + ";");
}

void ResetDatabaseRole(db::Query& Q) { Q.ExecSQL("RESET ROLE;"); }

// If SET ROLE fails, the constructor throws and the destructor never runs, so no reset is sent.
// Only a reference is kept: the Query must outlive the scope.
TNorvaneDatabaseRoleScope::TNorvaneDatabaseRoleScope(db::Query& Q, std::string_view database, TNorvaneDataRoles level)
    : q_(Q) {
  SetDatabaseRole(Q, database, level);
}

// Tries a plain reset, then a rollback and a second reset, and finally closes the session. A
// caller's open transaction can therefore be rolled back here, when the first reset fails inside
// it.
TNorvaneDatabaseRoleScope::~TNorvaneDatabaseRoleScope() {
  try {
    try {
      ResetDatabaseRole(q_);
      return;
    } catch (const db::DatabaseError&) {
      // A failed statement inside a transaction blocks every later one until the rollback, which
      // also undoes the SET ROLE made inside it; try once more after it.
      if (!q_.GetConnection().InTransaction()) throw;
    }
    // If the rollback or the second reset throws, the outer handler closes the session.
    q_.GetConnection().Rollback();
    ResetDatabaseRole(q_);
  } catch (const std::exception& e) {
    LogPrint(std::string("RESET ROLE failed, closing the session: ") + e.what(), LogPrintLevel_Error);
    try {
      q_.GetConnection().Close();
    } catch (...) {
      // Nothing more can be done; the session is unusable either way.
    }
  }
}

void CreateDatabaseRoles(db::Query& Q, std::string_view database,
                         const std::vector<std::shared_ptr<INorvaneDataInterface>>& tables) {
  std::array<std::string, 4> roles;
  // All four names are checked before the first statement, so a database name that is too long
  // leaves nothing half created.
  for (const TNorvaneDataRoles level : kLevels) RequireRoleName(GetDatabaseRoleName(level, database));
  for (const TNorvaneDataRoles level : kLevels) {
    roles[static_cast<size_t>(level)] = Quoted(Q, GetDatabaseRoleName(level, database));
  }
  // Uses the database name as given, not lowered, because GRANT ON DATABASE must match its real
  // letter case.
  const std::string quotedDatabase = Quoted(Q, database);
  for (const TNorvaneDataRoles level : kLevels) {
    const std::string& role = roles[static_cast<size_t>(level)];
    // CREATE ROLE has no IF NOT EXISTS form, hence the look-up. A role that already exists keeps
    // its attributes and only receives the grants below again.
    if (!PgRoleExists(Q, GetDatabaseRoleName(level, database))) {
      // No level may create roles, the administrators' neither: accounts are made through the
      // account functions (NorvaneAccountFunctions.h).
      Q.ExecSQL("CREATE ROLE " + role + " WITH NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOLOGIN NOREPLICATION;");
    }
    Q.ExecSQL("GRANT CONNECT ON DATABASE " + quotedDatabase + " TO " + role + ";");
    Q.ExecSQL("GRANT USAGE ON SCHEMA quillon TO " + role + ";");
    // Covers only the tables that exist now; the default privileges below cover those the current
    // login creates later.
    Q.ExecSQL("GRANT SELECT ON ALL TABLES IN SCHEMA quillon TO " + role + ";");
    if (level == NDROLE_READONLY) {
      Q.ExecSQL("ALTER DEFAULT PRIVILEGES IN SCHEMA quillon GRANT SELECT ON TABLES TO " + role + ";");
    } else {
      Q.ExecSQL(std::string("ALTER DEFAULT PRIVILEGES IN SCHEMA quillon GRANT ") +
                (level == NDROLE_ADMIN ? "ALL" : "SELECT") + " ON TABLES TO " + role + ";");
      // Inserting into a table with a sequence default needs USAGE on the sequence; the read-only
      // level gets neither of the two sequence grants.
      Q.ExecSQL("ALTER DEFAULT PRIVILEGES IN SCHEMA quillon GRANT USAGE ON SEQUENCES TO " + role + ";");
      Q.ExecSQL("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA quillon TO " + role + ";");
    }
  }
  // Comes after the loop because the administrator role passed here must already exist.
  InstallAccountFunctions(Q, roles[static_cast<size_t>(NDROLE_ADMIN)]);
  InstallEditGuards(Q, tables);
  for (const auto& table : tables) {
    if (!table) continue;
    for (const TNorvaneDataRoles level : kLevels) {
      const std::string privileges = table->GetPrivileges(level);
      // A level without privileges on a table gives an empty text, and GRANT without a privilege
      // list would be a syntax error.
      if (privileges.empty()) continue;
      // Both texts from the table object enter the statement unchanged, so they must be valid SQL
      // as they stand.
      Q.ExecSQL("GRANT " + privileges + " ON TABLE " + table->GetTableName() + " TO " +
                roles[static_cast<size_t>(level)] + ";");
    }
    if (EqualsIgnoringCase(table->GetTableName(), "Persons")) InstallPersonRightsGuard(Q, table->GetTableName());
    if (EqualsIgnoringCase(table->GetTableName(), "WriteLog")) {
      InstallTableGuard(Q, table->GetTableName(), kWriteLogOwnerGuardFunction, "qzk_guard_writelog_owner",
                        "INSERT OR UPDATE OR DELETE");
    }
  }
}

bool CreateDatabaseUser(db::Query& Q, std::string_view database, const std::string& account,
                        std::string_view password, TNorvaneDataRoles level) {
  RequireRoleName(account);
  RequireRoleName(GetDatabaseRoleName(level, database));
  // The password is encrypted while the argument list is built, so a connection of another kind
  // throws before the account function is called.
  CallAccountFunction(Q, "SELECT quillon.qzk_create_account(:P0, :P1, :P2);",
                      {db::Value(account), db::Value(static_cast<int32_t>(level)),
                       db::Value(EncryptedPassword(Q, password, account))});
  return true;
}

bool ChangeDatabaseUserPassword(db::Query& Q, const std::string& account, std::string_view password) {
  RequireRoleName(account);
  // Every login may set its own password; another's goes through the administrators' function.
  if (LookUp(Q, "SELECT session_user = :P0 AS own;", {account}, "own")) {
    auto& pg = dynamic_cast<db::PgConnection&>(Q.GetConnection());
    // ALTER USER accepts no bound parameters, so the encrypted password goes in as a quoted
    // literal.
    Q.ExecSQL("ALTER USER " + Quoted(Q, account) + " WITH PASSWORD " +
              pg.QuoteLiteral(EncryptedPassword(Q, password, account)) + ";");
    return true;
  }
  CallAccountFunction(Q, "SELECT quillon.qzk_set_account_password(:P0, :P1);",
                      {db::Value(account), db::Value(EncryptedPassword(Q, password, account))});
  return true;
}

bool SetDatabaseUserLevel(db::Query& Q, std::string_view database, const std::string& account,
                          TNorvaneDataRoles level) {
  RequireRoleName(account);
  // All four group-role names are checked, not just the target level's. The database name serves
  // only this check; the server function receives the account and the level.
  for (const TNorvaneDataRoles each : kLevels) RequireRoleName(GetDatabaseRoleName(each, database));
  CallAccountFunction(Q, "SELECT quillon.qzk_set_account_level(:P0, :P1);",
                      {db::Value(account), db::Value(static_cast<int32_t>(level))});
  return true;
}

bool RenameDatabaseUser(db::Query& Q, const std::string& account, const std::string& newAccount) {
  // Both names are checked, since a new name that is too long would be cut by the server and the
  // account would end up under another name.
  RequireRoleName(account);
  RequireRoleName(newAccount);
  CallAccountFunction(Q, "SELECT quillon.qzk_rename_account(:P0, :P1);", {db::Value(account), db::Value(newAccount)});
  return true;
}

bool DropDatabaseUser(db::Query& Q, const std::string& account) {
  RequireRoleName(account);
  CallAccountFunction(Q, "SELECT quillon.qzk_drop_account(:P0);", {db::Value(account)});
  return true;
}

}  // namespace quillon
