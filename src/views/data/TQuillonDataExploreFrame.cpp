// The Explore sub-page: its controls and the selection side (trees, extra rows, dates, global
// filter) with the one recalculation path. The result side is in TQuillonDataExploreResults.cpp.

#include "views/data/TQuillonDataExploreFrame.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/data/DataPageDates.h"
#include "views/data/DataPageVisibility.h"
#include "views/data/TQuillonExploreGridModel.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/DisplayDate.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TQuillon_IconToolBar.h"

namespace quillon {

namespace {

// The time of day is lost here, as the date edits hold whole days.
QDate ToQDate(TDateTime Value)
{
  const DateTimeFields fields = DecodeDateTime(Value);
  return QDate(fields.year, fields.month, fields.day);
}

// Gives midnight at the start of the day, so an end date needs the rest of its day added before it
// is used as a limit; ApplyRequest does that.
TDateTime FromQDate(const QDate& Date) { return EncodeDate(Date.year(), Date.month(), Date.day()); }

// The button shows just a glyph, so the hint serves as its accessible name as well. It is made
// checkable for the type choices; a caller that wants a plain action button has to switch that
// off.
QPushButton* MakeGlyphButton(QWidget* Parent, int Image, const QString& Hint, const QString& Name)
{
  auto* button = new QPushButton(Parent);
  button->setObjectName(Name);
  button->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("DataButtons24"), Image));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(28, 28);
  button->setCheckable(true);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  return button;
}

QLabel* MakeHeading(const QString& Text, QWidget* Parent)
{
  auto* label = new QLabel(Text, Parent);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TQuillonDataExploreFrame::TQuillonDataExploreFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataExploreFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("MainSplitter"));
  splitter->setHandleWidth(4);
  auto* left = new QWidget(splitter);
  left->setObjectName(QStringLiteral("LeftLayout"));
  // The least width lets the results keep theirs in the main window's least size.
  left->setMinimumWidth(280);
  auto* right = new QWidget(splitter);
  right->setObjectName(QStringLiteral("MainLayout"));
  // Both halves are built before mainSplitter_ and leftLayout_ are assigned below, so the build
  // steps must not use those two members directly; handlers that run later may.
  BuildLeft(left);
  BuildRight(right);
  splitter->addWidget(left);
  splitter->addWidget(right);
  // Extra width from a larger window goes to the results side, while the left side keeps its size.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kLeftLayoutWidth, 736});
  layout->addWidget(splitter);
  mainSplitter_ = splitter;
  leftLayout_ = left;
  left->installEventFilter(this);
  splitter->handle(1)->installEventFilter(this);
  leftLayoutWidthAni_ = new QVariantAnimation(this);
  leftLayoutWidthAni_->setObjectName(QStringLiteral("LeftLayoutWidthAni"));
  leftLayoutWidthAni_->setDuration(200);
  connect(leftLayoutWidthAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    // Each animation step is limited to what both halves can take. With 1000 pixels in total, a
    // right side that needs 500 and a left minimum of 280, a value of 670 becomes 500. The upper
    // limit is never put below the left minimum, since std::clamp requires ordered bounds.
    const QList<int> sizes = mainSplitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int most = std::max(leftLayout_->minimumWidth(), total - mainSplitter_->widget(1)->minimumSizeHint().width());
    const int width = std::clamp(Value.toInt(), leftLayout_->minimumWidth(), most);
    mainSplitter_->setSizes({width, std::max(0, total - width)});
  });
}

// Stopping first and starting from the present width lets a new target replace a running animation
// without a jump.
void TQuillonDataExploreFrame::AnimateLeftWidth(int Width)
{
  leftLayoutWidthAni_->stop();
  leftLayoutWidthAni_->setStartValue(mainSplitter_->sizes().value(0));
  leftLayoutWidthAni_->setEndValue(Width);
  leftLayoutWidthAni_->start();
}

// Works as a toggle on the actual width, not on a remembered state: a left side dragged wider than
// kLeftLayoutWidth goes back to it, otherwise it grows. Growth aims at 670 in a frame wider than
// 1174 pixels, and in a narrower one leaves kLeftLayoutWidth for the results. The animation's own
// limits still apply to the target.
void TQuillonDataExploreFrame::iRowsIconClick()
{
  const int left = mainSplitter_->sizes().value(0);
  if (left > kLeftLayoutWidth)
    AnimateLeftWidth(kLeftLayoutWidth);
  else
    AnimateLeftWidth(width() <= 1174 ? width() - kLeftLayoutWidth : 670);
}

// Rounds the dragged width to an even number so the rows and columns panels can be equally wide. A
// width of 433 gives lround(216.5) = 217 and so 434, while 432 is left alone. During an animation
// the width is still moving, so nothing is done.
void TQuillonDataExploreFrame::MainSplitterMouseLeave()
{
  if (leftLayoutWidthAni_->state() == QAbstractAnimation::Running) return;
  const int left = mainSplitter_->sizes().value(0);
  const int even = static_cast<int>(std::lround(left / 2.0)) * 2;
  if (even != left) AnimateLeftWidth(even);
}

void TQuillonDataExploreFrame::LeftLayoutResized()
{
  // The rows and the columns panels share the left panel half and half.
  if (columnsSplitter_ == nullptr) return;
  // The handle's width is taken off before halving. An odd rest goes to the columns: 421 pixels
  // become 210 and 211. Before the first layout the value can be zero or less, and then the sizes
  // stay as they are.
  const int inner = columnsSplitter_->width() - columnsSplitter_->handleWidth();
  if (inner <= 0) return;
  const int rows = inner / 2;
  columnsSplitter_->setSizes({rows, inner - rows});
}

void TQuillonDataExploreFrame::RowsLayoutResized()
{
  // The global filter's selection column stands over the rows panel.
  QWidget* rows = columnsSplitter_ != nullptr ? columnsSplitter_->widget(0) : nullptr;
  if (rows != nullptr && globalLeftLayout_ != nullptr) globalLeftLayout_->setFixedWidth(rows->width());
  // A new height of the rows panel may mean that the filter above takes too much, so the settle
  // timer is started below. It is not started during the filter's own animation, which resizes the
  // rows at each step.
  SideLayoutResized(TExploreSide::Rows);
  if (globalHeightAni_ != nullptr && globalHeightAni_->state() != QAbstractAnimation::Running && globalSettle_ != nullptr)
    globalSettle_->start();
}

namespace {

// Lays Box's two parts side by side where Width holds both whole, else the second under the first;
// true when the direction changed.
bool FoldOntoTwoLines(QBoxLayout* Box, int Width)
{
  if (Box == nullptr || Box->count() < 2) return false;
  // The width needed is that of both parts, one gap and the side margins. Parts of 200 and 150
  // with a gap of 2 and no margins need 352, so a width of 351 folds them. Just the first two
  // items are measured, so the parts to be folded must be items 0 and 1.
  const int oneLine = Box->itemAt(0)->sizeHint().width() + Box->spacing() + Box->itemAt(1)->sizeHint().width() +
                      Box->contentsMargins().left() + Box->contentsMargins().right();
  const auto direction = Width >= oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  // Reporting no change keeps the callers from laying out again at each resize, as they do so only
  // on a true result.
  if (Box->direction() == direction) return false;
  Box->setDirection(direction);
  return true;
}

}  // namespace

void TQuillonDataExploreFrame::FitPanelTitle(TExploreSide Side)
{
  TCondition& c = Cond(Side);
  if (c.Heading == nullptr) return;
  QWidget* panel = c.Heading->parentWidget();
  // Both folds are computed into variables first; joining the calls with || would skip the second
  // title whenever the first one changed.
  const bool title = FoldOntoTwoLines(c.TitleBox, panel->width());
  const bool extras = FoldOntoTwoLines(c.ExtrasTitleBox, panel->width());
  // Places the title bar's parts at once (the panel's layout may already have run for this size).
  if (title || extras)
    if (QLayout* top = panel->layout()) top->activate();
}

void TQuillonDataExploreFrame::FitPeriodRow()
{
  if (globalPanel_ == nullptr) return;
  // Closed or open as the least height before the fold says: a panel closed at a folded period's
  // height is not open once the period goes back onto one line.
  const bool closed = !GlobalDetailsShown();
  // The fold changes the period's size hint and with it MinimumGlobalHeight, so the values before
  // and after this call differ. Without a change of direction there is nothing to adjust.
  if (!FoldOntoTwoLines(periodBox_, globalPanel_->width())) return;
  if (QLayout* top = globalPanel_->layout()) top->activate();
  // The closed panel follows its title's new height.
  if (closed && globalHeightAni_->state() != QAbstractAnimation::Running)
    globalPanel_->setFixedHeight(MinimumGlobalHeight());
}

void TQuillonDataExploreFrame::SideLayoutResized(TExploreSide Side)
{
  FitPanelTitle(Side);
  // A tree squeezed below 14 pixels gets room back from the extra rows, which keep at least 20.
  // Only in a shown frame: a hidden one is laid out at whatever size the data page's stack has
  // before the page is shown (a few pixels high), and what it gave away would stay given away.
  TCondition& c = Cond(Side);
  if (!isVisible()) return;
  if (c.HostTree == nullptr || c.AdditionalScroll == nullptr || c.HostTree->height() >= 14) return;
  // The animation sets the same height at each step, so a correction here would be overwritten at
  // once.
  if (c.AdditionalAnimation != nullptr && c.AdditionalAnimation->state() == QAbstractAnimation::Running) return;
  QWidget* panel = c.AdditionalScroll->parentWidget();
  // The same sum as in ShowMoreExtraRows: a panel of 300 pixels leaves 232 for the extra rows, and
  // one of 70 would leave 2, so the lower limit of 20 applies.
  c.AdditionalScroll->setFixedHeight(std::max(20, panel->height() - 40 - 14 - 14));
}

// SideLayoutResized makes no height correction while the frame is hidden, so resizes from that
// time are made up for here, once the frame counts as visible.
void TQuillonDataExploreFrame::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  SideLayoutResized(TExploreSide::Rows);
  SideLayoutResized(TExploreSide::Columns);
}

TQuillonDataExploreFrame::~TQuillonDataExploreFrame()
{
  // The controllers paint through their trees: they go before the views.
  rowCond_.Ctrl.reset();
  columnCond_.Ctrl.reset();
  globalCond_.Ctrl.reset();
}

// The one place that maps a side to its state. Handlers keep the side and ask here when they run,
// so they find whichever tree stands on that side after a switch.
TQuillonDataExploreFrame::TCondition& TQuillonDataExploreFrame::Cond(TExploreSide Side)
{
  return Side == TExploreSide::Rows ? rowCond_ : Side == TExploreSide::Columns ? columnCond_ : globalCond_;
}

const TQuillonDataExploreFrame::TCondition& TQuillonDataExploreFrame::Cond(TExploreSide Side) const
{
  return Side == TExploreSide::Rows ? rowCond_ : Side == TExploreSide::Columns ? columnCond_ : globalCond_;
}

QTreeView* TQuillonDataExploreFrame::Tree(TExploreSide Side) const { return Cond(Side).HostTree; }
TQuillon_ProjectTreeViewCtrl* TQuillonDataExploreFrame::TreeCtrl(TExploreSide Side) const { return Cond(Side).Ctrl.get(); }
TQuillonDataExplore_ConditionType TQuillonDataExploreFrame::ConditionType(TExploreSide Side) const { return Cond(Side).Type; }

void TQuillonDataExploreFrame::BuildLeft(QWidget* Left)
{
  auto* layout = new QVBoxLayout(Left);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(BuildGlobalPanel(Left));
  auto* trees = new QSplitter(Qt::Horizontal, Left);
  trees->setObjectName(QStringLiteral("ColumnsSplitter"));
  trees->setHandleWidth(4);
  trees->addWidget(BuildSelectionPanel(TExploreSide::Rows, trees));
  trees->addWidget(BuildSelectionPanel(TExploreSide::Columns, trees));
  layout->addWidget(trees, 1);
  // Set after both panels were added, so the resize handlers, which test this pointer, can rely on
  // widgets 0 and 1 being there.
  columnsSplitter_ = trees;
  trees->installEventFilter(this);
  trees->widget(0)->installEventFilter(this);
  trees->widget(1)->installEventFilter(this);
}

QWidget* TQuillonDataExploreFrame::BuildGlobalPanel(QWidget* Parent)
{
  auto* panel = new QWidget(Parent);
  panel->setObjectName(QStringLiteral("GlobalLayout"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  // Title and the period.
  globalHeading_ = MakeHeading(QStringLiteral("Selection Filter"), panel);
  layout->addWidget(globalHeading_);
  auto* title = new QBoxLayout(QBoxLayout::LeftToRight);
  title->setSpacing(2);
  const auto stepButton = [panel](const QString& Text, const QString& Hint, const QString& Name) {
    auto* button = new QPushButton(Text, panel);
    button->setObjectName(Name);
    button->setFixedSize(20, 22);
    button->setToolTip(Hint);
    button->setAccessibleName(Hint);
    return button;
  };
  auto* allHistory = stepButton(QStringLiteral("|<"), QStringLiteral("All history"), QStringLiteral("iAllHistory"));
  auto* prevAfter = stepButton(QStringLiteral("<"), QStringLiteral("Previous Week"), QStringLiteral("iPreviousWeekAfter"));
  afterDateEdit_ = new QDateEdit(panel);
  afterDateEdit_->setObjectName(QStringLiteral("AfterDateEdit"));
  UseCalendarPopup(*afterDateEdit_);
  UseDisplayDateFormat(*afterDateEdit_);
  FitDateEditToItsText(*afterDateEdit_);
  auto* nextAfter = stepButton(QStringLiteral(">"), QStringLiteral("Next Week"), QStringLiteral("iNextWeekAfter"));
  auto* prevBefore = stepButton(QStringLiteral("<"), QStringLiteral("Previous Week"), QStringLiteral("iPreviousWeekBefore"));
  beforeDateEdit_ = new QDateEdit(panel);
  beforeDateEdit_->setObjectName(QStringLiteral("BeforeDateEdit"));
  UseCalendarPopup(*beforeDateEdit_);
  UseDisplayDateFormat(*beforeDateEdit_);
  FitDateEditToItsText(*beforeDateEdit_);
  auto* nextBefore = stepButton(QStringLiteral(">"), QStringLiteral("Next Week"), QStringLiteral("iNextWeekBefore"));
  auto* allFuture = stepButton(QStringLiteral(">|"), QStringLiteral("All planned future"), QStringLiteral("iAllFuture"));
  // The start half and the end half ("to" and the end date), folded under each other when the
  // panel is too narrow for both.
  auto* startHalf = new QHBoxLayout();
  startHalf->setSpacing(2);
  for (QWidget* w : {static_cast<QWidget*>(allHistory), static_cast<QWidget*>(prevAfter),
                     static_cast<QWidget*>(afterDateEdit_), static_cast<QWidget*>(nextAfter)})
    startHalf->addWidget(w);
  startHalf->addStretch(1);
  auto* endHalf = new QHBoxLayout();
  endHalf->setSpacing(2);
  auto* to = new QLabel(QStringLiteral("to"), panel);
  to->setObjectName(QStringLiteral("lPeriodTo"));
  endHalf->addWidget(to);
  for (QWidget* w : {static_cast<QWidget*>(prevBefore), static_cast<QWidget*>(beforeDateEdit_),
                     static_cast<QWidget*>(nextBefore), static_cast<QWidget*>(allFuture)})
    endHalf->addWidget(w);
  endHalf->addStretch(1);
  // The two halves must stay items 0 and 1 of this box, because FitPeriodRow folds it by comparing
  // exactly these; the stretch has to come after them.
  title->addLayout(startHalf);
  title->addLayout(endHalf);
  title->addStretch(1);
  periodBox_ = title;
  layout->addLayout(title);

  // A date change alters neither the global filter nor the conditions, so both flags are false and
  // just the dates are passed on. suppressChecks_ lets code set both dates and then calculate
  // once.
  const auto dateChanged = [this] {
    if (suppressChecks_ || !matrix_) return;
    RunCalculations(false, false);
  };
  connect(afterDateEdit_, &QDateEdit::dateChanged, this, dateChanged);
  connect(beforeDateEdit_, &QDateEdit::dateChanged, this, dateChanged);
  // Leaving an edit with the start on or after the end moves the other edit to the same day.
  connect(afterDateEdit_, &QDateEdit::editingFinished, this, [this] {
    if (afterDateEdit_->date() >= beforeDateEdit_->date()) beforeDateEdit_->setDate(afterDateEdit_->date());
    // The matrix is recalculated at each date change, but the trees' value columns wait until the
    // edit is left.
    RefreshValueColumns();
  });
  connect(beforeDateEdit_, &QDateEdit::editingFinished, this, [this] {
    if (afterDateEdit_->date() >= beforeDateEdit_->date()) afterDateEdit_->setDate(beforeDateEdit_->date());
    RefreshValueColumns();
  });
  const auto week = [](QDateEdit* Edit, int Direction) {
    const TDateTime date = FromQDate(Edit->date());
    // The direction decides which edge of the week is taken, whichever edit is moved. If weeks run
    // Monday to Sunday, Wednesday the 10th moves forward to Sunday the 21st and back to Monday the
    // 1st. Further steps then move by whole weeks.
    const TDateTime moved = Direction > 0 ? IncDay(DateOf(EndOfWeek(date)), 7) : IncDay(StartOfWeek(date), -7);
    Edit->setDate(ToQDate(moved));
    // Setting a date from code does not emit this signal, so it is sent by hand; its handler keeps
    // start and end in order and refreshes the value columns.
    emit Edit->editingFinished();
  };
  connect(prevAfter, &QPushButton::clicked, this, [week, this] { week(afterDateEdit_, -1); });
  connect(nextAfter, &QPushButton::clicked, this, [week, this] { week(afterDateEdit_, 1); });
  connect(prevBefore, &QPushButton::clicked, this, [week, this] { week(beforeDateEdit_, -1); });
  connect(nextBefore, &QPushButton::clicked, this, [week, this] { week(beforeDateEdit_, 1); });
  connect(allHistory, &QPushButton::clicked, this, [this] {
    const bool any = matrix_ && !matrix_->TimeDataReferenceArray().empty();
    // The first reported entry is taken as the earliest, which relies on the matrix holding them
    // in date order. Without entries the start becomes the first day of the current month.
    afterDateEdit_->setDate(ToQDate(any ? matrix_->TimeDataReferenceArray().front().Date : StartOfMonth(GetToday())));
    emit afterDateEdit_->editingFinished();
  });
  connect(allFuture, &QPushButton::clicked, this, [this] {
    const bool any = matrix_ && !matrix_->FutureDataReferenceArray().empty();
    // The last planned entry counts as the latest. With none, 14 days from today are used, and
    // either date is then moved to the end of its month: 20 March gives 3 April and so 30 April.
    const TDateTime last = any ? matrix_->FutureDataReferenceArray().back().Date : IncDay(GetToday(), 14);
    beforeDateEdit_->setDate(ToQDate(DateOf(EndOfMonth(last))));
    emit beforeDateEdit_->editingFinished();
  });

  // The details: global selection (left) and properties (right), shown or hidden by the arrow.
  globalArrow_ = new QPushButton(QStringLiteral("Show filter details"), panel);
  globalArrow_->setObjectName(QStringLiteral("GlobalFilterArrow"));
  globalArrow_->setFlat(true);
  layout->addWidget(globalArrow_);
  globalDetails_ = new QWidget(panel);
  globalDetails_->setObjectName(QStringLiteral("GlobalDetails"));
  connect(globalArrow_, &QPushButton::clicked, this, [this] { GlobalFilterArrowClick(); });
  // The panel's height is the point: the details below the arrow show as far as it reaches.
  globalPanel_ = panel;
  // From here on resize events can arrive while the rest is still being built; GlobalPanelResized
  // guards against that by testing globalSettle_, which is created after the animation.
  panel->installEventFilter(this);
  globalHeightAni_ = new QVariantAnimation(this);
  globalHeightAni_->setDuration(200);
  connect(globalHeightAni_, &QVariantAnimation::valueChanged, panel,
          [panel](const QVariant& Value) { panel->setFixedHeight(Value.toInt()); });
  globalSettle_ = new QTimer(this);
  globalSettle_->setSingleShot(true);
  // Each new start puts the half second back to its beginning, so a series of resizes or clicks
  // leads to one settling after the last of them.
  globalSettle_->setInterval(500);
  connect(globalSettle_, &QTimer::timeout, this, [this] { SettleGlobalHeight(); });
  auto* details = new QHBoxLayout(globalDetails_);
  details->setContentsMargins(0, 0, 0, 0);
  globalLeftLayout_ = new QWidget(globalDetails_);
  globalLeftLayout_->setObjectName(QStringLiteral("GlobalLeftLayout"));
  globalLeftLayout_->setFixedWidth(250);
  auto* leftColumn = new QVBoxLayout(globalLeftLayout_);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->addWidget(new QLabel(QStringLiteral("Include only data from selection:"), globalDetails_));
  auto* types = new QHBoxLayout();
  // The array position is cast to the condition type on a click and compared with it in
  // UpdateTypeButtons, so the buttons must stay in the order of that enumeration.
  globalCond_.TypeButtons = {MakeGlyphButton(globalDetails_, 21, QStringLiteral("Projects"), QStringLiteral("gGlobalPrj")),
                             MakeGlyphButton(globalDetails_, 14, QStringLiteral("Persons"), QStringLiteral("gGlobalDev")),
                             MakeGlyphButton(globalDetails_, 26, QStringLiteral("Work types"), QStringLiteral("gGlobalWorkType")),
                             MakeGlyphButton(globalDetails_, 22, QStringLiteral("None"), QStringLiteral("gGlobalNothing"))};
  for (int tag = 0; tag < 4; ++tag) {
    types->addWidget(globalCond_.TypeButtons[static_cast<size_t>(tag)]);
    connect(globalCond_.TypeButtons[static_cast<size_t>(tag)], &QPushButton::clicked, this, [this, tag] {
      SetConditionType(TExploreSide::Global, static_cast<TQuillonDataExplore_ConditionType>(tag));
      LogUIEvent(TQuillonUIEvent::QVUIE_DataExploreGlobalFilter);
    });
  }
  types->addStretch(1);
  leftColumn->addLayout(types);
  globalCond_.HostTree = new QTreeView(globalDetails_);
  globalCond_.HostTree->setObjectName(QStringLiteral("tvGlobal"));
  globalCond_.HostTree->setMinimumHeight(120);
  globalCond_.HostTree->hide();
  globalHelp_ = new QLabel(QStringLiteral("You can limit the data searched to:\nSelected activities\nSelected persons\n"
                                          "and Selected work types\nand chose to include only work reports with "
                                          "selected properties."),
                           globalDetails_);
  globalHelp_->setObjectName(QStringLiteral("rGlobalHelp"));
  globalHelp_->setWordWrap(true);
  leftColumn->addWidget(globalCond_.HostTree, 1);
  leftColumn->addWidget(globalHelp_, 1);
  details->addWidget(globalLeftLayout_);
  auto* rightColumn = new QVBoxLayout();
  auto* propertiesTitle = new QHBoxLayout();
  // The title wraps where the column is narrower than its line.
  auto* propertiesLabel = new QLabel(QStringLiteral("Include only data with properties:"), globalDetails_);
  propertiesLabel->setObjectName(QStringLiteral("lGlobalPropertiesTitle"));
  propertiesLabel->setWordWrap(true);
  propertiesTitle->addWidget(propertiesLabel, 1);
  auto* clear = new QPushButton(QStringLiteral("Clear"), globalDetails_);
  clear->setObjectName(QStringLiteral("gClearGlobalProperties"));
  propertiesTitle->addWidget(clear);
  rightColumn->addLayout(propertiesTitle);
  auto* boxes = new QWidget(globalDetails_);
  auto* boxesLayout = new QVBoxLayout(boxes);
  boxesLayout->setContentsMargins(0, 0, 0, 0);
  boxesLayout->setSpacing(0);
  for (int tag = 0; tag < kDataMatrixGlobalReqCount; ++tag) {
    auto* box = new QCheckBox(QString::fromLatin1(DataMatrixGlobalReqName(static_cast<TNorvaneDataMatrix_GlobalReqType>(tag))), boxes);
    box->setObjectName(QStringLiteral("GlobalProperty%1").arg(tag));
    if (tag % 2 == 1) box->setContentsMargins(0, 0, 0, 4);
    globalBoxes_[static_cast<size_t>(tag)] = box;
    boxesLayout->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this, tag](bool Checked) {
      // A property is never required and excluded at once.
      if (Checked) {
        // The properties form pairs of an even tag and the odd one after it: 4 excludes 5 and 5
        // excludes 4. The number of properties must therefore be even, or the last one would look
        // for a partner beyond the array.
        const int partner = tag % 2 == 1 ? tag - 1 : tag + 1;
        const bool old = suppressChecks_;
        // Clearing the partner fires its own toggled signal. With the flag up that causes no
        // second calculation, and restoring the old value keeps an outer suppression in force.
        suppressChecks_ = true;
        globalBoxes_[static_cast<size_t>(partner)]->setChecked(false);
        suppressChecks_ = old;
      }
      if (!suppressChecks_ && matrix_) RunCalculations(true, false);
      // Checking or clearing a property can change whether a filter is set, and with it the least
      // height of the panel.
      globalSettle_->start();
    });
  }
  auto* scroll = new QScrollArea(globalDetails_);
  scroll->setWidget(boxes);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  rightColumn->addWidget(scroll, 1);
  details->addLayout(rightColumn, 1);
  connect(clear, &QPushButton::clicked, this, [this] {
    // With calculations held back, clearing the boxes leads to one run below in place of one per
    // cleared box.
    suppressChecks_ = true;
    for (auto* box : globalBoxes_) box->setChecked(false);
    suppressChecks_ = false;
    if (matrix_) RunCalculations(true, false);
  });
  // The details keep a workable height of their own, so a lower panel cuts them off at its edge
  // and does not squeeze them.
  globalDetails_->setMinimumHeight(220);
  layout->addWidget(globalDetails_);
  layout->addStretch(1);
  // Has to come after the heading, period box, arrow and property boxes exist, since the height is
  // computed from them.
  panel->setFixedHeight(MinimumGlobalHeight());
  return panel;
}

int TQuillonDataExploreFrame::MinimumGlobalHeight() const
{
  // The title with the period and the arrow always shows; with a filter set, a strip of the
  // details more (54 and 108 pixels at the least).
  const bool filtered = GlobalFilterSet();
  // A title part of 80 pixels gives 80 without a filter and 134 with one. At 50 pixels the lower
  // limits take over, giving 54 and 108. The result changes when the period folds or a filter is
  // set, so it is computed anew and not stored.
  const int title = globalHeading_->sizeHint().height() + periodBox_->sizeHint().height() +
                    globalArrow_->sizeHint().height() + 6;
  return filtered ? std::max(108, title + 54) : std::max(54, title);
}

// Open means at least 25 pixels above the least height: with a least height of 80 the details
// count as shown from 105 on. The arrow's text, its click and the settling use the same limit and
// have to agree.
bool TQuillonDataExploreFrame::GlobalDetailsShown() const
{
  return globalPanel_->height() >= MinimumGlobalHeight() + 25;
}

void TQuillonDataExploreFrame::AnimateGlobalHeight(int Target)
{
  globalHeightAni_->stop();
  globalHeightAni_->setStartValue(globalPanel_->height());
  globalHeightAni_->setEndValue(Target);
  globalHeightAni_->start();
}

// Opening aims at half the height of the left side, so 600 pixels give 300, but at no less than
// the limit for open; a smaller target would be closed again by SettleGlobalHeight.
void TQuillonDataExploreFrame::GlobalFilterArrowClick()
{
  if (GlobalDetailsShown())
    AnimateGlobalHeight(MinimumGlobalHeight());
  else
    AnimateGlobalHeight(std::max(MinimumGlobalHeight() + 25, globalPanel_->parentWidget()->height() / 2));
}

// A chosen type counts as a filter even before an item in its tree is checked, so the panel leaves
// room for the tree as soon as the type is picked.
bool TQuillonDataExploreFrame::GlobalFilterSet() const
{
  return globalCond_.Type != DECT_NONE ||
         std::any_of(globalBoxes_.begin(), globalBoxes_.end(), [](const QCheckBox* Box) { return Box && Box->isChecked(); });
}

void TQuillonDataExploreFrame::GlobalPanelResized()
{
  if (globalSettle_ == nullptr) return;
  // Comes first because folding changes the least height, which the visibility test and the
  // arrow's text below depend on.
  FitPeriodRow();
  // Closed without a filter the panel shows its title alone, not the cut-off top of its details.
  globalDetails_->setVisible(GlobalFilterSet() || globalPanel_->height() > MinimumGlobalHeight());
  globalSettle_->stop();
  globalArrow_->setText(GlobalDetailsShown() ? QStringLiteral("Hide filter details") : QStringLiteral("Show filter details"));
  globalArrow_->setToolTip(globalArrow_->text());
  globalSettle_->start();
}

// Runs when the sizes have been quiet for a while and moves the panel to a sensible height: barely
// open snaps shut, and a tall filter gives room to the trees. A running animation is left to
// finish first.
void TQuillonDataExploreFrame::SettleGlobalHeight()
{
  if (globalHeightAni_->state() == QAbstractAnimation::Running) return;
  const int height = globalPanel_->height();
  if (height < MinimumGlobalHeight() + 25) {
    if (height != MinimumGlobalHeight()) AnimateGlobalHeight(MinimumGlobalHeight());
    return;
  }
  // Rows squeezed below 200 by a tall filter: the filter gives way.
  QWidget* rows = rowCond_.HostTree != nullptr ? rowCond_.HostTree->parentWidget() : nullptr;
  // The filter gives up exactly what the rows lack: at 500 pixels with rows of 150 it goes to 450.
  // Filters of 400 or less are left alone, however low the rows are.
  if (rows != nullptr && rows->height() < 200 && height > 400) AnimateGlobalHeight(height + rows->height() - 200);
}

QWidget* TQuillonDataExploreFrame::BuildSelectionPanel(TExploreSide Side, QWidget* Parent)
{
  const bool rows = Side == TExploreSide::Rows;
  TCondition& c = Cond(Side);
  auto* panel = new QWidget(Parent);
  panel->setObjectName(rows ? QStringLiteral("RowsLayout") : QStringLiteral("ColumnsLayout"));
  panel->setMinimumWidth(130);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* title = new QBoxLayout(QBoxLayout::LeftToRight);
  title->setSpacing(2);
  auto* named = new QHBoxLayout();
  named->setSpacing(4);
  auto* types = new QHBoxLayout();
  types->setSpacing(2);
  // The panel's icon widens the left side for long names, or narrows it back.
  auto* icon = MakeGlyphButton(panel, 4, QStringLiteral("Wider or narrower selection"),
                               rows ? QStringLiteral("iRowsIcon") : QStringLiteral("iCoilumnsIcon"));
  // MakeGlyphButton makes checkable buttons, but this one starts an action and has no state to
  // show.
  icon->setCheckable(false);
  icon->setFlat(true);
  connect(icon, &QPushButton::clicked, this, [this] { iRowsIconClick(); });
  named->addWidget(icon);
  c.Heading = MakeHeading(rows ? QStringLiteral("Rows") : QStringLiteral("Columns"), panel);
  c.Heading->setObjectName(rows ? QStringLiteral("lRowsTitle") : QStringLiteral("lColumnsTitle"));
  named->addWidget(c.Heading);
  named->addStretch(1);
  types->addStretch(1);
  const QString prefix = rows ? QStringLiteral("Row") : QStringLiteral("Column");
  // The prefix names the buttons by side. The empty fourth place keeps the array the same size as
  // the global filter's, which has a "None" button there; users of the array have to test for
  // null.
  c.TypeButtons = {MakeGlyphButton(panel, 21, QStringLiteral("Projects"), prefix + QStringLiteral("TypePrj")),
                   MakeGlyphButton(panel, 14, QStringLiteral("Persons"), prefix + QStringLiteral("TypeDev")),
                   MakeGlyphButton(panel, 26, QStringLiteral("Work types"), prefix + QStringLiteral("TypeWorkType")),
                   nullptr};
  for (int tag = 0; tag < 3; ++tag) {
    types->addWidget(c.TypeButtons[static_cast<size_t>(tag)]);
    // The handler keeps the side and not the tree. After SwitchRowsAndColumns it therefore acts on
    // the tree that now stands in this panel.
    connect(c.TypeButtons[static_cast<size_t>(tag)], &QPushButton::clicked, this,
            [this, Side, tag] { SetConditionType(Side, static_cast<TQuillonDataExplore_ConditionType>(tag)); });
  }
  title->addLayout(named, 1);
  title->addLayout(types);
  c.TitleBox = title;
  layout->addLayout(title);

  auto* tools = new TQuillon_IconToolBar(panel);
  tools->setObjectName(rows ? QStringLiteral("RowsTreeToolBar") : QStringLiteral("ColumnsTreeToolBar"));
  tools->SetImageList(QStringLiteral("Explore12p"));
  tools->setFixedHeight(16);
  tools->SetRightPadding(3);
  tools->AddTool(4, QStringLiteral("Switch rows and columns"), Qt::AlignRight, [this](int) { SwitchRowsAndColumns(); },
                 0, 16, 1, 1, 14, 12);
  // Pairs the picture in the image list with the operation it starts; the hints below are matched
  // by position, so the two arrays must be changed together.
  const std::array<std::pair<int, TQuillonDataExplore_TreeToolBarOperation>, 4> operations{
      {{0, DETTBO_TOGGLESIBLINGS}, {1, DETTBO_CHKCHILDREN}, {2, DETTBO_CLRCHILDREN}, {3, DETTBO_CLRALL}}};
  const std::array<QString, 4> hints{QStringLiteral("Select / Unselect siblings"), QStringLiteral("Select children"),
                                     QStringLiteral("Unselect children"), QStringLiteral("Unselect all")};
  for (size_t i = 0; i < operations.size(); ++i) {
    const auto operation = operations[i].second;
    tools->AddTool(operations[i].first, hints[i], Qt::AlignRight,
                   [this, Side, operation](int) { TreeOperation(Side, operation); }, 0, 6, 1, 1, 14, 12);
  }
  layout->addWidget(tools);

  c.HostTree = new QTreeView(panel);
  c.HostTree->setObjectName(rows ? QStringLiteral("tvRows") : QStringLiteral("tvColumns"));
  c.HostTree->viewport()->installEventFilter(this);
  layout->addWidget(c.HostTree, 1);

  auto* extrasTitle = new QBoxLayout(QBoxLayout::LeftToRight);
  auto* extrasCaption = new QLabel(rows ? QStringLiteral("Additional rows") : QStringLiteral("Additional columns"), panel);
  extrasCaption->setObjectName(rows ? QStringLiteral("lRowsAdditional") : QStringLiteral("lColumnsAdditional"));
  extrasTitle->addWidget(extrasCaption);
  auto* extrasTools = new TQuillon_IconToolBar(panel);
  extrasTools->setObjectName(rows ? QStringLiteral("RowsAdditionalToolBar") : QStringLiteral("ColumnsAdditionalToolBar"));
  extrasTools->SetImageList(QStringLiteral("Report10p"));
  extrasTools->setFixedSize(44, 14);  // room for both tools with their margins
  extrasTools->SetRightPadding(3);
  extrasTools->AddTool(21, QStringLiteral("Show more"), Qt::AlignRight, [this, Side](int) { ShowMoreExtraRows(Side, true); },
                       0, 6, 2, 2, 14, 10);
  extrasTools->AddTool(22, QStringLiteral("Show less"), Qt::AlignRight, [this, Side](int) { ShowMoreExtraRows(Side, false); },
                       0, 6, 2, 2, 14, 10);
  extrasTitle->addWidget(extrasTools, 0, Qt::AlignRight);
  layout->addLayout(extrasTitle);
  c.ExtrasTitleBox = extrasTitle;
  c.AdditionalTools = extrasTools;
  auto* extras = new QWidget(panel);
  c.AdditionalHost = extras;
  auto* extrasLayout = new QVBoxLayout(extras);
  extrasLayout->setContentsMargins(2, 0, 2, 0);
  extrasLayout->setSpacing(0);
  for (int kind = 0; kind < kDataMatrixExtraRowCount; ++kind) {
    const auto type = static_cast<TNorvaneDataMatrix_ExtraRowType>(kind);
    // Sums and entry counts exist in two forms. The rows offer the plain one and the columns the
    // one ending in _COL. The skipped kinds keep a null entry in Boxes, which SetExtraRow and
    // SwitchRowsAndColumns test for.
    const bool leftOut = rows ? (type == DEERT_SUM_COL || type == DEERT_ENTRYCOUNT_COL)
                              : (type == DEERT_SUM || type == DEERT_ENTRYCOUNT);
    if (leftOut) continue;
    auto* box = new QCheckBox(QString::fromLatin1(DataMatrixExtraRowName(type)), extras);
    box->setObjectName(prefix + QStringLiteral("Extra%1").arg(kind));
    c.Boxes[static_cast<size_t>(kind)] = box;
    extrasLayout->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this, Side, kind](bool Checked) {
      // The set is updated even while calculations are held back, because ApplyRequest reads this
      // set and not the boxes. Just the run below depends on suppressChecks_.
      Cond(Side).AdditionalRows.set(static_cast<size_t>(kind), Checked);
      if (!suppressChecks_ && matrix_) RunCalculations(false, true);
    });
  }
  auto* scroll = new QScrollArea(panel);
  scroll->setObjectName(rows ? QStringLiteral("RowsAdditionalScrollBox") : QStringLiteral("ColumnsAdditionalScrollBox"));
  scroll->setWidget(extras);
  scroll->setWidgetResizable(true);
  scroll->setFixedHeight(kExtraRowsLessHeight);
  layout->addWidget(scroll);
  c.AdditionalScroll = scroll;
  c.AdditionalAnimation = new QVariantAnimation(this);
  c.AdditionalAnimation->setDuration(200);
  connect(c.AdditionalAnimation, &QVariantAnimation::valueChanged, scroll,
          [scroll](const QVariant& Value) { scroll->setFixedHeight(Value.toInt()); });
  // The scroll bars return once the panel has its height.
  connect(c.AdditionalAnimation, &QVariantAnimation::finished, this, [this, Side] {
    TCondition& cond = Cond(Side);
    cond.AdditionalScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cond.HostTree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  });
  return panel;
}

void TQuillonDataExploreFrame::ShowMoreExtraRows(TExploreSide Side, bool More)
{
  TCondition& c = Cond(Side);
  if (c.AdditionalScroll == nullptr) return;
  // What the panel can give: its height less the title bar, the tool strip and 14.
  QWidget* panel = c.AdditionalScroll->parentWidget();
  // A panel of 400 pixels can give 332. The target is the smaller of this and the wished height,
  // so "Show more" cannot push the tree and title out of a low panel.
  const int available = std::max(20, panel->height() - 40 - 14 - 14);
  const int target = std::min(available, More ? kExtraRowsMoreHeight : kExtraRowsLessHeight);
  c.AdditionalAnimation->stop();
  // Both heights change at each step, which would make the scroll bars come and go; they stay off
  // until the animation's finished handler brings them back.
  c.AdditionalScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  c.HostTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  c.AdditionalAnimation->setStartValue(c.AdditionalScroll->height());
  c.AdditionalAnimation->setEndValue(target);
  c.AdditionalAnimation->start();
}

int TQuillonDataExploreFrame::ExtraRowsHeight(TExploreSide Side) const
{
  const TCondition& c = Cond(Side);
  return c.AdditionalScroll != nullptr ? c.AdditionalScroll->height() : 0;
}

void TQuillonDataExploreFrame::Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR,
                                        const TPageProjectTree& APTree)
{
  scheduler_ = SchedulerInstance;
  GlobalStyleConfig().CheckInit();
  const bool first = !matrix_;
  // Compared before the members are overwritten, or a new tree or store would go unnoticed.
  const bool treeChanged = apTree_ != APTree || dr_ != DR;
  dr_ = DR;
  apTree_ = APTree;
  if (first) {
    matrix_ = std::make_unique<TNorvaneDataMatrix>();
    matrix_->Init(dr_, GetToday());
    // The flag remains up if nothing could be loaded, for instance without a store, so a later
    // Populate tries again.
    ReloadRequiredFlag = !LoadMatrix();
    const auto [start, end] = ExploreInitialPeriod(GetToday());
    // Setting the dates would otherwise start calculations before the trees exist.
    suppressChecks_ = true;
    beforeDateEdit_->setDate(ToQDate(end));
    afterDateEdit_->setDate(ToQDate(start));
    suppressChecks_ = false;
    // The grid model gets a plain pointer. LoadMatrix fills the same matrix object again and does
    // not create another, so the pointer stays valid over reloads.
    gridModel_->SetMatrix(matrix_.get());
    // The callback is held by the global state and may be called after the frame is gone, so it
    // goes through a weak pointer.
    QPointer<TQuillonDataExploreFrame> self(this);
    RegisterGlobalStateCallback(NorvaneGlobalState_PERSONCHANGED, [self](bool Value) {
      if (self) self->OnPersonChanged(Value);
    });
    BuildTree(globalCond_, true);
    globalCond_.Type = DECT_NONE;
    UpdateTypeButtons(globalCond_);
    rowCond_.Type = DECT_PROJECTTREE;
    BuildTree(rowCond_, false);
    columnCond_.Type = DECT_DEVELOPER;
    BuildTree(columnCond_, false);
    RunCalculations(true, true);
  } else if (ReloadRequiredFlag || treeChanged) {
    // OnPersonChanged rebuilds the trees here but must not calculate, because the entries are
    // loaded after it; the one run at the end covers both.
    populating_ = true;
    OnPersonChanged(true);
    populating_ = false;
    // Skipped while a background run is active: the flag stays set and the run's restart reloads.
    ReloadRequiredFlag = !LoadMatrix();
    RunCalculations(true, true);
  }
  UpdatePlotButtons();
  RefreshValueColumns();
  RefreshGrid();
}

// Returns false when nothing was loaded, and the caller then keeps ReloadRequiredFlag up. A
// background run works on the same matrix, so it must not be reinitialised until that run has
// ended.
bool TQuillonDataExploreFrame::LoadMatrix()
{
  float percent = 0;
  if (!dr_ || matrix_->IsAsyncMatrixCalcInProgress(percent)) return false;
  matrix_->Init(dr_, GetToday());
  auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get());
  if (store == nullptr) return true;  // nothing to read: the empty matrix is current
  matrix_->LoadData(*store, true, true, GetScenarioLevel(), DataVisibleProjects(apTree_));
  return true;
}

// Fills the tree for the condition's current type. The controller is created once and kept for
// later types, and a new project tree is just handed to it. Since the rows are cleared and added
// again, checks are lost unless the caller saves them, as OnPersonChanged does.
void TQuillonDataExploreFrame::BuildTree(TCondition& C, bool IgnoreGlobal)
{
  if (!C.Ctrl) {
    C.Ctrl = std::make_unique<TQuillon_ProjectTreeViewCtrl>(C.HostTree, apTree_, dr_);
    C.Ctrl->Model()->SetCheckable(true);
    C.Ctrl->ViewMode = QZK_PTVM_ONECOL;
    C.Ctrl->SetColumnType(1, QZK_PTCT_CUSTOM, QStringLiteral("?"));
    for (int column = 2; column <= 6; ++column) C.Ctrl->SetColumnType(column, QZK_PTCT_END);
    const TExploreSide side = &C == &rowCond_ ? TExploreSide::Rows : &C == &columnCond_ ? TExploreSide::Columns
                                                                                       : TExploreSide::Global;
    connect(C.Ctrl->Model(), &QAbstractItemModel::dataChanged, this,
            [this, side](const QModelIndex&, const QModelIndex&, const QList<int>& Roles) {
              // Other roles, such as refreshed values, must not start a calculation. The captured
              // side is that of the creation, so after a switch the rows' tree still reports
              // Columns and the reverse; OnCheckChanged treats both alike, so this makes no
              // difference.
              if (Roles.contains(Qt::CheckStateRole)) OnCheckChanged(side);
            });
  } else if (C.Ctrl->ProjectTree() != apTree_) {
    C.Ctrl->SetProjectTree(apTree_);
  }
  BindValueCallback(C, IgnoreGlobal);
  // Clearing and filling may touch check states. Calculations are held back meanwhile, and the
  // former value is restored because OnPersonChanged calls this with the flag already up.
  const bool old = suppressChecks_;
  suppressChecks_ = true;
  C.Ctrl->ClearTree();
  switch (C.Type) {
    case DECT_DEVELOPER:
      C.Ctrl->AddPeopleToTreeView(nullptr, false);
      C.Ctrl->RefreshTreeSimple(true);
      break;
    case DECT_WORKTYPE:
      C.Ctrl->AddWorkTypesToTreeView(nullptr, nullptr);
      C.Ctrl->RefreshTreeSimple(true);
      break;
    case DECT_PROJECTTREE:
      if (apTree_) {
        NorvaneProjectTree_SortTree(apTree_.get());
        C.Ctrl->FilterCondition.reset();
        // Sets bits 1 to 5 after the reset, so bit 0 remains off.
        for (const size_t status : {1U, 2U, 3U, 4U, 5U}) C.Ctrl->FilterCondition.set(status);
        C.Ctrl->AddNodesToTreeView(apTree_.get(), nullptr, {NPTNODE_MILESTONE, NPTNODE_EXTACT});
        C.Ctrl->RefreshTree();
      }
      break;
    default:
      break;
  }
  suppressChecks_ = old;
  UpdateTypeButtons(C);
}

void TQuillonDataExploreFrame::BindValueCallback(TCondition& C, bool IgnoreGlobal)
{
  if (!C.Ctrl) return;
  // The type is copied into the callback, so a later change of C.Type has no effect until this
  // method runs again; BuildTree calls it for that reason. The matrix itself is looked up at each
  // call.
  const TQuillonDataExplore_ConditionType type = C.Type;
  C.Ctrl->GetCustomValueCallback = [this, type, IgnoreGlobal](int32_t Id) -> float {
    if (!matrix_) return 0;
    switch (type) {
      case DECT_PROJECTTREE: return matrix_->CalcValueForItem(NPTNODE_ACT, Id, IgnoreGlobal);
      case DECT_DEVELOPER: return matrix_->CalcValueForItem(NPTNODE_PERSON, Id, IgnoreGlobal);
      case DECT_WORKTYPE: return matrix_->CalcValueForItem(NPTNODE_WORKTYPE, Id, IgnoreGlobal);
      default: return 0;
    }
  };
}

void TQuillonDataExploreFrame::UpdateTypeButtons(TCondition& C)
{
  // Null entries are passed over, as the rows and columns have no fourth button. With a type that
  // has no button, the others all end up unchecked.
  for (size_t tag = 0; tag < C.TypeButtons.size(); ++tag)
    if (C.TypeButtons[tag] != nullptr) C.TypeButtons[tag]->setChecked(static_cast<size_t>(C.Type) == tag);
  if (&C == &globalCond_) {
    globalCond_.HostTree->setVisible(C.Type != DECT_NONE);
    globalHelp_->setVisible(C.Type == DECT_NONE);
  }
}

void TQuillonDataExploreFrame::SetConditionType(TExploreSide Side, TQuillonDataExplore_ConditionType Type)
{
  TCondition& c = Cond(Side);
  c.Type = Type;
  // Without a project tree there is nothing to rebuild, so the type is noted, the buttons follow
  // and no calculation is started.
  if (!apTree_) {
    UpdateTypeButtons(c);
    return;
  }
  BuildTree(c, Side == TExploreSide::Global);
  // A type change starts from an empty selection; rows and columns recompute on the next check.
  if (Side == TExploreSide::Global) {
    RunCalculations(true, false);
    globalSettle_->start();  // the panel's least height depends on the filter
  }
}

TNorvaneDataMatrix_NodeList TQuillonDataExploreFrame::CheckedNodes(const TCondition& C) const
{
  TNorvaneDataMatrix_NodeList nodes;
  if (!C.Ctrl) return nodes;
  // The nodes come out in the order of the controller's row array, which thereby sets the order of
  // the rows and columns passed to the matrix. Rows without a node are skipped.
  for (TQuillon_ProjectTreeViewItem* row : C.Ctrl->ReferenceArray())
    if (row != nullptr && row->Node() && C.Ctrl->Model()->IsChecked(row)) nodes.push_back(row->Node());
  return nodes;
}

bool TQuillonDataExploreFrame::CheckNode(TExploreSide Side, TNorvanePTNodeType Type, int32_t Id, bool Checked)
{
  TCondition& c = Cond(Side);
  if (!c.Ctrl) return false;
  for (TQuillon_ProjectTreeViewItem* row : c.Ctrl->ReferenceArray()) {
    if (row != nullptr && row->Node() && row->NodeType() == Type && row->Node()->GetNodeId() == Id) {
      // Setting the check can start a calculation, and that may refresh the tree being walked, so
      // the loop is left right after. Without a row of both this type and id the result is false.
      c.Ctrl->Model()->SetChecked(row, Checked);
      return true;
    }
  }
  return false;
}

// A check in the global tree changes the filter, one in the other trees changes the matrix
// conditions, so each sets just its own flag.
void TQuillonDataExploreFrame::OnCheckChanged(TExploreSide Side)
{
  if (suppressChecks_ || !matrix_) return;
  if (Side == TExploreSide::Global)
    RunCalculations(true, false);
  else
    RunCalculations(false, true);
}

void TQuillonDataExploreFrame::SetDates(TDateTime After, TDateTime Before)
{
  // With the flag up, setting the two dates does not start a run each; the single run below uses
  // both. Unlike leaving an edit, this does not put start and end in order.
  suppressChecks_ = true;
  afterDateEdit_->setDate(ToQDate(After));
  beforeDateEdit_->setDate(ToQDate(Before));
  suppressChecks_ = false;
  if (matrix_) RunCalculations(false, false);
}

TDateTime TQuillonDataExploreFrame::AfterDate() const { return FromQDate(afterDateEdit_->date()); }
TDateTime TQuillonDataExploreFrame::BeforeDate() const { return FromQDate(beforeDateEdit_->date()); }

void TQuillonDataExploreFrame::SetExtraRow(TExploreSide Side, TNorvaneDataMatrix_ExtraRowType Type, bool Checked)
{
  // Goes through the box, so its toggled handler updates the set and calculates. A kind this side
  // does not offer has a null box and is ignored, and a box already in the wanted state does
  // nothing.
  if (QCheckBox* box = Cond(Side).Boxes[static_cast<size_t>(Type)]) box->setChecked(Checked);
}

void TQuillonDataExploreFrame::SetGlobalProperty(TNorvaneDataMatrix_GlobalReqType Type, bool Checked)
{
  // Going through the box also brings the clearing of the opposite property and the recalculation
  // with it.
  globalBoxes_[static_cast<size_t>(Type)]->setChecked(Checked);
}

bool TQuillonDataExploreFrame::GlobalProperty(TNorvaneDataMatrix_GlobalReqType Type) const
{
  return globalBoxes_[static_cast<size_t>(Type)]->isChecked();
}

// Hands the current controls over to the matrix and must not be called during a background run;
// RunCalculations sees to that. Dates are passed on each time, the filter and the conditions just
// when their flag says so.
void TQuillonDataExploreFrame::ApplyRequest(bool UpdateGlobal, bool UpdateConditions)
{
  // The dates are read now, also inside a restart: a running run never sees them change.
  const TDateTime after = AfterDate();
  // The edit gives midnight at the start of the end day. Adding 0.99999 of a day, which is 86399.1
  // seconds, includes an entry at 18:00 (0.75) and stays short of the next day.
  const TDateTime before = BeforeDate() + 0.99999;  // the whole end day
  if (UpdateGlobal) {
    TNorvaneDataMatrix_GlobalReqArray reqs{};
    for (size_t i = 0; i < reqs.size(); ++i) reqs[i] = globalBoxes_[i]->isChecked();
    matrix_->SetGlobalCondition(after, before, reqs, globalCond_.Type == DECT_NONE ? TNorvaneDataMatrix_NodeList{}
                                                                                     : CheckedNodes(globalCond_));
    // The refresh waits until control is back in the event loop, after the condition is in place.
    // With the frame as context it is dropped if the frame has gone by then.
    QTimer::singleShot(0, this, [this] { RefreshValueColumns(); });
  } else {
    matrix_->SetGlobalConditionDates(after, before);
  }
  if (UpdateConditions) {
    // The number and meaning of the grid's columns follow from the column conditions, so the
    // columns are rebuilt directly after them and before results are shown.
    matrix_->MakeMatrixConditions(CheckedNodes(rowCond_), rowCond_.AdditionalRows, CheckedNodes(columnCond_),
                                  columnCond_.AdditionalRows);
    RebuildGridColumns();
  }
}

// The single way to recalculate. Idle, it applies the request and calculates either at once or in
// the background, depending on the amount of work. During a background run it notes what changed
// and has that run stopped and started again.
void TQuillonDataExploreFrame::RunCalculations(bool UpdateGlobal, bool UpdateConditions)
{
  if (!matrix_) return;
  float percent = 0;
  if (matrix_->IsAsyncMatrixCalcInProgress(percent)) {
    // The latest request restarts the run; the flags of the requests it replaces are kept.
    pendingGlobal_ = pendingGlobal_ || UpdateGlobal;
    // Flags are only added up: a date change (false, false), then a global check (true, false) and
    // a row check (false, true) end as one restart with (true, true).
    pendingConditions_ = pendingConditions_ || UpdateConditions;
    // Just the first request during a run registers the restart. Later ones add their flags, and
    // the callback reads those flags and the controls when it is called.
    if (!restartPending_) {
      restartPending_ = true;
      QPointer<TQuillonDataExploreFrame> self(this);
      matrix_->CalcValuesMatrixAsyncAbortAndRestart([self] {
        if (!self) return;
        // A reload that came while the run was active happens now that it has ended; the new
        // entries need the whole request applied again.
        const bool reloaded = self->ReloadRequiredFlag && self->LoadMatrix();
        if (reloaded) self->ReloadRequiredFlag = false;
        const bool global = self->pendingGlobal_ || reloaded;
        const bool conditions = self->pendingConditions_ || reloaded;
        // Cleared before the request is applied, so a change that arrives after this point
        // registers a restart of its own and is not lost.
        self->restartPending_ = self->pendingGlobal_ = self->pendingConditions_ = false;
        self->ApplyRequest(global, conditions);
        // The restarted run goes to the background again without asking for the amount of work.
        self->matrix_->CalcValuesMatrixAsync(
            [self] {
              if (self) self->RefreshGrid();
            },
            self->matrix_->ShowAsCost);
      });
    }
    // The value columns are refreshed now and do not wait for the restarted run.
    RefreshValueColumns();
    return;
  }
  ApplyRequest(UpdateGlobal, UpdateConditions);
  const size_t entries = matrix_->TimeDataReferenceArray().size() + matrix_->FutureDataReferenceArray().size();
  // The choice rests on the reported and planned entries together and on the numbers of row and
  // column conditions, so it has to follow ApplyRequest, which sets those conditions.
  if (DataMatrixRunInBackground(entries, matrix_->RowCond().size(), matrix_->ColCond().size())) {
    QPointer<TQuillonDataExploreFrame> self(this);
    matrix_->CalcValuesMatrixAsync(
        [self] {
          if (self) self->RefreshGrid();
        },
        matrix_->ShowAsCost);
  } else {
    // Here the values are complete on return, so the grid can be refreshed directly; in the
    // background branch the callback does it.
    matrix_->CalcValuesMatrix(matrix_->ShowAsCost);
    RefreshGrid();
  }
}

// The project tree and the plain lists of persons and work types have different refresh methods. A
// global filter set to "None" is skipped, as its tree is hidden.
void TQuillonDataExploreFrame::RefreshValueColumns()
{
  for (TCondition* c : {&rowCond_, &columnCond_, &globalCond_}) {
    if (!c->Ctrl) continue;
    if (c->Type == DECT_PROJECTTREE)
      c->Ctrl->RefreshTree();
    else if (c->Type != DECT_NONE)
      c->Ctrl->RefreshTreeSimple(false);
  }
}

void TQuillonDataExploreFrame::TreeOperation(TExploreSide Side, TQuillonDataExplore_TreeToolBarOperation Operation)
{
  TCondition& c = Cond(Side);
  if (!c.Ctrl || c.Ctrl->Model()->TopLevel().empty()) return;
  TQuillon_ProjectTreeModel* model = c.Ctrl->Model();
  TQuillon_ProjectTreeViewItem* selected = c.Ctrl->SelectedRow();
  // Sets a row and everything below it. It receives itself as an argument in order to recurse.
  const auto setAll = [model](TQuillon_ProjectTreeViewItem* Row, bool Checked, auto& Self) -> void {
    model->SetChecked(Row, Checked);
    for (const auto& child : Row->Children()) Self(child.get(), Checked, Self);
  };
  // One click can change many checks. They are made with calculations held back, and
  // OnCheckChanged at the end starts a single run for the side.
  suppressChecks_ = true;
  switch (Operation) {
    case DETTBO_TOGGLESIBLINGS:
    case DETTBO_CHKSIBLINGS:
    case DETTBO_CLRSIBLINGS: {
      // Without a selected row the first top-level row is selected, so the operation works on the
      // top level and the user sees which row it used.
      if (selected == nullptr) {
        selected = model->TopLevel().front().get();
        c.Ctrl->SelectRow(selected);
      }
      // Toggling looks at the selected row alone and gives the siblings one common state. If that
      // row is checked, it and its siblings all end unchecked, whatever they were before.
      const bool state = Operation == DETTBO_TOGGLESIBLINGS ? !model->IsChecked(selected) : Operation == DETTBO_CHKSIBLINGS;
      for (const auto& sibling : model->ChildrenOf(selected->Parent())) model->SetChecked(sibling.get(), state);
      break;
    }
    case DETTBO_CHKCHILDREN:
      if (selected != nullptr) {
        // Expanding shows the user what gets checked. Just the direct children are set, not what
        // lies below them.
        c.HostTree->expand(model->IndexOf(selected));
        for (const auto& child : selected->Children()) model->SetChecked(child.get(), true);
      }
      break;
    // Clearing goes deeper than checking: the children and all levels below them are unchecked,
    // but the selected row itself keeps its check.
    case DETTBO_CLRCHILDREN:
      if (selected != nullptr)
        for (const auto& child : selected->Children()) setAll(child.get(), false, setAll);
      break;
    case DETTBO_CLRALL:
      for (const auto& row : model->TopLevel()) setAll(row.get(), false, setAll);
      break;
    default:
      break;
  }
  suppressChecks_ = false;
  OnCheckChanged(Side);
}

void TQuillonDataExploreFrame::SwitchRowsAndColumns()
{
  // The two trees change places with their rows, checks and kinds; the extra rows move across,
  // "SUM" and "ENTRYCOUNT" taking the form of their new side.
  const int oldRow = SelectedRow();
  // Both are read before the switch and its calculation can change the grid. Grid columns are one
  // ahead of the conditions, so row 3 and column 5 become row 4 and column 4 at the end.
  const int oldColumn = SelectedColumn();
  QLayout* rowsLayout = rowCond_.HostTree->parentWidget()->layout();
  QLayout* columnsLayout = columnCond_.HostTree->parentWidget()->layout();
  QWidget* rowsParent = rowCond_.HostTree->parentWidget();
  QWidget* columnsParent = columnCond_.HostTree->parentWidget();
  // Holds the place of the rows' tree while that tree moves to the other panel, so both trees end
  // up at the same position in their layouts.
  auto* placeholder = new QWidget();
  rowsLayout->replaceWidget(rowCond_.HostTree, placeholder);
  columnsLayout->replaceWidget(columnCond_.HostTree, rowCond_.HostTree);
  rowCond_.HostTree->setParent(columnsParent);
  rowsLayout->replaceWidget(placeholder, columnCond_.HostTree);
  columnCond_.HostTree->setParent(rowsParent);
  delete placeholder;
  // Giving a widget a new parent hides it, so both trees have to be shown again.
  rowCond_.HostTree->show();
  columnCond_.HostTree->show();
  // From here rowCond_ means the tree now standing in the rows panel. Tree, controller and type
  // change sides together; the buttons, boxes and scroll areas are not swapped, as they belong to
  // their panels.
  std::swap(rowCond_.HostTree, columnCond_.HostTree);
  std::swap(rowCond_.Ctrl, columnCond_.Ctrl);
  std::swap(rowCond_.Type, columnCond_.Type);
  rowCond_.HostTree->setObjectName(QStringLiteral("tvRows"));
  columnCond_.HostTree->setObjectName(QStringLiteral("tvColumns"));
  BindValueCallback(rowCond_, false);
  BindValueCallback(columnCond_, false);

  const auto moved = [](TNorvaneDataMatrix_ExtraRowSet Set, bool ToColumns) {
    const auto swapKind = [&Set](TNorvaneDataMatrix_ExtraRowType From, TNorvaneDataMatrix_ExtraRowType To) {
      // A kind that was not chosen stays unchosen. A plain sum chosen for the rows arrives in the
      // columns as DEERT_SUM_COL, and kinds without a second form keep their bit.
      if (!Set.test(size_t(From))) return;
      Set.reset(size_t(From));
      Set.set(size_t(To));
    };
    if (ToColumns) {
      swapKind(DEERT_SUM, DEERT_SUM_COL);
      swapKind(DEERT_ENTRYCOUNT, DEERT_ENTRYCOUNT_COL);
    } else {
      swapKind(DEERT_SUM_COL, DEERT_SUM);
      swapKind(DEERT_ENTRYCOUNT_COL, DEERT_ENTRYCOUNT);
    }
    return Set;
  };
  // A copy is needed, because the next line overwrites the rows' set before the columns have
  // received it.
  const TNorvaneDataMatrix_ExtraRowSet rowsExtra = rowCond_.AdditionalRows;
  rowCond_.AdditionalRows = moved(columnCond_.AdditionalRows, false);
  columnCond_.AdditionalRows = moved(rowsExtra, true);
  // The toggled handlers still run and write each box's bit to the set it was taken from, which
  // changes nothing; only their calculations are held back.
  suppressChecks_ = true;
  for (TCondition* c : {&rowCond_, &columnCond_})
    for (int kind = 0; kind < kDataMatrixExtraRowCount; ++kind)
      if (QCheckBox* box = c->Boxes[static_cast<size_t>(kind)])
        box->setChecked(c->AdditionalRows.test(static_cast<size_t>(kind)));
  suppressChecks_ = false;
  UpdateTypeButtons(rowCond_);
  UpdateTypeButtons(columnCond_);
  // One run for both sides. The global filter was not touched, so its flag is false.
  RunCalculations(false, true);
  // The selection is transposed.
  if (oldColumn > 0 && oldRow >= 0 && oldColumn - 1 < gridModel_->rowCount())
    grid_->setCurrentIndex(gridModel_->index(oldColumn - 1, oldRow + 1));
}

void TQuillonDataExploreFrame::OnPersonChanged(bool Value)
{
  // A reload already pending stays pending: rebuilding the trees does not read the entries.
  const bool reloadPending = ReloadRequiredFlag;
  // Raised before the test below, so a frame that is hidden at the time of the change reloads at
  // its next Populate.
  ReloadRequiredFlag = true;
  if (!isVisible() || !Value || !matrix_) return;
  // The checks come back without a calculation each: one runs below (or the caller's after its
  // reload). A calculation per check would also rebuild a tree's rows under the walk that restores
  // them.
  const bool old = suppressChecks_;
  suppressChecks_ = true;
  for (TCondition* c : {&rowCond_, &columnCond_, &globalCond_}) {
    if (!c->Ctrl) continue;
    TQuillon_ProjectTreeState state;
    // The order matters: the state is saved, the rows are rebuilt, the node is selected and the
    // state is applied last, to rows that exist by then.
    c->Ctrl->MakeTreeStateList(&state);
    // The selected row's node (not the row: the rebuild replaces the rows) is selected again.
    TQuillon_ProjectTreeViewItem* selected = c->Ctrl->SelectedRow();
    const std::shared_ptr<INorvanePTNode> remembered = selected != nullptr ? selected->Node() : nullptr;
    BuildTree(*c, false);
    if (remembered) c->Ctrl->FindAndSelectNode(remembered.get());
    c->Ctrl->ApplyTreeStateList(&state);
  }
  suppressChecks_ = old;
  // Populate calls this with populating_ set and runs the calculation itself after loading the
  // entries.
  if (!populating_) RunCalculations(true, true);
  ReloadRequiredFlag = reloadPending;
  SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);
}

}  // namespace quillon
