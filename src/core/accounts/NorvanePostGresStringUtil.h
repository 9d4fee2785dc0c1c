#pragma once

// Text helpers of the database accounts: the derivation of a person's database password from the
// password typed at login, PostgreSQL's md5 password form, and the filter for user names.
//
// Pure functions apart from the derivation constants, which are process-wide settings read and
// written under a lock (any thread). Passwords are never logged here.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// The two constants of the check number of the derived password. Every installation that is to
// share accounts must use the same values: logging in needs exactly the values the accounts were
// created with.
struct TNorvanePasswordDerivation {
  // Starting value of the signed 64-bit accumulator.
  int64_t Seed = 1'000'003;
  // Weight of the first byte (a 32-bit factor); every later byte is weighted by its predecessor.
  int32_t FirstFactor = 31;
  bool operator==(const TNorvanePasswordDerivation&) const = default;
};

// The process-wide derivation constants; the defaults above until changed. Any thread.
TNorvanePasswordDerivation GetPasswordDerivation();
void SetPasswordDerivation(const TNorvanePasswordDerivation& derivation);

// The password in URL form encoding (letters, digits and !$'()*-.@_ kept; blank as "+"; every
// other byte of the UTF-8 text as "%XX", upper-case hexadecimal).
std::string NorvaneUrlFormEncode(std::string_view text);

// The derived database password: the URL form of the typed password followed by the decimal check
// number over its bytes, computed with the given (or the process-wide) constants.
std::string MakeDatabasePassword(std::string_view password, const TNorvanePasswordDerivation& derivation);
std::string MakeDatabasePassword(std::string_view password);

// "md5" followed by the 32 lower-case hexadecimal digits of MD5(password + account). Kept for
// comparison with accounts made by older programs; statements send passwords encrypted by the
// driver instead (NorvaneRoles.h).
std::string MakePostgresMd5Password(std::string_view account, std::string_view password);

// The 32 lower-case hexadecimal digits of the MD5 digest of the bytes.
std::string NorvaneMd5Hex(std::string_view bytes);

// Replaces every blank, ', ", ;, = and ? by "_" and removes NUL, backspace, tab, line feed,
// carriage return and the substitute character (26). Clean is true when nothing changed. This is
// a tidy-up of user names, not a protection: names reach SQL only through identifier quoting.
std::string SanitizeIdentifier(std::string_view text, bool& Clean);

}  // namespace quillon
