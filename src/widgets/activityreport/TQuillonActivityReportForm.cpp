/*
 * Runs the dialog that re-estimates the hours left on an activity, picks its status and stores
 * both as today's update. PrepareActivity loads the activity, or today's stored report, into
 * newMinTime_, newP70Time_ and newStatus_; the edits, track bar and plot show these values.
 * Typing, wheel, arrow keys, track bar and status circles change them and end in UpdateTimeEdits,
 * which brings them into range and refreshes the display. UpdateClicked saves through StoreUpdate
 * and closes the form once that succeeds.
 */
#include "widgets/activityreport/TQuillonActivityReportForm.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "widgets/QuillonHelpAvailability.h"
#include "widgets/DisplayNumber.h"
#include "widgets/MessageService.h"
#include "widgets/TNorvane_TimeRangeTrackBar.h"
#include "widgets/activityreport/RoundedPanel.h"
#include "widgets/activityreport/StatusChoiceCircle.h"
#include "widgets/text/NorvaneTextToEstimate.h"
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"

namespace quillon {

namespace {

constexpr int kFormWidth = 700;
constexpr uint32_t kFormBackground = 0xFFECEEF2;
constexpr uint32_t kExpectedLeftSwatch = 0xFFF7CA88;

struct StatusChoice {
  TNorvaneActStatus Status;
  uint32_t Colour;
  const char* Label;
  const char* Hint;
};

// The choices in the order they are offered.
constexpr std::array<StatusChoice, TQuillonActivityReportForm::kStatusCount> kStatusChoices{{
    {ACTSTATUS_NORMAL, 0xFFB88AC6, "Active", "The activity is active, with work left to do."},
    {ACTSTATUS_COMPLETED, 0xFFB8D3B3, "Completed", "The activity is completed. No work remains."},
    {ACTSTATUS_COMPLEBUTRISK, 0xFFF7CA86, "Completed, with risk for additional work",
     "The activity is completed for now, but some unscheduled work may need to be done later."},
    {ACTSTATUS_ONGOING, 0xFFA0A0A0, "Ongoing", "This is an ongoing activity that is not scheduled."},
    {ACTSTATUS_HIDDEN, 0x4F000000, "Hidden", "Hidden. Not scheduled and not shown."},
}};

// Works on a copy of the base font, so family and weight stay and only the size changes.
QFont PixelFont(const QFont& base, int pixels) {
  QFont font(base);
  font.setPixelSize(pixels);
  return font;
}

// This status holds both estimates at 0.
bool IsCompleted(TNorvaneActStatus status) { return status == ACTSTATUS_COMPLETED; }
// Both statuses hold the minimum at 0, but a completed activity with risk keeps an upper estimate.
bool IsCompletedOrAtRisk(TNorvaneActStatus status) {
  return status == ACTSTATUS_COMPLETED || status == ACTSTATUS_COMPLEBUTRISK;
}

// Climbs from the node itself to the nearest project node. The result is null when there is none,
// so callers test it before use.
std::shared_ptr<INorvanePTNode> ProjectNodeOf(const std::shared_ptr<INorvanePTNode>& node) {
  std::shared_ptr<INorvanePTNode> walk = node;
  while (walk && walk->GetNodeType() != NPTNODE_PROJECT) walk = walk->Parent();
  return walk;
}

}  // namespace

TQuillonActivityReportForm::TQuillonActivityReportForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Update Activity Status"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, QColor::fromRgba(kFormBackground));
  setPalette(background);
  setAutoFillBackground(true);
  // Default services, so the form works without SetServices.
  services_.ShowSaveFailure = [](QWidget* owner, const QString& text) {
    ShowOkMessage(TQuillonMessageKind::Warning, text, owner);
  };
  services_.Beep = [] { QApplication::beep(); };
  // Format dereferences this pointer without a test, so it is set before anything is shown, and
  // SetFormatSettings ignores null.
  format_ = GetFormatSettings();
  BuildControls();
  resize(kFormWidth, 484);
}

TQuillonActivityReportForm::~TQuillonActivityReportForm() = default;

// Creates the controls once, without reading an activity. PrepareActivity fills them later and may
// do so again for another activity.
void TQuillonActivityReportForm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 10, 16, 10);
  layout->setSpacing(4);

  lActivityName_ = new QLabel(this);
  lActivityName_->setObjectName("lActivityName");
  lActivityName_->setFont(PixelFont(font(), 16));
  lActInfoPath_ = new QLabel(this);
  lActInfoPath_->setObjectName("lActInfoPath");
  lActInfoPath_->setFont(PixelFont(font(), 12));
  layout->addWidget(lActivityName_);
  layout->addWidget(lActInfoPath_);

  rActInfoPlot_ = new QuillonReportTimeInfoPlotWidget(this);
  rActInfoPlot_->setObjectName("rActInfoPlot");
  rActInfoPlot_->setFixedHeight(20);
  layout->addWidget(rActInfoPlot_);

  auto* legend = new QHBoxLayout;
  auto* swatch = new QWidget(this);
  swatch->setObjectName("rLegendLeft");
  swatch->setFixedSize(10, 10);
  QPalette swatchPalette = swatch->palette();
  swatchPalette.setColor(QPalette::Window, QColor::fromRgba(kExpectedLeftSwatch));
  swatch->setPalette(swatchPalette);
  swatch->setAutoFillBackground(true);
  lExpectedLeftText_ = new QLabel(this);
  lExpectedLeftText_->setObjectName("lExpectedLeftText");
  legend->addWidget(swatch);
  legend->addWidget(lExpectedLeftText_, 1);
  layout->addLayout(legend);

  auto* newEstimate = new QLabel(QStringLiteral("Estimate how much work remains:"), this);
  newEstimate->setObjectName("lNewEstimate");
  newEstimate->setFont(PixelFont(font(), 16));
  layout->addWidget(newEstimate);

  auto* estimate = new QHBoxLayout;
  // Both estimate edits are made alike; the event filter gives them their steps by wheel and arrow
  // keys.
  const auto makeEdit = [this](const char* name, const QString& accessibleName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFixedWidth(70);
    edit->setFont(PixelFont(font(), 20));
    edit->setAlignment(Qt::AlignRight);
    edit->setAccessibleName(accessibleName);
    edit->installEventFilter(this);
    return edit;
  };
  auto* left = new QLabel(QStringLiteral("At least"), this);
  left->setObjectName("lEstimateLeft");
  left->setToolTip(QStringLiteral("If everything works out without any problem it may take this long."));
  eMinTime_ = makeEdit("eMinTime", QStringLiteral("Minimum hours left"));
  auto* mid = new QLabel(QStringLiteral("hours, and less than"), this);
  mid->setObjectName("lEstimateMid");
  eP70_ = makeEdit("eP70", QStringLiteral("Hours left with reasonable certainty"));
  auto* right = new QLabel(QStringLiteral("hours left, with reasonable certainty."), this);
  right->setObjectName("lEstimateRight");
  right->setToolTip(QStringLiteral("Reasonable certainty: Seven times out of ten it will take less time. Three times "
                                   "out of ten it will take more time."));
  left->setBuddy(eMinTime_);
  for (QWidget* w : {static_cast<QWidget*>(left), static_cast<QWidget*>(eMinTime_), static_cast<QWidget*>(mid),
                     static_cast<QWidget*>(eP70_), static_cast<QWidget*>(right)})
    estimate->addWidget(w);
  estimate->addStretch(1);
  layout->addLayout(estimate);
  // The edits read their text when the user commits it (Return or leaving the edit), as the
  // program's other estimate edits do; setting a text from code reads it at once.
  connect(eMinTime_, &QLineEdit::editingFinished, this, [this] { MinTimeChanged(); });
  // editingFinished also comes when an edit is left without typing. ReadEstimateEdit recognises
  // that case and keeps the exact value.
  connect(eP70_, &QLineEdit::editingFinished, this, [this] { P70Changed(); });

  auto* trackBarLayout = new QHBoxLayout;
  timeRangeTrackBar_ = new TNorvane_TimeRangeTrackBar(this);
  timeRangeTrackBar_->setObjectName("TimeRangeTrackBar");
  timeRangeTrackBar_->setFixedHeight(24);
  trackBarLayout->addWidget(timeRangeTrackBar_);
  layout->addLayout(trackBarLayout);
  connect(timeRangeTrackBar_, &TNorvane_TimeRangeTrackBar::changed, this, [this] { TrackBarChanged(); });

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(16);
  auto* commentColumn = new QVBoxLayout;
  auto* commentLabel = new QLabel(QStringLiteral("Comment"), this);
  commentLabel->setObjectName("lComment");
  mComment_ = new QPlainTextEdit(this);
  mComment_->setObjectName("mComment");
  mComment_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves on to the next control instead of typing a tab into the comment.
  mComment_->setTabChangesFocus(true);
  commentLabel->setBuddy(mComment_);
  lDayReport_ = new QLabel(this);
  lDayReport_->setObjectName("lDayReport");
  lDayReport_->setWordWrap(true);
  // The text can contain a person's name, which must not be taken for markup.
  lDayReport_->setTextFormat(Qt::PlainText);
  lDayReport_->hide();
  commentColumn->addWidget(commentLabel);
  commentColumn->addWidget(lDayReport_);
  commentColumn->addWidget(mComment_, 1);
  bottom->addLayout(commentColumn, 1);

  auto* statusColumn = new QVBoxLayout;
  auto* statusLabel = new QLabel(QStringLiteral("Status"), this);
  statusLabel->setObjectName("lStatus");
  auto* statusPanel = new RoundedPanel(this);
  statusPanel->setObjectName("rStatus");
  statusPanel->setFixedWidth(300);
  auto* statusList = new QVBoxLayout(statusPanel);
  statusList->setContentsMargins(10, 5, 10, 5);
  statusList->setSpacing(0);
  // Builds a row for each possible status but binds none to it yet. PrepareStatusChoices assigns
  // the statuses through the statusTag property and hides the rows left over.
  for (int i = 0; i < kStatusCount; ++i) {
    auto* row = new QWidget(statusPanel);
    row->setFixedHeight(40);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* circle = new StatusChoiceCircle(row);
    circle->setObjectName(QStringLiteral("Circle%1").arg(i + 1));
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("lStatus%1").arg(i + 1));
    label->setWordWrap(true);
    rowLayout->addWidget(circle);
    rowLayout->addWidget(label, 1);
    statusList->addWidget(row);
    statusCircles_[static_cast<size_t>(i)] = circle;
    statusLabels_[static_cast<size_t>(i)] = label;
    statusRows_[static_cast<size_t>(i)] = row;
    // A checkable button has already toggled itself when clicked arrives. SetStatus sets the check
    // mark of every circle anew, so a click on the chosen circle cannot leave the list without a
    // choice.
    connect(circle, &QAbstractButton::clicked, this, [this, circle] {
      const int tag = circle->property("statusTag").toInt();
      // A tag of -1 marks a row that has no status.
      if (tag >= 0) SetStatus(static_cast<TNorvaneActStatus>(tag));
    });
  }
  statusColumn->addWidget(statusLabel);
  statusColumn->addWidget(statusPanel);
  statusColumn->addStretch(1);
  bottom->addLayout(statusColumn);
  layout->addLayout(bottom, 1);

  auto* buttons = new QHBoxLayout;
  iHelp_ = new QToolButton(this);
  iHelp_->setObjectName("iHelp");
  iHelp_->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
  iHelp_->setIconSize(QSize(20, 20));
  iHelp_->setAutoRaise(true);
  iHelp_->setToolTip(QStringLiteral("Open help in browser"));
  iHelp_->setAccessibleName(QStringLiteral("Help"));
  connect(iHelp_, &QToolButton::clicked, this, [] { CallGlobalCallback("HelpIconClicked", 1); });
  // Offered only where the help pages can be opened.
  iHelp_->setHidden(!QuillonHelp_IsAvailable());
  bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel_->setObjectName("bCancel");
  bCancel_->setToolTip(QStringLiteral("Close dialog without saving changes"));
  bUpdate_ = new QPushButton(QStringLiteral("Update"), this);
  bUpdate_->setObjectName("bUpdate");
  bUpdate_->setToolTip(QStringLiteral("Creates and saves an update"));
  // Return commits an estimate edit; it must not press a button.
  bCancel_->setAutoDefault(false);
  bUpdate_->setAutoDefault(false);
  // ShowActivity answers 2 as well when it cannot prepare the form; UpdateClicked closes with 1.
  connect(bCancel_, &QPushButton::clicked, this, [this] { done(2); });
  connect(bUpdate_, &QPushButton::clicked, this, [this] { UpdateClicked(); });
  buttons->addWidget(iHelp_);
  buttons->addStretch(1);
  buttons->addWidget(bCancel_);
  buttons->addWidget(bUpdate_);
  layout->addLayout(buttons);

  setTabOrder(eMinTime_, eP70_);
  setTabOrder(eP70_, mComment_);
}

// A service left empty keeps its present function, so both can be called without a test.
void TQuillonActivityReportForm::SetServices(TQuillonActivityReportFormServices services) {
  if (services.ShowSaveFailure) services_.ShowSaveFailure = std::move(services.ShowSaveFailure);
  if (services.Beep) services_.Beep = std::move(services.Beep);
}

void TQuillonActivityReportForm::SetFormatSettings(std::shared_ptr<const FormatSettings> format) {
  if (!format) return;
  // Copied before the move below, since the form and the plot both use the settings.
  format_ = format;
  rActInfoPlot_->SetFormatSettings(std::move(format));
}

const FormatSettings& TQuillonActivityReportForm::Format() const {
  return *format_;
}

const TQuillonReportTimeInfoPlotData& TQuillonActivityReportForm::InfoPlotData() const { return rActInfoPlot_->Data(); }

// The edits and the comparison in ReadEstimateEdit share this formatting, which is how an
// untouched text is recognised.
QString TQuillonActivityReportForm::FormatHours(float hours, const FormatSettings& format) {
  return DisplayHours(hours, format);
}

float TQuillonActivityReportForm::WheelStep(float value, bool up) {
  const double rounded = std::nearbyint(value);
  double step = 1;
  if (value >= 100 && std::fmod(rounded, 5.0) == 0)
    step = 5;
  else if (value >= 40 && std::fmod(rounded, 2.0) == 0)
    step = 2;
  return static_cast<float>(std::floor(value + (up ? step : -step)));
}

int TQuillonActivityReportForm::ShowActivity(const std::shared_ptr<INorvanePTActNode>& ActNode,
                                             const std::shared_ptr<INorvaneModelStore>& ModelStore) {
  if (!PrepareActivity(ActNode, ModelStore)) return 2;
  return exec();
}

// Subtracts the work reported since the last status report, but not below 0: an estimate of 10
// with 4 reported gives 6, with 12 reported 0. Needs an active node.
float TQuillonActivityReportForm::TimeEstMinusPostReport(double estimate) const {
  const auto& act = activeActNode_->GetActItem();
  return std::max(0.0f, static_cast<float>(estimate) - act->GetPostReportWork());
}

bool TQuillonActivityReportForm::PrepareActivity(const std::shared_ptr<INorvanePTActNode>& ActNode,
                                                 const std::shared_ptr<INorvaneModelStore>& ModelStore) {
  // On a refusal the form keeps what it held before.
  if (!ActNode || !ActNode->GetActItem() || !ModelStore) return false;
  blockTimeChangeEvents_ = false;
  activeActNode_ = ActNode;
  dr_ = ModelStore;
  projectNode_ = ProjectNodeOf(ActNode);
  const auto& act = ActNode->GetActItem();
  // Starts as the activity's status; a stored report for today may replace it below, before the
  // valid statuses are worked out from it.
  newStatus_ = act->GetStatus();
  lActivityName_->setText(QString::fromStdString(act->GetActName()));
  lActInfoPath_->setText(QString::fromStdString(ActNode->GetNamePath(false)));
  newMinTime_ = std::max(0.0f, static_cast<float>(act->GetTimeEst_P1()));
  newP70Time_ = std::max(0.0f, static_cast<float>(act->GetTimeEst_P2()));
  rActInfoPlot_->SetRules(dr_->GetScheduleRulesList());
  UpdateInfoPlot();
  ReadDayReport();
  mComment_->clear();
  lDayReport_->hide();

  if (dayReport_) {
    // Today's stored report is what Update replaces: the form starts from it as stored.
    newMinTime_ = std::max(0.0f, static_cast<float>(dayReport_->GetTimeEst_P1()));
    newP70Time_ = std::max(0.0f, static_cast<float>(dayReport_->GetTimeEst_P2()));
    const int32_t state = dayReport_->GetNewState();
    // A state outside this range is ignored and the activity's own status stays. The value is used
    // as an index into validStatuses_ further down, so it has to be a real status.
    if (state >= 0 && state <= static_cast<int32_t>(ACTSTATUS_HIDDEN)) newStatus_ = static_cast<TNorvaneActStatus>(state);
    mComment_->setPlainText(QString::fromStdString(dayReport_->GetComment()));
    // The author may be unknown to the store. The name falls back from first and last name to the
    // initials and then to a text such as "person 12".
    const auto author = dr_->GetPersonsItem(dayReport_->GetPersonID());
    QString name = author ? QString::fromStdString(author->GetFirstName() + " " + author->GetLastName()).trimmed()
                          : QString();
    if (name.isEmpty() && author) name = QString::fromStdString(author->GetInitials());
    if (name.isEmpty()) name = QStringLiteral("person %1").arg(dayReport_->GetPersonID());
    lDayReport_->setText(dayReport_->GetPersonID() == GetCurrentUserId()
                             ? QStringLiteral("You have already updated this activity today; Update replaces that update.")
                             : QStringLiteral("Updated today by %1; Update replaces that update.").arg(name));
    lDayReport_->show();
    UpdateTimeEdits();
  } else {
    // The proposal: the estimate reduced by the work reported since the last status report. Queued,
    // so the edits are filled once the form shows. The values are taken as they are, not read back
    // from the edits, which show them rounded to whole hours.
    QTimer::singleShot(0, this, [this] {
      // This runs later from the event loop, when the form may already have been prepared again
      // for an activity with a report of today, whose values must not be overwritten.
      if (!activeActNode_ || dayReport_) return;
      newMinTime_ = TimeEstMinusPostReport(activeActNode_->GetActItem()->GetTimeEst_P1());
      UpdateTimeEdits();
    });
    QTimer::singleShot(0, this, [this] {
      if (!activeActNode_ || dayReport_) return;
      // With estimates of 4 and 10 and 6 hours reported, the proposal becomes 0 and 4. For a
      // completed activity UpdateTimeEdits turns both back to 0.
      newP70Time_ = TimeEstMinusPostReport(activeActNode_->GetActItem()->GetTimeEst_P2());
      UpdateTimeEdits();
    });
  }

  validStatuses_.fill(false);
  validStatuses_[static_cast<size_t>(ACTSTATUS_COMPLETED)] = true;
  // The status the form starts from is offered whatever the rules below say, so that one row can
  // be checked.
  validStatuses_[static_cast<size_t>(newStatus_)] = true;
  std::shared_ptr<INorvanePTDependentNode> source;
  connectedToPrioPoint_ = ActNode->IsConnectedToPrioPoint(source);
  // The connection decides which choices join the list: Active and Completed with risk for a
  // connected activity, Ongoing for one that is not.
  if (connectedToPrioPoint_) {
    validStatuses_[static_cast<size_t>(ACTSTATUS_NORMAL)] = true;
    validStatuses_[static_cast<size_t>(ACTSTATUS_COMPLEBUTRISK)] = true;
  } else {
    validStatuses_[static_cast<size_t>(ACTSTATUS_ONGOING)] = true;
  }
  const auto project = projectNode_ ? dr_->GetProjectsItem(static_cast<int32_t>(projectNode_->GetNodeId())) : nullptr;
  const int32_t currentUser = GetCurrentUserId();
  // Hiding is offered to a service login, an administrator and the administrator of this project.
  // The test against 0 keeps a user id of 0 from matching a project whose administrator is 0.
  if (IsServiceLogin() || CurrentUserIsAdmin() ||
      (project && currentUser != 0 && project->GetAdministrator() == currentUser))
    validStatuses_[static_cast<size_t>(ACTSTATUS_HIDDEN)] = true;

  PrepareStatusChoices();
  // The status passed is the one already held, so no estimate is recomputed. The call checks the
  // circle, sets the locks and fills the edits, and it needs the tags assigned just before.
  SetStatus(newStatus_);
  bCancel_->setFocus();
  return true;
}

// Fills the rows from the top with the statuses that pass IsValidStatus, in the order of
// kStatusChoices. The tags are cleared first, so a row left over from an earlier activity matches
// no status.
void TQuillonActivityReportForm::PrepareStatusChoices() {
  size_t next = 0;
  for (StatusChoiceCircle* circle : statusCircles_) circle->setProperty("statusTag", -1);
  for (const StatusChoice& choice : kStatusChoices) {
    if (!IsValidStatus(choice.Status)) continue;
    StatusChoiceCircle* circle = statusCircles_[next];
    circle->SetColour(choice.Colour);
    circle->setProperty("statusTag", static_cast<int>(choice.Status));
    circle->setAccessibleName(QString::fromUtf8(choice.Label));
    statusLabels_[next]->setText(QString::fromUtf8(choice.Label));
    statusLabels_[next]->setToolTip(QString::fromUtf8(choice.Hint));
    circle->setToolTip(QString::fromUtf8(choice.Hint));
    statusRows_[next]->setVisible(true);
    ++next;
  }
  const size_t shown = next;
  for (; next < statusRows_.size(); ++next) statusRows_[next]->setVisible(false);
  // A row is 40 high, so the form loses 40 for the first and again for the second hidden row; with
  // three rows or fewer it stays at 404.
  const int height = shown == 5 ? 484 : shown == 4 ? 444 : 404;
  // Queued, so the form is resized from the event loop, after the rows have been shown or hidden.
  QTimer::singleShot(0, this, [this, height] { resize(kFormWidth, height); });
}

// Makes a status current: restores estimates that a completed status had cleared, then sets the
// circles, the track bar locks and the edits to match. Does nothing before an activity is loaded.
void TQuillonActivityReportForm::SetStatus(TNorvaneActStatus status) {
  if (!activeActNode_) return;
  if (status != newStatus_) {
    // UpdateTimeEdits sets the minimum to 0 under both completed statuses, so going back to Active
    // derives it from the activity again.
    if (IsCompletedOrAtRisk(newStatus_) && status == ACTSTATUS_NORMAL)
      newMinTime_ = TimeEstMinusPostReport(activeActNode_->GetActItem()->GetTimeEst_P1());
    // Only Completed clears the upper estimate. A change from Completed with risk to Active
    // therefore keeps the value the user entered.
    if (IsCompleted(newStatus_) && (status == ACTSTATUS_NORMAL || status == ACTSTATUS_COMPLEBUTRISK))
      newP70Time_ = TimeEstMinusPostReport(activeActNode_->GetActItem()->GetTimeEst_P2());
  }
  newStatus_ = status;
  for (size_t i = 0; i < statusCircles_.size(); ++i) {
    const bool chosen = statusCircles_[i]->property("statusTag").toInt() == static_cast<int>(status);
    statusCircles_[i]->setChecked(chosen);
    QFont labelFont = statusLabels_[i]->font();
    labelFont.setBold(chosen);
    statusLabels_[i]->setFont(labelFont);
  }
  // The track bar gets the same limits as the edits: low end fixed for both completed statuses,
  // high end for Completed alone.
  timeRangeTrackBar_->SetLowLocked(IsCompletedOrAtRisk(status));
  timeRangeTrackBar_->SetHighLocked(IsCompleted(status));

  switch (status) {
    case ACTSTATUS_NORMAL:
    case ACTSTATUS_ONGOING:
      // setText clears the modified flag, so the reads at the end of this method see the form's
      // own showing and keep any fraction of the values.
      WriteEdits(FormatHours(newMinTime_, Format()), FormatHours(newP70Time_, Format()));
      eMinTime_->setEnabled(true);
      eP70_->setEnabled(true);
      break;
    case ACTSTATUS_COMPLEBUTRISK:
      WriteEdits(QStringLiteral("0"), FormatHours(newP70Time_, Format()));
      eMinTime_->setEnabled(false);
      eP70_->setEnabled(true);
      break;
    case ACTSTATUS_COMPLETED:
      WriteEdits(QStringLiteral("0"), QStringLiteral("0"));
      eMinTime_->setEnabled(false);
      eP70_->setEnabled(false);
      break;
    // Hidden leaves the texts and the enabled state of the edits as the previous status set them.
    case ACTSTATUS_HIDDEN:
      break;
  }
  // The edits were written from code: read them as the user's values.
  MinTimeChanged();
  P70Changed();
}

// setText does not emit editingFinished, so writing the edits does not start a read by itself.
void TQuillonActivityReportForm::WriteEdits(const QString& minText, const QString& p70Text) {
  eMinTime_->setText(minText);
  eP70_->setText(p70Text);
}

void TQuillonActivityReportForm::MinTimeChanged() { ReadEstimateEdit(eMinTime_, false); }

void TQuillonActivityReportForm::P70Changed() { ReadEstimateEdit(eP70_, true); }

// Takes the text of one edit into the form's values. singleValueIsP70 tells the parser which of
// the two estimates a lone number stands for.
void TQuillonActivityReportForm::ReadEstimateEdit(QLineEdit* edit, bool singleValueIsP70) {
  if (blockTimeChangeEvents_ || !activeActNode_) return;
  // The parser works on copies, so a text it rejects leaves the form's values untouched.
  float min = newMinTime_;
  float p70 = newP70Time_;
  // An edit nobody typed into that shows the value the form holds is only its rounded showing:
  // reading it back would round away the fraction of a typed 4,5 or of the activity's estimate.
  if (!edit->isModified() && edit->text() == FormatHours(singleValueIsP70 ? p70 : min, Format())) {
    UpdateTimeEdits();
    return;
  }
  if (TextToEstimate(edit->text().toStdString(), min, p70, singleValueIsP70)) {
    newMinTime_ = min;
    newP70Time_ = p70;
  } else {
    services_.Beep();  // the values stay as they were and are shown again
  }
  // Writes the accepted or the old values back. That also clears the modified flag, so the next
  // read does not take this text for typed input.
  UpdateTimeEdits();
}

// The one place that brings the estimates into range, so code that changes them calls it
// afterwards. The order matters: the status clears values first, then the caps apply, and last the
// upper estimate is raised above the minimum.
void TQuillonActivityReportForm::UpdateTimeEdits() {
  if (IsCompletedOrAtRisk(newStatus_)) newMinTime_ = 0;
  if (IsCompleted(newStatus_)) newP70Time_ = 0;
  // Written so that a value that is not a number is clamped too (to the bottom).
  if (!(newP70Time_ <= 999.0f)) newP70Time_ = std::isnan(newP70Time_) ? 0.0f : 999.0f;
  // The cap is 998 and not 999, so the upper estimate still fits one hour above it.
  if (!(newMinTime_ <= 998.0f)) newMinTime_ = std::isnan(newMinTime_) ? 0.0f : 998.0f;
  if (!(newMinTime_ >= 0.0f)) newMinTime_ = 0.0f;
  // A minimum of 8 with an upper estimate of 3 gives 8 and 9. This also lifts a negative upper
  // estimate to at least 1.
  if (!IsCompleted(newStatus_)) newP70Time_ = std::max(newP70Time_, newMinTime_ + 1);
  // While this is set, ReadEstimateEdit returns at once, so writing the edits cannot lead back
  // into this method.
  blockTimeChangeEvents_ = true;
  WriteEdits(FormatHours(newMinTime_, Format()), FormatHours(newP70Time_, Format()));
  blockTimeChangeEvents_ = false;
  // While the user drags the track bar its values are left alone, so corrected values do not move
  // the handle under the mouse.
  if (!timeRangeTrackBar_->IsMoving()) {
    timeRangeTrackBar_->SetHighValue(newP70Time_);
    timeRangeTrackBar_->SetLowValue(newMinTime_);
  }
  UpdateInfoPlot();
}

void TQuillonActivityReportForm::UpdateInfoPlot() {
  if (!activeActNode_) return;
  const auto& act = activeActNode_->GetActItem();
  // A reference to the plot's own data, filled in place; the update at the end repaints the plot
  // from it.
  TQuillonReportTimeInfoPlotData& data = rActInfoPlot_->Data();
  data.Scale = 2;
  data.StartX = 0;
  data.MidY = 10;
  data.BoxHeight = 12;
  data.BarHeigth = 6;
  data.WorkDone = 0;
  data.PostReportWork = 0;
  // Taken from the status stored in the activity, not from the one being chosen in the form.
  data.Completed = IsCompleted(act->GetStatus());
  // The two current estimates yield the expected hours shown in the label and the percentiles for
  // the plot.
  data.LeftExp = NorvaneHypoExpDist_Quantiles(newMinTime_, newP70Time_, data.P10, data.P25, data.P50, data.P75,
                                              data.P90);
  data.Act = act;
  const auto project = projectNode_ ? dr_->GetProjectsItem(static_cast<int32_t>(projectNode_->GetNodeId())) : nullptr;
  // The plot is left out only when the project and the chosen status are both ongoing; without a
  // known project it is drawn.
  data.DrawPlot = !(project && project->GetPrjStatus() == PRJSTATUS_ONGOING && newStatus_ == ACTSTATUS_ONGOING);
  lExpectedLeftText_->setText(QStringLiteral("Expected work left: ") + FormatHours(data.LeftExp, Format()) +
                              QStringLiteral(" hours"));
  rActInfoPlot_->update();
}

void TQuillonActivityReportForm::TrackBarChanged() {
  // The track bar is read in whole hours, so 3.6 becomes 4. If the rounded number equals the text
  // already shown, ReadEstimateEdit keeps the exact value instead.
  eMinTime_->setText(QString::number(std::lround(timeRangeTrackBar_->LowValue())));
  MinTimeChanged();
  eP70_->setText(QString::number(std::lround(timeRangeTrackBar_->HighValue())));
  P70Changed();
}

// Steps the value the form holds, not the text in the edit. With 4 and 5 hours, a step up of the
// minimum gives 5 and 6, because UpdateTimeEdits keeps the gap of one hour, and a step down of the
// upper estimate ends at 5 again.
void TQuillonActivityReportForm::EditStep(QLineEdit* edit, bool up) {
  if (!edit->isEnabled()) return;
  if (edit == eP70_)
    newP70Time_ = WheelStep(newP70Time_, up);
  else
    newMinTime_ = WheelStep(newMinTime_, up);
  UpdateTimeEdits();
}

bool TQuillonActivityReportForm::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit != eMinTime_ && edit != eP70_) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // A purely horizontal wheel movement has a delta of 0 here; it is consumed without a step.
    if (delta != 0) EditStep(edit, delta > 0);
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      EditStep(edit, key == Qt::Key_Up);
      edit->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TQuillonActivityReportForm::UpdateClicked() {
  if (!activeActNode_ || !dr_) return;
  // Whatever is typed but not yet committed counts.
  if (eMinTime_->isEnabled()) MinTimeChanged();
  if (eP70_->isEnabled()) P70Changed();
  if (IsServiceLogin()) {  // a service login is no person: nothing is stored
    // The caller gets the same answer as after a stored update.
    done(1);
    return;
  }
  // On a result other than Stored the form shows a message and stays open with the user's values,
  // so Update can be tried again.
  switch (StoreUpdate()) {
    case TNorvaneStatusUpdateResult::Stored:
      break;
    case TNorvaneStatusUpdateResult::Refused:
      services_.ShowSaveFailure(this, kRefusedText);
      return;
    case TNorvaneStatusUpdateResult::ChangedElsewhere:
      services_.ShowSaveFailure(this, kChangedElsewhereText);
      return;
    case TNorvaneStatusUpdateResult::NoConnection:
      services_.ShowSaveFailure(this, kNoConnectionText);
      return;
    case TNorvaneStatusUpdateResult::Failed:
      services_.ShowSaveFailure(this, kSaveFailedText);
      return;
  }
  // Reached only after the update is stored. A recalculation is requested just for an activity
  // connected to a priority point, while the completion callback does not depend on that.
  if (connectedToPrioPoint_) SetGlobalState(NorvaneGlobalState_RECALC, true);
  if (IsCompleted(newStatus_)) CallGlobalCallback("ActCompleted", 1);
  done(1);
}

void TQuillonActivityReportForm::ReadDayReport() {
  // Cleared first, so a failed read cannot leave the report of a previous activity in place. A
  // null report makes PrepareActivity propose values from the activity.
  dayReport_.reset();
  try {
    dayReport_ = dr_->ReadActDayReport(activeActNode_->GetActItem()->GetActId(), Today());
  } catch (const std::exception& error) {
    // Without it the update still cannot replace an unseen report: the store finds it and refuses.
    LogPrint(std::string("Update Activity Status: reading today's report failed: ") + error.what(),
             LogPrintLevel_Error);
  }
}

// Saves the update and then refreshes what depends on it. Its answer concerns the save alone.
TNorvaneStatusUpdateResult TQuillonActivityReportForm::StoreUpdate() {
  const auto& act = activeActNode_->GetActItem();
  TNorvaneActStatusUpdate update;
  update.Date = Today();
  update.ActId = act->GetActId();
  // The person reporting, who may differ from the developer the activity is assigned to.
  update.PersonId = GetCurrentUserId();
  update.AssignedTo = act->GetDeveloperId();
  update.PrjId = act->GetPrjId();
  update.NewState = newStatus_;
  update.TimeEst_P1 = newMinTime_;
  update.TimeEst_P2 = newP70Time_;
  update.Comment = mComment_->toPlainText().toStdString();
  // Tells the store which report of today the user has seen; null when the form showed none.
  update.SeenDayReport = dayReport_;
  // An exception from the store leaves this value, so the caller reports a failed save.
  TNorvaneStatusUpdateResult result = TNorvaneStatusUpdateResult::Failed;
  try {
    result = dr_->StoreActStatusUpdate(update);
  } catch (const std::exception& error) {
    LogPrint(std::string("Update Activity Status: ") + error.what(), LogPrintLevel_Error);
  }
  if (result != TNorvaneStatusUpdateResult::Stored) return result;
  // The update is stored; what follows is recomputed from it and a failure only logged (the next
  // load or save repeats it).
  try {
    // The distribution is recomputed before the call below saves it. Without a project node there
    // is nothing to recompute, but the save still runs.
    if (projectNode_) NorvaneCalcTimeDist_CalcProject(projectNode_, dr_);
    if (!dr_->SaveCalculatedValues(false))
      LogPrint("Update Activity Status: saving the recomputed distribution failed", LogPrintLevel_Error);
  } catch (const std::exception& error) {
    LogPrint(std::string("Update Activity Status: recomputing the distribution failed: ") + error.what(),
             LogPrintLevel_Error);
  }
  try {
    // Has its own try block, so the reported work is read even if recomputing threw.
    dr_->UpdatePostReportWorkBlocking();
  } catch (const std::exception& error) {
    LogPrint(std::string("Update Activity Status: reading the reported work failed: ") + error.what(),
             LogPrintLevel_Error);
  }
  // Still Stored when a later step failed, so the user is not asked to save the same update twice.
  return result;
}

// The form lives for the length of this modal call. The answer is 1 after Update and 2 after
// Cancel or a failed preparation; closing the window or pressing Escape gives the 0 of QDialog.
int ShowActivityReportForm(QWidget* Parent, const std::shared_ptr<INorvanePTActNode>& ActNode,
                           const std::shared_ptr<INorvaneModelStore>& ModelStore) {
  TQuillonActivityReportForm form(Parent);
  return form.ShowActivity(ActNode, ModelStore);
}

}  // namespace quillon
