#pragma once

// The board's look that does not belong to a single symbol: the drawing surface's size, the
// finder ring and the pan animations (read once when the scene is made), and the theme, which is
// the surface colour plus the style record of a symbol style ("Mind" or "Wide") with the dark or
// bright theme's font and glow colours. All values come from the built-in parameter table
// (NorvaneConfigParams.h); a missing key gives the default named at each field.
//
// Threads: main thread (the parameter table is meant for it).

#include <cstdint>
#include <string_view>

#include "core/config/TNVisualPlanModelStyle.h"

namespace quillon {

struct TNVisualPlanModelSurfaceParams {
  // "NVisualPlanModel.Surface.Width" (default 5000 x sqrt 2, an A-series sheet) and ".Height"
  // (default 5000), board units.
  double Width = 7071.0678118654752;
  double Height = 5000;
  // "DarkTheme" (default false): the theme the scene starts in.
  bool DarkTheme = false;
  // The finder ring: "NVisualPlanModel.Finder.Thickness" (5), ".Radius" (250; used as the ring's
  // diameter), ".Color" ($80000000).
  float FinderThickness = 5;
  float FinderDiameter = 250;
  uint32_t FinderColour = 0x80000000U;
  // Seconds: "NVisualPlanModel.FinderAni.Duration" (0.3) and "NVisualPlanModel.PanAni.Duration" (0.5).
  double FinderAniDuration = 0.3;
  double PanAniDuration = 0.5;
};

TNVisualPlanModelSurfaceParams ReadNVisualPlanModelSurfaceParams();

struct TNVisualPlanModelTheme {
  bool Dark = false;
  // "DarkTheme.Surface.Color" ($FF323232) or "BrightTheme.Surface.Color" ($FFFAFAFA), or pure white
  // in the bright theme when asked for.
  uint32_t SurfaceColour = 0;
  TNVisualPlanModelStyle Style;
};

enum class TNVisualSurfaceWhite : uint8_t { ThemeColour, FullWhite };

// The theme for a symbol style: the style record's built-in defaults, the theme's GlowColor,
// FontColor and FontColorDone (dark: "NVisualPlanModel.GlowColor.Dark" and StyleName +
// "NVisualPlanModel.FontColor.Dark" / ".FontColorDone.Dark"; bright: the same keys without ".Dark"),
// then the rest of the record read for StyleName. Throws ConfigConvertError when a table value does
// not convert.
TNVisualPlanModelTheme ReadNVisualPlanModelTheme(bool Dark, std::string_view StyleName,
                                                 TNVisualSurfaceWhite White = TNVisualSurfaceWhite::ThemeColour);

}  // namespace quillon
