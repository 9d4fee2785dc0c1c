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
//
//   analysis_run [--portfolio FILE] [Google Benchmark options]
//
// With --portfolio the analyses run instead on a demo-edition (SQLite) database such as
// make_portfolio writes, loaded through the registry; the analysed priority point is again the one
// of middle priority.

#include <benchmark/benchmark.h>
#include "BenchMeasure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {
namespace {

const TDateTime kMonday = EncodeDate(2024, 1, 8);
constexpr int32_t kPersons = 20;

using bench::PeakMegabytes;

struct Portfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<INorvaneModelStore> Store = Plan;
  std::shared_ptr<TNorvaneDataModule> Module;  // only for a portfolio read from a file
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::shared_ptr<INorvanePTMilestoneNode> Analysed;
};

// The database file given with --portfolio; empty for the portfolios made in memory.
std::string gPortfolioFile;

// The priority point of middle priority among the open ones of Store.
int32_t MiddlePriorityPoint(const INorvaneModelStore& Store) {
  std::vector<std::pair<int32_t, int32_t>> points;  // (priority, id)
  for (const auto& milestone : Store.GetMilestonesList()) {
    if (milestone && !milestone->GetIsDeleted() && milestone->GetPriopoint() && !milestone->GetMilestoneReached()) {
      points.emplace_back(milestone->GetPriority(), milestone->GetMilestoneId());
    }
  }
  if (points.empty()) throw std::runtime_error("the portfolio has no open priority point");
  std::sort(points.begin(), points.end());
  return points[points.size() / 2].second;
}

Portfolio LoadPortfolio(const std::string& File) {
  Portfolio portfolio;
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = File;
  portfolio.Module = TNorvaneDataModule::Create(params);
  if (!portfolio.Module->Connect()) throw std::runtime_error("cannot open " + File);
  auto registry = TNorvaneDataRegistry::Create(portfolio.Module);
  if (!registry->UpdateFromStorage(false)) throw std::runtime_error("the registry could not be read");
  portfolio.Store = registry;
  portfolio.Tree = TNorvaneProjectTree::Create(registry);
  portfolio.Tree->BuildFullTree();
  std::shared_ptr<INorvanePTNode> found;
  portfolio.Tree->FindChild(MiddlePriorityPoint(*registry), NPTNODE_MILESTONE, found);
  portfolio.Analysed = std::static_pointer_cast<INorvanePTMilestoneNode>(found);
  return portfolio;
}

Portfolio MakePortfolio(int32_t Projects, int32_t Acts) {
  Portfolio portfolio;
  TPlanFixture& plan = *portfolio.Plan;
  for (int32_t dow : {5, 6}) {
    TPlanFixture::TScheduleRuleFields rule;
    rule.RuleType = static_cast<int32_t>(TNWS_DOWFFREE);
    rule.ConditionDoW = dow;
    plan.AddScheduleRule(rule);
  }
  std::vector<int32_t> persons;
  for (int32_t p = 0; p < kPersons; ++p) {
    TPlanFixture::TPersonFields fields;
    fields.Initials = "P" + std::to_string(p);
    persons.push_back(plan.AddPerson(fields)->GetPersonID());
  }
  TPlanFixture::TPersonFields imaginary;
  imaginary.Initials = "IF";
  plan.AddPerson(imaginary)->SetImaginary(true);
  TPlanFixture::TCategoryFields category;
  category.Name = "Portfolio";
  const int32_t categoryId = plan.AddCategory(category)->GetCategoryId();
  int32_t analysedId = 0;
  for (int32_t j = 0; j < Projects; ++j) {
    TPlanFixture::TProjectFields project;
    project.Name = "Project " + std::to_string(j);
    project.Category = categoryId;
    const int32_t prj = plan.AddProject(project)->GetPrjID();
    TPlanFixture::TMilestoneFields milestone;
    milestone.Project = prj;
    milestone.Name = "Release";
    milestone.Priopoint = true;
    milestone.Priority = j + 1;
    auto release = plan.AddMilestone(milestone);
    if (j == Projects / 2) analysedId = release->GetMilestoneId();
    std::shared_ptr<TNorvaneActItem> previous;
    for (int32_t k = 0; k < Acts; ++k) {
      TPlanFixture::TActFields act;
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
  if (gPortfolioFile.empty()) SetClock(std::make_shared<FixedClock>(kMonday));
  InitSystemConfigDefaults();
  Portfolio portfolio = gPortfolioFile.empty()
                            ? MakePortfolio(static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1)))
                            : LoadPortfolio(gPortfolioFile);
  int32_t items = 0;
  const double before = PeakMegabytes();
  for (auto _ : State) {
    bool done = false;
    auto callback = [&done](float value) { done = done || value == kNorvaneScheduler_ProgressDone; };
    switch (Kind) {
      case Analysis::Criticality:
        items = NorvaneAnalysis_RunCriticalityAnalysis(portfolio.Analysed, portfolio.Store, callback, Fast);
        break;
      case Analysis::Bottleneck:
        items = NorvaneAnalysis_RunBottleneckAnalysis(portfolio.Analysed, portfolio.Store, callback, Fast);
        break;
      case Analysis::KeyPerson:
        items = NorvaneAnalysis_RunKeyPersonAnalysis(portfolio.Analysed, portfolio.Store, callback, Fast);
        break;
    }
    if (!dispatcher->PumpUntil([&done] { return done; }, 24 * 3600 * 1000)) State.SkipWithError("the run did not end");
  }
  State.counters["items"] = items;
  State.counters["workers"] = NorvaneAnalysis_WorkerCount();
  State.counters["peak_rss_MB"] = PeakMegabytes();
  State.counters["rss_growth_MB"] = PeakMegabytes() - before;
  NorvaneAnalysis_FinalizeStore();
  if (portfolio.Module) portfolio.Module->GetConnectionPool()->WaitForBackgroundWork(30000);
  MainThreadDispatcher::Install(nullptr);
  SetClock(nullptr);
}

// Portfolio sizes: {projects, activities per project}; one run on the file given with --portfolio.
void Sizes(benchmark::internal::Benchmark* Bench) {
  if (gPortfolioFile.empty()) {
    Bench->Args({10, 20})->Args({20, 40});
  } else {
    Bench->Args({0, 0});
  }
  Bench->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

void BM_CriticalityFast(benchmark::State& State) { RunAnalysis(State, Analysis::Criticality, true); }
void BM_CriticalityFull(benchmark::State& State) { RunAnalysis(State, Analysis::Criticality, false); }
void BM_BottleneckFast(benchmark::State& State) { RunAnalysis(State, Analysis::Bottleneck, true); }
void BM_BottleneckFull(benchmark::State& State) { RunAnalysis(State, Analysis::Bottleneck, false); }
void BM_KeyPersonFast(benchmark::State& State) { RunAnalysis(State, Analysis::KeyPerson, true); }
void BM_KeyPersonFull(benchmark::State& State) { RunAnalysis(State, Analysis::KeyPerson, false); }

void RegisterAll() {
  benchmark::RegisterBenchmark("BM_CriticalityFast", BM_CriticalityFast)->Apply(Sizes);
  benchmark::RegisterBenchmark("BM_CriticalityFull", BM_CriticalityFull)->Apply(Sizes);
  benchmark::RegisterBenchmark("BM_BottleneckFast", BM_BottleneckFast)->Apply(Sizes);
  benchmark::RegisterBenchmark("BM_BottleneckFull", BM_BottleneckFull)->Apply(Sizes);
  benchmark::RegisterBenchmark("BM_KeyPersonFast", BM_KeyPersonFast)->Apply(Sizes);
  benchmark::RegisterBenchmark("BM_KeyPersonFull", BM_KeyPersonFull)->Apply(Sizes);
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  // Takes --portfolio FILE out of the arguments before Google Benchmark reads them.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--portfolio") == 0 && i + 1 < argc) {
      quillon::gPortfolioFile = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  quillon::RegisterAll();
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "analysis_run: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
