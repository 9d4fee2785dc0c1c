/*
 * Builds a page with a project tree on the left and three tabs on the right, and keeps the tabs in
 * step with the tree's selection, a start date and a chosen person. The constructor makes only the
 * widgets; the first Populate creates the tree controller, and until then most handlers return at
 * once. A new date or person goes through FromDateChange, which reads the work done since then
 * into a sorted list that the tree's custom value callback searches, and then refreshes the tabs.
 * Selection changes go through ShowSelection, which passes them to the active tab. While
 * populating_ is set, changes the code makes to the two choosers start no refresh.
 */
#include "views/data/TQuillonDataFollowUpFrame.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/data/DataPageDates.h"
#include "views/data/TQuillonDataDiagramSubFrame.h"
#include "views/data/TQuillonDataTimelineSubFrame.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "views/tree/TQuillon_ProjectTreeFilterList.h"
#include "widgets/DisplayDate.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/TQuillon_SearchTool.h"

namespace quillon {

namespace {

// Drops the time of day, so a date that passes through the date edit comes back from FromDate as
// midnight.
QDate ToDate(TDateTime Value)
{
  const DateTimeFields fields = DecodeDateTime(Value);
  return QDate(fields.year, fields.month, fields.day);
}

// The least widths the splitter leaves the tree and the tabs.
constexpr int kTreeMinWidth = 250;
// A floor only: where the tabs' width is reckoned, the right pane's own minimum size hint replaces
// it if that is larger.
constexpr int kTabsMinWidth = 310;

// Both tables are indexed by tab number, so their order must match the captions in the
// constructor, the pages and the cases in ShowTab.
constexpr std::array<const char*, 3> kTopics{"DataFollowUpUpdates", "DataFollowUpTimeLine", "DataFollowUpPlots"};
constexpr std::array<TQuillonUIEvent, 3> kTabEvents{TQuillonUIEvent::QVUIE_TabReportsFollowUpUpdates,
                                                   TQuillonUIEvent::QVUIE_TabReportsFollowUpTimeLine,
                                                   TQuillonUIEvent::QVUIE_TabReportsFollowUpPlots};

// The text is used only when the icon is null. The hint is also the accessible name, since a
// button with just an icon has no text to read out. No layout places the button; the caller sets
// its geometry.
QToolButton* NewHeaderGlyph(QWidget* Parent, const char* Name, const QIcon& Icon, const QString& Text, const QString& Hint)
{
  auto* button = new QToolButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  if (Icon.isNull())
    button->setText(Text);
  else
    button->setIcon(Icon);
  button->setIconSize(QSize(16, 16));
  button->setAutoRaise(true);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// A width step that cannot be taken draws its button at 0.3.
void SetWidthButtonEnabled(QToolButton* Button, bool Enabled)
{
  // The effect is made on the first call, belongs to the button from then on and is reused later.
  // Only the opacity changes: a dimmed button still takes clicks and still calls
  // ChangeColumnWidth.
  auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(Button->graphicsEffect());
  if (opacity == nullptr) {
    opacity = new QGraphicsOpacityEffect(Button);
    Button->setGraphicsEffect(opacity);
  }
  opacity->setOpacity(Enabled ? 1.0 : 0.3);
}

}  // namespace

// The viewport's event filter is installed before the timeline and the redraw timer are made, so
// eventFilter tests those pointers before it uses them. The date, the persons and the tree rows
// come with Populate.
TQuillonDataFollowUpFrame::TQuillonDataFollowUpFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataFollowUpFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("SplitterLayout"));
  splitter->setHandleWidth(4);
  splitter_ = splitter;
  auto* left = new QWidget(splitter);
  left->setObjectName(QStringLiteral("LeftLayout"));
  left->setMinimumWidth(kTreeMinWidth);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(4, 4, 4, 4);
  auto* labels = new QHBoxLayout();
  labels->addWidget(new QLabel(QStringLiteral("Show work from "), left));
  labels->addStretch(1);
  labels->addWidget(new QLabel(QStringLiteral("by Developer"), left));
  leftLayout->addLayout(labels);
  auto* selectors = new QHBoxLayout();
  deFromDate_ = new QDateEdit(left);
  deFromDate_->setObjectName(QStringLiteral("deFromDate"));
  UseCalendarPopup(*deFromDate_);
  UseDisplayDateFormat(*deFromDate_);
  // The date shows whole; the person chooser beside it takes the width that is left and elides a
  // long name rather than squeezing the date.
  deFromDate_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  FitDateEditToItsText(*deFromDate_);
  cbDeveloper_ = new QComboBox(left);
  cbDeveloper_->setObjectName(QStringLiteral("cbDeveloper"));
  // The size hint follows the minimum length of 6 characters, not the longest name, so one long
  // name cannot widen the pane.
  cbDeveloper_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbDeveloper_->setMinimumContentsLength(6);
  selectors->addWidget(deFromDate_);
  selectors->addWidget(cbDeveloper_, 1);
  leftLayout->addLayout(selectors);
  treeHeaderLayout_ = new QWidget(left);
  treeHeaderLayout_->setObjectName(QStringLiteral("TreeHeaderLayout"));
  // The glyphs are placed by hand in this strip, and Populate later adds the controller's column
  // headers and the search tool to it.
  treeHeaderLayout_->setFixedHeight(20);
  iFind_ = NewHeaderGlyph(treeHeaderLayout_, "iFind", TNorvaneIconStore::Instance().Icon(QStringLiteral("DataButtons24"), 4),
                          QStringLiteral("Search"), QStringLiteral("Search"));
  iFind_->setGeometry(3, 0, 20, 20);
  iFilter_ = NewHeaderGlyph(treeHeaderLayout_, "iFilter", TNorvaneIconStore::Instance().Icon(QStringLiteral("Explore12p"), 0),
                            QStringLiteral("Filter"), QStringLiteral("Filter"));
  iFilter_->setGeometry(26, 0, 20, 20);
  rDecWidth_ = NewHeaderGlyph(treeHeaderLayout_, "rDecWidth", QIcon(), QStringLiteral("\u2039"),
                              QStringLiteral("Decrease tree column width"));
  rDecWidth_->setGeometry(109, 2, 16, 16);
  rIncWidth_ = NewHeaderGlyph(treeHeaderLayout_, "rIncWidth", QIcon(), QStringLiteral("\u203A"),
                              QStringLiteral("Increase tree column width"));
  rIncWidth_->setGeometry(125, 2, 16, 16);
  // As for a tree at its narrowest until the first step says otherwise.
  SetWidthButtonEnabled(rDecWidth_, false);
  SetWidthButtonEnabled(rIncWidth_, true);
  connect(iFind_, &QToolButton::clicked, this, [this] { iFindClick(); });
  connect(iFilter_, &QToolButton::clicked, this, [this] { iFilterClick(); });
  connect(rDecWidth_, &QToolButton::clicked, this, [this] { ChangeColumnWidth(false); });
  connect(rIncWidth_, &QToolButton::clicked, this, [this] { ChangeColumnWidth(true); });
  leftLayout->addWidget(treeHeaderLayout_);
  allProjects_ = new QPushButton(QStringLiteral("All Projects"), left);
  allProjects_->setObjectName(QStringLiteral("rSelectAllActive"));
  allProjects_->setCheckable(true);
  leftLayout->addWidget(allProjects_);
  tvProjects_ = new QTreeView(left);
  tvProjects_->setObjectName(QStringLiteral("tvProjects"));
  // Paint, enter and mouse events of a scroll area arrive at its viewport, so a filter on the tree
  // view itself would miss them.
  tvProjects_->viewport()->installEventFilter(this);
  // By pixels, so that the timeline beside it can follow row by row.
  tvProjects_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  leftLayout->addWidget(tvProjects_, 1);
  // Belongs to the pane but to no layout, so it floats above the tree at a fixed place;
  // iFilterClick raises it when it opens.
  lbFilterSelection_ = new QListWidget(left);
  lbFilterSelection_->setObjectName(QStringLiteral("lbFilterSelection"));
  lbFilterSelection_->setGeometry(28, 20, 129, 186);
  lbFilterSelection_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbFilterSelection_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const char* text : {"Idea", "Planned", "Active", "Paused", "Done", "Ongoing", "Closed", "Show Hidden"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(text), lbFilterSelection_);
    // Without the selectable flag a row can be ticked but never highlighted.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // A child of the list, so it shows and hides together with it.
  auto* apply = new QPushButton(QStringLiteral("Apply"), lbFilterSelection_);
  apply->setObjectName(QStringLiteral("bFilterApply"));
  apply->setGeometry(63, 158, 64, 22);
  connect(apply, &QPushButton::clicked, this, [this] { bFilterApplyClick(); });
  lbFilterSelection_->hide();

  auto* right = new QWidget(splitter);
  right->setObjectName(QStringLiteral("RightLayout"));
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(4, 4, 4, 4);
  auto* tabRow = new QHBoxLayout();
  const std::array<QString, 3> captions{QStringLiteral("Reports and Updates"), QStringLiteral("Timeline"),
                                        QStringLiteral("Diagrams")};
  const std::array<QString, 3> names{QStringLiteral("rTabTimeRep"), QStringLiteral("rTabTimeline"), QStringLiteral("rTabDiagram")};
  // The index is the tab number handed to ShowTab. A checkable button flips its own state on a
  // click, and ShowTab sets all three again, so clicking the active tab leaves it pressed.
  for (size_t i = 0; i < tabs_.size(); ++i) {
    tabs_[i] = new QPushButton(captions[i], right);
    tabs_[i]->setObjectName(names[i]);
    tabs_[i]->setCheckable(true);
    tabs_[i]->setMinimumWidth(90);
    tabs_[i]->setMaximumWidth(200);
    tabs_[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tabRow->addWidget(tabs_[i]);
    connect(tabs_[i], &QPushButton::clicked, this, [this, i] { ShowTab(static_cast<int>(i)); });
  }
  tabRow->addStretch(1);
  rightLayout->addLayout(tabRow);
  pages_ = new QStackedWidget(right);
  pages_->setObjectName(QStringLiteral("rRight"));
  // Holds the label until ShowTab gets a frame from the services; the frame then takes the label's
  // place in this layout.
  statusHost_ = new QWidget(pages_);
  statusHost_->setObjectName(QStringLiteral("StatusAndReportsSlot"));
  auto* statusLayout = new QVBoxLayout(statusHost_);
  statusEmpty_ = new QLabel(QStringLiteral("No reports and updates to show."), statusHost_);
  statusEmpty_->setObjectName(QStringLiteral("StatusAndReportsEmpty"));
  statusEmpty_->setAlignment(Qt::AlignCenter);
  statusLayout->addWidget(statusEmpty_);
  pages_->addWidget(statusHost_);
  timeline_ = new TQuillonDataTimelineSubFrame(pages_);
  pages_->addWidget(timeline_);
  diagrams_ = new TQuillonDataDiagramSubFrame(pages_);
  pages_->addWidget(diagrams_);
  rightLayout->addWidget(pages_, 1);
  splitter->addWidget(left);
  splitter->addWidget(right);
  // The tree pane has stretch 0, so extra width from a larger window goes to the tabs.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({300, 940});
  layout->addWidget(splitter);
  // Handle 0 is the hidden one before the first pane; handle 1 lies between the two panes.
  splitter->handle(1)->installEventFilter(this);

  splitterAnimation_ = new QVariantAnimation(this);
  splitterAnimation_->setObjectName(QStringLiteral("SplitterAnimation"));
  splitterAnimation_->setDuration(200);
  splitterAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
  // The animated value is the tree pane's width. The total is read anew at each step, so a window
  // resized during the slide still divides fully: with 1240 in all, a value of 400 gives 400 and
  // 840.
  connect(splitterAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    const QList<int> sizes = splitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int left = std::clamp(Value.toInt(), 0, total);
    splitter_->setSizes({left, total - left});
  });
  // Brings back the scroll bars that SplitterMouseLeave turned off. A slide stopped half way does
  // not emit finished, so when one slide replaces another the bars stay off until the last has
  // ended.
  connect(splitterAnimation_, &QVariantAnimation::finished, this, [this] {
    tvProjects_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tvProjects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  });
  timeline_->SetSplitterAnimationReference(splitterAnimation_);

  // A painted tree re-aligns the timeline once the paint is over.
  redrawTimeLineTimer_ = new QTimer(this);
  redrawTimeLineTimer_->setObjectName(QStringLiteral("RedrawTimeLineTimer"));
  // Single shot, so a burst of paints within the interval leads to one alignment.
  redrawTimeLineTimer_->setInterval(1);
  redrawTimeLineTimer_->setSingleShot(true);
  connect(redrawTimeLineTimer_, &QTimer::timeout, this, [this] { AlignTimeline(); });
  // The alignment is queued, so it runs after the other receivers of this scroll signal have done
  // their work. With the frame as context, a pending call is dropped if the frame is destroyed
  // first.
  connect(tvProjects_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    timeline_->TimelineScrollBoxMouseLeave(TTimelineLeaveSource::Page);
    QMetaObject::invokeMethod(this, [this] { AlignTimeline(); }, Qt::QueuedConnection);
  });

  // FillPersons and the clamping in FromDateChange alter these choosers from code; without the
  // flag each such change would start a refresh half way through.
  connect(deFromDate_, &QDateEdit::dateChanged, this, [this] {
    if (!populating_) FromDateChange(false);
  });
  connect(cbDeveloper_, &QComboBox::currentIndexChanged, this, [this] {
    if (!populating_) FromDateChange(false);
  });
  // The current index is cleared too, or ShowTab would select it again on leaving the diagrams.
  // ShowSelection is called directly because with nothing selected no selection signal comes, and
  // the click would leave the button unchecked.
  connect(allProjects_, &QPushButton::clicked, this, [this] {
    tvProjects_->clearSelection();
    tvProjects_->setCurrentIndex({});
    ShowSelection();
  });
}

// The controller goes first, while the tree view and header it works on still exist; child widgets
// are deleted later, in the QWidget destructor.
TQuillonDataFollowUpFrame::~TQuillonDataFollowUpFrame() { treeCtrl_.reset(); }

QString TQuillonDataFollowUpFrame::GetTopic() const
{
  return activeTab_ >= 0 && activeTab_ < 3 ? QString::fromLatin1(kTopics[static_cast<size_t>(activeTab_)]) : QString();
}

TDateTime TQuillonDataFollowUpFrame::FromDate() const
{
  const QDate date = deFromDate_->date();
  return EncodeDate(date.year(), date.month(), date.day());
}

// 0 stands for everyone, and is also the answer while the list is empty.
int32_t TQuillonDataFollowUpFrame::PersonId() const
{
  return cbDeveloper_->currentIndex() >= 0 ? cbDeveloper_->currentData().toInt() : 0;
}

// Outside Populate, a date that differs from the shown one runs FromDateChange through the date
// signal; setting the same date does nothing.
void TQuillonDataFollowUpFrame::SetFromDate(TDateTime FromDate) { deFromDate_->setDate(ToDate(FromDate)); }

// Keeps the chosen person across a refill by comparing name keys rather than ids, and falls back
// to "Everyone" when the key is gone. Clearing and refilling emits index changes, so the caller
// must have populating_ set.
void TQuillonDataFollowUpFrame::FillPersons()
{
  // Each entry carries the person's id as its normal data and the name key one role above it. The
  // key must be read before the list is cleared.
  const QString remembered = cbDeveloper_->currentIndex() >= 0 ? cbDeveloper_->currentData(Qt::UserRole + 1).toString() : QString();
  cbDeveloper_->clear();
  struct TPerson {
    QString Text;
    int32_t Id;
    QString Key;
  };
  std::vector<TPerson> persons;
  if (dr_) {
    for (const auto& person : dr_->GetPersonsList()) {
      if (!person || person->GetIsDeleted() || person->GetImaginary()) continue;
      persons.push_back({QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()), person->GetPersonID(),
                         QString::fromStdString(person->GetLastName() + person->GetFirstName() + person->GetInitials())});
    }
  }
  // Sorted by last name first although the first name is shown first. Keys that differ only in
  // case keep the order of the store.
  std::stable_sort(persons.begin(), persons.end(),
                   [](const TPerson& A, const TPerson& B) { return QString::compare(A.Key, B.Key, Qt::CaseInsensitive) < 0; });
  // The empty key marks this entry as no person: if it was the choice, nothing is looked for below
  // and index 0 stays selected.
  cbDeveloper_->addItem(QStringLiteral("Everyone"), 0);
  cbDeveloper_->setItemData(0, QString(), Qt::UserRole + 1);
  int select = 0;
  for (const TPerson& person : persons) {
    cbDeveloper_->addItem(person.Text, person.Id);
    cbDeveloper_->setItemData(cbDeveloper_->count() - 1, person.Key, Qt::UserRole + 1);
    if (!remembered.isEmpty() && person.Key == remembered) select = cbDeveloper_->count() - 1;
  }
  cbDeveloper_->setCurrentIndex(select);
}

// With no project tree the view ends up empty. The rows are made anew, so a caller that needs the
// selection must fetch or restore it afterwards.
void TQuillonDataFollowUpFrame::RebuildTree()
{
  if (!treeCtrl_) return;
  treeCtrl_->ClearTree();
  if (apTree_) treeCtrl_->AddNodesToTreeView(apTree_.get(), nullptr);
  treeCtrl_->RefreshTree();
}

// May be called again with a new store or tree. A null treeCtrl_ marks the first call, which does
// the setup that must happen once: initial date, columns, callbacks and splitter position. Later
// calls keep the user's date, filter and pane width and rebuild the rows only if the tree is
// another object.
void TQuillonDataFollowUpFrame::Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& DR,
                                         const TPageProjectTree& APTree)
{
  populating_ = true;
  scheduler_ = SchedulerInstance;
  // Must be worked out before apTree_ is assigned, after which the two would be equal.
  const bool treeChanged = apTree_ != APTree;
  dr_ = DR;
  apTree_ = APTree;
  if (!treeCtrl_) deFromDate_->setDate(ToDate(FollowUpInitialFromDate(GetToday())));
  FillPersons();
  if (!treeCtrl_) {
    treeCtrl_ = std::make_unique<TQuillon_ProjectTreeViewCtrl>(tvProjects_, apTree_, dr_);
    treeCtrl_->AddHeadersTo(treeHeaderLayout_);
    treeCtrl_->GetCustomValueCallback = [this](int32_t Id) { return GetDoneSinceByValue(Id); };
    // The controller's x counts from the rows' left edge; the splitter's from the left pane's.
    treeCtrl_->SplitterMoveCallback = [this](float X) {
      StartSplitterAnimation(static_cast<int>(std::lround(X)) + TreeInset());
    };
    treeCtrl_->OnClick = [this](TQuillon_ProjectTreeViewItem*) { ShowSelection(); };
    if (apTree_) NorvaneProjectTree_SortTree(apTree_.get());
    // The first view lets through statuses 1 to 5; bit 0 and the bits above 5 stay clear until the
    // user applies a filter.
    treeCtrl_->FilterCondition.reset();
    for (const size_t status : {1U, 2U, 3U, 4U, 5U}) treeCtrl_->FilterCondition.set(status);
    treeCtrl_->SetColumnType(1, QZK_PTCT_CUSTOM, QStringLiteral("DoneByFrom"));
    treeCtrl_->SetColumnType(2, QZK_PTCT_DONE);
    treeCtrl_->SetColumnType(3, QZK_PTCT_LEFTEXP);
    treeCtrl_->SetColumnType(4, QZK_PTCT_LASTWORK);
    treeCtrl_->SetColumnType(5, QZK_PTCT_NEXTSCHEDULE);
    treeCtrl_->SetColumnType(6, QZK_PTCT_DATEEXP);
    RebuildTree();
    // A Qt view gets a new selection model whenever its model is set, so this connection lasts
    // only as long as the view keeps its present model.
    connect(tvProjects_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowSelection(); });
    // The pane starts at the column boundary nearest to its design width, so the first value
    // column shows whole beside the scroll bar.
    constexpr float kDesignSplitterX = 304;
    const QList<int> sizes = splitter_->sizes();
    // The snap position is in row coordinates, so the inset is added to get a pane width. With a
    // snap at 304, an inset of 26 and 1240 in all, the panes get 330 and 910.
    const int left = static_cast<int>(std::lround(treeCtrl_->GetSplitterSnapX(kDesignSplitterX))) + TreeInset();
    splitter_->setSizes({left, std::max(kTabsMinWidth, sizes.value(0) + sizes.value(1) - left)});
    FitNameColumnToWidth();
    // The callback is registered globally and may be called after the frame is gone; the guarded
    // pointer is null by then. Registering inside the first-call branch keeps it to one per frame.
    QPointer<TQuillonDataFollowUpFrame> self(this);
    RegisterGlobalStateCallback(NorvaneGlobalState_PERSONCHANGED, [self](bool Value) {
      if (self) self->OnPersonChanged(Value);
    });
  } else if (treeChanged) {
    treeCtrl_->SetProjectTree(apTree_);
    RebuildTree();
  }
  // Made once and kept hidden until iFindClick. Its callbacks look the controller up at each
  // search, and a search without one reports no match.
  if (searchTool_ == nullptr) {
    searchTool_ = new TQuillon_SearchTool(treeHeaderLayout_);
    searchTool_->setObjectName(QStringLiteral("SearchTool"));
    searchTool_->setGeometry(3, 3, 247, 26);
    searchTool_->Init();
    searchTool_->hide();
    const QPointer<TQuillonDataFollowUpFrame> self(this);
    searchTool_->OnSearch = [self](const QString& Text, bool Containing, bool Backwards, bool Next) {
      return self && self->treeCtrl_ && self->treeCtrl_->FindAndSelect(Text, Containing, Backwards, Next);
    };
    searchTool_->OnExitEmpty = [self] {
      if (self) self->iFindClick();
    };
  }
  // Lowered only when store, tree, persons and controller are in place. FromDateChange then
  // corrects the date and reads the sums, so ShowTab fills the active tab from current values.
  populating_ = false;
  FromDateChange(true);
  ShowTab(activeTab_);
}

// Opens the search tool or closes it again; the filter list is closed either way. The other glyphs
// copy the visibility of the find glyph, so they can be set only after the toggle has run.
void TQuillonDataFollowUpFrame::iFindClick()
{
  lbFilterSelection_->hide();
  if (searchTool_ == nullptr) return;
  searchTool_->ToggleInHeader(*treeHeaderLayout_, *iFind_);
  for (QToolButton* glyph : {iFilter_, rDecWidth_, rIncWidth_}) glyph->setVisible(iFind_->isVisible());
}

void TQuillonDataFollowUpFrame::iFilterClick()
{
  if (!treeCtrl_) return;
  // The ticks are set from the active filter at each click, so changes left without Apply are
  // forgotten.
  ShowProjectTreeFilter(*lbFilterSelection_, treeCtrl_->FilterCondition);
  lbFilterSelection_->setVisible(!lbFilterSelection_->isVisible());
  lbFilterSelection_->raise();
}

// The rebuild may remove the selected row, so the tabs are told the selection again at the end.
void TQuillonDataFollowUpFrame::bFilterApplyClick()
{
  if (!treeCtrl_) return;
  treeCtrl_->FilterCondition = ReadProjectTreeFilter(*lbFilterSelection_);
  RebuildTree();
  lbFilterSelection_->hide();
  ShowSelection();
}

// The controller takes the step and reports which further steps remain possible in each direction;
// these two answers set the look of the buttons.
void TQuillonDataFollowUpFrame::ChangeColumnWidth(bool Increase)
{
  if (!treeCtrl_) return;
  bool decrease = false;
  bool increase = false;
  treeCtrl_->ChangeTreeColumnWidth(Increase ? TQuillon_ColumnWidthChange::Increase : TQuillon_ColumnWidthChange::Decrease,
                                   decrease, increase);
  SetWidthButtonEnabled(rDecWidth_, decrease);
  SetWidthButtonEnabled(rIncWidth_, increase);
}

// Returns how much wider the left pane is than the room for rows. Say margins of 4 and 4, a frame
// of 1 and a scroll bar of 16, in a pane of 300: with the bar shown the viewport is 274 and the
// inset 26; with it hidden the viewport is 290, and 10 plus 16 gives 26 again. The estimate before
// layout adds up to the same.
int TQuillonDataFollowUpFrame::TreeInset() const
{
  // The pane's margins, the tree's frame on both sides and its vertical scroll bar, which the
  // rows of a portfolio nearly always need: measured once the pane is laid out, estimated before.
  const QScrollBar* bar = tvProjects_->verticalScrollBar();
  const int scrollBar = bar->isVisible() ? 0 : bar->sizeHint().width();
  if (tvProjects_->isVisible()) return splitter_->widget(0)->width() - tvProjects_->viewport()->width() + scrollBar;
  const QMargins margins = splitter_->widget(0)->layout()->contentsMargins();
  return margins.left() + margins.right() + 2 * tvProjects_->frameWidth() + scrollBar;
}

void TQuillonDataFollowUpFrame::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  FitNameColumnToWidth();
}

// Narrows the name column when the window is too small for it, the first value column and the tabs
// together, and widens it again when room returns. A column the user has made wider than the usual
// least is left alone.
void TQuillonDataFollowUpFrame::FitNameColumnToWidth()
{
  if (!treeCtrl_ || splitter_ == nullptr) return;
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  if (total <= 0) return;
  const int inset = TreeInset();
  const int firstValue = treeCtrl_->ColumnWidths()[0];
  // The tabs keep their least width, as a drag of the splitter leaves it them.
  const int tabs = std::max(kTabsMinWidth, splitter_->widget(1)->minimumSizeHint().width());
  // What remains for names: with 700 in all, 310 for the tabs, an inset of 26 and a first value
  // column of 60, the room is 304.
  const int room = total - tabs - inset - firstValue;
  const int current = treeCtrl_->Quillon_ProjectTreeFirstColumnX;
  constexpr int least = TQuillon_ProjectTreeViewCtrl::kMinFirstColumnX;
  int wanted = current;
  // Say the usual least is 240. A room of 200 shrinks the column to 200, though never below
  // kNarrowestNameColumn; a later room of 230 widens it to 230, and a room of 300 only back to
  // 240.
  if (current <= least && room < current)
    wanted = std::max(kNarrowestNameColumn, room);
  else if (current < least)
    wanted = std::min(least, room);
  if (wanted == current) return;
  // The width is set on the controller directly, so the rows and the splitter's snap positions
  // have to be brought up to date by hand.
  treeCtrl_->Quillon_ProjectTreeFirstColumnX = wanted;
  treeCtrl_->RefreshTreeSimple(false);
  treeCtrl_->UpdateSplitterSnapAfterChange();
  tvProjects_->viewport()->update();
  // Narrowed, the tree takes all the room the tabs leave it (never less than its least width: a
  // size of 0 would collapse it).
  if (wanted < current && total - tabs >= kTreeMinWidth) splitter_->setSizes({total - tabs, tabs});
}

// Takes a pane width, inset included. With 1240 in all and 310 for the tabs, a wish for 1000 ends
// at 930 and one for 100 at 250. When both least widths do not fit, the tree's is the one kept as
// the target.
void TQuillonDataFollowUpFrame::StartSplitterAnimation(int Width)
{
  // The tree keeps its least width and the tabs theirs, as a drag of the splitter does.
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  const int tabs = std::max(kTabsMinWidth, splitter_->widget(1)->minimumSizeHint().width());
  const int width = std::max(kTreeMinWidth, std::min(Width, total - tabs));
  // A running slide is replaced, and the new one starts from the width reached so far, so the pane
  // does not jump.
  splitterAnimation_->stop();
  splitterAnimation_->setStartValue(sizes.value(0));
  splitterAnimation_->setEndValue(width);
  splitterAnimation_->start();
}

// After a drag, slides the pane to the column boundary the controller picks. At a width of 300 and
// an inset of 26 it asks about 274; an answer of 304 makes the target 330. A slide already running
// is left to finish.
void TQuillonDataFollowUpFrame::SplitterMouseLeave()
{
  if (!treeCtrl_ || splitterAnimation_->state() == QAbstractAnimation::Running) return;
  const int width = splitter_->sizes().value(0);
  const int inset = TreeInset();
  const int target = static_cast<int>(std::lround(treeCtrl_->GetSplitterSnapX(static_cast<float>(width - inset)))) + inset;
  // No slide starts here, so no finished signal would turn the scroll bars back on.
  if (target == width) {
    tvProjects_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tvProjects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return;
  }
  // The tree's scroll bars would flicker while its width slides.
  tvProjects_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tvProjects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StartSplitterAnimation(target);
}

// Stops the timer because this call does the work it was waiting to do. The scroll value can serve
// as the pan because the tree scrolls by pixels.
void TQuillonDataFollowUpFrame::AlignTimeline()
{
  redrawTimeLineTimer_->stop();
  if (timeline_ == nullptr) return;
  timeline_->SetPanY(static_cast<float>(tvProjects_->verticalScrollBar()->value()));
  timeline_->update();
}

bool TQuillonDataFollowUpFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  if (tvProjects_ != nullptr && Watched == tvProjects_->viewport()) {
    // A timer already running is not restarted, so steady repainting cannot keep putting the
    // alignment off.
    if (Event->type() == QEvent::Paint && redrawTimeLineTimer_ != nullptr && !redrawTimeLineTimer_->isActive())
      redrawTimeLineTimer_->start();
    if (Event->type() == QEvent::Enter && timeline_ != nullptr) timeline_->TimelineScrollBoxMouseLeave(TTimelineLeaveSource::Page);
  }
  // Leaving the handle is taken as the end of a drag, and the pane snaps then.
  if (splitter_ != nullptr && Watched == splitter_->handle(1) && Event->type() == QEvent::Leave) SplitterMouseLeave();
  // A right click in the tree selects the row (the tabs follow) and opens its description.
  if (tvProjects_ != nullptr && Watched == tvProjects_->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() == Qt::RightButton) {
      // The callback may come after the frame has been destroyed, so it checks the guarded pointer
      // before touching the controller.
      const QPointer<TQuillonDataFollowUpFrame> self(this);
      ShowDescriptionOverlayFromTreeView(tvProjects_, mouse->button(), mouse->modifiers(), mouse->position(), [self] {
        if (self && self->treeCtrl_) self->treeCtrl_->RefreshTree();
      });
    }
  }
  // Nothing is swallowed here: the tree and the handle still get these events.
  return QWidget::eventFilter(Watched, Event);
}

// The common path for a new date or person. Forced is passed on to the timeline and the diagrams;
// Populate sets it, the user's own changes do not.
void TQuillonDataFollowUpFrame::FromDateChange(bool Forced)
{
  // A date out of range is written back into the edit with populating_ set, or the date signal
  // would call this method again from within itself.
  const TDateTime clamped = FollowUpClampFromDate(FromDate(), GetToday());
  if (clamped != FromDate()) {
    populating_ = true;
    deFromDate_->setDate(ToDate(clamped));
    populating_ = false;
  }
  // Cleared first, so without a data store or reported data the list stays empty and each lookup
  // gives 0.
  doneBySince_.clear();
  if (auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get()))
    if (const auto reported = store->GetReportedData()) reported->ReadWorkAfterBy(PersonId(), doneBySince_, clamped);
  // GetDoneSinceByValue searches by halves and needs this order, so the sort must come before the
  // tree is refreshed.
  std::sort(doneBySince_.begin(), doneBySince_.end(), [](const auto& A, const auto& B) { return A.Id < B.Id; });
  if (treeCtrl_) treeCtrl_->RefreshTree();
  timeline_->SetFromBy(clamped, PersonId(), Forced);
  // Hidden diagrams can be skipped, since ShowTab hands them the current date and person when they
  // open.
  if (diagrams_->isVisible()) diagrams_->SetFromBy(PersonId(), Forced, clamped);
  ShowSelection();
}

// Finds the first id not below the one asked for and then checks that it is the same. With ids 3,
// 7 and 9, a request for 8 lands on 9 and gives 0, as does one beyond 9.
float TQuillonDataFollowUpFrame::GetDoneSinceByValue(int32_t ActId) const
{
  const auto found = std::lower_bound(doneBySince_.begin(), doneBySince_.end(), ActId,
                                      [](const TNorvaneModel_IdValuePair& Pair, int32_t Id) { return Pair.Id < Id; });
  return found != doneBySince_.end() && found->Id == ActId ? found->Value : 0.0F;
}

// Also used by Populate to refill the tab already open, so nothing returns early when Tab is the
// active one. Numbers outside 0 to 2 are ignored.
void TQuillonDataFollowUpFrame::ShowTab(int Tab)
{
  if (Tab < 0 || Tab > 2) return;
  if (activeTab_ == 2 && Tab != 2) {
    // Leaving the diagrams: back to one selected item.
    const QModelIndex current = tvProjects_->currentIndex();
    // activeTab_ is still 2 here, so the selection signals raised by these calls reach the
    // diagrams and not the tab about to open.
    tvProjects_->setSelectionMode(QAbstractItemView::SingleSelection);
    tvProjects_->clearSelection();
    if (current.isValid()) tvProjects_->selectionModel()->select(current, QItemSelectionModel::Select);
  }
  activeTab_ = Tab;
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setChecked(static_cast<int>(i) == Tab);
  switch (Tab) {
    case 0:
      // The frame is made when the tab is first shown. If the services are not set yet or return
      // null, the label stays and the next visit tries again.
      if (statusFrame_ == nullptr && services_ != nullptr && services_->StatusAndReports.Create) {
        const auto user = GetCurrentUser();
        statusFrame_ = services_->StatusAndReports.Create(statusHost_, scheduler_, dr_, apTree_,
                                                          user ? user->GetPersonID() : 0);
        if (statusFrame_ != nullptr) {
          statusEmpty_->hide();
          statusHost_->layout()->addWidget(statusFrame_);
          statusFrame_->show();
        }
      }
      pages_->setCurrentWidget(statusHost_);
      ShowSelection();
      break;
    case 1:
      // A person change that came while the frame was hidden is caught up here. The flag is
      // cleared after the call because OnPersonChanged raises it first.
      if (reloadRequired_) {
        OnPersonChanged(true);
        reloadRequired_ = false;
      }
      timeline_->Populate(dr_, apTree_, tvProjects_, treeCtrl_.get(), FromDate(), PersonId());
      if (services_ != nullptr) timeline_->SetHintHooks(services_->TimelineHint);
      pages_->setCurrentWidget(timeline_);
      break;
    case 2:
      // Only the diagrams take several rows at once; the branch at the top of this method goes
      // back to single selection.
      tvProjects_->setSelectionMode(QAbstractItemView::ExtendedSelection);
      pages_->setCurrentWidget(diagrams_);
      diagrams_->Populate(dr_, apTree_, tvProjects_, treeCtrl_.get(), FromDate(), PersonId());
      break;
  }
  LogUIEvent(kTabEvents[static_cast<size_t>(Tab)]);
  if (services_ != nullptr && services_->RegisterUIEvent)
    services_->RegisterUIEvent(static_cast<int>(kTabEvents[static_cast<size_t>(Tab)]));
}

// Passes the selection to the active tab only; the others take it up when opened. A null node,
// from no selection or no controller, means all projects and presses the "All Projects" button.
void TQuillonDataFollowUpFrame::ShowSelection()
{
  std::shared_ptr<INorvanePTNode> node;
  if (treeCtrl_) {
    if (TQuillon_ProjectTreeViewItem* row = treeCtrl_->SelectedRow()) node = row->Node();
  }
  allProjects_->setChecked(!node);
  if (activeTab_ == 0 && statusFrame_ != nullptr && services_ != nullptr && services_->StatusAndReports.Show)
    services_->StatusAndReports.Show(statusFrame_, node, PersonId(), FromDate(),
                                     treeCtrl_ ? treeCtrl_->FilterCondition : TQuillon_ProjectTreeViewFilterCondition{});
  if (activeTab_ == 2 && diagrams_->isVisible()) diagrams_->UptadeChartsFromTreeViewSelection();
  if (activeTab_ == 1) timeline_->update();
}

// While the frame is hidden the change is only noted in reloadRequired_, and the timeline tab acts
// on it when opened.
void TQuillonDataFollowUpFrame::OnPersonChanged(bool Value)
{
  reloadRequired_ = true;
  if (isVisible() && Value && treeCtrl_) {
    // The rebuilt tree selects the node it showed before (found by type and id, so a reload's new
    // nodes match) and the tabs follow it: nothing selected means all projects, never a stale item.
    std::shared_ptr<INorvanePTNode> selected;
    // The shared pointer keeps the node alive through the rebuild, even if the rows were its last
    // holders.
    if (TQuillon_ProjectTreeViewItem* row = treeCtrl_->SelectedRow()) selected = row->Node();
    RebuildTree();
    reloadRequired_ = false;
    if (selected) treeCtrl_->FindAndSelectNode(selected.get());
    ShowSelection();
  }
  // Resets the global flag so that a later change can raise it again. Only a true value does this,
  // so a callback with false neither rebuilds the tree nor sets the flag once more.
  if (Value) SetGlobalState(NorvaneGlobalState_PERSONCHANGED, false);
}

// Returns true when the key was used. The order decides who gets Escape: an open filter list
// first, then the search tool, so with both open two presses are needed. Return and space without
// a selected row fall through to the timeline if it is visible.
bool TQuillonDataFollowUpFrame::KeyDown(QKeyEvent* Event)
{
  if (Event == nullptr) return false;
  const bool treeItem = treeCtrl_ && treeCtrl_->SelectedRow() != nullptr;
  if (Event->key() == Qt::Key_Escape && lbFilterSelection_->isVisible()) {
    lbFilterSelection_->hide();
  } else if (Event->key() == Qt::Key_Escape && searchTool_ != nullptr && searchTool_->isVisible()) {
    iFindClick();
  } else if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && treeItem) {
    ShowSelection();
  } else if (Event->text() == QStringLiteral(" ") && treeItem) {
    ShowSelection();
  } else if (Event->key() == Qt::Key_F && (Event->modifiers() & Qt::ControlModifier)) {
    iFindClick();
  } else if (Event->text() == QStringLiteral(">") || Event->text() == QStringLiteral("<")) {
    // Compared by the typed text, not the key code, so the characters work wherever the keyboard
    // layout puts them.
    ChangeColumnWidth(Event->text() == QStringLiteral(">"));
  } else if (timeline_ != nullptr && timeline_->isVisible()) {
    // The timeline's own keys (pan, zoom, scrolling, the locked hint).
    return timeline_->KeyDownHandler(Event);
  } else {
    return false;
  }
  return true;
}

}  // namespace quillon
