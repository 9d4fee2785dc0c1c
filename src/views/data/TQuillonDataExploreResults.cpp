// The Explore sub-page's result side: the grid over the matrix, the time/cost switch, the chart
// buttons, the copy as text and the cell details.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/data/ExploreTexts.h"
#include "views/data/TQuillonDataExploreFrame.h"
#include "views/data/TQuillonExploreGridModel.h"
#include "views/data/TQuillonExploreHint.h"
#include "views/data/TQuillonExploreReportedWorkGridFrame.h"
#include "views/data/matrix/DataMatrixNodes.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/FontSize.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/charts/TQuillonDataChartFrame.h"

namespace quillon {

namespace {

// Below this width of the result side the row and column tool sets take a second bar.
constexpr int kExploreWideTopBar = 720;

// The button shows an icon and no text, so the hint serves as both tool tip and accessible name.
// Image picks the picture inside the DataButtons24 set.
QPushButton* PlotButton(QWidget* Parent, int Image, const QString& Hint, const QString& Name)
{
  auto* button = new QPushButton(Parent);
  button->setObjectName(Name);
  button->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("DataButtons24"), Image));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(27, 26);
  button->setToolTip(Hint);
  button->setAccessibleName(Hint);
  return button;
}

// Puts the caption above one row of items. The items are reparented to the group, so it can be
// moved between the two top bars as one widget. The closing stretch keeps them at the left.
QWidget* Group(QWidget* Parent, const QString& Caption, const std::vector<QWidget*>& Items, const QString& Name)
{
  auto* group = new QWidget(Parent);
  group->setObjectName(Name);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(1);
  auto* caption = new QLabel(Caption, group);
  // At least 6.75 points (9 pixels).
  caption->setFont(ResizedFont(caption->font(), 0.85, 0, 6.75));
  layout->addWidget(caption);
  auto* row = new QHBoxLayout();
  row->setSpacing(2);
  for (QWidget* item : Items) {
    item->setParent(group);
    row->addWidget(item);
  }
  row->addStretch(1);
  layout->addLayout(row);
  return group;
}

QStringList ToList(const std::vector<std::string>& Names)
{
  QStringList list;
  for (const auto& name : Names) list << QString::fromStdString(name);
  return list;
}

// Covers the sum condition of either side. OpenCellDetails uses it to refuse sum cells.
bool IsSum(const TNorvaneDataMatrix_Condition& Cond) { return Cond.Special == NDMS_SUM || Cond.Special == NDMS_SUM_COL; }
// Covers the count condition of either side. OpenCellDetails leaves the name of such a row or
// column out of its window title.
bool IsCount(const TNorvaneDataMatrix_Condition& Cond)
{
  return Cond.Special == NDMS_COUNT || Cond.Special == NDMS_COUNT_COL;
}

}  // namespace

// Expects to run once, on a Right that has no layout yet. The order in which groups enter the top
// bar matters: time or cost is item 0, the matrix charts 1, the row set 2 and the column set 3,
// and eventFilter puts the two sets back at 2 and 3 by number. A group added before them must
// shift those numbers too.
void TQuillonDataExploreFrame::BuildRight(QWidget* Right)
{
  auto* layout = new QVBoxLayout(Right);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* top = new QWidget(Right);
  top->setObjectName(QStringLiteral("MainTopLayout"));
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);

  asTime_ = new QPushButton(QStringLiteral("Time"), top);
  asTime_->setObjectName(QStringLiteral("rAsTime"));
  asCost_ = new QPushButton(QStringLiteral("Cost"), top);
  asCost_->setObjectName(QStringLiteral("rAsCost"));
  // The two buttons are not made exclusive by Qt: a click on the checked one would uncheck it.
  // SetShowAsCost sets both states on each click, which makes them act as a pair.
  for (QPushButton* button : {asTime_, asCost_}) {
    button->setCheckable(true);
    button->setFixedSize(60, 26);
  }
  asTime_->setChecked(true);
  connect(asTime_, &QPushButton::clicked, this, [this] { SetShowAsCost(false); });
  connect(asCost_, &QPushButton::clicked, this, [this] { SetShowAsCost(true); });
  topLayout->addWidget(Group(top, QStringLiteral("Show Time or Cost"), {asTime_, asCost_}, QStringLiteral("rTimeOrCost")));

  matrixButtons_ = {PlotButton(top, 13, QStringLiteral("Bar Graph"), QStringLiteral("rBarDiagram")),
                    PlotButton(top, 23, QStringLiteral("Horizontal Bar Graph"), QStringLiteral("rHorizBarDiagram"))};
  topLayout->addWidget(Group(top, QStringLiteral("Show Matrix as "), {matrixButtons_[0], matrixButtons_[1]},
                             QStringLiteral("rMainDiagram")));
  // Builds the four chart buttons of one side; the prefix makes the object names differ, so "rRow"
  // gives "rRowPie". The order pie, bar, week, month has to match rowCharts and columnCharts
  // below, because they are connected by index.
  const auto sideButtons = [top](const QString& Prefix) {
    return std::vector<QPushButton*>{PlotButton(top, 12, QStringLiteral("Pie Graph"), Prefix + QStringLiteral("Pie")),
                                     PlotButton(top, 24, QStringLiteral("Bar Graph"), Prefix + QStringLiteral("Bar")),
                                     PlotButton(top, 17, QStringLiteral("Week Series Bar Graph"), Prefix + QStringLiteral("Week")),
                                     PlotButton(top, 18, QStringLiteral("Month Series Bar Graph"), Prefix + QStringLiteral("Month"))};
  };
  rowButtons_ = sideButtons(QStringLiteral("rRow"));
  columnButtons_ = sideButtons(QStringLiteral("rColumn"));
  rowToolSet_ = Group(top, QStringLiteral("Show selected Row as "),
                      {rowButtons_[0], rowButtons_[1], rowButtons_[2], rowButtons_[3]}, QStringLiteral("rRowToolSet"));
  columnToolSet_ = Group(top, QStringLiteral("Show selected Column as "),
                         {columnButtons_[0], columnButtons_[1], columnButtons_[2], columnButtons_[3]},
                         QStringLiteral("rColumnToolSet"));
  topLayout->addWidget(rowToolSet_);
  topLayout->addWidget(columnToolSet_);
  topLayout->addStretch(1);
  auto* copy = new QPushButton(top);
  copy->setObjectName(QStringLiteral("gCopyText"));
  copy->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("Report24p"), 2));
  copy->setIconSize(QSize(22, 22));
  copy->setFixedSize(30, 30);
  copy->setToolTip(QStringLiteral("Copy data to clipboard as text"));
  copy->setAccessibleName(copy->toolTip());
  connect(copy, &QPushButton::clicked, this, [this] { CopyGridText(); });
  topLayout->addWidget(copy);
  layout->addWidget(top);
  // The second bar takes the row and column tool sets while the page is narrow.
  secondTop_ = new QWidget(Right);
  secondTop_->setObjectName(QStringLiteral("SecondTopLayout"));
  auto* secondLayout = new QHBoxLayout(secondTop_);
  secondLayout->setContentsMargins(0, 0, 0, 0);
  // The tool sets are later inserted at 0 and 1, in front of this stretch, so they stand at the
  // left of the bar.
  secondLayout->addStretch(1);
  secondTop_->hide();
  layout->addWidget(secondTop_);
  mainTopLayout_ = topLayout;
  // eventFilter recognises this widget as the parent of secondTop_ and moves the tool sets when it
  // is resized.
  Right->installEventFilter(this);

  const std::array<TExploreChart, 2> matrixCharts{TExploreChart::MatrixBar, TExploreChart::MatrixHorizBar};
  const std::array<TExploreChart, 4> rowCharts{TExploreChart::RowPie, TExploreChart::RowBar, TExploreChart::RowWeek,
                                               TExploreChart::RowMonth};
  const std::array<TExploreChart, 4> columnCharts{TExploreChart::ColumnPie, TExploreChart::ColumnBar,
                                                  TExploreChart::ColumnWeek, TExploreChart::ColumnMonth};
  // Each handler captures its chart kind by value, since the arrays are locals that are gone when
  // a button is clicked.
  for (size_t i = 0; i < 2; ++i)
    connect(matrixButtons_[i], &QPushButton::clicked, this, [this, c = matrixCharts[i]] { OpenChart(c); });
  for (size_t i = 0; i < 4; ++i) {
    connect(rowButtons_[i], &QPushButton::clicked, this, [this, c = rowCharts[i]] { OpenChart(c); });
    connect(columnButtons_[i], &QPushButton::clicked, this, [this, c = columnCharts[i]] { OpenChart(c); });
  }

  gridModel_ = new TQuillonExploreGridModel(this);
  grid_ = new QTableView(Right);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setModel(gridModel_);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(22);
  grid_->horizontalHeader()->setDefaultSectionSize(80);
  // Switches off the view's own highlight of the selected cell. The selection is handed to the
  // grid model instead, through SetSelection below.
  grid_->setStyleSheet(QStringLiteral("QTableView::item:selected { background: transparent; color: palette(text); }"));
  // Follows the current cell, so keyboard moves count as well as clicks. Without a current cell
  // the index is invalid and gives row and column -1, and the row and column buttons are then
  // dimmed.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& Current) {
    gridModel_->SetSelection(Current.row(), Current.column());
    UpdatePlotButtons();
  });
  connect(grid_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& Index) { OpenCellDetails(Index.row(), Index.column()); });
  layout->addWidget(grid_, 1);
  exploreHint_ = new TQuillonExploreHint(Right);
  exploreHint_->OnCircleClick = [this] { GlobalFilterArrowClick(); };
  layout->addWidget(exploreHint_, 1);
  // The hint and the grid share the same place in the layout. RebuildGridColumns shows one and
  // hides the other.
  exploreHint_->hide();
}

// Serves several watched widgets. The resize and leave branches only react and let the event go
// on; the tree gestures are the one case that consumes it. Events can arrive while the page is
// still being built, hence the null tests on the splitters and on secondTop_.
bool TQuillonDataExploreFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == globalPanel_ && Event->type() == QEvent::Resize) GlobalPanelResized();
  if (Event->type() == QEvent::Resize && (Watched == leftLayout_ || Watched == columnsSplitter_)) LeftLayoutResized();
  if (Event->type() == QEvent::Resize && columnsSplitter_ != nullptr && Watched == columnsSplitter_->widget(0))
    RowsLayoutResized();
  if (Event->type() == QEvent::Resize && columnsSplitter_ != nullptr && Watched == columnsSplitter_->widget(1))
    SideLayoutResized(TExploreSide::Columns);
  // Handle 1 lies between the splitter's first two widgets; Qt keeps handle 0 hidden.
  if (Event->type() == QEvent::Leave && mainSplitter_ != nullptr && Watched == mainSplitter_->handle(1))
    MainSplitterMouseLeave();
  if (Event->type() == QEvent::MouseButtonRelease) {
    // The global tree is not in this list, so these gestures work in the rows and columns trees
    // alone.
    for (const TExploreSide side : {TExploreSide::Rows, TExploreSide::Columns}) {
      TCondition& c = Cond(side);
      if (c.HostTree == nullptr || Watched != c.HostTree->viewport()) continue;
      // A plain left click only selects (and checks through the box); the other gestures apply a
      // tree operation to the item under the pointer.
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      const bool shift = (mouse->modifiers() & Qt::ShiftModifier) != 0;
      const bool ctrl = (mouse->modifiers() & Qt::ControlModifier) != 0;
      // Leaves the loop, not the function, so the release still reaches the tree and a plain click
      // behaves as usual.
      if (mouse->button() == Qt::LeftButton && !shift && !ctrl) break;
      const QModelIndex index = c.HostTree->indexAt(mouse->position().toPoint());
      // The item is made current before TreeOperation runs, because that call is given the side
      // and the operation but no item.
      if (index.isValid()) c.HostTree->setCurrentIndex(index);
      TQuillonDataExplore_TreeToolBarOperation operation = DETTBO_NOTHING;
      // Right button: plain toggles the siblings, Ctrl checks them, Shift clears them. Left
      // button: Ctrl checks the children, Shift clears them; plain left has already gone. Shift
      // with the middle button clears all. Shift is tested first, so it wins when both keys are
      // held.
      if (mouse->button() == Qt::RightButton)
        operation = shift ? DETTBO_CLRSIBLINGS : ctrl ? DETTBO_CHKSIBLINGS : DETTBO_TOGGLESIBLINGS;
      else if (mouse->button() == Qt::LeftButton)
        operation = shift ? DETTBO_CLRCHILDREN : DETTBO_CHKCHILDREN;
      else if (mouse->button() == Qt::MiddleButton && shift)
        operation = DETTBO_CLRALL;
      if (operation != DETTBO_NOTHING) TreeOperation(side, operation);
      // Consumes the release even when no operation matched, such as a plain middle click, so the
      // tree does not act on it as well.
      return true;
    }
  }
  if (Event->type() == QEvent::Resize && secondTop_ != nullptr && Watched == secondTop_->parentWidget()) {
    // A width of 719 is narrow, 720 is wide.
    const bool narrow = static_cast<QWidget*>(Watched)->width() < kExploreWideTopBar;
    // The parent of the row set tells which bar holds both sets, so no extra flag is kept. It also
    // makes the move happen just when the limit is crossed, not on each resize. The two sets must
    // therefore move together.
    const bool inSecond = rowToolSet_->parentWidget() == secondTop_;
    if (narrow && !inSecond) {
      auto* second = static_cast<QHBoxLayout*>(secondTop_->layout());
      // Inserting a widget into another layout takes it out of its old one and reparents it, which
      // is what the inSecond test relies on.
      second->insertWidget(0, rowToolSet_);
      second->insertWidget(1, columnToolSet_);
      secondTop_->show();
    } else if (!narrow && inSecond) {
      // Positions 2 and 3 lie after the time or cost and matrix groups and before the stretch and
      // the copy button.
      mainTopLayout_->insertWidget(2, rowToolSet_);
      mainTopLayout_->insertWidget(3, columnToolSet_);
      secondTop_->hide();
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

// The grid row equals the matrix row; -1 means no current cell. A cell in the name column selects
// its row too.
int TQuillonDataExploreFrame::SelectedRow() const
{
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// This is a grid column: 0 is the name column, so the matrix column is this value less one. -1
// means no current cell.
int TQuillonDataExploreFrame::SelectedColumn() const
{
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.column() : -1;
}

// Needed when the names or the number of rows or columns changed. The model is rebuilt first
// because the widths are measured from its new headers.
void TQuillonDataExploreFrame::RebuildGridColumns()
{
  gridModel_->Rebuild();
  grid_->setColumnWidth(0, 250);
  // Value columns are 80 wide, or as wide as their name.
  const QFontMetrics metrics(grid_->horizontalHeader()->font());
  // The 16 pixels leave room around the text: a name 100 pixels wide gives 116, while one of 50
  // gives 66 and is raised to 80.
  for (int column = 1; column < gridModel_->columnCount(); ++column)
    grid_->setColumnWidth(column, std::max(80, metrics.horizontalAdvance(gridModel_->headerData(column, Qt::Horizontal,
                                                                                                 Qt::DisplayRole).toString()) + 16));
  // One side with names is enough to show the grid; the hint appears when both are empty or there
  // is no matrix yet.
  const bool empty = !matrix_ || (matrix_->RowNames().empty() && matrix_->ColumnNames().empty());
  exploreHint_->setVisible(empty);
  grid_->setVisible(!empty);
  UpdatePlotButtons();
}

// Takes the cheap way when the row count still fits the matrix, which leaves column widths the
// user has dragged alone. Changed columns or names are not looked at here; RebuildGridColumns
// deals with those.
void TQuillonDataExploreFrame::RefreshGrid()
{
  if (gridModel_->rowCount() != (matrix_ ? static_cast<int>(matrix_->RowNames().size()) : 0) ||
      gridModel_->columnCount() == 0)
    RebuildGridColumns();
  else
    gridModel_->RefreshValues();
}

// Has to run after each change of the selection or of the matrix names, as the dimming is not
// bound to either. The conditions are close to those OpenChart checks, but OpenChart decides for
// itself.
void TQuillonDataExploreFrame::UpdatePlotButtons()
{
  if (!matrix_) return;
  const bool hasRows = !matrix_->RowNames().empty();
  const bool hasAny = hasRows || !matrix_->ColumnNames().empty();
  // Dimmed buttons stay clickable: their handlers check their conditions themselves.
  const auto dim = [](const std::vector<QPushButton*>& Buttons, bool On) {
    for (QPushButton* button : Buttons) {
      // The effect is created at the first call and then reused; the button owns it, and setting a
      // new one would delete the old.
      auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
      if (opacity == nullptr) {
        opacity = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(opacity);
      }
      opacity->setOpacity(On ? 1.0 : 0.3);
      button->setProperty("dimmed", !On);
    }
  };
  dim(rowButtons_, SelectedRow() >= 0 && hasRows);
  // Column 0 holds the row names and has no values to chart, so it does not count as a selected
  // column.
  dim(columnButtons_, SelectedColumn() > 0);
  dim(matrixButtons_, hasAny);
}

// Also callable without a click, so it sets both buttons itself. Before the matrix exists only the
// buttons change.
void TQuillonDataExploreFrame::SetShowAsCost(bool Cost)
{
  asTime_->setChecked(!Cost);
  asCost_->setChecked(Cost);
  if (!matrix_) return;
  matrix_->ShowAsCost = Cost;
  float percent = 0;
  // An active background run was started with the old setting. RunCalculations aborts it and
  // restarts; both flags are false because neither the filter nor the row and column conditions
  // changed.
  if (matrix_->IsAsyncMatrixCalcInProgress(percent)) {
    RunCalculations(false, false);
    return;
  }
  // With no run active the values are computed here, at once. Names and conditions stay as they
  // are, so refreshing the grid is enough.
  matrix_->CalcValuesMatrix(Cost);
  RefreshGrid();
}

// Reads the period from the matrix's condition, not from the date fields, so the text describes
// the data the matrix holds even if the fields have been edited since.
QString TQuillonDataExploreFrame::PeriodText() const
{
  if (!matrix_) return {};
  return ExplorePeriodText(matrix_->GlobalCond().After, DateOf(matrix_->GlobalCond().Before), matrix_->FutureStarts());
}

// Persons come from the matrix's condition; tree names and properties are read from the controls
// as they stand now.
QString TQuillonDataExploreFrame::FilterText() const
{
  if (!matrix_) return {};
  QStringList initials;
  for (const int32_t id : matrix_->GlobalCond().Devs) {
    const auto person = dr_ ? dr_->GetPersonsItem(id) : nullptr;
    // An id without a person adds an empty string, so the list keeps one entry for each id.
    initials << (person ? QString::fromStdString(person->GetInitials()) : QString());
  }
  QStringList names;
  for (const auto& node : CheckedNodes(globalCond_)) names << QString::fromStdString(GetMatrixNodeName(node));
  QStringList properties;
  for (int tag = 0; tag < kDataMatrixGlobalReqCount; ++tag)
    if (globalBoxes_[static_cast<size_t>(tag)]->isChecked()) properties << globalBoxes_[static_cast<size_t>(tag)]->text();
  // The two flags say what kind of nodes the names are. With no type chosen an empty list is
  // passed, so leftover checks cannot appear in the text.
  return ExploreFilterText(initials, globalCond_.Type == DECT_PROJECTTREE, globalCond_.Type == DECT_WORKTYPE,
                           globalCond_.Type == DECT_NONE ? QStringList() : names, properties);
}

// The header starts with a tab, which leaves an empty cell above the row names. Columns A and B
// and one row X with 1 and 2 give "\tA\tB", then "X\t1\t2". There is no line break after the last
// row.
QString TQuillonDataExploreFrame::GridText() const
{
  if (!matrix_) return {};
  QLocale locale;
  // Group separators could keep a spreadsheet from reading the pasted text as numbers. The decimal
  // sign still follows the user's locale.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QStringList lines;
  QString header;
  for (const auto& name : matrix_->ColumnNames()) header += QLatin1Char('\t') + QString::fromStdString(name);
  lines << header;
  for (size_t row = 0; row < matrix_->RowNames().size(); ++row) {
    QString line = QString::fromStdString(matrix_->RowNames()[row]);
    for (size_t col = 0; col < matrix_->ColumnNames().size(); ++col)
      line += QLatin1Char('\t') + locale.toString(static_cast<double>(matrix_->Value(col, row)), 'g', 15);
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

void TQuillonDataExploreFrame::CopyGridText()
{
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboard->setText(GridText());
  // The grid fades in from transparent: the copy was taken.
  if (copyFlash_ == nullptr) {
    // Effect and animation are made at the first copy and kept for later ones. The grid owns the
    // effect, the page the animation.
    auto* opacity = new QGraphicsOpacityEffect(grid_);
    grid_->setGraphicsEffect(opacity);
    copyFlash_ = new QPropertyAnimation(opacity, "opacity", this);
    copyFlash_->setDuration(200);
    copyFlash_->setStartValue(0.0);
    copyFlash_->setEndValue(1.0);
  }
  // Starting a running animation does nothing in Qt, so it is stopped first; a second copy within
  // the 200 ms then fades in from the beginning.
  copyFlash_->stop();
  copyFlash_->start();
}

// All tests come before the chart frame is created, so a refused call leaves no frame behind. They
// are needed because dimmed buttons still call this.
TQuillonDataChartFrame* TQuillonDataExploreFrame::OpenChart(TExploreChart Chart)
{
  if (!matrix_) return nullptr;
  const int r = SelectedRow();
  const int c = SelectedColumn();
  const auto& rowNames = matrix_->RowNames();
  const auto& colNames = matrix_->ColumnNames();
  const bool rowChart = Chart == TExploreChart::RowPie || Chart == TExploreChart::RowBar ||
                        Chart == TExploreChart::RowWeek || Chart == TExploreChart::RowMonth;
  const bool matrixChart = Chart == TExploreChart::MatrixBar || Chart == TExploreChart::MatrixHorizBar;
  if (matrixChart && rowNames.empty() && colNames.empty()) return nullptr;
  if (rowChart && (r < 0 || rowNames.empty() || static_cast<size_t>(r) >= rowNames.size())) return nullptr;
  // Grid column 3 is matrix column 2, hence c - 1 here and below. Column 0, the names, is refused.
  if (!matrixChart && !rowChart && (c < 1 || rowNames.empty() || static_cast<size_t>(c - 1) >= colNames.size()))
    return nullptr;
  const TExploreValueFormat format = ExploreValueFormat(matrix_->ShowAsCost);
  const QString period = PeriodText();
  const QString unitPeriod = period + format.Unit;
  auto* frame = new TQuillonDataChartFrame(nullptr);
  frame->SubTitle = FilterText();
  const QString name = rowChart ? QString::fromStdString(rowNames[static_cast<size_t>(r)])
                       : matrixChart ? QString()
                                     : QString::fromStdString(colNames[static_cast<size_t>(c - 1)]);
  // One value row: the selected row across the columns, or the selected column down the rows.
  TQuillonDataChartFrame::TValues line(1);
  if (rowChart) {
    for (size_t i = 0; i < colNames.size(); ++i) line[0].push_back(matrix_->Value(i, static_cast<size_t>(r)));
  } else if (!matrixChart) {
    for (size_t j = 0; j < rowNames.size(); ++j) line[0].push_back(matrix_->Value(static_cast<size_t>(c - 1), j));
  }
  // A row chart has the column names along its axis, a column chart the row names. The matrix
  // charts build their own lists.
  const QStringList categories = rowChart ? ToList(colNames) : ToList(rowNames);
  switch (Chart) {
    case TExploreChart::MatrixBar:
    case TExploreChart::MatrixHorizBar: {
      TQuillonDataChartFrame::TValues values;
      // One series per matrix column with one value per row: 2 columns and 3 rows give two series
      // of three values. The names are passed to match, rows as categories and columns as series.
      for (size_t col = 0; col < colNames.size(); ++col) {
        std::vector<float> series;
        for (size_t row = 0; row < rowNames.size(); ++row) series.push_back(matrix_->Value(col, row));
        values.push_back(std::move(series));
      }
      frame->lTitle->setText(QStringLiteral("Bar Graph for ") + unitPeriod);
      if (Chart == TExploreChart::MatrixBar) {
        frame->MakeBarChart(ToList(rowNames), ToList(colNames), values, period, format.Format, {});
        frame->TiltXAxisLabels();
      } else {
        frame->MakeHorizBarChart(ToList(rowNames), ToList(colNames), values, period, format.Format, {});
      }
      break;
    }
    case TExploreChart::RowPie:
    case TExploreChart::ColumnPie:
      frame->lTitle->setText(QStringLiteral("Pie Chart for ") + name + QLatin1Char(' ') + unitPeriod);
      frame->MakePieChart(categories, line, name + QLatin1Char(' ') + period, format.Format, {});
      break;
    case TExploreChart::RowBar:
    case TExploreChart::ColumnBar:
      frame->lTitle->setText(QStringLiteral("Bar Chart for ") + name + QLatin1Char(' ') + unitPeriod);
      frame->MakeBarChart(categories, {name}, line, name + QLatin1Char(' ') + period, format.Format, {});
      frame->TiltXAxisLabels();
      break;
    // The four week and month charts. The selected row or column is the fixed condition and the
    // whole other side supplies the series, so the time buckets become the categories and the
    // other side's names the series names.
    default: {
      const bool week = Chart == TExploreChart::RowWeek || Chart == TExploreChart::ColumnWeek;
      const TNorvaneDataMatrix_Condition& def =
          rowChart ? matrix_->RowCond()[static_cast<size_t>(r)] : matrix_->ColCond()[static_cast<size_t>(c - 1)];
      const TNorvaneDataMatrix_ConditionList& conds = rowChart ? matrix_->ColCond() : matrix_->RowCond();
      std::vector<std::string> bucketNames;
      TwoDSingleArray values;
      if (week) {
        matrix_->CalcWeekSeries(def, conds, bucketNames, values);
      } else {
        // The month names are supplied by the callback, in the short form of the user's locale.
        matrix_->CalcMonthSeries(def, conds, bucketNames, values,
                                 [](int Month) { return QLocale().monthName(Month, QLocale::ShortFormat).toStdString(); });
      }
      frame->lTitle->setText((week ? QStringLiteral("Week time series for ") : QStringLiteral("Month time series for ")) +
                             name + QLatin1Char(' ') + period);
      frame->MakeBarChart(ToList(bucketNames), categories, values, name + QLatin1Char(' ') + period, QString(), {});
      break;
    }
  }
  frame->OpenInWindow(window());
  return frame;
}

// Row and Col are grid positions, so matrix columns are at Col - 1. The cell is marked as selected
// before the checks, so that a refused cell is marked too and a direct call acts like a click.
TQuillonExploreReportedWorkGridFrame* TQuillonDataExploreFrame::OpenCellDetails(int Row, int Col)
{
  gridModel_->SetSelection(Row, Col);
  UpdatePlotButtons();
  if (!matrix_ || Col < 1 || Row < 0 || static_cast<size_t>(Row) >= matrix_->RowCond().size() ||
      static_cast<size_t>(Col - 1) >= matrix_->ColCond().size())
    return nullptr;
  const auto& rowCond = matrix_->RowCond()[static_cast<size_t>(Row)];
  const auto& colCond = matrix_->ColCond()[static_cast<size_t>(Col - 1)];
  if (IsSum(rowCond) || IsSum(colCond)) return nullptr;
  // Both calls return indices: the first list points into TimeDataReferenceArray, the second into
  // FutureDataReferenceArray. They must not be mixed.
  const std::vector<int32_t> past = matrix_->GetMatchingEntries(Row, Col, false);
  const std::vector<int32_t> future = matrix_->GetMatchingEntries(Row, Col, true);
  auto* details = new TQuillonExploreReportedWorkGridFrame(nullptr);
  for (const int32_t i : past) details->DataReferenceArray.push_back(matrix_->TimeDataReferenceArray()[static_cast<size_t>(i)]);
  // Marks where reported work ends in the joint array: with 3 past and 2 future entries, 0 to 2
  // are reported and 3 to 4 planned.
  details->PastReferenceCount = static_cast<int32_t>(past.size());
  if (!past.empty()) {
    // The comments are read while the array holds past entries alone, so that TimeDataComments
    // matches it one to one. Appending the planned entries earlier would break that.
    if (auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get())) {
      if (const auto reported = store->GetReportedData()) {
        details->TimeDataComments.resize(past.size());
        // If reading fails the list is emptied, so the window gets no half-filled comments.
        if (!reported->ReadCommentsFor(details->DataReferenceArray, details->TimeDataComments))
          details->TimeDataComments.clear();
      }
    }
  }
  for (const int32_t i : future) details->DataReferenceArray.push_back(matrix_->FutureDataReferenceArray()[static_cast<size_t>(i)]);
  // Resets the marks in the window's own copies; the matrix keeps its entries as they are.
  for (auto& entry : details->DataReferenceArray) entry.Mark = 0;
  details->DR = std::dynamic_pointer_cast<INorvaneDataStore>(dr_);
  details->APTree = apTree_;
  QString title;
  if (!past.empty()) title = QStringLiteral("Time Reports");
  // Past entries alone give "Time Reports: ", both kinds "Time Reports and Future Plans: ",
  // planned ones alone "Future Plans: ".
  if (future.empty())
    title += QStringLiteral(": ");
  else
    title += past.empty() ? QStringLiteral("Future Plans: ") : QStringLiteral(" and Future Plans: ");
  const QString rowName = QString::fromStdString(matrix_->RowNames()[static_cast<size_t>(Row)]);
  const QString colName = QString::fromStdString(matrix_->ColumnNames()[static_cast<size_t>(Col - 1)]);
  const QString period = PeriodText();
  // An ordinary cell gets "row, column | period". A count row or column is left out by name: a
  // count row gives "column | period", and where both are counts just the period remains.
  if (!IsCount(rowCond) && !IsCount(colCond))
    title += rowName + QStringLiteral(", ") + colName + QStringLiteral(" | ") + period;
  else if (IsCount(rowCond) && !IsCount(colCond))
    title += colName + QStringLiteral(" | ") + period;
  else if (!IsCount(rowCond))
    title += rowName + QStringLiteral(" | ") + period;
  else
    title += period;
  details->lTitle->setText(title);
  details->lSubtitle->setText(FilterText());
  LogUIEvent(TQuillonUIEvent::QVUIE_DataExploreGridCell);
  details->OpenInNewWindow({}, window());
  return details;
}

}  // namespace quillon
