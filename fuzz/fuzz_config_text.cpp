// Parameter-table values: every text the readers accept and every double the writer gets is
// written (15 significant digits) as a text that reads back to the value, to within those digits.

#include <cmath>
#include <cstdlib>

#include "FuzzInput.h"
#include "core/config/ConfigTextConvert.h"

namespace {

void RequireRoundTrip(double value) {
  const double back = quillon::ConfigTextToFloat(quillon::ConfigFloatToText(value));  // must not throw
  if (std::isnan(value) || std::isinf(value)) {
    if (std::isnan(value) ? !std::isnan(back) : back != value) std::abort();
  } else if (std::fabs(back - value) > 1e-14 * std::fabs(value)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string_view text = fuzz::AsText(data, size);
  try {
    ConfigTextToInt64(text);
  } catch (const ConfigConvertError&) {
  }
  try {
    ConfigTextToBool(text);
  } catch (const ConfigConvertError&) {
  }
  try {
    RequireRoundTrip(ConfigTextToFloat(text));
  } catch (const ConfigConvertError&) {
  }
  RequireRoundTrip(fuzz::AsDouble(text));
  return 0;
}
