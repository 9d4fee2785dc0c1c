#pragma once

// The elements of the project dialogs, each bound to one field of a project row (Prj): name,
// markdown description, category, visibility, billable default, status, manager and deputy
// managers. Restore reads the field, Apply writes it; none handles memo commands. The category
// element also works without a project row (the category deletion dialog): it then offers the live
// categories, selects the first and writes nothing.
//
// Threads: main thread only. Rows are read and written in memory; nothing here saves.

#include <memory>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"
#include "dialogs/framework/TNorvaneObjectDialogListElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

class QPushButton;

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
class INorvaneProjectsItem;

using TNorvaneProjectRow = std::shared_ptr<INorvaneProjectsItem>;

class TNorvaneProjectDialogNameElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT

 public:
  TNorvaneProjectDialogNameElement(QWidget* AOwner, TNorvaneProjectRow Prj, bool ReadOnly, bool FocusAndSelect);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneProjectRow Prj;
};

// The markdown description, cut at 4000 characters as it is typed or pasted.
class TNorvaneProjectDialogDescriptionElement final : public TNorvaneObjectDialogMDMemoElement {
  Q_OBJECT

 public:
  TNorvaneProjectDialogDescriptionElement(QWidget* AOwner, TNorvaneProjectRow Prj, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneProjectRow Prj;
};

// The live categories ordered by their sort order; each entry's data is the category id.
class TNorvaneProjectDialogCategoryElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  // Prj may be null (no row: Restore selects the first entry, Apply writes nothing).
  TNorvaneProjectDialogCategoryElement(QWidget* AOwner, TNorvaneProjectRow Prj, const INorvaneModelStore& DR,
                                       bool ReadOnly);
  void Apply() override;
  void Restore() override;
  // The entry of the row's category; 0 without a row or when no entry has it.
  int IndexOfCatId() const;
  // The category id of the selected entry; 0 when none is selected.
  int32_t SelectedCategoryId() const;
  // Takes the entry of that category out of the list (nothing when none has it).
  void RemoveCategory(int32_t CategoryId);

 private:
  TNorvaneProjectRow Prj;
};

class TNorvaneProjectDialogVisibilityElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  TNorvaneProjectDialogVisibilityElement(QWidget* AOwner, TNorvaneProjectRow Prj, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneProjectRow Prj;
};

class TNorvaneProjectDialogBillableElement final : public TNorvaneObjectDialogCheckBoxElement {
  Q_OBJECT

 public:
  TNorvaneProjectDialogBillableElement(QWidget* AOwner, TNorvaneProjectRow Prj, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneProjectRow Prj;
};

// A changed status can alter the schedule: Apply then marks the dialog first.
class TNorvaneProjectDialogStatusElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  TNorvaneProjectDialogStatusElement(QWidget* AOwner, TNorvaneProjectRow Prj, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneProjectRow Prj;
};

// The project manager: the managers of the registry, in bold with their symbols. Without a
// selection Apply leaves the manager as it was.
class TNorvaneProjectDialogDeveloperElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  TNorvaneProjectDialogDeveloperElement(QWidget* AOwner, TNorvaneProjectRow Prj, const INorvaneModelStore& DR,
                                        bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneProjectRow Prj;
};

// The deputy managers: ticks for the three group markers (-1 all managers, -2 all developers, -3
// all regular developers) and for every live, real developer, manager or administrator. A star
// marks each person the ticks let edit the project; the caption counts them. Only the ticks are
// stored. A project without deputies shows "None (click to add)" in place of the list until it is
// clicked.
class TNorvaneProjectDialogDeputyManagerElement final : public TNorvaneObjectDialogListElement {
  Q_OBJECT

 public:
  TNorvaneProjectDialogDeputyManagerElement(QWidget* AOwner, TNorvaneProjectRow Prj, const INorvaneModelStore& DR,
                                            bool ReadOnly);
  void Apply() override;
  void Restore() override;

  QPushButton* ClickToSelectRect = nullptr;

 private:
  void AddPersonsToList(const INorvaneModelStore& DataRegistry);
  void OnChangeHandler();
  void ShowList();

  TNorvaneProjectRow Prj;
  // The persons of the entries after the three markers, in list order.
  std::vector<std::shared_ptr<INorvanePersonsItem>> persons_;
};

}  // namespace quillon
