#pragma once

// The large green check mark that the main window plays over its content when an activity is
// reported completed: revealed from left to right in the first third of the animation, shown
// whole in the second, faded out in the last. The host is a TAnimatedPaintBox (hidden until
// played); one TCheckMarkObject per host serves every later run. UI thread only.

#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace quillon {

// A widget that runs one animation (progress 0..1 over Duration) and lets its owner draw each
// frame through OnAnimationDraw.
class TAnimatedPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TAnimatedPaintBox(QWidget* parent = nullptr);

  void SetDuration(int milliseconds);
  void SetLoop(bool loop);
  // Starts (or restarts) the animation from progress 0.
  void Start();
  bool IsRunning() const;
  double Progress() const { return FProgress; }
  // Draws one frame at `progress` without running the animation (for tests and still pictures).
  void SetProgress(double progress);

  std::function<void(QPainter& painter, const QRectF& dest, double progress)> OnAnimationDraw;
  std::function<void()> OnResized;
  std::function<void()> OnFinish;
  QObject* TagObject = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QVariantAnimation* Animation;
  double FProgress = 0;
};

class TCheckMarkObject final : public QObject {
  Q_OBJECT

 public:
  TCheckMarkObject(TAnimatedPaintBox* host, std::function<void()> callBack);

  float xleft = 0;
  float size = 0;
  QPainterPath CheckMark;  // scaled and placed in the host

 private:
  void AnimatedPaintBoxAnimationDraw(QPainter& painter, double progress);
  void ResizedHandler();
  void FinishHandler();

  std::function<void()> CallBack;
  TAnimatedPaintBox* Host;
  QLinearGradient Edge;  // the soft reveal edge, kept between frames
};

// Plays the check mark once on `host`; `callBack` runs when the first object of this host was
// made with it and the run ends.
void CheckMarkAnimator_Start(TAnimatedPaintBox* host, std::function<void()> callBack);

// The check mark's outline in a 100 x 100 box.
QPainterPath CheckMarkOutline();

}  // namespace quillon
