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
  return {std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…")) + contentsMargins().left() +
                                     contentsMargins().right()),
          hint.height()};
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                        ShownText(), foregroundRole());
}

}  // namespace quillon
