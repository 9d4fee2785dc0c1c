/*
 * Path text is parsed once per thread into a drawable outline and its box, then mapped onto the
 * target rectangle for each request. Painting turns a look into pen and brush and sends the path
 * through the band painter, which splits tall shapes on the raster engine and otherwise draws
 * once.
 */
#include "views/board/symbols/NVisualShapePainter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

struct TParsedOutline {
  QPainterPath Drawn;  // without the box-fixing strokes
  QRectF Box;          // the whole path's bounding rectangle
};

// A subpath of one straight segment encloses nothing: it only fixes the glyph's box.
QPainterPath WithoutBoxStrokes(const QPainterPath& path) {
  QPainterPath drawn;
  // A new path starts with the odd-even rule, so the source's rule is copied or holes could fill
  // differently.
  drawn.setFillRule(path.fillRule());
  const int count = path.elementCount();
  int start = 0;
  while (start < count) {
    int end = start + 1;
    while (end < count && path.elementAt(end).type != QPainterPath::MoveToElement) ++end;
    // "M0,0 L1,0" is a move and a line, two elements, and is dropped; a subpath with a third
    // element is kept.
    const bool singleLine = end - start == 2 && path.elementAt(start + 1).type == QPainterPath::LineToElement;
    if (!singleLine) {
      for (int i = start; i < end; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
          drawn.moveTo(e.x, e.y);
        } else if (e.type == QPainterPath::LineToElement) {
          // A cubic takes three elements, the first control point, the second and the end, hence
          // the extra step of 2. The bound keeps the reads inside this subpath.
          drawn.lineTo(e.x, e.y);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < end) {
          const QPainterPath::Element c2 = path.elementAt(i + 1);
          const QPainterPath::Element to = path.elementAt(i + 2);
          drawn.cubicTo(e.x, e.y, c2.x, c2.y, to.x, to.y);
          i += 2;
        }
      }
    }
    start = end;
  }
  return drawn;
}

// The reference lasts until a later call on the same thread empties the cache, so finish with it
// before asking for another outline.
const TParsedOutline& ParsedOutline(std::string_view data) {
  thread_local std::unordered_map<std::string, TParsedOutline> cache;
  const std::string key(data);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() > 512) cache.clear();
  const QPainterPath path = SvgPathToPainterPath(QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size())));
  return cache.emplace(key, TParsedOutline{WithoutBoxStrokes(path), path.boundingRect()}).first->second;
}

}  // namespace

QPainterPath NVisualFitPath(std::string_view SvgPathData, const QRectF& Into) {
  if (SvgPathData.empty()) return {};
  const TParsedOutline& outline = ParsedOutline(SvgPathData);
  if (outline.Drawn.isEmpty()) return {};
  const QRectF box = outline.Box;
  // Qt applies the last call first: the box moves to the origin, is scaled, then moves to the
  // target. With a box from 0 to 2 and a target at 10, 40 wide, x = 1 becomes 1 * 20 + 10 = 30. A
  // flat box keeps scale 1, which avoids dividing by zero.
  QTransform transform;
  transform.translate(Into.left(), Into.top());
  transform.scale(box.width() > 0 ? Into.width() / box.width() : 1, box.height() > 0 ? Into.height() / box.height() : 1);
  transform.translate(-box.left(), -box.top());
  return transform.map(outline.Drawn);
}

QPainterPath NVisualShapePath(const TNVisualPlanModelStyle& Style, TNVisualShapeKey Key, const QRectF& Into) {
  return NVisualFitPath(NVisualShapeText(Style, Key), Into);
}

QPen NVisualPen(const TNVisualShapeLook& Look) {
  if (!Look.Stroke) return QPen(Qt::NoPen);
  // fromRgba keeps the alpha, which the plain QRgb constructor of QColor ignores.
  QPen pen(QColor::fromRgba(Look.StrokeColour));
  pen.setWidthF(Look.StrokeWidth);
  pen.setStyle(Look.Dash == TNVisualDash::Dashed ? Qt::DashLine : Qt::SolidLine);
  return pen;
}

QBrush NVisualBrush(const TNVisualShapeLook& Look) {
  if (Look.Fill == TNVisualFill::None) return QBrush(Qt::NoBrush);
  return QBrush(QColor::fromRgba(Look.FillColour));
}

void NVisualPaintShape(QPainter& Painter, const QPainterPath& Path, const TNVisualShapeLook& Look) {
  Painter.save();
  Painter.setPen(NVisualPen(Look));
  Painter.setBrush(NVisualBrush(Look));
  // Half the width lies outside the path, and square caps reach a little further, so a full width
  // covers both.
  const double margin = Look.Stroke ? Look.StrokeWidth : 0;
  NVisualPaintInBands(Painter, Path.controlPointRect().adjusted(-margin, -margin, margin, margin),
                      [&] { Painter.drawPath(Path); });
  Painter.restore();
}

void NVisualPaintInBands(QPainter& Painter, const QRectF& Bounds, const std::function<void()>& Draw, int BandRows) {
  const int rows = std::max(1, BandRows);
  const QPaintEngine* engine = Painter.paintEngine();
  const QTransform world = Painter.worldTransform();
  const QRect device = world.mapRect(Bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
  // A shape a little taller than a band still stays under the engine's limit more often than not:
  // walking its outline twice would cost more than the rare hand-off.
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || device.height() <= rows + rows / 4) {
    Draw();
    return;
  }
  // Bands do not overlap, so translucent pixels are blended once. Draw runs once per band and must
  // paint the same each time.
  for (int top = device.top(); top <= device.bottom(); top += rows) {
    Painter.save();
    // The clip is given in device pixels, so the transform is reset for it and put back before
    // drawing. Intersecting keeps the caller's own clip, and restore drops this band's clip,
    // without which the next band would be empty.
    Painter.resetTransform();
    Painter.setClipRect(QRect(device.left(), top, device.width(), rows), Qt::IntersectClip);
    Painter.setWorldTransform(world);
    Draw();
    Painter.restore();
  }
}

}  // namespace quillon
