/*
 * Holds the write rights as one constant table and answers questions about it. A question names a
 * table, a column group and an operation; the matching entry supplies a rule, and the rule grants
 * the right as soon as one of its clauses holds for the given person and row. Clauses are bit sets
 * whose conditions must all be met, so alternatives go into separate clauses and joint
 * requirements into one. Whatever no clause grants is refused. Callers work out the facts about
 * person and row beforehand, since nothing here looks them up.
 */
#include "core/accounts/NorvaneRights.h"

#include <algorithm>

namespace quillon {

namespace {

using C = TRightsCondition;

// Single conditions go through Clause because a scoped enum does not convert to the integer type
// of a clause by itself; two conditions joined with | already yield one.
constexpr TRightsClause kAdministrator = Clause(C::Administrator);
constexpr TRightsClause kAnyPerson = Clause(C::AnyPerson);
constexpr TRightsClause kProjectEditor = Clause(C::ProjectEditor);
constexpr TRightsClause kManager = Clause(C::Manager);
constexpr TRightsClause kRowPerson = Clause(C::RowPerson);
// Holds refuses either bit when ScenarioId is 0, so this clause never grants anything in the main
// plan, even if MayChangeScenario is set.
constexpr TRightsClause kScenarioWriter = C::ScenarioRow | C::ScenarioWriter;

// A plan row: administrators, whoever may edit the project, and a scenario's writers in it.
constexpr TRightsRule kPlanRow = {{kAdministrator, kProjectEditor, kScenarioWriter, 0}};
// Whoever may run the scheduler.
constexpr TRightsRule kEveryPerson = {{kAdministrator, kAnyPerson, 0}};
// The zeros are unused slots, which NorvaneMayWrite skips. A rule has room for four clauses; a
// fifth needs a larger AnyOf.
constexpr TRightsRule kAdministrators = {{kAdministrator, 0, 0}};
constexpr TRightsRule kOwnRows = {{kAdministrator, kRowPerson, 0}};
// A status report: administrators, whoever may edit the project, one's own on one's own item, and
// in a scenario its writers (cloning a scenario copies its reports).
constexpr TRightsRule kReports = {{kAdministrator, kProjectEditor, C::RowPerson | C::Responsible, kScenarioWriter}};
// What the item's responsible person reports or keeps up besides those who edit the project: an
// activity's developer, an external activity's supervisor, a risk's manager, a checkpoint's approver.
constexpr TRightsRule kResponsible = {{kAdministrator, kProjectEditor, Clause(C::Responsible), kScenarioWriter}};
// All slots are unused, so even administrators are refused. It fills Add and Delete of the column
// groups, since only whole rows are added or deleted.
constexpr TRightsRule kNobody = {};

// The scheduler's results per plan table, as its store writes them.
constexpr std::string_view kActivityResults =
    "statisticsvalid,timeleft_p25,timeleft_p75,timeleft_p10,timeleft_p90,datedone_p25,datedone_p50,datedone_p75,"
    "datedone_p10,datedone_p90,datedone_exp,timeleft_exp,sheduled";
// Adjacent literals join into one string, so each broken line has to end with its comma. Without
// it two names would fuse, ListHas would find neither, and both columns would fall under the
// rights of Row.
constexpr std::string_view kExtActivityResults =
    "timeleft_exp,timeleft_p25,timeleft_p75,timeleft_p10,timeleft_p90,datedone_exp,datedone_p25,datedone_p50,"
    "datedone_p75,datedone_p10,datedone_p90,statisticsvalid,startdate,ready,readydate";
constexpr std::string_view kMilestoneResults =
    "milestonereached,datedone_exp,datedone_p25,datedone_p50,datedone_p75,datedone_p10,datedone_p90,"
    "deadlineprobability,scheduled";
constexpr std::string_view kRiskResults = "simriskresult,simresultdate,simresolveddate";
constexpr std::string_view kPositions = "positionx,positiony";

// The three rules closing each entry are Add, Change and Delete, in that order. Lookups return the
// first match, so a table and group pair should occur once and a column should stand in only one
// group of its table. Every table needs a Row entry, because that is the fallback for groups it
// does not have. A new column that no list names gets the rights of Row.
constexpr TNorvaneRight kNorvaneRights[] = {
    // The plan.
    {TRightsTable::Projects, TColumnGroup::Row, "",
     {{kAdministrator, C::Manager | C::MainPlanRow, kScenarioWriter}}, kPlanRow, kPlanRow},
    {TRightsTable::Projects, TColumnGroup::View, "modelview_zoom,modelview_panx,modelview_pany,lastinfoupdate,lastmodelupdate",
     kNobody, kEveryPerson, kNobody},
    {TRightsTable::ActGroups, TColumnGroup::Row, "", kPlanRow, kPlanRow, kPlanRow},
    {TRightsTable::Activities, TColumnGroup::Row, "", kPlanRow, kPlanRow, kPlanRow},
    {TRightsTable::Activities, TColumnGroup::Report, "status,timeest_p1,timeest_p2", kNobody, kResponsible, kNobody},
    {TRightsTable::Activities, TColumnGroup::Position, kPositions, kNobody, kPlanRow, kNobody},
    {TRightsTable::Activities, TColumnGroup::Calculated, kActivityResults, kNobody, kEveryPerson, kNobody},
    {TRightsTable::Milestones, TColumnGroup::Row, "", kPlanRow, kPlanRow, kPlanRow},
    {TRightsTable::Milestones, TColumnGroup::Report, "milstonename,parentid,description,tollgatepassed,tollauthority",
     kNobody, kResponsible, kNobody},
    {TRightsTable::Milestones, TColumnGroup::Priority, "priority", kNobody,
     {{kAdministrator, kManager, kProjectEditor}}, kNobody},
    {TRightsTable::Milestones, TColumnGroup::Position, kPositions, kNobody, kPlanRow, kNobody},
    {TRightsTable::Milestones, TColumnGroup::Calculated, kMilestoneResults, kNobody, kEveryPerson, kNobody},
    {TRightsTable::ExtActivity, TColumnGroup::Row, "", kPlanRow, kPlanRow, kPlanRow},
    {TRightsTable::ExtActivity, TColumnGroup::Report, "actname,description,timeest_type,timeest_p1,timeest_p2,timeest_p3",
     kNobody, kResponsible, kNobody},
    {TRightsTable::ExtActivity, TColumnGroup::Position, kPositions, kNobody, kPlanRow, kNobody},
    {TRightsTable::ExtActivity, TColumnGroup::Calculated, kExtActivityResults, kNobody, kEveryPerson, kNobody},
    {TRightsTable::DiscRisk, TColumnGroup::Row, "", kPlanRow, kPlanRow, kPlanRow},
    {TRightsTable::DiscRisk, TColumnGroup::Report,
     "discriskname,description,riskprobability,risktype,riskresolved,riskresult,resolveddate", kNobody, kResponsible,
     kNobody},
    {TRightsTable::DiscRisk, TColumnGroup::Position, kPositions, kNobody, kPlanRow, kNobody},
    {TRightsTable::DiscRisk, TColumnGroup::Calculated, kRiskResults, kNobody, kEveryPerson, kNobody},
    {TRightsTable::Dependencies, TColumnGroup::Row, "", kPlanRow, kPlanRow, kPlanRow},
    // What people report and plan for themselves.
    {TRightsTable::ReportedWork, TColumnGroup::Row, "", kOwnRows, kOwnRows, kOwnRows},
    {TRightsTable::Future, TColumnGroup::Row, "", kEveryPerson, kEveryPerson, kEveryPerson},
    {TRightsTable::ActReport, TColumnGroup::Row, "", kReports, kReports, kReports},
    {TRightsTable::RiskReport, TColumnGroup::Row, "", kReports, kReports, kReports},
    {TRightsTable::ScheduleRule, TColumnGroup::Row, "", kOwnRows, kOwnRows, kOwnRows},
    {TRightsTable::FavouriteAct, TColumnGroup::Row, "", kOwnRows, kOwnRows, kOwnRows},
    // Scenarios.
    {TRightsTable::TempScenario, TColumnGroup::Row, "", {{kAdministrator, C::Manager | C::RowPerson, 0}},
     {{kAdministrator, kManager, kRowPerson}}, {{kAdministrator, kManager, kRowPerson}}},
    {TRightsTable::TempScenario, TColumnGroup::Rights, "createdby", kNobody, kAdministrators, kNobody},
    {TRightsTable::ScenarioDeleted, TColumnGroup::Row, "", {{kAdministrator, kManager, kScenarioWriter}},
     {{kAdministrator, kManager, kScenarioWriter}}, {{kAdministrator, kManager, kScenarioWriter}}},
    // People and rates.
    {TRightsTable::Persons, TColumnGroup::Row, "", kAdministrators, kOwnRows, kAdministrators},
    {TRightsTable::Persons, TColumnGroup::Rights, "admin,manager,developer,regular,username,hourcostid", kNobody,
     kAdministrators, kNobody},
    {TRightsTable::Persons, TColumnGroup::Shared, "notes", kNobody,
     {{kAdministrator, kRowPerson, C::AnyPerson | C::DeveloperRow}}, kNobody},
    {TRightsTable::HourCost, TColumnGroup::Row, "", kAdministrators, kAdministrators, kAdministrators},
};

// Folds only the ASCII letters, independent of the locale; any other byte must match exactly. The
// length check up front keeps the index within both texts.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Compares whole names, so "position" does not match "positionx". Blanks are not trimmed, so the
// lists must not have any around their commas. An empty list has no names and gives false.
bool ListHas(std::string_view list, std::string_view column) {
  for (size_t start = 0; start < list.size();) {
    // The last name has no comma after it, and find then returns npos. Without the min, end + 1
    // would wrap to 0 and the loop would start over for ever. For "positionx,positiony" the pieces
    // are 0 to 9 and, with the end cut back to the size, 10 to 19.
    const size_t end = std::min(list.find(',', start), list.size());
    if (SameText(list.substr(start, end - start), column)) return true;
    start = end + 1;
  }
  return false;
}

// Each test can only refuse, and only for a condition the clause contains. An empty clause would
// therefore hold for everybody, which is why the caller must skip zeros. A new TRightsCondition
// needs its own line here, or clauses using it would ignore it.
bool Holds(TRightsClause clause, const TRightsPerson& person, const TRightsRow& row) {
  const auto has = [clause](TRightsCondition c) { return (clause & static_cast<uint32_t>(c)) != 0; };
  const bool isPerson = person.PersonId != 0;
  if (has(C::Administrator) && !person.Administrator) return false;
  if (has(C::Manager) && !(isPerson && person.Manager)) return false;
  // An administrator login without a person, such as a service login, passes here although its
  // PersonId is 0.
  if (has(C::AnyPerson) && !isPerson && !person.Administrator) return false;
  if (has(C::ProjectEditor) && !row.MayEditProject) return false;
  // Without isPerson, a login that has no person (0) would match a row that has none (0), and
  // could then change general schedule rules.
  if (has(C::RowPerson) && !(isPerson && row.PersonId == person.PersonId)) return false;
  if (has(C::Responsible) && !row.Responsible) return false;
  if (has(C::ScenarioWriter) && !(row.ScenarioId != 0 && row.MayChangeScenario)) return false;
  if (has(C::ScenarioRow) && row.ScenarioId == 0) return false;
  if (has(C::MainPlanRow) && row.ScenarioId != 0) return false;
  if (has(C::DeveloperRow) && !row.DeveloperRow) return false;
  return true;
}

}  // namespace

std::span<const TNorvaneRight> NorvaneRights() {
  return kNorvaneRights;
}

// There is no default case, so compilers that check switches over enums can point out a table
// added without a name. A value outside the enum gives an empty name.
std::string_view NorvaneRightsTableName(TRightsTable table) {
  switch (table) {
    case TRightsTable::Projects: return "Projects";
    case TRightsTable::ActGroups: return "ActGroups";
    case TRightsTable::Activities: return "Activities";
    case TRightsTable::Milestones: return "Milestones";
    case TRightsTable::ExtActivity: return "ExtActivity";
    case TRightsTable::DiscRisk: return "DiscRisk";
    case TRightsTable::Dependencies: return "Dependencies";
    case TRightsTable::ReportedWork: return "ReportedWork";
    case TRightsTable::Future: return "Future";
    case TRightsTable::ActReport: return "ActReport";
    case TRightsTable::RiskReport: return "RiskReport";
    case TRightsTable::ScheduleRule: return "ScheduleRule";
    case TRightsTable::FavouriteAct: return "FavouriteAct";
    case TRightsTable::TempScenario: return "TempScenario";
    case TRightsTable::ScenarioDeleted: return "ScenarioDeleted";
    case TRightsTable::Persons: return "Persons";
    case TRightsTable::HourCost: return "HourCost";
  }
  return {};
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const TNorvaneRight* FindNorvaneRight(TRightsTable table, TColumnGroup group) {
  for (const TNorvaneRight& right : NorvaneRights()) {
    if (right.Table == table && right.Group == group) return &right;
  }
  return nullptr;
}

TColumnGroup NorvaneColumnGroupOf(TRightsTable table, std::string_view column) {
  for (const TNorvaneRight& right : NorvaneRights()) {
    // Row is left out because its column list is empty; it is the answer when no other group
    // claims the column. A misspelt column name therefore also comes back as Row, not as an error.
    if (right.Table == table && right.Group != TColumnGroup::Row && ListHas(right.Columns, column)) return right.Group;
  }
  return TColumnGroup::Row;
}

bool NorvaneMayWrite(const TRightsPerson& person, TRightsTable table, TColumnGroup group, TRightsOperation operation,
                     const TRightsRow& row) {
  const TNorvaneRight* right = FindNorvaneRight(table, group);
  // The fallback applies only when the table lacks the group. Adding with group Report is refused
  // for Activities, whose Report entry has kNobody, but for ReportedWork, which has no such group,
  // the Row rule kOwnRows decides.
  if (right == nullptr) right = FindNorvaneRight(table, TColumnGroup::Row);
  if (right == nullptr) return false;
  const TRightsRule& rule = operation == TRightsOperation::Add      ? right->Add
                            : operation == TRightsOperation::Delete ? right->Delete
                                                                    : right->Change;
  for (const TRightsClause clause : rule.AnyOf) {
    // The zero test has to come first, since Holds would accept an unused slot for anyone.
    if (clause != 0 && Holds(clause, person, row)) return true;
  }
  return false;
}

// Fills in only the person, so it suits tables whose rule is kOwnRows. Those use the same rule for
// all three operations, so the answer for Change also covers Add and Delete. Person 7 gets true
// for personId 7, but for 0 only an administrator does.
bool NorvaneMayWritePersonRow(const TRightsPerson& person, TRightsTable table, int32_t personId) {
  TRightsRow row;
  row.PersonId = personId;
  return NorvaneMayWrite(person, table, TColumnGroup::Row, TRightsOperation::Change, row);
}

bool NorvaneMayStoreSchedulerResults(const TRightsPerson& person) {
  // One question stands for all results because the Future rows and the Calculated groups share
  // kEveryPerson. If their rules ever differ, this has to ask for each of them.
  return NorvaneMayWrite(person, TRightsTable::Future, TColumnGroup::Row, TRightsOperation::Add, {});
}

bool NorvaneMayReorderPriorities(const TRightsPerson& person) {
  TRightsRow row;  // a milestone of a project the person does not edit: the right must not hang on it
  // With MayEditProject left false the ProjectEditor clause cannot hold, so only administrators
  // and managers get true. Somebody who edits just one project is refused here, though
  // NorvaneMayWrite allows them the priority of that project's own milestones.
  return NorvaneMayWrite(person, TRightsTable::Milestones, TColumnGroup::Priority, TRightsOperation::Change, row);
}

}  // namespace quillon
