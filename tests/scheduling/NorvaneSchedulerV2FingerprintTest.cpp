// Result fingerprints of whole background runs. A seeded run on the inline executor is reproducible,
// so everything it writes (expected and percentile dates, deadline probabilities, error shares,
// TimeLeft values, simulated risk and external-activity dates, done probabilities) and every stored
// completion day is hashed and compared with the hash recorded for this scheduler. Any change of
// the scheduling behaviour (the arbiter's choices, the chunks, the days, the draws, the merge) moves
// the hash; work on the scheduler's speed or memory must leave it where it is.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scheduling/SchedulerTestSupport.h"

namespace quillon::test {
namespace {

constexpr int32_t kFingerprintRunTimeoutMs = 120000;

// FNV-1a over the bytes of the values fed in.
class Fingerprint {
 public:
  void Add(int64_t Value) { Bytes(&Value, sizeof Value); }
  void Add(double Value) {
    // One representation for 0 and for NaN, so that only the value counts.
    if (Value == 0) Value = 0;
    if (std::isnan(Value)) Value = std::numeric_limits<double>::quiet_NaN();
    Bytes(&Value, sizeof Value);
  }
  uint64_t Value() const { return Hash; }

 private:
  void Bytes(const void* Data, size_t Size) {
    const auto* bytes = static_cast<const unsigned char*>(Data);
    for (size_t i = 0; i < Size; ++i) Hash = (Hash ^ bytes[i]) * 0x100000001b3ULL;
  }
  uint64_t Hash = 0xcbf29ce484222325ULL;
};

// A small deterministic generator (the plan must not depend on the standard library's engines).
class Lcg {
 public:
  explicit Lcg(uint64_t Seed) : State(Seed) {}
  uint32_t Next() {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(State >> 33);
  }
  int32_t Pick(int32_t N) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(N)); }
  double Uniform(double Low, double High) { return Low + (High - Low) * (Next() / 4294967296.0); }

 private:
  uint64_t State;
};

struct PortfolioShape {
  int32_t Projects = 0;
  int32_t Activities = 0;
  int32_t Persons = 0;
  int32_t Chains = 0;
  // Risks, start points, external activities, groups, offsets, an unassigned activity and one that
  // does not fit the plan.
  bool Rich = false;
};

struct Portfolio {
  std::vector<std::shared_ptr<TNorvaneActItem>> Acts;
  std::vector<std::shared_ptr<TNorvaneExtActivityItem>> ExtActs;
  std::vector<std::shared_ptr<TNorvaneMilestonesItem>> Milestones;
  std::vector<std::shared_ptr<TNorvaneDiscRiskItem>> Risks;
  std::vector<int32_t> Persons;
};

Portfolio Build(SchedulerHarness& h, const PortfolioShape& Shape, uint64_t Seed) {
  Portfolio plan;
  Lcg random(Seed);
  for (int32_t i = 0; i < Shape.Persons; ++i) plan.Persons.push_back(h.AddPerson("D" + std::to_string(i + 1)));
  const auto person = [&] { return plan.Persons[static_cast<size_t>(random.Pick(Shape.Persons))]; };
  for (int32_t p = 0; p < Shape.Projects; ++p) {
    const int32_t prj = h.AddProject("Project " + std::to_string(p + 1));
    int32_t group = 0;
    if (Shape.Rich && p % 2 == 0) {
      group = h.Plan->AddGroup({.Project = prj, .Name = "G" + std::to_string(p), .Covariation = 0.4})->GetActGrpId();
    }
    std::vector<std::vector<std::shared_ptr<TNorvaneActItem>>> chains(static_cast<size_t>(Shape.Chains));
    std::shared_ptr<TNorvaneMilestonesItem> start;
    if (Shape.Rich && p % 3 == 1) {
      start = h.Plan->AddMilestone({.Project = prj, .Name = "Start " + std::to_string(p), .Startpoint = true,
                                    .Deadline = true, .DeadlineDate = SchedulerTestStart() + 3 + p});
    }
    for (int32_t a = 0; a < Shape.Activities; ++a) {
      auto& chain = chains[static_cast<size_t>(a % Shape.Chains)];
      const double minimum = std::round(random.Uniform(2, 40));
      int32_t developer = person();
      double p1 = minimum;
      double p70 = std::round(minimum * random.Uniform(1.2, 2.5));
      if (Shape.Rich && p == Shape.Projects - 1 && a == Shape.Activities - 1) developer = 0;  // nobody
      if (Shape.Rich && p == Shape.Projects - 2 && a == Shape.Activities / 2) {
        p1 = 7000;  // more than the plan holds in most passes
        p70 = 9000;
      }
      auto act = h.Plan->AddAct({.Project = prj, .Group = (a % 3 == 0) ? group : 0, .Name = "A" + std::to_string(a),
                                 .P1 = p1, .P70 = p70, .Developer = developer});
      if (!chain.empty()) {
        TPlanFixture::TDependencyFields fields;
        if (Shape.Rich) {
          switch (random.Pick(8)) {
            case 0:
              fields.TargetType = DEPENDENCY_ACT_START;
              fields.TargetOffset = 4;
              break;
            case 1:
              fields.SourceType = DEPENDENCY_ACT_COMPLETE;
              fields.SourceOffset = 6;
              break;
            case 2:
              fields.SourceType = DEPENDENCY_ACT_START;
              fields.SourceOffset = 3;
              break;
            default:
              break;
          }
        }
        h.Plan->AddDependency(chain.back(), act, fields);
      } else if (start) {
        h.Plan->AddDependency(start, act);
      }
      if (Shape.Chains > 1 && a >= Shape.Chains * 2 && random.Pick(10) == 0) {
        const auto& other = chains[static_cast<size_t>((a + 1 + random.Pick(Shape.Chains - 1)) % Shape.Chains)];
        if (other.size() > 1) h.Plan->AddDependency(other[other.size() - 2], act);
      }
      chain.push_back(act);
      plan.Acts.push_back(act);
    }
    auto milestone = h.Plan->AddMilestone({.Project = prj, .Name = "Delivery " + std::to_string(p + 1), .Priopoint = true,
                                           .Priority = Shape.Projects - p, .Deadline = true,
                                           .DeadlineDate = SchedulerTestStart() + 20 + 7 * p});
    plan.Milestones.push_back(milestone);
    if (start) plan.Milestones.push_back(start);
    if (Shape.Rich) {
      // A risk after the first chain, fixed by an extra activity when it fails; the delivery waits
      // for it. An external activity feeds the second chain.
      auto risk = h.Plan->AddDiscRisk({.Project = prj, .Name = "R" + std::to_string(p), .Probability = 30.0 + 10 * (p % 4)});
      auto fix = h.Plan->AddAct({.Project = prj, .Name = "Fix", .P1 = 6, .P70 = 14, .Developer = person()});
      auto after = h.Plan->AddAct({.Project = prj, .Name = "After", .P1 = 3, .P70 = 5, .Developer = person()});
      h.Plan->AddDependency(chains[0][chains[0].size() / 2], risk);
      h.Plan->AddDependency(risk, fix, {.SourceType = DEPENDENCY_RISKFAILED});
      h.Plan->AddDependency(fix, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
      h.Plan->AddDependency(risk, after);
      h.Plan->AddDependency(after, milestone);
      h.Plan->AddDependency(risk, milestone);
      plan.Risks.push_back(risk);
      plan.Acts.push_back(fix);
      plan.Acts.push_back(after);
      auto ext = h.Plan->AddExtAct({.Project = prj, .Name = "X" + std::to_string(p), .P1 = 16, .P70 = 40});
      h.Plan->AddDependency(ext, chains[1 % Shape.Chains][chains[1 % Shape.Chains].size() / 3]);
      plan.ExtActs.push_back(ext);
      if (p > 0) h.Plan->AddDependency(plan.Acts[plan.Acts.size() - 3 - Shape.Activities / 2], chains[0].back());
    }
    for (const auto& chain : chains) {
      if (!chain.empty()) h.Plan->AddDependency(chain.back(), milestone);
    }
  }
  return plan;
}

// What a run met, so that a test can tell that its plan reaches the cases it is meant to cover.
struct Coverage {
  int64_t NotNeeded = 0;     // stored days -1 (risk paths not taken)
  int64_t FailedPoints = 0;  // stored failure markers of priority points
  int64_t Errors = 0;        // entries with an error code
};

// Runs the full background run on the inline executor and hashes everything it produced.
uint64_t RunAndHash(const PortfolioShape& Shape, uint64_t PlanSeed, uint64_t RunSeed, int32_t Threads, int32_t Passes,
                    Coverage& Seen) {
  SchedulerHarness h;
  const Portfolio plan = Build(h, Shape, PlanSeed);
  auto& scheduler = h.Prepare();
  scheduler.SetExecutor(std::make_shared<TNorvaneInlineExecutor>());
  scheduler.SetRandomSeed(RunSeed);
  bool finished = false;
  bool failed = false;
  scheduler.RunInBackground(Threads, Passes, [&](float Progress) {
    finished = Progress == kNorvaneScheduler_ProgressDone || Progress == kNorvaneScheduler_ProgressFailed;
    failed = Progress == kNorvaneScheduler_ProgressFailed;
  });
  h.Dispatcher->PumpUntil([&] { return finished; }, kFingerprintRunTimeoutMs);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(failed) << scheduler.GetLastRunError();
  EXPECT_EQ(scheduler.GetMergedPassCount(), Threads * Passes);

  Fingerprint print;
  const TDateTime start = scheduler.GetStartDate();
  const auto addDate = [&](TDateTime Date) { print.Add(static_cast<double>(Date) - static_cast<double>(start)); };
  const auto addDone = [&](const INorvaneDataItem* Item) {
    for (const int32_t day : {-1, 0, 1, 3, 7, 14, 30, 60, 120, 250, 500, 1000}) {
      print.Add(static_cast<double>(scheduler.GetDonePropabilityForItem(Item, start + day)));
    }
  };
  for (const auto& act : plan.Acts) {
    addDate(act->GetDateDone_Exp());
    for (const TDateTime date : {act->GetDateDone_P10(), act->GetDateDone_P25(), act->GetDateDone_P50(),
                                 act->GetDateDone_P75(), act->GetDateDone_P90()}) {
      addDate(date);
    }
    print.Add(act->GetTimeLeft_Exp());
    print.Add(static_cast<double>(act->GetSchedulerError()));
    addDone(act.get());
  }
  for (const auto& ext : plan.ExtActs) {
    addDate(ext->GetDateDone_Exp());
    for (const TDateTime date : {ext->GetDateDone_P10(), ext->GetDateDone_P25(), ext->GetDateDone_P50(),
                                 ext->GetDateDone_P75(), ext->GetDateDone_P90()}) {
      addDate(date);
    }
    addDate(ext->GetSimStartDate());
    addDate(ext->GetSimReadyDate());
    print.Add(static_cast<double>(ext->GetSchedulerError()));
    addDone(ext.get());
  }
  for (const auto& milestone : plan.Milestones) {
    addDate(milestone->GetDateDone_Exp());
    addDate(milestone->GetDateDone_Sim());
    for (const TDateTime date : {milestone->GetDateDone_P10(), milestone->GetDateDone_P25(),
                                 milestone->GetDateDone_P50(), milestone->GetDateDone_P75(),
                                 milestone->GetDateDone_P90()}) {
      addDate(date);
    }
    print.Add(static_cast<double>(milestone->GetDeadlineProbability()));
    print.Add(static_cast<double>(milestone->GetSchedulerError()));
    addDone(milestone.get());
  }
  for (const auto& risk : plan.Risks) {
    print.Add(static_cast<int64_t>(risk->GetSimRiskResult()));
    addDate(risk->GetSimResultDate());
    addDate(risk->GetSimResolvedDate());
    addDone(risk.get());
  }
  for (const int32_t id : plan.Persons) {
    print.Add(static_cast<double>(h.Plan->GetPersonsItem(id)->GetSchedulerError()));
  }
  const auto& tree = scheduler.ScheduleTree;
  print.Add(static_cast<int64_t>(tree.UsedSchedulables));
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    print.Add(static_cast<int64_t>(tree.Schedulable[static_cast<size_t>(i)].DayCompleted));
    print.Add(static_cast<int64_t>(tree.Schedulable_Errors[static_cast<size_t>(i)]));
  }
  // Every stored completion day (the rows are sorted by the percentile computation).
  for (int32_t i = 0; i < tree.UsedSchedulables; ++i) {
    for (int32_t k = 0; k < Threads * Passes; ++k) {
      const int32_t day = scheduler.GetMCDoneDay(i, k);
      print.Add(static_cast<int64_t>(day));
      if (day < 0) ++Seen.NotNeeded;
      if (day == kNorvaneScheduler_FailedDay) ++Seen.FailedPoints;
    }
    if (tree.Schedulable_Errors[static_cast<size_t>(i)] != 0) ++Seen.Errors;
  }
  return print.Value();
}

TEST(SchedulerFingerprintTest, RichPortfolioGivesTheRecordedResults) {
  const PortfolioShape shape{.Projects = 6, .Activities = 40, .Persons = 7, .Chains = 3, .Rich = true};
  Coverage seen;
  const uint64_t hash = RunAndHash(shape, 11, 5, 12, 30, seen);
  EXPECT_GT(seen.NotNeeded, 0);
  EXPECT_GT(seen.FailedPoints, 0);
  EXPECT_GT(seen.Errors, 0);
  Coverage again;
  EXPECT_EQ(hash, RunAndHash(shape, 11, 5, 12, 30, again)) << "a seeded run must repeat itself";
  EXPECT_EQ(hash, 542739956995532413ULL);
}

TEST(SchedulerFingerprintTest, BenchmarkSizedPortfolioGivesTheRecordedResults) {
  const PortfolioShape shape{.Projects = 20, .Activities = 100, .Persons = 30, .Chains = 4};
  Coverage seen;
  const uint64_t hash = RunAndHash(shape, 1, 9, 12, 8, seen);
  EXPECT_EQ(hash, 3941311736380135167ULL);
}

}  // namespace
}  // namespace quillon::test
