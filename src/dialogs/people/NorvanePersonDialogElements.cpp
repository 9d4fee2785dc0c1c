/*
 * Carries the fields of one person row between INorvanePersonsItem and Qt controls. Text elements
 * are filled by SetUpEdit and flag elements by Restore at the end of construction, while the
 * colour and cost elements preselect an entry and take the row's value only in Restore. Verify
 * judges what the control holds without touching the row, and Apply writes it back through the
 * shared row pointer. Passwords are the exception: they stay in their edits and are read by the
 * dialog. The user name check is the one step that leaves the process, so it tries its local
 * answers first.
 */
#include "dialogs/people/NorvanePersonDialogElements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/people/TNorvaneAccountNameProbe.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/MessageService.h"
#include "widgets/QtTextConvert.h"
#include "widgets/logic/NorvaneColours.h"

// Lets a QVariant carry the shared pointer, so each cost entry keeps its definition alive as long
// as the list holds it. The macro specialises a Qt template and therefore stands outside the
// namespace, ahead of the first fromValue.
Q_DECLARE_METATYPE(std::shared_ptr<quillon::INorvaneHourCostItem>)

namespace quillon {

namespace {

// These limits are compared with QString::size(), which counts UTF-16 units, so a character
// outside the basic plane uses up two of them.
constexpr int kMaxInitials = 4;
constexpr int kMaxUserName = 16;
constexpr int kMinPassword = 4;
// Colours below this are indices, not colours of a person's own.
constexpr int64_t kOwnColorFloor = 0x01000000;
// The colour list runs at least over these indices.
constexpr int kMinColorEntries = 64;

// The pattern is applied as a whole; it needs atomic groups, look-around, a named group and a
// conditional on it, all of which PCRE2 (behind QRegularExpression) has.
const QRegularExpression& EmailPattern() {
  // Compiled once, on the first call. The optional dot in the local part must be followed by an
  // atom character, so "a.b" passes and "a..b" does not. The look-arounds refuse a label that
  // starts or ends with a hyphen. In a bracketed literal each number needs a dot before it unless
  // it directly follows the bracket. The final conditional asks for ">" only when the angle group
  // took part. Atomic groups keep the nested repeats from retrying every split of a long run.
  static const QRegularExpression pattern(QStringLiteral(
      R"(^((?>[a-zA-Z\d!#$%&'*+\-/=?^_`{|}~]+\x20*|"((?=[\x01-\x7f])[^"\\]|\\[\x01-\x7f])*"\x20*)*(?<angle><))?((?!\.)(?>\.?[a-zA-Z\d!#$%&'*+\-/=?^_`{|}~]+)+|"((?=[\x01-\x7f])[^"\\]|\\[\x01-\x7f])*")@(((?!-)[a-zA-Z\d\-]+(?<!-)\.)+[a-zA-Z]{2,}|\[(((?(?<!\[)\.)(25[0-5]|2[0-4]\d|[01]?\d?\d)){4}|[a-zA-Z\d\-]*[a-zA-Z\d]:((?=[\x01-\x7f])[^\\\[\]]|\\[\x01-\x7f])+)\])(?(angle)>)$)"));
  return pattern;
}

std::string S(const QString& text) { return text.toStdString(); }

// Shows the start of a text longer than the edit (an e-mail address reads from its name).
void ShowText(QLineEdit& edit, const QString& text) {
  edit.setText(text);
  // setText leaves the cursor at the end, which would scroll a long text to its tail.
  edit.setCursorPosition(0);
}

// Common construction step of the text elements. A read-only edit is disabled but still filled, so
// its text can be read by Verify and Apply like that of an enabled one.
void SetUpEdit(TNorvaneObjectDialogStringEditElement& element, const QString& caption, bool readOnly,
               const QString& text) {
  element.TextLabel->setText(caption);
  element.Edit->setEnabled(!readOnly);
  ShowText(*element.Edit, text);
}

// Persons' colours are recognised by exact equality with these results. Changing the arguments
// would leave colours already stored without a matching entry in the list.
uint32_t PersonColorOfIndex(int64_t index) { return ColorFromIndex(index, 0, 0.3, 0.5); }

}  // namespace

bool NorvanePersonDialog_IsValidEmail(const QString& Text) { return EmailPattern().match(Text).hasMatch(); }

void NorvanePersonDialog_AddUsedColors(const INorvaneModelStore& ModelStore, TNorvaneUsedColors& UsedColors) {
  for (const auto& person : ModelStore.GetPersonsList()) {
    // A stored value of 5 is passed over and 0xFF336699 is inserted. The set drops duplicates, and
    // what the caller already had in it stays.
    if (person && person->GetColor() >= kOwnColorFloor) UsedColors.insert(person->GetColor());
  }
}

// --- names and initials ---

TNorvanePersonDialogFirstNameElement::TNorvanePersonDialogFirstNameElement(
    QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly, bool FocusAndSelectAll)
    : TNorvaneObjectDialogStringEditElement(AOwner), personItm_(std::move(PersonItm)) {
  setObjectName(QStringLiteral("FirstName"));
  // Reads through the member, because the parameter was moved from in the initialiser list and is
  // null by now. The other constructors here follow the same rule.
  SetUpEdit(*this, QStringLiteral("First Name"), ReadOnly, FromStd(personItm_->GetFirstName()));
  // The parameter hides the inherited member of the same name, hence the explicit this.
  this->FocusAndSelectAll = FocusAndSelectAll;
}
// Text elements write back whether or not the edit is enabled, unlike the check boxes and the cost
// list. A caller that must keep a disabled field unchanged has to restore it itself.
void TNorvanePersonDialogFirstNameElement::Apply() { personItm_->SetFirstName(S(Edit->text())); }
void TNorvanePersonDialogFirstNameElement::Restore() { ShowText(*Edit, FromStd(personItm_->GetFirstName())); }

TNorvanePersonDialogLastNameElement::TNorvanePersonDialogLastNameElement(
    QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly)
    : TNorvaneObjectDialogStringEditElement(AOwner), personItm_(std::move(PersonItm)) {
  setObjectName(QStringLiteral("LastName"));
  SetUpEdit(*this, QStringLiteral("Last Name"), ReadOnly, FromStd(personItm_->GetLastName()));
}
void TNorvanePersonDialogLastNameElement::Apply() { personItm_->SetLastName(S(Edit->text())); }
void TNorvanePersonDialogLastNameElement::Restore() { ShowText(*Edit, FromStd(personItm_->GetLastName())); }

TNorvanePersonDialogInitialsElement::TNorvanePersonDialogInitialsElement(
    QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly)
    : TNorvaneObjectDialogStringEditElement(AOwner), personItm_(std::move(PersonItm)) {
  setObjectName(QStringLiteral("Initials"));
  SetUpEdit(*this, QStringLiteral("Initials"), ReadOnly, FromStd(personItm_->GetInitials()));
  // editingFinished comes with Enter or loss of focus, so a fifth character may stand while typing
  // goes on. Verify repeats the cut for a text that never got that far.
  connect(Edit, &QLineEdit::editingFinished, this, &TNorvanePersonDialogInitialsElement::CheckLength);
}
void TNorvanePersonDialogInitialsElement::CheckLength() {
  // "ABCDE" becomes "ABCD"; a text within the limit is not set again, which leaves its cursor
  // alone.
  if (Edit->text().size() > kMaxInitials) Edit->setText(Edit->text().left(kMaxInitials));
}
bool TNorvanePersonDialogInitialsElement::Verify(bool IndicateError) {
  CheckLength();
  return TNorvaneObjectDialogStringEditElement::Verify(IndicateError);
}
void TNorvanePersonDialogInitialsElement::Apply() { personItm_->SetInitials(S(Edit->text())); }
void TNorvanePersonDialogInitialsElement::Restore() { ShowText(*Edit, FromStd(personItm_->GetInitials())); }

// --- user name ---

TNorvanePersonDialogUserNameElement::TNorvanePersonDialogUserNameElement(
    QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly,
    const INorvaneModelStore& DataRegistry, std::shared_ptr<TNorvaneDataModule> ADM, bool FocusAndSelectAll)
    : TNorvaneObjectDialogStringEditElement(AOwner), personItm_(std::move(PersonItm)), dr_(DataRegistry),
      adm_(std::move(ADM)) {
  setObjectName(QStringLiteral("UserName"));
  SetUpEdit(*this, QStringLiteral("User Name"), ReadOnly, FromStd(personItm_->GetUserName()));
  this->FocusAndSelectAll = FocusAndSelectAll;
  // textEdited reports only the user's own changes. Text set by the constructor, by Restore or by
  // CheckName itself does not come back here, so there is no recursion and a stored name is shown
  // as it is.
  connect(Edit, &QLineEdit::textEdited, this, &TNorvanePersonDialogUserNameElement::CheckName);
}

// Defined here because the header only forward-declares the probe, and unique_ptr needs the
// complete type to delete it.
TNorvanePersonDialogUserNameElement::~TNorvanePersonDialogUserNameElement() = default;

void TNorvanePersonDialogUserNameElement::CheckName() {
  bool clean = true;
  // The sanitiser reports through clean whether the text was already acceptable. The length cut
  // comes after it, so the limit applies to the tidied name and not to what was typed.
  QString text = FromStd(SanitizeIdentifier(S(Edit->text()), clean));
  if (text.size() > kMaxUserName) {
    text = text.left(kMaxUserName);
    clean = false;
  }
  // A clean text is left untouched, since setText would move the cursor and discard the undo
  // history on every keystroke.
  if (clean) return;
  // The cursor is read before setText moves it and is held within the new text: after pasting 20
  // acceptable characters it goes from 20 to 16.
  const int cursor = std::min(Edit->cursorPosition(), static_cast<int>(text.size()));
  Edit->setText(text);
  Edit->setCursorPosition(cursor);
}

bool TNorvanePersonDialogUserNameElement::Verify(bool IndicateError) {
  const QString text = Edit->text();
  // Every return passes through here, so a mark left by an earlier check is cleared as well as
  // set. Without IndicateError the mark is hidden even for an invalid name.
  auto verdict = [&](bool valid) {
    ErrorFrame->SetErrorShown(IndicateError && !valid);
    return valid;
  };
  // This has to come before the server is asked: an account the person already has would be
  // reported as taken. An unchanged name of a single character gets no such shortcut and goes
  // through the remaining checks.
  if (text == FromStd(personItm_->GetUserName()) && text.size() > 1) return verdict(true);
  const std::string name = S(text);
  for (const auto& person : dr_.GetPersonsList()) {
    if (person && person->GetPersonID() == personItm_->GetPersonID() && person->GetUserName() == name) {
      return verdict(false);
    }
  }
  // The tests run left to right, so the dialect is read only once there is a connection.
  if (!adm_ || !adm_->GetConnection() || adm_->GetConnection()->GetDialect() != db::Dialect::PostgreSQL) {
    return verdict(true);
  }
  const db::ConnectionParams& params = adm_->GetConnection()->Params();
  // Made on the first check that needs the server and reused by later ones, with the connection
  // parameters of that first time.
  if (!probe_) probe_ = std::make_unique<TNorvaneAccountNameProbe>(params);
  std::string account;
  TNorvaneAccountNameProbe::TResult answer;
  try {
    account = MakeDatabaseUserName(name, params.database);
    // Keeps the window painted while it waits; user input waits until the answer is in.
    answer = probe_->Ask(account, NameCheckWait,
                         [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  } catch (const std::exception& e) {
    // A failure while building the account name or asking ends as Unknown, the same path as a
    // server that gave no answer, so no standard exception leaves Verify.
    answer = {TNorvaneAccountNameProbe::TAnswer::Unknown, e.what()};
  }
  if (answer.Answer == TNorvaneAccountNameProbe::TAnswer::Unknown) {
    if (IndicateError) {
      ShowOkMessage(TQuillonMessageKind::Error,
                    QStringLiteral("The user name could not be checked against the database accounts:\n%1")
                        .arg(FromStd(answer.Error)),
                    this);
    }
    return verdict(false);
  }
  // Only a definite Free passes; Unknown was already refused above.
  return verdict(answer.Answer == TNorvaneAccountNameProbe::TAnswer::Free);
}

void TNorvanePersonDialogUserNameElement::Apply() { personItm_->SetUserName(S(Edit->text())); }
void TNorvanePersonDialogUserNameElement::Restore() { ShowText(*Edit, FromStd(personItm_->GetUserName())); }

// --- password and e-mail ---

TNorvanePersonDialogPasswordElement::TNorvanePersonDialogPasswordElement(
    QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly)
    : TNorvaneObjectDialogStringEditElement(AOwner), personItm_(std::move(PersonItm)) {
  setObjectName(QStringLiteral("Password"));
  // The edit is given an empty text and not anything from the row, so a stored password is never
  // shown.
  SetUpEdit(*this, QStringLiteral("Password"), ReadOnly, QString());
  Edit->setEchoMode(QLineEdit::Password);
}
bool TNorvanePersonDialogPasswordElement::Verify(bool IndicateError) {
  const bool valid = Edit->text().size() >= kMinPassword;
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  return valid;
}
void TNorvanePersonDialogPasswordElement::Restore() { Edit->clear(); }
QString TNorvanePersonDialogPasswordElement::Password() const { return Edit->text(); }

TNorvanePersonDialogRepeatPasswordElement::TNorvanePersonDialogRepeatPasswordElement(
    QWidget* AOwner, const TNorvanePersonDialogPasswordElement* First, bool ReadOnly)
    : TNorvaneObjectDialogStringEditElement(AOwner), first_(First) {
  setObjectName(QStringLiteral("RepeatPassword"));
  SetUpEdit(*this, QStringLiteral("Repeat Password"), ReadOnly, QString());
  Edit->setEchoMode(QLineEdit::Password);
}
bool TNorvanePersonDialogRepeatPasswordElement::Verify(bool IndicateError) {
  // Compares with the first edit's text at this moment, so changing the first password after
  // repeating it makes this one invalid. First is a plain pointer and must still be alive whenever
  // Verify runs.
  const bool valid = first_ != nullptr && Edit->text() == first_->Password();
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  return valid;
}
void TNorvanePersonDialogRepeatPasswordElement::Restore() { Edit->clear(); }

TNorvanePersonDialogEmailElement::TNorvanePersonDialogEmailElement(
    QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly)
    : TNorvaneObjectDialogStringEditElement(AOwner), personItm_(std::move(PersonItm)) {
  setObjectName(QStringLiteral("Email"));
  SetUpEdit(*this, QStringLiteral("Email address"), ReadOnly, FromStd(personItm_->GetEMail()));
}
bool TNorvanePersonDialogEmailElement::Verify(bool IndicateError) {
  // The empty text is accepted before the pattern is tried, because the pattern itself requires a
  // local part and a domain.
  const bool valid = Edit->text().isEmpty() || NorvanePersonDialog_IsValidEmail(Edit->text());
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  return valid;
}
void TNorvanePersonDialogEmailElement::Apply() { personItm_->SetEMail(S(Edit->text())); }
void TNorvanePersonDialogEmailElement::Restore() { ShowText(*Edit, FromStd(personItm_->GetEMail())); }

// --- colour ---

TNorvanePersonDialogColorSelectElement::TNorvanePersonDialogColorSelectElement(
    QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool /*ReadOnly*/,
    const TNorvaneUsedColors& UsedColors)
    : TNorvaneObjectDialogColorSelectElement(AOwner), personItm_(std::move(PersonItm)) {
  setObjectName(QStringLiteral("Color"));
  TextLabel->setText(QStringLiteral("Color"));
  // Index of the first free colour, -1 until one is found. With 1 and 2 used it becomes 3 and the
  // list still runs to index 63; with 0 to 70 used the loop goes on and ends after index 71. Index
  // 0 is offered but never preselected.
  int noted = -1;
  for (int i = 0; i < kMinColorEntries || noted < 0; ++i) {
    const uint32_t c = PersonColorOfIndex(i);
    QString text = QString::number(i);
    if (UsedColors.contains(c)) {
      text += static_cast<int64_t>(c) == personItm_->GetColor() ? QStringLiteral(" (default)")
                                                                 : QStringLiteral(" (used)");
    } else if (noted < 0 && i >= 1) {
      noted = i;
    }
    AddColor(c, text);
  }
  // One entry is added per pass, so a colour's index is also its position in the list.
  ComboBox->setCurrentIndex(noted);
}

void TNorvanePersonDialogColorSelectElement::Restore() {
  const int64_t color = personItm_->GetColor();
  // Zero means that no colour is stored; returning here keeps the free one chosen by the
  // constructor.
  if (color == 0) return;
  // The swatch shows the row's colour even when no entry has it; the list then shows no entry
  // rather than one whose colour is not the person's.
  const QColor own = QColor::fromRgba(static_cast<uint32_t>(color));
  int entry = -1;
  for (int i = 0; i < ComboBox->count() && entry < 0; ++i) {
    // Compared as packed ARGB, so two QColor objects that hold the same colour in different forms
    // still match.
    if (ComboBox->itemData(i).value<QColor>().rgba() == own.rgba()) entry = i;
  }
  ComboBox->setCurrentIndex(entry);
  // Set after the list, so the row's exact colour has the last word on the swatch that Apply
  // reads.
  SetSelectedColor(own);
}

void TNorvanePersonDialogColorSelectElement::Apply() {
  // rgba() is an unsigned 32-bit value, so the widened number is never negative: opaque black is
  // stored as 4278190080.
  personItm_->SetColor(static_cast<int64_t>(SelectedColor().rgba()));
}

// --- flags ---

TNorvanePersonDialogCheckElement::TNorvanePersonDialogCheckElement(QWidget* AOwner,
                                                                   std::shared_ptr<INorvanePersonsItem> PersonItm,
                                                                   bool ReadOnly, const QString& Caption)
    : TNorvaneObjectDialogCheckBoxElement(AOwner), personItm_(std::move(PersonItm)) {
  TextLabel->setText(Caption);
  CheckBox->setEnabled(!ReadOnly);
  setObjectName(Caption);
}
void TNorvanePersonDialogCheckElement::Apply() {
  // A disabled box is not the user's to change: its flag is left as it is.
  if (CheckBox->isEnabled()) Set(*personItm_, CheckBox->isChecked());
}
void TNorvanePersonDialogCheckElement::Restore() { CheckBox->setChecked(Get(*personItm_)); }

// Restore is called in the concrete constructor and not in the base one, because it uses the
// virtual Get, which reaches the concrete class only once the base part is built. The macro makes
// the constructor and both accessors for one flag.
#define QUILLON_PERSON_FLAG_ELEMENT(Class, Caption, Getter, Setter)                                        \
  Class::Class(QWidget* AOwner, std::shared_ptr<INorvanePersonsItem> PersonItm, bool ReadOnly)            \
      : TNorvanePersonDialogCheckElement(AOwner, std::move(PersonItm), ReadOnly, QStringLiteral(Caption)) { \
    Restore();                                                                                             \
  }                                                                                                        \
  bool Class::Get(const INorvanePersonsItem& Row) const { return Row.Getter(); }                          \
  void Class::Set(INorvanePersonsItem& Row, bool Value) const { Row.Setter(Value); }

// Getter and setter on a line must name the same flag; otherwise the box would show one right and
// write another.
QUILLON_PERSON_FLAG_ELEMENT(TNorvanePersonDialogDeveloperElement, "Developer", GetDeveloper, SetDeveloper)
QUILLON_PERSON_FLAG_ELEMENT(TNorvanePersonDialogManagerElement, "Manager", GetManager, SetManager)
QUILLON_PERSON_FLAG_ELEMENT(TNorvanePersonDialogAdminElement, "Administrator", GetAdmin, SetAdmin)
QUILLON_PERSON_FLAG_ELEMENT(TNorvanePersonDialogTeamElement, "Team", GetTeam, SetTeam)
QUILLON_PERSON_FLAG_ELEMENT(TNorvanePersonDialogVacantElement, "Vacant", GetVacant, SetVacant)
QUILLON_PERSON_FLAG_ELEMENT(TNorvanePersonDialogRegularElement, "Regular", GetRegular, SetRegular)

#undef QUILLON_PERSON_FLAG_ELEMENT

// --- hour cost ---

TNorvanePersonDialogCostElement::TNorvanePersonDialogCostElement(QWidget* AOwner, const INorvaneModelStore& DR,
                                                                 std::shared_ptr<INorvanePersonsItem> PersonItm,
                                                                 bool /*ReadOnly*/, int32_t ExcludeId)
    : TNorvaneObjectDialogDropDownElement(AOwner), personItm_(std::move(PersonItm)) {
  setObjectName(QStringLiteral("Cost"));
  TextLabel->setText(QStringLiteral("Cost / h"));
  std::vector<std::shared_ptr<INorvaneHourCostItem>> costs;
  for (const auto& cost : DR.GetHourCostList()) {
    if (cost && cost->GetHourCostId() != ExcludeId && !cost->GetIsDeleted()) costs.push_back(cost);
  }
  // Costs of 40 "B", 25 "C" and 40 "A" come out as 25 "C", 40 "A", 40 "B". Entries equal in both
  // keys keep the store's order.
  std::stable_sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) {
    if (a->GetHourCost() != b->GetHourCost()) return a->GetHourCost() < b->GetHourCost();
    return QString::localeAwareCompare(FromStd(a->GetCostCategory()), FromStd(b->GetCostCategory())) < 0;
  });
  for (const auto& cost : costs) {
    const QString amount = FromStd(FormatCurrencyValue(true, static_cast<float>(cost->GetHourCost())));
    ComboBox->addItem(QStringLiteral("%1 (%2)").arg(FromStd(cost->GetCostCategory()), amount),
                      QVariant::fromValue(cost));
  }
  // With no definitions the index stays at -1, and SelectedCost then returns null, which callers
  // have to test.
  if (ComboBox->currentIndex() < 0 && ComboBox->count() > 0) ComboBox->setCurrentIndex(0);
}

std::shared_ptr<INorvaneHourCostItem> TNorvanePersonDialogCostElement::CostAt(int Index) const {
  if (Index < 0 || Index >= ComboBox->count()) return nullptr;
  return ComboBox->itemData(Index).value<std::shared_ptr<INorvaneHourCostItem>>();
}

std::shared_ptr<INorvaneHourCostItem> TNorvanePersonDialogCostElement::SelectedCost() const {
  return CostAt(ComboBox->currentIndex());
}

void TNorvanePersonDialogCostElement::Restore() {
  if (!personItm_) return;
  for (int i = 0; i < ComboBox->count(); ++i) {
    // CostAt cannot return null here: the index is within the list and only non-null definitions
    // were added to it.
    if (CostAt(i)->GetHourCostId() == personItm_->GetHourCostId()) {
      ComboBox->setCurrentIndex(i);
      return;
    }
  }
}

void TNorvanePersonDialogCostElement::Apply() {
  // The dialog that deletes a definition passes no row and reads SelectedCost itself.
  if (!personItm_ || !ComboBox->isEnabled()) return;
  if (const auto cost = SelectedCost()) personItm_->SetHourCostId(cost->GetHourCostId());
}

}  // namespace quillon
