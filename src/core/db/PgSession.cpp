/*
 * Opens and prepares libpq sessions. ConnectKeywords turns the parameters into the arrays libpq
 * takes, and Connect drives the connection attempt with poll until it stands, fails or times out.
 * On failure Connect returns nullptr and fills the message and the SQLSTATE, which TakeSqlState
 * cuts out of the text. PrepareSession is a separate step that the caller runs on the new session.
 */
#include "core/db/PgSession.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace quillon::db::pg {

ConnectKeywords::ConnectKeywords(const ConnectionParams& params) {
  // Values live in storage_, which is filled completely before any pointer is taken.
  std::vector<std::pair<const char*, std::string>> pairs;
  const auto add = [&](const char* key, const std::string& value) {
    // An empty parameter is left out, so libpq applies its own default for it.
    if (!value.empty()) pairs.emplace_back(key, value);
  };
  add("host", params.host);
  add("port", params.port);
  add("dbname", params.database);
  add("user", params.user);
  add("password", params.password);
  add("application_name", params.applicationName);
  if (params.connectTimeoutSeconds > 0) add("connect_timeout", std::to_string(params.connectTimeoutSeconds));
  add("client_encoding", "UTF8");
  storage_.reserve(pairs.size());
  for (auto& [key, value] : pairs) {
    storage_.push_back(std::move(value));
    keys_.push_back(key);
  }
  for (const std::string& value : storage_) values_.push_back(value.c_str());
  // libpq takes no count; the null keyword marks the end of the arrays.
  keys_.push_back(nullptr);
  values_.push_back(nullptr);
}

std::string Trimmed(const char* message) {
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// Returns the code and removes it from the message: "FATAL:  28P01: password authentication
// failed" gives 28P01 and leaves "FATAL:  password authentication failed". Without a code the
// result is empty.
std::string TakeSqlState(std::string& message) {
  // libpq writes the severity, a colon and two blanks, then at verbose level the code and ": ".
  std::string code;
  for (size_t at = message.find(":  "); at != std::string::npos; at = message.find(":  ", at + 1)) {
    const size_t start = at + 3;
    if (message.size() < start + 7 || message.compare(start + 5, 2, ": ") != 0) continue;
    bool isCode = true;
    for (size_t i = start; i < start + 5; ++i) {
      const auto c = static_cast<unsigned char>(message[i]);
      isCode = isCode && (std::isdigit(c) || std::isupper(c));
    }
    if (!isCode) continue;
    code = message.substr(start, 5);
    message.erase(start, 7);
    break;
  }
  // The source position of the server's report means nothing to a user.
  std::string kept;
  size_t lineStart = 0;
  while (lineStart < message.size()) {
    size_t lineEnd = message.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = message.size();
    const std::string line = message.substr(lineStart, lineEnd - lineStart);
    if (line.rfind("LOCATION:  ", 0) != 0) kept += (kept.empty() ? "" : "\n") + line;
    lineStart = lineEnd + 1;
  }
  message = kept;
  return code;
}

PGconn* Connect(const ConnectionParams& params, std::string& message, std::string& sqlState) {
  message.clear();
  sqlState.clear();
  const ConnectKeywords keywords(params);
  PGconn* conn = PQconnectStartParams(keywords.Keys(), keywords.Values(), 0);
  if (conn == nullptr) {
    message = "Out of memory while connecting";
    return nullptr;
  }
  // A failed connection has no PGresult to ask for the SQLSTATE; verbose messages carry it in
  // their text.
  PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
  // libpq leaves the time-out to the caller of PQconnectPoll.
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      params.connectTimeoutSeconds > 0 ? Clock::now() + std::chrono::seconds(params.connectTimeoutSeconds) : Clock::time_point::max();
  PostgresPollingStatusType status = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
  bool timedOut = false;
  while (status == PGRES_POLLING_READING || status == PGRES_POLLING_WRITING) {
    // The socket is asked for in each round, because libpq may open another one while it connects.
    pollfd wait{PQsocket(conn), static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    int timeoutMs = -1;
    if (deadline != Clock::time_point::max()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // Clamped to 0, since poll takes a negative time as waiting for ever; a passed deadline then
      // ends in the time-out below.
      timeoutMs = static_cast<int>(std::max<long long>(0, left));
    }
    const int ready = ::poll(&wait, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      timedOut = true;
      break;
    }
    status = PQconnectPoll(conn);
  }
  if (!timedOut && status == PGRES_POLLING_OK) {
    // Statement errors go back to the short form; ResultError reads their SQLSTATE from the
    // result.
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    return conn;
  }
  message = timedOut ? "connection to server at \"" + params.host + "\", port " + params.port + " failed: timeout expired"
                     : Trimmed(PQerrorMessage(conn));
  // Only after the message is copied, since PQfinish frees the connection's error text.
  PQfinish(conn);
  sqlState = TakeSqlState(message);
  return nullptr;
}

void PrepareSession(PGconn* conn) {
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  // Date-times are read as ISO text; the server's default output style is ISO almost everywhere,
  // so the statement runs only where it is not.
  const char* dateStyle = PQparameterStatus(conn, "DateStyle");
  // Only the first three characters count, as the setting also names the field order, for example
  // "ISO, MDY".
  if (dateStyle == nullptr || std::strncmp(dateStyle, "ISO", 3) != 0) {
    std::unique_ptr<PGresult, ResultDeleter> result(PQexec(conn, "SET DateStyle TO ISO"));
  }
}

}  // namespace quillon::db::pg
