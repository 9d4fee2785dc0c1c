#pragma once

// The database accounts (login roles) behind the user dialogs, kept in step with the person rows:
// create an account at a rights level, move it to another level, set its password, drop it. Built
// on the account services of the core (NorvaneRoles.h), which quote every name as an identifier and
// send passwords only encrypted by libpq.
//
// Each operation runs on the data module's main query in a transaction of its own, so an account
// and its group membership are made, moved or dropped together or not at all. The statements are
// the server's account functions (NorvaneAccountFunctions.h), which only the administrators' group
// role may run and which touch only this database's accounts: no login of a person can create
// roles. A logged-in administrator acts under the administrators' group role, and the role is reset
// before the operation returns or throws; a service login (no current person) acts as itself.
//
// Who may: a service login and administrators everything; any other person only the password of
// their own account. Anything else throws TNorvaneAccountNotAuthorised before a statement runs, so
// no path around a dialog reaches these statements with lesser rights.
//
// Only the full edition (PostgreSQL) has accounts: on another connection every operation does
// nothing. Database refusals throw db::DatabaseError with the server's message.
//
// Threads: main thread (the main query belongs to it); blocking.

#include <memory>
#include <stdexcept>
#include <string>

#include "core/data/TNorvaneDataRoles.h"

namespace quillon {

class INorvanePersonsItem;
class TNorvaneDataModule;

class TNorvaneAccountNotAuthorised final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rights level of a person's role flags, first match wins: administrator 3, manager 2,
// developer 1, otherwise 0 (read-only).
TNorvaneDataRoles NorvanePersonDialog_RightsLevel(bool Admin, bool Manager, bool Developer);
TNorvaneDataRoles NorvanePersonDialog_RightsLevel(const INorvanePersonsItem& Person);

class TNorvaneUserAccounts final {
 public:
  // CurrentUser: the logged-in person, or null for a service login.
  TNorvaneUserAccounts(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvanePersonsItem> CurrentUser);

  // Whether the connection has accounts at all (the full edition).
  bool HasAccounts() const;
  // A service login or an administrator.
  bool MayAdminister() const;

  // The account of the user name, with the password derived from the typed one, at Level.
  void Create(const std::string& UserName, const std::string& TypedPassword, TNorvaneDataRoles Level) const;
  void SetLevel(const std::string& UserName, TNorvaneDataRoles Level) const;
  // Person: whose account; a non-administrator may change only their own.
  void ChangePassword(const INorvanePersonsItem& Person, const std::string& TypedPassword) const;
  void Drop(const std::string& UserName) const;

 private:
  void RequireAdministrator() const;
  template <typename Statement>
  void Run(bool AsAdministrators, Statement&& Body) const;

  std::shared_ptr<TNorvaneDataModule> adm_;
  std::shared_ptr<INorvanePersonsItem> currentUser_;
};

}  // namespace quillon
