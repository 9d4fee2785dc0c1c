#pragma once

// Column kinds that the milestones and external-activities tables share beyond those of
// TNorvaneColumn.h: whole-day dates, and the six DateDone time stamps read as one group.

#include <functional>
#include <string>

#include "core/DateTime.h"
#include "core/data/TNorvaneColumn.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"

namespace quillon {

// Whether a read lays a scenario's rows over the main plan: those reads take texts as stored.
inline bool NorvaneIsScenarioRead(const TNorvaneReadOptions& options) { return !options.ReplaceLineSeparators; }

template <class Row>
struct NorvaneExtActMilestoneColumns {
  using TColumn = TNorvaneColumn<Row>;

  // The label of the DateDone group's read step, for ReadOrder.
  static constexpr const char* kDateDoneStep = "DateDone";

  // A SQL DATE: read as a date-time (NULL as 0); written as the day of the held value, without
  // its time.
  template <class Set, class Get>
  static TColumn Date(std::string name, Set set, Get get) {
    TColumn column = TNorvaneColumns<Row>::Timestamp(std::move(name), set, get);
    column.Bind = [get](const Row& row, int32_t) { return db::Value::FromDateTime(DateOf(std::invoke(get, row))); };
    return column;
  }

  // Reads DateDone_Exp, _P25, _P50, _P75, _P10 and _P90 (time stamps, NULL as 0) and gives them to
  // the row in that order. With guarded, a field that cannot be read as a time stamp sets all six
  // to 0 and the read goes on; otherwise the error passes on. Never bound: the six Timestamp
  // columns bind the values.
  template <class SetExp, class Set25, class Set50, class Set75, class Set10, class Set90>
  static TColumn DateDoneStep(SetExp setExp, Set25 set25, Set50 set50, Set75 set75, Set10 set10, Set90 set90,
                              std::function<bool(const TNorvaneReadOptions&)> guarded) {
    return TNorvaneColumns<Row>::ReadStep(
        kDateDoneStep, [=](Row& row, const db::Query& q, const TNorvaneReadOptions& options) {
          static const char* const kNames[6] = {"DateDone_Exp", "DateDone_P25", "DateDone_P50",
                                                "DateDone_P75", "DateDone_P10", "DateDone_P90"};
          TDateTime values[6] = {0, 0, 0, 0, 0, 0};
          try {
            for (int i = 0; i < 6; ++i) values[i] = q.FieldByName(kNames[i]).AsDateTime();
          } catch (const db::DatabaseError&) {
            if (!guarded(options)) throw;
            for (TDateTime& value : values) value = 0;
          }
          std::invoke(setExp, row, values[0]);
          std::invoke(set25, row, values[1]);
          std::invoke(set50, row, values[2]);
          std::invoke(set75, row, values[3]);
          std::invoke(set10, row, values[4]);
          std::invoke(set90, row, values[5]);
        });
  }
};

}  // namespace quillon
