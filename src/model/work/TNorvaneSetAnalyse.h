#pragma once

// Sums of values per integer key, in the order the keys were first added, and the key with the
// largest sum. Used by the merge of reported work to pick a merged entry's work type. One thread.

#include <cstdint>
#include <vector>

namespace quillon {

class TNorvaneSetAnalyse {
 public:
  // capacity slots, all empty (at least one).
  explicit TNorvaneSetAnalyse(int32_t capacity);

  // Every slot empty again (key -1, value 0); the capacity stays.
  void Reset();
  // Adds value to the sum of key; a new key takes the first empty slot, doubling the slots when
  // none is left.
  void Add(int32_t key, float value);
  // The key with the largest sum above 0 (the earlier key on a tie); -1 when no sum is above 0.
  int32_t FindLargestCategory() const;
  int32_t Capacity() const { return static_cast<int32_t>(slots_.size()); }

 private:
  struct TSlot {
    int32_t Key = -1;
    float Value = 0;
  };
  std::vector<TSlot> slots_;
};

}  // namespace quillon
