#pragma once

// The program's edit rights, held by the server as well (full edition, PostgreSQL only). Every
// person logs in with their own account, so a standard client reaches the tables with that
// account's grants; these guards refuse, with SQLSTATE 42501 and a message naming the table, what
// the program would not let that person do. Who may write what is the rights table
// (NorvaneRights.h, where it is stated in full); the guards' column lists and the row guards of the
// tables with rows of people are made from it:
//
// - the plan tables (Projects, Activities, ActGroups, Milestones, Dependencies, DiscRisk,
//   ExtActivity, their scenario rows included): a row is inserted, changed or deleted only by a
//   session that may edit its project: an administrator (member of the administrator group role,
//   a login that may create roles, or a person with Admin), the project's administrator, or a
//   deputy as the deputy list says (a listed person with Manager or Developer; -1 every manager, -2
//   every developer, -3 every regular developer). A scenario's rows may also be written by whoever
//   may change the scenario (administrators, managers, its creator). A new main-plan project needs
//   an administrator or a manager. The columns every person's scheduler run writes (its results,
//   MilestoneReached among them) and the board's view stay free, so a save that changes only them
//   is never refused; positions on the board follow the project's edit right; every manager may
//   also change milestone priorities (the priority page orders all projects); an activity's
//   developer may also report its status and its remaining estimate (Status, TimeEst_P1,
//   TimeEst_P2). A row whose project, scenario or referenced plan item has gone is being removed by
//   a cascade and may go.
// - Rows of people (ReportedWork, ScheduleRule, FavouriteAct: the row's person and administrators;
//   ActReport, RiskReport: administrators, whoever may edit the project, the reporter on their own
//   activity or risk; Future: every person): one trigger function per table, made from the rights
//   table, checks the row as it was and as it becomes; a table whose rights ask only about the
//   session (Future) is checked once per statement.
// - Persons: below the administrator level no person is added or removed, nobody else's row
//   changes, and on one's own row neither the rights columns (Admin, Manager, Developer) nor the
//   login name nor the rate change.
// - HourCost: written by administrators only.
// - Scenarios (TempScenario): a manager creates one in their own name only; managers and the
//   creator change or delete it; only administrators hand it to another creator. A scenario's list
//   of deleted plan items (ScenarioDeleted) is written by whoever may change the scenario.
//
// The plan guards run for every row a person's save changes, so they answer cheaply: the session's
// person by an index on the persons' user names, and a per-transaction memory of the projects the
// session was found allowed to edit, kept in a sequence (schema quillon_guard) that only the guards'
// owner may read or set; a change of a project's row or of a person forgets it.
//
// A right taken away holds at once: a transaction found allowed to write a project through that
// project's rights holds a share lock on the project's row and on its own person's row until it
// ends, so an administrator's change of the project's administrator or deputies, or of the person's
// flags or user name, waits for that transaction, and every later one is asked again. The account
// functions lock the person's row too before a login's level (its group roles), name or existence
// changes (NorvaneAccountFunctions.h), so taking a login out of the administrator group role waits
// the same way.
//
// One STABLE SECURITY DEFINER function answers "may this session edit project P"
// (quillon.qzk_may_edit_project); every function here fixes its search path, so no session can
// put a function or operator of its own in the way.
//
// Threads: the caller's, on the query given; blocking. Statement failures throw db::DatabaseError.

#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Query.h"

namespace quillon {

// Creates or replaces the functions (the persons guard of CreateDatabaseRoles asks
// qzk_session_rights too) and, on every registered table of the list above that exists in schema
// quillon, its guard trigger. Run by the service login (owner of the schema) after the
// tables exist; repeating it is harmless.
void InstallEditGuards(db::Query& Q, const std::vector<std::shared_ptr<INorvaneDataInterface>>& tables);

// The persons table's guard (quillon.qzk_guard_person_rights, a trigger function before each row),
// made from the rights table's entries of Persons as the other guards are: an administrator's
// statement passes (and the plan guards' memory is forgotten); below that, a person is added or
// removed by nobody, and each column group of a row changes only as its rule says, for the row as
// it was and as it becomes (the rights columns: administrators; the shared notes: also the person
// and every person on a developer's row; the rest: the person themself). Columns the table lacks
// read as unchanged. CreateDatabaseRoles installs it.
std::string NorvanePersonsGuardFunction();

}  // namespace quillon
