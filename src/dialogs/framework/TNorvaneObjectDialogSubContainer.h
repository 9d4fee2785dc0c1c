#pragma once

// A titled, framed group of elements that acts as one element: it verifies its children in order
// (each marking its own error, whatever the container was asked) and stops at the first failure,
// applies all of them only when all pass, restores all, and offers commands to them in order.
// Children keep the dialog as owner, so their recalculation flag and commands still reach it.

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

#include <vector>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace quillon {

class TNorvaneObjectDialogSubContainer : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogSubContainer(QWidget* AOwner);

  void AddElement(TNorvaneObjectDialogElement* Element);
  bool Verify(bool IndicateError) override;
  void Apply() override;
  void Restore() override;
  bool HandleCommand(const QString& Command) override;

  QLabel* LabelText = nullptr;
  QFrame* Rectangle = nullptr;

 private:
  std::vector<QWidget*> Children() const;
  QVBoxLayout* inner_ = nullptr;
};

}  // namespace quillon
