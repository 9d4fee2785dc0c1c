/*
 * Picks the session class and the parameter syntax by dialect; any dialect other than SQLite gets
 * a PostgreSQL session.
 */
#include "core/db/Connection.h"

#include "core/db/PgConnection.h"
#include "core/db/SqliteConnection.h"

namespace quillon::db {

std::string Placeholder(Dialect dialect, size_t position) {
  // Position 2 gives $3 or ?3.
  return (dialect == Dialect::PostgreSQL ? "$" : "?") + std::to_string(position + 1);
}

std::shared_ptr<Connection> Connection::Create(const ConnectionParams& params) {
  if (params.dialect == Dialect::SQLite) return std::make_shared<SqliteConnection>(params);
  return std::make_shared<PgConnection>(params);
}

}  // namespace quillon::db
