/*
 * Paints the closed face of a combo box itself so that its text can be elided. TextRoom measures
 * the space, DisplayedText shortens the current text to it, and UpdateToolTip compares the two. A
 * change of entry, elide mode or size refreshes the tooltip, while painting measures afresh.
 */
#include "dialogs/framework/TNorvaneObjectDialogComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace quillon {

namespace {

// The style's label drawing keeps one pixel free at either end and puts 4 pixels after an icon.
constexpr int kLabelInset = 2;
constexpr int kIconGap = 4;

}  // namespace

TNorvaneObjectDialogComboBox::TNorvaneObjectDialogComboBox(QWidget* Parent) : QComboBox(Parent) {
  connect(this, &QComboBox::currentIndexChanged, this, &TNorvaneObjectDialogComboBox::UpdateToolTip);
}

void TNorvaneObjectDialogComboBox::SetElideMode(Qt::TextElideMode Mode) {
  elideMode_ = Mode;
  UpdateToolTip();
  update();
}

int TNorvaneObjectDialogComboBox::TextRoom() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // For example, an edit field 160 wide leaves 158 for text, or 104 when the entry has an icon 50
  // wide (158 - 50 - 4).
  int room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() -
             kLabelInset;
  if (!option.currentIcon.isNull()) room -= option.iconSize.width() + kIconGap;
  return std::max(room, 0);
}

QString TNorvaneObjectDialogComboBox::DisplayedText() const {
  return fontMetrics().elidedText(currentText(), elideMode_, TextRoom());
}

void TNorvaneObjectDialogComboBox::UpdateToolTip() {
  const QString shown = DisplayedText();
  // An empty string removes the tooltip. The untrimmed texts are compared, so an indented entry is
  // judged with its indent.
  setToolTip(shown == currentText() ? QString() : currentText().trimmed());
}

void TNorvaneObjectDialogComboBox::resizeEvent(QResizeEvent* Event) {
  QComboBox::resizeEvent(Event);
  UpdateToolTip();
}

void TNorvaneObjectDialogComboBox::paintEvent(QPaintEvent*) {
  // As QComboBox paints its face, with the text shortened to the room it has.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  }
  // Runs after the placeholder is substituted, so that is shortened too; an editable box shows its
  // text in its own line edit.
  if (!isEditable()) option.currentText = fontMetrics().elidedText(option.currentText, elideMode_, TextRoom());
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace quillon
