/*
 * Wraps a QPainter in a timeline canvas for the length of one paint event and passes it, with the
 * stored record, to the dates or the hours painter.
 */
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"

#include <QPainter>

#include "core/Clock.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"

namespace quillon {

QuillonReportTimeInfoPlotWidget::QuillonReportTimeInfoPlotWidget(QWidget* parent) : QWidget(parent) {}

void QuillonReportTimeInfoPlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPainterTimeLineCanvas canvas(painter, QSizeF(size()));
  const QRectF area(rect());
  if (data_.PlotAsDates) {
    DatesPaintTo(data_, canvas, area, rules_, Today());
  } else {
    // The local shared pointer keeps the settings alive while PaintTo uses the reference.
    const std::shared_ptr<const FormatSettings> format = format_ ? format_ : GetFormatSettings();
    PaintTo(data_, canvas, area, *format);
  }
}

}  // namespace quillon
