/*
 * Paints a bar whose height and position mirror the visible share of a scroll area. Update derives
 * both from the viewport's height and the scroll bar's range, and it runs on the scroll bar's
 * signals and on events filtered from the area and its viewport. The bar shares the area's parent,
 * so the area's geometry can be used without converting coordinates.
 */
#include "widgets/TVertScrollBoxBarIndicator.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace quillon {

TVertScrollBoxBarIndicator::TVertScrollBoxBarIndicator(QAbstractScrollArea* scrollBox, QColor color,
                                                       float rightSideOffset, int width)
    : QWidget(scrollBox->parentWidget()), ScrollBox(scrollBox), Color(color), RightSideOffset(rightSideOffset) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The width given here is kept by Update, which sets the height.
  resize(width, 0);
  hide();
  scrollBox->installEventFilter(this);
  scrollBox->viewport()->installEventFilter(this);
  QScrollBar* bar = scrollBox->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, &TVertScrollBoxBarIndicator::Update);
  connect(bar, &QScrollBar::rangeChanged, this, &TVertScrollBoxBarIndicator::Update);
}

void TVertScrollBoxBarIndicator::SetEnabled(bool enabled) {
  FEnabled = enabled;
  if (!enabled) hide();
}

void TVertScrollBoxBarIndicator::Update() {
  QScrollBar* bar = ScrollBox->verticalScrollBar();
  const double viewHeight = ScrollBox->viewport()->height();
  // The content's height: the view plus everything it can scroll over.
  const double contentHeight = viewHeight + (bar->maximum() - bar->minimum());
  if (viewHeight < contentHeight && FEnabled && ScrollBox->isVisible()) {
    // A view of 200 with a range of 0 to 600 has content of 800 and a fraction of 0.25: the bar is
    // 50 high, and at value 300 it sits 75 below the top. The test above also rules out a content
    // height of 0.
    const double fraction = viewHeight / contentHeight;
    const QRect box = ScrollBox->geometry();
    setGeometry(static_cast<int>(std::lround(box.x() + box.width() + RightSideOffset)),
                static_cast<int>(std::lround(box.y() + fraction * (bar->value() - bar->minimum()))), width(),
                static_cast<int>(std::lround(fraction * viewHeight)));
    show();
    raise();
    update();
  } else {
    hide();
  }
}

bool TVertScrollBoxBarIndicator::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Paint:
      // Of the paint events, only those of the viewport lead to an update.
      if (event->type() != QEvent::Paint || watched == ScrollBox->viewport()) Update();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TVertScrollBoxBarIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Color);
}

}  // namespace quillon
