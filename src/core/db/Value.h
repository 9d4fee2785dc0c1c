#pragma once

// A typed value that travels to the database as a statement parameter or comes back as a field.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/DateTime.h"

namespace quillon::db {

enum class FieldType : uint8_t { Unknown, Int32, Int64, Double, Bool, Text, DateTime };

class Value {
 public:
  // A NULL whose type is not known; binds as an untyped NULL.
  Value() = default;
  Value(int32_t v) : type_(FieldType::Int32), data_(static_cast<int64_t>(v)) {}
  Value(int64_t v) : type_(FieldType::Int64), data_(v) {}
  Value(double v) : type_(FieldType::Double), data_(v) {}
  Value(bool v) : type_(FieldType::Bool), data_(v) {}
  Value(std::string v) : type_(FieldType::Text), data_(std::move(v)) {}
  Value(std::string_view v) : Value(std::string(v)) {}
  Value(const char* v) : Value(std::string(v)) {}

  static Value Null(FieldType type) {
    Value v;
    v.type_ = type;
    return v;
  }
  static Value FromDateTime(TDateTime days) {
    Value v(days);
    v.type_ = FieldType::DateTime;
    return v;
  }

  FieldType Type() const { return type_; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }

  // Conversions used by field getters. A NULL reads as 0, false, "" or date 0. A text that does not
  // hold the asked type throws DatabaseError ("Cannot convert ...").
  int32_t AsInt32() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  bool AsBool() const;
  std::string AsText() const;
  TDateTime AsDateTime() const;

  bool operator==(const Value& other) const = default;

 private:
  FieldType type_ = FieldType::Unknown;
  // Integers of both widths are kept as int64; a date-time is kept as its day count.
  std::variant<std::monostate, int64_t, double, bool, std::string> data_;
};

}  // namespace quillon::db
