#pragma once

// The picture Explore shows in place of its grid while nothing is chosen: five short directions
// drawn beside the parts of the page they point at, and a circle (97 pixels across) that opens the
// filter details when clicked. Painted, no resources. Main thread only.

#include <QWidget>

#include <functional>

namespace quillon {

class TQuillonExploreHint final : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillonExploreHint(QWidget* Parent = nullptr);

  // The circle's click (the page's "show the filter details").
  std::function<void()> OnCircleClick;
  // The circle, in widget coordinates.
  QRect CircleRect() const;
  static QStringList Texts();
  // Where Texts()[Index] is drawn, tall enough for all its wrapped lines, in widget coordinates.
  QRect TextRect(int Index) const;
  // The directions' font: the widget's, 13 pixels high.
  QFont TextFont() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
};

}  // namespace quillon
