#pragma once

// The painted buttons of the description overlay: the close cross, the round "Show project info"
// button with the project-network icon, the round "Show progress" button with its glyph, and the
// small "Open project description overlay" glyph. Each emits clicked on a left click released over
// it and on Space or Return while it has the focus. Main thread only.

#include <QWidget>

#include <cstdint>

namespace quillon {

enum class TDescriptionOverlayGlyph : uint8_t { Close, ProjectNetwork, Progress, OpenSidePanel };

class TDescriptionOverlayButton final : public QWidget {
  Q_OBJECT

 public:
  TDescriptionOverlayButton(QWidget* Parent, TDescriptionOverlayGlyph Glyph, const QString& Hint, QSize Size);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TDescriptionOverlayGlyph glyph_;
};

}  // namespace quillon
