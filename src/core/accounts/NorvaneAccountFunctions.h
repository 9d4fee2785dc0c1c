#pragma once

// The server-side account operations of the full edition (PostgreSQL only). No group role of a
// database holds CREATEROLE: with it, on PostgreSQL 15 and older, a program administrator could
// reset the logins of other databases, grant itself the server's predefined roles and run programs
// as the server's operating-system user. Instead the schema's owner (the service login, which holds
// CREATEROLE) owns five SECURITY DEFINER functions in schema quillon that only the administrator
// group role may execute:
//
//   qzk_create_account(account, level, encrypted password)
//   qzk_set_account_level(account, level)
//   qzk_set_account_password(account, encrypted password)
//   qzk_rename_account(account, new name)
//   qzk_drop_account(account)
//
// Each accepts only accounts of this database: a name that is the lower-case database name, "_"
// and at least one more character, at most 63 bytes, not one of the four group roles; an existing
// account must moreover be a plain login (no superuser, CREATEROLE, CREATEDB, replication or RLS
// bypass), a member of at least one group role of this database and of no other role, with no
// members of its own. Levels are 0 to 3 (TNorvaneDataRoles); passwords must arrive already
// encrypted as SCRAM-SHA-256 verifiers. Every identifier enters a statement through format('%I')
// and the verifier through format('%L'); every function fixes its search path. A refusal raises
// SQLSTATE 42501 (or 42710 for an account that exists, 42704 for one that does not, 22023 for a bad
// level or password) with a message naming the account. Changing an account's level, name or
// existence first locks the persons rows it logs in as, so it waits for that login's open
// transactions that hold their person's row (the edit guards' hold of a right, NorvaneEditGuards.h).
//
// Threads: the caller's, on the query given; blocking. Statement failures throw db::DatabaseError.

#include <string>

#include "core/db/Query.h"

namespace quillon {

// Creates or replaces the functions and their grants, and takes CREATEROLE from the administrator
// group role and ADMIN OPTION on the group roles from every plain account (both given out by
// earlier versions). Run by the service login that owns schema quillon, after the group roles
// exist; repeating it is harmless. `adminRole` is the administrator group role's quoted name.
void InstallAccountFunctions(db::Query& Q, const std::string& adminRole);

}  // namespace quillon
