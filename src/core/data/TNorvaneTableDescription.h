#pragma once

// Everything the shared table-object machinery (TNorvaneTableData.h) needs to know of one table:
// its names, its columns, its statements in both dialects, its schema steps, its delete rule and
// the tables its rows hang on.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/TNorvaneColumn.h"
#include "core/data/TNorvaneWriteLogCategories.h"

namespace quillon {

// The statement texts of one dialect. The full edition's name their table "quillon.<Table>"; the
// demo edition's name it without the schema.
struct TNorvaneTableStatements {
  // The table as statements name it: "quillon.Projects" or "Projects" (reassignment statements).
  std::string QualifiedName;
  // ReadData: every main-plan row ("SELECT * FROM quillon.Projects WHERE ScenarioId ISNULL;").
  std::string Select;
  // ReadProjectData: prefix, the project id in decimal, suffix.
  std::string SelectProjectPrefix;
  std::string SelectProjectSuffix;
  // The full UPDATE: the bound columns as :P0, :P1, … in column order, the key compared to the last.
  // A save writes only the columns that changed (TNorvaneTableData.h): it sends this text when every
  // column changed, else this text with only the changed columns' assignments (each kept as written,
  // casts and expressions included; an assignment without a parameter is kept always). So every
  // bound column has an assignment of its own here, and the list ends at a WHERE on the key.
  std::string Update;
  // Positioned tables only: every bound column but the position, the key last (sent when exactly
  // the data columns changed) …
  std::string UpdateData;
  // … and PositionX = :P0, PositionY = :P1 where the key = :P2 (sent when exactly those changed).
  std::string UpdatePosition;
  // DeleteItem: the statement up to the id ("DELETE FROM quillon.Projects WHERE PrjID = ").
  std::string DeleteWhere;
  // Schema steps: CreateSteps[0] creates the table (version 0 to 1), CreateSteps[k] upgrades from
  // version k to k + 1. Its size is the table's current version. A step may be empty (nothing to
  // do in this dialect) but still counts.
  std::vector<std::vector<std::string>> CreateSteps;

  // A copy with "quillon." removed from every statement; the schema steps are not copied, as the
  // demo edition's steps are given in full.
  TNorvaneTableStatements WithoutSchemaPrefix() const {
    TNorvaneTableStatements demo;
    demo.QualifiedName = NorvaneWithoutSchemaPrefix(QualifiedName);
    demo.Select = NorvaneWithoutSchemaPrefix(Select);
    demo.SelectProjectPrefix = NorvaneWithoutSchemaPrefix(SelectProjectPrefix);
    demo.SelectProjectSuffix = NorvaneWithoutSchemaPrefix(SelectProjectSuffix);
    demo.Update = NorvaneWithoutSchemaPrefix(Update);
    demo.UpdateData = NorvaneWithoutSchemaPrefix(UpdateData);
    demo.UpdatePosition = NorvaneWithoutSchemaPrefix(UpdatePosition);
    demo.DeleteWhere = NorvaneWithoutSchemaPrefix(DeleteWhere);
    return demo;
  }
};

// The INSERT of one NewItem variant. Main and Scenario are the full edition's, each ending with
// RETURNING and the key; Scenario takes the scenario id as its last parameter. Demo is the plain
// INSERT of the demo edition (no RETURNING; there is no scenario variant there).
struct TNorvaneInsertStatements {
  std::string Main;
  std::string Scenario;
  std::string Demo;
};

// What DeleteItem decides and reports.
enum class TNorvaneDeleteRule : uint8_t {
  // Plan tables: a row made inside a scenario (ScenarioId > 0) is deleted alone, any other row
  // together with every row whose ReplacesID is its ReplacesId (its scenario copies). True when at
  // least one row went, else whether the row was already marked deleted. The row is marked deleted.
  PlanRow,
  // As PlanRow, but true only when exactly one row went.
  PlanRowExactlyOne,
  // Reference tables: a row already marked deleted gives true and runs nothing; otherwise the row
  // alone is deleted, true when exactly one row went, and the row is marked deleted only then.
  ReferenceRow,
};

// Rows of this table hang on rows of ParentTable through the reference Reference returns.
template <class Row>
struct TNorvaneCascadeLink {
  std::string ParentTable;
  std::function<int32_t(const Row&)> Reference;
};

template <class Row>
struct TNorvaneTableDescription {
  using TIdGetter = std::function<int32_t(const Row&)>;

  // GetTableName ("Projects"), and the table part of the row log lines.
  std::string TableName;
  // The table object's class name, for the NewItem log lines ("TNorvaneProjectsData").
  std::string ClassName;
  // The key column as the results name it ("PrjId").
  std::string KeyColumn;
  TNorvaneWriteLogCategorie Category = NWLC_STRUCTURAL;
  // GetPrivileges, indexed by TNorvaneDataRoles.
  std::array<std::string, 4> Privileges;

  // The UPDATE parameters in order (see TNorvaneColumn.h), also the read order unless ReadOrder
  // names the read columns and steps in the order the reads apply them.
  std::vector<TNorvaneColumn<Row>> Columns;
  std::vector<std::string> ReadOrder;

  // The row's id. Required.
  TIdGetter Id;
  // The project a row belongs to; needed by ReadProjectRows.
  TIdGetter ProjectId;
  // Tables with scenario copies: DeleteItem's choice between the row alone and the row with its copies.
  TIdGetter ScenarioId;
  TIdGetter ReplacesId;
  TNorvaneDeleteRule DeleteRule = TNorvaneDeleteRule::PlanRow;

  // The in-memory cascade: the tables this table's rows hang on.
  std::vector<TNorvaneCascadeLink<Row>> CascadeLinks;
  // The column holding the responsible person (reassignment statement), when the table has one.
  std::string ResponsibleColumn;

  TNorvaneTableStatements Full;
  TNorvaneTableStatements Demo;
};

}  // namespace quillon
