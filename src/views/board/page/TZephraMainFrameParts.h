#pragma once

// Small parts of the board canvas that only the canvas uses: the button column's background, the
// selection marks that slide onto the chosen view and colour buttons, and the adapter through
// which the analysis dialogs see the board. Main thread only; all owned by the canvas.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "dialogs/analysis/INorvaneAnalysisPlanBoard.h"
#include "views/board/scene/TNVisualPlanModel.h"

class QPropertyAnimation;

namespace quillon {

// The fixed column at the right: filled with the board's surface colour, with the 3-wide divider
// line ($FFECEEF2) along its left edge.
class TZephraButtonColumn final : public QWidget {
 public:
  static constexpr int kWidth = 50;
  static constexpr int kDividerWidth = 3;
  explicit TZephraButtonColumn(QWidget* Parent);
  void SetFillColour(uint32_t Colour);
  uint32_t FillColour() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  uint32_t fill_ = 0xFFFAFAFA;
};

// A 35 x 35 rounded outline (radius 6, $FFB88AC6, 2 wide) that never takes the mouse; its position
// is animated (0.2 s, in-out quadratic, from where it is).
class TZephraSelectionMark final : public QWidget {
 public:
  static constexpr int kSize = 35;
  explicit TZephraSelectionMark(QWidget* Parent);
  QPropertyAnimation* Animation() const { return animation_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QPropertyAnimation* animation_;
};

// What the analysis dialogs read of the board, answered by the scene while it lives.
class TZephraAnalysisBoard final : public INorvaneAnalysisPlanBoard {
 public:
  explicit TZephraAnalysisBoard(TNVisualPlanModel* Scene) : scene_(Scene) {}
  std::shared_ptr<INorvanePTProjectNode> GetActiveProject() const override;
  std::shared_ptr<INorvanePTNode> GetSelectedNode() const override;
  void Refresh() override;

 private:
  QPointer<TNVisualPlanModel> scene_;
};

}  // namespace quillon
