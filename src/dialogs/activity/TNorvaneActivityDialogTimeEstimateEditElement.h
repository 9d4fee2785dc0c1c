#pragma once

// The activity dialog's estimate editor: the minimum ("at least") and the 70 % value of an
// activity's remaining work, in hours. The two values are typed as estimate texts ("2d", "8:16",
// "1w"), stepped with the mouse wheel or the Up and Down keys, or dragged on a two-marker range
// bar; every change passes VerifyAndUpdateEstimate, which keeps the pair consistent with the
// activity's status and writes both texts back:
//   0 <= minimum <= 998 and minimum + 1 <= 70 % value <= 999 for open work,
//   both 0 for a completed activity, minimum 0 for one completed with a risk of more work.
// The row changes only in Apply; invalid texts are ignored without a message and the element
// never fails Verify. A typed text is read when the edit is confirmed (Return or leaving it) and,
// at the latest, by Apply, so a value typed just before OK is never lost.
//
// The status the clamping follows is the activity's own, unless StatusSource is set (the dialog
// points it at its status chooser, whose choice reaches the row only on OK).
//
// Derived editors (the external activity's) replace VerifyAndUpdateEstimate, Apply and Restore;
// note that the constructor runs this class's clamping, so a derived constructor that needs its
// own runs it again.
//
// Threads: main thread only.

#include <functional>
#include <memory>

#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "model/plan/TNorvaneActStatus.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace quillon {

class INorvaneActItem;
class INorvanePTProjectNode;
class TNorvane_TimeRangeTrackBar;

class TNorvaneActivityDialogTimeEstimateEditElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  // Act may be null (then nothing is clamped or shown). The edits are enabled and the range bar
  // movable only for a Manager. PrjNode is accepted for the derived editors and not used here.
  TNorvaneActivityDialogTimeEstimateEditElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act,
                                                std::shared_ptr<INorvanePTProjectNode> PrjNode, bool Manager);
  ~TNorvaneActivityDialogTimeEstimateEditElement() override;

  // Writes NewMinTime and NewP70Time to TimeEst_P1 and TimeEst_P2; the estimate type, TimeEst_P3
  // and the recalculation flag are left alone.
  void Apply() override;
  void Restore() override;
  // "T <estimate>" (any case) sets both values from the text (a single value is the minimum);
  // refused while the edits are read-only or when the text does not read.
  bool HandleCommand(const QString& Command) override;

  // The clamping routine (see the file comment); then both texts, the day/week translation and,
  // unless a marker is being dragged, the range bar follow the values.
  virtual void VerifyAndUpdateEstimate();

  // Val in the user's notation: one decimal when 0 < Val < 1, else none.
  static QString ValToText(float Val);
  // The day (8 h) or week (40 h) translation of Value, chosen by the 70 % value P70: empty below
  // 10 hours, days below 80, weeks from 80 on.
  static QString DayWeekText(float Value, float P70);
  void UpdateDayWeekTranslation();
  // Shows the translations inside the right end of the edits, which then widen and keep their
  // numbers clear of them.
  void EnableDayWeekTranslation(bool Visible);

  // The edits' confirmed text is read into the values (invalid text changes nothing).
  void eMinChange();
  void eP70Change();
  // The range bar moved: both edits take its rounded values, read as typed text.
  void TrackBarChangeHandler();
  // One wheel step (or Up/Down key) on the value of Edit (eMin or eP70).
  void StepValue(QLineEdit* Edit, bool Up);

  // The status the clamping follows.
  TNorvaneActStatus EditedStatus() const;
  std::function<TNorvaneActStatus()> StatusSource;

  std::shared_ptr<INorvaneActItem> Act;
  QLabel* lTitle = nullptr;
  QFrame* Line = nullptr;
  QLineEdit* eMin = nullptr;
  QLineEdit* eP70 = nullptr;
  QLabel* lMinTop = nullptr;
  QLabel* lMinBottom = nullptr;
  QLabel* lP70Top = nullptr;
  QLabel* lP70Bottom = nullptr;
  QLabel* lMinScaled = nullptr;
  QLabel* lP70Scaled = nullptr;
  TNorvane_TimeRangeTrackBar* RangeTrackBar = nullptr;
  QLabel* lHelp = nullptr;
  float NewMinTime = 0;
  float NewP70Time = 0;
  bool BlockTimeChangeEvents = false;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Writes both texts, the day/week translation and, unless a marker is being dragged, the range
  // bar from the values (the second half of VerifyAndUpdateEstimate, for derived clamping).
  void ShowEstimate();
  // Reads a text typed since the element last wrote the edits.
  void CommitTypedText();

 private:
  void ReadEdit(QLineEdit* Edit, bool SingleValueIsP70);
  // Keeps each edit's text out of the room its translation takes.
  void FitTranslations();

  QString writtenMin_;
  QString writtenP70_;
  // The rows that centre the two edits in their columns.
  QHBoxLayout* minEditRow_ = nullptr;
  QHBoxLayout* p70EditRow_ = nullptr;
};

}  // namespace quillon
