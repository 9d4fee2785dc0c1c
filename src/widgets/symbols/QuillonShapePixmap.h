#pragma once

// A style shape (SVG path data of the style record) filled in one colour and fitted, centred and
// keeping its proportions, into a square picture. Pages that draw a shape many times paint the
// picture instead of the path.
//
// Main thread only (QPixmap).

#include <QPixmap>

#include <cstdint>
#include <string>

namespace quillon {

// Side: the picture's side in pixels. An empty or flat shape gives a transparent picture.
QPixmap QuillonShapePixmap(const std::string& PathData, uint32_t Colour, int Side);

// The deadline pictogram: the milestone shape in the deadline colour, 32 by 32, made once.
const QPixmap& QuillonDeadlinePixmap();

}  // namespace quillon
