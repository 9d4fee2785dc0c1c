#pragma once

// The batch runner: a parallel loop over an integer range, split into batches, one plain thread
// per batch and the last batch on the calling thread. The scheduling subsystem's time-distribution
// calculation runs one callback per project through it.

#include <cstdint>
#include <functional>
#include <vector>

namespace quillon {

// One batch: every index from First to Last, both included, in ascending order.
struct TNorvaneBatchRange {
  int32_t First = 0;
  int32_t Last = 0;
  bool operator==(const TNorvaneBatchRange&) const = default;
};

// How the runner splits First…Last. Pure. Empty when Last < First. m is MinBatchSize raised to 1;
// n is (Last − First) div m, capped at ProcessorCount (raised to 1) and raised to 1; every batch
// but the last is (Last − First) div n long (the range length is taken as Last − First, not
// Last − First + 1), the last one runs to Last. The last element is the calling thread's batch.
// Example: 0…99, minimum 5, 8 processors: [0,11], [12,23] … [72,83] and [84,99] for the caller.
std::vector<TNorvaneBatchRange> NorvaneThreadingHelper_SplitBatches(int32_t First, int32_t Last, int32_t MinBatchSize,
                                                                    int32_t ProcessorCount);

// Runs Proc once for every index of First…Last, split as NorvaneThreadingHelper_SplitBatches does
// with the machine's processor count. Blocking: the calling thread runs the last batch itself, then
// waits at most TimeOut milliseconds for the other batches.
//
// Returns true when every batch finished within TimeOut and no batch thread's Proc raised; false
// otherwise (each failure is logged). Last < First returns true without calling Proc. An exception
// from Proc on the calling thread ends that batch and is passed on after the other batches have
// been waited for. An exception ends only its own batch; no index is run twice.
//
// Lifetime: batch threads are detached and keep their own copy of Proc. A batch still running
// when the time-out passes finishes the index it is on and runs no further index, but that last
// call may still run after the runner has returned: Proc must hold whatever it touches by value or
// by shared_ptr, never by reference to the caller's frame.
bool NorvaneTHreadingHelper_RunBatchInThread(int32_t First, int32_t Last, int32_t MinBatchSize,
                                             const std::function<void(int32_t)>& Proc, uint32_t TimeOut);

// The same with the processor count given (ProcessorCount below 1 counts as 1).
bool NorvaneTHreadingHelper_RunBatchInThread(int32_t First, int32_t Last, int32_t MinBatchSize,
                                             const std::function<void(int32_t)>& Proc, uint32_t TimeOut,
                                             int32_t ProcessorCount);

// The machine's processor count, at least 1.
int32_t NorvaneThreadingHelper_ProcessorCount();

}  // namespace quillon
