/*
 * Describes the TempScenario table to the shared table machinery and adds the creation of scenario
 * headers. NewItem inserts a row holding just the creator, then fills the row in memory under the
 * id the database returned. Later edits, the name and description among them, reach the database
 * through UpdateSQL.
 */
#include "model/scenario/TNorvaneTempScenarioData.h"

#include <string>
#include <vector>

namespace quillon {

template class TNorvaneTableData<TNorvaneTempScenarioItem>;

namespace {

TNorvaneTableDescription<TNorvaneTempScenarioItem> TempScenarioDescription() {
  using C = TNorvaneColumns<TNorvaneTempScenarioItem>;
  using R = TNorvaneTempScenarioItem;
  TNorvaneTableDescription<R> d;
  d.TableName = "TempScenario";
  d.ClassName = "TNorvaneTempScenarioData";
  d.KeyColumn = "TempScenarioId";
  // Users write as well: a person with Manager on a user-level login creates scenarios, a creator
  // changes and deletes theirs; the scenario guard (NorvaneEditGuards.h) decides which rows.
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // NotBound keeps TimeCreated out of the update parameters, so CreatedBy, Description and Name
  // are :P0 to :P2 and the id is :P3.
  d.Columns = {
      C::Integer("CreatedBy", &R::SetCreatedBy, &R::GetCreatedBy),
      C::Text("Description", &R::SetDescription, &R::GetDescription),
      C::Text("Name", &R::SetName, &R::GetName),
      C::Timestamp("TimeCreated", &R::SetTimeCreated, &R::GetTimeCreated).NotBound(),
  };
  // Follows the column order of the created table, where Name comes last because the second create
  // step adds it.
  d.ReadOrder = {"CreatedBy", "Description", "TimeCreated", "Name"};
  d.Id = [](const R& row) { return row.GetTempScenarioId(); };
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon.TempScenario";
  d.Full.Select = "SELECT * FROM quillon.TempScenario;";
  d.Full.Update =
      "UPDATE quillon.TempScenario SET CreatedBy = :P0, Description = :P1,  Name = :P2  WHERE TempScenarioId = :P3;";
  d.Full.DeleteWhere = "DELETE FROM quillon.TempScenario WHERE TempScenarioId = ";
  d.Demo = d.Full.WithoutSchemaPrefix();
  auto create = [](const std::string& prefix) {
    // Deleting a person also deletes the scenario headers they created, through the cascade on
    // CreatedBy.
    return std::vector<std::vector<std::string>>{
        {"CREATE TABLE IF NOT EXISTS " + prefix + "TempScenario(",
         "\tTempScenarioId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
         "\tCreatedBy\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE CASCADE,", "\tDescription\tTEXT,",
         "\tTimeCreated\tTIMESTAMP DEFAULT current_timestamp", ");"},
        {"ALTER TABLE " + prefix + "TempScenario", "  ADD COLUMN Name\tTEXT;"}};
  };
  d.Full.CreateSteps = create("quillon.");
  d.Demo.CreateSteps = create("");
  return d;
}

}  // namespace

TNorvaneTempScenarioData::TNorvaneTempScenarioData(db::Query& q) : TNorvaneTableData(q, TempScenarioDescription()) {}

TNorvanePendingSave TNorvaneTempScenarioData::UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories&) {
  // The base call fills this local set, which is dropped on return, so the caller's set is not
  // touched.
  TNorvaneWriteLogCategories ignored;
  return TNorvaneTableData::UpdateSQL(q, doExecute, ignored);
}

std::shared_ptr<INorvaneTempScenarioItem> TNorvaneTempScenarioData::NewItem(
    const std::shared_ptr<INorvanePersonsItem>& createdBy) {
  if (!createdBy) return nullptr;
  // CreatedBy is NOT NULL without a default, so the insert must supply it; the other columns can
  // wait.
  const int32_t id = InsertRow({"INSERT INTO quillon.TempScenario(CreatedBy) VALUES (:P1) RETURNING TempScenarioId;", "",
                                "INSERT INTO TempScenario(CreatedBy) VALUES (:P1);"},
                               {db::Value(createdBy->GetPersonID())}, 0);
  const std::shared_ptr<TNorvaneTempScenarioItem> row = AddRow(id);
  row->SetName("");
  row->SetCreatedBy(createdBy->GetPersonID());
  // Sets the value in memory only: the column is not bound in updates, so the database keeps its
  // own current_timestamp, which may differ slightly.
  row->SetTimeCreated(Now());
  return row;
}

}  // namespace quillon
