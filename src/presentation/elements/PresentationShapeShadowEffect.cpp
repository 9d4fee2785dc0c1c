#include "presentation/elements/PresentationShapeShadowEffect.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillon {
namespace {

// The shadow Qt's drop shadow casts from Shape (the shape painted with room around it for the
// offset and the blur), tinted with Color, on a picture of Shape's size: drawn once through that
// effect, by its public face, with the shadow cast so far to the right that none of the shape lies
// over it, and that part of the scene taken.
QImage CastLikeQtShadow(const QImage& Shape, QPointF Offset, qreal Radius, const QColor& Color) {
  // Even: Qt's blur halves the picture first, pairing pixels from its left edge, and the pairs must
  // fall as they would with the shadow where it belongs.
  const qreal Away = 2 * std::ceil((Shape.width() + 4 * std::max<qreal>(Radius, 0) + 16) / 2);
  QGraphicsScene Scene;
  QGraphicsPixmapItem* Item = Scene.addPixmap(QPixmap::fromImage(Shape));
  auto* Shadow = new QGraphicsDropShadowEffect;
  Shadow->setColor(Color);
  Shadow->setBlurRadius(Radius);
  Shadow->setOffset(Offset + QPointF(Away, 0));
  Item->setGraphicsEffect(Shadow);  // the item owns the effect
  // The scene is drawn whole (an item is drawn only where its own shape is asked for), the shadow's
  // part then taken.
  const QSize Whole(static_cast<int>(Away) + Shape.width(), Shape.height());
  QImage Drawn(Whole, QImage::Format_ARGB32_Premultiplied);
  Drawn.fill(0);
  {
    QPainter Painter(&Drawn);
    Scene.render(&Painter, QRectF(Drawn.rect()), QRectF(Drawn.rect()), Qt::IgnoreAspectRatio);
  }
  return Drawn.copy(QRect(QPoint(static_cast<int>(Away), 0), Shape.size()));
}

// What the kept pictures of all shadow effects take in Qt's pixmap cache, in kilobytes. Main thread only.
qint64 PicturesKilobytes = 0;
// Qt's own default room for everything else in the cache.
constexpr qint64 kOtherPixmapsKilobytes = 10240;
constexpr qint64 kMostKilobytes = 1 << 20;

}  // namespace

TPresentationShapeShadowEffect::TPresentationShapeShadowEffect(TShapePainter PaintShape, QObject* Owner)
    : QGraphicsEffect(Owner), PaintShape_(std::move(PaintShape)) {}

TPresentationShapeShadowEffect::~TPresentationShapeShadowEffect() { PicturesKilobytes -= PictureKilobytes_; }

void TPresentationShapeShadowEffect::MakeRoomForPicture(QSize Pixels) {
  // A cache too small for all the pictures on screen would drop one at each insertion, and every
  // frame would render them all again. The limit is only raised, never lowered.
  PicturesKilobytes -= PictureKilobytes_;
  PictureKilobytes_ = static_cast<qint64>(Pixels.width()) * Pixels.height() * 4 / 1024 + 1;
  PicturesKilobytes += PictureKilobytes_;
  const qint64 Wanted = std::min(kOtherPixmapsKilobytes + PicturesKilobytes, kMostKilobytes);
  if (QPixmapCache::cacheLimit() < Wanted) QPixmapCache::setCacheLimit(static_cast<int>(Wanted));
}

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
  // Qt's drop shadow over a picture of the bare shape, padded to the shadow's reach: the shape
  // moved by the offset, its alpha blurred, then tinted with the colour.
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
  QImage Blurred = CastLikeQtShadow(Shape, Offset_ * PixelRatio, BlurRadius_ * PixelRatio, Color_);
  Blurred.setDevicePixelRatio(PixelRatio);
  Shadow_ = std::move(Blurred);
  ShadowOrigin_ = Pad.topLeft();
  ShadowSize_ = Size;
  ShadowRatio_ = PixelRatio;
  ShadowValid_ = true;
  ++ShadowRenders_;
}

bool TPresentationShapeShadowEffect::PictureIsCurrent(QSize Size, qreal PixelRatio) const {
  // Shared means Qt's cache still holds the picture, so nothing inside the widget asked to repaint.
  return !Picture_.isNull() && !Picture_.isDetached() && Picture_.devicePixelRatio() == PixelRatio &&
         Picture_.deviceIndependentSize().toSize() == Size;
}

void TPresentationShapeShadowEffect::RenderPartAgain(QWidget& Source, const QRect& Part) {
  if (PartSource_ != &Source) PendingParts_ = QRegion();
  PartSource_ = &Source;
  PendingParts_ += Part & Source.rect();
}

void TPresentationShapeShadowEffect::draw(QPainter* Painter) {
  const QSize Size = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect().size();
  const qreal PixelRatio = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
  if (!Size.isEmpty() && (BlurRadius_ > 0 || !Offset_.isNull())) {
    if (!ShadowValid_ || ShadowSize_ != Size || ShadowRatio_ != PixelRatio) MakeShadow(Size, PixelRatio);
    Painter->drawImage(ShadowOrigin_, Shadow_);
  }
  if (Size.isEmpty()) return;
  if (!PictureIsCurrent(Size, PixelRatio)) {
    // Dropped first, so that the cache's room is not counted twice and the old pictures freed.
    Picture_ = QPixmap();
    Shown_ = QPixmap();
    MakeRoomForPicture(Size * PixelRatio);
    Picture_ = sourcePixmap(Qt::LogicalCoordinates, &PictureOrigin_, QGraphicsEffect::NoPad);
    PendingParts_ = QRegion();
    ++PictureRenders_;
  } else if (!PendingParts_.isEmpty() && PartSource_ && PartSource_->graphicsEffect() == this) {
    // The parts cleared and rendered again as the source renders its picture (itself and its
    // children, no window ground). Called while Qt paints through this effect, so the source paints
    // plainly and not through the effect again. The first part copies the picture away from Qt's,
    // which must stay shared with Qt's cache alone to tell whether Qt dropped it.
    const QRegion Parts = PendingParts_;
    PendingParts_ = QRegion();
    if (Shown_.isNull()) {
      Shown_ = Picture_.copy();
      Shown_.setDevicePixelRatio(Picture_.devicePixelRatio());
    }
    {
      QPainter Clear(&Shown_);
      Clear.setCompositionMode(QPainter::CompositionMode_Source);
      Clear.setClipRegion(Parts.translated(-PictureOrigin_));
      Clear.fillRect(Parts.boundingRect().translated(-PictureOrigin_), Qt::transparent);
    }
    PartSource_->render(&Shown_, Parts.boundingRect().topLeft() - PictureOrigin_, Parts, QWidget::DrawChildren);
    ++PartRenders_;
  }
  PendingParts_ = QRegion();
  Painter->drawPixmap(PictureOrigin_, Shown_.isNull() ? Picture_ : Shown_);
}

void PresentationUpdatePart(QWidget& Widget, const QRect& Rect) {
  // The nearest panel with an enabled shape shadow; a disabled effect on the way paints plainly.
  QWidget* Panel = nullptr;
  TPresentationShapeShadowEffect* Effect = nullptr;
  for (QWidget* W = &Widget; W != nullptr && !W->isWindow(); W = W->parentWidget()) {
    QGraphicsEffect* Any = W->graphicsEffect();
    if (Any == nullptr || !Any->isEnabled()) continue;
    Effect = qobject_cast<TPresentationShapeShadowEffect*>(Any);
    if (Effect != nullptr) Panel = W;
    break;
  }
  if (Panel == nullptr || Panel->parentWidget() == nullptr || !Widget.isVisible()) {
    Widget.update(Rect);
    return;
  }
  const QRect InPanel = QRect(Widget.mapTo(Panel, Rect.topLeft()), Rect.size()) & Panel->rect();
  if (InPanel.isEmpty()) return;
  Effect->RenderPartAgain(*Panel, InPanel);
  // The window repaints the part's place; Qt's picture of the panel stays, as it does when the
  // background behind the panel changes.
  Panel->parentWidget()->update(InPanel.translated(Panel->pos()));
}

}  // namespace quillon
