// The parameter table read from any text: every line's key is looked up with each getter, a missing
// key is appended once and then found, and keys holding "=" are refused.

#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "core/config/NorvaneConfigParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::string table(fuzz::AsText(data, size));
  SetConfigParamsSource([table] { return std::optional<std::string>(table); });
  ResetConfigParams();
  std::string_view rest = table;
  while (!rest.empty()) {
    const std::string_view line = fuzz::TakeField(rest);
    const std::string key(line.substr(0, line.find('=')));
    try {
      GetConfigParamString(key, "");
      GetConfigParamInt(key, 1);
      GetConfigParamFloat(key, 0.5);
      GetConfigParamBool(key, true);
    } catch (const ConfigConvertError&) {
    }
  }
  const size_t before = GetConfigParamsLines().size();
  const std::string missing = "Fuzz.Missing.Key";
  for (int read = 0; read < 3; ++read) {
    if (GetConfigParamFloat(missing, -1.5) != -1.5) std::abort();
  }
  if (GetConfigParamsLines().size() > before + 1) std::abort();
  ResetConfigParams();
  return 0;
}
