#include "core/accounts/NorvaneEditGuards.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/NorvaneRights.h"
#include "core/db/PgConnection.h"
#include "core/schema/NorvaneTableVersions.h"

namespace quillon {

namespace {

// What the session is (the person looked up by the login's user name through the index the guards
// add; see the plan rows' function for why seq scans are off): an administrator (superuser, a login that may create roles such as the
// service login, a member of the administrator group role, or the login of a person with Admin),
// and its person with the role flags (NULL person: a login without a person). Persons are read as
// JSON so that a persons table without some flag reads it as false.
constexpr std::string_view kSessionRightsFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_session_rights(OUT administrator boolean, OUT person integer,\n"
    "    OUT manager boolean, OUT developer boolean, OUT regular boolean)\n"
    "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET enable_seqscan = off AS $f$\n"
    "DECLARE\n"
    "  me jsonb;\n"
    "  prefix text := pg_catalog.lower(pg_catalog.current_database()) || '_';\n"
    "  login text := session_user;\n"
    "BEGIN\n"
    "  administrator := EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = session_user\n"
    "                            AND (rolsuper OR rolcreaterole))\n"
    "    OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles r\n"
    "                WHERE r.rolname = 'qzk_admin_' || pg_catalog.lower(pg_catalog.current_database())\n"
    "                  AND pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER'));\n"
    "  IF pg_catalog.left(login, pg_catalog.length(prefix)) = prefix THEN\n"
    "    login := pg_catalog.substr(login, pg_catalog.length(prefix) + 1);\n"
    "    SELECT pg_catalog.to_jsonb(p) INTO me FROM quillon.Persons p\n"
    "     WHERE p.UserName = login AND login <> '' ORDER BY p.PersonId LIMIT 1;\n"
    "  END IF;\n"
    "  person := (me->>'personid')::integer;\n"
    "  administrator := administrator OR COALESCE((me->>'admin')::boolean, false);\n"
    "  manager := COALESCE((me->>'manager')::boolean, false);\n"
    "  developer := COALESCE((me->>'developer')::boolean, false);\n"
    "  regular := COALESCE((me->>'regular')::boolean, false);\n"
    "END\n"
    "$f$;";

// The program's edit permission of a person on a project whose administrator and deputy list (JSON
// array text) are given, first match wins (see the header; the administrators' rule is the
// caller's).
constexpr std::string_view kPersonMayEditFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_person_may_edit(person integer, manager boolean, developer boolean,\n"
    "    regular boolean, administrator_id integer, deputy_text text) RETURNS boolean\n"
    "LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$\n"
    "DECLARE\n"
    "  deputies integer[];\n"
    "BEGIN\n"
    "  IF person IS NULL THEN RETURN false; END IF;\n"
    "  IF administrator_id = person THEN RETURN true; END IF;\n"
    // Only a plain array of integers is read; anything else gives no deputies.
    "  IF deputy_text IS NULL\n"
    "     OR deputy_text !~ '^\\s*\\[\\s*(-?[0-9]{1,9}\\s*(,\\s*-?[0-9]{1,9}\\s*)*)?\\]\\s*$' THEN\n"
    "    RETURN false;\n"
    "  END IF;\n"
    "  deputies := ARRAY(SELECT e::integer FROM pg_catalog.json_array_elements_text(deputy_text::json) AS e);\n"
    "  RETURN (person = ANY (deputies) AND (manager OR developer))\n"
    "      OR (manager AND -1 = ANY (deputies))\n"
    "      OR (developer AND -2 = ANY (deputies))\n"
    "      OR (regular AND developer AND -3 = ANY (deputies));\n"
    "END\n"
    "$f$;";

// The same for a project by its id, as the projects table holds it now.
constexpr std::string_view kPersonMayEditProjectFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_person_may_edit_project(person integer, manager boolean,\n"
    "    developer boolean, regular boolean, prj integer) RETURNS boolean\n"
    "LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$\n"
    "DECLARE\n"
    "  administrator_id integer;\n"
    "  deputy_text text;\n"
    "BEGIN\n"
    "  IF person IS NULL OR prj IS NULL THEN RETURN false; END IF;\n"
    "  SELECT p.Administrator, p.DeputyAdministrators INTO administrator_id, deputy_text\n"
    "    FROM quillon.Projects p WHERE p.PrjId = prj;\n"
    "  RETURN FOUND AND quillon.qzk_person_may_edit(person, manager, developer, regular, administrator_id, deputy_text);\n"
    "END\n"
    "$f$;";

// "May this session edit project P": an administrator always, anybody else by the person's rule.
constexpr std::string_view kMayEditProjectFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_may_edit_project(prj integer) RETURNS boolean\n"
    "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "DECLARE\n"
    "  me record;\n"
    "BEGIN\n"
    "  SELECT * INTO me FROM quillon.qzk_session_rights();\n"
    "  RETURN me.administrator\n"
    "      OR quillon.qzk_person_may_edit_project(me.person, me.manager, me.developer, me.regular, prj);\n"
    "END\n"
    "$f$;";

// Whether the session may write a row of project `prj` (scenario `scenario`, NULL in the main plan)
// of table `tbl` for operation `op` (see the header). For a row of the projects table itself the
// project's administrator and deputy list come as the row held them before the statement
// (`administrator_id`, `deputy_text`), so that a statement cannot grant itself the right it needs.
// This runs for every guarded row a person's save changes, so the answers that need the least come
// first: a member of the administrator group role (superusers are members of every role) at once
// from the server's role cache; then the session's person and the project in one statement of two
// index look-ups (the person by the login's user name: the lowest id holding it); the administrator
// rules that need the role catalogue (a login that may create roles) only before a refusal. Seq
// scans are off because the planner picks them for the small persons table, whose rows all would
// then be read for every guarded row.
constexpr std::string_view kMayWritePlanRowFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_may_write_plan_row(tbl text, op text, prj integer, scenario integer,\n"
    "    administrator_id integer, deputy_text text)\n"
    "RETURNS boolean LANGUAGE plpgsql STABLE SECURITY DEFINER\n"
    "SET search_path = pg_catalog, pg_temp SET enable_seqscan = off AS $f$\n"
    "DECLARE\n"
    "  me record;\n"
    "  own_row boolean := tbl = 'projects' AND op <> 'INSERT';\n"
    "  prefix text := pg_catalog.lower(pg_catalog.current_database()) || '_';\n"
    "  login text := session_user;\n"
    "  admin_group oid := pg_catalog.to_regrole(pg_catalog.quote_ident('qzk_admin_' || pg_catalog.lower(pg_catalog.current_database())));\n"
    "BEGIN\n"
    "  IF admin_group IS NOT NULL AND pg_catalog.pg_has_role(session_user, admin_group, 'MEMBER') THEN\n"
    "    RETURN true;\n"
    "  END IF;\n"
    // A person's login is the database's lower-case name, '_' and the person's user name.
    "  IF pg_catalog.left(login, pg_catalog.length(prefix)) = prefix THEN\n"
    "    login := pg_catalog.substr(login, pg_catalog.length(prefix) + 1);\n"
    "  ELSE\n"
    "    login := '';\n"
    "  END IF;\n"
    "  SELECT p.PersonId AS person, COALESCE(p.Admin, false) AS admin, COALESCE(p.Manager, false) AS manager,\n"
    "         COALESCE(p.Developer, false) AS developer, COALESCE(p.Regular, false) AS regular,\n"
    "         pr.PrjId IS NOT NULL AS found, pr.Administrator AS prj_administrator,\n"
    "         pr.DeputyAdministrators AS prj_deputies\n"
    "    INTO me\n"
    "    FROM (SELECT 1) AS one\n"
    "    LEFT JOIN LATERAL (SELECT q.PersonId, q.Admin, q.Manager, q.Developer, q.Regular FROM quillon.Persons q\n"
    "                        WHERE q.UserName = login AND login <> '' ORDER BY q.PersonId LIMIT 1) p ON true\n"
    "    LEFT JOIN quillon.Projects pr ON pr.PrjId = prj AND NOT own_row;\n"
    "  IF me.admin THEN RETURN true; END IF;\n"
    "  IF tbl = 'projects' AND op = 'INSERT' AND scenario IS NULL THEN\n"
    "    RETURN me.manager OR quillon.qzk_login_may_create_roles();\n"
    "  END IF;\n"
    "  IF NOT own_row THEN\n"
    "    administrator_id := me.prj_administrator;\n"
    "    deputy_text := me.prj_deputies;\n"
    "  END IF;\n"
    "  IF (own_row OR me.found) AND me.person IS NOT NULL\n"
    "     AND (administrator_id = me.person\n"
    "          OR quillon.qzk_person_may_edit(me.person, me.manager, me.developer, me.regular, administrator_id,\n"
    "                                         deputy_text)) THEN\n"
    "    RETURN true;\n"
    "  END IF;\n"
    "  IF scenario IS NOT NULL AND me.person IS NOT NULL\n"
    "     AND (me.manager OR EXISTS (SELECT 1 FROM quillon.TempScenario s\n"
    "                                 WHERE s.TempScenarioId = scenario AND s.CreatedBy = me.person)) THEN\n"
    "    RETURN true;\n"
    "  END IF;\n"
    "  RETURN quillon.qzk_login_may_create_roles();\n"
    "END\n"
    "$f$;";

// Whether the session's login is a superuser or may create roles (the service login): an
// administrator. Read from the role catalogue, which costs more than the other answers.
constexpr std::string_view kLoginMayCreateRolesFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_login_may_create_roles() RETURNS boolean\n"
    "LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "  SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = session_user AND (rolsuper OR rolcreaterole))\n"
    "$f$;";

// Whether plan row `r` (as JSON, column names in lower case) of table `tbl` lost its project, its
// scenario or a plan item it refers to: it is being removed by the cascade of a delete that was
// allowed (no such row exists otherwise: the foreign keys see to it).
constexpr std::string_view kOrphanedFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_plan_row_orphaned(tbl text, r jsonb) RETURNS boolean\n"
    "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  RETURN (tbl <> 'projects' AND NOT EXISTS (SELECT 1 FROM quillon.Projects p\n"
    "                                             WHERE p.PrjId = (r->>'prjid')::integer))\n"
    "      OR (r->>'scenarioid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.TempScenario s\n"
    "                                                     WHERE s.TempScenarioId = (r->>'scenarioid')::integer))\n"
    "      OR (r->>'parentid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.ActGroups g\n"
    "                                                     WHERE g.ActGrpId = (r->>'parentid')::integer))\n"
    "      OR (tbl = 'dependencies' AND (\n"
    "            (r->>'sourceactid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.Activities a\n"
    "                                   WHERE a.ActId = (r->>'sourceactid')::integer))\n"
    "         OR (r->>'targetactid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.Activities a\n"
    "                                   WHERE a.ActId = (r->>'targetactid')::integer))\n"
    "         OR (r->>'sourceextactid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.ExtActivity x\n"
    "                                   WHERE x.ExtActId = (r->>'sourceextactid')::integer))\n"
    "         OR (r->>'targetextactid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.ExtActivity x\n"
    "                                   WHERE x.ExtActId = (r->>'targetextactid')::integer))\n"
    "         OR (r->>'sourcediscriskid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.DiscRisk d\n"
    "                                   WHERE d.DiscRiskId = (r->>'sourcediscriskid')::integer))\n"
    "         OR (r->>'targetdiscriskid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.DiscRisk d\n"
    "                                   WHERE d.DiscRiskId = (r->>'targetdiscriskid')::integer))\n"
    "         OR (r->>'sourcemilestoneid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.Milestones m\n"
    "                                   WHERE m.MilestoneId = (r->>'sourcemilestoneid')::integer))\n"
    "         OR (r->>'targetmilestoneid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.Milestones m\n"
    "                                   WHERE m.MilestoneId = (r->>'targetmilestoneid')::integer))));\n"
    "END\n"
    "$f$;";

// A plan row as JSON without its empty values (NULL, "", 0, false, an empty list): the program reads
// each of them as the same nothing and writes back the form it prefers, so a save of a row that an
// older program or a migration left with NULLs changes nothing it can tell apart.
constexpr std::string_view kNormalisedRowFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_plan_row_normalised(r jsonb) RETURNS jsonb\n"
    "LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$\n"
    "  SELECT COALESCE(pg_catalog.jsonb_object_agg(e.key, e.value), '{}'::jsonb)\n"
    "    FROM pg_catalog.jsonb_each(r) AS e\n"
    "   WHERE e.value NOT IN ('null'::jsonb, '\"\"'::jsonb, '0'::jsonb, 'false'::jsonb, '[]'::jsonb, '\"[]\"'::jsonb)\n"
    "$f$;";

// What the plan guards remember within a transaction, so that a save of many rows of one project
// asks for the right once rather than for every row. The memory is the current value, in this
// session, of a sequence that only the guards' owner may read or set (in a schema of its own, so no
// grant on the program's schema reaches it): txid * 2^20 + project id, meaning "this transaction of
// this session was found allowed to edit that project". Nobody else can set it (setval and nextval
// need rights on the sequence), a new transaction never matches it, and anything that may change who
// edits a project (a change of a project's row, of a person's rights or user name) sets it back to 0.
// A session variable tells whether this session set the sequence yet (currval fails before that);
// a session that sets the variable itself only gets that failure.
constexpr std::array<std::string_view, 4> kGuardMemory = {
    "CREATE SCHEMA IF NOT EXISTS quillon_guard;",
    "REVOKE ALL ON SCHEMA quillon_guard FROM PUBLIC;",
    "CREATE SEQUENCE IF NOT EXISTS quillon_guard.granted AS bigint MINVALUE 0 START 0 NO CYCLE;",
    "REVOKE ALL ON SEQUENCE quillon_guard.granted FROM PUBLIC;"};

// Remembers that this transaction may edit project `prj` (ids from 1 to 2^20 - 1; others are not
// remembered). Only the guards' owner may call it (kOwnerOnlyFunctions): whoever could call it could
// claim any project.
constexpr std::string_view kGuardRememberFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_remember(prj integer) RETURNS void\n"
    "LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  PERFORM quillon.qzk_guard_hold(prj);\n"
    "  IF prj BETWEEN 1 AND 1048575 AND pg_catalog.txid_current() < 8796093022208 THEN\n"
    "    PERFORM pg_catalog.setval('quillon_guard.granted'::pg_catalog.regclass,\n"
    "                              pg_catalog.txid_current() * 1048576 + prj);\n"
    "    PERFORM pg_catalog.set_config('quillon.guard_session', pg_catalog.pg_backend_pid()::text, false);\n"
    "  END IF;\n"
    "END\n"
    "$f$;";

constexpr std::array<std::string_view, 2> kOwnerOnlyFunctions = {
    "REVOKE ALL ON FUNCTION quillon.qzk_guard_remember(integer) FROM PUBLIC;",
    "REVOKE ALL ON FUNCTION quillon.qzk_guard_hold(integer) FROM PUBLIC;"};

// A right taken away holds at once: a transaction that was found allowed to write project `prj`
// holds a share lock on the project's row and on its person's row until it ends, so that an
// administrator's change of the project's administrator or deputies, or of the person's flags,
// waits for it, and every later transaction is asked again under the new rights. Only the guards'
// owner may call it (kOwnerOnlyFunctions): anybody else could hold rows and stall the administrator.
constexpr std::string_view kGuardHoldFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_hold(prj integer) RETURNS void\n"
    "LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "DECLARE\n"
    "  prefix text := pg_catalog.lower(pg_catalog.current_database()) || '_';\n"
    "  login text := session_user;\n"
    "BEGIN\n"
    "  IF pg_catalog.left(login, pg_catalog.length(prefix)) = prefix THEN\n"
    "    login := pg_catalog.substr(login, pg_catalog.length(prefix) + 1);\n"
    "    PERFORM 1 FROM quillon.Persons q WHERE q.UserName = login AND login <> '' FOR SHARE OF q;\n"
    "  END IF;\n"
    "  IF prj IS NOT NULL THEN\n"
    "    PERFORM 1 FROM quillon.Projects p WHERE p.PrjId = prj FOR SHARE OF p;\n"
    "  END IF;\n"
    "END\n"
    "$f$;";

// Forgets what was remembered (anyone may call it: it only makes the next check ask again).
constexpr std::string_view kGuardForgetFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_forget() RETURNS void\n"
    "LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  IF COALESCE(pg_catalog.current_setting('quillon.guard_session', true), '') = pg_catalog.pg_backend_pid()::text THEN\n"
    "    PERFORM pg_catalog.setval('quillon_guard.granted'::pg_catalog.regclass, 0);\n"
    "  END IF;\n"
    "END\n"
    "$f$;";

// The look-up in what the guards remember (@remembered@ of the plan tables' trigger function, for
// every table but the projects'): first, since it answers most rows of a save most cheaply. The
// session variable is tested in an IF of its own, so that currval is read only once this session
// has set the sequence; a project id outside the remembered range, or a row moving to another
// project, gives NULL and no match. (Each CASE is in parentheses: an IF's condition ends at its
// first THEN outside them.)
constexpr std::string_view kRememberedCheck =
    "  IF COALESCE(pg_catalog.current_setting('quillon.guard_session', true), '') = pg_catalog.pg_backend_pid()::text THEN\n"
    "    IF pg_catalog.currval('quillon_guard.granted'::pg_catalog.regclass)\n"
    "       = (CASE WHEN pg_catalog.txid_current() < 8796093022208 AND (TG_OP <> 'UPDATE' OR NEW.PrjId = OLD.PrjId)\n"
    "                    AND (CASE TG_OP WHEN 'INSERT' THEN NEW.PrjId ELSE OLD.PrjId END) BETWEEN 1 AND 1048575\n"
    "               THEN pg_catalog.txid_current() * 1048576 + (CASE TG_OP WHEN 'INSERT' THEN NEW.PrjId ELSE OLD.PrjId END)\n"
    "          END) THEN\n"
    "      RETURN NULL;\n"
    "    END IF;\n"
    "  END IF;\n";

// The trigger function of one plan table (@table@: its name in lower case), after each row (the
// server then has the old and the new row at hand without fetching the row again; a refusal undoes
// the whole statement). TG_ARGV[0]: the free columns, comma-separated, lower case; TG_ARGV[1]: the
// columns the item's responsible person may change as well; TG_ARGV[2]: the columns every manager
// may change as well (all three from the rights table, NorvaneRights.h; a manager's pass holds the
// manager's row as qzk_guard_hold does); TG_ARGV[3]: the column naming the responsible person and
// TG_ARGV[4] a flag column that must be set for that person to count ('' for none; both from
// kResponsibleColumns). A row of a project this transaction was
// already found allowed to edit passes at once (@remembered@, see kGuardMemory; the function runs
// as the guards' owner to read that memory); an update passes next when no column but the free
// ones changed (@unchanged@: that comparison, made for the table's columns, so the server compiles
// it once per session); it also passes when it only turns empty values into other empty values,
// and for what the responsible person keeps up (a developer's report on their own activity, a
// supervisor's, risk manager's or approver's changes to their item).
constexpr std::string_view kPlanGuardFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_plan_rights_@table@() RETURNS trigger LANGUAGE plpgsql\n"
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $guard$\n"
    "DECLARE\n"
    "  administrator_id integer;\n"
    "  deputy_text text;\n"
    "  free text[];\n"
    "  report text[];\n"
    "  managers text[];\n"
    "  me record;\n"
    "  old_row jsonb;\n"
    "  new_row jsonb;\n"
    "  prj integer;\n"
    "BEGIN\n"
    "@remembered@"
    "  IF TG_OP = 'UPDATE' AND @unchanged@ THEN RETURN NULL; END IF;\n"
    "  IF TG_TABLE_NAME = 'projects' THEN\n"
    "    IF TG_OP <> 'INSERT' THEN\n"
    "      PERFORM quillon.qzk_guard_forget();\n"
    "      administrator_id := OLD.Administrator;\n"
    "      deputy_text := OLD.DeputyAdministrators;\n"
    "    END IF;\n"
    "  ELSE\n"
    "    prj := CASE TG_OP WHEN 'INSERT' THEN NEW.PrjId ELSE OLD.PrjId END;\n"
    "  END IF;\n"
    "  IF TG_OP = 'UPDATE' THEN\n"
    "    IF quillon.qzk_may_write_plan_row(TG_TABLE_NAME, TG_OP, OLD.PrjId, OLD.ScenarioId, administrator_id,\n"
    "                                      deputy_text)\n"
    "       AND (NEW.PrjId = OLD.PrjId OR quillon.qzk_may_write_plan_row(TG_TABLE_NAME, TG_OP, NEW.PrjId,\n"
    "                                                                     NEW.ScenarioId, NULL, NULL)) THEN\n"
    "      IF prj IS NOT NULL AND OLD.ScenarioId IS NULL AND NEW.PrjId = OLD.PrjId THEN\n"
    "        PERFORM quillon.qzk_guard_remember(prj);\n"
    "      END IF;\n"
    "      RETURN NULL;\n"
    "    END IF;\n"
    "    free := pg_catalog.string_to_array(TG_ARGV[0], ',');\n"
    "    report := pg_catalog.string_to_array(TG_ARGV[1], ',');\n"
    "    old_row := quillon.qzk_plan_row_normalised(pg_catalog.to_jsonb(OLD) - free);\n"
    "    new_row := quillon.qzk_plan_row_normalised(pg_catalog.to_jsonb(NEW) - free);\n"
    "    IF old_row = new_row THEN RETURN NULL; END IF;\n"
    "    IF pg_catalog.cardinality(report) > 0 AND (old_row - report) = (new_row - report)\n"
    "       AND (old_row->>TG_ARGV[3])::integer = (quillon.qzk_session_rights()).person\n"
    "       AND (TG_ARGV[4] = '' OR (old_row->>TG_ARGV[4])::boolean) THEN\n"
    "      RETURN NULL;\n"
    "    END IF;\n"
    "    managers := pg_catalog.string_to_array(TG_ARGV[2], ',');\n"
    "    IF pg_catalog.cardinality(managers) > 0 AND (old_row - managers) = (new_row - managers) THEN\n"
    "      SELECT * INTO me FROM quillon.qzk_session_rights();\n"
    "      IF me.person IS NOT NULL AND me.manager THEN\n"
    "        PERFORM quillon.qzk_guard_hold(NULL);\n"
    "        RETURN NULL;\n"
    "      END IF;\n"
    "    END IF;\n"
    "    RAISE EXCEPTION 'Not authorised to change % of project %.', TG_TABLE_NAME, OLD.PrjId\n"
    "      USING ERRCODE = '42501';\n"
    "  ELSIF TG_OP = 'INSERT' THEN\n"
    "    IF quillon.qzk_may_write_plan_row(TG_TABLE_NAME, TG_OP, NEW.PrjId, NEW.ScenarioId, NULL, NULL) THEN\n"
    "      IF prj IS NOT NULL AND NEW.ScenarioId IS NULL THEN PERFORM quillon.qzk_guard_remember(prj); END IF;\n"
    "      RETURN NULL;\n"
    "    END IF;\n"
    "    RAISE EXCEPTION 'Not authorised to add % to project %.', TG_TABLE_NAME, NEW.PrjId USING ERRCODE = '42501';\n"
    "  END IF;\n"
    "  IF quillon.qzk_may_write_plan_row(TG_TABLE_NAME, TG_OP, OLD.PrjId, OLD.ScenarioId, administrator_id, deputy_text)\n"
    "  THEN\n"
    "    IF prj IS NOT NULL AND OLD.ScenarioId IS NULL THEN PERFORM quillon.qzk_guard_remember(prj); END IF;\n"
    "    RETURN NULL;\n"
    "  END IF;\n"
    "  IF quillon.qzk_plan_row_orphaned(TG_TABLE_NAME, pg_catalog.to_jsonb(OLD)) THEN\n"
    "    RETURN NULL;\n"
    "  END IF;\n"
    "  RAISE EXCEPTION 'Not authorised to delete % of project %.', TG_TABLE_NAME, OLD.PrjId USING ERRCODE = '42501';\n"
    "END\n"
    "$guard$;";

// Scenarios (TempScenario) as the scenario page allows them: administrators do anything; a manager
// creates a scenario in their own name only; a manager or the scenario's creator changes or deletes
// it, and nobody below the administrators hands it to another creator. A scenario whose creator has
// gone is being removed by that cascade and may go. An update that changes nothing passes.
constexpr std::string_view kScenarioGuardFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_scenario() RETURNS trigger LANGUAGE plpgsql\n"
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $guard$\n"
    "DECLARE\n"
    "  me record;\n"
    "BEGIN\n"
    "  IF TG_OP = 'UPDATE' AND pg_catalog.to_jsonb(NEW) = pg_catalog.to_jsonb(OLD) THEN RETURN NULL; END IF;\n"
    "  SELECT * INTO me FROM quillon.qzk_session_rights();\n"
    "  IF me.administrator THEN RETURN NULL; END IF;\n"
    "  IF TG_OP = 'INSERT' THEN\n"
    "    IF me.manager AND NEW.CreatedBy = me.person THEN RETURN NULL; END IF;\n"
    "    RAISE EXCEPTION 'Not authorised to create a scenario in the name of person %.', NEW.CreatedBy\n"
    "      USING ERRCODE = '42501';\n"
    "  END IF;\n"
    "  IF me.person IS NOT NULL AND (me.manager OR OLD.CreatedBy = me.person)\n"
    "     AND (TG_OP = 'DELETE' OR NEW.CreatedBy = OLD.CreatedBy) THEN\n"
    "    RETURN NULL;\n"
    "  END IF;\n"
    "  IF TG_OP = 'DELETE' AND NOT EXISTS (SELECT 1 FROM quillon.Persons p WHERE p.PersonId = OLD.CreatedBy) THEN\n"
    "    RETURN NULL;\n"
    "  END IF;\n"
    "  RAISE EXCEPTION 'Not authorised to change scenario %.', OLD.TempScenarioId USING ERRCODE = '42501';\n"
    "END\n"
    "$guard$;";

// A scenario's list of deleted plan items (ScenarioDeleted) is written by whoever may change the
// scenario (administrators, managers, its creator); the rows of a scenario that has gone go with it.
constexpr std::string_view kScenarioItemsGuardFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_scenario_items() RETURNS trigger LANGUAGE plpgsql\n"
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $guard$\n"
    "DECLARE\n"
    "  me record;\n"
    "BEGIN\n"
    "  IF TG_OP = 'UPDATE' AND pg_catalog.to_jsonb(NEW) = pg_catalog.to_jsonb(OLD) THEN RETURN NULL; END IF;\n"
    "  SELECT * INTO me FROM quillon.qzk_session_rights();\n"
    "  IF me.administrator OR (me.person IS NOT NULL AND me.manager) THEN RETURN NULL; END IF;\n"
    "  IF (TG_OP = 'DELETE' OR EXISTS (SELECT 1 FROM quillon.TempScenario s WHERE s.TempScenarioId = NEW.TempScenarioId\n"
    "                                    AND s.CreatedBy = me.person))\n"
    "     AND (TG_OP = 'INSERT' OR EXISTS (SELECT 1 FROM quillon.TempScenario s WHERE s.TempScenarioId = OLD.TempScenarioId\n"
    "                                       AND s.CreatedBy = me.person)\n"
    "          OR (TG_OP = 'DELETE' AND NOT EXISTS (SELECT 1 FROM quillon.TempScenario s\n"
    "                                                WHERE s.TempScenarioId = OLD.TempScenarioId))) THEN\n"
    "    RETURN NULL;\n"
    "  END IF;\n"
    "  RAISE EXCEPTION 'Not authorised to change the deleted items of scenario %.',\n"
    "    COALESCE(NEW.TempScenarioId, OLD.TempScenarioId) USING ERRCODE = '42501';\n"
    "END\n"
    "$guard$;";

// Hour costs: administrators only (an update that changes nothing passes).
constexpr std::string_view kHourCostGuardFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_guard_hourcost() RETURNS trigger LANGUAGE plpgsql\n"
    "SET search_path = pg_catalog, pg_temp AS $guard$\n"
    "BEGIN\n"
    "  IF (quillon.qzk_session_rights()).administrator\n"
    "     OR (TG_OP = 'UPDATE' AND pg_catalog.to_jsonb(NEW) = pg_catalog.to_jsonb(OLD)) THEN\n"
    "    RETURN COALESCE(NEW, OLD);\n"
    "  END IF;\n"
    "  RAISE EXCEPTION 'Not authorised to change hour costs.' USING ERRCODE = '42501';\n"
    "END\n"
    "$guard$;";

// The plan tables; their guard's column lists come from the rights table.
constexpr TRightsTable kPlanTables[] = {TRightsTable::Projects,    TRightsTable::ActGroups, TRightsTable::Activities,
                                       TRightsTable::ExtActivity, TRightsTable::Milestones, TRightsTable::DiscRisk,
                                       TRightsTable::Dependencies};

// Where a plan table names the person responsible for its row (the rights table's Responsible), and
// the flag that must be set for that person to count: lower-case column names, constants.
struct TResponsibleColumns {
  TRightsTable Table;
  std::string_view Person;
  std::string_view Flag;
};
constexpr TResponsibleColumns kResponsibleColumns[] = {{TRightsTable::Activities, "developerid", ""},
                                                       {TRightsTable::ExtActivity, "actmanager", ""},
                                                       {TRightsTable::DiscRisk, "riskmanager", ""},
                                                       {TRightsTable::Milestones, "tollauthority", "tollgate"}};

// The trigger arguments naming the responsible person's column and its flag ("'', ''" for none).
std::string ResponsibleArguments(TRightsTable table) {
  for (const TResponsibleColumns& columns : kResponsibleColumns) {
    if (columns.Table == table) return "'" + std::string(columns.Person) + "', '" + std::string(columns.Flag) + "'";
  }
  return "'', ''";
}

// The columns of the table's groups whose change right has `clause` as one of its alternatives,
// comma-separated, lower case.
std::string ColumnsGivenTo(TRightsTable table, TRightsClause clause) {
  std::string columns;
  for (const TNorvaneRight& right : NorvaneRights()) {
    if (right.Table != table || right.Group == TColumnGroup::Row) continue;
    if (std::find(std::begin(right.Change.AnyOf), std::end(right.Change.AnyOf), clause) ==
        std::end(right.Change.AnyOf)) {
      continue;
    }
    if (!columns.empty()) columns += ',';
    columns += right.Columns;
  }
  return columns;
}

bool Registered(const std::vector<std::shared_ptr<INorvaneDataInterface>>& tables, std::string_view name) {
  for (const auto& table : tables) {
    if (!table) continue;
    const std::string tableName = table->GetTableName();
    if (tableName.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      same = (tableName[i] | 0x20) == (name[i] | 0x20);
    }
    if (same) return true;
  }
  return false;
}

bool Exists(db::Query& Q, std::string_view table) {
  Q.Close();
  Q.SetSQL("SELECT to_regclass(:P0) IS NOT NULL AS present;");
  Q.SetParam(0, db::Value("quillon." + std::string(table)));
  Q.Open();
  const bool present = Q.Active() && !Q.Eof() && Q.FieldByName("present").AsBoolean();
  Q.Close();
  return present;
}

// Whether the session's login owns the table (may add an index to it).
bool OwnedBySession(db::Query& Q, std::string_view table) {
  Q.Close();
  Q.SetSQL("SELECT pg_catalog.pg_has_role(current_user, c.relowner, 'USAGE') AS owner FROM pg_catalog.pg_class c"
           " WHERE c.oid = to_regclass(:P0);");
  Q.SetParam(0, db::Value("quillon." + std::string(table)));
  Q.Open();
  const bool owner = Q.Active() && !Q.Eof() && Q.FieldByName("owner").AsBoolean();
  Q.Close();
  return owner;
}

// The trigger `name` before or after (`timing`) the `events` on the table, running `function` with
// `arguments`, only for the rows `when` holds for (empty: every row).
void InstallTrigger(db::Query& Q, std::string_view table, std::string_view name, std::string_view timing,
                    std::string_view events, std::string_view arguments, std::string_view function,
                    const std::string& when = {}) {
  const std::string qualified = "quillon." + std::string(table);
  Q.ExecSQL("DROP TRIGGER IF EXISTS " + std::string(name) + " ON " + qualified + ";");
  Q.ExecSQL("CREATE TRIGGER " + std::string(name) + " " + std::string(timing) + " " + std::string(events) + " ON " +
            qualified + " FOR EACH ROW" + (when.empty() ? std::string() : " WHEN (" + when + ")") +
            " EXECUTE FUNCTION quillon." + std::string(function) + "(" + std::string(arguments) + ");");
}

// The columns of the table in schema quillon, in order, lower case.
std::vector<std::string> ColumnsOf(db::Query& Q, std::string_view table) {
  Q.Close();
  Q.SetSQL("SELECT attname::text AS name FROM pg_catalog.pg_attribute WHERE attrelid = to_regclass(:P0)"
           " AND attnum > 0 AND NOT attisdropped ORDER BY attnum;");
  Q.SetParam(0, db::Value("quillon." + std::string(table)));
  Q.Open();
  std::vector<std::string> columns;
  for (Q.First(); !Q.Eof(); Q.Next()) columns.push_back(Q.FieldByName("name").AsString());
  Q.Close();
  return columns;
}

// The comparison of the old and the new row over the columns that are not free: true when none of
// them changed.
std::string GuardedColumnsUnchanged(db::Query& Q, std::string_view table, std::string_view free) {
  std::vector<std::string> freeColumns;
  for (size_t start = 0; start < free.size();) {
    const size_t end = std::min(free.find(',', start), free.size());
    freeColumns.emplace_back(free.substr(start, end - start));
    start = end + 1;
  }
  std::string olds;
  std::string news;
  for (const std::string& column : ColumnsOf(Q, table)) {
    if (std::find(freeColumns.begin(), freeColumns.end(), column) != freeColumns.end()) continue;
    const std::string quoted = Q.GetConnection().QuoteIdentifier(column);
    olds += (olds.empty() ? "OLD." : ", OLD.") + quoted;
    news += (news.empty() ? "NEW." : ", NEW.") + quoted;
  }
  return "ROW(" + olds + ") IS NOT DISTINCT FROM ROW(" + news + ")";
}

// The session's person (the lowest id holding the login's user name; NULL for a login without one),
// by the index the guards add: the cheap first question of the row guards below.
constexpr std::string_view kSessionPersonFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_session_person() RETURNS integer\n"
    "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET enable_seqscan = off AS $f$\n"
    "DECLARE\n"
    "  prefix text := pg_catalog.lower(pg_catalog.current_database()) || '_';\n"
    "  login text := session_user;\n"
    "BEGIN\n"
    "  IF pg_catalog.left(login, pg_catalog.length(prefix)) <> prefix THEN RETURN NULL; END IF;\n"
    "  login := pg_catalog.substr(login, pg_catalog.length(prefix) + 1);\n"
    "  RETURN (SELECT q.PersonId FROM quillon.Persons q WHERE q.UserName = login AND login <> ''\n"
    "           ORDER BY q.PersonId LIMIT 1);\n"
    "END\n"
    "$f$;";

// Whether row `r` (as JSON, column names in lower case) lost the person, activity, project or
// scenario it refers to: it is being removed by the cascade of a delete that was allowed.
constexpr std::string_view kRowOrphanedFunction =
    "CREATE OR REPLACE FUNCTION quillon.qzk_row_orphaned(r jsonb) RETURNS boolean\n"
    "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$\n"
    "BEGIN\n"
    "  RETURN (r->>'personid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.Persons p\n"
    "                                                     WHERE p.PersonId = (r->>'personid')::integer))\n"
    "      OR (r->>'actid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.Activities a\n"
    "                                                  WHERE a.ActId = (r->>'actid')::integer))\n"
    "      OR (r->>'prjid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.Projects p\n"
    "                                                  WHERE p.PrjId = (r->>'prjid')::integer))\n"
    "      OR (r->>'scenarioid' IS NOT NULL AND NOT EXISTS (SELECT 1 FROM quillon.TempScenario s\n"
    "                                                       WHERE s.TempScenarioId = (r->>'scenarioid')::integer));\n"
    "END\n"
    "$f$;";

// Where the server finds, for a row of a table with rows of people, the facts the rights table's
// conditions ask for. @r@ stands for NEW or OLD, `person` for the session's person.
struct TRowGuard {
  TRightsTable Table;
  // The row is consistent with its project: its item (activity, risk) belongs to @r@.PrjId.
  std::string_view ItemInProject;
  // The session's person is responsible for the row's item.
  std::string_view Responsible;
  // The table has a ScenarioId column.
  bool Scenarios = false;
};

constexpr TRowGuard kRowGuards[] = {
    {TRightsTable::ReportedWork, "", ""},
    {TRightsTable::Future, "", ""},
    {TRightsTable::ActReport,
     "NOT EXISTS (SELECT 1 FROM quillon.Activities a WHERE a.ActId = @r@.ActId AND a.PrjId <> @r@.PrjId)",
     "EXISTS (SELECT 1 FROM quillon.Activities a WHERE a.ActId = @r@.ActId AND a.DeveloperId = person)", true},
    {TRightsTable::RiskReport,
     "NOT EXISTS (SELECT 1 FROM quillon.DiscRisk d WHERE d.DiscRiskId = @r@.DiscRiskId AND d.PrjId <> @r@.PrjId)",
     "EXISTS (SELECT 1 FROM quillon.DiscRisk d WHERE d.DiscRiskId = @r@.DiscRiskId AND d.RiskManager = person)",
     true},
    {TRightsTable::ScheduleRule, "", ""},
    {TRightsTable::FavouriteAct, "", ""},
};

constexpr uint32_t kRowConditions =
    static_cast<uint32_t>(TRightsCondition::ProjectEditor) | static_cast<uint32_t>(TRightsCondition::RowPerson) |
    static_cast<uint32_t>(TRightsCondition::Responsible) | static_cast<uint32_t>(TRightsCondition::ScenarioWriter) |
    static_cast<uint32_t>(TRightsCondition::ScenarioRow) | static_cast<uint32_t>(TRightsCondition::MainPlanRow) |
    static_cast<uint32_t>(TRightsCondition::DeveloperRow);
constexpr uint32_t kSessionConditions = static_cast<uint32_t>(TRightsCondition::Administrator) |
                                        static_cast<uint32_t>(TRightsCondition::Manager) |
                                        static_cast<uint32_t>(TRightsCondition::ProjectEditor) |
                                        static_cast<uint32_t>(TRightsCondition::ScenarioWriter);

std::string Replaced(std::string text, std::string_view mark, std::string_view by) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
  return text;
}

// The SQL of one clause of the rights table on row @r@ (all its conditions), for the row guard `g`.
std::string ClauseSql(TRightsClause clause, const TRowGuard& g) {
  std::string sql;
  const auto add = [&sql](std::string_view term) {
    sql += sql.empty() ? "" : " AND ";
    sql += term;
  };
  const auto has = [clause](TRightsCondition c) { return (clause & static_cast<uint32_t>(c)) != 0; };
  if (has(TRightsCondition::Administrator)) add("me.administrator");
  if (has(TRightsCondition::Manager)) add("(person IS NOT NULL AND me.manager)");
  if (has(TRightsCondition::AnyPerson)) add("person IS NOT NULL");
  if (has(TRightsCondition::RowPerson)) add("@r@.PersonId = person");
  if (has(TRightsCondition::Responsible)) add(g.Responsible.empty() ? "false" : std::string(g.Responsible));
  // Read as JSON, so that a persons table without the flag reads it as false.
  if (has(TRightsCondition::DeveloperRow)) add("COALESCE((pg_catalog.to_jsonb(@r@)->>'developer')::boolean, false)");
  if (has(TRightsCondition::ProjectEditor)) {
    add("quillon.qzk_person_may_edit_project(person, me.manager, me.developer, me.regular, @r@.PrjId)");
    if (!g.ItemInProject.empty()) add(g.ItemInProject);
  }
  const bool scenario = has(TRightsCondition::ScenarioWriter) || has(TRightsCondition::ScenarioRow) ||
                        has(TRightsCondition::MainPlanRow);
  if (scenario && !g.Scenarios) add("false");
  if (scenario && g.Scenarios) {
    if (has(TRightsCondition::ScenarioRow)) add("@r@.ScenarioId IS NOT NULL");
    if (has(TRightsCondition::MainPlanRow)) add("@r@.ScenarioId IS NULL");
    if (has(TRightsCondition::ScenarioWriter)) {
      add("person IS NOT NULL AND (me.manager OR EXISTS (SELECT 1 FROM quillon.TempScenario s"
          " WHERE s.TempScenarioId = @r@.ScenarioId AND s.CreatedBy = person))");
    }
  }
  return sql.empty() ? "false" : sql;
}

// The check of `rule` on row `alias` (NEW or OLD): the clauses that need no more than the session's
// person first, the session's flags (qzk_session_rights, read once) only when those failed; a pass
// through the project's rights holds that project's row and the person's row to the transaction's end
// (qzk_guard_hold). Refuses with 42501 when no clause holds, saying `refusal` (an SQL string literal)
// when one is given.
std::string RuleCheck(const TRightsRule& rule, const TRowGuard& g, std::string_view alias, std::string_view verb,
                      bool orphanMayGo, std::string_view refusalLiteral = {}) {
  std::vector<TRightsClause> clauses;
  for (const TRightsClause clause : rule.AnyOf) {
    if (clause != 0) clauses.push_back(clause);
  }
  std::stable_sort(clauses.begin(), clauses.end(), [](TRightsClause a, TRightsClause b) {
    return (a & kSessionConditions) == 0 && (b & kSessionConditions) != 0;
  });
  std::string sql = "    ok := false;\n";
  for (const TRightsClause clause : clauses) {
    sql += "    IF NOT ok THEN\n";
    if ((clause & kSessionConditions) != 0) {
      sql += "      IF NOT known THEN SELECT * INTO me FROM quillon.qzk_session_rights(); known := true; END IF;\n";
    }
    sql += "      ok := COALESCE(" + Replaced(ClauseSql(clause, g), "@r@", alias) + ", false);\n";
    if ((clause & static_cast<uint32_t>(TRightsCondition::ProjectEditor)) != 0) {
      sql += "      IF ok THEN PERFORM quillon.qzk_guard_hold(" + std::string(alias) + ".PrjId); END IF;\n";
    }
    sql += "    END IF;\n";
  }
  if (orphanMayGo) {
    sql += "    IF NOT ok THEN ok := quillon.qzk_row_orphaned(pg_catalog.to_jsonb(" + std::string(alias) + ")); END IF;\n";
  }
  const std::string refusal =
      !refusalLiteral.empty() ? std::string(refusalLiteral)
      : alias == "NULL"       ? "'Not authorised to " + std::string(verb) + " %.', TG_TABLE_NAME"
                              : "'Not authorised to " + std::string(verb) + " % of person %.', TG_TABLE_NAME, " +
                              std::string(alias) + ".PersonId";
  sql += "    IF NOT ok THEN\n"
         "      RAISE EXCEPTION " + refusal + " USING ERRCODE = '42501';\n"
         "    END IF;\n";
  return sql;
}

// Whether every clause of the table's rules asks only about the session, never about the row: then
// one check per statement does.
bool SessionOnly(const TNorvaneRight& right) {
  for (const TRightsRule* rule : {&right.Add, &right.Change, &right.Delete}) {
    for (const TRightsClause clause : rule->AnyOf) {
      if ((clause & kRowConditions) != 0) return false;
    }
  }
  return true;
}

// The trigger function of a table with rows of people, made from the rights table: after each row
// (a refusal undoes the whole statement); a change must be allowed for the row as it was and as it
// becomes; an update that changes nothing passes; a deleted row whose person, activity, project or
// scenario went away is part of an allowed delete's cascade. A table whose rights ask only about the
// session gets one check per statement instead.
std::string RowGuardFunction(const TNorvaneRight& right, const TRowGuard& g, const std::string& name) {
  std::string sql = "CREATE OR REPLACE FUNCTION quillon." + name +
                    "() RETURNS trigger LANGUAGE plpgsql\n"
                    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET enable_seqscan = off AS $guard$\n"
                    "DECLARE\n"
                    "  person integer := quillon.qzk_session_person();\n"
                    "  me record;\n"
                    "  known boolean := false;\n"
                    "  ok boolean;\n"
                    "BEGIN\n";
  if (SessionOnly(right)) {
    // The rules hold the same for every row: the statement's operation decides.
    sql += "  IF TG_OP = 'INSERT' THEN\n" + RuleCheck(right.Add, g, "NULL", "add", false) +
           "  ELSIF TG_OP = 'UPDATE' THEN\n" + RuleCheck(right.Change, g, "NULL", "change", false) +
           "  ELSE\n" + RuleCheck(right.Delete, g, "NULL", "delete", false) +
           "  END IF;\n"
           "  RETURN NULL;\n"
           "END\n"
           "$guard$;";
    return sql;
  }
  sql += "  IF TG_OP = 'UPDATE' AND pg_catalog.to_jsonb(NEW) = pg_catalog.to_jsonb(OLD) THEN RETURN NULL; END IF;\n"
         "  IF TG_OP = 'INSERT' THEN\n" +
         RuleCheck(right.Add, g, "NEW", "add", false) +
         "  ELSIF TG_OP = 'UPDATE' THEN\n" +
         RuleCheck(right.Change, g, "OLD", "change", false) + RuleCheck(right.Change, g, "NEW", "change", false) +
         "  ELSE\n" +
         RuleCheck(right.Delete, g, "OLD", "delete", true) +
         "  END IF;\n"
         "  RETURN NULL;\n"
         "END\n"
         "$guard$;";
  return sql;
}

// Whether any of the comma-separated columns differs between the rows old_row and new_row (JSON, so
// that a column the table lacks reads as the same nothing on both sides).
std::string ColumnsChanged(std::string_view columns) {
  std::string sql;
  for (size_t start = 0; start < columns.size();) {
    const size_t end = std::min(columns.find(',', start), columns.size());
    const std::string column(columns.substr(start, end - start));
    sql += (sql.empty() ? "" : " OR ") + std::string("new_row->'") + column + "' IS DISTINCT FROM old_row->'" + column +
           "'";
    start = end + 1;
  }
  return sql.empty() ? "false" : sql;
}

// The refusal of a change of each column group of a person's row, as the persons guard says it.
std::string_view PersonsRefusal(TColumnGroup group) {
  return group == TColumnGroup::Rights ? "'Not authorised to change rights or user names.'"
                                       : "'Not authorised to change another person.'";
}

}  // namespace

std::string NorvanePersonsGuardFunction() {
  const TRowGuard g{TRightsTable::Persons, "", ""};
  const TNorvaneRight* row = FindNorvaneRight(TRightsTable::Persons, TColumnGroup::Row);
  std::string grouped;  // the columns of every group but the row's, as a text array's elements
  std::string changes;
  for (const TNorvaneRight& right : NorvaneRights()) {
    if (right.Table != TRightsTable::Persons || right.Group == TColumnGroup::Row) continue;
    grouped += (grouped.empty() ? "" : ",") + std::string(right.Columns);
    changes += "    IF " + ColumnsChanged(right.Columns) + " THEN\n" +
               RuleCheck(right.Change, g, "OLD", "change", false, PersonsRefusal(right.Group)) +
               RuleCheck(right.Change, g, "NEW", "change", false, PersonsRefusal(right.Group)) + "    END IF;\n";
  }
  changes += "    IF (new_row - '{" + grouped + "}'::text[]) IS DISTINCT FROM (old_row - '{" + grouped +
             "}'::text[]) THEN\n" + RuleCheck(row->Change, g, "OLD", "change", false, PersonsRefusal(TColumnGroup::Row)) +
             RuleCheck(row->Change, g, "NEW", "change", false, PersonsRefusal(TColumnGroup::Row)) + "    END IF;\n";
  return "CREATE OR REPLACE FUNCTION quillon.qzk_guard_person_rights() RETURNS trigger LANGUAGE plpgsql\n"
         "SET search_path = pg_catalog, pg_temp AS $guard$\n"
         "DECLARE\n"
         "  person integer := quillon.qzk_session_person();\n"
         "  me record;\n"
         "  known boolean := false;\n"
         "  ok boolean;\n"
         "  old_row jsonb;\n"
         "  new_row jsonb;\n"
         "BEGIN\n"
         // An administrator's statement (also under the administrator group role, SET ROLE) passes
         // at once. Who may edit which project may change with this row: the plan guards ask again.
         "  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND (rolsuper OR rolcreaterole))\n"
         "     OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = 'qzk_admin_' || "
         "pg_catalog.lower(pg_catalog.current_database())\n"
         "                AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER'))\n"
         "     OR (quillon.qzk_session_rights()).administrator THEN\n"
         "    PERFORM quillon.qzk_guard_forget();\n"
         "    RETURN COALESCE(NEW, OLD);\n"
         "  END IF;\n"
         "  IF TG_OP = 'INSERT' THEN\n" +
         RuleCheck(row->Add, g, "NEW", "add", false, "'Not authorised to add persons.'") +
         "  ELSIF TG_OP = 'DELETE' THEN\n" +
         RuleCheck(row->Delete, g, "OLD", "delete", false, "'Not authorised to remove persons.'") +
         "    RETURN OLD;\n"
         "  ELSE\n"
         "    old_row := pg_catalog.to_jsonb(OLD);\n"
         "    new_row := pg_catalog.to_jsonb(NEW);\n"
         "    IF new_row = old_row THEN RETURN NEW; END IF;\n" +
         changes +
         "  END IF;\n"
         "  RETURN NEW;\n"
         "END\n"
         "$guard$;";
}

void InstallEditGuards(db::Query& Q, const std::vector<std::shared_ptr<INorvaneDataInterface>>& tables) {
  for (const std::string_view statement : kGuardMemory) Q.ExecSQL(std::string(statement));
  for (const std::string_view function :
       {kSessionPersonFunction, kRowOrphanedFunction, kGuardHoldFunction, kGuardRememberFunction, kGuardForgetFunction, kSessionRightsFunction, kPersonMayEditFunction, kPersonMayEditProjectFunction, kMayEditProjectFunction,
        kLoginMayCreateRolesFunction, kMayWritePlanRowFunction, kOrphanedFunction, kNormalisedRowFunction, kHourCostGuardFunction,
        kScenarioGuardFunction, kScenarioItemsGuardFunction}) {
    Q.ExecSQL(std::string(function));
  }
  for (const std::string_view statement : kOwnerOnlyFunctions) Q.ExecSQL(std::string(statement));
  // The login installing the guards (the service login) writes everything anyway: its rows skip the
  // triggers altogether, so its saves cost what they always did.
  Q.Close();
  Q.OpenSQL("SELECT session_user::text AS installer;");
  const std::string installer = Q.FieldByName("installer").AsString();
  Q.Close();
  auto* pg = dynamic_cast<db::PgConnection*>(&Q.GetConnection());
  if (pg == nullptr) return;
  const std::string notInstaller = "session_user <> " + pg->QuoteLiteral(installer) + "::name";
  // The triggers' conditions are parsed now, with the operators of the catalogue only.
  Q.ExecSQL("SET search_path TO pg_catalog, pg_temp;");
  try {
    // The guards find the session's person by user name for every row they check.
    if (Exists(Q, "Persons") && OwnedBySession(Q, "Persons")) {
      Q.ExecSQL("CREATE INDEX IF NOT EXISTS qzk_persons_username ON quillon.Persons (UserName, PersonId);");
    }
    for (const TRightsTable planTable : kPlanTables) {
      const std::string_view name = NorvaneRightsTableName(planTable);
      if (!Registered(tables, name) || !Exists(Q, name)) continue;
      // The column lists are constants of the rights table: written into the trigger's definition as
      // literals.
      const std::string free = ColumnsGivenTo(planTable, Clause(TRightsCondition::AnyPerson));
      const std::string arguments = "'" + free + "', '" +
                                    ColumnsGivenTo(planTable, Clause(TRightsCondition::Responsible)) + "', '" +
                                    ColumnsGivenTo(planTable, Clause(TRightsCondition::Manager)) + "', " +
                                    ResponsibleArguments(planTable);
      std::string table(name);
      for (char& c : table) c = static_cast<char>(c | 0x20);
      std::string function(kPlanGuardFunction);
      const std::string remembered = table == "projects" ? std::string() : std::string(kRememberedCheck);
      for (const auto& [mark, text] : {std::pair<std::string, std::string>{"@table@", table},
                                       {"@remembered@", remembered},
                                       {"@unchanged@", GuardedColumnsUnchanged(Q, name, free)}}) {
        for (size_t at = function.find(mark); at != std::string::npos; at = function.find(mark, at + text.size())) {
          function.replace(at, mark.size(), text);
        }
      }
      Q.ExecSQL(function);
      InstallTrigger(Q, name, "qzk_guard_plan_rights", "AFTER", "INSERT OR UPDATE OR DELETE", arguments,
                     "qzk_guard_plan_rights_" + table, notInstaller);
    }
    for (const auto& [table, function] : {std::pair<std::string_view, std::string_view>{"TempScenario", "qzk_guard_scenario"},
                                          {"ScenarioDeleted", "qzk_guard_scenario_items"}}) {
      if (!Registered(tables, table) || !Exists(Q, table)) continue;
      InstallTrigger(Q, table, "qzk_guard_scenario_rights", "AFTER", "INSERT OR UPDATE OR DELETE", "", function,
                     notInstaller);
    }
    for (const TRowGuard& guard : kRowGuards) {
      const std::string_view name = NorvaneRightsTableName(guard.Table);
      const TNorvaneRight* right = FindNorvaneRight(guard.Table, TColumnGroup::Row);
      if (right == nullptr || !Registered(tables, name) || !Exists(Q, name)) continue;
      std::string lower(name);
      for (char& c : lower) c = static_cast<char>(c | 0x20);  // the names are ASCII letters only
      const std::string function = "qzk_guard_rows_" + lower;
      Q.ExecSQL(RowGuardFunction(*right, guard, function));
      if (SessionOnly(*right)) {
        const std::string qualified = "quillon." + std::string(name);
        Q.ExecSQL("DROP TRIGGER IF EXISTS qzk_guard_row_rights ON " + qualified + ";");
        Q.ExecSQL("CREATE TRIGGER qzk_guard_row_rights BEFORE INSERT OR UPDATE OR DELETE ON " + qualified +
                  " FOR EACH STATEMENT WHEN (" + notInstaller + ") EXECUTE FUNCTION quillon." + function + "();");
      } else {
        InstallTrigger(Q, name, "qzk_guard_row_rights", "AFTER", "INSERT OR UPDATE OR DELETE", "", function,
                       notInstaller);
      }
    }
    if (Registered(tables, "HourCost") && Exists(Q, "HourCost")) {
      InstallTrigger(Q, "HourCost", "qzk_guard_hourcost", "BEFORE", "INSERT OR UPDATE OR DELETE", "",
                     "qzk_guard_hourcost");
    }
  } catch (...) {
    NorvaneTableVersions_SetSearchPath(Q);
    throw;
  }
  NorvaneTableVersions_SetSearchPath(Q);
}

}  // namespace quillon
