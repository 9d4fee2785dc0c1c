#pragma once

// The program's one look, the same on every desktop: Qt's Fusion style, a palette whose selection
// colours come from the product's accent instead of Fusion's blue (selections, slider fills, the
// default button's frame, focus frames, progress bars), and the application's one style sheet for
// what Fusion does not draw our way. Colours that data decides are painted by the widgets.
//
// Main thread. ApplyQuillonLook runs once, in the program block, before the first window exists.

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

namespace quillon {

// The accent ($FFB88AC6): selected tabs, selections, frames of the default and focused controls.
inline constexpr QRgb kQuillonAccent = 0xFFB88AC6;
// The dark accent: links and the text that sits on light backgrounds next to the accent.
inline constexpr QRgb kQuillonDarkAccent = 0xFF6B3C84;

// Fusion's own palette with the selection and link colours of every colour group taken from the
// accent. Disabled selections keep Fusion's grey.
QPalette QuillonPalette();

// Fusion, QuillonPalette and StyleSheet for the whole application.
void ApplyQuillonLook(QApplication& App, const QString& StyleSheet);

}  // namespace quillon
