#pragma once

// The callout that explains the tree cell under the pointer: when the pointer rests over a value
// column of a row, a bubble pointing down at the pointer fades in after half a second and shows the
// column's hint for that kind of row. The host passes every mouse move over the tree and hides the
// bubble when the pointer leaves.
//
// Main thread only. A child of the tree's viewport; never takes the mouse.

#include <QWidget>

namespace quillon {

class TQuillon_ProjectTreeViewCtrl;

class TTreeViewHintBubble final : public QWidget {
  Q_OBJECT

 public:
  // Ctrl: the tree's controller (not owned; lives as long as the tree).
  TTreeViewHintBubble(QWidget* Owner, TQuillon_ProjectTreeViewCtrl* Ctrl);

  // X, Y: the pointer in the tree's viewport.
  void HandleMouseMove(Qt::KeyboardModifiers Shift, float X, float Y);
  void HideBubble();

 private:
  TQuillon_ProjectTreeViewCtrl* ctrl_ = nullptr;
};

}  // namespace quillon
