#pragma once

// Rows of small picture buttons (TNorvanePathIcon, QLabel pictures or QSvgWidget) get their
// behaviour from three helpers: a radio selector that outlines the chosen picture of a row and
// slides to a newly clicked one, a check selector that outlines a switched-on picture by fading in
// and out, and one shared hover effect that lays a highlight over the picture under the mouse.
// Pictures carry their tag in the dynamic property "tag" (int). UI thread only.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

namespace quillon {

// True for the widgets that count as picture buttons.
bool IsImageButton(const QObject* object);
int ImageTag(const QObject* object);

// The outline both selectors draw; never takes the mouse.
class ImageButtonSelectorFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal FrameOpacity READ FrameOpacity WRITE SetFrameOpacity)

 public:
  explicit ImageButtonSelectorFrame(QWidget* parent);
  void Init(QColor color, float size, float radius, float thickness, float offsetX, float offsetY);
  // Routes the picture's clicks to OnClickHandler.
  void Watch(QWidget* image);
  virtual void OnClickHandler(QObject* sender) = 0;
  // Painted opacity of the outline (graphics effects do not nest, and rows may sit in faded bars).
  qreal FrameOpacity() const { return Opacity; }
  void SetFrameOpacity(qreal opacity);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QPoint TargetFor(const QWidget* image) const;

  float OffsetX = 0;
  float OffsetY = 0;
  QColor Color = Qt::black;
  float Radius = 0;
  float Thickness = 1;
  qreal Opacity = 1;
  QPropertyAnimation* PositionAni = nullptr;
};

class Quillon_ImageButtonSelectorFrame_Radio final : public ImageButtonSelectorFrame {
  Q_OBJECT

 public:
  explicit Quillon_ImageButtonSelectorFrame_Radio(QWidget* parent);
  // Jumps to the picture without animation or OnChange.
  void SetSelected(QWidget* image);
  // Slides to a clicked picture (0.3 s) and reports its tag, also when it was already selected.
  void OnClickHandler(QObject* sender) override;
  int SelectedTag = 0;
  std::function<void(int tag)> OnChange;
};

class Quillon_ImageButtonSelectorFrame_Check final : public ImageButtonSelectorFrame {
  Q_OBJECT

 public:
  explicit Quillon_ImageButtonSelectorFrame_Check(QWidget* parent);
  void SetSelected(QWidget* image, bool active);
  // Toggles, fades in or out (0.3 s) and reports the picture's tag and the new state.
  void OnClickHandler(QObject* sender) override;
  bool IsActive = false;
  std::function<void(int tag, bool active)> OnChange;
};

// The one hover highlight of the program: registered pictures get it while the mouse is on them.
class TNorvaneImageButtonEffect final : public QObject {
  Q_OBJECT

 public:
  static TNorvaneImageButtonEffect& Instance();
  void RegisterImageButton(QWidget* image);
  // The picture that carries the highlight now, if any.
  QWidget* Current() const { return Overlay ? Overlay->parentWidget() : nullptr; }
  QWidget* OverlayWidget() const { return Overlay; }
  double OverlayOpacity() const;

  void OnMouseEnterHandler(QObject* sender);
  void OnMouseExitHandler(QObject* sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TNorvaneImageButtonEffect();
  QPointer<QWidget> Overlay;
  QPropertyAnimation* OpacityAnimation = nullptr;
};

}  // namespace quillon
