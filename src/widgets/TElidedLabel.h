#pragma once

// A one-line label that shows a text too long for its width with an ellipsis at the end instead of
// cutting it off mid-letter at its edge; text() stays the whole text, and the label never asks its
// layout for more width than a few letters. Plain text only. Switched to word wrap, it wraps as a
// plain label does. Main thread.

#include <QLabel>

namespace quillon {

class TElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit TElidedLabel(QWidget* Parent = nullptr);

  // The text as it is drawn at the label's current width.
  QString ShownText() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

}  // namespace quillon
