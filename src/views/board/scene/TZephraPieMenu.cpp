/*
 * Builds, animates and paints a ring of six wedges and turns pointer events into a result for
 * OnClick. The constructor works out each wedge's symbol and caption geometry once, for a ring of
 * radius 100, and paint scales it by the current diameter. Opening runs two animations in turn:
 * radiusAni_ drives diameter_, then DiameterFinished starts segmentsAni_, which drives angles_ to
 * their resting values. Closing runs radiusAni_ down and hides the item. Both directions end in
 * DiameterFinished, which tells them apart by aniState_, so that state is set before radiusAni_
 * starts.
 */
#include "views/board/scene/TZephraPieMenu.h"

#include <QFont>
#include <QFontMetricsF>
#include <QtMath>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/symbols/NVisualSymbolLook.h"
#include "views/board/symbols/NVisualShapePainter.h"

namespace quillon {
namespace {

// Layout of the open menu, in units of a ring of radius 100.
constexpr int kCaptionPixelSize = 10;
constexpr double kCaptionGap = 2;
// Out from the centre to the middle of a symbol-and-caption stack: the upright wedges (Start at the
// top, Milestone at the bottom) narrow towards the centre, where their captions sit, so their
// stacks lie further out.
constexpr double kStackRadiusUpright = 65;
constexpr double kStackRadiusSide = 62;

// A symbol in (nearly) its segment's own colour would vanish on it: it is drawn white instead, at
// its own opacity.
uint32_t SymbolColourOn(uint32_t Segment, uint32_t Symbol) {
  int difference = 0;
  // Takes the largest gap among red, green and blue; alpha is left out of the comparison.
  for (const int shift : {16, 8, 0})
    difference = std::max(difference, std::abs(static_cast<int>((Segment >> shift) & 0xFFU) -
                                               static_cast<int>((Symbol >> shift) & 0xFFU)));
  constexpr int kTooClose = 48;
  // Segment 0xFF204060 with symbol 0x80305070 differs by 16 in each channel, so the result is
  // 0x80FFFFFF: white, with the symbol's alpha kept.
  return difference <= kTooClose ? (Symbol & 0xFF000000U) | 0x00FFFFFFU : Symbol;
}

// A symbol outline centred on the origin, Width x Height units.
QRectF CentredBox(double Width, double Height) { return {-Width / 2, -Height / 2, Width, Height}; }

}  // namespace

TZephraPieMenu::TZephraPieMenu(const TNVisualPlanModelStyle& Style)
    : style_(Style), radiusAni_(new QVariantAnimation(this)), segmentsAni_(new QVariantAnimation(this)) {
  using enum TZephraPieMenuResult;
  using enum TNVisualShapeKey;
  const auto& s = style_;
  struct TRow {
    const char* Caption;
    TZephraPieMenuResult Result;
    uint32_t Colour;
    TNVisualShapeKey Shape;
    double Width, Height;
    uint32_t SymbolColour;
    double Stop, Start;
  };
  // The row order is also the index into the style's PieSymbol arrays, so the two must stay in
  // step. Stop is the resting rotation, in steps of 60 degrees. Start is shared by three rows each
  // (60 or -120), so the wedges begin as two piles and fan out from there.
  const TRow rows[6] = {
      {"External", ZephraPie_EXTACT, s.HexSegColorExtAct, ExtActShape, s.BallWidth, s.BallHeigth, s.DefaultColor, 180, 60},
      {"Risk", ZephraPie_DISKRISK, s.HexSegColorRisk, DiscRiskDoneShape, s.DiscRiskWidth, s.DiscRiskHeigth,
       s.DiscRiskBorderColor, 120, 60},
      {"Milestone", ZephraPie_MILESTONE, s.HexSegColorMilestone, MilestoneShape, s.MilestoneWidth, s.MilestoneHeigth,
       s.DeadlineColor, 60, 60},
      {"Checkpoint", ZephraPie_CHECKPOINT, s.HexSegColorCheckpoint, MilestoneShape, s.MilestoneWidth, s.MilestoneHeigth,
       s.TollgateColor, 0, -120},
      {"Activity", ZephraPie_ACTIVITY, s.HexSegColorAct, ActShape, s.BallWidth, s.BallHeigth, s.DefaultColor, -60, -120},
      {"Start", ZephraPie_STARTPOINT, s.HexSegColorStart, MilestoneShape, s.MilestoneWidth, s.MilestoneHeigth,
       s.StartpointColor, -120, -120},
  };
  captionFont_.setPixelSize(kCaptionPixelSize);
  const QFontMetricsF metrics(captionFont_);
  for (size_t i = 0; i < 6; ++i) {
    const TRow& row = rows[i];
    // The style's size and scale give the symbol's proportions; the box bounds it.
    const double scale = s.PieSymbolScale[i] > 0 ? s.PieSymbolScale[i] : 0.5;
    double w = row.Width * scale;
    double h = row.Height * scale;
    // Written as a negated comparison so that NaN sizes also fall back to the full box, which
    // keeps the division below away from zero.
    if (!(w > 0) || !(h > 0)) w = h = SymbolBoxSide;
    // Shrinks but does not enlarge: 60 x 30 gives a factor of 24 / 60 = 0.4 and becomes 24 x 12,
    // while 12 x 6 stays as it is.
    const double fit = std::min(1.0, SymbolBoxSide / std::max(w, h));
    w *= fit;
    h *= fit;
    // An empty symbol path in the style selects the row's built-in shape, and a symbol colour of 0
    // selects the row's colour. The second layer has no built-in shape and stays an empty path,
    // which paint skips.
    TSegment segment{QString::fromLatin1(row.Caption),
                     row.Result,
                     row.Colour,
                     s.PieSymbolData[i].empty() ? NVisualShapePath(s, row.Shape, CentredBox(w, h))
                                                : NVisualFitPath(s.PieSymbolData[i], CentredBox(w, h)),
                     s.PieSymbolL2Data[i].empty() ? QPainterPath() : NVisualFitPath(s.PieSymbolL2Data[i], CentredBox(w, h)),
                     SymbolColourOn(row.Colour, s.PieSymbolColor[i] > 0 ? s.PieSymbolColor[i] : row.SymbolColour),
                     s.PieSymbolLineColor[i],
                     s.PieSymbolLines[i],
                     s.PieSymbolL2Color[i],
                     row.Stop,
                     row.Start,
                     {},
                     {}};
    // Symbol and caption stack on the wedge's middle line, the caption towards the menu's
    // horizontal middle.
    const double middle = qDegreesToRadians(row.Stop + 30);
    const double radius = std::abs(std::cos(middle)) < 0.1 ? kStackRadiusUpright : kStackRadiusSide;
    const QPointF centre(radius * std::cos(middle), radius * std::sin(middle));
    const QSizeF caption(metrics.horizontalAdvance(segment.Caption) + 2, metrics.height());
    // The symbol's place is a full box whatever its size, so all captions line up alike.
    const double stack = SymbolBoxSide + kCaptionGap + caption.height();
    const bool upperHalf = centre.y() < 0;
    // For Start, centre y is -65; with a caption 12 high the stack is 24 + 2 + 12 = 38, so top is
    // -84, the symbol's middle -72 and the caption's top -58.
    const double top = centre.y() - stack / 2;
    const double symbolMiddle = (upperHalf ? top : top + caption.height() + kCaptionGap) + SymbolBoxSide / 2;
    const double captionTop = upperHalf ? top + SymbolBoxSide + kCaptionGap : top;
    segment.SymbolBox = QRectF(centre.x() - w / 2, symbolMiddle - h / 2, w, h);
    segment.CaptionBox = QRectF(QPointF(centre.x() - caption.width() / 2, captionTop), caption);
    segments_[i] = std::move(segment);
    // Together with the initial diameter of 200 and visible labels, this puts the item in its
    // fully open look before the first Activate.
    angles_[i] = row.Stop;
  }
  segmentPath_ = NVisualShapePath(s, HexsegnormShape, QRectF(0, 0, 1, 1));
  // This box is a fifth of the full diameter, so paint scales it by diameter_, whereas
  // segmentPath_ fills a unit box measured from the centre and is scaled by half of that.
  centreHex_ = NVisualShapePath(s, HexagonXShape, QRectF(-0.1, -0.1, 0.2, 0.2));

  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setAcceptHoverEvents(true);
  radiusAni_->setEasingCurve(QEasingCurve::OutQuad);
  connect(radiusAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { SetDiameter(value.toDouble()); });
  // QVariantAnimation emits finished when it reaches its end, not when stop() cuts it short, so an
  // interrupted opening or closing does not run this handler.
  connect(radiusAni_, &QVariantAnimation::finished, this, [this] { DiameterFinished(); });
  segmentsAni_->setDuration(100);
  segmentsAni_->setEasingCurve(QEasingCurve::OutCubic);
  segmentsAni_->setStartValue(0.0);
  segmentsAni_->setEndValue(1.0);
  connect(segmentsAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    const double t = value.toDouble();
    // External goes from 60 to 180 degrees, so at t = 0.5 it stands at 120.
    for (size_t i = 0; i < 6; ++i) angles_[i] = segments_[i].StartAngle + (segments_[i].StopAngle - segments_[i].StartAngle) * t;
    update();
  });
}

void TZephraPieMenu::SetDiameter(double Diameter) {
  // The scene has to be told before the value behind boundingRect changes, or its item index goes
  // stale.
  prepareGeometryChange();
  diameter_ = Diameter;
  update();
}

void TZephraPieMenu::Activate(float X, float Y, float Zoom) {
  setPos(X, Y);
  // The inverse scale cancels the view's zoom: at zoom 2 the item is scaled by 0.5. A zoom of zero
  // or less falls back to 1 instead of dividing by it.
  setScale(Zoom > 0 ? 1.0 / Zoom : 1.0);
  for (size_t i = 0; i < 6; ++i) angles_[i] = segments_[i].StartAngle;
  mouseArmed_ = false;
  hovered_ = TZephraPieMenuResult::ZephraPie_ABORT;
  labelsVisible_ = false;
  aniState_ = 1;
  segmentsAni_->stop();
  // Both animations are halted before their values are changed, so a menu reopened while closing
  // starts afresh.
  radiusAni_->stop();
  radiusAni_->setDuration(100);
  radiusAni_->setStartValue(5.0);
  radiusAni_->setEndValue(200.0);
  // Sets the small size before the item is shown, so that no frame appears at the diameter left
  // from last time.
  SetDiameter(5);
  setVisible(true);
  radiusAni_->start();
}

void TZephraPieMenu::Deactivate() {
  // A hidden menu has nothing to close, and returning here keeps its state at 0.
  if (!isVisible()) return;
  aniState_ = 2;
  labelsVisible_ = false;
  segmentsAni_->stop();
  radiusAni_->stop();
  radiusAni_->setDuration(150);
  // Starts from the present diameter, so closing in the middle of the opening does not make the
  // ring jump.
  radiusAni_->setStartValue(diameter_);
  radiusAni_->setEndValue(2.0);
  radiusAni_->start();
  update();
}

void TZephraPieMenu::DiameterFinished() {
  // State 1 means the ring has reached full size: labels go on before the swing starts, so they
  // travel with their wedges. The state stays 1 while the menu is open; otherwise the closing has
  // ended and the item is hidden.
  if (aniState_ == 1) {
    labelsVisible_ = true;
    segmentsAni_->start();
    update();
    return;
  }
  setVisible(false);
  aniState_ = 0;
}

// For any diameter up to 200 this is the same square, from -140 to 140, so it does not vary while
// the ring grows or shrinks.
QRectF TZephraPieMenu::boundingRect() const {
  // Captions may reach a little beyond the ring.
  const double r = std::max(diameter_, 200.0) / 2 + 40;
  return {-r, -r, 2 * r, 2 * r};
}

// The checked at() throws std::out_of_range for an index outside 0 to 5; a negative one becomes a
// huge size_t and throws too.
QRectF TZephraPieMenu::SymbolBox(int Index) const { return segments_.at(static_cast<size_t>(Index)).SymbolBox; }

uint32_t TZephraPieMenu::SymbolColour(int Index) const {
  return segments_.at(static_cast<size_t>(Index)).SymbolColour;
}

QRectF TZephraPieMenu::CaptionBox(int Index) const { return segments_.at(static_cast<size_t>(Index)).CaptionBox; }

QPolygonF TZephraPieMenu::WedgeOutline(int Index) const {
  QTransform transform;
  transform.rotate(segments_.at(static_cast<size_t>(Index)).StopAngle);
  transform.scale(100, 100);
  return transform.map(segmentPath_).toFillPolygon();
}

// Pointer events follow this circle rather than the larger bounding rectangle, so the sensitive
// area grows and shrinks with the ring.
QPainterPath TZephraPieMenu::shape() const {
  QPainterPath path;
  path.addEllipse(QPointF(0, 0), diameter_ / 2, diameter_ / 2);
  return path;
}

void TZephraPieMenu::paint(QPainter* Painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const double half = diameter_ / 2;
  Painter->setRenderHint(QPainter::Antialiasing);
  for (size_t i = 0; i < 6; ++i) {
    const TSegment& segment = segments_[i];
    Painter->save();
    Painter->rotate(angles_[i]);
    Painter->scale(half, half);
    const QColor colour = QColor::fromRgba(segment.Colour);
    if (segment.Result == hovered_) {
      Painter->setBrush(colour);
    } else {
      QLinearGradient gradient(QPointF(0.5, 0.25), QPointF(0, 0));
      gradient.setColorAt(0, colour);
      // The mask leaves at most one alpha bit: 0xFF becomes 0x10, so the wedge is almost
      // transparent at the centre.
      gradient.setColorAt(1, QColor::fromRgba(segment.Colour & 0x10FFFFFFU));
      Painter->setBrush(gradient);
    }
    Painter->setPen(Qt::NoPen);
    Painter->drawPath(segmentPath_);
    Painter->restore();
    if (!labelsVisible_) continue;
    // Symbol and caption ride with their segment while it swings into place and stay upright.
    const double unit = half / 100;
    QTransform swing;
    // Turns the resting position back by the angle still to go: External at the start of its swing
    // gets 60 - 180 = -120 degrees, and 0 once in place. Only the centre point is mapped, which is
    // why the drawing itself is not rotated.
    swing.rotate(angles_[i] - segment.StopAngle);
    Painter->save();
    Painter->translate(swing.map(segment.SymbolBox.center()) * unit);
    Painter->scale(unit, unit);
    Painter->setBrush(QColor::fromRgba(segment.SymbolColour));
    // An outline needs both a non-zero line colour and the style's line flag. The second layer
    // below is drawn with the same pen.
    Painter->setPen(segment.SymbolLineColour > 0 && segment.SymbolLines ? QPen(QColor::fromRgba(segment.SymbolLineColour), 1)
                                                                        : QPen(Qt::NoPen));
    Painter->drawPath(segment.Symbol);
    if (!segment.SymbolL2.isEmpty()) {
      Painter->setBrush(QColor::fromRgba(segment.SymbolL2Colour));
      Painter->drawPath(segment.SymbolL2);
    }
    Painter->restore();
    Painter->save();
    Painter->translate(swing.map(segment.CaptionBox.center()) * unit);
    Painter->scale(unit, unit);
    Painter->setFont(captionFont_);
    Painter->setPen(QColor::fromRgba(style_.FontColor));
    const QSizeF caption = segment.CaptionBox.size();
    Painter->drawText(QRectF(QPointF(-caption.width() / 2, -caption.height() / 2), caption), Qt::AlignCenter,
                      segment.Caption);
    Painter->restore();
  }
  // The centre is drawn last so that it covers the inner tips of the wedges.
  Painter->setPen(Qt::NoPen);
  Painter->setBrush(QColor::fromRgba(style_.HexCenterColor));
  Painter->save();
  Painter->scale(diameter_, diameter_);
  Painter->drawPath(centreHex_);
  Painter->restore();
}

void TZephraPieMenu::mousePressEvent(QGraphicsSceneMouseEvent* Event) {
  // A press with another button disarms the menu. Accepting the event makes this item the mouse
  // grabber, so the matching release arrives here as well.
  mouseArmed_ = Event->button() == Qt::LeftButton;
  Event->accept();
}

void TZephraPieMenu::mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) {
  const TZephraPieMenuHit hit = ZephraPieMenu_HitTest(Event->pos(), QPointF(0, 0), diameter_);
  const bool armed = mouseArmed_;
  // Disarmed before the callback runs, so OnClick may open or close the menu without an old press
  // lingering. The result comes from where the button is released, not from where it was pressed.
  mouseArmed_ = false;
  if (armed && hit.Hit && OnClick) OnClick(hit.Result);
}

void TZephraPieMenu::hoverMoveEvent(QGraphicsSceneHoverEvent* Event) {
  const TZephraPieMenuHit hit = ZephraPieMenu_HitTest(Event->pos(), QPointF(0, 0), diameter_);
  // No wedge carries ZephraPie_ABORT, so this value leaves every wedge with its gradient.
  const auto hovered = hit.Hit ? hit.Result : TZephraPieMenuResult::ZephraPie_ABORT;
  if (hovered == hovered_) return;
  hovered_ = hovered;
  update();
}

void TZephraPieMenu::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
  hovered_ = TZephraPieMenuResult::ZephraPie_ABORT;
  update();
}

}  // namespace quillon
