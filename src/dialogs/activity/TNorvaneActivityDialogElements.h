#pragma once

// The activity dialog's field elements: name, description, billing flag, developer and work type.
// Each holds the activity row it edits, reads its field in Restore and writes it in Apply; nothing
// reaches the row before Apply (a work type picked in the dialog is held by its element until
// then, so Cancel leaves the row as it was).
//
// Memo commands (a line ":x ..." in the description): "N name" renames, "B" ticks billing ("B f..."
// unticks), "@ initials" picks a developer by initials or by the start of the name, "W name" picks
// the first sub-type, else the first top-level work type, whose name starts with the text.
//
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/activity/TNorvaneWorkTypeDialogWorkTypeTreeElement.h"
#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

namespace quillon {

class INorvaneActItem;
class INorvaneModelStore;

class TNorvaneActivityDialogNameElement : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT

 public:
  // With FocusAndSelectAll the name takes the focus when the dialog opens, a trailing "Activity"
  // selected (so typing replaces the placeholder and keeps a group prefix), else all of it.
  TNorvaneActivityDialogNameElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act, bool ReadOnly,
                                    bool FocusAndSelectAll);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

  std::shared_ptr<INorvaneActItem> Act;
};

class TNorvaneActivityDialogDescriptionElement : public TNorvaneObjectDialogMDMemoElement {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 4000;

  // Read-only shows the formatted text first and accepts no commands.
  TNorvaneActivityDialogDescriptionElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act, bool ReadOnly);
  void Apply() override;
  void Restore() override;

  std::shared_ptr<INorvaneActItem> Act;
};

class TNorvaneActivityDialogBillableElement : public TNorvaneObjectDialogCheckBoxElement {
  Q_OBJECT

 public:
  TNorvaneActivityDialogBillableElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act, bool ReadOnly);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

  std::shared_ptr<INorvaneActItem> Act;
};

class TNorvaneActivityDialogDeveloperElement : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  // Lists the registry's developers; only a Manager may change the choice.
  TNorvaneActivityDialogDeveloperElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act,
                                         const INorvaneModelStore& DataRegistry, bool Manager);
  // A new developer of scheduled work marks the dialog for recalculation. Without a selection
  // (possible only while the drop-down is disabled or empty) the developer stays.
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

  std::shared_ptr<INorvaneActItem> Act;
};

// The work-type box of the work-type element, bound to the activity: a pick (in the picker or by
// the "W" command) is held in SelectedWorkTypeId until Apply writes it. Never blocks the dialog.
class TNorvaneActivityDialogWorkTypeTreeElement : public TNorvaneWorkTypeDialogWorkTypeTreeElement {
  Q_OBJECT

 public:
  // ReadOnly: the box does not open the picker.
  TNorvaneActivityDialogWorkTypeTreeElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act,
                                            std::shared_ptr<INorvaneModelStore> DataRegistry, bool ReadOnly);

  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

  std::shared_ptr<INorvaneActItem> Act;

 private:
  std::shared_ptr<INorvaneModelStore> registry_;
  bool readOnly_ = false;
};

}  // namespace quillon
