#pragma once

// The board canvas: the right-hand part of the planning-board page. It hosts the scene of the shown
// project (TNVisualPlanModel) and everything around it: the column of view, colour and analysis
// buttons at the right, the colour legend along the bottom and the plus-button tool menu in the
// top-left corner. It carries the board's keyboard commands, copies the board picture to the
// clipboard and reassigns the selected activities to another person.
//
// Layout: the board (rProjectModel) fills the frame but for the fixed 50-wide button column at the
// right; the plus menu floats at the board's top-left corner, the legend is centred along the
// board's bottom, the critical-path panel opens over the board's right edge next to its button.
//
// The page creates one canvas, calls Populate once and installs its callbacks; the canvas reports
// back only through them. Display settings (dark background, symbol style) are the per-user
// settings "ZephraDarkMode" and "ZephraSymbolStyleMind" of the settings object handed in by
// SetLocalConfig, written at once when a tool toggles them (without one they live in memory only).
//
// Rights: edit mode follows MayEditProject when a project is shown; snap, centre and spacing write
// every symbol position and run only in edit mode with the right to edit the shown project (checked
// by the operation, not only by the button); the change-person dialog is never opened before login.
//
// Threads: main thread only. The cost distribution's Monte-Carlo run (10000 passes) blocks it.
// Ownership: the page owns the canvas (QObject parent); the canvas owns the scene's host view, the
// legend, the plus menu and its hint; it never owns the registry, the project tree or the settings.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/TNVisualPlanModelMode.h"

class QKeyEvent;
class QLabel;
class QPropertyAnimation;

namespace quillon {

class INorvaneDataStore;
class INorvanePTMilestoneNode;
class TNorvaneDataModule;
class TNorvaneLocalConfig;
class TQuillon_CommonHint;
class TZephraIconButton;
class TZephraAnalysisBoard;
class TZephraButtonColumn;
class TZephraSelectionMark;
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

  // The per-user settings the display settings are read from and written to (not owned; may be
  // null). Called before Populate or, later, it applies the settings it finds.
  void SetLocalConfig(TNorvaneLocalConfig* Config);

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
  // The board's keys: the scene sees a key first; the canvas' own table follows. True (and the
  // event accepted) when the board acted on the key.
  bool KeyDownHandler(QKeyEvent* Event);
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

  // --- Button handlers (the buttons call them; Sender is the button) ---
  // View buttons by tag: 1 edit mode, 0 normal, 2 size, 3 uncertainty, 4 work left, 5 progress.
  void iViewButtonClick(QObject* Sender);
  // Colour buttons by tag: 0 group, 1 person, 2 expected finish, 3 criticality, 4 bottleneck.
  void iColorButton1Click(QObject* Sender);
  // Shows or hides the theoretical critical path (also the panel's close icon).
  void iCriticalPathClick();
  void iKeyPersonClick();
  // The cumulative cost distribution of the shown project in a chart window (nothing without one).
  void iCostDistButtonClick();

  // --- What the page and tests read ---
  TNVisualPlanModel* VisualPlanModel() const { return visualPlanModel_; }
  TQuillon_ZephraColorLegend* ColorLegend() const { return colorLegend_; }
  TNorvaneZephraPlusMenuFrame* PlusMenuFrame() const { return plusMenuFrame_; }
  bool DarkMode() const { return darkMode_; }
  const std::string& StyleName() const { return styleName_; }
  // The milestone whose critical path was shown last (nullptr before).
  const std::shared_ptr<INorvanePTMilestoneNode>& ActiveCriticalPathMilestone() const { return activeCriticalPathMilestone_; }
  // The buttons by tag (nullptr for an unknown tag) and the parts around the board.
  TZephraIconButton* ViewButton(int Tag) const;
  TZephraIconButton* ColorButton(int Tag) const;
  TZephraIconButton* CriticalPathButton() const { return iCriticalPath_; }
  TZephraIconButton* KeyPersonButton() const { return iKeyPerson_; }
  TZephraIconButton* CostDistButton() const { return iCostDistButton_; }
  QWidget* ProjectModelArea() const { return rProjectModel_; }
  QWidget* RightButtonArea() const;
  // The marks' animations and the buttons they show now.
  QPropertyAnimation* MarkViewAnimation() const;
  QPropertyAnimation* MarkColorAnimation() const;
  TZephraIconButton* MarkedViewButton() const { return markedViewButton_; }
  TZephraIconButton* MarkedColorButton() const { return markedColorButton_; }
  QWidget* CriticalPathInfoPanel() const { return svgCriticalPathInfoPanel_; }
  QLabel* CriticalPathMilestoneLabel() const { return lCriticalPathMilestone_; }
  QLabel* CriticalPathValueLabel() const { return lCriticalPathValue_; }
  TQuillon_CommonHint* LeftButtonsCommonHint() const { return leftButtonsCommonHint_; }
  // The labels of the button column (they take the style's font colour).
  std::vector<QLabel*> RightHandLabels() const;
  // The last cost chart window, while it is open.
  QWidget* CostChartWindow() const;
  // Snap, centre and spacing may rewrite every symbol position: edit mode, a project shown, the
  // right to edit it, and a login (a person or a service login).
  bool MayRewritePositions() const;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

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

  // Built by Populate (TZephraMainFrameLayout.cpp).
  void BuildButtonColumn();
  void BuildCriticalPathPanel();
  void PlaceOverlays();
  void PlaceLegend();
  void ApplyDisplaySettings();
  void RecolourSurroundings();
  void SlideMark(TZephraSelectionMark* Mark, TZephraIconButton* Button, bool AndBack);
  void ShowLegendFor(TNVisualPlanColorMode Mode);
  void SaveDisplaySettings();
  void SnapOrCentre(TNorvaneZephronMenuIcon Icon);
  void OpenAnalysisForColorMode(TNVisualPlanColorMode Mode);

  TNorvaneLocalConfig* localConfig_ = nullptr;
  QWidget* rProjectModel_ = nullptr;
  TZephraButtonColumn* rRightButtonArea_ = nullptr;
  QLabel* lViewButtonsLabel_ = nullptr;
  QLabel* lColorButtonsLabel_ = nullptr;
  std::vector<TZephraIconButton*> viewButtons_;
  std::vector<TZephraIconButton*> colorButtons_;
  TZephraIconButton* iCriticalPath_ = nullptr;
  TZephraIconButton* iKeyPerson_ = nullptr;
  TZephraIconButton* iCostDistButton_ = nullptr;
  TZephraSelectionMark* rMarkView_ = nullptr;
  TZephraSelectionMark* rMarkColor_ = nullptr;
  TZephraIconButton* markedViewButton_ = nullptr;
  TZephraIconButton* markedColorButton_ = nullptr;
  QWidget* svgCriticalPathInfoPanel_ = nullptr;
  QLabel* lCriticalPath_ = nullptr;
  QLabel* lCriticalPathMilestone_ = nullptr;
  QLabel* lCriticalPathValue_ = nullptr;
  TQuillon_CommonHint* leftButtonsCommonHint_ = nullptr;
  std::vector<std::pair<QWidget*, QPoint>> hintPlaces_;
  std::vector<QWidget*> hintLabels_;
  std::unique_ptr<TZephraAnalysisBoard> analysisBoard_;
  QPointer<QWidget> costChartWindow_;
};

// The default critical-path milestone of a project: live milestones that are not start points,
// depth first through groups; a priority point beats a plain milestone, then the lower Priority,
// a deadline beats none, the later deadline, the greater PositionY, the greater PositionX, the one
// found first. nullptr when the project has none (or no project is given).
std::shared_ptr<INorvanePTMilestoneNode> ZephraDefaultCriticalPathMilestone(const std::shared_ptr<INorvanePTProjectNode>& Project);

// The cumulative cost distribution the cost chart shows: 49 categories "98 %", "96 %", ... "2 %";
// Reported: the project's reported work cost (the same in every category); Remaining: the cost that
// p % of the sorted runs stayed below, position 100 p - 1 of Costs (sorted ascending, 10000 runs).
// CostAtPosition: the cost at a position of the sorted runs, counted from 0.
struct TZephraCostDistribution {
  std::vector<QString> Categories;
  std::vector<float> Reported;
  std::vector<float> Remaining;
};
TZephraCostDistribution ZephraCostDistribution(double ReportedCost, const std::function<double(int Position)>& CostAtPosition);

}  // namespace quillon
