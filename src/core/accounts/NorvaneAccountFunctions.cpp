#include "core/accounts/NorvaneAccountFunctions.h"

#include <array>
#include <string>

namespace quillon {

namespace {

// The lower-case database name as the program forms it (ASCII letters only are lowered), and the
// group roles of the database in level order (read-only, user, manager, administrator).
constexpr std::string_view kAccountGroupsFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_account_groups() RETURNS text[] LANGUAGE sql STABLE\n"
    "SET search_path = pg_catalog, pg_temp AS $f$\n"
    "  SELECT ARRAY['qzk_readonly_' || d, 'qzk_user_' || d, 'qzk_manager_' || d, 'qzk_admin_' || d]\n"
    "    FROM (SELECT pg_catalog.translate(pg_catalog.current_database(), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ',\n"
    "                                      'abcdefghijklmnopqrstuvwxyz') AS d) AS db\n"
    "$f$;";

// Refuses every name that is not an account of this database (see the header); `existing` says
// whether the account must exist (true) or must not (false).
constexpr std::string_view kCheckAccountFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_check_account(account text, existing boolean) RETURNS void\n"
    "LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$\n"
    "DECLARE\n"
    "  groups text[] := quillon.qzk_account_groups();\n"
    "  prefix text := pg_catalog.translate(pg_catalog.current_database(), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ',\n"
    "                                      'abcdefghijklmnopqrstuvwxyz') || '_';\n"
    "  r record;\n"
    "BEGIN\n"
    "  IF account IS NULL OR pg_catalog.octet_length(account) > 63\n"
    "     OR pg_catalog.length(account) <= pg_catalog.length(prefix)\n"
    "     OR pg_catalog.left(account, pg_catalog.length(prefix)) <> prefix OR account = ANY (groups) THEN\n"
    "    RAISE EXCEPTION 'Not authorised: \"%\" is not an account of this database.', account\n"
    "      USING ERRCODE = '42501';\n"
    "  END IF;\n"
    "  SELECT oid, rolsuper, rolcreaterole, rolcreatedb, rolreplication, rolbypassrls INTO r\n"
    "    FROM pg_catalog.pg_roles WHERE rolname = account;\n"
    "  IF NOT existing THEN\n"
    "    IF FOUND THEN\n"
    "      RAISE EXCEPTION 'The account \"%\" exists already.', account USING ERRCODE = '42710';\n"
    "    END IF;\n"
    "    RETURN;\n"
    "  END IF;\n"
    "  IF NOT FOUND THEN\n"
    "    RAISE EXCEPTION 'The account \"%\" does not exist.', account USING ERRCODE = '42704';\n"
    "  END IF;\n"
    "  IF r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls\n"
    "     OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid\n"
    "                     WHERE m.member = r.oid AND g.rolname = ANY (groups))\n"
    "     OR EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid\n"
    "                 WHERE m.member = r.oid AND g.rolname <> ALL (groups))\n"
    "     OR EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m WHERE m.roleid = r.oid) THEN\n"
    "    RAISE EXCEPTION 'Not authorised: \"%\" is not an account of this database.', account\n"
    "      USING ERRCODE = '42501';\n"
    "  END IF;\n"
    "END\n"
    "$f$;";

constexpr std::string_view kCheckPasswordFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_check_password(encrypted text) RETURNS void\n"
    "LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  IF encrypted IS NULL OR pg_catalog.left(encrypted, 14) <> 'SCRAM-SHA-256$' THEN\n"
    "    RAISE EXCEPTION 'A password reaches the database only encrypted.' USING ERRCODE = '22023';\n"
    "  END IF;\n"
    "END\n"
    "$f$;";

// Makes the account a member of the level's group role (the administrator level: of all four) and
// of no other group role of the database.
constexpr std::string_view kGrantLevelFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_grant_account_level(account text, level integer) RETURNS void\n"
    "LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$\n"
    "DECLARE\n"
    "  groups text[] := quillon.qzk_account_groups();\n"
    "  is_member boolean;\n"
    "BEGIN\n"
    "  IF level IS NULL OR level < 0 OR level > 3 THEN\n"
    "    RAISE EXCEPTION 'Unknown rights level %.', level USING ERRCODE = '22023';\n"
    "  END IF;\n"
    "  FOR g IN 1..4 LOOP\n"
    "    SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m\n"
    "                     JOIN pg_catalog.pg_roles gr ON gr.oid = m.roleid AND gr.rolname = groups[g]\n"
    "                     JOIN pg_catalog.pg_roles a ON a.oid = m.member AND a.rolname = account) INTO is_member;\n"
    "    IF g - 1 = level OR level = 3 THEN\n"
    "      IF NOT is_member THEN EXECUTE pg_catalog.format('GRANT %I TO %I', groups[g], account); END IF;\n"
    "    ELSIF is_member THEN\n"
    "      EXECUTE pg_catalog.format('REVOKE %I FROM %I', groups[g], account);\n"
    "    END IF;\n"
    "  END LOOP;\n"
    "END\n"
    "$f$;";

// A right taken away holds at once: before an account's level, name or existence changes, the
// persons rows the account logs in as are locked for update. A transaction of that login that was
// found allowed to write a project holds its person's row for share to its end (the edit guards'
// qzk_guard_hold), so the change waits for it, and every later transaction is asked again under the
// new membership. Without a persons table there is nothing to hold.
constexpr std::string_view kHoldAccountPersonFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_hold_account_person(account text) RETURNS void\n"
    "LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$\n"
    "DECLARE\n"
    "  prefix text := pg_catalog.lower(pg_catalog.current_database()) || '_';\n"
    "BEGIN\n"
    "  IF pg_catalog.to_regclass('quillon.persons') IS NULL\n"
    "     OR pg_catalog.left(account, pg_catalog.length(prefix)) <> prefix THEN\n"
    "    RETURN;\n"
    "  END IF;\n"
    "  EXECUTE 'SELECT 1 FROM quillon.Persons q WHERE q.UserName = $1 FOR UPDATE OF q'\n"
    "    USING pg_catalog.substr(account, pg_catalog.length(prefix) + 1);\n"
    "END\n"
    "$f$;";

constexpr std::string_view kCreateAccountFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_create_account(account text, level integer, encrypted text)\n"
    "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  PERFORM quillon.qzk_check_account(account, false);\n"
    "  PERFORM quillon.qzk_check_password(encrypted);\n"
    "  IF level IS NULL OR level < 0 OR level > 3 THEN\n"
    "    RAISE EXCEPTION 'Unknown rights level %.', level USING ERRCODE = '22023';\n"
    "  END IF;\n"
    "  EXECUTE pg_catalog.format('CREATE ROLE %I LOGIN INHERIT NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION'\n"
    "                            ' NOBYPASSRLS PASSWORD %L', account, encrypted);\n"
    "  PERFORM quillon.qzk_grant_account_level(account, level);\n"
    "END\n"
    "$f$;";

constexpr std::string_view kSetLevelFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_set_account_level(account text, level integer)\n"
    "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  PERFORM quillon.qzk_check_account(account, true);\n"
    "  PERFORM quillon.qzk_hold_account_person(account);\n"
    "  PERFORM quillon.qzk_grant_account_level(account, level);\n"
    "END\n"
    "$f$;";

constexpr std::string_view kSetPasswordFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_set_account_password(account text, encrypted text)\n"
    "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  PERFORM quillon.qzk_check_account(account, true);\n"
    "  PERFORM quillon.qzk_check_password(encrypted);\n"
    "  EXECUTE pg_catalog.format('ALTER ROLE %I PASSWORD %L', account, encrypted);\n"
    "END\n"
    "$f$;";

constexpr std::string_view kRenameFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_rename_account(account text, new_name text)\n"
    "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  PERFORM quillon.qzk_check_account(account, true);\n"
    "  PERFORM quillon.qzk_hold_account_person(account);\n"
    "  PERFORM quillon.qzk_check_account(new_name, false);\n"
    "  EXECUTE pg_catalog.format('ALTER ROLE %I RENAME TO %I', account, new_name);\n"
    "END\n"
    "$f$;";

constexpr std::string_view kDropFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_drop_account(account text)\n"
    "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  PERFORM quillon.qzk_check_account(account, true);\n"
    "  PERFORM quillon.qzk_hold_account_person(account);\n"
    "  EXECUTE pg_catalog.format('DROP ROLE %I', account);\n"
    "END\n"
    "$f$;";

// The helpers run only inside the account functions (as the owner); the account functions are for
// the administrator group role alone.
constexpr std::array<std::string_view, 5> kHelperSignatures = {
    "quillon.qzk_account_groups()", "quillon.qzk_check_account(text, boolean)",
    "quillon.qzk_check_password(text)", "quillon.qzk_grant_account_level(text, integer)",
    "quillon.qzk_hold_account_person(text)"};
constexpr std::array<std::string_view, 5> kAccountSignatures = {
    "quillon.qzk_create_account(text, integer, text)", "quillon.qzk_set_account_level(text, integer)",
    "quillon.qzk_set_account_password(text, text)", "quillon.qzk_rename_account(text, text)",
    "quillon.qzk_drop_account(text)"};

// Earlier versions gave the administrator group role CREATEROLE and administrators' accounts ADMIN
// OPTION on the group roles (so that they could grant them); both go. Logins that may create roles
// (the service login) keep theirs.
constexpr std::string_view kRevokeAdminOptions =
    "DO $revoke$\n"
    "DECLARE\n"
    "  m record;\n"
    "BEGIN\n"
    "  FOR m IN SELECT g.rolname AS grp, a.rolname AS account FROM pg_catalog.pg_auth_members am\n"
    "             JOIN pg_catalog.pg_roles g ON g.oid = am.roleid JOIN pg_catalog.pg_roles a ON a.oid = am.member\n"
    "            WHERE am.admin_option AND g.rolname = ANY (quillon.qzk_account_groups())\n"
    "              AND NOT a.rolsuper AND NOT a.rolcreaterole LOOP\n"
    "    EXECUTE pg_catalog.format('REVOKE ADMIN OPTION FOR %I FROM %I', m.grp, m.account);\n"
    "  END LOOP;\n"
    "END\n"
    "$revoke$;";

}  // namespace

void InstallAccountFunctions(db::Query& Q, const std::string& adminRole) {
  for (const std::string_view function :
       {kAccountGroupsFunction, kCheckAccountFunction, kCheckPasswordFunction, kGrantLevelFunction,
        kHoldAccountPersonFunction, kCreateAccountFunction, kSetLevelFunction, kSetPasswordFunction, kRenameFunction, kDropFunction}) {
    Q.ExecSQL(std::string(function));
  }
  for (const std::string_view signature : kHelperSignatures) {
    Q.ExecSQL("REVOKE ALL ON FUNCTION " + std::string(signature) + " FROM PUBLIC;");
  }
  for (const std::string_view signature : kAccountSignatures) {
    Q.ExecSQL("REVOKE ALL ON FUNCTION " + std::string(signature) + " FROM PUBLIC;");
    Q.ExecSQL("GRANT EXECUTE ON FUNCTION " + std::string(signature) + " TO " + adminRole + ";");
  }
  Q.ExecSQL("ALTER ROLE " + adminRole + " NOCREATEROLE;");
  Q.ExecSQL(std::string(kRevokeAdminOptions));
}

}  // namespace quillon
