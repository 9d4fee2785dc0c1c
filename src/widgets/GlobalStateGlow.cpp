/*
 * Makes a control pulse: the factory attaches an invisible TQuillonGlow to the widget and wraps it
 * in an animation object that drives the glow's "opacity" property up and down. The animation
 * group is a child of the glow and the glow a child of the widget, while the caller shares only
 * the wrapper. Its guarded pointers turn null when the widget goes, so later calls return at once.
 */
#include "widgets/GlobalStateGlow.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>

#include "widgets/GlowEffect.h"

namespace quillon {
namespace {

class TQtGlowAnimation final : public INorvaneGlowAnimation {
 public:
  TQtGlowAnimation(TQuillonGlow* Glow, bool Looping) : glow_(Glow), looping_(Looping)
  {
      auto* group = new QSequentialAnimationGroup(Glow);
      const int ms = int(kNorvaneGlowPulseSeconds * 1000);
      for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
          auto* half = new QPropertyAnimation(Glow, "opacity", group);
          half->setStartValue(from);
          half->setEndValue(to);
          half->setDuration(ms);
          half->setEasingCurve(QEasingCurve::InOutSine);
          group->addAnimation(half);
      }
      QObject::connect(group, &QAbstractAnimation::finished, Glow, [glow = QPointer<TQuillonGlow>(Glow)] {
          if (glow)
              glow->SetOpacity(0);
      });
      group_ = group;
      SetLoop(Looping);
  }

  // currentLoop() counts from 0: switching looping off during the third pulse sets the loop count
  // to 2 + 1 = 3, so that pulse still runs to its end.
  void SetLoop(bool Looping) override
  {
      looping_ = Looping;
      if (!group_)
          return;
      // Without looping the running pulse is its last one.
      group_->setLoopCount(Looping ? -1 : group_->currentLoop() + 1);
  }

  void Start() override
  {
      if (!group_ || group_->state() == QAbstractAnimation::Running)
          return;
      // Set afresh on each start, because SetLoop may have left a count above 1 from an earlier
      // run, which would add pulses.
      group_->setLoopCount(looping_ ? -1 : 1);
      group_->start();
  }

 private:
  QPointer<TQuillonGlow> glow_;
  QPointer<QSequentialAnimationGroup> group_;
  bool looping_;
};

}  // namespace

std::shared_ptr<INorvaneGlowAnimation> TQtGlowEffectFactory::CreateGlow(TNorvaneControlHandle control, bool looping)
{
    auto* widget = static_cast<QWidget*>(control.Control);
    if (widget == nullptr)
        return nullptr;
    TQuillonGlow* glow = TQuillonGlow::Attach(widget, QColor::fromRgba(kNorvaneGlowColor), kNorvaneGlowSoftness, 0);
    return std::make_shared<TQtGlowAnimation>(glow, looping);
}

void InstallQtGlobalStateGlow()
{
    InstallGlobalStateGlowFactory(std::make_shared<TQtGlowEffectFactory>());
}

}  // namespace quillon
