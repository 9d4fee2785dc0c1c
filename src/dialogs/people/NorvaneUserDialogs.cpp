/*
 * Runs the dialogs that edit a person, create one, manage a person's password and account, and
 * delete an hour cost. Each builds its dialog on the stack, adds elements, runs it and acts on the
 * result while the elements can still be read. Because elements write into the row before exec
 * returns, the edit and password dialogs take a TAccountFields snapshot first and use it to undo.
 * A row and its database account change in separate steps, so the account is changed before the
 * store is saved, and a failure is undone or reported.
 */
#include "dialogs/people/NorvaneUserDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <exception>
#include <string>

#include "core/LogPrint.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"
#include "dialogs/people/NorvanePersonDialogElements.h"
#include "dialogs/people/TNorvaneUserAccounts.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/MessageService.h"
#include "widgets/SaveFailureMessage.h"
#include "widgets/QtTextConvert.h"

namespace quillon {

namespace {

using B = TNorvaneObjectDialogStdButtons;


// The space is added even when one of the names is empty.
QString FullName(const INorvanePersonsItem& person) {
  return FromStd(person.GetFirstName()) + QStringLiteral(" ") + FromStd(person.GetLastName());
}

// The rights flags and user name: what a database account mirrors.
struct TAccountFields {
  bool Admin = false;
  bool Manager = false;
  bool Developer = false;
  std::string UserName;

  // The values follow the order in which the fields are declared. Swapping two of the bool fields
  // would still compile and would silently exchange their rights.
  static TAccountFields Of(const INorvanePersonsItem& person) {
    return {person.GetAdmin(), person.GetManager(), person.GetDeveloper(), person.GetUserName()};
  }
  // Restores the snapshot and calls a setter only where the value differs, so an unchanged field
  // is not written again.
  void PutBack(INorvanePersonsItem& person) const {
    if (person.GetAdmin() != Admin) person.SetAdmin(Admin);
    if (person.GetManager() != Manager) person.SetManager(Manager);
    if (person.GetDeveloper() != Developer) person.SetDeveloper(Developer);
    if (person.GetUserName() != UserName) person.SetUserName(UserName);
  }
  // Leaves the user name out on purpose: it decides whether the account's level has to change, and
  // that depends on the flags alone.
  bool SameRights(const INorvanePersonsItem& person) const {
    return person.GetAdmin() == Admin && person.GetManager() == Manager && person.GetDeveloper() == Developer;
  }
};

void ShowError(const QString& text, QWidget* parent) { ShowOkMessage(TQuillonMessageKind::Error, text, parent); }

QString Reason(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Saves the registry and says so when the save failed (the rows stay marked for the next save).
void SaveOrTell(INorvaneModelStore& store, bool blocking, QWidget* parent) {
  // The blocking form is for callers that need the outcome before their next step; both forms
  // report failure through the return value.
  const bool saved = blocking ? store.SaveToStorageBlocking() : store.SaveToStorage();
  if (!saved) {
    ShowSaveFailure(store, QStringLiteral("this person"),
                    QStringLiteral("The changes could not be saved to the database. They are kept and will be saved "
                                   "with the next save."),
                    parent);
  }
}

// True as soon as one definition remains that is neither deleted nor exceptId. Passing 0 leaves
// out only a definition whose id is 0.
bool HasLiveHourCost(const INorvaneModelStore& store, int32_t exceptId) {
  for (const auto& cost : store.GetHourCostList()) {
    if (cost && !cost->GetIsDeleted() && cost->GetHourCostId() != exceptId) return true;
  }
  return false;
}

// Only the element type is named at the call; the remaining arguments are deduced and forwarded
// after the dialog, which each element takes as its owner. The returned pointer is for use while
// the dialog is in scope.
template <typename Element, typename... Args>
Element* Add(TNorvaneObjectDialog& dialog, Args&&... args) {
  auto* element = new Element(&dialog, std::forward<Args>(args)...);
  dialog.AddElement(element);
  return element;
}

// Two switches are needed because Team and Vacant follow the dialog's own read-only state, while
// the other flags are rights. Someone editing their own row without administrator rights can
// change the first two only.
void AddFlags(TNorvaneObjectDialog& dialog, const std::shared_ptr<INorvanePersonsItem>& row, bool readOnly,
              bool rightsReadOnly) {
  Add<TNorvanePersonDialogDeveloperElement>(dialog, row, rightsReadOnly);
  Add<TNorvanePersonDialogManagerElement>(dialog, row, rightsReadOnly);
  Add<TNorvanePersonDialogAdminElement>(dialog, row, rightsReadOnly);
  Add<TNorvanePersonDialogTeamElement>(dialog, row, readOnly);
  Add<TNorvanePersonDialogVacantElement>(dialog, row, readOnly);
  // Regular opens the projects whose deputies include every regular developer: a right like the three above.
  Add<TNorvanePersonDialogRegularElement>(dialog, row, rightsReadOnly);
}

}  // namespace

void NorvanePersonDialog_ShowEditDialog(const std::shared_ptr<INorvanePersonsItem>& PersonItm,
                                        INorvaneModelStore& ModelStore, const std::shared_ptr<TNorvaneDataModule>& ADM,
                                        const std::shared_ptr<INorvanePersonsItem>& CurrentUser, QWidget* Parent) {
  if (!PersonItm) return;
  // Applies when someone looks at another person's row without the administrator flag. A person's
  // own row stays editable, with the rights and the cost locked further down by isAdmin.
  const bool readOnly =
      CurrentUser && CurrentUser->GetPersonID() != PersonItm->GetPersonID() && !CurrentUser->GetAdmin();
  const TNorvaneUserAccounts accounts(ADM, CurrentUser);
  // Asked of the account layer and not read from the row's flag, so it can differ from the test
  // above. It governs the cost list and the rights boxes.
  const bool isAdmin = accounts.MayAdminister();
  TNorvaneUsedColors usedColors;
  NorvanePersonDialog_AddUsedColors(ModelStore, usedColors);

  TNorvaneObjectDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("EditUserDialog"));
  dialog.CloseOnReload(ModelStore);
  if (readOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("USER ") + FullName(*PersonItm));
  } else {
    dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY, B::NODStdButton_RELOAD});
    dialog.setWindowTitle(QStringLiteral("EDIT USER ") + FullName(*PersonItm));
  }
  Add<TNorvanePersonDialogFirstNameElement>(dialog, PersonItm, readOnly, false);
  Add<TNorvanePersonDialogLastNameElement>(dialog, PersonItm, readOnly);
  Add<TNorvanePersonDialogInitialsElement>(dialog, PersonItm, readOnly);
  // An imaginary person gets no e-mail, cost, colour or flag elements, so saving leaves those
  // fields of the row as they were.
  if (PersonItm->GetImaginary()) {
    Add<TNorvaneObjectDialogInfoTextElement>(dialog, QStringLiteral("This is an imaginary user."));
  } else {
    Add<TNorvanePersonDialogEmailElement>(dialog, PersonItm, readOnly);
    // Nothing is excluded for replacement here, hence 0. Disabling the list also makes its Apply
    // do nothing, so a save by someone else keeps the stored cost id.
    auto* cost = Add<TNorvanePersonDialogCostElement>(dialog, ModelStore, PersonItm, readOnly, 0);
    // A person's rate is an administrator's to set (the database grants it to no lower level).
    cost->ComboBox->setEnabled(isAdmin);
    Add<TNorvanePersonDialogColorSelectElement>(dialog, PersonItm, readOnly, usedColors);
    AddFlags(dialog, PersonItm, readOnly, !isAdmin);
  }

  // Must be taken before exec, because afterwards the row already holds what the user entered.
  const TAccountFields before = TAccountFields::Of(*PersonItm);
  if (dialog.exec() != NODResult::Applied || readOnly) return;

  if (!isAdmin) {
    // Only an administrator changes rights; the row never claims rights its account lacks.
    before.PutBack(*PersonItm);
  } else if (!PersonItm->GetUserName().empty() && !before.SameRights(*PersonItm)) {
    // Reached only when the person has a user name and one of the three mirrored flags changed.
    // Ticking Manager leads here; changing only the last name goes straight to the save.
    try {
      // The account is changed before the save, while the row can still be put back if the server
      // refuses.
      accounts.SetLevel(PersonItm->GetUserName(), NorvanePersonDialog_RightsLevel(*PersonItm));
    } catch (const std::exception& e) {
      LogPrint(std::string("Edit user: the account's rights could not be changed: ") + e.what(), LogPrintLevel_Error);
      // Only the account fields go back. A new last name entered together with the refused right
      // stays on the row and is saved by the next line.
      before.PutBack(*PersonItm);
      SaveOrTell(ModelStore, false, Parent);
      ShowError(QStringLiteral("The rights of the database account of %1 could not be changed, so the user keeps "
                               "the rights it had. The other changes were saved.\n%2")
                    .arg(FullName(*PersonItm), Reason(e)),
                Parent);
      return;
    }
  }
  SaveOrTell(ModelStore, false, Parent);
}

void NorvanePersonDialog_ShowCreateDialog(INorvaneModelStore& ModelStore, const std::shared_ptr<TNorvaneDataModule>& ADM,
                                          const std::shared_ptr<INorvanePersonsItem>& CurrentUser, QWidget* Parent) {
  // The elements fill this scratch row. The store gets a real person only after the dialog was
  // applied and the account exists, so cancelling leaves nothing to remove.
  const std::shared_ptr<INorvanePersonsItem> row = ModelStore.GetDummyPersonItem();
  const TNorvaneUserAccounts accounts(ADM, CurrentUser);
  const bool readOnly = !accounts.MayAdminister();
  // Checked before the dialog opens, so that nobody fills in a form that cannot be completed. A
  // read-only viewer is let through because nothing will be created.
  if (!readOnly && !HasLiveHourCost(ModelStore, 0)) {
    ShowOkMessage(TQuillonMessageKind::Warning,
                  QStringLiteral("Every user needs an hour cost. Create an hour cost definition first."), Parent);
    return;
  }
  TNorvaneUsedColors usedColors;
  NorvanePersonDialog_AddUsedColors(ModelStore, usedColors);

  TNorvaneObjectDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("CreateUserDialog"));
  dialog.CloseOnReload(ModelStore);
  if (readOnly) {
    dialog.SetReadOnly(true);
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("NEW USER"));
  } else {
    dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY});
    dialog.setWindowTitle(QStringLiteral("CREATE NEW USER"));
  }
  // Passing true asks for the focus with the text selected, so typing replaces what the scratch
  // row still held.
  Add<TNorvanePersonDialogUserNameElement>(dialog, row, readOnly, ModelStore, ADM, true);
  auto* password = Add<TNorvanePersonDialogPasswordElement>(dialog, row, readOnly);
  Add<TNorvanePersonDialogFirstNameElement>(dialog, row, readOnly, false);
  Add<TNorvanePersonDialogLastNameElement>(dialog, row, readOnly);
  Add<TNorvanePersonDialogInitialsElement>(dialog, row, readOnly);
  Add<TNorvanePersonDialogEmailElement>(dialog, row, readOnly);
  auto* cost = Add<TNorvanePersonDialogCostElement>(dialog, ModelStore, row, readOnly, 0);
  Add<TNorvanePersonDialogColorSelectElement>(dialog, row, readOnly, usedColors);
  // Both switches are the same value here: whoever may create a user may also set the rights.
  AddFlags(dialog, row, readOnly, readOnly);

  if (dialog.exec() != NODResult::Applied || readOnly) return;
  // Covers a list with nothing selected. It stands before the account is made, so returning here
  // leaves nothing to undo.
  if (!cost->SelectedCost()) {
    ShowOkMessage(TQuillonMessageKind::Warning,
                  QStringLiteral("Every user needs an hour cost. Create an hour cost definition first."), Parent);
    return;
  }

  const std::string userName = row->GetUserName();
  // A person without a user name is created without a database account, and the clean-up below
  // then has nothing to drop.
  if (!userName.empty()) {
    try {
      // The account comes first: if this fails, no person has been inserted yet. The password is
      // read from the edit because it is never put on the row.
      accounts.Create(userName, password->Password().toStdString(), NorvanePersonDialog_RightsLevel(*row));
    } catch (const std::exception& e) {
      LogPrint(std::string("Create user: the account could not be created: ") + e.what(), LogPrintLevel_Error);
      ShowError(QStringLiteral("The database account \"%1\" could not be created, so no user was created.\n%2")
                    .arg(FromStd(userName), Reason(e)),
                Parent);
      return;
    }
  }

  std::shared_ptr<INorvanePersonsItem> person;
  try {
    // The initials are handed over here, which is why they are missing from the copying below.
    person = ModelStore.NewPersonsItem(row->GetInitials());
  } catch (const std::exception& e) {
    LogPrint(std::string("Create user: the person could not be inserted: ") + e.what(), LogPrintLevel_Error);
    // Stays empty unless dropping the account fails too, so the message mentions a left-over
    // account only when there is one.
    QString account;
    if (!userName.empty()) {
      // No login without its person.
      try {
        // Has its own try block so that a failed drop cannot hide the reason the person was not
        // created; the user is told both.
        accounts.Drop(userName);
      } catch (const std::exception& dropFailure) {
        LogPrint(std::string("Create user: the new account could not be dropped again: ") + dropFailure.what(),
                 LogPrintLevel_Error);
        account = QStringLiteral("\nThe database account \"%1\" that was made for it could not be removed: %2")
                      .arg(FromStd(userName), Reason(dropFailure));
      }
    }
    // Both values are filled in by one arg call, so a "%2" inside the error text is not taken for
    // a place marker.
    ShowError(QStringLiteral("The user could not be created.\n%1%2").arg(Reason(e), account), Parent);
    return;
  }
  // Copies the scratch row field by field. A field added to the create dialog must be added here
  // as well, or its value is lost when the dialog closes.
  person->SetFirstName(row->GetFirstName());
  person->SetLastName(row->GetLastName());
  person->SetEMail(row->GetEMail());
  person->SetDeveloper(row->GetDeveloper());
  person->SetRegular(row->GetRegular());
  person->SetVacant(row->GetVacant());
  person->SetTeam(row->GetTeam());
  person->SetImaginary(row->GetImaginary());
  person->SetManager(row->GetManager());
  person->SetAdmin(row->GetAdmin());
  person->SetUserName(row->GetUserName());
  person->SetHourCostId(row->GetHourCostId());
  person->SetColor(row->GetColor());
  SaveOrTell(ModelStore, false, Parent);
}

void NorvanePersonDialog_ShowChangePasswordDialog(const std::shared_ptr<INorvanePersonsItem>& PersonItm,
                                                  INorvaneModelStore& ModelStore,
                                                  const std::shared_ptr<TNorvaneDataModule>& ADM,
                                                  const std::shared_ptr<INorvanePersonsItem>& CurrentUser,
                                                  QWidget* Parent,
                                                  std::function<void(const QString& NewPassword)> OwnPasswordChanged) {
  if (!PersonItm) return;
  const TNorvaneUserAccounts accounts(ADM, CurrentUser);
  bool notAuthorised = !accounts.MayAdminister();
  const bool isSelf = CurrentUser && CurrentUser->GetPersonID() == PersonItm->GetPersonID();
  // Taken before the next line can withdraw the authority, so later uses test notAuthorised again.
  // An administrator opening a person without a user name creates an account; with a user name the
  // same dialog changes the password.
  const bool createsAccount = !notAuthorised && PersonItm->GetUserName().empty();
  if (PersonItm->GetImaginary()) notAuthorised = true;
  // Worked out from the stored flags before the dialog runs; no element here edits them.
  const TNorvaneDataRoles level = NorvanePersonDialog_RightsLevel(*PersonItm);
  // An administrator may confirm for others, and everyone may confirm for themselves. The buttons
  // follow the same cases, and the test is repeated after exec.
  const bool mayConfirm = !notAuthorised || isSelf;

  TNorvaneObjectDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("ChangePasswordDialog"));
  dialog.CloseOnReload(ModelStore);
  // Someone without the authority can save their own new password but gets no button to delete the
  // account.
  if (notAuthorised && isSelf) {
    dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY});
    dialog.setWindowTitle(QStringLiteral("CHANGE PASSWORD"));
  } else if (notAuthorised) {
    dialog.AddStdButtons({B::NODStdButton_ABORT});
    dialog.setWindowTitle(QStringLiteral("CHANGE PASSWORD (NOT AUTHORISED)"));
  } else {
    dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_SAVE, B::NODStdButton_VERIFY, B::NODStdButton_DELETE});
    dialog.setWindowTitle(QStringLiteral("CHANGE PASSWORD"));
  }
  // The name can be typed only when an account is about to be created; otherwise it is shown so
  // that the user sees whose password is being changed.
  Add<TNorvanePersonDialogUserNameElement>(dialog, PersonItm, !createsAccount || notAuthorised, ModelStore, ADM, false);
  auto* password = Add<TNorvanePersonDialogPasswordElement>(dialog, PersonItm, notAuthorised && !isSelf);
  // Needs the first password element, so it has to be added after it.
  Add<TNorvanePersonDialogRepeatPasswordElement>(dialog, password, notAuthorised && !isSelf);

  const TAccountFields before = TAccountFields::Of(*PersonItm);
  const int result = dialog.exec();
  if (result == NODResult::Applied && mayConfirm) {
    const std::string typed = password->Password().toStdString();
    if (createsAccount && !notAuthorised) {
      try {
        // The user name was empty when the dialog opened; what is read here was written to the row
        // by the name element's Apply.
        accounts.Create(PersonItm->GetUserName(), typed, level);
      } catch (const std::exception& e) {
        LogPrint(std::string("Change password: the account could not be created: ") + e.what(), LogPrintLevel_Error);
        // Empties the user name again, so the row does not claim an account that was never made.
        before.PutBack(*PersonItm);
        ShowError(QStringLiteral("The database account could not be created.\n%1").arg(Reason(e)), Parent);
        return;
      }
      SaveOrTell(ModelStore, false, Parent);
    } else {
      // The disabled name edit still wrote its text to the row on Apply. Putting the snapshot back
      // makes sure that the password is changed for the stored name.
      before.PutBack(*PersonItm);
      try {
        accounts.ChangePassword(*PersonItm, typed);
      } catch (const std::exception& e) {
        LogPrint(std::string("Change password: the password could not be changed: ") + e.what(), LogPrintLevel_Error);
        ShowError(QStringLiteral("The password could not be changed.\n%1").arg(Reason(e)), Parent);
        return;
      }
      // Called only after the server accepted the change, and only for the current user's own
      // password, so the caller never learns of one that is not in force.
      if (isSelf && OwnPasswordChanged) OwnPasswordChanged(password->Password());
    }
  } else if (result == NODResult::Delete && !notAuthorised) {
    // Without a user name there is no account to drop.
    if (PersonItm->GetUserName().empty()) return;
    try {
      accounts.Drop(PersonItm->GetUserName());
    } catch (const std::exception& e) {
      LogPrint(std::string("Change password: the account could not be dropped: ") + e.what(), LogPrintLevel_Error);
      ShowError(QStringLiteral("The database account could not be removed.\n%1").arg(Reason(e)), Parent);
      return;
    }
    // Cleared only after the drop succeeded; a failed drop returns above and keeps the name that
    // still belongs to an account. The person itself stays.
    PersonItm->SetUserName(std::string());
    SaveOrTell(ModelStore, false, Parent);
  }
}

void NorvanePersonDialog_ShowDeleteHourCostDialog(const std::shared_ptr<INorvaneHourCostItem>& HourCost,
                                                  INorvaneModelStore& ModelStore, QWidget* Parent) {
  if (!HourCost) return;
  const QString category = FromStd(HourCost->GetCostCategory());
  // The definition being deleted is left out of the search, since it cannot replace itself.
  if (!HasLiveHourCost(ModelStore, HourCost->GetHourCostId())) {
    ShowOkMessage(TQuillonMessageKind::Warning,
                  QStringLiteral("\"%1\" is the only hour cost definition and every user needs one. Create another "
                                 "definition before deleting this one.")
                      .arg(category),
                  Parent);
    return;
  }

  TNorvaneObjectDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("DeleteHourCostDialog"));
  dialog.CloseOnReload(ModelStore);
  dialog.setWindowTitle(QStringLiteral("DELETE HOUR COST \"%1\"").arg(category));
  dialog.AddStdButtons({B::NODStdButton_ABORT, B::NODStdButton_DELETE});
  auto* memo = Add<TNorvaneObjectDialogMemoElement>(dialog);
  memo->setObjectName(QStringLiteral("Explanation"));
  // The amount is shown without decimals, so 42.6 reads 43. The values go in through one arg call,
  // which keeps a "%2" in the category name as plain text.
  memo->TextLabel->setText(QStringLiteral("Delete hour cost definition  \"%1\" (%2 %3)")
                               .arg(category, QString::number(HourCost->GetHourCost(), 'f', 0),
                                    FromStd(SystemConfigValue(NSCV_Currency).Value)));
  memo->Memo->setReadOnly(true);
  memo->Memo->setPlainText(QStringLiteral("When deleting an hour cost definition all existing uses (if any) must be "
                                          "replaced with another cost definition.\n\nSelect a cost to replace the "
                                          "deleted cost with."));
  // There is no row, so Restore and Apply do nothing and the choice is read through SelectedCost.
  // Excluding the definition's own id keeps it from being offered as its own replacement.
  auto* replacement =
      Add<TNorvanePersonDialogCostElement>(dialog, ModelStore, nullptr, false, HourCost->GetHourCostId());
  replacement->TextLabel->setText(QStringLiteral("Replacement cost"));

  if (dialog.exec() != NODResult::Delete) return;
  const auto newCost = replacement->SelectedCost();
  // The list may be empty even though the check above passed, for instance if nothing is selected;
  // without a replacement no person is touched.
  if (!newCost) return;
  for (const auto& person : ModelStore.GetPersonsList()) {
    // Deleted person rows are moved too, as the loop does not filter them. Replacing definition 3
    // by 5 turns each cost id 3 into 5 and leaves the others alone.
    if (person && person->GetHourCostId() == HourCost->GetHourCostId()) person->SetHourCostId(newCost->GetHourCostId());
  }
  // The definition goes only once nobody points at it in the database any more.
  if (!ModelStore.SaveToStorageBlocking()) {
    // The persons keep their new cost id in memory, so the old definition is merely unused and can
    // be deleted in another attempt.
    ShowError(QStringLiteral("The users of \"%1\" could not be moved to \"%2\", so the definition was not deleted. "
                             "The change is kept and will be saved with the next save.")
                  .arg(category, FromStd(newCost->GetCostCategory())),
              Parent);
    return;
  }
  try {
    // If this throws, the persons have already been moved and saved, and they stay with the
    // replacement.
    ModelStore.DeleteHourCostItem(HourCost);
  } catch (const std::exception& e) {
    LogPrint(std::string("Delete hour cost: ") + e.what(), LogPrintLevel_Error);
    ShowError(QStringLiteral("The hour cost definition \"%1\" could not be deleted.\n%2").arg(category, Reason(e)),
              Parent);
    return;
  }
  // A second save is needed because the first one ran before the deletion.
  SaveOrTell(ModelStore, true, Parent);
}

}  // namespace quillon
