/*
 * Checks the bulk operations on a person's data (reassigning responsibilities, reassigning or
 * deleting work history, exporting to CSV) and the scenario operations. The parameterised tests
 * register fake tables with a data module, start an operation, wait for the connection pool's
 * background work, then compare the reported progress and the stored rows or files. Progress is
 * the finished share of the capable tables, ending in 1, or in -1 after a failure. Waiting must
 * come before any check, and before the progress log goes out of scope. Date format and scenario
 * level are process-wide settings, so tests that change them put them back.
 */
#include "core/datamodule/TNorvaneDataModule_UserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FormatSettings.h"
#include "core/ScenarioMode.h"
#include "core/accounts/AccountsTestSupport.h"
#include "core/datamodule/DataModuleTestSupport.h"

namespace quillon {
namespace {

using test::DataModuleDatabase;
using test::TTestPerson;

// A small reported-work-like table: who did it, who is responsible, project, day and a note.
class TChoresData final : public INorvaneDataInterface,
                          public INorvaneUserResponsability,
                          public INorvaneWorkHistory,
                          public INorvaneExportUserData {
 public:
  // The prefix is prepended to the table name unchanged, so a schema prefix has to bring its own
  // dot, as in "quillon.".
  TChoresData(std::string table, std::string prefix) : table_(std::move(table)), prefix_(std::move(prefix)) {}

  int32_t GetVersion() const override { return 1; }
  std::string GetTableName() const override { return table_; }
  std::string GetPrivileges(TNorvaneDataRoles) const override { return {}; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  // Version 0 means the table does not exist yet and yields the CREATE statement; version 1 is
  // already current and adds nothing; any other version returns -1.
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    if (fromVersion != 0) return fromVersion == 1 ? 1 : -1;
    // The prefix doubles as the dialect switch, since no connection is passed in here. In both
    // dialects the database numbers ChoreId itself, and the tests count on the ids starting at 1
    // in insertion order.
    const bool pg = prefix_ == "quillon.";
    script.push_back("CREATE TABLE " + Qualified() + "(ChoreId " +
                     (pg ? "INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT") +
                     ", PersonId INTEGER, AssignedTo INTEGER, PrjId INTEGER, Date " + (pg ? "DATE" : "TEXT") +
                     ", Note TEXT);");
    return 1;
  }
  int32_t ReadData(db::Query&) override { return 0; }
  void ShiftTime(db::Query&, int32_t) override {}

  // Only ids above 0 become conditions, so 0 means "any". For example (1, 10, 4) gives SET
  // AssignedTo = 4 WHERE AssignedTo = 1 AND PrjId = 10. With neither condition the result is empty
  // rather than an UPDATE that would touch every row.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override {
    std::string where;
    if (fromUser > 0) where = "AssignedTo = " + std::to_string(fromUser);
    if (forProject > 0) where += (where.empty() ? "" : " AND ") + std::string("PrjId = ") + std::to_string(forProject);
    if (where.empty()) return {};
    return "UPDATE " + Qualified() + " SET AssignedTo = " + std::to_string(toUser) + " WHERE " + where + ";";
  }
  std::string GetReassignWorkSQL(int32_t fromUser, int32_t forProject, int32_t toUser,
                                 TDateTime beforeDate) const override {
    // Delegates to the shared statement builder, so the database tests run the same SQL text that
    // the WorkHistorySQL test checks literally.
    return MakeReassignWorkSQL(Qualified(), fromUser, forProject, toUser, beforeDate);
  }
  std::string GetDeleteWorkSQL(int32_t fromUser, int32_t forProject, TDateTime beforeDate) const override {
    return MakeDeleteWorkSQL(Qualified(), fromUser, forProject, beforeDate);
  }
  // The quoted aliases keep the mixed case of the column names, which PostgreSQL would otherwise
  // fold to lower case; the CSV header is compared with exactly these names. The ORDER BY makes
  // the exported lines predictable.
  std::string GetExportUserDataSQL(int32_t user) const override {
    return "SELECT ChoreId AS \"ChoreId\", PrjId AS \"PrjId\", Note AS \"Note\" FROM " + Qualified() +
           " WHERE PersonId = " + std::to_string(user) + " ORDER BY ChoreId;";
  }

  std::string Qualified() const { return prefix_ + table_; }

 private:
  std::string table_;
  std::string prefix_;
};

// A capable table object whose statements are given text.
class TFixedSqlData final : public test::TProbeData, public INorvaneUserResponsability {
 public:
  TFixedSqlData(std::string table, std::string sql) : TProbeData(std::move(table)), sql_(std::move(sql)) {}
  std::string GetReassignResponsibilitiesSQL(int32_t, int32_t, int32_t) const override { return sql_; }

 private:
  std::string sql_;
};

// Records the collected progress values of one operation.
class ProgressLog {
 public:
  TNorvaneProgressCallback Callback() {
    return [this](float value) {
      std::lock_guard lock(mutex_);
      values_.push_back(value);
    };
  }
  std::vector<float> Values() const {
    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::lock_guard lock(mutex_);
    return values_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<float> values_;
};

// Runs each test once per dialect against a database and module of its own.
class UserDataTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // Skipping here leaves database_ and module_ null. GoogleTest still calls TearDown afterwards,
    // which is why that method tests module_ before using it.
    if (GetParam() == db::Dialect::PostgreSQL && !test::PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
    database_ = std::make_unique<DataModuleDatabase>(GetParam());
    module_ = database_->NewModule();
  }
  void TearDown() override {
    // Some tests switch to a day-first date format; resetting it here also covers a test that
    // stopped early.
    ResetFormatSettings();
    if (module_) {
      EXPECT_TRUE(module_->GetConnectionPool()->WaitForBackgroundWork(30000));
    }
  }

  // Creates, fills and registers a table. The five rows are chosen so that person, responsible
  // person, project and date each select a different subset: person 1 did rows 1, 2, 4 and 5 but
  // is responsible for 1, 2 and 5 only, and project 10 holds rows 1, 3 and 4. The quote, semicolon
  // and NULL notes are there for the CSV tests.
  std::shared_ptr<TChoresData> AddChores(const std::string& table) {
    auto chores = std::make_shared<TChoresData>(table, database_->Prefix());
    database_->CreateTable(*chores);
    database_->Connect()->ExecuteScript(
        "INSERT INTO " + chores->Qualified() +
        "(PersonId, AssignedTo, PrjId, Date, Note) VALUES "
        "(1, 1, 10, '2024-01-15', 'plain'), (1, 1, 20, '2024-03-10', 'say \"hi\"'), (2, 2, 10, '2024-01-20', NULL),"
        "(1, 2, 10, '2024-02-05', 'x;y'), (1, 1, 30, '2024-04-01', NULL);");
    // Registration comes after the table exists and is filled, so an operation started afterwards
    // finds all five rows.
    module_->RegisterData(chores);
    return chores;
  }
  // "ChoreId:PersonId:AssignedTo" of every row in id order.
  std::string Rows(const TChoresData& chores) const {
    // Reads over a connection obtained from the database helper instead of the module's own, so
    // the result shows what was really stored.
    db::Query q(database_->Connect());
    q.OpenSQL("SELECT ChoreId, PersonId, AssignedTo FROM " + chores.Qualified() + " ORDER BY ChoreId;");
    std::string rows;
    for (q.First(); !q.Eof(); q.Next()) {
      rows += (rows.empty() ? "" : " ") + q.Fields(0).AsString() + ":" + q.Fields(1).AsString() + ":" +
              q.Fields(2).AsString();
    }
    return rows;
  }
  void WaitForOperations() const { ASSERT_TRUE(module_->GetConnectionPool()->WaitForBackgroundWork(30000)); }

  std::unique_ptr<DataModuleDatabase> database_;
  std::shared_ptr<TNorvaneDataModule> module_;
};

// Person 1 has rows 1 (15 January) and 4 (5 February) before 10 February, and these move to person
// 3; rows 2 and 5 are later and row 3 belongs to someone else. With a day-first format the same
// day would read 10/02/2024, so the statement must not take its date from the locale settings.
TEST_P(UserDataTest, ReassignedWorkIsOnlyTheWorkBeforeTheDayWhateverTheLocaleDateFormat) {
  auto chores = AddChores("Chores");
  FormatSettings dayFirst;
  dayFirst.shortDateFormat = "dd/MM/yyyy";
  SetFormatSettings(dayFirst);
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).ReassignWorkHistory(TTestPerson::Make(1), 0, EncodeDate(2024, 2, 10),
                                                           TTestPerson::Make(3), progress.Callback());
  WaitForOperations();
  EXPECT_EQ(progress.Values(), std::vector<float>{1.0f});
  EXPECT_EQ(Rows(*chores), "1:3:1 2:1:1 3:2:2 4:3:2 5:1:1");
}

// Both conditions have to hold: rows 1 and 4 are person 1 in project 10. Row 3 is in the project
// but belongs to person 2, and rows 2 and 5 are in other projects. A date of 0 sets no limit.
TEST_P(UserDataTest, DeletedWorkIsThePersonsWorkInTheProject) {
  auto chores = AddChores("Chores");
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).DeleteWorkHistory(TTestPerson::Make(1), 10, 0, progress.Callback());
  WaitForOperations();
  EXPECT_EQ(progress.Values(), std::vector<float>{1.0f});
  EXPECT_EQ(Rows(*chores), "2:1:1 3:2:2 5:1:1");
}

// The date limit is exclusive: row 1 of 15 January goes, while row 3, dated 20 January itself,
// stays. A null person simply drops the person condition.
TEST_P(UserDataTest, DeletingWithoutAPersonUsesTheOtherConditions) {
  auto chores = AddChores("Chores");
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).DeleteWorkHistory(nullptr, 0, EncodeDate(2024, 1, 20), progress.Callback());
  WaitForOperations();
  EXPECT_EQ(Rows(*chores), "2:1:1 3:2:2 4:1:2 5:1:1");
}

// The refusal is thrown from the call itself, before any background work reports progress. The
// third call does have a source person but no target, which is refused as well. The busy count of
// 0 shows that no connection stays taken.
TEST_P(UserDataTest, WorkHistoryWithoutAnyConditionIsRefusedAndNothingChanges) {
  auto chores = AddChores("Chores");
  ProgressLog progress;
  TNorvaneDataModule_UserData operations(module_);
  EXPECT_THROW(operations.DeleteWorkHistory(nullptr, 0, 0, progress.Callback()), std::invalid_argument);
  EXPECT_THROW(operations.ReassignWorkHistory(nullptr, 0, 0, TTestPerson::Make(2), progress.Callback()),
               std::invalid_argument);
  EXPECT_THROW(operations.ReassignWorkHistory(TTestPerson::Make(1), 0, 0, nullptr, progress.Callback()),
               std::invalid_argument);
  WaitForOperations();
  EXPECT_TRUE(progress.Values().empty());
  EXPECT_EQ(Rows(*chores), "1:1:1 2:1:1 3:2:2 4:1:2 5:1:1");
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0);
}

// Rows 1, 2 and 5 are assigned to person 1 and move to person 4. "Quiet" returns an empty
// statement, yet it is one of two capable tables, so progress goes 0.5 and then 1.
TEST_P(UserDataTest, ResponsibilitiesMoveAndATableWithNothingToDoStillCounts) {
  auto chores = AddChores("Chores");
  module_->RegisterData(std::make_shared<TFixedSqlData>("Quiet", ""));
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).ReassignResponsibilities(TTestPerson::Make(1), 0, TTestPerson::Make(4),
                                                                progress.Callback());
  WaitForOperations();
  EXPECT_EQ(progress.Values(), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(Rows(*chores), "1:1:4 2:1:4 3:2:2 4:1:2 5:1:4");
}

// Three statements are separated once by a lone carriage return and once by a carriage return with
// line feed. If one of them failed, the last progress value would be -1 instead of 1.
TEST_P(UserDataTest, StatementsJoinedByACarriageReturnRunOneByOne) {
  auto chores = AddChores("Chores");
  const std::string table = chores->Qualified();
  // The way the report tables join their two or three statements.
  module_->RegisterData(std::make_shared<TFixedSqlData>(
      "Joined", "UPDATE " + table + " SET Note = 'a' WHERE ChoreId = 1;\rUPDATE " + table +
                    " SET Note = 'b' WHERE ChoreId = 2;\r\nUPDATE " + table + " SET Note = 'c' WHERE ChoreId = 3;"));
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).ReassignResponsibilities(TTestPerson::Make(1), 0, TTestPerson::Make(4),
                                                                progress.Callback());
  WaitForOperations();
  EXPECT_EQ(progress.Values(), (std::vector<float>{0.5f, 1.0f}));
}

// "Chores" is registered first, so its update has already run and reported 0.5 when "Broken"
// fails. The unchanged rows show that one transaction spans all tables, and -1 takes the place of
// the final 1.
TEST_P(UserDataTest, AFailingStatementRollsEveryTableBack) {
  auto chores = AddChores("Chores");
  module_->RegisterData(std::make_shared<TFixedSqlData>("Broken", "UPDATE no_such_table SET x = 1;"));
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).ReassignResponsibilities(TTestPerson::Make(1), 0, TTestPerson::Make(4),
                                                                progress.Callback());
  WaitForOperations();
  EXPECT_EQ(progress.Values(), (std::vector<float>{0.5f, -1.0f}));
  EXPECT_EQ(Rows(*chores), "1:1:1 2:1:1 3:2:2 4:1:2 5:1:1");
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0);
}

// Completion is reported only once the change is committed: another session reading at that moment
// sees it, so a step that follows (or a reader) never works on the rows as they were before.
TEST_P(UserDataTest, CompletionIsReportedOnlyOnceTheChangeIsCommitted) {
  struct TCase {
    const char* Name;
    std::function<void(TNorvaneDataModule_UserData&, TNorvaneProgressCallback)> Run;
    // Rows expected at the moment the value 1 is reported, in the format that Rows() returns.
    std::string After;
  };
  const TCase cases[] = {
      {"ReassignResponsibilities",
       [](TNorvaneDataModule_UserData& o, TNorvaneProgressCallback p) {
         o.ReassignResponsibilities(TTestPerson::Make(1), 0, TTestPerson::Make(4), std::move(p));
       },
       "1:1:4 2:1:4 3:2:2 4:1:2 5:1:4"},
      {"ReassignWorkHistory",
       [](TNorvaneDataModule_UserData& o, TNorvaneProgressCallback p) {
         o.ReassignWorkHistory(TTestPerson::Make(1), 0, EncodeDate(2024, 2, 10), TTestPerson::Make(3), std::move(p));
       },
       "1:3:1 2:1:1 3:2:2 4:3:2 5:1:1"},
      {"DeleteWorkHistory",
       [](TNorvaneDataModule_UserData& o, TNorvaneProgressCallback p) {
         o.DeleteWorkHistory(TTestPerson::Make(1), 10, 0, std::move(p));
       },
       "2:1:1 3:2:2 5:1:1"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a freshly filled table, since the previous case has changed its own. Earlier
    // tables stay registered and are processed again; for the two work history cases they supply
    // the additional steps, because the "Quiet" tables have no work history.
    auto chores = AddChores("Chores" + std::to_string(++n));
    // A second capable table, so that the statements run in more than one step.
    module_->RegisterData(std::make_shared<TFixedSqlData>("Quiet" + std::to_string(n), ""));
    std::mutex mutex;
    std::vector<std::pair<float, std::string>> seen;
    TNorvaneDataModule_UserData operations(module_);
    // The callback refers to seen, mutex and chores of this loop pass, so the wait below must
    // finish before the pass ends.
    c.Run(operations, [&](float value) {
      // Read on a session of its own, as another workstation (or the next step) would.
      const std::string rows = value >= 1 ? Rows(*chores) : std::string();
      std::lock_guard lock(mutex);
      seen.emplace_back(value, rows);
    });
    WaitForOperations();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(1.0f, c.After));
  }
}

// A person is given, so the call is not refused for lacking a condition. The only table has no
// work history, so there is no step to count and the callback is never called, not even with 1.
TEST_P(UserDataTest, WithoutACapableTableNothingRunsAndNoProgressIsReported) {
  module_->RegisterData(std::make_shared<test::TProbeData>("Plain"));
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).DeleteWorkHistory(TTestPerson::Make(1), 0, 0, progress.Callback());
  WaitForOperations();
  EXPECT_TRUE(progress.Values().empty());
}

// Binary mode keeps line endings as written, so the comparison also covers them. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Three of the four tables can export, so progress moves in thirds and "Plain" gets no file. Each
// file name is the prefix, an underscore and the table name. Every field, the header included, is
// quoted and followed by a semicolon, inner quotes are doubled, and the NULL note of row 5 becomes
// an empty field.
TEST_P(UserDataTest, ExportWritesOneQuotedCsvFilePerCapableTable) {
  AddChores("ChoresA");
  AddChores("ChoresB");
  AddChores("ChoresC");
  module_->RegisterData(std::make_shared<test::TProbeData>("Plain"));
  test::TempSqliteFile folder;
  const std::string prefix = (folder.Folder() / "anna").string();
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).ExportUserData(1, prefix, progress.Callback());
  WaitForOperations();
  EXPECT_EQ(progress.Values(), (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
  const std::string expected =
      "\"ChoreId\";\"PrjId\";\"Note\";\n"
      "\"1\";\"10\";\"plain\";\n"
      "\"2\";\"20\";\"say \"\"hi\"\"\";\n"
      "\"4\";\"10\";\"x;y\";\n"
      "\"5\";\"30\";\"\";\n";
  for (const std::string table : {"ChoresA", "ChoresB", "ChoresC"}) {
    EXPECT_EQ(ReadFile(prefix + "_" + table + ".csv"), expected) << table;
  }
  EXPECT_FALSE(std::filesystem::exists(prefix + "_Plain.csv"));

  // A person without rows still gets the header.
  TNorvaneDataModule_UserData(module_).ExportUserData(9, prefix + "9", {});
  WaitForOperations();
  EXPECT_EQ(ReadFile(prefix + "9_ChoresA.csv"), "\"ChoreId\";\"PrjId\";\"Note\";\n");
}

// Notes starting with =, +, - or @ get a leading apostrophe, so that a spreadsheet shows them as
// text. The numeric project -5 stays as it is, and so does "a=b", where the sign is not at the
// start. Ids begin at 6 after the five seeded rows.
TEST_P(UserDataTest, ExportedFilesArePrivateAndFormulaTextIsWrittenAsText) {
  auto chores = AddChores("ChoresA");
  database_->Connect()->ExecuteScript(
      "INSERT INTO " + chores->Qualified() +
      "(PersonId, AssignedTo, PrjId, Date, Note) VALUES (3, 3, -5, '2024-01-15', '=1+2'), (3, 3, 10, '2024-01-15', "
      "'+1'), (3, 3, 10, '2024-01-15', '-1'), (3, 3, 10, '2024-01-15', '@SUM(A1)'), (3, 3, 10, '2024-01-15', 'a=b');");
  test::TempSqliteFile folder;
  const std::string prefix = (folder.Folder() / "cleo").string();
  TNorvaneDataModule_UserData(module_).ExportUserData(3, prefix, {});
  WaitForOperations();
  const std::string path = prefix + "_ChoresA.csv";
  EXPECT_EQ(ReadFile(path),
            "\"ChoreId\";\"PrjId\";\"Note\";\n"
            "\"6\";\"-5\";\"'=1+2\";\n"
            "\"7\";\"10\";\"'+1\";\n"
            "\"8\";\"10\";\"'-1\";\n"
            "\"9\";\"10\";\"'@SUM(A1)\";\n"
            "\"10\";\"10\";\"a=b\";\n");
  // The mask drops special bits, leaving the read, write and execute bits, which must be exactly
  // read and write for the owner.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Unlike the database changes, files are not undone: ChoresA is complete at 0.5 and remains, while
// "Missing" fails before a file of that name is left behind.
TEST_P(UserDataTest, AFailingExportKeepsTheFilesAlreadyWrittenAndReportsFailure) {
  AddChores("ChoresA");
  // Registered but never created: its SELECT fails.
  module_->RegisterData(std::make_shared<TChoresData>("Missing", database_->Prefix()));
  test::TempSqliteFile folder;
  const std::string prefix = (folder.Folder() / "anna").string();
  ProgressLog progress;
  TNorvaneDataModule_UserData(module_).ExportUserData(1, prefix, progress.Callback());
  WaitForOperations();
  EXPECT_EQ(progress.Values(), (std::vector<float>{0.5f, -1.0f}));
  EXPECT_TRUE(std::filesystem::exists(prefix + "_ChoresA.csv"));
  EXPECT_FALSE(std::filesystem::exists(prefix + "_Missing.csv"));
  EXPECT_EQ(module_->GetConnectionPool()->CountBusy(), 0);

  // A file that cannot be created fails the same way.
  ProgressLog unwritable;
  // The folder "missing" does not exist, so the very first table already fails and -1 is the only
  // value.
  TNorvaneDataModule_UserData(module_).ExportUserData(1, (folder.Folder() / "missing" / "x").string(),
                                                      unwritable.Callback());
  WaitForOperations();
  EXPECT_EQ(unwritable.Values(), std::vector<float>{-1.0f});
}

INSTANTIATE_TEST_SUITE_P(Dialects, UserDataTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         test::DialectName);

// Tests the builders directly, without a database. An id or date of 0 leaves its condition out,
// and a statement left with no condition throws instead of affecting the whole table.
TEST(WorkHistorySQL, UsesIsoDatesAndRefusesStatementsWithoutCondition) {
  FormatSettings dayFirst;
  dayFirst.shortDateFormat = "dd/MM/yyyy";
  SetFormatSettings(dayFirst);
  EXPECT_EQ(MakeReassignWorkSQL("quillon.reportedwork", 1, 10, 3, EncodeDate(2024, 2, 10)),
            "UPDATE quillon.reportedwork SET PersonId = 3 WHERE PersonId = 1 AND PrjId = 10 AND Date < '2024-02-10';");
  // The added 0.75 is 18:00 on that day; only the day reaches the SQL, so work of 1 December is
  // not included.
  EXPECT_EQ(MakeDeleteWorkSQL("reportedwork", 0, 0, EncodeDate(2024, 12, 1) + 0.75),
            "DELETE FROM reportedwork WHERE Date < '2024-12-01';");
  EXPECT_EQ(MakeDeleteWorkSQL("reportedwork", 4, 0, 0), "DELETE FROM reportedwork WHERE PersonId = 4;");
  EXPECT_THROW(MakeDeleteWorkSQL("reportedwork", 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(MakeReassignWorkSQL("reportedwork", 0, 0, 2, 0), std::invalid_argument);
  // This test has no fixture whose TearDown would restore the format, so it does so itself.
  ResetFormatSettings();
}

// A scenario-capable table object that records the calls it gets.
class TScenarioRecorder final : public test::TProbeData, public INorvaneScenarioDataInterfacedItem {
 public:
  using TProbeData::TProbeData;
  int32_t ReadScenarioData(db::Query&, int32_t) override { return 0; }
  TNorvanePendingSave ScenarioUpdateSQL(db::Query&, bool, int32_t) override { return {}; }
  TNorvanePendingSave ScenarioUpdateCalculatedSQL(db::Query&, bool, int32_t) override { return {}; }
  bool DeleteScenarioItem(db::Query&, int32_t, int32_t, bool&) override { return false; }
  bool RemoveScenarioShadow(db::Query& q, int32_t scenarioId, int32_t shadowedItemId) override {
    // Taken from the connection of the query passed in, so it tells whether the caller had opened
    // a transaction around this very call.
    InTransaction = q.GetConnection().InTransaction();
    Calls.push_back("remove " + std::to_string(scenarioId) + " " + std::to_string(shadowedItemId));
    return true;
  }
  void CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) override {
    InTransaction = q.GetConnection().InTransaction();
    // The call is recorded before the deliberate failure, so a failed clone still appears in
    // Calls.
    Calls.push_back("clone " + std::to_string(sourceScenarioId) + " " + std::to_string(targetScenarioId));
    if (FailClone) throw std::runtime_error("clone fails on purpose");
  }
  std::vector<std::string> Calls;
  bool InTransaction = false;
  bool FailClone = false;
};

// Minimal row identity: the shadow operation needs just a table name and an id to find its target.
// SetShadowed ignores its argument.
class TRowIdentity final : public INorvaneCascadedItemInterface {
 public:
  TRowIdentity(std::string table, int32_t id) : table_(std::move(table)), id_(id) {}
  std::string GetTableName() const override { return table_; }
  int32_t GetPrimaryId() const override { return id_; }
  bool IsShadowed() const override { return true; }
  void SetShadowed(bool) override {}

 private:
  std::string table_;
  int32_t id_;
};

class ScenarioOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = std::make_unique<DataModuleDatabase>(db::Dialect::SQLite);
    module_ = database_->NewModule();
    acts_ = std::make_shared<TScenarioRecorder>("Act");
    groups_ = std::make_shared<TScenarioRecorder>("ActGroups");
    module_->RegisterData(acts_);
    // A second object named "Act" without scenario support: a matching name alone must not be
    // enough to be called.
    module_->RegisterData(std::make_shared<test::TProbeData>("Act"));
    module_->RegisterData(groups_);
  }
  // The scenario level outlives a test, so it returns to 0, which means outside scenario mode.
  void TearDown() override { SetScenarioLevel(0); }

  std::unique_ptr<DataModuleDatabase> database_;
  std::shared_ptr<TNorvaneDataModule> module_;
  std::shared_ptr<TScenarioRecorder> acts_;
  std::shared_ptr<TScenarioRecorder> groups_;
};

TEST_F(ScenarioOperationsTest, OutsideScenarioModeNothingHappens) {
  TNorvaneDataModule_UserData operations(module_);
  operations.RemoveScenarioShadow(TRowIdentity("Act", 5));
  operations.CloneScenario(1, 2);
  EXPECT_TRUE(acts_->Calls.empty());
  EXPECT_TRUE(groups_->Calls.empty());
}

// The scenario id in "remove 7 5" comes from the current level, the item id from the row. Table
// names are compared with regard to case, so "act" matches nothing and the call count stays at 1.
TEST_F(ScenarioOperationsTest, AShadowIsRemovedOnlyFromTheTableOfTheSameName) {
  SetScenarioLevel(7);
  TNorvaneDataModule_UserData operations(module_);
  operations.RemoveScenarioShadow(TRowIdentity("Act", 5));
  EXPECT_EQ(acts_->Calls, std::vector<std::string>{"remove 7 5"});
  EXPECT_TRUE(acts_->InTransaction);
  EXPECT_TRUE(groups_->Calls.empty());
  operations.RemoveScenarioShadow(TRowIdentity("act", 6));
  EXPECT_EQ(acts_->Calls.size(), 1U);
  EXPECT_FALSE(module_->GetConnection()->InTransaction());
}

// Tables are visited in registration order. In the second run acts_ throws first, so groups_ is
// never reached and keeps its single call. The exception reaches the caller after the transaction
// has ended.
TEST_F(ScenarioOperationsTest, CloningVisitsEveryScenarioTableAndAFailureRollsBackAndPassesOn) {
  SetScenarioLevel(7);
  TNorvaneDataModule_UserData operations(module_);
  operations.CloneScenario(7, 8);
  EXPECT_EQ(acts_->Calls, std::vector<std::string>{"clone 7 8"});
  EXPECT_EQ(groups_->Calls, std::vector<std::string>{"clone 7 8"});
  acts_->FailClone = true;
  EXPECT_THROW(operations.CloneScenario(7, 9), std::runtime_error);
  EXPECT_FALSE(module_->GetConnection()->InTransaction());
  EXPECT_EQ(groups_->Calls.size(), 1U);
}

}  // namespace
}  // namespace quillon
