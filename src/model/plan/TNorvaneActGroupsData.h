#pragma once

// Table object of table ActGroups: the activity groups of the projects, nested to any depth.
// Deleting a project deletes its groups and deleting a group its sub-groups and everything under
// them, in the database (ON DELETE CASCADE); in memory CascadeMarkDeleted marks the groups of a
// deleted project and the direct sub-groups of a deleted group, and the registry passes each on.
//
// Reads, array saves, schema steps and the scenario copies come from the shared plan-table base
// (TNorvanePlanTableData.h); this class adds NewItem and the re-pointing of cloned children.

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/INorvaneDataInterface.h"
#include "core/db/Query.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneActGroupsItem.h"
#include "model/plan/TNorvanePlanTableData.h"

namespace quillon {

// The table machinery for these rows is compiled once, in TNorvaneActGroupsData.cpp.
extern template class TNorvaneTableData<TNorvaneActGroupsItem>;
extern template class TNorvanePlanTableData<TNorvaneActGroupsItem>;

class TNorvaneActGroupsData final : public TNorvanePlanTableData<TNorvaneActGroupsItem>,
                                    public INorvaneProjectDataItem {
 public:
  // q: the data module's own query, on which NewItem runs; it must outlive this object.
  explicit TNorvaneActGroupsData(db::Query& q);

  int32_t ReadProjectData(db::Query& q, int32_t prjId) override;

  // Inserts a group of that name in the project, under parent (or directly under the project when
  // parent is null), inside scenario scenarioId when above 0. The row gets PrjId, GrpName and
  // ParentId through its setters, so the next save writes it once more; ScenarioId is the given
  // scenario and ReplacesId stays 0 in memory. An empty name or no project: no row, nothing
  // inserted. Main thread. Throws db::DatabaseError.
  std::shared_ptr<INorvaneActGroupsItem> NewItem(const std::string& grpName,
                                                 const std::shared_ptr<INorvaneProjectsItem>& project,
                                                 const std::shared_ptr<INorvaneActGroupsItem>& parent,
                                                 int32_t scenarioId);

  // Deletes the group at once (with its scenario copies when it is a main-plan group); the
  // database deletes what hangs under it. See TNorvaneTableData::DeleteItem.
  bool DeleteItem(const std::shared_ptr<INorvaneActGroupsItem>& item, db::Query* q) {
    return TNorvanePlanTableData::DeleteItem(item, q);
  }

  // After a clone of scenario source into target (the data module's CloneScenario over every table
  // object), moves the ParentId of every row of the target scenario in actgroups, activities,
  // extactivity, milestones and discrisk that names a group created inside the source scenario to
  // that group's clone, through the mapping this object's CloneScenario recorded (see
  // TNorvanePlanCloneIds.h). Rows whose parent is a main-plan group or none are not touched; rows in
  // memory are not touched (the caller reloads). Nothing happens for ids not above 0 or when this
  // object recorded no clone from source to target. Main thread. Throws db::DatabaseError.
  void CloneScenarioMoveClonedChildren(db::Query& q, int32_t sourceScenarioId, int32_t targetScenarioId);
};

}  // namespace quillon
