#pragma once

// The Hour Costs tab of the settings page: the hour-cost definitions as rows (amount, designation,
// the initials of the persons who have the cost, delete and people buttons) sorted by amount, a
// last row that creates a definition as soon as something is typed into it, the instruction page
// and the settings-template buttons. The people button opens "Assign People to Cost".
//
// Reads and writes through the registry: a committed amount or designation is stored (negative
// amounts as 0) and saved with the blocking save; a zero amount with an empty designation stores
// nothing. The amount is read as a double, so 123.45 stays 123.45. After each change the list is
// rebuilt through the main thread's queue and the edited row is scrolled into view with the focus
// where typing continues.
//
// Rights (SettingsRights.h): read-only viewers get read-only boxes, disabled delete and people
// buttons and a disabled import; export stays. Every operation asks again.
//
// Reached by: the settings page (Populate on every selection) and the named event
// "HourCostFrame.RefreshCallback". Main thread only.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "settings/page/TSettingsPageServices.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quillon {

class INorvaneDataStore;
class INorvaneHourCostItem;
class TQuillonHourCostFrame;
class TQuillon_MarkAndShowMove;

class TQuillonHourCostFrame_Item final : public QWidget {
  Q_OBJECT

 public:
  TQuillonHourCostFrame_Item(TQuillonHourCostFrame& Page, std::shared_ptr<INorvaneHourCostItem> CostItem,
                             bool Editable, QWidget* Parent);
  const std::shared_ptr<INorvaneHourCostItem>& CostItem() const { return costItem_; }
  QLineEdit* CostEdit() const { return eCost; }
  QLineEdit* CommentEdit() const { return eComment; }
  QLabel* AssignedTo() const { return lAssignedTo; }
  QToolButton* DeleteButton() const { return iDelete; }
  QToolButton* PeopleButton() const { return SymbolBG; }
  // The amount as the row first showed it (money format, so possibly rounded); empty on the creation row.
  const QString& ShownCostText() const { return shownCostText_; }

 private:
  TQuillonHourCostFrame& page_;
  std::shared_ptr<INorvaneHourCostItem> costItem_;
  QString shownCostText_;
  QLineEdit* eCost = nullptr;
  QLineEdit* eComment = nullptr;
  QLabel* lAssignedTo = nullptr;
  QToolButton* iDelete = nullptr;
  QToolButton* SymbolBG = nullptr;
};

class TQuillonHourCostFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonHourCostFrame(TSettingsPageServices Services, QWidget* Parent = nullptr);

  void Populate(std::shared_ptr<INorvaneDataStore> DR);
  void RefreshCallback(int32_t Argument);

  // Row handlers.
  void RowChanged(TQuillonHourCostFrame_Item& Row);
  void DeleteClicked(TQuillonHourCostFrame_Item& Row);
  void PeopleClicked(TQuillonHourCostFrame_Item& Row);
  void rExportButtonClick();
  void rImportButtonClick();

  const std::vector<TQuillonHourCostFrame_Item*>& Rows() const { return rows_; }
  int32_t ActiveElementId() const { return activeElementId_; }

 private:
  void QueuePopulate();
  void RegisterRefresh();

  TSettingsPageServices services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::vector<TQuillonHourCostFrame_Item*> rows_;
  int32_t activeElementId_ = 0;
  bool infoFilled_ = false;
  QLabel* lCostTitle = nullptr;
  QScrollArea* listArea_ = nullptr;
  QWidget* listContent_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QWidget* infoContent_ = nullptr;
  QToolButton* rExportButton = nullptr;
  QToolButton* rImportButton = nullptr;
  // Shows where the edited row went after the list was sorted again; made on the first Populate.
  TQuillon_MarkAndShowMove* rowMarker_ = nullptr;
};

}  // namespace quillon
