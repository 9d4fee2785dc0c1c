#pragma once

// The identity of a database installation that the web requests send as "dbkey": the same text for
// every user of the database, readable by every account, and telling nothing about its content (an
// MD5 digest of the database's and the program schema's object ids and the database name).

#include <string>

namespace quillon {
namespace db {
class Query;
}

// The key, or an empty text when it cannot be read (the demo edition's file, a database error).
// Blocking; runs one statement on the query.
std::string ReadDatabaseIdentityKey(db::Query& q);

}  // namespace quillon
