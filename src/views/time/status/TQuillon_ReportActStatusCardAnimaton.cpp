/*
 * Shows a still picture of a widget and plays it away in timed steps. MatchCard has to come before
 * StartRemoveAnimation, since the animation takes its start size and centre from the geometry set
 * there. Each animated value resizes the widget, Recentre moves it back around centre_, and
 * paintEvent draws the picture with the size and corner radius of that moment.
 */
#include "views/time/status/TQuillon_ReportActStatusCardAnimaton.h"

#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <algorithm>

#include "core/config/TQuillon_StyleConfig.h"

namespace quillon {

TQuillon_ReportActStatusCardAnimaton::TQuillon_ReportActStatusCardAnimaton(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("CardAnimaton"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TQuillon_ReportActStatusCardAnimaton::MatchCard(QWidget* Card)
{
    if (Card == nullptr || parentWidget() == nullptr)
        return;
    image_ = Card->grab().toImage();
    corner_ = 0;
    // mapTo requires this widget's parent to be an ancestor of Card.
    setGeometry(QRect(Card->mapTo(parentWidget(), QPoint(0, 0)), Card->size()));
    centre_ = QRectF(geometry()).center();
}

void TQuillon_ReportActStatusCardAnimaton::Recentre()
{
    move(int(centre_.x() - width() / 2.0), int(centre_.y() - height() / 2.0));
}

void TQuillon_ReportActStatusCardAnimaton::SetDiameter(qreal Value)
{
    // The elastic curve swings back past its start, so the circle may grow beyond the card's
    // height for a moment; the floor at 0 keeps size and radius from going negative.
    diameter_ = std::max<qreal>(Value, 0);
    resize(int(diameter_), int(diameter_));
    corner_ = diameter_ / 2;
    Recentre();
    update();
}

void TQuillon_ReportActStatusCardAnimaton::StartRemoveAnimation()
{
    show();
    raise();
    centre_ = QRectF(geometry()).center();
    const qreal start = height();
    // A second start discards the earlier group together with its child animations. Stopping it
    // midway emits no finished signal, so the callback does not run for the broken-off run.
    if (remove_ != nullptr)
        remove_->stop();
    delete remove_;
    remove_ = new QSequentialAnimationGroup(this);
    auto* narrow = new QVariantAnimation(remove_);
    narrow->setDuration(200);
    narrow->setEasingCurve(QEasingCurve::InOutQuad);
    narrow->setStartValue(qreal(width()));
    narrow->setEndValue(start);
    connect(narrow, &QVariantAnimation::valueChanged, this, [this, start](const QVariant& V) {
        resize(int(V.toReal()), int(start));
        // Each value change adds a twentieth of the height until the radius is half of it: for a
        // height of 100, ten steps of 5 lead from 0 to 50.
        corner_ = std::min(start / 2, corner_ + start / 20);
        Recentre();
        update();
    });
    remove_->addAnimation(narrow);
    remove_->addPause(200);
    auto* shrink = new QVariantAnimation(remove_);
    shrink->setDuration(700);
    shrink->setEasingCurve(QEasingCurve::InElastic);
    shrink->setStartValue(start);
    shrink->setEndValue(0.0);
    connect(shrink, &QVariantAnimation::valueChanged, this, [this](const QVariant& V) { SetDiameter(V.toReal()); });
    remove_->addAnimation(shrink);
    connect(remove_, &QSequentialAnimationGroup::finished, this, [this] {
        // Hidden first, so the callback already finds the picture gone.
        hide();
        if (OnAnimationFinish)
            OnAnimationFinish();
    });
    remove_->start();
}

void TQuillon_ReportActStatusCardAnimaton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pen is 3 wide and lies half on each side of the outline, so an inset of 1.5 keeps it
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath clip;
    clip.addRoundedRect(r, corner_, corner_);
    p.setClipPath(clip);
    if (!image_.isNull())
        p.drawImage(r, image_);
    // The clip follows the same outline and would cut off the outer half of the pen.
    p.setClipping(false);
    p.setPen(QPen(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, corner_, corner_);
}

}  // namespace quillon
