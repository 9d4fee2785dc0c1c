/*
 * Runs a timed progress value through a paint box and turns it into a revealed and then fading
 * check mark. The paint box knows nothing of the drawing: it calls the function hooks that the
 * check mark object sets when it is made. A resize rebuilds the scaled path, and each frame only
 * moves and fades a gradient over that path.
 */
#include "widgets/CheckMarkAnimator.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quillon {

TAnimatedPaintBox::TAnimatedPaintBox(QWidget* parent) : QWidget(parent), Animation(new QVariantAnimation(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  Animation->setStartValue(0.0);
  Animation->setEndValue(1.0);
  Animation->setDuration(1500);
  connect(Animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    FProgress = value.toDouble();
    update();
  });
  // A looping animation runs until it is stopped, so this hook fires only for a run that reaches
  // its end.
  connect(Animation, &QAbstractAnimation::finished, this, [this] {
    if (OnFinish) OnFinish();
  });
}

void TAnimatedPaintBox::SetDuration(int milliseconds) { Animation->setDuration(milliseconds); }

void TAnimatedPaintBox::SetLoop(bool loop) { Animation->setLoopCount(loop ? -1 : 1); }

void TAnimatedPaintBox::Start() {
  // Starting a running animation does nothing, so it is stopped first. Stopping midway does not
  // emit finished, so a restart does not run OnFinish.
  Animation->stop();
  FProgress = 0;
  Animation->start();
}

bool TAnimatedPaintBox::IsRunning() const { return Animation->state() == QAbstractAnimation::Running; }

void TAnimatedPaintBox::SetProgress(double progress) {
  FProgress = progress;
  update();
}

void TAnimatedPaintBox::paintEvent(QPaintEvent*) {
  if (!OnAnimationDraw) return;
  QPainter painter(this);
  OnAnimationDraw(painter, QRectF(rect()), FProgress);
}

void TAnimatedPaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResized) OnResized();
}

QPainterPath CheckMarkOutline() {
  // "M10,45 C11,55 10,55 8,65 C23,65 28,80 33,90 C35,93 37,93 39,90 C54,65 59,55 89,30
  //  C88,20 89,20 91,10 C76,25 65,30 38,70 C28,55 23,50 10.5,45 Z"
  QPainterPath path(QPointF(10, 45));
  path.cubicTo(11, 55, 10, 55, 8, 65);
  path.cubicTo(23, 65, 28, 80, 33, 90);
  path.cubicTo(35, 93, 37, 93, 39, 90);
  path.cubicTo(54, 65, 59, 55, 89, 30);
  path.cubicTo(88, 20, 89, 20, 91, 10);
  path.cubicTo(76, 25, 65, 30, 38, 70);
  path.cubicTo(28, 55, 23, 50, 10.5, 45);
  path.closeSubpath();
  return path;
}

TCheckMarkObject::TCheckMarkObject(TAnimatedPaintBox* host, std::function<void()> callBack)
    : QObject(host), CallBack(std::move(callBack)), Host(host) {
  // The tag marks the host as served, which keeps CheckMarkAnimator_Start from making a second
  // object. The hooks capture this object, which the host owns as its child.
  host->TagObject = this;
  host->OnAnimationDraw = [this](QPainter& painter, const QRectF&, double progress) {
    AnimatedPaintBoxAnimationDraw(painter, progress);
  };
  host->OnResized = [this] { ResizedHandler(); };
  host->OnFinish = [this] { FinishHandler(); };
  host->SetLoop(false);
  // The far stop has the same green at alpha 0, so only the opacity changes across the edge. Pad
  // spread continues both ends: full colour left of the edge, nothing right of it.
  Edge.setColorAt(1, QColor(40, 255, 0, 0));
  Edge.setSpread(QGradient::PadSpread);
  ResizedHandler();
}

// Fits the 100-unit outline into the largest centred square. A 300 x 200 host gives side 200,
// offset 50 and scale 2, so the point (10, 45) lands at (70, 90).
void TCheckMarkObject::ResizedHandler() {
  const double width = Host->width();
  const double height = Host->height();
  const double side = std::min(width, height);
  QTransform transform;
  const QPointF move = width > height ? QPointF((width - height) / 2, 0) : QPointF(0, (height - width) / 2);
  transform.translate(move.x(), move.y());
  transform.scale(side / 100, side / 100);
  CheckMark = transform.map(CheckMarkOutline());
  xleft = static_cast<float>(move.x());
  size = static_cast<float>(side);
}

void TCheckMarkObject::AnimatedPaintBoxAnimationDraw(QPainter& painter, double progress) {
  // With xleft 50 and size 200, progress 0.2 gives reveal 0.6 and an edge at 170, at alpha 128.
  // Progress 0.75 gives a full reveal, fade 0.25 and alpha 96.
  const double reveal = std::min(3 * progress, 1.0);
  const double fade = std::max(3 * progress - 2, 0.0);
  const int alpha = static_cast<int>(std::floor((1 - fade) * 128));
  if (alpha <= 0 || reveal <= 0) return;
  const double x1 = xleft + size * reveal;
  Edge.setStart(x1, 0);
  Edge.setFinalStop(x1 + 5, 0);
  Edge.setColorAt(0, QColor(40, 255, 0, alpha));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(CheckMark, Edge);
}

void TCheckMarkObject::FinishHandler() {
  // The host is hidden before the callback runs, so the callback finds the check mark already
  // gone.
  Host->hide();
  if (CallBack) CallBack();
}

void CheckMarkAnimator_Start(TAnimatedPaintBox* host, std::function<void()> callBack) {
  if (!host) return;
  if (!host->TagObject) new TCheckMarkObject(host, std::move(callBack));
  host->show();
  host->raise();
  host->Start();
}

}  // namespace quillon
