/*
 * Builds, cuts and rewrites SQL statements as plain text, without running them or touching a
 * database. One replacing helper carries both the schema prefix removal and the line separator
 * conversion. Splitting an UPDATE is a single left-to-right scan that relies on whole-word keyword
 * matching, while the statement builders paste table names, column names and conditions in exactly
 * as given. Results depend on the arguments alone, so the functions can be called in any order.
 */
#include "core/data/NorvaneDataSQL.h"

#include <cctype>

namespace quillon {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one matches at every
// position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = text.find(from);
  while (at != std::string::npos) {
    text.replace(at, from.size(), to);
    at = text.find(from, at + to.size());
  }
}

}  // namespace

std::string_view NorvaneSchemaPrefix(db::Dialect dialect) {
  return dialect == db::Dialect::PostgreSQL ? kNorvaneSchemaPrefix : std::string_view();
}

std::string NorvaneWithoutSchemaPrefix(std::string_view sql) {
  std::string text(sql);
  ReplaceAll(text, kNorvaneSchemaPrefix, "");
  return text;
}

std::string NorvaneReplaceLineSeparators(std::string text) {
  ReplaceAll(text, "\xE2\x80\xA9", "\n");  // U+2029
  ReplaceAll(text, "\xE2\x80\xA8", "\n");  // U+2028
  return text;
}

TNorvaneUpdateStatement NorvaneChooseUpdateStatement(size_t dataCount, size_t positionCount) {
  if ((dataCount > 0 && positionCount > 0) || dataCount == positionCount) return TNorvaneUpdateStatement::Full;
  // Past the first test exactly one count is 0. Counts 3 and 2 gave Full above; 0 and 4 give
  // Position here, 5 and 0 fall through to Data.
  if (dataCount == 0) return TNorvaneUpdateStatement::Position;
  return TNorvaneUpdateStatement::Data;
}

namespace {

// The cast matters because isalnum is undefined for negative char values, which bytes of UTF-8
// text can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::string Trimmed(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  return std::string(text.substr(begin, end - begin));
}

// Whether the keyword (upper case) stands as a word at i.
bool KeywordAt(std::string_view sql, size_t i, std::string_view keyword) {
  if (i + keyword.size() > sql.size()) return false;
  // Checking both neighbours keeps the SET inside OFFSET or SETTINGS from counting as the keyword.
  if (i > 0 && IsWordChar(sql[i - 1])) return false;
  if (i + keyword.size() < sql.size() && IsWordChar(sql[i + keyword.size()])) return false;
  for (size_t k = 0; k < keyword.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(sql[i + k])) != keyword[k]) return false;
  }
  return true;
}

}  // namespace

// For "UPDATE t SET a = f(x, y), b = 2 WHERE Id = 3" the assignments are "a = f(x, y)" and "b =
// 2", and Tail is "WHERE Id = 3".
std::optional<TNorvaneUpdateParts> NorvaneSplitUpdate(std::string_view sql) {
  size_t start = 0;
  while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])) != 0) ++start;
  if (!KeywordAt(sql, start, "UPDATE")) return std::nullopt;
  TNorvaneUpdateParts parts;
  size_t setEnd = std::string_view::npos;
  size_t itemStart = 0;
  int depth = 0;
  for (size_t i = start; i < sql.size(); ++i) {
    const char c = sql[i];
    // Jumps to the closing quote so that commas, parentheses and keywords inside quotes are
    // ignored. A doubled quote, as in 'it''s', simply reads as two adjacent quoted pieces.
    if (c == '\'' || c == '"') {
      const size_t close = sql.find(c, i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      i = close;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth != 0) continue;
    if (setEnd == std::string_view::npos) {
      if (KeywordAt(sql, i, "SET")) {
        setEnd = i + 3;
        itemStart = setEnd;
        parts.Head = std::string(sql.substr(0, setEnd)) + " ";
      }
      continue;
    }
    if (c == ',') {
      parts.Assignments.push_back(Trimmed(sql.substr(itemStart, i - itemStart)));
      itemStart = i + 1;
    } else if (KeywordAt(sql, i, "WHERE")) {
      parts.Assignments.push_back(Trimmed(sql.substr(itemStart, i - itemStart)));
      parts.Tail = std::string(sql.substr(i));
      // An empty item, as a doubled or trailing comma leaves, rejects the whole statement.
      for (const std::string& item : parts.Assignments) {
        if (item.empty()) return std::nullopt;
      }
      return parts;
    }
  }
  return std::nullopt;
}

std::string NorvaneJoinConditions(const std::vector<std::string>& conditions) {
  std::string joined;
  for (const std::string& condition : conditions) {
    if (!joined.empty()) joined += " AND ";
    joined += condition;
  }
  return joined;
}

std::string NorvaneReassignResponsibilitiesSQL(std::string_view qualifiedTable, std::string_view column,
                                               int32_t fromUser, int32_t forProject, int32_t toUser,
                                               std::string_view projectColumn) {
  std::vector<std::string> conditions;
  // User 7, project 0 and new user 9 give only the column condition: SET c = 9 WHERE c = 7.
  if (fromUser > 0) conditions.push_back(std::string(column) + " = " + std::to_string(fromUser));
  if (forProject > 0) conditions.push_back(std::string(projectColumn) + " = " + std::to_string(forProject));
  if (conditions.empty()) return {};
  return "UPDATE " + std::string(qualifiedTable) + " SET " + std::string(column) + " = " + std::to_string(toUser) +
         " WHERE " + NorvaneJoinConditions(conditions) + ";";
}

bool NorvaneSameName(std::string_view a, std::string_view b) {
  // Equal lengths let the loop index both names by one counter.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Only non-negative days need an explicit plus, as to_string already writes the minus: 5 becomes
// '+5 DAY', -3 becomes '-3 DAY'.
std::string NorvaneShiftDateColumnSQL(std::string_view table, std::string_view column, int32_t days,
                                      std::string_view condition) {
  const std::string col(column);
  // The modifier is a string literal in single quotes: a double-quoted one is an identifier in SQL
  // and only a fallback in SQLite.
  std::string sql = "UPDATE " + std::string(table) + " SET " + col + " = datetime(" + col + ", '" +
                    (days >= 0 ? "+" : "") + std::to_string(days) + " DAY') WHERE " + col +
                    " IS NOT NULL AND julianday(" + col + ") > julianday('1899-12-30')";
  if (!condition.empty()) sql += " AND " + std::string(condition);
  return sql + ";";
}

}  // namespace quillon
