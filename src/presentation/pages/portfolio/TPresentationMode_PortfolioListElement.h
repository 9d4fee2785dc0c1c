#pragma once

// A row of the portfolio list: the common part of the category rows and the project rows (the
// tree node, the controller, the description-card callback and the hover report), and the rows'
// placing in the list's scroll content. Rows are 32 high with a 2 gap above and a 2 margin on the
// left; height, labels and pictograms grow with the text scale. Main thread only.

#include <functional>
#include <memory>

#include "presentation/IPresentationViewCtrlInterface.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/common/PresentationScaledLabels.h"

class QVBoxLayout;

namespace quillon {

class INorvaneProjectsItem;

// Called with true when the mouse enters a project row, false when it leaves.
using TPortfolioListHighlight = std::function<void(bool Entered, const std::shared_ptr<INorvaneProjectsItem>& Project)>;

class TPresentationMode_PortfolioListElement : public TNorvanePresentationStyledFrameRectangle {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 32;

  TPresentationMode_PortfolioListElement(QWidget* Owner, std::shared_ptr<INorvanePTNode> Node,
                                         IPresentationViewCtrlInterface& VC,
                                         TDescriptionOverlay_ShowNodeCallback ShowNode);

  virtual void SetOnHighlight(TPortfolioListHighlight Handler) { OnHighlight = std::move(Handler); }
  // Appends the row (and what it shows below it) to the content's column, counting the rows.
  virtual void AddToControl(QVBoxLayout& Column, int& RowCount) = 0;
  // Takes the row (and its project rows) out of the content again.
  virtual void RemoveFromControl(QVBoxLayout& Column) = 0;

  // The row's height and its labels' places and fonts follow the scale.
  void SetTextScale(float Scale) override;

  const std::shared_ptr<INorvanePTNode>& Node() const { return Node_; }
  // The row's place among the shown rows (0 first), -1 while it is not shown.
  int ShownIndex() const { return shownIndex_; }

 protected:
  void Place(QVBoxLayout& Column, int& RowCount);
  void Unplace(QVBoxLayout& Column);
  // Takes the style's present text scale; a subclass calls it once its labels are made.
  void FollowTextScale();

  // The row's labels, placed for scale 1 when made.
  TPresentationScaledLabels Labels_;

  std::shared_ptr<INorvanePTNode> Node_;
  IPresentationViewCtrlInterface& VC;
  TDescriptionOverlay_ShowNodeCallback ShowNodeCallback;
  TPortfolioListHighlight OnHighlight;

 private:
  int shownIndex_ = -1;
};

}  // namespace quillon
