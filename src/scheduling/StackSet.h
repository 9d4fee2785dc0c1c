#pragma once

// A bounded stack of at most 32 integers that the scheduler's weight walks use to stop recursion
// through discrete risks: a walk pushes each risk it passes and refuses to enter a risk that is
// already on the stack. Plain value type; lives on the walker's stack; one thread.

#include <array>
#include <cstdint>

namespace quillon {

struct TStackSet {
  static constexpr uint32_t Capacity = 32;

  std::array<int32_t, Capacity> StackArray{};
  uint32_t MemberCount = 0;

  void Init() { MemberCount = 0; }

  // Stores the value on top and answers true; answers false and stores nothing when full.
  bool Push(int32_t value) {
    if (MemberCount >= Capacity) return false;
    StackArray[MemberCount++] = value;
    return true;
  }

  // Removes the top value; false when empty. The value is not returned.
  bool Pop() {
    if (MemberCount == 0) return false;
    --MemberCount;
    return true;
  }

  // Searches from the top down.
  bool Contains(int32_t value) const {
    for (uint32_t i = MemberCount; i > 0; --i) {
      if (StackArray[i - 1] == value) return true;
    }
    return false;
  }
};

}  // namespace quillon
