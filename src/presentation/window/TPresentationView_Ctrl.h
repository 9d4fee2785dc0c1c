#pragma once

// The presentation window's controller: owns or holds what the window's pages share (the registry,
// the project tree, the scheduler, the tool frame, the background, the style engine and the list of
// styles and backgrounds, the description card) and switches the pages. Pages reach it only through
// IPresentationViewCtrlInterface and open description cards through ShowNodeOverlay.
//
// Pages are made on first use and then only shown and hidden: the priority list, the project-report
// overview and the portfolio list exclude each other, and so do the project page and the
// availability page. The registry, tree root and scheduler are those of the window's first opening.
//
// Ownership: a child of the window. The pages are children of the frame's areas, which the window
// frees before the controller, so no page outlives it. The scheduler is not owned.
// Threads: main thread only.

#include <QObject>
#include <QPointer>

#include <memory>

#include "core/config/TNVisualPlanModelStyle.h"
#include "model/work/NorvaneTimelineInterface.h"
#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/window/IPresentationFrameLayouts.h"

namespace quillon {

class IPresentationFrameLayouts;
class TDescriptionOverlay;
class TNorvaneLocalConfig;
class TNorvanePresentationStyleRegistry;
class TPresentationMode_PortfolioList;
class TPresentationMode_PrioList;
class TPresentationModeShowAvailability;
class TPresentationModeShowProject;
class TPresentationMode_PrjReportOverview;

class TPresentationView_Ctrl : public QObject, public IPresentationViewCtrlInterface {
  Q_OBJECT

 public:
  static constexpr std::int64_t kDefaultRenderTimeMs = 20;

  // Loads the default style, the registry of styles and backgrounds, and the stored style (stored
  // name empty: "Green"; a name the registry lacks is cleared, not saved). Settings may be null: a
  // settings record of the controller's own then serves (nothing is saved).
  TPresentationView_Ctrl(QObject* Owner, TNorvaneLocalConfig* Settings);
  ~TPresentationView_Ctrl() override;

  // --- IPresentationViewCtrlInterface ---
  std::shared_ptr<INorvaneDataStore> GetDR() const override { return DR; }
  std::shared_ptr<INorvanePTNode> GetAPTree() const override { return NPTreeRoot; }
  TNorvaneScheduler_SchedulerInstance* GetSchedulerInstance() const override { return SchedulerInstance; }
  TPresentationMode_Frame* GetPresentationModeFrame() const override { return PresentationMode_Frame; }
  IPresentationFrameLayouts* GetFrameLayouts() const override { return FrameLayouts; }
  TNorvaneShaderBackground* GetShaderBackground() const override;
  TNorvanePresentationStyle* GetPresentationStyle() const override { return PresentationStyle; }
  TNVisualPlanModelStyle GetVisualStyleSettings() override;
  void ShowProject(const std::shared_ptr<INorvanePTNode>& Node) override;
  void ProjectZoomToAll() override;
  std::shared_ptr<INorvanePTNode> GetShownProjectNode() const override;
  const TNorvaneTimeDataReferenceArray& GetFutureArray(bool Reload) override;
  bool GetGPUAvailable() const override { return GPU; }
  std::int64_t GetShaderRendertime() const override;
  void ShowAvailability(bool Show) override;
  void HighlightProjectInAvailabilityPlot(int ProjectId) override;
  bool IsProjectAnimationRunning() const override;
  void SetAnimationEndCallback(std::function<void()> Callback) override;

  // Passes a released key to the frame, and when it does not use it, to every visible page
  // (project reports, project, priority list, portfolio list, availability). Key is a Qt::Key.
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift);
  // Opens the description card of the node at a point of the window; nothing without a card.
  void ShowNodeOverlay(const std::shared_ptr<INorvanePTNode>& Node, float X, float Y, std::function<void()> OnChange);
  // The controller's ShowNodeOverlay as the callback pages receive.
  TDescriptionOverlay_ShowNodeCallback ShowNodeCallback();

  // The page switches (page buttons 1, 2, 3).
  void ShowPrioPointsPage();
  void ShowPrjReportsPage();
  void ShowTeamOverviewPage();
  void ShowProjectReportOverview() { ShowPrjReportsPage(); }

  // The settings record in use (the one handed in, or the controller's own).
  TNorvaneLocalConfig& Settings() const { return *Settings_; }
  TNorvanePresentationStyleRegistry* StyleRegistry() const { return PresentationStyleRegistry; }

  // The pages, null until first made.
  TPresentationMode_PrjReportOverview* PrjReportOverview() const;
  TPresentationMode_PrioList* PrioList() const;
  TPresentationMode_PortfolioList* PortfolioList() const;
  TPresentationModeShowProject* ShowProjectFrame() const;
  TPresentationModeShowAvailability* ShowAvailabilityFrame() const;
  TDescriptionOverlay* LocalDescriptionOverlay() const;

  // Set by the window while it builds itself (first opening).
  std::shared_ptr<INorvaneDataStore> DR;
  std::shared_ptr<INorvanePTNode> NPTreeRoot;
  TNorvaneScheduler_SchedulerInstance* SchedulerInstance = nullptr;
  TPresentationMode_Frame* PresentationMode_Frame = nullptr;
  IPresentationFrameLayouts* FrameLayouts = nullptr;
  // The frame's areas when the controller made them (FrameLayouts points here then).
  std::unique_ptr<IPresentationFrameLayouts> OwnedFrameLayouts;
  QPointer<TNorvaneShaderBackground> ShaderBackground;
  QPointer<TDescriptionOverlay> LocalDescriptionOverlay_;

 private:
  std::unique_ptr<TNorvaneLocalConfig> OwnSettings_;
  TNorvaneLocalConfig* Settings_ = nullptr;
  TNorvanePresentationStyle* PresentationStyle = nullptr;
  TNorvanePresentationStyleRegistry* PresentationStyleRegistry = nullptr;
  TNVisualPlanModelStyle VisualStyleSettings;
  TNorvaneTimeDataReferenceArray FutureArray;
  bool FutureArrayUpdated = false;
  bool GPU = true;

  QPointer<TPresentationMode_PrjReportOverview> PrjReportOverview_;
  QPointer<TPresentationMode_PrioList> PrioList_;
  QPointer<TPresentationMode_PortfolioList> PortfolioList_;
  QPointer<TPresentationModeShowProject> ShowProjectFrame_;
  QPointer<TPresentationModeShowAvailability> ShowAvailabilityFrame_;
};

}  // namespace quillon
