#pragma once

// One remembered database login of the per-user settings file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

struct TNorvaneLocalConfig_ServerRecord {
  std::string Server;        // host name or address of the PostgreSQL server
  int32_t Port = 0;
  std::string DatabaseName;
  std::string UserName;      // login name as typed
  bool Service = false;      // a service login: the database account is used as typed
  std::string PasswordHex;   // the remembered password in sealed form; empty when not remembered

  // The record with the port converted from text; nullopt when the text is not a whole number in
  // the 32-bit range (leading blanks and a sign are allowed, nothing after the digits).
  static std::optional<TNorvaneLocalConfig_ServerRecord> Create(std::string server, std::string_view portText,
                                                                std::string databaseName, std::string userName,
                                                                bool service, std::string passwordHex);

  // The same login: Server, Port, DatabaseName and UserName equal (texts compared exactly);
  // Service and PasswordHex do not take part.
  bool Equals(const TNorvaneLocalConfig_ServerRecord& other) const;

  // Every field equal (an exact copy).
  bool operator==(const TNorvaneLocalConfig_ServerRecord&) const = default;
};

// The whole number in `text`: optional leading blanks, an optional sign, decimal digits, nothing
// after them, within the 32-bit range. nullopt otherwise (an empty text included).
std::optional<int32_t> ParseLocalConfigInteger(std::string_view text);

}  // namespace quillon
