/*
 * Connects the home page's hooks to the program's own clock, event, browser and dialog functions.
 * Each hook is a lambda that captures nothing and calls its service only when the page uses it, so
 * a caller can replace single hooks in the returned struct without affecting the rest.
 */
#include "views/home/TQuillonHomeServices.h"

#include "core/Clock.h"
#include "core/GlobalCallbacks.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "widgets/OpenUrlUtil.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon {

// ShowDescriptionOverlay and ActUpdateNeed are not set here and stay empty, so a caller must test
// them before a call: calling an empty std::function throws std::bad_function_call.
TQuillonHomeServices HomeDefaultServices()
{
  TQuillonHomeServices services;
  services.Today = [] { return GetToday(); };
  services.Now = [] { return quillon::Now(); };
  services.HoursSinceDayStart = [] { return GetHoursSinceDayStart(); };
  // 0 is not 7, so weeks begin on Monday.
  services.UsedFirstDayOfWeek = [] { return int32_t(0); };
  services.NewsHost = [] { return QString(); };
  services.FireNamedEvent = [](std::string_view Name, int32_t Argument) { CallGlobalCallback(Name, Argument); };
  services.OpenUrl = [](const QString& Url) { OpenUrlUtil_OpenUrl(Url); };
  services.ShowActivityReport = [](QWidget* Parent, const std::shared_ptr<INorvanePTActNode>& Node,
                                   const std::shared_ptr<INorvaneDataStore>& DR) {
    return ShowActivityReportForm(Parent, Node, DR);
  };
  // The widget argument is unnamed because the dialog function takes no parent. GetCurrentUser()
  // runs at each call, so the dialog gets the user of that moment, not the one present when the
  // hooks were filled.
  services.EditMilestone = [](QWidget*, const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                              const std::shared_ptr<INorvaneDataStore>& DR) {
    NorvaneMilestoneDialog_ShowEditDialog(Node, DR, GetCurrentUser(), false);
  };
  services.EditExtActivity = [](QWidget*, const std::shared_ptr<INorvanePTExtActivityNode>& Node,
                                const std::shared_ptr<INorvaneDataStore>& DR) {
    NorvaneExtActDialog_ShowEditDialog(Node, DR, GetCurrentUser(), false);
  };
  services.EditDiscRisk = [](QWidget*, const std::shared_ptr<INorvanePTDiscRiskNode>& Node,
                             const std::shared_ptr<INorvaneDataStore>& DR) {
    NorvaneDiscRiskDialog_ShowEditDialog(Node, DR, GetCurrentUser(), false);
  };
  return services;
}

}  // namespace quillon
