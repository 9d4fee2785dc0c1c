#pragma once

// The elements of the user dialogs (NorvaneUserDialogs.h): one element per field of a person row
// and one for the person's hour cost, each built on a generic element of the object dialog. Every
// element reads its field in Restore and writes it in Apply (the framework applies only after every
// element has passed Verify); the text and check-box elements also fill their controls from the row
// when they are built.
//
// Rules: initials are cut to four characters when an edit is completed and must not be empty; user
// names are tidied while typed (SanitizeIdentifier) and cut to sixteen characters, and a new name
// must not be taken by a database account (asked of the server, the wait bounded); passwords need
// four characters and the edit starts empty; e-mail addresses are empty or match the pattern of
// NorvanePersonDialog_IsValidEmail; colours are offered by index with the ones of other persons
// marked "(used)"; the cost list is sorted by cost with the cheapest preselected.
//
// ReadOnly disables the value control of the text and check-box elements; the colour and cost
// elements stay enabled (a read-only dialog offers no OK, so nothing is applied). A check box or
// cost list that is disabled applies nothing, so a flag the user could not change never reaches
// the row.
//
// Threads: main thread only. The user-name check waits for the server at most NameCheckWait.

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>

#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogColorSelectElement.h"
#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

namespace quillon {

class INorvaneHourCostItem;
class INorvaneModelStore;
class INorvanePersonsItem;
class TNorvaneAccountNameProbe;
class TNorvaneDataModule;

// Colours (ARGB, at least 0x01000000) that persons already use.
using TNorvaneUsedColors = std::set<int64_t>;

// True when Text matches, as a whole, the e-mail pattern: an optional display name and "<", a local
// part of dot-separated atoms or a quoted string, "@", a domain of labels ending in a top-level label
// of two or more letters or a bracketed address literal, and ">" exactly when "<" was given.
bool NorvanePersonDialog_IsValidEmail(const QString& Text);

// Adds the colour of every person row of the store (deleted ones too) that has a colour of its own
// (at least 0x01000000).
void NorvanePersonDialog_AddUsedColors(const INorvaneModelStore& ModelStore, TNorvaneUsedColors& UsedColors);

class TNorvanePersonDialogFirstNameElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogFirstNameElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm,
                                       bool ReadOnly, bool FocusAndSelectAll);
  void Apply() override;
  void Restore() override;

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

class TNorvanePersonDialogLastNameElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogLastNameElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

class TNorvanePersonDialogInitialsElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogInitialsElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);
  // Cuts the text to four characters first (also when the edit was never completed), then as the
  // text edit: not empty.
  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;
  // The guard run when the user completes an edit: more than four characters become the first four.
  void CheckLength();

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

class TNorvanePersonDialogUserNameElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  // ADM may be null, and in the demo edition (SQLite) there are no accounts: the server is then
  // not asked.
  TNorvanePersonDialogUserNameElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly,
                                      const INorvaneModelStore& DataRegistry, std::shared_ptr<TNorvaneDataModule> ADM,
                                      bool FocusAndSelectAll);
  ~TNorvanePersonDialogUserNameElement() override;

  // Valid: the row's stored name of two or more characters unchanged; otherwise a name that no
  // other registry row of the same person id holds and that no database account has. When the
  // server gives no answer within NameCheckWait (or fails) the name is invalid and, with
  // IndicateError, a message says why.
  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;
  // The guard run on every edit: SanitizeIdentifier, then at most sixteen characters.
  void CheckName();

  std::chrono::milliseconds NameCheckWait{2000};

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
  const INorvaneModelStore& dr_;
  std::shared_ptr<TNorvaneDataModule> adm_;
  std::unique_ptr<TNorvaneAccountNameProbe> probe_;
};

class TNorvanePersonDialogPasswordElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogPasswordElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);
  // At least four characters.
  bool Verify(bool IndicateError) override;
  // Nothing: the dialogs read Password() themselves.
  void Apply() override {}
  // Empties the edit.
  void Restore() override;
  QString Password() const;

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

// The new password typed a second time: valid only when it equals First's, so that a typing
// mistake never becomes the password.
class TNorvanePersonDialogRepeatPasswordElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogRepeatPasswordElement(QWidget* AOwner, const TNorvanePersonDialogPasswordElement* First,
                                            bool ReadOnly);
  bool Verify(bool IndicateError) override;
  void Apply() override {}
  // Empties the edit.
  void Restore() override;

 private:
  const TNorvanePersonDialogPasswordElement* first_;
};

class TNorvanePersonDialogEmailElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogEmailElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);
  // Empty, or a valid address (NorvanePersonDialog_IsValidEmail).
  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

class TNorvanePersonDialogColorSelectElement final : public TNorvaneObjectDialogColorSelectElement {
  Q_OBJECT
 public:
  // Lists the colours of index 0, 1, 2, ... (at least 64, and on until the first free index from
  // 1 up): a used colour reads "(default)" when it is the row's own, "(used)" otherwise; the first
  // free index from 1 up is preselected.
  TNorvanePersonDialogColorSelectElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm,
                                         bool ReadOnly, const TNorvaneUsedColors& UsedColors);
  // The swatch takes the row's colour and the list its entry (no entry when none has that colour).
  // A row without a colour (0) keeps the preselected free colour, so what is shown is what is
  // stored.
  void Restore() override;
  // The swatch's colour.
  void Apply() override;

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

class TNorvanePersonDialogCheckElement : public TNorvaneObjectDialogCheckBoxElement {
  Q_OBJECT
 public:
  void Apply() final;
  void Restore() final;

 protected:
  TNorvanePersonDialogCheckElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly,
                                   const QString& Caption);
  virtual bool Get(const INorvanePersonsItem& Row) const = 0;
  virtual void Set(INorvanePersonsItem& Row, bool Value) const = 0;

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

class TNorvanePersonDialogDeveloperElement final : public TNorvanePersonDialogCheckElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogDeveloperElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);

 protected:
  bool Get(const INorvanePersonsItem& Row) const override;
  void Set(INorvanePersonsItem& Row, bool Value) const override;
};

class TNorvanePersonDialogManagerElement final : public TNorvanePersonDialogCheckElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogManagerElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);

 protected:
  bool Get(const INorvanePersonsItem& Row) const override;
  void Set(INorvanePersonsItem& Row, bool Value) const override;
};

class TNorvanePersonDialogAdminElement final : public TNorvanePersonDialogCheckElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogAdminElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);

 protected:
  bool Get(const INorvanePersonsItem& Row) const override;
  void Set(INorvanePersonsItem& Row, bool Value) const override;
};

class TNorvanePersonDialogTeamElement final : public TNorvanePersonDialogCheckElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogTeamElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);

 protected:
  bool Get(const INorvanePersonsItem& Row) const override;
  void Set(INorvanePersonsItem& Row, bool Value) const override;
};

class TNorvanePersonDialogVacantElement final : public TNorvanePersonDialogCheckElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogVacantElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);

 protected:
  bool Get(const INorvanePersonsItem& Row) const override;
  void Set(INorvanePersonsItem& Row, bool Value) const override;
};

class TNorvanePersonDialogRegularElement final : public TNorvanePersonDialogCheckElement {
  Q_OBJECT
 public:
  TNorvanePersonDialogRegularElement(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly);

 protected:
  bool Get(const INorvanePersonsItem& Row) const override;
  void Set(INorvanePersonsItem& Row, bool Value) const override;
};

class TNorvanePersonDialogCostElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT
 public:
  // Lists the store's live hour-cost definitions but ExcludeId as "Category (amount)", cheapest
  // first (equal costs by category), and selects the first. PersonItm may be null (then Restore and
  // Apply do nothing).
  TNorvanePersonDialogCostElement(QWidget* AOwner, const INorvaneModelStore& DR,
                                  std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly, int32_t ExcludeId);
  // Selects the row's definition; the selection stays when no entry has it.
  void Restore() override;
  void Apply() override;

  // The definition of the selected entry, or null.
  std::shared_ptr<INorvaneHourCostItem> SelectedCost() const;
  // The definition of entry Index, or null.
  std::shared_ptr<INorvaneHourCostItem> CostAt(int Index) const;

 private:
  std::shared_ptr<INorvanePersonsItem> personItm_;
};

}  // namespace quillon
