// The cost of the server's edit guards on the program's big writes, timed through the
// program's own registry on the service login and on a project administrator's own login (a
// user-level account, so every changed row asks the guard: the dearest case): the array save of a
// 2000-activity project with every activity renamed and re-estimated, a full scheduler store
// (every activity's calculated columns), and the administrator's own time entries, one per activity
// (every row asks the time entries' guard). Each is timed with the guard triggers dropped (the
// database as it was before the guards) and installed, in alternating blocks of rounds whose first
// round is not timed, and the medians printed.
//
//   guarded_save [--activities A (2000)] [--rounds N (7)]
//   QUILLON_BENCH_SAME_STATES=1 guarded_save ...   both columns without the guards: the noise of the
//                                                  machine, to read the change against
//
// Runs in the empty database the standard PG* variables name (for example under pg_virtualenv, as a
// login that may create roles); without a reachable server it prints why and exits 0. The account
// it makes is dropped at the end; the group roles stay with the database.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PortfolioWriter.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/DatabaseError.h"
#include "core/settings/NorvaneSystemConfig.h"

namespace {

using namespace quillon;

constexpr const char* kPlanTables[] = {"Projects", "ActGroups",  "Activities",  "ExtActivity",
                                       "Milestones", "DiscRisk", "Dependencies"};
// The tables with rows of people, guarded row by row (or, the forecast, once per statement).
constexpr const char* kRowTables[] = {"ReportedWork", "Future", "ActReport", "RiskReport", "ScheduleRule",
                                      "FavouriteAct"};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Workstation {
  // person: the change log's current user (0: the service login).
  Workstation(const db::ConnectionParams& params, int32_t person) {
    Module = TNorvaneDataModule::Create(params);
    Module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
    if (!Module->Connect()) throw std::runtime_error("cannot connect: " + Module->ConnectionErrorMsg());
    NorvaneTableVersions_SetSearchPath(Module->GetQuery());
    Registry = TNorvaneDataRegistry::Create(Module);
    Registry->Tables().NorvaneWriteLogData->PrepareUpdate(person, 12);
  }
  ~Workstation() { Module->GetConnectionPool()->WaitForBackgroundWork(30000); }
  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<TNorvaneDataRegistry> Registry;
};

void Run(int32_t activities, int rounds) {
  db::ConnectionParams params;  // the PG* environment
  params.dialect = db::Dialect::PostgreSQL;
  bench::PortfolioShape shape;
  shape.Projects = 1;
  shape.Activities = activities;
  bench::WritePortfolio(params, shape);

  Workstation service(params, 0);
  db::Query& q = service.Module->GetQuery();
  q.OpenSQL("SELECT current_database() AS db, (SELECT min(Administrator) FROM quillon.Projects) AS boss;");
  const std::string database = q.FieldByName("db").AsString();
  const int32_t bossId = q.FieldByName("boss").AsInteger();
  q.Close();
  const std::string password = MakeDatabasePassword("bench");
  const std::string account = MakeDatabaseUserName("Boss", database);
  CreateDatabaseRoles(q, database, service.Module->GetRegisteredData());
  service.Module->GetConnection()->ExecuteScript(
      "UPDATE quillon.Persons SET UserName = 'Boss'"
      " WHERE PersonId = (SELECT min(Administrator) FROM quillon.Projects);");
  CreateDatabaseUser(q, database, account, password, NDROLE_USER);

  // Times both writes on the station's registry, rounds alternating without and with the guards.
  const auto measure = [&](Workstation& station, const char* who) {
    auto& r = *station.Registry;
    if (!r.UpdateFromStorage(true)) throw std::runtime_error("the load failed");
    const auto acts = r.GetActList();
    std::vector<double> save[2], store[2], entries[2];
    // Blocks of rounds in one state, the first of each block untimed: switching the guards replaces
    // functions and triggers, and every session then rebuilds its caches once.
    constexpr int kBlock = 4;
    for (int round = 0; round < (rounds + kBlock - 2) / (kBlock - 1) * kBlock * 2; ++round) {
      const int guarded = (round / kBlock) % 2;
      const bool timed = round % kBlock != 0;
      if (round % kBlock != 0) {
      } else if (guarded && std::getenv("QUILLON_BENCH_SAME_STATES") == nullptr) {
        CreateDatabaseRoles(q, database, service.Module->GetRegisteredData());
      } else {
        for (const char* table : kPlanTables) {
          service.Module->GetConnection()->ExecuteScript(
              std::string("DROP TRIGGER IF EXISTS qzk_guard_plan_rights ON quillon.") + table + ";");
        }
        for (const char* table : kRowTables) {
          service.Module->GetConnection()->ExecuteScript(
              std::string("DROP TRIGGER IF EXISTS qzk_guard_row_rights ON quillon.") + table + ";");
        }
      }
      for (const auto& act : acts) {
        act->SetActName("Activity " + std::to_string(act->GetActId()) + " round " + std::to_string(round));
        act->SetTimeEst_P1(act->GetTimeEst_P1() + 0.5);
      }
      auto start = std::chrono::steady_clock::now();
      if (!r.SaveToStorageBlocking()) throw std::runtime_error("the array save failed");
      if (timed) save[guarded].push_back(MillisecondsSince(start));

      for (const auto& act : acts) {
        act->SetDateDone_P50(47000 + round + act->GetActId() * 0.01);
        act->SetTimeLeft_Exp(act->GetTimeEst_P1());
      }
      start = std::chrono::steady_clock::now();
      if (!r.SaveCalculatedValues(false)) throw std::runtime_error("the scheduler store failed");
      station.Module->GetConnectionPool()->WaitForBackgroundWork(30000);
      if (timed) store[guarded].push_back(MillisecondsSince(start));

      // The project administrator's own time entries, one per activity, as the time page stores them.
      auto& reported = *r.GetReportedData();
      auto list = reported.GetNewEntryList();
      for (const auto& act : acts) {
        auto entry = reported.GetNewEntry(bossId, act->GetActId(), act->GetWorkTypeId(), 47000 + round);
        entry->SetPrjId(act->GetPrjId());
        entry->SetTime(1.5F);
        list->push_back(entry);
      }
      start = std::chrono::steady_clock::now();
      if (!reported.SaveEntries(list, nullptr)) throw std::runtime_error("the time entries' save failed");
      if (timed) entries[guarded].push_back(MillisecondsSince(start));
    }
    std::printf("%s, %d activities, %zu rounds each, median ms   without guards   with guards   change\n", who,
                activities, save[0].size());
    for (const auto& [name, values] : {std::pair{"array save of every activity", save},
                                       std::pair{"scheduler store", store},
                                       std::pair{"own time entries, one each", entries}}) {
      const double before = Median(values[0]);
      const double after = Median(values[1]);
      std::printf("  %-30s %14.1f %13.1f %+8.1f %%\n", name, before, after, (after / before - 1) * 100);
    }
  };

  try {
    {
      Workstation station(params, 0);
      measure(station, "service login");
    }
    db::ConnectionParams boss = params;
    boss.database = database;
    boss.user = account;
    boss.password = password;
    Workstation station(boss, bossId);
    measure(station, "the project administrator's user-level login");
  } catch (...) {
    DropDatabaseUser(q, account);
    throw;
  }
  DropDatabaseUser(q, account);
}

}  // namespace

int main(int argc, char** argv) {
  int32_t activities = 2000;
  int rounds = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--activities") activities = std::stoi(argv[i + 1]);
    else if (arg == "--rounds") rounds = std::stoi(argv[i + 1]);
  }
  try {
    InitSystemConfigDefaults();
    MainThreadDispatcher::Install(std::make_shared<ManualDispatcher>());
    Run(activities, rounds);
    return 0;
  } catch (const db::DatabaseError& e) {
    std::fprintf(stderr, "guarded_save: %s\n", e.what());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "guarded_save: %s\n", e.what());
    return 1;
  }
}
