/*
 * Shows and hides a group of labels through one shared opacity. The group filters the events of
 * its controls; enter and leave start a single animation, a delay followed by a fade, which writes
 * the opacity. Each write repaints the labels, and they read the value back from the group as they
 * paint. A separate filter object for each label added to a control keeps it in place beside that
 * control.
 */
#include "widgets/TQuillon_CommonHint.h"

#include <QEvent>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QStyle>

#include <cstdlib>

namespace quillon {
namespace {

const QColor kHintBackground = QColor::fromRgba(0xFFEFEEC2);

// Keeps a label at a fixed offset from its control inside the control's parent.
class HintPlacement final : public QObject {
 public:
  // The label owns this object, so the placement ends with the label.
  HintPlacement(QWidget* control, QLabel* label, QPoint offset) : QObject(label), Control(control), Label(label), Offset(offset) {
    control->installEventFilter(this);
    Place();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) Place();
    return false;
  }

 private:
  // Offset is in the control's coordinates, while move expects those of the label's parent.
  // AddHintTo makes that the control's parent where there is one.
  void Place() { Label->move(Control->mapTo(Label->parentWidget(), Offset)); }
  QWidget* Control;
  QLabel* Label;
  QPoint Offset;
};

}  // namespace

CommonHintLabel::CommonHintLabel(const QString& text, TQuillon_CommonHint* group, QWidget* parent)
    : QLabel(text, parent), Group(group) {
  // A label may lie over a control; without this it would take the mouse events meant for what is
  // beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setWordWrap(false);
  setFixedHeight(19);
  setContentsMargins(4, 0, 4, 0);
}

void CommonHintLabel::paintEvent(QPaintEvent*) {
  const float opacity = Group->CommonOpacity();
  // A faded-out label is still a shown widget; it just draws nothing.
  if (opacity <= 0) return;
  QPainter painter(this);
  painter.setOpacity(opacity * 0.8);
  painter.fillRect(rect(), kHintBackground);
  // The text fades with its background: the whole label comes and goes as one.
  painter.setOpacity(opacity);
  style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), text(), foregroundRole());
}

TQuillon_CommonHint::TQuillon_CommonHint(QObject* owner)
    : QObject(owner), Animator(new QSequentialAnimationGroup(this)), Delay(new QPauseAnimation(500)),
      Fade(new QPropertyAnimation(this, "CommonOpacity")) {
  Fade->setDuration(200);
  Fade->setEasingCurve(QEasingCurve::Linear);
  Animator->addAnimation(Delay);
  Animator->addAnimation(Fade);
}

CommonHintLabel* TQuillon_CommonHint::GetNewHint(const QString& text, QWidget* parent) {
  auto* label = new CommonHintLabel(text, this, parent);
  label->setObjectName(QStringLiteral("CommonHint"));
  ListOfHints.push_back(label);
  // Only the pointer's value is compared, because the CommonHintLabel part is already gone when
  // destroyed is emitted.
  connect(label, &QObject::destroyed, this, [this, label] { std::erase(ListOfHints, label); });
  return label;
}

CommonHintLabel* TQuillon_CommonHint::AddHintTo(QWidget* control, const QString& text, int x, int y, int inset) {
  QWidget* host = control->parentWidget() ? control->parentWidget() : control;
  CommonHintLabel* label = GetNewHint(text.isEmpty() ? QStringLiteral(" ") + control->toolTip() : text, host);
  // With x = -120 and an inset of 10 the label starts 120 left of the control and is 110 wide, so
  // it ends 10 short of the control's left edge.
  label->setFixedWidth(std::abs(x) - inset);
  new HintPlacement(control, label, QPoint(x, y));
  label->show();
  label->raise();
  control->installEventFilter(this);
  return label;
}

void TQuillon_CommonHint::SetCommonOpacity(float opacity) {
  FCommonOpacity = opacity;
  for (CommonHintLabel* label : ListOfHints) label->update();
}

void TQuillon_CommonHint::Animate(int delay, float to) {
  Animator->stop();
  Delay->setDuration(delay);
  Fade->setStartValue(FCommonOpacity);
  Fade->setEndValue(to);
  Animator->start();
}

// The long wait applies only when the labels are fully hidden. Coming from another control, the
// leave has just set the delay to 100 and the opacity is still 1, so the new fade runs from 1 to 1
// and the labels stay.
void TQuillon_CommonHint::MouseEnter() { Animate(FCommonOpacity == 0 ? 500 : Delay->duration(), 1); }

void TQuillon_CommonHint::MouseLeave() { Animate(100, 0); }

bool TQuillon_CommonHint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) MouseEnter();
  if (event->type() == QEvent::Leave) MouseLeave();
  return QObject::eventFilter(watched, event);
}

}  // namespace quillon
