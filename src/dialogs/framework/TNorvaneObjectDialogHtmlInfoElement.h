#pragma once

// A full-width, framed and scrolling box of formatted information (a small HTML subset), Height
// high. It has no value. HTML that cannot be rendered leaves the box empty, without a message.

#include "dialogs/framework/TNorvaneObjectDialogElement.h"

class QScrollArea;

namespace quillon {

class TNorvaneObjectDialogHtmlInfoElement : public TNorvaneObjectDialogElement {
  Q_OBJECT

 public:
  TNorvaneObjectDialogHtmlInfoElement(QWidget* AOwner, const QString& HtmlContents, int Height);

  // Shrinks the box to the height its text needs, at most MaxHeight (it scrolls beyond that); the
  // height is measured again whenever the element is shown, in the fonts it then has.
  void FitHeightToText(int MaxHeight);

  QScrollArea* InfoText = nullptr;
  // The rendered blocks' parent inside InfoText.
  QWidget* Contents() const { return contents_; }

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void FitHeight();

  QWidget* contents_ = nullptr;
  // The height FitHeightToText allows; 0 keeps the height given at construction.
  int fitMaxHeight_ = 0;
};

}  // namespace quillon
