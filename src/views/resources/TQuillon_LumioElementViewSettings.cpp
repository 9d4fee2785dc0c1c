/*
 * Gives bars their project colours: the list is rebuilt from the registry's active projects and
 * then searched by project id, so a colour asked for before the list has been prepared comes back
 * grey.
 */
#include "views/resources/TQuillon_LumioElementViewSettings.h"

#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {

void TQuillon_LumioElementViewSettings::PrepareProjectColor(const INorvaneModelStore& Store) {
  PrjColorList.clear();
  int32_t position = 0;
  for (const auto& project : Store.GetProjectsList()) {
    if (!project || project->GetPrjStatus() != PRJSTATUS_ACTIVE) continue;
    PrjColorList.push_back({project->GetPrjID(), ColorFromIndex(position, 0, 0.3, 0.5)});
    // Counts only the projects taken: with an inactive project between two active ones, the second
    // active one gets index 1, not 2.
    ++position;
  }
}

uint32_t TQuillon_LumioElementViewSettings::GetProjectColor(int32_t Id) const {
  for (const TQuillon_LumioElementIdColorPair& pair : PrjColorList)
    if (pair.Id == Id) return pair.Color;
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig().ColorQZK_Grey;
}

}  // namespace quillon
