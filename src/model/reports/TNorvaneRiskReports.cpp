#include "model/reports/TNorvaneRiskReports.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/data/NorvaneDataSQL.h"
#include "model/reports/NorvaneSqliteInsertSelect.h"
#include "core/db/DatabaseError.h"
#include "model/reports/NorvaneRiskSnapshot.h"
#include "model/reports/TNorvaneRiskReportEntry.h"

namespace quillon {

namespace {

const char* const kFullUpsert =
    "INSERT INTO quillon.RiskReport (  DiscRiskId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  RiskChange,  "
    "NewRiskLevel,  NewRiskState,  RiskActivityInfo,  Comment,  ScenarioId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, "
    ":P6, :P7, :P8, :P9, :P10) ON CONFLICT (DiscRiskId, Date, ScenarioId) DO UPDATE  SET DiscRiskId = :P0,  PersonId "
    "= :P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = :P4,  RiskChange = :P5,  NewRiskLevel = :P6,  "
    "NewRiskState = :P7,  RiskActivityInfo = :P8,  Comment = :P9,  ScenarioId = :P10;";

// Conflict target: the demo's unique index that tells a scenario's report from the main plan's.
const char* const kDemoUpsert =
    "INSERT INTO RiskReport (  DiscRiskId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  RiskChange,  NewRiskLevel,  "
    "NewRiskState,  RiskActivityInfo,  Comment,  ScenarioId  ) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, "
    ":P9, :P10) ON CONFLICT (DiscRiskId, Date, IFNULL(ScenarioId, 0)) DO UPDATE  SET DiscRiskId = :P0,  PersonId = "
    ":P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = :P4,  RiskChange = :P5,  NewRiskLevel = :P6,  NewRiskState = "
    ":P7,  RiskActivityInfo = :P8,  Comment = :P9,  ScenarioId = :P10;";

const char* const kDuplicateRemoval =
    "DELETE                                           FROM                                                 "
    "quillon.RiskReport a                    USING quillon.RiskReport b    WHERE                                     "
    "           a.RiskReportId < b.RiskReportId                    AND a.DiscRiskId = b.DiscRiskId                    "
    "        AND a.Date = b.Date                              AND a.ScenarioId IS NULL                         AND "
    "b.ScenarioId IS NULL;                    ";

const char* const kUpdateEntries =
    "UPDATE quillon.RiskReport SET DiscRiskId = :P0, PersonId = :P1,  PrjId = :P2,  Date = :P3,  CreationTimeStamp = "
    ":P4,  RiskChange = :P5,  NewRiskLevel = :P6,  NewRiskState = :P7,  RiskActivityInfo = :P8,  Comment = :P9,  "
    "ScenarioId = :P10  WHERE RiskReportId = :P11;";

const char* const kColumns =
    "RiskReportId, DiscRiskId, PersonId, PrjId, Date, CreationTimeStamp, RiskChange, NewRiskLevel, NewRiskState, "
    "RiskActivityInfo, Comment, ScenarioId";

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

std::vector<std::vector<std::string>> CreateSteps(db::Dialect dialect) {
  if (dialect == db::Dialect::PostgreSQL) {
    std::vector<std::string> create = ColumnLines("CREATE TABLE IF NOT EXISTS quillon.RiskReport (",
                                                  "\tRiskReportId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ");
    create.push_back("  ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE, ");
    create.push_back("  CONSTRAINT c_oneriskperday UNIQUE (DiscRiskId, Date, ScenarioId) ");
    create.push_back(");");
    // Version 2 changes only the demo edition's table.
    return {std::move(create), {}};
  }
  std::vector<std::string> create =
      ColumnLines("CREATE TABLE IF NOT EXISTS RiskReport (", "\tRiskReportId INTEGER PRIMARY KEY AUTOINCREMENT, ");
  create.push_back("  ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE, ");
  create.push_back("  CONSTRAINT c_oneriskperday UNIQUE (DiscRiskId, \"Date\") ");
  create.push_back(");");
  // Rebuilt without the (DiscRiskId, Date) key, which let a scenario's report and the main plan's
  // of one day replace each other.
  std::vector<std::string> rebuild = ColumnLines("CREATE TABLE IF NOT EXISTS RiskReport_v2 (",
                                                 "\tRiskReportId INTEGER PRIMARY KEY AUTOINCREMENT, ");
  rebuild.push_back("  ScenarioId\tINTEGER REFERENCES TempScenario (TempScenarioId) ON DELETE CASCADE ");
  rebuild.push_back(");");
  rebuild.push_back(std::string("INSERT INTO RiskReport_v2 (") + kColumns + ") SELECT " + kColumns +
                    " FROM RiskReport;");
  rebuild.push_back("DROP TABLE RiskReport;");
  rebuild.push_back("ALTER TABLE RiskReport_v2 RENAME TO RiskReport;");
  rebuild.push_back(
      "CREATE UNIQUE INDEX IF NOT EXISTS c_oneriskperday_sc ON RiskReport (DiscRiskId, Date, IFNULL(ScenarioId, 0));");
  return {std::move(create), std::move(rebuild)};
}

db::Value ScenarioValue(int32_t scenarioId) {
  return scenarioId > 0 ? db::Value(scenarioId) : db::Value::Null(db::FieldType::Int32);
}

// Binds the eleven columns shared by the upsert and the rewrite; stamp is :P4.
void BindEntry(db::Query& q, const INorvaneRiskReportEntry& e, TDateTime stamp, size_t i) {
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
  q.SetParam(10, ScenarioValue(e.GetScenarioId()), i);
}

// The first entry (newest first) dated on or before the day.
const INorvaneRiskReportEntry* EntryForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date) {
  if (entries == nullptr) return nullptr;
  for (const auto& entry : *entries) {
    if (entry && entry->GetDate() <= date) return entry.get();
  }
  return nullptr;
}

}  // namespace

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
  std::string Comment;
  int32_t ScenarioId = 0;
};

TNorvaneRiskReports::TNorvaneRiskReports(db::Query& q, std::shared_ptr<IConnectionPoolInterface> pool)
    : q_(&q), dialect_(q.GetConnection().GetDialect()), pool_(std::move(pool)) {}

std::string TNorvaneRiskReports::GetPrivileges(TNorvaneDataRoles role) const {
  switch (role) {
    case TNorvaneDataRoles::NDROLE_USER:
    case TNorvaneDataRoles::NDROLE_MANAGER:
      return "SELECT, INSERT, UPDATE, DELETE";
    case TNorvaneDataRoles::NDROLE_ADMIN:
      return "ALL PRIVILEGES";
    default:
      return {};
  }
}

std::string TNorvaneRiskReports::Prefix() const { return std::string(NorvaneSchemaPrefix(dialect_)); }

std::string TNorvaneRiskReports::UpsertSQL(db::Dialect dialect) {
  return dialect == db::Dialect::PostgreSQL ? kFullUpsert : kDemoUpsert;
}

int32_t TNorvaneRiskReports::GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) {
  const int32_t current = GetVersion();
  if (fromVersion > current) return -1;
  if (fromVersion < 0 || fromVersion == current) return fromVersion;
  const auto steps = CreateSteps(dialect_);
  const auto& step = steps[static_cast<size_t>(fromVersion)];
  script.insert(script.end(), step.begin(), step.end());
  return fromVersion + 1;
}

TNorvanePendingSave TNorvaneRiskReports::UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) {
  return WriteQueue(q, doExecute, &categories);
}

TNorvanePendingSave TNorvaneRiskReports::ScenarioUpdateSQL(db::Query& q, bool doExecute, int32_t) {
  return WriteQueue(q, doExecute, nullptr);
}

size_t TNorvaneRiskReports::QueuedCount() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

TNorvanePendingSave TNorvaneRiskReports::WriteQueue(db::Query& q, bool doExecute,
                                                    TNorvaneWriteLogCategories* categories) {
  TNorvaneRiskReportEntryList written;
  {
    std::lock_guard lock(queueMutex_);
    written = queue_;
  }
  if (written.empty()) return {};
  if (categories != nullptr) *categories = TNorvaneWriteLogCategories{};
  q.SetSQL(UpsertSQL(dialect_));
  q.SetArraySize(written.size());
  q.SetParamType(10, db::FieldType::Int32);
  const TDateTime now = Now();
  for (size_t i = 0; i < written.size(); ++i) BindEntry(q, *written[i], now, i);

  const bool full = dialect_ == db::Dialect::PostgreSQL;
  auto confirm = [this, written, full](db::Query* writer) {
    if (full && writer != nullptr) writer->ExecSQL(kDuplicateRemoval);
    std::lock_guard lock(queueMutex_);
    for (const auto& entry : written) {
      const auto it = std::find(queue_.begin(), queue_.end(), entry);
      if (it != queue_.end()) queue_.erase(it);
    }
  };
  if (!doExecute) {
    db::Query* writer = &q;
    return TNorvanePendingSave(written.size(), [confirm, writer]() { confirm(writer); });
  }
  q.Execute();
  confirm(&q);
  return {};
}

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
  acts = nullptr;
  risks = nullptr;
  if (const INorvaneRiskReportEntry* entry = EntryForDate(entries, date)) {
    acts = entry->GetActRiskDict();
    risks = entry->GetRiskInfoDict();
  }
}

float TNorvaneRiskReports::ActRiskEffectForDate(const TNorvaneRiskReportEntryList* entries, TDateTime date,
                                                   int32_t actId, float defaultValue) {
  const INorvaneRiskReportEntry* entry = EntryForDate(entries, date);
  if (entry == nullptr) return defaultValue;
  const auto acts = entry->GetActRiskDict();
  const auto risks = entry->GetRiskInfoDict();
  if (!acts || !risks) return defaultValue;
  const auto act = acts->find(actId);
  const int32_t riskId = act == acts->end() ? 0 : act->second;
  if (riskId == 0) return defaultValue;
  auto lookUp = [&risks, defaultValue](int32_t id) {
    const auto it = risks->find(id);
    return it == risks->end() ? TNorvaneDiscRiskInfo{defaultValue, 0} : it->second;
  };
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
  std::string condition;
  if (discRisk > 0) {
    condition = " DiscRiskId = " + std::to_string(discRisk);
  } else if (project > 0) {
    condition = " PrjId = " + std::to_string(project);
  }
  if (!condition.empty()) {
    condition += " AND (ScenarioID ISNULL OR ScenarioID = " + std::to_string(scenario) + " )";
  } else {
    condition = "ScenarioID ISNULL OR ScenarioID = " + std::to_string(scenario) + " ";
  }
  db::Query& q = *q_;
  q.OpenSQL("SELECT * FROM " + Prefix() + "RiskReport WHERE " + condition + ";");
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
    if (!NorvaneRiskSnapshot_FromJSON(entry->GetRiskActivityInfo(), *acts, *risks)) {
      LogPrint("TNorvaneRiskReports.ReadEntryData: malformed RiskActivityInfo in RiskReportId " +
                   std::to_string(entry->GetRiskRepId()) + ", read as empty",
               LogPrintLevel_Error);
    }
    entry->SetDictionaries(std::move(acts), std::move(risks));
    entries->push_back(std::move(entry));
    ++count;
  }
  SortNewestFirst(*entries);
  return count > 0;
}

std::shared_ptr<INorvaneRiskReportEntry> TNorvaneRiskReports::MakeNewEntry(
    TDateTime date, int32_t discRiskId, int32_t personId, int32_t prjId, bool riskChange, float newRiskLevel,
    int32_t newRiskState, const TNorvaneActRiskDict* acts, const TNorvaneRiskInfoDict* risks,
    const std::string& comment, int32_t scenarioId) {
  if (prjId <= 0 || personId <= 0) return nullptr;
  const std::string snapshot = NorvaneRiskSnapshot_ToJSON(acts, risks);
  const bool full = dialect_ == db::Dialect::PostgreSQL;
  db::Query& q = *q_;
  std::shared_ptr<TNorvaneRiskReportEntry> entry;
  try {
    std::string sql = "INSERT INTO " + Prefix() +
                      "RiskReport(Date, DiscRiskId, PersonId, PrjId, CreationTimeStamp, RiskChange, NewRiskLevel, "
                      "NewRiskState, RiskActivityInfo, Comment";
    sql += scenarioId > 0 ? ", ScenarioID) VALUES (:P1, :P2, :P3, :P4, NOW(), :P5, :P6, :P7, :P8, :P9, :P10)"
                          : ") VALUES (:P1, :P2, :P3, :P4, NOW(), :P5, :P6, :P7, :P8, :P9)";
    sql += full ? " RETURNING RiskReportId;" : ";";
    q.SetSQL(sql);
    q.SetParam(size_t{0}, db::Value::FromDateTime(DateOf(date)));
    q.SetParam(1, db::Value(discRiskId));
    q.SetParam(2, db::Value(personId));
    q.SetParam(3, db::Value(prjId));
    q.SetParam(4, db::Value(riskChange));
    q.SetParam(5, db::Value(static_cast<double>(newRiskLevel)));
    q.SetParam(6, db::Value(newRiskState));
    q.SetParam(7, db::Value(snapshot));
    q.SetParam(8, db::Value(comment));
    if (scenarioId > 0) q.SetParam(9, db::Value(scenarioId));
    if (full) {
      q.Open();
    } else {
      q.Execute();
      q.OpenSQL("SELECT last_insert_rowid() AS RiskReportId;");
    }
    q.First();
    if (q.Eof()) throw db::DatabaseError("no RiskReportId returned");
    entry = std::make_shared<TNorvaneRiskReportEntry>();
    entry->SetRiskRepId(q.FieldByName("RiskReportId").AsInteger());
  } catch (const std::exception& e) {
    LogPrint(std::string("TNorvaneRiskReports.MakeNewEntry failed: ") + e.what(), LogPrintLevel_Verbose);
    entry = nullptr;
  }
  if (entry) {
    entry->SetDiscRiskId(discRiskId);
    entry->SetPersonID(personId);
    entry->SetPrjId(prjId);
    entry->SetCreationTimeStamp(Now());
    entry->SetDate(date);
    entry->SetRiskChange(riskChange);
    entry->SetNewRiskLevel(newRiskLevel);
    entry->SetNewRiskState(newRiskState);
    entry->SetRiskActivityInfo(snapshot);
    entry->SetComment(comment);
    entry->SetScenarioId(scenarioId);
  }
  if (full) q.ExecSQL(kDuplicateRemoval);
  return entry;
}

bool TNorvaneRiskReports::SaveEntries(const TNorvaneRiskReportEntryList& entries, bool async, bool doExecute) {
  if (entries.empty() || !doExecute) return false;
  const std::string sql = dialect_ == db::Dialect::PostgreSQL ? std::string(kUpdateEntries)
                                                               : NorvaneWithoutSchemaPrefix(kUpdateEntries);
  auto fill = [&sql, &entries](db::Query& q) {
    q.SetSQL(sql);
    q.SetArraySize(entries.size());
    q.SetParamType(10, db::FieldType::Int32);
    const TDateTime now = Now();
    for (size_t i = 0; i < entries.size(); ++i) {
      BindEntry(q, *entries[i], now, i);
      q.SetParam(11, db::Value(entries[i]->GetRiskRepId()), i);
    }
  };
  if (async && pool_) {
    std::shared_ptr<db::Query> pooled = pool_->GetFreeQuery();
    try {
      fill(*pooled);
    } catch (...) {
      pool_->ReturnQuery(pooled);
      throw;
    }
    std::thread([pool = pool_, pooled]() {
      try {
        pooled->Execute();
      } catch (const std::exception& e) {
        LogPrint(std::string("TNorvaneRiskReports.SaveEntries failed: ") + e.what(), LogPrintLevel_Error);
      }
      pool->ReturnQuery(pooled);
    }).detach();
    return true;
  }
  fill(*q_);
  q_->Execute();
  return q_->RowsAffected() > 0;
}

bool TNorvaneRiskReports::Upsert(TNorvaneRiskReportEntryList& entries, const TUpsert& args, bool retryAllowed) {
  std::shared_ptr<INorvaneRiskReportEntry> match;
  for (const auto& entry : entries) {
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
    if (args.OwnReport) {
      match->SetPersonID(args.PersonId);
      match->SetRiskChange(args.RiskChange);
      match->SetNewRiskLevel(args.NewRiskLevel);
      match->SetNewRiskState(args.NewRiskState);
      match->SetComment(args.Comment);
    }
    {
      std::lock_guard lock(queueMutex_);
      queue_.push_back(match);
    }
    q_->Clear();
    TNorvaneWriteLogCategories categories;
    UpdateSQL(*q_, true, categories);
    return false;
  }
  auto created = MakeNewEntry(args.Day, args.OwnReport ? args.DiscRiskId : 0, args.PersonId, args.PrjId,
                              args.RiskChange, args.NewRiskLevel, args.NewRiskState, args.Acts, args.Risks,
                              args.Comment, args.ScenarioId);
  if (created) {
    entries.push_back(std::move(created));
    SortNewestFirst(entries);
    return true;
  }
  // Another workstation may have written that day's report: read the project's reports again and
  // try once more. One retry only: without a person no insert can ever succeed.
  if (!retryAllowed) return false;
  const size_t before = entries.size();
  if (ReadEntryData(args.PrjId, 0, args.ScenarioId, &entries) && entries.size() > before) {
    Upsert(entries, args, false);
  }
  return false;
}

bool TNorvaneRiskReports::UpsertActivityEffects(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t personId,
                                                int32_t prjId, int32_t scenarioId, const TNorvaneActRiskDict* acts,
                                                const TNorvaneRiskInfoDict* risks) {
  TUpsert args;
  args.Day = DateOf(date);
  args.PersonId = personId;
  args.PrjId = prjId;
  args.Acts = acts;
  args.Risks = risks;
  args.ScenarioId = scenarioId;
  return Upsert(entries, args, true);
}

bool TNorvaneRiskReports::UpsertActivityRisk(TNorvaneRiskReportEntryList& entries, TDateTime date, int32_t discRiskId,
                                             int32_t personId, int32_t prjId, bool riskChange, float newRiskLevel,
                                             int32_t newRiskState, const TNorvaneActRiskDict* acts,
                                             const TNorvaneRiskInfoDict* risks, const std::string& comment,
                                             int32_t scenarioId) {
  TUpsert args;
  args.Day = DateOf(date);
  args.OwnReport = true;
  args.DiscRiskId = discRiskId;
  args.PersonId = personId;
  args.PrjId = prjId;
  args.RiskChange = riskChange;
  args.NewRiskLevel = newRiskLevel;
  args.NewRiskState = newRiskState;
  args.Acts = acts;
  args.Risks = risks;
  args.Comment = comment;
  args.ScenarioId = scenarioId;
  return Upsert(entries, args, true);
}

void TNorvaneRiskReports::ShiftTime(db::Query& q, int32_t days) {
  if (dialect_ != db::Dialect::SQLite) return;
  TNorvaneRiskReportEntryList entries;
  q.OpenSQL("SELECT * FROM RiskReport;");
  for (q.First(); !q.Eof(); q.Next()) {
    auto entry = std::make_shared<TNorvaneRiskReportEntry>();
    entry->SetDiscRiskId(q.FieldByName("DiscRiskId").AsInteger());
    entry->SetPersonID(q.FieldByName("PersonId").AsInteger());
    entry->SetPrjId(q.FieldByName("PrjId").AsInteger());
    entry->SetDate(IncDay(q.FieldByName("Date").AsDateTime(), days));
    entry->SetCreationTimeStamp(IncDay(q.FieldByName("CreationTimeStamp").AsDateTime(), days));
    entry->SetRiskChange(q.FieldByName("RiskChange").AsBoolean());
    entry->SetNewRiskLevel(static_cast<float>(q.FieldByName("NewRiskLevel").AsFloat()));
    entry->SetNewRiskState(q.FieldByName("NewRiskState").AsInteger());
    entry->SetRiskActivityInfo(q.FieldByName("RiskActivityInfo").AsString());
    entry->SetComment(q.FieldByName("Comment").AsString());
    entry->SetScenarioId(q.FieldByName("ScenarioId").AsInteger());
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) return;
  db::Connection& connection = q.GetConnection();
  connection.StartTransaction();
  try {
    q.ExecSQL("DELETE FROM RiskReport;");
    q.SetSQL(
        "INSERT INTO RiskReport (DiscRiskId, PersonId, PrjId, Date, CreationTimeStamp, RiskChange, NewRiskLevel, "
        "NewRiskState, RiskActivityInfo, Comment, ScenarioId) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, "
        ":P10);");
    q.SetArraySize(entries.size());
    q.SetParamType(10, db::FieldType::Int32);
    for (size_t i = 0; i < entries.size(); ++i) BindEntry(q, *entries[i], entries[i]->GetCreationTimeStamp(), i);
    q.Execute();
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    throw;
  }
}

void TNorvaneRiskReports::CloneScenario(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId) {
  if (sourceScenarioId <= 0 || targetScenarioId <= 0) return;
  const std::string p = Prefix();
  std::string sql = "INSERT INTO " + p +
            "RiskReport ( DiscRiskId,  PersonId,  PrjId,  Date,  CreationTimeStamp,  RiskChange,  NewRiskLevel,  "
            "NewRiskState,  RiskActivityInfo,  Comment,  ScenarioId  ) ( SELECT  DiscRiskId,  PersonId,  PrjId,  Date,  "
            "CreationTimeStamp,  RiskChange,  NewRiskLevel,  NewRiskState,  RiskActivityInfo,  Comment,  " +
            std::to_string(targetScenarioId) + " " + " FROM " + p + "RiskReport" + " WHERE " + " ScenarioId = " +
            std::to_string(sourceScenarioId) + ");";
  // SQLite takes no parentheses around the SELECT of an INSERT.
  if (dialect_ == db::Dialect::SQLite) sql = NorvaneSqliteInsertSelect(sql);
  q.ExecSQL(sql);
}

std::string TNorvaneRiskReports::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject,
                                                                int32_t toUser) const {
  return NorvaneReassignResponsibilitiesSQL(Prefix() + "RiskReport", "PersonId", fromUser, forProject, toUser);
}

}  // namespace quillon
