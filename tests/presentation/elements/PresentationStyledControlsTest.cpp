// The path icon, the round check box and the scaled layout of the presentation window: alternative
// pictures, styled colours and opacity, clicks with the mouse, and the text scale.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "presentation/elements/TNorvanePresentationStyledPathIcon.h"
#include "presentation/elements/TNorvanePresentationStyledRoundCheckBox.h"
#include "presentation/elements/TNorvanePresentationStyledScaledLayout.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// An icon without an alternative picture takes neither mode: after SetAltMode(true) and
// SetDualMode(true) it still reports the main picture and shows it. The second icon has both
// pictures and goes through alternative, main and dual in turn.
TEST(PresentationStyledPathIcon, SwitchesBetweenItsPictures) {
  // The parent is declared first here and in the tests below. Locals are destroyed in reverse
  // order, so each child leaves its parent before the parent goes; the other way round the parent
  // would delete an object on the stack.
  QWidget Window;
  TNorvanePresentationStyledPathIcon Single(&Window, SetFullScreenIcon, nullptr);
  Single.SetAltMode(true);
  Single.SetDualMode(true);
  EXPECT_FALSE(Single.GetAltMode());
  EXPECT_FALSE(Single.MainPath()->isHidden());

  TNorvanePresentationStyledPathIcon Icon(&Window, SetFullScreenIcon, nullptr);
  // Giving the icon its second picture does not switch to it; SetAltMode does.
  Icon.SetAltPathIcon(SetExitFullScreenIcon);
  EXPECT_FALSE(Icon.GetAltMode());
  Icon.SetAltMode(true);
  EXPECT_TRUE(Icon.GetAltMode());
  EXPECT_TRUE(Icon.MainPath()->isHidden());
  // Back to the main picture first, so that dual mode has to bring out the hidden alternative by
  // itself.
  Icon.SetAltMode(false);
  Icon.SetDualMode(true);
  EXPECT_FALSE(Icon.MainPath()->isHidden());
  EXPECT_FALSE(Icon.AltPath()->isHidden());
  // Leaving dual mode keeps the alternative picture, which is showing at that moment.
  Icon.SetDualMode(false);
  EXPECT_TRUE(Icon.GetAltMode());
  EXPECT_TRUE(Icon.MainPath()->isHidden());
}

// The colours are compared as QRgb, alpha in the top byte: 0xCDA61B3D is alpha 0xCD over the
// colour A61B3D. The engine reads its document before the icons get their class, so SetStyleClass
// finds the values at once.
TEST(PresentationStyledPathIcon, TakesColoursAndOpacityFromTheStyle) {
  QWidget Window;
  TNorvanePresentationStyle Engine;
  Engine.ReadPresentationStyleFromResource(QStringLiteral("DefaultStyle_json"));
  TNorvanePresentationStyledPathIcon Deadline(&Window, SetLargePinIcon, &Engine);
  Deadline.SetAltPathIcon(SetLargeCheckIcon);
  Deadline.SetStyleClass(QStringLiteral("MilestoneDeadline"));
  EXPECT_EQ(Deadline.MainPath()->FillColor().rgba(), 0xCDA61B3Du);
  EXPECT_EQ(Deadline.AltPath()->FillColor().rgba(), 0xB3F5B356u);
  EXPECT_EQ(Deadline.MainPath()->StrokeColor().rgba(), 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(Deadline.ShownOpacity(), 0.8);

  TNorvanePresentationStyledPathIcon Tool(&Window, SetPlayIcon, &Engine);
  Tool.SetStyleClass(QStringLiteral("ToolIcon"));
  EXPECT_EQ(Tool.MainPath()->StrokeColor().rgba(), 0xFFA1A1FFu);
  EXPECT_DOUBLE_EQ(Tool.ShownOpacity(), 0.5);
  // The style's opacity counts only while animation is enabled. Without it the icon stands at 1.0,
  // and enabling it again must bring back the 0.5 of the style, not the last value shown.
  Tool.EnableAnimation(false);
  EXPECT_DOUBLE_EQ(Tool.ShownOpacity(), 1.0);
  Tool.EnableAnimation(true);
  EXPECT_DOUBLE_EQ(Tool.ShownOpacity(), 0.5);
}

// Changed reports each assignment, not each change of value: the click makes one signal and
// SetChecked(true) on the box already checked makes the second. Code connected to it must bear a
// repeated value.
TEST(PresentationStyledRoundCheckBox, TogglesOnAClickAndReportsEveryAssignment) {
  QWidget Window;
  TNorvanePresentationStyledRoundCheckBox Box(&Window, QStringLiteral("Blue"), nullptr, TNorvaneCheckBoxScaling::Fixed);
  Window.show();
  QSignalSpy Changes(&Box, &TNorvanePresentationStyledRoundCheckBox::Changed);
  // One click falls at x 60 and the later one at x 10, so the box has to answer over its width and
  // not at a single spot.
  QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(60, 12));
  EXPECT_TRUE(Box.Checked());
  EXPECT_FALSE(Box.CheckedMark()->isHidden());
  EXPECT_TRUE(Box.UncheckedMark()->isHidden());
  Box.SetChecked(true);
  EXPECT_EQ(Changes.count(), 2);
  QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(10, 12));
  EXPECT_FALSE(Box.Checked());
  EXPECT_EQ(Box.Text(), QStringLiteral("Blue"));
}

TEST(PresentationStyledRoundCheckBox, TakesTheSelectorStyleAndScalesOnlyWhenAsked) {
  QWidget Window;
  TNorvanePresentationStyle Engine;
  Engine.ReadPresentationStyleFromResource(QStringLiteral("PlainStyle_json"));
  // The scale is set before the boxes are made, so they must take it up when they are constructed
  // and not only when it changes.
  Engine.SetTextScale(2);
  TNorvanePresentationStyledRoundCheckBox Fixed(&Window, QStringLiteral("A"), &Engine, TNorvaneCheckBoxScaling::Fixed);
  TNorvanePresentationStyledRoundCheckBox Scaled(&Window, QStringLiteral("B"), &Engine,
                                                 TNorvaneCheckBoxScaling::FollowsTextScale);
  Fixed.SetStyleClass(QStringLiteral("ElementSelector"));
  EXPECT_EQ(Fixed.CheckedMark()->FillColor().rgba(), 0xFFB88AC6u);
  EXPECT_EQ(Fixed.UncheckedMark()->FillColor().rgba(), 0x60B8D3B3u);
  // The alpha is zero, so nothing of this fill is seen, yet the colour part is kept and compared
  // as well.
  EXPECT_EQ(Fixed.Fill().rgba(), 0x00CA68E8u);
  // QLabel draws its text in the WindowText role of its palette, so that is where the styled text
  // colour has to arrive.
  EXPECT_EQ(Fixed.Label()->palette().color(QPalette::WindowText).rgba(), 0xFF000000u);
  EXPECT_FLOAT_EQ(Fixed.Scale(), 1);
  EXPECT_EQ(Fixed.height(), 24);
  EXPECT_FLOAT_EQ(Scaled.Scale(), 2);
  // The height is 24 at scale 1, and 24 * 2 = 48 for the box that follows the text scale.
  EXPECT_EQ(Scaled.height(), 48);
  // A later change of the scale must pass the fixed box by too.
  Engine.SetTextScale(3);
  EXPECT_FLOAT_EQ(Fixed.Scale(), 1);
}

TEST(PresentationStyledScaledLayout, FollowsTheTextScale) {
  QWidget Window;
  TNorvanePresentationStyle Engine;
  TNorvanePresentationStyledScaledLayout Page(&Window, &Engine);
  // The layout exists before the step, so the change has to reach it through the engine. One step
  // down multiplies the scale by 0.9, here 1 * 0.9.
  Engine.IncDecTextScale(TNorvaneTextScaleAction::DecAStep);
  EXPECT_FLOAT_EQ(Page.Scale(), 0.9f);
  EXPECT_EQ(Page.GetTypeName(), QStringLiteral("TNorvanePresentationStyledScaledLayout"));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// The square fills the whole view box, so the middle of the icon is pure green unless the icon
// recolours it.
constexpr char kGreenSquare[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00"/></svg>)";

// A missing PathColor and a PathColor of "0" both leave the picture its own colours; a real colour
// replaces them, so the green square turns red. The last row also writes Opacity as text, which
// has to read the same as the number 1.
TEST(PresentationStyledSvgIcon, PaintsInThePathColourOrKeepsItsOwn) {
  struct Case {
    const char* Name;
    const char* Document;
    QRgb Centre;
    double Opacity;
  };
  const Case Rows[] = {
      {"own colours without PathColor", R"({"Styles": [{"StyleClass": "S", "StyleTypes": [{"TypeName": "TNorvanePresentationStyledSvgIcon", "Opacity": 1}]}]})",
       qRgb(0, 255, 0), 1},
      {"own colours with PathColor 0", R"({"Styles": [{"StyleClass": "S", "StyleTypes": [{"TypeName": "TNorvanePresentationStyledSvgIcon", "Opacity": 1, "PathColor": "0"}]}]})",
       qRgb(0, 255, 0), 1},
      {"one colour", R"({"Styles": [{"StyleClass": "S", "StyleTypes": [{"TypeName": "TNorvanePresentationStyledSvgIcon", "Opacity": "1", "PathColor": "$FFFF0000"}]}]})",
       qRgb(255, 0, 0), 1},
  };
  for (const Case& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TNorvanePresentationStyle Engine;
    Engine.ParsePresentationStyle(Row.Document);
    // With no parent the icon is a window of its own. It is never shown, as grab() renders a
    // hidden widget too.
    TNorvanePresentationStyledSvgIcon Icon(nullptr, kGreenSquare, &Engine);
    Icon.SetStyleClass(QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(Icon.ShownOpacity(), Row.Opacity);
    const QImage Picture = Icon.grab().toImage();
    // The middle is taken from the grabbed image and not from the widget, because on a scaled
    // screen the image has more pixels than the widget's size says.
    EXPECT_EQ(Picture.pixel(Picture.width() / 2, Picture.height() / 2), Row.Centre);
  }
}

// Selection overrides the style's opacity, 0.5 here, with 1.0. Reading another document while the
// icon is selected styles it anew, and that must not undo the override.
TEST(PresentationStyledSvgIcon, SelectedShowsFullOpacity) {
  TNorvanePresentationStyle Engine;
  Engine.ReadPresentationStyleFromResource(QStringLiteral("DefaultStyle_json"));
  TNorvanePresentationStyledSvgIcon Icon(nullptr, kGreenSquare, &Engine);
  Icon.SetStyleClass(QStringLiteral("ElementSelector"));
  EXPECT_EQ(Icon.PathColor().rgba(), 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(Icon.ShownOpacity(), 0.5);
  Icon.MarkSelected(true);
  EXPECT_DOUBLE_EQ(Icon.ShownOpacity(), 1.0);
  Engine.ReadPresentationStyleFromResource(QStringLiteral("RedStyle_json"));
  EXPECT_DOUBLE_EQ(Icon.ShownOpacity(), 1.0);
}

}  // namespace
}  // namespace quillon
