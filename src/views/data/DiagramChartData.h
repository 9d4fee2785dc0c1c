#pragma once

// What one chart of the follow-up page's Diagrams tab shows, computed apart from the widgets: the
// categories, series, values, colours and title for a list of charted project-tree items, the
// entries of one range (reported history, scheduled future or both joined) and the user's choices
// (Work, Who or Work Type; pie, bar, by week or by month; hours or cost; the chosen person).
//
// Entries are filtered here, not when they are read: the chosen person narrows Work and Work Type
// values (a Work bar then shows the person and "Work by others"), while Who always shows every
// person. Sums are 32-bit floats, as the charts draw them.
//
// Reads the nodes, persons and work types it is given; never keeps them. Pure but for the default
// locale's month names (the program's is the system's); main thread.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

class INorvaneModelStore;
class INorvanePTNode;

enum class TDiagramInfo : uint8_t { Work, Who, WorkType };
enum class TDiagramChartType : uint8_t { Pie, Bar, Week, Month };
enum class TDiagramRange : uint8_t { Past, Future, Total };

struct TDiagramRequest {
  TDiagramInfo Info = TDiagramInfo::Work;
  TDiagramChartType ChartType = TDiagramChartType::Pie;
  TDiagramRange Range = TDiagramRange::Past;
  bool Cost = false;
  // The chosen person (0: everyone) and the name the titles and the Work bar give it.
  int32_t Person = 0;
  QString PersonName;
  // The history's from date (shown in the titles).
  TDateTime From = 0;
  // The range of the week and month buckets (days); pie and bar sum every entry.
  TDateTime Start = 0;
  TDateTime End = 0;
  // How many charts are shown side by side (the Work mode's removal of empty rows depends on it).
  int ChartsShown = 1;
};

struct TDiagramChart {
  QString Title;
  // Pie: the slices' names; the others: the bars' (or buckets') names.
  QStringList Categories;
  // Empty for a pie.
  QStringList Series;
  // Indexed by series, then category; a pie has one row.
  std::vector<std::vector<float>> Values;
  // Who charts only: one ARGB colour per series (per slice for a pie); empty otherwise.
  std::vector<uint32_t> Colors;
};

// The names the charted items get: plain names, or with their path where a plain name could mean
// two items (items of several categories or projects; groups' items when several groups are shown).
QStringList DiagramItemNames(const std::vector<std::shared_ptr<INorvanePTNode>>& Nodes);

// The chart of Entries (sorted by date or not) for the charted Nodes.
TDiagramChart DiagramChart(const std::vector<TNorvaneExtendedTimeEntryReference>& Entries,
                           const std::vector<std::shared_ptr<INorvanePTNode>>& Nodes, const INorvaneModelStore& Store,
                           const TDiagramRequest& Request);

// The chart's title by information, chart type and range; the from date in the short date format.
QString DiagramChartTitle(const TDiagramRequest& Request);

// The joined array of the Total chart: history entries dated before Today, then future entries
// dated Today or later.
std::vector<TNorvaneExtendedTimeEntryReference> DiagramMergeAtDate(
    const std::vector<TNorvaneExtendedTimeEntryReference>& History,
    const std::vector<TNorvaneExtendedTimeEntryReference>& Future, TDateTime Today);

}  // namespace quillon
