/*
 * Ties the HourCost table to the shared reference-table code through one description, passed to
 * the base class on construction, and lets NewItem insert a rate in the database and then add its
 * row in memory.
 */
#include "model/reference/NorvaneHourCost.h"

namespace quillon {

template class TNorvaneTableData<TNorvaneHourCostItem>;
template class TNorvaneReferenceTableData<TNorvaneHourCostItem>;

namespace {

using H = TNorvaneHourCostItem;

TNorvaneTableDescription<H> HourCostDescription() {
  using C = TNorvaneColumns<H>;
  std::vector<std::vector<std::string>> full = {{
      "CREATE TABLE IF NOT EXISTS quillon.HourCost(",
      "\tHourCostId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tHourCost\tFLOAT DEFAULT 0,",
      "\tCostCategory\tTEXT",
      ");",
      "INSERT INTO quillon.HourCost (HourCost, CostCategory) VALUES  (1, 'Standard rate');",
  }};
  // Derived before full is moved into the description below, since a moved-from vector can no
  // longer be relied on to hold the steps.
  auto demo = NorvaneReferenceDemoSteps(full);
  auto d = NorvaneReferenceDescription<H>(
      "HourCost", "TNorvaneHourCostData", "HourCostId", "HourCostID",
      {"", "SELECT", "SELECT, INSERT, UPDATE, DELETE"},
      "UPDATE quillon.HourCost SET HourCost = :P0, CostCategory = :P1  WHERE HourCostId = :P2;", std::move(full),
      std::move(demo));
  // Same order as the UPDATE's parameters: HourCost is :P0, CostCategory is :P1, and the id
  // follows as :P2.
  d.Columns = {
      C::Float("HourCost", &H::SetHourCost, &H::GetHourCost),
      C::Text("CostCategory", &H::SetCostCategory, &H::GetCostCategory),
  };
  d.Id = &H::GetHourCostId;
  return d;
}

}  // namespace

TNorvaneHourCostData::TNorvaneHourCostData(db::Query& q) : TNorvaneReferenceTableData(q, HourCostDescription()) {}

std::shared_ptr<INorvaneHourCostItem> TNorvaneHourCostData::NewItem() {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.HourCost(HourCost) VALUES (0) RETURNING HourCostId;",
      "",
      "INSERT INTO HourCost(HourCost) VALUES (0);",
  };
  // An insert that throws never reaches AddRow. The inserted cost of 0 equals the item's own start
  // value, so no setter has to run.
  return AddRow(InsertRow(kInsert, {}, 0));
}

}  // namespace quillon
