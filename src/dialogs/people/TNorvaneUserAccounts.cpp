/*
 * Turns user names, typed passwords and rights levels into account statements on the data module's
 * main query. Each operation checks the rights first, then returns quietly if the connection has
 * no accounts, and otherwise passes its statement to Run, which adds the role and the transaction.
 * Because of that order, an unauthorised call throws even where there are no accounts.
 */
#include "dialogs/people/TNorvaneUserAccounts.h"

#include <optional>

#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"

namespace quillon {

// The flags don't add up: a manager who is also a developer gets NDROLE_MANAGER.
TNorvaneDataRoles NorvanePersonDialog_RightsLevel(bool Admin, bool Manager, bool Developer) {
  if (Admin) return NDROLE_ADMIN;
  if (Manager) return NDROLE_MANAGER;
  if (Developer) return NDROLE_USER;
  return NDROLE_READONLY;
}

TNorvaneDataRoles NorvanePersonDialog_RightsLevel(const INorvanePersonsItem& Person) {
  return NorvanePersonDialog_RightsLevel(Person.GetAdmin(), Person.GetManager(), Person.GetDeveloper());
}

TNorvaneUserAccounts::TNorvaneUserAccounts(std::shared_ptr<TNorvaneDataModule> ADM,
                                           std::shared_ptr<INorvanePersonsItem> CurrentUser)
    : adm_(std::move(ADM)), currentUser_(std::move(CurrentUser)) {}

// Run dereferences the module and its connection unchecked, so each operation must pass this test
// first.
bool TNorvaneUserAccounts::HasAccounts() const {
  return adm_ && adm_->GetConnection() && adm_->GetConnection()->GetDialect() == db::Dialect::PostgreSQL;
}

bool TNorvaneUserAccounts::MayAdminister() const { return !currentUser_ || currentUser_->GetAdmin(); }

void TNorvaneUserAccounts::RequireAdministrator() const {
  if (!MayAdminister()) {
    throw TNorvaneAccountNotAuthorised("You are not authorised to change the database accounts of other users.");
  }
}

template <typename Statement>
void TNorvaneUserAccounts::Run(bool AsAdministrators, Statement&& Body) const {
  db::Query& q = adm_->GetQuery();
  db::Connection& connection = *adm_->GetConnection();
  const std::string database = connection.Params().database;
  // Declared outside the try block so that it outlives the commit or rollback: PostgreSQL refuses
  // ordinary statements in a failed transaction until it is rolled back.
  std::optional<TNorvaneDatabaseRoleScope> role;
  if (AsAdministrators) role.emplace(q, database, NDROLE_ADMIN);
  // Inside a transaction the caller has already opened, the statement joins it, and commit or
  // rollback stays with the caller, who still receives the exception.
  const bool ownTransaction = !connection.InTransaction();
  if (ownTransaction) connection.StartTransaction();
  try {
    Body(q, database);
    if (ownTransaction) connection.Commit();
  } catch (...) {
    if (ownTransaction) connection.Rollback();
    throw;
  }
  // The role scope resets the role here, also after a failure.
}

void TNorvaneUserAccounts::Create(const std::string& UserName, const std::string& TypedPassword,
                                  TNorvaneDataRoles Level) const {
  RequireAdministrator();
  if (!HasAccounts()) return;
  Run(currentUser_ != nullptr, [&](db::Query& q, const std::string& database) {
    CreateDatabaseUser(q, database, MakeDatabaseUserName(UserName, database), MakeDatabasePassword(TypedPassword),
                       Level);
  });
}

// The account name is derived again from UserName on each call, so pass the name the account was
// created under, not one just edited.
void TNorvaneUserAccounts::SetLevel(const std::string& UserName, TNorvaneDataRoles Level) const {
  RequireAdministrator();
  if (!HasAccounts()) return;
  Run(currentUser_ != nullptr, [&](db::Query& q, const std::string& database) {
    SetDatabaseUserLevel(q, database, MakeDatabaseUserName(UserName, database), Level);
  });
}

void TNorvaneUserAccounts::ChangePassword(const INorvanePersonsItem& Person, const std::string& TypedPassword) const {
  // Without a current user this is false, yet the administrator check passes and Run keeps the
  // login's own role. Only an administrator changing another person's password switches role.
  const bool own = currentUser_ && currentUser_->GetPersonID() == Person.GetPersonID();
  if (!own) RequireAdministrator();
  if (!HasAccounts()) return;
  // Everybody may set the password of their own login; another's needs the administrators' role.
  Run(currentUser_ != nullptr && !own, [&](db::Query& q, const std::string& database) {
    ChangeDatabaseUserPassword(q, MakeDatabaseUserName(Person.GetUserName(), database),
                               MakeDatabasePassword(TypedPassword));
  });
}

// Needs just the name, so it also works for an account whose person row was never saved.
void TNorvaneUserAccounts::Drop(const std::string& UserName) const {
  RequireAdministrator();
  if (!HasAccounts()) return;
  Run(currentUser_ != nullptr, [&](db::Query& q, const std::string& database) {
    DropDatabaseUser(q, MakeDatabaseUserName(UserName, database));
  });
}

}  // namespace quillon
