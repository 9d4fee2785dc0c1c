#pragma once

// The activity's animated circle: it grows or shrinks to the diameter its look asks for (0.5 s,
// easing out), filled solidly, with a radial gradient or not at all, and draws the pie mode's
// work-left wedge. In normal mode it shrinks to the ball and hides, and then runs the completion
// action its owner handed to ChangeTo.
//
// Cost: while it rests it is kept as a raster (TNVisualRaster); while it grows it is drawn anew.
//
// Lifetime: the animation is this item's QObject child and the completion action is kept here, so
// neither can run once the item (and the symbol owning it) is gone. Threads: main thread only.

#include <QGraphicsObject>

#include <functional>

#include "views/board/symbols/NVisualActAppearance.h"
#include "views/board/symbols/TNVisualRaster.h"

class QVariantAnimation;

namespace quillon {

class TNVisualCircleItem final : public QGraphicsObject {
  Q_OBJECT

 public:
  explicit TNVisualCircleItem(QGraphicsItem* Parent);

  // Animates from the current diameter to the look's; OnDone runs when the animation has ended.
  void ChangeTo(const TNVisualCircleLook& Look, const TNVisualPieLook& Pie, std::function<void()> OnDone);
  double Diameter() const { return diameter_; }
  // The look the circle animates towards (or shows).
  const TNVisualCircleLook& Look() const { return look_; }
  const TNVisualPieLook& Pie() const { return pie_; }
  QVariantAnimation* Animation() const { return animation_; }

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

 private:
  void SetDiameter(double Diameter);
  void Finished();
  void Draw(QPainter& Painter) const;

  TNVisualCircleLook look_;
  TNVisualPieLook pie_;
  double diameter_ = 0;
  QVariantAnimation* animation_;
  std::function<void()> onDone_;
  bool hideWhenDone_ = false;
  bool first_ = true;
  TNVisualRaster raster_;
};

}  // namespace quillon
