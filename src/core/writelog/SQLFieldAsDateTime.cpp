/*
 * Reads a query field as a date-time, whether the value arrives typed or as ISO text; text that
 * does not parse raises a DatabaseError quoting it.
 */
#include "core/writelog/SQLFieldAsDateTime.h"

#include <optional>
#include <string>

#include "core/db/DatabaseError.h"

namespace quillon {

TDateTime SQLFieldAsDateTime(const db::Query& q, std::string_view fieldName) {
  const db::Field field = q.FieldByName(fieldName);
  const db::Value& value = field.AsValue();
  // Tested first, so a null gives 0 whatever the field's type.
  if (value.IsNull()) return 0;
  if (value.Type() == db::FieldType::DateTime) return value.AsDateTime();
  const std::string text = value.AsText();
  const std::optional<TDateTime> parsed = ParseIsoDateTime(text);
  if (!parsed) {
    throw db::DatabaseError("Field \"" + std::string(fieldName) + "\" holds no time stamp: \"" + text + "\"");
  }
  return *parsed;
}

}  // namespace quillon
