#include "model/work/TNorvaneScheduleRuleData.h"

#include <utility>
#include <vector>

#include "core/data/NorvaneDataSQL.h"

namespace quillon {

template class TNorvaneTableData<TNorvaneScheduleRuleItem>;
template class TNorvanePlanTableData<TNorvaneScheduleRuleItem>;

namespace {

using R = TNorvaneScheduleRuleItem;
using C = TNorvaneColumns<R>;
using P = TNorvaneScenarioParam<R>;

std::vector<std::string> CreateStatement(const std::string& table) {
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

TNorvanePlanTableDescription<R> ScheduleRuleDescription() {
  TNorvanePlanTableDescription<R> d;
  d.TableName = "ScheduleRule";
  d.ClassName = "TNorvaneScheduleRuleData";
  d.KeyColumn = "ScheduleRuleId";
  d.Category = NWLC_SCHEDULE;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // Bound in the UPDATE's parameter order (LastEdit is stamped by the database, read only).
  d.Columns = {
      C::Reference("PersonId", &R::SetPersonId, &R::GetPersonId),
      C::Integer("RuleType", &R::SetRuleType, &R::GetRuleType),
      C::Timestamp("ConditionDateA", &R::SetConditionDateA, &R::GetConditionDateA),
      C::Timestamp("ConditionDateB", &R::SetConditionDateB, &R::GetConditionDateB),
      C::Integer("ConditionDoW", &R::SetConditionDoW, &R::GetConditionDoW),
      C::Float("Effect", &R::SetEffect, &R::GetEffect),
      C::Integer("SortIndex", &R::SetSortIndex, &R::GetSortIndex),
      C::Text("Name", &R::SetName, &R::GetName),
      C::Text("Comment", &R::SetComment, &R::GetComment),
      C::Timestamp("LastEdit", &R::SetLastEdit, &R::GetLastEdit).NotBound(),
      C::Reference("ScenarioId", &R::SetScenarioId, &R::GetScenarioId),
      C::ReplacesId("ReplacesId", &R::SetReplacesId, &R::GetReplacesId, &R::GetScenarioId),
  };
  d.Id = &R::GetScheduleRuleId;
  d.ScenarioId = &R::GetScenarioId;
  d.ReplacesId = &R::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRowExactlyOne;

  d.Full.QualifiedName = "quillon.ScheduleRule";
  d.Full.Select = "SELECT * FROM quillon.ScheduleRule WHERE ScenarioId ISNULL;";
  d.Full.Update =
      "UPDATE quillon.ScheduleRule SET PersonId = :P0, RuleType = :P1, ConditionDateA = :P2, ConditionDateB = :P3, "
      "ConditionDoW = :P4, Effect = :P5, SortIndex = :P6, Name = :P7, Comment = :P8, LastEdit = NOW(), ScenarioId = "
      ":P9,  ReplacesId = :P10  WHERE ScheduleRuleId = :P11;";
  d.Full.DeleteWhere = "DELETE FROM quillon.ScheduleRule WHERE ScheduleRuleId = ";
  d.Demo = d.Full.WithoutSchemaPrefix();

  d.Full.CreateSteps = {
      CreateStatement("quillon.ScheduleRule"),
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
      CreateStatement("ScheduleRule"),
      {"ALTER TABLE ScheduleRule",
       "  ADD COLUMN ScenarioId\t  INTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;",
       "ALTER TABLE ScheduleRule", "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"UPDATE ScheduleRule SET replacesid = ScheduleRuleId WHERE scenarioid ISNULL;"},
      {},
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_scedrule ON ScheduleRule (ScenarioId, ReplacesId);"},
      {"ALTER TABLE ScheduleRule", "  ADD COLUMN FallbackPerson INTEGER DEFAULT 0;"},
  };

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
  const std::vector<P> data = {P::Col("PersonId"),     P::Col("RuleType"), P::Col("ConditionDateA"),
                               P::Col("ConditionDateB"), P::Col("ConditionDoW"), P::Col("Effect"),
                               P::Col("SortIndex"),    P::Col("Name"),     P::Col("Comment")};
  d.UpsertParams = data;
  d.UpsertParams.insert(d.UpsertParams.end(), {P::Scenario(), P::Key()});
  d.UpsertParams.insert(d.UpsertParams.end(), data.begin(), data.end());
  d.UpsertParams.insert(d.UpsertParams.end(), {P::Key(), P::Scenario()});
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.ScheduleRule WHERE ScenarioID = ";
  d.ScenarioFull.DeleteCopyMiddle = " AND ReplacesID = ";
  d.ScenarioFull.RemoveShadowMiddle = " AND  ReplacesID = ";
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
  row->SetReplacesId(id);
  return row;
}

bool TNorvaneScheduleRuleData::DeleteItem(const std::shared_ptr<INorvaneScheduleRuleItem>& rule, db::Query* q) {
  if (!rule || q == nullptr) return false;
  const bool wasDeleted = rule->GetIsDeleted();
  return TNorvanePlanTableData::DeleteItem(rule, q) || wasDeleted;
}

bool TNorvaneScheduleRuleData::DeleteCreatedScenarioRow(db::Query& q,
                                                        const std::shared_ptr<TNorvaneScheduleRuleItem>& row) {
  return DeleteItem(row, &q);
}

std::string TNorvaneScheduleRuleData::GetExportUserDataSQL(int32_t user) const {
  return "SELECT * FROM " + Statements().QualifiedName + " WHERE personid = " + std::to_string(user) + ";";
}

void TNorvaneScheduleRuleData::ShiftTime(db::Query& q, int32_t days) {
  if (GetDialect() != db::Dialect::SQLite) return;
  for (const char* column : {"ConditionDateA", "ConditionDateB"}) {
    q.ExecSQL(NorvaneShiftDateColumnSQL("ScheduleRule", column, days, "RuleType > 8"));
  }
}

}  // namespace quillon
