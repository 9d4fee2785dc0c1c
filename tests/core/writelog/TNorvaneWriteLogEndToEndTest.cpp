// The change log driven by the data module as two workstations use it: the tables created by the
// table-version runner, saves reporting their categories through AddWriteLogCategorty, the stamp
// executed in the background through DoAsync, full reads recording the read time and the new-data
// check through CheckForNewData.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/datamodule/TNorvaneDataModule.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/writelog/TNorvaneWriteLogData.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

constexpr auto kLogPatience = std::chrono::seconds(30);

// A table object whose table holds nothing: a save reports its category while Dirty is set, and a
// read runs OnRead (to let something happen while the tables are being read).
class TProbeTable final : public INorvaneDataInterface {
 public:
  int32_t GetVersion() const override { return 1; }
  std::string GetTableName() const override { return "Probe"; }
  std::string GetPrivileges(TNorvaneDataRoles) const override { return ""; }
  TNorvanePendingSave UpdateSQL(db::Query&, bool, TNorvaneWriteLogCategories& categories) override {
    if (Dirty.exchange(false)) categories = {NWLC_WORK};
    return {};
  }
  TNorvanePendingSave UpdateCalculatedSQL(db::Query&, bool, TNorvaneWriteLogCategories&) override { return {}; }
  int32_t GetCreateSQL(int32_t fromVersion, std::vector<std::string>& script) override {
    if (fromVersion != 0) return fromVersion == 1 ? 1 : -1;
    script.push_back("CREATE TABLE IF NOT EXISTS quillon.Probe(x INTEGER);");
    return 1;
  }
  int32_t ReadData(db::Query&) override {
    if (OnRead) OnRead();
    return 0;
  }
  void ShiftTime(db::Query&, int32_t) override {}

  std::atomic<bool> Dirty{false};
  std::function<void()> OnRead;
};

// The outcome of a background write, waited for by the test thread. Guarded by mutex.
struct Outcome {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<bool> success;

  void Set(bool value) {
    std::lock_guard lock(mutex);
    success = value;
    changed.notify_all();
  }
  std::optional<bool> Wait() {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, kLogPatience, [&] { return success.has_value(); });
    return success;
  }
};

// One workstation: a connected data module with the probe table and the change log registered in
// that order, the change log receiving the saved categories as the registry arranges it.
struct LogWorkstation {
  LogWorkstation(const db::ConnectionParams& params, int32_t personId) {
    Module = TNorvaneDataModule::Create(params);
    Module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
    if (!Module->Connect()) throw std::runtime_error("cannot connect: " + Module->ConnectionErrorMsg());
    NorvaneTableVersions_SetSearchPath(Module->GetQuery());
    WriteLog = std::make_shared<TNorvaneWriteLogData>(Module->GetConnection());
    Probe = std::make_shared<TProbeTable>();
    Module->RegisterData(Probe);
    Module->RegisterData(WriteLog);
    Module->AddWriteLogCategorty = [writeLog = WriteLog](TNorvaneWriteLogCategories categories) {
      writeLog->AddUpdatedCategories(categories);
    };
    WriteLog->PrepareUpdate(personId, 12);
  }

  // Background work (pooled sessions still being opened, late writes) ends before the test's
  // database is dropped and the process exits.
  ~LogWorkstation() {
    Module->GetConnectionPool()->WaitForPendingCreations(30000);
    Module->GetConnectionPool()->WaitForBackgroundWork(30000);
  }
  LogWorkstation(const LogWorkstation&) = delete;
  LogWorkstation& operator=(const LogWorkstation&) = delete;

  // The registry's save: every table, then the stamp of the categories saved, in the background,
  // its outcome handed back to the change log.
  bool Save() {
    if (!Module->UpdateAllData(true)) return false;
    Outcome stamped;
    auto sent = std::make_shared<TNorvaneWriteLogCategories>();
    Module->DoAsync(
        [writeLog = WriteLog, sent](db::Query& q, bool doExecute) {
          return writeLog->WritePreparedUpdate(q, doExecute, sent.get());
        },
        [writeLog = WriteLog, sent, &stamped](bool success) {
          writeLog->StampFinished(*sent, success);
          stamped.Set(success);
        });
    return stamped.Wait().value_or(false);
  }
  // The hooks the registry sets around a full read.
  void MarkFullReads() {
    Module->OnReadAllDataStart = [writeLog = WriteLog](db::Query& q) {
      writeLog->BeginFullRead();
      writeLog->MarkReadStart(q);
    };
    Module->OnReadAllDataEnd = [writeLog = WriteLog](bool success) { writeLog->FinishFullRead(success); };
  }
  bool NewData(TNorvaneWriteLogCategories categories) {
    return Module->CheckForNewData(
        [writeLog = WriteLog](db::Query& q, TNorvaneWriteLogCategories c) { return writeLog->CheckForUpdates(q, c); },
        categories);
  }

  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<TNorvaneWriteLogData> WriteLog;
  std::shared_ptr<TProbeTable> Probe;
};

class TNorvaneWriteLogEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::TempPgDatabase>();
    auto setup = database_->Connect();
    db::Query q(setup);
    NorvaneTableVersions_MoveToSchema(q, {});
    userA_ = std::make_unique<LogWorkstation>(database_->Params(), 1);
    userB_ = std::make_unique<LogWorkstation>(database_->Params(), 2);
    NorvaneTableVersions_CreateTable(userA_->Module->GetQuery(), userA_->Module->GetRegisteredData());
  }

  std::unique_ptr<test::TempPgDatabase> database_;
  std::unique_ptr<LogWorkstation> userA_;
  std::unique_ptr<LogWorkstation> userB_;
};

TEST_F(TNorvaneWriteLogEndToEndTest, SaveOfOneWorkstationIsFoundByTheOthersCheck) {
  TNorvaneTableVersionsState state;
  ASSERT_EQ(NorvaneTableVersions_Read(userB_->Module->GetQuery(), userB_->Module->GetRegisteredData(), false, state),
            NorvaneTV_OK);
  ASSERT_TRUE(userB_->Module->ReadAllData(true));
  EXPECT_GT(userB_->WriteLog->GetLastRead(), 0);
  EXPECT_FALSE(userB_->NewData({NWLC_WORK}));

  userA_->Probe->Dirty = true;
  ASSERT_TRUE(userA_->Save());
  EXPECT_TRUE(userB_->NewData({NWLC_WORK}));
  EXPECT_FALSE(userB_->NewData({NWLC_STRUCTURAL}));

  // A full read takes the read time anew (after a millisecond has passed: stamps are compared to
  // the millisecond and one within the read's millisecond counts as newer).
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  ASSERT_TRUE(userB_->Module->ReadAllData(true));
  EXPECT_FALSE(userB_->NewData({NWLC_WORK}));
}

TEST_F(TNorvaneWriteLogEndToEndTest, SaveCommittedWhileTheTablesAreReadIsFoundWhenTheReadStartWasMarked) {
  // A's save lands while B reads the table registered before the change log.
  userB_->Probe->OnRead = [this] {
    userA_->Probe->Dirty = true;
    ASSERT_TRUE(userA_->Save());
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  };

  // The read time taken when the change log is read hides the save.
  ASSERT_TRUE(userB_->Module->ReadAllData(false));
  EXPECT_FALSE(userB_->NewData({NWLC_WORK}));

  // Taken by the data module before the first table is read, it does not: sequentially on the
  // main query and in parallel on a pooled one.
  const std::shared_ptr<TNorvaneWriteLogData> writeLog = userB_->WriteLog;
  userB_->Module->OnReadAllDataStart = [writeLog](db::Query& q) { writeLog->MarkReadStart(q); };
  ASSERT_TRUE(userB_->Module->ReadAllData(false));
  EXPECT_TRUE(userB_->NewData({NWLC_WORK}));
  ASSERT_TRUE(userB_->Module->ReadAllData(true));
  EXPECT_TRUE(userB_->NewData({NWLC_WORK}));
}

// A full read that fails on one table brings in nothing for sure: another workstation's save must
// still be reported afterwards, read sequentially or in parallel.
TEST_F(TNorvaneWriteLogEndToEndTest, AFullReadThatFailsOnOneTableKeepsTheOthersSaveReported) {
  userB_->MarkFullReads();
  ASSERT_TRUE(userB_->Module->ReadAllData(true));
  userA_->Probe->Dirty = true;
  ASSERT_TRUE(userA_->Save());
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  ASSERT_TRUE(userB_->NewData({NWLC_WORK}));

  userB_->Probe->OnRead = [] { throw std::runtime_error("the connection broke"); };
  for (const bool parallel : {false, true}) {
    SCOPED_TRACE(parallel ? "parallel" : "sequential");
    EXPECT_FALSE(userB_->Module->ReadAllData(parallel));
    EXPECT_TRUE(userB_->NewData({NWLC_WORK}));
  }
  userB_->Probe->OnRead = nullptr;
  ASSERT_TRUE(userB_->Module->ReadAllData(true));
  EXPECT_FALSE(userB_->NewData({NWLC_WORK}));
}

// A save whose data committed but whose stamp did not reach the database: the stamp goes out again
// with the next save, or with the next check, and then the other workstation sees the change.
TEST_F(TNorvaneWriteLogEndToEndTest, AFailedStampIsSentAgainByTheNextSaveOrCheck) {
  auto setup = database_->Connect();
  for (const std::string retry : {"NextSave", "NextCheck"}) {
    SCOPED_TRACE(retry);
    ASSERT_TRUE(userB_->Module->ReadAllData(true));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    ASSERT_FALSE(userB_->NewData({NWLC_WORK}));

    setup->ExecuteScript("ALTER TABLE quillon.WriteLog RENAME TO WriteLogAway;");
    userA_->Probe->Dirty = true;
    EXPECT_FALSE(userA_->Save());
    setup->ExecuteScript("ALTER TABLE quillon.WriteLogAway RENAME TO WriteLog;");
    EXPECT_TRUE(userA_->WriteLog->GetUnstampedCategories().Contains(NWLC_WORK));
    EXPECT_FALSE(userB_->NewData({NWLC_WORK}));

    if (retry == "NextSave") {
      ASSERT_TRUE(userA_->Save());  // nothing new to save: only the stamp that failed
    } else {
      userA_->NewData({NWLC_WORK});
    }
    EXPECT_EQ(userA_->WriteLog->GetUnstampedCategories().Bits(), 0);
    EXPECT_TRUE(userB_->NewData({NWLC_WORK}));
  }
}

}  // namespace
}  // namespace quillon
