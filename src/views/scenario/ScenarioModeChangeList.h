#pragma once

// The active scenario's changes against the main plan: one row per project, group, activity,
// milestone, external activity, discrete risk, dependency or schedule rule the scenario changed
// (IsShadowed), deleted (IsShadowed and IsDeleted) or created (its ScenarioId is the scenario level
// and it is not deleted). ScenarioModeChangeList_Collect makes the rows with their texts, symbols
// and state, sorted: schedule rules first, then each project's block (the project, the rows under
// its root by kind, then those of each group by group id), names case-insensitive for a to z.
// TScenarioModeChangeList shows them; the scenario page reads the Element of selected rows to undo
// changes and to find a change's project.
//
// Main thread only. Reads the registry and the project tree; writes nothing. A person missing from
// the registry (an unassigned element) shows as "-" where initials stand.

#include <QPoint>
#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "views/tree/NorvaneTreeViewIcons.h"

namespace quillon {

class INorvaneCascadedItemInterface;
class INorvaneDataItem;
class INorvaneModelStore;
class INorvanePTNode;

// The state of a change; also the picture of the icon store's list "ScenarioIcons16".
enum class TScenarioModeChangeState : uint8_t { Changed = 0, Deleted = 1, Created = 2 };

struct TScenarioModeChangeListItemInfo {
  QString ElementName;
  QString ElementInfo;
  QString ElementHint;
  TScenarioModeChangeState ElementShadowState = TScenarioModeChangeState::Changed;
  TNorvane_TreeViewIcons ElementSymbolIndex = TVI_NONE;
};

struct TScenarioModeChange {
  std::shared_ptr<INorvaneDataItem> Element;
  TScenarioModeChangeListItemInfo Info;
  // The project the change belongs to; 0 for schedule rules.
  int32_t ProjectId = 0;
};

// The hint of the state symbol ("Changed in scenario", ...).
QString ScenarioModeChangeStateHint(TScenarioModeChangeState State);
// Texts, symbols and state of one changed row; Tree finds the row's place (may be null: then every
// place is "not found").
TScenarioModeChangeListItemInfo MakeElementInfo(const std::shared_ptr<INorvaneDataItem>& Element, const INorvaneModelStore& DR,
                                                INorvanePTNode* Tree);
// The changes of the active scenario (GetScenarioLevel), sorted.
std::vector<TScenarioModeChange> ScenarioModeChangeList_Collect(const INorvaneModelStore& DR, INorvanePTNode* Tree);

class TScenarioModeChangeList final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TScenarioModeChangeList(QWidget* Parent = nullptr);

  // Rebuilds the rows from the registry (selection cleared), laid out once.
  void Fill(const INorvaneModelStore& DR, INorvanePTNode* Tree);
  const std::vector<TScenarioModeChange>& Changes() const { return changes_; }
  // The changes of the selected rows, in list order.
  std::vector<TScenarioModeChange> SelectedChanges() const;
  // Switches to multi-selection and selects every change of the selected change's project (a
  // schedule rule or no selection only switches the mode).
  void SelectChangesOfSameProject();
  // The project-tree node of a change of an activity, milestone, discrete risk or external
  // activity; null for other kinds or when the tree has no such node.
  static std::shared_ptr<INorvanePTNode> NodeOfChange(const TScenarioModeChange& Change, INorvanePTNode* Tree);

  // The right button released over a row: the change under it and the global screen point.
  std::function<void(const TScenarioModeChange& Change, QPoint GlobalPosition)> OnRightClick;

 protected:
  void keyReleaseEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  std::vector<TScenarioModeChange> changes_;
};

}  // namespace quillon
