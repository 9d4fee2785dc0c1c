#pragma once

// Declarative description of one column of a table object: how a read gives the column to the row
// (through the row's setter) and how a save binds it from the row (through its getter).
//
// A table lists its columns once, in the parameter order of its UPDATE statement (the key, bound
// from the row's id, always comes last and is not listed); the same list, or the order named in
// the description's ReadOrder, drives the reads. Columns that are read but not written (a column
// the server stamps) are .NotBound(); values bound but not read (computed at save time) are
// .NotRead() or BindOnly.
//
// Example (a project row):
//   using C = TNorvaneColumns<TNorvaneProjectsItem>;
//   C::Text("PrjName", &INorvaneProjectsItem::SetPrjName, &INorvaneProjectsItem::GetPrjName),
//   C::MultiLineText("Description", &INorvaneProjectsItem::SetDescription, &INorvaneProjectsItem::GetDescription),
//   C::Reference("Category", &INorvaneProjectsItem::SetCategory, &INorvaneProjectsItem::GetCategory),
//   C::Enumeration("PrjStatus", &INorvaneProjectsItem::SetPrjStatus, &INorvaneProjectsItem::GetPrjStatus),

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/DateTime.h"
#include "core/data/NorvaneDataSQL.h"
#include "core/db/Query.h"
#include "core/db/Value.h"

namespace quillon {

// Which UPDATE of a positioned table writes the column: the data statement or the position
// statement (the full statement writes both). Non-positioned tables use Data only.
enum class TNorvaneColumnPart : uint8_t { Data, Position };

struct TNorvaneReadOptions {
  // Main-plan reads turn the line separators of multi-line text columns into line feeds; the
  // scenario reads take the text as stored.
  bool ReplaceLineSeparators = true;
};

template <class Row>
struct TNorvaneColumn {
  // Gives the field of the same name to the row.
  using TReadField = std::function<void(Row&, const db::Field&, const TNorvaneReadOptions&)>;
  // A read step that looks at the whole current record (several fields, a guarded block, a
  // recomputation from values set before).
  using TReadRecord = std::function<void(Row&, const db::Query&, const TNorvaneReadOptions&)>;
  // The parameter value of the row whose id is given; a NULL value leaves the element unset, so it
  // goes as NULL of DeclaredType.
  using TBind = std::function<db::Value(const Row&, int32_t id)>;

  // The SQL column (matched case-insensitively against the result's field names); for a read step
  // without a column, a label that ReadOrder may name.
  std::string Name;
  TNorvaneColumnPart Part = TNorvaneColumnPart::Data;
  // Declared on the statement's parameter before the rows are filled, so that an unset element
  // binds NULL of this type. Unknown: the bound values give the type.
  db::FieldType DeclaredType = db::FieldType::Unknown;
  TReadField ReadField;
  TReadRecord ReadRecord;
  TBind Bind;

  bool IsRead() const { return static_cast<bool>(ReadField) || static_cast<bool>(ReadRecord); }
  bool IsBound() const { return static_cast<bool>(Bind); }

  // The column is read but never written by the UPDATE.
  TNorvaneColumn NotBound() && {
    Bind = nullptr;
    return std::move(*this);
  }
  // The column is written but not read (the read takes it elsewhere, or not at all).
  TNorvaneColumn NotRead() && {
    ReadField = nullptr;
    ReadRecord = nullptr;
    return std::move(*this);
  }
};

// Factories of the usual column kinds. Set and Get are member-function pointers of the row or of
// one of its interfaces (or any callable taking the row); NULL fields read as 0, false, "" or date 0.
template <class Row>
struct TNorvaneColumns {
  using TColumn = TNorvaneColumn<Row>;

  // 32-bit integer.
  template <class Set, class Get>
  static TColumn Integer(std::string name, Set set, Get get) {
    return Make(std::move(name), [set](Row& row, const db::Field& f, const TNorvaneReadOptions&) {
      std::invoke(set, row, f.AsInteger());
    }, [get](const Row& row, int32_t) { return db::Value(static_cast<int32_t>(std::invoke(get, row))); });
  }

  // 64-bit integer (colours stored as bigint).
  template <class Set, class Get>
  static TColumn LargeInt(std::string name, Set set, Get get) {
    return Make(std::move(name), [set](Row& row, const db::Field& f, const TNorvaneReadOptions&) {
      std::invoke(set, row, f.AsLargeInt());
    }, [get](const Row& row, int32_t) { return db::Value(static_cast<int64_t>(std::invoke(get, row))); });
  }

  // A nullable reference to another row (or ScenarioId): NULL reads as 0; written only when
  // greater than 0, else NULL of integer type.
  template <class Set, class Get>
  static TColumn Reference(std::string name, Set set, Get get) {
    TColumn column = Integer(std::move(name), set, get);
    column.DeclaredType = db::FieldType::Int32;
    column.Bind = [get](const Row& row, int32_t) {
      const int32_t value = static_cast<int32_t>(std::invoke(get, row));
      return value > 0 ? db::Value(value) : db::Value::Null(db::FieldType::Int32);
    };
    return column;
  }

  // ReplacesId of a table with scenario copies: read as an integer (NULL as 0); written as the
  // row's ReplacesId when its ScenarioId is greater than 0, else as the row's own id.
  template <class Set, class Get, class GetScenarioId>
  static TColumn ReplacesId(std::string name, Set set, Get get, GetScenarioId getScenarioId) {
    TColumn column = Integer(std::move(name), set, get);
    column.DeclaredType = db::FieldType::Int32;
    column.Bind = [get, getScenarioId](const Row& row, int32_t id) {
      return db::Value(static_cast<int32_t>(std::invoke(getScenarioId, row)) > 0
                           ? static_cast<int32_t>(std::invoke(get, row))
                           : id);
    };
    return column;
  }

  // An enumeration stored as its ordinal.
  template <class Set, class Get>
  static TColumn Enumeration(std::string name, Set set, Get get) {
    using E = std::remove_cvref_t<std::invoke_result_t<Get, const Row&>>;
    static_assert(std::is_enum_v<E>, "Enumeration needs a getter returning an enumeration");
    return Make(std::move(name), [set](Row& row, const db::Field& f, const TNorvaneReadOptions&) {
      std::invoke(set, row, static_cast<E>(f.AsInteger()));
    }, [get](const Row& row, int32_t) {
      return db::Value(static_cast<int32_t>(static_cast<std::underlying_type_t<E>>(std::invoke(get, row))));
    });
  }

  // Double (or single) precision.
  template <class Set, class Get>
  static TColumn Float(std::string name, Set set, Get get) {
    return Make(std::move(name), [set](Row& row, const db::Field& f, const TNorvaneReadOptions&) {
      std::invoke(set, row, f.AsFloat());
    }, [get](const Row& row, int32_t) { return db::Value(static_cast<double>(std::invoke(get, row))); });
  }

  // PositionX or PositionY of a positioned table: a float written by the position statement.
  template <class Set, class Get>
  static TColumn Position(std::string name, Set set, Get get) {
    TColumn column = Float(std::move(name), set, get);
    column.Part = TNorvaneColumnPart::Position;
    return column;
  }

  template <class Set, class Get>
  static TColumn Boolean(std::string name, Set set, Get get) {
    return Make(std::move(name), [set](Row& row, const db::Field& f, const TNorvaneReadOptions&) {
      std::invoke(set, row, f.AsBoolean());
    }, [get](const Row& row, int32_t) { return db::Value(static_cast<bool>(std::invoke(get, row))); });
  }

  // An SQL time stamp held as a TDateTime; a zero date-time goes as day 0 (1899-12-30).
  template <class Set, class Get>
  static TColumn Timestamp(std::string name, Set set, Get get) {
    return Make(std::move(name), [set](Row& row, const db::Field& f, const TNorvaneReadOptions&) {
      std::invoke(set, row, f.AsDateTime());
    }, [get](const Row& row, int32_t) { return db::Value::FromDateTime(static_cast<TDateTime>(std::invoke(get, row))); });
  }

  // Single-line text, stored and read as it is.
  template <class Set, class Get>
  static TColumn Text(std::string name, Set set, Get get) {
    return Make(std::move(name), [set](Row& row, const db::Field& f, const TNorvaneReadOptions&) {
      std::invoke(set, row, f.AsString());
    }, [get](const Row& row, int32_t) { return db::Value(std::string(std::invoke(get, row))); });
  }

  // Multi-line text (descriptions): main-plan reads turn U+2029 and then U+2028 into line feeds;
  // written as held.
  template <class Set, class Get>
  static TColumn MultiLineText(std::string name, Set set, Get get) {
    TColumn column = Text(std::move(name), set, get);
    column.ReadField = [set](Row& row, const db::Field& f, const TNorvaneReadOptions& options) {
      std::invoke(set, row, options.ReplaceLineSeparators ? NorvaneReplaceLineSeparators(f.AsString()) : f.AsString());
    };
    return column;
  }

  // Any other column: a field reader and a binder of the table's own.
  static TColumn Custom(std::string name, db::FieldType declaredType, typename TColumn::TReadField read,
                        typename TColumn::TBind bind) {
    TColumn column = Make(std::move(name), std::move(read), std::move(bind));
    column.DeclaredType = declaredType;
    return column;
  }

  // A value bound at save time that is not a read column (a time stamp taken now, a derived value).
  static TColumn BindOnly(std::string name, db::FieldType declaredType, typename TColumn::TBind bind) {
    return Custom(std::move(name), declaredType, nullptr, std::move(bind));
  }

  // A read step over the whole record (see TReadRecord); never bound.
  static TColumn ReadStep(std::string label, typename TColumn::TReadRecord read) {
    TColumn column;
    column.Name = std::move(label);
    column.ReadRecord = std::move(read);
    return column;
  }

 private:
  static TColumn Make(std::string name, typename TColumn::TReadField read, typename TColumn::TBind bind) {
    TColumn column;
    column.Name = std::move(name);
    column.ReadField = std::move(read);
    column.Bind = std::move(bind);
    return column;
  }
};

}  // namespace quillon
