/*
 * Keeps one outline with its look and glow, and paints them through a raster. The setters return
 * early when nothing changed; otherwise they announce the geometry change, store the new values,
 * recompute the bounds, drop the raster and ask for a repaint. Painting hands the raster a drawing
 * routine, which runs only when no finished image can be blended.
 */
#include "views/board/symbols/TNVisualShapeLayer.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

#include "views/board/symbols/NVisualShapePainter.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {
namespace {

// The glow's width in screen pixels; divided by the zoom when painted.
constexpr double kGlowScreenWidth = 12.0;
// The widest the glow may get in board units (at the smallest zoom), for the bounding box.
constexpr double kGlowMaxWidth = 120.0;

}  // namespace

TNVisualShapeLayer::TNVisualShapeLayer(QGraphicsItem* Parent) : QGraphicsItem(Parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void TNVisualShapeLayer::SetLook(const QPainterPath& Path, const TNVisualShapeLook& Look) {
  if (Look == look_ && Path == path_) return;
  // The scene must hear of the change while boundingRect() still returns the old bounds, or its
  // index goes stale.
  prepareGeometryChange();
  path_ = Path;
  look_ = Look;
  // The full stroke width is added, not half, to leave room for mitred corners. A stroke of 2 with
  // the glow on gives a margin of 122.
  const double margin = (Look.Stroke ? Look.StrokeWidth : 0) + (glow_.Enabled ? kGlowMaxWidth : 0);
  bounds_ = path_.boundingRect().adjusted(-margin, -margin, margin, margin);
  raster_.Invalidate();
  update();
}

void TNVisualShapeLayer::SetShapeLook(TNVisualPlanModel& Model, TNVisualShapeKey Key, const QRectF& Rect,
                                      const TNVisualShapeLook& Look) {
  // Fitting the outline is needed only when one of these three differs. A mere colour change falls
  // through to the last line and reuses the fitted path.
  if (Key != key_ || Rect != keyRect_ || Model.StyleGeneration() != styleGeneration_) {
    key_ = Key;
    keyRect_ = Rect;
    styleGeneration_ = Model.StyleGeneration();
    SetLook(NVisualShapePath(Model.GetStyleSettings(), Key, Rect), Look);
    return;
  }
  SetLook(path_, Look);
}

void TNVisualShapeLayer::SetGlow(const TNVisualGlowLook& Glow) {
  if (Glow == glow_) return;
  prepareGeometryChange();
  glow_ = Glow;
  // Same sum as in SetLook, so the bounds come out alike whichever setter runs last.
  const double margin = (look_.Stroke ? look_.StrokeWidth : 0) + (glow_.Enabled ? kGlowMaxWidth : 0);
  bounds_ = path_.boundingRect().adjusted(-margin, -margin, margin, margin);
  raster_.Invalidate();
  update();
}

QRectF TNVisualShapeLayer::boundingRect() const { return bounds_; }

void TNVisualShapeLayer::paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) {
  if (path_.isEmpty()) return;
  // The top byte of the colour is its alpha; at 0 the fill would be invisible.
  const bool fill = look_.Fill == TNVisualFill::Solid && (look_.FillColour >> 24) != 0;
  if (!glow_.Enabled && !fill && !look_.Stroke) return;
  // The floor bounds the glow: at 0.05 its widest pen is 12 / 0.05 = 240 board units, of which
  // half, 120, lies outside the path. That is kGlowMaxWidth, so the two must change together.
  const double zoom = std::max(Option->levelOfDetailFromTransform(Painter->worldTransform()), 0.05);
  // What the glow's widest ring and the outline (a mitred corner reaches a full width out) cover.
  const double margin = (glow_.Enabled ? kGlowScreenWidth / zoom : 0) + (look_.Stroke ? look_.StrokeWidth : 0) + 1;
  raster_.Paint(*Painter, Widget, path_.controlPointRect().adjusted(-margin, -margin, margin, margin),
                [&](QPainter& Drawn) {
                  if (glow_.Enabled) {
                    QColor colour = QColor::fromRgba(glow_.Colour);
                    // Pens of 12, 8 and 4 screen pixels overlap, each at 18 percent, so the glow
                    // builds up to about 45 percent beside the outline and fades outwards.
                    for (int ring = 3; ring >= 1; --ring) {
                      colour.setAlphaF(0.18);
                      QPen pen(colour, kGlowScreenWidth * ring / 3.0 / zoom);
                      pen.setJoinStyle(Qt::RoundJoin);
                      const double width = pen.widthF();
                      NVisualPaintInBands(Drawn, path_.controlPointRect().adjusted(-width, -width, width, width),
                                          [&] { Drawn.strokePath(path_, pen); });
                    }
                  }
                  // Drawn after the glow, so that the shape covers the part of the rings that
                  // falls inside it.
                  if (fill || look_.Stroke) NVisualPaintShape(Drawn, path_, look_);
                });
}

}  // namespace quillon
