#pragma once

// The report parts that the presentation's report overview borrows from the report list (info tiles,
// the progress and developer charts, milestone rows) restyled for the presentation window: clear
// grounds, the style's font colours and sizes, the style's tile, axis and series colours, and the
// engine's text scale. Each call attaches a style subscriber to the part (a child of it), so the part
// follows every later style choice and text scale and leaves the engine when it goes. Main thread.
//
// Entries read (style class, type name):
// - info tiles: "PrjReportOverview", "TPresentationMode_PrjReportOverviewInfoElement";
// - charts: "Chart", "TPresentationMode_PrjReportsProgressPanel" or
//   "TPresentationMode_PrjReportsPieDeveloperPanel";
// - milestone rows: the text classes "MilestoneMainText", "MilestoneLabelText", "MilestoneMinorText",
//   "MilestonePriority" (text and frame), and the pictogram classes "MilestoneDone",
//   "MilestoneUnsheduled", "MilestoneDeadline", "MilestoneCheckpoint", "MilestoneRegular".

namespace quillon {

class TNorvanePresentationStyle;
class TQuillon_DataPrjReportsChartPart;
class TQuillon_DataPrjReportsInfo;
class TQuillon_DataPrjReportsMilestonePanel;

enum class TPresentationReportChartKind { Progress, PieDeveloper };

void PresentationStyleReportInfo(TQuillon_DataPrjReportsInfo& Info, TNorvanePresentationStyle* Engine);
void PresentationStyleReportChart(TQuillon_DataPrjReportsChartPart& Chart, TPresentationReportChartKind Kind,
                                  TNorvanePresentationStyle* Engine);
void PresentationStyleMilestoneRow(TQuillon_DataPrjReportsMilestonePanel& Row, TNorvanePresentationStyle* Engine);

}  // namespace quillon
