/*
 * Maps schedule rules to their database table and creates, deletes, exports and date-shifts them.
 * One description object carries the column bindings, the SQL of both editions and the schema
 * steps; the constructor hands it to the plan table base class, which the methods here build on. A
 * rule with a null ScenarioId belongs to the base plan, while a scenario holds its own rows, tied
 * by ReplacesId to the rule they stand for. A new rule is inserted in the database first, because
 * its id is needed for the row kept in memory.
 */
#include "model/work/TNorvaneScheduleRuleData.h"

#include <utility>
#include <vector>

#include "core/data/NorvaneDataSQL.h"

namespace quillon {

// Explicit instantiation emits the template members for the rule type in this translation unit.
template class TNorvaneTableData<TNorvaneScheduleRuleItem>;
template class TNorvanePlanTableData<TNorvaneScheduleRuleItem>;

namespace {

using Rule = TNorvaneScheduleRuleItem;
using RuleColumns = TNorvaneColumns<Rule>;
using RuleParam = TNorvaneScenarioParam<Rule>;

// Both editions share this text and differ only in the table name. PersonId may be null, for a
// rule without a person; deleting a person deletes that person's rules. IF NOT EXISTS leaves an
// existing table as it is, so a column added here would not reach it; ScenarioId and ReplacesId
// therefore come with later steps.
std::vector<std::string> RulesCreateStatement(const std::string& table) {
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tScheduleRuleId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPersonId\tINTEGER REFERENCES Persons (PersonId) ON DELETE CASCADE,",
      "\tRuleType\tINTEGER NOT NULL DEFAULT 0,",
      "\tConditionDateA\tDATE NOT NULL DEFAULT '1900-01-01',",
      "\tConditionDateB\tDATE NOT NULL DEFAULT '1900-01-01',",
      "\tConditionDoW\tINTEGER NOT NULL DEFAULT 0,",
      "\tEffect\t\tFLOAT NOT NULL DEFAULT 0.0,",
      "\tSortIndex\tINTEGER NOT NULL DEFAULT 0,",
      "\tName\t\tTEXT,",
      "\tComment\t\tTEXT,",
      "\tLastEdit\tTIMESTAMP DEFAULT NOW()",
      ");",
  };
}

// Parameters are matched by position, so a new stored column has to be added consistently to
// Columns, Full.Update, the upsert text, its parameter list and CloneCopies. In the UPDATE the
// bound columns fill P0 to P10, with LastEdit skipped, and the rule's id is P11.
TNorvanePlanTableDescription<Rule> ScheduleRuleDescription() {
  TNorvanePlanTableDescription<Rule> d;
  d.TableName = "ScheduleRule";
  d.ClassName = "TNorvaneScheduleRuleData";
  d.KeyColumn = "ScheduleRuleId";
  d.Category = NWLC_SCHEDULE;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // Bound in the UPDATE's parameter order (LastEdit is stamped by the database, read only).
  d.Columns = {
      RuleColumns::Reference("PersonId", &Rule::SetPersonId, &Rule::GetPersonId),
      RuleColumns::Integer("RuleType", &Rule::SetRuleType, &Rule::GetRuleType),
      RuleColumns::Timestamp("ConditionDateA", &Rule::SetConditionDateA, &Rule::GetConditionDateA),
      RuleColumns::Timestamp("ConditionDateB", &Rule::SetConditionDateB, &Rule::GetConditionDateB),
      RuleColumns::Integer("ConditionDoW", &Rule::SetConditionDoW, &Rule::GetConditionDoW),
      RuleColumns::Float("Effect", &Rule::SetEffect, &Rule::GetEffect),
      RuleColumns::Integer("SortIndex", &Rule::SetSortIndex, &Rule::GetSortIndex),
      RuleColumns::Text("Name", &Rule::SetName, &Rule::GetName),
      RuleColumns::Text("Comment", &Rule::SetComment, &Rule::GetComment),
      RuleColumns::Timestamp("LastEdit", &Rule::SetLastEdit, &Rule::GetLastEdit).NotBound(),
      RuleColumns::Reference("ScenarioId", &Rule::SetScenarioId, &Rule::GetScenarioId),
      RuleColumns::ReplacesId("ReplacesId", &Rule::SetReplacesId, &Rule::GetReplacesId, &Rule::GetScenarioId),
  };
  d.Id = &Rule::GetScheduleRuleId;
  d.ScenarioId = &Rule::GetScenarioId;
  d.ReplacesId = &Rule::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRowExactlyOne;

  d.Full.QualifiedName = "quillon.ScheduleRule";
  d.Full.Select = "SELECT * FROM quillon.ScheduleRule WHERE ScenarioId ISNULL;";
  d.Full.Update =
      "UPDATE quillon.ScheduleRule SET PersonId = :P0, RuleType = :P1, ConditionDateA = :P2, ConditionDateB = :P3, "
      "ConditionDoW = :P4, Effect = :P5, SortIndex = :P6, Name = :P7, Comment = :P8, LastEdit = NOW(), ScenarioId = "
      ":P9,  ReplacesId = :P10  WHERE ScheduleRuleId = :P11;";
  d.Full.DeleteWhere = "DELETE FROM quillon.ScheduleRule WHERE ScheduleRuleId = ";
  // Copied once the statements above are set, since later changes to Full do not reach Demo. The
  // create steps follow separately because the editions differ there.
  d.Demo = d.Full.WithoutSchemaPrefix();

  // The order matters: the columns must exist before ReplacesId is filled, and base rows get their
  // own id there. The currval default then gives each new row the id just drawn for it. Null
  // ScenarioIds count as distinct, so the unique constraint restricts scenario rows only.
  d.Full.CreateSteps = {
      RulesCreateStatement("quillon.ScheduleRule"),
      {"ALTER TABLE quillon.ScheduleRule",
       "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
       "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"UPDATE quillon.ScheduleRule SET replacesid = ScheduleRuleId WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.ScheduleRule ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.ScheduleRule', 'scheduleruleid'));"},
      {"ALTER TABLE quillon.ScheduleRule ADD CONSTRAINT unique_scenario_scedrule UNIQUE(ScenarioId, ReplacesId);"},
      {"ALTER TABLE quillon.ScheduleRule", "  ADD COLUMN IF NOT EXISTS FallbackPerson INTEGER DEFAULT 0;"},
  };
  // No ReplacesId default in the demo database (NewItem stores it, see InsertPlanRow); a unique
  // index where the full edition has its constraint, so that the scenario upsert has its key.
  d.Demo.CreateSteps = {
      RulesCreateStatement("ScheduleRule"),
      {"ALTER TABLE ScheduleRule",
       "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;",
       "ALTER TABLE ScheduleRule", "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"UPDATE ScheduleRule SET replacesid = ScheduleRuleId WHERE scenarioid ISNULL;"},
      {},
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_scedrule ON ScheduleRule (ScenarioId, ReplacesId);"},
      {"ALTER TABLE ScheduleRule", "  ADD COLUMN FallbackPerson INTEGER DEFAULT 0;"},
  };

  // Must match the name in the create steps and in the upsert's ON CONFLICT clause, including its
  // spelling.
  d.UniqueConstraint = "unique_scenario_scedrule";
  d.ClonedProjectColumn.clear();
  d.ScenarioFull.SelectPrefix = "SELECT * FROM quillon.ScheduleRule WHERE ScenarioId = ";
  d.ScenarioFull.Upsert =
      "INSERT INTO quillon.ScheduleRule ( PersonId, RuleType, ConditionDateA, ConditionDateB, ConditionDoW, Effect, "
      "SortIndex, Name, Comment, LastEdit, ScenarioId,  ReplacesId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, "
      ":P8, NOW(), :P9, :P10)  ON CONFLICT ON CONSTRAINT unique_scenario_scedrule DO  UPDATE SET  PersonId = :P11, "
      "RuleType = :P12, ConditionDateA = :P13, ConditionDateB = :P14, ConditionDoW = :P15, Effect = :P16, SortIndex = "
      ":P17, Name = :P18, Comment = :P19, LastEdit = NOW() WHERE ScheduleRule.ReplacesId = :P20 AND "
      "ScheduleRule.ScenarioId = :P21;";
  const std::vector<RuleParam> data = {
      RuleParam::Col("PersonId"),       RuleParam::Col("RuleType"),     RuleParam::Col("ConditionDateA"),
      RuleParam::Col("ConditionDateB"), RuleParam::Col("ConditionDoW"), RuleParam::Col("Effect"),
      RuleParam::Col("SortIndex"),      RuleParam::Col("Name"),         RuleParam::Col("Comment")};
  // Builds 22 parameters: the nine data columns as P0 to P8, scenario and key as P9 and P10, the
  // data again as P11 to P19, then key and scenario as P20 and P21. The last pair is reversed
  // because the upsert's WHERE names ReplacesId first.
  d.UpsertParams = data;
  d.UpsertParams.insert(d.UpsertParams.end(), {RuleParam::Scenario(), RuleParam::Key()});
  d.UpsertParams.insert(d.UpsertParams.end(), data.begin(), data.end());
  d.UpsertParams.insert(d.UpsertParams.end(), {RuleParam::Key(), RuleParam::Scenario()});
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.ScheduleRule WHERE ScenarioID = ";
  d.ScenarioFull.DeleteCopyMiddle = " AND ReplacesID = ";
  d.ScenarioFull.RemoveShadowMiddle = " AND  ReplacesID = ";
  // Two scenario ids go between the three pieces: the target in the SELECT list, then the source
  // in the WHERE. The last condition leaves out rows whose ReplacesId is their own id, which are
  // rules created inside the scenario and not copies of a base rule. LastEdit is carried over, not
  // renewed.
  d.ScenarioFull.CloneCopies = {
      "INSERT INTO quillon.ScheduleRule ( PersonId, RuleType, ConditionDateA, ConditionDateB, ConditionDoW, Effect, "
      "SortIndex, Name, Comment, LastEdit, ScenarioId,  ReplacesId  ) ( SELECT  PersonId, RuleType, ConditionDateA, "
      "ConditionDateB, ConditionDoW, Effect, SortIndex, Name, Comment, LastEdit, ",
      ",  ReplacesId  FROM quillon.ScheduleRule WHERE  ScenarioId = ",
      " AND ReplacesId <> ScheduleRuleId );",
  };
  return d;
}

}  // namespace

TNorvaneScheduleRuleData::TNorvaneScheduleRuleData(db::Query& q) : TNorvanePlanTableData(q, ScheduleRuleDescription()) {}

std::shared_ptr<INorvaneScheduleRuleItem> TNorvaneScheduleRuleData::NewItem(int32_t personId, int32_t ruleType,
                                                                            int32_t scenarioId) {
  static const TNorvaneInsertStatements kWithPerson{
      "INSERT INTO quillon.ScheduleRule(PersonId, RuleType) VALUES (:P1, :P2) RETURNING ScheduleRuleId;",
      "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ScenarioID) VALUES (:P1, :P2, :P3) RETURNING "
      "ScheduleRuleId;",
      "INSERT INTO ScheduleRule(PersonId, RuleType) VALUES (:P1, :P2);",
  };
  // Used when personId is not above 0. PersonId is left out and stays null, as a 0 would have to
  // exist in Persons to satisfy the foreign key.
  static const TNorvaneInsertStatements kGeneral{
      "INSERT INTO quillon.ScheduleRule(RuleType) VALUES (:P2) RETURNING ScheduleRuleId;",
      "INSERT INTO quillon.ScheduleRule(RuleType, ScenarioID) VALUES (:P2, :P3) RETURNING ScheduleRuleId;",
      "INSERT INTO ScheduleRule(RuleType) VALUES (:P2);",
  };
  const int32_t id = personId > 0
                         ? InsertPlanRow(kWithPerson, {db::Value(personId), db::Value(ruleType)}, scenarioId)
                         : InsertPlanRow(kGeneral, {db::Value(ruleType)}, scenarioId);
  std::shared_ptr<TNorvaneScheduleRuleItem> row = AddRow(id);
  row->SetPersonId(personId);
  row->SetRuleType(ruleType);
  row->SetScenarioId(scenarioId > 0 ? scenarioId : 0);
  // A new rule stands for itself, in a scenario too, which is how CloneCopies tells it from a
  // copy.
  row->SetReplacesId(id);
  return row;
}

bool TNorvaneScheduleRuleData::DeleteItem(const std::shared_ptr<INorvaneScheduleRuleItem>& rule, db::Query* q) {
  if (!rule || q == nullptr) return false;
  // Read before the base call, so the result reflects the state on entry: deleting a rule that was
  // already deleted counts as success. The base call still runs in that case.
  const bool wasDeleted = rule->GetIsDeleted();
  return TNorvanePlanTableData::DeleteItem(rule, q) || wasDeleted;
}

bool TNorvaneScheduleRuleData::DeleteCreatedScenarioRow(db::Query& q,
                                                        const std::shared_ptr<TNorvaneScheduleRuleItem>& row) {
  return DeleteItem(row, &q);
}

// Has no scenario condition, so the person's scenario rows are exported too; rules without a
// person do not match.
std::string TNorvaneScheduleRuleData::GetExportUserDataSQL(int32_t user) const {
  return "SELECT * FROM " + Statements().QualifiedName + " WHERE personid = " + std::to_string(user) + ";";
}

// Changes only the SQLite database, hence the table name without schema. Both condition dates move
// by the same number of days, and the condition limits this to rules with a RuleType above 8.
void TNorvaneScheduleRuleData::ShiftTime(db::Query& q, int32_t days) {
  if (GetDialect() != db::Dialect::SQLite) return;
  for (const char* column : {"ConditionDateA", "ConditionDateB"}) {
    q.ExecSQL(NorvaneShiftDateColumnSQL("ScheduleRule", column, days, "RuleType > 8"));
  }
}

}  // namespace quillon
