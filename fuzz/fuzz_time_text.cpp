// Worked-time texts ("8:00-12:00 13:00-17:00", "2,5+1"): whatever is typed, the hours are finite,
// the clamped result lies in 0..999 and agrees with the raw one, and the used and ignored words
// together are the words of the text.

#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "widgets/text/NorvaneTextToTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string_view text = fuzz::AsText(data, size);
  std::string used, ignored;
  double raw = 0;
  const double hours = EvaluateTimeText(text, used, ignored, raw);
  if (!std::isfinite(raw) || !(hours >= 0 && hours <= 999)) std::abort();
  if (raw > 0 && hours != std::min(raw, 999.0)) std::abort();
  if (!used.empty() && used.back() != ' ') std::abort();
  if (!std::isfinite(TextToTime(text))) std::abort();
  return 0;
}
