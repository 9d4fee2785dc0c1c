#pragma once

// A thin bar beside a vertical scroll area that shows which part of the content is in view; the
// resource view, priority list, work-schedule page and presentation use it instead of a scroll
// bar. It is a sibling of the scroll area (added to the same parent), follows its scrolling and
// resizing, and hides when the content fits. Mouse events pass through. UI thread only.

#include <QWidget>

class QAbstractScrollArea;

namespace quillon {

class TVertScrollBoxBarIndicator final : public QWidget {
  Q_OBJECT

 public:
  // Callers use opaque black, a gap of 0 and width 2.
  TVertScrollBoxBarIndicator(QAbstractScrollArea* scrollBox, QColor color, float rightSideOffset, int width);

  // Places and shows or hides the bar.
  void Update();
  bool IsEnabled() const { return FEnabled; }
  // False hides the bar at once; true shows it again at the next update.
  void SetEnabled(bool enabled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QAbstractScrollArea* ScrollBox;
  QColor Color;
  float RightSideOffset;
  bool FEnabled = true;
};

}  // namespace quillon
