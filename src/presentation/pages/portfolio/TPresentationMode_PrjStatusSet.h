/*
 * Stores the set in a single byte, one bit per state, with the state's numeric value as the bit
 * number.
 */
#pragma once

// A set of project states, as the portfolio list filters its projects. Plain value; any thread.

#include <cstdint>

#include "model/plan/TNorvaneProjectsTypes.h"

namespace quillon {

class TPresentationMode_PrjStatusSet {
 public:
  constexpr TPresentationMode_PrjStatusSet() = default;
  static constexpr TPresentationMode_PrjStatusSet Of(TNorvaneProjectStatus Status) {
    TPresentationMode_PrjStatusSet Set;
    Set.Include(Status);
    return Set;
  }
  constexpr bool Contains(TNorvaneProjectStatus Status) const { return (bits_ & Bit(Status)) != 0; }
  constexpr void Include(TNorvaneProjectStatus Status) { bits_ |= Bit(Status); }
  constexpr void Exclude(TNorvaneProjectStatus Status) { bits_ &= static_cast<std::uint8_t>(~Bit(Status)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TPresentationMode_PrjStatusSet&) const = default;

 private:
  // A state of value 2 gives 1 << 2 = 4. Values 0 to 7 fit; for 8 the cast would leave 0, so
  // Include would add nothing and Contains would answer false.
  static constexpr std::uint8_t Bit(TNorvaneProjectStatus Status) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(Status));
  }
  std::uint8_t bits_ = 0;
};

}  // namespace quillon
