#pragma once

// Random portfolios and the rules every scheduling pass must keep, checked from the outside: the
// placed work (the pass's future entries) against the people's day capacity, the dependencies and
// the completion days. Shared by the scheduler's randomized test and bench/schedule_invariants,
// which runs the same checks on as many seeds as asked.
//
// A plan is first drawn as a plain description (TPlanSpec) and then built into a plan fixture, so
// that a plan that breaks a rule can be shrunk (ShrinkPlanSpec) and printed (DescribePlanSpec).
//
// What CheckPlanSpec runs on one plan: the expected pass and a few random passes (each checked),
// a short Monte-Carlo run (ordered percentiles), and the same plan with every estimate collapsed
// to its minimum and every open risk certain to fail or to hold, whose random passes must all give
// the expected pass's days. Day 0 is Monday 2024-01-08. Plain C++ (no test framework); one thread;
// a check seeds the calling thread's random generator.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon::test {

inline TDateTime InvariantPlanStart() { return EncodeDate(2024, 1, 8); }

enum class TSpecKind : uint8_t { Activity, Milestone, StartPoint, Risk, External };

// One plan row. Indexes name other parts of the same TPlanSpec.
struct TSpecItem {
  TSpecKind Kind = TSpecKind::Activity;
  int32_t Project = 0;
  double P1 = 0;  // activities and external activities: hours
  double P70 = 0;
  int32_t Person = -1;  // activities: the responsible person; -1 nobody
  double Reported = 0;  // activities: work already reported (PostReportWork)
  bool PrioPoint = false;
  int32_t Priority = 0;
  int32_t Day = 0;       // start points: the deadline day; external activities: start day (0: none)
  int32_t ReadyDay = 0;  // external activities: ready day (0: none)
  double Probability = 0;  // risks, percent
  bool Resolved = false;
  bool Failed = false;
};

struct TSpecDependency {
  int32_t Source = 0;
  int32_t Target = 0;
  TNorvaneDependencyType SourceType = DEPENDENCY_ACT_COMPLETE;
  TNorvaneDependencyType TargetType = DEPENDENCY_ACT_START;
  double SourceOffset = 0;
  double TargetOffset = 0;
};

struct TSpecRule {
  int32_t Person = -1;  // -1: a general rule
  TNorvaneWorkScheduleRuleType Type = TNWS_NULL;
  int32_t DayA = 0;     // days from day 0
  int32_t DayB = 0;
  int32_t DoW = 0;
  float Effect = 0;
};

struct TPlanSpec {
  uint64_t Seed = 0;
  int32_t Projects = 1;
  std::vector<bool> Imaginary;  // one entry per person
  std::vector<TSpecItem> Items;
  std::vector<TSpecDependency> Dependencies;
  std::vector<TSpecRule> Rules;
  double LostHours = 0;  // hours of day 0 already gone
};

// A small deterministic generator (plans must not depend on the standard library's engines).
class TSpecRandom {
 public:
  explicit TSpecRandom(uint64_t Seed) : State(Seed * 2862933555777941757ULL + 3037000493ULL) {}
  uint32_t Next() {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(State >> 33);
  }
  int32_t Pick(int32_t N) { return N <= 0 ? 0 : static_cast<int32_t>(Next() % static_cast<uint32_t>(N)); }
  int32_t Between(int32_t Low, int32_t High) { return Low + Pick(High - Low + 1); }
  bool Chance(int32_t Percent) { return Pick(100) < Percent; }

 private:
  uint64_t State;
};

namespace invariants_detail {

// The kind of dependency end an item is (start points are milestones).
inline TNorvaneDependencyEndKind EndKind(TSpecKind Kind) {
  switch (Kind) {
    case TSpecKind::Activity:
      return TNorvaneDependencyEndKind::Activity;
    case TSpecKind::External:
      return TNorvaneDependencyEndKind::ExtActivity;
    case TSpecKind::Risk:
      return TNorvaneDependencyEndKind::DiscRisk;
    default:
      return TNorvaneDependencyEndKind::Milestone;
  }
}

inline const char* KindName(TSpecKind Kind) {
  switch (Kind) {
    case TSpecKind::Activity:
      return "activity";
    case TSpecKind::Milestone:
      return "milestone";
    case TSpecKind::StartPoint:
      return "start point";
    case TSpecKind::Risk:
      return "risk";
    default:
      return "external activity";
  }
}

inline const char* TypeName(TNorvaneDependencyType Type) {
  switch (Type) {
    case DEPENDENCY_ACT_COMPLETE:
      return "complete";
    case DEPENDENCY_ACT_START:
      return "start";
    case DEPENDENCY_EXTACT:
      return "external";
    case DEPENDENCY_MILESTONE:
      return "milestone";
    case DEPENDENCY_RISK:
      return "risk";
    case DEPENDENCY_RISKRESOLVED:
      return "risk resolved";
    case DEPENDENCY_RISKFAILED:
      return "risk failed";
    default:
      return "none";
  }
}

}  // namespace invariants_detail

// Draws a portfolio of one to three active projects from Seed: persons (some imaginary) on general
// and personal work-schedule rules of every kind, activities with spread estimates, reported work,
// now and then nobody responsible or more work than the horizon holds; start points, external
// activities (fresh, started, with a fixed ready day), discrete risks with the work that resolves
// them, priority points, and dependencies of every kind with source and target offsets.
inline TPlanSpec MakeRandomPlanSpec(uint64_t Seed) {
  using namespace invariants_detail;
  TSpecRandom random(Seed);
  TPlanSpec spec;
  spec.Seed = Seed;
  spec.Projects = random.Between(1, 3);
  const int32_t persons = random.Between(2, 5);
  for (int32_t p = 0; p < persons; ++p) spec.Imaginary.push_back(random.Chance(20));
  if (random.Chance(40)) spec.LostHours = random.Between(1, 9);

  // General rules: weekends, a short weekday, single days, a different normal day.
  if (random.Chance(70)) {
    spec.Rules.push_back({.Type = TNWS_DOWHOLIDAY, .DoW = 6});
    spec.Rules.push_back({.Type = TNWS_DOWFFREE, .DoW = 5});
  }
  if (random.Chance(30)) spec.Rules.push_back({.Type = TNWS_BASEDAY, .Effect = static_cast<float>(random.Between(6, 10))});
  if (random.Chance(30)) spec.Rules.push_back({.Type = TNWS_DOWSHORT, .DoW = random.Pick(5), .Effect = 4});
  if (random.Chance(30)) spec.Rules.push_back({.Type = TNWS_HOLIDAY, .DayA = random.Between(0, 20)});
  if (random.Chance(30)) spec.Rules.push_back({.Type = TNWS_FREEDAY, .DayA = random.Between(0, 20)});
  if (random.Chance(30)) {
    spec.Rules.push_back({.Type = TNWS_SHORTDAY, .DayA = random.Between(0, 20), .Effect = static_cast<float>(random.Between(1, 6))});
  }
  // Personal rules.
  for (int32_t p = 0; p < persons; ++p) {
    if (!random.Chance(60)) continue;
    const int32_t a = random.Between(0, 25);
    const int32_t b = a + random.Between(0, 10);
    switch (random.Pick(10)) {
      case 0:
        spec.Rules.push_back({.Person = p, .Type = TNWS_BASEMODIFIER, .Effect = static_cast<float>(random.Between(40, 100))});
        break;
      case 1:
        spec.Rules.push_back({.Person = p, .Type = TNWS_RULEDMODIFIER, .DayA = a, .DayB = b, .Effect = 50});
        break;
      case 2:
        spec.Rules.push_back({.Person = p, .Type = static_cast<TNorvaneWorkScheduleRuleType>(static_cast<int32_t>(TNWS_LEAVE_PREL) + random.Pick(5)), .DayA = a, .DayB = b});
        break;
      case 3:
        spec.Rules.push_back({.Person = p, .Type = TNWS_RESERVED, .DayA = a, .DayB = b});
        break;
      case 4:
        spec.Rules.push_back({.Person = p, .Type = TNWS_PARTDAY, .DayA = a, .DayB = b, .Effect = 3});
        break;
      case 5:
        spec.Rules.push_back({.Person = p, .Type = TNWS_OVERTIME, .DayA = a, .DayB = b, .Effect = 11});
        break;
      case 6:
        spec.Rules.push_back({.Person = p, .Type = TNWS_START, .DayA = random.Between(1, 8)});
        break;
      case 7:
        spec.Rules.push_back({.Person = p, .Type = TNWS_END, .DayA = random.Between(30, 400)});
        break;
      case 8:
        spec.Rules.push_back({.Person = p, .Type = TNWS_WORKFROMHOME, .DayA = a, .DayB = a});
        break;
      default:
        spec.Rules.push_back({.Person = p, .Type = TNWS_LEAVE_VACATION, .DayA = -5, .DayB = random.Between(0, 3)});
        break;
    }
  }

  std::vector<int32_t> priorities;
  std::vector<bool> failureOnly;
  for (int32_t prj = 0; prj < spec.Projects; ++prj) {
    const auto first = static_cast<int32_t>(spec.Items.size());
    const auto add = [&](TSpecItem Item) {
      Item.Project = prj;
      spec.Items.push_back(Item);
      failureOnly.push_back(false);
      return static_cast<int32_t>(spec.Items.size()) - 1;
    };
    // Up to two sources among the earlier items of the project, dependencies of every kind.
    const auto link = [&](int32_t Source, int32_t Target) {
      TSpecDependency dependency{.Source = Source, .Target = Target,
                                 .SourceType = NorvaneNewSourceType(EndKind(spec.Items[static_cast<size_t>(Source)].Kind)),
                                 .TargetType = NorvaneNewTargetType(EndKind(spec.Items[static_cast<size_t>(Target)].Kind))};
      const bool actToAct = spec.Items[static_cast<size_t>(Source)].Kind == TSpecKind::Activity &&
                            spec.Items[static_cast<size_t>(Target)].Kind == TSpecKind::Activity;
      if (actToAct) {
        switch (random.Pick(8)) {
          case 0:
            dependency.SourceOffset = random.Between(2, 16);
            break;
          case 1:
            dependency.SourceType = DEPENDENCY_ACT_START;
            dependency.SourceOffset = random.Between(0, 16);
            break;
          case 2:
            dependency.TargetOffset = random.Between(2, 8);
            break;
          case 3:
            dependency.TargetType = DEPENDENCY_ACT_COMPLETE;
            dependency.TargetOffset = random.Between(2, 8);
            break;
          default:
            break;
        }
      }
      if (spec.Items[static_cast<size_t>(Source)].Kind == TSpecKind::Risk && random.Chance(25)) {
        dependency.SourceType = DEPENDENCY_RISK;
      }
      spec.Dependencies.push_back(dependency);
    };
    const auto linkEarlier = [&](int32_t Target, int32_t Count) {
      for (int32_t k = 0; k < Count && Target > first; ++k) {
        const int32_t source = first + random.Pick(Target - first);
        // Work that only a risk's failure frees stays open when the risk holds: nothing else waits for it.
        if (failureOnly[static_cast<size_t>(source)]) continue;
        if (spec.Items[static_cast<size_t>(source)].Kind == TSpecKind::StartPoint &&
            spec.Items[static_cast<size_t>(Target)].Kind == TSpecKind::Risk) {
          continue;
        }
        bool twice = false;
        for (const auto& d : spec.Dependencies) twice = twice || (d.Source == source && d.Target == Target);
        if (!twice) link(source, Target);
      }
    };

    if (random.Chance(30)) add({.Kind = TSpecKind::StartPoint, .Day = random.Between(0, 6)});
    const int32_t activities = random.Between(2, 12);
    for (int32_t a = 0; a < activities; ++a) {
      TSpecItem act{.Kind = TSpecKind::Activity};
      act.P1 = random.Between(2, 40);
      act.P70 = std::round(act.P1 * (1.0 + random.Pick(150) / 100.0));
      act.Person = random.Chance(4) ? -1 : random.Pick(persons);
      if (random.Chance(30)) act.Reported = random.Between(1, static_cast<int32_t>(act.P1) + 4);
      if (random.Chance(2)) {
        act.P1 = 9000;
        act.P70 = 9500;
      }
      const int32_t index = add(act);
      linkEarlier(index, random.Pick(3));
      if (random.Chance(15)) {
        TSpecItem ext{.Kind = TSpecKind::External, .P1 = static_cast<double>(random.Between(4, 40))};
        ext.P70 = ext.P1 * 1.5;
        switch (random.Pick(4)) {
          case 0:
            ext.Day = -random.Between(1, 15);  // started
            break;
          case 1:
            ext.Day = -random.Between(1, 5);
            ext.ReadyDay = random.Between(1, 20);  // a fixed ready day
            break;
          default:
            break;
        }
        linkEarlier(add(ext), random.Pick(2));
      }
      if (random.Chance(12)) {
        TSpecItem risk{.Kind = TSpecKind::Risk, .Probability = static_cast<double>(random.Between(5, 95))};
        if (random.Chance(15)) {
          risk.Resolved = true;
          risk.Failed = random.Chance(50);
        }
        const int32_t r = add(risk);
        linkEarlier(r, 1 + random.Pick(2));
        // The work that resolves a failure.
        const int32_t fix = add({.Kind = TSpecKind::Activity, .P1 = static_cast<double>(random.Between(2, 16)), .P70 = 20,
                                 .Person = random.Pick(persons)});
        failureOnly[static_cast<size_t>(fix)] = true;
        spec.Dependencies.push_back({.Source = r, .Target = fix, .SourceType = DEPENDENCY_RISKFAILED,
                                     .TargetType = DEPENDENCY_ACT_START});
        spec.Dependencies.push_back({.Source = fix, .Target = r, .SourceType = DEPENDENCY_ACT_COMPLETE,
                                     .TargetType = DEPENDENCY_RISKRESOLVED});
      }
      if (random.Chance(10)) linkEarlier(add({.Kind = TSpecKind::Milestone}), 2);
    }
    const int32_t points = random.Between(1, 2);
    for (int32_t k = 0; k < points; ++k) {
      const int32_t point = add({.Kind = TSpecKind::Milestone, .PrioPoint = true});
      priorities.push_back(point);
      linkEarlier(point, 2 + random.Pick(3));
      // Later work may wait for an earlier priority point.
      if (k + 1 < points) {
        TSpecItem act{.Kind = TSpecKind::Activity, .P1 = static_cast<double>(random.Between(2, 24)), .Person = random.Pick(persons)};
        act.P70 = act.P1 * 2;
        const int32_t after = add(act);
        link(point, after);
      }
    }
  }
  // Priorities in a random order over the projects.
  for (size_t i = priorities.size(); i > 1; --i) {
    std::swap(priorities[i - 1], priorities[static_cast<size_t>(random.Pick(static_cast<int32_t>(i)))]);
  }
  for (size_t i = 0; i < priorities.size(); ++i) spec.Items[static_cast<size_t>(priorities[i])].Priority = static_cast<int32_t>(i) + 1;
  return spec;
}

// The same plan with every estimate at its minimum and every open risk certain: 100 % when it
// failed in the expected pass (above 50 %), 0 % otherwise. Every random pass then repeats the
// expected pass.
inline TPlanSpec CollapsedPlanSpec(TPlanSpec Spec) {
  for (auto& item : Spec.Items) {
    item.P70 = item.P1;
    if (item.Kind == TSpecKind::Risk && !item.Resolved) item.Probability = item.Probability > 50 ? 100 : 0;
  }
  return Spec;
}

// A plan fixture built from a description, with the row of every item.
struct TBuiltPlan {
  std::shared_ptr<TPlanFixture> Plan;
  std::vector<std::shared_ptr<INorvaneDataItem>> Rows;
  std::vector<int32_t> PersonIds;
};

inline TBuiltPlan BuildPlanSpec(const TPlanSpec& Spec) {
  TBuiltPlan built;
  built.Plan = TPlanFixture::Create();
  auto& plan = *built.Plan;
  const TDateTime start = InvariantPlanStart();
  for (size_t p = 0; p < Spec.Imaginary.size(); ++p) {
    auto person = plan.AddPerson({.Initials = "P" + std::to_string(p)});
    person->SetImaginary(Spec.Imaginary[p]);
    built.PersonIds.push_back(person->GetPersonID());
  }
  for (const auto& rule : Spec.Rules) {
    plan.AddScheduleRule({.Person = rule.Person < 0 ? 0 : built.PersonIds[static_cast<size_t>(rule.Person)],
                          .RuleType = static_cast<int32_t>(rule.Type), .ConditionDateA = start + rule.DayA, .ConditionDateB = start + rule.DayB,
                          .ConditionDoW = rule.DoW, .Effect = rule.Effect});
  }
  const int32_t category = plan.AddCategory({.Name = "Portfolio"})->GetCategoryId();
  std::vector<int32_t> projects;
  for (int32_t p = 0; p < Spec.Projects; ++p) {
    projects.push_back(plan.AddProject({.Name = "Project " + std::to_string(p), .Category = category})->GetPrjID());
  }
  std::vector<TNorvaneDependencyElement> ends;
  for (size_t i = 0; i < Spec.Items.size(); ++i) {
    const TSpecItem& item = Spec.Items[i];
    const int32_t prj = projects[static_cast<size_t>(item.Project)];
    const std::string name = "I" + std::to_string(i);
    switch (item.Kind) {
      case TSpecKind::Activity: {
        auto act = plan.AddAct({.Project = prj, .Name = name, .P1 = item.P1, .P70 = item.P70,
                                .Developer = item.Person < 0 ? 0 : built.PersonIds[static_cast<size_t>(item.Person)]});
        act->SetPostReportWork(static_cast<float>(item.Reported));
        built.Rows.push_back(act);
        ends.emplace_back(act);
        break;
      }
      case TSpecKind::Milestone:
      case TSpecKind::StartPoint: {
        auto milestone = plan.AddMilestone({.Project = prj, .Name = name, .Priopoint = item.PrioPoint,
                                            .Priority = item.Priority, .Startpoint = item.Kind == TSpecKind::StartPoint,
                                            .Deadline = item.Kind == TSpecKind::StartPoint,
                                            .DeadlineDate = item.Kind == TSpecKind::StartPoint ? start + item.Day : 0});
        built.Rows.push_back(milestone);
        ends.emplace_back(milestone);
        break;
      }
      case TSpecKind::Risk: {
        auto risk = plan.AddDiscRisk({.Project = prj, .Name = name, .Probability = item.Probability,
                                      .Resolved = item.Resolved, .Failed = item.Failed});
        built.Rows.push_back(risk);
        ends.emplace_back(risk);
        break;
      }
      case TSpecKind::External: {
        auto ext = plan.AddExtAct({.Project = prj, .Name = name, .P1 = item.P1, .P70 = item.P70,
                                   .StartDate = item.Day != 0 ? start + item.Day : 0,
                                   .ReadyDate = item.ReadyDay != 0 ? start + item.ReadyDay : 0});
        built.Rows.push_back(ext);
        ends.emplace_back(ext);
        break;
      }
    }
  }
  for (const auto& d : Spec.Dependencies) {
    plan.AddDependency(ends[static_cast<size_t>(d.Source)], ends[static_cast<size_t>(d.Target)],
                       {.SourceType = d.SourceType, .TargetType = d.TargetType, .SourceOffset = d.SourceOffset,
                        .TargetOffset = d.TargetOffset});
  }
  return built;
}

// The description as text, one line per person, rule, item and dependency.
inline std::string DescribePlanSpec(const TPlanSpec& Spec) {
  using namespace invariants_detail;
  std::ostringstream out;
  out << "plan of seed " << Spec.Seed << ", " << Spec.LostHours << " h of day 0 gone\n";
  for (size_t p = 0; p < Spec.Imaginary.size(); ++p) out << "  person P" << p << (Spec.Imaginary[p] ? " (imaginary)" : "") << "\n";
  for (const auto& r : Spec.Rules) {
    out << "  rule type " << static_cast<int32_t>(r.Type) << " of " << (r.Person < 0 ? std::string("everybody") : "P" + std::to_string(r.Person))
        << ": days " << r.DayA << ".." << r.DayB << ", weekday " << r.DoW << ", effect " << r.Effect << "\n";
  }
  for (size_t i = 0; i < Spec.Items.size(); ++i) {
    const TSpecItem& item = Spec.Items[i];
    out << "  I" << i << ": " << KindName(item.Kind) << " of project " << item.Project;
    switch (item.Kind) {
      case TSpecKind::Activity:
        out << ", " << item.P1 << " to " << item.P70 << " h, "
            << (item.Person < 0 ? std::string("nobody") : "P" + std::to_string(item.Person)) << ", " << item.Reported
            << " h reported";
        break;
      case TSpecKind::Milestone:
        if (item.PrioPoint) out << ", priority point " << item.Priority;
        break;
      case TSpecKind::StartPoint:
        out << ", day " << item.Day;
        break;
      case TSpecKind::Risk:
        out << ", " << item.Probability << " %" << (item.Resolved ? (item.Failed ? ", resolved failed" : ", resolved held") : "");
        break;
      case TSpecKind::External:
        out << ", " << item.P1 << " to " << item.P70 << " h, start day " << item.Day << ", ready day " << item.ReadyDay;
        break;
    }
    out << "\n";
  }
  for (const auto& d : Spec.Dependencies) {
    out << "  I" << d.Source << " (" << TypeName(d.SourceType) << " " << d.SourceOffset << " h) -> I" << d.Target << " ("
        << TypeName(d.TargetType) << " " << d.TargetOffset << " h)\n";
  }
  return out.str();
}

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
  TPassChecker(const TPlanSpec& Spec, const TBuiltPlan& Built, TNorvaneScheduler_SchedulerInstance& Scheduler,
               std::string Pass, TInvariantResult& Result)
      : Spec(Spec), Built(Built), S(Scheduler), Tree(Scheduler.ScheduleTree), Pass(std::move(Pass)), Result(Result) {}

  void Check() {
    ++Result.Counts.Passes;
    IndexEntries();
    CollectWork();
    CheckCapacity();
    CheckActivities();
    CheckDependencies();
  }

 private:
  void Fail(const std::string& What) { Result.Violations.push_back("seed " + std::to_string(Spec.Seed) + ", " + Pass + ": " + What); }
  static std::string Name(int32_t Item) { return "I" + std::to_string(Item); }

  void IndexEntries() {
    EntryOf.assign(Spec.Items.size(), -1);
    for (size_t i = 0; i < Built.Rows.size(); ++i) {
      for (int32_t e = 0; e < Tree.UsedSchedulables; ++e) {
        if (Tree.Schedulable_Item[static_cast<size_t>(e)] == Built.Rows[i]) EntryOf[i] = e;
      }
    }
  }

  void CollectWork() {
    std::map<int32_t, int32_t> itemOfAct;
    for (size_t i = 0; i < Spec.Items.size(); ++i) {
      if (Spec.Items[i].Kind != TSpecKind::Activity) continue;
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
    Work.assign(Spec.Items.size(), {});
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
        Fail("P" + std::to_string(person) + " works " + std::to_string(hours) + " h on day " + std::to_string(day) +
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
        Fail(Name(item) + " of imaginary P" + std::to_string(person) + " works " + std::to_string(hours) + " h on day " +
             std::to_string(day) + " of " + std::to_string(capacity) + " h");
      }
    }
  }

  // The work recorded is the work counted as placed, all of it when the activity is done, and an
  // activity is done on its last day of work.
  void CheckActivities() {
    for (size_t i = 0; i < Spec.Items.size(); ++i) {
      if (Spec.Items[i].Kind != TSpecKind::Activity) continue;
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
  int32_t ConditionDay(const TSpecDependency& D, int32_t Source) const {
    const auto s = static_cast<size_t>(Source);
    const auto& source = Tree.Schedulable[s];
    const int32_t done = source.DayCompleted;
    const int32_t doneOrNever = done >= 0 ? done : kNever;
    const TSpecItem& item = Spec.Items[static_cast<size_t>(D.Source)];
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
        if (item.Kind != TSpecKind::Activity || D.SourceOffset <= 0) return doneOrNever;
        const double threshold = source.TimeToSchedule - D.SourceOffset;
        if (threshold <= kEps) return kNone;
        return reached(threshold);
      }
      case DEPENDENCY_ACT_START: {
        if (item.Kind != TSpecKind::Activity) return doneOrNever;
        if (item.Reported >= D.SourceOffset - kEps) return kNone;
        return reached(D.SourceOffset - item.Reported);
      }
      case DEPENDENCY_NONE:
        return kNever;
      default:
        return doneOrNever;
    }
  }

  // The first day of the target's work that waits for the dependency; -1 when none.
  int32_t WaitingDay(const TSpecDependency& D, int32_t Target) const {
    const auto& target = Tree.Schedulable[static_cast<size_t>(Target)];
    const TSpecItem& item = Spec.Items[static_cast<size_t>(D.Target)];
    switch (item.Kind) {
      case TSpecKind::Activity: {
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
      case TSpecKind::Milestone:
        return target.DayCompleted == kNorvaneScheduler_FailedDay ? -1 : target.DayCompleted;
      case TSpecKind::External:
        return target.TimeToSchedule < 0 ? -1 : target.DayCompleted;
      case TSpecKind::Risk:
        if (item.Resolved || D.TargetType != DEPENDENCY_RISK) return -1;
        return Tree.Schedulable_RiskDayResolved[static_cast<size_t>(Target)];
      default:
        return -1;
    }
  }

  // A day more when the work changes hands: to an external activity, or to an activity from a
  // milestone, risk, external activity or another person's activity.
  int32_t HandOver(const TSpecDependency& D, int32_t Source, int32_t Target) const {
    const TSpecKind kind = Spec.Items[static_cast<size_t>(D.Target)].Kind;
    if (kind == TSpecKind::External) return 1;
    if (kind != TSpecKind::Activity) return 0;
    if (Spec.Items[static_cast<size_t>(D.Source)].Kind != TSpecKind::Activity) return 1;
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
    for (const auto& d : Spec.Dependencies) {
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
      }
      const int32_t waiting = WaitingDay(d, target);
      if (waiting < 0 || condition == kNone) continue;
      ++Result.Counts.DependencyChecks;
      const std::string link = Name(d.Source) + " -> " + Name(d.Target) + " (" + TypeName(d.SourceType) + " " +
                               std::to_string(d.SourceOffset) + " h / " + TypeName(d.TargetType) + " " +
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

  const TPlanSpec& Spec;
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
  explicit TPreparedPlan(const TPlanSpec& Spec) : Built(BuildPlanSpec(Spec)) {
    Tree = TNorvaneProjectTree::Create(Built.Plan);
    Tree->BuildFullTree();
    Scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(Built.Plan, Tree, InvariantPlanStart());
    auto& s = *Scheduler;
    s.AddAllActivePrioPoints();
    s.SortPrioPoints();
    s.RenumberPriorities();
    s.AllocateScheduleTreeSpace();
    s.SetStartDate(InvariantPlanStart(), Spec.LostHours);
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
inline TInvariantResult CheckPlanSpec(const TPlanSpec& Spec, int32_t RandomPasses = 3) {
  using namespace invariants_detail;
  TInvariantResult result;
  result.Counts.Plans = 1;
  const auto fail = [&](const std::string& What) {
    result.Violations.push_back("seed " + std::to_string(Spec.Seed) + ": " + What);
  };
  try {
    NorvaneHypoExpDist_SeedThread(Spec.Seed + 1);
    TPreparedPlan prepared(Spec);
    prepared.Pass(true);
    TPassChecker(Spec, prepared.Built, *prepared.Scheduler, "expected pass", result).Check();
    for (int32_t k = 0; k < RandomPasses; ++k) {
      prepared.Pass(false);
      TPassChecker(Spec, prepared.Built, *prepared.Scheduler, "random pass " + std::to_string(k + 1), result).Check();
    }

    // Percentiles come in order.
    const int32_t runs = std::max(RandomPasses, 1) * 4;
    prepared.Scheduler->RunMonteCarloScheduling(runs);
    prepared.Scheduler->GetMCResults(runs);
    for (size_t i = 0; i < Spec.Items.size(); ++i) {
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
      if (!std::is_sorted(dates.begin(), dates.end())) fail("the percentiles of I" + std::to_string(i) + " are out of order");
    }

    // Collapsed estimates: every pass gives the expected pass's days.
    const TPlanSpec collapsed = CollapsedPlanSpec(Spec);
    TPreparedPlan certain(collapsed);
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
          if (tree.Schedulable_Item[static_cast<size_t>(e)] == certain.Built.Rows[i]) name = "I" + std::to_string(i);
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

// The smallest plan found, by dropping dependencies, rules, items and persons one at a time, that
// still breaks a rule (Fails). At most MaxChecks plans are tried.
inline TPlanSpec ShrinkPlanSpec(TPlanSpec Spec, const std::function<bool(const TPlanSpec&)>& Fails, int32_t MaxChecks = 2000) {
  int32_t checks = 0;
  const auto tryCandidate = [&](const TPlanSpec& Candidate) {
    if (checks >= MaxChecks) return false;
    ++checks;
    if (!Fails(Candidate)) return false;
    Spec = Candidate;
    return true;
  };
  bool smaller = true;
  while (smaller && checks < MaxChecks) {
    smaller = false;
    for (size_t i = Spec.Dependencies.size(); i-- > 0;) {
      TPlanSpec candidate = Spec;
      candidate.Dependencies.erase(candidate.Dependencies.begin() + static_cast<std::ptrdiff_t>(i));
      smaller = tryCandidate(candidate) || smaller;
    }
    for (size_t i = Spec.Rules.size(); i-- > 0;) {
      TPlanSpec candidate = Spec;
      candidate.Rules.erase(candidate.Rules.begin() + static_cast<std::ptrdiff_t>(i));
      smaller = tryCandidate(candidate) || smaller;
    }
    for (size_t i = Spec.Items.size(); i-- > 0;) {
      TPlanSpec candidate = Spec;
      const auto item = static_cast<int32_t>(i);
      candidate.Items.erase(candidate.Items.begin() + item);
      std::erase_if(candidate.Dependencies, [&](const TSpecDependency& d) { return d.Source == item || d.Target == item; });
      for (auto& d : candidate.Dependencies) {
        if (d.Source > item) --d.Source;
        if (d.Target > item) --d.Target;
      }
      smaller = tryCandidate(candidate) || smaller;
    }
    if (Spec.LostHours != 0) {
      TPlanSpec candidate = Spec;
      candidate.LostHours = 0;
      smaller = tryCandidate(candidate) || smaller;
    }
  }
  return Spec;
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
  const TPlanSpec spec = MakeRandomPlanSpec(Seed);
  TInvariantResult result = CheckPlanSpec(spec, RandomPasses);
  if (result.Violations.empty()) return result;
  const std::string rule = ViolatedRule(result.Violations.front());
  const auto breaksRule = [&](const TInvariantResult& Candidate) {
    return std::ranges::any_of(Candidate.Violations, [&](const std::string& v) { return ViolatedRule(v) == rule; });
  };
  const TPlanSpec smallest =
      ShrinkPlanSpec(spec, [&](const TPlanSpec& Candidate) { return breaksRule(CheckPlanSpec(Candidate, RandomPasses)); });
  std::string first = "?";
  for (const auto& v : CheckPlanSpec(smallest, RandomPasses).Violations) {
    if (ViolatedRule(v) == rule) {
      first = v;
      break;
    }
  }
  result.Violations.push_back("smallest plan found (" + first + "):\n" + DescribePlanSpec(smallest));
  return result;
}

}  // namespace quillon::test
