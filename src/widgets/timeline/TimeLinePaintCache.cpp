// The timeline's frame cache (TimeLinePaintCache.h). Layers are painted into images at the target's
// device pixel ratio and copied with the Source composition, which the raster engine does as a plain
// copy of pixel rows.

#include "widgets/timeline/TimeLinePaintCache.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "widgets/timeline/QPainterTimeLineCanvas.h"

namespace quillon {

namespace {

// A 64-bit hash of one pixel row; never 0, which marks a row outside the background.
uint64_t HashPixelRow(const uchar* row, size_t bytes) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, row + i, 8);
    hash = (hash ^ word) * 0x100000001B3ull;
    hash ^= hash >> 29;
  }
  for (; i < bytes; ++i) hash = (hash ^ row[i]) * 0x100000001B3ull;
  return hash | 1;
}

int DeviceRows(double logical, qreal dpr) { return static_cast<int>(std::ceil(logical * dpr - 1e-9)); }

}  // namespace

QImage TimeLinePaintCache::NewLayer(QSizeF size) const {
  QImage image(std::max(1, DeviceRows(size.width(), dpr_)), std::max(1, DeviceRows(size.height(), dpr_)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr_);
  return image;
}

void TimeLinePaintCache::PaintLayer(QImage& image, QPointF origin, QSizeF canvasSize,
                                    const TimeLineLayerPainter& paint) const {
  // In stripes of a few dozen pixel rows, each through its own painter on a view of the image's
  // rows: the raster engine splits a fill of more rows over its thread pool, which costs more than
  // it saves here (and much more when the program is held to one core). The shapes are the same
  // whichever stripe draws them, so the pixels are too.
  constexpr int kStripeRows = 64;
  for (int top = 0; top < image.height(); top += kStripeRows) {
    const int rows = std::min(kStripeRows, image.height() - top);
    QImage stripe(image.scanLine(top), image.width(), rows, image.bytesPerLine(), image.format());
    stripe.setDevicePixelRatio(dpr_);
    QPainter painter(&stripe);
    painter.setFont(painter_->font());
    painter.translate(-origin - QPointF(0, top / dpr_));
    QPainterTimeLineCanvas canvas(painter, canvasSize, QPainterTimeLineCanvas::BatchFill::EachRect);
    paint(canvas);
  }
}

void TimeLinePaintCache::Blit(const QImage& image, QPointF at) {
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->setOpacity(1);
  painter_->drawImage(at, image);
  painter_->restore();
}

void TimeLinePaintCache::BeginFrame(QPainter& painter, const QRectF& area, QColor base, const TimeLineAxisKey& axis,
                                    const TimeLineLayerPainter& paintBackground) {
  painter_ = &painter;
  area_ = area;
  base_ = base;
  dpr_ = painter.device() ? painter.device()->devicePixelRatio() : 1;
  layersPainted_ = 0;
  coveredRows_.clear();

  if (mode_ == Mode::Direct) {
    painter.fillRect(area, base);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.translate(area.topLeft());
    {
      QPainterTimeLineCanvas canvas(painter, area.size());
      paintBackground(canvas);
    }
    painter.restore();
    ++layersPainted_;
    return;
  }

  const QSize pixels(std::max(1, DeviceRows(area.width(), dpr_)), std::max(1, DeviceRows(area.height(), dpr_)));
  if (background_.isNull() || background_.size() != pixels || background_.devicePixelRatio() != dpr_ ||
      !(backgroundKey_ == axis) || backgroundBase_ != base) {
    background_ = NewLayer(area.size());
    background_.fill(base);
    backgroundBase_ = base;
    PaintLayer(background_, QPointF(0, 0), area.size(), paintBackground);
    backgroundKey_ = axis;
    HashBackgroundRows();
    ++layersPainted_;
  }
  for (auto& [id, band] : bands_) band.UsedThisFrame = false;
}

void TimeLinePaintCache::HashBackgroundRows() {
  const int rows = background_.height();
  const size_t bytes = static_cast<size_t>(background_.width()) * 4;
  backgroundRowHashes_.resize(static_cast<size_t>(rows));
  for (int y = 0; y < rows; ++y) {
    const uchar* row = background_.constScanLine(y);
    // Most rows of a background repeat the one above: compare before hashing.
    if (y > 0 && std::memcmp(row, background_.constScanLine(y - 1), bytes) == 0) {
      backgroundRowHashes_[static_cast<size_t>(y)] = backgroundRowHashes_[static_cast<size_t>(y - 1)];
    } else {
      backgroundRowHashes_[static_cast<size_t>(y)] = HashPixelRow(row, bytes);
    }
  }
}

void TimeLinePaintCache::BackgroundRowsUnder(float deviceTop, int rows, std::vector<uint64_t>& hashes) const {
  hashes.resize(static_cast<size_t>(rows));
  const int first = static_cast<int>(deviceTop);
  const int count = static_cast<int>(backgroundRowHashes_.size());
  for (int r = 0; r < rows; ++r) {
    const int y = first + r;
    hashes[static_cast<size_t>(r)] = y >= 0 && y < count ? backgroundRowHashes_[static_cast<size_t>(y)] : 0;
  }
}

void TimeLinePaintCache::DrawHeader(const QRectF& headerArea, const TimeLineAxisKey& axis,
                                    const TimeLineLayerPainter& paintHeader) {
  if (!painter_) return;
  if (mode_ == Mode::Direct) {
    painter_->fillRect(headerArea, base_);
    painter_->save();
    painter_->setClipRect(headerArea, Qt::IntersectClip);
    painter_->translate(headerArea.topLeft());
    {
      QPainterTimeLineCanvas canvas(*painter_, headerArea.size());
      paintHeader(canvas);
    }
    painter_->restore();
    ++layersPainted_;
    return;
  }
  const QSize pixels(std::max(1, DeviceRows(headerArea.width(), dpr_)),
                     std::max(1, DeviceRows(headerArea.height(), dpr_)));
  if (header_.isNull() || header_.size() != pixels || header_.devicePixelRatio() != dpr_ || !(headerKey_ == axis) ||
      headerBase_ != base_) {
    header_ = NewLayer(headerArea.size());
    header_.fill(base_);
    PaintLayer(header_, QPointF(0, 0), headerArea.size(), paintHeader);
    headerKey_ = axis;
    headerBase_ = base_;
    ++layersPainted_;
  }
  Blit(header_, headerArea.topLeft());
}

void TimeLinePaintCache::DrawBand(int64_t id, uint64_t generation, float top, float height,
                                  const TimeLineLayerPainter& paintRow) {
  if (!painter_ || height <= 0 || top + height <= 0 || top >= area_.height()) return;
  if (mode_ == Mode::Direct) {
    // Clipped to the band's whole device pixel rows, as a cached band is.
    const double firstRow = std::floor(top * dpr_);
    const double endRow = std::ceil((top + height) * dpr_ - 1e-9);
    const QRectF band(area_.left(), area_.top() + firstRow / dpr_, area_.width(), (endRow - firstRow) / dpr_);
    painter_->save();
    painter_->setClipRect(band & area_, Qt::IntersectClip);
    painter_->translate(area_.topLeft());
    {
      QPainterTimeLineCanvas canvas(*painter_, area_.size());
      paintRow(canvas);
    }
    painter_->restore();
    ++layersPainted_;
    return;
  }

  // The band's image starts at a whole device pixel row; a fractional remainder is part of its key.
  const double deviceTop = std::floor(top * dpr_);
  const double fraction = top * dpr_ - deviceTop;
  const int rows = std::max(1, static_cast<int>(std::ceil((top + height) * dpr_ - 1e-9) - deviceTop));
  BackgroundRowsUnder(static_cast<float>(deviceTop), rows, hashScratch_);

  Band& band = bands_[id];
  const double bandFraction = band.Top * dpr_ - std::floor(band.Top * dpr_);
  const bool valid = !band.Image.isNull() && band.Generation == generation && band.Image.height() == rows &&
                     band.Image.width() == background_.width() && band.Image.devicePixelRatio() == dpr_ &&
                     bandFraction == fraction && band.BackgroundRows == hashScratch_ && band.Axis == backgroundKey_;
  if (!valid) {
    // A band keeps its pixels' memory from frame to frame: a pan repaints every band.
    if (band.Image.width() != background_.width() || band.Image.height() != rows) {
      band.Image = QImage(background_.width(), rows, QImage::Format_ARGB32_Premultiplied);
    }
    band.Image.setDevicePixelRatio(dpr_);
    const size_t bytes = static_cast<size_t>(background_.width()) * 4;
    for (int r = 0; r < rows; ++r) {
      const int y = static_cast<int>(deviceTop) + r;
      if (y >= 0 && y < background_.height()) {
        std::memcpy(band.Image.scanLine(r), background_.constScanLine(y), bytes);
      } else {
        const QRgb fill = base_.rgba();
        auto* line = reinterpret_cast<QRgb*>(band.Image.scanLine(r));
        std::fill(line, line + background_.width(), qPremultiply(fill));
      }
    }
    PaintLayer(band.Image, QPointF(0, deviceTop / dpr_), area_.size(), paintRow);
    band.Generation = generation;
    band.BackgroundRows = hashScratch_;
    band.Axis = backgroundKey_;
    ++layersPainted_;
  }
  band.Top = top;
  band.UsedThisFrame = true;

  // Only the rows inside the area are copied.
  const int areaRows = background_.height();
  const int firstRow = std::max(0, static_cast<int>(deviceTop));
  const int endRow = std::min(areaRows, static_cast<int>(deviceTop) + rows);
  if (endRow <= firstRow) return;
  coveredRows_.emplace_back(static_cast<float>(firstRow), static_cast<float>(endRow));
  const QRectF source(0, firstRow - deviceTop, band.Image.width(), endRow - firstRow);
  const QRectF target(area_.left(), area_.top() + firstRow / dpr_, band.Image.width() / dpr_,
                      (endRow - firstRow) / dpr_);
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->setOpacity(1);
  painter_->drawImage(target, band.Image, source);
  painter_->restore();
}

void TimeLinePaintCache::EndFrame() {
  if (!painter_) return;
  if (mode_ == Mode::Cached) {
    // The background where no band lies: the gaps between the sorted band extents.
    std::sort(coveredRows_.begin(), coveredRows_.end());
    const int areaRows = background_.height();
    int next = 0;
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->setOpacity(1);
    auto copyRows = [&](int from, int to) {
      if (to <= from) return;
      const QRectF source(0, from, background_.width(), to - from);
      const QRectF target(area_.left(), area_.top() + from / dpr_, background_.width() / dpr_, (to - from) / dpr_);
      painter_->drawImage(target, background_, source);
    };
    for (const auto& [from, to] : coveredRows_) {
      copyRows(next, static_cast<int>(from));
      next = std::max(next, static_cast<int>(to));
    }
    copyRows(next, areaRows);
    painter_->restore();
    std::erase_if(bands_, [](const auto& entry) { return !entry.second.UsedThisFrame; });
  }
  painter_ = nullptr;
}

void TimeLinePaintCache::Clear() {
  background_ = QImage();
  backgroundRowHashes_.clear();
  header_ = QImage();
  bands_.clear();
}

}  // namespace quillon
