/*
 * Checks how table objects read, insert, save and delete rows, and how they produce their schema
 * statements, using a widget table and a sprocket table. Most cases run against a real database,
 * with NewItem and DeleteItem on the main query and reads and saves on a second connection. The
 * usual path is that NewItem inserts a row, setters mark it as changed, and UpdateSQL fills the
 * query and either executes it or returns a TNorvanePendingSave, whose Confirm clears the marks
 * after the caller has run the statement. Results are checked in the row object, through
 * hand-written SQL, and through another table object that reads the same rows. The schema and
 * naming cases need only a dialect, and the log case listens on a loopback socket while it saves.
 */
#include "core/data/TNorvaneTableData.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestDatabase.h"
#include "WidgetTables.h"
#include "core/DateTime.h"
#include "core/LogPrint.h"
#include "core/db/DatabaseError.h"

namespace quillon::test {
namespace {

// The two tables on a database of the dialect under test, with a second session standing in for
// the data module's pooled query (reads and saves) and the main query for NewItem and DeleteItem.
class WidgetTableTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  // The skip has to stay first, since the next line already sets up a database of the dialect. The
  // table objects come before CreateTable because the tables are created from them.
  void SetUp() override {
    QUILLON_SKIP_DIALECT_WITHOUT_SERVER(GetParam());
    db_ = std::make_unique<DataTestDatabase>(GetParam());
    widgets_ = std::make_shared<TNorvaneWidgetsData>(db_->MainQuery());
    sprockets_ = std::make_shared<TNorvaneSprocketsData>(db_->MainQuery());
    db_->CreateTable(*widgets_);
    db_->CreateTable(*sprockets_);
    pooled_ = std::make_unique<db::Query>(db_->Connect());
  }

  // A save as the data module's worker does it: UpdateSQL on the pooled query, executing.
  TNorvaneWriteLogCategories SaveWidgets() {
    // Starts empty, so the returned set is exactly what this save assigned. It stays empty when no
    // row had anything to write.
    TNorvaneWriteLogCategories categories;
    const TNorvanePendingSave pending = widgets_->UpdateSQL(*pooled_, true, categories);
    EXPECT_TRUE(pending.IsEmpty()) << "an executed save leaves nothing to confirm";
    return categories;
  }

  // Another table object on the same database, as another workstation (or a reload) sees it.
  std::shared_ptr<TNorvaneWidgetsData> OtherWidgets() {
    // Connected at the first call and reused by later ones, so all the table objects made here in
    // one test share one query. A test that never calls this opens no extra connection.
    if (!otherQuery_) otherQuery_ = std::make_unique<db::Query>(db_->Connect());
    return std::make_shared<TNorvaneWidgetsData>(*otherQuery_);
  }

  // The condition is pasted into the statement as it stands, so text values must bring their own
  // quotes. It counts stored rows only, which is how the tests tell a change in memory from one
  // that reached the database.
  int64_t CountWidgets(const std::string& where) {
    return db_->Scalar("SELECT COUNT(*) FROM " + db_->Prefix() + "Widgets WHERE " + where + ";").AsInt64();
  }
  // Goes directly in front of a table name in hand-written SQL, so that one text serves both
  // dialects.
  std::string P() const { return db_->Prefix(); }

  // Declared first and therefore destroyed last: the tables and queries below are made from it.
  std::unique_ptr<DataTestDatabase> db_;
  std::shared_ptr<TNorvaneWidgetsData> widgets_;
  std::shared_ptr<TNorvaneSprocketsData> sprockets_;
  std::unique_ptr<db::Query> pooled_;
  // Null until OtherWidgets is first called.
  std::unique_ptr<db::Query> otherQuery_;
};

// Runs each TEST_P of this fixture once per dialect. A check that holds for one dialect only needs
// a branch on GetParam().
INSTANTIATE_TEST_SUITE_P(Dialects, WidgetTableTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         DialectName);

// Writes one value of each kind through the setters, then reads them with a second table object,
// so that a value kept only in memory cannot pass for a stored one.
TEST_P(WidgetTableTest, EveryColumnKindIsWrittenAndReadBack) {
  // A leap day with an hour past noon: it has to come back as 2024-02-29 13:45:30, which a
  // twelve-hour format or a wrong month length would spoil.
  const TDateTime stamp = EncodeDateTime({2024, 2, 29, 13, 45, 30, 0});
  auto row = widgets_->NewItem("gear", 0);
  row->SetDescription("line one\nline two");
  row->SetQuantity(3);
  // 0 means no reference. The save writes it as NULL and the read turns NULL back into 0, so the
  // database count and the getter below look for different things.
  row->SetOwnerId(0);
  // 2.25 here and 10.5 and -3 below have exact binary forms, so a difference after reading cannot
  // be put down to rounding.
  row->SetWeight(2.25);
  row->SetActive(true);
  row->SetKind(WIDGETKIND_ROUND);
  row->SetStamp(stamp);
  row->SetPositionX(10.5);
  row->SetPositionY(-3);

  EXPECT_EQ(SaveWidgets(), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
  EXPECT_FALSE(row->GetIsUpdated());
  EXPECT_FALSE(row->GetIsUpdatedData());
  EXPECT_FALSE(row->GetIsUpdatedPosition());
  EXPECT_EQ(CountWidgets("OwnerId IS NULL AND ScenarioId IS NULL"), 1) << "unset references are stored as NULL";

  // This object has no rows of its own yet; whatever FindItem returns below was built by ReadData.
  auto other = OtherWidgets();
  EXPECT_EQ(other->ReadData(*pooled_), 1);
  const auto read = other->FindItem(row->GetWidgetId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), "gear");
  EXPECT_EQ(read->GetDescription(), "line one\nline two");
  EXPECT_EQ(read->GetQuantity(), 3);
  EXPECT_EQ(read->GetOwnerId(), 0);
  EXPECT_DOUBLE_EQ(read->GetWeight(), 2.25);
  EXPECT_TRUE(read->GetActive());
  EXPECT_EQ(read->GetKind(), WIDGETKIND_ROUND);
  EXPECT_EQ(FormatIsoDateTime(read->GetStamp()), "2024-02-29 13:45:30");
  EXPECT_DOUBLE_EQ(read->GetPositionX(), 10.5);
  EXPECT_DOUBLE_EQ(read->GetPositionY(), -3);
  EXPECT_EQ(read->GetScenarioId(), 0);
  EXPECT_EQ(read->GetReplacesId(), row->GetWidgetId()) << "a main-plan row stores its own id as ReplacesId";
  EXPECT_FALSE(read->GetIsUpdated()) << "a freshly read row is unchanged although its setters ran";
  EXPECT_FALSE(read->GetIsUpdatedData());
  EXPECT_FALSE(read->GetIsUpdatedPosition());
  EXPECT_FALSE(read->GetIsDeleted());

  // The counterpart of the NULL check: a reference other than 0 is stored as its number. It also
  // shows that a row whose marks were cleared by one save is picked up again by the next.
  row->SetOwnerId(7);
  SaveWidgets();
  EXPECT_EQ(CountWidgets("OwnerId = 7"), 1);
}

TEST_P(WidgetTableTest, MultiLineColumnsReadSeparatorsAsLineFeedsOtherTextsAsStored) {
  // Inserts with a plain query, so the separators reach the database without passing through the
  // setters or a save.
  db::Query insert(db_->Connect());
  insert.SetSQL("INSERT INTO " + P() + "Widgets(Name, Description) VALUES (:P0, :P1);");
  insert.SetParam(0, db::Value("a\u2028b"));
  insert.SetParam(1, db::Value("para\u2029line\u2028end\u2029\u2028"));
  insert.Execute();

  // An ASSERT, because begin() on an empty Items must not be dereferenced on the next line.
  ASSERT_EQ(widgets_->ReadData(*pooled_), 1);
  const auto& row = widgets_->Items().begin()->second;
  // Each separator becomes one line feed and runs are not merged: the two at the end of the stored
  // text give two line feeds.
  EXPECT_EQ(row->GetDescription(), "para\nline\nend\n\n");
  EXPECT_EQ(row->GetName(), "a\u2028b") << "a single-line text column is taken as stored";
}

TEST_P(WidgetTableTest, ReadingTwiceKeepsTheRowObjectsAndLeavesVanishedRowsMarkedDeleted) {
  const int32_t keptId = widgets_->NewItem("kept", 0)->GetWidgetId();
  const int32_t goneId = widgets_->NewItem("gone", 0)->GetWidgetId();

  auto other = OtherWidgets();
  ASSERT_EQ(other->ReadData(*pooled_), 2);
  const auto kept = other->FindItem(keptId);
  const auto gone = other->FindItem(goneId);
  // Left unsaved on purpose, so that the second read has an edit to overwrite.
  kept->SetName("unsaved local edit");

  // Deletes with plain SQL, so neither table object hears of it. The next read has to notice that
  // the row is missing.
  db_->Exec("DELETE FROM " + P() + "Widgets WHERE WidgetId = " + std::to_string(goneId) + ";");
  const int32_t newId = widgets_->NewItem("new elsewhere", 0)->GetWidgetId();

  // The result counts the rows found in the database, here the kept and the new one. Items holds
  // 3, because the vanished row is marked and not removed.
  EXPECT_EQ(other->ReadData(*pooled_), 2);
  EXPECT_EQ(other->Items().size(), 3u);
  EXPECT_EQ(other->FindItem(keptId), kept) << "the same row object";
  EXPECT_EQ(kept->GetName(), "kept") << "a read overwrites unsaved edits with the stored values";
  EXPECT_FALSE(kept->GetIsUpdated());
  EXPECT_EQ(other->FindItem(goneId), gone) << "a row deleted elsewhere stays in Items";
  EXPECT_TRUE(gone->GetIsDeleted());
  ASSERT_NE(other->FindItem(newId), nullptr);
  EXPECT_FALSE(other->FindItem(newId)->GetIsDeleted());

  db_->Exec("INSERT INTO " + P() + "Widgets(Name) VALUES ('late');");
  // The setter changes a row that is already marked deleted. A save that wrote it would assign a
  // category, so the empty set below shows that it was passed over.
  gone->SetName("edited while deleted");
  TNorvaneWriteLogCategories categories;
  other->UpdateSQL(*pooled_, true, categories);
  EXPECT_TRUE(categories.IsEmpty()) << "a deleted row is skipped by saves";
}

// The owner column decides which project a row belongs to. Rows b and c both vanish from the
// database, but only b has the owner that is read again.
TEST_P(WidgetTableTest, AProjectReadMarksDeletedOnlyThatProjectsRows) {
  auto a = widgets_->NewItem("owner 1, stays", 0);
  auto b = widgets_->NewItem("owner 1, deleted elsewhere", 0);
  auto c = widgets_->NewItem("owner 2, deleted elsewhere", 0);
  a->SetOwnerId(1);
  b->SetOwnerId(1);
  c->SetOwnerId(2);
  SaveWidgets();

  auto other = OtherWidgets();
  ASSERT_EQ(other->ReadData(*pooled_), 3);
  db_->Exec("DELETE FROM " + P() + "Widgets WHERE WidgetId IN (" + std::to_string(b->GetWidgetId()) + ", " +
            std::to_string(c->GetWidgetId()) + ");");

  // Only a is still stored with owner 1, hence 1. Row c keeps its unmarked state although its
  // stored row is gone, so after a project read the deleted mark says something about that
  // project's rows only.
  EXPECT_EQ(other->ReadProjectData(*pooled_, 1), 1);
  EXPECT_FALSE(other->FindItem(a->GetWidgetId())->GetIsDeleted());
  EXPECT_TRUE(other->FindItem(b->GetWidgetId())->GetIsDeleted());
  EXPECT_FALSE(other->FindItem(c->GetWidgetId())->GetIsDeleted()) << "another project's rows are not looked at";
}

// The first kind fails because of one row's values and can be mended in that row. The second fails
// whatever the rows hold, since the table itself is gone.
enum class SaveFailure { ConstraintViolation, DroppedTable };

struct FailedSaveCase {
  db::Dialect dialect;
  SaveFailure failure;
};

// A fixture of its own because the parameter carries the kind of failure besides the dialect. It
// needs no sprocket table.
class WidgetFailedSaveTest : public ::testing::TestWithParam<FailedSaveCase> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_DIALECT_WITHOUT_SERVER(GetParam().dialect);
    db_ = std::make_unique<DataTestDatabase>(GetParam().dialect);
    widgets_ = std::make_shared<TNorvaneWidgetsData>(db_->MainQuery());
    db_->CreateTable(*widgets_);
    pooled_ = std::make_unique<db::Query>(db_->Connect());
  }
  std::unique_ptr<DataTestDatabase> db_;
  std::shared_ptr<TNorvaneWidgetsData> widgets_;
  std::unique_ptr<db::Query> pooled_;
};

// Edits two rows, makes the save fail, and checks that no mark and no edit is lost. Then it
// removes the cause and saves again without repeating the edits, so the second save depends on
// what the first one left in place.
TEST_P(WidgetFailedSaveTest, AFailedSaveKeepsEveryRowMarkedAndTheNextSuccessfulOneClearsThem) {
  const std::string prefix = db_->Prefix();
  auto valid = widgets_->NewItem("valid", 0);
  auto faulty = widgets_->NewItem("faulty", 0);
  valid->SetName("valid, renamed");
  valid->SetPositionX(4);
  faulty->SetName("faulty, renamed");
  if (GetParam().failure == SaveFailure::ConstraintViolation) {
    faulty->SetQuantity(-1);  // CHECK (Quantity >= 0)
  } else {
    db_->Exec("DROP TABLE " + prefix + "Widgets;");
  }

  TNorvaneWriteLogCategories categories;
  EXPECT_THROW(widgets_->UpdateSQL(*pooled_, true, categories), db::DatabaseError);
  for (const auto& row : {std::static_pointer_cast<INorvaneWidgetItem>(valid), std::static_pointer_cast<INorvaneWidgetItem>(faulty)}) {
    EXPECT_TRUE(row->GetIsUpdated()) << row->GetName();
    EXPECT_TRUE(row->GetIsUpdatedData()) << row->GetName();
  }
  // Only this row was moved, so only its position mark is checked. A failed save must keep that
  // mark as well as the data mark.
  EXPECT_TRUE(valid->GetIsUpdatedPosition());
  EXPECT_EQ(faulty->GetName(), "faulty, renamed") << "the edits stay in memory";

  // The valid row must still have its old name in the database: one refused row keeps the whole
  // save from being stored. With the table dropped there is nothing to query.
  if (GetParam().failure == SaveFailure::ConstraintViolation) {
    EXPECT_EQ(db_->Scalar("SELECT Name FROM " + prefix + "Widgets WHERE WidgetId = " +
                          std::to_string(valid->GetWidgetId()) + ";").AsText(),
              "valid")
        << "the array statement failed as a whole";
    // 1 satisfies the CHECK. The new names are not set again; they have to come from the marks
    // that survived the failure.
    faulty->SetQuantity(1);
  } else {
    // The new table is empty, so the UPDATE matches no row. That is not an error, and the marks
    // are cleared all the same; this is why the stored names are counted only for the other
    // failure.
    db_->CreateTable(*widgets_);
  }
  EXPECT_NO_THROW(widgets_->UpdateSQL(*pooled_, true, categories));
  EXPECT_FALSE(valid->GetIsUpdated());
  EXPECT_FALSE(valid->GetIsUpdatedPosition());
  EXPECT_FALSE(faulty->GetIsUpdated());
  if (GetParam().failure == SaveFailure::ConstraintViolation) {
    // Matches both "valid, renamed" and "faulty, renamed", so 2 means that both kept edits were
    // written.
    EXPECT_EQ(db_->Scalar("SELECT COUNT(*) FROM " + prefix + "Widgets WHERE Name LIKE '%renamed';").AsInt64(), 2);
  }
}

// Both failures in both dialects.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetFailedSaveTest,
    ::testing::Values(FailedSaveCase{db::Dialect::PostgreSQL, SaveFailure::ConstraintViolation},
                      FailedSaveCase{db::Dialect::SQLite, SaveFailure::ConstraintViolation},
                      FailedSaveCase{db::Dialect::PostgreSQL, SaveFailure::DroppedTable},
                      FailedSaveCase{db::Dialect::SQLite, SaveFailure::DroppedTable}),
    [](const auto& info) {
      // GoogleTest wants unique names made of letters, digits and underscores, so the two parts
      // are joined directly, as in SQLiteDroppedTable.
      return std::string(info.param.dialect == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite") +
             (info.param.failure == SaveFailure::ConstraintViolation ? "ConstraintViolation" : "DroppedTable");
    });

// Splits a save into its three steps: prepare with UpdateSQL, execute the query, confirm. An edit
// made between the first two must stay marked after the third, or it would never be sent.
TEST_P(WidgetTableTest, APreparedSaveClearsMarksOnlyOnConfirmationAndNeverOfARowChangedSince) {
  auto a = widgets_->NewItem("a", 0);
  auto b = widgets_->NewItem("b", 0);
  a->SetName("a1");
  b->SetName("b1");

  // Starts with another category, so the check below can tell a replaced set from an extended one.
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  // Both rows changed only their name, so they share one statement with an array of two.
  const TNorvanePendingSave pending = widgets_->UpdateSQL(*pooled_, false, categories);
  EXPECT_EQ(pending.RowCount(), 2u);
  EXPECT_EQ(pooled_->ArraySize(), 2u);
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_STRUCTURAL}) << "assigned when the rows are filled";
  EXPECT_TRUE(a->GetIsUpdated());
  EXPECT_TRUE(b->GetIsUpdated());
  EXPECT_EQ(CountWidgets("Name = 'a1'"), 0) << "prepared, not executed";

  a->SetName("a2");  // changed again while the prepared statement waits
  // Sends the values taken when the statement was prepared, so a1 is stored although the row
  // already holds a2.
  pooled_->Execute();
  pending.Confirm();
  EXPECT_FALSE(b->GetIsUpdated());
  EXPECT_TRUE(a->GetIsUpdated()) << "the newer edit was not written";
  EXPECT_TRUE(a->GetIsUpdatedData());
  EXPECT_EQ(CountWidgets("Name IN ('a1', 'b1')"), 2);

  // Row a is still marked, so this save brings the database from a1 to a2.
  SaveWidgets();
  EXPECT_EQ(CountWidgets("Name = 'a2'"), 1);
  EXPECT_FALSE(a->GetIsUpdated());
}

TEST_P(WidgetTableTest, APreparedSaveThatIsNeverConfirmedIsSentAgain) {
  auto a = widgets_->NewItem("a", 0);
  // Breaks the CHECK on Quantity, but only at execution: preparing the statement does not fail.
  a->SetQuantity(-5);
  TNorvaneWriteLogCategories categories;
  // Held but never confirmed. Dropping it has no effect on the marks, so the row stays due for the
  // next save.
  const TNorvanePendingSave pending = widgets_->UpdateSQL(*pooled_, false, categories);
  EXPECT_THROW(pooled_->Execute(), db::DatabaseError);
  EXPECT_TRUE(a->GetIsUpdated()) << "the executor does not confirm a failed statement";

  a->SetQuantity(5);
  SaveWidgets();
  EXPECT_EQ(CountWidgets("Quantity = 5"), 1);
}

TEST_P(WidgetTableTest, AChangedThenDeletedRowIsNeverWrittenAndNothingChangedTouchesNothing) {
  auto row = widgets_->NewItem("original", 0);
  row->SetName("changed");
  // Sets the mark in memory only; the stored row remains, which the last count of this half relies
  // on.
  row->SetIsDeleted(true);

  // A recognisable text to find again: if the save had cleared or filled the query, it would be
  // gone.
  pooled_->SetSQL("SELECT 1;");
  TNorvaneWriteLogCategories categories{NWLC_WORK, NWLC_SCHEDULE};
  const TNorvanePendingSave pending = widgets_->UpdateSQL(*pooled_, true, categories);
  EXPECT_TRUE(pending.IsEmpty());
  EXPECT_EQ(pooled_->SQL(), "SELECT 1;") << "the query is not touched";
  EXPECT_EQ(categories, (TNorvaneWriteLogCategories{NWLC_WORK, NWLC_SCHEDULE})) << "categories are not touched";
  EXPECT_EQ(CountWidgets("Name = 'original'"), 1);

  auto live = widgets_->NewItem("live", 0);
  live->SetName("live, changed");
  // Only prepared, never executed, since the array size and the categories are already settled at
  // that point. The deleted row is still in the table, yet the array has one entry.
  widgets_->UpdateSQL(*pooled_, false, categories);
  EXPECT_EQ(pooled_->ArraySize(), 1u) << "only the live row is filled";
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_STRUCTURAL}) << "an assignment, not a union";
}

// Calculated values are saved apart from the user's edits. UpdateCalculatedSQL must write the
// weight without the pending name and without clearing marks, or the name would be lost to the
// next UpdateSQL.
TEST_P(WidgetTableTest, ASaveOfCalculatedColumnsLeavesTheChangeMarksAlone) {
  auto active = widgets_->NewItem("active", 0);
  auto idle = widgets_->NewItem("idle", 0);
  active->SetActive(true);
  // Stores Active before the calculated save, so that the row counts as active both in memory and
  // in the database.
  SaveWidgets();
  active->SetWeight(7.5);
  active->SetName("edited, not yet saved");
  // The row is not active. The last check finds no stored 1.5, so the calculated save leaves such
  // rows out.
  idle->SetWeight(1.5);

  TNorvaneWriteLogCategories categories{NWLC_STRUCTURAL};
  EXPECT_TRUE(widgets_->UpdateCalculatedSQL(*pooled_, true, categories).IsEmpty());
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_SCHEDULE});
  EXPECT_EQ(CountWidgets("Weight = 7.5 AND Name = 'active'"), 1) << "only the calculated column was written";
  EXPECT_TRUE(active->GetIsUpdated()) << "the user's edit is still to be saved";
  EXPECT_TRUE(active->GetIsUpdatedData());
  EXPECT_EQ(CountWidgets("Weight = 1.5"), 0);
}

TEST_P(WidgetTableTest, EachTableAssignsItsOwnCategory) {
  const int32_t widgetId = widgets_->NewItem("w", 0)->GetWidgetId();
  // The insert alone leaves this row marked, so the save below has something to write without a
  // further setter call.
  auto sprocket = sprockets_->NewItem(widgetId, 0, "s", 0);
  ASSERT_TRUE(sprocket->GetIsUpdated()) << "this table's NewItem goes through the setters";
  TNorvaneWriteLogCategories categories{NWLC_STRUCTURAL};
  sprockets_->UpdateSQL(*pooled_, true, categories);
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_REPORTS});
  EXPECT_FALSE(sprocket->GetIsUpdated());
}

TEST_P(WidgetTableTest, NewItemTakesItsIdFromTheDatabase) {
  auto first = widgets_->NewItem("first", 0);
  auto second = widgets_->NewItem("second", 0);
  EXPECT_GT(first->GetWidgetId(), 0);
  // The ids must rise, and the next check compares the id in the object with the stored one, so an
  // id counted up in memory alone would not do.
  EXPECT_GT(second->GetWidgetId(), first->GetWidgetId());
  EXPECT_EQ(db_->Scalar("SELECT WidgetId FROM " + P() + "Widgets WHERE Name = 'second';").AsInt32(),
            second->GetWidgetId());
  EXPECT_EQ(widgets_->FindItem(second->GetWidgetId()), second);
  EXPECT_FALSE(second->GetIsUpdated()) << "this table's NewItem leaves the row unchanged";

  auto inScenario = widgets_->NewItem("scenario", 7);
  EXPECT_EQ(inScenario->GetScenarioId(), 7) << "the row takes the scenario in memory in both editions";
  const db::Value storedScenario =
      db_->Scalar("SELECT ScenarioId FROM " + P() + "Widgets WHERE WidgetId = " + std::to_string(inScenario->GetWidgetId()) + ";");
  // The editions part here. Both objects say scenario 7, but only PostgreSQL stores it; in SQLite
  // the column is NULL, so a later read would give 0.
  if (GetParam() == db::Dialect::PostgreSQL) {
    EXPECT_EQ(storedScenario.AsInt32(), 7) << "the full edition inserts with the ScenarioID variant";
    // The default uses currval on the id's sequence, set by the last schema step, so it yields the
    // id just drawn for the same row.
    EXPECT_EQ(db_->Scalar("SELECT ReplacesId FROM quillon.Widgets WHERE Name = 'scenario';").AsInt32(),
              inScenario->GetWidgetId())
        << "ReplacesId defaults to the new row's own id";
  } else {
    EXPECT_TRUE(storedScenario.IsNull()) << "the demo edition has no scenario variant of the INSERT";
  }
}

TEST_P(WidgetTableTest, DeletingAMainPlanRowDeletesItsScenarioCopiesAScenarioRowOnlyItself) {
  auto main = widgets_->NewItem("main", 0);
  auto unrelated = widgets_->NewItem("unrelated", 0);
  const std::string mainId = std::to_string(main->GetWidgetId());
  // Two copies whose ReplacesId names the main row. Deleting it has to remove three rows in all.
  db_->Exec("INSERT INTO " + P() + "Widgets(Name, ScenarioId, ReplacesId) VALUES ('copy in 7', 7, " + mainId +
            "), ('copy in 8', 8, " + mainId + ");");

  EXPECT_TRUE(widgets_->DeleteItem(main, &db_->MainQuery()));
  EXPECT_EQ(CountWidgets("WidgetId = " + mainId + " OR ReplacesId = " + mainId), 0);
  EXPECT_EQ(CountWidgets("Name = 'unrelated'"), 1);
  EXPECT_TRUE(main->GetIsDeleted());
  EXPECT_EQ(widgets_->FindItem(main->GetWidgetId()), main) << "a deleted row stays in Items";
  EXPECT_TRUE(widgets_->DeleteItem(main, &db_->MainQuery())) << "nothing left to delete, but already marked deleted";
  EXPECT_FALSE(unrelated->GetIsDeleted());

  // In SQLite this row is stored without its scenario, so the stored value cannot set it apart
  // from a main-plan row; the 7 held in the object can. The row inserted next names it in
  // ReplacesId and must survive.
  auto made = widgets_->NewItem("made in 7", 7);
  const std::string madeId = std::to_string(made->GetWidgetId());
  db_->Exec("INSERT INTO " + P() + "Widgets(Name, ScenarioId, ReplacesId) VALUES ('names it', 8, " + madeId + ");");
  EXPECT_TRUE(widgets_->DeleteItem(made, &db_->MainQuery()));
  EXPECT_EQ(CountWidgets("WidgetId = " + madeId), 0);
  EXPECT_EQ(CountWidgets("Name = 'names it'"), 1) << "a row made inside a scenario is deleted alone";
}

TEST_P(WidgetTableTest, DeleteItemWithoutRowOrQueryRunsNothing) {
  auto row = widgets_->NewItem("stays", 0);
  // A missing row or query gives false before anything is marked or run. The row passed with the
  // null query therefore stays undeleted in memory and in the database.
  EXPECT_FALSE(widgets_->DeleteItem(nullptr, &db_->MainQuery()));
  EXPECT_FALSE(widgets_->DeleteItem(row, nullptr));
  EXPECT_FALSE(row->GetIsDeleted());
  EXPECT_EQ(CountWidgets("Name = 'stays'"), 1);
}

TEST_P(WidgetTableTest, ATableThatWantsExactlyOneDeletedRowReportsCopiesAsFailure) {
  const int32_t widgetId = widgets_->NewItem("w", 0)->GetWidgetId();
  auto alone = sprockets_->NewItem(widgetId, 0, "alone", 0);
  auto copied = sprockets_->NewItem(widgetId, 0, "copied", 0);
  // Gives both rows their own id as ReplacesId, as main-plan rows have, so that the rows differ
  // only in whether a copy exists.
  alone->SetReplacesId(alone->GetSprocketId());
  copied->SetReplacesId(copied->GetSprocketId());
  db_->Exec("INSERT INTO " + P() + "Sprockets(WidgetId, Label, ScenarioId, ReplacesId) VALUES (" +
            std::to_string(widgetId) + ", 'copy', 7, " + std::to_string(copied->GetSprocketId()) + ");");

  EXPECT_TRUE(sprockets_->DeleteItem(alone, &db_->MainQuery()));
  // False here does not mean that nothing was deleted: the row and its copy are gone and the
  // object is marked. A caller must not take it as a reason to keep showing the row.
  EXPECT_FALSE(sprockets_->DeleteItem(copied, &db_->MainQuery())) << "two rows went";
  EXPECT_TRUE(copied->GetIsDeleted());
  EXPECT_EQ(db_->Scalar("SELECT COUNT(*) FROM " + P() + "Sprockets;").AsInt64(), 0);
}

// --- What a save sends, on a real save ---

// Rows r1 and r2 have been read (so the rows' baselines hold what the database holds); then change
// runs. A save groups the rows by the set of columns that differ and writes each set
// with one statement; the statement of the last set stays in the query (the earlier ones ran).
struct StatementCase {
  // Becomes part of the test's name, so letters, digits and underscores only.
  const char* name;
  std::function<void(INorvaneWidgetItem& r1, INorvaneWidgetItem& r2)> change;
  // Counted over all statements of the save, while lastRows covers the last one only. A move on
  // one row and a rename on another give 2 here and 1 there.
  size_t rows;           // rows the save confirms
  std::string lastSql;   // the statement left in the query; empty: nothing was sent
  size_t lastRows;       // its array size
};

// Keeps no state: the test makes its own SQLite database, so the expected statements carry no
// schema prefix.
class WidgetStatementChoiceTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(WidgetStatementChoiceTest, WritesEachSetOfChangedColumnsWithOneStatement) {
  DataTestDatabase db(db::Dialect::SQLite);
  TNorvaneWidgetsData widgets(db.MainQuery());
  db.CreateTable(widgets);
  auto r1 = widgets.NewItem("r1", 0);
  auto r2 = widgets.NewItem("r2", 0);
  // Never changed by a case. If a save picked it up, the row counts would be one too high.
  widgets.NewItem("untouched", 0);
  db::Query q(db.Connect());
  // Reading again keeps the row objects, so r1 and r2 are still the ones in the table when the
  // change runs on them.
  widgets.ReadData(q);
  GetParam().change(*r1, *r2);

  // Empties the query after the read, so that IsEmpty below can only mean that the save sent
  // nothing.
  q.Clear();
  TNorvaneWriteLogCategories categories;
  const TNorvanePendingSave pending = widgets.UpdateSQL(q, false, categories);
  EXPECT_EQ(pending.RowCount(), GetParam().rows);
  if (GetParam().lastSql.empty()) {
    EXPECT_TRUE(q.IsEmpty()) << q.SQL();
  } else {
    EXPECT_EQ(q.SQL(), GetParam().lastSql);
    EXPECT_EQ(q.ArraySize(), GetParam().lastRows);
    // As the executor does: the earlier statements, then the last, in one go.
    pending.RunEarlier(q);
    // The earlier statements run through the same query, so the last one has to be put back with
    // its array before Execute. With a single statement this must hold as well.
    EXPECT_EQ(q.SQL(), GetParam().lastSql) << "prepared again";
    EXPECT_EQ(q.ArraySize(), GetParam().lastRows);
    q.Execute();
  }
  // Called even when nothing was sent. In those cases the marks must be gone afterwards too,
  // although no statement ran.
  pending.Confirm();
  for (const auto& [id, row] : widgets.Items()) {
    // A save passes deleted rows over, so their marks are not settled by it.
    if (row->GetIsDeleted()) continue;
    EXPECT_FALSE(row->GetIsUpdated()) << id;
    EXPECT_FALSE(row->GetIsUpdatedData()) << id;
    EXPECT_FALSE(row->GetIsUpdatedPosition()) << id;
  }
  // A fresh table object, so the comparison is between what was stored and what r1 and r2 hold.
  // Deleted rows are left out, as their edits were not written.
  TNorvaneWidgetsData reread(db.MainQuery());
  reread.ReadData(q);
  for (const auto& row : {r1, r2}) {
    if (row->GetIsDeleted()) continue;
    const auto stored = reread.FindItem(row->GetWidgetId());
    EXPECT_EQ(stored->GetName(), row->GetName());
    EXPECT_DOUBLE_EQ(stored->GetWeight(), row->GetWeight());
    EXPECT_DOUBLE_EQ(stored->GetPositionX(), row->GetPositionX());
    EXPECT_DOUBLE_EQ(stored->GetPositionY(), row->GetPositionY());
  }
}

// In these texts a column keeps its parameter number from the full update whichever others are
// left out: Name is :P0, Weight :P4, PositionX :P8, PositionY :P9 and the key :P12. Only the
// position statement numbers its own, from :P0 to :P2. The texts are compared exactly, spaces
// included.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetStatementChoiceTest,
    ::testing::Values(
        StatementCase{"AMarkWithoutAChangeSendsNothing", [](auto& r1, auto&) { r1.SetIsUpdated(true); }, 0, "", 0},
        StatementCase{"AValueSetBackSendsNothing",
                      [](auto& r1, auto&) {
                        // Both calls are real changes when made, but the row ends with the value
                        // that was read. The save compares with that baseline and finds no column
                        // to write.
                        r1.SetName("changed");
                        r1.SetName("r1");
                      },
                      0, "", 0},
        StatementCase{"OneColumnIsWrittenAlone", [](auto& r1, auto&) { r1.SetWeight(3.5); }, 1,
                      "UPDATE Widgets SET Weight = :P4 WHERE WidgetId = :P12;", 1},
        StatementCase{"TheSameColumnsOfTwoRowsGoInOneStatement",
                      [](auto& r1, auto& r2) {
                        // Both rows differ in Name and Weight, so they form one set and one array
                        // of two, whatever the values are.
                        r1.SetName("one");
                        r2.SetName("two");
                        r1.SetWeight(1);
                        r2.SetWeight(2);
                      },
                      2, "UPDATE Widgets SET Name = :P0, Weight = :P4 WHERE WidgetId = :P12;", 2},
        StatementCase{"MovesOfBothCoordinatesUseThePositionStatement",
                      [](auto& r1, auto& r2) {
                        // Exactly the two coordinates differ, which selects the table's ready-made
                        // position statement. A move along one axis does not, as the last case
                        // shows.
                        r1.SetPositionX(11);
                        r1.SetPositionY(12);
                        r2.SetPositionX(21);
                        r2.SetPositionY(22);
                      },
                      2, "UPDATE Widgets SET PositionX = :P0,  PositionY = :P1  WHERE WidgetId = :P2;", 2},
        StatementCase{"MoveAndRenameOnOneRowGoTogether",
                      [](auto& r1, auto&) {
                        // The position is set first, but the statement lists Name first: the order
                        // follows the columns, not the calls.
                        r1.SetPositionX(5);
                        r1.SetName("renamed");
                      },
                      1, "UPDATE Widgets SET Name = :P0, PositionX = :P8 WHERE WidgetId = :P12;", 1},
        // Two sets: the move is sent first, the rename stays in the query; the save confirms both.
        StatementCase{"MoveAndRenameOnDifferentRowsAreTwoStatements",
                      [](auto& r1, auto& r2) {
                        // The rows differ in different columns, PositionX and Name, so they cannot
                        // share a statement even though each has only one change.
                        r1.SetPositionX(5);
                        r2.SetName("renamed");
                      },
                      2, "UPDATE Widgets SET Name = :P0 WHERE WidgetId = :P12;", 1},
        StatementCase{"DeletedRowsAreNotWritten",
                      [](auto& r1, auto& r2) {
                        // The rename would be sent if the row were live. Marked deleted, it drops
                        // out, which leaves r2 with a single coordinate and the general form of
                        // the statement.
                        r1.SetName("renamed, then deleted");
                        r1.SetIsDeleted(true);
                        r2.SetPositionY(9);
                      },
                      1, "UPDATE Widgets SET PositionY = :P9 WHERE WidgetId = :P12;", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Schema steps ---

struct CreateStepCase {
  const char* name;
  // The version the schema has now; 0 means that there is no table yet.
  int32_t fromVersion;
  // The version after one step. It is -1 when fromVersion is above the table's own version, and a
  // negative fromVersion is handed back.
  int32_t reached;
  // Expected for PostgreSQL, demoLines for SQLite. From version 0 only the first line is given,
  // because the test does not compare the whole CREATE statement.
  std::vector<std::string> fullLines;  // empty: nothing appended
  std::vector<std::string> demoLines;
};

class WidgetCreateSQLTest : public ::testing::TestWithParam<CreateStepCase> {};

TEST_P(WidgetCreateSQLTest, StepsOneVersionAtATime) {
  const CreateStepCase& c = GetParam();
  for (const db::Dialect dialect : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
    // Statements are chosen from the connection's dialect; no session is needed to produce them.
    db::ConnectionParams params;
    params.dialect = dialect;
    // The folder does not exist, so an attempt to open this file would fail and show up here.
    params.file = "/nonexistent/never-opened.sqlite";
    db::Query q(db::Connection::Create(params));
    TNorvaneWidgetsData widgets(q);
    // The cases below are written for version 4. A new schema step needs this number changed along
    // with the cases for the current and the newer version.
    ASSERT_EQ(widgets.GetVersion(), 4);
    // A line already in the script, to show that GetCreateSQL appends and does not replace.
    std::vector<std::string> script{"-- kept"};
    EXPECT_EQ(widgets.GetCreateSQL(c.fromVersion, script), c.reached);
    std::vector<std::string> expected{"-- kept"};
    const auto& lines = dialect == db::Dialect::PostgreSQL ? c.fullLines : c.demoLines;
    expected.insert(expected.end(), lines.begin(), lines.end());
    // For a new table only the frame is checked: script[0] is the kept line, script[1] the CREATE
    // line and the last entry the closing bracket, hence at least three.
    if (c.fromVersion == 0) {
      ASSERT_GE(script.size(), 3u);
      EXPECT_EQ(script[1], lines.front());
      EXPECT_EQ(script.back(), ");");
    } else {
      EXPECT_EQ(script, expected) << (dialect == db::Dialect::PostgreSQL ? "full" : "demo");
    }
  }
}

// A call moves one version at most, so going from 0 to 4 takes four calls. The step from 3 to 4
// adds no line in SQLite but still reaches 4; a caller must go by the returned version, not by
// whether lines were added.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetCreateSQLTest,
    ::testing::Values(
        CreateStepCase{"FromNothingCreates", 0, 1, {"CREATE TABLE IF NOT EXISTS quillon.Widgets("},
                       {"CREATE TABLE IF NOT EXISTS Widgets("}},
        CreateStepCase{"FromOneAddsStamp", 1, 2, {"ALTER TABLE quillon.Widgets", "  ADD COLUMN Stamp\t  TIMESTAMP;"},
                       {"ALTER TABLE Widgets", "  ADD COLUMN Stamp\t  TIMESTAMP;"}},
        CreateStepCase{"LastStepEmptyInTheDemo", 3, 4,
                       {"ALTER TABLE quillon.Widgets ALTER COLUMN replacesid SET DEFAULT "
                        "currval(pg_get_serial_sequence('quillon.Widgets', 'widgetid'));"},
                       {}},
        CreateStepCase{"CurrentVersionAppendsNothing", 4, 4, {}, {}},
        CreateStepCase{"NewerThanTheProgram", 5, -1, {}, {}},
        CreateStepCase{"NegativeStaysAsItIs", -2, -2, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TNorvaneTableData, NamesPrivilegesAndReassignmentFollowTheDescriptionAndDialect) {
  for (const db::Dialect dialect : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
    db::ConnectionParams params;
    params.dialect = dialect;
    // Creates the connection object without a file, which is enough because only texts are asked
    // for.
    db::Query q(db::Connection::Create(params));
    TNorvaneWidgetsData widgets(q);
    EXPECT_EQ(widgets.GetTableName(), "Widgets");
    EXPECT_EQ(widgets.GetPrivileges(NDROLE_READONLY), "");
    EXPECT_EQ(widgets.GetPrivileges(NDROLE_USER), "SELECT, UPDATE");
    EXPECT_EQ(widgets.GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");
    // A value the other checks do not use: a role without privileges of its own gets an empty
    // text, not an error.
    EXPECT_EQ(widgets.GetPrivileges(static_cast<TNorvaneDataRoles>(9)), "");

    const std::string table = dialect == db::Dialect::PostgreSQL ? "quillon.Widgets" : "Widgets";
    // The arguments are the old owner, the project and the new owner. A 0 for the old owner or the
    // project drops its condition: (5, 0, 7) moves everything of owner 5, and (0, 3, 7) everything
    // in project 3.
    EXPECT_EQ(widgets.GetReassignResponsibilitiesSQL(5, 3, 7),
              "UPDATE " + table + " SET OwnerId = 7 WHERE OwnerId = 5 AND PrjId = 3;");
    EXPECT_EQ(widgets.GetReassignResponsibilitiesSQL(5, 0, 7), "UPDATE " + table + " SET OwnerId = 7 WHERE OwnerId = 5;");
    EXPECT_EQ(widgets.GetReassignResponsibilitiesSQL(0, 3, 7), "UPDATE " + table + " SET OwnerId = 7 WHERE PrjId = 3;");
  }
}

// A description whose statements do not match its columns is refused when the table object is made.
TEST(TNorvaneTableData, ADescriptionWhoseUpdateDoesNotMatchItsColumnsIsRefused) {
  struct TBrokenData : TNorvaneTableData<TNorvaneSprocketItem> {
    // Static because the constructor calls it for the base class's argument, before the object
    // exists.
    static TNorvaneTableDescription<TNorvaneSprocketItem> Broken() {
      using C = TNorvaneColumns<TNorvaneSprocketItem>;
      TNorvaneTableDescription<TNorvaneSprocketItem> d;
      d.TableName = "Sprockets";
      d.KeyColumn = "SprocketId";
      d.Id = &TNorvaneSprocketItem::GetSprocketId;
      // One column is declared, while the Update below sets two and expects the key as :P2.
      d.Columns = {C::Text("Label", &TNorvaneSprocketItem::SetLabel, &TNorvaneSprocketItem::GetLabel)};
      d.Full.Update = "UPDATE quillon.Sprockets SET Label = :P0, WidgetId = :P1 WHERE SprocketId = :P2;";
      // Derived from the full statements, so the mismatch is there for either dialect.
      d.Demo = d.Full.WithoutSchemaPrefix();
      return d;
    }
    explicit TBrokenData(db::Query& q) : TNorvaneTableData(q, Broken()) {}
  };
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  db::Query q(db::Connection::Create(params));
  // The constructor itself throws, so no table object with such a description can be used. The
  // connection is never opened.
  EXPECT_THROW(TBrokenData broken(q), std::invalid_argument);
}

// --- Log lines ---

// Receives the log datagrams sent to 127.0.0.1 while it lives.
class LogCapture {
 public:
  // Takes over the log target of the whole process, so two captures must not overlap. The target
  // is set before logging is enabled, so no line goes to the earlier one.
  LogCapture() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind. getsockname then tells
    // which, and the log is pointed there.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    SetLogPrintTarget("127.0.0.1", ntohs(address.sin_port));
    EnableLogPrint(true, "");
  }
  // Turns logging off first, then restores the default target, and closes the socket last, so
  // nothing is sent to a closed port.
  ~LogCapture() {
    EnableLogPrint(false, "");
    SetLogPrintTarget(kDefaultLogTarget, kLogPrintPort);
    ::close(socket_);
  }
  // Every line received so far. Loopback datagrams are queued by the time the send returns.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    // Larger than the biggest UDP payload, so a line is not cut short.
    char buffer[65536];
    for (;;) {
      // One datagram is one line. MSG_DONTWAIT makes recv return -1 once the queue is empty, which
      // ends the loop; without it the call would wait for a line that never comes. Lines handed
      // out are removed from the queue.
      const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n < 0) break;
      // The length is passed because recv writes no terminating zero.
      lines.emplace_back(buffer, static_cast<size_t>(n));
    }
    return lines;
  }

 private:
  int socket_ = -1;
};

TEST(TNorvaneTableDataLog, LogsEveryInsertAndEveryWrittenRowWithItsStatementKind) {
  DataTestDatabase db(db::Dialect::SQLite);
  TNorvaneWidgetsData widgets(db.MainQuery());
  db.CreateTable(widgets);
  db::Query q(db.Connect());
  TNorvaneWriteLogCategories categories;

  // Starts after the table is created and the second connection made, so lines logged by that
  // preparation are not captured.
  LogCapture capture;
  auto a = widgets.NewItem("a", 0);
  auto b = widgets.NewItem("b", 0);
  const std::string idA = std::to_string(a->GetWidgetId());
  const std::string idB = std::to_string(b->GetWidgetId());
  a->SetName("a1");
  b->SetPositionX(1);
  // Two sets of columns, so two statements and two lines. The saves after it have one changed row
  // each and add one line each.
  widgets.UpdateSQL(q, true, categories);
  a->SetName("a2");
  widgets.UpdateSQL(q, true, categories);
  b->SetPositionY(2);
  widgets.UpdateSQL(q, true, categories);

  // Eight lines: two for each insert, then one for each written row. The whole list is compared,
  // so an extra line or another order fails the test.
  const std::vector<std::string> expected{
      "TNorvaneWidgetsData.NewItem INSERT INTO Widgets(Name) VALUES (:P1);",
      "TNorvaneWidgetsData.NewItem Id = " + idA,
      "TNorvaneWidgetsData.NewItem INSERT INTO Widgets(Name) VALUES (:P1);",
      "TNorvaneWidgetsData.NewItem Id = " + idB,
      // One statement per set of changed columns: the move goes first, the rename's set sorts last.
      "Update position Widgets ID:" + idB,
      "Update data Widgets ID:" + idA,
      "Update data Widgets ID:" + idA,
      "Update position Widgets ID:" + idB,
  };
  EXPECT_EQ(capture.Lines(), expected);
}

}  // namespace
}  // namespace quillon::test
