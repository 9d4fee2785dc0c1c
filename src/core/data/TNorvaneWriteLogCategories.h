#pragma once

// Change categories of a save. A table object that wrote rows reports its table's category; the
// change log stamps one column per category of the user's change-log row, and other workstations
// compare those stamps to learn what kind of data changed.

#include <cstdint>
#include <initializer_list>

namespace quillon {

enum class TNorvaneWriteLogCategorie : uint8_t { NWLC_STRUCTURAL = 0, NWLC_SCHEDULE = 1, NWLC_REPORTS = 2, NWLC_WORK = 3 };
using enum TNorvaneWriteLogCategorie;

// A set of change categories held in one byte: bit 0 structural, bit 1 schedule, bit 2 reports,
// bit 3 work. A plain value: copying it is the way to hand it to another thread.
class TNorvaneWriteLogCategories {
 public:
  constexpr TNorvaneWriteLogCategories() = default;
  constexpr TNorvaneWriteLogCategories(std::initializer_list<TNorvaneWriteLogCategorie> categories) {
    for (TNorvaneWriteLogCategorie c : categories) Include(c);
  }

  // Bits above bit 3 are dropped.
  static constexpr TNorvaneWriteLogCategories FromBits(uint8_t bits) {
    TNorvaneWriteLogCategories set;
    set.bits_ = static_cast<uint8_t>(bits & kAllBits);
    return set;
  }
  constexpr uint8_t Bits() const { return bits_; }

  constexpr bool Contains(TNorvaneWriteLogCategorie c) const { return (bits_ & Bit(c)) != 0; }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr void Include(TNorvaneWriteLogCategorie c) { bits_ = static_cast<uint8_t>(bits_ | Bit(c)); }
  constexpr void Exclude(TNorvaneWriteLogCategorie c) { bits_ = static_cast<uint8_t>(bits_ & ~Bit(c)); }

  constexpr TNorvaneWriteLogCategories operator|(TNorvaneWriteLogCategories other) const {
    return FromBits(static_cast<uint8_t>(bits_ | other.bits_));
  }
  constexpr TNorvaneWriteLogCategories& operator|=(TNorvaneWriteLogCategories other) {
    bits_ = static_cast<uint8_t>(bits_ | other.bits_);
    return *this;
  }
  constexpr bool operator==(const TNorvaneWriteLogCategories&) const = default;

 private:
  static constexpr uint8_t kAllBits = 0x0F;
  static constexpr uint8_t Bit(TNorvaneWriteLogCategorie c) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(c)); }

  uint8_t bits_ = 0;
};

}  // namespace quillon
