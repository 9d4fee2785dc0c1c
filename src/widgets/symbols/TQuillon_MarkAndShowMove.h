#pragma once

// A frame that draws the eye to a row of a list: it sits on a row (Mark), flies in from the
// bottom of the list onto a new row and fades (IndicateNewAndDissipate), slides to the row an item
// was moved to and fades (MoveToAndDissipate), or drops out of sight and fades (Dissipate). An
// optional host widget fades out while a row is marked and back in when the marker leaves.
//
// The marker is a child of the rows' parent widget; all positions are in the parent's coordinates.
// It draws a 2-pixel frame in the style's ColorQZK_Pink, no fill, and lets the mouse through.
// Vertical moves: elastic out-easing, 1.0 s after a 0.2 s delay; fades: linear, 0.3 s.
//
// Lifetimes: the animations are children of the marker; the host's fade works on an opacity effect
// the marker puts on the host and reaches through QPointer, so a host that goes first is simply
// forgotten. SetHost(nullptr) takes the effect off again.
//
// Threads: main thread only.

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QSequentialAnimationGroup;

namespace quillon {

class TQuillon_MarkAndShowMove final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int PosY READ PosY WRITE SetPosY)
  Q_PROPERTY(double Opacity READ Opacity WRITE SetOpacity)

 public:
  // Built hidden. The parent must be the rows' parent.
  explicit TQuillon_MarkAndShowMove(QWidget* parent);

  void SetHost(QWidget* Host);
  QWidget* Host() const { return HostObject.data(); }

  // Shows the marker over Target (a widget; anything else changes nothing) and fades the host out.
  void Mark(QObject* Target);
  // Flies the marker up from the parent's bottom edge onto Target, then fades it.
  void IndicateNewAndDissipate(QObject* Target);
  // Slides the marker vertically onto Target (nullptr or a non-widget: nothing), then fades it.
  void MoveToAndDissipate(QObject* Target);
  // Lets the marker drop to twice the parent's height, then fades it.
  void Dissipate();

  int PosY() const { return y(); }
  void SetPosY(int Y) { move(x(), Y); }
  double Opacity() const { return FOpacity; }
  void SetOpacity(double Value);
  // The y the running (or last) vertical move ends at.
  int MoveTarget() const;
  bool IsMoving() const;
  bool IsFading() const;
  bool IsHostFading() const;
  double HostOpacity() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The target's rectangle in the parent's coordinates.
  QRect TargetRect(const QWidget& Target) const;
  void StartMove(int ToY);
  void AfterMove();
  void AfterFade();
  void StartHostFade(double From, double To);

  QSequentialAnimationGroup* PosYGroup;
  QPropertyAnimation* PosYAni;
  QPropertyAnimation* OpacityAni;
  QPropertyAnimation* HostOpacityAni;
  QPointer<QWidget> HostObject;
  QPointer<QGraphicsOpacityEffect> HostEffect;
  double FOpacity = 1;
};

}  // namespace quillon
