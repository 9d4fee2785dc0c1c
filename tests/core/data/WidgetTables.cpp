/*
 * Builds the descriptions that drive the shared table machinery for Widgets and Sprockets, and the
 * inserts that give both tables new rows. Each description pairs column names with setters and
 * getters, and holds SQL for PostgreSQL (Full) and SQLite (Demo). The order of Columns has to
 * agree with the numbered placeholders of the UPDATE statements. NewItem inserts first to obtain
 * the key, then fills the in-memory row; a widget ends up unmarked, a sprocket stays marked for
 * the next save.
 */
#include "WidgetTables.h"

#include <utility>

namespace quillon::test {

namespace {

using W = TNorvaneWidgetItem;
using S = TNorvaneSprocketItem;

TNorvaneTableDescription<W> WidgetsDescription() {
  using C = TNorvaneColumns<W>;
  TNorvaneTableDescription<W> d;
  d.TableName = "Widgets";
  d.ClassName = "TNorvaneWidgetsData";
  d.KeyColumn = "WidgetId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT, UPDATE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  d.Columns = {
      C::Text("Name", &W::SetName, &W::GetName),
      C::MultiLineText("Description", &W::SetDescription, &W::GetDescription),
      C::Integer("Quantity", &W::SetQuantity, &W::GetQuantity),
      C::Reference("OwnerId", &W::SetOwnerId, &W::GetOwnerId),
      C::Float("Weight", &W::SetWeight, &W::GetWeight),
      C::Boolean("Active", &W::SetActive, &W::GetActive),
      C::Enumeration("Kind", &W::SetKind, &W::GetKind),
      C::Timestamp("Stamp", &W::SetStamp, &W::GetStamp),
      C::Position("PositionX", &W::SetPositionX, &W::GetPositionX),
      C::Position("PositionY", &W::SetPositionY, &W::GetPositionY),
      C::Reference("ScenarioId", &W::SetScenarioId, &W::GetScenarioId),
      C::ReplacesId("ReplacesId", &W::SetReplacesId, &W::GetReplacesId, &W::GetScenarioId),
  };
  d.Id = &W::GetWidgetId;
  // The owner plays the part of the project, matching the OwnerId condition in
  // SelectProjectPrefix.
  d.ProjectId = &W::GetOwnerId;
  d.ScenarioId = &W::GetScenarioId;
  d.ReplacesId = &W::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;
  d.ResponsibleColumn = "OwnerId";

  d.Full.QualifiedName = "quillon.Widgets";
  // Rows that belong to a scenario are left out, here and in the per-project read. The postfix
  // ISNULL is understood by both PostgreSQL and SQLite, so the Demo text needs only the schema
  // prefix removed.
  d.Full.Select = "SELECT * FROM quillon.Widgets WHERE ScenarioId ISNULL;";
  // The owner id goes between prefix and suffix: for 7 the text reads "WHERE OwnerId = 7 AND
  // ScenarioId ISNULL;".
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.Widgets WHERE OwnerId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  // The twelve columns take :P0 to :P11 in the order of Columns, and the key follows as :P12.
  d.Full.Update =
      "UPDATE quillon.Widgets SET Name = :P0, Description = :P1,  Quantity = :P2,  OwnerId = :P3,  Weight = :P4,  "
      "Active = :P5,  Kind = :P6,  Stamp = :P7,  PositionX = :P8,  PositionY = :P9,  ScenarioId = :P10,  "
      "ReplacesId = :P11  WHERE WidgetId = :P12;";
  d.Full.UpdateData =
      "UPDATE quillon.Widgets SET Name = :P0, Description = :P1,  Quantity = :P2,  OwnerId = :P3,  Weight = :P4,  "
      "Active = :P5,  Kind = :P6,  Stamp = :P7,  ScenarioId = :P8,  ReplacesId = :P9  WHERE WidgetId = :10;";
  // Covers the coordinates alone, so the numbering starts again at :P0 and the key is :P2.
  d.Full.UpdatePosition = "UPDATE quillon.Widgets SET PositionX = :P0,  PositionY = :P1  WHERE WidgetId = :P2;";
  d.Full.DeleteWhere = "DELETE FROM quillon.Widgets WHERE WidgetID = ";
  d.Demo = d.Full.WithoutSchemaPrefix();

  // Shared by both dialects. Stamp, ScenarioId and ReplacesId are missing on purpose, as later
  // steps add them; listing them here too would make those ALTER statements fail. The last entry
  // has no comma because the closing bracket follows it. A negative Quantity is refused by the
  // database, not by the setter.
  const std::vector<std::string> columns = {
      "\tName\t\tTEXT,",
      "\tDescription\tTEXT,",
      "\tQuantity\tINTEGER DEFAULT 0 CHECK (Quantity >= 0),",
      "\tOwnerId\t\tINTEGER,",
      "\tWeight\t\tFLOAT DEFAULT 0.0,",
      "\tActive\t\tBOOL DEFAULT FALSE,",
      "\tKind\t\tINTEGER DEFAULT 0,",
      "\tPositionX\tFLOAT DEFAULT 0.0,",
      "\tPositionY\tFLOAT DEFAULT 0.0",
  };
  // Puts the opening line and the key line before the shared columns and the closing line after
  // them: 2 + 9 + 1 = 12 lines. Only the table name and the key declaration differ between the
  // dialects.
  auto create = [&columns](const std::string& table, const std::string& key) {
    std::vector<std::string> lines{"CREATE TABLE IF NOT EXISTS " + table + "(", "\tWidgetId\t" + key + ","};
    lines.insert(lines.end(), columns.begin(), columns.end());
    lines.push_back(");");
    return lines;
  };
  // The steps build on each other and must keep their order. The last one makes ReplacesId default
  // to the key just drawn from the sequence, so a row inserted without it replaces itself.
  // pg_get_serial_sequence takes the column name literally, hence the lower-case 'widgetid'.
  d.Full.CreateSteps = {
      create("quillon.Widgets", "INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY"),
      {"ALTER TABLE quillon.Widgets", "  ADD COLUMN Stamp\t  TIMESTAMP;"},
      {"ALTER TABLE quillon.Widgets", "  ADD COLUMN ScenarioId\t  INTEGER,", "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {"ALTER TABLE quillon.Widgets ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.Widgets', 'widgetid'));"},
  };
  // SQLite adds one column per ALTER TABLE, so the third step holds two statements. The empty
  // fourth step keeps the list as long as the PostgreSQL one, whose default has no counterpart
  // here.
  d.Demo.CreateSteps = {
      create("Widgets", "INTEGER PRIMARY KEY AUTOINCREMENT"),
      {"ALTER TABLE Widgets", "  ADD COLUMN Stamp\t  TIMESTAMP;"},
      {"ALTER TABLE Widgets", "  ADD COLUMN ScenarioId\t  INTEGER;", "ALTER TABLE Widgets",
       "  ADD COLUMN ReplacesId\t  INTEGER;"},
      {},
  };
  return d;
}

TNorvaneTableDescription<S> SprocketsDescription() {
  using C = TNorvaneColumns<S>;
  TNorvaneTableDescription<S> d;
  d.TableName = "Sprockets";
  d.ClassName = "TNorvaneSprocketsData";
  d.KeyColumn = "SprocketId";
  d.Category = NWLC_REPORTS;
  d.Privileges = {"", "SELECT", "SELECT", "ALL PRIVILEGES"};
  // Touched is marked NotBound because the UPDATE sets it from the database clock; it therefore
  // takes no parameter number.
  d.Columns = {
      C::Integer("WidgetId", &S::SetWidgetId, &S::GetWidgetId),
      C::Reference("ParentId", &S::SetParentId, &S::GetParentId),
      C::Text("Label", &S::SetLabel, &S::GetLabel),
      C::Timestamp("Touched", &S::SetTouched, &S::GetTouched).NotBound(),
      C::Reference("ScenarioId", &S::SetScenarioId, &S::GetScenarioId),
      C::ReplacesId("ReplacesId", &S::SetReplacesId, &S::GetReplacesId, &S::GetScenarioId),
  };
  // Names all six columns, Touched included, in an order that differs from Columns; the UPDATE
  // parameters still follow Columns.
  d.ReadOrder = {"Label", "Touched", "WidgetId", "ParentId", "ScenarioId", "ReplacesId"};
  d.Id = &S::GetSprocketId;
  // A widget acts as the project of its sprockets, so a per-project read fetches the sprockets of
  // one widget.
  d.ProjectId = &S::GetWidgetId;
  d.ScenarioId = &S::GetScenarioId;
  d.ReplacesId = &S::GetReplacesId;
  d.DeleteRule = TNorvaneDeleteRule::PlanRowExactlyOne;
  // Each link pairs the table name that a parent item returns from GetTableName with the getter
  // holding that parent's id.
  d.CascadeLinks = {{"Widgets", &S::GetWidgetId}, {"Sprockets", &S::GetParentId}};

  d.Full.QualifiedName = "quillon.Sprockets";
  d.Full.Select = "SELECT * FROM quillon.Sprockets WHERE ScenarioId ISNULL;";
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon.Sprockets WHERE WidgetId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  // Touched is skipped in the count: Label is :P2, ScenarioId is :P3, ReplacesId is :P4 and the
  // key is :P5.
  d.Full.Update =
      "UPDATE quillon.Sprockets SET WidgetId = :P0, ParentId = :P1,  Label = :P2,  Touched = current_timestamp,  "
      "ScenarioId = :P3,  ReplacesId = :P4  WHERE SprocketId = :P5;";
  d.Full.DeleteWhere = "DELETE FROM quillon.Sprockets WHERE SprocketID = ";
  d.Demo = d.Full.WithoutSchemaPrefix();
  d.Full.CreateSteps = {{
      "CREATE TABLE IF NOT EXISTS quillon.Sprockets(",
      "\tSprocketId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tWidgetId\tINTEGER NOT NULL REFERENCES Widgets (WidgetId) ON DELETE CASCADE,",
      "\tParentId\tINTEGER REFERENCES Sprockets (SprocketId) ON DELETE CASCADE,",
      "\tLabel\t\tTEXT,",
      "\tTouched\t\tTIMESTAMP DEFAULT current_timestamp,",
      "\tScenarioId\tINTEGER,",
      "\tReplacesId\tINTEGER",
      ");",
  }};
  d.Demo.CreateSteps = {{
      "CREATE TABLE IF NOT EXISTS Sprockets(",
      "\tSprocketId\tINTEGER PRIMARY KEY AUTOINCREMENT,",
      "\tWidgetId\tINTEGER NOT NULL REFERENCES Widgets (WidgetId) ON DELETE CASCADE,",
      "\tParentId\tINTEGER REFERENCES Sprockets (SprocketId) ON DELETE CASCADE,",
      "\tLabel\t\tTEXT,",
      "\tTouched\t\tTIMESTAMP DEFAULT current_timestamp,",
      "\tScenarioId\tINTEGER,",
      "\tReplacesId\tINTEGER",
      ");",
  }};
  return d;
}

}  // namespace

TNorvaneWidgetsData::TNorvaneWidgetsData(db::Query& q) : TNorvaneTableData(q, WidgetsDescription()) {}

std::shared_ptr<INorvaneWidgetItem> TNorvaneWidgetsData::NewItem(const std::string& name, int32_t scenarioId) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.Widgets(Name) VALUES (:P1) RETURNING WidgetId;",
      "INSERT INTO quillon.Widgets(Name, ScenarioID) VALUES (:P1, :P2) RETURNING WidgetId;",
      "INSERT INTO Widgets(Name) VALUES (:P1);",
  };
  // The database assigns the key, so the INSERT has to come before the row object can be made.
  const int32_t id = InsertRow(kInsert, {db::Value(name)}, scenarioId);
  std::shared_ptr<TNorvaneWidgetItem> row = AddRow(id);
  // Straight into the row through the setters, then unmarked: what NewItem gives is already stored.
  row->SetName(name);
  row->SetScenarioId(scenarioId);
  // A new widget replaces itself, in line with the column default in PostgreSQL.
  row->SetReplacesId(id);
  // SetName marked the row, while the scenario and replaces setters do not mark; clearing the mark
  // keeps the next save from writing the name again.
  row->SetIsUpdated(false);
  return row;
}

// Writes Weight for the chosen rows whether or not they were edited. With no such row it returns
// an empty result and leaves categories as the caller passed it; otherwise it replaces the
// contents.
TNorvanePendingSave TNorvaneWidgetsData::UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                                             TNorvaneWriteLogCategories& categories) {
  // Static, so the address handed to WriteRows stays valid after this call returns.
  static const TColumn kWeight = TNorvaneColumns<W>::Float("Weight", &W::SetWeight, &W::GetWeight);
  std::vector<TRowRef> rows;
  for (const auto& [id, row] : Items()) {
    // Of an active row, an active but deleted row and an inactive row, only the first is written.
    if (!row->GetIsDeleted() && row->GetActive()) rows.push_back({id, row});
  }
  if (rows.empty()) return {};
  categories = TNorvaneWriteLogCategories{NWLC_SCHEDULE};
  const std::string sql = GetDialect() == db::Dialect::PostgreSQL
                              ? "UPDATE quillon.Widgets SET Weight = :P0 WHERE WidgetId = :P1;"
                              : "UPDATE Widgets SET Weight = :P0 WHERE WidgetId = :P1;";
  // The parameter list follows the SQL: Weight is :P0 and the key is :P1. Keep leaves the change
  // marks standing, so a pending edit to another field, such as Name, is still written by the
  // ordinary save.
  return WriteRows(q, doExecute, sql, {&kWeight, KeyParam()}, rows, "Update calculated Widgets ID:",
                   TNorvaneChangeMarksOnWrite::Keep);
}

TNorvaneSprocketsData::TNorvaneSprocketsData(db::Query& q) : TNorvaneTableData(q, SprocketsDescription()) {}

// The INSERT carries no ParentId, so the row is deliberately left marked. With parentId 5 the
// stored row has a NULL parent until the next save writes 5 through :P1 of the UPDATE.
std::shared_ptr<INorvaneSprocketItem> TNorvaneSprocketsData::NewItem(int32_t widgetId, int32_t parentId,
                                                                     const std::string& label, int32_t scenarioId) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.Sprockets(WidgetId, Label) VALUES (:P1, :P2) RETURNING SprocketId;",
      "INSERT INTO quillon.Sprockets(WidgetId, Label, ScenarioID) VALUES (:P1, :P2, :P3) RETURNING SprocketId;",
      "INSERT INTO Sprockets(WidgetId, Label) VALUES (:P1, :P2);",
  };
  const int32_t id = InsertRow(kInsert, {db::Value(widgetId), db::Value(label)}, scenarioId);
  std::shared_ptr<TNorvaneSprocketItem> row = AddRow(id);
  row->SetWidgetId(widgetId);
  row->SetParentId(parentId);
  row->SetLabel(label);
  row->SetScenarioId(scenarioId);
  return row;
}

}  // namespace quillon::test
