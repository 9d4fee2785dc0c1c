// The database-wide questions the registry forwards, in both editions: the date of first use (the
// oldest status report) and the server's version and connection counts, blocking and on a pooled
// query.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/support/RegistryTestWorkstation.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::DialectName;
using test::RegistryDatabase;
using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

TDateTime At(int year, int month, int day, int hour, int minute) {
  return EncodeDateTime({year, month, day, hour, minute, 0, 0});
}

const TDateTime kNow = At(2024, 9, 16, 11, 45);

// A workstation over a fresh database of the dialect with one activity to report on, and a clock
// standing at kNow.
class RegistryDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Dialect() == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    SetClock(clock_);
    database_ = std::make_unique<RegistryDatabase>(Dialect());
    station_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    auto& r = *station_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    person_ = r.NewPersonsItem("FU");
    project_ = r.NewProjectsItem(person_);
    for (const char* name : {"Measure", "Cut"}) {
      acts_.push_back(r.NewActItem(project_, name, person_, r.GetWorkTypeItem(1), nullptr));
      ASSERT_NE(acts_.back(), nullptr);
    }
  }
  void TearDown() override {
    if (station_) station_->WaitForBackgroundWork();
    station_.reset();
    SetClock(nullptr);
  }
  virtual db::Dialect Dialect() const = 0;

  // A status report of activity index, created (and saved) while the clock stands at createdAt.
  void Report(size_t index, TDateTime createdAt) {
    clock_->Set(createdAt);
    auto& r = *station_->Registry;
    r.AddActReportToBeStored(DateOf(createdAt), acts_[index]->GetActId(), person_->GetPersonID(), person_->GetPersonID(),
                             project_->GetPrjID(), 0, 1, 2, 4, 8, "report");
    ASSERT_TRUE(r.SaveToStorage());
    station_->WaitForBackgroundWork();
    clock_->Set(kNow);
  }

  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(kNow);
  std::unique_ptr<RegistryDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> station_;
  std::shared_ptr<INorvanePersonsItem> person_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::vector<std::shared_ptr<INorvaneActItem>> acts_;
};

// --- First use ---

class FirstUseTest : public RegistryDatabaseTest, public ::testing::WithParamInterface<db::Dialect> {
 protected:
  db::Dialect Dialect() const override { return GetParam(); }
};

TEST_P(FirstUseTest, IsTheCreationOfTheOldestStatusReport) {
  const bool full = GetParam() == db::Dialect::PostgreSQL;
  // Without any report both editions answer the empty date, so that a merge from the first use
  // starts at the oldest reported work rather than today.
  EXPECT_EQ(station_->Registry->GetFirstUseDate(), 0.0);

  Report(0, At(2023, 5, 8, 14, 20));
  Report(1, At(2022, 11, 2, 9, 5));
  // The full edition reads the time stamp, the demo edition the date of its text.
  EXPECT_EQ(station_->Registry->GetFirstUseDate(), full ? At(2022, 11, 2, 9, 5) : EncodeDate(2022, 11, 2));
}

INSTANTIATE_TEST_SUITE_P(Dialects, FirstUseTest, ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

// The demo edition stores the creation time as text; its first ten characters are the date.
struct StoredTextCase {
  std::string Name;
  std::string Stored;
  TDateTime Expected;  // 0: the empty date, as without any report
};

class DemoFirstUseTextTest : public RegistryDatabaseTest, public ::testing::WithParamInterface<StoredTextCase> {
 protected:
  db::Dialect Dialect() const override { return db::Dialect::SQLite; }
};

TEST_P(DemoFirstUseTextTest, ReadsTheDateOfTheStoredTextOrAnswersTheEmptyDate) {
  const StoredTextCase& c = GetParam();
  db::Query q(database_->Connect());
  q.SetSQL("INSERT INTO ActReport (ActId, PersonId, PrjId, Date, CreationTimeStamp) VALUES (:P0, :P1, :P2, :P3, :P4);");
  q.SetParam(0, db::Value(acts_[0]->GetActId()));
  q.SetParam(1, db::Value(person_->GetPersonID()));
  q.SetParam(2, db::Value(project_->GetPrjID()));
  q.SetParam(3, db::Value(std::string("2020-01-01")));
  q.SetParam(4, db::Value(c.Stored));
  q.Execute();
  EXPECT_EQ(station_->Registry->GetFirstUseDate(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DemoFirstUseTextTest,
    ::testing::Values(StoredTextCase{"DateAndTime", "2021-03-04 05:06:07", EncodeDate(2021, 3, 4)},
                      StoredTextCase{"DateTWithFraction", "2021-03-04T05:06:07.250", EncodeDate(2021, 3, 4)},
                      StoredTextCase{"DateAlone", "2021-03-04", EncodeDate(2021, 3, 4)},
                      StoredTextCase{"AnotherDateOrder", "04.03.2021 05:06", 0},
                      StoredTextCase{"NotADate", "yesterday", 0},
                      StoredTextCase{"NoMonth13", "2021-13-04 05:06:07", 0}),
    [](const ::testing::TestParamInfo<StoredTextCase>& info) { return info.param.Name; });

// --- Server information ---

class ServerInformationTest : public RegistryDatabaseTest,
                              public ::testing::WithParamInterface<std::tuple<db::Dialect, bool>> {
 protected:
  db::Dialect Dialect() const override { return std::get<0>(GetParam()); }
  bool Async() const { return std::get<1>(GetParam()); }
  std::string Scalar(const std::string& sql) {
    db::Query q(database_->Connect());
    q.OpenSQL(sql);
    q.First();
    return q.Fields(0).AsString();
  }
};

TEST_P(ServerInformationTest, AnswersTheServersVersionAndConnectionCounts) {
  auto& r = *station_->Registry;
  const std::string version = r.GetServerVersion(Async());
  const int32_t maxConnections = r.GetServerInfoMaxConnections(Async());
  const int32_t usedConnections = r.GetServerInfoUsedConnections(Async());
  if (Dialect() == db::Dialect::PostgreSQL) {
    EXPECT_EQ(version, Scalar("SELECT version();"));
    EXPECT_EQ(maxConnections, std::stoi(Scalar("SHOW max_connections;")));
    // The main session at least; never above the limit.
    EXPECT_GE(usedConnections, 1);
    EXPECT_LE(usedConnections, maxConnections);
  } else {
    EXPECT_EQ(version, "(Demo) SQLite " + Scalar("SELECT sqlite_version();"));
    EXPECT_EQ(maxConnections, 100);
    EXPECT_EQ(usedConnections, 1);
  }
  EXPECT_EQ(station_->Module->GetConnectionPool()->CountBusy(), 0) << "a pooled query was not given back";
}

INSTANTIATE_TEST_SUITE_P(Editions, ServerInformationTest,
                         ::testing::Combine(::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<db::Dialect, bool>>& info) {
                           return DialectName(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_Pooled" : "_MainQuery");
                         });

}  // namespace
}  // namespace quillon
