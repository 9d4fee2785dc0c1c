#pragma once

// The small pieces every description card shares: the three label styles of the overlay (title,
// subtitle, centred information) and the one-line preview of a markdown description that the
// planning board shows as the hint of its nodes. Pure functions, any thread (the style setter only
// touches the label handed to it, on the main thread).

#include <QString>

#include <cstdint>

class QLabel;

namespace quillon {

enum class TDescriptionOverlayFormat_Style : uint8_t {
  DOFS_Title = 0,       // 24, black weight
  DOFS_SubTitle = 1,    // 16, bold
  DOFS_CenterInfo = 2,  // 14, semibold
};
using enum TDescriptionOverlayFormat_Style;

// Font size (pixels) and weight of a style; false for a value outside the enumeration.
bool DescriptionOverlayFormatOf(TDescriptionOverlayFormat_Style Style, int& PixelSize, int& Weight);

// Applies the style's size and weight to the label's font, then centres the label's text. A value
// outside the enumeration changes nothing (the alignment neither).
void SetDescriptionOverlayFormatStyle(QLabel& Label, TDescriptionOverlayFormat_Style Style);

// The first line of the description (at most 60 characters, a leading "# ", "## " or "### "
// counted in and then dropped); with AddHint and a line feed in the description, a line feed and
// "... [Right click for full description]" follow. Empty for an empty description.
QString MakeDescriptionPreview(const QString& Description, bool AddHint);

}  // namespace quillon
