#include "model/plan/NorvaneJsonDataHelper.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace quillon {

std::vector<int32_t> NorvaneJsonDataHelper_JSONToIntArray(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first])) != 0) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])) != 0) --last;
  std::vector<int32_t> values;
  if (first == last) return values;
  const nlohmann::json parsed = nlohmann::json::parse(text.substr(first, last - first), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) return values;
  values.reserve(parsed.size());
  for (const nlohmann::json& element : parsed) values.push_back(element.get<int32_t>());
  return values;
}

std::string NorvaneJsonDataHelper_IntArrayToJSON(const std::vector<int32_t>& values) {
  nlohmann::json array = nlohmann::json::array();
  for (const int32_t value : values) array.push_back(value);
  // ensure_ascii: characters below 32 and above 127 escaped (numbers never have any).
  return array.dump(-1, ' ', true);
}

}  // namespace quillon
