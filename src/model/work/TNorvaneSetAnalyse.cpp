/*
 * Keeps the sums in a flat list searched from the front; used slots sit without gaps before the
 * empty ones, so a search can stop at the first empty slot.
 */
#include "model/work/TNorvaneSetAnalyse.h"

#include <algorithm>

namespace quillon {

TNorvaneSetAnalyse::TNorvaneSetAnalyse(int32_t capacity) : slots_(static_cast<size_t>(std::max(capacity, 1))) {}

void TNorvaneSetAnalyse::Reset() { std::fill(slots_.begin(), slots_.end(), TSlot{}); }

void TNorvaneSetAnalyse::Add(int32_t key, float value) {
  for (TSlot& slot : slots_) {
    if (slot.Key == key) {
      slot.Value += value;
      return;
    }
    if (slot.Key == -1) {
      slot = {key, value};
      return;
    }
  }
  // The constructor guarantees at least one slot, so doubling always makes room: 4 full slots
  // become 8 and the new key goes to index 4.
  const size_t first = slots_.size();
  slots_.resize(first * 2);
  slots_[first] = {key, value};
}

int32_t TNorvaneSetAnalyse::FindLargestCategory() const {
  int32_t best = -1;
  float bestValue = 0;
  for (const TSlot& slot : slots_) {
    if (slot.Key == -1) break;
    if (slot.Value > bestValue) {
      best = slot.Key;
      bestValue = slot.Value;
    }
  }
  return best;
}

}  // namespace quillon
