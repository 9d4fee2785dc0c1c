#pragma once

// The presentation window's project page: one project shown in the frame's right column, in place
// of the availability page or the priority list's timeline. Until the project drawing is joined to
// it, the page shows the project's name and runs no animation; ShowProject, the shown node, the
// animation-end callback and the zoom call are those the controller and the live window use.
// Main thread only.

#include <functional>
#include <memory>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/IPresentationPage.h"

class QLabel;

namespace quillon {

class TPresentationModeShowProject final : public TNorvanePresentationStyledFrameRectangle, public IPresentationPage {
  Q_OBJECT

 public:
  TPresentationModeShowProject(IPresentationViewCtrlInterface& VC, TDescriptionOverlay_ShowNodeCallback ShowNode);

  // Shows the project of the node (a project node; other kinds show nothing).
  void ShowProject(const std::shared_ptr<INorvanePTNode>& ProjectNode);
  // Rebuilds the shown project from the current data.
  void UpdateProject(const std::shared_ptr<INorvanePTNode>& ProjectNode);
  void ZoomToShowAll();
  std::shared_ptr<INorvanePTNode> GetShownProjectNode() const { return projectNode_; }
  bool IsProjectAnimationRunning() const { return false; }
  void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) override;

  // Runs at the end of every animation of the page; stays set.
  std::function<void()> OnAnimationEndCallback;
  bool ZoomAllOnUpdate = false;

 private:
  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeDecriptionCallback;
  std::shared_ptr<INorvanePTNode> projectNode_;
  QLabel* title_ = nullptr;
};

}  // namespace quillon
