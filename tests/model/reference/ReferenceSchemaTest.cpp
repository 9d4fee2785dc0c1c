// Schema steps, seed rows, upgrade paths and the fixed answers (version, name, privileges) of the
// reference tables, in both dialects.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "model/support/ReferenceTestDatabase.h"

namespace quillon::test {
namespace {

// Checks how the reference tables come into being and grow. GetCreateSQL appends the script for
// one step and returns the version reached, and the test database applies such steps and records
// the version for each table. The tests create databases from nothing, then stop a table at
// version 1 with a wrapper, add a row and let the real table object finish the upgrade. Further
// down, a table of expected facts pins version, name and privileges for each table, and two tests
// compare the exact script lines of single steps for each edition.
class ReferenceSchemaTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override { QUILLON_SKIP_REFERENCE_DIALECT(GetParam()); }
};

// Creates all eight tables and reads them back. Four of them start with one seed row, and the
// other four must be empty.
TEST_P(ReferenceSchemaTest, NewDatabaseHoldsTheSeedRowsAndRecordsEveryVersion) {
  ReferenceTestDatabase db(GetParam());
  ReferenceTables t(db.MainQuery());
  db.CreateAll(t);

  for (const INorvaneDataInterface* table : std::vector<const INorvaneDataInterface*>{
           &t.HourCost, &t.Persons, &t.Category, &t.WorkType, &t.Favourites, &t.Settings, &t.IntegrationDefs,
           &t.IntegrationInstances}) {
    // Compares the version recorded in the database with the one the object reports, so a table
    // whose steps stop short of its own version shows up here by name.
    EXPECT_EQ(db.StoredVersion(table->GetTableName()), table->GetVersion()) << table->GetTableName();
  }

  // An ASSERT and not an EXPECT, because the next line dereferences begin(), which is invalid when
  // nothing was read.
  ASSERT_EQ(t.HourCost.ReadData(db.MainQuery()), 1);
  const auto& rate = *t.HourCost.Items().begin()->second;
  EXPECT_EQ(rate.GetCostCategory(), "Standard rate");
  EXPECT_DOUBLE_EQ(rate.GetHourCost(), 1.0);

  ASSERT_EQ(t.Persons.ReadData(db.MainQuery()), 1);
  const auto& someone = *t.Persons.Items().begin()->second;
  EXPECT_EQ(someone.GetFirstName(), "Someone");
  EXPECT_EQ(someone.GetLastName(), "Imaginary");
  EXPECT_EQ(someone.GetInitials(), "I");
  EXPECT_TRUE(someone.GetDeveloper());
  EXPECT_TRUE(someone.GetImaginary());
  EXPECT_TRUE(someone.GetRegular());
  // The seed statement fills only the names, initials, Developer and Imaginary. What is checked
  // from Regular onward comes from column defaults or from how the reader treats a column without
  // a value.
  EXPECT_FALSE(someone.GetVacant());
  EXPECT_FALSE(someone.GetTeam());
  EXPECT_FALSE(someone.GetManager());
  EXPECT_FALSE(someone.GetAdmin());
  EXPECT_DOUBLE_EQ(someone.GetAvailability(), 1.0);
  EXPECT_EQ(someone.GetHourCostId(), 0);
  EXPECT_EQ(someone.GetColor(), someone.GetPersonID());  // no stored colour
  EXPECT_FALSE(someone.GetIsUpdated());

  ASSERT_EQ(t.Category.ReadData(db.MainQuery()), 1);
  const auto& projects = *t.Category.Items().begin()->second;
  EXPECT_EQ(projects.GetCategoryName(), "Projects");
  EXPECT_EQ(projects.GetDescription(), "Default category for projects.");
  EXPECT_EQ(projects.GetSortOrder(), 0);

  ASSERT_EQ(t.WorkType.ReadData(db.MainQuery()), 1);
  const auto& other = *t.WorkType.Items().begin()->second;
  EXPECT_EQ(other.GetWorkTypeName(), "Other Work");
  EXPECT_EQ(other.GetDescription(), "Uncategorized work.");
  EXPECT_EQ(other.GetParent(), 0);

  EXPECT_EQ(t.Favourites.ReadData(db.MainQuery()), 0);
  EXPECT_EQ(t.Settings.ReadData(db.MainQuery()), 0);
  EXPECT_EQ(t.IntegrationDefs.ReadData(db.MainQuery()), 0);
  EXPECT_EQ(t.IntegrationInstances.ReadData(db.MainQuery()), 0);
}

// Stands for the persons or category table as an older program left it: only the first steps.
class OlderTable final : public INorvaneDataInterface {
 public:
  // Keeps a reference, so the wrapped table must outlive this object.
  OlderTable(INorvaneDataInterface& table, int32_t version) : table_(table), version_(version) {}
  int32_t GetVersion() const override { return version_; }
  std::string GetTableName() const override { return table_.GetTableName(); }
  std::string GetPrivileges(TNorvaneDataRoles role) const override { return table_.GetPrivileges(role); }
  // Saving, reading and shifting do nothing here; the wrapper exists only to be passed to
  // CreateTable.
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    // Stops the chain at version_. With version_ 1, a call from 0 is passed on and returns 1, and
    // a call from 1 returns 1 without adding to the script, which the caller takes as the end.
    return fromVersion >= version_ ? fromVersion : table_.GetCreateSQL(fromVersion, script);
  }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

 private:
  INorvaneDataInterface& table_;
  int32_t version_;
};

// Walks the persons table from version 1 to 4 with a row already in it, so each step has to cope
// with existing data and not only with an empty table.
TEST_P(ReferenceSchemaTest, PersonsUpgradeFromVersionOneAddsColumnsSeedAndWideColour) {
  ReferenceTestDatabase db(GetParam());
  ReferenceTables t(db.MainQuery());
  // Persons refers to HourCost, so that table is created first.
  db.CreateTable(t.HourCost);
  OlderTable persons1(t.Persons, 1);
  db.CreateTable(persons1);
  ASSERT_EQ(db.StoredVersion("Persons"), 1);
  db.Exec("INSERT INTO " + db.Prefix() + "Persons (FirstName, Initials) VALUES ('Old', 'OP');");
  // Only the row just inserted is there: version 1 has no seed person, who arrives with the step
  // from 1 to 2.
  EXPECT_EQ(db.Count("Persons"), 1);

  // The second argument is the version to start from, so the steps 1 to 2, 2 to 3 and 3 to 4 run
  // and the creation step does not.
  db.CreateTable(t.Persons, 1);
  EXPECT_EQ(db.StoredVersion("Persons"), 4);

  // The old row plus the seed person. The columns added by the later steps must read as false or
  // empty for both.
  ASSERT_EQ(t.Persons.ReadData(db.MainQuery()), 2);
  int imaginary = 0;
  for (const auto& [id, row] : t.Persons.Items()) {
    EXPECT_FALSE(row->GetManager());
    EXPECT_FALSE(row->GetAdmin());
    EXPECT_EQ(row->GetUserName(), "");
    if (row->GetImaginary()) {
      ++imaginary;
      EXPECT_EQ(row->GetInitials(), "I");
    } else {
      EXPECT_EQ(row->GetFirstName(), "Old");
    }
  }
  EXPECT_EQ(imaginary, 1);

  // Colour holds 64-bit values after the last step.
  auto old = t.Persons.Items().begin()->second;
  // The value is 1099511627776, far above the 32-bit limit of 2147483647, so a PostgreSQL INTEGER
  // column would refuse it. The int64_t operand is needed because shifting a plain int by 40 is
  // undefined.
  old->SetColor(int64_t{1} << 40);
  TNorvaneWriteLogCategories categories;
  t.Persons.UpdateSQL(db.MainQuery(), true, categories);
  // A new table object makes sure that the colour is read from the database and not taken from the
  // row just edited.
  TNorvanePersonsData again(db.MainQuery());
  again.ReadData(db.MainQuery());
  EXPECT_EQ(again.FindItem(old->GetPersonID())->GetColor(), int64_t{1} << 40);
}

TEST_P(ReferenceSchemaTest, CategoryUpgradeFromVersionOneReadsSortOrderZero) {
  ReferenceTestDatabase db(GetParam());
  ReferenceTables t(db.MainQuery());
  OlderTable category1(t.Category, 1);
  db.CreateTable(category1);
  db.Exec("INSERT INTO " + db.Prefix() + "Category (CategoryName) VALUES ('Old');");
  db.CreateTable(t.Category, 1);
  EXPECT_EQ(db.StoredVersion("Category"), 2);
  // The row inserted at version 1 and the seed category. The older one was stored before the
  // second step ran and must still read as 0.
  ASSERT_EQ(t.Category.ReadData(db.MainQuery()), 2);
  for (const auto& [id, row] : t.Category.Items()) EXPECT_EQ(row->GetSortOrder(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ReferenceSchemaTest, ::testing::ValuesIn(ReferenceDialects()),
                         ReferenceDialectName);

// The fixed answers of each table object.
struct TableFacts {
  const char* Name;
  // A factory and not an object, because a table needs a query at construction and none exists
  // when this static data is set up.
  std::function<std::unique_ptr<INorvaneDataInterface>(db::Query&)> Make;
  int32_t Version;
  // Indexed by the numeric value of the role, so the texts must stand in the order of the enum,
  // and the values of the four roles tested must stay within 0 to 3.
  std::array<std::string, 4> Privileges;
};

// Wraps the constructor of T in a function whose result is the interface pointer, so that tables
// of different types fit into one array.
template <class T>
std::function<std::unique_ptr<INorvaneDataInterface>(db::Query&)> Maker() {
  return [](db::Query& q) { return std::make_unique<T>(q); };
}

// The column list limits UPDATE to the columns named, while SELECT covers the whole table. Manager
// and Admin are not in the list. This string must stay above kFacts, which copies it during static
// initialisation: within one source file that runs in order of definition.
const std::string kPersonsLimited =
    "SELECT, UPDATE (FirstName, LastName, Initials, EMail, Notes, Developer, Availability, Regular, Vacant, Team, "
    "Imaginary, Colour, ToDoNotes)";

// A table that gains a schema step needs its Version raised here too, since the test also uses
// that number as the upper bound for GetCreateSQL.
const TableFacts kFacts[] = {
    {"HourCost", Maker<TNorvaneHourCostData>(), 1, {"", "SELECT", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"}},
    {"Persons", Maker<TNorvanePersonsData>(), 4, {"", kPersonsLimited, kPersonsLimited, "ALL PRIVILEGES"}},
    {"WorkType", Maker<TNorvaneWorkTypeData>(), 1, {"", "SELECT", "SELECT", "ALL PRIVILEGES"}},
    {"Category", Maker<TNorvaneCategoryData>(), 2, {"", "SELECT", "SELECT", "ALL PRIVILEGES"}},
    {"FavouriteAct", Maker<TNorvaneFavouriteActData>(), 1,
     {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"}},
    {"ConfigurationSettings", Maker<TNorvaneConfigurationSettingsData>(), 1,
     {"", "SELECT", "SELECT", "ALL PRIVILEGES"}},
    {"IntegrationDef", Maker<TNorvaneIntegrationDefData>(), 1, {"", "SELECT", "SELECT", "ALL PRIVILEGES"}},
    {"IntegrationInstance", Maker<TNorvaneIntegrationInstanceData>(), 1, {"", "SELECT", "SELECT", "ALL PRIVILEGES"}},
};

void PrintTo(const TableFacts& facts, std::ostream* os) { *os << facts.Name; }

class ReferenceFactsTest : public ::testing::TestWithParam<TableFacts> {};

TEST_P(ReferenceFactsTest, VersionNamePrivilegesAndSchemaStepBounds) {
  // The answers do not depend on the dialect; a SQLite session is enough to construct the object.
  TempSqliteFile file;
  // Declared after the file so that the session is closed before the temporary file goes away.
  db::Query q(file.Connect());
  const TableFacts& facts = GetParam();
  auto table = facts.Make(q);
  EXPECT_EQ(table->GetTableName(), facts.Name);
  EXPECT_EQ(table->GetVersion(), facts.Version);
  for (TNorvaneDataRoles role : {NDROLE_READONLY, NDROLE_USER, NDROLE_MANAGER, NDROLE_ADMIN}) {
    EXPECT_EQ(table->GetPrivileges(role), facts.Privileges[static_cast<size_t>(role)]);
  }
  std::vector<std::string> script;
  // At the current version there is nothing to do and the same number comes back; above it or
  // below 0 the answer is -1. For Persons, 4 gives 4 and 5 gives -1.
  EXPECT_EQ(table->GetCreateSQL(facts.Version, script), facts.Version);
  EXPECT_EQ(table->GetCreateSQL(facts.Version + 1, script), -1);
  EXPECT_EQ(table->GetCreateSQL(-1, script), -1);
  // Checked before the call from version 0, the first one that may add lines.
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(table->GetCreateSQL(0, script), 1);
  ASSERT_FALSE(script.empty());
  // A statement can span several script entries, so the first entry is only the opening line of
  // the CREATE TABLE. It has no schema prefix because the session is SQLite.
  EXPECT_EQ(script.front(), std::string("CREATE TABLE IF NOT EXISTS ") + facts.Name + "(");
}

INSTANTIATE_TEST_SUITE_P(Tables, ReferenceFactsTest, ::testing::ValuesIn(kFacts),
                         [](const ::testing::TestParamInfo<TableFacts>& info) { return std::string(info.param.Name); });

// Compares whole script entries, including tabs and runs of spaces, so even a change of layout in
// the schema text fails here.
TEST(ReferenceSchemaSteps, FullEditionCreateStatementsAndSeeds) {
  QUILLON_SKIP_WITHOUT_POSTGRES();
  TempPgDatabase pg;
  db::Query q(pg.Connect());
  TNorvaneHourCostData hourCost(q);
  std::vector<std::string> script;
  ASSERT_EQ(hourCost.GetCreateSQL(0, script), 1);
  EXPECT_EQ(script.front(), "CREATE TABLE IF NOT EXISTS quillon.HourCost(");
  EXPECT_EQ(script.back(), "INSERT INTO quillon.HourCost (HourCost, CostCategory) VALUES  (1, 'Standard rate');");

  TNorvanePersonsData persons(q);
  script.clear();
  // One ALTER TABLE spread over three entries, with the semicolon on the last, followed by the
  // seed INSERT as an entry of its own.
  ASSERT_EQ(persons.GetCreateSQL(1, script), 2);
  EXPECT_EQ(script, (std::vector<std::string>{
                        "ALTER TABLE quillon.Persons", "  ADD COLUMN Imaginary\t    BOOL DEFAULT FALSE,",
                        "  ADD COLUMN Colour\t        INTEGER;",
                        "INSERT INTO quillon.Persons (FirstName, LastName, Initials, Developer, Imaginary) VALUES  "
                        "('Someone', 'Imaginary', 'I',   true,      true);"}));
  script.clear();
  ASSERT_EQ(persons.GetCreateSQL(3, script), 4);
  EXPECT_EQ(script, (std::vector<std::string>{"ALTER TABLE quillon.Persons",
                                               "  ALTER COLUMN Colour SET DATA TYPE bigint;"}));
}

// SQLite accepts only one ADD COLUMN in an ALTER TABLE, so each added column is a complete
// statement in its own entry.
TEST(ReferenceSchemaSteps, DemoEditionPersonsStepsOneStatementPerColumn) {
  TempSqliteFile file;
  db::Query q(file.Connect());
  TNorvanePersonsData persons(q);
  std::vector<std::string> script;
  ASSERT_EQ(persons.GetCreateSQL(1, script), 2);
  EXPECT_EQ(script[0], "ALTER TABLE Persons  ADD COLUMN Imaginary\t    BOOL DEFAULT FALSE;");
  EXPECT_EQ(script[1], "ALTER TABLE Persons  ADD COLUMN Colour\t        bigint;");
  script.clear();
  ASSERT_EQ(persons.GetCreateSQL(2, script), 3);
  EXPECT_EQ(script.size(), 3u);
  script.clear();
  // Colour was created as bigint in the step from 1 to 2, so nothing is left to widen. The version
  // still moves to 4 with an empty script, which therefore does not mean failure.
  EXPECT_EQ(persons.GetCreateSQL(3, script), 4);
  EXPECT_TRUE(script.empty());
}

}  // namespace
}  // namespace quillon::test
