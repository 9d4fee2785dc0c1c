/*
 * Converts between integer lists and the JSON text stored for them. Reading trims the text, parses
 * it and passes each element through one range check, so a bad element costs only itself. Writing
 * needs no check, since an int32_t fits a JSON number.
 */
#include "model/plan/NorvaneJsonDataHelper.h"

#include "core/LogPrint.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace quillon {

std::optional<int32_t> NorvaneJsonDataHelper_ToInt32(const nlohmann::json& value) {
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  // nlohmann/json also answers true to is_number_integer for unsigned values, so these are
  // compared as uint64_t first; read as int64_t, 18446744073709551615 would turn into -1 and pass.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(highest)) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v < lowest || v > highest) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  return std::nullopt;
}

std::optional<float> NorvaneJsonDataHelper_ToFloat(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  // The check comes before the cast because converting a double beyond the float range, such as
  // 1e39, is undefined.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

std::vector<int32_t> NorvaneJsonDataHelper_JSONToIntArray(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first])) != 0) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])) != 0) --last;
  std::vector<int32_t> values;
  if (first == last) return values;
  // The false turns exceptions off: broken text gives a discarded value, tested on the next line.
  const nlohmann::json parsed = nlohmann::json::parse(text.substr(first, last - first), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) return values;
  values.reserve(parsed.size());
  for (const nlohmann::json& element : parsed) {
    if (const auto value = NorvaneJsonDataHelper_ToInt32(element)) {
      values.push_back(*value);
    } else {
      LogPrint("Stored integer list: element skipped, not an integer in range: " + element.dump(-1, ' ', true).substr(0, 64),
               LogPrintLevel_Error);
    }
  }
  return values;
}

std::string NorvaneJsonDataHelper_IntArrayToJSON(const std::vector<int32_t>& values) {
  nlohmann::json array = nlohmann::json::array();
  for (const int32_t value : values) array.push_back(value);
  // ensure_ascii: characters below 32 and above 127 escaped (numbers never have any).
  return array.dump(-1, ' ', true);
}

}  // namespace quillon
