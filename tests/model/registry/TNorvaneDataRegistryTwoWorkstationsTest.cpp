// Two workstations on one database, each a registry with its own data module and sessions, as two
// programs: B saves a change while A holds the rows it read before; then A saves its own change
// without reading again, and a third workstation reads what the database holds. A save writes only
// what its workstation changed, so B's change survives wherever A did not change the same column,
// and where both did, the later save's value stands and nothing else of the row moves.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/ScenarioMode.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::DialectName;
using test::RegistryDatabase;
using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

// The rows every case starts from: a project with three activities (estimate 7-10-13 h), a
// milestone, a dependency from the first activity to the second and a category.
struct Plan {
  // The plan keeps ids instead of item pointers because the same rows are looked up in several
  // registries, each of which holds its own items for them. Zero stands until Make fills the field
  // in.
  int32_t PersonId = 0;
  int32_t CategoryId = 0;
  std::vector<int32_t> ActIds;
  int32_t MilestoneId = 0;
  int32_t DependencyId = 0;

  // Builds the rows in r and returns their ids. Make calls no save itself: the test saves
  // afterwards, and must do so before the second workstation loads.
  static Plan Make(TNorvaneDataRegistry& r) {
    Plan p;
    auto person = r.NewPersonsItem("TW");
    auto category = r.NewCategoryItem("Bridges");
    category->SetDescription("Spans");
    auto project = r.NewProjectsItem(person);
    project->SetPrjName("Crossing");
    project->SetCategory(category->GetCategoryId());
    for (const char* name : {"Piling", "Deck", "Railing"}) {
      auto act = r.NewActItem(project, name, person, r.GetWorkTypeItem(1), nullptr);
      // Make returns a value, so the ASSERT macros, which return nothing, cannot be used here; the
      // exception ends the test instead of letting the setters below run on a null item.
      if (!act) throw std::runtime_error("no activity made");
      act->SetDescription(std::string(name) + " work");
      act->SetTimeEst_P1(7);
      act->SetTimeEst_P2(10);
      act->SetTimeEst_P3(13);
      // ActIds does not yet hold this activity, so its size counts the ones before it and the
      // three land at 0, 100 and 200.
      act->SetPositionX(100.0 * static_cast<double>(p.ActIds.size()));
      act->SetPositionY(50);
      p.ActIds.push_back(act->GetActId());
    }
    auto milestone = r.NewMilestonesItem(project, "Opening", nullptr);
    milestone->SetPositionX(400);
    milestone->SetPositionY(60);
    auto dependency = r.NewDependenciesItem(r.GetActItem(p.ActIds[0]), r.GetActItem(p.ActIds[1]));
    if (!milestone || !dependency) throw std::runtime_error("no milestone or dependency made");
    // Both offsets start at 1, so that a later "2/3" can only come from two separate changes.
    dependency->SetSourceOffset(1);
    dependency->SetTargetOffset(1);
    p.PersonId = person->GetPersonID();
    p.CategoryId = category->GetCategoryId();
    p.MilestoneId = milestone->GetMilestoneId();
    p.DependencyId = dependency->GetDependencyId();
    return p;
  }
};

// Turns a number into a short text that can be compared. std::to_string writes six decimals, so
// 46000 goes from "46000.000000" to "46000." and then to "46000"; the loop stops at the point,
// which protects the zeros before it. Differences beyond the sixth decimal disappear.
std::string Number(double value) {
  std::string text = std::to_string(value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// What a registry holds of the plan, one entry per stored value a case may touch.
std::map<std::string, std::string> Describe(const TNorvaneDataRegistry& r, const Plan& p) {
  std::map<std::string, std::string> values;
  for (size_t i = 0; i < p.ActIds.size(); ++i) {
    const auto act = r.GetActItem(p.ActIds[i]);
    const std::string key = "act" + std::to_string(i) + ".";
    if (!act) {
      // An activity that is gone leaves out its usual keys, and the final comparison then reports
      // each of them as found "nothing".
      values[key + "missing"] = "yes";
      continue;
    }
    values[key + "name"] = act->GetActName();
    values[key + "description"] = act->GetDescription();
    // The three estimates form one value, so a case that changes the first and the last also shows
    // that the middle one stayed: 7-10-13 becomes 6-10-11.
    values[key + "estimate"] =
        Number(act->GetTimeEst_P1()) + "-" + Number(act->GetTimeEst_P2()) + "-" + Number(act->GetTimeEst_P3());
    values[key + "position"] = Number(act->GetPositionX()) + "," + Number(act->GetPositionY());
    values[key + "finishP50"] = Number(act->GetDateDone_P50());
    // No case lists this key as changed, so each activity must come back with the scenario id it
    // had when the plan was made, even after a scenario was applied.
    values[key + "scenario"] = std::to_string(act->GetScenarioId());
  }
  const auto milestone = r.GetMilestonesItem(p.MilestoneId);
  // From here on a lost row keeps its keys with the value "missing", which differs from the value
  // made and so fails the comparison.
  values["milestone.name"] = milestone ? milestone->GetMilestoneName() : "missing";
  values["milestone.position"] =
      milestone ? Number(milestone->GetPositionX()) + "," + Number(milestone->GetPositionY()) : "missing";
  const auto dependency = r.GetDependenciesItem(p.DependencyId);
  values["dependency.offsets"] =
      dependency ? Number(dependency->GetSourceOffset()) + "/" + Number(dependency->GetTargetOffset()) : "missing";
  const auto person = r.GetPersonsItem(p.PersonId);
  values["person.firstName"] = person ? person->GetFirstName() : "missing";
  values["person.email"] = person ? person->GetEMail() : "missing";
  values["person.toDoNotes"] = person ? person->GetToDoNotes() : "missing";
  // A set flag prints as "1", the text the person case expects.
  values["person.manager"] = person ? std::to_string(person->GetManager()) : "missing";
  const auto category = r.GetCategoryItem(p.CategoryId);
  values["category.name"] = category ? category->GetCategoryName() : "missing";
  values["category.description"] = category ? category->GetDescription() : "missing";
  return values;
}

using TStep = std::function<void(TNorvaneDataRegistry&, const Plan&)>;

// One case, run in the order Before, Other, Mine, with a save by the test after each of the last
// two. Before may be null and is tested for that; Other and Mine are called unconditionally, so
// each case must supply them. The keys in Changed must be ones that Describe produces.
struct TwoWorkstationsCase {
  std::string Name;
  // A, before B's change (optional).
  TStep Before;
  // B's change, saved by the test.
  TStep Other;
  // A's change on the rows it read before B's save, saved by the test.
  TStep Mine;
  // The values that differ from the plan as made; every other value must be as made.
  std::map<std::string, std::string> Changed;
};

// at() throws for an index outside the plan's activities instead of reading past the list.
std::shared_ptr<INorvaneActItem> Act(TNorvaneDataRegistry& r, const Plan& p, size_t i) {
  return r.GetActItem(p.ActIds.at(i));
}

// The scheduler's results on every activity as a run gives them (finish dates, remaining times,
// the scheduled flag), stored by the calculated-values save.
void RunSchedulerAndStore(TNorvaneDataRegistry& r, const Plan& p) {
  for (size_t i = 0; i < p.ActIds.size(); ++i) {
    const auto act = Act(r, p, i);
    // Each activity gets its own date, 46000, 46001 and 46002, so that a result stored on the
    // wrong row would show.
    act->SetDateDone_P50(46000 + static_cast<double>(i));
    act->SetDateDone_Exp(46000 + static_cast<double>(i));
    act->SetTimeLeft_P25(5);
    act->SetScheduled(true);
    act->SetStatisticsValid(true);
  }
  // A failed ASSERT leaves only this function and the step that called it goes on; the test body
  // therefore asks HasFatalFailure after Before and Mine.
  ASSERT_TRUE(r.SaveCalculatedValues(false));
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid for the test registration that reads it.
const std::vector<TwoWorkstationsCase>& Cases() {
  static const std::vector<TwoWorkstationsCase> cases = {
      {"SchedulerStoreThenAnEditKeepsTheOtherWorkstationsChanges",
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // A user edit not yet saved when the store runs keeps its mark; the rows the store served lose theirs.
         Act(r, p, 2)->SetDescription("Galvanised railing");
         // Activity 2 now carries fresh results and an unsaved description together. Its mark has
         // to outlast this store, or A's last save would have no reason to write "Galvanised
         // railing".
         RunSchedulerAndStore(r, p);
         EXPECT_FALSE(Act(r, p, 0)->GetIsUpdated());
         EXPECT_FALSE(Act(r, p, 1)->GetIsUpdated());
         EXPECT_TRUE(Act(r, p, 2)->GetIsUpdated());
       },
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // B loaded its rows before A's scheduler results were stored, so its copy holds the older
         // finish dates. Its save must not put those back over 46000 to 46002.
         Act(r, p, 1)->SetTimeEst_P1(6);
         Act(r, p, 1)->SetTimeEst_P3(11);
         Act(r, p, 2)->SetActName("Handrails");
       },
       [](TNorvaneDataRegistry& r, const Plan& p) { Act(r, p, 0)->SetActName("Driven piles"); },
       {{"act0.name", "Driven piles"},
        {"act1.estimate", "6-10-11"},
        {"act2.name", "Handrails"},
        {"act2.description", "Galvanised railing"},
        {"act0.finishP50", "46000"},
        {"act1.finishP50", "46001"},
        {"act2.finishP50", "46002"}}},
      {"ARecomputedRemainingTimeKeepsTheOtherWorkstationsSchedulerRun",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) { RunSchedulerAndStore(r, p); },
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // As after a status update: the project's remaining times computed again here and stored,
         // on a copy read before the other workstation's run.
         for (size_t i = 0; i < p.ActIds.size(); ++i) Act(r, p, i)->SetStatisticsValid(true);
         // A's copy still has the finish dates from before B's run. The remaining time is not
         // among the compared values; what counts is that storing it leaves B's three dates alone.
         Act(r, p, 1)->SetTimeLeft_P25(4);
         ASSERT_TRUE(r.SaveCalculatedValues(false));
       },
       {{"act0.finishP50", "46000"},
        {"act1.finishP50", "46001"},
        {"act2.finishP50", "46002"}}},
      {"APlainEditWritesOnlyItsRowAndColumns",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // B's changes lie in rows that A never touches in this case. If A's save wrote its whole
         // copy, "Deck", 7-10-13 and "Spans" would return.
         Act(r, p, 1)->SetActName("Deck slab");
         Act(r, p, 2)->SetTimeEst_P2(12);
         r.GetCategoryItem(p.CategoryId)->SetDescription("Spans and culverts");
       },
       [](TNorvaneDataRegistry& r, const Plan& p) { Act(r, p, 0)->SetDescription("Steel piles"); },
       {{"act0.description", "Steel piles"},
        {"act1.name", "Deck slab"},
        {"act2.estimate", "7-12-13"},
        {"category.description", "Spans and culverts"}}},
      {"DifferentColumnsOfOneActivityFromBothSidesBothSurvive",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) {
         Act(r, p, 0)->SetTimeEst_P1(6);
         Act(r, p, 0)->SetTimeEst_P3(11);
       },
       [](TNorvaneDataRegistry& r, const Plan& p) {
         Act(r, p, 0)->SetActName("Bored piles");
         // Only the horizontal position is set; the expected "30,50" keeps the 50 given by Make.
         Act(r, p, 0)->SetPositionX(30);
       },
       {{"act0.name", "Bored piles"}, {"act0.estimate", "6-10-11"}, {"act0.position", "30,50"}}},
      {"TheSameColumnFromBothSidesTakesTheLaterSaveAndNothingElseOfTheRow",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) {
         Act(r, p, 0)->SetActName("Piling (B)");
         // A has not changed the description, so its older "Piling work" must not come back along
         // with its name, although both sides edit this row.
         Act(r, p, 0)->SetDescription("Checked by B");
       },
       [](TNorvaneDataRegistry& r, const Plan& p) { Act(r, p, 0)->SetActName("Piling (A)"); },
       {{"act0.name", "Piling (A)"}, {"act0.description", "Checked by B"}}},
      {"AMilestoneRenamedThereAndMovedHereKeepsBoth",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) { r.GetMilestonesItem(p.MilestoneId)->SetMilestoneName("Grand opening"); },
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // A moves the milestone from 400,60 to 420,80 while its copy still has the name
         // "Opening", which must not overwrite B's.
         r.GetMilestonesItem(p.MilestoneId)->SetPositionX(420);
         r.GetMilestonesItem(p.MilestoneId)->SetPositionY(80);
       },
       {{"milestone.name", "Grand opening"}, {"milestone.position", "420,80"}}},
      {"ADependencyKeepsTheOffsetsSetOnEachSide",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) { r.GetDependenciesItem(p.DependencyId)->SetSourceOffset(2); },
       [](TNorvaneDataRegistry& r, const Plan& p) { r.GetDependenciesItem(p.DependencyId)->SetTargetOffset(3); },
       {{"dependency.offsets", "2/3"}}},
      {"ACategoryKeepsTheNameAndTheDescriptionSetOnEachSide",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) { r.GetCategoryItem(p.CategoryId)->SetDescription("Long spans"); },
       [](TNorvaneDataRegistry& r, const Plan& p) { r.GetCategoryItem(p.CategoryId)->SetCategoryName("Viaducts"); },
       {{"category.name", "Viaducts"}, {"category.description", "Long spans"}}},
      {"APersonRenamedThereKeepsTheNotesAndRightsSetHere",
       nullptr,
       [](TNorvaneDataRegistry& r, const Plan& p) {
         r.GetPersonsItem(p.PersonId)->SetFirstName("Tove");
         r.GetPersonsItem(p.PersonId)->SetEMail("tove@example.org");
       },
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // The notes and the manager flag are A's only changes, so B's first name and address must
         // survive in the same row.
         r.GetPersonsItem(p.PersonId)->SetToDoNotes("Order the steel");
         r.GetPersonsItem(p.PersonId)->SetManager(true);
       },
       {{"person.firstName", "Tove"},
        {"person.email", "tove@example.org"},
        {"person.toDoNotes", "Order the steel"},
        {"person.manager", "1"}}},
      {"UsingAScenarioWritesTheMovedActivitysPositionAndKeepsTheOtherChanges",
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // The scenario has to exist first, because its id becomes the scenario level under which
         // A reads, edits and saves.
         const int32_t scenario = r.NewTempScenarioItem(r.GetPersonsItem(p.PersonId))->GetTempScenarioId();
         SetScenarioLevel(scenario);
         // A reads again now that the level is set, so the edits below are made on the scenario's
         // data, still found under the ids of the main plan.
         ASSERT_TRUE(r.UpdateFromStorage(false));
         Act(r, p, 0)->SetPositionX(250);
         Act(r, p, 0)->SetPositionY(140);
         Act(r, p, 2)->SetActName("Railing (scenario)");
         ASSERT_TRUE(r.SaveToStorageBlocking());
         // The level is set by a free function and not on A's registry, so it goes back to 0
         // before B makes its change to the main plan.
         SetScenarioLevel(0);
       },
       [](TNorvaneDataRegistry& r, const Plan& p) {
         Act(r, p, 0)->SetTimeEst_P1(6);
         Act(r, p, 0)->SetTimeEst_P3(11);
         Act(r, p, 1)->SetActName("Deck slab");
       },
       [](TNorvaneDataRegistry& r, const Plan& p) {
         // The list must not be empty before back() is called. Before created the only scenario in
         // this database, so the last entry is that one.
         const auto scenario = r.GetTempScenarioList();
         ASSERT_FALSE(scenario.empty());
         SetScenarioLevel(scenario.back()->GetTempScenarioId());
         // The apply must carry over the moved position and the new name of activity 2, while B's
         // 6-10-11 and "Deck slab", saved to the main plan in the meantime, stay. It also has to
         // end with the level back at 0.
         ASSERT_TRUE(r.ApplyActiveScenarioToMainPlan());
         EXPECT_EQ(GetScenarioLevel(), 0);
         (void)p;
       },
       {{"act0.position", "250,140"},
        {"act0.estimate", "6-10-11"},
        {"act1.name", "Deck slab"},
        {"act2.name", "Railing (scenario)"}}},
  };
  return cases;
}

class TwoWorkstations : public ::testing::TestWithParam<std::tuple<db::Dialect, TwoWorkstationsCase>> {
 protected:
  // A failed ASSERT can leave a step while a scenario level is still set. Without this reset, the
  // next test would start inside that scenario.
  void TearDown() override { SetScenarioLevel(0); }
};

TEST_P(TwoWorkstations, ASaveWritesOnlyWhatItsWorkstationChanged) {
  const auto& [dialect, c] = GetParam();
  if (dialect == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  RegistryDatabase database(dialect);
  // Only the first workstation creates the schema; the other two open what is already there.
  RegistryTestWorkstation a(database.Params(), TSchema::Create);
  ASSERT_TRUE(a.Registry->UpdateFromStorage(false));
  const Plan plan = Plan::Make(*a.Registry);
  ASSERT_TRUE(a.Registry->SaveToStorageBlocking());
  a.WaitForBackgroundWork();
  // This snapshot comes from A's memory, while the final comparison uses what another registry
  // loads, so a value that never reached the database fails too.
  const std::map<std::string, std::string> made = Describe(*a.Registry, plan);

  RegistryTestWorkstation b(database.Params(), TSchema::Existing, 2);
  // B loads before the Before step runs, so whatever that step stores is newer than B's copy.
  ASSERT_TRUE(b.Registry->UpdateFromStorage(false));
  if (c.Before) {
    c.Before(*a.Registry, plan);
    // An ASSERT that fails inside a step returns from the step only, so the test has to stop
    // itself here.
    if (::testing::Test::HasFatalFailure()) return;
  }
  c.Other(*b.Registry, plan);
  ASSERT_TRUE(b.Registry->SaveToStorageBlocking());
  b.WaitForBackgroundWork();
  // A does not load again between B's save and this step. That outdated copy is the condition
  // under test, and an UpdateFromStorage here would make every case pass trivially.
  c.Mine(*a.Registry, plan);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(a.Registry->SaveToStorageBlocking());
  a.WaitForBackgroundWork();

  // A fresh registry is used because A and B each still hold their own version in memory.
  RegistryTestWorkstation reader(database.Params(), TSchema::Existing, 3);
  ASSERT_TRUE(reader.Registry->UpdateFromStorage(false));
  std::map<std::string, std::string> expected = made;
  for (const auto& [key, value] : c.Changed) {
    // A misspelt key would otherwise add an entry of its own to the expectations; this way the
    // case fails and names the key.
    ASSERT_EQ(expected.count(key), 1u) << key;
    expected[key] = value;
  }
  const std::map<std::string, std::string> found = Describe(*reader.Registry, plan);
  for (const auto& [key, value] : expected) {
    // find() is used because the reader may lack a key altogether when an activity is missing.
    const auto it = found.find(key);
    EXPECT_TRUE(it != found.end() && it->second == value)
        << key << ": expected \"" << value << "\", found \"" << (it == found.end() ? "nothing" : it->second) << "\"";
  }
}

// Every case runs once for each of the two dialects, so the ten cases make twenty tests.
INSTANTIATE_TEST_SUITE_P(Cases, TwoWorkstations,
                         ::testing::Combine(::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                                            ::testing::ValuesIn(Cases())),
                         [](const auto& info) {
                           // GoogleTest requires parameter names that are unique and made of
                           // letters, digits and underscores, so a case's Name must follow that
                           // rule. The dialect in front separates the two runs of one case.
                           return DialectName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).Name;
                         });

}  // namespace
}  // namespace quillon
