#pragma once

// A drop shadow cast by a widget's shape rather than by everything it paints: the shape (a panel's
// fill and outline, painted by the owner's callback) is blurred once into an image, kept while the
// widget's size, the shadow's colour, offset and blur and the device pixel ratio stay the same, and
// drawn under the widget at each paint. It looks as a QGraphicsDropShadowEffect on the bare shape does.
//
// The widget's own picture (it and its children, rendered once onto a transparent pixmap) is kept
// too and drawn over the shadow at each paint, so an animated background behind the widget repaints
// the background and blends two pictures, never the widget's content. The picture is the one Qt keeps
// for the effect's source (sourcePixmap): Qt drops it when the widget or any widget inside it asks
// for a repaint (update, repaint, a child shown, hidden or moved) or is resized, and the effect then
// renders the widget afresh. A part that changed alone (a row whose highlight came or went) is
// announced with PresentationUpdatePart instead of update(): Qt's picture then stays, the window
// repaints the part's place, and only that part is rendered again into the kept picture and blended.
// Main thread only.

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <functional>

namespace quillon {

class TPresentationShapeShadowEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  // Paints the shape whose shadow is cast, in the widget's coordinates, for a widget of the given size.
  using TShapePainter = std::function<void(QPainter&, QSize)>;

  TPresentationShapeShadowEffect(TShapePainter PaintShape, QObject* Owner);
  ~TPresentationShapeShadowEffect() override;

  void SetShadow(const QColor& Color, QPointF Offset, double BlurRadius);
  QColor Color() const { return Color_; }
  QPointF Offset() const { return Offset_; }
  double BlurRadius() const { return BlurRadius_; }
  // The shape now paints differently (another fill, outline or radius): the shadow is made again.
  void InvalidateShape();
  // How many times the shadow image was made.
  int ShadowRenders() const { return ShadowRenders_; }
  // How many times the widget's own picture was rendered whole, and how many times a part of it.
  int PictureRenders() const { return PictureRenders_; }
  int PartRenders() const { return PartRenders_; }
  // Part (in Source's coordinates; Source is the widget this effect is set on) is rendered again into
  // the kept picture at the next paint, unless the whole picture is rendered then. Asks no repaint.
  void RenderPartAgain(QWidget& Source, const QRect& Part);

  QRectF boundingRectFor(const QRectF& Rect) const override;

 protected:
  void draw(QPainter* Painter) override;

 private:
  void MakeShadow(QSize Size, qreal PixelRatio);
  bool PictureIsCurrent(QSize Size, qreal PixelRatio) const;
  void MakeRoomForPicture(QSize Pixels);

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
  // The widget's picture as Qt rendered it, shared with Qt's pixmap cache while Qt holds it there:
  // once Qt has dropped its copy (the widget changed) this one is no longer shared, and the widget is
  // rendered again whole.
  QPixmap Picture_;
  // What is drawn once a part was rendered again: a copy of Picture_ with the parts rendered since;
  // null while Picture_ is drawn as it is.
  QPixmap Shown_;
  QPoint PictureOrigin_;
  int PictureRenders_ = 0;
  // The parts to render again into Shown_, in the source's coordinates, and the source.
  QRegion PendingParts_;
  QPointer<QWidget> PartSource_;
  int PartRenders_ = 0;
  // What this picture was given in Qt's pixmap cache, in kilobytes.
  qint64 PictureKilobytes_ = 0;
};

// Asks for a repaint of Rect (in Widget's coordinates). Inside a panel with a shape shadow only that
// part of the panel's kept picture is rendered again, over the background as it is then; elsewhere
// (no such panel, or another enabled effect on the way, or the panel is a window) Widget's update.
void PresentationUpdatePart(QWidget& Widget, const QRect& Rect);

}  // namespace quillon
