/*
 * Renders SVG text at an opacity that follows hovering and selection, either in its own colours or
 * as a silhouette in one colour. Hover_ and MarkSelected both write Shown_ and request a repaint,
 * and paintEvent reads it together with PathColor(). Applying a style ends in MarkSelected, so the
 * new resting opacity shows at once without losing the selection.
 */
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

constexpr int kSvgIconSide = 24;
constexpr int kSvgIconPadding = 1;

}  // namespace

TNorvanePresentationStyledSvgIcon::TNorvanePresentationStyledSvgIcon(QWidget* Owner, const QByteArray& SvgText,
                                                                     TNorvanePresentationStyle* Engine)
    : QWidget(Owner), Engine_(Engine), Renderer_(new QSvgRenderer(SvgText, this)) {
  setFixedSize(kSvgIconSide, kSvgIconSide);
  Renderer_->setAspectRatioMode(Qt::KeepAspectRatio);
  Hover_.setDuration(200);
  Hover_.setEasingCurve(QEasingCurve::InOutQuad);
  connect(&Hover_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    Shown_ = Value.toDouble();
    update();
  });
  if (Engine_) Engine_->AddStyleSubscriber(*this);
}

TNorvanePresentationStyledSvgIcon::~TNorvanePresentationStyledSvgIcon() {
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

void TNorvanePresentationStyledSvgIcon::MarkSelected(bool Selected) {
  Selected_ = Selected;
  Animated_ = !Selected;
  // Without this a fade still running would replace the opacity set below.
  Hover_.stop();
  Shown_ = Selected ? 1.0 : Resting_;
  update();
}

void TNorvanePresentationStyledSvgIcon::SetOverrideColor(const QColor& Color) {
  // Two invalid colours compare equal, so clearing an override that is not set costs no repaint.
  if (Color == OverrideColor_) return;
  OverrideColor_ = Color;
  update();
}

void TNorvanePresentationStyledSvgIcon::SetSvg(const QByteArray& SvgText) {
  Renderer_->load(SvgText);
  // The aspect ratio mode belongs to the loaded document, so it has to be set again after each
  // load.
  Renderer_->setAspectRatioMode(Qt::KeepAspectRatio);
  update();
}

bool TNorvanePresentationStyledSvgIcon::IsValidDrawing() const { return Renderer_->isValid(); }

void TNorvanePresentationStyledSvgIcon::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                               const QJsonObject& GlobalDefines) {
  Resting_ = ReadStyleNumber(QStringLiteral("Opacity"), TypeEntry, 0.5);
  const std::uint32_t Color = ReadStyleColor(QStringLiteral("PathColor"), TypeEntry, GlobalDefines, 0);
  // 0 serves both as the default for a missing entry and as "no colour"; the invalid QColor makes
  // paintEvent keep the SVG's own colours.
  PathColor_ = Color == 0 ? QColor() : QColor::fromRgba(Color);
  Hover_.setDuration(StyleWholeNumber(ReadStyleNumber(QStringLiteral("AniDuration"), TypeEntry, 0.2) * 1000));
  MarkSelected(Selected_);
}

void TNorvanePresentationStyledSvgIcon::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

void TNorvanePresentationStyledSvgIcon::paintEvent(QPaintEvent*) {
  const QRectF Target = QRectF(rect()).adjusted(kSvgIconPadding, kSvgIconPadding, -kSvgIconPadding, -kSvgIconPadding);
  QPainter Painter(this);
  // Applies to both ways of drawing below, the direct one and the one through the layer.
  Painter.setOpacity(Shown_);
  const QColor Color = PathColor();
  if (!Color.isValid()) {
    Renderer_->render(&Painter, Target);
    return;
  }
  // One colour: the drawing's coverage filled with the path colour, at the screen's pixel ratio.
  const qreal Ratio = devicePixelRatioF();
  // The target is 24 - 2 = 22 units wide, so at a pixel ratio of 1.5 the layer has 33 × 33 pixels
  // and stays sharp.
  QImage Layer((Target.size() * Ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  // Lets the drawing below use the same logical units as the widget.
  Layer.setDevicePixelRatio(Ratio);
  Layer.fill(Qt::transparent);
  {
    // Lives in its own block so that it has finished with Layer before the image is drawn.
    QPainter LayerPainter(&Layer);
    Renderer_->render(&LayerPainter, QRectF(QPointF(), Target.size()));
    // SourceIn keeps the new colour only where the drawing has alpha, and in proportion to it, so
    // soft edges survive. It must be set after the render, which needs the normal mode.
    LayerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    LayerPainter.fillRect(QRectF(QPointF(), Target.size()), Color);
  }
  Painter.drawImage(Target.topLeft(), Layer);
}

void TNorvanePresentationStyledSvgIcon::enterEvent(QEnterEvent*) {
  if (Animated_) AnimateTo(1.0);
}

void TNorvanePresentationStyledSvgIcon::leaveEvent(QEvent*) {
  if (Animated_) AnimateTo(Resting_);
}

void TNorvanePresentationStyledSvgIcon::mouseReleaseEvent(QMouseEvent* Event) {
  // Letting go outside the icon emits nothing, so a press can be cancelled by dragging away.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit clicked();
}

void TNorvanePresentationStyledSvgIcon::AnimateTo(double Opacity) {
  Hover_.stop();
  // Continues from the opacity on screen, so turning back in mid-fade does not jump.
  Hover_.setStartValue(Shown_);
  Hover_.setEndValue(Opacity);
  Hover_.start();
}

}  // namespace quillon
