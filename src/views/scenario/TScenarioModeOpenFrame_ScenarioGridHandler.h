#pragma once

// The list of scenarios as a table model: the scenario page's grid of all scenarios and the open
// frame's grid show it. It holds the scenarios that were not deleted at its creation (a grid shows
// the state of the moment it was made; its owner makes a new handler to refresh), first sorted by
// name. A click on a column's header sorts by that column: names, creators and descriptions
// ascending, creation dates newest first; ties by name, then by id.
//
// Main thread only. Owned by its creator (a QObject parent); it reads the registry only while it is
// made and when it sorts (the creators' initials).

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/framework/TNorvaneEnumSet.h"

class QTableView;

namespace quillon {

class INorvaneModelStore;
class INorvaneTempScenarioItem;

enum class TScenarioModeOpenFrameColumnType : uint8_t { SMCT_Name, SMCT_CreationDate, SMCT_Creator, SMCT_Description };
using TScenarioModeOpenFrameColumnSet = TNorvaneEnumSet<TScenarioModeOpenFrameColumnType>;

class TScenarioModeOpenFrame_ScenarioGridHandler final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Fills HostGrid (may be null: then only the model is made) with the columns of ColumnSet, in
  // the order of the column types.
  TScenarioModeOpenFrame_ScenarioGridHandler(QTableView* HostGrid, std::shared_ptr<INorvaneModelStore> DR,
                                             TScenarioModeOpenFrameColumnSet ColumnSet, QObject* Parent = nullptr);

  // The scenario of that row, or null outside the rows.
  std::shared_ptr<INorvaneTempScenarioItem> GetRowItem(int Row) const;
  void SortBy(TScenarioModeOpenFrameColumnType Column);
  // The column type shown in that column.
  TScenarioModeOpenFrameColumnType ColumnType(int Column) const { return columns_.at(static_cast<size_t>(Column)); }
  int ColumnOf(TScenarioModeOpenFrameColumnType Type) const;

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

 private:
  std::string Initials(int32_t PersonId) const;
  void GridHeaderClick(int Section);

  std::shared_ptr<INorvaneModelStore> dr_;
  std::vector<TScenarioModeOpenFrameColumnType> columns_;
  std::vector<std::shared_ptr<INorvaneTempScenarioItem>> data_;
};

}  // namespace quillon
