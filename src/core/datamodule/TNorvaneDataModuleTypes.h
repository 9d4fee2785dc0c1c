#pragma once

// Procedure types of the data module's operations.

#include <functional>

#include "core/data/TNorvanePendingSave.h"
#include "core/data/TNorvaneWriteLogCategories.h"
#include "core/db/Query.h"

namespace quillon {

// Fills Q with a statement and executes it only when DoExecute is true. With DoExecute false it
// returns the rows whose change marks the statement's success is to clear (TNorvanePendingSave.h);
// a statement that writes no marked rows (the change-log stamp) returns an empty one.
using TNorvaneDataUpdateProcedure = std::function<TNorvanePendingSave(db::Query& Q, bool DoExecute)>;

// Answers the new-data check on Q: true when newer data of one of the categories is on the server.
using TNorvaneDataNewCheck = std::function<bool(db::Query& Q, TNorvaneWriteLogCategories WriteLogCategories)>;

// Receives the change categories of each table object's successful save. Called from several
// worker threads at once: the receiver combines them safely.
using TNorvaneDataUpdateWriteLogCategoryProcedure = std::function<void(TNorvaneWriteLogCategories WriteLogCategories)>;

// End of a non-blocking read: true on success, false on failure. Runs on the read's background
// thread; the receiver queues to the main thread itself.
using TNorvaneModel_UpdateDoneCallback = std::function<void(bool Success)>;

// Extra step run on the background thread at the end of a successful non-blocking read.
using TNorvaneModel_UpdateExtraTask = std::function<void()>;

// Outcome of a write that completes in the background: true when every statement and its commit
// succeeded. Runs on a background thread, or on the calling thread when nothing was left to run.
using TNorvaneDataDoneCallback = std::function<void(bool Success)>;

}  // namespace quillon
