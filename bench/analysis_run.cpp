// Wall time and peak memory of the three schedule analyses (criticality, bottleneck, key person),
// each in fast (2000 iterations) and full (10000 iterations) mode, on a synthetic portfolio made in
// memory: Projects projects of Acts activities each, in chains of four that end at the project's
// priority point, spread over 20 developers, with weekends free. The analysed priority point is
// the one of middle priority, so the runs schedule half of the portfolio's priority points.
//
// Each run goes the way the program starts it (the store's start function) on real worker threads
// and ends when its end notice has been delivered on this (the main) thread.
//
// Counters: items (tests run besides the reference), workers, peak_rss_MB (the process's peak
// resident size after the run; run one benchmark per process, --benchmark_filter, for a figure of
// that benchmark alone) and rss_growth_MB (how far the run raised the peak).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {
namespace {

const TDateTime kMonday = EncodeDate(2024, 1, 8);
constexpr int32_t kPersons = 20;

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Portfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::shared_ptr<INorvanePTMilestoneNode> Analysed;
};

Portfolio MakePortfolio(int32_t Projects, int32_t Acts) {
  Portfolio portfolio;
  TPlanFixture& plan = *portfolio.Plan;
  for (int32_t dow : {5, 6}) {
    TPlanFixture::TScheduleRuleSpec rule;
    rule.RuleType = static_cast<int32_t>(TNWS_DOWFFREE);
    rule.ConditionDoW = dow;
    plan.AddScheduleRule(rule);
  }
  std::vector<int32_t> persons;
  for (int32_t p = 0; p < kPersons; ++p) {
    TPlanFixture::TPersonSpec spec;
    spec.Initials = "P" + std::to_string(p);
    persons.push_back(plan.AddPerson(spec)->GetPersonID());
  }
  TPlanFixture::TPersonSpec imaginary;
  imaginary.Initials = "IF";
  plan.AddPerson(imaginary)->SetImaginary(true);
  TPlanFixture::TCategorySpec category;
  category.Name = "Portfolio";
  const int32_t categoryId = plan.AddCategory(category)->GetCategoryId();
  int32_t analysedId = 0;
  for (int32_t j = 0; j < Projects; ++j) {
    TPlanFixture::TProjectSpec project;
    project.Name = "Project " + std::to_string(j);
    project.Category = categoryId;
    const int32_t prj = plan.AddProject(project)->GetPrjID();
    TPlanFixture::TMilestoneSpec milestone;
    milestone.Project = prj;
    milestone.Name = "Release";
    milestone.Priopoint = true;
    milestone.Priority = j + 1;
    auto release = plan.AddMilestone(milestone);
    if (j == Projects / 2) analysedId = release->GetMilestoneId();
    std::shared_ptr<TNorvaneActItem> previous;
    for (int32_t k = 0; k < Acts; ++k) {
      TPlanFixture::TActSpec act;
      act.Project = prj;
      act.Name = "A" + std::to_string(k);
      act.P1 = 4 + (k * 7) % 20;
      act.P70 = act.P1 * 2;
      act.Developer = persons[static_cast<size_t>((j * 3 + k) % kPersons)];
      auto row = plan.AddAct(act);
      // Chains of four activities, each chain ending at the release.
      if (previous && k % 4 != 0) plan.AddDependency(previous, row);
      if (k % 4 == 3 || k == Acts - 1) plan.AddDependency(row, release);
      previous = row;
    }
  }
  portfolio.Tree = TNorvaneProjectTree::Create(portfolio.Plan);
  portfolio.Tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> found;
  portfolio.Tree->FindChild(analysedId, NPTNODE_MILESTONE, found);
  portfolio.Analysed = std::static_pointer_cast<INorvanePTMilestoneNode>(found);
  return portfolio;
}

enum class Analysis { Criticality, Bottleneck, KeyPerson };

void RunAnalysis(benchmark::State& State, Analysis Kind, bool Fast) {
  auto dispatcher = std::make_shared<ManualDispatcher>();
  MainThreadDispatcher::Install(dispatcher);
  SetClock(std::make_shared<FixedClock>(kMonday));
  InitSystemConfigDefaults();
  Portfolio portfolio = MakePortfolio(static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1)));
  int32_t items = 0;
  const double before = PeakRssMb();
  for (auto _ : State) {
    bool done = false;
    auto callback = [&done](float value) { done = done || value == kNorvaneScheduler_ProgressDone; };
    switch (Kind) {
      case Analysis::Criticality:
        items = NorvaneAnalysis_RunCriticalityAnalysis(portfolio.Analysed, portfolio.Plan, callback, Fast);
        break;
      case Analysis::Bottleneck:
        items = NorvaneAnalysis_RunBottleneckAnalysis(portfolio.Analysed, portfolio.Plan, callback, Fast);
        break;
      case Analysis::KeyPerson:
        items = NorvaneAnalysis_RunKeyPersonAnalysis(portfolio.Analysed, portfolio.Plan, callback, Fast);
        break;
    }
    if (!dispatcher->PumpUntil([&done] { return done; }, 24 * 3600 * 1000)) State.SkipWithError("the run did not end");
  }
  State.counters["items"] = items;
  State.counters["workers"] = NorvaneAnalysis_WorkerCount();
  State.counters["peak_rss_MB"] = PeakRssMb();
  State.counters["rss_growth_MB"] = PeakRssMb() - before;
  NorvaneAnalysis_FinalizeStore();
  MainThreadDispatcher::Install(nullptr);
  SetClock(nullptr);
}

// Portfolio sizes: {projects, activities per project}.
void Sizes(benchmark::internal::Benchmark* Bench) {
  Bench->Args({10, 20})->Args({20, 40})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

void BM_CriticalityFast(benchmark::State& State) { RunAnalysis(State, Analysis::Criticality, true); }
void BM_CriticalityFull(benchmark::State& State) { RunAnalysis(State, Analysis::Criticality, false); }
void BM_BottleneckFast(benchmark::State& State) { RunAnalysis(State, Analysis::Bottleneck, true); }
void BM_BottleneckFull(benchmark::State& State) { RunAnalysis(State, Analysis::Bottleneck, false); }
void BM_KeyPersonFast(benchmark::State& State) { RunAnalysis(State, Analysis::KeyPerson, true); }
void BM_KeyPersonFull(benchmark::State& State) { RunAnalysis(State, Analysis::KeyPerson, false); }

BENCHMARK(BM_CriticalityFast)->Apply(Sizes);
BENCHMARK(BM_CriticalityFull)->Apply(Sizes);
BENCHMARK(BM_BottleneckFast)->Apply(Sizes);
BENCHMARK(BM_BottleneckFull)->Apply(Sizes);
BENCHMARK(BM_KeyPersonFast)->Apply(Sizes);
BENCHMARK(BM_KeyPersonFull)->Apply(Sizes);

}  // namespace
}  // namespace quillon

BENCHMARK_MAIN();
