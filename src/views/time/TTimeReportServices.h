#pragma once

// What the time pages reach outside themselves, as replaceable hooks: the clock, the logged-in
// person and their rights, the week layout the person chose, scenario mode, the database-wide
// billable switch, the usage log, the named application events, and the parts other pages or
// engineers own (the description overlay, the activity edit dialog). TimeReportDefaultServices
// fills every hook with the program's own service; tests replace single hooks.
//
// Optional hooks (empty: the feature is off, nothing happens):
// - ShowDescriptionOverlay: the description overlay for a node at a global point; Done runs when
//   the overlay closed after it saved a change. The shell sets it once the overlay exists.
// - EditActivity: the activity edit dialog (modal; it saves what it changed).
//
// Threads: every hook is called on the main thread.

#include <QPoint>

class QWidget;

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/DateTime.h"
#include "core/usage/TQuillonUIEvent.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvanePersonsItem;
class INorvaneDataStore;

struct TTimeReportServices {
  std::function<TDateTime()> Now;
  // True when the person's weeks begin on Sunday.
  std::function<bool()> SundayWeeks;
  std::function<bool()> ServiceLogin;
  // The logged-in person; null for a service login.
  std::function<std::shared_ptr<INorvanePersonsItem>()> CurrentUser;
  std::function<bool()> ScenarioMode;
  // The database-wide "UseBillable".
  std::function<bool()> UseBillable;
  // True: a running stopwatch pulses once, not continuously.
  std::function<bool()> TimerPulseOff;
  std::function<void(TQuillonUIEvent)> LogEvent;
  std::function<void(std::string_view Name, int32_t Argument)> FireNamedEvent;

  // --- Optional ---
  std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint GlobalPoint, std::function<void()> Done)>
      ShowDescriptionOverlay;
  std::function<void(const std::shared_ptr<INorvanePTNode>& Activity, const std::shared_ptr<INorvaneDataStore>& DR,
                     QWidget* Parent)>
      EditActivity;

  // Derived questions.
  int32_t CurrentUserId() const;
  bool CurrentUserIsDeveloper() const;
  bool CurrentUserIsTeam() const;
};

// Every required hook filled with the program's service; the activity dialog as EditActivity.
TTimeReportServices TimeReportDefaultServices();
// Fills the required hooks Services left empty.
void FillTimeReportServices(TTimeReportServices& Services);

}  // namespace quillon
