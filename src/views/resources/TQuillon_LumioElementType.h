#pragma once

// The kinds of the resource timeline's rows, how their bars are coloured and how the rows are
// grouped. Plain enumerations shared by the rows, their population and the page.

#include <cstdint>

namespace quillon {

// What a row shows. LET_CATEGORY is never made from an item.
enum TQuillon_LumioElementType : uint8_t {
  LET_EMPTY = 0,
  LET_CATEGORY = 1,
  LET_PROJECT = 2,
  LET_ACTGROUP = 3,
  LET_ACT = 4,
  LET_MILESTONE = 5,
  LET_EXTACT = 6,
  LET_DISCRISK = 7,
  LET_PERSON = 8,
};

// The colour of the timeline bars: the activity's group, its person, its project, or one fixed blue.
enum TQuillon_LumioElementColor : uint8_t {
  LECOLOR_GROUP = 0,
  LECOLOR_PERSON = 1,
  LECOLOR_PROJECT = 2,
  LECOLOR_FIXED = 3,
};

// The top-level rows: one per priority point, person or project.
enum TQuillon_LumioPopulationType : uint8_t {
  POPTYPE_PRIO = 0,
  POPTYPE_DEVELOPER = 1,
  POPTYPE_PROJECT = 2,
};

}  // namespace quillon
