#pragma once

// One board item's drawing kept as a raster in device pixels, so that a repaint of a part that did
// not change (the whole board at the fit zoom, the symbols under a dragged one, a scroll) blends a
// finished image instead of filling antialiased outlines again.
//
// The raster is made at the view's zoom and at the fraction of a pixel by which the item sits off
// the device grid, and is blended at the whole-pixel part of its position: a scroll (whole pixels)
// reuses it, a new zoom or a move by a fraction of a pixel makes it again. A part blended from the
// raster gives the pixels of drawing it directly within one level of 255 per channel (the raster's
// pixel is rounded before the blend); where two parts of the same item overlap in a pixel (a stroke
// over its fill, the glow's rings, a halo under its text) both round, up to two levels apart.
//
// What it is drawn directly:
// - on anything but a view's viewport painted by the raster engine (a scene rendered into a picture,
//   a printer, an image: Widget is null there), under a rotated or sheared transform, at a device
//   pixel ratio other than 1, with an opacity or a composition mode of its own;
// - the first time after a change, and whenever it changed again by the next paint: an item that
//   changes with every frame (a dragged symbol, a bar following it, a growing circle) is never
//   rasterised for nothing. It is kept as a raster from its second paint unchanged on;
// - when the raster would be larger than its limit (kNVisualRasterMaxPixels, for a bar
//   kNVisualBarRasterMaxPixels).
//
// Memory: the rasters of all items together stay under a budget (kNVisualRasterBudgetBytes); past
// it, the rasters not painted for a while are dropped (and made again when painted), and when those
// are not enough a drawing is drawn directly rather than kept. Items and their rasters hold no
// registry item.
//
// Threads: main thread only (the budget's list is not guarded).

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <type_traits>

class QPainter;
class QWidget;

namespace quillon {

// The largest raster one item keeps (device pixels); a larger drawing is drawn directly. A bar's
// raster is mostly transparent: blending a large one costs more than stroking the bar.
constexpr int kNVisualRasterMaxPixels = 256 * 256;
constexpr int kNVisualBarRasterMaxPixels = 64 * 64;

// A drawing handed to TNVisualRaster::Paint: a reference to a callable taking the painter, made
// without allocating (every item hands one over at every paint).
class TNVisualDrawing final {
 public:
  template <class Callable>
  TNVisualDrawing(Callable&& Draw)  // NOLINT(google-explicit-constructor): built at the call
      : callable_(static_cast<const void*>(&Draw)), call_([](const void* Object, QPainter& Painter) {
          (*static_cast<std::remove_reference_t<Callable>*>(const_cast<void*>(Object)))(Painter);
        }) {}
  void operator()(QPainter& Painter) const { call_(callable_, Painter); }

 private:
  const void* callable_;
  void (*call_)(const void*, QPainter&);
};
// The bytes all items' rasters may take together.
constexpr std::size_t kNVisualRasterBudgetBytes = std::size_t{64} << 20;

class TNVisualRaster final {
 public:
  TNVisualRaster() = default;
  ~TNVisualRaster();
  TNVisualRaster(const TNVisualRaster&) = delete;
  TNVisualRaster& operator=(const TNVisualRaster&) = delete;

  // Draws the item: Draw paints it in item coordinates on the painter it is given, within Bounds
  // (item coordinates). Widget: the widget painted on (QGraphicsItem::paint's), null elsewhere.
  // MaxPixels: the largest raster kept for it.
  void Paint(QPainter& Painter, const QWidget* Widget, const QRectF& Bounds, TNVisualDrawing Draw,
             int MaxPixels = kNVisualRasterMaxPixels);
  // The item's drawing changed: the raster is dropped.
  void Invalidate();
  // A raster is kept (for tests).
  bool HasRaster() const { return !image_.isNull(); }

  // The bytes all rasters take now (for tests and benchmarks).
  static std::size_t BytesInUse();

 private:
  void Drop();
  void Touch();

  QImage image_;
  // The raster's top-left corner relative to the whole-pixel part of the item's device position.
  QPoint origin_;
  // The transform's linear part and fraction of a pixel the raster (or the last direct paint) was
  // made under.
  QTransform linear_;
  QPointF phase_;
  // The drawing was painted directly once under linear_ and phase_ and has not changed since.
  bool seen_ = false;
  // When it was last painted from the raster (milliseconds of the budget's clock).
  qint64 used_ = 0;
  // Neighbours in the budget's list, most recently painted last (only while image_ is kept).
  TNVisualRaster* older_ = nullptr;
  TNVisualRaster* newer_ = nullptr;
};

}  // namespace quillon
