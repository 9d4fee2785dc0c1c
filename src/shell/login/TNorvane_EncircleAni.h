#pragma once

// A hand-drawn ring that draws itself once around a rectangle and fades away: the login form marks
// the fields a failed connection blames with it. The ring grows from its start point along the
// whole path over the first half of the run (cubic ease in and out) and fades out over the second
// half; at the end the widget hides. It lets mouse clicks through to the fields below.

#include <QColor>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>

namespace quillon {

class TNorvane_EncircleAni final : public QWidget {
  Q_OBJECT

 public:
  explicit TNorvane_EncircleAni(QWidget* parent);

  // Places the ring over `rect` (parent coordinates) and runs it once in `color` over `durationSeconds`.
  void ShowAt(const QRect& rect, QColor color, double durationSeconds);

  // The drawn share of the path and the opacity factor at progress p (0 … 1).
  static double DrawnShare(double progress);
  static double OpacityFactor(double progress);

  QColor Color() const { return color_; }
  double Progress() const { return progress_; }
  QVariantAnimation& Animation() { return animation_; }
  // The ring's path scaled to the widget's size, and its length.
  const QPainterPath& Path() const { return path_; }
  double PathLength() const { return pathLength_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPainterPath path_;
  double pathLength_ = 0;
  QColor color_;
  double progress_ = 0;
  QVariantAnimation animation_;
};

}  // namespace quillon
