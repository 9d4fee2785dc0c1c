// Many workstations on one server: N simulated workstations, each with a data module and a registry
// of its own on the full-edition database the standard PG* variables name (make_portfolio --pg
// writes one), for a given time.
//
//   workstations_scale [--workstations N] [--seconds T] [--check-ms C] [--edits E]
//
// Each workstation sizes its query pool as the main window does after login (the server's maximum
// and used connection counts, then sessions opened ahead), loads the portfolio, and then, on a
// thread of its own: every 1-2 s renames E of its own activities (activity k belongs to workstation
// k mod N) and saves; every C ms (default 1000) checks for other workstations' changes and reloads
// when told, or else re-sizes its pool by the size rule. Every reload is checked against the journal
// of saves: a change whose stamp had committed before a check began must be found by that check, and
// before a read began must be in that read. After the run one fresh read checks that every
// activity holds its last saved name.
//
// Reports connections in use on the server, the pool sizes, latency percentiles of the first load,
// saves, reloads and change detection (from a stamp's commit to the end of the reload that shows
// it), errors, missed changes and lost edits. Log lines of the program go to a UDP socket on
// 127.0.0.1 and are counted.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

struct Options {
  int32_t Workstations = 5;
  int32_t Seconds = 60;
  int32_t CheckMs = 1000;
  int32_t Edits = 3;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> int32_t {
      if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
      return std::stoi(argv[++i]);
    };
    if (arg == "--workstations") {
      options.Workstations = next();
    } else if (arg == "--seconds") {
      options.Seconds = next();
    } else if (arg == "--check-ms") {
      options.CheckMs = next();
    } else if (arg == "--edits") {
      options.Edits = next();
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  if (options.Workstations < 1 || options.Seconds < 1 || options.CheckMs < 1 || options.Edits < 1) {
    throw std::invalid_argument("counts must be at least 1");
  }
  return options;
}

const Clock::time_point kEpoch = Clock::now();
double Now() { return std::chrono::duration<double>(Clock::now() - kEpoch).count(); }

db::ConnectionParams ServerParams() {
  db::ConnectionParams params;
  params.dialect = db::Dialect::PostgreSQL;  // host, database, user ... from the PG* variables
  params.applicationName = "workstations_scale";
  return params;
}

// The program's log lines, received on 127.0.0.1 and counted by what they say.
class LogCounter {
 public:
  LogCounter() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("no UDP socket for the log");
    }
    timeval wait{0, 200000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const int bufferBytes = 16 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    SetLogPrintTarget("127.0.0.1", ntohs(address.sin_port));
    EnableLogPrint(true, "");
    thread_ = std::thread([this] { Receive(); });
  }
  ~LogCounter() {
    EnableLogPrint(false, "");
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::map<std::string, int64_t> Counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
  }

 private:
  void Receive() {
    static const char* const kKinds[] = {"TimeOut in GetFreeQuery", "No database session", "Failed",
                                         "Exception in CreatePooledQuery", "Timeout", "Exception"};
    std::string buffer(70'000, '\0');
    while (!stop_) {
      const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
      if (n <= 0) continue;
      const std::string_view line(buffer.data(), static_cast<size_t>(n));
      std::lock_guard lock(mutex_);
      for (const char* kind : kKinds) {
        if (line.find(kind) != std::string_view::npos) {
          ++counts_[kind];
          break;
        }
      }
    }
  }
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, int64_t> counts_;  // guarded by mutex_
};

// Saves that reached the database: for every activity the sequence number of its last saved
// name and when the stamp announcing it had committed. Guarded by one mutex (every workstation).
class Journal {
 public:
  struct Entry {
    int64_t Seq = 0;
    double StampedAt = 0;
    int32_t Owner = -1;
  };
  void Record(int32_t actId, int64_t seq, double stampedAt, int32_t owner) {
    std::lock_guard lock(mutex_);
    entries_[actId] = Entry{seq, stampedAt, owner};
  }
  std::map<int32_t, Entry> Snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<int32_t, Entry> entries_;
};

int64_t SeqOf(const std::string& name) {
  const size_t hash = name.rfind('#');
  return hash == std::string::npos ? 0 : std::stoll(name.substr(hash + 1));
}

struct Samples {
  std::vector<double> FirstLoad, Save, Reload, Detection;
  int64_t Checks = 0, Detections = 0, Saves = 0, Missed = 0, Lost = 0, Errors = 0, Reloads = 0;
  int32_t PoolMin = 1 << 30, PoolMax = 0, PoolFinal = 0, SessionsFinal = 0;
  void Add(const Samples& other) {
    for (auto [to, from] : {std::pair{&FirstLoad, &other.FirstLoad}, {&Save, &other.Save},
                            {&Reload, &other.Reload}, {&Detection, &other.Detection}}) {
      to->insert(to->end(), from->begin(), from->end());
    }
    Checks += other.Checks;
    Detections += other.Detections;
    Saves += other.Saves;
    Missed += other.Missed;
    Lost += other.Lost;
    Errors += other.Errors;
    Reloads += other.Reloads;
  }
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

class Workstation {
 public:
  Workstation(int32_t index, const Options& options, Journal& journal)
      : index_(index), options_(options), journal_(journal), random_(static_cast<uint32_t>(index) + 7) {}

  // Connects, sizes the pool and loads; then edits, saves and checks until Deadline (on its thread).
  void Run(double deadline) {
    try {
      Start();
      double nextEdit = Now() + Uniform(1, 2);
      double nextCheck = Now() + options_.CheckMs / 1000.0;
      while (Now() < deadline) {
        const double now = Now();
        if (now >= nextEdit) {
          EditAndSave();
          nextEdit = Now() + Uniform(1, 2);
        } else if (now >= nextCheck) {
          Check();
          nextCheck = Now() + options_.CheckMs / 1000.0;
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
    } catch (const std::exception& e) {
      ++samples_.Errors;
      std::fprintf(stderr, "workstation %d: %s\n", index_, e.what());
    }
    if (module_) {
      const auto pool = module_->GetConnectionPool();
      samples_.PoolFinal = pool->GetMaxConnections();
      samples_.SessionsFinal = pool->GetTotalConnectionCount();
      pool->WaitForBackgroundWork(60000);
    }
  }
  void Stop() {
    registry_.reset();
    module_.reset();
  }
  const Samples& Result() const { return samples_; }

 private:
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

  void Start() {
    const double start = Now();
    module_ = TNorvaneDataModule::Create(ServerParams());
    module_->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
    if (!module_->Connect()) throw std::runtime_error("cannot connect: " + module_->ConnectionErrorMsg());
    NorvaneTableVersions_SetSearchPath(module_->GetQuery());
    registry_ = TNorvaneDataRegistry::Create(module_);
    // A change-log row of its own: the user ids of the workstations' users.
    registry_->Tables().NorvaneWriteLogData->PrepareUpdate(1000 + index_, 12);
    // The pool as the main window sizes it after login.
    const auto pool = module_->GetConnectionPool();
    pool->SetServerMaxConnections(registry_->GetServerInfoMaxConnections(false));
    pool->CalcMaxPoolSize(registry_->GetServerInfoUsedConnections(false));
    pool->PreparePool(12 - pool->CountFree());
    NotePool();
    lastReadStart_ = Now();
    if (!registry_->UpdateFromStorage(true)) ++samples_.Errors;
    samples_.FirstLoad.push_back(Now() - start);
    for (const auto& act : registry_->GetActList()) {
      if (act->GetActId() % options_.Workstations == index_) own_.push_back(act->GetActId());
    }
  }

  void NotePool() {
    const int32_t size = module_->GetConnectionPool()->GetMaxConnections();
    samples_.PoolMin = std::min(samples_.PoolMin, size);
    samples_.PoolMax = std::max(samples_.PoolMax, size);
  }

  void EditAndSave() {
    if (own_.empty()) return;
    std::vector<std::pair<int32_t, int64_t>> edits;
    for (int32_t e = 0; e < options_.Edits; ++e) {
      const int32_t actId = own_[random_() % own_.size()];
      const auto act = registry_->GetActItem(actId);
      if (!act) continue;
      const int64_t seq = ++seq_;
      act->SetActName("ws" + std::to_string(index_) + " #" + std::to_string(seq));
      edits.emplace_back(actId, seq);
    }
    const double start = Now();
    bool saved = false;
    try {
      saved = registry_->SaveToStorage();
    } catch (const std::exception& e) {
      // The change-log stamp needs a pooled session; the rows stay marked for the next save.
      std::fprintf(stderr, "workstation %d: save: %s\n", index_, e.what());
    }
    samples_.Save.push_back(Now() - start);
    ++samples_.Saves;
    if (!saved) {
      ++samples_.Errors;
      return;
    }
    // The stamp runs in the background; the journal counts a change from the moment it committed.
    module_->GetConnectionPool()->WaitForBackgroundWork(60000);
    const double stamped = Now();
    for (const auto& [actId, seq] : edits) journal_.Record(actId, seq, stamped, index_);
  }

  void Check() {
    const double checkStart = Now();
    const auto journal = journal_.Snapshot();
    bool found = false;
    try {
      found = registry_->CheckForNewData({NWLC_STRUCTURAL, NWLC_SCHEDULE, NWLC_REPORTS, NWLC_WORK});
    } catch (const std::exception&) {
      ++samples_.Errors;
      return;
    }
    ++samples_.Checks;
    // Changes of others whose stamps committed after the last read began and before this check.
    const auto unseen = [&](const Journal::Entry& entry) {
      return entry.Owner != index_ && entry.StampedAt > lastReadStart_ && entry.StampedAt < checkStart;
    };
    if (!found) {
      for (const auto& [actId, entry] : journal) {
        // A change the last read already brought (its stamp committed while the read began) is
        // not news.
        const auto act = registry_->GetActItem(actId);
        if (unseen(entry) && (!act || SeqOf(act->GetActName()) < entry.Seq)) {
          ++samples_.Missed;
          break;
        }
      }
      try {
        const auto pool = module_->GetConnectionPool();
        pool->CalcMaxPoolSize(registry_->GetServerInfoUsedConnections(true));
        pool->AdjustPool();
        NotePool();
      } catch (const std::exception&) {
        ++samples_.Errors;
      }
      return;
    }
    ++samples_.Detections;
    const double readStart = Now();
    const auto before = journal_.Snapshot();
    const bool read = registry_->UpdateFromStorage(true);
    const double readEnd = Now();
    samples_.Reload.push_back(readEnd - readStart);
    ++samples_.Reloads;
    if (!read) {
      ++samples_.Errors;
      return;
    }
    for (const auto& [actId, entry] : before) {
      if (entry.Owner == index_ || entry.StampedAt >= readStart) continue;
      const auto act = registry_->GetActItem(actId);
      if (!act || SeqOf(act->GetActName()) < entry.Seq) {
        ++samples_.Lost;
        continue;
      }
      if (entry.StampedAt > lastReadStart_) samples_.Detection.push_back(readEnd - entry.StampedAt);
    }
    lastReadStart_ = readStart;
  }

  const int32_t index_;
  const Options& options_;
  Journal& journal_;
  std::mt19937 random_;
  std::shared_ptr<TNorvaneDataModule> module_;
  std::shared_ptr<TNorvaneDataRegistry> registry_;
  std::vector<int32_t> own_;
  int64_t seq_ = 0;
  double lastReadStart_ = 0;
  Samples samples_;
};

// Counts the server's sessions on the database every half second until stopped.
class ConnectionSampler {
 public:
  ConnectionSampler() {
    connection_ = db::Connection::Create(ServerParams());
    connection_->Open();
    thread_ = std::thread([this] {
      while (!stop_) {
        try {
          db::Query q(connection_);
          q.OpenSQL("SELECT count(*) AS n, current_setting('max_connections')::int AS m FROM pg_stat_activity;");
          const int64_t n = q.FieldByName("n").AsInteger();
          std::lock_guard lock(mutex_);
          samples_.push_back(static_cast<double>(n));
          maxConnections_ = static_cast<int32_t>(q.FieldByName("m").AsInteger());
        } catch (const std::exception&) {
          // A full server may refuse even this; the sample is skipped.
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
  }
  ~ConnectionSampler() {
    stop_ = true;
    thread_.join();
  }
  std::vector<double> Samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
  }
  int32_t MaxConnections() const {
    std::lock_guard lock(mutex_);
    return maxConnections_;
  }

 private:
  std::shared_ptr<db::Connection> connection_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<double> samples_;  // guarded by mutex_
  int32_t maxConnections_ = 0;   // guarded by mutex_
};

// After the run: every activity holds the name its last save gave it.
int64_t CountLostEdits(const Journal& journal) {
  auto module = TNorvaneDataModule::Create(ServerParams());
  module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
  if (!module->Connect()) throw std::runtime_error("cannot connect: " + module->ConnectionErrorMsg());
  NorvaneTableVersions_SetSearchPath(module->GetQuery());
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) throw std::runtime_error("the final read failed");
  int64_t lost = 0;
  for (const auto& [actId, entry] : journal.Snapshot()) {
    const auto act = registry->GetActItem(actId);
    if (!act || SeqOf(act->GetActName()) != entry.Seq) ++lost;
  }
  module->GetConnectionPool()->WaitForBackgroundWork(30000);
  return lost;
}

void PrintLatency(const char* name, const std::vector<double>& values) {
  std::printf("  %-18s n=%-6zu p50 %8.1f ms   p95 %8.1f ms   max %8.1f ms\n", name, values.size(),
              1000 * Percentile(values, 0.5), 1000 * Percentile(values, 0.95), 1000 * Percentile(values, 1.0));
}

int Run(const Options& options) {
  InitSystemConfigDefaults();
  MainThreadDispatcher::Install(std::make_shared<ManualDispatcher>());
  LogCounter log;
  Journal journal;
  ConnectionSampler sampler;

  std::vector<std::unique_ptr<Workstation>> stations;
  for (int32_t i = 0; i < options.Workstations; ++i) {
    stations.push_back(std::make_unique<Workstation>(i, options, journal));
  }
  const double deadline = Now() + options.Seconds;
  std::vector<std::thread> threads;
  for (auto& station : stations) threads.emplace_back([&station, deadline] { station->Run(deadline); });
  for (auto& thread : threads) thread.join();
  const std::vector<double> connections = sampler.Samples();
  for (auto& station : stations) station->Stop();
  const int64_t lostAtEnd = CountLostEdits(journal);

  Samples all;
  std::vector<int32_t> poolFinal;
  int32_t poolMin = 1 << 30;
  int32_t poolMax = 0;
  int64_t sessions = 0;
  for (const auto& station : stations) {
    const Samples& s = station->Result();
    all.Add(s);
    poolFinal.push_back(s.PoolFinal);
    poolMin = std::min(poolMin, s.PoolMin);
    poolMax = std::max(poolMax, s.PoolMax);
    sessions += s.SessionsFinal;
  }
  std::sort(poolFinal.begin(), poolFinal.end());
  double mean = 0;
  for (double c : connections) mean += c;
  if (!connections.empty()) mean /= static_cast<double>(connections.size());

  std::printf("%d workstations, %d s, server max_connections %d\n", options.Workstations, options.Seconds,
              sampler.MaxConnections());
  std::printf("  connections in use: mean %.0f, max %.0f\n", mean,
              connections.empty() ? 0.0 : *std::max_element(connections.begin(), connections.end()));
  std::printf("  pool size: from %d to %d during the run; at the end min %d, median %d, max %d; %lld pooled sessions\n",
              poolMin, poolMax, poolFinal.front(), poolFinal[poolFinal.size() / 2], poolFinal.back(),
              static_cast<long long>(sessions));
  PrintLatency("first load", all.FirstLoad);
  PrintLatency("save", all.Save);
  PrintLatency("reload", all.Reload);
  PrintLatency("change detection", all.Detection);
  std::printf("  saves %lld, checks %lld, detections %lld, reloads %lld\n", static_cast<long long>(all.Saves),
              static_cast<long long>(all.Checks), static_cast<long long>(all.Detections),
              static_cast<long long>(all.Reloads));
  std::printf("  errors %lld, missed changes %lld, changes missing from a reload %lld, lost edits at the end %lld\n",
              static_cast<long long>(all.Errors), static_cast<long long>(all.Missed), static_cast<long long>(all.Lost),
              static_cast<long long>(lostAtEnd));
  std::printf("  log lines:");
  for (const auto& [kind, count] : log.Counts()) std::printf(" \"%s\" %lld;", kind.c_str(), static_cast<long long>(count));
  std::printf("\n");
  return all.Errors == 0 && all.Missed == 0 && all.Lost == 0 && lostAtEnd == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "workstations_scale: %s\n", e.what());
    return 1;
  }
}
