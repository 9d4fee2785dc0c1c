// Filling a template's sections from the registry for an export. The sections hold the registry's
// own rows; nothing in the registry changes.

#include <algorithm>

#include "model/registry/INorvaneModelStore.h"
#include "scheduling/NorvaneProjectActions.h"
#include "settings/templates/TTemplateFileData.h"

namespace quillon {

// The test is by id among the non-null rows, so a repeated call with the same id adds nothing
// more.
void TTemplateHourCosts::AddIfNotPresent(int32_t HourCostId, const INorvaneModelStore& DR) {
  if (std::any_of(HourCostItems.begin(), HourCostItems.end(),
                  [&](const auto& h) { return h && h->GetHourCostId() == HourCostId; }))
    return;
  // An id the registry gives no row for adds nothing and reports nothing.
  if (auto h = DR.GetHourCostItem(HourCostId)) HourCostItems.push_back(h);
}

// The child goes in before its parent: with 7 under 3 and 3 a root, an empty list becomes 7, 3.
void TTemplateWorkTypes::AddIfNotPresent(int32_t WorkTypeId, const INorvaneModelStore& DR) {
  // Climbs from the work type to its root; a type already present stops the climb, and so does a
  // loop of parents (at most as many steps as the registry has work types).
  size_t steps = DR.GetWorkTypeList().size() + 1;
  // A parent of 0 or less marks a root and ends the climb.
  while (WorkTypeId > 0 && steps-- > 0) {
    if (GetWorkTypeItemFromArray(WorkTypeId, WorkTypeItems)) return;
    auto w = DR.GetWorkTypeItem(WorkTypeId);
    // An id unknown to the registry ends the climb; the rows added so far stay.
    if (!w) return;
    WorkTypeItems.push_back(w);
    WorkTypeId = w->GetParent();
  }
}

// Project must not be null, as its id is read at once; AddProjectToExport tests it first.
void TTemplateProject::InitProjectExportData(const std::shared_ptr<INorvaneProjectsItem>& Project,
                                             const INorvaneModelStore& DR) {
  ProjectItem = Project;
  const int32_t prjId = Project->GetPrjID();
  auto take = [prjId](const auto& list, auto& out) {
    // Clearing first lets the same object be filled again without keeping rows of an earlier
    // project.
    out.clear();
    for (const auto& item : list)
      if (item && !item->GetIsDeleted() && item->GetPrjId() == prjId) out.push_back(item);
  };
  take(DR.GetActGroupsList(), ActGroupItems);
  take(DR.GetActList(), ActItems);
  take(DR.GetExtActivityList(), ExtActItems);
  take(DR.GetMilestonesList(), MilestoneItems);
  take(DR.GetDiscRiskList(), DiscRiskItems);
  take(DR.GetDependenciesList(), DependencyItems);
}

// Must run after InitProjectExportData: both arrays are sized to ActItems and matched to it by
// index, so a later change to that list would pair estimates with the wrong rows.
void TTemplateProject::CalcTimeEstimates(INorvaneModelStore& DR) {
  CalcTimeEstP1.assign(ActItems.size(), 0.0f);
  CalcTimeEstP2.assign(ActItems.size(), 0.0f);
  auto* store = dynamic_cast<INorvaneDataStore*>(&DR);
  for (size_t i = 0; i < ActItems.size(); ++i) {
    // Other estimate types keep 0 here, and WriteProject takes their stored figures instead.
    if (!ActItems[i] || ActItems[i]->GetTimeEst_Type() != ACTRISKTYPE_GAMMA) continue;
    NorvaneProjectActions_GetTimeEstimate(*ActItems[i], store, CalcTimeEstP1[i], CalcTimeEstP2[i]);
  }
}

// The ids come in order of first use, without repeats: acts with work types 5, 2, 5 give 5, 2.
std::vector<int32_t> TTemplateProject::GetUsedWorkTypes() const {
  std::vector<int32_t> ids;
  for (const auto& a : ActItems)
    if (a && std::find(ids.begin(), ids.end(), a->GetWorkTypeId()) == ids.end()) ids.push_back(a->GetWorkTypeId());
  return ids;
}

// The scan does not stop at a match, so with duplicate ids the last row wins; null means no match.
std::shared_ptr<INorvaneWorkTypeItem> GetWorkTypeItemFromArray(
    int32_t WorkTypeId, const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& WorkTypeItems) {
  std::shared_ptr<INorvaneWorkTypeItem> found;
  for (const auto& w : WorkTypeItems)
    if (w && w->GetWorkTypeId() == WorkTypeId) found = w;
  return found;
}

// Works one generation at a time: ids 7 and 5, both under 3, give 7, 5, 3, the shared parent once.
std::vector<std::shared_ptr<INorvaneWorkTypeItem>> LookupWorkTypesItemsAndParents(
    const std::vector<int32_t>& WorkTypeId, const std::vector<std::shared_ptr<INorvaneWorkTypeItem>>& TemplateWorkTypeItems) {
  std::vector<std::shared_ptr<INorvaneWorkTypeItem>> result;
  std::vector<int32_t> seen = WorkTypeId;
  std::vector<int32_t> generation = WorkTypeId;
  while (!generation.empty()) {
    const size_t first = result.size();
    // An id without a row leaves a null in the result, so callers must test each element.
    for (int32_t id : generation) result.push_back(GetWorkTypeItemFromArray(id, TemplateWorkTypeItems));
    generation.clear();
    for (size_t i = first; i < result.size(); ++i) {
      if (!result[i]) continue;
      const int32_t parent = result[i]->GetParent();
      // Testing against every id queued so far also ends a loop of parents.
      if (parent > 0 && std::find(seen.begin(), seen.end(), parent) == seen.end()) {
        seen.push_back(parent);
        generation.push_back(parent);
      }
    }
  }
  return result;
}

void TTemplateFileData::AddCategoriesToExport(const INorvaneModelStore& DR) {
  Categories = std::make_unique<TTemplateCategories>();
  Categories->CategoryItems = DR.GetCategoryList();
}

void TTemplateFileData::AddHourCostsToExport(const INorvaneModelStore& DR) {
  HourCosts = std::make_unique<TTemplateHourCosts>();
  HourCosts->HourCostItems = DR.GetHourCostList();
}

void TTemplateFileData::AddWorkTypesToExport(const INorvaneModelStore& DR) {
  WorkTypes = std::make_unique<TTemplateWorkTypes>();
  WorkTypes->WorkTypeItems = DR.GetWorkTypeList();
}

void TTemplateFileData::AddProjectToExport(const std::shared_ptr<INorvaneProjectsItem>& ProjectItem,
                                           INorvaneModelStore& DR) {
  // A null project leaves the sections as they were.
  if (!ProjectItem) return;
  Project = std::make_unique<TTemplateProject>();
  Project->InitProjectExportData(ProjectItem, DR);
  Project->CalcTimeEstimates(DR);
  // Work types added earlier are kept and added to; calling AddWorkTypesToExport afterwards would
  // replace the list.
  if (!WorkTypes) WorkTypes = std::make_unique<TTemplateWorkTypes>();
  for (const auto& a : Project->ActItems) WorkTypes->AddIfNotPresent(a->GetWorkTypeId(), DR);
}

}  // namespace quillon
