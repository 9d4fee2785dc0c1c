/*
 * Draws a toggling check box from two overlaid mark icons, a label and a painted pill, of which
 * one mark shows at a time. Style values are stored undimmed in the fields; ApplyContentColors
 * passes them to the children at the current opacity, while paintEvent dims the pill itself.
 * Layout derives the size, font and child positions from the base height, font size and scale, so
 * it runs again whenever one of them changes. Hovering animates Fill_, and a left click goes
 * through Click to SetChecked, which emits Changed.
 */
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

constexpr int kCheckBoxWidth = 120;
// Not scaled, unlike the width and the label margin: a 24-high box at scale 2 is 48 high and its
// mark is 48 - 4 = 44 wide.
constexpr int kMarkMargin = 2;
constexpr int kLabelMargin = 6;

}  // namespace

TNorvanePresentationStyledRoundCheckBox::TNorvanePresentationStyledRoundCheckBox(QWidget* Owner, const QString& Text,
                                                                                 TNorvanePresentationStyle* Engine,
                                                                                 TNorvaneCheckBoxScaling Scaling)
    : QWidget(Owner), Engine_(Engine), Scaling_(Scaling) {
  resize(kCheckBoxWidth, BaseHeight_);
  UncheckedMark_ = new TNorvanePathIcon(this);
  SetRoundCheckBoxIcon(UncheckedMark_);
  CheckedMark_ = new TNorvanePathIcon(this);
  SetRoundCheckBoxCheckedIcon(CheckedMark_);
  CheckedMark_->hide();
  Label_ = new QLabel(Text, this);
  TNorvanePresentationStyledRoundCheckBox::ApplyContentColors();
  Label_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  for (QWidget* Child : std::initializer_list<QWidget*>{UncheckedMark_, CheckedMark_, Label_}) {
    // Leaves hover and click handling to the box, also over the marks and the label.
    Child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  FillAnimation_.setDuration(200);
  FillAnimation_.setEasingCurve(QEasingCurve::InOutQuad);
  connect(&FillAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    Fill_ = Value.value<QColor>();
    update();
  });
  Layout();
  // The marks, label and animation must exist before this, since applying a style uses all of
  // them.
  if (Engine_) Engine_->AddStyleSubscriber(*this);
}

TNorvanePresentationStyledRoundCheckBox::~TNorvanePresentationStyledRoundCheckBox() {
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

void TNorvanePresentationStyledRoundCheckBox::SetChecked(bool Checked) {
  Checked_ = Checked;
  CheckedMark_->setVisible(Checked);
  UncheckedMark_->setVisible(!Checked);
  // Emitted last, so a handler already sees the new state and mark. A handler that sets this same
  // box again must have a stopping condition, because equal values emit too.
  emit Changed(this);
}

QString TNorvanePresentationStyledRoundCheckBox::Text() const { return Label_->text(); }

void TNorvanePresentationStyledRoundCheckBox::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                     const QJsonObject& GlobalDefines) {
  const std::uint32_t Hover = ReadStyleColor(QStringLiteral("HighlightBGColor"), TypeEntry, GlobalDefines, 0x80CA68E8);
  HoverFill_ = QColor::fromRgba(Hover);
  // Without a BGColor the resting fill is the hover colour with its alpha cleared, 0x80CA68E8
  // becoming 0x00CA68E8, so the fade changes only the transparency and not the hue.
  RestingFill_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("BGColor"), TypeEntry, GlobalDefines, Hover & 0x00FFFFFFu));
  // Stopped before Fill_ is reset, or the running fade would overwrite it with a blend of the old
  // colours.
  FillAnimation_.stop();
  Fill_ = RestingFill_;
  FillAnimation_.setDuration(StyleWholeNumber(ReadStyleNumber(QStringLiteral("BGAniDuration"), TypeEntry, 0.2) * 1000));

  FontSize_ = ReadStyleNumber(QStringLiteral("FontSize"), TypeEntry, 14);
  LabelColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FontColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  CheckedStroke_ =
      QColor::fromRgba(ReadStyleColor(QStringLiteral("CheckedPathStrokeColor"), TypeEntry, GlobalDefines, 0x40FFFFFF));
  CheckedFill_ =
      QColor::fromRgba(ReadStyleColor(QStringLiteral("CheckedPathFillColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  UncheckedStroke_ =
      QColor::fromRgba(ReadStyleColor(QStringLiteral("UncheckedPathStrokeColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF));
  UncheckedFill_ =
      QColor::fromRgba(ReadStyleColor(QStringLiteral("UncheckedPathFillColor"), TypeEntry, GlobalDefines, 0x80FFFFFF));
  // Named with its class to bypass a subclass's override: a subclass calls this method first, so
  // its own colours have not been read yet at this point.
  TNorvanePresentationStyledRoundCheckBox::ApplyContentColors();
  BaseHeight_ = StyleWholeNumber(ReadStyleNumber(QStringLiteral("Height"), TypeEntry, 24));
  // Must follow the reading of FontSize_ and BaseHeight_, which it uses.
  Layout();
  update();
}

void TNorvanePresentationStyledRoundCheckBox::SetContentOpacity(double Opacity) {
  Opacity_ = std::clamp(Opacity, 0.0, 1.0);
  // Called virtually here, so a subclass's own parts are dimmed as well.
  ApplyContentColors();
  update();
}

QColor TNorvanePresentationStyledRoundCheckBox::AtOpacity(QColor Color) const {
  // Multiplies the colour's own alpha instead of replacing it: alpha 0x80 at opacity 0.5 ends near
  // 0x40. The argument is a copy, so the stored colour stays undimmed and repeated changes do not
  // add up.
  Color.setAlphaF(static_cast<float>(Color.alphaF() * Opacity_));
  return Color;
}

void TNorvanePresentationStyledRoundCheckBox::ApplyContentColors() {
  QPalette Colors = Label_->palette();
  // WindowText is the palette role a QLabel draws its text with.
  Colors.setColor(QPalette::WindowText, AtOpacity(LabelColor_));
  Label_->setPalette(Colors);
  CheckedMark_->SetStrokeColor(AtOpacity(CheckedStroke_));
  CheckedMark_->SetFillColor(AtOpacity(CheckedFill_));
  UncheckedMark_->SetStrokeColor(AtOpacity(UncheckedStroke_));
  UncheckedMark_->SetFillColor(AtOpacity(UncheckedFill_));
}

void TNorvanePresentationStyledRoundCheckBox::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TNorvanePresentationStyledRoundCheckBox::SetTextScale(float Scale) {
  Scale_ = Scaling_ == TNorvaneCheckBoxScaling::FollowsTextScale ? Scale : 1.0f;
  Layout();
}

void TNorvanePresentationStyledRoundCheckBox::Click() { SetChecked(!Checked_); }

QSize TNorvanePresentationStyledRoundCheckBox::sizeHint() const {
  // With the default height, scale 1.5 gives 180 × 36.
  return {qRound(kCheckBoxWidth * Scale_), qRound(BaseHeight_ * Scale_)};
}

QSize TNorvanePresentationStyledRoundCheckBox::minimumSizeHint() const {
  const int Height = qRound(BaseHeight_ * Scale_);
  // A square of the box's height has room for the mark but none for the label.
  return {Height, Height};
}

// Example at scale 1.5 with height 24: the box is 180 × 36, each mark 32 × 32, and the label
// starts at 36 + 9 = 45 and is 135 wide.
void TNorvanePresentationStyledRoundCheckBox::Layout() {
  const int Height = qRound(BaseHeight_ * Scale_);
  resize(qRound(kCheckBoxWidth * Scale_), Height);
  // Tells a surrounding layout that the size hints changed; it may then assign another width,
  // which resizeEvent handles.
  updateGeometry();
  const int Mark = Height - 2 * kMarkMargin;
  for (TNorvanePathIcon* Icon : {UncheckedMark_, CheckedMark_}) Icon->setGeometry(kMarkMargin, kMarkMargin, Mark, Mark);
  QFont Font = Label_->font();
  Font.setPointSizeF(FontSize_ * Scale_);
  Label_->setFont(Font);
  const int LabelLeft = Height + qRound(kLabelMargin * Scale_);
  Label_->setGeometry(LabelLeft, 0, std::max(0, width() - LabelLeft), Height);
}

void TNorvanePresentationStyledRoundCheckBox::paintEvent(QPaintEvent*) {
  // Rounded on the two left corners only.
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  const double Radius = height() / 2.0;
  QPainterPath Pill;
  Pill.moveTo(width(), 0);
  Pill.lineTo(Radius, 0);
  // Runs counter-clockwise from the top (90°) through the left side to the bottom. The radius is
  // half the height, so the two corners join into one half circle.
  Pill.arcTo(QRectF(0, 0, 2 * Radius, height()), 90, 180);
  Pill.lineTo(width(), height());
  Pill.closeSubpath();
  Painter.fillPath(Pill, AtOpacity(Fill_));
}

void TNorvanePresentationStyledRoundCheckBox::mouseReleaseEvent(QMouseEvent* Event) {
  // Goes through the virtual Click, so a subclass can change what a click does.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) Click();
}

void TNorvanePresentationStyledRoundCheckBox::enterEvent(QEnterEvent*) { AnimateFill(HoverFill_); }

void TNorvanePresentationStyledRoundCheckBox::leaveEvent(QEvent*) { AnimateFill(RestingFill_); }

void TNorvanePresentationStyledRoundCheckBox::resizeEvent(QResizeEvent*) {
  const int LabelLeft = height() + qRound(kLabelMargin * Scale_);
  // Refits the label alone, since a layout may choose a width other than Layout's. At the minimum
  // width of 24 the label would start at 30, so its width is held at 0 instead of going negative.
  Label_->setGeometry(LabelLeft, 0, std::max(0, width() - LabelLeft), height());
}

void TNorvanePresentationStyledRoundCheckBox::AnimateFill(QColor To) {
  FillAnimation_.stop();
  // Starts from the colour now shown, so a fade reversed halfway does not jump.
  FillAnimation_.setStartValue(Fill_);
  FillAnimation_.setEndValue(To);
  FillAnimation_.start();
}

}  // namespace quillon
