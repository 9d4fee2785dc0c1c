// The priority list's drawings on the page's timeline canvas: one box plot of the simulated
// completion dates per row (Timeline sub-page), the same dates as a table (Dates sub-page) and the
// table's header with a pictogram that says which part of a box plot each column lists.
//
// Cost: one pass over the rows per repaint; rows outside the canvas are skipped. The deadline
// pictures are taken from the row symbols once per repaint of a row.

#include "views/priority/TQuillon_PrioListPopulation.h"

#include <QPixmap>
#include <QPainter>

#include <cmath>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/priority/TPrioPageController.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "widgets/DisplayDate.h"
#include "widgets/symbols/QuillonShapePixmap.h"
#include "widgets/timeline/TimeLineCanvas.h"

namespace quillon {

namespace {

// Dates columns: 80 wide, 5 apart.
constexpr float kDatesPitch = 85;
// The last date the table shows; later ones are "no date": 1 January 2200.
constexpr TDateTime kDatesLimit = 109574;

// Replaces the top byte and keeps the colour: 0xFF112233 with 0x40 becomes 0x40112233. Alpha has
// to lie within 0 to 255.
uint32_t WithAlpha(uint32_t Argb, uint32_t Alpha) { return (Argb & 0x00FFFFFFU) | (Alpha << 24); }

// With Checked set, a date of 0 or less, a date from kDatesLimit on, or a missing simulation gives
// a dash: 109573 is still shown, 109574 is not. Without Checked the date is formatted as it is.
QString DatesCellText(TDateTime Date, bool Checked, bool HaveSimulation)
{
    if (Checked && (!(Date > 0 && Date < kDatesLimit) || !HaveSimulation))
        return QStringLiteral("-");
    return DisplayDate(Date);
}


}  // namespace

// Draws each visible row round its RowLine: the row line, a bar up to the expected day, a cross
// over that day, and the box plot from the five percentiles on top. Later calls paint over earlier
// ones, so the order decides what stays in view.
void TQuillon_PrioListPopulation::DrawBoxPlot(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate,
                                              float PixelsPerDay) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    // Dates are cut to whole days from StartDate before scaling. With StartDate 100, a date of
    // 103.4, 10 pixels per day and a pan of 5, the day is 3, so xL gives 25 (the left edge of the
    // day) and xC gives 30 (its middle).
    const auto day = [&](TDateTime D) { return std::floor(D - StartDate); };
    const auto xL = [&](TDateTime D) { return float(day(D) * PixelsPerDay - Scroll.x()); };
    const auto xC = [&](TDateTime D) { return float((day(D) + 0.5) * PixelsPerDay - Scroll.x()); };
    const float width = Canvas.Width();
    Canvas.BeginScene();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TQuillon_PrioListElement& row = *rows_[i];
        if (!row.MilestoneItem)
            continue;
        const float y = RowLine(int(i)) - float(Scroll.y());
        // The margin of 40 covers the marks that reach beyond the line, up to 16 pixels for the
        // deadline picture, so a row partly in view is still drawn.
        if (y < -40 || y > Canvas.Height() + 40)
            continue;
        const INorvaneMilestonesItem& m = *row.MilestoneItem;
        const bool selected = &row == selected_;
        const uint32_t rowColour = selected ? WithAlpha(style.ColorQZK_Pink, 0x40) : style.ColorPrioListElementBG;
        Canvas.DrawLine({1, y}, {width, y}, rowColour, 1, 1);
        const float xe = xL(m.GetDateDone_Exp());
        Canvas.DrawLine({3, y}, {xe, y}, rowColour, 3, 1);
        // The two diagonals span exactly one day, so the cross widens and narrows with the zoom.
        Canvas.DrawLine({xe, y - 5}, {xe + PixelsPerDay, y + 5}, style.ColorQZK_Dark, 1, 1);
        Canvas.DrawLine({xe + PixelsPerDay, y - 5}, {xe, y + 5}, style.ColorQZK_Dark, 1, 1);
        const uint32_t text = style.ColorQZK_Text;
        const float p10 = xC(m.GetDateDone_P10()), p25 = xC(m.GetDateDone_P25()), p50 = xC(m.GetDateDone_P50());
        const float p75 = xC(m.GetDateDone_P75()), p90 = xC(m.GetDateDone_P90());
        Canvas.DrawLine({p10, y - 5}, {p10, y + 5}, text, 1, 1);
        Canvas.DrawLine({p90, y - 5}, {p90, y + 5}, text, 1, 1);
        // The box runs from the 25th to the 75th percentile and the whiskers on to the 10th and
        // 90th. When all simulations end on one day its width is 0 and the marks fall together.
        const QRectF box(p25, y - 5, p75 - p25, 10);
        Canvas.FillRect(box, selected ? style.ColorQZK_Pink : style.ColorQZK_Green, 0.5F);
        Canvas.StrokeRect(box, text, 1, 1);
        Canvas.DrawLine({p10, y}, {p25, y}, text, 1, 1);
        Canvas.DrawLine({p75, y}, {p90, y}, text, 1, 1);
        Canvas.DrawLine({p50, y - 12}, {p50, y + 12}, text, 1, 1);
        if (m.GetDeadline()) {
            const float xd = xC(m.GetDeadlineDate());
            Canvas.DrawImage(QRectF(xd - 16, y + 1 - 16, 32, 32), row.SymbolPixmap(), 1);
        }
    }
    Canvas.EndScene();
}

// Uses RowTop instead of RowLine because the cells fill the row's height. The columns follow the
// horizontal scroll and the rows the vertical one.
void TQuillon_PrioListPopulation::DrawDates(ITimeLineCanvas& Canvas, QPointF Scroll) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    const float sx = float(Scroll.x());
    Canvas.BeginScene();
    // Columns 0, 3 and 6 are tinted; DrawDatesHeader tints the same ones, so the stripes run on
    // from header to table.
    for (int k : {0, 3, 6})
        Canvas.FillRect(QRectF(kDatesPitch * k - sx, 1, kDatesPitch, Canvas.Height() - 1), style.ColorPrioListMonthBGOdd, 1);
    const TimeLineFont regular{12, TimeLineFont::Style::Regular};
    const TimeLineFont bold{12, TimeLineFont::Style::Bold};
    for (const TQuillon_PrioListElement* row : rows_) {
        if (!row->MilestoneItem)
            continue;
        const INorvaneMilestonesItem& m = *row->MilestoneItem;
        const float top = RowTop(*row) - float(Scroll.y());
        if (top < -40 || top > Canvas.Height())
            continue;
        if (!m.GetMilestoneReached()) {
            const float yb = top + 32 + 2;
            // The line ends at 595, which is 7 columns of 85.
            Canvas.DrawLine({1 - sx, yb}, {595 - sx, yb}, 0xFF000000, 1, 1);
        }
        // A deadline probability of -1 is taken as no simulation. The percentile cells then show a
        // dash, while the expected date in column 0 is still printed.
        const bool simulated = m.GetDeadlineProbability() != -1.0F;
        const TDateTime dates[6] = {m.GetDateDone_Exp(), m.GetDateDone_P10(), m.GetDateDone_P25(),
                                    m.GetDateDone_P50(), m.GetDateDone_P75(), m.GetDateDone_P90()};
        for (int k = 0; k < 7; ++k) {
            const QRectF cell(kDatesPitch * k + 5 - sx, top + 1, 80, 32);
            // The deadline column must leave the loop body here: dates has six entries, so
            // dates[6] would read past its end.
            if (k == 6) {
                if (m.GetDeadline())
                    Canvas.DrawText(cell, DisplayDate(m.GetDeadlineDate()), TimeLineTextAlign::Centre,
                                    bold, style.ColorQZK_Text);
                continue;
            }
            // A run clears a reached milestone's dates (the first run of a session may even leave
            // today in them): its row names the day it was reached, or says that it was.
            const QString text = row->Reached ? (row->ReachedDate > 0 ? DisplayDate(row->ReachedDate) : QStringLiteral("Reached"))
                                              : DatesCellText(dates[k], true, k == 0 || simulated);
            Canvas.DrawText(cell, text, TimeLineTextAlign::Centre, (k == 0 || k == 3) ? bold : regular, style.ColorQZK_Text);
        }
    }
    Canvas.EndScene();
}

// The pictogram is a box plot stretched over the columns. From column 1 on, the mark of column k
// stands at 85 * k + 40: 125 for the 10th percentile, 210 and 380 for the quartiles, 295 for the
// median, 465 for the 90th percentile and 550 for the deadline picture.
void TQuillon_PrioListPopulation::DrawDatesHeader(ITimeLineCanvas& Canvas, QPointF Scroll) const
{
    const TQuillon_StyleConfig& style = GlobalStyleConfig();
    const float sx = float(Scroll.x());
    Canvas.BeginScene();
    for (int k : {0, 3, 6})
        Canvas.FillRect(QRectF(kDatesPitch * k - sx, 28, kDatesPitch, Canvas.Height() - 2 - 28), style.ColorPrioListMonthBGOdd, 1);
    const uint32_t black = 0xFF000000;
    Canvas.DrawLine({1 - sx, 17}, {40 - sx, 17}, style.ColorPrioListElementBG, 3, 1);
    Canvas.DrawLine({35 - sx, 12}, {40 - sx, 22}, black, 1, 1);
    Canvas.DrawLine({40 - sx, 12}, {35 - sx, 22}, black, 1, 1);
    Canvas.DrawLine({125 - sx, 12}, {125 - sx, 22}, black, 1, 1);
    Canvas.DrawLine({125 - sx, 17}, {210 - sx, 17}, black, 1, 1);
    Canvas.FillRect(QRectF(210 - sx, 12, 170, 10), style.ColorQZK_Green, 0.5F);
    Canvas.DrawLine({210 - sx, 12}, {210 - sx, 22}, black, 1, 1);
    Canvas.DrawLine({210 - sx, 12}, {380 - sx, 12}, black, 1, 1);
    Canvas.DrawLine({210 - sx, 22}, {380 - sx, 22}, black, 1, 1);
    Canvas.DrawLine({295 - sx, 9}, {295 - sx, 25}, black, 1, 1);
    Canvas.DrawLine({380 - sx, 12}, {380 - sx, 22}, black, 1, 1);
    Canvas.DrawLine({380 - sx, 17}, {465 - sx, 17}, black, 1, 1);
    Canvas.DrawLine({465 - sx, 12}, {465 - sx, 22}, black, 1, 1);
    Canvas.DrawImage(QRectF(550 - 16 - sx, 18 - 16, 32, 32), QuillonDeadlinePixmap(), 1);
    static const char* const kCaptions[7] = {"Exp simulation", "10th percentile", "First quartile", "Median date",
                                             "Third quartile", "90th percentile", "Deadline date"};
    const TimeLineFont regular{12, TimeLineFont::Style::Regular};
    for (int k = 0; k < 7; ++k)
        Canvas.DrawText(QRectF(kDatesPitch * k + 5 - sx, 25, 80, 22), QString::fromLatin1(kCaptions[k]),
                        TimeLineTextAlign::Centre, regular, style.ColorQZK_Text);
    Canvas.EndScene();
}

// Divides the simulations in which the person was busy on that day by the number of simulations:
// 30 of 120 gives 0.25. While a background job is active the counts are not read and the result is
// 0.
float TQuillon_PrioListPopulation::GetAvailabilityFor(int32_t PersonId, TDateTime Date) const
{
    const auto* scheduler = controller_->Scheduler();
    if (scheduler == nullptr || !scheduler->DevSched || scheduler->GetBGJobActive())
        return 0;
    const TDevSchedInstance& sched = *scheduler->DevSched;
    const int dev = sched.FindDevIndex(PersonId);
    const int day = scheduler->DateToSimIndex(Date);
    if (dev < 0 || dev >= sched.GetDevCount() || day < 0)
        return 0;
    const int n = sched.DevBusySimCount;
    // One run gives no share, hence the separate -1. It must be told apart before the test below,
    // which keeps a count of 0 out of the division.
    if (n == 1)
        return -1;
    if (n <= 0)
        return 0;
    const auto busy = sched.DevBusyCount(dev);
    // The day may lie beyond the stored counts; such a day gives 0.
    if (size_t(day) >= busy.size())
        return 0;
    return float(busy[size_t(day)]) / float(n);
}

}  // namespace quillon
