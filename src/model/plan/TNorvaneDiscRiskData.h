#pragma once

// The table object of table DiscRisk: every discrete-risk row in memory (Items, keyed by
// DiscRiskId; a scenario row that shadows a main-plan row is held under the main-plan id), their
// reads (all of the main plan, one project's, one scenario's), the array UPDATEs of changed rows
// and of the scheduler's columns, NewItem and DeleteItem, the schema steps, the in-memory cascade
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
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneDiscRiskItem.h"
#include "model/plan/TNorvanePlanTableData.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneDiscRiskData.cpp.
extern template class TNorvaneTableData<TNorvaneDiscRiskItem>;
extern template class TNorvanePlanTableData<TNorvaneDiscRiskItem>;

class TNorvaneDiscRiskData final : public TNorvanePlanTableData<TNorvaneDiscRiskItem>,
                                   public INorvaneProjectDataItem,
                                   public INorvaneExportUserData,
                                   public INorvaneUserResponsability {
 public:
  // q is the data module's own query (NewItem runs on it); it must outlive this object. Its
  // connection's dialect selects the full or the demo statements.
  explicit TNorvaneDiscRiskData(db::Query& q);

  // Demo edition: moves ResolvedDate of every row by days, in one UPDATE per column (NorvaneShiftDateColumnSQL);
  // nothing in the full edition. Raises db::DatabaseError.
  void ShiftTime(db::Query& q, int32_t days) override;

  // Writes SimRiskResult, SimResultDate and SimResolvedDate of every row not marked deleted,
  // changed or not; categories := {NWLC_SCHEDULE} when there is such a row. Change marks stay.
  TNorvanePendingSave UpdateCalculatedSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories& categories) override;

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // The risks the person manages, with their project's name.
  std::string GetExportUserDataSQL(int32_t user) const override;
  // Hands the risks of fromUser (in forProject when above 0) to toUser. Empty when neither fromUser
  // nor forProject is above 0: such a statement would reach every risk.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;

  // Inserts a risk of the project managed by the person (under the group when parent is given;
  // inside the scenario when scenarioId > 0) at once and returns it. The new row holds the id, the
  // project, the name, the manager, the group, the scenario, its own id as ReplacesId (as the
  // database row does), probability 0 and type DISKRISK_CLOSED, and is not marked changed; the
  // database gives the other columns their defaults. No project or manager (or one whose id is not
  // above 0) or an empty name: returns nullptr and writes nothing. Throws db::DatabaseError when the
  // INSERT fails; nothing is added then.
  std::shared_ptr<INorvaneDiscRiskItem> NewItem(const std::shared_ptr<INorvaneProjectsItem>& project,
                                                const std::shared_ptr<INorvanePersonsItem>& manager,
                                                const std::string& name,
                                                const std::shared_ptr<INorvaneActGroupsItem>& parent,
                                                int32_t scenarioId);

  // DeleteItem (TNorvaneTableData): a row made inside a scenario alone, a main-plan row together
  // with its scenario copies; true when at least one row went (dependencies on the risk go with it
  // through their ON DELETE CASCADE).

  // The row of that id, or nullptr.
  std::shared_ptr<INorvaneDiscRiskItem> GetItem(int32_t id) const { return FindItem(id); }

 private:
  std::vector<const TColumn*> calculatedParams_;
};

}  // namespace quillon
