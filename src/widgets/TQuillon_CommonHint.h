#pragma once

// A group of hint labels shown next to a set of controls all at once: when the mouse rests on any
// of the controls (0.5 s), every label of the group fades in (0.2 s); they fade out together 0.1 s
// after it leaves, and moving from one hinted control to the next keeps them shown. The planning
// board uses it for its column of tool buttons. Labels sit in the control's parent so they may lie
// outside the control. UI thread only.

#include <QLabel>
#include <QObject>

#include <vector>

class QPauseAnimation;
class QPropertyAnimation;
class QSequentialAnimationGroup;

namespace quillon {

class TQuillon_CommonHint;

// One label of a group: background $FFEFEEC2 at 0.8 of the group's opacity, text at the group's.
class CommonHintLabel final : public QLabel {
  Q_OBJECT

 public:
  CommonHintLabel(const QString& text, TQuillon_CommonHint* group, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TQuillon_CommonHint* Group;
};

class TQuillon_CommonHint final : public QObject {
  Q_OBJECT
  Q_PROPERTY(float CommonOpacity READ CommonOpacity WRITE SetCommonOpacity)

 public:
  explicit TQuillon_CommonHint(QObject* owner = nullptr);

  // A label at (x, y) in the control's coordinates, |x| - inset wide; an empty text shows the
  // control's own tool tip. The control's enter and leave events drive the group.
  CommonHintLabel* AddHintTo(QWidget* control, const QString& text, int x, int y, int inset);
  // A new label of the group, not yet placed.
  CommonHintLabel* GetNewHint(const QString& text, QWidget* parent);

  float CommonOpacity() const { return FCommonOpacity; }
  void SetCommonOpacity(float opacity);
  const std::vector<CommonHintLabel*>& Hints() const { return ListOfHints; }

  void MouseEnter();
  void MouseLeave();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Animate(int delay, float to);

  std::vector<CommonHintLabel*> ListOfHints;
  float FCommonOpacity = 0;
  QSequentialAnimationGroup* Animator;
  QPauseAnimation* Delay;
  QPropertyAnimation* Fade;
};

}  // namespace quillon
