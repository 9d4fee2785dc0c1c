// Round trips of the work-type, category, favourite, configuration-settings and integration
// tables in both dialects, with each table's own rules.

#include <gtest/gtest.h>

#include <string>

#include "model/support/ReferenceTestDatabase.h"
#include "core/db/DatabaseError.h"

namespace quillon::test {
namespace {

// Saves rows of the remaining reference tables and reads them back, mostly through a second
// connection and a new table object so that the values must have passed through the database. The
// fixture builds a database with all tables before each test, and Save runs the UPDATE at once.
// Around the round trips the tests pin what the tables leave to the database: deletes that spread
// to dependent rows, unique and reference constraints that surface as DatabaseError, and row
// objects that learn of such changes only through the next ReadData.
class ReferenceTablesTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_REFERENCE_DIALECT(GetParam());
    db_ = std::make_unique<ReferenceTestDatabase>(GetParam());
    tables_ = std::make_unique<ReferenceTables>(db_->MainQuery());
    db_->CreateAll(*tables_);
  }
  db::Query& Q() { return db_->MainQuery(); }
  // Executes at once, so the marks are cleared on return, and drops the categories. Tests that
  // care about the stamp call UpdateSQL themselves.
  template <class Table>
  void Save(Table& table) {
    TNorvaneWriteLogCategories categories;
    table.UpdateSQL(Q(), true, categories);
  }

  // Must stay above tables_, which is built on its query and has to be destroyed first.
  std::unique_ptr<ReferenceTestDatabase> db_;
  std::unique_ptr<ReferenceTables> tables_;
};

TEST_P(ReferenceTablesTest, WorkTypeTreeRoundTripsAndDeletingAParentTakesItsSubtree) {
  TNorvaneWorkTypeData& types = tables_->WorkType;
  auto top = types.NewItem("Engineering", nullptr);
  auto child = types.NewItem("Design", top);
  auto grandchild = types.NewItem("Review", child);
  top->SetDescription("All engineering");
  Save(types);
  const std::string p = db_->Prefix();
  // A top-level entry has parent 0 in memory but NULL in the table, so a reference to a row with
  // id 0 never arises.
  EXPECT_EQ(db_->Count("WorkType", "WorkTypeId = " + std::to_string(top->GetWorkTypeId()) + " AND Parent IS NULL"), 1);

  db::Query q(db_->Connect());
  TNorvaneWorkTypeData other(q);
  // The seed entry plus the three made above.
  EXPECT_EQ(other.ReadProjectData(q, 12345), 4);  // the whole table, whatever the project
  EXPECT_EQ(other.FindItem(top->GetWorkTypeId())->GetParent(), 0);
  EXPECT_EQ(other.FindItem(top->GetWorkTypeId())->GetDescription(), "All engineering");
  EXPECT_EQ(other.FindItem(child->GetWorkTypeId())->GetParent(), top->GetWorkTypeId());
  EXPECT_EQ(other.FindItem(grandchild->GetWorkTypeId())->GetWorkTypeName(), "Review");

  // Only the object passed in is marked. The database removes the child and grandchild along with
  // their parent, and the read below finds them missing and marks them.
  EXPECT_TRUE(types.DeleteItem(top, &Q()));
  EXPECT_FALSE(child->GetIsDeleted());  // until the next read
  types.ReadData(Q());
  EXPECT_TRUE(top->GetIsDeleted());
  EXPECT_TRUE(child->GetIsDeleted());
  EXPECT_TRUE(grandchild->GetIsDeleted());
  // What remains is the seed entry.
  EXPECT_EQ(db_->Count("WorkType"), 1);
}

TEST_P(ReferenceTablesTest, NewCategorySavesWholeWithSortOrderZero) {
  TNorvaneCategoryData& categories = tables_->Category;
  auto internal = categories.NewItem("Internal");
  Save(categories);
  // The test never set a sort order, so the 0 comes from the new row itself, as a number and not
  // as NULL.
  EXPECT_EQ(db_->Count("Category", "CategoryName = 'Internal' AND SortOrder = 0"), 1);
  internal->SetSortOrder(3);
  internal->SetDescription("Our own");
  Save(categories);
  db::Query q(db_->Connect());
  TNorvaneCategoryData other(q);
  other.ReadData(q);
  auto back = other.FindItem(internal->GetCategoryId());
  EXPECT_EQ(back->GetSortOrder(), 3);
  EXPECT_EQ(back->GetDescription(), "Our own");
  // Loading a row must not leave it marked, or the next save would write back everything that was
  // read.
  EXPECT_FALSE(back->GetIsUpdated());
}

TEST_P(ReferenceTablesTest, FavouritesFollowTheActivePersonAndStampNoCategory) {
  TNorvaneFavouriteActData& favourites = tables_->Favourites;
  const int32_t ann = tables_->Persons.NewItem("AN")->GetPersonID();
  const int32_t bob = tables_->Persons.NewItem("BO")->GetPersonID();
  const int32_t write = db_->InsertActivity("Write");
  const int32_t test = db_->InsertActivity("Test");
  auto annWrite = favourites.NewItem(ann, write);
  auto bobTest = favourites.NewItem(bob, test);
  EXPECT_GT(annWrite->GetTimeStamp(), 0);

  // From here on both favourites point at the same activity, which the delete at the end relies
  // on.
  annWrite->SetActId(test);
  TNorvaneWriteLogCategories categories;
  favourites.UpdateSQL(Q(), true, categories);
  EXPECT_TRUE(categories.IsEmpty());
  EXPECT_FALSE(annWrite->GetIsUpdated());

  EXPECT_EQ(favourites.ReadData(Q()), 2);
  // Narrows ReadData to one person. Bob's row is still in the database, but because the read does
  // not return it, its object is marked deleted. Here the mark means "not in the last read" and
  // not "gone".
  favourites.SetActivePerson(ann);
  EXPECT_EQ(favourites.ReadData(Q()), 1);
  EXPECT_FALSE(annWrite->GetIsDeleted());
  EXPECT_EQ(annWrite->GetActId(), test);
  EXPECT_TRUE(bobTest->GetIsDeleted());
  // Person 0 lifts the filter. The next read finds Bob's row again and clears the mark on the same
  // object.
  favourites.SetActivePerson(0);
  EXPECT_EQ(favourites.ReadData(Q()), 2);
  EXPECT_FALSE(bobTest->GetIsDeleted());

  const std::string sql = favourites.GetExportUserDataSQL(ann);
  const std::string p = db_->Prefix();
  EXPECT_EQ(sql, "SELECT personid, actname, timeselected FROM " + p + "FavouriteAct   LEFT JOIN " + p +
                     "activities on activities.actid = FavouriteAct.actid  WHERE personid = " + std::to_string(ann) +
                     ";");
  // Runs the text as well as comparing it. The first column selected is personid, so the scalar is
  // Ann's id.
  EXPECT_EQ(db_->Scalar(sql).AsInt32(), ann);

  // No activity has this id, so the insert inside NewItem fails and the error reaches the caller.
  EXPECT_THROW(favourites.NewItem(ann, 999999), db::DatabaseError);
  // Both favourites refer to this activity since Ann's was changed above, so deleting it takes
  // both rows with it and the count drops to 0.
  db_->Exec("DELETE FROM " + p + "Activities WHERE ActId = " + std::to_string(test) + ";");
  EXPECT_EQ(db_->Count("FavouriteAct"), 0);
}

TEST_P(ReferenceTablesTest, SettingsRoundTripAndUnchangedValuesWriteNothing) {
  TNorvaneConfigurationSettingsData& settings = tables_->Settings;
  auto currency = settings.NewItem("Currency");
  // A character outside ASCII, so the text encoding is tested on the way in and on the way out.
  currency->SetSettingValue("\u00a4");
  currency->SetTypeDescriptor("string");
  Save(settings);
  db::Query q(db_->Connect());
  TNorvaneConfigurationSettingsData other(q);
  EXPECT_EQ(other.ReadData(q), 1);
  auto back = other.FindItem(currency->GetSettingId());
  EXPECT_EQ(back->GetSettingName(), "Currency");
  EXPECT_EQ(back->GetSettingValue(), "\u00a4");
  EXPECT_EQ(back->GetTypeDescriptor(), "string");
  // Equal to the value just read, so the setter leaves the row unmarked and the save has nothing
  // to write.
  back->SetSettingValue("\u00a4");
  TNorvaneWriteLogCategories categories;
  EXPECT_TRUE(other.UpdateSQL(q, true, categories).IsEmpty());
  EXPECT_TRUE(categories.IsEmpty());
  EXPECT_TRUE(settings.DeleteItem(currency, &Q()));
  EXPECT_EQ(db_->Count("ConfigurationSettings"), 0);
}

TEST_P(ReferenceTablesTest, NewIntegrationRowsKeepTheirInsertedValuesThroughLaterSaves) {
  auto def = tables_->IntegrationDefs.NewItem("Tracker", "uuid-def", "{\"kind\":1}");
  EXPECT_EQ(def->GetName(), "Tracker");
  EXPECT_EQ(def->GetUUID(), "uuid-def");
  EXPECT_EQ(def->GetDefintion(), "{\"kind\":1}");
  auto instance = tables_->IntegrationInstances.NewItem(def->GetKeyId(), "Main", "uuid-inst", "uuid-def");
  // NewItem also places its arguments in the row object. The UPDATE sets every column from that
  // object, so a value missing there would be blanked by the first save.
  EXPECT_EQ(instance->GetDefId(), def->GetKeyId());

  // An edit before any read writes the whole row: the inserted values must survive it.
  def->SetVersion("2");
  instance->SetActive(true);
  instance->SetSettingsData("{\"url\":\"x\"}");
  Save(tables_->IntegrationDefs);
  Save(tables_->IntegrationInstances);

  db::Query q(db_->Connect());
  TNorvaneIntegrationDefData defs(q);
  TNorvaneIntegrationInstanceData instances(q);
  defs.ReadData(q);
  instances.ReadData(q);
  auto defBack = defs.FindItem(def->GetKeyId());
  EXPECT_EQ(defBack->GetName(), "Tracker");
  EXPECT_EQ(defBack->GetUUID(), "uuid-def");
  EXPECT_EQ(defBack->GetVersion(), "2");
  EXPECT_EQ(defBack->GetDefintion(), "{\"kind\":1}");
  auto back = instances.FindItem(instance->GetKeyId());
  EXPECT_EQ(back->GetDefId(), def->GetKeyId());
  EXPECT_EQ(back->GetName(), "Main");
  EXPECT_EQ(back->GetInstanceUUID(), "uuid-inst");
  EXPECT_EQ(back->GetDefUUID(), "uuid-def");
  EXPECT_TRUE(back->GetActive());
  EXPECT_EQ(back->GetSettingsData(), "{\"url\":\"x\"}");
  // The flag is stored as text, and a save writes it as 'true'.
  EXPECT_EQ(db_->Count("IntegrationInstance", "Active = 'true'"), 1);
}

TEST_P(ReferenceTablesTest, IntegrationConstraintsAndActiveTexts) {
  auto def = tables_->IntegrationDefs.NewItem("A", "same", "");
  // The UUID is already taken by the first definition, and the table allows each one only once.
  EXPECT_THROW(tables_->IntegrationDefs.NewItem("B", "same", ""), db::DatabaseError);
  EXPECT_EQ(tables_->IntegrationDefs.Items().size(), 1u);  // a failed insert adds nothing
  auto other = tables_->IntegrationDefs.NewItem("C", "other", "");
  auto instance = tables_->IntegrationInstances.NewItem(def->GetKeyId(), "I", "iu", "same");
  // No definition has this key, so the reference check refuses the instance.
  EXPECT_THROW(tables_->IntegrationInstances.NewItem(999999, "J", "ju", ""), db::DatabaseError);
  // The instance still refers to this definition. The refusal arrives as an exception, not as
  // false, and the row stays unmarked.
  EXPECT_THROW(tables_->IntegrationDefs.DeleteItem(def, &Q()), db::DatabaseError);
  EXPECT_FALSE(def->GetIsDeleted());

  // DefId alone writes nothing; with another change the whole row goes, DefId included.
  instance->SetDefId(other->GetKeyId());
  TNorvaneWriteLogCategories categories;
  EXPECT_TRUE(tables_->IntegrationInstances.UpdateSQL(Q(), true, categories).IsEmpty());
  instance->SetNotes("moved");
  Save(tables_->IntegrationInstances);
  EXPECT_EQ(db_->Count("IntegrationInstance", "DefId = " + std::to_string(other->GetKeyId())), 1);

  const std::string where = " WHERE KeyId = " + std::to_string(instance->GetKeyId()) + ";";
  // The same row object is reread for each text. 'true', 'Yes' and 'T' count as active; 'false',
  // 'no' and NULL do not.
  for (const auto& [text, active] : std::vector<std::pair<std::string, bool>>{
           {"'true'", true}, {"'Yes'", true}, {"'T'", true}, {"'false'", false}, {"'no'", false}, {"NULL", false}}) {
    db_->Exec("UPDATE " + db_->Prefix() + "IntegrationInstance SET Active = " + text + where);
    tables_->IntegrationInstances.ReadData(Q());
    EXPECT_EQ(instance->GetActive(), active) << text;
  }
  EXPECT_TRUE(tables_->IntegrationInstances.DeleteItem(instance, &Q()));
  // This delete threw earlier. It succeeds now because the instance was moved to the other
  // definition and has since been deleted.
  EXPECT_TRUE(tables_->IntegrationDefs.DeleteItem(def, &Q()));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ReferenceTablesTest, ::testing::ValuesIn(ReferenceDialects()),
                         ReferenceDialectName);

}  // namespace
}  // namespace quillon::test
