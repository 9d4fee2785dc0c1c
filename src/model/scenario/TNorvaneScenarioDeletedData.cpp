/*
 * Describes the ScenarioDeleted table to the shared table machinery and adds what is particular to
 * deletion records: inserting one, removing one, copying a scenario's set, and mapping a plan row
 * to its stored kind. ReadData and DeleteItem take their SQL from the description built at
 * construction, while NewItem and CloneScenario carry their own. Writes go to the database at once
 * instead of waiting for a save. NewItem also adds a row in memory and DeleteItem flags one, but
 * CloneScenario works in the database alone.
 */
#include "model/scenario/TNorvaneScenarioDeletedData.h"

#include <string>
#include <vector>

#include "model/plan/INorvaneActGroupsItem.h"
#include "model/reports/NorvaneSqliteInsertSelect.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/work/INorvaneScheduleRuleItem.h"

namespace quillon {

// Pairs with the extern template declaration in the header: without this instantiation, code that
// includes the header would not link.
template class TNorvaneTableData<TNorvaneScenarioDeletedItem>;

namespace {

TNorvaneTableDescription<TNorvaneScenarioDeletedItem> ScenarioDeletedDescription() {
  using C = TNorvaneColumns<TNorvaneScenarioDeletedItem>;
  using R = TNorvaneScenarioDeletedItem;
  TNorvaneTableDescription<R> d;
  d.TableName = "ScenarioDeleted";
  d.ClassName = "TNorvaneScenarioDeletedData";
  d.KeyColumn = "ItemId";
  d.Category = NWLC_STRUCTURAL;
  // Users write as well, for the scenarios they may change; the scenario guard decides which rows.
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // The order matches :P0 to :P2 in the Update text below; the row's id follows as :P3.
  d.Columns = {
      C::Integer("TempScenarioId", &R::SetTempScenarioId, &R::GetTempScenarioId),
      C::Enumeration("ItemType", &R::SetItemType, &R::GetItemType),
      C::Integer("DeletedItemId", &R::SetDeletedItemId, &R::GetDeletedItemId),
  };
  d.Id = [](const R& row) { return row.GetItemId(); };
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon.ScenarioDeleted";
  d.Full.Select = "SELECT * FROM quillon.ScenarioDeleted;";
  d.Full.Update =
      "UPDATE quillon.ScenarioDeleted SET TempScenarioId = :P0, ItemType = :P1, DeletedItemId = :P2 WHERE ItemId = "
      ":P3;";
  d.Full.DeleteWhere = "DELETE FROM quillon.ScenarioDeleted WHERE ItemId = ";
  // Copied before CreateSteps is filled, so each edition gets its own create text further down.
  d.Demo = d.Full.WithoutSchemaPrefix();
  // TempScenarioId cascades, so deleting a scenario header removes its records. DeletedItemId has
  // no foreign key on purpose of its use: it can point into several tables, depending on ItemType,
  // and the record outlives the row it names.
  auto create = [](const std::string& prefix) {
    return std::vector<std::vector<std::string>>{
        {"CREATE TABLE IF NOT EXISTS " + prefix + "ScenarioDeleted(",
         "\tItemId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
         "\tTempScenarioId\tINTEGER NOT NULL REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
         "\tItemType\tINTEGER NOT NULL,", "\tDeletedItemId\tINTEGER NOT NULL", ");"}};
  };
  d.Full.CreateSteps = create("quillon.");
  d.Demo.CreateSteps = create("");
  return d;
}

}  // namespace

// The base class is built from the description, so that comes from a free function and not from a
// member of an object still under construction.
TNorvaneScenarioDeletedData::TNorvaneScenarioDeletedData(db::Query& q)
    : TNorvaneTableData(q, ScenarioDeletedDescription()) {}

int32_t TNorvaneScenarioDeletedData::ReadData(db::Query& q) {
  if (GetDialect() == db::Dialect::SQLite) return 0;
  ReadRows(q, Statements().Select, nullptr);
  return 0;
}

int32_t TNorvaneScenarioDeletedData::ReadProjectData(db::Query& q, int32_t) { return ReadData(q); }

std::shared_ptr<INorvaneScenarioDeletedItem> TNorvaneScenarioDeletedData::NewItem(
    int32_t tempScenarioId, TNorvaneScenarioDeletedItemType itemType, int32_t deletedItemId) {
  // Refused before any SQL runs, so neither the database nor memory changes. itemType is not
  // checked: NSDItemType_NONE would be stored as 0.
  if (tempScenarioId < 1 || deletedItemId < 1 || GetDialect() == db::Dialect::SQLite) return nullptr;
  // The insert comes first because the database assigns ItemId and AddRow needs it. If the insert
  // throws, no row has been added in memory.
  const int32_t id = InsertRow(
      {"INSERT INTO quillon.ScenarioDeleted (TempScenarioId, ItemType, DeletedItemId) VALUES (:P1, :P2, :P3) "
       "RETURNING ItemId;",
       "", ""},
      {db::Value(tempScenarioId), db::Value(static_cast<int32_t>(itemType)), db::Value(deletedItemId)}, 0);
  const std::shared_ptr<TNorvaneScenarioDeletedItem> row = AddRow(id);
  // These setters only assign, and the insert has already stored the same values, so the new row
  // leaves nothing for a later save.
  row->SetTempScenarioId(tempScenarioId);
  row->SetItemType(itemType);
  row->SetDeletedItemId(deletedItemId);
  return row;
}

bool TNorvaneScenarioDeletedData::DeleteItem(const std::shared_ptr<INorvaneScenarioDeletedItem>& item, db::Query* q) {
  if (!item || q == nullptr) return false;
  q->ExecSQL(Statements().DeleteWhere + std::to_string(item->GetItemId()) + ";");
  // ItemId is the primary key, so the count is 1 when the record was there and 0 when it was
  // already gone.
  const bool result = q->RowsAffected() == 1;
  item->SetIsDeleted(result);
  return result;
}

void TNorvaneScenarioDeletedData::CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) {
  if (sourceScenarioId <= 0 || targetScenarioId <= 0) return;
  const std::string prefix(NorvaneSchemaPrefix(GetDialect()));
  // Cloning scenario 3 into 7 selects the constant 7 with ItemType and DeletedItemId from the rows
  // where TempScenarioId is 3. ItemId is left out so that the database numbers the copies. No
  // unique constraint exists on the other columns, so a second run adds the same records again.
  std::string sql = "INSERT INTO " + prefix + "ScenarioDeleted ( TempScenarioId, ItemType, DeletedItemId ) ( SELECT  " +
                    std::to_string(targetScenarioId) + "," + " ItemType," + " DeletedItemId" + " FROM " + prefix +
                    "ScenarioDeleted" + " WHERE " + " TempScenarioId = " + std::to_string(sourceScenarioId) + "  );";
  // SQLite takes no parentheses around the SELECT of an INSERT.
  if (GetDialect() == db::Dialect::SQLite) sql = NorvaneSqliteInsertSelect(sql);
  q.ExecSQL(sql);
}

TNorvaneScenarioDeletedItemType TNorvaneScenarioDeletedData::GetDeletedItemType(
    const std::shared_ptr<INorvaneCascadedItemInterface>& item) {
  TNorvaneScenarioDeletedItemType type = NSDItemType_NONE;
  if (!item) return type;
  const INorvaneCascadedItemInterface* row = item.get();
  // Each test runs on its own and a later match overwrites an earlier one, so the order would
  // matter for a row implementing two of these interfaces. A row that is only a milestone passes
  // the fifth test alone and gives NSDItemType_MILESTONE, stored as 5.
  if (dynamic_cast<const INorvaneProjectsItem*>(row) != nullptr) type = NSDItemType_PROJECT;
  if (dynamic_cast<const INorvaneActGroupsItem*>(row) != nullptr) type = NSDItemType_ACTGROUP;
  if (dynamic_cast<const INorvaneActItem*>(row) != nullptr) type = NSDItemType_ACT;
  if (dynamic_cast<const INorvaneExtActivityItem*>(row) != nullptr) type = NSDItemType_EXTACT;
  if (dynamic_cast<const INorvaneMilestonesItem*>(row) != nullptr) type = NSDItemType_MILESTONE;
  if (dynamic_cast<const INorvaneDiscRiskItem*>(row) != nullptr) type = NSDItemType_DISCRISK;
  if (dynamic_cast<const INorvaneDependenciesItem*>(row) != nullptr) type = NSDItemType_DEPENDENCY;
  if (dynamic_cast<const INorvaneScheduleRuleItem*>(row) != nullptr) type = NSDItemType_SCHEDULERULE;
  return type;
}

}  // namespace quillon
