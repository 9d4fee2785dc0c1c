#pragma once

// A memo for markdown descriptions: the markdown toolbar (with the caption as its title) above
// the memo, bound to it. Derived elements set the memo text and then call this Restore, which
// renders the formatted view from the text just loaded.

#include "dialogs/framework/TNorvaneObjectDialogMemoElement.h"

class QLabel;

namespace quillon {

class TMarkDownToolsFrame;

class TNorvaneObjectDialogMDMemoElement : public TNorvaneObjectDialogMemoElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogMDMemoElement(QWidget* AOwner);
  TNorvaneObjectDialogMDMemoElement(QWidget* AOwner, int MemoHeight);

  void Restore() override;
  // With true, the formatted view is shown instead of the editor.
  void ShowMarkdownFirst(bool ShowMarkdown);

  TMarkDownToolsFrame* markDownTools = nullptr;
};

// A read-only, non-wrapping list of warnings, one per line, under a warning sign and "Warnings:".
class TNorvaneObjectDialogWarningsElement : public TNorvaneObjectDialogMemoElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogWarningsElement(QWidget* AOwner);
  TNorvaneObjectDialogWarningsElement(QWidget* AOwner, int MemoHeight);

  QLabel* Image = nullptr;
};

}  // namespace quillon
