#pragma once

#include <string_view>

#include "core/DateTime.h"
#include "core/db/Query.h"

namespace quillon {

// The named field of the query's current record as a date-time: a time stamp (or date) field as it
// is, a NULL field as 0. A field that is no time stamp (the demo edition's SQLite stores time stamps
// as text) is read as text in the form "YYYY-MM-DD hh:mm:ss" (fractions of a second allowed).
// Throws db::DatabaseError for an unknown field, no current record, or a text in no such form.
TDateTime SQLFieldAsDateTime(const db::Query& q, std::string_view fieldName);

}  // namespace quillon
