#pragma once

#include <cstdint>

namespace quillon {

// The four rights levels of the database's group roles; the argument of GetPrivileges. The
// ordinals are fixed (0 to 3) because table descriptions index their privilege texts by them.
enum class TNorvaneDataRoles : uint8_t { NDROLE_READONLY = 0, NDROLE_USER = 1, NDROLE_MANAGER = 2, NDROLE_ADMIN = 3 };
using enum TNorvaneDataRoles;

}  // namespace quillon
