// Risk snapshots: any text reads without undefined behaviour; what was read writes back to a text
// that reads to the same maps.

#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "model/reports/NorvaneRiskSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  TNorvaneActRiskDict acts;
  TNorvaneRiskInfoDict risks;
  std::string error;
  NorvaneRiskSnapshot_FromJSON(fuzz::AsText(data, size), acts, risks, &error);
  TNorvaneActRiskDict actsBack;
  TNorvaneRiskInfoDict risksBack;
  if (!NorvaneRiskSnapshot_FromJSON(NorvaneRiskSnapshot_ToJSON(&acts, &risks), actsBack, risksBack)) std::abort();
  if (actsBack != acts || risksBack.size() != risks.size()) std::abort();
  for (const auto& [risk, info] : risks) {
    const TNorvaneDiscRiskInfo& back = risksBack.at(risk);
    const bool sameP = std::isnan(info.RiskProbability) ? std::isnan(back.RiskProbability)
                                                        : back.RiskProbability == info.RiskProbability;
    if (!sameP || back.ParentRiskId != info.ParentRiskId) std::abort();
  }
  return 0;
}
