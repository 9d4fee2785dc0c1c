#pragma once

// The fixtures of the data module's tests: a fresh database of either dialect with a connected
// module, tables of gadgets registered on it, and callbacks a test waits for.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ScenarioMode.h"
#include "core/datamodule/DataModuleTestSupport.h"
#include "core/datamodule/TNorvaneDataModule.h"

namespace quillon::test {

inline constexpr auto kCallbackWait = std::chrono::seconds(30);

// Collects the categories handed to AddWriteLogCategorty from every worker.
struct CategorySink {
  std::mutex Mutex;
  TNorvaneWriteLogCategories All;  // guarded by Mutex
  int Calls = 0;                   // guarded by Mutex
  TNorvaneDataUpdateWriteLogCategoryProcedure Procedure() {
    return [this](TNorvaneWriteLogCategories categories) {
      std::lock_guard lock(Mutex);
      All |= categories;
      ++Calls;
    };
  }
};

// A callback whose outcome a test waits for; also records the thread it ran on.
struct Outcome {
  std::shared_ptr<std::promise<bool>> Promise = std::make_shared<std::promise<bool>>();
  std::shared_future<bool> Future = Promise->get_future().share();
  std::function<void(bool)> Callback() const {
    return [promise = Promise](bool success) { promise->set_value(success); };
  }
  // The outcome, or nothing within the wait.
  std::optional<bool> Wait() const {
    if (Future.wait_for(kCallbackWait) != std::future_status::ready) return std::nullopt;
    return Future.get();
  }
};

// A fresh database of the dialect with a connected module; the scenario level is reset afterwards.
class ModuleFixture {
 protected:
  void StartModule(db::Dialect dialect) {
    database_ = std::make_unique<DataModuleDatabase>(dialect);
    module_ = database_->NewModule();
  }
  // Waits for every detached thread of the module and its pool, so none outlives the test.
  void StopModule() {
    if (!module_) return;
    const auto work = module_->GetConnectionPool()->BackgroundWork();
    module_.reset();
    EXPECT_TRUE(work->WaitIdle(60000)) << "background threads still running";
  }

  // Tables Gadgets1 … Gadgets<count> with rows g1 … g<rows>, registered in order.
  std::vector<std::shared_ptr<TGadgetsData>> RegisterGadgets(int count, int rows, const std::string& stem = "Gadgets") {
    std::vector<std::shared_ptr<TGadgetsData>> tables;
    for (int t = 1; t <= count; ++t) {
      auto table = std::make_shared<TGadgetsData>(module_->GetQuery(), stem + std::to_string(t));
      database_->CreateTable(*table);
      database_->FillGadgets(table->GetTableName(), rows);
      module_->RegisterData(table);
      tables.push_back(table);
    }
    return tables;
  }
  db::Value Stored(const TGadgetsData& table, const std::string& column, int32_t id) const {
    return database_->Scalar("SELECT " + column + " FROM " + database_->Prefix() + table.GetTableName() +
                             " WHERE GadgetId = " + std::to_string(id) + ";");
  }
  std::string StoredName(const TGadgetsData& table, int32_t id) const { return Stored(table, "Name", id).AsText(); }
  double StoredCalc(const TGadgetsData& table, int32_t id) const { return Stored(table, "Calc", id).AsDouble(); }

  std::unique_ptr<DataModuleDatabase> database_;
  std::shared_ptr<TNorvaneDataModule> module_;
};

class DataModuleTest : public ::testing::TestWithParam<db::Dialect>, protected ModuleFixture {
 protected:
  void SetUp() override {
    if (GetParam() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    StartModule(GetParam());
  }
  void TearDown() override {
    StopModule();
    SetScenarioLevel(0);
  }
};

}  // namespace quillon::test
