/*
 * Builds a palette from Fusion's standard colours with the product's accents laid over them, then
 * applies style, palette and style sheet to the application in that order. The palette is read
 * from a temporary Fusion style, so it does not depend on the style in force.
 */
#include "widgets/QuillonLook.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace quillon {

QPalette QuillonPalette()
{
    // The factory gives the caller ownership and returns null when it cannot make the style; a
    // default palette then serves as the base.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor::fromRgba(kQuillonAccent));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Link, QColor::fromRgba(kQuillonDarkAccent));
        palette.setColor(group, QPalette::LinkVisited, QColor::fromRgba(kQuillonDarkAccent));
    }
    return palette;
}

void ApplyQuillonLook(QApplication& App, const QString& StyleSheet)
{
    // The style first: setting a style puts its own palette in place.
    App.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    App.setPalette(QuillonPalette());
    App.setStyleSheet(StyleSheet);
}

}  // namespace quillon
