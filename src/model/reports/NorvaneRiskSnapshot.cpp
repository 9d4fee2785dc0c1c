#include "model/reports/NorvaneRiskSnapshot.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quillon {

namespace {

int32_t DecimalName(const std::string& name) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (error != std::errc() || end != name.data() + name.size() || name.empty()) {
    throw std::invalid_argument("member name is no decimal integer: " + name);
  }
  return value;
}

}  // namespace

std::string NorvaneRiskSnapshot_ToJSON(const TNorvaneActRiskDict* acts, const TNorvaneRiskInfoDict* risks) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  nlohmann::ordered_json actDr = nlohmann::ordered_json::object();
  if (acts != nullptr) {
    for (const auto& [act, risk] : *acts) actDr[std::to_string(act)] = risk;
  }
  nlohmann::ordered_json lut = nlohmann::ordered_json::object();
  if (risks != nullptr) {
    for (const auto& [risk, info] : *risks) {
      nlohmann::ordered_json record = nlohmann::ordered_json::object();
      record["P"] = static_cast<double>(info.RiskProbability);
      record["ParentDR"] = info.ParentRiskId;
      lut[std::to_string(risk)] = std::move(record);
    }
  }
  doc["ActDR"] = std::move(actDr);
  doc["RiskLUT"] = std::move(lut);
  return doc.dump();
}

bool NorvaneRiskSnapshot_FromJSON(std::string_view text, TNorvaneActRiskDict& acts, TNorvaneRiskInfoDict& risks) {
  acts.clear();
  risks.clear();
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return true;
  try {
    if (const auto it = doc.find("ActDR"); it != doc.end()) {
      if (!it->is_object()) throw std::invalid_argument("ActDR is no object");
      for (const auto& [name, value] : it->items()) {
        if (!value.is_number()) throw std::invalid_argument("ActDR value is no number");
        acts[DecimalName(name)] = value.get<int32_t>();
      }
    }
    if (const auto it = doc.find("RiskLUT"); it != doc.end()) {
      if (!it->is_object()) throw std::invalid_argument("RiskLUT is no object");
      for (const auto& [name, value] : it->items()) {
        if (!value.is_object() || !value.contains("P") || !value.contains("ParentDR") || !value["P"].is_number() ||
            !value["ParentDR"].is_number()) {
          throw std::invalid_argument("RiskLUT value lacks P or ParentDR");
        }
        risks[DecimalName(name)] = {value["P"].get<float>(), value["ParentDR"].get<int32_t>()};
      }
    }
  } catch (const std::exception&) {
    acts.clear();
    risks.clear();
    return false;
  }
  return true;
}

}  // namespace quillon
