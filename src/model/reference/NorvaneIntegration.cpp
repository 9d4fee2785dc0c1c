#include "model/reference/NorvaneIntegration.h"

#include <utility>

namespace quillon {

template class TNorvaneTableData<TNorvaneIntegrationDefItem>;
template class TNorvaneReferenceTableData<TNorvaneIntegrationDefItem>;
template class TNorvaneTableData<TNorvaneIntegrationInstanceItem>;
template class TNorvaneReferenceTableData<TNorvaneIntegrationInstanceItem>;

namespace {

using D = TNorvaneIntegrationDefItem;
using I = TNorvaneIntegrationInstanceItem;

TNorvaneTableDescription<D> IntegrationDefDescription() {
  using C = TNorvaneColumns<D>;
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
  auto d = NorvaneReferenceDescription<D>(
      "IntegrationDef", "TNorvaneIntegrationDefData", "KeyId", "KeyId", {"", "SELECT", "SELECT"},
      "UPDATE quillon.IntegrationDef SET UUID = :P0, Name = :P1, Version = :P2, Description = :P3, Link = :P4, "
      "Meta = :P5, Definition = :P6 WHERE KeyId = :P7;",
      std::move(full), std::move(demo));
  d.Columns = {
      C::Text("UUID", &D::SetUUID, &D::GetUUID),
      C::Text("Name", &D::SetName, &D::GetName),
      C::Text("Version", &D::SetVersion, &D::GetVersion),
      C::Text("Description", &D::SetDescription, &D::GetDescription),
      C::Text("Link", &D::SetLink, &D::GetLink),
      C::Text("Meta", &D::SetMeta, &D::GetMeta),
      C::Text("Definition", &D::SetDefintion, &D::GetDefintion),
  };
  d.Id = &D::GetKeyId;
  return d;
}

TNorvaneTableDescription<I> IntegrationInstanceDescription() {
  using C = TNorvaneColumns<I>;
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
  auto d = NorvaneReferenceDescription<I>(
      "IntegrationInstance", "TNorvaneIntegrationInstanceData", "KeyId", "KeyId", {"", "SELECT", "SELECT"},
      "UPDATE quillon.IntegrationInstance SET DefId = :P0, InstanceUUID = :P1, DefUUID = :P2, Active = :P3, "
      "Name = :P4, Notes = :P5, SettingsData = :P6 WHERE KeyId = :P7;",
      std::move(full), std::move(demo));
  d.Columns = {
      C::Integer("DefId", &I::SetDefId, &I::GetDefId),
      C::Text("InstanceUUID", &I::SetInstanceUUID, &I::GetInstanceUUID),
      C::Text("DefUUID", &I::SetDefUUID, &I::GetDefUUID),
      // Stored as the text "true" or "false" in both dialects (a boolean parameter would reach a
      // SQLite text column as 1 or 0, which would read back as inactive).
      C::Custom(
          "Active", db::FieldType::Text,
          [](I& row, const db::Field& f, const TNorvaneReadOptions&) {
            row.SetActive(!f.IsNull() && NorvaneIntegrationActiveFromText(f.AsString()));
          },
          [](const I& row, int32_t) { return db::Value(std::string(row.GetActive() ? "true" : "false")); }),
      C::Text("Name", &I::SetName, &I::GetName),
      C::Text("Notes", &I::SetNotes, &I::GetNotes),
      C::Text("SettingsData", &I::SetSettingsData, &I::GetSettingsData),
  };
  d.Id = &I::GetKeyId;
  return d;
}

}  // namespace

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
  const int32_t id = InsertRow(kInsert, {db::Value(name), db::Value(uuid), db::Value(definition)}, 0);
  std::shared_ptr<TNorvaneIntegrationDefItem> row = AddRow(id);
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
  const int32_t id =
      InsertRow(kInsert, {db::Value(defId), db::Value(name), db::Value(instanceUuid), db::Value(defUuid)}, 0);
  std::shared_ptr<TNorvaneIntegrationInstanceItem> row = AddRow(id);
  row->InitNew(defId, name, instanceUuid, defUuid);
  return row;
}

}  // namespace quillon
