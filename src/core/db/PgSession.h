#pragma once

// libpq helpers shared by PgConnection and NotificationListener. Internal to src/core/db: it
// includes libpq's header, which code outside the data layer never sees.

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "core/db/Connection.h"

namespace quillon::db::pg {

// The keyword/value arrays for PQconnectdbParams and PQconnectStartParams. Empty fields are left
// out so that libpq's defaults and the PG* environment apply. The database name is never expanded
// as a connection string.
class ConnectKeywords {
 public:
  explicit ConnectKeywords(const ConnectionParams& params);
  const char* const* Keys() const { return keys_.data(); }
  const char* const* Values() const { return values_.data(); }

 private:
  std::vector<std::string> storage_;
  std::vector<const char*> keys_;
  std::vector<const char*> values_;
};

// libpq's message with trailing line breaks removed.
std::string Trimmed(const char* message);

// Opens a session as PQconnectdbParams does (one host, the parameters' connect time-out), and on a
// refusal keeps the server's SQLSTATE, which libpq reports only inside the message text: the
// message is read at verbose level, the code taken out of it, and the text given back as libpq
// words it by default. Returns the open session, or nullptr with `message` and `sqlState` (empty
// when the server sent no code: no server, time-out, bad parameters) filled. Blocking.
PGconn* Connect(const ConnectionParams& params, std::string& message, std::string& sqlState);

// Takes the SQLSTATE out of a verbose libpq message ("FATAL:  28P01: password ...") and drops its
// "LOCATION:" lines; returns the code, or an empty text when the message holds none.
std::string TakeSqlState(std::string& message);

// Makes a fresh session ready for our use: notices are not printed, date-times come as ISO text.
// Blocking (one round trip at most).
void PrepareSession(PGconn* conn);

// Frees a PGresult when it goes out of scope.
struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};

}  // namespace quillon::db::pg
