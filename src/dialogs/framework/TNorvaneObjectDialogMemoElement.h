#pragma once

// A caption above a full-width, word-wrapping memo. With AcceptCommands the memo issues its command
// lines when it loses the focus (or on the dialog's Ctrl+D): every line that begins with ":" is
// offered, without the colon, to the dialog's elements; lines that an element consumed disappear,
// the others stay as typed. Derived description elements read and write Memo's text.

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

class QLabel;
class QPlainTextEdit;

namespace quillon {

class TNorvaneObjectDialogMemoElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogMemoElement(QWidget* AOwner);
  // The same with a memo MemoHeight high.
  TNorvaneObjectDialogMemoElement(QWidget* AOwner, int MemoHeight);

  void AcceptCommands(bool Accept);
  bool AcceptsCommands() const { return acceptCommands_; }
  // Offers the ":" lines as commands and removes the consumed ones (and lines that read ":::").
  void IssueCommands();

  QLabel* TextLabel = nullptr;
  QPlainTextEdit* Memo = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool acceptCommands_ = false;
};

}  // namespace quillon
