/*
 * Draws a callout with a pointer at its foot and fades it in after a pause. One animation group
 * holds the pause and the opacity ramp; each opacity step only stores the value and asks for a
 * repaint, and paintEvent draws everything from the stored lines and opacity.
 */
#include "views/priority/TPrioCalloutBubble.h"

#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

namespace quillon {

namespace {

constexpr int kCalloutLength = 16;

}  // namespace

TPrioCalloutBubble::TPrioCalloutBubble(QWidget* Parent, QSize Size, uint32_t Fill, int LineHeight)
    : QWidget(Parent), fill_(Fill), lineHeight_(LineHeight)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(Size);
    hide();
    fade_ = new QSequentialAnimationGroup(this);
    fade_->addAnimation(new QPauseAnimation(500, fade_));
    opacityAnimation_ = new QVariantAnimation(fade_);
    opacityAnimation_->setStartValue(0.0);
    opacityAnimation_->setEndValue(1.0);
    opacityAnimation_->setDuration(300);
    fade_->addAnimation(opacityAnimation_);
    connect(opacityAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& Value) { SetOpacity(Value.toReal()); });
    // A fade stopped early does not emit finished, so the callback runs only after a complete
    // fade-in.
    connect(fade_, &QAbstractAnimation::finished, this, [this] {
        if (OnFadeInDone)
            OnFadeInDone();
    });
}

void TPrioCalloutBubble::SetLines(const QStringList& Lines)
{
    lines_ = Lines;
    update();
}

void TPrioCalloutBubble::SetOpacity(qreal Opacity)
{
    opacity_ = Opacity;
    update();
}

void TPrioCalloutBubble::StartFadeIn()
{
    // Stopping first makes the pause count from zero again, so repeated calls keep the bubble
    // invisible until they cease.
    fade_->stop();
    SetOpacity(0);
    show();
    raise();
    fade_->start();
}

void TPrioCalloutBubble::StopAnimation()
{
    fade_->stop();
}

bool TPrioCalloutBubble::IsAnimating() const
{
    return fade_->state() == QAbstractAnimation::Running;
}

void TPrioCalloutBubble::PointAt(QPointF Tip)
{
    // The tip is the middle of the bottom edge: for a 100 by 48 bubble and a tip at (200, 100) the
    // corner goes to (150, 52).
    move(int(Tip.x() - width() / 2.0), int(Tip.y() - height()));
}

void TPrioCalloutBubble::paintEvent(QPaintEvent*)
{
    if (opacity_ <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    const QRectF body(0.5, 0.5, width() - 1.0, height() - kCalloutLength - 0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, 5, 5);
    QPainterPath pointer;
    const double cx = width() / 2.0;
    // The pointer starts one pixel inside the body, so that the union has a single outline with no
    // line across the joint.
    pointer.moveTo(cx - 8, body.bottom() - 1);
    pointer.lineTo(cx, height() - 0.5);
    pointer.lineTo(cx + 8, body.bottom() - 1);
    pointer.closeSubpath();
    shape = shape.united(pointer);
    p.setPen(QPen(QColor::fromRgba(0xA0000000), 1));
    p.setBrush(QColor::fromRgba(fill_));
    p.drawPath(shape);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    const QFontMetrics metrics(font);
    p.setPen(Qt::black);
    // Texts wider than the band are cut with an ellipsis; lines beyond the widget's height are
    // clipped.
    for (int i = 0; i < lines_.size(); ++i)
        p.drawText(QRectF(2, 2 + i * lineHeight_, width() - 4, lineHeight_), Qt::AlignCenter,
                   metrics.elidedText(lines_[i], Qt::ElideRight, width() - 6));
}

}  // namespace quillon
