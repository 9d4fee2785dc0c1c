/*
 * A page for reporting working hours, with a project tree on the left, an information header, and
 * a week grid above a day list. The constructor builds the widgets; Populate then supplies the
 * model, tree and connection pool and creates the helpers that fill them. Arrows, date fields,
 * updates and the idle rule all lead to SetActiveWeek, which sets the active day and the week's
 * anchor date, relabels the headers and reloads the entries. Sums come back through a callback.
 * UpdateAsync reads the planned activities on a worker thread, but touches the page on the main
 * thread alone.
 */
#include "views/time/TQuillonReportTimeFrame.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <thread>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "core/usage/TQuillonUIEvent.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesTimer.h"
#include "views/time/entries/TQuillon_ReportTimePreviousWeeksPopulation.h"
#include "views/time/entries/TTimeEntryGlyph.h"
#include "views/time/TimeReportDrag.h"
#include "views/time/entries/TimeReportWeek.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/DisplayDate.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQuillon_SearchTool.h"
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/plan/TNorvaneActStatus.h"

namespace quillon {
namespace {

constexpr int kMainAreaMax = 1250;
constexpr int kMinRightArea = 868;
constexpr int kHeaderWidth = 60;

// Picture is the bare file name: "edit" loads ":/views/time/edit.svg". The hint is also the
// accessible name, since a picture has no text for a screen reader. The parent owns the icon.
TNorvanePathIcon* TimeIcon(QWidget* Parent, const char* Name, const char* Picture, const QString& Hint, int Size = 20)
{
  auto* icon = new TNorvanePathIcon(Parent);
  icon->setObjectName(QLatin1String(Name));
  icon->SetPicture(QStringLiteral(":/views/time/%1.svg").arg(QLatin1String(Picture)), QColor(), QColor(),
                   QSize(Size, Size), TPathIconWrapMode::Fit);
  icon->setToolTip(Hint);
  icon->setAccessibleName(Hint);
  icon->setCursor(Qt::PointingHandCursor);
  return icon;
}


// The time of day is dropped, so any moment of a day maps to the same QDate.
QDate ToQDate(TDateTime Date)
{
  const DateTimeFields f = DecodeDateTime(Date);
  return QDate(f.year, f.month, f.day);
}

TDateTime FromQDate(QDate Date) { return EncodeDate(Date.year(), Date.month(), Date.day()); }


}  // namespace

// --- The page ---

void TQuillonReportTimeFrame::SetEnabledLook(TNorvanePathIcon* Icon, bool Enabled, double DimOpacity)
{
  // Opacity alone would leave the icon clickable, so the enabled flag is set with it.
  // NextWeekClick reads that flag back as its own guard.
  Icon->SetOpacity(Enabled ? 1.0 : DimOpacity);
  Icon->setEnabled(Enabled);
}

// self_ is a small shared cell that holds the page pointer. Background work keeps a weak reference
// to the cell, not to the page, and can so find out whether the page still exists.
TQuillonReportTimeFrame::TQuillonReportTimeFrame(QWidget* Parent, TTimeReportServices Services)
    : QWidget(Parent), services_(std::move(Services)), self_(std::make_shared<TQuillonReportTimeFrame*>(this))
{
  setObjectName(QStringLiteral("TQuillonReportTimeFrame"));
  FillTimeReportServices(services_);
  BuildForm();
  resizeTimer_ = new QTimer(this);
  resizeTimer_->setSingleShot(true);
  // FrameResize restarts this timer on each resize, so a burst of resize events ends in one more
  // pass, 50 ms after the last of them.
  resizeTimer_->setInterval(50);
  connect(resizeTimer_, &QTimer::timeout, this, [this] { FrameResize(true); });
}

// Emptying the cell also covers a finishing step that has already locked it: it reads a null page.
TQuillonReportTimeFrame::~TQuillonReportTimeFrame() { *self_ = nullptr; }

// The offset in days from the anchor date activeWeekDate_ to the first day shown. It is asked for
// on each use and not stored, so every date calculation has to add it.
int32_t TQuillonReportTimeFrame::DayShift() const { return TimeReportDayShift(services_.SundayWeeks()); }

// Builds the whole widget tree once, from the constructor. Parents own their children, so nothing
// here is deleted by hand. The icon and date field signals are connected at the end, when every
// widget their handlers use exists.
void TQuillonReportTimeFrame::BuildForm()
{
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // --- Left column: the tree ---
  leftLayout_ = new QWidget(this);
  leftLayout_->setObjectName(QStringLiteral("LeftLayout"));
  leftLayout_->setFixedWidth(250);
  auto* leftBox = new QVBoxLayout(leftLayout_);
  leftBox->setContentsMargins(0, 0, 0, 0);
  leftBox->setSpacing(0);
  treeHeaderLayout_ = new QWidget(leftLayout_);
  treeHeaderLayout_->setObjectName(QStringLiteral("TreeHeaderLayout"));
  treeHeaderLayout_->setFixedHeight(20);
  iFind_ = TimeIcon(treeHeaderLayout_, "iFind", "find", QStringLiteral("Search"), 16);
  rDecWidth_ = TimeIcon(treeHeaderLayout_, "rDecWidth", "chevron-left", QStringLiteral("Decrease tree column width"), 16);
  rIncWidth_ = TimeIcon(treeHeaderLayout_, "rIncWidth", "chevron-right", QStringLiteral("Increase tree column width"), 16);
  // This header has no layout. The search icon stays here, while FrameResize places the two width
  // icons at the right edge.
  iFind_->move(2, 2);
  leftBox->addWidget(treeHeaderLayout_);
  tvProjects_ = new QTreeView(leftLayout_);
  tvProjects_->setObjectName(QStringLiteral("tvProjects"));
  tvProjects_->setHeaderHidden(true);
  // Qt delivers mouse events to the viewport and key events to the view itself, so the filter is
  // needed on both.
  tvProjects_->viewport()->installEventFilter(this);
  tvProjects_->installEventFilter(this);
  leftBox->addWidget(tvProjects_, 1);
  outer->addWidget(leftLayout_);

  // --- Main area ---
  mainArea_ = new QWidget(this);
  mainArea_->setObjectName(QStringLiteral("MainArea"));
  // Together with the tree's smallest width, 250, this makes 1500, the page width from which
  // FrameResize gives space to the right column.
  mainArea_->setMaximumWidth(kMainAreaMax);
  auto* mainBox = new QVBoxLayout(mainArea_);
  mainBox->setContentsMargins(6, 0, 6, 0);
  mainBox->setSpacing(0);

  // Information header.
  auto* info = new QFrame(mainArea_);
  info->setObjectName(QStringLiteral("rInfoBackground"));
  info->setFixedHeight(60);
  auto* infoGrid = new QGridLayout(info);
  infoGrid->setContentsMargins(8, 4, 4, 4);
  infoGrid->setHorizontalSpacing(8);
  infoGrid->setVerticalSpacing(2);
  lInfoHeader_ = new QLabel(info);
  lInfoHeader_->setObjectName(QStringLiteral("lInfoHeader"));
  QFont bold = lInfoHeader_->font();
  bold.setBold(true);
  lInfoHeader_->setFont(bold);
  lInfoSubHeader_ = new QLabel(info);
  lInfoSubHeader_->setObjectName(QStringLiteral("lInfoSubHeader"));
  lInfoDescription_ = new QLabel(info);
  lInfoDescription_->setObjectName(QStringLiteral("lInfoDescription"));
  // Plain text keeps names with angle brackets from being read as markup. The Ignored policy stops
  // a long text from forcing the page wider.
  for (QLabel* l : {lInfoHeader_, lInfoSubHeader_, lInfoDescription_}) {
    l->setTextFormat(Qt::PlainText);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // The name replaces the Ignored policy set above: it takes up to the width of its text, and the
  // path beside it gets the rest.
  lInfoHeader_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  lInfoHeader_->setMouseTracking(true);
  lInfoHeader_->installEventFilter(this);
  iEditActivity_ = TimeIcon(info, "iEditActivity", "edit", QStringLiteral("Edit activity"));
  iJumpToZephra_ = TimeIcon(info, "iJumpToZephra", "jump", QStringLiteral("Jump to project view"));
  auto* titleLine = new QHBoxLayout;
  // The name and its path read as two texts, however narrow the header gets.
  titleLine->setSpacing(8);
  // About eight characters of the name stay visible when the header is squeezed.
  lInfoHeader_->setMinimumWidth(lInfoHeader_->fontMetrics().averageCharWidth() * 8);
  titleLine->addWidget(lInfoHeader_, 0);
  titleLine->addWidget(lInfoSubHeader_, 1);
  infoGrid->addLayout(titleLine, 0, 0);
  // The slot is an empty placeholder that holds the plot's place in the grid. The plot itself is
  // in no layout, so the animation can set its geometry freely and let it grow over its
  // neighbours.
  infoPlotSlot_ = new QWidget(info);
  infoPlotSlot_->setObjectName(QStringLiteral("InfoPlotSlot"));
  infoPlotSlot_->setFixedHeight(20);
  rInfoPlot_ = new QuillonReportTimeInfoPlotWidget(info);
  rInfoPlot_->setObjectName(QStringLiteral("rInfoPlot"));
  lInfoNoPlot_ = new QLabel(rInfoPlot_);
  lInfoNoPlot_->setObjectName(QStringLiteral("lInfoNoPlot"));
  lInfoNoPlot_->setStyleSheet(QStringLiteral("color: dimgrey;"));
  lInfoNoPlot_->move(6, 2);
  infoGrid->addWidget(infoPlotSlot_, 1, 0);
  // Hovering the plot expands it over the header after half a second; leaving folds it back.
  infoPlotAni_ = new QVariantAnimation(this);
  infoPlotAni_->setDuration(300);
  infoPlotAni_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(infoPlotAni_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { rInfoPlot_->setGeometry(Value.toRect()); });
  infoPlotSlot_->installEventFilter(this);
  rInfoPlot_->installEventFilter(this);
  infoGrid->addWidget(lInfoDescription_, 2, 0);
  auto* infoButtons = new QHBoxLayout;
  infoButtons->addWidget(iEditActivity_);
  infoButtons->addWidget(iJumpToZephra_);
  infoGrid->addLayout(infoButtons, 0, 1, Qt::AlignTop);
  infoGrid->setColumnStretch(0, 1);
  mainBox->addWidget(info);

  // Week part.
  rReportWeek_ = new QWidget(mainArea_);
  rReportWeek_->setObjectName(QStringLiteral("rReportWeek"));
  auto* weekBox = new QVBoxLayout(rReportWeek_);
  weekBox->setContentsMargins(0, 0, 0, 0);
  weekBox->setSpacing(0);
  auto* selector = new QWidget(rReportWeek_);
  selector->setObjectName(QStringLiteral("WeekSelectorLayout"));
  selector->setFixedHeight(34);
  selector->installEventFilter(this);
  auto* selectorBox = new QHBoxLayout(selector);
  selectorBox->setContentsMargins(0, 0, 0, 0);
  weekPrevious_ = new QWidget(selector);
  weekPrevious_->setObjectName(QStringLiteral("WeekPrevious"));
  weekPrevious_->setMinimumWidth(58);
  // 6 * 58 = 348 pixels, room for six weeks at the minimum width of 58; Populate passes the same 6
  // to the previous weeks helper.
  weekPrevious_->setMaximumWidth(6 * 58);
  lWeekToday_ = new QLabel(QStringLiteral("current"), selector);
  lWeekToday_->setObjectName(QStringLiteral("lWeekToday"));
  lWeekToday_->setToolTip(QStringLiteral("Show current week"));
  lWeekToday_->setCursor(Qt::PointingHandCursor);
  lWeekToday_->installEventFilter(this);
  iPreviousWeek_ = TimeIcon(selector, "iPreviousWeek", "chevron-left", QStringLiteral("Previous Week"));
  weekDateEditStart_ = new QDateEdit(selector);
  weekDateEditStart_->setObjectName(QStringLiteral("WeekDateEditStart"));
  auto* lWeekTo = new QLabel(QStringLiteral("to"), selector);
  lWeekTo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  weekDateEditEnd_ = new QDateEdit(selector);
  weekDateEditEnd_->setObjectName(QStringLiteral("WeekDateEditEnd"));
  for (QDateEdit* edit : {weekDateEditStart_, weekDateEditEnd_}) {
    UseCalendarPopup(*edit);
    edit->setFixedWidth(130);
    UseDisplayDateFormat(*edit);
  }
  iNextWeek_ = TimeIcon(selector, "iNextWeek", "chevron-right", QStringLiteral("Next Week"));
  iWeekHome_ = TimeIcon(selector, "iWeekHome", "week-today", QStringLiteral("Jump to today"));
  selectorBox->addWidget(weekPrevious_, 1);
  selectorBox->addWidget(lWeekToday_);
  selectorBox->addStretch(0);
  selectorBox->addSpacing(12);
  selectorBox->addWidget(iPreviousWeek_);
  selectorBox->addWidget(weekDateEditStart_);
  selectorBox->addWidget(lWeekTo);
  selectorBox->addWidget(weekDateEditEnd_);
  selectorBox->addWidget(iNextWeek_);
  selectorBox->addWidget(iWeekHome_);
  weekBox->addWidget(selector);

  auto* header = new QWidget(rReportWeek_);
  header->setObjectName(QStringLiteral("rWeeksHeader"));
  header->setFixedHeight(40);
  header->installEventFilter(this);
  auto* headerBox = new QHBoxLayout(header);
  headerBox->setContentsMargins(0, 0, 0, 0);
  headerBox->setSpacing(4);
  iAddNewLine_ = TimeIcon(header, "iAddNewLine", "add-line", QStringLiteral("Click to add new empty line"));
  gShowFavourites_ = new TTimeEntryGlyph(12, header);
  gShowFavourites_->setObjectName(QStringLiteral("gShowFavourites"));
  gShowFavourites_->setToolTip(QStringLiteral("Toggle show favourites"));
  iAddSelectedAct_ = TimeIcon(header, "iAddSelectedAct", "add-selected", QStringLiteral("Click to add selected activity"));
  iAddSelectedAct_->installEventFilter(this);
  headerBox->addWidget(iAddNewLine_);
  headerBox->addWidget(gShowFavourites_);
  headerBox->addWidget(iAddSelectedAct_);
  headerBox->addStretch(1);
  auto* title = new QWidget(header);
  title->setObjectName(QStringLiteral("rWeekdaysHeaderTitle"));
  title->setFixedWidth(100);
  auto* titleBox = new QVBoxLayout(title);
  titleBox->setContentsMargins(0, 2, 6, 2);
  titleBox->setSpacing(0);
  lWeek_ = new QLabel(title);
  lWeek_->setObjectName(QStringLiteral("lWeek"));
  lMonth_ = new QLabel(title);
  lMonth_->setObjectName(QStringLiteral("lMonth"));
  for (QLabel* l : {lWeek_, lMonth_}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleBox->addWidget(l);
  }
  headerBox->addWidget(title);
  weekdaysHeaderLayout_ = new QWidget(header);
  weekdaysHeaderLayout_->setObjectName(QStringLiteral("WeekdaysHeaderLayout"));
  weekdaysHeaderLayout_->setFixedWidth(590);
  auto* daysBox = new QHBoxLayout(weekdaysHeaderLayout_);
  daysBox->setContentsMargins(0, 0, 0, 0);
  daysBox->setSpacing(0);
  for (int i = 0; i < 7; ++i) {
    dayHeaders_[size_t(i)] = new TWeekDayHeader(weekdaysHeaderLayout_, i);
    daysBox->addWidget(dayHeaders_[size_t(i)]);
    // The comparison leaves one header selected. The day is counted from the anchor: with the
    // anchor on Monday the 6th and a shift of -1, DayNumber 2 gives 6 + 2 - 1, Tuesday the 7th.
    // The week is not reloaded, as it stays the same.
    connect(dayHeaders_[size_t(i)], &TWeekDayHeader::clicked, this, [this](TWeekDayHeader* H) {
      for (auto* h : dayHeaders_) h->SetSelected(h == H);
      activeWeekDay_ = IncDay(activeWeekDate_, H->DayNumber + DayShift());
    });
  }
  // The total column has day number -1 and is not in dayHeaders_, so the loops that label, fill or
  // select days pass it by.
  totalHeader_ = new TWeekDayHeader(weekdaysHeaderLayout_, -1);
  totalHeader_->Header->setText(QStringLiteral("Total"));
  totalHeader_->SubHeader->clear();
  totalHeader_->SetFill(0x00FFFFFF);
  daysBox->addWidget(totalHeader_);
  iCommitAll_ = TimeIcon(weekdaysHeaderLayout_, "iCommitAll", "commit-all", QStringLiteral("Commit all entries"));
  daysBox->addSpacing(8);
  daysBox->addWidget(iCommitAll_);
  daysBox->addStretch(1);
  // The today mark is in no layout, because SetActiveWeek moves it under the right day. Being
  // transparent for the mouse, it lets clicks through to the header beneath.
  todayCircle_ = new QWidget(weekdaysHeaderLayout_);
  todayCircle_->setObjectName(QStringLiteral("TodayCircle"));
  todayCircle_->setAttribute(Qt::WA_TransparentForMouseEvents);
  todayCircle_->setFixedSize(kHeaderWidth, 6);
  // The mask drops the alpha byte and the padding keeps six hex digits: 0xFF00AB12 becomes
  // #00ab12. Without the padding the leading zeros would be lost and the colour misread.
  todayCircle_->setStyleSheet(QStringLiteral("#TodayCircle { border-bottom: 3px solid #%1; }")
                                  .arg(GlobalStyleConfig().ColorQZK_Pink & 0xFFFFFF, 6, 16, QLatin1Char('0')));
  headerBox->addWidget(weekdaysHeaderLayout_);
  weekBox->addWidget(header);

  weeksScrollBox_ = new QScrollArea(rReportWeek_);
  weeksScrollBox_->setObjectName(QStringLiteral("WeeksScrollBox"));
  weeksScrollBox_->setFrameShape(QFrame::NoFrame);
  weeksScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  weeksScrollBox_->setAcceptDrops(true);
  // Drag events arrive at the viewport, so it has to accept drops as well as the scroll area, and
  // the event filter sits there.
  weeksScrollBox_->viewport()->setAcceptDrops(true);
  weeksScrollBox_->viewport()->installEventFilter(this);
  weekBox->addWidget(weeksScrollBox_, 1);
  auto* footer = new QWidget(rReportWeek_);
  footer->setObjectName(QStringLiteral("WeeksFooterLayout"));
  footer->setFixedHeight(20);
  footer->installEventFilter(this);
  auto* footerBox = new QHBoxLayout(footer);
  footerBox->setContentsMargins(0, 0, 0, 0);
  footerBox->addStretch(1);
  auto* sumTitle = new QLabel(QStringLiteral("Sum:"), footer);
  sumTitle->setObjectName(QStringLiteral("lSumTitle"));
  footerBox->addWidget(sumTitle);
  weekdaysFooterLayout_ = new QWidget(footer);
  weekdaysFooterLayout_->setObjectName(QStringLiteral("WeekdaysFooterLayout"));
  // The same width as WeekdaysHeaderLayout, with both at the right edge, keeps each sum under its
  // day. Eight columns of 60 take 480 of the 590.
  weekdaysFooterLayout_->setFixedWidth(590);
  auto* sumsBox = new QHBoxLayout(weekdaysFooterLayout_);
  sumsBox->setContentsMargins(0, 0, 0, 0);
  sumsBox->setSpacing(0);
  // Labels 0 to 6 are the days and 7 is the week total. The numbers are placeholder texts until
  // UpdateSums first runs.
  for (int i = 0; i < 8; ++i) {
    auto* label = new QLabel(QString::number(i), weekdaysFooterLayout_);
    label->setObjectName(QStringLiteral("SumFooter%1").arg(i));
    label->setFixedWidth(kHeaderWidth);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    sumFooters_[size_t(i)] = label;
    sumsBox->addWidget(label);
  }
  sumsBox->addStretch(1);
  footerBox->addWidget(weekdaysFooterLayout_);
  weekBox->addWidget(footer);

  // Day part.
  auto* reportList = new QWidget(mainArea_);
  reportList->setObjectName(QStringLiteral("rReportList"));
  auto* listBox = new QVBoxLayout(reportList);
  listBox->setContentsMargins(0, 0, 0, 5);
  listBox->setSpacing(0);
  listHeaderLayout_ = new QWidget(reportList);
  listHeaderLayout_->setObjectName(QStringLiteral("ListHeaderLayout"));
  listHeaderLayout_->setFixedHeight(30);
  listHeaderLayout_->installEventFilter(this);
  listBox->addWidget(listHeaderLayout_);
  listScrollBox_ = new QScrollArea(reportList);
  listScrollBox_->setObjectName(QStringLiteral("ListScrollBox"));
  listScrollBox_->setFrameShape(QFrame::NoFrame);
  listScrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listScrollBox_->viewport()->setAcceptDrops(true);
  listScrollBox_->viewport()->installEventFilter(this);
  listBox->addWidget(listScrollBox_, 1);

  splitterReport_ = new QSplitter(Qt::Vertical, mainArea_);
  splitterReport_->setObjectName(QStringLiteral("SplitterReport"));
  splitterReport_->setHandleWidth(4);
  splitterReport_->setChildrenCollapsible(false);
  splitterReport_->addWidget(rReportWeek_);
  splitterReport_->addWidget(reportList);
  // The fixed parts of the week half take 34 + 40 + 20 = 94 pixels, so 92 remain for the scrolled
  // rows, the same least height as the day list gets.
  rReportWeek_->setMinimumHeight(92 + 94);
  reportList->setMinimumHeight(92);
  splitterReport_->setStretchFactor(0, 1);
  splitterReport_->setStretchFactor(1, 1);
  mainBox->addWidget(splitterReport_, 1);
  outer->addWidget(mainArea_, 1);

  // An empty spacer on wide pages; FrameResize sets its width.
  rightLayout_ = new QWidget(this);
  rightLayout_->setObjectName(QStringLiteral("RightLayout"));
  rightLayout_->setFixedWidth(0);
  outer->addWidget(rightLayout_);

  // --- Clicks ---
  connect(iFind_, &TNorvanePathIcon::clicked, this, [this] { FindClick(); });
  connect(rDecWidth_, &TNorvanePathIcon::clicked, this, [this] { ChangeTreeColumnWidth(false); });
  connect(rIncWidth_, &TNorvanePathIcon::clicked, this, [this] { ChangeTreeColumnWidth(true); });
  connect(tvProjects_, &QTreeView::clicked, this, [this] { TreeClick(); });
  connect(tvProjects_, &QTreeView::doubleClicked, this, [this] { TreeDblClick(); });
  connect(iAddSelectedAct_, &TNorvanePathIcon::clicked, this, [this] { AddSelectedActClick(); });
  connect(iAddNewLine_, &TNorvanePathIcon::clicked, this, [this] { AddNewLineClick(); });
  // The icons exist before Populate has created population_, so the handlers that use it test for
  // it.
  connect(iCommitAll_, &TNorvanePathIcon::clicked, this, [this] {
    if (population_) population_->CommitAll();
  });
  connect(gShowFavourites_, &TTimeEntryGlyph::clicked, this, [this] {
    if (population_) ShowFavourites(!population_->ShowFavourites);
  });
  connect(iPreviousWeek_, &TNorvanePathIcon::clicked, this, [this] { PreviousWeekClick(); });
  connect(iNextWeek_, &TNorvanePathIcon::clicked, this, [this] { NextWeekClick(); });
  connect(iWeekHome_, &TNorvanePathIcon::clicked, this, [this] { WeekHomeClick(); });
  connect(iEditActivity_, &TNorvanePathIcon::clicked, this, [this] { EditActivityClick(); });
  connect(iJumpToZephra_, &TNorvanePathIcon::clicked, this, [this] { JumpToZephraClick(); });
  // dateChanged also fires for changes made by code, which is why SetActiveWeek blocks both fields
  // while it writes them.
  connect(weekDateEditStart_, &QDateEdit::dateChanged, this, [this] { DateEditChanged(weekDateEditStart_); });
  connect(weekDateEditEnd_, &QDateEdit::dateChanged, this, [this] { DateEditChanged(weekDateEditEnd_); });
}

// Hands over the data sources and sets the page to today. Each helper is created only if it is
// missing, so a repeated call does not build it twice. The tree control has to exist before
// RefreshTreeRows, and the population and the previous weeks before SetActiveWeek, which loads
// through them.
void TQuillonReportTimeFrame::Populate(TPageScheduler* SchedulerInstance, TPageModelStore DR, TPageProjectTree APTree,
                                       TPageConnectionPool Pool)
{
  scheduler_ = SchedulerInstance;
  dr_ = std::move(DR);
  apTree_ = std::move(APTree);
  pool_ = std::move(Pool);
  lWeekToday_->hide();
  if (!treeCtrl_) {
    treeCtrl_ = std::make_unique<TQuillon_ProjectTreeViewCtrl>(tvProjects_, apTree_, dr_);
    treeCtrl_->OnClick = [this](TQuillon_ProjectTreeViewItem*) { TreeClick(); };
  }
  GlobalStyleConfig().CheckInit();
  // Sorting and the filter come before RefreshTreeRows, which builds the rows from this tree.
  NorvaneProjectTree_SortTree(apTree_.get());
  treeCtrl_->FilterCondition = TQuillon_ProjectTreeViewFilterCondition(0b111110);
  RefreshTreeRows();
  if (!population_) {
    population_ = new TQuillon_ReportTimeEntriesPopulation(this, listScrollBox_, weeksScrollBox_, dr_,
                                                           std::static_pointer_cast<INorvanePTNode>(apTree_), services_);
    population_->AddListHeadersTo(listHeaderLayout_);
    population_->UpdateSumsCallback = [this](const std::array<float, 7>& Sums, float Total) { UpdateSums(Sums, Total); };
    // SelectNodeInTree does nothing for a null node or one without a row, while ShowNodeInfo is
    // called in each case.
    population_->SelectNodeCallback = [this](const std::shared_ptr<INorvanePTNode>& Node) {
      SelectNodeInTree(Node);
      ShowNodeInfo(Node);
    };
    // The counterpart of a header click for a day marked from within the population. Both paths
    // keep the header marks and activeWeekDay_ in step.
    population_->MarkDayCallback = [this](int Index) {
      for (auto* h : dayHeaders_) h->SetSelected(h->DayNumber == Index);
      activeWeekDay_ = IncDay(activeWeekDate_, Index + DayShift());
    };
    population_->GetMarkedDayCallback = [this] { return activeWeekDay_; };
  }
  if (!searchTool_) {
    searchTool_ = new TQuillon_SearchTool(treeHeaderLayout_);
    searchTool_->setObjectName(QStringLiteral("SearchTool"));
    searchTool_->move(3, 3);
    searchTool_->setFixedWidth(247);
    searchTool_->Init();
    searchTool_->hide();
    // The search tool outlives single searches and asks for the tree control on each one,
    // reporting no match when there is none.
    searchTool_->OnSearch = [this](const QString& Text, bool Contains, bool Backwards, bool Step) {
      return treeCtrl_ && treeCtrl_->FindAndSelect(Text, Contains, Backwards, Step);
    };
    searchTool_->OnExitEmpty = [this] { FindClick(); };
  }
  const bool sunday = services_.SundayWeeks();
  for (QDateEdit* edit : {weekDateEditStart_, weekDateEditEnd_})
    if (edit->calendarWidget()) edit->calendarWidget()->setFirstDayOfWeek(sunday ? Qt::Sunday : Qt::Monday);
  SetEnabledLook(iEditActivity_, false);
  ShowNodeInfo(nullptr);
  if (!previousWeeks_) {
    TQuillon_ReportTimePreviousWeeksPopulation::TServices s;
    s.Now = services_.Now;
    s.SundayWeeks = services_.SundayWeeks;
    s.ServiceLogin = services_.ServiceLogin;
    // The user id is read at each call, so it is not frozen at the moment the helper is created.
    s.PersonId = [this] { return services_.CurrentUserId(); };
    previousWeeks_ = new TQuillon_ReportTimePreviousWeeksPopulation(
        weekPrevious_, [this](TDateTime Start) { SetActiveWeek(Start); }, 6, std::move(s));
  }
  // This is also the first load of entries, reached through ShowFavourites.
  SetActiveWeek(services_.Now());
  SetEnabledLook(rDecWidth_, false, 0.3);
  SetEnabledLook(rIncWidth_, true, 0.3);
  FrameResize(false);
}

// Rebuilds the rows from scratch. The selection has to be found again afterwards by kind and id,
// as UpdateTreeAndSelectThing does.
void TQuillonReportTimeFrame::RefreshTreeRows()
{
  treeCtrl_->ClearTree();
  treeCtrl_->AddNodesToTreeView(apTree_.get(), nullptr, {NPTNODE_MILESTONE, NPTNODE_EXTACT, NPTNODE_DISCRISK});
  treeCtrl_->RefreshTree();
}

void TQuillonReportTimeFrame::Update()
{
  if (!population_) return;
  // SetActiveWeek and the sums callback both ask the previous weeks for an update. Ignoring those
  // requests leaves the single explicit update at the end.
  previousWeeks_->IgnoreUpdates(true);
  treeCtrl_->RefreshTree();
  population_->InvalidateReadNewPlan(true);
  // Passing the day that is already active reloads the entries without leaving the week.
  SetActiveWeek(activeWeekDay_);
  ShowNodeInfo(SelectedNode());
  previousWeeks_->IgnoreUpdates(false);
  previousWeeks_->Update(dr_, pool_, true, IncDay(activeWeekDate_, DayShift()));
}

// Reloads the plan with the page hidden and disabled and the global loading state set. A service
// login finishes at once, a missing pool makes the read happen on the main thread, and otherwise a
// detached thread reads. Each of these paths ends in finish, which brings the page back and clears
// the loading state.
void TQuillonReportTimeFrame::UpdateAsync(const TPageConnectionPool& Pool)
{
  if (!population_) return;
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  // Hiding a visible page also runs hideEvent, so the entry timer stores its state before the
  // reload.
  hide();
  setEnabled(false);
  treeCtrl_->RefreshTree();
  const std::weak_ptr<TQuillonReportTimeFrame*> weak = self_;
  // The finishing step runs on the main thread whatever the read did.
  const auto finish = [weak](std::shared_ptr<std::vector<int32_t>> Planned) {
    const auto self = weak.lock();
    TQuillonReportTimeFrame* page = self ? *self : nullptr;
    if (page) {
      if (Planned) {
        // The new list has to be in place before SetActiveWeek loads the week.
        page->population_->SetPlannedActivities(std::move(*Planned));
        page->population_->InvalidateReadNewPlan(false);
        page->SetActiveWeek(page->activeWeekDay_);
      }
      page->ShowNodeInfo(page->SelectedNode());
      page->setEnabled(true);
      page->show();
    }
    SetGlobalState(NorvaneGlobalState_LOADING, false);
  };
  if (services_.ServiceLogin()) {
    // An empty list and not null, so finish takes the success path and reloads the week.
    finish(std::make_shared<std::vector<int32_t>>());
    return;
  }
  if (!Pool) {
    std::shared_ptr<std::vector<int32_t>> planned;
    try {
      planned = std::make_shared<std::vector<int32_t>>(population_->ReadPlannedActivities(nullptr));
    } catch (const std::exception& e) {
      LogPrint(std::string("Reading the planned activities failed: ") + e.what(), LogPrintLevel_Error);
    }
    finish(planned);
    return;
  }
  // The thread holds the registry and the values it reads with, never the page.
  std::thread([Pool, finish, dr = dr_, person = services_.CurrentUserId(), today = DateOf(services_.Now())] {
    std::shared_ptr<std::vector<int32_t>> planned;
    try {
      auto q = Pool->GetFreeQuery();
      // The inner try returns the query to the pool when the read throws, then passes the
      // exception on to be logged below. A query not returned would be lost to the pool.
      try {
        planned = std::make_shared<std::vector<int32_t>>(
            TQuillon_ReportTimeEntriesPopulation::ReadPlannedActivitiesOf(dr, person, today, q.get()));
      } catch (...) {
        Pool->ReturnQuery(q);
        throw;
      }
      Pool->ReturnQuery(q);
    } catch (const std::exception& e) {
      LogPrint(std::string("Reading the planned activities failed: ") + e.what(), LogPrintLevel_Error);
    }
    // The application object is the context, not the page, so the step runs on the main thread
    // even after the page is destroyed and the loading state is cleared.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [finish, planned] { finish(planned); },
                              Qt::QueuedConnection);
  }).detach();
}

// With nothing selected it returns false with NPTNODE_EMPTY and 0. The pair can go to
// UpdateTreeAndSelectThing after a rebuild, where an Id of 0 selects nothing.
bool TQuillonReportTimeFrame::ThingSelected(TNorvanePTNodeType& Kind, int32_t& Id) const
{
  const auto node = SelectedNode();
  Kind = node ? node->GetNodeType() : NPTNODE_EMPTY;
  Id = node ? node->GetNodeId() : 0;
  return node != nullptr;
}

void TQuillonReportTimeFrame::UpdateTreeAndSelectThing(TNorvanePTNodeType Kind, int32_t Id)
{
  if (!treeCtrl_) return;
  // Painting is off during the rebuild so the emptied tree does not flash up.
  tvProjects_->setUpdatesEnabled(false);
  RefreshTreeRows();
  if (Id > 0)
    if (auto* row = FindRow(Kind, Id)) treeCtrl_->SelectRow(row);
  ShowNodeInfo(SelectedNode());
  tvProjects_->setUpdatesEnabled(true);
}

// Walks the top-level rows, testing each one itself and then searching from it. Both kind and id
// must agree, and the first match wins. Null means no tree control, no model or no such row.
TQuillon_ProjectTreeViewItem* TQuillonReportTimeFrame::FindRow(TNorvanePTNodeType Kind, int32_t Id) const
{
  if (!treeCtrl_ || !treeCtrl_->Model()) return nullptr;
  for (const auto& top : treeCtrl_->Model()->TopLevel()) {
    const auto* node = top->Node().get();
    if (node != nullptr && node->GetNodeType() == Kind && node->GetNodeId() == Id) return top.get();
    if (auto* found = treeCtrl_->LookForItem(top.get(), Kind, Id)) return found;
  }
  return nullptr;
}

std::shared_ptr<INorvanePTNode> TQuillonReportTimeFrame::SelectedNode() const
{
  auto* row = treeCtrl_ ? treeCtrl_->SelectedRow() : nullptr;
  // Null stands for a missing tree control as well as for no selection, so callers need a single
  // test.
  return row ? row->Node() : nullptr;
}

void TQuillonReportTimeFrame::SelectNodeInTree(const std::shared_ptr<INorvanePTNode>& Node)
{
  if (!treeCtrl_ || !Node) return;
  // The lookup goes by type and id, not by pointer, so a node object other than the one behind the
  // row still finds it. A node without a row leaves the selection as it was.
  if (auto* row = FindRow(Node->GetNodeType(), Node->GetNodeId())) {
    const QSignalBlocker block(tvProjects_);
    treeCtrl_->SelectRow(row);
  }
}

// --- Week ---

void TQuillonReportTimeFrame::SetActiveWeek(TDateTime Date)
{
  const int32_t shift = DayShift();
  // One reading of the clock serves the whole method, so the active week, the time stamp and the
  // today mark agree even around midnight.
  const TDateTime now = services_.Now();
  const TActiveWeek week = TimeReportActiveWeek(Date, now, shift);
  activeWeekDay_ = week.ActiveDay;
  // UpdateActiveWeekIfIdle compares this stamp with the clock to notice that the date has changed.
  activeWeekSetTimeStamp_ = now;
  activeWeekDate_ = week.AnchorMonday;
  const TDateTime start = IncDay(activeWeekDate_, shift);
  // The week number comes from the anchor and not from the first day shown. In a week that starts
  // on Sunday, that Sunday still belongs to the ISO week before.
  const IsoWeek iso = IsoWeekOf(activeWeekDate_);
  lWeek_->setText(QStringLiteral("%1 w%2").arg(iso.year).arg(iso.week));
  const auto settings = GetFormatSettings();
  // Months count from 1 and the array from 0. The month is that of the first day shown, so a week
  // from 30 June to 6 July reads June.
  lMonth_->setText(QString::fromStdString(settings->longMonthNames[size_t(DecodeDateTime(start).month - 1)]));
  const int32_t person = services_.ServiceLogin() ? 0 : services_.CurrentUserId();
  for (int i = 0; i < 7; ++i) {
    const TDateTime day = IncDay(start, i);
    auto* h = dayHeaders_[size_t(i)];
    // ISO weekdays run from 1 to 7 and the array starts at 0, so Thursday, 4, reads entry 3.
    h->Header->setText(QString::fromStdString(settings->shortDayNames[size_t(IsoWeekday(day) - 1)]));
    h->SubHeader->setText(QString::number(DecodeDateTime(day).day));
    std::string markText;
    // -1 means no marking. The 64-bit type keeps it apart from real colours: 0xFF00FF00 would be
    // negative in a signed 32-bit value, but is positive here.
    int64_t color = -1;
    if (dr_) {
      // A failure to read the marking costs this day its colour, not the display of the whole
      // week.
      try {
        color = NorvaneWorkSchedule_DayMarking(*dr_, person, markText, day);
      } catch (const std::exception&) {
        color = -1;
      }
    }
    h->SetFill(color >= 0 ? uint32_t(color) : 0xFFFFFFFF);
    h->setToolTip(QString::fromStdString(markText));
    h->SetSelected(day == activeWeekDay_);
  }
  {
    // setDate would emit dateChanged, and DateEditChanged would call this method again from within
    // itself.
    const QSignalBlocker a(weekDateEditStart_);
    const QSignalBlocker b(weekDateEditEnd_);
    weekDateEditStart_->setDate(ToQDate(start));
    weekDateEditEnd_->setDate(ToQDate(IncDay(start, 6)));
  }
  const bool todayShown = start < now && now < IncDay(start, 7);
  todayCircle_->setVisible(todayShown);
  if (todayShown) {
    // The difference is in days. On Wednesday at 14:30, in a week from Monday, it is about 2.6;
    // floor gives 2 and the mark stands at 120 pixels. Its top at 34 and height of 6 fill the
    // header's 40.
    todayCircle_->move(kHeaderWidth * int(std::floor(now - start)), 34);
    todayCircle_->raise();
  }
  SetEnabledLook(iWeekHome_, !week.IsCurrentWeek);
  // In the current week the next arrow is off, so it cannot lead into later weeks.
  SetEnabledLook(iNextWeek_, !week.IsCurrentWeek);
  lWeekToday_->setVisible(!week.IsCurrentWeek);
  // This call also loads the entries of the new week, so it cannot be dropped as mere display. It
  // resets the user's favourites choice too: on in the current week, off in others.
  ShowFavourites(week.IsCurrentWeek);
  if (previousWeeks_) previousWeeks_->Update(dr_, pool_, true, start);
}

// Switches the glyph even before there is a population, then reloads the week from its first day.
// The anchor date has to be set by then.
void TQuillonReportTimeFrame::ShowFavourites(bool Show)
{
  gShowFavourites_->SetImageIndex(Show ? 12 : 11);
  if (!population_) return;
  population_->ShowFavourites = Show;
  population_->LoadWeekFrom(IncDay(activeWeekDate_, DayShift()));
}

void TQuillonReportTimeFrame::UpdateSums(const std::array<float, 7>& DaySums, float WeekTotal)
{
  // The warning is for a single person, as the hours of a team can rightly add up to more than 24
  // in a day.
  const bool warn = !services_.ServiceLogin() && services_.CurrentUser() && !services_.CurrentUserIsTeam();
  for (size_t i = 0; i < 7; ++i) {
    QLabel* label = sumFooters_[i];
    label->setText(QString::fromStdString(FormatHours2(DaySums[i])));
    // Exactly 24 hours is still accepted; the warning starts above it.
    const bool over = warn && DaySums[i] > 24;
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(over);
    // Font, colour, property and tooltip are written on each call, so a day corrected from 25 to 8
    // hours loses its warning again.
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(over ? 0xFFE00000u : 0xFF000000u));
    label->setPalette(palette);
    label->setProperty("overDay", over);
    label->setToolTip(over ? QStringLiteral("Warning: You may want to check that all your entries for this day are correct.")
                           : QString());
  }
  sumFooters_[7]->setText(QString::fromStdString(FormatHours2(WeekTotal)));
  // Both sides are anchor dates, so they are equal exactly when the active week is the current
  // one. In that case the previous weeks are left as they are.
  if (previousWeeks_ && activeWeekDate_ != TimeReportAnchorMonday(services_.Now(), DayShift()))
    previousWeeks_->Update(dr_, pool_, true, IncDay(activeWeekDate_, DayShift()));
}

void TQuillonReportTimeFrame::PreviousWeekClick()
{
  // Stepping from the active day, not from the start of the week, passes the same weekday:
  // Wednesday the 15th leads to Wednesday the 8th.
  SetActiveWeek(IncDay(activeWeekDay_, -7));
  weekDateEditStart_->setFocus();
}

void TQuillonReportTimeFrame::NextWeekClick()
{
  // The icon's enabled flag carries the rule that the arrow stops at the current week, so calls
  // not made through the icon obey it too.
  if (!iNextWeek_->isEnabled()) return;
  SetActiveWeek(IncDay(activeWeekDay_, 7));
  weekDateEditEnd_->setFocus();
}

void TQuillonReportTimeFrame::WeekHomeClick()
{
  SetActiveWeek(services_.Now());
  weekDateEditStart_->setFocus();
}

// Either field accepts any date. SetActiveWeek finds the week that holds it and then writes that
// week's first and last day back into both fields.
void TQuillonReportTimeFrame::DateEditChanged(QDateEdit* Edit) { SetActiveWeek(FromQDate(Edit->date())); }

// --- Layout and idle rule ---

void TQuillonReportTimeFrame::FrameResize(bool FromTimer)
{
  // Shares the page width between the tree, the main area and the right spacer. The tree gives way
  // first so that the main area keeps 868, but it stays at 250 or more. With a width of 1200 and a
  // wanted column of 400, 800 would remain, so the tree gets 1200 - 868 = 332.
  const int w = width();
  const int x = treeCtrl_ ? treeCtrl_->Quillon_ProjectTreeFirstColumnX : 250;
  int left = x;
  if (w - x < kMinRightArea) left = w - kMinRightArea;
  left = std::max(250, left);
  leftLayout_->setFixedWidth(left);
  // What is left once the tree has its wanted width and the main area its 1250: a page of 1800
  // with a column of 350 leaves 1800 - 1500 - 100 = 200.
  const int right = w < 1500 ? 0 : (treeCtrl_ ? w - 1500 - (x - 250) : w - 1500);
  rightLayout_->setFixedWidth(std::max(0, right));
  rDecWidth_->move(treeHeaderLayout_->width() - 40, 2);
  rIncWidth_->move(treeHeaderLayout_->width() - 20, 2);
  if (population_) {
    // The new widths take effect when the layout runs. Without forcing it here, mapTo would
    // measure the old header position and the week entries would not line up.
    layout()->activate();
    const QPoint at = weekdaysHeaderLayout_->mapTo(rReportWeek_, QPoint(0, 0));
    population_->SetWeekHeaderPositionForWeekEntries(at.x());
  }
  // The pass started by the timer does not start it again, otherwise it would repeat every 50 ms.
  // That later pass places everything once more after the layout has settled.
  resizeTimer_->stop();
  if (!FromTimer) resizeTimer_->start();
  if (treeCtrl_) {
    // The icons show whether there is room to move: the first dims when the tree is at its least
    // width, the second when the main area would be left with 868 or less.
    rDecWidth_->SetOpacity(left > 250 || treeCtrl_->Quillon_ProjectTreeFirstColumnX > 250 ? 1.0 : 0.3);
    rIncWidth_->SetOpacity(w - x > kMinRightArea ? 1.0 : 0.3);
  }
}

void TQuillonReportTimeFrame::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  FrameResize(false);
}

void TQuillonReportTimeFrame::hideEvent(QHideEvent* Event)
{
  QWidget::hideEvent(Event);
  // Leaving the page must not lose the time being measured, so it is stored on each hide. The
  // tests cover a page hidden before Populate.
  if (population_ != nullptr && population_->EntryTimer() != nullptr) population_->EntryTimer()->StoreNow();
}

void TQuillonReportTimeFrame::paintEvent(QPaintEvent* Event)
{
  QWidget::paintEvent(Event);
  // A repaint is taken as the sign that the page is in use, so the idle rule needs no timer of its
  // own.
  UpdateActiveWeekIfIdle();
}

// Differences are in days, so 0.1 is 2.4 hours and 0.042 about one hour. A new date goes to today
// if the week was set over 2.4 hours ago and its anchor is less than 14 days back. An hour without
// a repaint does the same. A new date alone reloads the active day, which moves the today mark.
void TQuillonReportTimeFrame::UpdateActiveWeekIfIdle()
{
  if (!population_ || idleStepQueued_) return;
  const TDateTime now = services_.Now();
  const bool dayChanged = DateOf(now) > DateOf(activeWeekSetTimeStamp_);
  std::function<void()> step;
  if (dayChanged && now - activeWeekSetTimeStamp_ > 0.1 && now - activeWeekDate_ < 14)
    step = [this] { SetActiveWeek(services_.Now()); };
  else if (inUseTimeStamp_ > 0 && now - inUseTimeStamp_ > 0.042)
    step = [this] { SetActiveWeek(services_.Now()); };
  else if (dayChanged)
    step = [this] { SetActiveWeek(activeWeekDay_); };
  // Stamped after the comparison, or the gap would come out as zero. A stamp that was not yet set
  // fails the test above 0, so the first paint does not count as a return from idling.
  inUseTimeStamp_ = now;
  if (!step) return;
  idleStepQueued_ = true;
  // Changing the week alters widgets, which must not happen in the middle of a paint event, so the
  // step waits for the event loop. The flag keeps further repaints from queueing a second step
  // meanwhile.
  QTimer::singleShot(0, this, [this, step] {
    idleStepQueued_ = false;
    step();
  });
}

}  // namespace quillon
