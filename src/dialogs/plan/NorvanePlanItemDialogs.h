#pragma once

// What the edit and create dialogs of a project's plan items (external activities, discrete risks)
// share: the project above an item's node, who may edit the item, the create permission, the
// recalculation signal after a change and a save whose failure the user is told about.
//
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/framework/TNorvaneObjectDialogStringEditElement.h"

class QPlainTextEdit;
class QString;
class QWidget;

namespace quillon {

class INorvaneActGroupsItem;
class INorvaneModelStore;
class INorvanePersonsItem;
class INorvaneProjectsItem;
class INorvanePTDependentNode;
class INorvanePTNode;
class INorvanePTProjectNode;

// What a create dialog hands to the project node's UpdateFrom: the caller's reaction to a new node.
using TNorvaneDialogNodeAdded = std::function<void(const std::shared_ptr<INorvanePTNode>& NewNode)>;

// The project node above Node (walking up while the node lies below the project level), or null.
std::shared_ptr<INorvanePTProjectNode> NorvanePlanItemDialog_ProjectNodeOf(const std::shared_ptr<INorvanePTNode>& Node);

// True when Project is active or ongoing: its schedule is followed, so changes to it call for a
// new schedule. False for null.
bool NorvanePlanItemDialog_IsActiveOrOngoing(const std::shared_ptr<INorvaneProjectsItem>& Project);

// True when the organisation bills its work (activities and projects then show billing fields).
bool NorvanePlanItemDialog_UseBillable();

// The group row of ParentNode when it is a group node of project PrjId; null otherwise (a new item
// asked for at a group lands in that group).
std::shared_ptr<INorvaneActGroupsItem> NorvanePlanItemDialog_GroupOf(const std::shared_ptr<INorvanePTNode>& ParentNode,
                                                                     int32_t PrjId);

struct TNorvanePlanItemRights {
  // May change the responsible person and the group (edit rights on the project).
  bool Manager = true;
  // May change nothing: the dialog only shows the item.
  bool ReadOnly = false;
};

// Without a user (a service login) everything is allowed. Otherwise Manager is the edit right on
// Project (none without a project) and ReadOnly holds for a user who has neither that right nor is
// the item's responsible person (ResponsibleId).
TNorvanePlanItemRights NorvanePlanItemDialog_Rights(const INorvanePersonsItem* User, const INorvaneProjectsItem* Project,
                                                    int32_t ResponsibleId);

// Whether User may create items in Project; when not, says "You are not authorised to create new
// objects in " and the project's name. Without a user: allowed.
bool NorvanePlanItemDialog_MayCreateIn(const INorvanePersonsItem* User, const INorvaneProjectsItem& Project,
                                       QWidget* Parent);

// Raises the run-scheduler signal when the project PrjId is active or ongoing and Node leads to a
// priority point; nothing is scheduled here.
void NorvanePlanItemDialog_SignalRecalc(const INorvaneModelStore& ModelStore, int32_t PrjId,
                                        const INorvanePTDependentNode& Node);

// Saves the registry; on failure tells the user that the changes were not saved (the rows stay
// marked, so the next save writes them) and answers false.
bool NorvanePlanItemDialog_Save(INorvaneModelStore& ModelStore, QWidget* Parent);

// A memo command for Letter: true when Command starts with it (in any letter case); Argument is the
// rest, trimmed.
bool NorvanePlanItemDialog_CommandArgument(const QString& Command, char16_t Letter, QString& Argument);

// Keeps Memo's text at most MaxLength characters long while it is typed or pasted.
void NorvanePlanItemDialog_LimitLength(QPlainTextEdit& Memo, int MaxLength);

// --- Elements that edit one text or person field of a plan item through a getter and a setter ---

using TNorvaneTextGetter = std::function<std::string()>;
using TNorvaneTextSetter = std::function<void(const std::string&)>;
using TNorvaneIdGetter = std::function<int32_t()>;
using TNorvaneIdSetter = std::function<void(int32_t)>;

// The item's name; "N" and a name renames it to the trimmed rest.
class TNorvanePlanItemNameElement : public TNorvaneObjectDialogStringEditElement {
  Q_OBJECT
 public:
  TNorvanePlanItemNameElement(QWidget* AOwner, const QString& Caption, TNorvaneTextGetter Get, TNorvaneTextSetter Set,
                              bool ReadOnly, bool FocusAndSelectAll);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneTextGetter get_;
  TNorvaneTextSetter set_;
};

// The markdown description, at most 4000 characters; read-only items show it rendered first and
// issue no memo commands.
class TNorvanePlanItemDescriptionElement : public TNorvaneObjectDialogMDMemoElement {
  Q_OBJECT
 public:
  TNorvanePlanItemDescriptionElement(QWidget* AOwner, TNorvaneTextGetter Get, TNorvaneTextSetter Set, bool ReadOnly);
  void Apply() override;
  void Restore() override;

 private:
  TNorvaneTextGetter get_;
  TNorvaneTextSetter set_;
};

// The responsible person among everyone who is not deleted and may change plans (administrators,
// managers, developers); changeable only by a Manager. "@" and initials, or the start of a name,
// selects one. Nothing selected leaves the field as it was.
class TNorvanePlanItemPersonElement : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT
 public:
  TNorvanePlanItemPersonElement(QWidget* AOwner, const QString& Caption, const INorvaneModelStore& DataRegistry,
                                TNorvaneIdGetter Get, TNorvaneIdSetter Set, bool Manager);
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

 private:
  TNorvaneIdGetter get_;
  TNorvaneIdSetter set_;
};

}  // namespace quillon
