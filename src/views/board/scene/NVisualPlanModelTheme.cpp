/*
 * Turns the parameter table into two plain records: the measures of the surface, and the theme for
 * one symbol style. Each value is read with its own fallback, and nothing is kept between calls.
 * The theme is built in layers whose order matters: the style's defaults, the font and glow
 * colours of the dark or bright theme, the record of the named style, and last the line colours
 * for dark paper.
 */
#include "views/board/scene/NVisualPlanModelTheme.h"

#include <string>

#include "core/config/NorvaneConfigParams.h"

namespace quillon {
namespace {

uint32_t ThemeColour(std::string_view key, int64_t defaultValue) {
  // The default travels as a signed 64-bit number, so 0xFF323232 stays positive on the way; the
  // cast keeps the low 32 bits, alpha byte included.
  return static_cast<uint32_t>(GetConfigParamInt(key, defaultValue));
}

}  // namespace

TNVisualPlanModelSurfaceParams ReadNVisualPlanModelSurfaceParams() {
  TNVisualPlanModelSurfaceParams p;
  p.Height = GetConfigParamFloat("NVisualPlanModel.Surface.Height", 5000);
  p.Width = GetConfigParamFloat("NVisualPlanModel.Surface.Width", 7071.0678118654752);
  p.DarkTheme = GetConfigParamBool("DarkTheme", false);
  p.FinderThickness = static_cast<float>(GetConfigParamFloat("NVisualPlanModel.Finder.Thickness", 5));
  p.FinderDiameter = static_cast<float>(GetConfigParamFloat("NVisualPlanModel.Finder.Radius", 250));
  p.FinderColour = ThemeColour("NVisualPlanModel.Finder.Color", 0x80000000);
  p.FinderAniDuration = GetConfigParamFloat("NVisualPlanModel.FinderAni.Duration", 0.3);
  p.PanAniDuration = GetConfigParamFloat("NVisualPlanModel.PanAni.Duration", 0.5);
  return p;
}

TNVisualPlanModelTheme ReadNVisualPlanModelTheme(bool Dark, std::string_view StyleName, TNVisualSurfaceWhite White) {
  TNVisualPlanModelTheme theme;
  theme.Dark = Dark;
  TNVisualPlanModelStyle& style = theme.Style;
  style.ReadDefaults();
  // Goes straight in front of the key without a separator: "Mind" reads
  // "MindNVisualPlanModel.FontColor".
  const std::string prefix(StyleName);
  if (Dark) {
    theme.SurfaceColour = ThemeColour("DarkTheme.Surface.Color", 0xFF323232);
    style.GlowColor = ThemeColour("NVisualPlanModel.GlowColor.Dark", 0xFFFFFFFF);
    style.FontColor = ThemeColour(prefix + "NVisualPlanModel.FontColor.Dark", 0xFFFFFFFF);
    style.FontColorDone = ThemeColour(prefix + "NVisualPlanModel.FontColorDone.Dark", 0xA0FFFFFF);
  } else {
    // White counts only in this branch; the dark theme ignores it.
    theme.SurfaceColour = White == TNVisualSurfaceWhite::FullWhite ? 0xFFFFFFFFU
                                                                    : ThemeColour("BrightTheme.Surface.Color", 0xFFFAFAFA);
    style.GlowColor = ThemeColour("NVisualPlanModel.GlowColor", 0xFF000000);
    style.FontColor = ThemeColour(prefix + "NVisualPlanModel.FontColor", 0xFF000000);
    style.FontColorDone = ThemeColour(prefix + "NVisualPlanModel.FontColorDone", 0xA0000000);
  }
  style.ReadStyle(StyleName);
  // Has to follow ReadStyle, which would otherwise put the style's own line colours back.
  if (Dark) {
    // The line colours of the styles are dark ink for light paper, near-black on the dark board:
    // light ones instead, each at least 3:1 against the dark paper.
    style.LineNormalColor = ThemeColour("NVisualPlanModel.LineNormalColor.Dark", 0xA0FFFFFF);
    style.LineStartOffsetColor = ThemeColour("NVisualPlanModel.LineStartOffsetColor.Dark", 0xFFFF6B6B);
    style.LineEndOffsetColor = ThemeColour("NVisualPlanModel.LineEndOffsetColor.Dark", 0xFF6FA8FF);
  }
  return theme;
}

}  // namespace quillon
