// A status update of an activity: the day's report and the activity's columns as one transaction.

#include <exception>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseError.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/plan/TNorvaneActData.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneActReportEntry.h"
#include "model/reports/TNorvaneActReports.h"

namespace quillon {

namespace {

// Whether the stored report of the day is still the one the person was shown (both absent counts).
// The demo edition replaces a report in place (same id), so the id alone does not tell.
bool SameDayReport(const INorvaneActReportEntry* stored, const INorvaneActReportEntry* seen) {
  if (stored == nullptr || seen == nullptr) return stored == seen;
  return stored->GetActRepId() == seen->GetActRepId() && stored->GetPersonID() == seen->GetPersonID() &&
         stored->GetCreationTimeStamp() == seen->GetCreationTimeStamp() &&
         stored->GetNewState() == seen->GetNewState() && stored->GetTimeEst_P1() == seen->GetTimeEst_P1() &&
         stored->GetTimeEst_P2() == seen->GetTimeEst_P2() && stored->GetComment() == seen->GetComment();
}

TNorvaneStatusUpdateResult ResultOf(const db::DatabaseError& error) {
  if (error.IsRefused()) return TNorvaneStatusUpdateResult::Refused;
  if (error.IsConnectionLost()) return TNorvaneStatusUpdateResult::NoConnection;
  return TNorvaneStatusUpdateResult::Failed;
}

// The values a status update sets in the activity's row, and its change marks, as they were.
class TActValuesBefore {
 public:
  explicit TActValuesBefore(const TNorvaneActItem& act)
      : status_(act.GetStatus()),
        p1_(act.GetTimeEst_P1()),
        p2_(act.GetTimeEst_P2()),
        reportDate_(act.GetReportDate()),
        postReportWork_(act.GetPostReportWork()),
        left_{act.GetTimeLeft_Exp(), act.GetTimeLeft_P10(), act.GetTimeLeft_P25(), act.GetTimeLeft_P75(),
              act.GetTimeLeft_P90()},
        marked_(act.GetIsUpdated()) {}

  void Restore(TNorvaneActItem& act) const {
    act.SetStatus(status_);
    act.SetTimeEst_P1(p1_);
    act.SetTimeEst_P2(p2_);
    act.SetReportDate(reportDate_);
    act.SetPostReportWork(postReportWork_);
    act.SetTimeLeft_Exp(left_[0]);
    act.SetTimeLeft_P10(left_[1]);
    act.SetTimeLeft_P25(left_[2]);
    act.SetTimeLeft_P75(left_[3]);
    act.SetTimeLeft_P90(left_[4]);
    if (!marked_) act.SetIsUpdated(false);
  }

 private:
  TNorvaneActStatus status_;
  double p1_;
  double p2_;
  TDateTime reportDate_;
  float postReportWork_;
  double left_[5];
  bool marked_;
};

void RollBack(db::Connection& connection) {
  try {
    connection.Rollback();
  } catch (const std::exception& e) {
    LogPrint(std::string("StoreActStatusUpdate: rollback failed: ") + e.what(), LogPrintLevel_Error);
  }
}

}  // namespace

std::shared_ptr<INorvaneActReportEntry> TNorvaneDataRegistry::ReadActDayReport(int32_t ActId, TDateTime Date) {
  return Tables().NorvaneActReportData->ReadDayReport(ActId, Date, GetScenarioLevel());
}

TNorvaneStatusUpdateResult TNorvaneDataRegistry::StoreActStatusUpdate(const TNorvaneActStatusUpdate& Update) {
  TNorvaneRegistryTables& t = Tables();
  const std::shared_ptr<TNorvaneActItem> act = t.NorvaneActData->FindItem(Update.ActId);
  if (!act || act->GetIsDeleted() || Update.PersonId <= 0) return TNorvaneStatusUpdateResult::ChangedElsewhere;
  const TDateTime day = DateOf(Update.Date);

  // The values the row takes, as the estimate routines compute them from the single-precision
  // estimate.
  TNorvaneActData::TStatusColumns columns;
  columns.Status = Update.NewState;
  columns.TimeEst_P1 = Update.TimeEst_P1;
  columns.TimeEst_P2 = Update.TimeEst_P2;
  float p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0;
  columns.TimeLeft_Exp = NorvaneHypoExpDist_Quantiles(Update.TimeEst_P1, Update.TimeEst_P2, p10, p25, p50, p75, p90);
  columns.TimeLeft_P10 = p10;
  columns.TimeLeft_P25 = p25;
  columns.TimeLeft_P75 = p75;
  columns.TimeLeft_P90 = p90;

  const auto setValues = [&] {
    act->SetStatus(Update.NewState);
    act->SetTimeEst_P1(Update.TimeEst_P1);
    act->SetTimeEst_P2(Update.TimeEst_P2);
    act->SetReportDate(day);
    act->SetPostReportWork(0);
    act->SetTimeLeftFromEstimate();
  };
  // What setValues changes, to be put back when a scenario's write does not commit.
  const TActValuesBefore before(*act);
  const int32_t scenarioId = GetScenarioLevel();

  TNorvaneActReportEntry entry;
  entry.SetDate(day);
  entry.SetActId(Update.ActId);
  entry.SetPersonID(Update.PersonId);
  entry.SetAssignedTo(Update.AssignedTo);
  entry.SetPrjId(Update.PrjId);
  entry.SetNewState(static_cast<int32_t>(Update.NewState));
  entry.SetTimeEst_Type(1);
  entry.SetTimeEst_P1(Update.TimeEst_P1);
  entry.SetTimeEst_P2(Update.TimeEst_P2);
  entry.SetTimeEst_P3(0);
  entry.SetComment(Update.Comment);
  entry.SetScenarioId(scenarioId);

  // Both statements on the main query, so one transaction on its connection holds them.
  db::Query& q = t.ADM->GetQuery();
  db::Connection& connection = q.GetConnection();
  if (connection.InTransaction()) {
    LogPrint("StoreActStatusUpdate: called inside another transaction", LogPrintLevel_Error);
    return TNorvaneStatusUpdateResult::Failed;
  }
  // In a scenario the activity's row is the scenario's copy of it, written whole as the scenario's
  // save writes it: the row takes the new values first, and gives them back unless it committed.
  TNorvanePendingSave scenarioCopy;
  const auto fail = [&](TNorvaneStatusUpdateResult result) {
    if (connection.InTransaction()) RollBack(connection);
    if (scenarioId > 0) before.Restore(*act);
    return result;
  };
  try {
    connection.StartTransaction();
    // The activity first: its row lock makes a concurrent update of the same activity wait here,
    // and then see the day's report that update stored.
    if (scenarioId > 0) {
      setValues();
      scenarioCopy = t.NorvaneActData->FillScenarioUpsertOfRow(q, Update.ActId, scenarioId);
      if (scenarioCopy.RowCount() != 1) return fail(TNorvaneStatusUpdateResult::ChangedElsewhere);
      q.Execute();
    } else if (t.NorvaneActData->WriteStatusColumns(q, Update.ActId, columns) != 1) {
      LogPrint("StoreActStatusUpdate: activity " + std::to_string(Update.ActId) + " is gone", LogPrintLevel_Error);
      return fail(TNorvaneStatusUpdateResult::ChangedElsewhere);
    }
    const auto stored = t.NorvaneActReportData->ReadDayReport(q, Update.ActId, day, scenarioId);
    if (!SameDayReport(stored.get(), Update.SeenDayReport.get())) {
      LogPrint("StoreActStatusUpdate: the day's report of activity " + std::to_string(Update.ActId) +
                   " was changed on another workstation",
               LogPrintLevel_Error);
      return fail(TNorvaneStatusUpdateResult::ChangedElsewhere);
    }
    t.NorvaneActReportData->WriteReport(q, entry, Now());
    connection.Commit();
  } catch (const db::DatabaseError& e) {
    LogPrint(std::string("StoreActStatusUpdate: nothing stored: ") + e.what(), LogPrintLevel_Error);
    return fail(ResultOf(e));
  } catch (const std::exception& e) {
    LogPrint(std::string("StoreActStatusUpdate: nothing stored: ") + e.what(), LogPrintLevel_Error);
    return fail(TNorvaneStatusUpdateResult::Failed);
  }
  if (scenarioId > 0) {
    // The copy holds the whole row, the row's own pending edits included: its marks go.
    scenarioCopy.Confirm();
    return TNorvaneStatusUpdateResult::Stored;
  }
  // The row's own pending edits keep their marks; the update itself is stored already.
  const bool wasMarked = act->GetIsUpdated();
  setValues();
  if (!wasMarked) act->SetIsUpdated(false);
  StampOn(t, {NWLC_STRUCTURAL, NWLC_WORK});
  return TNorvaneStatusUpdateResult::Stored;
}

}  // namespace quillon
