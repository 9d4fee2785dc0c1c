// The hover texts of the resource timeline's rows (TQuillon_LumioElementPopulation::GetBubbleText).
// Called on the main thread when the pointer rests over a row's band; each call looks up the names
// it needs once, so its cost is one pass over the day's entries and the registry's lists.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/DisplayDateText.h"
#include "core/FormatSettings.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"

namespace quillon {

namespace {

// Builds the hover text for one timeline row and one date. GetBubbleText narrows the sorted entry
// array to the hovered day, then branches on the row's kind. Projects and groups list the day's
// work. Activities and persons show either that work or a simulated probability, and milestones,
// external activities and risks show scheduler or simulation results. BubbleNames turns the ids in
// the entries into names and is built only in branches that list work. Text is appended to the
// caller's lines, and the return value says whether there is something to show.
std::string BubbleHours(double hours) { return FormatFloat(hours, 2, DigitGrouping::Thousands); }
std::string BubblePercent(double share) { return FormatFloat(share * 100.0, 0, DigitGrouping::Thousands) + " %"; }

// The lines of a done probability p (0 to 1) at the hovered day.
void AddDoneProbabilityLines(std::vector<std::string>& lines, float p) {
  // p is a share, so 0.25 is shown as 25 with a percent sign. Callers must filter out negative
  // values first, because those mean that there is no probability.
  lines.push_back(BubblePercent(p));
  lines.push_back("probability of being");
  lines.push_back("completed by this date.");
}

// The entries of one day: those dated on Date's day, found by bisection in the sorted array.
std::span<const TNorvaneTimeEntryReference> EntriesOfDay(const TNorvaneTimeDataReferenceArray& entries,
                                                         TDateTime date) {
  // Dates count days, with the time of day as the fraction. For a date of 45000.6 the search
  // starts at 45000, skips an entry at 44999.9, takes those at 45000.0 and 45000.75 and stops at
  // 45001.0. The array must be sorted by Date, or the bisection misses entries.
  const TDateTime day = std::floor(date);
  const auto first = std::lower_bound(entries.begin(), entries.end(), day,
                                      [](const TNorvaneTimeEntryReference& e, TDateTime d) { return e.Date < d; });
  auto last = first;
  while (last != entries.end() && std::floor(last->Date) == day) ++last;
  // The span only views the array and copies nothing, so it must not be used after the array
  // changes. A day without entries gives an empty span.
  return {first, last};
}

// Names by id, taken once per hover text.
struct BubbleNames {
  std::unordered_map<int32_t, std::shared_ptr<INorvaneActItem>> Acts;
  std::unordered_map<int32_t, std::shared_ptr<INorvanePersonsItem>> Persons;
  std::unordered_map<int32_t, std::string> Projects;

  // Without a store the maps stay empty, and the lookups then give empty names or a null person.
  // If an id occurs twice, emplace keeps the first item.
  explicit BubbleNames(const INorvaneModelStore* store) {
    if (!store) return;
    for (const auto& act : store->GetActList())
      if (act) Acts.emplace(act->GetActId(), act);
    for (const auto& person : store->GetPersonsList())
      if (person) Persons.emplace(person->GetPersonID(), person);
    for (const auto& project : store->GetProjectsList())
      if (project) Projects.emplace(project->GetPrjID(), project->GetPrjName());
  }
  std::string ActName(int32_t id) const {
    const auto it = Acts.find(id);
    return it == Acts.end() ? std::string() : it->second->GetActName();
  }
  // The pointer is kept alive by the shared pointers in Persons, so use it only while this
  // BubbleNames exists. It is null for an unknown id.
  const INorvanePersonsItem* Person(int32_t id) const {
    const auto it = Persons.find(id);
    return it == Persons.end() ? nullptr : it->second.get();
  }
  std::string Initials(int32_t id) const {
    const INorvanePersonsItem* person = Person(id);
    return person ? person->GetInitials() : std::string();
  }
};

// Per activity row of the group and its sub-groups: its work on the day.
void AddGroupDayLines(std::vector<std::string>& lines, const TQuillon_LumioElement& group,
                      std::span<const TNorvaneTimeEntryReference> day, const BubbleNames& names) {
  // Walks the tree depth first, so lines follow the order of the rows and not that of the day's
  // entries. Collapsed rows count too, because only the tree is consulted. Children of other kinds
  // are skipped together with whatever hangs under them.
  for (const auto& child : group.ChildElements) {
    if (child->Kind() == LET_ACTGROUP) {
      AddGroupDayLines(lines, *child, day, names);
    } else if (child->Kind() == LET_ACT) {
      const int32_t actId = dynamic_cast<const INorvaneActItem*>(child->Item().get())->GetActId();
      for (const TNorvaneTimeEntryReference& entry : day)
        if (entry.ActId == actId)
          lines.push_back(BubbleHours(entry.Work) + " h on " + names.ActName(actId) + " by " +
                          names.Initials(entry.PersonId));
    }
  }
}

}  // namespace

// Lines is appended to and not cleared here. Some branches add the title before they know whether
// anything follows, so after a false result the caller must ignore what was added.
bool TQuillon_LumioElementPopulation::GetBubbleText(const TQuillon_LumioElement* Row, std::vector<std::string>* Lines,
                                                    TDateTime Date, float PixelsPerDay) const {
  if (!Row || !Lines) return false;
  std::vector<std::string>& lines = *Lines;
  const INorvaneDataItem* item = Row->Item().get();
  const auto day = EntriesOfDay(futureArray_, Date);
  switch (Row->Kind()) {
    case LET_PROJECT: {
      const BubbleNames names(dr_.get());
      const auto* project = static_cast<const INorvaneProjectsItem*>(item);
      lines.push_back(project->GetPrjName());
      // The title is remembered by index, because later push_back calls may move the strings and
      // would leave a reference dangling. The total is known only after the loop: entries of 3 and
      // 4.5 hours add 7.5 hours to the title.
      const size_t first = lines.size() - 1;
      double total = 0;
      for (const TNorvaneTimeEntryReference& entry : day) {
        if (entry.PrjId != project->GetPrjID()) continue;
        lines.push_back(BubbleHours(entry.Work) + " h on " + names.ActName(entry.ActId) + " by " +
                        names.Initials(entry.PersonId));
        total += entry.Work;
      }
      if (total > 0)
        lines[first] += " (" + BubbleHours(total) + " h)";
      else
        lines.push_back("No work this day.");
      return true;
    }
    case LET_ACTGROUP: {
      // Both dates are cut to whole days before subtracting, so the time of day cannot shift the
      // index: a start of 100.5 and a date of 102.2 give 2. Days outside the prepared array return
      // false before any line is added.
      const auto index = static_cast<int64_t>(std::floor(Date) - std::floor(viewSettings_->StartDate));
      if (index < 0 || index >= static_cast<int64_t>(Row->PreparedDayDataArray.size())) return false;
      const BubbleNames names(dr_.get());
      lines.push_back(dynamic_cast<const INorvaneActGroupsItem*>(item)->GetGrpName());
      const float hours = Row->PreparedDayDataArray[static_cast<size_t>(index)];
      if (hours > 0) {
        const size_t first = lines.size() - 1;
        AddGroupDayLines(lines, *Row, day, names);
        lines[first] += " (" + BubbleHours(hours) + " h)";
      } else {
        lines.push_back("No work this day.");
      }
      return true;
    }
    case LET_ACT: {
      const auto* act = dynamic_cast<const INorvaneActItem*>(item);
      lines.push_back(act->GetActName());
      bool any = false;
      // Below 7 pixels per day, or with box plots off, the day's work is listed. With box plots
      // on, the done probability follows only if no work was listed, so at 10 pixels per day it is
      // shown directly.
      if (PixelsPerDay < 7 || !viewSettings_->DrawActBoxPlot) {
        const BubbleNames names(dr_.get());
        for (const TNorvaneTimeEntryReference& entry : day) {
          if (entry.ActId != act->GetActId()) continue;
          const INorvanePersonsItem* person = names.Person(entry.PersonId);
          lines.push_back(BubbleHours(entry.Work) + " h by " +
                          (person ? person->GetFirstName() + " " + person->GetLastName() : std::string()));
          any = true;
        }
      }
      if (!any && viewSettings_->DrawActBoxPlot && SchedulerResultsReadable()) {
        const float p = scheduler_->GetDonePropabilityForItem(act, Date);
        if (p >= 0) {
          AddDoneProbabilityLines(lines, p);
          any = true;
        }
      }
      return any;
    }
    case LET_MILESTONE: {
      const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(item);
      if (milestone->GetStartpoint()) {
        lines.push_back(milestone->GetMilestoneName());
        lines.push_back("Startpoint");
        lines.push_back(FormatDisplayDate(milestone->GetDeadlineDate()));
        return true;
      }
      // Unreadable results are mapped to -1, the same as having no probability, so one test below
      // covers both and the scheduler is not touched in that state.
      const float p = SchedulerResultsReadable() ? scheduler_->GetDonePropabilityForItem(milestone, Date) : -1.0f;
      if (p >= 0) {
        lines.push_back(milestone->GetMilestoneName());
        AddDoneProbabilityLines(lines, p);
        return true;
      }
      // The plain deadline date is only a stand-by until the scheduler has run. After a run, a
      // milestone without a probability gives no bubble.
      if (milestone->GetDeadline() && !(scheduler_ && scheduler_->HasBeenRun())) {
        lines.push_back("Deadline");
        lines.push_back(FormatDisplayDate(milestone->GetDeadlineDate()));
        return true;
      }
      return false;
    }
    case LET_EXTACT: {
      const auto* ext = dynamic_cast<const INorvaneExtActivityItem*>(item);
      const float p = SchedulerResultsReadable() ? scheduler_->GetDonePropabilityForItem(ext, Date) : -1.0f;
      // Leaves before the name is added, so Lines is untouched in this case.
      if (p < 0) return false;
      lines.push_back(ext->GetExtActName());
      AddDoneProbabilityLines(lines, p);
      return true;
    }
    case LET_DISCRISK: {
      const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(item);
      lines.push_back("Discrete Risk \"" + risk->GetDiscRiskName() + "\"");
      if (risk->GetRiskResolved()) {
        if (risk->GetRiskResult()) {
          lines.push_back("Risk has FAILED");
          lines.push_back("Simulated resolve: " + FormatDisplayDate(risk->GetSimResolvedDate()));
        } else {
          lines.push_back("Risk resolved as OK");
        }
        return true;
      }
      // An unresolved risk follows the drawn outcome in a random simulation, and otherwise its
      // percentage: 50 still counts as OK, 51 as a failure. CalcRemainingWork uses the same limit.
      const bool ok = isRandomSim_ ? !risk->GetSimRiskResult() : risk->GetRiskProbability() <= 50;
      if (ok) {
        lines.push_back("Simulated as OK");
        lines.push_back("Resolved: " + FormatDisplayDate(risk->GetSimResolvedDate()));
      } else {
        lines.push_back("Simulated as failure");
        lines.push_back("Failed: " + FormatDisplayDate(risk->GetSimResultDate()));
        lines.push_back("Resolved: " + FormatDisplayDate(risk->GetSimResolvedDate()));
      }
      return true;
    }
    case LET_PERSON: {
      const auto* person = dynamic_cast<const INorvanePersonsItem*>(item);
      lines.push_back(person->GetFirstName() + " " + person->GetLastName());
      // In availability mode, after a run: the share of simulations in which the person is busy.
      TDateTime firstSimDate = 0;
      const TDevSchedInstance* busy =
          viewSettings_->ShowAvailability && PixelsPerDay > 7 ? BusyCounts(firstSimDate) : nullptr;
      if (busy) {
        // Counts whole days from the first simulated day, which BusyCounts fills in. Dates before
        // it or past the schedule's length give no bubble.
        const double dayOffset = std::floor(Date) - std::floor(firstSimDate);
        if (dayOffset < 0 || dayOffset >= busy->GetScheduleLength()) return false;
        const int32_t index = busy->FindDevIndex(person->GetPersonID());
        const auto dayIndex = static_cast<size_t>(dayOffset);
        // A person who is missing from the schedule, or whose counts end before this day, falls
        // through to the list of entries below. The cast to double keeps the share from becoming
        // an integer division: 3 busy runs of 12 give 25 percent. The lower limit of two runs also
        // rules out a division by zero.
        if (index >= 0 && dayIndex < busy->DevBusyCount(index).size()) {
          // Below two simulations a share says nothing yet.
          lines.push_back(busy->DevBusySimCount < 2 ? std::string("?? %")
                                                    : BubblePercent(static_cast<double>(busy->DevBusyCount(index)[dayIndex]) /
                                                                    busy->DevBusySimCount));
          lines.push_back("probability of having");
          lines.push_back("scheduled work.");
          return true;
        }
      }
      const BubbleNames names(dr_.get());
      bool any = false;
      for (const TNorvaneTimeEntryReference& entry : day) {
        if (entry.PersonId != person->GetPersonID()) continue;
        // The entry carries only the project's id. An unknown project still gets its line, with an
        // empty name.
        const auto project = names.Projects.find(entry.PrjId);
        lines.push_back(BubbleHours(entry.Work) + " h of \"" + names.ActName(entry.ActId) + "\" in " +
                        (project == names.Projects.end() ? std::string() : project->second));
        any = true;
      }
      return any;
    }
    default:
      return false;
  }
}

}  // namespace quillon
