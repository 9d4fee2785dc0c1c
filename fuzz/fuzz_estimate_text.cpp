// Estimate texts ("1w 2d", "4:*1.5", "e10"): whatever is typed, no output becomes infinite or
// not-a-number, and hours that read write back as a number that reads again to the same hours.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "widgets/text/DecimalText.h"
#include "widgets/text/NorvaneTextToEstimate.h"

namespace {

void CheckFinite(float value) {
  if (!std::isfinite(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string_view text = fuzz::AsText(data, size);
  for (const bool singleValueIsP70 : {false, true}) {
    float min = 1, p70 = 2;
    TextToEstimate(text, min, p70, singleValueIsP70);
    CheckFinite(min);
    CheckFinite(p70);
  }
  float min = 1, p70 = 2;
  ExpectedToEstimate(text.empty() ? std::string_view("e") : text, min, p70);
  CheckFinite(min);
  CheckFinite(p70);

  bool valid = false;
  const float hours = EstimateTokensToHours(NormalizeEstimateText(text), valid);
  CheckFinite(hours);
  // A sum may pass the largest single number ("1e9 w" is 4e10 hours): only hours that one number
  // can say are written back.
  if (valid && std::fabs(hours) <= static_cast<float>(kLargestTypedHours)) {
    // The shortest decimal that reads back to the hours, without an exponent (its sign would be
    // read as an operator).
    char written[128];
    const auto [end, error] = std::to_chars(written, written + sizeof written, hours, std::chars_format::fixed);
    if (error != std::errc()) std::abort();
    float again = -1, untouched = -1;
    if (!TextToEstimate(std::string_view(written, end - written), again, untouched, false) || again != hours ||
        untouched != -1) {
      std::abort();
    }
  }
  return 0;
}
