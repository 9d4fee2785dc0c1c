// The pulsing glow of the global signals, and the glow's two ways of drawing.

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTest>

#include <gtest/gtest.h>

#include "core/GlobalStates.h"
#include "widgets/GlobalStateGlow.h"
#include "widgets/GlowEffect.h"

namespace quillon::test {
namespace {

// The glow factory is installed before a test registers any glow. Members are destroyed in reverse
// order, so the widgets under parent go before the registry does.
class SignalGlow : public ::testing::Test {
 protected:
  void SetUp() override { registry->InstallGlowFactory(std::make_shared<TQtGlowEffectFactory>()); }

  // Finds the glow as a child object of the widget it lights; null if the widget has none.
  TQuillonGlow* GlowOf(QWidget& widget) { return widget.findChild<TQuillonGlow*>(); }

  std::shared_ptr<TNorvaneGlobalStateRegistry> registry = TNorvaneGlobalStateRegistry::Create();
  QWidget parent;
};

TEST_F(SignalGlow, RegisteredWhileSetPulsesAtOnceAndEndsInvisibleAfterClearing)
{
    auto* reload = new QPushButton(QStringLiteral("Reload"), &parent);
    parent.show();
    // The signal is set before the control registers, so this covers a control that joins while
    // the signal is already on.
    registry->Set(NorvaneGlobalState_RELOAD, true);
    registry->RegisterGlow(ControlHandle(reload), NorvaneGlobalState_RELOAD);
    TQuillonGlow* glow = GlowOf(*reload);
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return glow->Opacity() > 0.5; }, 30000));

    registry->Set(NorvaneGlobalState_RELOAD, false);
    // The running pulse finishes (at most 1.2 s) instead of being cut off, and the glow ends at 0:
    // the pulse has stopped, so no further one comes.
    auto* pulse = glow->findChild<QSequentialAnimationGroup*>();
    ASSERT_NE(pulse, nullptr);
    // Both conditions are needed: an opacity of 0 alone could be the low point of a pulse that is
    // still running.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return glow->Opacity() == 0 && pulse->state() == QAbstractAnimation::Stopped; }, 30000));
    EXPECT_EQ(glow->Opacity(), 0);
}

TEST_F(SignalGlow, ANullControlRegistersNoGlow)
{
    registry->RegisterGlow(ControlHandle(nullptr), NorvaneGlobalState_RECALC);
    EXPECT_EQ(registry->GlowCount(), 0u);
}

TEST_F(SignalGlow, AControlThatIsGoneIsLeftAlone)
{
    auto* button = new QPushButton(&parent);
    registry->RegisterGlow(ControlHandle(button), NorvaneGlobalState_RECALC);
    // The registry still has the registration when the button goes. Setting and clearing the
    // signal afterwards must not reach the deleted widget, and getting to the end of the test is
    // the whole check.
    delete button;
    registry->Set(NorvaneGlobalState_RECALC, true);
    registry->Set(NorvaneGlobalState_RECALC, false);
    SUCCEED();
}

// A Qt widget holds one graphics effect, and setting another deletes the first. A glow on a widget
// that already has one must therefore paint itself instead of installing a drop shadow.
TEST(Glow, UsesADropShadowOrPaintsByHandWhenTheWidgetHasAnEffect)
{
    QWidget parent;
    auto* plain = new QWidget(&parent);
    auto* faded = new QWidget(&parent);
    faded->setGraphicsEffect(new QGraphicsOpacityEffect(faded));
    TQuillonGlow* shadow = TQuillonGlow::Attach(plain, QColor(0x9C, 0x12, 0xC6), 0.4, 1);
    TQuillonGlow* painted = TQuillonGlow::Attach(faded, QColor(0x9C, 0x12, 0xC6), 0.4, 1);

    EXPECT_FALSE(shadow->IsPainted());
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(plain->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // Without an offset the shadow spreads evenly to all sides and reads as a glow.
    EXPECT_EQ(effect->offset(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(effect->blurRadius(), 10);
    shadow->SetOpacity(0.5);
    // Half of the full alpha of 255 is 127.5, which becomes 128.
    EXPECT_EQ(effect->color().alpha(), 128);

    EXPECT_TRUE(painted->IsPainted());
    EXPECT_NE(qobject_cast<QGraphicsOpacityEffect*>(faded->graphicsEffect()), nullptr);  // kept
    // Opacity is limited to 1, so 3 reads back as 1.
    painted->SetOpacity(3);
    EXPECT_EQ(painted->Opacity(), 1);
}

}  // namespace
}  // namespace quillon::test
