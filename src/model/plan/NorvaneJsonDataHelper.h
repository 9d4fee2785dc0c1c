#pragma once

// Lists of integers stored as JSON array text in a TEXT column (the deputy administrators of a
// project). The stored form is a plain JSON array of integers without spaces: "[3,17]".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// An empty list when the text, white space removed, is empty, when it is no valid JSON, or when its
// value is not an array. Otherwise the array's elements in order, each converted to an integer; an
// element that is not a number raises the JSON library's conversion error (nlohmann::json::type_error,
// a std::exception). Pure.
std::vector<int32_t> NorvaneJsonDataHelper_JSONToIntArray(std::string_view text);

// The list as a JSON array: {3, 17} gives "[3,17]", the empty list "[]". Pure.
std::string NorvaneJsonDataHelper_IntArrayToJSON(const std::vector<int32_t>& values);

}  // namespace quillon
