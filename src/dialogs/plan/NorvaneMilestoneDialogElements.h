#pragma once

// The elements of the milestone dialogs, each bound to one field of a milestone row. Their memo
// commands (offered in order, the first that answers true consumes the line): N name; G group;
// P priority point; D deadline (a date checks the box and sets the date, F unchecks it); C
// approval (read from the third character on); @ checkpoint authority by initials or name.
//
// Threads: main thread only. Rows are changed in memory; nothing here saves.

#include <memory>

#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogDateDropDownElement.h"
#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"
#include "dialogs/plan/TNorvaneActGroupDialog_SelectGroupElement.h"

namespace quillon {

class INorvaneMilestonesItem;
class INorvaneModelStore;
class INorvanePTNode;

using TNorvaneMilestoneRow = std::shared_ptr<INorvaneMilestonesItem>;

class TNorvaneMilestoneDialogNameElement final : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogNameElement(QWidget* AOwner, TNorvaneMilestoneRow Item, bool ReadOnly, bool FocusName);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneMilestoneRow Item;
};

class TNorvaneMilestoneDialogGroupElement final : public TNorvaneActGroupDialog_SelectGroupElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogGroupElement(QWidget* AOwner, TNorvaneMilestoneRow Item,
                                      const std::shared_ptr<INorvanePTNode>& ProjectNode, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneMilestoneRow Item;
};

// Whether the milestone has been reached and, for a checkpoint, whether it blocks what follows.
class TNorvaneMilestoneDialogStatusTextElement final : public TNorvaneObjectDialogInfoTextElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogStatusTextElement(QWidget* AOwner, TNorvaneMilestoneRow Item);
  void Restore() override;
  static QString StatusSentence(const INorvaneMilestonesItem& Item);

 private:
  TNorvaneMilestoneRow Item;
};

// The markdown description, cut at 4000 characters as it is typed or pasted.
class TNorvaneMilestoneDialogDescriptionElement final : public TNorvaneObjectDialogMDMemoElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogDescriptionElement(QWidget* AOwner, TNorvaneMilestoneRow Item, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneMilestoneRow Item;
};

class TNorvaneMilestoneDialogPriopointElement final : public TNorvaneObjectDialogLeftCheckBoxElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogPriopointElement(QWidget* AOwner, TNorvaneMilestoneRow Item, bool ReadOnly);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneMilestoneRow Item;
};

class TNorvaneMilestoneDialogDeadlineElement final : public TNorvaneObjectDialogLeftCheckBoxElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogDeadlineElement(QWidget* AOwner, TNorvaneMilestoneRow Item, bool ReadOnly);
  void Apply() override;
  void Restore() override;
  // A dated D command checks the box and is left for the date element; D F unchecks it.
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneMilestoneRow Item;
};

// The deadline date, or the start date of a start point.
class TNorvaneMilestoneDialogDeadlineDateElement final : public TNorvaneObjectDialogDateDropDownElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogDeadlineDateElement(QWidget* AOwner, TNorvaneMilestoneRow Item, bool ReadOnly,
                                             const QString& Caption = QStringLiteral("Deadline date"));
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneMilestoneRow Item;
};

class TNorvaneMilestoneDialogTollgatePassedElement final : public TNorvaneObjectDialogCheckBoxElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogTollgatePassedElement(QWidget* AOwner, TNorvaneMilestoneRow Item, bool ReadOnly);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneMilestoneRow Item;
};

// The checkpoint's approver: every live administrator, manager or developer.
class TNorvaneMilestoneDialogTollgateAuthorityElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  TNorvaneMilestoneDialogTollgateAuthorityElement(QWidget* AOwner, TNorvaneMilestoneRow Item,
                                                  const INorvaneModelStore& ModelStore, bool ReadOnly);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneMilestoneRow Item;
};

}  // namespace quillon
