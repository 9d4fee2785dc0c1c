#pragma once

// A plan on a database of either dialect for the discrete-risk and dependency tests: every plan
// table (projects, activity groups, activities, milestones, discrete risks, external activities,
// dependencies) created through its own schema steps, one person, one work type and one project,
// and helpers that make the elements dependencies join.
//
// The table objects are constructed with the data module's own query (MainQuery), as the registry
// does; reads and saves run on Pooled(), a second session as a worker of the data module has.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/db/Query.h"
#include "model/plan/TNorvaneActData.h"
#include "model/plan/TNorvaneActGroupsData.h"
#include "model/plan/TNorvaneDependenciesData.h"
#include "model/plan/TNorvaneDiscRiskData.h"
#include "model/plan/TNorvaneExtActivityData.h"
#include "model/plan/TNorvaneMilestonesData.h"
#include "model/plan/TNorvaneProjectsData.h"
#include "model/support/PlanTestDatabase.h"

namespace quillon::test {

class DependenciesTestPlan {
 public:
  // Skip first (QUILLON_SKIP_PLAN_DIALECT) when PostgreSQL may be missing.
  explicit DependenciesTestPlan(db::Dialect dialect);

  PlanTestDatabase& Db() { return db_; }
  bool IsFull() const { return db_.IsFull(); }
  std::string Prefix() const { return db_.Prefix(); }
  // A worker's pooled query: reads and saves run on it.
  db::Query& Pooled() { return *pooled_; }

  TNorvaneProjectsData& Projects() { return *projects_; }
  TNorvaneActGroupsData& Groups() { return *groups_; }
  TNorvaneActData& Activities() { return *activities_; }
  TNorvaneMilestonesData& Milestones() { return *milestones_; }
  TNorvaneDiscRiskData& Risks() { return *risks_; }
  TNorvaneExtActivityData& ExtActivities() { return *extActivities_; }
  TNorvaneDependenciesData& Dependencies() { return *dependencies_; }
  // Every table object in registration order, as the registry hands them to the cascade.
  std::vector<std::shared_ptr<INorvaneDataInterface>> Tables() const;

  // New table objects of the two tables under test on the same database, as another workstation
  // (or a fresh load) sees it; their reads run on Pooled().
  std::shared_ptr<TNorvaneDiscRiskData> OtherRisks();
  std::shared_ptr<TNorvaneDependenciesData> OtherDependencies();

  int32_t PersonId() const { return personId_; }
  const std::shared_ptr<INorvanePersonsItem>& Person() const { return person_; }
  const std::shared_ptr<INorvaneProjectsItem>& Project() const { return project_; }
  std::shared_ptr<INorvaneProjectsItem> NewProject(int32_t scenarioId = 0);

  // Elements of Project() (or of the given project), inside the scenario when scenarioId > 0.
  std::shared_ptr<INorvaneActItem> NewActivity(const std::string& name, int32_t scenarioId = 0,
                                               const std::shared_ptr<INorvaneProjectsItem>& project = nullptr);
  std::shared_ptr<INorvaneMilestonesItem> NewMilestone(const std::string& name, int32_t scenarioId = 0);
  std::shared_ptr<INorvaneExtActivityItem> NewExtActivity(const std::string& name, int32_t scenarioId = 0);
  std::shared_ptr<INorvaneDiscRiskItem> NewRisk(const std::string& name, int32_t scenarioId = 0,
                                                const std::shared_ptr<INorvaneActGroupsItem>& parent = nullptr,
                                                const std::shared_ptr<INorvaneProjectsItem>& project = nullptr);
  std::shared_ptr<INorvaneActGroupsItem> NewGroup(const std::string& name, int32_t scenarioId = 0);

  // SELECT count(*) of the table (named without prefix) under the condition.
  int64_t Count(const std::string& table, const std::string& condition = "TRUE") { return db_.Count(table, condition); }
  db::Value Scalar(const std::string& sql) { return db_.Scalar(sql); }

  // A save as a worker of the data module runs it: UpdateSQL on Pooled(), executing.
  TNorvaneWriteLogCategories Save(INorvaneDataInterface& table);
  // The scenario save, executing, on Pooled().
  void ScenarioSave(INorvaneScenarioDataInterfacedItem& table, int32_t scenarioId);

 private:
  PlanTestDatabase db_;
  std::unique_ptr<db::Query> pooled_;
  std::unique_ptr<db::Query> otherQuery_;
  std::shared_ptr<TNorvaneProjectsData> projects_;
  std::shared_ptr<TNorvaneActGroupsData> groups_;
  std::shared_ptr<TNorvaneActData> activities_;
  std::shared_ptr<TNorvaneMilestonesData> milestones_;
  std::shared_ptr<TNorvaneDiscRiskData> risks_;
  std::shared_ptr<TNorvaneExtActivityData> extActivities_;
  std::shared_ptr<TNorvaneDependenciesData> dependencies_;
  int32_t personId_ = 0;
  int32_t workTypeId_ = 0;
  std::shared_ptr<INorvanePersonsItem> person_;
  std::shared_ptr<INorvaneProjectsItem> project_;
};

// The shadow flag of a plan row, which it shows through INorvaneCascadedItemInterface.
template <class Row>
bool ShadowFlag(const std::shared_ptr<Row>& row) {
  const auto cascaded = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(row);
  return cascaded && cascaded->IsShadowed();
}

// Whitespace runs (blanks, tabs, line feeds) as one blank, without leading or trailing blanks: the
// schema steps align their columns with tabs and blanks that carry no meaning.
std::string NormalizedBlanks(const std::string& text);
// The lines joined by one blank and normalised.
std::string NormalizedScript(const std::vector<std::string>& lines);

}  // namespace quillon::test
