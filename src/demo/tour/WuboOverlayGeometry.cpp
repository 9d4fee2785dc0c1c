#include "demo/tour/WuboOverlayGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QString>
#include <QTransform>

#include "demo/tour/WuboShapePaths.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

constexpr double kBubbleMargin = 6;
constexpr double kBubbleRadius = 15;
constexpr double kHighlightRadius = 15;
constexpr double kButtonSize = 20;
// Room kept between a dialog or caption and the host's edge: the bubble's margin and its stroke.
constexpr double kWindowInset = 10;

// Start and size of a span [Start, Start + Size) kept within [kWindowInset, Extent - kWindowInset]:
// shrunk to the room first, then moved in from the edge it crosses (the far edge gives way to the
// near one when there is no room at all).
std::pair<double, double> FitSpan(double Start, double Size, double Extent, bool MayShrink) {
  const double room = std::max(Extent - 2 * kWindowInset, 0.0);
  if (MayShrink) Size = std::min(Size, room);
  Start = std::min(Start, Extent - kWindowInset - Size);
  Start = std::max(Start, kWindowInset);
  return {Start, Size};
}

// Exactly -1 centres, below -1 counts from the far edge.
double Place(double value, double extent, double size) {
  if (value == -1) return (extent - size) / 2;
  if (value < -1) return extent + value;
  return value;
}

// A negative value counts from the far edge.
double FromEdge(double value, double extent) { return value < 0 ? extent + value : value; }

}  // namespace

QSizeF WuboHostArea(QSizeF Host, const TWuboStep& Step) {
  const double w = Step.MaxX > 0 ? std::min(Host.width(), static_cast<double>(Step.MaxX)) : Host.width();
  const double h = Step.MaxY > 0 ? std::min(Host.height(), static_cast<double>(Step.MaxY)) : Host.height();
  return {w, h};
}

QRectF WuboDialogRect(QSizeF Host, const TWuboStep& Step, bool Activating) {
  const QSizeF area = WuboHostArea(Host, Step);
  const double w = Activating ? 100 : Step.Dialog.witdth;
  const double h = Activating ? 50 : Step.Dialog.height;
  // The place is measured with the step's own size, so the small panel grows in where the dialog
  // will stand.
  const double x = Place(Step.Dialog.left, area.width(), Step.Dialog.witdth);
  const double y = Place(Step.Dialog.top, area.height(), Step.Dialog.height);
  return {x, y, w, h};
}

QRectF WuboFitDialogRect(QSizeF Host, const QRectF& Dialog) {
  const auto [x, w] = FitSpan(Dialog.x(), Dialog.width(), Host.width(), true);
  const auto [y, h] = FitSpan(Dialog.y(), Dialog.height(), Host.height(), true);
  return {x, y, w, h};
}

std::optional<QPainterPath> WuboHighlightOutline(QSizeF Host, const TWuboStep& Step, double F) {
  if (!Step.Has(TWuboElement::WUBO_HIGHLIGHT)) return std::nullopt;
  const QSizeF area = WuboHostArea(Host, Step);
  const TWuboHighlightData& h = Step.HighLight;
  const double g = h.pulse * F;
  if (h.IsCircle) {
    const double cx = FromEdge(h.CenterX, area.width());
    const double cy = FromEdge(h.CenterY, area.height());
    // A small negative diameter lights the whole space right of and below the centre, less |d| from
    // the right and bottom edges (the planning board's plan beside its tree): a circle inside that
    // space would leave its corners dark and cut the plan's edges.
    if (h.Diameter < 0 && h.Diameter > -10)
      return WuboRoundedRectPath(Host, Step.MaxX, Step.MaxY, cx - g / 2, cy - g / 2,
                                 area.width() - cx + h.Diameter + g, area.height() - cy + h.Diameter + g,
                                 kHighlightRadius);
    // The circle measures a larger negative diameter against the whole host.
    return WuboCirclePath(Host, cx, cy, h.Diameter + g);
  }
  // The pulse grows the rectangle by g on every axis. A size measured from the far edge is resolved
  // first: grown as a negative number it would turn positive and mean a tiny rectangle instead.
  const double left = FromEdge(h.left, area.width());
  const double top = FromEdge(h.top, area.height());
  const double width = h.witdth < 0 ? area.width() - left + h.witdth : h.witdth;
  const double height = h.height < 0 ? area.height() - top + h.height : h.height;
  return WuboRoundedRectPath(Host, Step.MaxX, Step.MaxY, left - g / 2, top - g / 2, width + g, height + g,
                             kHighlightRadius);
}

TWuboStepAction WuboStepAction(const TWuboStep& Step) {
  switch (Step.id) {
    case 122:  // "Click here": the next page's button in the bar
    case 296:
    case 334:
    case 512:
    case 638:
    case 720:
    case 802:  // choose the project in the data page's tree
    case 900:  // the tour's switch and "Reset History"
      return TWuboStepAction::Click;
    case 266:  // double-click a project in the board's tree to open it
      return TWuboStepAction::DoubleClick;
    case 402:  // drag a priority point up or down
      return TWuboStepAction::Drag;
    default:
      return TWuboStepAction::None;
  }
}

QRegion WuboActionRegion(QSizeF Host, const TWuboStep& Step) {
  if (WuboStepAction(Step) == TWuboStepAction::None) return {};
  const std::optional<QPainterPath> outline = WuboHighlightOutline(Host, Step, 0);
  if (!outline) return {};
  // Half the ring's width: the ring is stroked 5 wide on the outline.
  constexpr int kRingInside = 3;
  const QRect inside = outline->boundingRect().toAlignedRect().adjusted(kRingInside, kRingInside, -kRingInside,
                                                                        -kRingInside);
  if (inside.isEmpty()) return {};
  const bool round = Step.HighLight.IsCircle && Step.HighLight.Diameter > 0;
  return QRegion(inside, round ? QRegion::Ellipse : QRegion::Rectangle);
}

QPainterPath WuboBubblePath(const QRectF& Panel) {
  return WuboRoundedRectPath(QSizeF(), 0, 0, Panel.x() - kBubbleMargin, Panel.y() - kBubbleMargin,
                             Panel.width() + 2 * kBubbleMargin, Panel.height() + 2 * kBubbleMargin, kBubbleRadius);
}

QPainterPath WuboBubblePointer(const QRectF& Panel) {
  QPainterPath pointer;
  pointer.moveTo(Panel.x() - 38, Panel.y());
  pointer.lineTo(Panel.x() - 10, Panel.y() + 5);
  pointer.lineTo(Panel.x() - 10, Panel.y() + 30);
  pointer.closeSubpath();
  return pointer;
}

QRectF WuboExitButtonRect(const QRectF& Panel) {
  return {Panel.right() - kButtonSize + 2, Panel.y() - 2, kButtonSize, kButtonSize};
}

QRectF WuboMenuButtonRect(const QRectF& Panel) {
  return {Panel.right() - 2 * kButtonSize - 2, Panel.y() - 2, kButtonSize, kButtonSize};
}

TWuboHintPlacement WuboHintPlacement(QSizeF Host, const TWuboStep& Step) {
  TWuboHintPlacement placement;
  if (Step.Hint.HintStyle == "WhiteBoardArrowR") placement.Side = TWuboHintSide::Right;
  else if (Step.Hint.HintStyle == "WhiteBoardArrowL") placement.Side = TWuboHintSide::Left;
  else return placement;
  const QSizeF area = WuboHostArea(Host, Step);
  const double left = Step.Hint.left < -1 ? area.width() + Step.Hint.left : Step.Hint.left;
  const double top = Step.Hint.top < -1 ? area.height() + Step.Hint.top : Step.Hint.top;
  placement.Point = {left, top};
  placement.Vector = {Step.Hint.witdth, Step.Hint.height};
  placement.CaptionX = left + Step.Hint.witdth;
  placement.CaptionTop = top + Step.Hint.height;
  return placement;
}

TWuboHintPlacement WuboFitHintCaption(QSizeF Host, TWuboHintPlacement Placement, double CaptionWidth, double Ascent,
                                      double Descent, double LineHeight) {
  if (Placement.Side == TWuboHintSide::None) return Placement;
  const double left = Placement.Side == TWuboHintSide::Right ? Placement.CaptionX : Placement.CaptionX - CaptionWidth;
  const double top = Placement.CaptionTop + LineHeight / 2 - Ascent;
  const double dx = FitSpan(left, CaptionWidth, Host.width(), false).first - left;
  const double dy = FitSpan(top, Ascent + Descent, Host.height(), false).first - top;
  Placement.CaptionX += dx;
  Placement.CaptionTop += dy;
  Placement.Vector += QSizeF(dx, dy);
  return Placement;
}

TWuboHintPlacement WuboKeepCaptionOffBubble(QSizeF Host, TWuboHintPlacement Placement, const QRectF& Panel,
                                            double CaptionWidth, double Ascent, double Descent, double LineHeight) {
  if (Placement.Side == TWuboHintSide::None) return Placement;
  const double left = Placement.Side == TWuboHintSide::Right ? Placement.CaptionX : Placement.CaptionX - CaptionWidth;
  const double top = Placement.CaptionTop + LineHeight / 2 - Ascent;
  const double height = Ascent + Descent;
  // The bubble with its margin and half its edge's stroke, and a little air.
  constexpr double kAir = 4;
  const QRectF bubble = Panel.adjusted(-kBubbleMargin - 3, -kBubbleMargin - 3, kBubbleMargin + 3, kBubbleMargin + 3);
  if (!QRectF(left, top, CaptionWidth, height).intersects(bubble)) return Placement;
  const double up = bubble.top() - kAir - height - top;
  const double down = bubble.bottom() + kAir - top;
  const bool upFits = top + up >= kWindowInset;
  const bool downFits = top + down + height <= Host.height() - kWindowInset;
  if (!upFits && !downFits) return Placement;
  const double dy = upFits && (!downFits || -up <= down) ? up : down;
  Placement.CaptionTop += dy;
  Placement.Vector += QSizeF(0, dy);
  return Placement;
}

QPainterPath WuboHintArrowPath(double Left, double Top, double Width, double Height, double D) {
  static const QPainterPath head =
      SvgPathToPainterPath(u"M0,0 c10,-5 20,-20 20,-20 c-5,20 -5,20 0,40 c0,-5 -15,-15 -18,-16");
  const double angle = std::atan2(Height, (Width - D) / 2);
  const double length = std::hypot(Width, Height);
  const double s = length < 60 ? length / 60 : 1;

  QPainterPath arrow;
  const QPointF start(Left + Width - D, Top + Height);
  arrow.moveTo(start);
  arrow.cubicTo(start + QPointF((D - Width) / 2, 0), start + QPointF((D - Width) * 0.7, 0),
                start + QPointF(D - Width, -Height));

  QTransform place;
  place.translate(Left, Top);
  place.rotateRadians(angle);
  place.scale(s, s);
  const QPainterPath turned = place.map(head);
  // The head without its first move: it goes on from the tail's end, which is its first point.
  for (int i = 1; i + 2 < turned.elementCount(); i += 3) {
    const QPainterPath::Element c1 = turned.elementAt(i);
    const QPainterPath::Element c2 = turned.elementAt(i + 1);
    const QPainterPath::Element end = turned.elementAt(i + 2);
    arrow.cubicTo(QPointF(c1.x, c1.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
  }
  return arrow;
}

}  // namespace quillon
