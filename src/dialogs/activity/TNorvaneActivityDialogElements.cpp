/*
 * Connects the editing widgets of the activity dialog with one activity row. Constructors set up
 * the widget and load it, Restore loads it again, and Apply copies the widget's state to the row;
 * with a null activity, loading and saving leave the field alone. HandleCommand looks at the first
 * character of a command and returns false when it belongs to another element or can't be carried
 * out here, so the caller learns whether it was taken.
 */
#include "dialogs/activity/TNorvaneActivityDialogElements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "dialogs/people/NorvanePersonDialog.h"
#include "model/plan/INorvaneActItem.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"

namespace quillon {

namespace {

// The command's argument: everything after its letter, trimmed.
QString Argument(const QString& Command) { return Command.mid(1).trimmed(); }

}  // namespace

// --- Name ---

TNorvaneActivityDialogNameElement::TNorvaneActivityDialogNameElement(QWidget* AOwner,
                                                                     std::shared_ptr<INorvaneActItem> AAct,
                                                                     bool ReadOnly, bool AFocusAndSelectAll)
    : TNorvaneObjectDialogStringEditElement(AOwner), Act(std::move(AAct)) {
  setObjectName(QStringLiteral("ActivityNameElement"));
  TextLabel->setText(QStringLiteral("Activity Name"));
  if (Act) Edit->setText(QString::fromStdString(Act->GetActName()));
  Edit->setEnabled(!ReadOnly);
  FocusAndSelectAll = AFocusAndSelectAll;
  // This matches the placeholder name, so a new activity's text can be overtyped while anything in
  // front of it stays.
  SelectDefaultText = QStringLiteral("Activity");
}

void TNorvaneActivityDialogNameElement::Apply() {
  if (Act) Act->SetActName(Edit->text().toStdString());
}

void TNorvaneActivityDialogNameElement::Restore() {
  if (!Act) return;
  // An unchanged text keeps the selection the dialog made when it took the focus.
  const QString name = QString::fromStdString(Act->GetActName());
  if (Edit->text() != name) Edit->setText(name);
}

bool TNorvaneActivityDialogNameElement::HandleCommand(const QString& Command) {
  // Just the first letter is tested and the rest is trimmed, so "N Design", "n Design" and
  // "NDesign" all set the name to "Design".
  if (!Command.startsWith(QLatin1Char('N'), Qt::CaseInsensitive)) return false;
  Edit->setText(Argument(Command));
  return true;
}

// --- Description ---

TNorvaneActivityDialogDescriptionElement::TNorvaneActivityDialogDescriptionElement(
    QWidget* AOwner, std::shared_ptr<INorvaneActItem> AAct, bool ReadOnly)
    : TNorvaneObjectDialogMDMemoElement(AOwner), Act(std::move(AAct)) {
  setObjectName(QStringLiteral("ActivityDescriptionElement"));
  TextLabel->setText(QStringLiteral("Description"));
  Memo->setReadOnly(ReadOnly);
  // Longer texts are cut at the limit as they are typed or pasted.
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
    // QTextDocument counts the paragraph separator it keeps at its end, hence the - 1: a text of
    // 4000 characters counts as 4001 and passes. Removing the surplus below emits textChanged
    // again, and that nested call returns here because the text now fits.
    if (Memo->document()->characterCount() - 1 <= kMaxLength) return;
    QTextCursor cursor(Memo->document());
    cursor.setPosition(kMaxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  });
  AcceptCommands(!ReadOnly);
  // The length check is connected before this call, so a stored text above the limit is cut as it
  // is loaded, too.
  Restore();
  ShowMarkdownFirst(ReadOnly);
}

void TNorvaneActivityDialogDescriptionElement::Apply() {
  // The limit counts UTF-16 units, while toStdString gives UTF-8, so a text with accented letters
  // can reach the row with more than 4000 bytes.
  if (Act) Act->SetDescription(Memo->toPlainText().left(kMaxLength).toStdString());
}

void TNorvaneActivityDialogDescriptionElement::Restore() {
  // The memo gets the row's text before the base class restores its own part, so the base class
  // meets the new text and not the edited one.
  if (Act) Memo->setPlainText(QString::fromStdString(Act->GetDescription()));
  TNorvaneObjectDialogMDMemoElement::Restore();
}

// --- Billing ---

TNorvaneActivityDialogBillableElement::TNorvaneActivityDialogBillableElement(QWidget* AOwner,
                                                                             std::shared_ptr<INorvaneActItem> AAct,
                                                                             bool ReadOnly)
    : TNorvaneObjectDialogCheckBoxElement(AOwner), Act(std::move(AAct)) {
  setObjectName(QStringLiteral("ActivityBillableElement"));
  TextLabel->setText(QStringLiteral("Billing"));
  CheckBox->setText(QStringLiteral("Billed per hour"));
  CheckBox->setEnabled(!ReadOnly);
  Restore();
}

void TNorvaneActivityDialogBillableElement::Apply() {
  if (Act) Act->SetBillable(CheckBox->isChecked());
}

void TNorvaneActivityDialogBillableElement::Restore() {
  if (Act) CheckBox->setChecked(Act->GetBillable());
}

bool TNorvaneActivityDialogBillableElement::HandleCommand(const QString& Command) {
  // A disabled check box means the dialog is read-only for this field, and the command is then
  // refused like one of another element.
  if (!Command.startsWith(QLatin1Char('B'), Qt::CaseInsensitive) || !CheckBox->isEnabled()) return false;
  // An argument that starts with F clears the box and anything else ticks it: "B" and "B yes"
  // tick, "B false" unticks.
  CheckBox->setChecked(!Argument(Command).startsWith(QLatin1Char('F'), Qt::CaseInsensitive));
  return true;
}

// --- Developer ---

TNorvaneActivityDialogDeveloperElement::TNorvaneActivityDialogDeveloperElement(QWidget* AOwner,
                                                                               std::shared_ptr<INorvaneActItem> AAct,
                                                                               const INorvaneModelStore& DataRegistry,
                                                                               bool Manager)
    : TNorvaneObjectDialogDropDownElement(AOwner), Act(std::move(AAct)) {
  using T = TNorvanePersonDialog_PersonTag;
  setObjectName(QStringLiteral("ActivityDeveloperElement"));
  TextLabel->setText(QStringLiteral("Developer"));
  NorvanePersonDialog_FillComboBox(*ComboBox, DataRegistry, TNorvanePersonDialog_PersonTagSet{T::NPDPT_Developer},
                                   TNorvanePersonDialog_PersonTagSet{}, false, true);
  // Drops any selection left from filling the list, so that without an activity no developer
  // appears as chosen.
  ComboBox->setCurrentIndex(-1);
  if (Act) NorvanePersonDialog_SelectPerson(*ComboBox, Act->GetDeveloperId());
  ComboBox->setEnabled(Manager);
}

void TNorvaneActivityDialogDeveloperElement::Apply() {
  if (!Act) return;
  const int32_t selected = NorvanePersonDialog_GetSelectedPersonId(*ComboBox);
  if (selected < 0) return;
  // The comparison must come before SetDeveloperId, after which both ids would be equal. Picking
  // the same developer again asks for no recalculation, and neither does a change on an activity
  // whose status is not ACTSTATUS_NORMAL.
  if (selected != Act->GetDeveloperId() && Act->GetStatus() == ACTSTATUS_NORMAL) SetMayRequireRecalc();
  Act->SetDeveloperId(selected);
}

void TNorvaneActivityDialogDeveloperElement::Restore() {
  if (Act) NorvanePersonDialog_SelectPerson(*ComboBox, Act->GetDeveloperId());
}

bool TNorvaneActivityDialogDeveloperElement::HandleCommand(const QString& Command) {
  if (!Command.startsWith(QLatin1Char('@')) || !ComboBox->isEnabled()) return false;
  const QString argument = Argument(Command);
  // Initials have priority; the start of the name is tried when they match nobody. If both fail,
  // the command counts as not handled.
  return NorvanePersonDialog_SelectPersonByInitials(*ComboBox, argument) || SelectStartsWidth(argument);
}

// --- Work type ---

TNorvaneActivityDialogWorkTypeTreeElement::TNorvaneActivityDialogWorkTypeTreeElement(
    QWidget* AOwner, std::shared_ptr<INorvaneActItem> AAct, std::shared_ptr<INorvaneModelStore> DataRegistry,
    bool ReadOnly)
    : TNorvaneWorkTypeDialogWorkTypeTreeElement(AOwner, *DataRegistry, AAct ? AAct->GetWorkTypeId() : 0, ReadOnly),
      Act(std::move(AAct)), registry_(std::move(DataRegistry)), readOnly_(ReadOnly) {
  // The initialiser list relies on its order: the base class reads AAct and *DataRegistry first,
  // and the members take both pointers over by move afterwards. DataRegistry must not be null,
  // even though Act may be.
  setObjectName(QStringLiteral("ActivityWorkTypeElement"));
  // Disabled, the box takes neither clicks nor keys.
  BGRect->setEnabled(!ReadOnly);
}

// Replaces the base class's check with a fixed yes, so an activity can be saved whatever the
// selection is; Apply sorts out which selections are written.
bool TNorvaneActivityDialogWorkTypeTreeElement::Verify(bool) { return true; }

void TNorvaneActivityDialogWorkTypeTreeElement::Apply() {
  // An id of 0, which the base class is given for a null activity, stands for no choice and leaves
  // the row's work type alone.
  if (Act && !readOnly_ && SelectedWorkTypeId > 0) Act->SetWorkTypeId(SelectedWorkTypeId);
}

void TNorvaneActivityDialogWorkTypeTreeElement::Restore() {
  // The id is set before the base class's Restore runs, so that it starts from the row's work type
  // and not from a pick that is being undone.
  if (Act) SelectedWorkTypeId = Act->GetWorkTypeId();
  TNorvaneWorkTypeDialogWorkTypeTreeElement::Restore();
}

bool TNorvaneActivityDialogWorkTypeTreeElement::HandleCommand(const QString& Command) {
  if (!Command.startsWith(QLatin1Char('W'), Qt::CaseInsensitive) || !registry_) return false;
  const QString argument = Argument(Command);
  const auto types = registry_->GetWorkTypeList();
  // Sub-types first, then the top level.
  for (const bool subTypes : {true, false}) {
    for (const auto& type : types) {
      // A parent id of 1 or more marks a sub-type. For "W des" a sub-type "Design" is found in the
      // first pass even if a top-level "Description" stands earlier in the list; within one pass
      // the list's order decides.
      if (type->GetIsDeleted() || (type->GetParent() >= 1) != subTypes) continue;
      if (QString::fromStdString(type->GetWorkTypeName()).startsWith(argument, Qt::CaseInsensitive)) {
        WorkTypeSelected(nullptr, type->GetWorkTypeId());
        return true;
      }
    }
  }
  return false;
}

}  // namespace quillon
