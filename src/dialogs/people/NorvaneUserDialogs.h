#pragma once

// The user dialogs of the settings pages: edit a person, create a person (and its database
// account), set or change the password of a person's account (or create or drop the account), and
// delete an hour-cost definition after choosing its replacement. Each builds an object dialog from
// the person elements (NorvanePersonDialogElements.h), runs it modally, acts on the result, saves
// the registry when it changed something and shows a message when something failed.
//
// Rights: administrators and a service login (CurrentUser null) may do everything; other users may
// edit only themselves (not their rights flags) and change only their own password; everything else
// opens read-only with only "Cancel". The account statements check the same rights again
// (TNorvaneUserAccounts).
//
// Keeping rows and accounts in step: an account statement runs in a transaction of its own and
// before the row is saved; when it fails, the row gets back the values the account still reflects
// (rights flags, user name) and a message says what happened. A new person's account is dropped
// again when the person's row cannot be inserted. A person always has an hour cost: creating one
// while no definition exists, or deleting the last definition, is refused with a message.
//
// The demo edition (SQLite) has no database accounts: the account steps are skipped there.
//
// Reloads (the reload rule, TNorvaneDataRegistry.h): each dialog closes without applying anything
// when the registry replaces its rows while it is open, and says so; no account statement runs then.
//
// Threads: main thread only; each function blocks in the modal dialog and then in the database
// statements and the registry save.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace quillon {

class INorvaneHourCostItem;
class INorvaneModelStore;
class INorvanePersonsItem;
class TNorvaneDataModule;

// Opened by the users page on a double-click of a user. Nothing happens without PersonItm.
void NorvanePersonDialog_ShowEditDialog(const std::shared_ptr<INorvanePersonsItem>& PersonItm,
                                        INorvaneModelStore& ModelStore, const std::shared_ptr<TNorvaneDataModule>& ADM,
                                        const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                                        QWidget* Parent = nullptr);

// Opened by the users page's create button.
void NorvanePersonDialog_ShowCreateDialog(INorvaneModelStore& ModelStore, const std::shared_ptr<TNorvaneDataModule>& ADM,
                                          const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                                          QWidget* Parent = nullptr);

// Opened by the users page's change-password button. Full edition only. The new password is
// typed twice. After people changed their own password, OwnPasswordChanged (may be empty) gets it,
// so that the caller can renew a remembered one.
void NorvanePersonDialog_ShowChangePasswordDialog(const std::shared_ptr<INorvanePersonsItem>& PersonItm,
                                                  INorvaneModelStore& ModelStore,
                                                  const std::shared_ptr<TNorvaneDataModule>& ADM,
                                                  const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                                                  QWidget* Parent = nullptr,
                                                  std::function<void(const QString& NewPassword)> OwnPasswordChanged = {});

// Opened by the hour-cost settings page. Moves every person of the definition to the chosen
// replacement, saves, then deletes the definition. Nothing happens without HourCost.
void NorvanePersonDialog_ShowDeleteHourCostDialog(const std::shared_ptr<INorvaneHourCostItem>& HourCost,
                                                  INorvaneModelStore& ModelStore, QWidget* Parent = nullptr);

}  // namespace quillon
