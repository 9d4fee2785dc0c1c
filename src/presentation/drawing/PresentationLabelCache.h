#pragma once

// The laid-out glyph outlines of one label, kept while the text and font stay the same so that a
// drag or zoom only maps the cached outline through the new matrix, and an update that leaves the
// label in place hands out the outline placed before. One per element and label; a rebuilt element
// takes over a copy of its predecessor's. Main thread only.

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "presentation/drawing/PresentationDrawRoutines.h"

namespace quillon {

class TPresentationLabelCache final {
 public:
  // The label laid out to Width, at (X − Width / 2, Y − height / 2), then through Matrix.
  TPresentationPath Centred(const QString& Text, const TPresentationTextStyle& Style, double Width,
                            const QTransform& Matrix, double X, double Y);
  // The label laid out to Width with its top left at TopLeft.
  TPresentationPath At(const QString& Text, const TPresentationTextStyle& Style, double Width, const QPointF& TopLeft);
  // Rises with every new layout: equal numbers mean the same glyph outlines.
  std::uint64_t Generation() const { return Generation_; }

 private:
  const QPainterPath& Laid(const QString& Text, const TPresentationTextStyle& Style, double Width);
  // Path (Laid's outline or Linear_) moved by Shift, kept while neither changes.
  const QPainterPath& Placed(const QPainterPath& Path, std::uint64_t Generation, const QPointF& Shift);

  QString Text_;
  QString Family_;
  double PixelSize_ = -1;
  int Weight_ = 0;
  int MaxLines_ = 0;
  int Align_ = 0;
  bool Ellipsis_ = false;
  double Width_ = -1;
  QPainterPath Path_;
  double Height_ = 0;
  std::uint64_t Generation_ = 0;
  // Path_ through the linear part of the last matrix (a drag changes only the translation).
  QPainterPath Linear_;
  QTransform LinearMatrix_;
  std::uint64_t LinearGeneration_ = 0;
  // The last placed outline and what it was placed from.
  QPainterPath Placed_;
  bool HasPlaced_ = false;
  bool PlacedFromLinear_ = false;
  std::uint64_t PlacedGeneration_ = 0;
  QTransform PlacedMatrix_;
  QPointF PlacedShift_;
};

// One raster image a label or shape keeps between frames, counted against the drawing's raster
// budget (TPresentationRasterBudget). A copy (an element taking over its predecessor's rasters)
// shares the pixels and is counted again until one of the two lets go. Main thread only.
class TPresentationRasterSlot final {
 public:
  TPresentationRasterSlot();
  TPresentationRasterSlot(const TPresentationRasterSlot& Other);
  TPresentationRasterSlot& operator=(const TPresentationRasterSlot& Other);
  ~TPresentationRasterSlot();

  const QImage& Image() const { return Image_; }
  bool IsEmpty() const { return Image_.isNull(); }
  // Keeps Image when the budget has room for it (making room from rasters not drawn in the current
  // pass, least recently drawn first); false, keeping nothing, when it has not.
  bool Keep(QImage Image);
  // Marks the raster drawn in the current pass.
  void Touch();
  void Release();
  std::size_t Bytes() const { return static_cast<std::size_t>(Image_.sizeInBytes()); }

 private:
  friend class TPresentationRasterBudget;
  QImage Image_;
  std::uint64_t LastPass_ = 0;
  // Place in the budget's list of slots.
  std::size_t Index_ = 0;
};

// The bytes all kept rasters may hold together, and their accounting. Rasters are kept only for
// what is on screen: a label or shape drawn outside the painter's visible area lets its raster go,
// and one that would pass the budget is drawn from a raster made for that one frame. So the memory
// grows with what the window shows, not with the zoom and the project's size. Main thread only.
class TPresentationRasterBudget final {
 public:
  static constexpr std::size_t kDefaultLimit = 64u << 20;

  // Starts a drawing pass: rasters drawn in it are not evicted for others of the same pass.
  void BeginPass() { ++Pass_; }
  std::uint64_t Pass() const { return Pass_; }
  std::size_t Limit() const { return Limit_; }
  // A smaller limit takes effect as rasters are next made.
  void SetLimit(std::size_t Bytes) { Limit_ = Bytes; }
  std::size_t UsedBytes() const { return Used_; }
  std::size_t KeptRasters() const;
  // Whether Bounds (in Canvas's coordinates) can show on its device inside the clip.
  static bool IsVisible(const QPainter& Canvas, const QRectF& Bounds);

 private:
  friend class TPresentationRasterSlot;
  void Register(TPresentationRasterSlot* Slot);
  void Unregister(TPresentationRasterSlot* Slot);
  // Frees rasters of earlier passes, least recently drawn first, until Bytes more fit; false when
  // they cannot.
  bool MakeRoom(std::size_t Bytes, const TPresentationRasterSlot* Keeping);

  std::uint64_t Pass_ = 1;
  std::size_t Limit_ = kDefaultLimit;
  std::size_t Used_ = 0;
  std::vector<TPresentationRasterSlot*> Slots_;
};

// The process's raster budget (main thread).
TPresentationRasterBudget& PresentationRasterBudget();

// A label drawn from a raster of its glyph outlines, made again only when its shape key, colour or
// the device scale changes: moving a label (a drag, a scroll) draws the same raster elsewhere, which
// costs a fraction of filling the outlines anew. Main thread only.
class TPresentationLabelRaster final {
 public:
  // Fills Path in Color; Key names the outline's shape up to a translation.
  void Draw(QPainter& Canvas, const QPainterPath& Path, const QColor& Color, std::uint64_t Key) const;

 private:
  mutable TPresentationRasterSlot Slot_;
  mutable std::uint64_t Key_ = ~std::uint64_t{0};
  mutable QRgb Color_ = 0;
  mutable qreal Scale_ = 0;
  // The outline's bounds and first point when the raster was made: an outline of the same key is
  // the same shape moved, so its bounds move with its first point instead of being measured again.
  mutable QRectF Bounds_;
  mutable QPointF First_;
};

// Any drawing kept as a raster while its key stays the same: Paint draws it in canvas coordinates
// within Bounds; later calls with the same key (the drawing only moved) draw the raster at the new
// Bounds. Main thread only.
class TPresentationShapeRaster final {
 public:
  void Draw(QPainter& Canvas, const QRectF& Bounds, std::uint64_t Key, const std::function<void(QPainter&)>& Paint) const;

 private:
  mutable TPresentationRasterSlot Slot_;
  mutable std::uint64_t Key_ = ~std::uint64_t{0};
  mutable qreal Scale_ = 0;
};

// Mixes Value into Key.
std::uint64_t MixKey(std::uint64_t Key, double Value);

// A shape key from a layout generation and the matrix's scale.
std::uint64_t LabelShapeKey(std::uint64_t Generation, const QTransform& Matrix);

}  // namespace quillon
