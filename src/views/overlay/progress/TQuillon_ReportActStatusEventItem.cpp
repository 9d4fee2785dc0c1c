/*
 * Paints the parts of a rounded event item: frame, icon, date, text lines and a reporter badge.
 * Positions are offsets from the top left of the item's Rect, so the same code works wherever the
 * item lies. PaintDateAndBadge builds on PaintLine for its texts, and PaintLine takes its colour
 * from the shared style through TextColour. The helpers leave their pen, brush and font set on the
 * painter, so each one sets what it needs before drawing.
 */
#include "views/overlay/progress/TQuillon_ReportActStatusEventItem.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QString>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/DisplayDate.h"
#include "widgets/QtTextConvert.h"

namespace quillon {

namespace {

QColor EventItemColour(uint32_t Argb) { return QColor::fromRgba(Argb); }

}  // namespace

QString StatusEventHoursText(double Hours) { return FromStd(FormatFloat(Hours, 1)); }

QString StatusEventDateText(TDateTime Date) { return DisplayDate(Date); }

uint32_t TQuillon_ReportActStatusEventItem::TextColour() {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  return style.ColorQZK_Text;
}

void TQuillon_ReportActStatusEventItem::PaintFrame(QPainter& Painter, const QRectF& Rect, uint32_t Fill,
                                                   uint32_t Outline, bool DrawOutline) {
  Painter.setBrush(EventItemColour(Fill));
  if (DrawOutline) {
    Painter.setPen(QPen(EventItemColour(Outline), 1));
  } else {
    Painter.setPen(Qt::NoPen);
  }
  // A pen 1 wide reaches half a unit to either side of its path, so the half-unit inset keeps the
  // outline inside Rect.
  Painter.drawRoundedRect(Rect.adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
}

void TQuillon_ReportActStatusEventItem::PaintLine(QPainter& Painter, const QRectF& Rect, float Left, float Right,
                                                  float Top, float Bottom, const QString& Text, bool Bold) {
  // Left and Right are both offsets from Rect's left edge, not a position and a width. An empty
  // span draws nothing.
  if (Text.isEmpty() || Right <= Left) return;
  QFont font = Painter.font();
  font.setPixelSize(12);
  font.setBold(Bold);
  Painter.setFont(font);
  Painter.setPen(EventItemColour(TextColour()));
  const QRectF cell(Rect.left() + Left, Rect.top() + Top, Right - Left, Bottom - Top);
  // Measured with the size and weight just set; metrics of another font would cut the text at the
  // wrong place.
  const QString shown = QFontMetricsF(font).elidedText(Text, Qt::ElideRight, cell.width());
  Painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TQuillon_ReportActStatusEventItem::PaintIcon(QPainter& Painter, const QRectF& Rect, int Index) {
  // Function-local statics load each icon once, on the first call, and share it between all items.
  // Any Index other than 0 selects the update icon.
  static const QIcon work(QStringLiteral(":/views/overlay/progress/work.svg"));
  static const QIcon update(QStringLiteral(":/views/overlay/progress/update.svg"));
  const QIcon& icon = Index == 0 ? work : update;
  const QRectF target(Rect.left() + 2, Rect.top() + 2, 22, 22);
  icon.paint(&Painter, target.toAlignedRect());
}

void TQuillon_ReportActStatusEventItem::PaintDateAndBadge(QPainter& Painter, const QRectF& Rect, float Top,
                                                          float LineHeight, float InitialsRight) const {
  PaintLine(Painter, Rect, 26, 106, Top, Top + LineHeight, StatusEventDateText(EntryDate), false);
  // The badge: a pill in the reporter's colour with the person symbol at half opacity.
  const QRectF pill(Rect.left() + 158, Rect.top() + 4, 60, 18);
  // PaintLine has just set a text pen, which would otherwise outline the pill and the symbol.
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(EventItemColour(DeveloperColor));
  Painter.drawRoundedRect(pill, 9, 9);
  if (!PersonShape.isEmpty()) {
    const QRectF bounds = PersonShape.boundingRect();
    // Guards the divisions below against a path without width or height.
    if (bounds.width() > 0 && bounds.height() > 0) {
      // The smaller ratio fits the symbol into an 18 x 18 square without distortion. Bounds of 36
      // x 24 give min(0.5, 0.75) = 0.5, so it is drawn 18 x 12, moved down by (18 - 12) / 2 = 3.
      const qreal scale = std::min(18 / bounds.width(), 18 / bounds.height());
      Painter.save();
      Painter.translate(pill.left() + (18 - bounds.width() * scale) / 2, pill.top() + (18 - bounds.height() * scale) / 2);
      Painter.scale(scale, scale);
      // Moves the path's own top left to the origin, in unscaled path units, so it must follow the
      // scale call.
      Painter.translate(-bounds.topLeft());
      Painter.setOpacity(Painter.opacity() * 0.5);
      Painter.setBrush(EventItemColour(TextColour()));
      Painter.drawPath(PersonShape);
      Painter.restore();
    }
  }
  // Drawn after restore, so scale and half opacity do not affect the initials. They start at 180,
  // 4 past the symbol's square (158 + 18); an InitialsRight of 180 or less hides them.
  PaintLine(Painter, Rect, 180, InitialsRight, Top, Top + LineHeight, FromStd(DeveloperInitials), false);
}

}  // namespace quillon
