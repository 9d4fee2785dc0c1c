#pragma once

// A circle positioned by its centre and sized by its diameter, filled solidly or with a radial
// gradient whose split point can slide, that animates between looks: growing, shrinking to
// invisibility and sliding the gradient (0.5 s each, easing out). The planning board keeps one
// behind every activity node and calls ChangeTo whenever the node's look changes. The owner sets
// the colours. UI thread only.

#include <QColor>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

namespace quillon {

enum class TCircleFillKind { None, Solid, Gradient };

class TNVCircle final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(float Diameter READ Diameter WRITE SetDiameter)
  Q_PROPERTY(float GradientStartRatio READ GradientStartRatio WRITE SetGradientStartRatio)

 public:
  explicit TNVCircle(QWidget* parent = nullptr);

  float CenterX() const { return FCenterX; }
  float CenterY() const { return FCenterY; }
  void SetCenterX(float x);
  void SetCenterY(float y);
  float Diameter() const { return FDiameter; }
  // Keeps the centre in place.
  void SetDiameter(float diameter);
  float GradientStartRatio() const { return FGradientStartRatio; }
  void SetGradientStartRatio(float ratio);
  // Position (0..1) of the gradient's second point: 1 - ratio, or 0.01 from a ratio of 1 up.
  float GradientSecondStop() const;

  TCircleFillKind FillKind() const { return FFillKind; }
  void SetFillColor(QColor colour);
  void SetGradientColors(QColor centre, QColor edge);

  // Animates from the current look to the new one.
  void ChangeTo(float endDiameter, bool toInvisibility, TCircleFillKind fillKind, float endGradientRatio);

  // Called once when the next size change has finished, then cleared.
  std::function<void()> OnWhenDone;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Place();
  void StartSize(float to, float from, bool hideWhenDone);
  void SlideGradient(float to);
  void SizeFinished();

  float FCenterX = 0;
  float FCenterY = 0;
  float FDiameter = 0;
  bool HideWhenDone = false;
  float FGradientStartRatio = 0;
  float LastDiameter = 0;
  bool LastInvisibility = true;
  TCircleFillKind LastFillKind = TCircleFillKind::None;
  float LastGradientRatio = 0;
  TCircleFillKind FFillKind = TCircleFillKind::None;
  QColor FillColor = Qt::gray;
  QColor GradientCentre = Qt::white;
  QColor GradientEdge = Qt::gray;
  QPropertyAnimation* SizeAni;
  QPropertyAnimation* GradAni;
};

}  // namespace quillon
