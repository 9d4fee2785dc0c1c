#pragma once

// A plain control of the work-schedule page that its owner paints and drives through hooks: the
// timeline and its date header. It takes no keyboard focus, so a rule row's date edit keeps the
// focus while the user clicks a day on the timeline. Main thread only.

#include <QWidget>

#include <functional>

namespace quillon {

class TWorkSchedulePaintBox final : public QWidget {
    Q_OBJECT

public:
    TWorkSchedulePaintBox(QWidget* Parent, const QString& Name);

    std::function<void(QPainter&)> OnPaint;
    std::function<void(QMouseEvent*)> OnMousePress;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseRelease;
    std::function<void(QMouseEvent*)> OnDoubleClick;
    std::function<void(QWheelEvent*)> OnWheel;
    std::function<void()> OnLeave;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
};

}  // namespace quillon
