/*
 * Lets the user create, edit or delete one work schedule entry of a person. The constructor builds
 * the controls once, Populate fills them for a new or an existing entry, and the Save, Cancel and
 * Delete handlers end the dialog through CloseWith, whose result RunWorkScheduleLimitedDialog
 * returns. Save checks the input, writes it into the entry and undoes that if storing fails. A
 * change that matters to the schedule sets the global RECALC state, which callers read after the
 * dialog. If the registry's rows are replaced meanwhile, a dialog editing an existing entry closes
 * without saving.
 */
#include "views/home/TWorkScheduleLimitedDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "widgets/DisplayDate.h"
#include "widgets/MessageService.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/text/NorvaneTextToTime.h"

namespace quillon {
namespace {

// Drops the time of day; DialogFromQDate goes back to a date at midnight.
QDate DialogQDate(TDateTime Date)
{
  const DateTimeFields f = DecodeDateTime(Date);
  return QDate(f.year, f.month, f.day);
}

TDateTime DialogFromQDate(QDate Date) { return EncodeDate(Date.year(), Date.month(), Date.day()); }

// The types that carry a work day length. This decides whether the hours field is shown, checked
// and saved.
bool HasHours(int32_t Type) { return Type == 16 || Type == 17; }

QString HoursText(double Hours) { return QString::fromStdString(FormatFloat(Hours, 1)); }

QFont Sized(QFont Font, double Points)
{
  Font.setPointSizeF(Points);
  return Font;
}

}  // namespace

// The one permission test for both the calendar rows and this dialog. Negative ids are asked as
// person 0.
bool HomeMayEditSchedule(int32_t PersonId)
{
  return NorvaneMayWritePersonRow(CurrentRightsPerson(), TRightsTable::ScheduleRule, std::max(PersonId, 0));
}

TWorkScheduleLimitedDialog::TWorkScheduleLimitedDialog(QWidget* Parent) : QDialog(Parent)
{
  setObjectName(QStringLiteral("TWorkScheduleLimitedDialog"));
  setWindowTitle(QStringLiteral("TheQuillon  - Work Schedule Entry"));
  setMinimumSize(360, 400);
  setMaximumSize(480, 480);
  resize(360, 400);
  // Can be replaced to give the dialog another current day; deToDateChange falls back to GetToday
  // when it is empty.
  Today = [] { return GetToday(); };
  GlobalStyleConfig().CheckInit();
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(GlobalStyleConfig().ColorQZK_BG));
  setPalette(palette);
  setAutoFillBackground(true);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* body = new QWidget(scroll);
  auto* box = new QVBoxLayout(body);
  box->setContentsMargins(12, 6, 12, 6);
  box->setSpacing(2);
  scroll->setWidget(body);
  page->addWidget(scroll, 1);

  lTitle = new QLabel(QStringLiteral("New Work Schedule Entry"), body);
  lTitle->setObjectName(QStringLiteral("lTitle"));
  lTitle->setFont(Sized(lTitle->font(), 14));
  lTitle->setAlignment(Qt::AlignCenter);
  box->addWidget(lTitle);
  // Each call appends to the same vertical layout, so the order of the calls from here on is the
  // order on screen.
  auto addLabel = [&](const QString& Text, int Top) {
    auto* label = new QLabel(Text, body);
    label->setContentsMargins(0, Top, 0, 0);
    box->addWidget(label);
    return label;
  };
  addLabel(QStringLiteral("Name"), 4);
  eName = new QLineEdit(body);
  eName->setObjectName(QStringLiteral("eName"));
  eName->setMaxLength(4000);
  eName->setPlaceholderText(QStringLiteral("Enter Name"));
  eName->setFont(Sized(eName->font(), 12));
  box->addWidget(eName);
  addLabel(QStringLiteral("Type"), 4);
  cbRuleType = new QComboBox(body);
  cbRuleType->setObjectName(QStringLiteral("cbRuleType"));
  box->addWidget(cbRuleType);
  // Edit refers to the member pointer, which is assigned in here; deFromDate and deToDate are not
  // usable before their call.
  auto dateRow = [&](const QString& Caption, QDateEdit*& Edit, const char* Name) {
    addLabel(Caption, 12);
    Edit = new QDateEdit(body);
    Edit->setObjectName(QLatin1String(Name));
    UseCalendarPopup(*Edit);
    UseDisplayDateFormat(*Edit);
    // A typed date is taken when the typing ends (Return, Tab, a click elsewhere): a half-typed
    // year would be a day before today, which the to-date puts back to today at every digit.
    Edit->setKeyboardTracking(false);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(71, 0, 65, 0);
    row->addWidget(Edit);
    box->addLayout(row);
  };
  dateRow(QStringLiteral("From Date"), deFromDate, "deFromDate");
  dateRow(QStringLiteral("To Date"), deToDate, "deToDate");
  lDayCount = new QLabel(QStringLiteral("(1 day)"), body);
  lDayCount->setObjectName(QStringLiteral("lDayCount"));
  lDayCount->setAlignment(Qt::AlignCenter);
  lDayCount->setContentsMargins(0, 6, 0, 6);
  box->addWidget(lDayCount);
  // Holds the caption, the field and the unit together, so that one setVisible hides them all for
  // types without hours.
  EffectLayout = new QWidget(body);
  EffectLayout->setObjectName(QStringLiteral("EffectLayout"));
  auto* effectBox = new QVBoxLayout(EffectLayout);
  effectBox->setContentsMargins(0, 0, 0, 0);
  effectBox->addWidget(new QLabel(QStringLiteral("Work day length"), EffectLayout));
  auto* effectRow = new QHBoxLayout;
  effectRow->setContentsMargins(71, 0, 20, 0);
  eEffect = new QLineEdit(EffectLayout);
  eEffect->setObjectName(QStringLiteral("eEffect"));
  eEffect->setMaxLength(1000);
  eEffect->setPlaceholderText(QStringLiteral("Enter number"));
  effectRow->addWidget(eEffect);
  effectRow->addWidget(new QLabel(QStringLiteral("hours"), EffectLayout));
  effectBox->addLayout(effectRow);
  box->addWidget(EffectLayout);
  addLabel(QStringLiteral("Comment"), 12);
  eComment = new QLineEdit(body);
  eComment->setObjectName(QStringLiteral("eComment"));
  eComment->setMaxLength(4000);
  eComment->setPlaceholderText(QStringLiteral("Optional comment"));
  box->addWidget(eComment);
  lError = new QLabel(body);
  lError->setObjectName(QStringLiteral("lError"));
  lError->setWordWrap(true);
  QPalette errorPalette = lError->palette();
  errorPalette.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x30));
  lError->setPalette(errorPalette);
  lError->hide();
  box->addWidget(lError);
  box->addStretch(1);

  auto* buttons = new QWidget(this);
  buttons->setFixedHeight(40);
  auto* buttonBox = new QHBoxLayout(buttons);
  buttonBox->setContentsMargins(6, 6, 6, 6);
  bDelete = new QPushButton(QStringLiteral("Delete"), buttons);
  bDelete->setObjectName(QStringLiteral("bDelete"));
  bCancel = new QPushButton(QStringLiteral("Cancel"), buttons);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  bOK = new QPushButton(QStringLiteral("Save"), buttons);
  bOK->setObjectName(QStringLiteral("bOK"));
  // Return in one of the text fields thus acts as Save.
  bOK->setDefault(true);
  for (QPushButton* button : {bDelete, bCancel, bOK}) button->setFixedSize(80, 28);
  buttonBox->addSpacing(6);
  buttonBox->addWidget(bDelete);
  buttonBox->addSpacing(12);
  buttonBox->addWidget(bCancel);
  buttonBox->addStretch(1);
  buttonBox->addWidget(bOK);
  page->addWidget(buttons);

  // Connected last, when all controls exist, so nothing set while building reaches a handler that
  // reads a control not yet created.
  connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
  connect(bDelete, &QPushButton::clicked, this, [this] { bDeleteClick(); });
  connect(cbRuleType, &QComboBox::currentIndexChanged, this, [this] { cbRuleTypeChange(); });
  connect(deFromDate, &QDateEdit::dateChanged, this, [this] { deFromDateChange(); });
  connect(deToDate, &QDateEdit::dateChanged, this, [this] { deToDateChange(); });
  setTabOrder(eName, cbRuleType);
  setTabOrder(cbRuleType, deFromDate);
  setTabOrder(deFromDate, deToDate);
  setTabOrder(deToDate, eEffect);
  setTabOrder(eEffect, eComment);
  setTabOrder(eComment, bOK);
}

// Must run before the dialog is shown, as it sets the store, the entry and the person the handlers
// work on. With a ScheduleRuleItem that entry is edited; with null a new one is prepared for
// UserId on ActiveDate, and no entry is created until Save.
void TWorkScheduleLimitedDialog::Populate(std::shared_ptr<INorvaneModelStore> DR, int32_t RuleType,
                                          TDateTime ActiveDate, int32_t UserId,
                                          std::shared_ptr<INorvaneScheduleRuleItem> ScheduleRuleItem)
{
  dr_ = std::move(DR);
  activeScheduleRuleItem_ = std::move(ScheduleRuleItem);
  // A caller may still hold the row a reload replaced (a calendar row not yet rebuilt): the
  // registry's row of its id is the one edited.
  if (activeScheduleRuleItem_ != nullptr && dr_ != nullptr) {
    if (auto current = dr_->GetScheduleRuleItem(activeScheduleRuleItem_->GetScheduleRuleId()))
      activeScheduleRuleItem_ = std::move(current);
  }
  activeUserId_ = UserId;
  // 0 means not closed yet; RowsReplaced relies on this to leave a dialog alone that is already
  // closing.
  modalResult_ = 0;
  closedByReload_ = false;
  rowsReplaced_ = dr_ != nullptr ? dr_->SubscribeRowsReplaced([this] { RowsReplaced(); })
                                 : TNorvaneRowsReplacedSubscription();
  lastError_.clear();
  lError->hide();
  // An existing entry may have ended in the past. With signals on, deToDateChange would move its
  // end to today: an entry from the 3rd to the 5th, opened on the 10th, would change without the
  // user touching it. As the handlers stay silent, UpdateDayCount is called at the end.
  const QSignalBlocker fromBlock(deFromDate);
  const QSignalBlocker toBlock(deToDate);
  if (activeScheduleRuleItem_ != nullptr) {
    lTitle->setText(QStringLiteral("Edit Work Schedule Entry"));
    eName->setText(QString::fromStdString(activeScheduleRuleItem_->GetName()));
    deFromDate->setDate(DialogQDate(activeScheduleRuleItem_->GetConditionDateA()));
    deToDate->setDate(DialogQDate(activeScheduleRuleItem_->GetConditionDateB()));
    eComment->setText(QString::fromStdString(activeScheduleRuleItem_->GetComment()));
    eEffect->setText(HoursText(activeScheduleRuleItem_->GetEffect()));
    // For an existing entry the focus starts on Cancel, for a new one in the empty name field.
    bCancel->setFocus();
  } else {
    lTitle->setText(QStringLiteral("New Work Schedule Entry"));
    eName->clear();
    eComment->clear();
    deFromDate->setDate(DialogQDate(ActiveDate));
    deToDate->setDate(DialogQDate(ActiveDate));
    eEffect->setText(QStringLiteral("6"));
    eName->setFocus();
  }
  bDelete->setEnabled(activeScheduleRuleItem_ != nullptr);
  eEffect->setEnabled(HasHours(RuleType));
  EffectLayout->setVisible(HasHours(RuleType));
  if (cbRuleType->count() == 0) {
    // The first item added becomes the current one and would run cbRuleTypeChange during the
    // filling. It is called once by hand after the wanted type is selected.
    const QSignalBlocker blocker(cbRuleType);
    for (int32_t type = 10; type <= 17; ++type) {
      cbRuleType->addItem(TNorvaneIconStore::Instance().Icon(QStringLiteral("WorkTypeIcons"), type),
                          QString::fromStdString(NorvaneWorkSchedule_RuleTypeName(NorvaneWorkSchedule_IntToRuleType(type))),
                          type);
    }
    // A type outside 10 to 17 is not found (-1) and leaves nothing selected; ChosenType then gives
    // 0 and Save asks for a type.
    cbRuleType->setCurrentIndex(cbRuleType->findData(RuleType));
    cbRuleTypeChange();
  } else {
    const int index = cbRuleType->findData(RuleType);
    if (index >= 0) cbRuleType->setCurrentIndex(index);
  }
  UpdateDayCount();
}

int32_t TWorkScheduleLimitedDialog::ChosenType() const
{
  return cbRuleType->currentIndex() >= 0 ? cbRuleType->currentData().toInt() : 0;
}

TDateTime TWorkScheduleLimitedDialog::FromDate() const { return DialogFromQDate(deFromDate->date()); }
TDateTime TWorkScheduleLimitedDialog::ToDate() const { return DialogFromQDate(deToDate->date()); }

// Only hides and disables the hours; the typed text stays and is back when the user returns to a
// type with hours.
void TWorkScheduleLimitedDialog::cbRuleTypeChange()
{
  const bool hours = HasHours(ChosenType());
  EffectLayout->setVisible(hours);
  eEffect->setEnabled(hours);
}

// Keeps the range in order by moving its end: with a range up to the 10th, a start on the 12th
// gives the 12th to the 12th. The blocker keeps deToDateChange from running in turn; the day count
// is updated here instead.
void TWorkScheduleLimitedDialog::deFromDateChange()
{
  if (deFromDate->date() > deToDate->date()) {
    const QSignalBlocker blocker(deToDate);
    deToDate->setDate(deFromDate->date());
  }
  UpdateDayCount();
}

// The end may not be set before today, and the start follows if it is now later. With today the
// 10th and a start on the 12th, typing the 8th as end beeps and gives the 10th to the 10th.
void TWorkScheduleLimitedDialog::deToDateChange()
{
  const QDate today = DialogQDate(Today ? Today() : GetToday());
  if (deToDate->date() < today) {
    const QSignalBlocker blocker(deToDate);
    deToDate->setDate(today);
    QApplication::beep();
  }
  if (deFromDate->date() > deToDate->date()) {
    const QSignalBlocker blocker(deFromDate);
    deFromDate->setDate(deToDate->date());
  }
  UpdateDayCount();
}

void TWorkScheduleLimitedDialog::UpdateDayCount()
{
  // Both ends count, hence the + 1: from the 3rd to the 5th is 3 days, and the same date twice is
  // 1.
  const int64_t n = int64_t(std::trunc(ToDate() - FromDate())) + 1;
  lDayCount->setText(n == 1 ? QStringLiteral("(1 day)") : QStringLiteral("(%1 days)").arg(n));
}

// Ends the subscription first, so a reload during closing no longer calls RowsReplaced, and stores
// the result before done() ends the modal loop.
void TWorkScheduleLimitedDialog::CloseWith(int Result)
{
  rowsReplaced_.Reset();
  modalResult_ = Result;
  done(Result);
}

void TWorkScheduleLimitedDialog::RowsReplaced()
{
  // The entry's row is no longer the registry's: nothing typed may be written into it. A new entry
  // holds no row (its person is looked up when it is saved) and stays open.
  if (modalResult_ != 0 || activeScheduleRuleItem_ == nullptr) return;
  LogPrint("Work schedule entry: the rows were reloaded while the dialog was open; closed without saving",
           LogPrintLevel_Event);
  // Set before closing so that a click on Save or Delete that still arrives does nothing.
  closedByReload_ = true;
  activeScheduleRuleItem_ = nullptr;
  CloseWith(kLimitedDialogCancel);
  TNorvaneObjectDialog::TellClosedByReload();
}

// Checks name, type and hours in that order and stops at the first problem with the focus on its
// field; the dialog stays open. Only then are permission and the entry itself dealt with.
void TWorkScheduleLimitedDialog::bOKClick()
{
  if (closedByReload_) return;
  if (eName->text().trimmed().isEmpty()) {
    eName->setFocus();
    QApplication::beep();
    return;
  }
  const int32_t type = ChosenType();
  if (type == 0) {
    QApplication::beep();
    cbRuleType->setFocus();
    return;
  }
  float hours = 0;
  if (HasHours(type)) {
    const double value = TextToTime(eEffect->text().toStdString());
    // Shows the user how the text was understood. A value outside 1 to 24 is replaced by 1 and not
    // saved yet: after typing 30 the field shows 1, and Save has to be pressed again.
    eEffect->setText(HoursText(value));
    if (value < 1 || value > 24) {
      eEffect->setText(QStringLiteral("1"));
      QApplication::beep();
      eEffect->setFocus();
      return;
    }
    hours = float(value);
  }
  if (dr_ == nullptr) {
    CloseWith(kLimitedDialogOk);
    return;
  }
  std::shared_ptr<INorvaneScheduleRuleItem> rule = activeScheduleRuleItem_;
  // An existing entry is judged by the person it belongs to; the id given to Populate counts only
  // for a new one.
  const int32_t owner = rule != nullptr ? rule->GetPersonId() : activeUserId_;
  if (!HomeMayEditSchedule(owner)) {
    lastError_ = QStringLiteral("You may not change this person's work schedule.");
    lError->setText(lastError_);
    lError->show();
    return;
  }
  bool created = false;
  if (rule == nullptr && activeUserId_ > 0) {
    if (const auto person = dr_->GetPersonsItem(activeUserId_)) {
      // A new entry is a row in the database at once: a refusal there is told like a failed save.
      try {
        rule = dr_->NewScheduleRuleItem(person, type);
      } catch (const std::exception& e) {
        LogPrint(std::string("Creating a work schedule entry failed: ") + e.what(), LogPrintLevel_Error);
        lastError_ = QStringLiteral("The work schedule entry could not be saved. Please try again.");
        lError->setText(lastError_);
        lError->show();
        return;
      }
      created = rule != nullptr;
    }
  }
  if (rule == nullptr) {
    CloseWith(kLimitedDialogOk);
    return;
  }
  // Worked out before the setters below run, as afterwards the entry would be compared with its
  // own new values. Name and comment are left out: changing just those is saved but does not set
  // RECALC.
  bool changed = created || rule->GetRuleType() != type || rule->GetConditionDateA() != FromDate() ||
                 rule->GetConditionDateB() != ToDate();
  // The hours count only for a type that has them; for others the stored value is neither compared
  // nor overwritten.
  if (HasHours(type) && rule->GetEffect() != hours) changed = true;
  struct TRuleValues {
    int32_t Type;
    TDateTime DateA, DateB;
    std::string Name, Comment;
    float Effect;
  };
  // Copied before the first setter, so that a failed save can put the entry back.
  const TRuleValues before{rule->GetRuleType(), rule->GetConditionDateA(), rule->GetConditionDateB(),
                           rule->GetName(),     rule->GetComment(),        rule->GetEffect()};
  rule->SetRuleType(type);
  rule->SetConditionDateA(FromDate());
  rule->SetConditionDateB(ToDate());
  rule->SetName(eName->text().toStdString());
  rule->SetComment(eComment->text().toStdString());
  if (HasHours(type)) rule->SetEffect(hours);
  if (!dr_->SaveToStorage()) {
    // The refused change leaves no trace for a later save to store: a new entry goes again, an
    // existing one gets its stored values back. The typed values stay in the dialog, which stays
    // open and says so; OK tries again, Cancel leaves the schedule as it was.
    if (created) {
      rule->SetIsDeleted(true);
      try {
        dr_->DeleteScheduleRuleItem(rule);
      } catch (const std::exception& e) {
        LogPrint(std::string("Removing the unsaved work schedule entry failed: ") + e.what(), LogPrintLevel_Error);
      }
      // Cleared after the deletion attempt, whether or not that succeeded, so the entry no longer
      // counts as changed.
      rule->SetIsUpdated(false);
      // The next Save therefore creates a fresh entry instead of writing into the removed one.
      activeScheduleRuleItem_ = nullptr;
    } else {
      rule->SetRuleType(before.Type);
      rule->SetConditionDateA(before.DateA);
      rule->SetConditionDateB(before.DateB);
      rule->SetName(before.Name);
      rule->SetComment(before.Comment);
      rule->SetEffect(before.Effect);
      activeScheduleRuleItem_ = rule;
    }
    lastError_ = QStringLiteral("The work schedule entry could not be saved. Please try again.");
    lError->setText(lastError_);
    lError->show();
    return;
  }
  // Reached only after a successful save; a refused one leaves RECALC untouched.
  if (changed) SetGlobalState(NorvaneGlobalState_RECALC, true);
  CloseWith(kLimitedDialogOk);
}

void TWorkScheduleLimitedDialog::bCancelClick() { CloseWith(kLimitedDialogCancel); }

// Does nothing for a new entry, which has no row to delete, or if the user may not change the
// schedule of the entry's person.
void TWorkScheduleLimitedDialog::bDeleteClick()
{
  if (closedByReload_) return;
  if (activeScheduleRuleItem_ == nullptr || dr_ == nullptr) return;
  if (!HomeMayEditSchedule(activeScheduleRuleItem_->GetPersonId())) return;
  // Only an explicit Yes deletes; closing the question keeps the entry.
  if (ShowMessage(TQuillonMessageKind::Confirmation,
                  QStringLiteral("Are you sure you want to permanently delete this work schedule entry?"),
                  {TQuillonMessageButton::Yes, TQuillonMessageButton::No}, TQuillonMessageButton::Yes,
                  this) != TQuillonMessageButton::Yes)
    return;
  dr_->DeleteScheduleRuleItem(activeScheduleRuleItem_);
  SetGlobalState(NorvaneGlobalState_RECALC, true);
  // A result of its own, different from Cancel, so the calendar row goes on to look at RECALC.
  CloseWith(kLimitedDialogDeleted);
}

// Returns a reference to one shared runner that starts empty. Assigning a function to it makes
// RunWorkScheduleLimitedDialog call that instead of opening the dialog.
THomeLimitedDialogRunner& HomeLimitedDialogRunner()
{
  static THomeLimitedDialogRunner runner;
  return runner;
}

// Blocks until the dialog is closed and returns its result, or that of the runner if one is set.
int RunWorkScheduleLimitedDialog(QWidget* Parent, std::shared_ptr<INorvaneModelStore> DR, int32_t RuleType,
                                 TDateTime Date, int32_t UserId, std::shared_ptr<INorvaneScheduleRuleItem> Rule)
{
  if (const auto& runner = HomeLimitedDialogRunner()) return runner(Parent, DR, RuleType, Date, UserId, Rule);
  TWorkScheduleLimitedDialog dialog(Parent);
  dialog.Populate(std::move(DR), RuleType, Date, UserId, std::move(Rule));
  dialog.exec();
  // A dialog closed in some way other than CloseWith still has 0 here, which is reported as
  // Cancel.
  return dialog.ModalResult() != 0 ? dialog.ModalResult() : kLimitedDialogCancel;
}

}  // namespace quillon
