#pragma once

// A symbol the timeline painters place at a date (a milestone, deadline or risk): a bitmap of the
// control that shows it, drawn at the control's size. A cached bitmap is as good as a fresh one, so
// a page takes it once (FromWidget) and again only when the control's look changes.

#include <QPixmap>
#include <QSizeF>

class QWidget;

namespace quillon {

struct TimeLineSymbol {
  QPixmap Image;
  QSizeF Size;  // logical pixels

  float Width() const { return static_cast<float>(Size.width()); }
  float Height() const { return static_cast<float>(Size.height()); }

  // The widget's current image at its size (rendered even while it is hidden). Main thread.
  static TimeLineSymbol FromWidget(QWidget& widget);
};

}  // namespace quillon
