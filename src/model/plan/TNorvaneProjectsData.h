#pragma once

// Table object of table Projects: one row per project of the portfolio. Every other plan table
// refers to a project by PrjId, so deleting a project deletes, in the database, everything that
// belongs to it (ON DELETE CASCADE).
//
// Reads, array saves, schema steps and the scenario copies come from the shared plan-table base
// (TNorvanePlanTableData.h); this class adds NewItem and the user-data hooks. Nothing hangs on
// another row in this table, so CascadeMarkDeleted marks nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataInterface.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvanePlanTableData.h"
#include "model/plan/TNorvaneProjectsItem.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneProjectsData.cpp.
extern template class TNorvaneTableData<TNorvaneProjectsItem>;
extern template class TNorvanePlanTableData<TNorvaneProjectsItem>;

class TNorvaneProjectsData final : public TNorvanePlanTableData<TNorvaneProjectsItem>,
                                   public INorvaneProjectDataItem,
                                   public INorvaneExportUserData,
                                   public INorvaneUserResponsability {
 public:
  // q: the data module's own query, on which NewItem runs; it must outlive this object.
  explicit TNorvaneProjectsData(db::Query& q);

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // Inserts a project administered by that person at once, inside scenario scenarioId when above 0;
  // the row's fields are set directly (Administrator, ModelView_Zoom 1.0, ScenarioId, ReplacesId its
  // own id), so it stays unchanged and the next save does not write it. No administrator: no row,
  // nothing inserted (logged). Main thread. Throws db::DatabaseError.
  std::shared_ptr<INorvaneProjectsItem> NewItem(const std::shared_ptr<INorvanePersonsItem>& administrator,
                                                int32_t scenarioId);

  // Deletes the project at once (with its scenario copies when it is a main-plan project); see
  // TNorvaneTableData::DeleteItem.
  bool DeleteItem(const std::shared_ptr<INorvaneProjectsItem>& item, db::Query* q) {
    return TNorvanePlanTableData::DeleteItem(item, q);
  }

  // "SELECT administrator, prjname, description, prjstatus, lastinfoupdate, lastmodelupdate FROM
  // quillon.Projects WHERE administrator = <user>;"
  std::string GetExportUserDataSQL(int32_t user) const override;
  // "UPDATE quillon.Projects SET Administrator = <to> WHERE Administrator = <from> AND PrjId = <project>;"
  // with the conditions that apply (from above 0, project above 0); empty when neither does.
  std::string GetReassignResponsibilitiesSQL(int32_t fromUser, int32_t forProject, int32_t toUser) const override;
};

}  // namespace quillon
