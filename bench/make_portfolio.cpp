// Writes a synthetic portfolio into a demo-edition (SQLite) database file through the program's own
// data module, table objects and registry, for bench/scheduler_run.
//
//   make_portfolio FILE [--projects P] [--activities A] [--persons R] [--chains K] [--seed S]
//
// P active projects of A activities each, in K parallel chains of finish-to-start dependencies
// with a cross link now and then; R developers on the default work schedule (8 hours, weekends
// free); one priority-point milestone per project waiting for the end of every chain; estimates
// with minimums of 2 to 40 hours and 70 % values 1.2 to 2.5 times the minimum. The file is
// replaced.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/MainThreadDispatcher.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "scheduling/NorvaneWorkSchedule.h"

namespace {

using namespace quillon;

struct Options {
  std::string File;
  int32_t Projects = 20;
  int32_t Activities = 100;
  int32_t Persons = 30;
  int32_t Chains = 4;
  uint32_t Seed = 1;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "--projects") {
      options.Projects = std::stoi(next());
    } else if (arg == "--activities") {
      options.Activities = std::stoi(next());
    } else if (arg == "--persons") {
      options.Persons = std::stoi(next());
    } else if (arg == "--chains") {
      options.Chains = std::stoi(next());
    } else if (arg == "--seed") {
      options.Seed = static_cast<uint32_t>(std::stoul(next()));
    } else if (options.File.empty() && arg.rfind("--", 0) != 0) {
      options.File = arg;
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  if (options.File.empty()) throw std::invalid_argument("no database file given");
  if (options.Projects < 1 || options.Activities < 1 || options.Persons < 1 || options.Chains < 1) {
    throw std::invalid_argument("counts must be at least 1");
  }
  return options;
}

void Generate(const Options& options) {
  std::filesystem::remove(options.File);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = options.File;
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) throw std::runtime_error("cannot open " + options.File + ": " + module->ConnectionErrorMsg());
  auto registry = TNorvaneDataRegistry::Create(module);
  // Returns false always; a failing statement throws.
  NorvaneTableVersions_CreateTable(module->GetQuery(), module->GetRegisteredData());
  // The creation inserts the seed rows (category 1, work type 1, the imaginary person 1).
  if (!registry->UpdateFromStorage(false)) throw std::runtime_error("cannot read the new database");

  std::mt19937 random(options.Seed);
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };

  auto& connection = *module->GetConnection();
  connection.StartTransaction();
  try {
    auto category = registry->GetCategoryItem(1);
    auto workType = registry->GetWorkTypeItem(1);
    std::vector<std::shared_ptr<INorvanePersonsItem>> persons;
    for (int32_t i = 0; i < options.Persons; ++i) {
      auto person = registry->NewPersonsItem("D" + std::to_string(i + 1));
      person->SetFirstName("Developer");
      person->SetLastName(std::to_string(i + 1));
      person->SetDeveloper(true);
      persons.push_back(person);
    }
    for (int32_t p = 0; p < options.Projects; ++p) {
      auto project = registry->NewProjectsItem(persons[0]);
      project->SetPrjName("Project " + std::to_string(p + 1));
      project->SetPrjStatus(PRJSTATUS_ACTIVE);
      if (category) project->SetCategory(category->GetCategoryId());
      std::vector<std::vector<std::shared_ptr<INorvaneActItem>>> chains(static_cast<size_t>(options.Chains));
      for (int32_t a = 0; a < options.Activities; ++a) {
        auto& chain = chains[static_cast<size_t>(a % options.Chains)];
        auto act = registry->NewActItem(project, "Activity " + std::to_string(a + 1),
                                        persons[static_cast<size_t>(pick(options.Persons))], workType, nullptr);
        const double minimum = std::round(uniform(2, 40));
        act->SetTimeEst_P1(minimum);
        act->SetTimeEst_P2(std::round(minimum * uniform(1.2, 2.5)));
        if (!chain.empty()) registry->NewDependenciesItem(chain.back(), act);
        // Now and then a link across chains, from an earlier activity of another chain.
        if (options.Chains > 1 && a >= options.Chains * 2 && pick(10) == 0) {
          const auto& other = chains[static_cast<size_t>((a + 1 + pick(options.Chains - 1)) % options.Chains)];
          if (other.size() > 1) registry->NewDependenciesItem(other[other.size() - 2], act);
        }
        chain.push_back(act);
      }
      auto milestone = registry->NewMilestonesItem(project, "Delivery " + std::to_string(p + 1), nullptr);
      milestone->SetPriopoint(true);
      milestone->SetPriority(p + 1);
      for (const auto& chain : chains) {
        if (!chain.empty()) registry->NewDependenciesItem(chain.back(), milestone);
      }
    }
    if (!registry->SaveToStorageBlocking()) throw std::runtime_error("saving the rows failed");
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    throw;
  }
  if (!NorvaneWorkSchedule_CreateDefaultRules(*registry)) throw std::runtime_error("cannot create the default rules");
  module->GetConnectionPool()->WaitForBackgroundWork(30000);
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
    std::printf("%s: %d projects x %d activities, %d persons, %d chains, seed %u (%.2f s)\n", options.File.c_str(),
                options.Projects, options.Activities, options.Persons, options.Chains, options.Seed, seconds);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_portfolio: %s\n", e.what());
    return 1;
  }
}
