#pragma once

// The activities table on a database of either dialect for the activity tests, with what it needs
// around it: the reference tables and a person (PlanTestDatabase), the projects and activity-group
// tables with one project and one group, the report tables (reportedwork, ActReport), a second
// session standing in for the data module's pooled query, and a scenario state of the test's own.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/ScenarioMode.h"
#include "core/db/Query.h"
#include "model/plan/TNorvaneActData.h"
#include "model/plan/TNorvaneActGroupsData.h"
#include "model/plan/TNorvaneProjectsData.h"
#include "model/support/PlanTestDatabase.h"

namespace quillon::test {

class NorvaneActTestTables {
 public:
  explicit NorvaneActTestTables(db::Dialect dialect)
      : db_(dialect),
        projects_(db_.MainQuery()),
        groups_(db_.MainQuery()),
        acts_(std::make_shared<TNorvaneActData>(db_.MainQuery(), scenarioMode_)) {
    db_.CreateTable(projects_);
    db_.CreateTable(groups_);
    db_.CreateTable(*acts_);
    db_.CreateReportTables();
    pooled_ = std::make_unique<db::Query>(db_.Connect());
    person_ = db_.InsertPerson("AB");
    project_ = projects_.NewItem(PlanTestPerson::Make(person_), 0);
    group_ = groups_.NewItem("Group", project_, nullptr, 0);
  }

  PlanTestDatabase& Db() { return db_; }
  TNorvaneActData& Acts() { return *acts_; }
  TNorvaneProjectsData& Projects() { return projects_; }
  // The active scenario the table objects made here read.
  TScenarioMode& ScenarioMode() { return scenarioMode_; }
  // The data module's pooled query: reads and saves run on it.
  db::Query& Pooled() { return *pooled_; }
  int32_t Person() const { return person_; }
  int32_t ProjectId() const { return project_->GetPrjID(); }
  int32_t GroupId() const { return group_->GetActGrpId(); }
  std::string P() const { return db_.Prefix(); }

  // An activity inserted through Acts().NewItem in the project (and the group), work type 1.
  std::shared_ptr<INorvaneActItem> NewAct(const std::string& name, bool inGroup = false, int32_t scenarioId = 0) {
    return acts_->NewItem(project_, inGroup ? group_ : nullptr, PlanTestPerson::Make(person_), 1, name, scenarioId);
  }

  // Another activities table object on a session of its own, as a reload or another workstation.
  std::shared_ptr<TNorvaneActData> OtherActs() {
    others_.push_back(std::make_unique<db::Query>(db_.Connect()));
    return std::make_shared<TNorvaneActData>(*others_.back(), scenarioMode_);
  }

  // A save as the data module's worker runs it: UpdateSQL on the pooled query, executing.
  TNorvaneWriteLogCategories Save(TNorvaneActData& table) {
    TNorvaneWriteLogCategories categories;
    const TNorvanePendingSave pending = table.UpdateSQL(*pooled_, true, categories);
    EXPECT_TRUE(pending.IsEmpty());
    return categories;
  }

  // A piece of reported work of the person on the activity; values bound.
  void InsertWork(int32_t actId, TDateTime date, double hours, double hourCost, bool committed) {
    db::Query q(db_.Connect());
    q.SetSQL("INSERT INTO " + P() +
             "reportedwork (Date, Time, PersonId, ActId, PrjId, TimeStamp, Comitted, HourCost) "
             "VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7);");
    q.SetParam(0, db::Value::FromDateTime(date));
    q.SetParam(1, db::Value(hours));
    q.SetParam(2, db::Value(person_));
    q.SetParam(3, db::Value(actId));
    q.SetParam(4, db::Value(ProjectId()));
    q.SetParam(5, db::Value::FromDateTime(date));
    q.SetParam(6, db::Value(committed));
    q.SetParam(7, db::Value(hourCost));
    q.Execute();
  }

  // A status report of the activity (in the scenario when above 0); returns its ActReportId.
  int32_t InsertReport(int32_t actId, TDateTime date, TNorvaneActStatus state, double p1, double p2,
                       int32_t scenarioId = 0) {
    db::Query q(db_.Connect());
    q.SetSQL("INSERT INTO " + P() +
             "ActReport (ActId, PersonId, PrjId, Date, NewState, TimeEst_P1, TimeEst_P2, ScenarioId) "
             "VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7);");
    q.SetParam(0, db::Value(actId));
    q.SetParam(1, db::Value(person_));
    q.SetParam(2, db::Value(ProjectId()));
    q.SetParam(3, db::Value::FromDateTime(date));
    q.SetParam(4, db::Value(static_cast<int32_t>(state)));
    q.SetParam(5, db::Value(p1));
    q.SetParam(6, db::Value(p2));
    q.SetParamType(7, db::FieldType::Int32);
    if (scenarioId > 0) q.SetParam(7, db::Value(scenarioId));
    q.Execute();
    return db_.Scalar("SELECT MAX(ActReportId) FROM " + P() + "ActReport;").AsInt32();
  }

  // Rows of Activities that match the condition.
  int64_t CountActs(const std::string& condition) { return db_.Count("Activities", condition); }

 private:
  PlanTestDatabase db_;
  TScenarioMode scenarioMode_;
  TNorvaneProjectsData projects_;
  TNorvaneActGroupsData groups_;
  std::shared_ptr<TNorvaneActData> acts_;
  std::unique_ptr<db::Query> pooled_;
  std::vector<std::unique_ptr<db::Query>> others_;
  int32_t person_ = 0;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvaneActGroupsItem> group_;
};

}  // namespace quillon::test
