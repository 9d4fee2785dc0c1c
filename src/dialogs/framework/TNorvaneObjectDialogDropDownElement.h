#pragma once

// A caption and a drop-down list. Valid when an entry is selected; a disabled or empty drop-down
// never blocks the dialog (and keeps its frame as it was). Derived elements fill the entries,
// select the field's entry in Restore and read the selection in Apply; SelectStartsWidth lets their
// HandleCommand pick an entry from a memo command by the start of its name. An entry too long for
// the closed drop-down is shown shortened with an ellipsis and whole in its tooltip.

#include "dialogs/framework/TNorvaneObjectDialogComboBox.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

class QComboBox;

namespace quillon {

class TNorvaneObjectDialogErrorFrame;

class TNorvaneObjectDialogDropDownElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogDropDownElement(QWidget* AOwner);

  bool Verify(bool IndicateError) override;
  // Selects the first entry whose text, trimmed, starts with Text in any letter case; false and
  // the selection unchanged when none does.
  bool SelectStartsWidth(const QString& Text);

  TNorvaneObjectDialogComboBox* ComboBox = nullptr;
  TNorvaneObjectDialogErrorFrame* ErrorFrame = nullptr;
};

// A drop-down with a narrower class drop-down before it: caption (0-120), class (120-220), main
// list (240-420). Only the main list is verified.
class TNorvaneObjectDialogDoubleDropDownElement : public TNorvaneObjectDialogDropDownElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogDoubleDropDownElement(QWidget* AOwner);

  QComboBox* ClassComboBox = nullptr;
};

}  // namespace quillon
