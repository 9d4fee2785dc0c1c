#pragma once

// A timeline control's memory of its last frame, so that a repaint paints only what changed.
//
// A timeline frame is three layers: the header (months, weeks, days), the background (month bands,
// weekend and holiday columns, day lines) and one band per row (its work days, bars, base line,
// rule marks). The header and the background depend only on the axis (zoom, pan, first day, size,
// pixel ratio) and the schedule rules; a row band only on its own data and the background under it.
// The cache keeps each layer as an image at the target's device pixel ratio and paints it again only
// when its key changed: a repaint with nothing changed is a few image copies, a vertical scroll moves
// the bands without painting them, a change of one row's data paints one band. What lies across rows
// (selection, dependency lines, hover marks) is not cached: the control paints it on top after
// EndFrame.
//
// Pixels: a cached frame is pixel-identical to painting the same layers straight onto the target.
// Layers are copied, not blended: the header and background images start from the frame's base
// colour as the target does, and each band image starts from the background pixels under it. A band
// therefore depends on the background rows below it; the cache compares them row by row (a hash per
// device pixel row of the background image) and paints the band again when they differ, e.g. when
// the band moved over the background's bottom edge. What a band's painter draws outside its band is
// cut off, in both modes.
//
// Cost: a miss paints the layer into its own image and copies it; a band's image is a few dozen
// pixel rows high, so its fills stay small (Qt's raster engine hands fills of many rows to its
// thread pool, which costs more than it saves at these sizes). A hit copies the image. The cache
// holds the header, the background and the bands painted in the last frame; bands not drawn in a
// frame are released at its end.
//
// The target: the painter may be translated but not scaled or rotated, and the areas' corners must
// fall on whole device pixels (they do for a widget at any integer pixel ratio); otherwise the copies
// are still right but no longer pixel-identical.
//
// Threads: the UI thread, inside the control's paint handler. One frame at a time: BeginFrame,
// DrawHeader (optional), any number of DrawBand, EndFrame; the QPainter must be active throughout.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

class ITimeLineCanvas;

// What the header and the background depend on besides the size and the pixel ratio.
struct TimeLineAxisKey {
  double ScrollX = 0;  // the pan offset in logical pixels
  float PixelsPerDay = 0;
  TDateTime StartDate = 0;
  uint64_t RulesGeneration = 0;  // the caller's count of changes of the schedule rules, style or format
  bool operator==(const TimeLineAxisKey&) const = default;
};

// Paints a layer through a canvas whose coordinates are those of painting straight onto the target
// area: (0, 0) at the area's top left, the area's size.
using TimeLineLayerPainter = std::function<void(ITimeLineCanvas& canvas)>;

class TimeLinePaintCache final {
 public:
  // Paints uncached: every layer straight onto the target, as a cache would compose it. For tests
  // and benchmarks that compare the two.
  enum class Mode : uint8_t { Cached, Direct };

  explicit TimeLinePaintCache(Mode mode = Mode::Cached) : mode_(mode) {}

  // Starts a frame in Area of the painter's logical coordinates (without the header): fills it with
  // Base and paints the background, from the cache when the axis key, the size and the pixel ratio
  // are those of the last frame. The background is copied to the target in EndFrame, where no band
  // covers it.
  void BeginFrame(QPainter& painter, const QRectF& area, QColor base, const TimeLineAxisKey& axis,
                  const TimeLineLayerPainter& paintBackground);
  // Paints the header into HeaderArea (filled with the frame's base colour first). Between
  // BeginFrame and EndFrame.
  void DrawHeader(const QRectF& headerArea, const TimeLineAxisKey& axis, const TimeLineLayerPainter& paintHeader);
  // Paints the band of row Id from Top to Top + Height (area coordinates, after vertical scrolling)
  // over the background; Generation is the caller's count of changes of the row's data and look.
  // Bands wholly outside the area are skipped. Bands must not overlap.
  void DrawBand(int64_t id, uint64_t generation, float top, float height, const TimeLineLayerPainter& paintRow);
  // Copies the background where no band was drawn and forgets bands not drawn in this frame.
  void EndFrame();

  // Forgets every image (after a change the keys do not carry, e.g. a new style).
  void Clear();

  // The height of the current (or last) frame's area in logical pixels.
  double AreaHeight() const { return area_.height(); }

  // How many layers the last frame painted anew (header, background and bands): for tests.
  int LayersPaintedInLastFrame() const { return layersPainted_; }

 private:
  struct Band {
    QImage Image;
    uint64_t Generation = 0;
    float Top = 0;
    std::vector<uint64_t> BackgroundRows;  // hash of each background pixel row under the band; 0 outside
    TimeLineAxisKey Axis;                  // the band's x positions follow the axis
    bool UsedThisFrame = false;
  };

  QImage NewLayer(QSizeF size) const;
  void HashBackgroundRows();
  void BackgroundRowsUnder(float deviceTop, int rows, std::vector<uint64_t>& hashes) const;
  void PaintLayer(QImage& image, QPointF origin, QSizeF canvasSize, const TimeLineLayerPainter& paint) const;
  void Blit(const QImage& image, QPointF at);

  Mode mode_;
  QPainter* painter_ = nullptr;
  QRectF area_;
  QColor base_;
  qreal dpr_ = 1;
  int layersPainted_ = 0;

  QImage background_;
  TimeLineAxisKey backgroundKey_;
  QColor backgroundBase_;
  std::vector<uint64_t> backgroundRowHashes_;  // per device pixel row of background_
  QImage header_;
  TimeLineAxisKey headerKey_;
  QColor headerBase_;
  std::unordered_map<int64_t, Band> bands_;
  std::vector<std::pair<float, float>> coveredRows_;  // this frame's band extents, area coordinates
  std::vector<uint64_t> hashScratch_;
};

}  // namespace quillon
