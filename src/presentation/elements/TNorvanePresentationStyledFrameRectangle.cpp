/*
 * Paints a rounded panel with a gradient border and gives it a shadow cast by that shape alone.
 * PaintFrame serves both uses: paintEvent calls it for the widget, and the shadow effect calls it
 * through a callback to get the bare shape. Style values land in fields that PaintFrame reads, so
 * a change to the fill, radius or border must also invalidate the shadow, or the old outline's
 * shadow stays under the new panel.
 */
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {
namespace {

// The shadow's softness (0 … 1) as a blur radius in pixels, and the colour with its opacity.
constexpr double kSoftnessToBlur = 20.0;

void StyleShadow(TPresentationShapeShadowEffect& Shadow, QColor Color, double Distance, double Softness, double Opacity) {
  Color.setAlphaF(static_cast<float>(Color.alphaF() * std::clamp(Opacity, 0.0, 1.0)));
  // 45°: down and to the right.
  const double Offset = Distance / std::sqrt(2.0);
  Shadow.SetShadow(Color, QPointF(Offset, Offset), Softness * kSoftnessToBlur);
}

}  // namespace

TNorvanePresentationStyledFrameRectangle::TNorvanePresentationStyledFrameRectangle(QWidget* Owner,
                                                                                   TNorvanePresentationStyle* Engine)
    : QWidget(Owner), Engine_(Engine) {
  setAttribute(Qt::WA_TranslucentBackground);
  // The shadow is the panel's own shape's, not its content's: the content repaints without it.
  Shadow_ = new TPresentationShapeShadowEffect([this](QPainter& Painter, QSize Size) { PaintFrame(Painter, Size); }, this);
  // The same values ApplyPresentationStyle falls back to, so an unstyled panel casts the shadow of
  // a style without shadow entries.
  StyleShadow(*Shadow_, QColor::fromRgba(0xFF000000), 3, 0.3, 0.6);
  setGraphicsEffect(Shadow_);
  if (Engine_) Engine_->AddStyleSubscriber(*this);
}

TNorvanePresentationStyledFrameRectangle::~TNorvanePresentationStyledFrameRectangle() {
  if (Engine_) Engine_->RemoveStyleSubscriber(*this);
}

// Replaces the present fill at once and becomes the fallback for later styling; a style that has a
// FillColor wins again when it is next applied.
void TNorvanePresentationStyledFrameRectangle::SetDefaultFillColor(const QColor& Color) {
  DefaultFillColor_ = Color;
  FillColor_ = Color;
  Shadow_->InvalidateShape();
  update();
}

void TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                      const QJsonObject& GlobalDefines) {
  // Copies the values this method may change that shape the outline and its fill. They are
  // compared after reading, so applying an identical style does not blur the shadow again. Colour,
  // offset and blur of the shadow are left out because SetShadow makes its own comparison.
  const auto Shape = [this] {
    return std::tuple(Radius_, BorderThickness_, BorderColor_.rgba(), BorderColor1_.rgba(), FillColor_.rgba());
  };
  const auto ShapeBefore = Shape();
  Radius_ = ReadStyleNumber(QStringLiteral("Radius"), TypeEntry, 0.5);
  BorderThickness_ = ReadStyleNumber(QStringLiteral("BorderThickness"), TypeEntry, 3);
  BorderColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0xFFCA68E8));
  BorderColor1_ =
      QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0x80CA68E8));
  FillColor_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FillColor"), TypeEntry, GlobalDefines, DefaultFillColor_.rgba()));
  StyleShadow(*Shadow_,
              QColor::fromRgba(ReadStyleColor(QStringLiteral("ShadowColor"), TypeEntry, GlobalDefines, 0xFF000000)),
              ReadStyleNumber(QStringLiteral("ShadowDistance"), TypeEntry, 3),
              ReadStyleNumber(QStringLiteral("ShadowSoftness"), TypeEntry, 0.3),
              ReadStyleNumber(QStringLiteral("ShadowOpacity"), TypeEntry, 0.6));
  if (Shape() != ShapeBefore) Shadow_->InvalidateShape();
  // Needed even when the shadow stays valid: a repaint request makes Qt drop the kept picture of
  // the panel, which is then rendered with the new values.
  update();
}

QString TNorvanePresentationStyledFrameRectangle::GetTypeName() const {
  return QStringLiteral("TNorvanePresentationStyledFrameRectangle");
}

void TNorvanePresentationStyledFrameRectangle::SetStyleClass(const QString& StyleClass) {
  StyleClass_ = StyleClass;
  if (Engine_) Engine_->ApplyStyle(*this);
}

// Only stores the scale; PaintFrame does not use it, so no repaint is asked for.
void TNorvanePresentationStyledFrameRectangle::SetTextScale(float Scale) {
  if (ScaleFlag_) Scale_ = Scale;
}

void TNorvanePresentationStyledFrameRectangle::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  PaintFrame(Painter, size());
}

// Takes the size as a parameter and paints from the origin, since the shadow effect calls it with
// a painter on its own image. The alpha of fill and border carries into the shadow, so a more
// transparent fill casts a fainter one.
void TNorvanePresentationStyledFrameRectangle::PaintFrame(QPainter& Painter, QSize Size) const {
  Painter.setRenderHint(QPainter::Antialiasing);
  // A stroke is centred on its path, half on each side. With thickness 3 a 100 × 40 panel gets a
  // path from 1.5 to 98.5 across and 1.5 to 38.5 down, and the border's outer edge meets the
  // widget's edge uncut.
  const double Inset = BorderThickness_ / 2;
  const QRectF Frame = QRectF(QPointF(0, 0), QSizeF(Size)).adjusted(Inset, Inset, -Inset, -Inset);
  QPainterPath Outline;
  Outline.addRoundedRect(Frame, Radius_, Radius_);
  QColor Fill = FillColor_;
  if (OpaqueFill_) Fill.setAlpha(255);
  Painter.fillPath(Outline, Fill);
  // Without this check a thickness of 0 would still draw a line, as Qt takes a pen of width 0 for
  // a one-pixel cosmetic pen.
  if (BorderThickness_ > 0) {
    QLinearGradient Gradient(Frame.topLeft(), Frame.bottomRight());
    Gradient.setColorAt(0, BorderColor_);
    Gradient.setColorAt(1, BorderColor1_);
    Painter.strokePath(Outline, QPen(QBrush(Gradient), BorderThickness_));
  }
}

// Paints on Strip, not on this frame, so it has to be called while Strip handles its paint event.
void TNorvanePresentationStyledFrameRectangle::PaintTopStripLine(QWidget& Strip, QColor A, QColor B) const {
  QPainter Painter(&Strip);
  // The gradient spans this frame's diagonal although the line lies in Strip. For a 200 × 100
  // frame and a line at y 27, the blend runs from about 0.05 at x 0 to 0.85 at x 200.
  QLinearGradient Gradient(0, 0, width(), height());
  Gradient.setColorAt(0, A);
  Gradient.setColorAt(1, B);
  const double Thickness = BorderThickness();
  Painter.setPen(QPen(QBrush(Gradient), Thickness));
  // The line's centre is one thickness above the bottom edge: with height 30 and thickness 3 it
  // covers 25.5 to 28.5, leaving half a thickness free below.
  const double Y = Strip.height() - Thickness;
  Painter.drawLine(QPointF(0, Y), QPointF(Strip.width(), Y));
}

}  // namespace quillon
