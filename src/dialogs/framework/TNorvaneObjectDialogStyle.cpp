/*
 * Keeps one style record in a function-local static and fills it from the configuration parameters
 * on demand. Readers go through the accessor, which runs the loader first; the loader returns at
 * once while Initialized is set. A reset overwrites the same object with defaults, which also
 * clears that flag, so references handed out earlier stay valid and show the reloaded values after
 * the next load.
 */
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

#include "core/config/NorvaneConfigParams.h"

namespace quillon {

namespace {

TNorvaneObjectDialogStyle& StyleRecord() {
  static TNorvaneObjectDialogStyle style;
  return style;
}

int ReadInt(const char* key, int defaultValue) {
  return static_cast<int>(GetConfigParamInt(key, defaultValue));
}

// The mask keeps the low 32 bits, so a colour given as a negative number still yields its ARGB
// pattern: -65536 becomes 0xFFFF0000, opaque red.
uint32_t ReadColor(const char* key, uint32_t defaultValue) {
  return static_cast<uint32_t>(GetConfigParamInt(key, defaultValue) & 0xFFFFFFFF);
}

}  // namespace

void NorvaneObjectDialog_LoadStyle() {
  TNorvaneObjectDialogStyle& s = StyleRecord();
  if (s.Initialized) return;
  // A fresh record supplies the fallback for each key, so the defaults are written once, in the
  // struct's member initialisers.
  const TNorvaneObjectDialogStyle d;
  s.DialogWidth = ReadInt("ObjectDialogStyle.DialogWidth", d.DialogWidth);
  s.DialogHeight = ReadInt("ObjectDialogStyle.DialogHeight", d.DialogHeight);
  s.ElementWidth = ReadInt("ObjectDialogStyle.ElementWidth", d.ElementWidth);
  s.DialogColumn = ReadInt("ObjectDialogStyle.DialogColumn", d.DialogColumn);
  s.DialogEditWidth = ReadInt("ObjectDialogStyle.DialogEditWidth", d.DialogEditWidth);
  s.DialogMidColumn = ReadInt("ObjectDialogStyle.DialogMidColumn", d.DialogMidColumn);
  // Three keys are named differently from the fields they fill.
  s.ElementMarginLeft = ReadInt("ObjectDialogStyle.ElementPadLeft", d.ElementMarginLeft);
  s.ElementMarginTop = ReadInt("ObjectDialogStyle.ElementPadTop", d.ElementMarginTop);
  s.MemoHeight = ReadInt("ObjectDialogStyle.MemoHeight", d.MemoHeight);
  s.UseDefaultFont = GetConfigParamBool("ObjectDialogStyle.UseDefaultFont", d.UseDefaultFont);
  s.FontSize = GetConfigParamFloat("ObjectDialogStyle.FontSize", d.FontSize);
  s.FontFamily = GetConfigParamString("ObjectDialogStyle.FontFamily", d.FontFamily);
  s.FontColor = ReadColor("ObjectDialogStyle.FontColor", d.FontColor);
  s.UseFill = GetConfigParamBool("ObjectDialogStyle.UseFill", d.UseFill);
  s.FillColor = ReadColor("ObjectDialogStyle.FillColor", d.FillColor);
  s.UseTransparency = GetConfigParamBool("ObjectDialogStyle.UseTransparency", d.UseTransparency);
  s.ButtonMarginLeft = ReadInt("ObjectDialogStyle.ButtonMarginLeft", d.ButtonMarginLeft);
  s.ButtonMarginTop = ReadInt("ObjectDialogStyle.ButtonMarginTop", d.ButtonMarginTop);
  s.ButtonMarginRight = ReadInt("ObjectDialogStyle.ButtonMarginRight", d.ButtonMarginRight);
  s.ButtonMarginBottom = ReadInt("ObjectDialogStyle.ButtonMarginBottom", d.ButtonMarginBottom);
  s.ButtonWidth = ReadInt("ObjectDialogStyle.ButtonWidth", d.ButtonWidth);
  s.ErrorFrameColor = ReadColor("ObjectDialogStyle.EditNormalColor", d.ErrorFrameColor);
  // Without this flag each access to the style would read all the parameters again.
  s.Initialized = true;
}

const TNorvaneObjectDialogStyle& NorvaneObjectDialogStyle() {
  NorvaneObjectDialog_LoadStyle();
  return StyleRecord();
}

void NorvaneObjectDialog_ResetStyle() { StyleRecord() = TNorvaneObjectDialogStyle(); }

}  // namespace quillon
