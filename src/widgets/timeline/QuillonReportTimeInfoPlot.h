#pragma once

// The activity information plot: a one-line chart of an activity's progress. In hours: a bar of
// the work done (the part reported since the last status report lighter), a bar of the expected
// work left with a box plot of the remaining-work distribution and, when the plot is high enough, a
// legend with the figures and a line with the current estimate or the completion date. On a date
// axis instead: the completion-date box plot over the timeline background.
//
// A host (the status report form, the time-report and activity-status pages, the status sub-page
// of the progress views) owns one TQuillonReportTimeInfoPlotData, fills it and calls PaintTo or
// DatesPaintTo from the paint handler of its plot control. Numbers are shown with one decimal and
// dates in the short date format of the given format settings. UI thread only.

#include <memory>

#include <QRectF>

#include "core/DateTime.h"
#include "widgets/timeline/QuillonTimeLine.h"

namespace quillon {

class INorvaneActItem;
class ITimeLineCanvas;
struct FormatSettings;
struct TimeLineSymbol;

inline constexpr uint32_t kInfoPlotDoneColour = 0xFF91AC8C;
inline constexpr uint32_t kInfoPlotSinceLastUpdateColour = 0xFFB8D3B3;
inline constexpr uint32_t kInfoPlotExpectedLeftColour = 0xFFF7CA88;
inline constexpr uint32_t kInfoPlotBoxColour = 0xFF000000;

struct TQuillonReportTimeInfoPlotData {
  bool DrawPlot = false;  // nothing is drawn while false
  float Scale = 1;        // pixels per hour (hours) or per day (dates)
  float StartX = 0;       // x of zero hours (hours); horizontal scroll of the axis (dates)
  float MidY = 0;         // centre of the bars and the box, from the top of the paint rectangle
  float BarHeigth = 0;    // height of the bars and of the legend swatches
  float BoxHeight = 0;
  bool Completed = false;  // no left-work bar and no box plot
  float WorkDone = 0;        // hours reported in total
  float PostReportWork = 0;  // hours reported since the last status report
  // Hours left (hours); the completion date and its percentiles as dates (dates).
  float LeftExp = 0;
  float P10 = 0;
  float P25 = 0;
  float P50 = 0;
  float P75 = 0;
  float P90 = 0;
  std::shared_ptr<INorvaneActItem> Act;  // the activity of the estimate line; may be null
  bool PlotAsDates = false;               // the host's choice of painter
  TDateTime DeadlineDate = 0;             // dates: shown by Symbol; 0 for none
  const TimeLineSymbol* Symbol = nullptr;  // dates: the deadline symbol (owned by the host)
};

// The hours plot in PaintRect.
void PaintTo(const TQuillonReportTimeInfoPlotData& Data, ITimeLineCanvas& Canvas, const QRectF& PaintRect,
             const FormatSettings& Format);
// The dates plot: the background from Today (with the rules' holidays) and the completion-date box
// plot.
void DatesPaintTo(const TQuillonReportTimeInfoPlotData& Data, ITimeLineCanvas& Canvas, const QRectF& PaintRect,
                  TimeLineRules Rules, TDateTime Today);

}  // namespace quillon
