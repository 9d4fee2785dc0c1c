#pragma once

#include <string>

namespace quillon {

// "INSERT INTO t (a, b) ( SELECT ... );" in the form SQLite accepts: the parentheses around the
// SELECT removed ("INSERT INTO t (a, b)  SELECT ... ;"). A text without "( SELECT" is returned as is.
// Pure.
inline std::string NorvaneSqliteInsertSelect(std::string sql) {
  const size_t open = sql.find("( SELECT");
  const size_t close = sql.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return sql;
  sql.erase(close, 1);
  sql.erase(open, 1);
  return sql;
}

}  // namespace quillon
