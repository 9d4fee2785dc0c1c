// A resource timeline row: kind, collapse cascade, hit test, the texts of its left part and the
// painting of its band (TQuillon_LumioElement.h).

#include "core/DisplayDateText.h"
#include "views/resources/TQuillon_LumioElement.h"

#include <cmath>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "views/resources/TQuillon_LumioElementDependencyInfo.h"
#include "views/resources/TQuillon_LumioElementViewSettings.h"
#include "widgets/logic/NorvaneColours.h"
#include "widgets/timeline/TimeLineCanvas.h"
#include "widgets/timeline/TimeLineSymbol.h"

namespace quillon {

namespace {

// Turns a data item into a row of the resource timeline and paints it. SetItem derives the row's
// kind from the item, and the casts in the other methods rely on the two matching.
// UpdateItemDisplay refreshes texts, colours, done state and height from the leaves upwards,
// because a group's state comes from its children. Two flags, one for a collapsed parent and one
// for a done element, decide whether SetRowHidden takes the row's height away. The drawing methods
// change nothing in the row, so display data and dependency dates must be current before painting.
const TQuillon_StyleConfig& LumioStyle() {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  return style;
}

// Activities and external activities keep this colour when the colour mode is not group, person or
// project.
constexpr uint32_t kLumioFixedLightBlue = 0xFF8080FF;

std::string LumioHoursText(double hours) { return FormatFloat(hours, 0) + " h"; }

std::string LumioQuotedName(const std::string& name, const INorvanePTNode* node) {
  return "\"" + name + "\" in " + GetNodePathText(node, NPTNODE_PROJECT);
}

// A null person is allowed and gives grey, so rows without an assigned person can still be
// painted.
uint32_t LumioPersonColour(const INorvanePersonsItem* person) {
  return person ? ColorFromIndex(person->GetColor(), 0, 0.3, 0.5) : LumioStyle().ColorQZK_Grey;
}

// The colour of the activity group the row's tree node hangs under; 0 when its parent is no group.
uint32_t LumioParentGroupColour(const INorvanePTNode* node) {
  if (!node) return 0;
  std::shared_ptr<INorvanePTNode> parent;
  if (node->GetParent(parent) != NPTNODE_ACTGROUP || !parent) return 0;
  const auto* group = dynamic_cast<const INorvaneActGroupsItem*>(parent->GetNodeItem().get());
  // Callers read 0 as having no group and fall back to a default, so a group whose own colour is 0
  // gets that default too.
  return group ? static_cast<uint32_t>(group->GetColour()) : 0;
}

}  // namespace

// The first matching interface decides the kind. Null and unknown items both become LET_EMPTY,
// which the switches in this class send to their default branch. A new item type needs a test here
// as well as a case in those switches.
TQuillon_LumioElementType ElementTypeOfItem(const INorvaneDataItem* Item) {
  if (!Item) return LET_EMPTY;
  if (dynamic_cast<const INorvaneActItem*>(Item)) return LET_ACT;
  if (dynamic_cast<const INorvaneMilestonesItem*>(Item)) return LET_MILESTONE;
  if (dynamic_cast<const INorvaneProjectsItem*>(Item)) return LET_PROJECT;
  if (dynamic_cast<const INorvanePersonsItem*>(Item)) return LET_PERSON;
  if (dynamic_cast<const INorvaneExtActivityItem*>(Item)) return LET_EXTACT;
  if (dynamic_cast<const INorvaneDiscRiskItem*>(Item)) return LET_DISCRISK;
  if (dynamic_cast<const INorvaneActGroupsItem*>(Item)) return LET_ACTGROUP;
  return LET_EMPTY;
}

// A new row starts shown, without an item. The top margins must match those in SetRowHidden, which
// sets them again whenever the row is shown.
TQuillon_LumioElement::TQuillon_LumioElement(TQuillon_LumioElement* ParentElement_, int32_t Level_,
                                             const TQuillon_LumioElementViewSettings* ViewSettings_)
    : ViewSettings(ViewSettings_), ParentElement(ParentElement_), Level(Level_) {
  TopMargin = Level == 0 ? 6 : 2;
  Fill = LumioStyle().ColorPrioListElementBG;
}

TQuillon_LumioElement::~TQuillon_LumioElement() {
  // Lines point at other rows: they go before any row does.
  ClearDependencyInfo();
}

void TQuillon_LumioElement::SetItem(std::shared_ptr<INorvaneDataItem> Item) {
  if (Item == FItem) return;
  // The item is stored before the kind is compared, because ApplyKindDisplay reads the flags of
  // milestones and persons from FItem. Setting the same item again does nothing.
  FItem = std::move(Item);
  const TQuillon_LumioElementType kind = ElementTypeOfItem(FItem.get());
  if (kind != ElementType) {
    ElementType = kind;
    ApplyKindDisplay();
  }
}

// Sets the look that follows from the kind. UpdateItemDisplay later replaces part of it with
// values from the item's current state, such as the symbol colour. The symbol paths are pointers
// into the shared style, so its shapes must stay in place as long as rows exist.
void TQuillon_LumioElement::ApplyKindDisplay() {
  const TQuillon_StyleConfig& style = LumioStyle();
  Fill = style.ColorPrioListElementBG;
  // Not every kind sets a right symbol or a hint, so both are cleared first. Otherwise a row that
  // changes from activity to project would keep the person symbol.
  RightSymbolPath = nullptr;
  MainHint.clear();
  switch (ElementType) {
    case LET_MILESTONE: {
      MainSymbolFill = style.MilestoneShapeColor;
      const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(FItem.get());
      MainSymbolPath = milestone->GetStartpoint() ? &style.StartpointShape
                       : milestone->GetPriopoint() ? &style.MilestonePrioPointShape
                                                   : &style.MilestoneShape;
      // The first flag that is set names the hint: a deadline that is also a tollgate reads
      // "Deadline".
      MainHint = milestone->GetPriopoint() ? "Priopoint"
                 : milestone->GetDeadline() ? "Deadline"
                 : milestone->GetTollgate() ? "Checkpoint"
                 : milestone->GetStartpoint() ? "Startpoint"
                                              : "Milestone";
      // A deadline shows its date's symbol at the right end, a start point its own.
      if (milestone->GetDeadline()) {
        RightSymbolPath = &style.MilestoneShape;
        RightSymbolFill = style.DeadlineColor;
      } else if (milestone->GetStartpoint()) {
        RightSymbolPath = &style.StartpointShape;
        RightSymbolFill = style.StartpointColor;
      }
      break;
    }
    case LET_ACT:
      MainSymbolFill = style.ColorQZK_DefaultAct;
      MainSymbolPath = &style.ActivityShape;
      RightSymbolPath = &style.PersonShape;
      MainHint = "Activity";
      break;
    case LET_PROJECT:
      MainSymbolFill = style.ColorQZK_Dark;
      MainSymbolPath = &style.ProjectShapeCircle;
      MainHint = "Project";
      break;
    case LET_ACTGROUP:
      MainSymbolFill = style.ColorQZK_Dark;
      MainSymbolPath = &style.GroupShapeCircle;
      MainHint = "Activity Group";
      break;
    case LET_EXTACT:
      MainSymbolFill = style.ColorQZK_Dark;
      MainSymbolPath = &style.ExtActShape;
      MainHint = "External Activity";
      break;
    case LET_DISCRISK:
      MainSymbolFill = style.ColorQZK_Dark;
      MainSymbolPath = &style.DiskRiskShapeCircle;
      MainHint = "Discrete Risk";
      break;
    case LET_PERSON: {
      MainSymbolFill = style.ColorQZK_Dark;
      const auto* person = dynamic_cast<const INorvanePersonsItem*>(FItem.get());
      // The flags are tested in the order vacant, imaginary, team, here and for the hint below, so
      // a vacant team gets the unassigned symbol and the vacant hint.
      MainSymbolPath = person->GetVacant()      ? &style.UnassignedPersonShape
                       : person->GetImaginary() ? &style.ImaginaryPersonShape
                       : person->GetTeam()      ? &style.TeamPersonShape
                                                : &style.PersonShape;
      MainHint = person->GetVacant()      ? "Vacant Developer"
                 : person->GetImaginary() ? "Imaginary - a developer placeholder"
                 : person->GetTeam()      ? "Team"
                 : person->GetDeveloper() ? "Developer"
                                          : "Person";
      break;
    }
    default:
      MainSymbolFill = style.ColorQZK_Dark;
      MainSymbolPath = nullptr;
      break;
  }
}

// Closing reaches all levels below, while opening shows only the direct children. Those children
// stay collapsed themselves, so the tree opens one level at a time.
void TQuillon_LumioElement::SetCollapsed(bool Value) {
  FCollapsed = Value;
  for (const auto& child : ChildElements) {
    // Stored in the flag as well as applied, because UpdateItemDisplay works out the row's height
    // again from HiddenByCollapse and HiddenByIsDone. Setting only the height would be undone by
    // the next refresh.
    child->HiddenByCollapse = Value;
    if (Value) {
      child->SetRowHidden(true);
      child->SetCollapsed(true);
    } else {
      // Opening the parent must not bring back a row that is hidden because it is done.
      child->SetRowHidden(child->HiddenByIsDone);
    }
  }
  UpdateItemDisplay();
  ExpandArrowVisible = !ChildElements.empty() && FCollapsed;
}

// The early return keeps LookGeneration from advancing when nothing changed. The display is
// refreshed only when the selection is taken away.
void TQuillon_LumioElement::SetSelected(bool Value) {
  if (FSelected == Value) return;
  FSelected = Value;
  ++LookGeneration;
  if (!Value) UpdateItemDisplay();
}

// Gives the bare name, without the path, initials or hours that UpdateItemDisplay puts into
// MainText. A row without an item gives an empty string.
std::string TQuillon_LumioElement::GetName() const {
  const INorvaneDataItem* item = FItem.get();
  switch (ElementType) {
    case LET_PROJECT:
      return static_cast<const INorvaneProjectsItem*>(item)->GetPrjName();
    case LET_ACTGROUP:
      return dynamic_cast<const INorvaneActGroupsItem*>(item)->GetGrpName();
    case LET_ACT:
      return dynamic_cast<const INorvaneActItem*>(item)->GetActName();
    case LET_MILESTONE:
      return dynamic_cast<const INorvaneMilestonesItem*>(item)->GetMilestoneName();
    case LET_EXTACT:
      return dynamic_cast<const INorvaneExtActivityItem*>(item)->GetExtActName();
    case LET_DISCRISK:
      return dynamic_cast<const INorvaneDiscRiskItem*>(item)->GetDiscRiskName();
    case LET_PERSON: {
      const auto* person = dynamic_cast<const INorvanePersonsItem*>(item);
      return person->GetFirstName() + " " + person->GetLastName();
    }
    default:
      return {};
  }
}

// Counts all descendants, hidden ones included, but not the row itself: two children of which one
// has three children give 5.
int32_t TQuillon_LumioElement::CountChildren() const {
  int32_t count = 0;
  for (const auto& child : ChildElements) count += 1 + child->CountChildren();
  return count;
}

// Searches the rows below this one, not the row itself, and gives null with an infinite Distance
// when none is hit. Both edges are exclusive, so a hidden row, with no height or margins, can
// never be hit.
TQuillon_LumioElement* TQuillon_LumioElement::FindElementAt(double& Distance, double Y) const {
  Distance = std::numeric_limits<double>::infinity();
  for (const auto& child : ChildElements) {
    const double top = child->Top;
    if (Y > top && Y < top + child->Height + child->TopMargin + child->BottomMargin) {
      // Distance is measured from the middle of the top margin and height together, without the
      // bottom margin. With Top 100, Height 20 and TopMargin 2 the middle is 111, so a Y of 115
      // gives 4.
      Distance = std::abs(top + (child->Height + child->TopMargin) / 2 - Y);
      return child.get();
    }
    if (!child->Collapsed()) {
      if (TQuillon_LumioElement* hit = child->FindElementAt(Distance, Y)) return hit;
    }
  }
  return nullptr;
}

// Hiding takes away height and both margins, so the row needs no space. Showing restores height
// and top margin only; the bottom margin belongs to UpdateItemDisplay, which adds it for the
// probability plot.
void TQuillon_LumioElement::SetRowHidden(bool Hidden) {
  if (Hidden) {
    Height = 0;
    TopMargin = 0;
    BottomMargin = 0;
  } else {
    Height = kRowHeight;
    TopMargin = Level == 0 ? 6 : 2;
  }
}

void TQuillon_LumioElement::SetDoneState(bool Done) {
  const TQuillon_StyleConfig& style = LumioStyle();
  if (Done) {
    // A done row is hidden only when the view settings ask for it. The flag alone changes no
    // height; that happens when SetRowHidden is next called with it.
    HiddenByIsDone = ViewSettings && ViewSettings->HideReadyElements;
    Fill = style.ColorLumioDoneElementBG;
    MarkedAsDone = true;
  } else {
    Fill = style.ColorPrioListElementBG;
    HiddenByIsDone = false;
    MarkedAsDone = false;
  }
}

// Adds up the open hours of the row and everything below it. In a random simulation activities
// give their scheduled SumFuture, otherwise their expected time left.
float TQuillon_LumioElement::CalcRemainingWork() const {
  const bool randomSim = ViewSettings && ViewSettings->IsRandomSim;
  switch (ElementType) {
    case LET_ACT: {
      if (randomSim) return SumFuture;
      const auto* act = dynamic_cast<const INorvaneActItem*>(FItem.get());
      // Without a random simulation, an activity counts only if its statistics are valid, its
      // status is normal and it is connected to a priority point. Any other activity adds 0.
      const bool counts = act && act->GetStatisticsValid() && act->GetStatus() == ACTSTATUS_NORMAL &&
                          act->GetIsConnectedToPrioPoint();
      return counts ? static_cast<float>(act->GetTimeLeft_Exp()) : 0;
    }
    case LET_DISCRISK: {
      // The risk's probability is a percentage.
      const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(FItem.get());
      // Work under a risk counts only if the risk is expected to fail. With 8 and 4 hours beside a
      // risk of 40 percent that has 10 hours below it, the sum is 12; at 51 percent it is 22. In a
      // random simulation the children are always added up.
      if (!randomSim && (!risk || risk->GetRiskProbability() <= 50)) return 0;
      break;
    }
    default:
      break;
  }
  float hours = 0;
  for (const auto& child : ChildElements) hours += child->CalcRemainingWork();
  return hours;
}

void TQuillon_LumioElement::UpdateItemDisplay() {
  // Children go first, because a group reads their MarkedAsDone below. In the other order it would
  // show the state of the previous refresh.
  for (const auto& child : ChildElements) child->UpdateItemDisplay();
  const TQuillon_StyleConfig& style = LumioStyle();
  const INorvaneDataItem* item = FItem.get();
  // Cleared here and set again at the end, so the plot's space disappears once the plot is
  // switched off.
  BottomMargin = 0;
  switch (ElementType) {
    case LET_PROJECT: {
      const auto* project = static_cast<const INorvaneProjectsItem*>(item);
      MainText = project->GetPrjName() + " [" + (PersonItem ? PersonItem->GetInitials() : std::string()) + "]";
      RightText = LumioHoursText(SumFuture);
      RightHint = "Scheduled work for project";
      MainSymbolFill = ViewSettings ? ViewSettings->GetProjectColor(project->GetPrjID()) : style.ColorQZK_Grey;
      MarkedAsDone = false;
      WarningTriangleVisible = project->GetSchedulerError() != 0;
      break;
    }
    case LET_ACTGROUP: {
      const auto* group = dynamic_cast<const INorvaneActGroupsItem*>(item);
      MainText = group->GetGrpName();
      RightText = LumioHoursText(CalcRemainingWork());
      RightHint = "Scheduled work for project";
      MainSymbolFill = static_cast<uint32_t>(group->GetColour());
      // The group is done when no child is open. One without children therefore counts as done,
      // and is hidden if done rows are hidden.
      bool allDone = true;
      for (const auto& child : ChildElements) allDone = allDone && child->MarkedAsDone;
      SetDoneState(allDone);
      WarningTriangleVisible = group->GetSchedulerError() != 0;
      break;
    }
    case LET_ACT: {
      const auto* act = dynamic_cast<const INorvaneActItem*>(item);
      MainText = LumioQuotedName(act->GetActName(), PTNode.get());
      RightText = PersonItem ? PersonItem->GetInitials() : std::string();
      RightHint = PersonItem ? PersonItem->GetFirstName() + " " + PersonItem->GetLastName() : std::string();
      if (PersonItem) RightSymbolFill = LumioPersonColour(PersonItem.get());
      const uint32_t groupColour = LumioParentGroupColour(PTNode.get());
      // An open activity that nothing scheduled waits for is crossed out.
      const bool unscheduled = act->GetStatus() == ACTSTATUS_NORMAL && !act->GetIsConnectedToBeScheduled();
      MainSymbolPath = unscheduled ? &style.ActivityShapeX : &style.ActivityShape;
      MainHint = unscheduled                                      ? "Activity (not scheduled)"
                 : act->GetStatus() == ACTSTATUS_COMPLEBUTRISK ? "Activity (Completed, but risk for additional work. )"
                 : act->GetStatus() == ACTSTATUS_COMPLETED     ? "Activity (Completed)"
                                                               : "Activity";
      // An ongoing activity is dark whatever its group. The group's colour comes next, and the
      // default is used when there is none.
      MainSymbolFill = act->GetStatus() == ACTSTATUS_ONGOING ? style.ColorQZK_Dark
                       : groupColour != 0                    ? groupColour
                                                             : style.ColorQZK_DefaultAct;
      // Only full completion counts as done. An activity completed with a risk of additional work
      // keeps the look of an open row and stays visible.
      SetDoneState(act->GetStatus() == ACTSTATUS_COMPLETED);
      WarningTriangleVisible = act->GetSchedulerError() != 0;
      break;
    }
    case LET_MILESTONE: {
      const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(item);
      MainText = LumioQuotedName(milestone->GetMilestoneName(), PTNode.get());
      // Only a top-level milestone takes its project's colour, and only in project colour mode.
      // Elsewhere the colour tells start points from other milestones.
      MainSymbolFill = Level == 0 && ViewSettings && ViewSettings->ColorMode == LECOLOR_PROJECT
                           ? ViewSettings->GetProjectColor(milestone->GetPrjId())
                       : milestone->GetStartpoint() ? style.StartpointColor
                                                    : style.MilestoneShapeColor;
      RightText.clear();
      // Only a deadline connected to something to be scheduled has a forecast. One without that
      // connection gets a question mark, and a start point shows its date in the hint only.
      if (milestone->GetDeadline() && milestone->GetIsConnectedToBeScheduled()) {
        const float probability = milestone->GetDeadlineProbability();
        // A value of -1 means that there is no probability, so the dates are compared instead. A
        // passed deadline reads "Late". Otherwise an expected date 12.7 days after the deadline
        // gives "+12 d", since part days are dropped, and a delay of less than a day gives "+0 d".
        // An expected date on or before the deadline leaves the text empty.
        if (probability == -1) {
          const TDateTime today = Today();
          if (today > milestone->GetDeadlineDate()) {
            RightText = "Late";
          } else if (milestone->GetDateDone_Exp() > milestone->GetDeadlineDate()) {
            RightText = "+" +
                        std::to_string(static_cast<int64_t>(
                            std::floor(milestone->GetDateDone_Exp() - milestone->GetDeadlineDate()))) +
                        " d";
          }
        } else {
          RightText = FormatFloat(probability * 100.0, 0) + " %";
        }
        RightHint = FormatDisplayDate(milestone->GetDeadlineDate());
      } else if (milestone->GetDeadline()) {
        RightText = "?";
        RightHint = FormatDisplayDate(milestone->GetDeadlineDate()) + " (Abandoned - not scheduled)";
      } else if (milestone->GetStartpoint()) {
        RightHint = FormatDisplayDate(milestone->GetDeadlineDate());
      }
      // Reaching a tollgate is not enough: it must also be passed before the row counts as done.
      SetDoneState(milestone->GetMilestoneReached() && (!milestone->GetTollgate() || milestone->GetTollgatePassed()));
      WarningTriangleVisible = milestone->GetSchedulerError() != 0;
      break;
    }
    case LET_EXTACT: {
      const auto* ext = dynamic_cast<const INorvaneExtActivityItem*>(item);
      MainText = LumioQuotedName(ext->GetExtActName(), PTNode.get());
      RightText.clear();
      const uint32_t groupColour = LumioParentGroupColour(PTNode.get());
      MainSymbolFill = groupColour != 0 ? groupColour : style.ColorQZK_Dark;
      SetDoneState(ext->GetReady());
      WarningTriangleVisible = ext->GetSchedulerError() != 0;
      break;
    }
    case LET_DISCRISK: {
      const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(item);
      MainText = LumioQuotedName(risk->GetDiscRiskName(), PTNode.get());
      RightText = risk->GetRiskResolved() ? std::string(risk->GetRiskResult() ? "Failed" : "OK")
                                          : FormatFloat(risk->GetRiskProbability(), 0) + " %";
      // A failed risk is resolved but stays open, so that its row and the work below it remain
      // visible when done rows are hidden.
      SetDoneState(risk->GetRiskResolved() && !risk->GetRiskResult());
      break;
    }
    case LET_PERSON: {
      const auto* person = dynamic_cast<const INorvanePersonsItem*>(item);
      MainText = person->GetFirstName() + " " + person->GetLastName() + " (" + person->GetInitials() + ")";
      RightText = LumioHoursText(SumFuture);
      RightHint = "Scheduled work";
      MainSymbolFill = LumioPersonColour(person);
      MarkedAsDone = false;
      WarningTriangleVisible = person->GetSchedulerError() != 0;
      break;
    }
    default:
      break;
  }
  // Comes after the switch, because SetDoneState may just have changed HiddenByIsDone. Either flag
  // is enough to hide the row.
  SetRowHidden(HiddenByIsDone || HiddenByCollapse);
  // The space for the plot is added last, since SetRowHidden clears the bottom margin of a hidden
  // row. DrawFuture takes a positive margin as the sign that the curve is to be painted.
  if (ElementType == LET_MILESTONE && ViewSettings && ViewSettings->ShowProbabilityPlot && IsShown() &&
      !dynamic_cast<const INorvaneMilestonesItem*>(item)->GetStartpoint())
    BottomMargin = kProbabilityPlotHeight;
  ExpandArrowVisible = !ChildElements.empty() && FCollapsed;
}

namespace {

// A share as a whole percentage, halves to even.
std::string LumioPercent(float value) {
  // With the default rounding mode 0.125 gives 12 and 0.375 gives 38, because both end in a half
  // and go to the even neighbour.
  return std::to_string(static_cast<int64_t>(std::nearbyint(static_cast<double>(value) * 100)));
}

}  // namespace

// Needs an up-to-date MarkedAsDone, so UpdateItemDisplay has to run before it.
void TQuillon_LumioElement::ApplyAnalysisColouring() {
  for (const auto& child : ChildElements) child->ApplyAnalysisColouring();
  // Old results are cleared first. A row that is done by now, or that the latest analysis does not
  // cover, then ends up without colour, hint and text.
  AnalysisColour = 0;
  AnalysisHint.clear();
  AnalysisText.clear();
  switch (ElementType) {
    case LET_ACT: {
      if (MarkedAsDone) break;
      const TNorvaneAnalysisType type = NorvaneAnalysis_GetLatestAnalysisType();
      if (type == NAT_CRITICALITY) {
        // A negative criticality means that there is no result for this node, and the row stays
        // uncoloured. Zero is a result and is coloured.
        const float c = NorvaneAnalysis_GetCriticality(PTNode.get());
        if (c >= 0) {
          AnalysisColour = NorvaneAnalysis_CriticalityColor(c);
          AnalysisHint = LumioPercent(c) + " % " + NorvaneAnalysis_GetCriticalityCaption();
        }
      } else if (type == NAT_BOTTLENECK) {
        float days = 0;
        const float b = NorvaneAnalysis_GetBottleneckResult(PTNode.get(), days);
        // Bottleneck results may be negative, so the limit for having no result lies at -99 and
        // not at 0. A result of -0.2 is coloured and its hint starts with "-20 %".
        if (b > -99) {
          AnalysisColour = NorvaneAnalysis_BottleneckColor(b);
          AnalysisHint = LumioPercent(b) + " % with difference of " +
                         std::to_string(static_cast<int64_t>(std::nearbyint(days))) +
                         " days: " + NorvaneAnalysis_GetBottleneckCaption();
        }
      }
      break;
    }
    case LET_EXTACT: {
      if (MarkedAsDone || NorvaneAnalysis_GetLatestAnalysisType() != NAT_CRITICALITY) break;
      const float c = NorvaneAnalysis_GetCriticality(PTNode.get());
      if (c >= 0) {
        AnalysisColour = NorvaneAnalysis_CriticalityColor(c);
        AnalysisHint = LumioPercent(c) + " % " + NorvaneAnalysis_GetCriticalityCaption();
        AnalysisText = LumioPercent(c) + " % ";
      }
      break;
    }
    case LET_PERSON: {
      // Unlike activities, persons do not depend on the type of the latest analysis. Only a
      // negative value leaves the row uncoloured.
      const float k = NorvaneAnalysis_GetKeyPersonValue(dynamic_cast<const INorvanePersonsItem*>(FItem.get()));
      if (k >= 0) {
        AnalysisColour = NorvaneAnalysis_CriticalityColor(k);
        AnalysisHint = LumioPercent(k) + " % " + NorvaneAnalysis_GetKeyPersonCaption();
        AnalysisText = LumioPercent(k) + " % ";
      }
      break;
    }
    default:
      break;
  }
}

// ---- Painting ----

void TQuillon_LumioElement::DrawFuture(ITimeLineCanvas& Canvas, QPointF Scroll, TimeLineEntries FutureArray,
                                       bool IsRandomSim, const INorvaneModelStore* DR, TimeLineRules Rules,
                                       TDateTime StartDate, float PixelsPerDay, const TDevSchedInstance* Schedule,
                                       TDateTime FirstSimDate) const {
  const TQuillon_StyleConfig& style = LumioStyle();
  // Without view settings the mode falls back to person colours. The project branches below may
  // therefore use ViewSettings without a null test, and this default must not become
  // LECOLOR_PROJECT or LECOLOR_GROUP.
  const TQuillon_LumioElementColor colorMode = ViewSettings ? ViewSettings->ColorMode : LECOLOR_PERSON;
  const auto y = static_cast<float>(CentreY());
  if (FSelected) PaintRowHighlight(style.ColorQZK_Pink, Canvas, Scroll, Top + 3, Height - 2, 0.15f);
  const INorvaneDataItem* item = FItem.get();
  switch (ElementType) {
    case LET_ACT: {
      const auto* act = dynamic_cast<const INorvaneActItem*>(item);
      uint32_t colour = kLumioFixedLightBlue;
      if (colorMode == LECOLOR_GROUP) {
        const uint32_t group = LumioParentGroupColour(PTNode.get());
        colour = group != 0 ? group : style.ColorQZK_Dark;
      } else if (colorMode == LECOLOR_PERSON) {
        colour = LumioPersonColour(PersonItem.get());
      } else if (colorMode == LECOLOR_PROJECT) {
        colour = ViewSettings->GetProjectColor(act->GetPrjId());
      }
      // A negative LastEntryIndex means that the activity has no entries, so there are no work
      // days to paint. The indices refer to FutureArray and must have been set for the array that
      // is passed in.
      if (LastEntryIndex >= 0)
        PaintActivityWorkDays(act->GetActId(), colour, Canvas, Scroll, FutureArray, FirstEntryIndex, y, StartDate,
                              PixelsPerDay, LastEntryIndex);
      if (!IsRandomSim && LastEntryIndex > 0 && static_cast<size_t>(LastEntryIndex) < FutureArray.size())
        PaintDateRangeFrame(colour, Canvas, Scroll, y, StartDate, PixelsPerDay, PossibleStartDate + 1,
                            FutureArray[static_cast<size_t>(LastEntryIndex)].Date);
      if (ViewSettings && ViewSettings->DrawActBoxPlot)
        PaintTimeLineBoxPlot(Canvas, Scroll, nullptr, false, y, StartDate, PixelsPerDay, act->GetDateDone_Exp(),
                             act->GetDateDone_P10(), act->GetDateDone_P25(), act->GetDateDone_P50(),
                             act->GetDateDone_P75(), act->GetDateDone_P90(), 0);
      break;
    }
    case LET_MILESTONE: {
      const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(item);
      if (milestone->GetStartpoint()) {
        PaintSymbolAtDate(Canvas, Scroll, ViewSettings ? ViewSettings->StartpointShape : nullptr, y, StartDate,
                          PixelsPerDay, milestone->GetDeadlineDate());
        break;
      }
      // A deadline shows its symbol on its date; other milestones only their spread.
      const bool deadline = milestone->GetDeadline();
      // The symbol and the last argument go together: a milestone that is no deadline passes no
      // symbol and a date of 0.
      PaintTimeLineBoxPlot(Canvas, Scroll, deadline && ViewSettings ? ViewSettings->DeadlineShape : nullptr, true, y,
                           StartDate, PixelsPerDay, milestone->GetDateDone_Exp(), milestone->GetDateDone_P10(),
                           milestone->GetDateDone_P25(), milestone->GetDateDone_P50(), milestone->GetDateDone_P75(),
                           milestone->GetDateDone_P90(), deadline ? milestone->GetDeadlineDate() : 0);
      if (BottomMargin > 0 && !PreparedDayDataArray.empty()) {
        // The probabilities start at the plan horizon's first day; the painter's columns at the axis's.
        const double shift =
            ViewSettings ? (std::floor(ViewSettings->StartDate) - std::floor(StartDate)) * PixelsPerDay : 0;
        PaintCompletionProbabilityCurve(style.ColorQZK_Green, Canvas, QPointF(Scroll.x() - shift, Scroll.y()),
                                        PreparedDayDataArray, Top + 2 + Height, PixelsPerDay, kProbabilityPlotHeight);
      }
      break;
    }
    case LET_EXTACT: {
      const auto* ext = dynamic_cast<const INorvaneExtActivityItem*>(item);
      uint32_t colour = kLumioFixedLightBlue;
      if (colorMode == LECOLOR_GROUP) {
        const uint32_t group = LumioParentGroupColour(PTNode.get());
        colour = group != 0 ? group : style.ColorQZK_Dark;
      } else if (colorMode == LECOLOR_PERSON) {
        colour = style.ColorQZK_Dark;
      } else if (colorMode == LECOLOR_PROJECT) {
        colour = ViewSettings->GetProjectColor(ext->GetPrjId());
      }
      // A random simulation has drawn dates for this run. Otherwise the line runs from the day
      // after the possible start to the expected completion.
      const TDateTime from = IsRandomSim ? ext->GetSimStartDate() : PossibleStartDate + 1;
      const TDateTime to = IsRandomSim ? ext->GetSimReadyDate() : ext->GetDateDone_Exp();
      PaintDateSpanLine(colour, Canvas, Scroll, y, StartDate, PixelsPerDay, from, to);
      if (ViewSettings && ViewSettings->DrawActBoxPlot)
        PaintTimeLineBoxPlot(Canvas, Scroll, nullptr, false, y, StartDate, PixelsPerDay, ext->GetDateDone_Exp(),
                             ext->GetDateDone_P10(), ext->GetDateDone_P25(), ext->GetDateDone_P50(),
                             ext->GetDateDone_P75(), ext->GetDateDone_P90(), 0);
      break;
    }
    case LET_DISCRISK: {
      const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(item);
      const TimeLineSymbol* fail = ViewSettings ? ViewSettings->DiscRiskFailShape : nullptr;
      const TimeLineSymbol* resolve = ViewSettings ? ViewSettings->DiscRiskResolveShape : nullptr;
      // A risk that went well has only a resolve date and gets one symbol. A failed one gets a
      // line from the failure to its resolution, with a symbol for each.
      if (!risk->GetSimRiskResult())
        PaintSymbolAtDate(Canvas, Scroll, resolve, y, StartDate, PixelsPerDay, risk->GetSimResolvedDate());
      else
        PaintDateSpanWithSymbol(style.ColorQZK_Orange, Canvas, Scroll, fail, resolve, y, StartDate, PixelsPerDay,
                                risk->GetSimResultDate(), risk->GetSimResolvedDate());
      break;
    }
    case LET_PERSON: {
      const auto* person = dynamic_cast<const INorvanePersonsItem*>(item);
      const int32_t personId = person->GetPersonID();
      // The busy probability is painted only when the caller passes a schedule, and FirstSimDate
      // has a use only then. It comes before the rule bars and work days, so that these are not
      // covered by it.
      if (Schedule)
        PaintDeveloperBusyProbability(
            personId,
            colorMode == LECOLOR_FIXED ? style.ColorTimelineAvailabilityBase : style.ColorTimelineAvailabilityMixed,
            Canvas, Scroll, Schedule, y, StartDate, PixelsPerDay, Height, FirstSimDate);
      if (DR) PaintPersonScheduleRuleBars(personId, Canvas, Scroll, Rules, y, StartDate, PixelsPerDay);
      // One colour is enough for person and fixed mode, so a single call with project 0 paints the
      // work. The other modes need a call per project to give each its colour, and without a store
      // there is no project list to go through.
      if (colorMode == LECOLOR_PERSON || colorMode == LECOLOR_FIXED || !DR) {
        const uint32_t colour = colorMode == LECOLOR_FIXED ? style.ColorTimelineScheduled : LumioPersonColour(person);
        PaintDeveloperWorkDays(personId, 0, colour, Canvas, Scroll, FutureArray, y, StartDate, PixelsPerDay);
      } else {
        for (const auto& project : DR->GetProjectsList()) {
          // In these modes, work of projects that are neither active nor ongoing is left out of
          // the person's row.
          if (!project || (project->GetPrjStatus() != PRJSTATUS_ACTIVE && project->GetPrjStatus() != PRJSTATUS_ONGOING))
            continue;
          PaintDeveloperWorkDays(personId, project->GetPrjID(), ViewSettings->GetProjectColor(project->GetPrjID()),
                                 Canvas, Scroll, FutureArray, y, StartDate, PixelsPerDay);
        }
      }
      break;
    }
    case LET_PROJECT: {
      const auto* project = static_cast<const INorvaneProjectsItem*>(item);
      const uint32_t colour = colorMode == LECOLOR_PROJECT ? ViewSettings->GetProjectColor(project->GetPrjID())
                                                           : style.ColorTimelineScheduled;
      PaintProjectWorkLoad(project->GetPrjID(), colour, Canvas, Scroll, FutureArray, 0, y, StartDate, PixelsPerDay,
                           kRowHeight);
      break;
    }
    case LET_ACTGROUP: {
      const auto* group = dynamic_cast<const INorvaneActGroupsItem*>(item);
      const uint32_t colour = colorMode == LECOLOR_PROJECT ? ViewSettings->GetProjectColor(group->GetPrjId())
                              : colorMode == LECOLOR_GROUP ? static_cast<uint32_t>(group->GetColour())
                                                           : style.ColorTimelineScheduled;
      // PreparedDayDataArray starts at the plan horizon's first day; the painter's at the axis's.
      const double shift =
          ViewSettings ? (std::floor(ViewSettings->StartDate) - std::floor(StartDate)) * PixelsPerDay : 0;
      PaintDailyWorkLoad(colour, Canvas, QPointF(Scroll.x() - shift, Scroll.y()), PreparedDayDataArray, y, PixelsPerDay,
                         kRowHeight);
      break;
    }
    default:
      break;
  }
  if (Level == 0) PaintRowBaseLine(Canvas, Scroll, Top - 4, 6);
}

void TQuillon_LumioElement::DrawDependencies(ITimeLineCanvas& Canvas, QPointF Scroll, TDateTime StartDate,
                                             float PixelsPerDay) const {
  // Returns before BeginScene, so that each scene begun is also ended. The checks in the loop skip
  // a single line and do not leave the method, for the same reason.
  if (!FSelected) return;
  Canvas.BeginScene();
  for (const auto& line : DependencyInfo) {
    // A line needs both rows, both dates and its dependency node. Dates of 0 or below count as not
    // set, so UpdateDependencyInfo has to run before the lines can appear.
    if (line->SourceDate <= 0 || line->TargetDate <= 0 || !line->Source || !line->Target || !line->DepNode) continue;
    const auto& dependency = line->DepNode->GetDependecyItem();
    if (!dependency) continue;
    PaintDependencyLines(0x40000000, Canvas, Scroll, *dependency, StartDate, PixelsPerDay, 2, line->SourceDate,
                         line->TargetDate, line->Source->Top, line->Target->Top, line->Source->Height,
                         line->Target->Height, kRowHeight);
  }
  Canvas.EndScene();
}

// Refreshes this row's lines and those of all rows below it, so calling it on the top rows is
// enough. Call it again when the entries or the simulation mode change, since painting uses the
// stored dates.
void TQuillon_LumioElement::UpdateDependencyInfo(TimeLineEntries FutureArray, bool IsRandomSim) {
  for (const auto& line : DependencyInfo) line->UpdateDates(FutureArray, IsRandomSim);
  for (const auto& child : ChildElements) child->UpdateDependencyInfo(FutureArray, IsRandomSim);
}

// Drops only this row's lines; unlike the update, it does not go down to the children. Lines hold
// pointers to other rows, so before rows are removed one by one, the rows that stay must be
// cleared too.
void TQuillon_LumioElement::ClearDependencyInfo() { DependencyInfo.clear(); }

}  // namespace quillon
