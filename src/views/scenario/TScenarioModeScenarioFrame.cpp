/*
 * Runs the scenario page: the active scenario with its fields and changes on the left, the grid of
 * all scenarios on the right, and the scheduler and reload buttons above. Most actions take the
 * same path: ask the user, call an operation from ScenarioModeOperations, show its error text if
 * there is one, set the scenario level, then Reload. The reload reads in the background and ends
 * in RefreshAfterReload, which rebinds the project tree and refills the page. While it runs,
 * reloading_ keeps a second reload or a scheduler run from starting.
 */
#include "views/scenario/TScenarioModeScenarioFrame.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvaneDataItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/scenario/NorvaneScenarioDialog.h"
#include "views/scenario/ScenarioModeChangeList.h"
#include "views/scenario/ScenarioModeOperations.h"
#include "views/scenario/TScenarioModeOpenFrame_ScenarioGridHandler.h"
#include "widgets/MessageService.h"
#include "widgets/TQZK_ProgressIndicator.h"

namespace quillon {

namespace {

QPushButton* MakeActionButton(const QString& Text, const char* Name, QWidget* Parent)
{
  auto* button = new QPushButton(Text, Parent);
  button->setObjectName(QLatin1String(Name));
  button->setMinimumHeight(22);
  return button;
}

QLabel* MakeTitle(const QString& Text, const char* Name, QWidget* Parent)
{
  auto* label = new QLabel(Text, Parent);
  label->setObjectName(QLatin1String(Name));
  QFont font = label->font();
  font.setPointSizeF(14);
  label->setFont(font);
  return label;
}

// The white panels the two halves of the page sit on.
void MakeWhitePanel(QWidget* Panel)
{
  QPalette palette = Panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  Panel->setPalette(palette);
  Panel->setAutoFillBackground(true);
}

// A null scenario gives an empty pair of quotes, so callers can build their question without a
// check of their own.
QString Quoted(const std::shared_ptr<INorvaneTempScenarioItem>& Scenario)
{
  return QStringLiteral("\"") + (Scenario != nullptr ? QString::fromStdString(Scenario->GetName()) : QString()) + QStringLiteral("\"");
}

}  // namespace

TScenarioModeScenarioFrame::TScenarioModeScenarioFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Scenario"), Parent)
{
  setObjectName(QStringLiteral("TScenarioModeScenarioFrame"));
  // The page places its own heading, lPageHeader, in the top bar.
  SetShowsTitle(false);
  BuildLayout();
}

// Called once by the constructor, before there is a registry. It only makes and connects widgets,
// so buttons that need a selection start disabled and the handlers have to cope with a null dr_
// until Populate has run.
void TScenarioModeScenarioFrame::BuildLayout()
{
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 0, 8, 8);
  page->setSpacing(4);

  // Top bar: the page's name in the middle, the reload button at the right.
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  // Balances the two buttons of 39 pixels each at the right end (2 × 39 = 78), so that the heading
  // stays about in the middle of the page.
  top->addSpacing(78);
  top->addStretch(1);
  auto* headerColumn = new QVBoxLayout;
  headerColumn->setSpacing(0);
  auto* header = new QLabel(QStringLiteral("Scenario"), this);
  header->setObjectName(QStringLiteral("lPageHeader"));
  header->setAlignment(Qt::AlignCenter);
  // The page heading as every page has it.
  QFont headerFont = header->font();
  headerFont.setPixelSize(20);
  headerFont.setBold(true);
  header->setFont(headerFont);
  headerColumn->addWidget(header);
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  // The lower limits keep the indicator drawable when the style holds zero or negative values: at
  // least one ball, with a diameter of at least 4.
  MonteCarloProgressIndicator = new TQZK_ProgressIndicator(this, std::max(1, style.ProgressIndicator_BallCount),
                                                           float(std::max(4, style.ProgressIndicator_Diameter)));
  MonteCarloProgressIndicator->setObjectName(QStringLiteral("MonteCarloProgressIndicator"));
  MonteCarloProgressIndicator->setFixedSize(std::max(40, style.ProgressIndicator_Width), 16);
  MonteCarloProgressIndicator->SetLineWidth(float(style.ProgressIndicator_LineWidth));
  MonteCarloProgressIndicator->SetFrontColor(QColor::fromRgba(style.ColorQZK_Green));
  MonteCarloProgressIndicator->SetBGColor(QColor::fromRgba(ScenarioBackgroundColor()));
  MonteCarloProgressIndicator->UpdateSpacing();
  // Hiding by opacity instead of hide() keeps the indicator's place in the layout, so the heading
  // does not jump when a run starts or ends.
  progressOpacity_ = new QGraphicsOpacityEffect(MonteCarloProgressIndicator);
  progressOpacity_->setOpacity(0);
  MonteCarloProgressIndicator->setGraphicsEffect(progressOpacity_);
  // Fades the indicator out over 3 seconds. OnSchedulerUpdate starts it after a run and stops it
  // when a new run reports.
  progressHideAnimation_ = new QPropertyAnimation(progressOpacity_, "opacity", this);
  progressHideAnimation_->setStartValue(1.0);
  progressHideAnimation_->setEndValue(0.0);
  progressHideAnimation_->setDuration(3000);
  headerColumn->addWidget(MonteCarloProgressIndicator, 0, Qt::AlignHCenter);
  top->addLayout(headerColumn);
  top->addStretch(1);
  iRecalcBtn = new QToolButton(this);
  iRecalcBtn->setObjectName(QStringLiteral("iRecalcBtn"));
  iRecalcBtn->setToolTip(QStringLiteral("Run Scheduler [CTRL+S]"));
  iRecalcBtn->setAccessibleName(QStringLiteral("Run Scheduler"));
  iRecalcBtn->setAutoRaise(true);
  iRecalcBtn->setIconSize(QSize(33, 33));
  iRecalcBtn->setIcon(QIcon(QStringLiteral(":/views/scenario/recalc.svg")));
  iRecalcBtn->setFixedSize(39, 41);
  top->addWidget(iRecalcBtn);
  connect(iRecalcBtn, &QToolButton::clicked, this, [this] { RunScheduler(); });
  iReloadBtn = new QToolButton(this);
  iReloadBtn->setObjectName(QStringLiteral("iReloadBtn"));
  iReloadBtn->setToolTip(QStringLiteral("Update data from server [CTRL+R]"));
  iReloadBtn->setAccessibleName(QStringLiteral("Update data from server"));
  iReloadBtn->setAutoRaise(true);
  iReloadBtn->setIconSize(QSize(33, 33));
  iReloadBtn->setIcon(QIcon(QStringLiteral(":/views/scenario/reload.svg")));
  iReloadBtn->setFixedSize(39, 41);
  top->addWidget(iReloadBtn);
  // The two buttons glow while their signal is raised (a schedule to run, data to read).
  RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(iRecalcBtn)}, NorvaneGlobalState_RECALC);
  RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(iReloadBtn)}, NorvaneGlobalState_RELOAD);
  page->addLayout(top);

  // One turn takes half a second. Reload sets the loop count to -1 to keep it turning;
  // RefreshAfterReload sets it to 1, which lets the animation end at 360 degrees, where the icon
  // is upright again.
  reloadRotateAnimation_ = new QVariantAnimation(this);
  reloadRotateAnimation_->setStartValue(0.0);
  reloadRotateAnimation_->setEndValue(360.0);
  reloadRotateAnimation_->setDuration(500);
  reloadRotateAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(reloadRotateAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Angle) {
    // Drawn from the resource at each step and not from the button's current icon, so that blur
    // from turning a turned picture cannot add up. The pixmap has the screen's pixel ratio to stay
    // sharp on a scaled display.
    const QPixmap source = QIcon(QStringLiteral(":/views/scenario/reload.svg")).pixmap(QSize(33, 33), devicePixelRatioF());
    QPixmap turned(source.size());
    turned.setDevicePixelRatio(source.devicePixelRatio());
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half of the 33-pixel icon. Both pixmaps carry the same pixel ratio, so the coordinates are
    // logical ones and hold at any scaling: moving to the centre, rotating and moving back turns
    // the picture about its middle.
    const QPointF centre(16.5, 16.5);
    painter.translate(centre);
    painter.rotate(Angle.toDouble());
    painter.translate(-centre);
    painter.drawPixmap(0, 0, source);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    iReloadBtn->setIcon(QIcon(turned));
  });
  connect(iReloadBtn, &QToolButton::clicked, this, [this] { Reload(); });

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter"));
  // Neither half can be dragged down to nothing; each stops at its minimum width.
  splitter->setChildrenCollapsible(false);
  page->addWidget(splitter, 1);

  // Left: the active scenario and its changes.
  leftLayout_ = new QWidget(splitter);
  leftLayout_->setObjectName(QStringLiteral("rLeftBG"));
  leftLayout_->setMinimumWidth(350);
  MakeWhitePanel(leftLayout_);
  auto* left = new QVBoxLayout(leftLayout_);
  left->setContentsMargins(10, 8, 10, 8);
  auto* leftTop = new QHBoxLayout;
  auto* info = new QVBoxLayout;
  info->addWidget(MakeTitle(QStringLiteral("Active Scenario"), "lActiveScenario", leftLayout_));
  eScenarioName = new QLineEdit(leftLayout_);
  eScenarioName->setObjectName(QStringLiteral("eScenarioName"));
  eScenarioName->setPlaceholderText(QStringLiteral("Scenario Name"));
  eScenarioName->setAccessibleName(QStringLiteral("Scenario Name"));
  QFont nameFont = eScenarioName->font();
  nameFont.setPointSizeF(14);
  eScenarioName->setFont(nameFont);
  info->addWidget(eScenarioName);
  auto* descriptionLabel = new QLabel(QStringLiteral("Description"), leftLayout_);
  descriptionLabel->setObjectName(QStringLiteral("lDescription"));
  info->addWidget(descriptionLabel);
  mDescription = new QPlainTextEdit(leftLayout_);
  mDescription->setObjectName(QStringLiteral("mDescription"));
  mDescription->setAccessibleName(QStringLiteral("Description"));
  // Tab leaves the field instead of writing a tab character, and leaving it is what saves the
  // description.
  mDescription->setTabChangesFocus(true);
  mDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  descriptionLabel->setBuddy(mDescription);
  mDescription->setMaximumHeight(100);
  info->addWidget(mDescription);
  leftTop->addLayout(info, 1);
  auto* actions = new QVBoxLayout;
  actions->setSpacing(10);
  bExitScenario = MakeActionButton(QStringLiteral("Exit Scenario Mode"), "bExitScenario", leftLayout_);
  bUseScenario = MakeActionButton(QStringLiteral("Use Scenario"), "bUseScenario", leftLayout_);
  bCloneScenario = MakeActionButton(QStringLiteral("Clone Scenario"), "bCloneScenario", leftLayout_);
  bNewScenario = MakeActionButton(QStringLiteral("New Scenario"), "bNewScenario", leftLayout_);
  bDeleteScenario = MakeActionButton(QStringLiteral("Delete Scenario"), "bDeleteScenario", leftLayout_);
  for (auto* button : {bExitScenario, bUseScenario, bCloneScenario, bNewScenario, bDeleteScenario}) {
    button->setMinimumWidth(150);
    actions->addWidget(button);
  }
  actions->addStretch(1);
  leftTop->addLayout(actions);
  left->addLayout(leftTop);

  left->addWidget(MakeTitle(QStringLiteral("Changes in Active Scenario"), "lActiveScenarioChanges", leftLayout_));
  lbChangedElements = new TScenarioModeChangeList(leftLayout_);
  left->addWidget(lbChangedElements, 1);
  auto* leftBottom = new QHBoxLayout;
  leftBottom->addStretch(1);
  bDeleteChange = MakeActionButton(QStringLiteral("Delete Change"), "bDeleteChange", leftLayout_);
  bDeleteChange->setEnabled(false);
  leftBottom->addWidget(bDeleteChange);
  left->addLayout(leftBottom);

  // Right: all scenarios.
  rightLayout_ = new QWidget(splitter);
  rightLayout_->setObjectName(QStringLiteral("rRightBG"));
  rightLayout_->setMinimumWidth(300);
  MakeWhitePanel(rightLayout_);
  auto* right = new QVBoxLayout(rightLayout_);
  right->setContentsMargins(10, 8, 10, 8);
  right->addWidget(MakeTitle(QStringLiteral("All Scenarios"), "lAllScenarios", rightLayout_));
  gScenarioGrid = new QTableView(rightLayout_);
  gScenarioGrid->setObjectName(QStringLiteral("gScenarioGrid"));
  gScenarioGrid->setAccessibleName(QStringLiteral("All Scenarios"));
  right->addWidget(gScenarioGrid, 1);
  auto* rightBottom = new QHBoxLayout;
  rightBottom->addStretch(1);
  bLoadSelectedScenario = MakeActionButton(QStringLiteral("Load Selected Scenario"), "bLoadSelectedScenario", rightLayout_);
  bDeleteSelectedScenario = MakeActionButton(QStringLiteral("Delete Selected Scenario"), "bDeleteSelectedScenario", rightLayout_);
  bLoadSelectedScenario->setEnabled(false);
  bDeleteSelectedScenario->setEnabled(false);
  rightBottom->addWidget(bLoadSelectedScenario);
  rightBottom->addWidget(bDeleteSelectedScenario);
  right->addLayout(rightBottom);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({600, 600});

  connect(bExitScenario, &QPushButton::clicked, this, [this] { bExitScenarioClick(); });
  connect(bUseScenario, &QPushButton::clicked, this, [this] { bUseScenarioClick(); });
  connect(bCloneScenario, &QPushButton::clicked, this, [this] { bCloneScenarioClick(); });
  connect(bNewScenario, &QPushButton::clicked, this, [this] { bNewScenarioClick(); });
  connect(bDeleteScenario, &QPushButton::clicked, this, [this] { bDeleteScenarioClick(); });
  connect(bDeleteChange, &QPushButton::clicked, this, [this] { bDeleteChangeClick(); });
  connect(bLoadSelectedScenario, &QPushButton::clicked, this, [this] { bLoadSelectedScenarioClick(); });
  connect(bDeleteSelectedScenario, &QPushButton::clicked, this, [this] { bDeleteSelectedScenarioClick(); });
  // Comes with Enter as well as with the loss of focus, so it can arrive twice for one edit;
  // eScenarioNameExit ignores a name equal to the stored one.
  connect(eScenarioName, &QLineEdit::editingFinished, this, [this] { eScenarioNameExit(); });
  connect(mDescription, &QPlainTextEdit::textChanged, this, [this] { mDescriptionChangeTracking(); });
  // A QPlainTextEdit has no editingFinished signal, so eventFilter watches for its loss of focus
  // instead.
  mDescription->installEventFilter(this);
  connect(lbChangedElements, &QTreeWidget::itemSelectionChanged, this,
          [this] { bDeleteChange->setEnabled(!lbChangedElements->selectedItems().isEmpty()); });
  // Translates the clicked change into its node of the project tree. Nothing is shown when no
  // OnShowDescription is set or when the tree has no node for the change.
  lbChangedElements->OnRightClick = [this](const TScenarioModeChange& Change, QPoint At) {
    if (!OnShowDescription) return;
    if (const auto node = TScenarioModeChangeList::NodeOfChange(Change, apTree_.get())) OnShowDescription(node, At);
  };
  connect(lbChangedElements, &QTreeWidget::itemDoubleClicked, this, [this] {
    // After the list has finished handling the click.
    QTimer::singleShot(0, lbChangedElements, [list = lbChangedElements] { list->SelectChangesOfSameProject(); });
  });
  connect(gScenarioGrid, &QTableView::clicked, this, [this](const QModelIndex& Index) { gScenarioGridCellClick(Index.row()); });
  // Selects the row once more before loading, so that the question names the scenario that was
  // double-clicked.
  connect(gScenarioGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& Index) {
    gScenarioGridCellClick(Index.row());
    bLoadSelectedScenarioClick();
  });
  setTabOrder(eScenarioName, mDescription);
}

// Binds the page to its data and refills all of it; RefreshAfterReload calls it again with the
// same three objects. The scheduler instance is held as a plain pointer, so it must stay valid for
// as long as the page can use it.
void TScenarioModeScenarioFrame::Populate(const std::shared_ptr<INorvaneDataStore>& ModelStore,
                                          const std::shared_ptr<TNorvaneProjectTree>& ProjectTree,
                                          TNorvaneScheduler_SchedulerInstance* SchedulerInstance)
{
  dr_ = ModelStore;
  apTree_ = ProjectTree;
  schedulerInstance_ = SchedulerInstance;
  MakeGridHandler();
  // May be null although a level is set, when the registry has no such scenario;
  // ShowActiveScenario then disables the fields.
  activeScenario_ = dr_ != nullptr ? dr_->GetTempScenarioItem(GetScenarioLevel()) : nullptr;
  ShowActiveScenario();
  selectedScenario_ = nullptr;
  bLoadSelectedScenario->setEnabled(false);
  bDeleteSelectedScenario->setEnabled(false);
  if (dr_ != nullptr) lbChangedElements->Fill(*dr_, apTree_.get());
  // Off until the user selects a change; the list's itemSelectionChanged turns it on.
  bDeleteChange->setEnabled(false);
}

// Compares the text exactly. The buttons' enabled state is checked as well, so that a shortcut
// cannot do what its button would refuse at that moment.
void TScenarioModeScenarioFrame::HandleShortCut(const QString& Text)
{
  if (Text == QStringLiteral("Ctrl+R") && iReloadBtn->isEnabled()) Reload();
  if (Text == QStringLiteral("Ctrl+S") && iRecalcBtn->isEnabled()) RunScheduler();
}

// --- Scheduler runs ---

void TScenarioModeScenarioFrame::RunScheduler()
{
  // No run starts during a reload, because the read is replacing the row objects the schedule
  // would be made from.
  if (schedulerInstance_ == nullptr || reloading_ || !iRecalcBtn->isEnabled()) return;
  StartScheduleStopwatch();
  // The callback holds a QPointer, since the run may go on reporting after the page has been
  // destroyed. The stopwatch started above is stopped by the report that the run is done or has
  // failed.
  schedulerInstance_->RunPortfolioInBackground(GetToday(), GetHoursSinceDayStart(), [self = QPointer<TScenarioModeScenarioFrame>(this)](float Value) {
    if (self) self->OnSchedulerUpdate(Value);
  });
}

// Receives each report of a scheduler run. One float carries both the fraction done and the state,
// which NorvaneScheduler_ReadProgress reads out of it. The indicator is brought up to date first;
// then a value of exactly 0 stores the planned work, Done saves the calculated values, and Failed
// only stops the stopwatch.
void TScenarioModeScenarioFrame::OnSchedulerUpdate(float Value)
{
  constexpr float kExpectedPassDone = 0;
  lastProgress_ = Value;
  const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Value);
  const bool active = state == TNorvaneSchedulerRunState::Running;
  MonteCarloProgressIndicator->SetActive(active);
  // Reports that stand for a state need not lie between 0 and 1, so the value is limited for
  // display. The tooltip shows whole percents: 0.256 becomes "26 %".
  MonteCarloProgressIndicator->SetValue(std::clamp(Value, 0.0f, 1.0f));
  MonteCarloProgressIndicator->setToolTip(active ? QStringLiteral("MonteCarlo simulation ") + QString::number(std::nearbyint(Value * 100.0)) +
                                                       QStringLiteral(" %")
                                                 : QString());
  if (active) {
    // A fade left over from the run before would otherwise go on hiding the indicator while the
    // new run is shown.
    progressHideAnimation_->stop();
    progressOpacity_->setOpacity(1);
  } else if (progressOpacity_->opacity() >= 1 && progressHideAnimation_->state() != QAbstractAnimation::Running) {
    // The indicator stays for one more second and then fades. The condition above lets only a
    // fully visible indicator with no fade under way start one. The timer is tied to the
    // animation, so it lapses if the page is destroyed in the meantime.
    QTimer::singleShot(1000, progressHideAnimation_, [animation = progressHideAnimation_] { animation->start(); });
  }
  if (Value == kExpectedPassDone && dr_ != nullptr && schedulerInstance_ != nullptr && schedulerInstance_->DevSched != nullptr) {
    // The planned work of this level is replaced in one transaction, so no reader ever sees the
    // level without any planned work.
    if (const auto future = dr_->GetFutureData()) {
      // Read once and captured by value: the answer may come after the user has switched to
      // another level, and a logged failure must name the level the work was stored for.
      const int32_t level = GetScenarioLevel();
      const auto list = future->GetNewEntryList();
      // Fills the new list completely before ReplaceSchedule gets it.
      NorvaneTimelineScheduleToFutureData(schedulerInstance_->DevSched->Future, *list, *dr_, level);
      future->ReplaceSchedule(level, list, [level](bool Success) {
        if (!Success)
          LogPrint("Storing the planned work of scenario level " + std::to_string(level) + " failed.", LogPrintLevel_Error);
      });
    }
  } else if (state == TNorvaneSchedulerRunState::Done) {
    StopScheduleStopwatch();
    if (dr_ != nullptr) dr_->SaveCalculatedValues(true);
    // Rebuilds the grid on the next turn of the event loop, after the scheduler's callback has
    // returned; the call is dropped if the page is gone by then.
    QTimer::singleShot(0, this, [this] { MakeGridHandler(); });
  } else if (state == TNorvaneSchedulerRunState::Failed) {
    // Nothing of a failed run is saved.
    StopScheduleStopwatch();
  }
}

// Makes a new handler from the registry's present list. Since a new handler knows nothing of the
// old selection, the selected scenario and its two buttons are reset with it.
void TScenarioModeScenarioFrame::MakeGridHandler()
{
  using T = TScenarioModeOpenFrameColumnType;
  auto* old = gridHandler_;
  gridHandler_ = new TScenarioModeOpenFrame_ScenarioGridHandler(
      gScenarioGrid, dr_, {T::SMCT_Name, T::SMCT_CreationDate, T::SMCT_Creator, T::SMCT_Description}, this);
  // Deleted only after the new handler's constructor has put itself into the grid, so the grid
  // never holds a deleted model. This also ends the old handler's connection to the header.
  delete old;
  selectedScenario_ = nullptr;
  bLoadSelectedScenario->setEnabled(false);
  bDeleteSelectedScenario->setEnabled(false);
}

void TScenarioModeScenarioFrame::ShowActiveScenario()
{
  // Another user may have deleted the scenario: the fields are then empty and not editable.
  const QSignalBlocker blockName(eScenarioName);
  // Without this, setPlainText would raise textChanged and mDescriptionChangeTracking would cut a
  // stored description that is over the limit, just because it was shown.
  const QSignalBlocker blockDescription(mDescription);
  eScenarioName->setText(activeScenario_ != nullptr ? QString::fromStdString(activeScenario_->GetName()) : QString());
  mDescription->setPlainText(activeScenario_ != nullptr ? QString::fromStdString(activeScenario_->GetDescription()) : QString());
  eScenarioName->setEnabled(activeScenario_ != nullptr);
  mDescription->setEnabled(activeScenario_ != nullptr);
}

// Disabling the two panels disables everything inside them. The reload button is left out, since
// reloading_ already makes a second press harmless.
void TScenarioModeScenarioFrame::SetBusy(bool Busy)
{
  iRecalcBtn->setEnabled(!Busy);
  leftLayout_->setEnabled(!Busy);
  rightLayout_->setEnabled(!Busy);
}

// --- Reload ---

void TScenarioModeScenarioFrame::Reload()
{
  // The flag stays set from here until RefreshAfterReload, so pressing the button or Ctrl+R during
  // a read does nothing.
  if (dr_ == nullptr || reloading_) return;
  reloading_ = true;
  reloadRotateAnimation_->setLoopCount(-1);
  reloadRotateAnimation_->start();
  SetBusy(true);
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
  QPointer<TScenarioModeScenarioFrame> self(this);
  // The registry calls the completion on the main thread; the page may be gone by then.
  dr_->UpdateFromStorageNonBlocking(
      [self](bool) {
        // The loading state is global and outlives the page, so it has to be lowered here too;
        // otherwise it would stay raised after the page is gone.
        if (!self) {
          SetGlobalState(NorvaneGlobalState_LOADING, false);
          return;
        }
        self->RefreshAfterReload();
      },
      {});
}

// Brings the page in line with freshly read rows. The tree is updated before the page is filled,
// because the change list is built from the tree and would otherwise work on nodes still bound to
// the old rows.
void TScenarioModeScenarioFrame::RefreshAfterReload()
{
  SetGlobalState(NorvaneGlobalState_LOADING, false);
  reloadRotateAnimation_->setLoopCount(1);
  reloading_ = false;
  if (apTree_ != nullptr) {
    // The read brought new row objects: the tree's nodes take them (UpdateFrom rebinds every node
    // by id), so the nodes the other pages show (the board's symbols among them) show the plan of
    // the new scenario level, and rows it lacks are marked deleted.
    apTree_->UpdateFrom(*dr_, {});
    NorvaneProjectTree_SortTree(apTree_.get());
  }
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
  MakeGridHandler();
  ShowActiveScenario();
  // Looks up the active scenario again, as the pointer held so far is to a row from before the
  // read, and refills the list of changes.
  if (IsScenarioMode()) Populate(dr_, apTree_, schedulerInstance_);
  // Released only after everything has been refilled, so no action can start on rows from before
  // the read.
  SetBusy(false);
  // The scheduler is not run here; raising the state makes the Run Scheduler button glow and
  // leaves the run to the user.
  if (dr_->ActiveScenarioAffectsSchedule()) SetGlobalState(NorvaneGlobalState_RECALC, true);
}

// --- Scenario operations ---

void TScenarioModeScenarioFrame::bExitScenarioClick()
{
  if (!AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("Do you want to exit scenario mode?"), this)) return;
  // Results worked out for the scenario being left must not be shown for the main plan.
  NorvaneAnalysis_ClearCriticalityResults();
  // The level has to be set before Reload, since the read brings the plan of the level that is
  // set.
  SetScenarioLevel(0);
  Reload();
}

void TScenarioModeScenarioFrame::bNewScenarioClick()
{
  const int32_t id = ShowNewScenarioDialog(dr_, GetCurrentUser(), TScenarioCloneMode::NewScenario, this);
  // Without a new scenario the page stays on its level and nothing is read again.
  if (id <= 0) return;
  NorvaneAnalysis_ClearCriticalityResults();
  SetScenarioLevel(id);
  Reload();
}

void TScenarioModeScenarioFrame::bCloneScenarioClick()
{
  if (dr_ == nullptr) return;
  // Taken before the level changes, as it names the scenario whose changes are copied into the new
  // one.
  const int32_t source = GetScenarioLevel();
  const int32_t id = ShowNewScenarioDialog(dr_, GetCurrentUser(), TScenarioCloneMode::CloneScenario, this);
  if (id <= 0) return;
  if (const QString error = ScenarioMode_CloneChanges(*dr_, GetCurrentUser(), source, id); !error.isEmpty())
    ShowOkMessage(TQuillonMessageKind::Error, error, this);
  // Also reached when copying failed: the new scenario exists by then, so it is opened after the
  // message, without the copied changes.
  SetScenarioLevel(id);
  Reload();
}

void TScenarioModeScenarioFrame::bDeleteScenarioClick()
{
  if (dr_ == nullptr || activeScenario_ == nullptr) return;
  if (!AskYesNo(TQuillonMessageKind::Confirmation,
                QStringLiteral("Do you want to permanently delete scenario ") + Quoted(activeScenario_) +
                    QStringLiteral(" and exit scenario mode?"),
                this))
    return;
  // The deletion itself is separate from the question; the checks for a registry and an active
  // scenario are made above.
  DeleteActiveScenario();
}

// Needs dr_ and activeScenario_ to be set. The level goes to 0 only after the deletion succeeded,
// since the operation leaves the level alone; after a refusal the page stays in the scenario.
void TScenarioModeScenarioFrame::DeleteActiveScenario()
{
  if (const QString error = ScenarioMode_DeleteScenario(*dr_, GetCurrentUser(), activeScenario_); !error.isEmpty()) {
    ShowOkMessage(TQuillonMessageKind::Error, error, this);
    return;
  }
  NorvaneAnalysis_ClearCriticalityResults();
  SetScenarioLevel(0);
  Reload();
}

// The buttons follow the row: one outside the list gives null and turns both off.
void TScenarioModeScenarioFrame::gScenarioGridCellClick(int Row)
{
  if (gridHandler_ == nullptr) return;
  selectedScenario_ = gridHandler_->GetRowItem(Row);
  bLoadSelectedScenario->setEnabled(selectedScenario_ != nullptr);
  bDeleteSelectedScenario->setEnabled(selectedScenario_ != nullptr);
}

void TScenarioModeScenarioFrame::bLoadSelectedScenarioClick()
{
  if (selectedScenario_ == nullptr) return;
  if (!AskYesNo(TQuillonMessageKind::Confirmation,
                QStringLiteral("Do you want to load scenario ") + Quoted(selectedScenario_) + QStringLiteral(" ?"), this))
    return;
  NorvaneAnalysis_ClearCriticalityResults();
  // Uses the id and not the row object, because the reload that follows replaces the row objects
  // and remakes the grid.
  SetScenarioLevel(selectedScenario_->GetTempScenarioId());
  Reload();
}

void TScenarioModeScenarioFrame::bDeleteSelectedScenarioClick()
{
  if (dr_ == nullptr || selectedScenario_ == nullptr) return;
  // Deleting the active scenario must also leave scenario mode, so it takes the other path with
  // its own question. With scenario 7 active, selecting 7 ends at level 0, while selecting 9
  // deletes 9 and keeps level 7. Ids are compared because the two pointers may come from different
  // reads.
  if (activeScenario_ != nullptr && selectedScenario_->GetTempScenarioId() == activeScenario_->GetTempScenarioId()) {
    bDeleteScenarioClick();
    return;
  }
  if (!AskYesNo(TQuillonMessageKind::Confirmation,
                QStringLiteral("Do you want to permanently delete scenario ") + Quoted(selectedScenario_) + QStringLiteral(" ?"), this))
    return;
  if (const QString error = ScenarioMode_DeleteScenario(*dr_, GetCurrentUser(), selectedScenario_); !error.isEmpty()) {
    ShowOkMessage(TQuillonMessageKind::Error, error, this);
    return;
  }
  NorvaneAnalysis_ClearCriticalityResults();
  if (activeScenario_ != nullptr) SetScenarioLevel(activeScenario_->GetTempScenarioId());
  Reload();
}

// Writes the active scenario into the main plan, switches to level 0 and reads again. It does not
// call Reload on success, because its completion has to go on to AfterUseScenarioReload and its
// question about the used scenario.
void TScenarioModeScenarioFrame::bUseScenarioClick()
{
  if (dr_ == nullptr || !IsScenarioMode()) return;
  if (!AskYesNo(TQuillonMessageKind::Warning,
                QStringLiteral("Do you want to apply the changes made in this scenario to the main plan?"), this))
    return;
  // Remembered now, as the level is 0 by the time the completion has to find the used scenario.
  const int32_t usedLevel = GetScenarioLevel();
  // On success the page stays busy past the end of this method, until RefreshAfterReload releases
  // it.
  SetBusy(true);
  if (const QString error = ScenarioMode_UseScenario(*dr_, GetCurrentUser()); !error.isEmpty()) {
    // The main plan is as before and the scenario is still active: say so and stay.
    SetBusy(false);
    ShowOkMessage(TQuillonMessageKind::Error, error, this);
    Reload();
    return;
  }
  SetScenarioLevel(0);
  // The same preparation as in Reload, so that the button turns and no second read or scheduler
  // run can start meanwhile.
  reloading_ = true;
  reloadRotateAnimation_->setLoopCount(-1);
  reloadRotateAnimation_->start();
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
  QPointer<TScenarioModeScenarioFrame> self(this);
  dr_->UpdateFromStorageNonBlocking(
      [self, usedLevel](bool) {
        if (!self) {
          SetGlobalState(NorvaneGlobalState_LOADING, false);
          return;
        }
        self->AfterUseScenarioReload(usedLevel);
      },
      {});
}

void TScenarioModeScenarioFrame::AfterUseScenarioReload(int32_t UsedLevel)
{
  RefreshAfterReload();
  // Asked only now that the main plan holds the scenario's changes.
  if (!AskYesNo(TQuillonMessageKind::Confirmation,
                QStringLiteral("Do you want to delete the used scenario, as it now is part of the main plan?"), this))
    return;
  // Looked up by id in the newly read registry. Null means that the scenario is no longer there,
  // for example because another user deleted it, and then nothing is left to do.
  const auto used = dr_->GetTempScenarioItem(UsedLevel);
  if (used == nullptr) return;
  // The page already stands on the main plan, so a successful deletion needs only a new grid and
  // no further read.
  if (const QString error = ScenarioMode_DeleteScenario(*dr_, GetCurrentUser(), used); !error.isEmpty())
    ShowOkMessage(TQuillonMessageKind::Error, error, this);
  else
    MakeGridHandler();
}

// Undoes the selected changes on their row objects, gathered up front so that the list is not
// consulted while the registry changes.
void TScenarioModeScenarioFrame::bDeleteChangeClick()
{
  if (dr_ == nullptr) return;
  std::vector<std::shared_ptr<INorvaneDataItem>> elements;
  for (const auto& change : lbChangedElements->SelectedChanges()) elements.push_back(change.Element);
  if (!elements.empty()) {
    SetBusy(true);
    const QString error = ScenarioMode_UndoChanges(*dr_, GetCurrentUser(), elements);
    SetBusy(false);
    if (!error.isEmpty()) ShowOkMessage(TQuillonMessageKind::Error, error, this);
  }
  // Runs after an error too: changes undone before the failing one stay undone, and the page has
  // to show that.
  Reload();
}

// --- Name and description ---

void TScenarioModeScenarioFrame::eScenarioNameExit()
{
  if (dr_ == nullptr || activeScenario_ == nullptr) return;
  // Leaving the field with the name unchanged must not cause a save.
  if (eScenarioName->text().toStdString() == activeScenario_->GetName()) return;
  // Passes the stored description, not the text in the other field, so that each field saves only
  // its own edit.
  const QString error = ScenarioMode_Rename(*dr_, GetCurrentUser(), activeScenario_, eScenarioName->text(),
                                            QString::fromStdString(activeScenario_->GetDescription()));
  if (!error.isEmpty()) {
    ShowOkMessage(TQuillonMessageKind::Error, error, this);
    // Puts the row's values back into the fields, so a refused name does not stay on show as if it
    // had been taken.
    ShowActiveScenario();
    gScenarioGrid->viewport()->update();
    return;
  }
  // The model sends no signal about a rename. Repainting makes the grid ask data() again, which
  // reads the name from the row; the sort order stays as it was.
  gScenarioGrid->viewport()->update();
}

// Counterpart of eScenarioNameExit for the description, reached through eventFilter. It saves the
// new text together with the stored name.
void TScenarioModeScenarioFrame::mDescriptionExit()
{
  if (dr_ == nullptr || activeScenario_ == nullptr) return;
  if (mDescription->toPlainText().toStdString() == activeScenario_->GetDescription()) return;
  const QString error = ScenarioMode_Rename(*dr_, GetCurrentUser(), activeScenario_, QString::fromStdString(activeScenario_->GetName()),
                                            mDescription->toPlainText());
  if (!error.isEmpty()) {
    ShowOkMessage(TQuillonMessageKind::Error, error, this);
    ShowActiveScenario();
    gScenarioGrid->viewport()->update();
    return;
  }
  gScenarioGrid->viewport()->update();
}

// Only listens in: the event is passed on to the base class in each case, so the text field still
// handles its loss of focus itself.
bool TScenarioModeScenarioFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == mDescription && Event->type() == QEvent::FocusOut) mDescriptionExit();
  return TQuillonPageFrame::eventFilter(Watched, Event);
}

// Keeps the description within kScenarioDescriptionMaxLength, for typed and pasted text alike. A
// text exactly at the limit is left alone; a longer one loses its end, and a beep tells the user.
void TScenarioModeScenarioFrame::mDescriptionChangeTracking()
{
  const QString text = mDescription->toPlainText();
  if (text.size() <= kScenarioDescriptionMaxLength) return;
  // Setting the shortened text would otherwise raise textChanged and call this method again from
  // within itself.
  const QSignalBlocker block(mDescription);
  mDescription->setPlainText(text.left(kScenarioDescriptionMaxLength));
  // setPlainText moves the cursor to the start, where further typing would land in front of the
  // text.
  mDescription->moveCursor(QTextCursor::End);
  QApplication::beep();
}

}  // namespace quillon
