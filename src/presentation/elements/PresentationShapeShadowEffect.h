#pragma once

// A drop shadow cast by a widget's shape rather than by everything it paints: the shape (a panel's
// fill and outline, painted by the owner's callback) is blurred once into an image, kept while the
// widget's size, the shadow's colour, offset and blur and the device pixel ratio stay the same, and
// drawn under the widget at each paint. The widget and its children then paint straight onto the
// window as without an effect, so a repaint of a small part costs only that part. It looks as a
// QGraphicsDropShadowEffect on the bare shape does. Main thread only.

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <functional>

namespace quillon {

class TPresentationShapeShadowEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  // Paints the shape whose shadow is cast, in the widget's coordinates, for a widget of the given size.
  using TShapePainter = std::function<void(QPainter&, QSize)>;

  TPresentationShapeShadowEffect(TShapePainter PaintShape, QObject* Owner);

  void SetShadow(const QColor& Color, QPointF Offset, double BlurRadius);
  QColor Color() const { return Color_; }
  QPointF Offset() const { return Offset_; }
  double BlurRadius() const { return BlurRadius_; }
  // The shape now paints differently (another fill, outline or radius): the shadow is made again.
  void InvalidateShape();
  // How many times the shadow image was made.
  int ShadowRenders() const { return ShadowRenders_; }

  QRectF boundingRectFor(const QRectF& Rect) const override;

 protected:
  void draw(QPainter* Painter) override;

 private:
  void MakeShadow(QSize Size, qreal PixelRatio);

  TShapePainter PaintShape_;
  QColor Color_ = QColor(63, 63, 63, 180);
  QPointF Offset_ = QPointF(8, 8);
  double BlurRadius_ = 1;
  // The cached shadow and what it was made for.
  QImage Shadow_;
  QPointF ShadowOrigin_;
  QSize ShadowSize_;
  qreal ShadowRatio_ = 0;
  bool ShadowValid_ = false;
  int ShadowRenders_ = 0;
};

}  // namespace quillon
