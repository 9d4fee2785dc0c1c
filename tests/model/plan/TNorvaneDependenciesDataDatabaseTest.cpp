/*
 * Runs the Dependencies table against a real database in each plan dialect. A plan with one
 * activity, external activity, milestone and risk supplies the ends; tests make dependencies
 * between them with NewItem, change them through setters, save, and then compare raw columns or
 * read the rows back through a second table object. Separate suites cover how an end's type picks
 * its id column, the types a new dependency gets for each pairing, and what deleting an element
 * takes with it. The remaining tests share a fixture and follow deletes, in-memory cascades,
 * scenario copies and scenario cloning. Since the four elements share id 1, most checks depend on
 * types and columns, not on id numbers.
 */
#include "model/plan/TNorvaneDependenciesData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DependenciesTestPlan.h"
#include "core/data/NorvaneCascade.h"
#include "core/data/NorvaneDataSQL.h"

namespace quillon::test {
namespace {

using db::Dialect;
using Kind = TNorvaneDependencyEndKind;

// Ends each parameterized test name, so that the same case run in two dialects still gets two
// different names, as gtest requires.
std::string DialectSuffix(Dialect d) { return d == Dialect::PostgreSQL ? "Full" : "Demo"; }

// ---------------------------------------------------------------------------------------------
// A plan with one element of every kind. In a fresh database each table's first id is 1, so the
// four elements share the id number 1: a dependency whose type names the wrong column would still
// satisfy its foreign key, and only the column tells the ends apart.

class PlanWithOneOfEach {
 public:
  // Each element is the first of its kind in a plan opened just before, which is what gives all
  // four the id 1. A test that adds elements of its own gets higher ids for them.
  explicit PlanWithOneOfEach(Dialect dialect) : plan(dialect) {
    activity = plan.NewActivity("Build");
    extActivity = plan.NewExtActivity("Supplier delivers");
    milestone = plan.NewMilestone("Done");
    risk = plan.NewRisk("Supplier late");
  }

  // Id columns of the dependency's row: the four of the source, then the four of the target, in
  // the order activity, external activity, milestone, risk; NULL as -1.
  std::vector<int64_t> IdColumns(int32_t dependencyId) {
    // Goes to the table itself, not to the item in memory, and reads one column per query. An
    // activity-to-milestone dependency gives 1, -1, -1, -1 for the source and -1, -1, 1, -1 for
    // the target.
    std::vector<int64_t> values;
    for (const char* end : {"Source", "Target"}) {
      for (const char* kind : {"ActId", "ExtActId", "MilestoneId", "DiscRiskId"}) {
        // The column name is put together from end and kind, such as SourceActId or
        // TargetDiscRiskId. Filtering on DependencyId finds the row itself and not its scenario
        // copies, which refer to it by ReplacesId.
        const db::Value v = plan.Scalar("SELECT " + std::string(end) + kind + " FROM " + plan.Prefix() +
                                        "Dependencies WHERE DependencyId = " + std::to_string(dependencyId) + ";");
        values.push_back(v.IsNull() ? -1 : v.AsInt64());
      }
    }
    return values;
  }

  // Declared before the element pointers, so it is constructed first and destroyed last; the
  // constructor body needs it ready to create the elements.
  DependenciesTestPlan plan;
  std::shared_ptr<INorvaneActItem> activity;
  std::shared_ptr<INorvaneExtActivityItem> extActivity;
  std::shared_ptr<INorvaneMilestonesItem> milestone;
  std::shared_ptr<INorvaneDiscRiskItem> risk;
};

// The id-column picture of one end: 1 in the named column, -1 (NULL) in the other three.
std::vector<int64_t> EndColumns(std::optional<Kind> kind) {
  // Starts as all NULL and stays so without a kind, which is the picture for a type that names no
  // column.
  std::vector<int64_t> columns(4, -1);
  if (kind) {
    // Activity, external activity, milestone, risk.
    const size_t index = *kind == Kind::Activity      ? 0
                         : *kind == Kind::ExtActivity ? 1
                         : *kind == Kind::Milestone   ? 2
                                                      : 3;
    // The id is fixed at 1, so this picture only fits the elements that PlanWithOneOfEach makes
    // itself, not ones a test adds later.
    columns[index] = 1;
  }
  return columns;
}

// Takes the first vector by value and extends that copy. The source picture has to be passed
// first, to match the order in which IdColumns lists the ends.
std::vector<int64_t> Concat(std::vector<int64_t> a, const std::vector<int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The worked example of types and id columns: a dependency made from an activity to a milestone
// gets its types and id columns from its ends; setting both ends to another type moves the ids
// into the column that type names on the next save (NULL in the rest), and a read takes them back
// from there.
struct TypeColumnCase {
  std::string Name;
  TNorvaneDependencyType Type;
  // Empty when the type names no id column; the save then writes NULL to all four columns of the
  // end, and a read gives id 0.
  std::optional<Kind> Column;
};

class DependencyTypeColumns
    : public ::testing::TestWithParam<std::tuple<Dialect, TypeColumnCase>> {
 protected:
  void SetUp() override { QUILLON_SKIP_PLAN_DIALECT(std::get<0>(GetParam())); }
};

// The first check covers the insert, the second the update after both types change, and the last
// the way back from the columns to type and id. The asserts on id 1 come first because EndColumns
// assumes that number.
TEST_P(DependencyTypeColumns, TheTypeOfAnEndPicksTheColumnItsIdIsStoredIn) {
  const TypeColumnCase& c = std::get<1>(GetParam());
  PlanWithOneOfEach p(std::get<0>(GetParam()));
  ASSERT_EQ(p.activity->GetActId(), 1);
  ASSERT_EQ(p.extActivity->GetExtActId(), 1);
  ASSERT_EQ(p.milestone->GetMilestoneId(), 1);
  ASSERT_EQ(p.risk->GetDiscRiskId(), 1);

  const auto dependency = p.plan.Dependencies().NewItem(p.activity, p.milestone, 0);
  ASSERT_NE(dependency, nullptr);
  EXPECT_EQ(dependency->GetSourceType(), DEPENDENCY_ACT_COMPLETE);
  EXPECT_EQ(dependency->GetTargetType(), DEPENDENCY_MILESTONE);
  const int32_t id = dependency->GetDependencyId();
  EXPECT_EQ(p.IdColumns(id), Concat(EndColumns(Kind::Activity), EndColumns(Kind::Milestone)));

  // Only the types change; both ids stay 1. With DEPENDENCY_EXTACT the source columns go from 1,
  // -1, -1, -1 to -1, 1, -1, -1, so the save must also set the old column to NULL, not just fill
  // the new one.
  dependency->SetSourceType(c.Type);
  dependency->SetTargetType(c.Type);
  p.plan.Save(p.plan.Dependencies());
  EXPECT_EQ(p.IdColumns(id), Concat(EndColumns(c.Column), EndColumns(c.Column)));

  // A second table object starts without these rows, so what it returns comes from the database
  // and not from the item whose setters were just called.
  auto other = p.plan.OtherDependencies();
  ASSERT_EQ(other->ReadData(p.plan.Pooled()), 1);
  const auto read = other->GetItem(id);
  EXPECT_EQ(read->GetSourceType(), c.Type);
  EXPECT_EQ(read->GetTargetType(), c.Type);
  EXPECT_EQ(read->GetSourceId(), c.Column ? 1 : 0) << "a type that names no column reads no id";
  EXPECT_EQ(read->GetTargetId(), c.Column ? 1 : 0);
}

// Crosses nine types with each dialect. Several types share a column, as the three risk types do,
// so the type has to be stored as well and cannot be worked out from the column. Value 9 must come
// back unchanged even though it names no column.
INSTANTIATE_TEST_SUITE_P(
    Types, DependencyTypeColumns,
    ::testing::Combine(::testing::ValuesIn(PlanDialects()),
                       ::testing::Values(TypeColumnCase{"ActCompleteKeepsActId", DEPENDENCY_ACT_COMPLETE, Kind::Activity},
                                         TypeColumnCase{"ActStartKeepsActId", DEPENDENCY_ACT_START, Kind::Activity},
                                         TypeColumnCase{"ExtActMovesToExtActId", DEPENDENCY_EXTACT, Kind::ExtActivity},
                                         TypeColumnCase{"Milestone", DEPENDENCY_MILESTONE, Kind::Milestone},
                                         TypeColumnCase{"Risk", DEPENDENCY_RISK, Kind::DiscRisk},
                                         TypeColumnCase{"RiskResolved", DEPENDENCY_RISKRESOLVED, Kind::DiscRisk},
                                         TypeColumnCase{"RiskFailed", DEPENDENCY_RISKFAILED, Kind::DiscRisk},
                                         TypeColumnCase{"NoneWritesNoId", DEPENDENCY_NONE, std::nullopt},
                                         TypeColumnCase{"AboveNoneWritesNoId",
                                                        static_cast<TNorvaneDependencyType>(9), std::nullopt})),
    [](const ::testing::TestParamInfo<std::tuple<Dialect, TypeColumnCase>>& info) {
      return std::get<1>(info.param).Name + DialectSuffix(std::get<0>(info.param));
    });

// NewItem for every pairing of element kinds: the types of a new dependency and its id columns.
struct PairingCase {
  Kind Source;
  Kind Target;
  // The expected types, which differ by end for some kinds: an activity is ACT_COMPLETE as a
  // source but ACT_START as a target.
  TNorvaneDependencyType SourceType;
  TNorvaneDependencyType TargetType;
};

class DependencyNewItemPairing : public ::testing::TestWithParam<std::tuple<Dialect, PairingCase>> {
 protected:
  void SetUp() override { QUILLON_SKIP_PLAN_DIALECT(std::get<0>(GetParam())); }
};

TNorvaneDependencyElement ElementOf(PlanWithOneOfEach& p, Kind kind) {
  // Wraps the plan's element of this kind in the type NewItem accepts for either end, so that one
  // test body can serve all the pairings.
  switch (kind) {
    case Kind::Activity:
      return p.activity;
    case Kind::ExtActivity:
      return p.extActivity;
    case Kind::Milestone:
      return p.milestone;
    case Kind::DiscRisk:
      return p.risk;
  }
  // Not reached for the four kinds above; it only gives the function a value on every path.
  return p.activity;
}

// Checks the new item in memory and then its stored row. The item must come back already saved and
// unmarked, with its own id in ReplacesID. Pairings of a kind with itself use the same element at
// both ends, so a dependency from an element to itself is accepted too.
TEST_P(DependencyNewItemPairing, StoresTheEndsInTheirColumnsWithCompletionBeforeStart) {
  const PairingCase& c = std::get<1>(GetParam());
  PlanWithOneOfEach p(std::get<0>(GetParam()));
  const auto dependency = p.plan.Dependencies().NewItem(ElementOf(p, c.Source), ElementOf(p, c.Target), 0);
  ASSERT_NE(dependency, nullptr);
  EXPECT_EQ(dependency->GetSourceType(), c.SourceType);
  EXPECT_EQ(dependency->GetTargetType(), c.TargetType);
  EXPECT_EQ(dependency->GetSourceId(), 1);
  EXPECT_EQ(dependency->GetTargetId(), 1);
  EXPECT_EQ(dependency->GetPrjId(), p.plan.Project()->GetPrjID());
  EXPECT_EQ(dependency->GetReplacesID(), dependency->GetDependencyId());
  EXPECT_FALSE(dependency->GetIsUpdated());
  EXPECT_EQ(p.IdColumns(dependency->GetDependencyId()), Concat(EndColumns(c.Source), EndColumns(c.Target)));
  // Repeats the checks on the database side, where passing scenario 0 to NewItem must appear as
  // NULL in ScenarioId. The plan is new and holds one dependency, so exactly one row has to match.
  const std::string where = "SourceType = " + std::to_string(static_cast<int>(c.SourceType)) +
                            " AND TargetType = " + std::to_string(static_cast<int>(c.TargetType)) +
                            " AND ScenarioId IS NULL AND ReplacesId = DependencyId AND SourceOffset = 0";
  EXPECT_EQ(p.plan.Count("Dependencies", where), 1);
}

// Lists for each kind the type it takes as a source and then as a target, and combines the four
// kinds into 16 cases.
std::vector<PairingCase> AllPairings() {
  const std::vector<std::pair<Kind, std::pair<TNorvaneDependencyType, TNorvaneDependencyType>>> kinds = {
      {Kind::Activity, {DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START}},
      {Kind::ExtActivity, {DEPENDENCY_EXTACT, DEPENDENCY_EXTACT}},
      {Kind::Milestone, {DEPENDENCY_MILESTONE, DEPENDENCY_MILESTONE}},
      {Kind::DiscRisk, {DEPENDENCY_RISKRESOLVED, DEPENDENCY_RISK}},
  };
  std::vector<PairingCase> cases;
  for (const auto& source : kinds) {
    for (const auto& target : kinds) {
      // Takes the source half of one entry and the target half of the other. Risk to activity
      // gives RISKRESOLVED and ACT_START; activity to risk gives ACT_COMPLETE and RISK.
      cases.push_back({source.first, target.first, source.second.first, target.second.second});
    }
  }
  return cases;
}

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Activity:
      return "Activity";
    case Kind::ExtActivity:
      return "ExtActivity";
    case Kind::Milestone:
      return "Milestone";
    case Kind::DiscRisk:
      return "DiscRisk";
  }
  // Not reached for the four kinds. A question mark is not allowed in a gtest name, so a new kind
  // needs its own case above.
  return "?";
}

INSTANTIATE_TEST_SUITE_P(Pairings, DependencyNewItemPairing,
                         ::testing::Combine(::testing::ValuesIn(PlanDialects()), ::testing::ValuesIn(AllPairings())),
                         [](const ::testing::TestParamInfo<std::tuple<Dialect, PairingCase>>& info) {
                           // Gives names such as ActivityToDiscRiskDemo, where the order of the
                           // two kinds keeps a pairing apart from its reverse.
                           const PairingCase& c = std::get<1>(info.param);
                           return KindName(c.Source) + "To" + KindName(c.Target) +
                                  DialectSuffix(std::get<0>(info.param));
                         });

// ---------------------------------------------------------------------------------------------
// Real round trips, one body over both dialects.

class DependencyTableTest : public ::testing::TestWithParam<Dialect> {
 protected:
  // The dialect check stands ahead of building the plan. Each test gets a plan of its own, so ids
  // start again at 1 and no rows are left over from another test.
  void SetUp() override {
    QUILLON_SKIP_PLAN_DIALECT(GetParam());
    one_ = std::make_unique<PlanWithOneOfEach>(GetParam());
  }

  DependenciesTestPlan& P() { return one_->plan; }
  PlanWithOneOfEach& One() { return *one_; }
  TNorvaneDependenciesData& Deps() { return one_->plan.Dependencies(); }
  std::string Table() { return P().Prefix() + "Dependencies"; }

  // Held by pointer because the plan needs the dialect, which is a test parameter, and is
  // therefore only built in SetUp. The references returned by P, One and Deps are valid until the
  // fixture is destroyed.
  std::unique_ptr<PlanWithOneOfEach> one_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, DependencyTableTest, ::testing::ValuesIn(PlanDialects()), PlanDialectName);

TEST_P(DependencyTableTest, NameVersionAndPrivileges) {
  EXPECT_EQ(Deps().GetTableName(), "Dependencies");
  EXPECT_EQ(Deps().GetVersion(), 4);
  EXPECT_EQ(Deps().GetPrivileges(NDROLE_READONLY), "");
  EXPECT_EQ(Deps().GetPrivileges(NDROLE_USER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(Deps().GetPrivileges(NDROLE_MANAGER), "SELECT, INSERT, UPDATE, DELETE");
  EXPECT_EQ(Deps().GetPrivileges(NDROLE_ADMIN), "ALL PRIVILEGES");
  // A role value other than the four named ones is answered like the read-only role and does not
  // raise an error.
  EXPECT_EQ(Deps().GetPrivileges(static_cast<TNorvaneDataRoles>(4)), "");
  EXPECT_EQ(dynamic_cast<INorvaneExportUserData*>(&Deps()), nullptr) << "no user data to export";
  EXPECT_EQ(dynamic_cast<INorvaneUserResponsability*>(&Deps()), nullptr) << "no responsibilities to reassign";
}

// NewItem reports a refusal by returning null. The check on the other project uses two existing
// elements; the next two pass a null pointer of a definite type, once as target and once as
// source. Afterwards neither the database nor the list in memory may hold a row.
TEST_P(DependencyTableTest, EndsInTwoProjectsOrMissingEndsInsertNothing) {
  const auto otherProject = P().NewProject();
  const auto elsewhere = P().NewActivity("elsewhere", 0, otherProject);
  EXPECT_EQ(Deps().NewItem(One().activity, elsewhere, 0), nullptr);
  EXPECT_EQ(Deps().NewItem(One().activity, std::shared_ptr<INorvaneMilestonesItem>(), 0), nullptr);
  EXPECT_EQ(Deps().NewItem(std::shared_ptr<INorvaneDiscRiskItem>(), One().milestone, 0), nullptr);
  EXPECT_EQ(P().Count("Dependencies"), 0);
  EXPECT_TRUE(Deps().Items().empty());
}

// Changes the types and offsets away from what NewItem stores, here RISKRESOLVED and ACT_START, so
// a column missing from the update or the read would show its old value.
TEST_P(DependencyTableTest, EveryColumnIsWrittenAndReadBackAndTheOwnIdGoesToReplacesId) {
  const auto dependency = Deps().NewItem(One().risk, One().activity, 0);
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  dependency->SetSourceType(DEPENDENCY_RISKFAILED);
  dependency->SetTargetType(DEPENDENCY_ACT_COMPLETE);
  dependency->SetSourceOffset(2.5);
  dependency->SetTargetOffset(6);
  // A value that is no dependency's id in this plan: if the save took it from the item, the read
  // below would return 999 and not the row's own id.
  dependency->SetReplacesID(999);
  EXPECT_EQ(P().Save(Deps()), TNorvaneWriteLogCategories{NWLC_STRUCTURAL});
  EXPECT_FALSE(dependency->GetIsUpdated());

  auto other = P().OtherDependencies();
  ASSERT_EQ(other->ReadData(P().Pooled()), 1);
  const auto read = other->GetItem(dependency->GetDependencyId());
  EXPECT_EQ(read->GetPrjId(), P().Project()->GetPrjID());
  EXPECT_EQ(read->GetSourceType(), DEPENDENCY_RISKFAILED);
  EXPECT_EQ(read->GetSourceId(), One().risk->GetDiscRiskId());
  EXPECT_EQ(read->GetTargetType(), DEPENDENCY_ACT_COMPLETE);
  EXPECT_EQ(read->GetTargetId(), One().activity->GetActId());
  EXPECT_DOUBLE_EQ(read->GetSourceOffset(), 2.5);
  EXPECT_DOUBLE_EQ(read->GetTargetOffset(), 6);
  EXPECT_EQ(read->GetScenarioId(), 0);
  EXPECT_EQ(read->GetReplacesID(), dependency->GetDependencyId()) << "the save writes the own id, not ReplacesID";
  EXPECT_FALSE(read->GetIsUpdated()) << "a freshly read row is unchanged although every setter marks";

  // Also for a row whose ScenarioId is set.
  dependency->SetScenarioId(scenario);
  P().Save(Deps());
  const std::string id = std::to_string(dependency->GetDependencyId());
  EXPECT_EQ(P().Count("Dependencies", "DependencyId = " + id + " AND ReplacesId = " + id + " AND ScenarioId = " +
                                          std::to_string(scenario)),
            1);
}

// The offset change leaves the row with something pending, so an empty result is not just a matter
// of having nothing to save. Starting the categories with NWLC_WORK shows that the call neither
// adds to them nor clears them.
TEST_P(DependencyTableTest, TheCalculatedSaveLeavesTheQueryAndCategoriesAlone) {
  Deps().NewItem(One().activity, One().milestone, 0)->SetSourceOffset(1);
  TNorvaneWriteLogCategories categories{NWLC_WORK};
  EXPECT_TRUE(Deps().UpdateCalculatedSQL(P().Pooled(), true, categories).IsEmpty());
  EXPECT_TRUE(Deps().ScenarioUpdateCalculatedSQL(P().Pooled(), true, 1).IsEmpty());
  EXPECT_EQ(categories, TNorvaneWriteLogCategories{NWLC_WORK});
  EXPECT_TRUE(P().Pooled().SQL().empty());
}

// Both rows are removed from the database directly, behind the back of the table object. The
// project read returns nothing, so a row of that project still in memory must be marked as
// deleted; the other project's row is just as absent but lies outside the read and has to stay
// unmarked.
TEST_P(DependencyTableTest, ReadProjectDataMarksDeletedOnlyThatProjectsRows) {
  const auto otherProject = P().NewProject();
  const auto mine = Deps().NewItem(One().activity, One().milestone, 0);
  const auto theirs = Deps().NewItem(P().NewActivity("a", 0, otherProject), P().NewActivity("b", 0, otherProject), 0);
  P().Db().Exec("DELETE FROM " + Table() + ";");
  EXPECT_EQ(Deps().ReadProjectData(P().Pooled(), P().Project()->GetPrjID()), 0);
  EXPECT_TRUE(mine->GetIsDeleted());
  EXPECT_FALSE(theirs->GetIsDeleted());
}

// Success must not be judged by exactly one deleted row. A main-plan row takes its scenario copies
// with it, while a row made in a scenario has no copies and leaves the main plan alone.
TEST_P(DependencyTableTest, DeletingAMainPlanRowWithTwoScenarioCopiesIsASuccess) {
  const auto dependency = Deps().NewItem(One().activity, One().milestone, 0);
  // Each pass makes a new scenario and saves one copy into it, so one main-plan row plus two
  // copies give the three rows asserted below.
  for (double offset : {1.0, 2.0}) {
    dependency->SetSourceOffset(offset);
    P().ScenarioSave(Deps(), P().Db().InsertScenario(P().PersonId()));
  }
  ASSERT_EQ(P().Count("Dependencies"), 3);
  EXPECT_TRUE(Deps().DeleteItem(dependency, &P().Pooled())) << "three rows went: at least one is a success";
  EXPECT_EQ(P().Count("Dependencies"), 0);
  EXPECT_TRUE(dependency->GetIsDeleted());

  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  const auto kept = Deps().NewItem(One().activity, One().risk, 0);
  // Shares the risk with the kept main-plan row, so the delete has to go by the dependency's own
  // id and not by its ends.
  const auto inScenario = Deps().NewItem(One().milestone, One().risk, scenario);
  EXPECT_TRUE(Deps().DeleteItem(inScenario, &P().Pooled()));
  EXPECT_EQ(P().Count("Dependencies"), 1) << "a row made inside a scenario goes alone";
  EXPECT_FALSE(kept->GetIsDeleted());
}

// CascadeMarkDeleted has to compare the type of an end as well as its id. The expected lists are
// in the order the dependencies were created, and a row already marked by an earlier call is
// handed on again: riskToAct appears for the risk and then for the activity.
TEST_P(DependencyTableTest, TheCascadeInMemoryFollowsTheTypeOfEachEnd) {
  // Every element has id 1: only the types tell which element an end names.
  const auto actToMilestone = Deps().NewItem(One().activity, One().milestone, 0);
  const auto riskToAct = Deps().NewItem(One().risk, One().activity, 0);
  const auto extToRisk = Deps().NewItem(One().extActivity, One().risk, 0);
  const auto milestoneToExt = Deps().NewItem(One().milestone, One().extActivity, 0);
  const auto failedRisk = Deps().NewItem(One().milestone, One().extActivity, 0);
  // Only the type changes and the id stays 1, so the source now names the risk and no longer the
  // milestone, while the target still names the external activity.
  failedRisk->SetSourceType(DEPENDENCY_RISKFAILED);
  const auto selfLoop = Deps().NewItem(One().activity, One().activity, 0);

  // Marks the matching rows and returns their ids in the order of the callbacks, so that a row
  // handed on twice would show up as a repeated id.
  auto marked = [this](const std::shared_ptr<INorvaneCascadedItemInterface>& source) {
    std::vector<int32_t> ids;
    Deps().CascadeMarkDeleted(source, [&ids](const std::shared_ptr<INorvaneCascadedItemInterface>& row) {
      ids.push_back(row->GetPrimaryId());
    });
    return ids;
  };
  // The element interfaces do not expose the cascade interface statically here, so the cast goes
  // through the object's actual class.
  auto cascaded = [](const auto& row) { return std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(row); };
  auto id = [](const std::shared_ptr<INorvaneDependenciesItem>& row) { return row->GetDependencyId(); };

  EXPECT_EQ(marked(cascaded(One().risk)), (std::vector<int32_t>{id(riskToAct), id(extToRisk), id(failedRisk)}))
      << "types 4, 5 and 6 name a risk at either end";
  EXPECT_FALSE(actToMilestone->GetIsDeleted());
  EXPECT_EQ(marked(cascaded(One().activity)), (std::vector<int32_t>{id(actToMilestone), id(riskToAct), id(selfLoop)}))
      << "types 0 and 1 only; a row whose both ends match is handed on once";
  EXPECT_EQ(marked(cascaded(One().extActivity)),
            (std::vector<int32_t>{id(extToRisk), id(milestoneToExt), id(failedRisk)}));
  EXPECT_EQ(marked(cascaded(One().milestone)), (std::vector<int32_t>{id(actToMilestone), id(milestoneToExt)}))
      << "the row whose source type was changed to a failed risk no longer names the milestone";
  // All six dependencies belong to this project, so deleting it reaches every one, whatever its
  // ends are.
  EXPECT_EQ(marked(cascaded(P().Project())).size(), 6u);
  EXPECT_TRUE(marked(cascaded(P().NewGroup("Build"))).empty()) << "dependencies do not hang on groups";
}

// Deleting an element in the database deletes the dependencies that name it; the registry's
// in-memory cascade marks them.
struct ElementCase {
  std::string Name;
  Kind Deleted;
};

class DependencyElementDeletion : public ::testing::TestWithParam<std::tuple<Dialect, ElementCase>> {
 protected:
  void SetUp() override { QUILLON_SKIP_PLAN_DIALECT(std::get<0>(GetParam())); }
};

// Puts the element once at the source and once at the target and adds a dependency between two
// other activities. Two of the three rows must go, in the database through DeleteItem and in
// memory through the separate cascade call.
TEST_P(DependencyElementDeletion, TakesTheDependenciesThatNameTheElement) {
  PlanWithOneOfEach p(std::get<0>(GetParam()));
  auto& deps = p.plan.Dependencies();
  // The other end is the milestone unless the milestone itself is deleted, and then it is the
  // activity. The deleted element is thus at the source only, and this row cannot be matched
  // through its target.
  const auto asSource = deps.NewItem(ElementOf(p, std::get<1>(GetParam()).Deleted),
                                     std::get<1>(GetParam()).Deleted == Kind::Milestone ? ElementOf(p, Kind::Activity)
                                                                                         : ElementOf(p, Kind::Milestone),
                                     0);
  const auto asTarget = deps.NewItem(p.plan.NewActivity("other"), ElementOf(p, std::get<1>(GetParam()).Deleted), 0);
  const auto unrelated = deps.NewItem(p.plan.NewActivity("x"), p.plan.NewActivity("y"), 0);

  std::shared_ptr<INorvaneCascadedItemInterface> deleted;
  bool result = false;
  // Each kind has its own table object and item interface, so the delete is spelled out per kind;
  // each branch also keeps the item as a cascade source for the in-memory step.
  switch (std::get<1>(GetParam()).Deleted) {
    case Kind::Activity:
      result = p.plan.Activities().DeleteItem(p.activity, &p.plan.Pooled());
      deleted = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(p.activity);
      break;
    case Kind::ExtActivity:
      result = p.plan.ExtActivities().DeleteItem(p.extActivity, &p.plan.Pooled());
      deleted = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(p.extActivity);
      break;
    case Kind::Milestone:
      result = p.plan.Milestones().DeleteItem(p.milestone, &p.plan.Pooled());
      deleted = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(p.milestone);
      break;
    case Kind::DiscRisk:
      result = p.plan.Risks().DeleteItem(p.risk, &p.plan.Pooled());
      deleted = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(p.risk);
      break;
  }
  ASSERT_TRUE(result);
  const auto tables = p.plan.Tables();
  // DeleteItem on the element's table has already removed the database rows; this call takes the
  // deletion to the other tables in memory. The items checked below are the same objects that
  // NewItem returned.
  NorvaneCascadeDeletedItem(tables, deleted);

  EXPECT_TRUE(asSource->GetIsDeleted());
  EXPECT_TRUE(asTarget->GetIsDeleted());
  EXPECT_FALSE(unrelated->GetIsDeleted());
  EXPECT_EQ(p.plan.Count("Dependencies"), 1) << "the database cascade took the same two rows";
  EXPECT_EQ(p.plan.Count("Dependencies", "DependencyId = " + std::to_string(unrelated->GetDependencyId())), 1);
}

INSTANTIATE_TEST_SUITE_P(Elements, DependencyElementDeletion,
                         ::testing::Combine(::testing::ValuesIn(PlanDialects()),
                                            ::testing::Values(ElementCase{"Activity", Kind::Activity},
                                                              ElementCase{"ExtActivity", Kind::ExtActivity},
                                                              ElementCase{"Milestone", Kind::Milestone},
                                                              ElementCase{"DiscRisk", Kind::DiscRisk})),
                         [](const ::testing::TestParamInfo<std::tuple<Dialect, ElementCase>>& info) {
                           // Joins the element kind and the dialect, as in MilestoneFull.
                           return std::get<1>(info.param).Name + DialectSuffix(std::get<0>(info.param));
                         });

// --- Scenario copies ---

TEST_P(DependencyTableTest, ScenarioSavesInsertTheCopyOnceThenUpdateItAndTheReadLaysItOver) {
  const auto dependency = Deps().NewItem(One().activity, One().milestone, 0);
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  const std::string id = std::to_string(dependency->GetDependencyId());

  dependency->SetTargetOffset(3);
  // The first save in the scenario inserts a copy and flags the item as shadowed. The second one
  // must find that copy and update it, which the count of exactly 1 below confirms.
  P().ScenarioSave(Deps(), scenario);
  EXPECT_TRUE(ShadowFlag(dependency));
  // Type and id change together, because the type decides whether the id is written to
  // TargetDiscRiskId or TargetMilestoneId.
  dependency->SetTargetType(DEPENDENCY_RISK);
  dependency->SetTargetId(One().risk->GetDiscRiskId());
  P().ScenarioSave(Deps(), scenario);
  const std::string s = std::to_string(scenario);
  EXPECT_EQ(P().Count("Dependencies", "ScenarioId = " + s + " AND ReplacesId = " + id +
                                          " AND TargetType = 4 AND TargetDiscRiskId = 1 AND TargetMilestoneId IS "
                                          "NULL AND SourceActId = 1 AND TargetOffset = 3"),
            1);
  EXPECT_EQ(P().Count("Dependencies", "DependencyId = " + id + " AND TargetMilestoneId = 1 AND TargetOffset = 0"), 1)
      << "the main-plan row is untouched";

  const auto created = Deps().NewItem(One().extActivity, One().risk, scenario);
  auto other = P().OtherDependencies();
  // The table now holds three rows: the main-plan row, its copy and the row made in the scenario.
  // The plain read returns only the first, and the scenario read the other two. The plain read has
  // to come first, so that the copy finds the main-plan item it is laid over.
  ASSERT_EQ(other->ReadData(P().Pooled()), 1);
  EXPECT_EQ(other->ReadScenarioData(P().Pooled(), scenario), 2);
  const auto shadow = other->GetItem(dependency->GetDependencyId());
  EXPECT_TRUE(ShadowFlag(shadow));
  EXPECT_EQ(shadow->GetTargetType(), DEPENDENCY_RISK);
  EXPECT_EQ(shadow->GetTargetId(), 1);
  EXPECT_EQ(shadow->GetScenarioId(), scenario);
  // The item keeps the id of the main-plan row although its values come from the copy, so code
  // holding that id still finds it.
  EXPECT_EQ(shadow->GetDependencyId(), dependency->GetDependencyId());
  EXPECT_FALSE(shadow->GetIsUpdated());
  const auto own = other->GetItem(created->GetDependencyId());
  ASSERT_NE(own, nullptr);
  // A row made in the scenario replaces nothing but itself, its ReplacesID being its own id, and
  // so it does not count as a shadow.
  EXPECT_FALSE(ShadowFlag(own));
  EXPECT_EQ(own->GetReplacesID(), created->GetDependencyId());
  EXPECT_EQ(own->GetSourceType(), DEPENDENCY_EXTACT);
}

// Inside a scenario a main-plan dependency is addressed by its main-plan id, but only the
// scenario's copy may leave the table. The main-plan row is counted afterwards to show that it
// survived.
TEST_P(DependencyTableTest, DeletingAMainPlanDependencyInsideAScenarioLeavesTheMainPlanIntact) {
  const auto dependency = Deps().NewItem(One().activity, One().milestone, 0);
  const int32_t scenario = P().Db().InsertScenario(P().PersonId());
  dependency->SetSourceOffset(8);
  P().ScenarioSave(Deps(), scenario);
  // Loads the main plan and then the scenario over it. The assert confirms that the item held
  // since NewItem was updated in place and now carries the scenario's values.
  Deps().ReadData(P().Pooled());
  Deps().ReadScenarioData(P().Pooled(), scenario);
  ASSERT_EQ(dependency->GetScenarioId(), scenario);

  // Starts as false, so the true checked below was set by the call, which uses it to report that
  // the deleted row stood for a main-plan row.
  bool shadowDelete = false;
  EXPECT_TRUE(Deps().DeleteScenarioItem(P().Pooled(), scenario, dependency->GetDependencyId(), shadowDelete));
  EXPECT_TRUE(shadowDelete);
  EXPECT_TRUE(dependency->GetIsDeleted());
  EXPECT_EQ(P().Count("Dependencies", "ScenarioId IS NULL"), 1);
  EXPECT_EQ(P().Count("Dependencies", "ScenarioId IS NOT NULL"), 0);
}

// The clone points the copied dependencies at the copied elements through the old-to-new id
// mappings of the element tables. New elements all start at board position 0/0, so two of them
// share a position: a look-up by position could not tell them apart.
TEST_P(DependencyTableTest, CloningPointsCopiedEndsAtTheClonesOfTheRightElements) {
  // The source scenario ends up with four dependencies: two between its own activities, one that
  // starts in the main plan, and one copy of a main-plan row. Each puts a different demand on the
  // id mapping, and the clone must hold exactly four rows as well.
  const int32_t source = P().Db().InsertScenario(P().PersonId());
  const int32_t target = P().Db().InsertScenario(P().PersonId());
  const auto first = P().NewActivity("first", source);
  const auto second = P().NewActivity("second", source);
  const auto scenarioMilestone = P().NewMilestone("scenario milestone", source);
  ASSERT_EQ(first->GetPositionX(), second->GetPositionX());
  ASSERT_EQ(first->GetPositionY(), second->GetPositionY());

  // Made inside the source scenario, between two of its own activities.
  const auto between = Deps().NewItem(first, second, source);
  // The same two activities the other way round. If both were mapped to one clone, the two
  // dependencies would turn into loops on it and neither direction would be found.
  const auto backwards = Deps().NewItem(second, first, source);
  // A main-plan activity before a milestone of the scenario.
  const auto mixed = Deps().NewItem(One().activity, scenarioMilestone, source);
  // A main-plan dependency whose scenario copy was pointed at a scenario activity.
  const auto main = Deps().NewItem(One().activity, One().milestone, 0);
  main->SetTargetType(DEPENDENCY_ACT_START);
  // Gives the copy a target that exists only in the source scenario, so on cloning its target has
  // to move while its ReplacesId stays.
  main->SetTargetId(first->GetActId());
  P().ScenarioSave(Deps(), source);

  // In registration order, as the data module runs the clone.
  P().Activities().CloneScenario(P().Pooled(), source, target);
  P().Milestones().CloneScenario(P().Pooled(), source, target);
  P().Risks().CloneScenario(P().Pooled(), source, target);
  P().ExtActivities().CloneScenario(P().Pooled(), source, target);
  // Has to come after the element tables: the old-to-new ids it looks up arise when they clone
  // their own rows.
  Deps().CloneScenario(P().Pooled(), source, target);

  const std::string t = std::to_string(target);
  // Finds a cloned element by its name within the target scenario. The names are distinct, so the
  // look-up does not rely on the id mapping that is being tested.
  auto cloneOf = [&](const std::string& table, const std::string& key, const std::string& nameColumn,
                     const std::string& name) {
    return P().Scalar("SELECT " + key + " FROM " + P().Prefix() + table + " WHERE ScenarioId = " + t + " AND " +
                      nameColumn + " = '" + name + "';")
        .AsInt64();
  };
  const int64_t firstClone = cloneOf("Activities", "ActId", "ActName", "first");
  const int64_t secondClone = cloneOf("Activities", "ActId", "ActName", "second");
  const int64_t milestoneClone = cloneOf("Milestones", "MilestoneId", "MilstoneName", "scenario milestone");
  // Makes sure the clones have ids of their own; with equal ids the counts below could not tell a
  // moved end from one left where it was.
  ASSERT_NE(firstClone, first->GetActId());
  ASSERT_NE(firstClone, secondClone);

  auto count = [&](const std::string& condition) { return P().Count("Dependencies", "ScenarioId = " + t + " AND " + condition); };
  EXPECT_EQ(P().Count("Dependencies", "ScenarioId = " + t), 4);
  EXPECT_EQ(count("SourceActId = " + std::to_string(firstClone) + " AND TargetActId = " + std::to_string(secondClone)),
            1)
      << "first -> second became first' -> second'";
  EXPECT_EQ(count("SourceActId = " + std::to_string(secondClone) + " AND TargetActId = " + std::to_string(firstClone)),
            1)
      << "second -> first became second' -> first'";
  EXPECT_EQ(count("SourceActId = " + std::to_string(One().activity->GetActId()) +
                  " AND TargetMilestoneId = " + std::to_string(milestoneClone)),
            1)
      << "the main-plan end stays, the scenario end moves";
  // Also tells the two activity clones apart: with first and second swapped, the pair of opposite
  // dependencies above would look the same, but this target would be wrong.
  EXPECT_EQ(count("ReplacesId = " + std::to_string(main->GetDependencyId()) + " AND TargetActId = " +
                  std::to_string(firstClone)),
            1)
      << "the copy of a main-plan dependency keeps its ReplacesId and follows the clone";
  EXPECT_EQ(count("ReplacesId = DependencyId"), 3) << "the rows made in the scenario are rows of the target's own";
  // Checks that cloning added rows and did not redirect existing ones: the original from first to
  // second must still be in the source scenario, with its old ids.
  EXPECT_EQ(P().Count("Dependencies", "ScenarioId = " + std::to_string(source) + " AND SourceActId = " +
                                          std::to_string(first->GetActId()) + " AND TargetActId = " +
                                          std::to_string(second->GetActId())),
            1)
      << "the source scenario is unchanged";
  (void)between;
  (void)backwards;
  (void)mixed;
}

}  // namespace
}  // namespace quillon::test
