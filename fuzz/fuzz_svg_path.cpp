// SVG path data: any text parses, without undefined behaviour, into a path of finite points made
// of moves, lines and cubic curves; that path written back as path data reads again to the same
// points; and a path blended with itself is itself.

#include <QPainterPath>
#include <QString>
#include <QtGlobal>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "FuzzInput.h"
#include "widgets/SvgPathData.h"

namespace {

// The path as absolute path data, every number written exactly.
QString Write(const QPainterPath& path) {
  QString data;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: data += QStringLiteral(" M"); break;
      case QPainterPath::LineToElement: data += QStringLiteral(" L"); break;
      case QPainterPath::CurveToElement: data += QStringLiteral(" C"); break;
      case QPainterPath::CurveToDataElement: data += QLatin1Char(' '); break;
    }
    data += QString::number(e.x, 'g', 17) + QLatin1Char(',') + QString::number(e.y, 'g', 17);
  }
  return data;
}

// The elements, without a move that another move follows (the path repeats the start of a closed
// outline as a second move when a line follows the close; written back, two moves are one).
std::vector<QPainterPath::Element> Drawn(const QPainterPath& path) {
  std::vector<QPainterPath::Element> elements;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo() && i + 1 < path.elementCount() && path.elementAt(i + 1).isMoveTo()) continue;
    elements.push_back(e);
  }
  return elements;
}

bool SamePoints(const QPainterPath& a, const QPainterPath& b) {
  const std::vector<QPainterPath::Element> x = Drawn(a);
  const std::vector<QPainterPath::Element> y = Drawn(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].type != y[i].type || x[i].x != y[i].x || x[i].y != y[i].y) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // QPainterPath warns about every refused point; the runs stay readable without.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const QString text = QString::fromUtf8(fuzz::AsText(data, size));
  const TSvgPathParseResult parsed = ParseSvgPathData(text);
  const QPainterPath& path = parsed.Path;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) std::abort();
  }
  if (path.elementCount() > 0) {
    const TSvgPathParseResult again = ParseSvgPathData(Write(path));
    if (!again.Ok() || !SamePoints(again.Path, path)) std::abort();
  }
  const std::optional<QPainterPath> blended = InterpolatePaths(path, path, 0.5);
  if (!blended || !SamePoints(*blended, path)) std::abort();
  return 0;
}
