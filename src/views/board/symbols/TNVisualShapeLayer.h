#pragma once

// One drawn part of a board symbol: a path fitted into the part's rectangle, filled and stroked as
// its look says, with an optional selection glow behind it. The symbol items are made of these
// (body, marks, border) as child items. A layer takes no mouse input unless a subclass says so
// (TNVisualClickObject); its shape() is its path, so a click layer's hit test is the outline.
//
// Cost: the first paint after a change fills and strokes one cached path (the glow strokes it once
// more); later paints at the same zoom blend the layer's raster (TNVisualRaster). Threads: main
// thread only.

#include <QGraphicsItem>
#include <QPainterPath>

#include "views/board/symbols/NVisualSymbolLook.h"
#include "views/board/symbols/TNVisualRaster.h"

namespace quillon {

class TNVisualPlanModel;

class TNVisualShapeLayer : public QGraphicsItem {
 public:
  explicit TNVisualShapeLayer(QGraphicsItem* Parent);

  // Path: already fitted into the layer's coordinates (the symbol's top-left corner is the origin).
  void SetLook(const QPainterPath& Path, const TNVisualShapeLook& Look);
  // The style outline Key fitted into Rect; the fitted path is kept until the key, the rectangle or
  // the style (Model's style generation) changes.
  void SetShapeLook(TNVisualPlanModel& Model, TNVisualShapeKey Key, const QRectF& Rect, const TNVisualShapeLook& Look);
  // The selection glow: a soft halo of Colour around the outline, about 6 screen pixels wide.
  void SetGlow(const TNVisualGlowLook& Glow);
  const TNVisualShapeLook& Look() const { return look_; }
  const QPainterPath& Path() const { return path_; }

  QRectF boundingRect() const override;
  QPainterPath shape() const override { return path_; }
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

 private:
  QPainterPath path_;
  TNVisualShapeLook look_;
  TNVisualGlowLook glow_;
  QRectF bounds_;
  TNVisualShapeKey key_ = TNVisualShapeKey::None;
  QRectF keyRect_;
  uint32_t styleGeneration_ = 0;
  TNVisualRaster raster_;
};

}  // namespace quillon
