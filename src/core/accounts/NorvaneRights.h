#pragma once

// The one table of write rights: for every table a person's own login writes, who may add, change
// and delete which rows, and which column groups of a row. The server's guards
// (NorvaneEditGuards.h) are made from it and the program enables its controls and operations by
// asking it, so a person's login does by plain SQL exactly what the program offers that person.
//
// The table, in words (the rows of kNorvaneRights in NorvaneRights.cpp):
//
//   table            columns                   add / change / delete by
//   plan tables      the row and its data      an administrator, whoever may edit the project;
//                                              in a scenario also its writers (managers, creator);
//                                              a new main-plan project: administrators, managers
//   Activities       Status, TimeEst_P1/P2     also the activity's developer
//   ExtActivity      name, description,        also its supervisor (ActManager)
//                    estimate
//   DiscRisk         name, description,        also its risk manager
//                    probability, type, status
//   Milestones       a checkpoint's name,      also its approver (TollAuthority of a Tollgate)
//                    group, description,
//                    approval, approver
//   plan tables      positions on the board    whoever may edit the project
//   Milestones       Priority                  administrators, managers, whoever may edit the project
//   plan tables      scheduler's results       every person (whoever may run the scheduler): derived
//                    (dates, probabilities,    values the next run overwrites; MilestoneReached is
//                    MilestoneReached …)       among them, the scheduler's store writes it
//   Projects         board view, stamps        every person
//   Future           every row (forecast)      every person (the scheduler's store of every activity)
//   ReportedWork     rows of a person          that person, administrators
//   ActReport        rows of an activity       administrators, whoever may edit the project; one's
//                                              own report (PersonId) on an activity one develops;
//                                              in a scenario also its writers (a scenario's copy)
//   RiskReport       rows of a risk            administrators, whoever may edit the project; one's
//                                              own report on a risk one manages; in a scenario also
//                                              its writers
//   ScheduleRule     rows of a person          that person, administrators
//                    general rules (no person) administrators
//   FavouriteAct     rows of a person          that person, administrators
//   TempScenario     a scenario                add: managers in their own name; change, delete:
//                                              managers and its creator; only administrators
//                                              hand it to another creator
//   ScenarioDeleted  rows of a scenario        administrators, managers, the scenario's creator
//   Persons          the row, rights columns   administrators
//                    Notes (shared to-do       every person on a developer's row (the home page
//                    notes)                    lists developers), the person on their own row
//                    the other columns         administrators, the person themself
//   HourCost         every row                 administrators
//
// "Administrator": a person with Admin, the service login, a member of the administrator group
// role. "Whoever may edit the project": its administrator, or a deputy as its deputy list says
// (NorvanePersonDialog_MayEditProject). A change must be allowed both for the row as it was and as
// it becomes (nobody moves a row into a project or a person they may not write). A row whose
// project, activity, person or scenario went away is being removed by the cascade of an allowed
// delete and may go.
//
// Plain data and pure functions: no state, any thread.

#include <cstdint>
#include <span>
#include <string_view>

namespace quillon {

// The tables a person's login writes.
enum class TRightsTable {
  Projects,
  ActGroups,
  Activities,
  Milestones,
  ExtActivity,
  DiscRisk,
  Dependencies,
  ReportedWork,
  Future,
  ActReport,
  RiskReport,
  ScheduleRule,
  FavouriteAct,
  TempScenario,
  ScenarioDeleted,
  Persons,
  HourCost,
};

// Parts of a row with rights of their own. `Row` is the row itself (add, delete) and every column
// no other group of the table names.
enum class TColumnGroup {
  Row,
  Report,      // what the item's responsible person keeps up: an activity's status and estimate (its
               // developer), an external activity's or a risk's name, description and estimate or
               // status (supervisor, risk manager), a checkpoint's name, group, description, approval
               // and approver (its approver)
  Position,    // a symbol's place on the planning board
  Priority,    // a milestone's place in the priority order
  Calculated,  // the scheduler's results (derived values)
  View,        // a project's board view and change stamps
  Rights,      // a person's rights flags, login name and rate
  Shared,      // what every person writes in another's row: a developer's shared to-do notes
};

enum class TRightsOperation { Add, Change, Delete };

// Conditions on the session and on the row; a clause holds when all of its conditions hold.
enum class TRightsCondition : uint32_t {
  Administrator = 1u << 0,   // Admin, the service login, the administrator group role
  Manager = 1u << 1,         // the person has Manager
  AnyPerson = 1u << 2,       // the login is a person's (whoever may run the scheduler)
  ProjectEditor = 1u << 3,   // may edit the row's project
  RowPerson = 1u << 4,       // the row's person (PersonId, CreatedBy) is the session's person
  Responsible = 1u << 5,     // develops the row's activity, supervises its external activity, manages
                             // its risk, approves its checkpoint (reports: of the row's activity/risk)
  ScenarioWriter = 1u << 6,  // the row is in a scenario the person may change (manager or creator)
  ScenarioRow = 1u << 7,     // the row is in a scenario (not the main plan)
  MainPlanRow = 1u << 8,     // the row is in the main plan
  DeveloperRow = 1u << 9,    // the row is a developer's (Persons: the row's person has Developer)
};

using TRightsClause = uint32_t;  // TRightsCondition bits, all of which must hold; 0: unused

constexpr TRightsClause operator|(TRightsCondition a, TRightsCondition b) {
  return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}
constexpr TRightsClause operator|(TRightsClause a, TRightsCondition b) { return a | static_cast<uint32_t>(b); }
constexpr TRightsClause Clause(TRightsCondition c) { return static_cast<uint32_t>(c); }

// Any clause suffices; an all-zero rule gives the right to nobody.
struct TRightsRule {
  TRightsClause AnyOf[4] = {0, 0, 0, 0};
};

struct TNorvaneRight {
  TRightsTable Table;
  TColumnGroup Group;
  // The group's columns, lower case, comma-separated; empty for `Row`.
  std::string_view Columns;
  TRightsRule Add;     // `Row` only
  TRightsRule Change;
  TRightsRule Delete;  // `Row` only
};

// Every entry of the table, in table order.
std::span<const TNorvaneRight> NorvaneRights();

// The table's name as the database knows it ("Activities", "ReportedWork", …).
std::string_view NorvaneRightsTableName(TRightsTable table);

// The entry of a table's column group; nullptr when the table has no such group (its columns are
// then part of `Row`).
const TNorvaneRight* FindNorvaneRight(TRightsTable table, TColumnGroup group);

// The group a column (any case) of the table belongs to.
TColumnGroup NorvaneColumnGroupOf(TRightsTable table, std::string_view column);

// What the program knows of the session: its person and that person's flags.
struct TRightsPerson {
  int32_t PersonId = 0;        // 0: the login has no person (a service login, or nobody)
  bool Administrator = false;  // Admin, or the service login
  bool Manager = false;
};

// What the program knows of the row, as it is (and, for a change, also as it becomes: ask for both).
struct TRightsRow {
  bool MayEditProject = false;    // NorvanePersonDialog_MayEditProject for the row's project
  int32_t PersonId = 0;           // the row's person (0: none, a general rule)
  bool Responsible = false;       // the person develops, supervises, manages or approves its item
  int32_t ScenarioId = 0;         // 0: the main plan
  bool MayChangeScenario = false;  // a manager or the scenario's creator
  bool DeveloperRow = false;       // a persons row: that person has Developer
};

// Whether the person may do `operation` on `group` of a row of `table`. A group the table does not
// have is answered as its `Row`.
bool NorvaneMayWrite(const TRightsPerson& person, TRightsTable table, TColumnGroup group, TRightsOperation operation,
                     const TRightsRow& row);

// Shorthands for the program's most common questions.
// A person's time entry, schedule rule or favourite (personId 0: a general schedule rule).
bool NorvaneMayWritePersonRow(const TRightsPerson& person, TRightsTable table, int32_t personId);
// Whether the person may run the scheduler and store its results (forecast rows, calculated columns).
bool NorvaneMayStoreSchedulerResults(const TRightsPerson& person);
// Whether the person may reorder the milestones' priorities across all projects.
bool NorvaneMayReorderPriorities(const TRightsPerson& person);

}  // namespace quillon
