// Change notifications: any channel and payload give a person id of at least 0 or nothing, and an
// id only for "PersonId=" followed by digits alone.

#include <algorithm>
#include <cstdlib>

#include "FuzzInput.h"
#include "core/writelog/TNorvaneWriteLogData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  std::string_view text = fuzz::AsText(data, size);
  const std::string_view channel = fuzz::TakeField(text);
  for (const std::string_view c : {channel, kNorvaneWriteLogChannel}) {
    const std::optional<int32_t> id = NorvaneWriteLog_NotifiedPersonId(c, text);
    if (!id) continue;
    if (*id < 0 || !text.starts_with("PersonId=")) std::abort();
    const std::string_view digits = text.substr(9);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; })) {
      std::abort();
    }
  }
  return 0;
}
