/*
 * Shows what a data management operation will affect, asks for confirmation and then runs the
 * selected steps one after another. Prepare builds the content and marks the selected steps;
 * ExecuteOperationClick swaps the question for a progress panel and starts the chain. ExecuteStep
 * hands a step to the store, whose progress values come back through the event queue to
 * StepProgress. A value of 1 or more clears the step's mark and calls ExecuteNextStep, a negative
 * one ends the dialog with an error. running_ and currentStep_ decide which values still count,
 * and running_ also blocks closing meanwhile.
 */
#include "settings/managedata/TManageDataDialogForm.h"

#include <QApplication>
#include <QDate>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/work/TNorvaneReportedData.h"
#include "settings/data/SettingsRights.h"
#include "settings/page/SettingsTabParts.h"
#include "widgets/MessageService.h"
#include "widgets/TQZK_ProgressIndicator.h"

namespace quillon {

namespace {

// A null person gives an empty name, so callers can pass a failed lookup straight in.
QString ManageDataPersonName(const std::shared_ptr<INorvanePersonsItem>& Person) {
  if (!Person) return {};
  return QString::fromStdString(Person->GetFirstName()) + QLatin1Char(' ') + QString::fromStdString(Person->GetLastName());
}

// Uses the date part only, in the short format of the application's default locale.
QString ManageDataShortDate(TDateTime Date) {
  const DateTimeFields f = DecodeDateTime(Date);
  return QLocale().toString(QDate(f.year, f.month, f.day), QLocale::ShortFormat);
}

// Hands a step's value to the main thread, always queued, and to the dialog only while it lives.
void QueueStepProgress(QPointer<TManageDataDialogForm> Dialog, TQuillonManageDataSteps Step, float Value) {
  // Queued even when the caller is already on the main thread: a step that reports 1 from within
  // its start call must not start the next step before ExecuteStep has returned. Running on qApp's
  // thread also means the dialog pointer is tested on the thread that destroys the dialog.
  QMetaObject::invokeMethod(
      qApp,
      [Dialog, Step, Value] {
        if (Dialog) Dialog->StepProgress(Step, Value);
      },
      Qt::QueuedConnection);
}

}  // namespace

// --- Step row ---

TManageDataOperationStep::TManageDataOperationStep(QWidget* Parent) : QLabel(Parent) {
  indicator_ = new TQZK_ProgressIndicatorElement(this, 24);
  indicator_->setObjectName(QStringLiteral("Indicator"));
  // Keeps the caption clear of the indicator, which resizeEvent places from x = 20 to 48.
  setIndent(60);
  setMinimumHeight(32);
}

void TManageDataOperationStep::Prepare(const QString& Caption) {
  setText(Caption);
  // The caption becomes part of the object name, so changing a caption changes the name by which
  // the row can be found.
  setObjectName(QStringLiteral("Step_") + Caption);
}

void TManageDataOperationStep::SetProgress(float Value) {
  progress_ = Value;
  indicator_->SetValue(Value);
}

void TManageDataOperationStep::SetActive(bool Active) {
  active_ = Active;
  indicator_->SetActive(Active);
}

void TManageDataOperationStep::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  // Centred vertically by hand, as the indicator is in no layout: at the minimum height of 32 it
  // sits at y = (32 - 28) / 2 = 2.
  indicator_->setGeometry(20, (height() - 28) / 2, 28, 28);
}

// --- Dialog ---

TManageDataDialogForm::TManageDataDialogForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("TManageDataDialogForm"));
  setWindowTitle(QStringLiteral("The Quillon Data Management Operation"));
  resize(600, 650);
  setModal(true);
}

// Takes the label's parent from Layout, so the layout must already be installed on a widget.
QLabel* TManageDataDialogForm::AddLabel(QVBoxLayout* Layout, const QString& Text, int Height, int LeftMargin,
                                        bool Header) {
  auto* label = new QLabel(Text, Layout->parentWidget());
  label->setMinimumHeight(Height);
  label->setContentsMargins(LeftMargin, 0, 0, 0);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setBold(Header);
  if (Header) font = ScaledSettingsFont(font, 1.3);
  label->setFont(font);
  Layout->addWidget(label);
  return label;
}

// Adds a framed box with a bold title and one indented label per line at the end of the content.
// The object name is set from Name, and the caller may keep the returned frame to hide it later.
QFrame* TManageDataDialogForm::AddPanel(const QString& Title, const QStringList& Lines, const char* Name) {
  auto* panel = new QFrame(content_);
  panel->setObjectName(QString::fromLatin1(Name));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(0);
  AddLabel(layout, Title, 40, 5, true);
  for (const QString& line : Lines) AddLabel(layout, line, 30, 25, false);
  contentLayout_->addWidget(panel);
  return panel;
}

// Call once per dialog and before exec: it installs the dialog's layout, and Qt does not replace a
// layout that is already set. Completion may be empty; it is called only after all the selected
// steps have succeeded.
void TManageDataDialogForm::Prepare(const TQuillonManageDataDefinition& Definition,
                                    std::shared_ptr<INorvaneDataStore> DR, std::function<void()> Completion) {
  definition_ = Definition;
  dr_ = std::move(DR);
  completion_ = std::move(Completion);
  running_ = false;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ContentScrollBox"));
  scroll->setWidgetResizable(true);
  content_ = new QWidget(scroll);
  contentLayout_ = new QVBoxLayout(content_);
  // Keeps the labels and panels together at the top when the dialog is taller than its content.
  contentLayout_->setAlignment(Qt::AlignTop);
  scroll->setWidget(content_);
  outer->addWidget(scroll);
  for (int i = 0; i < kManageDataStepCount; ++i) {
    const auto step = static_cast<TQuillonManageDataSteps>(i);
    // A row is made for each possible step, at the index of its enum value, and stays hidden.
    // ExecuteOperationClick later moves the selected ones into the progress panel.
    steps_[size_t(i)] = new TManageDataOperationStep(this);
    steps_[size_t(i)]->Prepare(QString::fromLatin1(ManageDataStepCaption(step)));
    steps_[size_t(i)]->hide();
  }
  // Needs the step rows made above, since it sets their Selected marks.
  BuildContent();
}

void TManageDataDialogForm::BuildContent() {
  const TQuillonManageDataDefinition& d = definition_;
  // A condition of 0 means no restriction, so no person or project is looked up for it.
  const auto user = d.UserCond > 0 && dr_ ? dr_->GetPersonsItem(d.UserCond) : nullptr;
  const auto project = d.PrjCond > 0 && dr_ ? dr_->GetProjectsItem(d.PrjCond) : nullptr;
  const QString projectName = project ? QString::fromStdString(project->GetPrjName()) : QString();
  // Indexed with the numeric value of Target, so the texts must stay in the order of that enum; a
  // new target needs its header at the matching position.
  static const char* const kHeaders[] = {"MANAGE TIME REPORTS", "MANAGE PROJECT DATA", "DELETE USER", "DELETE PROJECT"};
  AddLabel(contentLayout_, QString::fromLatin1(kHeaders[static_cast<int>(d.Target)]), 40, 10, true)
      ->setObjectName(QStringLiteral("lHeader"));
  if (d.Target == MDT_DELETEUSER) {
    AddLabel(contentLayout_, ManageDataPersonName(user), 40, 10, true);
  } else if (d.Target == MDT_DELETEPROJECT) {
    AddLabel(contentLayout_, projectName, 40, 10, true);
  } else {
    if (d.DateCond > 0) AddLabel(contentLayout_, QStringLiteral("on dates before ") + ManageDataShortDate(d.DateCond), 30, 30, false);
    if (d.UserCond > 0)
      AddLabel(contentLayout_, QStringLiteral("for ") + ManageDataPersonName(user), 30, 30, false);
    else if (d.Target == MDT_TIMEREPORTS)
      AddLabel(contentLayout_, QStringLiteral("for ALL USERS"), 30, 30, false);
    if (d.PrjCond > 0)
      AddLabel(contentLayout_, QStringLiteral("for project \"") + projectName + QStringLiteral("\""), 30, 30, false);
  }

  affectLines_.clear();
  if (dr_) {
    // A count that throws is logged and its line left out; the dialog still opens with the
    // remaining lines.
    try {
      float hours = 0;
      const int32_t count = dr_->GetReportedData()->GetWorkCount(hours, d.UserCond, d.PrjCond, 0, 0, 0,
                                                                  ManageDataCountToDate(d.DateCond), 0,
                                                                  BILLABLE_DONTCARE);
      affectLines_ << QStringLiteral("%1 Time Reports with %2 h of reported time.")
                          .arg(count)
                          .arg(QString::number(double(hours), 'f', 0));
    } catch (const std::exception& e) {
      LogPrint(std::string("Manage data count failed: ") + e.what(), LogPrintLevel_Error);
    }
    if (d.Target != MDT_TIMEREPORTS) {
      // A condition of 0 matches everything, and two set conditions must both hold. With UserCond
      // 7 and PrjCond 0, all items of person 7 count; with PrjCond 3 as well, only those in
      // project 3. The date condition plays no part here, it limits the time reports only.
      auto matches = [&d](int32_t Person, int32_t Prj) {
        return (d.UserCond == 0 || Person == d.UserCond) && (d.PrjCond == 0 || Prj == d.PrjCond);
      };
      int acts = 0, exts = 0, risks = 0, milestones = 0;
      for (const auto& a : dr_->GetActList())
        if (a && !a->GetIsDeleted() && matches(a->GetDeveloperId(), a->GetPrjId())) ++acts;
      for (const auto& e : dr_->GetExtActivityList())
        if (e && !e->GetIsDeleted() && matches(e->GetActManager(), e->GetPrjId())) ++exts;
      for (const auto& r : dr_->GetDiscRiskList())
        if (r && !r->GetIsDeleted() && matches(r->GetRiskManager(), r->GetPrjId())) ++risks;
      // Only milestones marked as tollgates are counted, and the person compared is the toll
      // authority.
      for (const auto& m : dr_->GetMilestonesList())
        if (m && !m->GetIsDeleted() && m->GetTollgate() && matches(m->GetTollAuthority(), m->GetPrjId())) ++milestones;
      affectLines_ << QStringLiteral("%1 activities, %2 external activities, %3 discrete risks and %4 milestones ")
                          .arg(acts)
                          .arg(exts)
                          .arg(risks)
                          .arg(milestones);
      try {
        affectLines_ << QStringLiteral("%1 activity reports.")
                            .arg(dr_->GetActReports()->CountEntryiesOfInterest(d.UserCond, d.PrjCond));
      } catch (const std::exception& e) {
        LogPrint(std::string("Manage data count failed: ") + e.what(), LogPrintLevel_Error);
      }
    }
  }
  AddPanel(QStringLiteral("WILL AFFECT"), affectLines_, "pWillAffect");

  operationLines_.clear();
  for (const TQuillonManageDataSteps step : ManageDataSelectedSteps(d)) {
    // This mark drives the run: ExecuteOperationClick shows the marked steps, ExecuteNextStep
    // picks them, and StepProgress clears the mark when a step is done.
    Step(step)->Selected = true;
    switch (step) {
      case MDS_RESPONSIBILITIES:
        operationLines_ << QStringLiteral("Reassign responsibilities to ") +
                               ManageDataPersonName(dr_ ? dr_->GetPersonsItem(d.OpResponsibilities) : nullptr);
        break;
      case MDS_REASSIGNTIME:
        operationLines_ << QStringLiteral("Reassign time reports to ") +
                               ManageDataPersonName(dr_ ? dr_->GetPersonsItem(d.OpReassignTime) : nullptr);
        break;
      case MDS_MERGETIME:
        operationLines_ << QStringLiteral("Merge time reports to ") +
                               (d.OpMergeTime == MDM_WEEK ? QStringLiteral("weeks") : QStringLiteral("months"));
        break;
      case MDS_DELETETIME: operationLines_ << QStringLiteral("Delete time reports"); break;
      case MDS_DELETEOBJECT:
        // The deletion step serves two targets; any target other than MDT_DELETEUSER is worded as
        // a project deletion.
        operationLines_ << (d.Target == MDT_DELETEUSER ? QStringLiteral("Delete user ") + ManageDataPersonName(user)
                                                       : QStringLiteral("Delete project \"") + projectName +
                                                             QStringLiteral("\""));
        break;
    }
  }
  AddPanel(QStringLiteral("OPERATIONS"), operationLines_, "pOperations");
  // The warning, the question and the buttons are kept in members because ExecuteOperationClick
  // hides them when the run starts.
  warning_ = AddPanel(QStringLiteral("WARNING!"),
                      {QStringLiteral("This operation will permanently erase information. "),
                       QStringLiteral("This operation can not be undone. ")},
                      "pWarning");
  question_ = AddLabel(contentLayout_, QStringLiteral("Are you sure you want to continue? "), 30, 10, false);
  question_->setObjectName(QStringLiteral("lQuestion"));
  buttons_ = new QWidget(content_);
  auto* row = new QHBoxLayout(buttons_);
  row->setContentsMargins(30, 20, 30, 0);
  auto* no = new QPushButton(QStringLiteral("No, Cancel"), buttons_);
  no->setObjectName(QStringLiteral("bCancel"));
  no->setFixedWidth(200);
  auto* yes = new QPushButton(QStringLiteral("Yes, Execute operation"), buttons_);
  yes->setObjectName(QStringLiteral("bExecute"));
  yes->setFixedWidth(200);
  row->addWidget(no);
  row->addStretch(1);
  row->addWidget(yes);
  contentLayout_->addWidget(buttons_);
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
  connect(yes, &QPushButton::clicked, this, [this] { ExecuteOperationClick(); });
}

// Empty until the operation has been started, as the title label is made only then.
QString TManageDataDialogForm::ProgressTitle() const { return progressTitle_ ? progressTitle_->text() : QString(); }

void TManageDataDialogForm::ExecuteOperationClick() {
  // The progress panel is never removed, so one dialog can start its operation only once.
  if (running_ || progressPanel_ != nullptr) return;
  // Asked again here because the right may have changed while the dialog was open. DisplayError
  // also closes the dialog.
  if (!MayChangeSettings()) {
    DisplayError(QStringLiteral("Unauthorized: You need to be an Administrator or Service user to do Manage Data operations!"));
    return;
  }
  buttons_->hide();
  question_->hide();
  warning_->hide();
  progressPanel_ = new QFrame(content_);
  progressPanel_->setObjectName(QStringLiteral("pProgress"));
  progressPanel_->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(progressPanel_);
  layout->setContentsMargins(5, 5, 5, 5);
  progressTitle_ = AddLabel(layout, QStringLiteral("OPERATION IN PROGRESS ..."), 30, 10, false);
  progressTitle_->setObjectName(QStringLiteral("lProgressTitle"));
  // Walks the steps in running order, so the rows appear in the order in which they will be
  // executed.
  for (const TQuillonManageDataSteps kind : ManageDataRunningSteps(definition_)) {
    TManageDataOperationStep* step = Step(kind);
    if (!step->Selected) continue;
    step->setParent(progressPanel_);
    layout->addWidget(step);
    // setParent hides a widget, and the row was hidden from the start, so it has to be shown
    // explicitly.
    step->show();
  }
  // A hidden widget keeps its place in the layout, so the question's index is still valid. With
  // the warning and the question hidden, the panel appears directly below the operations.
  contentLayout_->insertWidget(contentLayout_->indexOf(question_), progressPanel_);
  ExecuteNextStep();
}

// Starts the first step that is still marked, or finishes when none is left. With two steps
// selected it runs three times: once from ExecuteOperationClick and once after each finished step,
// the last time to complete the operation.
void TManageDataDialogForm::ExecuteNextStep() {
  running_ = true;
  for (const TQuillonManageDataSteps step : ManageDataRunningSteps(definition_)) {
    if (Step(step)->Selected) {
      ExecuteStep(step);
      return;
    }
  }
  if (progressTitle_ != nullptr) progressTitle_->setText(QStringLiteral("OPERATION COMPLETED"));
  if (completion_) completion_();
  ShowOkMessage(TQuillonMessageKind::Information, QStringLiteral("Operation Completed"), this);
  // Cleared only after the message, so the dialog cannot be closed by the user while the message
  // is shown.
  running_ = false;
  done(QDialog::Accepted);
}

void TManageDataDialogForm::ExecuteStep(TQuillonManageDataSteps StepKind) {
  // Set before the store is called, because StepProgress drops values of any step other than this
  // one.
  currentStep_ = StepKind;
  TManageDataOperationStep* step = Step(StepKind);
  step->SetActive(true);
  step->SetProgress(0);
  const TQuillonManageDataDefinition& d = definition_;
  const QString error = QString::fromLatin1(ManageDataStepError(StepKind, d.Target));
  // Rights are checked before each step, not just at the start; losing them midway ends the run,
  // while steps already done stay done.
  if (!dr_ || !MayChangeSettings()) {
    DisplayError(error);
    return;
  }
  // Looked up afresh for each step, as an earlier step or another user may have changed the data.
  // A null here normally stands for a condition of 0; the deletion step below refuses it.
  const auto user = d.UserCond > 0 ? dr_->GetPersonsItem(d.UserCond) : nullptr;
  const auto project = d.PrjCond > 0 ? dr_->GetProjectsItem(d.PrjCond) : nullptr;
  QPointer<TManageDataDialogForm> self(this);
  // Holds the dialog weakly and remembers its own step, so it may be called after the dialog has
  // closed or the run has moved on.
  auto progress = [self, StepKind](float Value) { QueueStepProgress(self, StepKind, Value); };
  try {
    switch (StepKind) {
      case MDS_RESPONSIBILITIES: {
        const auto to = dr_->GetPersonsItem(d.OpResponsibilities);
        // Thrown to reach the handler below, which treats a missing receiver like a failure to
        // start in the store.
        if (!to) throw std::invalid_argument("no person to take over");
        dr_->ReassignResponsibilities(user, project, to, progress);
        break;
      }
      case MDS_REASSIGNTIME: {
        const auto to = dr_->GetPersonsItem(d.OpReassignTime);
        if (!to) throw std::invalid_argument("no person to take over");
        dr_->ReassignWorkHistory(user, project, d.DateCond, to, progress);
        break;
      }
      case MDS_MERGETIME:
        dr_->MergeWorkEntriesAsync(ManageDataMergeFromDate(dr_->GetFirstUseDate(), d.OpMergeTime),
                                   ManageDataMergeToDate(d.DateCond, Today()), d.PrjCond,
                                   // A person's reports merge before they are reassigned (see
                                   // ManageDataRunningSteps), so the receiving person's own stay.
                                   d.UserCond, d.OpMergeTime == MDM_WEEK, progress);
        break;
      case MDS_DELETETIME: dr_->DeleteWorkHistory(user, project, d.DateCond, progress); break;
      case MDS_DELETEOBJECT:
        if (d.Target == MDT_DELETEPROJECT) {
          // Checked right before the call, as the project may have been deleted since the dialog
          // was opened.
          if (!project || project->GetIsDeleted()) {
            DisplayError(QStringLiteral("Error: No project defined."));
            return;
          }
          // This call reports only success or failure; they are turned into 1 and -1, the values
          // StepProgress takes as finished and failed.
          dr_->DeleteProjectsItem(project, [progress](bool Success) { progress(Success ? 1.0f : -1.0f); });
        } else {
          // The same check as for a project; a deletion must not go on without its person.
          if (!user || user->GetIsDeleted()) {
            DisplayError(QStringLiteral("Error: No user defined."));
            return;
          }
          dr_->DeleteUser(user, GetCurrentUser(), progress);
        }
        break;
    }
  } catch (const std::exception& e) {
    // The step never started: it fails here, so the dialog does not wait for it.
    LogPrint(std::string("Manage data step could not start: ") + e.what(), LogPrintLevel_Error);
    DisplayError(error);
  }
}

void TManageDataDialogForm::StepProgress(TQuillonManageDataSteps StepKind, float Value) {
  // Drops values that come after the run has ended or belong to an earlier step. A late 0.9 from a
  // finished merge would otherwise move the indicator of the step now running.
  if (!running_ || StepKind != currentStep_) return;
  TManageDataOperationStep* step = Step(StepKind);
  if (Value >= 1) {
    step->SetActive(false);
    step->SetProgress(1);
    // The mark has to go before ExecuteNextStep looks for work, or the same step would be started
    // again.
    step->Selected = false;
    ExecuteNextStep();
  } else if (Value < 0) {
    DisplayError(QString::fromLatin1(ManageDataStepError(StepKind, definition_.Target)));
  } else {
    step->SetProgress(Value);
  }
}

// Ends the run for good; the remaining steps are not tried. The message is posted through qApp and
// has no parent, so it appears once control is back in the event loop and does not depend on this
// dialog, which may be destroyed by then.
void TManageDataDialogForm::DisplayError(const QString& Message) {
  QTimer::singleShot(0, qApp, [Message] { ShowOkMessage(TQuillonMessageKind::Error, Message); });
  // From here StepProgress ignores values of the failed step that are still in the queue.
  running_ = false;
  done(kAbort);
}

// The window's close button has no effect while steps are running, as closing would not stop the
// work in the store.
void TManageDataDialogForm::closeEvent(QCloseEvent* Event) {
  if (running_)
    Event->ignore();
  else
    QDialog::closeEvent(Event);
}

// Escape and the cancel button arrive here and not in closeEvent, so the same block is needed a
// second time.
void TManageDataDialogForm::reject() {
  if (!running_) QDialog::reject();
}

// Blocks until the dialog is closed. True means that every selected step has finished; a cancelled
// or failed run gives false, as does a missing store or right, in which case no dialog is shown.
bool Quillon_ManageData_ShowDialog(const TQuillonManageDataDefinition& Definition,
                                   std::shared_ptr<INorvaneDataStore> DR, std::function<void()> Completion,
                                   QWidget* Parent) {
  if (!DR || !MayChangeSettings()) return false;
  // The dialog lives on the stack and is gone on return, which is why late progress values and
  // error messages must not rely on it.
  TManageDataDialogForm dialog(Parent);
  dialog.Prepare(Definition, std::move(DR), std::move(Completion));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace quillon
