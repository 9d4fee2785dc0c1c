// The change log's statements and rules that need no server: the upsert text, the new-data rule,
// the notification payload, the version number, the schema steps and the pending categories.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/writelog/TNorvaneWriteLogData.h"

namespace quillon {
namespace {

// A closed connection of the dialect: enough to build statements, never opened.
std::shared_ptr<db::Connection> ClosedConnection(db::Dialect dialect) {
  db::ConnectionParams params;
  params.dialect = dialect;
  // PostgreSQL and SQLite connections get the same parameters, so the tests' statements differ
  // through the dialect alone.
  params.file = "unused.db";
  return db::Connection::Create(params);
}

// Two categories still make one statement, since the log holds one row per person. With false as
// the last argument the text stays in q to be compared, and the call answers 1 over a connection
// that was never opened.
TEST(TNorvaneWriteLogUpsertTest, StructuralAndWorkForUserFiveVersionTwelve) {
  auto connection = ClosedConnection(db::Dialect::PostgreSQL);
  TNorvaneWriteLogData writeLog(connection);
  db::Query q(connection);
  EXPECT_EQ(writeLog.WriteUpdate(q, {NWLC_STRUCTURAL, NWLC_WORK}, 5, 12, false), 1);
  // The text is compared blank for blank, double spaces included. Each category appears twice, as
  // an inserted column with NOW() and again in the DO UPDATE part. TSSchedule and TSReports appear
  // in neither, so on a conflict the person's existing stamps for them stay as they are.
  EXPECT_EQ(q.SQL(),
            "INSERT INTO quillon.WriteLog (PersonID, TSStructural, TSWork, Version)  VALUES (5,  NOW(),  NOW(), 12) "
            "ON CONFLICT (PersonID) DO UPDATE SET TSStructural = NOW(), TSWork = NOW(),  Version = 12  "
            "WHERE quillon.WriteLog.PersonID = 5;");
}

// An empty set leaves PersonID and Version in the column list and only Version in the update part,
// with no stray comma. An existing row keeps all its stamps and takes version 12.
TEST(TNorvaneWriteLogUpsertTest, WithoutCategoryStillWritesTheRowAndTheVersion) {
  EXPECT_EQ(NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, {}, 5, 12),
            "INSERT INTO quillon.WriteLog (PersonID, Version)  VALUES (5, 12) ON CONFLICT (PersonID) DO UPDATE SET  "
            "Version = 12  WHERE quillon.WriteLog.PersonID = 5;");
}

// The set is written here as work, reports, schedule, structural, yet the columns come out as
// structural, schedule, reports, work. The order of the text does not depend on how the caller
// lists the categories. Person 0 is written like any other id.
TEST(TNorvaneWriteLogUpsertTest, EveryCategoryInColumnOrder) {
  EXPECT_EQ(
      NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, {NWLC_WORK, NWLC_REPORTS, NWLC_SCHEDULE, NWLC_STRUCTURAL}, 0,
                                3),
      "INSERT INTO quillon.WriteLog (PersonID, TSStructural, TSSchedule, TSReports, TSWork, Version)  VALUES (0,  "
      "NOW(),  NOW(),  NOW(),  NOW(), 3) ON CONFLICT (PersonID) DO UPDATE SET TSStructural = NOW(), TSSchedule = "
      "NOW(), TSReports = NOW(), TSWork = NOW(),  Version = 3  WHERE quillon.WriteLog.PersonID = 0;");
}

// SQLite has no NOW() function, so CURRENT_TIMESTAMP takes its place in both the insert and the
// update part. The prefix "quillon." has to go from the WHERE clause as well as from the INSERT.
TEST(TNorvaneWriteLogUpsertTest, DemoEditionNamesTheTableWithoutSchemaAndUsesTheLocalClock) {
  EXPECT_EQ(NorvaneWriteLog_UpsertSQL(db::Dialect::SQLite, {NWLC_SCHEDULE}, 5, 12),
            "INSERT INTO WriteLog (PersonID, TSSchedule, Version)  VALUES (5,  CURRENT_TIMESTAMP, 12) ON CONFLICT "
            "(PersonID) DO UPDATE SET TSSchedule = CURRENT_TIMESTAMP,  Version = 12  WHERE WriteLog.PersonID = 5;");
}

TEST(TNorvaneWriteLogUpsertTest, PreparedUpdateUsesThePendingSetAsItWasWhenBuilt) {
  auto connection = ClosedConnection(db::Dialect::PostgreSQL);
  TNorvaneWriteLogData writeLog(connection);
  db::Query q(connection);
  // The prepared way splits the input: this call gives person 7 and version 417, the next one the
  // categories, and WritePreparedUpdate joins them into q. The result must equal the text that
  // NorvaneWriteLog_UpsertSQL builds from the same values in one go.
  writeLog.PrepareUpdate(7, 417);
  writeLog.PrepareUpdatedCategories({NWLC_REPORTS});
  writeLog.WritePreparedUpdate(q, false);
  // This add comes after the text was built. It may change the pending set but not the statement
  // already in q, which must still name TSReports alone.
  writeLog.AddUpdatedCategories({NWLC_WORK});
  EXPECT_EQ(q.SQL(), NorvaneWriteLog_UpsertSQL(db::Dialect::PostgreSQL, {NWLC_REPORTS}, 7, 417));
}

// ---- Pending categories ----

TEST(TNorvaneWriteLogCategoriesTest, PrepareReplacesAndAddUnites) {
  // Adding structural and then work leaves both pending. Preparing schedule afterwards drops both
  // and leaves schedule alone, so a caller that must keep earlier categories has to add, not
  // prepare.
  TNorvaneWriteLogData writeLog(ClosedConnection(db::Dialect::PostgreSQL));
  writeLog.AddUpdatedCategories({NWLC_STRUCTURAL});
  writeLog.AddUpdatedCategories({NWLC_WORK});
  EXPECT_EQ(writeLog.GetCurrentUpdatedCategories(), (TNorvaneWriteLogCategories{NWLC_STRUCTURAL, NWLC_WORK}));
  writeLog.PrepareUpdatedCategories({NWLC_SCHEDULE});
  EXPECT_EQ(writeLog.GetCurrentUpdatedCategories(), (TNorvaneWriteLogCategories{NWLC_SCHEDULE}));
}

TEST(TNorvaneWriteLogCategoriesTest, ConcurrentUpdatersLoseNoCategory) {
  // Each updater thread adds its own category over and over while the others do the same.
  for (int round = 0; round < 50; ++round) {
    // Every round needs a new object with an empty pending set. With a shared one, the bits left
    // by the first round would hide a category lost in a later round.
    TNorvaneWriteLogData writeLog(ClosedConnection(db::Dialect::PostgreSQL));
    std::vector<std::thread> updaters;
    // One thread runs per category. The lambda copies the category, because the loop variable is
    // gone before the thread ends, and refers to writeLog, which outlives the threads because they
    // are joined inside the round.
    for (const TNorvaneWriteLogCategorie category : {NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK}) {
      updaters.emplace_back([&writeLog, category] {
        // Adding is a read, a union and a write back. If two threads could interleave there, one
        // would write back a set without the other's bit. A thread's later adds repair such a
        // loss, so only one near the end of its 200 adds would show, which is why many rounds are
        // run.
        for (int i = 0; i < 200; ++i) writeLog.AddUpdatedCategories({category});
      });
    }
    // All threads must be joined before the set is read, or an add could still be outstanding.
    // Destroying a std::thread that was not joined would also end the program.
    for (std::thread& updater : updaters) updater.join();
    // The four categories take the four lowest bits, so 0x0F means that all are present. A lost
    // one leaves a gap: 0x0F without its third bit would be 0x0B.
    ASSERT_EQ(writeLog.GetCurrentUpdatedCategories().Bits(), 0x0F) << "round " << round;
  }
}

// ---- The new-data rule ----

constexpr TDateTime kEarlier = 45000.25;
// The fraction is a part of the day, so the three constants are 6:00, 12:00 and 18:00 of one date.
// Quarters are exact in binary floating point, so the case of a stamp equal to the last read
// compares truly equal values.
constexpr TDateTime kLastRead = 45000.5;
constexpr TDateTime kLater = 45000.75;

// One row of the truth table: the four inputs of NorvaneWriteLog_HasNewerData and the answer
// expected.
struct NewDataCase {
  // Becomes the last part of the test's name, so it must be unique within the table and hold only
  // characters that googletest accepts there, which excludes blanks.
  const char* Name;
  TDateTime LastRead;
  // Filled by position: the structural, schedule, reports and work stamps, then the program
  // version found in the log. {0, kLater, 0, 0, 12} is therefore a newer schedule stamp written
  // under version 12.
  TNorvaneWriteLogStamps Stamps;
  // The version of the asking program. With 0 it counts as unknown, and then a logged 13 is not
  // taken as newer.
  int32_t CurrentDBVersion;
  // Only the stamps of these categories are looked at. With an empty set no stamp counts, and only
  // a newer version can give true.
  TNorvaneWriteLogCategories InCategories;
  bool Expected;
};

class TNorvaneWriteLogNewDataTest : public ::testing::TestWithParam<NewDataCase> {};

// The rule is a plain function of its four arguments, so the cases need neither a connection nor a
// clock.
TEST_P(TNorvaneWriteLogNewDataTest, Answers) {
  const NewDataCase& c = GetParam();
  EXPECT_EQ(NorvaneWriteLog_HasNewerData(c.LastRead, c.Stamps, c.CurrentDBVersion, c.InCategories), c.Expected);
}

// The comparisons are strict. A stamp of 45000.5 against a last read of 45000.5 is not new, while
// 45000.75 is. Version 13 against 12 gives true even with no category asked, 12 against 12 and 11
// against 12 do not. With both versions 0 a newer stamp still decides, so an unknown version
// switches off only the version check.
INSTANTIATE_TEST_SUITE_P(
    TruthTable, TNorvaneWriteLogNewDataTest,
    ::testing::Values(
        // LastRead 0 (before the first full read): only a newer program counts.
        NewDataCase{
            "NoReadYetNewerStampIgnored", 0, {kLater, kLater, kLater, kLater, 12}, 12, {NWLC_STRUCTURAL}, false},
        NewDataCase{"NoReadYetNewerProgram", 0, {0, 0, 0, 0, 13}, 12, {NWLC_STRUCTURAL}, true},
        NewDataCase{"NoReadYetNewerProgramButOwnVersionUnknown", 0, {0, 0, 0, 0, 13}, 0, {NWLC_STRUCTURAL}, false},
        // A read was made: stamps of the asked categories decide.
        NewDataCase{"StampNewerInAskedCategory", kLastRead, {kLater, 0, 0, 0, 12}, 12, {NWLC_STRUCTURAL}, true},
        NewDataCase{"StampOlderInAskedCategory", kLastRead, {kEarlier, 0, 0, 0, 12}, 12, {NWLC_STRUCTURAL}, false},
        NewDataCase{"StampEqualToLastRead", kLastRead, {kLastRead, 0, 0, 0, 12}, 12, {NWLC_STRUCTURAL}, false},
        NewDataCase{"StampNewerOutsideAskedCategories",
                    kLastRead,
                    {0, kLater, 0, 0, 12},
                    12,
                    {NWLC_STRUCTURAL, NWLC_WORK},
                    false},
        NewDataCase{"OneOfSeveralAskedCategoriesNewer",
                    kLastRead,
                    {kEarlier, kEarlier, kEarlier, kLater, 12},
                    12,
                    {NWLC_SCHEDULE, NWLC_WORK},
                    true},
        NewDataCase{"ScheduleStamp", kLastRead, {0, kLater, 0, 0, 0}, 0, {NWLC_SCHEDULE}, true},
        NewDataCase{"ReportsStamp", kLastRead, {0, 0, kLater, 0, 0}, 0, {NWLC_REPORTS}, true},
        NewDataCase{"NoOtherUser", kLastRead, {}, 12, {NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK}, false},
        // Versions.
        NewDataCase{"EmptyCategoriesNewerProgram", kLastRead, {kLater, kLater, kLater, kLater, 13}, 12, {}, true},
        NewDataCase{"EmptyCategoriesSameProgram", kLastRead, {kLater, kLater, kLater, kLater, 12}, 12, {}, false},
        NewDataCase{"OlderProgramHasWritten", kLastRead, {kEarlier, 0, 0, 0, 11}, 12, {NWLC_STRUCTURAL}, false}),
    [](const ::testing::TestParamInfo<NewDataCase>& info) { return std::string(info.param.Name); });

// ---- Notification payloads ----

struct PayloadCase {
  // Used as the test's name like the name in NewDataCase, with the same limits.
  const char* Name;
  std::string Channel;
  std::string Payload;
  // Empty means that the payload names nobody. That differs from 0, which is a valid id, so a
  // caller must test for a value and not for a number other than zero.
  std::optional<int32_t> PersonId;
};

class TNorvaneWriteLogPayloadTest : public ::testing::TestWithParam<PayloadCase> {};

// Both sides are optionals, so an answer of 0 where nothing is expected fails, and so does the
// reverse.
TEST_P(TNorvaneWriteLogPayloadTest, NamesThePerson) {
  EXPECT_EQ(NorvaneWriteLog_NotifiedPersonId(GetParam().Channel, GetParam().Payload), GetParam().PersonId);
}

// The number must fill the rest of the payload and fit into 32 signed bits: 2147483647 is
// accepted, 2147483648 is refused instead of wrapping to a negative id. Leading zeros are
// harmless, "007" gives 7. The channel must match in full, so "writelog_updates" with one letter
// more is refused even with a good payload.
INSTANTIATE_TEST_SUITE_P(
    Payloads, TNorvaneWriteLogPayloadTest,
    ::testing::Values(PayloadCase{"PersonFive", "writelog_update", "PersonId=5", 5},
                      PayloadCase{"PersonSeventeen", "writelog_update", "PersonId=17", 17},
                      PayloadCase{"ServiceLoginZero", "writelog_update", "PersonId=0", 0},
                      PayloadCase{"NoNumber", "writelog_update", "PersonId=", std::nullopt},
                      PayloadCase{"NotANumber", "writelog_update", "PersonId=x", std::nullopt},
                      PayloadCase{"NumberWithTail", "writelog_update", "PersonId=5x", std::nullopt},
                      PayloadCase{"Negative", "writelog_update", "PersonId=-3", std::nullopt},
                      PayloadCase{"TooLarge", "writelog_update", "PersonId=99999999999", std::nullopt},
                      PayloadCase{"NoEqualsSign", "writelog_update", "PersonId5", std::nullopt},
                      // Only the key "PersonId" itself names a person, not a longer key that
                      // begins with it, nor the key with anything between it and "=".
                      PayloadCase{"LongerKey", "writelog_update", "PersonId4=7", std::nullopt},
                      PayloadCase{"LongerWordKey", "writelog_update", "PersonIdentity=7", std::nullopt},
                      PayloadCase{"BlankBeforeEquals", "writelog_update", "PersonId =7", std::nullopt},
                      PayloadCase{"SecondEquals", "writelog_update", "PersonId==7", std::nullopt},
                      // Digits only: no sign, no blank, no second field.
                      PayloadCase{"PlusSign", "writelog_update", "PersonId=+7", std::nullopt},
                      PayloadCase{"LeadingBlank", "writelog_update", "PersonId= 7", std::nullopt},
                      PayloadCase{"TrailingBlank", "writelog_update", "PersonId=7 ", std::nullopt},
                      PayloadCase{"TwoFields", "writelog_update", "PersonId=7;PersonId=8", std::nullopt},
                      PayloadCase{"LeadingZeros", "writelog_update", "PersonId=007", 7},
                      PayloadCase{"LargestId", "writelog_update", "PersonId=2147483647", 2147483647},
                      PayloadCase{"OneBeyondTheLargest", "writelog_update", "PersonId=2147483648", std::nullopt},
                      PayloadCase{"OtherKey", "writelog_update", "Other=5", std::nullopt},
                      PayloadCase{"KeyIsCaseSensitive", "writelog_update", "personid=5", std::nullopt},
                      PayloadCase{"EmptyPayload", "writelog_update", "", std::nullopt},
                      PayloadCase{"WrongChannel", "writelog_updates", "PersonId=5", std::nullopt},
                      PayloadCase{"ChannelIsCaseSensitive", "WriteLog_Update", "PersonId=5", std::nullopt}),
    [](const ::testing::TestParamInfo<PayloadCase>& info) { return std::string(info.param.Name); });

// ---- Program version number ----

TEST(TNorvaneWriteLogDBVersionTest, SecondNumberOfTheVersionText) {
  // The number between the first and the second dot counts: "2.417" gives 417, and "2.1.5" gives 1
  // with the 5 ignored.
  EXPECT_EQ(NorvaneWriteLog_DBVersion("2.417"), 417);
  EXPECT_EQ(NorvaneWriteLog_DBVersion("2.1.5"), 1);
  // A missing or unreadable second number gives 0 instead of an error. The new-data rule treats 0
  // as an unknown own version, so such a program does not take every logged version as newer.
  EXPECT_EQ(NorvaneWriteLog_DBVersion("2"), 0);
  EXPECT_EQ(NorvaneWriteLog_DBVersion("2.x"), 0);
  EXPECT_EQ(NorvaneWriteLog_DBVersion("?"), 0);
  EXPECT_EQ(NorvaneWriteLog_DBVersion(""), 0);
}

// ---- Table-object slots ----

struct StepCase {
  const char* Name;
  db::Dialect Dialect;
  int32_t From;
  // The version the table has after the step, or -1 when From lies above the newest known version.
  int32_t Reached;
  // The number of script entries the step adds. Zero together with a higher Reached is a step that
  // moves the version on without any SQL.
  size_t Entries;
};

class TNorvaneWriteLogStepTest : public ::testing::TestWithParam<StepCase> {};

// One call covers one step only. Bringing a new PostgreSQL table up to date takes four calls, from
// 0 to 1, 2, 3 and 4, each starting at the version the last one returned.
TEST_P(TNorvaneWriteLogStepTest, GivesTheStepAndTheVersionReached) {
  TNorvaneWriteLogData writeLog(ClosedConnection(GetParam().Dialect));
  std::vector<std::string> script;
  EXPECT_EQ(writeLog.GetCreateSQL(GetParam().From, script), GetParam().Reached);
  EXPECT_EQ(script.size(), GetParam().Entries);
}

// SQLite passes through the same version numbers as PostgreSQL, but its steps from 1, 2 and 3 add
// nothing, so a version means the same schema stage in both dialects. At 4 the answer stays 4 with
// an empty script. A start of 5 or 7 gives -1, whereas a negative start comes back unchanged, as
// -4 does.
INSTANTIATE_TEST_SUITE_P(Steps, TNorvaneWriteLogStepTest,
                         ::testing::Values(StepCase{"FullCreate", db::Dialect::PostgreSQL, 0, 1, 10},
                                           StepCase{"FullTrigger", db::Dialect::PostgreSQL, 1, 2, 1},
                                           StepCase{"FullStampGuard", db::Dialect::PostgreSQL, 2, 3, 1},
                                           StepCase{"FullSearchPaths", db::Dialect::PostgreSQL, 3, 4, 1},
                                           StepCase{"FullCurrent", db::Dialect::PostgreSQL, 4, 4, 0},
                                           StepCase{"FullNewer", db::Dialect::PostgreSQL, 5, -1, 0},
                                           StepCase{"FullNegative", db::Dialect::PostgreSQL, -4, -4, 0},
                                           StepCase{"DemoCreate", db::Dialect::SQLite, 0, 1, 10},
                                           StepCase{"DemoNoTrigger", db::Dialect::SQLite, 1, 2, 0},
                                           StepCase{"DemoNoStampGuard", db::Dialect::SQLite, 2, 3, 0},
                                           StepCase{"DemoNoSearchPaths", db::Dialect::SQLite, 3, 4, 0},
                                           StepCase{"DemoCurrent", db::Dialect::SQLite, 4, 4, 0},
                                           StepCase{"DemoNewer", db::Dialect::SQLite, 7, -1, 0}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.Name); });

TEST(TNorvaneWriteLogSlotsTest, CreateStatementAndTriggerStep) {
  TNorvaneWriteLogData full(ClosedConnection(db::Dialect::PostgreSQL));
  std::vector<std::string> create;
  full.GetCreateSQL(0, create);
  // The script holds the statement line by line. The fixed indexes below rely on the ten entries
  // that the FullCreate case counts.
  EXPECT_EQ(create.front(), "CREATE TABLE IF NOT EXISTS quillon.WriteLog(");
  EXPECT_EQ(create[1], "  WriteLogId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ");
  // The last column must end without a comma, because the closing bracket follows as the next
  // entry.
  EXPECT_EQ(create[7], "  Version\t\t\tINTEGER");
  EXPECT_EQ(create[8], ");");
  EXPECT_EQ(create[9], "");

  std::vector<std::string> trigger;
  full.GetCreateSQL(1, trigger);
  // An assertion that stops the test, since front() on an empty vector is undefined.
  ASSERT_EQ(trigger.size(), 1u);
  EXPECT_TRUE(trigger.front().starts_with("  --SPLIT\n  CREATE OR REPLACE FUNCTION notify_writelog_change()\n"));
  // The channel name has to equal the one NorvaneWriteLog_NotifiedPersonId accepts, including its
  // case. If one side changed alone, every notification would be ignored.
  EXPECT_NE(trigger.front().find("    PERFORM pg_notify('writelog_update', payload);\n"), std::string::npos);
  EXPECT_NE(trigger.front().find("  FOR EACH ROW EXECUTE PROCEDURE notify_writelog_change();"), std::string::npos);

  std::vector<std::string> guard;
  full.GetCreateSQL(2, guard);
  ASSERT_EQ(guard.size(), 1u);
  // A BEFORE trigger sees the row before it is stored, so it can still affect the stamps that are
  // written.
  EXPECT_NE(guard.front().find("CREATE TRIGGER qzk_guard_writelog_stamps BEFORE INSERT OR UPDATE ON quillon.WriteLog"),
            std::string::npos);

  TNorvaneWriteLogData demo(ClosedConnection(db::Dialect::SQLite));
  std::vector<std::string> demoCreate;
  demo.GetCreateSQL(0, demoCreate);
  EXPECT_EQ(demoCreate.front(), "CREATE TABLE IF NOT EXISTS WriteLog(");
}

TEST(TNorvaneWriteLogSlotsTest, NameVersionAndPrivileges) {
  TNorvaneWriteLogData writeLog(ClosedConnection(db::Dialect::PostgreSQL));
  EXPECT_EQ(writeLog.GetTableName(), "WriteLog");
  // Must match the highest version GetCreateSQL reaches, 4 in the step table above. A new schema
  // step has to raise both.
  EXPECT_EQ(writeLog.GetVersion(), 4);
  // The read-only role gets an empty text, not SELECT. Of the other roles, the user may write but
  // not delete, and the manager may also delete.
  EXPECT_EQ(writeLog.GetPrivileges(NDROLE_READONLY), "");
  EXPECT_EQ(writeLog.GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE");
  EXPECT_EQ(writeLog.GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(writeLog.GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");

  db::Query q(ClosedConnection(db::Dialect::PostgreSQL));
  // Starts with one category so that a call which cleared or extended the set would show in the
  // last check.
  TNorvaneWriteLogCategories categories{NWLC_REPORTS};
  // This table takes no part in the general update slots: both calls must return an empty query,
  // leave q without text and leave the caller's categories alone, even with true as the second
  // argument.
  EXPECT_TRUE(writeLog.UpdateSQL(q, true, categories).IsEmpty());
  EXPECT_TRUE(writeLog.UpdateCalculatedSQL(q, true, categories).IsEmpty());
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(categories, (TNorvaneWriteLogCategories{NWLC_REPORTS}));
}

}  // namespace
}  // namespace quillon
