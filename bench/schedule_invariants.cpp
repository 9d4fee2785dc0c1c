// Checks the scheduler's rules on random portfolios, as the scheduler's invariant test does, over
// as many seeds as asked: day capacity, dependency order with offsets and hand-over days, recorded
// against placed work, completion on the last day of work, ordered percentiles and collapsed
// estimates repeating the expected pass (tests/scheduling/support/ScheduleInvariants.h).
//
//   schedule_invariants [--seeds N (1000)] [--first S (1)] [--passes K (3)] [--show M (5)]
//
// Prints what was checked and, for each of the first M failing seeds, its violations and the
// smallest plan found that still fails. Exit status 1 when any seed fails, 2 on a bad argument.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "scheduling/support/ScheduleInvariants.h"

namespace {

struct Options {
  uint64_t Seeds = 1000;
  uint64_t First = 1;
  int32_t Passes = 3;
  int32_t Show = 5;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--seeds") {
      options.Seeds = std::stoull(value);
    } else if (arg == "--first") {
      options.First = std::stoull(value);
    } else if (arg == "--passes") {
      options.Passes = std::stoi(value);
    } else if (arg == "--show") {
      options.Show = std::stoi(value);
    } else {
      throw std::invalid_argument("unknown option " + arg);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillon::test;
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "schedule_invariants: %s\n", e.what());
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  TInvariantCounts counts;
  uint64_t failing = 0;
  for (uint64_t seed = options.First; seed < options.First + options.Seeds; ++seed) {
    const TInvariantResult result = CheckSeed(seed, options.Passes);
    counts.Add(result.Counts);
    if (result.Violations.empty()) continue;
    if (failing++ < static_cast<uint64_t>(options.Show)) {
      for (const auto& violation : result.Violations) std::printf("%s\n", violation.c_str());
      std::printf("\n");
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%llu seeds from %llu, %lld passes checked in %.1f s: %lld person-days of capacity, %lld dependencies, "
              "%lld completed activities, %lld failed placements, %lld activity-days of imaginary persons\n",
              static_cast<unsigned long long>(options.Seeds), static_cast<unsigned long long>(options.First),
              static_cast<long long>(counts.Passes), seconds, static_cast<long long>(counts.PersonDays),
              static_cast<long long>(counts.DependencyChecks), static_cast<long long>(counts.CompletedActivities),
              static_cast<long long>(counts.FailedPlacements), static_cast<long long>(counts.Imaginary));
  std::printf("%llu seeds failed\n", static_cast<unsigned long long>(failing));
  return failing == 0 ? 0 : 1;
}
