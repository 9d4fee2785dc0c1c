#pragma once

// The small dialog with which a user creates, edits or deletes one personal work-schedule entry
// straight from the home calendars: leave of the five kinds, reserved time, a part day or overtime
// (rule types 10 to 17).
//
// Rights: the callers open it only for the person themself, an administrator or a service login;
// Save checks the same rule again for the entry's person before anything is written.
// Saving: Save writes the entry and saves the registry; it closes with Accepted (mrOk) only after
// the save succeeded, otherwise it shows the error and stays open with the entry unchanged in the
// dialog (the row stays marked for the next save). Delete asks first and deletes only on an
// explicit Yes, then closes with mrNo. The recalculation signal is raised after every change that
// affects the schedule and after every delete.
//
// Reloads (the reload rule, TNorvaneDataRegistry.h): the dialog edits the registry's row of the
// entry's id (a replaced row handed in is looked up again) and holds it; when the
// registry replaces its rows while the dialog is open, it closes as cancelled without writing
// anything and says so, as the edit dialogs do. A new entry holds no row and stays open.
//
// Main thread only; modal.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "model/registry/TNorvaneRowsReplacedNotice.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

class INorvaneModelStore;
class INorvaneScheduleRuleItem;

// Modal results.
inline constexpr int kLimitedDialogOk = 1;
inline constexpr int kLimitedDialogCancel = 2;
inline constexpr int kLimitedDialogDeleted = 7;

class TWorkScheduleLimitedDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TWorkScheduleLimitedDialog(QWidget* Parent = nullptr);

  void Populate(std::shared_ptr<INorvaneModelStore> DR, int32_t RuleType, TDateTime ActiveDate, int32_t UserId,
                std::shared_ptr<INorvaneScheduleRuleItem> ScheduleRuleItem);

  void bOKClick();
  void bCancelClick();
  void bDeleteClick();
  void cbRuleTypeChange();
  void deFromDateChange();
  void deToDateChange();
  void UpdateDayCount();

  // The dialog's result (kLimitedDialog...; 0 while open).
  int ModalResult() const { return modalResult_; }
  // The error of the last failed save, empty otherwise.
  QString LastError() const { return lastError_; }
  // The dialog closed because a reload replaced its rows.
  bool ClosedByReload() const { return closedByReload_; }
  // Today for the date checks (tests fix it).
  std::function<TDateTime()> Today;

  QLabel* lTitle;
  QLineEdit* eName;
  QComboBox* cbRuleType;
  QDateEdit* deFromDate;
  QDateEdit* deToDate;
  QLabel* lDayCount;
  QWidget* EffectLayout;
  QLineEdit* eEffect;
  QLineEdit* eComment;
  QPushButton* bOK;
  QPushButton* bCancel;
  QPushButton* bDelete;
  QLabel* lError;

 private:
  void CloseWith(int Result);
  void RowsReplaced();
  int32_t ChosenType() const;
  TDateTime FromDate() const;
  TDateTime ToDate() const;

  std::shared_ptr<INorvaneModelStore> dr_;
  std::shared_ptr<INorvaneScheduleRuleItem> activeScheduleRuleItem_;
  int32_t activeUserId_ = 0;
  int modalResult_ = 0;
  QString lastError_;
  TNorvaneRowsReplacedSubscription rowsReplaced_;
  bool closedByReload_ = false;
};

// Who may edit a person's schedule from the home page, as the rights table says of schedule rules:
// the person, an administrator (a service login among them).
bool HomeMayEditSchedule(int32_t PersonId);

// Shows the dialog modally over Parent for that entry (or a new one) and answers its result. Tests
// replace the runner (HomeLimitedDialogRunner) to answer without a modal loop.
using THomeLimitedDialogRunner = std::function<int(QWidget* Parent, std::shared_ptr<INorvaneModelStore> DR,
                                                   int32_t RuleType, TDateTime Date, int32_t UserId,
                                                   std::shared_ptr<INorvaneScheduleRuleItem> Rule)>;
THomeLimitedDialogRunner& HomeLimitedDialogRunner();
int RunWorkScheduleLimitedDialog(QWidget* Parent, std::shared_ptr<INorvaneModelStore> DR, int32_t RuleType,
                                 TDateTime Date, int32_t UserId, std::shared_ptr<INorvaneScheduleRuleItem> Rule);

}  // namespace quillon
