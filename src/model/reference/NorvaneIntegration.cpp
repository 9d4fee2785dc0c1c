/*
 * Connects the IntegrationDef and IntegrationInstance tables to the shared reference-table code.
 * Each table has a description with its creation steps, rights, UPDATE text and column accessors,
 * which the table's constructor passes to the base class. Both NewItem methods work in the same
 * order: insert in the database, add a row under the returned id, then copy the inserted values
 * into that row. An instance points to its definition through DefId, so a definition has to be
 * stored before its instances.
 */
#include "model/reference/NorvaneIntegration.h"

#include <utility>

namespace quillon {

// These instantiations answer the extern template declarations in the header; without them, code
// that relies on those declarations would not link.
template class TNorvaneTableData<TNorvaneIntegrationDefItem>;
template class TNorvaneReferenceTableData<TNorvaneIntegrationDefItem>;
template class TNorvaneTableData<TNorvaneIntegrationInstanceItem>;
template class TNorvaneReferenceTableData<TNorvaneIntegrationInstanceItem>;

namespace {

using IntegrationDef = TNorvaneIntegrationDefItem;
using IntegrationInstance = TNorvaneIntegrationInstanceItem;

TNorvaneTableDescription<IntegrationDef> IntegrationDefDescription() {
  using C = TNorvaneColumns<IntegrationDef>;
  // UUID is UNIQUE, so inserting a definition under a UUID already stored fails, and so does
  // changing a row to one.
  std::vector<std::vector<std::string>> full = {{
      "CREATE TABLE IF NOT EXISTS quillon.IntegrationDef(",
      "\tKeyId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tUUID\t\tTEXT UNIQUE,",
      "\tName\t\tTEXT,",
      "\tVersion\t\tTEXT,",
      "\tDescription\tTEXT,",
      "\tLink\t\tTEXT,",
      "\tMeta\t\tTEXT,",
      "\tDefinition\tTEXT",
      ");",
      "",
  }};
  auto demo = NorvaneReferenceDemoSteps(full);
  // Both non-empty rights texts grant SELECT alone: those levels can read definitions, but NewItem
  // and saves need a level with more rights.
  auto d = NorvaneReferenceDescription<IntegrationDef>(
      "IntegrationDef", "TNorvaneIntegrationDefData", "KeyId", "KeyId", {"", "SELECT", "SELECT"},
      "UPDATE quillon.IntegrationDef SET UUID = :P0, Name = :P1, Version = :P2, Description = :P3, Link = :P4, "
      "Meta = :P5, Definition = :P6 WHERE KeyId = :P7;",
      std::move(full), std::move(demo));
  d.Columns = {
      C::Text("UUID", &IntegrationDef::SetUUID, &IntegrationDef::GetUUID),
      C::Text("Name", &IntegrationDef::SetName, &IntegrationDef::GetName),
      C::Text("Version", &IntegrationDef::SetVersion, &IntegrationDef::GetVersion),
      C::Text("Description", &IntegrationDef::SetDescription, &IntegrationDef::GetDescription),
      C::Text("Link", &IntegrationDef::SetLink, &IntegrationDef::GetLink),
      C::Text("Meta", &IntegrationDef::SetMeta, &IntegrationDef::GetMeta),
      C::Text("Definition", &IntegrationDef::SetDefintion, &IntegrationDef::GetDefintion),
  };
  d.Id = &IntegrationDef::GetKeyId;
  return d;
}

TNorvaneTableDescription<IntegrationInstance> IntegrationInstanceDescription() {
  using C = TNorvaneColumns<IntegrationInstance>;
  // DefId refers to IntegrationDef, so that table must be created first. ON DELETE RESTRICT makes
  // the database refuse to delete a definition while an instance still points to it.
  std::vector<std::vector<std::string>> full = {{
      "CREATE TABLE IF NOT EXISTS quillon.IntegrationInstance(",
      "\tKeyId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tDefId\t\tINTEGER NOT NULL REFERENCES IntegrationDef (KeyId) ON DELETE RESTRICT,",
      "\tInstanceUUID\tTEXT UNIQUE,",
      "\tDefUUID\t\tTEXT,",
      "\tActive\t\tTEXT,",
      "\tName\t\tTEXT,",
      "\tNotes\t\tTEXT,",
      "\tSettingsData\tTEXT",
      ");",
      "",
  }};
  auto demo = NorvaneReferenceDemoSteps(full);
  auto d = NorvaneReferenceDescription<IntegrationInstance>(
      "IntegrationInstance", "TNorvaneIntegrationInstanceData", "KeyId", "KeyId", {"", "SELECT", "SELECT"},
      "UPDATE quillon.IntegrationInstance SET DefId = :P0, InstanceUUID = :P1, DefUUID = :P2, Active = :P3, "
      "Name = :P4, Notes = :P5, SettingsData = :P6 WHERE KeyId = :P7;",
      std::move(full), std::move(demo));
  // Listed in the order of the UPDATE's parameters, DefId as :P0 up to SettingsData as :P6, with
  // the key last as :P7. A new column needs its place in both, and the key's number moves up.
  d.Columns = {
      C::Integer("DefId", &IntegrationInstance::SetDefId, &IntegrationInstance::GetDefId),
      C::Text("InstanceUUID", &IntegrationInstance::SetInstanceUUID, &IntegrationInstance::GetInstanceUUID),
      C::Text("DefUUID", &IntegrationInstance::SetDefUUID, &IntegrationInstance::GetDefUUID),
      // Stored as the text "true" or "false" in both dialects (a boolean parameter would reach a
      // SQLite text column as 1 or 0, which would read back as inactive).
      C::Custom(
          "Active", db::FieldType::Text,
          [](IntegrationInstance& row, const db::Field& f, const TNorvaneReadOptions&) {
            // The null test comes first, so a NULL is never read as text. NewItem leaves Active
            // NULL, so a new instance reads back as inactive, which is also the item's start
            // value.
            row.SetActive(!f.IsNull() && NorvaneIntegrationActiveFromText(f.AsString()));
          },
          [](const IntegrationInstance& row, int32_t) {
            // Only the first letter counts on reading, so "true" comes back as true and "false",
            // starting with f, as false.
            return db::Value(std::string(row.GetActive() ? "true" : "false"));
          }),
      C::Text("Name", &IntegrationInstance::SetName, &IntegrationInstance::GetName),
      C::Text("Notes", &IntegrationInstance::SetNotes, &IntegrationInstance::GetNotes),
      C::Text("SettingsData", &IntegrationInstance::SetSettingsData, &IntegrationInstance::GetSettingsData),
  };
  d.Id = &IntegrationInstance::GetKeyId;
  return d;
}

}  // namespace

// Looks at the first character only and skips no blanks: "Yes" and "t" give true, while "on", "1"
// and " true" with a leading blank give false. The empty test must stay first because front() on
// an empty string is undefined.
bool NorvaneIntegrationActiveFromText(const std::string& text) {
  if (text.empty()) return false;
  const char c = text.front();
  return c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

TNorvaneIntegrationDefData::TNorvaneIntegrationDefData(db::Query& q)
    : TNorvaneReferenceTableData(q, IntegrationDefDescription()) {}

std::shared_ptr<TNorvaneIntegrationDefItem> TNorvaneIntegrationDefData::NewItem(const std::string& name,
                                                                                const std::string& uuid,
                                                                                const std::string& definition) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.IntegrationDef(Name, UUID, Definition) VALUES (:P0, :P1, :P2) RETURNING KeyId;",
      "",
      "INSERT INTO IntegrationDef(Name, UUID, Definition) VALUES (:P0, :P1, :P2);",
  };
  // The values are bound in the order name, uuid, definition. This differs from the UPDATE text,
  // where UUID is :P0 and Name is :P1, so the two lists can't be swapped.
  const int32_t id = InsertRow(kInsert, {db::Value(name), db::Value(uuid), db::Value(definition)}, 0);
  std::shared_ptr<TNorvaneIntegrationDefItem> row = AddRow(id);
  // AddRow gets nothing but the id, so the texts are copied in here. Version, Description, Link
  // and Meta were not inserted and stay empty in the row.
  row->InitNew(name, uuid, definition);
  return row;
}

TNorvaneIntegrationInstanceData::TNorvaneIntegrationInstanceData(db::Query& q)
    : TNorvaneReferenceTableData(q, IntegrationInstanceDescription()) {}

std::shared_ptr<TNorvaneIntegrationInstanceItem> TNorvaneIntegrationInstanceData::NewItem(
    int32_t defId, const std::string& name, const std::string& instanceUuid, const std::string& defUuid) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.IntegrationInstance(DefId, Name, InstanceUUID, DefUUID) VALUES (:P0, :P1, :P2, :P3) "
      "RETURNING KeyId;",
      "",
      "INSERT INTO IntegrationInstance(DefId, Name, InstanceUUID, DefUUID) VALUES (:P0, :P1, :P2, :P3)",
  };
  // Nothing here checks that defId exists; that is left to the foreign key. defUuid is stored as
  // given and is not compared with the UUID of that definition.
  const int32_t id =
      InsertRow(kInsert, {db::Value(defId), db::Value(name), db::Value(instanceUuid), db::Value(defUuid)}, 0);
  std::shared_ptr<TNorvaneIntegrationInstanceItem> row = AddRow(id);
  // Keeps the row equal to what was inserted. Notes and SettingsData stay empty and Active stays
  // false until they are set.
  row->InitNew(defId, name, instanceUuid, defUuid);
  return row;
}

}  // namespace quillon
