#include "dialogs/analysis/NorvaneAnalysisCellDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "widgets/SvgPathData.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

namespace {

// Between a person symbol and the lines above and below its row.
constexpr int kPersonSymbolInset = 2;

// The square at the cell's left, a little inside the cell.
QRectF LeftSquare(const QRect& Bounds) {
  const qreal side = Bounds.height() - 6;
  return {Bounds.left() + 3.0, Bounds.top() + 3.0, side, side};
}

const QPainterPath& PersonPath() {
  static const QPainterPath path = [] {
    GlobalStyleConfig().CheckInit();
    return SvgPathToPainterPath(QString::fromStdString(GlobalStyleConfig().PersonShapeNoCircle));
  }();
  return path;
}

}  // namespace

QColor NorvaneAnalysisCell_PersonColor(const INorvanePersonsItem& Person) {
  return QColor::fromRgba(ColorFromIndex(Person.GetColor(), 0, 0.3, 1.0) | 0xFF000000u);
}

void NorvaneAnalysisCell_DrawPersonSymbol(QPainter& Painter, const QRect& Bounds, const QColor& Color) {
  // The shape is drawn in a unit box (its bounding marks keep that box whole), scaled to a square
  // that stays clear of the row's lines.
  const qreal size = std::max(0, Bounds.height() - 2 * kPersonSymbolInset);
  QTransform transform;
  transform.translate(Bounds.left() + kPersonSymbolInset, Bounds.top() + kPersonSymbolInset);
  transform.scale(size, size);
  Painter.save();
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  Painter.drawPath(transform.map(PersonPath()));
  Painter.restore();
}

void NorvaneAnalysisCell_DrawCircle(QPainter& Painter, const QRect& Bounds, const QColor& Color) {
  Painter.save();
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  Painter.drawEllipse(LeftSquare(Bounds));
  Painter.restore();
}

void NorvaneAnalysisCell_FillSquare(QPainter& Painter, const QRect& Bounds, const QColor& Color) {
  Painter.fillRect(LeftSquare(Bounds), Color);
}

QString NorvaneAnalysisCell_Rounded(double Value, const QString& Suffix) {
  return QString::number(static_cast<qint64>(std::nearbyint(Value))) + Suffix;
}

}  // namespace quillon
