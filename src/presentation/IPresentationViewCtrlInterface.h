#pragma once

// The presentation window's controller as its pages, legends and live rows see it: the only way they
// reach the window's registry, project tree, scheduler, tool frame, background, style and the other
// pages. Pages never see the window or each other. The controller outlives every page it hands this
// to (it owns them), so a page may keep the reference for its lifetime. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/config/TNVisualPlanModelStyle.h"
#include "model/work/NorvaneTimelineInterface.h"

namespace quillon {

class INorvaneDataStore;
class INorvanePTNode;
class TNorvaneScheduler_SchedulerInstance;
class TNorvaneShaderBackground;
class TNorvanePresentationStyle;
class TPresentationMode_Frame;
class IPresentationFrameLayouts;

// Opens the description card of a node at a point of the window (window coordinates); OnChange runs
// after the card changed the node's data.
using TDescriptionOverlay_ShowNodeCallback =
    std::function<void(const std::shared_ptr<INorvanePTNode>& Node, float X, float Y, std::function<void()> OnChange)>;

class IPresentationViewCtrlInterface {
 public:
  virtual ~IPresentationViewCtrlInterface() = default;

  virtual std::shared_ptr<INorvaneDataStore> GetDR() const = 0;
  virtual std::shared_ptr<INorvanePTNode> GetAPTree() const = 0;
  // May be null: the window runs without a scheduler until one is handed to it.
  virtual TNorvaneScheduler_SchedulerInstance* GetSchedulerInstance() const = 0;
  // The tool frame; pages place their tool icons in its layouts.
  virtual TPresentationMode_Frame* GetPresentationModeFrame() const = 0;
  // The frame's areas as the pages place themselves in them (the tool frame, or the window's
  // stand-in for it); never null once the window is built.
  virtual IPresentationFrameLayouts* GetFrameLayouts() const = 0;
  virtual TNorvaneShaderBackground* GetShaderBackground() const = 0;
  // The style engine; pages subscribe their styled controls to it.
  virtual TNorvanePresentationStyle* GetPresentationStyle() const = 0;
  // The built-in defaults overlaid with the built-in style "Wide", read afresh on every call.
  virtual TNVisualPlanModelStyle GetVisualStyleSettings() = 0;
  // Shows the drawing of that project beside the page (creating the project view on first use);
  // a null node hides it.
  virtual void ShowProject(const std::shared_ptr<INorvanePTNode>& Node) = 0;
  virtual void ProjectZoomToAll() = 0;
  // The node of the project drawing while it is visible, else null.
  virtual std::shared_ptr<INorvanePTNode> GetShownProjectNode() const = 0;
  // Planned future work; cached until Reload asks for the database's entries again.
  virtual const TNorvaneTimeDataReferenceArray& GetFutureArray(bool Reload) = 0;
  virtual bool GetGPUAvailable() const = 0;
  // The background's measured frame time in milliseconds; 20 without a background or a measurement.
  virtual std::int64_t GetShaderRendertime() const = 0;
  virtual void ShowAvailability(bool Show) = 0;
  virtual void HighlightProjectInAvailabilityPlot(int ProjectId) = 0;
  virtual bool IsProjectAnimationRunning() const = 0;
  // Runs Callback when the project page's running animation ends; nothing without a project page.
  virtual void SetAnimationEndCallback(std::function<void()> Callback) = 0;
};

}  // namespace quillon
