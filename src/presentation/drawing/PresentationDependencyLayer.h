#pragma once

// The dependency lines of a board frame, kept as one raster while they stay where they are relative
// to the board's pan. Each antialiased line costs the raster engine a stroke and a fill of its own,
// so a few hundred lines drawn anew made up most of a board frame; a drag moves the whole board by
// whole pixels, which only moves this raster. The raster covers the window and half a window
// around it (at most four windows of pixels, however far the board is zoomed in). It is made again
// when a line, its paint, the zoom, the pan's fraction of a pixel or the device scale changes, or
// when a drag takes the window out of the raster's margin.
//
// While a rebuild animates, the lines that move are drawn over the raster of those that stay. When a
// moving line crosses a still line of another paint (where the order of the two would show), or the
// painter is transformed, clipped, faded or not blending normally, every line is drawn directly, as
// without the layer. Main thread only.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSizeF>

#include <cstdint>

#include "presentation/drawing/TPresentationDrawProjectElement.h"

namespace quillon {

class TPresentationDependencyLayer final {
 public:
  // Draws Dependencies (all of them dependency elements) as Mode at Progress; Translation is the
  // board matrix's translation.
  void Draw(QPainter& Canvas, const QSizeF& Size, const TPresentationDrawProjectElements& Dependencies,
            TPresentationDrawProject_Mode Mode, double Progress, const QPointF& Translation);
  // How often the raster was made (for tests).
  int Renders() const { return Renders_; }

 private:
  QImage Image_;
  std::uint64_t Key_ = 0;
  // The raster's top left relative to the whole-pixel part of the translation.
  QPointF Origin_;
  int Renders_ = 0;
};

}  // namespace quillon
