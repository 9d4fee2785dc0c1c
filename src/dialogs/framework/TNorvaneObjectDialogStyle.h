#pragma once

// The sizes and colours every edit dialog and its elements follow: one record for the process,
// read from the parameter table ("ObjectDialogStyle." keys) the first time a dialog or an element
// is built. Later parameter changes take effect at the next start.
//
// The column grid: a caption spans x = 0 .. DialogColumn, the value control starts at DialogColumn
// and is DialogEditWidth wide, full-width controls are DialogColumn + DialogEditWidth wide and a
// narrower second column starts at DialogMidColumn. Sizes are logical pixels; colours ARGB.
//
// Threads: main thread only.

#include <cstdint>
#include <string>

namespace quillon {

struct TNorvaneObjectDialogStyle {
  bool Initialized = false;
  int DialogWidth = 480;
  int DialogHeight = 640;
  int ElementWidth = 450;
  int DialogColumn = 240;
  int DialogEditWidth = 180;
  int DialogMidColumn = 120;
  int ElementMarginLeft = 5;
  int ElementMarginTop = 3;
  int MemoHeight = 120;
  bool UseDefaultFont = true;
  double FontSize = 12;
  std::string FontFamily;
  uint32_t FontColor = 0xFF000000u;
  bool UseFill = true;
  uint32_t FillColor = 0xFFFFFFFFu;
  bool UseTransparency = false;
  int ButtonMarginLeft = 5;
  int ButtonMarginTop = 5;
  int ButtonMarginRight = 5;
  int ButtonMarginBottom = 5;
  int ButtonWidth = 100;
  uint32_t ErrorFrameColor = 0xFFFF0000u;

  // Full-width controls: caption column plus value column.
  int FullWidth() const { return DialogColumn + DialogEditWidth; }
};

// The process's record, loaded on first use.
const TNorvaneObjectDialogStyle& NorvaneObjectDialogStyle();
// Loads the record from the parameter table when it has not been loaded yet; later calls do nothing.
void NorvaneObjectDialog_LoadStyle();
// Forgets the loaded record, so the next use reads the parameter table again (tests).
void NorvaneObjectDialog_ResetStyle();

}  // namespace quillon
