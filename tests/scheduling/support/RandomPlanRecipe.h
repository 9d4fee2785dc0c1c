#pragma once

// Random portfolios as plain descriptions (TPlanRecipe): drawn from a seed, built into a plan fixture,
// printed, and shrunk to the smallest plan that still shows a fault. Used by the scheduler's
// invariant checks (ScheduleInvariants.h). Day 0 is Monday 2024-01-08. Plain C++, one thread.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "fixture/PlanFixture.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon::test {

inline TDateTime InvariantPlanStart() { return EncodeDate(2024, 1, 8); }

enum class TRecipeKind : uint8_t { Activity, Milestone, StartPoint, Risk, External };

// One plan row. Indexes name other parts of the same TPlanRecipe.
struct TRecipeItem {
  TRecipeKind Kind = TRecipeKind::Activity;
  std::string Name{};  // empty: "I" and the item's index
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

struct TRecipeDependency {
  int32_t Source = 0;
  int32_t Target = 0;
  TNorvaneDependencyType SourceType = DEPENDENCY_ACT_COMPLETE;
  TNorvaneDependencyType TargetType = DEPENDENCY_ACT_START;
  double SourceOffset = 0;
  double TargetOffset = 0;
};

struct TRecipeRule {
  int32_t Person = -1;  // -1: a general rule
  TNorvaneWorkScheduleRuleType Type = TNWS_NULL;
  int32_t DayA = 0;     // days from day 0
  int32_t DayB = 0;
  int32_t DoW = 0;
  float Effect = 0;
};

struct TPlanRecipe {
  uint64_t Seed = 0;
  int32_t Projects = 1;
  std::vector<bool> Imaginary;  // one entry per person
  std::vector<std::string> PersonNames;  // empty or one per person; an empty name is "P" and the index
  std::vector<TRecipeItem> Items;
  std::vector<TRecipeDependency> Dependencies;
  std::vector<TRecipeRule> Rules;
  double LostHours = 0;  // hours of day 0 already gone
};

inline std::string ItemName(const TPlanRecipe& Recipe, int32_t Item) {
  const std::string& name = Recipe.Items[static_cast<size_t>(Item)].Name;
  return name.empty() ? "I" + std::to_string(Item) : name;
}

inline std::string PersonName(const TPlanRecipe& Recipe, int32_t Person) {
  if (Person < 0) return "nobody";
  const auto p = static_cast<size_t>(Person);
  return p < Recipe.PersonNames.size() && !Recipe.PersonNames[p].empty() ? Recipe.PersonNames[p] : "P" + std::to_string(Person);
}

// A small deterministic generator (plans must not depend on the standard library's engines).
class TRecipeRandom {
 public:
  explicit TRecipeRandom(uint64_t Seed) : State(Seed * 2862933555777941757ULL + 3037000493ULL) {}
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

// The kind of dependency end an item is (start points are milestones).
inline TNorvaneDependencyEndKind RecipeEndKind(TRecipeKind Kind) {
  switch (Kind) {
    case TRecipeKind::Activity:
      return TNorvaneDependencyEndKind::Activity;
    case TRecipeKind::External:
      return TNorvaneDependencyEndKind::ExtActivity;
    case TRecipeKind::Risk:
      return TNorvaneDependencyEndKind::DiscRisk;
    default:
      return TNorvaneDependencyEndKind::Milestone;
  }
}

inline const char* RecipeKindName(TRecipeKind Kind) {
  switch (Kind) {
    case TRecipeKind::Activity:
      return "activity";
    case TRecipeKind::Milestone:
      return "milestone";
    case TRecipeKind::StartPoint:
      return "start point";
    case TRecipeKind::Risk:
      return "risk";
    default:
      return "external activity";
  }
}

// One word per dependency end type, as plan texts name them.
inline const char* DependencyTypeName(TNorvaneDependencyType Type) {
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
      return "resolved";
    case DEPENDENCY_RISKFAILED:
      return "failed";
    default:
      return "none";
  }
}

// Draws a portfolio of one to three active projects from Seed: persons (some imaginary) on general
// and personal work-schedule rules of every kind, activities with spread estimates, reported work,
// now and then nobody responsible or more work than the horizon holds; start points, external
// activities (fresh, started, with a fixed ready day), discrete risks with the work that resolves
// them, priority points, and dependencies of every kind with source and target offsets, both at
// once on some links.
inline TPlanRecipe MakeRandomPlanRecipe(uint64_t Seed) {
  TRecipeRandom random(Seed);
  TPlanRecipe recipe;
  recipe.Seed = Seed;
  recipe.Projects = random.Between(1, 3);
  const int32_t persons = random.Between(2, 5);
  for (int32_t p = 0; p < persons; ++p) recipe.Imaginary.push_back(random.Chance(20));
  if (random.Chance(40)) recipe.LostHours = random.Between(1, 9);

  // General rules: weekends, a short weekday, single days, a different normal day.
  if (random.Chance(70)) {
    recipe.Rules.push_back({.Type = TNWS_DOWHOLIDAY, .DoW = 6});
    recipe.Rules.push_back({.Type = TNWS_DOWFFREE, .DoW = 5});
  }
  if (random.Chance(30)) recipe.Rules.push_back({.Type = TNWS_BASEDAY, .Effect = static_cast<float>(random.Between(6, 10))});
  if (random.Chance(30)) recipe.Rules.push_back({.Type = TNWS_DOWSHORT, .DoW = random.Pick(5), .Effect = 4});
  if (random.Chance(30)) recipe.Rules.push_back({.Type = TNWS_HOLIDAY, .DayA = random.Between(0, 20)});
  if (random.Chance(30)) recipe.Rules.push_back({.Type = TNWS_FREEDAY, .DayA = random.Between(0, 20)});
  if (random.Chance(30)) {
    recipe.Rules.push_back({.Type = TNWS_SHORTDAY, .DayA = random.Between(0, 20), .Effect = static_cast<float>(random.Between(1, 6))});
  }
  // Personal rules.
  for (int32_t p = 0; p < persons; ++p) {
    if (!random.Chance(60)) continue;
    const int32_t a = random.Between(0, 25);
    const int32_t b = a + random.Between(0, 10);
    switch (random.Pick(10)) {
      case 0:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_BASEMODIFIER, .Effect = static_cast<float>(random.Between(40, 100))});
        break;
      case 1:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_RULEDMODIFIER, .DayA = a, .DayB = b, .Effect = 50});
        break;
      case 2:
        recipe.Rules.push_back({.Person = p, .Type = static_cast<TNorvaneWorkScheduleRuleType>(static_cast<int32_t>(TNWS_LEAVE_PREL) + random.Pick(5)), .DayA = a, .DayB = b});
        break;
      case 3:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_RESERVED, .DayA = a, .DayB = b});
        break;
      case 4:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_PARTDAY, .DayA = a, .DayB = b, .Effect = 3});
        break;
      case 5:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_OVERTIME, .DayA = a, .DayB = b, .Effect = 11});
        break;
      case 6:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_START, .DayA = random.Between(1, 8)});
        break;
      case 7:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_END, .DayA = random.Between(30, 400)});
        break;
      case 8:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_WORKFROMHOME, .DayA = a, .DayB = a});
        break;
      default:
        recipe.Rules.push_back({.Person = p, .Type = TNWS_LEAVE_VACATION, .DayA = -5, .DayB = random.Between(0, 3)});
        break;
    }
  }

  std::vector<int32_t> priorities;
  std::vector<bool> failureOnly;
  for (int32_t prj = 0; prj < recipe.Projects; ++prj) {
    const auto first = static_cast<int32_t>(recipe.Items.size());
    const auto add = [&](TRecipeItem Item) {
      Item.Project = prj;
      recipe.Items.push_back(Item);
      failureOnly.push_back(false);
      return static_cast<int32_t>(recipe.Items.size()) - 1;
    };
    // Up to two sources among the earlier items of the project, dependencies of every kind.
    const auto link = [&](int32_t Source, int32_t Target) {
      TRecipeDependency dependency{.Source = Source, .Target = Target,
                                 .SourceType = NorvaneNewSourceType(RecipeEndKind(recipe.Items[static_cast<size_t>(Source)].Kind)),
                                 .TargetType = NorvaneNewTargetType(RecipeEndKind(recipe.Items[static_cast<size_t>(Target)].Kind))};
      const bool actToAct = recipe.Items[static_cast<size_t>(Source)].Kind == TRecipeKind::Activity &&
                            recipe.Items[static_cast<size_t>(Target)].Kind == TRecipeKind::Activity;
      // The source end and the target end are drawn apart, so that one link may carry offsets at
      // both ends.
      if (actToAct) {
        switch (random.Pick(5)) {
          case 0:
            dependency.SourceOffset = random.Between(2, 16);
            break;
          case 1:
          case 2:
            dependency.SourceType = DEPENDENCY_ACT_START;
            dependency.SourceOffset = random.Chance(60) ? 0 : random.Between(1, 16);
            break;
          default:
            break;
        }
        switch (random.Pick(5)) {
          case 0:
            dependency.TargetOffset = random.Between(2, 8);
            break;
          case 1:
            dependency.TargetType = DEPENDENCY_ACT_COMPLETE;
            dependency.TargetOffset = random.Between(2, 8);
            break;
          default:
            break;
        }
      }
      if (recipe.Items[static_cast<size_t>(Source)].Kind == TRecipeKind::Risk && random.Chance(25)) {
        dependency.SourceType = DEPENDENCY_RISK;
      }
      recipe.Dependencies.push_back(dependency);
    };
    const auto linkEarlier = [&](int32_t Target, int32_t Count) {
      for (int32_t k = 0; k < Count && Target > first; ++k) {
        const int32_t source = first + random.Pick(Target - first);
        // Work that only a risk's failure frees stays open when the risk holds: nothing else waits for it.
        if (failureOnly[static_cast<size_t>(source)]) continue;
        if (recipe.Items[static_cast<size_t>(source)].Kind == TRecipeKind::StartPoint &&
            recipe.Items[static_cast<size_t>(Target)].Kind == TRecipeKind::Risk) {
          continue;
        }
        bool twice = false;
        for (const auto& d : recipe.Dependencies) twice = twice || (d.Source == source && d.Target == Target);
        if (!twice) link(source, Target);
      }
    };

    if (random.Chance(30)) add({.Kind = TRecipeKind::StartPoint, .Day = random.Between(0, 6)});
    const int32_t activities = random.Between(2, 12);
    for (int32_t a = 0; a < activities; ++a) {
      TRecipeItem act{.Kind = TRecipeKind::Activity};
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
        TRecipeItem ext{.Kind = TRecipeKind::External, .P1 = static_cast<double>(random.Between(4, 40))};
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
        TRecipeItem risk{.Kind = TRecipeKind::Risk, .Probability = static_cast<double>(random.Between(5, 95))};
        if (random.Chance(15)) {
          risk.Resolved = true;
          risk.Failed = random.Chance(50);
        }
        const int32_t r = add(risk);
        linkEarlier(r, 1 + random.Pick(2));
        // The work that resolves a failure.
        const int32_t fix = add({.Kind = TRecipeKind::Activity, .P1 = static_cast<double>(random.Between(2, 16)), .P70 = 20,
                                 .Person = random.Pick(persons)});
        failureOnly[static_cast<size_t>(fix)] = true;
        recipe.Dependencies.push_back({.Source = r, .Target = fix, .SourceType = DEPENDENCY_RISKFAILED,
                                     .TargetType = DEPENDENCY_ACT_START});
        recipe.Dependencies.push_back({.Source = fix, .Target = r, .SourceType = DEPENDENCY_ACT_COMPLETE,
                                     .TargetType = DEPENDENCY_RISKRESOLVED});
      }
      if (random.Chance(10)) linkEarlier(add({.Kind = TRecipeKind::Milestone}), 2);
    }
    const int32_t points = random.Between(1, 2);
    for (int32_t k = 0; k < points; ++k) {
      const int32_t point = add({.Kind = TRecipeKind::Milestone, .PrioPoint = true});
      priorities.push_back(point);
      linkEarlier(point, 2 + random.Pick(3));
      // Later work may wait for an earlier priority point.
      if (k + 1 < points) {
        TRecipeItem act{.Kind = TRecipeKind::Activity, .P1 = static_cast<double>(random.Between(2, 24)), .Person = random.Pick(persons)};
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
  for (size_t i = 0; i < priorities.size(); ++i) recipe.Items[static_cast<size_t>(priorities[i])].Priority = static_cast<int32_t>(i) + 1;
  return recipe;
}

// The same plan with every estimate at its minimum and every open risk certain: 100 % when it
// failed in the expected pass (above 50 %), 0 % otherwise. Every random pass then repeats the
// expected pass.
inline TPlanRecipe CollapsedPlanRecipe(TPlanRecipe Recipe) {
  for (auto& item : Recipe.Items) {
    item.P70 = item.P1;
    if (item.Kind == TRecipeKind::Risk && !item.Resolved) item.Probability = item.Probability > 50 ? 100 : 0;
  }
  return Recipe;
}

// A plan fixture built from a description, with the row of every item.
struct TBuiltPlan {
  std::shared_ptr<TPlanFixture> Plan;
  std::vector<std::shared_ptr<INorvaneDataItem>> Rows;
  std::vector<int32_t> PersonIds;
};

inline TBuiltPlan BuildPlanRecipe(const TPlanRecipe& Recipe) {
  TBuiltPlan built;
  built.Plan = TPlanFixture::Create();
  auto& plan = *built.Plan;
  const TDateTime start = InvariantPlanStart();
  for (size_t p = 0; p < Recipe.Imaginary.size(); ++p) {
    auto person = plan.AddPerson({.Initials = PersonName(Recipe, static_cast<int32_t>(p))});
    person->SetImaginary(Recipe.Imaginary[p]);
    built.PersonIds.push_back(person->GetPersonID());
  }
  for (const auto& rule : Recipe.Rules) {
    plan.AddScheduleRule({.Person = rule.Person < 0 ? 0 : built.PersonIds[static_cast<size_t>(rule.Person)],
                          .RuleType = static_cast<int32_t>(rule.Type), .ConditionDateA = start + rule.DayA, .ConditionDateB = start + rule.DayB,
                          .ConditionDoW = rule.DoW, .Effect = rule.Effect});
  }
  const int32_t category = plan.AddCategory({.Name = "Portfolio"})->GetCategoryId();
  std::vector<int32_t> projects;
  for (int32_t p = 0; p < Recipe.Projects; ++p) {
    projects.push_back(plan.AddProject({.Name = "Project " + std::to_string(p), .Category = category})->GetPrjID());
  }
  std::vector<TNorvaneDependencyElement> ends;
  for (size_t i = 0; i < Recipe.Items.size(); ++i) {
    const TRecipeItem& item = Recipe.Items[i];
    const int32_t prj = projects[static_cast<size_t>(item.Project)];
    const std::string name = ItemName(Recipe, static_cast<int32_t>(i));
    switch (item.Kind) {
      case TRecipeKind::Activity: {
        auto act = plan.AddAct({.Project = prj, .Name = name, .P1 = item.P1, .P70 = item.P70,
                                .Developer = item.Person < 0 ? 0 : built.PersonIds[static_cast<size_t>(item.Person)]});
        act->SetPostReportWork(static_cast<float>(item.Reported));
        built.Rows.push_back(act);
        ends.emplace_back(act);
        break;
      }
      case TRecipeKind::Milestone:
      case TRecipeKind::StartPoint: {
        auto milestone = plan.AddMilestone({.Project = prj, .Name = name, .Priopoint = item.PrioPoint,
                                            .Priority = item.Priority, .Startpoint = item.Kind == TRecipeKind::StartPoint,
                                            .Deadline = item.Kind == TRecipeKind::StartPoint,
                                            .DeadlineDate = item.Kind == TRecipeKind::StartPoint ? start + item.Day : 0});
        built.Rows.push_back(milestone);
        ends.emplace_back(milestone);
        break;
      }
      case TRecipeKind::Risk: {
        auto risk = plan.AddDiscRisk({.Project = prj, .Name = name, .Probability = item.Probability,
                                      .Resolved = item.Resolved, .Failed = item.Failed});
        built.Rows.push_back(risk);
        ends.emplace_back(risk);
        break;
      }
      case TRecipeKind::External: {
        auto ext = plan.AddExtAct({.Project = prj, .Name = name, .P1 = item.P1, .P70 = item.P70,
                                   .StartDate = item.Day != 0 ? start + item.Day : 0,
                                   .ReadyDate = item.ReadyDay != 0 ? start + item.ReadyDay : 0});
        built.Rows.push_back(ext);
        ends.emplace_back(ext);
        break;
      }
    }
  }
  for (const auto& d : Recipe.Dependencies) {
    plan.AddDependency(ends[static_cast<size_t>(d.Source)], ends[static_cast<size_t>(d.Target)],
                       {.SourceType = d.SourceType, .TargetType = d.TargetType, .SourceOffset = d.SourceOffset,
                        .TargetOffset = d.TargetOffset});
  }
  return built;
}

// The plan as text, one line per setting, person, rule, item and dependency; ReadPlanRecipe reads it
// back. Words are separated by blanks; "#" starts a comment line. Days count from day 0, hours are
// hours, dependency ends are named by "complete", "start", "external", "milestone", "risk",
// "resolved", "failed" or "none":
//   lost 3                                   hours of day 0 already gone
//   person X imaginary yes                   ("imaginary yes" only for an imaginary person)
//   rule everybody type 3 from 0 to 0 weekday 5 effect 0      (a rule of X: "rule X ...")
//   activity A project 0 min 20 p70 30 person X reported 4    ("person nobody": unassigned)
//   milestone M project 0 priority 1         ("priority" only for a priority point)
//   startpoint S project 0 day 5
//   risk R project 0 probability 70 resolved failed           ("resolved held"; none when open)
//   external E project 0 min 16 p70 24 start -3 ready 10      (0: no date)
//   link A complete 8 B start 0              A's completion less 8 hours lets B start
inline std::string WritePlanRecipe(const TPlanRecipe& Recipe) {
  std::ostringstream out;
  out << "# seed " << Recipe.Seed << "\n";
  if (Recipe.LostHours != 0) out << "lost " << Recipe.LostHours << "\n";
  for (size_t p = 0; p < Recipe.Imaginary.size(); ++p) {
    out << "person " << PersonName(Recipe, static_cast<int32_t>(p)) << (Recipe.Imaginary[p] ? " imaginary yes" : "") << "\n";
  }
  for (const auto& r : Recipe.Rules) {
    out << "rule " << (r.Person < 0 ? std::string("everybody") : PersonName(Recipe, r.Person)) << " type "
        << static_cast<int32_t>(r.Type) << " from " << r.DayA << " to " << r.DayB << " weekday " << r.DoW << " effect "
        << r.Effect << "\n";
  }
  for (size_t i = 0; i < Recipe.Items.size(); ++i) {
    const TRecipeItem& item = Recipe.Items[i];
    const std::string name = ItemName(Recipe, static_cast<int32_t>(i));
    switch (item.Kind) {
      case TRecipeKind::Activity:
        out << "activity " << name << " project " << item.Project << " min " << item.P1 << " p70 " << item.P70
            << " person " << PersonName(Recipe, item.Person) << " reported " << item.Reported;
        break;
      case TRecipeKind::Milestone:
        out << "milestone " << name << " project " << item.Project;
        if (item.PrioPoint) out << " priority " << item.Priority;
        break;
      case TRecipeKind::StartPoint:
        out << "startpoint " << name << " project " << item.Project << " day " << item.Day;
        break;
      case TRecipeKind::Risk:
        out << "risk " << name << " project " << item.Project << " probability " << item.Probability;
        if (item.Resolved) out << " resolved " << (item.Failed ? "failed" : "held");
        break;
      case TRecipeKind::External:
        out << "external " << name << " project " << item.Project << " min " << item.P1 << " p70 " << item.P70
            << " start " << item.Day << " ready " << item.ReadyDay;
        break;
    }
    out << "\n";
  }
  for (const auto& d : Recipe.Dependencies) {
    out << "link " << ItemName(Recipe, d.Source) << " " << DependencyTypeName(d.SourceType) << " " << d.SourceOffset << " "
        << ItemName(Recipe, d.Target) << " " << DependencyTypeName(d.TargetType) << " " << d.TargetOffset << "\n";
  }
  return out.str();
}

// One line of a plan text that ReadPlanRecipe left to its caller: its number and its words.
struct TPlanTextLine {
  int32_t Number = 0;
  std::vector<std::string> Words;
};

// Reads a plan written as WritePlanRecipe writes it. Lines whose first word is none of the plan's
// are handed back in Other. Throws std::runtime_error naming the line on anything it cannot read.
inline TPlanRecipe ReadPlanRecipe(std::istream& In, std::vector<TPlanTextLine>& Other) {
  TPlanRecipe recipe;
  std::map<std::string, int32_t> persons;
  std::map<std::string, int32_t> items;
  std::string text;
  int32_t number = 0;
  while (std::getline(In, text)) {
    ++number;
    std::istringstream line(text);
    std::vector<std::string> words;
    for (std::string word; line >> word;) words.push_back(word);
    if (words.empty() || words[0][0] == '#') continue;
    const auto fail = [&](const std::string& What) -> std::runtime_error {
      return std::runtime_error("line " + std::to_string(number) + ": " + What + ": " + text);
    };
    const auto toNumber = [&](const std::string& Word) {
      size_t used = 0;
      double value = 0;
      try {
        value = std::stod(Word, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != Word.size()) throw fail("\"" + Word + "\" is no number");
      return value;
    };
    // The values after the name, by key.
    std::map<std::string, std::string> values;
    const auto keyed = [&](size_t From) {
      if ((words.size() - From) % 2 != 0) throw fail("a key without its value");
      for (size_t k = From; k < words.size(); k += 2) values[words[k]] = words[k + 1];
    };
    const auto value = [&](const std::string& Key, const std::string& Default = {}) {
      const auto found = values.find(Key);
      if (found != values.end()) return found->second;
      if (Default.empty()) throw fail("no " + Key);
      return Default;
    };
    const auto person = [&](const std::string& Name) {
      if (Name == "nobody") return -1;
      const auto found = persons.find(Name);
      if (found == persons.end()) throw fail("no person " + Name);
      return found->second;
    };
    const auto item = [&](const std::string& Name) {
      const auto found = items.find(Name);
      if (found == items.end()) throw fail("no item " + Name);
      return found->second;
    };
    const auto type = [&](const std::string& Word) {
      for (const TNorvaneDependencyType t : {DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, DEPENDENCY_EXTACT, DEPENDENCY_MILESTONE,
                                             DEPENDENCY_RISK, DEPENDENCY_RISKRESOLVED, DEPENDENCY_RISKFAILED, DEPENDENCY_NONE}) {
        if (Word == DependencyTypeName(t)) return t;
      }
      throw fail("no dependency end " + Word);
    };
    const std::string& kind = words[0];
    if (kind == "lost" && words.size() == 2) {
      recipe.LostHours = toNumber(words[1]);
    } else if (kind == "person" && words.size() >= 2) {
      keyed(2);
      persons[words[1]] = static_cast<int32_t>(recipe.Imaginary.size());
      recipe.Imaginary.push_back(value("imaginary", "no") == "yes");
      recipe.PersonNames.push_back(words[1]);
    } else if (kind == "rule" && words.size() >= 2) {
      keyed(2);
      recipe.Rules.push_back({.Person = words[1] == "everybody" ? -1 : person(words[1]),
                            .Type = static_cast<TNorvaneWorkScheduleRuleType>(toNumber(value("type"))),
                            .DayA = static_cast<int32_t>(toNumber(value("from", "0"))),
                            .DayB = static_cast<int32_t>(toNumber(value("to", "0"))),
                            .DoW = static_cast<int32_t>(toNumber(value("weekday", "0"))),
                            .Effect = static_cast<float>(toNumber(value("effect", "0")))});
    } else if (kind == "link" && words.size() == 7) {
      recipe.Dependencies.push_back({.Source = item(words[1]), .Target = item(words[4]), .SourceType = type(words[2]),
                                   .TargetType = type(words[5]), .SourceOffset = toNumber(words[3]),
                                   .TargetOffset = toNumber(words[6])});
    } else if ((kind == "activity" || kind == "milestone" || kind == "startpoint" || kind == "risk" || kind == "external") &&
               words.size() >= 2) {
      keyed(2);
      TRecipeItem row{.Name = words[1], .Project = static_cast<int32_t>(toNumber(value("project", "0")))};
      if (kind == "activity" || kind == "external") {
        row.Kind = kind == "activity" ? TRecipeKind::Activity : TRecipeKind::External;
        row.P1 = toNumber(value("min"));
        row.P70 = toNumber(value("p70", value("min")));
        row.Person = kind == "activity" ? person(value("person")) : -1;
        row.Reported = toNumber(value("reported", "0"));
        row.Day = static_cast<int32_t>(toNumber(value("start", "0")));
        row.ReadyDay = static_cast<int32_t>(toNumber(value("ready", "0")));
      } else if (kind == "milestone") {
        row.Kind = TRecipeKind::Milestone;
        row.PrioPoint = values.contains("priority");
        row.Priority = static_cast<int32_t>(toNumber(value("priority", "0")));
      } else if (kind == "startpoint") {
        row.Kind = TRecipeKind::StartPoint;
        row.Day = static_cast<int32_t>(toNumber(value("day")));
      } else {
        row.Kind = TRecipeKind::Risk;
        row.Probability = toNumber(value("probability"));
        row.Resolved = values.contains("resolved");
        row.Failed = value("resolved", "held") == "failed";
      }
      if (items.contains(row.Name)) throw fail("a second item " + row.Name);
      items[row.Name] = static_cast<int32_t>(recipe.Items.size());
      recipe.Projects = std::max(recipe.Projects, row.Project + 1);
      recipe.Items.push_back(row);
    } else {
      Other.push_back({number, words});
    }
  }
  return recipe;
}

// The smallest plan found, by dropping dependencies, rules, items and persons one at a time, that
// still breaks a rule (Fails). At most MaxChecks plans are tried.
inline TPlanRecipe ShrinkPlanRecipe(TPlanRecipe Recipe, const std::function<bool(const TPlanRecipe&)>& Fails, int32_t MaxChecks = 2000) {
  int32_t checks = 0;
  const auto tryCandidate = [&](const TPlanRecipe& Candidate) {
    if (checks >= MaxChecks) return false;
    ++checks;
    if (!Fails(Candidate)) return false;
    Recipe = Candidate;
    return true;
  };
  bool smaller = true;
  while (smaller && checks < MaxChecks) {
    smaller = false;
    for (size_t i = Recipe.Dependencies.size(); i-- > 0;) {
      TPlanRecipe candidate = Recipe;
      candidate.Dependencies.erase(candidate.Dependencies.begin() + static_cast<std::ptrdiff_t>(i));
      smaller = tryCandidate(candidate) || smaller;
    }
    for (size_t i = Recipe.Rules.size(); i-- > 0;) {
      TPlanRecipe candidate = Recipe;
      candidate.Rules.erase(candidate.Rules.begin() + static_cast<std::ptrdiff_t>(i));
      smaller = tryCandidate(candidate) || smaller;
    }
    for (size_t i = Recipe.Items.size(); i-- > 0;) {
      TPlanRecipe candidate = Recipe;
      const auto item = static_cast<int32_t>(i);
      candidate.Items.erase(candidate.Items.begin() + item);
      std::erase_if(candidate.Dependencies, [&](const TRecipeDependency& d) { return d.Source == item || d.Target == item; });
      for (auto& d : candidate.Dependencies) {
        if (d.Source > item) --d.Source;
        if (d.Target > item) --d.Target;
      }
      smaller = tryCandidate(candidate) || smaller;
    }
    if (Recipe.LostHours != 0) {
      TPlanRecipe candidate = Recipe;
      candidate.LostHours = 0;
      smaller = tryCandidate(candidate) || smaller;
    }
  }
  return Recipe;
}

}  // namespace quillon::test
