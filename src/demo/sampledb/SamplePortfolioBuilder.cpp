/*
 * Writes the demo's sample portfolio into a new SQLite file by turning the story's recipes
 * (people, projects, phases, milestones, risks) into registry rows. BuildSamplePortfolio fixes the
 * clock, opens the file and runs Builder, which works in stages and saves after them: reference
 * rows, work schedules, plan, reported history, project reports, one scenario. Later stages look
 * rows up in maps and BuiltProject records that earlier stages filled, so the stages cannot change
 * places. Day offsets count from the base date, and the variation comes from one fixed-seed Dice,
 * so the figures also depend on the order of its draws.
 */
#include "demo/sampledb/SamplePortfolioBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/ScenarioMode.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/schema/NorvaneTableVersions.h"
#include "demo/sampledb/SamplePortfolioStory.h"
#include "model/plan/TNorvaneDependenciesData.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/work/TNorvaneReportedData.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneWorkSchedule.h"

namespace quillon::sample {

namespace {

using PersonPtr = std::shared_ptr<INorvanePersonsItem>;
using ActPtr = std::shared_ptr<INorvaneActItem>;
using MilestonePtr = std::shared_ptr<INorvaneMilestonesItem>;

// Changing the seed, or adding, removing or reordering draws anywhere in the build, gives
// different hours and report figures.
constexpr uint32_t kSeed = 20260302;
// Hours a person reports on one day at most.
constexpr double kHoursPerDay = 7.5;

// Fixed-seed numbers that come out the same with every standard library.
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  // A value in [low, high].
  double Between(double low, double high) {
    // The C++ standard fixes the output of mt19937 but not that of its distributions, so the
    // scaling is done by hand. The raw draw is divided by the engine's largest value: a draw of 0
    // gives low, the largest draw gives high, and both ends can therefore come out.
    return low + (high - low) * static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
  }

 private:
  std::mt19937 engine_;
};

// The switch has no default, so a compiler can warn when a state is added without a mapping. The
// return after it answers for a value outside the enum.
TNorvaneProjectStatus StatusOf(ProjectState state) {
  switch (state) {
    case ProjectState::Idea: return PRJSTATUS_IDEA;
    case ProjectState::Planned: return PRJSTATUS_PLANNED;
    case ProjectState::Active: return PRJSTATUS_ACTIVE;
    case ProjectState::Paused: return PRJSTATUS_PAUSED;
    case ProjectState::Done: return PRJSTATUS_DONE;
    case ProjectState::Ongoing: return PRJSTATUS_ONGOING;
  }
  return PRJSTATUS_ACTIVE;
}

// Chooses the stored type alone. The failure path that goes with it is linked in MakeRisks, which
// gives none to AbortProject.
TDiskRiskType RiskTypeOf(RiskKind kind) {
  switch (kind) {
    case RiskKind::SolveAndContinue: return DISKRISK_CLOSED;
    case RiskKind::Branch: return DISKRISK_OPEN;
    case RiskKind::AbortProject: return DISKRISK_FAIL;
    case RiskKind::TryAgain: return DISKRISK_RECURSIVE;
  }
  return DISKRISK_CLOSED;
}

// Easter Sunday (anonymous Gregorian algorithm).
TDateTime EasterSunday(int year) {
  // The divisions are meant to drop their remainders. For 2026: a = 12, b = 20, c = 26, d = 5, e =
  // 0, f = 1, g = 6, h = 12, i = 6, k = 2, l = 2, m = 0, so h + l - 7m + 114 is 128, which gives
  // month 4 and day 5, the 5th of April.
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
  const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return EncodeDate(year, month, day);
}

// One project's rows as they are made, for the links between them.
struct BuiltPhase {
  std::shared_ptr<INorvaneActGroupsItem> Group;
  // Runs index for index with Recipe->Activities; LinkPhases and ReportHistory read the two side
  // by side. It is empty for a phase without activities, so calls of back() and front() need a
  // phase that has some.
  std::vector<ActPtr> Acts;
  // Points into the list that Projects() gives, so that list has to outlive the build.
  const PhaseRecipe* Recipe = nullptr;
};

// Carries one project from stage to stage: MakeProject fills the rows and the board box,
// ReportHistory adds the hours per day, and MakeProjectReports reads both the rows and the hours.
struct BuiltProject {
  const ProjectRecipe* Recipe = nullptr;
  std::shared_ptr<INorvaneProjectsItem> Row;
  std::vector<BuiltPhase> Phases;
  // Keyed by the recipe's name, which must be unique within the project: a second milestone of the
  // same name would take the place of the first here, and links by name would go to the later one.
  std::map<std::string, MilestonePtr, std::less<>> Milestones;
  // In recipe order, so that ReportHistory can pair each row with the recipe at the same index.
  std::vector<std::shared_ptr<INorvaneDiscRiskItem>> Risks;
  // Reported hours per day, for the project reports.
  std::map<int32_t, double> WorkByDay;
  // The likely hours of the phases' activities and of the failure paths. External activities are
  // not added. The project reports start their estimated total from it.
  double LikelyTotal = 0;
  // Every symbol placed on the board, to move the whole project once its layout is known.
  std::vector<std::function<void(double dx, double dy)>> MovePlaced;
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

// Puts a symbol at (x, y) and remembers it, so that CentreOnTheBoard can move it with the rest.
template <class Item>
void Place(BuiltProject& built, const std::shared_ptr<Item>& item, double x, double y) {
  item->SetPositionX(x);
  item->SetPositionY(y);
  // The first symbol sets the box, so that the initial zeros do not count as a symbol at the
  // origin. With symbols at x = 60 and x = 540, MinX is 60 and the centre 300; starting from the
  // zeros it would be 270.
  if (built.MovePlaced.empty()) {
    built.MinX = built.MaxX = x;
    built.MinY = built.MaxY = y;
  } else {
    built.MinX = std::min(built.MinX, x);
    built.MaxX = std::max(built.MaxX, x);
    built.MinY = std::min(built.MinY, y);
    built.MaxY = std::max(built.MaxY, y);
  }
  // The closure holds its own shared pointer, so the row is still there when the move comes.
  // Wrapping the calls this way lets one list serve activities, milestones, risks and external
  // activities, whose types differ.
  built.MovePlaced.push_back([item](double dx, double dy) {
    item->SetPositionX(item->GetPositionX() + dx);
    item->SetPositionY(item->GetPositionY() + dy);
  });
}

// The board shows the paper's centre in the middle of the view and zooms to fit around it, as a
// project the program laid out itself is kept: the centre of the symbols goes to the origin, on
// the board's 5-unit grid.
void CentreOnTheBoard(BuiltProject& built) {
  // The centre is rounded down to a multiple of 5 and negated: a box from 60 to 546 has its centre
  // at 303, so dx is -300. Moving by whole grid steps keeps symbols on the grid, at the price of a
  // centre up to 5 units beside the origin. The box itself is not updated, so a second call would
  // move everything again.
  const double dx = -5.0 * std::floor((built.MinX + built.MaxX) / 2.0 / 5.0);
  const double dy = -5.0 * std::floor((built.MinY + built.MaxY) / 2.0 / 5.0);
  for (const auto& move : built.MovePlaced) move(dx, dy);
}

// Meant for a single Build: another call would make all the rows anew while the maps and the
// booked hours still held those of the first.
class Builder {
 public:
  Builder(TNorvaneDataRegistry& registry, TDateTime baseDate) : r_(registry), base_(baseDate), dice_(kSeed) {}

  void Build() {
    MakeReferenceRows();
    MakeWorkSchedules();
    for (const ProjectRecipe& recipe : Projects()) MakeProject(recipe);
    // ReportHistory stores time and status entries through SaveEntries calls of their own. They
    // carry activity, person and project ids, so the rows behind those ids are stored first.
    Save("the plan");
    // The history in the order the projects began, so that each person's days fill up in time order.
    std::vector<BuiltProject*> byStart;
    // Pointers into the vector hold here because no project is added after this point.
    for (BuiltProject& project : projects_) byStart.push_back(&project);
    // A stable sort keeps projects with the same start day in the story's order. The booked hours
    // and the random draws both depend on this order, so it has to come out the same on every run.
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const BuiltProject* a, const BuiltProject* b) { return a->Recipe->StartDay < b->Recipe->StartDay; });
    for (BuiltProject* project : byStart) ReportHistory(*project);
    Save("the reports");
    for (BuiltProject& project : projects_) MakeProjectReports(project);
    MakeFavourites();
    Save("the project reports");
    MakeScenario();
  }

 private:
  // Offset 0 is the base date and negative offsets are the past. With the base on 2 March 2026, a
  // Monday, -7 is the 23rd of February.
  TDateTime Day(int32_t offset) const { return IncDay(base_, offset); }
  // Unknown initials throw, so a slip in the story stops the build with the initials in the
  // message instead of leaving a row without its person.
  const PersonPtr& Person(std::string_view initials) const {
    const auto found = persons_.find(initials);
    if (found == persons_.end()) throw std::runtime_error("no person " + std::string(initials));
    return found->second;
  }
  // Turns a false return into an exception that names the stage, so that the build does not go on
  // with rows that were not stored.
  void Save(const char* what) {
    if (!r_.SaveToStorageBlocking()) throw std::runtime_error(std::string("saving ") + what + " failed");
  }

  // Fills the maps that the later stages search: persons by initials, hour costs by role and by
  // person, categories and work types by name.
  void MakeReferenceRows() {
    std::map<std::string_view, int32_t> costIds;
    for (const HourCostRecipe& recipe : HourCosts()) {
      auto cost = r_.NewHourCostItem();
      cost->SetCostCategory(std::string(recipe.Category));
      cost->SetHourCost(recipe.Cost);
      costs_[recipe.Category] = recipe.Cost;
      costIds[recipe.Category] = cost->GetHourCostId();
    }
    // The persons made next carry the ids of these rows, so the costs are stored first.
    Save("the hour costs");
    for (const PersonRecipe& recipe : People()) {
      auto person = r_.NewPersonsItem(std::string(recipe.Initials));
      person->SetFirstName(std::string(recipe.FirstName));
      person->SetLastName(std::string(recipe.LastName));
      person->SetColor(recipe.Color);
      // A role has to be spelled exactly like one of the hour-cost categories; at throws for any
      // other text.
      person->SetHourCostId(costIds.at(recipe.Role));
      person->SetDeveloper(true);
      // One flag of the recipe drives three columns, so they cannot contradict one another: an
      // imaginary person is also vacant and not regular.
      person->SetRegular(!recipe.Imaginary);
      person->SetImaginary(recipe.Imaginary);
      person->SetVacant(recipe.Imaginary);
      person->SetManager(recipe.Manager);
      person->SetAvailability(100);
      if (!recipe.Imaginary) {
        std::string mail(recipe.FirstName);
        mail += ".";
        mail += recipe.LastName;
        // The characters go through unsigned char because tolower is undefined for negative
        // values, which a plain char can hold for bytes beyond ASCII.
        std::transform(mail.begin(), mail.end(), mail.begin(), [](unsigned char c) { return std::tolower(c); });
        person->SetEMail(mail + "@halvorsen-marine.example");
      }
      persons_[recipe.Initials] = person;
      // Keyed by person id because ReportWork starts from the activity's developer id and has no
      // role at hand.
      costOf_[person->GetPersonID()] = costs_.at(recipe.Role);
    }
    for (std::string_view name : Categories()) categories_[name] = r_.NewCategoryItem(std::string(name))->GetCategoryId();
    for (const auto& [name, parent] : WorkTypes()) {
      // A parent has to stand before its children in WorkTypes(), since at throws for a name that
      // has no row yet. An empty parent makes a top-level type.
      const auto parentRow = parent.empty() ? nullptr : r_.GetWorkTypeItem(workTypes_.at(parent));
      workTypes_[name] = r_.NewWorkTypeItem(std::string(name), parentRow)->GetWorkTypeId();
    }
    // Records in the database which day the offsets were counted from.
    auto baseDate = r_.NewConfigurationSettingsItem("BaseDate");
    baseDate->SetSettingValue(FormatIsoDate(base_));
    Save("the people");
  }

  // Makes a rule for one person, or for nobody in particular when who is null. Offsets 0 and 0
  // together mean a rule without dates, as for the person who works 80 %; a range that merely
  // begins at 0, such as 0 to 27, sets both dates. Modifier rules pass a percentage as the effect.
  void Rule(const char* who, TNorvaneWorkScheduleRuleType type, int32_t fromDay, int32_t toDay, float effect,
            const char* name) {
    auto rule = r_.NewScheduleRuleItem(who ? Person(who) : nullptr, static_cast<int32_t>(type));
    if (fromDay != 0 || toDay != 0) {
      rule->SetConditionDateA(Day(fromDay));
      rule->SetConditionDateB(Day(toDay));
    }
    rule->SetEffect(effect);
    rule->SetName(name);
    rule->SetLastEdit(Day(-30));
  }

  // Takes a calendar date where Rule takes day offsets. Both conditions get the same date, so the
  // rule covers that one day, and the missing person means it is not tied to anybody.
  void Holiday(TDateTime date, TNorvaneWorkScheduleRuleType type, float hours, const std::string& name) {
    auto rule = r_.NewScheduleRuleItem(nullptr, static_cast<int32_t>(type));
    rule->SetConditionDateA(date);
    rule->SetConditionDateB(date);
    rule->SetEffect(hours);
    rule->SetName(name);
  }

  void MakeWorkSchedules() {
    if (!NorvaneWorkSchedule_CreateDefaultRules(r_)) throw std::runtime_error("the default work schedule failed");
    // Public holidays keep their calendar dates when the demo moves its data, so they cover every
    // year the demo may be opened in.
    const int firstYear = DecodeDateTime(base_).year;
    // For a base date in 2026 this makes rules for 2026, 2027 and 2028.
    for (int year = firstYear; year <= firstYear + 2; ++year) {
      // The movable holidays are counted from Easter Sunday. In 2026 that is the 5th of April, so
      // Good Friday falls on the 3rd, Easter Monday on the 6th and Ascension Day, 39 days later,
      // on the 14th of May.
      const TDateTime easter = EasterSunday(year);
      Holiday(EncodeDate(year, 1, 1), TNWS_HOLIDAY, 0, "New Year's Day");
      Holiday(IncDay(easter, -2), TNWS_HOLIDAY, 0, "Good Friday");
      Holiday(IncDay(easter, 1), TNWS_HOLIDAY, 0, "Easter Monday");
      Holiday(EncodeDate(year, 5, 1), TNWS_HOLIDAY, 0, "Labour Day");
      Holiday(IncDay(easter, 39), TNWS_HOLIDAY, 0, "Ascension Day");
      Holiday(EncodeDate(year, 12, 24), TNWS_FREEDAY, 0, "Christmas Eve");
      Holiday(EncodeDate(year, 12, 25), TNWS_HOLIDAY, 0, "Christmas Day");
      Holiday(EncodeDate(year, 12, 26), TNWS_HOLIDAY, 0, "Boxing Day");
      Holiday(EncodeDate(year, 12, 31), TNWS_SHORTDAY, 4, "New Year's Eve");
    }
    Rule("MK", TNWS_BASEMODIFIER, 0, 0, 80, "Works 80 %");
    Rule("KJ", TNWS_BASEMODIFIER, 0, 0, 50, "Half time for projects, half time quality");
    Rule("OS", TNWS_RULEDMODIFIER, 0, 27, 50, "Shared with the production test team");
    // Vacation ranges are written to begin on a Monday and end on a Friday, which works because
    // the base date is a Monday: days 28 to 39 run from 30 March to 10 April 2026. Moving the base
    // date to another weekday would put them out of step.
    Rule("SB", TNWS_LEAVE_VACATION, 28, 39, 0, "Vacation");
    Rule("SB", TNWS_WORKFROMHOME, 2, 2, 0, "Working from home");
    Rule("EN", TNWS_LEAVE_VACATION, -30, -26, 0, "Winter vacation");
    Rule("EN", TNWS_LEAVE_VACATION, 56, 67, 0, "Vacation");
    Rule("JH", TNWS_LEAVE_PREL, 63, 74, 0, "Summer vacation (preliminary)");
    Rule("HA", TNWS_OVERTIME, 28, 34, 10, "Trade fair week");
    Rule("HA", TNWS_LEAVE_REQ, 40, 44, 0, "Time off after the fair (requested)");
    Rule("LP", TNWS_LEAVE_PARENTAL, 21, 111, 0, "Parental leave");
    Rule("OS", TNWS_LEAVE_OTHER, 3, 3, 0, "Course: test automation");
    Rule("RF", TNWS_RESERVED, 7, 11, 0, "Reserved for the service week in Bergen");
    Rule("AL", TNWS_PARTDAY, 14, 18, 4, "Mornings only: board meetings");
    Rule("MG", TNWS_START, 14, 14, 0, "Starts at Halvorsen");
    Rule("PE", TNWS_END, 120, 120, 0, "Consultant contract ends");
    Save("the work schedules");
  }

  void MakeProject(const ProjectRecipe& recipe) {
    BuiltProject built;
    built.Recipe = &recipe;
    built.Row = r_.NewProjectsItem(Person(recipe.Administrator));
    auto& project = built.Row;
    project->SetPrjName(std::string(recipe.Name));
    project->SetDescription(std::string(recipe.Description));
    project->SetPrjStatus(StatusOf(recipe.State));
    project->SetCategory(categories_.at(recipe.Category));
    // Has to be set before the activities are made: they copy the flag from the project, and the
    // time entries later copy it from the activities.
    project->SetBillable(recipe.Category == "Digital services");
    // With this, DU is the administrator or a deputy of every project in the story.
    if (recipe.Administrator != "DU") project->SetDeputyAdministrators({Person("DU")->GetPersonID()});

    // Groups and activities, laid out on the board in columns, one per phase.
    int32_t column = 0;
    for (const PhaseRecipe& phase : recipe.Phases) {
      BuiltPhase builtPhase;
      builtPhase.Recipe = &phase;
      // Parent is an index into the phases built so far, so a parent phase must come earlier in
      // the recipe than its children. A negative value makes a top-level group.
      const auto parent = phase.Parent >= 0 ? built.Phases[static_cast<size_t>(phase.Parent)].Group : nullptr;
      builtPhase.Group = r_.NewActGroupsItem(std::string(phase.Name), project, parent);
      // Keeps the low 24 bits of a person's colour and puts 0x30 in the top byte: 0xFF336699
      // becomes 0x30336699. The remainder starts over with the first person when there are more
      // columns than people.
      builtPhase.Group->SetColour(0x30000000U | (People()[static_cast<size_t>(column) % People().size()].Color & 0xFFFFFFU));
      int32_t row = 0;
      for (const ActivityRecipe& act : phase.Activities) {
        auto item = r_.NewActItem(project, std::string(act.Name), Person(act.Who),
                                  r_.GetWorkTypeItem(workTypes_.at(phase.WorkType)), builtPhase.Group);
        item->SetTimeEst_Type(ACTRISKTYPE_GAMMA);
        item->SetTimeEst_P1(act.Min);
        item->SetTimeEst_P2(act.Likely);
        item->SetBillable(project->GetBillable());
        // Columns are 240 units apart and rows 80: the third activity of the second column lands
        // at (300, 220).
        Place(built, item, 60 + 240.0 * column, 60 + 80.0 * row++);
        if (act.State == Progress::Done) item->SetStatus(ACTSTATUS_COMPLETED);
        if (act.State == Progress::Running) item->SetStatus(ACTSTATUS_ONGOING);
        built.LikelyTotal += act.Likely;
        builtPhase.Acts.push_back(item);
      }
      // A phase without activities uses up no column, so it leaves no gap on the board. After the
      // loop column is the first free one, which the milestones, risks and external activities
      // share.
      if (!phase.Activities.empty()) ++column;
      // Empty phases are kept too, because Parent, After, AfterPhases and the other phase numbers
      // of the recipes are indexes into this vector.
      built.Phases.push_back(std::move(builtPhase));
    }
    // The links need the phases' activities, and risks and external activities look milestones up
    // by name, so the milestones go before them. Centring comes last, as it moves the symbols
    // placed up to then.
    LinkPhases(built);
    MakeMilestones(built, column);
    MakeRisks(built, column);
    MakeExternals(built, column);
    CentreOnTheBoard(built);
    // The closures in MovePlaced hold the rows and not this record, so moving the record leaves
    // them valid.
    projects_.push_back(std::move(built));
  }

  // A null result becomes an exception, so callers can change the returned row without a check.
  // They do so when a link should not use the default ends, for example one that leaves a risk on
  // failure.
  std::shared_ptr<INorvaneDependenciesItem> Depend(const TNorvaneDependencyElement& from,
                                                   const TNorvaneDependencyElement& to) {
    auto dependency = r_.NewDependenciesItem(from, to);
    if (!dependency) throw std::runtime_error("a dependency could not be made");
    return dependency;
  }

  // The activities of each phase after one another as the story says; every activity of a phase
  // leads somewhere (the phase's last activity at least); each phase starts after the one it follows.
  void LinkPhases(BuiltProject& built) {
    for (size_t p = 0; p < built.Phases.size(); ++p) {
      BuiltPhase& phase = built.Phases[p];
      if (phase.Acts.empty()) continue;
      const auto& recipes = phase.Recipe->Activities;
      // leads[a] says that something in the phase already waits for activity a to get done.
      // Activities left at false are tied to the phase's last one further down.
      std::vector<bool> leads(phase.Acts.size(), false);
      for (size_t a = 1; a < phase.Acts.size(); ++a) {
        const ActPtr& previous = phase.Acts[a - 1];
        const ActPtr& act = phase.Acts[a];
        switch (recipes[a].After) {
          case Link::AfterPrevious:
            Depend(previous, act);
            leads[a - 1] = true;
            break;
          case Link::Overlap: {
            auto dependency = Depend(previous, act);
            dependency->SetTargetOffset(8);
            leads[a - 1] = true;
            break;
          }
          case Link::WithPrevious: {
            auto dependency = Depend(previous, act);
            // The link leaves from the start of the previous activity. Nothing waits for that
            // activity's completion yet, so its entry in leads stays false.
            dependency->SetSourceType(DEPENDENCY_ACT_START);
            dependency->SetSourceOffset(8);
            break;
          }
          case Link::FinishTogether: {
            auto dependency = Depend(previous, act);
            // Ties the link to the completion of act, so that act may run beside the previous
            // activity but is held at its end.
            dependency->SetTargetType(DEPENDENCY_ACT_COMPLETE);
            leads[a - 1] = true;
            break;
          }
          case Link::Free:
            break;
        }
      }
      // Closes the loose ends. Take A, B with WithPrevious and C with AfterPrevious: leads is
      // false, true, false, so A gets a link to C. The last activity is left out, since it is the
      // one the next phase waits for.
      for (size_t a = 0; a + 1 < phase.Acts.size(); ++a) {
        if (!leads[a]) Depend(phase.Acts[a], phase.Acts.back());
      }
      // In a recipe -1 asks for the nearest earlier phase that has activities, 0 and up name a
      // phase, and a lower value means that the phase waits for none.
      const int32_t after = phase.Recipe->After == -1 ? PreviousWithActivities(built, p) : phase.Recipe->After;
      if (after >= 0) {
        for (size_t a = 0; a < phase.Acts.size(); ++a) {
          // A Free activity has no link from its neighbour, so it waits for the earlier phase just
          // as the first one does. The others are held through their links within the phase. A
          // phase named in After must have activities, because back() needs one.
          if (a == 0 || recipes[a].After == Link::Free) Depend(built.Phases[static_cast<size_t>(after)].Acts.back(), phase.Acts[a]);
        }
      }
    }
  }

  static int32_t PreviousWithActivities(const BuiltProject& built, size_t p) {
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping: p =
    // 3 looks at 2, 1 and 0, and p = 0 skips the loop.
    for (size_t q = p; q-- > 0;) {
      if (!built.Phases[q].Acts.empty()) return static_cast<int32_t>(q);
    }
    // Differs from -1, which is the recipe's request for this search; the caller takes any
    // negative answer as no predecessor.
    return -2;
  }

  void MakeMilestones(BuiltProject& built, int32_t column) {
    int32_t row = 0;
    for (const MilestoneRecipe& recipe : built.Recipe->Milestones) {
      auto milestone = r_.NewMilestonesItem(built.Row, std::string(recipe.Name), nullptr);
      milestone->SetDescription(std::string(recipe.Description));
      Place(built, milestone, 60 + 240.0 * column, 60 + 80.0 * row++);
      // Day 0 stands for no date, so a milestone cannot be set to the base date itself. A start
      // point gets the date but not the deadline flag.
      if (recipe.DeadlineDay != 0) {
        milestone->SetDeadline(recipe.Kind != MilestoneKind::StartPoint);
        milestone->SetDeadlineDate(Day(recipe.DeadlineDay));
      }
      switch (recipe.Kind) {
        case MilestoneKind::PriorityPoint:
          milestone->SetPriopoint(true);
          milestone->SetPriority(recipe.Priority);
          milestone->SetSchedule(true);
          break;
        case MilestoneKind::Checkpoint:
          milestone->SetTollgate(true);
          milestone->SetTollAuthority(Person(recipe.Authority)->GetPersonID());
          break;
        case MilestoneKind::StartPoint:
          milestone->SetStartpoint(true);
          break;
        case MilestoneKind::Plain:
          break;
      }
      // A milestone hangs on the last activity of the phases before it and holds back the first
      // activity of the phases after it. The phases named here must have activities.
      for (int32_t phase : recipe.AfterPhases) Depend(built.Phases[static_cast<size_t>(phase)].Acts.back(), milestone);
      for (int32_t phase : recipe.ThenPhases) Depend(milestone, built.Phases[static_cast<size_t>(phase)].Acts.front());
      built.Milestones[std::string(recipe.Name)] = milestone;
    }
    // Each priority point waits for the one before it, and a milestone that leads nowhere else
    // leads to the next priority point.
    const auto& recipes = built.Recipe->Milestones;
    MilestonePtr previous;
    for (size_t i = 0; i < recipes.size(); ++i) {
      const MilestonePtr& milestone = built.Milestones.at(std::string(recipes[i].Name));
      if (recipes[i].Kind == MilestoneKind::PriorityPoint) {
        // The chain follows the order of the recipe and not the priority numbers.
        if (previous) Depend(previous, milestone);
        previous = milestone;
      } else if (recipes[i].ThenPhases.empty()) {
        // Looks only further down the recipe: in the order P1, M, P2, milestone M leads to P2.
        // With no priority point after it, M gets no link here.
        for (size_t j = i + 1; j < recipes.size(); ++j) {
          if (recipes[j].Kind != MilestoneKind::PriorityPoint) continue;
          Depend(milestone, built.Milestones.at(std::string(recipes[j].Name)));
          break;
        }
      }
    }
  }

  // The risks and their failure paths start below the milestones and the external activities, which
  // share their columns.
  static double RiskRowsTop(const BuiltProject& built) {
    // At least three rows are kept free. Two milestones and one external activity give 60 + 240 =
    // 300, five milestones give 60 + 400 = 460. The 3 is written as size_t because std::max over a
    // list needs all its values to have one type.
    const size_t rows = std::max({size_t{3}, built.Recipe->Milestones.size(), built.Recipe->Externals.size()});
    return 60 + 80.0 * static_cast<double>(rows);
  }

  // Makes the work that follows a failed risk. The activity belongs to no group and is not entered
  // in any BuiltPhase, so LinkPhases, the reported history and the reports' activity counts pass
  // it by; only LikelyTotal takes it in. A work type named Development must exist.
  ActPtr FailureActivity(BuiltProject& built, const ActivityRecipe& recipe, int32_t column, int32_t row) {
    auto act = r_.NewActItem(built.Row, std::string(recipe.Name), Person(recipe.Who),
                             r_.GetWorkTypeItem(workTypes_.at("Development")), nullptr);
    act->SetTimeEst_Type(ACTRISKTYPE_GAMMA);
    act->SetTimeEst_P1(recipe.Min);
    act->SetTimeEst_P2(recipe.Likely);
    Place(built, act, 60 + 240.0 * column, RiskRowsTop(built) + 80.0 * row);
    built.LikelyTotal += recipe.Likely;
    return act;
  }

  void MakeRisks(BuiltProject& built, int32_t column) {
    int32_t row = 0;
    for (const RiskRecipe& recipe : built.Recipe->Risks) {
      auto risk = r_.NewDiscRiskItem(built.Row, Person(recipe.Manager), std::string(recipe.Name), nullptr);
      risk->SetDescription(std::string(recipe.Description));
      risk->SetRiskProbability(recipe.Probability);
      risk->SetRiskType(RiskTypeOf(recipe.Kind));
      // Stands 120 units to the right of its failure activity, which MakeRisks puts on the same
      // row.
      Place(built, risk, 60 + 240.0 * column + 120, RiskRowsTop(built) + 80.0 * row);
      // The risk is known to be resolved once the work before it is done.
      Depend(built.Phases[static_cast<size_t>(recipe.AfterPhase)].Acts.back(), risk);
      // A milestone name takes precedence; BeforePhase is read only when the name is empty and
      // must then be the index of a phase with activities. A risk therefore always leads on to
      // something.
      const TNorvaneDependencyElement next =
          recipe.BeforeMilestone.empty()
              ? TNorvaneDependencyElement(built.Phases[static_cast<size_t>(recipe.BeforePhase)].Acts.front())
              : TNorvaneDependencyElement(built.Milestones.at(std::string(recipe.BeforeMilestone)));
      Depend(risk, next);
      // For AbortProject the recipe's FailurePath is not read, since there is no work to go on
      // with after the failure.
      if (recipe.Kind != RiskKind::AbortProject) {
        auto recovery = FailureActivity(built, recipe.FailurePath, column, row);
        auto failed = Depend(risk, recovery);
        // The risk now has two outgoing links: the one above to the next element of the plan, and
        // this one, which is followed when the risk fails.
        failed->SetSourceType(DEPENDENCY_RISKFAILED);
        // The failure path leads back to the risk: once it is done the risk counts as resolved and
        // the plan goes on; the risk's type says what the failure costs (more work, a branch, a
        // second try).
        auto resolves = Depend(recovery, risk);
        resolves->SetTargetType(DEPENDENCY_RISKRESOLVED);
      }
      built.Risks.push_back(risk);
      ++row;
    }
  }

  // Places the external activities half a column to the right of the milestones, on the same rows.
  // Their estimates are stored but not added to LikelyTotal, so the reports' totals cover the
  // project's own hours.
  void MakeExternals(BuiltProject& built, int32_t column) {
    int32_t row = 0;
    for (const ExternalRecipe& recipe : built.Recipe->Externals) {
      auto ext = r_.NewExtActivityItem(built.Row, Person(recipe.Manager), std::string(recipe.Name), nullptr);
      ext->SetDescription(std::string(recipe.Description));
      ext->SetTimeEst_Type(ACTRISKTYPE_GAMMA);
      ext->SetTimeEst_P1(recipe.Min);
      ext->SetTimeEst_P2(recipe.Likely);
      // As with deadlines, day 0 means that no date is fixed.
      if (recipe.StartDay != 0) ext->SetStartDate(Day(recipe.StartDay));
      Place(built, ext, 60 + 240.0 * column + 120, 60 + 80.0 * row++);
      if (recipe.AfterPhase >= 0) Depend(built.Phases[static_cast<size_t>(recipe.AfterPhase)].Acts.back(), ext);
      // The milestone goes before the phase when a recipe names both. Naming neither is allowed
      // here, unlike for a risk, and leaves the external activity without a successor.
      if (!recipe.BeforeMilestone.empty()) {
        Depend(ext, built.Milestones.at(std::string(recipe.BeforeMilestone)));
      } else if (recipe.BeforePhase >= 0) {
        Depend(ext, built.Phases[static_cast<size_t>(recipe.BeforePhase)].Acts.front());
      }
    }
  }

  // --- History: reported time and status reports up to the day before the base date ---

  // The next working day at or after day (weekends skipped).
  int32_t Workday(int32_t day) const {
    while (IsoWeekday(Day(day)) >= 6) ++day;
    // The result can reach the base date: with the base on a Monday, day -2 is a Saturday and
    // comes out as 0. ReportWork therefore tests for days at or past 0 after calling this.
    return day;
  }

  // Reports hours of work on act by its person over the working days from fromDay to toDay (both
  // before the base date), spread evenly and never more than a day's hours for the person across
  // all projects; what does not fit goes to the following days. Returns the last day reported.
  int32_t ReportWork(BuiltProject& project, const ActPtr& act, double hours, int32_t fromDay, int32_t toDay,
                     std::vector<std::shared_ptr<INorvaneTimeReportEntry>>& entries) {
    const int32_t personId = act->GetDeveloperId();
    // Brings the end of the range to fromDay at least and to the day before the base date at most:
    // a toDay of 3 becomes -1.
    toDay = std::min(std::max(fromDay, toDay), -1);
    int32_t workdays = 0;
    for (int32_t d = fromDay; d <= toDay; ++d) workdays += IsoWeekday(Day(d)) < 6 ? 1 : 0;
    // Rounds the daily share up to half hours, with one hour as the minimum: 30 hours over 8
    // working days are 3.75 a day and become 4. The inner max avoids a division by zero when the
    // range holds only a weekend.
    const double perDay = std::max(1.0, std::ceil(hours / std::max(1, workdays) * 2) / 2);
    int32_t day = Workday(fromDay);
    // Starting from the first working day gives the caller a usable day even when no hours get
    // booked.
    int32_t last = day;
    // Stops when the hours are used up to within a hundredth, which absorbs rounding. The guard
    // bounds the search at 400 steps, the skipped days included.
    for (int32_t guard = 0; hours > 0.01 && guard < 400; ++guard, day = Workday(day + 1)) {
      // Past the base date the rest lands on the last days before it.
      const int32_t at = day >= 0 ? Workday(-5 - static_cast<int32_t>(dice_.Between(0, 4))) : day;
      // The reference is to the entry in booked_, which starts at 0 for a new pair, so adding to
      // it below is seen by later activities and projects of the same person.
      double& booked = booked_[{personId, at}];
      // With 6 hours left, a share of 4 and 5 hours already booked on the day, today is 2.5, and
      // 3.5 hours go on to the next working day.
      const double today = std::min({hours, perDay, kHoursPerDay - booked});
      // Less than half an hour is not worth an entry while there are days left before the base
      // date. After that the test no longer applies, so small remainders are still booked.
      if (today < 0.5 && day < 0) continue;
      // Books at least one hour, or the whole rest when it is smaller. Once the loop has passed
      // the base date today can be zero or less because the chosen day is full, and this minimum
      // is what still brings hours down.
      const double time = std::max(today, std::min(hours, 1.0));
      booked += time;
      auto entry = r_.GetReportedData()->GetNewEntry(personId, act->GetActId(), act->GetWorkTypeId(), Day(at));
      entry->SetTime(static_cast<float>(time));
      entry->SetPrjId(project.Row->GetPrjID());
      entry->SetBillable(act->GetBillable());
      entry->SetComitted(true);
      entry->SetHourCost(static_cast<float>(costOf_.at(personId)));
      // 17/24 of a day is 17:00, so the entry looks as if made at the end of the day it reports.
      entry->SetTimeStamp(Day(at) + 17.0 / 24.0);
      entries.push_back(entry);
      project.WorkByDay[at] += time;
      hours -= time;
      last = std::max(last, at);
    }
    return last;
  }

  // The day the project's recorded history ends: the day before the base date, or for a finished
  // project the day its last milestone was reached.
  static int32_t HistoryEnd(const ProjectRecipe& recipe) {
    if (recipe.State != ProjectState::Done) return -1;
    // Beginning one day after the start gives the span a length even without dated milestones. A
    // finished project that starts at -200 with milestones at -120 and -40 ends at -40.
    int32_t end = recipe.StartDay + 1;
    for (const MilestoneRecipe& m : recipe.Milestones) end = std::max(end, m.DeadlineDay);
    return std::min(end, -1);
  }

  // Makes up the past of one project: time entries and a status report for the finished and
  // running activities, then two status entries per risk. It reads and raises booked_, so the
  // order in which the projects come here decides who still has free hours on a day.
  void ReportHistory(BuiltProject& project) {
    const ProjectRecipe& recipe = *project.Recipe;
    auto entries = r_.GetReportedData()->GetNewEntryList();
    std::vector<std::shared_ptr<INorvaneTimeReportEntry>> made;
    auto* reports = r_.GetActReports().get();
    const int32_t prjId = project.Row->GetPrjID();
    // The finished activities one after another over the first 85 % of the project's past, the
    // running ones over its last 40 %.
    const int32_t end = HistoryEnd(recipe);
    const double span = end - recipe.StartDay;
    // Stays 0 when nothing is finished; the divisions by it stand in the branch for finished
    // activities, which is then not entered.
    double doneTotal = 0;
    for (const BuiltPhase& phase : project.Phases) {
      for (const ActivityRecipe& act : phase.Recipe->Activities) doneTotal += act.State == Progress::Done ? act.Likely : 0;
    }
    double doneSoFar = 0;
    TNorvaneActReportEntryList statusReports;
    for (BuiltPhase& phase : project.Phases) {
      for (size_t a = 0; a < phase.Acts.size(); ++a) {
        const ActPtr& act = phase.Acts[a];
        const ActivityRecipe& actRecipe = phase.Recipe->Activities[a];
        if (actRecipe.State == Progress::Open) continue;
        const int32_t personId = act->GetDeveloperId();
        if (actRecipe.State == Progress::Done) {
          // Each finished activity gets a slice in proportion to its likely hours. For a start at
          // -100 and an end at -1, 85 % of the span is 84.15 days; with 200 likely hours in all, a
          // first activity of 50 runs from -100 to -79, and the next one starts at -79.
          const auto from = recipe.StartDay + static_cast<int32_t>(span * 0.85 * doneSoFar / doneTotal);
          doneSoFar += actRecipe.Likely;
          const auto to = recipe.StartDay + static_cast<int32_t>(span * 0.85 * doneSoFar / doneTotal);
          // The hours spent differ from the estimate by up to a quarter either way.
          const double actual = std::round(actRecipe.Likely * dice_.Between(0.75, 1.25));
          const int32_t last = ReportWork(project, act, actual, from, to, made);
          statusReports.push_back(reports->MakeNewEntry(Day(last) + 0.7, act->GetActId(), personId, prjId,
                                                        static_cast<int32_t>(ACTSTATUS_COMPLETED),
                                                        static_cast<int32_t>(ACTRISKTYPE_GAMMA), 0, 0, 0, 0));
        } else {
          // Running: about half done; a status report a week ago re-estimated what is left.
          const double before = std::round(actRecipe.Min * dice_.Between(0.35, 0.6));
          // With a start at -100 and a span of 99 the work begins at day -41. It is asked to end
          // at -8, so that the status report can follow it at -7.
          const auto from = recipe.StartDay + static_cast<int32_t>(span * 0.6);
          const int32_t last = ReportWork(project, act, before, from, -8, made);
          // Work that did not fit can land after day -8; the report then moves to the last day
          // worked, so that it does not come before hours it accounts for.
          const int32_t reportDay = std::max(last, -7);
          // For a minimum of 40, a likely value of 60 and 20 hours done, 20 and 44 hours are left.
          // Only 80 % of the hours done come off the likely value, so the expected total grows
          // from 60 to 64. The lower limits keep both figures positive and the likely one at least
          // 4 above the minimum.
          const float leftMin = static_cast<float>(std::max(4.0, actRecipe.Min - before));
          const float leftLikely = static_cast<float>(std::max<double>(leftMin + 4, actRecipe.Likely - before * 0.8));
          statusReports.push_back(reports->MakeNewEntry(Day(reportDay) + 0.7, act->GetActId(), personId, prjId,
                                                        static_cast<int32_t>(ACTSTATUS_ONGOING),
                                                        static_cast<int32_t>(ACTRISKTYPE_GAMMA), leftMin, leftLikely,
                                                        0, 0));
          // A few more hours after the report, so that the activity also has work the last
          // estimate did not know about.
          ReportWork(project, act, std::round(dice_.Between(4, 10)), reportDay + 1, -1, made);
        }
      }
    }
    // Each status report is assigned to the activity's developer, who reported it.
    std::erase(statusReports, nullptr);
    for (const auto& report : statusReports) report->SetAssignedTo(report->GetPersonID());
    if (!statusReports.empty() && !reports->SaveEntries(statusReports, false, true)) {
      throw std::runtime_error("the status reports of " + std::string(recipe.Name) + " were not saved");
    }
    for (auto& entry : made) entries->push_back(entry);
    // A project without reported hours skips the call, so that an empty list is not taken for a
    // failed save.
    if (!entries->empty() && !r_.GetReportedData()->SaveEntries(entries, nullptr)) {
      throw std::runtime_error("the reported work of " + std::string(recipe.Name) + " was not saved");
    }
    // Risk status: the risk managers' view of the risks over the last weeks.
    for (size_t i = 0; i < project.Risks.size(); ++i) {
      const auto& risk = project.Risks[i];
      const int32_t managerId = Person(recipe.Risks[i].Manager)->GetPersonID();
      // The recipe's probability is the level of the later entry. The one from four weeks earlier
      // is half as high again, with a limit of 90: 30 was 45 before, and 70 would be 105 and
      // becomes 90.
      const auto level = static_cast<float>(recipe.Risks[i].Probability);
      const std::string comment = "Reviewed in the project meeting.";
      r_.GetRiskReports()->MakeNewEntry(Day(-35), risk->GetDiscRiskId(), managerId, prjId, true,
                                        std::min(90.0F, level * 1.5F), 0, nullptr, nullptr, comment, 0);
      r_.GetRiskReports()->MakeNewEntry(Day(-7), risk->GetDiscRiskId(), managerId, prjId, true, level, 0, nullptr,
                                        nullptr, "Lower after the first measurements.", 0);
    }
  }

  // --- Project reports: every four weeks for the projects that have history ---

  double WorkUpTo(const BuiltProject& project, int32_t day) const {
    // The day itself counts, and the hours of all persons are together in WorkByDay, so the figure
    // cannot fall from one report to the next.
    double sum = 0;
    for (const auto& [d, hours] : project.WorkByDay) {
      if (d <= day) sum += hours;
    }
    return sum;
  }

  // An indent of -1 puts the JSON on one line, and the last argument writes characters beyond
  // ASCII as escapes, so the stored text is plain ASCII. The ordered type keeps the keys in the
  // order they are written here.
  static std::string Compact(const nlohmann::ordered_json& value) { return value.dump(-1, ' ', true); }

  // The best (lowest) and the worst (highest) priority among the project's open priority points
  // (those not reached, as the reports' milestone panel tells them); 0 and 0 when it has none.
  static std::pair<int32_t, int32_t> OpenPriorityRange(const ProjectRecipe& recipe) {
    // Priorities start above 0, so 0 can stand for none found yet. Points with a deadline before
    // the base date count as reached, while those without a deadline count as open: with 5 reached
    // and 10 and 25 open, the result is 10 and 25.
    int32_t best = 0, worst = 0;
    for (const MilestoneRecipe& m : recipe.Milestones) {
      if (m.Kind != MilestoneKind::PriorityPoint || m.Priority <= 0 || m.DeadlineDay < 0) continue;
      best = best == 0 ? m.Priority : std::min(best, m.Priority);
      worst = std::max(worst, m.Priority);
    }
    return {best, worst};
  }

  void MakeProjectReports(BuiltProject& project) {
    const ProjectRecipe& recipe = *project.Recipe;
    // Ideas, planned and paused projects get no reports.
    if (recipe.State != ProjectState::Active && recipe.State != ProjectState::Ongoing && recipe.State != ProjectState::Done) return;
    const auto author = Person(recipe.Administrator);
    nlohmann::ordered_json progress = nlohmann::ordered_json::array();
    int32_t previousId = 0;
    double previousWork = 0;
    double previousTotal = 0;
    int32_t previousDay = 0;
    int32_t sort = 0;
    // Gives two report days, -56 and -28.
    for (int32_t day = -56; day < 0; day += 28) {
      // A project needs two weeks of history before its first report: one that starts at -60 skips
      // day -56 and gets only the report of day -28.
      if (day < recipe.StartDay + 14) continue;
      const double work = WorkUpTo(project, day);
      // Starts from the larger of the hours done and the planned total, so that a project that ran
      // over its plan is not estimated from the plan. Skipped days draw no number.
      const double total = std::round(std::max(work, project.LikelyTotal) * dice_.Between(0.95, 1.1));
      auto report = r_.NewProjectReportItem(author, project.Row, Day(day));
      report->SetEditPersonId(author->GetPersonID());
      report->SetEditTimestamp(Day(day) + 0.6);
      report->SetPrjStatus(static_cast<int32_t>(project.Row->GetPrjStatus()));
      report->SetReportedWork(static_cast<float>(work));
      report->SetEstimatedTotal(static_cast<float>(total));
      // The percentiles are fixed shares of the total: for 420 hours they are 378, 399, 420, 453.6
      // and 504.
      report->SetEstimatedTotal10(static_cast<float>(total * 0.9));
      report->SetEstimatedTotal25(static_cast<float>(total * 0.95));
      report->SetEstimatedTotal50(static_cast<float>(total));
      report->SetEstimatedTotal75(static_cast<float>(total * 1.08));
      report->SetEstimatedTotal90(static_cast<float>(total * 1.2));
      // Both costs use one flat rate of 90 an hour and not the persons' own hour costs.
      report->SetEstimatedCost(static_cast<float>(total * 90));
      report->SetReportedCost(static_cast<float>(work * 90));
      int32_t acts = 0, completed = 0;
      for (const BuiltPhase& phase : project.Phases) {
        for (size_t a = 0; a < phase.Acts.size(); ++a) {
          ++acts;
          if (phase.Recipe->Activities[a].State == Progress::Done) ++completed;
        }
      }
      report->SetNrOfActivities(acts);
      report->SetNrOfCompletedActivities(completed);
      report->SetNrOfUnresolvedRisks(static_cast<int32_t>(project.Risks.size()));
      const auto [best, worst] = OpenPriorityRange(recipe);
      report->SetPriority(best);
      report->SetPriorityLow(worst);

      // The array lives outside the loop, so it grows with the reports: the first one stores one
      // point, the second stores both. It is turned into text below, which keeps later points out
      // of earlier reports.
      progress.push_back({{"Date", FormatIsoDate(Day(day))},
                          {"LastWork", work},
                          {"LastEstTotal", total},
                          {"LastP90", total * 1.2}});
      // Refers back to the report before this one. In the first report the id is 0 and the start
      // date is the zero date.
      nlohmann::ordered_json info = {{"FromDate", FormatIsoDate(previousId ? Day(previousDay) : 0)},
                                     {"LastReportId", previousId},
                                     {"LastWork", previousWork},
                                     {"LastEstTotal", previousTotal}};
      nlohmann::ordered_json milestones = {{"Height", 90}, {"Milestones", nlohmann::ordered_json::array()}};
      for (const MilestoneRecipe& m : recipe.Milestones) {
        if (m.Kind == MilestoneKind::StartPoint) continue;
        const TDateTime deadline = m.DeadlineDay != 0 ? Day(m.DeadlineDay) : 0;
        // The expected date lies behind the deadline and comes closer in the later report, as day
        // / 14 is -4 and then -2: a deadline on day 30 is expected on day 41 and then on day 39.
        // Without a deadline, day 60 takes its place.
        const TDateTime expected = Day((m.DeadlineDay != 0 ? m.DeadlineDay : 60) + 7 - day / 14);
        milestones["Milestones"].push_back({{"Name", m.Name},
                                            {"Description", m.Description},
                                            {"Priopoint", m.Kind == MilestoneKind::PriorityPoint},
                                            {"Tollgate", m.Kind == MilestoneKind::Checkpoint},
                                            {"Deadline", m.DeadlineDay != 0},
                                            {"MilestoneReached", m.DeadlineDay < 0},
                                            {"TollgatePassed", false},
                                            {"IsConnectedToBeScheduled", true},
                                            {"Priority", m.Priority},
                                            {"TollAuthority", 0},
                                            {"DeadlineProbability", 0.5},
                                            {"DeadlineDate", FormatIsoDate(deadline)},
                                            {"DateDone_Exp", FormatIsoDate(expected)},
                                            {"DateDone_P10", FormatIsoDate(IncDay(expected, -10))},
                                            {"DateDone_P90", FormatIsoDate(IncDay(expected, 21))},
                                            {"DateDone_P25", FormatIsoDate(IncDay(expected, -5))},
                                            {"DateDone_P75", FormatIsoDate(IncDay(expected, 9))},
                                            {"DateDone_P50", FormatIsoDate(expected)},
                                            {"ReachedDate", FormatIsoDate(0)}});
      }
      const std::string summary = day < -28 ? "Work is on track; the team is complete."
                                            : "Progress is slower than planned: the firmware work waits for Sofia.";
      const auto text = [](const std::string& plain) {
        return nlohmann::ordered_json{{"PlainText", plain}, {"Height", 120}, {"Monospaced", "false"},
                                      {"CopyText", "false"}, {"RTEText", ""}};
      };
      // The assignment in the argument starts the numbering over for each report. The following
      // calls count it up by one, so the elements are stored as 0 to 4 in the order written here.
      AddElement(report, 0, "", Compact(info), sort = 0);
      AddElement(report, 1, "Summary", Compact(text(summary)), ++sort);
      // The literal is split before EstimatedTotal because a hex escape takes in all hex digits
      // that follow, and E is one. ReportedWork needs no split, since R is not a hex digit.
      AddElement(report, 1, "Report", Compact(text("Reported work: \xC2\xBBReportedWork\xC2\xAB hours of "
                                                   "\xC2\xBB" "EstimatedTotal\xC2\xAB.")),
                 ++sort);
      AddElement(report, 2, "", Compact(milestones), ++sort);
      AddElement(report, 3, "", Compact(progress), ++sort);
      // Updated after the elements are made, so that the info element above still sees the values
      // of the report before.
      previousId = report->GetPrjRepId();
      previousWork = work;
      previousTotal = total;
      previousDay = day;
    }
  }

  void AddElement(const std::shared_ptr<INorvaneProjectReportItem>& report, int32_t type, const char* usage,
                  const std::string& data, int32_t sort) {
    auto element = r_.NewProjectReportElementItem(report);
    element->SetElementType(type);
    element->SetUsageType(usage);
    element->SetData(data);
    element->SetSortOrder(sort);
    element->SetPrjId(report->GetPrjId());
  }

  void MakeFavourites() {
    const int32_t demo = Person("DU")->GetPersonID();
    for (const char* name : {"Management review", "API for service history", "Wireframes", "Sensor driver rewrite"}) {
      // Compares names across all projects: an activity name used twice becomes a favourite in
      // both places, and a name that no longer exists in the story is passed over without an
      // error.
      for (const auto& act : r_.GetActList()) {
        if (act->GetActName() == name) r_.AddNewFavouriteAct(demo, act->GetActId());
      }
    }
  }

  // What if a second firmware engineer took the protocol work from Sofia?
  void MakeScenario() {
    auto scenario = r_.NewTempScenarioItem(Person("DU"));
    scenario->SetName("Second firmware engineer");
    scenario->SetDescription("A contractor takes the protocol stack and the demo software off Sofia's desk.");
    scenario->SetTimeCreated(Day(-3));
    // Stored before the level changes, so the scenario's own row belongs to the ordinary plan and
    // only the edits below are made under its level.
    Save("the scenario");
    TScenarioMode::Instance().SetScenarioLevel(scenario->GetTempScenarioId());
    const int32_t contractor = Person("FW")->GetPersonID();
    for (const auto& act : r_.GetActList()) {
      if (act->GetActName() == "NMEA 2000 protocol stack" || act->GetActName() == "Demo software") {
        act->SetDeveloperId(contractor);
        // Raises the likely hours by a fifth, from 50 to 60 for example, and leaves the minimum as
        // it is.
        act->SetTimeEst_P2(act->GetTimeEst_P2() * 1.2);
      }
    }
    // The result is kept until the level is back at 0. The mode is shared by the whole program, so
    // throwing first would leave it switched to the scenario.
    const bool saved = r_.SaveToStorageBlocking();
    TScenarioMode::Instance().SetScenarioLevel(0);
    if (!saved) throw std::runtime_error("saving the scenario failed");
  }

  TNorvaneDataRegistry& r_;
  const TDateTime base_;
  Dice dice_;
  // The keys are views into the text of the recipes, as in the other maps with string_view keys,
  // so the story's tables must outlive the builder.
  std::map<std::string_view, PersonPtr, std::less<>> persons_;
  std::map<std::string_view, double, std::less<>> costs_;
  std::map<int32_t, double> costOf_;
  std::map<std::string_view, int32_t, std::less<>> categories_;
  std::map<std::string_view, int32_t, std::less<>> workTypes_;
  std::vector<BuiltProject> projects_;
  // Hours booked per person and day, across the projects.
  std::map<std::pair<int32_t, int32_t>, double> booked_;
};

}  // namespace

// A Monday. The vacations, the weekend handling and the report days are written with that in mind,
// so a new date should keep the weekday.
TDateTime SampleBaseDate() { return EncodeDate(2026, 3, 2); }

void BuildSamplePortfolio(const std::string& FileName) {
  // Clears an earlier build. The log files have to go as well, because SQLite would otherwise find
  // a log that does not belong to the new database. A file that does not exist is no error for
  // remove.
  std::filesystem::remove(FileName);
  std::filesystem::remove(FileName + "-wal");
  std::filesystem::remove(FileName + "-shm");
  // Everything the program stamps with "now" is stamped with the base date's morning.
  const auto previousClock = GetClock();
  // 9/24 of a day is 09:00. The clock is shared by the whole program, so the previous one is put
  // back both after a normal end and in the catch block.
  SetClock(std::make_shared<FixedClock>(SampleBaseDate() + 9.0 / 24.0));
  try {
    db::ConnectionParams params;
    params.dialect = db::Dialect::SQLite;
    params.file = FileName;
    auto module = TNorvaneDataModule::Create(params);
    if (!module->Connect()) throw std::runtime_error("cannot open " + FileName + ": " + module->ConnectionErrorMsg());
    auto registry = TNorvaneDataRegistry::Create(module);
    // A new SQLite file holds no tables, so this has to come before the load.
    NorvaneTableVersions_CreateTable(module->GetQuery(), module->GetRegisteredData());
    if (!registry->UpdateFromStorage(false)) throw std::runtime_error("cannot read the new database");
    Builder(*registry, SampleBaseDate()).Build();
    // Waits for the pool's work first, because the checkpoint needs other connections to be out of
    // the way. The truncating checkpoint then moves the write-ahead log into the main file and
    // empties it, so that the template can be copied as a single file.
    module->GetConnectionPool()->WaitForBackgroundWork(30000);
    module->GetQuery().ExecSQL("PRAGMA wal_checkpoint(TRUNCATE);");
  } catch (...) {
    SetClock(previousClock);
    // The pointers to the module and the registry were local to the try block and are gone by now.
    // Removing the file keeps a half-built database from being taken for a template.
    std::filesystem::remove(FileName);
    throw;
  }
  SetClock(previousClock);
}

}  // namespace quillon::sample
