#pragma once

// Shared by the data-module tests:
// - LogCapture: the log pointed at a UDP socket on 127.0.0.1, every line collected.
// - Gadget tables: a small table object on the shared table-object machinery (name, amount with a
//   CHECK constraint, project, a calculated column), one table per name, in both dialects.
// - Probes: minimal table objects that record every call, can sleep or fail, and notice when two
//   threads are inside one of them at once.
// - DataModuleDatabase: a fresh database of either dialect with a data module connected to it.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/LogPrint.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/TNorvaneDataItem.h"
#include "core/data/TNorvaneTableData.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "support/TestDatabase.h"

namespace quillon::test {

// --- Log capture ---

class LogCapture {
 public:
  LogCapture() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    const int bufferBytes = 8 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    SetLogPrintTarget("127.0.0.1", ntohs(address.sin_port));
    EnableLogPrint(true, "");
    receiver_ = std::thread([this] { Receive(); });
  }
  ~LogCapture() {
    EnableLogPrint(false, "");
    SetLogPrintTarget(kDefaultLogTarget);
    stop_.store(true);
    if (receiver_.joinable()) receiver_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Ok() const { return fd_ >= 0; }

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Waits up to timeoutMs for a line containing text (datagrams travel asynchronously).
  bool WaitFor(const std::string& text, int timeoutMs = 5000) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
      if (Count(text) > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return Count(text) > 0;
  }
  size_t Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&text](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }
  // Lets datagrams already sent arrive.
  void Settle() const { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

 private:
  void Receive() {
    std::string buffer(70'000, '\0');
    while (!stop_.load()) {
      pollfd waitFor{fd_, POLLIN, 0};
      if (::poll(&waitFor, 1, 20) != 1) continue;
      const ssize_t received = ::recv(fd_, buffer.data(), buffer.size(), 0);
      if (received < 0) continue;
      std::lock_guard lock(mutex_);
      lines_.emplace_back(buffer.data(), static_cast<size_t>(received));
    }
  }

  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread receiver_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// --- Gadget tables ---

class IGadgetItem : public INorvaneDataItem {
 public:
  virtual int32_t GetGadgetId() const = 0;
  virtual void SetName(const std::string& value) = 0;
  virtual std::string GetName() const = 0;
  virtual void SetAmount(int32_t value) = 0;
  virtual int32_t GetAmount() const = 0;
  virtual void SetPrjId(int32_t value) = 0;
  virtual int32_t GetPrjId() const = 0;
  // The calculated column: written only by the calculated-values save.
  virtual void SetCalc(double value) = 0;
  virtual double GetCalc() const = 0;
};

class TGadgetItem final : public TNorvaneDataItem<IGadgetItem> {
 public:
  explicit TGadgetItem(int32_t id) : id_(id) {}
  int32_t GetGadgetId() const override { return id_; }
  void SetName(const std::string& value) override {
    name_ = value;
    MarkChanged();
  }
  std::string GetName() const override { return name_; }
  void SetAmount(int32_t value) override {
    amount_ = value;
    MarkChanged();
  }
  int32_t GetAmount() const override { return amount_; }
  void SetPrjId(int32_t value) override {
    prjId_ = value;
    MarkChanged();
  }
  int32_t GetPrjId() const override { return prjId_; }
  void SetCalc(double value) override {
    calc_ = value;
    MarkChanged();
  }
  double GetCalc() const override { return calc_; }

 private:
  const int32_t id_;
  std::string name_;
  int32_t amount_ = 0;
  int32_t prjId_ = 0;
  double calc_ = 0;
};

inline TNorvaneTableDescription<TGadgetItem> GadgetsDescription(const std::string& table) {
  using G = TGadgetItem;
  using C = TNorvaneColumns<G>;
  TNorvaneTableDescription<G> d;
  d.TableName = table;
  d.ClassName = "T" + table + "Data";
  d.KeyColumn = "GadgetId";
  d.Category = NWLC_STRUCTURAL;
  d.Privileges = {"", "SELECT", "SELECT", "ALL PRIVILEGES"};
  d.Columns = {
      C::Text("Name", &G::SetName, &G::GetName),
      C::Integer("Amount", &G::SetAmount, &G::GetAmount),
      C::Integer("PrjId", &G::SetPrjId, &G::GetPrjId),
      C::Float("Calc", &G::SetCalc, &G::GetCalc).NotBound(),
  };
  d.Id = &G::GetGadgetId;
  d.ProjectId = &G::GetPrjId;
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon." + table;
  d.Full.Select = "SELECT * FROM quillon." + table + ";";
  d.Full.SelectProjectPrefix = "SELECT * FROM quillon." + table + " WHERE PrjId = ";
  d.Full.SelectProjectSuffix = ";";
  d.Full.Update = "UPDATE quillon." + table + " SET Name = :P0, Amount = :P1, PrjId = :P2 WHERE GadgetId = :P3;";
  d.Full.DeleteWhere = "DELETE FROM quillon." + table + " WHERE GadgetId = ";
  d.Demo = d.Full.WithoutSchemaPrefix();
  auto create = [](const std::string& name, const std::string& key) {
    return std::vector<std::string>{"CREATE TABLE IF NOT EXISTS " + name + "(",
                                    "  GadgetId " + key + ",",
                                    "  Name TEXT,",
                                    "  Amount INTEGER DEFAULT 0 CHECK (Amount >= 0),",
                                    "  PrjId INTEGER DEFAULT 0,",
                                    "  Calc FLOAT DEFAULT 0 CHECK (Calc >= 0)",
                                    ");"};
  };
  d.Full.CreateSteps = {create("quillon." + table, "INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY")};
  d.Demo.CreateSteps = {create(table, "INTEGER PRIMARY KEY AUTOINCREMENT")};
  return d;
}

class TGadgetsData final : public TNorvaneTableData<TGadgetItem>, public INorvaneProjectDataItem {
 public:
  TGadgetsData(db::Query& q, const std::string& table) : TNorvaneTableData(q, GadgetsDescription(table)) {}

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override { return ReadProjectRows(q, prjId); }

  // Writes Calc of every changed row; the marks are cleared once the statement succeeded.
  TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute,
                                          TNorvaneWriteLogCategories& categories) override {
    static const TColumn kCalc =
        TNorvaneColumns<TGadgetItem>::Float("Calc", &TGadgetItem::SetCalc, &TGadgetItem::GetCalc);
    std::vector<TRowRef> rows;
    for (const auto& [id, row] : Items()) {
      if (!row->GetIsDeleted() && row->GetIsUpdated()) rows.push_back({id, row});
    }
    if (rows.empty()) return {};
    categories = TNorvaneWriteLogCategories{NWLC_SCHEDULE};
    const std::string table = (GetDialect() == db::Dialect::PostgreSQL ? "quillon." : "") + GetTableName();
    return WriteRows(q, doExecute, "UPDATE " + table + " SET Calc = :P0 WHERE GadgetId = :P1;", {&kCalc, KeyParam()},
                     rows, "Update calculated " + GetTableName() + " ID:");
  }

  std::shared_ptr<TGadgetItem> Row(int32_t id) const { return FindItem(id); }
  size_t MarkedCount() const {
    return static_cast<size_t>(
        std::count_if(Items().begin(), Items().end(), [](const auto& entry) { return entry.second->GetIsUpdated(); }));
  }
};

// --- Probes ---

// What several probes share: the intervals in which they were entered, each with its probe's tag.
struct TProbeRecord {
  struct TInterval {
    std::string Tag;
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point End;
  };
  std::mutex Mutex;
  std::vector<TInterval> Intervals;  // guarded by Mutex
};

class TProbeData : public INorvaneDataInterface {
 public:
  TProbeData(std::string table, std::string tag = {}, std::shared_ptr<TProbeRecord> record = {})
      : table_(std::move(table)), tag_(std::move(tag)), record_(std::move(record)) {}

  int32_t GetVersion() const override { return 1; }
  std::string GetTableName() const override { return table_; }
  std::string GetPrivileges(TNorvaneDataRoles) const override { return {}; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories& categories) override {
    Visit();
    ++Updates;
    categories = TNorvaneWriteLogCategories{NWLC_REPORTS};
    return {};
  }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override {
    Visit();
    ++CalculatedUpdates;
    return {};
  }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>&) override { return fromVersion; }
  int32_t ReadData(db::Query&) override {
    Visit();
    ++Reads;
    return 0;
  }
  void ShiftTime(db::Query&, int32_t days) override { ShiftedDays += days; }

  // Every call sleeps this long (ms) and then raises when Fail is set.
  std::atomic<int> SleepMs{0};
  std::atomic<bool> Fail{false};
  std::atomic<int> Reads{0};
  std::atomic<int> Updates{0};
  std::atomic<int> CalculatedUpdates{0};
  std::atomic<int> ShiftedDays{0};
  // The most threads that were inside this probe at once.
  std::atomic<int> MaxInside{0};

 protected:
  // Enters, sleeps, records, and raises when told to.
  void Visit() {
    const int inside = ++inside_;
    int seen = MaxInside.load();
    while (inside > seen && !MaxInside.compare_exchange_weak(seen, inside)) {
    }
    const auto start = std::chrono::steady_clock::now();
    if (SleepMs.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(SleepMs.load()));
    const auto end = std::chrono::steady_clock::now();
    if (record_) {
      std::lock_guard lock(record_->Mutex);
      record_->Intervals.push_back({tag_, start, end});
    }
    --inside_;
    if (Fail.load()) throw std::runtime_error(table_ + " fails on purpose");
  }

 private:
  const std::string table_;
  const std::string tag_;
  const std::shared_ptr<TProbeRecord> record_;
  std::atomic<int> inside_{0};
};

// A probe with scenario copies and per-project reads; records the scenario and project it was given.
class TScenarioProbeData final : public TProbeData,
                                 public INorvaneScenarioDataInterfacedItem,
                                 public INorvaneProjectDataItem {
 public:
  using TProbeData::TProbeData;

  int32_t ReadScenarioData(db::Query&, int32_t scenarioId) override {
    Visit();
    ScenarioReads.push_back(scenarioId);
    return 0;
  }
  TNorvanePendingSave ScenarioUpdateSQL(db::Query&, bool, int32_t scenarioId) override {
    Visit();
    ScenarioUpdates.push_back(scenarioId);
    return {};
  }
  TNorvanePendingSave ScenarioUpdateCalculatedSQL(db::Query&, bool, int32_t scenarioId) override {
    Visit();
    ScenarioCalculatedUpdates.push_back(scenarioId);
    return {};
  }
  bool DeleteScenarioItem(db::Query&, int32_t, int32_t, bool&) override { return false; }
  bool RemoveScenarioShadow(db::Query&, int32_t, int32_t) override { return false; }
  void CloneScenario(db::Query&, int32_t, int32_t) override {}
  int32_t ReadProjectData(db::Query&, int32_t prjId) override {
    Visit();
    ProjectReads.push_back(prjId);
    return 0;
  }

  // One worker drives a table object at a time, so plain vectors do (checked through MaxInside).
  std::vector<int32_t> ScenarioReads;
  std::vector<int32_t> ScenarioUpdates;
  std::vector<int32_t> ScenarioCalculatedUpdates;
  std::vector<int32_t> ProjectReads;
};

// --- Databases ---

class DataModuleDatabase {
 public:
  explicit DataModuleDatabase(db::Dialect dialect) : dialect_(dialect) {
    if (dialect == db::Dialect::PostgreSQL) {
      pg_ = std::make_unique<TempPgDatabase>();
      Connect()->ExecuteScript("CREATE SCHEMA IF NOT EXISTS quillon;");
    } else {
      sqlite_ = std::make_unique<TempSqliteFile>();
      // The first session switches a fresh file to WAL, as the main connection does before any
      // pooled session opens; sessions opening a fresh file all at once can collide on that switch.
      Connect();
    }
  }

  db::Dialect Dialect() const { return dialect_; }
  const db::ConnectionParams& Params() const { return pg_ ? pg_->Params() : sqlite_->Params(); }
  // A new open session with the search path set.
  std::shared_ptr<db::Connection> Connect() const {
    std::shared_ptr<db::Connection> connection = pg_ ? pg_->Connect() : sqlite_->Connect();
    if (pg_) connection->ExecuteScript("SET search_path TO quillon,public;");
    return connection;
  }
  // A connected module whose pooled sessions get the search path.
  std::shared_ptr<TNorvaneDataModule> NewModule() const {
    std::shared_ptr<TNorvaneDataModule> module = TNorvaneDataModule::Create(Params());
    if (pg_) {
      module->GetConnectionPool()->SetSetPath([](db::Query& q) { q.ExecSQL("SET search_path TO quillon,public;"); });
    }
    if (!module->Connect()) throw std::runtime_error("cannot connect: " + module->ConnectionErrorMsg());
    return module;
  }
  std::string Prefix() const { return pg_ ? "quillon." : ""; }

  // Creates the table of a table object through its schema steps.
  void CreateTable(INorvaneDataInterface& table) const {
    auto connection = Connect();
    int32_t version = 0;
    while (version < table.GetVersion()) {
      std::vector<std::string> script;
      const int32_t next = table.GetCreateSQL(version, script);
      std::string text;
      for (const std::string& line : script) text += line + "\n";
      if (!text.empty()) connection->ExecuteScript(text);
      version = next;
    }
  }
  // Inserts rows named "g1" … "g<rows>" with Amount i and PrjId i mod 3.
  void FillGadgets(const std::string& table, int rows) const {
    const std::string n = std::to_string(rows);
    if (pg_) {
      Connect()->ExecuteScript("INSERT INTO quillon." + table +
                               "(Name, Amount, PrjId) SELECT 'g' || i, i, i % 3 FROM " + "generate_series(1, " + n +
                               ") AS i;");
    } else {
      Connect()->ExecuteScript("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + n +
                               ") INSERT INTO " + table + "(Name, Amount, PrjId) SELECT 'g' || i, i, i % 3 FROM s;");
    }
  }
  db::Value Scalar(const std::string& sql) const {
    db::Query q(Connect());
    q.OpenSQL(sql);
    return q.Eof() ? db::Value() : q.Fields(0).AsValue();
  }

 private:
  db::Dialect dialect_;
  std::unique_ptr<TempPgDatabase> pg_;
  std::unique_ptr<TempSqliteFile> sqlite_;
};

// A login role with a connection limit, allowed to use the test database's quillon schema and its
// tables; dropped (with its sessions ended) on destruction. Roles belong to the cluster, so the
// name is made unique by the test's database. The limit binds only roles that are no superusers.
class LimitedRole {
 public:
  LimitedRole(const DataModuleDatabase& database, int limit) : database_(database) {
    const auto admin = database_.Connect();
    name_ = "limited_" + database_.Params().database;
    admin->ExecuteScript("CREATE ROLE " + admin->QuoteIdentifier(name_) + " LOGIN PASSWORD 'limited pass' " +
                         "CONNECTION LIMIT " + std::to_string(limit) + ";");
    Grant();
  }
  ~LimitedRole() {
    const auto admin = database_.Connect();
    db::Query end(admin);
    end.SetSQL("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = :P0;");
    end.SetParam("P0", name_);
    end.Open();
    admin->ExecuteScript("DROP OWNED BY " + admin->QuoteIdentifier(name_) + "; DROP ROLE " +
                         admin->QuoteIdentifier(name_) + ";");
  }
  // Lets the role use every table the schema holds now.
  void Grant() const {
    const auto admin = database_.Connect();
    const std::string role = admin->QuoteIdentifier(name_);
    admin->ExecuteScript("GRANT USAGE ON SCHEMA quillon TO " + role + "; GRANT ALL ON ALL TABLES IN SCHEMA quillon TO " +
                         role + "; GRANT ALL ON ALL SEQUENCES IN SCHEMA quillon TO " + role + ";");
  }
  void SetLimit(int limit) const {
    const auto admin = database_.Connect();
    admin->ExecuteScript("ALTER ROLE " + admin->QuoteIdentifier(name_) + " CONNECTION LIMIT " + std::to_string(limit) +
                         ";");
  }
  db::ConnectionParams Params() const {
    db::ConnectionParams params = database_.Params();
    params.user = name_;
    params.password = "limited pass";
    return params;
  }

 private:
  const DataModuleDatabase& database_;
  std::string name_;
};

inline std::string DialectName(const ::testing::TestParamInfo<db::Dialect>& info) {
  return info.param == db::Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

}  // namespace quillon::test
