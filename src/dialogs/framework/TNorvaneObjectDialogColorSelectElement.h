#pragma once

// A colour chosen from a list of named colours: a swatch under the caption shows the choice, the
// drop-down beside it lists the colours with their swatches. Derived elements fill the list (for
// example with generated person colours) and read SelectedColor in Apply.

#include <QColor>

#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"

class QComboBox;

namespace quillon {

class TNorvaneObjectDialogColorSelectElement : public TNorvaneObjectDialogLabelElement {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogColorSelectElement(QWidget* AOwner);

  // Appends a named colour (ARGB).
  void AddColor(uint32_t Color, const QString& Text);
  void OnComboBoxChangeHandler();
  // The swatch's colour.
  QColor SelectedColor() const { return selected_; }
  // Shows Color in the swatch without touching the list (a colour that no entry has).
  void SetSelectedColor(const QColor& Color);

  QWidget* ColorBox = nullptr;
  QComboBox* ComboBox = nullptr;

 private:
  QColor selected_;
};

}  // namespace quillon
