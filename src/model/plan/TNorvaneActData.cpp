/*
 * Reads, writes and creates the rows of the Activities table for the main plan and for scenarios,
 * in a PostgreSQL and an SQLite form. ActDescription gathers the statements, columns and parameter
 * orders that the shared table classes work from. A read first loads the rows and then runs four
 * passes in fixed order, which lay the latest status report, the work done since, the last work
 * date and the costs over the rows already held. Scheduler results have their own save, while a
 * few updates go straight to the database without touching the rows in memory.
 */
#include "model/plan/TNorvaneActData.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/LogPrint.h"
#include "core/NumberText.h"
#include "core/data/NorvaneDataSQL.h"
#include "core/writelog/SQLFieldAsDateTime.h"
#include "model/reports/TNorvaneActReports.h"

namespace quillon {

// Explicit instantiation: the members of the two base templates are compiled here for this row
// type, also those that no code here calls.
template class TNorvaneTableData<TNorvaneActItem>;
template class TNorvanePlanTableData<TNorvaneActItem>;

namespace {

using A = TNorvaneActItem;

// --- The full edition's statements, exactly as the table has always written them (double blanks and
// the parameter names ":31", ":29" and ":47" without the letter included). ---
constexpr std::string_view kScenarioReadPrefix =
    "SELECT * FROM (  SELECT wr.ActId AS WActId, "
    "Sum(Time) AS WorkDone  FROM quillon.Activities  JOIN (          SELECT ActId, "
    "Time FROM quillon.reportedwork WHERE Comitted = true  ) AS wr  ON wr.ActId = "
    "quillon.Activities.ActId  GROUP BY wr.ActId) AS W RIGHT OUTER JOIN quillon.Activities ON W.WActId = "
    "quillon.Activities.ActId  WHERE ScenarioId = ";
// ActId is left out because the column is GENERATED ALWAYS. The update part also leaves out
// ScenarioId and ReplacesId: they are the pair that unique_scenario_act compares, so the row found
// by the conflict already holds them.
constexpr std::string_view kScenarioUpsert =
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
// Writes the scheduler's results alone into an existing copy, found by ReplacesId and ScenarioId.
// For a row without a copy in the scenario the statement changes nothing; it does not insert one.
constexpr std::string_view kScenarioUpdateCalculated =
    "UPDATE quillon.Activities SET  StatisticsValid = :P0,  TimeLeft_P25 = :P1,  TimeLeft_P75 = :P2, "
    " TimeLeft_P10 = :P3,  TimeLeft_P90 = :P4,  DateDone_P25 = :P5,  DateDone_P50 = :P6, "
    " DateDone_P75 = :P7,  DateDone_P10 = :P8,  DateDone_P90 = :P9,  DateDone_Exp = :P10, "
    "TimeLeft_Exp = :P11, Sheduled     = :P12 WHERE Activities.ReplacesId = :P13 AND "
    "Activities.ScenarioId = :P14;";
// The target scenario's id is put after this text, in the place of the ScenarioId column of the
// SELECT, so the copied rows land in the new scenario while the other listed columns are taken
// over as stored.
constexpr std::string_view kCloneCopiesHead =
    "INSERT INTO quillon.Activities ( PrjId, ParentId,  ScenarioId,  ReplacesId,  DeveloperId, "
    " AutoAssign,  ActName,  Description,  PrefixNo,  WorkTypeId,  Status,  Sheduled,  TimeEst_Type, "
    " TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  DateDone_Exp,  StatisticsValid, "
    " TimeLeft_P25,  TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_P25,  DateDone_P50, "
    " DateDone_P75,  DateDone_P10,  DateDone_P90, PositionX,  PositionY,  Billable  ) ( SELECT  PrjId, "
    "ParentId,  ";
// The source scenario's id follows this text. ReplacesId is copied unchanged, so the new copy
// still stands for the same main-plan row; the closing condition ReplacesId <> ActId leaves out
// rows created inside the scenario, whose ReplacesId is their own id.
constexpr std::string_view kCloneCopiesTail =
    ",  ReplacesId,  DeveloperId,  AutoAssign,  ActName,  Description,  PrefixNo,  WorkTypeId,  Status, "
    " Sheduled,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  TimeLeft_Exp,  DateDone_Exp, "
    " StatisticsValid,  TimeLeft_P25,  TimeLeft_P75,  TimeLeft_P10,  TimeLeft_P90,  DateDone_P25, "
    " DateDone_P50,  DateDone_P75,  DateDone_P10,  DateDone_P90, PositionX,  PositionY, "
    " Billable  FROM quillon.Activities WHERE  ScenarioId = ";
// The inner SELECT sums the committed hours per activity. The RIGHT OUTER JOIN keeps activities
// without such hours, with WorkDone NULL. The sum's id is renamed to WActId so that SELECT * gives
// only one column named ActId.
constexpr std::string_view kReadPrefix =
    "SELECT * FROM (  SELECT wr.ActId AS WActId, "
    "Sum(Time) AS WorkDone  FROM quillon.Activities  JOIN (          SELECT ActId, "
    "Time FROM quillon.reportedwork WHERE Comitted = true  ) AS wr  ON wr.ActId = "
    "quillon.Activities.ActId  GROUP BY wr.ActId) AS W RIGHT OUTER JOIN quillon.Activities ON W.WActId = "
    "quillon.Activities.ActId ";
// ROW_NUMBER counts each activity's reports from the newest down and n = 1 keeps one. PostgreSQL
// sorts NULL last in ascending order, so at equal dates the scenario's report comes before the
// main plan's, whose ScenarioID is NULL. With a main-plan report of day 10 and a scenario report
// of day 12, the scenario's is taken.
constexpr std::string_view kActReportsHead =
    " SELECT quillon.Activities.ActId, Numbered.Date AS RepDate, Numbered.TimeEst_P1, "
    "Numbered.TimeEst_P2, Numbered.NewState, Numbered.ScenarioID FROM  (    SELECT  "
    "quillon.ActReport.ActId, quillon.ActReport.date, quillon.ActReport.TimeEst_P1, "
    "quillon.ActReport.TimeEst_P2, quillon.ActReport.NewState, quillon.ActReport.ScenarioID, "
    "ROW_NUMBER () OVER (      PARTITION BY ActId      ORDER BY Date DESC, "
    "ScenarioID ASC    ) n    FROM quillon.ActReport WHERE ScenarioID ISNULL OR ScenarioID = ";
constexpr std::string_view kActReportsTail =
    " ) AS Numbered JOIN quillon.Activities ON Numbered.ActID = quillon.Activities.ActID WHERE n = 1 ";
// Joins each activity's newest report with its committed work and sums only the hours dated after
// the report: with a report on day 10, 2 hours on day 9 and 3 hours on day 11, WorkDone is 3. One
// report per activity is left, so MAX around the estimates and the date only satisfies GROUP BY.
constexpr std::string_view kPostReportWorkHead =
    "SELECT A.ActId, SUM(Time) AS WorkDone, MAX(TimeEst_P1) AS TimeEst_P1, "
    "MAX(TimeEst_P2) AS TimeEst_P2, MAX(A.RepDate) AS Date FROM (   SELECT Rep.ActID, Rep.TimeEst_P1, "
    "Rep.TimeEst_P2, quillon.reportedwork.Time, quillon.reportedwork.Date AS WorkDate, RepDate, "
    "comitted   FROM   (     SELECT quillon.Activities.ActId, Numbered.Date AS RepDate, "
    "Numbered.TimeEst_P1, Numbered.TimeEst_P2 FROM     (       SELECT  quillon.ActReport.ActId, "
    "quillon.ActReport.date, quillon.ActReport.TimeEst_P1, quillon.ActReport.TimeEst_P2, "
    "quillon.ActReport.ScenarioID,  ROW_NUMBER () OVER (           PARTITION BY ActId           ORDER BY "
    "Date DESC, actreportid DESC         ) n       FROM quillon.ActReport WHERE actreport.ScenarioID IS "
    "NULL OR actreport.ScenarioID = ";
// The date condition is strict, so work with exactly the report's date counts as already covered
// by it. An activity without later work gives no row at all.
constexpr std::string_view kPostReportWorkTail =
    "    ) AS Numbered JOIN quillon.Activities ON Numbered.ActID = quillon.Activities.ActID    WHERE n = "
    "1   ) AS Rep   JOIN quillon.reportedwork ON quillon.reportedwork.ActId = Rep.ActId WHERE comitted = "
    "true ) AS A WHERE A.WorkDate > A.RepDate and comitted = true GROUP BY A.ActId;";
constexpr std::string_view kLastWorkReport =
    "SELECT ComittedWork.ActId, Max(Date) AS LastDate FROM quillon.Activities JOIN (         SELECT "
    "ActId, Date FROM quillon.reportedwork WHERE Comitted = true      ) AS ComittedWork ON "
    "ComittedWork.ActId = quillon.Activities.ActId GROUP BY ComittedWork.ActId; ";
// Uses the hourcost stored with each work entry: 2 hours at 50 and 3 hours at 60 give a TotCost of
// 280.
constexpr std::string_view kReportedCosts =
    "SELECT actid, SUM(x) AS TotCost FROM (                                      SELECT actid, "
    "hourcost * time AS x FROM quillon.reportedwork WHERE comitted = true ) AS y GROUP BY actid; ";
constexpr std::string_view kUpdateFull =
    "UPDATE quillon.Activities SET PrjId = :P0, ParentId = :P1,  ScenarioId = :P2,  ReplacesId = :P3, "
    " DeveloperId = :P4,  AutoAssign = :P5,  ActName = :P6,  Description = :P7,  PrefixNo = :P8, "
    " WorkTypeId = :P9,  Status = :P10,  Sheduled = :P11,  TimeEst_Type = :P12,  TimeEst_P1 = :P13, "
    " TimeEst_P2 = :P14,  TimeEst_P3 = :P15,  TimeLeft_Exp = :P16,  DateDone_Exp = :P17, "
    " StatisticsValid = :P18,  TimeLeft_P25 = :P19,  TimeLeft_P75 = :P20,  TimeLeft_P10 = :P21, "
    " TimeLeft_P90 = :P22,  DateDone_P25 = :P23,  DateDone_P50 = :P24,  DateDone_P75 = :P25, "
    " DateDone_P10 = :P26,  DateDone_P90 = :P27, PositionX = :P28,  PositionY = :P29, "
    " Billable = :P30  WHERE ActId = :31;";
// Same as the full update without PositionX and PositionY, so Billable moves up from P30 to P28.
// Saving through it leaves the stored position as it is.
constexpr std::string_view kUpdateData =
    "UPDATE quillon.Activities SET PrjId = :P0, ParentId = :P1,  ScenarioId = :P2,  ReplacesId = :P3, "
    " DeveloperId = :P4,  AutoAssign = :P5,  ActName = :P6,  Description = :P7,  PrefixNo = :P8, "
    " WorkTypeId = :P9,  Status = :P10,  Sheduled = :P11,  TimeEst_Type = :P12,  TimeEst_P1 = :P13, "
    " TimeEst_P2 = :P14,  TimeEst_P3 = :P15,  TimeLeft_Exp = :P16,  DateDone_Exp = :P17, "
    " StatisticsValid = :P18,  TimeLeft_P25 = :P19,  TimeLeft_P75 = :P20,  TimeLeft_P10 = :P21, "
    " TimeLeft_P90 = :P22,  DateDone_P25 = :P23,  DateDone_P50 = :P24,  DateDone_P75 = :P25, "
    " DateDone_P10 = :P26,  DateDone_P90 = :P27, Billable = :P28  WHERE ActId = :29;";
constexpr std::string_view kUpdatePosition =
    "UPDATE quillon.Activities SET PositionX = :P0,  PositionY = :P1  WHERE ActId = :P2;";
// ParentId is the fifth value; columns not named here take the table's defaults, such as 4.0 for
// TimeEst_P1. RETURNING hands back the id the database generated.
constexpr std::string_view kInsertGroup =
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, WorkTypeId, ActName, ParentId) VALUES (:P1, :P2, "
    ":P3, :P4, :P5) RETURNING ActId;";
// Leaves ParentId out instead of writing 0: the column references ActGroups, so an activity
// without a group has to hold NULL there.
constexpr std::string_view kInsertNoGroup =
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, WorkTypeId, ActName) VALUES (:P1, :P2, :P3, "
    ":P4) RETURNING ActId;";
constexpr std::string_view kInsertGroupScenario =
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, WorkTypeId, ActName, ParentId, "
    "ScenarioID) VALUES (:P1, :P2, :P3, :P4, :P5, :P6) RETURNING ActId;";
// Without a group the scenario moves up to P5, so in both scenario inserts it is the last
// parameter.
constexpr std::string_view kInsertNoGroupScenario =
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, WorkTypeId, ActName, ScenarioID) VALUES (:P1, "
    ":P2, :P3, :P4, :P5) RETURNING ActId;";
// The user's id is appended. There is no scenario condition, so rows of scenarios appear beside
// those of the main plan.
constexpr std::string_view kExportUserDataHead =
    "SELECT developerid, prjname, actname, Activities.description, status, "
    "datedone_exp FROM quillon.Activities   LEFT JOIN quillon.projects on projects.prjid = "
    "Activities.prjid  WHERE developerid = ";
// Same join as in kReadPrefix with the sides swapped: a LEFT JOIN does the work of the RIGHT JOIN,
// and activities without committed work stay in the result.
constexpr std::string_view kDemoRead =
    "SELECT * FROM Activities LEFT OUTER JOIN(   SELECT wr.ActId AS WActId, "
    "Sum(Time) AS WorkDone  FROM Activities  JOIN (          SELECT ActId, "
    "Time FROM reportedwork WHERE Comitted = true  ) AS wr  ON wr.ActId = Activities.ActId  GROUP BY "
    "wr.ActId) AS W ON Activities.ActId = W.WActId;";

// The demo edition's main read. Its statement had no scenario condition; with scenario rows in the
// demo file (the scenario copies work there too) it reads only the main plan.
std::string DemoReadPrefix() {
  std::string text(kDemoRead);
  // Callers append a WHERE clause, so the semicolon has to go. The constant must keep it as its
  // very last character, or this cuts off something else.
  text.pop_back();  // the ";"
  return text;
}

std::string Text(std::string_view sql, db::Dialect dialect) {
  return dialect == db::Dialect::PostgreSQL ? std::string(sql) : NorvaneWithoutSchemaPrefix(sql);
}

// The columns of the first schema version, in order; each line but the last ends with a comma.
std::vector<std::string> ActivitiesCreateLines(const std::string& table) {
  // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a new column does not go here
  // but into a create step of its own, as DateDone_P50 does. The references decide what a delete
  // does: removing a project, group or scenario takes its activities along, while a person or work
  // type still in use cannot be removed.
  return {
      "CREATE TABLE IF NOT EXISTS " + table + "(",
      "\tActId\t\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPrjId\t\t\tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
      "\tParentId\t\tINTEGER REFERENCES ActGroups (ActGrpId) ON DELETE CASCADE,",
      "\tScenarioId\t\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE,",
      "\tReplacesId\t\tINTEGER,",
      "\tDeveloperId\t\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
      "\tAutoAssign\t\tBOOLEAN DEFAULT FALSE,",
      "\tActName\t\t\tTEXT NOT NULL,",
      "\tDescription\t\tTEXT,",
      "\tPrefixNo\t\tINTEGER,",
      "\tBillable\t\tBOOLEAN DEFAULT FALSE,",
      "\tWorkTypeId\t\tINTEGER REFERENCES WorkType (WorkTypeId) ON DELETE RESTRICT,",
      "\tStatus\t\t\tINTEGER DEFAULT 0,",
      "\tSheduled\t\tBOOLEAN DEFAULT FALSE,",
      "\tTimeEst_Type\t\tINTEGER DEFAULT 1,",
      "\tTimeEst_P1\t\tFLOAT NOT NULL DEFAULT 4.0,",
      "\tTimeEst_P2\t\tFLOAT NOT NULL DEFAULT 8.0,",
      "\tTimeEst_P3\t\tFLOAT NOT NULL DEFAULT 16.0,",
      "\tTimeLeft_Exp\t\tFLOAT DEFAULT 7.75,",
      "\tDateDone_Exp\t\tTIMESTAMP,",
      "\tStatisticsValid\t\tBOOLEAN DEFAULT FALSE,",
      "\tTimeLeft_P25\t\tFLOAT,",
      "\tTimeLeft_P75\t\tFLOAT,",
      "\tTimeLeft_P10\t\tFLOAT,",
      "\tTimeLeft_P90\t\tFLOAT,",
      "\tDateDone_P25\t\tTIMESTAMP,",
      "\tDateDone_P75\t\tTIMESTAMP,",
      "\tDateDone_P10\t\tTIMESTAMP,",
      "\tDateDone_P90\t\tTIMESTAMP,",
      "\tPositionX\t\tFLOAT DEFAULT 0.0,",
      "\tPositionY\t\tFLOAT DEFAULT 0.0",
      ");",
  };
}

// The committed work in total; NULL (no committed work) reads as 0. A text value (the demo
// edition's file may hold one) is read with the point as decimal separator, commas taken as points.
void ReadWorkDone(A& row, const db::Query& q, const TNorvaneReadOptions&) {
  const db::Field field = q.FieldByName("WorkDone");
  if (field.IsNull()) {
    row.SetWorkDone(0);
  } else if (field.AsValue().Type() == db::FieldType::Text) {
    std::string text = field.AsString();
    // "12,5" becomes "12.5" and ends up as 12.5 hours.
    std::replace(text.begin(), text.end(), ',', '.');
    // Not strtof: the C library's locale may want a comma. A text that is no number reads as 0.
    row.SetWorkDone(static_cast<float>(ParseNumberText(text).value_or(0.0)));
  } else {
    row.SetWorkDone(static_cast<float>(field.AsFloat()));
  }
}

// The scheduler's six finish dates as one guarded block: when reading or converting any of them
// fails, all six become 0 and StatisticsValid false, and the read goes on.
void ReadFinishDates(A& row, const db::Query& q, const TNorvaneReadOptions&) {
  // The dates are collected in local variables first, so a failure at the fourth field cannot
  // leave the row with three new dates and three old ones.
  TDateTime exp = 0, p25 = 0, p50 = 0, p75 = 0, p10 = 0, p90 = 0;
  bool ok = true;
  try {
    exp = q.FieldByName("DateDone_Exp").AsDateTime();
    p25 = q.FieldByName("DateDone_P25").AsDateTime();
    p50 = q.FieldByName("DateDone_P50").AsDateTime();
    p75 = q.FieldByName("DateDone_P75").AsDateTime();
    p10 = q.FieldByName("DateDone_P10").AsDateTime();
    p90 = q.FieldByName("DateDone_P90").AsDateTime();
  } catch (const std::exception&) {
    ok = false;
    exp = p25 = p50 = p75 = p10 = p90 = 0;
  }
  row.SetDateDone_Exp(exp);
  row.SetDateDone_P25(p25);
  row.SetDateDone_P50(p50);
  row.SetDateDone_P75(p75);
  row.SetDateDone_P10(p10);
  row.SetDateDone_P90(p90);
  // Has to follow the six setters, because the DateDone setters set StatisticsValid.
  if (!ok) row.SetStatisticsValid(false);
}

// Builds the description in one go: columns and read order first, then the PostgreSQL statements,
// then the demo statements derived from them, and last the scenario statements with their
// parameter lists. The constructor hands the result to the base class.
TNorvanePlanTableDescription<A> ActDescription() {
  using C = TNorvaneColumns<A>;
  using P = TNorvaneScenarioParam<A>;
  TNorvanePlanTableDescription<A> d;
  d.TableName = "Activities";
  d.ClassName = "TNorvaneActData";
  d.KeyColumn = "ActId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // In the parameter order of the UPDATE statements.
  d.Columns = {
      C::Integer("PrjId", &A::SetPrjId, &A::GetPrjId),
      C::Reference("ParentId", &A::SetParentId, &A::GetParentId),
      C::Reference("ScenarioId", &A::SetScenarioId, &A::GetScenarioId),
      C::ReplacesId("ReplacesId", &A::SetReplacesId, &A::GetReplacesId, &A::GetScenarioId),
      C::Integer("DeveloperId", &A::SetDeveloperId, &A::GetDeveloperId),
      C::Boolean("AutoAssign", &A::SetAutoAssign, &A::GetAutoAssign),
      C::Text("ActName", &A::SetActName, &A::GetActName),
      C::MultiLineText("Description", &A::SetDescription, &A::GetDescription),
      C::Integer("PrefixNo", &A::SetPrefixNo, &A::GetPrefixNo),
      C::Integer("WorkTypeId", &A::SetWorkTypeId, &A::GetWorkTypeId),
      C::Enumeration("Status", &A::SetStatus, &A::GetStatus),
      C::Boolean("Sheduled", &A::SetScheduled, &A::GetScheduled),
      C::Enumeration("TimeEst_Type", &A::SetTimeEst_Type, &A::GetTimeEst_Type),
      C::Float("TimeEst_P1", &A::SetTimeEst_P1, &A::GetTimeEst_P1),
      C::Float("TimeEst_P2", &A::SetTimeEst_P2, &A::GetTimeEst_P2),
      C::Float("TimeEst_P3", &A::SetTimeEst_P3, &A::GetTimeEst_P3),
      // Recomputed from the estimate by every read.
      C::Float("TimeLeft_Exp", &A::SetTimeLeft_Exp, &A::GetTimeLeft_Exp).NotRead(),
      // The finish dates are read by the guarded block "FinishDates".
      C::Timestamp("DateDone_Exp", &A::SetDateDone_Exp, &A::GetDateDone_Exp).NotRead(),
      C::Boolean("StatisticsValid", &A::SetStatisticsValid, &A::GetStatisticsValid),
      C::Float("TimeLeft_P25", &A::SetTimeLeft_P25, &A::GetTimeLeft_P25),
      C::Float("TimeLeft_P75", &A::SetTimeLeft_P75, &A::GetTimeLeft_P75),
      C::Float("TimeLeft_P10", &A::SetTimeLeft_P10, &A::GetTimeLeft_P10),
      C::Float("TimeLeft_P90", &A::SetTimeLeft_P90, &A::GetTimeLeft_P90),
      C::Timestamp("DateDone_P25", &A::SetDateDone_P25, &A::GetDateDone_P25).NotRead(),
      C::Timestamp("DateDone_P50", &A::SetDateDone_P50, &A::GetDateDone_P50).NotRead(),
      C::Timestamp("DateDone_P75", &A::SetDateDone_P75, &A::GetDateDone_P75).NotRead(),
      C::Timestamp("DateDone_P10", &A::SetDateDone_P10, &A::GetDateDone_P10).NotRead(),
      C::Timestamp("DateDone_P90", &A::SetDateDone_P90, &A::GetDateDone_P90).NotRead(),
      C::Position("PositionX", &A::SetPositionX, &A::GetPositionX),
      C::Position("PositionY", &A::SetPositionY, &A::GetPositionY),
      C::Boolean("Billable", &A::SetBillable, &A::GetBillable),
      C::ReadStep("FinishDates", &ReadFinishDates),
      C::ReadStep("WorkDone", &ReadWorkDone),
      // The remaining times from the estimate replace whatever the columns held; their setters set
      // StatisticsValid, so every row read ends with it true.
      C::ReadStep("TimeLeftFromEstimate",
                  [](A& row, const db::Query&, const TNorvaneReadOptions&) { row.SetTimeLeftFromEstimate(); }),
  };
  // StatisticsValid is read before FinishDates, so that this block can still reset it.
  // TimeLeftFromEstimate comes after the estimate and the stored TimeLeft columns; placed earlier,
  // its results would be overwritten by the stored values. Columns marked NotRead are not listed.
  d.ReadOrder = {"PrjId",        "ParentId",     "ScenarioId",   "ReplacesId",   "DeveloperId",
                 "AutoAssign",   "ActName",      "Description",  "PrefixNo",     "Billable",
                 "WorkTypeId",   "Status",       "Sheduled",     "TimeEst_Type", "TimeEst_P1",
                 "TimeEst_P2",   "TimeEst_P3",   "StatisticsValid", "TimeLeft_P25", "TimeLeft_P75",
                 "TimeLeft_P10", "TimeLeft_P90", "FinishDates",  "WorkDone",     "TimeLeftFromEstimate",
                 "PositionX",    "PositionY"};
  d.Id = &A::GetActId;
  d.ProjectId = &A::GetPrjId;
  d.ScenarioId = &A::GetScenarioId;
  d.ReplacesId = &A::GetReplacesId;
  // True when at least one row went: a main-plan row deleted together with its scenario copies is
  // a success.
  d.DeleteRule = TNorvaneDeleteRule::PlanRow;
  // The same two parents whose deletion removes activities in the database through ON DELETE
  // CASCADE; the links have to agree with the CREATE TABLE lines.
  d.CascadeLinks = {{"Projects", &A::GetPrjId}, {"ActGroups", &A::GetParentId}};
  d.ResponsibleColumn = "DeveloperId";

  d.Full.QualifiedName = "quillon.Activities";
  // ScenarioId ISNULL limits the read to the main plan, because scenario rows lie in the same
  // table and have a read of their own.
  d.Full.Select = std::string(kReadPrefix) + " WHERE ScenarioId ISNULL;";
  // The project's id goes between prefix and suffix: for project 7 the statement ends with "WHERE
  // PrjId = 7 AND ScenarioId ISNULL;".
  d.Full.SelectProjectPrefix = std::string(kReadPrefix) + " WHERE PrjId = ";
  d.Full.SelectProjectSuffix = " AND ScenarioId ISNULL;";
  d.Full.Update = std::string(kUpdateFull);
  d.Full.UpdateData = std::string(kUpdateData);
  d.Full.UpdatePosition = std::string(kUpdatePosition);
  d.Full.DeleteWhere = "DELETE FROM quillon.Activities WHERE ActID = ";
  // The steps build on each other: existing main-plan rows get their own id as ReplacesId, then
  // the default does the same for new rows through currval, the ActId just drawn, and only then is
  // the pair declared unique. Main-plan rows do not collide there, because PostgreSQL treats their
  // NULL ScenarioId values as distinct.
  d.Full.CreateSteps = {
      ActivitiesCreateLines("quillon.Activities"),
      {"ALTER TABLE quillon.Activities", "  ADD COLUMN DateDone_P50\t    TIMESTAMP;"},
      {"UPDATE quillon.Activities SET replacesid = actid WHERE scenarioid ISNULL;"},
      {"ALTER TABLE quillon.Activities ALTER COLUMN replacesid SET DEFAULT "
       "currval(pg_get_serial_sequence('quillon.Activities', 'actid'));"},
      {"ALTER TABLE quillon.Activities ADD CONSTRAINT unique_scenario_act UNIQUE(ScenarioId, ReplacesId);"},
  };

  // Must come after the assignments to d.Full, since it copies what is there at this point; the
  // lines below then replace the parts that SQLite needs in another form.
  d.Demo = d.Full.WithoutSchemaPrefix();
  // The demo statement reads every main-plan row, also for one project (ReadProjectData).
  d.Demo.Select = DemoReadPrefix() + " WHERE ScenarioId ISNULL;";
  // Left empty because the demo edition does not select one project in SQL; ReadProjectData
  // filters the rows instead.
  d.Demo.SelectProjectPrefix.clear();
  d.Demo.SelectProjectSuffix.clear();
  // Has five steps like d.Full, the empty one included, so the unique index stands at the same
  // place as the constraint does there.
  d.Demo.CreateSteps = {
      ActivitiesCreateLines("Activities"),
      {"ALTER TABLE Activities", "  ADD COLUMN DateDone_P50\t    TIMESTAMP;"},
      {"UPDATE Activities SET replacesid = actid WHERE scenarioid ISNULL;"},
      // No column default for ReplacesId: NewItem sets it after the insert.
      {},
      // SQLite has no constraint of that kind to add; a unique index serves the scenario upsert.
      {"CREATE UNIQUE INDEX IF NOT EXISTS unique_scenario_act ON Activities (ScenarioId, ReplacesId);"},
  };

  // --- Scenario copies ---
  d.UniqueConstraint = "unique_scenario_act";
  d.ScenarioFull.SelectPrefix = std::string(kScenarioReadPrefix);
  d.ScenarioFull.Upsert = std::string(kScenarioUpsert);
  d.ScenarioFull.UpdateCalculated = std::string(kScenarioUpdateCalculated);
  d.ScenarioFull.DeleteCopyPrefix = "DELETE FROM quillon.Activities WHERE ScenarioID = ";
  // The first clone statement: Head + target + Middle + source + Tail. The rows created inside the
  // scenario are copied by the shared machinery from the same text (it maps their new ids).
  d.ScenarioFull.CloneCopies = {std::string(kCloneCopiesHead), std::string(kCloneCopiesTail),
                                " AND ReplacesId <> ActId );"};
  // The demo edition reads with its own join (see DemoReadPrefix).
  d.ScenarioDemo.SelectPrefix = DemoReadPrefix() + " WHERE ScenarioId = ";
  d.ScenarioDemo.SelectSuffix = ";";
  // The upsert's parameters in statement order: the insert part (P0 to P30), the update part (P31
  // to P59), then the conflict condition (P60 ReplacesId, P61 ScenarioId).
  const std::vector<std::string> tail = {
      "DeveloperId",  "AutoAssign",   "ActName",      "Description",     "PrefixNo",     "WorkTypeId",
      "Status",       "Sheduled",     "TimeEst_Type", "TimeEst_P1",      "TimeEst_P2",   "TimeEst_P3",
      "TimeLeft_Exp", "DateDone_Exp", "StatisticsValid", "TimeLeft_P25", "TimeLeft_P75", "TimeLeft_P10",
      "TimeLeft_P90", "DateDone_P25", "DateDone_P50", "DateDone_P75",    "DateDone_P10", "DateDone_P90",
      "PositionX",    "PositionY",    "Billable"};
  // Scenario() and Key() fill the places of ScenarioId and ReplacesId. These four and the 27 names
  // in tail make up P0 to P30.
  d.UpsertParams = {P::Col("PrjId"), P::Col("ParentId"), P::Scenario(), P::Key()};
  for (const std::string& column : tail) d.UpsertParams.push_back(P::Col(column));
  // The update part starts again without Scenario() and Key(): 2 + 27 = 29 values, P31 to P59.
  // With the two of the condition the statement has 62 parameters.
  d.UpsertParams.push_back(P::Col("PrjId"));
  d.UpsertParams.push_back(P::Col("ParentId"));
  for (const std::string& column : tail) d.UpsertParams.push_back(P::Col(column));
  // The condition names ReplacesId first, so these two stand in the reverse order of the insert
  // part.
  d.UpsertParams.push_back(P::Key());
  d.UpsertParams.push_back(P::Scenario());
  // Thirteen columns for P0 to P12, then the key for P13 and the scenario for P14. The order is
  // that of kScenarioUpdateCalculated and differs from the column list, where TimeLeft_Exp and
  // DateDone_Exp stand before StatisticsValid.
  d.UpdateCalculatedParams = {P::Col("StatisticsValid"), P::Col("TimeLeft_P25"), P::Col("TimeLeft_P75"),
                              P::Col("TimeLeft_P10"),    P::Col("TimeLeft_P90"), P::Col("DateDone_P25"),
                              P::Col("DateDone_P50"),    P::Col("DateDone_P75"), P::Col("DateDone_P10"),
                              P::Col("DateDone_P90"),    P::Col("DateDone_Exp"), P::Col("TimeLeft_Exp"),
                              P::Col("Sheduled"),        P::Key(),               P::Scenario()};
  // Rows whose results do not fit the current estimate are left out; UpdateCalculatedSQL makes the
  // same test.
  d.CalculatedFilter = [](const A& row) { return row.GetStatisticsValid(); };
  return d;
}

}  // namespace

TNorvaneActData::TNorvaneActData(db::Query& q, const TScenarioMode& scenarioMode)
    : TNorvanePlanTableData(q, ActDescription()), scenarioMode_(scenarioMode) {
  static constexpr std::string_view kCalculated[] = {
      "StatisticsValid", "TimeLeft_P25", "TimeLeft_P75", "TimeLeft_P10", "TimeLeft_P90", "DateDone_P25", "DateDone_P50",
      "DateDone_P75",    "DateDone_P10", "DateDone_P90", "DateDone_Exp", "TimeLeft_Exp", "Sheduled"};
  // The names lead the outer loop, so the parameters come out in the order of kCalculated and not
  // in that of the column list. A name without a matching column adds nothing.
  for (std::string_view name : kCalculated) {
    for (const TColumn& column : Description().Columns) {
      // Points into the description held by the base class, so its column list must not grow or
      // move while these pointers are in use.
      if (column.Name == name) calculatedParams_.push_back(&column);
    }
  }
  // The key goes last, for the WHERE part behind the thirteen column values.
  calculatedParams_.push_back(KeyParam());
}

int32_t TNorvaneActData::ReadData(db::Query& q) {
  const int32_t count = ReadRows(q, Statements().Select, nullptr);
  // The passes look rows up by id, so they can only run once the rows are loaded. They do not
  // change the count returned.
  ApplyReportPasses(q);
  return count;
}

int32_t TNorvaneActData::ReadProjectData(db::Query& q, int32_t prjId) {
  int32_t count = 0;
  if (GetDialect() == db::Dialect::PostgreSQL) {
    count = ReadProjectRows(q, prjId);
  } else {
    // The whole main plan comes from the file and the condition picks the project: with rows of
    // projects 3, 7 and 7, a read of project 7 keeps the last two.
    count = ReadRows(q, Statements().Select, [prjId](const A& row) { return row.GetPrjId() == prjId; });
  }
  // The statements of the passes have no project condition; results for activities that are not
  // held find no row and are skipped.
  ApplyReportPasses(q);
  return count;
}

// Runs the same passes as ApplyReportPasses, but for the scenario just read and not for the level
// of the scenario mode.
void TNorvaneActData::AfterReadScenarioData(db::Query& q, int32_t scenarioId) {
  // The work after the latest report is taken after the latest of the main plan's and the
  // scenario's reports, as the status pass just applied it; after the main plan's alone it would
  // put back the main plan's estimate over a newer report of the scenario.
  ReadAndApplyActReports(q, scenarioId);
  ReadAndApplyPostReportWork(q, scenarioId);
  ReadLastWorkReport(q);
  ReadAndApplyReportedCosts(q);
}

// The reports made in the scenario go together with the activity's row there. Left in place, they
// would be applied to the main plan's row again by ReadAndApplyActReports at the next read of the
// scenario.
void TNorvaneActData::OnScenarioRowRemoved(db::Query& q, int32_t scenarioId, int32_t actId) {
  TNorvaneActReports::DeleteScenarioActReports(&q, scenarioId, actId);
}

// The order counts: the status pass sets PostReportWork to 0 and takes over the report's estimate,
// and the next pass puts the later work on top. Run the other way round, the status pass would
// wipe that work again. The passes share q, so each must be done with its result before the next
// sets its own statement.
void TNorvaneActData::ApplyReportPasses(db::Query& q) {
  const int32_t scenarioId = scenarioMode_.GetScenarioLevel();
  ReadAndApplyActReports(q, scenarioId);
  ReadAndApplyPostReportWork(q, scenarioId);
  ReadLastWorkReport(q);
  ReadAndApplyReportedCosts(q);
}

std::string TNorvaneActData::ActReportsSQL(int32_t scenarioId) const {
  std::string sql = Text(kActReportsHead, GetDialect()) + std::to_string(scenarioId) + Text(kActReportsTail, GetDialect());
  if (GetDialect() == db::Dialect::SQLite) {
    // SQLite sorts NULLs first: descending puts the scenario's report before the main plan's.
    const std::string ascending = "ORDER BY Date DESC, ScenarioID ASC";
    // The text searched for must stay exactly as it is in kActReportsHead: without a match, find
    // gives npos and replace throws std::out_of_range.
    sql.replace(sql.find(ascending), ascending.size(), "ORDER BY Date DESC, ScenarioID DESC");
  }
  return sql;
}

// Needs no other sort order for SQLite, because equal dates are decided by actreportid and not by
// ScenarioID.
std::string TNorvaneActData::PostReportWorkSQL(int32_t scenarioId) const {
  return Text(kPostReportWorkHead, GetDialect()) + std::to_string(scenarioId) + Text(kPostReportWorkTail, GetDialect());
}

// Lays the newest report over the rows held and returns how many rows got one. Activities without
// a report keep the values the row read gave them.
int32_t TNorvaneActData::ReadAndApplyActReports(db::Query& q, int32_t scenarioId) {
  q.SetSQL(ActReportsSQL(scenarioId));
  q.Open();
  int32_t count = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::shared_ptr<A> row = FindItem(q.FieldByName("ActId").AsInteger());
    // The statement covers the whole table, so a report may belong to an activity that is not
    // held, such as one of another project. It is not counted either.
    if (!row) continue;
    row->SetStatus(static_cast<TNorvaneActStatus>(q.FieldByName("NewState").AsInteger()));
    row->SetTimeEst_P1(q.FieldByName("TimeEst_P1").AsFloat());
    row->SetTimeEst_P2(q.FieldByName("TimeEst_P2").AsFloat());
    row->SetReportDate(q.FieldByName("RepDate").AsDateTime());
    // The hours since this report are not known yet. ReadAndApplyPostReportWork fills them in; an
    // activity without later work gives no row there and keeps this 0.
    row->SetPostReportWork(0);
    // Has to follow the two estimate setters, since the remaining times are computed from the
    // estimate.
    row->SetTimeLeftFromEstimate();
    // These values come from the database and are no edit, so the change mark is cleared;
    // otherwise the next save could write the row back.
    row->SetIsUpdated(false);
    // A report made in a scenario shows a main-plan row as changed there. A row made inside that
    // scenario stays unshadowed: the flag is what tells it from a copy (DeleteScenarioItem).
    const int32_t reportScenario = q.FieldByName("ScenarioID").AsInteger();
    if (reportScenario > 0 && !IsCreatedInScenario(*row, reportScenario)) row->SetShadowed(true);
    ++count;
  }
  return count;
}

// Hands the rows held the hours worked since their newest report, with that report's date and
// estimate. The scenario must be the one given to the status pass, or the two could work from
// different reports.
int32_t TNorvaneActData::ReadAndApplyPostReportWork(db::Query& q, int32_t scenarioId) {
  q.SetSQL(PostReportWorkSQL(scenarioId));
  q.Open();
  int32_t count = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const int32_t actId = q.FieldByName("ActId").AsInteger();
    const std::shared_ptr<A> row = FindItem(actId);
    if (!row) continue;
    const TDateTime date = q.FieldByName("Date").AsDateTime();
    const float work = static_cast<float>(q.FieldByName("WorkDone").AsFloat());
    const double p1 = q.FieldByName("TimeEst_P1").AsFloat();
    const double p2 = q.FieldByName("TimeEst_P2").AsFloat();
    // The fields are read before this block, so an error in reading them leaves the method, while
    // a std::runtime_error from ApplyReportData costs only this one row.
    try {
      row->ApplyReportData(date, work, p1, p2);
    } catch (const std::runtime_error& e) {
      // Only the estimate type can make it fail; the row keeps its values.
      LogPrint("TNorvaneActData.ReadAndApplyPostReportWork ActId " + std::to_string(actId) + ": " + e.what(),
               LogPrintLevel_Error);
      continue;
    }
    row->SetIsUpdated(false);
    ++count;
  }
  return count;
}

// An activity without committed work gives no result row, so its last work date stays untouched
// here.
int32_t TNorvaneActData::ReadLastWorkReport(db::Query& q) {
  q.SetSQL(Text(kLastWorkReport, GetDialect()));
  q.Open();
  int32_t count = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::shared_ptr<A> row = FindItem(q.FieldByName("ActId").AsInteger());
    if (!row) continue;
    row->SetLastWorkDate(SQLFieldAsDateTime(q, "LastDate"));
    ++count;
  }
  return count;
}

// Sums the cost of all committed work whatever its date, unlike the post-report pass, which counts
// only hours after the newest report.
int32_t TNorvaneActData::ReadAndApplyReportedCosts(db::Query& q) {
  q.SetSQL(Text(kReportedCosts, GetDialect()));
  q.Open();
  int32_t count = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::shared_ptr<A> row = FindItem(q.FieldByName("actid").AsInteger());
    if (!row) continue;
    row->SetReportedCost(static_cast<float>(q.FieldByName("TotCost").AsFloat()));
    row->SetIsUpdated(false);
    ++count;
  }
  return count;
}

// The setters of the scheduler's results do not mark a row as changed, so IsUpdated cannot pick
// the rows here. Instead, the rows that are not deleted and have StatisticsValid are taken,
// whether or not their results differ from the stored ones.
TNorvanePendingSave TNorvaneActData::UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                                         TNorvaneWriteLogCategories& categories) {
  std::vector<TRowRef> rows;
  for (const auto& [id, row] : Items()) {
    if (!row->GetIsDeleted() && row->GetStatisticsValid()) rows.push_back({id, row});
  }
  // With no such row the result is an empty pending save, and no statement is built.
  if (rows.empty()) return {};
  // The category is NWLC_SCHEDULE and not the table's own NWLC_STRUCTURAL, as only calculated
  // values are written.
  return UpdateChangedOfSQL(q, doExecute, calculatedParams_, rows, categories,
                            TNorvaneWriteLogCategories{NWLC_SCHEDULE});
}

std::string TNorvaneActData::GetExportUserDataSQL(int32_t user) const {
  return Text(kExportUserDataHead, GetDialect()) + std::to_string(user) + ";";
}

// Inserts first and then fills the row in memory from the same values, because the id comes from
// the database. A project, person or work type id not above 0, or an empty name, gives nullptr
// before anything is written; a group id of 0 or less means no group.
std::shared_ptr<INorvaneActItem> TNorvaneActData::NewItem(int32_t prjId, int32_t actGrpId, int32_t personId,
                                                          int32_t workTypeId, const std::string& name,
                                                          int32_t scenarioId) {
  if (prjId <= 0 || personId <= 0 || workTypeId <= 0 || name.empty()) return nullptr;
  const bool inGroup = actGrpId > 0;
  // Built once, at the first call. The texts are for the main plan, a scenario and the demo
  // edition, in this order; the last has neither the schema prefix nor RETURNING.
  static const TNorvaneInsertStatements kWithGroup{
      std::string(kInsertGroup), std::string(kInsertGroupScenario),
      "INSERT INTO Activities(PrjId, DeveloperId, WorkTypeId, ActName, ParentId) VALUES (:P1, :P2, :P3, :P4, :P5);"};
  static const TNorvaneInsertStatements kWithoutGroup{
      std::string(kInsertNoGroup), std::string(kInsertNoGroupScenario),
      "INSERT INTO Activities(PrjId, DeveloperId, WorkTypeId, ActName) VALUES (:P1, :P2, :P3, :P4);"};
  // The order is that of P1 to P4 in the insert texts; the group follows as P5.
  std::vector<db::Value> values{db::Value(prjId), db::Value(personId), db::Value(workTypeId), db::Value(name)};
  if (inGroup) values.emplace_back(actGrpId);
  const int32_t id = InsertPlanRow(inGroup ? kWithGroup : kWithoutGroup, std::move(values), scenarioId);

  // Comes after the insert, so an insert that throws leaves no row behind in memory.
  const std::shared_ptr<A> row = AddRow(id);
  row->SetPrefixNo(0);
  row->SetPrjId(prjId);
  row->SetDeveloperId(personId);
  row->SetWorkTypeId(workTypeId);
  row->SetActName(name);
  if (inGroup) row->SetParentId(actGrpId);
  row->SetScenarioId(scenarioId);
  // The database gives the row its own id as ReplacesId; held in memory too, so that a save of the
  // row by either path writes what the database holds.
  row->SetReplacesId(id);
  // The column defaults of the estimate.
  row->SetTimeEst_Type(ACTRISKTYPE_GAMMA);
  // These values must follow the defaults in ActivitiesCreateLines: the insert leaves the columns
  // to the database, and other values here would replace them at the next save of the row.
  row->SetTimeEst_P1(4.0);
  row->SetTimeEst_P2(8.0);
  row->SetTimeEst_P3(16.0);
  row->SetTimeLeft_Exp(7.75);
  // Comes last because SetTimeLeft_Exp has just set the flag, and a new activity has no results
  // from the scheduler yet.
  row->SetStatisticsValid(false);
  return row;
}

std::shared_ptr<INorvaneActItem> TNorvaneActData::NewItem(const std::shared_ptr<INorvaneProjectsItem>& project,
                                                          const std::shared_ptr<INorvaneActGroupsItem>& group,
                                                          const std::shared_ptr<INorvanePersonsItem>& person,
                                                          int32_t workTypeId, const std::string& name,
                                                          int32_t scenarioId) {
  // A missing group is allowed and becomes id 0; a missing project or person is not. The ids and
  // the name are checked by the other overload.
  if (!project || !person) return nullptr;
  return NewItem(project->GetPrjID(), group ? group->GetActGrpId() : 0, person->GetPersonID(), workTypeId, name,
                 scenarioId);
}

// Changes the database only: rows held in memory keep the old WorkTypeId until they are read
// again. Scenario rows are changed too, as there is no scenario condition. ON DELETE RESTRICT
// refuses to delete a work type still in use, so this has to run before the old type is removed.
// False means that no activity used it.
bool TNorvaneActData::ReplaceWorkType(int32_t oldWorkTypeId, int32_t newWorkTypeId) {
  db::Query& q = Q();
  q.SetSQL("UPDATE " + Statements().QualifiedName + " SET WorkTypeId = " + std::to_string(newWorkTypeId) +
           " WHERE WorkTypeId = " + std::to_string(oldWorkTypeId) + ";");
  q.Execute();
  return q.RowsAffected() > 0;
}

// Writes the status and its estimate and remaining hours for one activity, past the row in memory.
// The finish dates and StatisticsValid are not touched. A result of 0 means that no activity has
// this id.
int64_t TNorvaneActData::WriteStatusColumns(db::Query& q, int32_t actId, const TStatusColumns& columns) {
  q.SetSQL("UPDATE " + Statements().QualifiedName +
           " SET Status = :P0, TimeEst_P1 = :P1, TimeEst_P2 = :P2, TimeLeft_Exp = :P3, TimeLeft_P10 = :P4, "
           "TimeLeft_P25 = :P5, TimeLeft_P75 = :P6, TimeLeft_P90 = :P7 WHERE ActId = :P8;");
  // A plain 0 is also a null pointer constant and could match a parameter that takes a name;
  // size_t{0} makes it an index.
  q.SetParam(size_t{0}, db::Value(static_cast<int32_t>(columns.Status)));
  q.SetParam(1, db::Value(columns.TimeEst_P1));
  q.SetParam(2, db::Value(columns.TimeEst_P2));
  q.SetParam(3, db::Value(columns.TimeLeft_Exp));
  // From here the quantiles go in rising order, P10 before P25, unlike the column list, which
  // starts with P25.
  q.SetParam(4, db::Value(columns.TimeLeft_P10));
  q.SetParam(5, db::Value(columns.TimeLeft_P25));
  q.SetParam(6, db::Value(columns.TimeLeft_P75));
  q.SetParam(7, db::Value(columns.TimeLeft_P90));
  q.SetParam(8, db::Value(actId));
  q.Execute();
  return q.RowsAffected();
}

std::string TNorvaneActData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const {
  return ReassignResponsibilitiesSQL(fromUser, forProject, toUser);
}

}  // namespace quillon
