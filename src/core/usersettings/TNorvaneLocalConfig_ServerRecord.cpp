/*
 * Builds a login record from its saved parts and compares logins; Create gives no record at all
 * when the integer parser, shared with other settings, rejects the port text.
 */
#include "core/usersettings/TNorvaneLocalConfig_ServerRecord.h"

#include <charconv>
#include <utility>

namespace quillon {

std::optional<int32_t> ParseLocalConfigInteger(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  text.remove_prefix(start);
  // from_chars accepts a minus but no plus, so the plus is cut off here; without the second check
  // "+-5" would be read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Stopping early means trailing characters: "5432x" yields 5432 but leaves "x", so it is
  // refused, as is 2147483648 for overflow.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<TNorvaneLocalConfig_ServerRecord> TNorvaneLocalConfig_ServerRecord::Create(
    std::string server, std::string_view portText, std::string databaseName, std::string userName, bool service,
    std::string passwordHex) {
  const std::optional<int32_t> port = ParseLocalConfigInteger(portText);
  if (!port) return std::nullopt;
  return TNorvaneLocalConfig_ServerRecord{std::move(server), *port,    std::move(databaseName),
                                          std::move(userName), service, std::move(passwordHex)};
}

bool TNorvaneLocalConfig_ServerRecord::Equals(const TNorvaneLocalConfig_ServerRecord& other) const {
  return Server == other.Server && Port == other.Port && DatabaseName == other.DatabaseName &&
         UserName == other.UserName;
}

}  // namespace quillon
