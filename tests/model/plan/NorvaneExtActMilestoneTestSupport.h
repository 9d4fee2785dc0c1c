#pragma once

// The database the milestone and external-activity tests run on: the fixture's reference tables,
// then Projects, ActGroups, Milestones and ExtActivity (registration order), with one person, a
// pooled query standing in for a worker of the data module, and helpers for rows of the tables
// these two hang on. WithDependencies() adds Activities, DiscRisk, Dependencies and the report
// tables, for the reached date of a milestone.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/data/NorvaneDataSQL.h"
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

class ExtActMilestoneDatabase {
 public:
  explicit ExtActMilestoneDatabase(db::Dialect dialect)
      : db_(dialect),
        projects_(db_.MainQuery()),
        groups_(db_.MainQuery()),
        milestones_(db_.MainQuery()),
        extActs_(db_.MainQuery()) {
    db_.CreateTable(projects_);
    db_.CreateTable(groups_);
    db_.CreateTable(milestones_);
    db_.CreateTable(extActs_);
    person_ = db_.InsertPerson("PM");
    pooled_ = std::make_unique<db::Query>(db_.Connect());
  }

  // Activities, DiscRisk, Dependencies, reportedwork and ActReport.
  void WithDependencies() {
    acts_ = std::make_unique<TNorvaneActData>(db_.MainQuery());
    risks_ = std::make_unique<TNorvaneDiscRiskData>(db_.MainQuery());
    dependencies_ = std::make_unique<TNorvaneDependenciesData>(db_.MainQuery());
    db_.CreateTable(*acts_);
    db_.CreateTable(*risks_);
    db_.CreateTable(*dependencies_);
    db_.CreateReportTables();
  }

  PlanTestDatabase& Db() { return db_; }
  TNorvaneProjectsData& Projects() { return projects_; }
  TNorvaneActGroupsData& Groups() { return groups_; }
  TNorvaneMilestonesData& Milestones() { return milestones_; }
  TNorvaneExtActivityData& ExtActs() { return extActs_; }
  TNorvaneActData& Acts() { return *acts_; }
  TNorvaneDependenciesData& Dependencies() { return *dependencies_; }
  // A worker's pooled query: reads and saves run on it.
  db::Query& Pooled() { return *pooled_; }
  int32_t Person() const { return person_; }
  std::shared_ptr<INorvanePersonsItem> PersonItem() const { return PlanTestPerson::Make(person_); }

  std::shared_ptr<INorvaneProjectsItem> NewProject(int32_t scenarioId = 0) {
    return projects_.NewItem(PersonItem(), scenarioId);
  }
  std::shared_ptr<INorvaneActGroupsItem> NewGroup(const std::shared_ptr<INorvaneProjectsItem>& project,
                                                  int32_t scenarioId = 0) {
    return groups_.NewItem("group", project, nullptr, scenarioId);
  }

  int64_t Count(const std::string& table, const std::string& condition = "1 = 1") {
    return db_.Count(table, condition);
  }
  std::string P() const { return db_.Prefix(); }

 private:
  PlanTestDatabase db_;
  TNorvaneProjectsData projects_;
  TNorvaneActGroupsData groups_;
  TNorvaneMilestonesData milestones_;
  TNorvaneExtActivityData extActs_;
  std::unique_ptr<TNorvaneActData> acts_;
  std::unique_ptr<TNorvaneDiscRiskData> risks_;
  std::unique_ptr<TNorvaneDependenciesData> dependencies_;
  int32_t person_ = 0;
  std::unique_ptr<db::Query> pooled_;
};

// A query on a connection that is never opened: statements are chosen from its dialect, so the
// texts a table object builds can be checked without a server.
inline std::unique_ptr<db::Query> UnopenedQuery(db::Dialect dialect) {
  db::ConnectionParams params;
  params.dialect = dialect;
  params.file = "/nonexistent/never-opened.sqlite";
  return std::make_unique<db::Query>(db::Connection::Create(params));
}

// The shadow flag of a row held by its row interface.
template <class Row>
bool IsShadowed(const std::shared_ptr<Row>& row) {
  const auto cascaded = std::dynamic_pointer_cast<const INorvaneCascadedItemInterface>(row);
  return cascaded != nullptr && cascaded->IsShadowed();
}

// Name suffix of a dialect parameter.
inline std::string DialectSuffix(db::Dialect dialect) { return dialect == db::Dialect::PostgreSQL ? "Full" : "Demo"; }

// The demo edition's text of a full-edition statement: no schema prefix.
inline std::string Demo(const std::string& full) { return NorvaneWithoutSchemaPrefix(full); }
inline std::string InDialect(db::Dialect dialect, const std::string& full) {
  return dialect == db::Dialect::PostgreSQL ? full : Demo(full);
}

// Writes the changed rows of the table; the write leaves nothing pending.
template <class Table>
TNorvaneWriteLogCategories Save(Table& table, db::Query& q) {
  TNorvaneWriteLogCategories categories;
  EXPECT_TRUE(table.UpdateSQL(q, true, categories).IsEmpty());
  return categories;
}

}  // namespace quillon::test
