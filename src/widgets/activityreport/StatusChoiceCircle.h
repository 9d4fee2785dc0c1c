#pragma once

// One status choice of the activity status report form: a circle 30 pixels across with a 2-pixel
// outline in the status's colour and, while chosen, a filled dot of the same colour inside. It is a
// checkable button, so it takes the keyboard focus and Space chooses it. UI thread only.

#include <cstdint>

#include <QAbstractButton>

namespace quillon {

class StatusChoiceCircle final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit StatusChoiceCircle(QWidget* parent = nullptr);

  void SetColour(uint32_t argb);
  uint32_t Colour() const { return colour_; }

  QSize sizeHint() const override { return {30, 30}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  uint32_t colour_ = 0xFF000000;
};

}  // namespace quillon
