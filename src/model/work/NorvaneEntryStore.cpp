/*
 * Reads entry rows into objects, sums and counts them, and binds their columns for writing. The
 * field readers turn NULL into a zero value, and NorvaneReadTimeEntry and NorvaneReadWorkCount
 * build on them. A where text is placed directly after "WHERE", so it must start with a space and
 * not be empty; NorvaneReadFilter supplies " TRUE" for an empty one. The query passed in is shared
 * state: opening a statement replaces the record the field readers look at.
 */
#include "model/work/NorvaneEntryStore.h"

namespace quillon {

int32_t NorvaneIntOrZero(const db::Query& q, const char* name) {
  const db::Field f = q.FieldByName(name);
  return f.IsNull() ? 0 : f.AsInteger();
}

float NorvaneFloatOrZero(const db::Query& q, const char* name) {
  const db::Field f = q.FieldByName(name);
  return f.IsNull() ? 0.0f : static_cast<float>(f.AsFloat());
}

bool NorvaneBoolOrFalse(const db::Query& q, const char* name) {
  const db::Field f = q.FieldByName(name);
  return f.IsNull() ? false : f.AsBoolean();
}

TDateTime NorvaneDateOrZero(const db::Query& q, const char* name) {
  const db::Field f = q.FieldByName(name);
  return f.IsNull() ? 0.0 : f.AsDateTime();
}

void NorvaneReadTimeEntry(const db::Query& q, INorvaneTimeEntry& entry) {
  entry.SetPersonId(NorvaneIntOrZero(q, "PersonId"));
  entry.SetActId(NorvaneIntOrZero(q, "ActId"));
  entry.SetWorkTypeId(NorvaneIntOrZero(q, "WorkTypeId"));
  entry.SetDate(NorvaneDateOrZero(q, "Date"));
  entry.SetTime(NorvaneFloatOrZero(q, "Time"));
  entry.SetBillable(NorvaneBoolOrFalse(q, "Billable"));
  entry.SetPrjId(NorvaneIntOrZero(q, "PrjId"));
}

double NorvaneReadWorkSum(db::Query& q, const std::string& table, const std::string& where) {
  q.OpenSQL("SELECT SUM(Time) AS Total FROM " + table + " WHERE" + where + ";");
  q.First();
  // A SUM without GROUP BY gives one row even when no entry matches, with NULL as the total, so it
  // is the NULL test below that then yields 0.
  if (q.Eof()) return 0;
  const db::Field total = q.FieldByName("Total");
  return total.IsNull() ? 0.0 : total.AsFloat();
}

int32_t NorvaneReadWorkCount(db::Query& q, const std::string& table, const std::string& where, float& total) {
  q.OpenSQL("SELECT SUM(Time) AS Total, COUNT(Time) AS EntryCount FROM " + table + " WHERE" + where + ";");
  total = 0;
  q.First();
  if (q.Eof()) return 0;
  total = NorvaneFloatOrZero(q, "Total");
  return NorvaneIntOrZero(q, "EntryCount");
}

std::string NorvaneEntryStorePrivileges(TNorvaneDataRoles role) {
  switch (static_cast<int>(role)) {
    case 1:
    case 2:
      return "SELECT, INSERT, UPDATE, DELETE";
    case 3:
      return "ALL PRIVILEGES";
    default:
      return {};
  }
}

bool NorvaneReplaceWorkType(db::Query& q, const std::string& table, int32_t oldWorkTypeId, int32_t newWorkTypeId) {
  q.Clear();
  q.ExecSQL("UPDATE " + table + " SET WorkTypeId = " + std::to_string(newWorkTypeId) +
            " WHERE WorkTypeId = " + std::to_string(oldWorkTypeId) + ";");
  return q.RowsAffected() > 0;
}

void NorvaneBindTimeEntryColumns(db::Query& q, TDateTime date, float time, int32_t personId, bool billable, size_t k) {
  // Indexes count from 0 while the parameter names count from 1: index 0 is :P1 and index 6 is
  // :P7. Indexes 3 to 5 are left for the caller.
  q.SetParam(size_t{0}, db::Value::FromDateTime(DateOf(date)), k);
  q.SetParam(1, db::Value(static_cast<double>(time)), k);
  q.SetParam(2, db::Value(personId), k);
  q.SetParam(6, db::Value(billable), k);
}

}  // namespace quillon
