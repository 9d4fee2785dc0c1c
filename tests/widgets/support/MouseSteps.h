#pragma once

// Mouse input for widget tests, routed the way the application routes it: to the deepest child
// under the point that takes mouse events (childAt skips transparent ones).

#include <QPoint>
#include <QWidget>

namespace quillon::testing_support {

// The widget that a press at `pos` (in `top`'s coordinates) reaches, or `top` itself.
QWidget* WidgetAt(QWidget* top, QPoint pos);

// Press the left button at `from`, move to `to` in `steps` steps, release there. Points are in
// `top`'s coordinates; the events go to the widget under `from`, which keeps the mouse grabbed.
// Returns that widget.
QWidget* DragLeft(QWidget* top, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  int steps = 3);

// A press and release of the left button at `pos`.
QWidget* ClickLeft(QWidget* top, QPoint pos);

// Sends enter or leave to a widget.
void SendEnter(QWidget* widget);
void SendLeave(QWidget* widget);

}  // namespace quillon::testing_support
