#pragma once

// The five views of the status event list (TQuillon_ReportActStatusEventPopulation) and the set of
// project states that the lists over categories and the root keep.

#include <cstdint>

#include "model/plan/TNorvaneProjectsTypes.h"

namespace quillon {

// The order of the values is the order of the view picker's radio buttons (their tags 0 to 4).
enum class TQuillon_ReportActStatusListTypes : uint8_t {
  RASLT_Mixed = 0,          // work, updates and risk reports, newest first
  RASLT_Work = 1,           // work only, newest first
  RASLT_WorkDeveloper = 2,  // work only, by the reporter's initials
  RASLT_WorkComment = 3,    // work only, by comment
  RASLT_Report = 4,         // updates and risk reports only, newest first
};
using enum TQuillon_ReportActStatusListTypes;

// Which project states a list over a category or the root keeps (the states' ordinals as bits).
class TQuillon_ProjectStateFilter {
 public:
  TQuillon_ProjectStateFilter() = default;
  // Every state.
  static TQuillon_ProjectStateFilter All() { return TQuillon_ProjectStateFilter(0x7F); }
  TQuillon_ProjectStateFilter& Add(TNorvaneProjectStatus State) {
    bits_ = static_cast<uint8_t>(bits_ | (1u << static_cast<unsigned>(State)));
    return *this;
  }
  bool Contains(TNorvaneProjectStatus State) const { return (bits_ >> static_cast<unsigned>(State)) & 1u; }
  bool Empty() const { return bits_ == 0; }

 private:
  explicit TQuillon_ProjectStateFilter(uint8_t Bits) : bits_(Bits) {}
  uint8_t bits_ = 0;
};

}  // namespace quillon
