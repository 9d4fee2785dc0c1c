/*
 * Asks PostgreSQL for a digest that identifies the installation; another dialect, an empty result
 * or a standard exception all end in an empty text.
 */
#include "shell/login/QuillonDatabaseKey.h"

#include <exception>

#include "core/db/Query.h"

namespace quillon {

std::string ReadDatabaseIdentityKey(db::Query& q) {
  try {
    if (q.GetConnection().GetDialect() != db::Dialect::PostgreSQL) return {};
    q.SetSQL(
        "SELECT md5(d.oid::text || ':' || n.oid::text || ':' || d.datname) AS dbkey FROM pg_catalog.pg_database d, "
        "pg_catalog.pg_namespace n WHERE d.datname = current_database() AND n.nspname = 'quillon';");
    q.Open();
    // No row comes back when the database has no schema named quillon.
    if (!q.Active() || q.Eof()) return {};
    q.First();
    return q.FieldByName("dbkey").AsString();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace quillon
