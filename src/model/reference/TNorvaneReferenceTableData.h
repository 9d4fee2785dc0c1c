#pragma once

// The reference-table protocol, written once for the hour-cost, persons, work-type, category,
// favourite, configuration-settings and integration tables.
//
// What every reference table shares is the machinery of TNorvaneTableData<Row> with the reference
// delete rule: reads of the whole table ("SELECT * FROM quillon.<Table>;") that keep row objects
// across reads and leave rows no longer found marked deleted; one array UPDATE of the changed rows
// that are not deleted, whose change marks are cleared only after the statement succeeded; inserts
// through InsertRow (RETURNING in the full edition, last_insert_rowid() in the demo edition); a
// delete of the row alone that succeeds when exactly one row went ("DELETE FROM quillon.<Table>
// WHERE <Key> = <id>;", a row already marked deleted gives true without a statement); and the schema
// steps by stored version. A reference table object derives from TNorvaneReferenceTableData<Row>,
// builds its description with NorvaneReferenceDescription and adds only its own NewItem and what
// differs.
//
// Threads: as TNorvaneTableData (no locks; reads and saves on one data-module worker at a time,
// NewItem and DeleteItem on the calling thread, normally the main thread).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/data/TNorvaneTableData.h"
#include "core/data/TNorvaneTableDescription.h"

namespace quillon {

// The four privilege texts of a reference table, by level.
struct TNorvaneReferencePrivileges {
  std::string ReadOnly;
  std::string User;
  std::string Manager;
  std::string Admin = "ALL PRIVILEGES";
};

// The shared part of a reference table's description: names, key, privileges and the statements of
// both dialects. deleteKey is the key as the DELETE statement spells it. update is the full edition's UPDATE (the demo's is the same without "quillon.");
// fullSteps and demoSteps the schema steps of each dialect. The caller adds the columns and Id.
template <class Row>
TNorvaneTableDescription<Row> NorvaneReferenceDescription(const std::string& table, const std::string& className,
                                                          const std::string& key, const std::string& deleteKey,
                                                          const TNorvaneReferencePrivileges& privileges,
                                                          const std::string& update,
                                                          std::vector<std::vector<std::string>> fullSteps,
                                                          std::vector<std::vector<std::string>> demoSteps) {
  TNorvaneTableDescription<Row> d;
  d.TableName = table;
  d.ClassName = className;
  d.KeyColumn = key;
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {privileges.ReadOnly, privileges.User, privileges.Manager, privileges.Admin};
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon." + table;
  d.Full.Select = "SELECT * FROM quillon." + table + ";";
  d.Full.Update = update;
  d.Full.DeleteWhere = "DELETE FROM quillon." + table + " WHERE " + deleteKey + " = ";
  d.Demo = d.Full.WithoutSchemaPrefix();
  d.Full.CreateSteps = std::move(fullSteps);
  d.Demo.CreateSteps = std::move(demoSteps);
  return d;
}

// The lines of the demo edition's form of full-edition steps whose only difference is the schema
// prefix (the identity clause is rewritten by the table-version runner).
inline std::vector<std::vector<std::string>> NorvaneReferenceDemoSteps(
    const std::vector<std::vector<std::string>>& fullSteps) {
  std::vector<std::vector<std::string>> demo;
  demo.reserve(fullSteps.size());
  for (const std::vector<std::string>& step : fullSteps) {
    std::vector<std::string> lines;
    lines.reserve(step.size());
    for (const std::string& line : step) lines.push_back(NorvaneWithoutSchemaPrefix(line));
    demo.push_back(std::move(lines));
  }
  return demo;
}

template <class Row>
class TNorvaneReferenceTableData : public TNorvaneTableData<Row> {
 public:
  using TBase = TNorvaneTableData<Row>;
  using typename TBase::TDescription;
  using typename TBase::TRowInterface;

  // Throws std::invalid_argument when the description does not use the reference delete rule.
  TNorvaneReferenceTableData(db::Query& q, TDescription description) : TBase(q, CheckedReference(std::move(description))) {}

  // The reference delete: the row alone, true when exactly one row went; a row already marked
  // deleted gives true and runs nothing; a missing row or query gives false. Database errors (a
  // row still referenced under ON DELETE RESTRICT) pass on with the row left unmarked.
  bool DeleteItem(const std::shared_ptr<TRowInterface>& item, db::Query* q) { return TBase::DeleteItem(item, q); }

 protected:
  // The whole table, as ReadData: ReadProjectData of the reference tables that offer it.
  int32_t ReadWholeTable(db::Query& q) { return TBase::ReadData(q); }

 private:
  static TDescription CheckedReference(TDescription description) {
    if (description.DeleteRule != TNorvaneDeleteRule::ReferenceRow) {
      throw std::invalid_argument(description.TableName + ": a reference table deletes by the reference rule");
    }
    return description;
  }
};

}  // namespace quillon
