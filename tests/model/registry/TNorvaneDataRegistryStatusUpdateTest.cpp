// A status update through the registry, in both editions, with two workstations on one database:
// the day's report and the activity's status and estimate are stored together or not at all, the
// activity's other columns keep what the other workstation stored, and a report of the day that
// the person was not shown is never replaced.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "core/DateTime.h"
#include "core/ScenarioMode.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneActStatusUpdate.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"

namespace quillon::test {
namespace {

using TSchema = RegistryTestWorkstation::TSchema;
using R = TNorvaneStatusUpdateResult;

// Monday 3 June 2024, the day reported on.
const TDateTime kDay = EncodeDate(2024, 6, 3);

// What is stored of the activity and its reports.
struct TStored {
  int ReportCount = 0;
  std::string Comments;  // the reports' comments in id order, joined by "|"
  int Status = -1;
  double P1 = -1;
  double P2 = -1;
  std::string Name;
};

class StatusUpdateBase : public ::testing::Test {
 public:
  explicit StatusUpdateBase(db::Dialect dialect) : dialect_(dialect) {}

 protected:
  void SetUp() override {
    if (dialect_ == db::Dialect::PostgreSQL) QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<RegistryDatabase>(dialect_);
    here_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Create);
    auto& r = *here_->Registry;
    ASSERT_TRUE(r.UpdateFromStorage(false));
    const TOneActivityPlan plan = MakeOneActivityPlan(r, "SU", "Paint the cranes");
    auto person = plan.Person;
    auto other = r.NewPersonsItem("OT");
    act_ = plan.Act;
    ASSERT_NE(act_, nullptr);
    act_->SetTimeEst_P1(10);
    act_->SetTimeEst_P2(20);
    ASSERT_TRUE(r.SaveToStorageBlocking());
    personId_ = person->GetPersonID();
    otherId_ = other->GetPersonID();
    there_ = std::make_unique<RegistryTestWorkstation>(database_->Params(), TSchema::Existing, 2);
    ASSERT_TRUE(there_->Registry->UpdateFromStorage(false));
  }

  void TearDown() override {
    SetScenarioLevel(0);
    if (there_) there_->WaitForBackgroundWork();
    if (here_) here_->WaitForBackgroundWork();
    there_.reset();
    here_.reset();
  }

  bool Full() const { return dialect_ == db::Dialect::PostgreSQL; }
  std::string Table(const std::string& name) const { return (Full() ? "quillon." : "") + name; }

 public:
  TNorvaneActStatusUpdate Update(int32_t person, TNorvaneActStatus state, float p1, float p2,
                                 const std::string& comment) const {
    TNorvaneActStatusUpdate u;
    u.Date = kDay;
    u.ActId = act_->GetActId();
    u.PersonId = person;
    u.AssignedTo = personId_;
    u.PrjId = act_->GetPrjId();
    u.NewState = state;
    u.TimeEst_P1 = p1;
    u.TimeEst_P2 = p2;
    u.Comment = comment;
    return u;
  }

 protected:
  // The day's stored report as a workstation's form reads it when it opens.
  std::shared_ptr<const INorvaneActReportEntry> DayReport(RegistryTestWorkstation& station) const {
    return station.Registry->GetActReports()->ReadDayReport(act_->GetActId(), kDay, 0);
  }

  TStored Stored() const {
    TStored s;
    db::Query q(database_->Connect());
    q.SetSQL("SELECT Comment FROM " + Table("ActReport") + " WHERE ActId = :P0 ORDER BY ActReportId;");
    q.SetParam("P0", db::Value(act_->GetActId()));
    q.Open();
    for (; !q.Eof(); q.Next()) {
      s.Comments += (s.ReportCount++ > 0 ? "|" : "") + q.FieldByName("Comment").AsString();
    }
    q.SetSQL("SELECT Status, TimeEst_P1, TimeEst_P2, ActName FROM " + Table("Activities") + " WHERE ActId = :P0;");
    q.SetParam("P0", db::Value(act_->GetActId()));
    q.Open();
    if (!q.Eof()) {
      s.Status = q.FieldByName("Status").AsInteger();
      s.P1 = q.FieldByName("TimeEst_P1").AsFloat();
      s.P2 = q.FieldByName("TimeEst_P2").AsFloat();
      s.Name = q.FieldByName("ActName").AsString();
    }
    return s;
  }

  db::Dialect dialect_;
  DispatcherScope dispatcher_;
  std::unique_ptr<RegistryDatabase> database_;
  std::unique_ptr<RegistryTestWorkstation> here_;
  std::unique_ptr<RegistryTestWorkstation> there_;
  std::shared_ptr<INorvaneActItem> act_;
  int32_t personId_ = 0;
  int32_t otherId_ = 0;
};

// What the other workstation did between this one's reading and its update.
struct TElsewhereCase {
  const char* Name;
  std::function<void(StatusUpdateBase& t, RegistryTestWorkstation& there, int32_t actId, int32_t otherId)> Do;
  R Expected;
  // What is stored afterwards.
  int ReportCount;
  const char* Comments;
  int Status;
  double P1;
  double P2;
  const char* ActName;
};

const TElsewhereCase kElsewhere[] = {
    {"NothingElsewhere", [](StatusUpdateBase&, RegistryTestWorkstation&, int32_t, int32_t) {}, R::Stored, 1, "Mine",
     int(ACTSTATUS_COMPLEBUTRISK), 0, 6, "Paint the cranes"},
    // Only the status columns are written: the other workstation's name stays.
    {"RenamedTheActivity",
     [](StatusUpdateBase&, RegistryTestWorkstation& there, int32_t actId, int32_t) {
       there.Registry->GetActItem(actId)->SetActName("Paint the gantry");
       ASSERT_TRUE(there.Registry->SaveToStorageBlocking());
     },
     R::Stored, 1, "Mine", int(ACTSTATUS_COMPLEBUTRISK), 0, 6, "Paint the gantry"},
    {"RemovedTheActivity",
     [](StatusUpdateBase&, RegistryTestWorkstation& there, int32_t actId, int32_t) {
       there.Registry->DeleteActItem(there.Registry->GetActItem(actId));
     },
     R::ChangedElsewhere, 0, "", -1, -1, -1, ""},
    // Another person's report of the same day, which this workstation never showed: kept whole.
    {"ReportedTheSameDay",
     [](StatusUpdateBase& t, RegistryTestWorkstation& there, int32_t, int32_t otherId) {
       ASSERT_EQ(there.Registry->StoreActStatusUpdate(t.Update(otherId, ACTSTATUS_NORMAL, 3, 9, "Project activated")),
                 R::Stored);
     },
     R::ChangedElsewhere, 1, "Project activated", int(ACTSTATUS_NORMAL), 3, 9, "Paint the cranes"},
};

using TElsewhereParam = std::tuple<db::Dialect, TElsewhereCase>;

class StatusUpdateElsewhereTest : public StatusUpdateBase, public ::testing::WithParamInterface<TElsewhereParam> {
 public:
  StatusUpdateElsewhereTest() : StatusUpdateBase(std::get<0>(GetParam())) {}
};

TEST_P(StatusUpdateElsewhereTest, BothRowsAreStoredOrNeither) {
  const TElsewhereCase& c = std::get<1>(GetParam());
  // What the form shows when it opens, before the other workstation acts.
  const auto seen = DayReport(*here_);
  c.Do(*this, *there_, act_->GetActId(), otherId_);
  const TNorvaneActStatus statusBefore = act_->GetStatus();
  const double p2Before = act_->GetTimeEst_P2();

  auto update = Update(personId_, ACTSTATUS_COMPLEBUTRISK, 0, 6, "Mine");
  update.SeenDayReport = seen;
  EXPECT_EQ(here_->Registry->StoreActStatusUpdate(update), c.Expected);

  const TStored s = Stored();
  EXPECT_EQ(s.ReportCount, c.ReportCount);
  EXPECT_EQ(s.Comments, c.Comments);
  EXPECT_EQ(s.Status, c.Status);
  EXPECT_FLOAT_EQ(float(s.P1), float(c.P1));
  EXPECT_FLOAT_EQ(float(s.P2), float(c.P2));
  EXPECT_EQ(s.Name, c.ActName);
  // Memory follows what is stored: the new values only after a commit.
  if (c.Expected == R::Stored) {
    EXPECT_EQ(act_->GetStatus(), ACTSTATUS_COMPLEBUTRISK);
    EXPECT_DOUBLE_EQ(act_->GetTimeEst_P2(), 6);
    EXPECT_DOUBLE_EQ(act_->GetReportDate(), kDay);
    EXPECT_FALSE(act_->GetIsUpdated()) << "nothing is left for a whole-row save";
  } else {
    EXPECT_EQ(act_->GetStatus(), statusBefore);
    EXPECT_DOUBLE_EQ(act_->GetTimeEst_P2(), p2Before);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusUpdateElsewhereTest,
                         ::testing::Combine(::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                                            ::testing::ValuesIn(kElsewhere)),
                         [](const ::testing::TestParamInfo<TElsewhereParam>& info) {
                           return DialectName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).Name;
                         });

class StatusUpdateTest : public StatusUpdateBase, public ::testing::WithParamInterface<db::Dialect> {
 public:
  StatusUpdateTest() : StatusUpdateBase(GetParam()) {}
};

TEST_P(StatusUpdateTest, ASecondUpdateOfTheDayReplacesTheReportItWasShownAndOnlyThat) {
  ASSERT_EQ(there_->Registry->StoreActStatusUpdate(Update(otherId_, ACTSTATUS_NORMAL, 4, 12, "Project activated")),
            R::Stored);
  // Shown the other's report, the person replaces it: still one report of the day.
  auto update = Update(personId_, ACTSTATUS_NORMAL, 5, 15, "Project activated; scaffolding up");
  update.SeenDayReport = DayReport(*here_);
  ASSERT_NE(update.SeenDayReport, nullptr);
  EXPECT_EQ(update.SeenDayReport->GetComment(), "Project activated");
  EXPECT_EQ(update.SeenDayReport->GetPersonID(), otherId_);
  EXPECT_EQ(here_->Registry->StoreActStatusUpdate(update), R::Stored);
  TStored s = Stored();
  EXPECT_EQ(s.ReportCount, 1);
  EXPECT_EQ(s.Comments, "Project activated; scaffolding up");
  EXPECT_FLOAT_EQ(float(s.P2), 15);

  // A form still holding the first report no longer replaces anything.
  auto stale = Update(otherId_, ACTSTATUS_COMPLETED, 0, 0, "Done");
  stale.SeenDayReport = update.SeenDayReport;
  EXPECT_EQ(there_->Registry->StoreActStatusUpdate(stale), R::ChangedElsewhere);
  s = Stored();
  EXPECT_EQ(s.ReportCount, 1);
  EXPECT_EQ(s.Comments, "Project activated; scaffolding up");
  EXPECT_EQ(s.Status, int(ACTSTATUS_NORMAL));
}

TEST_P(StatusUpdateTest, AFailingActivityWriteLeavesNoReportAndNothingChangedInMemory) {
  // The server's refusal of the activity's row, as its edit guards raise it; the demo's file can
  // only abort.
  here_->Exec(
      "CREATE FUNCTION quillon.refuse_status() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "RAISE EXCEPTION 'not yours' USING ERRCODE = '42501'; END $$;"
      "CREATE TRIGGER refuse_status BEFORE UPDATE ON quillon.Activities FOR EACH ROW EXECUTE FUNCTION "
      "quillon.refuse_status();",
      "CREATE TRIGGER refuse_status BEFORE UPDATE ON Activities BEGIN SELECT RAISE(ABORT, 'not yours'); END;");
  const TStored before = Stored();
  EXPECT_EQ(here_->Registry->StoreActStatusUpdate(Update(personId_, ACTSTATUS_COMPLETED, 0, 0, "Done")),
            Full() ? R::Refused : R::Failed);
  const TStored after = Stored();
  EXPECT_EQ(after.ReportCount, 0) << "no report without its activity";
  EXPECT_EQ(after.Status, before.Status);
  EXPECT_EQ(act_->GetStatus(), ACTSTATUS_NORMAL);
  EXPECT_DOUBLE_EQ(act_->GetTimeEst_P2(), 20);

  // The same update once the server lets it through: both rows, and the connection was left clean.
  here_->Exec("DROP TRIGGER refuse_status ON quillon.Activities;", "DROP TRIGGER refuse_status;");
  EXPECT_EQ(here_->Registry->StoreActStatusUpdate(Update(personId_, ACTSTATUS_COMPLETED, 0, 0, "Done")), R::Stored);
  const TStored stored = Stored();
  EXPECT_EQ(stored.ReportCount, 1);
  EXPECT_EQ(stored.Status, int(ACTSTATUS_COMPLETED));
}

TEST_P(StatusUpdateTest, AFailingReportWriteLeavesTheActivityAsItWas) {
  // The report refers to a person who does not exist: its insert fails after the activity's write.
  const TStored before = Stored();
  EXPECT_EQ(here_->Registry->StoreActStatusUpdate(Update(personId_ + 1000, ACTSTATUS_COMPLETED, 0, 0, "Done")),
            R::Failed);
  const TStored after = Stored();
  EXPECT_EQ(after.ReportCount, 0);
  EXPECT_EQ(after.Status, before.Status);
  EXPECT_FLOAT_EQ(float(after.P2), float(before.P2));
  EXPECT_EQ(act_->GetStatus(), ACTSTATUS_NORMAL);
}

// In a scenario the day's report and the scenario's copy of the activity are one transaction too:
// a report the server refuses leaves no copy, a copy it refuses leaves no report, and the rows in
// memory keep what they held until both are stored.
TEST_P(StatusUpdateTest, InAScenarioTheReportAndTheActivitysCopyAreStoredTogetherOrNeither) {
  auto& r = *here_->Registry;
  const int32_t scenario = r.NewTempScenarioItem(r.GetPersonsItem(personId_))->GetTempScenarioId();
  SetScenarioLevel(scenario);
  ASSERT_TRUE(r.UpdateFromStorage(false));
  const int32_t actId = act_->GetActId();
  const auto act = r.GetActItem(actId);
  ASSERT_NE(act, nullptr);
  const auto storedInScenario = [&] {
    const std::string where = " WHERE ScenarioId = " + std::to_string(scenario);
    db::Query q(database_->Connect());
    q.OpenSQL("SELECT COUNT(*) AS n FROM " + Table("ActReport") + where + " AND ActId = " + std::to_string(actId) +
              ";");
    std::string text = "reports " + std::to_string(q.FieldByName("n").AsInteger());
    q.OpenSQL("SELECT TimeEst_P2 FROM " + Table("Activities") + where + " AND ReplacesId = " +
              std::to_string(actId) + ";");
    text += q.Eof() ? ", no copy" : ", copy P2 " + std::to_string(q.FieldByName("TimeEst_P2").AsInteger());
    return text;
  };
  const auto unchangedInMemory = [&] {
    EXPECT_EQ(act->GetStatus(), ACTSTATUS_NORMAL);
    EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 20);
    EXPECT_FALSE(act->GetIsUpdated()) << "nothing left for the next save";
  };

  // The report names a person who does not exist: its insert fails after the copy's.
  EXPECT_EQ(r.StoreActStatusUpdate(Update(personId_ + 1000, ACTSTATUS_COMPLEBUTRISK, 0, 6, "Mine")), R::Failed);
  EXPECT_EQ(storedInScenario(), "reports 0, no copy");
  unchangedInMemory();

  // The server refuses the copy: no report either.
  here_->Exec(
      "CREATE FUNCTION quillon.refuse_copy() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "RAISE EXCEPTION 'not yours' USING ERRCODE = '42501'; END $$;"
      "CREATE TRIGGER refuse_copy BEFORE INSERT OR UPDATE ON quillon.Activities FOR EACH ROW EXECUTE FUNCTION "
      "quillon.refuse_copy();",
      "CREATE TRIGGER refuse_copy BEFORE INSERT ON Activities BEGIN SELECT RAISE(ABORT, 'not yours'); END;");
  EXPECT_EQ(r.StoreActStatusUpdate(Update(personId_, ACTSTATUS_COMPLEBUTRISK, 0, 6, "Mine")),
            Full() ? R::Refused : R::Failed);
  EXPECT_EQ(storedInScenario(), "reports 0, no copy");
  unchangedInMemory();

  // Let through: both, and the main plan's row and reports are untouched.
  here_->Exec("DROP TRIGGER refuse_copy ON quillon.Activities;", "DROP TRIGGER refuse_copy;");
  EXPECT_EQ(r.StoreActStatusUpdate(Update(personId_, ACTSTATUS_COMPLEBUTRISK, 0, 6, "Mine")), R::Stored);
  EXPECT_EQ(storedInScenario(), "reports 1, copy P2 6");
  EXPECT_EQ(act->GetStatus(), ACTSTATUS_COMPLEBUTRISK);
  EXPECT_DOUBLE_EQ(act->GetTimeEst_P2(), 6);
  EXPECT_FALSE(act->GetIsUpdated());
  const TStored main = Stored();
  EXPECT_EQ(main.Status, int(ACTSTATUS_NORMAL));
  EXPECT_FLOAT_EQ(float(main.P2), 20);
  SetScenarioLevel(0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, StatusUpdateTest,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

}  // namespace
}  // namespace quillon::test
