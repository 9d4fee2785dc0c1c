#pragma once

// Writes a synthetic portfolio through the program's own data module, table objects and registry:
// P active projects of A activities each, in K parallel chains of finish-to-start dependencies with
// a cross link now and then; R developers on the default work schedule (8 hours, weekends free);
// one priority-point milestone per project waiting for the end of every chain; estimates with
// minimums of 2 to 40 hours and 70 % values 1.2 to 2.5 times the minimum. Used by make_portfolio
// and workstations_scale.

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/schema/NorvaneTableVersions.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "scheduling/NorvaneWorkSchedule.h"

namespace quillon::bench {

struct PortfolioShape {
  int32_t Projects = 20;
  int32_t Activities = 100;
  int32_t Persons = 30;
  int32_t Chains = 4;
  uint32_t Seed = 1;
};

// Creates the tables (and, in the full edition, the schema) in the empty database params names and
// writes the portfolio. Throws on any failure.
inline void WritePortfolio(const db::ConnectionParams& params, const PortfolioShape& shape) {
  const bool full = params.dialect == db::Dialect::PostgreSQL;
  auto module = TNorvaneDataModule::Create(params);
  if (full) module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
  if (!module->Connect()) throw std::runtime_error("cannot open the database: " + module->ConnectionErrorMsg());
  if (full) {
    NorvaneTableVersions_MoveToSchema(module->GetQuery(), {});
    NorvaneTableVersions_SetSearchPath(module->GetQuery());
  }
  auto registry = TNorvaneDataRegistry::Create(module);
  // Returns false always; a failing statement throws.
  NorvaneTableVersions_CreateTable(module->GetQuery(), module->GetRegisteredData());
  // Creating the tables inserts their first rows (category 1, work type 1, the imaginary person 1).
  if (!registry->UpdateFromStorage(false)) throw std::runtime_error("cannot read the new database");

  std::mt19937 random(shape.Seed);
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };

  auto& connection = *module->GetConnection();
  connection.StartTransaction();
  try {
    auto category = registry->GetCategoryItem(1);
    auto workType = registry->GetWorkTypeItem(1);
    std::vector<std::shared_ptr<INorvanePersonsItem>> persons;
    for (int32_t i = 0; i < shape.Persons; ++i) {
      auto person = registry->NewPersonsItem("D" + std::to_string(i + 1));
      person->SetFirstName("Developer");
      person->SetLastName(std::to_string(i + 1));
      person->SetDeveloper(true);
      persons.push_back(person);
    }
    for (int32_t p = 0; p < shape.Projects; ++p) {
      auto project = registry->NewProjectsItem(persons[0]);
      project->SetPrjName("Project " + std::to_string(p + 1));
      project->SetPrjStatus(PRJSTATUS_ACTIVE);
      if (category) project->SetCategory(category->GetCategoryId());
      std::vector<std::vector<std::shared_ptr<INorvaneActItem>>> chains(static_cast<size_t>(shape.Chains));
      for (int32_t a = 0; a < shape.Activities; ++a) {
        auto& chain = chains[static_cast<size_t>(a % shape.Chains)];
        auto act = registry->NewActItem(project, "Activity " + std::to_string(a + 1),
                                        persons[static_cast<size_t>(pick(shape.Persons))], workType, nullptr);
        const double minimum = std::round(uniform(2, 40));
        act->SetTimeEst_P1(minimum);
        act->SetTimeEst_P2(std::round(minimum * uniform(1.2, 2.5)));
        if (!chain.empty()) registry->NewDependenciesItem(chain.back(), act);
        // Now and then a link across chains, from an earlier activity of another chain.
        if (shape.Chains > 1 && a >= shape.Chains * 2 && pick(10) == 0) {
          const auto& other = chains[static_cast<size_t>((a + 1 + pick(shape.Chains - 1)) % shape.Chains)];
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

}  // namespace quillon::bench
