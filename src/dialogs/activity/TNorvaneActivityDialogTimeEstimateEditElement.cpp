/*
 * Edits an activity's two time estimates, the minimum and the P70, through text edits, a range
 * track bar, wheel and arrow steps and a typed command. All of these change NewMinTime and
 * NewP70Time and then pass through VerifyAndUpdateEstimate, which clamps the pair to the edited
 * status and has ShowEstimate rewrite the widgets. The row keeps its old values until Apply writes
 * the pair back, and Restore reloads the pair from the row. BlockTimeChangeEvents is set while the
 * edits are rewritten, so that ReadEdit does not take the element's own output for input.
 */
#include "dialogs/activity/TNorvaneActivityDialogTimeEstimateEditElement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "dialogs/activity/NorvaneActivityDialogParts.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "model/plan/INorvaneActItem.h"
#include "widgets/FontSize.h"
#include "widgets/TNorvane_TimeRangeTrackBar.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"
#include "widgets/text/NorvaneTextToEstimate.h"

namespace quillon {

namespace {

constexpr int kElementHeight = 150;
constexpr int kEstimateRowHeight = 56;
constexpr int kMinColumnWidth = 205;
constexpr int kEditSideMargin = 60;
// With the day/week translation shown inside them the edits are wider.
constexpr int kTranslatedEditSideMargin = 30;
// Between the number and the translation at the edit's right end.
constexpr int kScaledGap = 8;
constexpr int kEditHeight = 26;
constexpr int kTrackBarHeight = 22;
constexpr float kMaxP70 = 999;
// One below kMaxP70, so that a P70 of at least the minimum plus one still fits: a minimum of 998
// goes with a P70 of 999.
constexpr float kMaxMin = 998;

QLabel* MakeCentredLabel(const QString& Text, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// One edit centred in its column, with its translation label inside its right end.
QLineEdit* MakeEstimateEdit(QWidget* Parent, const QString& Name, QLabel*& Scaled) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setFixedHeight(kEditHeight);
  edit->setAlignment(Qt::AlignCenter);
  QFont font = edit->font();
  font.setBold(true);
  font.setPointSizeF(14);
  edit->setFont(font);
  // As a child of the edit the label lies inside it. FitTranslations later reserves text margin
  // for it so that the number does not run underneath.
  Scaled = new QLabel(edit);
  Scaled->setObjectName(Name + QStringLiteral("Scaled"));
  QFont small = Scaled->font();
  small.setPointSizeF(8);
  Scaled->setFont(small);
  Scaled->setForegroundRole(QPalette::PlaceholderText);
  auto* inside = new QHBoxLayout(edit);
  inside->setContentsMargins(0, 0, 4, 0);
  inside->addStretch(1);
  inside->addWidget(Scaled, 0, Qt::AlignVCenter);
  // Hidden explicitly, which FitTranslations tests for; EnableDayWeekTranslation shows it.
  Scaled->hide();
  return edit;
}

// Stacks a caption, the edit and a second caption. The edit's row layout is handed back through
// EditRow because EnableDayWeekTranslation changes its side margins later.
QWidget* MakeEstimateColumn(QWidget* Parent, QLabel* Top, QLineEdit* Edit, QLabel* Bottom, int RightMargin,
                            QHBoxLayout*& EditRow) {
  auto* column = new QWidget(Parent);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, RightMargin, 0);
  layout->setSpacing(1);
  Top->setParent(column);
  Bottom->setParent(column);
  layout->addWidget(Top);
  EditRow = new QHBoxLayout();
  EditRow->setContentsMargins(kEditSideMargin, 0, kEditSideMargin, 0);
  EditRow->addWidget(Edit);
  layout->addLayout(EditRow);
  layout->addWidget(Bottom);
  return column;
}

}  // namespace

TNorvaneActivityDialogTimeEstimateEditElement::TNorvaneActivityDialogTimeEstimateEditElement(
    QWidget* AOwner, std::shared_ptr<INorvaneActItem> AAct, std::shared_ptr<INorvanePTProjectNode>, bool Manager)
    : TNorvaneObjectDialogElement(AOwner), Act(std::move(AAct)) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  setObjectName(QStringLiteral("TimeEstimateEditElement"));
  setMinimumHeight(kElementHeight);
  setFixedWidth(style.ElementMarginLeft + style.FullWidth());
  QVBoxLayout* layout = ElementLayout();
  const auto title = NorvaneActivityDialog_AddSectionTitle(this, layout, QStringLiteral("Time Estimate"));
  lTitle = title.Title;
  Line = title.Line;

  eMin = MakeEstimateEdit(this, QStringLiteral("eMin"), lMinScaled);
  eP70 = MakeEstimateEdit(this, QStringLiteral("eP70"), lP70Scaled);
  lMinTop = MakeCentredLabel(QStringLiteral("This Activity takes at least"), this);
  lMinBottom = MakeCentredLabel(QStringLiteral("hours to complete"), this);
  lP70Top = MakeCentredLabel(QStringLiteral("and will be completed within"), this);
  lP70Bottom = MakeCentredLabel(QStringLiteral("hours with reasonable certainty."), this);
  auto* estimateRow = new QWidget(this);
  estimateRow->setObjectName(QStringLiteral("EstimateLayout"));
  estimateRow->setMinimumHeight(kEstimateRowHeight);
  auto* rowLayout = new QHBoxLayout(estimateRow);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(0);
  QWidget* minColumn = MakeEstimateColumn(estimateRow, lMinTop, eMin, lMinBottom, 0, minEditRow_);
  minColumn->setFixedWidth(kMinColumnWidth);
  rowLayout->addWidget(minColumn);
  rowLayout->addWidget(MakeEstimateColumn(estimateRow, lP70Top, eP70, lP70Bottom, 6, p70EditRow_), 1);
  layout->addWidget(estimateRow);

  RangeTrackBar = new TNorvane_TimeRangeTrackBar(this);
  RangeTrackBar->setObjectName(QStringLiteral("RangeTrackBar"));
  RangeTrackBar->setFixedHeight(kTrackBarHeight);
  layout->addSpacing(8);
  layout->addWidget(RangeTrackBar);

  lHelp = new QLabel(QStringLiteral("\"At least\" is the shortest reasonable time it will take if there are no "
                                    "problems. \"Reasonable certainty\" is defined as 7 times out of 10 it will "
                                    "take less time."),
                     this);
  lHelp->setObjectName(QStringLiteral("lHelp"));
  lHelp->setWordWrap(true);
  lHelp->setContentsMargins(10, 6, 10, 0);
  QFont italic = ResizedFont(lHelp->font(), 1, -1, 6);
  italic.setItalic(true);
  lHelp->setFont(italic);
  lHelp->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(lHelp);

  // Without an activity the values are not loaded here, and VerifyAndUpdateEstimate, Apply and
  // Restore do nothing.
  if (Act) {
    NewMinTime = static_cast<float>(Act->GetTimeEst_P1());
    NewP70Time = static_cast<float>(Act->GetTimeEst_P2());
  }
  // editingFinished comes on Return or when focus leaves, not on each keystroke, so a half-typed
  // number is not parsed and clamped under the user's hands.
  connect(eMin, &QLineEdit::editingFinished, this, &TNorvaneActivityDialogTimeEstimateEditElement::eMinChange);
  connect(eP70, &QLineEdit::editingFinished, this, &TNorvaneActivityDialogTimeEstimateEditElement::eP70Change);
  eMin->installEventFilter(this);
  eP70->installEventFilter(this);
  connect(RangeTrackBar, &TNorvane_TimeRangeTrackBar::changed, this,
          &TNorvaneActivityDialogTimeEstimateEditElement::TrackBarChangeHandler);
  // The row's values may already be clamped for display at this point; the row itself is not
  // changed.
  VerifyAndUpdateEstimate();
  eMin->setEnabled(Manager);
  eP70->setEnabled(Manager);
  // Without Manager all three inputs are locked. The disabled edits also make eventFilter pass
  // wheel and arrow keys on, and HandleCommand refuse its command.
  RangeTrackBar->LockInteraction(!Manager);
}

TNorvaneActivityDialogTimeEstimateEditElement::~TNorvaneActivityDialogTimeEstimateEditElement() = default;

// StatusSource, when set, wins over the row, so the estimate can be clamped to a status that has
// not been written to the row yet.
TNorvaneActStatus TNorvaneActivityDialogTimeEstimateEditElement::EditedStatus() const {
  if (StatusSource) return StatusSource();
  return Act ? Act->GetStatus() : ACTSTATUS_NORMAL;
}

// Brings the pair into range for the status and shows it. For an active activity a minimum of 12
// with a P70 of 10 becomes 12 and 13. Completed with risk forces the minimum to 0 and keeps the
// P70 at 1 or more, and completed sets both to 0.
void TNorvaneActivityDialogTimeEstimateEditElement::VerifyAndUpdateEstimate() {
  if (!Act) return;
  const TNorvaneActStatus status = EditedStatus();
  if (status == ACTSTATUS_COMPLETED || status == ACTSTATUS_COMPLEBUTRISK) NewMinTime = 0;
  if (status == ACTSTATUS_COMPLETED) NewP70Time = 0;
  // Written so that a value that is not a number is clamped too.
  if (!(NewP70Time < kMaxP70)) NewP70Time = kMaxP70;
  if (!(NewMinTime < kMaxMin)) NewMinTime = kMaxMin;
  if (!(NewMinTime > 0)) NewMinTime = 0;
  // Has to follow the clamping of the minimum, on which it builds: 5000 first becomes 998, and the
  // P70 then 999. Completed work is exempt, as its P70 of 0 would otherwise be raised to 1.
  if (status != ACTSTATUS_COMPLETED) NewP70Time = std::max(NewP70Time, NewMinTime + 1);
  ShowEstimate();
}

void TNorvaneActivityDialogTimeEstimateEditElement::ShowEstimate() {
  BlockTimeChangeEvents = true;
  // The written texts are kept so that CommitTypedText can tell a user's typing from the element's
  // own output.
  writtenMin_ = ValToText(NewMinTime);
  writtenP70_ = ValToText(NewP70Time);
  eMin->setText(writtenMin_);
  eP70->setText(writtenP70_);
  BlockTimeChangeEvents = false;
  UpdateDayWeekTranslation();
  // A change of the track bar leads back here through TrackBarChangeHandler. While the bar reports
  // that it is moving, its markers are left alone instead of being set to the rounded values.
  if (!RangeTrackBar->IsMoving()) {
    RangeTrackBar->SetLowValue(NewMinTime);
    RangeTrackBar->SetHighValue(NewP70Time);
  }
}

// Asks for a decimal only strictly between 0 and 1, so that a half hour can be told from 0 or 1.
QString TNorvaneActivityDialogTimeEstimateEditElement::ValToText(float Val) {
  return NorvaneActivityDialog_HoursText(Val, Val > 0 && Val < 1);
}

// The P70 picks the unit for both values, so the two translations can be compared. Below 10 hours
// there is none, below 80 it is days of 8 hours, and from 80 on weeks of 40. With a P70 of 60, a
// value of 20 gives 2.5 days.
QString TNorvaneActivityDialogTimeEstimateEditElement::DayWeekText(float Value, float P70) {
  if (P70 < 10) return {};
  const bool days = P70 < 80;
  const float unit = days ? 8.0f : 40.0f;
  const float remainder = Value - std::trunc(Value / unit) * unit;
  // The decimal is dropped when the hours beyond whole units are too few to matter: under 1 of 8
  // for days, under 2 of 40 for weeks. 81 hours are 2 weeks and 1 hour, so no decimal is asked
  // for; 100 hours leave 20 over and get one, as 2.5.
  const bool oneDecimal = remainder >= (days ? 1.0f : 2.0f);
  return QStringLiteral("= ") + NorvaneActivityDialog_HoursText(Value / unit, oneDecimal) +
         (days ? QStringLiteral(" d") : QStringLiteral(" w"));
}

// The texts are kept current even while the labels are hidden, so EnableDayWeekTranslation only
// has to show them.
void TNorvaneActivityDialogTimeEstimateEditElement::UpdateDayWeekTranslation() {
  lMinScaled->setText(DayWeekText(NewMinTime, NewP70Time));
  lP70Scaled->setText(DayWeekText(NewP70Time, NewP70Time));
  FitTranslations();
}

// Showing the translation halves the side margins from 60 to 30, which gives each edit 60 more
// pixels for number and label together.
void TNorvaneActivityDialogTimeEstimateEditElement::EnableDayWeekTranslation(bool Visible) {
  lMinScaled->setVisible(Visible);
  lP70Scaled->setVisible(Visible);
  const int side = Visible ? kTranslatedEditSideMargin : kEditSideMargin;
  minEditRow_->setContentsMargins(side, 0, side, 0);
  p70EditRow_->setContentsMargins(side, 0, side, 0);
  FitTranslations();
}

void TNorvaneActivityDialogTimeEstimateEditElement::FitTranslations() {
  // The number is centred in what the translation leaves free, so neither covers the other.
  for (const auto& [edit, scaled] : {std::pair{eMin, lMinScaled}, std::pair{eP70, lP70Scaled}}) {
    // isHidden reports an explicit hide, whereas isVisible would also be false while the dialog
    // itself is not on screen yet, and the margin would then be missed.
    const bool shown = !scaled->isHidden() && !scaled->text().isEmpty();
    scaled->adjustSize();
    edit->setTextMargins(0, 0, shown ? scaled->sizeHint().width() + kScaledGap : 0, 0);
  }
}

// Either edit can change both values, since the parser gets both by reference; SingleValueIsP70
// tells it which one a lone number stands for. A text it rejects leaves the held values alone and
// stays in the edit.
void TNorvaneActivityDialogTimeEstimateEditElement::ReadEdit(QLineEdit* Edit, bool SingleValueIsP70) {
  if (BlockTimeChangeEvents) return;
  float min = NewMinTime;
  float p70 = NewP70Time;
  // An invalid text may have written part of the values: only a valid one is taken.
  if (!TextToEstimate(Edit->text().toStdString(), min, p70, SingleValueIsP70)) return;
  NewMinTime = min;
  NewP70Time = p70;
  VerifyAndUpdateEstimate();
}

void TNorvaneActivityDialogTimeEstimateEditElement::eMinChange() { ReadEdit(eMin, false); }
void TNorvaneActivityDialogTimeEstimateEditElement::eP70Change() { ReadEdit(eP70, true); }

// Rounds the markers to whole hours and sends them through the edits, so a drag is parsed and
// clamped like typing. Markers at 12.4 and 30.6 arrive as 12 and 31. The handlers are called
// directly because setText does not emit editingFinished.
void TNorvaneActivityDialogTimeEstimateEditElement::TrackBarChangeHandler() {
  // Both values are read first: reading the minimum moves the markers back to the values.
  const float low = std::nearbyint(RangeTrackBar->LowValue());
  const float high = std::nearbyint(RangeTrackBar->HighValue());
  eMin->setText(QString::number(low));
  eMinChange();
  eP70->setText(QString::number(high));
  eP70Change();
}

// Steps one value from what is held, but the clamp may move the other: a minimum going from 10 to
// 11 under a P70 of 11 pushes the P70 to 12. A P70 stepped down stops at the minimum plus one.
void TNorvaneActivityDialogTimeEstimateEditElement::StepValue(QLineEdit* Edit, bool Up) {
  float& value = Edit == eP70 ? NewP70Time : NewMinTime;
  value = TQuillonActivityReportForm::WheelStep(value, Up);
  VerifyAndUpdateEstimate();
}

// Takes in text for which editingFinished has not come yet, as when the dialog is applied with the
// cursor still in an edit. Unchanged text is skipped, so a value displayed without its decimals is
// not replaced by its shortened form.
void TNorvaneActivityDialogTimeEstimateEditElement::CommitTypedText() {
  if (eMin->text() != writtenMin_) eMinChange();
  if (eP70->text() != writtenP70_) eP70Change();
}

// Handles wheel and arrow keys for the two enabled edits; other events go on to the base class, so
// ordinary typing still works.
bool TNorvaneActivityDialogTimeEstimateEditElement::eventFilter(QObject* Watched, QEvent* Event) {
  auto* edit = qobject_cast<QLineEdit*>(Watched);
  if (edit == nullptr || (edit != eMin && edit != eP70) || !edit->isEnabled()) {
    return TNorvaneObjectDialogElement::eventFilter(Watched, Event);
  }
  if (Event->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent*>(Event)->angleDelta().y();
    if (delta != 0) StepValue(edit, delta > 0);
    // Consumed even without a vertical delta, so the wheel over an edit does not also scroll
    // something around it.
    return true;
  }
  if (Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepValue(edit, key == Qt::Key_Up);
      edit->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return TNorvaneObjectDialogElement::eventFilter(Watched, Event);
}

// Pending text is committed first, or it would be lost. The values are not clamped again for a
// status chosen in the meantime, so a status change needs its own VerifyAndUpdateEstimate before
// this.
void TNorvaneActivityDialogTimeEstimateEditElement::Apply() {
  if (!Act) return;
  CommitTypedText();
  Act->SetTimeEst_P1(NewMinTime);
  Act->SetTimeEst_P2(NewP70Time);
}

// Clamps against the status EditedStatus reports at this moment, so a status supplied by
// StatusSource has to be restored before the estimate.
void TNorvaneActivityDialogTimeEstimateEditElement::Restore() {
  if (!Act) return;
  NewMinTime = static_cast<float>(Act->GetTimeEst_P1());
  NewP70Time = static_cast<float>(Act->GetTimeEst_P2());
  VerifyAndUpdateEstimate();
}

// Takes "T" in either case followed by an estimate, and refuses while the edits are locked.
// Parsing works on copies, so a rejected command returns false with the held values untouched.
bool TNorvaneActivityDialogTimeEstimateEditElement::HandleCommand(const QString& Command) {
  if (!Command.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) || !eP70->isEnabled()) return false;
  float min = NewMinTime;
  float p70 = NewP70Time;
  if (!TextToEstimate(Command.mid(1).trimmed().toStdString(), min, p70, false)) return false;
  NewMinTime = min;
  NewP70Time = p70;
  VerifyAndUpdateEstimate();
  return true;
}

}  // namespace quillon
