/*
 * Paints a report's hours as a horizontal bar with a box plot and legend, and the same estimates
 * on a date axis. PaintTo turns hours into x positions as StartX plus hours times Scale, and draws
 * in layers: work done, the part since the last update over it, the expected rest, then the
 * distribution's lines on top. DatesPaintTo hands the values to the shared timeline painters
 * instead. Both draw nothing unless DrawPlot is set, and wrap their drawing in one scene.
 */
#include "widgets/timeline/QuillonReportTimeInfoPlot.h"

#include <algorithm>

#include <QString>

#include "core/DisplayDateText.h"
#include "core/FormatSettings.h"
#include "model/plan/INorvaneActItem.h"
#include "widgets/timeline/QuillonTimeLineAxis.h"
#include "widgets/timeline/TimeLineCanvas.h"

namespace quillon {

namespace {

constexpr TimeLineFont kLegendFont{12, TimeLineFont::Style::Regular};

QString OneDecimal(double value, const FormatSettings& format) {
  return QString::fromStdString(FormatFloat(value, 1, DigitGrouping::None, format));
}

void PaintLegend(const TQuillonReportTimeInfoPlotData& data, ITimeLineCanvas& canvas, const QRectF& rect,
                 const FormatSettings& format) {
  const double x0 = data.StartX;
  const double top = rect.top();
  const double bar = data.BarHeigth;
  // Centres the swatches 30 below the top: a bar height of 10 puts their upper edge at 25.
  const double swatchTop = top + 30 - bar / 2;
  canvas.FillRect(QRectF(x0, swatchTop, bar, bar), kInfoPlotDoneColour, 1);
  // Touches the first swatch, so the entry for total work shows both colours that make up that
  // bar.
  canvas.FillRect(QRectF(x0 + bar, swatchTop, bar, bar), kInfoPlotSinceLastUpdateColour, 1);
  canvas.FillRect(QRectF(x0 + 160, swatchTop, bar, bar), kInfoPlotSinceLastUpdateColour, 1);
  canvas.FillRect(QRectF(x0 + 320, swatchTop, bar, bar), kInfoPlotExpectedLeftColour, 1);

  const uint32_t ink = timeline::Style().ColorQZK_Text;
  // The two x arguments differ in kind: `left` is an offset from x0, `right` an absolute position.
  // cell(15, x0 + 165, 21) runs from x0 + 15 to x0 + 165.
  const auto cell = [&](double left, double right, double y0) { return QRectF(QPointF(x0 + left, top + y0), QPointF(right, top + y0 + 18)); };
  canvas.DrawText(cell(15, x0 + 165, 21), "Total work done " + OneDecimal(data.WorkDone, format) + " h",
                  TimeLineTextAlign::LeftCentre, kLegendFont, ink);
  canvas.DrawText(cell(170, x0 + 320, 21), "(Since last update " + OneDecimal(data.PostReportWork, format) + " h)",
                  TimeLineTextAlign::LeftCentre, kLegendFont, ink);
  canvas.DrawText(cell(330, x0 + 480, 21), "Expected work left " + OneDecimal(data.LeftExp, format) + " h",
                  TimeLineTextAlign::LeftCentre, kLegendFont, ink);
  // Without an act the legend ends after its first row, since the report date, status and
  // estimates below come from it.
  if (!data.Act) return;
  const QString reportDate = QString::fromStdString(FormatDisplayDate(data.Act->GetReportDate(), format, TNoDateText::Never));
  // The wording follows the act's own status, while PaintTo chooses its bars by Data.Completed.
  if (data.Act->GetStatus() == ACTSTATUS_COMPLETED) {
    canvas.DrawText(cell(10, x0 + 330, 39), "Reported as completed " + reportDate, TimeLineTextAlign::LeftCentre,
                    kLegendFont, ink);
  } else {
    canvas.DrawText(cell(15, rect.right(), 39),
                    "Estimation from " + reportDate + ": " + "  Min time left " +
                        OneDecimal(data.Act->GetTimeEst_P1(), format) + " h" + ",  Reasonable certain estimation " +
                        OneDecimal(data.Act->GetTimeEst_P2(), format) + " h",
                    TimeLineTextAlign::LeftCentre, kLegendFont, ink);
  }
}

}  // namespace

void PaintTo(const TQuillonReportTimeInfoPlotData& Data, ITimeLineCanvas& Canvas, const QRectF& PaintRect,
             const FormatSettings& Format) {
  if (!Data.DrawPlot) return;
  const double x0 = Data.StartX;
  const double scale = Data.Scale;
  const double width = PaintRect.width();
  const double barTop = PaintRect.top() + Data.MidY - Data.BarHeigth / 2.0;
  const auto barBetween = [&](double left, double right, uint32_t colour) {
    Canvas.FillRect(QRectF(QPointF(left, barTop), QPointF(right, barTop + Data.BarHeigth)), colour, 1);
  };
  Canvas.BeginScene();
  // Limited to the width of the rectangle. With x0 100, scale 10, 8 hours done and a width of 200,
  // done is 180. A bar of half a pixel or less is left out and done goes back to x0, where the
  // next bar then starts.
  double done = x0 + std::min(Data.WorkDone * scale, width);
  if (done - x0 > 0.5)
    barBetween(x0, done, kInfoPlotDoneColour);
  else
    done = x0;
  // Measured back from the end of the work done and painted over it: 2 hours at scale 10 cover 160
  // to 180.
  if (Data.PostReportWork > 0.5) barBetween(done - Data.PostReportWork * scale, done, kInfoPlotSinceLastUpdateColour);

  if (!Data.Completed) {
    // The limit applies to done and expected hours together, so the bar ends within the width: 5
    // hours left after 8 done give 100 + 13 * 10 = 230, a bar from 180 to 230.
    const double left = x0 + std::min((Data.LeftExp + Data.WorkDone) * scale, width);
    if (left - done > 0.5) barBetween(done, left, kInfoPlotExpectedLeftColour);
    // The remaining-work distribution, placed after the work done.
    const auto q = [&](float hoursLeft) { return x0 + (Data.WorkDone + hoursLeft) * scale; };
    const double c = PaintRect.top() + Data.MidY;
    const double half = Data.BoxHeight / 2.0;
    const auto line = [&](QPointF a, QPointF b) { Canvas.DrawLine(a, b, kInfoPlotBoxColour, 1, 1); };
    // Upright end marks at P10 and P90, joined by horizontal lines to the box from P25 to P75.
    // These positions are not limited to the width, unlike the bars.
    line(QPointF(q(Data.P10), c - half), QPointF(q(Data.P10), c + half));
    line(QPointF(q(Data.P90), c - half), QPointF(q(Data.P90), c + half));
    line(QPointF(q(Data.P10), c), QPointF(q(Data.P25), c));
    line(QPointF(q(Data.P75), c), QPointF(q(Data.P90), c));
    Canvas.StrokeRect(QRectF(QPointF(q(Data.P25), c - half), QPointF(q(Data.P75), c + half)), kInfoPlotBoxColour, 1,
                      1);
  }
  // The first legend text starts 21 below the top, so a lower rectangle has no room for it.
  if (PaintRect.height() > 21) PaintLegend(Data, Canvas, PaintRect, Format);
  Canvas.EndScene();
}

void DatesPaintTo(const TQuillonReportTimeInfoPlotData& Data, ITimeLineCanvas& Canvas, const QRectF& PaintRect,
                  TimeLineRules Rules, TDateTime Today) {
  if (!Data.DrawPlot) return;
  // The plot's start serves as the horizontal scroll offset for both painters, which keeps the box
  // plot aligned with the background.
  const QPointF scroll(Data.StartX, 0);
  Canvas.BeginScene();
  PaintTimeLineBackground(Canvas, scroll, Rules, 0, Today, Data.Scale, 0);
  PaintTimeLineBoxPlot(Canvas, scroll, Data.Symbol, true, static_cast<float>(PaintRect.top()) + Data.MidY, Today,
                       Data.Scale, Data.LeftExp, Data.P10, Data.P25, Data.P50, Data.P75, Data.P90, Data.DeadlineDate);
  Canvas.EndScene();
}

}  // namespace quillon
