/*
 * Builds the table of hooks through which the board page reaches the login, the scenario level,
 * the clock and the project dialogs. The hooks ask the program at the moment they are called and
 * keep no answers, so a later login or level change is seen. Those that need the data store hold a
 * shared pointer to it, which keeps it alive as long as any copy of the table exists.
 */
#include "views/board/page/TZephraPageServices.h"

#include "core/GlobalCallbacks.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/plan/NorvaneActGroupDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "scheduling/NorvaneProjectActions.h"

namespace quillon {

TZephraPageServices ZephraDefaultServices(std::shared_ptr<INorvaneDataStore> DR)
{
  TZephraPageServices s;
  s.Rights = [] {
    TZephraRights r;
    r.ServiceLogin = IsServiceLogin();
    r.Admin = CurrentUserIsAdmin();
    r.Manager = CurrentUserIsManager();
    // Needs ServiceLogin set above: under a service login the person stays null, and the flags
    // alone carry the rights.
    r.User = r.ServiceLogin ? nullptr : GetCurrentUser();
    return r;
  };
  s.ScenarioLevel = [] { return GetScenarioLevel(); };
  s.SetScenarioLevel = [](int32_t Level) { SetScenarioLevel(Level); };
  s.Today = [] { return GetToday(); };
  s.HoursSinceDayStart = [] { return GetHoursSinceDayStart(); };
  s.FireNamedEvent = [](std::string_view Name, int32_t Argument) { CallGlobalCallback(Name, Argument); };
  // Copied into the dialog hooks and run when a dialog opens, so each dialog gets the person
  // logged in then, or null for a service login.
  const auto user = [] { return IsServiceLogin() ? nullptr : GetCurrentUser(); };
  s.CreateProjectDialog = [DR, user](const std::shared_ptr<INorvanePTNode>& Category,
                                     const TNorvaneProjectDialogOpenImport& Import) {
    return NorvaneProjectDialog_ShowCreateDialog(Category, DR, user(), Import);
  };
  s.CloneProjectDialog = [DR, user](const std::shared_ptr<INorvanePTProjectNode>& Project,
                                    const TNorvaneProjectDialogExportTemplate& Export) {
    return NorvaneProjectDialog_ShowCloneDialog(Project, DR, user(), Export);
  };
  s.EditProjectDialog = [DR, user](const std::shared_ptr<INorvanePTProjectNode>& Project, bool AllowDelete) {
    NorvaneProjectDialog_ShowEditDialog(Project, DR, user(), AllowDelete);
  };
  s.CreateGroupDialog = [DR, user](const std::shared_ptr<INorvanePTNode>& Project,
                                   const std::shared_ptr<INorvanePTNode>& ParentGroup,
                                   const TNorvanePTOnAddNewCallback& OnNodeAdded) {
    NorvaneActGroupDialog_ShowCreateDialog(Project, ParentGroup, DR, user(), OnNodeAdded);
  };
  s.CloneProject = [DR](const std::shared_ptr<INorvanePTProjectNode>& Source,
                        const std::shared_ptr<INorvanePTProjectNode>& Target) {
    return NorvaneProjectActions_CloneProject(Source, Target, DR);
  };
  // The optional hooks are still empty here, DemoEdition is false and LocalConfig null; the caller
  // sets them on the returned table.
  return s;
}

}  // namespace quillon
