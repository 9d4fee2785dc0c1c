/*
 * Describes the ProjectReportElement table to the generic table class and inserts new rows into
 * it. ElementDescription builds one record with the names, column bindings and SQL in two forms,
 * Full with the quillon schema prefix and Demo without it, and the constructor hands that record
 * to the base class. NewItem goes through the base class twice, first InsertRow for the database
 * id, then AddRow for the row object.
 */
#include "model/reports/TNorvaneProjectReportElementData.h"

#include <string>
#include <vector>

namespace quillon {

template class TNorvaneTableData<TNorvaneProjectReportElementItem>;

namespace {

TNorvaneTableDescription<TNorvaneProjectReportElementItem> ElementDescription() {
  using C = TNorvaneColumns<TNorvaneProjectReportElementItem>;
  using R = TNorvaneProjectReportElementItem;
  TNorvaneTableDescription<R> d;
  d.TableName = "ProjectReportElement";
  d.ClassName = "TNorvaneProjectReportElementData";
  d.KeyColumn = "PrjRepElementId";
  d.Category = NWLC_REPORTS;
  d.Privileges = {"", "SELECT", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  d.Columns = {
      C::Integer("PrjRepId", &R::SetPrjRepId, &R::GetPrjRepId),
      C::Integer("PrjId", &R::SetPrjId, &R::GetPrjId),
      C::Integer("SortOrder", &R::SetSortOrder, &R::GetSortOrder),
      C::Integer("ElementType", &R::SetElementType, &R::GetElementType),
      C::Text("UsageType", &R::SetUsageType, &R::GetUsageType),
      C::Integer("DisplayHeight", &R::SetDisplayHeight, &R::GetDisplayHeight),
      C::Integer("Visibility", &R::SetVisibility, &R::GetVisibility),
      // No size limit: the element's JSON document is written whole.
      C::MultiLineText("Data", &R::SetData, &R::GetData),
  };
  // Index 3 counts from 0 and is ElementType (PrjRepId 0, PrjId 1, SortOrder 2). A column inserted
  // ahead of it in the list would move this override onto another column.
  d.Columns[3].DeclaredType = db::FieldType::Int32;
  d.Id = [](const R& row) { return row.GetPrjRepElementId(); };
  d.ProjectId = [](const R& row) { return row.GetPrjId(); };
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon.ProjectReportElement";
  d.Full.Select = "SELECT * FROM quillon.ProjectReportElement;";
  // The placeholder numbers follow the order of d.Columns: the eight columns take :P0 to :P7, and
  // the key, which is not in that list, takes :P8. Adding or moving a column means changing both
  // places together.
  d.Full.Update =
      "UPDATE quillon.ProjectReportElement SET  PrjRepId = :P0, PrjId = :P1,  SortOrder = :P2,  ElementType = :P3,  "
      "UsageType = :P4,  DisplayHeight = :P5,  Visibility = :P6,  Data = :P7  WHERE PrjRepElementId = :P8;";
  d.Full.DeleteWhere = "DELETE FROM quillon.ProjectReportElement WHERE PrjRepElementId = ";
  // Taken after the name, select, update and delete texts are set, since a text assigned to Full
  // later would not reach Demo. The create steps are built separately for each prefix below.
  d.Demo = d.Full.WithoutSchemaPrefix();
  auto create = [](const std::string& prefix) {
    return std::vector<std::vector<std::string>>{
        {"CREATE TABLE IF NOT EXISTS " + prefix + "ProjectReportElement(",
         "  PrjRepElementId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ",
         "  PrjRepId        INTEGER NOT NULL REFERENCES ProjectReports (PrjRepId) ON DELETE CASCADE, ",
         "  PrjId           INTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE, ",
         "  SortOrder       INTEGER DEFAULT 0, ", "  ElementType     INTEGER DEFAULT 0, ", "  UsageType       TEXT, ",
         "  DisplayHeight   INTEGER DEFAULT 0, ", "  Visibility      INTEGER DEFAULT 0, ", "  Data            TEXT ", ");"},
        {"ALTER TABLE " + prefix + "ProjectReportElement", "  ADD COLUMN LastEdit\t    TIMESTAMP;"}};
  };
  d.Full.CreateSteps = create("quillon.");
  d.Demo.CreateSteps = create("");
  return d;
}

}  // namespace

TNorvaneProjectReportElementData::TNorvaneProjectReportElementData(db::Query& q)
    : TNorvaneTableData(q, ElementDescription()) {}

std::shared_ptr<INorvaneProjectReportElementItem> TNorvaneProjectReportElementData::NewItem(
    const std::shared_ptr<INorvaneProjectReportItem>& prjRep) {
  if (!prjRep) return nullptr;
  const int32_t id = InsertRow(
      {"INSERT INTO quillon.ProjectReportElement(PrjRepId, PrjId) VALUES (:P1, :P2) RETURNING PrjRepElementId;", "",
       "INSERT INTO ProjectReportElement(PrjRepId, PrjId) VALUES (:P1, :P2);"},
      {db::Value(prjRep->GetPrjRepId()), db::Value(prjRep->GetPrjId())}, 0);
  const std::shared_ptr<TNorvaneProjectReportElementItem> row = AddRow(id);
  // Sets just the two inserted ids; the integer fields left at 0 agree with the DEFAULT 0 of their
  // columns.
  row->SetInserted(prjRep->GetPrjRepId(), prjRep->GetPrjId());
  return row;
}

}  // namespace quillon
