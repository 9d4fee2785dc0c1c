#include "core/db/Query.h"

#include <algorithm>
#include <cctype>

#include "core/db/DatabaseError.h"

namespace quillon::db {

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Characters of a parameter name: as in SQLite, every byte of a multi-byte UTF-8 character counts.
bool IsParamNameChar(char c) { return IsNameChar(c) || static_cast<unsigned char>(c) >= 0x80; }

// Characters that continue an SQL identifier or number: a "$" right after one of them does not open
// a dollar quote ("a$b"), nor does a ":" open a parameter inside a PostgreSQL array subscript
// ("arr[1:2]", "arr[lo:hi]").
bool IsWordChar(char c) { return IsNameChar(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Index just past a quoted run that starts at `start` (the opening quote). A doubled closing quote
// stands for itself; with backslash escapes (E'...') a backslash takes the next character. An
// unterminated run ends at the end of the text.
size_t SkipQuoted(std::string_view sql, size_t start, char close, bool backslashEscapes) {
  size_t i = start + 1;
  while (i < sql.size()) {
    const char c = sql[i];
    if (backslashEscapes && c == '\\') {
      i += 2;
    } else if (c == close) {
      if (i + 1 < sql.size() && sql[i + 1] == close) {
        i += 2;
      } else {
        return i + 1;
      }
    } else {
      ++i;
    }
  }
  return sql.size();
}

size_t SkipBlockComment(std::string_view sql, size_t start, bool nested) {
  int depth = 0;
  size_t i = start;
  while (i + 1 < sql.size()) {
    if (sql[i] == '/' && sql[i + 1] == '*' && (nested || depth == 0)) {
      ++depth;
      i += 2;
    } else if (sql[i] == '*' && sql[i + 1] == '/') {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return sql.size();
}

// When a dollar quote ("$$" or "$tag$") opens at `start`, the index just past its closing tag;
// otherwise `start` itself.
size_t SkipDollarQuoted(std::string_view sql, size_t start) {
  size_t i = start + 1;
  if (i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i]))) return start;  // "$1" is a placeholder
  while (i < sql.size() && (IsNameChar(sql[i]) || static_cast<unsigned char>(sql[i]) >= 0x80)) ++i;
  if (i >= sql.size() || sql[i] != '$') return start;
  const std::string_view tag = sql.substr(start, i + 1 - start);
  const size_t close = sql.find(tag, i + 1);
  return close == std::string_view::npos ? sql.size() : close + tag.size();
}

[[noreturn]] void ThrowNoSuchParam(std::string_view name) {
  throw DatabaseError("Parameter \"" + std::string(name) + "\" not found");
}

}  // namespace

ParsedSql ParseNamedParameters(std::string_view sql, Dialect dialect) {
  ParsedSql parsed;
  std::string& out = parsed.nativeSql;
  out.reserve(sql.size() + 16);
  const bool pg = dialect == Dialect::PostgreSQL;
  // Open "[" of PostgreSQL array subscripts (SQLite's brackets quote identifiers and are skipped whole).
  int subscriptDepth = 0;
  size_t i = 0;
  // Copies the text from i up to `end` unchanged.
  const auto copyTo = [&](size_t end) {
    out.append(sql.substr(i, end - i));
    i = end;
  };
  while (i < sql.size()) {
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    const bool afterWord = i > 0 && IsWordChar(sql[i - 1]);
    if (c == '\'') {
      copyTo(SkipQuoted(sql, i, '\'', false));
    } else if ((c == 'E' || c == 'e') && next == '\'' && !afterWord) {
      copyTo(SkipQuoted(sql, i + 1, '\'', true));
    } else if (c == '"') {
      copyTo(SkipQuoted(sql, i, '"', false));
    } else if (!pg && c == '`') {
      copyTo(SkipQuoted(sql, i, '`', false));
    } else if (!pg && c == '[') {
      const size_t close = sql.find(']', i + 1);
      copyTo(close == std::string_view::npos ? sql.size() : close + 1);
    } else if (c == '-' && next == '-') {
      const size_t lineEnd = sql.find('\n', i);
      copyTo(lineEnd == std::string_view::npos ? sql.size() : lineEnd);
    } else if (c == '/' && next == '*') {
      copyTo(SkipBlockComment(sql, i, pg));
    } else if (c == '$' && !afterWord) {
      const size_t end = SkipDollarQuoted(sql, i);
      copyTo(end == i ? i + 1 : end);
    } else if (c == ':' && next == ':') {
      copyTo(i + 2);
    } else if (c == ':' && IsParamNameChar(next) && !(afterWord && subscriptDepth > 0)) {
      // Like SQLite's own tokenizer, a parameter may follow a word directly ("THEN:P0", "LIKE:P1").
      size_t end = i + 1;
      while (end < sql.size() && IsParamNameChar(sql[end])) ++end;
      const std::string_view name = sql.substr(i + 1, end - i - 1);
      size_t position = 0;
      while (position < parsed.paramNames.size() && !EqualsNoCase(parsed.paramNames[position], name)) ++position;
      if (position == parsed.paramNames.size()) parsed.paramNames.emplace_back(name);
      // PostgreSQL reads "THEN$1" as one identifier.
      if (pg && afterWord) out += ' ';
      out += Placeholder(dialect, position);
      i = end;
    } else {
      if (pg && c == '[') ++subscriptDepth;
      if (pg && c == ']' && subscriptDepth > 0) --subscriptDepth;
      out += c;
      ++i;
    }
  }
  return parsed;
}

Query::Query(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
  if (!connection_) throw DatabaseError("A query needs a connection");
}

void Query::SetSQL(std::string sql) {
  Close();
  ParsedSql parsed = ParseNamedParameters(sql, connection_->GetDialect());
  sql_ = std::move(sql);
  nativeSql_ = std::move(parsed.nativeSql);
  paramNames_ = std::move(parsed.paramNames);
  declaredTypes_.assign(paramNames_.size(), FieldType::Unknown);
  arraySize_ = 1;
  values_.assign(1, std::vector<Value>(paramNames_.size()));
  result_ = {};
}

void Query::Clear() {
  Close();
  sql_.clear();
  nativeSql_.clear();
  paramNames_.clear();
  declaredTypes_.clear();
  arraySize_ = 1;
  values_.assign(1, {});
  result_ = {};
}

size_t Query::ParamIndex(std::string_view name) const {
  if (name.starts_with(':')) name.remove_prefix(1);
  for (size_t i = 0; i < paramNames_.size(); ++i) {
    if (EqualsNoCase(paramNames_[i], name)) return i;
  }
  ThrowNoSuchParam(name);
}

void Query::SetArraySize(size_t size) {
  // Element 0 stays so that Open can run with an array size of 0.
  values_.resize(std::max<size_t>(size, 1), std::vector<Value>(paramNames_.size()));
  arraySize_ = size;
}

void Query::SetParam(std::string_view name, Value value, size_t element) {
  SetParam(ParamIndex(name), std::move(value), element);
}

void Query::SetParam(size_t position, Value value, size_t element) {
  if (position >= paramNames_.size()) ThrowNoSuchParam(std::to_string(position));
  if (element >= arraySize_) {
    throw DatabaseError("Parameter element " + std::to_string(element) + " is beyond the array size " +
                        std::to_string(arraySize_));
  }
  values_[element][position] = std::move(value);
}

void Query::SetParamType(std::string_view name, FieldType type) { SetParamType(ParamIndex(name), type); }

void Query::SetParamType(size_t position, FieldType type) {
  if (position >= paramNames_.size()) ThrowNoSuchParam(std::to_string(position));
  declaredTypes_[position] = type;
}

const Value& Query::Param(std::string_view name, size_t element) const {
  const size_t position = ParamIndex(name);
  if (element >= arraySize_) {
    throw DatabaseError("Parameter element " + std::to_string(element) + " is beyond the array size " +
                        std::to_string(arraySize_));
  }
  return values_[element][position];
}

BoundStatement Query::Bind(size_t elements) const {
  BoundStatement statement;
  statement.sql = nativeSql_;
  statement.paramTypes.resize(paramNames_.size(), FieldType::Unknown);
  for (size_t p = 0; p < paramNames_.size(); ++p) {
    // The declared type; else the type of the first non-NULL element; else that of a typed NULL.
    FieldType type = declaredTypes_[p];
    for (size_t e = 0; e < elements && type == FieldType::Unknown; ++e) {
      if (!values_[e][p].IsNull()) type = values_[e][p].Type();
    }
    for (size_t e = 0; e < elements && type == FieldType::Unknown; ++e) type = values_[e][p].Type();
    statement.paramTypes[p] = type;
  }
  if (!paramNames_.empty() || elements > 1) {
    statement.rows.assign(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(elements));
  }
  return statement;
}

void Query::Run(bool wantRows) {
  Close();
  result_ = {};
  if (nativeSql_.empty()) throw DatabaseError("The query has no SQL text");
  const size_t elements = wantRows ? 1 : arraySize_;
  if (elements == 0) return;
  result_ = connection_->Run(Bind(elements));
  active_ = !result_.columnNames.empty();
}

void Query::Open() { Run(true); }

void Query::Execute() { Run(false); }

void Query::ExecSQL(std::string sql) {
  Clear();
  // Run as written: a colon in the text is not a parameter here.
  nativeSql_ = sql;
  sql_ = std::move(sql);
  Run(false);
}

void Query::OpenSQL(std::string sql) {
  Clear();
  nativeSql_ = sql;
  sql_ = std::move(sql);
  Run(true);
}

void Query::Close() {
  active_ = false;
  record_ = 0;
  result_.cells.clear();
  result_.columnNames.clear();
  result_.rowCount = 0;
}

std::optional<Field> Query::FindField(std::string_view name) const {
  for (size_t i = 0; i < result_.columnNames.size(); ++i) {
    if (EqualsNoCase(result_.columnNames[i], name)) return Fields(i);
  }
  return std::nullopt;
}

Field Query::FieldByName(std::string_view name) const {
  std::optional<Field> field = FindField(name);
  if (!field) throw DatabaseError("Field \"" + std::string(name) + "\" not found");
  return *field;
}

Field Query::Fields(size_t index) const {
  if (index >= result_.columnNames.size()) {
    throw DatabaseError("Field index " + std::to_string(index) + " is out of range");
  }
  if (record_ >= result_.rowCount) throw DatabaseError("No current record");
  return Field(result_.Cell(record_, index), result_.columnNames[index]);
}

}  // namespace quillon::db
