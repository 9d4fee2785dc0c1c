/*
 * Implements the rows of the milestone dialog, each tying one widget to one field of the shared
 * milestone item. Restore loads the widget from the item and Apply writes it back; nothing is
 * stored here beyond the item. Where a change can move the schedule, Apply compares the old and
 * new values first and reports the need for a recalculation. Typed commands are recognised by
 * their first letter and only change the widget, so they reach the item with the next Apply. A
 * handler returns true when it has used the command up.
 */
#include "dialogs/plan/NorvaneMilestoneDialogElements.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <optional>

#include "core/FormatSettings.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvanePlanItemDialogs.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "widgets/DisplayDate.h"

namespace quillon {
namespace {

// Day zero of TDateTime, which counts days from 30 December 1899. Both conversions below must use
// the same day, or dates would shift on each save.
const QDate kDateZero(1899, 12, 30);
constexpr int kMilestoneDescriptionMaxLength = 4000;

// The rest of a command that begins with Letter (any case), trimmed; none for other commands.
std::optional<QString> CommandRest(const QString& Command, QChar Letter) {
  // An empty rest differs from none: "N" gives an empty text, "n  Gate 2 " gives "Gate 2", and "P
  // x" asked for 'N' gives none. No blank is needed after the letter, so "NGate" gives "Gate".
  if (Command.isEmpty() || Command.front().toUpper() != Letter.toUpper()) return std::nullopt;
  return Command.mid(1).trimmed();
}

// Only the first letter counts: "F", "f" and "false" all mean off, and an empty text does not.
bool StartsWithF(const QString& Text) { return Text.startsWith(QLatin1Char('F'), Qt::CaseInsensitive); }

// A date written in the user's short date format.
std::optional<QDate> ReadDate(const QString& Text) {
  // The whole text must match the display format; an empty or partial date gives none.
  const QDate date = QDate::fromString(Text, DisplayDateFormat());
  if (!date.isValid()) return std::nullopt;
  return date;
}

// The fraction of a TDateTime is the time of day, and floor drops it. Example: 45000.75 becomes
// day 45000, 15 March 2023.
QDate ToCalendarDate(TDateTime value) { return kDateZero.addDays(static_cast<qint64>(std::floor(value))); }
// The result is a whole number of days, meaning midnight: 15 March 2023 gives 45000.
TDateTime FromCalendarDate(const QDate& date) { return static_cast<TDateTime>(kDateZero.daysTo(date)); }

}  // namespace

// --- Name ---

TNorvaneMilestoneDialogNameElement::TNorvaneMilestoneDialogNameElement(QWidget* AOwner, TNorvaneMilestoneRow Item,
                                                                       bool ReadOnly, bool FocusName)
    : TNorvaneObjectDialogStringEditElement(AOwner), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestoneName"));
  TextLabel->setText(QStringLiteral("Milestone Name"));
  Edit->setEnabled(!ReadOnly);
  // The create dialog asks for this, so that typing replaces the preset name at once.
  FocusAndSelectAll = FocusName;
}

// Stores the text as it stands, even when empty. A name has no influence on the schedule, so no
// recalculation is asked for.
void TNorvaneMilestoneDialogNameElement::Apply() { Item->SetMilestoneName(Edit->text().toStdString()); }

void TNorvaneMilestoneDialogNameElement::Restore() {
  Edit->setText(QString::fromStdString(Item->GetMilestoneName()));
}

// "N Gate 2" puts "Gate 2" into the field; "N" alone empties it.
bool TNorvaneMilestoneDialogNameElement::HandleCommand(const QString& Command) {
  const auto rest = CommandRest(Command, QLatin1Char('N'));
  if (!rest) return false;
  Edit->setText(*rest);
  return true;
}

// --- Group ---

TNorvaneMilestoneDialogGroupElement::TNorvaneMilestoneDialogGroupElement(
    QWidget* AOwner, TNorvaneMilestoneRow Item, const std::shared_ptr<INorvanePTNode>& ProjectNode, bool ReadOnly)
    : TNorvaneActGroupDialog_SelectGroupElement(AOwner, ProjectNode, ReadOnly), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestoneGroup"));
  TextLabel->setText(QStringLiteral("Activity Group"));
  // The parameter hides the member of the same name and has been moved from, so this-> is needed
  // to reach the row.
  SetSelectGroup(this->Item->GetParentId());
}

void TNorvaneMilestoneDialogGroupElement::Apply() { Item->SetParentId(GetSelectedGroup()); }

void TNorvaneMilestoneDialogGroupElement::Restore() { SetSelectGroup(Item->GetParentId()); }

// --- Status sentence ---

TNorvaneMilestoneDialogStatusTextElement::TNorvaneMilestoneDialogStatusTextElement(QWidget* AOwner,
                                                                                   TNorvaneMilestoneRow Item)
    : TNorvaneObjectDialogInfoTextElement(AOwner, QStringLiteral("Status")), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestoneStatus"));
}

// The second sentence appears only for a checkpoint whose approval and reached state disagree.
// Approved but not reached reads as not blocking, reached but not approved as blocking; when both
// agree, the first sentence is all.
QString TNorvaneMilestoneDialogStatusTextElement::StatusSentence(const INorvaneMilestonesItem& Item) {
  QString text = Item.GetStartpoint() ? QStringLiteral("This startpoint has ") : QStringLiteral("This milestone has ");
  if (!Item.GetMilestoneReached()) text += QStringLiteral("not ");
  text += QStringLiteral("been reached according to the last update. ");
  if (Item.GetTollgate() && Item.GetTollgatePassed() && !Item.GetMilestoneReached()) {
    text += QStringLiteral("It has been approved as a checkpoint, and is not blocking dependent activities.");
  } else if (Item.GetTollgate() && !Item.GetTollgatePassed() && Item.GetMilestoneReached()) {
    text += QStringLiteral("It has been not approved as a checkpoint, and is blocking dependent activities.");
  }
  return text;
}

// The sentence is built anew from the row at each Restore, and is in the label before the base
// class runs.
void TNorvaneMilestoneDialogStatusTextElement::Restore() {
  TextLabel->setText(StatusSentence(*Item));
  TNorvaneObjectDialogInfoTextElement::Restore();
}

// --- Description ---

TNorvaneMilestoneDialogDescriptionElement::TNorvaneMilestoneDialogDescriptionElement(QWidget* AOwner,
                                                                                     TNorvaneMilestoneRow Item,
                                                                                     bool ReadOnly)
    : TNorvaneObjectDialogMDMemoElement(AOwner), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestoneDescription"));
  TextLabel->setText(QStringLiteral("Description"));
  // Read-only instead of disabled, so a long text can still be scrolled and selected.
  Memo->setReadOnly(ReadOnly);
  // The limit works on the editor; Apply does not check the length again.
  NorvanePlanItemDialog_LimitLength(*Memo, kMilestoneDescriptionMaxLength);
  ShowMarkdownFirst(ReadOnly);
  AcceptCommands(!ReadOnly);
}

// Takes the plain text of the memo, so Markdown marks are stored as they were typed.
void TNorvaneMilestoneDialogDescriptionElement::Apply() { Item->SetDescription(Memo->toPlainText().toStdString()); }

void TNorvaneMilestoneDialogDescriptionElement::Restore() {
  // The new text must be in the memo before the base class's Restore runs, or that would work on
  // the old one.
  Memo->setPlainText(QString::fromStdString(Item->GetDescription()));
  TNorvaneObjectDialogMDMemoElement::Restore();
}

// --- Priority point ---

TNorvaneMilestoneDialogPriopointElement::TNorvaneMilestoneDialogPriopointElement(QWidget* AOwner,
                                                                                 TNorvaneMilestoneRow Item,
                                                                                 bool ReadOnly)
    : TNorvaneObjectDialogLeftCheckBoxElement(AOwner), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestonePriopoint"));
  CheckBox->setText(QStringLiteral("Use milestone as Priopoint"));
  CheckBox->setProperty("styleLookup", QStringLiteral("CheckBoxPriopoint"));
  CheckBox->setEnabled(!ReadOnly);
}

void TNorvaneMilestoneDialogPriopointElement::Apply() {
  // Compared before the setter runs; afterwards both sides would be equal and no change would be
  // noticed. Ticking and clearing again before Apply counts as no change.
  if (CheckBox->isChecked() != Item->GetPriopoint()) SetMayRequireRecalc();
  Item->SetPriopoint(CheckBox->isChecked());
}

void TNorvaneMilestoneDialogPriopointElement::Restore() { CheckBox->setChecked(Item->GetPriopoint()); }

// "P" alone ticks the box, as does any rest not beginning with F; "P F" clears it. A disabled box
// refuses the command, which covers both a read-only dialog and a milestone on the fail side of a
// risk.
bool TNorvaneMilestoneDialogPriopointElement::HandleCommand(const QString& Command) {
  const auto rest = CommandRest(Command, QLatin1Char('P'));
  if (!rest || !CheckBox->isEnabled()) return false;
  CheckBox->setChecked(!StartsWithF(*rest));
  return true;
}

// --- Deadline ---

TNorvaneMilestoneDialogDeadlineElement::TNorvaneMilestoneDialogDeadlineElement(QWidget* AOwner,
                                                                               TNorvaneMilestoneRow Item,
                                                                               bool ReadOnly)
    : TNorvaneObjectDialogLeftCheckBoxElement(AOwner), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestoneDeadline"));
  CheckBox->setText(QStringLiteral("Use milestone as Deadline"));
  CheckBox->setProperty("styleLookup", QStringLiteral("CheckboxDeadline"));
  CheckBox->setEnabled(!ReadOnly);
}

void TNorvaneMilestoneDialogDeadlineElement::Apply() {
  // Either direction counts, since both setting and dropping a deadline can alter the schedule.
  if (CheckBox->isChecked() != Item->GetDeadline()) SetMayRequireRecalc();
  Item->SetDeadline(CheckBox->isChecked());
}

void TNorvaneMilestoneDialogDeadlineElement::Restore() { CheckBox->setChecked(Item->GetDeadline()); }

// Shares the letter D with the date element. A date ticks the box, "D F" clears it, and "D" alone
// or any other text changes nothing and is left unclaimed.
bool TNorvaneMilestoneDialogDeadlineElement::HandleCommand(const QString& Command) {
  const auto rest = CommandRest(Command, QLatin1Char('D'));
  if (!rest || !CheckBox->isEnabled()) return false;
  // Tested before the F, so that a date in a format starting with the month's name, such as
  // February, is not taken for "off". Returning false although the box was ticked leaves the
  // command open for the date element, which needs the same text.
  if (ReadDate(*rest)) {
    CheckBox->setChecked(true);
    return false;
  }
  if (!StartsWithF(*rest)) return false;
  CheckBox->setChecked(false);
  return true;
}

// --- Deadline or start date ---

TNorvaneMilestoneDialogDeadlineDateElement::TNorvaneMilestoneDialogDeadlineDateElement(QWidget* AOwner,
                                                                                       TNorvaneMilestoneRow Item,
                                                                                       bool ReadOnly,
                                                                                       const QString& Caption)
    : TNorvaneObjectDialogDateDropDownElement(AOwner), Item(std::move(Item)) {
  // The same element serves a start point's date and a deadline; only the caption differs, and
  // both live in the row's deadline date.
  setObjectName(QStringLiteral("MilestoneDate"));
  TextLabel->setText(Caption);
  UseDisplayDateFormat(*DateEdit);
  DateEdit->setReadOnly(ReadOnly);
  DateEdit->setEnabled(!ReadOnly);
}

void TNorvaneMilestoneDialogDeadlineDateElement::Apply() {
  // Converted first, so that the comparison and the stored value use the same whole day number.
  // Example: moving 45000 to the next day gives 45001 and asks for a recalculation.
  const TDateTime date = FromCalendarDate(DateEdit->date());
  if (date != Item->GetDeadlineDate()) SetMayRequireRecalc();
  Item->SetDeadlineDate(date);
}

void TNorvaneMilestoneDialogDeadlineDateElement::Restore() {
  DateEdit->setDate(ToCalendarDate(Item->GetDeadlineDate()));
}

bool TNorvaneMilestoneDialogDeadlineDateElement::HandleCommand(const QString& Command) {
  const auto rest = CommandRest(Command, QLatin1Char('D'));
  // Checks for read-only and not for enabled, because the field is also disabled while the
  // deadline box is clear, and a typed date should still arrive then.
  if (!rest || DateEdit->isReadOnly()) return false;
  const auto date = ReadDate(*rest);
  // A text that is no date, such as the F that clears the deadline box, is left unclaimed and
  // keeps the day shown.
  if (!date) return false;
  DateEdit->setDate(*date);
  return true;
}

// --- Checkpoint approval ---

TNorvaneMilestoneDialogTollgatePassedElement::TNorvaneMilestoneDialogTollgatePassedElement(QWidget* AOwner,
                                                                                           TNorvaneMilestoneRow Item,
                                                                                           bool ReadOnly)
    : TNorvaneObjectDialogCheckBoxElement(AOwner), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestoneApproved"));
  TextLabel->setText(QStringLiteral("Checkpoint approved state:"));
  CheckBox->setText(QStringLiteral("Checkpoint Approved"));
  CheckBox->setProperty("styleLookup", QStringLiteral("CheckboxCheckpointChecked"));
  CheckBox->setEnabled(!ReadOnly);
}

void TNorvaneMilestoneDialogTollgatePassedElement::Apply() {
  // Approval decides whether a reached checkpoint still blocks its dependent activities, so a
  // change in either direction can move the plan.
  if (CheckBox->isChecked() != Item->GetTollgatePassed()) SetMayRequireRecalc();
  Item->SetTollgatePassed(CheckBox->isChecked());
}

void TNorvaneMilestoneDialogTollgatePassedElement::Restore() { CheckBox->setChecked(Item->GetTollgatePassed()); }

bool TNorvaneMilestoneDialogTollgatePassedElement::HandleCommand(const QString& Command) {
  // Only the letter is checked here; the rest that CommandRest returns is not used. "C" alone
  // leaves nothing to read and so sets the approval.
  if (!CommandRest(Command, QLatin1Char('C')) || !CheckBox->isEnabled()) return false;
  // Read from the third character on: "C F" clears the approval, "CF" sets it.
  CheckBox->setChecked(!StartsWithF(Command.mid(2).trimmed()));
  return true;
}

// --- Checkpoint authority ---

TNorvaneMilestoneDialogTollgateAuthorityElement::TNorvaneMilestoneDialogTollgateAuthorityElement(
    QWidget* AOwner, TNorvaneMilestoneRow Item, const INorvaneModelStore& ModelStore, bool ReadOnly)
    : TNorvaneObjectDialogDropDownElement(AOwner), Item(std::move(Item)) {
  setObjectName(QStringLiteral("MilestoneAuthority"));
  TextLabel->setText(QStringLiteral("Checkpoint authority"));
  NorvanePersonDialog_FillComboBox(*ComboBox, ModelStore, TNorvanePersonDialog_PersonTagSet{},
                                   TNorvanePersonDialog_PersonTagSet{TNorvanePersonDialog_PersonTag::NPDPT_ReadOnly},
                                   false, true);
  // The list has to be filled before a person can be selected in it. this-> reaches the member, as
  // the parameter has been moved from.
  NorvanePersonDialog_SelectPerson(*ComboBox, this->Item->GetTollAuthority());
  ComboBox->setEnabled(!ReadOnly);
}

// Changes who may approve, not whether the checkpoint is approved, so no recalculation is asked
// for.
void TNorvaneMilestoneDialogTollgateAuthorityElement::Apply() {
  Item->SetTollAuthority(NorvanePersonDialog_GetSelectedPersonId(*ComboBox));
}

void TNorvaneMilestoneDialogTollgateAuthorityElement::Restore() {
  NorvanePersonDialog_SelectPerson(*ComboBox, Item->GetTollAuthority());
}

bool TNorvaneMilestoneDialogTollgateAuthorityElement::HandleCommand(const QString& Command) {
  const auto rest = CommandRest(Command, QLatin1Char('@'));
  if (!rest || !ComboBox->isEnabled()) return false;
  // Initials are tried first, and the search by the beginning of the text runs only when they
  // match nobody. If both fail, the command stays unclaimed.
  return NorvanePersonDialog_SelectPersonByInitials(*ComboBox, *rest) || SelectStartsWidth(*rest);
}

}  // namespace quillon
