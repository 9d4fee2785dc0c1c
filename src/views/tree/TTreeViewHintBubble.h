#pragma once

// The callout that explains the tree cell under the pointer: when the pointer rests over a value
// column of a row, a bubble pointing down at the pointer fades in after half a second and shows the
// column's hint for that kind of row. The host passes every mouse move over the tree and hides the
// bubble when the pointer leaves.
//
// The hint comes from the column table (TQuillon_ProjectTreeColumnType.h) for the row's node type;
// "?" there means the row computes it (GetSpecialHintText). Rows of kinds the table has no hints
// for (persons, work types) and the empty and custom columns show no bubble. The bubble is kWidth
// wide and at least kHeight tall; a hint that needs more lines makes it taller.
//
// Timing: every mouse move that finds a hint puts the bubble at the pointer, fully transparent, and
// restarts OpacityAnimation: a 0.5 s pause, then a 0.3 s fade to opaque. So the bubble becomes
// visible only after the pointer has rested for half a second.
//
// Main thread only. A child of the tree's viewport (or of an ancestor of it: positions are mapped);
// never takes the mouse. The controller is held as a plain pointer: it must outlive the bubble or
// be cleared with SetController(nullptr). The animation is the bubble's child.

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QSequentialAnimationGroup;

namespace quillon {

class TQuillon_ProjectTreeViewCtrl;

class TTreeViewHintBubble final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal Opacity READ Opacity WRITE SetOpacity)

 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 80;
  static constexpr int kCalloutLength = 16;
  static constexpr int kCalloutWidth = 23;
  static constexpr int kFadeDelayMs = 500;
  static constexpr int kFadeMs = 300;

  // Ctrl: the tree's controller (not owned; lives as long as the tree).
  TTreeViewHintBubble(QWidget* Owner, TQuillon_ProjectTreeViewCtrl* Ctrl);
  ~TTreeViewHintBubble() override;

  // X, Y: the pointer in the tree's viewport.
  void HandleMouseMove(Qt::KeyboardModifiers Shift, float X, float Y);
  void HideBubble();

  void SetController(TQuillon_ProjectTreeViewCtrl* Ctrl) { ctrl_ = Ctrl; }
  QLabel* TextLabel() const { return textLabel_; }
  // The pause and the fade, run as one.
  QSequentialAnimationGroup* OpacityAnimation() const { return opacityAnimation_; }
  qreal Opacity() const { return opacity_; }
  void SetOpacity(qreal Value);
  float MouseX() const { return mouseX_; }
  float MouseY() const { return mouseY_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TQuillon_ProjectTreeViewCtrl* ctrl_ = nullptr;
  QLabel* textLabel_ = nullptr;
  QSequentialAnimationGroup* opacityAnimation_ = nullptr;
  QPropertyAnimation* fade_ = nullptr;
  QGraphicsOpacityEffect* effect_ = nullptr;
  qreal opacity_ = 0;
  float mouseX_ = 0;
  float mouseY_ = 0;
};

}  // namespace quillon
