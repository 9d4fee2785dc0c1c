#pragma once

// The edit and create dialogs of a discrete risk, their elements, the captions of the risk types
// and resolution states, and the risk status report recorded after a change.
//
// Rights: a user who may edit the project changes everything; the risk manager without that right
// changes everything but the risk manager and the group, and does not delete it (the server's rights
// table, NorvaneRights.h); anyone else only looks (no Save button).
// Creating needs the edit right on the project. Without a user (a service login) all is allowed.
//
// Risk reports: outside the Idea state, a change of probability or resolution confirmed with OK,
// a deletion and a creation each record the risk's report of the day (one per risk and day; a later
// change the same day updates it).
//
// Threads: main thread only; the dialogs are modal and save blocking.

#include <cstdint>
#include <functional>
#include <memory>

#include <QString>

#include "dialogs/framework/TNorvaneObjectDialogTrackBarElement.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "dialogs/plan/TNorvaneActGroupDialog_SelectGroupElement.h"

namespace quillon {

class INorvaneDiscRiskItem;
class INorvaneDataStore;
class INorvaneModelStore;
class INorvanePersonsItem;
class INorvanePTDiscRiskNode;
class INorvanePTNode;
class INorvanePTProjectNode;
class TNorvaneObjectDialog;
enum class TDiskRiskType : uint8_t;

// "On fail: Solve and continue", "On fail: Branch", "On fail: Abort project", "Recursive (solve and
// try again)"; "Internal Error" for any other value.
QString NorvaneDiscRiskDialog_RiskTypeText(TDiskRiskType Type);
// "Resolved OK", "Resolved FAILED" or "Not Resolved".
QString NorvaneDiscRiskDialog_RiskStatusText(bool Resolved, bool OK);
// 0 not resolved, 1 resolved OK, 2 resolved as failed: the index of the status list.
int NorvaneDiscRiskDialog_RiskStatusIndex(bool Resolved, bool Result);

// Adds the elements in order: name, group, description, risk manager, type (hidden), probability,
// status.
void NorvaneDiscRiskDialog_AddElements(TNorvaneObjectDialog& Dialog, const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                       const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk,
                                       const std::shared_ptr<INorvanePTProjectNode>& PrjNode, bool Manager,
                                       bool ReadOnly, bool FocusName);

// Records today's report of the risk (probability, state, the project's risk snapshot) or updates
// the one it already has today. PersonId 0 without a user. False when nothing was written.
bool NorvaneDiscRiskDialog_StoreRiskReport(INorvaneDataStore& ModelStore, const INorvaneDiscRiskItem& DiskRisk,
                                           const std::shared_ptr<INorvanePTProjectNode>& PrjNode, int32_t PersonId);

// User is null for a service login.
void NorvaneDiscRiskDialog_ShowEditDialog(const std::shared_ptr<INorvanePTDiscRiskNode>& DiscRiskNode,
                                          const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                          const std::shared_ptr<INorvanePersonsItem>& User, bool AllowDelete);

// ParentNode: where the new risk was asked for (the project or one of its groups). CopyFrom: a risk
// to copy, or null. PosX, PosY: the new risk's place on the planning board.
void NorvaneDiscRiskDialog_ShowCreateDialog(const std::shared_ptr<INorvanePTProjectNode>& PrjNode,
                                            const std::shared_ptr<INorvanePTNode>& ParentNode,
                                            const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                            const std::shared_ptr<INorvanePersonsItem>& User,
                                            const TNorvaneDialogNodeAdded& OnNodeAdded,
                                            const std::shared_ptr<INorvaneDiscRiskItem>& CopyFrom, float PosX,
                                            float PosY);

// --- The elements; each edits one field of DiskRisk ---

class TNorvaneDiscRiskDialogNameElement final : public TNorvanePlanItemNameElement {
  Q_OBJECT
 public:
  TNorvaneDiscRiskDialogNameElement(QWidget* AOwner, const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk,
                                    bool ReadOnly, bool FocusAndSelectAll);
};

class TNorvaneDiscRiskDialogGroupElement final : public TNorvaneActGroupDialog_SelectGroupElement {
  Q_OBJECT
 public:
  TNorvaneDiscRiskDialogGroupElement(QWidget* AOwner, std::shared_ptr<INorvaneDiscRiskItem> DiskRisk,
                                     const std::shared_ptr<INorvanePTProjectNode>& PrjNode, bool Manager);
  void Apply() override;
  void Restore() override;

 private:
  std::shared_ptr<INorvaneDiscRiskItem> diskRisk_;
};

class TNorvaneDiscRiskDialogDescriptionElement final : public TNorvanePlanItemDescriptionElement {
  Q_OBJECT
 public:
  TNorvaneDiscRiskDialogDescriptionElement(QWidget* AOwner, const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk,
                                           bool ReadOnly);
};

class TNorvaneDiscRiskDialogDeveloperElement final : public TNorvanePlanItemPersonElement {
  Q_OBJECT
 public:
  TNorvaneDiscRiskDialogDeveloperElement(QWidget* AOwner, const std::shared_ptr<INorvaneDiscRiskItem>& DiskRisk,
                                         const INorvaneModelStore& DataRegistry, bool Manager);
};

// Hidden: it carries the stored type through the dialog unchanged.
class TNorvaneDiscRiskDialogTypeElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT
 public:
  TNorvaneDiscRiskDialogTypeElement(QWidget* AOwner, std::shared_ptr<INorvaneDiscRiskItem> DiskRisk, bool ReadOnly);
  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;

 private:
  std::shared_ptr<INorvaneDiscRiskItem> diskRisk_;
};

class TNorvaneDiscRiskDialogProbabilityTrackBarElement final : public TNorvaneObjectDialogTrackBarElement {
  Q_OBJECT
 public:
  TNorvaneDiscRiskDialogProbabilityTrackBarElement(QWidget* AOwner, std::shared_ptr<INorvaneDiscRiskItem> DiskRisk,
                                                   bool ReadOnly);
  void Apply() override;
  void Restore() override;
  // "R" and a whole number from 0 to 100.
  bool HandleCommand(const QString& Command) override;

 private:
  std::shared_ptr<INorvaneDiscRiskItem> diskRisk_;
};

class TNorvaneDiscRiskDialogStatusElement final : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT
 public:
  TNorvaneDiscRiskDialogStatusElement(QWidget* AOwner, std::shared_ptr<INorvaneDiscRiskItem> DiskRisk, bool ReadOnly);
  void Apply() override;
  void Restore() override;
  // "S" and "o" (resolved OK), "f" (resolved as failed), "n" or nothing (not resolved).
  bool HandleCommand(const QString& Command) override;

 private:
  std::shared_ptr<INorvaneDiscRiskItem> diskRisk_;
};

}  // namespace quillon
