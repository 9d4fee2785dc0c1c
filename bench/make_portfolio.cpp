// Writes a synthetic portfolio (see PortfolioWriter.h) through the program's own data module,
// table objects and registry, for bench/scheduler_run and bench/workstations_scale.
//
//   make_portfolio FILE [--projects P] [--activities A] [--persons R] [--chains K] [--seed S]
//   make_portfolio --pg [...]    into the empty full-edition database the standard PG* variables name
//
// A database file is replaced.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "PortfolioWriter.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"

namespace {

using namespace quillon;

// What the command line asks for, filled by ParseOptions and then only read. File may stay empty
// when Postgres is set, and counts not named on the command line keep the defaults of
// PortfolioShape.
struct Options {
  std::string File;
  bool Postgres = false;
  bench::PortfolioShape Shape;
};

// Walks the arguments once in any order and checks the result as a whole afterwards. Each failure
// is thrown, number conversions by stoi and stoul included, and main turns it into a message and
// exit status 1.
Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it: in "--projects 3"
    // the 3 is never seen as an argument of its own.
    const auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "--projects") {
      options.Shape.Projects = std::stoi(next());
    } else if (arg == "--activities") {
      options.Shape.Activities = std::stoi(next());
    } else if (arg == "--persons") {
      options.Shape.Persons = std::stoi(next());
    } else if (arg == "--chains") {
      options.Shape.Chains = std::stoi(next());
    } else if (arg == "--seed") {
      options.Shape.Seed = static_cast<uint32_t>(std::stoul(next()));
    } else if (arg == "--pg") {
      options.Postgres = true;
    } else if (options.File.empty() && arg.rfind("--", 0) != 0) {
      options.File = arg;
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  // Tested after the loop, since --pg may come last.
  if (options.File.empty() && !options.Postgres) throw std::invalid_argument("no database file given");
  const bench::PortfolioShape& shape = options.Shape;
  if (shape.Projects < 1 || shape.Activities < 1 || shape.Persons < 1 || shape.Chains < 1) {
    throw std::invalid_argument("counts must be at least 1");
  }
  return options;
}

void Generate(const Options& options) {
  db::ConnectionParams params;
  if (options.Postgres) {
    params.dialect = db::Dialect::PostgreSQL;  // host, database, user ... from the PG* variables
  } else {
    // Removing a file that does not exist is no error, while other failures throw. The arguments
    // are already checked here, so a mistyped option leaves an existing file in place.
    std::filesystem::remove(options.File);
    params.dialect = db::Dialect::SQLite;
    params.file = options.File;
  }
  bench::WritePortfolio(params, options.Shape);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    InitSystemConfigDefaults();
    MainThreadDispatcher::Install(std::make_shared<ManualDispatcher>());
    const auto start = std::chrono::steady_clock::now();
    Generate(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bench::PortfolioShape& shape = options.Shape;
    // Repeats the whole shape, defaults included, so the run can be made again from this line.
    std::printf("%s: %d projects x %d activities, %d persons, %d chains, seed %u (%.2f s)\n",
                options.Postgres ? "PostgreSQL" : options.File.c_str(), shape.Projects, shape.Activities,
                shape.Persons, shape.Chains, shape.Seed, seconds);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_portfolio: %s\n", e.what());
    return 1;
  }
}
