/*
 * Draws a tab button in layers: paintEvent supplies the plate and the focus ring, and the icon is
 * a child widget that paints itself above them. The mouse entering and leaving drives one opacity
 * animation on the hover glow. The mark and the opacity are set from outside; a click doesn't
 * change them here.
 */
#include "shell/TMainTabButton.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "core/config/TQuillon_StyleConfig.h"
#include "shell/MainTabSVGIcons.h"
#include "widgets/GlowEffect.h"
#include "widgets/KeyboardFocusMark.h"

namespace quillon {
namespace {

QColor PinkColour()
{
    TQuillon_StyleConfig& style = GlobalStyleConfig();
    style.CheckInit();
    return QColor::fromRgba(style.ColorQZK_Pink);
}

}  // namespace

TMainTabButton::TMainTabButton(int Tag, QWidget* Parent)
    : QAbstractButton(Parent), tag_(Tag), icon_(new TMainTabIcon(this))
{
    setObjectName(QStringLiteral("bMainNavStyle%1").arg(Tag));
    setProperty("bMainNavStyle", true);
    // The Tab key can bring the focus here, a mouse click doesn't.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The icon's own faint glow; the button's hover glow fades in and out over it.
    TQuillonGlow::Attach(icon_, PinkColour(), 0.15, 0.15);
    hoverGlow_ = TQuillonGlow::Attach(this, PinkColour(), 0.15, 0);
    hoverAnimation_ = new QPropertyAnimation(hoverGlow_, "opacity", this);
    hoverAnimation_->setDuration(200);
    hoverAnimation_->setEasingCurve(QEasingCurve::Linear);
}

void TMainTabButton::SetMarked(bool Marked)
{
    if (marked_ == Marked)
        return;
    marked_ = Marked;
    update();
}

void TMainTabButton::SetOpacity(double Opacity)
{
    opacity_ = Opacity;
    // The icon is a child widget, which the painter opacity in paintEvent doesn't reach, so it has
    // to be hidden separately at 0.
    icon_->setVisible(Opacity > 0);
    update();
}

double TMainTabButton::HoverGlowOpacity() const
{
    return hoverGlow_->Opacity();
}

QSize TMainTabButton::sizeHint() const
{
    return {41, 41};
}

void TMainTabButton::paintEvent(QPaintEvent*)
{
    if (opacity_ <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The mark takes precedence over hovering: alpha 200 against 110.
    if (marked_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(plate, 8, 8);
    } else if (underMouse() && isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 110));
        painter.drawRoundedRect(plate, 8, 8);
    }
    if (HasKeyboardFocus(*this)) {
        QColor ring = PinkColour();
        ring.setAlphaF(0.8);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), 7, 7);
    }
}

void TMainTabButton::enterEvent(QEnterEvent* Event)
{
    QAbstractButton::enterEvent(Event);
    if (isEnabled())
        AnimateHoverGlow(0.3);
}

void TMainTabButton::leaveEvent(QEvent* Event)
{
    QAbstractButton::leaveEvent(Event);
    // Not tied to isEnabled, so that a button disabled under the mouse still loses its glow.
    AnimateHoverGlow(0);
}

void TMainTabButton::resizeEvent(QResizeEvent* Event)
{
    QAbstractButton::resizeEvent(Event);
    // A 37 x 37 icon in a 41 x 41 button lands at (2, 2).
    icon_->move((width() - icon_->width()) / 2, (height() - icon_->height()) / 2);
}

void TMainTabButton::AnimateHoverGlow(double Target)
{
    // Starting from the current opacity avoids a jump when the direction changes midway: leaving
    // at 0.12 fades from 0.12 to 0.
    hoverAnimation_->stop();
    hoverAnimation_->setStartValue(hoverGlow_->Opacity());
    hoverAnimation_->setEndValue(Target);
    hoverAnimation_->start();
}

}  // namespace quillon
