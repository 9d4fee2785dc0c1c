// Date and time texts: an ISO text that reads writes back and reads again to the same instant;
// time-of-day texts give a fraction of a day; any double decodes or is refused, never undefined.

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "FuzzInput.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/settings/NorvaneSystemConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string_view text = fuzz::AsText(data, size);
  if (const std::optional<TDateTime> value = ParseIsoDateTime(text)) {
    const std::optional<TDateTime> again = ParseIsoDateTime(FormatIsoDateTime(*value));
    if (!again || FormatIsoDateTime(*again) != FormatIsoDateTime(*value)) std::abort();
  }
  FormatSettings settings;
  if (const std::optional<double> time = ParseSystemConfigTime(text, settings)) {
    if (*time < 0 || *time >= 1) std::abort();
    const std::optional<double> again = ParseSystemConfigTime(FormatSystemConfigTime(*time), settings);
    if (!again || FormatSystemConfigTime(*again) != FormatSystemConfigTime(*time)) std::abort();
  }
  try {
    DecodeDateTime(fuzz::AsDouble(text));
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
