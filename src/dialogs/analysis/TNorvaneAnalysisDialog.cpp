/*
 * Runs a milestone analysis from a modal dialog and leaves it to derived classes, through virtual
 * methods, which analysis that is and how its results appear. PrepareForProject checks the
 * project, fills the combo box, selects an entry and shows a stored result; bStartClick then
 * starts the run, whose notices arrive in ProgressCallback until the end notice.
 * SchedulerIsRunning, runAbandoned_ and runFailed_ decide how notices, the Exit button and closing
 * the window are treated. Selecting an entry sets SelectedNode, which the later steps read, so the
 * order within PrepareForProject matters.
 */
#include "dialogs/analysis/TNorvaneAnalysisDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/analysis/INorvaneAnalysisPlanBoard.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "widgets/FontSize.h"
#include "widgets/MessageService.h"
#include "widgets/OpenUrlUtil.h"
#include "widgets/TMarkDownToolsFrame.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/DisplayDate.h"

// Lets a QVariant carry the node, which FillPrioPoints stores as item data and PrioPointAt reads
// back. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::shared_ptr<quillon::INorvanePTMilestoneNode>)

namespace quillon {

namespace {

constexpr int kMilestoneRowHeight = 50;
constexpr int kProgressRowHeight = 50;
constexpr int kPrioPointBoxWidth = 200;
constexpr int kStartButtonWidth = 200;
constexpr int kStartButtonHeight = 30;
constexpr int kIndicatorBalls = 5;
constexpr float kIndicatorBallDiameter = 22;
constexpr int kIndicatorWidth = 200;
constexpr int kContentMargin = 6;

// Built at first use, so it exists whether the setter or a reader comes first. While it is empty
// there is no help: the URL is empty and FinishPreparation hides the button.
QUrl& HelpAddress() {
  static QUrl address;
  return address;
}

bool IsScheduledStatus(TNorvaneProjectStatus Status) {
  return Status == PRJSTATUS_ACTIVE || Status == PRJSTATUS_ONGOING;
}

QLabel* MakeLabel(QWidget* Parent, const QString& Name, const QString& Text, Qt::Alignment Alignment) {
  auto* label = new QLabel(Text, Parent);
  label->setObjectName(Name);
  label->setAlignment(Alignment);
  return label;
}

// A text shown at opacity Opacity over the dialog's background.
void SetTextOpacity(QLabel* Label, double Opacity) {
  // The colour is set on the label itself, so the palette that FinishPreparation gives the dialog
  // does not undo it.
  QPalette palette = Label->palette();
  QColor color = palette.color(QPalette::WindowText);
  color.setAlphaF(static_cast<float>(Opacity));
  palette.setColor(QPalette::WindowText, color);
  Label->setPalette(palette);
}

void SetWidgetBold(QWidget* Widget, bool Bold = true) {
  QFont font = Widget->font();
  font.setBold(Bold);
  Widget->setFont(font);
}

// A row that centres one widget.
QWidget* CentredRow(QWidget* Parent, const QString& Name, QWidget* Child) {
  auto* row = new QWidget(Parent);
  row->setObjectName(Name);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->addStretch(1);
  Child->setParent(row);
  layout->addWidget(Child);
  layout->addStretch(1);
  return row;
}

// Walks the tree depth first and appends to Found in tree order, which FillPrioPoints keeps for
// equal priorities.
void CollectPrioPoints(const std::shared_ptr<INorvanePTNode>& Node,
                       std::vector<std::shared_ptr<INorvanePTMilestoneNode>>& Found) {
  TNorvanePTNodeList* children = Node->Children();
  if (children == nullptr) return;
  for (const auto& child : *children) {
    if (child->GetNodeType() == NPTNODE_MILESTONE) {
      auto milestoneNode = std::static_pointer_cast<INorvanePTMilestoneNode>(child);
      const auto& milestone = milestoneNode->GetMilestoneItem();
      // Accepts prio points that are neither reached nor deleted. A node without an item is
      // dropped here, so FillPrioPoints can use the item unchecked.
      if (milestone && milestone->GetPriopoint() && !milestone->GetMilestoneReached() && !milestone->GetIsDeleted()) {
        Found.push_back(std::move(milestoneNode));
      }
      // Nodes below a milestone are not searched.
      continue;
    }
    CollectPrioPoints(child, Found);
  }
}

}  // namespace

void NorvaneAnalysisDialog_SetHelpAddress(const QUrl& HelpPage) { HelpAddress() = HelpPage; }

QUrl NorvaneAnalysisDialog_HelpUrl(const QString& Fragment) {
  if (HelpAddress().isEmpty()) return {};
  // The fragment is set on a copy, so the stored address can serve other dialogs with their own
  // fragments.
  QUrl url = HelpAddress();
  url.setFragment(Fragment);
  return url;
}

TNorvaneAnalysisDialog::TNorvaneAnalysisDialog(QWidget* Parent, const QString& Title, const QString& Subtitle,
                                               TCaptionPlacement Captions)
    : QDialog(Parent) {
  setModal(true);
  setWindowTitle(Title);
  // iHelpClick opens the page through this member, so assigning another function redirects it.
  OpenHelp = [](const QUrl& Url) { OpenUrlUtil_OpenUrl(Url.toString()); };

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 8, 0, 6);
  outer->setSpacing(2);

  lTitle = MakeLabel(this, QStringLiteral("lTitle"), Title, Qt::AlignCenter);
  lTitle->setProperty("styleLookup", QStringLiteral("HeaderLabelStyle"));
  QFont titleFont = ResizedFont(lTitle->font(), 1.5);
  titleFont.setBold(true);
  lTitle->setFont(titleFont);
  outer->addWidget(lTitle);
  lSubtitle = MakeLabel(this, QStringLiteral("lSubtitle"), Subtitle, Qt::AlignCenter);
  lSubtitle->setWordWrap(true);
  SetTextOpacity(lSubtitle, 0.7);
  outer->addWidget(lSubtitle);

  // "Prio Point" in "Project Name".
  LayoutMilestone = new QWidget(this);
  LayoutMilestone->setObjectName(QStringLiteral("LayoutMilestone"));
  LayoutMilestone->setMinimumHeight(kMilestoneRowHeight);
  auto* milestoneGrid = new QGridLayout(LayoutMilestone);
  milestoneGrid->setContentsMargins(6, 0, 6, 0);
  milestoneGrid->setVerticalSpacing(0);
  // Swaps the two grid rows: Above gives captions row 0 and fields row 1; otherwise fields get row
  // 0 and captions 1 - 0 = row 1.
  const int fieldRow = Captions == TCaptionPlacement::Above ? 1 : 0;
  const int captionRow = 1 - fieldRow;
  cbPrioPoint = new QComboBox(LayoutMilestone);
  cbPrioPoint->setObjectName(QStringLiteral("cbPrioPoint"));
  cbPrioPoint->setFixedWidth(kPrioPointBoxWidth);
  lPrioPointName = MakeLabel(LayoutMilestone, QStringLiteral("lPrioPointName"), QString(), Qt::AlignRight | Qt::AlignVCenter);
  SetWidgetBold(lPrioPointName);
  lPrioPointName->hide();
  lPrioPointCaption = MakeLabel(LayoutMilestone, QStringLiteral("lPrioPointCaption"), QStringLiteral("Prio Point"),
                                Qt::AlignLeft | Qt::AlignVCenter);
  lPrioPointLabel = MakeLabel(LayoutMilestone, QStringLiteral("lPrioPointLabel"), QStringLiteral("Prio Point"),
                              Qt::AlignRight | Qt::AlignVCenter);
  lPrioPointLabel->hide();
  Label1 = MakeLabel(LayoutMilestone, QStringLiteral("Label1"), QStringLiteral("in"), Qt::AlignCenter);
  lProjectName = MakeLabel(LayoutMilestone, QStringLiteral("lProjectName"), QString(), Qt::AlignLeft | Qt::AlignVCenter);
  SetWidgetBold(lProjectName);
  lProjectCaption = MakeLabel(LayoutMilestone, QStringLiteral("lProjectCaption"), QStringLiteral("Project Name"),
                              Qt::AlignLeft | Qt::AlignVCenter);
  for (QLabel* caption : {lPrioPointCaption, lPrioPointLabel, lProjectCaption}) {
    caption->setFont(ResizedFont(caption->font(), 0.8));
    SetTextOpacity(caption, 0.7);
  }
  // The box and the fixed name share one cell, as do their two captions. One of each pair is
  // visible at a time, and ShowFixedPrioPoint changes over.
  milestoneGrid->addWidget(cbPrioPoint, fieldRow, 0, Qt::AlignRight);
  milestoneGrid->addWidget(lPrioPointName, fieldRow, 0, Qt::AlignRight);
  milestoneGrid->addWidget(lPrioPointCaption, captionRow, 0, Qt::AlignRight);
  milestoneGrid->addWidget(lPrioPointLabel, captionRow, 0, Qt::AlignRight);
  milestoneGrid->addWidget(Label1, fieldRow, 1);
  milestoneGrid->addWidget(lProjectName, fieldRow, 2);
  milestoneGrid->addWidget(lProjectCaption, captionRow, 2);
  // Equal stretch on the outer columns keeps the word between them near the middle when the names
  // differ in length.
  milestoneGrid->setColumnStretch(0, 1);
  milestoneGrid->setColumnStretch(2, 1);
  milestoneGrid->setColumnMinimumWidth(1, 30);
  outer->addWidget(LayoutMilestone);
  // The caption must not widen its column beyond the box.
  lPrioPointCaption->setFixedWidth(kPrioPointBoxWidth);

  lExistingAnalysis = MakeLabel(this, QStringLiteral("lExistingAnalysis"), QStringLiteral("no analysis exists"),
                                Qt::AlignCenter);
  SetTextOpacity(lExistingAnalysis, 0.7);
  outer->addWidget(lExistingAnalysis);

  cbFastMode = new QCheckBox(QStringLiteral("Fast Mode Analysis"));
  cbFastMode->setObjectName(QStringLiteral("cbFastMode"));
  cbFastMode->setToolTip(QStringLiteral("Run a faster but less accurate analysis."));
  LayoutMode = CentredRow(this, QStringLiteral("LayoutMode"), cbFastMode);
  outer->addWidget(LayoutMode);

  bStart = new QPushButton(QStringLiteral("Start Analysis"));
  bStart->setObjectName(QStringLiteral("bStart"));
  bStart->setFixedSize(kStartButtonWidth, kStartButtonHeight);
  SetWidgetBold(bStart);
  bStart->setDefault(true);
  LayoutStart = CentredRow(this, QStringLiteral("LayoutStart"), bStart);
  outer->addWidget(LayoutStart);

  LayoutProgress = new QWidget(this);
  LayoutProgress->setObjectName(QStringLiteral("LayoutProgress"));
  LayoutProgress->setFixedHeight(kProgressRowHeight);
  auto* progressRow = new QHBoxLayout(LayoutProgress);
  progressRow->setContentsMargins(0, 0, 0, 0);
  MonteCarloProgressIndicator = new TQZK_ProgressIndicator(LayoutProgress, kIndicatorBalls, kIndicatorBallDiameter);
  MonteCarloProgressIndicator->setObjectName(QStringLiteral("MonteCarloProgressIndicator"));
  MonteCarloProgressIndicator->setFixedSize(kIndicatorWidth, kProgressRowHeight);
  MonteCarloProgressIndicator->SetLineWidth(2);
  progressRow->addStretch(1);
  progressRow->addWidget(MonteCarloProgressIndicator);
  progressRow->addStretch(1);
  outer->addWidget(LayoutProgress);
  lProgress = MakeLabel(this, QStringLiteral("lProgress"), QStringLiteral("0 / 0"), Qt::AlignCenter);
  outer->addWidget(lProgress);

  contentLayout_ = new QVBoxLayout();
  contentLayout_->setContentsMargins(kContentMargin, kContentMargin, kContentMargin, kContentMargin);
  // The only part of the outer layout with a stretch, so it receives the spare height when the
  // dialog grows.
  outer->addLayout(contentLayout_, 1);

  // Collects the lines written by Debug; it is in no layout and stays hidden.
  mDebug = new QPlainTextEdit(this);
  mDebug->setObjectName(QStringLiteral("mDebug"));
  mDebug->hide();

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(kContentMargin, 0, kContentMargin, 0);
  iHelp = new QToolButton(this);
  iHelp->setObjectName(QStringLiteral("iHelp"));
  iHelp->setIcon(QIcon(QStringLiteral(":/dialogs/analysis/Help.svg")));
  iHelp->setIconSize(QSize(24, 24));
  iHelp->setAutoRaise(true);
  iHelp->setToolTip(QStringLiteral("Open help section in web browser"));
  iHelp->setAccessibleName(QStringLiteral("Help"));
  bStop = new QPushButton(QStringLiteral("Exit"), this);
  bStop->setObjectName(QStringLiteral("bStop"));
  bottom->addWidget(iHelp);
  bottom->addStretch(1);
  bottom->addWidget(bStop);
  outer->addLayout(bottom);

  // The combo box is still empty, so no change signal fires during construction. That matters
  // because cbPrioPointChange calls virtual methods of the derived class, which is not built yet.
  connect(cbPrioPoint, &QComboBox::currentIndexChanged, this, [this] { cbPrioPointChange(); });
  connect(bStart, &QPushButton::clicked, this, [this] { bStartClick(); });
  connect(bStop, &QPushButton::clicked, this, [this] { bStopClick(); });
  connect(iHelp, &QToolButton::clicked, this, [this] { iHelpClick(); });
  setTabOrder(cbPrioPoint, cbFastMode);
  setTabOrder(cbFastMode, bStart);
}

TNorvaneAnalysisDialog::~TNorvaneAnalysisDialog() = default;

// Climbs from Node to its project. Types greater than NPTNODE_PROJECT are taken to lie below a
// project, so the loop depends on the order of that enum; GetParent replaces node and returns the
// new type.
std::shared_ptr<INorvanePTProjectNode> TNorvaneAnalysisDialog::ProjectOf(const std::shared_ptr<INorvanePTNode>& Node) {
  if (!Node) return nullptr;
  std::shared_ptr<INorvanePTNode> node = Node;
  TNorvanePTNodeType type = node->GetNodeType();
  while (type > NPTNODE_PROJECT) type = node->GetParent(node);
  // The climb may also end above project level, or Node may have started there; such nodes have no
  // project to return.
  if (type != NPTNODE_PROJECT || !node) return nullptr;
  return std::static_pointer_cast<INorvanePTProjectNode>(node);
}

// TDateTime counts days, so the factor is the seconds of a day. The small addend absorbs
// floating-point error: 59.9999999 s would be cut to 59 and becomes 60, while 59.5 s stays 59.
int64_t TNorvaneAnalysisDialog::SecondsBetween(TDateTime From, TDateTime To) {
  return static_cast<int64_t>(std::trunc((To - From) * 86400.0 + 1e-6));
}

// Without a Scheduler there is no completion time, and the duration reads 0 s.
QString TNorvaneAnalysisDialog::ExistingAnalysisText(const TStoredRun& Run, bool WithMode) {
  const int64_t seconds = Run.Scheduler ? SecondsBetween(Run.Timestamp, Run.Scheduler->ScedulerCompleteTimestamp) : 0;
  QString text = QStringLiteral("Last analysis was done ") + DisplayDate(Run.Timestamp) +
                 QLatin1Char(' ') + QString::fromStdString(FormatTime(Run.Timestamp));
  if (WithMode) text += QStringLiteral(" in ") + (Run.Mode == 1 ? QStringLiteral("fast mode") : QStringLiteral("normal mode"));
  return text + QStringLiteral(" and took ") + QString::number(seconds) + QStringLiteral(" s.");
}

void TNorvaneAnalysisDialog::Debug(const QString& Line) { mDebug->appendPlainText(Line); }

// Parent owns both widgets; the frame is also kept in MarkDownTool. The text goes in before the
// memo is bound and UpdateMarkDown is called, so there is something to format.
QPlainTextEdit* TNorvaneAnalysisDialog::AddInfoMemo(QWidget* Parent, QVBoxLayout* Layout, const QString& MarkDown) {
  auto* memo = new QPlainTextEdit(Parent);
  memo->setObjectName(QStringLiteral("mInfo"));
  memo->setReadOnly(true);
  memo->setPlainText(MarkDown);
  MarkDownTool = new TMarkDownToolsFrame(Parent);
  MarkDownTool->setObjectName(QStringLiteral("MarkDownTool"));
  Layout->addWidget(MarkDownTool);
  Layout->addWidget(memo, 1);
  MarkDownTool->BindMemo(memo);
  MarkDownTool->SetNoEdit(true);
  MarkDownTool->UpdateMarkDown();
  // Read-only text: the tool bar would offer only an edit button that does nothing.
  MarkDownTool->hide();
  return memo;
}

// Null for an index outside the box, including -1 for no selection.
std::shared_ptr<INorvanePTMilestoneNode> TNorvaneAnalysisDialog::PrioPointAt(int Index) const {
  if (Index < 0 || Index >= cbPrioPoint->count()) return nullptr;
  return cbPrioPoint->itemData(Index).value<std::shared_ptr<INorvanePTMilestoneNode>>();
}

// SelectedNode may come from the board and be a project or another node. The type test makes the
// cast valid and gives null for those.
std::shared_ptr<INorvanePTMilestoneNode> TNorvaneAnalysisDialog::SelectedPrioPoint() const {
  if (!SelectedNode || SelectedNode->GetNodeType() != NPTNODE_MILESTONE) return nullptr;
  return std::static_pointer_cast<INorvanePTMilestoneNode>(SelectedNode);
}

// Leaves the box filled but with nothing selected, so the caller has to choose an entry.
void TNorvaneAnalysisDialog::FillPrioPoints(const std::shared_ptr<INorvanePTProjectNode>& Project) {
  std::vector<std::shared_ptr<INorvanePTMilestoneNode>> found;
  CollectPrioPoints(Project, found);
  // The lowest priority number comes first; equal numbers keep their tree order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a->GetMilestoneItem()->GetPriority() < b->GetMilestoneItem()->GetPriority();
  });
  // Clearing the box and adding a first item would change the current index and send signals, and
  // cbPrioPointChange would then overwrite SelectedNode before PrepareForProject has read it.
  const QSignalBlocker blocker(cbPrioPoint);
  cbPrioPoint->clear();
  for (const auto& node : found) {
    cbPrioPoint->addItem(QString::fromStdString(node->GetMilestoneItem()->GetMilestoneName()), QVariant::fromValue(node));
  }
  // Makes the caller's setCurrentIndex a real change even for entry 0. If 0 were already current,
  // no signal would follow and SelectedNode would not be set.
  cbPrioPoint->setCurrentIndex(-1);
}

// A missing board or active project gives false without a message. The node selected on the board
// is stored before PrepareForProject, which tries to preselect it.
bool TNorvaneAnalysisDialog::PrepareForBoard(const std::shared_ptr<INorvaneModelStore>& ModelStore,
                                             INorvaneAnalysisPlanBoard* Board) {
  DR = ModelStore;
  VisualPlanModel = Board;
  if (Board == nullptr) return false;
  SelectedNode = Board->GetSelectedNode();
  const std::shared_ptr<INorvanePTProjectNode> project = Board->GetActiveProject();
  if (!project) return false;
  return PrepareForProject(project);
}

// Returns false after a message when the project is not scheduled or has no open prio point. On
// success an entry is selected, SelectedNode is that entry's node and a stored result is on
// display.
bool TNorvaneAnalysisDialog::PrepareForProject(const std::shared_ptr<INorvanePTProjectNode>& Project) {
  const auto& projectItem = Project->GetProjectItem();
  if (!projectItem || !IsScheduledStatus(projectItem->GetPrjStatus())) {
    ShowOkMessage(TQuillonMessageKind::Information,
                  AnalysisName() + QStringLiteral(" analysis can only be done on scheduled projects."), this);
    return false;
  }
  FillPrioPoints(Project);

  // The selected prio point, else the stored result's, else the first.
  const TStoredRun stored = StoredRun();
  // The local copy in stored keeps this raw pointer valid during the search. A stored result from
  // another project matches no entry, and entry stays 0.
  const INorvanePTNode* wanted = SelectedPrioPoint() ? SelectedNode.get() : stored.PrioPointNode.get();
  int entry = 0;
  for (int i = 0; wanted != nullptr && i < cbPrioPoint->count(); ++i) {
    if (PrioPointAt(i)->IsSame(wanted)) {
      entry = i;
      break;
    }
  }
  if (cbPrioPoint->count() == 0) {
    ShowOkMessage(TQuillonMessageKind::Information,
                  AnalysisName() +
                      QStringLiteral(" analysis can only be done on scheduled projects with at least one prio point."),
                  this);
    return false;
  }
  // Fires cbPrioPointChange, which sets SelectedNode and the line about an existing analysis. The
  // calls below compare against SelectedNode and have to come after it.
  cbPrioPoint->setCurrentIndex(entry);
  FollowStoredMode();
  if (stored.PrioPointNode) {
    ShowStoredResultNote();
    ShowStoredResult();
  } else {
    lProgress->clear();
  }
  // Comes last because it clears the progress text again in dialogs that show no progress when
  // idle.
  FinishPreparation(Project);
  return true;
}

// The combo box is hidden but keeps its selection, from which SelectedNode was set.
void TNorvaneAnalysisDialog::ShowFixedPrioPoint(const INorvanePTMilestoneNode& PrioPoint) {
  cbPrioPoint->hide();
  lPrioPointCaption->hide();
  lPrioPointName->setText(QString::fromStdString(PrioPoint.GetMilestoneItem()->GetMilestoneName()));
  lPrioPointName->show();
  lPrioPointLabel->show();
  forPrioPoint_ = true;
}

// Takes over the stored run's mode if that run was for the selected prio point; otherwise the
// check box stays as it is.
void TNorvaneAnalysisDialog::FollowStoredMode() {
  const TStoredRun stored = StoredRun();
  if (stored.PrioPointNode && stored.PrioPointNode->IsSame(SelectedNode)) cbFastMode->setChecked(stored.Mode == 1);
}

// For the selected prio point a complete result needs no note. A result without a Scheduler counts
// as incomplete, and one for another prio point is named by its path.
void TNorvaneAnalysisDialog::ShowStoredResultNote() {
  const TStoredRun stored = StoredRun();
  if (!stored.PrioPointNode) {
    lProgress->clear();
    return;
  }
  if (stored.PrioPointNode->IsSame(SelectedNode)) {
    lProgress->setText(stored.Scheduler ? QString() : QStringLiteral("INCOMPLETE RESULTS"));
    return;
  }
  const QString path = QString::fromStdString(stored.PrioPointNode->GetNamePath(true));
  lProgress->setText((stored.Scheduler ? QStringLiteral("Result of previous analysis for ")
                                       : QStringLiteral("INCOMPLETE Result of previous analysis for ")) +
                     path);
}

void TNorvaneAnalysisDialog::FinishPreparation(const std::shared_ptr<INorvanePTProjectNode>& Project) {
  NorvaneObjectDialog_LoadStyle();
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  // Also used for the indicator's background below, even when the dialog itself is not filled.
  QColor fill = QColor::fromRgba(style.FillColor);
  if (style.UseFill) {
    // Without transparency the alpha part of the configured colour is overridden, so the dialog is
    // painted opaque.
    if (!style.UseTransparency) fill.setAlpha(255);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, fill);
    setPalette(palette);
    setAutoFillBackground(true);
  }
  if (Project && Project->GetProjectItem()) {
    lProjectName->setText(QString::fromStdString(Project->GetProjectItem()->GetPrjName()));
  }
  // Has to come before the colour is read from the configuration on the next line.
  GlobalStyleConfig().CheckInit();
  MonteCarloProgressIndicator->SetFrontColor(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Green));
  MonteCarloProgressIndicator->SetBGColor(fill);
  iHelp->setVisible(!HelpAddress().isEmpty());
  if (!ShowsProgressWhenIdle()) {
    LayoutProgress->hide();
    lProgress->clear();
  }
}

void TNorvaneAnalysisDialog::cbPrioPointChange() {
  const int index = cbPrioPoint->currentIndex();
  // An index of -1 means an empty selection; SelectedNode then keeps its last value.
  if (index < 0) return;
  SelectedNode = PrioPointAt(index);
  // The details come from StoredRun, which describes one run, so they are shown only if that run
  // belongs to this node.
  if (HasStoredResult(SelectedNode.get())) {
    lExistingAnalysis->setText(ExistingAnalysisText(StoredRun(), ExistingAnalysisNamesMode()));
  } else {
    lExistingAnalysis->clear();
  }
}

// Starts a run for the selected prio point and puts the dialog into its running state. The
// controls are locked only once the run is known to have started, so a refused start leaves them
// usable.
void TNorvaneAnalysisDialog::bStartClick() {
  // A criticality run still held by the store goes before any new analysis.
  NorvaneAnalysis_AbortCriticality();
  const std::shared_ptr<INorvanePTMilestoneNode> prioPoint = SelectedPrioPoint();
  if (!prioPoint) {
    Debug(QStringLiteral("No prio point selected "));
    return;
  }
  // ProgressCallback drops notices unless SchedulerIsRunning is set and runAbandoned_ is clear, so
  // the flags are set before the start function gets the callback.
  SchedulerIsRunning = true;
  runFailed_ = false;
  runFailure_.clear();
  runAbandoned_ = false;
  MonteCarloProgressIndicator->SetActive(true);
  MonteCarloProgressIndicator->SetValue(0);
  // A run that really starts changes the serial. Comparing it after the call tells a started run
  // from a refused one, whatever step count was returned.
  const uint64_t serialBefore = StoredRun().RunSerial;
  // The callback may be called after the dialog is gone; the guarded pointer is null by then and
  // the notice is ignored.
  QPointer<TNorvaneAnalysisDialog> self(this);
  StepTotal = StartAnalysis(
      prioPoint, [self](float Value) { if (self) self->ProgressCallback(Value); }, cbFastMode->isChecked());
  StepCounter = 0;
  Debug(StartFunctionName() + QStringLiteral(": ") + QString::number(StepTotal));
  if (StoredRun().RunSerial == serialBefore) {
    // The start function refused the prio point: no notice will come.
    SchedulerIsRunning = false;
    MonteCarloProgressIndicator->SetActive(false);
    MonteCarloProgressIndicator->SetValue(0);
    ShowOkMessage(TQuillonMessageKind::Information,
                  QStringLiteral("The analysis could not be started for this prio point."), this);
    return;
  }
  // Unlocked again by BackToIdle after a failure. After a completed run they stay locked, and
  // ShowRunCompleted hides the start button.
  bStart->setEnabled(false);
  cbFastMode->setEnabled(false);
  cbPrioPoint->setEnabled(false);
  LayoutProgress->show();
  // One more than StepTotal, the same total that CountStep uses.
  lProgress->setText(QStringLiteral("0 / ") + QString::number(StepTotal + 1));
  OnRunStarted();
}

// With a StepTotal of 4 there are 5 steps: the first gives 1 / 5 = 20 %, the fifth 100 %, which
// also stops the indicator's activity.
void TNorvaneAnalysisDialog::CountStep() {
  ++StepCounter;
  const float fraction = static_cast<float>(StepCounter) / static_cast<float>(StepTotal + 1);
  MonteCarloProgressIndicator->SetActive(fraction < 1);
  MonteCarloProgressIndicator->SetValue(fraction);
  MonteCarloProgressIndicator->setToolTip(QStringLiteral("MonteCarlo simulation ") +
                                          QString::fromStdString(FormatFloat(fraction * 100.0, 0)) +
                                          QStringLiteral(" %"));
  lProgress->setText(QString::number(StepCounter) + QStringLiteral(" / ") + QString::number(StepTotal + 1));
}

// Handles the notices of a run: a failure is remembered, a step is shown and counted, and the end
// notice closes the run. Afterwards the board and the caller are refreshed, then the derived class
// gets its turn. The failure notice leaves SchedulerIsRunning set, since the end notice that
// follows would otherwise be dropped by the first test.
void TNorvaneAnalysisDialog::ProgressCallback(float Value) {
  // Catches notices that arrive after Exit has abandoned the run or after the run has ended.
  if (runAbandoned_ || !SchedulerIsRunning) return;
  if (Value == kNorvaneAnalysis_ProgressFailed) {
    // Shown at the end notice, which follows: a message box here would let that notice in while
    // it waits.
    runFailed_ = true;
    const TStoredRun stored = StoredRun();
    // Copied now, so the text is still there when the end notice shows it.
    runFailure_ = stored.Scheduler ? QString::fromStdString(stored.Scheduler->GetLastRunError()) : QString();
    return;
  }
  Debug(QStringLiteral("Progress ") + QString::number(static_cast<double>(Value), 'g', 7));
  if (Value != kNorvaneScheduler_ProgressDone) {
    // The hook comes before the count, so it sees StepCounter as 0 at the first notice; the
    // key-person dialog depends on that.
    OnStepNotice(Value);
    CountStep();
  } else {
    if (CountsEndNotice()) CountStep();
    // Cleared before the result is shown, so closing the dialog from then on asks no question and
    // discards nothing.
    SchedulerIsRunning = false;
  }
  if (VisualPlanModel != nullptr) VisualPlanModel->Refresh();
  if (RefreshCallback) RefreshCallback();
  if (Value == kNorvaneScheduler_ProgressDone) {
    if (runFailed_) {
      ShowRunFailure();
    } else {
      OnRunCompleted();
    }
  }
  // Called for step and end notices, also after a failed run, so the derived class can show what
  // has been calculated so far.
  OnAfterNotice();
}

void TNorvaneAnalysisDialog::ShowRunFailure() {
  // The controls are released before the message box blocks, so the dialog is ready for another
  // start once it is closed.
  BackToIdle();
  lProgress->setText(QStringLiteral("The analysis failed."));
  ShowOkMessage(TQuillonMessageKind::Error,
                QStringLiteral("The analysis failed: ") +
                    (runFailure_.isEmpty() ? QStringLiteral("unknown error") : runFailure_),
                this);
}

// Resets the controls but leaves the progress text to the caller.
void TNorvaneAnalysisDialog::BackToIdle() {
  MonteCarloProgressIndicator->SetActive(false);
  MonteCarloProgressIndicator->SetValue(0);
  bStart->setEnabled(true);
  cbFastMode->setEnabled(true);
  cbPrioPoint->setEnabled(true);
}

// Hides the start row, so no second run can be started from this dialog, and replaces the step
// count by a summary. The time runs from the stored Timestamp to now, and so includes delivery of
// the last notice.
void TNorvaneAnalysisDialog::ShowRunCompleted() {
  LayoutStart->hide();
  LayoutProgress->hide();
  lExistingAnalysis->hide();
  MonteCarloProgressIndicator->SetActive(false);
  MonteCarloProgressIndicator->SetValue(1);
  lProgress->setText(QStringLiteral("Analysis Completed. (") + QString::number(StepCounter) + QStringLiteral(" / ") +
                     QString::number(StepTotal + 1) + QStringLiteral(" steps in ") +
                     QString::number(SecondsBetween(StoredRun().Timestamp, Now())) + QStringLiteral(" s)"));
  SetWidgetBold(lProgress);
  QApplication::beep();
}

// Serves the Exit button and a confirmed close. Without a running analysis it just closes, and the
// stored result stays.
void TNorvaneAnalysisDialog::bStopClick() {
  if (SchedulerIsRunning) {
    // Set before AbandonRun so that notices still arriving are ignored while the results are being
    // cleared.
    runAbandoned_ = true;
    AbandonRun();
    // Follows AbandonRun, so the board and the caller redraw without the discarded results.
    if (VisualPlanModel != nullptr) VisualPlanModel->Refresh();
    if (RefreshCallback) RefreshCallback();
    SchedulerIsRunning = false;
    MonteCarloProgressIndicator->SetActive(false);
  }
  Debug(QStringLiteral("Analysis aborted!"));
  // exec returns this code for each Exit, whether or not a run was active.
  done(kNorvaneAnalysisDialog_Aborted);
}

// Escape and the window's close button arrive here. While a run is active the dialog closes only
// if the user agrees; otherwise it stays open and the run goes on.
void TNorvaneAnalysisDialog::reject() {
  if (!SchedulerIsRunning) {
    QDialog::reject();
    return;
  }
  if (AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("Do you want to abort the running analysis?"), this)) {
    // SchedulerIsRunning is tested again in there, so if the run ended while the question was
    // open, its result is kept and the dialog just closes.
    bStopClick();
  }
}

void TNorvaneAnalysisDialog::iHelpClick() {
  const QUrl url = NorvaneAnalysisDialog_HelpUrl(HelpFragment());
  if (!url.isEmpty() && OpenHelp) OpenHelp(url);
}

}  // namespace quillon
