#pragma once

// A plain white panel with rounded corners that holds a group of controls (the status choices of
// the activity status report form). UI thread only.

#include <QWidget>

namespace quillon {

class RoundedPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit RoundedPanel(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillon
