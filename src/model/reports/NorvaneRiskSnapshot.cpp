/*
 * Turns the two risk maps of a report into JSON text and back. The writer builds ordered JSON, so
 * ids keep the numeric order of the maps (2 before 10). The reader passes names and values through
 * small converters that throw BadMember; a lambda around each member catches it, so a bad member
 * costs just itself and the first message is kept as the result. Both directions share the names
 * ActDR, RiskLUT, P and ParentDR, which have to change together.
 */
#include "model/reports/NorvaneRiskSnapshot.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quillon {

namespace {

// A bad member of the snapshot; the members around it are kept.
class BadMember final : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The whole name has to be consumed: "12" and "-3" pass, while "12x", "+3", " 3" and an empty name
// throw. Leading zeros are accepted, so "07" and "7" give the same id and the one read later wins.
int32_t DecimalName(const std::string& name) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (error != std::errc() || end != name.data() + name.size() || name.empty()) {
    throw BadMember("member name \"" + name + "\" is no 32-bit decimal integer");
  }
  return value;
}

// An id: a JSON number with an integral value in the 32-bit range ("7", "7.0"), never truncated.
int32_t IdValue(const nlohmann::json& value, const std::string& what) {
  if (value.is_number_integer() || value.is_number_unsigned()) {
    // Unsigned numbers are compared as uint64_t before the cast: 18446744073709551615 read as
    // int64_t would turn into -1 and pass the range check.
    if (value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t{INT32_MAX}
                                   : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX) {
      return static_cast<int32_t>(value.get<int64_t>());
    }
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    // The range test comes first because casting a double outside int32_t is undefined; 7.0 then
    // passes and 2.5 falls through to the throw.
    if (d >= INT32_MIN && d <= INT32_MAX && std::trunc(d) == d) return static_cast<int32_t>(d);
  }
  throw BadMember(what + " " + value.dump() + " is no 32-bit integer");
}

// A probability in percent: a number within the single-precision range, or null for one that is not
// a finite number (the writer's form of it).
float ProbabilityValue(const nlohmann::json& value, const std::string& what) {
  if (value.is_null()) return std::numeric_limits<float>::quiet_NaN();
  if (value.is_number()) {
    const double d = value.get<double>();
    if (std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  }
  throw BadMember(what + " " + value.dump() + " is no single-precision number");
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
      // A probability that is not a finite number is written as null, which the reader takes back.
      if (std::isfinite(info.RiskProbability)) {
        // Widening a float to double is exact, so the reader's cast back gives the same float:
        // 0.1f is written as 0.10000000149011612.
        record["P"] = static_cast<double>(info.RiskProbability);
      } else {
        record["P"] = nullptr;
      }
      record["ParentDR"] = info.ParentRiskId;
      lut[std::to_string(risk)] = std::move(record);
    }
  }
  doc["ActDR"] = std::move(actDr);
  doc["RiskLUT"] = std::move(lut);
  return doc.dump();
}

bool NorvaneRiskSnapshot_FromJSON(std::string_view text, TNorvaneActRiskDict& acts, TNorvaneRiskInfoDict& risks,
                                  std::string* error) {
  acts.clear();
  risks.clear();
  // Parsing with exceptions off yields a discarded value for broken text, which counts as no
  // fault: the call returns true with both maps empty.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return true;
  std::string firstError;
  // Runs one member's reading; a bad member is left out and remembered.
  const auto member = [&firstError](const auto& read) {
    try {
      read();
    } catch (const BadMember& bad) {
      if (firstError.empty()) firstError = bad.what();
    }
  };
  if (const auto it = doc.find("ActDR"); it != doc.end()) {
    if (it->is_object()) {
      for (const auto& [name, value] : it->items()) {
        // name and value are captured through explicit initialisers because C++17 lambdas cannot
        // capture structured bindings.
        member([&, &name = name, &value = value] {
          const int32_t act = DecimalName(name);
          const int32_t risk = IdValue(value, "ActDR \"" + name + "\": risk");
          // Reached after both conversions have succeeded, so a good name with a bad value adds
          // nothing.
          acts[act] = risk;
        });
      }
    } else {
      firstError = "ActDR is no object";
    }
  }
  if (const auto it = doc.find("RiskLUT"); it != doc.end()) {
    if (it->is_object()) {
      for (const auto& [name, value] : it->items()) {
        member([&, &name = name, &value = value] {
          const int32_t risk = DecimalName(name);
          if (!value.is_object() || !value.contains("P") || !value.contains("ParentDR")) {
            throw BadMember("RiskLUT \"" + name + "\" lacks P or ParentDR");
          }
          const float probability = ProbabilityValue(value["P"], "RiskLUT \"" + name + "\": P");
          const int32_t parent = IdValue(value["ParentDR"], "RiskLUT \"" + name + "\": ParentDR");
          risks[risk] = {probability, parent};
        });
      }
    } else if (firstError.empty()) {
      firstError = "RiskLUT is no object";
    }
  }
  if (firstError.empty()) return true;
  if (error != nullptr) *error = firstError;
  return false;
}

}  // namespace quillon
