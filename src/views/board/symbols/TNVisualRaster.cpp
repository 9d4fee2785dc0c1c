#include "views/board/symbols/TNVisualRaster.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

// The rasters kept, least recently painted first, and the bytes they take (main thread only).
struct TRasterList {
  TNVisualRaster* Oldest = nullptr;
  TNVisualRaster* Newest = nullptr;
  std::size_t Bytes = 0;
  QElapsedTimer Clock;
};

// A raster painted this recently belongs to the frame being painted (or the one before): it is
// never dropped for the budget, or a board larger than the budget would make its rasters again at
// every paint. Past the budget, such drawings are drawn directly instead.
constexpr qint64 kInUseMs = 500;

// Rows blended in one go: the raster engine hands a blend of more rows to its worker threads and
// waits for them, which costs more than the blend of a symbol's raster.
constexpr int kBlitRows = 64;

TRasterList& Rasters() {
  static TRasterList list;
  if (!list.Clock.isValid()) list.Clock.start();
  return list;
}

std::size_t ImageBytes(const QImage& Image) { return static_cast<std::size_t>(Image.sizeInBytes()); }

// The painter draws on a view through the raster engine under a transform that moves and scales
// only, at a device pixel ratio of 1, opaque and blending normally.
bool MayUseRaster(const QPainter& Painter, const QWidget* Widget) {
  const QPaintEngine* engine = Painter.paintEngine();
  return Widget != nullptr && engine != nullptr && engine->type() == QPaintEngine::Raster &&
         Painter.worldTransform().type() <= QTransform::TxScale && Painter.opacity() == 1.0 &&
         Painter.compositionMode() == QPainter::CompositionMode_SourceOver && Painter.device() != nullptr &&
         Painter.device()->devicePixelRatio() == 1.0;
}

}  // namespace

TNVisualRaster::~TNVisualRaster() { Drop(); }

std::size_t TNVisualRaster::BytesInUse() { return Rasters().Bytes; }

void TNVisualRaster::Invalidate() {
  seen_ = false;
  Drop();
}

void TNVisualRaster::Drop() {
  if (image_.isNull()) return;
  TRasterList& list = Rasters();
  (older_ ? older_->newer_ : list.Oldest) = newer_;
  (newer_ ? newer_->older_ : list.Newest) = older_;
  older_ = newer_ = nullptr;
  list.Bytes -= ImageBytes(image_);
  image_ = QImage();
}

void TNVisualRaster::Touch() {
  TRasterList& list = Rasters();
  used_ = list.Clock.elapsed();
  if (list.Newest == this) return;
  (older_ ? older_->newer_ : list.Oldest) = newer_;
  if (newer_) newer_->older_ = older_;
  older_ = list.Newest;
  newer_ = nullptr;
  (list.Newest ? list.Newest->newer_ : list.Oldest) = this;
  list.Newest = this;
}

void TNVisualRaster::Paint(QPainter& Painter, const QWidget* Widget, const QRectF& Bounds, TNVisualDrawing Draw,
                           int MaxPixels) {
  if (!MayUseRaster(Painter, Widget)) {
    Draw(Painter);
    return;
  }
  const QTransform world = Painter.worldTransform();
  const QTransform linear(world.m11(), 0, 0, world.m22(), 0, 0);
  // floor(d) <= d < floor(d) + 1: the fraction is exact, and so is the raster's place.
  const double wholeX = std::floor(world.dx());
  const double wholeY = std::floor(world.dy());
  const QPointF phase(world.dx() - wholeX, world.dy() - wholeY);
  const bool same = linear == linear_ && phase == phase_;
  if (!image_.isNull() && !same) Drop();
  if (image_.isNull()) {
    if (!same || !seen_) {
      // Changed since the last paint (or never painted): drawn directly until it stays the same.
      linear_ = linear;
      phase_ = phase;
      seen_ = true;
      Draw(Painter);
      return;
    }
    const QTransform phased = linear * QTransform::fromTranslate(phase.x(), phase.y());
    const QRect device = phased.mapRect(Bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (device.isEmpty() || qint64(device.width()) * device.height() > MaxPixels) {
      Draw(Painter);
      return;
    }
    TRasterList& list = Rasters();
    const qint64 now = list.Clock.elapsed();
    const auto bytes = static_cast<std::size_t>(device.width()) * static_cast<std::size_t>(device.height()) * 4;
    // Over the budget: the rasters not painted lately go; if that is not enough, this one is drawn
    // directly.
    while (list.Bytes + bytes > kNVisualRasterBudgetBytes && list.Oldest != nullptr &&
           now - list.Oldest->used_ > kInUseMs) {
      list.Oldest->Drop();
    }
    if (list.Bytes + bytes > kNVisualRasterBudgetBytes) {
      Draw(Painter);
      return;
    }
    QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter raster(&image);
      raster.setRenderHints(Painter.renderHints());
      raster.setTransform(phased * QTransform::fromTranslate(-device.left(), -device.top()));
      Draw(raster);
    }
    image_ = std::move(image);
    origin_ = device.topLeft();
    list.Bytes += ImageBytes(image_);
    older_ = list.Newest;
    newer_ = nullptr;
    (list.Newest ? list.Newest->newer_ : list.Oldest) = this;
    list.Newest = this;
    used_ = now;
  } else {
    Touch();
  }
  // Only the transform changes for the blend (cheaper than saving the painter's whole state).
  Painter.setWorldTransform(QTransform());
  const QPoint at(static_cast<int>(wholeX) + origin_.x(), static_cast<int>(wholeY) + origin_.y());
  for (int top = 0; top < image_.height(); top += kBlitRows) {
    Painter.drawImage(at + QPoint(0, top), image_, QRect(0, top, image_.width(), std::min(kBlitRows, image_.height() - top)));
  }
  Painter.setWorldTransform(world);
}

}  // namespace quillon
