#pragma once

// Splitting one fuzzer input into the pieces a target needs.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillon::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes the text up to the next `separator` (or the rest) off the front of `text`.
inline std::string_view TakeField(std::string_view& text, char separator = '\n') {
  const size_t end = text.find(separator);
  const std::string_view field = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return field;
}

// The first eight bytes as a double (any bit pattern, NaN and infinities included).
inline double AsDouble(std::string_view text) {
  double value = 0;
  if (text.size() >= sizeof value) std::memcpy(&value, text.data(), sizeof value);
  return value;
}

}  // namespace quillon::fuzz
