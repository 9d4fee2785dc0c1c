// Linking dependency nodes and the dependency queries; their guards against cycles, deep chains and
// diamonds (the answers on acyclic plans are checked against the plain recursion, written out
// below as the reference).

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TreeTestSupport.h"

namespace quillon::treetest {
namespace {

using DependenciesTest = TreeTest;

// The declared type says external activity while the row is an activity. The link is refused on
// both sides: the dependency has no target, and b does not list it as incoming. The source end
// fits and is linked as usual.
TEST_F(DependenciesTest, AnEndWhoseTypeDoesNotFitTheNodeIsNotLinked) {
  auto a = Act("a");
  auto b = Act("b");
  auto dep = plan->AddDependency(a, b, {.TargetType = DEPENDENCY_EXTACT});
  Build();
  EXPECT_EQ(DepNode(dep)->GetTarget(), nullptr);
  EXPECT_EQ(DepNode(dep)->GetSource().get(), ActNode(a).get());
  EXPECT_TRUE(ActNode(b)->TargetDependenciesList().empty());
}

// Both ends name the same row, but only the target end is linked. With a null source there is
// nothing to walk back to, so the path length is 0 and nothing unfinished is found.
TEST_F(DependenciesTest, ASelfDependencyIsLinkedOnlyAsIncoming) {
  auto a = Act("a");
  auto dep = plan->AddDependency(a, a);
  Build();
  EXPECT_EQ(ActNode(a)->TargetDependenciesList().size(), 1u);
  EXPECT_TRUE(ActNode(a)->SourceDependenciesList().empty());
  EXPECT_EQ(DepNode(dep)->GetSource(), nullptr);
  EXPECT_EQ(DepNode(dep)->TargetNode(), ActNode(a).get());
  EXPECT_FLOAT_EQ(ActNode(a)->CalcLongestPath(), 0);
  EXPECT_TRUE(ActNode(a)->IsDependentOfUnfinished(1) == false);
}

// The dependency leads from project P into project Q. Only the end in P is linked, so queries meet
// half-linked dependencies and must accept a null end.
TEST_F(DependenciesTest, EndsInAnotherProjectStayUnlinked) {
  auto a = Act("a");
  auto other = plan->AddProject({.Name = "Q", .Category = category->GetCategoryId()});
  auto q = plan->AddAct({.Project = other->GetPrjID(), .Name = "q"});
  auto dep = plan->AddDependency(a, q);
  Build();
  EXPECT_EQ(DepNode(dep)->GetSource().get(), ActNode(a).get());
  EXPECT_EQ(DepNode(dep)->GetTarget(), nullptr);
}

// A node counts as dependent on itself, which callers that look for cycles can rely on; a deleted
// row answers no even about itself.
TEST_F(DependenciesTest, IsDependentOfItselfUnlessDeleted) {
  auto a = Act("a");
  Build();
  EXPECT_TRUE(ActNode(a)->IsDependentOf(ActNode(a).get()));
  a->SetIsDeleted(true);
  EXPECT_FALSE(ActNode(a)->IsDependentOf(ActNode(a).get()));
}

TEST_F(DependenciesTest, ADeletedDependencyIsNoDependency) {
  auto a = Act("a");
  auto b = Act("b");
  auto dep = plan->AddDependency(a, b);
  Build();
  std::shared_ptr<INorvanePTDependencyNode> found;
  EXPECT_TRUE(ActNode(b)->IsDependentOf(ActNode(a).get()));
  EXPECT_TRUE(ActNode(b)->DependencyExists(ActNode(a).get(), found));
  EXPECT_EQ(found.get(), DepNode(dep).get());
  dep->SetIsDeleted(true);
  EXPECT_FALSE(ActNode(b)->IsDependentOf(ActNode(a).get()));
  EXPECT_FALSE(ActNode(b)->DependencyExists(ActNode(a).get(), found));
  // A failed question clears the result left from the successful one above.
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(ActNode(b)->DependencyExists(ActNode(b).get(), found)) << "the node itself";
  // The answer is yes for the node itself, but no dependency stands behind it: a true result does
  // not promise a non-null pointer.
  EXPECT_EQ(found, nullptr);
}

TEST_F(DependenciesTest, ADependencyIntoARisksResolutionIsFollowedOnlyByIsDependentOfRiskResolved) {
  auto a = Act("a");
  auto pre = Act("pre");
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R"});
  plan->AddDependency(pre, a);
  plan->AddDependency(a, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
  Build();
  EXPECT_FALSE(RiskNode(risk)->IsDependentOf(ActNode(a).get()));
  EXPECT_TRUE(RiskNode(risk)->IsDependentOfRiskResolved(ActNode(a).get()));
  // Only the first step is limited to dependencies that end in the risk's resolution. From a
  // onwards the ordinary question is asked, so pre is found through its normal dependency on a.
  EXPECT_TRUE(RiskNode(risk)->IsDependentOfRiskResolved(ActNode(pre).get())) << "then the ordinary question";
  EXPECT_TRUE(RiskNode(risk)->IsDependentOfRiskResolved(RiskNode(risk).get()));
}

TEST_F(DependenciesTest, FailureAndSuccessOfRisks) {
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R"});
  auto onFailure = Act("onFailure");
  auto later = Act("later");
  auto onSuccess = Act("onSuccess");
  plan->AddDependency(risk, onFailure, {.SourceType = DEPENDENCY_RISKFAILED});
  plan->AddDependency(onFailure, later);
  plan->AddDependency(risk, onSuccess, {.SourceType = DEPENDENCY_RISKRESOLVED});
  Build();
  std::shared_ptr<INorvanePTDependentNode> source;
  // The failure lies two steps back: later waits for onFailure, which hangs on the risk's failure.
  // The source reported is the risk, not the activity in between.
  EXPECT_TRUE(ActNode(later)->IsDependentOfFailure(source));
  EXPECT_EQ(source.get(), RiskNode(risk).get());
  EXPECT_FALSE(ActNode(later)->IsDependentOfSuccess(source));
  EXPECT_EQ(source, nullptr);
  EXPECT_TRUE(ActNode(onSuccess)->IsDependentOfSuccess(source));
  EXPECT_EQ(source.get(), RiskNode(risk).get());
  EXPECT_FALSE(ActNode(onSuccess)->IsDependentOfFailure(source));
}

TEST_F(DependenciesTest, IsConnectedToPrioPointWalksForward) {
  auto a = Act("a");
  auto b = Act("b");
  auto m = plan->AddMilestone({.Project = Prj(), .Name = "M"});
  auto prio = plan->AddMilestone({.Project = Prj(), .Name = "Prio", .Priopoint = true});
  plan->AddDependency(a, b);
  plan->AddDependency(b, m);
  plan->AddDependency(m, prio);
  Build();
  std::shared_ptr<INorvanePTDependentNode> source;
  EXPECT_TRUE(ActNode(a)->IsConnectedToPrioPoint(source));
  EXPECT_EQ(source.get(), MilestoneNode(prio).get());
  // A priority point is connected to itself, with itself as the source.
  EXPECT_TRUE(MilestoneNode(prio)->IsConnectedToPrioPoint(source));
  EXPECT_EQ(source.get(), MilestoneNode(prio).get());
  // The flag is read from the row at each question, so the change shows without a rebuild.
  prio->SetPriopoint(false);
  EXPECT_FALSE(ActNode(a)->IsConnectedToPrioPoint(source));
  EXPECT_EQ(source, nullptr);
}

// An activity among the predecessors answers from its own status, and the question does not go on
// to what that activity waits for.
TEST_F(DependenciesTest, IsDependentOfUnfinishedByKindOfPredecessor) {
  auto ongoing = plan->AddAct({.Project = Prj(), .Name = "ongoing", .Status = ACTSTATUS_ONGOING});
  auto open = plan->AddAct({.Project = Prj(), .Name = "open"});
  auto a = Act("a");
  auto b = Act("b");
  plan->AddDependency(ongoing, a);
  plan->AddDependency(open, b);
  Build();
  EXPECT_FALSE(ActNode(a)->IsDependentOfUnfinished(1)) << "every status but normal counts as finished";
  EXPECT_TRUE(ActNode(b)->IsDependentOfUnfinished(1));
}

TEST_F(DependenciesTest, AMilestoneMetAgainInThePassAnswersFromItsRow) {
  auto open = Act("open");
  auto m = plan->AddMilestone({.Project = Prj(), .Name = "M"});
  auto x = Act("x");
  auto y = Act("y");
  plan->AddDependency(open, m);
  plan->AddDependency(m, x);
  plan->AddDependency(m, y);
  Build();
  // The milestone is not yet marked with 7, so the walk goes on to the open activity, finds it
  // unfinished, and leaves the mark 7 on the milestone.
  EXPECT_TRUE(ActNode(x)->IsDependentOfUnfinished(7));
  EXPECT_EQ(MilestoneNode(m)->GetMark(), 7);
  m->SetMilestoneReached(true);  // the row now says reached: the same pass believes it
  // The activity behind the milestone is still unfinished, so the false answer below can only come
  // from the milestone's row, and the true one for marker 8 only from a new walk.
  open->SetStatus(ACTSTATUS_NORMAL);
  EXPECT_FALSE(ActNode(y)->IsDependentOfUnfinished(7));
  EXPECT_TRUE(ActNode(y)->IsDependentOfUnfinished(8)) << "a new pass walks again";
}

// The plain recursion walks an external activity again each time it meets it; by then the
// milestones behind it answer from their rows, which may still say "not reached". The walk keeps
// that second answer rather than the first.
TEST_F(DependenciesTest, AnExternalActivityMetTwiceAnswersAsThePlainRecursion) {
  auto done = plan->AddAct({.Project = Prj(), .Name = "done", .Status = ACTSTATUS_COMPLETED});
  auto m = plan->AddMilestone({.Project = Prj(), .Name = "M"});  // MilestoneReached false in its row
  auto e = plan->AddExtAct({.Project = Prj(), .Name = "E", .Ready = true});
  auto x = plan->AddExtAct({.Project = Prj(), .Name = "X", .Ready = true});
  auto t = Act("T");
  plan->AddDependency(done, m);
  plan->AddDependency(m, e);
  plan->AddDependency(e, t);  // first: E's walk meets M unmarked and finds nothing unfinished
  plan->AddDependency(e, x);
  plan->AddDependency(x, t);  // then through X: E again, now M answers from its row
  Build();
  EXPECT_TRUE(ActNode(t)->IsDependentOfUnfinished(1));
  // Now the row agrees with the walk, so the second meeting with M also says finished. The new
  // marker 2 starts a new pass, in which M is walked the first time again.
  m->SetMilestoneReached(true);
  EXPECT_FALSE(ActNode(t)->IsDependentOfUnfinished(2));
}

TEST_F(DependenciesTest, TollgatesRisksAndExternalActivities) {
  auto gate = plan->AddMilestone({.Project = Prj(), .Name = "Gate", .Tollgate = true});
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R", .Resolved = true, .Failed = false});
  auto ext = plan->AddExtAct({.Project = Prj(), .Name = "E", .Ready = true});
  auto a = Act("a");
  auto b = Act("b");
  auto c = Act("c");
  plan->AddDependency(gate, a);
  plan->AddDependency(risk, b);
  plan->AddDependency(ext, c);
  Build();
  EXPECT_TRUE(ActNode(a)->IsDependentOfUnfinished(1));
  gate->SetTollgatePassed(true);
  // Needs a new marker. Under marker 1 the gate would count as met before and answer from its
  // reached flag, which is still false, and so would come out as unfinished.
  EXPECT_FALSE(ActNode(a)->IsDependentOfUnfinished(2));
  EXPECT_FALSE(ActNode(b)->IsDependentOfUnfinished(1));
  // A result of true stands for a failed risk. A risk is finished only when it is resolved and its
  // result is false.
  risk->SetRiskResult(true);
  EXPECT_TRUE(ActNode(b)->IsDependentOfUnfinished(1));
  EXPECT_FALSE(ActNode(c)->IsDependentOfUnfinished(1));
  ext->SetReady(false);
  // The marker can be used again here because external activities and risks carry no answer over
  // from an earlier question in the pass; only milestones do.
  EXPECT_TRUE(ActNode(c)->IsDependentOfUnfinished(1));
}

// The tiny weight keeps a predecessor without hours visible. Paths are compared with a strict
// greater-than starting from 0, so a weight of exactly 0 would never be stored as the source of
// the longest path.
TEST_F(DependenciesTest, AZeroHourPredecessorWeighs00001) {
  auto zero = Act("zero", 0);
  auto a = Act("a");
  plan->AddDependency(zero, a);
  Build();
  EXPECT_FLOAT_EQ(ActNode(a)->CalcLongestPath(), 0.0001f);
}

TEST_F(DependenciesTest, TheChainOf10And20And30Hours) {
  auto a10 = Act("a10", 10);
  auto a20 = Act("a20", 20);
  auto a30 = Act("a30", 30);
  auto first = plan->AddDependency(a10, a20, {.TargetType = DEPENDENCY_ACT_COMPLETE});
  auto second = plan->AddDependency(a20, a30, {.TargetType = DEPENDENCY_ACT_COMPLETE});
  Build();
  // This is 10 + 20, the hours of the predecessors. The 30 hours of a30 itself are not part of it;
  // with them the result would be 60.
  EXPECT_FLOAT_EQ(ActNode(a30)->CalcLongestPath(), 30);
  EXPECT_EQ(ActNode(a30)->GetLongestPathSource().get(), DepNode(second).get());
  // Follows the sources stored by the calculation just before it and marks each dependency on the
  // way, so it has to come after CalcLongestPath.
  EXPECT_FLOAT_EQ(ActNode(a30)->MarkLongestPath(), 30);
  EXPECT_TRUE(DepNode(first)->IsMarkedAsLongestPath());
  EXPECT_TRUE(DepNode(second)->IsMarkedAsLongestPath());
  ProjectNode()->ClearLongetsPathMarks();
  EXPECT_FALSE(DepNode(first)->IsMarkedAsLongestPath());
  // A finished activity ends every path through it.
  a20->SetStatus(ACTSTATUS_COMPLETED);
  // A completed activity has no path of its own, which cuts off a10 behind it, and it adds no
  // hours either, so 0 is left.
  EXPECT_FLOAT_EQ(ActNode(a30)->CalcLongestPath(), 0);
  EXPECT_FLOAT_EQ(ActNode(a20)->CalcLongestPath(), 0);
}

TEST_F(DependenciesTest, LongestPathPrefersTheFirstOfEqualPathsAndSkipsRiskFailure) {
  auto a = Act("a", 5);
  auto b = Act("b", 5);
  auto c = Act("c");
  auto risk = plan->AddDiscRisk({.Project = Prj(), .Name = "R"});
  auto fromA = plan->AddDependency(a, c);
  plan->AddDependency(b, c);
  plan->AddDependency(risk, c, {.SourceType = DEPENDENCY_RISKFAILED});
  Build();
  // Both activities give 5, and the path through a is kept because a later path must be longer to
  // replace it. The dependency on the risk's failure is left out of the search.
  EXPECT_FLOAT_EQ(ActNode(c)->CalcLongestPath(), 5);
  EXPECT_EQ(ActNode(c)->GetLongestPathSource().get(), DepNode(fromA).get());
}

TEST_F(DependenciesTest, ExternalActivityWeights) {
  // The weight of a started external activity depends on the current time, so the clock is fixed
  // at noon on 1 June.
  SetClock(std::make_shared<FixedClock>(EncodeDateTime({2024, 6, 1, 12, 0, 0, 0})));
  auto started = plan->AddExtAct({.Project = Prj(), .Name = "S", .StartDate = EncodeDate(2024, 5, 1)});
  started->SetDateDone_Exp(EncodeDate(2024, 6, 3));  // 1.5 days ahead: 2 started days
  auto planned = plan->AddExtAct({.Project = Prj(), .Name = "P", .P1 = 10, .P70 = 20});
  auto ready = plan->AddExtAct({.Project = Prj(), .Name = "R", .Ready = true});
  Build();
  // From noon on 1 June to the start of 3 June is 1.5 days, rounded up to 2, and each day counts 8
  // hours: 16.
  EXPECT_FLOAT_EQ(ExtActNode(started)->GetPathWeight(nullptr), 16);
  // Not started, so the estimates decide: P1 plus the factor times the distance from P1 to P70,
  // here 10 + 8.305835 = 18.305835.
  EXPECT_FLOAT_EQ(ExtActNode(planned)->GetPathWeight(nullptr), 10 + 0.8305835f * 10);
  EXPECT_FLOAT_EQ(ExtActNode(ready)->GetPathWeight(nullptr), 0);
  // The clock is shared by the whole program, so the fixed one is taken out again before other
  // tests run.
  SetClock(nullptr);
}

// --- Cycles: a self-dependency (wired both ways) and a two-node loop on every recursive query ---

enum class TLoopShape { SelfActivity, TwoActivities, SelfMilestone, TwoMilestones, SelfExtAct, TwoExtActs, SelfRisk, TwoRisks };
// This order is the key to the tables below: kShapeNames and the Expected numbers of each query
// are read by the same index, so a change here means changing all of them.
constexpr std::array<TLoopShape, 8> kShapes{TLoopShape::SelfActivity, TLoopShape::TwoActivities, TLoopShape::SelfMilestone,
                                            TLoopShape::TwoMilestones, TLoopShape::SelfExtAct,   TLoopShape::TwoExtActs,
                                            TLoopShape::SelfRisk,     TLoopShape::TwoRisks};
constexpr std::array<const char*, 8> kShapeNames{"SelfActivity", "TwoActivities", "SelfMilestone", "TwoMilestones",
                                                 "SelfExtAct",   "TwoExtActs",    "SelfRisk",      "TwoRisks"};

// X and Y form the loop (Y is X for a self-dependency); X feeds the priority point P; F, a completed
// activity done on day 100, feeds Y; U stands apart. Activities have 10 (X) and 20 (Y) hours left;
// X is done on day 100 and Y on day 200 where the kind has dates.
class LoopPlan : public TreeTest {
 public:
  // Makes the rows and dependencies, builds the tree and looks up the nodes, all in the
  // constructor. The object is created by LoopTest and not by the test runner, so no SetUp is
  // called for it, and everything it needs from the base must exist once the base has been
  // constructed.
  explicit LoopPlan(TLoopShape shape) {
    const bool self = shape == TLoopShape::SelfActivity || shape == TLoopShape::SelfMilestone ||
                      shape == TLoopShape::SelfExtAct || shape == TLoopShape::SelfRisk;
    auto make = [&](const std::string& name, double hours, TDateTime done) -> TNorvaneDependencyElement {
      switch (shape) {
        case TLoopShape::SelfActivity:
        case TLoopShape::TwoActivities: {
          auto row = Act(name, hours);
          row->SetDateDone_Exp(done);
          return row;
        }
        case TLoopShape::SelfMilestone:
        case TLoopShape::TwoMilestones: {
          auto row = plan->AddMilestone({.Project = Prj(), .Name = name});
          row->SetDateDone_Exp(done);
          return row;
        }
        case TLoopShape::SelfExtAct:
        case TLoopShape::TwoExtActs: {
          auto row = plan->AddExtAct({.Project = Prj(), .Name = name});
          row->SetDateDone_Exp(done);
          return row;
        }
        case TLoopShape::SelfRisk:
        case TLoopShape::TwoRisks: return plan->AddDiscRisk({.Project = Prj(), .Name = name, .Probability = 30});
      }
      // The switch returns for all eight shapes; this line gives the lambda a value on the path
      // after it.
      return TNorvaneDependencyElement(std::shared_ptr<TNorvaneActItem>());
    };
    const TNorvaneDependencyElement x = make("X", 10, 100);
    // For a self-dependency both names stand for the same row, so every dependency added for Y
    // below belongs to X.
    const TNorvaneDependencyElement y = self ? x : make("Y", 20, 200);
    auto f = plan->AddAct({.Project = Prj(), .Name = "F", .Status = ACTSTATUS_COMPLETED});
    f->SetDateDone_Exp(100);
    auto p = plan->AddMilestone({.Project = Prj(), .Name = "P", .Priopoint = true});
    // Has no dependencies at all, so a question about it can only be answered no, after the whole
    // loop has been walked.
    auto u = Act("U");
    auto xy = plan->AddDependency(x, y);
    // Closes the loop between two rows. With one row the dependency before this is already the
    // whole loop.
    if (!self) plan->AddDependency(y, x);
    plan->AddDependency(x, p);
    plan->AddDependency(f, y);
    Build();
    auto node = [this](TNorvanePTNodeType type, int32_t id) { return Find(type, id)->AsDependentNode(); };
    const TNorvanePTNodeType kind = shape == TLoopShape::SelfActivity || shape == TLoopShape::TwoActivities ? NPTNODE_ACT
                                    : shape == TLoopShape::SelfMilestone || shape == TLoopShape::TwoMilestones
                                        ? NPTNODE_MILESTONE
                                    : shape == TLoopShape::SelfExtAct || shape == TLoopShape::TwoExtActs ? NPTNODE_EXTACT
                                                                                                        : NPTNODE_DISCRISK;
    X = node(kind, x.Id());
    Y = node(kind, y.Id());
    U = node(NPTNODE_ACT, u->GetActId());
    P = MilestoneNode(p);
    if (self) {
      // Wire the self-dependency as a loop: linked as incoming by the tree, now also as outgoing.
      const auto dep = DepNode(xy);
      // Both steps are needed. Walks backwards read the dependency's source node, and walks
      // forwards read the node's outgoing list; with one of them missing, the loop would be closed
      // in one direction only.
      dep->SetSource(Find(kind, x.Id()));
      TNorvanePTDependencyList* outgoing = nullptr;
      X->SourceDependencies(outgoing);
      outgoing->push_back(dep);
    }
  }
  // The test base class declares this as pure virtual. The empty body is what allows LoopPlan to
  // be created as an ordinary object.
  void TestBody() override {}

  using TreeTest::plan;
  using TreeTest::tree;
  // Plain pointers into the tree: they are valid as long as the tree member is neither rebuilt nor
  // released.
  INorvanePTDependentNode* X = nullptr;
  INorvanePTDependentNode* Y = nullptr;
  INorvanePTDependentNode* U = nullptr;
  std::shared_ptr<INorvanePTMilestoneNode> P;
};

// One query and the answers expected from it. Yes and no are turned into 1 and 0, so that flags,
// hours, dates and counts can share one table and one comparison.
struct TLoopQuery {
  const char* Name;
  std::function<double(LoopPlan&)> Run;
  // In the order of kShapes.
  std::array<double, 8> Expected;
};

// This comes to 7.322334, so a loop of two such activities gives 14.644668 for the longest path.
const float kExtWeight = 4 + 0.8305835f * 4;  // an external activity of 4 / 8 hours, not started

// Expected answers treat the loop as cut where a node is met again. The longest path of two
// activities is Y's 20 plus X's 10, and coming back to X adds nothing. The latest done date is 200
// from Y in a loop of two dated rows, otherwise 100; for risks, which carry no date here, the 100
// comes from F.
const std::vector<TLoopQuery>& LoopQueries() {
  static const std::vector<TLoopQuery> queries{
      {"IsDependentOfAnUnrelatedNode", [](LoopPlan& p) { return double(p.X->IsDependentOf(p.U)); }, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"IsDependentOfTheOtherLoopNode", [](LoopPlan& p) { return double(p.X->IsDependentOf(p.Y)); }, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"IsDependentOfFailure",
       [](LoopPlan& p) {
         std::shared_ptr<INorvanePTDependentNode> s;
         return double(p.X->IsDependentOfFailure(s));
       },
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"IsDependentOfSuccess",
       [](LoopPlan& p) {
         std::shared_ptr<INorvanePTDependentNode> s;
         // Yes for the two risk shapes only: their loop dependency was added without types and
         // leaves from the risk's resolution, which is what this query looks for.
         return double(p.X->IsDependentOfSuccess(s));
       },
       {0, 0, 0, 0, 0, 0, 1, 1}},
      {"IsDependentOfRiskResolved", [](LoopPlan& p) { return double(p.X->IsDependentOfRiskResolved(p.U)); },
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"IsConnectedToPrioPoint",
       [](LoopPlan& p) {
         std::shared_ptr<INorvanePTDependentNode> s;
         // Asked of Y, which in a loop of two has to go through X to reach P. The answer counts
         // only if P itself is reported as the source.
         const bool connected = p.Y->IsConnectedToPrioPoint(s);
         return connected && s.get() == p.P.get() ? 1.0 : 0.0;
       },
       {1, 1, 1, 1, 1, 1, 1, 1}},
      {"IsDependentOfUnfinished", [](LoopPlan& p) { return double(p.X->IsDependentOfUnfinished(1)); },
       {1, 1, 0, 0, 1, 1, 1, 1}},
      {"CalcLongestPath", [](LoopPlan& p) { return double(p.X->CalcLongestPath()); },
       {10, 30, 0, 0, kExtWeight, 2 * kExtWeight, 0, 0}},
      {"MarkLongestPath",
       [](LoopPlan& p) {
         // The marking follows the stored sources, so the path has to be calculated first on this
         // fresh plan.
         p.X->CalcLongestPath();
         return double(p.X->MarkLongestPath());
       },
       {10, 30, 0, 0, kExtWeight, 2 * kExtWeight, 0, 0}},
      {"GetLatestDependencyDoneDate", [](LoopPlan& p) { return GetLatestDependencyDoneDate(p.X, DEPENDENCY_NONE); },
       {100, 200, 100, 200, 100, 200, 100, 100}},
      {"UpdateConnectedToPrioPointFlagsActivities",
       [](LoopPlan& p) {
         UpdateConnectedToPrioPoint(p.tree.get(), *p.plan);
         int flagged = 0;
         // F leads to the priority point in every shape and always counts. The loop adds its own
         // activities: one more for SelfActivity, two more for TwoActivities, and none for the
         // other kinds. U has no link and is not flagged.
         for (const auto& act : p.plan->GetActList()) flagged += act->GetIsConnectedToPrioPoint() ? 1 : 0;
         return double(flagged);
       },
       {2, 3, 1, 1, 1, 1, 1, 1}},
      {"UpdateMilestonesReachedOfThePriorityPoint",
       [](LoopPlan& p) {
         UpdateMilestonesReached(p.tree.get(), 1);
         // P is reached only where the loop consists of milestones, as nothing but the completed F
         // stands behind them. A normal activity, an external activity that is not ready or an
         // unresolved risk keeps P open.
         return double(p.P->GetMilestoneItem()->GetMilestoneReached());
       },
       {0, 0, 1, 1, 0, 0, 0, 0}},
      {"CollectDiscRiskInfo",
       [](LoopPlan& p) {
         TNorvaneRiskInfoDict info;
         CollectDiscRiskInfo(p.tree.get(), info);
         // One entry per risk in the loop, and a risk met again adds no second one.
         return double(info.size());
       },
       {0, 0, 0, 0, 0, 0, 1, 2}},
  };
  return queries;
}

// The parameter is a pair of indexes: the query's place in LoopQueries and the shape's place in
// kShapes.
class LoopTest : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(LoopTest, GivesADefinedAnswer) {
  const auto [query, shape] = GetParam();
  // A new plan for each case, since the queries leave marks, stored paths and flags behind that
  // would change the next answer.
  LoopPlan plan(kShapes[shape]);
  const TLoopQuery& q = LoopQueries()[query];
  // Several answers are float sums widened to double, so they are compared within a small distance
  // rather than for equality.
  EXPECT_NEAR(q.Run(plan), q.Expected[shape], 1e-4) << q.Name << " on " << kShapeNames[shape];
}

// Ranges exclude their end: 0 to 12 for the 13 entries of LoopQueries and 0 to 7 for the 8 shapes,
// 104 cases in all. A query added to the table is run only when 13 is raised too.
INSTANTIATE_TEST_SUITE_P(Table, LoopTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 13), ::testing::Range<size_t>(0, 8)),
                         [](const auto& info) {
                           // Test names must be unique and consist of letters, digits and
                           // underscores, so both parts of the pair go into the name and the names
                           // in the tables have to keep to that.
                           return std::string(LoopQueries()[std::get<0>(info.param)].Name) + "_" +
                                  kShapeNames[std::get<1>(info.param)];
                         });

// --- Deep chains: thousands of nodes, no recursion on the call stack ---

class DeepChainTest : public TreeTest {
 protected:
  // Long enough that a walk with one call-stack frame or more per node would risk overflowing the
  // stack, while a walk with its own list of open nodes has no trouble.
  static constexpr int kLength = 20000;
};

TEST_F(DeepChainTest, ActivityChain) {
  std::vector<std::shared_ptr<TNorvaneActItem>> acts;
  for (int i = 0; i < kLength; ++i) acts.push_back(Act("a" + std::to_string(i), 1));
  for (int i = 1; i < kLength; ++i) plan->AddDependency(acts[i - 1], acts[i]);
  auto prio = plan->AddMilestone({.Project = Prj(), .Name = "Prio", .Priopoint = true});
  plan->AddDependency(acts.back(), prio);
  Build();
  auto first = ActNode(acts.front());
  auto last = ActNode(acts.back());
  // The two ends are as far apart as possible, so the yes comes only after all 19999 dependencies
  // have been followed.
  EXPECT_TRUE(last->IsDependentOf(first.get()));
  EXPECT_FALSE(first->IsDependentOf(last.get()));
  std::shared_ptr<INorvanePTDependentNode> source;
  EXPECT_TRUE(first->IsConnectedToPrioPoint(source));
  // Nothing in the chain is a risk, so the walk has to reach the far end before it can say no.
  EXPECT_FALSE(last->IsDependentOfFailure(source));
  // Each activity has one hour, and the last one's own hour does not count: 19999.
  EXPECT_FLOAT_EQ(last->CalcLongestPath(), kLength - 1);
  EXPECT_FLOAT_EQ(last->MarkLongestPath(), kLength - 1);
  UpdateConnectedToPrioPoint(tree.get(), *plan);
  EXPECT_TRUE(acts.front()->GetIsConnectedToPrioPoint());
  EXPECT_TRUE(acts.front()->GetIsConnectedToBeScheduled());
}

TEST_F(DeepChainTest, MilestoneAndExternalActivityChains) {
  std::vector<TNorvaneDependencyElement> chain;
  // Milestones and external activities take turns because this question is walked on through both
  // kinds, whereas an activity would stop it. The even places are milestones, so the last place,
  // 19999, is an external activity.
  for (int i = 0; i < kLength; ++i) {
    if (i % 2 == 0) {
      chain.emplace_back(plan->AddMilestone({.Project = Prj(), .Name = "m" + std::to_string(i)}));
    } else {
      chain.emplace_back(plan->AddExtAct({.Project = Prj(), .Name = "e" + std::to_string(i), .Ready = true}));
    }
  }
  auto open = Act("open");
  plan->AddDependency(open, chain.front());
  for (int i = 1; i < kLength; ++i) plan->AddDependency(chain[i - 1], chain[i]);
  Build();
  auto last = Find(NPTNODE_EXTACT, chain.back().Id())->AsDependentNode();
  // All external activities are ready and no milestone is a tollgate, so the only unfinished thing
  // is the activity at the far end.
  EXPECT_TRUE(last->IsDependentOfUnfinished(1));
  open->SetStatus(ACTSTATUS_COMPLETED);
  // Marker 2 makes the walk start again. With marker 1 the milestones would answer from their
  // rows, which do not say reached.
  EXPECT_FALSE(last->IsDependentOfUnfinished(2));
  // No answer is checked: the test is that the call comes back on a chain this deep.
  UpdateMilestonesReached(tree.get(), 3);
}

TEST_F(DeepChainTest, RiskChain) {
  std::vector<std::shared_ptr<TNorvaneDiscRiskItem>> risks;
  for (int i = 0; i < kLength; ++i) risks.push_back(plan->AddDiscRisk({.Project = Prj(), .Name = "r"}));
  auto start = Act("start");
  start->SetDateDone_Exp(123);
  plan->AddDependency(start, risks.front());
  for (int i = 1; i < kLength; ++i) plan->AddDependency(risks[i - 1], risks[i], {.SourceType = DEPENDENCY_RISKFAILED});
  Build();
  // The risks have no date of their own, so the date of the start activity has to come through the
  // whole chain of 20000.
  EXPECT_DOUBLE_EQ(GetLatestDependencyDoneDate(RiskNode(risks.back()).get(), DEPENDENCY_NONE), 123);
  TNorvaneRiskInfoDict info;
  CollectDiscRiskInfo(tree.get(), info);
  EXPECT_EQ(info.size(), static_cast<size_t>(kLength));
}

// --- Diamonds: 2^60 paths, answered in linear time ---

TEST_F(DependenciesTest, DiamondsAreWalkedOnce) {
  // Each layer splits into two ways and joins again, so the number of ways doubles per layer while
  // the plan grows by only three activities. A walk that enters a node once for every way to it
  // would not end in any useful time.
  constexpr int kLayers = 60;
  auto elsewhere = Act("elsewhere");
  auto join = Act("start", 1);
  auto first = join;
  for (int i = 0; i < kLayers; ++i) {
    auto left = Act("l", 2);
    auto right = Act("r", 3);
    auto next = Act("j", 1);
    plan->AddDependency(join, left);
    plan->AddDependency(join, right);
    plan->AddDependency(left, next);
    plan->AddDependency(right, next);
    join = next;
  }
  auto prio = plan->AddMilestone({.Project = Prj(), .Name = "Prio", .Priopoint = true});
  plan->AddDependency(join, prio);
  Build();
  auto last = ActNode(join);
  std::shared_ptr<INorvanePTDependentNode> source;
  // A no is the hard case, since it is known only after everything behind the last activity has
  // been looked at.
  EXPECT_FALSE(last->IsDependentOf(ActNode(elsewhere).get()));
  EXPECT_TRUE(last->IsDependentOf(ActNode(first).get()));
  EXPECT_FALSE(last->IsDependentOfFailure(source));
  EXPECT_FALSE(last->IsDependentOfSuccess(source));
  EXPECT_TRUE(ActNode(first)->IsConnectedToPrioPoint(source));
  // Per layer the join before it gives 1 and the longer side 3, so 60 layers make 240; the last
  // join's own hour is not counted.
  EXPECT_FLOAT_EQ(last->CalcLongestPath(), kLayers * 4);  // 1 + 3 per layer
  EXPECT_EQ(GetLatestDependencyDoneDate(last.get(), DEPENDENCY_NONE), 0);
  UpdateConnectedToPrioPoint(tree.get(), *plan);
  EXPECT_TRUE(first->GetIsConnectedToPrioPoint());
}

// --- The walks answer as the plain recursion on acyclic plans ---

// The plain recursion of every query, for acyclic plans only: the reference the walks must match.
namespace plain {

// The item is tested first because a node need not have a row: the root has none.
bool Deleted(const INorvanePTNode& n) { return n.GetNodeItem() && n.GetNodeItem()->GetIsDeleted(); }
bool Live(const INorvanePTDependencyNode& d) { return !d.GetDependecyItem()->GetIsDeleted(); }
TNorvaneDependencyType TargetType(const INorvanePTDependencyNode& d) { return d.GetDependecyItem()->GetTargetType(); }
TNorvaneDependencyType SourceType(const INorvanePTDependencyNode& d) { return d.GetDependecyItem()->GetSourceType(); }

// Looks at all direct predecessors before going deeper. A direct match asks only for a live
// dependency, so a predecessor whose row is deleted still counts; the row's own deletion matters
// only when a node is asked about itself. Nothing remembers visited nodes, so this ends only on
// plans without cycles.
bool IsDependentOf(const INorvanePTDependentNode& n, const INorvanePTNode* source) {
  if (n.IsSame(source)) return !Deleted(n);
  for (const auto& d : n.TargetDependenciesList()) {
    if (TargetType(*d) != DEPENDENCY_RISKRESOLVED && d->SourceNode() && d->SourceNode()->IsSame(source) && Live(*d)) {
      return true;
    }
  }
  for (const auto& d : n.TargetDependenciesList()) {
    if (!Live(*d) || TargetType(*d) == DEPENDENCY_RISKRESOLVED || !d->SourceNode()) continue;
    if (IsDependentOf(*d->SourceNode(), source)) return true;
  }
  return false;
}

// The mirror of IsDependentOf for the first step: here only dependencies that end in the risk's
// resolution are followed. The recursion then goes to IsDependentOf and not to this function, so
// the special rule holds for one step.
bool IsDependentOfRiskResolved(const INorvanePTDependentNode& n, const INorvanePTNode* source) {
  if (n.IsSame(source)) return !Deleted(n);
  for (const auto& d : n.TargetDependenciesList()) {
    if (TargetType(*d) == DEPENDENCY_RISKRESOLVED && d->SourceNode() && d->SourceNode()->IsSame(source) && Live(*d)) {
      return true;
    }
  }
  for (const auto& d : n.TargetDependenciesList()) {
    if (!Live(*d) || TargetType(*d) != DEPENDENCY_RISKRESOLVED || !d->SourceNode()) continue;
    if (IsDependentOf(*d->SourceNode(), source)) return true;
  }
  return false;
}

// A dependency that leaves from a risk's failure is looked for among all live direct ones first,
// so the nearest source wins over one found deeper. The first loop accepts any target type, but
// the recursion does not go through dependencies into a risk's resolution. The source is null if
// that end is unlinked, even though the answer is yes.
bool IsDependentOfFailure(const INorvanePTDependentNode& n, const INorvanePTNode*& source) {
  source = nullptr;
  for (const auto& d : n.TargetDependenciesList()) {
    if (Live(*d) && SourceType(*d) == DEPENDENCY_RISKFAILED) {
      source = d->SourceNode();
      return true;
    }
  }
  for (const auto& d : n.TargetDependenciesList()) {
    if (!Live(*d) || TargetType(*d) == DEPENDENCY_RISKRESOLVED || !d->SourceNode()) continue;
    if (IsDependentOfFailure(*d->SourceNode(), source)) return true;
  }
  source = nullptr;
  return false;
}

bool IsDependentOfSuccess(const INorvanePTDependentNode& n, const INorvanePTNode*& source) {
  source = nullptr;
  for (const auto& d : n.TargetDependenciesList()) {
    if (Live(*d) && SourceType(*d) == DEPENDENCY_RISKRESOLVED) {
      source = d->SourceNode();
      return true;
    }
  }
  for (const auto& d : n.TargetDependenciesList()) {
    if (!Live(*d) || !d->SourceNode()) continue;
    // A live dependency on a success has already returned above, so in effect this stops the
    // search at a risk's failure: a success further back does not count through it.
    if (SourceType(*d) == DEPENDENCY_RISKRESOLVED || SourceType(*d) == DEPENDENCY_RISKFAILED) continue;
    if (TargetType(*d) == DEPENDENCY_RISKFAILED) continue;
    if (IsDependentOfSuccess(*d->SourceNode(), source)) return true;
  }
  source = nullptr;
  return false;
}

bool IsPrio(const INorvanePTNode& n) {
  // The kind is tested first because the cast is valid only for a milestone node.
  return n.GetNodeType() == NPTNODE_MILESTONE &&
         static_cast<const INorvanePTMilestoneNode&>(*n.AsDependentNode()).GetMilestoneItem()->GetPriopoint();
}

// The same pattern as the failure search, but forwards along outgoing dependencies. A priority
// point directly after the node is preferred to one further on, even if the way to the further one
// comes earlier in the list.
bool IsConnectedToPrioPoint(const INorvanePTDependentNode& n, const INorvanePTNode*& source) {
  source = nullptr;
  if (IsPrio(n)) {
    source = &n;
    return true;
  }
  for (const auto& d : n.SourceDependenciesList()) {
    if (Live(*d) && TargetType(*d) == DEPENDENCY_MILESTONE && d->TargetNode() && IsPrio(*d->TargetNode())) {
      source = d->TargetNode();
      return true;
    }
  }
  for (const auto& d : n.SourceDependenciesList()) {
    if (!Live(*d) || TargetType(*d) == DEPENDENCY_RISKRESOLVED || !d->TargetNode()) continue;
    if (IsConnectedToPrioPoint(*d->TargetNode(), source)) return true;
  }
  source = nullptr;
  return false;
}

// The marker stands for one pass over the tree. A milestone met for the first time in a pass is
// walked through and marked; met again, it answers from its row. The answers therefore depend on
// the order of questions within a pass, and the walks have to reproduce that order too.
bool IsDependentOfUnfinished(INorvanePTDependentNode& n, int32_t marker) {
  bool result = false;
  for (const auto& d : n.TargetDependenciesList()) {
    // Stops at the first unfinished predecessor. Milestones behind the later ones stay unmarked,
    // which the comparison of marks in the test would notice.
    if (result) break;
    if (!Live(*d) || !d->SourceNode()) continue;
    INorvanePTDependentNode& s = *d->SourceNode();
    switch (s.GetNodeType()) {
      case NPTNODE_ACT:
        result = static_cast<INorvanePTActNode&>(s).GetActItem()->GetStatus() == ACTSTATUS_NORMAL;
        break;
      case NPTNODE_EXTACT:
        // The walk comes before the ready flag, so milestones behind an external activity get
        // their marks even when the flag alone would decide the answer.
        result = IsDependentOfUnfinished(s, marker) ||
                 !static_cast<INorvanePTExtActivityNode&>(s).GetExtActivityItem()->GetReady();
        break;
      case NPTNODE_MILESTONE: {
        const auto& row = static_cast<INorvanePTMilestoneNode&>(s).GetMilestoneItem();
        // A tollgate that is not passed is unfinished whatever its mark says, so this comes before
        // the other two cases.
        if (row->GetTollgate() && !row->GetTollgatePassed()) {
          result = true;
        } else if (s.GetMark() == marker) {
          result = !row->GetMilestoneReached();
        } else {
          result = IsDependentOfUnfinished(s, marker);
        }
        // Set on every way through this case, also for a tollgate that was not walked, and only
        // after the walk, which still sees the old mark.
        s.SetMark(marker);
        break;
      }
      case NPTNODE_DISCRISK: {
        const auto& row = static_cast<INorvanePTDiscRiskNode&>(s).GetDiscRiskItem();
        // Finished means resolved with a result of false. An unresolved risk and a failed one both
        // count as unfinished.
        result = !(row->GetRiskResolved() && !row->GetRiskResult());
        break;
      }
      default: break;
    }
  }
  return result;
}

// Only activities can end a path, by being deleted or by having any status but normal; other kinds
// let paths pass through.
bool EndsPaths(const INorvanePTDependentNode& n) {
  if (n.GetNodeType() != NPTNODE_ACT) return false;
  const auto& row = static_cast<const INorvanePTActNode&>(n).GetActItem();
  return row->GetIsDeleted() || row->GetStatus() != ACTSTATUS_NORMAL;
}

float CalcLongestPath(INorvanePTDependentNode& n) {
  // Returns before the stored path is reset, so such an activity keeps whatever an earlier
  // calculation left on its node.
  if (EndsPaths(n)) return 0;
  // The old value has to go first, or a longer path from an earlier calculation would beat every
  // path found now.
  n.SetLongestPath(nullptr, 0);
  for (const auto& d : n.TargetDependenciesList()) {
    // Cleared before the type check, so dependencies that are skipped for the path lose an old
    // mark as well.
    d->SetLongestPathMark(false);
    if (TargetType(*d) == DEPENDENCY_RISKRESOLVED || SourceType(*d) == DEPENDENCY_RISKFAILED) continue;
    INorvanePTDependentNode* s = d->SourceNode();
    if (s == nullptr || Deleted(*s)) continue;
    const float value = s->GetPathWeight(d.get()) + CalcLongestPath(*s);
    // Whether the dependency is live is asked only here, after the recursion: the nodes behind a
    // deleted dependency still get their paths recalculated, but that path is not taken over. With
    // equal values the earlier dependency stays.
    if (value > n.GetLongestPathValue() && Live(*d)) n.SetLongestPath(d, value);
  }
  return n.GetLongestPathValue();
}

}  // namespace plain

// A random acyclic plan: every node waits for up to two earlier ones, through end types that fit
// (or, now and then, do not fit) the kinds, some dependencies and rows deleted.
struct TRandomPlan {
  // The same seed gives the same plan, so a failing seed can be run again by itself. The numbers
  // are cut down with a remainder because the standard fixes the output of mt19937 but not that of
  // its distributions.
  explicit TRandomPlan(uint32_t seed, int count) {
    std::mt19937 random(seed);
    auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto person = plan->AddPerson({.Initials = "R"});
    auto category = plan->AddCategory({.Name = "C"});
    auto project = plan->AddProject({.Name = "P", .Category = category->GetCategoryId()});
    const int32_t prj = project->GetPrjID();
    for (int i = 0; i < count; ++i) {
      switch (random() % 4) {
        case 0: {
          auto row = plan->AddAct({.Project = prj, .Name = "a", .Status = chance(25) ? ACTSTATUS_COMPLETED : ACTSTATUS_NORMAL,
                                   .Developer = person->GetPersonID()});
          // From 0 to 4 hours, so activities with the tiny weight for zero hours turn up as well.
          row->SetTimeLeft_Exp(static_cast<double>(random() % 5));
          row->SetDateDone_Exp(static_cast<double>(random() % 50));
          // Of the four kinds only activities get deleted rows here; deleted dependencies are made
          // further down.
          if (chance(5)) row->SetIsDeleted(true);
          elements.emplace_back(row);
          break;
        }
        case 1: {
          auto row = plan->AddMilestone({.Project = prj, .Name = "m", .Priopoint = chance(20), .Tollgate = chance(15),
                                         .TollgatePassed = chance(50)});
          row->SetMilestoneReached(chance(50));
          row->SetDateDone_Exp(static_cast<double>(random() % 50));
          elements.emplace_back(row);
          break;
        }
        case 2: {
          auto row = plan->AddExtAct({.Project = prj, .Name = "e", .Ready = chance(50)});
          row->SetDateDone_Exp(static_cast<double>(random() % 50));
          elements.emplace_back(row);
          break;
        }
        default: {
          auto row = plan->AddDiscRisk({.Project = prj, .Name = "r", .Resolved = chance(30), .Failed = chance(50)});
          elements.emplace_back(row);
          break;
        }
      }
    }
    // Picks an end type that fits the kind. A risk as source means failure in one case of three
    // and resolution otherwise; as target it means resolution in one case of three and the plain
    // risk otherwise.
    auto types = [&](TNorvaneDependencyEndKind kind, bool source) {
      switch (kind) {
        case TNorvaneDependencyEndKind::Activity: return chance(50) ? DEPENDENCY_ACT_COMPLETE : DEPENDENCY_ACT_START;
        case TNorvaneDependencyEndKind::ExtActivity: return DEPENDENCY_EXTACT;
        case TNorvaneDependencyEndKind::Milestone: return DEPENDENCY_MILESTONE;
        case TNorvaneDependencyEndKind::DiscRisk: {
          const int pick = static_cast<int>(random() % 3);
          if (source) return pick == 0 ? DEPENDENCY_RISKFAILED : DEPENDENCY_RISKRESOLVED;
          return pick == 0 ? DEPENDENCY_RISKRESOLVED : DEPENDENCY_RISK;
        }
      }
      return DEPENDENCY_NONE;
    };
    for (int i = 1; i < count; ++i) {
      const int preds = static_cast<int>(random() % 3);
      for (int k = 0; k < preds; ++k) {
        // Always an earlier element, so dependencies run from lower to higher index and no cycle
        // can arise. Both draws may hit the same element, which gives two dependencies between one
        // pair.
        const int from = static_cast<int>(random() % i);
        TNorvaneDependencyType sourceType = types(elements[from].Kind(), true);
        const TNorvaneDependencyType targetType = types(elements[i].Kind(), false);
        if (chance(3)) sourceType = DEPENDENCY_NONE;  // an end that names nothing: stays unlinked
        auto dep = plan->AddDependency(elements[from], elements[i], {.SourceType = sourceType, .TargetType = targetType});
        if (chance(8)) dep->SetIsDeleted(true);
      }
    }
  }

  static TNorvanePTNodeType TypeOf(const TNorvaneDependencyElement& e) {
    switch (e.Kind()) {
      case TNorvaneDependencyEndKind::Activity: return NPTNODE_ACT;
      case TNorvaneDependencyEndKind::ExtActivity: return NPTNODE_EXTACT;
      case TNorvaneDependencyEndKind::Milestone: return NPTNODE_MILESTONE;
      case TNorvaneDependencyEndKind::DiscRisk: return NPTNODE_DISCRISK;
    }
    return NPTNODE_EMPTY;
  }

  // The nodes of the elements in a tree built over the plan.
  std::vector<INorvanePTDependentNode*> Nodes(const std::shared_ptr<TNorvaneProjectTree>& tree) const {
    // The order follows elements, so the same index means the same row in the lists of two
    // different trees.
    std::vector<INorvanePTDependentNode*> nodes;
    for (const auto& e : elements) {
      std::shared_ptr<INorvanePTNode> node;
      tree->FindChild(e.Id(), TypeOf(e), node);
      // The lookup result is used without a test: the tree must have been built over this plan,
      // where each element sits at project level and so has a node.
      nodes.push_back(node->AsDependentNode());
    }
    return nodes;
  }

  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::vector<TNorvaneDependencyElement> elements;
};

// Nodes of two trees differ as pointers, so they are compared by id, with -1 for no node.
int32_t IdOf(const INorvanePTNode* node) { return node == nullptr ? -1 : node->GetNodeId(); }

TEST(DependencyWalksTest, AnswerAsThePlainRecursionOnAcyclicPlans) {
  constexpr int kNodes = 24;
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TRandomPlan random(seed, kNodes);
    // Two trees over the same rows: the walks and the plain recursion each mark their own nodes.
    auto walked = TNorvaneProjectTree::Create(random.plan);
    auto reference = TNorvaneProjectTree::Create(random.plan);
    walked->BuildFullTree();
    reference->BuildFullTree();
    const auto w = random.Nodes(walked);
    const auto r = random.Nodes(reference);
    // The batch lookup answers every node as the node's own question, whatever the order asked.
    TNorvanePTFailureLookup lookup;
    // From the last node to the first, so the shared lookup meets the long questions early and
    // must answer the later ones from what it has kept, without a difference to the node's own
    // answer.
    for (int i = kNodes - 1; i >= 0; --i) {
      std::shared_ptr<INorvanePTDependentNode> batch;
      std::shared_ptr<INorvanePTDependentNode> single;
      ASSERT_EQ(lookup.IsDependentOfFailure(*w[i], batch), w[i]->IsDependentOfFailure(single)) << i;
      ASSERT_EQ(IdOf(batch.get()), IdOf(single.get())) << i;
    }
    for (int i = 0; i < kNodes; ++i) {
      for (int j = 0; j < kNodes; ++j) {
        // All 576 pairs are asked, including each node about itself, where a deleted row makes the
        // answer no.
        ASSERT_EQ(w[i]->IsDependentOf(w[j]), plain::IsDependentOf(*r[i], r[j])) << i << " on " << j;
        ASSERT_EQ(w[i]->IsDependentOfRiskResolved(w[j]), plain::IsDependentOfRiskResolved(*r[i], r[j])) << i << " on " << j;
      }
      std::shared_ptr<INorvanePTDependentNode> walkSource;
      const INorvanePTNode* plainSource = nullptr;
      ASSERT_EQ(w[i]->IsDependentOfFailure(walkSource), plain::IsDependentOfFailure(*r[i], plainSource)) << i;
      ASSERT_EQ(IdOf(walkSource.get()), IdOf(plainSource)) << i;
      ASSERT_EQ(w[i]->IsDependentOfSuccess(walkSource), plain::IsDependentOfSuccess(*r[i], plainSource)) << i;
      ASSERT_EQ(IdOf(walkSource.get()), IdOf(plainSource)) << i;
      ASSERT_EQ(w[i]->IsConnectedToPrioPoint(walkSource), plain::IsConnectedToPrioPoint(*r[i], plainSource)) << i;
      ASSERT_EQ(IdOf(walkSource.get()), IdOf(plainSource)) << i;
    }
    // One pass of unfinished questions with one marker, in the same order on both trees.
    for (int i = 0; i < kNodes; ++i) {
      // Every question leaves marks that later ones read, so the two trees must be asked in step,
      // node by node, under the same marker.
      ASSERT_EQ(w[i]->IsDependentOfUnfinished(5), plain::IsDependentOfUnfinished(*r[i], 5)) << i;
    }
    // Equal answers are not enough: the marks show that both went through the same milestones.
    for (int i = 0; i < kNodes; ++i) ASSERT_EQ(w[i]->GetMark(), r[i]->GetMark()) << i;
    // Longest paths, their sources and the marks along them.
    for (int i = kNodes - 1; i >= 0; i -= 3) {
      // Starts from every third node, 23 down to 2. Paths stored by earlier starts remain on the
      // nodes, so the comparison below covers all nodes after each start and not just the one
      // asked.
      ASSERT_FLOAT_EQ(w[i]->CalcLongestPath(), plain::CalcLongestPath(*r[i])) << i;
      for (int k = 0; k < kNodes; ++k) {
        ASSERT_FLOAT_EQ(w[k]->GetLongestPathValue(), r[k]->GetLongestPathValue()) << k;
        ASSERT_EQ(IdOf(w[k]->GetLongestPathSource().get()), IdOf(r[k]->GetLongestPathSource().get())) << k;
      }
    }
  }
}

}  // namespace
}  // namespace quillon::treetest
