/*
 * Holds the SQL of the ActReport table for PostgreSQL and for the SQLite demo, and leaves queueing
 * and much of the execution to store_. Reports reach the table by two paths: AddReportToBeStored
 * queues them until UpdateSQL or ScenarioUpdateSQL writes the queue, while MakeNewEntry,
 * SaveEntries and WriteReport work on the table without that queue. The reads set a SELECT and let
 * AppendEntries turn its rows into entries. PostgreSQL's unique constraint does not catch rows
 * without a scenario, so there a duplicate removal has to follow the inserts; the demo relies on a
 * unique index instead.
 */
#include "model/reports/TNorvaneActReports.h"

#include <initializer_list>
#include <utility>

#include "core/Clock.h"
#include "core/data/NorvaneDataSQL.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reports/TNorvaneActReportEntry.h"

namespace quillon {

namespace {

// The numbers :P0 to :P12 follow the order in which BindEntry binds, and kDemoUpsert uses the same
// ones, so a change to one has to be made in all three. PostgreSQL treats NULLs as distinct in a
// unique constraint: a row with a NULL ScenarioId never meets this conflict target, is inserted
// beside the older one and needs kDuplicateRemoval afterwards.
const char* const kFullUpsert =
    "INSERT INTO quillon.ActReport (  ActId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  NewState,  TimeEst_Type,  "
    "TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  Comment,  AssignedToId,  ScenarioId  ) VALUES (:P0, :P1, :P2, :P3, :P4, "
    ":P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12) ON CONFLICT (ActId, Date, ScenarioId) DO UPDATE  SET ActId = :P0,  "
    "PersonId = :P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = :P4,  NewState = :P5,  TimeEst_Type = :P6,  "
    "TimeEst_P1 = :P7,  TimeEst_P2 = :P8,  TimeEst_P3 = :P9,  Comment = :P10,  AssignedToId = :P11, ScenarioId = :P12;";

// The demo's conflict target is its unique index, which tells a scenario's report from the main
// plan's (a plain (ActId, Date) key let them replace each other).
const char* const kDemoUpsert =
    "INSERT INTO ActReport (  ActId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  NewState,  TimeEst_Type,  "
    "TimeEst_P1,  TimeEst_P2,  TimeEst_P3,  Comment,  AssignedToId,  ScenarioId  ) VALUES (:P0, :P1, :P2, :P3, :P4, "
    ":P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12) ON CONFLICT (ActId, Date, IFNULL(ScenarioId, 0)) DO UPDATE  SET "
    "ActId = :P0,  PersonId = :P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = :P4,  NewState = :P5,  "
    "TimeEst_Type = :P6,  TimeEst_P1 = :P7,  TimeEst_P2 = :P8,  TimeEst_P3 = :P9,  Comment = :P10,  AssignedToId = "
    ":P11, ScenarioId = :P12;";

// Joins the table with itself and deletes a row when another one for the same activity and day has
// a higher id. With main-plan reports 4, 7 and 9 on one day, 4 and 7 go and 9 stays. Rows with a
// scenario are not touched, as the unique constraint covers them.
const char* const kDuplicateRemoval =
    "DELETE                                           FROM                                                 "
    "quillon.ActReport a                    USING quillon.ActReport b    WHERE                                       "
    "         a.ActReportId < b.ActReportId                    AND a.ActId = b.ActId                            AND "
    "a.Date = b.Date                              AND a.ScenarioId IS NULL                         AND b.ScenarioId "
    "IS NULL;                    ";

// Finds its row by ActReportId alone and has no conflict clause, so moving a scenario's report to
// a day that already has one in that scenario breaks the unique constraint instead of replacing
// the other report.
const char* const kUpdateEntries =
    "UPDATE quillon.ActReport SET ActId = :P0, PersonId = :P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = :P4,  "
    "NewState = :P5,  TimeEst_Type = :P6,  TimeEst_P1 = :P7,  TimeEst_P2 = :P8,  TimeEst_P3 = :P9,  Comment = :P10,  "
    "AssignedToId = :P11,  ScenarioId = :P12  WHERE ActReportId = :P13;";

// The table's head and columns up to Comment, in every edition's CREATE TABLE.
std::vector<std::string> ColumnLines(const std::string& head) {
  // The last line ends in a comma and the parenthesis is still open, so a caller has to append at
  // least one more column and the closing ");".
  return {head,
          "\tActReportId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
          "\tActId       INTEGER NOT NULL REFERENCES Activities (ActId) ON DELETE CASCADE,",
          "\tPersonId  \tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
          "\tPrjId       INTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,",
          "\tDate        DATE NOT NULL,",
          "\tCreationTimeStamp  TIMESTAMP,",
          "\tNewState    INTEGER NOT NULL DEFAULT 0.0,",
          "\tTimeEst_Type INTEGER DEFAULT 1,",
          "\tTimeEst_P1  FLOAT NOT NULL DEFAULT 4.0,",
          "\tTimeEst_P2  FLOAT NOT NULL DEFAULT 8.0,",
          "\tTimeEst_P3  FLOAT NOT NULL DEFAULT 16.0,",
          "\tComment     TEXT,"};
}

// Lines appended to ColumnLines.
std::vector<std::string> WithLines(std::vector<std::string> lines, std::initializer_list<const char*> more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The demo edition's table from version 6: the unique index below instead of c_oneperday.
std::vector<std::string> DemoColumns(const std::string& table) {
  return WithLines(ColumnLines("CREATE TABLE IF NOT EXISTS " + table + " ("),
                   {"\tAssignedToId INTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
                    "\tScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE", ");"});
}

// Names the id as well, so the version 6 rebuild carries each row's ActReportId over. Being used
// on both sides of the copy, it also makes the physical column order irrelevant.
const char* const kAllColumns =
    "ActReportId, ActId, PersonId, PrjId, Date, CreationTimeStamp, NewState, TimeEst_Type, TimeEst_P1, TimeEst_P2, "
    "TimeEst_P3, Comment, AssignedToId, ScenarioId";

// Gives one list of lines per schema version, so the position counts: both editions have six
// entries, and an empty one marks a version that changes nothing there. For PostgreSQL the second
// step deletes duplicates because the third could not add its UNIQUE constraint while they exist,
// and the fifth adds the scenario constraint before it drops the old one.
std::vector<std::vector<std::string>> CreateSteps(db::Dialect dialect) {
  if (dialect == db::Dialect::PostgreSQL) {
    return {
        WithLines(ColumnLines("CREATE TABLE IF NOT EXISTS quillon.ActReport ("),
                  {"\tAssignedToId INTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT", ");"}),
        {"DELETE                                           FROM                                                 "
         "quillon.ActReport a                    USING quillon.ActReport b    WHERE                                  "
         "              a.ActReportId < b.ActReportId                    AND a.ActId = b.ActId                       "
         "     AND a.Date = b.Date;                         "},
        {"ALTER TABLE quillon.ActReport ADD CONSTRAINT c_oneperday UNIQUE (ActId, Date);"},
        {"ALTER TABLE quillon.ActReport",
         "  ADD COLUMN ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;"},
        {"ALTER TABLE quillon.ActReport ADD CONSTRAINT c_oneperday_sc UNIQUE (ActId, Date, ScenarioId);",
         "ALTER TABLE quillon.ActReport DROP CONSTRAINT c_oneperday;"},
        // Version 6 changes only the demo edition's table.
        {},
    };
  }
  // SQLite cannot drop a table constraint with ALTER TABLE, so the one-per-day rule of version 1,
  // which ignores scenarios, is removed by building a new table, copying the rows, dropping the
  // old table and renaming the new one.
  std::vector<std::string> rebuild = DemoColumns("ActReport_v6");
  rebuild.push_back(std::string("INSERT INTO ActReport_v6 (") + kAllColumns + ") SELECT " + kAllColumns +
                    " FROM ActReport;");
  rebuild.push_back("DROP TABLE ActReport;");
  rebuild.push_back("ALTER TABLE ActReport_v6 RENAME TO ActReport;");
  // Comes after the rename, since an index created on the old ActReport would vanish with it.
  // SQLite also treats NULLs as distinct, hence IFNULL: two main-plan reports for one day both
  // count as scenario 0 and collide. The conflict target of kDemoUpsert has to repeat this
  // expression.
  rebuild.push_back("CREATE UNIQUE INDEX IF NOT EXISTS c_oneperday_sc ON ActReport (ActId, Date, IFNULL(ScenarioId, 0));");
  return {
      WithLines(ColumnLines("CREATE TABLE IF NOT EXISTS ActReport ("),
                {"\tAssignedToId INTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT",
                 "  ,CONSTRAINT c_oneperday UNIQUE (ActId, Date)", ");"}),
      {},
      {},
      {"ALTER TABLE ActReport",
       "  ADD COLUMN ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE;"},
      {},
      std::move(rebuild),
  };
}

using TStore = TNorvaneDatedReportStore<TNorvaneActReportEntryList>;

// The copied columns of CloneScenario.
const char* const kCloneColumns =
    "ActId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  NewState,  TimeEst_Type,  TimeEst_P1,  TimeEst_P2,  "
    "TimeEst_P3,  Comment,  AssignedToId,  ";

// Binds the thirteen columns shared by the upsert and the rewrite; stamp is :P4.
void BindEntry(db::Query& q, const INorvaneActReportEntry& e, TDateTime stamp, size_t i) {
  q.SetParam(size_t{0}, db::Value(e.GetActId()), i);
  q.SetParam(1, db::Value(e.GetPersonID()), i);
  q.SetParam(2, db::Value(e.GetPrjId()), i);
  // The day is part of the unique key, so the time of day is cut off: reports made at 09:00 and
  // 14:30 have to meet on the same value.
  q.SetParam(3, db::Value::FromDateTime(DateOf(e.GetDate())), i);
  q.SetParam(4, db::Value::FromDateTime(stamp), i);
  q.SetParam(5, db::Value(e.GetNewState()), i);
  q.SetParam(6, db::Value(e.GetTimeEst_Type()), i);
  // Narrowing to float and widening again stores the same value that MakeNewEntry writes from its
  // float parameters: 0.1 becomes 0.10000000149011612 on both paths.
  q.SetParam(7, db::Value(static_cast<double>(static_cast<float>(e.GetTimeEst_P1()))), i);
  q.SetParam(8, db::Value(static_cast<double>(static_cast<float>(e.GetTimeEst_P2()))), i);
  q.SetParam(9, db::Value(static_cast<double>(static_cast<float>(e.GetTimeEst_P3()))), i);
  q.SetParam(10, db::Value(e.GetComment()), i);
  // Nobody assigned is stored as NULL: 0 names no person and would break the foreign key.
  q.SetParam(11, e.GetAssignedTo() > 0 ? db::Value(e.GetAssignedTo()) : db::Value::Null(db::FieldType::Int32), i);
  q.SetParam(12, TStore::ScenarioValue(e.GetScenarioId()), i);
}

// Fills the rewrite of the entries into q (see SaveEntries).
void FillUpdate(db::Query& q, const std::string& sql, const TNorvaneActReportEntryList& entries) {
  q.SetSQL(sql);
  q.SetArraySize(entries.size());
  q.SetParamType(12, db::FieldType::Int32);
  for (size_t i = 0; i < entries.size(); ++i) {
    // A rewrite keeps the entry's own creation time; WriteReport, in contrast, binds a stamp given
    // by its caller.
    BindEntry(q, *entries[i], entries[i]->GetCreationTimeStamp(), i);
    q.SetParam(13, db::Value(entries[i]->GetActRepId()), i);
  }
}

}  // namespace

TNorvaneActReports::TNorvaneActReports(db::Query& q, std::shared_ptr<IConnectionPoolInterface> pool)
    : store_(q, std::move(pool)) {}

// Equals the number of steps CreateSteps lists for each edition. A schema change needs a higher
// number here and one more step in both lists, empty where an edition is unaffected.
int32_t TNorvaneActReports::GetVersion() const { return 6; }

std::string TNorvaneActReports::GetPrivileges(TNorvaneDataRoles role) const { return TStore::Privileges(role); }

std::string TNorvaneActReports::UpsertSQL(db::Dialect dialect) {
  return dialect == db::Dialect::PostgreSQL ? kFullUpsert : kDemoUpsert;
}

std::string TNorvaneActReports::DuplicateRemovalSQL() { return kDuplicateRemoval; }

int32_t TNorvaneActReports::GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) {
  return store_.CreateSQL(GetVersion(), fromVersion, script, &CreateSteps);
}

void TNorvaneActReports::AddReportToBeStored(TDateTime date, int32_t actId, int32_t personId, int32_t assignedTo,
                                             int32_t prjId, int32_t newState, int32_t timeEstType, float timeEstP1,
                                             float timeEstP2, float timeEstP3, const std::string& comment,
                                             int32_t scenarioId) {
  // A report without an activity or a person is dropped without notice, since both columns are
  // foreign keys that must be filled. What passes is just queued: the table does not change before
  // the queue is written, and the entry has no id until it is read back.
  if (actId <= 0 || personId <= 0) return;
  auto entry = std::make_shared<TNorvaneActReportEntry>();
  entry->SetDate(date);
  entry->SetActId(actId);
  entry->SetPersonID(personId);
  entry->SetAssignedTo(assignedTo);
  entry->SetPrjId(prjId);
  entry->SetNewState(newState);
  entry->SetTimeEst_Type(timeEstType);
  entry->SetTimeEst_P1(timeEstP1);
  entry->SetTimeEst_P2(timeEstP2);
  entry->SetTimeEst_P3(timeEstP3);
  entry->SetComment(comment);
  entry->SetScenarioId(scenarioId);
  store_.EnqueueReplacing(std::move(entry), [actId, date](const INorvaneActReportEntry& queued) {
    return queued.GetActId() == actId && queued.GetDate() == date;
  });
}

size_t TNorvaneActReports::QueuedCount() const { return store_.QueuedCount(); }

// Looks up the report of one activity on one day, in one scenario or, for a scenarioId of 0 or
// less, in the main plan. Should several rows match, the highest ActReportId wins, the same choice
// the duplicate removal makes. Returns null when there is none. Runs on the caller's query and
// replaces its SQL.
std::shared_ptr<INorvaneActReportEntry> TNorvaneActReports::ReadDayReport(db::Query& q, int32_t actId, TDateTime date,
                                                                         int32_t scenarioId) {
  const bool full = store_.Full();
  // The demo edition keeps dates as text: compared as days, whatever time of day a row carries.
  std::string sql = "SELECT * FROM " + store_.Prefix() + "ActReport WHERE ActId = :P0 AND " +
                    (full ? std::string("Date = :P1") : std::string("date(Date) = date(:P1)")) + " AND " +
                    (scenarioId > 0 ? std::string("ScenarioId = :P2") : std::string("ScenarioId IS NULL")) +
                    " ORDER BY ActReportId DESC LIMIT 1;";
  q.SetSQL(sql);
  q.SetParam(size_t{0}, db::Value(actId));
  q.SetParam(1, db::Value::FromDateTime(DateOf(date)));
  // The text contains :P2 just for a scenario. The main plan is asked for with IS NULL, because a
  // comparison with NULL by "=" is never true in SQL.
  if (scenarioId > 0) q.SetParam(2, db::Value(scenarioId));
  TNorvaneActReportEntryList entries;
  AppendEntries(q, entries, true, false);
  return entries.empty() ? nullptr : entries.front();
}

// Writes one report at once on the caller's query, past the queue. The stamp replaces the entry's
// own creation time in the row, while the entry itself stays as it was and does not learn its id.
void TNorvaneActReports::WriteReport(db::Query& q, const INorvaneActReportEntry& entry, TDateTime stamp) {
  q.SetSQL(UpsertSQL(store_.Dialect()));
  q.SetParamType(12, db::FieldType::Int32);
  BindEntry(q, entry, stamp, 0);
  q.Execute();
  // On PostgreSQL a main-plan report has just been inserted beside any older one for that day;
  // this deletes the older row. In the demo the upsert has already replaced it through the unique
  // index.
  if (store_.Full()) q.ExecSQL(kDuplicateRemoval);
}

TNorvanePendingSave TNorvaneActReports::UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) {
  return WriteQueue(q, doExecute, &categories);
}

TNorvanePendingSave TNorvaneActReports::ScenarioUpdateSQL(db::Query& q, bool doExecute, int32_t) {
  // Goes through the same queue as UpdateSQL but passes no log categories. The scenario id
  // argument is not needed, because every entry binds its own scenario.
  return WriteQueue(q, doExecute, nullptr);
}

// The main-plan duplicate removal runs on the query that wrote, right after it (full edition; the
// demo's unique index leaves no duplicates).
TNorvanePendingSave TNorvaneActReports::WriteQueue(db::Query& q, bool doExecute, TNorvaneWriteLogCategories* categories) {
  return store_.WriteQueue(q, doExecute, categories, TNorvaneWriteLogCategories{NWLC_WORK}, UpsertSQL(store_.Dialect()),
                           12, kDuplicateRemoval, &BindEntry);
}

std::shared_ptr<TNorvaneActReportEntryList> TNorvaneActReports::GetNewEntryList() const {
  return std::make_shared<TNorvaneActReportEntryList>();
}

// Inserts a report straight away and returns an entry that carries the new row's id, or null
// without touching the table when the activity or person id is not positive. Comment and assignee
// are not among the inserted columns, so the entry has them empty and 0; set them and call
// SaveEntries to store them.
std::shared_ptr<INorvaneActReportEntry> TNorvaneActReports::MakeNewEntry(TDateTime date, int32_t actId, int32_t personId,
                                                                         int32_t prjId, int32_t newState,
                                                                         int32_t timeEstType, float timeEstP1,
                                                                         float timeEstP2, float timeEstP3,
                                                                         int32_t scenarioId) {
  if (actId <= 0 || personId <= 0) return nullptr;
  // The column list is left without its closing parenthesis: InsertReturningId receives the
  // scenario id separately and has to complete the statement.
  const std::string columns =
      "ActReport(Date, ActId, PersonId, PrjId, CreationTimeStamp, NewState, TimeEst_Type, TimeEst_P1, TimeEst_P2, "
      "TimeEst_P3";
  const int32_t id = store_.InsertReturningId(
      "INSERT INTO " + store_.Prefix() + columns, "ActReportId", scenarioId,
      "TNorvaneActReports.MakeNewEntry returned no ActReportId", [&](db::Query& q) {
        // The parameters are numbered differently from BindEntry: the date comes first, and
        // CreationTimeStamp, the fifth column, is not bound here, so NewState is the sixth column
        // but parameter 4.
        q.SetParam(size_t{0}, db::Value::FromDateTime(DateOf(date)));
        q.SetParam(1, db::Value(actId));
        q.SetParam(2, db::Value(personId));
        q.SetParam(3, db::Value(prjId));
        q.SetParam(4, db::Value(newState));
        q.SetParam(5, db::Value(timeEstType));
        q.SetParam(6, db::Value(static_cast<double>(timeEstP1)));
        q.SetParam(7, db::Value(static_cast<double>(timeEstP2)));
        q.SetParam(8, db::Value(static_cast<double>(timeEstP3)));
      });
  auto entry = std::make_shared<TNorvaneActReportEntry>();
  entry->SetActRepId(id);
  entry->SetActId(actId);
  entry->SetPersonID(personId);
  entry->SetPrjId(prjId);
  entry->SetDate(date);
  entry->SetNewState(newState);
  entry->SetTimeEst_Type(timeEstType);
  entry->SetTimeEst_P1(timeEstP1);
  entry->SetTimeEst_P2(timeEstP2);
  entry->SetTimeEst_P3(timeEstP3);
  entry->SetScenarioId(scenarioId);
  // Taken from the program's clock, as the insert hands back just the id; reading the row again
  // may give a slightly different time.
  entry->SetCreationTimeStamp(Now());
  // The new row has the higher id, so an earlier main-plan report for the same activity and day is
  // deleted and the row of the returned entry stays.
  if (store_.Full()) store_.Query().ExecSQL(kDuplicateRemoval);
  return entry;
}

bool TNorvaneActReports::SaveEntries(const TNorvaneActReportEntryList& entries, bool async, bool doExecute) {
  // The filling function takes its SQL text from the store instead of using kUpdateEntries
  // directly. It refers to the caller's list by reference, so the list has to exist whenever the
  // function runs.
  return store_.SaveEntries(entries, async, doExecute, kUpdateEntries, "TNorvaneActReports.SaveEntries failed: ",
                            [&entries](db::Query& q, const std::string& sql) { FillUpdate(q, sql, entries); });
}

// Opens the SELECT already set on q and adds one entry per row behind whatever the list holds; it
// does not clear the list. Columns are found by name, so extra columns and any order are fine. The
// result counts the rows added by this call, not the list's size, and q is left at its end.
int32_t TNorvaneActReports::AppendEntries(db::Query& q, TNorvaneActReportEntryList& entries, bool readScenario,
                                          bool replaceSeparators) {
  q.Open();
  int32_t count = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    auto entry = std::make_shared<TNorvaneActReportEntry>();
    entry->SetActRepId(q.FieldByName("ActReportId").AsInteger());
    entry->SetActId(q.FieldByName("ActId").AsInteger());
    entry->SetPersonID(q.FieldByName("PersonId").AsInteger());
    entry->SetPrjId(q.FieldByName("PrjId").AsInteger());
    entry->SetDate(q.FieldByName("Date").AsDateTime());
    entry->SetCreationTimeStamp(q.FieldByName("CreationTimeStamp").AsDateTime());
    entry->SetNewState(q.FieldByName("NewState").AsInteger());
    entry->SetTimeEst_Type(q.FieldByName("TimeEst_Type").AsInteger());
    entry->SetTimeEst_P1(q.FieldByName("TimeEst_P1").AsFloat());
    entry->SetTimeEst_P2(q.FieldByName("TimeEst_P2").AsFloat());
    entry->SetTimeEst_P3(q.FieldByName("TimeEst_P3").AsFloat());
    const std::string comment = q.FieldByName("Comment").AsString();
    // Just ReadEntry asks for the replacement. ShiftTime writes back what it read and therefore
    // needs the comment unaltered.
    entry->SetComment(replaceSeparators ? NorvaneReplaceLineSeparators(comment) : comment);
    entry->SetAssignedTo(q.FieldByName("AssignedToId").AsInteger());
    // Has to be skipped when the SELECT has no ScenarioId column, as in the demo's query of
    // ReadEntryiesOfInterest; the entry then keeps scenario 0.
    if (readScenario) entry->SetScenarioId(q.FieldByName("ScenarioId").AsInteger());
    entries.push_back(std::move(entry));
    ++count;
  }
  return count;
}

std::shared_ptr<INorvaneActReportEntry> TNorvaneActReports::ReadEntry(int32_t actReportId) {
  db::Query& q = store_.Query();
  q.SetSQL("SELECT * FROM " + store_.Prefix() + "ActReport WHERE ActReportId = " + std::to_string(actReportId) + ";");
  TNorvaneActReportEntryList entries;
  AppendEntries(q, entries, true, true);
  return entries.empty() ? nullptr : entries.front();
}

bool TNorvaneActReports::DeleteEntry(int32_t actReportId) {
  db::Query& q = store_.Query();
  q.ExecSQL("DELETE FROM " + store_.Prefix() + "ActReport WHERE ActReportId = " + std::to_string(actReportId) + ";");
  // The id is the primary key, so at most one row goes. A second call for the same id returns
  // false.
  return q.RowsAffected() == 1;
}

bool TNorvaneActReports::ReadEntryData(int32_t project, int32_t act, int32_t scenario,
                                       TNorvaneActReportEntryList* entries) {
  if (entries == nullptr) return false;
  const std::string condition = TStore::EntryCondition("ActId", act, project, scenario);
  store_.Query().SetSQL("SELECT * FROM " + store_.Prefix() + "ActReport WHERE " + condition + ";");
  // New entries are appended to the caller's list. False stands for a null list as well as for a
  // search that found nothing, even if the list already held entries.
  return AppendEntries(store_.Query(), *entries, true, false) > 0;
}

bool TNorvaneActReports::ReadEntryiesOfInterest(int32_t personId, int32_t limit, TNorvaneActReportEntryList* entries) {
  if (entries == nullptr || personId <= 0 || limit == 0) return false;
  const std::string person = std::to_string(personId);
  std::string sql;
  if (store_.Dialect() == db::Dialect::PostgreSQL) {
    // Keeps the newest main-plan report of each activity: DISTINCT ON takes the first row per
    // actid, and the inner ORDER BY puts the latest date there. A report qualifies when the person
    // develops the activity, administers its project, or develops an activity that depends on it;
    // the last two leave out 'Project activated'. The outer query sorts by date before LIMIT, so
    // the limit counts activities, not reports.
    sql = "SELECT * FROM (  SELECT DISTINCT ON (ar.actid) ar.*  FROM quillon.actreport AS ar  WHERE scenarioid isnull "
          "AND (      (          EXISTS (              SELECT 1              FROM quillon.activities AS a              "
          "WHERE a.actid = ar.actid                AND a.developerid = " +
          person +
          "          )      )      OR      (          EXISTS (              SELECT 1              FROM "
          "quillon.projects AS p              WHERE p.prjid = ar.prjid                AND p.administrator = " +
          person +
          "          )          AND ar.comment <> 'Project activated'      )      OR      (          EXISTS (       "
          "       SELECT 1              FROM quillon.dependencies AS d              JOIN quillon.activities AS ta    "
          "            ON ta.actid = d.targetactid              WHERE d.sourceactid = ar.actid                AND "
          "d.sourcetype = 0                AND d.targettype = 1                AND d.scenarioid IS NULL              "
          "  AND ta.developerid = " +
          person +
          "                AND ar.comment <> 'Project activated'          )      )  )  ORDER BY ar.actid, ar.date "
          "DESC ) AS t ORDER BY t.date DESC LIMIT " +
          std::to_string(limit) + ";";
  } else {
    // SQLite has no DISTINCT ON, so the rows of each activity are numbered from the latest date
    // and number 1 is kept: with reports on the 1st and the 3rd, the one from the 3rd remains. The
    // inner SELECT names its columns one by one, and ScenarioId is not among them.
    sql = "  SELECT * FROM  (  SELECT     ROW_NUMBER () OVER ( PARTITION BY Rep.actid ORDER BY Rep.date DESC) AS rn,   "
          "  Rep.actreportid,    Rep.actid,    Rep.personid,    Rep.prjid,    Rep.date,    Rep.creationtimestamp,    "
          "Rep.newstate,    Rep.timeest_type,    Rep.timeest_p1,    Rep.timeest_p2,    Rep.timeest_p3,    "
          "Rep.comment,    Rep.assignedtoid,    activities.developerid,    projects.administrator  FROM ActReport AS "
          "Rep  INNER JOIN activities ON activities.actid = Rep.actid  INNER JOIN projects ON projects.prjid = "
          "Rep.prjid  WHERE activities.developerid = " +
          person + " OR projects.administrator = " + person +
          "  ORDER BY Rep.actid, Rep.creationtimestamp  DESC  ) AS SelRep  WHERE rn = 1  ORDER BY SelRep.date DESC  "
          "LIMIT " +
          std::to_string(limit) + ";";
  }
  store_.Query().SetSQL(sql);
  // Reads without the scenario because the demo's SELECT does not deliver it; the returned entries
  // have scenario 0.
  return AppendEntries(store_.Query(), *entries, false, false) > 0;
}

int32_t TNorvaneActReports::CountEntryiesOfInterest(int32_t personId, int32_t prjId) {
  // Builds the filter piece by piece, with an AND just between pieces that exist. Person 3 and
  // project 8 give "PersonId = 3 AND PrjId = 8 AND ScenarioID ISNULL"; with both ids 0 only the
  // scenario test remains and all main-plan reports are counted. PersonId is the person stored in
  // the report itself.
  std::string condition;
  if (personId > 0) condition = " PersonId = " + std::to_string(personId);
  if (prjId > 0 && !condition.empty()) condition += " AND";
  if (prjId > 0) condition += " PrjId = " + std::to_string(prjId);
  if (!condition.empty()) condition += " AND";
  condition += " ScenarioID ISNULL";
  db::Query& q = store_.Query();
  q.OpenSQL("SELECT COUNT(ActReportId) AS ReportCount FROM " + store_.Prefix() + "ActReport WHERE " + condition + ";");
  q.First();
  return q.Eof() ? 0 : q.FieldByName("ReportCount").AsInteger();
}

bool TNorvaneActReports::GetReportProgress(const std::shared_ptr<INorvaneDataItem>& dataItem,
                                           std::vector<TNorvaneActReportWorkSum>* entrySums) {
  if (!dataItem || entrySums == nullptr) return false;
  std::string condition;
  const std::string p = store_.Prefix();
  // The kind of item decides which reports are selected: those of one activity, of a whole
  // project, or of the activities whose parentid is the group. Other kinds of item give false, and
  // the list stays untouched.
  if (auto act = std::dynamic_pointer_cast<INorvaneActItem>(dataItem)) {
    condition = " WHERE ar.actid = " + std::to_string(act->GetActId());
  } else if (auto prj = std::dynamic_pointer_cast<INorvaneProjectsItem>(dataItem)) {
    condition = " WHERE ar.prjid = " + std::to_string(prj->GetPrjID());
  } else if (auto grp = std::dynamic_pointer_cast<INorvaneActGroupsItem>(dataItem)) {
    condition = "  WHERE ar.actid IN (           SELECT a.actid           FROM " + p +
                "activities AS a           WHERE a.parentid = " + std::to_string(grp->GetActGrpId()) + "      ) ";
  } else {
    return false;
  }
  std::string select;
  if (store_.Dialect() == db::Dialect::PostgreSQL) {
    // The inner SELECT runs for each report and adds up the committed hours on its activity up to
    // and including its date. With 3 hours on the 1st, 4 on the 2nd and 2 on the 5th, reports of
    // the 2nd and 5th get 7 and 9. COALESCE turns the NULL sum of an activity without such hours
    // into 0.
    select = "  SELECT       ar.*,       COALESCE((           SELECT SUM(rw.time)           FROM quillon.reportedwork "
             "AS rw           WHERE rw.actid = ar.actid             AND rw.comitted = TRUE             AND rw.date <= "
             "ar.date       ), 0) AS reported_time_sum   FROM quillon.actreport AS ar ";
  } else {
    // The same sum for SQLite: dates are compared through date(), so a time of day in the text
    // does not matter, and the factor 1.0 makes the result a real number even when the hours are
    // whole.
    select = "  SELECT       ar.*,       COALESCE((           SELECT SUM(rw.time)           FROM reportedwork AS rw   "
             "        WHERE rw.actid = ar.actid             AND rw.comitted = 1             AND date(rw.date) <= "
             "date(ar.date)       ), 0)  * 1.0 AS reported_time_sum   FROM actreport AS ar ";
  }
  db::Query& q = store_.Query();
  // Each condition above starts with WHERE, which is why the scenario test can follow with AND; a
  // new kind of item has to keep to that form.
  q.SetSQL(select + condition + "    AND (ar.scenarioid IS NULL OR ar.scenarioid = 0) " + "  ORDER BY ar.date; ");
  TNorvaneActReportEntryList entries;
  AppendEntries(q, entries, false, false);
  size_t i = 0;
  // A second pass over the same result, because AppendEntries does not read the extra sum column.
  // It relies on entries having started empty and on an unchanged row order, so that row i belongs
  // to entries[i].
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    entrySums->push_back({entries[i], q.FieldByName("reported_time_sum").AsFloat()});
  }
  // True means the item's kind was known; a valid item without reports also ends here and adds
  // nothing.
  return true;
}

void TNorvaneActReports::CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) {
  // The column list leaves out ActReportId, so the copies get ids of their own, and it ends in a
  // comma because the scenario column has to follow it.
  store_.CloneScenario(q, sourceScenarioId, targetScenarioId, "ActReport", kCloneColumns);
}

std::string TNorvaneActReports::GetExportUserDataSQL(int32_t user) const {
  const std::string p = store_.Prefix();
  // Returns the statement without running it. It selects the reports a user made, not those merely
  // assigned to that user, and the LEFT JOINs keep a report in the export even where no activity
  // or project name is found.
  return "SELECT personid, date, creationtimestamp, prjname, actname, comment FROM " + p + "ActReport   LEFT JOIN " +
         p + "activities on activities.actid = ActReport.actid    LEFT JOIN " + p +
         "projects on projects.prjid = ActReport.prjid  WHERE personid = " + std::to_string(user) + ";";
}

std::string TNorvaneActReports::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject,
                                                               int32_t toUser) const {
  const std::string table = store_.Prefix() + "ActReport";
  // A person appears in two columns, as the reporter and as the assignee, so handing over the work
  // takes two statements. They are joined by a carriage return; an empty first one ends the call
  // with an empty string instead of a lone separator.
  const std::string first = NorvaneReassignResponsibilitiesSQL(table, "PersonId", fromUser, forProject, toUser);
  const std::string second = NorvaneReassignResponsibilitiesSQL(table, "AssignedToId", fromUser, forProject, toUser);
  if (first.empty()) return {};
  return first + "\r" + second;
}

// Moves all reports of the demo by a number of days; on PostgreSQL it does nothing. The dates are
// shifted in memory and the rows then replaced, because an UPDATE in place could collide with the
// unique index: moving the 1st to the 2nd fails while the old report of the 2nd is still there.
// The inserts do not name ActReportId, so ids noted earlier must not be relied on.
void TNorvaneActReports::ShiftTime(db::Query& q, int32_t days) {
  if (store_.Dialect() != db::Dialect::SQLite) return;
  TNorvaneActReportEntryList entries;
  q.SetSQL("SELECT * FROM ActReport;");
  AppendEntries(q, entries, true, false);
  // Without rows there is nothing to put back, so the delete and an insert with an empty parameter
  // array are skipped.
  if (entries.empty()) return;
  for (const auto& entry : entries) {
    entry->SetDate(TStore::ShiftedDate(entry->GetDate(), days));
    entry->SetCreationTimeStamp(TStore::ShiftedDate(entry->GetCreationTimeStamp(), days));
  }
  TStore::ReplaceAll(
      q, "DELETE FROM ActReport;",
      "INSERT INTO ActReport (ActId, PersonId, PrjId, Date, CreationTimeStamp, NewState, TimeEst_Type, TimeEst_P1, "
      "TimeEst_P2, TimeEst_P3, Comment, AssignedToId, ScenarioId) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, "
      ":P9, :P10, :P11, :P12);",
      [&entries](db::Query& q) {
        q.SetArraySize(entries.size());
        q.SetParamType(11, db::FieldType::Int32);
        q.SetParamType(12, db::FieldType::Int32);
        for (size_t i = 0; i < entries.size(); ++i) {
          const INorvaneActReportEntry& e = *entries[i];
          q.SetParam(size_t{0}, db::Value(e.GetActId()), i);
          q.SetParam(1, db::Value(e.GetPersonID()), i);
          q.SetParam(2, db::Value(e.GetPrjId()), i);
          // Unlike BindEntry, this binds the shifted date without cutting it to the day and the
          // estimates below in full double precision, so apart from the shift the values go back
          // as they were read.
          q.SetParam(3, db::Value::FromDateTime(e.GetDate()), i);
          q.SetParam(4, db::Value::FromDateTime(e.GetCreationTimeStamp()), i);
          q.SetParam(5, db::Value(e.GetNewState()), i);
          q.SetParam(6, db::Value(e.GetTimeEst_Type()), i);
          q.SetParam(7, db::Value(e.GetTimeEst_P1()), i);
          q.SetParam(8, db::Value(e.GetTimeEst_P2()), i);
          q.SetParam(9, db::Value(e.GetTimeEst_P3()), i);
          q.SetParam(10, db::Value(e.GetComment()), i);
          // A NULL assignee stays NULL (it read as 0).
          q.SetParam(11, e.GetAssignedTo() > 0 ? db::Value(e.GetAssignedTo()) : db::Value::Null(db::FieldType::Int32), i);
          q.SetParam(12, TStore::ScenarioValue(e.GetScenarioId()), i);
        }
      });
}

bool TNorvaneActReports::DeleteScenarioActReports(db::Query* q, int32_t scenarioId, int32_t actId) {
  // A scenario id of 0 or less is refused, so this call cannot delete reports of the main plan.
  if (q == nullptr || scenarioId <= 0 || actId <= 0) return false;
  // The prefix comes from the query's own connection instead of store_, so the statement fits
  // whichever database the caller's query is connected to.
  q->ExecSQL("DELETE FROM " + std::string(NorvaneSchemaPrefix(q->GetConnection().GetDialect())) +
             "ActReport WHERE ScenarioID = " + std::to_string(scenarioId) + " AND ActId = " + std::to_string(actId) +
             ";");
  // True when at least one report was deleted; a scenario without reports on this activity gives
  // false, just like refused arguments.
  return q->RowsAffected() > 0;
}

}  // namespace quillon
