// Times the scheduler on a real database: the load, the expected pass, the full background
// Monte-Carlo run and the time distributions of all projects, with wall times, passes per second and
// the peak memory of the process.
//
//   scheduler_run FILE             a demo-edition (SQLite) database, e.g. made by make_portfolio
//   scheduler_run --pg             the full edition's database named by the standard PG* variables
//   options: --threads T (12) --passes I (833) --repeat N (expected passes timed, 20)
//            --seed S (the passes' random streams; unseeded by default)
//            --no-distributions (skip the time distributions)
//            --results FILE (after the run: every activity's expected completion date and every
//            priority point's expected, P50 and P90 dates, one line each, to compare two builds)
//
// The expected pass is timed in wall and in thread CPU time (the latter holds on a busy machine);
// the background run in wall time and in the process's CPU time, with the times at which its progress
// values arrived: 0 (the expected pass is done and the workers start), the first and the last merged
// job, and the end (the coordinator's work after the last worker).

#include "BenchMeasure.h"
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/MainThreadDispatcher.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string File;
  bool Postgres = false;
  int32_t Threads = 12;
  int32_t Passes = 833;
  int32_t Repeat = 20;
  bool Distributions = true;
  std::optional<uint64_t> Seed;
  std::string Results;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "--pg") {
      options.Postgres = true;
    } else if (arg == "--threads") {
      options.Threads = std::stoi(next());
    } else if (arg == "--passes") {
      options.Passes = std::stoi(next());
    } else if (arg == "--no-distributions") {
      options.Distributions = false;
    } else if (arg == "--results") {
      options.Results = next();
    } else if (arg == "--seed") {
      options.Seed = std::stoull(next());
    } else if (arg == "--repeat") {
      options.Repeat = std::max(1, std::stoi(next()));
    } else if (options.File.empty() && arg.rfind("--", 0) != 0) {
      options.File = arg;
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  if (options.File.empty() && !options.Postgres) throw std::invalid_argument("give a database file or --pg");
  return options;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using bench::PeakMegabytes;
using bench::ProcessCpuSeconds;

int Run(const Options& options) {
  InitSystemConfigDefaults();
  auto dispatcher = std::make_shared<ManualDispatcher>();
  MainThreadDispatcher::Install(dispatcher);

  db::ConnectionParams params;
  if (options.Postgres) {
    params.dialect = db::Dialect::PostgreSQL;  // host, database, user ... from the PG* variables
  } else {
    params.dialect = db::Dialect::SQLite;
    params.file = options.File;
  }
  auto start = Clock::now();
  auto module = TNorvaneDataModule::Create(params);
  if (options.Postgres) module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
  if (!module->Connect()) throw std::runtime_error("cannot connect: " + module->ConnectionErrorMsg());
  if (options.Postgres) NorvaneTableVersions_SetSearchPath(module->GetQuery());
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) throw std::runtime_error("the registry could not be read");
  const double loadSeconds = Seconds(start);

  start = Clock::now();
  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  const double treeSeconds = Seconds(start);

  TNorvaneScheduler_SchedulerInstance scheduler(registry, tree, GetToday());
  scheduler.AbortRunInBackground();
  scheduler.AddAllActivePrioPoints();
  scheduler.SortPrioPoints();
  scheduler.RenumberPriorities();
  scheduler.AllocateScheduleTreeSpace();
  scheduler.SetStartDate(GetToday(), 0);
  start = Clock::now();
  scheduler.AllocateScheduleTreeSpace();
  scheduler.BuildScheduleTree();
  const double buildSeconds = Seconds(start);

  // The expected pass, as the coordinator runs it (durations, fresh capacity, one pass).
  std::vector<double> passSeconds;
  std::vector<double> passCpuSeconds;
  bool ok = true;
  for (int32_t i = 0; i < options.Repeat; ++i) {
    start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    scheduler.DevSched->Future.clear();
    scheduler.DevSched->StoreFuture = true;
    scheduler.SetAllTimeToScheduleToExpected();
    scheduler.DevSched->ResetDevSchedules();
    ok = scheduler.ScheduleAll(-1);
    passSeconds.push_back(Seconds(start));
    passCpuSeconds.push_back(ThreadCpuSeconds() - cpuStart);
  }
  std::sort(passSeconds.begin(), passSeconds.end());
  std::sort(passCpuSeconds.begin(), passCpuSeconds.end());

  std::printf("plan: %zu activities, %zu persons with capacity %d, %d priority points, %d schedulables, %d dependencies\n",
              registry->GetActList().size(), static_cast<size_t>(scheduler.DevSched->GetDevCount()),
              scheduler.DevSched->GetDevCount(), scheduler.PrioPointCount, scheduler.ScheduleTree.UsedSchedulables,
              scheduler.ScheduleTree.UsedDependencies);
  std::printf("load %.3f s, tree %.3f s, schedule tree %.3f s\n", loadSeconds, treeSeconds, buildSeconds);
  std::printf("expected pass: median %.3f ms, best %.3f ms, CPU median %.3f ms (%s, %d placed pieces)\n",
              passSeconds[passSeconds.size() / 2] * 1000, passSeconds.front() * 1000,
              passCpuSeconds[passCpuSeconds.size() / 2] * 1000, ok ? "all placed" : "errors",
              static_cast<int>(scheduler.DevSched->Future.size()));

  // The full background run.
  bool finished = false;
  float last = 0;
  std::vector<double> progressSeconds;  // arrival of each progress value, from the start
  start = Clock::now();
  const double runCpuStart = ProcessCpuSeconds();
  scheduler.SetRandomSeed(options.Seed);
  scheduler.RunInBackground(options.Threads, options.Passes, [&](float progress) {
    progressSeconds.push_back(Seconds(start));
    last = progress;
    finished = progress == kNorvaneScheduler_ProgressDone || progress == kNorvaneScheduler_ProgressFailed;
  });
  dispatcher->PumpUntil([&] { return finished; }, 3600 * 1000);
  const double runSeconds = Seconds(start);
  const double runCpu = ProcessCpuSeconds() - runCpuStart;
  const int32_t merged = scheduler.GetMergedPassCount();
  std::printf("background run %d x %d: %.3f s, %d passes merged, %.0f passes/s, CPU %.1f s (%.3f ms a pass)%s%s\n",
              options.Threads, options.Passes, runSeconds, merged, merged / runSeconds, runCpu,
              merged > 0 ? runCpu / merged * 1000 : 0.0, last == kNorvaneScheduler_ProgressFailed ? ", FAILED: " : "",
              scheduler.GetLastRunError().c_str());
  if (progressSeconds.size() >= 3) {
    const size_t lastMerge = progressSeconds.size() - 2;
    std::printf("  progress: expected pass done %.3f s, first job merged %.3f s, last job merged %.3f s, done %.3f s"
                " (after the last merge %.3f s)\n",
                progressSeconds[0], progressSeconds[1], progressSeconds[lastMerge], progressSeconds.back(),
                progressSeconds.back() - progressSeconds[lastMerge]);
  }

  if (!options.Results.empty()) {
    std::ofstream out(options.Results);
    out.precision(10);
    for (const auto& act : registry->GetActList()) out << "act " << act->GetActId() << ' ' << act->GetDateDone_Exp() << '\n';
    for (const auto& milestone : registry->GetMilestonesList()) {
      if (!milestone->GetPriopoint()) continue;
      out << "point " << milestone->GetMilestoneId() << ' ' << milestone->GetDateDone_Exp() << ' '
          << milestone->GetDateDone_P50() << ' ' << milestone->GetDateDone_P90() << '\n';
    }
    if (!out) throw std::runtime_error("cannot write " + options.Results);
  }

  if (options.Distributions) {
    start = Clock::now();
    NorvaneCalcTimeDist_CalcAllProjects(*tree, *registry);
    std::printf("time distributions of all projects: %.3f s\n", Seconds(start));
  }
  std::printf("peak memory: %.0f MB\n", PeakMegabytes());
  module->GetConnectionPool()->WaitForBackgroundWork(30000);
  return last == kNorvaneScheduler_ProgressFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scheduler_run: %s\n", e.what());
    return 1;
  }
}
