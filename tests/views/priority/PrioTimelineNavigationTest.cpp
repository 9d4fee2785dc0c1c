// The priority page's timeline zoom and keys.

#include <gtest/gtest.h>

#include <Qt>

#include <string>

#include "views/priority/TPrioTimelineNavigation.h"

namespace quillon::test {
namespace {

// Checks the zoom, pan and scroll arithmetic of the timeline as plain functions, without a window
// or an event loop. A test builds an axis value, passes it to the wheel, key or clamp function,
// which changes it in place, and reads the fields back. This helper fixes the start date and the
// length, so that a case varies zoom and pan alone. List scrolling is the exception: it comes back
// in the key function's result, not in the axis.
TQuillon_TimeLineBaseInfo Axis(float PixelsPerDay, float Pan)
{
    TQuillon_TimeLineBaseInfo info;
    info.StartDate = 46373;
    info.NumberOfDays = 1024;
    info.PixelsPerDay = PixelsPerDay;
    info.PanOffset = Pan;
    return info;
}

struct WheelCase {
    const char* Name;
    float From;
    int Delta;
    float To;
};

class PrioWheelZoomSteps : public ::testing::TestWithParam<WheelCase> {};

TEST_P(PrioWheelZoomSteps, ZoomWithinOneToTwentyAndKeepTheLeftEdgesDate)
{
    const WheelCase& c = GetParam();
    TQuillon_TimeLineBaseInfo info = Axis(c.From, 100);
    // Taken before the zoom. At 5 pixels a day and a pan of 100 the left edge is 20 days after the
    // start; after zooming to 5.2631579 the pan must have grown to about 105.26 to keep it there.
    const TDateTime leftDate = PrioDateAt(info, 0);
    PrioWheelZoom(info, c.Delta, PrioFramTabs_TimeLine);
    EXPECT_NEAR(info.PixelsPerDay, c.To, 1e-4);
    EXPECT_NEAR(PrioDateAt(info, 0), leftDate, 1e-4) << "the pan scales with the zoom";
}

INSTANTIATE_TEST_SUITE_P(Steps, PrioWheelZoomSteps,
                         ::testing::Values(WheelCase{"InFromFive", 5, 120, 5.2631579F},
                                           WheelCase{"OutFromFive", 5, -120, 4.75F},
                                           WheelCase{"ZeroDeltaZoomsOut", 5, 0, 4.75F},
                                           WheelCase{"InStaysAtTwenty", 20, 120, 20},
                                           WheelCase{"OutStopsAtOne", 1.02F, -120, 1}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct KeyCase {
    const char* Name;
    TPrioFramTabs Tab;
    int Key;
    char16_t Text;
    float PixelsPerDay;  // after
    float Pan;           // after
    float ListScroll;
    bool Handled;
};

class PrioTimelineKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PrioTimelineKeys, MoveZoomOrScroll)
{
    const KeyCase& c = GetParam();
    // The dates tab starts unpanned, so its cases expect a pan of 0 where the other tabs keep or
    // change 100.
    TQuillon_TimeLineBaseInfo info = Axis(5, c.Tab == PrioFramTabs_Dates ? 0 : 100);
    const TPrioKeyOutcome out = PrioTimelineKey(info, c.Key, c.Text, c.Tab);
    EXPECT_EQ(out.Handled, c.Handled);
    EXPECT_FLOAT_EQ(info.PixelsPerDay, c.PixelsPerDay);
    EXPECT_FLOAT_EQ(info.PanOffset, c.Pan);
    EXPECT_FLOAT_EQ(out.ListScroll, c.ListScroll);
}

// Keys zoom by a fixed 1 and leave the pan alone, unlike the wheel, so the date at the left edge
// shifts. A sideways key moves the pan by 20, an up or down key asks for a scroll of 34. A key
// with no effect reports itself as not handled.
INSTANTIATE_TEST_SUITE_P(
    Keys, PrioTimelineKeys,
    ::testing::Values(KeyCase{"HomeKey", PrioFramTabs_TimeLine, Qt::Key_Home, 0, 5, 0, 0, true},
                      KeyCase{"LetterH", PrioFramTabs_TimeLine, Qt::Key_H, u'h', 5, 0, 0, true},
                      KeyCase{"PlusKeepsPan", PrioFramTabs_TimeLine, Qt::Key_Plus, u'+', 6, 100, 0, true},
                      KeyCase{"MinusKeepsPan", PrioFramTabs_TimeLine, Qt::Key_Minus, u'-', 4, 100, 0, true},
                      KeyCase{"UpArrow", PrioFramTabs_TimeLine, Qt::Key_Up, 0, 5, 100, -34, true},
                      KeyCase{"LetterS", PrioFramTabs_TimeLine, Qt::Key_S, u's', 5, 100, 34, true},
                      KeyCase{"LeftArrow", PrioFramTabs_TimeLine, Qt::Key_Left, 0, 5, 80, 0, true},
                      KeyCase{"LetterD", PrioFramTabs_Availability, Qt::Key_D, u'd', 5, 120, 0, true},
                      KeyCase{"RightOnDatesDoesNothing", PrioFramTabs_Dates, Qt::Key_Right, 0, 5, 0, 0, false},
                      KeyCase{"DownOnDatesScrolls", PrioFramTabs_Dates, Qt::Key_Down, 0, 5, 0, 34, true},
                      KeyCase{"OtherKey", PrioFramTabs_TimeLine, Qt::Key_X, u'x', 5, 100, 0, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PrioTimelineKeysLimits, ZoomKeysStopAtOneAndTwentyAndPanStopsAtZero)
{
    TQuillon_TimeLineBaseInfo info = Axis(20, 10);
    PrioTimelineKey(info, Qt::Key_Plus, u'+', PrioFramTabs_TimeLine);
    EXPECT_FLOAT_EQ(info.PixelsPerDay, 20);
    info.PixelsPerDay = 1;
    PrioTimelineKey(info, Qt::Key_Minus, u'-', PrioFramTabs_TimeLine);
    EXPECT_FLOAT_EQ(info.PixelsPerDay, 1);
    // A step of 20 from a pan of 10 would end at -10 and is held at 0.
    PrioTimelineKey(info, Qt::Key_Left, 0, PrioFramTabs_TimeLine);
    EXPECT_FLOAT_EQ(info.PanOffset, 0);
}

// The dates table stays put where it fits, and moves sideways only as far as it does not fit.
TEST(PrioTimelinePanLimits, DatesTableMovesOnlyAsFarAsItOverflows)
{
    TQuillon_TimeLineBaseInfo info = Axis(5, 250);
    PrioClampPan(info, PrioFramTabs_Dates, 1000);
    EXPECT_FLOAT_EQ(info.PanOffset, 0);
    info.PanOffset = 250;
    // At a width of 400 the pan may go to 200, as for a table 600 wide; at the 1000 used above
    // that table fits and the pan returns to 0.
    PrioClampPan(info, PrioFramTabs_Dates, 400);
    EXPECT_FLOAT_EQ(info.PanOffset, 200);
    info.PanOffset = 99999;
    PrioClampPan(info, PrioFramTabs_TimeLine, 400);
    // The timeline's limit is its full length, 1024 days at 5 pixels, and the width of 400 is not
    // taken off.
    EXPECT_FLOAT_EQ(info.PanOffset, 1024 * 5);
}

}  // namespace
}  // namespace quillon::test
