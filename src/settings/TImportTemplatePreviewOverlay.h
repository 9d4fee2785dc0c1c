#pragma once

// The enlarged preview over the whole import dialog: a white veil with the picture centred at its
// scale; a click hides it, the wheel zooms by 1.1 per step between 0.1 and 10 times.
// Main thread only; owned by the dialog.

#include <QImage>
#include <QWidget>

namespace quillon {

class TImportTemplatePreviewOverlay final : public QWidget {
  Q_OBJECT

 public:
  static constexpr double MinScale = 0.1;
  static constexpr double MaxScale = 10.0;

  explicit TImportTemplatePreviewOverlay(QWidget* Parent);
  // Shows the picture at scale 1 over the whole parent.
  void ShowPicture(const QImage& Picture);
  double Scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  QImage picture_;
  double scale_ = 1.0;
};

}  // namespace quillon
