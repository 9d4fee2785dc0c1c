/*
 * Writes a packed colour as style text, moving alpha from the top byte to the end.
 */
#include "widgets/QtTextConvert.h"

namespace quillon {

// Alpha is scaled to 0..1 with three decimals: 0x80FF0000 gives "rgba(255,0,0,0.502)".
QString CssRgba(uint32_t argb) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg((argb >> 16) & 0xFF)
      .arg((argb >> 8) & 0xFF)
      .arg(argb & 0xFF)
      .arg(((argb >> 24) & 0xFF) / 255.0, 0, 'f', 3);
}

}  // namespace quillon
