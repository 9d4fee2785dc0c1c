/*
 * Describes the Category table to the shared reference-table base and adds the two operations
 * specific to it, reading and inserting. The description ties each column to a setter and getter
 * of the row, which lets the base read and save rows without knowing their type. A new category
 * goes to the database first and becomes a row in memory afterwards.
 */
#include "model/reference/NorvaneCategory.h"

#include <utility>

namespace quillon {

template class TNorvaneTableData<TNorvaneCategoryItem>;
template class TNorvaneReferenceTableData<TNorvaneCategoryItem>;

namespace {

using K = TNorvaneCategoryItem;

TNorvaneTableDescription<K> CategoryDescription() {
  using C = TNorvaneColumns<K>;
  // The order matters: the second step alters the table that the first one creates.
  std::vector<std::vector<std::string>> full = {
      {
          "CREATE TABLE IF NOT EXISTS quillon.Category(",
          "\tCategoryId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
          "\tCategoryName\tTEXT,",
          "\tDescription\tTEXT",
          ");",
          "INSERT INTO quillon.Category (CategoryName, Description) VALUES  ('Projects', 'Default category for "
          "projects.');",
      },
      {
          "ALTER TABLE quillon.Category",
          "  ADD COLUMN SortOrder\t    INTEGER;",
      },
  };
  // Derived while full still has its content; the call below moves it away.
  auto demo = NorvaneReferenceDemoSteps(full);
  auto d = NorvaneReferenceDescription<K>(
      "Category", "TNorvaneCategoryData", "CategoryId", "CategoryId", {"", "SELECT", "SELECT"},
      "UPDATE quillon.Category SET CategoryName = :P0,  Description = :P1,  SortOrder = :P2  WHERE CategoryId = :P3;",
      std::move(full), std::move(demo));
  // Listed in the order of :P0 to :P2 in the UPDATE above, with the id as :P3; keep both in step.
  d.Columns = {
      C::Text("CategoryName", &K::SetCategoryName, &K::GetCategoryName),
      C::Text("Description", &K::SetDescription, &K::GetDescription),
      C::Integer("SortOrder", &K::SetSortOrder, &K::GetSortOrder),
  };
  d.Id = &K::GetCategoryId;
  return d;
}

}  // namespace

TNorvaneCategoryData::TNorvaneCategoryData(db::Query& q) : TNorvaneReferenceTableData(q, CategoryDescription()) {}

std::shared_ptr<INorvaneCategoryItem> TNorvaneCategoryData::NewItem(const std::string& categoryName) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.Category(CategoryName) VALUES (:P1) RETURNING CategoryId;",
      "",
      "INSERT INTO Category(CategoryName) VALUES (:P1);",
  };
  std::shared_ptr<TNorvaneCategoryItem> row = AddRow(InsertRow(kInsert, {db::Value(categoryName)}, 0));
  row->SetCategoryName(categoryName);
  return row;
}

// The project id is ignored, since a category row refers to no project.
int32_t TNorvaneCategoryData::ReadProjectData(db::Query& q, int32_t) {
  return ReadWholeTable(q);
}

}  // namespace quillon
