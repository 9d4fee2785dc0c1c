/*
 * Paints a row of balls that together show a fraction from 0 to 1. The row splits its value into
 * one fill per ball and hands each ball that fill and an active flag; a ball paints itself and
 * runs its own pulse. During a pulse every change of diameter resizes the ball and calls back into
 * the row, which centres the balls anew. The row's active flag reaches the balls only through
 * SetValue, so it has to be set before the value.
 */
#include "widgets/TQZK_ProgressIndicator.h"

#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <cmath>

namespace quillon {

TQZK_ProgressIndicatorElement::TQZK_ProgressIndicatorElement(QWidget* parent, float diameter)
    : QWidget(parent), FDiameter(diameter), Animator(new QSequentialAnimationGroup(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  const int side = static_cast<int>(std::ceil(diameter));
  resize(side, side);
  // 0.3 s pause, then 20 % larger in 0.2 s and back: one pulse; restarted while active.
  Animator->addPause(300);
  // The animations write through the Diameter property, so each step runs SetDiameter with its
  // resize and callback.
  auto* grow = new QPropertyAnimation(this, "Diameter", Animator);
  grow->setStartValue(diameter);
  grow->setEndValue(diameter * 1.2f);
  grow->setDuration(200);
  grow->setEasingCurve(QEasingCurve::InOutQuad);
  auto* shrink = new QPropertyAnimation(this, "Diameter", Animator);
  shrink->setStartValue(diameter * 1.2f);
  shrink->setEndValue(diameter);
  shrink->setDuration(200);
  shrink->setEasingCurve(QEasingCurve::InOutQuad);
  Animator->addAnimation(grow);
  Animator->addAnimation(shrink);
  // One run lasts 700 ms and then ends by itself. Clearing FActive therefore lets a running pulse
  // finish at the base diameter instead of freezing it at a larger one.
  connect(Animator, &QAbstractAnimation::finished, this, [this] {
    if (FActive) Animator->start();
  });
}

void TQZK_ProgressIndicatorElement::SetDiameter(float diameter) {
  FDiameter = diameter;
  // Rounded up so that a fractional diameter is not cut off: a ball of 12 grows to 14.4 and needs
  // a side of 15.
  const int side = static_cast<int>(std::ceil(diameter));
  resize(side, side);
  update();
  if (RepositonCallBack) RepositonCallBack();
}

void TQZK_ProgressIndicatorElement::SetValue(float value) {
  if (value == FValue) return;
  FValue = value;
  update();
}

void TQZK_ProgressIndicatorElement::SetActive(bool active) {
  FActive = active;
  // The row calls this on every SetValue; restarting a running group would throw the pulse back to
  // its opening pause each time.
  if (active && Animator->state() != QAbstractAnimation::Running) Animator->start();
}

bool TQZK_ProgressIndicatorElement::IsPulsing() const { return Animator->state() == QAbstractAnimation::Running; }

void TQZK_ProgressIndicatorElement::SetFrontColor(QColor colour) {
  FFrontColor = colour;
  update();
}

void TQZK_ProgressIndicatorElement::SetBGColor(QColor colour) {
  FBGColor = colour;
  update();
}

void TQZK_ProgressIndicatorElement::SetLineWidth(float width) {
  FLineWidth = width;
  update();
}

void TQZK_ProgressIndicatorElement::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF ball(0, 0, FDiameter, FDiameter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(FFrontColor);
  painter.drawEllipse(ball);
  // The cover hides the unfilled right part; the ring is drawn over both.
  const qreal cover = (1 - std::clamp(FValue, 0.0f, 1.0f)) * FDiameter;
  // With a diameter of 20 and a value of 0.25 the cover is 15 wide and starts at x = 5. It is a
  // plain rectangle, so its corners show unless FBGColor matches what lies behind the ball.
  if (cover > 0) painter.fillRect(QRectF(FDiameter - cover, 0, cover, FDiameter), FBGColor);
  // A pen is centred on its path; moving the path in by half the line width keeps the ring inside
  // the widget.
  const qreal inset = FLineWidth / 2;
  painter.setPen(QPen(FFrontColor, FLineWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(ball.adjusted(inset, inset, -inset, -inset));
}

TQZK_ProgressIndicator::TQZK_ProgressIndicator(QWidget* parent, int ballCount, float ballDiameter) : QWidget(parent) {
  for (int i = 0; i < ballCount; ++i) {
    auto* ball = new TQZK_ProgressIndicatorElement(this, ballDiameter);
    ball->setObjectName(QStringLiteral("Ball%1").arg(i));
    ball->RepositonCallBack = [this] { UpdateSpacing(); };
    Elements.push_back(ball);
  }
  UpdateSpacing();
}

void TQZK_ProgressIndicator::UpdateSpacing() {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    TQZK_ProgressIndicatorElement* ball = Elements[i];
    // In a row 120 wide, three balls have their centres at 30, 60 and 90. The centre does not
    // depend on the diameter, so a pulsing ball grows evenly around it.
    const double centre = width() * (i + 1.0) / (count + 1);
    ball->move(static_cast<int>(std::lround(centre - ball->Diameter() / 2)),
               static_cast<int>(std::lround((height() - ball->Diameter()) / 2)));
  }
}

// With 4 balls and 0.625, filled is 2.5: balls 0 and 1 are full, ball 2 gets 0.5 and the active
// flag, ball 3 is empty. At 0 the first ball and at 1 the last one still take the active flag.
void TQZK_ProgressIndicator::SetValue(float value) {
  FValue = value;
  const float filled = Count() * value;
  for (int i = 0; i < Count(); ++i) {
    TQZK_ProgressIndicatorElement* ball = Elements[i];
    if (filled > i + 1) {
      ball->SetValue(1);
      ball->SetActive(false);
    } else if (filled < i) {
      ball->SetValue(0);
      ball->SetActive(false);
    } else {
      ball->SetValue(filled - i);
      ball->SetActive(FActive);
    }
  }
}

// The row's background and the covers of the balls share this colour, so the covers blend in.
void TQZK_ProgressIndicator::SetBGColor(QColor colour) {
  FBGColor = colour;
  for (auto* ball : Elements) ball->SetBGColor(colour);
  update();
}

void TQZK_ProgressIndicator::SetFrontColor(QColor colour) {
  for (auto* ball : Elements) ball->SetFrontColor(colour);
}

void TQZK_ProgressIndicator::SetLineWidth(float width) {
  for (auto* ball : Elements) ball->SetLineWidth(width);
}

void TQZK_ProgressIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FBGColor);
}

void TQZK_ProgressIndicator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateSpacing();
}

}  // namespace quillon
