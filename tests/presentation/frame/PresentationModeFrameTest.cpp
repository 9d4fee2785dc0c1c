// The presentation window's tool frame: its keys, the text-size icons, the settings panel, pausing
// the background, the page icons and the splitter that blocks the shader, driven by real key and
// mouse events on the frame and its icons.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTest>

#include <cmath>
#include <memory>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/style/NorvaneStoredPresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {
namespace {

// The media key has no character, which QTest::keyClick refuses; the event is sent as a keyboard
// sends it.
void PressMediaKey(QWidget& Target) {
  // Both events go to Target itself, whichever widget has the focus.
  QTest::sendKeyEvent(QTest::Press, &Target, Qt::Key_MediaTogglePlayPause, QString(), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Release, &Target, Qt::Key_MediaTogglePlayPause, QString(), Qt::NoModifier);
}

// Each test starts with a loaded settings object, style registry and engine, and a background in a
// window not yet shown. The frame is left to MakeFrame, so that a test can first choose the pages
// or the graphics switches.
class PresentationModeFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switches are not part of the fixture and outlast it, so they are put back to their
    // defaults before and after each test.
    SetGraphicsSwitches({});
    Settings = std::make_unique<TNorvaneLocalConfig>(Home.path().toStdString());
    // As at login: the load makes the settings folder.
    ASSERT_TRUE(Settings->Load().Ok);
    Registry.ReadPresentationStyleRegistryFromResource(QString::fromLatin1(kPresentationStyleRegistryResource));
    Engine.ReadPresentationStyleFromResource(QString::fromLatin1(kDefaultPresentationStyleResource));
    Window.resize(1200, 800);
    Background = new TNorvaneShaderBackground(&Window);
    Background->setGeometry(0, 0, 1200, 800);
  }
  void TearDown() override { SetGraphicsSwitches({}); }

  // Builds the frame over the background, as a child of Window, and shows the window. Every call
  // makes a new frame and Frame points to the latest; a test that calls it again has to delete the
  // earlier one first, or both would sit on the same background.
  TPresentationMode_Frame& MakeFrame(TPresentationModeFrame_PageSet Pages = kAllPresentationPages) {
    Frame = new TPresentationMode_Frame(&Window, &Engine, Registry, Background, Pages, Settings.get());
    Frame->setGeometry(0, 0, 1200, 800);
    // The full screen keys act on the host form, so it has to be set before a test presses them.
    Frame->SetHostForm(&Window);
    Window.show();
    Frame->setFocus();
    return *Frame;
  }

  // The order of the members matters, as they are destroyed from the last to the first. Window
  // goes before Engine, Registry and Settings and takes the frame and the background with it, so
  // neither outlives what it was given. Home comes first because the settings live in its folder
  // until the end.
  QTemporaryDir Home;
  std::unique_ptr<TNorvaneLocalConfig> Settings;
  TNorvanePresentationStyleRegistry Registry;
  TNorvanePresentationStyle Engine;
  QWidget Window;
  // Window owns both of these as their parent; the pointers are only for the tests to reach them.
  TNorvaneShaderBackground* Background = nullptr;
  TPresentationMode_Frame* Frame = nullptr;
};

// The keys change the size only together with control, and the keypad's keys count the same as the
// others. A step up is 1 / 0.9, about 1.111, and not 1.1, so that a step down afterwards leads
// back exactly to where it began.
TEST_F(PresentationModeFrameTest, TextSizeKeys) {
  struct Case {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    char Text;
    float Expected;
  };
  const Case Rows[] = {
      {"control and plus", Qt::Key_Plus, Qt::ControlModifier, '+', 1 / 0.9f},
      {"control and keypad add", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, '+', 1 / 0.9f},
      {"plus alone", Qt::Key_Plus, Qt::NoModifier, '+', 1.0f},
      {"control and minus", Qt::Key_Minus, Qt::ControlModifier, '-', 0.9f},
      {"control and keypad subtract", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, '-', 0.9f},
      {"control and home", Qt::Key_Home, Qt::ControlModifier, 0, 1.0f},
  };
  auto& TheFrame = MakeFrame();
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    Engine.SetTextScale(1);
    // Control and home resets the scale to 1, which could not be seen from a start at 1.
    if (Row.Key == Qt::Key_Home) Engine.SetTextScale(2);
    QTest::keyClick(&TheFrame, Row.Key, Row.Modifiers);
    EXPECT_NEAR(Engine.TextScale(), Row.Expected, 1e-5);
  }
}

TEST_F(PresentationModeFrameTest, TextIconsStepAndReset) {
  auto& TheFrame = MakeFrame();
  for (int I = 0; I < 3; ++I) QTest::mouseClick(TheFrame.TextLargerIcon(), Qt::LeftButton);
  // Three steps up give 1 / 0.729, about 1.372. The next line holds the same value to a tighter
  // limit.
  EXPECT_NEAR(Engine.TextScale(), 1.372, 0.001);
  EXPECT_NEAR(Engine.TextScale(), 1 / (0.9 * 0.9 * 0.9), 1e-4);
  QTest::mouseClick(TheFrame.TextResetIcon(), Qt::LeftButton);
  EXPECT_FLOAT_EQ(Engine.TextScale(), 1.0f);
  QTest::mouseClick(TheFrame.TextSmallerIcon(), Qt::LeftButton);
  EXPECT_FLOAT_EQ(Engine.TextScale(), 0.9f);
  // The wheel over the reset icon steps too: down smaller, up larger.
  for (const auto& [Delta, Expected] : {std::pair{-120, 0.81f}, std::pair{120, 0.9f}}) {
    // The turns build on each other: from 0.9 a notch down gives 0.9 * 0.9 = 0.81, and a notch up
    // returns to 0.9.
    const QPoint Centre = TheFrame.TextResetIcon()->rect().center();
    // The event needs the same point twice, in the icon's coordinates and on the screen. The turn
    // is given as an angle, 120 for one notch of a usual wheel, and the pixel distance is left
    // empty.
    QWheelEvent Wheel(Centre, TheFrame.TextResetIcon()->mapToGlobal(Centre), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(TheFrame.TextResetIcon(), &Wheel);
    EXPECT_NEAR(Engine.TextScale(), Expected, 1e-5);
  }
}

// The panel is made on the first request and then kept. A second P does not close it but leaves
// the same panel open and on top; its close icon only hides it, and the settings icon shows that
// same object again.
TEST_F(PresentationModeFrameTest, PKeyOpensTheSettingsPanelAndKeepsItInFront) {
  auto& TheFrame = MakeFrame();
  EXPECT_EQ(TheFrame.SettingsPanel(), nullptr);
  QTest::keyClick(&TheFrame, Qt::Key_P);
  auto* Panel = TheFrame.SettingsPanel();
  ASSERT_NE(Panel, nullptr);
  EXPECT_TRUE(Panel->isVisible());
  // Right edge at the settings icon's right edge, top at its top.
  const QPoint Icon = TheFrame.SettingsIcon()->mapTo(&TheFrame, QPoint(0, 0));
  // QRect::right() is the last column inside the rectangle, x + width - 1, so 1 is added to get
  // the edge.
  EXPECT_EQ(Panel->geometry().right() + 1, Icon.x() + TheFrame.SettingsIcon()->width());
  EXPECT_EQ(Panel->y(), Icon.y());
  QTest::keyClick(&TheFrame, Qt::Key_P);
  EXPECT_EQ(TheFrame.SettingsPanel(), Panel);
  EXPECT_TRUE(Panel->isVisible());
  // Qt paints children in the order of the list, so the last one lies in front of the others.
  EXPECT_EQ(TheFrame.children().last(), Panel);
  QTest::mouseClick(Panel->CloseIcon(), Qt::LeftButton);
  EXPECT_FALSE(Panel->isVisible());
  QTest::mouseClick(TheFrame.SettingsIcon(), Qt::LeftButton);
  EXPECT_TRUE(Panel->isVisible());
}

// QObject::receivers is protected; a member pointer named through a subclass reaches it on any object.
struct ReceiverCount : QObject {
  // The member is declared in QObject, so the pointer has QObject's type even when named through
  // this struct, and Sender needs no cast. Signal has to be the text made by SIGNAL(), by which
  // receivers() looks the signal up.
  static int Of(const QObject& Sender, const char* Signal) { return (Sender.*&ReceiverCount::receivers)(Signal); }
};

// The panel opened and closed again and again leaves one handler of a slow frame on the background.
TEST_F(PresentationModeFrameTest, ClosingTheSettingsPanelAddsNoSlowFrameHandlers) {
  auto& TheFrame = MakeFrame();
  const int Before = ReceiverCount::Of(*Background, SIGNAL(StoppedBySlowFrame()));
  // One handler is there before any panel exists. The loop opens and closes the panel three times,
  // so a connection added on each opening would show as a higher count at the end.
  ASSERT_EQ(Before, 1);
  for (int Round = 0; Round < 3; ++Round) {
    QTest::keyClick(&TheFrame, Qt::Key_P);
    ASSERT_NE(TheFrame.SettingsPanel(), nullptr);
    ASSERT_TRUE(TheFrame.SettingsPanel()->isVisible());
    QTest::mouseClick(TheFrame.SettingsPanel()->CloseIcon(), Qt::LeftButton);
    ASSERT_FALSE(TheFrame.SettingsPanel()->isVisible());
  }
  EXPECT_EQ(ReceiverCount::Of(*Background, SIGNAL(StoppedBySlowFrame())), Before);
}

// The media key and the icon do the same: they stop or start the shader, turn the icon and store
// the choice in the settings. The alternative picture stands for a stopped shader.
TEST_F(PresentationModeFrameTest, PausePlayFollowsTheShaderOnly) {
  auto& TheFrame = MakeFrame();
  Background->RunBGShader(true);
  // The test starts the shader on the background directly, so it has to bring the icon into line
  // itself.
  TheFrame.UpdatePausePlayIcon(Background->IsAnimationRunning());
  PressMediaKey(TheFrame);
  EXPECT_FALSE(Background->IsAnimationRunning());
  EXPECT_TRUE(TheFrame.PausePlayIcon()->GetAltMode());
  EXPECT_FALSE(Settings->PresentationViewAnimated);
  QTest::mouseClick(TheFrame.PausePlayIcon(), Qt::LeftButton);
  EXPECT_TRUE(Background->IsAnimationRunning());
  EXPECT_FALSE(TheFrame.PausePlayIcon()->GetAltMode());
  EXPECT_TRUE(Settings->PresentationViewAnimated);

  // Over the curve art the key does nothing.
  Background->SetSvgArt(std::nullopt);
  // Pressed twice, because a key that still toggled would start the animation on one of the two
  // presses.
  PressMediaKey(TheFrame);
  EXPECT_FALSE(Background->IsAnimationRunning());
  EXPECT_TRUE(Background->IsShowingImage());
  PressMediaKey(TheFrame);
  EXPECT_FALSE(Background->IsAnimationRunning());
}

// A frame too slow for the budget stops the shader by itself: the icon shows the play glyph and,
// over the still image, takes no clicks, as after any change to the still image.
TEST_F(PresentationModeFrameTest, PausePlayShowsAShaderStoppedByASlowFrame) {
  auto& TheFrame = MakeFrame();
  const bool Wished = Settings->PresentationViewAnimated;
  // The clock is handed to the background, which lives until the fixture is destroyed, after these
  // locals are gone. Shared pointers keep the two numbers alive that long; references to locals
  // would dangle.
  auto Now = std::make_shared<qint64>(1000);
  auto Step = std::make_shared<qint64>(20);
  // Each reading moves the time on by Step, so two readings in a row lie 20 apart, or 150 once
  // Step is changed. Frame time is thus set by the test and not by the speed of the machine.
  Background->SetClock([Now, Step] { return *Now += *Step; });
  Background->RunBGShader(true);
  TheFrame.UpdatePausePlayIcon(Background->IsAnimationRunning());
  // The window has to be on screen first, as repaint() does nothing for a widget that is not
  // visible.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  Background->repaint();
  EXPECT_TRUE(Background->IsAnimationRunning());
  EXPECT_FALSE(TheFrame.PausePlayIcon()->GetAltMode());

  *Step = 150;
  // repaint() paints before it returns, so the slow frame has been measured and the shader stopped
  // by the next line.
  Background->repaint();
  EXPECT_FALSE(Background->IsAnimationRunning());
  EXPECT_TRUE(Background->IsShowingImage());
  EXPECT_TRUE(TheFrame.PausePlayIcon()->GetAltMode());
  EXPECT_TRUE(TheFrame.PausePlayIcon()->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The stored wish stays: the next window tries the animation again.
  EXPECT_EQ(Settings->PresentationViewAnimated, Wished);
}

// Pages outside the set get no icon, and PageIcon returns null for them. Marking such a page must
// be harmless and leave the icons that exist unselected.
TEST_F(PresentationModeFrameTest, PageSetDecidesTheIcons) {
  auto& TheFrame = MakeFrame(PageBit(TPresentationModeFrame_Pages::PMFP_PrioList));
  ASSERT_NE(TheFrame.PageIcon(TPresentationModeFrame_Pages::PMFP_PrioList), nullptr);
  EXPECT_EQ(TheFrame.PageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport), nullptr);
  EXPECT_EQ(TheFrame.PageIcon(TPresentationModeFrame_Pages::PMFP_TeamOverview), nullptr);
  TheFrame.MarkSelectPageIcon(TPresentationModeFrame_Pages::PMFP_TeamOverview);
  EXPECT_FALSE(TheFrame.PageIcon(TPresentationModeFrame_Pages::PMFP_PrioList)->IsSelected());
  TheFrame.MarkSelectPageIcon(TPresentationModeFrame_Pages::PMFP_PrioList);
  EXPECT_TRUE(TheFrame.PageIcon(TPresentationModeFrame_Pages::PMFP_PrioList)->IsSelected());
}

TEST_F(PresentationModeFrameTest, AllPagesInOrderAndHelp) {
  auto& TheFrame = MakeFrame();
  // Starts below zero so that a first icon at y 0 passes too. From there each icon has to lie
  // strictly below the one before.
  int LastY = -1;
  for (auto Page : {TPresentationModeFrame_Pages::PMFP_PrioList, TPresentationModeFrame_Pages::PMFP_PrjReport,
                    TPresentationModeFrame_Pages::PMFP_TeamOverview}) {
    auto* Icon = TheFrame.PageIcon(Page);
    ASSERT_NE(Icon, nullptr);
    EXPECT_GT(Icon->y(), LastY);
    LastY = Icon->y();
  }
  EXPECT_EQ(TheFrame.PageIcon(TPresentationModeFrame_Pages::PMFP_PrjReport)->toolTip(), "Show Project Report List");
  int Helped = 0;
  TheFrame.SetHelpHandler([&] { ++Helped; });
  QTest::keyClick(&TheFrame, Qt::Key_F1);
  QTest::mouseClick(TheFrame.HelpIcon(), Qt::LeftButton);
  // One call from F1 and one from the icon.
  EXPECT_EQ(Helped, 2);
  // False tells the caller that the frame has no use for the key.
  EXPECT_FALSE(TheFrame.HandleKeyDown(Qt::Key_A, u'a', Qt::NoModifier));
}

TEST_F(PresentationModeFrameTest, LayoutsOfTheFrame) {
  auto& TheFrame = MakeFrame();
  // Lets pending layout events run, so that the sizes read below are final.
  QApplication::processEvents();
  EXPECT_EQ(TheFrame.LayoutTop->height(), 32);
  // The top bar begins where the 32 pixel column of left tools ends.
  EXPECT_EQ(TheFrame.LayoutTop->mapTo(&TheFrame, QPoint(0, 0)).x(), 32);
  EXPECT_EQ(TheFrame.LayoutLeftTools->width(), 32);
  EXPECT_EQ(TheFrame.LayoutLeft->width(), 600);
  EXPECT_EQ(TheFrame.SplitterLayout->width(), 16);
  // The splitter follows directly on the left part, whose width is 600, with no gap between them.
  EXPECT_EQ(TheFrame.SplitterLayout->x(), TheFrame.LayoutLeft->x() + 600);
  // right() is the last column inside, so width - 1 means flush with the right edge of the main
  // layout.
  EXPECT_EQ(TheFrame.LayoutRightTools->geometry().right(), TheFrame.LayoutMain->width() - 1);
  EXPECT_GT(TheFrame.LayoutRight->width(), 0);
}

// Under Vulkan the shader is blocked from the press on the splitter to its release; without it the
// press changes nothing. The release has to leave the background unblocked in both cases, or the
// shader would stay held after the drag.
TEST_F(PresentationModeFrameTest, SplitterBlocksTheShaderOnlyUnderVulkan) {
  for (const bool Vulkan : {false, true}) {
    SCOPED_TRACE(Vulkan ? "-yesvulkan" : "plain");
    SetGraphicsSwitches({false, Vulkan});
    auto& TheFrame = MakeFrame();
    QTest::mousePress(TheFrame.SplitterLayout, Qt::LeftButton);
    EXPECT_EQ(Background->IsBlocked(), Vulkan);
    QTest::mouseRelease(TheFrame.SplitterLayout, Qt::LeftButton);
    EXPECT_FALSE(Background->IsBlocked());
    // Takes the frame out of Window before the next round makes another over the same background.
    delete Frame;
  }
}

// Both keys flip the same state: F11 turns full screen on and F5 turns it off again. The icon has
// to follow each time, its alternative picture standing for full screen.
TEST_F(PresentationModeFrameTest, FullScreenKeysFlipTheHostForm) {
  auto& TheFrame = MakeFrame();
  QTest::keyClick(&TheFrame, Qt::Key_F11);
  EXPECT_TRUE(Window.windowState().testFlag(Qt::WindowFullScreen));
  EXPECT_TRUE(TheFrame.FullScreenIcon()->GetAltMode());
  QTest::keyClick(&TheFrame, Qt::Key_F5);
  EXPECT_FALSE(Window.windowState().testFlag(Qt::WindowFullScreen));
  EXPECT_FALSE(TheFrame.FullScreenIcon()->GetAltMode());
}

}  // namespace
}  // namespace quillon
