/*
 * Describes the ProjectReports table to the generic table class, creates reports, and produces SQL
 * for shifting dates and reassigning people. ProjectReportsDescription supplies the names, column
 * bindings and statements in a Full form with the schema prefix and a Demo form without it, and
 * the constructor passes them to the base class. NewItem inserts the record first, because the
 * database assigns the id that the row object is then made with. ShiftTime runs its statements on
 * the query it is given, whereas GetReassignResponsibilitiesSQL only returns text for the caller
 * to use.
 */
#include "model/reports/TNorvaneProjectReportsData.h"

#include <utility>
#include <vector>

#include "core/data/NorvaneDataSQL.h"

namespace quillon {

// Generates the template's members for this row type in this translation unit. A program may
// contain only one such definition for the type.
template class TNorvaneTableData<TNorvaneProjectReportItem>;

namespace {

TNorvaneTableDescription<TNorvaneProjectReportItem> ProjectReportsDescription() {
  using C = TNorvaneColumns<TNorvaneProjectReportItem>;
  using R = TNorvaneProjectReportItem;
  TNorvaneTableDescription<TNorvaneProjectReportItem> d;
  d.TableName = "ProjectReports";
  d.ClassName = "TNorvaneProjectReportsData";
  d.KeyColumn = "PrjRepId";
  d.Category = NWLC_REPORTS;
  d.Privileges = {"", "SELECT", "SELECT, INSERT, UPDATE, DELETE", "ALL PRIVILEGES"};
  // The order matters, because the placeholders in the UPDATE below are numbered by it.
  // EditTimestamp is marked NotBound and takes no number, so ByPersonId is :P2 and EditPersonId is
  // :P3. The two person columns declared as references are nullable in the table, while
  // Administrator is a plain integer and NOT NULL.
  d.Columns = {
      C::Integer("PrjId", &R::SetPrjId, &R::GetPrjId),
      C::Timestamp("ReportDate", &R::SetReportDate, &R::GetReportDate),
      C::Reference("ByPersonId", &R::SetByPersonId, &R::GetByPersonId),
      C::Timestamp("EditTimestamp", &R::SetEditTimestamp, &R::GetEditTimestamp).NotBound(),
      C::Reference("EditPersonId", &R::SetEditPersonId, &R::GetEditPersonId),
      C::Integer("PrjStatus", &R::SetPrjStatus, &R::GetPrjStatus),
      C::Integer("Administrator", &R::SetAdministrator, &R::GetAdministrator),
      C::Float("ReportedWork", &R::SetReportedWork, &R::GetReportedWork),
      C::Float("EstimatedTotal", &R::SetEstimatedTotal, &R::GetEstimatedTotal),
      C::Float("EstimatedTotal10", &R::SetEstimatedTotal10, &R::GetEstimatedTotal10),
      C::Float("EstimatedTotal25", &R::SetEstimatedTotal25, &R::GetEstimatedTotal25),
      C::Float("EstimatedTotal50", &R::SetEstimatedTotal50, &R::GetEstimatedTotal50),
      C::Float("EstimatedTotal75", &R::SetEstimatedTotal75, &R::GetEstimatedTotal75),
      C::Float("EstimatedTotal90", &R::SetEstimatedTotal90, &R::GetEstimatedTotal90),
      C::Float("Scheduled", &R::SetScheduled, &R::GetScheduled),
      C::Float("ReportedCost", &R::SetReportedCost, &R::GetReportedCost),
      C::Float("EstimatedCost", &R::SetEstimatedCost, &R::GetEstimatedCost),
      C::Float("EstimatedCost10", &R::SetEstimatedCost10, &R::GetEstimatedCost10),
      C::Float("EstimatedCost25", &R::SetEstimatedCost25, &R::GetEstimatedCost25),
      C::Float("EstimatedCost50", &R::SetEstimatedCost50, &R::GetEstimatedCost50),
      C::Float("EstimatedCost75", &R::SetEstimatedCost75, &R::GetEstimatedCost75),
      C::Float("EstimatedCost90", &R::SetEstimatedCost90, &R::GetEstimatedCost90),
      C::Integer("NrOfActivities", &R::SetNrOfActivities, &R::GetNrOfActivities),
      C::Integer("NrOfScheduledActivities", &R::SetNrOfScheduledActivities, &R::GetNrOfScheduledActivities),
      C::Integer("NrOfCompletedActivities", &R::SetNrOfCompletedActivities, &R::GetNrOfCompletedActivities),
      C::Integer("NroOfCompletedButActivities", &R::SetNroOfCompletedButActivities, &R::GetNroOfCompletedButActivities),
      C::Integer("NrOfRunningActivities", &R::SetNrOfRunningActivities, &R::GetNrOfRunningActivities),
      C::Integer("NrOfUnresolvedRisks", &R::SetNrOfUnresolvedRisks, &R::GetNrOfUnresolvedRisks),
      C::Float("RiskExpectancy", &R::SetRiskExpectancy, &R::GetRiskExpectancy),
      C::Integer("Priority", &R::SetPriority, &R::GetPriority),
      C::Integer("PriorityLow", &R::SetPriorityLow, &R::GetPriorityLow),
  };
  // These two functions give the generic class a row's key and project without it having to know
  // the row type's getters.
  d.Id = [](const R& row) { return row.GetPrjRepId(); };
  d.ProjectId = [](const R& row) { return row.GetPrjId(); };
  d.DeleteRule = TNorvaneDeleteRule::ReferenceRow;
  d.Full.QualifiedName = "quillon.ProjectReports";
  // Newest report first; reports with the same date come in no defined order.
  d.Full.Select = "SELECT * FROM quillon.ProjectReports ORDER BY reportdate DESC;";
  // The 30 bound columns take :P0 to :P29 and the key takes :P30. EditTimestamp is set by the
  // database itself, so the time of a save does not depend on the workstation's clock. A new
  // column needs an entry in d.Columns, a placeholder at the same position, higher numbers for
  // everything after it including the key, and a place in the create text.
  d.Full.Update =
      "UPDATE quillon.ProjectReports SET   PrjId = :P0,  ReportDate = :P1,  ByPersonId = :P2,  EditTimestamp = "
      "current_timestamp,  EditPersonId = :P3,  PrjStatus = :P4,  Administrator = :P5,  ReportedWork = :P6,  "
      "EstimatedTotal = :P7,  EstimatedTotal10 = :P8,  EstimatedTotal25 = :P9,  EstimatedTotal50 = :P10,  "
      "EstimatedTotal75 = :P11,  EstimatedTotal90 = :P12,  Scheduled\t= :P13,  ReportedCost = :P14,  EstimatedCost = "
      ":P15,  EstimatedCost10 = :P16,  EstimatedCost25 = :P17,  EstimatedCost50 = :P18,  EstimatedCost75 = :P19,  "
      "EstimatedCost90 = :P20,  NrOfActivities = :P21,  NrOfScheduledActivities = :P22,  NrOfCompletedActivities = "
      ":P23,  NroOfCompletedButActivities = :P24,  NrOfRunningActivities = :P25,  NrOfUnresolvedRisks = :P26,  "
      "RiskExpectancy = :P27,  Priority = :P28,  PriorityLow = :P29 WHERE PrjRepId = :P30;";
  // Left open after the equals sign so that a key value can be appended.
  d.Full.DeleteWhere = "DELETE FROM quillon.ProjectReports WHERE PrjRepId = ";
  // Must come after the four texts above, as Demo is derived from what Full holds at this point.
  // The create steps are assigned to both further down.
  d.Demo = d.Full.WithoutSchemaPrefix();
  // Yields a list of steps, each a list of text lines; here there is a single step. PrjId,
  // ReportDate and Administrator are NOT NULL without a default, which is why both inserts in
  // NewItem supply them.
  auto create = [](const std::string& prefix) {
    return std::vector<std::vector<std::string>>{
        {"CREATE TABLE IF NOT EXISTS " + prefix + "ProjectReports(", "  PrjRepId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
         "  PrjId       \tINTEGER NOT NULL REFERENCES Projects (PrjId) ON DELETE CASCADE,", "  ReportDate\tDATE NOT NULL,",
         "  ByPersonId\tINTEGER,", "  EditTimestamp\tTIMESTAMP DEFAULT current_timestamp,", "  EditPersonId\tINTEGER,",
         "  PrjStatus\t\tINTEGER DEFAULT 0,", "  Administrator\tINTEGER NOT NULL,", "  ReportedWork\tFLOAT DEFAULT 0.0,",
         "  EstimatedTotal\tFLOAT DEFAULT 0.0,", "  EstimatedTotal10\tFLOAT DEFAULT 0.0,",
         "  EstimatedTotal25\tFLOAT DEFAULT 0.0,", "  EstimatedTotal50\tFLOAT DEFAULT 0.0,",
         "  EstimatedTotal75\tFLOAT DEFAULT 0.0,", "  EstimatedTotal90\tFLOAT DEFAULT 0.0,", "  Scheduled\tFLOAT DEFAULT 0.0,",
         "  ReportedCost\tFLOAT DEFAULT 0.0,", "  EstimatedCost\tFLOAT DEFAULT 0.0,", "  EstimatedCost10\tFLOAT DEFAULT 0.0,",
         "  EstimatedCost25\tFLOAT DEFAULT 0.0,", "  EstimatedCost50\tFLOAT DEFAULT 0.0,",
         "  EstimatedCost75\tFLOAT DEFAULT 0.0,", "  EstimatedCost90\tFLOAT DEFAULT 0.0,",
         "  NrOfActivities\tINTEGER DEFAULT 0,", "  NrOfScheduledActivities\tINTEGER DEFAULT 0,",
         "  NrOfCompletedActivities\tINTEGER DEFAULT 0,", "  NroOfCompletedButActivities\tINTEGER DEFAULT 0,",
         "  NrOfRunningActivities\tINTEGER DEFAULT 0,", "  NrOfUnresolvedRisks\tINTEGER DEFAULT 0,",
         "  RiskExpectancy \tFLOAT DEFAULT 0.0,", "  Priority\t\tINTEGER DEFAULT 0,", "  PriorityLow\tINTEGER DEFAULT 0", ");"}};
  };
  d.Full.CreateSteps = create("quillon.");
  d.Demo.CreateSteps = create("");
  return d;
}

}  // namespace

TNorvaneProjectReportsData::TNorvaneProjectReportsData(db::Query& q) : TNorvaneTableData(q, ProjectReportsDescription()) {}

// Creates a report for the project and returns its row, or null without a project, in which case
// nothing is inserted. The author is optional.
std::shared_ptr<INorvaneProjectReportItem> TNorvaneProjectReportsData::NewItem(
    const std::shared_ptr<INorvanePersonsItem>& author, const std::shared_ptr<INorvaneProjectsItem>& prj,
    TDateTime reportDate) {
  if (!prj) return nullptr;
  // The report date is a bound value: a text in the workstation's date format could be read
  // differently (or not at all) by the database.
  const db::Value date = db::Value::FromDateTime(DateOf(reportDate));
  int32_t id = 0;
  // The two branches differ only in ByPersonId. Without an author the column is left out of the
  // insert and so becomes NULL, rather than holding a 0 that looks like a person's id.
  if (author) {
    // The values are listed in placeholder order, :P1 author, :P2 project, :P3 date, :P4
    // administrator. The form with RETURNING gets the new id from the insert itself; the
    // unprefixed form has no such clause.
    id = InsertRow({"INSERT INTO quillon.ProjectReports(ByPersonId, PrjId, ReportDate, administrator) VALUES (:P1, "
                    ":P2, :P3, :P4) RETURNING PrjRepId;",
                    "",
                    "INSERT INTO ProjectReports(ByPersonId, PrjId, ReportDate, administrator) VALUES (:P1, :P2, :P3, "
                    ":P4);"},
                   {db::Value(author->GetPersonID()), db::Value(prj->GetPrjID()), date,
                    db::Value(prj->GetAdministrator())},
                   0);
  } else {
    // With no author the numbers move down by one: :P1 is the project, :P2 the date and :P3 the
    // administrator.
    id = InsertRow({"INSERT INTO quillon.ProjectReports(PrjId, ReportDate, administrator) VALUES (:P1, :P2, :P3) "
                    "RETURNING PrjRepId;",
                    "", "INSERT INTO ProjectReports(PrjId, ReportDate, administrator) VALUES (:P1, :P2, :P3);"},
                   {db::Value(prj->GetPrjID()), date, db::Value(prj->GetAdministrator())}, 0);
  }
  const std::shared_ptr<TNorvaneProjectReportItem> row = AddRow(id);
  // Copies the inserted values into the row by hand, since AddRow received only the id. A missing
  // author becomes 0 here, where the table has NULL.
  row->SetInserted(prj->GetPrjID(), reportDate, author ? author->GetPersonID() : 0, prj->GetAdministrator());
  return row;
}

// Moves the report dates and edit times in the table by the given number of days. Row objects
// already in memory are not touched here and keep their old dates.
void TNorvaneProjectReportsData::ShiftTime(db::Query& q, int32_t days) {
  // On other dialects the call does nothing, without an error.
  if (GetDialect() != db::Dialect::SQLite) return;
  q.ExecSQL(NorvaneShiftDateColumnSQL("ProjectReports", "ReportDate", days));
  q.ExecSQL(NorvaneShiftDateColumnSQL("ProjectReports", "EditTimestamp", days));
}

// Builds the statements that hand one user's reports in a project over to another user, one for
// each of the three person columns. Nothing is executed here.
std::string TNorvaneProjectReportsData::GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject,
                                                                       int32_t toUser) const {
  // Comes from the statement set in use, so the table name has the schema prefix or not to suit
  // the connection.
  const std::string& table = Statements().QualifiedName;
  std::string result;
  for (const char* column : {"ByPersonId", "EditPersonId", "Administrator"}) {
    const std::string statement = NorvaneReassignResponsibilitiesSQL(table, column, fromUser, forProject, toUser);
    // All or nothing: if any column gives no statement, those already collected are dropped and
    // the result is empty, so a caller never gets a partial handover.
    if (statement.empty()) return {};
    // A carriage return goes between statements only, with none at the end: A, B and C become A,
    // return, B, return, C. Code that splits the text has to split on that character, not on a
    // line feed.
    if (!result.empty()) result += "\r";
    result += statement;
  }
  return result;
}

}  // namespace quillon
