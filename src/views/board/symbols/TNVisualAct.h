#pragma once

// The activity symbol: a ball (or, in the size modes, an animated circle or pie) in the colour of
// the board's colour mode, marked by the activity's status, labelled with its name, with two
// connection points while it is selected in edit mode. The look is NVisualActAppearance's; this
// item only draws it. The ball itself is the click object.
// Threads: main thread only.

#include <memory>

#include "views/board/symbols/TNVisualCommon.h"

namespace quillon {

class INorvanePTActNode;
class TNVisualCircleItem;
class TNVisualClickObject;
class TNVisualConnectionPoint;
class TNVisualLabelItem;
class TNVisualShapeLayer;

class TNVisualAct final : public TNVisualCommon {
  Q_OBJECT

 public:
  TNVisualAct(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTActNode> Node);

  void UpdateVisual() override;
  std::shared_ptr<INorvanePTNode> GetNode() const override;

  TNVisualCircleItem* Circle;
  TNVisualClickObject* Body;
  TNVisualShapeLayer* SymbolLayer2;
  TNVisualShapeLayer* SymbolLayer3;
  TNVisualShapeLayer* SymbolLayer4;
  TNVisualLabelItem* Text;
  TNVisualConnectionPoint* TopConnectionPoint;
  TNVisualConnectionPoint* BottomConnectionPoint;
  std::shared_ptr<INorvanePTActNode> ActNode;

 protected:
  INorvaneDataItem* RowItem() const override;
  QPointF RowPosition() const override;
  void SetRowPosition(QPointF Position) override;
  int32_t RowParentId() const override;
  void OpenEditDialog() override;

 private:
  double lastWidth_ = 0;
  double lastHeight_ = 0;
};

}  // namespace quillon
