#pragma once

// The table object of the table Activities: every activity of every project with its estimate,
// responsible person, work type, board position and the scheduler's results. Rows are
// TNorvaneActItem, kept in Items under ActId.
//
// The common contract is TNorvaneTableData.h; the scenario copies and the in-memory cascade (an
// activity hangs on its project and on its activity group) are TNorvanePlanTableData.h. Besides
// that, every read enriches the rows with values taken from the reporting tables: the committed
// work in total (WorkDone), the latest status report (status and estimate), the committed work
// after that report, the date of the latest committed work and the reported cost. Those passes run
// on the reading thread's query after the rows, main-plan and scenario reads alike.
//
// Threads: a read or save runs on one worker thread of the data module with its pooled query while
// the main thread waits; NewItem and ReplaceWorkType run on the caller's (main) thread on the
// object's own query; DeleteItem on the query it is given. No lock of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ScenarioMode.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneActItem.h"
#include "model/plan/TNorvanePlanTableData.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneActData.cpp.
extern template class TNorvaneTableData<TNorvaneActItem>;
extern template class TNorvanePlanTableData<TNorvaneActItem>;

class TNorvaneActData final : public TNorvanePlanTableData<TNorvaneActItem>,
                              public INorvaneProjectDataItem,
                              public INorvaneExportUserData,
                              public INorvaneUserResponsability {
 public:
  // q is the data module's own query (NewItem, ReplaceWorkType); it must outlive this object. The
  // reads take the active scenario for the report passes from scenarioMode.
  explicit TNorvaneActData(db::Query& q, const TScenarioMode& scenarioMode = TScenarioMode::Instance());

  // Every main-plan activity with its committed work, then the four report passes over all rows.
  int32_t ReadData(db::Query& q) override;
  // The same for one project: only its rows are marked deleted first. The demo edition's statement
  // has no project condition and reads every main-plan activity.
  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // Writes, of every row that is not deleted and has StatisticsValid, the scheduler's columns that
  // differ from what the row was read with (TNorvaneTableData::UpdateChangedOfSQL);
  // categories := {NWLC_SCHEDULE} when one is written.
  TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;

  // Developer, project name, activity name, description, status and expected finish of every
  // activity (scenario rows included) the person is responsible for.
  std::string GetExportUserDataSQL(int32_t user) const override;
  // Moves DeveloperId from fromUser to toUser (in forProject when above 0); empty when neither
  // fromUser nor forProject is above 0.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;

  // --- report passes; each returns the number of result rows it applied to a row of Items (deleted
  // rows included). Throw db::DatabaseError. ---

  // The latest status report of each activity among the main plan's and the scenario's (on one
  // date the scenario's first): status, estimate and report date, PostReportWork 0, remaining times
  // from the new estimate, marks cleared; the row becomes shadowed when the report is a scenario's,
  // unless it is a row made inside that scenario.
  int32_t ReadAndApplyActReports(db::Query& q, int32_t scenarioId);
  // The committed work dated strictly after each activity's latest report (on one date the later
  // inserted report counts) through ApplyReportData, marks cleared. An activity whose estimate type
  // ApplyReportData does not handle keeps its values; the failure is logged and the pass goes on.
  int32_t ReadAndApplyPostReportWork(db::Query& q, int32_t scenarioId);
  // ReportedCost := sum of hour cost x hours of the committed work; marks cleared.
  int32_t ReadAndApplyReportedCosts(db::Query& q);
  // LastWorkDate := date of the latest committed work.
  int32_t ReadLastWorkReport(db::Query& q);

  // Inserts an activity at once on the object's own query (in the group when actGrpId > 0, in the
  // scenario when scenarioId > 0) and returns its row, marked changed so that the next save writes
  // it whole: name, project, person and work type as given, a gamma estimate of 4/8/16 hours,
  // TimeLeft_Exp 7.75 and StatisticsValid false. Returns nullptr and runs nothing when prjId,
  // personId or workTypeId is not above 0 or the name is empty. Throws db::DatabaseError.
  std::shared_ptr<INorvaneActItem> NewItem(int32_t prjId, int32_t actGrpId, int32_t personId, int32_t workTypeId,
                                           const std::string& name, int32_t scenarioId);
  // The same with the rows: the project, the group (null: directly under the project) and the
  // responsible person; nullptr without a project or a person. The work type goes by its id until
  // the work-type rows are in the model.
  std::shared_ptr<INorvaneActItem> NewItem(const std::shared_ptr<INorvaneProjectsItem>& project,
                                           const std::shared_ptr<INorvaneActGroupsItem>& group,
                                           const std::shared_ptr<INorvanePersonsItem>& person, int32_t workTypeId,
                                           const std::string& name, int32_t scenarioId);

  // Gives every activity of the old work type the new one in the database, on the object's own
  // query; true when at least one row changed. Rows in memory are not changed (the caller reloads).
  bool ReplaceWorkType(int32_t oldWorkTypeId, int32_t newWorkTypeId);

  // What a status update sets in the activity's row: the status, the estimate's first two values
  // and the remaining times derived from them.
  struct TStatusColumns {
    TNorvaneActStatus Status = ACTSTATUS_NORMAL;
    double TimeEst_P1 = 0;
    double TimeEst_P2 = 0;
    double TimeLeft_Exp = 0;
    double TimeLeft_P10 = 0;
    double TimeLeft_P25 = 0;
    double TimeLeft_P75 = 0;
    double TimeLeft_P90 = 0;
  };
  // Writes only those columns of the main-plan row actId on q (inside the caller's transaction when
  // q's connection has one); the row's other columns keep what any workstation stored. Returns the
  // rows written: 0 when the row is gone. Rows in memory are not changed. Blocking; throws
  // db::DatabaseError.
  int64_t WriteStatusColumns(db::Query& q, int32_t actId, const TStatusColumns& columns);

  // The row of that id as its interface, or nullptr.
  std::shared_ptr<INorvaneActItem> FindAct(int32_t actId) const { return FindItem(actId); }

 protected:
  // The scenario read's passes: the status reports of the main plan and the scenario, the work after
  // the latest of them, the last work dates and the reported costs.
  void AfterReadScenarioData(db::Query& q, int32_t scenarioId) override;
  // Removes the activity's status reports made in the scenario (DeleteScenarioActReports).
  void OnScenarioRowRemoved(db::Query& q, int32_t scenarioId, int32_t actId) override;

 private:
  // The report passes after the rows of a read (main plan or project).
  void ApplyReportPasses(db::Query& q);
  // ActReport text of the dialect for the status pass.
  std::string ActReportsSQL(int32_t scenarioId) const;
  std::string PostReportWorkSQL(int32_t scenarioId) const;

  const TScenarioMode& scenarioMode_;
  // UpdateCalculatedSQL's parameters: the scheduler's columns, then the key.
  std::vector<const TColumn*> calculatedParams_;
};

}  // namespace quillon
