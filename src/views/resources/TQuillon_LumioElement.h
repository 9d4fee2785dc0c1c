#pragma once

// One row of the resource timeline: a priority point, person, project, activity group, activity,
// milestone, external activity or discrete risk, with its children, its place in the list, the
// texts and colours its left part shows and the figures its band of the timeline paints.
//
// A row is data, not a widget. The timeline has thousands of rows (a year of a large portfolio has
// ten thousand activities), so the rows are records that a population lays out (Top, Height and the
// margins stand for the control's geometry: rows stack top to bottom in depth-first order) and
// that one host widget paints; a background build can therefore make complete rows without
// touching a widget, and the main thread only swaps them in.
//
// Layout (logical pixels): a shown row is 32 high with a top margin of 6 at level 0 and 2 below and
// a left indent of Level x 10; a hidden row (collapsed ancestor, or done while done rows are hidden)
// is 0 high with no margins. A milestone row keeps 100 pixels below it for its probability curve
// when the view shows them. The centre line of a row's band is Top + 2 + Height / 2.
//
// Ownership: a row owns its children and its dependency lines; ParentElement and ViewSettings are
// plain pointers to what outlives the row (its parent, the population's settings).
//
// Threads: a row is made and filled by one thread (a background build, or the main thread) and used
// only by the main thread once the population has taken it over. Painting: the main thread.

#include <QPointF>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "views/resources/TQuillon_LumioElementType.h"
#include "widgets/timeline/QuillonTimeLine.h"

namespace quillon {

class INorvaneDataItem;
class INorvaneModelStore;
class INorvanePTNode;
class INorvanePersonsItem;
class ITimeLineCanvas;
class TDevSchedInstance;
class TQuillon_LumioElementDependencyInfo;
class TQuillon_LumioElementViewSettings;

// The row kind of an item: tested in the order activity, milestone, project, person, external
// activity, discrete risk, activity group; LET_EMPTY otherwise (and for none).
TQuillon_LumioElementType ElementTypeOfItem(const INorvaneDataItem* Item);

class TQuillon_LumioElement final {
 public:
  static constexpr float kRowHeight = 32;
  static constexpr float kProbabilityPlotHeight = 100;

  TQuillon_LumioElement(TQuillon_LumioElement* ParentElement, int32_t Level,
                        const TQuillon_LumioElementViewSettings* ViewSettings);
  ~TQuillon_LumioElement();
  TQuillon_LumioElement(const TQuillon_LumioElement&) = delete;
  TQuillon_LumioElement& operator=(const TQuillon_LumioElement&) = delete;

  TQuillon_LumioElementType Kind() const { return ElementType; }
  const std::shared_ptr<INorvaneDataItem>& Item() const { return FItem; }
  // Ignores the same item; otherwise stores it and takes the kind from it.
  void SetItem(std::shared_ptr<INorvaneDataItem> Item);

  bool Collapsed() const { return FCollapsed; }
  // True hides and collapses every descendant; false shows the children (unless they are done and
  // done rows are hidden) and leaves their own collapsed state, so one level opens.
  void SetCollapsed(bool Value);
  // Without the cascade: the population's CollapseAll sets every row itself.
  void StoreCollapsed(bool Value) { FCollapsed = Value; }

  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);

  // The item's name (a person's first and last name); empty for an empty row.
  std::string GetName() const;
  // Rows below this one at all depths.
  int32_t CountChildren() const;
  // The hours still to do that the row stands for (hours): an activity its expected time left while
  // it is open, valid and leads to a priority point (in a random schedule its scheduled work); a
  // risk the work below it only when it more likely fails than not (always in a random schedule);
  // every other row the sum over its child rows, subgroups and risks included.
  float CalcRemainingWork() const;
  // The child row (at any depth below rows that are not collapsed) whose extent holds Y strictly
  // inside; Distance is how far Y lies from its centre. nullptr and +infinity when none.
  TQuillon_LumioElement* FindElementAt(double& Distance, double Y) const;

  // Refreshes the children and then the row's texts, colours, done state and visibility.
  void UpdateItemDisplay();
  // The latest analysis's tint of the row's right end, its hint and (external activities, persons)
  // its figure: criticality or bottleneck of open activities, criticality of open external
  // activities, key-person value of persons. Main thread: it reads the analysis store.
  void ApplyAnalysisColouring();
  // The row counts as done and is hidden when done rows are hidden; or is open again.
  void SetDoneState(bool Done);

  // Paints the row's own band of the timeline (not its children): selection, the kind's work, dates
  // and distributions, the base line of a top-level row. Entries: the planned work sorted by date.
  // Schedule: the busy counts of a person row in availability mode (from FirstSimDate), or null.
  void DrawFuture(ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineEntries FutureArray, bool IsRandomSim,
                  const INorvaneModelStore* DR, TimeLineRules Rules, TDateTime StartDate, float PixelsPerDay,
                  const TDevSchedInstance* Schedule, TDateTime FirstSimDate) const;
  // The dependency lines of a selected row whose both dates are known.
  void DrawDependencies(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate, float PixelsPerDay) const;
  // Recomputes the dates of every line of this row and of its descendants.
  void UpdateDependencyInfo(TimeLineEntries FutureArray, bool IsRandomSim);
  void ClearDependencyInfo();

  // The band a row paints: from its top margin to its bottom margin.
  float BandTop() const { return Top - TopMargin; }
  float BandHeight() const { return TopMargin + Height + BottomMargin; }
  float CentreY() const { return Top + 2 + Height / 2; }
  bool IsShown() const { return Height > 0; }

  // --- State ---
  TQuillon_LumioElementType ElementType = LET_EMPTY;
  std::shared_ptr<INorvaneDataItem> FItem;
  bool FCollapsed = false;
  bool HiddenByCollapse = false;
  bool HiddenByIsDone = false;
  bool MarkedAsDone = false;
  const TQuillon_LumioElementViewSettings* ViewSettings;
  std::vector<std::unique_ptr<TQuillon_LumioElement>> ChildElements;
  TQuillon_LumioElement* ParentElement;
  int32_t Level;
  std::vector<std::unique_ptr<TQuillon_LumioElementDependencyInfo>> DependencyInfo;

  // --- Figures, filled by the population's preparation ---
  int32_t LastEntryIndex = -1;
  int32_t FirstEntryIndex = std::numeric_limits<int32_t>::max();
  TDateTime PossibleStartDate = 0;
  std::shared_ptr<INorvanePTNode> PTNode;
  std::shared_ptr<INorvanePersonsItem> PersonItem;
  float SumFuture = 0;
  std::vector<float> PreparedDayDataArray;
  bool FSelected = false;

  // --- Geometry (host coordinates, set by the population's layout) ---
  float Top = 0;
  float Height = kRowHeight;
  float TopMargin = 2;
  float BottomMargin = 0;
  float LeftMargin() const { return static_cast<float>(Level) * 10; }

  // --- What the left part shows ---
  std::string MainText;
  std::string RightText;
  std::string RightHint;
  std::string MainHint;  // the kind symbol's hint ("Activity", "Priopoint", "Vacant Developer", ...)
  uint32_t Fill = 0;            // the row's background
  // The SVG path data of the kind symbol and of the right symbol (null for none): fields of the
  // program's style record, which outlives every row.
  const std::string* MainSymbolPath = nullptr;
  const std::string* RightSymbolPath = nullptr;
  uint32_t MainSymbolFill = 0;  // the kind symbol's colour
  uint32_t RightSymbolFill = 0;
  uint32_t AnalysisColour = 0;  // the tint of the right end; 0 for a plain fill
  std::string AnalysisHint;     // the right label's hint while tinted
  std::string AnalysisText;     // shown instead of RightText when not empty
  bool ExpandArrowVisible = false;
  bool WarningTriangleVisible = false;

  // The population's identity of the row (unique over its lifetime) and the count of changes of
  // its own look (selection), so a timeline cache knows when its band must be painted again.
  uint64_t Serial = 0;
  uint64_t LookGeneration = 0;

 private:
  void SetRowHidden(bool Hidden);
  void ApplyKindDisplay();
};

}  // namespace quillon
