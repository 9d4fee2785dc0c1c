#pragma once

// The rules every scheduling pass must keep, checked from the outside: the placed work (the pass's
// future entries) against the people's day capacity, the dependencies and the completion days.
// Shared by the scheduler's randomized test and bench/schedule_invariants, which runs the same
// checks on as many seeds as asked.
//
// What CheckPlanRecipe runs on one plan (RandomPlanRecipe.h): the expected pass and a few random passes
// (each checked), a short Monte-Carlo run (ordered percentiles), and the same plan with every
// estimate collapsed to its minimum and every open risk certain to fail or to hold, whose random
// passes must all give the expected pass's days. Plain C++ (no test framework); one thread; a
// check seeds the calling thread's random generator.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/support/RandomPlanRecipe.h"

namespace quillon::test {

// What one check met, so that callers can tell that the plans reach what they are meant to cover.
struct TInvariantCounts {
  int64_t Plans = 0;
  int64_t Passes = 0;
  int64_t PersonDays = 0;        // person-days with work whose capacity was checked
  int64_t DependencyChecks = 0;  // dependencies whose order was checked
  int64_t CompletedActivities = 0;
  int64_t FailedPlacements = 0;  // entries that could not be placed, over all passes
  int64_t Imaginary = 0;         // activity-days of imaginary persons checked
  void Add(const TInvariantCounts& Other) {
    Plans += Other.Plans;
    Passes += Other.Passes;
    PersonDays += Other.PersonDays;
    DependencyChecks += Other.DependencyChecks;
    CompletedActivities += Other.CompletedActivities;
    FailedPlacements += Other.FailedPlacements;
    Imaginary += Other.Imaginary;
  }
};

struct TInvariantResult {
  std::vector<std::string> Violations;  // empty when every rule held
  TInvariantCounts Counts;
};

namespace invariants_detail {

constexpr double kEps = 0.01;  // hours: the slack for sums of 32-bit floats

// The work of one activity in a pass, per day ascending.
using TWorkProfile = std::vector<std::pair<int32_t, double>>;

// The first day on which Base plus the work placed up to then exceeds Threshold; -1 when never.
inline int32_t FirstDayBeyond(const TWorkProfile& Work, double Base, double Threshold) {
  double sum = Base;
  for (const auto& [day, hours] : Work) {
    sum += hours;
    if (sum > Threshold + kEps) return day;
  }
  return -1;
}

// The first day on which the work placed reaches Threshold; -1 when never.
inline int32_t FirstDayReaching(const TWorkProfile& Work, double Threshold) {
  double sum = 0;
  for (const auto& [day, hours] : Work) {
    sum += hours;
    if (sum >= Threshold - kEps) return day;
  }
  return -1;
}

class TPassChecker {
 public:
  TPassChecker(const TPlanRecipe& Recipe, const TBuiltPlan& Built, TNorvaneScheduler_SchedulerInstance& Scheduler,
               std::string Pass, TInvariantResult& Result)
      : Recipe(Recipe), Built(Built), S(Scheduler), Tree(Scheduler.ScheduleTree), Pass(std::move(Pass)), Result(Result) {}

  void Check() {
    ++Result.Counts.Passes;
    IndexEntries();
    CollectWork();
    CheckCapacity();
    CheckActivities();
    CheckDependencies();
  }

 private:
  void Fail(const std::string& What) { Result.Violations.push_back("seed " + std::to_string(Recipe.Seed) + ", " + Pass + ": " + What); }
  std::string Name(int32_t Item) const { return ItemName(Recipe, Item); }

  void IndexEntries() {
    EntryOf.assign(Recipe.Items.size(), -1);
    for (size_t i = 0; i < Built.Rows.size(); ++i) {
      for (int32_t e = 0; e < Tree.UsedSchedulables; ++e) {
        if (Tree.Schedulable_Item[static_cast<size_t>(e)] == Built.Rows[i]) EntryOf[i] = e;
      }
    }
  }

  void CollectWork() {
    std::map<int32_t, int32_t> itemOfAct;
    for (size_t i = 0; i < Recipe.Items.size(); ++i) {
      if (Recipe.Items[i].Kind != TRecipeKind::Activity) continue;
      itemOfAct[std::dynamic_pointer_cast<INorvaneActItem>(Built.Rows[i])->GetActId()] = static_cast<int32_t>(i);
    }
    std::map<int32_t, std::map<int32_t, double>> perItem;
    PersonDay.clear();
    ActDay.clear();
    const TDateTime start = InvariantPlanStart();
    for (const auto& piece : S.DevSched->Future) {
      const int32_t day = static_cast<int32_t>(std::lround(piece.Date - start));
      const auto found = itemOfAct.find(piece.ActId);
      if (found == itemOfAct.end()) {
        Fail("work of an unknown activity id " + std::to_string(piece.ActId));
        continue;
      }
      perItem[found->second][day] += piece.Time;
      PersonDay[{S.DevSched->FindDevIndex(piece.DevId), day}] += piece.Time;
      ActDay[{found->second, day}] += piece.Time;
      if (!(piece.Time > 0)) Fail(Name(found->second) + " has an entry of " + std::to_string(piece.Time) + " h");
    }
    Work.assign(Recipe.Items.size(), {});
    for (const auto& [item, days] : perItem) {
      for (const auto& [day, hours] : days) Work[static_cast<size_t>(item)].emplace_back(day, hours);
    }
  }

  // No normal person works more than a day's capacity; an imaginary person's activities each at most.
  void CheckCapacity() {
    for (const auto& [key, hours] : PersonDay) {
      const auto [person, day] = key;
      if (person < 0) {
        Fail("work for somebody who is no person of the schedule");
        continue;
      }
      if (S.DevSched->IsDevImaginary(person)) continue;
      ++Result.Counts.PersonDays;
      const double capacity = S.DevSched->DevScheduledAvailability(person)[static_cast<size_t>(day)];
      if (hours > capacity + kEps) {
        Fail(PersonName(Recipe, person) + " works " + std::to_string(hours) + " h on day " + std::to_string(day) +
             " of " + std::to_string(capacity) + " h");
      }
    }
    for (const auto& [key, hours] : ActDay) {
      const auto [item, day] = key;
      const int32_t entry = EntryOf[static_cast<size_t>(item)];
      if (entry < 0) continue;
      const int32_t person = Tree.Schedulable[static_cast<size_t>(entry)].DevIdx;
      if (person < 0 || !S.DevSched->IsDevImaginary(person)) continue;
      ++Result.Counts.Imaginary;
      const double capacity = S.DevSched->DevScheduledAvailability(person)[static_cast<size_t>(day)];
      if (hours > capacity + kEps) {
        Fail(Name(item) + " of imaginary " + PersonName(Recipe, person) + " works " + std::to_string(hours) + " h on day " +
             std::to_string(day) + " of " + std::to_string(capacity) + " h");
      }
    }
  }

  // The work recorded is the work counted as placed, all of it when the activity is done, and an
  // activity is done on its last day of work.
  void CheckActivities() {
    for (size_t i = 0; i < Recipe.Items.size(); ++i) {
      if (Recipe.Items[i].Kind != TRecipeKind::Activity) continue;
      const auto item = static_cast<int32_t>(i);
      const TWorkProfile& work = Work[i];
      double placed = 0;
      for (const auto& piece : work) placed += piece.second;
      const int32_t entry = EntryOf[i];
      if (entry < 0) {
        if (!work.empty()) Fail(Name(item) + " is not in the schedule but has work");
        continue;
      }
      const auto& e = Tree.Schedulable[static_cast<size_t>(entry)];
      if (Tree.Schedulable_Errors[static_cast<size_t>(entry)] != 0) ++Result.Counts.FailedPlacements;
      const double slack = kEps + 1e-5 * e.TimeToSchedule;
      if (std::fabs(placed - e.TimeScheduled) > slack) {
        Fail(Name(item) + " has " + std::to_string(placed) + " h of work recorded against " +
             std::to_string(e.TimeScheduled) + " h placed");
      }
      if (e.DayCompleted < 0) continue;
      ++Result.Counts.CompletedActivities;
      if (std::fabs(placed - e.TimeToSchedule) > slack) {
        Fail(Name(item) + " is done with " + std::to_string(placed) + " h of " + std::to_string(e.TimeToSchedule) + " h");
      }
      if (!work.empty() && work.back().first != e.DayCompleted) {
        Fail(Name(item) + " is done on day " + std::to_string(e.DayCompleted) + " but works until day " +
             std::to_string(work.back().first));
      }
    }
  }

  // The day from which a dependency's source lets its target go on, before any hand-over day:
  // kNone when it never holds it back, kNever when its condition did not come in this pass. A
  // source offset is reached on the day the source's work reaches it, and lets the target go on
  // from the next day (or from the source's completion day, when that is the same day).
  static constexpr int32_t kNone = -2;
  static constexpr int32_t kNever = -3;
  int32_t ConditionDay(const TRecipeDependency& D, int32_t Source) const {
    const auto s = static_cast<size_t>(Source);
    const auto& source = Tree.Schedulable[s];
    const int32_t done = source.DayCompleted;
    const int32_t doneOrNever = done >= 0 ? done : kNever;
    const TRecipeItem& item = Recipe.Items[static_cast<size_t>(D.Source)];
    const auto reached = [&](double Threshold) {
      const int32_t day = FirstDayReaching(Work[static_cast<size_t>(D.Source)], Threshold);
      if (day < 0) return doneOrNever;
      return done >= 0 ? std::min(day + 1, done) : day + 1;
    };
    switch (D.SourceType) {
      case DEPENDENCY_RISK:
        return kNone;
      case DEPENDENCY_RISKFAILED:
        // A risk resolved as failed before day 0: its failure is known already.
        if (item.Resolved) return kNone;
        return Tree.Schedulable_RiskDayResolved[s] >= 0 ? Tree.Schedulable_RiskDayResolved[s] : kNever;
      case DEPENDENCY_ACT_COMPLETE: {
        if (item.Kind != TRecipeKind::Activity || D.SourceOffset <= 0) return doneOrNever;
        const double threshold = source.TimeToSchedule - D.SourceOffset;
        if (threshold <= kEps) return kNone;
        return reached(threshold);
      }
      case DEPENDENCY_ACT_START: {
        // The target waits until more than SourceOffset hours of the source are done, reported
        // work included: only reported work beyond the offset never held it back. Otherwise it may
        // go on from the day after the source's work reaches the offset, and without one (or with
        // one that reported work just reaches) from the day after the source's first work.
        if (item.Kind != TRecipeKind::Activity) return doneOrNever;
        if (item.Reported > D.SourceOffset + kEps) return kNone;
        return reached(std::max(D.SourceOffset - item.Reported, 0.0));
      }
      case DEPENDENCY_NONE:
        return kNever;
      default:
        return doneOrNever;
    }
  }

  // The first day of the target's work that waits for the dependency; -1 when none.
  int32_t WaitingDay(const TRecipeDependency& D, int32_t Target) const {
    const auto& target = Tree.Schedulable[static_cast<size_t>(Target)];
    const TRecipeItem& item = Recipe.Items[static_cast<size_t>(D.Target)];
    switch (item.Kind) {
      case TRecipeKind::Activity: {
        const TWorkProfile& work = Work[static_cast<size_t>(D.Target)];
        if (work.empty()) {
          // Nothing to place: done at once unless its target end still waits for the source.
          if (target.TimeToSchedule > 0 || target.DayCompleted < 0) return -1;
          if (D.TargetOffset > 0 && D.TargetType == DEPENDENCY_ACT_COMPLETE) return -1;
          if (D.TargetOffset > 0 && D.TargetType == DEPENDENCY_ACT_START && item.Reported < D.TargetOffset) return -1;
          return target.DayCompleted;
        }
        if (D.TargetType == DEPENDENCY_ACT_START && D.TargetOffset > 0) {
          return FirstDayBeyond(work, item.Reported, D.TargetOffset);
        }
        if (D.TargetType == DEPENDENCY_ACT_COMPLETE && D.TargetOffset > 0) {
          return target.TimeToSchedule > D.TargetOffset + kEps ? work.front().first : -1;
        }
        return work.front().first;
      }
      case TRecipeKind::Milestone:
        return target.DayCompleted == kNorvaneScheduler_FailedDay ? -1 : target.DayCompleted;
      case TRecipeKind::External:
        return target.TimeToSchedule < 0 ? -1 : target.DayCompleted;
      case TRecipeKind::Risk:
        if (item.Resolved || D.TargetType != DEPENDENCY_RISK) return -1;
        return Tree.Schedulable_RiskDayResolved[static_cast<size_t>(Target)];
      default:
        return -1;
    }
  }

  // A day more when the work changes hands: to an external activity, or to an activity from a
  // milestone, risk, external activity or another person's activity.
  int32_t HandOver(const TRecipeDependency& D, int32_t Source, int32_t Target) const {
    const TRecipeKind kind = Recipe.Items[static_cast<size_t>(D.Target)].Kind;
    if (kind == TRecipeKind::External) return 1;
    if (kind != TRecipeKind::Activity) return 0;
    if (Recipe.Items[static_cast<size_t>(D.Source)].Kind != TRecipeKind::Activity) return 1;
    return Tree.Schedulable[static_cast<size_t>(Source)].DevIdx == Tree.Schedulable[static_cast<size_t>(Target)].DevIdx ? 0 : 1;
  }

  // No target works (or is done) before its sources let it, with the hand-over day. An earlier
  // dependency of the same target from its own person's work, giving the same day, spares the
  // hand-over day of a later one.
  void CheckDependencies() {
    struct Given {
      int32_t Target;
      int32_t Day;
    };
    std::vector<Given> sameDayOwnPerson;
    for (const auto& d : Recipe.Dependencies) {
      const int32_t source = EntryOf[static_cast<size_t>(d.Source)];
      const int32_t target = EntryOf[static_cast<size_t>(d.Target)];
      if (source < 0 || target < 0) continue;
      const int32_t condition = ConditionDay(d, source);
      const int32_t handOver = HandOver(d, source, target);
      if (handOver == 0) {
        // The day the link gives: its condition's day, or the source's completion day (which
        // replaces an earlier day once the target has begun).
        if (condition >= 0) sameDayOwnPerson.push_back({d.Target, condition});
        const int32_t done = Tree.Schedulable[static_cast<size_t>(source)].DayCompleted;
        if (done >= 0) sameDayOwnPerson.push_back({d.Target, done});
        // A source offset that never held the target back still gives the day after a chunk of the
        // source.
        const bool offsetLink = (d.SourceType == DEPENDENCY_ACT_COMPLETE && d.SourceOffset > 0) ||
                                d.SourceType == DEPENDENCY_ACT_START;
        if (condition == kNone && offsetLink) {
          for (const auto& piece : Work[static_cast<size_t>(d.Source)]) sameDayOwnPerson.push_back({d.Target, piece.first + 1});
        }
      }
      const int32_t waiting = WaitingDay(d, target);
      if (waiting < 0 || condition == kNone) continue;
      ++Result.Counts.DependencyChecks;
      const std::string link = Name(d.Source) + " -> " + Name(d.Target) + " (" + DependencyTypeName(d.SourceType) + " " +
                               std::to_string(d.SourceOffset) + " h / " + DependencyTypeName(d.TargetType) + " " +
                               std::to_string(d.TargetOffset) + " h)";
      if (condition == kNever) {
        Fail(link + ": the target goes on from day " + std::to_string(waiting) + " though its source never let it");
        continue;
      }
      if (waiting >= condition + handOver) continue;
      bool spared = false;
      for (const auto& given : sameDayOwnPerson) spared = spared || (given.Target == d.Target && given.Day == condition);
      if (spared && waiting >= condition) continue;
      Fail(link + ": the target goes on from day " + std::to_string(waiting) + ", its source lets it from day " +
           std::to_string(condition) + (handOver > 0 ? " with a hand-over day" : ""));
    }
  }

  const TPlanRecipe& Recipe;
  const TBuiltPlan& Built;
  TNorvaneScheduler_SchedulerInstance& S;
  const TNorvaneScheduler_ScheduleTree& Tree;
  std::string Pass;
  TInvariantResult& Result;
  std::vector<int32_t> EntryOf;
  std::vector<TWorkProfile> Work;
  std::map<std::pair<int32_t, int32_t>, double> PersonDay;
  std::map<std::pair<int32_t, int32_t>, double> ActDay;
};

// A built plan with its project tree and a scheduler prepared the way callers prepare a run.
struct TPreparedPlan {
  explicit TPreparedPlan(const TPlanRecipe& Recipe) : Built(BuildPlanRecipe(Recipe)) {
    Tree = TNorvaneProjectTree::Create(Built.Plan);
    Tree->BuildFullTree();
    Scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(Built.Plan, Tree, InvariantPlanStart());
    auto& s = *Scheduler;
    s.AddAllActivePrioPoints();
    s.SortPrioPoints();
    s.RenumberPriorities();
    s.AllocateScheduleTreeSpace();
    s.SetStartDate(InvariantPlanStart(), Recipe.LostHours);
    s.AllocateScheduleTreeSpace();
    s.BuildScheduleTree();
  }
  // One pass that records its work; the expected durations or random ones.
  void Pass(bool Expected) {
    auto& s = *Scheduler;
    s.DevSched->Future.clear();
    s.DevSched->StoreFuture = true;
    if (Expected) {
      s.SetAllTimeToScheduleToExpected();
    } else {
      s.SetAllTimeToScheduleToRandom();
    }
    s.DevSched->ResetDevSchedules();
    s.ScheduleAll(-1);
  }
  TBuiltPlan Built;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> Scheduler;
};

}  // namespace invariants_detail

// Schedules the plan and checks every rule (see the top of this file). RandomPasses random passes
// are checked one by one; the Monte-Carlo runs use as many passes.
inline TInvariantResult CheckPlanRecipe(const TPlanRecipe& Recipe, int32_t RandomPasses = 3) {
  TInvariantResult result;
  result.Counts.Plans = 1;
  const auto fail = [&](const std::string& What) {
    result.Violations.push_back("seed " + std::to_string(Recipe.Seed) + ": " + What);
  };
  try {
    NorvaneHypoExpDist_SeedThread(Recipe.Seed + 1);
    invariants_detail::TPreparedPlan prepared(Recipe);
    prepared.Pass(true);
    invariants_detail::TPassChecker(Recipe, prepared.Built, *prepared.Scheduler, "expected pass", result).Check();
    for (int32_t k = 0; k < RandomPasses; ++k) {
      prepared.Pass(false);
      invariants_detail::TPassChecker(Recipe, prepared.Built, *prepared.Scheduler, "random pass " + std::to_string(k + 1), result).Check();
    }

    // Percentiles come in order.
    const int32_t runs = std::max(RandomPasses, 1) * 4;
    prepared.Scheduler->RunMonteCarloScheduling(runs);
    prepared.Scheduler->GetMCResults(runs);
    for (size_t i = 0; i < Recipe.Items.size(); ++i) {
      std::vector<TDateTime> dates;
      if (auto act = std::dynamic_pointer_cast<INorvaneActItem>(prepared.Built.Rows[i])) {
        dates = {act->GetDateDone_P10(), act->GetDateDone_P25(), act->GetDateDone_P50(), act->GetDateDone_P75(),
                 act->GetDateDone_P90()};
      } else if (auto milestone = std::dynamic_pointer_cast<INorvaneMilestonesItem>(prepared.Built.Rows[i])) {
        dates = {milestone->GetDateDone_P10(), milestone->GetDateDone_P25(), milestone->GetDateDone_P50(),
                 milestone->GetDateDone_P75(), milestone->GetDateDone_P90()};
      } else if (auto ext = std::dynamic_pointer_cast<INorvaneExtActivityItem>(prepared.Built.Rows[i])) {
        dates = {ext->GetDateDone_P10(), ext->GetDateDone_P25(), ext->GetDateDone_P50(), ext->GetDateDone_P75(),
                 ext->GetDateDone_P90()};
      }
      if (!std::is_sorted(dates.begin(), dates.end())) fail("the percentiles of " + ItemName(Recipe, static_cast<int32_t>(i)) + " are out of order");
    }

    // Collapsed estimates: every pass gives the expected pass's days.
    const TPlanRecipe collapsed = CollapsedPlanRecipe(Recipe);
    invariants_detail::TPreparedPlan certain(collapsed);
    certain.Pass(true);
    const auto& tree = certain.Scheduler->ScheduleTree;
    std::vector<int32_t> expected;
    for (int32_t e = 0; e < tree.UsedSchedulables; ++e) expected.push_back(tree.Schedulable[static_cast<size_t>(e)].DayCompleted);
    certain.Scheduler->RunMonteCarloScheduling(RandomPasses);
    for (int32_t e = 0; e < tree.UsedSchedulables; ++e) {
      for (int32_t k = 0; k < RandomPasses; ++k) {
        const int32_t day = certain.Scheduler->GetMCDoneDay(e, k);
        if (day == expected[static_cast<size_t>(e)]) continue;
        std::string name = "an entry";
        for (size_t i = 0; i < certain.Built.Rows.size(); ++i) {
          if (tree.Schedulable_Item[static_cast<size_t>(e)] == certain.Built.Rows[i]) name = ItemName(Recipe, static_cast<int32_t>(i));
        }
        fail("with collapsed estimates " + name + " is done on day " + std::to_string(day) + " in pass " +
             std::to_string(k + 1) + ", on day " + std::to_string(expected[static_cast<size_t>(e)]) + " in the expected pass");
        break;
      }
    }
  } catch (const std::exception& e) {
    fail(std::string("the run raised \"") + e.what() + "\"");
  }
  return result;
}

// The rule a violation text breaks (the phrase that names it), so that shrinking keeps to one rule.
inline std::string ViolatedRule(const std::string& Violation) {
  for (const char* phrase : {"raised", "collapsed", "percentiles", "never let it", "goes on from day", "recorded against",
                             "is done with", "but works until", "of imaginary", "works", "unknown", "no person"}) {
    if (Violation.find(phrase) != std::string::npos) return phrase;
  }
  return Violation;
}

// Checks the plan of one seed; when a rule breaks, the report ends with the smallest plan found
// that still breaks the first rule broken, and that plan's first violation of it.
inline TInvariantResult CheckSeed(uint64_t Seed, int32_t RandomPasses = 3) {
  const TPlanRecipe recipe = MakeRandomPlanRecipe(Seed);
  TInvariantResult result = CheckPlanRecipe(recipe, RandomPasses);
  if (result.Violations.empty()) return result;
  const std::string rule = ViolatedRule(result.Violations.front());
  const auto breaksRule = [&](const TInvariantResult& Candidate) {
    return std::ranges::any_of(Candidate.Violations, [&](const std::string& v) { return ViolatedRule(v) == rule; });
  };
  const TPlanRecipe smallest =
      ShrinkPlanRecipe(recipe, [&](const TPlanRecipe& Candidate) { return breaksRule(CheckPlanRecipe(Candidate, RandomPasses)); });
  std::string first = "?";
  for (const auto& v : CheckPlanRecipe(smallest, RandomPasses).Violations) {
    if (ViolatedRule(v) == rule) {
      first = v;
      break;
    }
  }
  result.Violations.push_back("smallest plan found (" + first + "):\n" + WritePlanRecipe(smallest));
  return result;
}

}  // namespace quillon::test
