#include "core/config/EmbeddedResources.h"

#include <cstddef>

namespace quillon::embedded {
// Defined in the source file the build generates from resources/config/NorvaneConfigParams.ini.
extern const char kNorvaneConfigParamsIni[];
extern const std::size_t kNorvaneConfigParamsIniSize;
}  // namespace quillon::embedded

namespace quillon {

std::optional<std::string_view> FindEmbeddedResource(std::string_view name) {
  if (name == kNorvaneConfigParamsResourceName)
    return std::string_view(embedded::kNorvaneConfigParamsIni, embedded::kNorvaneConfigParamsIniSize);
  return std::nullopt;
}

}  // namespace quillon
