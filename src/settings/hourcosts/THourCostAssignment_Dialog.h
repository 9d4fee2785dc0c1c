#pragma once

// "Assign People to Cost": the persons who are neither deleted nor imaginary, each with a check
// box; those who already have the hour cost are checked and cannot be unchecked here (a person is
// only moved to another cost, from that cost's dialog or in the person dialog). OK gives every
// checked person this cost and saves with the blocking save; Cancel changes nothing.
//
// Rights: OK changes nothing for a viewer who may not change settings. Main thread; modal.

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace quillon {

class INorvaneDataStore;
class INorvaneHourCostItem;

class THourCostAssignment_Dialog final : public QDialog {
  Q_OBJECT

 public:
  explicit THourCostAssignment_Dialog(QWidget* Parent = nullptr);
  void Populate(INorvaneDataStore& DR, std::shared_ptr<INorvaneHourCostItem> HourCost);
  void bOKClick();
  void bCancelClick();
  QListWidget* List() const { return list_; }

 private:
  INorvaneDataStore* dr_ = nullptr;
  std::shared_ptr<INorvaneHourCostItem> hourCost_;
  QLabel* title_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
};

}  // namespace quillon
