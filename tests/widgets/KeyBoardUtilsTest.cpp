/*
 * Key events are sent straight to a widget, and the tracker's record of held keys is read back
 * through IsKeyDown by virtual key number. The tracker is one object shared by all tests, so the
 * fixture clears it before and after each; a key left down would otherwise show in the next test.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "widgets/KeyBoardUtils.h"

namespace quillon::test {
namespace {

// sendEvent delivers before it returns, so the key state can be checked on the next line.
void Send(QWidget& target, QEvent::Type type, int key, quint32 nativeKey)
{
    QKeyEvent event(type, key, Qt::NoModifier, 0, nativeKey, 0);
    QCoreApplication::sendEvent(&target, &event);
}

class KeyState : public ::testing::Test {
 protected:
  void SetUp() override
  {
      InstallKeyStateTracker();
      ASSERT_NE(TKeyStateTracker::Instance(), nullptr);
      TKeyStateTracker::Instance()->Clear();
  }
  void TearDown() override { TKeyStateTracker::Instance()->Clear(); }
  QWidget target;
};

TEST_F(KeyState, ControlCountsWhenOnlyTheRightKeyIsHeld)
{
    // Qt gives both Control keys the same key code; only the native key tells right from left.
    Send(target, QEvent::KeyPress, Qt::Key_Control, 0xffe4);  // Control_R
    EXPECT_TRUE(IsKeyDown(17));
    EXPECT_TRUE(IsKeyDown(163));
    EXPECT_FALSE(IsKeyDown(16));
    Send(target, QEvent::KeyRelease, Qt::Key_Control, 0xffe4);
    EXPECT_FALSE(IsKeyDown(17));
}

TEST_F(KeyState, VirtualKeysNameTheirKeys)
{
    struct Case {
      int VirtualKey;
      int QtKey;
    };
    // Function keys count up from 112, so F20 is 112 + 19 = 131; letters and digits use their
    // character codes.
    for (const Case& c : {Case{37, Qt::Key_Left}, Case{112, Qt::Key_F1}, Case{131, Qt::Key_F20}, Case{46, Qt::Key_Delete},
                          Case{'A', Qt::Key_A}, Case{'7', Qt::Key_7}, Case{27, Qt::Key_Escape}}) {
        EXPECT_EQ(VirtualKeyToKeyId(c.VirtualKey), c.QtKey) << c.VirtualKey;
        Send(target, QEvent::KeyPress, c.QtKey, 0);
        EXPECT_TRUE(IsKeyDown(c.VirtualKey)) << c.VirtualKey;
        Send(target, QEvent::KeyRelease, c.QtKey, 0);
        EXPECT_FALSE(IsKeyDown(c.VirtualKey)) << c.VirtualKey;
    }
}

TEST_F(KeyState, LosingTheKeyboardForgetsHeldKeys)
{
    Send(target, QEvent::KeyPress, Qt::Key_Shift, 0xffe1);
    EXPECT_TRUE(IsKeyDown(16));
    // Once another program has the keyboard, the release never arrives here, and Shift would seem
    // held forever.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(IsKeyDown(16));
}

TEST_F(KeyState, NoMouseButtonIsHeldWithoutAMouse)
{
    EXPECT_FALSE(IsMouseButtonDown());
    EXPECT_FALSE(IsKeyDown(1));
}

}  // namespace
}  // namespace quillon::test
