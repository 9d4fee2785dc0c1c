/*
 * Paints a help page of five short texts: one beside a dashed circle at the top left, the other
 * four stacked below it, each with a line towards the part of the page it speaks of. The circle
 * also acts as a button, which calls OnCircleClick. Painting and mouse handling both take the
 * circle from CircleRect, so the drawn shape and the clickable area stay together.
 */
#include "views/data/TQuillonExploreHint.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace quillon {

namespace {

constexpr int kCircle = 97;
const QColor kInk(0x6B, 0x3C, 0x84);
const QColor kLine(0xB8, 0x8A, 0xC6);

}  // namespace

TQuillonExploreHint::TQuillonExploreHint(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("rExploreHint"));
  // Without tracking, move events arrive only while a button is held, and the cursor would not
  // change on plain hovering.
  setMouseTracking(true);
  setMinimumSize(300, 260);
}

QStringList TQuillonExploreHint::Texts()
{
  // The order matters: TextRect and paintEvent place texts 0 to 3 below the circle, paired by
  // index with the line targets, and text 4 beside it.
  return {QStringLiteral("Select the time period you are interested in"), QStringLiteral("Click to display data as diagrams"),
          QStringLiteral("Select rows and columns to show data"),
          QStringLiteral("Double click on a cell to see the time reports that makes up the sum"),
          QStringLiteral("You can use the filter functions to refine your search")};
}

QRect TQuillonExploreHint::CircleRect() const
{
  // Top left, where the filter header sits beside the grid.
  return QRect(16, 16, kCircle, kCircle);
}

// Shared by measuring and painting, so that the wrapped heights computed in TextRect match what is
// drawn.
QFont TQuillonExploreHint::TextFont() const
{
  QFont text = font();
  text.setPixelSize(13);
  return text;
}

QRect TQuillonExploreHint::TextRect(int Index) const
{
  const QStringList texts = Texts();
  const QFontMetrics metrics(TextFont());
  const auto neededHeight = [&](int Width) {
    // The height of 10000 is just ample room, so the width alone decides where lines wrap.
    return metrics.boundingRect(QRect(0, 0, Width, 10000), Qt::TextWordWrap, texts.value(Index)).height();
  };
  const QRect circle = CircleRect();
  if (Index == 4) {
    // Beside the circle, centred on it, as tall as its wrapped lines need.
    const int left = circle.right() + 16;
    const int textWidth = std::max(80, width() - left - 16);
    const int textHeight = std::max(40, neededHeight(textWidth));
    return QRect(left, circle.center().y() - textHeight / 2, textWidth, textHeight);
  }
  const int top = circle.bottom() + 24;
  // Shares the space below the circle among four texts, at least 40 pixels each. At a height of
  // 600, top is 136 and step is (600 - 136 - 16) / 4 = 112, so the boxes start at 136, 248, 360
  // and 472. Each is 104 high, or taller if its wrapped text needs it.
  const int step = std::max(40, (height() - top - 16) / 4);
  const int textWidth = std::max(80, width() - 96);
  return QRect(48, top + step * Index, textWidth, std::max(step - 8, neededHeight(textWidth)));
}

void TQuillonExploreHint::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QStringList texts = Texts();
  const QRect circle = CircleRect();
  // The circle round the filter, its direction beside it.
  painter.setPen(QPen(kLine, 2, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(circle);
  painter.setPen(kInk);
  painter.setFont(TextFont());
  painter.drawText(TextRect(4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texts[4]);
  // The other four, each under an arrow pointing at its part of the page: the period and the
  // chart buttons above, the selection to the left, the grid itself.
  const std::array<QPoint, 4> targets{QPoint(width() / 2, 0), QPoint(width() - 24, 0), QPoint(0, height() / 2),
                                      QPoint(width() / 2, height() - 8)};
  for (int i = 0; i < 4; ++i) {
    const QRect box = TextRect(i);
    painter.setPen(QPen(kLine, 1.5));
    const QPoint from(box.center().x(), box.top());
    QPainterPath arrow;
    arrow.moveTo(from);
    // Goes only a fifth of the way to the target, giving a direction rather than reaching it: from
    // y 136 towards y 0 the line ends at 108.8.
    arrow.lineTo(targets[static_cast<size_t>(i)].x() * 0.2 + from.x() * 0.8, targets[static_cast<size_t>(i)].y() * 0.2 + from.y() * 0.8);
    painter.drawPath(arrow);
    painter.setPen(kInk);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, texts[i]);
  }
}

void TQuillonExploreHint::mouseMoveEvent(QMouseEvent* Event)
{
  const QRect circle = CircleRect();
  const QPointF d = Event->position() - QPointF(circle.center());
  // Compares squared distances, which needs no root. The limit is 97 * 97 / 4 = 2352.25, a radius
  // of 48.5: 48 pixels beside the centre (2304) is inside, 49 (2401) is outside.
  setCursor(d.x() * d.x() + d.y() * d.y() <= kCircle * kCircle / 4.0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TQuillonExploreHint::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton) return;
  const QRect circle = CircleRect();
  const QPointF d = Event->position() - QPointF(circle.center());
  // Same circle test as for the cursor, taken where the button is released; an unset handler is
  // skipped.
  if (d.x() * d.x() + d.y() * d.y() <= kCircle * kCircle / 4.0 && OnCircleClick) OnCircleClick();
}

}  // namespace quillon
