#pragma once

// A category row of the portfolio list with its project rows (those of the listed states, in tree
// order). A click collapses or expands the category; a category without project rows is never
// shown. The project rows belong to the list page; the category only lists them. Main thread only.

#include <vector>

class QSvgRenderer;

#include "presentation/pages/portfolio/TPresentationMode_PortfolioListElement.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListPrjElement.h"
#include "presentation/pages/portfolio/TPresentationMode_PrjStatusSet.h"

namespace quillon {

class TPresentationMode_PortfolioListCatElement final : public TPresentationMode_PortfolioListElement {
  Q_OBJECT

 public:
  // Makes the project rows (owned by Owner, the list page) as it goes; MakeRow makes one.
  using TMakePrjRow = std::function<TPresentationMode_PortfolioListPrjElement*(std::shared_ptr<INorvanePTNode>)>;
  TPresentationMode_PortfolioListCatElement(QWidget* Owner, std::shared_ptr<INorvanePTNode> Node,
                                            IPresentationViewCtrlInterface& VC,
                                            TDescriptionOverlay_ShowNodeCallback ShowNode,
                                            TPresentationMode_PrjStatusSet StatusFilter, const TMakePrjRow& MakeRow);

  void SetOnHighlight(TPortfolioListHighlight Handler) override;
  void AddToControl(QVBoxLayout& Column, int& RowCount) override;
  void RemoveFromControl(QVBoxLayout& Column) override;
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;

  // The largest 95 % value of the project rows (0 without any).
  double GetMaxWorkLeft95() const;
  void MakeWorkDistrGradient(double RefMax);
  // Sets the click report of the category and of each of its project rows.
  void SetOnRowClick(std::function<void(TPresentationMode_PortfolioListElement&)> Handler);

  bool Collapsed = false;
  const std::vector<TPresentationMode_PortfolioListPrjElement*>& PortfolioListPrjElements() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  std::vector<TPresentationMode_PortfolioListPrjElement*> rows_;
  std::function<void(TPresentationMode_PortfolioListElement&)> FOnRowClick;
  QColor fill_ = QColor::fromRgba(0x40000000);
  QSvgRenderer* icon_ = nullptr;
};

}  // namespace quillon
