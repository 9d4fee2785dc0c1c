/*
 * Builds a board page with a project tree on the left, a draggable splitter and a work area on the
 * right, and routes its clicks, keys and mouse events. The constructor creates the widgets,
 * animations and connections without data. Populate then attaches the stores, the page controller,
 * the canvas and the tree controller, and may run again with new data, keeping the widgets it has
 * already made. Handlers that need these objects test for null, since input can arrive before
 * Populate. Sliding changes run in two steps: a handler starts an animation, and its finished
 * signal puts the visible state in order.
 */
#include "views/board/page/TZephraFrame.h"

// Construction, layout, the tree header tools, the splitter and the keys of the planning-board
// page; the operations live in TZephraFrameActions.cpp.

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "core/GlobalStates.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/page/TZephraWorkArea.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TTreeViewHintBubble.h"
#include "views/tree/TQuillon_ProjectTreeFilterList.h"
#include "widgets/FontSize.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/TQuillon_SearchTool.h"
#include "widgets/TRateLimitedSplitterLogic.h"

namespace quillon {

namespace {

// The top row's numbers fit together: 50 less the flow margins of 8 and 9 leaves 33, the button
// size. On the right the same 50 is the 34 of the name label plus the 16 of the line below it.
// Change one and the others have to follow.
constexpr int kTopRowHeight = 50;
constexpr int kTreeHeaderHeight = 20;
constexpr int kLeftDefaultWidth = 250;
constexpr int kButtonSize = 33;
constexpr int kToolSize = 16;

// Turns a bare icon name into a resource path: "find" becomes ":/views/board/icons/find.svg". The
// name is read as Latin-1, so it should stay plain ASCII.
QString BoardIcon(const char* Name) { return QStringLiteral(":/views/board/icons/%1.svg").arg(QLatin1String(Name)); }

// A picture button of the page: an authored SVG (nothing drawn while it is missing), a tag, a hint
// and an accessible name.
TNorvanePathIcon* MakeImageButton(QWidget* Parent, const char* Icon, const QString& Name, int Size)
{
  // The parent owns the button. Its hint is not set here: callers pass the button to SetHint, and
  // the top buttons get theirs in PopulateTopButtons and their tag at the end of BuildWidgets.
  auto* button = new TNorvanePathIcon(Parent);
  button->setObjectName(Name);
  button->SetPicture(BoardIcon(Icon), QColor(), QColor(), QSize(Size, Size), TPathIconWrapMode::Fit);
  button->setFixedSize(Size, Size);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

void SetHint(QWidget* Widget, const QString& Hint)
{
  // These buttons show only a picture, so the tooltip text also serves as the name that assistive
  // tools read out.
  Widget->setToolTip(Hint);
  Widget->setAccessibleName(Hint);
}

QVariantAnimation* MakeAnimation(QObject* Parent, int Ms, QEasingCurve::Type Curve)
{
  // The animation is owned by Parent and is not started. Its start and end values come from the
  // caller, and their type decides what valueChanged delivers: ints for widths and heights,
  // doubles for opacity and rotation.
  auto* animation = new QVariantAnimation(Parent);
  animation->setDuration(Ms);
  animation->setEasingCurve(Curve);
  return animation;
}

// The row texts of the filter pop-up, added in this order. FilterClick and FilterApplyClick hand
// the whole list to ShowProjectTreeFilter and ReadProjectTreeFilter, so look at those two before
// adding, removing or reordering an entry.
const char* const kFilterItems[] = {"Idea", "Planned", "Active", "Paused", "Done", "Ongoing", "Closed", "Show Hidden"};

}  // namespace

// Only widgets exist after construction; the controller, the canvas and the tree controller are
// still null until Populate supplies them.
TZephraFrame::TZephraFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Zephra View"), Parent)
{
  setObjectName(QStringLiteral("TZephraFrame"));
  SetShowsTitle(false);
  BuildWidgets();
}

// The wait runs in the destructor body because members are destroyed only after the body ends, so
// the page is still whole while it waits.
TZephraFrame::~TZephraFrame() { WaitForAsyncRefresh(); }

// Called once, from the constructor. The three columns go into one horizontal layout, the pop-ups
// stay outside it, and the animations and clicks are connected last, because their handlers use
// the widgets made earlier. Everything is parented to the page or to one of its children, so Qt
// deletes it along with the page.
void TZephraFrame::BuildWidgets()
{
  // The tree column at its narrowest, the splitter and a board of its least width.
  setMinimumSize(kSplitterMinSize + 4 + kSplitterMinSize, 300);
  auto* pageLayout = new QHBoxLayout(this);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);

  // --- The tree column ---
  leftLayout_ = new QWidget(this);
  leftLayout_->setObjectName(QStringLiteral("LeftLayout"));
  // The column's width is a fixed value that splitterAnimation_ rewrites on every step. The layout
  // never stretches it; the work area, added with stretch 1, takes up whatever is left.
  leftLayout_->setFixedWidth(kLeftDefaultWidth);
  auto* leftBox = new QVBoxLayout(leftLayout_);
  leftBox->setContentsMargins(0, 0, 0, 3);
  leftBox->setSpacing(0);

  auto* topLeft = new QWidget(leftLayout_);
  topLeft->setObjectName(QStringLiteral("TopLeftLayout"));
  topLeft->setFixedHeight(kTopRowHeight);
  auto* topLeftFlow = new QHBoxLayout(topLeft);
  topLeftFlow->setContentsMargins(0, 8, 0, 9);
  topLeftFlow->setSpacing(6);
  topLeftFlow->addSpacing(0);
  const std::array<std::pair<TZephraTopButtons, const char*>, 4> leftButtons{{{ZephraTopButtons_NEWPROJECT, "new-project"},
                                                                               {ZephraTopButtons_CLONEPROJECT, "clone-project"},
                                                                               {ZephraTopButtons_NEWGROUP, "new-group"},
                                                                               {ZephraTopButtons_EDITPROJECT, "edit-project"}}};
  const char* const leftNames[] = {"Image1", "Image2", "Image3", "Image4"};
  for (size_t i = 0; i < leftButtons.size(); ++i) {
    auto* button = MakeImageButton(topLeft, leftButtons[i].second, QLatin1String(leftNames[i]), kButtonSize);
    topButtons_[leftButtons[i].first] = button;
    topLeftFlow->addWidget(button);
  }
  // The layout's own spacing of 6 is added to this spacer, so the gap before the scenario button
  // comes to 33 + 6 = 39 pixels.
  topLeftFlow->addSpacing(39 - 6);
  topButtons_[ZephraTopButtons_SCENARIO] = MakeImageButton(topLeft, "scenario-mode", QStringLiteral("Image6"), kButtonSize);
  topLeftFlow->addWidget(topButtons_[ZephraTopButtons_SCENARIO]);
  topLeftFlow->addStretch(1);
  leftBox->addWidget(topLeft);

  treeHeaderLayout_ = new QWidget(leftLayout_);
  treeHeaderLayout_->setObjectName(QStringLiteral("TreeHeaderLayout"));
  treeHeaderLayout_->setFixedHeight(kTreeHeaderHeight);
  treeHeaderLayout_->setAutoFillBackground(true);
  // The tree header has no layout, so its tools sit at fixed x positions. At y 2 a 16 pixel tool
  // leaves 2 pixels above and below it in the 20 pixel header. A new tool needs a free range:
  // iFind_ covers 5 to 21 and iFilter_ starts at 26.
  const auto tool = [this](const char* Icon, const char* Name, const QString& Hint, int X) {
    auto* button = MakeImageButton(treeHeaderLayout_, Icon, QLatin1String(Name), kToolSize);
    SetHint(button, Hint);
    button->move(X, 2);
    return button;
  };
  iFind_ = tool("find", "iFind", QStringLiteral("Search"), 5);
  iFilter_ = tool("filter", "iFilter", QStringLiteral("Filter"), 26);
  iStriped_ = tool("striped", "iStriped", QStringLiteral("Striped background"), 50);
  rDecWidth_ = new TNorvanePathIcon(treeHeaderLayout_);
  rDecWidth_->setObjectName(QStringLiteral("rDecWidth"));
  SetChevronLeftIcon(rDecWidth_);
  rDecWidth_->setFixedSize(kToolSize, kToolSize);
  rDecWidth_->move(109, 2);
  SetHint(rDecWidth_, QStringLiteral("Decrease tree column width"));
  rIncWidth_ = new TNorvanePathIcon(treeHeaderLayout_);
  rIncWidth_->setObjectName(QStringLiteral("rIncWidth"));
  SetChevronRightIcon(rIncWidth_);
  rIncWidth_->setFixedSize(kToolSize, kToolSize);
  // 109 + 16 = 125, so the two width buttons touch and read as a pair.
  rIncWidth_->move(125, 2);
  SetHint(rIncWidth_, QStringLiteral("Increase tree column width"));
  iPlotOptions_ = tool("plot-options", "iPlotOptions", QStringLiteral("Filter"), 151);
  iColumnsPreselect_ = tool("columns", "iColumnsPreselect", QStringLiteral("Show columns"), 220);
  leftBox->addWidget(treeHeaderLayout_);

  tvProjects_ = new QTreeView(leftLayout_);
  tvProjects_->setObjectName(QStringLiteral("tvProjects"));
  // Without mouse tracking Qt sends move events only while a button is held down, and the hint
  // bubble would not follow a hovering pointer.
  tvProjects_->setMouseTracking(true);
  // A scroll area gets its mouse, wheel and drop events on the viewport, so eventFilter has to
  // watch the viewport to see them before the tree does.
  tvProjects_->viewport()->installEventFilter(this);
  tvProjects_->viewport()->setAcceptDrops(true);
  tvProjects_->installEventFilter(this);
  leftBox->addWidget(tvProjects_, 1);
  pageLayout->addWidget(leftLayout_);

  // --- The splitter ---
  splitterLayout_ = new QWidget(this);
  splitterLayout_->setObjectName(QStringLiteral("SplitterLayout"));
  splitterLayout_->setFixedWidth(4);
  splitterLayout_->setCursor(Qt::SplitHCursor);
  splitterLayout_->installEventFilter(this);
  auto* grip = MakeImageButton(splitterLayout_, "splitter-grip", QStringLiteral("Image5"), 4);
  grip->setFixedSize(4, 24);
  // The grip lies on top of the splitter. Letting mouse events pass through it means a press on
  // the picture still reaches splitterLayout_.
  grip->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* gripBox = new QVBoxLayout(splitterLayout_);
  gripBox->setContentsMargins(0, 0, 0, 0);
  gripBox->addStretch(1);
  gripBox->addWidget(grip);
  gripBox->addStretch(1);
  pageLayout->addWidget(splitterLayout_);

  // --- The work area ---
  mainLayout_ = new QWidget(this);
  mainLayout_->setObjectName(QStringLiteral("MainLayout"));
  auto* mainBox = new QVBoxLayout(mainLayout_);
  mainBox->setContentsMargins(0, 0, 0, 0);
  mainBox->setSpacing(0);
  auto* top = new QWidget(mainLayout_);
  top->setObjectName(QStringLiteral("TopLayout"));
  top->setFixedHeight(kTopRowHeight);
  auto* topGrid = new QGridLayout(top);
  topGrid->setContentsMargins(0, 0, 0, 0);
  topGrid->setVerticalSpacing(0);
  textProjectNameHeader_ = new QLabel(QStringLiteral("No Project Selected"), top);
  textProjectNameHeader_->setObjectName(QStringLiteral("Text_ProjectNameHeader"));
  textProjectNameHeader_->setProperty("HeaderLabelStyle", true);
  textProjectNameHeader_->setAlignment(Qt::AlignCenter);
  textProjectNameHeader_->setWordWrap(false);
  textProjectNameHeader_->setTextFormat(Qt::PlainText);
  textProjectNameHeader_->setFixedHeight(34);
  // eventFilter waits for this label's resize events in order to shorten the name again for the
  // new width.
  textProjectNameHeader_->installEventFilter(this);
  // headerText_ holds the full name from here on, because the label itself may show a shortened
  // one.
  headerText_ = textProjectNameHeader_->text();
  // At least 13.5 points (18 pixels).
  QFont headerFont = ResizedFont(textProjectNameHeader_->font(), 1.5, 0, 13.5);
  headerFont.setBold(true);
  textProjectNameHeader_->setFont(headerFont);
  textProjectNameHeader_->setMinimumWidth(10);
  // With the Ignored policy the width of the text does not count in the layout. Otherwise a long
  // project name would push up the minimum width of the page.
  textProjectNameHeader_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  topGrid->addWidget(textProjectNameHeader_, 0, 0);
  textProjectSubHeader_ = new QLabel(QStringLiteral("Double click on project to select"), top);
  textProjectSubHeader_->setObjectName(QStringLiteral("Text_ProjectSubHeader"));
  textProjectSubHeader_->setAlignment(Qt::AlignCenter);
  textProjectSubHeader_->setTextFormat(Qt::PlainText);
  textProjectSubHeader_->setFixedHeight(16);
  textProjectSubHeader_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  QFont subFont = textProjectSubHeader_->font();
  subFont.setPixelSize(11);
  textProjectSubHeader_->setFont(subFont);
  subHeaderOpacity_ = new QGraphicsOpacityEffect(textProjectSubHeader_);
  subHeaderOpacity_->setOpacity(1);
  textProjectSubHeader_->setGraphicsEffect(subHeaderOpacity_);
  topGrid->addWidget(textProjectSubHeader_, 1, 0);
  progressLayout_ = new QWidget(top);
  progressLayout_->setObjectName(QStringLiteral("ProgressLayout"));
  progressLayout_->setFixedHeight(16);
  // The progress strip shares grid cell (1, 0) with the sub header, so the two overlap. Each has
  // its own opacity effect, and which one is seen depends on those opacities; the strip starts at
  // 0.
  progressOpacity_ = new QGraphicsOpacityEffect(progressLayout_);
  progressOpacity_->setOpacity(0);
  progressLayout_->setGraphicsEffect(progressOpacity_);
  topGrid->addWidget(progressLayout_, 1, 0);

  auto* right = new QWidget(top);
  right->setObjectName(QStringLiteral("RightButtonsFlowLayout"));
  auto* rightFlow = new QHBoxLayout(right);
  rightFlow->setContentsMargins(0, 8, 6, 9);
  rightFlow->setSpacing(6);
  svgCoOpView_ = MakeImageButton(right, "live-view", QStringLiteral("svgCoOpView"), kButtonSize);
  rightFlow->addWidget(svgCoOpView_);
  const std::array<std::tuple<TZephraTopButtons, const char*, const char*>, 4> rightButtons{
      {{ZephraTopButtons_PRINT, "print", "iPrintBtn"},
       {ZephraTopButtons_COPYIMAGE, "copy-image", "iCopyImgBtn"},
       {ZephraTopButtons_RECALC, "run-scheduler", "iRecalcBtn"},
       {ZephraTopButtons_RELOAD, "reload", "iReloadBtn"}}};
  for (const auto& [tag, icon, name] : rightButtons) {
    topButtons_[tag] = MakeImageButton(right, icon, QLatin1String(name), kButtonSize);
    rightFlow->addWidget(topButtons_[tag]);
  }
  // The buttons span both header rows in column 1, while column 0 takes the stretch, so the name
  // and the line below it give way when the page narrows.
  topGrid->addWidget(right, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
  topGrid->setColumnStretch(0, 1);
  mainBox->addWidget(top);

  workAreaLayout_ = new TZephraWorkArea(mainLayout_);
  workAreaOpacity_ = new QGraphicsOpacityEffect(workAreaLayout_);
  workAreaOpacity_->setOpacity(1);
  // An enabled graphics effect makes Qt render the whole work area through an offscreen pixmap.
  // The effect is therefore off at rest and has to be switched on for a flash; the finished
  // handler of opacityFlashAnimation_ turns it off again.
  workAreaOpacity_->setEnabled(false);
  workAreaLayout_->setGraphicsEffect(workAreaOpacity_);
  mainBox->addWidget(workAreaLayout_, 1);
  pageLayout->addWidget(mainLayout_, 1);

  // --- Pop-ups (children of the page, above everything when shown) ---
  rFilterSelection_ = new QFrame(this);
  rFilterSelection_->setObjectName(QStringLiteral("rFilterSelection"));
  rFilterSelection_->setAutoFillBackground(true);
  rFilterSelection_->setGeometry(28, 72, 129, 188);
  auto* filterBox = new QVBoxLayout(rFilterSelection_);
  filterBox->setContentsMargins(4, 4, 4, 4);
  lbFilterSelection_ = new QListWidget(rFilterSelection_);
  lbFilterSelection_->setObjectName(QStringLiteral("lbFilterSelection"));
  for (const char* text : kFilterItems) {
    auto* item = new QListWidgetItem(QLatin1String(text), lbFilterSelection_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  filterBox->addWidget(lbFilterSelection_, 1);
  auto* filterApply = new QPushButton(QStringLiteral("Apply"), rFilterSelection_);
  filterApply->setObjectName(QStringLiteral("bFilterApply"));
  filterApply->setFixedSize(64, 22);
  filterBox->addWidget(filterApply, 0, Qt::AlignHCenter);
  rFilterSelection_->hide();
  connect(filterApply, &QPushButton::clicked, this, [this] { FilterApplyClick(); });

  rPlotOptions_ = new QFrame(this);
  rPlotOptions_->setObjectName(QStringLiteral("rPlotOptions"));
  rPlotOptions_->setAutoFillBackground(true);
  rPlotOptions_->setGeometry(0, 72, 220, 88);
  auto* plotBox = new QVBoxLayout(rPlotOptions_);
  plotBox->setContentsMargins(4, 4, 4, 4);
  lbPlotOptions_ = new QListWidget(rPlotOptions_);
  lbPlotOptions_->setObjectName(QStringLiteral("lbPlotOptions"));
  // The order matters: PlotOptionsClick and PlotOptionsApplyClick address these rows by index, 0
  // for the work done and 1 for the highlight.
  for (const char* text : {"Show work already done", "Highlight selected project"}) {
    auto* item = new QListWidgetItem(QLatin1String(text), lbPlotOptions_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  plotBox->addWidget(lbPlotOptions_, 1);
  auto* plotApply = new QPushButton(QStringLiteral("Apply"), rPlotOptions_);
  plotApply->setObjectName(QStringLiteral("bApplyPlotOptions"));
  plotBox->addWidget(plotApply, 0, Qt::AlignHCenter);
  rPlotOptions_->hide();
  connect(plotApply, &QPushButton::clicked, this, [this] { PlotOptionsApplyClick(); });

  // --- Animations ---
  heightAnimation_ = MakeAnimation(this, 200, QEasingCurve::InOutQuad);
  connect(heightAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { treeHeaderLayout_->setFixedHeight(Value.toInt()); });
  // Calling stop() halfway does not emit finished, so when FindClick restarts the animation only
  // the last run reaches HeightAnimationFinish.
  connect(heightAnimation_, &QVariantAnimation::finished, this, [this] { HeightAnimationFinish(); });
  splitterAnimation_ = MakeAnimation(this, 200, QEasingCurve::InOutCubic);
  connect(splitterAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { leftLayout_->setFixedWidth(Value.toInt()); });
  // StartSplitterAnimation turns both scroll bars off for the slide, and they come back here. A
  // run cut short by a new one emits no finished signal, so the bars stay off until the last slide
  // ends.
  connect(splitterAnimation_, &QVariantAnimation::finished, this, [this] {
    tvProjects_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tvProjects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  });
  reloadRotateAnimation_ = MakeAnimation(this, 500, QEasingCurve::InOutQuad);
  reloadRotateAnimation_->setStartValue(0.0);
  reloadRotateAnimation_->setEndValue(360.0);
  // The reload picture turns while a reload runs and comes to rest upright.
  connect(reloadRotateAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    if (TNorvanePathIcon* reload = topButtons_[ZephraTopButtons_RELOAD]) reload->SetRotation(Value.toDouble());
  });
  connect(reloadRotateAnimation_, &QVariantAnimation::finished, this, [this] {
    if (TNorvanePathIcon* reload = topButtons_[ZephraTopButtons_RELOAD]) reload->SetRotation(0);
  });
  textOpacityAnimation_ = MakeAnimation(this, 3000, QEasingCurve::Linear);
  textOpacityAnimation_->setStartValue(0.0);
  textOpacityAnimation_->setEndValue(1.0);
  connect(textOpacityAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { subHeaderOpacity_->setOpacity(Value.toDouble()); });
  progressHideAnimation_ = MakeAnimation(this, 4000, QEasingCurve::Linear);
  // Opacity 1 for the first second, then down to 0 over three.
  progressHideAnimation_->setStartValue(1.0);
  progressHideAnimation_->setKeyValueAt(0.25, 1.0);
  progressHideAnimation_->setEndValue(0.0);
  connect(progressHideAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { progressOpacity_->setOpacity(Value.toDouble()); });
  opacityFlashAnimation_ = MakeAnimation(this, 200, QEasingCurve::InOutQuad);
  opacityFlashAnimation_->setStartValue(0.0);
  opacityFlashAnimation_->setEndValue(1.0);
  connect(opacityFlashAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { workAreaOpacity_->setOpacity(Value.toDouble()); });
  connect(opacityFlashAnimation_, &QVariantAnimation::finished, this, [this] { workAreaOpacity_->setEnabled(false); });

  // --- Clicks ---
  for (int i = 0; i < kZephraTopButtonCount; ++i) {
    const auto tag = static_cast<TZephraTopButtons>(i);
    topButtons_[i]->setProperty("tag", i);
    connect(topButtons_[i], &TNorvanePathIcon::clicked, this, [this, tag] { TopButtonClick(tag); });
  }
  connect(svgCoOpView_, &TNorvanePathIcon::clicked, this, [this] { CoOpViewClick(); });
  connect(iFind_, &TNorvanePathIcon::clicked, this, [this] { FindClick(); });
  connect(iFilter_, &TNorvanePathIcon::clicked, this, [this] { FilterClick(); });
  connect(iStriped_, &TNorvanePathIcon::clicked, this,
          [this] { tvProjects_->setAlternatingRowColors(!tvProjects_->alternatingRowColors()); });
  connect(iPlotOptions_, &TNorvanePathIcon::clicked, this, [this] { PlotOptionsClick(); });
  connect(iColumnsPreselect_, &TNorvanePathIcon::clicked, this, [this] {
    // The menu is missing until Populate has created the tree controller; in that case the click
    // does nothing and is not logged.
    if (treeCtrl_ == nullptr || treeCtrl_->ColumnsPreSelectPopupMenu() == nullptr) return;
    // The button's x is relative to the tree header, yet it is mapped through the tree. That works
    // because both fill the same column with no side margins, so their left edges line up.
    treeCtrl_->ColumnsPreSelectPopupMenu()->popup(tvProjects_->mapToGlobal(QPoint(iColumnsPreselect_->x(), 2)));
    LogUIEvent(TQuillonUIEvent::QVUIE_ZephraColumnsBtn);
  });
  connect(rDecWidth_, &TNorvanePathIcon::clicked, this, [this] { ChangeTreeColumnWidth(false); });
  connect(rIncWidth_, &TNorvanePathIcon::clicked, this, [this] { ChangeTreeColumnWidth(true); });
  rDecWidth_->installEventFilter(this);
  rIncWidth_->installEventFilter(this);
  connect(tvProjects_, &QTreeView::clicked, this, [this] { TreeClick(); });
  connect(tvProjects_, &QTreeView::doubleClicked, this, [this] { TreeDblClick(); });
}

void TZephraFrame::Populate(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvaneDataStore> DR,
                            std::shared_ptr<TNorvaneProjectTree> APTree, TZephraPageServices Services)
{
  // The stores are assigned first because the default services just below are built from dr_.
  adm_ = std::move(ADM);
  dr_ = std::move(DR);
  apTree_ = std::move(APTree);
  // Required hooks the caller left empty take the program's own services.
  const TZephraPageServices defaults = ZephraDefaultServices(dr_);
  // Only an empty hook is replaced, so a caller can override one service and leave the rest alone.
  // Hooks not listed here stay as they came and may be empty, as eventFilter expects of
  // ShowDescriptionOverlay.
  const auto fill = [](auto& Hook, const auto& Default) {
    if (!Hook) Hook = Default;
  };
  fill(Services.Rights, defaults.Rights);
  fill(Services.ScenarioLevel, defaults.ScenarioLevel);
  fill(Services.SetScenarioLevel, defaults.SetScenarioLevel);
  fill(Services.Today, defaults.Today);
  fill(Services.HoursSinceDayStart, defaults.HoursSinceDayStart);
  fill(Services.FireNamedEvent, defaults.FireNamedEvent);
  fill(Services.CreateProjectDialog, defaults.CreateProjectDialog);
  fill(Services.CloneProjectDialog, defaults.CloneProjectDialog);
  fill(Services.EditProjectDialog, defaults.EditProjectDialog);
  fill(Services.CreateGroupDialog, defaults.CreateGroupDialog);
  fill(Services.CloneProject, defaults.CloneProject);
  // The scheduler is taken from the old controller before that one is replaced, so an instance set
  // before Populate, or during an earlier run, is not lost.
  TNorvaneScheduler_SchedulerInstance* scheduler = controller_ ? controller_->SchedulerInstance() : nullptr;
  // The old controller is destroyed here. Nothing may hold on to a reference to its services
  // across this line, and the canvas and the tree controller are connected to the new one further
  // down.
  controller_ = std::make_unique<TZephraPageController>(std::move(Services), dr_, apTree_);
  controller_->SetSchedulerInstance(scheduler);

  // 1-3: the canvas and its callbacks.
  if (canvas_ == nullptr) {
    // The canvas is made once and added to the work area's layout once. Later runs reuse it and
    // only give it the new data and callbacks.
    canvas_ = new TZephraMainFrame(workAreaLayout_);
    workAreaLayout_->layout()->addWidget(canvas_);
  }
  canvas_->SetLocalConfig(controller_->Services().LocalConfig);
  canvas_->Populate(adm_, dr_, apTree_);
  canvas_->SetViewInfoTextHandler([this](const QString& Text) { textProjectSubHeader_->setText(Text); });
  canvas_->SetOnRefreshCallbacks([this] { RefreshTree(); },
                                 [this](const std::shared_ptr<INorvanePTNode>& Node) { UpdateTreeAndSelectNode(Node); });
  canvas_->SetOnSelectCallback([this](const std::shared_ptr<INorvanePTNode>& Node) { SelectNode(Node); });
  if (canvas_->VisualPlanModel() != nullptr) {
    canvas_->VisualPlanModel()->OnShowDescription = controller_->Services().ShowNodeDescriptionOverlay;
    // Rows dragged from the tree are dropped on the board's view (installed again, it stays one).
    QWidget* boardView = canvas_->VisualPlanModel()->Host->viewport();
    boardView->setAcceptDrops(true);
    boardView->installEventFilter(this);
  }

  // 4: the tree controller.
  if (treeCtrl_ == nullptr) {
    // This controller is also kept across runs, which matters because the hint bubble made below
    // holds a raw pointer to it.
    treeCtrl_ = std::make_unique<TQuillon_ProjectTreeViewCtrl>(tvProjects_, apTree_, dr_);
    treeCtrl_->AddHeadersTo(treeHeaderLayout_);
    treeCtrl_->AddPlotOptionsButton(iPlotOptions_);
    treeCtrl_->SplitterMoveCallback = [this](float X) { StartSplitterAnimation(int(std::lround(X))); };
    treeCtrl_->OnClick = [this](TQuillon_ProjectTreeViewItem*) { TreeClick(); };
  }
  // Done on every run, since the page controller is new each time even when the tree controller is
  // not.
  controller_->SetTreeViewCtrl(treeCtrl_.get());
  treeCtrl_->SchedulerInstance = scheduler;

  // 6: the rows.
  NorvaneProjectTree_SortTree(apTree_.get());
  treeCtrl_->AddNodesToTreeView(apTree_.get(), nullptr);
  RefreshTreeRows();
  // The first selection (the main window shows a project right after populating) finds the rows
  // current.
  MarkTreeRowsCurrent();

  // 7: the buttons and the state.
  PopulateTopButtons();
  // A callback reports only later changes, so the handler is called once by hand to put the
  // buttons into their first state.
  canvas_->SetOnStateChangeCallback([this] { OnStateChangeHandler(); });
  OnStateChangeHandler();

  // 9-10: the progress indicator, the glows and the scheduler warning.
  GlobalStyleConfig().CheckInit();
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  // This block must run only once: a widget can have just one layout, and repeating it would also
  // register the glows and add the warning symbol again.
  if (progressIndicator_ == nullptr) {
    // The style values are held to usable minimums: a ball count of 0 becomes 1 and a diameter of
    // 2 becomes 4. Below, a width of 10 becomes 40 in the same way.
    progressIndicator_ = new TQZK_ProgressIndicator(progressLayout_, std::max(1, style.ProgressIndicator_BallCount),
                                                    float(std::max(4, style.ProgressIndicator_Diameter)));
    progressIndicator_->setObjectName(QStringLiteral("MonteCarloProgressIndicator"));
    auto* box = new QHBoxLayout(progressLayout_);
    box->setContentsMargins(0, 0, 0, 0);
    box->addStretch(1);
    progressIndicator_->setFixedSize(std::max(40, style.ProgressIndicator_Width), 16);
    box->addWidget(progressIndicator_);
    box->addStretch(1);
    progressIndicator_->SetLineWidth(float(style.ProgressIndicator_LineWidth));
    progressIndicator_->UpdateSpacing();
    progressIndicator_->SetFrontColor(QColor::fromRgba(style.ColorQZK_Green));
    progressIndicator_->SetBGColor(QColor::fromRgba(0xFFF0F0F0));
    progressOpacity_->setOpacity(0);
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(topButtons_[ZephraTopButtons_RECALC])},
                            NorvaneGlobalState_RECALC);
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(topButtons_[ZephraTopButtons_RELOAD])},
                            NorvaneGlobalState_RELOAD);
    Quillon_SchedulerErrorGlobalSymbol_AddTo(topButtons_[ZephraTopButtons_RECALC], dr_);
  }

  // 11: the search tool.
  if (searchTool_ == nullptr) {
    searchTool_ = new TQuillon_SearchTool(treeHeaderLayout_);
    searchTool_->setObjectName(QStringLiteral("SearchTool"));
    searchTool_->move(3, 3);
    // 3 + 247 = 250, so the search tool ends at the right edge of the column's default width.
    searchTool_->setFixedWidth(247);
    searchTool_->Init();
    // It stays hidden until HeightAnimationFinish shows it, once the header has grown tall enough.
    searchTool_->hide();
    searchTool_->OnSearch = [this](const QString& Text, bool Contains, bool Backwards, bool Step) {
      return treeCtrl_ != nullptr && treeCtrl_->FindAndSelect(Text, Contains, Backwards, Step);
    };
    // The tool is visible when this fires from it, so FindClick takes its closing branch.
    searchTool_->OnExitEmpty = [this] { FindClick(); };
  }

  // 12: the hint bubble.
  if (hintBubble_ == nullptr) {
    // The bubble is a child of the viewport, so the mouse positions that eventFilter passes on are
    // already in its parent's coordinates.
    hintBubble_ = new TTreeViewHintBubble(tvProjects_->viewport(), treeCtrl_.get());
    hintBubble_->raise();
  }

  // 13: the width buttons: narrowing off, widening on.
  rDecWidth_->SetOpacity(kZephraButtonDisabledOpacity);
  rIncWidth_->SetOpacity(kZephraButtonEnabledOpacity);

  // 14: the splitter.
  if (splitterLogic_ == nullptr) {
    splitterLogic_ = new TRateLimitedSplitterLogic(this);
    // The limits are set before AssignEngine connects the logic to the splitter, the tree column
    // and the page, so the first drag already obeys them.
    splitterLogic_->MinWidth = kSplitterMinSize;
    splitterLogic_->MinRemaining = 310;
    splitterLogic_->SetRateLimit(12);
    splitterLogic_->AssignEngine(splitterLayout_, leftLayout_, this);
  }
}

void TZephraFrame::PopulateTopButtons()
{
  for (int i = 0; i < kZephraTopButtonCount; ++i) SetHint(topButtons_[i], ZephraTopButtonHint(TZephraTopButtons(i)));
  QString coOpHint = QStringLiteral("Open live view window");
  // The demo edition explains itself in the hint and dims the button, but the click stays
  // connected to CoOpViewClick.
  if (controller_ != nullptr && controller_->Services().DemoEdition) {
    coOpHint += QStringLiteral(" (not available in demo)");
    svgCoOpView_->SetOpacity(kZephraButtonDisabledOpacity);
  }
  SetHint(svgCoOpView_, coOpHint);
  auto& effect = TNorvaneImageButtonEffect::Instance();
  // svgCoOpView_ is not part of topButtons_, so the buttons are listed by hand. A new button gets
  // the image effect only if it is added here.
  for (QWidget* button : {static_cast<QWidget*>(topButtons_[ZephraTopButtons_RELOAD]),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_RECALC]),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_COPYIMAGE]),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_PRINT]), static_cast<QWidget*>(svgCoOpView_),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_EDITPROJECT]),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_NEWGROUP]),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_CLONEPROJECT]),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_NEWPROJECT]),
                          static_cast<QWidget*>(topButtons_[ZephraTopButtons_SCENARIO])})
    effect.RegisterImageButton(button);
}

void TZephraFrame::SetSchedulerInstance(TNorvaneScheduler_SchedulerInstance* SchedulerInstance)
{
  // The scheduler may be set before Populate. A controller with default services is then made just
  // to hold it, and Populate later moves the pointer to the real one.
  if (controller_ == nullptr)
    controller_ = std::make_unique<TZephraPageController>(ZephraDefaultServices(dr_), dr_, apTree_);
  controller_->SetSchedulerInstance(SchedulerInstance);
  // The tree controller has its own pointer to the scheduler, so both have to change together. The
  // page does not own the instance.
  if (treeCtrl_ != nullptr) treeCtrl_->SchedulerInstance = SchedulerInstance;
}

TNorvaneScheduler_SchedulerInstance* TZephraFrame::SchedulerInstance() const
{
  return controller_ ? controller_->SchedulerInstance() : nullptr;
}

// Returns the full name, which can be longer than what the label shows.
QString TZephraFrame::HeaderText() const { return headerText_; }

void TZephraFrame::SetHeaderText(const QString& Text)
{
  // The full text is stored first because UpdateHeaderElide reads it. The tooltip gets it too, so
  // a shortened name can still be read in full.
  headerText_ = Text;
  textProjectNameHeader_->setToolTip(Text);
  UpdateHeaderElide();
}

void TZephraFrame::UpdateHeaderElide()
{
  // A long name ends in an ellipsis instead of being cut at both sides.
  const int room = std::max(10, textProjectNameHeader_->width() - 8);
  // It always starts from headerText_, never from the label's own text, so a name shortened in a
  // narrow window grows back in a wide one. A label 300 pixels wide leaves 292 for the text; below
  // 18 the room stays at 10.
  textProjectNameHeader_->setText(textProjectNameHeader_->fontMetrics().elidedText(headerText_, Qt::ElideRight, room));
}

QString TZephraFrame::SubHeaderText() const { return textProjectSubHeader_->text(); }

// The running animation is itself the reload state; there is no separate flag. Starting or
// stopping reloadRotateAnimation_ therefore also changes what this returns.
bool TZephraFrame::IsReloading() const { return reloadRotateAnimation_->state() == QAbstractAnimation::Running; }

// --- Shortcuts, keys, resizing ---

void TZephraFrame::HandleShortCut(const QString& Text)
{
  TZephraTopButtons button;
  // Any other text returns at once, so button has a value whenever the code below is reached.
  if (Text == u"Ctrl+R")
    button = ZephraTopButtons_RELOAD;
  else if (Text == u"Ctrl+S")
    button = ZephraTopButtons_RECALC;
  else
    return;
  QWidget* widget = topButtons_[button];
  // A dimmed button, or one switched off during a reload, ignores its shortcut.
  if (topButtons_[button]->Opacity() != kZephraButtonEnabledOpacity || !widget->isEnabled()) return;
  // From here a shortcut takes the same path as a mouse click on the button.
  TopButtonClick(button);
}

bool TZephraFrame::KeyDownHandler(QKeyEvent* Event)
{
  // The tests run from the most to the least specific and the first match wins; true means the key
  // has been used. Moving one can change what a key does, as with Escape, which closes the pop-ups
  // first and the search tool only on the next press.
  if (Event == nullptr) return false;
  const QString text = Event->text();
  // Keys such as Shift or the arrows carry no text, and front() must not be called on an empty
  // string, so they get a null character that matches none of the tests below.
  const QChar keyChar = text.isEmpty() ? QChar() : text.front();
  const bool popupsShown = rFilterSelection_->isVisible() || rPlotOptions_->isVisible();
  if (Event->key() == Qt::Key_Escape && popupsShown) {
    rFilterSelection_->hide();
    rPlotOptions_->hide();
    return true;
  }
  if (Event->key() == Qt::Key_Escape && searchTool_ != nullptr && searchTool_->isVisible()) {
    FindClick();
    return true;
  }
  // Typing into the search field is the field's own business.
  if (searchTool_ != nullptr && searchTool_->isVisible() && searchTool_->isAncestorOf(QApplication::focusWidget()))
    return false;
  // Enter and space act on a row only when one is selected. Without a selection they fall through
  // to the canvas.
  const bool rowSelected = SelectedTreeNode() != nullptr;
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && rowSelected) {
    TreeDblClick();
    return true;
  }
  if (keyChar == u' ' && rowSelected) {
    TreeClick();
    return true;
  }
  // The typed character is compared, not the key, so a capital F does not open the search.
  if (keyChar == u'f') {
    FindClick();
    return true;
  }
  // Comparing characters also makes these two work wherever the keyboard layout puts them.
  if (keyChar == u'>' || keyChar == u'<') {
    ChangeTreeColumnWidth(keyChar == u'>');
    return true;
  }
  // Whatever the page does not use goes to the canvas. Before Populate there is none, and the key
  // is reported as unused.
  return canvas_ != nullptr && canvas_->KeyDownHandler(Event);
}

void TZephraFrame::HandleResizedWindow(int, int)
{
  // The sizes passed in are ignored and the page's own widths are used. A hidden page is skipped
  // because its layout may not be up to date.
  if (treeCtrl_ == nullptr || !isVisible()) return;
  // What the board may take beside the tree column (the layout does not shrink it below its
  // minimum, so its own width would never tell).
  const int boardWidth = width() - leftLayout_->width() - splitterLayout_->width();
  // A page of 600 with a tree column of 400 leaves 600 - 400 - 4 = 196 for the board, and that is
  // compared with the minimum. If it falls short, the column slides to the snap position for x 0,
  // which StartSplitterAnimation raises to at least kSplitterMinSize.
  if (boardWidth < kSplitterMinSize) StartSplitterAnimation(int(std::lround(treeCtrl_->GetSplitterSnapX(0))));
}

void TZephraFrame::StartSplitterAnimation(int TargetWidth)
{
  TargetWidth = std::max(kSplitterMinSize, TargetWidth);
  if (leftLayout_->width() == TargetWidth) return;
  // The column changes width on every step, and scroll bars left on their automatic policy could
  // appear and vanish during the slide.
  tvProjects_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tvProjects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  splitterAnimation_->stop();
  // Starting from the present width lets a new target take over in the middle of a slide without a
  // jump.
  splitterAnimation_->setStartValue(leftLayout_->width());
  splitterAnimation_->setEndValue(TargetWidth);
  splitterAnimation_->start();
}

void TZephraFrame::UnFocus()
{
  if (parentWidget() != nullptr) parentWidget()->setFocus();
}

// --- Tree header tools ---

void TZephraFrame::FindClick()
{
  // Opens or closes the search row. Only the target and the animation are set here;
  // HeightAnimationFinish shows or hides the search tool. As the tool's visibility does not change
  // until then, a second call during the slide repeats the same direction instead of reversing it.
  rFilterSelection_->hide();
  if (searchTool_ == nullptr) return;
  if (searchTool_->isVisible()) {
    // heightStopValue_ also records the direction: equal to kTreeHeaderHeight it means closing,
    // any other value means opening.
    heightStopValue_ = kTreeHeaderHeight;
  } else {
    heightStopValue_ = searchTool_->sizeHint().height() + 10;
    iFind_->hide();
  }
  // iFind_ is hidden in both cases, just now when opening or since the last opening when closing,
  // so these tools are hidden for the length of the slide.
  for (QWidget* tool : {static_cast<QWidget*>(iFilter_), static_cast<QWidget*>(iStriped_),
                        static_cast<QWidget*>(iColumnsPreselect_)})
    tool->setVisible(iFind_->isVisible());
  rIncWidth_->hide();
  rDecWidth_->hide();
  heightAnimation_->stop();
  // Taking the present height as the start keeps a restarted slide from jumping.
  heightAnimation_->setStartValue(treeHeaderLayout_->height());
  heightAnimation_->setEndValue(heightStopValue_);
  heightAnimation_->start();
}

void TZephraFrame::HeightAnimationFinish()
{
  if (searchTool_ == nullptr) return;
  const bool open = heightStopValue_ != kTreeHeaderHeight;
  // The tool is shown before it is given the focus, since a hidden widget cannot take keyboard
  // input.
  searchTool_->setVisible(open);
  if (open) {
    searchTool_->raise();
    searchTool_->SetFocus();
  }
  iFind_->setVisible(!open);
  for (QWidget* tool : {static_cast<QWidget*>(iFilter_), static_cast<QWidget*>(iStriped_),
                        static_cast<QWidget*>(iColumnsPreselect_), static_cast<QWidget*>(rIncWidth_),
                        static_cast<QWidget*>(rDecWidth_)})
    tool->setVisible(!open);
}

void TZephraFrame::FilterClick()
{
  if (treeCtrl_ == nullptr) return;
  // The list is loaded from the active condition on every click, so ticks changed but never
  // applied are dropped the next time.
  ShowProjectTreeFilter(*lbFilterSelection_, treeCtrl_->FilterCondition);
  rFilterSelection_->setVisible(!rFilterSelection_->isVisible());
  rFilterSelection_->raise();
}

void TZephraFrame::FilterApplyClick()
{
  if (treeCtrl_ == nullptr) return;
  treeCtrl_->FilterCondition = ReadProjectTreeFilter(*lbFilterSelection_);
  // The rows that remain keep their expansion and the selection.
  TQuillon_ProjectTreeState state;
  // The expansion state has to be saved before the rows are rebuilt and applied to the new rows
  // afterwards.
  treeCtrl_->MakeTreeStateList(&state);
  const auto* selectedRow = treeCtrl_->SelectedRow();
  // The node is kept rather than the row, since the rebuild may replace the row. The shared
  // pointer also keeps the node alive until it has been looked up again.
  const std::shared_ptr<INorvanePTNode> selected = selectedRow != nullptr ? selectedRow->Node() : nullptr;
  RebuildTreeRows();
  treeCtrl_->ApplyTreeStateList(&state);
  if (selected != nullptr) {
    // Restoring the selection is not a click by the user, so the view's own signals are held back
    // until the end of this block.
    const QSignalBlocker block(tvProjects_);
    treeCtrl_->FindAndSelectNode(selected.get());
  }
  rFilterSelection_->hide();
}

void TZephraFrame::PlotOptionsClick()
{
  if (treeCtrl_ == nullptr) return;
  // The pop-up lines up with the left edge of the widget that holds the button, converted to page
  // coordinates because the page is its parent.
  rPlotOptions_->move(iPlotOptions_->parentWidget()->mapTo(this, QPoint(0, 0)).x(), 72);
  lbPlotOptions_->item(0)->setCheckState(treeCtrl_->Plot.PlotShowWorkDone ? Qt::Checked : Qt::Unchecked);
  lbPlotOptions_->item(1)->setCheckState(treeCtrl_->Plot.PlotHighlightSelectedProject ? Qt::Checked : Qt::Unchecked);
  rPlotOptions_->setVisible(!rPlotOptions_->isVisible());
  rPlotOptions_->raise();
}

void TZephraFrame::PlotOptionsApplyClick()
{
  if (treeCtrl_ == nullptr) return;
  treeCtrl_->Plot.PlotShowWorkDone = lbPlotOptions_->item(0)->checkState() == Qt::Checked;
  treeCtrl_->Plot.PlotHighlightSelectedProject = lbPlotOptions_->item(1)->checkState() == Qt::Checked;
  rPlotOptions_->hide();
  // A repaint is requested and no rows are rebuilt, since only the drawing options have changed.
  tvProjects_->viewport()->update();
}

void TZephraFrame::ChangeTreeColumnWidth(bool Wider)
{
  if (treeCtrl_ == nullptr) return;
  // The distance between the first column and the columns button is measured before the change and
  // restored after it. With the column at 240 and the button at 220, d is 20; if the column moves
  // to 260, the button goes to 260 - 20 = 240.
  const int d = treeCtrl_->Quillon_ProjectTreeFirstColumnX - iColumnsPreselect_->x();
  bool canNarrow = false;
  bool canWiden = false;
  const int x = treeCtrl_->ChangeTreeColumnWidth(Wider ? TQuillon_ColumnWidthChange::Increase
                                                       : TQuillon_ColumnWidthChange::Decrease,
                                                 canNarrow, canWiden);
  iColumnsPreselect_->move(x - d, iColumnsPreselect_->y());
  rDecWidth_->SetOpacity(canNarrow ? kZephraButtonEnabledOpacity : kZephraButtonDisabledOpacity);
  rIncWidth_->SetOpacity(canWiden ? kZephraButtonEnabledOpacity : kZephraButtonDisabledOpacity);
}

// --- Mouse over the tree and the splitter ---

bool TZephraFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  if (canvas_ != nullptr && canvas_->VisualPlanModel() != nullptr &&
      Watched == canvas_->VisualPlanModel()->Host->viewport())
    return BoardDropEvent(Event) || QWidget::eventFilter(Watched, Event);
  if (Watched == tvProjects_->viewport()) {
    // Drag events are offered first, and one that is used ends here, before the tree's own
    // handling can see it.
    if (treeCtrl_ != nullptr && canvas_ != nullptr && TreeDragEvent(Event)) return true;
    switch (Event->type()) {
      case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(Event);
        // The position is kept because the wheel case below takes its x from here, to tell where
        // in the row the zoom should apply.
        lastMousePos_ = move->position();
        mouseIsOverTreeView_ = true;
        if (hintBubble_ != nullptr)
          hintBubble_->HandleMouseMove(move->modifiers(), float(lastMousePos_.x()), float(lastMousePos_.y()));
        break;
      }
      case QEvent::Leave:
        mouseIsOverTreeView_ = false;
        if (hintBubble_ != nullptr) hintBubble_->HideBubble();
        break;
      case QEvent::Wheel: {
        bool handled = false;
        if (mouseIsOverTreeView_ && treeCtrl_ != nullptr) {
          const auto* wheel = static_cast<QWheelEvent*>(Event);
          // A wheel turn that the zoom does not use goes on to the tree and scrolls it as usual.
          handled = treeCtrl_->MouseWheelZoom(wheel->angleDelta().y(), float(lastMousePos_.x()));
        }
        // Zooming or scrolling changes what lies under the pointer, so the bubble's text would no
        // longer match.
        if (hintBubble_ != nullptr) hintBubble_->HideBubble();
        if (handled) return true;
        break;
      }
      case QEvent::MouseButtonRelease: {
        // The conditional yields a temporary hook object that lives as long as this reference, so
        // the call does not depend on the controller staying in place. Without a controller the
        // hook is empty and is skipped.
        const auto& overlay = controller_ ? controller_->Services().ShowDescriptionOverlay : nullptr;
        if (overlay) {
          const auto* release = static_cast<QMouseEvent*>(Event);
          // The callback may be run after the page has been closed. The QPointer turns null then,
          // and the refresh is left out.
          QPointer<TZephraFrame> self(this);
          overlay(tvProjects_, release->button(), release->modifiers(), release->position(), [self] {
            if (self) self->UpdateTreeAndSelectNode(self->SelectedTreeNode());
          });
        }
        break;
      }
      default: break;
    }
  } else if (Watched == textProjectNameHeader_ && Event->type() == QEvent::Resize) {
    UpdateHeaderElide();
  } else if (Watched == splitterLayout_ && Event->type() == QEvent::Leave) {
    // A sliding splitter can move out from under a resting pointer and cause this event itself, so
    // it is ignored while the animation runs.
    if (treeCtrl_ != nullptr && splitterAnimation_->state() != QAbstractAnimation::Running) {
      // The splitter sits directly after the tree column with no spacing, so its x equals the
      // column's width and can be compared with the snap position.
      const int target = int(std::lround(treeCtrl_->GetSplitterSnapX(float(splitterLayout_->x()))));
      if (leftLayout_->width() != target) StartSplitterAnimation(target);
    }
  } else if ((Watched == rDecWidth_ || Watched == rIncWidth_) &&
             (Event->type() == QEvent::Enter || Event->type() == QEvent::Leave)) {
    auto* rect = static_cast<TNorvanePathIcon*>(Watched);
    // The button's background is filled only while the pointer is over it, which gives a simple
    // hover effect.
    rect->setAutoFillBackground(Event->type() == QEvent::Enter);
  }
  // Watched events that were not used above go on to the base class, so the widgets still get
  // their normal handling.
  return TQuillonPageFrame::eventFilter(Watched, Event);
}

}  // namespace quillon
