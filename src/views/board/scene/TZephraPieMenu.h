#pragma once

// The board's add menu: a hexagonal ring of six 60-degree segments (External, Risk, Milestone,
// Checkpoint, Activity, Start) around a small centre hexagon. Activate opens it at a surface point
// (it grows out of the point, then the segments swing into place and show their symbols and
// captions); the segment under the pointer is drawn solid, the others with a fading gradient; a
// left press and release on a segment reports its result through OnClick, a release on the centre
// reports ZephraPie_ABORT. The menu keeps its size on screen at any zoom.
//
// Layout: at full size the ring's outer radius is 100 units. Each symbol is fitted into a square of
// SymbolBoxSide units (the style's size and scale give its proportions and may make it smaller),
// and symbol and caption stack upright on their wedge's middle line, the caption on the side
// towards the menu's horizontal middle, where a wedge is widest: below the symbol in the upper
// half, above it in the lower half. The style's symbol and caption offsets were tuned for a
// different placement and would push captions out of their wedges, so they are not applied.
//
// Coordinates: the item's origin is the menu's centre. Lifetime: the animations are the item's
// QObject children. Threads: main thread only.

#include <QGraphicsObject>
#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <functional>

#include "core/config/TNVisualPlanModelStyle.h"
#include "views/board/scene/TNVisualPlanModelTypes.h"

class QVariantAnimation;

namespace quillon {

class TZephraPieMenu final : public QGraphicsObject {
  Q_OBJECT

 public:
  explicit TZephraPieMenu(const TNVisualPlanModelStyle& Style);

  // Opens the menu centred at (X, Y) of the surface; Zoom: the board's current zoom.
  void Activate(float X, float Y, float Zoom);
  void Deactivate();
  QPointF Centre() const { return pos(); }
  double Diameter() const { return diameter_; }
  // 0 idle, 1 opening or open, 2 closing.
  int AniState() const { return aniState_; }
  // The segment's rotation in degrees (clockwise on screen).
  double SegmentAngle(int Index) const { return angles_.at(static_cast<size_t>(Index)); }

  std::function<void(TZephraPieMenuResult Result)> OnClick;

  // The side of the square a segment's symbol is fitted into, in units of the open menu.
  static constexpr double SymbolBoxSide = 24;
  // Once open and swung into place (ring radius 100, centre at the origin): segment Index's symbol
  // box, its caption's box and the outline of its wedge.
  QRectF SymbolBox(int Index) const;
  QRectF CaptionBox(int Index) const;
  QPolygonF WedgeOutline(int Index) const;
  // The symbol's fill: the style's, or white at the style's opacity where that colour would vanish
  // on its segment.
  uint32_t SymbolColour(int Index) const;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* Event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* Event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* Event) override;

 private:
  struct TSegment {
    QString Caption;
    TZephraPieMenuResult Result;
    uint32_t Colour;
    QPainterPath Symbol;  // fitted, centred on the origin
    QPainterPath SymbolL2;
    uint32_t SymbolColour;
    uint32_t SymbolLineColour;
    bool SymbolLines;
    uint32_t SymbolL2Colour;
    double StopAngle;
    double StartAngle;
    QRectF SymbolBox;   // open and in place, see SymbolBox()
    QRectF CaptionBox;  // likewise
  };
  void SetDiameter(double Diameter);
  void DiameterFinished();

  TNVisualPlanModelStyle style_;
  std::array<TSegment, 6> segments_;
  std::array<double, 6> angles_{};
  QPainterPath segmentPath_;
  QPainterPath centreHex_;
  QFont captionFont_;
  double diameter_ = 200;
  int aniState_ = 0;
  bool labelsVisible_ = true;
  bool mouseArmed_ = false;
  TZephraPieMenuResult hovered_ = TZephraPieMenuResult::ZephraPie_ABORT;
  QVariantAnimation* radiusAni_;
  QVariantAnimation* segmentsAni_;
};

}  // namespace quillon
