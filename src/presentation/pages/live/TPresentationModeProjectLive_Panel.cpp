/*
 * Fills the side panel of the live project window and rebuilds it for each project it is given.
 * The constructor makes the title row, the scrolling list and a zoom icon that lives in the
 * frame's top bar; UpdateContents then throws the rows away and makes new ones from the project's
 * activities and top-level groups. One pass over the sorted rows computes the hours and places the
 * rows in the column, and the total's figure is settled last, from what the person rows showed.
 * Style changes reach the title row's line through ApplyPresentationStyle.
 */
#include "presentation/pages/live/TPresentationModeProjectLive_Panel.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/pages/live/TPresentationModeProjectLiveItem.h"
#include "presentation/pages/live/TPresentationModeProjectLive_Title.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/pages/common/PresentationListScrollBox.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {
namespace {

// Names compare with the letters a-z folded to capitals, every other character by code unit; on
// equal prefixes the shorter name first.
int CompareFoldingAToZ(const std::string& A, const std::string& B) {
  const QString P = QString::fromStdString(A);
  const QString Q = QString::fromStdString(B);
  // Folding up rather than down decides where the characters between Z and a stand: an underscore
  // (0x5F) sorts after every letter, since those are compared as 0x41 to 0x5A.
  const auto Fold = [](QChar C) { return C >= u'a' && C <= u'z' ? QChar(C.unicode() - 32) : C; };
  for (qsizetype i = 0; i < std::min(P.size(), Q.size()); ++i) {
    const QChar X = Fold(P[i]);
    const QChar Y = Fold(Q[i]);
    if (X != Y) return X.unicode() < Y.unicode() ? -1 : 1;
  }
  return P.size() == Q.size() ? 0 : P.size() < Q.size() ? -1 : 1;
}

// The order for std::stable_sort: true only when A must stand before B. The larger LegendType
// comes first, then the names decide, and the id settles equal names, so that two persons with the
// same name do not swap places between updates.
bool RowOrder(const TPresentationModeProjectLiveItem* A, const TPresentationModeProjectLiveItem* B) {
  if (A->LegendType != B->LegendType) return A->LegendType > B->LegendType;
  if (A->LegendType == PVPLT_Person && A->PersonItem && B->PersonItem) {
    if (int C = CompareFoldingAToZ(A->PersonItem->GetLastName(), B->PersonItem->GetLastName())) return C < 0;
    if (int C = CompareFoldingAToZ(A->PersonItem->GetFirstName(), B->PersonItem->GetFirstName())) return C < 0;
    return A->PersonItem->GetPersonID() < B->PersonItem->GetPersonID();
  }
  if (A->LegendType == PVPLT_Group && A->ActGroupNode != nullptr && B->ActGroupNode != nullptr) {
    if (int C = CompareFoldingAToZ(A->ActGroupNode->GetActGroupItem()->GetGrpName(),
                                   B->ActGroupNode->GetActGroupItem()->GetGrpName()))
      return C < 0;
    return A->Node->GetNodeId() < B->Node->GetNodeId();
  }
  // Rows that nothing above tells apart count as equal, and stable_sort leaves them in the order
  // they were made.
  return false;
}

}  // namespace

TPresentationModeProjectLive_Panel::TPresentationModeProjectLive_Panel(IPresentationViewCtrlInterface& ViewCtrl,
                                                                       TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(ViewCtrl.GetFrameLayouts()->LayoutLeft(), ViewCtrl.GetPresentationStyle()),
      VC(ViewCtrl),
      ShowNodeDecriptionCallback(std::move(ShowNode)) {
  setObjectName(QStringLiteral("LiveLeftPanel"));
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(6, 4, 6, 3);
  // The member is passed on because ShowNode was moved from in the initializer list. The title row
  // is made before SetStyleClass below, so that a style applied there finds it and can colour its
  // line.
  TitleRow_ = new TPresentationModeProjectLive_Title(this, VC, ShowNodeDecriptionCallback);
  Column->addWidget(TitleRow_);
  const TPresentationListScrollBox List = MakePresentationListScrollBox(this);
  ScrollBox = List.ScrollBox;
  column_ = List.Column;
  Column->addWidget(ScrollBox, 1);
  VC.GetFrameLayouts()->PlaceInLeft(this, kPanelWidth);
  SetStyleClass(QStringLiteral("FramePanel"));
  // A new title row starts at scale 1; this brings it to the text scale in force.
  if (auto* Style = VC.GetPresentationStyle()) Style->ApplyTextScale(*TitleRow_);
  ZephraSymbolHighlight().AddRedrawListener(ScrollBox->viewport());

  // A tool icon like the frame's own, painted in the style's colours over the background.
  QFile Picture(QStringLiteral(":/presentation/icons/project/ZoomAll.svg"));
  // The icon's parent is the top bar and not this panel, which is why the destructor has to delete
  // it. A picture that cannot be opened leaves the icon with empty data.
  zoomAll_ = new TNorvanePresentationStyledSvgIcon(
      VC.GetFrameLayouts()->LayoutTop(), Picture.open(QIODevice::ReadOnly) ? Picture.readAll() : QByteArray(),
      VC.GetPresentationStyle());
  zoomAll_->setObjectName(QStringLiteral("ZoomAllIcon"));
  zoomAll_->setToolTip(QStringLiteral("Zoom to show all [Home]"));
  zoomAll_->setAccessibleName(QStringLiteral("Zoom to show all [Home]"));
  zoomAll_->SetStyleClass(QStringLiteral("ToolIcon"));
  connect(zoomAll_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] { VC.ProjectZoomToAll(); });
  VC.GetFrameLayouts()->PlaceInTop(zoomAll_);
}

// The viewport is still alive here, as Qt deletes a widget's children only after this body has
// run. If the top bar has already taken the icon with it, the QPointer is null and the delete does
// nothing.
TPresentationModeProjectLive_Panel::~TPresentationModeProjectLive_Panel() {
  ZephraSymbolHighlight().RemoveRedrawListener(ScrollBox->viewport());
  delete zoomAll_;
}

QLabel* TPresentationModeProjectLive_Panel::ProjectName() const { return TitleRow_->ProjectName(); }

void TPresentationModeProjectLive_Panel::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                                const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  // The base class reads the entry first, so that BorderThickness() belongs to the same style as
  // the colours. The test covers a style that arrives before the title row exists. The fallback 0
  // is a fully transparent colour.
  if (TitleRow_)
    TitleRow_->SetLine(QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0)),
                       QColor::fromRgba(ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0)),
                       BorderThickness());
}

TNorvanePresentationStyledSvgIcon* TPresentationModeProjectLive_Panel::ZoomAllIcon() const { return zoomAll_; }

void TPresentationModeProjectLive_Panel::UpdateContents(const std::shared_ptr<INorvanePTNode>& ProjectNode) {
  // Deleting a widget also takes it out of its layout, so after this loop the column holds only
  // its spacers.
  for (auto* Row : rows_) delete Row;
  rows_.clear();
  // The gaps go too; the closing stretch stays.
  while (column_->count() > 1) delete column_->takeAt(0);
  // The list is already empty here: a null node or one of another type leaves it so, and the title
  // keeps the name it had.
  if (!ProjectNode || ProjectNode->GetNodeType() != NPTNODE_PROJECT) return;
  const auto& Project = static_cast<const INorvanePTProjectNode&>(*ProjectNode).GetProjectItem();
  if (Project) TitleRow_->Update(*Project);
  const auto DR = VC.GetDR();
  if (!DR) return;
  const int32_t Pid = ProjectNode->GetNodeId();
  // The set drops duplicates and yields ascending ids: activities of developers 7, 3 and 7 give
  // one row for 3 and one for 7.
  std::set<int32_t> Persons;
  for (const auto& Act : DR->GetActList())
    if (Act && Act->GetPrjId() == Pid && !Act->GetIsDeleted()) Persons.insert(Act->GetDeveloperId());
  std::set<int32_t> Groups;
  for (const auto& Group : DR->GetActGroupsList())
    if (Group && Group->GetPrjId() == Pid && Group->GetParentId() == 0 && !Group->GetIsDeleted())
      Groups.insert(Group->GetActGrpId());

  QWidget* Host = column_->parentWidget();
  auto* Style = VC.GetPresentationStyle();
  std::vector<TPresentationModeProjectLiveItem*> Sorted;
  for (int32_t Id : Persons)
    if (auto Person = DR->GetPersonsItem(Id)) Sorted.push_back(new TPresentationModeProjectLiveItem(Host, Person, Style));
  for (int32_t Id : Groups) {
    std::shared_ptr<INorvanePTNode> Node;
    // A group without a node under the project gets no row, just as a person id without an item
    // gets none above.
    if (ProjectNode->FindChild(Id, NPTNODE_ACTGROUP, Node) && Node) {
      auto* Row = new TPresentationModeProjectLiveItem(Host, Node, Style);
      Row->ShowNodeDecriptionCallback = ShowNodeDecriptionCallback;
      Sorted.push_back(Row);
    }
  }
  std::stable_sort(Sorted.begin(), Sorted.end(), RowOrder);
  auto* Total = new TPresentationModeProjectLiveItem(Host, Style);
  Total->Text()->setText(QStringLiteral("Total expected remaining work:"));
  // The total is put in front after the sort, so RowOrder never has to place it and the loop below
  // meets it first.
  rows_.push_back(Total);
  rows_.insert(rows_.end(), Sorted.begin(), Sorted.end());
  bool FirstGroup = true;
  // The total, every person and every group walk the same activities: each one's risk factor is
  // worked out once.
  TPresentationRiskFactorMemo Factors;
  double TotalSum = 0;
  double PersonsSum = 0;
  double PersonsShown = 0;
  for (auto* Row : rows_) {
    const double Sum = Row->CalcTime(*ProjectNode, &Factors);
    // The sums are kept unrounded, so that after the loop TotalSum - PersonsSum is the work no
    // person row covers: with 5.0 and 3.0 for the persons and 10.0 in all, 2.0 is left to add.
    if (Row == Total) TotalSum = Sum;
    if (Row->LegendType == PVPLT_Person) {
      PersonsSum += Sum;
      PersonsShown += TPresentationModeProjectLiveItem::ShownHours(Sum);
    }
    // Half a row of space after the total and before the first group.
    const bool Gap = (!Sorted.empty() && Row == Sorted.front()) || (Row->LegendType == PVPLT_Group && FirstGroup);
    if (Row->LegendType == PVPLT_Group) FirstGroup = false;
    // Inserting at count() - 1 keeps the closing stretch last. With no persons the first group is
    // also Sorted.front(), and the two conditions together still make a single gap.
    if (Gap && Row != Total) column_->insertSpacing(column_->count() - 1, TPresentationModeProjectLiveItem::kRowHeight / 2);
    column_->insertWidget(column_->count() - 1, Row);
    // Qt does not show a new child at once when its parent is already visible, hence the explicit
    // call.
    Row->show();
  }
  // The person rows share out the project's activities, each rounded on its own: the total shows
  // their sum, so that the figures shown add up (7 h and 12 h make 19 h, never 20 h), and the work of
  // activities no person row shows is added rounded on its own.
  Total->ShowHours(PersonsShown + TPresentationModeProjectLiveItem::ShownHours(TotalSum - PersonsSum));
}

}  // namespace quillon
