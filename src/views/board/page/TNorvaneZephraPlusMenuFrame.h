#pragma once

// The small tool bar in the top-left corner of the planning board: a round plus button that slides
// open a translucent bar of tool icons when hovered and that a click pins open until the next click.
// The frame only reports which icon was chosen (IconClickCallback); the canvas carries it out.
//
// Main thread only. Owned by the canvas (QObject parent).

#include <QWidget>

#include <cstdint>
#include <functional>

namespace quillon {

enum class TNorvaneZephronMenuIcon : uint8_t {
  NZMI_None = 0,
  NZMI_DarkModeToggle = 1,
  NZMI_StyleToggle = 2,
  NZMI_Snap = 3,
  NZMI_Center = 4,
  NZMI_ZoomIn = 5,
  NZMI_ZoomOut = 6,
  NZMI_ZoomReset = 7,
};
using enum TNorvaneZephronMenuIcon;

class TNorvaneZephraPlusMenuFrame final : public QWidget {
  Q_OBJECT

 public:
  // The bar's width when open, and the frame's width (the canvas sizes its host to it).
  static constexpr int kOpenWidth = 378;
  static constexpr int kFrameWidth = 430;

  explicit TNorvaneZephraPlusMenuFrame(QWidget* Owner);

  // Called with the chosen icon; unset: clicks and wheel turns do nothing.
  std::function<void(TNorvaneZephronMenuIcon)> IconClickCallback;
};

}  // namespace quillon
