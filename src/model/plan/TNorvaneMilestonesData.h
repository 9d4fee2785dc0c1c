#pragma once

// The table object of table Milestones: every milestone row in memory (Items, keyed by MilestoneId;
// a scenario row that shadows a main-plan row is held under the main-plan id), their reads (all of
// the main plan, one project's, one scenario's), the array UPDATEs of changed rows, of the
// calculated columns and of the priority numbers, NewItem and DeleteItem, the schema steps, the
// in-memory cascade from deleted projects and activity groups, the scenario copies, the user-data
// hooks and the date on which a milestone was reached.
//
// Threads: see INorvaneDataInterface.h. NewItem runs on the query given at construction; every
// other operation on the query its caller passes. No locks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/data/INorvaneDataInterface.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvanePlanTableData.h"
#include "model/plan/TNorvaneMilestonesItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneMilestonesData.cpp.
extern template class TNorvaneTableData<TNorvaneMilestonesItem>;
extern template class TNorvanePlanTableData<TNorvaneMilestonesItem>;

class TNorvaneMilestonesData final : public TNorvanePlanTableData<TNorvaneMilestonesItem>,
                                     public INorvaneProjectDataItem,
                                     public INorvaneExportUserData,
                                     public INorvaneUserResponsability {
 public:
  // q is the data module's own query (NewItem runs on it); it must outlive this object. Its
  // connection's dialect selects the full or the demo statements.
  explicit TNorvaneMilestonesData(db::Query& q);

  // Demo edition: moves the deadline and the six DateDone values of every row by days, in one UPDATE per column (NorvaneShiftDateColumnSQL);
  // nothing in the full edition. Raises db::DatabaseError.
  void ShiftTime(db::Query& q, int32_t days) override;

  // Writes, of MilestoneReached, the six DateDone values, DeadlineProbability and Scheduled, those
  // that differ from what the row was read with, of every row not marked deleted
  // (TNorvaneTableData::UpdateChangedOfSQL); categories := {NWLC_SCHEDULE} when one is written.
  TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // The tollgates the person approves, with their project's name.
  std::string GetExportUserDataSQL(int32_t user) const override;
  // Hands the tollgates of fromUser (in forProject when above 0) to toUser. Empty when neither
  // fromUser nor forProject is above 0: such a statement would reach every tollgate.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;

  // Inserts a milestone of the project (under the group when parent is given; inside the scenario
  // when scenarioId > 0) at once and returns it, marked changed so that the next save writes every
  // column. No project or an empty name: returns nullptr and writes nothing. Throws
  // db::DatabaseError when the INSERT fails; nothing is added then.
  std::shared_ptr<INorvaneMilestonesItem> NewItem(const std::shared_ptr<INorvaneProjectsItem>& project,
                                                  const std::string& name,
                                                  const std::shared_ptr<INorvaneActGroupsItem>& parent,
                                                  int32_t scenarioId);

  // Writes the Priority of every priority point not marked deleted and not yet reached; the other
  // milestones keep the Priority stored for them. No change mark moves. With no such row the query
  // is left alone.
  TNorvanePendingSave UpdatePrioSQL(db::Query& q, bool doExecute);

  // The date on which the milestone was reached, from the status reports of the activities that
  // lead to it (table ActReport through table Dependencies); 0 when none qualifies. The full
  // edition answers the latest report that set such an activity completed; the demo edition the
  // earliest of today and the dates that open each run of reports with a non-zero state of one
  // activity (0 when the query returns no row). Memory is not touched. Blocking.
  TDateTime GetMilestoneReachedDate(const std::shared_ptr<INorvaneMilestonesItem>& milestoneItem, db::Query& q);

  // A placeholder row belonging to no table object (TNorvaneMilestonesItem::CreateDummy).
  static std::shared_ptr<INorvaneMilestonesItem> CreateDummy() { return TNorvaneMilestonesItem::CreateDummy(); }

 private:
  // The text in this object's dialect: without "quillon." in the demo edition.
  std::string InDialect(const std::string& fullText) const;

  std::vector<const TColumn*> calculatedParams_;
  std::vector<const TColumn*> prioParams_;
};

}  // namespace quillon
