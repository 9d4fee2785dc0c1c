/*
 * Gives every list row its fixed, scaled height and its way in and out of the scroll column. A row
 * starts hidden, is shown by Place and hidden again by Unplace, with shownIndex_ kept in step.
 */
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListElement.h"
#include "presentation/style/TNorvanePresentationStyle.h"

#include <QVBoxLayout>

#include <cmath>

namespace quillon {

TPresentationMode_PortfolioListElement::TPresentationMode_PortfolioListElement(
    QWidget* Owner, std::shared_ptr<INorvanePTNode> Node, IPresentationViewCtrlInterface& ViewCtrl,
    TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(Owner, ViewCtrl.GetPresentationStyle()),
      Node_(std::move(Node)),
      VC(ViewCtrl),
      ShowNodeCallback(std::move(ShowNode)) {
  ScaleFlag_ = true;
  setFixedHeight(kRowHeight);
  setContentsMargins(2, 0, 0, 0);
  // Otherwise a row made before its owner is shown would appear with it, outside the column.
  hide();
}

void TPresentationMode_PortfolioListElement::SetTextScale(float Scale) {
  TNorvanePresentationStyledFrameRectangle::SetTextScale(Scale);
  // Rounded to whole pixels: 32 at scale 1.1 is 35.2 and becomes 35.
  setFixedHeight(static_cast<int>(std::lround(kRowHeight * static_cast<double>(Scale))));
  Labels_.Apply(Scale);
  update();
}

void TPresentationMode_PortfolioListElement::FollowTextScale() {
  if (auto* Style = VC.GetPresentationStyle()) SetTextScale(Style->TextScale());
}

void TPresentationMode_PortfolioListElement::Place(QVBoxLayout& Column, int& RowCount) {
  // Taken before the increment, so the first row gets 0.
  shownIndex_ = RowCount;
  // The column's last item is the stretch that keeps the rows at the top.
  Column.insertWidget(Column.count() - 1, this);
  show();
  ++RowCount;
}

void TPresentationMode_PortfolioListElement::Unplace(QVBoxLayout& Column) {
  // Only leaves the layout; the widget is not deleted and can be placed again.
  Column.removeWidget(this);
  hide();
  shownIndex_ = -1;
}

}  // namespace quillon
