#pragma once

// What the home page reaches outside itself, as replaceable hooks. HomeDefaultServices fills every
// hook the program has with its own service; tests replace single hooks.
//
// Slots other pages fill (the shell sets them when it has them; an empty slot switches the feature
// off, never crashes):
// - ShowDescriptionOverlay: the description overlay of a plan item (a right click on an attention
//   row's symbol, a latest-updates picture, an activity or deadline in a calendar). Empty: nothing
//   opens.
// - ActUpdateNeed: the activity-status page's urgency of an activity's status update, which orders
//   the attention panel's activities. Empty: every activity counts the same (then name order).
//
// Threads: every hook is called on the main thread.

#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/DateTime.h"

class QWidget;

namespace quillon {

class INorvaneActItem;
class INorvaneDataStore;
class INorvanePTNode;
class INorvanePTActNode;
class INorvanePTMilestoneNode;
class INorvanePTExtActivityNode;
class INorvanePTDiscRiskNode;

struct TQuillonHomeServices {
  // --- Clock and settings ---
  // Today without time of day, and now.
  std::function<TDateTime()> Today;
  std::function<TDateTime()> Now;
  std::function<double()> HoursSinceDayStart;
  // The per-user first day of the week: 7 means weeks begin on Sunday, anything else Monday.
  std::function<int32_t()> UsedFirstDayOfWeek;
  // The web-service host the news links must point at (empty: no link opens).
  std::function<QString()> NewsHost;

  // --- Events and outside actions ---
  std::function<void(std::string_view Name, int32_t Argument)> FireNamedEvent;
  // Opens Url in the browser (after the page checked it).
  std::function<void(const QString& Url)> OpenUrl;

  // --- Dialogs the rows open; each answers once it is closed ---
  // The activity status form; 1 when the user confirmed it.
  std::function<int(QWidget* Parent, const std::shared_ptr<INorvanePTActNode>& Node,
                    const std::shared_ptr<INorvaneDataStore>& DR)>
      ShowActivityReport;
  std::function<void(QWidget* Parent, const std::shared_ptr<INorvanePTMilestoneNode>& Node,
                     const std::shared_ptr<INorvaneDataStore>& DR)>
      EditMilestone;
  std::function<void(QWidget* Parent, const std::shared_ptr<INorvanePTExtActivityNode>& Node,
                     const std::shared_ptr<INorvaneDataStore>& DR)>
      EditExtActivity;
  std::function<void(QWidget* Parent, const std::shared_ptr<INorvanePTDiscRiskNode>& Node,
                     const std::shared_ptr<INorvaneDataStore>& DR)>
      EditDiscRisk;

  // --- Slots filled by other pages (empty: off) ---
  // Shows the description overlay of Node at WindowPoint (window coordinates); Refresh (may be
  // empty) runs after an edit made from the overlay.
  std::function<void(const std::shared_ptr<INorvanePTNode>& Node, std::function<void()> Refresh, QPointF WindowPoint)>
      ShowDescriptionOverlay;
  // The urgency of an activity's status update; lower sorts first.
  std::function<float(const INorvaneActItem& Act)> ActUpdateNeed;
};

// Every hook the program has filled with its own service.
TQuillonHomeServices HomeDefaultServices();

}  // namespace quillon
