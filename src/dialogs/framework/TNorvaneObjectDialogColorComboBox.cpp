/*
 * Fills a combo box with the named colours and keeps each entry's ARGB value as item data. That
 * value, not the name, is what Color reads back and SetColor searches for.
 */
#include "dialogs/framework/TNorvaneObjectDialogColorComboBox.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace quillon {

namespace {

constexpr int kColorSwatchWidth = 24;
constexpr int kColorSwatchHeight = 14;

// A swatch with a thin dark outline, so white and transparent colours still show as an entry.
QIcon ColorSwatchIcon(const QColor& Color) {
  QPixmap pixmap(kColorSwatchWidth, kColorSwatchHeight);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(pixmap.rect(), Color);
  painter.setPen(QColor(0, 0, 0, 96));
  // A one-pixel outline is drawn one pixel beyond the rectangle's size, so 23 by 13 covers the 24
  // by 14 swatch exactly.
  painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

}  // namespace

TNorvaneObjectDialogColorComboBox::TNorvaneObjectDialogColorComboBox(QWidget* Parent)
    : TNorvaneObjectDialogComboBox(Parent) {
  setIconSize(QSize(kColorSwatchWidth, kColorSwatchHeight));
  {
    const QSignalBlocker blocker(this);
    for (const QString& name : QColor::colorNames()) AddColorEntry(QColor::fromString(name), name);
    // Adding the first item to an empty combo box selects it, so the selection is cleared again.
    setCurrentIndex(-1);
  }
  connect(this, &QComboBox::currentIndexChanged, this, [this] { emit ColorChanged(Color()); });
}

void TNorvaneObjectDialogColorComboBox::AddColorEntry(const QColor& Color, const QString& Name) {
  addItem(ColorSwatchIcon(Color), Name, QVariant::fromValue(Color.rgba()));
}

QColor TNorvaneObjectDialogColorComboBox::Color() const {
  if (currentIndex() < 0) return {};
  return QColor::fromRgba(currentData().value<QRgb>());
}

void TNorvaneObjectDialogColorComboBox::SetColor(const QColor& Color) {
  if (!Color.isValid()) {
    setCurrentIndex(-1);
    return;
  }
  // Names that share a value, such as aqua and cyan, resolve to the first. Half-transparent red
  // has no entry and is appended as "#80FF0000".
  int index = findData(QVariant::fromValue(Color.rgba()));
  if (index < 0) {
    AddColorEntry(Color, Color.name(QColor::HexArgb).toUpper());
    index = count() - 1;
  }
  setCurrentIndex(index);
}

}  // namespace quillon
