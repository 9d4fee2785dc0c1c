#pragma once

// A round badge with a number in it (the remaining-work display's minimum and 70 % value): a
// two-pixel outline, a fill and the text centred. The hint is the widget's tool tip.
//
// Threads: main thread only.

#include <cstdint>

#include <QLabel>

namespace quillon {

class TNorvaneActivityDialogNumberCircle final : public QLabel {
  Q_OBJECT

 public:
  explicit TNorvaneActivityDialogNumberCircle(QWidget* Parent = nullptr);

  void SetFillColor(uint32_t Argb);
  uint32_t FillColor() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  uint32_t fill_ = 0xFFFFFFFFu;
};

}  // namespace quillon
