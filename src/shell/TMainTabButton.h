#pragma once

// One square button of the main tab bar: its icon (a path control that ignores the mouse), a soft
// glow that fades in while the mouse is over it, and a light plate while it is marked as pressed.
// The tab is the button's Tag.
//
// Main thread only.

#include <QAbstractButton>

class QPropertyAnimation;

namespace quillon {

class TMainTabIcon;
class TQuillonGlow;

class TMainTabButton final : public QAbstractButton {
    Q_OBJECT

public:
    TMainTabButton(int Tag, QWidget* Parent);

    int Tag() const { return tag_; }
    TMainTabIcon* Icon() const { return icon_; }
    // Drawn as pressed (the selected tab).
    void SetMarked(bool Marked);
    bool IsMarked() const { return marked_; }
    // 0 (transparent) .. 1; the disabled time button in scenario mode is invisible.
    void SetOpacity(double Opacity);
    double Opacity() const { return opacity_; }
    // The hover glow's current opacity (0 .. 0.3).
    double HoverGlowOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // StartAni and LeaveAni: from the current value towards the target, 0.2 s, linear.
    void AnimateHoverGlow(double Target);

    int tag_;
    bool marked_ = false;
    double opacity_ = 1;
    TMainTabIcon* icon_;
    TQuillonGlow* hoverGlow_;
    QPropertyAnimation* hoverAnimation_;
};

}  // namespace quillon
