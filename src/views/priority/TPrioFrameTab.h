#pragma once

// One of the three sub-page tabs of the priority page: a card with rounded top corners, a 23-pixel
// icon and its caption; the active tab is outlined and stands taller. A click or Space/Enter when
// focused reports the tab's number.
//
// Main thread only. A child of the page's top bar.

#include <QIcon>
#include <QWidget>

#include <functional>

namespace quillon {

class TPrioFrameTab final : public QWidget {
    Q_OBJECT

public:
    TPrioFrameTab(QWidget* Parent, int Tag, const QString& Caption, const QIcon& Icon, const QString& Name);

    int Tag() const { return tag_; }
    void SetActive(bool Active);
    bool IsActive() const { return active_; }
    QString Caption() const { return caption_; }

    std::function<void(int Tag)> OnClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    int tag_;
    QString caption_;
    QIcon icon_;
    bool active_ = false;
};

}  // namespace quillon
