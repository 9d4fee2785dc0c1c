/*
 * Couples a drop-down of colours with a painted swatch. AddColor stores each colour as its entry's
 * data, a change of the current index reads it back, and SetSelectedColor keeps it and repaints
 * the swatch. SelectedColor returns the kept colour, which need not be in the list.
 */
#include "dialogs/framework/TNorvaneObjectDialogColorSelectElement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

namespace {

// A filled swatch; it paints rather than styles, since the colour is data.
class TSwatch final : public QWidget {
 public:
  explicit TSwatch(QWidget* parent) : QWidget(parent) {}
  void SetColor(const QColor& color) {
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!color_.isValid()) return;
    QPainter painter(this);
    painter.fillRect(rect(), color_);
  }

 private:
  QColor color_;
};

QIcon SwatchIcon(const QColor& color) {
  QPixmap pixmap(50, 16);
  pixmap.fill(color);
  return QIcon(pixmap);
}

}  // namespace

TNorvaneObjectDialogColorSelectElement::TNorvaneObjectDialogColorSelectElement(QWidget* AOwner)
    : TNorvaneObjectDialogLabelElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  TextLabel->setText(QStringLiteral("Color Select"));
  auto* swatch = new TSwatch(this);
  swatch->setObjectName(QStringLiteral("ColorBox"));
  swatch->setFixedSize(style.DialogEditWidth, TextLabel->sizeHint().height());
  ColorBox = swatch;
  ComboBox = new QComboBox(this);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  ComboBox->setIconSize(QSize(50, 16));
  AddValueControl(ComboBox);
  Row()->setAlignment(ComboBox, Qt::AlignBottom);
  // Index 0 is the caption row, so the gap and the swatch follow below it.
  ElementLayout()->insertSpacing(1, 4);
  ElementLayout()->insertWidget(2, ColorBox);
  connect(ComboBox, &QComboBox::currentIndexChanged, this,
          &TNorvaneObjectDialogColorSelectElement::OnComboBoxChangeHandler);
}

void TNorvaneObjectDialogColorSelectElement::AddColor(uint32_t Color, const QString& Text) {
  // The top byte is the alpha: 0xFFFF0000 is opaque red, while 0x00FF0000 would be fully
  // transparent.
  const QColor color = QColor::fromRgba(Color);
  // The first entry added to an empty list becomes current, which runs the change handler and
  // colours the swatch.
  ComboBox->addItem(SwatchIcon(color), Text, color);
}

void TNorvaneObjectDialogColorSelectElement::OnComboBoxChangeHandler() {
  // Index -1 (list cleared or nothing selected) keeps the last colour.
  if (ComboBox->currentIndex() < 0) return;
  SetSelectedColor(ComboBox->currentData().value<QColor>());
}

void TNorvaneObjectDialogColorSelectElement::SetSelectedColor(const QColor& Color) {
  selected_ = Color;
  // The cast relies on ColorBox still being the TSwatch built in the constructor.
  static_cast<TSwatch*>(ColorBox)->SetColor(selected_);
}

}  // namespace quillon
