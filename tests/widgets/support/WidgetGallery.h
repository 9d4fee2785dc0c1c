#pragma once

// A page that shows the shared icons and controls side by side, to check by eye that they look
// like one family. Built by the gallery test; not part of the program.

#include <QWidget>

namespace quillon::testing_support {

QWidget* MakeWidgetGallery();

}  // namespace quillon::testing_support
