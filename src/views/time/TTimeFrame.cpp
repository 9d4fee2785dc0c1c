/*
 * Builds a page with a top bar over a scrolled area that holds two sub-pages, one shown at a time.
 * The constructor makes the frame and the animations; Populate must follow, as it takes in the
 * scheduler, store, tree and pool, builds the report page and then has EnsureStatusPage add the
 * second one. Tab clicks go through TabClick to SetActiveTab, which swaps, refreshes and retitles.
 * A reload runs from ReloadClick to ReloadDone, with reloading_, reloadKind_ and reloadId_
 * carrying its state between the two. A scheduler run starts in RecalcClick and reports to
 * SchedulerProgress, which stores planned work and saves the results.
 */
#include "views/time/TTimeFrame.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQZK_ProgressIndicator.h"

namespace quillon {

// One of the two sub-page tabs: top corners rounded, outlined while chosen. Its caption shows whole:
// the tab asks for the caption's width beside the icon, and the heading beside it gives way first.
class TTimeTab : public QWidget {
 public:
  // Tag is handed back through OnClick, so one callback can serve both tabs. It also picks the
  // object name.
  TTimeTab(QWidget* Parent, int Tag, const QString& Text, const QString& Icon) : QWidget(Parent), tag_(Tag)
  {
    setFixedHeight(34);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setObjectName(Tag == 0 ? QStringLiteral("rTabReportTime") : QStringLiteral("rTabActivityReport"));
    setAccessibleName(Text);
    icon_ = new TNorvanePathIcon(this);
    icon_->SetPicture(Icon, QColor(), QColor(), QSize(20, 20), TPathIconWrapMode::Fit);
    // Lets clicks on the icon fall through to the tab, whose mouseReleaseEvent handles them. The
    // caption is set up the same way.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->move(12, 8);
    // Must be made before the maximum width is set below, since sizeHint measures this label's
    // text.
    caption_ = new QLabel(Text, this);
    caption_->setObjectName(QStringLiteral("lTabCaption"));
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // At least 200 wide where the top bar has room.
    setMaximumWidth(std::max(200, sizeHint().width()));
  }
  void SetStroke(bool On)
  {
    stroke_ = On;
    update();
  }
  bool Stroke() const { return stroke_; }
  // The icon's room on the left, the measured caption and the right padding: a caption 120 wide
  // gives 40 + 120 + 10 = 170. FitTitle subtracts this width for both tabs before it gives the
  // heading any room.
  QSize sizeHint() const override
  {
    return {kCaptionLeft + caption_->fontMetrics().horizontalAdvance(caption_->text()) + kCaptionRight, 34};
  }
  // Never narrower than the whole caption: the heading gives way instead (TTimeFrame::FitTitle).
  QSize minimumSizeHint() const override { return sizeHint(); }
  std::function<void(int)> OnClick;

 protected:
  // The label runs to 4 short of the right edge, inside the 10 that sizeHint reserves. At a width
  // of 170 it gets 126 for a caption of 120, so the text is not cut.
  void resizeEvent(QResizeEvent*) override { caption_->setGeometry(kCaptionLeft, 0, width() - kCaptionLeft - 4, height()); }
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of the 1 wide pen on pixel centres, which keeps the
    // straight edges sharp. The bottom is not inset, so the shape meets the area beneath it.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    QPainterPath path;
    // Starts at the bottom left and ends at the bottom right without closing. The brush still
    // fills the whole shape, but the pen leaves the bottom edge open, so the chosen tab joins its
    // page.
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + 10);
    path.quadTo(r.left(), r.top(), r.left() + 10, r.top());
    path.lineTo(r.right() - 10, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + 10);
    path.lineTo(r.right(), r.bottom());
    p.setBrush(QColor::fromRgba(0xFFF5F6F8u));
    p.setPen(stroke_ ? QPen(QColor::fromRgba(0xFF76767Eu), 1) : Qt::NoPen);
    p.drawPath(path);
  }
  void mouseReleaseEvent(QMouseEvent* Event) override
  {
    if (Event->button() == Qt::LeftButton && OnClick) OnClick(tag_);
  }

 private:
  static constexpr int kCaptionLeft = 40;
  // The caption's right padding, the rounded corner's room.
  static constexpr int kCaptionRight = 10;
  int tag_;
  bool stroke_ = false;
  TNorvanePathIcon* icon_ = nullptr;
  QLabel* caption_ = nullptr;
};

namespace {

// Compared exactly in SchedulerProgress: this one value triggers StorePlannedWork.
constexpr float kRunExpectedDone = 0.0F;
constexpr int kMinimumPageWidth = 250 + 868;
constexpr int kMinimumPageHeight = 480;
// The heading's size where the top bar has room, and the least it takes before it wraps.
constexpr int kTitlePixels = 20;
constexpr int kLeastTitlePixels = 12;
// Used twice, as the spacing in the top bar and in FitTitle's sum; the two have to agree or the
// heading's width comes out wrong.
constexpr int kTitleGap = 24;

// Picture is the bare file name: "reload" becomes ":/views/time/reload.svg". The fixed size
// matters to FitTitle, which reads the buttons' width() when it shares out the bar.
TNorvanePathIcon* TopButton(QWidget* Parent, const char* Name, const char* Picture, const QString& Hint)
{
  auto* icon = new TNorvanePathIcon(Parent);
  icon->setObjectName(QLatin1String(Name));
  icon->SetPicture(QStringLiteral(":/views/time/%1.svg").arg(QLatin1String(Picture)), QColor(), QColor(), QSize(33, 33),
                   TPathIconWrapMode::Fit);
  icon->setFixedSize(33, 33);
  icon->setToolTip(Hint);
  icon->setAccessibleName(Hint);
  icon->setCursor(Qt::PointingHandCursor);
  return icon;
}

}  // namespace

TTimeFrame::TTimeFrame(QWidget* Parent, TTimeReportServices Services)
    : TQuillonPageFrame(QStringLiteral("Report Time"), Parent), services_(std::move(Services))
{
  setObjectName(QStringLiteral("TTimeFrame"));
  SetShowsTitle(false);
  // Fills in whichever services the caller left empty and keeps the others. Later code calls
  // ServiceLogin, LogEvent and Now without testing them first, so this has to come before any use.
  FillTimeReportServices(services_);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("TopLayout"));
  // FitTitle measures a wrapped heading against this height, so it also limits how large two lines
  // of text may be.
  top->setFixedHeight(50);
  auto* topBox = new QHBoxLayout(top);
  topBox->setContentsMargins(8, 0, 8, 0);
  topBox->setSpacing(4);
  textTitle_ = new QLabel(QStringLiteral("Report Time"), top);
  textTitle_->setObjectName(QStringLiteral("Text_Title"));
  textTitle_->setProperty("quillonLabelStyle", QStringLiteral("HeaderLabelStyle"));
  // The page heading as every page has it; it keeps its whole text at the window's minimum width.
  QFont titleFont = textTitle_->font();
  titleFont.setPixelSize(20);
  titleFont.setBold(true);
  textTitle_->setFont(titleFont);
  textTitle_->setAlignment(Qt::AlignCenter);
  // FitTitle sets its width: the longer of the two sub-pages' titles where there is room, so that
  // the tabs beside it stay in place.
  topBox->addWidget(textTitle_);
  topBox->addSpacing(kTitleGap);
  rTabReportTime_ = new TTimeTab(top, 0, QStringLiteral("Report Time"), QStringLiteral(":/views/time/tab-report.svg"));
  rTabActivityReport_ =
      new TTimeTab(top, 1, QStringLiteral("Update Activity Status"), QStringLiteral(":/views/time/tab-status.svg"));
  for (TTimeTab* tab : {rTabReportTime_, rTabActivityReport_}) {
    tab->OnClick = [this](int Tag) { TabClick(Tag); };
    topBox->addWidget(tab, 0, Qt::AlignBottom);
  }
  topBox->addStretch(1);
  progressLayout_ = new QWidget(top);
  progressLayout_->setObjectName(QStringLiteral("ProgressLayout"));
  progressLayout_->setFixedHeight(14);
  // The least width that FitTitle sets aside for the progress. Beyond it the strip may grow to
  // 465.
  progressLayout_->setMinimumWidth(40);
  progressLayout_->setMaximumWidth(465);
  progressLayout_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Fading by opacity instead of hiding the widget keeps its place in the layout, so the buttons
  // to its right don't move when a run starts or ends.
  progressOpacity_ = new QGraphicsOpacityEffect(progressLayout_);
  progressOpacity_->setOpacity(0);
  progressLayout_->setGraphicsEffect(progressOpacity_);
  topBox->addWidget(progressLayout_);
  iRecalcBtn_ = TopButton(top, "iRecalcBtn", "run-scheduler", QStringLiteral("Run Scheduler [CTRL+S]"));
  iReloadBtn_ = TopButton(top, "iReloadBtn", "reload", QStringLiteral("Update data from server [CTRL+R]"));
  topBox->addWidget(iRecalcBtn_);
  topBox->addWidget(iReloadBtn_);
  box->addWidget(top);
  // The sub-pages need 1118 points across (the tree column and the week's columns); a narrower
  // window scrolls them sideways rather than cutting columns off.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("MainScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The content grows with the window but not below its minimum size, and from there on the scroll
  // bars take over. SetActiveTab changes the minimum width for each sub-page.
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mainLayout_ = new QWidget(scroll);
  mainLayout_->setObjectName(QStringLiteral("MainLayout"));
  mainLayout_->setMinimumSize(kMinimumPageWidth, kMinimumPageHeight);
  scroll->setWidget(mainLayout_);
  auto* mainBox = new QVBoxLayout(mainLayout_);
  mainBox->setContentsMargins(0, 0, 0, 0);
  box->addWidget(scroll, 1);

  reloadRotateAnimation_ = new QVariantAnimation(this);
  reloadRotateAnimation_->setStartValue(0.0);
  reloadRotateAnimation_->setEndValue(360.0);
  reloadRotateAnimation_->setDuration(500);
  reloadRotateAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(reloadRotateAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { iReloadBtn_->SetRotation(V.toReal()); });
  // Starts another turn while the reload is still going, so the icon stops upright and not in
  // mid-turn. A reload of 1200 ms shows three turns of 500 ms and the icon rests at 1500 ms.
  connect(reloadRotateAnimation_, &QVariantAnimation::finished, this, [this] {
    if (reloading_)
      reloadRotateAnimation_->start();
    else
      iReloadBtn_->SetRotation(0);
  });
  progressHideAnimation_ = new QVariantAnimation(this);
  progressHideAnimation_->setDuration(4000);
  progressHideAnimation_->setStartValue(1.0);
  // Holds full opacity for the first quarter, one second, and then fades over the other three.
  // After 2.5 seconds the fade is half done and the opacity is 0.5.
  progressHideAnimation_->setKeyValueAt(0.25, 1.0);
  progressHideAnimation_->setEndValue(0.0);
  connect(progressHideAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { progressOpacity_->setOpacity(V.toDouble()); });
  connect(iRecalcBtn_, &TNorvanePathIcon::clicked, this, [this] { RecalcClick(); });
  connect(iReloadBtn_, &TNorvanePathIcon::clicked, this, [this] { ReloadClick(); });
}

TTimeFrame::~TTimeFrame() = default;

// The sub-page and the progress indicator are built on the first call, and that call's scheduler,
// store, tree and pool are kept. Later calls skip all this and go straight to EnsureStatusPage,
// which may still have a status page to fill.
void TTimeFrame::Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore,
                          const TPageProjectTree& ProjectTree, const TPageConnectionPool& Pool)
{
  if (reportTimeFrame_ == nullptr) {
    scheduler_ = SchedulerInstance;
    dr_ = ModelStore;
    apTree_ = ProjectTree;
    pool_ = Pool;
    reportTimeFrame_ = new TQuillonReportTimeFrame(mainLayout_, services_);
    mainLayout_->layout()->addWidget(reportTimeFrame_);
    reportTimeFrame_->Populate(scheduler_, dr_, apTree_, pool_);
    // At this point the status page has not been made; SetActiveTab tests for that, and
    // EnsureStatusPage below adds the page hidden.
    SetActiveTab(0);
    TNorvaneImageButtonEffect::Instance().RegisterImageButton(iRecalcBtn_);
    TNorvaneImageButtonEffect::Instance().RegisterImageButton(iReloadBtn_);
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(iRecalcBtn_)}, NorvaneGlobalState_RECALC);
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(iReloadBtn_)}, NorvaneGlobalState_RELOAD);
    if (dr_) Quillon_SchedulerErrorGlobalSymbol_AddTo(iRecalcBtn_, dr_);
    GlobalStyleConfig().CheckInit();
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    // The lower bounds keep the indicator drawable when the style holds zero or tiny values: a
    // ball count of 0 becomes 1 and a diameter of 2 becomes 4.
    progress_ = new TQZK_ProgressIndicator(progressLayout_, std::max(1, style.ProgressIndicator_BallCount),
                                           float(std::max(4, style.ProgressIndicator_Diameter)));
    progress_->setObjectName(QStringLiteral("MonteCarloProgressIndicator"));
    auto* pbox = new QHBoxLayout(progressLayout_);
    pbox->setContentsMargins(0, 0, 0, 0);
    pbox->addStretch(1);
    progress_->setFixedSize(std::max(40, style.ProgressIndicator_Width), 16);
    pbox->addWidget(progress_);
    pbox->addStretch(1);
    progress_->SetLineWidth(float(style.ProgressIndicator_LineWidth));
    progress_->UpdateSpacing();
    progress_->SetFrontColor(QColor::fromRgba(style.ColorQZK_Green));
    progress_->SetBGColor(QColor::fromRgba(0xFFF0F0F0));
    progressOpacity_->setOpacity(0);
  }
  EnsureStatusPage();
}

// Before Populate this just stores the slot, because there is no model to hand to a page yet.
// Afterwards the new page is built at once and shown if its tab is the active one.
void TTimeFrame::SetActivityStatusPage(TTimeStatusPageSlot Slot)
{
  statusSlot_ = std::move(Slot);
  if (reportActStatusFrame_) {
    // The old page is deleted later, from the event loop, so this may be called while one of its
    // own events is running. Clearing the pointer right away makes EnsureStatusPage create the
    // successor.
    reportActStatusFrame_->deleteLater();
    reportActStatusFrame_ = nullptr;
  }
  statusPopulated_ = false;
  if (reportTimeFrame_) EnsureStatusPage();
}

void TTimeFrame::SetDescriptionOverlayHook(decltype(TTimeReportServices::ShowDescriptionOverlay) Hook)
{
  services_.ShowDescriptionOverlay = std::move(Hook);
}

// Makes the page if there is none, then fills it if that is still due; both steps are skipped once
// done, so repeated calls are harmless. A factory that is empty or returns null leads to the
// placeholder page.
void TTimeFrame::EnsureStatusPage()
{
  if (!reportActStatusFrame_) {
    QWidget* page = statusSlot_.Create ? statusSlot_.Create(mainLayout_) : nullptr;
    if (page == nullptr) {
      // The sub-page is not there yet: its tab shows a quiet heading.
      auto* empty = new TQuillonPageFrame(QStringLiteral("Update Activity Status"), mainLayout_);
      empty->setObjectName(QStringLiteral("EmptyActStatusFrame"));
      page = empty;
    }
    page->hide();
    mainLayout_->layout()->addWidget(page);
    reportActStatusFrame_ = page;
    statusPopulated_ = false;
  }
  // The flag is set only when the slot's Populate has really run. Under a service login, or with
  // no such step in the slot, it stays false and a later call tries again.
  if (!statusPopulated_ && !services_.ServiceLogin() && statusSlot_.Populate) {
    statusSlot_.Populate(reportActStatusFrame_, scheduler_, dr_, apTree_, services_.CurrentUserId());
    statusPopulated_ = true;
  }
  if (activeTab_ == 1) reportActStatusFrame_->show();
}

// Also runs for the tab that is already active, which then refreshes. A Tab other than 0 or 1 is
// stored in activeTab_ but changes nothing on screen and reports no event.
void TTimeFrame::SetActiveTab(int Tab)
{
  activeTab_ = Tab;
  if (Tab == 0) {
    rTabActivityReport_->SetStroke(false);
    rTabReportTime_->SetStroke(true);
    if (reportTimeFrame_) {
      reportTimeFrame_->show();
      TNorvanePTNodeType kind = NPTNODE_EMPTY;
      int32_t id = 0;
      // Reads the selection before Update rebuilds the content, and hands it back afterwards so
      // that the user stays on the same row. The order of these three calls matters.
      reportTimeFrame_->ThingSelected(kind, id);
      reportTimeFrame_->Update();
      reportTimeFrame_->UpdateTreeAndSelectThing(kind, id);
    }
    if (reportActStatusFrame_) reportActStatusFrame_->hide();
    textTitle_->setText(QStringLiteral("Report Time"));
    FitTitle();
    // The week's columns need their width: a narrower window scrolls them sideways.
    mainLayout_->setMinimumWidth(kMinimumPageWidth);
  } else if (Tab == 1) {
    rTabReportTime_->SetStroke(false);
    rTabActivityReport_->SetStroke(true);
    if (reportTimeFrame_) reportTimeFrame_->hide();
    if (reportActStatusFrame_) {
      reportActStatusFrame_->show();
      if (statusSlot_.Update) statusSlot_.Update(reportActStatusFrame_);
    }
    textTitle_->setText(QStringLiteral("Update Activity Status"));
    FitTitle();
    // The activity-status page fits the window's minimum width by itself (its columns give way).
    mainLayout_->setMinimumWidth(0);
  }
  if (RegisterUIEvent && (Tab == 0 || Tab == 1)) RegisterUIEvent(Tab == 0 ? 14 : 15);
}

void TTimeFrame::resizeEvent(QResizeEvent* Event)
{
  TQuillonPageFrame::resizeEvent(Event);
  FitTitle();
}

// Subtracts everything else in the bar from the page's width; the heading gets the rest. With tabs
// of 130 and 220, the progress at 40, two buttons of 33, spacings of 20 and the gap of 24, the
// others take 500. A page 800 wide with margins of 8 on both sides then leaves 284. It runs on
// each resize and each title change.
void TTimeFrame::FitTitle()
{
  QWidget* top = textTitle_->parentWidget();
  auto* topBox = static_cast<QBoxLayout*>(top->layout());
  const QMargins margins = topBox->contentsMargins();
  // Between the title, the two tabs, the progress and the two buttons.
  const int spacings = 5 * topBox->spacing();
  const int others = rTabReportTime_->sizeHint().width() + rTabActivityReport_->sizeHint().width() +
                     progressLayout_->minimumWidth() + iRecalcBtn_->width() + iReloadBtn_->width() + spacings + kTitleGap;
  const int room = std::max(0, width() - margins.left() - margins.right() - others);
  constexpr int kPadding = 8;
  QFont font = textTitle_->font();
  // Starts again from the full size on every call; otherwise a heading once shrunk would stay
  // small after the window is widened.
  font.setPixelSize(kTitlePixels);
  const QFontMetrics full(font);
  // Takes the longer of both titles, whichever is showing, so that switching tabs doesn't shift
  // them sideways.
  const int wanted = std::max(full.horizontalAdvance(QStringLiteral("Report Time")),
                              full.horizontalAdvance(QStringLiteral("Update Activity Status"))) +
                     kPadding;
  bool wrap = false;
  if (wanted > room) {
    // The largest size at which the title fits on one line, or on two with every word whole.
    const QString text = textTitle_->text();
    // Tries 20 down to 12 and stops at the first size that fits. At each size one line is tried
    // before two, but a larger wrapped heading wins over a smaller one on a single line. If
    // nothing fits, the font stays at 12 and wraps.
    for (int pixels = kTitlePixels; pixels >= kLeastTitlePixels; --pixels) {
      font.setPixelSize(pixels);
      const QFontMetrics metrics(font);
      if (metrics.horizontalAdvance(text) + kPadding <= room) {
        wrap = false;
        break;
      }
      // The height test alone is not enough: word wrap doesn't break inside a word, so one that is
      // too wide would stick out sideways while the height still looked fine.
      bool wordsFit = true;
      for (const QString& word : text.split(QLatin1Char(' ')))
        wordsFit = wordsFit && metrics.horizontalAdvance(word) + kPadding <= room;
      const QRect lines = metrics.boundingRect(QRect(0, 0, std::max(1, room - kPadding), 10000),
                                               Qt::TextWordWrap | Qt::AlignCenter, text);
      wrap = true;
      if (wordsFit && lines.height() <= top->height()) break;
    }
  }
  textTitle_->setFont(font);
  textTitle_->setWordWrap(wrap);
  textTitle_->setFixedWidth(std::min(wanted, room));
}

// Logs a click only when it asks for a different tab, but a click on the current one still
// refreshes it through SetActiveTab.
void TTimeFrame::TabClick(int Tag)
{
  if (Tag != activeTab_) services_.LogEvent(Tag != 0 ? TQuillonUIEvent::QVUIE_TabTimeUpdate : TQuillonUIEvent::QVUIE_TabTimeReport);
  SetActiveTab(services_.ServiceLogin() ? 0 : Tag);
}

void TTimeFrame::Update()
{
  if (activeTab_ == 1) {
    if (reportActStatusFrame_ && statusSlot_.Update) statusSlot_.Update(reportActStatusFrame_);
  } else if (reportTimeFrame_) {
    reportTimeFrame_->Update();
  }
}

// Only the report page has a background refresh, which needs the pool kept by Populate. The status
// page is refreshed directly, as in Update.
void TTimeFrame::UpdateAsync()
{
  if (activeTab_ == 1) {
    if (reportActStatusFrame_ && statusSlot_.Update) statusSlot_.Update(reportActStatusFrame_);
  } else if (reportTimeFrame_) {
    reportTimeFrame_->UpdateAsync(pool_);
  }
  if (RegisterUIEvent) RegisterUIEvent(activeTab_ == 0 ? 14 : 15);
}

QString TTimeFrame::GetTopic() const
{
  if (activeTab_ == 0) return QStringLiteral("ReportTime");
  if (activeTab_ == 1) return QStringLiteral("UpdateActStatus");
  return {};
}

// The enabled test keeps Ctrl+S quiet during a reload, because ReloadClick disables that button
// until ReloadDone. The reload button stays enabled, and there the reloading_ flag stops a second
// start.
void TTimeFrame::HandleShortCut(const QString& Text)
{
  if (Text == QStringLiteral("Ctrl+R") && iReloadBtn_->Opacity() == 1.0 && iReloadBtn_->isEnabled())
    ReloadClick();
  else if (Text == QStringLiteral("Ctrl+S") && iRecalcBtn_->Opacity() == 1.0 && iRecalcBtn_->isEnabled())
    RecalcClick();
}

void TTimeFrame::ReloadClick()
{
  if (reloading_ || !dr_) return;
  reloading_ = true;
  reloadRotateAnimation_->start();
  mainLayout_->setEnabled(false);
  iRecalcBtn_->setEnabled(false);
  reloadKind_ = NPTNODE_EMPTY;
  reloadId_ = 0;
  // Remembers the selection now, while the old data is still in place; ReloadDone uses it to
  // select the same thing in the new data.
  if (reportTimeFrame_) reportTimeFrame_->ThingSelected(reloadKind_, reloadId_);
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  StartReloadStopwatch();
  // A background run is stopped before the data it was started on is reloaded.
  if (scheduler_ != nullptr) scheduler_->AbortRunInBackground();
  // The result flag is ignored: ReloadDone has to run either way, since it is what enables the
  // page and the scheduler button again.
  ReloadFromStorage(*dr_, [this](bool) { ReloadDone(); });
}

void TTimeFrame::ReloadDone()
{
  SetGlobalState(NorvaneGlobalState_LOADING, false);
  // Also ends the icon's rotation, once the turn in progress is complete.
  reloading_ = false;
  if (apTree_ && dr_) {
    // The tree and the system configuration are brought up to date first, because the sub-pages
    // refreshed below show data that depends on them.
    apTree_->UpdateFrom(*dr_, {});
    LoadSystemConfig(*dr_);
  }
  if (reportTimeFrame_) {
    reportTimeFrame_->Update();
    reportTimeFrame_->UpdateTreeAndSelectThing(reloadKind_, reloadId_);
  }
  if (reportActStatusFrame_ && statusSlot_.Update) statusSlot_.Update(reportActStatusFrame_);
  mainLayout_->setEnabled(true);
  iRecalcBtn_->setEnabled(true);
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
  StopReloadStopwatch();
}

void TTimeFrame::RecalcClick()
{
  if (scheduler_ == nullptr) return;
  StartScheduleStopwatch();
  const TDateTime now = services_.Now();
  // The whole part of a TDateTime is the day and the fraction is the time of day. 45000.75 gives
  // the day 45000 and 0.75 * 24 = 18 hours, which are passed separately.
  const TDateTime today = std::floor(now);
  ++runsStarted_;
  QPointer<TTimeFrame> self(this);
  scheduler_->RunPortfolioInBackground(today, (now - today) * 24.0, [self](float Value) {
    if (self) self->SchedulerProgress(Value);
  });
}

// Shows the value on the indicator, then acts on the run's state. A value of 0.42 during a run
// reads "MonteCarlo simulation 42 %" in the tooltip.
void TTimeFrame::SchedulerProgress(float Value)
{
  const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Value);
  if (progress_) {
    const bool active = state == TNorvaneSchedulerRunState::Running;
    progress_->SetActive(active);
    progress_->SetValue(Value);
    progress_->setToolTip(active ? QStringLiteral("MonteCarlo simulation ") +
                                       QString::fromStdString(FormatFloat(double(Value) * 100, 0)) + QStringLiteral(" %")
                                 : QString());
    progress_->SetBGColor(QColor::fromRgba(ScenarioBackgroundColor()));
    if (active) {
      // A new run may begin while the last one is still fading out. Without this stop the
      // animation would go on lowering the opacity set on the next line.
      progressHideAnimation_->stop();
      // Starts the fade only from full opacity, so further reports after the end neither restart a
      // fade under way nor bring back a hidden indicator.
      progressOpacity_->setOpacity(1);
    } else if (progressOpacity_->opacity() >= 1) {
      progressHideAnimation_->start();
    }
  }
  if (Value == kRunExpectedDone) StorePlannedWork();
  if (state == TNorvaneSchedulerRunState::Done) {
    StopScheduleStopwatch();
    if (dr_) dr_->SaveCalculatedValues(true);
    // Skipped while the other tab is active, since SetActiveTab refreshes the report page anyway
    // when the user returns to it.
    if (reportTimeFrame_ && activeTab_ == 0) reportTimeFrame_->Update();
  } else if (state == TNorvaneSchedulerRunState::Failed) {
    // Nothing of a failed run is saved.
    StopScheduleStopwatch();
  }
}

// Turns the scheduler's Future into entries for the current scenario level and replaces the stored
// ones with them. Without a store, a schedule or future data it leaves what is stored untouched.
void TTimeFrame::StorePlannedWork()
{
  if (!dr_ || scheduler_ == nullptr || !scheduler_->DevSched) return;
  const auto futureData = dr_->GetFutureData();
  if (!futureData) return;
  const int32_t scenario = GetScenarioLevel();
  auto list = futureData->GetNewEntryList();
  NorvaneTimelineScheduleToFutureData(scheduler_->DevSched->Future, *list, *dr_, *futureData, scenario);
  // The old schedule goes and the new one comes in one job: no reader sees a half.
  futureData->ReplaceSchedule(scenario, list, [](bool Ok) {
    if (!Ok) LogPrint("The time page's planned work was not stored", LogPrintLevel_Error);
  });
}

}  // namespace quillon
