/*
 * Supplies the time pages with their surroundings, such as the clock, login, settings and event
 * log, as replaceable functions. FillTimeReportServices gives empty slots a default that reads the
 * program's global state, and the three member functions answer questions about the current user
 * from those slots.
 */
#include "views/time/TTimeReportServices.h"

#include "core/Clock.h"
#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/activity/NorvaneActivityDialog.h"

namespace quillon {

// Returns 0 both for a service login and when nobody is logged in. Unset functions are tolerated,
// so this works before FillTimeReportServices has run.
int32_t TTimeReportServices::CurrentUserId() const
{
  if (ServiceLogin && ServiceLogin()) return 0;
  const auto person = CurrentUser ? CurrentUser() : nullptr;
  return person ? person->GetPersonID() : 0;
}

bool TTimeReportServices::CurrentUserIsDeveloper() const
{
  if (ServiceLogin && ServiceLogin()) return false;
  const auto person = CurrentUser ? CurrentUser() : nullptr;
  return person && person->GetDeveloper();
}

// Doesn't ask ServiceLogin, unlike the two functions above; the person's own flag decides, and no
// person means false.
bool TTimeReportServices::CurrentUserIsTeam() const
{
  const auto person = CurrentUser ? CurrentUser() : nullptr;
  return person && person->GetTeam();
}

// EditActivity is set here and not in FillTimeReportServices, so a caller who brings his own set
// without it keeps it empty.
TTimeReportServices TimeReportDefaultServices()
{
  TTimeReportServices s;
  FillTimeReportServices(s);
  s.EditActivity = [](const std::shared_ptr<INorvanePTNode>& Activity, const std::shared_ptr<INorvaneDataStore>& DR,
                      QWidget* Parent) {
    // Nodes that are not activities fail the cast, and nothing opens.
    if (auto act = std::dynamic_pointer_cast<INorvanePTActNode>(Activity))
      NorvaneActivityDialog_ShowEditDialog(act, DR, GetCurrentUser(), false, Parent);
  };
  return s;
}

// Slots that are already set stay as they are, so a second call changes nothing. The defaults read
// their source at each call, and a changed setting takes effect without refilling.
void FillTimeReportServices(TTimeReportServices& s)
{
  if (!s.Now) s.Now = [] { return quillon::Now(); };
  if (!s.SundayWeeks) s.SundayWeeks = [] { return GetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK); };
  if (!s.ServiceLogin) s.ServiceLogin = [] { return IsServiceLogin(); };
  if (!s.CurrentUser) s.CurrentUser = [] { return GetCurrentUser(); };
  if (!s.ScenarioMode) s.ScenarioMode = [] { return IsScenarioMode(); };
  if (!s.UseBillable) s.UseBillable = [] { return SystemConfigValue(NSCV_UseBillable).ValueAsBoolean; };
  if (!s.TimerPulseOff) s.TimerPulseOff = [] { return GetGlobalState(NorvaneGlobalState_TIMERPULSEANIMATION); };
  if (!s.LogEvent) s.LogEvent = [](TQuillonUIEvent Event) { LogUIEvent(Event); };
  if (!s.FireNamedEvent) s.FireNamedEvent = [](std::string_view Name, int32_t Argument) { CallGlobalCallback(Name, Argument); };
}

}  // namespace quillon
