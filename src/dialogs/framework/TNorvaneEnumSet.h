#pragma once

// A set of the values of a small enumeration (at most 8 values), one bit per value: bit n holds
// the value with ordinal n.

#include <cstdint>
#include <initializer_list>

namespace quillon {

template <typename E>
class TNorvaneEnumSet {
 public:
  constexpr TNorvaneEnumSet() = default;
  constexpr TNorvaneEnumSet(std::initializer_list<E> values) {
    for (E v : values) bits_ |= Bit(v);
  }
  static constexpr TNorvaneEnumSet FromBits(uint8_t bits) {
    TNorvaneEnumSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr bool Has(E v) const { return (bits_ & Bit(v)) != 0; }
  constexpr void Include(E v) { bits_ |= Bit(v); }
  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  // Every value of Other is in this set.
  constexpr bool Contains(TNorvaneEnumSet Other) const { return (bits_ & Other.bits_) == Other.bits_; }
  constexpr bool Intersects(TNorvaneEnumSet Other) const { return (bits_ & Other.bits_) != 0; }

 private:
  static constexpr uint8_t Bit(E v) { return static_cast<uint8_t>(1u << static_cast<unsigned>(v)); }
  uint8_t bits_ = 0;
};

}  // namespace quillon
