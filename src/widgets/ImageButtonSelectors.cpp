/*
 * Gives picture widgets click selection and a hover highlight through event filters, so the
 * pictures themselves need no code for it. A selector frame is a mouse-transparent widget that
 * watches pictures, computes a position from the clicked one and then either slides there (radio)
 * or fades in place (check), reporting through OnChange. The hover effect is a single object with
 * one overlay that it moves from picture to picture, becoming a child of the one entered. Both
 * handlers ignore senders that IsImageButton rejects.
 */
#include "widgets/ImageButtonSelectors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSvgWidget>

#include <cmath>

#include "widgets/TNorvanePathIcon.h"

namespace quillon {

bool IsImageButton(const QObject* object) {
  return qobject_cast<const TNorvanePathIcon*>(object) || qobject_cast<const QSvgWidget*>(object) ||
         qobject_cast<const QLabel*>(object);
}

// A null object or a missing tag reads as 0, so an untagged picture looks the same as one tagged
// 0.
int ImageTag(const QObject* object) { return object ? object->property("tag").toInt() : 0; }

ImageButtonSelectorFrame::ImageButtonSelectorFrame(QWidget* parent) : QWidget(parent) {
  // The frame lies over the picture it outlines; without this it would take the clicks meant for
  // that picture.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Call this before SetSelected: the offsets are read when a target is computed, so a later change
// does not move a frame already placed.
void ImageButtonSelectorFrame::Init(QColor color, float size, float radius, float thickness, float offsetX,
                                    float offsetY) {
  Color = color;
  Radius = radius;
  Thickness = thickness;
  OffsetX = offsetX;
  OffsetY = offsetY;
  const int side = static_cast<int>(std::lround(size));
  resize(side, side);
  update();
}

// Watching a picture twice is harmless, since Qt keeps a filter object only once per watched
// object.
void ImageButtonSelectorFrame::Watch(QWidget* image) {
  if (image) image->installEventFilter(this);
}

// The result is in the coordinates of the frame's parent, which must be an ancestor of the picture
// for mapTo to work. A picture at (40, 8) with offsets of -2 gives (38, 6).
QPoint ImageButtonSelectorFrame::TargetFor(const QWidget* image) const {
  const QPoint origin = image->parentWidget() == parentWidget() ? image->pos()
                                                                 : image->mapTo(parentWidget(), QPoint(0, 0));
  return origin + QPoint(static_cast<int>(std::lround(OffsetX)), static_cast<int>(std::lround(OffsetY)));
}

bool ImageButtonSelectorFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    OnClickHandler(watched);
  // The base class does not consume the event, so the picture still receives its own release.
  return QWidget::eventFilter(watched, event);
}

void ImageButtonSelectorFrame::SetFrameOpacity(qreal opacity) {
  Opacity = opacity;
  update();
}

void ImageButtonSelectorFrame::paintEvent(QPaintEvent*) {
  if (Opacity <= 0) return;
  QPainter painter(this);
  painter.setOpacity(Opacity);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Color, Thickness));
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path moves in by half the thickness; at thickness 3 the
  // inset of 1.5 keeps the whole stroke inside the widget.
  const qreal inset = Thickness / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Radius, Radius);
}

Quillon_ImageButtonSelectorFrame_Radio::Quillon_ImageButtonSelectorFrame_Radio(QWidget* parent)
    : ImageButtonSelectorFrame(parent) {
  PositionAni = new QPropertyAnimation(this, "pos", this);
  PositionAni->setDuration(300);
  PositionAni->setEasingCurve(QEasingCurve::InOutQuad);
}

void Quillon_ImageButtonSelectorFrame_Radio::SetSelected(QWidget* image) {
  if (!image) return;
  SelectedTag = ImageTag(image);
  // Stopped before the move, since a running slide would overwrite the new position on its next
  // step.
  PositionAni->stop();
  move(TargetFor(image));
}

void Quillon_ImageButtonSelectorFrame_Radio::OnClickHandler(QObject* sender) {
  auto* image = qobject_cast<QWidget*>(sender);
  if (!image || !IsImageButton(image)) return;
  SelectedTag = ImageTag(image);
  const QPoint target = TargetFor(image);
  PositionAni->stop();
  // Takes the target's row at once so that the slide is purely horizontal: going from (10, 5) to
  // (50, 30) starts at (10, 30).
  move(x(), target.y());
  PositionAni->setStartValue(pos());
  PositionAni->setEndValue(target);
  PositionAni->start();
  // Runs as the slide begins, with SelectedTag already updated, so the callback can read the new
  // selection.
  if (OnChange) OnChange(SelectedTag);
}

Quillon_ImageButtonSelectorFrame_Check::Quillon_ImageButtonSelectorFrame_Check(QWidget* parent)
    : ImageButtonSelectorFrame(parent) {
  Opacity = 0;
  // Despite its name, PositionAni animates the opacity here; the check frame jumps to its place
  // and only fades.
  PositionAni = new QPropertyAnimation(this, "FrameOpacity", this);
  PositionAni->setDuration(300);
  PositionAni->setEasingCurve(QEasingCurve::InOutQuad);
}

// A null image leaves the frame where it is but still applies the state, without animation or
// OnChange.
void Quillon_ImageButtonSelectorFrame_Check::SetSelected(QWidget* image, bool active) {
  IsActive = active;
  if (image) move(TargetFor(image));
  PositionAni->stop();
  SetFrameOpacity(active ? 1 : 0);
}

void Quillon_ImageButtonSelectorFrame_Check::OnClickHandler(QObject* sender) {
  auto* image = qobject_cast<QWidget*>(sender);
  if (!image || !IsImageButton(image)) return;
  move(TargetFor(image));
  IsActive = !IsActive;
  PositionAni->stop();
  // Starts from the present opacity so that a click during a fade turns it without a jump: at 0.4
  // while fading in, it goes from 0.4 to 0.
  PositionAni->setStartValue(Opacity);
  PositionAni->setEndValue(IsActive ? 1.0 : 0.0);
  PositionAni->start();
  if (OnChange) OnChange(ImageTag(image), IsActive);
}

// The highlight: a soft rounded square, 33 x 33 at its picture's top left, faded by its own
// painting.
class HoverOverlay final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal OverlayOpacity READ OverlayOpacity WRITE SetOverlayOpacity)

 public:
  HoverOverlay() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(33, 33);
  }
  qreal OverlayOpacity() const { return FOpacity; }
  void SetOverlayOpacity(qreal opacity) {
    FOpacity = opacity;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (FOpacity <= 0) return;
    QPainter painter(this);
    painter.setOpacity(FOpacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    // The 1 px border runs along 1.5, covering 1 to 2, and so lies on the outermost pixel of the
    // fill drawn above.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 7, 7);
  }

 private:
  qreal FOpacity = 0;
};

TNorvaneImageButtonEffect::TNorvaneImageButtonEffect() = default;

TNorvaneImageButtonEffect& TNorvaneImageButtonEffect::Instance() {
  static TNorvaneImageButtonEffect* effect = new TNorvaneImageButtonEffect();  // lives for the whole run
  return *effect;
}

void TNorvaneImageButtonEffect::RegisterImageButton(QWidget* image) {
  if (image) image->installEventFilter(this);
}

double TNorvaneImageButtonEffect::OverlayOpacity() const {
  // The cast holds because OnMouseEnterHandler is the one place that sets Overlay, and it creates
  // a HoverOverlay.
  return Overlay ? static_cast<HoverOverlay*>(Overlay.data())->OverlayOpacity() : 0;
}

bool TNorvaneImageButtonEffect::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) OnMouseEnterHandler(watched);
  if (event->type() == QEvent::Leave) OnMouseExitHandler(watched);
  return QObject::eventFilter(watched, event);
}

void TNorvaneImageButtonEffect::OnMouseEnterHandler(QObject* sender) {
  auto* image = qobject_cast<QWidget*>(sender);
  if (!image || !IsImageButton(image)) return;
  // The overlay is a child of the picture and is deleted with it, taking the animation along.
  // Overlay then reads null and the next enter builds both again; OpacityAnimation is a plain
  // pointer, so use it only after checking Overlay.
  if (!Overlay) {
    Overlay = new HoverOverlay();
    Overlay->setObjectName(QStringLiteral("iActiveButtonOverlay"));
    OpacityAnimation = new QPropertyAnimation(Overlay, "OverlayOpacity", Overlay);
    OpacityAnimation->setStartValue(0.0);
    OpacityAnimation->setEndValue(1.0);
    OpacityAnimation->setDuration(200);
    OpacityAnimation->setEasingCurve(QEasingCurve::InOutQuad);
  }
  // setParent hides a widget, hence the show() below; raise() puts the overlay above the picture's
  // other children.
  if (Overlay->parentWidget() != image) Overlay->setParent(image);
  Overlay->move(0, 0);
  Overlay->show();
  Overlay->raise();
  // A stopped animation starts from 0 going forward or from its end going backward. A running one
  // just turns round at its present progress: leaving 80 ms into the fade-in fades out over 80 ms.
  OpacityAnimation->setDirection(QAbstractAnimation::Forward);
  if (OpacityAnimation->state() != QAbstractAnimation::Running) OpacityAnimation->start();
}

void TNorvaneImageButtonEffect::OnMouseExitHandler(QObject*) {
  if (!Overlay) return;
  OpacityAnimation->setDirection(QAbstractAnimation::Backward);
  // The overlay is neither hidden nor detached after the fade; at opacity 0 its paintEvent simply
  // draws nothing.
  if (OpacityAnimation->state() != QAbstractAnimation::Running) OpacityAnimation->start();
}

}  // namespace quillon

#include "ImageButtonSelectors.moc"
