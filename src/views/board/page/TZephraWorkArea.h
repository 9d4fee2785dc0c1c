#pragma once

// The work area of the planning-board page: holds the board canvas inside a one-pixel frame whose
// colour tells edit mode (pink) from view mode (grey). Paints only the frame; never takes the
// mouse itself. Main thread only.

#include <QColor>
#include <QWidget>

namespace quillon {

class TZephraWorkArea final : public QWidget {
  Q_OBJECT

 public:
  explicit TZephraWorkArea(QWidget* Parent = nullptr);

  void SetFrameColor(QColor Colour);
  QColor FrameColor() const { return frameColor_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QColor frameColor_ = QColor::fromRgba(0xFF76767E);
};

}  // namespace quillon
