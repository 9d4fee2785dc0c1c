#pragma once

// The splitter of the presentation window's tool frame: the shared rate-limited splitter that also
// blocks the shader background while it is dragged (only under "-yesvulkan", where the relayout
// competes with the shader) and always unblocks it when the drag ends. Main thread only.

#include <QPointer>

#include "presentation/background/TNorvaneShaderBackground.h"
#include "widgets/TRateLimitedSplitterLogic.h"

namespace quillon {

class TPresentationModeFrame_ExtendedRateLimitedSplitterLogic final : public TRateLimitedSplitterLogic {
  Q_OBJECT

 public:
  using TRateLimitedSplitterLogic::TRateLimitedSplitterLogic;

  // Not owned; may be null.
  void SetShaderBackgroundToBlock(TNorvaneShaderBackground* Background) { FShaderBackground = Background; }

 protected:
  void MouseDownHandler(QPointF GlobalPos) override;
  void MouseUpHandler(QPointF GlobalPos) override;

 private:
  QPointer<TNorvaneShaderBackground> FShaderBackground;
};

}  // namespace quillon
