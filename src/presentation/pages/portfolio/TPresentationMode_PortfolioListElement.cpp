#include "presentation/pages/portfolio/TPresentationMode_PortfolioListElement.h"
#include "presentation/style/TNorvanePresentationStyle.h"

#include <QVBoxLayout>

namespace quillon {

TPresentationMode_PortfolioListElement::TPresentationMode_PortfolioListElement(
    QWidget* Owner, std::shared_ptr<INorvanePTNode> Node, IPresentationViewCtrlInterface& ViewCtrl,
    TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(Owner, ViewCtrl.GetPresentationStyle()),
      Node_(std::move(Node)),
      VC(ViewCtrl),
      ShowNodeCallback(std::move(ShowNode)) {
  setFixedHeight(kRowHeight);
  setContentsMargins(2, 0, 0, 0);
  hide();
}

void TPresentationMode_PortfolioListElement::Place(QVBoxLayout& Column, int& RowCount) {
  shownIndex_ = RowCount;
  // The column's last item is the stretch that keeps the rows at the top.
  Column.insertWidget(Column.count() - 1, this);
  show();
  ++RowCount;
}

void TPresentationMode_PortfolioListElement::Unplace(QVBoxLayout& Column) {
  Column.removeWidget(this);
  hide();
  shownIndex_ = -1;
}

}  // namespace quillon
