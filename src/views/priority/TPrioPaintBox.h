#pragma once

// A plain painting surface of the priority page (the timeline, its header): it paints through the
// page's handler and passes its mouse, wheel and leave events on. It keeps no state of its own.
//
// Main thread only. A child of the page.

#include <QWidget>

#include <functional>

namespace quillon {

class TPrioPaintBox final : public QWidget {
    Q_OBJECT

public:
    explicit TPrioPaintBox(QWidget* Parent, const QString& Name);

    std::function<void(QPainter& Painter)> OnPaint;
    std::function<void(QMouseEvent* Event)> OnMousePress;
    std::function<void(QMouseEvent* Event)> OnMouseMove;
    std::function<void(QMouseEvent* Event)> OnMouseRelease;
    std::function<void(QWheelEvent* Event)> OnWheel;
    std::function<void()> OnLeave;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
};

}  // namespace quillon
