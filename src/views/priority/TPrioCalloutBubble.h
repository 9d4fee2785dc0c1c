#pragma once

// The callout both hint bubbles of the priority page are drawn as: a rounded rectangle with a
// 16-pixel pointer at the bottom centre, half-transparent, that never takes the mouse, and a fade-in
// that waits half a second (so a moving pointer shows nothing) and then takes 0.3 s. The texts are
// lines centred in 20- or 32-pixel bands from the top.
//
// Main thread only. A child of the page; the animation is owned by the bubble, so it stops with it.

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QSequentialAnimationGroup;
class QVariantAnimation;

namespace quillon {

class TPrioCalloutBubble : public QWidget {
    Q_OBJECT

public:
    TPrioCalloutBubble(QWidget* Parent, QSize Size, uint32_t Fill, int LineHeight);

    void SetLines(const QStringList& Lines);
    const QStringList& Lines() const { return lines_; }
    // The painted opacity, 0 to 1.
    qreal Opacity() const { return opacity_; }
    void SetOpacity(qreal Opacity);
    // Shows the bubble at opacity 0 and starts the delayed fade-in.
    void StartFadeIn();
    void StopAnimation();
    bool IsAnimating() const;
    // Places the bubble so that its pointer tip is at Tip (parent coordinates).
    void PointAt(QPointF Tip);

    bool Locked = false;
    // Runs when a fade-in has ended.
    std::function<void()> OnFadeInDone;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QStringList lines_;
    qreal opacity_ = 1;
    uint32_t fill_;
    int lineHeight_;
    QSequentialAnimationGroup* fade_ = nullptr;
    QVariantAnimation* opacityAnimation_ = nullptr;
};

}  // namespace quillon
