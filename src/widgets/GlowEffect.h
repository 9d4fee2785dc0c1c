#pragma once

// A soft coloured glow around a widget, with an opacity that animations drive. Qt gives a widget at
// most one graphics effect: a widget without one gets a zero-offset drop shadow in the glow colour;
// a widget that already has an effect keeps it and gets a halo painted by hand on a sibling widget
// stacked just under it, following its geometry and visibility.
//
// Main thread only. The glow is a child of the widget and goes with it.

#include <QColor>
#include <QObject>
#include <QPointer>

class QGraphicsDropShadowEffect;
class QWidget;

namespace quillon {

class TPaintedGlowHalo;

class TQuillonGlow final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double opacity READ Opacity WRITE SetOpacity)

public:
    // Attaches a glow to Widget (which owns it). Softness 0..1 sets how far the glow spreads
    // (softness 1 is 25 logical pixels); Opacity 0..1 how strong it is (0: invisible).
    static TQuillonGlow* Attach(QWidget* Widget, const QColor& Color, double Softness, double Opacity);

    double Opacity() const { return opacity_; }
    // Values are clamped to 0..1.
    void SetOpacity(double Opacity);
    QColor Color() const { return color_; }
    // True when the glow is painted by hand because the widget already had an effect.
    bool IsPainted() const { return !halo_.isNull(); }
    // The blur radius in logical pixels.
    double Radius() const { return radius_; }

private:
    TQuillonGlow(QWidget* Widget, const QColor& Color, double Softness, double Opacity);
    void Apply();

    QColor color_;
    double radius_ = 0;
    double opacity_ = 0;
    QPointer<QGraphicsDropShadowEffect> effect_;
    QPointer<TPaintedGlowHalo> halo_;
};

}  // namespace quillon
