// The date bubble of the Timeline sub-page: the date under the pointer, and the day's centre when
// it is snapped there by a right click.

#include <QWidget>

#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "views/priority/TBoxPlotHintBubble.h"
#include "views/priority/TPrioFrameAvailabilityHintBubble.h"

namespace quillon::test {
namespace {

// A page with the timeline placed 300 pixels right and 100 down, so a mix-up of timeline and page
// coordinates shows in the expected positions. The page is the timeline's parent and deletes it.
struct BubbleHost {
    BubbleHost()
    {
        page.resize(1000, 600);
        timeline = new QWidget(&page);
        timeline->setGeometry(300, 100, 700, 500);
        info.StartDate = 46373;  // Thursday 2026-12-17
        info.NumberOfDays = 1024;
        info.PixelsPerDay = 10;
        info.PanOffset = 40;
    }
    QWidget page;
    QWidget* timeline = nullptr;
    TQuillon_TimeLineBaseInfo info;
};

struct DateBubbleCase {
    const char* Name;
    bool Snap;
    double X;
    double TipX;  // in the page
};

class PrioDateBubble : public ::testing::TestWithParam<DateBubbleCase> {};

TEST_P(PrioDateBubble, NamesTheDateUnderThePointer)
{
    const DateBubbleCase& c = GetParam();
    BubbleHost host;
    // Declared after the host, the bubble is destroyed first and leaves its parent page; in the
    // opposite order the page would try to delete an object on the stack.
    TBoxPlotHintBubble bubble(&host.page);
    bubble.BaseInfo = &host.info;
    bubble.TimelineContainer = host.timeline;
    bubble.SetPosition(c.Snap, c.X, 200);
    // 40 pixels of pan and 63 of pointer are 10.3 days: Sunday 2026-12-27.
    EXPECT_EQ(bubble.Text().toStdString(), FormatDate(46383.3));
    EXPECT_TRUE(bubble.isVisibleTo(&host.page));
    EXPECT_EQ(bubble.Opacity(), 0) << "it fades in only when the pointer rests";
    // The tip is the middle of the lower edge. Unsnapped it is at 300 + 63 = 363; snapped, the
    // centre of day 10 is 10.5 x 10 = 105, less 40 of pan, which gives 365.
    EXPECT_EQ(bubble.x() + bubble.width() / 2, int(c.TipX));
    // The pointer's 200 plus the timeline's offset of 100.
    EXPECT_EQ(bubble.y() + bubble.height(), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrioDateBubble,
                         ::testing::Values(DateBubbleCase{"FollowsThePointer", false, 63, 300 + 63},
                                           DateBubbleCase{"SnapsToTheDaysCentre", true, 63, 300 + 105 - 40}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PrioAvailabilityBubbleLine, TheFirstLineNamesTheWeekdayAndTheDate)
{
    BubbleHost host;
    TPrioFrameAvailabilityHintBubble bubble(&host.page);
    bubble.BaseInfo = &host.info;
    bubble.TimelineContainer = host.timeline;
    bubble.SetPosition(false, 63, 200);
    // The fraction of 46383.3 is dropped, so the mark is the whole day.
    EXPECT_EQ(bubble.MarkedDate, 46383);
    EXPECT_EQ(bubble.Lines().value(0).toStdString(), "Sunday " + FormatDate(46383));
    bubble.SetDetailLines({QStringLiteral("Ann Lee"), QStringLiteral("40 %")});
    // One date line and four detail lines, padded with empty ones when fewer are given.
    EXPECT_EQ(bubble.Lines().size(), 5);
    EXPECT_EQ(bubble.Lines().value(1), QStringLiteral("Ann Lee"));
    EXPECT_EQ(bubble.Lines().value(4), QString());
}

TEST(PrioAvailabilityBubbleLine, WithoutAxisOrTimelineNothingHappens)
{
    QWidget page;
    TBoxPlotHintBubble bubble(&page);
    // Neither BaseInfo nor TimelineContainer is set, so the call has to return without showing the
    // bubble.
    bubble.SetPosition(false, 10, 10);
    EXPECT_FALSE(bubble.isVisibleTo(&page));
}

}  // namespace
}  // namespace quillon::test
