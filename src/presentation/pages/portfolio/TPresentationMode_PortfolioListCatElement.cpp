/*
 * Builds one category's block of the list, a heading band and the project rows that pass the
 * status filter. The projects are picked once, in the constructor, so a changed filter or tree
 * needs a new element. AddToControl puts the heading and, unless collapsed, the rows into the
 * column; RemoveFromControl takes them all out. A click only flips Collapsed and reports it, so
 * the block has to be taken out and added again before the change shows.
 */
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListCatElement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>

#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

TPresentationMode_PortfolioListCatElement::TPresentationMode_PortfolioListCatElement(
    QWidget* Owner, std::shared_ptr<INorvanePTNode> Node, IPresentationViewCtrlInterface& ViewCtrl,
    TDescriptionOverlay_ShowNodeCallback ShowNode, TPresentationMode_PrjStatusSet StatusFilter, const TMakePrjRow& MakeRow)
    : TPresentationMode_PortfolioListElement(Owner, std::move(Node), ViewCtrl, std::move(ShowNode)) {
  setObjectName(QStringLiteral("PortfolioListCatElement"));
  icon_ = new QSvgRenderer(QStringLiteral(":/presentation/CategoryIcon.svg"), this);
  // A node whose item is not a category gets an empty name.
  const auto Category = std::dynamic_pointer_cast<INorvaneCategoryItem>(Node_->GetNodeItem());
  auto* Name = TNorvanePresentationStyledBaseText::AddTextLabel(
      this, QRect(2 + 40, 0, 340, kRowHeight),
      QString::fromStdString(Category ? Category->GetCategoryName() : std::string()),
      QStringLiteral("MilestonePriority"), VC.GetPresentationStyle(), 14, true, Qt::AlignLeft);
  Name->SetSizeInPixels(true);
  Name->SetElideRight(true);
  Labels_.Add(Name);
  if (auto* Children = Node_->Children())
    for (const auto& Child : *Children) {
      // The type check has to come first, as the static_cast below checks nothing itself.
      if (!Child || Child->GetNodeType() != NPTNODE_PROJECT) continue;
      const auto& Project = static_cast<const INorvanePTProjectNode&>(*Child).GetProjectItem();
      // MakeRow can therefore count on a project node with an existing item.
      if (!Project || Project->GetIsDeleted() || !StatusFilter.Contains(Project->GetPrjStatus())) continue;
      rows_.push_back(MakeRow(Child));
    }
  SetStyleClass(QStringLiteral("ProjectListItem"));
  // Comes after Labels_.Add, because the scale is applied to the labels collected so far.
  FollowTextScale();
}

void TPresentationMode_PortfolioListCatElement::SetOnHighlight(TPortfolioListHighlight Handler) {
  // The rows get their copies before the member takes the handler by move; afterwards Handler no
  // longer holds it reliably.
  for (auto* Row : rows_) Row->SetOnHighlight(Handler);
  OnHighlight = std::move(Handler);
}

void TPresentationMode_PortfolioListCatElement::AddToControl(QVBoxLayout& Column, int& RowCount) {
  if (rows_.empty()) return;
  Place(Column, RowCount);
  // A collapsed category still counts itself: with three project rows and RowCount at 4, it leaves
  // 5 when collapsed and 8 when expanded.
  if (!Collapsed)
    for (auto* Row : rows_) Row->AddToControl(Column, RowCount);
}

void TPresentationMode_PortfolioListCatElement::RemoveFromControl(QVBoxLayout& Column) {
  Unplace(Column);
  // Runs for collapsed rows too; removing a widget that is not in the layout changes nothing.
  for (auto* Row : rows_) Row->RemoveFromControl(Column);
}

void TPresentationMode_PortfolioListCatElement::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                       const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  if (Shadow()) Shadow()->setEnabled(false);
  // fromRgba keeps the alpha byte, so 0x40000000 is black at about a quarter opacity.
  fill_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FillColor"), TypeEntry, GlobalDefines, 0x40000000));
  update();
}

double TPresentationMode_PortfolioListCatElement::GetMaxWorkLeft95() const {
  double Max = 0;
  for (const auto* Row : rows_) Max = std::max(Max, Row->WorkLeftP95());
  return Max;
}

void TPresentationMode_PortfolioListCatElement::MakeWorkDistrGradient(double RefMax) {
  for (auto* Row : rows_) Row->MakeWorkDistrGradient(RefMax);
}

void TPresentationMode_PortfolioListCatElement::SetOnRowClick(std::function<void(TPresentationMode_PortfolioListElement&)> Handler) {
  FOnRowClick = Handler;
  // Each row reports its own type, so a small adapter passes it on as the common row type. It
  // holds its own copy of Handler, which may be empty.
  for (auto* Row : rows_)
    Row->OnRowClick = [Handler](TPresentationMode_PortfolioListPrjElement& Clicked) {
      if (Handler) Handler(Clicked);
    };
}

void TPresentationMode_PortfolioListCatElement::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  const double S = Scale();
  const QRectF Band(2 * S, 0, width() - 2 * S, height());
  const double Radius = Band.height() / 2;
  QPainterPath Outline;
  Outline.moveTo(Band.right(), Band.top());
  Outline.lineTo(Band.left() + Radius, Band.top());
  // Starts at the top of the circle and sweeps 180 degrees counter-clockwise. At scale 1 (height
  // 32, radius 16) it runs from (18, 0) through (2, 16) to (18, 32).
  Outline.arcTo(QRectF(Band.left(), Band.top(), 2 * Radius, 2 * Radius), 90, 180);
  Outline.lineTo(Band.right(), Band.bottom());
  Outline.closeSubpath();
  Painter.fillPath(Outline, fill_);
  // The category pictogram: a polygon outline with coloured round nodes, 28 wide.
  icon_->render(&Painter, QRectF(4 * S, 2 * S, 28 * S, 28 * S));
}

void TPresentationMode_PortfolioListCatElement::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  // Flipped before the report, so the handler already sees the new state.
  Collapsed = !Collapsed;
  if (FOnRowClick) FOnRowClick(*this);
}

}  // namespace quillon
