/*
 * Grabs a widget's bitmap and records the widget's logical size, since a high-density grab holds
 * more pixels.
 */
#include "widgets/timeline/TimeLineSymbol.h"

#include <QWidget>

namespace quillon {

TimeLineSymbol TimeLineSymbol::FromWidget(QWidget& widget) {
  return TimeLineSymbol{.Image = widget.grab(), .Size = QSizeF(widget.size())};
}

}  // namespace quillon
