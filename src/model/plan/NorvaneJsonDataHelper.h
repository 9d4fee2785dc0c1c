#pragma once

// Lists of integers stored as JSON array text in a TEXT column (the deputy administrators of a
// project). The stored form is a plain JSON array of integers without spaces: "[3,17]".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quillon {

// The value when it is a JSON integer within the range of int32_t; nothing for anything else (a
// fraction, a number out of range, true or false, a text, an array, null). Stored ids and counts go
// through here so a damaged or hand-edited value never converts by truncation or wrap-around. Pure.
std::optional<int32_t> NorvaneJsonDataHelper_ToInt32(const nlohmann::json& value);
// The value when it is a JSON number that a float holds (finite, within the float range); nothing
// otherwise. Pure.
std::optional<float> NorvaneJsonDataHelper_ToFloat(const nlohmann::json& value);

// An empty list when the text, white space removed, is empty, when it is no valid JSON, or when its
// value is not an array. Otherwise the array's elements in order that NorvaneJsonDataHelper_ToInt32
// accepts; each other element is skipped and logged at error level. Never throws.
std::vector<int32_t> NorvaneJsonDataHelper_JSONToIntArray(std::string_view text);

// The list as a JSON array: {3, 17} gives "[3,17]", the empty list "[]". Pure.
std::string NorvaneJsonDataHelper_IntArrayToJSON(const std::vector<int32_t>& values);

}  // namespace quillon
