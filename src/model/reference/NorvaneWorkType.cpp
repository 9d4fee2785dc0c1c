/*
 * Supplies what sets the work-type table apart from other reference tables: its schema, UPDATE,
 * column accessors and inserts. The constructor hands that description to the shared base, which
 * does the reading, saving and deleting. NewItem writes the row to the database first and builds
 * the object from the returned id.
 */
#include "model/reference/NorvaneWorkType.h"

#include <utility>

namespace quillon {

// These match the extern template declarations in the header; without them, users of the header
// would fail to link.
template class TNorvaneTableData<TNorvaneWorkTypeItem>;
template class TNorvaneReferenceTableData<TNorvaneWorkTypeItem>;

namespace {

using W = TNorvaneWorkTypeItem;

TNorvaneTableDescription<W> WorkTypeDescription() {
  using C = TNorvaneColumns<W>;
  std::vector<std::vector<std::string>> full = {{
      "CREATE TABLE IF NOT EXISTS quillon.WorkType(",
      "\tWorkTypeId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tParent\t\tINTEGER REFERENCES WorkType (WorkTypeId) ON DELETE CASCADE,",
      "\tWorkTypeName\tTEXT,",
      "\tDescription\tTEXT",
      ");",
      "INSERT INTO quillon.WorkType (WorkTypeName, Description) VALUES  ('Other Work', 'Uncategorized work.');",
  }};
  // Must run before full is moved from below, or the demo edition would get no schema steps.
  auto demo = NorvaneReferenceDemoSteps(full);
  auto d = NorvaneReferenceDescription<W>(
      "WorkType", "TNorvaneWorkTypeData", "WorkTypeId", "WorkTypeId", {"", "SELECT", "SELECT"},
      "UPDATE quillon.WorkType SET Parent = :P0, WorkTypeName = :P1,  Description = :P2  WHERE WorkTypeId = :P3;",
      std::move(full), std::move(demo));
  // Listed in the order of the UPDATE's :P0 to :P2; the key follows as :P3.
  d.Columns = {
      C::Reference("Parent", &W::SetParent, &W::GetParent),
      C::Text("WorkTypeName", &W::SetWorkTypeName, &W::GetWorkTypeName),
      C::Text("Description", &W::SetDescription, &W::GetDescription),
  };
  d.ReadOrder = {"WorkTypeName", "Description", "Parent"};
  d.Id = &W::GetWorkTypeId;
  return d;
}

}  // namespace

TNorvaneWorkTypeData::TNorvaneWorkTypeData(db::Query& q) : TNorvaneReferenceTableData(q, WorkTypeDescription()) {}

std::shared_ptr<INorvaneWorkTypeItem> TNorvaneWorkTypeData::NewItem(
    const std::string& workTypeName, const std::shared_ptr<INorvaneWorkTypeItem>& parent) {
  // Parent is left out, so it stays NULL, which the row object shows as 0.
  static const TNorvaneInsertStatements kTopLevel{
      "INSERT INTO quillon.WorkType(WorkTypeName) VALUES (:P1) RETURNING WorkTypeId;",
      "",
      "INSERT INTO WorkType(WorkTypeName) VALUES (:P1);",
  };
  static const TNorvaneInsertStatements kChild{
      "INSERT INTO quillon.WorkType(WorkTypeName, Parent) VALUES (:P1, :P2) RETURNING WorkTypeId;",
      "",
      "INSERT INTO WorkType(WorkTypeName, Parent) VALUES (:P1, :P2);",
  };
  const int32_t id = parent ? InsertRow(kChild, {db::Value(workTypeName), db::Value(parent->GetWorkTypeId())}, 0)
                            : InsertRow(kTopLevel, {db::Value(workTypeName)}, 0);
  // Reached only once the insert has succeeded, so a throwing insert leaves no row in memory.
  std::shared_ptr<TNorvaneWorkTypeItem> row = AddRow(id);
  row->InitName(workTypeName);
  if (parent) row->SetParent(parent->GetWorkTypeId());
  return row;
}

// The project id is ignored because work types belong to no project.
int32_t TNorvaneWorkTypeData::ReadProjectData(db::Query& q, int32_t) {
  return ReadWholeTable(q);
}

}  // namespace quillon
