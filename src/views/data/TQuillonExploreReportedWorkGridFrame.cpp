/*
 * Shows a list of time entries as a table and lets the user choose columns, sort, mark rows and
 * cut the list down. The table model stores nothing itself: it reads DataReferenceArray and
 * columns_ by index on each request, so adding, dropping or reordering entries or columns has to
 * end in a model reset. Selection is the Mark inside each entry and not the view's selection, so
 * it travels with the entry through a sort. The opener fills the public data first;
 * OpenInNewWindow then adds the columns, works out the colours and moves the frame into a new
 * window.
 */
#include "views/data/TQuillonExploreReportedWorkGridFrame.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>
#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/DisplayDate.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

namespace {

// Width is in pixels and is applied again to all shown columns after a column is added or removed.
struct TColumnInfo {
  const char* Header;
  int Width;
};
// Indexed by the numeric value of the column kind, so the order must match
// TQuillonExploreReportedWorkColumnTypes. ERWC_Cost is 5 and therefore finds {"Cost", 60}.
constexpr std::array<TColumnInfo, kExploreReportedWorkColumnCount> kColumns{{
    {"Date", 80}, {"Work", 60}, {"Activity", 250}, {"Developer", 80}, {"Comment", 300}, {"Cost", 60},
    {"Assigned To", 120}, {"Developer Name", 120}, {"Billable", 60}, {"Activity Status", 100},
    {"Work Type", 120}, {"Probability", 80},
}};

// Written as 0xAARRGGBB. The FF alpha matters because data() converts with QColor::fromRgba, which
// keeps the alpha.
constexpr QRgb kSelectedFill = 0xFFD7BBDE;
// Odd and even refer to the zero-based row number, so the first row of the list takes kFutureEven.
constexpr QRgb kFutureOdd = 0xFFF6F6FA;
constexpr QRgb kFutureEven = 0xFFFFFFFB;

}  // namespace

// Type must be one of the twelve kinds, because its value indexes kColumns without a bounds check.
QString ExploreReportedWorkHeader(TQuillonExploreReportedWorkColumnTypes Type)
{
  return QString::fromLatin1(kColumns[static_cast<size_t>(Type)].Header);
}

// The grid's rows: one per entry, one column per shown kind.
class TQuillonExploreReportedWorkModel final : public QAbstractTableModel {
 public:
  // The frame is both the source of the rows and the QObject parent, so it also owns the model.
  explicit TQuillonExploreReportedWorkModel(TQuillonExploreReportedWorkGridFrame& Frame)
      : QAbstractTableModel(&Frame), frame_(Frame)
  {
  }
  // A valid Parent asks for the children of a cell. A flat table has to answer 0 there, and
  // likewise in columnCount.
  int rowCount(const QModelIndex& Parent = {}) const override
  {
    return Parent.isValid() ? 0 : static_cast<int>(frame_.DataReferenceArray.size());
  }
  int columnCount(const QModelIndex& Parent = {}) const override
  {
    return Parent.isValid() ? 0 : static_cast<int>(frame_.columns_.size());
  }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
  {
    // Section is a logical index, which dragging a header does not change, so it can index
    // columns_ directly.
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0 &&
        Section < static_cast<int>(frame_.columns_.size()))
      return ExploreReportedWorkHeader(frame_.columns_[static_cast<size_t>(Section)]);
    return QAbstractTableModel::headerData(Section, Orientation, Role);
  }
  // Date, Work and Cost arrive from CellValue as numbers and are formatted here; the other kinds
  // arrive as finished text. Backgrounds follow a precedence: the mark, then the person's colour
  // in the Developer column, then the shade of future entries. A reported entry outside these
  // cases gets no colour and shows the view's alternating rows.
  QVariant data(const QModelIndex& Index, int Role) const override
  {
    if (!Index.isValid() || Index.row() >= rowCount() || Index.column() >= columnCount()) return {};
    const auto type = frame_.columns_[static_cast<size_t>(Index.column())];
    const auto& entry = frame_.DataReferenceArray[static_cast<size_t>(Index.row())];
    if (Role == Qt::DisplayRole) {
      const QVariant value = frame_.CellValue(Index.row(), type);
      if (type == ERWC_Date) return DisplayDate(value.toDouble());
      // Uses the default locale: with US English, 1234.5 hours show as 1,234.50, and a cost of
      // 99.7 shows as 100.
      if (type == ERWC_Work) return QLocale().toString(value.toDouble(), 'f', 2);
      if (type == ERWC_Cost) return QLocale().toString(value.toDouble(), 'f', 0);
      return value;
    }
    if (Role == Qt::TextAlignmentRole && (type == ERWC_Work || type == ERWC_Cost || type == ERWC_Probability))
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (Role == Qt::BackgroundRole) {
      if (entry.Mark > 0) return QColor::fromRgba(kSelectedFill);
      if (type == ERWC_Developer) return QColor::fromRgba(static_cast<QRgb>(entry.DevColor));
      if (entry.IsFuture) return QColor::fromRgba(Index.row() % 2 == 1 ? kFutureOdd : kFutureEven);
    }
    return {};
  }
  // For changes already made to DataReferenceArray: the empty reset makes the view forget its rows
  // and ask again.
  void Reset()
  {
    beginResetModel();
    endResetModel();
  }
  // BeginReset and EndReset bracket a change of columns_, whose size is the column count, and must
  // be called as a pair.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  TQuillonExploreReportedWorkGridFrame& frame_;
};

TQuillonExploreReportedWorkGridFrame::TQuillonExploreReportedWorkGridFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonExploreReportedWorkGridFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  auto* top = new QHBoxLayout();
  auto* titles = new QVBoxLayout();
  lTitle = new QLabel(this);
  lTitle->setObjectName(QStringLiteral("lTitle"));
  // Plain text keeps QLabel from reading a title that contains markup characters as rich text.
  lTitle->setTextFormat(Qt::PlainText);
  QFont titleFont = lTitle->font();
  titleFont.setPointSizeF(14);
  lTitle->setFont(titleFont);
  lSubtitle = new QLabel(this);
  lSubtitle->setObjectName(QStringLiteral("lSubtitle"));
  lSubtitle->setTextFormat(Qt::PlainText);
  lSubtitle->setWordWrap(true);
  titles->addWidget(lTitle);
  titles->addWidget(lSubtitle);
  top->addLayout(titles, 1);
  auto* copy = new QPushButton(QStringLiteral("Copy"), this);
  copy->setObjectName(QStringLiteral("gCopyText"));
  copy->setToolTip(QStringLiteral("Copy data to clippboard as text"));
  copy->setAccessibleName(copy->toolTip());
  connect(copy, &QPushButton::clicked, this, [this] { CopyText(); });
  cbColumns_ = new QComboBox(this);
  cbColumns_->setObjectName(QStringLiteral("cbColumns"));
  cbColumns_->setFixedWidth(200);
  // Items go in by enum order, so a combo index equals the value of its kind. The button handler,
  // SortBy and OpenInNewWindow convert between the two with a plain cast.
  for (int i = 0; i < kExploreReportedWorkColumnCount; ++i)
    cbColumns_->addItem(ExploreReportedWorkHeader(static_cast<TQuillonExploreReportedWorkColumnTypes>(i)));
  // Connected only after the items are in. The first addItem moves the current index from -1 to 0,
  // and UpdateButtonText would then use bAddColumn_, which is still null at this point.
  connect(cbColumns_, &QComboBox::currentIndexChanged, this, [this] { UpdateButtonText(); });
  bAddColumn_ = new QPushButton(QStringLiteral("Add Column"), this);
  bAddColumn_->setObjectName(QStringLiteral("bAddColumn"));
  bAddColumn_->setFixedWidth(120);
  connect(bAddColumn_, &QPushButton::clicked, this, [this] {
    const int index = cbColumns_->currentIndex();
    if (index < 0) return;
    const auto type = static_cast<TQuillonExploreReportedWorkColumnTypes>(index);
    // One button adds or removes, depending on the set. This test also keeps a kind from being
    // added twice, since AddColumn does not check for it.
    if (activeColumnSet_.test(static_cast<size_t>(index)))
      RemoveColumn(type);
    else
      AddColumn(type);
  });
  top->addWidget(copy);
  top->addWidget(cbColumns_);
  top->addWidget(bAddColumn_);
  layout->addLayout(top);

  model_ = new TQuillonExploreReportedWorkModel(*this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setModel(model_);
  grid_->setAlternatingRowColors(true);
  // Qt's own selection is off because the marks in the entries are the selection; CellClick
  // changes them and the model paints them.
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionsMovable(true);
  grid_->horizontalHeader()->setSectionsClickable(true);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Section) {
    if (Section >= 0 && Section < static_cast<int>(columns_.size())) SortBy(columns_[static_cast<size_t>(Section)]);
  });
  // The clicked signal carries only the index, so the modifier keys are read separately while it
  // is handled.
  connect(grid_, &QTableView::clicked, this,
          [this](const QModelIndex& Index) { CellClick(Index.row(), QGuiApplication::keyboardModifiers()); });
  layout->addWidget(grid_, 1);

  auto* bottom = new QHBoxLayout();
  lTotals_ = new QLabel(this);
  lTotals_->setObjectName(QStringLiteral("lTotals"));
  lSelected_ = new QLabel(this);
  lSelected_->setObjectName(QStringLiteral("lSelected"));
  auto* removeSelected = new QPushButton(QStringLiteral("Remove Selected Entries"), this);
  removeSelected->setObjectName(QStringLiteral("bDeleteSelected"));
  auto* keepSelected = new QPushButton(QStringLiteral("Keep Selected Entries"), this);
  keepSelected->setObjectName(QStringLiteral("bDeleteNotSelected"));
  connect(removeSelected, &QPushButton::clicked, this, [this] { RemoveEntries(false); });
  connect(keepSelected, &QPushButton::clicked, this, [this] { RemoveEntries(true); });
  bottom->addWidget(lTotals_);
  bottom->addSpacing(24);
  bottom->addWidget(lSelected_);
  bottom->addStretch(1);
  bottom->addWidget(removeSelected);
  bottom->addWidget(keepSelected);
  layout->addLayout(bottom);
}

TQuillonExploreReportedWorkGridFrame::~TQuillonExploreReportedWorkGridFrame() = default;

// Expects a frame that has no columns yet, because AddColumn appends. Columns appear in enum
// order, whatever order the caller set the bits in.
QWidget* TQuillonExploreReportedWorkGridFrame::OpenInNewWindow(TQuillonExploreReportedWorkColumnSet ColumnSet,
                                                              QWidget* Reference)
{
  if (ColumnSet.none())
    ColumnSet.set(size_t(ERWC_Date)).set(size_t(ERWC_Work)).set(size_t(ERWC_Activity)).set(size_t(ERWC_Developer))
        .set(size_t(ERWC_Comment));
  // Leaves the combo on the first kind that is not shown, so the button offers to add it. With the
  // default set, bits 0 to 4, that is Cost (5). With all twelve set the combo is not moved.
  bool firstMissing = true;
  for (int i = 0; i < kExploreReportedWorkColumnCount; ++i) {
    if (ColumnSet.test(static_cast<size_t>(i))) {
      AddColumn(static_cast<TQuillonExploreReportedWorkColumnTypes>(i));
    } else if (firstMissing) {
      cbColumns_->setCurrentIndex(i);
      firstMissing = false;
    }
  }
  // Person colours.
  if (DR) {
    // Looked up once here so that painting a Developer cell needs no store access. An unknown
    // person gets 0, whose alpha is 0, so no colour is visible.
    for (auto& entry : DataReferenceArray) {
      const auto person = DR->GetPersonsItem(entry.PersonId);
      entry.DevColor = person ? ColorFromIndex(person->GetColor(), 0, 0.3, 0.5) : 0;
    }
  }
  lastClickedRow_ = -1;
  model_->Reset();
  UpdateTotals();
  UpdateButtonText();

  // Resolved before the new window exists. Without any reference the size comes from the primary
  // screen, and without a screen from a fixed 1000 by 700 area.
  if (Reference == nullptr) Reference = QApplication::activeWindow();
  // A window of its own that belongs to the window it was opened from: it closes and goes with it.
  auto* window = new QWidget(Reference != nullptr ? Reference->window() : nullptr, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("ExploreReportedWorkWindow"));
  window->setWindowTitle(QStringLiteral("The Quillon: Work report entries and future plans"));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(2, 2, 2, 2);
  // Hands ownership to the window, so closing it deletes the frame too. Changing the parent hides
  // a widget, which is why show() is called on the frame below.
  setParent(window);
  layout->addWidget(this);
  const QRect area = Reference != nullptr ? Reference->window()->frameGeometry()
                     : QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                    : QRect(0, 0, 1000, 700);
  // Integer arithmetic, rounded down. An area of 1000 by 700 at the origin gives 900 by 630; its
  // centre is (499, 349), so the window goes to (49, 34).
  const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
  window->resize(size);
  window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  show();
  window->show();
  // Applies the size once more when the event loop runs again after show(). Passing window as the
  // context drops the call if the window has been deleted by then.
  QTimer::singleShot(0, window, [window, size] { window->resize(size); });
  return window;
}

// columns_ holds the kinds in the order they were added and activeColumnSet_ holds the same kinds
// for quick tests, so both must change together. Type must not be shown already.
void TQuillonExploreReportedWorkGridFrame::AddColumn(TQuillonExploreReportedWorkColumnTypes Type)
{
  model_->BeginReset();
  columns_.push_back(Type);
  activeColumnSet_.set(static_cast<size_t>(Type));
  model_->EndReset();
  // Sets the widths of all columns, not just the new one, so widths the user dragged return to the
  // table's values.
  for (size_t c = 0; c < columns_.size(); ++c)
    grid_->setColumnWidth(static_cast<int>(c), kColumns[static_cast<size_t>(columns_[c])].Width);
  UpdateButtonText();
}

void TQuillonExploreReportedWorkGridFrame::RemoveColumn(TQuillonExploreReportedWorkColumnTypes Type)
{
  model_->BeginReset();
  std::erase(columns_, Type);
  activeColumnSet_.reset(static_cast<size_t>(Type));
  model_->EndReset();
  // Widths belong to positions, not to kinds. When Work leaves Date, Work, Activity, position 1
  // becomes Activity and needs 250 instead of 60.
  for (size_t c = 0; c < columns_.size(); ++c)
    grid_->setColumnWidth(static_cast<int>(c), kColumns[static_cast<size_t>(columns_[c])].Width);
  UpdateButtonText();
}

// Has to run after activeColumnSet_ changes as well as after the combo moves, since the label
// depends on both.
void TQuillonExploreReportedWorkGridFrame::UpdateButtonText()
{
  const int index = cbColumns_->currentIndex();
  if (index < 0) return;
  bAddColumn_->setText(activeColumnSet_.test(static_cast<size_t>(index)) ? QStringLiteral("Remove Column")
                                                                         : QStringLiteral("Add Column"));
}

// An id below 1, an unknown person or an unset store gives an empty text.
QString TQuillonExploreReportedWorkGridFrame::PersonName(int32_t PersonId) const
{
  const auto person = DR && PersonId > 0 ? DR->GetPersonsItem(PersonId) : nullptr;
  return person ? QString::fromStdString(person->GetFirstName() + " " + person->GetLastName()) : QString();
}

// The activity itself must be in the store, otherwise the text is empty. The path is optional: the
// project is looked up in the tree first, then the activity inside it, and if either is missing
// the bare activity name is used.
QString TQuillonExploreReportedWorkGridFrame::ActivityText(const TNorvaneExtendedTimeEntryReference& Entry) const
{
  const auto act = DR ? DR->GetActItem(Entry.ActId) : nullptr;
  if (!act) return {};
  QString text;
  if (APTree) {
    std::shared_ptr<INorvanePTNode> project;
    std::shared_ptr<INorvanePTNode> actNode;
    if (APTree->FindChild(Entry.PrjId, NPTNODE_PROJECT, project) && project &&
        project->FindChild(Entry.ActId, NPTNODE_ACT, actNode) && actNode)
      text = QString::fromStdString(actNode->GetNamePath(false)) + QStringLiteral(" / ");
  }
  return text + QString::fromStdString(act->GetActName());
}

QString TQuillonExploreReportedWorkGridFrame::WorkTypeText(int32_t WorkTypeId) const
{
  const auto workType = DR ? DR->GetWorkTypeItem(WorkTypeId) : nullptr;
  if (!workType) return {};
  QString text;
  // Only the direct parent is put in front: a type C under B under A reads "B / C". A parent id of
  // 0 or less means there is none.
  if (workType->GetParent() > 0) {
    if (const auto parent = DR->GetWorkTypeItem(workType->GetParent()))
      text = QString::fromStdString(parent->GetWorkTypeName()) + QStringLiteral(" / ");
  }
  return text + QString::fromStdString(workType->GetWorkTypeName());
}

QString TQuillonExploreReportedWorkGridFrame::CommentOf(const TNorvaneExtendedTimeEntryReference& Entry) const
{
  if (Entry.IsFuture) return QStringLiteral("FUTURE PLAN");
  // The binary search relies on TimeDataComments being sorted by ascending Id. It stops at the
  // first Id not below the wanted one, so the match must still be checked: with ids 3, 7 and 9, a
  // search for 8 lands on 9 and gives an empty text.
  const auto found = std::lower_bound(TimeDataComments.begin(), TimeDataComments.end(), Entry.EntryID,
                                      [](const TNorvaneModel_IdStringPair& Pair, int32_t Id) { return Pair.Id < Id; });
  return found != TimeDataComments.end() && found->Id == Entry.EntryID ? QString::fromStdString(found->Text) : QString();
}

// Date, Work and Cost stay numbers so that the grid and the copied text can each format them in
// their own way. A row outside the list gives an invalid QVariant.
QVariant TQuillonExploreReportedWorkGridFrame::CellValue(int Row, TQuillonExploreReportedWorkColumnTypes Type) const
{
  if (Row < 0 || Row >= static_cast<int>(DataReferenceArray.size())) return {};
  const auto& entry = DataReferenceArray[static_cast<size_t>(Row)];
  switch (Type) {
    case ERWC_Date: return entry.Date;
    case ERWC_Work: return static_cast<double>(entry.Work);
    case ERWC_Activity: return ActivityText(entry);
    case ERWC_Developer: {
      const auto person = DR ? DR->GetPersonsItem(entry.PersonId) : nullptr;
      return person ? QString::fromStdString(person->GetInitials()) : QString();
    }
    case ERWC_Comment: return CommentOf(entry);
    case ERWC_Cost: return static_cast<double>(entry.Cost);
    case ERWC_AssignedTo: return entry.AssignedTo < 1 ? QString() : PersonName(entry.AssignedTo);
    case ERWC_DeveloperName: return PersonName(entry.PersonId);
    case ERWC_Billable: return entry.Billable ? QStringLiteral("Billable") : QString();
    case ERWC_ActivityStatus:
      // Clamped before the cast, so a status of 7 takes the text of 4 and a negative one the text
      // of 0.
      return NorvaneActivityDialog_ActStatusText(static_cast<TNorvaneActStatus>(std::clamp(entry.ActStatus, 0, 4)));
    case ERWC_WorkType: return WorkTypeText(entry.WorkTypeId);
    case ERWC_Probability:
      // Stored as a fraction: 0.75 shows as "75 %". Future entries show nothing.
      return entry.IsFuture ? QString() : QLocale().toString(entry.Probability * 100.0, 'f', 0) + QStringLiteral(" %");
  }
  return {};
}

// Builds a key for each entry, sorts the pairs and writes the entries back. The direction is fixed
// for each kind, so a second click on the same header does not reverse the order.
void TQuillonExploreReportedWorkGridFrame::SortBy(TQuillonExploreReportedWorkColumnTypes Type)
{
  // Moving the combo also updates the button through its signal, so the button then acts on the
  // column just sorted.
  cbColumns_->setCurrentIndex(static_cast<int>(Type));
  using TEntry = TNorvaneExtendedTimeEntryReference;
  // Text keys are computed once per entry; a missing text sorts first.
  std::unordered_map<const TEntry*, QString> texts;
  const bool byText = Type == ERWC_Activity || Type == ERWC_Developer || Type == ERWC_AssignedTo ||
                      Type == ERWC_DeveloperName || Type == ERWC_WorkType || Type == ERWC_Comment;
  const auto textOf = [&](const TEntry& Entry) -> QString {
    switch (Type) {
      case ERWC_Activity: return ActivityText(Entry);
      case ERWC_Developer: {
        const auto person = DR ? DR->GetPersonsItem(Entry.PersonId) : nullptr;
        return person ? QString::fromStdString(person->GetInitials()) : QString();
      }
      case ERWC_AssignedTo:
      case ERWC_DeveloperName: {
        const int32_t id = Type == ERWC_AssignedTo ? Entry.AssignedTo : Entry.PersonId;
        const auto person = DR && id > 0 ? DR->GetPersonsItem(id) : nullptr;
        // The key puts the last name first, although the cell shows the first name first, so
        // people are ordered by family name.
        return person ? QString::fromStdString(person->GetLastName() + " " + person->GetFirstName()) : QString();
      }
      case ERWC_WorkType: return WorkTypeText(Entry.WorkTypeId);
      case ERWC_Comment: return CommentOf(Entry);
      default: return {};
    }
  };
  // The pairs hold whole copies of the entries, so DataReferenceArray stays intact until the
  // sorted result is written back, marks included.
  std::vector<std::pair<QString, TEntry>> keyed;
  keyed.reserve(DataReferenceArray.size());
  for (const auto& entry : DataReferenceArray) keyed.emplace_back(byText ? textOf(entry) : QString(), entry);
  // Strict weak order: the column's key, then date up, work down, cost down, activity, person, and
  // finally the entry itself (future after reported, then by id), so no two entries tie.
  const auto tail = [](const TEntry& A, const TEntry& B) {
    if (A.Date != B.Date) return A.Date < B.Date;
    if (A.Work != B.Work) return A.Work > B.Work;
    if (A.Cost != B.Cost) return A.Cost > B.Cost;
    if (A.ActId != B.ActId) return A.ActId < B.ActId;
    if (A.PersonId != B.PersonId) return A.PersonId < B.PersonId;
    if (A.IsFuture != B.IsFuture) return !A.IsFuture;
    return A.EntryID < B.EntryID;
  };
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& KA, const auto& KB) {
    const TEntry& a = KA.second;
    const TEntry& b = KB.second;
    // Tested before the text, because the future entries share the text "FUTURE PLAN" and would
    // otherwise land among the comments starting with F.
    if (Type == ERWC_Comment && a.IsFuture != b.IsFuture) return !a.IsFuture;
    if (byText) {
      const bool aMissing = KA.first.isEmpty();
      const bool bMissing = KB.first.isEmpty();
      if (aMissing != bMissing) return aMissing;
      // Texts that differ only in case count as equal here and are ordered by the tail.
      const int c = QString::compare(KA.first, KB.first, Qt::CaseInsensitive);
      if (c != 0) return c < 0;
      return tail(a, b);
    }
    // Work, Cost and Probability put the largest first, Billable puts the non-billable entries
    // first, and the status rises by number. Date needs no case because the tail starts with the
    // date.
    switch (Type) {
      case ERWC_Work:
        if (a.Work != b.Work) return a.Work > b.Work;
        break;
      case ERWC_Cost:
        if (a.Cost != b.Cost) return a.Cost > b.Cost;
        if (a.Work != b.Work) return a.Work > b.Work;
        break;
      case ERWC_Billable:
        if (a.Billable != b.Billable) return !a.Billable;
        break;
      case ERWC_ActivityStatus:
        if (a.ActStatus != b.ActStatus) return a.ActStatus < b.ActStatus;
        break;
      case ERWC_Probability:
        if (a.Probability != b.Probability) return a.Probability > b.Probability;
        break;
      default:
        break;
    }
    return tail(a, b);
  });
  for (size_t i = 0; i < keyed.size(); ++i) DataReferenceArray[i] = keyed[i].second;
  model_->Reset();
}

// Ctrl is tested before Shift, so holding both only toggles the clicked row.
void TQuillonExploreReportedWorkGridFrame::CellClick(int Row, Qt::KeyboardModifiers Modifiers)
{
  if (Row < 0 || Row >= static_cast<int>(DataReferenceArray.size())) return;
  if (Modifiers & Qt::ControlModifier) {
    auto& mark = DataReferenceArray[static_cast<size_t>(Row)].Mark;
    mark = mark > 0 ? 0 : 1;
  } else if (Modifiers & Qt::ShiftModifier) {
    // The range runs in either direction and leaves earlier marks in place: after a click on 5,
    // Shift+click on 2 marks rows 2 to 5. Without an earlier click only the clicked row is marked.
    const int anchor = lastClickedRow_ >= 0 ? lastClickedRow_ : Row;
    for (int r = std::min(anchor, Row); r <= std::max(anchor, Row); ++r) DataReferenceArray[static_cast<size_t>(r)].Mark = 1;
  } else {
    for (auto& entry : DataReferenceArray) entry.Mark = 0;
    DataReferenceArray[static_cast<size_t>(Row)].Mark = 1;
  }
  // Shift+click moves the anchor too, so the next range starts from the row clicked last.
  lastClickedRow_ = Row;
  // Marks change only the background, not the rows, so a repaint is enough and no model reset is
  // needed.
  grid_->viewport()->update();
  UpdateTotals();
}

void TQuillonExploreReportedWorkGridFrame::RemoveEntries(bool KeepSelected)
{
  int32_t past = 0;
  std::vector<TNorvaneExtendedTimeEntryReference> kept;
  for (size_t i = 0; i < DataReferenceArray.size(); ++i) {
    const auto& entry = DataReferenceArray[i];
    // Drops an entry when its mark differs from KeepSelected's wish: with false, a marked entry
    // gives true != false and is skipped; with true, an unmarked one is.
    if ((entry.Mark > 0) != KeepSelected) continue;
    if (!entry.IsFuture) ++past;
    kept.push_back(entry);
  }
  DataReferenceArray = std::move(kept);
  PastReferenceCount = past;
  // The list may now be shorter, so the old anchor could point past its end or at another entry.
  lastClickedRow_ = -1;
  model_->Reset();
  UpdateTotals();
}

// Summed afresh from the entries on each call, so there are no running totals to keep in step. An
// empty list gives zeros.
TQuillonExploreReportedWorkGridFrame::TTotals TQuillonExploreReportedWorkGridFrame::Totals() const
{
  TTotals totals;
  for (const auto& entry : DataReferenceArray) {
    totals.Work += entry.Work;
    totals.Cost += entry.Cost;
    ++totals.Count;
    if (entry.Mark == 1) {
      totals.SelectedWork += entry.Work;
      totals.SelectedCost += entry.Cost;
      ++totals.SelectedCount;
    }
  }
  return totals;
}

void TQuillonExploreReportedWorkGridFrame::UpdateTotals()
{
  const TTotals totals = Totals();
  QLocale locale;
  // The two-string arg fills %1 and %2 in one pass and leaves %3 for the count.
  lTotals_->setText(QStringLiteral("Totals:  Work %1   Cost %2   Entries %3")
                        .arg(locale.toString(totals.Work, 'f', 2), locale.toString(totals.Cost, 'f', 0))
                        .arg(totals.Count));
  lSelected_->setText(QStringLiteral("Selected:  Work %1   Cost %2   Entries %3")
                          .arg(locale.toString(totals.SelectedWork, 'f', 2), locale.toString(totals.SelectedCost, 'f', 0))
                          .arg(totals.SelectedCount));
}

QString TQuillonExploreReportedWorkGridFrame::GridText() const
{
  QStringList lines;
  QStringList header;
  const QHeaderView* view = grid_->horizontalHeader();
  std::vector<int> order;
  // Maps the order on screen to indexes of columns_. With Date, Work, Activity and Activity
  // dragged to the front, order is 2, 0, 1, and the copy starts with Activity.
  for (int visual = 0; visual < static_cast<int>(columns_.size()); ++visual) order.push_back(view->logicalIndex(visual));
  for (const int logical : order) header << ExploreReportedWorkHeader(columns_[static_cast<size_t>(logical)]);
  lines << header.join(QLatin1Char('\t'));
  for (int row = 0; row < static_cast<int>(DataReferenceArray.size()); ++row) {
    QStringList cells;
    for (const int logical : order) {
      const auto type = columns_[static_cast<size_t>(logical)];
      const QVariant value = CellValue(row, type);
      // Work and Cost are copied without the grid's rounding and grouping: 1234.5 stays 1234.5.
      cells << (type == ERWC_Date ? DisplayDate(value.toDouble()) : value.toString());
    }
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TQuillonExploreReportedWorkGridFrame::CopyText()
{
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(GridText());
}

}  // namespace quillon
