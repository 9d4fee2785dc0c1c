// The reference-table protocol on the hour-cost table (reads, saves, inserts, deletes), the UPDATE
// texts of every table and the change-mark rules of every row, in both dialects.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "model/support/ReferenceTestDatabase.h"
#include "core/db/DatabaseError.h"

namespace quillon::test {
namespace {

// Runs the reference tables' row protocol against real databases. A row made by NewItem is
// inserted at once, setters may mark it changed, and UpdateSQL turns the marked rows into one
// statement that either runs immediately or is left in the query for the caller to execute and
// then confirm. Confirming clears the marks. The fixture gives the hour-cost tests a database of
// their own, while the two case tables further down pass lambdas through one shared test body
// each: the first compares UPDATE texts and category stamps, the second the mark left by inserts
// and setters.
class ReferenceProtocolTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The skip check stands before anything is built, so a dialect that cannot run here costs no
  // database. The tables are constructed on the database's main query, so db_ has to exist first,
  // and CreateAll must run before a test touches a row.
  void SetUp() override {
    QUILLON_SKIP_REFERENCE_DIALECT(GetParam());
    db_ = std::make_unique<ReferenceTestDatabase>(GetParam());
    tables_ = std::make_unique<ReferenceTables>(db_->MainQuery());
    db_->CreateAll(*tables_);
  }
  db::Query& Q() { return db_->MainQuery(); }

  // Declared before tables_ so that it is destroyed after it: members go in reverse order, and the
  // tables were built on this database's query.
  std::unique_ptr<ReferenceTestDatabase> db_;
  std::unique_ptr<ReferenceTables> tables_;
};

// The values are read back over a second connection into a second table object, so they can only
// come from the database and not from the row object that was edited.
TEST_P(ReferenceProtocolTest, NewRateIsInsertedUnchangedAndItsValuesReachTheDatabaseWithTheNextSave) {
  TNorvaneHourCostData& rates = tables_->HourCost;
  auto rate = rates.NewItem();
  EXPECT_GT(rate->GetHourCostId(), 0);
  EXPECT_FALSE(rate->GetIsUpdated());
  EXPECT_DOUBLE_EQ(rate->GetHourCost(), 0.0);
  EXPECT_EQ(rate->GetCostCategory(), "");
  // NewItem has already run its INSERT: the row is counted here before any UpdateSQL, with a cost
  // of 0.
  EXPECT_EQ(db_->Count("HourCost", "HourCostId = " + std::to_string(rate->GetHourCostId()) + " AND HourCost = 0"), 1);

  rate->SetHourCost(95.5);
  rate->SetCostCategory("Senior");
  TNorvaneWriteLogCategories categories;
  rates.UpdateSQL(Q(), true, categories);
  // The set started empty, so the structural stamp comes from this save.
  EXPECT_EQ(categories.Bits(), TNorvaneWriteLogCategories{NWLC_STRUCTURAL}.Bits());
  EXPECT_FALSE(rate->GetIsUpdated());

  auto session = db_->Connect();
  db::Query q(session);
  TNorvaneHourCostData other(q);
  // Two rows: the seed rate added when the table was created and the one made above.
  EXPECT_EQ(other.ReadData(q), 2);
  auto back = other.FindItem(rate->GetHourCostId());
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->GetHourCost(), 95.5);
  EXPECT_EQ(back->GetCostCategory(), "Senior");
}

// ReadData returns the number of rows it found, not the size of Items. After the rows are removed
// below it returns 0 while Items still holds 1 entry, so code that walks Items must look at
// GetIsDeleted.
TEST_P(ReferenceProtocolTest, ReadsKeepRowObjectsOverwriteLocalChangesAndMarkMissingRowsDeleted) {
  TNorvaneHourCostData& rates = tables_->HourCost;
  // Only the seed rate exists at this point, which is why begin() is enough to reach it.
  ASSERT_EQ(rates.ReadData(Q()), 1);
  auto standard = rates.Items().begin()->second;
  standard->SetHourCost(3);
  EXPECT_EQ(rates.ReadData(Q()), 1);
  EXPECT_EQ(rates.Items().begin()->second, standard);  // same object
  EXPECT_DOUBLE_EQ(standard->GetHourCost(), 1.0);     // stored value back
  EXPECT_FALSE(standard->GetIsUpdated());

  // Persons refers to HourCost through HourCostId, so its rows are cleared before the rates they
  // could point at. Both deletes bypass the table objects, which learn of them only through the
  // next read.
  db_->Exec("DELETE FROM " + db_->Prefix() + "Persons;");
  db_->Exec("DELETE FROM " + db_->Prefix() + "HourCost;");
  EXPECT_EQ(rates.ReadData(Q()), 0);
  EXPECT_TRUE(standard->GetIsDeleted());
  EXPECT_EQ(rates.Items().size(), 1u);
}

// Exercises both modes of UpdateSQL. With true the statement runs and the marks are cleared in the
// same call; with false the text and its parameters are left in the query, and the returned
// pending save carries what has to be confirmed later.
TEST_P(ReferenceProtocolTest, SaveWritesOnlyChangedLiveRowsAndFailureKeepsTheMarks) {
  TNorvaneHourCostData& rates = tables_->HourCost;
  auto a = rates.NewItem();
  auto b = rates.NewItem();
  // Nothing changed: no statement, categories untouched.
  Q().SetSQL("SELECT 1;");
  // The set starts with NWLC_WORK instead of empty so that a stray write to it would show. The
  // harmless SELECT put into the query just before does the same for the statement text.
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  EXPECT_TRUE(rates.UpdateSQL(Q(), true, categories).IsEmpty());
  EXPECT_EQ(Q().SQL(), "SELECT 1;");
  EXPECT_EQ(categories.Bits(), TNorvaneWriteLogCategories{NWLC_WORK}.Bits());

  // A changed row that is marked deleted is not written.
  a->SetHourCost(10);
  // Of the two changed rows, a with 10 and b with 20, only b is left to save. That gives a
  // RowCount of 1 here, and the counts further down find 20 once and 10 not at all.
  a->SetIsDeleted(true);
  b->SetHourCost(20);
  const TNorvanePendingSave pending = rates.UpdateSQL(Q(), false, categories);
  EXPECT_EQ(pending.RowCount(), 1u);
  EXPECT_EQ(Q().SQL(), db_->Prefix().empty()
                           ? "UPDATE HourCost SET HourCost = :P0, CostCategory = :P1  WHERE HourCostId = :P2;"
                           : "UPDATE quillon.HourCost SET HourCost = :P0, CostCategory = :P1  WHERE HourCostId = :P2;");
  // Not yet executed: the marks stay until the executor confirms.
  EXPECT_TRUE(b->GetIsUpdated());
  Q().Execute();
  // Confirm belongs after a successful Execute. Called earlier, it would clear the marks of values
  // that never reached the database, and the next save would pass over them.
  pending.Confirm();
  EXPECT_FALSE(b->GetIsUpdated());
  EXPECT_EQ(db_->Count("HourCost", "HourCost = 20"), 1);
  EXPECT_EQ(db_->Count("HourCost", "HourCost = 10"), 0);

  // A failing statement passes its error on and leaves the row marked for the next save.
  auto person = tables_->Persons.NewItem("XY");
  // No rate has this id, so the database refuses the update because of the reference from Persons
  // to HourCost.
  person->SetHourCostId(987654);
  EXPECT_THROW(tables_->Persons.UpdateSQL(Q(), true, categories), db::DatabaseError);
  EXPECT_TRUE(person->GetIsUpdated());
  // The row is still marked from the failed attempt. Pointing it at an existing rate is enough for
  // the second save to write it and clear the mark.
  person->SetHourCostId(b->GetHourCostId());
  tables_->Persons.UpdateSQL(Q(), true, categories);
  EXPECT_FALSE(person->GetIsUpdated());
}

// DeleteItem reports its outcome in three ways: true when the row is gone or was already marked,
// false when there was nothing to work with or no row was hit, and an exception when the database
// itself refuses.
TEST_P(ReferenceProtocolTest, DeleteSucceedsForExactlyOneRowAndKeepsTheRowInItems) {
  TNorvaneHourCostData& rates = tables_->HourCost;
  auto rate = rates.NewItem();
  // A missing query or a missing row gives false and changes nothing, as the successful delete of
  // the same rate two lines on shows.
  EXPECT_FALSE(rates.DeleteItem(rate, nullptr));
  EXPECT_FALSE(rates.DeleteItem(nullptr, &Q()));
  EXPECT_TRUE(rates.DeleteItem(rate, &Q()));
  EXPECT_TRUE(rate->GetIsDeleted());
  // A deleted row can still be found by its id, so a non-null result from FindItem does not mean
  // that the row is live.
  EXPECT_EQ(rates.FindItem(rate->GetHourCostId()), rate);
  // Already marked: true without a statement.
  Q().SetSQL("SELECT 1;");
  EXPECT_TRUE(rates.DeleteItem(rate, &Q()));
  EXPECT_EQ(Q().SQL(), "SELECT 1;");

  // Gone in the database but not marked here: no row affected, false, not marked.
  auto other = rates.NewItem();
  // Removes the row behind the table object's back, so that its own DELETE matches 0 rows.
  db_->Exec("DELETE FROM " + db_->Prefix() + "HourCost WHERE HourCostId = " + std::to_string(other->GetHourCostId()) +
            ";");
  EXPECT_FALSE(rates.DeleteItem(other, &Q()));
  EXPECT_FALSE(other->GetIsDeleted());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ReferenceProtocolTest, ::testing::ValuesIn(ReferenceDialects()),
                         ReferenceDialectName);

// The full edition's UPDATE of each table as a changed row makes it; the demo's is the same text
// without "quillon.".
struct UpdateCase {
  // Becomes part of the generated test name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* Name;
  // Has to leave exactly one changed row in the table it returns, because the test expects a
  // RowCount of 1. Changed rows in other tables do not matter, since only the returned table is
  // saved.
  std::function<INorvaneDataInterface&(ReferenceTestDatabase&, ReferenceTables&)> ChangeOneRow;
  const char* Update;
  bool Stamps;  // sets the categories to {NWLC_STRUCTURAL}
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages; without it, it would fall back to a dump of the object's bytes.
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.Name; }

// The texts are compared character for character, double spaces included. Parameters are numbered
// from P0 in column order and the key takes the last number: HourCost has two columns, so its key
// is P2. A lambda uses NewItem alone where the insert already marks the row and adds a setter
// where it does not.
const UpdateCase kUpdateCases[] = {
    {"HourCost",
     [](ReferenceTestDatabase&, ReferenceTables& t) -> INorvaneDataInterface& {
       t.HourCost.NewItem()->SetHourCost(2);
       return t.HourCost;
     },
     "UPDATE quillon.HourCost SET HourCost = :P0, CostCategory = :P1  WHERE HourCostId = :P2;", true},
    {"WorkType",
     [](ReferenceTestDatabase&, ReferenceTables& t) -> INorvaneDataInterface& {
       t.WorkType.NewItem("Design", nullptr)->SetDescription("d");
       return t.WorkType;
     },
     "UPDATE quillon.WorkType SET Parent = :P0, WorkTypeName = :P1,  Description = :P2  WHERE WorkTypeId = :P3;", true},
    {"Category",
     [](ReferenceTestDatabase&, ReferenceTables& t) -> INorvaneDataInterface& {
       t.Category.NewItem("Internal");
       return t.Category;
     },
     "UPDATE quillon.Category SET CategoryName = :P0,  Description = :P1,  SortOrder = :P2  WHERE CategoryId = :P3;",
     true},
    {"FavouriteAct",
     [](ReferenceTestDatabase& db, ReferenceTables& t) -> INorvaneDataInterface& {
       // A favourite refers to a person and an activity, so both are inserted first. The new
       // person is marked changed as well but is never saved here, because the lambda returns the
       // favourites table.
       t.Favourites.NewItem(t.Persons.NewItem("FA")->GetPersonID(), db.InsertActivity("a"));
       return t.Favourites;
     },
     "UPDATE quillon.FavouriteAct SET PersonId = :P0,  ActId = :P1,  TimeSelected = :P2  WHERE FavId = :P3;", false},
    {"ConfigurationSettings",
     [](ReferenceTestDatabase&, ReferenceTables& t) -> INorvaneDataInterface& {
       // The name matters: an insert with an empty name would leave the row unmarked, and there
       // would be no UPDATE to compare.
       t.Settings.NewItem("UseBillable");
       return t.Settings;
     },
     "UPDATE quillon.ConfigurationSettings SET SettingName = :P0,  SettingValue = :P1,  TypeDescriptor = :P2  WHERE "
     "SettingId = :P3;",
     true},
    {"IntegrationDef",
     [](ReferenceTestDatabase&, ReferenceTables& t) -> INorvaneDataInterface& {
       t.IntegrationDefs.NewItem("n", "u", "d")->SetLink("l");
       return t.IntegrationDefs;
     },
     "UPDATE quillon.IntegrationDef SET UUID = :P0, Name = :P1, Version = :P2, Description = :P3, Link = :P4, Meta = "
     ":P5, Definition = :P6 WHERE KeyId = :P7;",
     true},
    {"IntegrationInstance",
     [](ReferenceTestDatabase&, ReferenceTables& t) -> INorvaneDataInterface& {
       // An instance refers to its definition by key, so a definition has to exist before the
       // instance can be inserted.
       const int32_t def = t.IntegrationDefs.NewItem("n", "u", "d")->GetKeyId();
       t.IntegrationInstances.NewItem(def, "i", "iu", "u")->SetNotes("x");
       return t.IntegrationInstances;
     },
     "UPDATE quillon.IntegrationInstance SET DefId = :P0, InstanceUUID = :P1, DefUUID = :P2, Active = :P3, Name = "
     ":P4, Notes = :P5, SettingsData = :P6 WHERE KeyId = :P7;",
     true},
};

// The parameter is one element of the product of dialects and cases, so each of the seven cases
// runs once for each dialect.
class ReferenceUpdateTextTest : public ::testing::TestWithParam<std::tuple<db::Dialect, UpdateCase>> {};

// The database is built in the body and not in a fixture, because the dialect is only one half of
// the parameter. The skip check again comes before any construction.
TEST_P(ReferenceUpdateTextTest, OneChangedRowGivesTheTablesUpdateAndSaves) {
  const auto& [dialect, c] = GetParam();
  QUILLON_SKIP_REFERENCE_DIALECT(dialect);
  ReferenceTestDatabase db(dialect);
  ReferenceTables t(db.MainQuery());
  db.CreateAll(t);
  INorvaneDataInterface& table = c.ChangeOneRow(db, t);
  // The statement is prepared and run on a connection other than the one that inserted the row, so
  // the insert must already be visible to other sessions.
  db::Query q(db.Connect());
  // Starting from NWLC_WORK tells the two outcomes apart: a stamping table replaces the set with
  // NWLC_STRUCTURAL alone, while FavouriteAct leaves NWLC_WORK as it was.
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  const TNorvanePendingSave pending = table.UpdateSQL(q, false, categories);
  EXPECT_EQ(pending.RowCount(), 1u);
  EXPECT_EQ(q.SQL(), db.IsFull() ? std::string(c.Update) : NorvaneWithoutSchemaPrefix(c.Update));
  EXPECT_EQ(categories.Bits(),
            (c.Stamps ? TNorvaneWriteLogCategories{NWLC_STRUCTURAL} : TNorvaneWriteLogCategories{NWLC_WORK}).Bits());
  q.Execute();  // the prepared statement runs as it stands
  pending.Confirm();
  TNorvaneWriteLogCategories again;
  // Once confirmed, the row is no longer marked. A second save finds nothing to write, and the
  // fresh set stays empty even for the tables that stamp.
  EXPECT_TRUE(table.UpdateSQL(q, true, again).IsEmpty());
  EXPECT_TRUE(again.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tables, ReferenceUpdateTextTest,
                         ::testing::Combine(::testing::ValuesIn(ReferenceDialects()), ::testing::ValuesIn(kUpdateCases)),
                         [](const ::testing::TestParamInfo<std::tuple<db::Dialect, UpdateCase>>& info) {
                           // Yields names such as HourCost_SQLite. The dialect suffix keeps them
                           // unique, since each case name occurs once for each dialect.
                           return std::string(std::get<1>(info.param).Name) +
                                  (std::get<0>(info.param) == db::Dialect::PostgreSQL ? "_PostgreSQL" : "_SQLite");
                         });

// Which setters and inserts mark a row changed.
struct MarkCase {
  const char* Name;
  // Performs the steps on a fresh database and returns the mark of the row in question, which the
  // test compares with Marked.
  std::function<bool(ReferenceTestDatabase&, ReferenceTables&)> IsMarkedAfter;
  bool Marked;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.Name; }

// Where NewItem itself marks the row, a case that examines a setter first calls
// SetIsUpdated(false). Without that reset the answer would be true whatever the setter did.
const MarkCase kMarkCases[] = {
    {"HourCostNewItem", [](auto&, ReferenceTables& t) { return t.HourCost.NewItem()->GetIsUpdated(); }, false},
    {"HourCostSetter",
     [](auto&, ReferenceTables& t) {
       auto r = t.HourCost.NewItem();
       r->SetCostCategory("x");
       return r->GetIsUpdated();
     },
     true},
    {"PersonsNewItem", [](auto&, ReferenceTables& t) { return t.Persons.NewItem("P")->GetIsUpdated(); }, true},
    {"PersonsSchedulerError",
     [](auto&, ReferenceTables& t) {
       auto r = t.Persons.NewItem("P");
       r->SetIsUpdated(false);
       // This setter leaves the mark alone, so a scheduler error on its own never causes a save.
       r->SetSchedulerError(-1);
       return r->GetIsUpdated();
     },
     false},
    {"PersonsSameAdminValue",
     [](auto&, ReferenceTables& t) {
       auto r = t.Persons.NewItem("P");
       r->SetIsUpdated(false);
       // Setting a flag on a person marks the row without regard to its present value, unlike the
       // settings table below, which compares first.
       r->SetAdmin(false);
       return r->GetIsUpdated();
     },
     true},
    {"WorkTypeTopLevelNewItem",
     [](auto&, ReferenceTables& t) { return t.WorkType.NewItem("Top", nullptr)->GetIsUpdated(); }, false},
    {"WorkTypeChildNewItem",
     [](auto&, ReferenceTables& t) {
       auto top = t.WorkType.NewItem("Top", nullptr);
       auto child = t.WorkType.NewItem("Child", top);
       // The result joins two checks, so a false here can also mean that the child holds the wrong
       // parent id. In contrast to a top-level entry, a child is already marked by its insert.
       return child->GetIsUpdated() && child->GetParent() == top->GetWorkTypeId();
     },
     true},
    {"CategoryNewItem", [](auto&, ReferenceTables& t) { return t.Category.NewItem("C")->GetIsUpdated(); }, true},
    {"FavouriteNewItem",
     [](ReferenceTestDatabase& db, ReferenceTables& t) {
       return t.Favourites.NewItem(t.Persons.NewItem("P")->GetPersonID(), db.InsertActivity("a"))->GetIsUpdated();
     },
     true},
    {"FavouriteTimeStamp",
     [](ReferenceTestDatabase& db, ReferenceTables& t) {
       auto r = t.Favourites.NewItem(t.Persons.NewItem("P")->GetPersonID(), db.InsertActivity("a"));
       r->SetIsUpdated(false);
       // A new time alone does not mark a favourite, so it is not written until something else
       // about the row changes.
       r->SetTimeStamp(45000);
       return r->GetIsUpdated();
     },
     false},
    {"SettingNewItemWithName", [](auto&, ReferenceTables& t) { return t.Settings.NewItem("Currency")->GetIsUpdated(); },
     true},
    {"SettingNewItemWithoutName", [](auto&, ReferenceTables& t) { return t.Settings.NewItem("")->GetIsUpdated(); },
     false},
    {"SettingSameValue",
     [](auto&, ReferenceTables& t) {
       auto r = t.Settings.NewItem("Currency");
       r->SetSettingValue("EUR");
       r->SetIsUpdated(false);
       // Both setters compare with the value already held, and an equal value leaves the mark off.
       r->SetSettingValue("EUR");
       r->SetSettingName("Currency");
       return r->GetIsUpdated();
     },
     false},
    {"SettingValueCaseDiffers",
     [](auto&, ReferenceTables& t) {
       auto r = t.Settings.NewItem("Currency");
       r->SetSettingValue("eur");
       r->SetIsUpdated(false);
       // The comparison is case-sensitive: going from "eur" to "EUR" counts as a change.
       r->SetSettingValue("EUR");
       return r->GetIsUpdated();
     },
     true},
    {"IntegrationDefNewItem",
     [](auto&, ReferenceTables& t) { return t.IntegrationDefs.NewItem("n", "u", "d")->GetIsUpdated(); }, false},
    {"IntegrationInstanceNewItem",
     [](auto&, ReferenceTables& t) {
       const int32_t def = t.IntegrationDefs.NewItem("n", "u", "d")->GetKeyId();
       return t.IntegrationInstances.NewItem(def, "i", "iu", "u")->GetIsUpdated();
     },
     false},
    {"IntegrationInstanceDefIdOnly",
     [](auto&, ReferenceTables& t) {
       const int32_t def = t.IntegrationDefs.NewItem("n", "u", "d")->GetKeyId();
       auto r = t.IntegrationInstances.NewItem(def, "i", "iu", "u");
       // The key def + 1 need not exist, because nothing is saved in this case. Changing DefId
       // alone does not mark the row.
       r->SetDefId(def + 1);
       return r->GetIsUpdated();
     },
     false},
    {"IntegrationInstanceActive",
     [](auto&, ReferenceTables& t) {
       const int32_t def = t.IntegrationDefs.NewItem("n", "u", "d")->GetKeyId();
       auto r = t.IntegrationInstances.NewItem(def, "i", "iu", "u");
       r->SetActive(true);
       return r->GetIsUpdated();
     },
     true},
};

// The marks live in the row objects, so these cases use SQLite alone and need no server. Each case
// gets its own database, which keeps rows such as the repeated "Currency" setting from meeting.
class ReferenceMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ReferenceMarkTest, MarksTheRowAsTheTableSays) {
  ReferenceTestDatabase db(db::Dialect::SQLite);
  ReferenceTables t(db.MainQuery());
  db.CreateAll(t);
  EXPECT_EQ(GetParam().IsMarkedAfter(db, t), GetParam().Marked);
}

INSTANTIATE_TEST_SUITE_P(Rules, ReferenceMarkTest, ::testing::ValuesIn(kMarkCases),
                         [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
