/*
 * Draws dependency lines by keeping the still ones in a cached raster and drawing the moving ones
 * over it. Each call sorts the lines into still and moving, hashes what the raster depends on into
 * a key, and repaints the raster only when that key differs from the stored one. Positions are
 * hashed relative to the whole-pixel pan, so a drag by whole pixels reuses the image. Where a
 * raster could look different from direct drawing, or cannot be allocated, all elements are drawn
 * directly.
 */
#include "presentation/drawing/PresentationDependencyLayer.h"

#include <QLinearGradient>

#include <cmath>
#include <vector>

#include "presentation/drawing/PresentationLabelCache.h"
#include "presentation/drawing/TPresentationDrawProjectElementDependency.h"

namespace quillon {
namespace {

using TDependency = TPresentationDrawProjectElementDependency;

// One painted line as this frame shows it. Element is borrowed from the caller's list and is valid
// only during the Draw call.
struct TShownLine {
  const TDependency* Element;
  QLineF Line;
  bool Moving;
};

// Segments that do not cross are closest at an end of one of them, so four point distances are
// enough: (0,0)-(10,0) and (0,3)-(10,3) give 3.
double SegmentDistance(const QLineF& A, const QLineF& B) {
  auto PointToSegment = [](const QPointF& P, const QLineF& S) {
    const QPointF D = S.p2() - S.p1();
    const double Length2 = QPointF::dotProduct(D, D);
    // A segment of no length would divide by zero, so it counts as its first point.
    double T = Length2 > 0 ? QPointF::dotProduct(P - S.p1(), D) / Length2 : 0;
    // Keeps the nearest point on the segment: for (15,0) against (0,0)-(10,0), T is 1.5, becomes
    // 1, and the distance is 5.
    T = std::clamp(T, 0.0, 1.0);
    const QPointF Off = P - (S.p1() + T * D);
    return std::hypot(Off.x(), Off.y());
  };
  // Tested first, because the ends of two crossing lines can all be far from the other line.
  if (A.intersects(B, nullptr) == QLineF::BoundedIntersection) return 0;
  return std::min({PointToSegment(A.p1(), B), PointToSegment(A.p2(), B), PointToSegment(B.p1(), A),
                   PointToSegment(B.p2(), A)});
}

// A coordinate to 1/64 pixel, the raster engine's own precision, so that the same place reached
// through another pan gives the same key.
double Snapped(double Value) { return std::round(Value * 64); }

// Coordinates enter as whole 64ths: 10.01 and 10.012 both become 641 and give the same key.
std::uint64_t MixPoint(std::uint64_t Key, const QPointF& P) { return MixKey(MixKey(Key, Snapped(P.x())), Snapped(P.y())); }

std::uint64_t MixPaint(std::uint64_t Key, const TPresentationPaint& Paint, const QPointF& Shift) {
  // A field added to the paint has to be mixed in here too, or changing it would leave the old
  // raster on screen.
  for (const double Value : {static_cast<double>(Paint.Color), static_cast<double>(Paint.Style),
                             static_cast<double>(Paint.StrokeWidth), static_cast<double>(Paint.Cap),
                             static_cast<double>(Paint.Join), static_cast<double>(Paint.Shader.style())}) {
    Key = MixKey(Key, Value);
  }
  if (const QGradient* Gradient = Paint.Shader.gradient()) {
    if (Gradient->type() == QGradient::LinearGradient) {
      const auto* Linear = static_cast<const QLinearGradient*>(Gradient);
      // Taken relative to the pan, like the line's own ends, so that a whole-pixel drag keeps the
      // key.
      Key = MixPoint(MixPoint(Key, Linear->start() - Shift), Linear->finalStop() - Shift);
    }
    for (const auto& [Position, Colour] : Gradient->stops()) Key = MixKey(MixKey(Key, Position), Colour.rgba());
  }
  return Key;
}

}  // namespace

void TPresentationDependencyLayer::Draw(QPainter& Canvas, const QSizeF& Size,
                                        const TPresentationDrawProjectElements& Dependencies,
                                        TPresentationDrawProject_Mode Mode, double Progress,
                                        const QPointF& Translation) {
  auto DrawAll = [&] {
    for (const auto& Dependency : Dependencies) Dependency->DrawElement(Mode, Canvas, Progress);
  };
  const qreal Scale = Canvas.device() ? Canvas.device()->devicePixelRatio() : 1;
  const QTransform Device = Canvas.deviceTransform();
  // The raster must land pixel on pixel, or copying it would resample the lines. A device scale of
  // 2 passes; 1.5 draws directly.
  const bool Plain = Canvas.worldTransform().isIdentity() && !Canvas.hasClipping() && Canvas.opacity() == 1 &&
                     Canvas.compositionMode() == QPainter::CompositionMode_SourceOver && Scale == std::floor(Scale) &&
                     Device.m11() == Scale && Device.m22() == Scale && Device.m12() == 0 && Device.m21() == 0 &&
                     Device.dx() == std::floor(Device.dx()) && Device.dy() == std::floor(Device.dy());
  if (!Plain) return DrawAll();

  std::vector<TShownLine> Lines;
  Lines.reserve(Dependencies.size());
  for (const auto& Element : Dependencies) {
    const auto* Dependency = dynamic_cast<const TDependency*>(Element.get());
    if (!Dependency) return DrawAll();
    // Everything below dereferences Paint(), so elements without one stop here.
    if (!Dependency->Paint()) continue;
    const QLineF Shown = Dependency->ShownLine(Mode, Progress);
    Lines.push_back({Dependency, Shown, Shown != Dependency->Line()});
  }
  // A moving line drawn over a still line of another paint would change their order.
  for (const TShownLine& Moving : Lines) {
    if (!Moving.Moving) continue;
    const TPresentationPaint& A = *Moving.Element->Paint();
    for (const TShownLine& Still : Lines) {
      // With equal paints the order of two lines does not show, so only differing ones are
      // measured.
      if (Still.Moving || *Still.Element->Paint() == A) continue;
      // Whole widths rather than halves, plus 2 pixels, leave room for caps and antialiasing:
      // widths 2 and 3 give a reach of 7.
      const double Reach = A.StrokeWidth + Still.Element->Paint()->StrokeWidth + 2;
      if (SegmentDistance(Moving.Line, Still.Line) < Reach) return DrawAll();
    }
  }

  const QPointF Whole(std::floor(Translation.x()), std::floor(Translation.y()));
  // The raster covers the window and half a window around it (relative to Whole, in steps of half
  // a window, so a drag keeps it until the window leaves that margin); lines wholly outside are
  // out of sight and left out, which keeps the raster small when zoomed far in.
  const double StepX = std::max(1.0, std::floor(Size.width() / 2));
  const double StepY = std::max(1.0, std::floor(Size.height() / 2));
  // For a width of 800 and a pan of -500, the step is 400, the cell starts at 400 and the region
  // runs from 0 to 1600, around a window at 500 to 1300. The cell stays the same while the
  // window's left edge is from 400 up to 800.
  const QPointF Cell(std::floor(-Whole.x() / StepX) * StepX, std::floor(-Whole.y() / StepY) * StepY);
  const QRectF Region(Cell.x() - StepX, Cell.y() - StepY, Size.width() + 2 * StepX, Size.height() + 2 * StepY);
  std::uint64_t Key = MixKey(MixKey(0, Scale), static_cast<double>(Canvas.renderHints()));
  QRectF Bounds;
  std::vector<const TDependency*> InRaster;
  for (const TShownLine& Line : Lines) {
    if (Line.Moving) continue;
    const TPresentationPaint& Paint = *Line.Element->Paint();
    // Also gives a horizontal or vertical line a box with some area; Qt finds no intersection for
    // a rectangle without any.
    const double Margin = Paint.StrokeWidth + 2;
    const QRectF Box = QRectF(Line.Line.p1() - Whole, Line.Line.p2() - Whole).normalized().adjusted(-Margin, -Margin, Margin, Margin);
    if (!Box.intersects(Region)) continue;
    Key = MixPaint(MixPoint(MixPoint(Key, Line.Line.p1() - Whole), Line.Line.p2() - Whole), Paint, Whole);
    Bounds |= Box;
    InRaster.push_back(Line.Element);
  }
  // A long line may reach far past the region, and this keeps it from enlarging the image.
  Bounds &= Region;
  if (!Bounds.isEmpty()) {
    // Rounded down to a whole pixel, with the size rounded up: bounds from 3.4 to 20.2 at scale 2
    // start at 3 and take 35 pixels.
    const QPointF Origin(std::floor(Bounds.left()), std::floor(Bounds.top()));
    const QSize Pixels(static_cast<int>(std::ceil((Bounds.right() - Origin.x()) * Scale)),
                       static_cast<int>(std::ceil((Bounds.bottom() - Origin.y()) * Scale)));
    // The same lines cut by another region need another raster, so its place and size belong to
    // the key.
    Key = MixKey(MixKey(MixKey(MixKey(Key, Origin.x()), Origin.y()), Pixels.width()), Pixels.height());
    if (Key != Key_ || Image_.isNull()) {
      Image_ = QImage(Pixels, QImage::Format_ARGB32_Premultiplied);
      // The image stays null, so the next frame tries again whatever the key.
      if (Image_.isNull()) return DrawAll();
      // Set before the painter opens, so that it draws in logical units.
      Image_.setDevicePixelRatio(Scale);
      Image_.fill(Qt::transparent);
      QPainter Raster(&Image_);
      Raster.setRenderHints(Canvas.renderHints());
      // With a pan of 10 and an origin of 3, a line at 15 lands at 2 in the raster.
      Raster.translate(-(Whole + Origin));
      for (const TDependency* Element : InRaster) {
        // Still lines are drawn at rest whatever the frame's mode, so neither Mode nor Progress
        // has to be in the key.
        Element->DrawElement(TPresentationDrawProject_Mode::pdpZephra, Raster, 1);
      }
      Raster.end();
      Key_ = Key;
      Origin_ = Origin;
      ++Renders_;
    }
    // Placed by the current pan, which is what moves a reused raster along with the board.
    Canvas.drawImage(Whole + Origin_, Image_);
  }
  for (const TShownLine& Line : Lines) {
    if (Line.Moving) Line.Element->DrawElement(Mode, Canvas, Progress);
  }
}

}  // namespace quillon
