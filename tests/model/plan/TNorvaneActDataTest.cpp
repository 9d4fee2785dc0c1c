/*
 * Checks the activities table object against both database dialects: the SQL text it produces,
 * what a read makes of stored rows, status reports and reported work, and what a save sends.
 * Nearly all tests make rows through one table object and then read them into a second one, so
 * that expectations come from the database and not from memory. The statement constants at the top
 * are written for the full edition and are adapted for the demo edition before they are compared.
 * The update tests prepare a save, run its statements and only then confirm it, with another
 * workstation's values already stored underneath. Raw SQL sets up the states that the table
 * objects would not produce themselves.
 */
#include "model/plan/TNorvaneActData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "NorvaneActTestTables.h"
#include "core/DateTime.h"
#include "core/data/NorvaneCascade.h"
#include "core/data/NorvaneDataSQL.h"
#include "model/reports/TNorvaneActReports.h"

namespace quillon::test {
namespace {

// The statements as the activities table is specified to send them (full edition).
constexpr std::string_view kActUpsertText =
    "INSERT INTO quillon.Activities ( PrjId, ParentId,  ScenarioId,  ReplacesId,  DeveloperId, "
    " AutoAssign,  ActName,  Description,  PrefixNo,  WorkTypeId,  Status,  Sheduled,  TimeEst_Type, "
    " TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  DateDone_Exp,  StatisticsValid, "
    " TimeLeft_P25,  TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_P25,  DateDone_P50, "
    " DateDone_P75,  DateDone_P10,  DateDone_P90, PositionX,  PositionY,  Billable  ) VALUES (:P0, :P1, "
    ":P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18, :P19, "
    ":P20, :P21, :P22, :P23, :P24, :P25, :P26, :P27, :P28, :P29, "
    ":P30)  ON CONFLICT ON CONSTRAINT unique_scenario_act DO  UPDATE SET  PrjId = :P31, ParentId = :P32, "
    " DeveloperId = :P33,  AutoAssign = :P34,  ActName = :P35,  Description = :P36,  PrefixNo = :P37, "
    " WorkTypeId = :P38,  Status = :P39,  Sheduled = :P40,  TimeEst_Type = :P41,  TimeEst_P1 = :P42, "
    " TimeEst_P2 = :P43,  TimeEst_P3 = :P44,  TimeLeft_Exp = :P45,  DateDone_Exp = :P46, "
    " StatisticsValid = :47,  TimeLeft_P25 = :P48,  TimeLeft_P75 = :P49,  TimeLeft_P10 = :P50, "
    " TimeLeft_P90 = :P51,  DateDone_P25 = :P52,  DateDone_P50 = :P53,  DateDone_P75 = :P54, "
    " DateDone_P10 = :P55,  DateDone_P90 = :P56, PositionX = :P57,  PositionY = :P58, "
    " Billable = :P59  WHERE Activities.ReplacesId = :P60 AND Activities.ScenarioId = :P61;";
constexpr std::string_view kActScenarioCalculatedText =
    "UPDATE quillon.Activities SET  StatisticsValid = :P0,  TimeLeft_P25 = :P1,  TimeLeft_P75 = :P2, "
    " TimeLeft_P10 = :P3,  TimeLeft_P90 = :P4,  DateDone_P25 = :P5,  DateDone_P50 = :P6, "
    " DateDone_P75 = :P7,  DateDone_P10 = :P8,  DateDone_P90 = :P9,  DateDone_Exp = :P10, "
    "TimeLeft_Exp = :P11, Sheduled     = :P12 WHERE Activities.ReplacesId = :P13 AND "
    "Activities.ScenarioId = :P14;";
constexpr std::string_view kCloneCopiesHeadText =
    "INSERT INTO quillon.Activities ( PrjId, ParentId,  ScenarioId,  ReplacesId,  DeveloperId, "
    " AutoAssign,  ActName,  Description,  PrefixNo,  WorkTypeId,  Status,  Sheduled,  TimeEst_Type, "
    " TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  DateDone_Exp,  StatisticsValid, "
    " TimeLeft_P25,  TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_P25,  DateDone_P50, "
    " DateDone_P75,  DateDone_P10,  DateDone_P90, PositionX,  PositionY,  Billable  ) ( SELECT  PrjId, "
    "ParentId,  ";
constexpr std::string_view kCloneCopiesMiddleText =
    ",  ReplacesId,  DeveloperId,  AutoAssign,  ActName,  Description,  PrefixNo,  WorkTypeId,  Status, "
    " Sheduled,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  DateDone_Exp, "
    " StatisticsValid,  TimeLeft_P25,  TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_P25, "
    " DateDone_P50,  DateDone_P75,  DateDone_P10,  DateDone_P90, PositionX,  PositionY, "
    " Billable  FROM quillon.Activities WHERE  ScenarioId = ";
// The subquery numbers the reports of an activity from newest to oldest, and the tail keeps number
// 1. On equal dates ScenarioID ASC decides: PostgreSQL sorts NULL last, so the scenario's own
// report comes before the main plan's, which has no scenario. The scenario id is added directly
// after this text.
constexpr std::string_view kActReportsHeadText =
    " SELECT quillon.Activities.ActId, Numbered.Date AS RepDate, Numbered.TimeEst_P1, "
    "Numbered.TimeEst_P2, Numbered.NewState, Numbered.ScenarioID FROM  (    SELECT  "
    "quillon.ActReport.ActId, quillon.ActReport.date, quillon.ActReport.TimeEst_P1, "
    "quillon.ActReport.TimeEst_P2, quillon.ActReport.NewState, quillon.ActReport.ScenarioID, "
    "ROW_NUMBER () OVER (      PARTITION BY ActId      ORDER BY Date DESC, "
    "ScenarioID ASC    ) n    FROM quillon.ActReport WHERE ScenarioID ISNULL OR ScenarioID = ";
constexpr std::string_view kActReportsTailText =
    " ) AS Numbered JOIN quillon.Activities ON Numbered.ActID = quillon.Activities.ActID WHERE n = 1 ";
// This has the same shape as the report query, but equal dates are decided by the higher
// actreportid, whatever the scenario. The two passes can therefore choose different reports for
// one activity.
constexpr std::string_view kPostReportWorkHeadText =
    "SELECT A.ActId, SUM(Time) AS WorkDone, MAX(TimeEst_P1) AS TimeEst_P1, "
    "MAX(TimeEst_P2) AS TimeEst_P2, MAX(A.RepDate) AS Date FROM (   SELECT Rep.ActID, Rep.TimeEst_P1, "
    "Rep.TimeEst_P2, quillon.reportedwork.Time, quillon.reportedwork.Date AS WorkDate, RepDate, "
    "comitted   FROM   (     SELECT quillon.Activities.ActId, Numbered.Date AS RepDate, "
    "Numbered.TimeEst_P1, Numbered.TimeEst_P2 FROM     (       SELECT  quillon.ActReport.ActId, "
    "quillon.ActReport.date, quillon.ActReport.TimeEst_P1, quillon.ActReport.TimeEst_P2, "
    "quillon.ActReport.ScenarioID,  ROW_NUMBER () OVER (           PARTITION BY ActId           ORDER BY "
    "Date DESC, actreportid DESC         ) n       FROM quillon.ActReport WHERE actreport.ScenarioID IS "
    "NULL OR actreport.ScenarioID = ";
// The comparison with RepDate is strict, so work dated on the day of the report is left out. The
// inner joins and this condition mean that an activity with no report, or with no later committed
// work, gives no row at all instead of a zero.
constexpr std::string_view kPostReportWorkTailText =
    "    ) AS Numbered JOIN quillon.Activities ON Numbered.ActID = quillon.Activities.ActID    WHERE n = "
    "1   ) AS Rep   JOIN quillon.reportedwork ON quillon.reportedwork.ActId = Rep.ActId WHERE comitted = "
    "true ) AS A WHERE A.WorkDate > A.RepDate and comitted = true GROUP BY A.ActId;";
constexpr std::string_view kLastWorkReportText =
    "SELECT ComittedWork.ActId, Max(Date) AS LastDate FROM quillon.Activities JOIN (         SELECT "
    "ActId, Date FROM quillon.reportedwork WHERE Comitted = true      ) AS ComittedWork ON "
    "ComittedWork.ActId = quillon.Activities.ActId GROUP BY ComittedWork.ActId; ";
// Cost is worked out per work entry before it is summed, because the hourly cost may differ
// between entries. Committed entries of 2 at 100 and 3 at 50 give 200 + 150 = 350.
constexpr std::string_view kReportedCostsText =
    "SELECT actid, SUM(x) AS TotCost FROM (                                      SELECT actid, "
    "hourcost * time AS x FROM quillon.reportedwork WHERE comitted = true ) AS y GROUP BY actid; ";
// The placeholder numbers belong to the columns: ActName is :P6 and PositionX is :P28. Saves that
// send only some columns keep these numbers, gaps included, and the tests cut the expected
// assignments out of this text.
constexpr std::string_view kUpdateFullText =
    "UPDATE quillon.Activities SET PrjId = :P0, ParentId = :P1,  ScenarioId = :P2,  ReplacesId = :P3, "
    " DeveloperId = :P4,  AutoAssign = :P5,  ActName = :P6,  Description = :P7,  PrefixNo = :P8, "
    " WorkTypeId = :P9,  Status = :P10,  Sheduled = :P11,  TimeEst_Type = :P12,  TimeEst_P1 = :P13, "
    " TimeEst_P2 = :P14,  TimeEst_P3 = :P15,  TimeLeft_Exp = :P16,  DateDone_Exp = :P17, "
    " StatisticsValid = :P18,  TimeLeft_P25 = :P19,  TimeLeft_P75 = :P20,  TimeLeft_P10 = :P21, "
    " TimeLeft_P90 = :P22,  DateDone_P25 = :P23,  DateDone_P50 = :P24,  DateDone_P75 = :P25, "
    " DateDone_P10 = :P26,  DateDone_P90 = :P27, PositionX = :P28,  PositionY = :P29, "
    " Billable = :P30  WHERE ActId = :31;";
constexpr std::string_view kUpdateDataText =
    "UPDATE quillon.Activities SET PrjId = :P0, ParentId = :P1,  ScenarioId = :P2,  ReplacesId = :P3, "
    " DeveloperId = :P4,  AutoAssign = :P5,  ActName = :P6,  Description = :P7,  PrefixNo = :P8, "
    " WorkTypeId = :P9,  Status = :P10,  Sheduled = :P11,  TimeEst_Type = :P12,  TimeEst_P1 = :P13, "
    " TimeEst_P2 = :P14,  TimeEst_P3 = :P15,  TimeLeft_Exp = :P16,  DateDone_Exp = :P17, "
    " StatisticsValid = :P18,  TimeLeft_P25 = :P19,  TimeLeft_P75 = :P20,  TimeLeft_P10 = :P21, "
    " TimeLeft_P90 = :P22,  DateDone_P25 = :P23,  DateDone_P50 = :P24,  DateDone_P75 = :P25, "
    " DateDone_P10 = :P26,  DateDone_P90 = :P27, Billable = :P28  WHERE ActId = :29;";
// Unlike the partial updates, this statement numbers its placeholders from zero. It is expected
// when both coordinates, and nothing else, have changed.
constexpr std::string_view kUpdatePositionText =
    "UPDATE quillon.Activities SET PositionX = :P0,  PositionY = :P1  WHERE ActId = :P2;";
// The LEFT JOIN keeps activities for which no project row is found. The person's id and the
// closing semicolon are added by the test.
constexpr std::string_view kExportHeadText =
    "SELECT developerid, prjname, actname, Activities.description, status, "
    "datedone_exp FROM quillon.Activities   LEFT JOIN quillon.projects on projects.prjid = "
    "Activities.prjid  WHERE developerid = ";

// The text in the dialect: the demo edition's statements name the table without the schema.
std::string ActInDialect(std::string_view full, db::Dialect dialect) {
  // Only the schema prefix is changed here. Any other difference between the dialects, such as the
  // sort direction in the report query, has to be handled by the test that compares the text.
  return dialect == db::Dialect::PostgreSQL ? std::string(full) : NorvaneWithoutSchemaPrefix(full);
}

// The fixture runs every test once per plan dialect. GoogleTest builds a new fixture object for
// each test, so no rows are carried over from one test to the next and the row counts can be
// exact.
class ActTableTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    // The dialect check stands before the tables are made, so a skip is decided before any
    // database work begins.
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    t_ = std::make_unique<NorvaneActTestTables>(GetParam());
  }
  // PostgreSQL stands for the full edition; whatever else the parameter holds is treated as the
  // demo edition.
  bool IsFull() const { return GetParam() == db::Dialect::PostgreSQL; }
  std::string Id(int32_t id) const { return std::to_string(id); }

  std::unique_ptr<NorvaneActTestTables> t_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, ActTableTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

// --- Contract slots ---

TEST_P(ActTableTest, NamesVersionPrivilegesAndSchemaSteps) {
  TNorvaneActData& acts = t_->Acts();
  EXPECT_EQ(acts.GetTableName(), "Activities");
  EXPECT_EQ(acts.GetVersion(), 5);
  EXPECT_EQ(acts.GetPrivileges(NDROLE_READONLY), "");
  EXPECT_EQ(acts.GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(acts.GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(acts.GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");

  // GetCreateSQL takes the version a database has and returns the version reached after the
  // script. The current version 5 returns itself with nothing to run, and an unknown 6 returns -1.
  // The same vector then goes into the call for version 0, whose first line is expected at the
  // front, so the two earlier calls must have left it empty.
  std::vector<std::string> script;
  EXPECT_EQ(acts.GetCreateSQL(5, script), 5);
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(acts.GetCreateSQL(6, script), -1);
  EXPECT_EQ(acts.GetCreateSQL(0, script), 1);
  EXPECT_EQ(script.front(), "CREATE TABLE IF NOT EXISTS " + t_->P() + "Activities(");
  EXPECT_EQ(script.back(), ");");
  // Without the opening and the closing line, 31 lines remain. DateDone_P50 cannot be among them,
  // because step 1 adds it.
  EXPECT_EQ(script.size(), 33u) << "one line per column of the first version";

  // Step 2 gives existing main-plan rows their own id as ReplacesId, and step 3 makes that the
  // default for later inserts. Step 4 then allows one row per scenario and replaced activity.
  // Main-plan rows hold NULL as ScenarioId, and a unique key treats NULLs as different, so it does
  // not restrict them.
  const std::vector<std::vector<std::string>> fullSteps = {
      {"ALTER TABLE quillon.Activities", "  ADD COLUMN DateDone_P50\t    TIMESTAMP;"},
      {"UPDATE quillon.Activities SET replacesid = actid WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.Activities ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.Activities', 'actid'));"},
      {"ALTER TABLE quillon.Activities ADD CONSTRAINT unique_scenario_act UNIQUE(ScenarioId, ReplacesId);"},
  };
  // SQLite cannot change the default of an existing column, so step 3 has no statements but still
  // moves the version on. Its ALTER TABLE cannot add a unique constraint either, which is why step
  // 4 creates a unique index with the same name.
  const std::vector<std::vector<std::string>> demoSteps = {
      {"ALTER TABLE Activities", "  ADD COLUMN DateDone_P50\t    TIMESTAMP;"},
      {"UPDATE Activities SET replacesid = actid WHERE scenarioid ISNULL;"},
      {},
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_act ON Activities (ScenarioId, ReplacesId);"},
  };
  // Each step leads to the next version, so starting at 0 and feeding the result back in reaches
  // 5. A new vector per step keeps the comparison to the lines of that step alone.
  for (int32_t k = 1; k <= 4; ++k) {
    std::vector<std::string> step;
    EXPECT_EQ(acts.GetCreateSQL(k, step), k + 1);
    EXPECT_EQ(step, (IsFull() ? fullSteps : demoSteps)[static_cast<size_t>(k - 1)]) << "step " << k;
  }
}

TEST_P(ActTableTest, ExportAndReassignmentTexts) {
  TNorvaneActData& acts = t_->Acts();
  EXPECT_EQ(acts.GetExportUserDataSQL(5), ActInDialect(std::string(kExportHeadText) + "5;", GetParam()));
  const std::string table = t_->P() + "Activities";
  // The arguments are the present person, the project and the new person. A zero in either of the
  // first two drops its condition. With both zero the text is empty, since an UPDATE without a
  // WHERE would hand over every activity in the table.
  EXPECT_EQ(acts.GetReassignResponsibilitiesSQL(5, 0, 7), "UPDATE " + table + " SET DeveloperId = 7 WHERE DeveloperId = 5;");
  EXPECT_EQ(acts.GetReassignResponsibilitiesSQL(5, 3, 7),
            "UPDATE " + table + " SET DeveloperId = 7 WHERE DeveloperId = 5 AND PrjId = 3;");
  EXPECT_EQ(acts.GetReassignResponsibilitiesSQL(0, 3, 7), "UPDATE " + table + " SET DeveloperId = 7 WHERE PrjId = 3;");
  EXPECT_EQ(acts.GetReassignResponsibilitiesSQL(0, 0, 7), "") << "no condition: nothing to run";
}

// --- NewItem, save, read back ---

TEST_P(ActTableTest, NewItemInsertsAtOnceAndLeavesTheRowMarkedWithTheDefaults) {
  const auto act = t_->NewAct("Design", true);
  ASSERT_NE(act, nullptr);
  const int32_t id = act->GetActId();
  EXPECT_GT(id, 0);
  EXPECT_EQ(t_->Acts().FindAct(id), act);
  EXPECT_EQ(act->GetPrjId(), t_->ProjectId());
  EXPECT_EQ(act->GetParentId(), t_->GroupId());
  EXPECT_EQ(act->GetDeveloperId(), t_->Person());
  EXPECT_EQ(act->GetWorkTypeId(), 1);
  EXPECT_EQ(act->GetActName(), "Design");
  EXPECT_EQ(act->GetScenarioId(), 0);
  EXPECT_EQ(act->GetTimeEst_Type(), ACTRISKTYPE_GAMMA);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P1(), 4.0);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 8.0);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P3(), 16.0);
  // A new row starts with 7.75, which is not what a read computes from the same estimate: 4 + 4 *
  // 0.8305835 = 7.322334. The two values agree only after the row has been read back.
  EXPECT_DOUBLE_EQ(act->GetTimeLeft_Exp(), 7.75);
  EXPECT_FALSE(act->GetStatisticsValid());
  EXPECT_TRUE(act->GetIsUpdated()) << "the next save writes the whole row";
  EXPECT_TRUE(act->GetIsUpdatedData());
  // The column is read straight from the database before any save, so the value must come from the
  // insert itself.
  EXPECT_EQ(t_->Db().Scalar("SELECT ReplacesId FROM " + t_->P() + "Activities WHERE ActId = " + Id(id) + ";").AsInt32(), id)
      << "a main-plan row holds its own id in ReplacesId from the insert on";

  // Each call leaves out one required argument: the name, the project, the person and the work
  // type. The group is 0 in all four and is not the reason for the refusal, as an activity may
  // stand directly under its project.
  EXPECT_EQ(t_->Acts().NewItem(t_->ProjectId(), 0, t_->Person(), 1, "", 0), nullptr);
  EXPECT_EQ(t_->Acts().NewItem(0, 0, t_->Person(), 1, "x", 0), nullptr);
  EXPECT_EQ(t_->Acts().NewItem(t_->ProjectId(), 0, 0, 1, "x", 0), nullptr);
  EXPECT_EQ(t_->Acts().NewItem(t_->ProjectId(), 0, t_->Person(), 0, "x", 0), nullptr);
  EXPECT_EQ(t_->CountActs("TRUE"), 1) << "missing arguments insert nothing";
}

TEST_P(ActTableTest, EveryColumnIsSavedAndReadBackWithTheEstimateRecomputed) {
  const auto act = t_->NewAct("Build", true);
  // One unit of TDateTime is a day, so the percentiles below lie whole days around this finish.
  // P10 is two days earlier, on 4 May at 16:30, and P90 two days later, on 8 May.
  const TDateTime finish = EncodeDateTime({2024, 5, 6, 16, 30, 0, 0});
  act->SetAutoAssign(true);
  act->SetDescription("first\nsecond");
  act->SetPrefixNo(12);
  act->SetBillable(true);
  act->SetStatus(ACTSTATUS_ONGOING);
  act->SetScheduled(true);
  act->SetTimeEst_P1(10);
  act->SetTimeEst_P2(22);
  act->SetTimeEst_P3(40);
  act->SetTimeLeft_Exp(99);  // recomputed by the read
  act->SetDateDone_Exp(finish);
  act->SetDateDone_P10(finish - 2);
  act->SetDateDone_P25(finish - 1);
  act->SetDateDone_P50(finish);
  act->SetDateDone_P75(finish + 1);
  act->SetDateDone_P90(finish + 2);
  act->SetPositionX(120.5);
  act->SetPositionY(-40);
  EXPECT_EQ(t_->Save(t_->Acts()), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
  EXPECT_FALSE(act->GetIsUpdated());
  // Scenario 0 in memory is stored as NULL, and the read turns it back into 0.
  EXPECT_EQ(t_->CountActs("ScenarioId IS NULL AND ReplacesId = ActId"), 1);

  // A second table object has to fetch the row from the database. Looking it up in the first one
  // would only return the object that was just filled in.
  const auto other = t_->OtherActs();
  EXPECT_EQ(other->ReadData(t_->Pooled()), 1);
  const auto read = other->FindAct(act->GetActId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPrjId(), t_->ProjectId());
  EXPECT_EQ(read->GetParentId(), t_->GroupId());
  EXPECT_EQ(read->GetScenarioId(), 0);
  EXPECT_EQ(read->GetReplacesId(), act->GetActId());
  EXPECT_EQ(read->GetDeveloperId(), t_->Person());
  EXPECT_TRUE(read->GetAutoAssign());
  EXPECT_EQ(read->GetActName(), "Build");
  EXPECT_EQ(read->GetDescription(), "first\nsecond");
  EXPECT_EQ(read->GetPrefixNo(), 12);
  EXPECT_TRUE(read->GetBillable());
  EXPECT_EQ(read->GetWorkTypeId(), 1);
  EXPECT_EQ(read->GetStatus(), ACTSTATUS_ONGOING);
  EXPECT_TRUE(read->GetScheduled());
  EXPECT_EQ(read->GetTimeEst_Type(), ACTRISKTYPE_GAMMA);
  EXPECT_DOUBLE_EQ(read->GetTimeEst_P1(), 10);
  EXPECT_DOUBLE_EQ(read->GetTimeEst_P2(), 22);
  EXPECT_DOUBLE_EQ(read->GetTimeEst_P3(), 40);
  // The expected value for a gamma estimate is P1 + (P2 - P1) * 0.8305835, here 10 + 12 *
  // 0.8305835 = 19.967002. The stored 99 is dropped, and P3 = 40 has no part in the result. P90
  // follows the same pattern with 1.9124892, giving 32.94987.
  EXPECT_NEAR(read->GetTimeLeft_Exp(), 19.967002, 1e-5) << "recomputed from the estimate, whatever the column held";
  EXPECT_NEAR(read->GetTimeLeft_P10(), 11.0501284, 1e-5);
  EXPECT_NEAR(read->GetTimeLeft_P90(), 32.9498704, 1e-5);
  EXPECT_EQ(FormatIsoDateTime(read->GetDateDone_Exp()), "2024-05-06 16:30:00");
  EXPECT_EQ(FormatIsoDateTime(read->GetDateDone_P10()), "2024-05-04 16:30:00");
  EXPECT_EQ(FormatIsoDateTime(read->GetDateDone_P50()), "2024-05-06 16:30:00");
  EXPECT_EQ(FormatIsoDateTime(read->GetDateDone_P90()), "2024-05-08 16:30:00");
  EXPECT_DOUBLE_EQ(read->GetPositionX(), 120.5);
  EXPECT_DOUBLE_EQ(read->GetPositionY(), -40);
  EXPECT_EQ(read->GetWorkDone(), 0) << "no committed work";
  EXPECT_TRUE(read->GetStatisticsValid()) << "every row read ends with it set";
  EXPECT_FALSE(read->GetIsUpdated());
  EXPECT_FALSE(read->GetIsUpdatedData());
  EXPECT_FALSE(read->GetIsUpdatedPosition());

  // A main-plan row outside a group stores ParentId as NULL.
  read->SetParentId(0);
  t_->Save(*other);
  EXPECT_EQ(t_->CountActs("ParentId IS NULL"), 1);
}

TEST_P(ActTableTest, DescriptionsReadFromTheMainPlanHaveTheirLineSeparatorsReplaced) {
  const auto act = t_->NewAct("Text");
  // The text holds a Unicode paragraph separator and a Unicode line separator. Each one comes back
  // as a single ordinary line feed.
  act->SetDescription("para\u2029line\u2028end");
  t_->Save(t_->Acts());
  const auto other = t_->OtherActs();
  other->ReadData(t_->Pooled());
  EXPECT_EQ(other->FindAct(act->GetActId())->GetDescription(), "para\nline\nend");
}

TEST_P(ActTableTest, ReadingOneProjectMarksOnlyItsRowsDeletedBeforehand) {
  const auto kept = t_->NewAct("Kept");
  const int32_t otherProject = t_->Projects().NewItem(PlanTestPerson::Make(t_->Person()), 0)->GetPrjID();
  const auto elsewhere = t_->Acts().NewItem(otherProject, 0, t_->Person(), 1, "Elsewhere", 0);
  const auto gone = t_->NewAct("Gone");
  const auto other = t_->OtherActs();
  // All three rows must be held in memory first. The marks checked below are set on rows this
  // object already knows, and FindAct would otherwise have nothing to return.
  ASSERT_EQ(other->ReadData(t_->Pooled()), 3);
  t_->Db().Exec("DELETE FROM " + t_->P() + "Activities WHERE ActId = " + Id(gone->GetActId()) + ";");
  // This row is removed as well, so only "Kept" is left to be found and the count is 1 in both
  // dialects. That the copy of "Elsewhere" stays unmarked although its stored row is gone shows
  // that the marking is limited to the requested project.
  t_->Db().Exec("DELETE FROM " + t_->P() + "Activities WHERE ActId = " + Id(elsewhere->GetActId()) + ";");

  const int32_t count = other->ReadProjectData(t_->Pooled(), t_->ProjectId());
  EXPECT_FALSE(other->FindAct(kept->GetActId())->GetIsDeleted());
  EXPECT_TRUE(other->FindAct(gone->GetActId())->GetIsDeleted()) << "a row of the project no longer found";
  EXPECT_FALSE(other->FindAct(elsewhere->GetActId())->GetIsDeleted()) << "rows of other projects are not looked at";
  // The full edition reads only the project; the demo statement has no project condition.
  EXPECT_EQ(count, 1);
}

// --- Status reports and reported work applied on read ---

TEST_P(ActTableTest, AReadAppliesWorkDoneStatusReportsPostReportWorkLastWorkAndCosts) {
  const auto a1 = t_->NewAct("Reported and worked after");
  const auto a2 = t_->NewAct("Nothing reported");
  const auto a3 = t_->NewAct("Report newer than the work");
  const auto a4 = t_->NewAct("Work on the report's day");
  t_->Save(t_->Acts());
  // The column gets a value that no estimate here leads to, so the check of this row further down
  // can tell a recomputed value from a stored one.
  t_->Db().Exec("UPDATE " + t_->P() + "Activities SET TimeLeft_Exp = 99 WHERE ActId = " + Id(a2->GetActId()) + ";");

  // With the report dated 3 March, the committed 2 and 3 add up to 5 as work done, but only the 3
  // from 5 March counts as work after the report. The cost is 2 * 100 + 3 * 50 = 350.
  t_->InsertWork(a1->GetActId(), EncodeDate(2024, 3, 1), 2, 100, true);
  t_->InsertWork(a1->GetActId(), EncodeDate(2024, 3, 5), 3, 50, true);
  t_->InsertWork(a1->GetActId(), EncodeDate(2024, 3, 6), 7, 10, false);  // not committed: counts nowhere
  t_->InsertReport(a1->GetActId(), EncodeDate(2024, 3, 3), ACTSTATUS_ONGOING, 10, 20);
  t_->InsertWork(a3->GetActId(), EncodeDate(2024, 3, 1), 1, 80, true);
  // Equal P1 and P2 leave no spread, so the expected time left is exactly 6 + 0 * 0.8305835 = 6.
  // The work of 1 March is older than the report and is not subtracted.
  t_->InsertReport(a3->GetActId(), EncodeDate(2024, 3, 4), ACTSTATUS_NORMAL, 6, 6);
  t_->InsertWork(a4->GetActId(), EncodeDate(2024, 3, 4), 2, 80, true);
  // The work and the report share one date. This is the boundary case of the strict comparison:
  // the work counts as done and gives the last work date, yet it does not reduce the new estimate.
  t_->InsertReport(a4->GetActId(), EncodeDate(2024, 3, 4), ACTSTATUS_COMPLEBUTRISK, 5, 9);

  const auto other = t_->OtherActs();
  ASSERT_EQ(other->ReadData(t_->Pooled()), 4);

  const auto r1 = other->FindAct(a1->GetActId());
  EXPECT_FLOAT_EQ(r1->GetWorkDone(), 5);
  EXPECT_EQ(r1->GetStatus(), ACTSTATUS_ONGOING);
  EXPECT_DOUBLE_EQ(r1->GetTimeEst_P1(), 10);
  EXPECT_DOUBLE_EQ(r1->GetTimeEst_P2(), 20);
  EXPECT_EQ(FormatIsoDate(r1->GetReportDate()), "2024-03-03");
  EXPECT_FLOAT_EQ(r1->GetPostReportWork(), 3) << "only the committed work dated after the report";
  // The report's estimate replaces the stored one first, and the later work is then subtracted: 10
  // + 8.305835 - 3 = 15.305835. The percentiles are shifted by the same 3, so P90 becomes 10 +
  // 19.124892 - 3 = 26.124892.
  EXPECT_NEAR(r1->GetTimeLeft_Exp(), 10 + 10 * 0.8305835 - 3, 1e-5);
  EXPECT_NEAR(r1->GetTimeLeft_P90(), 10 + 10 * 1.9124892 - 3, 1e-5);
  EXPECT_EQ(FormatIsoDate(r1->GetLastWorkDate()), "2024-03-05");
  EXPECT_FLOAT_EQ(r1->GetReportedCost(), 2 * 100 + 3 * 50);
  EXPECT_TRUE(r1->GetStatisticsValid());
  EXPECT_FALSE(r1->GetIsUpdated()) << "the passes leave the rows unchanged";

  const auto r2 = other->FindAct(a2->GetActId());
  EXPECT_EQ(r2->GetWorkDone(), 0);
  EXPECT_EQ(r2->GetPostReportWork(), 0);
  // A date of 0 means that there is none; the same holds for the last work date below.
  EXPECT_EQ(r2->GetReportDate(), 0);
  EXPECT_EQ(r2->GetLastWorkDate(), 0);
  EXPECT_EQ(r2->GetReportedCost(), 0);
  EXPECT_NEAR(r2->GetTimeLeft_Exp(), 4 + 4 * 0.8305835, 1e-5) << "the default estimate's expected value";

  const auto r3 = other->FindAct(a3->GetActId());
  EXPECT_EQ(r3->GetPostReportWork(), 0) << "the report is newer than all work";
  EXPECT_DOUBLE_EQ(r3->GetTimeLeft_Exp(), 6);
  EXPECT_FLOAT_EQ(r3->GetWorkDone(), 1);
  EXPECT_FLOAT_EQ(r3->GetReportedCost(), 80);

  const auto r4 = other->FindAct(a4->GetActId());
  EXPECT_EQ(r4->GetPostReportWork(), 0) << "work on the report's own day is not after it";
  EXPECT_EQ(r4->GetStatus(), ACTSTATUS_COMPLEBUTRISK);
  EXPECT_EQ(FormatIsoDate(r4->GetLastWorkDate()), "2024-03-04");

  // Each pass returns the number of rows it applied. Only the first activity has work after its
  // report, while three have a report, three have committed work and three have costs. The second
  // activity appears in none of the results.
  EXPECT_EQ(other->ReadAndApplyPostReportWork(t_->Pooled(), 0), 1);
  EXPECT_EQ(other->ReadAndApplyActReports(t_->Pooled(), 0), 3);
  EXPECT_EQ(other->ReadLastWorkReport(t_->Pooled()), 3);
  EXPECT_EQ(other->ReadAndApplyReportedCosts(t_->Pooled()), 3);
}

TEST_P(ActTableTest, AnEstimateTypeThatCannotTakeReportDataKeepsItsValuesAndTheOthersStillGetTheirs) {
  const auto certain = t_->NewAct("Certain");
  const auto gamma = t_->NewAct("Gamma");
  certain->SetTimeEst_Type(ACTRISKTYPE_CERTAIN);
  t_->Save(t_->Acts());
  // Both activities get the same report and the same work, so any difference after the read comes
  // from the estimate type alone.
  for (const auto& act : {certain, gamma}) {
    t_->InsertReport(act->GetActId(), EncodeDate(2024, 3, 2), ACTSTATUS_ONGOING, 2, 4);
    t_->InsertWork(act->GetActId(), EncodeDate(2024, 3, 3), 1, 10, true);
  }

  const auto other = t_->OtherActs();
  // The row that refuses the data must not end the read with an exception, because the rows after
  // it would then miss their report data.
  ASSERT_NO_THROW(other->ReadData(t_->Pooled()));

  const auto c = other->FindAct(certain->GetActId());
  EXPECT_EQ(c->GetTimeEst_Type(), ACTRISKTYPE_CERTAIN);
  EXPECT_EQ(c->GetPostReportWork(), 0) << "no report data applied";
  EXPECT_DOUBLE_EQ(c->GetTimeEst_P1(), 2) << "the status report's estimate stays";
  // The status pass still applies to this row, giving 2 + 2 * 0.8305835 = 3.661167. Only the step
  // that subtracts later work is refused; the gamma row goes on to 2.661167.
  EXPECT_NEAR(c->GetTimeLeft_Exp(), 2 + 2 * 0.8305835, 1e-5) << "not reduced by the work";
  EXPECT_FALSE(c->GetIsUpdated());

  const auto g = other->FindAct(gamma->GetActId());
  EXPECT_FLOAT_EQ(g->GetPostReportWork(), 1);
  EXPECT_NEAR(g->GetTimeLeft_Exp(), 2 + 2 * 0.8305835 - 1, 1e-5);
  EXPECT_EQ(other->ReadAndApplyPostReportWork(t_->Pooled(), 0), 1) << "the refused row is not counted";
}

TEST_P(ActTableTest, OnOneDateTheStatusPassPrefersTheScenariosReportAndThePostReportPassTheLaterOne) {
  if (!IsFull()) GTEST_SKIP() << "the demo edition keeps one report per activity and day";
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  const auto act = t_->NewAct("Reported twice");
  t_->Save(t_->Acts());
  const TDateTime day = EncodeDate(2024, 3, 2);
  // The scenario's report goes in first and so gets the lowest ActReportId of the three. This
  // makes the two rules for equal dates disagree: preferring the scenario picks this report,
  // preferring the latest picks the third.
  t_->InsertReport(act->GetActId(), day, ACTSTATUS_ONGOING, 3, 5, scenario);
  t_->InsertReport(act->GetActId(), day, ACTSTATUS_NORMAL, 2, 4);
  t_->InsertReport(act->GetActId(), day, ACTSTATUS_COMPLEBUTRISK, 1, 7);  // later inserted, same day
  t_->InsertWork(act->GetActId(), EncodeDate(2024, 3, 3), 1, 10, true);

  const auto other = t_->OtherActs();
  other->ReadData(t_->Pooled());
  const auto row = other->FindItem(act->GetActId());

  // The status pass with the scenario takes the scenario's report first and shadows the row.
  row->SetShadowed(false);
  EXPECT_EQ(other->ReadAndApplyActReports(t_->Pooled(), scenario), 1);
  EXPECT_EQ(row->GetStatus(), ACTSTATUS_ONGOING);
  EXPECT_DOUBLE_EQ(row->GetTimeEst_P1(), 3);
  EXPECT_TRUE(row->IsShadowed());

  // The post-report pass takes the report with the higher ActReportId.
  EXPECT_EQ(other->ReadAndApplyPostReportWork(t_->Pooled(), 0), 1);
  // The estimate of 1 and 7 is that of the third report, so this pass overwrites the 3 and 5 which
  // the status pass had just set. The order in which the passes run therefore decides which
  // estimate the row ends up with.
  EXPECT_DOUBLE_EQ(row->GetTimeEst_P1(), 1);
  EXPECT_DOUBLE_EQ(row->GetTimeEst_P2(), 7);
  EXPECT_FLOAT_EQ(row->GetPostReportWork(), 1);
}

TEST_P(ActTableTest, UnreadableFinishDatesAreAllZeroAndTheReadGoesOn) {
  if (IsFull()) GTEST_SKIP() << "the server keeps time stamps typed; only the demo file can hold a bad one";
  const auto act = t_->NewAct("Bad date");
  // P10 and P90 get proper dates so that the zeros expected later mean something: one unreadable
  // date clears the other finish dates of the row too.
  act->SetDateDone_P10(EncodeDate(2024, 1, 2));
  act->SetDateDone_P90(EncodeDate(2024, 1, 9));
  t_->Save(t_->Acts());
  t_->Db().Exec("UPDATE Activities SET DateDone_P50 = 'not a date' WHERE ActId = " + Id(act->GetActId()) + ";");
  // A second activity shows that the read carries on past the bad row. It needs no save, as
  // NewItem has already inserted it.
  const auto next = t_->NewAct("Next");

  const auto other = t_->OtherActs();
  EXPECT_EQ(other->ReadData(t_->Pooled()), 2);
  const auto row = other->FindAct(act->GetActId());
  EXPECT_EQ(row->GetDateDone_P10(), 0);
  EXPECT_EQ(row->GetDateDone_P90(), 0);
  EXPECT_EQ(row->GetDateDone_P50(), 0);
  EXPECT_NE(other->FindAct(next->GetActId()), nullptr);
}

TEST_P(ActTableTest, ReportPassStatementTexts) {
  TNorvaneActData& acts = t_->Acts();
  // The query keeps the text of the last statement it was given. Each text therefore has to be
  // compared before the next pass replaces it.
  db::Query& q = t_->Pooled();
  acts.ReadAndApplyActReports(q, 7);
  std::string reports = std::string(kActReportsHeadText) + "7" + std::string(kActReportsTailText);
  if (!IsFull()) {
    reports = NorvaneWithoutSchemaPrefix(reports);
    const std::string ascending = "ScenarioID ASC";
    // SQLite sorts NULL as the smallest value, so here it takes a descending order to put the
    // scenario's report before the main plan's. With ASC the demo edition would prefer the main
    // plan's report on equal dates.
    reports.replace(reports.find(ascending), ascending.size(), "ScenarioID DESC");
  }
  EXPECT_EQ(q.SQL(), reports);
  acts.ReadAndApplyPostReportWork(q, 7);
  EXPECT_EQ(q.SQL(), ActInDialect(std::string(kPostReportWorkHeadText) + "7" + std::string(kPostReportWorkTailText), GetParam()));
  acts.ReadLastWorkReport(q);
  EXPECT_EQ(q.SQL(), ActInDialect(kLastWorkReportText, GetParam()));
  acts.ReadAndApplyReportedCosts(q);
  EXPECT_EQ(q.SQL(), ActInDialect(kReportedCostsText, GetParam()));
}

// --- Saves ---

// A save of two rows read after the other workstation saved them and changed again by it since:
// each set of changed columns goes in one statement (the last set's statement stays in the query,
// the earlier ones ran), and a column this workstation did not change keeps the other's value.
struct ChoiceCase {
  // The name becomes part of the test name, so it may hold only letters, digits and underscores.
  std::string name;
  // Runs on this workstation's two copies after the other one has saved its own changes, so the
  // values being replaced are already out of date.
  std::function<void(INorvaneActItem& a, INorvaneActItem& b)> change;
  std::vector<std::string> lastColumns;  // the columns the statement left in the query assigns; none: nothing sent
  size_t lastRows;                       // rows of that statement
  size_t rows;                           // rows the save confirms
  std::string_view sql = {};             // when set, the table's own statement that must be the one sent
};

// The columns the cases change, as a row holds them.
struct ActColumns {
  std::string name;
  double x;
  double y;
  double estimate;
};

// Returns copies of the values, which makes a snapshot that does not move when the row is changed
// later.
ActColumns ColumnsOf(const INorvaneActItem& row) {
  return {row.GetActName(), row.GetPositionX(), row.GetPositionY(), row.GetTimeEst_P1()};
}

class ActUpdateChoiceTest : public ::testing::TestWithParam<std::tuple<db::Dialect, ChoiceCase>> {};

TEST_P(ActUpdateChoiceTest, SendsOnlyTheChangedColumnsWithOneStatementPerSetOfThem) {
  const auto [dialect, c] = GetParam();
  QUILLON_SKIP_PLAN_DIALECT(dialect);
  NorvaneActTestTables t(dialect);
  const auto theirA = t.NewAct("A");
  const auto theirB = t.NewAct("B");
  t.Save(t.Acts());
  const auto table = t.OtherActs();
  table->ReadData(t.Pooled());
  const auto a = table->FindAct(theirA->GetActId());
  const auto b = table->FindAct(theirB->GetActId());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The other workstation changes every column the cases touch after this one read them.
  for (const auto& row : {theirA, theirB}) {
    // Every column gets a change of its own, and the numeric steps differ. A stored value thus
    // shows which workstation wrote it, and mixed-up columns would be noticed.
    row->SetActName(row->GetActName() + " theirs");
    row->SetPositionX(row->GetPositionX() + 100);
    row->SetPositionY(row->GetPositionY() + 200);
    row->SetTimeEst_P1(row->GetTimeEst_P1() + 40);
  }
  t.Save(t.Acts());
  // These snapshots hold the values as first read, without the other workstation's changes, since
  // this table object has not been read again. The final check compares against them to see which
  // columns this workstation changed.
  const ActColumns readA = ColumnsOf(*a);
  const ActColumns readB = ColumnsOf(*b);

  c.change(*a, *b);
  // The save gets a query of its own because the last statement stays in it unexecuted. The reads
  // in between use the pooled query and would overwrite that statement if it were shared.
  db::Query q(t.Db().Connect());
  // Starts with a category the save does not produce. This shows both outcomes: a save with rows
  // replaces the set instead of adding to it, and a save without rows leaves it alone.
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  // With false the statements are only prepared. The returned object holds what must still be run
  // and confirmed, and its row count covers all statements, not just the one left in the query.
  const TNorvanePendingSave pending = table->UpdateSQL(q, false, categories);
  EXPECT_EQ(pending.RowCount(), c.rows);
  if (c.lastColumns.empty()) {
    EXPECT_TRUE(q.SQL().empty()) << q.SQL();
    EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_WORK}) << "untouched without a row to write";
  } else {
    EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
    EXPECT_EQ(q.ArraySize(), c.lastRows);
    // There is one parameter per changed column, plus one for the key.
    EXPECT_EQ(q.ParamCount(), c.lastColumns.size() + 1) << q.SQL();
    if (!c.sql.empty()) {
      EXPECT_EQ(q.SQL(), ActInDialect(c.sql, dialect));
    } else {
      // Each assignment as the table's own UPDATE writes it, and its key condition.
      const std::string full(kUpdateFullText);
      for (const std::string& column : c.lastColumns) {
      const size_t at = full.find(column + " = :");
      ASSERT_NE(at, std::string::npos) << column;
      // Cuts out the text up to the end of the placeholder, for example "ActName = :P6". The
      // search for the end starts at the colon, three characters after the column name; starting
      // earlier would stop at the blank before the equals sign.
      const std::string assignment = full.substr(at, full.find_first_of(", ", at + column.size() + 3) - at);
      EXPECT_NE(q.SQL().find(assignment), std::string::npos) << assignment << " in " << q.SQL();
    }
      EXPECT_NE(q.SQL().find(" WHERE ActId = :31;"), std::string::npos) << q.SQL();
    }
    EXPECT_TRUE(a->GetIsUpdated() || b->GetIsUpdated()) << "marks stay until the save is confirmed";
    // Nothing is written before the executor runs the statements, all in one go.
    const auto before = t.OtherActs();
    before->ReadData(t.Pooled());
    EXPECT_EQ(before->FindAct(a->GetActId())->GetActName(), theirA->GetActName());
    EXPECT_EQ(before->FindAct(b->GetActId())->GetActName(), theirB->GetActName());
    EXPECT_DOUBLE_EQ(before->FindAct(a->GetActId())->GetPositionX(), theirA->GetPositionX());
    EXPECT_DOUBLE_EQ(before->FindAct(b->GetActId())->GetTimeEst_P1(), theirB->GetTimeEst_P1());
    // The statements for the earlier column sets run first, then Execute sends the one still in
    // the query. With Execute alone, a save with two sets would lose the first of them.
    pending.RunEarlier(q);
    q.Execute();
  }
  // Confirm is called even when nothing was sent. A row that was marked without a real change must
  // also end up without its mark.
  pending.Confirm();
  for (const auto& row : {a, b}) {
    // A deleted row was left out of the save, so nothing is expected of its marks.
    if (row->GetIsDeleted()) continue;
    EXPECT_FALSE(row->GetIsUpdated());
    EXPECT_FALSE(row->GetIsUpdatedData());
    EXPECT_FALSE(row->GetIsUpdatedPosition());
  }

  // Another reader finds this workstation's value where it changed a column, the other's elsewhere.
  const auto check = t.OtherActs();
  check->ReadData(t.Pooled());
  const std::tuple<std::shared_ptr<INorvaneActItem>, ActColumns, std::shared_ptr<INorvaneActItem>> rows[] = {
      {a, readA, theirA}, {b, readB, theirB}};
  for (const auto& [mine, read, theirs] : rows) {
    const auto stored = check->FindAct(mine->GetActId());
    ASSERT_NE(stored, nullptr);
    const ActColumns now = ColumnsOf(*mine);
    const ActColumns other = ColumnsOf(*theirs);
    const bool sent = !mine->GetIsDeleted();
    // In the case with one move and one rename, the second row has "renamed" in place of the "B"
    // it read, so that name is stored. The first row did not touch its name, so "A theirs" must
    // survive. A deleted row sends nothing, and the other workstation's value stays even though
    // the name was changed here.
    EXPECT_EQ(stored->GetActName(), sent && now.name != read.name ? now.name : other.name);
    EXPECT_DOUBLE_EQ(stored->GetPositionX(), sent && now.x != read.x ? now.x : other.x);
    EXPECT_DOUBLE_EQ(stored->GetPositionY(), sent && now.y != read.y ? now.y : other.y);
    EXPECT_DOUBLE_EQ(stored->GetTimeEst_P1(), sent && now.estimate != read.estimate ? now.estimate : other.estimate);
  }
}

std::vector<ChoiceCase> ChoiceCases() {
  return {
      // The rename's set sorts last: the move was sent first.
      {"OneMovedOneRenamedAreTwoStatements",
       [](INorvaneActItem& a, INorvaneActItem& b) {
         a.SetPositionX(30);
         b.SetActName("renamed");
       },
       {"ActName"}, 1, 2},
      {"BothRowsMovedGoInThePositionStatement",
       [](INorvaneActItem& a, INorvaneActItem& b) {
         // Both rows change the same two columns, so they share one statement with two sets of
         // values. As these are exactly the two coordinates, the separate position statement is
         // used.
         a.SetPositionX(30);
         a.SetPositionY(-4);
         b.SetPositionX(5);
         b.SetPositionY(6);
       },
       {"PositionX", "PositionY"}, 2, 2, kUpdatePositionText},
      {"OneCoordinateMovedSendsOnlyIt", [](INorvaneActItem& a, INorvaneActItem&) { a.SetPositionY(-4); },
       {"PositionY"}, 1, 1},
      {"TheSameColumnOnTwoRowsGoesTogether",
       [](INorvaneActItem& a, INorvaneActItem& b) {
         // Rows are grouped by which columns changed, not by the values. Two different names still
         // go out in one statement.
         a.SetActName("renamed a");
         b.SetActName("renamed b");
       },
       {"ActName"}, 2, 2},
      {"OneRowMovedAndRenamedIsOneStatement",
       [](INorvaneActItem& a, INorvaneActItem&) {
         a.SetPositionY(12);
         a.SetActName("renamed");
       },
       {"ActName", "PositionY"}, 1, 1},
      // The rename's set sorts last: the estimate was sent first.
      {"AnEstimateAndARenameAreTwoStatements",
       [](INorvaneActItem& a, INorvaneActItem& b) {
         // The rename is made first and on the first row, yet its statement comes last. The order
         // of the statements follows the column sets, not the order of the edits.
         a.SetActName("renamed");
         b.SetTimeEst_P1(2.5);
       },
       {"ActName"}, 1, 2},
      {"MarkedWithoutAChangeSendsNothing", [](INorvaneActItem& a, INorvaneActItem&) { a.SetIsUpdated(true); }, {}, 0,
       0},
      {"DeletedRowsAreNotWritten",
       [](INorvaneActItem& a, INorvaneActItem&) {
         // The row has a real change when it is marked deleted, so it is the deletion that keeps
         // it out of the save.
         a.SetActName("renamed");
         a.SetIsDeleted(true);
       },
       {}, 0, 0},
      {"ScheduledWithTheHeldValueWritesNothing",
       [](INorvaneActItem& a, INorvaneActItem&) { a.SetScheduled(a.GetScheduled()); }, {}, 0, 0},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, ActUpdateChoiceTest,
                         ::testing::Combine(::testing::ValuesIn(PlanDialects()), ::testing::ValuesIn(ChoiceCases())),
                         [](const ::testing::TestParamInfo<std::tuple<db::Dialect, ChoiceCase>>& info) {
                           // Test names must be unique within the suite. The dialect is added
                           // because each case runs once for every dialect.
                           return std::get<1>(info.param).name + "_" +
                                  (std::get<0>(info.param) == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite");
                         });

TEST_P(ActTableTest, CalculatedSaveWritesTheSchedulersChangedColumnsOfValidRowsAndKeepsMarksOfRowsWithMoreToSave) {
  const auto valid = t_->NewAct("Valid");
  const auto edited = t_->NewAct("Edited");
  const auto renamed = t_->NewAct("Renamed");
  const auto deleted = t_->NewAct("Deleted");
  const auto unchanged = t_->NewAct("Unchanged");
  t_->Save(t_->Acts());
  const auto table = t_->OtherActs();
  table->ReadData(t_->Pooled());
  const auto v = table->FindAct(valid->GetActId());
  const auto e = table->FindAct(edited->GetActId());
  const auto r = table->FindAct(renamed->GetActId());
  table->FindAct(deleted->GetActId())->SetIsDeleted(true);
  // This row must be valid, so that the later checks show it is left out because nothing changed
  // and not because its statistics are missing.
  ASSERT_TRUE(table->FindAct(unchanged->GetActId())->GetStatisticsValid());
  // Another workstation's run, after this copy was read: columns this one does not change keep it.
  const std::string others = Id(valid->GetActId()) + ", " + Id(renamed->GetActId()) + ", " + Id(unchanged->GetActId());
  t_->Db().Exec("UPDATE " + t_->P() + "Activities SET TimeLeft_P90 = 7 WHERE ActId IN (" + others + ");");

  const TDateTime finish = EncodeDateTime({2024, 6, 3, 12, 0, 0, 0});
  v->SetDateDone_P50(finish);
  v->SetTimeLeft_P10(1.5);
  v->SetScheduled(true);  // a new value: marks the row
  e->SetTimeLeft_P10(9);
  e->SetTimeEst_P1(5);  // clears StatisticsValid: left out until the scheduler runs again
  r->SetTimeLeft_P10(4);
  r->SetActName("Renamed here");  // a user edit the calculated save does not write

  db::Query q(t_->Db().Connect());
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  // With true the statements run at once, so no pending work is returned and the rows are
  // confirmed by the time the call ends.
  ASSERT_TRUE(table->UpdateCalculatedSQL(q, true, categories).IsEmpty());
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_SCHEDULE});
  // Two sets of changed columns, two statements; the one left in q is the scheduled row's.
  EXPECT_EQ(q.SQL(), ActInDialect("UPDATE quillon.Activities SET Sheduled = :P11, TimeLeft_P10 = :P21, "
                                  "DateDone_P50 = :P24 WHERE ActId = :31;",
                                  GetParam()));
  EXPECT_EQ(q.ArraySize(), 1u);
  EXPECT_FALSE(v->GetIsUpdated()) << "only the scheduler's columns changed: nothing is left to save";
  EXPECT_TRUE(e->GetIsUpdated()) << "not written";
  EXPECT_TRUE(r->GetIsUpdated()) << "the rename is still to be saved";

  const std::string where = " WHERE ActId = " + Id(valid->GetActId()) + ";";
  EXPECT_EQ(FormatIsoDateTime(t_->Db().Scalar("SELECT DateDone_P50 FROM " + t_->P() + "Activities" + where).AsDateTime()),
            "2024-06-03 12:00:00");
  EXPECT_DOUBLE_EQ(t_->Db().Scalar("SELECT TimeLeft_P10 FROM " + t_->P() + "Activities" + where).AsDouble(), 1.5);
  EXPECT_TRUE(t_->Db().Scalar("SELECT Sheduled FROM " + t_->P() + "Activities" + where).AsBool());
  EXPECT_EQ(t_->CountActs("ActId = " + Id(edited->GetActId()) + " AND TimeLeft_P10 = 9"), 0)
      << "the edited row is not written";
  EXPECT_EQ(t_->CountActs("ActId = " + Id(renamed->GetActId()) + " AND TimeLeft_P10 = 4 AND ActName = 'Renamed'"), 1)
      << "the scheduler's column is written, the rename is not";
  EXPECT_EQ(t_->CountActs("ActId IN (" + others + ") AND TimeLeft_P90 = 7"), 3)
      << "neither a changed row's other columns nor an unchanged row are written from the old copy";

  // The next save writes the rename alone: the written columns count as stored.
  db::Query next(t_->Db().Connect());
  TNorvaneWriteLogCategories saved;
  ASSERT_TRUE(table->UpdateSQL(next, true, saved).IsEmpty());
  // The two parameters are the name and the key. If TimeLeft_P10 of this row still counted as
  // changed after the calculated save, there would be three.
  EXPECT_EQ(next.ParamCount(), 2u) << next.SQL();
  EXPECT_NE(next.SQL().find("ActName = :P6"), std::string::npos) << next.SQL();
  EXPECT_EQ(next.ArraySize(), 1u) << "nor the scheduled row";
  EXPECT_FALSE(r->GetIsUpdated());
  EXPECT_EQ(t_->CountActs("ActId = " + Id(renamed->GetActId()) + " AND TimeLeft_P10 = 4 AND ActName = 'Renamed here'"), 1);

  // No valid row: nothing is prepared and the categories stay.
  v->SetStatisticsValid(false);
  r->SetStatisticsValid(false);
  // A new query starts without any text, so an empty SQL() afterwards proves that nothing was
  // prepared.
  db::Query empty(t_->Db().Connect());
  TNorvaneWriteLogCategories untouched{NWLC_WORK};
  EXPECT_TRUE(table->UpdateCalculatedSQL(empty, true, untouched).IsEmpty());
  EXPECT_TRUE(empty.SQL().empty());
  EXPECT_EQ(untouched, TNorvaneWriteLogCategories{NWLC_WORK});
}

// --- Delete, cascade, work types ---

TEST_P(ActTableTest, DeletingAMainPlanActivityWithAScenarioCopyDeletesBothAndSucceeds) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  const auto act = t_->NewAct("Copied");
  t_->Save(t_->Acts());
  act->SetActName("In the scenario");
  // Saving into a scenario adds a row for the changed activity instead of changing the main plan.
  // The copy carries the main row's id in ReplacesId, which is why two rows match below.
  ASSERT_TRUE(t_->Acts().ScenarioUpdateSQL(t_->Pooled(), true, scenario).IsEmpty());
  ASSERT_EQ(t_->CountActs("ReplacesId = " + Id(act->GetActId())), 2);

  db::Query q(t_->Db().Connect());
  EXPECT_TRUE(t_->Acts().DeleteItem(act, &q)) << "two rows went: still a success";
  EXPECT_EQ(t_->CountActs("TRUE"), 0);
  EXPECT_TRUE(act->GetIsDeleted());
  EXPECT_EQ(t_->Acts().FindAct(act->GetActId()), act) << "the row stays in Items";

  EXPECT_FALSE(t_->Acts().DeleteItem(nullptr, &q));
  // The argument creates a valid activity, so only the absent query can be the reason for the
  // refusal.
  EXPECT_FALSE(t_->Acts().DeleteItem(t_->NewAct("No query"), nullptr));
}

TEST_P(ActTableTest, DeletingARowMadeInsideAScenarioDeletesOnlyThatRow) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  t_->NewAct("Main");
  const auto inside = t_->NewAct("Inside", false, scenario);
  // The row belongs to the scenario but replaces nothing in the main plan, so it points to itself.
  // Deleting it must leave the "Main" row alone.
  EXPECT_EQ(t_->CountActs("ScenarioId = " + Id(scenario) + " AND ReplacesId = ActId"), 1)
      << "stored as a row of the scenario holding its own id";
  db::Query q(t_->Db().Connect());
  EXPECT_TRUE(t_->Acts().DeleteItem(inside, &q));
  EXPECT_EQ(t_->CountActs("TRUE"), 1);
}

// A row of another table as the registry offers it to the cascade.
class CascadeSource final : public INorvaneCascadedItemInterface {
 public:
  CascadeSource(std::string table, int32_t id) : table_(std::move(table)), id_(id) {}
  std::string GetTableName() const override { return table_; }
  int32_t GetPrimaryId() const override { return id_; }
  // The cascade checks need only the table name and the key from this source. The shadowed state
  // is fixed at false and setting it has no effect.
  bool IsShadowed() const override { return false; }
  void SetShadowed(bool) override {}

 private:
  std::string table_;
  int32_t id_;
};

TEST_P(ActTableTest, CascadeMarksTheActivitiesOfADeletedProjectOrGroup) {
  const auto inGroup = t_->NewAct("In group", true);
  const auto direct = t_->NewAct("Directly under the project");
  std::vector<int32_t> marked;
  // Collects the ids in the order in which they are reported, and checks for each row that it
  // comes from the activities table.
  const TOnDeleteCascadeCallback collect = [&marked](const std::shared_ptr<INorvaneCascadedItemInterface>& row) {
    EXPECT_EQ(row->GetTableName(), "Activities");
    marked.push_back(row->GetPrimaryId());
  };

  // A deleted group selects the activities that have it as their parent. The activity directly
  // under the project stays unmarked.
  t_->Acts().CascadeMarkDeleted(std::make_shared<CascadeSource>("ActGroups", t_->GroupId()), collect);
  EXPECT_EQ(marked, std::vector<int32_t>{inGroup->GetActId()});
  EXPECT_TRUE(inGroup->GetIsDeleted());
  EXPECT_FALSE(direct->GetIsDeleted());

  marked.clear();
  // A deleted project selects by project id, which also covers activities inside its groups. Rows
  // that are already marked are reported again, so the callback must cope with receiving the same
  // row twice.
  t_->Acts().CascadeMarkDeleted(std::make_shared<CascadeSource>("Projects", t_->ProjectId()), collect);
  EXPECT_EQ(marked, (std::vector<int32_t>{inGroup->GetActId(), direct->GetActId()})) << "already deleted ones again";
  EXPECT_TRUE(direct->GetIsDeleted());

  marked.clear();
  // The project's id is used as the key on purpose: if the table name were ignored, both
  // activities would match.
  t_->Acts().CascadeMarkDeleted(std::make_shared<CascadeSource>("Milestones", t_->ProjectId()), collect);
  EXPECT_TRUE(marked.empty()) << "other tables select nothing";
}

TEST_P(ActTableTest, ReplaceWorkTypeReportsWhetherAnyActivityHadTheOldType) {
  const int32_t newType = t_->Db().InsertWorkType("Design");
  const auto act = t_->NewAct("Typed");
  EXPECT_TRUE(t_->Acts().ReplaceWorkType(1, newType));
  EXPECT_EQ(t_->CountActs("WorkTypeId = " + Id(newType)), 1);
  EXPECT_EQ(act->GetWorkTypeId(), 1) << "memory is not changed";
  // The first call already changed the stored row, so none has type 1 any more. The activity in
  // memory still says 1, which shows that the answer comes from the database.
  EXPECT_FALSE(t_->Acts().ReplaceWorkType(1, newType));
}

TEST_P(ActTableTest, DeleteScenarioActReportsRemovesOnlyThatScenariosReportsOfTheActivity) {
  const int32_t scenario = t_->Db().InsertScenario(t_->Person());
  const auto act = t_->NewAct("Reported");
  const auto otherAct = t_->NewAct("Other");
  // The second and third reports each differ from this one in one respect, the scenario or the
  // activity. If either condition were missing from the DELETE, one of them would go too.
  t_->InsertReport(act->GetActId(), EncodeDate(2024, 3, 1), ACTSTATUS_NORMAL, 1, 2, scenario);
  t_->InsertReport(act->GetActId(), EncodeDate(2024, 3, 2), ACTSTATUS_NORMAL, 1, 2);
  t_->InsertReport(otherAct->GetActId(), EncodeDate(2024, 3, 1), ACTSTATUS_NORMAL, 1, 2, scenario);
  db::Query q(t_->Db().Connect());

  EXPECT_FALSE(TNorvaneActReports::DeleteScenarioActReports(&q, 0, act->GetActId()));
  EXPECT_FALSE(TNorvaneActReports::DeleteScenarioActReports(&q, scenario, 0));
  EXPECT_FALSE(TNorvaneActReports::DeleteScenarioActReports(nullptr, scenario, act->GetActId()));
  // All three reports are still there, so the calls with a zero id or no query were refused before
  // deleting anything.
  EXPECT_EQ(t_->Db().Count("ActReport"), 3);

  EXPECT_TRUE(TNorvaneActReports::DeleteScenarioActReports(&q, scenario, act->GetActId()));
  EXPECT_EQ(q.SQL(), "DELETE FROM " + t_->P() + "ActReport WHERE ScenarioID = " + Id(scenario) +
                         " AND ActId = " + Id(act->GetActId()) + ";");
  EXPECT_EQ(t_->Db().Count("ActReport"), 2);
  EXPECT_FALSE(TNorvaneActReports::DeleteScenarioActReports(&q, scenario, act->GetActId())) << "nothing left to delete";
}

}  // namespace
}  // namespace quillon::test
