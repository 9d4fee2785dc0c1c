/*
 * Turns the registry's scenarios into a sorted, flat, read-only table and sets up the grid that
 * shows it. The constructor picks the columns, copies the undeleted scenarios into data_, sorts
 * them and only then attaches itself to the grid. From then on a header click reaches SortBy,
 * which reorders data_, while data() and GetRowItem translate a row number through that same
 * order. A row number is therefore good only until the next sort.
 */
#include "views/scenario/TScenarioModeOpenFrame_ScenarioGridHandler.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/ScenarioCompareText.h"
#include "widgets/DisplayDate.h"

namespace quillon {

namespace {

struct TScenarioColumnInfo {
  const char* Header;
  int Width;
};

// Indexed by the value of the column type, so the entries must keep the order of that enum:
// SMCT_Creator has the value 2 and finds "Created By" with width 65.
constexpr TScenarioColumnInfo kScenarioColumns[] = {
    {"Name", 195},
    {"Creation Date", 80},
    {"Created By", 65},
    {"Description", 280},
};

const TScenarioColumnInfo& ScenarioColumnInfo(TScenarioModeOpenFrameColumnType Type)
{
  return kScenarioColumns[static_cast<size_t>(Type)];
}

}  // namespace

TScenarioModeOpenFrame_ScenarioGridHandler::TScenarioModeOpenFrame_ScenarioGridHandler(
    QTableView* HostGrid, std::shared_ptr<INorvaneModelStore> DR, TScenarioModeOpenFrameColumnSet ColumnSet, QObject* Parent)
    : QAbstractTableModel(Parent), dr_(std::move(DR))
{
  // Walking the types in a fixed order makes the column order independent of how the set was
  // written; a set without SMCT_Description gives columns 0 to 2.
  for (auto type : {TScenarioModeOpenFrameColumnType::SMCT_Name, TScenarioModeOpenFrameColumnType::SMCT_CreationDate,
                    TScenarioModeOpenFrameColumnType::SMCT_Creator, TScenarioModeOpenFrameColumnType::SMCT_Description})
    if (ColumnSet.Has(type)) columns_.push_back(type);
  // Null entries are left out here, and the sort relies on that when it dereferences the entries
  // of data_.
  if (dr_ != nullptr)
    for (const auto& scenario : dr_->GetTempScenarioList())
      if (scenario != nullptr && !scenario->GetIsDeleted()) data_.push_back(scenario);
  SortBy(TScenarioModeOpenFrameColumnType::SMCT_Name);
  if (HostGrid == nullptr) return;
  // setModel makes a new selection model and leaves the old one to whoever made it: the grid is
  // rebuilt with a new handler every time, so the old one goes here.
  QItemSelectionModel* oldSelection = HostGrid->selectionModel();
  // Comes before the widths are set, because the header has no sections to size until it has a
  // model with columns.
  HostGrid->setModel(this);
  if (oldSelection != nullptr && oldSelection != HostGrid->selectionModel()) oldSelection->deleteLater();
  HostGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  HostGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  HostGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  HostGrid->verticalHeader()->hide();
  HostGrid->horizontalHeader()->setSectionsClickable(true);
  HostGrid->horizontalHeader()->setSectionsMovable(true);
  HostGrid->horizontalHeader()->setStretchLastSection(true);
  // The given widths, widened where the header's caption would not fit.
  for (int c = 0; c < columnCount(); ++c)
    HostGrid->setColumnWidth(c, std::max(ScenarioColumnInfo(ColumnType(c)).Width, HostGrid->horizontalHeader()->sectionSizeHint(c)));
  // Bound to this handler, so deleting the handler also ends its reaction to clicks on a header
  // that lives on with the grid.
  connect(HostGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Section) { GridHeaderClick(Section); });
}

std::shared_ptr<INorvaneTempScenarioItem> TScenarioModeOpenFrame_ScenarioGridHandler::GetRowItem(int Row) const
{
  if (Row < 0 || Row >= static_cast<int>(data_.size())) return nullptr;
  return data_[static_cast<size_t>(Row)];
}

// Position of the type among the shown columns, or -1 when the column set left it out.
int TScenarioModeOpenFrame_ScenarioGridHandler::ColumnOf(TScenarioModeOpenFrameColumnType Type) const
{
  const auto it = std::find(columns_.begin(), columns_.end(), Type);
  return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

std::string TScenarioModeOpenFrame_ScenarioGridHandler::Initials(int32_t PersonId) const
{
  // A creator who is no longer among the persons shows an empty cell and sorts first.
  const auto person = dr_ != nullptr ? dr_->GetPersonsItem(PersonId) : nullptr;
  // Looked up anew at each call, by the sort as well as by data() when a cell is painted.
  return person != nullptr ? person->GetInitials() : std::string();
}

// Compares by the chosen column first, then by name, then by id. The layout signals around the
// sort tell attached views to fetch the rows again; during construction no view is attached yet.
void TScenarioModeOpenFrame_ScenarioGridHandler::SortBy(TScenarioModeOpenFrameColumnType Column)
{
  using T = TScenarioModeOpenFrameColumnType;
  // Answers like a three-way comparison: negative puts A first, positive puts B first, 0 leaves
  // the decision to the name.
  const auto byColumn = [this, Column](const INorvaneTempScenarioItem& A, const INorvaneTempScenarioItem& B) -> int {
    switch (Column) {
      case T::SMCT_Name: return 0;
      case T::SMCT_CreationDate:
        if (B.GetTimeCreated() == A.GetTimeCreated()) return 0;
        // The operands are turned round to get the newest first: with A created at 20 and B at 10
        // the test 10 < 20 holds, and -1 puts A ahead.
        return B.GetTimeCreated() < A.GetTimeCreated() ? -1 : 1;
      case T::SMCT_Creator: return ScenarioCompareText(Initials(A.GetCreatedBy()), Initials(B.GetCreatedBy()));
      case T::SMCT_Description: return ScenarioCompareText(A.GetDescription(), B.GetDescription());
    }
    return 0;
  };
  layoutAboutToBeChanged();
  std::stable_sort(data_.begin(), data_.end(), [&](const auto& A, const auto& B) {
    if (const int c = byColumn(*A, *B); c != 0) return c < 0;
    if (const int c = ScenarioCompareText(A->GetName(), B->GetName()); c != 0) return c < 0;
    // Gives scenarios of the same name a fixed order, so that they do not depend on the order
    // before the sort.
    return A->GetTempScenarioId() < B->GetTempScenarioId();
  });
  layoutChanged();
}

// The header reports the logical section, which does not change when the user drags a column
// elsewhere, so the right column is sorted after a move too.
void TScenarioModeOpenFrame_ScenarioGridHandler::GridHeaderClick(int Section)
{
  if (Section >= 0 && Section < columnCount()) SortBy(ColumnType(Section));
}

// A table has no child rows, so a valid parent gets 0, as Qt expects of a flat model.
int TScenarioModeOpenFrame_ScenarioGridHandler::rowCount(const QModelIndex& Parent) const
{
  return Parent.isValid() ? 0 : static_cast<int>(data_.size());
}

int TScenarioModeOpenFrame_ScenarioGridHandler::columnCount(const QModelIndex& Parent) const
{
  return Parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TScenarioModeOpenFrame_ScenarioGridHandler::data(const QModelIndex& Index, int Role) const
{
  const auto scenario = GetRowItem(Index.row());
  // The column is checked before ColumnType is called, since that uses at() and would throw for an
  // index outside the shown columns.
  if (scenario == nullptr || Index.column() < 0 || Index.column() >= columnCount() || Role != Qt::DisplayRole) return {};
  switch (ColumnType(Index.column())) {
    case TScenarioModeOpenFrameColumnType::SMCT_Name: return QString::fromStdString(scenario->GetName());
    case TScenarioModeOpenFrameColumnType::SMCT_CreationDate: return DisplayDate(scenario->GetTimeCreated());
    case TScenarioModeOpenFrameColumnType::SMCT_Creator: return QString::fromStdString(Initials(scenario->GetCreatedBy()));
    case TScenarioModeOpenFrameColumnType::SMCT_Description: return QString::fromStdString(scenario->GetDescription());
  }
  return {};
}

QVariant TScenarioModeOpenFrame_ScenarioGridHandler::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section >= columnCount()) return {};
  return QString::fromLatin1(ScenarioColumnInfo(ColumnType(Section)).Header);
}

}  // namespace quillon
