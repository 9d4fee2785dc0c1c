/*
 * Scales a fixed outline to a rectangle and repaints it while an animation value runs from 0 to 1.
 * ShowAt prepares the path and its length before it starts the animation; each new value is stored
 * as the progress and requests a repaint, and paintEvent derives both the drawn share and the
 * opacity from it.
 */
#include "shell/login/TNorvane_EncircleAni.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>
#include <QPen>

namespace quillon {

namespace {

constexpr double kStrokeWidth = 5;

// The ring in a 100 × 100 box: a start point and relative cubic segments (two control points and
// the end point each, relative to the segment's start).
constexpr QPointF kStart(52, 12);
// The end points add up to (-9, -9), so the ring ends at (43, 3) and does not close at its start
// (52, 12).
constexpr std::array<std::array<double, 6>, 9> kSegments{{
    {-10, -10, -40, -10, -40, -10},
    {-7, 0, -8, 8, -8, 8},
    {-2, 20, -2, 40, 0, 78},
    {0, 7, 7, 7, 7, 7},
    {40, 2, 40, 2, 75, 0},
    {8, 0, 8, -8, 8, -8},
    {2, -40, 2, -40, 0, -78},
    {0, -8, -8, -8, -8, -8},
    {-20, -2, -35, 0, -43, 2},
}};

// The points are scaled instead of the painter, so the pen keeps its width in wide and narrow
// rectangles.
QPainterPath RingPath(double scaleX, double scaleY) {
  QPainterPath path;
  QPointF at = kStart;
  const auto scaled = [&](QPointF p) { return QPointF(p.x() * scaleX, p.y() * scaleY); };
  path.moveTo(scaled(at));
  for (const auto& s : kSegments) {
    const QPointF c1 = at + QPointF(s[0], s[1]);
    const QPointF c2 = at + QPointF(s[2], s[3]);
    const QPointF end = at + QPointF(s[4], s[5]);
    path.cubicTo(scaled(c1), scaled(c2), scaled(end));
    at = end;
  }
  return path;
}

}  // namespace

TNorvane_EncircleAni::TNorvane_EncircleAni(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setObjectName(QStringLiteral("BlameCircle"));
  hide();
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  animation_.setLoopCount(1);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    progress_ = value.toDouble();
    update();
  });
  connect(&animation_, &QVariantAnimation::finished, this, [this] {
    progress_ = 1;
    hide();
  });
}

// Progress 0.125 gives d = 0.25 and a share of 0.0625; at 0.25 both cubic branches would give 0.5;
// from 0.5 on the share is 1.
double TNorvane_EncircleAni::DrawnShare(double progress) {
  const double d = 2 * progress;
  if (d > 1) return 1;
  if (d < 0.5) return 4 * d * d * d;
  return 1 - std::pow(2 - 2 * d, 3) / 2;
}

// Stays at 1 up to progress 0.5, then falls evenly: 0.75 gives 0.5.
double TNorvane_EncircleAni::OpacityFactor(double progress) { return std::clamp(2 - 2 * progress, 0.0, 1.0); }

void TNorvane_EncircleAni::ShowAt(const QRect& rect, QColor color, double durationSeconds) {
  animation_.stop();
  path_ = RingPath(rect.width() / 100.0, rect.height() / 100.0);
  pathLength_ = path_.length();
  setGeometry(rect);
  color_ = color;
  progress_ = 0;
  animation_.setDuration(static_cast<int>(std::lround(durationSeconds * 1000)));
  show();
  raise();
  animation_.start();
}

void TNorvane_EncircleAni::paintEvent(QPaintEvent*) {
  if (pathLength_ <= 0) return;
  const double share = DrawnShare(progress_);
  if (share <= 0) return;
  QColor stroke = color_;
  stroke.setAlpha(static_cast<int>(std::lround(OpacityFactor(progress_) * 255)));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(stroke, kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (share < 1) {
    // A dash as long as the path, shifted so that only the drawn share shows (units of the width).
    const double dash = pathLength_ / kStrokeWidth;
    pen.setDashPattern({dash, dash});
    pen.setDashOffset(dash * (1 - share));
  }
  painter.setPen(pen);
  painter.drawPath(path_);
}

}  // namespace quillon
