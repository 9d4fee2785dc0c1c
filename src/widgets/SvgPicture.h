#pragma once

// An SVG picture that keeps its proportions: drawn as large as the widget allows at the picture's
// own aspect ratio, placed by its alignment (centred unless told), so a logo never stretches when
// its window is resized. The widget's size hint is the picture's own size.
//
// Main thread. A repaint renders the SVG once (vector drawing, no cache).

#include <QRectF>
#include <QWidget>

class QSvgRenderer;

namespace quillon {

class TSvgPicture final : public QWidget {
  Q_OBJECT

 public:
  // File: a resource or file name; a file that does not load leaves the widget empty.
  explicit TSvgPicture(const QString& File, QWidget* Parent = nullptr);

  void SetAlignment(Qt::Alignment Alignment);
  // Where the picture is drawn, in widget coordinates; empty without a picture.
  QRectF PictureRect() const;
  bool IsValid() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QSvgRenderer* renderer_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
};

}  // namespace quillon
