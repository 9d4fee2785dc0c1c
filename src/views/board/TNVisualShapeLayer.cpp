/*
 * Draws one shape outline with optional fill, stroke and glow as a graphics item that takes no
 * mouse input. SetShapeLook fetches the model's outline, fits it to a rectangle with
 * NVisualFitPath and hands it to SetLook, which stores path and look and works out the bounds.
 * SetGlow changes the glow alone and recomputes the same bounds. paint only reads this stored
 * state.
 */
#include "views/board/TNVisualShapeLayer.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "views/board/TNVisualPlanModel.h"

namespace quillon {
namespace {

// The glow's width in screen pixels; divided by the zoom when painted.
constexpr double kGlowScreenWidth = 12.0;
// The widest the glow may get in board units (at the smallest zoom), for the bounding box.
constexpr double kGlowMaxWidth = 120.0;

QPen LayerPen(const TNVisualShapeLook& Look) {
  // A width of 0 must end here, because Qt would draw such a pen as a one-pixel line.
  if (!Look.Stroke || Look.StrokeWidth <= 0) return Qt::NoPen;
  QPen pen(QColor::fromRgba(Look.StrokeColour), Look.StrokeWidth);
  pen.setJoinStyle(Qt::RoundJoin);
  if (Look.Dash == TNVisualDash::Dashed) pen.setStyle(Qt::DashLine);
  return pen;
}

}  // namespace

TNVisualShapeLayer::TNVisualShapeLayer(QGraphicsItem* Parent) : QGraphicsItem(Parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void TNVisualShapeLayer::SetLook(const QPainterPath& Path, const TNVisualShapeLook& Look) {
  if (Look == look_ && Path == path_) return;
  // Must come before bounds_ changes, since the scene still needs the old rectangle to update its
  // index and repaint the old area.
  prepareGeometryChange();
  path_ = Path;
  look_ = Look;
  // The margin covers the outer half of the widest glow pen: at zoom 0.05 it is 12 / 0.05 = 240
  // wide, so 120 lies outside the outline.
  const double margin = (Look.Stroke ? Look.StrokeWidth : 0) + (glow_.Enabled ? kGlowMaxWidth : 0);
  bounds_ = path_.boundingRect().adjusted(-margin, -margin, margin, margin);
  update();
}

void TNVisualShapeLayer::SetShapeLook(TNVisualPlanModel& Model, TNVisualShapeKey Key, const QRectF& Rect,
                                      const TNVisualShapeLook& Look) {
  // Refits the outline only when the key, rectangle or style generation changed; a mere change of
  // colour or stroke reuses path_.
  if (Key != key_ || Rect != keyRect_ || Model.StyleGeneration() != styleGeneration_) {
    key_ = Key;
    keyRect_ = Rect;
    styleGeneration_ = Model.StyleGeneration();
    SetLook(NVisualFitPath(Model.ShapePath(Key), Rect), Look);
    return;
  }
  SetLook(path_, Look);
}

void TNVisualShapeLayer::SetGlow(const TNVisualGlowLook& Glow) {
  if (Glow == glow_) return;
  prepareGeometryChange();
  glow_ = Glow;
  const double margin = (look_.Stroke ? look_.StrokeWidth : 0) + (glow_.Enabled ? kGlowMaxWidth : 0);
  bounds_ = path_.boundingRect().adjusted(-margin, -margin, margin, margin);
  update();
}

QRectF TNVisualShapeLayer::boundingRect() const { return bounds_; }

void TNVisualShapeLayer::paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget*) {
  if (path_.isEmpty()) return;
  if (glow_.Enabled) {
    const double zoom = Option->levelOfDetailFromTransform(Painter->worldTransform());
    QColor colour = QColor::fromRgba(glow_.Colour);
    // Paints the widest ring first. At zoom 1 the pens are 12, 8 and 4 wide, and their overlapping
    // 0.18 alphas make the glow densest at the outline. At zoom 2 the widths halve in board units,
    // so they stay the same on screen.
    for (int ring = 3; ring >= 1; --ring) {
      colour.setAlphaF(0.18);
      QPen pen(colour, kGlowScreenWidth * ring / 3.0 / std::max(zoom, 0.05));
      pen.setJoinStyle(Qt::RoundJoin);
      Painter->strokePath(path_, pen);
    }
  }
  // A solid fill whose alpha byte is 0 counts as no fill.
  const bool fill = look_.Fill == TNVisualFill::Solid && (look_.FillColour >> 24) != 0;
  const QPen pen = LayerPen(look_);
  if (!fill && pen.style() == Qt::NoPen) return;
  Painter->setPen(pen);
  Painter->setBrush(fill ? QBrush(QColor::fromRgba(look_.FillColour)) : Qt::NoBrush);
  Painter->drawPath(path_);
}

QPainterPath NVisualFitPath(const QPainterPath& Path, const QRectF& Rect) {
  const QRectF box = Path.boundingRect();
  // A box without width or height would mean dividing by zero below; the empty path returned makes
  // paint draw nothing.
  if (box.width() <= 0 || box.height() <= 0 || Rect.isEmpty()) return {};
  QTransform fit;
  // The last call acts on a point first. With a box at (10,10) sized 20x40 and a Rect at (100,50)
  // sized 40x40, point (20,30) moves to (10,20), scales by 2 and 1 to (20,20) and lands on
  // (120,70).
  fit.translate(Rect.left(), Rect.top());
  fit.scale(Rect.width() / box.width(), Rect.height() / box.height());
  fit.translate(-box.left(), -box.top());
  // The style's outlines open with single open strokes ("M0,0 L1,0 M0,0 L0,1") that only span the
  // outline's frame: they count for the fitting above but are not drawn.
  QPainterPath drawn;
  drawn.setFillRule(Path.fillRule());
  const int count = Path.elementCount();
  for (int start = 0; start < count;) {
    // The elements from start up to end form one subpath, running to the next move or the end of
    // the path.
    int end = start + 1;
    while (end < count && Path.elementAt(end).type != QPainterPath::MoveToElement) ++end;
    const bool frameStroke = end - start == 2 && Path.elementAt(start + 1).type == QPainterPath::LineToElement;
    if (!frameStroke) {
      for (int i = start; i < end; ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
          drawn.moveTo(e.x, e.y);
        } else if (e.type == QPainterPath::LineToElement) {
          drawn.lineTo(e.x, e.y);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < end) {
          // Qt stores a cubic curve as three elements, first control point, second control point
          // and end point, so two more are skipped.
          const QPainterPath::Element c2 = Path.elementAt(i + 1);
          const QPainterPath::Element to = Path.elementAt(i + 2);
          drawn.cubicTo(e.x, e.y, c2.x, c2.y, to.x, to.y);
          i += 2;
        }
      }
    }
    start = end;
  }
  return fit.map(drawn);
}

}  // namespace quillon
