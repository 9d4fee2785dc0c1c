/*
 * Runs a frame widget through a chain: a vertical move, whose end starts an opacity fade, whose
 * end hides the widget. The public move methods restore full opacity and set any new geometry
 * before they call StartMove, which takes the current y as its start. An animation stopped midway
 * emits no finished signal, so an interrupted move starts no fade. The host's fade runs
 * separately, on its graphics effect: out in Mark, back in when a move ends.
 */
#include "widgets/symbols/TQuillon_MarkAndShowMove.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include "core/config/TQuillon_StyleConfig.h"

namespace quillon {

TQuillon_MarkAndShowMove::TQuillon_MarkAndShowMove(QWidget* parent)
    : QWidget(parent),
      PosYGroup(new QSequentialAnimationGroup(this)),
      PosYAni(new QPropertyAnimation(this, "PosY")),
      OpacityAni(new QPropertyAnimation(this, "Opacity", this)),
      HostOpacityAni(new QPropertyAnimation(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  PosYAni->setEasingCurve(QEasingCurve::OutElastic);
  PosYAni->setDuration(1000);
  PosYGroup->addPause(200);
  PosYGroup->addAnimation(PosYAni);  // the group owns it from here
  connect(PosYGroup, &QAbstractAnimation::finished, this, &TQuillon_MarkAndShowMove::AfterMove);
  OpacityAni->setDuration(300);
  OpacityAni->setStartValue(0.0);
  OpacityAni->setEndValue(1.0);
  connect(OpacityAni, &QAbstractAnimation::finished, this, &TQuillon_MarkAndShowMove::AfterFade);
  // This is the effect's own property, not the marker's Opacity; SetHost supplies the target
  // object.
  HostOpacityAni->setPropertyName("opacity");
  HostOpacityAni->setDuration(300);
  hide();
}

void TQuillon_MarkAndShowMove::SetHost(QWidget* Host) {
  HostOpacityAni->stop();
  HostOpacityAni->setTargetObject(nullptr);
  // Only the effect the marker installed is removed, and setGraphicsEffect deletes it; one that
  // other code has put on the host since then stays.
  if (HostObject && HostEffect && HostObject->graphicsEffect() == HostEffect) HostObject->setGraphicsEffect(nullptr);
  HostObject = Host;
  HostEffect = nullptr;
  if (Host == nullptr) return;
  auto* effect = new QGraphicsOpacityEffect(Host);
  effect->setOpacity(1);
  Host->setGraphicsEffect(effect);  // the host owns the effect
  HostEffect = effect;
  HostOpacityAni->setTargetObject(effect);
}

void TQuillon_MarkAndShowMove::SetOpacity(double Value) {
  FOpacity = Value;
  update();
}

// Going through global coordinates works however deeply the target is nested. Without a parent the
// marker is a window, whose position is global already.
QRect TQuillon_MarkAndShowMove::TargetRect(const QWidget& Target) const {
  const QPoint global = Target.mapToGlobal(QPoint(0, 0));
  const QPoint local = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
  return QRect(local, Target.size());
}

void TQuillon_MarkAndShowMove::Mark(QObject* Target) {
  auto* target = qobject_cast<QWidget*>(Target);
  if (target == nullptr) return;
  show();
  setGeometry(TargetRect(*target));
  SetOpacity(1);
  if (HostEffect) StartHostFade(1, 0);
}

void TQuillon_MarkAndShowMove::IndicateNewAndDissipate(QObject* Target) {
  auto* target = qobject_cast<QWidget*>(Target);
  if (target == nullptr) return;
  OpacityAni->stop();
  PosYGroup->stop();
  const QRect rect = TargetRect(*target);
  const int bottom = parentWidget() ? parentWidget()->height() : 0;
  // StartMove reads y(), so the marker must already be at the bottom edge: with a parent 300 high
  // and a row at y 40, it runs from 300 to 40.
  setGeometry(rect.x(), bottom, rect.width(), rect.height());
  SetOpacity(1);
  show();
  StartMove(rect.y());
}

void TQuillon_MarkAndShowMove::MoveToAndDissipate(QObject* Target) {
  auto* target = qobject_cast<QWidget*>(Target);
  if (target == nullptr) return;
  OpacityAni->stop();
  SetOpacity(1);
  const QRect rect = TargetRect(*target);
  resize(rect.size());
  StartMove(rect.y());
}

void TQuillon_MarkAndShowMove::Dissipate() {
  OpacityAni->stop();
  SetOpacity(1);
  // In a parent 300 high the move ends at y 600, beyond the visible area.
  StartMove(parentWidget() ? 2 * parentWidget()->height() : 2 * height());
}

void TQuillon_MarkAndShowMove::StartMove(int ToY) {
  // A running move restarts from where the marker is now.
  PosYGroup->stop();
  PosYAni->setStartValue(y());
  PosYAni->setEndValue(ToY);
  PosYGroup->start();
}

void TQuillon_MarkAndShowMove::AfterMove() {
  OpacityAni->stop();
  OpacityAni->setStartValue(1.0);
  OpacityAni->setEndValue(0.0);
  OpacityAni->start();
  if (HostEffect) StartHostFade(0, 1);
}

void TQuillon_MarkAndShowMove::AfterFade() {
  // The fade out ends on exactly 0, so the equality test holds.
  if (FOpacity == 0) hide();
}

void TQuillon_MarkAndShowMove::StartHostFade(double From, double To) {
  HostOpacityAni->stop();
  HostOpacityAni->setStartValue(From);
  HostOpacityAni->setEndValue(To);
  HostOpacityAni->start();
}

int TQuillon_MarkAndShowMove::MoveTarget() const { return PosYAni->endValue().toInt(); }
// The group's state also covers the 200 ms pause, when y has not changed yet.
bool TQuillon_MarkAndShowMove::IsMoving() const { return PosYGroup->state() == QAbstractAnimation::Running; }
bool TQuillon_MarkAndShowMove::IsFading() const { return OpacityAni->state() == QAbstractAnimation::Running; }
bool TQuillon_MarkAndShowMove::IsHostFading() const {
  return HostOpacityAni->state() == QAbstractAnimation::Running;
}
double TQuillon_MarkAndShowMove::HostOpacity() const { return HostEffect ? HostEffect->opacity() : 1.0; }

void TQuillon_MarkAndShowMove::paintEvent(QPaintEvent* /*event*/) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(FOpacity);
  QPen pen(QColor::fromRgba(style.ColorQZK_Pink));
  pen.setWidthF(2);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on its path, so the inset of 1 keeps the whole stroke inside: at width 100
  // the sides lie at 1 and 99 and cover 0 to 2 and 98 to 100.
  painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace quillon
