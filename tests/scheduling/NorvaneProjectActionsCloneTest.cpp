// Cloning a project over a registry on a real database: what a second registry reads back of the
// copy (structure, fields, cleared milestone flags, re-created dependencies, the carried-over
// estimate), what is skipped (deleted groups with their sub-trees, dependencies into them, deleted
// dependencies), how a cycle in the source is copied, the mapping from source to copy, and how
// failures reach the caller. The estimate carry-over is a table of named cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/DatabaseError.h"
#include "model/reports/TNorvaneActReports.h"
#include "scheduling/NorvaneProjectActions.h"
#include "scheduling/support/ProjectActionsStation.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::ProjectActionsStation;

// Default stream formatting keeps six significant digits and drops trailing zeros, so 8.0 reads
// "8" and 1.5 reads "1.5". Expected rows must be written in this form, and a difference beyond the
// sixth digit does not show.
std::string Num(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Everything a registry holds of one project's plan rows, one line per live row, sorted; parents
// and dependency ends by name, so a copy reads like its source.
std::vector<std::string> DescribeProject(const TNorvaneDataRegistry& Registry, int32_t PrjId) {
  // Parent id 0 stands for the top level and reads "-". An id the registry cannot resolve reads
  // "?", so a dangling parent shows up as a differing row instead of a crash.
  auto groupName = [&](int32_t id) -> std::string {
    if (id == 0) return "-";
    const auto group = Registry.GetActGroupsItem(id);
    return group ? group->GetGrpName() : "?";
  };
  // Ids are looked up per kind of item, so the dependency type decides which list the id belongs
  // to. The raw types are printed as well, because ACT_START and ACT_COMPLETE both resolve to an
  // activity name.
  auto endName = [&](TNorvaneDependencyType type, int32_t id) -> std::string {
    switch (DependencyTypeNodeType(type)) {
      case NPTNODE_ACT: return Registry.GetActItem(id) ? Registry.GetActItem(id)->GetActName() : "?";
      case NPTNODE_MILESTONE:
        return Registry.GetMilestonesItem(id) ? Registry.GetMilestonesItem(id)->GetMilestoneName() : "?";
      case NPTNODE_EXTACT:
        return Registry.GetExtActivityItem(id) ? Registry.GetExtActivityItem(id)->GetExtActName() : "?";
      case NPTNODE_DISCRISK:
        return Registry.GetDiscRiskItem(id) ? Registry.GetDiscRiskItem(id)->GetDiscRiskName() : "?";
      default: return "?";
    }
  };
  // Row ids are left out on purpose of comparison: a copy has ids of its own. Names therefore have
  // to be distinct within a kind for two rows or two dependency ends to be told apart.
  std::vector<std::string> rows;
  for (const auto& g : Registry.GetActGroupsList()) {
    if (g->GetIsDeleted() || g->GetPrjId() != PrjId) continue;
    rows.push_back("group " + g->GetGrpName() + " under " + groupName(g->GetParentId()) + " prefix " + g->GetPrefix() +
                   " colour " + std::to_string(g->GetColour()) + " covariation " + Num(g->GetCovariation()) + " '" +
                   g->GetDescription() + "'");
  }
  for (const auto& a : Registry.GetActList()) {
    if (a->GetIsDeleted() || a->GetPrjId() != PrjId) continue;
    rows.push_back("act " + a->GetActName() + " under " + groupName(a->GetParentId()) + " status " +
                   std::to_string(static_cast<int>(a->GetStatus())) + " type " +
                   std::to_string(static_cast<int>(a->GetTimeEst_Type())) + " est " + Num(a->GetTimeEst_P1()) + "/" +
                   Num(a->GetTimeEst_P2()) + "/" + Num(a->GetTimeEst_P3()) + " at " + Num(a->GetPositionX()) + "," +
                   Num(a->GetPositionY()) + " auto " + std::to_string(a->GetAutoAssign()) + " billable " +
                   std::to_string(a->GetBillable()) + " no " + std::to_string(a->GetPrefixNo()) + " '" +
                   a->GetDescription() + "'");
  }
  // The flags that a clone resets are printed next to those it keeps, so one row shows both. For
  // Opening, priority 3, passed, reached and scheduled go back to 0, while prio, tollgate,
  // deadline and schedule stay 1.
  for (const auto& m : Registry.GetMilestonesList()) {
    if (m->GetIsDeleted() || m->GetPrjId() != PrjId) continue;
    rows.push_back("milestone " + m->GetMilestoneName() + " under " + groupName(m->GetParentId()) + " prio " +
                   std::to_string(m->GetPriopoint()) + " tollgate " + std::to_string(m->GetTollgate()) + " start " +
                   std::to_string(m->GetStartpoint()) + " deadline " + std::to_string(m->GetDeadline()) + " on " +
                   Num(m->GetDeadlineDate()) + " schedule " + std::to_string(m->GetSchedule()) + " priority " +
                   std::to_string(m->GetPriority()) + " passed " + std::to_string(m->GetTollgatePassed()) +
                   " authority " + std::to_string(m->GetTollAuthority()) + " reached " +
                   std::to_string(m->GetMilestoneReached()) + " scheduled " + std::to_string(m->GetScheduled()) +
                   " at " + Num(m->GetPositionX()) + "," + Num(m->GetPositionY()) + " '" + m->GetDescription() + "'");
  }
  for (const auto& e : Registry.GetExtActivityList()) {
    if (e->GetIsDeleted() || e->GetPrjId() != PrjId) continue;
    rows.push_back("ext " + e->GetExtActName() + " under " + groupName(e->GetParentId()) + " manager " +
                   std::to_string(e->GetActManager()) + " type " +
                   std::to_string(static_cast<int>(e->GetTimeEst_Type())) + " est " + Num(e->GetTimeEst_P1()) + "/" +
                   Num(e->GetTimeEst_P2()) + "/" + Num(e->GetTimeEst_P3()) + " at " + Num(e->GetPositionX()) + "," +
                   Num(e->GetPositionY()) + " '" + e->GetDescription() + "'");
  }
  for (const auto& r : Registry.GetDiscRiskList()) {
    if (r->GetIsDeleted() || r->GetPrjId() != PrjId) continue;
    rows.push_back("risk " + r->GetDiscRiskName() + " under " + groupName(r->GetParentId()) + " manager " +
                   std::to_string(r->GetRiskManager()) + " probability " + Num(r->GetRiskProbability()) + " type " +
                   std::to_string(static_cast<int>(r->GetRiskType())) + " resolved " +
                   std::to_string(r->GetRiskResolved()) + " result " + std::to_string(r->GetRiskResult()) + " at " +
                   Num(r->GetPositionX()) + "," + Num(r->GetPositionY()) + " '" + r->GetDescription() + "'");
  }
  // A dependency is filtered by its own project id and deleted flag, not by its ends. One that
  // leads to an item in a deleted group still gets a row here as long as it is live itself.
  for (const auto& d : Registry.GetDependenciesList()) {
    if (d->GetIsDeleted() || d->GetPrjId() != PrjId) continue;
    rows.push_back("dep " + endName(d->GetSourceType(), d->GetSourceId()) + " -> " +
                   endName(d->GetTargetType(), d->GetTargetId()) + " types " +
                   std::to_string(static_cast<int>(d->GetSourceType())) + "/" +
                   std::to_string(static_cast<int>(d->GetTargetType())) + " offsets " + Num(d->GetSourceOffset()) +
                   "/" + Num(d->GetTargetOffset()));
  }
  // The order of the registry's lists does not matter to the comparison, but an expected list has
  // to be sorted in the same way.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The source project of the clone tests, made through the registry and saved:
//   Outer (group) > Inner (group) > Deck (gamma 3/6, 10 h done, first report 8/14)
//   Old (group, deleted) > Old work
//   Survey (completed, certain 4), Loop, Opening (milestone with every flag set),
//   Permit office (external activity), Flood (risk, resolved as failed)
// Dependencies: Survey -> Deck (offsets 1.5/2.5), Deck -> Opening, Survey -> Old work (into the
// deleted group), Flood -> Deck (deleted), Loop -> Loop, Loop -> Survey -> Loop (a cycle).
// New activities start with the estimate 4/8/16.
struct SourcePlan {
  std::shared_ptr<INorvaneProjectsItem> Project;
  std::shared_ptr<INorvaneProjectsItem> Target;
  std::shared_ptr<INorvaneActItem> Deck;
  std::shared_ptr<INorvaneActItem> Survey;
  std::shared_ptr<INorvaneActItem> Loop;

  // Items are made before the dependencies that join them, and the deleted marks on Old and on the
  // Flood dependency are set only once those rows exist. The target project comes last and gets no
  // items, so whatever is found in it later was put there by the clone.
  static SourcePlan Make(ProjectActionsStation& station) {
    TNorvaneDataRegistry& registry = station.Registry();
    const int32_t personId = station.Person()->GetPersonID();
    SourcePlan plan;
    plan.Project = station.NewProject("Bridge");
    auto outer = registry.NewActGroupsItem("Outer", plan.Project, nullptr);
    outer->SetPrefix("OU");
    // Above the range of a signed 32-bit integer: the description prints it as 4279312947, so the
    // value must come back from the database unsigned.
    outer->SetColour(0xFF112233);
    outer->SetCovariation(0.25);
    outer->SetDescription("steel");
    // Inner keeps its defaults while Outer has its fields set, so the test sees both copied values
    // and untouched ones.
    auto inner = registry.NewActGroupsItem("Inner", plan.Project, outer);
    plan.Deck = station.NewAct(plan.Project, "Deck", inner);
    // These are the stored values, not the ones the copy gets: the work and the reports below turn
    // 3/6 into 8/16. P3 is set to 0 and is copied as it is.
    plan.Deck->SetTimeEst_Type(ACTRISKTYPE_GAMMA);
    plan.Deck->SetTimeEst_P1(3);
    plan.Deck->SetTimeEst_P2(6);
    plan.Deck->SetTimeEst_P3(0);
    plan.Deck->SetPositionX(15);
    plan.Deck->SetPositionY(-20);
    plan.Deck->SetDescription("concrete");
    plan.Deck->SetPrefixNo(4);
    plan.Deck->SetAutoAssign(true);
    auto old = registry.NewActGroupsItem("Old", plan.Project, nullptr);
    // Only the group is marked deleted further down. This activity is not marked here, so it has
    // to be left out because of its parent.
    auto oldWork = station.NewAct(plan.Project, "Old work", old);
    plan.Survey = station.NewAct(plan.Project, "Survey");
    // The status is carried over to the copy. A certain estimate is copied unchanged, and P3 keeps
    // its initial 16, which is why the copy reads 4/4/16.
    plan.Survey->SetStatus(ACTSTATUS_COMPLETED);
    plan.Survey->SetTimeEst_Type(ACTRISKTYPE_CERTAIN);
    plan.Survey->SetTimeEst_P1(4);
    plan.Survey->SetTimeEst_P2(4);
    plan.Survey->SetBillable(true);
    plan.Loop = station.NewAct(plan.Project, "Loop");
    auto opening = registry.NewMilestonesItem(plan.Project, "Opening", nullptr);
    // A mix of plan settings, which the copy keeps, and progress, which it starts afresh:
    // priority, passed, reached and scheduled are expected as 0. The toll authority is a person,
    // not a plan row, so its id stays the same.
    opening->SetPriopoint(true);
    opening->SetTollgate(true);
    opening->SetDeadline(true);
    opening->SetDeadlineDate(46030);
    opening->SetSchedule(true);
    opening->SetPriority(3);
    opening->SetTollgatePassed(true);
    opening->SetTollAuthority(personId);
    opening->SetMilestoneReached(true);
    opening->SetScheduled(true);
    opening->SetPositionX(100);
    opening->SetDescription("ribbon");
    auto permit = registry.NewExtActivityItem(plan.Project, station.Person(), "Permit office", nullptr);
    permit->SetTimeEst_Type(ACTRISKTYPE_BOX);
    permit->SetTimeEst_P1(2);
    permit->SetTimeEst_P2(5);
    permit->SetTimeEst_P3(9);
    permit->SetPositionY(35);
    auto flood = registry.NewDiscRiskItem(plan.Project, station.Person(), "Flood", nullptr);
    // Probability and type belong to the plan and are copied; resolved and result record what
    // happened and are expected as 0 in the copy.
    flood->SetRiskProbability(30);
    flood->SetRiskType(DISKRISK_OPEN);
    flood->SetRiskResolved(true);
    flood->SetRiskResult(true);
    flood->SetPositionX(-5);

    auto surveyDeck = station.Connect(plan.Survey, plan.Deck, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
    // Two different offsets, so swapping source and target would show in the copied row.
    surveyDeck->SetSourceOffset(1.5);
    surveyDeck->SetTargetOffset(2.5);
    station.Connect(plan.Deck, opening, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_MILESTONE);
    station.Connect(plan.Survey, oldWork, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
    // Both ends are live here; the dependency is skipped for its own deleted mark alone.
    station.Connect(flood, plan.Deck, DEPENDENCY_RISKFAILED, DEPENDENCY_ACT_START)->SetIsDeleted(true);
    station.Connect(plan.Loop, plan.Loop, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
    // Together with the next line this closes a loop of two activities. Both dependencies are
    // expected in the copy, so cloning must neither drop one of them nor follow the loop without
    // end.
    station.Connect(plan.Loop, plan.Survey, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
    station.Connect(plan.Survey, plan.Loop, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
    old->SetIsDeleted(true);

    // 10 hours done, nothing after the latest report; the earliest report said 8 to 14 hours.
    registry.GetActReports()->MakeNewEntry(test::kProjectActionsToday - 3, plan.Deck->GetActId(), personId,
                                           plan.Project->GetPrjID(), 0, 1, 2, 3, 0, 0);
    // Inserted after the entry of 27 days later, so insertion order and date order differ. An
    // estimate that started from the first inserted report would use 2/3 instead of 8/14.
    registry.GetActReports()->MakeNewEntry(test::kProjectActionsToday - 30, plan.Deck->GetActId(), personId,
                                           plan.Project->GetPrjID(), 0, 1, 8, 14, 0, 0);
    // With the stored 70 % value of 6 the total becomes 10 + 6 = 16. That lies above the 14 of the
    // earliest report, so the copied Deck gets the minimum 8 and the 70 % value 16.
    plan.Deck->SetWorkDone(10);
    plan.Deck->SetPostReportWork(0);

    plan.Target = station.NewProject("Bridge copy");
    return plan;
  }
};

// --- The whole project, read back by a second registry ---

class ProjectCloneReadBack : public ::testing::TestWithParam<db::Dialect> {};

TEST_P(ProjectCloneReadBack, TheCopyReadByASecondRegistryHasEveryLiveItemAndTheDependenciesBetweenThem) {
  // Has to come before the station is constructed, since the station is made for the dialect under
  // test.
  if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
  ProjectActionsStation station(GetParam());
  const SourcePlan plan = SourcePlan::Make(station);
  const auto source = station.ProjectNode(plan.Project->GetPrjID());
  const auto target = station.ProjectNode(plan.Target->GetPrjID());
  // Stops here if a node was not found. The clone answers a missing node with false, which would
  // hide the real cause.
  ASSERT_TRUE(source && target);

  EXPECT_TRUE(NorvaneProjectActions_CloneProject(source, target, station.RegistryPtr()));

  // Not copied: the group Old with Old work, the dependencies into it and the deleted one, and
  // Loop -> Loop: the tree links a self-dependency at its target end only, so its source end has no
  // copy. The loop of two is copied as it is.
  const auto reader = station.Reader();
  // People are shared between the projects, so the copy is expected to name the same person id as
  // its source.
  const int32_t personId = station.Person()->GetPersonID();
  const std::string person = std::to_string(personId);
  // The numbers in the type columns are enum values: for dependencies 0 is activity complete, 1
  // activity start and 3 milestone; for estimates 0 is certain, 1 gamma and 2 box.
  const std::vector<std::string> expected = [&] {
    std::vector<std::string> rows = {
        "act Deck under Inner status 0 type 1 est 8/16/0 at 15,-20 auto 1 billable 0 no 4 'concrete'",
        "act Loop under - status 0 type 1 est 4/8/16 at 0,0 auto 0 billable 0 no 0 ''",
        "act Survey under - status 1 type 0 est 4/4/16 at 0,0 auto 0 billable 1 no 0 ''",
        "dep Deck -> Opening types 0/3 offsets 0/0",
        "dep Loop -> Survey types 0/1 offsets 0/0",
        "dep Survey -> Deck types 0/1 offsets 1.5/2.5",
        "dep Survey -> Loop types 0/1 offsets 0/0",
        "ext Permit office under - manager " + person + " type 2 est 2/5/9 at 0,35 ''",
        "group Inner under Outer prefix  colour 0 covariation 0 ''",
        "group Outer under - prefix OU colour 4279312947 covariation 0.25 'steel'",
        "milestone Opening under - prio 1 tollgate 1 start 0 deadline 1 on 46030 schedule 1 priority 0 passed 0 "
        "authority " + person + " reached 0 scheduled 0 at 100,0 'ribbon'",
        "risk Flood under - manager " + person + " probability 30 type 1 resolved 0 result 0 at -5,0 ''",
    };
    // Sorted at run time because the rows contain the person id, and to match the order
    // DescribeProject returns.
    std::sort(rows.begin(), rows.end());
    return rows;
  }();
  // Reading through a second registry compares what reached the database, not what the cloning
  // registry still holds in memory.
  EXPECT_EQ(DescribeProject(*reader->Registry, plan.Target->GetPrjID()), expected);
}

// The same plan and the same expected rows serve both databases, so a difference between the
// dialects shows as a failure of one instance.
INSTANTIATE_TEST_SUITE_P(Dialects, ProjectCloneReadBack,
                         ::testing::Values(db::Dialect::SQLite, db::Dialect::PostgreSQL),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return test::DialectName(info.param); });

// --- Edge cases on an SQLite file ---

class ProjectCloneTest : public ::testing::Test {
 protected:
  // GoogleTest constructs the fixture anew for each test, so a table renamed or a row deleted in
  // one test cannot affect the next.
  ProjectActionsStation station_{db::Dialect::SQLite};
};

TEST_F(ProjectCloneTest, AnEmptySourceAddsNoRowsAndTheSaveStillRuns) {
  auto source = station_.NewProject("Empty");
  auto target = station_.NewProject("Empty copy");
  // Clears the pending marks of both projects, which leaves the description set below as the one
  // change that the clone's save has to write.
  ASSERT_TRUE(station_.Save());
  target->SetDescription("written by the clone's save");

  EXPECT_TRUE(NorvaneProjectActions_CloneProject(station_.ProjectNode(source->GetPrjID()),
                                                 station_.ProjectNode(target->GetPrjID()), station_.RegistryPtr()));

  // The mark is gone only if the save ran although there was nothing to copy; the reader below
  // confirms that the text was written.
  EXPECT_FALSE(target->GetIsUpdated());
  const auto reader = station_.Reader();
  EXPECT_EQ(DescribeProject(*reader->Registry, target->GetPrjID()), std::vector<std::string>{});
  EXPECT_EQ(reader->Registry->GetProjectsItem(target->GetPrjID())->GetDescription(), "written by the clone's save");
}

TEST_F(ProjectCloneTest, AMissingArgumentDoesNothingAndIsNotReportedAsDone) {
  auto source = station_.NewProject("Bridge");
  station_.NewAct(source, "Deck");
  auto target = station_.NewProject("Bridge copy");
  const auto sourceNode = station_.ProjectNode(source->GetPrjID());
  const auto targetNode = station_.ProjectNode(target->GetPrjID());
  // One argument is null in each case and the other two are valid, so each check in the clone is
  // exercised alone.
  struct Case {
    const char* Name;
    std::shared_ptr<INorvanePTProjectNode> Source;
    std::shared_ptr<INorvanePTProjectNode> Target;
    std::shared_ptr<INorvaneModelStore> Store;
  };
  const std::vector<Case> cases = {
      {"no source", nullptr, targetNode, station_.RegistryPtr()},
      {"no target", sourceNode, nullptr, station_.RegistryPtr()},
      {"no store", sourceNode, targetNode, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(NorvaneProjectActions_CloneProject(c.Source, c.Target, c.Store));
    // Looks in the live registry rather than in a reader, so a copy that was made but not saved
    // would be noticed too.
    EXPECT_EQ(DescribeProject(station_.Registry(), target->GetPrjID()), std::vector<std::string>{});
  }
}

TEST_F(ProjectCloneTest, TheMappingHoldsEveryCopyParentsFirstAndNestedCopiesHangUnderTheCopiedGroups) {
  auto source = station_.NewProject("Bridge");
  auto outer = station_.Registry().NewActGroupsItem("Outer", source, nullptr);
  auto inner = station_.Registry().NewActGroupsItem("Inner", source, outer);
  station_.NewAct(source, "Deck", inner);
  station_.NewAct(source, "Top");
  auto gone = station_.Registry().NewActGroupsItem("Gone", source, nullptr);
  station_.NewAct(source, "Gone work", gone);
  // Marked before the project nodes are requested. The group still has a node in the source tree,
  // as the lookup at the end of this test relies on.
  gone->SetIsDeleted(true);
  auto target = station_.NewProject("Bridge copy");
  const auto sourceNode = station_.ProjectNode(source->GetPrjID());
  const auto targetNode = station_.ProjectNode(target->GetPrjID());

  TCloneMappingList mapping;
  // Calls the recursive step directly, without the dependencies and the save that follow in the
  // whole clone. The third argument is the node under which the top-level copies hang, here the
  // target project itself.
  EXPECT_TRUE(NorvaneProjectActions_CloneSubTree(sourceNode, targetNode, *targetNode, mapping, station_.Registry()));

  // The tree lists a level's activities before its groups; deleted groups get no pair.
  std::vector<std::string> order;
  for (const auto& pair : mapping) order.push_back(GetNodeDisplayName(pair.CloneNode.get()));
  // A group comes before its contents, because a nested copy needs the copied group as its parent:
  // Outer, then Inner, then Deck. Top stands first as an activity of the project level. Gone and
  // Gone work are absent.
  EXPECT_EQ(order, (std::vector<std::string>{"Top", "Outer", "Inner", "Deck"}));
  for (const auto& pair : mapping) {
    SCOPED_TRACE(GetNodeDisplayName(pair.SourceNode.get()));
    std::shared_ptr<INorvanePTNode> found;
    // The lookup goes from a source node to its copy. Equal types and different ids show that the
    // pair joins two separate rows of one kind.
    EXPECT_TRUE(NorvaneProjectActions_FindCloneNode(mapping, pair.SourceNode.get(), found));
    EXPECT_EQ(found, pair.CloneNode);
    EXPECT_EQ(found->GetNodeType(), pair.SourceNode->GetNodeType());
    EXPECT_NE(found->GetNodeId(), pair.SourceNode->GetNodeId());
  }
  // The indexes follow from the order asserted above: 3 is Deck, 2 is Inner and 1 is Outer. A
  // change to that order has to be carried over to these lines.
  const auto& deckCopy = mapping[3].CloneNode;
  ASSERT_TRUE(deckCopy->Parent());
  EXPECT_EQ(deckCopy->Parent(), mapping[2].CloneNode);
  EXPECT_EQ(mapping[2].CloneNode->Parent(), mapping[1].CloneNode);
  EXPECT_EQ(mapping[1].CloneNode->Parent(), targetNode);
  // The copies are not added to the target's tree: the caller refreshes it from the registry.
  EXPECT_TRUE(targetNode->Children()->empty());
  // No save has run, so the rows are read from the live registry.
  EXPECT_EQ(DescribeProject(station_.Registry(), target->GetPrjID()),
            (std::vector<std::string>{
                "act Deck under Inner status 0 type 1 est 4/8/16 at 0,0 auto 0 billable 0 no 0 ''",
                "act Top under - status 0 type 1 est 4/8/16 at 0,0 auto 0 billable 0 no 0 ''",
                "group Inner under Outer prefix  colour 0 covariation 0 ''",
                "group Outer under - prefix  colour 0 covariation 0 ''",
            }));

  std::shared_ptr<INorvanePTNode> goneNode;
  // Unlike the clone, the tree search does find the deleted group. The node is needed as a key
  // that exists in the source but has no pair in the mapping.
  ASSERT_TRUE(NorvaneProjectTree_Find(gone->GetActGrpId(), NPTNODE_ACTGROUP, sourceNode.get(), goneNode));
  // Preset to a real node, so the null expected below proves that a failed lookup clears the
  // result rather than leaving the old value.
  std::shared_ptr<INorvanePTNode> found = targetNode;
  EXPECT_FALSE(NorvaneProjectActions_FindCloneNode(mapping, goneNode.get(), found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(NorvaneProjectActions_FindCloneNode(mapping, nullptr, found));
}

TEST_F(ProjectCloneTest, EveryPairingOfEndKindsIsReCreatedBetweenTheCopies) {
  TNorvaneDataRegistry& registry = station_.Registry();
  auto source = station_.NewProject("Bridge");
  // Two rows of each kind; the first of the source kind leads to the second of the target kind.
  struct Kind {
    // Name doubles as the prefix of the row names, such as "act1" and "act2". AsSource also
    // selects below which kind of row is made, so it must differ between the entries.
    const char* Name;
    TNorvaneDependencyType AsSource;
    TNorvaneDependencyType AsTarget;
  };
  const Kind kinds[] = {{"act", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START},
                        {"milestone", DEPENDENCY_MILESTONE, DEPENDENCY_MILESTONE},
                        {"ext", DEPENDENCY_EXTACT, DEPENDENCY_EXTACT},
                        {"risk", DEPENDENCY_RISKFAILED, DEPENDENCY_RISK}};
  // Indexed by kind and then by number, in the order of kinds, so rows[1][0] is "milestone1".
  std::vector<std::vector<TNorvaneDependencyElement>> rows;
  for (const Kind& kind : kinds) {
    std::vector<TNorvaneDependencyElement> two;
    for (const char* number : {"1", "2"}) {
      const std::string name = std::string(kind.Name) + number;
      if (kind.AsSource == DEPENDENCY_ACT_COMPLETE) two.emplace_back(station_.NewAct(source, name));
      if (kind.AsSource == DEPENDENCY_MILESTONE) two.emplace_back(registry.NewMilestonesItem(source, name, nullptr));
      if (kind.AsSource == DEPENDENCY_EXTACT) {
        two.emplace_back(registry.NewExtActivityItem(source, station_.Person(), name, nullptr));
      }
      if (kind.AsSource == DEPENDENCY_RISKFAILED) {
        two.emplace_back(registry.NewDiscRiskItem(source, station_.Person(), name, nullptr));
      }
    }
    rows.push_back(two);
  }
  // Counts up by one per dependency, from 1/-1 to 16/-16. Thus no two dependencies share their
  // offsets, and an exchange of source and target would change the sign.
  double offset = 0;
  for (size_t from = 0; from < std::size(kinds); ++from) {
    for (size_t to = 0; to < std::size(kinds); ++to) {
      // Leading from the first row to the second keeps the ends apart when both kinds are equal. A
      // self-dependency would not be copied, as with Loop in the source plan.
      auto dependency = registry.NewDependenciesItem(rows[from][0], rows[to][1]);
      ASSERT_TRUE(dependency);
      // The types are set explicitly, because one pair of rows allows several: an activity can
      // take part by its start or its completion, a risk as such or by its failure.
      dependency->SetSourceType(kinds[from].AsSource);
      dependency->SetTargetType(kinds[to].AsTarget);
      dependency->SetSourceOffset(offset += 1);
      dependency->SetTargetOffset(-offset);
    }
  }
  auto target = station_.NewProject("Bridge copy");

  EXPECT_TRUE(NorvaneProjectActions_CloneProject(station_.ProjectNode(source->GetPrjID()),
                                                 station_.ProjectNode(target->GetPrjID()), station_.RegistryPtr()));

  // Takes the list by value and strips it, leaving only dependency rows; the sorted order is kept.
  auto dependencies = [](std::vector<std::string> described) {
    std::erase_if(described, [](const std::string& row) { return !row.starts_with("dep "); });
    return described;
  };
  const auto reader = station_.Reader();
  const auto copied = dependencies(DescribeProject(*reader->Registry, target->GetPrjID()));
  // Four source kinds times four target kinds. Without this count, two equally incomplete or empty
  // lists would pass the comparison below.
  EXPECT_EQ(copied.size(), 16U);
  EXPECT_EQ(copied, dependencies(DescribeProject(*reader->Registry, source->GetPrjID())));
}

TEST_F(ProjectCloneTest, AFailedSaveIsReportedAndLeavesTheRowsMarkedForTheNextSave) {
  auto source = station_.NewProject("Empty");
  auto target = station_.NewProject("Empty copy");
  // Brings both projects into the database first, so the pending change is an update of an
  // existing row.
  ASSERT_TRUE(station_.Save());
  target->SetDescription("pending");
  // With the table renamed, the statement that writes the project fails, while the registry in
  // memory goes on working.
  station_.Station().Exec("", "ALTER TABLE Projects RENAME TO ProjectsAway;");

  // A failure in the final save comes back as false. A refused insert during copying is different:
  // it throws, as a later test shows.
  EXPECT_FALSE(NorvaneProjectActions_CloneProject(station_.ProjectNode(source->GetPrjID()),
                                                  station_.ProjectNode(target->GetPrjID()), station_.RegistryPtr()));
  // The mark must survive the failure, or the next save would pass over the row and the change
  // would be lost.
  EXPECT_TRUE(target->GetIsUpdated());

  station_.Station().Exec("", "ALTER TABLE ProjectsAway RENAME TO Projects;");
  EXPECT_TRUE(station_.Save());
  // A fresh reader shows that the repeated save wrote the description without its being set again.
  EXPECT_EQ(station_.Reader()->Registry->GetProjectsItem(target->GetPrjID())->GetDescription(), "pending");
}

TEST_F(ProjectCloneTest, AnItemTheRegistryCannotCopyIsReportedAndEverythingElseIsCopiedAndSaved) {
  auto source = station_.NewProject("Bridge");
  auto orphan = station_.NewAct(source, "Orphan");
  auto deck = station_.NewAct(source, "Deck");
  station_.Connect(orphan, deck, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
  // Makes the registry refuse a copy of this one activity. The source row itself stays live and in
  // the tree.
  orphan->SetDeveloperId(0);  // an activity needs a person
  auto target = station_.NewProject("Bridge copy");

  // False here means incomplete, not undone: the rest of the copy is saved. A caller must not take
  // it to mean that the target is empty.
  EXPECT_FALSE(NorvaneProjectActions_CloneProject(station_.ProjectNode(source->GetPrjID()),
                                                  station_.ProjectNode(target->GetPrjID()), station_.RegistryPtr()));

  // The dependency Orphan -> Deck is missing as well, since its source end has no copy to lead
  // from.
  EXPECT_EQ(DescribeProject(*station_.Reader()->Registry, target->GetPrjID()),
            (std::vector<std::string>{"act Deck under - status 0 type 1 est 4/8/16 at 0,0 auto 0 billable 0 no 0 ''"}));
}

TEST_F(ProjectCloneTest, ARefusedInsertReachesTheCallerAndTheRowsInsertedBeforeItStay) {
  auto source = station_.NewProject("Bridge");
  station_.NewAct(source, "Top");
  station_.Registry().NewActGroupsItem("Piers", source, nullptr);
  auto target = station_.NewProject("Bridge copy");
  // Stores the source group while its table is still in place, so the insert that meets the
  // missing table is that of the copy.
  ASSERT_TRUE(station_.Save());
  station_.Station().Exec("", "ALTER TABLE ActGroups RENAME TO ActGroupsAway;");

  // The tree lists the activity before the group: the activity is inserted, the group is refused.
  EXPECT_THROW(NorvaneProjectActions_CloneProject(station_.ProjectNode(source->GetPrjID()),
                                                  station_.ProjectNode(target->GetPrjID()), station_.RegistryPtr()),
               db::DatabaseError);

  // The table has to be back under its name before the reader loads the registry.
  station_.Station().Exec("", "ALTER TABLE ActGroupsAway RENAME TO ActGroups;");
  const auto reader = station_.Reader();
  const auto rows = DescribeProject(*reader->Registry, target->GetPrjID());
  // Asserted rather than expected, because front() on an empty list would be undefined. One row
  // means that the insert made before the exception was not rolled back.
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_TRUE(rows.front().starts_with("act Top under -"));
}

// --- Estimate carry-over ---

struct ReportFields {
  // Counted back from kProjectActionsToday, so the larger number is the earlier report.
  int DaysBefore;
  TNorvaneActProbType Type;
  float P1;
  float P2;
};

// One row of the estimate table: the stored activity, the work on it, its reports, and the minimum
// and 70 % value expected from them. P1 and P2 are the stored minimum and 70 % value.
struct EstimateCase {
  const char* Name;
  TNorvaneActProbType Type;
  TNorvaneActStatus Status;
  double P1;
  double P2;
  float WorkDone;
  float PostReportWork;
  std::vector<ReportFields> Reports;  // inserted in this order
  // Selects between the registry and a null pointer as the store argument; the reports are
  // inserted in either case.
  bool ReadReports;                   // false: no store handed in
  float Min;
  float P70;
};

// The earliest report says 8 to 14 hours; a later one (inserted first) says 2 to 3.
const std::vector<ReportFields> kFirstReport8To14 = {{3, ACTRISKTYPE_GAMMA, 2, 3}, {30, ACTRISKTYPE_GAMMA, 8, 14}};

// A total above or below the starting range moves the 70 % value, a total inside leaves it. Where
// the total counts as the expected value, the 70 % value is min + (total - min) / 0.8305835. For
// total 20 that is 8 + 12 / 0.8305835 = 22.44767; for the completed total of 3 with minimum 1.5 it
// is 1.5 + 1.5 / 0.8305835 = 3.30596.
const EstimateCase kEstimateCases[] = {
    // Total 10 + 6 = 16 lies above 14: the 70 % value becomes the total.
    {"GammaAboveTheFirstReport", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, 10, 0, kFirstReport8To14, true, 8, 16},
    {"GammaAboveTheFirstReportOngoing", ACTRISKTYPE_GAMMA, ACTSTATUS_ONGOING, 3, 6, 10, 0, kFirstReport8To14, true, 8,
     16},
    // Completed: 16 is the expected value, 8 + (16 - 8) / 0.8305835.
    {"GammaAboveTheFirstReportCompleted", ACTRISKTYPE_GAMMA, ACTSTATUS_COMPLETED, 3, 6, 10, 0, kFirstReport8To14, true,
     8, 17.63178F},
    // Work after the latest report exceeds the estimate: total 20 is the expected value.
    {"PostReportWorkAboveTheEstimate", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, 20, 7, kFirstReport8To14, true, 8,
     22.44767F},
    // Total 4 + 6 = 10 lies inside 8 to 14.
    {"GammaInsideTheFirstReport", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, 4, 0, kFirstReport8To14, true, 8, 14},
    // Total 2 + 1 = 3 lies below 8: the stored minimum, and the total as 70 % value.
    {"GammaBelowTheFirstReport", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 0.5, 1, 2, 0, kFirstReport8To14, true, 0.5, 3},
    // Completed below: half the total is the minimum, the total the expected value.
    {"GammaBelowTheFirstReportCompleted", ACTRISKTYPE_GAMMA, ACTSTATUS_COMPLETED, 0.5, 1, 2, 0, kFirstReport8To14, true,
     1.5, 3.30596F},
    {"CertainKeepsItsEstimate", ACTRISKTYPE_CERTAIN, ACTSTATUS_NORMAL, 4, 4, 10, 0, kFirstReport8To14, true, 4, 4},
    {"BoxKeepsItsEstimate", ACTRISKTYPE_BOX, ACTSTATUS_NORMAL, 2, 5, 10, 0, kFirstReport8To14, true, 2, 5},
    {"NoWorkDoneKeepsTheEstimate", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, 0, 0, kFirstReport8To14, true, 3, 6},
    {"NegativeWorkKeepsTheEstimate", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, -1, 0, kFirstReport8To14, true, 3, 6},
    // Without reports the stored estimate is widened: 10 + 6 = 16 above 6.
    {"NoReportWidensTheStoredEstimate", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, 10, 0, {}, true, 3, 16},
    {"NoStoreReadsNoReport", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, 10, 0, kFirstReport8To14, false, 3, 16},
    // The earliest report is not of the gamma type: the stored estimate is the start.
    {"FirstReportNotGamma", ACTRISKTYPE_GAMMA, ACTSTATUS_NORMAL, 3, 6, 10, 0,
     {{3, ACTRISKTYPE_GAMMA, 8, 14}, {30, ACTRISKTYPE_CERTAIN, 9, 9}}, true, 3, 16},
};

class ProjectCloneEstimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(ProjectCloneEstimate, ACopiedActivityCarriesTheEstimateOfItsWorkSoFar) {
  const EstimateCase& c = GetParam();
  ProjectActionsStation station(db::Dialect::SQLite);
  auto project = station.NewProject("Bridge");
  auto act = station.NewAct(project, "Deck");
  act->SetTimeEst_Type(c.Type);
  act->SetStatus(c.Status);
  act->SetTimeEst_P1(c.P1);
  act->SetTimeEst_P2(c.P2);
  // Inserted in table order. The lists put the later report first, so the earliest one has to be
  // found by date.
  for (const ReportFields& report : c.Reports) {
    ASSERT_TRUE(station.Registry().GetActReports()->MakeNewEntry(
        test::kProjectActionsToday - report.DaysBefore, act->GetActId(), station.Person()->GetPersonID(),
        project->GetPrjID(), 0, static_cast<int32_t>(report.Type), report.P1, report.P2, 0, 0));
  }
  // Set after the reports are made, so the estimate works with exactly the values of the table.
  act->SetWorkDone(c.WorkDone);
  act->SetPostReportWork(c.PostReportWork);

  // No case expects -1, so an output that was left unwritten fails the comparison.
  float min = -1;
  float p70 = -1;
  // The results come back through the last two arguments. A null store is allowed and means that
  // no report is read, so the stored estimate is the starting point.
  NorvaneProjectActions_GetTimeEstimate(*act, c.ReadReports ? &station.Registry() : nullptr, min, p70);
  // The tolerance covers float rounding and the expected values, which are given to five decimals.
  EXPECT_NEAR(min, c.Min, 1e-4);
  EXPECT_NEAR(p70, c.P70, 1e-4);
  // The source row is left as it was.
  EXPECT_EQ(act->GetTimeEst_P1(), c.P1);
  EXPECT_EQ(act->GetTimeEst_P2(), c.P2);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectCloneEstimate, ::testing::ValuesIn(kEstimateCases),
                         [](const ::testing::TestParamInfo<EstimateCase>& info) { return std::string(info.param.Name); });

TEST(ProjectCloneFirstReport, TheEarliestReportOfTheActivityIsFoundAndNoneWithoutReports) {
  ProjectActionsStation station(db::Dialect::SQLite);
  auto project = station.NewProject("Bridge");
  auto act = station.NewAct(project, "Deck");
  auto other = station.NewAct(project, "Other");
  // Asked before any entry is made: an activity without reports gives null, not an empty report.
  EXPECT_EQ(GetFirstActReport(*act, station.Registry()), nullptr);
  const int32_t person = station.Person()->GetPersonID();
  auto& reports = *station.Registry().GetActReports();
  // Three entries arranged so that shortcuts fail: the first inserted is the newest of Deck, and
  // the oldest of the three, 40 days back, belongs to Other. The right answer is the last
  // inserted, 9 days back with P1 = 7.
  reports.MakeNewEntry(test::kProjectActionsToday - 2, act->GetActId(), person, project->GetPrjID(), 0, 1, 5, 6, 0, 0);
  reports.MakeNewEntry(test::kProjectActionsToday - 40, other->GetActId(), person, project->GetPrjID(), 0, 1, 1, 1, 0, 0);
  reports.MakeNewEntry(test::kProjectActionsToday - 9, act->GetActId(), person, project->GetPrjID(), 0, 1, 7, 8, 0, 0);

  const auto first = GetFirstActReport(*act, station.Registry());
  // Asserted, since the lines below dereference the report.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetActId(), act->GetActId());
  EXPECT_EQ(first->GetDate(), test::kProjectActionsToday - 9);
  EXPECT_EQ(first->GetTimeEst_P1(), 7);
}

}  // namespace
}  // namespace quillon
