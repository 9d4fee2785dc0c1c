// The priority list's box plots, dates table and header, recorded primitive by primitive.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "views/priority/PrioTestSupport.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon::test {
namespace {

using Kind = TimeLinePrimitive::Kind;

// The axis starts here, so a test's day offset times kDay is directly a pixel position.
constexpr TDateTime kStart = 46373;  // Thursday 2026-12-17
constexpr float kDay = 5;

// Takes offsets in days from kStart. A fraction is a time within the day, which the box plot is
// expected to drop.
void SetDates(INorvaneMilestonesItem& M, double Exp, double P10, double P25, double P50, double P75, double P90)
{
    M.SetDateDone_Exp(kStart + Exp);
    M.SetDateDone_P10(kStart + P10);
    M.SetDateDone_P25(kStart + P25);
    M.SetDateDone_P50(kStart + P50);
    M.SetDateDone_P75(kStart + P75);
    M.SetDateDone_P90(kStart + P90);
}

// The primitives drawn for the first row only (those near its centre line).
std::vector<TimeLinePrimitive> NearLine(const RecordingTimeLineCanvas& Canvas, Kind What, float Y)
{
    // Works on the centre of each primitive, so a tall one such as the median stroke counts for
    // the row it is centred on. The drawing order is kept, which later checks rely on.
    std::vector<TimeLinePrimitive> out;
    for (const auto& p : Canvas.OfKind(What))
        if (std::abs(p.Rect.center().y() - Y) <= 13)
            out.push_back(p);
    return out;
}

TEST(PrioListBoxPlot, BoxWhiskersMedianAndCrossSitOnTheirDays)
{
    PrioListRig rig;
    auto& m = *rig.list->Rows()[0]->MilestoneItem;
    SetDates(m, 10.2, 8, 9, 11, 13, 20);
    // A deadline could bring further marks into the row.
    m.SetDeadline(false);
    RecordingTimeLineCanvas canvas(800, 600);
    rig.list->DrawBoxPlot(canvas, QPointF(0, 0), kStart, kDay);

    const float y = rig.list->RowLine(0);
    const auto boxes = NearLine(canvas, Kind::FillRect, y);
    ASSERT_EQ(boxes.size(), 1u);
    // P25 day 9 and P75 day 13, at their days' centres.
    EXPECT_FLOAT_EQ(boxes[0].Rect.left(), 9.5F * kDay);
    EXPECT_FLOAT_EQ(boxes[0].Rect.right(), 13.5F * kDay);
    EXPECT_FLOAT_EQ(boxes[0].Rect.top(), y - 5);
    EXPECT_FLOAT_EQ(boxes[0].Rect.height(), 10);
    EXPECT_FLOAT_EQ(boxes[0].Opacity, 0.5F);
    EXPECT_EQ(boxes[0].Colour, GlobalStyleConfig().ColorQZK_Green);
    const auto lines = NearLine(canvas, Kind::Line, y);
    // Matches a stroke by both end points within 0.01 pixel. The direction counts, so a line drawn
    // from right to left would not be found.
    const auto has = [&](QPointF From, QPointF To) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return std::abs(l.From().x() - From.x()) < 0.01 && std::abs(l.From().y() - From.y()) < 0.01 &&
                   std::abs(l.To().x() - To.x()) < 0.01 && std::abs(l.To().y() - To.y()) < 0.01;
        });
    };
    EXPECT_TRUE(has({11.5 * kDay, y - 12}, {11.5 * kDay, y + 12})) << "median";
    EXPECT_TRUE(has({8.5 * kDay, y}, {9.5 * kDay, y})) << "lower whisker";
    EXPECT_TRUE(has({13.5 * kDay, y}, {20.5 * kDay, y})) << "upper whisker";
    // The expected date 10.2 falls on day 10, so the stroke spans that day from 50 to 55 pixels;
    // the .2 has no effect.
    EXPECT_TRUE(has({10 * kDay, y - 5}, {11 * kDay, y + 5})) << "cross over the expected day";
    // The bar ends at the left edge of the expected day, 50 pixels, where the cross begins.
    EXPECT_TRUE(has({3, y}, {10 * kDay, y})) << "expected bar up to the expected day";
}

TEST(PrioListBoxPlot, QuartilesOnOneDayGiveABoxOfNoWidthWithOutlineAndTheSelectedRowIsPink)
{
    PrioListRig rig;
    auto& m = *rig.list->Rows()[0]->MilestoneItem;
    // P25, P50 and P75 at 6, 6 and 6.7 all lie on day 6. Both box edges land on 6.5 x 5 = 32.5; if
    // the fraction counted, the box would be 3.5 pixels wide.
    SetDates(m, 5, 3, 6, 6, 6.7, 9);
    // The click selects the row, which turns its box from green to pink.
    rig.list->ElementClick(rig.list->Rows()[0]);
    RecordingTimeLineCanvas canvas(800, 600);
    rig.list->DrawBoxPlot(canvas, QPointF(0, 0), kStart, kDay);
    const float y = rig.list->RowLine(0);
    const auto boxes = NearLine(canvas, Kind::FillRect, y);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(boxes[0].Rect.width(), 0);
    EXPECT_EQ(boxes[0].Colour, GlobalStyleConfig().ColorQZK_Pink);
    // A filled box of no width covers no pixels, so the outline is what marks the quartiles.
    EXPECT_EQ(NearLine(canvas, Kind::StrokeRect, y).size(), 1u);
    // Takes the first line recorded near the row, so the guide line has to be drawn before the
    // whiskers and the cross.
    const auto guide = NearLine(canvas, Kind::Line, y).front();
    // The colour holds its alpha in the top eight bits.
    EXPECT_EQ(guide.Colour >> 24, 0x40u) << "the selected row's guide line is pink at alpha 0x40";
}

TEST(PrioListDates, ColumnsShowTheDatesOrADash)
{
    PrioListRig rig;
    auto& m = *rig.list->Rows()[0]->MilestoneItem;
    SetDates(m, 10, 8, 9, 11, 13, 20);
    m.SetDeadline(true);
    m.SetDeadlineDate(kStart + 30);
    m.SetDeadlineProbability(0.5F);
    RecordingTimeLineCanvas canvas(700, 600);
    rig.list->DrawDates(canvas, QPointF(0, 0));
    // The row's texts begin one pixel below its upper edge; this is how its cells are told from
    // those of other rows.
    const float top = float(rig.list->Rows()[0]->y()) + 1;
    std::vector<TimeLinePrimitive> cells;
    for (const auto& t : canvas.OfKind(Kind::Text))
        if (std::abs(t.Rect.top() - top) < 0.5)
            cells.push_back(t);
    ASSERT_EQ(cells.size(), 7u);
    // In column order: expected date, the five percentiles from P10 to P90, then the deadline.
    const double offsets[7] = {10, 8, 9, 11, 13, 20, 30};
    for (int k = 0; k < 7; ++k) {
        // Columns are 85 pixels wide and the text starts 5 pixels in: the median, column 3, begins
        // at 260.
        EXPECT_FLOAT_EQ(cells[size_t(k)].Rect.left(), 85.0F * k + 5) << k;
        EXPECT_FLOAT_EQ(cells[size_t(k)].Rect.width(), 80) << k;
        EXPECT_EQ(cells[size_t(k)].Text, FormatDate(kStart + offsets[k])) << k;
        // The expected date, the median and the deadline stand out in bold.
        const bool bold = k == 0 || k == 3 || k == 6;
        EXPECT_EQ(cells[size_t(k)].Font.FontStyle == TimeLineFont::Style::Bold, bold) << k;
    }

    // Without a simulation the percentiles show "-"; a date of 0 or from 2200 on shows "-" too.
    m.SetDeadlineProbability(-1);
    m.SetDateDone_Exp(109574);
    // The canvas keeps what it recorded, so without this the first round's cells would be found
    // again.
    canvas.Clear();
    rig.list->DrawDates(canvas, QPointF(0, 0));
    cells.clear();
    for (const auto& t : canvas.OfKind(Kind::Text))
        if (std::abs(t.Rect.top() - top) < 0.5)
            cells.push_back(t);
    ASSERT_EQ(cells.size(), 7u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(cells[size_t(k)].Text, "-") << k;
    // The deadline is entered rather than simulated, so it stays visible.
    EXPECT_EQ(cells[6].Text, FormatDate(kStart + 30));
}

TEST(PrioListDates, HeaderCaptionsAndPictogramStandOverTheirColumns)
{
    PrioListRig rig;
    RecordingTimeLineCanvas canvas(700, 47);
    rig.list->DrawDatesHeader(canvas, QPointF(0, 0));
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"Exp simulation", "10th percentile", "First quartile",
                                                         "Median date", "Third quartile", "90th percentile",
                                                         "Deadline date"}));
    const auto boxes = canvas.OfKind(Kind::FillRect);
    // Three stripes and the pictogram's box from the first quartile's column to the third's.
    ASSERT_EQ(boxes.size(), 4u);
    // Both edges lie 40 pixels into their columns: 2 x 85 + 40 = 210 and 4 x 85 + 40 = 380. The
    // index 3 relies on the stripes being drawn before the pictogram.
    EXPECT_FLOAT_EQ(boxes[3].Rect.left(), 210);
    EXPECT_FLOAT_EQ(boxes[3].Rect.right(), 380);
    EXPECT_EQ(canvas.OfKind(Kind::Image).size(), 1u);
}

TEST(PrioListAvailability, UnknownPersonOrDayCountsAsNeverBusy)
{
    PrioListRig rig;
    // An id that no person has, and below it a day 400 days before the start, must both give 0
    // rather than fail.
    EXPECT_EQ(rig.list->GetAvailabilityFor(-12345, kStart), 0);
    EXPECT_EQ(rig.list->GetAvailabilityFor(1, kStart - 400), 0);
}

}  // namespace
}  // namespace quillon::test
