#pragma once

// A colour picker in a drop-down: every entry a swatch and a colour name, the standard named
// colours in name order. A colour that no entry has is added, under its "#AARRGGBB" name, when it
// is set, so any ARGB value can be shown and read back unchanged.
//
// Threads: main thread only.

#include <QColor>

#include "dialogs/framework/TNorvaneObjectDialogComboBox.h"

namespace quillon {

class TNorvaneObjectDialogColorComboBox : public TNorvaneObjectDialogComboBox {
  Q_OBJECT

 public:
  explicit TNorvaneObjectDialogColorComboBox(QWidget* Parent = nullptr);

  // The selected entry's colour; invalid when nothing is selected.
  QColor Color() const;
  // Selects the entry of Color (alpha included), adding one when there is none; an invalid colour
  // clears the selection.
  void SetColor(const QColor& Color);

 signals:
  // The selection moved to another colour (by the user or by SetColor).
  void ColorChanged(const QColor& Color);

 private:
  void AddColorEntry(const QColor& Color, const QString& Name);
};

}  // namespace quillon
