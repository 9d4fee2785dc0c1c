/*
 * Describes the configuration-settings table for PostgreSQL and SQLite and runs a small registry
 * over it. New settings are inserted at once, while later edits stay in the shared row objects
 * until SaveToStorage writes them. The settings table is put first in the table list, so it is
 * saved before whatever a test registers. Inserts and saves share one query object.
 */
#include "TestRegistry.h"

#include <exception>

#include "core/LogPrint.h"

namespace quillon::test {

namespace {

using R = TTestConfigurationSettingsItem;

TNorvaneTableDescription<R> SettingsDescription() {
  using C = TNorvaneColumns<R>;
  TNorvaneTableDescription<R> d;
  d.TableName = "ConfigurationSettings";
  d.ClassName = "TNorvaneConfigurationSettingsData";
  d.KeyColumn = "SettingId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT", "SELECT", "ALL PRIVILEGES"};
  d.Columns = {
      C::Text("SettingName", &R::SetSettingName, &R::GetSettingName),
      C::Text("SettingValue", &R::SetSettingValue, &R::GetSettingValue),
      C::Text("TypeDescriptor", &R::SetTypeDescriptor, &R::GetTypeDescriptor),
  };
  d.Id = &R::GetSettingId;
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon.ConfigurationSettings";
  d.Full.Select = "SELECT * FROM quillon.ConfigurationSettings;";
  // The three entries of Columns fill :P0 to :P2 in their order and the key comes last as :P3, so
  // adding a column means renumbering here.
  d.Full.Update =
      "UPDATE quillon.ConfigurationSettings SET SettingName = :P0,  SettingValue = :P1,  TypeDescriptor = :P2  "
      "WHERE SettingId = :P3;";
  d.Full.DeleteWhere = "DELETE FROM quillon.ConfigurationSettings WHERE SettingId = ";
  // The Demo steps must be assigned after this copy, which would otherwise overwrite them; they
  // are written separately because the dialects declare the key differently.
  d.Demo = d.Full.WithoutSchemaPrefix();
  d.Full.CreateSteps = {{"CREATE TABLE IF NOT EXISTS quillon.ConfigurationSettings(",
                         "\tSettingId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,", "\tSettingName\tTEXT,",
                         "\tSettingValue\tTEXT,", "\tTypeDescriptor\tTEXT", ");"}};
  d.Demo.CreateSteps = {{"CREATE TABLE IF NOT EXISTS ConfigurationSettings(",
                         "\tSettingId\tINTEGER PRIMARY KEY AUTOINCREMENT,", "\tSettingName\tTEXT,",
                         "\tSettingValue\tTEXT,", "\tTypeDescriptor\tTEXT", ");"}};
  return d;
}

}  // namespace

TTestConfigurationSettingsData::TTestConfigurationSettingsData(db::Query& q)
    : TNorvaneTableData(q, SettingsDescription()) {}

std::shared_ptr<INorvaneConfigurationSettingsItem> TTestConfigurationSettingsData::NewItem(const std::string& name) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.ConfigurationSettings(SettingName) VALUES (:P1) RETURNING SettingId;",
      "",
      "INSERT INTO ConfigurationSettings(SettingName) VALUES (:P1);",
  };
  auto row = AddRow(InsertRow(kInsert, {db::Value(name)}, 0));
  row->SetSettingName(name);
  // Setting a non-empty name on the fresh row marked it changed, though the INSERT has already
  // stored it.
  row->SetIsUpdated(false);
  return row;
}

TTestRegistry::TTestRegistry(db::Query& q) : q_(q), settings_(std::make_shared<TTestConfigurationSettingsData>(q)) {
  tables_.push_back(settings_);
}

std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>> TTestRegistry::GetConfigurationSettingsList() const {
  std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>> list;
  for (const auto& [id, row] : settings_->Items()) list.push_back(row);
  return list;
}

std::shared_ptr<INorvaneConfigurationSettingsItem> TTestRegistry::NewConfigurationSettingsItem(
    const std::string& settingName) {
  return settings_->NewItem(settingName);
}

bool TTestRegistry::SaveToStorage() {
  ++saveCount_;
  bool ok = true;
  for (const auto& table : tables_) {
    try {
      TNorvaneWriteLogCategories categories;
      // The query is shared, so whatever the previous table or a failed save left in it is dropped
      // first.
      q_.Clear();
      table->UpdateSQL(q_, true, categories);
      // Reached only when UpdateSQL returned, so a table that threw adds no categories.
      saved_ |= categories;
    } catch (const std::exception& e) {
      LogPrint(table->GetTableName() + " save failed: " + e.what(), LogPrintLevel_Error);
      ok = false;
    }
  }
  return ok;
}

}  // namespace quillon::test
