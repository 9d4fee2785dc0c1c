#pragma once

// The edit and create dialogs of an external activity (work done outside the organisation under a
// supervisor), and their elements.
//
// Rights: a user who may edit the project changes everything; the supervisor without that right
// changes everything but the supervisor and the group, and does not delete it (the server's rights
// table, NorvaneRights.h); anyone else only looks (no Save button).
// Creating needs the edit right on the project. Without a user (a service login) all is allowed.
//
// What is shown: an external activity that has started and is not completed shows the date it is
// expected to be ready; any other shows its time estimate.
//
// Threads: main thread only; the dialogs are modal and save blocking.

#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/activity/TNorvaneActivityDialogTimeEstimateEditElement.h"
#include "dialogs/framework/TNorvaneObjectDialogCheckBoxElement.h"
#include "dialogs/framework/TNorvaneObjectDialogDateDropDownElement.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "dialogs/plan/TNorvaneActGroupDialog_SelectGroupElement.h"

namespace quillon {

class INorvaneExtActivityItem;
class INorvaneModelStore;
class INorvanePersonsItem;
class INorvanePTExtActivityNode;
class INorvanePTNode;
class INorvanePTProjectNode;
class TNorvaneObjectDialog;

// Adds the elements in order: name, group, description, supervisor, completed, then the expected
// ready date (started and not completed) or the time estimate.
void NorvaneExtActDialog_AddElements(TNorvaneObjectDialog& Dialog, const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                     const std::shared_ptr<INorvaneExtActivityItem>& ExtAct,
                                     const std::shared_ptr<INorvanePTProjectNode>& PrjNode, bool Manager,
                                     bool ReadOnly, bool FocusName);

// User is null for a service login.
void NorvaneExtActDialog_ShowEditDialog(const std::shared_ptr<INorvanePTExtActivityNode>& ExtActNode,
                                        const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                        const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete);

// ParentNode: where the new item was asked for (the project or one of its groups). CopyFrom: an
// external activity to copy, or null. PosX, PosY: its place on the planning board.
void NorvaneExtActDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                          const std::shared_ptr<INorvanePTNode>& ParentNode,
                                          const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                          const std::shared_ptr<INorvanePersonsItem>& User,
                                          const TNorvaneDialogNodeAdded& OnNodeAdded,
                                          const std::shared_ptr<INorvaneExtActivityItem>& CopyFrom, float PosX,
                                          float PosY);

// --- The elements; each edits one field of ExtAct ---

class TNorvaneExtActDialogNameElement final : public TNorvanePlanItemNameElement {
  Q_OBJECT
 public:
  TNorvaneExtActDialogNameElement(QWidget* AOwner, const std::shared_ptr<INorvaneExtActivityItem>& ExtAct,
                                  bool ReadOnly, bool FocusAndSelectAll);
};

class TNorvaneExtActDialogGroupElement final : public TNorvaneActGroupDialog_SelectGroupElement {
  Q_OBJECT
 public:
  TNorvaneExtActDialogGroupElement(QWidget* AOwner, std::shared_ptr<INorvaneExtActivityItem> ExtAct,
                                   const std::shared_ptr<INorvanePTProjectNode>& PrjNode, bool Manager);
  void Apply() override;
  void Restore() override;

 private:
  std::shared_ptr<INorvaneExtActivityItem> extAct_;
};

class TNorvaneExtActDialogDescriptionElement final : public TNorvanePlanItemDescriptionElement {
  Q_OBJECT
 public:
  TNorvaneExtActDialogDescriptionElement(QWidget* AOwner, const std::shared_ptr<INorvaneExtActivityItem>& ExtAct,
                                         bool ReadOnly);
};

class TNorvaneExtActDialogDeveloperElement final : public TNorvanePlanItemPersonElement {
  Q_OBJECT
 public:
  TNorvaneExtActDialogDeveloperElement(QWidget* AOwner, const std::shared_ptr<INorvaneExtActivityItem>& ExtAct,
                                       const INorvaneModelStore& DataRegistry, bool Manager);
};

class TNorvaneExtActDialogCompleteElement final : public TNorvaneObjectDialogCheckBoxElement {
  Q_OBJECT
 public:
  TNorvaneExtActDialogCompleteElement(QWidget* AOwner, std::shared_ptr<INorvaneExtActivityItem> ExtAct,
                                      bool ReadOnly);
  void Apply() override;
  void Restore() override;
  // "S" and a text: ticks "Completed" when the text begins with "c", clears it otherwise.
  bool HandleCommand(const QString& Command) override;

 private:
  std::shared_ptr<INorvaneExtActivityItem> extAct_;
};

class TNorvaneExtActDialogReadyDateElement final : public TNorvaneObjectDialogDateDropDownElement {
  Q_OBJECT
 public:
  TNorvaneExtActDialogReadyDateElement(QWidget* AOwner, std::shared_ptr<INorvaneExtActivityItem> ExtAct,
                                       bool ReadOnly);
  // The chosen day, but never before the start.
  void Apply() override;
  void Restore() override;

 private:
  std::shared_ptr<INorvaneExtActivityItem> extAct_;
};

// The activity estimate editor with the day and week texts shown and wider limits: a minimum of
// 0 to 9998 hours and a 70 % value of at least the minimum + 1, at most 9999 hours, whatever the
// completion.
class TNorvaneExtActDialogTimeEstimateEditElement final : public TNorvaneActivityDialogTimeEstimateEditElement {
  Q_OBJECT
 public:
  // Manager: the estimate may be changed.
  TNorvaneExtActDialogTimeEstimateEditElement(QWidget* AOwner, std::shared_ptr<INorvaneExtActivityItem> ExtAct,
                                              std::shared_ptr<INorvanePTProjectNode> PrjNode, bool Manager);
  void Apply() override;
  void Restore() override;
  void VerifyAndUpdateEstimate() override;

 private:
  std::shared_ptr<INorvaneExtActivityItem> extAct_;
};

}  // namespace quillon
