// The registry's deletions and its scenario operations: deletion records laid over the rows in
// memory, the in-memory cascade, undoing one change, applying and cloning a scenario.

#include <exception>
#include <thread>
#include <utility>

#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/db/Connection.h"
#include "core/data/NorvaneCascade.h"
#include "core/datamodule/TNorvaneDataModule_UserData.h"
#include "model/registry/TNorvaneDataRegistry.h"

namespace quillon {

namespace {

// The row of the table that a deletion record's type names; nullptr for any other type.
std::shared_ptr<INorvaneDataItem> FindRecordedRow(TNorvaneRegistryTables& t, TNorvaneScenarioDeletedItemType type,
                                                  int32_t id) {
  switch (type) {
    case NSDItemType_PROJECT: return t.NorvaneProjectsData->FindItem(id);
    case NSDItemType_ACTGROUP: return t.NorvaneActGroupsData->FindItem(id);
    case NSDItemType_ACT: return t.NorvaneActData->FindItem(id);
    case NSDItemType_EXTACT: return t.NorvaneExtActivityData->FindItem(id);
    case NSDItemType_MILESTONE: return t.NorvaneMilestonesData->FindItem(id);
    case NSDItemType_DISCRISK: return t.NorvaneDiscRiskData->FindItem(id);
    case NSDItemType_DEPENDENCY: return t.NorvaneDependenciesData->FindItem(id);
    case NSDItemType_SCHEDULERULE: return t.NorvaneScheduleRuleData->FindItem(id);
    case NSDItemType_NONE: break;
  }
  return nullptr;
}

// Deletes the recorded row in the database through its table object, on q.
void DeleteRecordedRow(TNorvaneRegistryTables& t, TNorvaneScenarioDeletedItemType type, int32_t id, db::Query& q) {
  switch (type) {
    case NSDItemType_PROJECT: t.NorvaneProjectsData->DeleteItem(t.NorvaneProjectsData->FindItem(id), &q); break;
    case NSDItemType_ACTGROUP: t.NorvaneActGroupsData->DeleteItem(t.NorvaneActGroupsData->FindItem(id), &q); break;
    case NSDItemType_ACT: t.NorvaneActData->DeleteItem(t.NorvaneActData->FindItem(id), &q); break;
    case NSDItemType_EXTACT: t.NorvaneExtActivityData->DeleteItem(t.NorvaneExtActivityData->FindItem(id), &q); break;
    case NSDItemType_MILESTONE: t.NorvaneMilestonesData->DeleteItem(t.NorvaneMilestonesData->FindItem(id), &q); break;
    case NSDItemType_DISCRISK: t.NorvaneDiscRiskData->DeleteItem(t.NorvaneDiscRiskData->FindItem(id), &q); break;
    case NSDItemType_DEPENDENCY:
      t.NorvaneDependenciesData->DeleteItem(t.NorvaneDependenciesData->FindItem(id), &q);
      break;
    case NSDItemType_SCHEDULERULE:
      t.NorvaneScheduleRuleData->DeleteItem(t.NorvaneScheduleRuleData->FindItem(id), &q);
      break;
    case NSDItemType_NONE: break;
  }
}

// Runs body for each row of the eight scenario-capable tables, in the fixed order Projects,
// ActGroups, Activities, ExtActivity, DiscRisk, Milestones, Dependencies, ScheduleRule, with the
// row's own id; stops when body returns true and returns whether it did.
template <class Body>
bool ForEachScenarioRow(const TNorvaneRegistryTables& t, const Body& body) {
  auto walk = [&body](const auto& table, auto ownId) {
    for (const auto& [id, row] : table.Items()) {
      if (body(row, ownId(*row))) return true;
    }
    return false;
  };
  return walk(*t.NorvaneProjectsData, [](const auto& r) { return r.GetPrjID(); }) ||
         walk(*t.NorvaneActGroupsData, [](const auto& r) { return r.GetActGrpId(); }) ||
         walk(*t.NorvaneActData, [](const auto& r) { return r.GetActId(); }) ||
         walk(*t.NorvaneExtActivityData, [](const auto& r) { return r.GetExtActId(); }) ||
         walk(*t.NorvaneDiscRiskData, [](const auto& r) { return r.GetDiscRiskId(); }) ||
         walk(*t.NorvaneMilestonesData, [](const auto& r) { return r.GetMilestoneId(); }) ||
         walk(*t.NorvaneDependenciesData, [](const auto& r) { return r.GetDependencyId(); }) ||
         walk(*t.NorvaneScheduleRuleData, [](const auto& r) { return r.GetScheduleRuleId(); });
}

template <class Row>
int32_t ReplacesIdOf(const Row& row) {
  if constexpr (requires { row.GetReplacesID(); }) {
    return row.GetReplacesID();
  } else {
    return row.GetReplacesId();
  }
}

template <class Row>
void SetReplacesIdOf(Row& row, int32_t value) {
  if constexpr (requires { row.SetReplacesID(value); }) {
    row.SetReplacesID(value);
  } else {
    row.SetReplacesId(value);
  }
}

template <class Row>
bool IsShadowedRow(const Row& row) {
  if constexpr (std::is_base_of_v<INorvaneCascadedItemInterface, Row>) {
    return row.IsShadowed();
  } else {
    const auto* cascaded = dynamic_cast<const INorvaneCascadedItemInterface*>(&row);
    return cascaded != nullptr && cascaded->IsShadowed();
  }
}

}  // namespace

// --- Deletion ---

template <class Table, class Item>
void TNorvaneDataRegistry::DeletePlanItem(Table& table, const std::shared_ptr<Item>& item, int32_t ownId,
                                          TNorvaneScenarioDeletedItemType itemType, TNorvaneWriteLogCategories stamp) {
  TNorvaneRegistryTables& t = Tables();
  db::Query& q = t.ADM->GetQuery();
  const int32_t level = GetScenarioLevel();
  if (level <= 0) {
    table.DeleteItem(item, &q);
  } else {
    bool shadowDelete = false;
    table.DeleteScenarioItem(q, level, ownId, shadowDelete);
    if (shadowDelete) {
      if (t.NorvaneScenarioDeletedData->NewItem(level, itemType, ownId) != nullptr) ApplyShadowDeletes(t, false);
    } else if (const auto cascaded = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(item)) {
      CascadeShadowDelete(t, cascaded);
    }
  }
  StampOn(t, stamp);
}

// The project deletion (TNorvaneDataRegistry.cpp) uses it in a scenario.
template void TNorvaneDataRegistry::DeletePlanItem(TNorvaneProjectsData&, const std::shared_ptr<INorvaneProjectsItem>&,
                                                   int32_t, TNorvaneScenarioDeletedItemType, TNorvaneWriteLogCategories);

void TNorvaneDataRegistry::DeleteActGroupsItem(const std::shared_ptr<INorvaneActGroupsItem>& Item) {
  DeletePlanItem(*Tables().NorvaneActGroupsData, Item, Item->GetActGrpId(), NSDItemType_ACTGROUP, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteActItem(const std::shared_ptr<INorvaneActItem>& Item) {
  DeletePlanItem(*Tables().NorvaneActData, Item, Item->GetActId(), NSDItemType_ACT, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteMilestonesItem(const std::shared_ptr<INorvaneMilestonesItem>& Item) {
  DeletePlanItem(*Tables().NorvaneMilestonesData, Item, Item->GetMilestoneId(), NSDItemType_MILESTONE,
                 {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteDiscRiskItem(const std::shared_ptr<INorvaneDiscRiskItem>& Item) {
  DeletePlanItem(*Tables().NorvaneDiscRiskData, Item, Item->GetDiscRiskId(), NSDItemType_DISCRISK, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteExtActivityItem(const std::shared_ptr<INorvaneExtActivityItem>& Item) {
  DeletePlanItem(*Tables().NorvaneExtActivityData, Item, Item->GetExtActId(), NSDItemType_EXTACT, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteDependenciesItem(const std::shared_ptr<INorvaneDependenciesItem>& Item) {
  DeletePlanItem(*Tables().NorvaneDependenciesData, Item, Item->GetDependencyId(), NSDItemType_DEPENDENCY,
                 {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteScheduleRuleItem(const std::shared_ptr<INorvaneScheduleRuleItem>& Item) {
  DeletePlanItem(*Tables().NorvaneScheduleRuleData, Item, Item->GetScheduleRuleId(), NSDItemType_SCHEDULERULE,
                 {NWLC_SCHEDULE});
}

void TNorvaneDataRegistry::DeleteCategoryItem(const std::shared_ptr<INorvaneCategoryItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneCategoryData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteHourCostItem(const std::shared_ptr<INorvaneHourCostItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneHourCostData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeletePersonsItem(const std::shared_ptr<INorvanePersonsItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvanePersonsData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteWorkTypeItem(const std::shared_ptr<INorvaneWorkTypeItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneWorkTypeData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteTempScenarioItem(const std::shared_ptr<INorvaneTempScenarioItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneTempScenarioData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_STRUCTURAL});
}

void TNorvaneDataRegistry::DeleteConfigurationSettingsItem(
    const std::shared_ptr<INorvaneConfigurationSettingsItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneConfigurationSettingsData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_STRUCTURAL});
}
void TNorvaneDataRegistry::DeleteProjectReportItem(const std::shared_ptr<INorvaneProjectReportItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneProjectReportsData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_REPORTS});
}
void TNorvaneDataRegistry::DeleteProjectReportElementItem(
    const std::shared_ptr<INorvaneProjectReportElementItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneProjectReportElementsData->DeleteItem(Item, &t.ADM->GetQuery());
  StampOn(t, {NWLC_REPORTS});
}
void TNorvaneDataRegistry::DeleteIntegrationDefItem(const std::shared_ptr<INorvaneIntegrationDefItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneIntegrationDefData->DeleteItem(Item, &t.ADM->GetQuery());
}
void TNorvaneDataRegistry::DeleteIntegrationInstanceItem(
    const std::shared_ptr<INorvaneIntegrationInstanceItem>& Item) {
  TNorvaneRegistryTables& t = Tables();
  t.NorvaneIntegrationInstanceData->DeleteItem(Item, &t.ADM->GetQuery());
}

// --- Deletion records and the in-memory cascade ---

void TNorvaneDataRegistry::ApplyShadowDeletes(TNorvaneRegistryTables& t, bool DeleteInDatabase) {
  const int32_t level = TScenarioMode::Instance().GetScenarioLevel();
  if (level <= 0) return;
  // A snapshot: applying a record never adds one, but marks records deleted as it goes.
  std::vector<std::shared_ptr<INorvaneScenarioDeletedItem>> records;
  for (const auto& [id, record] : t.NorvaneScenarioDeletedData->Items()) {
    if (record->GetTempScenarioId() == level && !record->GetIsDeleted()) records.push_back(record);
  }
  for (const auto& record : records) {
    const auto row = FindRecordedRow(t, record->GetItemType(), record->GetDeletedItemId());
    if (DeleteInDatabase) {
      if (row) DeleteRecordedRow(t, record->GetItemType(), record->GetDeletedItemId(), t.ADM->GetQuery());
      // Out of memory's play; the record itself stays in the database.
      record->SetIsDeleted(true);
    } else if (row) {
      row->SetIsDeleted(true);
      if (const auto cascaded = std::dynamic_pointer_cast<INorvaneCascadedItemInterface>(row)) {
        cascaded->SetShadowed(true);
        CascadeShadowDelete(t, cascaded);
      }
    } else {
      // The row was deleted in the main plan meanwhile: the record never applies again.
      record->SetIsDeleted(true);
    }
  }
}

void TNorvaneDataRegistry::CascadeShadowDelete(TNorvaneRegistryTables& t,
                                               const std::shared_ptr<INorvaneCascadedItemInterface>& Item) {
  const auto tables = t.ADM->GetRegisteredData();
  // Iterative and guarded against reference cycles (see NorvaneCascade.h).
  NorvaneCascadeDeletedItem(tables, Item);
}

// --- Scenario operations ---

void TNorvaneDataRegistry::RemoveScenarioShadow(const std::shared_ptr<INorvaneCascadedItemInterface>& Item) {
  if (!Item) return;
  TNorvaneRegistryTables& t = Tables();
  const int32_t level = GetScenarioLevel();
  const auto row = std::dynamic_pointer_cast<INorvaneDataItem>(Item);
  if (row && row->GetIsDeleted()) {
    const TNorvaneScenarioDeletedItemType type = TNorvaneScenarioDeletedData::GetDeletedItemType(Item);
    for (const auto& [id, record] : t.NorvaneScenarioDeletedData->Items()) {
      if (record->GetIsDeleted() || record->GetDeletedItemId() != Item->GetPrimaryId() ||
          record->GetTempScenarioId() != level || record->GetItemType() != type) {
        continue;
      }
      t.NorvaneScenarioDeletedData->DeleteItem(record, &t.ADM->GetQuery());
      record->SetIsDeleted(true);
      return;
    }
  }
  // One transaction on the main connection over the tables of Item's name; scenario mode only.
  TNorvaneDataModule_UserData(t.ADM).RemoveScenarioShadow(*Item);
}

bool TNorvaneDataRegistry::ApplyActiveScenarioToMainPlan() {
  const int32_t level = GetScenarioLevel();
  if (level <= 0) return true;
  TNorvaneRegistryTables& t = Tables();
  // Edits not yet saved are first saved into the scenario, so that a failed apply loses none of
  // them when it reloads (below). Nothing of the main plan is touched when this save fails.
  if (!t.ADM->UpdateAllData(false)) {
    LogPrint("ApplyActiveScenarioToMainPlan: the scenario's pending edits could not be saved; nothing applied",
             LogPrintLevel_Error);
    return false;
  }
  // The deletions and the save run in one transaction on the main connection, which the main query
  // and the sequential save use: the main plan takes the whole scenario or nothing of it.
  db::Connection& connection = t.ADM->GetQuery().GetConnection();
  bool started = false;
  bool applied = false;
  try {
    connection.StartTransaction();
    started = true;
    ApplyShadowDeletes(t, true);
    ForEachScenarioRow(t, [level](const auto& row, int32_t ownId) {
      const bool qualifies = !row->GetIsDeleted() && (IsShadowedRow(*row) || (row->GetScenarioId() == level &&
                                                                               ReplacesIdOf(*row) == ownId));
      if (qualifies) {
        row->SetIsUpdated(true);
        row->SetScenarioId(0);
        SetReplacesIdOf(*row, ownId);
      }
      return false;
    });
    TScenarioMode::Instance().SetScenarioLevel(0);
    applied = t.ADM->UpdateAllData(false);
    if (applied) connection.Commit();
  } catch (const std::exception& e) {
    LogPrint(std::string("Exception in ApplyActiveScenarioToMainPlan: ") + e.what(), LogPrintLevel_Error);
    applied = false;
  }
  if (applied) return true;
  if (started) {
    try {
      connection.Rollback();
    } catch (const std::exception& e) {
      LogPrint(std::string("ApplyActiveScenarioToMainPlan: rollback failed: ") + e.what(), LogPrintLevel_Error);
    }
  }
  // Memory is reloaded, not restored: the rows were re-pointed to the main plan, deletion records
  // dropped, rows marked deleted and change marks cleared by statements the rollback undid. Back in
  // the scenario, a full read makes memory match the database again, the pending edits included
  // (saved into the scenario above).
  TScenarioMode::Instance().SetScenarioLevel(level);
  try {
    if (!UpdateFromStorage(false)) {
      LogPrint("ApplyActiveScenarioToMainPlan: the scenario could not be read again", LogPrintLevel_Error);
    }
  } catch (const std::exception& e) {
    LogPrint(std::string("ApplyActiveScenarioToMainPlan: the scenario could not be read again: ") + e.what(),
             LogPrintLevel_Error);
  }
  return false;
}

void TNorvaneDataRegistry::CloneScenario(int32_t SourceScenarioID, int32_t TargetScenarioID) {
  TNorvaneRegistryTables& t = Tables();
  // One transaction on the main connection; scenario mode only.
  TNorvaneDataModule_UserData(t.ADM).CloneScenario(SourceScenarioID, TargetScenarioID);
  t.NorvaneActGroupsData->CloneScenarioMoveClonedChildren(t.ADM->GetQuery(), SourceScenarioID, TargetScenarioID);
  t.NorvaneScenarioDeletedData->CloneScenario(t.ADM->GetQuery(), SourceScenarioID, TargetScenarioID);
}

bool TNorvaneDataRegistry::ActiveScenarioAffectsSchedule() const {
  const int32_t level = GetScenarioLevel();
  if (level <= 0) return false;
  return ForEachScenarioRow(Tables(), [level](const auto& row, int32_t) {
    return IsShadowedRow(*row) || (row->GetScenarioId() == level && !row->GetIsDeleted());
  });
}

}  // namespace quillon
