/*
 * Keeps two lists of cards, people and groups, in step with the drawn elements. Update compares
 * the ids that already have cards with the ids the elements need, creates and deletes cards
 * accordingly, and sorts both lists. AddLegendsToLayout then shows one kind in a strip and calls
 * AdjustSize, which fits size and font to the width. After an Update that adds cards, the
 * description callback and the text scale have to be set again, since new cards start without
 * them.
 */
#include "presentation/pages/legend/TPresentationViewProjectLegendPopulation.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {
namespace {

// The person responsible for a drawn element: an activity's developer, an external activity's
// manager, a discrete risk's manager; 0 for other kinds.
int32_t ResponsiblePerson(const INorvanePTNode& Node) {
  // A node without an item gives 0 like the other kinds, and Update reads 0 as nobody responsible.
  switch (Node.GetNodeType()) {
    case NPTNODE_ACT: {
      const auto& Item = static_cast<const INorvanePTActNode&>(Node).GetActItem();
      return Item ? Item->GetDeveloperId() : 0;
    }
    case NPTNODE_EXTACT: {
      const auto& Item = static_cast<const INorvanePTExtActivityNode&>(Node).GetExtActivityItem();
      return Item ? Item->GetActManager() : 0;
    }
    case NPTNODE_DISCRISK: {
      const auto& Item = static_cast<const INorvanePTDiscRiskNode&>(Node).GetDiscRiskItem();
      return Item ? Item->GetRiskManager() : 0;
    }
    default: return 0;
  }
}

// Looks at the direct parent only; an element deeper below a group through some other node gives
// null.
std::shared_ptr<INorvanePTNode> ParentGroup(const INorvanePTNode& Node) {
  auto Parent = Node.Parent();
  return Parent && Parent->GetNodeType() == NPTNODE_ACTGROUP ? Parent : nullptr;
}

int Compare(const std::string& A, const std::string& B) {
  return QString::fromStdString(A).compare(QString::fromStdString(B), Qt::CaseSensitive);
}

}  // namespace

TPresentationViewProjectLegendPopulation::TPresentationViewProjectLegendPopulation(
    QWidget* Owner, const std::vector<std::shared_ptr<INorvanePTNode>>& Elements, TNorvanePresentationStyle* Style,
    const INorvaneModelStore& DR)
    : QObject(Owner), owner_(Owner) {
  Update(Elements, Style, DR);
}

TPresentationViewProjectLegendPopulation::~TPresentationViewProjectLegendPopulation() {
  // Deleting a card also removes it from its parent widget's children, so Qt does not delete it a
  // second time.
  for (auto* Card : people_) delete Card;
  for (auto* Card : groups_) delete Card;
}

void TPresentationViewProjectLegendPopulation::Update(const std::vector<std::shared_ptr<INorvanePTNode>>& Elements,
                                                      TNorvanePresentationStyle* Style, const INorvaneModelStore& DR) {
  // The sets start with the ids of existing cards, gain the ids newly needed and finally lose all
  // that are needed. With cards for 3 and 5 and elements needing 5 and 7, the set grows to 3, 5,
  // 7, a card is made for 7, and 3 remains to be dropped.
  std::set<int32_t> Persons;
  std::set<int32_t> Groups;
  for (const auto* Card : people_)
    if (Card->PersonItem) Persons.insert(Card->PersonItem->GetPersonID());
  for (const auto* Card : groups_)
    if (Card->ActGroupNode != nullptr && !Card->ActGroupNode->GetActGroupItem()->GetIsDeleted())
      Groups.insert(Card->Node->GetNodeId());

  for (const auto& Element : Elements) {
    if (!Element) continue;
    // The insertion succeeds only for an id not seen yet, so several elements of one person share
    // a single card. An id the store does not know gets no card.
    if (const int32_t Id = ResponsiblePerson(*Element); Id != 0 && Persons.insert(Id).second)
      if (auto Person = DR.GetPersonsItem(Id)) people_.push_back(new TPresentationViewProjectLegendItem(owner_, Person, Style));
    if (auto Group = ParentGroup(*Element); Group && Groups.insert(Group->GetNodeId()).second)
      groups_.push_back(new TPresentationViewProjectLegendItem(owner_, Group, Style));
  }
  // What stays in the sets belongs to no drawn element any more.
  for (const auto& Element : Elements) {
    if (!Element) continue;
    // Erasing 0 for an element without a responsible person has no effect.
    Persons.erase(ResponsiblePerson(*Element));
    if (auto Group = ParentGroup(*Element)) Groups.erase(Group->GetNodeId());
  }
  const auto Drop = [](std::vector<TPresentationViewProjectLegendItem*>& Cards, auto Gone) {
    std::erase_if(Cards, [&](TPresentationViewProjectLegendItem* Card) {
      if (!Gone(*Card)) return false;
      // The card is freed just before its pointer leaves the list; the predicate runs once per
      // entry, so nothing is deleted twice. Deleting the widget also takes it out of the layout it
      // sits in.
      delete Card;
      return true;
    });
  };
  Drop(people_, [&](const TPresentationViewProjectLegendItem& Card) {
    return Card.PersonItem && Persons.contains(Card.PersonItem->GetPersonID());
  });
  Drop(groups_, [&](const TPresentationViewProjectLegendItem& Card) {
    return Card.Node && Card.ActGroupNode != nullptr && Groups.contains(Card.Node->GetNodeId());
  });
  SortLegends();
}

void TPresentationViewProjectLegendPopulation::SortLegends() {
  std::stable_sort(people_.begin(), people_.end(), [](const auto* A, const auto* B) {
    if (!A->PersonItem || !B->PersonItem) return false;
    // A non-zero result decides; equal names fall through to the first name and then to the id, so
    // the order does not depend on when cards were added.
    if (int C = Compare(A->PersonItem->GetLastName(), B->PersonItem->GetLastName())) return C < 0;
    if (int C = Compare(A->PersonItem->GetFirstName(), B->PersonItem->GetFirstName())) return C < 0;
    return A->PersonItem->GetPersonID() < B->PersonItem->GetPersonID();
  });
  std::stable_sort(groups_.begin(), groups_.end(), [](const auto* A, const auto* B) {
    if (A->ActGroupNode == nullptr || B->ActGroupNode == nullptr) return false;
    if (int C = Compare(A->ActGroupNode->GetActGroupItem()->GetGrpName(), B->ActGroupNode->GetActGroupItem()->GetGrpName()))
      return C < 0;
    return A->Node->GetNodeId() < B->Node->GetNodeId();
  });
}

void TPresentationViewProjectLegendPopulation::AddLegendsToLayout(int Kind, QBoxLayout& Layout, int LayoutWidth) {
  while (Layout.count() > 1) {
    QLayoutItem* Item = Layout.takeAt(1);
    // Deleting the layout item leaves its widget alive as a child of the same parent. Without
    // hiding, cards of the other kind would stay visible at their old places.
    if (Item->widget() != nullptr) Item->widget()->hide();
    delete Item;
  }
  for (auto* Card : Cards(Kind)) {
    Layout.addWidget(Card);
    Card->show();
  }
  AdjustSize(Kind, LayoutWidth);
}

void TPresentationViewProjectLegendPopulation::AdjustSize(int Kind, int LayoutWidth) {
  const auto& List = Cards(Kind);
  // No cards, or a strip not laid out yet (a hidden page has no width): nothing to fit.
  if (List.empty() || LayoutWidth <= 0) return;
  const int Count = static_cast<int>(List.size());
  // Each card's share of the width, less 10 pixels, is divided by 106. For 8 cards in 600 pixels
  // that is (75 - 10) / 106 = 0.61, so at text scale 1 each card becomes 61 by 40.
  const double Fit = (std::floor(static_cast<double>(LayoutWidth) / Count) - 10) /
                     (TPresentationViewProjectLegendItem::kDesignedWidth + 2 * TPresentationViewProjectLegendItem::kMarginSide);
  // A strip too narrow for its cards still gives each a few pixels, never a negative size.
  UsedScale = std::max(kLeastScale, std::min(Fit, TextScale));
  for (auto* Card : List) {
    // The size has to be set before FitText, which reads the card's width.
    Card->setFixedSize(static_cast<int>(std::lround(TPresentationViewProjectLegendItem::kDesignedWidth * UsedScale)),
                       static_cast<int>(std::lround(TPresentationViewProjectLegendItem::kDesignedHeight * UsedScale)));
    Card->FitText(9 * UsedScale);
  }
  // All cards of the kind are equally high, so the first one stands for them; at scale 1 this
  // gives 66 + 6 + 3 = 75.
  RequiredHeight = List.front()->height() + TPresentationViewProjectLegendItem::kMarginTop +
                   TPresentationViewProjectLegendItem::kMarginBottom;
}

void TPresentationViewProjectLegendPopulation::SetShowNodeDescriptionCallback(const TDescriptionOverlay_ShowNodeCallback& Callback) {
  for (auto* Card : groups_) Card->ShowNodeDecriptionCallback = Callback;
}

void TPresentationViewProjectLegendPopulation::SetTextScale(float Scale) {
  // Only stores the scale; the cards change size at the next AdjustSize.
  TextScale = Scale;
  for (auto* Card : people_) Card->SetTextScale(Scale);
  for (auto* Card : groups_) Card->SetTextScale(Scale);
}

}  // namespace quillon
