/*
 * Builds the top bar, the tab strip and an empty stack in the constructor, and fills the stack
 * with the sub-pages on the first Init. A tab click, another Init, a completed run and a finished
 * reload all end in ShowActive, which hands the current scheduler, store and tree to the active
 * sub-page; the others get them when they are next shown. Runs start through the controller, and
 * their progress comes back to SchedulerProgress. ReloadClick and ReloadDone bracket a reload and
 * share the reloading_ flag.
 */
#include "views/data/TQuillonDataFrame.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "core/GlobalStates.h"
#include "core/MainThreadDispatcher.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2Types.h"
#include "views/data/TQuillonDataExploreFrame.h"
#include "views/data/TQuillonDataFollowUpFrame.h"
#include "views/data/TQuillonDataPageController.h"
#include "views/data/TQuillonDataPrjReportsFrame.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQZK_ProgressIndicator.h"

namespace quillon {

namespace {

// Image picks the picture by number, so 32 loads DataButtons24/32.svg, drawn at 29 pixels inside
// the 33 pixel button. The hint doubles as the accessible name because the button shows no text.
TNorvanePathIcon* TopButton(QWidget* Parent, int Image, const char* Name, const QString& Hint)
{
  auto* button = new TNorvanePathIcon(Parent);
  button->setObjectName(QLatin1String(Name));
  button->SetPicture(QStringLiteral(":/widgets/iconstore/DataButtons24/%1.svg").arg(Image), QColor(), QColor(),
                     QSize(29, 29), TPathIconWrapMode::Fit);
  button->setFixedSize(33, 33);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  // Reached with Tab but not focused by a click, so a mouse click leaves the keyboard focus where
  // it was.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

TQuillonDataFrame::TQuillonDataFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Reports"), Parent)
{
  setObjectName(QStringLiteral("TQuillonDataFrame"));
  SetShowsTitle(false);
  controller_ = new TQuillonDataPageController(this);
  // Set before any run can start; the controller is a child of the page.
  controller_->OnProgress = [this](float Value) { SchedulerProgress(Value); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("TopLayout"));
  top->setFixedHeight(50);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(10, 0, 6, 0);
  title_ = new QLabel(QStringLiteral("Reports"), top);
  title_->setObjectName(QStringLiteral("Text_Title"));
  QFont font = title_->font();
  font.setPixelSize(20);
  font.setBold(true);
  title_->setFont(font);
  title_->setAlignment(Qt::AlignCenter);
  progressLayout_ = new QWidget(top);
  progressLayout_->setObjectName(QStringLiteral("ProgressLayout"));
  progressLayout_->setFixedSize(200, 16);
  progressOpacity_ = new QGraphicsOpacityEffect(progressLayout_);
  // Hidden through opacity rather than hide(), so the indicator keeps its 200 pixels in the row
  // and the title does not shift when a run starts or ends.
  progressOpacity_->setOpacity(0);
  progressLayout_->setGraphicsEffect(progressOpacity_);
  presentationBtn_ = TopButton(top, 32, "svgPresentationView", QStringLiteral("Open presentation mode window"));
  recalcBtn_ = TopButton(top, 30, "iRecalcBtn", QStringLiteral("Run Scheduler [CTRL+S]"));
  reloadBtn_ = TopButton(top, 31, "iReloadBtn", QStringLiteral("Update data from server [CTRL+R]"));
  presentationBtn_->hide();
  // Roughly balances the right side, where the progress area and two buttons take 200 + 33 + 33 =
  // 266 pixels plus spacing, so the title stays near the middle.
  topLayout->addSpacing(250);
  topLayout->addStretch(1);
  topLayout->addWidget(title_);
  topLayout->addStretch(1);
  topLayout->addWidget(progressLayout_);
  topLayout->addWidget(presentationBtn_);
  topLayout->addWidget(recalcBtn_);
  topLayout->addWidget(reloadBtn_);
  layout->addWidget(top);
  connect(presentationBtn_, &TNorvanePathIcon::clicked, this, [this] {
    // Looked up at click time, since the services are set after the constructor has made this
    // connection.
    if (services_.OpenPresentation) services_.OpenPresentation();
  });
  connect(recalcBtn_, &TNorvanePathIcon::clicked, this, [this] { RecalcClick(); });
  connect(reloadBtn_, &TNorvanePathIcon::clicked, this, [this] { ReloadClick(); });
  reloadRotation_ = new QVariantAnimation(this);
  reloadRotation_->setStartValue(0.0);
  reloadRotation_->setEndValue(360.0);
  reloadRotation_->setDuration(500);
  reloadRotation_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(reloadRotation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Angle) { reloadBtn_->SetRotation(Angle.toReal()); });
  // One turn takes 500 ms and is repeated while the reload lasts. A reload that ends in mid-turn
  // lets that turn finish, and only then is the angle put back to 0.
  connect(reloadRotation_, &QVariantAnimation::finished, this, [this] {
    if (reloading_)
      reloadRotation_->start();
    else
      reloadBtn_->SetRotation(0);
  });

  auto* tabRow = new QWidget(this);
  tabRow->setObjectName(QStringLiteral("TabLayout"));
  auto* tabLayout = new QHBoxLayout(tabRow);
  tabLayout->setContentsMargins(10, 0, 10, 0);
  tabLayout->setSpacing(2);
  const std::array<QString, 3> captions{QStringLiteral("Project Reports"), QStringLiteral("Follow Up"),
                                        QStringLiteral("Explore")};
  const std::array<QString, 3> names{QStringLiteral("rPrjReports"), QStringLiteral("rFollowUp"), QStringLiteral("rTabExplore")};
  // The order on screen differs from the enum's order. This array, captions, names and icons are
  // read with the same index and must be changed together.
  const std::array<TDataFrameTabs, 3> tabsOrder{DataFrameTabs_PrjReports, DataFrameTabs_FollowUp, DataFrameTabs_Explore};
  const std::array<int, 3> icons{0, 1, 4};
  for (size_t i = 0; i < tabs_.size(); ++i) {
    auto* tab = new QPushButton(captions[i], tabRow);
    tab->setObjectName(names[i]);
    tab->setCheckable(true);
    tab->setFixedSize(150, 34);
    tab->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("DataButtons24"), icons[i]));
    tab->setIconSize(QSize(23, 23));
    // Stored by enum value, not by position: the first button, Project Reports, goes to tabs_[2].
    // ShowActive relies on this when it turns an index back into a tab.
    tabs_[static_cast<size_t>(tabsOrder[i])] = tab;
    tabLayout->addWidget(tab);
    connect(tab, &QPushButton::clicked, this, [this, t = tabsOrder[i]] { ShowTab(t); });
  }
  tabLayout->addStretch(1);
  layout->addWidget(tabRow);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("rBackGround"));
  pages_->setAutoFillBackground(true);
  QPalette background = pages_->palette();
  background.setColor(QPalette::Window, Qt::white);
  pages_->setPalette(background);
  layout->addWidget(pages_, 1);
}

// The widgets, animation and controller made in the constructor have Qt parents and are deleted
// with them, so nothing is freed by hand.
TQuillonDataFrame::~TQuillonDataFrame() = default;

void TQuillonDataFrame::SetServices(TQuillonDataPageServices Services)
{
  services_ = std::move(Services);
}

QWidget* TQuillonDataFrame::PresentationButton() const { return presentationBtn_; }

// The model pointers are replaced on each call, while the sub-pages, the indicator and the button
// glows are made once. The loading state is held over the whole fill, ShowActive included.
void TQuillonDataFrame::Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore,
                             const TPageProjectTree& ProjectTree)
{
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  scheduler_ = SchedulerInstance;
  dr_ = ModelStore;
  apTree_ = ProjectTree;
  controller_->SetModel(scheduler_, dr_);
  if (prjReportsFrame_ == nullptr) {
    prjReportsFrame_ = new TQuillonDataPrjReportsFrame(pages_);
    // The sub-pages get the address of the page's own services_ member, not of a temporary, so it
    // stays valid as long as the page does.
    prjReportsFrame_->SetServices(&services_);
    followUpFrame_ = new TQuillonDataFollowUpFrame(pages_);
    followUpFrame_->SetServices(&services_);
    exploreFrame_ = new TQuillonDataExploreFrame(pages_);
    pages_->addWidget(prjReportsFrame_);
    pages_->addWidget(followUpFrame_);
    pages_->addWidget(exploreFrame_);
    // Must come before the style values below are read.
    GlobalStyleConfig().CheckInit();
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    // The lower limits keep the indicator drawable with small settings: a ball count of 0 becomes
    // 1 and a diameter of 2 becomes 4.
    progress_ = new TQZK_ProgressIndicator(progressLayout_, std::max(1, style.ProgressIndicator_BallCount),
                                           float(std::max(4, style.ProgressIndicator_Diameter)));
    progress_->setObjectName(QStringLiteral("MonteCarloProgressIndicator"));
    progress_->setGeometry(0, 0, progressLayout_->width(), 16);
    progress_->SetLineWidth(float(style.ProgressIndicator_LineWidth));
    progress_->UpdateSpacing();
    progress_->SetFrontColor(QColor::fromRgba(style.ColorQZK_Green));
    progress_->SetBGColor(QColor::fromRgba(0xFFF0F0F0));
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(recalcBtn_)}, NorvaneGlobalState_RECALC);
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(reloadBtn_)}, NorvaneGlobalState_RELOAD);
    // As on every other page: the warning symbol over the run button while the last run left work.
    if (dr_) Quillon_SchedulerErrorGlobalSymbol_AddTo(recalcBtn_, dr_);
    // The first Init opens Project Reports even if ShowTab chose another tab earlier; later calls
    // keep the active tab.
    activeTab_ = DataFrameTabs_PrjReports;
  }
  ShowActive();
  SetGlobalState(NorvaneGlobalState_LOADING, false);
}

// Logs the user's choice here and not in ShowActive, which also runs after reloads and runs.
// Before the first Init the tab is recorded but nothing is shown.
void TQuillonDataFrame::ShowTab(TDataFrameTabs Tab)
{
  activeTab_ = Tab;
  if (Tab == DataFrameTabs_Explore) LogUIEvent(TQuillonUIEvent::QVUIE_TabReportsExplore);
  if (Tab == DataFrameTabs_PrjReports) LogUIEvent(TQuillonUIEvent::QVUIE_TabReportsPrjReports);
  ShowActive();
}

void TQuillonDataFrame::ShowActive()
{
  // No sub-pages exist before the first Init, and the switch below uses their pointers unchecked.
  if (pages_->count() == 0) return;
  // Sets each button explicitly because a click toggles a checkable button: clicking the active
  // tab would otherwise leave it unchecked.
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setChecked(static_cast<TDataFrameTabs>(i) == activeTab_);
  presentationBtn_->setVisible(activeTab_ == DataFrameTabs_PrjReports && static_cast<bool>(services_.OpenPresentation));
  switch (activeTab_) {
    case DataFrameTabs_Explore:
      pages_->setCurrentWidget(exploreFrame_);
      // Raised before Populate on each showing, so Explore is asked to reload even if its tab was
      // already active.
      exploreFrame_->ReloadRequiredFlag = true;
      exploreFrame_->Populate(scheduler_, dr_, apTree_);
      if (services_.RegisterUIEvent) services_.RegisterUIEvent(static_cast<int>(TQuillonUIEvent::QVUIE_TabReportsExplore));
      break;
    case DataFrameTabs_FollowUp:
      pages_->setCurrentWidget(followUpFrame_);
      followUpFrame_->Populate(scheduler_, dr_, apTree_);
      break;
    case DataFrameTabs_PrjReports:
      pages_->setCurrentWidget(prjReportsFrame_);
      prjReportsFrame_->Populate(scheduler_, dr_, apTree_);
      if (services_.RegisterUIEvent)
        services_.RegisterUIEvent(static_cast<int>(TQuillonUIEvent::QVUIE_TabReportsPrjReports));
      break;
  }
}

// The shortcuts follow the buttons' state: one that is disabled or less than fully opaque ignores
// its key. Ctrl+S therefore does nothing during a reload, when the run button is disabled.
void TQuillonDataFrame::HandleShortCut(const QString& Text)
{
  if (Text == u"Ctrl+R") {
    if (reloadBtn_->Opacity() == 1.0 && reloadBtn_->isEnabled()) ReloadClick();
  } else if (Text == u"Ctrl+S") {
    if (recalcBtn_->Opacity() == 1.0 && recalcBtn_->isEnabled()) RecalcClick();
  }
}

// Passes the key to the active sub-page and returns its answer. Explore gets no keys from here, so
// false comes back for it, as it does before the first Init.
bool TQuillonDataFrame::KeyDownHandler(QKeyEvent* Event)
{
  if (activeTab_ == DataFrameTabs_PrjReports && prjReportsFrame_ != nullptr) return prjReportsFrame_->KeyDown(Event);
  if (activeTab_ == DataFrameTabs_FollowUp && followUpFrame_ != nullptr) return followUpFrame_->KeyDown(Event);
  return false;
}

QString TQuillonDataFrame::GetTopic() const
{
  switch (activeTab_) {
    case DataFrameTabs_Explore: return QStringLiteral("DataExplore");
    // Follow Up names its topic by its own inner tab; the topic is empty until that sub-page
    // exists.
    case DataFrameTabs_FollowUp: return followUpFrame_ != nullptr ? followUpFrame_->GetTopic() : QString();
    case DataFrameTabs_PrjReports: return QStringLiteral("DataProjectReports");
  }
  return {};
}

void TQuillonDataFrame::RecalcClick()
{
  if (scheduler_ == nullptr) return;
  controller_->StartRun();
}

// Value is both a fraction and a carrier of markers such as kDataRunComplete. The state is read
// from the raw value, and only the drawn value is clamped to 0..1. While running, 0.42 gives the
// tooltip "42 %".
void TQuillonDataFrame::SchedulerProgress(float Value)
{
  const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Value);
  if (progress_ != nullptr) {
    const bool active = state == TNorvaneSchedulerRunState::Running;
    progress_->SetActive(active);
    progress_->SetValue(std::clamp(Value, 0.0F, 1.0F));
    progress_->setToolTip(active ? QStringLiteral("MonteCarlo simulation ") + QLocale().toString(Value * 100.0, 'f', 0) +
                                       QStringLiteral(" %")
                                 : QString());
    progressOpacity_->setOpacity(active ? 1.0 : 0.0);
  }
  // The controller asks the store to save the computed values before it passes this marker on, so
  // the active sub-page is refilled after that call.
  if (Value == kDataRunComplete) {
    if (exploreFrame_ != nullptr) exploreFrame_->ReloadRequiredFlag = true;
    ShowActive();
  }
}

void TQuillonDataFrame::ReloadClick()
{
  // A second click during a reload is dropped, so the steps in ReloadDone run once for each
  // accepted reload.
  if (reloading_ || !dr_) return;
  reloading_ = true;
  reloadRotation_->start();
  recalcBtn_->setEnabled(false);
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  ReloadFromStorage(*dr_, [this](bool) { ReloadDone(); });
}

void TQuillonDataFrame::ReloadDone()
{
  SetGlobalState(NorvaneGlobalState_LOADING, false);
  // Cleared early, so the button's rotation stops at the end of its current turn.
  reloading_ = false;
  if (apTree_ && dr_) {
    // The tree and system settings are refreshed before ShowActive, which hands this same tree to
    // the sub-page.
    apTree_->UpdateFrom(*dr_, {});
    LoadSystemConfig(*dr_);
  }
  recalcBtn_->setEnabled(true);
  if (exploreFrame_ != nullptr) exploreFrame_->ReloadRequiredFlag = true;
  ShowActive();
  // Lowered first so that raising it is a change of value even if the flag was still set.
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
}

}  // namespace quillon
