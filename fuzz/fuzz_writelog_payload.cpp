// Change notifications: any channel and payload give a person id of at least 0 or nothing.

#include <cstdlib>

#include "FuzzInput.h"
#include "core/writelog/TNorvaneWriteLogData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  std::string_view text = fuzz::AsText(data, size);
  const std::string_view channel = fuzz::TakeField(text);
  for (const std::string_view c : {channel, kNorvaneWriteLogChannel}) {
    if (const std::optional<int32_t> id = NorvaneWriteLog_NotifiedPersonId(c, text); id && *id < 0) std::abort();
  }
  return 0;
}
