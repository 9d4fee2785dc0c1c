#pragma once

// A free arrangement of controls in rows inside a frame (for example an activity's estimate
// fields), 420 wide. The frame is black and turns to the error colour while ShowError is set;
// derived elements add their controls with AddControl and set ShowError from their own checks.

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

class QHBoxLayout;
class QVBoxLayout;

namespace quillon {

class TNorvaneObjectDialogErrorFrame;

class TNorvaneObjectDialogFlowElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogFlowElement(QWidget* AOwner);

  // Appends a control to the current row.
  void AddControl(QWidget* Control);
  // The following controls start a new row.
  void AddLineBreak();
  void SetShowError(bool Show);
  bool ShowError() const { return showError_; }

  TNorvaneObjectDialogErrorFrame* ErrorFrame = nullptr;

 private:
  QWidget* content_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  bool showError_ = false;
};

}  // namespace quillon
