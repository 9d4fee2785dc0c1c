/*
 * Puts a painted two-colour swatch or a type icon to the left of a round check box's text. Each
 * SetDef overload stores its definition, creates its child widget on the label at most once and
 * indents the text past it. ApplyContentColors hands the box's current opacity to whichever child
 * exists, and a style change ends with that call so that new colours reach them. Both children
 * ignore the mouse, which leaves clicks to the widgets beneath.
 */
#include "presentation/selector/TNorvanePresentationStyleSelectorCheckBox.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// A 20 × 20 rounded square in the style's icon colours.
class TSelectorStyleSwatch final : public QWidget {
 public:
  TSelectorStyleSwatch(QWidget* Owner, const TNorvanePresentationStyleSource& Source) : QWidget(Owner) {
    Outline_ = QColor::fromRgba(Source.IconPrimaryColor);
    Top_ = QColor::fromRgba(Source.IconBackgroundColor);
    // A gradient value of 0 means none was given, so both stops get the same colour and the fill
    // is flat.
    Bottom_ = Source.IconBackgroundGradient != 0 ? QColor::fromRgba(Source.IconBackgroundGradient) : Top_;
    setFixedSize(20, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void SetOpacity(double Opacity) {
    Opacity_ = Opacity;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setOpacity(Opacity_);
    // The inset is half the 3 pixel pen: the box runs from 1.5 to 18.5, and the outline's outer
    // edge falls exactly on 0 and 20 instead of being clipped.
    const QRectF Box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient Fill(Box.topLeft(), Box.bottomRight());
    Fill.setColorAt(0, Top_);
    Fill.setColorAt(1, Bottom_);
    Painter.setBrush(Fill);
    Painter.setPen(QPen(Outline_, 3));
    Painter.drawRoundedRect(Box, 3, 3);
  }

 private:
  QColor Outline_;
  QColor Top_;
  QColor Bottom_;
  double Opacity_ = 1;
};

constexpr int kSwatchLeft = 12;
constexpr int kSwatchTop = 2;
constexpr int kTypeIconLeft = 6;
constexpr int kTypeIconTop = 4;

}  // namespace

TNorvanePresentationStyleSelectorCheckBox::TNorvanePresentationStyleSelectorCheckBox(QWidget* Owner,
                                                                                     const QString& Text,
                                                                                     TNorvanePresentationStyle* Engine)
    : TNorvanePresentationStyledRoundCheckBox(Owner, Text, Engine, TNorvaneCheckBoxScaling::Fixed) {}

void TNorvanePresentationStyleSelectorCheckBox::SetDef(std::shared_ptr<const TNorvanePresentationStyleSource> Source) {
  Source_ = std::move(Source);
  if (!Source_ || Swatch_) return;
  auto* Swatch = new TSelectorStyleSwatch(Label(), *Source_);
  Swatch->SetOpacity(ContentOpacity());
  Swatch_ = Swatch;
  Swatch_->move(kSwatchLeft, kSwatchTop);
  // Child widgets placed with move() are not shifted by the label's margins, only its text is.
  // Here the text starts at 12 + 20 + 8 = 40.
  IndentLabel(kSwatchLeft + Swatch_->width() + 8);
}

void TNorvanePresentationStyleSelectorCheckBox::SetDef(
    std::shared_ptr<const TNorvanePresentationStyleBackground> Background) {
  Background_ = std::move(Background);
  if (!Background_ || TypeIcon_) return;
  // Stays null for a type other than the three below; the box then gets neither an icon nor an
  // indent.
  void (*Procedure)(TNorvanePathIcon*) = nullptr;
  if (Background_->Type == QLatin1String("Shader")) Procedure = SetPlayIcon;
  if (Background_->Type == QLatin1String("Curves")) Procedure = SetStopIcon;
  if (Background_->Type == QLatin1String("File")) Procedure = SetImageIcon;
  if (!Procedure) return;
  TypeIcon_ = new TNorvanePathIcon(Label());
  Procedure(TypeIcon_);
  TypeIcon_->setFixedSize(18, 18);
  TypeIcon_->move(kTypeIconLeft, kTypeIconTop);
  TypeIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The style may have been applied before this icon existed, so it takes the stored colour now.
  TypeIcon_->SetStrokeColor(AtOpacity(TypeIconColor_));
  IndentLabel(kTypeIconLeft + TypeIcon_->width() + 8);
}

void TNorvanePresentationStyleSelectorCheckBox::SetDisabled(bool Disabled) {
  Disabled_ = Disabled;
  setAttribute(Qt::WA_TransparentForMouseEvents, Disabled);
  SetContentOpacity(Disabled ? 0.5 : 1.0);
}

void TNorvanePresentationStyleSelectorCheckBox::ApplyContentColors() {
  TNorvanePresentationStyledRoundCheckBox::ApplyContentColors();
  // The cast holds because SetDef is the only place that sets Swatch_, and it stores a
  // TSelectorStyleSwatch there.
  if (Swatch_) static_cast<TSelectorStyleSwatch*>(Swatch_)->SetOpacity(ContentOpacity());
  if (TypeIcon_) TypeIcon_->SetStrokeColor(AtOpacity(TypeIconColor_));
}

void TNorvanePresentationStyleSelectorCheckBox::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                       const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledRoundCheckBox::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  TypeIconColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FontColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  // The base call above ran before TypeIconColor_ was read, so the colours are applied again for
  // the icon to get the new one.
  ApplyContentColors();
}

void TNorvanePresentationStyleSelectorCheckBox::Click() {
  // There is no path that unchecks: a click on a checked or disabled box changes nothing, yet
  // Clicked is still emitted.
  if (!Disabled_ && !Checked()) SetChecked(true);
  emit Clicked(this);
}

void TNorvanePresentationStyleSelectorCheckBox::IndentLabel(int Left) { Label()->setContentsMargins(Left, 0, 0, 0); }

}  // namespace quillon
