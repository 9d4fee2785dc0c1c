#pragma once

// What one row's stored columns held in the database as far as this workstation knows: the values
// its bound columns (TNorvaneColumn::Bind) gave when the row was last read or last written. A save
// compares the row's current values with these and writes only the columns that differ, so a
// column this workstation did not change is never written back from an old copy (see
// TNorvaneTableData.h). Indexed like the table's bound columns, in description order.
//
// A row without a baseline (made by NewItem, created inside a scenario, or read by a table that
// does not capture one) counts every column as changed.
//
// Threads: a read or save captures or advances the baseline on the thread that runs it, and the
// confirmation of a save (TNorvanePendingSave.h) may run on another; every operation takes the
// one mutex below and never blocks for longer than a copy of the values.

#include <cmath>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "core/db/Value.h"

namespace quillon {

class TNorvaneRowBaseline {
 public:
  // Equal values, a NaN equal to a NaN (a column that held NaN is not rewritten on every save).
  static bool Same(const db::Value& a, const db::Value& b) {
    if (a == b) return true;
    return a.Type() == db::FieldType::Double && b.Type() == db::FieldType::Double && !a.IsNull() && !b.IsNull() &&
           std::isnan(a.AsDouble()) && std::isnan(b.AsDouble());
  }

  // The row as read or as fully written: values of every bound column.
  void Take(std::vector<db::Value> values) {
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
    known_ = true;
  }
  // The database row is unknown to this workstation: every column counts as changed.
  void Forget() {
    std::lock_guard lock(mutex_);
    values_.clear();
    known_ = false;
  }
  // Some columns were written: entry i of columns (a bound-column index) now holds values[i]. No
  // effect without a baseline.
  void Advance(const std::vector<size_t>& columns, const std::vector<db::Value>& values) {
    std::lock_guard lock(mutex_);
    if (!known_) return;
    for (size_t i = 0; i < columns.size() && i < values.size(); ++i) {
      if (columns[i] < values_.size()) values_[columns[i]] = values[i];
    }
  }
  // changed[i] becomes whether current[i] differs from the baseline (true for all without one);
  // returns whether any differs. skip, when given, names columns left out (set false).
  bool Compare(const std::vector<db::Value>& current, std::vector<bool>& changed,
               const std::vector<bool>* skip = nullptr) const {
    std::lock_guard lock(mutex_);
    changed.assign(current.size(), false);
    const bool all = !known_ || values_.size() != current.size();
    bool any = false;
    for (size_t i = 0; i < current.size(); ++i) {
      if (skip != nullptr && i < skip->size() && (*skip)[i]) continue;
      if (all || !Same(current[i], values_[i])) {
        changed[i] = true;
        any = true;
      }
    }
    return any;
  }
  bool IsKnown() const {
    std::lock_guard lock(mutex_);
    return known_;
  }

 private:
  mutable std::mutex mutex_;  // guards values_ and known_
  std::vector<db::Value> values_;
  bool known_ = false;
};

}  // namespace quillon
