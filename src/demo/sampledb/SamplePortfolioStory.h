#pragma once

// The story of the demo edition's sample portfolio as plain data: the people of Halvorsen Marine
// Instruments, their projects, phases, activities, milestones, external activities and risks. The
// builder (SamplePortfolioBuilder.cpp) turns it into rows; nothing here touches a database.
//
// Dates are whole days relative to the base date (negative: before it). Estimates are hours: Min is
// the least the work can take, Likely the value it stays below seven times out of ten.

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillon::sample {

struct PersonRecipe {
  std::string_view Initials;
  std::string_view FirstName;
  std::string_view LastName;
  std::string_view Role;        // the hour-cost category
  uint32_t Color;               // ARGB
  bool Manager = false;
  bool Imaginary = false;
};

struct HourCostRecipe {
  std::string_view Category;
  double Cost;
};

// Where an activity stands on the base date.
enum class Progress : uint8_t { Open, Running, Done };

// How an activity waits for the activity before it in its phase.
enum class Link : uint8_t {
  AfterPrevious,    // finish to start
  WithPrevious,     // start to start, after the previous one has 8 hours done
  FinishTogether,   // finish to finish
  Overlap,          // finish to start, but the first 8 hours may be done before
  Free,             // no link to the previous one
};

struct ActivityRecipe {
  std::string_view Name;
  std::string_view Who;  // initials
  double Min;
  double Likely;
  Progress State = Progress::Open;
  Link After = Link::AfterPrevious;
};

struct PhaseRecipe {
  std::string_view Name;
  std::string_view WorkType;
  std::vector<ActivityRecipe> Activities;
  // Index of the phase whose last activity this phase's first activity waits for; -1 the phase
  // before, -2 none. A phase with a parent sits inside that phase's group.
  int32_t After = -1;
  int32_t Parent = -1;
};

enum class MilestoneKind : uint8_t { PriorityPoint, Checkpoint, StartPoint, Plain };

struct MilestoneRecipe {
  std::string_view Name;
  MilestoneKind Kind;
  std::vector<int32_t> AfterPhases;  // waits for the last activity of each
  int32_t Priority = 0;              // priority points: 1 is served first across the portfolio
  int32_t DeadlineDay = 0;           // days from the base date; 0: no deadline
  std::string_view Authority = {};   // checkpoints: who approves
  std::string_view Description = {};
  std::vector<int32_t> ThenPhases = {};  // phases whose first activity waits for the milestone
};

enum class RiskKind : uint8_t { SolveAndContinue, Branch, AbortProject, TryAgain };

struct RiskRecipe {
  std::string_view Name;
  std::string_view Manager;
  RiskKind Kind;
  double Probability;      // percent
  int32_t AfterPhase;      // the risk is resolved once this phase's last activity is done
  int32_t BeforePhase;     // the phase that waits for the risk to be resolved OK; -2: none
  std::string_view BeforeMilestone;  // or the milestone that waits for it
  // The work a failure brings (none for AbortProject).
  ActivityRecipe FailurePath;
  std::string_view Description;
};

struct ExternalRecipe {
  std::string_view Name;
  std::string_view Manager;
  int32_t StartDay;       // days from the base date; 0: not fixed
  double Min;
  double Likely;
  int32_t AfterPhase;     // -2: starts on its own
  int32_t BeforePhase;    // the phase that waits for it; -2: none
  std::string_view BeforeMilestone;  // or the milestone that waits for it
  std::string_view Description;
};

enum class ProjectState : uint8_t { Idea, Planned, Active, Paused, Done, Ongoing };

struct ProjectRecipe {
  std::string_view Name;
  std::string_view Category;
  std::string_view Administrator;
  ProjectState State;
  std::string_view Description;
  int32_t StartDay;  // when the work began (days from the base date)
  std::vector<PhaseRecipe> Phases;
  std::vector<MilestoneRecipe> Milestones;
  std::vector<RiskRecipe> Risks;
  std::vector<ExternalRecipe> Externals;
};

const std::vector<HourCostRecipe>& HourCosts();
const std::vector<PersonRecipe>& People();
const std::vector<std::string_view>& Categories();
// Work types: a name and its parent's name (empty for a top-level type).
const std::vector<std::pair<std::string_view, std::string_view>>& WorkTypes();
const std::vector<ProjectRecipe>& Projects();

}  // namespace quillon::sample
