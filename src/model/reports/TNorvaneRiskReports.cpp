/*
 * Reads risk reports into lists, finds the one that applies on a day, and inserts, updates, shifts
 * or clones rows in PostgreSQL or SQLite. An upsert changes the matching entry of the caller's
 * list and writes it through the queue in store_, or inserts a row at once when the day has none.
 * Lists have to stay sorted newest first, because the searches stop at the first entry that fits
 * or is too old; methods that add to a caller's list sort it again. BindRiskEntry fixes the order
 * of parameters 0 to 10 for the queue, SaveEntries and ShiftTime.
 */
#include "model/reports/TNorvaneRiskReports.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/data/NorvaneDataSQL.h"
#include "model/reports/NorvaneRiskSnapshot.h"
#include "model/reports/TNorvaneRiskReportEntry.h"

namespace quillon {

namespace {

// PostgreSQL's unique constraint treats NULLs as different from each other, so a main-plan row
// (ScenarioId NULL) meets no conflict here and is inserted beside the older one. Only scenario
// rows take the DO UPDATE path; kRiskDuplicateRemoval has to follow for the main plan.
const char* const kRiskFullUpsert =
    "INSERT INTO quillon.RiskReport (  DiscRiskId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  RiskChange,  "
    "NewRiskLevel,  NewRiskState,  RiskActivityInfo,  Comment,  ScenarioId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, "
    ":P6, :P7, :P8, :P9, :P10) ON CONFLICT (DiscRiskId, Date, ScenarioId) DO UPDATE  SET DiscRiskId = :P0,  PersonId "
    "= :P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = :P4,  RiskChange = :P5,  NewRiskLevel = :P6,  "
    "NewRiskState = :P7,  RiskActivityInfo = :P8,  Comment = :P9,  ScenarioId = :P10;";

// Conflict target: the demo's unique index that tells a scenario's report from the main plan's.
const char* const kRiskDemoUpsert =
    "INSERT INTO RiskReport (  DiscRiskId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  RiskChange,  NewRiskLevel,  "
    "NewRiskState,  RiskActivityInfo,  Comment,  ScenarioId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, "
    ":P9, :P10) ON CONFLICT (DiscRiskId, Date, IFNULL(ScenarioId, 0)) DO UPDATE  SET DiscRiskId = :P0,  PersonId = "
    ":P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = :P4,  RiskChange = :P5,  NewRiskLevel = :P6,  NewRiskState = "
    ":P7,  RiskActivityInfo = :P8,  Comment = :P9,  ScenarioId = :P10;";

// Joins the table with itself and deletes each main-plan row for which a row with a higher id has
// the same risk and date. With ids 5, 9 and 12 for one risk and day, 5 and 9 go and 12 stays, so
// the latest insert wins. Scenario rows are left alone, as the unique constraint covers them.
const char* const kRiskDuplicateRemoval =
    "DELETE                                           FROM                                                 "
    "quillon.RiskReport a                    USING quillon.RiskReport b    WHERE                                     "
    "           a.RiskReportId < b.RiskReportId                    AND a.DiscRiskId = b.DiscRiskId                    "
    "        AND a.Date = b.Date                              AND a.ScenarioId IS NULL                         AND "
    "b.ScenarioId IS NULL;                    ";

// Finds the row by its id in :P11, so even the date or the risk of a report can change. Parameters
// 0 to 10 are numbered as in the upserts, which lets BindRiskEntry serve both.
const char* const kRiskUpdateEntries =
    "UPDATE quillon.RiskReport SET DiscRiskId = :P0, PersonId = :P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = "
    ":P4,  RiskChange = :P5,  NewRiskLevel = :P6,  NewRiskState = :P7,  RiskActivityInfo = :P8,  Comment = :P9,  "
    "ScenarioId = :P10  WHERE RiskReportId = :P11;";

// Used for both the target and the source of the copy in the table rebuild, so the two sides
// cannot get out of step. RiskReportId is included, so the reports keep their ids.
const char* const kColumns =
    "RiskReportId, DiscRiskId, PersonId, PrjId, Date, CreationTimeStamp, RiskChange, NewRiskLevel, NewRiskState, "
    "RiskActivityInfo, Comment, ScenarioId";

// The lines common to all variants of the table. The last one ends in a comma, so the caller has
// to append at least the ScenarioId line and then the closing bracket.
std::vector<std::string> ColumnLines(const std::string& head, const std::string& keyLine) {
  return {head,
          keyLine,
          "\tDiscRiskId  INTEGER, ",
          "\tPersonId  \tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT, ",
          "\tPrjId       INTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE, ",
          "\tDate        DATE NOT NULL, ",
          "\tCreationTimeStamp  TIMESTAMP, ",
          "\tRiskChange      BOOLEAN NOT NULL DEFAULT FALSE, ",
          "\tNewRiskLevel    FLOAT NOT NULL DEFAULT 0.0, ",
          "\tNewRiskState    INTEGER NOT NULL DEFAULT -1, ",
          "\tRiskActivityInfo     TEXT, ",
          "\tComment     TEXT,"};
}

// Returns one script per table version: the first creates the table, the second brings it to
// version 2. A further version needs a further element for both dialects, together with a higher
// GetVersion().
std::vector<std::vector<std::string>> RiskCreateSteps(db::Dialect dialect) {
  if (dialect == db::Dialect::PostgreSQL) {
    std::vector<std::string> create = ColumnLines("CREATE TABLE IF NOT EXISTS quillon.RiskReport (",
                                                  "\tRiskReportId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ");
    create.push_back("  ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE, ");
    create.push_back("  CONSTRAINT c_oneriskperday UNIQUE (DiscRiskId, Date, ScenarioId) ");
    create.push_back(");");
    // Version 2 changes only the demo edition's table.
    return {std::move(create), {}};
  }
  // Version 1 of the demo table is left as it was, since the rebuild below starts from it and
  // copies its rows.
  std::vector<std::string> create =
      ColumnLines("CREATE TABLE IF NOT EXISTS RiskReport (", "\tRiskReportId INTEGER PRIMARY KEY AUTOINCREMENT, ");
  create.push_back("  ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE, ");
  create.push_back("  CONSTRAINT c_oneriskperday UNIQUE (DiscRiskId, \"Date\") ");
  create.push_back(");");
  // Rebuilt without the (DiscRiskId, Date) key, which let a scenario's report and the main plan's
  // of one day replace each other.
  std::vector<std::string> rebuild = ColumnLines("CREATE TABLE IF NOT EXISTS RiskReport_v2 (",
                                                 "\tRiskReportId INTEGER PRIMARY KEY AUTOINCREMENT, ");
  // No comma at the end, unlike in the tables above, because no constraint follows this column.
  rebuild.push_back("  ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE ");
  rebuild.push_back(");");
  // The order of the next steps matters: the rows are copied before the old table is dropped, and
  // the new table can take the name only once the old one is gone. The index comes last because it
  // is created on the final name.
  rebuild.push_back(std::string("INSERT INTO RiskReport_v2 (") + kColumns + ") SELECT " + kColumns +
                    " FROM RiskReport;");
  rebuild.push_back("DROP TABLE RiskReport;");
  rebuild.push_back("ALTER TABLE RiskReport_v2 RENAME TO RiskReport;");
  // SQLite also treats NULLs in a unique index as different, so IFNULL turns the main plan's NULL
  // into 0 and two main-plan reports of one risk and day do conflict. The conflict target in
  // kRiskDemoUpsert has to repeat this expression, or SQLite finds no matching index and rejects
  // the statement.
  rebuild.push_back(
      "CREATE UNIQUE INDEX IF NOT EXISTS c_oneriskperday_sc ON RiskReport (DiscRiskId, Date, IFNULL(ScenarioId, 0));");
  return {std::move(create), std::move(rebuild)};
}

using TRiskStore = TNorvaneDatedReportStore<TNorvaneRiskReportEntryList>;

// The copied columns of CloneScenario.
const char* const kRiskCloneColumns =
    "DiscRiskId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  RiskChange,  NewRiskLevel,  NewRiskState,  "
    "RiskActivityInfo,  Comment,  ";

// Binds the eleven columns shared by the upsert and the rewrite; stamp is :P4.
void BindRiskEntry(db::Query& q, const INorvaneRiskReportEntry& e, TDateTime stamp, size_t i) {
  // i is the row within an array of parameter sets, so one statement can carry many entries. The
  // indexes follow the column order of the upserts, of kRiskUpdateEntries and of the insert in
  // ShiftTime; a changed column order has to be changed in all of them.
  q.SetParam(size_t{0}, db::Value(e.GetDiscRiskId()), i);
  q.SetParam(1, db::Value(e.GetPersonID()), i);
  q.SetParam(2, db::Value(e.GetPrjId()), i);
  q.SetParam(3, db::Value::FromDateTime(DateOf(e.GetDate())), i);
  q.SetParam(4, db::Value::FromDateTime(stamp), i);
  q.SetParam(5, db::Value(e.GetRiskChange()), i);
  q.SetParam(6, db::Value(static_cast<double>(e.GetNewRiskLevel())), i);
  q.SetParam(7, db::Value(e.GetNewRiskState()), i);
  q.SetParam(8, db::Value(e.GetRiskActivityInfo()), i);
  q.SetParam(9, db::Value(e.GetComment()), i);
  // A main-plan row has to hold NULL in this column, since kRiskDuplicateRemoval looks for NULL
  // and the column refers to TempScenario.
  q.SetParam(10, TRiskStore::ScenarioValue(e.GetScenarioId()), i);
}

// The first entry (newest first) dated on or before the day.
const INorvaneRiskReportEntry* EntryForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date) {
  // Relies on the order made by SortNewestFirst. With reports dated 10, 7 and 3, day 8 gives the
  // report of 7 and day 2 gives null. The pointer is borrowed and holds only while the list keeps
  // the entry.
  if (entries == nullptr) return nullptr;
  for (const auto& entry : *entries) {
    if (entry && entry->GetDate() <= date) return entry.get();
  }
  return nullptr;
}

}  // namespace

// The arguments of one upsert, shared by the two public variants. Acts and Risks are borrowed and
// need to live only for the call. The variants use designated initialisers, which must follow the
// order of these fields; a field left out keeps the default given here.
struct TNorvaneRiskReports::TUpsert {
  TDateTime Day = 0;
  bool OwnReport = false;  // UpsertActivityRisk: the match must be the risk's own report
  int32_t DiscRiskId = 0;
  int32_t PersonId = 0;
  int32_t PrjId = 0;
  bool RiskChange = false;
  float NewRiskLevel = 1.0f;
  int32_t NewRiskState = 0;
  const TNorvaneActRiskDict* Acts = nullptr;
  const TNorvaneRiskInfoDict* Risks = nullptr;
  std::string Comment{};
  int32_t ScenarioId = 0;
};

TNorvaneRiskReports::TNorvaneRiskReports(db::Query& q, std::shared_ptr<IConnectionPoolInterface> pool)
    : store_(q, std::move(pool)) {}

std::string TNorvaneRiskReports::GetPrivileges(TNorvaneDataRoles role) const { return TRiskStore::Privileges(role); }

std::string TNorvaneRiskReports::UpsertSQL(db::Dialect dialect) {
  return dialect == db::Dialect::PostgreSQL ? kRiskFullUpsert : kRiskDemoUpsert;
}

// The store gets the wanted version and the function that builds the steps; the SQL itself comes
// from RiskCreateSteps.
int32_t TNorvaneRiskReports::GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) {
  return store_.CreateSQL(GetVersion(), fromVersion, script, &RiskCreateSteps);
}

TNorvanePendingSave TNorvaneRiskReports::UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) {
  return WriteQueue(q, doExecute, &categories);
}

// The scenario id is ignored because each queued entry carries its own ScenarioId. The call writes
// the whole queue, just as UpdateSQL does, but reports no write-log categories.
TNorvanePendingSave TNorvaneRiskReports::ScenarioUpdateSQL(db::Query& q, bool doExecute, int32_t) {
  return WriteQueue(q, doExecute, nullptr);
}

size_t TNorvaneRiskReports::QueuedCount() const { return store_.QueuedCount(); }

// Risk reports stamp no write-log category; the full edition removes older main-plan duplicates on
// the query that wrote, right after it.
TNorvanePendingSave TNorvaneRiskReports::WriteQueue(db::Query& q, bool doExecute,
                                                    TNorvaneWriteLogCategories* categories) {
  return store_.WriteQueue(q, doExecute, categories, TNorvaneWriteLogCategories{}, UpsertSQL(store_.Dialect()), 10,
                           kRiskDuplicateRemoval, &BindRiskEntry);
}

// Sorts by day and, within a day, by creation time, both descending: of two reports of day 7 made
// at 9:00 and 15:00, the later one comes first and is the one EntryForDate finds. Entries equal in
// both keep their order. The list must hold no null entries, as the comparison dereferences them.
void TNorvaneRiskReports::SortNewestFirst(TNorvaneRiskReportEntryList& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a->GetDate() != b->GetDate()) return a->GetDate() > b->GetDate();
    return a->GetCreationTimeStamp() > b->GetCreationTimeStamp();
  });
}

std::shared_ptr<TNorvaneRiskReportEntryList> TNorvaneRiskReports::GetNewEntryList() const {
  return std::make_shared<TNorvaneRiskReportEntryList>();
}

void TNorvaneRiskReports::DictionariesForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date,
                                                 std::shared_ptr<TNorvaneActRiskDict>& acts,
                                                 std::shared_ptr<TNorvaneRiskInfoDict>& risks) {
  // Cleared first, so that maps from an earlier call do not survive when no report applies.
  acts = nullptr;
  risks = nullptr;
  if (const INorvaneRiskReportEntry* entry = EntryForDate(entries, date)) {
    acts = entry->GetActRiskDict();
    risks = entry->GetRiskInfoDict();
  }
}

// Example: the activity has risk 3 at 50 per cent, whose parent risk 7 stands at 40 per cent and
// has no parent. The result is 0.5 * 0.4 = 0.2.
float TNorvaneRiskReports::ActRiskEffectForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date,
                                                   int32_t actId, float defaultValue) {
  const INorvaneRiskReportEntry* entry = EntryForDate(entries, date);
  if (entry == nullptr) return defaultValue;
  const auto acts = entry->GetActRiskDict();
  const auto risks = entry->GetRiskInfoDict();
  if (!acts || !risks) return defaultValue;
  const auto act = acts->find(actId);
  // An activity missing from the map and one mapped to risk 0 are treated alike: both have no
  // risk.
  const int32_t riskId = act == acts->end() ? 0 : act->second;
  if (riskId == 0) return defaultValue;
  // A risk that is not in the snapshot gets parent 0, so the walk up the chain ends there.
  auto lookUp = [&risks, defaultValue](int32_t id) {
    const auto it = risks->find(id);
    return it == risks->end() ? TNorvaneDiscRiskInfo{defaultValue, 0} : it->second;
  };
  // The loop also stops once the product is 0, since further parents could not change it.
  TNorvaneDiscRiskInfo current = lookUp(riskId);
  float result = current.RiskProbability * 0.01f;
  // Parents that refer to each other end after 20 steps.
  for (int steps = 0; current.ParentRiskId > 0 && result > 0 && steps < 20; ++steps) {
    current = lookUp(current.ParentRiskId);
    result *= current.RiskProbability * 0.01f;
  }
  return result;
}

bool TNorvaneRiskReports::ReadEntryData(int32_t project, int32_t discRisk, int32_t scenario,
                                        TNorvaneRiskReportEntryList* entries) {
  if (entries == nullptr) return false;
  const std::string condition = TRiskStore::EntryCondition("DiscRiskId", discRisk, project, scenario);
  db::Query& q = store_.Query();
  // Runs on the object's own query and replaces whatever result it held. The columns are read by
  // name, so their order in the table does not matter, which differs between a new and a migrated
  // table only by definition.
  q.OpenSQL("SELECT * FROM " + store_.Prefix() + "RiskReport WHERE " + condition + ";");
  int32_t count = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    auto entry = std::make_shared<TNorvaneRiskReportEntry>();
    entry->SetRiskRepId(q.FieldByName("RiskReportId").AsInteger());
    entry->SetDiscRiskId(q.FieldByName("DiscRiskId").AsInteger());
    entry->SetPrjId(q.FieldByName("PrjId").AsInteger());
    entry->SetPersonID(q.FieldByName("PersonId").AsInteger());
    entry->SetCreationTimeStamp(q.FieldByName("CreationTimeStamp").AsDateTime());
    entry->SetDate(q.FieldByName("Date").AsDateTime());
    entry->SetRiskChange(q.FieldByName("RiskChange").AsBoolean());
    entry->SetNewRiskLevel(static_cast<float>(q.FieldByName("NewRiskLevel").AsFloat()));
    entry->SetNewRiskState(q.FieldByName("NewRiskState").AsInteger());
    entry->SetRiskActivityInfo(q.FieldByName("RiskActivityInfo").AsString());
    entry->SetComment(q.FieldByName("Comment").AsString());
    entry->SetScenarioId(q.FieldByName("ScenarioId").AsInteger());
    auto acts = std::make_shared<TNorvaneActRiskDict>();
    auto risks = std::make_shared<TNorvaneRiskInfoDict>();
    std::string snapshotError;
    if (!NorvaneRiskSnapshot_FromJSON(entry->GetRiskActivityInfo(), *acts, *risks, &snapshotError)) {
      LogPrint("TNorvaneRiskReports.ReadEntryData: malformed RiskActivityInfo in RiskReportId " +
                   std::to_string(entry->GetRiskRepId()) + " (" + snapshotError + "), bad members left out",
               LogPrintLevel_Error);
    }
    // The maps are set even after a parse error, so an entry read from the table has non-null
    // maps, possibly empty ones; an activity then simply has no risk.
    entry->SetDictionaries(std::move(acts), std::move(risks));
    entries->push_back(std::move(entry));
    ++count;
  }
  // The query asks for no order, and the list may already have held entries, so the whole list is
  // sorted rather than just the new part.
  SortNewestFirst(*entries);
  return count > 0;
}

std::shared_ptr<INorvaneRiskReportEntry> TNorvaneRiskReports::MakeNewEntry(
    TDateTime date, int32_t discRiskId, int32_t personId, int32_t prjId, bool riskChange, float newRiskLevel,
    int32_t newRiskState, const TNorvaneActRiskDict* acts, const TNorvaneRiskInfoDict* risks,
    const std::string& comment, int32_t scenarioId) {
  // PersonId and PrjId are required references to other tables. The risk id is not tested, because
  // 0 is a valid value for a report that carries only the project's snapshot.
  if (prjId <= 0 || personId <= 0) return nullptr;
  const std::string snapshot = NorvaneRiskSnapshot_ToJSON(acts, risks);
  std::shared_ptr<TNorvaneRiskReportEntry> entry;
  try {
    // The column list is passed without its closing bracket, so the store can complete the
    // statement for the given scenario. The parameters start with the date here and do not follow
    // the order of BindRiskEntry.
    const int32_t id = store_.InsertReturningId(
        "INSERT INTO " + store_.Prefix() +
            "RiskReport(Date, DiscRiskId, PersonId, PrjId, CreationTimeStamp, RiskChange, NewRiskLevel, "
            "NewRiskState, RiskActivityInfo, Comment",
        "RiskReportId", scenarioId, "no RiskReportId returned", [&](db::Query& q) {
          q.SetParam(size_t{0}, db::Value::FromDateTime(DateOf(date)));
          q.SetParam(1, db::Value(discRiskId));
          q.SetParam(2, db::Value(personId));
          q.SetParam(3, db::Value(prjId));
          q.SetParam(4, db::Value(riskChange));
          q.SetParam(5, db::Value(static_cast<double>(newRiskLevel)));
          q.SetParam(6, db::Value(newRiskState));
          q.SetParam(7, db::Value(snapshot));
          q.SetParam(8, db::Value(comment));
        });
    entry = std::make_shared<TNorvaneRiskReportEntry>();
    entry->SetRiskRepId(id);
  } catch (const std::exception& e) {
    LogPrint(std::string("TNorvaneRiskReports.MakeNewEntry failed: ") + e.what(), LogPrintLevel_Verbose);
    entry = nullptr;
  }
  if (entry) {
    entry->SetDiscRiskId(discRiskId);
    entry->SetPersonID(personId);
    entry->SetPrjId(prjId);
    // No parameter carries the creation time in the insert above, so the entry takes this
    // machine's clock, which may differ slightly from the time in the row.
    entry->SetCreationTimeStamp(Now());
    entry->SetDate(date);
    entry->SetRiskChange(riskChange);
    entry->SetNewRiskLevel(newRiskLevel);
    entry->SetNewRiskState(newRiskState);
    entry->SetRiskActivityInfo(snapshot);
    entry->SetComment(comment);
    entry->SetScenarioId(scenarioId);
  }
  // A plain insert can leave a second main-plan row for the same risk and day in the full edition.
  // The new row has the higher id and therefore stays. This runs after a failed insert too, and
  // outside the try block, so an exception from it reaches the caller.
  if (store_.Full()) store_.Query().ExecSQL(kRiskDuplicateRemoval);
  return entry;
}

// Rewrites existing rows by id. The lambda only fills the query with the statement and the values;
// the store decides when and on which query it runs.
bool TNorvaneRiskReports::SaveEntries(const TNorvaneRiskReportEntryList& entries, bool async, bool doExecute) {
  auto fill = [&entries](db::Query& q, const std::string& sql) {
    q.SetSQL(sql);
    q.SetArraySize(entries.size());
    q.SetParamType(10, db::FieldType::Int32);
    // Taken once, so all rows of a save get the same stamp. The entries in memory keep their own.
    const TDateTime now = Now();
    for (size_t i = 0; i < entries.size(); ++i) {
      BindRiskEntry(q, *entries[i], now, i);
      q.SetParam(11, db::Value(entries[i]->GetRiskRepId()), i);
    }
  };
  return store_.SaveEntries(entries, async, doExecute, kRiskUpdateEntries,
                            "TNorvaneRiskReports.SaveEntries failed: ", fill);
}

// Looks for the day's report in the list, changes and writes it if found, and otherwise inserts a
// new one. args.Day must have no time part, because it is compared with entry dates that have
// none; both callers pass it through DateOf.
bool TNorvaneRiskReports::Upsert(TNorvaneRiskReportEntryList& entries, const TUpsert& args, bool retryAllowed) {
  std::shared_ptr<INorvaneRiskReportEntry> match;
  for (const auto& entry : entries) {
    // With entries of days 12, 10, 10 and 9 and Day 10, the first is skipped, the two of day 10
    // are tested, and the search ends at 9. An unsorted list could end it too early.
    if (entry->GetDate() > args.Day) continue;
    if (entry->GetDate() < args.Day) break;
    if (entry->GetPrjId() == args.PrjId && entry->GetScenarioId() == args.ScenarioId &&
        (!args.OwnReport || entry->GetDiscRiskId() == args.DiscRiskId)) {
      match = entry;
      break;
    }
  }
  if (match) {
    match->SetRiskActivityInfo(NorvaneRiskSnapshot_ToJSON(args.Acts, args.Risks));
    match->SetCreationTimeStamp(Now());
    // A project snapshot may land in the report of some risk, so person, level, state and comment
    // are changed only when the report belongs to the risk being edited.
    if (args.OwnReport) {
      match->SetPersonID(args.PersonId);
      match->SetRiskChange(args.RiskChange);
      match->SetNewRiskLevel(args.NewRiskLevel);
      match->SetNewRiskState(args.NewRiskState);
      match->SetComment(args.Comment);
    }
    // The queue takes the list's own object. The UpdateSQL call below writes the whole queue, so
    // entries queued earlier go out with this one.
    store_.Enqueue(match);
    db::Query& q = store_.Query();
    q.Clear();
    TNorvaneWriteLogCategories categories;
    UpdateSQL(q, true, categories);
    return false;
  }
  // Without OwnReport the new row gets risk id 0, which marks it as the project's own snapshot and
  // not the report of a risk.
  auto created = MakeNewEntry(args.Day, args.OwnReport ? args.DiscRiskId : 0, args.PersonId, args.PrjId,
                              args.RiskChange, args.NewRiskLevel, args.NewRiskState, args.Acts, args.Risks,
                              args.Comment, args.ScenarioId);
  if (created) {
    entries.push_back(std::move(created));
    // The new entry was added at the end, and the next search relies on the order.
    SortNewestFirst(entries);
    return true;
  }
  // Another workstation may have written that day's report: read the project's reports again and
  // try once more. One retry only: without a person no insert can ever succeed.
  if (!retryAllowed) return false;
  // ReadEntryData adds the rows it finds to the same list and sorts it, so the second pass can
  // find the other workstation's report and take the update path.
  const size_t before = entries.size();
  if (ReadEntryData(args.PrjId, 0, args.ScenarioId, &entries) && entries.size() > before) {
    Upsert(entries, args, false);
  }
  return false;
}

bool TNorvaneRiskReports::UpsertActivityEffects(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t personId,
                                                int32_t prjId, int32_t scenarioId, const TNorvaneActRiskDict* acts,
                                                const TNorvaneRiskInfoDict* risks) {
  // The fields not named here keep the defaults of TUpsert: no risk change, level 1, state 0 and
  // an empty comment. They reach the table only when a new row is inserted.
  const TUpsert args{.Day = DateOf(date), .PersonId = personId, .PrjId = prjId, .Acts = acts, .Risks = risks,
                     .ScenarioId = scenarioId};
  return Upsert(entries, args, true);
}

bool TNorvaneRiskReports::UpsertActivityRisk(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t discRiskId,
                                             int32_t personId, int32_t prjId, bool riskChange, float newRiskLevel,
                                             int32_t newRiskState, const TNorvaneActRiskDict* acts,
                                             const TNorvaneRiskInfoDict* risks, const std::string& comment,
                                             int32_t scenarioId) {
  // OwnReport makes Upsert compare the risk id as well, so another risk's report of the same day
  // is left untouched.
  const TUpsert args{.Day = DateOf(date),
                     .OwnReport = true,
                     .DiscRiskId = discRiskId,
                     .PersonId = personId,
                     .PrjId = prjId,
                     .RiskChange = riskChange,
                     .NewRiskLevel = newRiskLevel,
                     .NewRiskState = newRiskState,
                     .Acts = acts,
                     .Risks = risks,
                     .Comment = comment,
                     .ScenarioId = scenarioId};
  return Upsert(entries, args, true);
}

// Works on all rows, those of scenarios included. They are held in memory first because the table
// is emptied before they are written back. RiskReportId is not kept, so the rows get new ids and
// lists read earlier no longer match the table.
void TNorvaneRiskReports::ShiftTime(db::Query& q, int32_t days) {
  if (store_.Dialect() != db::Dialect::SQLite) return;
  TNorvaneRiskReportEntryList entries;
  q.OpenSQL("SELECT * FROM RiskReport;");
  for (q.First(); !q.Eof(); q.Next()) {
    auto entry = std::make_shared<TNorvaneRiskReportEntry>();
    entry->SetDiscRiskId(q.FieldByName("DiscRiskId").AsInteger());
    entry->SetPersonID(q.FieldByName("PersonId").AsInteger());
    entry->SetPrjId(q.FieldByName("PrjId").AsInteger());
    entry->SetDate(TRiskStore::ShiftedDate(q.FieldByName("Date").AsDateTime(), days));
    entry->SetCreationTimeStamp(TRiskStore::ShiftedDate(q.FieldByName("CreationTimeStamp").AsDateTime(), days));
    entry->SetRiskChange(q.FieldByName("RiskChange").AsBoolean());
    entry->SetNewRiskLevel(static_cast<float>(q.FieldByName("NewRiskLevel").AsFloat()));
    entry->SetNewRiskState(q.FieldByName("NewRiskState").AsInteger());
    entry->SetRiskActivityInfo(q.FieldByName("RiskActivityInfo").AsString());
    entry->SetComment(q.FieldByName("Comment").AsString());
    entry->SetScenarioId(q.FieldByName("ScenarioId").AsInteger());
    entries.push_back(std::move(entry));
  }
  // With no rows there is nothing to move, and an array insert of size 0 is avoided.
  if (entries.empty()) return;
  // Since the old rows are deleted first, a report moved from day 5 to day 6 cannot clash with the
  // same risk's report that was on day 6 and moves on to day 7.
  TRiskStore::ReplaceAll(
      q, "DELETE FROM RiskReport;",
      "INSERT INTO RiskReport (DiscRiskId, PersonId, PrjId, Date, CreationTimeStamp, RiskChange, NewRiskLevel, "
      "NewRiskState, RiskActivityInfo, Comment, ScenarioId) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, "
      ":P10);",
      [&entries](db::Query& q) {
        q.SetArraySize(entries.size());
        q.SetParamType(10, db::FieldType::Int32);
        // Passes the entry's own shifted creation time as the stamp, not the current time, so the
        // order of reports within a day is kept.
        for (size_t i = 0; i < entries.size(); ++i)
          BindRiskEntry(q, *entries[i], entries[i]->GetCreationTimeStamp(), i);
      });
}

// The column list names neither RiskReportId nor ScenarioId: the copies get new ids and belong to
// the target scenario. It ends in a comma because the scenario column is added after it.
void TNorvaneRiskReports::CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) {
  store_.CloneScenario(q, sourceScenarioId, targetScenarioId, "RiskReport", kRiskCloneColumns);
}

// Only builds the text; running it is up to the caller. PersonId is the one column of this table
// that names a responsible person.
std::string TNorvaneRiskReports::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject,
                                                                int32_t toUser) const {
  return NorvaneReassignResponsibilitiesSQL(store_.Prefix() + "RiskReport", "PersonId", fromUser, forProject, toUser);
}

}  // namespace quillon
