#include "views/overlay/progress/TQuillon_ReportActStatusReportEvent.h"

#include <algorithm>

#include <QFont>
#include <QPainter>

#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "model/reports/INorvaneActReportEntry.h"
#include "widgets/QtTextConvert.h"
#include "widgets/text/WholeLinesText.h"

namespace quillon {

TQuillon_ReportActStatusReportEvent::TQuillon_ReportActStatusReportEvent(std::shared_ptr<INorvaneActReportEntry> Entry,
                                                                         int32_t PaintStyle)
    : ReportEntry(std::move(Entry)), UsePaintStyle(PaintStyle) {
  IsReport = true;
  EntryDate = ReportEntry->GetDate();
  Comment = ReportEntry->GetComment();
}

void TQuillon_ReportActStatusReportEvent::Paint(QPainter& Painter, const QRectF& Rect) const {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  PaintFrame(Painter, Rect, 0xFFFFFFFF, ActiveSelected ? style.ColorQZK_Pink : style.ColorQZK_Green, true);
  PaintIcon(Painter, Rect, 1);
  PaintDateAndBadge(Painter, Rect, 0, 26, 240);

  // The state, the person assigned and the estimate below the date.
  const auto state = static_cast<TNorvaneActStatus>(ReportEntry->GetNewState());
  const QString stateText =
      state == ACTSTATUS_NORMAL ? QStringLiteral("Active") : NorvaneActivityDialog_ActStatusText(state);
  // The state may be a long caption; nothing else shares its line left of the comment.
  PaintLine(Painter, Rect, 26, 240, 26, 43, stateText, true);
  PaintLine(Painter, Rect, 26, 106, 43, 60, QStringLiteral("Assigned to"), false);
  PaintLine(Painter, Rect, 26, 106, 60, 77, QStringLiteral("Work left"), false);
  PaintLine(Painter, Rect, 112, 212, 43, 60, FromStd(AssignedInitials), false);
  PaintLine(Painter, Rect, 112, 212, 60, 77,
            StatusEventHoursText(ReportEntry->GetTimeEst_P1()) + QStringLiteral(" - ") +
                StatusEventHoursText(ReportEntry->GetTimeEst_P2()) + QStringLiteral(" h"),
            false);

  // The comment (style 3: under the activity's name), word-wrapped.
  QFont font = Painter.font();
  font.setPixelSize(12);
  Painter.setPen(QColor::fromRgba(TextColour()));
  float commentTop = 5;
  const qreal width = Rect.width() - 246 - 2;
  if (width <= 0) return;
  if (UsePaintStyle == 3) {
    // The name in whole lines (a narrow card wraps it), the comment under it.
    font.setBold(true);
    Painter.setFont(font);
    const qreal name = DrawWholeLines(Painter, QRectF(Rect.left() + 246, Rect.top() + 5, width, Rect.height() - 7),
                                      FromStd(ActName));
    commentTop = static_cast<float>(std::max<qreal>(27, 5 + name + 5));
  }
  font.setBold(false);
  Painter.setFont(font);
  // The comment in whole lines as far as the card reaches.
  DrawWholeLines(Painter, QRectF(Rect.left() + 246, Rect.top() + commentTop, width, Rect.height() - commentTop - 2),
                 FromStd(Comment));
}

}  // namespace quillon
