#pragma once

// The table object of table ExtActivity: every external-activity row in memory (Items, keyed by
// ExtActId; a scenario row that shadows a main-plan row is held under the main-plan id), their
// reads (all of the main plan, one project's, one scenario's), the array UPDATEs of changed rows
// and of the scheduler's results, NewItem and DeleteItem, the schema steps, the in-memory cascade
// from deleted projects and activity groups, the scenario copies and the user-data hooks.
//
// Threads: see INorvaneDataInterface.h. NewItem runs on the query given at construction; every
// other operation on the query its caller passes. No locks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvaneDataInterface.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvanePlanTableData.h"
#include "model/plan/TNorvaneExtActivityItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneExtActivityData.cpp.
extern template class TNorvaneTableData<TNorvaneExtActivityItem>;
extern template class TNorvanePlanTableData<TNorvaneExtActivityItem>;

class TNorvaneExtActivityData final : public TNorvanePlanTableData<TNorvaneExtActivityItem>,
                                      public INorvaneProjectDataItem,
                                       public INorvaneExportUserData,
                                      public INorvaneUserResponsability {
 public:
  // q is the data module's own query (NewItem runs on it); it must outlive this object. Its
  // connection's dialect selects the full or the demo statements.
  explicit TNorvaneExtActivityData(db::Query& q);

  // Demo edition: moves StartDate and ReadyDate of the rows with a start date by days, in one UPDATE per column (NorvaneShiftDateColumnSQL);
  // nothing in the full edition. Raises db::DatabaseError.
  void ShiftTime(db::Query& q, int32_t days) override;

  // Writes, of the scheduler's results, StatisticsValid, StartDate, Ready and ReadyDate, those that
  // differ from what the row was read with, of every row not marked deleted whose StatisticsValid
  // is set (TNorvaneTableData::UpdateChangedOfSQL); categories := {NWLC_SCHEDULE} when one is
  // written.
  TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // The person's external activities (scenario rows included), with their project's name.
  std::string GetExportUserDataSQL(int32_t user) const override;
  // Hands the external activities that fromUser manages (in forProject when above 0) to toUser.
  // Empty when neither fromUser nor forProject is above 0.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;

  // Inserts an external activity of the project, managed by the person (under the group when
  // parent is given; inside the scenario when scenarioId > 0) at once and returns it, with a
  // certain estimate of 4/8/16 hours and 7.75 hours left, marked changed so that the next save
  // writes every column. No project, no manager or an empty name: returns nullptr and writes
  // nothing. Throws db::DatabaseError when the INSERT fails; nothing is added then.
  std::shared_ptr<INorvaneExtActivityItem> NewItem(const std::shared_ptr<INorvaneProjectsItem>& project,
                                                   const std::shared_ptr<INorvanePersonsItem>& manager,
                                                   const std::string& name,
                                                   const std::shared_ptr<INorvaneActGroupsItem>& parent,
                                                   int32_t scenarioId);

  // A placeholder row belonging to no table object (TNorvaneExtActivityItem::CreateDummy).
  static std::shared_ptr<INorvaneExtActivityItem> CreateDummy() { return TNorvaneExtActivityItem::CreateDummy(); }

 private:
  // The text in this object's dialect: without "quillon." in the demo edition.
  std::string InDialect(const std::string& fullText) const;

  std::vector<const TColumn*> calculatedParams_;
};

}  // namespace quillon
