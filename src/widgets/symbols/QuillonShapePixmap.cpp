/*
 * Renders a style outline into a square picture, scaled by its longer side and centred. The
 * deadline picture is made by the same routine and then kept for the whole run.
 */
#include "widgets/symbols/QuillonShapePixmap.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/SvgPathData.h"

namespace quillon {

QPixmap QuillonShapePixmap(const std::string& PathData, uint32_t Colour, int Side)
{
  QPixmap pixmap(Side, Side);
  pixmap.fill(Qt::transparent);
  const QPainterPath path = SvgPathToPainterPath(QString::fromStdString(PathData));
  // A 48 by 24 shape in a side of 32 is scaled by 32 / 48 and covers 32 by about 16 pixels.
  const QRectF box = path.boundingRect();
  if (path.isEmpty() || box.width() <= 0 || box.height() <= 0) return pixmap;
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal fit = Side / std::max(box.width(), box.height());
  painter.translate(Side / 2.0, Side / 2.0);
  painter.scale(fit, fit);
  painter.translate(-box.center());
  painter.fillPath(path, QColor::fromRgba(Colour));
  return pixmap;
}

const QPixmap& QuillonDeadlinePixmap()
{
  // Built on the first call, so later style changes do not reach it.
  static const QPixmap pixmap = [] {
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    return QuillonShapePixmap(style.MilestoneShape, style.DeadlineColor, 32);
  }();
  return pixmap;
}

}  // namespace quillon
