#pragma once

// A caption and a list whose entries carry check boxes (MemoHeight high). Always valid; derived
// elements check their own rules and may show ErrorFrame themselves.

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

class QListWidget;

namespace quillon {

class TNorvaneObjectDialogErrorFrame;

class TNorvaneObjectDialogListElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogListElement(QWidget* AOwner);
  bool Verify(bool IndicateError) override;
  // Appends an entry with an unchecked check box.
  void AddCheckItem(const QString& Text, bool Checked = false);

  QListWidget* ListBox = nullptr;
  TNorvaneObjectDialogErrorFrame* ErrorFrame = nullptr;
};

}  // namespace quillon
