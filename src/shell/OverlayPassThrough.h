#pragma once

// How an overlay on the main window's overlay layer lets clicks through part of itself: it sets this
// dynamic property to a QRegion in its own coordinates (the tour, over the control a step asks the
// user to use), and the layer leaves that region to the page below until the property is removed
// (set to an invalid QVariant). Without the property an overlay takes every click inside it.
//
// Main thread only, as the widgets it names.

namespace quillon {

inline constexpr char kOverlayPassThroughProperty[] = "quillonOverlayPassThrough";

}  // namespace quillon
