#include "presentation/elements/PresentationShapeShadowEffect.h"

#include <QPainter>
#include <QPaintDevice>
#include <QTransform>

#include <cmath>
#include <utility>

// Qt's own blur, the one its drop shadow uses; exported by QtWidgets.
void qt_blurImage(QPainter* Painter, QImage& BlurImage, qreal Radius, bool Quality, bool AlphaOnly, int Transposed);

namespace quillon {

TPresentationShapeShadowEffect::TPresentationShapeShadowEffect(TShapePainter PaintShape, QObject* Owner)
    : QGraphicsEffect(Owner), PaintShape_(std::move(PaintShape)) {}

void TPresentationShapeShadowEffect::SetShadow(const QColor& Color, QPointF Offset, double BlurRadius) {
  if (Color == Color_ && Offset == Offset_ && BlurRadius == BlurRadius_) return;
  Color_ = Color;
  Offset_ = Offset;
  BlurRadius_ = BlurRadius;
  ShadowValid_ = false;
  updateBoundingRect();
  update();
}

void TPresentationShapeShadowEffect::InvalidateShape() {
  ShadowValid_ = false;
  update();
}

QRectF TPresentationShapeShadowEffect::boundingRectFor(const QRectF& Rect) const {
  const double Radius = std::max(0.0, BlurRadius_);
  return Rect.united(Rect.translated(Offset_).adjusted(-Radius, -Radius, Radius, Radius));
}

void TPresentationShapeShadowEffect::MakeShadow(QSize Size, qreal PixelRatio) {
  // The same steps as Qt's drop shadow over a picture of the bare shape, padded to the shadow's
  // reach: the shape moved by the offset, its alpha blurred, then tinted with the colour.
  const QRect Pad = boundingRectFor(QRectF(QPointF(0, 0), QSizeF(Size))).toAlignedRect();
  const QSize Pixels(static_cast<int>(std::ceil(Pad.width() * PixelRatio)),
                     static_cast<int>(std::ceil(Pad.height() * PixelRatio)));
  QImage Shape(Pixels, QImage::Format_ARGB32_Premultiplied);
  Shape.fill(0);
  {
    QPainter Painter(&Shape);
    Painter.scale(PixelRatio, PixelRatio);
    Painter.translate(-Pad.topLeft());
    PaintShape_(Painter, Size);
  }
  QImage Moved(Pixels, QImage::Format_ARGB32_Premultiplied);
  Moved.fill(0);
  {
    QPainter Painter(&Moved);
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.drawImage(Offset_ * PixelRatio, Shape);
  }
  QImage Blurred(Pixels, QImage::Format_ARGB32_Premultiplied);
  Blurred.fill(0);
  {
    QPainter Painter(&Blurred);
    qt_blurImage(&Painter, Moved, BlurRadius_ * PixelRatio, false, true, 0);
  }
  {
    QPainter Painter(&Blurred);
    Painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    Painter.fillRect(Blurred.rect(), Color_);
  }
  Blurred.setDevicePixelRatio(PixelRatio);
  Shadow_ = std::move(Blurred);
  ShadowOrigin_ = Pad.topLeft();
  ShadowSize_ = Size;
  ShadowRatio_ = PixelRatio;
  ShadowValid_ = true;
  ++ShadowRenders_;
}

void TPresentationShapeShadowEffect::draw(QPainter* Painter) {
  const QSize Size = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect().size();
  const qreal PixelRatio = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
  if (!Size.isEmpty() && (BlurRadius_ > 0 || !Offset_.isNull())) {
    if (!ShadowValid_ || ShadowSize_ != Size || ShadowRatio_ != PixelRatio) MakeShadow(Size, PixelRatio);
    Painter->drawImage(ShadowOrigin_, Shadow_);
  }
  // The widget paints itself with its own offset into the device, as with no effect; under the
  // effect's translated painter it would be moved twice. The painter is Qt's for this one draw (its
  // state is put back or the painter ended after it), and the widget's painting leaves it unusable.
  Painter->setWorldTransform(QTransform());
  drawSource(Painter);
}

}  // namespace quillon
