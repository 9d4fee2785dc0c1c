// Array execution of an UPDATE over 10 000 rows: libpq's pipeline (one round trip) against one
// round trip per row, same statement, same rows, both inside one transaction. Reports rows per
// second (items_per_second).
//
// Runs against the server the standard PG* variables name (for example under pg_virtualenv), in a
// temporary table; without a reachable server it prints why and exits 0.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/db/Connection.h"
#include "core/db/DatabaseError.h"
#include "core/db/Query.h"

namespace {

using quillon::db::Connection;
using quillon::db::ConnectionParams;
using quillon::db::Query;

constexpr size_t kRows = 10'000;
constexpr const char* kUpdate = "UPDATE bench_items SET amount = :AMOUNT, name = :NAME WHERE id = :ID";

// Opened by main before any benchmark runs; used by the benchmark thread only.
std::shared_ptr<Connection> g_connection;

void SetRow(Query& query, size_t row, size_t element, int round) {
  query.SetParam("ID", static_cast<int32_t>(row + 1), element);
  query.SetParam("AMOUNT", static_cast<double>(row) * 0.25 + round, element);
  query.SetParam("NAME", "row " + std::to_string(row) + " round " + std::to_string(round), element);
}

void BM_Pipeline(benchmark::State& state) {
  Query update(g_connection);
  update.SetSQL(kUpdate);
  update.SetArraySize(kRows);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (size_t row = 0; row < kRows; ++row) SetRow(update, row, row, round);
    update.Execute();  // its own transaction, one round trip
    if (update.RowsAffected() != static_cast<int64_t>(kRows)) state.SkipWithError("not every row was updated");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

void BM_RoundTripPerRow(benchmark::State& state) {
  Query update(g_connection);
  update.SetSQL(kUpdate);
  int round = 0;
  for (auto _ : state) {
    ++round;
    int64_t affected = 0;
    g_connection->StartTransaction();
    for (size_t row = 0; row < kRows; ++row) {
      SetRow(update, row, 0, round);
      update.Execute();
      affected += update.RowsAffected();
    }
    g_connection->Commit();
    if (affected != static_cast<int64_t>(kRows)) state.SkipWithError("not every row was updated");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ConnectionParams params;  // empty fields: the PG* environment
  params.applicationName = "quillon-bench";
  params.connectTimeoutSeconds = 5;
  try {
    g_connection = Connection::Create(params);
    g_connection->Open();
    g_connection->ExecuteScript(
        "CREATE TEMPORARY TABLE bench_items (id integer PRIMARY KEY, amount double precision, name text);"
        "INSERT INTO bench_items SELECT g, 0, '' FROM generate_series(1, " + std::to_string(kRows) + ") AS g;");
  } catch (const quillon::db::DatabaseError& error) {
    std::fprintf(stderr, "db_array_execution: skipped, no PostgreSQL server: %s\n", error.what());
    return 0;
  }
  benchmark::RegisterBenchmark("ArrayExecution/Pipeline", BM_Pipeline)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("ArrayExecution/RoundTripPerRow", BM_RoundTripPerRow)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_connection.reset();
  return 0;
}
