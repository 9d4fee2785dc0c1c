#pragma once

// The marker behind the selected tool of the project page: a rectangle outline (with round top
// corners) that slides to the chosen tool. It takes no mouse input and sits below the tools it
// marks. Which sides are drawn is chosen at creation: all four for the size and colour markers,
// the top and both sides for the tab behind the view buttons. Main thread only.

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace quillon {

enum class TPresentationIndicatorSides { All, TopAndSides };
enum class TPresentationIndicatorAxis { Horizontal, Vertical };

class TPresentationToolIndicator final : public QWidget {
  Q_OBJECT

 public:
  // DurationMs: the length of a slide (cubic in and out), along Axis.
  TPresentationToolIndicator(QWidget* Owner, QSize Size, TPresentationIndicatorSides Sides,
                             TPresentationIndicatorAxis Axis, int DurationMs);

  void SetColors(QColor Stroke, QColor Fill, double Thickness);
  // Puts the marker at Position along its axis at once (a running slide stops).
  void PlaceAt(int Position);
  // Slides from where it is to Position.
  void SlideTo(int Position);
  // Where the marker rests, or is heading while it slides.
  int Target() const { return target_; }
  QVariantAnimation* Animation() const { return animation_; }
  QColor Stroke() const { return stroke_; }
  // How much of the marker shows (0 … 1): the size marker fades with the morph between the views.
  // At 0 it is hidden.
  void SetOpacity(double Opacity);
  double Opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void MoveAlong(int Position);

  TPresentationIndicatorSides sides_;
  TPresentationIndicatorAxis axis_;
  QVariantAnimation* animation_;
  QColor stroke_ = QColor::fromRgba(0xFF808080);
  QColor fill_ = Qt::transparent;
  double thickness_ = 2;
  double opacity_ = 1;
  int target_ = 0;
};

}  // namespace quillon
