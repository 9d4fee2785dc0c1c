/*
 * Paints one tab card and turns a left click or a key press into a call of OnClick with the tab's
 * number. Neither input changes active_ here: the active look changes when the owner calls
 * SetActive, which asks for a repaint.
 */
#include "views/priority/TPrioFrameTab.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillon {

TPrioFrameTab::TPrioFrameTab(QWidget* Parent, int Tag, const QString& Caption, const QIcon& Icon, const QString& Name)
    : QWidget(Parent), tag_(Tag), caption_(Caption), icon_(Icon)
{
    setObjectName(Name);
    setAccessibleName(Caption);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(120, 34);
}

void TPrioFrameTab::SetActive(bool Active)
{
    active_ = Active;
    update();
}

void TPrioFrameTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double top = active_ ? 0.5 : 8.5;
    // The card ends at height() + 10 in both states, so its lower rounding, 10 pixels high, falls
    // outside the widget and the clip leaves the bottom edge open. The half pixels put the 1-pixel
    // outline on whole pixels.
    const QRectF card(0.5, top, width() - 1.0, height() - top + 10);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    p.setClipRect(rect());
    p.fillPath(shape, QColor::fromRgba(active_ ? 0xFFF8F9FA : 0xFFF0F1F3));
    if (active_)
        p.strokePath(shape, QPen(QColor::fromRgba(0xFF76767E), 1));
    // A narrow tab (small window) keeps its caption and leaves the icon out.
    const bool withIcon = width() >= 110;
    if (withIcon)
        icon_.paint(&p, QRect(5, int(top) + 4, 23, 23));
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(active_);
    p.setFont(font);
    p.setPen(QColor::fromRgba(0xFF303036));
    const double left = withIcon ? 35 : 8;
    p.drawText(QRectF(left, top, width() - left - 2, 30), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    if (hasFocus())
        p.strokePath(shape, QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
}

void TPrioFrameTab::mouseReleaseEvent(QMouseEvent* Event)
{
    // A press that is dragged off the tab before the release does not count as a click.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
        OnClick(tag_);
}

void TPrioFrameTab::keyPressEvent(QKeyEvent* Event)
{
    if ((Event->key() == Qt::Key_Space || Event->key() == Qt::Key_Return) && OnClick) {
        OnClick(tag_);
        return;
    }
    QWidget::keyPressEvent(Event);
}

}  // namespace quillon
