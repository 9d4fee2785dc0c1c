#pragma once

// A stand-in for the presentation window in tests: the shader background filling a window, the tool
// frame over it, the report overview in the frame's left part and a project drawing (a paint widget)
// in its right part, over a registry of the caller's and the per-user settings of a temporary home.
// The window plays the controller its pages see. It opens as the real one will: the stored colour
// style and background are applied first. Main thread only.

#include <QWidget>

#include <memory>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/drawing/TPresentationDrawProject.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/style/TNorvanePresentationStyleRegistry.h"
#include "presentation/window/TPresentationModeFrameLayouts.h"

namespace quillon {
class TPresentationMode_PrjReportOverview;
}

namespace quillon::test {

class PresentationProjectView;

class PresentationTestWindow final : public QWidget, public IPresentationViewCtrlInterface {
 public:
  PresentationTestWindow(std::shared_ptr<INorvaneDataStore> DR, TNorvaneLocalConfig& Settings);
  ~PresentationTestWindow() override;

  std::shared_ptr<INorvaneDataStore> GetDR() const override { return DR_; }
  std::shared_ptr<INorvanePTNode> GetAPTree() const override { return Tree_; }
  TNorvaneScheduler_SchedulerInstance* GetSchedulerInstance() const override { return nullptr; }
  TPresentationMode_Frame* GetPresentationModeFrame() const override { return Frame_; }
  IPresentationFrameLayouts* GetFrameLayouts() const override;
  TNorvaneShaderBackground* GetShaderBackground() const override { return Background_; }
  TNorvanePresentationStyle* GetPresentationStyle() const override { return Engine_.get(); }
  TNVisualPlanModelStyle GetVisualStyleSettings() override;
  void ShowProject(const std::shared_ptr<INorvanePTNode>& Node) override;
  void ProjectZoomToAll() override;
  std::shared_ptr<INorvanePTNode> GetShownProjectNode() const override { return Shown_; }
  const TNorvaneTimeDataReferenceArray& GetFutureArray(bool) override { return Future_; }
  bool GetGPUAvailable() const override { return false; }
  std::int64_t GetShaderRendertime() const override { return 20; }
  void ShowAvailability(bool) override {}
  void HighlightProjectInAvailabilityPlot(int) override {}
  bool IsProjectAnimationRunning() const override { return false; }
  void SetAnimationEndCallback(std::function<void()>) override {}

  TNorvanePresentationStyleRegistry& Registry() const { return *Registry_; }
  TPresentationMode_PrjReportOverview* Overview() const { return Overview_; }
  TPresentationDrawProject* Drawing() const;
  // The view the project is drawn in: the board (the default) or the timeline.
  void SetProjectViewMode(TPresentationDrawProject_Mode Mode);
  QWidget* ProjectView() const;
  // The style the window opened with ("" for the built-in default).
  const QString& OpenedStyle() const { return OpenedStyle_; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  std::shared_ptr<INorvaneDataStore> DR_;
  std::shared_ptr<INorvanePTNode> Tree_;
  std::unique_ptr<TNorvanePresentationStyle> Engine_;
  std::unique_ptr<TNorvanePresentationStyleRegistry> Registry_;
  TNorvaneShaderBackground* Background_ = nullptr;
  TPresentationMode_Frame* Frame_ = nullptr;
  std::unique_ptr<TPresentationModeFrameLayouts> FrameLayouts_;
  TPresentationMode_PrjReportOverview* Overview_ = nullptr;
  PresentationProjectView* View_ = nullptr;
  std::shared_ptr<INorvanePTNode> Shown_;
  TNorvaneTimeDataReferenceArray Future_;
  QString OpenedStyle_;
};

}  // namespace quillon::test
