#pragma once

// The coordinate rules shared by the timeline painters (see QuillonTimeLine.h). Internal to the
// painters' files.

#include <cmath>

#include <QPointF>

#include "core/DateTime.h"
#include "core/config/TQuillon_StyleConfig.h"

namespace quillon::timeline {

// One painter call's axis.
struct Axis {
  QPointF Scroll;
  TDateTime StartDate = 0;
  double PixelsPerDay = 0;

  // x(date): the exact position of a date-time.
  double X(TDateTime date) const { return (date - StartDate) * PixelsPerDay - Scroll.x(); }
  // xDay(date): the left edge of the date's whole day.
  double XDay(TDateTime date) const {
    return (std::floor(date) - std::floor(StartDate)) * PixelsPerDay - Scroll.x();
  }
  double DayCentre(TDateTime date) const { return XDay(date) + PixelsPerDay / 2; }
  // The date at the canvas's left edge.
  TDateTime LeftEdgeDate() const { return Scroll.x() / PixelsPerDay + StartDate; }
  // The first whole day whose column reaches into the canvas (xDay + PixelsPerDay > 0), or an
  // earlier one: where walks over sorted entries start.
  TDateTime FirstVisibleDay() const { return std::floor(StartDate) + std::floor(Scroll.x() / PixelsPerDay); }
  // Painting at a zoom of 0 (or a broken one) would never leave the day loops.
  bool Usable() const { return PixelsPerDay > 0 && std::isfinite(PixelsPerDay) && std::isfinite(Scroll.x()); }
};

// A row is painted unless its y lies more than 20 pixels above or below the canvas.
inline bool RowVisible(double y, double canvasHeight) { return !(y < -20 || y - 20 > canvasHeight); }

// The style record, loaded on first use.
inline const TQuillon_StyleConfig& Style() {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  return style;
}

}  // namespace quillon::timeline
