/*
 * Sets up a populated database for tests of the work tables, and a lighter holder for tests that
 * only read SQL text. The first creates the plan tables, then the stores that refer to them, then
 * sample rows whose ids the accessors hand out. All its tables are built on the main query of one
 * test database, while the future store also shares a connection pool. That pool may still have
 * work running at the end, so destruction waits for it before any member goes away.
 */
#pragma once

// The dated-entry stores and the schedule-rule table on a database of either dialect, with what
// their foreign keys name: the reference tables and a person (PlanTestDatabase), one project with
// two activities, two work types, and a query pool standing in for the data module's.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/ScenarioMode.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "core/db/Query.h"
#include "model/plan/TNorvaneActData.h"
#include "model/plan/TNorvaneActGroupsData.h"
#include "model/plan/TNorvaneProjectsData.h"
#include "model/support/PlanTestDatabase.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "model/work/TNorvaneScheduleRuleData.h"

namespace quillon::test {

class WorkTestTables {
 public:
  explicit WorkTestTables(db::Dialect dialect)
      : db_(dialect), projects_(db_.MainQuery()), groups_(db_.MainQuery()), acts_(db_.MainQuery(), scenarioMode_) {
    db_.CreateTable(projects_);
    db_.CreateTable(groups_);
    db_.CreateTable(acts_);
    const bool full = db_.IsFull();
    pool_ = TNorvaneDataModule_ConnectionPool::Create(db_.Connect());
    pool_->SetSetPath([full](db::Query& q) {
      q.GetConnection().ExecuteScript(full ? "SET search_path TO quillon,public;" : "PRAGMA foreign_keys = ON;");
    });
    reported_ = std::make_unique<TNorvaneReportedData>(db_.MainQuery());
    future_ = std::make_unique<TNorvaneFutureData>(db_.MainQuery(), pool_);
    rules_ = std::make_unique<TNorvaneScheduleRuleData>(db_.MainQuery());
    // Created after the plan tables because their foreign keys name projects and activities.
    db_.CreateTable(*reported_);
    db_.CreateTable(*future_);
    db_.CreateTable(*rules_);
    person_ = db_.InsertPerson("AB");
    otherPerson_ = db_.InsertPerson("CD");
    workTypeA_ = db_.InsertWorkType("Design");
    workTypeB_ = db_.InsertWorkType("Build");
    // The project comes first because both activities are created under its id.
    project_ = projects_.NewItem(PlanTestPerson::Make(person_), 0)->GetPrjID();
    act1_ = acts_.NewItem(project_, 0, person_, 1, "First", 0)->GetActId();
    act2_ = acts_.NewItem(project_, 0, person_, 1, "Second", 0)->GetActId();
  }
  ~WorkTestTables() {
    // The store's own queue is waited for before the pool it was given. Both waits run in the
    // destructor body, while the tables and the database are still alive.
    future_->WaitForQueuedWrites(30000);
    pool_->WaitForBackgroundWork(30000);
  }

  PlanTestDatabase& Db() { return db_; }
  TNorvaneReportedData& Reported() { return *reported_; }
  TNorvaneFutureData& Future() { return *future_; }
  TNorvaneScheduleRuleData& Rules() { return *rules_; }
  const std::shared_ptr<TNorvaneDataModule_ConnectionPool>& Pool() { return pool_; }
  int32_t Person() const { return person_; }
  int32_t OtherPerson() const { return otherPerson_; }
  int32_t WorkTypeA() const { return workTypeA_; }
  int32_t WorkTypeB() const { return workTypeB_; }
  int32_t Project() const { return project_; }
  int32_t Act1() const { return act1_; }
  int32_t Act2() const { return act2_; }
  // Goes directly before a table name in SQL, so it must already contain any separator.
  std::string P() const { return db_.Prefix(); }

 private:
  // Must stay ahead of the tables: their initialisers take its main query, and reverse destruction
  // then frees it last. scenarioMode_ likewise has to precede acts_, which receives it.
  PlanTestDatabase db_;
  TScenarioMode scenarioMode_;
  TNorvaneProjectsData projects_;
  TNorvaneActGroupsData groups_;
  TNorvaneActData acts_;
  std::shared_ptr<TNorvaneDataModule_ConnectionPool> pool_;
  std::unique_ptr<TNorvaneReportedData> reported_;
  std::unique_ptr<TNorvaneFutureData> future_;
  std::unique_ptr<TNorvaneScheduleRuleData> rules_;
  int32_t person_ = 0;
  int32_t otherPerson_ = 0;
  int32_t workTypeA_ = 0;
  int32_t workTypeB_ = 0;
  int32_t project_ = 0;
  int32_t act1_ = 0;
  int32_t act2_ = 0;
};

// A table object on a connection that is never opened: enough for its texts and schema steps.
template <class Table>
class WorkTexts {
 public:
  explicit WorkTexts(db::Dialect dialect) {
    db::ConnectionParams params;
    params.dialect = dialect;
    // With no such directory, an accidental open in SQLite would fail instead of creating a stray
    // file.
    params.file = "/nonexistent/never-opened.db";
    query_ = std::make_unique<db::Query>(db::Connection::Create(params));
    // The constructors differ, and if constexpr compiles only the matching branch. A null pool
    // will do because only texts and schema steps are asked for.
    if constexpr (std::is_same_v<Table, TNorvaneFutureData>) {
      table_ = std::make_unique<Table>(*query_, nullptr);
    } else {
      table_ = std::make_unique<Table>(*query_);
    }
  }
  Table* operator->() { return table_.get(); }
  Table& operator*() { return *table_; }

 private:
  // Declared before table_, so the table built on it is destroyed first.
  std::unique_ptr<db::Query> query_;
  std::unique_ptr<Table> table_;
};

}  // namespace quillon::test
