// The date hint bubble: the day under a timeline point, snapping the tip to the day's middle, the
// weekday line, moving by days within the axis and the timeline, and the big form's round trip.

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

#include "core/FormatSettings.h"
#include "widgets/DisplayDate.h"
#include "widgets/timeline/TWorkScheduleHintBubble.h"

namespace quillon {
namespace {

// 2026-05-01 is a Friday.
constexpr TDateTime kBubbleAxisStart = 46143;

// Places a 600 by 400 timeline at (100, 50) in the page. At 5 pixels a day it shows 120 days. The
// bubble is a child of the page, not of the timeline, so the tests add 100 and 50 to timeline
// points to get the expected tip. The page deletes both children, so the raw pointers need no
// cleanup.
class WorkScheduleHintBubbleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page_.resize(900, 600);
        timeline_ = new QWidget(&page_);
        timeline_->setGeometry(100, 50, 600, 400);
        info_.StartDate = kBubbleAxisStart;
        info_.NumberOfDays = 1024;
        info_.PixelsPerDay = 5;
        info_.PanOffset = 0;
        bubble_ = new TWorkScheduleHintBubble(&page_);
        // The bubble keeps a pointer to info_, so a test can pan by changing the field and calling
        // SetPosition again.
        bubble_->BaseInfo = &info_;
        bubble_->TimelineContainer = timeline_;
        page_.show();
    }

    QWidget page_;
    QWidget* timeline_ = nullptr;
    TQuillon_TimeLineBaseInfo info_;
    TWorkScheduleHintBubble* bubble_ = nullptr;
};

TEST_F(WorkScheduleHintBubbleTest, MarksTheDayUnderThePointAndSnapsToItsMiddle)
{
    // 12 / 5 = 2.4, which falls in day 2. Without snapping the tip stays at 12; with it the tip
    // moves to 2.5 * 5 = 12.5.
    bubble_->SetPosition(false, 12, 100);
    EXPECT_EQ(bubble_->MarkedDate, kBubbleAxisStart + 2);
    EXPECT_FLOAT_EQ(bubble_->MouseX, 100 + 12);
    bubble_->SetPosition(true, 12, 100);
    EXPECT_FLOAT_EQ(bubble_->MouseX, 100 + 12.5F) << "the tip sits on the middle of the day";
    EXPECT_FLOAT_EQ(bubble_->MouseY, 50 + 100);
    // The tip is the bottom centre of the widget, whose own position is in whole pixels, hence the
    // rounding.
    EXPECT_EQ(bubble_->x() + bubble_->width() / 2, int(std::lround(bubble_->MouseX)));
    EXPECT_EQ(bubble_->y() + bubble_->height(), int(std::lround(bubble_->MouseY)));
    EXPECT_TRUE(bubble_->isVisible());
    EXPECT_EQ(bubble_->Opacity(), 0.0) << "it fades in after the event";

    // (12 + 50) / 5 = 12.4 gives day 12, whose middle lies at 62.5 - 50 = 12.5, the same tip as
    // before.
    info_.PanOffset = 50;  // ten days further
    bubble_->SetPosition(true, 12, 100);
    EXPECT_EQ(bubble_->MarkedDate, kBubbleAxisStart + 12);
    EXPECT_FLOAT_EQ(bubble_->MouseX, 100 + 12.5F);
}

TEST_F(WorkScheduleHintBubbleTest, FirstLineIsTheLongWeekdayAndTheShortDate)
{
    bubble_->SetPosition(false, 0, 100);
    EXPECT_EQ(bubble_->HintLabel(1)->text(), QStringLiteral("Friday ") + DisplayDate(kBubbleAxisStart));
    EXPECT_TRUE(bubble_->HintLabel(2)->text().isEmpty());
    bubble_->HintLabel(2)->setText(QStringLiteral("Anna Lindqvist"));
    bubble_->UpdateAfterChangedText();
    EXPECT_TRUE(bubble_->FrameRect()->isVisibleTo(bubble_));
    EXPECT_EQ(bubble_->HintLabel(2)->toolTip(), QStringLiteral("Anna Lindqvist"));
}

TEST_F(WorkScheduleHintBubbleTest, MovesByDaysButNotBeforeTheStartNorPastTheRightEdge)
{
    int refills = 0;
    bubble_->OnFadeInFinished = [&] { ++refills; };
    bubble_->SetPosition(true, 2, 100);
    const int x0 = bubble_->x();
    EXPECT_TRUE(bubble_->MoveToDate(kBubbleAxisStart + 1));
    EXPECT_EQ(bubble_->x(), x0 + 5);
    EXPECT_EQ(refills, 1) << "the owner refills the text at once";
    EXPECT_FALSE(bubble_->MoveToDate(kBubbleAxisStart - 1));
    EXPECT_EQ(bubble_->MarkedDate, kBubbleAxisStart + 1);
    // The timeline ends at x 700 in the page: 120 days of 5 pixels.
    int moves = 0;
    // The limit of 500 ends the loop should no move be refused. Day 119 has its middle at 100 +
    // 597.5 = 697.5; day 120 would be at 702.5, beyond the edge.
    while (bubble_->MoveToDate(bubble_->MarkedDate + 1) && moves < 500)
        ++moves;
    EXPECT_LT(moves, 500);
    EXPECT_LT(bubble_->x() + bubble_->width() / 2, 700);
    EXPECT_GE(bubble_->x() + bubble_->width() / 2 + 5, 700);
}

TEST_F(WorkScheduleHintBubbleTest, SwitchingToBigAndBackReturnsToTheSamePlace)
{
    bubble_->SetPosition(true, 200, 200);
    const QRect before = bubble_->geometry();
    bubble_->SetBig(true);
    EXPECT_EQ(bubble_->size(), QSize(400, 150));
    ASSERT_NE(bubble_->DataLabel(5, 3), nullptr);
    // Asked relative to the bubble, so the answer doesn't depend on whether the bubble itself is
    // shown.
    EXPECT_FALSE(bubble_->HintLabel(3)->isVisibleTo(bubble_));
    bubble_->SetBig(false);
    EXPECT_EQ(bubble_->geometry(), before);
    EXPECT_TRUE(bubble_->HintLabel(3)->isVisibleTo(bubble_));
}

TEST_F(WorkScheduleHintBubbleTest, DoesNothingWithoutItsTimeline)
{
    // With no timeline to map the point, SetPosition leaves the bubble hidden and MoveToDate
    // reports that nothing moved.
    bubble_->TimelineContainer = nullptr;
    bubble_->SetPosition(true, 12, 100);
    EXPECT_FALSE(bubble_->isVisible());
    EXPECT_FALSE(bubble_->MoveToDate(kBubbleAxisStart + 3));
}

}  // namespace
}  // namespace quillon
