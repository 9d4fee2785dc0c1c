/*
 * Covers the two-marker range bar at two levels. The first tests use the scale and layout
 * functions alone, with numbers and no widget. The fixture tests then put a real bar on screen,
 * drag its LowMarker and HighMarker children with simulated mouse steps, and read back values,
 * signals and marker positions. A 330-pixel bar leaves a 300-pixel track with 10 pixels before it,
 * which is what the expected positions are built on.
 */
#include "widgets/TNorvane_TimeRangeTrackBar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/logic/TimeRangeTrackScale.h"
#include "widgets/support/MouseSteps.h"

namespace quillon {
namespace {

using testing_support::DragLeft;
using testing_support::SendLeave;
using testing_support::WidgetAt;

TEST(TimeRangeTrackScaleTest, SmallValuesGetMoreRoom) {
  TimeRangeTrackScale scale;
  scale.TrackWidth = 300;  // a 330-pixel bar
  scale.MaxValue = 400;
  // On a linear scale 40 of 400 would sit at 30 pixels and 80 at 60; here they take 128.60 and
  // 165.95.
  EXPECT_NEAR(scale.PositionOf(40), 128.60, 0.01);
  EXPECT_NEAR(scale.PositionOf(80), 165.95, 0.01);
  EXPECT_FLOAT_EQ(scale.PositionOf(400), 300);
  EXPECT_NEAR(scale.ValueAt(scale.PositionOf(80)), 80, 1e-3);
  EXPECT_FLOAT_EQ(scale.ValueAt(-20), 0);
}

TEST(TimeRangeTrackScaleTest, LowAboveHighIsDrawnAtHigh) {
  TimeRangeTrackScale scale;
  scale.TrackWidth = 300;
  const TimeRangeTrackLayout layout = LayOutTimeRangeTrack(scale, 120, 80, 18);
  // The lower value 120 lies above the upper 80, so the middle part starts at the position of 80,
  // after the inset of 10.
  EXPECT_FLOAT_EQ(layout.MidLeft, 10 + scale.PositionOf(80));
  EXPECT_FLOAT_EQ(layout.MidWidth, 1);  // empty middle plus the seam
  EXPECT_FLOAT_EQ(layout.RightLeft, layout.MidLeft);
  // With a marker size of 18, the lower marker sits half its width, 9, left of its value, and the
  // upper one starts on it.
  EXPECT_FLOAT_EQ(layout.LowMarkerLeft + 9, layout.HighMarkerLeft);
}

class TimeRangeTrackBarTest : public testing::Test {
 protected:
  TimeRangeTrackBarTest() {
    bar.resize(330, 24);
    bar.show();
  }
  QWidget* Marker(const char* name) { return bar.findChild<QWidget*>(name); }
  QPoint CentreOf(const char* name) { return Marker(name)->geometry().center(); }

  TNorvane_TimeRangeTrackBar bar;
};

TEST_F(TimeRangeTrackBarTest, StartsWithDefaultsAndPlacesMarkers) {
  EXPECT_FLOAT_EQ(bar.MaxValue(), 400);
  EXPECT_FLOAT_EQ(bar.LowValue(), 40);
  EXPECT_FLOAT_EQ(bar.HighValue(), 80);
  // The lower marker is centred on its value, the upper one starts at its value.
  EXPECT_NEAR(Marker("LowMarker")->x(), 10 + 128.6 - 9, 1);
  EXPECT_NEAR(Marker("HighMarker")->x(), 10 + 165.95, 1);
}

TEST_F(TimeRangeTrackBarTest, SettersKeepValuesInRange) {
  // An upper value below the lower one pulls the lower down to one less: 0.5 - 1 = -0.5, which
  // then stops at 0.
  bar.SetHighValue(0.5f);
  EXPECT_FLOAT_EQ(bar.LowValue(), 0);  // -0.5 clamped

  bar.SetHighValue(300);
  // The maximum has a floor of 1, and the upper value of 300 is cut to the new maximum.
  bar.SetMaxValue(0.2f);
  EXPECT_FLOAT_EQ(bar.MaxValue(), 1);
  EXPECT_FLOAT_EQ(bar.HighValue(), 1);

  bar.SetMaxValue(400);
  bar.SetLowValue(-3);
  EXPECT_FLOAT_EQ(bar.LowValue(), 0);
}

TEST_F(TimeRangeTrackBarTest, DraggingTheLowerMarkerChangesTheMinimum) {
  QSignalSpy changed(&bar, &TNorvane_TimeRangeTrackBar::changed);
  const QPoint from = CentreOf("LowMarker");
  EXPECT_EQ(DragLeft(&bar, from, from + QPoint(-40, 0)), Marker("LowMarker"));
  // One drag emits the signal three times, so a listener must expect several notifications for a
  // single gesture.
  EXPECT_EQ(changed.count(), 3);
  // The bar still counts as moving after the drag; the leave event sent to the marker below ends
  // that state.
  EXPECT_TRUE(bar.IsMoving());
  TimeRangeTrackScale scale;
  scale.TrackWidth = 300;
  // The two 40s cancel, leaving the marker's x. That is the track position plus 10 - 9 = 1 pixel,
  // a shift the tolerance of 0.5 absorbs.
  EXPECT_NEAR(bar.LowValue(), scale.ValueAt(Marker("LowMarker")->x() + 40 - 40), 0.5);
  EXPECT_LT(bar.LowValue(), 40);
  EXPECT_FLOAT_EQ(bar.HighValue(), 80);
  SendLeave(Marker("LowMarker"));
  EXPECT_FALSE(bar.IsMoving());
}

TEST_F(TimeRangeTrackBarTest, DraggingTheUpperMarkerChangesP70) {
  const QPoint from = CentreOf("HighMarker");
  DragLeft(&bar, from, from + QPoint(60, 0));
  EXPECT_GT(bar.HighValue(), 80);
  EXPECT_FLOAT_EQ(bar.LowValue(), 40);
}

TEST_F(TimeRangeTrackBarTest, CtrlDragMovesTheOtherValueInProportion) {
  const QPoint from = CentreOf("LowMarker");
  // A single mouse step, so the proportion is applied once and the formula below holds.
  DragLeft(&bar, from, from + QPoint(30, 0), Qt::ControlModifier, 1);
  const float newLow = bar.LowValue();
  ASSERT_GT(newLow, 40);
  // The factor uses the new lower value: if it became 50, the upper would be 80 + 80 / 50 * 10 =
  // 96.
  EXPECT_NEAR(bar.HighValue(), 80 + 80 / newLow * (newLow - 40), 1e-3);
}

TEST_F(TimeRangeTrackBarTest, LowerMarkerDraggedPastUpperIsDrawnAtUpper) {
  const QPoint from = CentreOf("LowMarker");
  DragLeft(&bar, from, from + QPoint(120, 0));
  // Dragging may leave the lower value above the upper; only the drawing is held at the upper
  // value.
  EXPECT_GT(bar.LowValue(), bar.HighValue());
  EXPECT_EQ(Marker("LowMarker")->x() + 9, Marker("HighMarker")->x());
}

TEST_F(TimeRangeTrackBarTest, LockedLowerMarkerIsGreyAndIgnoresTheMouse) {
  bar.SetLowLocked(true);
  // The mouse passes through a locked marker, so hit testing finds another widget at its centre.
  EXPECT_NE(WidgetAt(&bar, CentreOf("LowMarker")), Marker("LowMarker"));
  const QImage image = Marker("LowMarker")->grab().toImage();
  EXPECT_EQ(image.pixelColor(9, 9).rgba(), GlobalStyleConfig().ColorQZK_Grey);

  const QPoint high = CentreOf("HighMarker");
  // Locking the lower marker leaves the upper one free to drag.
  EXPECT_EQ(DragLeft(&bar, high, high + QPoint(30, 0)), Marker("HighMarker"));
  EXPECT_GT(bar.HighValue(), 80);

  bar.SetLowLocked(false);
  EXPECT_EQ(WidgetAt(&bar, CentreOf("LowMarker")), Marker("LowMarker"));
  EXPECT_EQ(Marker("LowMarker")->grab().toImage().pixelColor(9, 9), QColor(Qt::white));
}

TEST_F(TimeRangeTrackBarTest, LockInteractionStopsBothMarkersWithoutGreying) {
  bar.LockInteraction(true);
  EXPECT_NE(WidgetAt(&bar, CentreOf("LowMarker")), Marker("LowMarker"));
  EXPECT_NE(WidgetAt(&bar, CentreOf("HighMarker")), Marker("HighMarker"));
  // Unlike SetLowLocked, this lock leaves the marker white.
  EXPECT_EQ(Marker("LowMarker")->grab().toImage().pixelColor(9, 9), QColor(Qt::white));
  bar.LockInteraction(false);
  EXPECT_EQ(WidgetAt(&bar, CentreOf("HighMarker")), Marker("HighMarker"));
}

}  // namespace
}  // namespace quillon
