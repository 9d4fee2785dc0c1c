/*
 * Paints one row of reported work and supplies its hours. Date and comment are taken once at
 * construction, while Hours() asks the entry on each call.
 */
#include "views/overlay/progress/TQuillon_ReportActStatusWorkEvent.h"

#include <QPainter>

#include "core/config/TQuillon_StyleConfig.h"
#include "model/work/TNorvaneTimeReportEntry.h"
#include "widgets/QtTextConvert.h"

namespace quillon {

TQuillon_ReportActStatusWorkEvent::TQuillon_ReportActStatusWorkEvent(std::shared_ptr<INorvaneTimeReportEntry> Entry)
    : WorkEntry(std::move(Entry)) {
  // Entry has been moved from and is null by now, so the reads go through WorkEntry.
  EntryDate = WorkEntry->GetDate();
  Comment = WorkEntry->GetComment();
}

float TQuillon_ReportActStatusWorkEvent::Hours() const { return WorkEntry->GetTime(); }

void TQuillon_ReportActStatusWorkEvent::Paint(QPainter& Painter, const QRectF& Rect) const {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  PaintFrame(Painter, Rect, Selected ? 0xFFE9D8EE : 0xFFF5F6F8, style.ColorQZK_Pink, ActiveSelected);
  PaintIcon(Painter, Rect, 0);
  PaintDateAndBadge(Painter, Rect, 0, 26, 240);
  PaintLine(Painter, Rect, 112, 152, 0, 26, StatusEventHoursText(Hours()) + QStringLiteral(" h"), false);
  const float right = static_cast<float>(Rect.width()) - 6;
  // Without a name the comment takes over the name's column: on a row 600 wide it gets 348 pixels
  // instead of 92.
  if (!ActName.empty()) {
    PaintLine(Painter, Rect, 246, 496, 0, 26, FromStd(ActName), true);
    PaintLine(Painter, Rect, 502, right, 0, 26, FromStd(Comment), false);
  } else {
    PaintLine(Painter, Rect, 246, right, 0, 26, FromStd(Comment), false);
  }
}

}  // namespace quillon
