/*
 * Forwards a widget's paint, mouse, wheel and leave events to handlers set by the owner; an unset
 * handler is skipped.
 */
#include "views/priority/TPrioPaintBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace quillon {

TPrioPaintBox::TPrioPaintBox(QWidget* Parent, const QString& Name) : QWidget(Parent)
{
    setObjectName(Name);
    setMouseTracking(true);
    // Qt does not clear an opaque widget before painting, so paintEvent has to cover the whole
    // rect itself before the handler draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPrioPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (OnPaint)
        OnPaint(painter);
}

void TPrioPaintBox::mousePressEvent(QMouseEvent* Event)
{
    if (OnMousePress)
        OnMousePress(Event);
}

void TPrioPaintBox::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        OnMouseMove(Event);
}

void TPrioPaintBox::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseRelease)
        OnMouseRelease(Event);
}

void TPrioPaintBox::wheelEvent(QWheelEvent* Event)
{
    if (OnWheel)
        OnWheel(Event);
    // Accepted even without a handler, so the wheel never moves on to the parent widget.
    Event->accept();
}

void TPrioPaintBox::leaveEvent(QEvent*)
{
    if (OnLeave)
        OnLeave();
}

}  // namespace quillon
