/*
 * Describes the ConfigurationSettings table to the shared reference-table base, which does the
 * reading and saving, and adds the insert of a new setting. The description pairs each text column
 * with its accessors on the row. NewItem stores only the name; the value and type are left for the
 * caller to set and a later save to write.
 */
#include "model/reference/NorvaneConfigurationSettings.h"

#include <utility>

namespace quillon {

template class TNorvaneTableData<TNorvaneConfigurationSettingsItem>;
template class TNorvaneReferenceTableData<TNorvaneConfigurationSettingsItem>;

namespace {

using S = TNorvaneConfigurationSettingsItem;

TNorvaneTableDescription<S> ConfigurationSettingsDescription() {
  using C = TNorvaneColumns<S>;
  std::vector<std::vector<std::string>> full = {{
      "CREATE TABLE IF NOT EXISTS quillon.ConfigurationSettings(",
      "\tSettingId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tSettingName\tTEXT,",
      "\tSettingValue\tTEXT,",
      "\tTypeDescriptor\tTEXT",
      ");",
  }};
  // Must come before full is moved into the description below.
  auto demo = NorvaneReferenceDemoSteps(full);
  auto d = NorvaneReferenceDescription<S>(
      "ConfigurationSettings", "TNorvaneConfigurationSettingsData", "SettingId", "SettingId", {"", "SELECT", "SELECT"},
      "UPDATE quillon.ConfigurationSettings SET SettingName = :P0,  SettingValue = :P1,  TypeDescriptor = :P2  WHERE "
      "SettingId = :P3;",
      std::move(full), std::move(demo));
  // Same order as :P0 to :P2 in the UPDATE above; the id follows as :P3.
  d.Columns = {
      C::Text("SettingName", &S::SetSettingName, &S::GetSettingName),
      C::Text("SettingValue", &S::SetSettingValue, &S::GetSettingValue),
      C::Text("TypeDescriptor", &S::SetTypeDescriptor, &S::GetTypeDescriptor),
  };
  d.Id = &S::GetSettingId;
  return d;
}

}  // namespace

TNorvaneConfigurationSettingsData::TNorvaneConfigurationSettingsData(db::Query& q)
    : TNorvaneReferenceTableData(q, ConfigurationSettingsDescription()) {}

std::shared_ptr<INorvaneConfigurationSettingsItem> TNorvaneConfigurationSettingsData::NewItem(const std::string& name) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.ConfigurationSettings(SettingName) VALUES (:P1) RETURNING SettingId;",
      "",
      "INSERT INTO ConfigurationSettings(SettingName) VALUES (:P1);",
  };
  // The insert runs first because AddRow needs the id it returns; if it throws, no row is added.
  std::shared_ptr<TNorvaneConfigurationSettingsItem> row = AddRow(InsertRow(kInsert, {db::Value(name)}, 0));
  // The fresh row's name is empty, so a name such as "x" differs and marks the row, while an empty
  // name leaves it unmarked.
  row->SetSettingName(name);
  return row;
}

}  // namespace quillon
