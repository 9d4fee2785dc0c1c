#pragma once

// "Update Activity Status": the modal dialog in which a person reports on one activity: its new
// status, a fresh estimate of the work that remains (minimum and P70, in hours) and a comment.
// Opened from the activity-status and home pages, the description cards and progress views, and
// the activity dialog's "Update Status" button. The form knows none of its callers: a caller
// creates it, calls ShowActivity (or ShowActivityReportForm) and frees it; 1 tells it that an
// update was stored.
//
// One report per activity and day: when the activity already has a stored report of today (the
// person's own or another's), the form opens with it, its estimate, status and comment, and names
// its author above the comment, so that replacing it never drops text nobody saw.
//
// On Update the registry stores the day's report and the activity's status, estimate and remaining
// times as one transaction (INorvaneModelStore::StoreActStatusUpdate, blocking the UI thread); then
// the project's time distribution is recomputed and its calculated values saved. A failed update
// stores nothing and changes nothing in memory: the form says whether it was refused, changed on
// another workstation or lost the connection, and stays open with everything typed, so the user can
// try again or cancel. The completion event ("ActCompleted") fires and the recalculation signal is
// set only after a stored update. A service login stores nothing.
//
// Its help button fires "HelpIconClicked" with 1 and is shown only where help pages can be opened
// (QuillonHelp_IsAvailable).
//
// Reads the activity, its project and the current login; writes through the registry
// (INorvaneModelStore). UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QDialog>

#include "model/plan/TNorvaneActStatus.h"
#include "model/registry/TNorvaneActStatusUpdate.h"
#include "widgets/timeline/QuillonReportTimeInfoPlot.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quillon {

class INorvaneModelStore;
class INorvanePTActNode;
class INorvanePTNode;
class QuillonReportTimeInfoPlotWidget;
class StatusChoiceCircle;
class TNorvane_TimeRangeTrackBar;
struct FormatSettings;

// What the form asks of its surroundings; the defaults show a warning box and sound the beep.
struct TQuillonActivityReportFormServices {
  // Shows that the update could not be saved. Called on the UI thread, before the form continues.
  std::function<void(QWidget* parent, const QString& text)> ShowSaveFailure;
  // Sounds the system beep (invalid estimate text).
  std::function<void()> Beep;
};

class TQuillonActivityReportForm final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kStatusCount = 5;
  static inline const QString kSaveFailedText =
      QStringLiteral("The update could not be stored; nothing was stored. What you typed is still in the form.");
  static inline const QString kRefusedText =
      QStringLiteral("You are not allowed to change this activity's status. Nothing was stored.");
  static inline const QString kChangedElsewhereText = QStringLiteral(
      "The activity was changed or removed on another workstation; nothing was stored. Cancel and open the form "
      "again to see what is stored now.");
  static inline const QString kNoConnectionText = QStringLiteral(
      "No connection to the database; nothing was stored. What you typed is still in the form: press Update again "
      "when the connection is back.");

  explicit TQuillonActivityReportForm(QWidget* parent = nullptr);
  ~TQuillonActivityReportForm() override;

  // Fills the form for the activity and shows it modally: 1 after a stored update (or Update under
  // a service login), 2 when cancelled or when ActNode is null (the form is then not shown).
  int ShowActivity(const std::shared_ptr<INorvanePTActNode>& ActNode,
                   const std::shared_ptr<INorvaneModelStore>& ModelStore);
  // The filling of ShowActivity without showing the form: the estimate edits and the height follow
  // once the event loop runs. False (nothing filled) when ActNode or ModelStore is null.
  bool PrepareActivity(const std::shared_ptr<INorvanePTActNode>& ActNode,
                       const std::shared_ptr<INorvaneModelStore>& ModelStore);

  void SetServices(TQuillonActivityReportFormServices services);
  // Numbers of the edits and the plot; the program's format settings (as at construction) unless set.
  void SetFormatSettings(std::shared_ptr<const FormatSettings> format);

  // Chooses a status as a click on its circle does.
  void SetStatus(TNorvaneActStatus status);
  TNorvaneActStatus NewStatus() const { return newStatus_; }
  float NewMinTime() const { return newMinTime_; }
  float NewP70Time() const { return newP70Time_; }
  // Whether the status is offered.
  bool IsValidStatus(TNorvaneActStatus status) const { return validStatuses_[static_cast<size_t>(status)]; }
  const TQuillonReportTimeInfoPlotData& InfoPlotData() const;

  // Hours as the form shows them: no decimals, except one for values strictly between 0 and 1.
  static QString FormatHours(float hours, const FormatSettings& format);
  // One wheel step (or Up/Down key) from value: 5 at 100 and above on multiples of 5, 2 at 40 and
  // above on even values, else 1; the result is rounded down.
  static float WheelStep(float value, bool up);

 public slots:
  // Escape, the close button and Cancel all end the form with 2.
  void reject() override { done(2); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void PrepareStatusChoices();
  void MinTimeChanged();
  void P70Changed();
  // Reads an edit's text into the estimate (a single number is the P70 when singleValueIsP70);
  // invalid text beeps and keeps the values. Then the limits are applied and shown.
  void ReadEstimateEdit(QLineEdit* edit, bool singleValueIsP70);
  void EditStep(QLineEdit* edit, bool up);
  void TrackBarChanged();
  void UpdateTimeEdits();
  void UpdateInfoPlot();
  void WriteEdits(const QString& minText, const QString& p70Text);
  void UpdateClicked();
  // The outcome of the update; Stored also when only the recomputed distribution failed to save.
  TNorvaneStatusUpdateResult StoreUpdate();
  // Reads the activity's stored report of today into dayReport_ (null when none or unreadable).
  void ReadDayReport();
  const FormatSettings& Format() const;
  float TimeEstMinusPostReport(double estimate) const;

  std::shared_ptr<INorvanePTActNode> activeActNode_;
  std::shared_ptr<INorvanePTNode> projectNode_;
  std::shared_ptr<INorvaneModelStore> dr_;
  // Today's stored report of the activity as the form opened with it, or null.
  std::shared_ptr<const INorvaneActReportEntry> dayReport_;
  TNorvaneActStatus newStatus_ = ACTSTATUS_NORMAL;
  float newMinTime_ = 0;
  float newP70Time_ = 0;
  bool blockTimeChangeEvents_ = false;
  bool connectedToPrioPoint_ = false;
  std::array<bool, kStatusCount> validStatuses_{};
  TQuillonActivityReportFormServices services_;
  std::shared_ptr<const FormatSettings> format_;

  QLabel* lActivityName_ = nullptr;
  QLabel* lActInfoPath_ = nullptr;
  QuillonReportTimeInfoPlotWidget* rActInfoPlot_ = nullptr;
  QLabel* lExpectedLeftText_ = nullptr;
  QLineEdit* eMinTime_ = nullptr;
  QLineEdit* eP70_ = nullptr;
  TNorvane_TimeRangeTrackBar* timeRangeTrackBar_ = nullptr;
  QPlainTextEdit* mComment_ = nullptr;
  QLabel* lDayReport_ = nullptr;
  std::array<StatusChoiceCircle*, kStatusCount> statusCircles_{};
  std::array<QLabel*, kStatusCount> statusLabels_{};
  std::array<QWidget*, kStatusCount> statusRows_{};
  QToolButton* iHelp_ = nullptr;
  QPushButton* bCancel_ = nullptr;
  QPushButton* bUpdate_ = nullptr;
};

// Creates the form over Parent, shows the activity and frees the form; the result of ShowActivity.
// What the activity dialog's "Update Status" button calls.
int ShowActivityReportForm(QWidget* Parent, const std::shared_ptr<INorvanePTActNode>& ActNode,
                           const std::shared_ptr<INorvaneModelStore>& ModelStore);

}  // namespace quillon
