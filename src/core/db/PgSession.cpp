#include "core/db/PgSession.h"

#include <cstring>
#include <memory>

namespace quillon::db::pg {

ConnectKeywords::ConnectKeywords(const ConnectionParams& params) {
  // Values live in storage_, which is filled completely before any pointer is taken.
  std::vector<std::pair<const char*, std::string>> pairs;
  const auto add = [&](const char* key, const std::string& value) {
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
  keys_.push_back(nullptr);
  values_.push_back(nullptr);
}

std::string Trimmed(const char* message) {
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

void PrepareSession(PGconn* conn) {
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  // Date-times are read as ISO text; the server's default output style is ISO almost everywhere,
  // so the statement runs only where it is not.
  const char* dateStyle = PQparameterStatus(conn, "DateStyle");
  if (dateStyle == nullptr || std::strncmp(dateStyle, "ISO", 3) != 0) {
    std::unique_ptr<PGresult, ResultDeleter> result(PQexec(conn, "SET DateStyle TO ISO"));
  }
}

}  // namespace quillon::db::pg
