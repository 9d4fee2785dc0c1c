/*
 * Stores reported work and reads it back, running each statement at once on the calling thread. In
 * the filtered reads the arguments become a TNorvaneEntryFilter, that becomes a WHERE text, and
 * each row becomes a full entry or a light reference with its cost worked out. SaveEntries splits
 * a list into new and known entries and binds both batches with the same helpers. Methods without
 * a query argument use q_, whose result is replaced by the next statement on it, so they must not
 * be nested. Export, reassign and delete texts are returned for the caller to run.
 */
#include "model/work/TNorvaneReportedData.h"

#include <utility>

#include "core/data/NorvaneDataSQL.h"
#include "core/Clock.h"
#include "core/LogPrint.h"
#include "model/work/NorvaneEntryFilter.h"
#include "model/work/NorvaneEntryStore.h"

namespace quillon {

namespace {

// An id bound only when above 0, else NULL.
db::Value OptionalId(int32_t id) { return id > 0 ? db::Value(id) : db::Value::Null(db::FieldType::Int32); }

// A null value is skipped, and the element left unset is stored as NULL. The type of such a
// parameter then has to come from DeclareEntryTypes, which is why that covers each position passed
// to this function.
void SetIfNotNull(db::Query& q, size_t position, db::Value value, size_t element) {
  if (!value.IsNull()) q.SetParam(position, std::move(value), element);
}

// The fifteen column values of an entry as :P1 … :P15 of element k.
void BindEntry(db::Query& q, const INorvaneTimeReportEntry& e, size_t k) {
  // Positions count from 0, one less than the number in the :P name. The helper takes 0, 1, 2 and
  // 6, and the lines below fill the others up to 14. The INSERT and the UPDATE in SaveEntries
  // share this column order, so a new column has to be added to both statements and here alike.
  NorvaneBindTimeEntryColumns(q, e.GetDate(), e.GetTime(), e.GetPersonId(), e.GetBillable(), k);
  SetIfNotNull(q, 3, OptionalId(e.GetActId()), k);
  SetIfNotNull(q, 4, OptionalId(e.GetPrjId()), k);
  SetIfNotNull(q, 5, OptionalId(e.GetWorkTypeId()), k);
  // The column is a DATE, so the time of day is dropped: an entry stamped at 14:30 reads back as
  // that day without a time.
  q.SetParam(7, db::Value::FromDateTime(DateOf(e.GetTimeStamp())), k);
  q.SetParam(8, db::Value(e.GetComment()), k);
  q.SetParam(9, db::Value(e.GetActState()), k);
  SetIfNotNull(q, 10, OptionalId(e.GetAssignedTo()), k);
  q.SetParam(11, db::Value(static_cast<double>(e.GetProbLevel())), k);
  q.SetParam(12, db::Value(e.GetComitted()), k);
  q.SetParam(13, db::Value(e.GetGuiRef()), k);
  q.SetParam(14, db::Value(static_cast<double>(e.GetHourCost())), k);
}

// Runs between SetArraySize and the first BindEntry. The four ids may be missing from all entries
// of a batch, in which case no bound value could show their type.
void DeclareEntryTypes(db::Query& q) {
  for (size_t p : {size_t{3}, size_t{4}, size_t{5}, size_t{10}}) q.SetParamType(p, db::FieldType::Int32);
  q.SetParamType(size_t{0}, db::FieldType::DateTime);
  q.SetParamType(7, db::FieldType::DateTime);
  q.SetParamType(8, db::FieldType::Text);
  q.SetParamType(13, db::FieldType::Int32);
}

// An empty filter gives the condition alone, since a leading AND would break the WHERE clause. A
// filter "PrjId = 7" and the condition " Comitted = TRUE" come out joined by AND. With a condition
// that is not empty, the result never is either.
std::string WithCondition(std::string filter, const std::string& condition) {
  return filter.empty() ? condition : filter + " AND " + condition;
}

// The table as version 2 has it. GuiRef and HourCost are added by the later steps of GetCreateSQL;
// if they were listed here as well, those steps would fail on a column that already exists.
std::vector<std::string> ReportedCreateStatement(const std::string& table) {
  return {
      "CREATE TABLE IF NOT EXISTS " + table + " (",
      "\tTimeReportId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tDate\t\tDATE NOT NULL,",
      "\tTime\t\tFLOAT NOT NULL DEFAULT 0.0,",
      "\tPersonId\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
      "\tActId\t\tINTEGER REFERENCES Activities (ActId) ON DELETE CASCADE,",
      "\tPrjId\t\tINTEGER REFERENCES Projects (PrjId) ON DELETE CASCADE,",
      "\tWorkTypeId\tINTEGER REFERENCES WorkType (WorkTypeId) ON DELETE RESTRICT,",
      "\tBillable\tBOOLEAN DEFAULT FALSE,",
      "\tTimeStamp\tDATE NOT NULL,",
      "\tComment\t\tTEXT,",
      "\tActState\tINTEGER DEFAULT 0,",
      "\tAssignedTo\tINTEGER REFERENCES Persons (PersonId) ON DELETE RESTRICT,",
      "\tProbLevel\tFLOAT NOT NULL DEFAULT 0.0,",
      "\tComitted\tBOOLEAN DEFAULT FALSE",
      ");",
  };
}

}  // namespace

// table_ is computed from dialect_, so the class has to declare dialect_ before it.
TNorvaneReportedData::TNorvaneReportedData(db::Query& q)
    : q_(&q),
      dialect_(q.GetConnection().GetDialect()),
      table_(dialect_ == db::Dialect::PostgreSQL ? "quillon.reportedwork" : "reportedwork") {}

std::string TNorvaneReportedData::GetPrivileges(TNorvaneDataRoles role) const {
  return NorvaneEntryStorePrivileges(role);
}

// Each call takes one step and returns the version reached, which need not be the newest. Starting
// at 0 the results are 2, 3 and 4, so the caller has to come back with the returned number until
// it no longer changes. Only then do GuiRef and HourCost exist, which SaveEntries writes. Numbers
// above 4 give -1, negative ones come back unchanged.
int32_t TNorvaneReportedData::GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) {
  switch (fromVersion) {
    case 0: {
      const std::vector<std::string> create = ReportedCreateStatement(table_);
      script.insert(script.end(), create.begin(), create.end());
      return 2;
    }
    case 1:
      // The demo database never had version 1 (and SQLite cannot drop NOT NULL): nothing to do there.
      if (dialect_ == db::Dialect::PostgreSQL) {
        // BindEntry stores a missing id in any of these four columns as NULL, which the constraint
        // of version 1 would reject.
        for (const char* column : {"ActId", "PrjId", "WorkTypeId", "AssignedTo"}) {
          script.push_back("ALTER TABLE " + table_ + " ALTER COLUMN " + column + " DROP NOT NULL;");
        }
      }
      return 2;
    case 2:
      script.insert(script.end(), {"ALTER TABLE " + table_, "  ADD COLUMN GuiRef\t    INTEGER;"});
      return 3;
    case 3:
      // Rows that exist at this step receive the default 1.0, so the cost computed for them equals
      // their time. GuiRef above has no default and stays NULL in old rows.
      script.insert(script.end(), {"ALTER TABLE " + table_, "  ADD COLUMN HourCost FLOAT DEFAULT 1.0;"});
      return 4;
    case 4:
      return 4;
    default:
      return fromVersion > 4 ? -1 : fromVersion;
  }
}

void TNorvaneReportedData::ShiftTime(db::Query& q, int32_t days) {
  if (dialect_ != db::Dialect::SQLite) return;
  // Both date columns move by the same number of days, which keeps the distance between the day of
  // the work and its time stamp.
  q.ExecSQL(NorvaneShiftDateColumnSQL("reportedwork", "Date", days));
  q.ExecSQL(NorvaneShiftDateColumnSQL("reportedwork", "TimeStamp", days));
}

double TNorvaneReportedData::GetWorkSum(int32_t personId, int32_t prjId, int32_t actId, int32_t workTypeId, int32_t,
                                        TDateTime fromDate, TDateTime toDate,
                                        TNorvaneTimelineBillableCondition billable, bool onlyCommitted) {
  // The unnamed int32_t argument is the scenario of the common timeline interface. Reported work
  // has no scenarios, so it is ignored.
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, billable, onlyCommitted};
  return NorvaneReadWorkSum(*q_, table_, NorvaneReadFilter(NorvaneEntryFilterText(filter, dialect_)));
}

int32_t TNorvaneReportedData::GetWorkCount(float& total, int32_t personId, int32_t prjId, int32_t actId,
                                           int32_t workTypeId, TDateTime fromDate, TDateTime toDate, int32_t,
                                           TNorvaneTimelineBillableCondition billable) {
  // There is no committed-only argument here, so uncommitted work is counted as well; the total
  // can differ from a GetWorkSum call with onlyCommitted set.
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, billable, false};
  return NorvaneReadWorkCount(*q_, table_, NorvaneReadFilter(NorvaneEntryFilterText(filter, dialect_)), total);
}

bool TNorvaneReportedData::GetEntries(const std::shared_ptr<TNorvaneTimeReportEntryList>& list, int32_t personId,
                                      int32_t prjId, int32_t actId, int32_t workTypeId, TDateTime fromDate,
                                      TDateTime toDate, int32_t, TNorvaneTimelineBillableCondition billable,
                                      db::Query* q) {
  if (!list) return false;
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, billable, false};
  // The text follows WHERE without a space, so NorvaneReadFilter has to return one that begins
  // with a space and is valid even when no argument restricts anything.
  AppendEntries(q != nullptr ? *q : *q_,
                "SELECT * FROM " + table_ + " WHERE" + NorvaneReadFilter(NorvaneEntryFilterText(filter, dialect_)) +
                    " ORDER BY Date;",
                *list);
  return true;
}

std::shared_ptr<TNorvaneTimeReportEntryList> TNorvaneReportedData::GetNewEntryList() const {
  return std::make_shared<TNorvaneTimeReportEntryList>();
}

std::shared_ptr<INorvaneTimeReportEntry> TNorvaneReportedData::GetNewEntry(int32_t personId, int32_t actId,
                                                                           int32_t workTypeId, TDateTime date) const {
  auto entry = std::make_shared<TNorvaneTimeReportEntry>();
  entry->SetPersonId(personId);
  entry->SetActId(actId);
  entry->SetWorkTypeId(workTypeId);
  entry->SetDate(date);
  // The TimeStamp column is NOT NULL, so a new entry gets a value from the start.
  entry->SetTimeStamp(Now());
  return entry;
}

// Reads the columns by name and needs all of them, so it fits the SELECT * statements but not the
// shorter column lists of the reference readers. A NULL in ActId, PrjId, WorkTypeId or AssignedTo
// becomes 0, which BindEntry turns back into NULL on saving.
std::shared_ptr<INorvaneTimeReportEntry> TNorvaneReportedData::EntryFromRecord(const db::Query& q) {
  auto entry = std::make_shared<TNorvaneTimeReportEntry>();
  NorvaneReadTimeEntry(q, *entry);
  entry->SetTimeReportId(NorvaneIntOrZero(q, "TimeReportId"));
  entry->SetTimeStamp(NorvaneDateOrZero(q, "TimeStamp"));
  const db::Field comment = q.FieldByName("Comment");
  entry->SetComment(comment.IsNull() ? std::string() : comment.AsString());
  entry->SetActState(NorvaneIntOrZero(q, "ActState"));
  entry->SetAssignedTo(NorvaneIntOrZero(q, "AssignedTo"));
  entry->SetProbLevel(NorvaneFloatOrZero(q, "ProbLevel"));
  entry->SetComitted(NorvaneBoolOrFalse(q, "Comitted"));
  entry->SetGuiRef(NorvaneIntOrZero(q, "GuiRef"));
  entry->SetHourCost(NorvaneFloatOrZero(q, "HourCost"));
  return entry;
}

void TNorvaneReportedData::AppendEntries(db::Query& q, const std::string& sql, TNorvaneTimeReportEntryList& list) {
  NorvaneAppendEntries(q, sql, list, EntryFromRecord);
}

bool TNorvaneReportedData::SaveEntries(const std::shared_ptr<TNorvaneTimeReportEntryList>& list,
                                       INorvaneWriteLogInterface* writeLog, db::Query* q) {
  if (!list || list->empty()) return false;
  db::Query& query = q != nullptr ? *q : *q_;
  // Plain pointers into the caller's entries, which the list keeps alive during the call. An id
  // below 1 means not stored yet and sends the entry to inserts; null pointers are skipped.
  std::vector<const INorvaneTimeReportEntry*> inserts;
  std::vector<const INorvaneTimeReportEntry*> updates;
  bool anyCommitted = false;
  for (const auto& entry : *list) {
    if (!entry) continue;
    (entry->GetTimeReportId() < 1 ? inserts : updates).push_back(entry.get());
    anyCommitted = anyCommitted || entry->GetComitted();
  }
  bool result = false;
  if (!inserts.empty()) {
    // The ids the database assigns are not written back to the entries. Saving the same objects
    // again would insert them a second time, so read them anew before changing them further.
    query.SetSQL("INSERT INTO " + table_ +
                 " (Date, Time, PersonId, ActId, PrjId, WorkTypeId, Billable, TimeStamp, Comment, ActState, "
                 "AssignedTo, ProbLevel, Comitted, GuiRef, HourCost) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, "
                 ":P9, :P10, :P11, :P12, :P13, :P14, :P15);");
    // One execution covers the whole batch. The size must be known before binding, and element k
    // of each parameter belongs to inserts[k].
    query.SetArraySize(inserts.size());
    DeclareEntryTypes(query);
    for (size_t k = 0; k < inserts.size(); ++k) BindEntry(query, *inserts[k], k);
    query.Execute();
    result = query.RowsAffected() > 0;
  }
  if (!updates.empty()) {
    query.SetSQL("UPDATE " + table_ +
                 " SET Date       = :P1,     Time       = :P2,     PersonId   = :P3,     ActId      = :P4,     "
                 "PrjId      = :P5,     WorkTypeId = :P6,     Billable   = :P7,     TimeStamp  = :P8,     Comment    "
                 "= :P9,     ActState   = :P10,     AssignedTo = :P11,     ProbLevel  = :P12,     Comitted   = :P13,  "
                 "   GuiRef     = :P14,     HourCost   = :P15 WHERE TimeReportId = :P16;");
    query.SetArraySize(updates.size());
    DeclareEntryTypes(query);
    for (size_t k = 0; k < updates.size(); ++k) {
      BindEntry(query, *updates[k], k);
      // Position 15 is :P16, the row id in the WHERE clause. BindEntry ends at position 14, which
      // is what lets both statements use it.
      query.SetParam(15, db::Value(updates[k]->GetTimeReportId()), k);
    }
    query.Execute();
    result = query.RowsAffected() > 0;
  }
  // Reached only when the statements above did not throw. One committed entry, new or changed, is
  // enough; a list of uncommitted work leaves the write log alone.
  if (anyCommitted && writeLog != nullptr) writeLog->UpdateWriteLog(TNorvaneWriteLogCategories{NWLC_WORK});
  return result;
}

std::shared_ptr<INorvaneTimeReportEntry> TNorvaneReportedData::GetEntry(int32_t timeReportId) {
  q_->OpenSQL("SELECT * FROM " + table_ + " WHERE TimeReportId = " + std::to_string(timeReportId) + ";");
  q_->First();
  if (q_->Eof()) return nullptr;
  return EntryFromRecord(*q_);
}

bool TNorvaneReportedData::DeleteEntry(int32_t timeReportId) {
  q_->ExecSQL("DELETE FROM " + table_ + " WHERE TimeReportId = " + std::to_string(timeReportId) + ";");
  return q_->RowsAffected() == 1;
}

bool TNorvaneReportedData::ReplaceWorkType(int32_t oldWorkTypeId, int32_t newWorkTypeId) {
  return NorvaneReplaceWorkType(*q_, table_, oldWorkTypeId, newWorkTypeId);
}

bool TNorvaneReportedData::GetEntryData(int32_t prjId, int32_t personId, int32_t actId, int32_t workTypeId,
                                        const std::shared_ptr<TNorvaneTimeReportEntryList>& list, TDateTime fromDate,
                                        TDateTime toDate, bool includeUncommitted, db::Query* q) {
  if (!list) return false;
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, BILLABLE_DONTCARE, false};
  std::string text = NorvaneEntryFilterText(filter, dialect_);
  // Here true widens the result to both kinds and false keeps committed work only. The uncommitted
  // flag of the two reference readers selects instead: true gives uncommitted work alone.
  if (!includeUncommitted) text = WithCondition(std::move(text), " Comitted = TRUE");
  AppendEntries(q != nullptr ? *q : *q_,
                "SELECT * FROM " + table_ + " WHERE " + NorvaneReadFilter(std::move(text)) + " ORDER BY Date;", *list);
  return true;
}

bool TNorvaneReportedData::GetReferenceArray(int32_t prjId, int32_t personId, int32_t actId, int32_t workTypeId,
                                             TNorvaneTimeDataReferenceArray& references, TDateTime fromDate,
                                             TDateTime toDate, bool uncommitted) {
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, BILLABLE_DONTCARE, false};
  // The added condition means the text is never empty, so it can follow WHERE without going
  // through NorvaneReadFilter. The Comitted column allows NULL, and such a row matches neither
  // value.
  const std::string text =
      WithCondition(NorvaneEntryFilterText(filter, dialect_), uncommitted ? " Comitted = FALSE" : " Comitted = TRUE");
  q_->OpenSQL("SELECT Date, Time, PersonId, ActId, PrjId, WorkTypeId, HourCost FROM " + table_ + " WHERE " + text +
              " ORDER BY Date;");
  // Cleared after the query has opened, so a SELECT that throws leaves the caller's old content in
  // place.
  references.clear();
  references.reserve(q_->RecordCount());
  for (q_->First(); !q_->Eof(); q_->Next()) {
    TNorvaneTimeEntryReference r;
    r.Date = NorvaneDateOrZero(*q_, "Date");
    r.PersonId = NorvaneIntOrZero(*q_, "PersonId");
    r.PrjId = NorvaneIntOrZero(*q_, "PrjId");
    r.ActId = NorvaneIntOrZero(*q_, "ActId");
    r.WorkTypeId = NorvaneIntOrZero(*q_, "WorkTypeId");
    r.Work = NorvaneFloatOrZero(*q_, "Time");
    // Uses r.Work and so must stay below the line that sets it. A Time of 2.5 with an HourCost of
    // 80 gives a Cost of 200; a NULL HourCost counts as 0 and makes the cost 0.
    r.Cost = NorvaneFloatOrZero(*q_, "HourCost") * r.Work;
    references.push_back(r);
  }
  return true;
}

bool TNorvaneReportedData::GetExtendedReferenceArray(int32_t prjId, int32_t personId, int32_t actId,
                                                     int32_t workTypeId,
                                                     std::vector<TNorvaneExtendedTimeEntryReference>& references,
                                                     TDateTime fromDate, TDateTime toDate, bool uncommitted) {
  const TNorvaneEntryFilter filter{personId, prjId, actId, workTypeId, fromDate, toDate, BILLABLE_DONTCARE, false};
  const std::string text =
      WithCondition(NorvaneEntryFilterText(filter, dialect_), uncommitted ? " Comitted = FALSE" : " Comitted = TRUE");
  q_->OpenSQL("SELECT TimeReportId, Date, Time, PersonId, ActId, PrjId, WorkTypeId, HourCost, Billable, ActState, "
              "AssignedTo, ProbLevel  FROM " +
              table_ + " WHERE " + text + " ORDER BY Date;");
  references.clear();
  references.reserve(q_->RecordCount());
  for (q_->First(); !q_->Eof(); q_->Next()) {
    TNorvaneExtendedTimeEntryReference r;
    r.EntryID = NorvaneIntOrZero(*q_, "TimeReportId");
    // Marks EntryID as a TimeReportId. ReadCommentsFor looks these ids up in this table, so
    // records of planned work must not be passed to it.
    r.IsFuture = false;
    r.Date = NorvaneDateOrZero(*q_, "Date");
    r.PersonId = NorvaneIntOrZero(*q_, "PersonId");
    r.PrjId = NorvaneIntOrZero(*q_, "PrjId");
    r.ActId = NorvaneIntOrZero(*q_, "ActId");
    r.WorkTypeId = NorvaneIntOrZero(*q_, "WorkTypeId");
    r.Work = NorvaneFloatOrZero(*q_, "Time");
    r.Cost = NorvaneFloatOrZero(*q_, "HourCost") * r.Work;
    r.Probability = NorvaneFloatOrZero(*q_, "ProbLevel");
    r.ActStatus = NorvaneIntOrZero(*q_, "ActState");
    r.AssignedTo = NorvaneIntOrZero(*q_, "AssignedTo");
    r.Billable = NorvaneBoolOrFalse(*q_, "Billable");
    references.push_back(r);
  }
  return true;
}

bool TNorvaneReportedData::ReadWorkAfterBy(int32_t personId, std::vector<TNorvaneModel_IdValuePair>& sums,
                                           TDateTime fromDate) {
  // Emptied before the query runs, so after an exception the caller holds an empty list and not
  // the previous sums.
  sums.clear();
  // Yields one pair per activity in rising id order. Rows without an activity form a single group
  // with a NULL actid, which comes out under id 0. A personId and a fromDate of 0 each drop their
  // condition, so with both at 0 the committed work of all persons and days is summed.
  std::string sql = "SELECT SUM(time) AS STime, actid FROM " + table_ + " WHERE Comitted = true ";
  if (personId > 0) sql += " AND personid = " + std::to_string(personId);
  // The start day itself is included.
  if (fromDate > 0) sql += " AND date >= '" + NorvaneSqlDate(fromDate) + "'";
  sql += " GROUP BY actid ORDER BY actid;";
  q_->OpenSQL(sql);
  sums.reserve(q_->RecordCount());
  for (q_->First(); !q_->Eof(); q_->Next()) sums.push_back({NorvaneIntOrZero(*q_, "actid"), NorvaneFloatOrZero(*q_, "STime")});
  return true;
}

bool TNorvaneReportedData::ReadCommentsFor(const std::vector<TNorvaneExtendedTimeEntryReference>& entries,
                                           std::vector<TNorvaneModel_IdStringPair>& comments) {
  // The size of comments on entry says how many are wanted, so the caller has to size it first.
  // The first n entries are looked up and later ones ignored; a size of 0 or above the number of
  // entries gives false without a query.
  const size_t n = comments.size();
  if (n == 0 || entries.size() < n) return false;
  std::string ids;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) ids += ", ";
    ids += std::to_string(entries[i].EntryID);
  }
  q_->OpenSQL("SELECT TimeReportId, comment FROM " + table_ + " WHERE TimeReportId IN (" + ids +
              ") ORDER BY TimeReportId;");
  size_t k = 0;
  // Rows arrive in id order, not in the order of entries. For the ids 9 and 4, comments[0] belongs
  // to 4 and comments[1] to 9, so match by the id in the pair, not by index. An unknown or
  // repeated id yields fewer rows, and the elements at the end then keep what they held before.
  for (q_->First(); !q_->Eof() && k < n; q_->Next(), ++k) {
    const db::Field comment = q_->FieldByName("comment");
    comments[k] = {NorvaneIntOrZero(*q_, "TimeReportId"), comment.IsNull() ? std::string() : comment.AsString()};
  }
  return true;
}

std::string TNorvaneReportedData::GetExportUserDataSQL(int32_t user) const {
  const std::string p = dialect_ == db::Dialect::PostgreSQL ? "quillon." : "";
  // The LEFT JOINs keep rows whose activity, project or work type is NULL; inner joins would drop
  // that work from the export.
  return "SELECT timestamp, date, time, actname, prjname, worktypename, comment, actstate, comitted, hourcost, "
         "problevel  FROM " +
         table_ + " LEFT JOIN " + p + "activities on activities.actid = reportedwork.actid    LEFT JOIN " + p +
         "projects on projects.prjid = reportedwork.prjid    LEFT JOIN " + p +
         "WorkType on WorkType.worktypeid = reportedwork.worktypeid  WHERE personid = " + std::to_string(user) + ";";
}

std::string TNorvaneReportedData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject,
                                                                 int32_t toUser) const {
  // Changes AssignedTo only, so the person in PersonId keeps the reported work. With fromUser 5
  // and forProject 0 the one condition is AssignedTo = 5, across all projects.
  std::vector<std::string> conditions;
  if (fromUser > 0) conditions.push_back("AssignedTo = " + std::to_string(fromUser));
  if (forProject > 0) conditions.push_back("PrjId = " + std::to_string(forProject));
  // Without a condition the UPDATE would reassign the whole table, so an empty text is returned
  // and there is nothing to run.
  if (conditions.empty()) return {};
  return "UPDATE " + table_ + " SET AssignedTo = " + std::to_string(toUser) + " WHERE " +
         NorvaneJoinConditions(conditions) + ";";
}

std::string TNorvaneReportedData::GetReassignWorkSQL(int32_t fromUser, int32_t forProject, int32_t toUser,
                                                     TDateTime beforeDate) const {
  // Adds just the table name; the ids and the date are passed on as given, without a check here.
  return MakeReassignWorkSQL(table_, fromUser, forProject, toUser, beforeDate);
}

std::string TNorvaneReportedData::GetDeleteWorkSQL(int32_t user, int32_t forProject, TDateTime beforeDate) const {
  // Nothing is deleted until the caller runs the returned text.
  return MakeDeleteWorkSQL(table_, user, forProject, beforeDate);
}

}  // namespace quillon
