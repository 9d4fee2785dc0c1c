#pragma once

// The picture of a card that has left the activity-status list: MatchCard lays a picture of the card
// over it; StartRemoveAnimation narrows it to a square and rounds it to a circle (0.2 s), then,
// after 0.2 s, lets the circle shrink elastically to nothing (0.7 s), always centred on the card.
// At the end it hides and calls OnAnimationFinish once.
//
// Main thread only. A child of the page (QObject parent); the animations are its children.

#include <QImage>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QSequentialAnimationGroup;

namespace quillon {

class TQuillon_ReportActStatusCardAnimaton final : public QWidget {
    Q_OBJECT

public:
    explicit TQuillon_ReportActStatusCardAnimaton(QWidget* Parent);

    // Takes a picture of Card and places itself over it (in its parent's coordinates).
    void MatchCard(QWidget* Card);
    void StartRemoveAnimation();
    // Kept for the page's move animation, which the ghost rectangle does instead.
    void StartMoveToCardAnimation() {}

    qreal CornerRadius() const { return corner_; }
    qreal Diameter() const { return diameter_; }
    QSequentialAnimationGroup* RemoveAnimation() const { return remove_; }
    std::function<void()> OnAnimationFinish;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void SetDiameter(qreal Value);
    void Recentre();

    QImage image_;
    QPointF centre_;
    qreal corner_ = 0;
    qreal diameter_ = 0;
    QSequentialAnimationGroup* remove_ = nullptr;
};

}  // namespace quillon
