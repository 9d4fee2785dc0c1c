/*
 * Paints the label's text itself, shortened by ShownText to the contents width, unless word wrap
 * is on, in which case QLabel both paints and sizes it.
 */
#include "widgets/TElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace quillon {

TElidedLabel::TElidedLabel(QWidget* Parent) : QLabel(Parent)
{
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

QString TElidedLabel::ShownText() const
{
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

QSize TElidedLabel::minimumSizeHint() const
{
  const QSize hint = QLabel::minimumSizeHint();
  if (wordWrap()) return hint;
  // The cap of one "W", an ellipsis and the margins lets a layout shrink the label below its full
  // text; the minimum keeps the smaller hint of a shorter text.
  return {std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…")) + contentsMargins().left() +
                                     contentsMargins().right()),
          hint.height()};
}

void TElidedLabel::paintEvent(QPaintEvent* Event)
{
  // Wrapped on request, the label lays its lines out as any label does.
  if (wordWrap()) {
    QLabel::paintEvent(Event);
    return;
  }
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                        ShownText(), foregroundRole());
}

}  // namespace quillon
