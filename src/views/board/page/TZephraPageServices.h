#pragma once

// What the planning-board page reaches outside itself, as replaceable hooks: the rights of the
// logged-in person, the scenario level, the clock, the named application events, the project
// dialogs behind the top buttons and the project cloning. ZephraDefaultServices fills every hook
// with the program's own service; tests replace single hooks.
//
// Parts the program may not have (the scenario list and new-scenario dialog, template import and
// export, the description overlay of a tree row) are hooks the shell sets when it has them; an
// empty hook switches the feature off: the scenario button then does nothing outside scenario
// mode, the create dialog offers no import, the clone dialog no export, a mouse-up on the tree
// nothing.
//
// Threads: every hook is called on the main thread.

#include <QPoint>
#include <QPointF>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/DateTime.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

class QTreeView;
class QWidget;

namespace quillon {

class INorvaneDataStore;
class TNorvaneLocalConfig;
class INorvanePersonsItem;

// The logged-in person as the page's rights see it. A service login counts as administrator and
// manager and has no person (User null).
struct TZephraRights {
  bool ServiceLogin = false;
  bool Admin = false;
  bool Manager = false;
  std::shared_ptr<INorvanePersonsItem> User;
};

struct TZephraPageServices {
  // --- Rights, scenario, clock, events ---
  std::function<TZephraRights()> Rights;
  // 0: the main plan; above 0: the scenario shown (scenario mode).
  std::function<int32_t()> ScenarioLevel;
  std::function<void(int32_t Level)> SetScenarioLevel;
  std::function<TDateTime()> Today;
  std::function<double()> HoursSinceDayStart;
  std::function<void(std::string_view Name, int32_t Argument)> FireNamedEvent;
  // The demo edition: no live view, no scenario mode.
  bool DemoEdition = false;
  // The per-user settings the board's display tools read and write (not owned; null: the dark
  // background and the symbol style live in memory only).
  TNorvaneLocalConfig* LocalConfig = nullptr;

  // --- Project dialogs and actions (the top buttons) ---
  // Answers the new project's id (0 or below: nothing made).
  std::function<int32_t(const std::shared_ptr<INorvanePTNode>& Category, const TNorvaneProjectDialogOpenImport& Import)>
      CreateProjectDialog;
  std::function<int32_t(const std::shared_ptr<INorvanePTProjectNode>& Project,
                        const TNorvaneProjectDialogExportTemplate& Export)>
      CloneProjectDialog;
  std::function<void(const std::shared_ptr<INorvanePTProjectNode>& Project, bool AllowDelete)> EditProjectDialog;
  std::function<void(const std::shared_ptr<INorvanePTNode>& Project, const std::shared_ptr<INorvanePTNode>& ParentGroup,
                     const TNorvanePTOnAddNewCallback& OnNodeAdded)>
      CreateGroupDialog;
  // Copies the plan of Source into the empty Target and saves; false when an item could not be
  // copied or the save failed (what was copied stays, marked for the next save).
  std::function<bool(const std::shared_ptr<INorvanePTProjectNode>& Source,
                     const std::shared_ptr<INorvanePTProjectNode>& Target)>
      CloneProject;

  // --- Optional parts (empty: off) ---
  TNorvaneProjectDialogOpenImport ImportTemplate;
  TNorvaneProjectDialogExportTemplate ExportTemplate;
  // Shows the list of temporary scenarios to open one (the page owns nothing of it afterwards).
  std::function<void(QWidget* Parent)> OpenScenarioModeFrame;
  // The new-scenario dialog; answers the new scenario's id, 0 when none.
  std::function<int32_t(QWidget* Parent)> NewScenarioDialog;
  // The description overlay of the tree row under a mouse-up; Done runs after the overlay changed
  // the row.
  std::function<void(QTreeView* Tree, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPointF Point,
                     std::function<void()> Done)>
      ShowDescriptionOverlay;
  // The description overlay of a symbol on the board, at a global screen position; Done runs after
  // the overlay changed the item.
  std::function<void(const std::shared_ptr<INorvanePTNode>& Node, QPoint GlobalPosition, std::function<void()> Done)>
      ShowNodeDescriptionOverlay;
};

// Every required hook filled with the program's service over DR.
TZephraPageServices ZephraDefaultServices(std::shared_ptr<INorvaneDataStore> DR);

}  // namespace quillon
