/*
 * Runs the registry and its settings table against a real database, once per dialect. Each test
 * changes rows through the registry or behind its back with plain SQL, then compares the row
 * objects' marks with what a COUNT query finds in the table. The fixture builds a new database,
 * registry and settings table for every test, so counts start from zero.
 */
#include "TestRegistry.h"

#include <gtest/gtest.h>

#include <memory>

#include "DataTestDatabase.h"
#include "WidgetTables.h"

namespace quillon::test {
namespace {

// The registry double over the configuration-settings table: the services the core relies on,
// and the reference-table rules of the shared machinery (setters that mark only real changes,
// DeleteItem that wants exactly one row).
class RegistryServicesTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The skip comes first so that no database is opened for a dialect that has no server. The
  // settings table is created last, because its description comes from the registry.
  void SetUp() override {
    QUILLON_SKIP_DIALECT_WITHOUT_SERVER(GetParam());
    db_ = std::make_unique<DataTestDatabase>(GetParam());
    registry_ = std::make_unique<TTestRegistry>(db_->MainQuery());
    db_->CreateTable(registry_->Settings());
  }
  int64_t Count(const std::string& where) {
    return db_->Scalar("SELECT COUNT(*) FROM " + db_->Prefix() + "ConfigurationSettings WHERE " + where + ";").AsInt64();
  }

  // Declared before the registry so that it is destroyed after it: the registry keeps a reference
  // to this database's query.
  std::unique_ptr<DataTestDatabase> db_;
  std::unique_ptr<TTestRegistry> registry_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, RegistryServicesTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         DialectName);

TEST_P(RegistryServicesTest, NewSettingsAreStoredAtOnceAndSavedWhenTheirTextChanges) {
  INorvaneDataRegistryServices& services = *registry_;
  auto currency = services.NewConfigurationSettingsItem("Currency");
  EXPECT_GT(currency->GetSettingId(), 0);
  EXPECT_EQ(currency->GetSettingName(), "Currency");
  EXPECT_FALSE(currency->GetIsUpdated());
  // Counted before any save, which proves that the INSERT ran when the item was created.
  EXPECT_EQ(Count("SettingName = 'Currency' AND SettingId = " + std::to_string(currency->GetSettingId())), 1);
  ASSERT_EQ(services.GetConfigurationSettingsList().size(), 1u);
  // Compares pointers: the list is built anew on each call but holds the same row objects, so
  // edits made through it reach the save.
  EXPECT_EQ(services.GetConfigurationSettingsList().front(), currency);

  currency->SetSettingName("Currency");
  EXPECT_FALSE(currency->GetIsUpdated()) << "the same text is no change";
  currency->SetSettingValue("\u00a4");
  currency->SetTypeDescriptor("string");
  EXPECT_TRUE(currency->GetIsUpdated());

  EXPECT_TRUE(services.SaveToStorage());
  EXPECT_FALSE(currency->GetIsUpdated());
  EXPECT_EQ(registry_->SavedCategories(), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
  EXPECT_EQ(Count("SettingValue = '\u00a4' AND TypeDescriptor = 'string'"), 1);

  registry_->SetScenarioLevel(3);
  EXPECT_EQ(services.GetScenarioLevel(), 3);
}

TEST_P(RegistryServicesTest, AFailedSaveReportsFalseAndKeepsTheRowsForTheNextSave) {
  auto setting = registry_->NewConfigurationSettingsItem("UseLongPlan");
  setting->SetSettingValue("True");
  // With the table gone the UPDATE throws; SaveToStorage turns that into false, and the row keeps
  // its change mark.
  db_->Exec("DROP TABLE " + db_->Prefix() + "ConfigurationSettings;");
  EXPECT_FALSE(registry_->SaveToStorage());
  EXPECT_TRUE(setting->GetIsUpdated());
  EXPECT_TRUE(registry_->SavedCategories().IsEmpty());
}

TEST_P(RegistryServicesTest, AReferenceRowIsDeletedOnlyWhenExactlyOneRowGoes) {
  TTestConfigurationSettingsData& settings = registry_->Settings();
  auto kept = registry_->NewConfigurationSettingsItem("Kept");
  auto removed = registry_->NewConfigurationSettingsItem("Removed");
  auto vanished = registry_->NewConfigurationSettingsItem("Vanished");
  // Removes the stored row behind the registry's back, so the row object stays but its later
  // DELETE matches nothing.
  db_->Exec("DELETE FROM " + db_->Prefix() + "ConfigurationSettings WHERE SettingName = 'Vanished';");

  EXPECT_TRUE(settings.DeleteItem(removed, &db_->MainQuery()));
  EXPECT_TRUE(removed->GetIsDeleted());
  EXPECT_EQ(Count("SettingName = 'Removed'"), 0);

  db_->Exec("INSERT INTO " + db_->Prefix() + "ConfigurationSettings(SettingName) VALUES ('Later');");
  EXPECT_TRUE(settings.DeleteItem(removed, &db_->MainQuery())) << "already deleted: true, and no statement runs";

  EXPECT_FALSE(settings.DeleteItem(vanished, &db_->MainQuery())) << "no row went";
  EXPECT_FALSE(vanished->GetIsDeleted()) << "a reference row is marked deleted only on success";
  EXPECT_FALSE(kept->GetIsDeleted());
  // Three rows were inserted, 'Vanished' and 'Removed' went and 'Later' came: 3 - 2 + 1 = 2, so
  // the refused and repeated deletes touched no other row.
  EXPECT_EQ(Count("1 = 1"), 2);
}

TEST_P(RegistryServicesTest, SavesEveryRegisteredTableAndMergesTheirCategories) {
  auto widgets = std::make_shared<TNorvaneWidgetsData>(db_->MainQuery());
  auto sprockets = std::make_shared<TNorvaneSprocketsData>(db_->MainQuery());
  // Widgets must exist before Sprockets, whose CREATE TABLE refers to it.
  db_->CreateTable(*widgets);
  db_->CreateTable(*sprockets);
  registry_->Register(widgets);
  registry_->Register(sprockets);

  // The new widget is unmarked, so the position set next is its only pending change. The sprocket
  // needs no further edit, since its NewItem leaves it marked.
  auto widget = widgets->NewItem("w", registry_->GetScenarioLevel());
  widget->SetPositionX(3);
  sprockets->NewItem(widget->GetWidgetId(), 0, "s", registry_->GetScenarioLevel());
  registry_->NewConfigurationSettingsItem("Untouched");

  EXPECT_TRUE(registry_->SaveToStorage());
  // Widgets bring the structural category and sprockets the reports one, merged over the separate
  // saves.
  EXPECT_EQ(registry_->SavedCategories(), (TNorvaneWriteLogCategories{NWLC_STRUCTURAL, NWLC_REPORTS}));
  EXPECT_FALSE(widget->GetIsUpdated());
}

}  // namespace
}  // namespace quillon::test
