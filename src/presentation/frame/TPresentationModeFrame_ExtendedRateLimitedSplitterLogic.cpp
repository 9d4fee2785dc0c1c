/*
 * Blocks the shader background on a press when VulkanSwitch is set, before the base class sees the
 * press; a release unblocks it whatever the switch says and requests a repaint. Without a
 * background only the base handling remains.
 */
#include "presentation/frame/TPresentationModeFrame_ExtendedRateLimitedSplitterLogic.h"

#include "presentation/background/TNorvaneShaderBackground.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {

void TPresentationModeFrame_ExtendedRateLimitedSplitterLogic::MouseDownHandler(QPointF GlobalPos) {
  if (FShaderBackground && GraphicsSwitches().VulkanSwitch) FShaderBackground->SetBlocked(true);
  TRateLimitedSplitterLogic::MouseDownHandler(GlobalPos);
}

void TPresentationModeFrame_ExtendedRateLimitedSplitterLogic::MouseUpHandler(QPointF GlobalPos) {
  if (FShaderBackground) {
    FShaderBackground->SetBlocked(false);
    FShaderBackground->update();
  }
  TRateLimitedSplitterLogic::MouseUpHandler(GlobalPos);
}

}  // namespace quillon
