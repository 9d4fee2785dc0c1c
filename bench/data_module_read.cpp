// Full read of every registered table object by the data module: parallel on pooled sessions
// (ReadAllData(true), one worker per pool slot taking tables from the shared queue) against the
// sequential read on the main query (ReadAllData(false)). About 100 000 rows spread over twelve
// tables of eight columns each, read through the shared table-object machinery as the plan tables
// are. Reports the wall time of one full read and, at the end, the ratio sequential / parallel.
//
// Runs against the server the standard PG* variables name (for example under pg_virtualenv), in
// tables quillon.BenchRows1 … 12 that it creates and drops; without a reachable server it prints
// why and exits 0.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/TNorvaneDataItem.h"
#include "core/data/TNorvaneTableData.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseError.h"

namespace {

using namespace quillon;

constexpr int kTables = 12;
// 100 000 / 12 is 8333.3, rounded up so that the total does not fall below 100 000.
constexpr int kRowsPerTable = 8334;  // 100 008 rows in all

// The row id has no setter: it is the key, which the database generates and an item keeps for
// life.
class IBenchRowItem : public INorvaneDataItem {
 public:
  virtual int32_t GetRowId() const = 0;
  virtual void SetName(const std::string& value) = 0;
  virtual std::string GetName() const = 0;
  virtual void SetDescription(const std::string& value) = 0;
  virtual std::string GetDescription() const = 0;
  virtual void SetAmount(int32_t value) = 0;
  virtual int32_t GetAmount() const = 0;
  virtual void SetWeight(double value) = 0;
  virtual double GetWeight() const = 0;
  virtual void SetActive(bool value) = 0;
  virtual bool GetActive() const = 0;
  virtual void SetStamp(TDateTime value) = 0;
  virtual TDateTime GetStamp() const = 0;
  virtual void SetPrjId(int32_t value) = 0;
  virtual int32_t GetPrjId() const = 0;
};

// Every setter stores its value and then calls MarkChanged, without comparing old and new, so
// setting an equal value marks the row as well.
class TBenchRowItem final : public TNorvaneDataItem<IBenchRowItem> {
 public:
  explicit TBenchRowItem(int32_t id) : id_(id) {}
  int32_t GetRowId() const override { return id_; }
  void SetName(const std::string& value) override {
    name_ = value;
    MarkChanged();
  }
  std::string GetName() const override { return name_; }
  void SetDescription(const std::string& value) override {
    description_ = value;
    MarkChanged();
  }
  std::string GetDescription() const override { return description_; }
  void SetAmount(int32_t value) override {
    amount_ = value;
    MarkChanged();
  }
  int32_t GetAmount() const override { return amount_; }
  void SetWeight(double value) override {
    weight_ = value;
    MarkChanged();
  }
  double GetWeight() const override { return weight_; }
  void SetActive(bool value) override {
    active_ = value;
    MarkChanged();
  }
  bool GetActive() const override { return active_; }
  void SetStamp(TDateTime value) override {
    stamp_ = value;
    MarkChanged();
  }
  TDateTime GetStamp() const override { return stamp_; }
  void SetPrjId(int32_t value) override {
    prjId_ = value;
    MarkChanged();
  }
  int32_t GetPrjId() const override { return prjId_; }

 private:
  const int32_t id_;
  std::string name_;
  std::string description_;
  int32_t amount_ = 0;
  double weight_ = 0;
  bool active_ = false;
  TDateTime stamp_ = 0;
  int32_t prjId_ = 0;
};

// Describes one bench table to the shared table machinery: its columns with their accessors, its
// key and its SQL. For "BenchRows3" the class name becomes "TBenchRows3Data" and the qualified
// name "quillon.BenchRows3".
TNorvaneTableDescription<TBenchRowItem> BenchDescription(const std::string& table) {
  using R = TBenchRowItem;
  using C = TNorvaneColumns<R>;
  TNorvaneTableDescription<R> d;
  d.TableName = table;
  d.ClassName = "T" + table + "Data";
  d.KeyColumn = "RowId";
  // The order must match the parameters of the update statement below: Name is :P0, and so on to
  // PrjId as :P6. The key is not in this list and follows as :P7.
  d.Columns = {
      C::Text("Name", &R::SetName, &R::GetName),
      C::MultiLineText("Description", &R::SetDescription, &R::GetDescription),
      C::Integer("Amount", &R::SetAmount, &R::GetAmount),
      C::Float("Weight", &R::SetWeight, &R::GetWeight),
      C::Boolean("Active", &R::SetActive, &R::GetActive),
      C::Timestamp("Stamp", &R::SetStamp, &R::GetStamp),
      C::Reference("PrjId", &R::SetPrjId, &R::GetPrjId),
  };
  d.Id = &R::GetRowId;
  d.ProjectId = &R::GetPrjId;
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon." + table;
  d.Full.Select = "SELECT * FROM quillon." + table + ";";
  // The project id goes between prefix and suffix, as in "SELECT * FROM quillon.BenchRows3 WHERE
  // PrjId = 5;".
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon." + table + " WHERE PrjId = ";
  d.Full.SelectProjectSuffix = ";";
  d.Full.Update = "UPDATE quillon." + table +
                  " SET Name = :P0, Description = :P1, Amount = :P2, Weight = :P3, Active = :P4, Stamp = :P5, "
                  "PrjId = :P6 WHERE RowId = :P7;";
  d.Full.DeleteWhere = "DELETE FROM quillon." + table + " WHERE RowId = ";
  // Derived from Full, so it has to follow the last assignment to Full; a statement set later
  // would be missing here.
  d.Demo = d.Full.WithoutSchemaPrefix();
  return d;
}

class TBenchRowsData final : public TNorvaneTableData<TBenchRowItem> {
 public:
  TBenchRowsData(db::Query& q, const std::string& table) : TNorvaneTableData(q, BenchDescription(table)) {}
};

// Set up by main before any benchmark runs; used by the benchmark thread only.
std::shared_ptr<TNorvaneDataModule> g_module;
std::vector<std::shared_ptr<TBenchRowsData>> g_tables;

// Counts the rows in memory, not in the database. After a complete read this gives 12 × 8334 = 100
// 008.
size_t RowsHeld() {
  size_t rows = 0;
  for (const auto& table : g_tables) rows += table->Items().size();
  return rows;
}

// Shared body of both benchmarks; only the read is inside the timed loop. The rows are counted
// afterwards, so ten iterations report 1 000 080 items processed.
void ReadAll(benchmark::State& state, bool parallel) {
  for (auto _ : state) {
    if (!g_module->ReadAllData(parallel)) state.SkipWithError("ReadAllData failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * RowsHeld()));
  state.counters["rows"] = static_cast<double>(RowsHeld());
}

// PrintRatio looks both benchmarks up by these function names as strings, so a rename has to be
// made there too.
void BM_ReadAllData_Parallel(benchmark::State& state) { ReadAll(state, true); }
void BM_ReadAllData_Sequential(benchmark::State& state) { ReadAll(state, false); }

// Wall time is used because the parallel read works on other threads, whose effort the CPU time of
// the benchmark thread would not show.
BENCHMARK(BM_ReadAllData_Parallel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ReadAllData_Sequential)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Remembers the wall time per iteration of each benchmark for the closing ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // The base class is called first to keep the normal console output. Aggregates and failed runs
  // are left out; with repetitions, the last one overwrites the earlier ones.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  // Prints nothing unless both benchmarks have a time, for instance when a filter selected only
  // one. Both report in milliseconds, so the units cancel: 900 sequential against 300 parallel
  // prints 3.00.
  void PrintRatio() const {
    const auto parallel = times_.find("BM_ReadAllData_Parallel");
    const auto sequential = times_.find("BM_ReadAllData_Sequential");
    if (parallel == times_.end() || sequential == times_.end() || parallel->second <= 0) return;
    std::printf("sequential / parallel wall time: %.2f\n", sequential->second / parallel->second);
  }

 private:
  std::map<std::string, double> times_;
};

// Drops each table before creating it, so leftovers of an interrupted run do no harm.
void CreateTables(db::Connection& connection) {
  connection.ExecuteScript("CREATE SCHEMA IF NOT EXISTS quillon;");
  for (int t = 1; t <= kTables; ++t) {
    const std::string table = "quillon.BenchRows" + std::to_string(t);
    connection.ExecuteScript("DROP TABLE IF EXISTS " + table + ";");
    connection.ExecuteScript("CREATE TABLE " + table +
                             "(RowId INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, Name TEXT, Description TEXT, "
                             "Amount INTEGER, Weight FLOAT, Active BOOL, Stamp TIMESTAMP, PrjId INTEGER);");
    // RowId is left to the identity column. Row i = 3 gets amount 3, weight 0.75, active false,
    // stamp 03:00 on the first day and project 4; projects run from 1 to 40 and then repeat.
    connection.ExecuteScript("INSERT INTO " + table +
                             "(Name, Description, Amount, Weight, Active, Stamp, PrjId) SELECT 'row ' || i, "
                             "'A description of row ' || i || ' with a few words of text in it', i, i * 0.25, "
                             "i % 2 = 0, TIMESTAMP '2024-01-01' + i * INTERVAL '1 hour', 1 + i % 40 FROM "
                             "generate_series(1, " +
                             std::to_string(kRowsPerTable) + ") AS i;");
  }
  // Gives the planner statistics on the new rows now, rather than whenever autovacuum reaches
  // them.
  connection.ExecuteScript("ANALYZE;");
}

// Removes the tables only; the schema stays, as it may have existed before.
void DropTables(db::Connection& connection) {
  for (int t = 1; t <= kTables; ++t)
    connection.ExecuteScript("DROP TABLE IF EXISTS quillon.BenchRows" + std::to_string(t) + ";");
}

}  // namespace

int main(int argc, char** argv) {
  db::ConnectionParams params;
  params.dialect = db::Dialect::PostgreSQL;
  params.applicationName = "quillon-bench";
  // Any database error in here, from opening or from creating the tables, ends the program with 0.
  // Failures after this block return 1. The set-up connection ends with the block.
  try {
    auto setup = db::Connection::Create(params);
    setup->Open();
    CreateTables(*setup);
  } catch (const db::DatabaseError& error) {
    std::printf("data_module_read: no PostgreSQL server reachable (%s); nothing measured\n", error.what());
    return 0;
  }

  g_module = TNorvaneDataModule::Create(params);
  // Set before Connect, so that the search path is in place for the sessions opened from then on.
  g_module->GetConnectionPool()->SetSetPath([](db::Query& q) { q.ExecSQL("SET search_path TO quillon,public;"); });
  if (!g_module->Connect()) {
    std::printf("data_module_read: cannot connect: %s\n", g_module->ConnectionErrorMsg().c_str());
    return 1;
  }
  for (int t = 1; t <= kTables; ++t) {
    // The names must be those made by CreateTables. Each table object is built on the module's
    // main query, which it must not outlive.
    auto table = std::make_shared<TBenchRowsData>(g_module->GetQuery(), "BenchRows" + std::to_string(t));
    g_module->RegisterData(table);
    g_tables.push_back(table);
  }
  // The pool opened ahead as after login, and every row object made once: the measured reads are
  // the steady state of a reload.
  g_module->GetConnectionPool()->PreparePool(TNorvaneDataModule_ConnectionPool::kDefaultMaxConnections);
  // Without this wait, sessions still being opened would add to the time of the first parallel
  // read.
  g_module->GetConnectionPool()->WaitForPendingCreations(60000);
  if (!g_module->ReadAllData(false)) {
    std::printf("data_module_read: the first read failed\n");
    return 1;
  }
  std::printf("data_module_read: %zu rows in %d tables, pool of %d sessions\n", RowsHeld(), kTables,
              g_module->GetConnectionPool()->GetMaxConnections());

  benchmark::Initialize(&argc, argv);
  // Takes the place of the default console reporter and must live until PrintRatio has read the
  // collected times.
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();

  // Fetched before the module goes, so that its background work can still be waited for
  // afterwards. The tables are released first because they were built on the module's query.
  const auto work = g_module->GetConnectionPool()->BackgroundWork();
  g_tables.clear();
  g_module.reset();
  // DROP TABLE needs an exclusive lock, so leftover pool work gets up to 60 seconds to finish
  // before the clean-up.
  work->WaitIdle(60000);
  auto cleanup = db::Connection::Create(params);
  cleanup->Open();
  DropTables(*cleanup);
  return 0;
}
