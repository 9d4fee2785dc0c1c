#pragma once

// A 20 by 20 button of the guide's dialog bubble that draws one path (the exit cross, the
// table-of-contents bars) in black with round caps. Clicked with the mouse, or with Space or Enter
// when it has the focus (it takes the focus with Tab).
//
// Main thread only.

#include <functional>

#include <QPainterPath>
#include <QWidget>

namespace quillon {

class TWuboPathButton final : public QWidget {
 public:
  TWuboPathButton(QWidget* Parent, const QString& ObjectName, const QString& Hint, const QString& PathData,
                  double StrokeWidth);

  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  QPainterPath path_;
  double strokeWidth_;
};

}  // namespace quillon
