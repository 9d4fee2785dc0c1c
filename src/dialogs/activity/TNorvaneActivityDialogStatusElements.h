#pragma once

// The activity dialog's status elements: the chooser (four clickable circles for active, completed,
// completed with risk and ongoing work) where status and estimate are edited directly, and the
// read-only display of the status where they change through status reports.
//
// The chooser holds its choice in ActiveStatus until Apply writes it to the row, so a click on a
// circle followed by Cancel leaves the row as it was. OnChange runs after every click (the dialog
// lets the estimate editor clamp to the new status then); the "S" command chooses a status without
// it.
//
// Threads: main thread only.

#include <array>
#include <functional>
#include <memory>

#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "model/plan/TNorvaneActStatus.h"

class QFrame;
class QLabel;

namespace quillon {

class INorvaneActItem;
class INorvanePTActNode;
class INorvanePTProjectNode;
class StatusChoiceCircle;

class TNorvaneActivityDialogActStatusSelectElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  static constexpr int kChoiceCount = 4;

  // PrjNode and Manager are accepted for symmetry with the other elements and not used.
  TNorvaneActivityDialogActStatusSelectElement(QWidget* AOwner, std::shared_ptr<INorvaneActItem> Act,
                                               std::shared_ptr<INorvanePTProjectNode> PrjNode, bool Manager);

  void Apply() override;
  void Restore() override;
  // "S" followed by R, CR or CWR (completed with risk), A (active), C (completed) or O (ongoing).
  bool HandleCommand(const QString& Command) override;

  // Marks the circle of ActiveStatus and sets its label in bold.
  void ShowStatus();
  // A click on a status's circle: the choice changes and OnChange runs.
  void ClickHandler(TNorvaneActStatus Status);

  std::shared_ptr<INorvaneActItem> Act;
  QLabel* lTitle = nullptr;
  QFrame* Line = nullptr;
  // In the order active, completed, completed with risk, ongoing (the statuses' ordinals).
  std::array<StatusChoiceCircle*, kChoiceCount> StatusCircles{};
  std::array<QLabel*, kChoiceCount> StatusLabels{};
  TNorvaneActStatus ActiveStatus = ACTSTATUS_NORMAL;
  std::function<void()> OnChange;
};

class TNorvaneActivityDialogActStatusShowElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  // Manager is not used.
  TNorvaneActivityDialogActStatusShowElement(QWidget* AOwner, std::shared_ptr<INorvanePTActNode> ActNode,
                                             std::shared_ptr<INorvanePTProjectNode> PrjNode, bool Manager);

  // The status's label followed by why scheduled work may not be scheduled: dependent of a risk's
  // failure, not connected to a priority point, project not active, not scheduled.
  static QString StatusLabelText(const INorvanePTActNode& ActNode, const INorvanePTProjectNode* PrjNode);

  std::shared_ptr<INorvaneActItem> Act;
  QLabel* lTitle = nullptr;
  QFrame* Line = nullptr;
  StatusChoiceCircle* StatusCircle = nullptr;
  QLabel* StatusLabel = nullptr;
};

}  // namespace quillon
