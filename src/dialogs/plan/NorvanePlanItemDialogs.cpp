/*
 * Supplies plan item dialogs with tree lookups, permission checks, a recalculation signal, saving
 * and memo helpers, plus three edit elements. The elements know no row type: Restore pulls the
 * value through a getter into the widget, and Apply pushes the widget's value back through a
 * setter. Memo commands change only the widget, so a command reaches the row no earlier than
 * Apply. The functions keep no state of their own; the recalculation request goes into a global
 * flag.
 */
#include "dialogs/plan/NorvanePlanItemDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextCursor>
#include <algorithm>
#include <exception>
#include <string>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/MessageService.h"
#include "widgets/SaveFailureMessage.h"

namespace quillon {

std::shared_ptr<INorvanePTProjectNode> NorvanePlanItemDialog_ProjectNodeOf(const std::shared_ptr<INorvanePTNode>& Node) {
  std::shared_ptr<INorvanePTNode> node = Node;
  // Node types below the project level compare greater than NPTNODE_PROJECT, so the climb stops at
  // the project or at whatever lies above it. A node without a parent leaves node null, which also
  // ends the loop.
  while (node && node->GetNodeType() > NPTNODE_PROJECT) {
    std::shared_ptr<INorvanePTNode> parent;
    node->GetParent(parent);
    node = std::move(parent);
  }
  // Starting above the project level skips the loop entirely; a category, for instance, is turned
  // away here and gives null.
  if (!node || node->GetNodeType() != NPTNODE_PROJECT) return nullptr;
  return std::dynamic_pointer_cast<INorvanePTProjectNode>(node);
}

bool NorvanePlanItemDialog_IsActiveOrOngoing(const std::shared_ptr<INorvaneProjectsItem>& Project) {
  return Project && (Project->GetPrjStatus() == PRJSTATUS_ACTIVE || Project->GetPrjStatus() == PRJSTATUS_ONGOING);
}

bool NorvanePlanItemDialog_UseBillable() { return SystemConfigValue(NSCV_UseBillable).ValueAsBoolean; }

std::shared_ptr<INorvaneActGroupsItem> NorvanePlanItemDialog_GroupOf(const std::shared_ptr<INorvanePTNode>& ParentNode,
                                                                     int32_t PrjId) {
  if (!ParentNode || ParentNode->GetNodeType() != NPTNODE_ACTGROUP) return nullptr;
  const auto groupNode = std::dynamic_pointer_cast<INorvanePTActGroupNode>(ParentNode);
  if (!groupNode) return nullptr;
  const auto& group = groupNode->GetActGroupItem();
  // The project id is compared as well, so a group node picked in another project does not lend
  // its group to the new item.
  return group && group->GetPrjId() == PrjId ? group : nullptr;
}

TNorvanePlanItemRights NorvanePlanItemDialog_Rights(const INorvanePersonsItem* User, const INorvaneProjectsItem* Project,
                                                    int32_t ResponsibleId) {
  // The struct's defaults, Manager true and ReadOnly false, are what grants everything without a
  // user.
  if (!User) return {};
  TNorvanePlanItemRights rights;
  rights.Manager = Project && NorvanePersonDialog_MayEditProject(*User, *Project);
  // Being responsible opens the item but not the manager fields: person 7 without edit rights gets
  // Manager false and ReadOnly false on an item of person 7, but ReadOnly true on an item of
  // person 8.
  rights.ReadOnly = !rights.Manager && User->GetPersonID() != ResponsibleId;
  return rights;
}

bool NorvanePlanItemDialog_MayCreateIn(const INorvanePersonsItem* User, const INorvaneProjectsItem& Project,
                                       QWidget* Parent) {
  if (!User || NorvanePersonDialog_MayEditProject(*User, Project)) return true;
  ShowOkMessage(TQuillonMessageKind::Error,
                QStringLiteral("You are not authorised to create new objects in ") +
                    QString::fromStdString(Project.GetPrjName()),
                Parent);
  return false;
}

// Only ever raises the flag. A missing project, another status or an unconnected node leaves it as
// it was, so an earlier request is not lost.
void NorvanePlanItemDialog_SignalRecalc(const INorvaneModelStore& ModelStore, int32_t PrjId,
                                        const INorvanePTDependentNode& Node) {
  const auto project = ModelStore.GetProjectsItem(PrjId);
  if (!project) return;
  const TNorvaneProjectStatus status = project->GetPrjStatus();
  if (status != PRJSTATUS_ACTIVE && status != PRJSTATUS_ONGOING) return;
  // Required as an output argument; only the answer of the call is used.
  std::shared_ptr<INorvanePTDependentNode> source;
  if (Node.IsConnectedToPrioPoint(source)) SetGlobalState(NorvaneGlobalState_RECALC, true);
}

// A throwing save and one that answers false end the same way: saved is still false, so the user
// gets one message. The exception's own text goes to the log only.
bool NorvanePlanItemDialog_Save(INorvaneModelStore& ModelStore, QWidget* Parent) {
  bool saved = false;
  try {
    saved = ModelStore.SaveToStorageBlocking();
  } catch (const std::exception& e) {
    LogPrint(std::string("Saving a dialog's changes: ") + e.what(), LogPrintLevel_Error);
  }
  if (!saved) {
    ShowSaveFailure(ModelStore, QStringLiteral("this item"),
                    QStringLiteral("The changes could not be saved. They are kept and saved again with the next "
                                   "save."),
                    Parent);
  }
  return saved;
}

// Looks at the first character only and needs no space after it: for N, both "n  Kickoff " and
// "NKickoff" give "Kickoff", and "N" alone gives true with an empty argument. Argument is left
// untouched when the answer is false.
bool NorvanePlanItemDialog_CommandArgument(const QString& Command, char16_t Letter, QString& Argument) {
  if (Command.isEmpty() || Command.front().toUpper() != QChar(Letter).toUpper()) return false;
  Argument = Command.mid(1).trimmed();
  return true;
}

void NorvanePlanItemDialog_LimitLength(QPlainTextEdit& Memo, int MaxLength) {
  // The memo is both sender and context object, so the connection ends with it and the captured
  // reference cannot outlive it.
  QObject::connect(&Memo, &QPlainTextEdit::textChanged, &Memo, [&Memo, MaxLength] {
    const QString text = Memo.toPlainText();
    if (text.size() <= MaxLength) return;
    // Taken before the text is replaced, because setPlainText moves the cursor to the start. With
    // a limit of 4000, a paste that leaves the cursor at 4010 puts it back at 4000, while a cursor
    // at 120 stays there.
    const int position = std::min<int>(Memo.textCursor().position(), MaxLength);
    // Without the blocker, setPlainText would emit textChanged and enter this handler again.
    const QSignalBlocker blocker(&Memo);
    Memo.setPlainText(text.left(MaxLength));
    QTextCursor cursor = Memo.textCursor();
    cursor.setPosition(position);
    Memo.setTextCursor(cursor);
  });
}

// --- Elements ---

namespace {
constexpr int kDescriptionMaxLength = 4000;
}

TNorvanePlanItemNameElement::TNorvanePlanItemNameElement(QWidget* AOwner, const QString& Caption,
                                                         TNorvaneTextGetter Get, TNorvaneTextSetter Set, bool ReadOnly,
                                                         bool FocusAndSelectAll)
    : TNorvaneObjectDialogStringEditElement(AOwner), get_(std::move(Get)), set_(std::move(Set)) {
  TextLabel->setText(Caption);
  Edit->setEnabled(!ReadOnly);
  // The parameter hides the member of the same name, hence this->.
  this->FocusAndSelectAll = FocusAndSelectAll;
}

void TNorvanePlanItemNameElement::Apply() { set_(Edit->text().toStdString()); }

void TNorvanePlanItemNameElement::Restore() { Edit->setText(QString::fromStdString(get_())); }

bool TNorvanePlanItemNameElement::HandleCommand(const QString& Command) {
  QString argument;
  if (!NorvanePlanItemDialog_CommandArgument(Command, u'N', argument)) return false;
  Edit->setText(argument);
  return true;
}

TNorvanePlanItemDescriptionElement::TNorvanePlanItemDescriptionElement(QWidget* AOwner, TNorvaneTextGetter Get,
                                                                       TNorvaneTextSetter Set, bool ReadOnly)
    : TNorvaneObjectDialogMDMemoElement(AOwner), get_(std::move(Get)), set_(std::move(Set)) {
  TextLabel->setText(QStringLiteral("Description"));
  Memo->setReadOnly(ReadOnly);
  // Connected before Restore fills the memo, so a stored text above the limit is also cut on
  // loading.
  NorvanePlanItemDialog_LimitLength(*Memo, kDescriptionMaxLength);
  ShowMarkdownFirst(ReadOnly);
  AcceptCommands(!ReadOnly);
  // Called last, once the getter is in place. Inside a constructor the call resolves to this
  // class's own Restore, even for a derived object.
  Restore();
}

void TNorvanePlanItemDescriptionElement::Apply() { set_(Memo->toPlainText().toStdString()); }

void TNorvanePlanItemDescriptionElement::Restore() {
  Memo->setPlainText(QString::fromStdString(get_()));
  // The base class restores after the text is set, so it works on the row's current description.
  TNorvaneObjectDialogMDMemoElement::Restore();
}

TNorvanePlanItemPersonElement::TNorvanePlanItemPersonElement(QWidget* AOwner, const QString& Caption,
                                                             const INorvaneModelStore& DataRegistry,
                                                             TNorvaneIdGetter Get, TNorvaneIdSetter Set, bool Manager)
    : TNorvaneObjectDialogDropDownElement(AOwner), get_(std::move(Get)), set_(std::move(Set)) {
  TextLabel->setText(Caption);
  NorvanePersonDialog_FillComboBox(*ComboBox, DataRegistry, {}, {TNorvanePersonDialog_PersonTag::NPDPT_ReadOnly},
                                   false, true);
  ComboBox->setEnabled(Manager);
}

void TNorvanePlanItemPersonElement::Apply() {
  const int32_t id = NorvanePersonDialog_GetSelectedPersonId(*ComboBox);
  // A negative id stands for no selection and skips the setter; 0 is still passed on.
  if (id >= 0) set_(id);
}

void TNorvanePlanItemPersonElement::Restore() { NorvanePersonDialog_SelectPerson(*ComboBox, get_()); }

bool TNorvanePlanItemPersonElement::HandleCommand(const QString& Command) {
  QString argument;
  // A disabled box declines the command, so a user who may not change the person cannot do so
  // through the memo either.
  if (!ComboBox->isEnabled() || !NorvanePlanItemDialog_CommandArgument(Command, u'@', argument)) return false;
  // Initials win over the start of a name. When neither matches, the answer is false and the line
  // remains available to other elements.
  return NorvanePersonDialog_SelectPersonByInitials(*ComboBox, argument) || SelectStartsWidth(argument);
}

}  // namespace quillon
