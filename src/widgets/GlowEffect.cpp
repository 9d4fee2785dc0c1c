/*
 * Shows a coloured glow round a widget in one of two ways and keeps both behind a single opacity.
 * The constructor picks a drop shadow or a painted halo, and Apply sends the glow colour, with its
 * alpha scaled by the opacity, to whichever exists. The halo listens to the target's events and
 * calls Follow to copy its geometry, visibility and stacking.
 */
#include "widgets/GlowEffect.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillon {

// The hand-painted glow: a sibling of the target, under it in the stacking order, as large as the
// target plus the glow's reach on every side. Paints rings of falling alpha around the target's
// rectangle.
class TPaintedGlowHalo final : public QWidget {
public:
    // The colour is still transparent here, so Follow places the halo but leaves it hidden until
    // SetColour brings a visible colour.
    TPaintedGlowHalo(QWidget* Target, int Reach) : QWidget(Target->parentWidget()), target_(Target), reach_(Reach)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        Target->installEventFilter(this);
        Follow();
    }

    void SetColour(const QColor& Colour)
    {
        colour_ = Colour;
        setVisible(target_ && target_->isVisible() && colour_.alphaF() > 0);
        update();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == target_) {
            switch (Event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
                Follow();
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(Watched, Event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (colour_.alphaF() <= 0 || reach_ <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF core = rect().adjusted(reach_, reach_, -reach_, -reach_);
        const int steps = std::max(4, reach_);
        // Goes from the outermost ring inwards. The filled shapes overlap, so alpha builds up
        // towards the target: with reach 10, ring 10 spreads 10 px with fall 0.09 and ring 1
        // spreads 1 px with fall 0.91.
        for (int i = steps; i >= 1; --i) {
            const double spread = reach_ * double(i) / steps;
            const double fall = 1.0 - double(i) / (steps + 1);
            QColor ring = colour_;
            // steps is at least 4, so 3 / steps is at most 0.75 and the alpha stays within 0..1.
            ring.setAlphaF(colour_.alphaF() * fall * fall / steps * 3);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ring);
            painter.drawRoundedRect(core.adjusted(-spread, -spread, spread, spread), spread, spread);
        }
    }

private:
    void Follow()
    {
        if (!target_)
            return;
        // Geometry is in the parent's coordinates and stackUnder needs a sibling, so both widgets
        // must share a parent. setParent also hides the halo, which is why visibility is set after
        // it.
        if (parentWidget() != target_->parentWidget())
            setParent(target_->parentWidget());
        // With reach 10, a target at (50, 20) sized 100 x 30 gives a halo at (40, 10) sized 120 x
        // 50; paintEvent takes the same margin off again to find the target's rectangle.
        setGeometry(target_->geometry().adjusted(-reach_, -reach_, reach_, reach_));
        setVisible(target_->isVisible() && colour_.alphaF() > 0);
        stackUnder(target_);
    }

    QPointer<QWidget> target_;
    int reach_;
    QColor colour_ = Qt::transparent;
};

TQuillonGlow* TQuillonGlow::Attach(QWidget* Widget, const QColor& Color, double Softness, double Opacity)
{
    if (Widget == nullptr)
        return nullptr;
    return new TQuillonGlow(Widget, Color, Softness, Opacity);
}

TQuillonGlow::TQuillonGlow(QWidget* Widget, const QColor& Color, double Softness, double Opacity)
    : QObject(Widget), color_(Color), radius_(std::clamp(Softness, 0.0, 1.0) * 25.0),
      opacity_(std::clamp(Opacity, 0.0, 1.0))
{
    // Setting a graphics effect deletes the one already there, so the shadow is used only when the
    // slot is free. A widget with an effect but no parent has no place for a sibling and gets
    // neither form.
    if (Widget->graphicsEffect() == nullptr) {
        auto* effect = new QGraphicsDropShadowEffect(Widget);
        effect->setOffset(0, 0);
        effect->setBlurRadius(radius_);
        Widget->setGraphicsEffect(effect);
        effect_ = effect;
    } else if (Widget->parentWidget() != nullptr) {
        halo_ = new TPaintedGlowHalo(Widget, int(std::ceil(radius_)));
    }
    // Called directly because SetOpacity returns early when the value equals opacity_, which the
    // initialiser has already set.
    Apply();
}

void TQuillonGlow::SetOpacity(double Opacity)
{
    Opacity = std::clamp(Opacity, 0.0, 1.0);
    if (Opacity == opacity_)
        return;
    opacity_ = Opacity;
    Apply();
}

void TQuillonGlow::Apply()
{
    QColor shown = color_;
    // The colour's own alpha is the ceiling: alpha 0.8 at opacity 0.5 shows as 0.4.
    shown.setAlphaF(color_.alphaF() * opacity_);
    if (effect_) {
        effect_->setColor(shown);
        // A fully transparent shadow still costs an offscreen pass: switch it off while invisible.
        effect_->setEnabled(opacity_ > 0);
    }
    if (halo_)
        halo_->SetColour(shown);
}

}  // namespace quillon
