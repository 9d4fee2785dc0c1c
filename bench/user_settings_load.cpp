// Loading the per-user settings file: 16 000 entry lines (2 000 saved servers of eight lines each),
// far more than a real file holds. The load reads every entry once; it must stay linear in the
// number of lines.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/usersettings/TNorvaneLocalConfig.h"

namespace quillon {
namespace {

void BM_LoadSettingsFile(benchmark::State& state) {
  std::string home = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
  if (mkdtemp(home.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const auto servers = static_cast<int>(state.range(0));
  {
    std::filesystem::create_directories(home + "/TheQuillon");
    std::ofstream file(home + "/TheQuillon/Quillon.ini", std::ios::binary);
    for (int n = 1; n <= servers; ++n) {
      const std::string p = std::to_string(n);
      file << p << "_Server=db" << p << ".example\n" << p << "_Port=5432\n" << p << "_DatabaseName=plan\n"
           << p << "_UserName=user" << p << "\n" << p << "_ServiceLogin=true\n" << p << "_Data=00ff\n"
           << p << "_Note=a\n" << p << "_Other=b\n";
    }
  }
  for (auto _ : state) {
    TNorvaneLocalConfig config(home);
    benchmark::DoNotOptimize(config.Load());
  }
  state.SetComplexityN(state.range(0) * 8);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_LoadSettingsFile)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace quillon

BENCHMARK_MAIN();
