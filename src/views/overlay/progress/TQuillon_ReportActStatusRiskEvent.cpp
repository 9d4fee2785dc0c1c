/*
 * Turns one risk report into a painted row. The constructor takes the date and comment once, while
 * StatusText reads the state and level from the entry at each paint. ActName and SymbolShape are
 * not set here; with an empty shape the symbol is left out.
 */
#include "views/overlay/progress/TQuillon_ReportActStatusRiskEvent.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/reports/INorvaneRiskReportEntry.h"
#include "widgets/QtTextConvert.h"

namespace quillon {

TQuillon_ReportActStatusRiskEvent::TQuillon_ReportActStatusRiskEvent(std::shared_ptr<INorvaneRiskReportEntry> Entry)
    : RiskReportEntry(std::move(Entry)) {
  EntryDate = RiskReportEntry->GetDate();
  Comment = RiskReportEntry->GetComment();
}

QString TQuillon_ReportActStatusRiskEvent::StatusText() const {
  switch (RiskReportEntry->GetNewRiskState()) {
    case 2:
      return QStringLiteral("Risk resolved to FAIL");
    case 1:
      return QStringLiteral("Risk resolved to OK");
    // Any other state shows the level as stored, without decimals: 35 gives "Risk 35%".
    default:
      return QStringLiteral("Risk ") + FromStd(FormatFloat(RiskReportEntry->GetNewRiskLevel(), 0)) +
             QStringLiteral("%");
  }
}

void TQuillon_ReportActStatusRiskEvent::Paint(QPainter& Painter, const QRectF& Rect) const {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  PaintFrame(Painter, Rect, 0xFFFFFFFF, ActiveSelected ? style.ColorQZK_Pink : style.ColorQZK_Green, true);
  if (!SymbolShape.isEmpty()) {
    const QRectF bounds = SymbolShape.boundingRect();
    if (bounds.width() > 0 && bounds.height() > 0) {
      // The smaller ratio keeps the whole shape inside the 22-pixel box: a 44 by 22 shape gets
      // scale 0.5 and is drawn 22 by 11, starting 5.5 pixels below the box's top.
      const qreal scale = std::min(22 / bounds.width(), 22 / bounds.height());
      Painter.save();
      Painter.translate(Rect.left() + 2 + (22 - bounds.width() * scale) / 2,
                        Rect.top() + 2 + (22 - bounds.height() * scale) / 2);
      Painter.scale(scale, scale);
      // Painter transforms reach the path in reverse call order: its corner moves to the origin
      // first, then it is scaled, then placed.
      Painter.translate(-bounds.topLeft());
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(QColor::fromRgba(style.ColorQZK_Pink));
      Painter.drawPath(SymbolShape);
      Painter.restore();
    }
  }
  const float right = static_cast<float>(Rect.width()) - 6;
  PaintDateAndBadge(Painter, Rect, 3, 17, 218);
  PaintLine(Painter, Rect, 246, right, 3, 20, FromStd(ActName), true);
  PaintLine(Painter, Rect, 26, 146, 26, 43, StatusText(), true);
  PaintLine(Painter, Rect, 246, right, 26, 43, FromStd(Comment), false);
}

}  // namespace quillon
