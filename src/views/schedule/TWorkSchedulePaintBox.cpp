/*
 * Forwards painting and the mouse, wheel and leave events to hooks that the owner sets; a hook
 * left empty is skipped.
 */
#include "views/schedule/TWorkSchedulePaintBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace quillon {

TWorkSchedulePaintBox::TWorkSchedulePaintBox(QWidget* Parent, const QString& Name) : QWidget(Parent)
{
    setObjectName(Name);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle before the
    // hook draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWorkSchedulePaintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (OnPaint)
        OnPaint(p);
}

void TWorkSchedulePaintBox::mousePressEvent(QMouseEvent* Event)
{
    if (OnMousePress)
        OnMousePress(Event);
}

void TWorkSchedulePaintBox::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        OnMouseMove(Event);
}

void TWorkSchedulePaintBox::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseRelease)
        OnMouseRelease(Event);
}

void TWorkSchedulePaintBox::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (OnDoubleClick)
        OnDoubleClick(Event);
}

void TWorkSchedulePaintBox::wheelEvent(QWheelEvent* Event)
{
    if (OnWheel)
        OnWheel(Event);
    // Accepted even without a hook, so the wheel does not go on to a parent.
    Event->accept();
}

void TWorkSchedulePaintBox::leaveEvent(QEvent*)
{
    if (OnLeave)
        OnLeave();
}

}  // namespace quillon
