#pragma once

// SQL text with named parameters, run on one connection.
//
// Parameters are written ":name" (":P0", ":P1", ":SID", ":47", …). They are bound by position in
// the order of first appearance, so a name used twice binds the same value. "::" (a PostgreSQL
// cast), PostgreSQL array subscripts ("a[lo:hi]"), string literals, quoted identifiers, dollar-quoted
// bodies and comments are never taken for parameters.
//
// A query holds ArraySize() elements of parameter values. Execute() runs the statement once per
// element: more than one element runs as array DML in one round trip inside a transaction. An
// element whose value was never set binds NULL of the parameter's declared type (SetParamType), or
// of the type the other elements give it.
//
// Results are fetched whole; fields are read by name (case-insensitive) or by index at the
// current record. Not thread-safe: one thread uses a query at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/Connection.h"
#include "core/db/Value.h"

namespace quillon::db {

class Query;

// A field of the current record. Valid until the query is run again or closed.
class Field {
 public:
  Field(const Value& value, const std::string& name) : value_(value), name_(name) {}
  bool IsNull() const { return value_.IsNull(); }
  int32_t AsInteger() const { return value_.AsInt32(); }
  int64_t AsLargeInt() const { return value_.AsInt64(); }
  double AsFloat() const { return value_.AsDouble(); }
  bool AsBoolean() const { return value_.AsBool(); }
  std::string AsString() const { return value_.AsText(); }
  TDateTime AsDateTime() const { return value_.AsDateTime(); }
  const Value& AsValue() const { return value_; }
  const std::string& Name() const { return name_; }

 private:
  const Value& value_;
  const std::string& name_;
};

class Query {
 public:
  explicit Query(std::shared_ptr<Connection> connection);
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Connection& GetConnection() const { return *connection_; }
  const std::shared_ptr<Connection>& SharedConnection() const { return connection_; }

  // Replaces the statement: parameters are parsed anew, the array size goes back to 1, every value
  // is cleared and any result is closed. An empty text leaves an empty query.
  void SetSQL(std::string sql);
  const std::string& SQL() const { return sql_; }
  bool IsEmpty() const { return sql_.empty(); }
  // Empties the SQL, the parameters and the result.
  void Clear();

  size_t ParamCount() const { return paramNames_.size(); }
  const std::vector<std::string>& ParamNames() const { return paramNames_; }
  // Position of a parameter name (case-insensitive, without the colon); throws DatabaseError when absent.
  size_t ParamIndex(std::string_view name) const;

  // Number of parameter elements; existing values are kept, new elements are unset. With 0,
  // Execute runs nothing and Open still runs element 0.
  void SetArraySize(size_t size);
  size_t ArraySize() const { return arraySize_; }

  void SetParam(std::string_view name, Value value, size_t element = 0);
  void SetParam(size_t position, Value value, size_t element = 0);
  // The type an unset or NULL element of the parameter binds as.
  void SetParamType(std::string_view name, FieldType type);
  void SetParamType(size_t position, FieldType type);
  const Value& Param(std::string_view name, size_t element = 0) const;

  // Runs the statement with element 0 and keeps the rows it returns. Throws DatabaseError. A
  // statement that returns no rows leaves the query inactive (Active() false) without an error.
  void Open();
  // Runs the statement over every element (see above). Throws DatabaseError; on failure nothing of
  // the array is committed unless the caller's own transaction goes on.
  void Execute();
  // Runs a statement text as written (a colon in it is not a parameter); replaces the query's SQL
  // and parameters. Convenience for one-off statements. Throws DatabaseError.
  void ExecSQL(std::string sql);
  void OpenSQL(std::string sql);

  // Rows affected by the last Execute or Open (summed over the elements of an array).
  int64_t RowsAffected() const { return result_.rowsAffected; }

  // The result of the last Open (or of an Execute whose statement returned rows).
  bool Active() const { return active_; }
  void Close();
  size_t RecordCount() const { return result_.rowCount; }
  size_t FieldCount() const { return result_.ColumnCount(); }
  bool Eof() const { return record_ >= result_.rowCount; }
  void First() { record_ = 0; }
  void Next() { ++record_; }
  // Fields of the current record. FieldByName throws DatabaseError for an unknown name, FindField
  // returns nothing for one; all three throw DatabaseError when there is no current record (Eof).
  Field FieldByName(std::string_view name) const;
  std::optional<Field> FindField(std::string_view name) const;
  Field Fields(size_t index) const;

 private:
  // Runs element 0 (wantRows) or every element, keeping the result.
  void Run(bool wantRows);
  // The statement with the values of the first `elements` elements.
  BoundStatement Bind(size_t elements) const;

  std::shared_ptr<Connection> connection_;
  std::string sql_;
  std::string nativeSql_;
  std::vector<std::string> paramNames_;
  std::vector<FieldType> declaredTypes_;
  size_t arraySize_ = 1;
  // values_[element][position]; an element shorter than the parameter list leaves the rest unset.
  std::vector<std::vector<Value>> values_;
  ResultSet result_;
  size_t record_ = 0;
  bool active_ = false;
};

// Splits SQL with ":name" parameters into the dialect's positional form. Exposed for tests.
struct ParsedSql {
  std::string nativeSql;
  std::vector<std::string> paramNames;
};
ParsedSql ParseNamedParameters(std::string_view sql, Dialect dialect);

}  // namespace quillon::db
