/*
 * Builds the home page and drives its data, its panels and its column widths. Populate takes the
 * model, tree, scheduler and pool, makes the section objects once and starts a refresh: a worker
 * thread reads the reported time, then queued steps on the main thread fill one section after
 * another. A generation number lets a newer refresh make an older one drop out. Panel clicks end
 * in SetActivePanels, whose animations pass wanted widths to ApplyClampedWidths, which fits them
 * to the room. Reload and scheduler runs end in the same refresh.
 */
#include "views/home/TQuillonHomeFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/home/HomeWidgets.h"
#include "views/home/THomeCalendarOverlay.h"
#include "views/home/TQuillon_HomeDayCalendarPopulation.h"
#include "views/home/TQuillon_HomeHomeAttentionPopulation.h"
#include "views/home/TQuillon_HomeLatestUpdatesPopulation.h"
#include "views/home/TQuillon_HomePersonCalendarPopulation.h"
#include "views/home/TQuillon_HomeReportedTimePopulation.h"
#include "widgets/ImageButtonSelectors.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/TRateLimitedSplitterLogic.h"

namespace quillon {
namespace {

// Holds the 40 high title bar and the margin of 5 below the frame, with 2 to spare.
constexpr int kReportedTimeCollapsed = 47;
// Twice kAttentionWidth, so at rest attention and latest updates share the column equally.
constexpr int kTripletWidth = 650;
constexpr int kAttentionWidth = 325;
// Also the limit in rNotesClick and AdjustColumnWidths above which the calendar column counts as
// widened.
constexpr int kRightWidth = 300;
// The attention column's least width: an attention row's least width (192) with the panel's margins.
constexpr int kAttentionLeastWidth = 211;

// Style values are read through here so that CheckInit has run before the first of them is used.
const TQuillon_StyleConfig& FrameStyle()
{
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig();
}

// Parent owns the animation. It comes without start and end values; the caller sets both before
// start().
QVariantAnimation* MakeAnimation(QObject* Parent, int Ms, QEasingCurve::Type Curve = QEasingCurve::InOutQuad)
{
  auto* animation = new QVariantAnimation(Parent);
  animation->setDuration(Ms);
  animation->setEasingCurve(Curve);
  return animation;
}

// The button shows no text, so the hint also serves as the name a screen reader gets.
TNorvanePathIcon* MakeIconButton(QWidget* Parent, const QString& Resource, const QString& Name, int Size,
                                 const QString& Hint)
{
  auto* button = new TNorvanePathIcon(Parent);
  button->setObjectName(Name);
  button->SetPicture(Resource, QColor(), QColor(), QSize(Size, Size), TPathIconWrapMode::Fit);
  button->setFixedSize(Size, Size);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  return button;
}

// A white panel with a rounded green border, as the three panels of the page are drawn.
class TPanelFrame final : public QWidget {
 public:
  TPanelFrame(QWidget* Parent, uint32_t Border, bool RoundRightCorners = true)
      : QWidget(Parent), border_(Border), roundRight_(RoundRightCorners)
  {
    setAttribute(Qt::WA_StyledBackground, false);
  }

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(border_), 2));
    painter.setBrush(Qt::white);
    // The pen is 2 wide and centred on the outline, so an inset of 1 keeps the border inside the
    // widget. Without rounded right corners the rectangle runs 4 past the right edge and is
    // clipped there: in a widget 100 wide it spans 1 to 104, and the panel looks open at its
    // right.
    const QRectF r = QRectF(rect()).adjusted(1, 1, roundRight_ ? -1 : 4, -1);
    painter.drawRoundedRect(r, 5, 5);
  }

 private:
  uint32_t border_;
  bool roundRight_;
};

// A title bar: icon, title text, content at the right.
QWidget* TitleBar(QWidget* Parent, const QString& Icon, const QString& Title, const char* TitleName, QHBoxLayout*& Box)
{
  auto* bar = new QWidget(Parent);
  bar->setFixedHeight(40);
  Box = new QHBoxLayout(bar);
  Box->setContentsMargins(2, 0, 2, 0);
  Box->setSpacing(0);
  auto* icon = new TNorvanePathIcon(bar);
  icon->SetPicture(Icon, QColor(), QColor(), QSize(34, 34), TPathIconWrapMode::Fit);
  icon->setFixedSize(40, 40);
  // Clicks fall through the icon and the title to the bar, which does not handle them either, and
  // so reach the panel frame, where eventFilter turns them into a toggle. Without this a child
  // could keep the click.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  Box->addWidget(icon);
  auto* title = HomeLabel(bar, Title, THomeTextStyle::Title14);
  title->setObjectName(QLatin1String(TitleName));
  title->setContentsMargins(10, 0, 10, 0);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  Box->addWidget(title);
  return bar;
}

QWidget* Line(QWidget* Parent, uint32_t Colour, int Thickness, bool Vertical = false)
{
  auto* line = new QWidget(Parent);
  if (Vertical)
    line->setFixedWidth(Thickness);
  else
    line->setFixedHeight(Thickness);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(Colour));
  line->setPalette(palette);
  // A child widget fills its own background only with this set; without it the line would show the
  // panel behind it instead of Colour.
  line->setAutoFillBackground(true);
  return line;
}

}  // namespace

// Host must be the link's whole host name, so a subdomain of it is refused, as is a link that
// carries a user name or password. With an empty Host no link passes, which is what the callers
// hand in when the service gives none.
bool HomeNews_IsOpenableLink(const QString& Link, const QString& Host)
{
  if (Link.isEmpty() || Host.isEmpty()) return false;
  // Strict mode makes a malformed address invalid, where the default mode would repair it and test
  // something other than the text that came in.
  const QUrl url(Link, QUrl::StrictMode);
  return url.isValid() && url.scheme() == u"https" && url.userInfo().isEmpty() &&
         url.host().compare(Host, Qt::CaseInsensitive) == 0;
}

// Makes the widgets only. The model, scheduler and section objects come with Populate, so the
// handlers that can run before it test their pointers for null.
TQuillonHomeFrame::TQuillonHomeFrame(QWidget* Parent, TQuillonHomeServices Services)
    : TQuillonPageFrame(QStringLiteral("Home"), Parent), services_(std::move(Services))
{
  setObjectName(QStringLiteral("TQuillonHomeFrame"));
  SetShowsTitle(false);
  BuildWidgets();
}

// The order matters: the refresh is made stale, the loading state is given back, then the threads
// are joined. The step timers die with the page, so no later step would clear a state still held.
// A std::thread destroyed while joinable ends the program; the join may wait for the rest of a
// thread's delay and its read.
TQuillonHomeFrame::~TQuillonHomeFrame()
{
  ++generation_;
  if (loadingHeldBy_ != 0) SetGlobalState(NorvaneGlobalState_LOADING, false);
  for (auto& entry : threads_) {
    if (entry.Thread.joinable()) entry.Thread.join();
  }
}

// A Today function in the services replaces the clock for the refresh and for the scheduler run
// alike, so both work with the same date.
TDateTime TQuillonHomeFrame::Today() const { return services_.Today ? services_.Today() : GetToday(); }

void TQuillonHomeFrame::BuildWidgets()
{
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  // The page takes the width the window gives it; AdjustColumnWidths fits the columns into it.
  page->setSizeConstraint(QLayout::SetNoConstraint);
  // An explicit minimum outranks the layout's size hint in the parent's layout. SetNoConstraint
  // alone would leave that hint in force, and the page could not become narrower than its columns
  // ask for.
  setMinimumSize(1, 1);

  // --- Tool bar: title and progress in the middle, the two buttons at the right ---
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("TopLayout"));
  top->setFixedHeight(50);
  auto* topGrid = new QGridLayout(top);
  // The 80 at the left nearly balances the 78 of the buttons at the right (33 + 6 + 33 + 6), so a
  // title centred in the first column sits in the middle of the page.
  topGrid->setContentsMargins(80, 0, 0, 0);
  topGrid->setSpacing(0);
  auto* title = HomeLabel(top, QStringLiteral("Home"), THomeTextStyle::Header, 0, Qt::AlignCenter);
  title->setObjectName(QStringLiteral("Text_Title"));
  topGrid->addWidget(title, 0, 0);
  progressLayout_ = new QWidget(top);
  progressLayout_->setObjectName(QStringLiteral("ProgressLayout"));
  progressLayout_->setFixedHeight(16);
  // The progress row is hidden by opacity and not by hide(), so it keeps its 16 of height in the
  // grid and the title does not jump when a run starts or ends.
  progressOpacity_ = new QGraphicsOpacityEffect(progressLayout_);
  progressOpacity_->setOpacity(0);
  progressLayout_->setGraphicsEffect(progressOpacity_);
  topGrid->addWidget(progressLayout_, 1, 0);
  auto* buttons = new QWidget(top);
  buttons->setObjectName(QStringLiteral("RightButtonsFlowLayout"));
  auto* buttonBox = new QHBoxLayout(buttons);
  buttonBox->setContentsMargins(0, 8, 6, 9);
  buttonBox->setSpacing(6);
  iRecalcBtn_ = MakeIconButton(buttons, QStringLiteral(":/views/home/icons/run-scheduler.svg"),
                               QStringLiteral("iRecalcBtn"), 33, QStringLiteral("Run Scheduler [CTRL+S]"));
  iReloadBtn_ = MakeIconButton(buttons, QStringLiteral(":/views/home/icons/reload.svg"), QStringLiteral("iReloadBtn"),
                               33, QStringLiteral("Update data from server [CTRL+R]"));
  buttonBox->addWidget(iRecalcBtn_);
  buttonBox->addWidget(iReloadBtn_);
  topGrid->addWidget(buttons, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
  topGrid->setColumnStretch(0, 1);
  page->addWidget(top);
  connect(iRecalcBtn_, &TNorvanePathIcon::clicked, this, [this] { iRecalcBtnClick(); });
  connect(iReloadBtn_, &TNorvanePathIcon::clicked, this, [this] { iReloadBtnClick(); });
  reloadRotateAnimation_ = MakeAnimation(this, 500);
  reloadRotateAnimation_->setStartValue(0.0);
  reloadRotateAnimation_->setEndValue(360.0);
  connect(reloadRotateAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { iReloadBtn_->SetRotation(Value.toDouble()); });
  connect(reloadRotateAnimation_, &QVariantAnimation::finished, this, [this] { iReloadBtn_->SetRotation(0); });
  progressHideAnimation_ = MakeAnimation(this, 4000, QEasingCurve::Linear);
  progressHideAnimation_->setStartValue(1.0);
  // Full opacity holds for the first quarter: of the 4000 ms the first 1000 stay opaque and the
  // other 3000 fade.
  progressHideAnimation_->setKeyValueAt(0.25, 1.0);
  progressHideAnimation_->setEndValue(0.0);
  connect(progressHideAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { progressOpacity_->setOpacity(Value.toDouble()); });

  // --- Main area: left part, splitter, calendar column ---
  mainArea_ = new QWidget(this);
  mainArea_->setObjectName(QStringLiteral("rMainAreaBG"));
  QPalette white = mainArea_->palette();
  white.setColor(QPalette::Window, Qt::white);
  mainArea_->setPalette(white);
  mainArea_->setAutoFillBackground(true);
  auto* mainBox = new QHBoxLayout(mainArea_);
  mainBox->setSizeConstraint(QLayout::SetNoConstraint);
  mainArea_->setMinimumSize(1, 1);
  mainBox->setContentsMargins(0, 0, 0, 0);
  mainBox->setSpacing(0);
  page->addWidget(mainArea_, 1);

  auto* left = new QWidget(mainArea_);
  left->setObjectName(QStringLiteral("MainLeftLayout"));
  auto* leftBox = new QVBoxLayout(left);
  leftBox->setContentsMargins(0, 0, 0, 0);
  leftBox->setSpacing(0);
  mainBox->addWidget(left, 1);

  // News strip.
  auto* newsLayout = new QWidget(left);
  newsLayout->setObjectName(QStringLiteral("NewsLayout"));
  newsLayout->setFixedHeight(32);
  auto* newsBox = new QHBoxLayout(newsLayout);
  newsBox->setContentsMargins(6, 3, 0, 3);
  rNewsBG_ = new QWidget(newsLayout);
  rNewsBG_->setObjectName(QStringLiteral("rNewsBG"));
  QPalette newsPalette = rNewsBG_->palette();
  // Ends at 26, the height of the strip: 32 less the margins of 3 above and below.
  QLinearGradient gradient(0, 0, 0, 26);
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, QColor::fromRgba(0xFFB8D3B8));
  newsPalette.setBrush(QPalette::Window, gradient);
  rNewsBG_->setPalette(newsPalette);
  rNewsBG_->setAutoFillBackground(true);
  // The strip starts closed; UpdateNews opens it through newsWidthAni_.
  rNewsBG_->setFixedWidth(0);
  auto* strip = new QHBoxLayout(rNewsBG_);
  strip->setContentsMargins(0, 0, 6, 0);
  strip->setSpacing(0);
  lNewsTitle_ = HomeLabel(rNewsBG_, QStringLiteral("News:"), THomeTextStyle::Title14);
  lNewsTitle_->setObjectName(QStringLiteral("lNewsTitle"));
  lNewsTitle_->setContentsMargins(10, 0, 10, 0);
  strip->addWidget(lNewsTitle_);
  gLink_ = MakeIconButton(rNewsBG_, QStringLiteral(":/widgets/iconstore/HomeIcons24p/1.svg"), QStringLiteral("gLink"), 24,
                          QStringLiteral("Open in browser"));
  gLink_->hide();
  connect(gLink_, &TNorvanePathIcon::clicked, this, [this] { NewsLinkClickHandler(); });
  strip->addWidget(gLink_);
  strip->addSpacing(6);
  lNewsText_ = HomeLabel(rNewsBG_, {}, THomeTextStyle::Regular12);
  lNewsText_->setObjectName(QStringLiteral("lNewsText"));
  // A label asks for the width of its whole text. The small minimum lets a long news text be cut
  // off by the strip instead of widening it.
  lNewsText_->setMinimumWidth(10);
  strip->addWidget(lNewsText_, 1);
  newsBox->addWidget(rNewsBG_);
  newsBox->addStretch(1);
  leftBox->addWidget(newsLayout);
  newsWidthAni_ = MakeAnimation(this, 200);
  connect(newsWidthAni_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { rNewsBG_->setFixedWidth(std::max(0, Value.toInt())); });
  connect(newsWidthAni_, &QVariantAnimation::finished, this, [this, newsLayout] {
    // An open strip follows later size changes.
    if (newsWidthAni_->endValue().toInt() > 0) {
      // The animation's setFixedWidth left the minimum and the maximum at the same value, so both
      // are lifted before the layout can size the strip. UpdateNews pins the width again before
      // its next animation.
      rNewsBG_->setMinimumWidth(0);
      rNewsBG_->setMaximumWidth(QWIDGETSIZE_MAX);
      static_cast<QHBoxLayout*>(newsLayout->layout())->setStretchFactor(rNewsBG_, 1);
    }
  });

  // Panel group: the triplet column and the notes.
  auto* group = new QWidget(left);
  group->setObjectName(QStringLiteral("MainGroupLayout"));
  auto* groupBox = new QHBoxLayout(group);
  groupBox->setContentsMargins(0, 0, 0, 0);
  groupBox->setSpacing(0);
  leftBox->addWidget(group, 1);

  tripletLayout_ = new QWidget(group);
  tripletLayout_->setObjectName(QStringLiteral("TripletLayout"));
  tripletLayout_->setFixedWidth(kTripletWidth);
  auto* tripletBox = new QVBoxLayout(tripletLayout_);
  tripletBox->setContentsMargins(0, 0, 0, 0);
  tripletBox->setSpacing(0);
  groupBox->addWidget(tripletLayout_);

  // Reported time.
  reportedTimeLayout_ = new QWidget(tripletLayout_);
  reportedTimeLayout_->setObjectName(QStringLiteral("ReportedTimeLayout"));
  reportedTimeLayout_->setFixedHeight(kReportedTimeCollapsed);
  auto* rtOuter = new QVBoxLayout(reportedTimeLayout_);
  rtOuter->setContentsMargins(5, 0, 5, 5);
  rReportedTime_ = new TPanelFrame(reportedTimeLayout_, 0xFFB8D3B3);
  rReportedTime_->setObjectName(QStringLiteral("rReportedTime"));
  rtOuter->addWidget(rReportedTime_);
  auto* rtBox = new QVBoxLayout(rReportedTime_);
  rtBox->setContentsMargins(2, 0, 2, 0);
  rtBox->setSpacing(0);
  auto* rtTop = new QWidget(rReportedTime_);
  rtTop->setFixedHeight(40);
  auto* rtTopBox = new QHBoxLayout(rtTop);
  rtTopBox->setContentsMargins(0, 0, 0, 0);
  rtTopBox->setSpacing(0);
  reportedTimeTextLayout_ = new QWidget(rtTop);
  reportedTimeTextLayout_->setObjectName(QStringLiteral("ReportedTimeTextLayout"));
  auto* rtText = new QHBoxLayout(reportedTimeTextLayout_);
  rtText->setContentsMargins(0, 0, 0, 0);
  rtText->setSpacing(0);
  auto* clock = new TNorvanePathIcon(reportedTimeTextLayout_);
  clock->SetPicture(QStringLiteral(":/views/home/icons/reported-time.svg"), QColor(), QColor(), QSize(34, 34),
                    TPathIconWrapMode::Fit);
  clock->setFixedSize(40, 40);
  clock->setAttribute(Qt::WA_TransparentForMouseEvents);
  rtText->addWidget(clock);
  auto* rtTitle = HomeLabel(reportedTimeTextLayout_, QStringLiteral("Reported Time"), THomeTextStyle::Title14);
  rtTitle->setObjectName(QStringLiteral("lReportTimeTitle"));
  rtTitle->setContentsMargins(10, 0, 10, 0);
  rtTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
  rtText->addWidget(rtTitle);
  rtTopBox->addWidget(reportedTimeTextLayout_, 1);
  auto* rtLink = MakeIconButton(rtTop, QStringLiteral(":/widgets/iconstore/HomeIcons24p/0.svg"),
                                QStringLiteral("iReportedTimeLink"), 40, QStringLiteral("Jump to Report Time"));
  // Replaces the picture MakeIconButton set: the clickable area stays 40 by 40 while the icon is
  // given a size of 24.
  rtLink->SetPicture(QStringLiteral(":/widgets/iconstore/HomeIcons24p/0.svg"), QColor(), QColor(), QSize(24, 24),
                     TPathIconWrapMode::Original);
  connect(rtLink, &TNorvanePathIcon::clicked, this, [this] { iReportedTimeLinkClick(); });
  rtTopBox->addWidget(rtLink);
  rtBox->addWidget(rtTop);
  reportedTimeBodyHeader_ = new QWidget(rReportedTime_);
  reportedTimeBodyHeader_->setObjectName(QStringLiteral("rReportedTimeBodyHeaderBG"));
  reportedTimeBodyHeader_->setFixedHeight(22);
  QPalette headerPalette = reportedTimeBodyHeader_->palette();
  headerPalette.setColor(QPalette::Window, QColor::fromRgba(0xFFB8D3B3));
  reportedTimeBodyHeader_->setPalette(headerPalette);
  reportedTimeBodyHeader_->setAutoFillBackground(true);
  rtBox->addWidget(reportedTimeBodyHeader_);
  reportedTimeBody_ = new THomeScrollBox(rReportedTime_);
  reportedTimeBody_->setObjectName(QStringLiteral("ReportedTimeBodyScrollBox"));
  rtBox->addWidget(reportedTimeBody_, 1);
  reportedTimeBodyHeader_->hide();
  reportedTimeBody_->hide();
  reportedTimeBody_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tripletBox->addWidget(reportedTimeLayout_);

  // Attention and latest updates side by side, or one above the other in a narrow window.
  auto* pair = new QWidget(tripletLayout_);
  auto* pairBox = new QHBoxLayout(pair);
  // Kept as a member because ApplyClampedWidths turns this box from a row into a column when the
  // panels no longer fit side by side.
  pairBox_ = pairBox;
  pairBox->setContentsMargins(0, 0, 0, 0);
  pairBox->setSpacing(0);
  tripletBox->addWidget(pair, 1);
  attentionLayout_ = new QWidget(pair);
  attentionLayout_->setObjectName(QStringLiteral("AttentionLayout"));
  attentionLayout_->setFixedWidth(kAttentionWidth);
  auto* atOuter = new QVBoxLayout(attentionLayout_);
  atOuter->setContentsMargins(5, 5, 5, 5);
  rAttention_ = new TPanelFrame(attentionLayout_, 0xFFB8D3B3);
  rAttention_->setObjectName(QStringLiteral("rAttention"));
  atOuter->addWidget(rAttention_);
  auto* atBox = new QVBoxLayout(rAttention_);
  atBox->setContentsMargins(2, 0, 2, 2);
  atBox->setSpacing(0);
  // TitleBar hands back its box for further content; these two bars add none.
  QHBoxLayout* unused = nullptr;
  atBox->addWidget(TitleBar(rAttention_, QStringLiteral(":/views/home/icons/attention.svg"), QStringLiteral("Attention"),
                            "lAttentionTitle", unused));
  atBox->addWidget(Line(rAttention_, 0xFFB8D3B3, 2));
  attentionBox_ = new THomeScrollBox(rAttention_);
  attentionBox_->setObjectName(QStringLiteral("AttentionScrollBox"));
  atBox->addWidget(attentionBox_, 1);
  pairBox->addWidget(attentionLayout_);

  auto* projects = new QWidget(pair);
  projects->setObjectName(QStringLiteral("ProjectsLayout"));
  auto* prOuter = new QVBoxLayout(projects);
  prOuter->setContentsMargins(5, 5, 5, 5);
  rProjects_ = new TPanelFrame(projects, 0xFFB8D3B3);
  rProjects_->setObjectName(QStringLiteral("rProjects"));
  prOuter->addWidget(rProjects_);
  auto* prBox = new QVBoxLayout(rProjects_);
  prBox->setContentsMargins(2, 0, 2, 2);
  prBox->setSpacing(0);
  projectsTitleBar_ = TitleBar(rProjects_, QStringLiteral(":/views/home/icons/latest-updates.svg"),
                               QStringLiteral("Latest Updates"), "lProjectsTitle", unused);
  prBox->addWidget(projectsTitleBar_);
  prBox->addWidget(Line(rProjects_, 0xFFB8D3B3, 2));
  latestUpdatesBox_ = new THomeScrollBox(rProjects_);
  latestUpdatesBox_->setObjectName(QStringLiteral("LatestUpdatesScrollBox"));
  prBox->addWidget(latestUpdatesBox_, 1);
  pairBox->addWidget(projects, 1);

  // Notes.
  notesLayout_ = new QWidget(group);
  notesLayout_->setObjectName(QStringLiteral("NotesLayout"));
  BuildNotes(notesLayout_);
  // Narrow, the notes column clips its tools instead of pushing into the panels beside it.
  notesLayout_->setMinimumWidth(1);
  groupBox->addWidget(notesLayout_, 1);

  // Splitter and calendar column.
  splitterLayout_ = new QWidget(mainArea_);
  splitterLayout_->setObjectName(QStringLiteral("SplitterLayout"));
  splitterLayout_->setFixedWidth(4);
  splitterLayout_->setCursor(Qt::SizeHorCursor);
  mainBox->addWidget(splitterLayout_);
  rightLayout_ = new QWidget(mainArea_);
  rightLayout_->setObjectName(QStringLiteral("RightLayout"));
  rightLayout_->setFixedWidth(kRightWidth);
  BuildCalendarColumn(rightLayout_);
  mainBox->addWidget(rightLayout_);

  // Panel clicks: rectangles and their scroll boxes.
  for (QWidget* panel : std::initializer_list<QWidget*>{rReportedTime_, rAttention_, rProjects_, rNotes_})
    panel->installEventFilter(this);
  // These callbacks lead to the same handlers as eventFilter, so the scroll area of a panel
  // toggles it as its frame does.
  reportedTimeBody_->OnBackgroundClick = [this] { rReportedTimeClick(); };
  attentionBox_->OnBackgroundClick = [this] { rAttentionClick(); };
  latestUpdatesBox_->OnBackgroundClick = [this] { rProjectsClick(); };
  // Watched for its resizes as well as for clicks: eventFilter refits the week figures at each new
  // width.
  reportedTimeTextLayout_->installEventFilter(this);
  reportedTimeBodyHeader_->installEventFilter(this);

  // Animations of the panels.
  reportedTimeLayoutAni_ = MakeAnimation(this, 500);
  connect(reportedTimeLayoutAni_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) {
            const int height = std::max(kReportedTimeCollapsed, Value.toInt());
            reportedTimeLayout_->setFixedHeight(height);
            // Collapsed, only the title bar shows; the table comes with the room for it.
            const bool open = height > kReportedTimeCollapsed + 24;
            reportedTimeBodyHeader_->setVisible(open);
            reportedTimeBody_->setVisible(open);
          });
  connect(reportedTimeLayoutAni_, &QVariantAnimation::finished, this, [this] {
    // SetActivePanels switches this bar off when it starts the height animation; it returns here,
    // once the height is final. The columns are then fitted anew.
    reportedTimeBody_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AdjustColumnWidths();
  });
  attentionLayoutAni_ = MakeAnimation(this, 500);
  connect(attentionLayoutAni_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) {
            // The animation moves the wanted width, not the widget's own. ApplyClampedWidths takes
            // as much of it as the window allows, so a width cut down in a narrow window comes
            // back when there is room.
            attentionWidth_ = std::max(50, Value.toInt());
            ApplyClampedWidths();
          });
  connect(attentionLayoutAni_, &QVariantAnimation::finished, this, [this] {
    // A panel folded to 50 gets no scroll bar, since the bar would take up much of what is left of
    // it.
    for (THomeScrollBox* box : {attentionBox_, latestUpdatesBox_})
      box->setVerticalScrollBarPolicy(box->width() > 50 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    AdjustColumnWidths();
  });
  trippelLayoutAni_ = MakeAnimation(this, 500);
  connect(trippelLayoutAni_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) {
            tripletWidth_ = std::max(100, Value.toInt());
            ApplyClampedWidths();
          });
  rightLayoutWidthAni_ = MakeAnimation(this, 500);
  connect(rightLayoutWidthAni_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { rightLayout_->setFixedWidth(std::max(0, Value.toInt())); });

  resizeTimer_ = new QTimer(this);
  resizeTimer_->setSingleShot(true);
  resizeTimer_->setInterval(10);
  connect(resizeTimer_, &QTimer::timeout, this, [this] { ResizeTimerTimer(); });

  // A place to park the keyboard focus: the panel clicks move it here, so the control that had it
  // loses it. It lies outside the visible area, and ClickFocus keeps it out of the Tab order.
  dummyEdit_ = new QLineEdit(this);
  dummyEdit_->setObjectName(QStringLiteral("DummyEdit"));
  dummyEdit_->setReadOnly(true);
  dummyEdit_->setFixedSize(1, 1);
  dummyEdit_->move(-10, -10);
  dummyEdit_->setFocusPolicy(Qt::ClickFocus);
}

void TQuillonHomeFrame::FitReportedTimeTitleBar()
{
  // The bar holds the clock, the title, then the week figures (newest first) and the uncommitted
  // sum. What does not fit the bar's width is hidden, from the right, so that nothing is drawn over
  // anything else; the title goes only when even it does not fit beside the clock.
  QLayout* box = reportedTimeTextLayout_ != nullptr ? reportedTimeTextLayout_->layout() : nullptr;
  if (box == nullptr || box->count() < 2) return;
  int room = reportedTimeTextLayout_->width();
  bool full = false;
  bool changed = false;
  for (int i = 0; i < box->count(); ++i) {
    QWidget* part = box->itemAt(i)->widget();
    if (part == nullptr) continue;
    // For example, in a bar 300 wide the clock (40), a title of 130 and two figures of 60 leave
    // 260, 130, 70 and 10. A third figure of 60 is hidden, and so is every part after it, even one
    // that would fit, because full stays set.
    const int wanted = std::max(part->minimumWidth(), part->sizeHint().width());
    const bool fits = !full && wanted <= room;
    if (fits)
      room -= wanted;
    else
      full = true;
    // Asks for visibility relative to the bar. isVisible() would be false for each part while the
    // page itself is hidden, and parts would be taken as changed when they are not.
    if (part->isVisibleTo(reportedTimeTextLayout_) != fits) {
      part->setVisible(fits);
      changed = true;
    }
  }
  // Places the parts that stay at once (the bar's own layout may already have run for this size).
  if (changed) {
    box->invalidate();
    box->activate();
  }
}

bool TQuillonHomeFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  // The resize is not consumed; it goes on to the base class below.
  if (Watched == reportedTimeTextLayout_ && Event->type() == QEvent::Resize) FitReportedTimeTitleBar();
  // The event type is tested first because the cast to QMouseEvent holds only for mouse events.
  if (Event->type() == QEvent::MouseButtonRelease && Watched->isWidgetType() &&
      HomeIsPanelClick(*static_cast<QWidget*>(Watched), *static_cast<QMouseEvent*>(Event))) {
    if (Watched == rReportedTime_ || Watched == reportedTimeTextLayout_ || Watched == reportedTimeBodyHeader_) {
      rReportedTimeClick();
      // The click must end here. The title text and the table header lie inside rReportedTime_,
      // which is watched too; a release passed on to it would toggle the panel a second time and
      // undo the first.
      return true;
    }
    if (Watched == rAttention_) {
      rAttentionClick();
      return true;
    }
    if (Watched == rProjects_) {
      rProjectsClick();
      return true;
    }
    if (Watched == rNotes_) {
      rNotesClick();
      return true;
    }
    if (Watched == lCalendarTitle_) {
      lCalendarTitleClick();
      return true;
    }
  }
  return TQuillonPageFrame::eventFilter(Watched, Event);
}

// --- Populate and refresh ---

void TQuillonHomeFrame::Populate(const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree,
                                 TPageScheduler* SchedulerInstance, const TPageConnectionPool& Pool)
{
  // Runs at each entry to the page. The handles to model, tree, scheduler and pool are taken anew,
  // while the section objects are made on the first entry and kept.
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  dr_ = ModelStore;
  apTree_ = ProjectTree;
  schedulerInstance_ = SchedulerInstance;
  pool_ = Pool;
  const TQuillon_StyleConfig& style = FrameStyle();

  // This test also guards the one-time work below it: button effects, glows, the error symbol and
  // the progress indicator. Run twice, it would put a second indicator and a second layout into
  // progressLayout_.
  if (reportedTime_ == nullptr) {
    activePanels_ = 0;
    reportedTime_ = new TQuillon_HomeReportedTimePopulation(
        this, services_.UsedFirstDayOfWeek ? services_.UsedFirstDayOfWeek() : 0);
    reportedTime_->AddReportedTimeWeekSum(reportedTimeTextLayout_);
    // The week figures have just joined the bar and no resize need follow, so the fit is done by
    // hand.
    FitReportedTimeTitleBar();
    reportedTime_->AddBodyHeaders(reportedTimeBodyHeader_);
    auto& effect = TNorvaneImageButtonEffect::Instance();
    effect.RegisterImageButton(iRecalcBtn_);
    effect.RegisterImageButton(iReloadBtn_);
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(iRecalcBtn_)}, NorvaneGlobalState_RECALC);
    RegisterGlobalStateGlow(TNorvaneControlHandle{static_cast<QWidget*>(iReloadBtn_)}, NorvaneGlobalState_RELOAD);
    Quillon_SchedulerErrorGlobalSymbol_AddTo(iRecalcBtn_, dr_);
    // The lower bounds here and at the fixed width keep a zero or negative style value from giving
    // an indicator without balls or without size.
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
  }
  if (attention_ == nullptr) attention_ = new TQuillon_HomeHomeAttentionPopulation(this, services_);
  if (latestUpdates_ == nullptr) latestUpdates_ = new TQuillon_HomeLatestUpdatesPopulation(this, services_);
  if (personCalendar_ == nullptr) {
    personCalendar_ = new TQuillon_HomePersonCalendarPopulation(this, services_);
    // Set on the first entry only, so a return to the page does not reset the calendar mode.
    SetCalendarMode(TQuillonHomeFrameCalendarMode::HFCM_Personal);
  }
  if (dayCalendar_ == nullptr) dayCalendar_ = new TQuillon_HomeDayCalendarPopulation(this, services_);
  gNotesSave_->hide();
  if (splitterLogic_ == nullptr) {
    // One splitter logic for the page's life: a new one per entry would only pile up.
    splitterLogic_ = new TRateLimitedSplitterLogic(this);
    // AdjustColumnWidths uses the same 150 as its least calendar width; change both together.
    splitterLogic_->MinWidth = 150;
    splitterLogic_->MinRemaining = 700;
    splitterLogic_->SetRateLimit(12);
    splitterLogic_->AssignEngine(splitterLayout_, rightLayout_, mainArea_);
    // Takes the width at the end of a drag as the one the user wants. AdjustColumnWidths reads
    // this value without writing it, so a width forced by a small window never replaces the user's
    // choice.
    connect(splitterLogic_, &TRateLimitedSplitterLogic::DragEnded, this, [this](int Width) { rightWidthWanted_ = Width; });
  }
  SetGlobalState(NorvaneGlobalState_LOADING, false);
  AsyncDelayedUpdate(300);
}

void TQuillonHomeFrame::ReapArrivedThreads()
{
  for (auto it = threads_.begin(); it != threads_.end();) {
    // The thread sets the flag as its last act, after queuing its result, so this join returns
    // almost at once. A thread still sleeping or reading is left alone and collected by a later
    // call or by the destructor.
    if (it->Done->load()) {
      if (it->Thread.joinable()) it->Thread.join();
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
}

void TQuillonHomeFrame::AsyncDelayedUpdate(int DelayMs)
{
  LogPrint("HOME TQuillonHomeFrame (Delay " + std::to_string(DelayMs) + " )", LogPrintLevel_Verbose);
  ReapArrivedThreads();
  // Raising the number makes earlier refreshes stale. Their threads are not stopped; they run to
  // their end, and their results are dropped on the main thread.
  const uint64_t generation = ++generation_;
  // What the thread needs, taken on the main thread; it touches nothing of the page.
  auto reported = dr_ != nullptr ? dr_->GetReportedData() : nullptr;
  auto pool = pool_;
  const TDateTime today = Today();
  const TDateTime now = services_.Now ? services_.Now() : today;
  const int32_t firstDay = reportedTime_ != nullptr ? reportedTime_->UsedFirstDayOfWeek() : 0;
  // A service login stands for no person and reads with 0. Step 0 of RunRefreshSteps follows the
  // same rule, so what is read and what is shown belong to the same person.
  const int32_t person = IsServiceLogin() ? 0 : GetCurrentUserId();
  // Shared by the thread and its entry in threads_, so the flag stays valid whichever of the two
  // goes first.
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The thread only carries this pointer along. It is tested and followed inside the queued
  // functions, on the main thread, where the page is also destroyed; a test on the worker could be
  // out of date by the next line.
  const QPointer<TQuillonHomeFrame> self(this);
  std::thread thread([self, generation, reported, pool, today, now, firstDay, person, DelayMs, done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs));
    auto data = std::make_shared<THomeReportedTimeData>();
    bool ok = true;
    try {
      // Without reported data or a pool nothing is read, ok stays true and the refresh goes on
      // with empty reported time, so the other sections are still filled.
      if (reported != nullptr && pool != nullptr) {
        const auto query = pool->GetFreeQuery();
        try {
          *data = TQuillon_HomeReportedTimePopulation::ReadData(*reported, query.get(), today, now, firstDay, person);
        } catch (...) {
          // The query goes back to the pool on the failing path too, then the error travels on to
          // the outer handler, which logs it. Otherwise each failed read would keep one query out
          // of the pool.
          pool->ReturnQuery(query);
          throw;
        }
        pool->ReturnQuery(query);
      }
    } catch (const std::exception& Error) {
      LogPrint(std::string("HOME AsyncDelayedUpdate EXCEPTION ") + Error.what(), LogPrintLevel_Error);
      ok = false;
    }
    if (ok) {
      // Queued on the application object and not on the page: the worker must not follow the page
      // pointer even to name a receiver. The function runs on the main thread and first checks
      // that the page lives and the generation is current.
      QMetaObject::invokeMethod(
          qApp, [self, generation, data] {
            if (!self || self->IsStale(generation)) return;
            if (self->reportedTime_ != nullptr) self->reportedTime_->SetData(std::move(*data));
            self->RunRefreshSteps(generation, 0);
          },
          Qt::QueuedConnection);
    } else {
      QMetaObject::invokeMethod(
          qApp, [self, generation] {
            // A failed read ends its generation without running the steps, so the sections keep
            // what they showed. completedRefreshes_ does not grow, but endedGeneration_ still
            // tells that this refresh is over.
            if (self && !self->IsStale(generation)) self->endedGeneration_ = generation;
          },
          Qt::QueuedConnection);
    }
    done->store(true);
  });
  threads_.push_back({std::move(thread), done});
}

// Fills one section per call and queues the next call, so the window can handle input between the
// sections. Each call checks the generation again, because a newer refresh may have started in
// between.
void TQuillonHomeFrame::RunRefreshSteps(uint64_t Generation, int Step)
{
  if (IsStale(Generation)) {
    // A stale run clears the loading state only if it is still the holder. If run 5 holds it and
    // run 6 has already done its step 0, the holder is 6 and run 5 leaves the state alone; if 6
    // has not begun, run 5 clears it and 6 sets it again.
    if (loadingHeldBy_ == Generation) {
      loadingHeldBy_ = 0;
      SetGlobalState(NorvaneGlobalState_LOADING, false);
    }
    return;
  }
  int pause = 0;
  switch (Step) {
    case 0:
      SetGlobalState(NorvaneGlobalState_LOADING, true);
      loadingHeldBy_ = Generation;
      if (reportedTime_ != nullptr)
        reportedTime_->Update(dr_, reportedTimeBody_, Today(), IsServiceLogin() ? 0 : GetCurrentUserId());
      // The update may have changed the widths of the week figures, so the bar is fitted again.
      FitReportedTimeTitleBar();
      LogPrint("HOME HomeReportedTimePopulation", LogPrintLevel_Verbose);
      break;
    case 1:
      if (latestUpdates_ != nullptr) latestUpdates_->Update(dr_, latestUpdatesBox_, apTree_);
      LogPrint("HOME HomeLatestUpdatesPopulation " + std::to_string(updateStage_), LogPrintLevel_Verbose);
      pause = 10;
      break;
    case 2:
      if (attention_ != nullptr) attention_->Update(dr_, attentionBox_, apTree_);
      LogPrint("HOME HomeHomeAttentionPopulation ", LogPrintLevel_Verbose);
      pause = 10;
      break;
    default:
      CalendarRefreshStep();
      PopulateNotesPeople();
      LogPrint("HOME Update Calendar ", LogPrintLevel_Verbose);
      // The holder is cleared along with the state, so the destructor does not switch off a
      // loading state that is no longer this page's.
      loadingHeldBy_ = 0;
      SetGlobalState(NorvaneGlobalState_LOADING, false);
      ++completedRefreshes_;
      endedGeneration_ = Generation;
      return;
  }
  // Even with a pause of 0 the next step waits for the event loop. With the page as context the
  // timer is dropped when the page goes.
  QTimer::singleShot(pause, this, [this, Generation, Step] { RunRefreshSteps(Generation, Step + 1); });
}

// --- Reload and scheduler ---

bool TQuillonHomeFrame::IsReloading() const { return reloading_; }

void TQuillonHomeFrame::HandleShortCut(const QString& Text)
{
  if (Text == u"Ctrl+R") {
    // The shortcut counts only while the button is fully opaque and enabled, so the keys cannot
    // start what the button at that moment does not offer.
    if (iReloadBtn_->Opacity() == 1 && iReloadBtn_->isEnabled()) iReloadBtnClick();
  } else if (Text == u"Ctrl+S") {
    if (iRecalcBtn_->Opacity() == 1 && iRecalcBtn_->isEnabled()) iRecalcBtnClick();
  }
}

void TQuillonHomeFrame::iReloadBtnClick()
{
  // A second click during a reload does nothing; reloading_ falls back in the callback below.
  if (reloading_ || dr_ == nullptr) return;
  reloading_ = true;
  reloadRotateAnimation_->setLoopCount(-1);
  reloadRotateAnimation_->start();
  // No scheduler run can be started by the button or its shortcut while the rows are being
  // replaced. The callback enables it again.
  iRecalcBtn_->setEnabled(false);
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  ReloadFromStorage(*dr_, [this](bool) {
    SetGlobalState(NorvaneGlobalState_LOADING, false);
    // One loop as the limit ends the endless rotation by itself, and the finished handler then
    // sets the icon upright.
    reloadRotateAnimation_->setLoopCount(1);
    reloading_ = false;
    if (apTree_ != nullptr) {
      // The read made new row objects: the tree's nodes take them (UpdateFrom rebinds by id,
      // the registry's reload rule), so the nodes the other pages hold stay live.
      apTree_->UpdateFrom(*dr_, {});
      NorvaneProjectTree_SortTree(apTree_.get());
    }
    LoadSystemConfig(*dr_);
    updateStage_ = 0;
    iRecalcBtn_->setEnabled(true);
    // Comes after the tree and the configuration are renewed, because the refresh steps hand
    // apTree_ to the latest updates and the attention list.
    AsyncDelayedUpdate(10);
    SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
  });
}

// Starts the run directly, without the opacity and enabled tests that HandleShortCut makes.
void TQuillonHomeFrame::ForceScheduleClick() { iRecalcBtnClick(); }

void TQuillonHomeFrame::iRecalcBtnClick()
{
  if (schedulerInstance_ == nullptr) return;
  StartScheduleStopwatch();
  lastProgress_ = -1;
  const TDateTime today = Today();
  LogPrint("HOME iRecalcBtnClick (Delay " + FormatDate(today) + " )", LogPrintLevel_Verbose);
  // The run goes on in the background and may outlast the page; progress that arrives afterwards
  // finds a null pointer and is ignored.
  const QPointer<TQuillonHomeFrame> self(this);
  schedulerInstance_->RunPortfolioInBackground(
      today, services_.HoursSinceDayStart ? services_.HoursSinceDayStart() : 0, [self](float Progress) {
    if (self) self->SchedulerProgressHandler(Progress);
  });
}

// Progress carries the state of the run as well as its fraction; NorvaneScheduler_ReadProgress
// tells which it is. The first half of the method updates the indicator for every report, the
// second stores the plan, refreshes the page or ends the stopwatch.
void TQuillonHomeFrame::SchedulerProgressHandler(float Progress)
{
  lastProgress_ = Progress;
  const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Progress);
  const bool active = state == TNorvaneSchedulerRunState::Running;
  if (progressIndicator_ != nullptr) {
    progressIndicator_->SetActive(active);
    // Values outside 0 to 1 can stand for a state, so they are limited before they are drawn as a
    // fraction.
    progressIndicator_->SetValue(std::clamp(Progress, 0.0F, 1.0F));
    // The percentage is rounded to a whole number: a progress of 0.426 is shown as 43 %.
    progressIndicator_->setToolTip(active ? QStringLiteral("MonteCarlo simulation ") +
                                                QString::fromStdString(FormatFloat(std::nearbyint(Progress * 100.0), 0)) +
                                                QStringLiteral(" %")
                                          : QString());
    progressIndicator_->SetBGColor(QColor::fromRgba(ScenarioBackgroundColor()));
  }
  if (active) {
    // A new run may start during the fade of the last one. The fade has to stop first, or its next
    // tick would lower the opacity again.
    progressHideAnimation_->stop();
    progressOpacity_->setOpacity(1);
  } else if (progressOpacity_->opacity() >= 1 && progressHideAnimation_->state() != QAbstractAnimation::Running) {
    // Starts the fade once. In its first second the opacity is still 1, so the test for Running
    // keeps further idle reports from restarting it; later the opacity below 1 does.
    progressHideAnimation_->start();
  }
  // A report of exactly 0 with DevSched at hand stores its plan as the future entries of the
  // current scenario level. Such a report takes this branch alone, so it neither refreshes the
  // page nor stops the stopwatch.
  if (Progress == 0 && dr_ != nullptr && schedulerInstance_ != nullptr && schedulerInstance_->DevSched != nullptr) {
    if (const auto future = dr_->GetFutureData()) {
      const int32_t level = GetScenarioLevel();
      const auto list = future->GetNewEntryList();
      // Fills the list from the scheduler's timeline. It must run before ReplaceSchedule, which
      // puts this list in the place of the level's old entries.
      NorvaneTimelineScheduleToFutureData(schedulerInstance_->DevSched->Future, *list, *dr_, level);
      // The old plan of this level is deleted and the new one inserted in one transaction: two runs
      // never leave the hours doubled, and a failure never leaves the level without a plan.
      future->ReplaceSchedule(level, list, [level](bool Success) {
        if (!Success)
          LogPrint("Storing the planned work of scenario level " + std::to_string(level) + " failed.",
                   LogPrintLevel_Error);
      });
      LogPrint("HOME FutureData.SaveEntries: " + std::to_string(list->size()), LogPrintLevel_Verbose);
      LogPrint("HOME SchedulerInstance.GetStartDate: " + FormatDate(schedulerInstance_->GetStartDate()),
               LogPrintLevel_Verbose);
    }
  } else if (state == TNorvaneSchedulerRunState::Done) {
    // This only starts the worker thread. Its steps are queued for the main thread, so the
    // calculated values are handed over for saving before a section is redrawn.
    AsyncDelayedUpdate(20);
    if (dr_ != nullptr) dr_->SaveCalculatedValues(true);
    StopScheduleStopwatch();
    LogPrint("HOME SaveCalculatedValues ", LogPrintLevel_Verbose);
  } else if (state == TNorvaneSchedulerRunState::Failed) {
    // Nothing of a failed run is saved; the page shows what the rows hold now.
    AsyncDelayedUpdate(20);
    StopScheduleStopwatch();
  }
}

// --- News ---

void TQuillonHomeFrame::UpdateNews(const TNorvaniaNews& News)
{
  news_ = News;
  QString title;
  // One title is shown even when several flags are set: news goes before a new release, and that
  // before an update.
  if (News.News)
    title = QStringLiteral("News: ");
  else if (News.NewRelease)
    title = QStringLiteral("New Release: ");
  else if (News.NewUpdate)
    title = QStringLiteral("Update available: ");
  lNewsTitle_->setText(title);
  const bool any = News.News || News.NewRelease || News.NewUpdate;
  newsWidthAni_->stop();
  auto* newsLayout = rNewsBG_->parentWidget();
  static_cast<QHBoxLayout*>(newsLayout->layout())->setStretchFactor(rNewsBG_, 0);
  // An open strip is no longer pinned, as the finished handler lifted its limits. Stopping the
  // animation, taking the stretch away and fixing the present width give the next animation a
  // definite start without a jump.
  rNewsBG_->setFixedWidth(rNewsBG_->width());
  if (any) {
    lNewsText_->setText(News.NewsText);
    lNewsText_->setToolTip(News.NewsText);
    newsLink_ = News.NewsLink;
    // The button appears only for a link that NewsLinkClickHandler would open, so it is not
    // offered without effect.
    gLink_->setVisible(HomeNews_IsOpenableLink(newsLink_, services_.NewsHost ? services_.NewsHost() : QString()));
    newsWidthAni_->setStartValue(rNewsBG_->width());
    // The 6 is the left margin of the news row: a row 900 wide opens the strip to 894.
    newsWidthAni_->setEndValue(std::max(0, newsLayout->width() - 6));
    newsWidthAni_->start();
  } else {
    gLink_->hide();
    if (rNewsBG_->width() > 0) {
      newsWidthAni_->setStartValue(rNewsBG_->width());
      newsWidthAni_->setEndValue(0);
      newsWidthAni_->start();
    }
  }
}

// Tests the link at the moment of the click and does not rely on the button's visibility, as the
// host the services give may have changed since UpdateNews.
void TQuillonHomeFrame::NewsLinkClickHandler()
{
  // Only an https address on the web service's own host is opened.
  if (!HomeNews_IsOpenableLink(newsLink_, services_.NewsHost ? services_.NewsHost() : QString())) return;
  if (services_.OpenUrl) services_.OpenUrl(newsLink_);
}

void TQuillonHomeFrame::iReportedTimeLinkClick()
{
  if (services_.FireNamedEvent) services_.FireNamedEvent("JumpToReportTime", 0);
}

// --- Panels ---

void TQuillonHomeFrame::rReportedTimeClick()
{
  // A click on an open panel closes it. Otherwise the new set holds this panel alone, so with
  // attention open a click here closes attention and opens the reported time in one call.
  SetActivePanels(activePanels_ & HomePanelBit(HFP_ReportedTime) ? 0 : HomePanelBit(HFP_ReportedTime));
  dummyEdit_->setFocus();
}

void TQuillonHomeFrame::rAttentionClick()
{
  SetActivePanels(activePanels_ & HomePanelBit(HFP_Attention) ? 0 : HomePanelBit(HFP_Attention));
  dummyEdit_->setFocus();
}

void TQuillonHomeFrame::rProjectsClick()
{
  SetActivePanels(activePanels_ & HomePanelBit(HFP_Projects) ? 0 : HomePanelBit(HFP_Projects));
  dummyEdit_->setFocus();
}

// Expanded notes fold back. If the calendar is wider than 300 or the notes already have 600, the
// click is passed to lCalendarTitleClick; otherwise the notes expand. Unlike the other panel
// clicks this one leaves the keyboard focus where it is.
void TQuillonHomeFrame::rNotesClick()
{
  if (activePanels_ & HomePanelBit(HFP_Notes)) {
    SetActivePanels(0);
  } else if (rightLayout_->width() > kRightWidth || notesLayout_->width() >= 600) {
    lCalendarTitleClick();
  } else {
    SetActivePanels(HomePanelBit(HFP_Notes));
  }
}

// Starts from the width on screen, so a panel reversed halfway goes on from where it is instead of
// jumping to an end position.
void TQuillonHomeFrame::StartWidthAnimation(QVariantAnimation* Animation, QWidget* Target, int To)
{
  Animation->stop();
  Animation->setStartValue(Target->width());
  Animation->setEndValue(To);
  Animation->start();
}

void TQuillonHomeFrame::SetActivePanels(TQuillonHomeFramePanels NewSet)
{
  // The exclusive or leaves the panels whose state differs, so panels that stay as they are get no
  // animation. Passing the present set only adjusts the columns.
  const TQuillonHomeFramePanels changed = NewSet ^ activePanels_;
  if (changed & HomePanelBit(HFP_ReportedTime)) {
    const bool wasExpanded = activePanels_ & HomePanelBit(HFP_ReportedTime);
    reportedTimeLayoutAni_->stop();
    reportedTimeLayoutAni_->setStartValue(reportedTimeLayout_->height());
    // Open, the panel takes the column's height less 50, which stays for the pair below: 650 of
    // 700. The lower bound covers a column too low for that.
    reportedTimeLayoutAni_->setEndValue(wasExpanded ? kReportedTimeCollapsed
                                                    : std::max(kReportedTimeCollapsed, tripletLayout_->height() - 50));
    reportedTimeLayoutAni_->start();
    for (THomeScrollBox* box : {reportedTimeBody_, attentionBox_, latestUpdatesBox_})
      box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  const bool notesExpanded = NewSet & HomePanelBit(HFP_Notes);
  if (changed & HomePanelBit(HFP_Notes)) StartWidthAnimation(trippelLayoutAni_, tripletLayout_, notesExpanded ? 100 : kTripletWidth);
  if (changed & (HomePanelBit(HFP_Notes) | HomePanelBit(HFP_Attention) | HomePanelBit(HFP_Projects))) {
    // The targets are wishes. Expanded attention asks for 600, but ApplyClampedWidths keeps 60 for
    // the latest updates, so in a column of 650 it ends at 590. With the latest updates or the
    // notes expanded attention folds to 50.
    int target = kAttentionWidth;
    if (NewSet & HomePanelBit(HFP_Attention))
      target = 600;
    else if ((NewSet & HomePanelBit(HFP_Projects)) || notesExpanded)
      target = 50;
    StartWidthAnimation(attentionLayoutAni_, attentionLayout_, target);
    attentionBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    latestUpdatesBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  AdjustColumnWidths();
  // Replaced last, because changed and wasExpanded above are worked out from the old set.
  activePanels_ = NewSet;
}

void TQuillonHomeFrame::AdjustColumnWidths()
{
  // Keeps a call that arrives while the widths are being set from starting a second round inside
  // the first.
  if (blockResizing_) return;
  blockResizing_ = true;
  const int w = width();
  const int s = splitterLayout_->isHidden() ? 0 : splitterLayout_->width();
  const int t = tripletLayout_->width();
  // The width left for the notes when the calendar takes r. It can be negative, which means that
  // the columns do not fit.
  auto notes = [&](int r) { return w - t - s - r; };
  int r = rightLayout_->width();

  // The calendar gives way until the notes keep 50. In a page of 900 with a triplet of 650 and a
  // splitter of 4, a calendar of 300 would leave the notes -54, so r becomes 196.
  if (notes(r) < 600) r = std::min(r, w - t - 50 - s);
  // This width picks the case. From 1100 on the notes stop growing and the calendar takes the
  // rest: a page of 2300 with a triplet of 650, a splitter of 4 and a calendar of 300 leaves 1346,
  // so r becomes 546. Between 600 and 1100 a calendar of at most 300 grows back towards 300 as far
  // as the notes keep 600.
  const int n = notes(r);
  if (n < 50)
    r = w - t - 50 - s;
  else if (r < 50)
    r = std::max(w - t - 50 - s, 50);
  else if (n >= 600 && n < 1100 && r <= kRightWidth)
    r = std::min(w - t - 600 - s, kRightWidth);
  else if (n >= 1100)
    r = w - t - 1100 - s;
  // A column narrowed for a small window gets back the width the user gave it (300 at first) as
  // far as the notes keep 50, once the window grows again; otherwise its width would depend on the
  // sizes the window went through.
  // With the panels stacked the notes keep their heading's width too.
  const int notesKept = panelsStacked_ ? std::max(50, NotesHeadingWidth()) : 50;
  if (notes(r) < 600 && r < rightWidthWanted_) r = std::max(r, std::min(rightWidthWanted_, w - t - notesKept - s));
  r = std::max(0, r);
  // A window narrower than the panels' own widths: the calendar keeps a usable width and the
  // triplet column gives way, instead of the columns being drawn over each other.
  const int room = w - s;
  // For example, with a room of 180 and r at 50 only 80 would be left for the triplet, so r
  // becomes the larger of 30 and 60, which is 60.
  if (room - r - 50 < 100) r = std::max(std::min(r, room - 150), std::min(kRightWidth, room / 3));
  // The calendar stays readable: never narrower than the splitter's own minimum while there is room.
  if (room >= 450) r = std::max(r, 150);
  // A running animation owns the calendar's width; setting it here as well would make the column
  // jump between two values.
  if (rightLayoutWidthAni_->state() != QAbstractAnimation::Running) rightLayout_->setFixedWidth(std::max(0, r));
  splitterLayout_->setEnabled(r > 0);
  // Has to follow the calendar's new width, since the room for the triplet is what that width
  // leaves.
  ApplyClampedWidths();
  blockResizing_ = false;
}

// Turns the wanted widths tripletWidth_ and attentionWidth_ into actual ones. It reads them
// without changing them, so each call starts from the wish and not from the result of an earlier,
// narrower window.
void TQuillonHomeFrame::ApplyClampedWidths()
{
  // The right column's fixed width, not its geometry: the layout applies a new width later.
  const int room = width() - (splitterLayout_->isHidden() ? 0 : splitterLayout_->width()) -
                   std::min(rightLayout_->maximumWidth(), width());
  // The notes keep room for their heading on one line where the panels beside them can give it:
  // side by side while both panels keep their least widths, else one above the other in a column
  // as wide as the wider of them needs.
  const int notes = NotesHeadingWidth();
  // The least width of both panels in a row. With a ProjectsTitleWidth of 170 it is 211 + 170 =
  // 381.
  const int sideBySide = kAttentionLeastWidth + std::max(60, ProjectsTitleWidth());
  const bool stacked = room - notes < sideBySide;
  const int most = stacked ? std::max(room - notes, std::max(kAttentionLeastWidth, ProjectsTitleWidth()))
                           : std::max(sideBySide, room - notes);
  // With 150 for the notes heading and 381 for the panels in a row, a room of 700 leaves 550, so
  // they stay side by side in a triplet of 550. A room of 500 leaves 350, which is less than 381,
  // so they are stacked in a triplet of 350. The 100 holds even where the room is smaller.
  const int triplet = std::max(100, std::min({tripletWidth_, most, room - 50}));
  tripletLayout_->setFixedWidth(triplet);
  // The direction is changed only when the arrangement differs, which spares a new layout at each
  // animation tick. Stacked, the stretch of 1 makes attention share the height with the latest
  // updates; in a row its fixed width decides and it needs none.
  if (stacked != panelsStacked_) {
    panelsStacked_ = stacked;
    pairBox_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    pairBox_->setStretchFactor(attentionLayout_, stacked ? 1 : 0);
  }
  // Stacked, attention fills the column and its wanted width waits unused until the panels stand
  // side by side again.
  if (stacked) {
    attentionLayout_->setFixedWidth(triplet);
    return;
  }
  const bool attentionExpanded = activePanels_ & HomePanelBit(HFP_Attention);
  // Beside expanded attention the latest updates may lose part of their title and keep 60;
  // otherwise the whole title bar stays visible.
  const int projects = attentionExpanded ? 60 : std::max(60, ProjectsTitleWidth());
  attentionLayout_->setFixedWidth(std::max(50, std::min(attentionWidth_, triplet - projects)));
}

int TQuillonHomeFrame::NotesHeadingWidth() const
{
  // The heading's own width plus the margins of the frame and the column around it.
  const auto* heading = notesLayout_->findChild<QWidget*>(QStringLiteral("lNotesHeader"));
  // Without a heading of that name the result is 0, and the callers then reserve no heading width
  // for the notes.
  int width = heading != nullptr ? heading->sizeHint().width() : 0;
  for (const QWidget* outer = heading != nullptr ? heading->parentWidget() : nullptr; outer != nullptr;
       outer = outer->parentWidget()) {
    if (const QLayout* layout = outer->layout()) width += layout->contentsMargins().left() + layout->contentsMargins().right();
    // Leaves the loop after the margins of notesLayout_ itself are added, so the column's own
    // margins count too.
    if (outer == notesLayout_) break;
  }
  return width;
}

int TQuillonHomeFrame::ProjectsTitleWidth() const
{
  // The title bar's own width plus the margins of the frame and the column around it.
  int width = projectsTitleBar_->sizeHint().width();
  // Walks from the title bar out to the column. The frame adds 2 + 2 and the column 5 + 5, so a
  // bar that asks for 170 gives 184. The walk ends by object name, so renaming ProjectsLayout
  // would add the margins of the outer widgets too.
  for (const QWidget* outer = projectsTitleBar_->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
    if (const QLayout* layout = outer->layout()) width += layout->contentsMargins().left() + layout->contentsMargins().right();
    if (outer->objectName() == QStringLiteral("ProjectsLayout")) break;
  }
  return width;
}

void TQuillonHomeFrame::resizeEvent(QResizeEvent* Event)
{
  TQuillonPageFrame::resizeEvent(Event);
  // Each resize starts the 10 ms anew, so a burst of resize events leads to one adjustment after
  // the last of them.
  resizeTimer_->start();
}

void TQuillonHomeFrame::ResizeTimerTimer()
{
  // While a mouse button is down, as when a border is dragged, or the calendar is being animated,
  // the full adjustment is put off by another 10 ms.
  if (QGuiApplication::mouseButtons() != Qt::NoButton || rightLayoutWidthAni_->state() == QAbstractAnimation::Running) {
    resizeTimer_->start();
  } else {
    const TQuillonHomeFramePanels panels = activePanels_;
    // With the set emptied first, SetActivePanels takes each open panel as newly opened and works
    // out its target for the new size: an open reported time panel gets the new column height less
    // 50. With no panel open nothing is animated.
    activePanels_ = 0;
    SetActivePanels(panels);
    // SetActivePanels made this call while activePanels_ was still 0. Now the restored set is in
    // place, so expanded attention gets its larger share.
    AdjustColumnWidths();
  }
  if (splitterLogic_ != nullptr) splitterLogic_->CheckAndAdjustContolWidthAfterHostResize();
  // Runs on each tick, also while the full adjustment is put off, so the triplet column stays
  // inside the window during a drag.
  ApplyClampedWidths();
}

}  // namespace quillon
