#pragma once

// The board canvas: the right-hand part of the planning-board page. It hosts the scene of the shown
// project (TNVisualPlanModel) and everything around it: the column of view, colour and analysis
// buttons at the right, the colour legend along the bottom and the plus-button tool menu in the
// top-left corner. It carries the board's keyboard commands, copies the board picture to the
// clipboard and reassigns the selected activities to another person.
//
// The page creates one canvas, calls Populate once and installs its callbacks; the canvas reports
// back only through them. Display settings (dark background, symbol style) are the per-user
// settings "ZephraDarkMode" and "ZephraSymbolStyleMind", written at once when a tool toggles them.
//
// Rights: edit mode follows MayEditProject when a project is shown; snap, centre and spacing write
// every symbol position and run only in edit mode with the right to edit the shown project.
//
// Threads: main thread only. The cost distribution's Monte-Carlo run (10000 passes) blocks it.
// Ownership: the page owns the canvas (QObject parent); the canvas owns the scene's host view, the
// legend, the plus menu and its hint; it never owns the registry or the project tree.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/TNVisualPlanModelMode.h"

class QKeyEvent;
class QLabel;

namespace quillon {

class INorvaneDataStore;
class INorvanePTMilestoneNode;
class TNorvaneDataModule;
class TNorvaneProjectTree;
class TNorvaneZephraPlusMenuFrame;
class TNVisualPlanHost;
class TNVisualPlanModel;
class TQuillon_ZephraColorLegend;
enum class TNorvaneZephronMenuIcon : uint8_t;

class TZephraMainFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit TZephraMainFrame(QWidget* Parent);
  ~TZephraMainFrame() override;

  // Builds the scene, the legend, the hint of the right-hand buttons and the plus menu; reads the
  // two display settings. Called once.
  void Populate(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvaneDataStore> DR,
                std::shared_ptr<TNorvaneProjectTree> APTree);

  // --- Callbacks the page installs (an empty function is skipped) ---
  void SetViewInfoTextHandler(std::function<void(const QString&)> Handler);
  void SetOnRefreshCallbacks(std::function<void()> Refresh,
                             std::function<void(const std::shared_ptr<INorvanePTNode>&)> StructuralChange);
  void SetOnStateChangeCallback(std::function<void()> Callback);
  void SetOnSelectCallback(std::function<void(const std::shared_ptr<INorvanePTNode>&)> Callback);

  // --- Showing and selecting ---
  // Shows Project (nullptr: none). Changed: whether another project than before is now shown. On a
  // change the edit mode follows the user's rights while the normal view is on.
  void ShowProject(const std::shared_ptr<INorvanePTProjectNode>& Project, bool& Changed);
  void SelectNode(const std::shared_ptr<INorvanePTNode>& Node, bool Ping);
  void SelectParent(const std::shared_ptr<INorvanePTNode>& Node);

  // --- Commands ---
  // The board's keys: the scene sees a key first; the canvas' own table follows.
  void KeyDownHandler(QKeyEvent* Event);
  // Puts a picture of the board (without the buttons, legend and tools) on the clipboard.
  void CopyImageToClipBoard();
  // A picture of the whole canvas (board, right-hand buttons and legend), for printing.
  QImage Screenshot();
  // The person legend follows the shown project's people again (person colour mode only).
  void UpdateLegend();
  // While the critical-path panel is shown, computes and shows the critical path again.
  void RefreshCriticalPath();
  // The plus menu's tools.
  void ZephraToolAction(TNorvaneZephronMenuIcon Icon);
  // Reassigns the selected activities (PersonId 0: the dialog starts on the first one's person).
  void ChangeDeveloper(int32_t PersonId);

  // --- What the page and tests read ---
  TNVisualPlanModel* VisualPlanModel() const { return visualPlanModel_; }
  TQuillon_ZephraColorLegend* ColorLegend() const { return colorLegend_; }
  TNorvaneZephraPlusMenuFrame* PlusMenuFrame() const { return plusMenuFrame_; }
  bool DarkMode() const { return darkMode_; }
  const std::string& StyleName() const { return styleName_; }
  // The milestone whose critical path was shown last (nullptr before).
  const std::shared_ptr<INorvanePTMilestoneNode>& ActiveCriticalPathMilestone() const { return activeCriticalPathMilestone_; }

 private:
  // Built by Populate and by the canvas' own implementation files.
  std::shared_ptr<TNorvaneDataModule> adm_;
  std::shared_ptr<INorvaneDataStore> dr_;
  std::shared_ptr<TNorvaneProjectTree> apTree_;
  bool darkMode_ = false;
  std::string styleName_ = "Wide";
  std::function<void()> onStateChangeCallback_;
  TNVisualPlanHost* host_ = nullptr;
  TNVisualPlanModel* visualPlanModel_ = nullptr;
  TQuillon_ZephraColorLegend* colorLegend_ = nullptr;
  TNorvaneZephraPlusMenuFrame* plusMenuFrame_ = nullptr;
  std::shared_ptr<INorvanePTMilestoneNode> activeCriticalPathMilestone_;
};

// The default critical-path milestone of a project: live milestones that are not start points,
// depth first through groups; a priority point beats a plain milestone, then the lower Priority,
// a deadline beats none, the later deadline, the greater PositionY, the greater PositionX, the one
// found first. nullptr when the project has none (or no project is given).
std::shared_ptr<INorvanePTMilestoneNode> ZephraDefaultCriticalPathMilestone(const std::shared_ptr<INorvanePTProjectNode>& Project);

// The cumulative cost distribution the cost chart shows: 49 categories "98 %", "96 %", ... "2 %";
// Reported: the project's reported work cost (the same in every category); Remaining: the cost that
// p % of the sorted runs stayed below, position 100 p - 1 of Costs (sorted ascending, 10000 runs).
struct TZephraCostDistribution {
  std::vector<QString> Categories;
  std::vector<float> Reported;
  std::vector<float> Remaining;
};
TZephraCostDistribution ZephraCostDistribution(double ReportedCost, const std::function<double(int Position)>& CostAtPosition);

}  // namespace quillon
