// The demo edition's date shift on a copy of the sample portfolio: whole weeks towards today, every
// dated table moved in one transaction with the reference date, zero dates and the dates of fixed
// holidays kept, report elements' dates moved inside their JSON, and nothing changed on a failure.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "core/db/Connection.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "demo/NorvaneDemoDateShift.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneProjectReportElementItem.h"
#include "model/reports/TNorvaneActReports.h"
#include "support/SampleDatabase.h"

namespace quillon::test {
namespace {

// The stored BaseDate of the sample is 2026-03-02, which the literal dates further down rely on:
// two weeks earlier is 2026-02-16.
const TDateTime kBase = sample::SampleBaseDate();

// The count is cut off towards zero, not rounded down: ten days back gives -7 where rounding down
// would give -14, and six days back gives 0. A part of a day adds nothing, so 13.9 days still
// count as one week, and 365 days hold 52 weeks, 364 days.
TEST(NorvaneDemoShiftDays, CountsWholeWeeksTowardsZero) {
  struct Case {
    const char* name;
    double todayOffset;
    int32_t days;
  };
  const Case cases[] = {
      {"same day", 0, 0},         {"six days later", 6, 0},       {"a week later", 7, 7},
      {"13 days later", 13, 7},   {"13 days and an evening", 13.9, 7}, {"ten days before", -10, -7},
      {"six days before", -6, 0}, {"a year later", 365, 364},
  };
  for (const Case& c : cases) EXPECT_EQ(NorvaneDemo_ShiftDays(kBase, kBase + c.todayOffset), c.days) << c.name;
}

// Fixed-id look-ups on the copy's main query.
class DemoDateShift : public testing::Test {
 protected:
  std::string Text(const std::string& sql) {
    db::Query& q = sample_.Module().GetQuery();
    q.OpenSQL(sql);
    return q.Eof() ? std::string("<none>") : q.Fields(0).AsString();
  }
  // Drops the time of day. A missing row or a NULL gives -1, which stays apart from 0, the value
  // of the zero date.
  double Date(const std::string& sql) {
    db::Query& q = sample_.Module().GetQuery();
    q.OpenSQL(sql);
    return q.Eof() || q.Fields(0).IsNull() ? -1 : DateOf(q.Fields(0).AsDateTime());
  }
  std::string BaseDate() { return Text("SELECT SettingValue FROM ConfigurationSettings WHERE SettingName = 'BaseDate';"); }

  // googletest builds a new fixture object for each test, so a shift written by one test does not
  // reach the next one.
  SampleCopy sample_;
};

// Reads one date per case before the shift and again after it, then compares the difference with
// the case's own number of days.
TEST_F(DemoDateShift, ThirteenDaysAfterTheBaseDateMovesEverythingOneWeek) {
  const std::string deadline = "SELECT DeadlineDate FROM Milestones WHERE MilstoneName = 'Beta release';";
  const std::string noP90 = "SELECT DateDone_P90 FROM Milestones WHERE MilstoneName = 'Requirements frozen';";
  const std::string extStart = "SELECT StartDate FROM ExtActivity WHERE ActName = 'Booth builder';";
  const std::string extReady = "SELECT ReadyDate FROM ExtActivity WHERE ActName = 'Booth builder';";
  // This activity has no start date. Its ready date is expected to stay as well, while the ready
  // date of the started "Booth builder" moves.
  const std::string zeroStart = "SELECT StartDate FROM ExtActivity WHERE ActName = 'Payment provider certification';";
  const std::string zeroReady = "SELECT ReadyDate FROM ExtActivity WHERE ActName = 'Payment provider certification';";
  // Rule type 5 is a holiday and stays on its calendar date; type 12 is a vacation and follows the
  // plan.
  const std::string holiday = "SELECT ConditionDateA FROM ScheduleRule WHERE RuleType = 5 ORDER BY ScheduleRuleId LIMIT 1;";
  const std::string vacation = "SELECT ConditionDateA FROM ScheduleRule WHERE RuleType = 12 ORDER BY ScheduleRuleId LIMIT 1;";
  const std::string work = "SELECT max(Date) FROM reportedwork;";
  const std::string actReport = "SELECT max(Date) FROM ActReport;";
  const std::string riskReport = "SELECT max(Date) FROM RiskReport;";
  const std::string projectReport = "SELECT max(ReportDate) FROM ProjectReports;";
  // Holds pointers to the query strings above, so those have to stay alive as long as the array. A
  // moved value of 0 marks a date that the shift must keep.
  struct Case {
    const char* name;
    const std::string* sql;
    int32_t moved;
  };
  const Case cases[] = {
      {"milestone deadline", &deadline, 7},      {"empty DateDone_P90", &noP90, 0},
      {"external start", &extStart, 7},          {"external activity with no start", &zeroStart, 0},
      {"ready date of a started one", &extReady, 7}, {"ready date of one with no start", &zeroReady, 0},
      {"holiday", &holiday, 0},                  {"vacation", &vacation, 7},
      {"reported work", &work, 7},               {"activity report", &actReport, 7},
      {"risk report", &riskReport, 7},           {"project report", &projectReport, 7},
  };
  // The old dates have to be collected before the shift, since it overwrites them in the same
  // file.
  std::vector<double> before;
  for (const Case& c : cases) before.push_back(Date(*c.sql));

  // Today is 13.4 days after the base date. That holds one whole week, and the function returns
  // the days it moved.
  EXPECT_EQ(NorvaneDemo_PerformTimeShift(sample_.Registry(), IncDay(kBase, 13) + 0.4), 7);

  for (size_t i = 0; i < std::size(cases); ++i) {
    // Values of 0 and -1 stand for no date and are expected back unchanged, whatever the case
    // says. A real date gets its days added, such as 2026-04-20 plus 7 giving 2026-04-27.
    const double expected = before[i] <= 0 ? before[i] : IncDay(before[i], cases[i].moved);
    EXPECT_DOUBLE_EQ(Date(*cases[i].sql), expected) << cases[i].name;
  }
  EXPECT_EQ(BaseDate(), FormatIsoDate(IncDay(kBase, 7)));
  // The registry holds the moved dates.
  for (const auto& milestone : sample_.Registry().GetMilestonesList()) {
    if (milestone->GetMilestoneName() == "Beta release") {
      EXPECT_DOUBLE_EQ(DateOf(milestone->GetDeadlineDate()), IncDay(kBase, 56));
    }
  }
}

// The shift treats the reference date and the data separately when today lies before the base
// date: ten days back moves BaseDate to 2026-02-23 but leaves the deadlines where they are.
TEST_F(DemoDateShift, LessThanAWeekOrABaseDateAheadMovesNoData) {
  struct Case {
    const char* name;
    double today;
    std::string baseDate;
  };
  const Case cases[] = {
      {"six days after the base date", IncDay(kBase, 6), FormatIsoDate(kBase)},
      {"ten days before it: the base date comes back a week", IncDay(kBase, -10), FormatIsoDate(IncDay(kBase, -7))},
  };
  for (const Case& c : cases) {
    // Each case shifts a copy of its own, because the second would otherwise start from whatever
    // the first had written.
    SampleCopy copy;
    const std::string sql = "SELECT DeadlineDate FROM Milestones WHERE MilstoneName = 'Beta release';";
    copy.Module().GetQuery().OpenSQL(sql);
    const TDateTime before = copy.Module().GetQuery().Fields(0).AsDateTime();
    // Zero or less stands for "no data moved"; the exact value for a base date ahead of today is
    // left open here.
    EXPECT_LE(NorvaneDemo_PerformTimeShift(copy.Registry(), c.today), 0) << c.name;
    copy.Module().GetQuery().OpenSQL(sql);
    EXPECT_DOUBLE_EQ(copy.Module().GetQuery().Fields(0).AsDateTime(), before) << c.name;
    copy.Module().GetQuery().OpenSQL("SELECT SettingValue FROM ConfigurationSettings WHERE SettingName = 'BaseDate';");
    EXPECT_EQ(copy.Module().GetQuery().Fields(0).AsString(), c.baseDate) << c.name;
  }
}

// Moving the first report by seven days puts it on the old date of the second. A rewrite that
// matched rows by activity and date could then overwrite or merge them, and one that ignored
// ScenarioId could mix up the two reports of the same day.
TEST_F(DemoDateShift, ReportsOfOneDayPairAndOfScenariosSurviveTheRewrite) {
  // Two reports of one activity exactly a week apart, and one in the scenario.
  db::Query& q = sample_.Module().GetQuery();
  q.OpenSQL("SELECT ActId, PrjId, DeveloperId FROM Activities WHERE ActName = 'Visual design';");
  // The three ids are copied into integers before the same query object is opened again for the
  // scenario.
  const int32_t act = q.FieldByName("ActId").AsInteger();
  const int32_t prj = q.FieldByName("PrjId").AsInteger();
  const int32_t person = q.FieldByName("DeveloperId").AsInteger();
  q.OpenSQL("SELECT TempScenarioId FROM TempScenario;");
  const int32_t scenario = q.Fields(0).AsInteger();
  auto& reports = *sample_.Registry().GetActReports();
  reports.MakeNewEntry(IncDay(kBase, -14), act, person, prj, 3, 1, 10, 20, 0, 0);
  reports.MakeNewEntry(IncDay(kBase, -7), act, person, prj, 3, 1, 8, 16, 0, 0);
  reports.MakeNewEntry(IncDay(kBase, -7), act, person, prj, 3, 1, 4, 8, 0, scenario);
  // The inner select does the sorting so that group_concat joins the rows in that order. A NULL
  // scenario is written as 0 and sorts before the scenario's id, so the plan's report comes first
  // on a shared day.
  const std::string rows = "SELECT group_concat(date(Date) || '/' || coalesce(ScenarioId, 0), ' ') FROM (SELECT * FROM "
                           "ActReport WHERE ActId = " + std::to_string(act) + " ORDER BY Date, ScenarioId);";
  // The exact text also pins that the activity has no other reports in the sample, which would
  // appear in the list.
  EXPECT_EQ(Text(rows), "2026-02-16/0 2026-02-23/0 2026-02-23/" + std::to_string(scenario));

  NorvaneDemo_PerformTimeShift(sample_.Registry(), IncDay(kBase, 7));

  EXPECT_EQ(Text(rows), "2026-02-23/0 2026-03-02/0 2026-03-02/" + std::to_string(scenario));
}

TEST_F(DemoDateShift, ReportElementsMoveTheirDatesInsideTheContent) {
  const std::string milestones =
      "SELECT Data FROM ProjectReportElement WHERE ElementType = 2 ORDER BY PrjRepElementId LIMIT 1;";
  const nlohmann::json before = nlohmann::json::parse(Text(milestones));
  NorvaneDemo_PerformTimeShift(sample_.Registry(), IncDay(kBase, 7));
  const nlohmann::json after = nlohmann::json::parse(Text(milestones));
  ASSERT_EQ(before["Milestones"].size(), after["Milestones"].size());
  // Expects seven more days for a real date and keeps 1899-12-30, the text form of date zero. The
  // result of the parse is dereferenced at once, so the stored texts have to be valid ISO dates.
  const auto shifted = [](const std::string& date) {
    return date == "1899-12-30" ? date : FormatIsoDate(IncDay(*ParseIsoDateTime(date), 7));
  };
  for (size_t i = 0; i < before["Milestones"].size(); ++i) {
    // Both documents are const, and operator[] on a const json needs the key to exist, so a key
    // added here must be present in each stored milestone entry.
    for (const char* key : {"DeadlineDate", "DateDone_Exp", "DateDone_P50", "DateDone_P90"}) {
      EXPECT_EQ(after["Milestones"][i][key], shifted(before["Milestones"][i][key])) << key;
    }
    // ReachedDate is not among the keys that the shift moves.
    EXPECT_EQ(after["Milestones"][i]["ReachedDate"], before["Milestones"][i]["ReachedDate"]);
  }
}

// A trigger makes one table refuse its update after others have already been rewritten, so an
// unchanged state can only come from a rollback.
TEST_F(DemoDateShift, AFailingTableLeavesTheFileAsItWas) {
  // Joins values from five tables into one text to compare before and after. In SQL a NULL makes
  // the whole || result NULL, so each part needs data for the comparison to say anything.
  const std::string state =
      "SELECT (SELECT SettingValue FROM ConfigurationSettings WHERE SettingName = 'BaseDate') || "
      "(SELECT max(DeadlineDate) FROM Milestones) || (SELECT max(Date) FROM reportedwork) || "
      "(SELECT count(*) || max(Date) FROM ActReport) || (SELECT group_concat(Data) FROM ProjectReportElement);";
  const std::string before = Text(state);
  // The project reports come after the plan, the work and the status reports in the shift.
  sample_.Module().GetQuery().ExecSQL(
      "CREATE TRIGGER refuse BEFORE UPDATE ON ProjectReports BEGIN SELECT RAISE(ABORT, 'refused'); END;");

  EXPECT_THROW(NorvaneDemo_PerformTimeShift(sample_.Registry(), IncDay(kBase, 21)), db::DatabaseError);
  // The state below is read on the same connection, which would also see uncommitted changes.
  // Equal text therefore shows that they were undone, and this line that the transaction was
  // closed.
  EXPECT_FALSE(sample_.Module().GetConnection()->InTransaction());
  EXPECT_EQ(Text(state), before) << "the whole start-up shift";

  // The tables' shift alone is one transaction of its own too.
  EXPECT_THROW(sample_.Registry().ShiftTime(21), db::DatabaseError);
  EXPECT_FALSE(sample_.Module().GetConnection()->InTransaction());
  EXPECT_EQ(Text(state), before) << "the tables' shift";
}

TEST(ShiftReportElementDates, MovesTheDatesOfMilestoneAndProgressContent) {
  // An empty expected text means that the function returns false and touches neither the data nor
  // the updated flag.
  struct Case {
    const char* name;
    int32_t type;
    std::string data;
    std::string expected;  // empty: left alone
  };
  // In the first case DateDone_P50 stands before Name in the input but after DeadlineDate in the
  // result: a moved key is taken out and appended, the deadline first.
  const Case cases[] = {
      {"milestone entry: the shifted keys end up last, in shifting order", 2,
       R"({"Height":90,"Milestones":[{"DateDone_P50":"2026-03-02","Name":"Beta","DeadlineDate":"2026-04-20"}]})",
       R"({"Height":90,"Milestones":[{"Name":"Beta","DeadlineDate":"2026-04-27","DateDone_P50":"2026-03-09"}]})"},
      {"the zero date stays", 2, R"({"Milestones":[{"DeadlineDate":"1899-12-30","DateDone_Exp":"2026-03-02"}]})",
       R"({"Milestones":[{"DeadlineDate":"1899-12-30","DateDone_Exp":"2026-03-09"}]})"},
      {"a value that is no date stays", 2, R"({"Milestones":[{"DateDone_Exp":"soon"}]})",
       R"({"Milestones":[{"DateDone_Exp":"soon"}]})"},
      {"progress entries", 3, R"([{"Date":"2026-02-02","LastWork":12.5},{"LastWork":3}])",
       R"([{"LastWork":12.5,"Date":"2026-02-09"},{"LastWork":3}])"},
      {"non-ASCII text is escaped", 3, "[{\"Note\":\"\xC3\xA9t\xC3\xA9\",\"Date\":\"2026-02-02\"}]",
       R"([{"Note":"\u00e9t\u00e9","Date":"2026-02-09"}])"},
      {"the previous report's date in an information block", 0,
       R"({"FromDate":"2026-02-02","LastReportId":4,"LastWork":10})",
       R"({"LastReportId":4,"LastWork":10,"FromDate":"2026-02-09"})"},
      {"empty progress content", 3, "", ""},
      {"progress content that is not an array", 3, R"({"Date":"2026-02-02"})", ""},
      {"milestone content that is not JSON", 2, "{broken", ""},
      {"a text element", 1, R"({"PlainText":"2026-02-02"})", ""},
  };
  for (const Case& c : cases) {
    TNorvaneProjectReportElementItem element(1);
    element.SetElementType(c.type);
    element.SetData(c.data);
    // Cleared after the setters, so a flag found set later can only come from the shift.
    element.SetIsUpdated(false);
    // True means that the content had the form its type asks for, not that a date changed: the
    // entry with "soon" returns true with its text unchanged.
    EXPECT_EQ(ShiftReportElementDates(element, 7), !c.expected.empty()) << c.name;
    if (c.expected.empty()) {
      EXPECT_FALSE(element.GetIsUpdated()) << c.name;
      EXPECT_EQ(element.GetData(), c.data) << c.name;
    } else {
      // Compares the raw text, so key order, spacing and escapes are part of what is checked.
      EXPECT_EQ(element.GetData(), c.expected) << c.name;
    }
  }
}

}  // namespace
}  // namespace quillon::test
