#pragma once

// A database of either dialect for the report-store tests: the reference tables and a person
// (PlanTestDatabase), the projects, activity-group and activities tables and the tables the dependencies table names,  with one project and two
// activities, and the report tables created through the report table objects' own schema steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/ScenarioMode.h"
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

class ReportTestTables {
 public:
  explicit ReportTestTables(db::Dialect dialect)
      : db_(dialect), projects_(db_.MainQuery()), groups_(db_.MainQuery()), acts_(db_.MainQuery(), scenarioMode_),
        milestones_(db_.MainQuery()),
        risks_(db_.MainQuery()),
        extActs_(db_.MainQuery()),
        dependencies_(db_.MainQuery()) {
    db_.CreateTable(projects_);
    db_.CreateTable(groups_);
    db_.CreateTable(acts_);
    db_.CreateTable(milestones_);
    db_.CreateTable(risks_);
    db_.CreateTable(extActs_);
    db_.CreateTable(dependencies_);
    person_ = db_.InsertPerson("AB");
    other_ = db_.InsertPerson("CD");
    project_ = projects_.NewItem(PlanTestPerson::Make(person_), 0);
    act1_ = acts_.NewItem(project_, nullptr, PlanTestPerson::Make(person_), 1, "One", 0)->GetActId();
    act2_ = acts_.NewItem(project_, nullptr, PlanTestPerson::Make(person_), 1, "Two", 0)->GetActId();
    scenario_ = db_.InsertScenario(person_, "S");
    pooled_ = std::make_unique<db::Query>(db_.Connect());
  }

  PlanTestDatabase& Db() { return db_; }
  // The data module's pooled query: saves run on it.
  db::Query& Pooled() { return *pooled_; }
  std::shared_ptr<INorvaneProjectsItem> Project() const { return project_; }
  int32_t PrjId() const { return project_->GetPrjID(); }
  int32_t Person() const { return person_; }
  int32_t OtherPerson() const { return other_; }
  int32_t Act1() const { return act1_; }
  int32_t Act2() const { return act2_; }
  int32_t Scenario() const { return scenario_; }
  // The activity row of that id.
  std::shared_ptr<INorvaneDataItem> ActRow(int32_t actId) const { return acts_.FindItem(actId); }

 private:
  PlanTestDatabase db_;
  TScenarioMode scenarioMode_;
  TNorvaneProjectsData projects_;
  TNorvaneActGroupsData groups_;
  TNorvaneActData acts_;
  TNorvaneMilestonesData milestones_;
  TNorvaneDiscRiskData risks_;
  TNorvaneExtActivityData extActs_;
  TNorvaneDependenciesData dependencies_;
  std::unique_ptr<db::Query> pooled_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  int32_t person_ = 0;
  int32_t other_ = 0;
  int32_t act1_ = 0;
  int32_t act2_ = 0;
  int32_t scenario_ = 0;
};

}  // namespace quillon::test
