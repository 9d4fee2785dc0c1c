#pragma once

#include <stdexcept>
#include <string>

namespace quillon::db {

// SQLSTATE too_many_connections: the server refused a session for lack of connection slots.
inline constexpr const char* kServerFullState = "53300";
// SQLSTATE insufficient_privilege: the server (a grant or one of the edit guards) refused the statement.
inline constexpr const char* kRefusedState = "42501";

// Raised by the data-access layer for every failed database operation. what() is the server's or
// the driver's own message; SqlState() is the five-character SQLSTATE where the server gave one.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& message, std::string sqlState = {})
      : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
  const std::string& SqlState() const { return sqlState_; }
  // True when the session was lost (server gone, connection terminated) rather than the statement failing.
  bool IsConnectionLost() const { return sqlState_.starts_with("08") || sqlState_ == "57P01" || IsServerFull(); }
  // True when the server refused a new session because it has no free connection slots.
  bool IsServerFull() const { return sqlState_ == kServerFullState; }
  // True when the server refused the statement for want of a right: the grants or the edit guards.
  bool IsRefused() const { return sqlState_ == kRefusedState; }

 private:
  std::string sqlState_;
};

}  // namespace quillon::db
