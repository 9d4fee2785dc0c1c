/*
 * Frames a drop-down so that a missing selection can be marked, and adds a variant with a second
 * list before it. Verify judges the current index and drives the frame, while SelectStartsWidth
 * sets that index from text. The variant inherits both, so they act on the main list alone.
 */
#include "dialogs/framework/TNorvaneObjectDialogDropDownElement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "dialogs/framework/TNorvaneObjectDialogComboBox.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogDropDownElement::TNorvaneObjectDialogDropDownElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  TextLabel->setText(QStringLiteral("Empty DropDown Edit"));
  ComboBox = new TNorvaneObjectDialogComboBox(this);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  ErrorFrame = new TNorvaneObjectDialogErrorFrame(ComboBox, this);
  AddValueControl(ErrorFrame);
  TextLabel->setBuddy(ComboBox);
}

bool TNorvaneObjectDialogDropDownElement::Verify(bool IndicateError) {
  if (!isEnabled() || !ComboBox->isEnabled()) return true;
  if (ComboBox->count() == 0) return true;
  const bool valid = ComboBox->currentIndex() >= 0;
  // A silent check (IndicateError false) also clears a frame shown earlier, even if the selection
  // is still missing.
  ErrorFrame->SetErrorShown(IndicateError && !valid);
  return valid;
}

bool TNorvaneObjectDialogDropDownElement::SelectStartsWidth(const QString& Text) {
  for (int i = 0; i < ComboBox->count(); ++i) {
    // An entry "  Alpha" matches "al"; an empty Text matches the first entry that has text.
    if (ComboBox->itemText(i).trimmed().startsWith(Text, Qt::CaseInsensitive)) {
      ComboBox->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

TNorvaneObjectDialogDoubleDropDownElement::TNorvaneObjectDialogDoubleDropDownElement(QWidget* AOwner)
    : TNorvaneObjectDialogDropDownElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  TextLabel->setText(QStringLiteral("Empty DoubleDropDown"));
  TextLabel->setFixedWidth(style.DialogMidColumn);
  ClassComboBox = new QComboBox(this);
  ClassComboBox->setObjectName(QStringLiteral("ClassComboBox"));
  // With columns of 240 and 120 this gives 100, leaving 20 for the gap before the main list.
  ClassComboBox->setFixedWidth(style.DialogColumn - style.DialogMidColumn - 20);
  // Index 1 pushes the framed list right: caption, class list, gap, frame, stretch.
  Row()->insertWidget(1, ClassComboBox, 0, Qt::AlignVCenter);
  Row()->insertSpacing(2, 20);
}

}  // namespace quillon
