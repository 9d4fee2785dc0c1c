/*
 * Builds mouse events by hand and delivers them with sendEvent, so the handlers have run by the
 * time a call returns. Points go from top's coordinates to global ones, and Send maps them back
 * into the receiving widget, which may be nested at any depth.
 */
#include "MouseSteps.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

namespace quillon::testing_support {
namespace {

void Send(QWidget* target, QEvent::Type type, QPoint globalPos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers) {
  const QPointF local = target->mapFromGlobal(QPointF(globalPos));
  QMouseEvent event(type, local, local, QPointF(globalPos), button, buttons, modifiers);
  QApplication::sendEvent(target, &event);
}

}  // namespace

QWidget* WidgetAt(QWidget* top, QPoint pos) {
  QWidget* child = top->childAt(pos);
  return child ? child : top;
}

QWidget* DragLeft(QWidget* top, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, int steps) {
  QWidget* target = WidgetAt(top, from);
  const QPoint globalFrom = top->mapToGlobal(from);
  const QPoint globalTo = top->mapToGlobal(to);
  Send(target, QEvent::MouseButtonPress, globalFrom, Qt::LeftButton, Qt::LeftButton, modifiers);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on globalTo: a distance of 100
    // in 3 steps gives 33, 67 and 100, since QPoint rounds. With 0 steps there is a press and a
    // release but no move.
    const QPoint at = globalFrom + (globalTo - globalFrom) * i / steps;
    // A move has no causing button; the held left button is what marks it as a drag.
    Send(target, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, modifiers);
  }
  // The held set no longer contains the button being released.
  Send(target, QEvent::MouseButtonRelease, globalTo, Qt::LeftButton, Qt::NoButton, modifiers);
  return target;
}

QWidget* ClickLeft(QWidget* top, QPoint pos) {
  QWidget* target = WidgetAt(top, pos);
  const QPoint global = top->mapToGlobal(pos);
  Send(target, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  Send(target, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  return target;
}

void SendEnter(QWidget* widget) {
  const QPointF centre = QRectF(widget->rect()).center();
  QEnterEvent event(centre, centre, widget->mapToGlobal(centre));
  QApplication::sendEvent(widget, &event);
}

void SendLeave(QWidget* widget) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(widget, &event);
}

}  // namespace quillon::testing_support
