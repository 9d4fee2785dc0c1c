#pragma once

// Resources compiled into the core library at build time (the build turns each source file under
// resources/ into a byte array). Read-only, alive for the whole program, safe from any thread.

#include <optional>
#include <string_view>

namespace quillon {

// The name the parameter table is embedded under.
inline constexpr std::string_view kNorvaneConfigParamsResourceName = "NorvaneConfigParams_ini";

// The resource's bytes, or nullopt when nothing is embedded under that name (exact, case-sensitive).
std::optional<std::string_view> FindEmbeddedResource(std::string_view name);

}  // namespace quillon
