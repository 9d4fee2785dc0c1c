#pragma once

// The reading and writing both dated-entry stores (TNorvaneReportedData, TNorvaneFutureData) do the
// same way: NULL-tolerant field reads, the common entry columns, the sum and count of a filter,
// appending the rows of a read to a list, binding the common entry columns of an array insert.
// Every function runs on the thread that owns the query it is given and passes database failures
// on as db::DatabaseError.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/db/Query.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

// The value of the named field of q's current record; NULL reads as 0, 0.0, false.
int32_t NorvaneIntOrZero(const db::Query& q, const char* name);
float NorvaneFloatOrZero(const db::Query& q, const char* name);
bool NorvaneBoolOrFalse(const db::Query& q, const char* name);
TDateTime NorvaneDateOrZero(const db::Query& q, const char* name);

// Sets PersonId, ActId, WorkTypeId, Date, Time, Billable and PrjId of entry from q's current record.
void NorvaneReadTimeEntry(const db::Query& q, INorvaneTimeEntry& entry);

// Opens "SELECT SUM(Time) AS Total FROM <table> WHERE<where>;" and returns the total (0 when none).
double NorvaneReadWorkSum(db::Query& q, const std::string& table, const std::string& where);
// Opens "SELECT SUM(Time) AS Total, COUNT(Time) AS EntryCount FROM <table> WHERE<where>;": the
// count, and the total hours in total (0 and 0 when none).
int32_t NorvaneReadWorkCount(db::Query& q, const std::string& table, const std::string& where, float& total);

// Opens sql on q and appends fromRecord(q) for each row to list.
template <class TList, class TFromRecord>
void NorvaneAppendEntries(db::Query& q, const std::string& sql, TList& list, TFromRecord fromRecord) {
  q.OpenSQL(sql);
  for (q.First(); !q.Eof(); q.Next()) list.push_back(fromRecord(q));
}

// Role 1 and 2: "SELECT, INSERT, UPDATE, DELETE"; 3: "ALL PRIVILEGES"; else empty.
std::string NorvaneEntryStorePrivileges(TNorvaneDataRoles role);

// "UPDATE <table> SET WorkTypeId = new WHERE WorkTypeId = old;" on q (cleared first). True when any
// row changed.
bool NorvaneReplaceWorkType(db::Query& q, const std::string& table, int32_t oldWorkTypeId, int32_t newWorkTypeId);

// Binds :P1 … :P3 and :P7 of element k: Date (the day only), Time, PersonId, Billable. The callers
// bind ActId, PrjId and WorkTypeId (:P4 … :P6) by their own rules for NULL.
void NorvaneBindTimeEntryColumns(db::Query& q, TDateTime date, float time, int32_t personId, bool billable, size_t k);

}  // namespace quillon
